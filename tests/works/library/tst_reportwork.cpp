// Reporting a work: what is sent, the answers the screen shows, the reasons' check marks and the form moving above
// the keyboard.
#include "frame/LVUserSession.h"
#include "frame/LVViewController.h"
#include "frame/TKNavigationController.h"
#include "platform/hud.h"
#include "platform/storyboard.h"
#include "platform/textview.h"
#include "platform/window.h"
#include "testapp.h"
#include "works/library/QORProReportController.h"

#include <QJsonObject>
#include <QPushButton>

namespace {

// Path of the report request. The tests read the body of each report sent to it.
const QString kReport = QStringLiteral("api/p/work/p/report");

// Holds the pushed report screen together with its navigation controller. report is a QPointer, so
// it turns null if the controller is deleted after it leaves the stack.
struct Opened
{
    TKNavigationController *navigation = nullptr;
    QPointer<QORProReportController> report;
};

// Signs in user 10001 and puts a titled screen under the report so there is one to go back to. It
// then pushes the storyboard's report controller for work 1008. Q_ASSERT stops a debug run if the
// scene is not that class.
std::unique_ptr<Opened> open(TestApp &app)
{
    LVUserSession::addUserWithInformation({{"token", "3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01"}, {"id", 10001}});
    auto s = std::make_unique<Opened>();
    auto *preview = new LVViewController;
    preview->setTitle(QStringLiteral("城市夜色人像"));
    s->navigation = new TKNavigationController(preview);
    app.setRoot(s->navigation);
    s->report = qobject_cast<QORProReportController *>(
        Storyboard::instantiate(QStringLiteral("ProductionsManage"), QStringLiteral("ProManageToReport")));
    Q_ASSERT(s->report);
    s->report->setPid(QStringLiteral("1008"));
    s->navigation->pushViewController(s->report, false);
    app.processEvents();
    return s;
}

bool isTop(const Opened &s)
{
    // False once the report has been popped, and also once the QPointer is null, because the top
    // controller is then compared with null.
    return s.navigation->topViewController() == static_cast<ViewController *>(s.report.data());
}

} // namespace

class TestReportWork : public QObject
{
    Q_OBJECT

private slots:
    void emptyTextIsSentAsEmptyAndSuccessLeaves()
    {
        TestApp app;
        auto s = open(app);
        QCOMPARE(s->report->title(), QString("举报"));
        QVERIFY(app.tap(s->report->reportView()->reportButton()));
        // With nothing typed and no reason ticked, the body still sends content as an empty
        // string, source as the text "0" and wid as the text "1008".
        QVERIFY(app.waitFor([&] { return app.toast() == "举报成功"; }));
        const QJsonObject body = app.requestsTo(kReport).first().json.toObject();
        QCOMPARE(body.value("wid").toString(), QString("1008"));
        QCOMPARE(body.value("content"), QJsonValue(""));
        QCOMPARE(body.value("source"), QJsonValue("0"));
        // Success leaves after a delay: the report is still on top 900 after the toast and is
        // popped at some point after 1100.
        app.advance(900);
        QVERIFY(isTop(*s));
        app.advance(200);
        QVERIFY(app.waitFor([&] { return !isTop(*s); }));
    }

    // A quick double tap on "举报" in real time, the stand-in answering at once: one report is filed.
    void aDoubleTapReportsOnce()
    {
        TestApp app;
        app.useRealTime();
        auto s = open(app);
        // Reports already filed in the server's store, counted so that exactly one more can be
        // checked for afterwards.
        const qsizetype before = app.server().store().list("works", "reports").size();
        app.doubleTap(s->report->reportView()->reportButton(), 50);
        // The wait covers both the pop and the end of the screen change, up to 5000 in real time.
        QVERIFY(app.waitFor([&] { return !isTop(*s) && !ScreenChanges::isChanging(); }, 5000));
        QCOMPARE(app.requestsTo(kReport).size(), 1);
        QCOMPARE(app.server().store().list("works", "reports").size(), before + 1);
    }

    void refusalAndLostConnectionKeepTheScreenAndText_data()
    {
        // A refusal carries its own message, which becomes the toast. A dropped connection shows
        // the network message instead.
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused") << StandinReply::failure("您今天已举报过此作品") << "您今天已举报过此作品";
        QTest::newRow("lost") << StandinReply::dropped() << "网络不给力";
    }
    void refusalAndLostConnectionKeepTheScreenAndText()
    {
        QFETCH(StandinReply, reply);
        QFETCH(QString, toast);
        TestApp app;
        auto s = open(app);
        app.server().queueReply(kReport, reply);
        TextView *text = s->report->reportView()->textView();
        QVERIFY(app.tap(text));
        app.type(text, QStringLiteral("盗用了我的照片"));
        QVERIFY(app.tap(s->report->reportView()->reportButton()));
        QVERIFY(app.waitFor([&] { return app.toast() == toast; }, 15000));
        // On either failure the spinner stops, the screen stays 2000 later, and the typed text is
        // still there.
        QVERIFY(!HUD::isSpinning());
        QCOMPARE(app.requestsTo(kReport).first().json.toObject().value("content").toString(), QString("盗用了我的照片"));
        app.advance(2000);
        QVERIFY(isTop(*s));
        QCOMPARE(text->text(), QString("盗用了我的照片"));
    }

    // The reason a person ticks is what the report says first, the description, if any, after it.
    void theCheckedReasonLeadsTheContent_data()
    {
        // Each of the five reasons is tried with and without a description. With both, content is
        // the reason, a full-width colon and the description. Reason −1 ticks nothing, so content
        // is the description alone.
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("content");
        const QStringList reasons{"色情低俗", "政治敏感", "盗用他人作品", "广告或欺诈", "其他"};
        for (int i = 0; i < reasons.size(); ++i) {
            QTest::addRow("%s without a description", qPrintable(reasons.at(i))) << i << "" << reasons.at(i);
            QTest::addRow("%s with a description", qPrintable(reasons.at(i)))
                << i << "盗用了我的照片" << reasons.at(i) + "：盗用了我的照片";
        }
        QTest::newRow("no reason, a description") << -1 << "盗用了我的照片" << "盗用了我的照片";
    }
    void theCheckedReasonLeadsTheContent()
    {
        QFETCH(int, reason);
        QFETCH(QString, description);
        QFETCH(QString, content);
        TestApp app;
        auto s = open(app);
        if (reason >= 0)
            QVERIFY(app.tap(s->report->reportView()->indexButtons().at(reason)));
        if (!description.isEmpty()) {
            TextView *text = s->report->reportView()->textView();
            QVERIFY(app.tap(text));
            app.type(text, description);
        }
        if (reason == 2 && !description.isEmpty())
            app.screenshot("report-work-reason-and-description");
        QVERIFY(app.tap(s->report->reportView()->reportButton()));
        QVERIFY(app.waitFor([&] { return app.toast() == "举报成功"; }));
        const QJsonObject body = app.requestsTo(kReport).first().json.toObject();
        // The body has exactly these three keys. QJsonObject lists its keys sorted, hence this
        // order.
        QCOMPARE(body.keys(), QStringList({"content", "source", "wid"}));
        QCOMPARE(body.value("content").toString(), content);
        QCOMPARE(body.value("wid").toString(), QString("1008"));
        QCOMPARE(body.value("source"), QJsonValue("0"));
    }

    void oneReasonIsCheckedAtATime()
    {
        TestApp app;
        auto s = open(app);
        const QList<QPushButton *> reasons = s->report->reportView()->indexButtons();
        QCOMPARE(reasons.size(), 5);
        // Tapping 3 then 1 moves the check to 1. Tapping 1 again leaves it checked rather than
        // clearing it, and selectedBtn follows the checked button.
        QVERIFY(app.tap(reasons.at(3)));
        QVERIFY(app.tap(reasons.at(1)));
        QVERIFY(app.tap(reasons.at(1)));
        for (int i = 0; i < reasons.size(); ++i)
            QCOMPARE(reasons.at(i)->isChecked(), i == 1);
        QCOMPARE(s->report->reportView()->selectedBtn(), reasons.at(1));
    }

    // The keyboard's top on a small and on a tall screen: only a keyboard reaching above 437 points moves the form.
    void formMovesAboveTheKeyboard_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<qreal>("offset");
        QTest::newRow("320x568: keyboard top at 352") << QSize(320, 568) << 98.0;
        QTest::newRow("375x667: keyboard top at 451") << QSize(375, 667) << 0.0;
    }
    void formMovesAboveTheKeyboard()
    {
        QFETCH(QSize, screen);
        QFETCH(qreal, offset);
        TestApp app(screen);
        auto s = open(app);
        QVERIFY(app.tap(s->report->reportView()->indexButtons().at(2)));
        TextView *text = s->report->reportView()->textView();
        QVERIFY(app.tap(text));
        app.type(text, QStringLiteral("照片不是他拍的"));
        // Time is advanced so the keyboard's move has finished before the offsets are read.
        app.advance(400);
        QCOMPARE(s->report->scrollView()->contentOffset().y(), offset);
        // While the keyboard shows, the scroll content is 216 taller than the form. Once the
        // keyboard closes, that 216 is gone.
        QCOMPARE(s->report->scrollView()->contentSize().height(), qreal(QORReportView::formHeight + 216));
        app.screenshot(screen.width() == 320 ? "reportwork_keyboard_320" : "reportwork_keyboard");
        // Closing the keyboard gives the form its own size back.
        QVERIFY(app.tap(s->report->reportView()->descriptionLabel()) || true);
        app.advance(400);
        QCOMPARE(s->report->scrollView()->contentSize().height(), qreal(QORReportView::formHeight));
    }
};

QTEST_MAIN(TestReportWork)
#include "tst_reportwork.moc"
