#pragma once

#include "platform/calendar.h"
#include "platform/collectionview.h"
#include "platform/dateformatter.h"
#include "schedule/calendar/QDCalendarAppearance.h"
#include "schedule/calendar/QDCalendarHeader.h"
#include "schedule/calendar/QDCalendarPageModel.h"
#include "schedule/calendar/QDCalendarProtocols.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QList>
#include <QLocale>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>
#include <stdexcept>

class QDCalendarCell;
class QDCalendarCollectionView;
class QDCalendarHeader;
class QDCalendarHeaderTouchDeliver;
class QDCalendarStickyHeader;
class QLabel;
class QPropertyAnimation;
class RefreshHeader;

enum QDCalendarScrollDirection : int {
    QDCalendarScrollDirectionVertical = 0,
    QDCalendarScrollDirectionHorizontal = 1,
};

enum QDCalendarOrientation : int {
    QDCalendarOrientationLandscape = 0,
    QDCalendarOrientationPortrait = 1,
};

// A request the calendar refuses: a day outside its date range. what() is the error's name.
class QDCalendarError : public std::runtime_error
{
public:
    explicit QDCalendarError(const char *name) : std::runtime_error(name) {}
    QString name() const { return QString::fromUtf8(what()); }
};

// The booking calendar. It owns one calendar's date tools (a Gregorian calendar, a date formatter), its today, first
// weekday, locale and appearance, and answers every date question of its pages, cells and headers with them.
//
// Days are keys: a day is a QDate of the server's zone, UTC+8, the zone of every calendar of the application (the
// server's days begin at its midnight, wherever the phone is). A server text "2016-05-17T00:00:00.000+0800" is 17
// May 2016 in any zone the machine runs in. The date operations below take and give instants (QDateTime) in that
// zone; work per day cell (its number, weekend, whether it is today) uses QDate only.
//
// The days show on a grid of pages: whole months (month scope) or single weeks (week scope). Paging mode shows one
// page at a time under a strip of month titles and a row of weekday names; floating mode (scrolling on, paging off)
// runs the months one after another in one vertical scroll, each under its own month header. Over the days lie the
// owner's booking lists (closed days, confirmed and awaiting bookings), a pull-to-refresh on the grid and a lift
// that shortens the grid for a panel sliding up from the bottom.
class QDCalendar : public QWidget, public CollectionViewDataSource, public CollectionViewDelegateFlowLayout
{
    Q_OBJECT
public:
    explicit QDCalendar(QWidget *parent = nullptr);
    ~QDCalendar() override;

    // --- Owners ---------------------------------------------------------------------------------------------------
    // Held weakly: an owner that is a QObject is forgotten when it goes.
    QDCalendarDelegate *delegate() const;
    void setDelegate(QDCalendarDelegate *delegate);
    QDCalendarDataSource *dataSource() const;
    // A new data source gives the date range at once.
    void setDataSource(QDCalendarDataSource *dataSource);
    // The delegate when it also answers per-day looks.
    QDCalendarDelegateAppearance *delegateAppearance() const;

    // --- The date range ------------------------------------------------------------------------------------------
    // Starts of days; 1970-01-01 .. 2099-12-31 until the data source gives others.
    QDate minimumDate() const { return m_pages.minimumDate; }
    QDate maximumDate() const { return m_pages.maximumDate; }
    bool isDateInRange(const QDate &date) const { return m_pages.isDateInRange(date); }
    // Ask the data source and keep its answer (the start of its day); no answer keeps the bound in force.
    QDate minimumDateForCalendar();
    QDate maximumDateForCalendar();
    // The pages as they stand: sections, items and their days.
    const QDCalendarPageModel &pages() const { return m_pages; }

    // --- Selection: the list of selected days, in the order they were selected -----------------------------------
    QList<QDate> selectedDates() const { return m_selectedDates; }
    QDate selectedDate() const { return m_selectedDates.isEmpty() ? QDate() : m_selectedDates.last(); }
    // Single selection empties the list first; a day already listed is not listed twice.
    void enqueueSelectedDate(const QDate &date);
    bool isDateSelected(const QDate &date) const;
    bool allowsSelection() const;
    void setAllowsSelection(bool allows);
    bool allowsMultipleSelection() const;
    // Only a change counts: the list keeps its last day and the calendar reloads.
    void setAllowsMultipleSelection(bool allows);
    // Selects a day for a caller and, with scrollToDate, brings its page into view. Nothing while selection is
    // off; a day outside the range is refused with the error "selectedDate out of range" before anything changes.
    // The owner hears nothing, unless the selection stands for a tap on a neighbouring month's copy of the day
    // (forPlaceholder): that one asks and tells the owner as a tap does.
    void selectDate(const QDate &date, bool scrollToDate = true, bool forPlaceholder = false);
    void setSelectedDate(const QDate &date) { selectDate(date); }
    void setSelectedDate(const QDate &date, bool animate) { selectDate(date, animate); }
    // Without telling the owner.
    void deselectDate(const QDate &date);
    // The copy of a day on a neighbouring month's page follows its own day's selection (paging mode).
    void selectCounterpartDate(const QDate &date);
    void deselectCounterpartDate(const QDate &date);
    // The owner's answers, with the defaults of an owner that does not answer.
    bool shouldSelectDate(const QDate &date);
    // Lists the day, then tells the owner.
    void didSelectDate(const QDate &date);
    bool shouldDeselectDate(const QDate &date);
    void didDeselectDate(const QDate &date);
    void currentPageDidChange();
    QString titleForDate(const QDate &date);
    QString subtitleForDate(const QDate &date);
    QImage imageForDate(const QDate &date);
    bool hasEventForDate(const QDate &date);
    QColor preferedSelectionColorForDate(const QDate &date);
    QColor preferedTitleDefaultColorForDate(const QDate &date);
    QColor preferedTitleSelectionColorForDate(const QDate &date);
    QColor preferedSubtitleDefaultColorForDate(const QDate &date);
    QColor preferedSubtitleSelectionColorForDate(const QDate &date);
    QColor preferedEventColorForDate(const QDate &date);
    QColor preferedBorderDefaultColorForDate(const QDate &date);
    QColor preferedBorderSelectionColorForDate(const QDate &date);
    quint64 preferedCellShapeForDate(const QDate &date);
    bool shouldRepeatTapCell() const { return m_shouldRepeatTapCell; }
    void setShouldRepeatTapCell(bool repeat) { m_shouldRepeatTapCell = repeat; }
    bool shouldScrollToTop() const { return m_shouldScrollToTop; }
    void setShouldScrollToTop(bool scroll) { m_shouldScrollToTop = scroll; }

    // --- Pages and scrolling ---------------------------------------------------------------------------------------
    // The first day of the month (or week) in view.
    QDate currentPage() const { return m_currentPage; }
    // Shows the page that holds the day. A day outside the range is refused with the error
    // "currentMonth out of range".
    void setCurrentPage(const QDate &date, bool animated = false);
    QDate currentMonth() const { return m_currentPage; }
    void setCurrentMonth(const QDate &date) { setCurrentPage(date); }
    // Scrolls so that the page of the day shows; days outside the range count as its nearest end. Nothing while a
    // bound is unset.
    void scrollToDate(const QDate &date, bool animated = false);
    // Makes the day's page the current one and scrolls there; dropped while a finger is on the grid.
    virtual void scrollToPageForDate(const QDate &date, bool animated);
    bool isDateInDifferentPage(const QDate &date) const;

    // The zone of every calendar, and the passage between instants and days in it.
    static QTimeZone timeZone();
    static QDate dayOf(const QDateTime &instant);  // null for an invalid instant
    static QDateTime startOfDay(const QDate &day); // 00:00 of the day; invalid for a null day

    QDCalendarAppearance *appearance() const { return m_appearance.get(); }

    // The start of the present day (the application clock's) until set. A day outside the date range is refused
    // with the error "currentDate out of range", before anything changes; a null day is the present one.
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
    QDCalendarScope scope() const { return m_pages.scope; }
    virtual void setScope(QDCalendarScope scope) { setScope(scope, false); }
    // Paging mode moves between the scopes by animating the height of the visible days (0.3 s) and tells the
    // delegate, so that what lies below can move with it; floating mode only takes the value.
    virtual void setScope(QDCalendarScope scope, bool animated);
    void performScopeTransitionFromScope(QDCalendarScope fromScope, QDCalendarScope toScope, bool animated);
    QDCalendarScrollDirection scrollDirection() const { return m_scrollDirection; }
    void setScrollDirection(QDCalendarScrollDirection direction);
    QDCalendarScrollDirection flow() const { return m_scrollDirection; }
    void setFlow(QDCalendarScrollDirection direction) { setScrollDirection(direction); }
    // While set, the calendar's own moves neither follow the grid's scrolling nor tell the owner of a page.
    bool supressEvent() const { return m_supressEvent; }
    bool pagingEnabled() const { return m_pagingEnabled; }
    void setPagingEnabled(bool enabled);
    bool scrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled);
    bool floatingMode() const { return m_scrollEnabled && !m_pagingEnabled; }

    // --- Sizes (points) -----------------------------------------------------------------------------------------
    // -1: worked out from the mode and the calendar's height.
    qreal headerHeight() const { return m_headerHeight; }
    void setHeaderHeight(qreal height);
    qreal weekdayHeight() const { return m_weekdayHeight; }
    void setWeekdayHeight(qreal height);
    // The row height of floating mode; 0: the standard one.
    qreal standardRowHeight() const { return m_standardRowHeight; }
    void setStandardRowHeight(qreal height) { m_standardRowHeight = height; }
    qreal topBorderHeight() const { return m_topBorderHeight; }
    void setTopBorderHeight(qreal height) { m_topBorderHeight = height; }
    qreal bottomBorderHeight() const { return m_bottomBorderHeight; }
    void setBottomBorderHeight(qreal height) { m_bottomBorderHeight = height; }
    // Worked out once after each layout change and kept.
    qreal preferedHeaderHeight();
    qreal preferedWeekdayHeight();
    qreal preferedRowHeight();
    // The width given; the height the pages need (the calendar's own in floating mode).
    QSizeF sizeThatFits(const QSizeF &size);
    QSizeF sizeThatFits(const QSizeF &size, QDCalendarScope scope);

    QDCalendarOrientation orientation() const { return m_orientation; }
    void setOrientation(QDCalendarOrientation orientation);
    // Portrait here: the application does not turn.
    static QDCalendarOrientation currentCalendarOrientation();

    // --- Reloading -------------------------------------------------------------------------------------------------
    // Reads the range again; rebuilds the pages only when a bound moved to another month, else refills the cells in
    // view. Then the weekday labels and headers follow the appearance.
    void reloadData();
    void reloadVisibleCells();
    void qd_LayoutAllViews() { invalidateLayout(); }
    // Rebuilds the views of the mode (title strip, weekday labels, paging) and lays everything out again.
    void invalidateLayout();
    void setNeedsLayout();
    void layoutIfNeeded();
    // The grid has a place on screen and content.
    bool hasValidateVisibleLayout() const;

    // --- Pages: days and index paths --------------------------------------------------------------------------
    QDate dateForIndexPath(IndexPath indexPath) const { return m_pages.dateForIndexPath(indexPath); }
    QDate dateForIndexPath(IndexPath indexPath, QDCalendarScope scope) const
    {
        return m_pages.dateForIndexPath(indexPath, scope);
    }
    std::optional<IndexPath> indexPathForDate(const QDate &date) const { return m_pages.indexPathForDate(date); }
    std::optional<IndexPath> indexPathForDate(const QDate &date, QDCalendarScope scope) const
    {
        return m_pages.indexPathForDate(date, scope);
    }

    // --- Views ---------------------------------------------------------------------------------------------------
    QWidget *contentView() const { return m_contentView; }
    QWidget *daysContainer() const { return m_daysContainer; }
    QDCalendarCollectionView *collectionView() const { return m_collectionView; }
    CollectionViewFlowLayout *collectionViewLayout() const { return m_collectionViewLayout; }
    QWidget *topBorder() const { return m_topBorder; }
    QWidget *bottomBorder() const { return m_bottomBorder; }
    // Paging mode only.
    QDCalendarHeader *header() const { return m_header; }
    QDCalendarHeaderTouchDeliver *deliver() const { return m_deliver; }
    QList<QLabel *> weekdayLabels() const { return m_weekdays; }
    // The month headers of floating mode the grid has handed out and not yet reused.
    QList<QDCalendarStickyHeader *> visibleStickyHeaders() const;
    // The visible part of the content view: what sizeThatFits gives, from the top.
    QRect maskRect() const { return m_maskRect; }

    // --- Booking -------------------------------------------------------------------------------------------------
    // Closed days (drawn as placeholders, yet selectable), days with confirmed bookings and days with bookings
    // awaiting confirmation. Each list is taken as a whole when set; a day matches whatever the time of its entry.
    // Setting draws nothing: reloadData does.
    QList<QDate> lv_PlaceHolder() const { return m_placeHolder; }
    void setLv_PlaceHolder(const QList<QDate> &days);
    QList<QDate> lv_Confirm() const { return m_confirm; }
    void setLv_Confirm(const QList<QDate> &days);
    QList<QDate> lv_Unconfirmed() const { return m_unconfirmed; }
    void setLv_Unconfirmed(const QList<QDate> &days);
    // The same from instants: each names its day in the calendar's zone, whatever its time of day.
    void setLv_PlaceHolder(const QList<QDateTime> &instants) { setLv_PlaceHolder(daysOf(instants)); }
    void setLv_Confirm(const QList<QDateTime> &instants) { setLv_Confirm(daysOf(instants)); }
    void setLv_Unconfirmed(const QList<QDateTime> &instants) { setLv_Unconfirmed(daysOf(instants)); }
    static QList<QDate> daysOf(const QList<QDateTime> &instants);
    const QDCalendarBookingDays &bookingDays() const { return m_booking; }
    // A closed day inside the range.
    bool isDateInPlaceHoder(const QDate &date) const { return QDCalendarDayState::isClosed(m_pages, m_booking, date); }
    // Fills a day cell from the pages, the lists, the selection and the data source.
    void reloadDataForCell(QDCalendarCell *cell, IndexPath indexPath);
    // The per-day colours and shape from the delegate; the second leaves another month's day number invisible.
    void invalidateAppearanceForCell(QDCalendarCell *cell);
    void lv_invalidateAppearanceForCell(QDCalendarCell *cell);

    // Pull-to-refresh on the grid: the callback gets the control and ends it when its load is done.
    using PullToRefresh = std::function<void(RefreshHeader *control)>;
    PullToRefresh pullToRefresh() const { return m_pullToRefresh; }
    void setPullToRefresh(PullToRefresh callback);
    RefreshHeader *refreshControl() const;
    // Shows the loading state and runs the callback, as a pull would; nothing without a callback.
    void startPullToRefresh();

    // The lift: the grid's bottom rises by a distance (a panel slides up under it) and comes back down. A lift or a
    // dismissal that changes nothing does nothing and never calls its completion; an interrupted animation calls
    // its completion with false.
    using Completion = std::function<void(bool finished)>;
    void bottomMoveUp(qreal distance, bool animated, Completion completion = {});
    void dismissBottomMoveUp(bool animated, Completion completion = {});
    qreal animtedDistance() const { return m_animtedDistance; }
    void setAnimtedDistance(qreal distance) { m_animtedDistance = distance; }

    // --- Notifications -------------------------------------------------------------------------------------------
    void orientationDidChange();
    // A new day: today moves to it when it lies in the range, else stays.
    void significantTimeDidChange();

    // --- What the appearance reaches ------------------------------------------------------------------------------
    // The day cells on screen: those inside the calendar that are not hidden (cells waiting for reuse are).
    QList<QDCalendarCell *> visibleCells() const;
    // The height of the day grid, by which paging mode sizes its texts.
    virtual qreal collectionViewHeight() const;
    virtual void invalidateWeekdaySymbols();
    virtual void invalidateHeaders();
    virtual void invalidateWeekdayFont();
    virtual void invalidateWeekdayTextColor();
    virtual void invalidateHeaderFont();
    virtual void invalidateHeaderTextColor();
    // Marks the visible title cells and sticky headers for layout.
    virtual void setNeedsLayoutOfHeaders();
    // Gives the weekday labels the appearance's preferred weekday font.
    virtual void applyPreferredWeekdayFont();

    // --- The grid's questions ------------------------------------------------------------------------------------
    int numberOfSectionsInCollectionView(CollectionView *collectionView) override;
    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override;
    CollectionReusableView *viewForSupplementaryElementOfKind(CollectionView *collectionView, const QString &kind,
                                                              IndexPath indexPath) override;
    void willDisplaySupplementaryView(CollectionView *collectionView, CollectionReusableView *view,
                                      const QString &kind, IndexPath indexPath) override;
    QSizeF sizeForItemAtIndexPath(CollectionView *collectionView, CollectionViewLayout *layout,
                                  IndexPath indexPath) override;
    QSizeF referenceSizeForHeaderInSection(CollectionView *collectionView, CollectionViewLayout *layout,
                                           int section) override;
    EdgeInsets insetForSectionAtIndex(CollectionView *collectionView, CollectionViewLayout *layout,
                                      int section) override;
    void scrollViewDidScroll(ScrollView *scrollView) override;
    void scrollViewWillEndDragging(ScrollView *scrollView, QPointF velocity, QPointF *targetContentOffset) override;
    bool shouldSelectItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override;
    void didSelectItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override;
    bool shouldDeselectItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override;
    void didDeselectItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override;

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

signals:
    // Heard before and after the current page or the scope takes a new value.
    void currentPageWillChange();
    void currentPageChanged(const QDate &page);
    void scopeWillChange();
    void scopeChanged(QDCalendarScope scope);

protected:
    virtual void layoutSubviews();
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _buildViews();
    bool _readRange(); // yes when a bound moved to another month
    void _syncPages();
    void _resetHeightCaches();
    QSizeF _itemSizeForPaging() const;
    QDate _pageOfDate(const QDate &date) const;
    void _setGridFrames(const QRect &grid, const QRect &bottomBorder, bool animated, Completion completion);
    void _stopLiftAnimations();
    void _refreshAppearanceOfCell(QDCalendarCell *cell, bool hidesTitle);
    QDCalendarCell *_visibleCell(IndexPath indexPath) const;
    void _storeCurrentPage(const QDate &page); // announced
    void _storeScope(QDCalendarScope scope);   // announced
    qint64 _pageIndex(const QDate &date) const;
    void _scopeReloadStep(QDCalendarScope scope);

    std::unique_ptr<QDCalendarAppearance> m_appearance;
    Calendar m_calendar;
    DateFormatter m_formatter;
    QLocale m_locale;
    QDate m_today;
    QDate m_currentPage;
    QDCalendarPageModel m_pages;
    QDCalendarScrollDirection m_scrollDirection = QDCalendarScrollDirectionHorizontal;
    bool m_pagingEnabled = true;
    bool m_scrollEnabled = true;
    QDCalendarOrientation m_orientation = QDCalendarOrientationPortrait;

    QDCalendarDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    QDCalendarDataSource *m_dataSource = nullptr;
    QPointer<QObject> m_dataSourceObject;
    bool m_dataSourceIsObject = false;

    QList<QDate> m_selectedDates;
    bool m_shouldRepeatTapCell = true;
    bool m_shouldScrollToTop = true;

    qreal m_headerHeight = -1;
    qreal m_weekdayHeight = -1;
    qreal m_standardRowHeight = 0;
    qreal m_topBorderHeight = 1;
    qreal m_bottomBorderHeight = 1;
    qreal m_preferedHeaderHeight = -1;
    qreal m_preferedWeekdayHeight = -1;
    qreal m_preferedRowHeight = -1;

    bool m_needsAdjustingViewFrame = true;
    bool m_needsAdjustingTextSize = true;
    bool m_needsAdjustingMonthPosition = true;
    bool m_supressEvent = false;
    bool m_needsLayoutForWeekMode = false;
    bool m_layoutPending = false;

    QWidget *m_contentView = nullptr;
    QWidget *m_daysContainer = nullptr;
    QDCalendarCollectionView *m_collectionView = nullptr;
    CollectionViewFlowLayout *m_collectionViewLayout = nullptr;
    QWidget *m_topBorder = nullptr;
    QWidget *m_bottomBorder = nullptr;
    QPointer<QDCalendarHeader> m_header;
    QPointer<QDCalendarHeaderTouchDeliver> m_deliver;
    QList<QLabel *> m_weekdays;
    QMap<IndexPath, QPointer<QDCalendarStickyHeader>> m_stickyHeaders;
    QRect m_maskRect;

    QList<QDate> m_placeHolder;
    QList<QDate> m_confirm;
    QList<QDate> m_unconfirmed;
    QDCalendarBookingDays m_booking;
    PullToRefresh m_pullToRefresh;
    qreal m_animtedDistance = 0;
    // Where the lift puts the grid and the bottom border: worked from these, never from frames mid-animation.
    QRect m_gridTarget;
    QRect m_bottomBorderTarget;
    QList<QPointer<QPropertyAnimation>> m_liftAnimations;
    Completion m_liftCompletion;
};
