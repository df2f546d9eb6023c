/*
 * A widget that shows a grid of days in a collection view, either paged by month or week with a
 * header and weekday labels, or scrolling freely in floating mode. It also acts as that grid's
 * data source and delegate. Every date conversion uses one fixed-offset zone. Settings changes
 * only raise flags such as m_needsAdjustingViewFrame and m_needsAdjustingMonthPosition and post a
 * single layout request; layoutSubviews then applies frames and scrolls to the current page with
 * owner events suppressed. Cells are filled by reloadDataForCell from the page model m_pages, the
 * booking sets and the owner's data source and appearance answers.
 */
#include "schedule/calendar/QDCalendar.h"

#include "platform/application.h"
#include "platform/clock.h"
#include "platform/device.h"
#include "platform/labels.h"
#include "platform/notificationcenter.h"
#include "platform/refreshcontrol.h"
#include "schedule/calendar/QDCalendarCell.h"
#include "schedule/calendar/QDCalendarCollectionView.h"
#include "schedule/calendar/QDCalendarHeader.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPropertyAnimation>
#include <QRegion>
#include <cmath>

namespace {

using Unit = Calendar::Unit;

// The server keeps its days in China's zone, which has no clock changes.
constexpr int kServerOffsetSeconds = 8 * 3600;

// Reuse identifiers. They are registered in _buildViews and must match the names used to dequeue
// cells and headers.
const QString kCellIdentifier = QStringLiteral("cell");
const QString kHeaderIdentifier = QStringLiteral("header");
const QString kPlaceholderHeaderIdentifier = QStringLiteral("placeholderHeader");

// Length of both lift animations, the grid's and the bottom border's, in milliseconds.
constexpr int kLiftDurationMs = 250;

// Heights used in floating mode are 1.5 times larger on devices whose model name starts with
// "iPad", and 1 elsewhere.
qreal tabletFactor()
{
    return Device::model().startsWith(QLatin1String("iPad")) ? 1.5 : 1.0;
}

// Frames in points land on whole pixels edge by edge, so rows of a third of a point never leave gaps between them.
QRect roundedRect(qreal x, qreal y, qreal w, qreal h)
{
    // Both edges are rounded rather than the size, so neighbours share their edges. For rows a
    // third of a point tall: y=1/3 gives top 0 and bottom 1; y=2/3 gives top 1 and bottom 1,
    // height 0. The next row starts at 1 with no gap. qMax keeps the width and height from going
    // negative.
    const int left = qRound(x);
    const int top = qRound(y);
    return QRect(left, top, qMax(0, qRound(x + w) - left), qMax(0, qRound(y + h) - top));
}

QDate startOfMonth(const QDate &day)
{
    // Collapses a day to the first of its month, so ranges can be compared month by month. An
    // invalid date stays invalid.
    return day.isValid() ? QDate(day.year(), day.month(), 1) : QDate();
}

} // namespace

// The order matters. The date tools get the zone first, the current page comes from today, and
// m_pages is synced while the layout does not exist yet, so it uses its fallback. Only then are
// the views built and invalidateLayout adds the header and weekday labels.
QDCalendar::QDCalendar(QWidget *parent)
    : QWidget(parent)
    , m_appearance(std::make_unique<QDCalendarAppearance>(this))
    , m_calendar(timeZone(), 1)
    , m_locale(QLocale())
    , m_today(dayOf(Clock::currentDateTime()))
{
    invalidateDateTools();
    m_currentPage = startOfMonth(m_today);
    m_orientation = currentCalendarOrientation();
    _syncPages();
    _buildViews();
    invalidateLayout();

    // Both observers capture this directly. The destructor removes them before the calendar is
    // gone.
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(this, QString::fromLatin1(Device::orientationDidChangeNotification),
                       [this](const Notification &) { orientationDidChange(); });
    center.addObserver(this, QString::fromLatin1(Application::significantTimeChangeNotification),
                       [this](const Notification &) { significantTimeDidChange(); });
}

QDCalendar::~QDCalendar()
{
    // A lift still moving when the calendar goes tells nobody: its owner may be going too.
    m_liftCompletion = {};
    _stopLiftAnimations();
    // The grid may outlive this call for a moment, so its data source and delegate are cleared to
    // stop it calling back into a half-destroyed calendar.
    if (m_collectionView) {
        m_collectionView->setDelegate(nullptr);
        m_collectionView->setDataSource(nullptr);
    }
    NotificationCenter::defaultCenter().removeObserver(this);
}

void QDCalendar::_buildViews()
{
    m_contentView = new QWidget(this);
    m_contentView->setObjectName(QStringLiteral("contentView"));
    m_daysContainer = new QWidget(m_contentView);
    m_daysContainer->setObjectName(QStringLiteral("daysContainer"));

    // With zero spacing and zero insets, the day cells touch edge to edge. Per-section insets come
    // from insetForSectionAtIndex.
    m_collectionViewLayout = new CollectionViewFlowLayout;
    m_collectionViewLayout->setScrollDirection(CollectionViewFlowLayout::ScrollDirection::Horizontal);
    m_collectionViewLayout->setMinimumLineSpacing(0);
    m_collectionViewLayout->setMinimumInteritemSpacing(0);
    m_collectionViewLayout->setItemSize(QSizeF(1, 1));
    m_collectionViewLayout->setSectionInset(EdgeInsets());

    m_collectionView = new QDCalendarCollectionView(m_collectionViewLayout, m_daysContainer);
    m_collectionView->setObjectName(QStringLiteral("calendarDays"));
    m_collectionView->setAccessibleName(QStringLiteral("日历"));
    m_collectionView->setBounces(true);
    m_collectionView->setPagingEnabled(true);
    m_collectionView->setShowsHorizontalScrollIndicator(false);
    m_collectionView->setShowsVerticalScrollIndicator(false);
    m_collectionView->setDelaysContentTouches(false);
    m_collectionView->setAllowsMultipleSelection(false);
    // Three kinds are registered: the day cell, a sticky header used in floating mode, and a plain
    // view used as an empty header in paged mode. viewForSupplementaryElementOfKind picks between
    // the last two.
    m_collectionView->registerClass<QDCalendarCell>(kCellIdentifier);
    m_collectionView->registerClass<QDCalendarStickyHeader>(CollectionElementKindSectionHeader, kHeaderIdentifier);
    m_collectionView->registerClass<CollectionReusableView>(CollectionElementKindSectionHeader,
                                                           kPlaceholderHeaderIdentifier);
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);

    // The light grey of the appearance's placeholder days, at a quarter of its strength.
    const QString border = QStringLiteral("background: rgba(170, 170, 170, 64);");
    // Both borders are thin strips that share one stylesheet. layoutSubviews sets their heights
    // from m_topBorderHeight and m_bottomBorderHeight.
    m_topBorder = new QWidget(this);
    m_topBorder->setObjectName(QStringLiteral("topBorder"));
    m_topBorder->setAttribute(Qt::WA_StyledBackground);
    m_topBorder->setStyleSheet(border);
    m_bottomBorder = new QWidget(this);
    m_bottomBorder->setObjectName(QStringLiteral("bottomBorder"));
    m_bottomBorder->setAttribute(Qt::WA_StyledBackground);
    m_bottomBorder->setStyleSheet(border);
}

QTimeZone QDCalendar::timeZone()
{
    // A fixed offset never changes with the seasons, so the same instant always falls on the same
    // day.
    return QTimeZone(kServerOffsetSeconds);
}

QDate QDCalendar::dayOf(const QDateTime &instant)
{
    // Takes the date in the fixed zone, not in the device's zone. For example, an instant at 20:00
    // UTC is 04:00 the next day here, so the next day is returned.
    return instant.isValid() ? instant.toTimeZone(timeZone()).date() : QDate();
}

QDateTime QDCalendar::startOfDay(const QDate &day)
{
    // Midnight at the start of the day in the fixed zone. An invalid day gives an invalid
    // QDateTime.
    return day.isValid() ? QDateTime(day, QTime(0, 0), timeZone()) : QDateTime();
}

// --- Owners --------------------------------------------------------------------------------------------------------

// An owner that is a QObject and has gone is no owner any more; one that is not a QObject is trusted to stay.
QDCalendarDelegate *QDCalendar::delegate() const
{
    return m_delegateIsObject && !m_delegateObject ? nullptr : m_delegate;
}

void QDCalendar::setDelegate(QDCalendarDelegate *delegate)
{
    // dynamic_cast records whether the owner is a QObject, so delegate() can tell an owner that
    // has been destroyed from no owner at all.
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

QDCalendarDataSource *QDCalendar::dataSource() const
{
    return m_dataSourceIsObject && !m_dataSourceObject ? nullptr : m_dataSource;
}

void QDCalendar::setDataSource(QDCalendarDataSource *dataSource)
{
    // Returns early only when the pointer is unchanged and, if set, still alive. Setting again the
    // address of a source that was destroyed therefore goes through and re-reads the range.
    if (dataSource == m_dataSource && (dataSource == nullptr || dataSource == this->dataSource()))
        return;
    m_dataSource = dataSource;
    m_dataSourceObject = dynamic_cast<QObject *>(dataSource);
    m_dataSourceIsObject = m_dataSourceObject != nullptr;
    // The pages follow the new range; a grid that has shown the old one is rebuilt.
    if (_readRange() && m_collectionView) {
        m_collectionView->reloadData();
        if (m_header)
            m_header->reloadData();
        m_needsAdjustingMonthPosition = true;
        setNeedsLayout();
    }
}

QDCalendarDelegateAppearance *QDCalendar::delegateAppearance() const
{
    // Non-null only when the delegate also implements the appearance interface.
    return dynamic_cast<QDCalendarDelegateAppearance *>(delegate());
}

QDate QDCalendar::minimumDateForCalendar()
{
    // The source's answer replaces the stored minimum only when it is valid. Otherwise the
    // previous minimum is kept, or the fixed default on first use.
    if (QDCalendarDataSource *source = dataSource()) {
        const QDate given = source->minimumDateForCalendar(this);
        if (given.isValid())
            m_pages.minimumDate = given;
    }
    if (!m_pages.minimumDate.isValid())
        m_pages.minimumDate = QDate(1970, 1, 1);
    return m_pages.minimumDate;
}

QDate QDCalendar::maximumDateForCalendar()
{
    // Same rule as the minimum: an invalid answer keeps the previous maximum, or the fixed
    // default.
    if (QDCalendarDataSource *source = dataSource()) {
        const QDate given = source->maximumDateForCalendar(this);
        if (given.isValid())
            m_pages.maximumDate = given;
    }
    if (!m_pages.maximumDate.isValid())
        m_pages.maximumDate = QDate(2099, 12, 31);
    return m_pages.maximumDate;
}

bool QDCalendar::_readRange()
{
    // Returns true only when the month of either end changes. Moving the minimum from the 3rd to
    // the 10th of the same month returns false, so reloadData refreshes only the visible cells.
    const QDate oldMin = m_pages.minimumDate;
    const QDate oldMax = m_pages.maximumDate;
    minimumDateForCalendar();
    maximumDateForCalendar();
    return startOfMonth(oldMin) != startOfMonth(m_pages.minimumDate) ||
           startOfMonth(oldMax) != startOfMonth(m_pages.maximumDate);
}

void QDCalendar::_syncPages()
{
    m_pages.firstWeekday = firstWeekday();
    m_pages.floating = floatingMode();
    // The direction comes from the layout once the layout exists. Before that, during
    // construction, it is derived from floating mode and m_scrollDirection.
    m_pages.horizontal = m_collectionViewLayout
                             ? m_collectionViewLayout->scrollDirection() ==
                                   CollectionViewFlowLayout::ScrollDirection::Horizontal
                             : !floatingMode() && m_scrollDirection == QDCalendarScrollDirectionHorizontal;
}

// --- Selection -----------------------------------------------------------------------------------------------------

void QDCalendar::enqueueSelectedDate(const QDate &date)
{
    // Invalid dates and duplicates are ignored. In single mode the list is emptied first, so it
    // holds at most one date.
    if (!date.isValid())
        return;
    if (!allowsMultipleSelection())
        m_selectedDates.clear();
    if (!m_selectedDates.contains(date))
        m_selectedDates.append(date);
}

bool QDCalendar::isDateSelected(const QDate &date) const
{
    // A date counts as selected if either the list or the grid marks it, since the two can
    // disagree after a reload.
    if (m_selectedDates.contains(date))
        return true;
    const std::optional<IndexPath> path = indexPathForDate(date);
    return path && m_collectionView && m_collectionView->indexPathsForSelectedItems().contains(*path);
}

bool QDCalendar::allowsSelection() const
{
    // The grid holds the selection switches; the calendar keeps no copy of them.
    return m_collectionView->allowsSelection();
}

void QDCalendar::setAllowsSelection(bool allows)
{
    m_collectionView->setAllowsSelection(allows);
}

bool QDCalendar::allowsMultipleSelection() const
{
    return m_collectionView->allowsMultipleSelection();
}

// --- Pages and scrolling -------------------------------------------------------------------------------------------

// --- Settings ------------------------------------------------------------------------------------------------------

void QDCalendar::setToday(const QDate &today)
{
    // An invalid argument means the current day in the fixed zone. A day outside the range throws
    // QDCalendarError. A new today also becomes the current page, and the grid scrolls to it at
    // the next layout.
    const QDate day = today.isValid() ? today : dayOf(Clock::currentDateTime());
    if (!isDateInRange(day))
        throw QDCalendarError("currentDate out of range");
    if (day == m_today)
        return;
    m_today = day;
    m_currentPage = _pageOfDate(day);
    m_needsAdjustingMonthPosition = true;
    setNeedsLayout();
    for (QDCalendarCell *cell : visibleCells())
        cell->setNeedsLayout();
}

void QDCalendar::setFirstWeekday(int weekday)
{
    // The steps run in order: calendar, date tools, page model, weekday symbols. The grid is
    // reloaded only once it has a size and content; before that, the first layout loads it.
    if (weekday == firstWeekday())
        return;
    m_calendar.setFirstWeekday(weekday);
    invalidateDateTools();
    _syncPages();
    invalidateWeekdaySymbols();
    if (hasValidateVisibleLayout())
        m_collectionView->reloadData();
}

void QDCalendar::setLocale(const QLocale &locale)
{
    // A new locale changes the weekday symbols and the header texts. The headers are redrawn only
    // once the grid has been laid out.
    if (locale == m_locale)
        return;
    m_locale = locale;
    invalidateDateTools();
    invalidateWeekdaySymbols();
    if (hasValidateVisibleLayout())
        invalidateHeaders();
}

void QDCalendar::invalidateDateTools()
{
    // The zone is set again on both tools; the formatter also takes the current locale.
    m_calendar.setTimeZone(timeZone());
    m_formatter.setTimeZone(timeZone());
    m_formatter.setLocale(m_locale);
}

void QDCalendar::setScrollDirection(QDCalendarScrollDirection direction)
{
    if (direction == m_scrollDirection)
        return;
    m_scrollDirection = direction;
    if (floatingMode() || scope() != QDCalendarScopeMonth)
        return; // taken at the next change of layout
    // The reload and relayout run with m_supressEvent set; the tap handlers check it before asking
    // or telling the owner. The previous value is restored afterwards rather than cleared, so a
    // caller that already suppressed events keeps them suppressed. The two direction enums are
    // converted by their integer values.
    const bool wasSupressed = m_supressEvent;
    m_supressEvent = true;
    m_collectionViewLayout->setScrollDirection(CollectionViewFlowLayout::ScrollDirection(int(direction)));
    _syncPages();
    if (m_header)
        m_header->setScrollDirection(int(direction));
    if (hasValidateVisibleLayout()) {
        m_collectionView->reloadData();
        if (m_header)
            m_header->reloadData();
    }
    m_needsAdjustingMonthPosition = true;
    setNeedsLayout();
    m_supressEvent = wasSupressed;
}

void QDCalendar::setPagingEnabled(bool enabled)
{
    if (enabled == m_pagingEnabled)
        return;
    // Paging is stored here and applied through invalidateLayout, which rebuilds the header parts
    // and reloads the grid.
    m_pagingEnabled = enabled;
    invalidateLayout();
}

void QDCalendar::setScrollEnabled(bool enabled)
{
    if (enabled == m_scrollEnabled)
        return;
    m_scrollEnabled = enabled;
    // The grid and the paged header scroll together, so both get the same switch.
    m_collectionView->setScrollEnabled(enabled);
    if (m_header)
        m_header->setScrollEnabled(enabled);
    invalidateLayout();
}

void QDCalendar::setHeaderHeight(qreal height)
{
    // -1 means automatic: preferedHeaderHeight then derives the height from the widget's own
    // height. Row heights depend on it, so every cached height is dropped.
    if (height == m_headerHeight)
        return;
    m_headerHeight = height;
    _resetHeightCaches();
    m_needsAdjustingViewFrame = true;
    setNeedsLayout();
}

void QDCalendar::setWeekdayHeight(qreal height)
{
    if (height == m_weekdayHeight)
        return;
    m_weekdayHeight = height;
    _resetHeightCaches();
    m_needsAdjustingViewFrame = true;
    setNeedsLayout();
}

void QDCalendar::setOrientation(QDCalendarOrientation orientation)
{
    if (orientation == m_orientation)
        return;
    // Each part on screen is flagged to recompute its frame at the next layout, and text sizes are
    // adjusted again.
    m_orientation = orientation;
    m_needsAdjustingViewFrame = true;
    m_needsAdjustingMonthPosition = true;
    m_needsAdjustingTextSize = true;
    _resetHeightCaches();
    for (QDCalendarStickyHeader *header : visibleStickyHeaders())
        header->setNeedsAdjustingViewFrame(true);
    for (QDCalendarCell *cell : visibleCells())
        cell->setNeedsAdjustingViewFrame(true);
    if (m_header)
        m_header->setNeedsAdjustingViewFrame(true);
    setNeedsLayout();
}

QDCalendarOrientation QDCalendar::currentCalendarOrientation()
{
    // Always portrait, so orientation notices reach setOrientation with an unchanged value and it
    // returns early.
    return QDCalendarOrientationPortrait;
}

void QDCalendar::orientationDidChange()
{
    setOrientation(currentCalendarOrientation());
}

void QDCalendar::significantTimeDidChange()
{
    // A calendar that lives past its last day keeps its today: the notification comes from the event loop, where
    // the refusal of setToday would end the application.
    const QDate day = dayOf(Clock::currentDateTime());
    // Outside the range the old today stays, because setToday would throw.
    if (isDateInRange(day))
        setToday(day);
}

// --- Sizes ---------------------------------------------------------------------------------------------------------

void QDCalendar::_resetHeightCaches()
{
    // -1 marks a cached height that has not been computed yet. The next call to a prefered… getter
    // recomputes it from the current size.
    m_preferedHeaderHeight = -1;
    m_preferedWeekdayHeight = -1;
    m_preferedRowHeight = -1;
}

qreal QDCalendar::preferedHeaderHeight()
{
    if (m_headerHeight != -1)
        return m_headerHeight;
    if (m_preferedHeaderHeight == -1) {
        // The header takes 40 of every 300 points in month scope. At a height of 450 that is 60.
        // In week scope the reference is 325/3 ≈ 108.3, so a height of 130 gives 48. Floating mode
        // uses a fixed 40, or 60 on a tablet.
        const qreal reference = scope() == QDCalendarScopeMonth ? 300.0 : 325.0 / 3.0;
        m_preferedHeaderHeight = floatingMode() ? 40 * tabletFactor() : 40 / reference * height();
    }
    return m_preferedHeaderHeight;
}

qreal QDCalendar::preferedWeekdayHeight()
{
    if (m_weekdayHeight != -1)
        return m_weekdayHeight;
    if (m_preferedWeekdayHeight == -1) {
        // The same proportion applies with 25 in place of 40. At a month-scope height of 300 that
        // is exactly 25.
        const qreal reference = scope() == QDCalendarScopeMonth ? 300.0 : 325.0 / 3.0;
        m_preferedWeekdayHeight = floatingMode() ? 25 * tabletFactor() : 25 / reference * height();
    }
    return m_preferedWeekdayHeight;
}

qreal QDCalendar::preferedRowHeight()
{
    // In month scope the six rows share what the header, the weekday row and a gap of a fifth of W
    // leave over. At a height of 300, with H=40 and W=25, that is (300−40−25−5)/6 ≈ 38.33. Week
    // scope gives all of it to one row.
    if (m_preferedRowHeight == -1) {
        const qreal H = preferedHeaderHeight();
        const qreal W = preferedWeekdayHeight();
        if (floatingMode())
            m_preferedRowHeight = m_standardRowHeight != 0 ? m_standardRowHeight : 49 * tabletFactor();
        else if (scope() == QDCalendarScopeMonth)
            m_preferedRowHeight = (height() - H - W - 0.2 * W) / 6;
        else
            m_preferedRowHeight = height() - H - W - 0.2 * W;
    }
    return m_preferedRowHeight;
}

QSizeF QDCalendar::sizeThatFits(const QSizeF &size)
{
    return sizeThatFits(size, scope());
}

QSizeF QDCalendar::sizeThatFits(const QSizeF &size, QDCalendarScope forScope)
{
    // Floating mode keeps its present height and only takes the offered width.
    if (floatingMode())
        return QSizeF(size.width(), height());
    const qreal H = preferedHeaderHeight();
    const qreal W = preferedWeekdayHeight();
    const qreal row = preferedRowHeight();
    // Builds the height back from the same parts. Using the numbers above, 40+25+6×38.33+5 gives
    // 300, the height the rows were derived from. Any other scope value returns the size
    // unchanged.
    switch (forScope) {
    case QDCalendarScopeMonth:
        return QSizeF(size.width(), H + W + 6 * row + 0.2 * W);
    case QDCalendarScopeWeek:
        return QSizeF(size.width(), H + W + row + 0.2 * W);
    }
    return size;
}

qreal QDCalendar::collectionViewHeight() const
{
    return m_collectionView ? m_collectionView->height() : height();
}

// --- Layout --------------------------------------------------------------------------------------------------------

void QDCalendar::setNeedsLayout()
{
    // Repeated calls before the event is handled post only one LayoutRequest.
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

void QDCalendar::layoutIfNeeded()
{
    if (!m_layoutPending)
        return;
    m_layoutPending = false;
    layoutSubviews();
}

bool QDCalendar::event(QEvent *event)
{
    // The base handler runs first; the pending layout then runs in the same event.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest)
        layoutIfNeeded();
    return handled;
}

void QDCalendar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _resetHeightCaches();
    m_needsAdjustingViewFrame = true;
    m_needsAdjustingTextSize = true;
    // The layout runs right away below. Clearing the flag makes any request still queued return
    // early in layoutIfNeeded.
    m_layoutPending = false;
    // New rows: the cells and headers in view place their parts again.
    for (QDCalendarCell *cell : visibleCells()) {
        cell->setNeedsAdjustingViewFrame(true);
        cell->setNeedsLayout();
    }
    for (QDCalendarStickyHeader *header : visibleStickyHeaders())
        header->setNeedsAdjustingViewFrame(true);
    layoutSubviews();
}

void QDCalendar::layoutSubviews()
{
    const bool wasSupressed = m_supressEvent;
    // Owner callbacks are suppressed while frames and scrolling change. The previous value is
    // restored at the end.
    m_supressEvent = true;
    if (m_needsAdjustingViewFrame) {
        // A change to week scope waiting for this layout starts from the frames of month scope.
        if (m_needsLayoutForWeekMode)
            m_pages.scope = QDCalendarScopeMonth;
        m_contentView->setGeometry(rect());
        const qreal H = preferedHeaderHeight();
        const qreal W = preferedWeekdayHeight();
        const qreal row = preferedRowHeight();
        const qreal width = m_contentView->width();
        if (m_header)
            m_header->setGeometry(roundedRect(0, 0, width, H));
        if (!m_weekdays.isEmpty()) {
            // Each weekday label gets a seventh of the width. At a width of 320 that is about
            // 45.71, and roundedRect keeps neighbouring labels edge to edge.
            const qreal c = width / m_weekdays.size();
            for (int i = 0; i < m_weekdays.size(); ++i)
                m_weekdays[i]->setGeometry(roundedRect(i * c, H, c, W));
        }
        if (m_deliver) {
            m_deliver->setGeometry(roundedRect(0, 0, width, H + W));
            // The touch layer above the header is hidden whenever there is no header or the header
            // is hidden.
            m_deliver->setHidden(!m_header || m_header->isHidden());
        }
        // The days area fills the content view in floating mode, holds six rows plus the W/5 gap
        // in month scope, and one row plus the gap otherwise.
        if (floatingMode())
            m_daysContainer->setGeometry(0, 0, int(width), m_contentView->height());
        else if (scope() == QDCalendarScopeMonth)
            m_daysContainer->setGeometry(roundedRect(0, H + W, width, 6 * row + 0.2 * W));
        else
            m_daysContainer->setGeometry(roundedRect(0, H + W, width, row + 0.2 * W));
        // m_gridTarget and m_bottomBorderTarget are the resting frames that bottomMoveUp and
        // dismissBottomMoveUp measure from.
        m_gridTarget = m_daysContainer->rect();
        // Only what the pages need of the content view shows; the bottom border runs along its lower edge.
        m_maskRect = QRect(QPoint(0, 0), sizeThatFits(QSizeF(size())).toSize());
        m_bottomBorderTarget =
            roundedRect(0, qMin<qreal>(height(), m_maskRect.height()), width, m_bottomBorderHeight);
        // Any running lift is stopped, with its completion told false, so it cannot overwrite the
        // new frames.
        _stopLiftAnimations();
        m_collectionView->setGeometry(m_gridTarget);
        m_collectionViewLayout->invalidateLayout();
        m_topBorder->setGeometry(roundedRect(0, -1, width, m_topBorderHeight));
        m_bottomBorder->setGeometry(m_bottomBorderTarget);

        m_needsAdjustingViewFrame = false;
        m_contentView->setMask(QRegion(m_maskRect));
        if (m_needsLayoutForWeekMode)
            m_pages.scope = QDCalendarScopeWeek;
    }
    if (m_needsAdjustingTextSize) {
        m_needsAdjustingTextSize = false;
        m_appearance->adjustTitleIfNecessary();
    }
    // A change to week scope that was waiting runs its transition from month scope here and then
    // sets the week scope. The month-position scroll is skipped in this pass.
    if (m_needsLayoutForWeekMode) {
        m_needsLayoutForWeekMode = false;
        m_pages.scope = QDCalendarScopeMonth;
        performScopeTransitionFromScope(QDCalendarScopeMonth, QDCalendarScopeWeek, false);
        m_pages.scope = QDCalendarScopeWeek;
    } else if (m_needsAdjustingMonthPosition && m_collectionView->width() > 0 && m_collectionView->height() > 0) {
        m_needsAdjustingMonthPosition = false;
        m_supressEvent = false;
        // In floating mode with no current page, the selected date decides where the grid scrolls.
        const QDate page = floatingMode() && !m_currentPage.isValid() ? selectedDate() : m_currentPage;
        scrollToPageForDate(page, false);
    }
    m_supressEvent = wasSupressed;
}

void QDCalendar::invalidateLayout()
{
    // Floating mode drops the header, the touch layer and the weekday labels, and turns the grid
    // into an unpaged vertical scroll. Paged mode creates whichever of these is missing and
    // follows m_scrollDirection.
    if (floatingMode()) {
        if (m_header)
            delete m_header.data();
        if (m_deliver)
            delete m_deliver.data();
        qDeleteAll(m_weekdays);
        m_weekdays.clear();
        m_collectionView->setPagingEnabled(false);
        m_collectionViewLayout->setScrollDirection(CollectionViewFlowLayout::ScrollDirection::Vertical);
    } else {
        if (!m_header) {
            m_header = new QDCalendarHeader(m_contentView);
            m_header->setCalendar(this);
            m_header->setScrollEnabled(m_scrollEnabled);
            m_header->setScrollDirection(int(m_scrollDirection));
            m_header->show();
        }
        // The touch layer exists only while scrolling is enabled. It is raised above the header so
        // it receives touches first.
        if (m_scrollEnabled) {
            if (!m_deliver) {
                m_deliver = new QDCalendarHeaderTouchDeliver(m_contentView);
                m_deliver->setHeader(m_header);
                m_deliver->setCalendar(this);
                m_deliver->show();
            }
            m_deliver->raise();
        } else if (m_deliver) {
            delete m_deliver.data();
        }
        if (m_weekdays.isEmpty()) {
            // One label is created for each of the seven weekday columns. Their text is filled in
            // right after by invalidateWeekdaySymbols.
            for (int i = 0; i < 7; ++i) {
                auto *label = new QLabel(m_contentView);
                label->setTextFormat(Qt::PlainText);
                label->setAlignment(Qt::AlignCenter);
                label->setFont(m_appearance->preferredWeekdayFont());
                Labels::setTextColour(label, m_appearance->weekdayTextColor());
                label->show();
                m_weekdays.append(label);
            }
            invalidateWeekdaySymbols();
        }
        m_collectionView->setPagingEnabled(true);
        m_collectionViewLayout->setScrollDirection(CollectionViewFlowLayout::ScrollDirection(int(m_scrollDirection)));
    }
    // Both modes then resync the page model, reload the grid, drop the cached heights and post a
    // layout that fixes frames and scrolls to the current page.
    _syncPages();
    m_collectionView->reloadData();
    _resetHeightCaches();
    m_needsAdjustingViewFrame = true;
    m_needsAdjustingMonthPosition = true;
    setNeedsLayout();
}

bool QDCalendar::hasValidateVisibleLayout() const
{
    // True only with a parent and a grid that has both a size and content. Before that, settings
    // leave the reload to the first layout.
    return parentWidget() != nullptr && !m_collectionView->size().isEmpty() &&
           !m_collectionView->contentSize().isEmpty();
}

// --- Reloading -----------------------------------------------------------------------------------------------------

void QDCalendar::reloadData()
{
    // A change in the range's months rebuilds the whole grid and header. Otherwise only the
    // visible cells are refilled. The weekday labels and headers are refreshed in either case.
    if (_readRange()) {
        m_collectionView->reloadData();
        if (m_header)
            m_header->reloadData();
        setNeedsLayout();
    } else {
        reloadVisibleCells();
    }
    invalidateWeekdayFont();
    invalidateWeekdayTextColor();
    invalidateWeekdaySymbols();
    invalidateHeaders();
}

void QDCalendar::reloadVisibleCells()
{
    for (const IndexPath &path : m_collectionView->indexPathsForVisibleItems())
        if (auto *cell = qobject_cast<QDCalendarCell *>(m_collectionView->cellForItemAtIndexPath(path)))
            reloadDataForCell(cell, path);
}

QList<QDCalendarStickyHeader *> QDCalendar::visibleStickyHeaders() const
{
    QList<QDCalendarStickyHeader *> headers;
    // Skips headers that have been destroyed and any header listed more than once.
    for (const QPointer<QDCalendarStickyHeader> &header : m_stickyHeaders)
        if (header && !headers.contains(header.data()))
            headers.append(header.data());
    return headers;
}

void QDCalendar::invalidateWeekdaySymbols()
{
    // The single-upper-case option picks Qt's narrow day names; otherwise short names are used.
    // Any weekday case option upper-cases the text.
    const QDCalendarCaseOptions weekdayCase = m_appearance->caseOptions() & QDCalendarCaseOptionsWeekdayMask;
    const QLocale::FormatType format =
        weekdayCase == QDCalendarCaseOptionsWeekdayUsesSingleUpperCase ? QLocale::NarrowFormat : QLocale::ShortFormat;
    for (int i = 0; i < m_weekdays.size(); ++i) {
        // Symbol i of the week that starts on the first weekday; Qt counts Monday 1 .. Sunday 7.
        const int sundayFirst = (i + firstWeekday() - 1) % 7; // 0 Sunday
        const int qtDay = sundayFirst == 0 ? 7 : sundayFirst;
        QString symbol = m_locale.standaloneDayName(qtDay, format);
        if (weekdayCase != 0)
            symbol = symbol.toUpper();
        m_weekdays[i]->setText(symbol);
    }
    for (QDCalendarStickyHeader *header : visibleStickyHeaders())
        header->invalidateWeekdaySymbols();
}

void QDCalendar::invalidateWeekdayFont()
{
    // Uses the appearance's weekdayFont. applyPreferredWeekdayFont, and the labels' creation in
    // invalidateLayout, use preferredWeekdayFont instead.
    for (QLabel *label : std::as_const(m_weekdays))
        label->setFont(m_appearance->weekdayFont());
    for (QDCalendarStickyHeader *header : visibleStickyHeaders())
        header->invalidateWeekdayFont();
}

void QDCalendar::invalidateWeekdayTextColor()
{
    for (QLabel *label : std::as_const(m_weekdays)) {
        Labels::setTextColour(label, m_appearance->weekdayTextColor());
    }
    for (QDCalendarStickyHeader *header : visibleStickyHeaders())
        header->invalidateWeekdayTextColor();
}

void QDCalendar::invalidateHeaders()
{
    if (m_header)
        m_header->reloadData();
    for (QDCalendarStickyHeader *header : visibleStickyHeaders())
        header->reloadData();
}

void QDCalendar::invalidateHeaderFont()
{
    // Only title cells of the paged header currently on screen are refreshed. Cells scrolled in
    // later take the font when they are created.
    if (m_header)
        for (CollectionViewCell *cell : m_header->collectionView()->visibleCells())
            if (auto *title = qobject_cast<QDCalendarHeaderCell *>(cell))
                title->invalidateHeaderFont();
    for (QDCalendarStickyHeader *header : visibleStickyHeaders())
        header->invalidateHeaderFont();
}

void QDCalendar::invalidateHeaderTextColor()
{
    if (m_header)
        for (CollectionViewCell *cell : m_header->collectionView()->visibleCells())
            if (auto *title = qobject_cast<QDCalendarHeaderCell *>(cell))
                title->invalidateHeaderTextColor();
    for (QDCalendarStickyHeader *header : visibleStickyHeaders())
        header->invalidateHeaderTextColor();
}

void QDCalendar::setNeedsLayoutOfHeaders()
{
    if (m_header)
        for (CollectionViewCell *cell : m_header->collectionView()->visibleCells())
            if (auto *title = qobject_cast<QDCalendarHeaderCell *>(cell))
                title->setNeedsLayout();
    for (QDCalendarStickyHeader *header : visibleStickyHeaders())
        header->setNeedsLayout();
}

void QDCalendar::applyPreferredWeekdayFont()
{
    for (QLabel *label : std::as_const(m_weekdays))
        label->setFont(m_appearance->preferredWeekdayFont());
}

// --- The grid's questions ------------------------------------------------------------------------------------------

int QDCalendar::numberOfSectionsInCollectionView(CollectionView *collectionView)
{
    Q_UNUSED(collectionView);
    // Section and item counts come from the page model, which _syncPages keeps in step with the
    // settings.
    return m_pages.numberOfSections();
}

int QDCalendar::numberOfItemsInSection(CollectionView *collectionView, int section)
{
    Q_UNUSED(collectionView);
    return m_pages.numberOfItems(section);
}

CollectionViewCell *QDCalendar::cellForItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath)
{
    // The cell is filled before it is returned. A dequeued view that is not a QDCalendarCell is
    // returned as null.
    auto *cell = qobject_cast<QDCalendarCell *>(collectionView->dequeueReusableCell(kCellIdentifier, indexPath));
    if (cell)
        reloadDataForCell(cell, indexPath);
    return cell;
}

CollectionReusableView *QDCalendar::viewForSupplementaryElementOfKind(CollectionView *collectionView,
                                                                      const QString &kind, IndexPath indexPath)
{
    // Paged mode returns an empty placeholder view, whose reference size is zero. Floating mode
    // returns a sticky header set to the section's month.
    if (!floatingMode())
        return collectionView->dequeueReusableSupplementaryView(kind, kPlaceholderHeaderIdentifier, indexPath);
    auto *header = qobject_cast<QDCalendarStickyHeader *>(
        collectionView->dequeueReusableSupplementaryView(kind, kHeaderIdentifier, indexPath));
    if (!header)
        return nullptr;
    header->setCalendar(this);
    // A header made before the owner set its colours, or handed back since, takes the present ones.
    header->invalidateHeaderTextColor();
    header->setIndexPath(indexPath);
    header->setMonth(m_pages.monthOfSection(indexPath.section));
    header->setNeedsLayout();
    // A reused header leaves the index paths it had.
    for (auto it = m_stickyHeaders.begin(); it != m_stickyHeaders.end();) {
        // Entries for this header, and for headers that have been destroyed, are erased before the
        // new path is stored. Each live header is therefore listed under one path.
        if (it.value().isNull() || it.value() == header)
            it = m_stickyHeaders.erase(it);
        else
            ++it;
    }
    m_stickyHeaders.insert(indexPath, header);
    return header;
}

void QDCalendar::willDisplaySupplementaryView(CollectionView *collectionView, CollectionReusableView *view,
                                              const QString &kind, IndexPath indexPath)
{
    Q_UNUSED(collectionView);
    Q_UNUSED(kind);
    Q_UNUSED(indexPath);
    if (auto *header = qobject_cast<QDCalendarStickyHeader *>(view))
        header->setNeedsLayout();
}

QSizeF QDCalendar::sizeForItemAtIndexPath(CollectionView *collectionView, CollectionViewLayout *layout,
                                          IndexPath indexPath)
{
    Q_UNUSED(layout);
    Q_UNUSED(indexPath);
    // A cell is a seventh of the grid's width, and is 0.1 narrower when the grid scrolls
    // vertically. At a width of 350 that gives 50, or 49.9.
    const qreal columnWidth = collectionView->width() / 7.0;
    const qreal row = preferedRowHeight();
    const bool vertical =
        m_collectionViewLayout->scrollDirection() == CollectionViewFlowLayout::ScrollDirection::Vertical;
    if (floatingMode())
        return QSizeF(columnWidth - (vertical ? 0.1 : 0), row);
    if (scope() == QDCalendarScopeMonth)
        return QSizeF(columnWidth - (m_scrollDirection == QDCalendarScrollDirectionVertical ? 0.1 : 0), row);
    return QSizeF(columnWidth, row);
}

QSizeF QDCalendar::referenceSizeForHeaderInSection(CollectionView *collectionView, CollectionViewLayout *layout,
                                                   int section)
{
    Q_UNUSED(layout);
    Q_UNUSED(section);
    if (floatingMode())
        return QSizeF(collectionView->width(), preferedHeaderHeight() + 1.5 * preferedWeekdayHeight());
    return QSizeF(0, 0);
}

EdgeInsets QDCalendar::insetForSectionAtIndex(CollectionView *collectionView, CollectionViewLayout *layout,
                                              int section)
{
    Q_UNUSED(layout);
    Q_UNUSED(section);
    if (floatingMode())
        return EdgeInsets();
    // Spare height is split above and below the rows, centring them. For example, a grid 240 tall
    // with six rows of 38.33 (230) gets 5 at the top and 5 at the bottom. qMax keeps the inset
    // from going negative when the rows are taller than the grid.
    const qreal rows = scope() == QDCalendarScopeMonth ? 6 : 1;
    const qreal spare = qMax<qreal>(0, (collectionView->height() - rows * preferedRowHeight()) / 2);
    return EdgeInsets{spare, 0, spare, 0};
}

// --- Booking -------------------------------------------------------------------------------------------------------

QList<QDate> QDCalendar::daysOf(const QList<QDateTime> &instants)
{
    QList<QDate> days;
    days.reserve(instants.size());
    // Invalid instants are dropped, so the list can be shorter than its input. Each day is taken
    // in the fixed zone.
    for (const QDateTime &instant : instants)
        if (instant.isValid())
            days.append(dayOf(instant));
    return days;
}

void QDCalendar::setLv_PlaceHolder(const QList<QDate> &days)
{
    // The list is kept and also turned into the closed set, which the tap rules and the day state
    // read. Nothing is redrawn here.
    m_placeHolder = days;
    m_booking.closed = QDCalendarDaySet(days);
}

void QDCalendar::setLv_Confirm(const QList<QDate> &days)
{
    m_confirm = days;
    m_booking.confirmed = QDCalendarDaySet(days);
}

void QDCalendar::setLv_Unconfirmed(const QList<QDate> &days)
{
    m_unconfirmed = days;
    m_booking.unconfirmed = QDCalendarDaySet(days);
}

void QDCalendar::reloadDataForCell(QDCalendarCell *cell, IndexPath indexPath)
{
    if (!cell)
        return;
    const QDate date = dateForIndexPath(indexPath);
    // The day's state comes from the page model and the booking sets. It is selected only if
    // m_selectedDates holds the date.
    const QDCalendarDayState state =
        QDCalendarDayState::forItem(m_pages, m_booking, indexPath, m_selectedDates.contains(date));
    cell->setCalendar(this);
    cell->setDate(state.date);
    QDCalendarDataSource *source = dataSource();
    cell->setImage(source ? source->imageForDate(this, date) : QImage());
    cell->setHasEvent(source ? source->hasEventForDate(this, date).value_or(false) : false);
    cell->setTitle(source ? source->titleForDate(this, date) : QString());
    cell->setDateInSameMonth(state.dateInSameMonth);
    // Days of another month get an empty, non-null subtitle. A null subtitle, from a missing
    // source or a null answer, makes _refreshAppearanceOfCell skip the subtitle colours.
    cell->setSubtitle(state.dateInSameMonth ? (source ? source->subtitleForDate(this, date) : QString())
                                            : QStringLiteral(""));
    cell->setDateIsSelected(state.dateIsSelected);
    cell->setDateIsconfirm(state.dateIsconfirm);
    cell->setDateIsUnconfirmed(state.dateIsUnconfirmed);
    // Placeholder and closed flags are set in month scope. Paged week scope sets only the
    // placeholder flag. Floating week scope leaves both as the cell had them.
    if (scope() == QDCalendarScopeMonth) {
        cell->setDateIsPlaceholder(state.dateIsPlaceholder);
        cell->setDateIsClose(state.dateIsClose);
    } else if (!floatingMode()) {
        cell->setDateIsPlaceholder(state.dateIsPlaceholder);
    }
    if (state.hidesTitle)
        lv_invalidateAppearanceForCell(cell);
    else
        invalidateAppearanceForCell(cell);

    // Brings the grid's marks in line with the state. A selected placeholder selects the item in
    // its own month, as long as that section exists. An unselected day clears a stale mark.
    const QList<IndexPath> selected = m_collectionView->indexPathsForSelectedItems();
    if (state.dateIsSelected) {
        // A day shown on a neighbouring month's page is selected where it belongs, in its own month.
        const std::optional<IndexPath> own = state.dateIsPlaceholder ? indexPathForDate(date) : indexPath;
        if (own && own->section < m_pages.numberOfSections() && !selected.contains(*own))
            m_collectionView->selectItemAtIndexPath(*own, false, CollectionView::ScrollPositionNone);
    } else if (selected.contains(indexPath)) {
        m_collectionView->deselectItemAtIndexPath(indexPath, false);
    }
    cell->setNeedsLayout();
}

void QDCalendar::invalidateAppearanceForCell(QDCalendarCell *cell)
{
    _refreshAppearanceOfCell(cell, false);
}

void QDCalendar::lv_invalidateAppearanceForCell(QDCalendarCell *cell)
{
    _refreshAppearanceOfCell(cell, true);
}

void QDCalendar::_refreshAppearanceOfCell(QDCalendarCell *cell, bool hidesTitle)
{
    if (!cell)
        return;
    QDCalendarDelegateAppearance *looks = delegateAppearance();
    QDCalendarAppearance *a = m_appearance.get();
    const QDate date = cell->date();
    // Asks one colour question through a member pointer. With no appearance owner the answer is an
    // invalid colour.
    auto color = [&](QColor (QDCalendarDelegateAppearance::*ask)(QDCalendar *, QDCalendarAppearance *, const QDate &)) {
        return looks ? (looks->*ask)(this, a, date) : QColor();
    };
    cell->setPreferedSelectionColor(color(&QDCalendarDelegateAppearance::selectionColorForDate));
    // Another month's day keeps its place and hides its number; its owner has no say in that colour.
    cell->setPreferedTitleDefaultColor(hidesTitle ? QColor(Qt::transparent)
                                                  : color(&QDCalendarDelegateAppearance::titleDefaultColorForDate));
    cell->setPreferedTitleSelectionColor(color(&QDCalendarDelegateAppearance::titleSelectionColorForDate));
    if (!cell->subtitle().isNull()) {
        cell->setPreferedSubtitleDefaultColor(color(&QDCalendarDelegateAppearance::subtitleDefaultColorForDate));
        cell->setPreferedSubtitleSelectionColor(color(&QDCalendarDelegateAppearance::subtitleSelectionColorForDate));
    }
    if (cell->hasEvent())
        cell->setPreferedEventColor(color(&QDCalendarDelegateAppearance::eventColorForDate));
    cell->setPreferedBorderDefaultColor(color(&QDCalendarDelegateAppearance::borderDefaultColorForDate));
    cell->setPreferedBorderSelectionColor(color(&QDCalendarDelegateAppearance::borderSelectionColorForDate));
    // Same order as preferedCellShapeForDate: shape first, then style, then 0.
    quint64 shape = 0;
    if (looks) {
        std::optional<quint64> answer = looks->cellShapeForDate(this, a, date);
        if (!answer)
            answer = looks->cellStyleForDate(this, a, date);
        shape = answer.value_or(0);
    }
    cell->setPreferedCellShape(QDCalendarCellShape(shape));
    cell->setNeedsLayout();
}

void QDCalendar::setPullToRefresh(PullToRefresh callback)
{
    // The callback can be replaced at any time. The control is attached once, and its action reads
    // m_pullToRefresh when the pull happens, so the latest callback runs. The QPointer turns a
    // pull after the calendar is gone into a no-op.
    m_pullToRefresh = std::move(callback);
    RefreshHeader *control = RefreshHeader::of(m_collectionView);
    if (!control) {
        QPointer<QDCalendar> self(this);
        control = RefreshHeader::attach(m_collectionView, [self] {
            if (self && self->m_pullToRefresh)
                self->m_pullToRefresh(RefreshHeader::of(self->m_collectionView));
        });
        // Every state shows an empty title and no last-updated time.
        control->setTitle(RefreshState::Idle, QStringLiteral(""));
        control->setTitle(RefreshState::Pulling, QStringLiteral(""));
        control->setTitle(RefreshState::Refreshing, QStringLiteral(""));
        control->setLastUpdatedTimeLabelHidden(true);
        control->setAccessibleName(QStringLiteral("下拉刷新日历"));
    }
}

RefreshHeader *QDCalendar::refreshControl() const
{
    return RefreshHeader::of(m_collectionView);
}

void QDCalendar::startPullToRefresh()
{
    // Without a callback, no refresh is started.
    if (!m_pullToRefresh)
        return;
    if (RefreshHeader *control = refreshControl())
        control->beginRefreshing();
}

// --- The lift ------------------------------------------------------------------------------------------------------

void QDCalendar::_stopLiftAnimations()
{
    // The list is swapped out before stopping, since each animation deletes itself when stopped.
    // The completion is taken out the same way, so it is told false at most once.
    const QList<QPointer<QPropertyAnimation>> running = std::exchange(m_liftAnimations, {});
    for (const QPointer<QPropertyAnimation> &animation : running)
        if (animation)
            animation->stop(); // deleted when stopped
    if (Completion completion = std::exchange(m_liftCompletion, {}))
        completion(false);
}

void QDCalendar::_setGridFrames(const QRect &grid, const QRect &bottomBorder, bool animated, Completion completion)
{
    _stopLiftAnimations();
    // The targets are stored before anything moves. The instant path calls the completion with
    // true before returning.
    m_gridTarget = grid;
    m_bottomBorderTarget = bottomBorder;
    if (!animated || Animations::isInstant()) {
        m_collectionView->setGeometry(grid);
        m_bottomBorder->setGeometry(bottomBorder);
        if (completion)
            completion(true);
        return;
    }
    m_liftCompletion = std::move(completion);
    auto animate = [this](QWidget *view, const QRect &to) {
        auto *animation = new QPropertyAnimation(view, "geometry", view);
        animation->setDuration(kLiftDurationMs);
        animation->setEndValue(to);
        m_liftAnimations.append(animation);
        return animation;
    };
    QPropertyAnimation *gridAnimation = animate(m_collectionView, grid);
    QPropertyAnimation *borderAnimation = animate(m_bottomBorder, bottomBorder);
    // Only the grid's animation reports the end. The border animation runs for the same duration.
    connect(gridAnimation, &QPropertyAnimation::finished, this, [this] {
        m_liftAnimations.clear();
        if (Completion done = std::exchange(m_liftCompletion, {}))
            done(true);
    });
    gridAnimation->start(QAbstractAnimation::DeleteWhenStopped);
    borderAnimation->start(QAbstractAnimation::DeleteWhenStopped);
}

void QDCalendar::bottomMoveUp(qreal distance, bool animated, Completion completion)
{
    // Asking for the same distance returns early without calling the completion. A distance of
    // 40.4 rounds to 40: the grid's height shrinks by 40 and the bottom border moves up 40.
    if (m_animtedDistance == distance)
        return;
    m_animtedDistance = distance;
    const int d = qRound(distance);
    QRect grid = m_gridTarget;
    grid.setHeight(qMax(0, grid.height() - d));
    _setGridFrames(grid, m_bottomBorderTarget.translated(0, -d), animated, std::move(completion));
}

void QDCalendar::dismissBottomMoveUp(bool animated, Completion completion)
{
    // With nothing lifted it returns early without calling the completion. Otherwise the stored
    // distance is handed back: the grid grows and the border moves down by it.
    if (m_animtedDistance == 0)
        return;
    const int d = qRound(m_animtedDistance);
    m_animtedDistance = 0;
    QRect grid = m_gridTarget;
    grid.setHeight(grid.height() + d);
    _setGridFrames(grid, m_bottomBorderTarget.translated(0, d), animated, std::move(completion));
}

QList<QDCalendarCell *> QDCalendar::visibleCells() const
{
    QList<QDCalendarCell *> cells;
    // Searches every descendant cell, not only the grid's, and keeps those shown relative to the
    // calendar.
    const QList<QDCalendarCell *> all = findChildren<QDCalendarCell *>();
    for (QDCalendarCell *cell : all)
        if (cell->isVisibleTo(const_cast<QDCalendar *>(this)))
            cells.append(cell);
    return cells;
}

// --- Fields --------------------------------------------------------------------------------------------------------

int QDCalendar::yearOfDate(const QDateTime &date) const
{
    // Each field is read through m_calendar, whose zone invalidateDateTools keeps at the fixed
    // offset.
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
    // Asks m_calendar for day 0 of the following month, keeping the hour.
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
    // Moves to the fourth day of the week that contains the date. At 6 days past the start, the
    // move is 3−6 = −3 days.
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
    // The month is taken in the fixed zone, so an instant late in the last day of a month in UTC
    // may count toward the next month.
    return date.isValid() ? date.toTimeZone(timeZone()).date().daysInMonth() : 0;
}

QDateTime QDCalendar::dateFromString(const QString &string, const QString &format)
{
    // The formatter is shared, so each call sets its own format. The format stays set after the
    // call returns.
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
    // Any invalid date makes the comparison false. Year and month are read in the fixed zone.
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
    // The default text is year-month-day with zero-padded month and day.
    return stringFromDate(date, QStringLiteral("yyyy-MM-dd"));
}
