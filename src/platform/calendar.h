#pragma once

#include <QDateTime>
#include <QTimeZone>

// The phone's Gregorian calendar: the fields of an instant in one time zone, and days, weeks, months and years
// counted and added as a person counts them on a wall calendar (never as multiples of seconds, so a day with a
// clock change is still one day). Weekdays are numbered 1 Sunday to 7 Saturday whatever the first weekday.
class Calendar
{
public:
    enum class Unit { Year, Month, WeekOfYear, Day, Weekday, Hour, Minute, Second };

    // The machine's zone and Sunday first unless told otherwise.
    explicit Calendar(const QTimeZone &zone = QTimeZone::systemTimeZone(), int firstWeekday = 1);

    QTimeZone timeZone() const { return m_zone; }
    void setTimeZone(const QTimeZone &zone);
    // 1 Sunday to 7 Saturday; other values are brought into that range.
    int firstWeekday() const { return m_firstWeekday; }
    void setFirstWeekday(int weekday);

    // A field of the instant in the calendar's zone; 0 for an invalid date. Weeks of the year start on the first
    // weekday; week 1 is the one that holds 1 January, so the last days of December may lie in week 1.
    int component(Unit unit, const QDateTime &date) const;
    static int weekday(const QDate &day); // 1 Sunday .. 7 Saturday; 0 for an invalid day
    int weekOfYear(const QDate &day) const;

    // The instant of these fields in the calendar's zone. Fields out of their range roll over as on the phone:
    // day 0 of a month is the last day of the month before, month 13 is January of the next year, day 30 of
    // February is a day of March. Invalid only for years Qt cannot hold.
    QDateTime date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) const;
    QDate day(int year, int month, int day) const;

    // The date moved by n units (either sign), keeping its wall-clock time; a day that the target month lacks
    // becomes its last day (31 January + 1 month = the end of February). Weeks are 7 days. Hours and smaller move
    // the instant itself.
    QDateTime dateByAdding(Unit unit, qint64 n, const QDateTime &date) const;
    // Whole units from the first date to the second, negative when the second is earlier: the largest n for which
    // adding n units to from does not pass to. 0 when either date is invalid.
    qint64 difference(Unit unit, const QDateTime &from, const QDateTime &to) const;

private:
    QTimeZone m_zone;
    int m_firstWeekday = 1;
};
