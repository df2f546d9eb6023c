// The calendar's date tools: its own operations on instants of the server's zone, the process-wide qd_ operations in
// the machine's zone, and the frame shortcuts. CTest runs this test a second time with TZ=America/Sao_Paulo, where
// the clocks jumped from 00:00 to 01:00 on 16 October 2016.
#include "schedule/calendar/QDCalendar.h"
#include "schedule/calendar/QDExtension.h"

#include <QTest>
#include <QWidget>

namespace {

// An instant of the calendar's zone (UTC+8).
QDateTime at(int y, int m, int d, int h = 0, int min = 0)
{
    // Builds the instant in the calendar's own zone, so these rows give the same answer in either
    // CTest run whatever the machine's zone is.
    return QDateTime(QDate(y, m, d), QTime(h, min), QDCalendar::timeZone());
}

// An instant of the machine's zone, for the qd_ operations.
QDateTime local(int y, int m, int d, int h = 0, int min = 0)
{
    // Goes through DateFormatter::makeDateTime rather than the QDateTime constructor, and uses the
    // machine's zone, because the qd_ operations work in that zone and the Sao Paulo run needs the
    // same construction they use.
    return DateFormatter::makeDateTime(QDate(y, m, d), QTime(h, min), QTimeZone::systemTimeZone());
}

} // namespace

// Checks the calendar's date arithmetic, its week pages and its frame shortcuts, and repeats the
// zone-sensitive checks under the second, Sao Paulo run.
class TestCalendarDates : public QObject
{
    Q_OBJECT

private slots:
    // Every row stores QVariant values, so results of different types (instants, counts, weekdays,
    // strings, days) share one QCOMPARE in operations().
    void operations_data()
    {
        // The value produced by the operation under test, computed while the row is built.
        QTest::addColumn<QVariant>("actual");
        QTest::addColumn<QVariant>("expected");
        QDCalendar calendar;
        // Keeps 13:45 so the rows below can show which operations keep the time of day and which
        // reset it.
        const QDateTime may17 = at(2016, 5, 17, 13, 45);
        // The month start keeps the hour (13) but drops the minutes (45): 17 May 13:45 becomes 1
        // May 13:00.
        QTest::newRow("beginning of the month keeps the hour")
            << QVariant(calendar.beginingOfMonthOfDate(may17)) << QVariant(at(2016, 5, 1, 13));
        // Unlike the calendar's own month start, the qd_ version resets the time to midnight.
        QTest::newRow("qd_ first day of the month is at midnight")
            << QVariant(qd_firstDayOfMonth(local(2016, 5, 17, 13, 45))) << QVariant(local(2016, 5, 1));
        // 2016 is a leap year, so the month's last day is the 29th; the 09:00 time is kept.
        QTest::newRow("end of February 2016 is the 29th")
            << QVariant(calendar.endOfMonthOfDate(at(2016, 2, 3, 9))) << QVariant(at(2016, 2, 29, 9));
        QTest::newRow("end of February 2017 is the 28th")
            << QVariant(calendar.endOfMonthOfDate(at(2017, 2, 3))) << QVariant(at(2017, 2, 28));
        // Day 30 of February overflows by one day past the 29th, giving 1 March.
        QTest::newRow("2016-02-30 rolls over to 1 March")
            << QVariant(calendar.dateWithYear(2016, 2, 30)) << QVariant(at(2016, 3, 1));
        QTest::newRow("month 13 is January of the next year")
            << QVariant(calendar.dateWithYear(2016, 13, 1)) << QVariant(at(2017, 1, 1));
        // Adding a month keeps the day only up to the end of the shorter month: 31 January clamps
        // to 29 February.
        QTest::newRow("31 January + 1 month is 29 February")
            << QVariant(calendar.dateByAddingMonths(1, at(2016, 1, 31))) << QVariant(at(2016, 2, 29));
        // 364 days after 17 May 2016 lands one day short of a year, because the range passes 29
        // February... no, it passes no leap day; 17 May 2016 plus 365 would be 17 May 2017, so 364
        // gives the 16th.
        QTest::newRow("364 days after 17 May 2016")
            << QVariant(calendar.dateByAddingDays(364, at(2016, 5, 17))) << QVariant(at(2017, 5, 16));
        QTest::newRow("subtracting weeks")
            << QVariant(calendar.dateBySubstractingWeeks(2, at(2016, 5, 17))) << QVariant(at(2016, 5, 3));
        // Only whole days count: 10:00 to 09:00 the next day is 23 hours, which truncates to 0.
        QTest::newRow("one hour short of a day is 0 days")
            << QVariant(calendar.daysFromDate(at(2016, 6, 1, 10), at(2016, 6, 2, 9))) << QVariant(qint64(0));
        QTest::newRow("a whole day is 1")
            << QVariant(calendar.daysFromDate(at(2016, 6, 1, 10), at(2016, 6, 2, 10))) << QVariant(qint64(1));
        // A negative span keeps its sign, so going back one whole day gives -1 and not 1.
        QTest::newRow("a day back is -1")
            << QVariant(calendar.daysFromDate(at(2016, 6, 2, 10), at(2016, 6, 1, 10))) << QVariant(qint64(-1));
        QTest::newRow("days from 12 June to 10 June")
            << QVariant(calendar.daysFromDate(at(2016, 6, 12), at(2016, 6, 10))) << QVariant(qint64(-2));
        QTest::newRow("qd_ week starts on the Sunday before")
            << QVariant(qd_firstDayOfWeek(local(2016, 5, 21, 15))) << QVariant(local(2016, 5, 15));
        QTest::newRow("qd_ middle of the week is the Wednesday")
            << QVariant(qd_middleOfWeek(local(2016, 5, 15, 9))) << QVariant(local(2016, 5, 18));
        // qd_daysFrom counts from its second argument to its first: 10 June to 12 June is 2, the
        // opposite sign of calendar.daysFromDate with the same dates in the same order, which
        // gives -2.
        QTest::newRow("qd_daysFrom counts to the receiver")
            << QVariant(qd_daysFrom(local(2016, 6, 12), local(2016, 6, 10))) << QVariant(qint64(2));
        // Only whole months count: 17 January to 16 May falls one day short of four months, so the
        // result is 3.
        QTest::newRow("months from January to May")
            << QVariant(calendar.monthsFromDate(at(2016, 1, 17), at(2016, 5, 16))) << QVariant(qint64(3));
        // The next day starts at midnight and crosses the year: 31 December 18:00 becomes 1
        // January 2017 00:00.
        QTest::newRow("tomorrow is at midnight")
            << QVariant(calendar.tomorrowOfDate(at(2016, 12, 31, 18))) << QVariant(at(2017, 1, 1));
        QTest::newRow("days in February 2016")
            << QVariant(calendar.numberOfDatesInMonthOfDate(at(2016, 2, 10))) << QVariant(29);
        // Weekdays count from Sunday = 1, so Tuesday is 3.
        QTest::newRow("weekday of Tuesday 17 May 2016")
            << QVariant(calendar.weekdayOfDate(at(2016, 5, 17))) << QVariant(3);
        // The static form that takes a QDate uses the same numbering: Sunday 15 May gives 1.
        QTest::newRow("weekday of a day is Sunday-based")
            << QVariant(QDCalendar::weekdayOfDate(QDate(2016, 5, 15))) << QVariant(1);
        QTest::newRow("written as yyyy-MM-dd")
            << QVariant(calendar.stringFromDate(may17)) << QVariant(QStringLiteral("2016-05-17"));
        QTest::newRow("qd_string without hyphens")
            << QVariant(qd_string(local(2016, 5, 17, 13))) << QVariant(QStringLiteral("20160517"));
        QTest::newRow("qd_date reads eight digits")
            << QVariant(qd_date(QStringLiteral("20160517"))) << QVariant(local(2016, 5, 17));
        QTest::newRow("read back from yyyy-MM-dd")
            << QVariant(calendar.dateFromString(QStringLiteral("2016-05-17"), QStringLiteral("yyyy-MM-dd")))
            << QVariant(at(2016, 5, 17));
        // A text that does not follow the pattern gives an invalid QDateTime and does not throw.
        QTest::newRow("a text that does not match is nothing")
            << QVariant(calendar.dateFromString(QStringLiteral("17/05/2016"), QStringLiteral("yyyy-MM-dd")).isValid())
            << QVariant(false);
        // The text is midnight at +0800. dayOf has to give 17 May in both CTest runs, even where
        // the machine's zone would put that instant on the 16th.
        QTest::newRow("a server midnight is its own day in any zone")
            << QVariant(QDCalendar::dayOf(calendar.dateFromString(QStringLiteral("2016-05-17T00:00:00.000+0800"),
                                                                  QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.SSSZ"))))
            << QVariant(QDate(2016, 5, 17));
        // Writing with this pattern prints the calendar's zone offset as +0800 and the
        // milliseconds as .000.
        QTest::newRow("the server's format written back")
            << QVariant(calendar.stringFromDate(at(2016, 5, 17), QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.SSSZ")))
            << QVariant(QStringLiteral("2016-05-17T00:00:00.000+0800"));
        // Literal characters in the pattern pass through unchanged around the year and month
        // fields.
        QTest::newRow("a month title") << QVariant(
                                              calendar.stringFromDate(at(2016, 5, 17), QStringLiteral("yyyy年MM月")))
                                       << QVariant(QStringLiteral("2016年05月"));
        // An invalid date gives day 0 rather than throwing.
        QTest::newRow("no date gives no day") << QVariant(calendar.dayOfDate(QDateTime())) << QVariant(0);
        QTest::newRow("no date gives no month start")
            << QVariant(calendar.beginingOfMonthOfDate(QDateTime()).isValid()) << QVariant(false);
    }

    void operations()
    {
        QFETCH(QVariant, actual);
        QFETCH(QVariant, expected);
        QCOMPARE(actual, expected);
    }

    // firstWeekday uses the same Sunday-based numbers as weekdayOfDate: 1 is Sunday, 2 is Monday,
    // 7 is Saturday.
    void weeks_data()
    {
        QTest::addColumn<int>("firstWeekday");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("middle");
        // Saturday 21 May 15:00 with Sunday first goes back six days to Sunday the 15th and keeps
        // 15:00. The middle is three days after the start, Wednesday the 18th.
        QTest::newRow("Saturday 21 May, Sunday first")
            << 1 << at(2016, 5, 21, 15) << at(2016, 5, 15, 15) << at(2016, 5, 18, 15);
        QTest::newRow("Sunday 15 May, Sunday first") << 1 << at(2016, 5, 15) << at(2016, 5, 15) << at(2016, 5, 18);
        // With Monday first, a Sunday is the last day of its week, so the week starts on the
        // Monday six days earlier (the 9th) and its middle is Thursday the 12th.
        QTest::newRow("Sunday 15 May, Monday first: the Monday before")
            << 2 << at(2016, 5, 15) << at(2016, 5, 9) << at(2016, 5, 12);
        QTest::newRow("Monday 16 May, Monday first") << 2 << at(2016, 5, 16) << at(2016, 5, 16) << at(2016, 5, 19);
        // With Saturday first, Friday 20 May belongs to the week from Saturday the 14th, so the
        // middle is three days later, the 17th.
        QTest::newRow("Friday 20 May, Saturday first") << 7 << at(2016, 5, 20) << at(2016, 5, 14) << at(2016, 5, 17);
    }

    void weeks()
    {
        QFETCH(int, firstWeekday);
        QFETCH(QDateTime, date);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, middle);
        QDCalendar calendar;
        calendar.setFirstWeekday(firstWeekday);
        QCOMPARE(calendar.beginingOfWeekOfDate(date), start);
        QCOMPARE(calendar.middleOfWeekFromDate(date), middle);
    }

    // The loop covers every first weekday against two full weeks of days. That way each weekday
    // meets each week start at least once.
    void everyDayLiesInItsOwnWeek()
    {
        // Week pages map back to their dates: the start is never after the day, and the day is within six days of it.
        QDCalendar calendar;
        for (int first = 1; first <= 7; ++first) {
            calendar.setFirstWeekday(first);
            for (int day = 1; day <= 14; ++day) {
                const QDateTime date = at(2016, 5, day, 9);
                // Counts whole days from the week start to the day. Both are at 09:00, so the
                // truncation in daysFromDate cannot lose a day.
                const qint64 back = calendar.daysFromDate(calendar.beginingOfWeekOfDate(date), date);
                QVERIFY2(back >= 0 && back <= 6, qPrintable(QStringLiteral("first %1, day %2").arg(first).arg(day)));
                // The week start must itself fall on the chosen first weekday.
                QCOMPARE(calendar.weekdayOfDate(calendar.beginingOfWeekOfDate(date)), first);
            }
        }
    }

    // Sunday first by default: 31 December 2015 and 1 January 2016 fall in one Sunday-to-Saturday
    // week, yet they are not the same week because the year differs.
    void sameWeekNeedsTheSameYear()
    {
        QDCalendar calendar;
        QVERIFY(!calendar.dateSharesSameWeekWithDate(at(2015, 12, 31), at(2016, 1, 1)));
        QVERIFY(calendar.dateSharesSameWeekWithDate(at(2016, 5, 15), at(2016, 5, 21, 23)));
        // Saturday the 14th and Sunday the 15th are adjacent days but belong to different
        // Sunday-first weeks.
        QVERIFY(!calendar.dateSharesSameWeekWithDate(at(2016, 5, 14), at(2016, 5, 15)));
        QVERIFY(calendar.dateSharesSameDayWithDate(at(2016, 5, 15, 1), at(2016, 5, 15, 23)));
        QVERIFY(!calendar.dateSharesSameMonthWithDate(at(2016, 5, 31), at(2016, 6, 1)));
    }

    // The qd_ operations use the machine's zone, so these checks mean something only where 16
    // October 2016 has no midnight.
    void daysAcrossAMissingMidnight()
    {
        if (QTimeZone::systemTimeZoneId() != "America/Sao_Paulo")
            QSKIP("needs TZ=America/Sao_Paulo (the second CTest run)");
        // With no 00:00 on 16 October, the start of that day is the first instant that exists on
        // it, 01:00.
        const QDateTime start = qd_dateByIgnoringTimeComponents(local(2016, 10, 16, 15));
        QCOMPARE(start.time(), QTime(1, 0));
        QCOMPARE(start.date(), QDate(2016, 10, 16));
        // The qd_ month start on the same day is 1 October, which has a real midnight, so it stays
        // at 00:00.
        QCOMPARE(qd_firstDayOfMonth(local(2016, 10, 16, 15)).time(), QTime(0, 0));
        // From midnight on the 15th to midnight on the 17th is 47 real hours, yet it counts as 2
        // days, so qd_daysFrom counts calendar days rather than 24-hour blocks.
        QCOMPARE(qd_daysFrom(local(2016, 10, 17), local(2016, 10, 15)), qint64(2));
        QCOMPARE(qd_daysFrom(local(2016, 10, 17, 12), local(2016, 10, 16, 12)), qint64(1));
        // Both the next day after the 15th and the 15th plus one day have to land on the 01:00
        // start of the 16th, not on a time that does not exist.
        QCOMPARE(qd_tomorrow(local(2016, 10, 15, 20)), start);
        QCOMPARE(qd_dateByAddingDays(local(2016, 10, 15), 1), start);
        // The calendar's own zone keeps its midnights.
        QDCalendar calendar;
        // The calendar's UTC+8 zone has no shift here, so the start of 16 October stays at 00:00
        // even in the Sao Paulo run.
        QCOMPARE(calendar.dateByIgnoringTimeComponentsOfDate(at(2016, 10, 16, 15)), at(2016, 10, 16));
    }

    void frameShortcuts()
    {
        // The widget is only positioned, never shown, so the shortcuts read and write its geometry
        // directly.
        QWidget view;
        view.setGeometry(10, 20, 40, 30);
        // Setting the bottom moves the frame and keeps its height: with height 30, bottom 100 puts
        // the top at 70.
        setQd_bottom(&view, 100);
        QCOMPARE(qd_top(&view), 70.0);
        QCOMPARE(qd_height(&view), 30.0);
        // Setting the right edge likewise keeps the width: 100 - 40 puts the left at 60.
        setQd_right(&view, 100);
        QCOMPARE(qd_left(&view), 60.0);
        QCOMPARE(qd_width(&view), 40.0);
        // Setting the width keeps the left edge at 60, so the right edge becomes 60 + 55 = 115.
        setQd_width(&view, 55);
        QCOMPARE(qd_right(&view), 115.0);
        // A null widget is accepted: setting on it does nothing and reading from it gives 0.
        setQd_bottom(nullptr, 5);
        QCOMPARE(qd_bottom(nullptr), 0.0);
    }
};

QTEST_MAIN(TestCalendarDates)
#include "tst_calendardates.moc"
