// Entering an order agreed outside the application, driven as a photographer would: the payment state, the
// customer and phone, the date sheet, the time and set wheels, the amounts (with those of the edit screen, which
// follow the same rules), the checks and the request of "保存", the new order's details, and leaving the form.
#include "orderformsupport.h"
#include "richtext.h"
#include "orders/LVEntryCustomerInfoViewController.h"
#include "orders/LVEntryOrderInfoTableViewCell.h"
#include "orders/LVEntryOrderInfoTableViewController.h"
#include "orders/LVOrderEditTableViewCell.h"
#include "orders/LVOrderInformationView.h"
#include "orders/LVOrderManagementTableViewController.h"
#include "orders/LVOrderManagementViewController.h"
#include "orders/LVOrderTableViewCell.h"
#include "orders/QORCustomerManagementController.h"
#include "api/QORHTTPSessionManager.h"
#include "frame/LVTabBarController.h"
#include "works/authoring/QORProSelectPhotoPositionView.h"
#include "orders/LVOrderEditTextViewController.h"
#include "platform/storyboard.h"
#include "schedule/CalendarDateModel.h"
#include "schedule/ReserveViewController.h"
#include "orders/LVOrderEditTableViewController.h"
#include "orders/LVOrderFormEditors.h"
#include "orders/LVOrderTime.h"
#include "platform/fonts.h"
#include "platform/accessorybar.h"
#include "platform/share.h"
#include "platform/textfield.h"
#include "platform/wheel.h"
#include "schedule/LVOrderDateSelecteViewController.h"
#include "schedule/calendar/QDCalendar.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QDropEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>

using namespace orderforms;

namespace {

// The navigation stack a test drives and the new-order form on top of it. form is a QPointer, so
// it reads as null, not dangling, once the form object has been destroyed.
struct Entry
{
    TKNavigationController *navigation = nullptr;
    QPointer<LVEntryOrderInfoTableViewController> form;
};

// Builds a navigation stack whose root is a plain screen titled 订单 and pushes the form over it
// without animation, so a fresh entry always holds two screens. The leaving test relies on this:
// it expects one screen after 退出 and two after 取消. The 400 ms advance gives the push time on the
// app's clock before the caller touches the form.
Entry openEntry(TestApp &app)
{
    Entry e;
    auto *list = new ViewController;
    list->setTitle(QStringLiteral("订单"));
    e.navigation = new TKNavigationController(list);
    app.setRoot(e.navigation);
    // Grouped style. The rows the tests use are: section 1 for the customer (name row 0, phone row
    // 1); section 2 for the shoot (date 0, time 1, set 3, price 4, deposit 5); and section 3 row 0
    // as the form's last row.
    e.form = new LVEntryOrderInfoTableViewController(TableView::Style::Grouped);
    e.navigation->pushViewController(e.form, false);
    app.advance(400);
    return e;
}

// Scrolls the row into view without animation and processes the resulting events before asking the
// form for the cell, so rows below the visible part can be reached. The result may still be null,
// and every caller tests for that.
TableViewCell *rowCell(TestApp &app, LVEntryOrderInfoTableViewController *form, int section, int row)
{
    form->tableView()->scrollToRowAtIndexPath(IndexPath(section, row), TableView::ScrollPosition::None, false);
    app.processEvents();
    return form->cellAt(section, row);
}

// Returns false without tapping when the form gives no cell for the row. Otherwise it taps the
// cell and lets 300 ms pass, so the editor, wheel or sheet the row opens is up before the caller
// looks for it.
bool tapRow(TestApp &app, LVEntryOrderInfoTableViewController *form, int section, int row)
{
    TableViewCell *cell = rowCell(app, form, section, row);
    if (!cell)
        return false;
    app.tap(cell);
    app.advance(300);
    return true;
}

// Takes the first visible KeyboardAccessoryBar anywhere under the window and skips hidden bars. A
// null result means no editor bar is showing, which tapBar reports as failure.
KeyboardAccessoryBar *bar(TestApp &app)
{
    for (auto *b : app.window()->findChildren<KeyboardAccessoryBar *>())
        if (b->isVisible())
            return b;
    return nullptr;
}

// Picks the bar's button by its label: 确定 is the done button, 粘贴 the paste button, and any other
// text, 取消 included, falls to the cancel button. A step list can therefore pass its own labels
// straight in. Returns false when no bar shows or the tap does not land; the 400 ms after it
// covers the editor closing.
bool tapBar(TestApp &app, const QString &which)
{
    KeyboardAccessoryBar *b = bar(app);
    if (!b)
        return false;
    QPushButton *button = which == QStringLiteral("确定")   ? b->doneButton()
                          : which == QStringLiteral("粘贴") ? b->pasteButton()
                                                            : b->cancelButton();
    const bool ok = app.tap(button);
    app.advance(400);
    return ok;
}

// True when no mask is both visible and taking the mouse. A mask still visible but transparent for
// mouse events counts as gone. The tests read !noMask(app) as "the editor is still open over the
// form".
bool noMask(TestApp &app)
{
    for (auto *m : app.window()->findChildren<LVOrderFormMask *>())
        if (m->isVisible() && !m->testAttribute(Qt::WA_TransparentForMouseEvents))
            return false;
    return true;
}

// The set list queued for the set wheel by default: id 51 街拍 at 1200 with deposit 200, then id 52
// 森系婚纱 at 6999 with deposit 500. The first set taken is therefore 51, which fills the rows with
// 街拍, 1200.00 and 200.00.
QJsonArray sets()
{
    return QJsonArray{set(51, "街拍", 1200, 200), set(52, "森系婚纱", 6999, 500)};
}

// Today's date in the china() zone rather than the machine's own, so offsets such as addDays(6)
// count from the day in that zone.
QDate chinaToday()
{
    return Clock::currentDateTime().toTimeZone(china()).date();
}

// Picks a day on the sheet's calendar and taps its done button.
// The picker's own loading stays out of the way: its server time comes late.
void slowServerTime(TestApp &app)
{
    // The queued time reply carries the present moment as milliseconds since the epoch, held back
    // by 5000 ms. calendarOpensOnToday reads and closes the reopened sheet within far less app
    // time than that, so the sheet is checked before its server time comes.
    StandinReply late = StandinReply::success(double(Clock::currentDateTime().toMSecsSinceEpoch()));
    late.delayMs = 5000;
    app.server().queueReply(kTime, late);
}

// Opens the date sheet from row 2,0 and fails at once if the tap misses or no sheet appears. The
// picker is held in a QPointer, so the wait sees a picker that went away as not ready instead of
// touching a dead object.
bool chooseDate(TestApp &app, LVEntryOrderInfoTableViewController *form, const QDate &day)
{
    if (!tapRow(app, form, 2, 0) || !form->dateSheet())
        return false;
    QPointer<LVOrderDateSelecteViewController> picker = form->dateSheet()->picker();
    // The sheet takes taps once its schedule has loaded.
    if (!app.waitFor([&] { return picker && picker->done()->isEnabled(); }))
        return false;
    // The day is set on the calendar directly rather than by tapping its cell.
    picker->calendar()->selectDate(day);
    const bool ok = app.tap(picker->done());
    app.advance(400);
    // Success needs the tap on done to land and the sheet to be closed 400 ms later.
    return ok && !form->dateSheet();
}

// Turns the hour of a time wheel by one, as a person would with the keys.
void turn(TimeWheel *wheel)
{
    // Right is sent first, then Down steps one row. When Down changes nothing, as at the end of a
    // column, Up steps the other way, so a wheel at either end still moves.
    const QDateTime before = wheel->dateTime();
    QTest::keyClick(wheel->wheel(), Qt::Key_Right);
    QTest::keyClick(wheel->wheel(), Qt::Key_Down);
    if (wheel->dateTime() == before)
        QTest::keyClick(wheel->wheel(), Qt::Key_Up);
}

// Opens the time wheel on row 2,1 and confirms it unturned, so the time row takes whatever the
// wheel starts on. On a fresh form that is the wheel's own starting time; after an earlier 确定 it
// is the time confirmed then, as timeWheel checks.
bool confirmTime(TestApp &app, LVEntryOrderInfoTableViewController *form)
{
    return tapRow(app, form, 2, 1) && tapBar(app, QStringLiteral("确定"));
}

// The list is queued before the tap because opening the set row asks the server for it. The mask
// shows the wheel is up. An empty set row takes the first set as soon as the list is in, as
// setWheel checks, so confirming at once keeps the first entry of the list.
bool chooseFirstSet(TestApp &app, LVEntryOrderInfoTableViewController *form, const QJsonArray &list = sets())
{
    app.server().queueReply(kSeries, StandinReply::success(list));
    if (!tapRow(app, form, 2, 3))
        return false;
    if (!app.waitFor([&] { return form->mask() != nullptr; }))
        return false;
    app.advance(400);
    return tapBar(app, QStringLiteral("确定"));
}

// The set wheel over the photographer's own sets, as the server lists them; the first set is taken.
bool chooseOwnSet(TestApp &app, LVEntryOrderInfoTableViewController *form)
{
    // No reply is queued here, so the list is whatever the test server holds for the signed-in
    // photographer. The wait also needs the set row to show a name, the sign that the list's first
    // set has been taken, before 确定 keeps it.
    if (!tapRow(app, form, 2, 3))
        return false;
    if (!app.waitFor([&] { return form->mask() != nullptr && !form->value(2, 3).isEmpty(); }))
        return false;
    app.advance(400);
    return tapBar(app, QStringLiteral("确定"));
}

// Picks a customer from the customer list through the customer row, as the photographer does.
bool pickCustomer(TestApp &app, Entry &e, const QString &name)
{
    // Four stages, each waited for: the customer screen pushed by the customer row, the 选择已有客户
    // button, a customer list with at least one row, and the return to the form after the pick.
    // Any stage that does not come makes the whole pick fail.
    if (!tapRow(app, e.form, 1, 0))
        return false;
    if (!app.waitFor([&] { return top<LVEntryCustomerInfoViewController>(app) != nullptr; }))
        return false;
    app.advance(400);
    if (!app.tap(QStringLiteral("选择已有客户")))
        return false;
    QORCustomerManagementController *list = nullptr;
    if (!app.waitFor([&] {
            list = top<QORCustomerManagementController>(app);
            return list && list->tableView()->numberOfRowsInSection(0) > 0;
        }))
        return false;
    app.advance(400);
    TableView *table = list->tableView();
    // Each row is scrolled into view before its cell is read. A cell belongs to the customer when
    // any of its labels reads exactly the name. If no row in the whole list matches, the loop ends
    // and the pick fails without a tap.
    for (int row = 0; row < table->numberOfRowsInSection(0); ++row) {
        table->scrollToRowAtIndexPath(IndexPath(0, row), TableView::ScrollPosition::None, false);
        app.processEvents();
        TableViewCell *cell = table->cellForRowAtIndexPath(IndexPath(0, row));
        bool named = false;
        for (auto *label : cell ? cell->findChildren<QLabel *>() : QList<QLabel *>())
            named = named || label->text() == name;
        if (named) {
            if (!app.tap(cell))
                return false;
            app.advance(400);
            // The pick counts only once the form is the top screen again, so callers can read its
            // rows straight away.
            return app.waitFor([&] { return app.topViewController() == e.form; });
        }
    }
    return false;
}

// Names the customer on the customer screen: typed, or the field left as it is; then "保存".
bool nameCustomer(TestApp &app, Entry &e, const QString &typed)
{
    // Follows the same path as pickCustomer up to the customer screen. An empty typed leaves the
    // field as it is, which keeps a picked customer unchanged, as one row of
    // typedCustomerReplacesThePickedOne checks. Success is the form on top again after 保存.
    if (!tapRow(app, e.form, 1, 0))
        return false;
    LVEntryCustomerInfoViewController *screen = nullptr;
    if (!app.waitFor([&] { return (screen = top<LVEntryCustomerInfoViewController>(app)) != nullptr; }))
        return false;
    app.advance(400);
    if (!typed.isEmpty())
        app.type(screen->editTextField(), typed);
    if (!app.tap(screen->saveButton()))
        return false;
    app.advance(400);
    return app.waitFor([&] { return app.topViewController() == e.form; });
}

bool typeNumber(TestApp &app, LVEntryOrderInfoTableViewController *form, int section, int row, const QString &digits,
                bool done = true)
{
    // Needs the tap to leave a text field current on the form. With done false the field stays
    // open, so paste tests can go on from the typed digits. An empty digits string only opens the
    // field.
    if (!tapRow(app, form, section, row) || !form->currentTextField())
        return false;
    app.type(form->currentTextField(), digits);
    return !done || tapBar(app, QStringLiteral("确定"));
}

// The app's tabs as the user sees them after a tap on the orders tab; null where that could not be done.
LVTabBarController *openOrdersTab(TestApp &app)
{
    // The share client is scripted to succeed before the main storyboard is built, so shares made
    // later in the test get a success response. The bar button with tag 2 is tapped as the orders
    // tab. Null comes back when the storyboard gives no LVTabBarController or the tap misses.
    ShareClient::shared().setScriptedResponseCode(ShareClient::ResponseSuccess);
    auto *tabs = qobject_cast<LVTabBarController *>(Storyboard::instantiateInitial(QStringLiteral("Main")));
    if (!tabs)
        return nullptr;
    app.setRoot(tabs);
    app.processEvents();
    if (!app.tap(tabs->barView()->buttonWithTag(2)))
        return nullptr;
    app.advance(400);
    return tabs;
}

// Puts input into a field as one way a person or a screen reader can: "type", "Ctrl+V", "drop" (after what the
// field holds), "reader value" (the field's value set whole), "reader insert" (at the end), "reader replace" (the
// whole text); "bar" is the keyboard bar's 粘贴.
void putInto(TestApp &app, TextField *field, const QString &how, const QString &input)
{
    // Focus comes first, then the cursor goes to the end with no selection, so typing, pasting and
    // dropping all add after the existing text. size is the length before the input: the reader
    // inserts at that position, the end, and replaces 0..size, the whole old text. With 139 in the
    // field, inserting 0000 goes in at 3 and gives 1390000.
    field->setFocus(Qt::OtherFocusReason);
    field->end(false);
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(field);
    const int size = int(field->text().size());
    if (how == QLatin1String("type")) {
        app.type(field, input);
    } else if (how == QLatin1String("Ctrl+V") || how == QLatin1String("bar")) {
        // Both clipboard ways put the input on the system clipboard first. Ctrl+V pastes at the
        // cursor. The bar's 粘贴 replaces the field's text, as pasteIntoThePhone shows with 139
        // giving way to the pasted digits. A failed QVERIFY or QFAIL here returns from this helper
        // only, after recording the failure.
        QGuiApplication::clipboard()->setText(input);
        if (how == QLatin1String("bar"))
            QVERIFY(tapBar(app, QStringLiteral("粘贴")));
        else
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    } else if (how == QLatin1String("drop")) {
        app.dropText(field, input);
    } else if (how == QLatin1String("reader value")) {
        // Sets the accessible Value whole, the way a screen reader puts in a field's content in
        // one go.
        reader->setText(QAccessible::Value, input);
    } else if (how == QLatin1String("reader insert")) {
        reader->editableTextInterface()->insertText(size, input);
    } else if (how == QLatin1String("reader replace")) {
        reader->editableTextInterface()->replaceText(0, size, input);
    } else {
        QFAIL(qPrintable(how));
    }
    app.processEvents();
}

} // namespace

class TestOrderEntry : public QObject
{
    Q_OBJECT

    // The price field of the new-order form, or of the edit screen of an order, open for typing; value reads the
    // price its row holds.
    struct PriceField
    {
        // Owns the order details page opened in edit mode. In new-order mode entry holds the stack
        // instead; only one of the two is filled for a given field.
        std::unique_ptr<Page> page;
        Entry entry;
        TextField *field = nullptr;
        // Reads the row's text, not the field's: the editor's seriseArr entry in edit mode, or the
        // form's row 2,4 for a new order.
        std::function<QString()> value;
    };
    // In edit mode: opens the details of order 2310 with price 900 and deposit 100, taps
    // editOrderButton, and once the edit screen is on top taps its row 1,1, the price row the
    // amounts test also uses. Otherwise: a fresh form with row 2,4 opened. Success needs only a
    // current text field; the tap on the edit row is not itself checked.
    static bool openPriceField(TestApp &app, bool edit, PriceField &open)
    {
        if (edit) {
            open.page =
                openDetails(app, order(2310, 3002, chinaTime(5, 10), QJsonObject{{"price", 900}, {"deposit", 100}}));
            if (!app.tap(app.findByObjectName(QStringLiteral("editOrderButton")))
                || !app.waitFor([&] { return top<LVOrderEditTableViewController>(app) != nullptr; }))
                return false;
            app.advance(400);
            auto *editor = top<LVOrderEditTableViewController>(app);
            app.tap(editor->cellAt(1, 1));
            app.advance(300);
            open.field = editor->currentTextField();
            open.value = [editor] { return editor->seriseArr().value(1); };
        } else {
            open.entry = openEntry(app);
            if (!tapRow(app, open.entry.form, 2, 4))
                return false;
            open.field = open.entry.form->currentTextField();
            // The closure holds a QPointer rather than the form object itself, in step with
            // Entry::form.
            QPointer<LVEntryOrderInfoTableViewController> form = open.entry.form;
            open.value = [form] { return form->value(2, 4); };
        }
        return open.field != nullptr;
    }

private slots:
    // Shared state is put back before each test: the HUD cleared, the share client reset, and the
    // keyboard's extension input mode switched off.
    void init()
    {
        HUD::clear();
        ShareClient::_reset();
        Keyboard::shared()._setExtensionInputMode(false);
    }
    // After each test the session's user information is cleaned, and any override of the order
    // state table set during the test is dropped.
    void cleanup()
    {
        LVUserSession::cleanUserInformation();
        OrderStateTable::overrideBundleTable(std::nullopt);
    }

    // The whole path of a save that works: tag 1101, which paymentStateSent's data maps to the
    // deposit-paid state "1"; a date six days on; the wheel's starting time; the first set; a
    // phone. Then 保存 and 确认.
    void savedOrderOpensItsDetails()
    {
        TestApp app;
        signIn();
        ShareClient::shared().setScriptedResponseCode(ShareClient::ResponseSuccess);
        Entry e = openEntry(app);
        QCOMPARE(e.form->title(), QStringLiteral("新增订单"));
        app.screenshot(QStringLiteral("order_entry_empty"));
        QVERIFY(app.tap(app.findByTag(1101)));
        QVERIFY(chooseDate(app, e.form, chinaToday().addDays(6)));
        QVERIFY(confirmTime(app, e.form));
        QVERIFY(chooseFirstSet(app, e.form));
        QCOMPARE(e.form->value(2, 3), QStringLiteral("街拍"));
        QCOMPARE(e.form->value(2, 4), QStringLiteral("1200.00"));
        QCOMPARE(e.form->value(2, 5), QStringLiteral("200.00"));
        QVERIFY(typeNumber(app, e.form, 1, 1, "13800001111"));
        app.screenshot(QStringLiteral("order_entry_filled"));

        QVERIFY(app.tap(e.form->saveButton()));
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        QCOMPARE(app.alert()->alertTitle(), QStringLiteral("确认保存"));
        QCOMPARE(app.alert()->message(), QStringLiteral("保存订单后请分享给微信客户确认\n你是否保存订单？"));
        // Four copies of order 2301 are queued for the details endpoint, together with the table
        // and the add reply, all before 确认 starts the request. The details screen that follows the
        // save then finds the order as soon as it asks.
        const QJsonObject saved = order(2301, 3000, chinaTime(6, 9), {{"schedule_order_state", "1"}});
        for (int i = 0; i < 4; ++i)
            app.server().queueReply(kDetails, StandinReply::success(QJsonArray{saved}));
        useTable(3000);
        app.server().queueReply(kAdd, StandinReply::success(QJsonObject{{"id", 2301}, {"extract_code", "Q1"}}));
        QVERIFY(app.alert()->tapAction("确认"));
        QVERIFY(app.waitFor([&] { return !app.requestsTo(kAdd).isEmpty(); }));
        const QJsonObject body = lastBody(app, kAdd);
        // Ten keys in all: the six compared here and the four of the loop below. Those four must
        // be present with empty text, not left out.
        QCOMPARE(body.size(), 10);
        QCOMPARE(body["schedule_order_state"].toString(), QStringLiteral("1"));
        // execute_time must equal the moment parsed back from the date and time rows, sent as a
        // decimal string of milliseconds since the epoch.
        const auto moment = LVOrderTime::shootMoment(e.form->value(2, 0), e.form->value(2, 1));
        QVERIFY(moment);
        QCOMPARE(body["execute_time"].toString(), QString::number(moment->toMSecsSinceEpoch()));
        QCOMPARE(body["series_id"].toString(), QStringLiteral("51"));
        // Amounts go out as strings with two decimals, the same text the rows show.
        QCOMPARE(body["price"].toString(), QStringLiteral("1200.00"));
        QCOMPARE(body["deposit"].toString(), QStringLiteral("200.00"));
        QCOMPARE(body["phone"].toString(), QStringLiteral("13800001111"));
        for (const char *absent : {"execute_address", "customer_id", "name", "execute_remarks"})
            QVERIFY2(body.contains(QLatin1String(absent)) && body[QLatin1String(absent)].toString().isEmpty(), absent);

        // The details screen comes with the id from the add reply (2301) and
        // popViewControllerCount 1. One share post is then waited for: the share the confirm
        // message asks the photographer to make.
        QVERIFY(app.waitFor([&] { return top<LVOrderDetailsViewController>(app) != nullptr; }));
        auto *details = top<LVOrderDetailsViewController>(app);
        QCOMPARE(details->orderID(), QStringLiteral("2301"));
        QCOMPARE(details->popViewControllerCount(), qint64(1));
        QVERIFY(app.waitFor([&] { return ShareClient::shared().posts().size() == 1; }));
        // Back from the details skips the form.
        details->clickBackButton(nullptr);
        // Only the root list is left, so one back step took away both the details and the form.
        QVERIFY(app.waitFor([&] { return e.navigation->viewControllers().size() == 1; }));
    }

    // While the order is sent, under the blocking spinner, nothing of the form takes a press, whatever makes it: not
    // the screen reader's press of 保存, not Space on the focused 保存, not Return on a focused row, not a finger. The
    // form keeps its look meanwhile. One order reaches the server, and its details open.
    void nothingOfTheFormTakesAPressWhileTheOrderIsSent()
    {
        TestApp app;
        signIn();
        Entry e = openEntry(app);
        QVERIFY(app.tap(app.findByTag(1101)));
        QVERIFY(chooseDate(app, e.form, chinaToday().addDays(6)));
        QVERIFY(confirmTime(app, e.form));
        QVERIFY(chooseFirstSet(app, e.form));
        QVERIFY(typeNumber(app, e.form, 1, 1, "13800001111"));
        QVERIFY(app.tap(e.form->saveButton()));
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        const QJsonObject saved = order(2301, 3000, chinaTime(6, 9), {{"schedule_order_state", "1"}});
        for (int i = 0; i < 4; ++i)
            app.server().queueReply(kDetails, StandinReply::success(QJsonArray{saved}));
        useTable(3000);
        // The add reply is held back 1500 ms, so the spinner is still up while each kind of press
        // below is tried.
        StandinReply added = StandinReply::success(QJsonObject{{"id", 2301}, {"extract_code", "Q1"}});
        added.delayMs = 1500;
        app.server().queueReply(kAdd, added);
        QVERIFY(app.alert()->tapAction("确认"));
        QVERIFY(app.waitFor([&] { return !app.requestsTo(kAdd).isEmpty(); }));
        QVERIFY(HUD::isSpinning());
        app.screenshot(QStringLiteral("order_entry_sending"));

        // After each press the test checks that nothing answered: no new alert for 保存, and no date
        // sheet for the row.
        QPushButton *save = e.form->saveButton();
        QVERIFY2(save->isEnabled(), "the form under the spinner keeps its look");
        QVERIFY(app.readerPress(save));
        QCOMPARE(app.alert(), nullptr);
        save->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(save, Qt::Key_Space);
        app.processEvents();
        QCOMPARE(app.alert(), nullptr);
        TableViewCell *dateRow = e.form->cellAt(2, 0);
        QVERIFY(dateRow);
        dateRow->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(dateRow, Qt::Key_Return);
        app.processEvents();
        QVERIFY2(!e.form->dateSheet(), "the date row opened nothing");
        // The finger tap goes through the window at 保存's centre, so whatever lies over the button
        // there receives it, as a real touch would.
        app.tapAt(save->mapTo(app.window(), save->rect().center()));
        app.processEvents();
        QCOMPARE(app.alert(), nullptr);

        QVERIFY(app.waitFor([&] { return top<LVOrderDetailsViewController>(app) != nullptr; }));
        // Exactly one add request, so none of the presses under the spinner started a second save.
        QCOMPARE(app.requestsTo(kAdd).size(), 1);
    }

    // The state sent is the one the selector shows, also when the form is scrolled at once so that its row is out of
    // sight while the date, time and set are filled in (a short window).
    void paymentStateSent_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("scrolledAway");
        QTest::newRow("untouched selector") << 0 << "0" << false;
        QTest::newRow("untouched selector, scrolled out of sight at once") << 0 << "0" << true;
        QTest::newRow("unpaid") << 1100 << "0" << false;
        QTest::newRow("deposit paid") << 1101 << "1" << false;
        QTest::newRow("paid in full") << 1102 << "2" << false;
        QTest::newRow("paid in full, then scrolled out of sight") << 1102 << "2" << true;
    }
    void paymentStateSent()
    {
        QFETCH(int, tag);
        QFETCH(QString, state);
        QFETCH(bool, scrolledAway);
        // The shorter window, 480 high instead of 667, leaves the state row room to leave sight
        // once the table is scrolled.
        TestApp app(scrolledAway ? QSize(375, 480) : QSize(375, 667));
        signIn();
        Entry e = openEntry(app);
        QWidget *stateRow = app.findByTag(LVEntryStateTableViewCell::firstTag);
        QVERIFY(stateRow);
        QVERIFY(stateRow->isVisible());
        // The row is found again by tag on every call and held in a QPointer, in case the table
        // rebuilds or drops it while scrolling. It counts as in sight when it is visible and its
        // rectangle in window coordinates meets the table's.
        auto inSight = [&] {
            QWidget *table = e.form->tableView();
            const QRect shown(table->mapTo(app.window(), QPoint()), table->size());
            QPointer<QWidget> row = app.findByTag(LVEntryStateTableViewCell::firstTag);
            return row && row->isVisible()
                   && shown.intersects(QRect(row->mapTo(app.window(), QPoint()), row->size()));
        };
        // Tag 0 means the selector is never tapped, so the state sent must be the "0" the
        // untouched selector holds.
        if (scrolledAway && !tag) {
            // Up to the remark at once.
            app.wheel(e.form->tableView(), 10);
            app.advance(600);
            QVERIFY(!inSight());
        }
        if (tag) {
            QWidget *button = app.findByTag(tag);
            QVERIFY(app.tap(button));
            // The chosen state's check glyph at 14, in the window's pixels as every font of the app.
            auto *label = button->findChild<QLabel *>();
            QVERIFY(label);
            // richTextPixelSize reads the pixel size the label's rich text gives the check glyph.
            QCOMPARE(richTextPixelSize(label->text(), Fonts::glyph(LVEntryStateTableViewCell::checkGlyph)), 14);
            if (scrolledAway) {
                app.wheel(e.form->tableView(), 10);
                app.advance(600);
                QVERIFY(!inSight());
            }
        }
        QVERIFY(chooseDate(app, e.form, chinaToday().addDays(3)));
        QVERIFY(confirmTime(app, e.form));
        QVERIFY(chooseFirstSet(app, e.form));
        if (scrolledAway)
            QVERIFY(!inSight());
        // Every run of characters other than letters, digits, _ and - becomes one underscore. The
        // tag "paid in full, then scrolled out of sight" therefore gives
        // orderentry_state_paid_in_full_then_scrolled_out_of_sight.
        app.screenshot(QStringLiteral("orderentry_state_%1").arg(QTest::currentDataTag())
                           .replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]+")), QStringLiteral("_")));
        QVERIFY(app.tap(e.form->saveButton()));
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        // A failed add is queued so the form stays after the request. The body can then be read,
        // the server's message comes back as the toast, and the form is still on top at the end.
        app.server().queueReply(kAdd, StandinReply::failure(QStringLiteral("请选择套系")));
        QVERIFY(app.alert()->tapAction("确认"));
        QVERIFY(app.waitFor([&] { return !app.requestsTo(kAdd).isEmpty(); }));
        QCOMPARE(lastBody(app, kAdd)["schedule_order_state"].toString(), state);
        QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("请选择套系"); }));
        QVERIFY(top<LVEntryOrderInfoTableViewController>(app));
    }

    void firstEmptyRequiredRowStopsTheSave_data()
    {
        QTest::addColumn<int>("filled");
        QTest::addColumn<QString>("toast");
        QTest::newRow("nothing filled") << 0 << "您还未填写拍摄日期信息";
        QTest::newRow("a date only") << 1 << "您还未填写拍摄时间信息";
        QTest::newRow("no sets at all") << 2 << "您还未填写预定套系信息";
    }
    // filled counts the rows filled, in the order the save checks them: 0 is nothing, 1 the date,
    // 2 the date and time with an empty set list. The toast names the first empty row.
    void firstEmptyRequiredRowStopsTheSave()
    {
        QFETCH(int, filled);
        QFETCH(QString, toast);
        TestApp app;
        signIn();
        Entry e = openEntry(app);
        if (filled >= 1)
            QVERIFY(chooseDate(app, e.form, chinaToday().addDays(2)));
        if (filled >= 2) {
            QVERIFY(confirmTime(app, e.form));
            // With no sets the wheel opens empty and the rows stay empty.
            QVERIFY(chooseFirstSet(app, e.form, QJsonArray()));
            QCOMPARE(e.form->value(2, 3), QString());
            QCOMPARE(e.form->value(2, 4), QString());
        }
        QVERIFY(app.tap(e.form->saveButton()));
        // The toast is read right after the tap with no wait or advance, and no alert may appear,
        // so the check stops the save before any confirm step.
        QCOMPARE(app.toast(), toast);
        QVERIFY(!app.alert());
    }

    void sectionHeaderHoldsOneHelpButton()
    {
        TestApp app;
        signIn();
        Entry e = openEntry(app);
        // Three reloads before the check: a header that added its help button on each reload would
        // show more than one.
        for (int i = 0; i < 3; ++i) {
            e.form->tableView()->reloadData();
            app.processEvents();
        }
        QWidget *header = e.form->tableView()->headerViewForSection(0);
        QVERIFY(header);
        QCOMPARE(header->findChildren<QPushButton *>().size(), 1);
        QVERIFY(app.tap(e.form->helpButton()));
        app.advance(600);
        QVERIFY(app.find(QStringLiteral("订单状态")));
    }

    void setWheel()
    {
        TestApp app;
        signIn();
        Entry e = openEntry(app);
        // The typed 3000 shows as 3000.00 once confirmed.
        QVERIFY(typeNumber(app, e.form, 2, 4, "3000"));
        QCOMPARE(e.form->value(2, 4), QStringLiteral("3000.00"));
        // An empty set row gets the first set at once; the set's price replaces the typed one.
        app.server().queueReply(kSeries, StandinReply::success(sets()));
        // The price typed before does not keep the set wheel from filling the rows.
        QVERIFY(tapRow(app, e.form, 2, 3));
        QVERIFY(app.waitFor([&] { return e.form->mask() != nullptr; }));
        app.advance(400);
        QCOMPARE(e.form->value(2, 3), QStringLiteral("街拍"));
        QCOMPARE(e.form->value(2, 4), QStringLiteral("1200.00"));
        app.screenshot(QStringLiteral("order_entry_set_wheel"));
        auto *wheel = qobject_cast<ValueWheel *>(e.form->currentPickerView());
        QVERIFY(wheel);
        // The rows follow the wheel as it turns, before any 确定.
        QTest::keyClick(wheel, Qt::Key_Down);
        app.advance(400);
        QCOMPARE(e.form->value(2, 3), QStringLiteral("森系婚纱"));
        // Cancel returns to the set that matched when the wheel opened (none: the first).
        QVERIFY(tapBar(app, QStringLiteral("取消")));
        QCOMPARE(e.form->value(2, 3), QStringLiteral("街拍"));
        // After 取消 the deposit also goes back to the first set's 200.00, not to 森系婚纱's 500.00.
        QCOMPARE(e.form->value(2, 5), QStringLiteral("200.00"));
        QVERIFY(noMask(app));
    }

    // Two sets share a name. The set sent is the one the rows show, the one the wheel was left on, never the other of
    // its name; a wheel opened again starts on that set, and cancelled there keeps it.
    // "open on N": the row the wheel shows once the list is in; "down": one row down; then 确定 or 取消.
    void theSetSentIsTheOneShown_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("seriesId");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("deposit");
        QTest::newRow("the second 森系婚纱")
            << QStringList{"open on 0", "down", "down", "确定"} << "43" << "8000.00" << "1000.00";
        QTest::newRow("the first 森系婚纱") << QStringList{"open on 0", "down", "确定"} << "41" << "6999.00" << "500.00";
        QTest::newRow("the second, then opened again and cancelled")
            << QStringList{"open on 0", "down", "down", "确定", "open on 2", "取消"} << "43" << "8000.00" << "1000.00";
        QTest::newRow("the first, then opened again and confirmed")
            << QStringList{"open on 0", "down", "确定", "open on 1", "确定"} << "41" << "6999.00" << "500.00";
    }
    void theSetSentIsTheOneShown()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, seriesId);
        QFETCH(QString, price);
        QFETCH(QString, deposit);
        TestApp app;
        signIn();
        Entry e = openEntry(app);
        QVERIFY(chooseDate(app, e.form, chinaToday().addDays(4)));
        QVERIFY(confirmTime(app, e.form));
        // Ids 41 and 43 share a name and differ only in price and deposit. The amounts in the rows
        // therefore tell which of the two the form holds.
        const QJsonArray list{set(42, "街拍", 1200, 200), set(41, "森系婚纱", 6999, 500), set(43, "森系婚纱", 8000, 1000)};
        for (const QString &step : steps) {
            // "open on " is eight characters, so mid(8) leaves the expected row. "open on 2"
            // expects row 2, id 43; matching by name alone would give row 1.
            if (step.startsWith(QStringLiteral("open on "))) {
                app.server().queueReply(kSeries, StandinReply::success(list));
                QVERIFY(tapRow(app, e.form, 2, 3));
                QVERIFY(app.waitFor([&] { return e.form->mask() != nullptr; }));
                app.advance(400);
                auto *wheel = qobject_cast<ValueWheel *>(e.form->currentPickerView());
                QVERIFY(wheel);
                // A new list is queued for every opening, since each opening asks the server
                // again.
                QCOMPARE(wheel->selectedRow(), step.mid(8).toInt());
                // The screenshot is taken only in the cancelled row's second opening, when two set
                // lists have been asked for.
                if (QTest::currentDataTag() == QByteArray("the second, then opened again and cancelled")
                    && app.requestsTo(kSeries).size() == 2)
                    app.screenshot(QStringLiteral("order_entry_set_wheel_two_of_one_name"));
            } else if (step == QStringLiteral("down")) {
                auto *wheel = qobject_cast<ValueWheel *>(e.form->currentPickerView());
                QVERIFY(wheel);
                QTest::keyClick(wheel, Qt::Key_Down);
                app.advance(400);
            } else {
                // Any other step is a bar label passed straight to tapBar, and the mask must be
                // gone after it.
                QVERIFY(tapBar(app, step));
                QVERIFY(noMask(app));
            }
        }
        QCOMPARE(e.form->value(2, 3), QStringLiteral("森系婚纱"));
        QCOMPARE(e.form->value(2, 4), price);
        QCOMPARE(e.form->value(2, 5), deposit);

        QVERIFY(app.tap(e.form->saveButton()));
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        // A failed add keeps the form on screen; only the request body matters here.
        app.server().queueReply(kAdd, StandinReply::failure(QStringLiteral("档期已满")));
        QVERIFY(app.alert()->tapAction("确认"));
        QVERIFY(app.waitFor([&] { return !app.requestsTo(kAdd).isEmpty(); }));
        const QJsonObject body = lastBody(app, kAdd);
        // Ten keys, as in savedOrderOpensItsDetails, with the set's id and amounts among them.
        QCOMPARE(body.size(), 10);
        QCOMPARE(body["series_id"].toString(), seriesId);
        QCOMPARE(body["price"].toString(), price);
        QCOMPARE(body["deposit"].toString(), deposit);
    }

    void timeWheel()
    {
        TestApp app;
        signIn();
        Entry e = openEntry(app);
        // Cancel without a confirmed time leaves the row empty.
        QVERIFY(tapRow(app, e.form, 2, 1));
        auto *wheel = qobject_cast<TimeWheel *>(e.form->currentPickerView());
        QVERIFY(wheel);
        turn(wheel);
        app.advance(400);
        // The row follows the wheel while it turns, so it holds a time before any 确定.
        QVERIFY(!e.form->value(2, 1).isEmpty());
        QVERIFY(tapBar(app, QStringLiteral("取消")));
        QCOMPARE(e.form->value(2, 1), QString());
        // A confirmed time is where the wheel starts next.
        QVERIFY(tapRow(app, e.form, 2, 1));
        wheel = qobject_cast<TimeWheel *>(e.form->currentPickerView());
        QVERIFY(wheel);
        turn(wheel);
        app.advance(400);
        const QDateTime confirmed = wheel->dateTime();
        QVERIFY(tapBar(app, QStringLiteral("确定")));
        const QString text = e.form->value(2, 1);
        // The row shows the time text LVOrderTime makes from the confirmed moment.
        QCOMPARE(text, LVOrderTime::shootTexts(confirmed).time);
        QVERIFY(tapRow(app, e.form, 2, 1));
        wheel = qobject_cast<TimeWheel *>(e.form->currentPickerView());
        QVERIFY(wheel);
        // The wheel opened again starts exactly on the confirmed moment.
        QCOMPARE(wheel->dateTime(), confirmed);
        app.screenshot(QStringLiteral("order_entry_time_wheel"));
        QVERIFY(tapBar(app, QStringLiteral("取消")));
        QCOMPARE(e.form->value(2, 1), text);
    }

    // In a shown window with time running as on the phone, the frame right after the time wheel opens shows the wheel
    // with its rows and its bar, not the form behind them.
    void timeWheelIsDrawnWhenItOpens()
    {
        TestApp app;
        // Real time is used here, unlike the other tests that advance the app's clock themselves.
        app.useRealTime();
        signIn();
        Entry e = openEntry(app);
        // Waits until the screen has stopped changing, so the grab is not made during the push of
        // the form.
        QVERIFY(app.waitFor([] { return !ScreenChanges::isChanging(); }));
        TableViewCell *cell = rowCell(app, e.form, 2, 1);
        QVERIFY(cell);
        // No advance after the tap: the frame must be the one right after the wheel opens.
        QVERIFY(app.tap(cell));
        auto *wheel = qobject_cast<TimeWheel *>(e.form->currentPickerView());
        QVERIFY(wheel);
        KeyboardAccessoryBar *b = bar(app);
        QVERIFY(b);
        // The window as it is on the screen now, not painted again for the grab.
        const QImage frame = app.window()->screen()->grabWindow(app.window()->winId()).toImage()
                                 .scaled(app.window()->size()).convertToFormat(QImage::Format_RGB32);
        // Saved to the gallery directory so the frame can be looked at when the check fails.
        frame.save(TestApp::galleryDir() + QStringLiteral("/order_entry_time_wheel_first_frame.png"));
        // The wheel (its rows) and the bar (its grey and its words) are on the screen as they draw themselves.
        const auto shownAsDrawn = [&](QWidget *widget) {
            // The widget paints itself again here, scaled and converted like the screen frame, so
            // both images are compared at the same size and format.
            const QImage own = widget->grab().toImage().scaled(widget->size()).convertToFormat(QImage::Format_RGB32);
            const QImage shown = frame.copy(QRect(widget->mapTo(app.window(), QPoint(0, 0)), widget->size()));
            int differing = 0;
            for (int y = 0; y < own.height(); ++y)
                for (int x = 0; x < own.width(); ++x) {
                    const QColor a(own.pixel(x, y));
                    const QColor b(shown.pixel(x, y));
                    // Two pixels differ when the summed absolute differences of red, green and
                    // blue exceed 24.
                    if (qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) > 24)
                        ++differing;
                }
            // At most one pixel in fifty may differ. A 300 by 200 widget, for example, passes with
            // up to 1200 differing pixels.
            return differing <= own.width() * own.height() / 50;
        };
        QVERIFY2(shownAsDrawn(wheel), "the wheel's rows are on the first frame");
        QVERIFY2(shownAsDrawn(b), "the bar is on the first frame");
        QVERIFY(tapBar(app, QStringLiteral("取消")));
    }

    void calendarOpensOnToday()
    {
        TestApp app;
        signIn();
        Entry e = openEntry(app);
        QVERIFY(chooseDate(app, e.form, chinaToday().addDays(9)));
        const QString chosen = e.form->value(2, 0);
        // The date row's text begins with the chosen day written as yyyy年MM月dd日.
        QVERIFY(chosen.startsWith(chinaToday().addDays(9).toString(QStringLiteral("yyyy年MM月dd日"))));
        // Queued before the sheet is opened again, so that opening gets the slow reply.
        slowServerTime(app);
        QVERIFY(tapRow(app, e.form, 2, 0));
        QVERIFY(e.form->dateSheet());
        // Opened again, the calendar selects today, not the day nine days ahead chosen before.
        QCOMPARE(e.form->dateSheet()->picker()->calendar()->selectedDate(), chinaToday());
        // Closing the sheet without done must leave the date row as it was.
        e.form->dateSheet()->close();
        app.advance(400);
        QVERIFY(!e.form->dateSheet());
        QCOMPARE(e.form->value(2, 0), chosen);
    }

    void pasteIntoThePhone_data()
    {
        QTest::addColumn<QString>("pasteboard");
        QTest::addColumn<QString>("field");
        // The twenty characters give their first sixteen. An empty pasteboard leaves the field
        // empty. In both rows the 139 typed before is replaced, not added to.
        QTest::newRow("twenty characters") << "12345678901234567890" << "1234567890123456";
        QTest::newRow("an empty pasteboard") << "" << "";
    }
    void pasteIntoThePhone()
    {
        QFETCH(QString, pasteboard);
        QFETCH(QString, field);
        TestApp app;
        signIn();
        Entry e = openEntry(app);
        QVERIFY(typeNumber(app, e.form, 1, 1, "139", false));
        QGuiApplication::clipboard()->setText(pasteboard);
        QVERIFY(bar(app) && bar(app)->pasteButton());
        app.screenshot(QStringLiteral("order_entry_phone_bar"));
        // The paste happens while the field is open, before any 确定.
        QVERIFY(tapBar(app, QStringLiteral("粘贴")));
        QVERIFY(e.form->currentTextField());
        QCOMPARE(e.form->currentTextField()->text(), field);
    }

    // A paste in the phone field keeps the bound of the bar's 粘贴 (16 characters), however it is made; 确定 gives
    // the row what the field holds.
    void pasteInThePhoneFieldKeepsTheBound_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("field");
        // 1234567890 repeated 500 times: 5000 digits, far beyond the sixteen-character bound.
        const QString digits = QString::number(1234567890).repeated(500);
        QTest::newRow("Ctrl+V in the empty field") << "Ctrl+V" << "" << digits.left(16);
        // 139 typed plus 13 pasted digits make sixteen characters.
        QTest::newRow("Shift+Insert after three digits") << "Shift+Insert" << "139" << QStringLiteral("139") + digits.left(13);
        QTest::newRow("the context menu's paste") << "menu" << "" << digits.left(16);
        // 13 typed plus 14 pasted make sixteen again.
        QTest::newRow("a middle click") << "middle click" << "13" << QStringLiteral("13") + digits.left(14);
        // A field already at sixteen takes nothing more from a paste.
        QTest::newRow("Ctrl+V into a full field") << "Ctrl+V" << "1390000111122223" << "1390000111122223";
    }
    void pasteInThePhoneFieldKeepsTheBound()
    {
        QFETCH(QString, how);
        QFETCH(QString, typed);
        QFETCH(QString, field);
        QClipboard *clipboard = QGuiApplication::clipboard();
        // A middle click pastes from the selection clipboard, which some platforms lack.
        if (how == QLatin1String("middle click") && !clipboard->supportsSelection())
            QSKIP("no selection clipboard on this platform");
        TestApp app;
        signIn();
        Entry e = openEntry(app);
        QVERIFY(typeNumber(app, e.form, 1, 1, typed, false));
        TextField *phone = e.form->currentTextField();
        QVERIFY(phone);
        const QString digits = QString::number(1234567890).repeated(500);
        if (how == QLatin1String("middle click")) {
            clipboard->setText(digits, QClipboard::Selection);
            // QTRY_COMPARE waits until the selection clipboard really holds the digits before the
            // click.
            QTRY_COMPARE(clipboard->text(QClipboard::Selection), digits);
            // The click lands near the right edge of the field, after the typed digits.
            QTest::mouseClick(phone, Qt::MiddleButton, {}, QPoint(phone->width() - 2, phone->height() / 2));
        } else {
            clipboard->setText(digits);
            if (how == QLatin1String("Ctrl+V")) {
                QTest::keyClick(phone, Qt::Key_V, Qt::ControlModifier);
            } else if (how == QLatin1String("Shift+Insert")) {
                QTest::keyClick(phone, Qt::Key_Insert, Qt::ShiftModifier);
            } else {
                // The menu is the one the field would show on a right click. unique_ptr deletes it
                // after use. Paste is found by its standard object name or by its translated text.
                std::unique_ptr<QMenu> menu(phone->createContextMenu());
                QAction *paste = nullptr;
                for (QAction *action : menu->actions())
                    if (action->objectName() == QLatin1String("edit-paste")
                        || action->text().startsWith(QLineEdit::tr("&Paste")))
                        paste = action;
                QVERIFY(paste);
                paste->trigger();
            }
        }
        app.processEvents();
        QCOMPARE(phone->text(), field);
        QVERIFY(tapBar(app, QStringLiteral("确定")));
        // 确定 gives the phone row exactly what the field holds.
        QCOMPARE(e.form->value(1, 1), field);
    }

    // An amount pasted into a price field is never cut (it would be another amount): one longer than the field takes
    // is refused whole, so the row keeps its price.
    void amountPastedBeyondTheFieldIsRefused_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("inField");
        // The new-order price field takes the seventeen digits whole and refuses the five
        // thousand.
        QTest::newRow("entry: five thousand digits") << false << QString(5000, QLatin1Char('9')) << "";
        QTest::newRow("entry: seventeen digits") << false << "12345678901234567" << "12345678901234567";
        // The edit screen's field takes nine digits and refuses ten.
        QTest::newRow("edit: ten digits") << true << "1234567890" << "";
        QTest::newRow("edit: nine digits") << true << "123456789" << "123456789";
    }
    void amountPastedBeyondTheFieldIsRefused()
    {
        QFETCH(bool, edit);
        QFETCH(QString, pasted);
        QFETCH(QString, inField);
        TestApp app;
        signIn();
        PriceField price;
        QVERIFY(openPriceField(app, edit, price));
        // The row's value before the paste; a refused paste must leave it in place.
        const QString before = price.value();
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(price.field, Qt::Key_V, Qt::ControlModifier);
        app.processEvents();
        QCOMPARE(price.field->text(), inField);
        QVERIFY(tapBar(app, QStringLiteral("确定")));
        // A refused paste leaves the field empty, and 确定 on an empty field keeps the earlier
        // value. Otherwise the pasted digits come back with .00, for example 123456789.00.
        QCOMPARE(price.value(), inField.isEmpty() ? before : inField + QStringLiteral(".00"));
    }

    // The customer's name keeps ten characters and the phone digits (at most sixteen from a paste) however the input
    // comes: typed, pasted by key or by the bar's 粘贴, dropped, or set or inserted by a screen reader. What the save
    // sends is what the rule let in.
    void everyWayIntoAFieldKeepsItsRule_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("before");   // typed first
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("sent");
        // name14 has fourteen characters; name10 is its first ten.
        const QString name14 = QStringLiteral("欧阳娜娜和她的摄影师朋友们来");
        const QString name10 = name14.left(10);
        const QString letters = QStringLiteral("abc-DEF 电话");
        const QString digits20 = QStringLiteral("13800001111222233334");
        QTest::newRow("name typed") << "name" << "type" << "" << name14 << name10;
        QTest::newRow("name pasted") << "name" << "Ctrl+V" << "" << name14 << name10;
        QTest::newRow("name dropped") << "name" << "drop" << "" << name14 << name10;
        QTest::newRow("name set by the reader") << "name" << "reader value" << "" << name14 << name10;
        // With ten characters already in the field, the inserted eleventh is refused, so the name
        // stays ten.
        QTest::newRow("name: the reader inserts past ten") << "name" << "reader insert" << name10 << "来" << name10;
        // 王芳 typed first is replaced whole, and of the fourteen characters only ten are kept.
        QTest::newRow("name replaced by the reader") << "name" << "reader replace" << "王芳" << name14 << name10;
        // letters holds no digit, so it is refused whole and the typed 139 stays.
        QTest::newRow("phone: letters typed") << "phone" << "type" << "139" << letters << "139";
        QTest::newRow("phone: letters pasted") << "phone" << "Ctrl+V" << "139" << letters << "139";
        QTest::newRow("phone: letters by the bar's paste") << "phone" << "bar" << "139" << letters << "139";
        // The bar's 粘贴 replaces the 139 with the first sixteen of the twenty digits.
        QTest::newRow("phone: twenty digits by the bar's paste") << "phone" << "bar" << "139" << digits20 << digits20.left(16);
        QTest::newRow("phone: letters dropped") << "phone" << "drop" << "139" << letters << "139";
        QTest::newRow("phone: letters set by the reader") << "phone" << "reader value" << "139" << letters << "139";
        QTest::newRow("phone: digits set by the reader") << "phone" << "reader value" << "139" << "13800001111" << "13800001111";
        QTest::newRow("phone: letters inserted by the reader") << "phone" << "reader insert" << "139" << "abc" << "139";
        // 0000 inserted at the end after 139 gives 1390000.
        QTest::newRow("phone: digits inserted by the reader") << "phone" << "reader insert" << "139" << "0000" << "1390000";
        QTest::newRow("phone: letters replacing by the reader") << "phone" << "reader replace" << "139" << letters << "139";
    }
    void everyWayIntoAFieldKeepsItsRule()
    {
        QFETCH(QString, field);
        QFETCH(QString, how);
        QFETCH(QString, before);
        QFETCH(QString, input);
        QFETCH(QString, sent);
        TestApp app;
        signIn();
        Entry e = openEntry(app);
        // Date, time and set are filled first so the save reaches the server. Only the field under
        // test differs from row to row.
        QVERIFY(chooseDate(app, e.form, chinaToday().addDays(3)));
        QVERIFY(confirmTime(app, e.form));
        QVERIFY(chooseFirstSet(app, e.form));
        // The name is entered on the customer screen and saved there; the phone is entered in the
        // form's own field.
        if (field == QLatin1String("name")) {
            QVERIFY(tapRow(app, e.form, 1, 0));
            LVEntryCustomerInfoViewController *screen = nullptr;
            QVERIFY(app.waitFor([&] { return (screen = top<LVEntryCustomerInfoViewController>(app)) != nullptr; }));
            app.advance(400);
            if (!before.isEmpty())
                app.type(screen->editTextField(), before);
            putInto(app, screen->editTextField(), how, input);
            QVERIFY(app.tap(screen->saveButton()));
            app.advance(400);
            QVERIFY(app.waitFor([&] { return app.topViewController() == e.form; }));
            QCOMPARE(e.form->value(1, 0), sent);
        } else {
            QVERIFY(typeNumber(app, e.form, 1, 1, before, false));
            TextField *phone = e.form->currentTextField();
            QVERIFY(phone);
            putInto(app, phone, how, input);
            // Only rows with letters in their tag expect the 只能输入数字 toast; rows with digits expect
            // none.
            if (!QTest::currentDataTag() || QByteArray(QTest::currentDataTag()).contains("letters"))
                QCOMPARE(app.toast(), QStringLiteral("只能输入数字"));
            QCOMPARE(phone->text(), sent);
            // The toast goes before the person taps on.
            QVERIFY(app.waitFor([&] {
                app.advance(200);
                return app.toast().isEmpty();
            }));
            QVERIFY(tapBar(app, QStringLiteral("确定")));
            QCOMPARE(e.form->value(1, 1), sent);
        }
        // The HUD is cleared before the save, so nothing shown during the input is left over.
        HUD::clear();
        QVERIFY(app.tap(e.form->saveButton()));
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        app.server().queueReply(kAdd, StandinReply::failure(QStringLiteral("请选择套系")));
        QVERIFY(app.alert()->tapAction("确认"));
        QVERIFY(app.waitFor([&] { return !app.requestsTo(kAdd).isEmpty(); }));
        // The body key is the field's own name, name or phone, and its value must be what the rule
        // let in.
        QCOMPARE(lastBody(app, kAdd)[field].toString(), sent);
    }

    void pickedCustomer_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("shownPhone");
        QTest::newRow("a customer with a phone") << "13900002222" << "13900002222";
        QTest::newRow("a customer without one") << "" << "13800001111";
    }
    void pickedCustomer()
    {
        QFETCH(QString, phone);
        QFETCH(QString, shownPhone);
        TestApp app;
        signIn();
        Entry e = openEntry(app);
        QVERIFY(typeNumber(app, e.form, 1, 1, "13800001111"));
        QVERIFY(tapRow(app, e.form, 1, 0));
        QVERIFY(app.waitFor([&] { return top<LVEntryCustomerInfoViewController>(app) != nullptr; }));
        auto *customers = top<LVEntryCustomerInfoViewController>(app);
        // The customer's name, phone and id are set on the customer screen directly, and the
        // screen is popped without 保存. The form then shows the name and the customer's phone, or
        // keeps the typed 13800001111 when that phone is empty.
        customers->setInfo(QVariantMap{{"Name", "王芳"}, {"Phone", phone}, {"CustomerID", "88"}});
        e.navigation->popViewController(false);
        app.advance(400);
        QCOMPARE(e.form->value(1, 0), QStringLiteral("王芳"));
        QCOMPARE(e.form->value(1, 1), shownPhone);
    }

    // An order is for one customer: a name typed after a pick drops what the picked customer brought.
    void typedCustomerReplacesThePickedOne_data()
    {
        QTest::addColumn<QString>("phoneAfterPick");   // typed into the phone row after the pick
        QTest::addColumn<QString>("typedName");        // typed on the customer screen; empty: saved as it is
        QTest::addColumn<QString>("pickedAgain");      // picked from the list after that; empty: none
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("customerId");
        // The typed name drops both the picked customer's id and phone, leaving empty strings.
        QTest::newRow("a typed name replaces the picked customer")
            << "" << "许清禾" << "" << "许清禾" << "" << "";
        // A phone typed after the pick outlives the typed name; only the id goes.
        QTest::newRow("a phone typed after the pick stays with the typed name")
            << "13700001234" << "许清禾" << "" << "许清禾" << "13700001234" << "";
        // 王雨桐 as picked brings phone 0571-88881234 and customer id 502 from the server's list.
        QTest::newRow("the picked name saved as it is keeps the customer")
            << "" << "" << "" << "王雨桐" << "0571-88881234" << "502";
        // Picking 陈思远 after the typed name brings that customer's phone 13571234560 and id 501.
        QTest::newRow("a customer picked after a typed name replaces it")
            << "" << "许清禾" << "陈思远" << "陈思远" << "13571234560" << "501";
        // The phone typed before is replaced by the picked customer's own.
        QTest::newRow("a customer picked after a typed phone brings its own phone")
            << "13700001234" << "许清禾" << "陈思远" << "陈思远" << "13571234560" << "501";
    }
    void typedCustomerReplacesThePickedOne()
    {
        QFETCH(QString, phoneAfterPick);
        QFETCH(QString, typedName);
        QFETCH(QString, pickedAgain);
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, customerId);
        TestApp app;
        signIn();
        Entry e = openEntry(app);
        // Every row starts from the same pick, checked on the form before anything is typed.
        QVERIFY(pickCustomer(app, e, QStringLiteral("王雨桐")));
        QCOMPARE(e.form->value(1, 0), QStringLiteral("王雨桐"));
        QCOMPARE(e.form->value(1, 1), QStringLiteral("0571-88881234"));
        if (!phoneAfterPick.isEmpty())
            QVERIFY(typeNumber(app, e.form, 1, 1, phoneAfterPick));
        // An empty typedName saves the customer screen as it is.
        QVERIFY(nameCustomer(app, e, typedName));
        if (!pickedAgain.isEmpty())
            QVERIFY(pickCustomer(app, e, pickedAgain));
        QCOMPARE(e.form->value(1, 0), name);
        QCOMPARE(e.form->value(1, 1), phone);

        QVERIFY(chooseDate(app, e.form, chinaToday().addDays(3)));
        QVERIFY(confirmTime(app, e.form));
        QVERIFY(chooseFirstSet(app, e.form));
        QVERIFY(app.tap(e.form->saveButton()));
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        // A failed add keeps the form; the test reads only the body.
        app.server().queueReply(kAdd, StandinReply::failure(QStringLiteral("请选择套系")));
        QVERIFY(app.alert()->tapAction("确认"));
        QVERIFY(app.waitFor([&] { return !app.requestsTo(kAdd).isEmpty(); }));
        const QJsonObject body = lastBody(app, kAdd);
        QCOMPARE(body["name"].toString(), name);
        QCOMPARE(body["phone"].toString(), phone);
        // An empty customer_id means the order goes out without a picked customer.
        QCOMPARE(body["customer_id"].toString(), customerId);
    }

    // An order entered on the phone comes back with its shoot: on its details, in the list and on its day.
    void enteredOrderKeepsItsDate()
    {
        TestApp app;
        signIn();
        ShareClient::shared().setScriptedResponseCode(ShareClient::ResponseSuccess);
        Entry e = openEntry(app);
        // A day the demo schedule keeps open.
        const QDate day = chinaToday().addDays(6);
        // Customer named, phone typed, date, time and the photographer's own first set. No add
        // reply is queued, so the test server handles the save itself, and the order is then read
        // back through the details, the list and the schedule.
        QVERIFY(nameCustomer(app, e, QStringLiteral("许清禾")));
        QVERIFY(typeNumber(app, e.form, 1, 1, "13800001111"));
        QVERIFY(chooseDate(app, e.form, day));
        QVERIFY(confirmTime(app, e.form));
        QVERIFY(chooseOwnSet(app, e.form));
        // The moment parsed from the rows is the reference for every later check of date and time.
        const auto moment = LVOrderTime::shootMoment(e.form->value(2, 0), e.form->value(2, 1));
        QVERIFY(moment);
        const LVOrderTime::ShootTexts shoot = LVOrderTime::shootTexts(*moment);
        QVERIFY(app.tap(e.form->saveButton()));
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        QVERIFY(app.alert()->tapAction("确认"));

        // On failure the message carries the toast, so a server refusal shows in the report.
        QVERIFY2(app.waitFor([&] { return top<LVOrderDetailsViewController>(app) != nullptr; }),
                 qPrintable(app.toast()));
        auto *details = top<LVOrderDetailsViewController>(app);
        // Waits for the details to settle and for the information view to exist before reading
        // labels.
        QVERIFY(app.waitFor([&] { return settled(details) && details->orderInformationView(); }));
        app.advance(600);
        // The id comes from the details' model and must be a real, positive id.
        const qint64 id = details->insideModel().ID;
        QVERIFY(id > 0);
        QCOMPARE(details->orderInformationView()->dateLabel()->text(), shoot.date);
        // A time counted as unset shows 未填写时间; any other time shows its own text.
        QCOMPARE(details->orderInformationView()->timeLabel()->text(),
                 LVOrderTime::isUnsetTime(shoot.time) ? QStringLiteral("未填写时间") : shoot.time);
        app.screenshot(QStringLiteral("order_entry_saved_details"));

        // The ongoing orders list it with its day.
        auto *list = qobject_cast<LVOrderManagementViewController *>(Storyboard::instantiateInitial("OrderManagement"));
        QVERIFY(list);
        app.setRoot(new TKNavigationController(list));
        app.processEvents();
        LVOrderManagementTableViewController *ongoing = nullptr;
        QVERIFY(app.waitFor([&] {
            ongoing = qobject_cast<LVOrderManagementTableViewController *>(list->pageController()->viewControllerAt(0));
            return ongoing && ongoing->header() && !ongoing->header()->isRefreshing() && !ongoing->orderArray().isEmpty();
        }));
        int row = -1;
        // The scan keeps the last row whose id matches, or -1 when none does.
        for (int i = 0; i < ongoing->orderArray().size(); ++i)
            row = ongoing->orderArray().at(i).ID == id ? i : row;
        QVERIFY(row >= 0);
        ongoing->tableView()->scrollToRowAtIndexPath(IndexPath(0, row), TableView::ScrollPosition::None, false);
        app.processEvents();
        auto *cell = qobject_cast<LVOrderTableViewCell *>(ongoing->tableView()->cellForRowAtIndexPath(IndexPath(0, row)));
        QVERIFY(cell);
        // The list cell shows the shoot date in the form yyyy/MM/dd.
        QCOMPARE(cell->timeLabel()->text(), day.toString(QStringLiteral("yyyy/MM/dd")));

        // The schedule books it on its day, at its time.
        QList<CalendarDateModel> days;
        bool answered = false;
        // Asks the schedule for the day of the moment, given as milliseconds in a double, with two
        // empty strings. Both callbacks set answered, so the wait also ends on an error, leaving
        // days empty.
        QORHTTPSessionManager::defaultManager()->requestScheduleInformationWithSpecifiedDate(
            QJsonValue(double(moment->toMSecsSinceEpoch())), QJsonValue(QString()), QJsonValue(QString()),
            [&](const QJsonValue &reply) {
                days = CalendarDateModel::listFromDatas(reply[QStringLiteral("datas")]);
                answered = true;
            },
            [&](const HTTPError &) { answered = true; });
        QVERIFY(app.waitFor([&] { return answered; }));
        QCOMPARE(days.size(), 1);
        QCOMPARE(days.first().day(), day);
        const CalendarOrderInfoModel *booked = nullptr;
        // Looks for the new order among that day's orders by id.
        for (const CalendarOrderInfoModel &o : days.first().orders)
            booked = qint64(o.ID) == id ? &o : booked;
        QVERIFY(booked);
        // The schedule's time text is empty when the moment falls at midnight in the china() zone,
        // and HH:mm otherwise, for example 09:30.
        QCOMPARE(ReserveViewController::shootingTime(booked->execute_time),
                 moment->toTimeZone(china()).time() == QTime(0, 0)
                     ? QString()
                     : moment->toTimeZone(china()).toString(QStringLiteral("HH:mm")));
    }

    // Opened from the orders tab, the form and the new order's details keep clear of the bar and its raised button:
    // the form's last row scrolls fully above them and a tap on it opens its editor.
    void formAndDetailsClearTheTabBar()
    {
        TestApp app;
        signIn();
        LVTabBarController *tabs = openOrdersTab(app);
        QVERIFY(tabs);
        QVERIFY(app.waitFor([&] { return app.find(QStringLiteral("添加订单")) != nullptr; }));
        QVERIFY(app.tap(QStringLiteral("添加订单")));
        app.advance(600);
        QVERIFY(app.waitFor([&] { return top<LVEntryOrderInfoTableViewController>(app) != nullptr; }));
        auto *form = top<LVEntryOrderInfoTableViewController>(app);
        // Tag 1101, as in savedOrderOpensItsDetails.
        QVERIFY(app.tap(app.findByTag(1101)));
        QWidget *bar = tabs->barView();
        QWidget *create = tabs->barView()->buttonWithTag(3);
        QVERIFY(bar->isVisible() && create && create->isVisible());
        // What the bar covers, in the window: from the raised button's top down.
        const int barTop = qMin(bar->mapTo(app.window(), QPoint(0, 0)).y(), create->mapTo(app.window(), QPoint(0, 0)).y());

        // Scrolled to its end by a finger, the last row stands fully above the bar.
        TableView *table = form->tableView();
        // Three upward drags from y 420 to y 60 take the table to its end.
        for (int i = 0; i < 3; ++i)
            app.drag(table, QPoint(180, 420), QPoint(180, 60), 12, 16, 200);
        app.advance(1000);
        TableViewCell *last = form->cellAt(3, 0);
        QVERIFY(last && last->isVisible());
        const QRect lastRect(last->mapTo(app.window(), QPoint(0, 0)), last->size());
        // The last row's bottom must lie above barTop; on failure both numbers are printed.
        QVERIFY2(lastRect.bottom() < barTop, qPrintable(QStringLiteral("%1 / %2").arg(lastRect.bottom()).arg(barTop)));
        app.screenshot(QStringLiteral("order_entry_over_tab_bar"));
        // A tap on the middle of the row, where the raised button would stand, opens the row's editor.
        const QPoint middleLow(lastRect.center().x(), lastRect.bottom() - 4);
        // childAt, reached through a round trip via global coordinates, finds the topmost widget
        // at that point. It must be the last row or inside it, not the raised button.
        QWidget *hit = app.window()->childAt(app.window()->mapFromGlobal(app.window()->mapToGlobal(middleLow)));
        QVERIFY(hit && (hit == last || last->isAncestorOf(hit)));
        QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFrom(app.window(), middleLow));
        app.advance(600);
        QVERIFY(app.waitFor([&] { return top<LVOrderEditTextViewController>(app) != nullptr; }));
        // No view with that class's popupTag may have appeared from the tap.
        QVERIFY(!app.findByTag(QORProSelectPhotoPositionView::popupTag));
        top<LVOrderEditTextViewController>(app)->navigationController()->popViewController(false);
        app.advance(400);
        QCOMPARE(top<LVEntryOrderInfoTableViewController>(app), form);

        // The new order's details, pushed by the save, end above the bar too.
        Entry e{nullptr, form};
        // The Entry built here has no navigation, since nameCustomer needs only the form.
        QVERIFY(nameCustomer(app, e, QStringLiteral("许清禾")));
        QVERIFY(chooseDate(app, form, chinaToday().addDays(6)));
        QVERIFY(confirmTime(app, form));
        QVERIFY(chooseOwnSet(app, form));
        QVERIFY(app.tap(form->saveButton()));
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        QVERIFY(app.alert()->tapAction("确认"));
        QVERIFY2(app.waitFor([&] { return top<LVOrderDetailsViewController>(app) != nullptr; }),
                 qPrintable(app.toast() + QString::number(app.requestsTo(kAdd).size())));
        auto *details = top<LVOrderDetailsViewController>(app);
        QVERIFY(app.waitFor([&] { return settled(details) && details->orderInformationView(); }));
        app.advance(600);
        QVERIFY(bar->isVisible());
        const QRect page(details->view()->mapTo(app.window(), QPoint(0, 0)), details->view()->size());
        // The details view's bottom must also lie above barTop.
        QVERIFY2(page.bottom() < barTop, qPrintable(QStringLiteral("%1 / %2").arg(page.bottom()).arg(barTop)));
        app.screenshot(QStringLiteral("order_entry_saved_details_over_tab_bar"));
    }

    // The orders tab after a new order was saved from it and the photographer came back through its details (whose
    // share of the new order has run): "进行中" holds the order, whichever way the form was opened.
    void anOrderSavedFromTheOrdersTabIsInItsOngoingListOnReturn_data()
    {
        QTest::addColumn<bool>("byRow");
        QTest::newRow("the bar's add button") << false;
        QTest::newRow("the add-order row") << true;
    }

    void anOrderSavedFromTheOrdersTabIsInItsOngoingListOnReturn()
    {
        QFETCH(bool, byRow);
        TestApp app;
        signIn();
        LVTabBarController *tabs = openOrdersTab(app);
        QVERIFY(tabs);
        LVOrderManagementViewController *list = nullptr;
        // Page 0 of the orders screen's page controller, or null before the screen has been found.
        const auto ongoing = [&] {
            return list ? qobject_cast<LVOrderManagementTableViewController *>(
                              list->pageController()->viewControllerAt(0))
                        : nullptr;
        };
        // The ids of the orders on that page; an empty set when the page is missing or holds none.
        const auto idsShown = [&] {
            QSet<qint64> ids;
            if (LVOrderManagementTableViewController *tab = ongoing())
                for (const LVOrderManagementModel &o : tab->orderArray())
                    ids.insert(o.ID);
            return ids;
        };
        // Waits for the orders screen to be on top and its ongoing page to have loaded at least
        // one order, so before is a real snapshot.
        QVERIFY(app.waitFor([&] {
            list = top<LVOrderManagementViewController>(app);
            return ongoing() && ongoing()->header() && !ongoing()->header()->isRefreshing() && !idsShown().isEmpty();
        }));
        const QSet<qint64> before = idsShown();

        if (byRow) {
            TableView *table = ongoing()->tableView();
            // The last row of section 0 is taken as the add-order row.
            const int addRow = table->numberOfRowsInSection(0) - 1;
            table->scrollToRowAtIndexPath(IndexPath(0, addRow), TableView::ScrollPosition::None, false);
            app.processEvents();
            QVERIFY(app.tap(table->cellForRowAtIndexPath(IndexPath(0, addRow))));
        } else {
            QVERIFY(app.tap(QStringLiteral("添加订单")));
        }
        app.advance(600);
        QVERIFY(app.waitFor([&] { return top<LVEntryOrderInfoTableViewController>(app) != nullptr; }));
        // As in formAndDetailsClearTheTabBar, the Entry needs only the form.
        Entry e{nullptr, top<LVEntryOrderInfoTableViewController>(app)};
        QVERIFY(nameCustomer(app, e, QStringLiteral("许清禾")));
        QVERIFY(chooseDate(app, e.form, chinaToday().addDays(6)));
        QVERIFY(confirmTime(app, e.form));
        QVERIFY(chooseOwnSet(app, e.form));
        QVERIFY(app.tap(e.form->saveButton()));
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        QVERIFY(app.alert()->tapAction("确认"));
        QVERIFY(app.waitFor([&] { return top<LVOrderDetailsViewController>(app) != nullptr; }));
        auto *details = top<LVOrderDetailsViewController>(app);
        const qint64 id = details->orderID().toLongLong();
        // The new id must not be one the list already showed.
        QVERIFY(id > 0 && !before.contains(id));
        // The details' share of the new order must have run once before going back.
        QVERIFY(app.waitFor([&] { return ShareClient::shared().posts().size() == 1; }));
        app.advance(600);

        // 返回 leaves the details, and the orders screen must be on top again.
        QVERIFY(app.tap(QStringLiteral("返回")));
        QVERIFY(app.waitFor([&] { return app.topViewController() == list; }));
        QVERIFY2(app.waitFor([&] { return idsShown().contains(id); }), "the new order is not in 进行中");
        // The ongoing page is the selected one on return.
        QCOMPARE(list->pageController()->selectedIndex(), 0);
        // QSet::contains with a set checks that every id shown before is still shown.
        QVERIFY(idsShown().contains(before));
        // Its row, scrolled to, names the customer.
        TableView *table = ongoing()->tableView();
        int row = 0;
        // Stops at the new order's row. Were the id missing, row would reach the list's size, and
        // the null cell would fail the check below.
        while (row < ongoing()->orderArray().size() && ongoing()->orderArray().at(row).ID != id)
            ++row;
        table->scrollToRowAtIndexPath(IndexPath(0, row), TableView::ScrollPosition::Middle, false);
        app.processEvents();
        auto *cell = qobject_cast<LVOrderTableViewCell *>(table->cellForRowAtIndexPath(IndexPath(0, row)));
        QVERIFY(cell);
        QCOMPARE(cell->nameLabel()->text(), QStringLiteral("许清禾"));
        app.screenshot(byRow ? QStringLiteral("orders_list_new_order_by_row")
                             : QStringLiteral("orders_list_new_order_by_button"));
    }

    void leaving_data()
    {
        QTest::addColumn<bool>("swipe");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("screensAfter");
        // One screen after means the form is gone; two means it stayed.
        QTest::newRow("back, leave") << false << "退出" << 1;
        QTest::newRow("back, stay") << false << "取消" << 2;
        QTest::newRow("swipe, leave") << true << "退出" << 1;
        QTest::newRow("swipe, stay") << true << "取消" << 2;
    }
    void leaving()
    {
        QFETCH(bool, swipe);
        QFETCH(QString, answer);
        QFETCH(int, screensAfter);
        TestApp app;
        signIn();
        Entry e = openEntry(app);
        // Both ways of going back must raise the same 未保存 alert.
        if (swipe)
            app.swipeBackFromLeftEdge();
        else
            QVERIFY(app.tap(app.findByObjectName(QStringLiteral("backButton"))));
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        QCOMPARE(app.alert()->alertTitle(), QStringLiteral("未保存"));
        QCOMPARE(app.alert()->message(), QStringLiteral("是否退出编辑？"));
        if (!swipe && answer == QStringLiteral("取消"))
            app.screenshot(QStringLiteral("order_entry_leave_alert"));
        QVERIFY(app.alert()->tapAction(answer));
        app.advance(600);
        // The stack size is waited for, since popping the form may take time after the answer.
        QVERIFY(app.waitFor([&] { return int(e.navigation->viewControllers().size()) == screensAfter; }));
    }

    // A set list still loading when another screen comes over the form is dropped without a word.
    void setListCancelledByAPushedScreen()
    {
        TestApp app;
        signIn();
        Entry e = openEntry(app);
        StandinReply slow = StandinReply::success(sets());
        // Held back 3000 ms, so the list is still on its way when the other screen is pushed.
        slow.delayMs = 3000;
        app.server().queueReply(kSeries, slow);
        QVERIFY(tapRow(app, e.form, 2, 3));
        QVERIFY(app.waitFor([&] { return !app.requestsTo(kSeries).isEmpty(); }));
        QStringList toasts;
        // Records every text the HUD shows until the disconnect below.
        auto connection = QObject::connect(&HUD::shared(), &HUD::shown, [&toasts](const QString &t) { toasts << t; });
        // A plain screen is pushed over the form while the set list is pending.
        e.navigation->pushViewController(new ViewController, false);
        app.advance(400);
        // A real 200 ms wait and the events after it let late work run before the checks.
        QTest::qWait(200);
        app.processEvents();
        QObject::disconnect(connection);
        // On failure every recorded toast is printed.
        QVERIFY2(!toasts.contains(QStringLiteral("网络不给力")), qPrintable(toasts.join(",")));
        QVERIFY(!e.form->currentPickerView());
        QVERIFY(noMask(app));
        QVERIFY(!HUD::isSpinning());
    }

    // The amounts of both forms follow the same rules.
    void amounts_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("price");     // the price shown before (typed first on the new order)
        QTest::addColumn<QString>("deposit");   // the deposit shown before (edit screen only)
        QTest::addColumn<bool>("onPrice");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("inField");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("shown");     // after 确定; empty: the field stays open
        // The edit screen's field holds nine digits, so the tenth typed is refused.
        QTest::newRow("edit: a tenth digit") << true << "" << "" << true << "1234567890" << "123456789" << ""
                                             << "123456789.00";
        // 123456789012345678 × 100 = 12345678901234567800, beyond the qint64 maximum of
        // 9223372036854775807, so the eighteenth digit is refused.
        QTest::newRow("entry: an eighteenth digit") << false << "" << "" << true << "123456789012345678"
                                                   << "12345678901234567" << "" << "12345678901234567.00";
        // onPrice false is the deposit row. The letter is refused with a toast and the digits
        // before it stay.
        QTest::newRow("edit: a letter") << true << "" << "" << false << "12a" << "12" << "只能输入数字" << "12.00";
        QTest::newRow("entry: a letter") << false << "" << "" << true << "7b" << "7" << "只能输入数字" << "7.00";
        // 确定 on an empty deposit field keeps the deposit the order already had.
        QTest::newRow("edit: done on an empty field") << true << "" << "" << false << "" << "" << "" << "500.00";
        // The order's deposit is 1000.00, so a price of 800 is refused: the toast comes and the
        // field stays open.
        QTest::newRow("edit: price below the deposit") << true << "" << "1000.00" << true << "800" << "800"
                                                       << "价格不能小于定金" << "";
        // A deposit equal to the price is allowed.
        QTest::newRow("edit: deposit equal to the price") << true << "900.00" << "" << false << "900" << "900" << ""
                                                          << "900.00";
        // In cents, 20000000 is below 20000001, so one cent is enough to refuse the price.
        QTest::newRow("edit: price a cent below a large deposit") << true << "" << "200000.01" << true << "200000"
                                                                  << "200000" << "价格不能小于定金" << "";
        // Every amount a field keeps fits in integer cents: the digit that would take it beyond is refused.
        QTest::newRow("entry: the largest amount that fits") << false << "" << "" << true << "92233720368547758"
                                                             << "92233720368547758" << "" << "92233720368547758.00";
        // 92233720368547758 × 100 = 9223372036854775800, under the qint64 maximum.
        // 92233720368547759 × 100 = 9223372036854775900 is over it, so the last digit is refused
        // and sixteen remain.
        QTest::newRow("entry: one yuan beyond what fits") << false << "" << "" << true << "92233720368547759"
                                                          << "9223372036854775" << "" << "9223372036854775.00";
        // 99999999999999999 × 100 is beyond the maximum too, so the seventeenth nine is refused.
        QTest::newRow("entry: seventeen nines") << false << "" << "" << true << "99999999999999999"
                                                << "9999999999999999" << "" << "9999999999999999.00";
        QTest::newRow("entry: 1200") << false << "" << "" << true << "1200" << "1200" << "" << "1200.00";
        // With no price, a deposit of 5 is refused, while the next row shows that 0 passes.
        QTest::newRow("entry: deposit without a price") << false << "" << "" << false << "5" << "5"
                                                        << "定金不能大于价格" << "";
        // Zero is not above the missing price, so it is taken as 0.00.
        QTest::newRow("entry: zero deposit without a price") << false << "" << "" << false << "0" << "0" << ""
                                                             << "0.00";
        // A price of 300 typed first, then a deposit of 301, one above it.
        QTest::newRow("entry: deposit above a typed price") << false << "300" << "" << false << "301" << "301"
                                                            << "定金不能大于价格" << "";
    }
    // Tab and Shift+Tab in an amount field, as a desktop user goes to the next field, leave the editor whole: the field
    // keeps the focus and its bar, typing goes on in it, nothing under the dimming takes a key, and 确定 by mouse ends
    // it with what was typed; the form then answers the mouse again. Escape is 取消.
    void tabKeepsTheFieldAndTheFormAnswersTheMouse_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<int>("key");
        QTest::newRow("new order, Tab") << false << int(Qt::Key_Tab);
        QTest::newRow("new order, Shift+Tab") << false << int(Qt::Key_Backtab);
        QTest::newRow("edit order, Tab") << true << int(Qt::Key_Tab);
        QTest::newRow("edit order, Shift+Tab") << true << int(Qt::Key_Backtab);
    }
    void tabKeepsTheFieldAndTheFormAnswersTheMouse()
    {
        QFETCH(bool, edit);
        QFETCH(int, key);
        TestApp app;
        signIn();
        PriceField price;
        QVERIFY(openPriceField(app, edit, price));
        // The screen on top before the keys; after them it must still be the same one.
        ViewController *form = app.topViewController();
        app.type(price.field, QStringLiteral("12"));
        // Three presses, so a single press that happened to land back on the field would not hide
        // a move.
        for (int i = 0; i < 3; ++i)
            app.key(Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        // Focus must stay on the amount field itself after the Tab keys.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(price.field));
        QVERIFY2(bar(app), "the bar stays with its field");
        // The 3 appends to the 12 typed before the Tab keys.
        app.key(Qt::Key_3);
        QCOMPARE(price.field->text(), QStringLiteral("123"));
        QCOMPARE(app.topViewController(), form);
        app.screenshot(edit ? QStringLiteral("orderedit-price-after-tab") : QStringLiteral("orderentry-price-after-tab"));
        QVERIFY(tapBar(app, QStringLiteral("确定")));
        // 确定 by mouse ends the edit, with .00 added to what was typed.
        QCOMPARE(price.value(), QStringLiteral("123.00"));
        QVERIFY(noMask(app));
        // The form answers the mouse: a row opens its editor again, and Escape ends it as 取消.
        if (edit) {
            auto *editor = top<LVOrderEditTableViewController>(app);
            app.advance(5000);   // the row's message has gone from over it
            QVERIFY(app.tap(editor->cellAt(1, 1)));
            app.advance(300);
            QVERIFY(editor->currentTextField());
        } else {
            QVERIFY(tapRow(app, price.entry.form, 2, 4));
            QVERIFY(price.entry.form->currentTextField());
        }
        // The 9 typed into the reopened field is thrown away by Escape, so the row keeps 123.00.
        app.key(Qt::Key_9);
        app.key(Qt::Key_Escape);
        app.advance(400);
        QVERIFY(noMask(app));
        QCOMPARE(price.value(), QStringLiteral("123.00"));
    }

    // The time and set wheels take the keys when they open: the arrows turn them, Return ends them as 确定 and Escape as
    // 取消; Tab stays on the wheel.
    void aWheelEndsWithReturnAndEscape_data()
    {
        QTest::addColumn<bool>("setWheel");
        QTest::addColumn<int>("key");
        QTest::newRow("time wheel, Return") << false << int(Qt::Key_Return);
        QTest::newRow("time wheel, Escape") << false << int(Qt::Key_Escape);
        QTest::newRow("set wheel, Return") << true << int(Qt::Key_Return);
        QTest::newRow("set wheel, Escape") << true << int(Qt::Key_Escape);
    }
    void aWheelEndsWithReturnAndEscape()
    {
        QFETCH(bool, setWheel);
        QFETCH(int, key);
        TestApp app;
        signIn();
        Entry e = openEntry(app);
        // Row 3 is the set wheel and row 1 the time wheel; only the set wheel needs a list queued.
        const int row = setWheel ? 3 : 1;
        if (setWheel)
            app.server().queueReply(kSeries, StandinReply::success(sets()));
        QVERIFY(tapRow(app, e.form, 2, row));
        // Both the mask and the picker must exist before the keys are sent.
        QVERIFY(app.waitFor([&] { return e.form->mask() != nullptr && e.form->currentPickerView() != nullptr; }));
        app.advance(400);
        QWidget *picker = e.form->currentPickerView();
        QWidget *focused = QApplication::focusWidget();
        // Focus is on the picker itself or on a widget inside it.
        QVERIFY2(focused && (focused == picker || picker->isAncestorOf(focused)), "the wheel takes the focus");
        const QString before = e.form->value(2, row);
        // Tab comes first, to show it does not take the focus away from the wheel.
        app.key(Qt::Key_Tab);
        app.key(Qt::Key_Right);
        app.key(Qt::Key_Down);
        app.advance(400);
        if (e.form->value(2, row) == before) {   // the last row of its column: the other way
            app.key(Qt::Key_Up);
            app.advance(400);
        }
        const QString turned = e.form->value(2, row);
        QVERIFY(turned != before);
        app.key(Qt::Key(key));
        app.advance(400);
        QVERIFY(noMask(app));
        // Return keeps the turned value; Escape brings back the value from before the wheel
        // opened.
        QCOMPARE(e.form->value(2, row), key == Qt::Key_Return ? turned : before);
    }

    // An input method hands over many digits at once: a text beyond integer cents is refused whole, never kept to
    // become "0.00" on 确定.
    void amountCommittedAtOnce_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("commit");
        QTest::addColumn<QString>("inField");
        // Twenty-one digits are refused whole in both forms, while amounts within each field's
        // bound are kept.
        QTest::newRow("entry: twenty-one digits") << false << "123456789012345678901" << "";
        QTest::newRow("entry: seventeen digits that fit") << false << "12345678901234567" << "12345678901234567";
        QTest::newRow("edit: twenty-one digits") << true << "123456789012345678901" << "";
        QTest::newRow("edit: eight digits") << true << "12345678" << "12345678";
    }
    void amountCommittedAtOnce()
    {
        QFETCH(bool, edit);
        QFETCH(QString, commit);
        QFETCH(QString, inField);
        TestApp app;
        signIn();
        PriceField price;
        QVERIFY(openPriceField(app, edit, price));
        TextField *field = price.field;
        const std::function<QString()> &value = price.value;
        const QString before = value();
        // An input method event with only a commit string hands over the whole text in one event,
        // the way an input method delivers finished text.
        QInputMethodEvent event;
        event.setCommitString(commit);
        QCoreApplication::sendEvent(field, &event);
        // A refused commit leaves the field empty.
        QCOMPARE(field->text(), inField);
        QVERIFY(tapBar(app, QStringLiteral("确定")));
        // An empty field keeps the row's earlier value on 确定; accepted digits come back with .00.
        QCOMPARE(value(), inField.isEmpty() ? before : inField + QStringLiteral(".00"));
    }

    // A text dropped on an amount field passes the field's vetting as typed text does: one beyond integer cents, or no
    // amount at all, never lands, so 确定 has nothing to refuse and the row keeps its amount rather than showing "0.00".
    void amountDroppedOnTheField_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("shown");
        // Twenty-one digits, letters and three decimals never land. Only 1200 lands and shows
        // 1200.00.
        QTest::newRow("entry: twenty-one digits") << false << "123456789012345678901" << "" << "";
        QTest::newRow("entry: letters") << false << "abc" << "" << "";
        QTest::newRow("entry: three decimals") << false << "6999.505" << "" << "";
        QTest::newRow("entry: an amount that fits") << false << "1200" << "" << "1200.00";
        QTest::newRow("edit: twenty-one digits") << true << "123456789012345678901" << "" << "";
        QTest::newRow("edit: letters") << true << "abc" << "" << "";
        QTest::newRow("edit: an amount that fits") << true << "1200" << "" << "1200.00";
    }
    void amountDroppedOnTheField()
    {
        QFETCH(bool, edit);
        QFETCH(QString, dropped);
        QFETCH(QString, toast);
        QFETCH(QString, shown);
        TestApp app;
        signIn();
        PriceField price;
        QVERIFY(openPriceField(app, edit, price));
        TextField *field = price.field;
        const std::function<QString()> &value = price.value;
        const QString before = value();
        const QString inFieldBefore = field->text();
        // The drag carries plain text only.
        QMimeData mime;
        mime.setText(dropped);
        const QPointF at(field->width() / 2.0, field->height() / 2.0);
        // Enter, move and drop are sent in the order a real drag delivers them.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &enter);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &move);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &drop);
        // A refused drop leaves the field's text as it was before the drag.
        QCOMPARE(field->text(), shown.isEmpty() ? inFieldBefore : dropped);
        HUD::clear();
        QStringList toasts;
        auto connection = QObject::connect(&HUD::shared(), &HUD::shown, [&toasts](const QString &t) { toasts << t; });
        QVERIFY(tapBar(app, QStringLiteral("确定")));
        QObject::disconnect(connection);
        // Empty texts the HUD reports are dropped before comparing.
        toasts.removeAll(QString());
        // Every row here expects no toast: a refused drop leaves 确定 nothing to object to.
        QCOMPARE(toasts, toast.isEmpty() ? QStringList() : QStringList{toast});
        QCOMPARE(value(), shown.isEmpty() ? before : shown);
    }

    void amounts()
    {
        QFETCH(bool, edit);
        QFETCH(QString, price);
        QFETCH(QString, deposit);
        QFETCH(bool, onPrice);
        QFETCH(QString, typed);
        QFETCH(QString, inField);
        QFETCH(QString, toast);
        QFETCH(QString, shown);
        TestApp app;
        signIn();
        TextField *field = nullptr;
        std::function<QString()> value;
        std::unique_ptr<Page> page;
        Entry entry;
        // In edit mode the order holds only the amounts the row gives.
        if (edit) {
            QJsonObject more;
            if (!price.isEmpty())
                more.insert("price", price.toDouble());
            if (!deposit.isEmpty())
                more.insert("deposit", deposit.toDouble());
            page = openDetails(app, order(2310, 3002, chinaTime(5, 10), more));
            QVERIFY(app.tap(app.findByObjectName(QStringLiteral("editOrderButton"))));
            QVERIFY(app.waitFor([&] { return top<LVOrderEditTableViewController>(app) != nullptr; }));
            app.advance(400);
            auto *editor = top<LVOrderEditTableViewController>(app);
            // On the edit screen row 1 is the price and row 2 the deposit.
            const int row = onPrice ? 1 : 2;
            app.tap(editor->cellAt(1, row));
            app.advance(300);
            field = editor->currentTextField();
            value = [editor, row] { return editor->seriseArr().value(row); };
        } else {
            entry = openEntry(app);
            if (!price.isEmpty())
                QVERIFY(typeNumber(app, entry.form, 2, 4, price));
            // On the new-order form row 4 is the price and row 5 the deposit.
            const int row = onPrice ? 4 : 5;
            QVERIFY(tapRow(app, entry.form, 2, row));
            field = entry.form->currentTextField();
            QPointer<LVEntryOrderInfoTableViewController> form = entry.form;
            value = [form, row] { return form->value(2, row); };
        }
        QVERIFY(field);
        HUD::clear();
        QStringList toasts;
        // Records every text the HUD shows until after 确定.
        auto connection = QObject::connect(&HUD::shared(), &HUD::shown, [&toasts](const QString &t) { toasts << t; });
        app.type(field, typed);
        // The field holds only what its rules let in from the typed text.
        QCOMPARE(field->text(), inField);
        if (QTest::currentDataTag() == QByteArray("edit: price below the deposit"))
            app.screenshot(QStringLiteral("order_amount_field"));
        // The toast goes before the bar is tapped.
        app.advance(5000);
        QVERIFY(tapBar(app, QStringLiteral("确定")));
        QObject::disconnect(connection);
        toasts.removeAll(QString());
        QCOMPARE(toasts, toast.isEmpty() ? QStringList() : QStringList{toast});
        // An empty shown means 确定 was refused: the field stays visible and the mask stays up.
        if (shown.isEmpty()) {
            QVERIFY(field->isVisible());
            QVERIFY(!noMask(app));
        } else {
            QCOMPARE(value(), shown);
            QVERIFY(noMask(app));
        }
    }
};

// QTEST_MAIN creates the application object and runs each private slot of TestOrderEntry, with its
// _data rows. The moc include is needed because the Q_OBJECT class is declared in this source
// file.
QTEST_MAIN(TestOrderEntry)
#include "tst_orderentry.moc"
