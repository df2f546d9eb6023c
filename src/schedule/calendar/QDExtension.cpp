/*
 * Gives the calendar component one shared calendar and one shared date formatter, and builds on
 * them part reads, day-level reductions, date arithmetic, differences, formatting, parsing and
 * widget-edge shortcuts. Every date function goes through qd_sharedCalendar(), so all of them
 * agree on the zone and first weekday fixed at its first call. The reductions funnel into
 * reduced(), which rebuilds a date from its year, month and day plus a day shift. There is a
 * single formatter, and each string call resets its pattern before using it, so one format call
 * must finish before the next begins. The frame helpers read and write a QWidget's geometry,
 * rounding to whole pixels.
 */
#include "schedule/calendar/QDExtension.h"

#include <QLocale>
#include <QWidget>

namespace {

using Unit = Calendar::Unit;

// Rebuilding the day from year, month and day drops the time of day. Callers here pass day numbers
// outside the month, such as 0 or a negative shift, and leave it to Calendar::date() to carry them
// into the neighbouring month.
QDateTime reduced(const QDateTime &date, int dayShift)
{
    // An invalid date has no parts to read, so it yields an invalid result instead of a day built
    // from its components.
    if (!date.isValid())
        return QDateTime();
    const Calendar &calendar = qd_sharedCalendar();
    return calendar.date(qd_year(date), qd_month(date), qd_day(date) + dayShift);
}

} // namespace

// As a static local, it is built on the first call and kept for the whole process, so its zone is
// the system zone at that moment.
Calendar &qd_sharedCalendar()
{
    // Weeks start on Sunday, as on the phones this application serves, whatever the machine's locale says.
    static Calendar calendar(QTimeZone::systemTimeZone(), 1);
    return calendar;
}

DateFormatter &qd_sharedDateFormatter()
{
    // The lambda runs only once. Callers then set the pattern before each use, as
    // qd_dateFromString and qd_stringWithFormat do.
    static DateFormatter formatter = [] {
        DateFormatter f;
        f.setLocale(QLocale::system());
        return f;
    }();
    return formatter;
}

// Each part is read in the shared calendar's zone, so a QDateTime held in another zone near
// midnight can give a different day here than its own date() does.
int qd_year(const QDateTime &date)
{
    return qd_sharedCalendar().component(Unit::Year, date);
}

int qd_month(const QDateTime &date)
{
    return qd_sharedCalendar().component(Unit::Month, date);
}

int qd_day(const QDateTime &date)
{
    return qd_sharedCalendar().component(Unit::Day, date);
}

int qd_weekday(const QDateTime &date)
{
    return qd_sharedCalendar().component(Unit::Weekday, date);
}

int qd_weekOfYear(const QDateTime &date)
{
    return qd_sharedCalendar().component(Unit::WeekOfYear, date);
}

int qd_hour(const QDateTime &date)
{
    return qd_sharedCalendar().component(Unit::Hour, date);
}

int qd_minute(const QDateTime &date)
{
    return qd_sharedCalendar().component(Unit::Minute, date);
}

int qd_second(const QDateTime &date)
{
    return qd_sharedCalendar().component(Unit::Second, date);
}

QDateTime qd_dateByIgnoringTimeComponents(const QDateTime &date)
{
    return reduced(date, 0);
}

QDateTime qd_firstDayOfMonth(const QDateTime &date)
{
    // For the 17th, the shift is 1 - 17 = -16, which gives the 1st of the same month.
    return reduced(date, 1 - qd_day(date));
}

QDateTime qd_lastDayOfMonth(const QDateTime &date)
{
    if (!date.isValid())
        return QDateTime();
    // This asks for day 0 of the next month, the day before its 1st. For 15 February 2024 it asks
    // for date(2024, 3, 0), meaning the 29th.
    return qd_sharedCalendar().date(qd_year(date), qd_month(date) + 1, 0);
}

QDateTime qd_firstDayOfWeek(const QDateTime &date)
{
    // This counts the days back to the week's first day, kept in 0..6 because 7 is added before
    // the %. With Sunday (1) as first weekday, a Wednesday (4) gives (4 - 1 + 7) % 7 = 3, so the
    // result lies three days back.
    const int back = (qd_weekday(date) - qd_sharedCalendar().firstWeekday() + 7) % 7;
    return reduced(date, -back);
}

QDateTime qd_middleOfWeek(const QDateTime &date)
{
    const int back = (qd_weekday(date) - qd_sharedCalendar().firstWeekday() + 7) % 7;
    // A shift of 3 - back lands on the week's fourth day, which is Wednesday when weeks start on
    // Sunday. From Saturday (back 6), the shift is -3.
    return reduced(date, 3 - back);
}

QDateTime qd_tomorrow(const QDateTime &date)
{
    return reduced(date, 1);
}

QDateTime qd_yesterday(const QDateTime &date)
{
    return reduced(date, -1);
}

int qd_numberOfDaysInMonth(const QDateTime &date)
{
    // Converting to the shared calendar's zone before taking the date makes the counted month the
    // one the other functions here see.
    return date.isValid() ? date.toTimeZone(qd_sharedCalendar().timeZone()).date().daysInMonth() : 0;
}

QDateTime qd_dateFromString(const QString &string, const QString &format)
{
    DateFormatter &formatter = qd_sharedDateFormatter();
    // The pattern is replaced on every call, so no earlier call's format carries over.
    formatter.setDateFormat(format);
    return formatter.dateFromString(string);
}

QDateTime qd_dateWithYearMonthDay(int year, int month, int day)
{
    return qd_sharedCalendar().date(year, month, day);
}

QDateTime qd_dateByAddingYears(const QDateTime &date, qint64 years)
{
    return qd_sharedCalendar().dateByAdding(Unit::Year, years, date);
}

QDateTime qd_dateByAddingMonths(const QDateTime &date, qint64 months)
{
    return qd_sharedCalendar().dateByAdding(Unit::Month, months, date);
}

QDateTime qd_dateByAddingWeeks(const QDateTime &date, qint64 weeks)
{
    // Weeks are added as WeekOfYear units, the same unit qd_weeksFrom counts in.
    return qd_sharedCalendar().dateByAdding(Unit::WeekOfYear, weeks, date);
}

QDateTime qd_dateByAddingDays(const QDateTime &date, qint64 days)
{
    return qd_sharedCalendar().dateByAdding(Unit::Day, days, date);
}

QDateTime qd_dateBySubtractingYears(const QDateTime &date, qint64 years)
{
    return qd_dateByAddingYears(date, -years);
}

QDateTime qd_dateBySubtractingMonths(const QDateTime &date, qint64 months)
{
    return qd_dateByAddingMonths(date, -months);
}

QDateTime qd_dateBySubtractingWeeks(const QDateTime &date, qint64 weeks)
{
    return qd_dateByAddingWeeks(date, -weeks);
}

QDateTime qd_dateBySubtractingDays(const QDateTime &date, qint64 days)
{
    return qd_dateByAddingDays(date, -days);
}

qint64 qd_yearsFrom(const QDateTime &date, const QDateTime &from)
{
    return qd_sharedCalendar().difference(Unit::Year, from, date);
}

qint64 qd_monthsFrom(const QDateTime &date, const QDateTime &from)
{
    return qd_sharedCalendar().difference(Unit::Month, from, date);
}

qint64 qd_weeksFrom(const QDateTime &date, const QDateTime &from)
{
    return qd_sharedCalendar().difference(Unit::WeekOfYear, from, date);
}

qint64 qd_daysFrom(const QDateTime &date, const QDateTime &from)
{
    return qd_sharedCalendar().difference(Unit::Day, from, date);
}

QString qd_stringWithFormat(const QDateTime &date, const QString &format)
{
    DateFormatter &formatter = qd_sharedDateFormatter();
    formatter.setDateFormat(format);
    return formatter.stringFromDate(date);
}

QString qd_string(const QDateTime &date)
{
    return qd_stringWithFormat(date, QStringLiteral("yyyyMMdd"));
}

bool qd_isEqualToDateForMonth(const QDateTime &date, const QDateTime &other)
{
    // Both dates must be valid. An invalid date never equals anything, not even another invalid
    // one.
    return date.isValid() && other.isValid() && qd_year(date) == qd_year(other) && qd_month(date) == qd_month(other);
}

bool qd_isEqualToDateForWeek(const QDateTime &date, const QDateTime &other)
{
    // The two dates match only when their year and week of year, both read in the shared calendar,
    // are both equal.
    return date.isValid() && other.isValid() && qd_year(date) == qd_year(other) &&
           qd_weekOfYear(date) == qd_weekOfYear(other);
}

bool qd_isEqualToDateForDay(const QDateTime &date, const QDateTime &other)
{
    return date.isValid() && other.isValid() && qd_year(date) == qd_year(other) && qd_month(date) == qd_month(other) &&
           qd_day(date) == qd_day(other);
}

QDateTime qd_dateWithFormat(const QString &text, const QString &format)
{
    return qd_dateFromString(text, format);
}

QDateTime qd_date(const QString &text)
{
    return qd_dateWithFormat(text, QStringLiteral("yyyyMMdd"));
}

// --- Frames --------------------------------------------------------------------------------------------------------

qreal qd_width(const QWidget *view)
{
    return view ? view->width() : 0;
}

void setQd_width(QWidget *view, qreal width)
{
    // The view keeps its position and height. The width is rounded with qRound, so 10.5 becomes
    // 11.
    if (view)
        view->setGeometry(view->x(), view->y(), qRound(width), view->height());
}

qreal qd_height(const QWidget *view)
{
    return view ? view->height() : 0;
}

void setQd_height(QWidget *view, qreal height)
{
    if (view)
        view->setGeometry(view->x(), view->y(), view->width(), qRound(height));
}

qreal qd_top(const QWidget *view)
{
    return view ? view->y() : 0;
}

void setQd_top(QWidget *view, qreal top)
{
    if (view)
        view->move(view->x(), qRound(top));
}

qreal qd_bottom(const QWidget *view)
{
    return view ? view->y() + view->height() : 0;
}

void setQd_bottom(QWidget *view, qreal bottom)
{
    // The view is moved so that its bottom edge lands on the value. A 40-high view set to bottom
    // 100 gets its top at 60, and its height stays.
    if (view)
        view->move(view->x(), qRound(bottom - view->height()));
}

qreal qd_left(const QWidget *view)
{
    return view ? view->x() : 0;
}

void setQd_left(QWidget *view, qreal left)
{
    if (view)
        view->move(qRound(left), view->y());
}

qreal qd_right(const QWidget *view)
{
    return view ? view->x() + view->width() : 0;
}

void setQd_right(QWidget *view, qreal right)
{
    // Likewise, the left edge becomes right minus the current width, so an 80-wide view set to
    // right 300 moves to x 220.
    if (view)
        view->move(qRound(right - view->width()), view->y());
}
