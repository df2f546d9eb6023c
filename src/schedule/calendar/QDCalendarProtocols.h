#pragma once

#include "schedule/calendar/QDCalendarAppearance.h"

#include <QColor>
#include <QDate>
#include <QImage>
#include <QString>
#include <optional>

class QDCalendar;

// What an owner hears of the calendar and answers to it. Every method is optional: one the owner does not override
// answers "no answer" (std::nullopt, a null text or image, an invalid colour), and the calendar then keeps its own
// default. The calendar asks nothing of an owner that is gone.

// Before the older name of the page-change event went away, owners answered only it; they still hear it.
class QDCalendarDelegateDeprecatedProtocol
{
public:
    virtual ~QDCalendarDelegateDeprecatedProtocol() = default;
    virtual void calendarCurrentMonthDidChange(QDCalendar *calendar) { Q_UNUSED(calendar); }
};

class QDCalendarDelegate : public QDCalendarDelegateDeprecatedProtocol
{
public:
    // No answer: yes.
    virtual std::optional<bool> shouldSelectDate(QDCalendar *calendar, const QDate &date)
    {
        Q_UNUSED(calendar);
        Q_UNUSED(date);
        return std::nullopt;
    }
    virtual void didSelectDate(QDCalendar *calendar, const QDate &date)
    {
        Q_UNUSED(calendar);
        Q_UNUSED(date);
    }
    // No answer: yes.
    virtual std::optional<bool> shouldDeselectDate(QDCalendar *calendar, const QDate &date)
    {
        Q_UNUSED(calendar);
        Q_UNUSED(date);
        return std::nullopt;
    }
    virtual void didDeselectDate(QDCalendar *calendar, const QDate &date)
    {
        Q_UNUSED(calendar);
        Q_UNUSED(date);
    }
    // An owner that keeps the older name hears it here.
    virtual void calendarCurrentPageDidChange(QDCalendar *calendar) { calendarCurrentMonthDidChange(calendar); }
    virtual void calendarCurrentScopeWillChange(QDCalendar *calendar, bool animated)
    {
        Q_UNUSED(calendar);
        Q_UNUSED(animated);
    }
};

class QDCalendarDataSource
{
public:
    virtual ~QDCalendarDataSource() = default;
    // A null text: the cell shows its day number.
    virtual QString titleForDate(QDCalendar *calendar, const QDate &date)
    {
        Q_UNUSED(calendar);
        Q_UNUSED(date);
        return QString();
    }
    virtual QString subtitleForDate(QDCalendar *calendar, const QDate &date)
    {
        Q_UNUSED(calendar);
        Q_UNUSED(date);
        return QString();
    }
    virtual QImage imageForDate(QDCalendar *calendar, const QDate &date)
    {
        Q_UNUSED(calendar);
        Q_UNUSED(date);
        return QImage();
    }
    // No answer: no event.
    virtual std::optional<bool> hasEventForDate(QDCalendar *calendar, const QDate &date)
    {
        Q_UNUSED(calendar);
        Q_UNUSED(date);
        return std::nullopt;
    }
    // A null day keeps the bound in force.
    virtual QDate minimumDateForCalendar(QDCalendar *calendar)
    {
        Q_UNUSED(calendar);
        return QDate();
    }
    virtual QDate maximumDateForCalendar(QDCalendar *calendar)
    {
        Q_UNUSED(calendar);
        return QDate();
    }
};

class QDCalendarDelegateAppearanceDeprecatedProtocol
{
public:
    virtual ~QDCalendarDelegateAppearanceDeprecatedProtocol() = default;
    virtual std::optional<quint64> cellStyleForDate(QDCalendar *calendar, QDCalendarAppearance *appearance,
                                                    const QDate &date)
    {
        Q_UNUSED(calendar);
        Q_UNUSED(appearance);
        Q_UNUSED(date);
        return std::nullopt;
    }
};

// Per-day colours and shapes. Asked only of a delegate that also adopts this; an invalid colour lets the cell use
// the appearance's colour for its state.
class QDCalendarDelegateAppearance : public QDCalendarDelegateAppearanceDeprecatedProtocol
{
public:
#define QD_CALENDAR_COLOR_FOR_DATE(name)                                                                              \
    virtual QColor name(QDCalendar *calendar, QDCalendarAppearance *appearance, const QDate &date)                   \
    {                                                                                                                  \
        Q_UNUSED(calendar);                                                                                            \
        Q_UNUSED(appearance);                                                                                          \
        Q_UNUSED(date);                                                                                                \
        return QColor();                                                                                               \
    }
    QD_CALENDAR_COLOR_FOR_DATE(selectionColorForDate)
    QD_CALENDAR_COLOR_FOR_DATE(titleDefaultColorForDate)
    QD_CALENDAR_COLOR_FOR_DATE(titleSelectionColorForDate)
    QD_CALENDAR_COLOR_FOR_DATE(subtitleDefaultColorForDate)
    QD_CALENDAR_COLOR_FOR_DATE(subtitleSelectionColorForDate)
    QD_CALENDAR_COLOR_FOR_DATE(eventColorForDate)
    QD_CALENDAR_COLOR_FOR_DATE(borderDefaultColorForDate)
    QD_CALENDAR_COLOR_FOR_DATE(borderSelectionColorForDate)
#undef QD_CALENDAR_COLOR_FOR_DATE
    // No answer: the older cellStyleForDate is asked; neither answers 0, the appearance's shape.
    virtual std::optional<quint64> cellShapeForDate(QDCalendar *calendar, QDCalendarAppearance *appearance,
                                                    const QDate &date)
    {
        Q_UNUSED(calendar);
        Q_UNUSED(appearance);
        Q_UNUSED(date);
        return std::nullopt;
    }
};
