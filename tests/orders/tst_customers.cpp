// The customer list with its name search and picker mode, a customer's page with the card and the orders, and calling
// the customer.
#include "frame/LVUserSession.h"
#include "frame/TKNavigationController.h"
#include "orders/LVOrderDetailsViewController.h"
#include "orders/LVOrderState.h"
#include "orders/QORCustomerCell.h"
#include "orders/QORCustomerDetailsCell.h"
#include "orders/QORCustomerDetailsController.h"
#include "orders/QORCustomerInfoView.h"
#include "orders/QORCustomerManagementController.h"
#include "platform/dialer.h"
#include "platform/refreshcontrol.h"
#include "platform/searchbar.h"
#include "platform/storyboard.h"
#include "listends.h"
#include "testapp.h"

#include <QApplication>
#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

namespace {

const char *kToken = "3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01";
const QString kList = QStringLiteral("api/p/user/customer/list");
const QString kOrders = QStringLiteral("api/p/user/customer/order/detail");

// A session user with a token and an id, without which the list's requests are not tied to anyone.
void signIn()
{
    LVUserSession::addUserWithInformation({{"token", kToken}, {"id", 10001}});
}

// Every record gets the same creation time and a WeChat nickname derived from the name; the phone
// has a default.
QJsonObject customer(qint64 id, const QString &name, const QString &phone = QStringLiteral("13800138000"))
{
    return {{"id", id},
            {"name", name},
            {"phone", phone},
            {"createdAt", "2024-03-02T10:00:00.000+0800"},
            {"wxCustomer", QJsonObject{{"nickname", name + "的微信"}}}};
}

struct ListScreen
{
    TKNavigationController *navigation = nullptr;
    QPointer<QORCustomerManagementController> list;
};

// The list as the workbench opens it: the storyboard's scene, at the root of a navigation stack.
ListScreen showList(TestApp &app)
{
    // Built from the storyboard, not with new, so the scene's own setup runs; qobject_cast gives
    // null if the scene's class is a different one.
    ListScreen s;
    s.list = qobject_cast<QORCustomerManagementController *>(
        Storyboard::instantiate("QORCustomerManagement", "customerManagementVC"));
    s.navigation = new TKNavigationController(s.list);
    app.setRoot(s.navigation);
    // One turn starts the first load; each test waits for its own reply.
    app.processEvents();
    return s;
}

// A null list or a missing header counts as not settled.
bool settled(QORCustomerManagementController *list)
{
    return list && list->header() && !list->header()->isRefreshing();
}

int rows(QORCustomerManagementController *list)
{
    // Section 0 only; the list has no other rows.
    return list->tableView()->numberOfRowsInSection(0);
}

QStringList shownNames(QORCustomerManagementController *list)
{
    QStringList names;
    for (int row = 0; row < rows(list); ++row) {
        // A row with no customer cell gives an empty string, so the list's length still matches
        // rows().
        auto *cell = qobject_cast<QORCustomerCell *>(list->tableView()->cellForRowAtIndexPath(IndexPath(0, row)));
        names << (cell ? cell->nameLabel()->text() : QString());
    }
    return names;
}

QORCustomerCell *cellAt(QORCustomerManagementController *list, int row)
{
    return qobject_cast<QORCustomerCell *>(list->tableView()->cellForRowAtIndexPath(IndexPath(0, row)));
}

// Taps into the search bar and types, as a person does; the rows follow in a later turn.
void search(TestApp &app, QORCustomerManagementController *list, const QString &text)
{
    TextField *field = list->searchBar()->textField();
    // The tap comes first so the bar turns active, as in a real search; a failing QVERIFY here
    // leaves only this helper, and the caller runs on.
    QVERIFY(app.tap(field));
    app.type(field, text);
    app.processEvents();
}

void pull(TestApp &app, QORCustomerManagementController *list)
{
    // Drags down 220 pixels from y 80 to y 300 over the table, pulling past the top to start a
    // refresh.
    app.drag(list->tableView(), QPoint(180, 80), QPoint(180, 300), 12, 16, 200);
}

QLabel *emptyLabel(QORCustomerManagementController *list)
{
    // Looked up by its tag on every call, so null means no empty label is there at that moment.
    return qobject_cast<QLabel *>(list->viewWithTag(1602));
}

// A customer's page pushed over a stand-in of the list.
QPointer<QORCustomerDetailsController> showCustomer(TestApp &app, const QJsonObject &record,
                                                    const QJsonArray &orders = {})
{
    auto *below = new ViewController;
    below->setTitle("客户管理");
    auto *navigation = new TKNavigationController(below);
    app.setRoot(navigation);
    // Queued before the page exists, so its first orders request gets this array.
    app.server().queueReply(kOrders, StandinReply::success(orders));
    QPointer<QORCustomerDetailsController> page = new QORCustomerDetailsController;
    // The page's model is mapped from the raw record into an LVCustomerModel.
    page->setModel(ModelMapper::map<LVCustomerModel>(record));
    page->setTitle(record.value("name").toString());
    navigation->pushViewController(page, false);
    app.processEvents();
    return page;
}

} // namespace

class TestCustomers : public QObject
{
    Q_OBJECT

private slots:
    // Dialled URLs persist between test functions, so each one starts with none.
    void init() { Dialer::clearDialedURLs(); }
    void cleanup() { LVUserSession::cleanUserInformation(); }

    // --- The list -------------------------------------------------------------------------------------------------

    void demoListShowsNameAndDay()
    {
        TestApp app;
        signIn();
        ListScreen s = showList(app);
        // No reply is queued, so the server's default customers come back; the test checks
        // formats, not specific names.
        QVERIFY(app.waitFor([&] { return settled(s.list) && !s.list->dataSource().isEmpty(); }));
        const QList<StandinRequest> sent = app.requestsTo(kList);
        QCOMPARE(sent.size(), 1);
        // The first request sends an empty id and keyword, with start and end both 0.
        QCOMPARE(sent.first().json.toObject(),
                 QJsonObject({{"id", ""}, {"keyword", ""}, {"start", 0}, {"end", 0}}));
        QCOMPARE(s.list->title(), QStringLiteral("客户管理"));
        QORCustomerCell *first = cellAt(s.list, 0);
        QVERIFY(first);
        QCOMPARE(first->nameLabel()->text(), s.list->dataSource().first().name);
        // Only the date, as four, two and two digits.
        QVERIFY(QRegularExpression("^\\d{4}-\\d{2}-\\d{2}$").match(first->timeLabel()->text()).hasMatch());
        QVERIFY(!emptyLabel(s.list));
        QCOMPARE(s.list->searchBar()->placeholder(), QStringLiteral("搜索"));
        // Every row on screen with a WeChat avatar shows it; the customer without a WeChat account shows none.
        QVERIFY(app.waitFor([&] {
            // Only the first eight rows are checked; a row without a cell makes the check false,
            // so at least eight rows must have cells.
            for (int row = 0; row < 8; ++row) {
                QORCustomerCell *cell = cellAt(s.list, row);
                // An avatar shows exactly when the row's model has a WeChat avatar URL.
                if (!cell || cell->headerImageView()->hasImage() != !cell->model().wxCustomer_avatar_url.isEmpty())
                    return false;
            }
            return true;
        }));
        app.screenshot("customers-list");
    }

    void wheelAndDragStopAtTheEnd()
    {
        TestApp app;
        // Runs on real time instead of the clock the test advances itself.
        app.useRealTime();
        signIn();
        ListScreen s = showList(app);
        QVERIFY(app.waitFor([&] { return rows(s.list) > 10 && settled(s.list); }));
        // Waits for screen changes to stop before reading the list.
        QVERIFY(app.waitFor([] { return !ScreenChanges::isChanging(); }));
        listends::readToTheEnd(app, s.list->tableView());
        // An empty string means the list rests within its end; otherwise the text says what is
        // wrong and becomes the failure message.
        const QString wrong = listends::restsWithinItsEnd(s.list->tableView());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        app.screenshot("customers-list-end");
    }

    void rowFallsBackWithoutNameOrAvatar()
    {
        TestApp app;
        signIn();
        // The first record has a null name; the second has no name and a time that isn't a date.
        app.server().queueReply(kList, StandinReply::success(QJsonArray{
                                           QJsonObject{{"id", 7}, {"name", QJsonValue::Null},
                                                       {"createdAt", "2024-03-02T10:00:00.000+0800"}},
                                           QJsonObject{{"id", 8}, {"createdAt", "no day"}}}));
        ListScreen s = showList(app);
        QVERIFY(app.waitFor([&] { return rows(s.list) == 2; }));
        // A null name shows the fallback text.
        QCOMPARE(cellAt(s.list, 0)->nameLabel()->text(), QStringLiteral("未设置"));
        // Only the date part of the creation time is shown.
        QCOMPARE(cellAt(s.list, 0)->timeLabel()->text(), QStringLiteral("2024-03-02"));
        QVERIFY(!cellAt(s.list, 0)->headerImageView()->hasImage());
        // Text that isn't a date is shown as it came.
        QCOMPARE(cellAt(s.list, 1)->timeLabel()->text(), QStringLiteral("no day"));
    }

    void emptyLabelUntilCustomersArrive()
    {
        TestApp app;
        signIn();
        StandinReply late = StandinReply::success(QJsonArray{customer(1, "陈思远"), customer(2, "王雨桐")});
        // The 300 ms delay lets the screen be checked before the first reply lands.
        late.delayMs = 300;
        app.server().queueReply(kList, late);
        ListScreen s = showList(app);
        // Before the first reply.
        QVERIFY(emptyLabel(s.list));
        QCOMPARE(emptyLabel(s.list)->text(), QStringLiteral("暂无数据"));
        QVERIFY(emptyLabel(s.list)->isVisible());
        app.screenshot("customers-empty");
        QVERIFY(app.waitFor([&] { return rows(s.list) == 2; }));
        // Rows arriving remove the label.
        QVERIFY(!emptyLabel(s.list));

        // An empty reply brings the label back over the rows it keeps.
        app.server().queueReply(kList, StandinReply::success(QJsonArray{}));
        pull(app, s.list);
        QVERIFY(app.waitFor([&] { return app.requestsTo(kList).size() == 2 && settled(s.list); }));
        QVERIFY(app.waitFor([&] { return emptyLabel(s.list) != nullptr; }));
        // The empty reply doesn't clear the rows: the two old ones stay under the label.
        QCOMPARE(rows(s.list), 2);

        app.server().queueReply(kList, StandinReply::success(QJsonArray{customer(3, "李嘉欣")}));
        pull(app, s.list);
        QVERIFY(app.waitFor([&] { return app.requestsTo(kList).size() == 3 && settled(s.list); }));
        // A non-empty reply replaces the old rows and removes the label.
        QVERIFY(app.waitFor([&] { return rows(s.list) == 1; }));
        QVERIFY(!emptyLabel(s.list));
        QCOMPARE(shownNames(s.list), QStringList{"李嘉欣"});
    }

    void failedLoadsToastAndEndTheRefresh_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<QString>("toast");
        // A refusal toasts the server's own message, while a dropped connection toasts the generic
        // network text.
        QTest::newRow("refused") << StandinReply::failure("客户列表暂不可用") << "客户列表暂不可用";
        QTest::newRow("transport failure") << StandinReply::dropped() << "网络不给力";
    }

    void failedLoadsToastAndEndTheRefresh()
    {
        QFETCH(StandinReply, reply);
        QFETCH(QString, toast);
        TestApp app;
        signIn();
        app.server().queueReply(kList, StandinReply::success(QJsonArray{customer(1, "陈思远")}));
        ListScreen s = showList(app);
        QVERIFY(app.waitFor([&] { return rows(s.list) == 1 && settled(s.list); }));
        app.server().queueReply(kList, reply);
        pull(app, s.list);
        QVERIFY(app.waitFor([&] { return app.toast() == toast; }));
        // The refresh ends after a failure too.
        QVERIFY(app.waitFor([&] { return settled(s.list); }));
        // The loaded row survives the failed reload.
        QCOMPARE(shownNames(s.list), QStringList{"陈思远"});
    }

    // --- Search ---------------------------------------------------------------------------------------------------

    void searchFindsOnlyWithinTheFirstTwentyCharacters_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<bool>("found");
        QTest::newRow("at the start") << 0 << true;
        QTest::newRow("starting at index 19") << 19 << true;
        QTest::newRow("starting at index 20") << 20 << false;
    }

    void searchFindsOnlyWithinTheFirstTwentyCharacters()
    {
        QFETCH(int, at);
        QFETCH(bool, found);
        TestApp app;
        signIn();
        // A run of x's before the searched text: at 19 the match starts on the twentieth character
        // and still counts, while at 20 it starts past the first twenty and doesn't.
        const QString name = QString(at, QLatin1Char('x')) + QStringLiteral("雨桐");
        app.server().queueReply(kList, StandinReply::success(QJsonArray{customer(1, "陈思远"), customer(2, name)}));
        ListScreen s = showList(app);
        QVERIFY(app.waitFor([&] { return rows(s.list) == 2; }));
        search(app, s.list, "雨桐");
        // searchResult holds the matches, and the shown rows follow it.
        QVERIFY(app.waitFor([&] { return s.list->searchResult().size() == (found ? 1 : 0); }));
        QVERIFY(app.waitFor([&] { return shownNames(s.list) == (found ? QStringList{name} : QStringList()); }));
        // The search works on the loaded list: nothing is asked of the server.
        QCOMPARE(app.requestsTo(kList).size(), 1);
    }

    void searchWithoutTextShowsNoRowsUntilCancelled()
    {
        TestApp app;
        signIn();
        ListScreen s = showList(app);
        QVERIFY(app.waitFor([&] { return rows(s.list) > 3; }));
        // The full count, compared again after the search is cancelled.
        const int all = rows(s.list);
        SearchBar *bar = s.list->searchBar();
        QVERIFY(app.tap(bar->textField()));
        QVERIFY(bar->isActive());
        // An active search with no text shows no rows, not all of them.
        QVERIFY(app.waitFor([&] { return rows(s.list) == 0; }));
        QVERIFY(bar->cancelButton()->isVisible());
        QCOMPARE(bar->cancelButton()->text(), QStringLiteral("取消"));

        app.type(bar->textField(), "王");
        // One default customer's name holds the typed character.
        QVERIFY(app.waitFor([&] { return rows(s.list) == 1; }));
        QCOMPARE(shownNames(s.list), QStringList{"王雨桐"});
        app.screenshot("customers-search");
        // Deleting the only character brings back zero rows while the search stays active.
        QTest::keyClick(bar->textField(), Qt::Key_Backspace);
        QVERIFY(app.waitFor([&] { return rows(s.list) == 0; }));
        QVERIFY(bar->isActive());

        QVERIFY(app.tap("取消"));
        QVERIFY(!bar->isActive());
        // Cancelling brings every row back and hides the cancel button.
        QVERIFY(app.waitFor([&] { return rows(s.list) == all; }));
        QVERIFY(!bar->cancelButton()->isVisible());
    }

    void pickerHandsTheTappedSearchResult()
    {
        TestApp app;
        signIn();
        app.server().queueReply(kList, StandinReply::success(QJsonArray{
                                           customer(1, "王一", "111"), customer(2, "陈二", "222"),
                                           customer(3, "王三", "0571-88881234"), customer(4, "王四", "444")}));
        auto *form = new ViewController;
        form->setTitle("新订单");
        auto *navigation = new TKNavigationController(form);
        app.setRoot(navigation);
        // Created directly rather than from the storyboard, and pushed over a form so it serves as
        // a picker.
        QPointer<QORCustomerManagementController> list = new QORCustomerManagementController;
        QList<QJsonObject> handed;
        // Collects each record handed over; the return value is false.
        list->didClickItem = [&](const QJsonObject &record) {
            handed << record;
            return false;
        };
        navigation->pushViewController(list, false);
        QVERIFY(app.waitFor([&] { return rows(list) == 4; }));
        search(app, list, "王");
        // Three of the four match, kept in their loaded order.
        QVERIFY(app.waitFor([&] { return shownNames(list) == QStringList({"王一", "王三", "王四"}); }));
        // Row 1 of the results is row 2 of the full list, so the handed record must come from the
        // results, not from the unfiltered rows.
        QVERIFY(app.tap(cellAt(list, 1)));
        QCOMPARE(handed.size(), 1);
        QCOMPARE(handed.first().value("id").toInteger(), 3);
        QCOMPARE(handed.first().value("name").toString(), QStringLiteral("王三"));
        QCOMPARE(handed.first().value("phone").toString(), QStringLiteral("0571-88881234"));
        // The record is handed over whole, nested WeChat object included.
        QVERIFY(handed.first().contains("wxCustomer"));
        // The callback's no keeps the customer's page closed.
        app.processEvents();
        QCOMPARE(app.topViewController(), static_cast<ViewController *>(list.data()));
        QVERIFY(!app.window()->findChild<QORCustomerDetailsController *>());
    }

    void rowOpensTheCustomerAndEndsTheSearch()
    {
        TestApp app;
        signIn();
        ListScreen s = showList(app);
        QVERIFY(app.waitFor([&] { return rows(s.list) > 3; }));
        search(app, s.list, "王");
        QVERIFY(app.waitFor([&] { return shownNames(s.list) == QStringList{"王雨桐"}; }));
        QVERIFY(app.tap(cellAt(s.list, 0)));
        QVERIFY(app.waitFor([&] { return qobject_cast<QORCustomerDetailsController *>(app.topViewController()); }));
        auto *page = qobject_cast<QORCustomerDetailsController *>(app.topViewController());
        QCOMPARE(page->title(), QStringLiteral("王雨桐"));
        // In the default data the matched customer has id 502.
        QCOMPARE(page->model()._id, 502);
        // Opening a customer ends the search.
        QVERIFY(!s.list->searchBar()->isActive());
        QVERIFY(app.waitFor([&] { return app.requestsTo(kOrders).size() == 1; }));
        // The orders request sends the id as a string under cid, with start and end both 0.
        QCOMPARE(app.requestsTo(kOrders).first().json.toObject(),
                 QJsonObject({{"cid", "502"}, {"start", 0}, {"end", 0}}));
        QVERIFY(app.waitFor([&] { return !page->orderDataSource().isEmpty(); }));
        QVERIFY(app.waitFor([&] { return page->infoView()->headerImageView()->hasImage(); }));
        // Each of the first three rows that has a cover URL must show its image, and at least one
        // row must exist.
        QVERIFY(app.waitFor([&] {
            const int count = page->tableView()->numberOfRowsInSection(0);
            for (int row = 0; row < qMin(count, 3); ++row) {
                auto *cell = qobject_cast<QORCustomerDetailsCell *>(page->tableView()->cellForRowAtIndexPath(IndexPath(0, row)));
                if (!cell || (!cell->model().series_cover_url.isEmpty() && !cell->headerImageView()->hasImage()))
                    return false;
            }
            return count > 0;
        }));
        app.screenshot("customers-page");
    }

    // A pull that brings the customers again while the keyboard is on 乙 of 甲, 乙, 丙 leaves it on 乙 wherever she
    // stands now: Space opens her page. When she is gone, the keyboard is on the list, on no customer, and Space opens
    // nothing.
    void aPullKeepsTheKeyboardOnItsCustomer_data()
    {
        QTest::addColumn<QStringList>("after");   // the customers of the reply to the pull
        QTest::addColumn<QString>("opened");      // whose page Space opens; none: nothing opens
        QTest::newRow("the same customers") << QStringList{"甲", "乙", "丙"} << "乙";
        QTest::newRow("a customer added above") << QStringList{"丁", "甲", "乙", "丙"} << "乙";
        QTest::newRow("the customer above gone") << QStringList{"乙", "丙"} << "乙";
        QTest::newRow("her row gone, another in its place") << QStringList{"甲", "丁", "丙"} << "";
    }
    void aPullKeepsTheKeyboardOnItsCustomer()
    {
        QFETCH(QStringList, after);
        QFETCH(QString, opened);
        // Ids stay with their names across replies, so a customer is the same record on whichever
        // row she lands.
        const QHash<QString, qint64> ids{{"甲", 701}, {"乙", 702}, {"丙", 703}, {"丁", 704}};
        const auto reply = [&ids](const QStringList &names) {
            QJsonArray customers;
            for (const QString &name : names)
                customers << customer(ids.value(name), name);
            return StandinReply::success(customers);
        };
        TestApp app;
        signIn();
        app.server().queueReply(kList, reply({"甲", "乙", "丙"}));
        ListScreen s = showList(app);
        QVERIFY(app.waitFor([&] { return settled(s.list) && rows(s.list) == 3; }));
        // Tab moves focus until the second row holds it, for at most 40 presses.
        for (int i = 0; i < 40 && QApplication::focusWidget() != cellAt(s.list, 1); ++i)
            app.key(Qt::Key_Tab);
        QVERIFY(cellAt(s.list, 1));
        QCOMPARE(QApplication::focusWidget(), cellAt(s.list, 1));
        QCOMPARE(cellAt(s.list, 1)->nameLabel()->text(), QStringLiteral("乙"));

        app.server().queueReply(kList, reply(after));
        pull(app, s.list);
        QVERIFY(app.waitFor([&] { return settled(s.list) && shownNames(s.list) == after; }));
        // When her row is gone, focus falls back to the table itself.
        if (opened.isEmpty())
            QCOMPARE(QApplication::focusWidget(), s.list->tableView());
        // Space acts on whatever holds focus, and then the clock moves 600 ms before the top
        // screen is read.
        app.key(Qt::Key_Space);
        app.advance(600);
        auto *page = qobject_cast<QORCustomerDetailsController *>(app.topViewController());
        // No page on top compares as an empty title, which matches the row that expects nothing to
        // open.
        QCOMPARE(page ? page->title() : QString(), opened);
    }

    void wheelingTheListNeverStartsASearch_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("nothing holds the keyboard") << "";
        QTest::newRow("the window was activated again") << "activation";
        QTest::newRow("a row holds the keyboard") << "row";
    }
    void wheelingTheListNeverStartsASearch()
    {
        QFETCH(QString, focus);
        TestApp app;
        app.useRealTime();
        signIn();
        ListScreen s = showList(app);
        QVERIFY(app.waitFor([&] { return rows(s.list) > 10 && settled(s.list); }));
        QVERIFY(app.waitFor([] { return !ScreenChanges::isChanging(); }));
        const int all = rows(s.list);
        SearchBar *bar = s.list->searchBar();
        TableView *table = s.list->tableView();
        if (focus == QStringLiteral("activation")) {
            // The person comes back from another window: the window gives the keyboard to its first control.
            QApplication::setActiveWindow(nullptr);
            app.processEvents();
            QApplication::setActiveWindow(app.window());
        } else if (focus == QStringLiteral("row")) {
            // The keyboard's Tab walks into the rows.
            for (int i = 0; i < 4 && !qobject_cast<QORCustomerCell *>(QApplication::focusWidget()); ++i)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : app.window(), Qt::Key_Tab);
            QVERIFY(qobject_cast<QORCustomerCell *>(QApplication::focusWidget()));
        }
        app.processEvents();
        // The table's centre in window coordinates, where every wheel event is sent.
        const QPoint over = table->mapTo(app.window(), QPoint(table->width() / 2, table->height() / 2));
        // Two notches at a time, down to the end and past it, then back up, as a desktop user reads the list: the
        // rows scrolled away hand the keyboard to nobody.
        for (int turn = 0; turn < 40; ++turn) {
            // Twenty turns down and twenty up, two notches each.
            app.wheel(over, turn < 20 ? 2 : -2);
            // After every turn there must be no active search, no focus in the field, no cancel
            // button and the full row count.
            QVERIFY2(!bar->isActive(), qPrintable(QStringLiteral("a search began after turn %1").arg(turn + 1)));
            QVERIFY(!bar->textField()->hasFocus());
            QVERIFY(!bar->cancelButton()->isVisible());
            QCOMPARE(rows(s.list), all);
        }
        // As many turns up as down bring the list back to its top.
        QCOMPARE(table->contentOffset().y(), table->minimumContentOffset().y());
        // A tap on the field still starts one.
        QVERIFY(app.tap(bar->textField()));
        QVERIFY(bar->isActive());
        QVERIFY(bar->textField()->hasFocus());
    }

    // --- A customer's page ----------------------------------------------------------------------------------------

    void cardFallsBack_data()
    {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("wechat");
        QTest::newRow("everything given")
            << QJsonObject{{"id", 1}, {"name", "陈思远"}, {"location", "浙江省 杭州市"}, {"delivery_address", "文三路 138 号"},
                           {"wxCustomer", QJsonObject{{"nickname", "小远同学"}}}}
            << "陈思远" << "浙江省 杭州市" << "文三路 138 号" << "小远同学";
        // Absent fields: name and address show 未设置, area shows 未填写, and the WeChat nickname is
        // empty.
        QTest::newRow("absent name, area and address")
            << QJsonObject{{"id", 1}} << "未设置" << "未填写" << "未设置" << "";
        // Empty strings and a null WeChat object fall back just as absent fields do.
        QTest::newRow("empty area and address, null WeChat")
            << QJsonObject{{"id", 1}, {"name", ""}, {"location", ""}, {"delivery_address", ""}, {"wxCustomer", QJsonValue::Null}}
            << "未设置" << "未填写" << "未设置" << "";
    }

    void cardFallsBack()
    {
        QFETCH(QJsonObject, record);
        QFETCH(QString, name);
        QFETCH(QString, area);
        QFETCH(QString, address);
        QFETCH(QString, wechat);
        TestApp app;
        signIn();
        auto page = showCustomer(app, record);
        QORCustomerInfoView *card = page->infoView();
        QVERIFY(card);
        QCOMPARE(card->nameLabel()->text(), name);
        QCOMPARE(card->areaLabel()->text(), area);
        QCOMPARE(card->addressLabel()->text(), address);
        QCOMPARE(card->wechatLabel()->text(), wechat);
        // The card's height is 29/32 of its width, so a 320-pixel width gives 290, as
        // narrowScreenPage checks.
        QCOMPARE(card->height(), card->width() * 29 / 32);
        // Without a WeChat avatar the card shows the stand-in picture.
        if (!record.contains("wxCustomer"))
            QVERIFY(app.waitFor([&] { return card->headerImageView()->hasImage(); }));
        QVERIFY(app.waitFor([&] { return app.requestsTo(kOrders).size() == 1; }));
        app.processEvents();
        // The default empty orders reply leaves the table without rows.
        QCOMPARE(page->tableView()->numberOfRowsInSection(0), 0);
    }

    // An order's price shows its cents only when it has any; one too large to hold shows no number, not "￥0".
    void orderRowPrices_data()
    {
        QTest::addColumn<QJsonValue>("price");
        QTest::addColumn<QString>("text");
        QTest::newRow("1e20") << QJsonValue(1e20) << QString();
        // A numeric string this large shows no number, the same as an oversized number.
        QTest::newRow("\"1e300\"") << QJsonValue("1e300") << QString();
        // Cents show when the price has any.
        QTest::newRow("0.01") << QJsonValue(0.01) << QStringLiteral("￥0.01");
        // A whole price shows no decimals.
        QTest::newRow("2000") << QJsonValue(2000) << QStringLiteral("￥2000");
        // A non-numeric string falls back to ￥0, unlike an oversized number.
        QTest::newRow("a word") << QJsonValue("lots") << QStringLiteral("￥0");
    }
    void orderRowPrices()
    {
        QFETCH(QJsonValue, price);
        QFETCH(QString, text);
        TestApp app;
        signIn();
        const QJsonArray orders{QJsonObject{{"id", 2001}, {"series_name", "森系婚纱"}, {"price", price},
                                            {"state", 3001}, {"createdAt", "2024-05-01T08:00:00.000+0800"}}};
        auto page = showCustomer(app, customer(501, "陈思远"), orders);
        QVERIFY(app.waitFor([&] { return page->tableView()->numberOfRowsInSection(0) == 1; }));
        auto *cell = qobject_cast<QORCustomerDetailsCell *>(page->tableView()->cellForRowAtIndexPath(IndexPath(0, 0)));
        QVERIFY(cell);
        QCOMPARE(cell->price()->text(), text);
    }

    void orderRowsShowPriceAndStateAndOpenTheOrder()
    {
        TestApp app;
        signIn();
        const QJsonArray orders{
            QJsonObject{{"id", 2001}, {"series_name", "森系婚纱"}, {"price", 1200}, {"state", 3001},
                        {"createdAt", "2024-05-01T08:00:00.000+0800"}, {"series_cover_url", ""}},
            QJsonObject{{"id", 2002}, {"series_name", "儿童写真"}, {"price", "899.5"}, {"state", 3010},
                        {"createdAt", "2024-06-01T08:00:00.000+0800"}}};
        auto page = showCustomer(app, customer(501, "陈思远"), orders);
        QVERIFY(app.waitFor([&] { return page->tableView()->numberOfRowsInSection(0) == 2; }));
        auto *cell = qobject_cast<QORCustomerDetailsCell *>(page->tableView()->cellForRowAtIndexPath(IndexPath(0, 0)));
        QVERIFY(cell);
        // State titles come from the loaded table, so the test compares against it rather than
        // fixed text.
        const OrderStateTable states = OrderStateTable::load();
        QCOMPARE(cell->price()->text(), QStringLiteral("￥1200"));
        QCOMPARE(cell->title()->text(), QStringLiteral("森系婚纱"));
        QCOMPARE(cell->dateTime()->text(), QStringLiteral("2024-05-01"));
        // A non-empty title keeps the comparison below from passing on two empty strings.
        QVERIFY(!states.entry(3001).title().isEmpty());
        QCOMPARE(cell->stateLabel()->text(), states.entry(3001).title());
        auto *second = qobject_cast<QORCustomerDetailsCell *>(page->tableView()->cellForRowAtIndexPath(IndexPath(0, 1)));
        // The string price 899.5 is read as a number and shown with two decimals.
        QCOMPARE(second->price()->text(), QStringLiteral("￥899.50"));
        QCOMPARE(second->stateLabel()->text(), states.entry(3010).title());

        // Tapping an order pushes its details with the order id as a string.
        QVERIFY(app.tap(second));
        QVERIFY(app.waitFor([&] { return qobject_cast<LVOrderDetailsViewController *>(app.topViewController()); }));
        QCOMPARE(qobject_cast<LVOrderDetailsViewController *>(app.topViewController())->orderID(), QStringLiteral("2002"));
    }

    void callDialsTheNumberAsWritten_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("dialled");
        // Dashes and spaces are dropped, while a leading 0 or + is kept.
        QTest::newRow("landline keeps its leading 0") << "0571-88881234" << "tel:057188881234";
        QTest::newRow("international keeps its +") << "+86 138 0013 8000" << "tel:+8613800138000";
        QTest::newRow("mobile with dashes") << "138-0013-8000" << "tel:13800138000";
    }

    void callDialsTheNumberAsWritten()
    {
        QFETCH(QString, phone);
        QFETCH(QString, dialled);
        TestApp app;
        signIn();
        auto page = showCustomer(app, customer(502, "王雨桐", phone));
        QCOMPARE(page->infoView()->phoneNumberLabel()->text(), phone);
        QVERIFY(app.tap(page->infoView()->callPhoneButton()));
        AlertController *alert = nullptr;
        QVERIFY(app.waitFor([&] { return (alert = app.alert()) != nullptr; }));
        QCOMPARE(alert->alertTitle(), QStringLiteral("提示"));
        // The alert quotes the number as it was written, not as it will be dialled.
        QCOMPARE(alert->message(), QStringLiteral("确定拨打:%1吗?").arg(phone));
        QVERIFY(alert->tapAction("拨打"));
        QVERIFY(app.waitFor([&] { return !Dialer::dialedURLs().isEmpty(); }));
        QCOMPARE(Dialer::dialedURLs(), QList<QUrl>{QUrl(dialled)});

        // The phone's glyph on the card offers the same call.
        Dialer::clearDialedURLs();
        // The first alert has to be gone before the second tap can bring up its own.
        QVERIFY(app.waitFor([&] { return !app.alert(); }));
        QVERIFY(app.tap(page->infoView()->phoneNumberBtn()));
        QVERIFY(app.waitFor([&] { return (alert = app.alert()) != nullptr; }));
        QCOMPARE(alert->message(), QStringLiteral("确定拨打:%1吗?").arg(phone));
        // This alert confirms with 确认 instead of 拨打.
        QVERIFY(alert->tapAction("确认"));
        QVERIFY(app.waitFor([&] { return !Dialer::dialedURLs().isEmpty(); }));
        QCOMPARE(Dialer::dialedURLs(), QList<QUrl>{QUrl(dialled)});
    }

    void narrowScreenPage()
    {
        // A 320 by 568 window.
        TestApp app(QSize(320, 568));
        signIn();
        QJsonObject record = customer(501, "陈思远", "+86 135 7123 4560");
        record.insert("location", "浙江省 杭州市");
        record.insert("delivery_address", "浙江省杭州市西湖区文三路 138 号 3 幢 1202 室，请放快递柜");
        const QJsonArray orders{QJsonObject{{"id", 2001}, {"series_name", "森系婚纱・一日全程跟拍精修三十张"},
                                            {"price", 12800}, {"state", 3011},
                                            {"createdAt", "2024-05-01T08:00:00.000+0800"}}};
        auto page = showCustomer(app, record, orders);
        QVERIFY(app.waitFor([&] { return page->tableView()->numberOfRowsInSection(0) == 1; }));
        QCOMPARE(page->infoView()->width(), 320);
        // 29/32 of 320.
        QCOMPARE(page->infoView()->height(), 290);
        // All four rows fit in the shorter card.
        QVERIFY(page->infoView()->addressLabel()->geometry().bottom() < page->infoView()->height());
        // The long address gets at least 30 pixels of height inside the card.
        QVERIFY(page->infoView()->addressLabel()->height() >= 30);
        app.screenshot("customers-page-320");
    }

    void cancelledCallDialsNothing()
    {
        TestApp app;
        signIn();
        auto page = showCustomer(app, customer(502, "王雨桐", "0571-88881234"));
        QVERIFY(app.tap(page->infoView()->callPhoneButton()));
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        // Cancelling closes the alert without dialling.
        QVERIFY(app.alert()->tapAction("取消"));
        QVERIFY(app.waitFor([&] { return !app.alert(); }));
        // Half a second on the test clock gives a late dial time to show up before the check.
        app.advance(500);
        QVERIFY(Dialer::dialedURLs().isEmpty());
    }
};

QTEST_MAIN(TestCustomers)
#include "tst_customers.moc"
