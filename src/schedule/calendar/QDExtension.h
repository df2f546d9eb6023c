#pragma once

#include "platform/calendar.h"
#include "platform/dateformatter.h"

#include <QDateTime>
#include <QString>

class QWidget;

// The calendar component's general date utility: one calendar and one formatter for the whole process, made at
// first use with the machine's zone of that moment, which later changes do not reach, and Sunday as the first
// weekday. Every reduction lies at 00:00 of that zone; counts run from the argument to the receiver
// (the date handed first). Invalid dates give 0, NO or an invalid date. Main thread only: the formatter's pattern
// changes with each call.
Calendar &qd_sharedCalendar();
DateFormatter &qd_sharedDateFormatter();

int qd_year(const QDateTime &date);
int qd_month(const QDateTime &date);
int qd_day(const QDateTime &date);
int qd_weekday(const QDateTime &date); // 1 Sunday .. 7 Saturday
int qd_weekOfYear(const QDateTime &date);
int qd_hour(const QDateTime &date);
int qd_minute(const QDateTime &date);
int qd_second(const QDateTime &date);

QDateTime qd_dateByIgnoringTimeComponents(const QDateTime &date);
QDateTime qd_firstDayOfMonth(const QDateTime &date);
QDateTime qd_lastDayOfMonth(const QDateTime &date);
QDateTime qd_firstDayOfWeek(const QDateTime &date);
QDateTime qd_middleOfWeek(const QDateTime &date);
QDateTime qd_tomorrow(const QDateTime &date);
QDateTime qd_yesterday(const QDateTime &date);
int qd_numberOfDaysInMonth(const QDateTime &date);

QDateTime qd_dateFromString(const QString &string, const QString &format);
QDateTime qd_dateWithYearMonthDay(int year, int month, int day);

QDateTime qd_dateByAddingYears(const QDateTime &date, qint64 years);
QDateTime qd_dateByAddingMonths(const QDateTime &date, qint64 months);
QDateTime qd_dateByAddingWeeks(const QDateTime &date, qint64 weeks);
QDateTime qd_dateByAddingDays(const QDateTime &date, qint64 days);
QDateTime qd_dateBySubtractingYears(const QDateTime &date, qint64 years);
QDateTime qd_dateBySubtractingMonths(const QDateTime &date, qint64 months);
QDateTime qd_dateBySubtractingWeeks(const QDateTime &date, qint64 weeks);
QDateTime qd_dateBySubtractingDays(const QDateTime &date, qint64 days);

// Whole units from `from` to `date`: positive when date is the later one.
qint64 qd_yearsFrom(const QDateTime &date, const QDateTime &from);
qint64 qd_monthsFrom(const QDateTime &date, const QDateTime &from);
qint64 qd_weeksFrom(const QDateTime &date, const QDateTime &from);
qint64 qd_daysFrom(const QDateTime &date, const QDateTime &from);

QString qd_stringWithFormat(const QDateTime &date, const QString &format);
QString qd_string(const QDateTime &date); // "yyyyMMdd"
bool qd_isEqualToDateForMonth(const QDateTime &date, const QDateTime &other);
bool qd_isEqualToDateForWeek(const QDateTime &date, const QDateTime &other);
bool qd_isEqualToDateForDay(const QDateTime &date, const QDateTime &other);

// A text read as a date.
QDateTime qd_dateWithFormat(const QString &text, const QString &format);
QDateTime qd_date(const QString &text); // "yyyyMMdd"

// Frame shortcuts of a view, in points. Setting the bottom or right moves the view and keeps its size; the others
// change one edge or one length. A null view reads 0 and ignores settings.
qreal qd_width(const QWidget *view);
void setQd_width(QWidget *view, qreal width);
qreal qd_height(const QWidget *view);
void setQd_height(QWidget *view, qreal height);
qreal qd_top(const QWidget *view);
void setQd_top(QWidget *view, qreal top);
qreal qd_bottom(const QWidget *view);
void setQd_bottom(QWidget *view, qreal bottom);
qreal qd_left(const QWidget *view);
void setQd_left(QWidget *view, qreal left);
qreal qd_right(const QWidget *view);
void setQd_right(QWidget *view, qreal right);
