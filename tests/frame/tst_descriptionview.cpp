// The help popup: the built-in texts, the server's tip replacing the caller's texts only where it is usable, the
// spinner while the tip loads, the popup's transparency and the operation each type reports when closed.
#include "frame/LVAnchorStatistics.h"
#include "frame/QORDescriptionView.h"
#include "platform/hud.h"
#include "platform/navigationcontroller.h"
#include "platform/scrollview.h"
#include "platform/userdefaults.h"
#include "testapp.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

namespace {

// The path that operation reports are posted to. reportedCodes reads it back.
const QString kOperatePath = QStringLiteral("api/statistics/ios/operate");

void signIn()
{
    // Stores a signed-in user under the key "userInfomation" as spelled here. The tip and report
    // tests call this before showing the popup.
    UserDefaults::standard().setObject(QStringLiteral("userInfomation"),
                                       QVariantMap{{QStringLiteral("token"), QStringLiteral("3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01")},
                                                   {QStringLiteral("id"), 10001}});
}

QStringList reportedCodes(TestApp &app)
{
    QStringList codes;
    // Collects the "type" field of each report body, in arrival order, so both which codes were
    // sent and their order can be compared.
    for (const auto &request : app.requestsTo(kOperatePath))
        codes << request.json.toObject().value(QStringLiteral("type")).toString();
    return codes;
}

// A screen under the popup, as the callers' screens are.
ViewController *screenUnderneath(TestApp &app)
{
    auto *screen = new ViewController;
    screen->setTitle(QStringLiteral("设置价格"));
    app.setRoot(new NavigationController(screen));
    return screen;
}

QORDescriptionView *shownPopup(TestApp &app)
{
    // Finds the popup among the window's descendants, since the tests hold no parent for it.
    return app.window()->findChild<QORDescriptionView *>();
}

bool laidOut(TestApp &app)
{
    return app.waitFor([&] { return shownPopup(app) && shownPopup(app)->titleLabel(); });
}

QRect inWindow(TestApp &app, const QWidget *widget)
{
    // Maps a widget to window coordinates, so that labels in the scroller and the close button can
    // be compared in one frame.
    return QRect(widget->mapTo(app.window(), QPoint(0, 0)), widget->size());
}

QString longTip()
{
    QString text;
    for (int i = 0; i < 30; ++i)
        text += QStringLiteral("第%1段：上传作品后可以在作品管理里排序、隐藏或删除，客户只看得到公开的作品。\n").arg(i + 1);
    return text + QStringLiteral("最后一行");
}

} // namespace


class TestDescriptionView : public QObject
{
    Q_OBJECT

private slots:
    void typeZeroAsksNothingAndShowsTheBuiltInTexts()
    {
        TestApp app;
        screenUnderneath(app);
        auto *popup = new QORDescriptionView;
        popup->show();
        // Type 0 sends no request, so no spinner shows and the texts exist right after show().
        QVERIFY(!HUD::isSpinning());
        QVERIFY(popup->titleLabel());
        QCOMPARE(popup->titleLabel()->text(), QStringLiteral("精彩的描述"));
        QCOMPARE(popup->contentLabel()->text(), QORDescriptionView::defaultDescriptionText());
        QVERIFY(popup->contentLabel()->text().startsWith(QStringLiteral("一段精彩的自我介绍会使人更好地了解您。")));
        QVERIFY(popup->contentLabel()->text().contains(
            QStringLiteral("\n\n示例：\n摄影师表达摄影人的思想，情绪的一种手段。摄影给摄影人带来无穷的乐趣。")));
        QCOMPARE(popup->contentLabel()->lineSpacing(), 3.0);
        QCOMPARE(popup->contentLabel()->textColor(), QColor(Qt::white));
        QCOMPARE(popup->alpha(), 1.0);
        QCOMPARE(popup->cancelButton()->text(), QString(QChar(0xE91B)));
        QCOMPARE(popup->cancelButton()->accessibleName(), QStringLiteral("关闭"));
        // The title is centred on the screen's middle and 120 points above 0.45 of its height.
        const QRectF title = popup->titleLabel()->geometry();
        // On the 375x667 window the title's centre is at x 187.5 and y 667 x 0.45 − 120 = 180.15.
        // The content is 300 wide, which is 0.8 of 375.
        QVERIFY(qAbs(title.center().x() - 187.5) <= 1);
        QVERIFY(qAbs(title.center().y() - (667 * 0.45 - 120)) <= 1);
        QCOMPARE(popup->contentLabel()->width(), 300);
        app.processEvents();
        // No request to any tips path may have been sent for type 0.
        for (const auto &request : app.server().requests())
            QVERIFY2(!request.path.startsWith(QStringLiteral("api/p/tips/")), qPrintable(request.path));
        app.screenshot(QStringLiteral("frame_help_popup_builtin"));
    }

    // The server's tip replaces a text only when the text is usable; a failed or refused tip keeps the caller's.
    void tipReplyReplacesUsableTexts_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        const QJsonObject tip{{"title", "价格说明"}, {"content", "价格包含定金。"}};
        QTest::newRow("a dictionary replaces both") << StandinReply::success(tip) << "价格说明" << "价格包含定金。";
        // Only the first element of an array counts; the second dictionary is ignored.
        QTest::newRow("an array uses its first element")
            << StandinReply::success(QJsonArray{tip, QJsonObject{{"title", "第二条"}, {"content", "不用"}}})
            << "价格说明" << "价格包含定金。";
        // Each field is judged on its own: the empty content is rejected while the title is still
        // taken.
        QTest::newRow("an empty content keeps the text, the title still replaces")
            << StandinReply::success(QJsonObject{{"title", "价格说明"}, {"content", ""}}) << "价格说明"
            << "调用方的说明";
        QTest::newRow("null texts keep both")
            << StandinReply::success(QJsonObject{{"title", QJsonValue::Null}, {"content", QJsonValue::Null}})
            << "设置价格" << "调用方的说明";
        QTest::newRow("texts of the wrong type keep both")
            << StandinReply::success(QJsonObject{{"title", 12}, {"content", QJsonArray{"a"}}}) << "设置价格"
            << "调用方的说明";
        QTest::newRow("an empty array keeps both") << StandinReply::success(QJsonArray{}) << "设置价格"
                                                   << "调用方的说明";
        QTest::newRow("datas a text keeps both") << StandinReply::success(QJsonValue("说明")) << "设置价格"
                                                 << "调用方的说明";
        QTest::newRow("a refused tip keeps both") << StandinReply::failure("数据不存在") << "设置价格"
                                                  << "调用方的说明";
        QTest::newRow("a failed tip keeps both") << StandinReply::dropped() << "设置价格" << "调用方的说明";
        QTest::newRow("a reply that is no JSON keeps both") << StandinReply::raw("<html>", "text/html") << "设置价格"
                                                            << "调用方的说明";
    }

    // Type 4 asks getPriceSettingTips. The queued reply then decides which caller texts are
    // replaced.
    void tipReplyReplacesUsableTexts()
    {
        QFETCH(StandinReply, reply);
        QFETCH(QString, title);
        QFETCH(QString, text);
        TestApp app;
        signIn();
        screenUnderneath(app);
        app.server().queueReply(QStringLiteral("api/p/tips/getPriceSettingTips"), reply);
        auto *popup = new QORDescriptionView;
        popup->setTitle(QStringLiteral("设置价格"));
        popup->setDescriptionText(QStringLiteral("调用方的说明"));
        popup->setType(4);
        popup->show();
        // Visible and empty while the tip loads, under the spinner.
        QVERIFY(HUD::isSpinning());
        QVERIFY(!popup->titleLabel());
        QVERIFY(laidOut(app));
        // Once the texts are set, the HUD is gone in every row, including the failed and non-JSON
        // replies.
        QVERIFY(!HUD::isVisible());
        QCOMPARE(popup->titleLabel()->text(), title);
        QCOMPARE(popup->contentLabel()->text(), text);
        // Exactly one request is made per show, whatever the reply.
        QCOMPARE(app.requestsTo(QStringLiteral("api/p/tips/getPriceSettingTips")).size(), 1);
    }

    void serverTipScreenshot()
    {
        TestApp app;
        signIn();
        screenUnderneath(app);
        auto *popup = new QORDescriptionView;
        popup->setTitle(QStringLiteral("作品管理"));
        popup->setType(1);
        popup->show();
        QVERIFY(laidOut(app));
        QCOMPARE(popup->titleLabel()->text(), QStringLiteral("作品管理"));
        QVERIFY(popup->contentLabel()->text().startsWith(QStringLiteral("在这里管理你发布的所有作品。")));
        app.screenshot(QStringLiteral("frame_help_popup_server_tip"));
    }

    // The server's tip reads whole, however long: the title and the text are as tall as their texts need at their
    // widths, nothing passes the window's edges or lies under the close button, and a tip taller than the window
    // scrolls under the wheel to its last line. A short tip looks as it always did.
    void aTipReadsWhole_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("screen");
        const QString shortText = QStringLiteral("在这里管理你发布的所有作品。");
        const QString longTitle = QStringLiteral("作品管理：发布、排序、隐藏和删除作品，以及客户能看到哪些作品");
        // Each of the four title and text cases runs on both window sizes, eight rows in all.
        for (const QSize screen : {QSize(375, 667), QSize(320, 568)}) {
            const QString size = QStringLiteral(" %1x%2").arg(screen.width()).arg(screen.height());
            QTest::newRow(qPrintable(QStringLiteral("short") + size)) << QStringLiteral("作品管理") << shortText
                                                                      << screen;
            QTest::newRow(qPrintable(QStringLiteral("thirty paragraphs") + size))
                << QStringLiteral("作品管理") << longTip() << screen;
            QTest::newRow(qPrintable(QStringLiteral("a long title") + size)) << longTitle << shortText << screen;
            QTest::newRow(qPrintable(QStringLiteral("a long title over thirty paragraphs") + size))
                << longTitle << longTip() << screen;
        }
    }

    void aTipReadsWhole()
    {
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QSize, screen);
        TestApp app(screen);
        signIn();
        screenUnderneath(app);
        app.server().queueReply(QStringLiteral("api/p/tips/getWorkManageTips"),
                                StandinReply::success(QJsonObject{{"title", title}, {"content", text}}));
        auto *popup = new QORDescriptionView;
        popup->setTitle(QStringLiteral("作品管理"));
        popup->setType(1);
        popup->show();
        QVERIFY(laidOut(app));
        app.advance(400);
        QCOMPARE(popup->titleLabel()->text(), title);
        QCOMPARE(popup->contentLabel()->text(), text);

        const QRect window = app.window()->rect();
        const QRect close = inWindow(app, popup->cancelButton());
        auto *scroller = qobject_cast<ScrollView *>(app.findByObjectName(QStringLiteral("descriptionScroller")));
        // What the texts may take: the window, below the close button; the scroller's part of it when they scroll.
        const QRect room = scroller ? inWindow(app, scroller) : QRect(0, close.bottom() + 1, window.width(),
                                                                     window.height() - close.bottom() - 1);
        QVERIFY2(window.contains(room), "the texts stay inside the window");
        QVERIFY(room.top() > close.bottom());
        for (QLabel *label : {popup->titleLabel(), static_cast<QLabel *>(popup->contentLabel())}) {
            // A label at least as tall as heightForWidth at its width shows its whole text.
            QVERIFY2(label->height() >= label->heightForWidth(label->width()),
                     qPrintable(QStringLiteral("%1 is %2 tall for a text of %3")
                                    .arg(label->objectName())
                                    .arg(label->height())
                                    .arg(label->heightForWidth(label->width()))));
            const QRect shown = inWindow(app, label);
            QVERIFY2(shown.left() >= 0 && shown.right() < window.width(),
                     qPrintable(QStringLiteral("%1 spans x %2..%3").arg(label->objectName()).arg(shown.left()).arg(shown.right())));
            // Only unscrolled labels must lie fully inside the room. Scrolled ones may run past
            // the scroller and are checked after the wheel.
            if (!scroller)
                QVERIFY2(room.contains(shown), qPrintable(QStringLiteral("%1 runs to y %2 in a window of %3")
                                                              .arg(label->objectName())
                                                              .arg(shown.bottom() + 1)
                                                              .arg(window.height())));
        }
        const QString tag = QString::fromUtf8(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
        if (!scroller) {
            // Only the four-character title counts as short here. On 320x568 its centre is at x
            // 160 and y 135.6, and the content is 256 wide.
            if (title.size() < 10) {
                // The look of a short tip: the title centred a little above the middle, the text 0.8 of the width.
                const QRectF titleRect = inWindow(app, popup->titleLabel());
                QVERIFY(qAbs(titleRect.center().x() - screen.width() / 2.0) <= 1);
                QVERIFY(qAbs(titleRect.center().y() - (screen.height() * 0.45 - 120)) <= 1);
                QCOMPARE(popup->contentLabel()->width(), qRound(screen.width() * 0.8));
            }
            app.screenshot(QStringLiteral("frame_help_popup_whole_") + tag);
            return;
        }
        // A scroller appears only for the thirty-paragraph text, never for the long title over the
        // short text.
        QVERIFY(text.size() > 200);
        QVERIFY(scroller->height() < int(scroller->contentSize().height()));
        app.screenshot(QStringLiteral("frame_help_popup_whole_") + tag);
        // The wheel reads on to the last line, which then shows inside the scroller.
        app.wheel(scroller, 200);
        app.advance(2000);
        // After the wheel and 2000 ms, the offset plus the scroller's height equals the content
        // height, which means the view sits at the very end.
        QCOMPARE(scroller->contentOffset().y() + scroller->height(), scroller->contentSize().height());
        const QRect content = inWindow(app, popup->contentLabel());
        QVERIFY(content.bottom() <= room.bottom());
        // The last line ends inside the scroller, within 30 pixels of its bottom.
        QVERIFY(content.bottom() >= room.bottom() - 30);
        app.screenshot(QStringLiteral("frame_help_popup_whole_") + tag + QStringLiteral("_end"));
    }

    void transparencyIsTheFinalAlpha_data()
    {
        QTest::addColumn<double>("transparency");
        QTest::addColumn<double>("alpha");
        QTest::newRow("0.9 ends at 0.9") << 0.9 << 0.9;
        // A transparency of −1 means none was set, so the fade-in ends fully opaque.
        QTest::newRow("unset ends at 1") << -1.0 << 1.0;
    }

    void transparencyIsTheFinalAlpha()
    {
        QFETCH(double, transparency);
        QFETCH(double, alpha);
        TestApp app;
        screenUnderneath(app);
        auto *popup = new QORDescriptionView;
        popup->setTitle(QStringLiteral("退订政策"));
        popup->setDescriptionText(QStringLiteral("拍摄前7天可全额退款。"));
        popup->setTransparency(transparency);
        popup->show();
        QVERIFY(laidOut(app));
        QVERIFY(qAbs(popup->alpha() - alpha) < 1e-6);
        if (transparency > 0)
            app.screenshot(QStringLiteral("frame_help_popup_transparency"));
    }

    // Closing reports the operation of the type: 1..6 and 8 have one, 0, 7 and 9 none.
    void closingReportsTheTypesOperation_data()
    {
        QTest::addColumn<unsigned>("type");
        QTest::addColumn<QString>("code");
        // Reported codes are 61000 plus the type, so type 4 sends "61004".
        QTest::newRow("type 4") << 4u << "61004";
        QTest::newRow("type 1") << 1u << "61001";
        QTest::newRow("type 6") << 6u << "61006";
        QTest::newRow("type 8") << 8u << "61008";
        QTest::newRow("type 0 reports nothing") << 0u << "";
        QTest::newRow("type 7 reports nothing") << 7u << "";
        QTest::newRow("type 9 reports nothing") << 9u << "";
    }

    void closingReportsTheTypesOperation()
    {
        QFETCH(unsigned, type);
        QFETCH(QString, code);
        TestApp app;
        signIn();
        screenUnderneath(app);
        auto *popup = new QORDescriptionView;
        popup->setType(type);
        popup->show();
        QVERIFY(laidOut(app));
        // The QPointer turns null once the popup has been deleted after closing, which is what the
        // wait below checks.
        QPointer<QORDescriptionView> watch(popup);
        QVERIFY(app.tap(QStringLiteral("关闭")));
        QVERIFY(app.waitFor([&] { return watch.isNull(); }));
        // A report sent afterwards marks the end: whatever the popup reported has arrived before it.
        LVAnchorStatistics::anchorStatistics(QStringLiteral("00001"));
        QVERIFY(app.waitFor([&] { return reportedCodes(app).contains(QStringLiteral("00001")); }));
        // One more pass of events lets anything sent after the marker arrive too, so the exact
        // comparison also catches extra reports.
        app.processEvents();
        QStringList expected;
        if (!code.isEmpty())
            expected << code;
        expected << QStringLiteral("00001");
        QCOMPARE(reportedCodes(app), expected);
    }

    // The popup is the screen's that shows it: once that screen is popped, nothing of it is left over the screen
    // below, and the next tap reaches that screen.
    void thePopupGoesWithItsScreen()
    {
        TestApp app;
        // The animated push and pop run in real time here, so each step waits for ScreenChanges to
        // settle.
        app.useRealTime();
        auto *below = new ViewController;
        below->setTitle(QStringLiteral("套系设置"));
        auto *navigation = new NavigationController(below);
        app.setRoot(navigation);
        auto *button = new QPushButton(QStringLiteral("套系按钮"), below->view());
        button->setGeometry(20, 200, 200, 44);
        button->show();
        int clicks = 0;
        connect(button, &QPushButton::clicked, button, [&] { ++clicks; });
        auto *screen = new ViewController;
        screen->setTitle(QStringLiteral("设置价格"));
        navigation->pushViewController(screen, true);
        QVERIFY(app.waitFor([&] { return navigation->topViewController() == screen && !ScreenChanges::isChanging(); }));

        QPointer<QORDescriptionView> popup = new QORDescriptionView;
        popup->setTitle(QStringLiteral("设置价格"));
        popup->setDescriptionText(QStringLiteral("价格为客户预定套系时需支付的总金额。"));
        popup->show();
        // Waits for the fade-in to reach alpha 1, so the pop happens on a fully shown popup.
        QVERIFY(app.waitFor([&] { return popup && popup->titleLabel() && popup->alpha() == 1.0; }));
        navigation->popViewController(true);
        QVERIFY(app.waitFor([&] { return navigation->topViewController() == below && !ScreenChanges::isChanging(); }));
        // Once its screen is popped, the popup is either deleted or hidden.
        QVERIFY(!popup || !popup->isVisible());
        // The tap lands where the popup was. One click on the button shows that nothing is left to
        // block it.
        app.tapAt(button->mapTo(app.window(), button->rect().center()));
        QVERIFY(app.waitFor([&] { return clicks == 1; }));
        app.screenshot(QStringLiteral("frame_help_popup_gone_with_its_screen"));
    }

    // A type the server has no tip for is answered at once: the caller's texts, no spinner left behind.
    void typeAboveNineKeepsTheCallersTexts()
    {
        TestApp app;
        screenUnderneath(app);
        auto *popup = new QORDescriptionView;
        popup->setTitle(QStringLiteral("说明"));
        popup->setDescriptionText(QStringLiteral("文字"));
        popup->setType(12);
        popup->show();
        // For type 12 the labels exist right after show(), so no request waits for an answer.
        QVERIFY(popup->titleLabel());
        QCOMPARE(popup->titleLabel()->text(), QStringLiteral("说明"));
        QVERIFY(!HUD::isVisible());
    }
};

QTEST_MAIN(TestDescriptionView)
#include "tst_descriptionview.moc"
