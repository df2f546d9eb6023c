/*
 * Checks how the calendar's page model turns a date range into sections (one per month or week)
 * and a section's items into days, and back. A floating model shows only the rows a month needs. A
 * paging model always shows 42 items, and a horizontal one fills them column by column. Round
 * trips check that every day in range has an index path that maps back to it, and that a day shown
 * as a copy on a neighbouring page maps to its own month. Day states combine the page model with
 * the booking sets to set the placeholder, closed, title and selection flags of each cell.
 */
#include "schedule/calendar/QDCalendarPageModel.h"

#include <QTest>

namespace {

// Builds a model directly from its public fields. A floating model is always vertical whatever
// horizontal says, so that combination never reaches the model.
QDCalendarPageModel pages(QDate min, QDate max, bool floating, bool horizontal = true)
{
    QDCalendarPageModel p;
    p.minimumDate = min;
    p.maximumDate = max;
    p.floating = floating;
    p.horizontal = floating ? false : horizontal;
    return p;
}

} // namespace

class TestCalendarPages : public QObject
{
    Q_OBJECT
private slots:
    // scope 0 is the month scope and 1 is the week scope, cast to QDCalendarScope in sections().
    // firstWeekday is left at the model's default.
    void sections_data()
    {
        QTest::addColumn<QDate>("min");
        QTest::addColumn<QDate>("max");
        QTest::addColumn<int>("scope");
        QTest::addColumn<int>("sections");
        QTest::newRow("a single day") << QDate(2016, 5, 17) << QDate(2016, 5, 17) << 0 << 1;
        // From 17 May 2016 to 16 May 2017 touches May of both years, so the count is 13 months,
        // not 12.
        QTest::newRow("365 days from mid-month") << QDate(2016, 5, 17) << QDate(2017, 5, 16) << 0 << 13;
        QTest::newRow("365 days from 2016-12-15") << QDate(2016, 12, 15) << QDate(2017, 12, 14) << 0 << 13;
        // 1970 to 2099 is 130 years of 12 months each: 1560 sections.
        QTest::newRow("the default range") << QDate(1970, 1, 1) << QDate(2099, 12, 31) << 0 << 1560;
        // February 2015 starts on a Sunday and has 28 days, so it fills exactly four Sunday-first
        // weeks.
        QTest::newRow("weeks of a month") << QDate(2015, 2, 1) << QDate(2015, 2, 28) << 1 << 4;
        // Saturday the 7th and Sunday the 8th are adjacent but in different Sunday-first weeks,
        // which gives two sections.
        QTest::newRow("a week across two") << QDate(2015, 2, 7) << QDate(2015, 2, 8) << 1 << 2;
        // A maximum before the minimum still gives one section, not zero or a negative count.
        QTest::newRow("maximum before minimum") << QDate(2016, 5, 17) << QDate(2016, 5, 1) << 0 << 1;
    }
    void sections()
    {
        QFETCH(QDate, min);
        QFETCH(QDate, max);
        QFETCH(int, scope);
        QFETCH(int, sections);
        QDCalendarPageModel p = pages(min, max, true);
        p.scope = QDCalendarScope(scope);
        QCOMPARE(p.numberOfSections(), sections);
    }

    // Each row gives the item count of the first section and the first and last day it shows.
    void monthItems_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<bool>("floating");
        QTest::addColumn<int>("items");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        // February 2015 starts on a Sunday and has 28 days, so floating needs just four rows of
        // seven, from the 1st to the 28th.
        QTest::newRow("February 2015 floating: 4 rows")
            << QDate(2015, 2, 1) << true << 28 << QDate(2015, 2, 1) << QDate(2015, 2, 28);
        // A paging grid always has six rows. When the month starts on the first weekday, the extra
        // week is placed before it, so the grid runs from 25 January to 7 March.
        QTest::newRow("February 2015 paging: the week before first")
            << QDate(2015, 2, 1) << false << 42 << QDate(2015, 1, 25) << QDate(2015, 3, 7);
        // July 2016 starts on a Friday and has 31 days, so it spans six Sunday-first rows from 26
        // June to 6 August.
        QTest::newRow("July 2016 floating: 6 rows")
            << QDate(2016, 7, 1) << true << 42 << QDate(2016, 6, 26) << QDate(2016, 8, 6);
        QTest::newRow("May 2016 floating: 5 rows")
            << QDate(2016, 5, 1) << true << 35 << QDate(2016, 5, 1) << QDate(2016, 6, 4);
    }
    void monthItems()
    {
        QFETCH(QDate, month);
        QFETCH(bool, floating);
        QFETCH(int, items);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        // The range runs a year from the month, so section 0 is that month. horizontal is false so
        // the items run row by row in both modes.
        QDCalendarPageModel p = pages(month, month.addYears(1), floating, false);
        QCOMPARE(p.numberOfItems(0), items);
        QCOMPARE(p.dateForIndexPath(IndexPath(0, 0)), first);
        QCOMPARE(p.dateForIndexPath(IndexPath(0, items - 1)), last);
    }

    // A horizontal paging grid numbers items down each column of six rows. Item i lies at row i %
    // 6 and column i / 6, so its day is first + 7 * row + column. Item 1 is one row down (+7),
    // item 6 starts the next column (+1), and item 41 is first + 35 + 6, which is 7 March.
    void horizontalItemsRunDownColumns()
    {
        const QDCalendarPageModel p = pages(QDate(2015, 2, 1), QDate(2016, 1, 1), false, true);
        const QDate first = p.dateForIndexPath(IndexPath(0, 0));
        QCOMPARE(p.dateForIndexPath(IndexPath(0, 1)), first.addDays(7));
        QCOMPARE(p.dateForIndexPath(IndexPath(0, 6)), first.addDays(1));
        QCOMPARE(p.dateForIndexPath(IndexPath(0, 41)), QDate(2015, 3, 7));
    }

    void roundTrip_data()
    {
        QTest::addColumn<bool>("floating");
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<int>("scope");
        QTest::addColumn<int>("firstWeekday");
        QTest::newRow("floating months") << true << false << 0 << 1;
        QTest::newRow("paging months, horizontal") << false << true << 0 << 1;
        QTest::newRow("paging months, vertical, Monday first") << false << false << 0 << 2;
        QTest::newRow("weeks, Saturday first") << false << true << 1 << 7;
    }
    // Covers two years of days in each layout, including a Saturday-first week scope, so every
    // mapping of the model is checked in both directions.
    void roundTrip()
    {
        QFETCH(bool, floating);
        QFETCH(bool, horizontal);
        QFETCH(int, scope);
        QFETCH(int, firstWeekday);
        QDCalendarPageModel p = pages(QDate(2016, 5, 17), QDate(2018, 5, 16), floating, horizontal);
        p.scope = QDCalendarScope(scope);
        p.firstWeekday = firstWeekday;
        for (QDate day = p.minimumDate; day <= p.maximumDate; day = day.addDays(1)) {
            const std::optional<IndexPath> path = p.indexPathForDate(day);
            QVERIFY2(path, qPrintable(day.toString(Qt::ISODate)));
            // item() must stay inside its section's count, even for index paths the horizontal,
            // column-first order produces.
            QVERIFY(path->item() < p.numberOfItems(path->section));
            QCOMPARE(p.dateForIndexPath(*path), day);
        }
    }

    void placeholderMapsToItsOwnMonth()
    {
        const QDCalendarPageModel p = pages(QDate(2016, 5, 17), QDate(2017, 5, 16), false, false);
        // May 2016 begins on a Sunday, so its paging grid opens with the week before and ends on 4 June.
        QCOMPARE(p.dateForIndexPath(IndexPath(0, 41)), QDate(2016, 6, 4));
        // The 4 June copy on May's page does not win. indexPathForDate gives June's own section
        // (1), and its item must map back to the same day.
        const std::optional<IndexPath> path = p.indexPathForDate(QDate(2016, 6, 4));
        QVERIFY(path);
        QCOMPARE(path->section, 1);
        QCOMPARE(p.dateForIndexPath(*path), QDate(2016, 6, 4));
    }

    void daysBeforeTheFirstPageHaveNoPlace()
    {
        const QDCalendarPageModel p = pages(QDate(2016, 5, 17), QDate(2017, 5, 16), true);
        // A floating model starts at the first of the minimum's month, so 30 April has no page,
        // and an invalid date has no index path either.
        QVERIFY(!p.indexPathForDate(QDate(2016, 4, 30)));
        QVERIFY(!p.indexPathForDate(QDate()));
    }

    // listedClosed puts the day in the booking's closed set. The other three columns are the flags
    // expected on the day's cell.
    void cellStates_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("listedClosed");
        QTest::addColumn<bool>("placeholder");
        QTest::addColumn<bool>("close");
        QTest::addColumn<bool>("hidesTitle");
        QTest::newRow("open day") << QDate(2016, 5, 20) << false << false << false << false;
        // A closed day inside the range is drawn as a placeholder and also flagged as close.
        QTest::newRow("closed day in range") << QDate(2016, 5, 20) << true << true << true << false;
        // 3 May is before the 17 May minimum. Listing it as closed makes it a placeholder, but it
        // is not flagged close, so close applies only inside the range.
        QTest::newRow("first month before minimumDate, listed") << QDate(2016, 5, 3) << true << true << false << false;
        // May 2016 ends on a Tuesday, so its last floating row runs into June. Those days are
        // placeholders whose titles are hidden.
        QTest::newRow("next month's day on May's page") << QDate(2016, 6, 2) << false << true << false << true;
    }
    void cellStates()
    {
        QFETCH(QDate, day);
        QFETCH(bool, listedClosed);
        QFETCH(bool, placeholder);
        QFETCH(bool, close);
        QFETCH(bool, hidesTitle);
        const QDCalendarPageModel p = pages(QDate(2016, 5, 17), QDate(2017, 5, 16), true);
        QDCalendarBookingDays booking;
        if (listedClosed)
            booking.closed = QDCalendarDaySet({day});
        // Find the item of May's page (section 0) that shows the day.
        int item = -1;
        // The loop does not stop at a match, so item ends up as the last item of May's page that
        // shows the day.
        for (int i = 0; i < p.numberOfItems(0); ++i)
            if (p.dateForIndexPath(IndexPath(0, i)) == day)
                item = i;
        QVERIFY(item >= 0);
        const QDCalendarDayState s = QDCalendarDayState::forItem(p, booking, IndexPath(0, item), true);
        QCOMPARE(s.date, day);
        QCOMPARE(s.dateIsPlaceholder, placeholder);
        QCOMPARE(s.dateIsClose, close);
        QCOMPARE(s.hidesTitle, hidesTitle);
        // Floating months draw only open and closed days of their own as selected.
        QCOMPARE(s.dateIsSelected, !placeholder || close);
    }

    // A day can be both confirmed and unconfirmed. The two flags are read separately and neither
    // one clears the other.
    void bookingFlagsTogether()
    {
        const QDCalendarPageModel p = pages(QDate(2016, 5, 17), QDate(2017, 5, 16), true);
        QDCalendarBookingDays booking;
        booking.confirmed = QDCalendarDaySet({QDate(2016, 5, 20)});
        booking.unconfirmed = QDCalendarDaySet({QDate(2016, 5, 20), QDate(2016, 5, 21)});
        const std::optional<IndexPath> path = p.indexPathForDate(QDate(2016, 5, 20));
        QVERIFY(path);
        const QDCalendarDayState both = QDCalendarDayState::forItem(p, booking, *path, false);
        QVERIFY(both.dateIsconfirm);
        QVERIFY(both.dateIsUnconfirmed);
        // 21 May is only in the unconfirmed set, so only that flag is set.
        const QDCalendarDayState one = QDCalendarDayState::forItem(p, booking, *p.indexPathForDate(QDate(2016, 5, 21)), false);
        QVERIFY(!one.dateIsconfirm);
        QVERIFY(one.dateIsUnconfirmed);
    }
};

QTEST_GUILESS_MAIN(TestCalendarPages)
#include "tst_calendarpages.moc"
