/*
 * Drives the whole schedule page against a scripted test server: a time request, then a list
 * request for a 365-day window, then the calendar with its day and booked-day panels. Host signs
 * in, sets the phone's clock, pushes the page from its storyboard over a workbench, and waits
 * until the list has been asked for and the refresh spinner has stopped. The tests queue replies
 * for the time, list and manual-save paths before the action that sends them. They then check the
 * request bodies, the days the calendar derives, the alerts and toasts, how the panels move as
 * days are tapped, and the reports posted to the statistics path. A save that succeeds must be
 * followed by a fresh time and list request, so tests that save also queue replies for that
 * reload.
 */
#include "frame/TKNavigationController.h"
#include "orders/LVEntryOrderInfoTableViewController.h"
#include "platform/button.h"
#include "platform/clock.h"
#include "platform/refreshcontrol.h"
#include "platform/storyboard.h"
#include "platform/userdefaults.h"
#include "platform/window.h"
#include "schedule/OpenSetingViewController.h"
#include "schedule/ReserveOfDateViewController.h"
#include "schedule/ReserveViewController.h"
#include "schedule/ScheduleManagementViewController.h"
#include "schedule/StatusOfDateViewController.h"
#include "schedule/calendar/QDCalendarCell.h"
#include "schedule/calendar/QDCalendarCollectionView.h"
#include "gridtouches.h"
#include "manualanimations.h"
#include "logcapture.h"
#include "testapp.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>

namespace {

// Request paths matched by the test server; each reply is queued on one of these before the call
// that uses it.
const QString kTime = QStringLiteral("lumvane/time");
const QString kList = QStringLiteral("api/p/user/schedule/list");
const QString kManual = QStringLiteral("api/p/user/schedule/manual");
const QString kOperatePath = QStringLiteral("api/statistics/ios/operate");

// 2023-11-15 06:13:20.999 in the server's zone.
constexpr qint64 kServerMs = 1700000000999;
// 2016-05-18 10:00 in the server's zone: the window holds 2016-05-20.
constexpr qint64 kMay2016Ms = 1463536800000;

// Turns milliseconds into a time in the calendar's zone, so the phone's clock and expected days
// match what the page computes.
QDateTime at(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, QDCalendar::timeZone());
}

// One day as the list path returns it: schedule_date is midnight +0800, confirm_count and order_id
// are left empty, and schedule_state drives how the calendar classes the day.
QJsonObject listed(qint64 id, const QDate &date, qint64 open, qint64 state, const QJsonArray &orders = {})
{
    return QJsonObject{{"id", id},
                       {"schedule_date", date.toString(Qt::ISODate) + "T00:00:00.000+0800"},
                       {"open_count", open},
                       {"confirm_count", 0},
                       {"order_id", QJsonArray()},
                       {"schedule_state", state},
                       {"orders", orders}};
}

// One booked order in a day's orders array; serial_num is the id as text, and every order shares
// one execute time.
QJsonObject bookedOrder(qint64 id, qint64 state, const QString &name)
{
    return QJsonObject{{"id", id},
                       {"state", state},
                       {"serial_num", QString::number(id)},
                       {"execute_time", "2016-05-24T15:00:00.000+0800"},
                       {"customer_name", name},
                       {"avatar_url", ""}};
}

// Puts a token and user id into userInfomation before the page opens.
void signIn()
{
    UserDefaults::standard().setObject(QStringLiteral("userInfomation"),
                                       QVariantMap{{QStringLiteral("token"), QStringLiteral("3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01")},
                                                   {QStringLiteral("id"), 10001}});
}

// May 2016 around the server's day: the 22nd open with limit 3, the 24th with three bookings awaiting or
// confirmed, the 25th awaiting, the 26th full; every other day closed.
QJsonArray may2016()
{
    // Ids 77 to 80 are the record ids that manual saves send back in "ids"; 77 is the open day and
    // 78 the day with three bookings.
    return QJsonArray{listed(77, QDate(2016, 5, 22), 3, 0),
                      listed(78, QDate(2016, 5, 24), 5, 2,
                             QJsonArray{bookedOrder(501, 4000, "王小明"), bookedOrder(502, 3001, "李雷"),
                                        bookedOrder(503, 4000, "韩梅梅")}),
                      listed(79, QDate(2016, 5, 25), 2, 1, QJsonArray{bookedOrder(504, 3000, "张伟")}),
                      listed(80, QDate(2016, 5, 26), 1, 3, QJsonArray{bookedOrder(505, 4000, "刘洋")})};
}

// The workbench with the schedule page pushed over it; the phone's clock stands where the test puts it.
struct Host
{
    TestApp app;
    TKNavigationController *navigation = nullptr;
    // A QPointer, so refreshing() and other checks see null once the page is popped and deleted.
    QPointer<ScheduleManagementViewController> page;

    explicit Host(const QSize &screen = QSize(375, 667))
        : app(screen)
    {
        signIn();
    }

    // The wall clock is fixed before the page exists, so the page reads the test's time when it
    // first computes its window.
    void open(const QDateTime &phone)
    {
        Clock::setManualWallTime(phone);
        auto *workbench = new ViewController;
        workbench->setTitle(QStringLiteral("工作台"));
        navigation = new TKNavigationController(workbench);
        app.setRoot(navigation);
        page = qobject_cast<ScheduleManagementViewController *>(
            Storyboard::instantiateInitial(QString::fromLatin1(ScheduleManagementViewController::kStoryboard)));
        // Pushed without animation; processEvents lets the page start its time request.
        navigation->pushViewController(page, false);
        app.processEvents();
    }

    // Opens the page on May 2016's schedule, the phone a little behind the server.
    bool openMay2016(const QJsonArray &days = may2016())
    {
        // Both replies are queued before open(), because the page asks for the time and then the
        // list on its own.
        app.server().queueReply(kTime, StandinReply::success(double(kMay2016Ms)));
        app.server().queueReply(kList, StandinReply::success(days));
        // The phone is set 3600000 ms (one hour) behind the server, so the window starts from the
        // server's time.
        open(at(kMay2016Ms - 3600000));
        return settled(1);
    }

    // False while the page or its calendar is missing, so it can be polled during setup and
    // teardown.
    bool refreshing() const
    {
        RefreshHeader *control = page && page->calendar() ? page->calendar()->refreshControl() : nullptr;
        return control && control->isRefreshing();
    }

    // The list has been asked for this often and the spinner has stopped.
    bool settled(int lists)
    {
        // Uses >= so a caller waiting for the first list also passes if a later reload has
        // started.
        return app.waitFor([&] { return app.requestsTo(kList).size() >= lists && !refreshing(); });
    }

    // Fails when the date has no index path, for example outside the window, instead of tapping a
    // wrong cell.
    bool tapDay(const QDate &date)
    {
        QDCalendar *calendar = page->calendar();
        const std::optional<IndexPath> path = calendar->indexPathForDate(date);
        return path && GridTouches::tapItem(app, calendar->collectionView(), *path);
    }

    // Requires both a visible view and that the page names this panel as current, so a panel that
    // is still sliding away does not count.
    bool shows(ViewController *panel) const
    {
        return panel->view()->isVisible() && page->currentDateViewController() == panel;
    }

    // Picks out the external_data of each statistics request whose type matches the code, in the
    // order they were sent.
    QList<QJsonObject> reports(const QString &code) const
    {
        QList<QJsonObject> found;
        for (const StandinRequest &request : app.requestsTo(kOperatePath))
            if (request.json.toObject().value("type").toString() == code)
                found << request.json.toObject().value("external_data").toObject();
        return found;
    }
};

} // namespace

class TestScheduleManagement : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the phone's time, the expected start and end sent with the list request, and
    // the calendar's first day.
    void windowStartsAtTheLaterClock_data()
    {
        QTest::addColumn<qint64>("phoneMs");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QDate>("first");
        // Phone 3 days behind: start is the server's 1700000000999 with the milliseconds dropped,
        // 1700000000000, and end is start + 364 × 86400000 = 1731449600000.
        QTest::newRow("phone behind: the server's time, to the second")
            << kServerMs - 86400000 * 3 << "1700000000000" << "1731449600000" << QDate(2023, 11, 15);
        // Phone 2 days ahead: start is the phone's own 1700172800999 with its milliseconds kept,
        // and end again adds 364 days.
        QTest::newRow("phone ahead: the phone's time")
            << kServerMs + 86400000 * 2 << "1700172800999" << "1731622400999" << QDate(2023, 11, 17);
    }
    void windowStartsAtTheLaterClock()
    {
        QFETCH(qint64, phoneMs);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QDate, first);
        Host host;
        host.app.server().queueReply(kTime, StandinReply::success(double(kServerMs)));
        host.app.server().queueReply(kList, StandinReply::success(QJsonArray()));
        host.open(at(phoneMs));
        QVERIFY(host.settled(1));
        // date is empty and start and end are sent as strings of milliseconds.
        QCOMPARE(host.app.requestsTo(kList).first().json.toObject(),
                 (QJsonObject{{"date", ""}, {"start", start}, {"end", end}}));
        QCOMPARE(host.page->calendar()->minimumDate(), first);
        // The calendar spans 365 days: the first day plus 364.
        QCOMPARE(host.page->calendar()->maximumDate(), first.addDays(364));
    }

    // An empty list reply marks every day in the window as closed.
    void anEmptyListClosesTheWholeYear()
    {
        Host host;
        host.app.server().queueReply(kTime, StandinReply::success(double(kServerMs)));
        host.app.server().queueReply(kList, StandinReply::success(QJsonArray()));
        host.open(at(kServerMs - 1000));
        QVERIFY(host.settled(1));
        const QList<QDate> closed = host.page->calendar()->lv_PlaceHolder();
        // 365 entries and 365 distinct dates, so each day of the window appears exactly once.
        QCOMPARE(closed.size(), 365);
        QCOMPARE(QSet<QDate>(closed.begin(), closed.end()).size(), 365);
        QCOMPARE(closed.first(), QDate(2023, 11, 15));
        QCOMPARE(closed.last(), QDate(2024, 11, 13));
        // The checks take in a year's end and a leap day, so the day list is not built by a fixed
        // month length.
        QVERIFY(closed.contains(QDate(2023, 12, 31)));
        QVERIFY(closed.contains(QDate(2024, 1, 1)));
        QVERIFY(closed.contains(QDate(2024, 2, 29)));
    }

    // Checks how May 2016's four records map onto the calendar's closed, unconfirmed and confirmed
    // lists and onto subtitles.
    void derivesTheDaysFromTheList()
    {
        Host host;
        QVERIFY(host.openMay2016());
        QDCalendar *calendar = host.page->calendar();
        // The listed open day (state 0) is not closed, while an unlisted neighbour is.
        QVERIFY(!calendar->lv_PlaceHolder().contains(QDate(2016, 5, 22)));
        QVERIFY(calendar->lv_PlaceHolder().contains(QDate(2016, 5, 21)));
        // State 1 lands in lv_Unconfirmed, and states 2 and 3 both land in lv_Confirm, in date
        // order.
        QCOMPARE(calendar->lv_Unconfirmed(), QList<QDate>{QDate(2016, 5, 25)});
        QCOMPARE(calendar->lv_Confirm(), (QList<QDate>{QDate(2016, 5, 24), QDate(2016, 5, 26)}));
        // Only state 3 gets the "已满" subtitle; a state-2 day has an empty subtitle.
        QCOMPARE(host.page->subtitleForDate(calendar, QDate(2016, 5, 26)), QStringLiteral("已满"));
        QCOMPARE(host.page->subtitleForDate(calendar, QDate(2016, 5, 24)), QString());
        calendar->scrollToDate(QDate(2016, 5, 18));
        host.app.processEvents();
        host.app.screenshot(QStringLiteral("schedule_page"));
    }

    // A full day's "已满" reads at the appearance's subtitle size, and no font on the page is ever given a size of 0
    // or less on the way (Qt would say so in the log and draw at a size of its own).
    void fullDayReadsAtTheSubtitleSize()
    {
        // Constructed before Host, so messages from the page's setup and every scroll below are
        // captured.
        LogCapture log;

        Host host;
        QVERIFY(host.openMay2016());
        QDCalendar *calendar = host.page->calendar();
        calendar->scrollToDate(QDate(2016, 5, 18));
        host.app.processEvents();
        QDCalendarCell *full = nullptr;
        for (QDCalendarCell *cell : calendar->visibleCells())
            if (cell->date() == QDate(2016, 5, 26) && cell->isVisible())
                full = cell;
        QVERIFY(full);
        QLabel *subtitle = full->subtitleLabel();
        QVERIFY(subtitle->isVisible());
        QCOMPARE(subtitle->text(), QStringLiteral("已满"));
        // pixelSize is compared as a qreal, so the appearance's size must be a whole number of
        // pixels.
        QCOMPARE(qreal(subtitle->font().pixelSize()), calendar->appearance()->subtitleFontSize());
        QCOMPARE(subtitle->font(), calendar->appearance()->subtitleFont());
        host.app.screenshot(QStringLiteral("schedule_page_full_day"));
        // Through every page of the calendar, as a tour of the schedule does it.
        calendar->scrollToDate(QDate(2016, 12, 1));
        host.app.processEvents();
        calendar->scrollToDate(QDate(2016, 5, 18));
        host.app.processEvents();
        // Any Qt warning containing "size <= 0" fails the test, and the warning text is shown.
        const QStringList badSizes = log.linesWith(QStringLiteral("size <= 0"));
        QVERIFY2(badSizes.isEmpty(), qPrintable(badSizes.join(QLatin1Char('\n'))));
    }

    // A refused time request shows an alert with 重试 and 返回, stops the spinner and never asks for
    // the list.
    void refusedTimeOffersRetryAndBack()
    {
        Host host;
        host.app.server().queueReply(kTime, StandinReply::failure(QStringLiteral("维护中")));
        host.open(at(kServerMs));
        QVERIFY(host.app.waitFor([&] { return host.app.alert() != nullptr; }));
        QCOMPARE(host.app.alert()->alertTitle(), QStringLiteral("提示"));
        QCOMPARE(host.app.alert()->message(), QStringLiteral("网络时间获取失败"));
        QVERIFY(!host.refreshing());
        QVERIFY(host.app.requestsTo(kList).isEmpty());
        // Again: refused once more, then "返回" leaves the page.
        host.app.server().queueReply(kTime, StandinReply::failure(QStringLiteral("维护中")));
        // 重试 must send a second time request; that one is refused too and brings the alert back.
        QVERIFY(host.app.alert()->tapAction(QStringLiteral("重试")));
        QVERIFY(host.app.waitFor([&] { return host.app.requestsTo(kTime).size() == 2 && host.app.alert(); }));
        // 返回 pops the page, leaving only the workbench on the stack.
        QVERIFY(host.app.alert()->tapAction(QStringLiteral("返回")));
        QVERIFY(host.app.waitFor([&] { return host.navigation->viewControllers().size() == 1; }));
    }

    // A time of 1e300 does not fit in a 64-bit integer and must be handled like a refused time.
    void aTimeBeyondAnyIntegerIsNoTime()
    {
        Host host;
        host.app.server().queueReply(kTime, StandinReply::success(1e300));
        host.open(at(kServerMs));
        QVERIFY(host.app.waitFor([&] { return host.app.alert() != nullptr; }));
        QCOMPARE(host.app.alert()->message(), QStringLiteral("网络时间获取失败"));
        QVERIFY(host.app.requestsTo(kList).isEmpty());
        // serverToday stays null, so nothing later treats 1e300 as a real day.
        QVERIFY(host.page->serverToday().isNull());
    }

    // A dropped time request falls back to the phone's clock with a toast, and the list is still
    // loaded.
    void timeTransportFailureUsesThePhone()
    {
        Host host;
        host.app.server().queueReply(kTime, StandinReply::dropped());
        host.app.server().queueReply(kList, StandinReply::success(QJsonArray()));
        // The phone is set 10 days behind the server, so a window started from the server would
        // fail the checks below.
        const QDateTime phone = at(kServerMs - 86400000LL * 10);
        host.open(phone);
        QVERIFY(host.app.waitFor([&] { return !host.app.toast().isEmpty(); }));
        QCOMPARE(host.app.toast(), QStringLiteral("网络时间获取失败以手机时间为基准，可能产生档期偏差"));
        QVERIFY(host.settled(1));
        const QJsonObject sent = host.app.requestsTo(kList).first().json.toObject();
        const qint64 start = sent.value("start").toString().toLongLong();
        // The start may differ from the phone's time by up to a minute, because the page reads the
        // clock itself.
        QVERIFY(qAbs(start - phone.toMSecsSinceEpoch()) < 60000);
        // The window is still 364 days from start to end.
        QCOMPARE(sent.value("end").toString().toLongLong() - start, 364LL * 86400000);
        QVERIFY(host.page->serverToday().isNull());
        QCOMPARE(host.page->calendar()->minimumDate(), QDCalendar::dayOf(phone));
    }

    // A dropped list request shows a single-action alert, and its one button leaves the page.
    void listTransportFailureLeaves()
    {
        Host host;
        host.app.server().queueReply(kTime, StandinReply::success(double(kServerMs)));
        host.app.server().queueReply(kList, StandinReply::dropped());
        host.open(at(kServerMs));
        QVERIFY(host.app.waitFor([&] { return host.app.alert() != nullptr; }));
        QCOMPARE(host.app.alert()->alertTitle(), QStringLiteral("提示"));
        QCOMPARE(host.app.alert()->message(), QStringLiteral("网络不给力"));
        // Exactly one action, so there is no retry path here.
        QCOMPARE(host.app.alert()->actions().size(), 1);
        QVERIFY(!host.refreshing());
        QVERIFY(host.app.alert()->tapAction(QStringLiteral("知道了")));
        QVERIFY(host.app.waitFor([&] { return host.navigation->viewControllers().size() == 1; }));
    }

    // A refused reload keeps the days from the previous list instead of clearing them.
    void refusedListKeepsTheDays()
    {
        Host host;
        QVERIFY(host.openMay2016());
        const QList<QDate> closed = host.page->calendar()->lv_PlaceHolder();
        host.app.server().queueReply(kTime, StandinReply::success(double(kMay2016Ms)));
        host.app.server().queueReply(kList, StandinReply::failure(QStringLiteral("档期查询失败")));
        host.page->calendar()->startPullToRefresh();
        QVERIFY(host.app.waitFor([&] { return host.app.toast() == QStringLiteral("档期查询失败"); }));
        QVERIFY(host.settled(2));
        // The closed days are compared as a whole list, and the two confirmed days are still
        // there.
        QCOMPARE(host.page->calendar()->lv_PlaceHolder(), closed);
        QCOMPARE(host.page->calendar()->lv_Confirm().size(), 2);
        // The record for the open day stays reachable, so a save after the failed reload can still
        // find its id.
        QVERIFY(host.page->recordForDay(QDate(2016, 5, 22)));
    }

    // When the very first list is refused, the page still shows the whole window closed and
    // nothing confirmed.
    void aRefusedFirstListShowsTheYearClosed()
    {
        Host host;
        host.app.server().queueReply(kTime, StandinReply::success(double(kServerMs)));
        host.app.server().queueReply(kList, StandinReply::failure(QStringLiteral("档期查询失败")));
        host.open(at(kServerMs - 1000));
        QVERIFY(host.settled(1));
        QCOMPARE(host.app.toast(), QStringLiteral("档期查询失败"));
        QCOMPARE(host.page->calendar()->lv_PlaceHolder().size(), 365);
        QVERIFY(host.page->calendar()->lv_Confirm().isEmpty());
    }

    // Two unlisted days and one listed day (limit 3) are selected together, raised to 2 and saved
    // in one manual request.
    void openingThreeDaysOneListed()
    {
        Host host;
        QVERIFY(host.openMay2016());
        QVERIFY(host.tapDay(QDate(2016, 5, 20)));
        QVERIFY(host.tapDay(QDate(2016, 5, 21)));
        QVERIFY(host.tapDay(QDate(2016, 5, 22)));
        StatusOfDateViewController *status = host.page->statusOfDateViewController();
        QVERIFY(host.shows(status));
        // A mixed selection shows the range of limits, from 0 for the closed days to 3 for the
        // open one.
        QCOMPARE(status->orderLabel()->text(), QStringLiteral("0 - 3单"));
        host.page->calendar()->scrollToDate(QDate(2016, 5, 18));
        host.app.processEvents();
        host.app.screenshot(QStringLiteral("schedule_page_status_range"));
        // Two adds on the range set the count to "2单".
        QVERIFY(host.app.tap(status->addButton()));
        QVERIFY(host.app.tap(status->addButton()));
        QCOMPARE(status->orderLabel()->text(), QStringLiteral("2单"));
        host.app.server().queueReply(kTime, StandinReply::success(double(kMay2016Ms)));
        host.app.server().queueReply(kList, StandinReply::success(may2016()));
        QVERIFY(host.app.tap(status->saveButton()));
        // The panel leaves and the selection clears without waiting for the server.
        QVERIFY(host.page->calendar()->selectedDates().isEmpty());
        QVERIFY(!host.page->currentDateViewController());
        QVERIFY(host.app.waitFor([&] { return host.app.requestsTo(kManual).size() == 1; }));
        // The listed day is sent by its id 77, and the two unlisted days as midnight milliseconds
        // 86400000 apart; open_num is the saved count.
        QCOMPARE(host.app.requestsTo(kManual).first().json.toObject(),
                 (QJsonObject{{"ids", QJsonArray{77}},
                              {"dates", QJsonArray{1463673600000.0, 1463760000000.0}},
                              {"open_num", 2}}));
        // Success reloads the schedule.
        QVERIFY(host.settled(2));
        // The reload after a successful save asks for the time again, making two time requests in
        // all.
        QCOMPARE(host.app.requestsTo(kTime).size(), 2);
        // Reports name the selected days in the order they were tapped, as Date0, Date1 and Date2.
        const QJsonObject dayMap{{"2016-05-20", "Date0"}, {"2016-05-21", "Date1"}, {"2016-05-22", "Date2"}};
        // Waits for 21034, then checks that 21029 and 21034 each went out once with the same day
        // map.
        QVERIFY(host.app.waitFor([&] { return host.reports("21034").size() == 1; }));
        QCOMPARE(host.reports("21029"), QList<QJsonObject>{dayMap});
        QCOMPARE(host.reports("21034"), QList<QJsonObject>{dayMap});
        QVERIFY(host.reports("21030").isEmpty());
        // 21022 is sent once per tapped day, each carrying that day as "Date".
        QCOMPARE(host.reports("21022").size(), 3);
        QCOMPARE(host.reports("21022").first(), (QJsonObject{{"Date", "2016-05-20"}}));
    }

    // Space held on 增加单数 raises the day's count to its limit, where the button turns off: the focus goes to no other
    // control (返回 followed it), so the Spaces after it leave nothing. The person stays on the schedule with 20单
    // shown and not yet saved.
    void aCountRaisedByKeyStaysOnTheScheduleAtItsLimit()
    {
        Host host;
        QVERIFY(host.openMay2016());
        QVERIFY(host.tapDay(QDate(2016, 5, 20)));
        StatusOfDateViewController *status = host.page->statusOfDateViewController();
        QVERIFY(host.app.waitFor([&] { return host.shows(status) && !ScreenChanges::isChanging(); }));
        auto *add = status->addButton();
        // The add button gets focus through Tab focus, so Space presses act on it.
        add->setFocus(Qt::TabFocusReason);
        // The control: short of the limit the button stays on and keeps the focus.
        for (int i = 0; i < 40 && status->orderLabel()->text() != QStringLiteral("19单"); ++i)
            host.app.key(Qt::Key_Space);
        QCOMPARE(status->orderLabel()->text(), QStringLiteral("19单"));
        QVERIFY(add->isEnabled());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(add));
        // Six more presses go past the limit of 20; advance(600) lets any delayed effect of them
        // happen.
        for (int i = 0; i < 6; ++i)
            host.app.key(Qt::Key_Space);
        host.app.advance(600);
        QCOMPARE(status->orderLabel()->text(), QStringLiteral("20单"));
        QVERIFY(!add->isEnabled());
        // The page is still on top, so no press reached a back control.
        QCOMPARE(host.navigation->topViewController(), host.page.data());
        QVERIFY(host.shows(status));
        // Reaching the limit by key sends no save.
        QVERIFY(host.app.requestsTo(kManual).isEmpty());
        host.app.screenshot(QStringLiteral("schedule_page_count_at_its_limit_by_key"));
    }

    // A quick second tap on "保存" while the panel slides away reaches nothing: the days are saved once, and no empty
    // save follows.
    void aDoubleTapOnSaveSavesOnce()
    {
        Host host;
        QVERIFY(host.openMay2016());
        // Created after the page opens, so the panel's show and hide animations advance only when
        // step() is called.
        ManualAnimations animations;
        QVERIFY(host.tapDay(QDate(2016, 5, 20)));
        StatusOfDateViewController *status = host.page->statusOfDateViewController();
        // Stepping to 1000 ms finishes the show animation, so the panel stands still before the
        // first tap.
        animations.step(0);
        animations.step(1000);
        QVERIFY(host.shows(status));
        QVERIFY(!ScreenChanges::isChanging());
        QVERIFY(host.app.tap(status->addButton()));
        host.app.server().queueReply(kTime, StandinReply::success(double(kMay2016Ms)));
        host.app.server().queueReply(kList, StandinReply::success(may2016()));
        QVERIFY(host.app.tap(status->saveButton()));
        // 50 ms into the hide, the screen is still changing when the second tap lands.
        animations.step(0);
        animations.step(50);
        QVERIFY(ScreenChanges::isChanging());
        // The finger that does not wait for the panel to hold still.
        QWidget *save = status->saveButton();
        // Taps the window at the point where save was, without going through the button, as a
        // finger would.
        host.app.tapAt(save->mapTo(host.app.window(), save->rect().center()));
        animations.step(1000);
        QVERIFY(!ScreenChanges::isChanging());
        QVERIFY(host.settled(2));
        // One manual request holding one date proves that the second tap sent neither a duplicate
        // nor an empty save.
        QCOMPARE(host.app.requestsTo(kManual).size(), 1);
        QCOMPARE(host.app.requestsTo(kManual).first().json.toObject().value("dates").toArray(),
                 QJsonArray{1463673600000.0});
    }

    // Closing either unlisted days only, or an unlisted day together with the listed open day.
    void closing_data()
    {
        QTest::addColumn<QList<QDate>>("days");
        QTest::addColumn<bool>("sent");
        QTest::newRow("closed days only send nothing") << QList<QDate>{QDate(2016, 5, 20), QDate(2016, 5, 21)} << false;
        QTest::newRow("a mixed selection sends the listed ids") << QList<QDate>{QDate(2016, 5, 20), QDate(2016, 5, 22)}
                                                                << true;
    }
    // Selects the days, makes sure the close option is chosen, and saves with a count of 0.
    void closing()
    {
        QFETCH(QList<QDate>, days);
        QFETCH(bool, sent);
        Host host;
        QVERIFY(host.openMay2016());
        for (const QDate &day : days)
            QVERIFY(host.tapDay(day));
        StatusOfDateViewController *status = host.page->statusOfDateViewController();
        // Close is tapped only when it is not already selected, because the panel may start on it
        // for closed days.
        if (status->isOpenSelected() || !status->isCloseSelected())
            QVERIFY(host.app.tap(status->closeButton()));
        QCOMPARE(status->orderLabel()->text(), QStringLiteral("0单"));
        QVERIFY(host.app.tap(status->saveButton()));
        host.app.processEvents();
        // Closing only unlisted days sends no manual request and starts no refresh.
        if (!sent) {
            QVERIFY(!host.refreshing());
            host.app.processEvents();
            QVERIFY(host.app.requestsTo(kManual).isEmpty());
        } else {
            QVERIFY(host.app.waitFor([&] { return host.app.requestsTo(kManual).size() == 1; }));
            QCOMPARE(host.app.requestsTo(kManual).first().json.toObject(),
                     (QJsonObject{{"ids", QJsonArray{77}}, {"dates", QJsonArray()}, {"open_num", 0}}));
        }
        // Both 21034 and 21030 are reported once in either case.
        QVERIFY(host.app.waitFor([&] { return host.reports("21034").size() == 1; }));
        QCOMPARE(host.reports("21030").size(), 1);
    }

    // A refused save shows the server's message, and a dropped one shows the network message.
    void saveOutcomes_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused: the server's words") << StandinReply::failure(QStringLiteral("档期已被占用")) << "档期已被占用";
        QTest::newRow("transport failure") << StandinReply::dropped() << "网络不给力";
    }
    void saveOutcomes()
    {
        QFETCH(StandinReply, reply);
        QFETCH(QString, toast);
        Host host;
        QVERIFY(host.openMay2016());
        QVERIFY(host.tapDay(QDate(2016, 5, 22)));
        host.app.server().queueReply(kManual, reply);
        QVERIFY(host.app.tap(host.page->statusOfDateViewController()->addButton()));
        QVERIFY(host.app.tap(host.page->statusOfDateViewController()->saveButton()));
        QVERIFY(host.app.waitFor([&] { return host.app.toast() == toast; }));
        QVERIFY(!host.refreshing());
        // A failed save starts no reload: the time is still asked for only once, at opening.
        QCOMPARE(host.app.requestsTo(kTime).size(), 1);
    }

    // A save made while a reload waits on a slow time reply must still send the listed day's id.
    void aSaveDuringAReloadStillKnowsTheListedDays()
    {
        Host host;
        QVERIFY(host.openMay2016());
        QVERIFY(host.tapDay(QDate(2016, 5, 22)));
        // A reload starts and waits for the server's time while the photographer saves.
        StandinReply slow = StandinReply::success(double(kMay2016Ms));
        // Delaying the reply by 2000 ms keeps the reload pending while the close and save taps
        // happen.
        slow.delayMs = 2000;
        host.app.server().queueReply(kTime, slow);
        host.app.server().queueReply(kList, StandinReply::success(may2016()));
        host.page->loadSchedule();
        QVERIFY(host.app.tap(host.page->statusOfDateViewController()->closeButton()));
        QVERIFY(host.app.tap(host.page->statusOfDateViewController()->saveButton()));
        QVERIFY(host.app.waitFor([&] { return host.app.requestsTo(kManual).size() == 1; }));
        // The id 77 must come from records kept from the first list, because the reload has not
        // finished.
        QCOMPARE(host.app.requestsTo(kManual).first().json.toObject().value("ids").toArray(), QJsonArray{77});
    }

    // Two taps on a day panel's "保存" 50 ms apart, on the real clock: after the first the panel is sliding away and
    // takes no more taps, so one save goes out and one reload follows.
    void oneSavePerTap_data()
    {
        QTest::addColumn<bool>("booked");
        QTest::newRow("day status panel") << false;
        QTest::newRow("booked-day panel") << true;
    }
    // Runs on the real clock and with real animations to show that taps during the slide are
    // ignored for both panels.
    void oneSavePerTap()
    {
        QFETCH(bool, booked);
        Host host;
        QVERIFY(host.openMay2016());
        StatusOfDateViewController *status = host.page->statusOfDateViewController();
        ReserveOfDateViewController *reserve = host.page->reserveOfDateViewController();
        // The booked-day case uses the day with bookings (record 78), and the other case the open
        // day (record 77).
        ViewController *panel = booked ? static_cast<ViewController *>(reserve) : status;
        const QDate day = booked ? QDate(2016, 5, 24) : QDate(2016, 5, 22);
        // Sent away once and shown again, the panel takes taps as before.
        QVERIFY(host.tapDay(day));
        QVERIFY(host.shows(panel));
        // 取消 dismisses the panel, and tapping the day again must bring it back ready for taps.
        QVERIFY(host.app.tap(QStringLiteral("取消")));
        QVERIFY(!host.page->currentDateViewController());
        QVERIFY(host.tapDay(day));
        QVERIFY(host.shows(panel));
        QVERIFY(host.app.tap(booked ? reserve->addButton() : status->addButton()));
        Button *save = booked ? reserve->saveButton() : status->saveButton();
        host.app.server().queueReply(kTime, StandinReply::success(double(kMay2016Ms)));
        host.app.server().queueReply(kList, StandinReply::success(may2016()));

        // Switches to the real clock and real animations; the scope guard restores manual clock
        // and instant animations even if a check fails early.
        Clock::setManual(false);
        Animations::setInstant(false);
        const auto manualAgain = qScopeGuard([] {
            Animations::setInstant(true);
            Clock::setManual(true);
        });
        QVERIFY(host.app.tap(save));
        QTest::qWait(50);
        // Still sliding (a machine that stalled past the slide has nothing left to tap).
        if (save->isVisible())
            host.app.tap(save);
        // A keyboard reaches the panel too: the space bar on the button that the tap left focused is one more tap.
        if (QWidget *focused = QApplication::focusWidget())
            QTest::keyClick(focused, Qt::Key_Space);
        QVERIFY(host.app.waitFor([&] { return host.app.requestsTo(kManual).size() == 1; }));
        // The slide is over and any second save would have gone out by now.
        QVERIFY(host.app.waitFor([&] { return !save->isVisible() && host.app.requestsTo(kList).size() == 2; }));
        // 300 ms more leaves time for any stray second save to show up before the count is
        // checked.
        QTest::qWait(300);
        QCOMPARE(host.app.requestsTo(kManual).size(), 1);
        QCOMPARE(host.app.requestsTo(kManual).first().json.toObject().value("ids").toArray(),
                 booked ? QJsonArray{78} : QJsonArray{77});
        QCOMPARE(host.app.requestsTo(kTime).size(), 2);
        // Exactly one reload: two time and two list requests in all, counting the opening.
        QCOMPARE(host.app.requestsTo(kList).size(), 2);
    }

    // Walks the page through selecting closed, open and booked days and checks which panel shows,
    // the calendar's offset and the panels' state.
    void transitions()
    {
        Host host;
        QVERIFY(host.openMay2016());
        StatusOfDateViewController *status = host.page->statusOfDateViewController();
        ReserveOfDateViewController *reserve = host.page->reserveOfDateViewController();
        QDCalendar *calendar = host.page->calendar();

        // A closed day: the status panel with status 0; adding an open day makes it 2, dropping the closed one 1.
        QVERIFY(host.tapDay(QDate(2016, 5, 20)));
        QVERIFY(host.shows(status));
        // The calendar moves up by 133 for the status panel and by 159 for the booked-day panel
        // below.
        QCOMPARE(calendar->animtedDistance(), 133.0);
        QVERIFY(host.page->bottomTip()->isHidden());
        // Status is 0 for only closed days, 2 for closed and open together, and 1 for only open
        // days.
        QCOMPARE(status->status(), 0u);
        QVERIFY(host.tapDay(QDate(2016, 5, 22)));
        QCOMPARE(status->status(), 2u);
        QCOMPARE(status->currentDateCount(), 2);
        QVERIFY(host.tapDay(QDate(2016, 5, 20)));
        QCOMPARE(status->status(), 1u);
        // With only the open day left, the label shows its limit of 3.
        QCOMPARE(status->orderLabel()->text(), QStringLiteral("3单"));

        // A booked day: the status panel slides away, the booked-day panel comes 0.3 s later with that day alone.
        QVERIFY(host.tapDay(QDate(2016, 5, 24)));
        QVERIFY(!host.shows(status));
        QVERIFY(!host.shows(reserve));
        QVERIFY(!calendar->allowsMultipleSelection());
        // The booked-day panel appears exactly 300 ms later: not at 299, but at 300.
        host.app.advance(299);
        QVERIFY(!host.shows(reserve));
        host.app.advance(1);
        QVERIFY(host.shows(reserve));
        QCOMPARE(calendar->selectedDates(), QList<QDate>{QDate(2016, 5, 24)});
        QCOMPARE(calendar->animtedDistance(), 159.0);
        QCOMPARE(reserve->orderLabel()->text(), QStringLiteral("5单"));
        // The panel shows the day's open_count of 5, and enableOrderCount is 2 for this day's
        // three orders.
        QCOMPARE(reserve->enableOrderCount(), 2);
        QCOMPARE(reserve->reserveVC()->orderModelArray().size(), 3);

        // An open day brings the status panel at once.
        QVERIFY(host.tapDay(QDate(2016, 5, 22)));
        QVERIFY(host.shows(status));
        // Switching to the status panel hides the booked-day panel and empties its strip.
        QVERIFY(!reserve->view()->isVisible());
        QVERIFY(calendar->allowsMultipleSelection());
        QVERIFY(reserve->reserveVC()->orderModelArray().isEmpty());

        // Deselecting the last day hides the status panel, and the panel hears of an empty selection.
        QVERIFY(host.tapDay(QDate(2016, 5, 22)));
        QVERIFY(!host.page->currentDateViewController());
        QVERIFY(!status->view()->isVisible());
        // With no day selected the bottom tip shows again, and the status panel is reset to 0 and
        // "0单".
        QVERIFY(!host.page->bottomTip()->isHidden());
        QCOMPARE(status->status(), 0u);
        QCOMPARE(status->currentDateCount(), 0);
        QCOMPARE(status->orderLabel()->text(), QStringLiteral("0单"));

        // Tapping the selected booked day again lets it go and the panel leaves.
        QVERIFY(host.tapDay(QDate(2016, 5, 25)));
        QVERIFY(host.shows(reserve));
        QVERIFY(host.tapDay(QDate(2016, 5, 25)));
        // Tapping the selected booked day a second time deselects it and removes the booked-day
        // panel.
        QVERIFY(!host.page->currentDateViewController());
        QVERIFY(!reserve->view()->isVisible());
        QVERIFY(calendar->selectedDates().isEmpty());
    }

    void bookedDayShowsItsOrders_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("375") << 375;
        QTest::newRow("320") << 320;
    }
    // Screenshots the booked day at both widths, then saves a raised limit.
    void bookedDayShowsItsOrders()
    {
        QFETCH(int, width);
        Host host(QSize(width, width == 320 ? 568 : 667));
        QVERIFY(host.openMay2016());
        QVERIFY(host.tapDay(QDate(2016, 5, 24)));
        QVERIFY(host.shows(host.page->reserveOfDateViewController()));
        host.page->calendar()->scrollToDate(QDate(2016, 5, 18));
        host.app.processEvents();
        host.app.screenshot(QStringLiteral("schedule_page_booked_%1").arg(width));
        // Raising the limit saves it for the day alone.
        host.app.server().queueReply(kTime, StandinReply::success(double(kMay2016Ms)));
        host.app.server().queueReply(kList, StandinReply::success(may2016()));
        // One add raises the limit from 5 to 6, sent for record 78 alone with no dates.
        QVERIFY(host.app.tap(host.page->reserveOfDateViewController()->addButton()));
        QVERIFY(host.app.tap(host.page->reserveOfDateViewController()->saveButton()));
        QVERIFY(host.app.waitFor([&] { return host.app.requestsTo(kManual).size() == 1; }));
        QCOMPARE(host.app.requestsTo(kManual).first().json.toObject(),
                 (QJsonObject{{"ids", QJsonArray{78}}, {"dates", QJsonArray()}, {"open_num", 6}}));
    }

    // The ┼ button pushes order entry, returning reloads the schedule, and the settings button
    // pushes the opening settings.
    void navigationButtons()
    {
        Host host;
        QVERIFY(host.openMay2016());
        QCOMPARE(host.page->addOrderButton()->text(), QStringLiteral("┼"));
        QVERIFY(host.app.tap(host.page->addOrderButton()));
        QVERIFY(host.app.waitFor([&] { return qobject_cast<LVEntryOrderInfoTableViewController *>(host.app.topViewController()); }));
        // Popping back to the page starts a reload; replies for it are queued right after the pop,
        // before settled(2) waits for it.
        host.navigation->popViewController(false);
        host.app.server().queueReply(kTime, StandinReply::success(double(kMay2016Ms)));
        host.app.server().queueReply(kList, StandinReply::success(may2016()));
        QVERIFY(host.settled(2));
        QVERIFY(host.app.tap(host.page->settingsButton()));
        QVERIFY(host.app.waitFor([&] { return qobject_cast<OpenSetingViewController *>(host.app.topViewController()); }));
        QVERIFY(host.page->hidesBottomBarWhenPushed());
        // Opening settings sends report 21023 once.
        QVERIFY(host.app.waitFor([&] { return host.reports("21023").size() == 1; }));
    }
};

QTEST_MAIN(TestScheduleManagement)
#include "tst_schedulemanagement.moc"
