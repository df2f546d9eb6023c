// What a screen reader hears on real screens, walking the accessibility tree from the window as it does: no glyph of
// the icon font is read out, every control a person presses or types into has a Chinese name, and nothing it can
// press lies outside the window.
#include "frame/LVSettingTableViewController.h"
#include "frame/LVTabBarController.h"
#include "frame/LVUserSession.h"
#include "frame/QORTabBarView.h"
#include "frame/TKNavigationController.h"
#include "gridtouches.h"
#include "orders/LVEntryOrderInfoTableViewController.h"
#include "orders/LVOrderDetailsViewController.h"
#include "orders/LVOrderTableViewCell.h"
#include "orders/QOREvaluationViewController.h"
#include "platform/clock.h"
#include "platform/refreshcontrol.h"
#include "platform/scrollview.h"
#include "platform/storyboard.h"
#include "platform/tableview.h"
#include "platform/textfield.h"
#include "platform/webview.h"
#include "profile/QORHomePageController.h"
#include "profile/QORIndividualCenterController.h"
#include "schedule/ScheduleManagementViewController.h"
#include "schedule/calendar/QDCalendar.h"
#include "schedule/calendar/QDCalendarCollectionView.h"
#include "testapp.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// The request path that openOrderDetails queues its order-details replies under.
const QString kDetails = QStringLiteral("api/p/user/order/details");

void signIn()
{
    // Puts a signed-in user into the session. init clears the session before every test row, so
    // each row calls this after creating its TestApp.
    LVUserSession::addUserWithInformation(
        {{"token", "3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01"}, {"id", 10001}, {"user_name", "林摄影"}});
}

// One element the screen reader is offered.
struct Exposed
{
    QString name;
    // The role as the interface reported it when walked. It is printed as a plain integer in
    // failure messages.
    QAccessible::Role role;
    QRect rect;
    // Set by isPressable. Together with editable, it decides whether the element is held to the
    // control rules: a non-empty Chinese name, and lying inside the window.
    bool pressable = false;
    // True when the state says editable or the role is EditableText. A field can therefore count
    // as editable even if only one of the two is reported.
    bool editable = false;
    QString where;   // the widget's class and object name, for the failure message
};

// Counts an element as pressable in two cases. Either its role is one of the button-like roles
// listed here, or, failing that, its action interface offers the press action. For example, a
// StaticText that offers press is still a control.
bool isPressable(QAccessibleInterface *iface)
{
    switch (iface->role()) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::Link:
    case QAccessible::PageTab:
        return true;
    default:
        break;
    }
    // Fallback for elements whose role is not button-like but which still respond to press, such
    // as custom-drawn tappable views.
    if (QAccessibleActionInterface *actions = iface->actionInterface())
        return actions->actionNames().contains(QAccessibleActionInterface::pressAction());
    return false;
}

// Collects the tree depth-first in pre-order, each element before its children in child-index
// order. So out's first entry is always the interface passed in when it is valid and visible. The
// test removes that first entry as the window. Depth beyond 64 is cut off so a very deep or
// looping tree cannot recurse without end.
void walk(QAccessibleInterface *iface, QList<Exposed> &out, int depth = 0)
{
    if (!iface || !iface->isValid() || depth > 64)
        return;
    const QAccessible::State state = iface->state();
    // What is hidden, or says it lies off screen, is not offered, and neither is anything inside it.
    if (state.invisible || state.offscreen)
        return;
    Exposed e;
    // The Name text is what the screen reader speaks. Every check in the test reads only this
    // text, never Description or Value.
    e.name = iface->text(QAccessible::Name);
    e.role = iface->role();
    e.rect = iface->rect();
    e.pressable = isPressable(iface);
    e.editable = state.editable || e.role == QAccessible::EditableText;
    // Only interfaces backed by a QObject get a location. Others leave where empty, and the
    // failure message then shows empty quotes.
    if (QObject *object = iface->object())
        e.where = QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(object->metaObject()->className()),
                                                  object->objectName());
    out << e;
    // Invisible or offscreen children are pruned in the recursive call itself, together with their
    // whole subtree.
    for (int i = 0; i < iface->childCount(); ++i)
        walk(iface->child(i), out, depth + 1);
}

// Reports any UTF-16 unit in the Unicode Private Use Area, U+E000 to U+F8FF, which is where icon
// fonts place their glyphs. A single such character anywhere in the name is enough.
bool hasGlyph(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF)
            return true;
    return false;
}

// A name in English: Latin letters and not one Chinese character.
bool isEnglish(const QString &name)
{
    // Both expressions are static, so they are compiled once and shared across calls. A name needs
    // a run of at least two ASCII letters to count. For example, "OK" counts as English, "A" does
    // not, and "确定 OK" does not because it holds a CJK character.
    static const QRegularExpression latinWord(QStringLiteral("[A-Za-z]{2,}"));
    static const QRegularExpression chinese(QStringLiteral("[\\x{4E00}-\\x{9FFF}]"));
    return name.contains(latinWord) && !name.contains(chinese);
}

// A finished order whose id, 2011, is what openOrderDetails waits to see loaded into the details
// model.
QJsonObject reviewedOrder()
{
    return QJsonObject{{"id", 2011},
                       {"state", 3011},
                       {"execute_time", "2024-05-10T06:00:00.000+0000"},
                       {"execute_address", "西湖区龙井路 1 号"},
                       {"series_name", "森系婚纱"},
                       {"price", 6999},
                       {"deposit", 500},
                       {"customer_evaluate", "服务热情$&专业又亲切$&拍得很好，下次还来"},
                       {"wxCustomer", QJsonObject{{"nickname", "小林"}}},
                       {"customer", QJsonObject{{"name", "林晓"}, {"phone", "13571234560"}}}};
}

// Pushes the details screen without animation over a plain list screen. It succeeds once the
// header exists, is no longer refreshing and the model holds order 2011. The QPointer is tested
// first so that a controller destroyed during the wait ends the check instead of being
// dereferenced.
bool openOrderDetails(TestApp &app)
{
    auto *list = new ViewController;
    list->setTitle(QStringLiteral("订单"));
    auto *navigation = new TKNavigationController(list);
    app.setRoot(navigation);
    // Queues four identical replies on the details path, so that several requests to it during
    // loading can each be answered with the same order.
    for (int i = 0; i < 4; ++i)
        app.server().queueReply(kDetails, StandinReply::success(QJsonArray{reviewedOrder()}));
    auto *details = new LVOrderDetailsViewController;
    details->setOrderID(QStringLiteral("2011"));
    navigation->pushViewController(details, false);
    QPointer<LVOrderDetailsViewController> d(details);
    return app.waitFor([&] {
        return d && d->header() && !d->header()->isRefreshing() && d->insideModel().ID == 2011;
    });
}

// Opens the new-order form and taps one row to start editing it. Success means the form reports a
// current text field afterwards.
bool openPhoneEditor(TestApp &app)
{
    auto *list = new ViewController;
    list->setTitle(QStringLiteral("订单"));
    auto *navigation = new TKNavigationController(list);
    app.setRoot(navigation);
    auto *form = new LVEntryOrderInfoTableViewController(TableView::Style::Grouped);
    navigation->pushViewController(form, false);
    app.advance(400);
    // The row is scrolled into view without animation before it is looked up. A missing cell or a
    // failed tap makes the opening fail.
    form->tableView()->scrollToRowAtIndexPath(IndexPath(1, 1), TableView::ScrollPosition::None, false);
    app.processEvents();
    TableViewCell *cell = form->cellAt(1, 1);
    if (!cell || !app.tap(cell))
        return false;
    app.advance(400);
    return form->currentTextField() != nullptr;
}

// May 2016 of the schedule, the 24th open with two bookings; the 24th tapped, so that its day panel shows too.
bool openSchedule(TestApp &app)
{
    constexpr qint64 may2016Ms = 1463536800000;   // 2016-05-18 10:00 in GMT+8
    // Builds one schedule day entry. The date is written as local midnight at +08:00, with no
    // confirmed bookings and the given open count, state and orders.
    auto day = [](qint64 id, const QDate &date, qint64 open, qint64 state, const QJsonArray &orders) {
        return QJsonObject{{"id", id},
                           {"schedule_date", date.toString(Qt::ISODate) + "T00:00:00.000+0800"},
                           {"open_count", open},
                           {"confirm_count", 0},
                           {"order_id", QJsonArray()},
                           {"schedule_state", state},
                           {"orders", orders}};
    };
    auto booked = [](qint64 id, qint64 state, const QString &name) {
        return QJsonObject{{"id", id},
                           {"state", state},
                           {"serial_num", QString::number(id)},
                           {"execute_time", "2016-05-24T15:00:00.000+0800"},
                           {"customer_name", name},
                           {"avatar_url", ""}};
    };
    // The time endpoint is answered with the same instant as a double, while the local clock below
    // is set one hour (3,600,000 ms) earlier.
    app.server().queueReply(QStringLiteral("lumvane/time"), StandinReply::success(double(may2016Ms)));
    app.server().queueReply(QStringLiteral("api/p/user/schedule/list"),
                            StandinReply::success(QJsonArray{
                                day(77, QDate(2016, 5, 22), 3, 0, {}),
                                day(78, QDate(2016, 5, 24), 5, 2,
                                    QJsonArray{booked(501, 4000, "王小明"), booked(502, 3001, "李雷")})}));
    // The wall clock is fixed in the calendar's own time zone, so the month shown depends on this
    // value and not on the machine running the test.
    Clock::setManualWallTime(QDateTime::fromMSecsSinceEpoch(may2016Ms - 3600000, QDCalendar::timeZone()));
    auto *workbench = new ViewController;
    workbench->setTitle(QStringLiteral("工作台"));
    auto *navigation = new TKNavigationController(workbench);
    app.setRoot(navigation);
    QPointer<ScheduleManagementViewController> page = qobject_cast<ScheduleManagementViewController *>(
        Storyboard::instantiateInitial(QString::fromLatin1(ScheduleManagementViewController::kStoryboard)));
    if (!page)
        return false;
    navigation->pushViewController(page, false);
    app.processEvents();
    // Waits until the list request has actually been sent and the calendar's refresh has finished.
    // Only then are the days' cells in place to be located and tapped.
    if (!app.waitFor([&] {
            return page && page->calendar() && !app.requestsTo("api/p/user/schedule/list").isEmpty()
                   && !page->calendar()->refreshControl()->isRefreshing();
        }))
        return false;
    // The date's index path comes from the calendar itself. If it is missing or the tap fails, the
    // opening fails before the 400 ms left for the day panel to appear.
    const std::optional<IndexPath> path = page->calendar()->indexPathForDate(QDate(2016, 5, 24));
    if (!path || !GridTouches::tapItem(app, page->calendar()->collectionView(), *path))
        return false;
    app.advance(400);
    return true;
}

// The own home page, read down to offset (as a finger's scroll goes, through the offsets on the way).
bool openHomePage(TestApp &app, qreal offset)
{
    auto *navigation = new TKNavigationController(new ViewController);
    app.setRoot(navigation);
    QPointer<QORHomePageController> page = new QORHomePageController;
    page->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(page, false);
    if (!app.waitFor([&] { return page && page->isBuilt(); }))
        return false;
    app.advance(500);
    // Scrolls in steps of 40 points, clamped to offset. For 484 it sets 40, 80, … 480 and then
    // 484: thirteen calls, each followed by event processing, so scroll-driven effects update on
    // the way. An offset of 0 skips the loop.
    for (qreal y = 0; y < offset; y = qMin(offset, y + 40)) {
        page->scrollView()->setContentOffset(QPointF(0, qMin(offset, y + 40)));
        app.processEvents();
    }
    // Adds 1 to both sides because qFuzzyCompare cannot compare against zero. With offset 0 it
    // compares 1 with 1.
    return qFuzzyCompare(page->scrollView()->contentOffset().y() + 1, offset + 1);
}

bool openPersonalCentre(TestApp &app)
{
    // Selects the light web view backend before the personal centre is constructed, so any web
    // view it builds uses that backend.
    WebView::setDefaultBackend(WebView::Backend::Light);
    auto *centre = new QORIndividualCenterController;
    app.setRoot(new TKNavigationController(centre));
    app.advance(400);
    return true;
}

bool openSettings(TestApp &app)
{
    WebView::setDefaultBackend(WebView::Backend::Light);
    auto *centre = new QORIndividualCenterController;
    app.setRoot(new TKNavigationController(centre));
    app.advance(400);
    // Taps by visible text. The opening counts only if the settings table ends up as the top view
    // controller.
    if (!app.tap(QStringLiteral("设置")))
        return false;
    app.advance(400);
    return qobject_cast<LVSettingTableViewController *>(app.topViewController()) != nullptr;
}

// The application's tabs with the tab at index shown (0 the workbench, 2 the orders), as a signed-in photographer
// sees them.
bool openTab(TestApp &app, int index)
{
    auto *tabs = qobject_cast<LVTabBarController *>(Storyboard::instantiateInitial(QStringLiteral("Main")));
    if (!tabs)
        return false;
    app.setRoot(tabs);
    app.advance(400);
    // Tab 0 is already shown after instantiation, so only other tabs are tapped, using the bar
    // button whose tag equals the index.
    if (index != 0 && !app.tap(tabs->barView()->buttonWithTag(index)))
        return false;
    // The orders tab shows its list once the orders have come.
    return index != 2 || app.waitFor([&] { return !app.window()->findChildren<LVOrderTableViewCell *>().isEmpty(); });
}

bool openReviews(TestApp &app)
{
    // The navigation bar is hidden, and the single review is queued before the push, so the
    // screen's first request gets it.
    auto *workbench = new ViewController;
    workbench->setTitle(QStringLiteral("工作台"));
    auto *navigation = new TKNavigationController(workbench);
    navigation->setNavigationBarHidden(true, false);
    app.setRoot(navigation);
    app.server().queueReply(QStringLiteral("api/p/user/order/evaluation/list"),
                            StandinReply::success(QJsonArray{QJsonObject{
                                {"id", 1},
                                {"customer_evaluate", "服务热情$&专业又亲切$&拍得很好"},
                                {"customer_evaluate_star", 4},
                                {"customer_op_time", "2024-05-10T08:00:00.000+0800"},
                                {"customer", QJsonObject{{"id", 101}, {"nickname", "小林"}}},
                                {"work_info", QJsonObject{{"id", 7}, {"cover_url", ""}}}}}));
    QPointer<QOREvaluationViewController> reviews = new QOREvaluationViewController;
    reviews->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(reviews, false);
    return app.waitFor([&] { return reviews && reviews->tableView()->numberOfRowsInSection(0) > 0; });
}

} // namespace

class TestAccessibilityNames : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every data row of every test, so no signed-in user carries over from the
    // previous row.
    void init() { LVUserSession::cleanUserInformation(); }

    void screenReaderHearsNamesNotGlyphs_data()
    {
        // Each row names a screen key that the test body maps to one of the open functions. A key
        // it does not match leaves opened false and fails the row.
        QTest::addColumn<QString>("screen");
        QTest::newRow("a reviewed order's details") << "order details";
        QTest::newRow("the new order's phone editor") << "phone editor";
        QTest::newRow("the schedule") << "schedule";
        QTest::newRow("the own home page read past its cover") << "home page";
        QTest::newRow("the personal centre") << "personal centre";
        QTest::newRow("the settings") << "settings";
        QTest::newRow("the workbench") << "workbench";
        QTest::newRow("the order list") << "orders";
        QTest::newRow("the reviews") << "reviews";
    }
    void screenReaderHearsNamesNotGlyphs()
    {
        QFETCH(QString, screen);
        TestApp app;
        signIn();
        bool opened = false;
        if (screen == QLatin1String("order details"))
            opened = openOrderDetails(app);
        else if (screen == QLatin1String("phone editor"))
            opened = openPhoneEditor(app);
        else if (screen == QLatin1String("schedule"))
            opened = openSchedule(app);
        else if (screen == QLatin1String("home page"))
            opened = openHomePage(app, 484);
        else if (screen == QLatin1String("personal centre"))
            opened = openPersonalCentre(app);
        else if (screen == QLatin1String("settings"))
            opened = openSettings(app);
        else if (screen == QLatin1String("workbench"))
            opened = openTab(app, 0);
        else if (screen == QLatin1String("orders"))
            opened = openTab(app, 2);
        else if (screen == QLatin1String("reviews"))
            opened = openReviews(app);
        QVERIFY2(opened, qPrintable(screen));
        app.processEvents();
        // Spaces in the key become underscores in the screenshot name. For example, "order
        // details" gives accessibility_order_details.
        app.screenshot(QStringLiteral("accessibility_%1").arg(QString(screen).replace(QLatin1Char(' '), QLatin1Char('_'))));

        QList<Exposed> exposed;
        walk(QAccessible::queryAccessibleInterface(app.window()), exposed);
        QVERIFY(!exposed.isEmpty());
        // Taken from the same interface kind as the walked rects, so both are in the same screen
        // coordinates.
        const QRect window = QAccessible::queryAccessibleInterface(app.window())->rect();
        QStringList faults;
        int controls = 0;
        // The window itself carries the application's own name.
        exposed.removeFirst();
        for (const Exposed &e : exposed) {
            const QString what = QStringLiteral("%1 (%2, role %3, at %4,%5 %6x%7)")
                                     .arg(e.name, e.where)
                                     .arg(int(e.role))
                                     .arg(e.rect.x())
                                     .arg(e.rect.y())
                                     .arg(e.rect.width())
                                     .arg(e.rect.height());
            if (hasGlyph(e.name))
                faults << QStringLiteral("a glyph is read out: ") + what;
            // Elements that are neither pressable nor editable may go unnamed. They are only
            // checked against English names.
            if (!e.pressable && !e.editable) {
                if (isEnglish(e.name))
                    faults << QStringLiteral("named in English: ") + what;
                continue;
            }
            ++controls;
            // Trimmed first, so a name made only of spaces counts as no name.
            if (e.name.trimmed().isEmpty())
                faults << QStringLiteral("a control without a name: ") + what;
            else if (isEnglish(e.name))
                faults << QStringLiteral("a control named in English: ") + what;
            // Any overlap with the window passes. An empty rect never intersects, so a zero-sized
            // control is reported as outside too.
            if (!e.rect.intersects(window))
                faults << QStringLiteral("a control outside the window: ") + what;
        }
        // Guards against a walk that found no controls at all, in which case the fault list would
        // be empty without anything having been checked.
        QVERIFY(controls > 0);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The home page has a 返回 over its cover and one on the bar that fades in as the page is read further: at the top
    // the bar's is not drawn, and read past the cover the cover's has gone up out of the window. The screen reader is
    // offered the one that shows, once.
    void homePageOffersTheBackThatShows_data()
    {
        QTest::addColumn<qreal>("offset");
        QTest::newRow("at the top: the one over the cover") << qreal(0);
        QTest::newRow("read past the cover: the bar's") << qreal(484);
    }
    // Walks the whole tree, window included, and keeps only pressable elements named 返回. Exactly
    // one must be offered, and its centre must lie inside the window. A hidden or offscreen
    // duplicate is already pruned by walk and does not count.
    void homePageOffersTheBackThatShows()
    {
        QFETCH(qreal, offset);
        TestApp app;
        signIn();
        QVERIFY(openHomePage(app, offset));
        QList<Exposed> exposed;
        walk(QAccessible::queryAccessibleInterface(app.window()), exposed);
        const QRect window = QAccessible::queryAccessibleInterface(app.window())->rect();
        QList<QRect> backs;
        for (const Exposed &e : exposed)
            if (e.pressable && e.name == QStringLiteral("返回"))
                backs << e.rect;
        QCOMPARE(backs.size(), 1);
        QVERIFY(window.contains(backs.first().center()));
    }
};

// Creates the application object and runs every private slot, with init before each data row.
QTEST_MAIN(TestAccessibilityNames)
#include "tst_accessibilitynames.moc"
