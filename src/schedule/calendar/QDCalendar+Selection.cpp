// How days are selected on the calendar: by a tap, under the rules below, or by a caller; and what the owner is
// asked and told on the way.

#include "platform/hud.h"
#include "schedule/calendar/QDCalendar.h"
#include "schedule/calendar/QDCalendarCell.h"
#include "schedule/calendar/QDCalendarCollectionView.h"

#include <QPointer>

// Looks up the cell the grid is showing for the index path and returns it as a QDCalendarCell. It
// returns null when the grid has not been built, when no cell is on screen for that path, or when
// the cell is of another class. Callers then fall back to the page model's state or to
// dateForIndexPath.
QDCalendarCell *QDCalendar::_visibleCell(IndexPath indexPath) const
{
    return m_collectionView ? qobject_cast<QDCalendarCell *>(m_collectionView->cellForItemAtIndexPath(indexPath))
                            : nullptr;
}

// Switching between single and multiple selection keeps at most one date: the one selectedDate()
// reports just before the list is cleared. reloadData then redraws the cells from that shortened
// list. Passing the current setting returns early, so a repeated call does not drop any selected
// dates.
void QDCalendar::setAllowsMultipleSelection(bool allows)
{
    if (allows == m_collectionView->allowsMultipleSelection())
        return;
    m_collectionView->setAllowsMultipleSelection(allows);
    const QDate last = selectedDate();
    m_selectedDates.clear();
    if (last.isValid())
        m_selectedDates.append(last);
    reloadData();
}

// --- The owner's answers -------------------------------------------------------------------------------------------

bool QDCalendar::shouldSelectDate(const QDate &date)
{
    // With no owner, or an owner that gives no answer, selection is allowed. delegate() already
    // returns null for an owner that was a QObject and has since been destroyed.
    QDCalendarDelegate *d = delegate();
    return d ? d->shouldSelectDate(this, date).value_or(true) : true;
}

void QDCalendar::didSelectDate(const QDate &date)
{
    // The date goes into m_selectedDates before the owner is told. An owner that reads the
    // selection inside its callback therefore already sees the new date.
    enqueueSelectedDate(date);
    if (QDCalendarDelegate *d = delegate())
        d->didSelectDate(this, date);
}

bool QDCalendar::shouldDeselectDate(const QDate &date)
{
    QDCalendarDelegate *d = delegate();
    return d ? d->shouldDeselectDate(this, date).value_or(true) : true;
}

// Nothing is removed from m_selectedDates here. Each caller in this file removes the date, or
// deselects it, before calling this.
void QDCalendar::didDeselectDate(const QDate &date)
{
    if (QDCalendarDelegate *d = delegate())
        d->didDeselectDate(this, date);
}

void QDCalendar::currentPageDidChange()
{
    if (QDCalendarDelegate *d = delegate())
        d->calendarCurrentPageDidChange(this);
}

QString QDCalendar::titleForDate(const QDate &date)
{
    QDCalendarDataSource *source = dataSource();
    return source ? source->titleForDate(this, date) : QString();
}

QString QDCalendar::subtitleForDate(const QDate &date)
{
    QDCalendarDataSource *source = dataSource();
    return source ? source->subtitleForDate(this, date) : QString();
}

QImage QDCalendar::imageForDate(const QDate &date)
{
    QDCalendarDataSource *source = dataSource();
    return source ? source->imageForDate(this, date) : QImage();
}

bool QDCalendar::hasEventForDate(const QDate &date)
{
    QDCalendarDataSource *source = dataSource();
    // An owner that gives no answer counts as no event.
    return source ? source->hasEventForDate(this, date).value_or(false) : false;
}

// Expands into eight forwarders. Each one asks the appearance owner a single colour question,
// passing the calendar's own appearance object. The result is an invalid QColor when the delegate
// does not also implement QDCalendarDelegateAppearance.
#define QD_PREFERED_COLOR(forwarder, question)                                                                         \
    QColor QDCalendar::forwarder(const QDate &date)                                                                    \
    {                                                                                                                  \
        QDCalendarDelegateAppearance *looks = delegateAppearance();                                                    \
        return looks ? looks->question(this, m_appearance.get(), date) : QColor();                                     \
    }
QD_PREFERED_COLOR(preferedSelectionColorForDate, selectionColorForDate)
QD_PREFERED_COLOR(preferedTitleDefaultColorForDate, titleDefaultColorForDate)
QD_PREFERED_COLOR(preferedTitleSelectionColorForDate, titleSelectionColorForDate)
QD_PREFERED_COLOR(preferedSubtitleDefaultColorForDate, subtitleDefaultColorForDate)
QD_PREFERED_COLOR(preferedSubtitleSelectionColorForDate, subtitleSelectionColorForDate)
QD_PREFERED_COLOR(preferedEventColorForDate, eventColorForDate)
QD_PREFERED_COLOR(preferedBorderDefaultColorForDate, borderDefaultColorForDate)
QD_PREFERED_COLOR(preferedBorderSelectionColorForDate, borderSelectionColorForDate)
#undef QD_PREFERED_COLOR

quint64 QDCalendar::preferedCellShapeForDate(const QDate &date)
{
    QDCalendarDelegateAppearance *looks = delegateAppearance();
    if (!looks)
        return 0;
    // The shape question is asked first. Without an answer, the style question is asked next, and
    // with neither answer the shape is 0. _refreshAppearanceOfCell keeps the same order.
    std::optional<quint64> answer = looks->cellShapeForDate(this, m_appearance.get(), date);
    if (!answer)
        answer = looks->cellStyleForDate(this, m_appearance.get(), date);
    return answer.value_or(0);
}

// --- Taps ----------------------------------------------------------------------------------------------------------

bool QDCalendar::shouldSelectItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath)
{
    Q_UNUSED(collectionView);
    // The owner's answer may destroy the calendar. Every step that runs after an owner call checks
    // self before it touches members again.
    QPointer<QDCalendar> self(this);
    // This state is built from the page model alone. It stands in when the tapped item has no cell
    // on screen.
    const QDCalendarDayState state = QDCalendarDayState::forItem(m_pages, m_booking, indexPath, false);
    QDCalendarCell *cell = _visibleCell(indexPath);
    const QDate cellDate = cell ? cell->date() : state.date;
    // A closed day is drawn as a placeholder, yet it is the owner's own day and may be chosen.
    const bool closed = m_booking.closed.contains(cellDate);
    const bool placeholder = cell ? cell->dateIsPlaceholder() : state.dateIsPlaceholder;
    const bool sameMonth = cell ? cell->dateInSameMonth() : state.dateInSameMonth;
    // A placeholder that does not belong to the page's month is refused without any message and
    // without asking the owner.
    if (placeholder && !sameMonth)
        return false;
    // A placeholder in this month that is not a closed day lies outside the bookable span. A
    // message shows the span's length. For example, with a minimum and maximum 30 days apart,
    // daysTo gives 30 and the message shows 31.
    if (placeholder && !closed) {
        const qint64 days = m_pages.minimumDate.daysTo(m_pages.maximumDate) + 1;
        HUD::showInfo(QString::fromUtf8("超出档期%1天设置范围").arg(days));
        return false;
    }

    const QDate date = dateForIndexPath(indexPath);
    const bool inRange = cellDate.isValid() && isDateInRange(cellDate);
    // For a day that is not yet selected, the owner is asked only when the day is in range and
    // events are not suppressed, and a refusal stops the tap. In single mode the old date is
    // deselected before the grid marks the new one. An out-of-range day returns false, so the grid
    // leaves it unselected.
    if (!isDateSelected(date)) {
        if (inRange && !m_supressEvent && !shouldSelectDate(cellDate))
            return false;
        if (!self)
            return false;
        if (!allowsMultipleSelection() && selectedDate().isValid())
            deselectDate(selectedDate());
        return inRange;
    }

    // A tap on an already selected day always returns false, so the grid does not select it again.
    // In multiple mode the tap runs the normal deselect path. In single mode it either re-sends
    // didSelectDate, when m_shouldRepeatTapCell is set, or clears the selection and tells the
    // owner.
    if (allowsMultipleSelection()) {
        if (shouldDeselectItemAtIndexPath(m_collectionView, indexPath) && self) {
            m_collectionView->deselectItemAtIndexPath(indexPath, true);
            didDeselectItemAtIndexPath(m_collectionView, indexPath);
        }
    } else if (m_shouldRepeatTapCell) {
        didSelectDate(selectedDate());
    } else {
        deselectDate(selectedDate());
        didDeselectDate(date);
    }
    return false;
}

// The grid has already selected the item, so the visible cell is marked and animated first. The
// owner is then told, unless events are suppressed. selectDate records the date and may scroll,
// following m_shouldScrollToTop.
void QDCalendar::didSelectItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath)
{
    Q_UNUSED(collectionView);
    QPointer<QDCalendar> self(this);
    QDCalendarCell *cell = _visibleCell(indexPath);
    if (cell) {
        cell->setDateIsSelected(true);
        cell->performSelecting();
    }
    const QDate date = dateForIndexPath(indexPath);
    if (!m_supressEvent)
        didSelectDate(date);
    if (!self)
        return;
    const QDate cellDate = cell ? cell->date() : date;
    // selectDate throws for a date outside the range, so the range check has to come first.
    if (isDateInRange(cellDate))
        selectDate(cellDate, m_shouldScrollToTop);
    // Also marks the copy of the day shown as a placeholder on a neighbouring month's page.
    selectCounterpartDate(date);
}

bool QDCalendar::shouldDeselectItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath)
{
    Q_UNUSED(collectionView);
    if (!allowsMultipleSelection() && selectedDate().isValid()) {
        // In single mode, a question about an item other than the one holding the selected date is
        // redirected to that item. This way the owner is asked about the date that would actually
        // leave the selection. The second call's path equals the selected path, so the recursion
        // stops there.
        const std::optional<IndexPath> selected = indexPathForDate(selectedDate());
        if (selected && *selected != indexPath)
            return shouldDeselectItemAtIndexPath(m_collectionView, *selected);
    }
    QDCalendarCell *cell = _visibleCell(indexPath);
    return shouldDeselectDate(cell ? cell->date() : dateForIndexPath(indexPath));
}

void QDCalendar::didDeselectItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath)
{
    Q_UNUSED(collectionView);
    if (!allowsMultipleSelection() && selectedDate().isValid()) {
        // Uses the same redirect as shouldDeselectItemAtIndexPath, so the clean-up below runs for
        // the date that was really selected.
        const std::optional<IndexPath> selected = indexPathForDate(selectedDate());
        if (selected && *selected != indexPath) {
            didDeselectItemAtIndexPath(m_collectionView, *selected);
            return;
        }
    }
    QDCalendarCell *cell = _visibleCell(indexPath);
    const QDate date = cell ? cell->date() : dateForIndexPath(indexPath);
    if (cell) {
        cell->setDateIsSelected(false);
        cell->setNeedsLayout();
    }
    // removeAll drops every copy of the date from the list, not only the first.
    m_selectedDates.removeAll(date);
    deselectCounterpartDate(date);
    didDeselectDate(date);
}

// --- Callers -------------------------------------------------------------------------------------------------------

void QDCalendar::selectDate(const QDate &date, bool scrollToDate, bool forPlaceholder)
{
    // Does nothing while selection is turned off. A date outside the range throws QDCalendarError,
    // so callers check isDateInRange first.
    if (!allowsSelection())
        return;
    if (!isDateInRange(date))
        throw QDCalendarError("selectedDate out of range");
    QPointer<QDCalendar> self(this);
    const QDate target = date;
    const std::optional<IndexPath> path = indexPathForDate(target);
    // True when the grid marks the item selected, which can disagree with m_selectedDates, for
    // example after a reload.
    const bool gridHasIt = path && m_collectionView->indexPathsForSelectedItems().contains(*path);

    // The ordinary path records the date without asking the owner or telling it anything.
    if (!forPlaceholder) {
        if (!isDateSelected(target)) {
            if (!allowsMultipleSelection() && selectedDate().isValid())
                deselectDate(selectedDate());
            if (path) {
                m_collectionView->selectItemAtIndexPath(*path, true, CollectionView::ScrollPositionTop);
                if (QDCalendarCell *cell = _visibleCell(*path)) {
                    cell->setDateIsSelected(true);
                    cell->performSelecting();
                }
            }
            enqueueSelectedDate(target);
            selectCounterpartDate(target);
        } else if (path && !gridHasIt) {
            m_collectionView->selectItemAtIndexPath(*path, false, CollectionView::ScrollPositionTop);
        }
        if (scrollToDate)
            scrollToPageForDate(target, true);
        return;
    }

    // On behalf of a tap on a neighbouring month's copy of the day: asked and told as a tap.
    const bool selected = isDateSelected(target);
    // In multiple mode an already selected date stays selected. The owner's deselect answer only
    // decides whether the page scrolls, and suppressed events skip the scroll.
    if (allowsMultipleSelection()) {
        if (selected) {
            if (!shouldDeselectDate(target) || !self)
                return;
            if (scrollToDate && !m_supressEvent)
                scrollToPageForDate(target, true);
            return;
        }
        if (!shouldSelectDate(target) || m_supressEvent || !self)
            return;
        if (path) {
            m_collectionView->selectItemAtIndexPath(*path, true, CollectionView::ScrollPositionNone);
            didSelectItemAtIndexPath(m_collectionView, *path);
        }
    } else {
        // Single mode asks the owner before anything changes. Selecting the same date again just
        // repeats didSelectDate.
        if (!shouldSelectDate(target) || m_supressEvent || !self)
            return;
        if (selected) {
            didSelectDate(target);
        } else {
            if (selectedDate().isValid())
                deselectDate(selectedDate());
            if (path) {
                m_collectionView->selectItemAtIndexPath(*path, true, CollectionView::ScrollPositionNone);
                didSelectItemAtIndexPath(m_collectionView, *path);
            }
        }
    }
    // Scrolling waits until the end, and only if the owner's callbacks left the calendar alive.
    if (self && scrollToDate)
        scrollToPageForDate(target, true);
}

void QDCalendar::deselectDate(const QDate &date)
{
    if (!date.isValid())
        return;
    // The date always leaves the list. The grid mark, the cell and the placeholder copy change
    // only when the grid had the item selected.
    m_selectedDates.removeAll(date);
    const std::optional<IndexPath> path = indexPathForDate(date);
    if (path && m_collectionView->indexPathsForSelectedItems().contains(*path)) {
        m_collectionView->deselectItemAtIndexPath(*path, true);
        if (QDCalendarCell *cell = _visibleCell(*path)) {
            cell->setDateIsSelected(false);
            cell->setNeedsLayout();
        }
        deselectCounterpartDate(date);
    }
}

void QDCalendar::selectCounterpartDate(const QDate &date)
{
    // Skipped in floating mode. In paged mode only the first visible placeholder with this date
    // that is not already marked gets marked, and the loop stops there.
    if (floatingMode() || !date.isValid())
        return;
    for (QDCalendarCell *cell : visibleCells()) {
        if (cell->dateIsPlaceholder() && cell->date() == date && !cell->dateIsSelected()) {
            cell->setDateIsSelected(true);
            cell->setNeedsLayout();
            return;
        }
    }
}

void QDCalendar::deselectCounterpartDate(const QDate &date)
{
    if (!date.isValid())
        return;
    // Unmarks a placeholder cell and clears its grid mark when the grid can still map the cell to
    // an index path. Otherwise only the cell changes.
    auto unmark = [this](QDCalendarCell *cell) {
        cell->setDateIsSelected(false);
        if (const std::optional<IndexPath> path = m_collectionView->indexPathForCell(cell))
            m_collectionView->deselectItemAtIndexPath(*path, false);
        cell->setNeedsLayout();
    };
    for (QDCalendarCell *cell : visibleCells()) {
        if (!cell->dateIsPlaceholder() || cell->date() != date || !cell->dateIsSelected())
            continue;
        // Paged mode unmarks the first matching placeholder and stops. Floating mode goes through
        // every match but unmarks only those whose day is in the closed set; the others stay
        // marked.
        if (!floatingMode()) {
            unmark(cell);
            return;
        }
        if (m_booking.closed.contains(cell->date()))
            unmark(cell);
    }
}
