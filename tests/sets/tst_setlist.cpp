// The set list "套系管理": loading on every appearance and by a pull, its rows, the sorting mode and the order it
// sends, deleting by a swipe, the placeholder of an empty list and the help popup.
#include "frame/LVGlobalHelper.h"
#include "frame/QORDescriptionView.h"
#include "platform/refreshcontrol.h"
#include "platform/storyboard.h"
#include "sets/QOREditSetViewController.h"
#include "sets/QORPreviewSetController.h"
#include "sets/QORSetManageCell.h"
#include "sets/QORSetManagementController.h"
#include "setsfixture.h"

#include <QLabel>
#include <QPushButton>

using namespace setsfixture;

namespace {

// Bundles the two controllers showList builds, so a test can read the list's data source and also
// push further screens onto the same navigation stack.
struct ListScreen
{
    TKNavigationController *navigation = nullptr;
    QORSetManagementController *list = nullptr;
};

// Shows the list with the help popup already seen (unless firstVisit) and waits for its first load.
ListScreen showList(TestApp &app, bool firstVisit = false)
{
    signIn();
    // Storing "YES" under the tip key before the screen is built stops the help popup from opening
    // on its own. Only helpComesByItselfOnce passes firstVisit as true, so that it can see the
    // popup appear.
    if (!firstVisit)
        LVGlobalHelper::setUserDefaultsValue(QStringLiteral("YES"), QStringLiteral("isServiceManageShowTipView"));
    ListScreen shown;
    // qobject_cast gives null when the storyboard entry is of another type, and every later use of
    // shown.list depends on this cast.
    shown.list = qobject_cast<QORSetManagementController *>(
        Storyboard::instantiate(QStringLiteral("QOREditSet"), QStringLiteral("setManagementVC")));
    shown.navigation = new TKNavigationController(shown.list);
    // The list loads on each appearance, so making it the root and processing events is what sends
    // its first "api/p/user/series/list" request.
    app.setRoot(shown.navigation);
    app.processEvents();
    // The result of waitFor is not checked here. Each test therefore still waits for the row count
    // it expects before it asserts anything.
    app.waitFor([&] { return app.requestsTo(QStringLiteral("api/p/user/series/list")).size() >= 1 && !HUD::isSpinning(); });
    // Moves the app clock on 400 ms after the load and the HUD are done, before the screen is
    // handed back.
    app.advance(400);
    return shown;
}

// Keeps the server's order, so a comparison checks the sequence of ids as well as which ids are
// present.
QStringList ids(const QList<LVSetModel> &sets)
{
    QStringList out;
    for (const LVSetModel &set : sets)
        out << set._id();
    return out;
}

QJsonArray sentOrder(TestApp &app)
{
    // Reads the "ids" array from the JSON body of the latest modifySequence request. If the body
    // has no such key, Qt gives back an empty array.
    return app.server().lastRequestTo(QStringLiteral("api/p/series/modifySequence")).json.toObject().value("ids").toArray();
}

// The move handle or delete control of the row whose name starts so.
QWidget *rowControl(TestApp &app, const QString &prefix)
{
    // Returns the first visible widget whose accessible name starts with the prefix, in the order
    // visibleWidgets lists them. It returns null when nothing matches, so callers QVERIFY the
    // result.
    for (QWidget *widget : app.visibleWidgets()) {
        if (widget->accessibleName().startsWith(prefix))
            return widget;
    }
    return nullptr;
}

// Swipes the row open to its delete button.
void swipeOpen(TestApp &app, TableView *table, int row)
{
    // The row rectangle is in content coordinates. Subtracting the content offset gives the row's
    // visible position. For example, a row centred at y 300 with an offset of 100 gives the point
    // (320, 200) in the table, which is then mapped into the window.
    const QRectF rect = table->rectForRowAtIndexPath(IndexPath(0, row));
    const QPoint from = table->mapTo(app.window(), QPoint(320, int(rect.center().y() - table->contentOffset().y())));
    // Drags 150 px to the left and 4 px down from that point to uncover the row's delete button.
    app.drag(from, from + QPoint(-150, 4), 8, 16, 100);
}

int helpPopups(TestApp &app)
{
    // findChildren also counts hidden popups. A count of 0 therefore means every popup has been
    // destroyed, not just hidden.
    return int(app.window()->findChildren<QORDescriptionView *>().size());
}

void closeHelp(TestApp &app)
{
    // The popup asks the server for its tip first; it closes once that has come.
    app.waitFor([] { return !HUD::isSpinning(); });
    app.advance(500);
    // Taps the cancel button of every popup found, so two open popups would both be closed.
    for (QORDescriptionView *help : app.window()->findChildren<QORDescriptionView *>())
        app.tap(help->cancelButton());
    // The extra second lets the closing finish before the caller counts popups again.
    app.advance(1000);
}

} // namespace

class TestSetList : public QObject
{
    Q_OBJECT

private slots:
    void rowsOfTheOwnSets()
    {
        TestApp app;
        ListScreen screen = showList(app);
        // The fixture holds six sets. Ids 301 to 306 must appear in the order the server sends
        // them.
        QVERIFY(app.waitFor([&] { return screen.list->dataSource().size() == 6; }));
        QCOMPARE(ids(screen.list->dataSource()), QStringList({"301", "302", "303", "304", "305", "306"}));
        QCOMPARE(screen.list->title(), QStringLiteral("套系管理"));
        QVERIFY(app.find(QStringLiteral("添加新套系")));
        auto *cell = qobject_cast<QORSetManageCell *>(screen.list->tableView()->cellForRowAtIndexPath(IndexPath(0, 0)));
        QVERIFY(cell);
        QCOMPARE(cell->title()->text(), QStringLiteral("森系婚纱・一日全程"));
        QCOMPARE(cell->price()->text(), QStringLiteral("￥6999"));
        QVERIFY(cell->type()->text().contains(QStringLiteral("婚纱")));
        // The cell gets its cover address from listCoverUrl, so the stored "set-301.jpg" gains the
        // "-iosSeriesDetailCover" suffix.
        QVERIFY(cell->_coverImageUrlString().endsWith(QStringLiteral("set-301.jpg-iosSeriesDetailCover")));
        QVERIFY2(!screen.list->viewWithTag(QORSetManagementController::emptyPlaceholderTag),
                 "a list with sets drops the placeholder");
        // The result is not checked, so the screenshot is taken even if the cover never loads.
        app.waitFor([&] { return !cell->headerImageView()->image().isNull(); });
        app.screenshot(QStringLiteral("sets_list"));
    }

    void rowPrices_data()
    {
        // A hide value of 1 replaces any price with "价格面议". With hide at 0, a price of 0 still
        // shows as "￥0" rather than being hidden.
        QTest::addColumn<qint64>("hide");
        QTest::addColumn<qint64>("price");
        QTest::addColumn<QString>("text");
        QTest::newRow("price shown") << qint64(0) << qint64(6999) << QStringLiteral("￥6999");
        QTest::newRow("price 0 shown") << qint64(0) << qint64(0) << QStringLiteral("￥0");
        QTest::newRow("price hidden") << qint64(1) << qint64(6999) << QStringLiteral("价格面议");
    }

    void rowPrices()
    {
        QFETCH(qint64, hide);
        QFETCH(qint64, price);
        QFETCH(QString, text);
        TestApp app;
        QJsonObject set = demoSet(app);
        set.insert(QStringLiteral("is_hide_price"), hide);
        set.insert(QStringLiteral("price"), price);
        // listCoverUrl leaves "ab" unchanged while it extends "abc" (see tst_setmodel). The cell
        // must therefore show exactly "ab".
        set.insert(QStringLiteral("cover_url"), QStringLiteral("ab"));
        replaceSets(app, {set});
        ListScreen screen = showList(app);
        QVERIFY(app.waitFor([&] { return screen.list->dataSource().size() == 1; }));
        auto *cell = qobject_cast<QORSetManageCell *>(screen.list->tableView()->cellForRowAtIndexPath(IndexPath(0, 0)));
        QCOMPARE(cell->price()->text(), text);
        QCOMPARE(cell->_coverImageUrlString(), QStringLiteral("ab"));
    }

    // A price the server holds with cents shows them; whole yuan stay as they are; one too large to hold shows no
    // number.
    void rowPricesKeepTheirCents_data()
    {
        QTest::addColumn<QJsonValue>("price");
        QTest::addColumn<QString>("text");
        QTest::newRow("0.01") << QJsonValue(0.01) << QStringLiteral("￥0.01");
        QTest::newRow("0.29") << QJsonValue(0.29) << QStringLiteral("￥0.29");
        // Whole amounts keep no decimals: 2000 gives "￥2000", not "￥2000.00".
        QTest::newRow("2000") << QJsonValue(2000) << QStringLiteral("￥2000");
        // Amounts with cents always show two decimals: 3280.5 gives "￥3280.50".
        QTest::newRow("3280.50") << QJsonValue(3280.5) << QStringLiteral("￥3280.50");
        QTest::newRow("6999.50") << QJsonValue(6999.5) << QStringLiteral("￥6999.50");
        // QString() compares equal to an empty label text, so this row expects the price label to
        // be blank.
        QTest::newRow("1e20") << QJsonValue(1e20) << QString();
        // A price that is not a number shows as "￥0" rather than as a blank label.
        QTest::newRow("a word") << QJsonValue("lots") << QStringLiteral("￥0");
    }
    void rowPricesKeepTheirCents()
    {
        QFETCH(QJsonValue, price);
        QFETCH(QString, text);
        TestApp app;
        QJsonObject set = demoSet(app);
        set.insert(QStringLiteral("price"), price);
        replaceSets(app, {set});
        ListScreen screen = showList(app);
        QVERIFY(app.waitFor([&] { return screen.list->dataSource().size() == 1; }));
        auto *cell = qobject_cast<QORSetManageCell *>(screen.list->tableView()->cellForRowAtIndexPath(IndexPath(0, 0)));
        QVERIFY(cell);
        QCOMPARE(cell->price()->text(), text);
        // Only one data row takes a screenshot, so each screenshot name is written once.
        if (QTest::currentDataTag() == QByteArray("6999.50"))
            app.screenshot(QStringLiteral("sets_list_price_with_cents"));
    }

    void sortingSendsTheOrderAtEveryDone()
    {
        TestApp app;
        ListScreen screen = showList(app);
        QVERIFY(app.waitFor([&] { return screen.list->dataSource().size() == 6; }));
        // "排序" switches the table into editing, and the same button then reads "完成".
        QVERIFY(app.tap(QStringLiteral("排序")));
        QVERIFY(screen.list->tableView()->isEditing());
        QCOMPARE(screen.list->sortButton()->text(), QStringLiteral("完成"));
        app.advance(400);
        app.screenshot(QStringLiteral("sets_list_sorting"));

        // "完成" sends the whole order even when no row has moved.
        QVERIFY(app.tap(QStringLiteral("完成")));
        QVERIFY(app.waitFor([&] { return app.requestsTo(QStringLiteral("api/p/series/modifySequence")).size() == 1; }));
        QJsonArray order = sentOrder(app);
        QCOMPARE(order.size(), 6);
        // Each entry pairs an id, as text, with its 1-based position: 301 gets 1 and 306 gets 6.
        QCOMPARE(order.at(0).toObject(), QJsonObject({{"id", "301"}, {"sequence", 1}}));
        QCOMPARE(order.at(5).toObject(), QJsonObject({{"id", "306"}, {"sequence", 6}}));
        QVERIFY(!screen.list->tableView()->isEditing());
        QCOMPARE(screen.list->sortButton()->text(), QStringLiteral("排序"));
        // The second round starts only after the first request's HUD has stopped.
        QVERIFY(app.waitFor([] { return !HUD::isSpinning(); }));

        // Moving the first set down two rows by its handle, then "完成".
        QVERIFY(app.tap(QStringLiteral("排序")));
        app.advance(400);
        QWidget *handle = rowControl(app, QStringLiteral("移动 森系婚纱・一日全程"));
        QVERIFY(handle);
        const QPoint from = handle->mapTo(app.window(), handle->rect().center());
        // Drags the handle 220 px down, that is 2 * 120 - 20. The check below expects this to move
        // 301 from index 0 to index 2.
        app.drag(from, from + QPoint(0, 2 * 120 - 20), 12, 16, 100);
        // The data source is reordered during the drag itself, before "完成" is tapped.
        QCOMPARE(ids(screen.list->dataSource()), QStringList({"302", "303", "301", "304", "305", "306"}));
        QVERIFY(app.tap(QStringLiteral("完成")));
        QVERIFY(app.waitFor([&] { return app.requestsTo(QStringLiteral("api/p/series/modifySequence")).size() == 2; }));
        order = sentOrder(app);
        QCOMPARE(order.at(0).toObject(), QJsonObject({{"id", "302"}, {"sequence", 1}}));
        // Sequences follow the new positions: 302 gets 1 and 301, now third, gets 3.
        QCOMPARE(order.at(2).toObject(), QJsonObject({{"id", "301"}, {"sequence", 3}}));
    }

    void sortingWithoutSetsSendsAnEmptyList()
    {
        TestApp app;
        replaceSets(app, {});
        ListScreen screen = showList(app);
        // With no sets, the placeholder view is found by its tag.
        QVERIFY(screen.list->viewWithTag(QORSetManagementController::emptyPlaceholderTag));
        app.screenshot(QStringLiteral("sets_list_empty"));
        QVERIFY(app.tap(QStringLiteral("排序")));
        QVERIFY(app.tap(QStringLiteral("完成")));
        QVERIFY(app.waitFor([&] { return app.requestsTo(QStringLiteral("api/p/series/modifySequence")).size() == 1; }));
        const QJsonValue sent = app.server().lastRequestTo(QStringLiteral("api/p/series/modifySequence")).json;
        // "完成" still sends a request when the list is empty, with "ids" as an empty array rather
        // than a missing key.
        QCOMPARE(sent.toObject().value("ids"), QJsonValue(QJsonArray()));
    }

    void aFailedOrderIsToldAndKept_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<QString>("toast");
        // A refusal shows the server's own message as the toast. A dropped connection shows
        // "网络不给力".
        QTest::newRow("refused") << StandinReply::failure(QStringLiteral("排序失败")) << QStringLiteral("排序失败");
        QTest::newRow("network down") << StandinReply::dropped() << QStringLiteral("网络不给力");
    }

    void aFailedOrderIsToldAndKept()
    {
        QFETCH(StandinReply, reply);
        QFETCH(QString, toast);
        TestApp app;
        ListScreen screen = showList(app);
        QVERIFY(app.waitFor([&] { return screen.list->dataSource().size() == 6; }));
        // The queued reply is used for the next modifySequence request, so it must be queued
        // before "完成" is tapped.
        app.server().queueReply(QStringLiteral("api/p/series/modifySequence"), reply);
        QVERIFY(app.tap(QStringLiteral("排序")));
        QVERIFY(app.tap(QStringLiteral("完成")));
        QVERIFY(app.waitFor([&] { return app.toast() == toast; }));
        // After the failure the six rows remain.
        QCOMPARE(screen.list->dataSource().size(), 6);
    }

    void failedLoadsKeepTheRows_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused") << StandinReply::failure(QStringLiteral("请稍后再试")) << QStringLiteral("请稍后再试");
        QTest::newRow("network down") << StandinReply::dropped() << QStringLiteral("网络不给力");
    }

    void failedLoadsKeepTheRows()
    {
        QFETCH(StandinReply, reply);
        QFETCH(QString, toast);
        TestApp app;
        ListScreen screen = showList(app);
        QVERIFY(app.waitFor([&] { return screen.list->dataSource().size() == 6; }));
        app.server().queueReply(QStringLiteral("api/p/user/series/list"), reply);
        // Starts the pull-to-refresh load in code, as a pull would.
        RefreshHeader::of(screen.list->tableView())->beginRefreshing();
        QVERIFY(app.waitFor([&] { return app.toast() == toast; }));
        QCOMPARE(screen.list->dataSource().size(), 6);
        QVERIFY(app.find(QStringLiteral("森系婚纱・一日全程")));
        // The refresh header must also stop after a failed load; otherwise the next pull could not
        // begin.
        QVERIFY(app.waitFor([&] { return !RefreshHeader::of(screen.list->tableView())->isRefreshing(); }));
    }

    void deletingTheOnlySetEmptiesTheTableAtOnce()
    {
        TestApp app;
        replaceSets(app, {demoSet(app)});
        ListScreen screen = showList(app);
        QVERIFY(app.waitFor([&] { return screen.list->dataSource().size() == 1; }));
        QVERIFY(!screen.list->viewWithTag(QORSetManagementController::emptyPlaceholderTag));

        TableView *table = screen.list->tableView();
        swipeOpen(app, table, 0);
        app.screenshot(QStringLiteral("sets_list_swipe"));
        QVERIFY(app.tap(QStringLiteral("删除")));
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        QCOMPARE(app.alert()->message(), QStringLiteral("确认删除？"));
        QVERIFY(app.alert()->tapAction(QStringLiteral("确认")));
        // The row leaves the data source after "确认". The row count is read straight after, with no
        // further wait.
        QVERIFY(app.waitFor([&] { return screen.list->dataSource().isEmpty(); }));
        QCOMPARE(table->numberOfRowsInSection(0), 0);
        QVERIFY(app.waitFor([&] { return app.requestsTo(QStringLiteral("api/p/user/series/delete")).size() == 1; }));
        // The delete body carries only the id, as text.
        QCOMPARE(app.server().lastRequestTo(QStringLiteral("api/p/user/series/delete")).json.toObject(),
                 QJsonObject({{"id", "301"}}));

        // The placeholder of an empty list never comes back once sets were shown.
        screen.list->refresh();
        // The count of at least 2 includes the first load that showList waited for.
        QVERIFY(app.waitFor([&] { return app.requestsTo(QStringLiteral("api/p/user/series/list")).size() >= 2; }));
        QVERIFY(app.waitFor([] { return !HUD::isSpinning(); }));
        QVERIFY(!screen.list->viewWithTag(QORSetManagementController::emptyPlaceholderTag));
    }

    void cancellingADeletionKeepsTheSet()
    {
        TestApp app;
        ListScreen screen = showList(app);
        QVERIFY(app.waitFor([&] { return screen.list->dataSource().size() == 6; }));
        TableView *table = screen.list->tableView();
        swipeOpen(app, table, 1);
        app.screenshot(QStringLiteral("sets_list_swipe"));
        QVERIFY(app.tap(QStringLiteral("删除")));
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        // "取消" closes the alert without removing the row.
        QVERIFY(app.alert()->tapAction(QStringLiteral("取消")));
        // Gives a delete request half a second to appear, so that the empty check below means
        // something.
        app.advance(500);
        QCOMPARE(screen.list->dataSource().size(), 6);
        QVERIFY(app.requestsTo(QStringLiteral("api/p/user/series/delete")).isEmpty());
    }

    void aRefusedDeletionIsToldAndReloaded_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused") << StandinReply::failure(QStringLiteral("该套系有未完成的订单")) << QStringLiteral("该套系有未完成的订单");
        QTest::newRow("network down") << StandinReply::dropped() << QStringLiteral("网络不给力");
    }

    void aRefusedDeletionIsToldAndReloaded()
    {
        QFETCH(StandinReply, reply);
        QFETCH(QString, toast);
        TestApp app;
        ListScreen screen = showList(app);
        QVERIFY(app.waitFor([&] { return screen.list->dataSource().size() == 6; }));
        // The number of loads so far, so that the reload after the refusal can be detected.
        const int loads = int(app.requestsTo(QStringLiteral("api/p/user/series/list")).size());
        app.server().queueReply(QStringLiteral("api/p/user/series/delete"), reply);
        TableView *table = screen.list->tableView();
        swipeOpen(app, table, 0);
        app.screenshot(QStringLiteral("sets_list_swipe"));
        QVERIFY(app.tap(QStringLiteral("删除")));
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        QVERIFY(app.alert()->tapAction(QStringLiteral("确认")));
        // The row is removed before the server answers. The count first drops to 5, then the toast
        // appears, then a reload brings the count back to 6.
        QVERIFY(app.waitFor([&] { return screen.list->dataSource().size() == 5; }));
        QVERIFY(app.waitFor([&] { return app.toast() == toast; }));
        QVERIFY(app.waitFor([&] { return screen.list->dataSource().size() == 6; }));
        QVERIFY(app.requestsTo(QStringLiteral("api/p/user/series/list")).size() > loads);
        // The toast is still the same after the reload.
        QCOMPARE(app.toast(), toast);
    }

    void helpComesByItselfOnce()
    {
        TestApp app;
        // With firstVisit set, the tip key is not stored, so the popup opens by itself.
        ListScreen screen = showList(app, true);
        QVERIFY(app.waitFor([&] { return helpPopups(app) == 1; }));
        // A report with code "21041" is counted once for the popup that opened by itself.
        QVERIFY(app.waitFor([&] { return reportsOf(app, QStringLiteral("21041")) == 1; }));
        // By the time the popup is shown, isShowTipView answers true for the key.
        QCOMPARE(LVGlobalHelper::isShowTipView(QStringLiteral("isServiceManageShowTipView")), true);
        closeHelp(app);
        QVERIFY(app.waitFor([&] { return helpPopups(app) == 0; }));

        // The help button opens the popup again whenever it is tapped, and each opening sends
        // another report.
        QVERIFY(app.tap(screen.list->helpButton()));
        QVERIFY(app.waitFor([&] { return helpPopups(app) == 1; }));
        QVERIFY(app.waitFor([&] { return reportsOf(app, QStringLiteral("21041")) == 2; }));
        QVERIFY(app.waitFor([] { return !HUD::isSpinning(); }));
        app.advance(1000);
        app.screenshot(QStringLiteral("sets_list_help"));
        closeHelp(app);
        QVERIFY(app.waitFor([&] { return helpPopups(app) == 0; }));

        // A second visit shows no popup by itself.
        auto *again = new QORSetManagementController;
        screen.navigation->pushViewController(again, false);
        app.advance(500);
        QCOMPARE(helpPopups(app), 0);
    }

    void reloadsOnEveryAppearance()
    {
        TestApp app;
        ListScreen screen = showList(app);
        QVERIFY(app.waitFor([&] { return screen.list->dataSource().size() == 6; }));
        const int loads = int(app.requestsTo(QStringLiteral("api/p/user/series/list")).size());
        // Tapping a row opens that set's preview in the owner layout, with its sid taken from the
        // row.
        QVERIFY(app.tap(QStringLiteral("森系婚纱・一日全程")));
        auto *page = waitForTop<QORPreviewSetController>(app);
        QVERIFY(page);
        QVERIFY(page->editEnable());
        QCOMPARE(page->sid(), QStringLiteral("301"));
        app.advance(600);
        // Popping back makes the list appear again, which must send one more list request than
        // before.
        screen.navigation->popViewController(false);
        app.advance(600);
        QVERIFY(app.waitFor([&] { return app.requestsTo(QStringLiteral("api/p/user/series/list")).size() > loads; }));
    }

    void addingOpensTheEditorForANewSet()
    {
        TestApp app;
        showList(app);
        QVERIFY(app.tap(QStringLiteral("添加新套系")));
        auto *editor = waitForTop<QOREditSetViewController>(app);
        QVERIFY(editor);
        // The add row opens the editor in create mode rather than editing an existing set.
        QVERIFY(editor->isCreateNewSet());
    }
};

QTEST_MAIN(TestSetList)
#include "tst_setlist.moc"
