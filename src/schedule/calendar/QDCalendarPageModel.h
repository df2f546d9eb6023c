#pragma once

#include "platform/indexpath.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <optional>

enum QDCalendarScope : int {
    QDCalendarScopeMonth = 0,
    QDCalendarScopeWeek = 1,
};

// The pages of the calendar as plain arithmetic on days: which months (or weeks) the sections are, how many items a
// page has and which day each item shows. Sections count from the month (or week) of minimumDate. Days are QDates
// of the calendar's zone; weekdays run 1 Sunday .. 7 Saturday.
struct QDCalendarPageModel
{
    QDate minimumDate{1970, 1, 1};
    QDate maximumDate{2099, 12, 31};
    int firstWeekday = 1;
    QDCalendarScope scope = QDCalendarScopeMonth;
    // Months in one vertical scroll: each month has only the rows its days need, and a month that begins on the
    // first weekday begins its first row with the 1st. Otherwise pages of 6 whole weeks.
    bool floating = false;
    // The grid fills columns of 6 rows first when it scrolls horizontally.
    bool horizontal = true;

    static int weekday(const QDate &day); // 1 Sunday .. 7 Saturday
    QDate firstMonth() const;             // the 1st of minimumDate's month
    QDate firstWeek() const;              // the first weekday on or before minimumDate

    int numberOfSections() const;
    int numberOfSections(QDCalendarScope scope) const;
    int numberOfItems(int section) const;
    // The month a month page shows (its 1st); in week scope the week's first day.
    QDate pageDate(int section) const;
    QDate monthOfSection(int section) const; // the 1st of the section's month, counted in months in any scope
    // The first day of the grid of a month page.
    QDate gridStart(const QDate &month) const;

    QDate dateForIndexPath(IndexPath indexPath) const { return dateForIndexPath(indexPath, scope); }
    QDate dateForIndexPath(IndexPath indexPath, QDCalendarScope scope) const;
    // Into the section of the date's own month (or week); none before the first page or for a null date.
    std::optional<IndexPath> indexPathForDate(const QDate &date) const { return indexPathForDate(date, scope); }
    std::optional<IndexPath> indexPathForDate(const QDate &date, QDCalendarScope scope) const;

    bool isDateInRange(const QDate &date) const
    {
        return date.isValid() && date >= minimumDate && date <= maximumDate;
    }
};

// A list of days kept as a set of day numbers: a day matches whatever time of day its entry had.
class QDCalendarDaySet
{
public:
    QDCalendarDaySet() = default;
    explicit QDCalendarDaySet(const QList<QDate> &days);
    bool contains(const QDate &day) const { return day.isValid() && m_keys.contains(day.toJulianDay()); }
    bool isEmpty() const { return m_keys.isEmpty(); }
    int size() const { return int(m_keys.size()); }

private:
    QSet<qint64> m_keys;
};

// The booking lists of a calendar: closed days, days with confirmed bookings, days with bookings that await
// confirmation.
struct QDCalendarBookingDays
{
    QDCalendarDaySet closed;
    QDCalendarDaySet confirmed;
    QDCalendarDaySet unconfirmed;
};

// What one day cell shows, derived from the pages, the booking lists and the selection alone.
struct QDCalendarDayState
{
    QDate date;
    bool dateInSameMonth = false;
    bool dateIsPlaceholder = false;
    bool dateIsClose = false;
    bool dateIsconfirm = false;
    bool dateIsUnconfirmed = false;
    bool dateIsSelected = false;
    // Another month's day: drawn with an invisible number.
    bool hidesTitle = false;

    // selected: whether the calendar's selection holds the day.
    static QDCalendarDayState forItem(const QDCalendarPageModel &pages, const QDCalendarBookingDays &booking,
                                       IndexPath indexPath, bool selected);
    // A closed day inside the range.
    static bool isClosed(const QDCalendarPageModel &pages, const QDCalendarBookingDays &booking, const QDate &day)
    {
        return pages.isDateInRange(day) && booking.closed.contains(day);
    }
};
