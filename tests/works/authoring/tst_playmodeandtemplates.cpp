// The play-mode dialog (orientation and scaling, its one-time tip, closing with or without a choice) and the text
// templates chooser (counts, the category bubble, choosing a text, a failed list).
#include "frame/LVUserSession.h"
#include "platform/hud.h"
#include "platform/storyboard.h"
#include "platform/tipbubble.h"
#include "platform/viewtransform.h"
#include "testapp.h"
#include "works/authoring/QORProSelectTextDesController.h"
#include "works/authoring/QORSelectDesTableViewCell.h"
#include "works/authoring/QORSelectedAlertView.h"

#include <QJsonArray>

namespace {

// Request path of the template list; failedTemplateList queues its failing replies on this path.
const QString kTemplates = QStringLiteral("api/p/h5/template/list");

// One call of the dialog's choice callback; the -1 defaults show a field the callback never set.
struct Choice
{
    qint64 mode = -1;
    qint64 tag = -1;
    // Whether the fill-screen option was chosen, as opposed to fit.
    bool fill = false;
};

// The dialog as the form opens it from the work model's play settings.
QORSelectedAlertView *openDialog(qint64 playMode, qint64 adaptive, QList<Choice> &calls)
{
    // Opens the dialog the same way the work form does: adaptive 0 means fill screen, and any
    // other value means fit. The callback appends to calls by reference, so the list must live at
    // least as long as the dialog can fire.
    auto *dialog = new QORSelectedAlertView;
    dialog->setDefaultSelect(playMode);
    dialog->setFillScreenSize(adaptive == 0);
    dialog->setOptionIndexAndSelectedIndex([&calls](qint64 mode, qint64 tag, bool fill) {
        calls.append({mode, tag, fill});
    });
    dialog->show();
    return dialog;
}

void signIn()
{
    // Registers a signed-in user so the chooser's template request goes out with a session.
    LVUserSession::addUserWithInformation({{"token", QStringLiteral("3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01")}, {"id", 10001}});
}

// Presents the text-template chooser from its storyboard over a fresh root controller and records
// every (text, id) it sends back.
struct Chooser
{
    ViewController *root = nullptr;
    QORProSelectTextDesController *chooser = nullptr;
    // Each text and template id the chooser passed to didSelectedTextContent, in call order.
    QList<std::pair<QString, qint64>> calls;

    explicit Chooser(TestApp &app)
    {
        signIn();
        root = new ViewController;
        app.setRoot(root);
        chooser = qobject_cast<QORProSelectTextDesController *>(
            Storyboard::instantiate(QStringLiteral("ProductionsManage"), QStringLiteral("editProSelectDescription")));
        // The lambda captures this, so a Chooser must stay where it was built; a copy would keep
        // recording into the original's list.
        chooser->didSelectedTextContent = [this](const QString &text, qint64 id) { calls.append({text, id}); };
        root->presentViewController(chooser, true);
        // Gives the animated presentation time to finish before the tests start tapping.
        app.advance(400);
    }
};

// Reduces rows to their content text so two lists can be compared by content and order alone.
QStringList contentsOf(const QList<QORTextTemplateModel> &rows)
{
    QStringList out;
    for (const QORTextTemplateModel &row : rows)
        out.append(row.content);
    return out;
}

} // namespace

// Tests the play-mode dialog and the text-template chooser through taps on their visible labels.
class TestPlayModeAndTemplates : public QObject
{
    Q_OBJECT

private slots:
    // --- The play-mode dialog -------------------------------------------------------------------------------

    void presetFromTheModel_data()
    {
        QTest::addColumn<qint64>("playMode");
        QTest::addColumn<qint64>("adaptive");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<bool>("fill");
        // playMode 0 is portrait and 1 is landscape; adaptive 0 is fill and 1 is fit.
        QTest::newRow("portrait, fill") << qint64(0) << qint64(0) << false << true;
        QTest::newRow("landscape, fit") << qint64(1) << qint64(1) << true << false;
    }
    void presetFromTheModel()
    {
        QFETCH(qint64, playMode);
        QFETCH(qint64, adaptive);
        QFETCH(bool, landscape);
        QFETCH(bool, fill);
        TestApp app;
        app.setRoot(new ViewController);
        QList<Choice> calls;
        QORSelectedAlertView *dialog = openDialog(playMode, adaptive, calls);
        // The backdrop is found by its tag while the dialog is open; the last check below expects
        // it gone after confirming.
        QVERIFY(app.findByTag(QORSelectedAlertView::backdropTag));
        QCOMPARE(dialog->size(), QSize(275, 285));
        // The left button stands for landscape and the right one for portrait, and exactly one of
        // them is checked.
        QCOMPARE(dialog->leftButton()->isChecked(), landscape);
        QCOMPARE(dialog->rightButton()->isChecked(), !landscape);
        QCOMPARE(dialog->fillScreenButton()->isChecked(), fill);
        QCOMPARE(dialog->adaptScreenButton()->isChecked(), !fill);
        // The border colour follows the checked state, so the preset must also look selected.
        QCOMPARE(dialog->leftButton()->property("borderColor").value<QColor>(),
                 landscape ? QORSelectedAlertView::selectedBorderColor : QORSelectedAlertView::unselectedBorderColor);
        // Tapping 确定 (confirm) without changing anything calls back once with the preset and
        // closes the dialog.
        QVERIFY(app.tap(QStringLiteral("确定")));
        app.processEvents();
        QCOMPARE(calls.size(), 1);
        // Mode comes back as 1 for landscape and 0 for portrait.
        QCOMPARE(calls.first().mode, landscape ? 1 : 0);
        // Confirm reports tag 1; the trial-play button in the tip test reports tag 0.
        QCOMPARE(calls.first().tag, 1);
        QCOMPARE(calls.first().fill, fill);
        QVERIFY(!app.findByTag(QORSelectedAlertView::backdropTag));
    }

    // A tap on the backdrop at (20, 640), outside the dialog, closes it without calling back, even
    // after the orientation was changed.
    void aTapOutsideClosesWithoutAWord()
    {
        TestApp app;
        app.setRoot(new ViewController);
        QList<Choice> calls;
        QORSelectedAlertView *dialog = openDialog(1, 1, calls);
        // Held in a QPointer because closing may delete the backdrop; the last check accepts
        // either a deleted or a hidden backdrop.
        QPointer<QWidget> backdrop = dialog->backdrop();
        QVERIFY(app.tap(QStringLiteral("竖屏播放")));
        app.press(QPoint(20, 640));
        app.release(QPoint(20, 640));
        app.processEvents();
        QVERIFY(calls.isEmpty());
        QVERIFY(!backdrop || !backdrop->isVisible());
    }

    void theTipShowsOnTheFirstOrientationTapOnly_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("tip");
        // The dialog opens in landscape, so 横屏播放 is the selected option; each option shows its own
        // tip text.
        QTest::newRow("the selected option first") << QStringLiteral("横屏播放") << QStringLiteral("适合横图较多的作品");
        QTest::newRow("the other option first") << QStringLiteral("竖屏播放") << QStringLiteral("适合竖图较多的作品");
    }
    void theTipShowsOnTheFirstOrientationTapOnly()
    {
        QFETCH(QString, first);
        QFETCH(QString, tip);
        TestApp app;
        app.setRoot(new ViewController);
        QList<Choice> calls;
        // Opened in landscape with fill, so the fill button is already checked before the tap on
        // 铺满屏幕 below.
        QORSelectedAlertView *dialog = openDialog(1, 0, calls);
        // ret() is false until the first orientation tap and true afterwards; it records that the
        // tip has been shown.
        QVERIFY(!dialog->ret());
        QVERIFY(app.tap(first));
        QVERIFY(dialog->ret());
        QCOMPARE(dialog->tipLabel()->text(), tip);
        // It starts 30 points above the dialog, centred on the screen, and ends faded out where it started.
        QLabel *label = dialog->tipLabel();
        // QRect::bottom() is inclusive, hence the +1: the label's lower edge sits exactly 30
        // points above the dialog's top.
        QCOMPARE(label->geometry().bottom() + 1, dialog->y() - 30);
        // Checks against the centre of a 375-point-wide screen, 375 / 2 = 187 in integer division,
        // and allows 1 point for rounding.
        QVERIFY(qAbs(label->geometry().center().x() - 375 / 2) <= 1);
        // The check is made after the animation has run: the label is fully transparent and back
        // at scale 1.
        QCOMPARE(ViewTransform::of(label)->opacity(), 0.0);
        QCOMPARE(ViewTransform::of(label)->scale(), 1.0);
        // The picture shows it at the height of its rise.
        label->move(label->pos() - QPoint(0, 30));
        // The move above and this opacity are only for the screenshot.
        ViewTransform::of(label)->setOpacity(1);
        app.screenshot(QStringLiteral("works_play_mode_tip"));
        // Restores the end state so the checks that follow see what the animation left behind.
        ViewTransform::of(label)->setOpacity(0);
        // The second tap, on either option, shows no tip.
        QVERIFY(app.tap(first == QStringLiteral("横屏播放") ? QStringLiteral("竖屏播放") : QStringLiteral("横屏播放")));
        // The label still holds the first tip, so the second orientation tap did not set a new
        // one.
        QCOMPARE(dialog->tipLabel()->text(), tip);
        QVERIFY(app.tap(QStringLiteral("铺满屏幕")));
        QVERIFY(dialog->fillScreenButton()->isChecked() && !dialog->adaptScreenButton()->isChecked());
        // The trial-play button also closes with the callback, but with tag 0.
        QVERIFY(app.tap(QStringLiteral("试播")));
        app.processEvents();
        QCOMPARE(calls.size(), 1);
        // Mode follows the last orientation tapped. For example, first 横屏播放 and then 竖屏播放 gives 0.
        QCOMPARE(calls.first().mode, first == QStringLiteral("横屏播放") ? 0 : 1);
        QCOMPARE(calls.first().tag, 0);
        QVERIFY(calls.first().fill);
    }

    // --- Text templates -------------------------------------------------------------------------------------

    void templatesWithTheCategoryBubble()
    {
        TestApp app;
        Chooser c(app);
        // requestDataSoure() holds the whole list as loaded; dataSource() is the part shown for
        // the chosen category.
        QVERIFY(app.waitFor([&] { return !c.chooser->requestDataSoure().isEmpty(); }));
        const int total = int(c.chooser->requestDataSoure().size());
        // The title counts the whole loaded list, not the filtered rows.
        QCOMPARE(c.chooser->titleLabel()->text(), QStringLiteral("%1条文字").arg(total));
        // The arrow shows one glyph while the bubble is closed and another while it is open, as
        // checked after the next tap.
        QCOMPARE(c.chooser->arrowLabel()->text(), QString(QChar(0xE90C)));
        app.screenshot(QStringLiteral("works_templates"));

        QVERIFY(app.tap(c.chooser->selectTypeButton()));
        QVERIFY(c.chooser->isCategoryBubbleVisible());
        QCOMPARE(c.chooser->arrowLabel()->text(), QString(QChar(0xE90A)));
        // Nine category rows, with 全部 (all) at row 0 ahead of the eight named categories.
        QCOMPARE(c.chooser->categoryTableView()->numberOfRowsInSection(0), 9);
        QCOMPARE(QORProSelectTextDesController::categoryRowTitles(),
                 (QStringList{"全部", "其他", "婚纱", "亲子", "写真", "旅拍", "情侣", "婚礼", "创意"}));
        app.processEvents();
        app.screenshot(QStringLiteral("works_templates_categories"));

        // Row 3 ("亲子") keeps the templates of category 2, in their order; the title keeps the total.
        QVERIFY(app.tap(QStringLiteral("亲子")));
        QVERIFY(!c.chooser->isCategoryBubbleVisible());
        QCOMPARE(c.chooser->arrowLabel()->text(), QString(QChar(0xE90C)));
        QCOMPARE(c.chooser->selectTypeButton()->text(), QStringLiteral("亲子"));
        // Checked as non-empty so that the loop below cannot pass vacuously.
        QVERIFY(!c.chooser->dataSource().isEmpty());
        for (const QORTextTemplateModel &row : c.chooser->dataSource())
            QCOMPARE(row.category_id, 2);
        // Filtering does not change the title, which keeps the loaded total.
        QCOMPARE(c.chooser->titleLabel()->text(), QStringLiteral("%1条文字").arg(total));

        // A category without templates is an empty list; "全部" brings every row back.
        QVERIFY(app.tap(c.chooser->selectTypeButton()));
        QVERIFY(app.tap(QStringLiteral("其他")));
        // The loaded list has no templates in 其他, so the filter leaves nothing.
        QVERIFY(c.chooser->dataSource().isEmpty());
        QVERIFY(app.tap(c.chooser->selectTypeButton()));
        QVERIFY(app.tap(QStringLiteral("全部")));
        // Choosing 全部 restores every loaded row in the loaded order.
        QCOMPARE(contentsOf(c.chooser->dataSource()), contentsOf(c.chooser->requestDataSoure()));
        QCOMPARE(c.chooser->selectTypeButton()->text(), QStringLiteral("全部"));

        // Starting to type closes the bubble.
        QVERIFY(app.tap(c.chooser->selectTypeButton()));
        QVERIFY(c.chooser->isCategoryBubbleVisible());
        // Focusing the search field closes an open bubble.
        QVERIFY(app.tap(c.chooser->textField()));
        QVERIFY(!c.chooser->isCategoryBubbleVisible());
    }

    // Builds a template row from JSON, as the server would send it, and checks the usage-count
    // label. A row without cited_count shows 0.
    void rowsShowTheirCounts()
    {
        QORSelectDesTableViewCell cell;
        QORTextTemplateModel row = ModelMapper::map<QORTextTemplateModel>(
            QJsonObject{{"id", 13}, {"category_id", 2}, {"content", "陪你长大"}});
        cell.setDataDict(row);
        QCOMPARE(cell.countLabel()->text(), QStringLiteral("使用次数：0次"));
        QVERIFY(cell.contentLabel()->text().contains(QStringLiteral("陪你长大")));
        // Counts as the server sends them: never below 0, no number for one too large to hold.
        const QList<std::pair<QJsonValue, QString>> counts{
            {342, "342"}, {-3, "0"}, {1e19, ""}, {"NaN", ""}, {"inf", ""}, {"12", "12"}};
        // One cell is reused for every case, so each setDataDict must replace the earlier text;
        // for example, -3 must show 0 and not the 342 from before it.
        for (const auto &[count, shown] : counts) {
            row = ModelMapper::map<QORTextTemplateModel>(
                QJsonObject{{"id", 13}, {"category_id", 2}, {"content", "陪你长大"}, {"cited_count", count}});
            cell.setDataDict(row);
            QCOMPARE(cell.countLabel()->text(), QStringLiteral("使用次数：%1次").arg(shown));
        }
    }

    void choosingATemplate_data()
    {
        QTest::addColumn<qint64>("templateId");
        QTest::addColumn<bool>("calledBack");
        // Template 2 has content, so choosing it calls back; template 14 has none, so the chooser
        // closes without a call.
        QTest::newRow("a text goes back with its id") << qint64(2) << true;
        QTest::newRow("a row without content closes silently") << qint64(14) << false;
    }
    void choosingATemplate()
    {
        QFETCH(qint64, templateId);
        QFETCH(bool, calledBack);
        TestApp app;
        Chooser c(app);
        QVERIFY(app.waitFor([&] { return !c.chooser->requestDataSoure().isEmpty(); }));
        int row = -1;
        // Looked up in the shown list, which before any filtering holds every loaded row.
        const QList<QORTextTemplateModel> rows = c.chooser->dataSource();
        for (int i = 0; i < rows.size(); ++i)
            if (rows.at(i).ID == templateId)
                row = i;
        QVERIFY(row >= 0);
        TableView *table = c.chooser->tableView();
        // Scrolled without animation so the row has a cell as soon as events are processed.
        table->scrollToRowAtIndexPath(IndexPath(0, row), TableView::ScrollPosition::Middle, false);
        app.processEvents();
        TableViewCell *cell = table->cellForRowAtIndexPath(IndexPath(0, row));
        QVERIFY(cell);
        QVERIFY(app.tap(cell));
        // Either way the chooser is dismissed, and the root is back on top once the 600 ms have
        // run.
        app.advance(600);
        QCOMPARE(app.topViewController(), c.root);
        if (calledBack) {
            QCOMPARE(c.calls.size(), 1);
            QCOMPARE(c.calls.first().first, rows.at(row).content);
            QCOMPARE(c.calls.first().second, templateId);
        } else {
            QVERIFY(c.calls.isEmpty());
        }
    }

    // Cancel dismisses the chooser and sends no text back.
    void cancelClosesWithoutAWord()
    {
        TestApp app;
        Chooser c(app);
        QVERIFY(app.tap(QStringLiteral("取消")));
        app.advance(600);
        QCOMPARE(app.topViewController(), c.root);
        QVERIFY(c.calls.isEmpty());
    }

    void failedTemplateList_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<QString>("toast");
        // A dropped connection shows the generic network toast; a refusal shows the server's own
        // message.
        QTest::newRow("network down") << StandinReply::dropped() << QStringLiteral("网络不给力");
        QTest::newRow("refused") << StandinReply::failure(QStringLiteral("模板暂不可用")) << QStringLiteral("模板暂不可用");
    }
    void failedTemplateList()
    {
        QFETCH(StandinReply, reply);
        QFETCH(QString, toast);
        TestApp app;
        // Queued before the chooser is built, since the chooser requests the list as soon as it is
        // presented.
        app.server().queueReply(kTemplates, reply);
        Chooser c(app);
        QVERIFY(app.waitFor([&] { return app.toast() == toast; }));
        // A failed load leaves the title at zero and the list empty, and the chooser can still be
        // cancelled.
        QCOMPARE(c.chooser->titleLabel()->text(), QStringLiteral("0条文字"));
        QVERIFY(c.chooser->dataSource().isEmpty());
        QVERIFY(app.tap(QStringLiteral("取消")));
        app.advance(600);
        QCOMPARE(app.topViewController(), c.root);
    }
};

QTEST_MAIN(TestPlayModeAndTemplates)
#include "tst_playmodeandtemplates.moc"
