#include "schedule/calendar/QDCalendar.h"

#include "platform/clock.h"
#include "schedule/calendar/QDCalendarCell.h"

namespace {

using Unit = Calendar::Unit;

// The server keeps its days in China's zone, which has no clock changes.
constexpr int kServerOffsetSeconds = 8 * 3600;

} // namespace

QDCalendar::QDCalendar(QWidget *parent)
    : QWidget(parent)
    , m_appearance(std::make_unique<QDCalendarAppearance>(this))
    , m_calendar(timeZone(), 1)
    , m_locale(QLocale())
    , m_today(dayOf(Clock::currentDateTime()))
{
    invalidateDateTools();
}

QDCalendar::~QDCalendar() = default;

QTimeZone QDCalendar::timeZone()
{
    return QTimeZone(kServerOffsetSeconds);
}

QDate QDCalendar::dayOf(const QDateTime &instant)
{
    return instant.isValid() ? instant.toTimeZone(timeZone()).date() : QDate();
}

QDateTime QDCalendar::startOfDay(const QDate &day)
{
    return day.isValid() ? QDateTime(day, QTime(0, 0), timeZone()) : QDateTime();
}

void QDCalendar::setToday(const QDate &today)
{
    m_today = today.isValid() ? today : dayOf(Clock::currentDateTime());
}

void QDCalendar::setFirstWeekday(int weekday)
{
    m_calendar.setFirstWeekday(weekday);
    invalidateDateTools();
}

void QDCalendar::setLocale(const QLocale &locale)
{
    m_locale = locale;
    invalidateDateTools();
}

void QDCalendar::invalidateDateTools()
{
    m_calendar.setTimeZone(timeZone());
    m_formatter.setTimeZone(timeZone());
    m_formatter.setLocale(m_locale);
}

QList<QDCalendarCell *> QDCalendar::visibleCells() const
{
    QList<QDCalendarCell *> cells;
    const QList<QDCalendarCell *> all = findChildren<QDCalendarCell *>();
    for (QDCalendarCell *cell : all)
        if (cell->isVisibleTo(const_cast<QDCalendar *>(this)))
            cells.append(cell);
    return cells;
}

// --- Fields --------------------------------------------------------------------------------------------------------

int QDCalendar::yearOfDate(const QDateTime &date) const
{
    return m_calendar.component(Unit::Year, date);
}

int QDCalendar::monthOfDate(const QDateTime &date) const
{
    return m_calendar.component(Unit::Month, date);
}

int QDCalendar::dayOfDate(const QDateTime &date) const
{
    return m_calendar.component(Unit::Day, date);
}

int QDCalendar::weekdayOfDate(const QDateTime &date) const
{
    return m_calendar.component(Unit::Weekday, date);
}

int QDCalendar::weekOfDate(const QDateTime &date) const
{
    return m_calendar.component(Unit::WeekOfYear, date);
}

int QDCalendar::hourOfDate(const QDateTime &date) const
{
    return m_calendar.component(Unit::Hour, date);
}

int QDCalendar::miniuteOfDate(const QDateTime &date) const
{
    return m_calendar.component(Unit::Minute, date);
}

int QDCalendar::secondOfDate(const QDateTime &date) const
{
    return m_calendar.component(Unit::Second, date);
}

// --- Reductions ----------------------------------------------------------------------------------------------------

QDateTime QDCalendar::dateByIgnoringTimeComponentsOfDate(const QDateTime &date) const
{
    if (!date.isValid())
        return QDateTime();
    return m_calendar.date(yearOfDate(date), monthOfDate(date), dayOfDate(date));
}

QDateTime QDCalendar::beginingOfMonthOfDate(const QDateTime &date) const
{
    if (!date.isValid())
        return QDateTime();
    return m_calendar.date(yearOfDate(date), monthOfDate(date), 1, hourOfDate(date));
}

QDateTime QDCalendar::endOfMonthOfDate(const QDateTime &date) const
{
    if (!date.isValid())
        return QDateTime();
    return m_calendar.date(yearOfDate(date), monthOfDate(date) + 1, 0, hourOfDate(date));
}

QDateTime QDCalendar::beginingOfWeekOfDate(const QDateTime &date) const
{
    if (!date.isValid())
        return QDateTime();
    // Back to the first weekday on or before the date, whichever weekday comes first in the week.
    const int back = (weekdayOfDate(date) - firstWeekday() + 7) % 7;
    const QDateTime moved = m_calendar.dateByAdding(Unit::Day, -back, date);
    return m_calendar.date(yearOfDate(moved), monthOfDate(moved), dayOfDate(moved), hourOfDate(moved));
}

QDateTime QDCalendar::middleOfWeekFromDate(const QDateTime &date) const
{
    if (!date.isValid())
        return QDateTime();
    const int back = (weekdayOfDate(date) - firstWeekday() + 7) % 7;
    const QDateTime moved = m_calendar.dateByAdding(Unit::Day, 3 - back, date);
    return m_calendar.date(yearOfDate(moved), monthOfDate(moved), dayOfDate(moved), hourOfDate(moved));
}

QDateTime QDCalendar::tomorrowOfDate(const QDateTime &date) const
{
    if (!date.isValid())
        return QDateTime();
    return m_calendar.date(yearOfDate(date), monthOfDate(date), dayOfDate(date) + 1);
}

QDateTime QDCalendar::yesterdayOfDate(const QDateTime &date) const
{
    if (!date.isValid())
        return QDateTime();
    return m_calendar.date(yearOfDate(date), monthOfDate(date), dayOfDate(date) - 1);
}

int QDCalendar::numberOfDatesInMonthOfDate(const QDateTime &date) const
{
    return date.isValid() ? date.toTimeZone(timeZone()).date().daysInMonth() : 0;
}

QDateTime QDCalendar::dateFromString(const QString &string, const QString &format)
{
    m_formatter.setDateFormat(format);
    return m_formatter.dateFromString(string);
}

QDateTime QDCalendar::dateWithYear(int year, int month, int day) const
{
    return m_calendar.date(year, month, day);
}

// --- Arithmetic ----------------------------------------------------------------------------------------------------

QDateTime QDCalendar::dateByAddingYears(qint64 years, const QDateTime &date) const
{
    return m_calendar.dateByAdding(Unit::Year, years, date);
}

QDateTime QDCalendar::dateByAddingMonths(qint64 months, const QDateTime &date) const
{
    return m_calendar.dateByAdding(Unit::Month, months, date);
}

QDateTime QDCalendar::dateByAddingWeeks(qint64 weeks, const QDateTime &date) const
{
    return m_calendar.dateByAdding(Unit::WeekOfYear, weeks, date);
}

QDateTime QDCalendar::dateByAddingDays(qint64 days, const QDateTime &date) const
{
    return m_calendar.dateByAdding(Unit::Day, days, date);
}

QDateTime QDCalendar::dateBySubstractingYears(qint64 years, const QDateTime &date) const
{
    return dateByAddingYears(-years, date);
}

QDateTime QDCalendar::dateBySubstractingMonths(qint64 months, const QDateTime &date) const
{
    return dateByAddingMonths(-months, date);
}

QDateTime QDCalendar::dateBySubstractingWeeks(qint64 weeks, const QDateTime &date) const
{
    return dateByAddingWeeks(-weeks, date);
}

QDateTime QDCalendar::dateBySubstractingDays(qint64 days, const QDateTime &date) const
{
    return dateByAddingDays(-days, date);
}

qint64 QDCalendar::yearsFromDate(const QDateTime &from, const QDateTime &to) const
{
    return m_calendar.difference(Unit::Year, from, to);
}

qint64 QDCalendar::monthsFromDate(const QDateTime &from, const QDateTime &to) const
{
    return m_calendar.difference(Unit::Month, from, to);
}

qint64 QDCalendar::weeksFromDate(const QDateTime &from, const QDateTime &to) const
{
    return m_calendar.difference(Unit::WeekOfYear, from, to);
}

qint64 QDCalendar::daysFromDate(const QDateTime &from, const QDateTime &to) const
{
    return m_calendar.difference(Unit::Day, from, to);
}

// --- Comparison and text -------------------------------------------------------------------------------------------

bool QDCalendar::dateSharesSameMonthWithDate(const QDateTime &date, const QDateTime &other) const
{
    return date.isValid() && other.isValid() && yearOfDate(date) == yearOfDate(other) &&
           monthOfDate(date) == monthOfDate(other);
}

bool QDCalendar::dateSharesSameWeekWithDate(const QDateTime &date, const QDateTime &other) const
{
    return date.isValid() && other.isValid() && yearOfDate(date) == yearOfDate(other) &&
           weekOfDate(date) == weekOfDate(other);
}

bool QDCalendar::dateSharesSameDayWithDate(const QDateTime &date, const QDateTime &other) const
{
    return date.isValid() && other.isValid() && yearOfDate(date) == yearOfDate(other) &&
           monthOfDate(date) == monthOfDate(other) && dayOfDate(date) == dayOfDate(other);
}

QString QDCalendar::stringFromDate(const QDateTime &date, const QString &format)
{
    m_formatter.setDateFormat(format);
    return m_formatter.stringFromDate(date);
}

QString QDCalendar::stringFromDate(const QDateTime &date)
{
    return stringFromDate(date, QStringLiteral("yyyy-MM-dd"));
}
