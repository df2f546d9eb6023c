/*
 * Implements a scrolling grid of reusable cells on a ScrollView. A layout object computes frames
 * for items, headers and footers; the view asks the data source only for the cells whose frames
 * meet its bounds, and puts cells that leave into queues per reuse identifier. Item counts are
 * read lazily into m_counts. Any change marks the layout dirty and queues one _layoutIfNeeded
 * pass, which prepares the layout (content size, offset clamp) and then tiles. Batch updates map
 * each shown cell to its new index path, check the data source's new counts against the expected
 * ones, fall back to reloadData() on a mismatch, and slide kept views to their new frames on the
 * Clock. Presses become highlight and selection calls to the delegate. Many steps hold a QPointer
 * to themselves, because a delegate or data source callback may destroy the view.
 */
#include "platform/collectionview.h"

#include "platform/clock.h"
#include "platform/readerpress.h"
#include "platform/textfield.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Duration of the slide in _animationTick: progress reaches 1 after 300 ms.
constexpr int kMoveMs = 300;      // items sliding to their new places after an update
// The step of the repeating clock entry that drives the slide.
constexpr int kTickMs = 16;
// Lets a line take an item whose fit fails only by floating-point rounding.
constexpr qreal kFitSlack = 1e-6; // rounding that must not push an item onto the next line
// Beyond any real grid: a data source's garbage counts stop here.
constexpr int kMaxSections = 1000000;
// A per-section item count from the data source is clamped to this, as the section count is to
// kMaxSections.
constexpr int kMaxItems = 1000000;

qreal finiteOrZero(qreal v)
{
    // NaN and both infinities become 0.
    return std::isfinite(v) ? v : 0;
}

qreal nonNegative(qreal v)
{
    return std::max<qreal>(0, finiteOrZero(v));
}

QSizeF sanitized(QSizeF size)
{
    return {nonNegative(size.width()), nonNegative(size.height())};
}

EdgeInsets sanitized(const EdgeInsets &in)
{
    // Insets keep their sign; only non-finite sides become 0.
    return {finiteOrZero(in.top), finiteOrZero(in.left), finiteOrZero(in.bottom), finiteOrZero(in.right)};
}

QRect lerp(const QRect &a, const QRect &b, qreal f)
{
    auto mix = [f](int x, int y) {
        // Mixes edges rather than sizes, so opposite edges round on their own; f 0 gives a and f 1
        // gives b. Left 0 to 100 at f 0.5 gives 50.
        return int(std::lround(x + (y - x) * f));
    };
    const int left = mix(a.left(), b.left()), top = mix(a.top(), b.top());
    return QRect(left, top, mix(a.left() + a.width(), b.left() + b.width()) - left,
                 mix(a.top() + a.height(), b.top() + b.height()) - top);
}

} // namespace

// --- Reusable views and cells ------------------------------------------------------------------------------------

CollectionReusableView::CollectionReusableView(QWidget *parent)
    : QWidget(parent)
{}

CollectionViewCell::CollectionViewCell(QWidget *parent)
    : CollectionReusableView(parent)
{
    // Fills the cell; resizeEvent keeps it that size, and _updateBackgrounds keeps it above the
    // backgrounds.
    m_contentView = new QWidget(this);
    m_contentView->setObjectName(QStringLiteral("cellContent"));
    // The screen reader presses an item as a finger taps it; a grid whose items cannot be selected offers no press.
    const auto grid = [this]() -> CollectionView * {
        // A shown cell's parent is the grid's content view, whose parent is the CollectionView;
        // the lookup yields null when the cell is not placed in a grid.
        QWidget *content = parentWidget();
        return content ? qobject_cast<CollectionView *>(content->parentWidget()) : nullptr;
    };
    // The press runs _pressCell as a tap would; whether it is offered follows allowsSelection at
    // the time it is asked.
    Accessibility::addPressAction(this, {[this, grid](QPointF) {
                                             if (CollectionView *collection = grid())
                                                 collection->_pressCell(this);
                                         },
                                         [grid] {
                                             const CollectionView *collection = grid();
                                             return collection && collection->allowsSelection();
                                         }});
}

void CollectionViewCell::setBackgroundView(QWidget *view)
{
    if (view == m_backgroundView)
        return;
    // The cell owns its background views: a replaced one is deleted, and setting the same view
    // again does nothing.
    delete m_backgroundView;
    m_backgroundView = view;
    if (view) {
        view->setParent(this);
        // Clicks go through to the cell beneath.
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        view->setGeometry(rect());
    }
    _updateBackgrounds();
}

void CollectionViewCell::setSelectedBackgroundView(QWidget *view)
{
    if (view == m_selectedBackgroundView)
        return;
    delete m_selectedBackgroundView;
    m_selectedBackgroundView = view;
    if (view) {
        view->setParent(this);
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        view->setGeometry(rect());
    }
    _updateBackgrounds();
}

void CollectionViewCell::setSelected(bool selected)
{
    m_selected = selected;
    _updateBackgrounds();
}

void CollectionViewCell::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    _updateBackgrounds();
}

void CollectionViewCell::prepareForReuse()
{
    // Cleared before reuse; _displayCell sets both again from the grid's selection and press.
    setHighlighted(false);
    setSelected(false);
}

QWidget *CollectionViewCell::hitTest(QPointF point)
{
    // Null outside the cell; otherwise the child widget under the point, or the cell itself.
    if (!rect().contains(point.toPoint()))
        return nullptr;
    QWidget *child = childAt(point.toPoint());
    return child ? child : this;
}

void CollectionViewCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Sizes from the event rather than rect(), because dequeueReusableCell sends this event by
    // hand to a hidden cell.
    const QRect r(QPoint(0, 0), event->size());
    m_contentView->setGeometry(r);
    if (m_backgroundView)
        m_backgroundView->setGeometry(r);
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->setGeometry(r);
}

void CollectionViewCell::_updateBackgrounds()
{
    // Back to front: background, selected background, content.
    if (m_selectedBackgroundView) {
        // The selected background shows for a selected or a highlighted cell.
        m_selectedBackgroundView->setVisible(m_selected || m_highlighted);
        m_selectedBackgroundView->lower();
    }
    // Lowered after the selected background, so the plain background ends up at the very bottom.
    if (m_backgroundView)
        m_backgroundView->lower();
    m_contentView->raise();
}

// --- Delegates: the answers of a delegate that says nothing ------------------------------------------------------

bool CollectionViewDelegate::shouldHighlightItemAtIndexPath(CollectionView *, IndexPath)
{
    // A delegate that overrides nothing lets every item highlight, select and deselect.
    return true;
}
void CollectionViewDelegate::didHighlightItemAtIndexPath(CollectionView *, IndexPath) {}
void CollectionViewDelegate::didUnhighlightItemAtIndexPath(CollectionView *, IndexPath) {}
bool CollectionViewDelegate::shouldSelectItemAtIndexPath(CollectionView *, IndexPath)
{
    return true;
}
bool CollectionViewDelegate::shouldDeselectItemAtIndexPath(CollectionView *, IndexPath)
{
    return true;
}
void CollectionViewDelegate::didSelectItemAtIndexPath(CollectionView *, IndexPath) {}
void CollectionViewDelegate::didDeselectItemAtIndexPath(CollectionView *, IndexPath) {}
void CollectionViewDelegate::willDisplayCell(CollectionView *, CollectionViewCell *, IndexPath) {}
void CollectionViewDelegate::didEndDisplayingCell(CollectionView *, CollectionViewCell *, IndexPath) {}
void CollectionViewDelegate::willDisplaySupplementaryView(CollectionView *, CollectionReusableView *, const QString &,
                                                          IndexPath)
{}
void CollectionViewDelegate::didEndDisplayingSupplementaryView(CollectionView *, CollectionReusableView *,
                                                               const QString &, IndexPath)
{}

namespace {
CollectionViewFlowLayout *flowOf(CollectionViewLayout *layout)
{
    // Null for any layout that is not a flow layout, and the default answers below then fall back
    // to empty sizes and zero spacing.
    return qobject_cast<CollectionViewFlowLayout *>(layout);
}
} // namespace

QSizeF CollectionViewDelegateFlowLayout::sizeForItemAtIndexPath(CollectionView *, CollectionViewLayout *layout,
                                                                IndexPath)
{
    // These defaults return the flow layout's own properties, so a delegate that overrides some
    // answers still gets the layout's values for the rest.
    auto *flow = flowOf(layout);
    return flow ? flow->itemSize() : QSizeF();
}

EdgeInsets CollectionViewDelegateFlowLayout::insetForSectionAtIndex(CollectionView *, CollectionViewLayout *layout, int)
{
    auto *flow = flowOf(layout);
    return flow ? flow->sectionInset() : EdgeInsets();
}

qreal CollectionViewDelegateFlowLayout::minimumLineSpacingForSectionAtIndex(CollectionView *,
                                                                            CollectionViewLayout *layout, int)
{
    auto *flow = flowOf(layout);
    return flow ? flow->minimumLineSpacing() : 0;
}

qreal CollectionViewDelegateFlowLayout::minimumInteritemSpacingForSectionAtIndex(CollectionView *,
                                                                                 CollectionViewLayout *layout, int)
{
    auto *flow = flowOf(layout);
    return flow ? flow->minimumInteritemSpacing() : 0;
}

QSizeF CollectionViewDelegateFlowLayout::referenceSizeForHeaderInSection(CollectionView *, CollectionViewLayout *layout,
                                                                         int)
{
    auto *flow = flowOf(layout);
    return flow ? flow->headerReferenceSize() : QSizeF();
}

QSizeF CollectionViewDelegateFlowLayout::referenceSizeForFooterInSection(CollectionView *, CollectionViewLayout *layout,
                                                                         int)
{
    auto *flow = flowOf(layout);
    return flow ? flow->footerReferenceSize() : QSizeF();
}

// --- Layout --------------------------------------------------------------------------------------------------------

CollectionViewLayout::CollectionViewLayout(QObject *parent)
    : QObject(parent)
{}

void CollectionViewLayout::invalidateLayout()
{
    // A layout not yet attached to a view has nothing to invalidate.
    if (m_collectionView)
        m_collectionView->_layoutInvalidated();
}

CollectionViewFlowLayout::CollectionViewFlowLayout(QObject *parent)
    : CollectionViewLayout(parent)
{}

void CollectionViewFlowLayout::setScrollDirection(ScrollDirection direction)
{
    if (direction == m_scrollDirection)
        return;
    m_scrollDirection = direction;
    invalidateLayout();
}

void CollectionViewFlowLayout::setItemSize(QSizeF size)
{
    // Each setter cleans its input first and compares afterwards, so an equal value, or one that
    // cleans to the same value, does not invalidate.
    size = sanitized(size);
    if (size == m_itemSize)
        return;
    m_itemSize = size;
    invalidateLayout();
}

void CollectionViewFlowLayout::setMinimumLineSpacing(qreal spacing)
{
    spacing = finiteOrZero(spacing);
    if (spacing == m_minimumLineSpacing)
        return;
    m_minimumLineSpacing = spacing;
    invalidateLayout();
}

void CollectionViewFlowLayout::setMinimumInteritemSpacing(qreal spacing)
{
    spacing = finiteOrZero(spacing);
    if (spacing == m_minimumInteritemSpacing)
        return;
    m_minimumInteritemSpacing = spacing;
    invalidateLayout();
}

void CollectionViewFlowLayout::setSectionInset(const EdgeInsets &inset)
{
    const EdgeInsets clean = sanitized(inset);
    if (clean == m_sectionInset)
        return;
    m_sectionInset = clean;
    invalidateLayout();
}

void CollectionViewFlowLayout::setHeaderReferenceSize(QSizeF size)
{
    size = sanitized(size);
    if (size == m_headerReferenceSize)
        return;
    m_headerReferenceSize = size;
    invalidateLayout();
}

void CollectionViewFlowLayout::setFooterReferenceSize(QSizeF size)
{
    size = sanitized(size);
    if (size == m_footerReferenceSize)
        return;
    m_footerReferenceSize = size;
    invalidateLayout();
}

QRectF CollectionViewFlowLayout::_rect(qreal along, qreal across, qreal alongLength, qreal acrossLength) const
{
    // along runs with scrolling and across runs across it: in a vertical grid along is y and
    // across is x.
    if (m_scrollDirection == ScrollDirection::Vertical)
        return {across, along, acrossLength, alongLength};
    return {along, across, alongLength, acrossLength};
}

void CollectionViewFlowLayout::prepareLayout()
{
    // The sections are rebuilt from defaults on every pass, since they are cleared before being
    // resized.
    m_sections.clear();
    m_contentSize = QSizeF();
    CollectionView *cv = collectionView();
    if (!cv)
        return;
    const bool vertical = m_scrollDirection == ScrollDirection::Vertical;
    const EdgeInsets viewInset = cv->appliedContentInset();
    // The room across excludes the view's applied inset; a view smaller than its insets gets 0.
    const qreal acrossExtent = nonNegative(vertical ? cv->width() - viewInset.left - viewInset.right
                                                    : cv->height() - viewInset.top - viewInset.bottom);
    // Only a delegate that derives from the flow-layout delegate answers per section and per item;
    // otherwise the layout's own properties apply to every section.
    auto *flow = dynamic_cast<CollectionViewDelegateFlowLayout *>(cv->delegate());
    auto along = [vertical](QSizeF s) {
        return vertical ? s.height() : s.width();
    };
    auto across = [vertical](QSizeF s) {
        return vertical ? s.width() : s.height();
    };

    // Counts come from the view's cache, which reads the data source only on its first use after a
    // reload.
    const int sectionCount = cv->numberOfSections();
    m_sections.resize(sectionCount);
    qreal position = 0; // along
    for (int s = 0; s < sectionCount; ++s) {
        Section &sec = m_sections[s];
        sec.start = position;
        sec.count = cv->numberOfItemsInSection(s);
        const EdgeInsets inset = sanitized(flow ? flow->insetForSectionAtIndex(cv, this, s) : m_sectionInset);
        const qreal lineSpacing =
            finiteOrZero(flow ? flow->minimumLineSpacingForSectionAtIndex(cv, this, s) : m_minimumLineSpacing);
        const qreal itemSpacing = finiteOrZero(flow ? flow->minimumInteritemSpacingForSectionAtIndex(cv, this, s)
                                                    : m_minimumInteritemSpacing);
        const QSizeF headerSize =
            sanitized(flow ? flow->referenceSizeForHeaderInSection(cv, this, s) : m_headerReferenceSize);
        const QSizeF footerSize =
            sanitized(flow ? flow->referenceSizeForFooterInSection(cv, this, s) : m_footerReferenceSize);

        // A header with no length along takes no room and keeps an empty rect, which
        // layoutAttributesForElementsInRect then skips.
        if (along(headerSize) > 0) {
            sec.header = _rect(position, 0, along(headerSize), acrossExtent);
            position += along(headerSize);
        }
        const qreal insetAlongStart = vertical ? inset.top : inset.left;
        const qreal insetAlongEnd = vertical ? inset.bottom : inset.right;
        const qreal insetAcrossStart = vertical ? inset.left : inset.top;
        const qreal insetAcrossEnd = vertical ? inset.right : inset.bottom;
        // The room across for items in this section, after the section inset.
        const qreal available = std::max<qreal>(0, acrossExtent - insetAcrossStart - insetAcrossEnd);
        position += insetAlongStart;
        sec.itemsStart = position;

        if (sec.count > 0) {
            // Item sizes: the layout's own, or the delegate's for each item.
            QVector<QSizeF> sizes;
            // Without a flow delegate every item takes the layout's itemSize, so the section stays
            // uniform.
            QSizeF first = m_itemSize;
            if (flow) {
                sizes.resize(sec.count);
                for (int i = 0; i < sec.count; ++i) {
                    sizes[i] = sanitized(flow->sizeForItemAtIndexPath(cv, this, IndexPath(s, i)));
                    // Any item whose size differs from the first makes the section lay out item by
                    // item.
                    if (sizes[i] != sizes[0])
                        sec.uniform = false;
                }
                first = sizes[0];
            }
            if (sec.uniform) {
                sizes.clear();
                sec.itemAlong = along(first);
                sec.itemAcross = across(first);
                const qreal pitch = sec.itemAcross + itemSpacing;
                // How many items fit on a line. For a room of 320, items 100 wide and spacing 10:
                // floor(330 / 110) = 3. Zero-sized items with no spacing all share one line.
                const qreal fit =
                    pitch > 0 ? std::floor((available + itemSpacing) / pitch + kFitSlack) : qreal(sec.count);
                // At least one item per line, even one wider than the room; the upper bound keeps
                // products such as perLine * line within int range.
                sec.perLine = int(std::clamp<qreal>(fit, 1, INT_MAX / 2));
                if (sec.perLine == 1) {
                    // A single item per line is centred; one wider than the room starts at the
                    // inset.
                    sec.acrossStart = insetAcrossStart + std::max<qreal>(0, (available - sec.itemAcross) / 2);
                } else {
                    // The room left over is shared between the gaps of a full line; every line keeps those places.
                    const qreal spacing = (available - sec.perLine * sec.itemAcross) / (sec.perLine - 1);
                    // The leftover room is spread over the gaps of a full line. With a room of 320
                    // and three items 100 wide: (320 − 300) / 2 = 10, so items start at 0, 110 and
                    // 220 past the inset, and spacing may exceed the minimum.
                    sec.acrossStart = insetAcrossStart;
                    sec.acrossPitch = sec.itemAcross + spacing;
                }
                sec.alongPitch = sec.itemAlong + lineSpacing;
                // Lines are counted rounding up, in 64 bits. 7 items at 3 per line make 3 lines.
                const qint64 lines = (qint64(sec.count) + sec.perLine - 1) / sec.perLine;
                // No line spacing after the last line; the section's along-end inset follows
                // instead.
                position = sec.itemsStart + lines * sec.itemAlong + (lines - 1) * lineSpacing;
            } else {
                sec.frames.resize(sec.count);
                int i = 0;
                while (i < sec.count) {
                    // As many as fit, at least one.
                    qreal used = across(sizes[i]);
                    qreal thickness = along(sizes[i]);
                    int j = i + 1;
                    // Fills the line greedily: items join while they fit with the minimum spacing,
                    // allowing kFitSlack for rounding.
                    while (j < sec.count && used + itemSpacing + across(sizes[j]) <= available + kFitSlack) {
                        used += itemSpacing + across(sizes[j]);
                        thickness = std::max(thickness, along(sizes[j]));
                        ++j;
                    }
                    const int n = j - i;
                    const bool last = j == sec.count;
                    qreal spacing = itemSpacing;
                    qreal c = insetAcrossStart;
                    // A lone item on a line that is not the last is centred, and other full lines
                    // are spread to both edges. The last line keeps the minimum spacing from the
                    // start.
                    if (n == 1 && !last) {
                        c += std::max<qreal>(0, (available - used) / 2); // alone on its line: centred
                    } else if (!last) {
                        qreal widths = 0;
                        for (int k = i; k < j; ++k)
                            widths += across(sizes[k]);
                        spacing = (available - widths) / (n - 1);
                    }
                    for (int k = i; k < j; ++k) {
                        // Each item is centred along within its line's thickness, which is its
                        // tallest item in a vertical grid.
                        const qreal a = position + (thickness - along(sizes[k])) / 2;
                        sec.frames[k] = _rect(a, c, along(sizes[k]), across(sizes[k]));
                        c += across(sizes[k]) + spacing;
                    }
                    // Lines are kept in increasing position order, which lets _appendItems binary
                    // search them.
                    sec.lines.append({position, position + thickness, i, n});
                    position += thickness;
                    if (!last)
                        position += lineSpacing;
                    i = j;
                }
            }
        }
        position += insetAlongEnd;
        if (along(footerSize) > 0) {
            sec.footer = _rect(position, 0, along(footerSize), acrossExtent);
            position += along(footerSize);
        }
        sec.end = position;
    }
    // The extent across is the view's room after its inset, not the widest line.
    m_contentSize = vertical ? QSizeF(acrossExtent, position) : QSizeF(position, acrossExtent);
}

QSizeF CollectionViewFlowLayout::collectionViewContentSize() const
{
    return m_contentSize;
}

QRectF CollectionViewFlowLayout::_frame(const Section &sec, int item) const
{
    // value() gives an empty rect for an item outside the section.
    if (!sec.uniform)
        return sec.frames.value(item);
    const int line = item / sec.perLine;
    const int place = item % sec.perLine;
    return _rect(sec.itemsStart + line * sec.alongPitch, sec.acrossStart + place * sec.acrossPitch, sec.itemAlong,
                 sec.itemAcross);
}

void CollectionViewFlowLayout::_appendItems(const Section &sec, int section, qreal a0, qreal a1, const QRectF &rect,
                                            QList<CollectionViewLayoutAttributes> &out) const
{
    if (sec.count <= 0)
        return;
    auto add = [&](int item) {
        const QRectF frame = _frame(sec, item);
        if (frame.intersects(rect))
            out.append({IndexPath(section, item), QString(), frame});
    };
    if (sec.uniform) {
        const qint64 lines = (qint64(sec.count) + sec.perLine - 1) / sec.perLine;
        qint64 firstLine = 0, lastLine = lines - 1;
        if (sec.alongPitch > 0) {
            // Only lines that meet the range along are visited. With itemsStart 40, alongPitch 110
            // and a0 300, the first line is floor(260 / 110) = 2.
            firstLine = std::max<qint64>(0, qint64(std::floor((a0 - sec.itemsStart) / sec.alongPitch)));
            // A zero pitch puts every line at the same place, so all lines are visited.
            lastLine = std::min<qint64>(lines - 1, qint64(std::floor((a1 - sec.itemsStart) / sec.alongPitch)));
        }
        for (qint64 line = firstLine; line <= lastLine; ++line)
            for (qint64 item = line * sec.perLine; item < std::min<qint64>(sec.count, (line + 1) * sec.perLine); ++item)
                add(int(item));
        return;
    }
    // Requires lines ordered by their end, which prepareLayout produces, and finds the first line
    // ending past a0.
    auto it = std::partition_point(sec.lines.cbegin(), sec.lines.cend(), [a0](const Line &l) { return l.end <= a0; });
    for (; it != sec.lines.cend() && it->start < a1; ++it)
        for (int item = it->first; item < it->first + it->count; ++item)
            add(item);
}

QList<CollectionViewLayoutAttributes>
CollectionViewFlowLayout::layoutAttributesForElementsInRect(const QRectF &rect) const
{
    QList<CollectionViewLayoutAttributes> out;
    const bool vertical = m_scrollDirection == ScrollDirection::Vertical;
    const qreal a0 = vertical ? rect.top() : rect.left();
    const qreal a1 = vertical ? rect.bottom() : rect.right();
    // Sections are ordered along the scroll axis, so the search starts at the first section ending
    // past the top of the rect and the loop stops at the first one starting past its bottom.
    auto it =
        std::partition_point(m_sections.cbegin(), m_sections.cend(), [a0](const Section &s) { return s.end <= a0; });
    for (; it != m_sections.cend() && it->start < a1; ++it) {
        const int section = int(it - m_sections.cbegin());
        if (!it->header.isEmpty() && it->header.intersects(rect))
            out.append({IndexPath(section, 0), CollectionElementKindSectionHeader, it->header});
        _appendItems(*it, section, a0, a1, rect, out);
        if (!it->footer.isEmpty() && it->footer.intersects(rect))
            out.append({IndexPath(section, 0), CollectionElementKindSectionFooter, it->footer});
    }
    return out;
}

std::optional<CollectionViewLayoutAttributes>
CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(IndexPath indexPath) const
{
    // Returns nothing for a section or item outside the last prepared layout, which may lag behind
    // the data source until the next pass.
    if (indexPath.section < 0 || indexPath.section >= m_sections.size())
        return std::nullopt;
    const Section &sec = m_sections.at(indexPath.section);
    if (indexPath.item() < 0 || indexPath.item() >= sec.count)
        return std::nullopt;
    return CollectionViewLayoutAttributes{indexPath, QString(), _frame(sec, indexPath.item())};
}

std::optional<CollectionViewLayoutAttributes>
CollectionViewFlowLayout::layoutAttributesForSupplementaryViewOfKind(const QString &kind, IndexPath indexPath) const
{
    if (indexPath.section < 0 || indexPath.section >= m_sections.size())
        return std::nullopt;
    const Section &sec = m_sections.at(indexPath.section);
    // Any kind other than header or footer has no frame, so it is reported as absent.
    const QRectF frame = kind == CollectionElementKindSectionHeader   ? sec.header
                         : kind == CollectionElementKindSectionFooter ? sec.footer
                                                                      : QRectF();
    if (frame.isEmpty())
        return std::nullopt;
    return CollectionViewLayoutAttributes{IndexPath(indexPath.section, 0), kind, frame};
}

// --- Collection view -----------------------------------------------------------------------------------------------

CollectionView::CollectionView(QWidget *parent)
    : ScrollView(parent)
{
    _init(nullptr);
}

CollectionView::CollectionView(CollectionViewLayout *layout, QWidget *parent)
    : ScrollView(parent)
{
    _init(layout);
}

void CollectionView::_init(CollectionViewLayout *layout)
{
    // A flow layout is made when none is given. The layout is parented to the view and gets a back
    // pointer, so invalidateLayout() reaches _layoutInvalidated().
    m_layout = layout ? layout : new CollectionViewFlowLayout;
    m_layout->setParent(this);
    m_layout->m_collectionView = this;
    // A change of inset changes the room across, so the layout is prepared again.
    connect(this, &ScrollView::contentInsetChanged, this, [this] { _layoutInvalidated(); });
}

CollectionView::~CollectionView()
{
    // The owner (often the data source itself) may be half destroyed by now: ask it nothing more.
    m_destroying = true;
    // Along with m_destroying, keeps every later path from asking the data source anything.
    m_dataSource = nullptr;
    // Removes the slide and held-touch entries from the clock now; a zero handle matches no entry.
    Clock::cancel(m_animationHandle);
    Clock::cancel(m_touchDelayHandle);
}

CollectionViewDelegate *CollectionView::delegate() const
{
    // A delegate of another type reads as no delegate here, though ScrollView still holds it.
    return dynamic_cast<CollectionViewDelegate *>(ScrollView::delegate());
}

void CollectionView::setDelegate(CollectionViewDelegate *delegate)
{
    ScrollView::setDelegate(delegate);
    // A new delegate may size items differently, so the layout is prepared again.
    _layoutInvalidated(); // a flow-layout delegate answers sizes of its own
}

void CollectionView::setDataSource(CollectionViewDataSource *dataSource)
{
    m_dataSource = dataSource;
    // Asked nothing yet: the owner may still be setting itself up.
    m_needsReload = true;
    // Counts are read at the next layout pass, not here.
    _layoutInvalidated();
}

void CollectionView::registerClass(CellFactory factory, const QString &forCellWithReuseIdentifier)
{
    // Registering the same identifier again replaces the earlier factory.
    m_cellFactories.insert(forCellWithReuseIdentifier, std::move(factory));
}

void CollectionView::registerClass(SupplementaryViewFactory factory, const QString &forSupplementaryViewOfKind,
                                   const QString &withReuseIdentifier)
{
    // The key is the kind, a newline and the identifier; the queue lookups in dequeue, display and
    // recycle build the same key.
    m_supplementaryFactories.insert(forSupplementaryViewOfKind + QLatin1Char('\n') + withReuseIdentifier,
                                    std::move(factory));
}

CollectionViewCell *CollectionView::dequeueReusableCell(const QString &withReuseIdentifier, IndexPath forIndexPath)
{
    // operator[] creates an empty queue for an identifier seen for the first time.
    QList<CollectionViewCell *> &queue = m_cellQueue[withReuseIdentifier];
    CollectionViewCell *cell = nullptr;
    if (!queue.isEmpty()) {
        // The most recently queued cell is taken first; with the reverse order of _recycleAll,
        // each item asked for again in order gets its own cell back.
        cell = queue.takeLast();
        cell->prepareForReuse();
    } else {
        // With no factory, or a factory that returns null, a plain cell is made; the identifier is
        // stamped on it either way, so it recycles into this queue.
        if (const CellFactory factory = m_cellFactories.value(withReuseIdentifier))
            cell = factory();
        else
            qWarning() << "CollectionView: no cell registered for" << withReuseIdentifier;
        if (!cell)
            cell = new CollectionViewCell;
        cell->m_reuseIdentifier = withReuseIdentifier;
        // Hidden until _displayCell shows it, after willDisplayCell.
        cell->hide();
        cell->setParent(contentView());
    }
    // The cell comes with the item's frame, so that what the data source sizes from the cell's bounds (an image
    // view filling it, a picture decoded at its size) fits the cell it will be shown in, not a new widget's default
    // size or the size of the item it showed before.
    if (m_layout)
        if (const std::optional<CollectionViewLayoutAttributes> attributes =
                m_layout->layoutAttributesForItemAtIndexPath(forIndexPath))
            if (!attributes->frame.isEmpty()) {
                // Sized to the item's frame before the data source fills it.
                cell->setGeometry(_pixelRect(attributes->frame));
                // A hidden widget hears of its new size only when it shows: the cell lays out its content view (and
                // a subclass its own views) now, so that a page built from the content view's bounds before the
                // cell shows is the item's size, not the size a new widget starts with.
                if (cell->testAttribute(Qt::WA_PendingResizeEvent)) {
                    // Sends the pending resize event now, with an invalid old size, and clears the
                    // flag so Qt does not send it a second time when the cell shows.
                    cell->setAttribute(Qt::WA_PendingResizeEvent, false);
                    QResizeEvent resized(cell->size(), QSize());
                    QCoreApplication::sendEvent(cell, &resized);
                }
            }
    return cell;
}

CollectionReusableView *CollectionView::dequeueReusableSupplementaryView(const QString &ofKind,
                                                                         const QString &withReuseIdentifier,
                                                                         IndexPath forIndexPath)
{
    // Supplementary views are not sized here; _displaySupplementary places them.
    Q_UNUSED(forIndexPath);
    const QString key = ofKind + QLatin1Char('\n') + withReuseIdentifier;
    QList<CollectionReusableView *> &queue = m_supplementaryQueue[key];
    if (!queue.isEmpty()) {
        CollectionReusableView *view = queue.takeLast();
        view->prepareForReuse();
        return view;
    }
    CollectionReusableView *view = nullptr;
    if (const SupplementaryViewFactory factory = m_supplementaryFactories.value(key))
        view = factory();
    else
        qWarning() << "CollectionView: no view registered for" << ofKind << withReuseIdentifier;
    if (!view)
        view = new CollectionReusableView;
    view->m_reuseIdentifier = withReuseIdentifier;
    view->hide();
    view->setParent(contentView());
    return view;
}

// --- Counting and laying out -------------------------------------------------------------------------------------

void CollectionView::_layoutInvalidated()
{
    // Flags are set even when a pass is already queued, so the queued pass sees the latest state.
    m_layoutDirty = true;
    m_tileDirty = true;
    // Coalesces many invalidations before the event loop runs into one queued pass; nothing is
    // queued during destruction.
    if (m_tilePending || m_destroying)
        return;
    m_tilePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_tilePending = false;
            _layoutIfNeeded();
        },
        Qt::QueuedConnection);
}

void CollectionView::_reloadCountsIfNeeded()
{
    if (!m_needsReload || m_destroying)
        return;
    // Cleared before reading, so a data source that asks the view for counts while answering does
    // not start another read.
    m_needsReload = false;
    m_layoutDirty = true;
    m_tileDirty = true;
    // Emptied first, so during the read the view reports no sections to anyone who asks.
    m_counts.clear();
    m_counts = _readCounts();
}

QVector<int> CollectionView::_readCounts()
{
    QVector<int> counts;
    if (!m_dataSource)
        return counts;
    // Counts are clamped: −3 becomes 0 and 5,000,000 becomes 1,000,000. The loop stops if the data
    // source is cleared while answering.
    counts.resize(std::clamp(m_dataSource->numberOfSectionsInCollectionView(this), 0, kMaxSections));
    for (int s = 0; s < counts.size() && m_dataSource; ++s)
        counts[s] = std::clamp(m_dataSource->numberOfItemsInSection(this, s), 0, kMaxItems);
    return counts;
}

bool CollectionView::_prepareLayoutIfNeeded()
{
    // Guards against a layout or data source callback starting another prepare.
    if (m_preparing || m_destroying)
        return false;
    _reloadCountsIfNeeded();
    // Skipped unless something marked the layout dirty or the view changed size.
    if (!m_layoutDirty && size() == m_layoutSize)
        return false;
    m_preparing = true;
    m_layoutDirty = false;
    m_layoutSize = size();
    m_layout->prepareLayout();
    QSizeF content = m_layout->collectionViewContentSize();
    // Non-finite sizes become 0 and sizes are capped at QWIDGETSIZE_MAX before they reach the
    // ScrollView.
    content = QSizeF(std::clamp<qreal>(finiteOrZero(content.width()), 0, QWIDGETSIZE_MAX),
                     std::clamp<qreal>(finiteOrZero(content.height()), 0, QWIDGETSIZE_MAX));
    setContentSize(content);
    // Content that shrank under a resting view: rest at its new end.
    if (!isTracking() && !isMoving()) {
        // Only a resting view is clamped, so a drag or a fling is not moved under the finger.
        const QPointF lo = minimumContentOffset(), hi = maximumContentOffset();
        const QPointF offset = contentOffset();
        const QPointF clamped(std::clamp(offset.x(), lo.x(), hi.x()), std::clamp(offset.y(), lo.y(), hi.y()));
        if (clamped != offset)
            setContentOffset(clamped);
    }
    m_preparing = false;
    // A new layout always calls for tiling.
    m_tileDirty = true;
    return true;
}

void CollectionView::_layoutIfNeeded()
{
    if (m_tiling || m_preparing || m_destroying)
        return;
    _prepareLayoutIfNeeded();
    // Tiles only when flagged; layoutContent() tiles on every call.
    if (m_tileDirty)
        _tile();
}

bool CollectionView::listsVertically() const
{
    // A vertical flow layout lists vertically even when ScrollView itself does not say so.
    if (ScrollView::listsVertically())
        return true;
    auto *flow = qobject_cast<CollectionViewFlowLayout *>(m_layout);
    return flow && flow->scrollDirection() == CollectionViewFlowLayout::ScrollDirection::Vertical;
}

void CollectionView::layoutContent()
{
    // Tiles on every call, so a change of bounds that set no dirty flag still updates which cells
    // are shown.
    if (m_tiling || m_preparing || m_destroying)
        return;
    _prepareLayoutIfNeeded();
    _tile();
}

QRect CollectionView::_pixelRect(const QRectF &frame)
{
    // Rounds edges rather than the size, so neighbouring frames share a pixel edge: left 10.4 and
    // right 110.6 give x 10, width 101.
    const int left = qRound(frame.left()), top = qRound(frame.top());
    return QRect(left, top, qRound(frame.right()) - left, qRound(frame.bottom()) - top);
}

bool CollectionView::_isValid(IndexPath indexPath)
{
    // Validated against fresh counts, which may read the data source.
    _reloadCountsIfNeeded();
    return indexPath.section >= 0 && indexPath.section < m_counts.size() && indexPath.item() >= 0 &&
           indexPath.item() < m_counts.at(indexPath.section);
}

void CollectionView::_tile()
{
    if (m_tiling || m_destroying)
        return;
    // m_tiling blocks re-entrant tiling from callbacks; the early returns below leave it set only
    // when the view itself is gone.
    m_tiling = true;
    m_tileDirty = false;
    QPointer<CollectionView> self(this);

    // Exactly the items in view have cells, as on the phone: a carousel resting on a page shows that item alone, and
    // an item ends displaying as soon as it has left the view.
    const QRectF area = bounds();
    // Ordered maps keep cells in index-path order, which _orderTabStops and _recycleAll rely on.
    QMap<IndexPath, QRectF> wantedCells;
    QMap<SupplementaryKey, QRectF> wantedViews;
    for (const CollectionViewLayoutAttributes &a : m_layout->layoutAttributesForElementsInRect(area)) {
        if (a.isCell()) {
            // Frames for items beyond the cached counts, from a layout prepared earlier, get no
            // cell.
            if (a.indexPath.section >= 0 && a.indexPath.section < m_counts.size() && a.indexPath.item() >= 0 &&
                a.indexPath.item() < m_counts.at(a.indexPath.section))
                wantedCells.insert(a.indexPath, a.frame);
        } else {
            wantedViews.insert({a.elementKind, a.indexPath}, a.frame);
        }
    }
    // But the item that holds the keyboard keeps its view while the wheel takes it out of view (a key that would press
    // it shows it first), and so do the items on either side, where Tab and Shift+Tab go from it. A field being typed
    // into lets the keyboard go with its item instead.
    if (const std::optional<IndexPath> held = _keyboardItem()) {
        // The held item keeps its cells unless it is out of view and its cell holds a field being
        // typed into; then the keyboard goes with the item.
        CollectionViewCell *cell = m_cells.value(*held);
        if (wantedCells.contains(*held) || !cell || !RowFocus::holdsTyping(cell)) {
            // The item before it, the item itself and the item after it, across section
            // boundaries, are kept even out of view, at their layout frames.
            for (const std::optional<IndexPath> &path : {_neighbourItem(*held, -1), held, _neighbourItem(*held, 1)}) {
                if (!path || wantedCells.contains(*path))
                    continue;
                if (const auto a = m_layout->layoutAttributesForItemAtIndexPath(*path))
                    wantedCells.insert(*path, a->frame);
            }
        }
    }

    // Those leaving first, so that the data source gets them back for those arriving. A view still sliding to its
    // place stays until it gets there.
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        // A view still sliding stays until _finishAnimations retiles.
        if (wantedCells.contains(it.key()) || m_animationFrom.contains(it.value())) {
            ++it;
            continue;
        }
        const IndexPath path = it.key();
        CollectionViewCell *cell = it.value();
        // Taken out of the map before recycling, so callbacks that ask for visible cells no longer
        // see it.
        it = m_cells.erase(it);
        _recycleCell(path, cell);
        // A delegate's didEndDisplayingCell may destroy the grid; nothing is touched after that.
        if (!self)
            return;
    }
    for (auto it = m_supplementary.begin(); it != m_supplementary.end();) {
        if (wantedViews.contains(it.key()) || m_animationFrom.contains(it.value())) {
            ++it;
            continue;
        }
        const SupplementaryKey key = it.key();
        CollectionReusableView *view = it.value();
        it = m_supplementary.erase(it);
        _recycleSupplementary(key, view);
        if (!self)
            return;
    }

    for (auto it = wantedCells.cbegin(); it != wantedCells.cend(); ++it) {
        if (CollectionViewCell *cell = m_cells.value(it.key())) {
            // A sliding view is left where _animationTick puts it.
            if (!m_animationFrom.contains(cell))
                cell->setGeometry(_pixelRect(it.value()));
        } else {
            // A newly wanted item asks the data source, which normally dequeues from the queues
            // just filled above.
            _displayCell(it.key(), it.value());
            if (!self)
                return;
        }
    }
    for (auto it = wantedViews.cbegin(); it != wantedViews.cend(); ++it) {
        if (CollectionReusableView *view = m_supplementary.value(it.key())) {
            if (!m_animationFrom.contains(view))
                view->setGeometry(_pixelRect(it.value()));
        } else {
            _displaySupplementary(it.key(), it.value());
            if (!self)
                return;
        }
    }
    // Tab order follows the shown order.
    _orderTabStops();
    m_tiling = false;
    // A noted focus goes back to the cell now shown for its item, if any.
    if (m_itemFocus.isNoted())
        m_itemFocus.restore(m_cells.value(m_itemFocus.path()), this);
    // Something changed while the data source and the delegate were being asked: go again once they are done.
    if (m_needsReload || m_tileDirty)
        _layoutInvalidated();
}

void CollectionView::_displayCell(IndexPath indexPath, const QRectF &frame)
{
    QPointer<CollectionView> self(this);
    // The cell may come from dequeueReusableCell, from a factory, or from anywhere the data source
    // likes.
    CollectionViewCell *cell = m_dataSource ? m_dataSource->cellForItemAtIndexPath(this, indexPath) : nullptr;
    if (!self)
        return;
    bool shown = false;
    // A cell already shown for another item is not moved; a blank one takes this item instead.
    for (CollectionViewCell *other : std::as_const(m_cells))
        shown = shown || other == cell;
    if (!cell || shown) {
        // A data source that gave nothing, or a cell already standing elsewhere: a blank cell holds the place.
        qWarning() << "CollectionView: no usable cell for item" << indexPath.section << indexPath.item();
        // A blank cell has no reuse identifier, so _recycleCell deletes it rather than queueing
        // it.
        cell = new CollectionViewCell;
    }
    // A cell the data source took out of a queue without dequeueing is removed there too, so it is
    // not handed out twice.
    m_cellQueue[cell->reuseIdentifier()].removeOne(cell);
    if (cell->parentWidget() != contentView())
        cell->setParent(contentView());
    // The item's key lets a later reload find where the keyboard's item went.
    m_cellKeys.insert(cell, _keyOfItem(indexPath));
    // A view that shows another item (or controls added for this one) takes its place in the Tab order again.
    m_tabOrder.clear();
    cell->setGeometry(_pixelRect(frame));
    cell->setSelected(m_selected.contains(indexPath));
    cell->setHighlighted(m_pressed == indexPath);
    // Recorded before willDisplayCell, so the delegate can find it through cellForItemAtIndexPath.
    m_cells.insert(indexPath, cell);
    if (CollectionViewDelegate *d = delegate())
        d->willDisplayCell(this, cell, indexPath);
    // Shown only if the delegate left it in place.
    if (self && m_cells.value(indexPath) == cell)
        cell->show();
}

void CollectionView::_displaySupplementary(const SupplementaryKey &key, const QRectF &frame)
{
    QPointer<CollectionView> self(this);
    CollectionReusableView *view =
        m_dataSource ? m_dataSource->viewForSupplementaryElementOfKind(this, key.kind, key.indexPath) : nullptr;
    // No view from the data source leaves the space empty, and no slot is recorded.
    if (!self || !view)
        return; // no view there: the space stays empty
    // A view already shown for another key is left there.
    for (CollectionReusableView *other : std::as_const(m_supplementary))
        if (other == view)
            return;
    // Removed from its queue in case the data source took it without dequeueing.
    m_supplementaryQueue[key.kind + QLatin1Char('\n') + view->reuseIdentifier()].removeOne(view);
    if (view->parentWidget() != contentView())
        view->setParent(contentView());
    view->setGeometry(_pixelRect(frame));
    m_supplementary.insert(key, view);
    if (CollectionViewDelegate *d = delegate())
        d->willDisplaySupplementaryView(this, view, key.kind, key.indexPath);
    if (self && m_supplementary.value(key) == view) {
        view->show();
        view->raise(); // headers stand over the items they head
    }
}

void CollectionView::_recycleCell(IndexPath indexPath, CollectionViewCell *cell)
{
    // A recycled view stops sliding.
    m_animationFrom.remove(cell);
    m_cellKeys.remove(cell);
    // As a table's rows: the keyboard leaves with the item instead of going on to the next control.
    endEditing(cell);
    // Hidden before queueing, so a queued cell never shows until _displayCell shows it again.
    cell->hide();
    // A view with no reuse identifier is deleted; any other goes back to its queue.
    if (cell->reuseIdentifier().isEmpty())
        cell->deleteLater();
    else
        m_cellQueue[cell->reuseIdentifier()].append(cell);
    // The delegate is not called while the grid is being destroyed.
    if (CollectionViewDelegate *d = delegate(); d && !m_destroying)
        d->didEndDisplayingCell(this, cell, indexPath);
}

void CollectionView::_recycleSupplementary(const SupplementaryKey &key, CollectionReusableView *view)
{
    m_animationFrom.remove(view);
    view->hide();
    if (view->reuseIdentifier().isEmpty())
        view->deleteLater();
    else
        m_supplementaryQueue[key.kind + QLatin1Char('\n') + view->reuseIdentifier()].append(view);
    if (CollectionViewDelegate *d = delegate(); d && !m_destroying)
        d->didEndDisplayingSupplementaryView(this, view, key.kind, key.indexPath);
}

void CollectionView::_recycleAll()
{
    QPointer<CollectionView> self(this);
    // Given back from the last item up, so that items asked for again in order each get their own view back: where
    // the items stay, a reload leaves every view on its item, with what it shows.
    const auto cells = std::exchange(m_cells, {});
    // Recycled from the last item back. Items 0, 1, 2 fill a queue as [c2, c1, c0], and takeLast
    // then gives c0 to item 0, which is asked for first.
    for (auto it = cells.cend(); it != cells.cbegin() && self;) {
        --it;
        _recycleCell(it.key(), it.value());
    }
    const auto views = std::exchange(m_supplementary, {});
    for (auto it = views.cbegin(); it != views.cend() && self; ++it)
        _recycleSupplementary(it.key(), it.value());
}

// --- Reloading -----------------------------------------------------------------------------------------------------

void CollectionView::reloadData()
{
    // Flags are set first, so even a reload deferred below reads counts afresh.
    m_needsReload = true;
    m_layoutDirty = true;
    m_tileDirty = true;
    // During a layout pass only a queued pass is arranged; it reads counts afresh.
    if (m_tiling || m_preparing) {
        _layoutInvalidated();
        return;
    }
    QPointer<CollectionView> self(this);
    // Slides stop where they are, without retiling, since every cell is recycled next.
    _finishAnimations(false);
    _unhighlight();
    if (!self)
        return;
    // A reload clears the whole selection.
    m_selected.clear();
    // The counts before the reload, for placing the keyboard's item afterwards.
    const QVector<int> before = m_counts;
    // Notes the first shown cell that holds the keyboard, with its item's key.
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it)
        if (m_itemFocus.note(it.value(), it.key(), m_cellKeys.value(it.value())))
            break;
    _recycleAll();
    if (!self)
        return;
    if (m_itemFocus.isNoted()) {
        // New counts are needed to place the noted item.
        _reloadCountsIfNeeded();
        m_itemFocus.moveTo(RowFocus::placeAfterReload(m_itemFocus.path(), m_itemFocus.key(), before, m_counts,
                                                      [this](IndexPath p) { return _keyOfItem(p); }));
    }
    if (self)
        _layoutIfNeeded();
}

QVariant CollectionView::_keyOfItem(IndexPath indexPath)
{
    // Keys are asked only for items within the cached counts, and never during destruction.
    const bool valid = indexPath.section >= 0 && indexPath.section < m_counts.size() && indexPath.item() >= 0
                       && indexPath.item() < m_counts.at(indexPath.section);
    return m_dataSource && valid && !m_destroying ? m_dataSource->keyForItemAtIndexPath(this, indexPath) : QVariant();
}

std::optional<IndexPath> CollectionView::_keyboardItem() const
{
    const auto isItem = [this](IndexPath p) {
        return p.section >= 0 && p.section < m_counts.size() && p.item() >= 0 && p.item() < m_counts.at(p.section);
    };
    // A noted focus wins. Its item counts only while it lies within the counts; an item noted as
    // taken away (section −1) is none.
    if (m_itemFocus.isNoted()) {
        if (isItem(m_itemFocus.path()))
            return m_itemFocus.path();
        return std::nullopt;
    }
    // Otherwise the first shown cell, in index order, that holds the keyboard.
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it)
        if (RowFocus::holdsFocus(it.value()) && isItem(it.key()))
            return it.key();
    return std::nullopt;
}

std::optional<IndexPath> CollectionView::_neighbourItem(IndexPath indexPath, int step) const
{
    // step is +1 or −1 and may cross into the next non-empty section. With counts {2, 0, 3}, the
    // item after (0, 1) is (2, 0).
    int section = indexPath.section, item = indexPath.item() + step;
    while (section >= 0 && section < m_counts.size()) {
        if (item >= 0 && item < m_counts.at(section))
            return IndexPath(section, item);
        section += step;
        if (section < 0 || section >= m_counts.size())
            break;
        item = step > 0 ? 0 : m_counts.at(section) - 1;
    }
    return std::nullopt;
}

void CollectionView::_orderTabStops()
{
    // The order shown: section by section, its header, its items, then its other views (its footer).
    QList<QWidget *> views;
    QList<int> sections;
    // m_cells is ordered, so comparing with the last entry is enough to list each section once.
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it)
        if (sections.isEmpty() || sections.last() != it.key().section)
            sections << it.key().section;
    for (auto it = m_supplementary.cbegin(); it != m_supplementary.cend(); ++it)
        if (!sections.contains(it.key().indexPath.section))
            sections << it.key().indexPath.section;
    // Sections that have only headers or footers in view join the list before it is sorted.
    std::sort(sections.begin(), sections.end());
    for (int s : std::as_const(sections)) {
        for (auto it = m_supplementary.cbegin(); it != m_supplementary.cend(); ++it)
            if (it.key().indexPath.section == s && it.key().kind == CollectionElementKindSectionHeader)
                views << it.value();
        for (auto it = m_cells.lowerBound(IndexPath(s, 0)); it != m_cells.cend() && it.key().section == s; ++it)
            views << it.value();
        for (auto it = m_supplementary.cbegin(); it != m_supplementary.cend(); ++it)
            if (it.key().indexPath.section == s && it.key().kind != CollectionElementKindSectionHeader)
                views << it.value();
    }
    // m_tabOrder holds the order last applied, so an unchanged order is not set again;
    // _displayCell clears it.
    RowFocus::orderTabStopsIfChanged(contentView(), views, m_tabOrder);
}

int CollectionView::numberOfSections()
{
    // Lazily reads the data source the first time after a reload.
    _reloadCountsIfNeeded();
    return int(m_counts.size());
}

int CollectionView::numberOfItemsInSection(int section)
{
    _reloadCountsIfNeeded();
    return section >= 0 && section < m_counts.size() ? m_counts.at(section) : 0;
}

void CollectionView::_applyUpdate(const std::function<std::optional<IndexPath>(IndexPath)> &map,
                                  const QVector<int> &expectedCounts, const QSet<IndexPath> &reloadItems,
                                  const QSet<int> &reloadSections)
{
    // During a layout pass, or with a reload already pending, the update becomes a full reload.
    if (m_tiling || m_preparing || m_needsReload) {
        reloadData();
        return;
    }
    // Read directly from the data source, bypassing the cache, to check the update.
    const QVector<int> counts = _readCounts();
    bool consistent = counts.size() == expectedCounts.size();
    // A reloaded section may change its count; every other section must match the expected count
    // exactly.
    for (int s = 0; consistent && s < counts.size(); ++s)
        consistent = reloadSections.contains(s) || counts.at(s) == expectedCounts.at(s);
    if (!consistent) {
        qWarning() << "CollectionView: the data source's counts do not match the update; reloading everything";
        reloadData();
        return;
    }

    QPointer<CollectionView> self(this);
    _unhighlight();
    if (!self)
        return;
    auto inRange = [&counts](IndexPath p) {
        return p.section >= 0 && p.section < counts.size() && p.item() >= 0 && p.item() < counts.at(p.section);
    };
    auto keep = [&](IndexPath p) -> std::optional<IndexPath> {
        // An item in a reloaded section keeps its path if that still exists; any other item
        // follows the update's map.
        if (reloadSections.contains(p.section)) {
            return inRange(p) ? std::optional<IndexPath>(p) : std::nullopt;
        }
        const std::optional<IndexPath> to = map(p);
        return to && inRange(*to) ? to : std::nullopt;
    };

    // Where each shown view stands now, for the slide.
    QHash<QWidget *, QRect> before;
    // Shown geometry before the update, the start of each slide.
    for (CollectionViewCell *cell : std::as_const(m_cells))
        before.insert(cell, cell->geometry());
    for (CollectionReusableView *view : std::as_const(m_supplementary))
        before.insert(view, view->geometry());

    QMap<IndexPath, CollectionViewCell *> cells;
    QList<QPair<IndexPath, CollectionViewCell *>> leaving;
    bool followsReload = false;
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        const std::optional<IndexPath> to = keep(it.key());
        const bool reloaded = reloadItems.contains(it.key()) || reloadSections.contains(it.key().section);
        // A cell is kept only if its item still exists, was not reloaded, and no earlier cell took
        // the same new path.
        if (to && !reloaded && !cells.contains(*to)) {
            cells.insert(*to, it.value());
        } else {
            // An item reloaded in place gives the keyboard to the view of its item (which may stand elsewhere now);
            // one taken away leaves it on the grid, on no item.
            if (!m_itemFocus.isNoted()) {
                // Only the first leaving cell that holds the keyboard is noted: with its key when
                // reloaded, so it can be followed, or with path (−1, −1) when its item is gone.
                if (reloaded)
                    followsReload = m_itemFocus.note(it.value(), it.key(), m_cellKeys.value(it.value()));
                else
                    m_itemFocus.note(it.value(), IndexPath(-1, -1));
            }
            leaving.append({it.key(), it.value()});
        }
    }
    // Finds where the reloaded item stands in the new counts, asking keys only of items that exist
    // now.
    if (followsReload)
        m_itemFocus.moveTo(RowFocus::placeAfterReload(m_itemFocus.path(), m_itemFocus.key(), m_counts, counts,
                                                      [this](IndexPath p) {
                                                          // Asked only of items the data source has now.
                                                          return m_dataSource ? m_dataSource->keyForItemAtIndexPath(this, p)
                                                                              : QVariant();
                                                      }));
    QMap<SupplementaryKey, CollectionReusableView *> views;
    QList<QPair<SupplementaryKey, CollectionReusableView *>> viewsLeaving;
    for (auto it = m_supplementary.cbegin(); it != m_supplementary.cend(); ++it) {
        // Headers and footers are not remapped: they leave when their section is reloaded or gone,
        // and otherwise keep their key.
        if (reloadSections.contains(it.key().indexPath.section) || it.key().indexPath.section >= counts.size())
            viewsLeaving.append({it.key(), it.value()});
        else
            views.insert(it.key(), it.value());
    }
    QSet<IndexPath> selected;
    // The selection follows the map; a deleted item drops out of it.
    for (const IndexPath &p : std::as_const(m_selected))
        if (const std::optional<IndexPath> to = keep(p))
            selected.insert(*to);

    // State is replaced before any delegate callback below, so callbacks see the updated grid.
    m_cells = cells;
    m_supplementary = views;
    m_selected = selected;
    m_counts = counts;
    m_layoutDirty = true;
    m_tileDirty = true;
    // Leaving cells are recycled only now, so their didEndDisplaying calls come after the new
    // state is in place.
    for (const auto &[path, cell] : std::as_const(leaving)) {
        _recycleCell(path, cell);
        if (!self)
            return;
    }
    for (const auto &[key, view] : std::as_const(viewsLeaving)) {
        _recycleSupplementary(key, view);
        if (!self)
            return;
    }
    // Kept cells show the remapped selection.
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it)
        it.value()->setSelected(m_selected.contains(it.key()));

    // The views that stay slide from where they stood; they are not recycled before they arrive.
    const bool animate = !Animations::isInstant();
    // In instant mode nothing slides: the kept views jump to their new frames in the tile below.
    if (animate) {
        // Only the kept views slide; views that _tile adds next have no start and appear at their
        // frames.
        for (CollectionViewCell *cell : std::as_const(m_cells))
            m_animationFrom.insert(cell, before.value(cell));
        for (CollectionReusableView *view : std::as_const(m_supplementary))
            m_animationFrom.insert(view, before.value(view));
        m_animationStart = Clock::nowMs();
    }
    // Recomputes frames and tiles, with the kept views left at their old geometry for the first
    // tick.
    _prepareLayoutIfNeeded();
    _tile();
    if (!self)
        return;
    if (animate && !m_animationFrom.isEmpty()) {
        // One repeating entry per grid, however many updates overlap.
        if (!m_animationHandle)
            m_animationHandle = Clock::scheduleRepeating(kTickMs, this, [this] { _animationTick(); });
        // The first tick runs at once, so the views are placed before the next paint.
        _animationTick();
    }
}

namespace {
QVector<int> countsOf(CollectionView *cv)
{
    // Reads the view's cached counts, which is the state from before the data source changed.
    QVector<int> counts(cv->numberOfSections());
    for (int s = 0; s < counts.size(); ++s)
        counts[s] = cv->numberOfItemsInSection(s);
    return counts;
}
} // namespace

void CollectionView::reloadSections(const QList<int> &sections)
{
    QVector<int> expected = countsOf(this);
    QSet<int> reload;
    // Sections outside the current counts are ignored.
    for (int s : sections)
        if (s >= 0 && s < expected.size())
            reload.insert(s);
    _applyUpdate([](IndexPath p) { return std::optional<IndexPath>(p); }, expected, {}, reload);
}

void CollectionView::reloadItemsAtIndexPaths(const QList<IndexPath> &indexPaths)
{
    QSet<IndexPath> reload;
    // Invalid paths are ignored.
    for (const IndexPath &p : indexPaths)
        if (_isValid(p))
            reload.insert(p);
    _applyUpdate([](IndexPath p) { return std::optional<IndexPath>(p); }, countsOf(this), reload, {});
}

void CollectionView::insertItemsAtIndexPaths(const QList<IndexPath> &indexPaths)
{
    QVector<int> expected = countsOf(this);
    QHash<int, QList<int>> inserted; // section -> new item numbers, ascending
    for (const IndexPath &p : indexPaths) {
        // An insert into a section that does not exist makes the whole grid reload.
        if (p.section < 0 || p.section >= expected.size() || p.item() < 0) {
            reloadData();
            return;
        }
        QList<int> &items = inserted[p.section];
        // Duplicate insertions count once.
        if (!items.contains(p.item()))
            items.append(p.item());
    }
    for (auto it = inserted.begin(); it != inserted.end(); ++it) {
        std::sort(it->begin(), it->end());
        expected[it.key()] += int(it->size());
    }
    _applyUpdate(
        [&inserted](IndexPath p) -> std::optional<IndexPath> {
            int item = p.item();
            // Each inserted index at or before the item pushes it on by one. With insertions {1,
            // 3}, old items 0, 1, 2 become 0, 2, 4.
            for (int k : inserted.value(p.section)) {
                if (k > item)
                    break;
                ++item;
            }
            return IndexPath(p.section, item);
        },
        expected, {}, {});
}

void CollectionView::deleteItemsAtIndexPaths(const QList<IndexPath> &indexPaths)
{
    QVector<int> expected = countsOf(this);
    QHash<int, QList<int>> deleted; // section -> old item numbers, ascending
    for (const IndexPath &p : indexPaths) {
        // Deleting an item that does not exist makes the whole grid reload.
        if (!_isValid(p)) {
            reloadData();
            return;
        }
        QList<int> &items = deleted[p.section];
        if (!items.contains(p.item()))
            items.append(p.item());
    }
    for (auto it = deleted.begin(); it != deleted.end(); ++it) {
        std::sort(it->begin(), it->end());
        expected[it.key()] -= int(it->size());
    }
    _applyUpdate(
        [&deleted](IndexPath p) -> std::optional<IndexPath> {
            const QList<int> items = deleted.value(p.section);
            // A deleted item maps to nothing; any other moves back by the number of deletions
            // before it. With deletions {1, 3}, old item 4 becomes 2.
            if (std::binary_search(items.cbegin(), items.cend(), p.item()))
                return std::nullopt;
            const int before = int(std::lower_bound(items.cbegin(), items.cend(), p.item()) - items.cbegin());
            return IndexPath(p.section, p.item() - before);
        },
        expected, {}, {});
}

void CollectionView::moveItemAtIndexPath(IndexPath indexPath, IndexPath toIndexPath)
{
    QVector<int> expected = countsOf(this);
    if (!_isValid(indexPath) || toIndexPath.section < 0 || toIndexPath.section >= expected.size()) {
        reloadData();
        return;
    }
    // Across sections the source loses one item and the destination gains one; the destination
    // item is then checked against the new count.
    if (indexPath.section != toIndexPath.section) {
        --expected[indexPath.section];
        ++expected[toIndexPath.section];
    }
    if (toIndexPath.item() < 0 || toIndexPath.item() >= expected.at(toIndexPath.section)) {
        reloadData();
        return;
    }
    const IndexPath from = indexPath, to = toIndexPath;
    _applyUpdate(
        [from, to](IndexPath p) -> std::optional<IndexPath> {
            if (p == from)
                return to;
            int item = p.item();
            if (from.section == to.section) {
                if (p.section != from.section)
                    return p;
                // Within a section, moving item 1 to 4 shifts old items 2 to 4 back by one, and
                // moving 4 to 1 shifts old items 1 to 3 on by one.
                if (from.item() < to.item() && item > from.item() && item <= to.item())
                    --item;
                else if (from.item() > to.item() && item >= to.item() && item < from.item())
                    ++item;
                return IndexPath(p.section, item);
            }
            // Across sections, items after the source close the gap, and items at or after the
            // destination make room.
            if (p.section == from.section && item > from.item())
                --item;
            if (p.section == to.section && item >= to.item())
                ++item;
            return IndexPath(p.section, item);
        },
        expected, {}, {});
}

// --- Sliding views -----------------------------------------------------------------------------------------------

void CollectionView::_animationTick()
{
    // Progress runs from 0 to 1 over kMoveMs and eases out as 1 − (1 − u)³: at 150 ms, u is 0.5
    // and f is 0.875.
    const qreal u = std::clamp(qreal(Clock::nowMs() - m_animationStart) / kMoveMs, qreal(0), qreal(1));
    const qreal r = 1 - u;
    const qreal f = 1 - r * r * r; // eases out
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        const auto from = m_animationFrom.constFind(it.value());
        if (from == m_animationFrom.cend())
            continue;
        // The destination is read from the layout on every tick, so a layout change mid-slide
        // redirects the views.
        if (const auto a = m_layout->layoutAttributesForItemAtIndexPath(it.key()))
            it.value()->setGeometry(lerp(*from, _pixelRect(a->frame), f));
    }
    for (auto it = m_supplementary.cbegin(); it != m_supplementary.cend(); ++it) {
        const auto from = m_animationFrom.constFind(it.value());
        if (from == m_animationFrom.cend())
            continue;
        if (const auto a = m_layout->layoutAttributesForSupplementaryViewOfKind(it.key().kind, it.key().indexPath))
            it.value()->setGeometry(lerp(*from, _pixelRect(a->frame), f));
    }
    // At the end, the slide entry is cancelled and the grid retiles, so views that slid out of
    // view are recycled.
    if (u >= 1)
        _finishAnimations(true);
}

void CollectionView::_finishAnimations(bool retile)
{
    Clock::cancel(m_animationHandle);
    m_animationHandle = 0;
    // The clock entry is cancelled even when nothing is sliding.
    if (m_animationFrom.isEmpty())
        return;
    m_animationFrom.clear();
    if (retile) {
        m_tileDirty = true;
        _layoutIfNeeded(); // the views that slid out of view go back to the queues
    }
}

// --- Queries -------------------------------------------------------------------------------------------------------

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(QPointF point)
{
    _layoutIfNeeded();
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
        return std::nullopt;
    // A 1×1 probe finds candidates, and the half-open test below makes a point on a shared edge
    // belong to one item only.
    const QRectF probe(point - QPointF(0.5, 0.5), QSizeF(1, 1));
    for (const CollectionViewLayoutAttributes &a : m_layout->layoutAttributesForElementsInRect(probe)) {
        if (!a.isCell() || !_isValid(a.indexPath))
            continue;
        const QRectF &f = a.frame;
        if (point.x() >= f.left() && point.x() < f.right() && point.y() >= f.top() && point.y() < f.bottom())
            return a.indexPath;
    }
    return std::nullopt;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell *cell) const
{
    // Only shown cells are found; a cell in a queue or one being recycled has no index path.
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it)
        if (it.value() == cell)
            return it.key();
    return std::nullopt;
}

CollectionViewCell *CollectionView::cellForItemAtIndexPath(IndexPath indexPath)
{
    _layoutIfNeeded();
    return m_cells.value(indexPath);
}

QList<CollectionViewCell *> CollectionView::visibleCells()
{
    _layoutIfNeeded();
    return m_cells.values();
}

QList<IndexPath> CollectionView::indexPathsForVisibleItems()
{
    _layoutIfNeeded();
    return m_cells.keys();
}

CollectionReusableView *CollectionView::supplementaryViewForElementKind(const QString &kind, IndexPath indexPath)
{
    _layoutIfNeeded();
    // Headers and footers are stored under item 0, so the item number in the request is ignored.
    return m_supplementary.value({kind, IndexPath(indexPath.section, 0)});
}

QList<CollectionReusableView *> CollectionView::visibleSupplementaryViewsOfKind(const QString &kind)
{
    _layoutIfNeeded();
    QList<CollectionReusableView *> views;
    for (auto it = m_supplementary.cbegin(); it != m_supplementary.cend(); ++it)
        if (it.key().kind == kind)
            views.append(it.value());
    return views;
}

std::optional<CollectionViewLayoutAttributes> CollectionView::layoutAttributesForItemAtIndexPath(IndexPath indexPath)
{
    _layoutIfNeeded();
    return m_layout->layoutAttributesForItemAtIndexPath(indexPath);
}

// --- Selection ---------------------------------------------------------------------------------------------------

QList<IndexPath> CollectionView::indexPathsForSelectedItems() const
{
    // Sorted, so callers and the single-selection paths work in index order.
    QList<IndexPath> paths(m_selected.cbegin(), m_selected.cend());
    std::sort(paths.begin(), paths.end());
    return paths;
}

void CollectionView::_select(IndexPath indexPath)
{
    m_selected.insert(indexPath);
    if (CollectionViewCell *cell = m_cells.value(indexPath))
        cell->setSelected(true);
}

void CollectionView::_deselect(IndexPath indexPath)
{
    m_selected.remove(indexPath);
    if (CollectionViewCell *cell = m_cells.value(indexPath))
        cell->setSelected(false);
}

void CollectionView::selectItemAtIndexPath(IndexPath indexPath, bool animated, ScrollPosition scrollPosition)
{
    // A programmatic selection asks the delegate nothing and reports nothing to it.
    if (!m_allowsSelection || !_isValid(indexPath))
        return;
    if (!m_allowsMultipleSelection)
        for (const IndexPath &other : indexPathsForSelectedItems())
            if (other != indexPath)
                _deselect(other);
    _select(indexPath);
    if (scrollPosition != ScrollPositionNone)
        scrollToItemAtIndexPath(indexPath, scrollPosition, animated);
}

void CollectionView::deselectItemAtIndexPath(IndexPath indexPath, bool animated)
{
    // Deselection is immediate; animated has no effect.
    Q_UNUSED(animated);
    _deselect(indexPath);
}

void CollectionView::_unhighlight()
{
    // Nothing pressed: nothing to report.
    if (!m_pressed)
        return;
    const IndexPath path = *m_pressed;
    // Cleared before the delegate hears of it, so a re-entrant call finds nothing pressed.
    m_pressed.reset();
    if (CollectionViewCell *cell = m_cells.value(path))
        cell->setHighlighted(false);
    if (CollectionViewDelegate *d = delegate())
        d->didUnhighlightItemAtIndexPath(this, path);
}

// --- Touches outside the cells ----------------------------------------------------------------------------------

QWidget *CollectionView::_cellHitTest(QPointF viewPoint)
{
    // A point inside any visible cell returns null here, so the touch is left to the cell.
    const QList<CollectionViewCell *> cells = visibleCells();
    for (CollectionViewCell *cell : cells)
        if (cell->isVisible() && cell->rect().contains(cell->mapFrom(this, viewPoint.toPoint())))
            return nullptr;   // a touch on a cell is the cell's own
    // The cell drawn last is on top and answers first.
    const QObjectList children = contentView()->children();
    // Later children of the content view are drawn above earlier ones, so the scan starts from the
    // back.
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto *cell = qobject_cast<CollectionViewCell *>(*it);
        if (!cell || !cell->isVisible() || !cells.contains(cell))
            continue;
        QWidget *target = cell->hitTest(cell->mapFrom(this, viewPoint));
        if (target && target != cell && cell->isAncestorOf(target) && target->isEnabled())
            return target;
    }
    return nullptr;
}

void CollectionView::_forwardTouch(QMouseEvent *event)
{
    QWidget *target = m_touchTarget;
    // The forwarded event carries the position in the target's own coordinates; the scene and
    // global positions stay as they were.
    const QPointF local = target->mapFrom(this, event->position());
    QMouseEvent forwarded(event->type(), local, event->scenePosition(), event->globalPosition(), event->button(),
                          event->buttons(), event->modifiers());
    QCoreApplication::sendEvent(target, &forwarded);
}

void CollectionView::mousePressEvent(QMouseEvent *event)
{
    // Each press starts without a forward target; only a left press finds a new one.
    m_touchTarget = nullptr;
    if (event->button() == Qt::LeftButton) {
        if (QWidget *target = _cellHitTest(event->position())) {
            m_touchTarget = target;
            _forwardTouch(event);
            event->accept();
            return;
        }
    }
    ScrollView::mousePressEvent(event);
}

void CollectionView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_touchTarget) {
        _forwardTouch(event);
        event->accept();
        return;
    }
    ScrollView::mouseMoveEvent(event);
}

void CollectionView::mouseReleaseEvent(QMouseEvent *event)
{
    // Forwarding ends on a left release; other buttons' releases still go to the target through
    // mouseMoveEvent's rule only while it is set.
    if (m_touchTarget && event->button() == Qt::LeftButton) {
        _forwardTouch(event);
        m_touchTarget = nullptr;
        event->accept();
        return;
    }
    ScrollView::mouseReleaseEvent(event);
}

// A press of the screen reader: what a tap on the item does, held-back touch or not.
void CollectionView::_pressCell(CollectionViewCell *cell)
{
    const std::optional<IndexPath> path = indexPathForCell(cell);
    if (!path)
        return;
    QPointer<CollectionView> self(this);
    // A held-back press is dropped, and any earlier highlight ends before the new one.
    _cancelHeldTouch();
    _unhighlight();
    if (!self || !m_allowsSelection)
        return;
    _beginTouchOnItem(*path);
    // The delegate may refuse the highlight, or press another item while asked; then no tap
    // follows.
    if (!self || m_pressed != path)
        return;
    _tapped(*path);
}

void CollectionView::contentPressed(QPointF point)
{
    QPointer<CollectionView> self(this);
    _cancelHeldTouch();
    _unhighlight();
    if (!self || !m_allowsSelection)
        return;
    const std::optional<IndexPath> path = indexPathForItemAtPoint(point);
    if (!path)
        return;
    // Without a hold-back the item highlights at once; otherwise it highlights after
    // contentTouchDelayMs unless a release or a cancel comes first.
    if (!delaysContentTouches()) {
        _beginTouchOnItem(*path);
        return;
    }
    m_touchPath = *path;
    // The path is saved, because the held-back press and an early release both use it.
    m_touchDelayHandle = Clock::schedule(contentTouchDelayMs, this, [this] {
        m_touchDelayHandle = 0;
        _beginTouchOnItem(m_touchPath);
    });
}

// The touch reaches the item: the delegate is asked whether it highlights (a screen may act on the touch there).
void CollectionView::_beginTouchOnItem(IndexPath indexPath)
{
    QPointer<CollectionView> self(this);
    if (!m_allowsSelection || !_isValid(indexPath))
        return;
    // A refused highlight leaves nothing pressed, so the release that follows selects nothing.
    if (CollectionViewDelegate *d = delegate(); d && !d->shouldHighlightItemAtIndexPath(this, indexPath))
        return;
    if (!self)
        return;
    // Recorded even when the item has no shown cell; the delegate still hears of the highlight.
    m_pressed = indexPath;
    if (CollectionViewCell *cell = m_cells.value(indexPath))
        cell->setHighlighted(true);
    if (CollectionViewDelegate *d = delegate())
        d->didHighlightItemAtIndexPath(this, indexPath);
}

void CollectionView::_cancelHeldTouch()
{
    // Cancelling handle 0 does nothing.
    Clock::cancel(m_touchDelayHandle);
    m_touchDelayHandle = 0;
}

void CollectionView::contentReleased(QPointF point)
{
    // A tap quicker than the hold-back: the item gets the touch now, then its release.
    if (m_touchDelayHandle) {
        // A release before the hold-back ended gives the item its highlight now, then handles the
        // release as usual.
        _cancelHeldTouch();
        QPointer<CollectionView> self(this);
        _beginTouchOnItem(m_touchPath);
        if (!self)
            return;
    }
    if (!m_pressed)
        return;
    const IndexPath pressed = *m_pressed;
    // A tap counts only when the release lands on the pressed item; anywhere else the highlight
    // just ends.
    if (indexPathForItemAtPoint(point) == pressed && m_allowsSelection)
        _tapped(pressed);
    else
        _unhighlight();
}

void CollectionView::contentTouchCancelled()
{
    // A cancelled touch neither highlights nor selects.
    _cancelHeldTouch();
    _unhighlight();
}

void CollectionView::_tapped(IndexPath indexPath)
{
    QPointer<CollectionView> self(this);
    // A tap on a selected item deselects it where several may be selected; in single selection it stays selected
    // and is reported selected again.
    if (m_allowsMultipleSelection && m_selected.contains(indexPath)) {
        CollectionViewDelegate *d = delegate();
        // The delegate is asked before the highlight ends, and the answer holds even if it changes
        // while the highlight ends.
        const bool allowed = !d || d->shouldDeselectItemAtIndexPath(this, indexPath);
        if (!self)
            return;
        _unhighlight();
        if (!self || !allowed)
            return;
        _deselect(indexPath);
        if (CollectionViewDelegate *d = delegate())
            d->didDeselectItemAtIndexPath(this, indexPath);
        return;
    }

    bool allowed = true;
    if (CollectionViewDelegate *d = delegate())
        allowed = d->shouldSelectItemAtIndexPath(this, indexPath);
    if (!self)
        return;
    QList<IndexPath> others;
    // In single selection every other selected item must allow deselection, or the tap changes
    // nothing; the first refusal stops the asking.
    if (allowed && !m_allowsMultipleSelection) {
        for (const IndexPath &other : indexPathsForSelectedItems()) {
            if (other == indexPath)
                continue;
            others.append(other);
            if (CollectionViewDelegate *d = delegate(); d && !d->shouldDeselectItemAtIndexPath(this, other)) {
                allowed = false;
                break;
            }
            if (!self)
                return;
        }
    }
    if (!self)
        return;
    // The highlight ends whether or not the selection goes ahead.
    _unhighlight();
    if (!self || !allowed)
        return;
    // Others are deselected and reported before the new item is selected and reported.
    for (const IndexPath &other : std::as_const(others)) {
        _deselect(other);
        if (CollectionViewDelegate *d = delegate())
            d->didDeselectItemAtIndexPath(this, other);
        if (!self)
            return;
    }
    // A tap on the item already selected in single selection selects and reports it again.
    _select(indexPath);
    if (CollectionViewDelegate *d = delegate())
        d->didSelectItemAtIndexPath(this, indexPath);
}

// --- Scrolling to an item ----------------------------------------------------------------------------------------

void CollectionView::showEvent(QShowEvent *event)
{
    ScrollView::showEvent(event);
    if (!m_pendingScroll)
        return;
    // Scrolling clears the pending request, so it is copied first and put back afterwards.
    const PendingScroll pending = *m_pendingScroll;
    scrollToItemAtIndexPath(pending.indexPath, pending.position, false);
    // Layouts may still size the grid while it is being shown: it keeps the item in place until then.
    m_pendingScroll = pending;
    // The request stays until the event loop comes back, so resizes while the grid is being shown
    // scroll to the item again.
    QMetaObject::invokeMethod(
        this, [this] { m_pendingScroll.reset(); }, Qt::QueuedConnection);
}

void CollectionView::resizeEvent(QResizeEvent *event)
{
    ScrollView::resizeEvent(event);
    // A hidden grid waits for showEvent; a visible one scrolls again and keeps the request.
    if (m_pendingScroll && isVisible()) {
        const PendingScroll pending = *m_pendingScroll;
        scrollToItemAtIndexPath(pending.indexPath, pending.position, false);
        m_pendingScroll = pending;
    }
}

void CollectionView::scrollToItemAtIndexPath(IndexPath indexPath, ScrollPosition atScrollPosition, bool animated)
{
    // A new request replaces any pending one.
    m_pendingScroll.reset();
    // A hidden grid only remembers the request, which showEvent carries out.
    if (!isVisible()) {
        m_pendingScroll = PendingScroll{indexPath, atScrollPosition};
        return;
    }
    // Lays the grid out first, so the frame is current; an item that does not exist leaves the
    // offset alone.
    const std::optional<CollectionViewLayoutAttributes> a = layoutAttributesForItemAtIndexPath(indexPath);
    if (!a)
        return;
    const QRectF f = a->frame;
    const EdgeInsets in = appliedContentInset();
    const QPointF offset = contentOffset();
    QPointF target = offset;
    // The visible area inside the inset, along one axis: [offset + insetStart, offset + size - insetEnd].
    auto place = [](qreal current, qreal start, qreal end, qreal size, qreal insetStart, qreal insetEnd, bool toStart,
                    bool centred, bool toEnd) {
        // Each axis moves as little as shows the item. An item from 500 to 600 in a view 400 high
        // at offset 0 with no insets gives min(500, 200) = 200, so its bottom edge meets the
        // view's bottom edge.
        if (toStart)
            return start - insetStart;
        if (centred)
            return (start + end) / 2 - insetStart - (size - insetStart - insetEnd) / 2;
        if (toEnd)
            return end - size + insetEnd;
        // The least that shows it.
        if (start < current + insetStart)
            return start - insetStart;
        if (end > current + size - insetEnd)
            return std::min(start - insetStart, end - size + insetEnd);
        return current;
    };
    const ScrollPosition p = atScrollPosition;
    // ScrollPositionNone moves both axes by the least amount; a vertical-only position leaves x
    // where it is, and a horizontal-only one leaves y.
    const bool anyVertical =
        p.testAnyFlags(ScrollPositionTop | ScrollPositionCenteredVertically | ScrollPositionBottom);
    const bool anyHorizontal =
        p.testAnyFlags(ScrollPositionLeft | ScrollPositionCenteredHorizontally | ScrollPositionRight);
    if (anyVertical || p == ScrollPositionNone)
        target.setY(place(offset.y(), f.top(), f.bottom(), height(), in.top, in.bottom, p.testFlag(ScrollPositionTop),
                          p.testFlag(ScrollPositionCenteredVertically), p.testFlag(ScrollPositionBottom)));
    if (anyHorizontal || p == ScrollPositionNone)
        target.setX(place(offset.x(), f.left(), f.right(), width(), in.left, in.right, p.testFlag(ScrollPositionLeft),
                          p.testFlag(ScrollPositionCenteredHorizontally), p.testFlag(ScrollPositionRight)));
    const QPointF lo = minimumContentOffset(), hi = maximumContentOffset();
    // The target is clamped to the scrollable range, so an item near an end cannot be scrolled
    // past it.
    target = QPointF(std::clamp(target.x(), lo.x(), hi.x()), std::clamp(target.y(), lo.y(), hi.y()));
    if (target != offset)
        setContentOffset(target, animated);
}
