// The task board: at most five system tasks and the orders that wait for the photographer, the empty view, the ways a
// load fails, the rows' texts, the counters it sends to the tab bar, and where each task and order leads, signed in
// and out.
#include "frame/LVGlobalHelper.h"
#include "frame/LVTaskDoneGuideWebViewController.h"
#include "frame/QORFreeView.h"
#include "frame/TKNavigationController.h"
#include "orders/LVOrderDetailsViewController.h"
#include "orders/LVOrderState.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/hud.h"
#include "platform/notificationcenter.h"
#include "platform/window.h"
#include "wallet/LVPaymentAccountViewController.h"
#include "wallet/LVRealNameViewController.h"
#include "workbench/LVShareQRCodeViewController.h"
#include "workbench/QORMessageManagementCell.h"
#include "workbench/QORMessageManagementController.h"
#include "tabstops.h"
#include "workbenchfixture.h"

#include <QApplication>
#include <QJsonArray>

using namespace workbenchfixture;

namespace {

// With no reply queued, the server answers with the demo photographer's tasks, seven of them as
// demoBoard shows.
const QString kTasks = QStringLiteral("api/p/task/getUndoList");
// settled counts requests to this path to know how many loads the board has started.
const QString kOrders = QStringLiteral("api/p/user/order/list");
const QString kCounts = QStringLiteral("api/p/user/getMessageCount");
// A task is reported done here; signed-out dispatch must never send it, and the schedule task
// sends it once.
const QString kFinish = QStringLiteral("api/p/task/finish/schedule");

// Every task has id 1 and score 20. The detail_url key is added only when the string is not null:
// QString() leaves the key out, while "" gives an empty detail_url.
QJsonObject task(const QString &code, const QString &detailUrl = QString())
{
    QJsonObject t{{"id", 1}, {"code", code}, {"title", "任务 " + code}, {"content", "做完这件事"}, {"score", 20}};
    if (!detailUrl.isNull())
        t.insert("detail_url", detailUrl);
    return t;
}

// The codes code0, code1 and so on, used to fill the list with that many tasks.
QJsonArray tasks(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(task(QStringLiteral("code%1").arg(i)));
    return list;
}

// The time is taken from Clock and written in UTC with a literal "+0000" ending. For example,
// secondsAgo 120 gives a time two minutes before the app's clock, which is shown as "2分钟前".
QString serverTime(qint64 secondsAgo)
{
    return Clock::currentDateTime().toUTC().addSecs(-secondsAgo).toString("yyyy-MM-dd'T'HH:mm:ss.zzz'+0000'");
}

// Each order carries the cancel reason "时间冲突", which rows in the states 3102, 3202 and 3302 show
// after the customer's name.
QJsonObject order(qint64 id, qint64 state, const QString &name = QStringLiteral("陈思远"), qint64 secondsAgo = 30)
{
    return {{"id", id},
            {"state", state},
            {"customer", QJsonObject{{"name", name}}},
            {"wxCustomer", QJsonObject{{"avatar_url", "http://127.0.0.1:1/c1.jpg"}}},
            {"state_update_time", serverTime(secondsAgo)},
            {"cancel_reason", "时间冲突"}};
}

// What showBoard returns: the stack and the board at its root.
struct Board
{
    TKNavigationController *navigation = nullptr;
    QORMessageManagementController *board = nullptr;
};

// Does not sign in, so signedOutDispatch can use the board signed out; the other tests call signIn
// first.
Board showBoard(TestApp &app)
{
    Board shown;
    shown.board = new QORMessageManagementController;
    shown.navigation = new TKNavigationController(shown.board);
    app.setRoot(shown.navigation);
    app.processEvents();
    return shown;
}

// Waits until the board has taken the n-th order reply into its table.
bool settled(TestApp &app, int orderReplies)
{
    // Returns false if the n-th order request never comes.
    if (!app.waitFor([&] { return app.requestsTo(kOrders).size() >= orderReplies; }))
        return false;
    // The order reply has no signal the test can wait on, so five short rounds of events give it
    // time to be parsed and the table time to reload.
    for (int i = 0; i < 5; ++i) {
        app.processEvents();
        QTest::qWait(10);
    }
    return true;
}

// Counts every descendant with the board's empty-view tag, not just the first, so that an empty
// view added twice would show up as 2.
int freeViews(QORMessageManagementController *board)
{
    int count = 0;
    for (QWidget *child : board->tableView()->findChildren<QWidget *>())
        count += ViewTags::tag(child) == QORMessageManagementController::freeViewTag ? 1 : 0;
    return count;
}

// The row is scrolled into view without animation, and events run once, before its cell is asked
// for, so rows further down also give a cell.
TableViewCell *cellAt(QORMessageManagementController *board, int section, int row)
{
    board->tableView()->scrollToRowAtIndexPath(IndexPath(section, row), TableView::ScrollPosition::None, false);
    QCoreApplication::processEvents();
    return board->tableView()->cellForRowAtIndexPath(IndexPath(section, row));
}

// The row's cell once the board shows it: the reply that fills its section may still be on its way, however long
// the machine takes.
TableViewCell *shownCellAt(TestApp &app, QORMessageManagementController *board, int section, int row)
{
    // Gives null if the wait times out; the caller's QVERIFY(app.tap(...)) then fails.
    TableViewCell *cell = nullptr;
    app.waitFor([&] {
        cell = cellAt(board, section, row);
        return cell && cell->isVisible();
    });
    return cell;
}

// The landing is recognised by its class name on the presented screen at the top of the window.
bool landingShows(TestApp &app)
{
    ViewController *top = app.window()->topPresentedViewController();
    return top && top->isKindOfClass("QORHomeViewController");
}

} // namespace

class TestTaskBoard : public QObject
{
    Q_OBJECT

private slots:
    // Clears the toast left by an earlier test, so that taskFailures sees only its own.
    void init() { HUD::clear(); }

    // The demo photographer has seven tasks to do and orders in many states.
    void demoBoard()
    {
        TestApp app;
        signIn();
        const Board shown = showBoard(app);
        // No replies are queued, so everything shown comes from the server's own data.
        QVERIFY(settled(app, 1));
        QCOMPARE(shown.board->title(), QStringLiteral("任务板"));
        // Seven tasks are to do, but only five are kept, and the header counts those five.
        QCOMPARE(shown.board->systemTaskDataArr().size(), 5);
        auto *header = shown.board->tableView()->headerViewForSection(0);
        QVERIFY(header);
        QVERIFY(header->findChild<QLabel *>());
        QCOMPARE(header->findChild<QLabel *>()->text(), QStringLiteral("来自系统的5条信息"));
        QVERIFY(!shown.board->dataSource().isEmpty());
        // Every listed order is in a state that waits for the photographer.
        for (const QORMessageModel &row : shown.board->dataSource())
            QVERIFY(OrderState::awaitsPhotographer(row.state));
        QCOMPARE(freeViews(shown.board), 0);
        app.screenshot(QStringLiteral("taskboard_full"));
    }

    void lists_data()
    {
        QTest::addColumn<int>("taskCount");
        QTest::addColumn<int>("shownTasks");
        // states is the order of the reply; kept is what the board lists, in the same order.
        QTest::addColumn<QList<qint64>>("states");
        QTest::addColumn<QList<qint64>>("kept");
        // The orders in the states 3002, 3005 and 3008 are dropped, and the rest stay in reply
        // order.
        QTest::newRow("7 tasks show 5; 3002, 3005, 3008 never listed")
            << 7 << 5 << QList<qint64>{3002, 3000, 3005, 3009, 3008, 3001, 3010}
            << QList<qint64>{3000, 3009, 3001};
        // With no tasks, the 3102 order is dropped and the others keep their reply order.
        QTest::newRow("no tasks: no header, order of the reply kept")
            << 0 << 0 << QList<qint64>{3007, 3003, 3102, 3006, 3004} << QList<qint64>{3007, 3003, 3006, 3004};
    }
    void lists()
    {
        QFETCH(int, taskCount);
        QFETCH(int, shownTasks);
        QFETCH(QList<qint64>, states);
        QFETCH(QList<qint64>, kept);
        TestApp app;
        signIn();
        QJsonArray orders;
        // Each order's id is its state times ten, for example 30020 for 3002.
        for (qint64 state : states)
            orders.append(order(state * 10, state));
        app.server().queueReply(kTasks, StandinReply::success(tasks(taskCount)));
        app.server().queueReply(kOrders, StandinReply::success(orders));
        const Board shown = showBoard(app);
        QVERIFY(settled(app, 1));
        TableView *table = shown.board->tableView();
        QCOMPARE(table->numberOfRowsInSection(0), shownTasks);
        QList<qint64> listed;
        for (const QORMessageModel &row : shown.board->dataSource())
            listed << row.state;
        QCOMPARE(listed, kept);
        QCOMPARE(table->numberOfRowsInSection(1), kept.size());
        // The board keeps one raw entry for each listed order.
        QCOMPARE(shown.board->dataDictSource().size(), kept.size());
        if (shownTasks == 0) {
            QVERIFY(!table->headerViewForSection(0));
            // With no tasks, both sections get 0.1 and there is no header view.
            QCOMPARE(shown.board->heightForHeaderInSection(table, 0), 0.1);
            QCOMPARE(shown.board->heightForHeaderInSection(table, 1), 0.1);
        } else {
            // With tasks, the task header is 30 high and the order section's header is 10.
            QCOMPARE(shown.board->heightForHeaderInSection(table, 0), 30.0);
            QCOMPARE(shown.board->heightForHeaderInSection(table, 1), 10.0);
        }
    }

    // The empty view comes once however often the board reloads, never beside tasks, and goes with an order task.
    void emptyView()
    {
        TestApp app;
        signIn();
        // Three pairs of replies for three loads: the first showing and two refreshTask calls. No
        // task and only a 3010 order, which is not listed, so the board is empty each time.
        for (int i = 0; i < 3; ++i) {
            app.server().queueReply(kTasks, StandinReply::success(QJsonArray()));
            app.server().queueReply(kOrders, StandinReply::success(QJsonArray{order(1, 3010)}));
        }
        const Board shown = showBoard(app);
        QVERIFY(settled(app, 1));
        QCOMPARE(freeViews(shown.board), 1);
        auto *free = qobject_cast<QORFreeView *>(ViewTags::viewWithTag(shown.board->tableView(),
                                                                       QORMessageManagementController::freeViewTag));
        QVERIFY(free);
        // QRect's centre uses bottom = top + height - 1, so for a view 101 high at y 0 it gives 50
        // while the true middle is 50.5; the 0.5 is added for that.
        QCOMPARE(free->geometry().center().y() + 0.5, QORMessageManagementController::freeViewCentreY);
        app.screenshot(QStringLiteral("taskboard_empty"));
        shown.board->refreshTask();
        QVERIFY(settled(app, 2));
        shown.board->refreshTask();
        QVERIFY(settled(app, 3));
        // After three loads of the same empty board there is still one empty view, not three.
        QCOMPARE(freeViews(shown.board), 1);
        // Tasks and no order task: no empty view.
        app.server().queueReply(kTasks, StandinReply::success(tasks(2)));
        app.server().queueReply(kOrders, StandinReply::success(QJsonArray()));
        shown.board->refreshTask();
        QVERIFY(settled(app, 4));
        // Tasks alone are enough to remove the empty view.
        QCOMPARE(freeViews(shown.board), 0);
        // Back to nothing, then an order task arrives.
        app.server().queueReply(kTasks, StandinReply::success(QJsonArray()));
        app.server().queueReply(kOrders, StandinReply::success(QJsonArray()));
        shown.board->refreshTask();
        QVERIFY(settled(app, 5));
        // Emptying the board again brings back exactly one empty view.
        QCOMPARE(freeViews(shown.board), 1);
        app.server().queueReply(kTasks, StandinReply::success(QJsonArray()));
        app.server().queueReply(kOrders, StandinReply::success(QJsonArray{order(2, 3001)}));
        shown.board->refreshTask();
        QVERIFY(settled(app, 6));
        // A 3001 order is listed, so the empty view goes and the order section has one row.
        QCOMPARE(freeViews(shown.board), 0);
        QCOMPARE(shown.board->tableView()->numberOfRowsInSection(1), 1);
    }

    void taskFailures_data()
    {
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("ordersAsked");
        // A dropped task request stops the load before the orders; a refusal shows its text and
        // the orders are still asked for.
        QTest::newRow("network: no order request") << true << "网络不给力" << false;
        QTest::newRow("refused: toast, orders still asked") << false << "任务暂不可用" << true;
    }
    void taskFailures()
    {
        QFETCH(bool, dropped);
        QFETCH(QString, toast);
        QFETCH(bool, ordersAsked);
        TestApp app;
        signIn();
        const Board shown = showBoard(app);
        QVERIFY(settled(app, 1));
        // The sizes from the first load, which a failed refresh must leave as they are.
        const auto before = shown.board->systemTaskDataArr().size();
        const auto ordersBefore = shown.board->dataSource().size();
        // Clears the recorded requests so that requestsTo(kOrders) counts only what this refresh
        // sends.
        app.server().clearRequests();
        app.server().queueReply(kTasks, dropped ? StandinReply::dropped() : StandinReply::failure("任务暂不可用"));
        shown.board->refreshTask();
        QVERIFY(app.waitFor([&] { return app.toast() == toast; }));
        // Extra events and a short wait give a following order request time to be sent, so that
        // its absence means something.
        app.processEvents();
        QTest::qWait(50);
        app.processEvents();
        QCOMPARE(!app.requestsTo(kOrders).isEmpty(), ordersAsked);
        QCOMPARE(shown.board->systemTaskDataArr().size(), before);
        // Waits, because in the refusal case the order reload may still be arriving.
        QVERIFY(app.waitFor([&] { return shown.board->dataSource().size() == ordersBefore; }));
    }

    void orderRows_data()
    {
        QTest::addColumn<qint64>("state");
        QTest::addColumn<qint64>("secondsAgo");
        // "status" means the expected text is "#林夏# " followed by the state's status from the
        // state table, not a fixed string.
        QTest::addColumn<QString>("description");   // "status": the table's status text
        QTest::addColumn<QString>("time");
        // 30 seconds is shown as 刚刚, while 60 seconds already gives 1分钟前.
        QTest::newRow("3000, 30 s ago") << qint64(3000) << qint64(30) << "status" << "刚刚";
        QTest::newRow("3009, 3 h ago") << qint64(3009) << qint64(3 * 3600) << "status" << "3小时前";
        // These cancelled states show the cancel reason instead of the status.
        QTest::newRow("3102 tells the reason") << qint64(3102) << qint64(120) << "#林夏# :时间冲突" << "2分钟前";
        QTest::newRow("3202 tells the reason") << qint64(3202) << qint64(2 * 86400) << "#林夏# :时间冲突" << "2天前";
        QTest::newRow("3302 tells the reason") << qint64(3302) << qint64(60) << "#林夏# :时间冲突" << "1分钟前";
    }
    void orderRows()
    {
        QFETCH(qint64, state);
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, description);
        QFETCH(QString, time);
        TestApp app;
        // The cell is made alone, with no table and no parent, so it is sized by hand and deleted
        // at the end.
        auto *cell = new QORMessageManagementCell;
        QORMessageModel model = ModelMapper::map<QORMessageModel>(order(1, state, QStringLiteral("林夏"), secondsAgo));
        cell->resize(375, 110);
        cell->setModel(model);
        // The expected texts come from the same state table the cell uses.
        const OrderStateEntry entry = OrderStateTable::load().entry(state);
        QCOMPARE(cell->titleLabel()->text(), entry.title());
        QCOMPARE(cell->descriptionLabel()->text(),
                 description == "status" ? QStringLiteral("#林夏# ") + entry.status() : description);
        QCOMPARE(cell->dateTimeLabel()->text(), time);
        delete cell;
    }

    // Every refresh sends the tab bar the same sums as the workbench.
    void countersFeedTheTabBar()
    {
        TestApp app;
        signIn();
        // The tab bar is shown first, so the board, pushed onto its selected tab, can send its
        // counters to it.
        auto *tabs = showTabBar(app);
        // taskCount 150 is over 99, so the pending label reads "99+".
        app.server().queueReply(kCounts, StandinReply::success(QJsonObject{{"workCount", 0}, {"orderCount", 1},
                                                                           {"taskCount", 150}}));
        auto *board = new QORMessageManagementController;
        auto *navigation = qobject_cast<NavigationController *>(tabs->selectedViewController());
        navigation->pushViewController(board, false);
        QVERIFY(app.waitFor([&] { return tabs->barView()->pendCountLabel()->text() == "99+"; }));
        QVERIFY(tabs->barView()->messageCountView()->isVisible());
        QCOMPARE(tabs->barView()->newMessageCount(), 1);
        // A sign-in reloads the board.
        const auto asked = app.requestsTo(kTasks).size();
        NotificationCenter::defaultCenter().post(QStringLiteral("signInSuccess"));
        QVERIFY(app.waitFor([&] { return app.requestsTo(kTasks).size() > asked; }));
    }

    // Signed out, the tasks that change the photographer's records open the landing and send nothing.
    void signedOutDispatch_data()
    {
        QTest::addColumn<QString>("code");
        // Empty means the landing is presented and the board stays on top.
        QTest::addColumn<QString>("screen");   // empty: the landing
        QTest::addColumn<QString>("detailUrl");
        QTest::newRow("profile") << "profile" << "" << "";
        QTest::newRow("account") << "account" << "" << "";
        QTest::newRow("series") << "series" << "" << "";
        QTest::newRow("schedules") << "schedules" << "" << "";
        QTest::newRow("a_work") << "a_work" << "LVCreateWorkGuideController" << "";
        QTest::newRow("a_order") << "a_order" << "LVTaskDoneGuideWebViewController" << "";
        QTest::newRow("verify") << "verify" << "LVRealNameViewController" << "";
        QTest::newRow("wechat_bind") << "wechat_bind" << "LVShareQRCodeViewController" << "";
        // The test later checks that the opened page's address ends with "/task/order".
        QTest::newRow("unknown with page") << "invite" << "LVTaskDoneGuideWebViewController" << "{host}/task/order";
        // QString() leaves detail_url out, and this unknown code then opens nothing, so the board
        // stays on top.
        QTest::newRow("unknown without page") << "share_home" << "QORMessageManagementController" << QString();
    }
    void signedOutDispatch()
    {
        QFETCH(QString, code);
        QFETCH(QString, screen);
        QFETCH(QString, detailUrl);
        TestApp app;
        // Not signed in.
        const Board shown = showBoard(app);
        app.server().clearRequests();
        // The task is dispatched directly, without the board having loaded it.
        shown.board->dispatchTask(ModelMapper::map<LVPendingTaskModel>(task(code, detailUrl)));
        if (screen.isEmpty()) {
            QVERIFY(app.waitFor([&] { return landingShows(app); }));
            QCOMPARE(shown.navigation->topViewController(), shown.board);
        } else {
            QVERIFY(app.waitFor([&] { return shown.navigation->topViewController()->className() == screen; }));
            // Every pushed screen hides the tab bar; when the board itself stays on top it does
            // not.
            QCOMPARE(shown.navigation->topViewController()->hidesBottomBarWhenPushed(), screen != "QORMessageManagementController");
            QVERIFY(!landingShows(app));
        }
        if (auto *page = qobject_cast<LVTaskDoneGuideWebViewController *>(shown.navigation->topViewController()))
            QVERIFY(page->url().endsWith(QStringLiteral("/task/order")));
        // Signed out, the real-name page opens with check state 0.
        if (auto *realName = qobject_cast<LVRealNameViewController *>(shown.navigation->topViewController()))
            QCOMPARE(realName->checkState(), 0);
        // Extra events, so that a late finish request would be caught.
        app.processEvents();
        QVERIFY(app.requestsTo(kFinish).isEmpty());
    }

    void signedInDispatch_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("screen");
        QTest::newRow("account") << "account" << "LVPaymentAccountViewController";
        QTest::newRow("series") << "series" << "QORSetManagementController";
    }
    void signedInDispatch()
    {
        QFETCH(QString, code);
        QFETCH(QString, screen);
        TestApp app;
        signIn();
        // One task with the given code fills the task section, so row 0 of section 0 is that task.
        app.server().queueReply(kTasks, StandinReply::success(QJsonArray{task(code)}));
        const Board shown = showBoard(app);
        QVERIFY(settled(app, 1));
        QVERIFY(app.tap(shownCellAt(app, shown.board, 0, 0)));
        QVERIFY(app.waitFor([&] { return shown.navigation->topViewController()->className() == screen; }));
        QVERIFY(shown.navigation->topViewController()->hidesBottomBarWhenPushed());
    }

    // A task's page from the server opens in the task page; only a web address may leave the application (a page
    // on another host opens outside, once); a file, a script or another application's scheme never does.
    void taskPageLeavesOnlyAsAWebAddress_data()
    {
        QTest::addColumn<QString>("detailUrl");
        QTest::addColumn<bool>("opensOutside");
        // Only the https page on another host is expected to leave the app; the others stay
        // inside.
        QTest::newRow("a file") << "file:///etc/passwd" << false;
        QTest::newRow("a script") << "javascript:alert(document.cookie)" << false;
        QTest::newRow("another application's scheme") << "lumvaneverify://do-something" << false;
        QTest::newRow("a web page on another host") << "https://outside.example/task/help" << true;
    }
    void taskPageLeavesOnlyAsAWebAddress()
    {
        QFETCH(QString, detailUrl);
        QFETCH(bool, opensOutside);
        TestApp app;
        signIn();
        // "invite" is not a known code, so the task opens its page.
        app.server().queueReply(kTasks, StandinReply::success(QJsonArray{task(QStringLiteral("invite"), detailUrl)}));
        const Board shown = showBoard(app);
        QVERIFY(settled(app, 1));
        QVERIFY(app.tap(shownCellAt(app, shown.board, 0, 0)));
        const QString page = QStringLiteral("LVTaskDoneGuideWebViewController");
        QVERIFY(app.waitFor([&] { return shown.navigation->topViewController()->className() == page; }));
        app.processEvents();
        // An outside page is opened exactly once, with its address unchanged; every other case
        // opens nothing outside.
        QCOMPARE(Application::shared()->openedURLs(),
                 opensOutside ? QList<QUrl>{QUrl(detailUrl)} : QList<QUrl>{});
    }

    // The schedule task opens the schedule, reports the task done, and reloads the board on success.
    void scheduleTask_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted: the board reloads") << true;
        QTest::newRow("refused: toast") << false;
    }
    void scheduleTask()
    {
        QFETCH(bool, accepted);
        TestApp app;
        signIn();
        app.server().queueReply(kTasks, StandinReply::success(QJsonArray{task("schedules")}));
        // The refusal is queued only for that case; otherwise the finish request gets the server's
        // own answer, which the board takes as success.
        if (!accepted)
            app.server().queueReply(kFinish, StandinReply::failure("任务状态异常"));
        const Board shown = showBoard(app);
        QVERIFY(settled(app, 1));
        QVERIFY(app.tap(shownCellAt(app, shown.board, 0, 0)));
        QVERIFY(app.waitFor([&] {
            return shown.navigation->topViewController()->className() == "ScheduleManagementViewController";
        }));
        QVERIFY(app.waitFor([&] { return app.requestsTo(kFinish).size() == 1; }));
        if (accepted) {
            // On success the board loads its tasks a second time.
            QVERIFY(app.waitFor([&] { return app.requestsTo(kTasks).size() == 2; }));
        } else {
            QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("任务状态异常"); }));
            // On a refusal it does not reload.
            QCOMPARE(app.requestsTo(kTasks).size(), 1);
        }
    }

    // Tab stops only where a key does something: the bulb and the rows of tasks and orders, each seen, named and taken
    // by Space or Return; the text of a task, which a tap goes through to its row, is no stop of its own. Return on a
    // task's row does what a tap does.
    void tabStopsAreWorthIt_data()
    {
        QTest::addColumn<int>("taskCount");
        QTest::newRow("orders only") << 0;
        QTest::newRow("tasks and orders") << 2;
    }
    void tabStopsAreWorthIt()
    {
        QFETCH(int, taskCount);
        TestApp app;
        signIn();
        QJsonArray list;
        // Every task is wechat_bind, so Return on the first row must open the QR code page.
        for (int i = 0; i < taskCount; ++i)
            list.append(task(QStringLiteral("wechat_bind")));
        app.server().queueReply(kTasks, StandinReply::success(list));
        // Both orders are in listed states, so the order section always has two rows.
        app.server().queueReply(kOrders, StandinReply::success(QJsonArray{order(70011, 3001), order(70012, 3000)}));
        const Board shown = showBoard(app);
        QVERIFY(settled(app, 1));
        QCOMPARE(shown.board->tableView()->numberOfRowsInSection(0), taskCount);
        app.advance(400);
        QList<QPointer<QWidget>> stops;
        const QStringList faults = tabstops::walkFaults(app, &stops);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        int rows = 0;
        for (const QPointer<QWidget> &stop : stops)
            rows += qobject_cast<TableViewCell *>(stop.data()) ? 1 : 0;
        // One stop for each task row and each of the two order rows.
        QCOMPARE(rows, taskCount + 2);
        app.screenshot(QStringLiteral("taskboard_tab_") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
        if (taskCount == 0)
            return;
        TableViewCell *first = cellAt(shown.board, 0, 0);
        // Up to 40 Tabs to reach the first task's row.
        for (int i = 0; i < 40 && QApplication::focusWidget() != first; ++i)
            app.key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), first);
        app.key(Qt::Key_Return);
        QVERIFY(waitForTop<LVShareQRCodeViewController>(app));
    }

    // An order opens its details; changes made there reload the board.
    void orderOpensItsDetails()
    {
        TestApp app;
        signIn();
        app.server().queueReply(kOrders, StandinReply::success(QJsonArray{order(70011, 3001)}));
        const Board shown = showBoard(app);
        QVERIFY(settled(app, 1));
        // Section 1 holds the orders, so row 0 there is order 70011.
        QVERIFY(app.tap(shownCellAt(app, shown.board, 1, 0)));
        auto *details = waitForTop<LVOrderDetailsViewController>(app);
        QVERIFY(details);
        QCOMPARE(details->orderID(), QStringLiteral("70011"));
        QVERIFY(details->hidesBottomBarWhenPushed());
        const auto asked = app.requestsTo(kTasks).size();
        // The details screen must carry this callback; calling it stands for a change made there,
        // which must reload the board.
        QVERIFY(details->enableOrderOpration);
        details->enableOrderOpration();
        QVERIFY(app.waitFor([&] { return app.requestsTo(kTasks).size() > asked; }));
    }

    void helpPopup()
    {
        TestApp app;
        signIn();
        showBoard(app);
        QVERIFY(settled(app, 1));
        QVERIFY(app.tap(QStringLiteral("任务板事项")));
        // Tapping the help item must report "10001" before the tip is asked for.
        QVERIFY(app.waitFor([&] { return reportedCodes(app).contains(QStringLiteral("10001")); }));
        // The popup asks for the task board's tip.
        QVERIFY(app.waitFor([&] { return !app.requestsTo(QStringLiteral("api/p/tips/getTaskTips")).isEmpty(); }));
        // The popup is found by its object name anywhere in the window.
        QVERIFY(app.window()->findChild<QWidget *>(QStringLiteral("QORDescriptionView")));
    }
};

QTEST_MAIN(TestTaskBoard)
#include "tst_taskboard.moc"
