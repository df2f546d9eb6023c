/*
 * Draws a paging calendar's title areas and passes drags from them on to the day grid.
 * QDCalendarHeader feeds a non-scrolling QDCalendarCollectionView of QDCalendarHeaderCell titles
 * and moves its content offset to match the scroll offset it is given, so the title in the strip's
 * middle belongs to the current page. Each cell then sets its own opacity from its distance to
 * that middle. QDCalendarHeaderTouchDeliver turns presses, moves and releases into drag calls on
 * the calendar's day grid, and QDCalendarStickyHeader places a month title, a separator and seven
 * weekday labels. The header, the cell and the sticky header coalesce layout the same way:
 * setNeedsLayout posts one LayoutRequest, event() runs layoutIfNeeded, and resizeEvent lays out at
 * once and clears the pending flag.
 */
#include "schedule/calendar/QDCalendarHeader.h"

#include "platform/labels.h"
#include "schedule/calendar/QDCalendar.h"
#include "schedule/calendar/QDCalendarAppearance.h"
#include "schedule/calendar/QDCalendarCollectionView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <cmath>

namespace {

// The same key registers the cell class and dequeues it, so every dequeued cell can be cast to
// QDCalendarHeaderCell.
const QString kTitleCellIdentifier = QStringLiteral("cell");

bool upperCaseHeader(const QDCalendarAppearance *appearance)
{
    // False with no appearance; otherwise the header bits of the appearance's case options decide.
    return appearance && (appearance->caseOptions() & QDCalendarCaseOptionsHeaderMask) == 1;
}

// Rounds the edges rather than the size, so rects that meet in fractions still meet in pixels. For
// example, x 0.4 and w 1.2 give left 0 and right round(1.6) = 2, so width 2; qMax keeps a negative
// span at 0.
QRect pixelRect(qreal x, qreal y, qreal w, qreal h)
{
    const int left = qRound(x);
    const int top = qRound(y);
    return QRect(left, top, qMax(0, qRound(x + w) - left), qMax(0, qRound(y + h) - top));
}

} // namespace

// --- Title strip ---------------------------------------------------------------------------------------------------

QDCalendarHeader::QDCalendarHeader(QWidget *parent)
    : QWidget(parent)
{
    // The 1x1 item size only holds until the first layoutSubviews, which always runs with
    // m_needsAdjustingViewFrame set and replaces it with the strip's real size.
    m_layout = new CollectionViewFlowLayout;
    m_layout->setScrollDirection(CollectionViewFlowLayout::ScrollDirection::Horizontal);
    m_layout->setMinimumInteritemSpacing(0);
    m_layout->setMinimumLineSpacing(0);
    m_layout->setSectionInset(EdgeInsets());
    m_layout->setItemSize(QSizeF(1, 1));
    m_collectionView = new QDCalendarCollectionView(m_layout, this);
    // The titles follow the pages; touches here belong to the deliverer over the strip.
    m_collectionView->setScrollEnabled(false);
    // Presses pass through the title grid to whatever lies beneath, such as the touch deliverer.
    m_collectionView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_collectionView->setShowsHorizontalScrollIndicator(false);
    m_collectionView->setShowsVerticalScrollIndicator(false);
    m_collectionView->registerClass<QDCalendarHeaderCell>(kTitleCellIdentifier);
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
}

// The collection view is a child and lives until QWidget's destructor deletes it; with these links
// cleared it keeps no pointer back to a header whose own part is already gone.
QDCalendarHeader::~QDCalendarHeader()
{
    m_collectionView->setDataSource(nullptr);
    m_collectionView->setDelegate(nullptr);
}

void QDCalendarHeader::setCalendar(QDCalendar *calendar)
{
    if (calendar == m_calendar)
        return;
    m_calendar = calendar;
    // The appearance is taken once here; fonts and colours for new cells come from it.
    m_appearance = calendar ? calendar->appearance() : nullptr;
}

void QDCalendarHeader::setScrollOffset(qreal offset)
{
    m_scrollOffset = offset;
    // Only the content offset depends on the scroll offset, so the frame is left alone and the
    // layout is queued rather than run on every scroll step.
    m_needsAdjustingMonthPosition = true;
    setNeedsLayout();
}

void QDCalendarHeader::setScrollDirection(qint64 direction)
{
    if (direction == m_scrollDirection)
        return;
    m_scrollDirection = direction;
    m_layout->setScrollDirection(CollectionViewFlowLayout::ScrollDirection(int(direction)));
    // Both flags are set because the item size (half width or full) and the offset formula both
    // change with the direction.
    m_needsAdjustingMonthPosition = true;
    m_needsAdjustingViewFrame = true;
    setNeedsLayout();
}

void QDCalendarHeader::setScrollEnabled(bool enabled)
{
    if (enabled == m_scrollEnabled)
        return;
    m_scrollEnabled = enabled;
    // Cell opacity follows a different rule when scrolling is disabled, so the visible cells
    // recompute it.
    _layoutVisibleCells();
}

void QDCalendarHeader::reloadData()
{
    m_collectionView->reloadData();
}

void QDCalendarHeader::setNeedsLayout()
{
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    // Repeated requests before the event arrives are merged into one layout.
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

void QDCalendarHeader::layoutIfNeeded()
{
    if (!m_layoutPending)
        return;
    m_layoutPending = false;
    layoutSubviews();
}

bool QDCalendarHeader::event(QEvent *event)
{
    // The base handler runs first; the layout then runs on the LayoutRequest that setNeedsLayout
    // posted.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest)
        layoutIfNeeded();
    return handled;
}

void QDCalendarHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_needsAdjustingViewFrame = true;
    m_needsAdjustingMonthPosition = true;
    // Laying out now and clearing the flag makes any LayoutRequest still queued a no-op.
    m_layoutPending = false;
    layoutSubviews();
}

void QDCalendarHeader::layoutSubviews()
{
    const bool horizontal = m_scrollDirection == 1;
    if (m_needsAdjustingViewFrame) {
        m_needsAdjustingViewFrame = false;
        // The titles fill the lower 90% of the strip's height.
        m_collectionView->setGeometry(pixelRect(0, height() * 0.1, width(), height() * 0.9));
        const QSizeF grid = QSizeF(width(), height() * 0.9);
        // Horizontally an item is half the strip wide, so the centred title shows with half of
        // each neighbour beside it.
        m_layout->setItemSize(horizontal ? QSizeF(grid.width() * 0.5, grid.height()) : grid);
        m_layout->invalidateLayout();
    }
    if (m_needsAdjustingMonthPosition) {
        m_needsAdjustingMonthPosition = false;
        const QSizeF item = m_layout->itemSize();
        // Horizontally, page p is item p+1 because item 0 is blank. To centre it in a strip two
        // items wide, the offset is (p+1)w - w/2 = (p+0.5)w. At offset 0 the strip shows
        // 0.5w..2.5w, whose centre 1.5w is item 1's centre. Vertically, item p is the whole view
        // at offset p·h.
        const QPointF offset = horizontal ? QPointF((m_scrollOffset + 0.5) * item.width(), 0)
                                          : QPointF(0, m_scrollOffset * item.height());
        m_collectionView->setContentOffset(offset, false);
    }
    _layoutVisibleCells();
}

void QDCalendarHeader::_layoutVisibleCells()
{
    for (CollectionViewCell *cell : m_collectionView->visibleCells())
        if (auto *title = qobject_cast<QDCalendarHeaderCell *>(cell))
            title->setNeedsLayout();
}

int QDCalendarHeader::numberOfSectionsInCollectionView(CollectionView *collectionView)
{
    Q_UNUSED(collectionView);
    return 1;
}

int QDCalendarHeader::numberOfItemsInSection(CollectionView *collectionView, int section)
{
    Q_UNUSED(collectionView);
    Q_UNUSED(section);
    if (!m_calendar)
        return 0;
    const QDCalendarPageModel &pages = m_calendar->pages();
    // In week scope every direction uses the padded layout: items 0 and count-1 get no date.
    if (pages.scope == QDCalendarScopeWeek) {
        // Counted from the 1st of the first month, so titles may run past the last page: they are never scrolled to.
        // A range beyond Qt's dates gives no more titles than a thousand years of weeks.
        const qint64 weeks = m_calendar->weeksFromDate(QDCalendar::startOfDay(pages.firstMonth()),
                                                       QDCalendar::startOfDay(pages.maximumDate));
        // The bound turns a maximum before the first month into 0 and caps huge ranges. Two of the
        // three extra items are the blank ends, which cellForItemAtIndexPath leaves without a
        // date.
        return int(qBound(qint64(0), weeks, qint64(1000 * 53))) + 3;
    }
    const int count = pages.numberOfSections();
    // In horizontal mode there is one blank item on each side, so the first and last pages have a
    // neighbour slot to centre against.
    if (m_scrollDirection == 1)
        return count + 2;
    return count;
}

CollectionViewCell *QDCalendarHeader::cellForItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath)
{
    auto *cell = qobject_cast<QDCalendarHeaderCell *>(
        collectionView->dequeueReusableCell(kTitleCellIdentifier, indexPath));
    if (!cell || !m_calendar)
        return cell;
    cell->setHeader(this);
    QLabel *label = cell->titleLabel();
    if (m_appearance) {
        label->setFont(m_appearance->preferredHeaderTitleFont());
        Labels::setTextColour(label, m_appearance->headerTitleColor());
    }
    const QDCalendarPageModel &pages = m_calendar->pages();
    const int item = indexPath.item();
    // The count is recomputed so the blank last item is found with the same rule that sized the
    // section.
    const int count = numberOfItemsInSection(collectionView, 0);
    QDate date;
    if (pages.scope == QDCalendarScopeWeek) {
        if (item > 0 && item < count - 1)
            date = pages.firstWeek().addDays(3 + qint64(item - 1) * 7);
    } else if (m_scrollDirection == 1) {
        if (item > 0 && item < count - 1)
            date = pages.minimumDate.addMonths(item - 1);
    } else {
        // Vertical months have no padding, so item k is month k.
        date = pages.minimumDate.addMonths(item);
    }
    QString title;
    // Blank items and cells without an appearance get an empty title, which also clears text left
    // from the cell's earlier use.
    if (date.isValid() && m_appearance) {
        DateFormatter &formatter = m_calendar->formatter();
        formatter.setDateFormat(m_appearance->headerDateFormat());
        title = formatter.stringFromDate(QDCalendar::startOfDay(date));
        if (upperCaseHeader(m_appearance))
            title = title.toUpper();
    }
    label->setText(title);
    // Opacity depends on where the cell ends up, so it is recomputed after the cell is placed.
    cell->setNeedsLayout();
    return cell;
}

void QDCalendarHeader::didEndDisplayingCell(CollectionView *collectionView, CollectionViewCell *cell,
                                            IndexPath indexPath)
{
    Q_UNUSED(collectionView);
    Q_UNUSED(indexPath);
    if (auto *title = qobject_cast<QDCalendarHeaderCell *>(cell))
        title->setNeedsLayout();
}

void QDCalendarHeader::scrollViewDidScroll(ScrollView *scrollView)
{
    Q_UNUSED(scrollView);
    // The cells' opacity depends on the content offset, so every offset change re-lays-out the
    // visible ones.
    _layoutVisibleCells();
}

// --- Title cell ----------------------------------------------------------------------------------------------------

QDCalendarHeaderCell::QDCalendarHeaderCell(QWidget *parent)
    : CollectionViewCell(parent)
{
    m_titleLabel = new QLabel(contentView());
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setWordWrap(true);
    // The effect sits on the content view, so the label and anything else added there fade
    // together.
    m_opacity = new QGraphicsOpacityEffect(contentView());
    m_opacity->setOpacity(1);
    contentView()->setGraphicsEffect(m_opacity);
}

void QDCalendarHeaderCell::invalidateHeaderFont()
{
    if (m_header && m_header->appearance())
        m_titleLabel->setFont(m_header->appearance()->headerTitleFont());
}

void QDCalendarHeaderCell::invalidateHeaderTextColor()
{
    if (m_header && m_header->appearance())
        Labels::setTextColour(m_titleLabel, m_header->appearance()->headerTitleColor());
}

void QDCalendarHeaderCell::setNeedsLayout()
{
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    // Queues one layout per batch of requests, in the same way as the strip.
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

void QDCalendarHeaderCell::layoutIfNeeded()
{
    if (!m_layoutPending)
        return;
    m_layoutPending = false;
    layoutSubviews();
}

bool QDCalendarHeaderCell::event(QEvent *event)
{
    const bool handled = CollectionViewCell::event(event);
    if (event->type() == QEvent::LayoutRequest)
        layoutIfNeeded();
    return handled;
}

void QDCalendarHeaderCell::resizeEvent(QResizeEvent *event)
{
    CollectionViewCell::resizeEvent(event);
    // The label takes the new size at once; the opacity waits for the queued layout.
    m_titleLabel->setGeometry(contentView()->rect());
    setNeedsLayout();
}

void QDCalendarHeaderCell::layoutSubviews()
{
    m_titleLabel->setGeometry(contentView()->rect());
    if (!m_header)
        return;
    // The title's size follows the calendar's height, which may have changed since the cell was filled.
    if (m_header->appearance())
        m_titleLabel->setFont(m_header->appearance()->preferredHeaderTitleFont());
    // The centre from the title's place in the grid, not from its widget's whole pixels.
    QPointF centre = contentView()->mapTo(m_header, QPointF(contentView()->width() / 2.0, contentView()->height() / 2.0));
    CollectionView *grid = m_header->collectionView();
    if (const std::optional<IndexPath> path = grid->indexPathForCell(this))
        if (const auto attributes = grid->layoutAttributesForItemAtIndexPath(*path))
            centre = attributes->frame.center() - grid->contentOffset() + QPointF(grid->pos());
    // Without an appearance, a title one cell from the middle dissolves to 0.2.
    const qreal minimum = m_header->appearance() ? m_header->appearance()->headerMinimumDissolvedAlpha() : 0.2;
    const QPointF stripCentre(m_header->width() / 2.0, m_header->height() / 2.0);
    qreal alpha = 1;
    if (m_header->scrollDirection() == 1) {
        if (m_header->scrollEnabled()) {
            // Alpha falls linearly from 1 at the middle to the minimum one cell width away. With
            // minimum 0.2 and cell width 100, a centre 100 off gives 1 - 100·0.8/100 = 0.2, and 50
            // off gives 0.6. Past 1.25 widths the value is negative and is clamped to 0 below.
            alpha = width() > 0 ? 1 - std::abs(stripCentre.x() - centre.x()) * (1 - minimum) / width() : 1;
        } else {
            // With scrolling disabled, only a title whose centre lies between the strip's left
            // edge and three quarters of its width is shown; any other title is fully hidden.
            alpha = centre.x() <= 0 ? 0 : (centre.x() < 0.75 * m_header->width() ? 1 : 0);
        }
    } else {
        alpha = height() > 0 ? 1 - std::abs(stripCentre.y() - centre.y()) * (1 - minimum) / height() : 1;
    }
    // contentAlpha keeps the unclamped value, which can be negative; only the effect is bounded to
    // 0..1.
    m_alpha = alpha;
    m_opacity->setOpacity(qBound<qreal>(0, alpha, 1));
}

// --- Touch deliverer -----------------------------------------------------------------------------------------------

QDCalendarHeaderTouchDeliver::QDCalendarHeaderTouchDeliver(QWidget *parent)
    : QWidget(parent)
{
    // The deliverer paints no background, so the strip beneath it stays visible.
    setAttribute(Qt::WA_NoSystemBackground);
}

QWidget *QDCalendarHeaderTouchDeliver::hitTest(QPointF point) const
{
    if (!rect().contains(point.toPoint()))
        return nullptr;
    // A child keeps its own press; a press on bare area goes to the day grid.
    QWidget *child = childAt(point.toPoint());
    if (child)
        return child;
    if (m_calendar && m_calendar->collectionView())
        return m_calendar->collectionView();
    return const_cast<QDCalendarHeaderTouchDeliver *>(this);
}

void QDCalendarHeaderTouchDeliver::mousePressEvent(QMouseEvent *event)
{
    // Any target that is not a ScrollView (a plain child, or the deliverer itself) falls back to
    // default handling, and no drag starts.
    auto *grid = qobject_cast<ScrollView *>(hitTest(event->position()));
    if (!grid) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    grid->_touchDown();
    // Global positions are used so the drag stays consistent while the pointer leaves the
    // deliverer.
    grid->_beginDrag(event->globalPosition());
    event->accept();
}

void QDCalendarHeaderTouchDeliver::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging || !m_calendar || !m_calendar->collectionView())
        return;
    // Moves go to the calendar's current grid, and only while a press started a drag.
    m_calendar->collectionView()->_dragTo(event->globalPosition());
    event->accept();
}

void QDCalendarHeaderTouchDeliver::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    if (m_calendar && m_calendar->collectionView()) {
        // The drag is ended before the touch is lifted, mirroring the order in which the press
        // began them.
        m_calendar->collectionView()->_endDrag(event->globalPosition());
        m_calendar->collectionView()->_touchUp();
    }
    event->accept();
}

// --- Sticky month header -------------------------------------------------------------------------------------------

QDCalendarStickyHeader::QDCalendarStickyHeader(QWidget *parent)
    : CollectionReusableView(parent)
{
    m_contentView = new QWidget(this);
    m_titleLabel = new QLabel(m_contentView);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_titleLabel->setWordWrap(true);
    m_separator = new QWidget(m_contentView);
    m_separator->setAttribute(Qt::WA_StyledBackground);
    // A translucent grey line; it is given zero height in layoutSubviews.
    m_separator->setStyleSheet(QStringLiteral("background: rgba(170, 170, 170, 64);"));
    // Seven labels, one per weekday column; invalidateWeekdayTextColor treats indexes 0 and 6 as
    // the weekend.
    for (int i = 0; i < 7; ++i) {
        auto *label = new QLabel(m_contentView);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        m_weekdayLabels.append(label);
    }
}

void QDCalendarStickyHeader::setCalendar(QDCalendar *calendar)
{
    if (calendar != m_calendar)
        m_calendar = calendar;
    QDCalendarAppearance *appearance = calendar ? calendar->appearance() : nullptr;
    // Fonts and colours are reapplied only when the appearance object itself changes.
    if (appearance != m_appearance) {
        m_appearance = appearance;
        invalidateHeaderFont();
        invalidateHeaderTextColor();
        invalidateWeekdayFont();
        invalidateWeekdayTextColor();
    }
}

void QDCalendarStickyHeader::invalidateHeaderFont()
{
    if (m_appearance)
        m_titleLabel->setFont(m_appearance->headerTitleFont());
}

void QDCalendarStickyHeader::invalidateHeaderTextColor()
{
    if (m_appearance)
        Labels::setTextColour(m_titleLabel, m_appearance->headerTitleColor());
}

void QDCalendarStickyHeader::invalidateWeekdayFont()
{
    if (!m_appearance)
        return;
    for (QLabel *label : std::as_const(m_weekdayLabels))
        label->setFont(m_appearance->weekdayFont());
}

void QDCalendarStickyHeader::invalidateWeekdayTextColor()
{
    for (int i = 0; i < m_weekdayLabels.size(); ++i) {
        // Columns 0 and 6 always take weekendColor, even without an appearance; the other columns
        // keep their colour until an appearance is present.
        if (i == 0 || i == 6)
            Labels::setTextColour(m_weekdayLabels[i], weekendColor());
        else if (m_appearance)
            Labels::setTextColour(m_weekdayLabels[i], m_appearance->weekdayTextColor());
    }
}

void QDCalendarStickyHeader::invalidateWeekdaySymbols()
{
    for (QLabel *label : std::as_const(m_weekdayLabels))
        label->setText(QStringLiteral(""));
}

void QDCalendarStickyHeader::reloadData()
{
    // Weekday texts are cleared even when the method returns early below.
    invalidateWeekdaySymbols();
    if (!m_calendar || !m_appearance)
        return;
    DateFormatter &formatter = m_calendar->formatter();
    formatter.setDateFormat(m_appearance->headerDateFormat());
    // The index path names the month; whatever month was handed in with it gives way.
    if (m_hasIndexPath)
        m_month = m_calendar->pages().monthOfSection(m_indexPath.section);
    QString title = m_month.isValid() ? formatter.stringFromDate(QDCalendar::startOfDay(m_month)) : QString();
    if (upperCaseHeader(m_appearance))
        title = title.toUpper();
    m_titleLabel->setText(title);
}

void QDCalendarStickyHeader::setNeedsLayout()
{
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

void QDCalendarStickyHeader::layoutIfNeeded()
{
    if (!m_layoutPending)
        return;
    m_layoutPending = false;
    layoutSubviews();
}

bool QDCalendarStickyHeader::event(QEvent *event)
{
    const bool handled = CollectionReusableView::event(event);
    if (event->type() == QEvent::LayoutRequest)
        layoutIfNeeded();
    return handled;
}

void QDCalendarStickyHeader::resizeEvent(QResizeEvent *event)
{
    CollectionReusableView::resizeEvent(event);
    m_needsAdjustingViewFrame = true;
    // A queued LayoutRequest arriving after this does nothing.
    m_layoutPending = false;
    layoutSubviews();
}

void QDCalendarStickyHeader::layoutSubviews()
{
    if (m_needsAdjustingViewFrame) {
        m_needsAdjustingViewFrame = false;
        const qreal W = width();
        // h is the calendar's preferred weekday row height, and m is a margin of a tenth of it.
        // Example: h 20 gives m 2; with a content height of 100, the weekday row sits at y 78,
        // leaving m below it.
        const qreal w = W / 7;
        const qreal h = m_calendar ? m_calendar->preferedWeekdayHeight() : 0;
        const qreal m = 0.1 * h;
        m_contentView->setGeometry(rect());
        const qreal C = m_contentView->height();
        for (int i = 0; i < m_weekdayLabels.size(); ++i)
            m_weekdayLabels[i]->setGeometry(pixelRect(i * w, C - h - m, w, h));
        const QFont font = m_appearance ? m_appearance->preferredHeaderTitleFont() : m_titleLabel->font();
        // The title is three margins plus one and a half digit heights tall. A digit 14 high with
        // m 2 gives 6 + 21 = 27.
        const qreal t = 3 * m + 1.5 * QFontMetricsF(font).boundingRect(QStringLiteral("1")).height();
        const qreal separatorY = C - h - 2 * m;
        // The separator sits one margin above the weekday row; in the example, at y 76.
        m_separator->setGeometry(pixelRect(0, separatorY, m_contentView->width(), 0));
        // The title is indented half a column and ends one margin above the separator; in the
        // example its top is 76 - 27 - 2 = 47.
        m_titleLabel->setGeometry(pixelRect(w / 2, separatorY - t - m, m_contentView->width() - w / 2, t));
    }
    // Every layout pass ends by refreshing the title text and clearing the weekday texts.
    reloadData();
}
