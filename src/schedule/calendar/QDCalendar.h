#pragma once

#include "platform/calendar.h"
#include "platform/dateformatter.h"
#include "schedule/calendar/QDCalendarAppearance.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QWidget>
#include <memory>

class QDCalendarCell;

enum QDCalendarScope : int {
    QDCalendarScopeMonth = 0,
    QDCalendarScopeWeek = 1,
};

// The booking calendar. It owns one calendar's date tools (a Gregorian calendar, a date formatter), its today, first
// weekday, locale and appearance, and answers every date question of its pages, cells and headers with them.
//
// Days are keys: a day is a QDate of the server's zone, UTC+8, the zone of every calendar of the application (the
// server's days begin at its midnight, wherever the phone is). A server text "2016-05-17T00:00:00.000+0800" is 17
// May 2016 in any zone the machine runs in. The date operations below take and give instants (QDateTime) in that
// zone; work per day cell (its number, weekend, whether it is today) uses QDate only.
class QDCalendar : public QWidget
{
    Q_OBJECT
public:
    explicit QDCalendar(QWidget *parent = nullptr);
    ~QDCalendar() override;

    // The zone of every calendar, and the passage between instants and days in it.
    static QTimeZone timeZone();
    static QDate dayOf(const QDateTime &instant);  // null for an invalid instant
    static QDateTime startOfDay(const QDate &day); // 00:00 of the day; invalid for a null day

    QDCalendarAppearance *appearance() const { return m_appearance.get(); }

    // The start of the present day (the application clock's) until set.
    QDate today() const { return m_today; }
    void setToday(const QDate &today);
    // 1 Sunday .. 7 Saturday; Sunday by default.
    int firstWeekday() const { return m_calendar.firstWeekday(); }
    void setFirstWeekday(int weekday);
    QLocale locale() const { return m_locale; }
    void setLocale(const QLocale &locale);
    // Pushes the zone, locale and first weekday into the calendar object and the formatter.
    void invalidateDateTools();
    const Calendar &calendarObject() const { return m_calendar; }
    DateFormatter &formatter() { return m_formatter; }

    // How the pages show: the appearance sizes its texts by them. Floating mode is months in one vertical scroll
    // under sticky headers (scrolling on, paging off).
    QDCalendarScope scope() const { return m_scope; }
    void setScope(QDCalendarScope scope) { m_scope = scope; }
    bool pagingEnabled() const { return m_pagingEnabled; }
    void setPagingEnabled(bool enabled) { m_pagingEnabled = enabled; }
    bool scrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    bool floatingMode() const { return m_scrollEnabled && !m_pagingEnabled; }

    // --- What the appearance reaches ------------------------------------------------------------------------------
    // The day cells on screen: those inside the calendar that are not hidden (cells waiting for reuse are).
    QList<QDCalendarCell *> visibleCells() const;
    // The height of the day grid, by which paging mode sizes its texts.
    virtual qreal collectionViewHeight() const { return height(); }
    // The weekday labels and month headers (title strip, sticky headers). Nothing of them exists before the pages
    // do, so here they do nothing.
    virtual void invalidateWeekdaySymbols() {}
    virtual void invalidateHeaders() {}
    virtual void invalidateWeekdayFont() {}
    virtual void invalidateWeekdayTextColor() {}
    virtual void invalidateHeaderFont() {}
    virtual void invalidateHeaderTextColor() {}
    // Marks the visible title cells and sticky headers for layout.
    virtual void setNeedsLayoutOfHeaders() {}
    // Gives the weekday labels the appearance's preferred weekday font.
    virtual void applyPreferredWeekdayFont() {}

    // --- Date operations (instants in the calendar's zone; an invalid date gives 0, NO or an invalid date) --------
    int yearOfDate(const QDateTime &date) const;
    int monthOfDate(const QDateTime &date) const;
    int dayOfDate(const QDateTime &date) const;
    int weekdayOfDate(const QDateTime &date) const; // 1 Sunday .. 7 Saturday
    int weekOfDate(const QDateTime &date) const;    // week of the year
    int hourOfDate(const QDateTime &date) const;
    int miniuteOfDate(const QDateTime &date) const;
    int secondOfDate(const QDateTime &date) const;
    // The day at 00:00.
    QDateTime dateByIgnoringTimeComponentsOfDate(const QDateTime &date) const;
    // These four keep the hour of the date they start from (minutes and seconds become 0).
    QDateTime beginingOfMonthOfDate(const QDateTime &date) const;
    QDateTime endOfMonthOfDate(const QDateTime &date) const;
    // The first weekday on or before the date, and the fourth day of that week.
    QDateTime beginingOfWeekOfDate(const QDateTime &date) const;
    QDateTime middleOfWeekFromDate(const QDateTime &date) const;
    // The next and the previous day at 00:00.
    QDateTime tomorrowOfDate(const QDateTime &date) const;
    QDateTime yesterdayOfDate(const QDateTime &date) const;
    int numberOfDatesInMonthOfDate(const QDateTime &date) const;
    // The text read in the format; invalid when it does not match.
    QDateTime dateFromString(const QString &string, const QString &format);
    // That day at 00:00; fields out of range roll over (2016-02-30 is 1 March).
    QDateTime dateWithYear(int year, int month, int day) const;
    QDateTime dateByAddingYears(qint64 years, const QDateTime &date) const;
    QDateTime dateByAddingMonths(qint64 months, const QDateTime &date) const;
    QDateTime dateByAddingWeeks(qint64 weeks, const QDateTime &date) const;
    QDateTime dateByAddingDays(qint64 days, const QDateTime &date) const;
    QDateTime dateBySubstractingYears(qint64 years, const QDateTime &date) const;
    QDateTime dateBySubstractingMonths(qint64 months, const QDateTime &date) const;
    QDateTime dateBySubstractingWeeks(qint64 weeks, const QDateTime &date) const;
    QDateTime dateBySubstractingDays(qint64 days, const QDateTime &date) const;
    // Whole units from the first date to the second; negative when the second is earlier.
    qint64 yearsFromDate(const QDateTime &from, const QDateTime &to) const;
    qint64 monthsFromDate(const QDateTime &from, const QDateTime &to) const;
    qint64 weeksFromDate(const QDateTime &from, const QDateTime &to) const;
    qint64 daysFromDate(const QDateTime &from, const QDateTime &to) const;
    bool dateSharesSameMonthWithDate(const QDateTime &date, const QDateTime &other) const;
    // The calendar year and the week of the year: two days of one week in two years are not the same week.
    bool dateSharesSameWeekWithDate(const QDateTime &date, const QDateTime &other) const;
    bool dateSharesSameDayWithDate(const QDateTime &date, const QDateTime &other) const;
    QString stringFromDate(const QDateTime &date, const QString &format);
    QString stringFromDate(const QDateTime &date); // "yyyy-MM-dd"

    // The same questions of a day, with no zone in between.
    static int dayOfDate(const QDate &day) { return day.isValid() ? day.day() : 0; }
    static int weekdayOfDate(const QDate &day) { return Calendar::weekday(day); }
    static bool dateSharesSameDayWithDate(const QDate &day, const QDate &other)
    {
        return day.isValid() && other.isValid() && day == other;
    }

    // --- Shortcuts to the appearance, for settings made on the calendar itself. They store nothing. -------------
    bool adjustsFontSizeToFitContentSize() const;
    void setAdjustsFontSizeToFitContentSize(bool adjusts);
    bool autoAdjustTitleSize() const;
    void setAutoAdjustTitleSize(bool adjusts);
    qreal titleTextSize() const;
    void setTitleTextSize(qreal size);
    qreal subtitleTextSize() const;
    void setSubtitleTextSize(qreal size);
    qreal weekdayTextSize() const;
    void setWeekdayTextSize(qreal size);
    qreal headerTitleTextSize() const;
    void setHeaderTitleTextSize(qreal size);
    QColor eventColor() const;
    void setEventColor(const QColor &color);
    QColor weekdayTextColor() const;
    void setWeekdayTextColor(const QColor &color);
    QColor headerTitleColor() const;
    void setHeaderTitleColor(const QColor &color);
    QString headerDateFormat() const;
    void setHeaderDateFormat(const QString &format);
    qreal headerMinimumDissolvedAlpha() const;
    void setHeaderMinimumDissolvedAlpha(qreal alpha);
    QColor titleDefaultColor() const;
    void setTitleDefaultColor(const QColor &color);
    QColor titleSelectionColor() const;
    void setTitleSelectionColor(const QColor &color);
    QColor titleTodayColor() const;
    void setTitleTodayColor(const QColor &color);
    QColor titlePlaceholderColor() const;
    void setTitlePlaceholderColor(const QColor &color);
    QColor titleWeekendColor() const;
    void setTitleWeekendColor(const QColor &color);
    QColor subtitleDefaultColor() const;
    void setSubtitleDefaultColor(const QColor &color);
    QColor subtitleSelectionColor() const;
    void setSubtitleSelectionColor(const QColor &color);
    QColor subtitleTodayColor() const;
    void setSubtitleTodayColor(const QColor &color);
    QColor subtitlePlaceholderColor() const;
    void setSubtitlePlaceholderColor(const QColor &color);
    QColor subtitleWeekendColor() const;
    void setSubtitleWeekendColor(const QColor &color);
    QColor selectionColor() const;
    void setSelectionColor(const QColor &color);
    QColor todayColor() const;
    void setTodayColor(const QColor &color);
    QColor todaySelectionColor() const;
    void setTodaySelectionColor(const QColor &color);
    QColor borderDefaultColor() const;
    void setBorderDefaultColor(const QColor &color);
    QColor borderSelectionColor() const;
    void setBorderSelectionColor(const QColor &color);
    quint64 cellShape() const;
    void setCellShape(quint64 shape);
    qint64 cellStyle() const;
    void setCellStyle(qint64 style);
    bool useVeryShortWeekdaySymbols() const;
    void setUseVeryShortWeekdaySymbols(bool use);
    bool fakeSubtitles() const;
    void setFakeSubtitles(bool fake);
    qint64 fakedSelectedDay() const;
    void setFakedSelectedDay(qint64 day);

private:
    std::unique_ptr<QDCalendarAppearance> m_appearance;
    Calendar m_calendar;
    DateFormatter m_formatter;
    QLocale m_locale;
    QDate m_today;
    QDCalendarScope m_scope = QDCalendarScopeMonth;
    bool m_pagingEnabled = true;
    bool m_scrollEnabled = true;
};
