// The order list: three tabs of order cards by state group, fetched on load and on each pull, the add-order row, the
// bar's help and add buttons, opening an order and the reload that the details ask for.
#include "frame/LVTaskDoneGuideWebViewController.h"
#include "frame/LVUserSession.h"
#include "frame/TKNavigationController.h"
#include "orders/LVEntryOrderInfoTableViewController.h"
#include "orders/LVOrderDetailsViewController.h"
#include "orders/LVOrderManagementTableViewController.h"
#include "orders/LVOrderManagementViewController.h"
#include "orders/LVOrderState.h"
#include "orders/LVOrderTableViewCell.h"
#include "orders/LVOrderTime.h"
#include "platform/clock.h"
#include "platform/hud.h"
#include "platform/image.h"
#include "platform/pagecontroller.h"
#include "platform/refreshcontrol.h"
#include "platform/storyboard.h"
#include "platform/window.h"
#include "testapp.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QScopeGuard>
#include <QSet>

namespace {

// Fixed token handed to the session by signIn; the tests only need a signed-in user and never read
// it back.
const char *kToken = "3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01";
// Path of the list endpoint: requestsTo(kList) counts the fetches so far, and queueReply(kList, …)
// sets the replies that the next fetches receive, in the order they were queued.
const QString kList = QStringLiteral("api/p/user/order/list");

void signIn()
{
    // The id must be 10001, because demoIds keeps only the demo orders whose user_id is 10001.
    LVUserSession::addUserWithInformation({{"token", kToken}, {"id", 10001}});
}

// Both pointers come from showList and belong to the widget tree under the app's root; the tests
// never delete them.
struct ListScreen
{
    TKNavigationController *navigation = nullptr;
    LVOrderManagementViewController *list = nullptr;
};

ListScreen showList(TestApp &app)
{
    ListScreen s;
    // The storyboard's initial controller is the order list, wrapped in a navigation controller so
    // the details, the form and the help page can be pushed on top of it.
    s.list = qobject_cast<LVOrderManagementViewController *>(Storyboard::instantiateInitial("OrderManagement"));
    s.navigation = new TKNavigationController(s.list);
    app.setRoot(s.navigation);
    // One pass of events before returning, so every test begins from a screen that has been shown
    // once.
    app.processEvents();
    return s;
}

LVOrderManagementTableViewController *tab(const ListScreen &s, int index)
{
    // Gives null for a tab whose controller has not been made yet; a tab is made only when it is
    // first shown.
    return qobject_cast<LVOrderManagementTableViewController *>(s.list->pageController()->viewControllerAt(index));
}

bool settled(LVOrderManagementTableViewController *t)
{
    // A null tab, or one still without a header, counts as not settled, so a waitFor on it keeps
    // polling instead of dereferencing null.
    return t && t->header() && !t->header()->isRefreshing();
}

QJsonObject order(qint64 id, qint64 state, const QString &name)
{
    // Everything except id, state and the customer's name is fixed, and wxCustomer is null, so an
    // order built here carries no avatar.
    return {{"id", id},
            {"state", state},
            {"execute_time", "2024-05-10T16:30:00.000+0000"},
            {"series_name", "森系婚纱・一日全程"},
            {"wxCustomer", QJsonValue::Null},
            {"customer", QJsonObject{{"name", name}}}};
}

QList<qint64> idsOf(LVOrderManagementTableViewController *t)
{
    // Ids in the same order as the tab's orderArray, which is also the order of its rows.
    QList<qint64> ids;
    for (const auto &o : t->orderArray())
        ids << o.ID;
    return ids;
}

// The demo orders of one group, in the server's order.
QList<qint64> demoIds(TestApp &app, OrderState::Group group)
{
    QList<qint64> ids;
    // Reads the server's stored demo orders directly, so the expected ids follow the data without
    // copying it into the test.
    for (const QJsonValue &o : app.server().store().list("orders", "orders")) {
        const QJsonObject order = o.toObject();
        // Only orders of the signed-in user (10001) whose state falls in the asked group are kept,
        // in store order.
        if (order["user_id"].toInteger() == 10001 && OrderState::groupOf(order["state"].toInteger()) == group)
            ids << order["id"].toInteger();
    }
    return ids;
}

int reports(TestApp &app, const QString &code)
{
    int n = 0;
    // Counts the statistics requests whose JSON "type" equals the code. A body that is not an
    // object gives an empty string and is not counted.
    for (const auto &request : app.requestsTo("api/statistics/ios/operate"))
        n += request.json.toObject().value("type").toString() == code ? 1 : 0;
    return n;
}

// A pull down on the tab's list, past the header's height, as a finger does it.
void pull(TestApp &app, LVOrderManagementTableViewController *t)
{
    // The drag runs from y 40 to y 260, 220 pixels down the table, which is more than the header's
    // height, so releasing it starts a refresh.
    TableView *table = t->tableView();
    app.drag(table, QPoint(180, 40), QPoint(180, 260), 12, 16, 200);
}

LVOrderTableViewCell *cellAt(LVOrderManagementTableViewController *t, int row)
{
    // Null when the row has no cell on screen, and also for the add row, which is not an
    // LVOrderTableViewCell. Rows 0 to n−1 hold the orders in orderArray order, and the add row
    // follows them.
    return qobject_cast<LVOrderTableViewCell *>(t->tableView()->cellForRowAtIndexPath(IndexPath(0, row)));
}

// Orders 订单A, 订单B, ... (ids 1, 2, ...), all waiting for the photographer, as the list's reply holds them.
QJsonArray lettered(const QString &letters)
{
    QJsonArray orders;
    for (const QChar letter : letters)
        orders << order(letter.unicode() - 'A' + 1, 3001, QStringLiteral("订单") + letter);
    return orders;
}

// Tab, as a person presses it, until the row of the tab's list has the keyboard.
bool tabToRow(TestApp &app, LVOrderManagementTableViewController *t, int row)
{
    // At most 40 presses. The loop stops as soon as the row exists and holds the focus, and the
    // result tells whether it got there.
    for (int i = 0; i < 40 && (!cellAt(t, row) || QApplication::focusWidget() != cellAt(t, row)); ++i)
        app.key(Qt::Key_Tab);
    return cellAt(t, row) && QApplication::focusWidget() == cellAt(t, row);
}

// The order whose details are on top, once they have come; none when nothing opened.
QString openedOrder(TestApp &app, const ListScreen &s)
{
    // 600 ms on the clock, then one pass of events, gives a pushed details screen time to arrive.
    // An empty string stands for "nothing opened" in the data rows.
    app.advance(600);
    app.processEvents();
    auto *details = qobject_cast<LVOrderDetailsViewController *>(s.navigation->topViewController());
    return details ? details->orderID() : QString();
}

} // namespace

// Each test builds its own TestApp, so no screen or queued reply carries over to the next test;
// only the session needs the cleanup below.
class TestOrderList : public QObject
{
    Q_OBJECT

private slots:
    // Clears the signed-in user after every test, so signedOutPresentsTheLanding really starts
    // signed out whatever ran before it.
    void cleanup() { LVUserSession::cleanUserInformation(); }

    void ongoingRowsShowTheirStateInColour()
    {
        TestApp app;
        signIn();
        ListScreen s = showList(app);
        auto *ongoing = tab(s, 0);
        // Waits for the first tab's first load, which starts on its own when the screen is shown.
        QVERIFY(app.waitFor([&] { return settled(ongoing) && !ongoing->orderArray().isEmpty(); }));
        QCOMPARE(idsOf(ongoing), demoIds(app, OrderState::Group::Ongoing));
        // Exactly one fetch has gone out, the one made by the only tab created so far.
        QCOMPARE(int(app.requestsTo(kList).size()), 1);
        // The other tabs load only when shown.
        QVERIFY(!tab(s, 1));
        // The expected status title comes from the same state table the cells use, so the check
        // follows the table rather than fixed text.
        const OrderStateTable table = OrderStateTable::load();
        QSet<QString> colours;
        // Checks the first four rows, which the demo data fills with ongoing orders.
        for (int row = 0; row < 4; ++row) {
            LVOrderTableViewCell *cell = cellAt(ongoing, row);
            QVERIFY(cell);
            const auto &o = ongoing->orderArray().at(row);
            QCOMPARE(cell->nameLabel()->text(), o.customerName);
            QCOMPARE(cell->ShotTypeLabel()->text(), o.series_name);
            QCOMPARE(cell->statusLabel()->text(), table.entry(o.state).title());
            QCOMPARE(cell->timeLabel()->text(), LVOrderTime::listDayText(o.execute_time));
            QVERIFY(!cell->timeLabel()->text().isEmpty());
            // The status colour is read from the label's WindowText palette entry and compared
            // with the controller's own colour for that state.
            const QColor colour = cell->statusLabel()->palette().color(QPalette::WindowText);
            QCOMPARE(colour, LVOrderManagementTableViewController::statusColor(o.state));
            colours.insert(colour.name());
        }
        QCOMPARE(int(colours.size()), 2);   // the demo's first rows mix orange and grey
        // Avatars come from the customer's WeChat profile; an order without one shows the default picture.
        const QImage fallback = Image::named("defaultHeaderImage", QSize(58, 58)).toImage();
        // Row 0 has no avatar URL and shows the fallback at once. Row 1 has a URL, and its picture
        // arrives later, so the test polls until the shown image is neither null nor the fallback.
        QVERIFY(ongoing->orderArray().at(0).avatar_url.isEmpty());
        QCOMPARE(cellAt(ongoing, 0)->iconImageView()->image(), fallback);
        QVERIFY(!ongoing->orderArray().at(1).avatar_url.isEmpty());
        QVERIFY(app.waitFor([&] {
            const QImage shown = cellAt(ongoing, 1)->iconImageView()->image();
            return !shown.isNull() && shown != fallback;
        }));
        app.screenshot("orders_list_ongoing");
    }

    void closedTab()
    {
        TestApp app;
        signIn();
        ListScreen s = showList(app);
        QVERIFY(app.waitFor([&] { return settled(tab(s, 0)); }));
        // Tapping the tab's title selects index 2, and that creates the closed tab, which makes
        // the second fetch checked below.
        QVERIFY(app.tap("已关闭"));
        QVERIFY(app.waitFor([&] { return settled(tab(s, 2)) && !tab(s, 2)->orderArray().isEmpty(); }));
        QCOMPARE(s.list->pageController()->selectedIndex(), 2);
        QCOMPARE(idsOf(tab(s, 2)), demoIds(app, OrderState::Group::Closed));
        QCOMPARE(int(app.requestsTo(kList).size()), 2);
        app.screenshot("orders_list_closed");
    }

    void statesOutsideTheGroupsShowNowhere()
    {
        TestApp app;
        signIn();
        // Three replies, one for each tab's first fetch: tab 0 on load, tab 1 on the 已完成 tap, tab
        // 2 on the 已关闭 tap. The first reply also holds a plain string, which is dropped without
        // losing the orders around it.
        app.server().queueReply(kList, StandinReply::success(QJsonArray{
            order(1, 3100, "甲"), order(2, 3001, "乙"), order(3, 3300, "丙"), order(4, 3013, "丁"), order(5, 3302, "戊"),
            QJsonValue("not an order"), order(6, 3010, "己")}));
        // The later replies hold the same orders without the string, so tabs 1 and 2 filter the
        // same six states.
        const QJsonArray again{order(1, 3100, "甲"), order(2, 3001, "乙"), order(3, 3300, "丙"), order(4, 3013, "丁"),
                               order(5, 3302, "戊"), order(6, 3010, "己")};
        app.server().queueReply(kList, StandinReply::success(again));
        app.server().queueReply(kList, StandinReply::success(again));
        ListScreen s = showList(app);
        QVERIFY(app.waitFor([&] { return settled(tab(s, 0)); }));
        // Of the six states, only 3001 lands in the ongoing tab, 3013 and 3010 in the completed
        // tab, and 3302 in the closed tab. Orders 1 (3100) and 3 (3300) appear in no tab.
        QCOMPARE(idsOf(tab(s, 0)), QList<qint64>{2});
        QVERIFY(app.tap("已完成"));
        QVERIFY(app.waitFor([&] { return settled(tab(s, 1)) && !tab(s, 1)->orderArray().isEmpty(); }));
        QCOMPARE(idsOf(tab(s, 1)), (QList<qint64>{4, 6}));
        QVERIFY(app.tap("已关闭"));
        QVERIFY(app.waitFor([&] { return settled(tab(s, 2)) && !tab(s, 2)->orderArray().isEmpty(); }));
        QCOMPARE(idsOf(tab(s, 2)), QList<qint64>{5});
    }

    // Every ongoing order has its row, whatever form its shoot time comes in; one that does not read shows no day.
    void shootDayOfEachTimeForm_data()
    {
        // The expected day is written as year/month/day. It is empty when the time cannot be read.
        QTest::addColumn<QJsonValue>("executeTime");
        QTest::addColumn<QString>("day");
        // The text, the millisecond number and the same number as text must all give the same day,
        // 2026/12/28.
        QTest::newRow("a time text") << QJsonValue("2026-12-28T14:30:00.000+0800") << "2026/12/28";
        QTest::newRow("milliseconds") << QJsonValue(double(1798439400000)) << "2026/12/28";
        QTest::newRow("milliseconds as a numeric text") << QJsonValue("1798439400000") << "2026/12/28";
        QTest::newRow("a time that does not read") << QJsonValue("next Tuesday") << "";
    }
    void shootDayOfEachTimeForm()
    {
        QFETCH(QJsonValue, executeTime);
        QFETCH(QString, day);
        TestApp app;
        signIn();
        // State 3000 also belongs to the ongoing tab, so the changed order stands as row 1, after
        // order 1.
        QJsonObject entered = order(2046, 3000, "许清禾");
        entered.insert("execute_time", executeTime);
        app.server().queueReply(kList, StandinReply::success(QJsonArray{order(1, 3001, "甲"), entered}));
        ListScreen s = showList(app);
        QVERIFY(app.waitFor([&] { return settled(tab(s, 0)) && !tab(s, 0)->orderArray().isEmpty(); }));
        // The order stays in the list even when its time cannot be read; only its day label
        // changes.
        QCOMPARE(idsOf(tab(s, 0)), (QList<qint64>{1, 2046}));
        LVOrderTableViewCell *cell = cellAt(tab(s, 0), 1);
        QVERIFY(cell);
        QCOMPARE(cell->nameLabel()->text(), QStringLiteral("许清禾"));
        QCOMPARE(cell->timeLabel()->text(), day);
    }

    void completedTabReportsEachFetch()
    {
        TestApp app;
        signIn();
        ListScreen s = showList(app);
        QVERIFY(app.waitFor([&] { return settled(tab(s, 0)); }));
        // A pull on the ongoing tab makes the second fetch. The waits below pair each fetch count
        // with a report count for the code 21019.
        pull(app, tab(s, 0));
        QVERIFY(app.waitFor([&] { return app.requestsTo(kList).size() == 2 && settled(tab(s, 0)); }));
        QCOMPARE(reports(app, "21019"), 0);
        // The completed tab's first fetch is fetch 3 and sends the first report. The pull after it
        // is fetch 4 and sends the second. The closed tab's fetch 5 sends none, so only the
        // completed tab reports, once for each fetch.
        QVERIFY(app.tap("已完成"));
        QVERIFY(app.waitFor([&] { return settled(tab(s, 1)) && reports(app, "21019") == 1; }));
        pull(app, tab(s, 1));
        QVERIFY(app.waitFor([&] { return app.requestsTo(kList).size() == 4 && settled(tab(s, 1)); }));
        QVERIFY(app.waitFor([&] { return reports(app, "21019") == 2; }));
        QVERIFY(app.tap("已关闭"));
        QVERIFY(app.waitFor([&] { return app.requestsTo(kList).size() == 5 && settled(tab(s, 2)); }));
        // One more pass of events before the count, so a report that would follow fetch 5 has had
        // its chance to go out.
        app.processEvents();
        QCOMPARE(reports(app, "21019"), 2);
    }

    void failedFetchKeepsTheRows_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<QString>("toast");
        // A refusal shows the server's own message. A dropped connection and a 500 reply both show
        // the same general network text.
        QTest::newRow("refused") << StandinReply::failure("订单服务维护中") << "订单服务维护中";
        QTest::newRow("transport failure") << StandinReply::dropped() << "网络不给力";
        QTest::newRow("server error") << StandinReply::json(QJsonObject{{"error", 1}}, 500) << "网络不给力";
    }

    void failedFetchKeepsTheRows()
    {
        QFETCH(StandinReply, reply);
        QFETCH(QString, toast);
        TestApp app;
        signIn();
        ListScreen s = showList(app);
        auto *ongoing = tab(s, 0);
        QVERIFY(app.waitFor([&] { return settled(ongoing) && !ongoing->orderArray().isEmpty(); }));
        const QList<qint64> before = idsOf(ongoing);
        // The list controller's dataDictionary from the last good fetch must survive the failed
        // one unchanged.
        const QJsonObject lastGood = s.list->dataDictionary();
        app.server().queueReply(kList, reply);
        pull(app, ongoing);
        QVERIFY(app.waitFor([&] { return app.toast() == toast; }));
        QVERIFY(app.waitFor([&] { return settled(ongoing); }));
        QCOMPARE(idsOf(ongoing), before);
        // The row count is the kept orders plus the add row.
        QCOMPARE(ongoing->tableView()->numberOfRowsInSection(0), int(before.size()) + 1);
        QCOMPARE(s.list->dataDictionary(), lastGood);
    }

    // Each tab keeps the group of the reply it handles, whichever reply comes back first.
    void repliesOutOfOrder()
    {
        TestApp app;
        signIn();
        ListScreen s = showList(app);
        QVERIFY(app.waitFor([&] { return settled(tab(s, 0)); }));
        // The slow reply, queued first, answers the ongoing tab's pull 600 ms late. The quick one
        // answers the completed tab's first fetch. Each reply holds one order of each of the two
        // groups.
        StandinReply slow = StandinReply::success(QJsonArray{order(11, 3001, "慢"), order(12, 3010, "慢")});
        slow.delayMs = 600;
        app.server().queueReply(kList, slow);
        app.server().queueReply(kList, StandinReply::success(QJsonArray{order(21, 3002, "快"), order(22, 3011, "快")}));
        pull(app, tab(s, 0));
        // The pull's request has to be out before the tab changes, so the slow reply is the one
        // the ongoing tab receives.
        QVERIFY(app.waitFor([&] { return app.requestsTo(kList).size() == 2; }));
        QVERIFY(app.tap("已完成"));
        QVERIFY(app.waitFor([&] { return settled(tab(s, 1)) && !tab(s, 1)->orderArray().isEmpty(); }));
        // The completed tab keeps only 22 (state 3011) from the quick reply. The ongoing tab,
        // answered later, keeps only 11 (state 3001) from the slow one, and that late answer does
        // not touch tab 1.
        QCOMPARE(idsOf(tab(s, 1)), QList<qint64>{22});
        QVERIFY(app.waitFor([&] { return settled(tab(s, 0)); }));
        QCOMPARE(idsOf(tab(s, 0)), QList<qint64>{11});
        QCOMPARE(idsOf(tab(s, 1)), QList<qint64>{22});
    }

    // The first load on the real clock, in the shown window: however soon the stand-in answers, the list ends at
    // its resting place with the header out of sight, and stays there.
    void firstLoadSettlesWithTheHeaderOutOfSight_data()
    {
        QTest::addColumn<int>("replyDelayMs");
        QTest::newRow("answered at once") << 0;
        QTest::newRow("answered after the scroll to the header") << 1000;
    }
    void firstLoadSettlesWithTheHeaderOutOfSight()
    {
        QFETCH(int, replyDelayMs);
        TestApp app;
        // Real clock and real animations for this test. The scope guard turns instant animations
        // back on even when a check below returns early.
        Clock::setManual(false);
        Animations::setInstant(false);
        const auto instantAgain = qScopeGuard([] { Animations::setInstant(true); });
        signIn();
        // With no delay, nothing is queued and the demo data answers the first fetch.
        if (replyDelayMs) {
            StandinReply slow = StandinReply::success(QJsonArray{order(1, 3001, "王小明"), order(2, 3010, "李雷")});
            slow.delayMs = replyDelayMs;
            app.server().queueReply(kList, slow);
        }
        ListScreen s = showList(app);
        auto *ongoing = tab(s, 0);
        QVERIFY(app.window()->isVisible());
        // The wait limit grows by the reply's delay, so a slow answer still fits in it.
        QVERIFY(app.waitFor([&] { return settled(ongoing) && !ongoing->orderArray().isEmpty(); },
                            replyDelayMs + TestApp::waitLimitMs));
        // Whatever motion the refresh left running ends, however long a busy machine takes to play it; then the list
        // is where that motion left it.
        TableView *table = ongoing->tableView();
        // The list must stop moving first. Then its offset equals the minimum content offset, and
        // the header's bottom edge lies above y 0.
        QVERIFY(app.waitFor([&] { return !table->isMoving(); }));
        QCOMPARE(table->contentOffset().y(), table->minimumContentOffset().y());
        QVERIFY2(ongoing->header()->geometry().bottom() < 0,
                 qPrintable(QString("the header reaches down to %1").arg(ongoing->header()->geometry().bottom())));
        app.screenshot(replyDelayMs ? "orders_list_settled_after_a_slow_reply" : "orders_list_settled");
    }

    void signedOutPresentsTheLanding()
    {
        TestApp app;
        // No signIn here, so the list has no user to fetch for.
        ListScreen s = showList(app);
        QVERIFY(app.waitFor([&] {
            ViewController *top = app.window()->topPresentedViewController();
            return top && top->isKindOfClass("QORHomeViewController");
        }));
        // The tab and its header still exist, but no refresh runs and no list request goes out
        // while the landing is presented.
        QVERIFY(tab(s, 0)->header());
        QVERIFY(!tab(s, 0)->header()->isRefreshing());
        app.processEvents();
        QCOMPARE(int(app.requestsTo(kList).size()), 0);
    }

    void emptyGroupShowsOnlyTheAddRow()
    {
        TestApp app;
        signIn();
        // The only order has state 3010, which belongs to the completed tab, so the ongoing tab's
        // reply leaves it with no orders.
        app.server().queueReply(kList, StandinReply::success(QJsonArray{order(1, 3010, "甲")}));
        ListScreen s = showList(app);
        auto *ongoing = tab(s, 0);
        QVERIFY(app.waitFor([&] { return settled(ongoing) && app.requestsTo(kList).size() == 1; }));
        // The single row left is the add row.
        QCOMPARE(ongoing->tableView()->numberOfRowsInSection(0), 1);
        QVERIFY(app.find("添加新订单"));
        app.screenshot("orders_list_empty");

        // The row opens the form as the finger comes down, never lit and never as an order.
        int opened = 0;
        auto details = ongoing->selectedOrderDetails;
        // Wraps the tab's selection handler to count its calls, still calling the old handler so
        // nothing else changes.
        ongoing->selectedOrderDetails = [&](const LVOrderManagementModel &o) {
            ++opened;
            details(o);
        };
        TableViewCell *row = ongoing->tableView()->cellForRowAtIndexPath(IndexPath(0, 0));
        QVERIFY(row);
        // The row's centre is mapped into window coordinates, because press and release act on the
        // window.
        const QPoint centre = row->mapTo(app.window(), row->rect().center());
        // Only a press and 200 ms, with no release yet: the form must already be pushed at this
        // point.
        app.press(centre);
        app.advance(200);
        QVERIFY(app.waitFor([&] { return s.navigation->viewControllers().size() == 2; }));
        QVERIFY(!row->isHighlighted());
        app.release(centre);
        app.processEvents();
        QVERIFY(!row->isSelected());
        // The add row never goes through selectedOrderDetails; it only pushes the form.
        QCOMPARE(opened, 0);
        QCOMPARE(int(s.navigation->viewControllers().size()), 2);
        auto *form = qobject_cast<LVEntryOrderInfoTableViewController *>(s.navigation->topViewController());
        QVERIFY(form);
        // The form keeps the bottom bar, while the help page pushed in barButtons hides it.
        QVERIFY(!form->hidesBottomBarWhenPushed());
    }

    void barButtons()
    {
        TestApp app;
        signIn();
        ListScreen s = showList(app);
        QVERIFY(app.waitFor([&] { return settled(tab(s, 0)); }));
        QVERIFY(app.tap("添加订单"));
        QVERIFY(app.waitFor([&] { return s.navigation->viewControllers().size() == 2; }));
        auto *form = qobject_cast<LVEntryOrderInfoTableViewController *>(s.navigation->topViewController());
        QVERIFY(form);
        QVERIFY(!form->hidesBottomBarWhenPushed());
        // Popped without animation, so the second button can be tapped after a single pass of
        // events.
        s.navigation->popViewController(false);
        app.processEvents();
        QVERIFY(app.tap("订单流程"));
        QVERIFY(app.waitFor([&] { return s.navigation->viewControllers().size() == 2; }));
        auto *page = qobject_cast<LVTaskDoneGuideWebViewController *>(s.navigation->topViewController());
        QVERIFY(page);
        QCOMPARE(page->title(), QStringLiteral("订单流程"));
        QVERIFY(page->url().endsWith("/questions/order/process"));
        QVERIFY(page->hidesBottomBarWhenPushed());
        // The help button sends the report with code 21017 exactly once.
        QVERIFY(app.waitFor([&] { return reports(app, "21017") == 1; }));
    }

    void openingAnOrderAndComingBackReloadsEveryTab()
    {
        TestApp app;
        signIn();
        ListScreen s = showList(app);
        QVERIFY(app.waitFor([&] { return settled(tab(s, 0)) && !tab(s, 0)->orderArray().isEmpty(); }));
        QVERIFY(app.tap("已完成"));
        QVERIFY(app.waitFor([&] { return settled(tab(s, 1)) && !tab(s, 1)->orderArray().isEmpty(); }));
        // A QPointer, so the test can see when the old completed tab is deleted after the way
        // back.
        QPointer<LVOrderManagementTableViewController> oldCompleted = tab(s, 1);
        const qint64 id = oldCompleted->orderArray().first().ID;
        QVERIFY(app.tap(cellAt(oldCompleted, 0)));
        QVERIFY(app.waitFor([&] { return s.navigation->viewControllers().size() == 2; }));
        auto *details = qobject_cast<LVOrderDetailsViewController *>(s.navigation->topViewController());
        QVERIFY(details);
        QCOMPARE(details->orderID(), QString::number(id));
        // Details opened from the list allow operations on the order.
        QVERIFY(details->enableOrderOpration);
        // The fetch count is taken just before going back, so the reloads after it can be counted
        // from here.
        const int before = int(app.requestsTo(kList).size());
        QVERIFY(app.tap("返回"));
        QVERIFY(app.waitFor([&] { return s.navigation->viewControllers().size() == 1; }));
        // New tab controllers: the selected one fetches again at once.
        QVERIFY(app.waitFor([&] { return oldCompleted.isNull(); }));
        QVERIFY(app.waitFor([&] { return settled(tab(s, 1)) && app.requestsTo(kList).size() == before + 1; }));
        QCOMPARE(s.list->pageController()->selectedIndex(), 1);
        QVERIFY(!tab(s, 0));
        QVERIFY(app.tap("进行中"));
        // The new ongoing tab fetches when first shown, which is the second fetch after coming
        // back.
        QVERIFY(app.waitFor([&] { return settled(tab(s, 0)) && app.requestsTo(kList).size() == before + 2; }));
    }

    // The wheel over a tab's list stays in that list: far past its end and back past its top, in real time, the tab
    // does not change.
    void theWheelNeverLeavesTheTab()
    {
        TestApp app;
        // Real time, because the wheel's scrolling and the pages' settling have to play out as
        // they would on screen.
        app.useRealTime();
        signIn();
        ListScreen s = showList(app);
        QVERIFY(app.window()->isVisible());
        PageController *pager = s.list->pageController();
        ScrollView *pages = pager->pagesView();
        QVERIFY(app.tap(QStringLiteral("已完成")));
        QVERIFY(app.waitFor([&] {
            return settled(tab(s, 1)) && !tab(s, 1)->orderArray().isEmpty() && !pages->isMoving();
        }));
        const qreal middle = pages->contentOffset().x();
        // On index 1, the middle of three pages, the pages view is scrolled by exactly one page
        // width.
        QCOMPARE(middle, qreal(pages->width()));
        TableView *table = tab(s, 1)->tableView();
        // Forty notches down go far past the list's end; the list stops at its maximum offset, and
        // the pages view must not move.
        app.wheel(table, 40);
        QVERIFY(app.waitFor([&] {
            return !table->isMoving() && !pages->isMoving()
                   && table->contentOffset().y() == table->maximumContentOffset().y();
        }));
        QCOMPARE(pager->selectedIndex(), 1);
        QCOMPARE(pages->contentOffset().x(), middle);
        app.screenshot(QStringLiteral("orders_list_wheeled_past_the_end"));
        app.wheel(table, -40);
        QVERIFY(app.waitFor([&] {
            return !table->isMoving() && !pages->isMoving()
                   && table->contentOffset().y() == table->minimumContentOffset().y();
        }));
        QCOMPARE(pager->selectedIndex(), 1);
        QCOMPARE(pages->contentOffset().x(), middle);
        // A sideways wheel still turns the tab.
        app.wheel(table, 1, Qt::Horizontal);
        QVERIFY(app.waitFor([&] { return pager->selectedIndex() == 2 && !pages->isMoving(); }));
    }

    // A pull that brings the orders again while the keyboard is on 订单B of 订单A to 订单D leaves it on 订单B wherever
    // it stands now: Space opens 订单B's details (its id, 2, is the one the details ask for), never the order that
    // took its place. When 订单B is gone, the keyboard is on the list, on no order, and Space opens nothing.
    void aPullKeepsTheKeyboardOnItsOrder_data()
    {
        QTest::addColumn<QString>("after");    // the orders of the reply to the pull
        QTest::addColumn<QString>("opened");   // the id of the order Space opens; none: nothing opens
        // Tracing "EABCD": 订单B moves from row 1 to row 2, the keyboard follows it there, and Space
        // opens 2. In "AECD", 订单E takes row 1 where 订单B stood, yet the keyboard leaves that row.
        QTest::newRow("the same orders") << "ABCD" << "2";
        QTest::newRow("an order added above") << "EABCD" << "2";
        QTest::newRow("the order above gone") << "BCD" << "2";
        QTest::newRow("its order gone") << "ACD" << "";
        QTest::newRow("its order gone, another in its place") << "AECD" << "";
    }
    void aPullKeepsTheKeyboardOnItsOrder()
    {
        QFETCH(QString, after);
        QFETCH(QString, opened);
        TestApp app;
        signIn();
        // Four orders, ids 1 to 4; row 1 is 订单B, id 2.
        app.server().queueReply(kList, StandinReply::success(lettered(QStringLiteral("ABCD"))));
        ListScreen s = showList(app);
        auto *ongoing = tab(s, 0);
        QVERIFY(app.waitFor([&] { return settled(ongoing) && ongoing->orderArray().size() == 4; }));
        QVERIFY(tabToRow(app, ongoing, 1));
        QCOMPARE(cellAt(ongoing, 1)->nameLabel()->text(), QStringLiteral("订单B"));

        app.server().queueReply(kList, StandinReply::success(lettered(after)));
        pull(app, ongoing);
        // The pull is done once the tab holds as many orders as the reply has letters.
        QVERIFY(app.waitFor([&] { return settled(ongoing) && ongoing->orderArray().size() == after.size(); }));
        app.processEvents();
        app.screenshot(QStringLiteral("orders_list_keyboard_after_pull_")
                       + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
        if (opened.isEmpty())
            QCOMPARE(QApplication::focusWidget(), ongoing->tableView());
        app.key(Qt::Key_Space);
        QCOMPARE(openedOrder(app, s), opened);
    }

    // A row that Tab reached and the wheel took out of sight keeps the keyboard: the first Space or Return shows the
    // row again and opens nothing, the next opens that order; Tab goes on to the next order, not to the tab bar.
    void aFocusedOrderWheeledOutOfSightIsShownFirst_data()
    {
        QTest::addColumn<int>("notches");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("opened");   // what the key opens at once
        QTest::addColumn<QString>("then");     // what the next Space opens
        // Six notches take row 1 out of sight. With no notches, the row is still in view and the
        // first Space opens it.
        QTest::newRow("not wheeled: Space opens it") << 0 << int(Qt::Key_Space) << "2" << "";
        QTest::newRow("wheeled out of sight: Space shows it") << 6 << int(Qt::Key_Space) << "" << "2";
        QTest::newRow("wheeled out of sight: Return shows it") << 6 << int(Qt::Key_Return) << "" << "2";
        QTest::newRow("wheeled out of sight: Tab goes on to the next order") << 6 << int(Qt::Key_Tab) << "" << "3";
    }
    void aFocusedOrderWheeledOutOfSightIsShownFirst()
    {
        QFETCH(int, notches);
        QFETCH(int, key);
        QFETCH(QString, opened);
        QFETCH(QString, then);
        TestApp app;
        signIn();
        app.server().queueReply(kList, StandinReply::success(lettered(QStringLiteral("ABCDEFGHIJKL"))));
        ListScreen s = showList(app);
        auto *ongoing = tab(s, 0);
        QVERIFY(app.waitFor([&] { return settled(ongoing) && ongoing->orderArray().size() == 12; }));
        TableView *table = ongoing->tableView();
        QVERIFY(tabToRow(app, ongoing, 1));
        // A QPointer to the focused cell, so the focus check still holds if the cell is removed.
        QPointer<LVOrderTableViewCell> row = cellAt(ongoing, 1);
        if (notches) {
            app.wheel(table, notches);
            app.processEvents();
            // The row's rect no longer meets the visible bounds, yet the focus is still on its
            // cell.
            QVERIFY(!table->bounds().intersects(table->rectForRowAtIndexPath(IndexPath(0, 1))));
            QCOMPARE(QApplication::focusWidget(), row.data());
        }
        app.key(Qt::Key(key));
        QCOMPARE(openedOrder(app, s), opened);
        if (then.isEmpty())
            return;
        // Lettered ids start at 1 and keep their order, so the row is the id minus one: id 2 is
        // row 1, id 3 is row 2.
        const int reached = then.toInt() - 1;
        QCOMPARE(QApplication::focusWidget(), cellAt(ongoing, reached));
        // After the key, the reached row lies fully within the visible bounds.
        QVERIFY(table->bounds().contains(table->rectForRowAtIndexPath(IndexPath(0, reached))));
        app.screenshot(QStringLiteral("orders_list_wheeled_row_")
                       + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
        app.key(Qt::Key_Space);
        QCOMPARE(openedOrder(app, s), then);
    }

    // Back from an order's details the list fetches again. A refusal answered at once comes while the details still
    // slide away, in real time; its text is still on screen when they have gone, and stays its time.
    void aRefusalAnsweredDuringTheWayBackOutlivesTheDetails()
    {
        TestApp app;
        app.useRealTime();
        signIn();
        ListScreen s = showList(app);
        QVERIFY(app.waitFor([&] { return settled(tab(s, 0)) && !tab(s, 0)->orderArray().isEmpty(); }));
        QVERIFY(app.tap(cellAt(tab(s, 0), 0)));
        QPointer<LVOrderDetailsViewController> details;
        // Waits until the details have fully appeared, with no screen change and no HUD showing,
        // so the queued refusal answers the fetch made on the way back and not an earlier one.
        QVERIFY(app.waitFor([&] {
            details = qobject_cast<LVOrderDetailsViewController *>(s.navigation->topViewController());
            return details && details->appearance() == ViewController::Appearance::Appeared
                && !ScreenChanges::isChanging() && !HUD::isVisible();
        }));

        const QString refusal = QStringLiteral("订单服务维护中");
        app.server().queueReply(kList, StandinReply::failure(refusal));
        bool shownDuringThePop = false;
        // Records whether the refusal was shown while the details still existed and a screen
        // change was still running, that is, during the pop.
        const QMetaObject::Connection watching = QObject::connect(&HUD::shared(), &HUD::shown, [&](const QString &t) {
            if (t == refusal)
                shownDuringThePop = !details.isNull() && ScreenChanges::isChanging();
        });
        // Disconnects even on an early return, because the lambda holds references to this
        // function's locals.
        const auto disconnect = qScopeGuard([&] { QObject::disconnect(watching); });
        QVERIFY(app.tap(QStringLiteral("返回")));
        QVERIFY(app.waitFor([&] { return details.isNull() && !ScreenChanges::isChanging(); }));
        QVERIFY2(shownDuringThePop, "the reply came while the details slid away");
        // Once the details have gone, the toast still shows the refusal text.
        QCOMPARE(app.toast(), refusal);
        app.screenshot(QStringLiteral("orders_list_refusal_after_back"));
        // The HUD must hide by itself within 3000 ms.
        QVERIFY(app.waitFor([&] { return !HUD::isVisible(); }, 3000));
    }
};

// Builds a QApplication-based main that runs every private slot of TestOrderList, with cleanup
// after each one.
QTEST_MAIN(TestOrderList)
#include "tst_orderlist.moc"
