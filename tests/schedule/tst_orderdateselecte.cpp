/*
 * Drives the order date picker sheet through its loading steps. On presenting, the picker first
 * asks the time path for the server's current time. It then asks the list path for the schedule of
 * the 365 days starting on that day. Until the list answers, the spinner runs, the calendar lets
 * touches through and done is off. Host presents the sheet the way order screens do and records
 * which callback ran. The slots can then check which days take a tap, how each failing reply is
 * handled, and what done and cancel hand back.
 */
#include "platform/activityindicator.h"
#include "platform/clock.h"
#include "schedule/LVOrderDateSelecteViewController.h"
#include "schedule/calendar/QDCalendarCell.h"
#include "schedule/calendar/QDCalendarCollectionView.h"
#include "gridtouches.h"
#include "testapp.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// These are the paths the test server answers: server time first, then the schedule list.
const QString kTime = QStringLiteral("lumvane/time");
const QString kList = QStringLiteral("api/p/user/schedule/list");

// 2023-11-15 06:13:20.999 in the server's zone.
constexpr qint64 kServerMs = 1700000000999;

// Builds a day record at local midnight with a +0800 offset, with its id taken from the day of the
// month and schedule_state 2. open is the day's limit, confirmed is its booked count, and orders
// holds its order ids.
QJsonObject day(const QDate &date, qint64 open, qint64 confirmed, const QJsonArray &orders)
{
    return QJsonObject{{QStringLiteral("id"), date.day()},
                       {QStringLiteral("schedule_date"), date.toString(Qt::ISODate) + QStringLiteral("T00:00:00.000+0800")},
                       {QStringLiteral("open_count"), open},
                       {QStringLiteral("confirm_count"), confirmed},
                       {QStringLiteral("order_id"), orders},
                       {QStringLiteral("schedule_state"), 2}};
}

// Every day of the window open with room, unless the test says otherwise.
QJsonArray openWindow(const QDate &first, const QList<QJsonObject> &special = {})
{
    QJsonArray days;
    // i runs from 0 to 364, so the window holds 365 records, from first to first plus 364.
    for (int i = 0; i <= 364; ++i) {
        const QDate date = first.addDays(i);
        QJsonObject record = day(date, 2, 0, {});
        // A special record replaces the generated one when its date text starts with that day's
        // ISO date. If two match, the later one wins.
        for (const QJsonObject &s : special)
            if (s.value(QStringLiteral("schedule_date")).toString().startsWith(date.toString(Qt::ISODate)))
                record = s;
        days.append(record);
    }
    return days;
}

QDate serverDay()
{
    // This is the day the picker should start from when the server sends kServerMs.
    return QDCalendar::dayOf(QDateTime::fromMSecsSinceEpoch(kServerMs));
}

// An order form's host: presents the sheet over the lower half of the screen as the order screens do.
struct Host
{
    TestApp app;
    ViewController root;
    QPointer<LVOrderDateSelecteViewController> picker;
    // QPointer lets dismiss skip an overlay that is already gone.
    QPointer<QWidget> dimming;
    QStringList heard;
    std::function<void()> beforePresenting;

    Host() { app.setRoot(&root); }

    void present(const QDate &preselect = QDate())
    {
        picker = new LVOrderDateSelecteViewController(&root);
        QWidget *sheet = picker->view();
        const int w = Screen::width(), h = Screen::height();
        // The sheet starts just below the screen at half its height. It is moved up into the lower
        // half only after setup.
        sheet->setGeometry(0, h, w, h / 2);
        root.addChildViewController(picker);
        dimming = new QWidget(root.view());
        dimming->setAttribute(Qt::WA_StyledBackground);
        dimming->setObjectName(QStringLiteral("dimming"));
        // An alpha of 102 out of 255 dims the root behind the sheet.
        dimming->setStyleSheet(QStringLiteral("#dimming { background: rgba(0, 0, 0, 102); }"));
        dimming->setGeometry(0, 0, w, h);
        sheet->setParent(dimming);
        dimming->show();
        sheet->show();
        // A preselected day outside the calendar's range is ignored instead of being passed to
        // selectDate.
        if (preselect.isValid() && picker->calendar()->isDateInRange(preselect))
            picker->calendar()->selectDate(preselect);
        sheet->move(0, h / 2);
        picker->setDoneButton([this](QAbstractButton *button) {
            const QDate chosen = picker->calendar()->selectedDate();
            // The heard line is "done" plus the chosen day, or "-" when none is chosen. It notes
            // when the picker called back without a button, and tests compare against these exact
            // texts.
            heard << QStringLiteral("done ") + (chosen.isValid() ? chosen.toString(Qt::ISODate) : QStringLiteral("-")) +
                         (button ? QString() : QStringLiteral(" without a button"));
            dismiss();
        });
        picker->setCancelButton([this](QAbstractButton *button) {
            heard << (button ? QStringLiteral("cancel") : QStringLiteral("cancel without a button"));
            dismiss();
        });
    }

    void dismiss()
    {
        if (picker) {
            picker->removeFromParentViewController();
            picker->deleteLater();
        }
        if (dimming)
            dimming->deleteLater();
    }

    bool listAnswered()
    {
        // Waits for a list request and a stopped spinner. A picker that is already gone, as after
        // a failed list cancels it, also ends the wait.
        return app.waitFor([this] { return !app.requestsTo(kList).isEmpty() && (!picker || !picker->activityView()->isAnimating()); });
    }

    bool tapDay(const QDate &date)
    {
        QDCalendar *calendar = picker->calendar();
        const std::optional<IndexPath> path = calendar->indexPathForDate(date);
        // A day with no cell in the calendar cannot be tapped, and that shows as false.
        if (!path)
            return false;
        // The result only tells that the touch was delivered, not that a day was chosen.
        return GridTouches::tapItem(app, calendar->collectionView(), *path);
    }
};

} // namespace

class TestOrderDateSelecte : public QObject
{
    Q_OBJECT
private slots:
    void loadsTheServersWindow()
    {
        Host host;
        host.app.server().queueReply(kTime, StandinReply::success(double(kServerMs)));
        host.app.server().queueReply(kList, StandinReply::success(openWindow(serverDay())));
        host.present();
        // Loading: the spinner runs, the calendar ignores touches, done is off.
        QVERIFY(host.picker->activityView()->isAnimating());
        QVERIFY(!host.picker->done()->isEnabled());
        QVERIFY(host.picker->calendar()->testAttribute(Qt::WA_TransparentForMouseEvents));
        host.app.screenshot(QStringLiteral("order_date_picker_loading"));

        QVERIFY(host.listAnswered());
        // The last day is the first day plus 364. Because the window crosses a leap day, that
        // lands two days of the month short of a full year.
        QCOMPARE(host.picker->calendar()->minimumDate(), QDate(2023, 11, 15));
        QCOMPARE(host.picker->calendar()->maximumDate(), QDate(2024, 11, 13));
        const QList<StandinRequest> lists = host.app.requestsTo(kList);
        QCOMPARE(lists.size(), 1);
        // start is kServerMs without its trailing 999 ms. end adds 364 days, which is 31449600000
        // ms, giving 1731449600000. date is sent empty.
        QCOMPARE(lists.first().json.toObject(),
                 (QJsonObject{{"date", ""}, {"start", "1700000000000"}, {"end", "1731449600000"}}));
        QVERIFY(host.picker->done()->isEnabled());
        QVERIFY(!host.picker->calendar()->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    void timeAsNumericText()
    {
        Host host;
        // A time reply given as decimal text is read like a number.
        host.app.server().queueReply(kTime, StandinReply::success(QString::number(kServerMs)));
        host.app.server().queueReply(kList, StandinReply::success(openWindow(serverDay())));
        host.present();
        QVERIFY(host.listAnswered());
        QCOMPARE(host.picker->calendar()->minimumDate(), QDate(2023, 11, 15));
    }

    void timeTransportFailureFallsBackToThePhone_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::newRow("dropped") << StandinReply::dropped();
        // A reply beyond a 64-bit count, or one with no number, is handled like a dropped reply.
        QTest::newRow("beyond a 64-bit count") << StandinReply::success(1e300);
        QTest::newRow("no number") << StandinReply::success(QStringLiteral("soon"));
    }
    void timeTransportFailureFallsBackToThePhone()
    {
        QFETCH(StandinReply, reply);
        Host host;
        host.app.server().queueReply(kTime, reply);
        const QDate phone = QDCalendar::dayOf(Clock::currentDateTime());
        host.app.server().queueReply(kList, StandinReply::success(openWindow(phone)));
        host.present();
        QVERIFY(host.app.waitFor([&] { return !host.app.toast().isEmpty(); }));
        // Each case ends in the same fallback toast, and the window then starts on the phone's own
        // day.
        QCOMPARE(host.app.toast(), QStringLiteral("网络时间获取失败以手机时间为基准，可能产生档期偏差"));
        QVERIFY(host.listAnswered());
        QCOMPARE(host.picker->calendar()->minimumDate(), phone);
        QCOMPARE(host.picker->calendar()->maximumDate(), phone.addDays(364));
        // serverToday stays null when phone time is used.
        QVERIFY(host.picker->serverToday().isNull());
    }

    void refusedTimeStallsUntilCancel()
    {
        Host host;
        // A refused time request differs from a transport failure: there is no fallback, the
        // server's message shows, and the list is never asked for.
        host.app.server().queueReply(kTime, StandinReply::failure(QStringLiteral("时间服务维护中")));
        host.present();
        QVERIFY(host.app.waitFor([&] { return host.app.toast() == QStringLiteral("时间服务维护中"); }));
        // One more round of events gives a late list request the chance to appear before the test
        // checks that none was sent.
        host.app.processEvents();
        QVERIFY(host.app.requestsTo(kList).isEmpty());
        QVERIFY(host.picker->activityView()->isAnimating());
        QVERIFY(!host.picker->done()->isEnabled());
        QVERIFY(host.picker->calendar()->testAttribute(Qt::WA_TransparentForMouseEvents));
        // A finger on a day goes nowhere, and done cannot be tapped.
        QVERIFY(host.tapDay(host.picker->calendar()->today().addDays(2)));
        QCOMPARE(host.picker->calendar()->selectedDate(), QDate());
        // done is disabled, so the tap is not taken and the callback never runs.
        QVERIFY(!host.app.tap(host.picker->done()));
        QVERIFY(host.heard.isEmpty());
        // Cancel stays usable while loading and calls back with its button.
        QVERIFY(host.app.tap(host.picker->cancel()));
        QCOMPARE(host.heard, QStringList{"cancel"});
    }

    void doneRunsOnlyItsCallback()
    {
        Host host;
        host.app.server().queueReply(kTime, StandinReply::success(double(kServerMs)));
        host.app.server().queueReply(kList, StandinReply::success(openWindow(serverDay())));
        host.present();
        QVERIFY(host.listAnswered());
        // An empty callback makes done do nothing, without failing the tap.
        host.picker->setDoneButton({});
        QVERIFY(host.app.tap(host.picker->done()));
        int told = 0;
        // The new callback replaces Host's. heard therefore stays empty, and the counter shows the
        // callback ran once with the done button.
        host.picker->setDoneButton([&](QAbstractButton *button) {
            ++told;
            QCOMPARE(button, host.picker->done());
        });
        QVERIFY(host.app.tap(host.picker->done()));
        host.app.processEvents();
        QCOMPARE(told, 1);
        QVERIFY(host.heard.isEmpty());
        // The sheet stays where its presenter put it: only the presenter takes it away.
        QVERIFY(host.picker);
        QCOMPARE(host.picker->parentViewController(), &host.root);
        QVERIFY(host.picker->view()->isVisible());
    }

    void failedListCancelsWithoutAButton_data()
    {
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<QString>("toast");
        QTest::newRow("list refused") << false << QStringLiteral("档期查询失败");
        QTest::newRow("list transport failure") << true << QStringLiteral("网络不给力");
    }
    void failedListCancelsWithoutAButton()
    {
        QFETCH(bool, dropped);
        QFETCH(QString, toast);
        Host host;
        host.app.server().queueReply(kTime, StandinReply::success(double(kServerMs)));
        host.app.server().queueReply(kList, dropped ? StandinReply::dropped()
                                                    : StandinReply::failure(QStringLiteral("档期查询失败")));
        host.present();
        QVERIFY(host.app.waitFor([&] { return !host.heard.isEmpty(); }));
        QCOMPARE(host.app.toast(), toast);
        // After a failed list, the picker calls the cancel callback itself with no button, which
        // in Host dismisses the sheet.
        QCOMPARE(host.heard, QStringList{"cancel without a button"});
    }

    void days_data()
    {
        QTest::addColumn<int>("offset"); // days after the window's first
        QTest::addColumn<QJsonObject>("record"); // none: the server does not list the day
        QTest::addColumn<bool>("choosable");
        const QDate first = serverDay();
        // An empty record drops the day from the list, and a non-empty one replaces it. With a
        // limit of 2 and 2 confirmed, the day is full when it lists two order ids but choosable
        // when it lists none. A limit of 3 with 2 confirmed leaves room. A limit of 1 with 2
        // confirmed is overbooked. A day the list leaves out is never choosable, even the window's
        // first day.
        QTest::newRow("an unlisted day") << 10 << QJsonObject() << false;
        QTest::newRow("the window's first day, unlisted") << 0 << QJsonObject() << false;
        QTest::newRow("full: confirmed equals the limit")
            << 12 << day(first.addDays(12), 2, 2, {7, 8}) << false;
        QTest::newRow("one below its limit") << 12 << day(first.addDays(12), 3, 2, {7, 8}) << true;
        QTest::newRow("an empty order list") << 12 << day(first.addDays(12), 2, 2, {}) << true;
        QTest::newRow("overbooked: confirmed past the limit") << 12 << day(first.addDays(12), 1, 2, {7, 8}) << false;
    }
    void days()
    {
        QFETCH(int, offset);
        QFETCH(QJsonObject, record);
        QFETCH(bool, choosable);
        const QDate first = serverDay();
        const QDate target = first.addDays(offset);
        QJsonArray listed;
        // With a record, the window carries it in place of the target's record. Without one, the
        // target's generated record is filtered out.
        for (const QJsonValue &d : openWindow(first, record.isEmpty() ? QList<QJsonObject>{} : QList<QJsonObject>{record}))
            if (!record.isEmpty() || !d.toObject().value("schedule_date").toString().startsWith(target.toString(Qt::ISODate)))
                listed.append(d);

        Host host;
        host.app.server().queueReply(kTime, StandinReply::success(double(kServerMs)));
        host.app.server().queueReply(kList, StandinReply::success(listed));
        host.present();
        QVERIFY(host.listAnswered());
        QVERIFY(host.tapDay(target));
        QCOMPARE(host.picker->calendar()->selectedDate(), choosable ? target : QDate());
        // Tapping a day that cannot be chosen gives no toast either.
        QVERIFY(host.app.toast().isEmpty());
    }

    void openAllDaysMakesEveryDayChoosable()
    {
        Host host;
        host.app.server().queueReply(kTime, StandinReply::success(double(kServerMs)));
        host.app.server().queueReply(kList, StandinReply::success(QJsonArray()));
        host.present();
        // This is set after presenting but before the list answers. The empty list then leaves no
        // placeholder, and any day takes a tap.
        host.picker->setIsOpenAllDays(true);
        QVERIFY(host.listAnswered());
        QVERIFY(host.picker->calendar()->lv_PlaceHolder().isEmpty());
        QVERIFY(host.tapDay(serverDay().addDays(3)));
        QCOMPARE(host.picker->calendar()->selectedDate(), serverDay().addDays(3));
    }

    void todayClosedOrFullDropsAPreselectedToday_data()
    {
        QTest::addColumn<bool>("full"); // else closed
        QTest::newRow("today closed") << false;
        QTest::newRow("today full") << true;
    }
    void todayClosedOrFullDropsAPreselectedToday()
    {
        QFETCH(bool, full);
        const QDateTime now = Clock::currentDateTime();
        const QDate today = QDCalendar::dayOf(now);
        QJsonArray listed;
        // The window starts on the phone's day, because the server time sent is the phone's
        // current time. Today is either given a limit of 1 with 1 confirmed and one order, which
        // makes it full, or removed, which makes it closed.
        for (const QJsonValue &d : openWindow(today, {day(today, 1, 1, {4})}))
            if (full || !d.toObject().value("schedule_date").toString().startsWith(today.toString(Qt::ISODate)))
                listed.append(d);
        Host host;
        host.app.server().queueReply(kTime, StandinReply::success(double(now.toMSecsSinceEpoch())));
        host.app.server().queueReply(kList, StandinReply::success(listed));
        host.present(today);
        // The preselection holds while loading. It is cleared once the list shows that today
        // cannot be chosen.
        QCOMPARE(host.picker->calendar()->selectedDate(), today);
        QVERIFY(host.listAnswered());
        QCOMPARE(host.picker->calendar()->selectedDate(), QDate());
        QVERIFY(host.app.tap(host.picker->done()));
        QCOMPARE(host.heard, QStringList{"done -"});
    }

    void anotherPreselectedDayStays()
    {
        const QDateTime now = Clock::currentDateTime();
        const QDate today = QDCalendar::dayOf(now);
        Host host;
        host.app.server().queueReply(kTime, StandinReply::success(double(now.toMSecsSinceEpoch())));
        // Day five is full like the full today above, yet its preselection survives loading. Only
        // a preselected today is dropped.
        host.app.server().queueReply(kList, StandinReply::success(openWindow(today, {day(today.addDays(5), 1, 1, {4})})));
        host.present(today.addDays(5));
        QVERIFY(host.listAnswered());
        QCOMPARE(host.picker->calendar()->selectedDate(), today.addDays(5));
    }

    void tappingTheChosenDayDeselectsItAndDoneHandsBackNothing()
    {
        Host host;
        host.app.server().queueReply(kTime, StandinReply::success(double(kServerMs)));
        host.app.server().queueReply(kList, StandinReply::success(openWindow(serverDay())));
        host.present();
        QVERIFY(host.listAnswered());
        QVERIFY(host.tapDay(serverDay().addDays(4)));
        QCOMPARE(host.picker->calendar()->selectedDate(), serverDay().addDays(4));
        // A second tap on the chosen day clears the choice.
        QVERIFY(host.tapDay(serverDay().addDays(4)));
        QCOMPARE(host.picker->calendar()->selectedDate(), QDate());
        QVERIFY(host.app.tap(host.picker->done()));
        QCOMPARE(host.heard, QStringList{"done -"});
    }

    void readyWithClosedFullAndChosenDays()
    {
        const QDate first = serverDay();
        QJsonArray listed;
        // Days 3 and 8 are full, and days 1 and 6 are removed, so they are closed. Every other day
        // has room.
        for (const QJsonValue &d : openWindow(first, {day(first.addDays(3), 2, 2, {1, 2}), day(first.addDays(8), 1, 1, {3})})) {
            const QString text = d.toObject().value("schedule_date").toString();
            if (!text.startsWith(first.addDays(1).toString(Qt::ISODate)) &&
                !text.startsWith(first.addDays(6).toString(Qt::ISODate)))
                listed.append(d);
        }
        Host host;
        host.app.server().queueReply(kTime, StandinReply::success(double(kServerMs)));
        host.app.server().queueReply(kList, StandinReply::success(listed));
        host.present();
        QVERIFY(host.listAnswered());
        QVERIFY(host.tapDay(first.addDays(4)));
        // Scrolling back to the first day must not lose the choice made on day 4.
        host.picker->calendar()->scrollToDate(first);
        host.app.processEvents();
        QCOMPARE(host.picker->calendar()->selectedDate(), first.addDays(4));
        host.app.screenshot(QStringLiteral("order_date_picker_ready"));
        QVERIFY(host.app.tap(host.picker->done()));
        // done hands back the chosen day as an ISO date.
        QCOMPARE(host.heard, QStringList{"done " + first.addDays(4).toString(Qt::ISODate)});
    }
};

// A full application is needed because the picker and calendar are widgets.
QTEST_MAIN(TestOrderDateSelecte)
#include "tst_orderdateselecte.moc"
