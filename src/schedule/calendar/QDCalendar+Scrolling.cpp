// How the calendar moves between its pages: following the user's scrolling, going to a date for a caller, and
// changing between month and week scope.

#include "platform/clock.h"
#include "platform/dispatch.h"
#include "schedule/calendar/QDCalendar.h"
#include "schedule/calendar/QDCalendarCollectionView.h"
#include "schedule/calendar/QDCalendarHeader.h"

#include <QPointer>
#include <QPropertyAnimation>
#include <QRegion>
#include <QVariantAnimation>
#include <cmath>

namespace {

// Length of the scope change in milliseconds before Animations::duration adjusts it; an adjusted
// value of 0 or less makes the change jump.
constexpr int kScopeTransitionMs = 300;

QDate startOfMonth(const QDate &day)
{
    // An invalid day gives an invalid month start.
    return day.isValid() ? QDate(day.year(), day.month(), 1) : QDate();
}

bool sameMonth(const QDate &a, const QDate &b)
{
    // Invalid dates never match, so isDateInDifferentPage treats an invalid date as lying on
    // another page.
    return a.isValid() && b.isValid() && a.year() == b.year() && a.month() == b.month();
}

} // namespace

QDate QDCalendar::_pageOfDate(const QDate &date) const
{
    if (!date.isValid())
        return QDate();
    // Week pages start on firstWeekday: the day steps back (weekday − firstWeekday + 7) % 7 days,
    // for example 6 days when the weekday is 1 and firstWeekday is 2. Floating mode pages by month
    // even in week scope.
    if (scope() == QDCalendarScopeWeek && !floatingMode())
        return date.addDays(-((QDCalendarPageModel::weekday(date) - firstWeekday() + 7) % 7));
    return startOfMonth(date);
}

qint64 QDCalendar::_pageIndex(const QDate &date) const
{
    const std::optional<IndexPath> path = indexPathForDate(date);
    // A date with no index path maps to page 0.
    return path ? path->section : 0;
}

void QDCalendar::_storeCurrentPage(const QDate &page)
{
    // Every page change goes through here, so listeners get the will-change signal before the
    // value moves and the new page after it.
    emit currentPageWillChange();
    m_currentPage = page;
    emit currentPageChanged(page);
}

void QDCalendar::_storeScope(QDCalendarScope scope)
{
    emit scopeWillChange();
    m_pages.scope = scope;
    emit scopeChanged(scope);
}

bool QDCalendar::isDateInDifferentPage(const QDate &date) const
{
    // Month paging compares year and month only, while week paging compares week starts.
    if (floatingMode() || scope() == QDCalendarScopeMonth)
        return !sameMonth(date, m_currentPage);
    return _pageOfDate(date) != m_currentPage;
}

// --- Following the user ----------------------------------------------------------------------------------------------

void QDCalendar::scrollViewDidScroll(ScrollView *scrollView)
{
    // Set while scrollToDate moves the grid without animation, so that offset change does not turn
    // the page here.
    if (m_supressEvent)
        return;
    // In floating mode the visible month is read from the content under a probe point, and only
    // once items are visible and the calendar has a parent widget.
    if (floatingMode() && !m_collectionView->indexPathsForVisibleItems().isEmpty()) {
        if (!parentWidget())
            return;
        const qreal y = scrollView->contentOffset().y();
        // The bounce zones at either end say nothing about the month in view.
        if (y < 0 || y > scrollView->contentSize().height() - scrollView->height())
            return;
        // The month whose days lie a little below the top: under the sticky header, where the eye reads.
        const QPointF probe(scrollView->width() * 0.5,
                            y + qMin(2.75 * preferedRowHeight(), scrollView->height() * 0.5));
        // Example: rows 50 high in a 600-high view put the probe 137.5 below the offset (the
        // smaller of 2.75 × 50 and 300). An item there gives its section's month; otherwise a
        // visible sticky header containing the point does; otherwise the page stays.
        QDate candidate = m_currentPage;
        if (const std::optional<IndexPath> path = m_collectionView->indexPathForItemAtPoint(probe)) {
            candidate = m_pages.monthOfSection(path->section);
        } else {
            for (const QPointer<QDCalendarStickyHeader> &header : std::as_const(m_stickyHeaders)) {
                if (header && header->isVisible() && QRectF(header->geometry()).contains(probe)) {
                    candidate = header->month();
                    break;
                }
            }
        }
        // Only a change of month is stored, so scrolling within a month fires no signals.
        if (candidate.isValid() && !sameMonth(candidate, m_currentPage)) {
            _storeCurrentPage(startOfMonth(candidate));
            currentPageDidChange();
        }
        return;
    }
    if (!hasValidateVisibleLayout() || !m_header)
        return;
    const bool horizontal =
        m_collectionViewLayout->scrollDirection() == CollectionViewFlowLayout::ScrollDirection::Horizontal;
    const qreal extent = horizontal ? scrollView->width() : scrollView->height();
    // In paged mode the header follows the fractional page position, e.g. offset 750 in a 375-wide
    // view gives 2.0.
    if (extent > 0)
        m_header->setScrollOffset((horizontal ? scrollView->contentOffset().x() : scrollView->contentOffset().y()) /
                                  extent);
}

void QDCalendar::scrollViewWillEndDragging(ScrollView *scrollView, QPointF velocity, QPointF *targetContentOffset)
{
    Q_UNUSED(velocity);
    if (!m_pagingEnabled || !m_scrollEnabled || !targetContentOffset)
        return;
    const bool horizontal =
        m_collectionViewLayout->scrollDirection() == CollectionViewFlowLayout::ScrollDirection::Horizontal;
    // Which way the finger went: positive pulls the content towards earlier pages.
    const QPointF moved = scrollView->panTranslation();
    const qreal t = horizontal ? moved.x() : moved.y();
    const qreal T = horizontal ? targetContentOffset->x() : targetContentOffset->y();
    const qreal C = horizontal ? scrollView->contentOffset().x() : scrollView->contentOffset().y();
    const qreal P = horizontal ? scrollView->width() : scrollView->height();
    // Only a drag that ends on another page in the finger's direction turns the page; a fling back stays.
    const bool turns = (T > C && t < 0) || (T < C && t > 0);
    if (!turns || !minimumDate().isValid() || P <= 0)
        return;
    // Page index from the target offset: T 1125 with pages 375 wide gives k 3, meaning the first
    // month plus 3 months, or the first week plus 21 days in week scope.
    const qint64 k = qint64(std::trunc(T / P));
    const QDate page = scope() == QDCalendarScopeMonth ? m_pages.firstMonth().addMonths(int(k))
                                                       : m_pages.firstWeek().addDays(7 * k);
    _storeCurrentPage(page);
    currentPageDidChange();
}

// --- Going to a date ---------------------------------------------------------------------------------------------------

void QDCalendar::scrollToDate(const QDate &date, bool animated)
{
    if (!minimumDate().isValid() || !maximumDate().isValid() || !date.isValid())
        return;
    const bool animate = m_scrollEnabled && animated;
    const bool wasSupressed = m_supressEvent;
    // A jump without animation suppresses scroll events, so no page is taken from its offset. The
    // earlier flag is restored at the end, so a call nested in a suppressed one stays suppressed.
    m_supressEvent = !animate;
    // Dates outside the range scroll to the nearest end of it.
    const QDate day = qBound(minimumDate(), date, maximumDate());
    const qint64 k = _pageIndex(day);
    if (!floatingMode()) {
        const bool horizontal =
            m_collectionViewLayout->scrollDirection() == CollectionViewFlowLayout::ScrollDirection::Horizontal;
        m_collectionView->setContentOffset(horizontal ? QPointF(k * m_collectionView->width(), 0)
                                                      : QPointF(0, k * m_collectionView->height()),
                                           animate);
    } else if (hasValidateVisibleLayout()) {
        // The layout is prepared first so the month's header, or its first item if there is no
        // header, has a frame to aim at.
        m_collectionViewLayout->prepareLayout();
        const auto header = m_collectionViewLayout->layoutAttributesForSupplementaryViewOfKind(
            CollectionElementKindSectionHeader, IndexPath(int(k), 0));
        const auto first = m_collectionViewLayout->layoutAttributesForItemAtIndexPath(IndexPath(int(k), 0));
        const qreal top = header ? header->frame.top() : (first ? first->frame.top() : 0);
        // Example: a month whose top is at 2400, in content whose last offset is 2000, is shown at
        // 2000.
        const qreal last = m_collectionView->contentSize().height() - m_collectionView->height();
        // The last months cannot come higher than the end of the content allows.
        const qreal y = qMax<qreal>(m_collectionView->minimumContentOffset().y(), qMin(top, last));
        m_collectionView->setContentOffset(QPointF(0, y), animate);
    } else {
        // With no layout yet, only the page is stored, and the next layout positions the month.
        _storeCurrentPage(startOfMonth(day));
        m_needsAdjustingMonthPosition = true;
        setNeedsLayout();
    }
    if (m_header && !animate)
        m_header->setScrollOffset(k);
    m_supressEvent = wasSupressed;
}

void QDCalendar::scrollToPageForDate(const QDate &date, bool animated)
{
    // The finger decides while it is on the grid.
    if (!m_collectionView || m_collectionView->isTracking() || !date.isValid())
        return;
    if (floatingMode()) {
        scrollToDate(startOfMonth(date), animated);
        return;
    }
    // Only an in-range date on another page is stored. currentPageDidChange then runs once with
    // events suppressed, and only when events were not already suppressed and a layout exists.
    if (isDateInDifferentPage(date) && isDateInRange(date)) {
        _storeCurrentPage(_pageOfDate(date));
        if (!m_supressEvent && hasValidateVisibleLayout()) {
            m_supressEvent = true;
            currentPageDidChange();
            m_supressEvent = false;
        }
    }
    // Scrolls even when the page did not change, bringing the grid back onto the current page.
    scrollToDate(m_currentPage, animated);
}

void QDCalendar::setCurrentPage(const QDate &date, bool animated)
{
    // An out-of-range date throws QDCalendarError instead of being clamped.
    if (!isDateInRange(date))
        throw QDCalendarError("currentMonth out of range");
    if (!floatingMode() && !isDateInDifferentPage(date))
        return;
    scrollToPageForDate(date, animated);
}

// --- Scope ---------------------------------------------------------------------------------------------------------------

void QDCalendar::setScope(QDCalendarScope scope, bool animated)
{
    // An unchanged scope does nothing; floating mode only stores the new scope, with no
    // transition.
    if (scope == this->scope())
        return;
    if (floatingMode()) {
        _storeScope(scope);
        return;
    }
    if (scope == QDCalendarScopeWeek && !hasValidateVisibleLayout()) {
        // No grid to animate yet: the change happens at the first layout.
        _storeScope(scope);
        m_needsLayoutForWeekMode = true;
        setNeedsLayout();
        return;
    }
    const QDCalendarScope from = this->scope();
    // The transition runs before the new scope is stored, so inside it scope() still returns the
    // old one.
    performScopeTransitionFromScope(from, scope, animated);
    _storeScope(scope);
}

void QDCalendar::_scopeReloadStep(QDCalendarScope scope)
{
    // Week scope always pages sideways; month scope uses the calendar's own scroll direction.
    const auto direction = scope == QDCalendarScopeWeek
                               ? CollectionViewFlowLayout::ScrollDirection::Horizontal
                               : CollectionViewFlowLayout::ScrollDirection(int(m_scrollDirection));
    m_collectionViewLayout->setScrollDirection(direction);
    _syncPages();
    // The grid and the strip count their pages now, while a change to month scope has not stored its scope yet:
    // they count those of the scope being entered.
    const QDCalendarScope stored = m_pages.scope;
    m_pages.scope = scope;
    if (m_header) {
        m_header->setScrollDirection(int(direction));
        m_header->reloadData();
    }
    m_collectionView->reloadData();
    m_pages.scope = stored;
    // Month position and frame are adjusted at the next layout.
    m_needsAdjustingMonthPosition = true;
    m_needsAdjustingViewFrame = true;
    setNeedsLayout();
}

void QDCalendar::performScopeTransitionFromScope(QDCalendarScope fromScope, QDCalendarScope toScope, bool animated)
{
    const bool weekToMonth = fromScope == QDCalendarScopeWeek && toScope == QDCalendarScopeMonth;
    int focusedRow = -1;
    if (weekToMonth) {
        // The month page that holds the week in view: the next month first, whose grid may begin with it.
        const QDate week = m_currentPage;
        const QDate month = startOfMonth(week);
        // Finds the month page and the row that show the current week. A week that begins the next
        // month's grid picks that month with row 0; otherwise the week's own month is searched row
        // by row. With no match focusedRow stays -1.
        for (const QDate &m : {month.addMonths(1), month}) {
            if (!m.isValid() || focusedRow >= 0)
                continue;
            // A paged copy of the model, so gridStart gives the month grid's first day even in
            // floating mode.
            QDCalendarPageModel paging = m_pages;
            paging.floating = false;
            const QDate grid = paging.gridStart(m);
            for (int r = 0; r < 6; ++r) {
                if (grid.addDays(7 * r) == week) {
                    _storeCurrentPage(m);
                    focusedRow = r;
                    break;
                }
            }
        }
        if (!m_currentPage.isValid())
            _storeCurrentPage(m_today);
        // Week to month reloads before animating, so the month grid is already there while the
        // mask opens; other changes reload only after the mask is set.
        _scopeReloadStep(toScope);
    } else {
        const std::optional<IndexPath> path = indexPathForDate(m_currentPage, fromScope);
        // Month to week: the page becomes the first date of the current page's section in the old
        // scope.
        if (path)
            _storeCurrentPage(dateForIndexPath(IndexPath(path->section, 0), fromScope));
    }

    Dispatch::main(
        [this, toScope, animated, weekToMonth, focusedRow] {
            const QSizeF newSize = sizeThatFits(QSizeF(size()), toScope);
            const int newHeight = qRound(newSize.height());
            const QRect newMask(0, 0, qRound(newSize.width()), newHeight);
            // The completion may run after an animation ends; the guard makes it do nothing if the
            // calendar is gone by then.
            QPointer<QDCalendar> guard(this);
            auto completion = [guard, newMask, weekToMonth, animated, toScope] {
                if (!guard)
                    return;
                guard->m_maskRect = newMask;
                guard->m_contentView->setMask(QRegion(newMask));
                if (weekToMonth)
                    return;
                // Animated changes reload one more turn of the main loop later.
                if (animated)
                    Dispatch::main([guard, toScope] { if (guard) guard->_scopeReloadStep(toScope); }, guard.data());
                else
                    guard->_scopeReloadStep(toScope);
            };
            // The bottom border sits right under the new height and is at least 1 px high.
            const QRect border(0, newHeight, width(), qMax(1, qRound(m_bottomBorderHeight)));
            if (!animated) {
                // Without animation the frame is adjusted at the next layout, the mask and border
                // jump to their end state, and the delegate is told false.
                m_needsAdjustingViewFrame = true;
                m_bottomBorder->setGeometry(border);
                completion();
                if (QDCalendarDelegate *d = delegate())
                    d->calendarCurrentScopeWillChange(this, false);
                return;
            }
            m_needsAdjustingViewFrame = weekToMonth;
            const QRect grid = m_collectionView->geometry();
            const QRect identity(QPoint(grid.x(), 0), grid.size());
            // Week to month lifts the grid by the focused row so the week stays in place, then
            // slides it to y 0; for example, row 3 with rows 50 high starts at y −150.
            if (weekToMonth && focusedRow > 0)
                m_collectionView->move(grid.x(), -qRound(focusedRow * preferedRowHeight()));
            const int ms = Animations::duration(kScopeTransitionMs);
            // A duration of 0 or less jumps straight to the end state.
            if (ms <= 0) {
                m_collectionView->setGeometry(identity);
                m_bottomBorder->setGeometry(border);
                completion();
            } else {
                auto *mask = new QVariantAnimation(this);
                mask->setDuration(ms);
                mask->setEasingCurve(QEasingCurve::InOutQuad);
                // The mask goes from the current mask rectangle to the new one; when it finishes,
                // the completion runs and the animation deletes itself.
                mask->setStartValue(m_maskRect);
                mask->setEndValue(newMask);
                connect(mask, &QVariantAnimation::valueChanged, this,
                        [this](const QVariant &value) { m_contentView->setMask(QRegion(value.toRect())); });
                connect(mask, &QVariantAnimation::finished, this, completion);
                mask->start(QAbstractAnimation::DeleteWhenStopped);
                // Grid and border slide with the same length and easing as the mask.
                for (auto [view, to] : {std::pair<QWidget *, QRect>{m_collectionView, identity},
                                        std::pair<QWidget *, QRect>{m_bottomBorder, border}}) {
                    auto *move = new QPropertyAnimation(view, "geometry", view);
                    move->setDuration(ms);
                    move->setEasingCurve(QEasingCurve::InOutQuad);
                    move->setEndValue(to);
                    move->start(QAbstractAnimation::DeleteWhenStopped);
                }
            }
            // The delegate is told true once the animations have started.
            if (QDCalendarDelegate *d = delegate())
                d->calendarCurrentScopeWillChange(this, true);
        },
        this);
}
