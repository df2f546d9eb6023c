/*
 * Converts between instants and Gregorian fields in one time zone, and adds or counts calendar
 * units. Each field read first converts the instant into the calendar's zone. Date building rolls
 * out-of-range fields over, through day() and floor division, before DateFormatter::makeDateTime
 * places the result in the zone. difference() makes a guess from the date fields and checks it
 * with dateByAdding(), so the two agree on what a month or a year is.
 */
#include "platform/calendar.h"

#include "platform/dateformatter.h"

#include <algorithm>

namespace {

// Floor division, so negative months roll back into the year before.
qint64 floorDiv(qint64 a, qint64 b)
{
    // C++ division truncates toward zero, so one is subtracted when there is a remainder and the
    // signs differ; floorDiv(-1, 12) is -1, not 0.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

constexpr qint64 kMaxShift = 10'000'000; // days; far beyond Qt's dates but safe from overflow

} // namespace

Calendar::Calendar(const QTimeZone &zone, int firstWeekday)
{
    setTimeZone(zone);
    setFirstWeekday(firstWeekday);
}

void Calendar::setTimeZone(const QTimeZone &zone)
{
    m_zone = zone.isValid() ? zone : QTimeZone::systemTimeZone();
}

void Calendar::setFirstWeekday(int weekday)
{
    // Any integer maps cyclically into 1..7; for example, 0 becomes 7 and 9 becomes 2.
    m_firstWeekday = ((weekday - 1) % 7 + 7) % 7 + 1;
}

int Calendar::weekday(const QDate &day)
{
    return day.isValid() ? day.dayOfWeek() % 7 + 1 : 0; // Qt counts Monday as 1, the phone Sunday
}

int Calendar::weekOfYear(const QDate &day) const
{
    if (!day.isValid())
        return 0;
    const auto weekStart = [this](const QDate &d) {
        return d.addDays(-((weekday(d) - m_firstWeekday + 7) % 7));
    };
    const QDate start = weekStart(day);
    // A week that runs into 1 January of the next year is week 1. With Sunday first, Sunday 31
    // December 2023 starts a week that ends on 6 January 2024, so it is week 1.
    if (start.addDays(6) >= QDate(day.year() + 1, 1, 1))
        return 1;
    return int(weekStart(QDate(day.year(), 1, 1)).daysTo(start) / 7) + 1;
}

int Calendar::component(Unit unit, const QDateTime &date) const
{
    if (!date.isValid())
        return 0;
    const QDateTime local = date.toTimeZone(m_zone);
    switch (unit) {
    case Unit::Year:
        return local.date().year();
    case Unit::Month:
        return local.date().month();
    case Unit::WeekOfYear:
        return weekOfYear(local.date());
    case Unit::Day:
        return local.date().day();
    case Unit::Weekday:
        return weekday(local.date());
    case Unit::Hour:
        return local.time().hour();
    case Unit::Minute:
        return local.time().minute();
    case Unit::Second:
        return local.time().second();
    }
    return 0;
}

QDate Calendar::day(int year, int month, int day) const
{
    // Year and month are folded into one count of months so that any month rolls into the right
    // year; month 0 of 2024 gives year 2023, month 12.
    const qint64 months = qint64(year) * 12 + (month - 1);
    const qint64 y = floorDiv(months, 12);
    const int m = int(months - y * 12) + 1;
    if (y < -9999 || y > 9999)
        return QDate();
    // Counting days from the 1st makes day 0 the last day of the month before; day(2024, 2, 30) is
    // 1 March 2024.
    return QDate(int(y), m, 1).addDays(qint64(day) - 1);
}

QDateTime Calendar::date(int year, int month, int day, int hour, int minute, int second) const
{
    const qint64 seconds = qint64(hour) * 3600 + qint64(minute) * 60 + second;
    // Times that overflow or go negative spill into whole days: hour 25 gives the next day at
    // 01:00, and hour -1 gives the day before at 23:00.
    const qint64 extraDays = floorDiv(seconds, 86400);
    const QDate d = this->day(year, month, day).addDays(extraDays);
    const qint64 rest = seconds - extraDays * 86400;
    return DateFormatter::makeDateTime(d, QTime(0, 0).addSecs(int(rest)), m_zone);
}

QDateTime Calendar::dateByAdding(Unit unit, qint64 n, const QDateTime &date) const
{
    if (!date.isValid())
        return QDateTime();
    const QDateTime local = date.toTimeZone(m_zone);
    const auto wallClock = [&](const QDate &d) {
        return DateFormatter::makeDateTime(d, local.time(), m_zone);
    };
    n = std::clamp<qint64>(n, -kMaxShift, kMaxShift);
    switch (unit) {
    case Unit::Year:
        return wallClock(local.date().addYears(int(n)));
    case Unit::Month:
        return wallClock(local.date().addMonths(int(n)));
    case Unit::WeekOfYear:
        return wallClock(local.date().addDays(n * 7));
    case Unit::Day:
    case Unit::Weekday:
        return wallClock(local.date().addDays(n));
    case Unit::Hour:
        // Hour, minute and second steps move the instant itself, so across a clock change the
        // wall-clock time may shift by a different amount than n.
        return date.addSecs(n * 3600).toTimeZone(m_zone);
    case Unit::Minute:
        return date.addSecs(n * 60).toTimeZone(m_zone);
    case Unit::Second:
        return date.addSecs(n).toTimeZone(m_zone);
    }
    return QDateTime();
}

qint64 Calendar::difference(Unit unit, const QDateTime &from, const QDateTime &to) const
{
    if (!from.isValid() || !to.isValid())
        return 0;
    const QDate a = from.toTimeZone(m_zone).date();
    const QDate b = to.toTimeZone(m_zone).date();
    // For example, months from 31 January 2023 10:00 to 28 February 2023 09:00 first guess 1.
    // Adding one month lands on 28 February 10:00, which is past the target, so the result is 0.
    qint64 guess = 0;
    Unit step = unit;
    switch (unit) {
    case Unit::Year:
        guess = b.year() - a.year();
        break;
    case Unit::Month:
        guess = qint64(b.year() - a.year()) * 12 + (b.month() - a.month());
        break;
    case Unit::WeekOfYear:
    case Unit::Day:
    case Unit::Weekday:
        guess = a.daysTo(b);
        step = Unit::Day;
        break;
    case Unit::Hour:
        return from.secsTo(to) / 3600;
    case Unit::Minute:
        return from.secsTo(to) / 60;
    case Unit::Second:
        return from.secsTo(to);
    }
    // The calendar guess can be one too far when the time of day of to lies before that of from.
    if (guess > 0 && dateByAdding(step, guess, from) > to)
        --guess;
    else if (guess < 0 && dateByAdding(step, guess, from) < to)
        ++guess;
    // Weeks are counted in days, with the correction above, and then divided by 7, which truncates
    // toward zero.
    return unit == Unit::WeekOfYear ? guess / 7 : guess;
}
