/*
 * A collection view in which a long press lifts a cell and drags it to a new place. Began sets
 * m_isMoveing and, 0.1 s later, zbp_lift hides the cell and floats a snapshot of it. Each Changed
 * event moves the snapshot by the finger's movement and swaps it with the visible cell whose
 * centre it covers. On each swap the delegate gets the rebuilt data list and is told of the move.
 * Ended or Cancelled animates the snapshot onto the cell and shows the cell again. While lifted, a
 * display-tick timer scrolls whenever the snapshot nears an edge. Cells wobble in editing mode, or
 * during a drag when shaking is on. The delegate and data source are the collection's own, reached
 * by dynamic_cast, and are skipped when they lack the drag interfaces.
 */
#include "works/authoring/ZBDragCellCollectionView.h"

#include "platform/background.h"
#include "platform/clock.h"
#include "platform/crashreporter.h"
#include "platform/dispatch.h"
#include "platform/viewcontroller.h"
#include "platform/viewtransform.h"

#include <QPainter>
#include <QPixmap>
#include <cmath>

namespace {

// The lifted picture of a cell: the cell as it was drawn at the moment of lifting.
class DragSnapshot : public QWidget
{
public:
    DragSnapshot(const QPixmap &picture, QWidget *parent) : QWidget(parent), m_picture(picture)
    {
        // Mouse events pass through the snapshot, so the press keeps reaching the view underneath
        // while the snapshot follows the finger.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The picture is stretched to the widget's rect, so resizing the snapshot scales the
        // picture with it.
        painter.drawPixmap(rect(), m_picture);
    }

private:
    QPixmap m_picture;
};

QPointF centreOf(const QWidget *view)
{
    return QRectF(view->geometry()).center();
}

void moveCentre(QWidget *view, QPointF centre)
{
    // The position is rounded so the centre lands as near as the pixel grid allows. For example,
    // centre (100.4, 50) with size 80×40 moves the view to (60, 30).
    view->move(QPoint(int(std::lround(centre.x() - view->width() / 2.0)),
                      int(std::lround(centre.y() - view->height() / 2.0))));
}

} // namespace

ZBDragCellCollectionView::ZBDragCellCollectionView(CollectionViewLayout *layout, QWidget *parent)
    : CollectionView(layout, parent)
{
    // The properties are set before the gesture is added, because zbp_addGesture reads
    // m_minimumPressDuration.
    zbp_initializeProperty();
    zbp_addGesture();
}

ZBDragCellCollectionView::ZBDragCellCollectionView(QWidget *parent)
    : CollectionView(parent)
{
    zbp_initializeProperty();
    zbp_addGesture();
}

ZBDragCellCollectionView::~ZBDragCellCollectionView()
{
    // Stops the timer and the scroll connection, and removes the crash-report value zbp_lift may
    // have set.
    zbp_stopEdgeTimer();
    zbp_observeOffset(false);
    CrashReporter::shared().removeUserData(touchCountKey);
}

void ZBDragCellCollectionView::zbp_initializeProperty()
{
    // Defaults: a 0.5 s press, edge scrolling on, no shaking, and a 4° swing.
    m_minimumPressDuration = 0.5;
    m_edgeScrollEable = true;
    m_shakeWhenMoveing = false;
    m_shakeLevel = 4.0;
    m_isMoveing = false;
}

void ZBDragCellCollectionView::zbp_addGesture()
{
    auto *press = new LongPressRecognizer(this);
    press->setMinimumPressDuration(m_minimumPressDuration);
    // A press on empty space (the gaps, the footer) never starts a drag.
    QPointer<ZBDragCellCollectionView> self(this);
    // At each press the recognizer is enabled only when an item lies under the point, taken in
    // content coordinates by adding the offset.
    press->setPressHook([self](QPointF point) {
        if (self && self->m_longPressGesture)
            self->m_longPressGesture->setEnabled(self->indexPathForItemAtPoint(point + self->contentOffset())
                                                     .has_value());
    });
    connect(press, &LongPressRecognizer::stateChanged, this,
            [this](LongPressRecognizer::State state) { zbp_longPressed(state); });
    m_longPressGesture = press;
}

void ZBDragCellCollectionView::setMinimumPressDuration(double seconds)
{
    m_minimumPressDuration = seconds;
    if (m_longPressGesture)
        m_longPressGesture->setMinimumPressDuration(seconds);
}

void ZBDragCellCollectionView::setShakeLevel(double degrees)
{
    // NaN falls back to 4, then the value is held within 1–10. For example, 15 becomes 10 and 0.5
    // becomes 1.
    if (std::isnan(degrees))
        degrees = 4.0;
    m_shakeLevel = std::clamp(degrees, 1.0, 10.0);
}

ZBDragCellCollectionViewDataSource *ZBDragCellCollectionView::dragDataSource() const
{
    return dynamic_cast<ZBDragCellCollectionViewDataSource *>(dataSource());
}

ZBDragCellCollectionViewDelegate *ZBDragCellCollectionView::dragDelegate() const
{
    return dynamic_cast<ZBDragCellCollectionViewDelegate *>(delegate());
}

void ZBDragCellCollectionView::zbp_longPressed(LongPressRecognizer::State state)
{
    switch (state) {
    case LongPressRecognizer::State::Began:
        m_isMoveing = true;
        zbp_gestureBegan();
        break;
    case LongPressRecognizer::State::Changed:
        zbp_gestureChange();
        break;
    case LongPressRecognizer::State::Ended:
    case LongPressRecognizer::State::Cancelled: {
        // The end handling calls the delegate, which may destroy this view. m_isMoveing is cleared
        // afterwards, and AddNewItem then lets the delegate take in uploads that setUploadDatas
        // held back during the drag.
        QPointer<ZBDragCellCollectionView> self(this);
        zbp_gestureEndOrCancle();
        if (!self)
            return;
        m_isMoveing = false;
        if (auto *owner = dragDelegate())
            owner->dragCellCollectionViewAddNewItem(this);
        break;
    }
    default:
        break;
    }
}

void ZBDragCellCollectionView::zbp_gestureBegan()
{
    if (auto *owner = dragDelegate())
        owner->longpressGesturenBegan();
    // The lift waits 0.1 s after Began; zbp_lift rechecks the touch because the finger may have
    // left by then.
    Dispatch::after(0.1, this, [this] { zbp_lift(); });
}

void ZBDragCellCollectionView::zbp_lift()
{
    if (!m_longPressGesture)
        return;
    // No touch remains, so nothing is lifted; the count is recorded under touchCountKey.
    if (m_longPressGesture->numberOfTouches() == 0) {
        // The finger left within the moment before lifting: worth knowing when a report comes in.
        CrashReporter::shared().setUserData(QString::asprintf("%ld", long(m_longPressGesture->numberOfTouches())),
                                            touchCountKey);
        return;
    }
    const QPointF point = m_longPressGesture->locationInView(this) + contentOffset();
    // A point at or beyond the top-left corner on both axes is ignored.
    if (point.x() <= 0 && point.y() <= 0)
        return;
    const std::optional<IndexPath> path = indexPathForItemAtPoint(point);
    if (!path)
        return;
    m_originalIndexPath = *path;
    if (auto *source = dragDataSource()) {
        const std::optional<QVariantList> data = source->dataSourceArrayOfCollectionView(this);
        if (data) {
            // The list of the pressed item's section when the data is sectioned.
            qsizetype count = data->size();
            // When the first entry is itself a list, the data is sectioned and the pressed
            // section's list is counted. For example, [[a,b],[c]] with path (1,1) gives a count of
            // 1, so row 1 is past the data and no lift happens.
            if (!data->isEmpty() && data->first().canConvert<QVariantList>()
                && data->first().userType() == QMetaType::QVariantList)
                count = path->section < data->size() ? data->at(path->section).toList().size() : 0;
            if (path->row >= count)
                return;
        }
    }
    CollectionViewCell *cell = cellForItemAtIndexPath(*path);
    if (!cell)
        return;

    // The snapshot goes at the cell's geometry in the content view and the cell is hidden.
    // m_hiddenCell lets the end show it again even if its path then has no cell.
    auto *snapshot = new DragSnapshot(cell->grab(), contentView());
    snapshot->setGeometry(cell->geometry());
    snapshot->show();
    snapshot->raise();
    cell->hide();
    m_hiddenCell = cell;
    m_tempMoveCell = snapshot;
    zbp_setEdgeTimer();
    // In editing mode the cells already swing, so the swing and the scroll observation start here
    // only outside it.
    if (m_shakeWhenMoveing && !m_editing) {
        zbp_shakeAllCell();
        zbp_observeOffset(true);
    }
    // The baseline from which each Changed event measures the finger's movement.
    m_lastPoint = m_longPressGesture->locationOfTouch(0, this) + contentOffset();
    QPointer<ZBDragCellCollectionView> self(this);
    if (auto *owner = dragDelegate())
        owner->dragCellCollectionViewCellWillBeginMoveAtIndexPath(this, m_originalIndexPath);
    // The delegate's callback may destroy this view or end the drag, so the grow and the dimming
    // are applied only if both remain.
    if (!self || !m_tempMoveCell)
        return;
    Bounce::play(snapshot, Bounce::Kind::Grow);
    auto *dimming = new QWidget(snapshot);
    dimming->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A 30% black layer over the snapshot, so 0.3×255 rounds to 77. Its tag lets the end remove
    // it.
    fillBackground(dimming, QColor(0, 0, 0, int(std::lround(0.3 * 255))));
    dimming->setGeometry(snapshot->rect());
    ViewTags::setTag(dimming, dimmingViewTag);
    dimming->show();
}

void ZBDragCellCollectionView::zbp_gestureChange()
{
    QPointer<ZBDragCellCollectionView> self(this);
    if (auto *owner = dragDelegate())
        owner->dragCellCollectionViewCellisMoving(this);
    if (!self || !m_tempMoveCell || !m_longPressGesture)
        return;
    const QPointF now = m_longPressGesture->locationOfTouch(0, this) + contentOffset();
    // The snapshot moves by the finger's movement, not to the finger, so the point where the cell
    // was grabbed stays under the finger.
    moveCentre(m_tempMoveCell, centreOf(m_tempMoveCell) + (now - m_lastPoint));
    m_lastPoint = now;
    zbp_moveCell();
}

void ZBDragCellCollectionView::zbp_moveCell()
{
    if (!m_tempMoveCell)
        return;
    const QPointF centre = centreOf(m_tempMoveCell);
    const qreal halfWidth = m_tempMoveCell->width() / 2.0;
    const qreal halfHeight = m_tempMoveCell->height() / 2.0;
    std::optional<IndexPath> target;
    // The first visible cell, other than the dragged one, whose centre lies inside the snapshot's
    // rect becomes the target; if none does, nothing moves.
    for (CollectionViewCell *cell : visibleCells()) {
        const std::optional<IndexPath> path = indexPathForCell(cell);
        if (!path || *path == m_originalIndexPath)
            continue;
        const QPointF c = centreOf(cell);
        if (std::abs(c.x() - centre.x()) <= halfWidth && std::abs(c.y() - centre.y()) <= halfHeight) {
            target = path;
            break;
        }
    }
    if (!target)
        return;
    m_moveIndexPath = *target;
    QPointer<ZBDragCellCollectionView> self(this);
    // The data list is rebuilt before the view moves the item. Afterwards m_originalIndexPath
    // follows the item, so the next swap starts from its new place.
    zbp_updateDataSource();
    if (!self)
        return;
    moveItemAtIndexPath(m_originalIndexPath, m_moveIndexPath);
    if (auto *owner = dragDelegate())
        owner->dragCellCollectionViewMoveCell(this, m_originalIndexPath, m_moveIndexPath);
    if (!self)
        return;
    m_originalIndexPath = m_moveIndexPath;
}

void ZBDragCellCollectionView::zbp_updateDataSource()
{
    QVariantList data;
    if (auto *source = dragDataSource())
        data = source->dataSourceArrayOfCollectionView(this).value_or(QVariantList());
    // The data counts as sectioned when the view has several sections, or one section whose data
    // starts with a list.
    const bool sectioned = numberOfSections() > 1
                           || (numberOfSections() == 1 && !data.isEmpty()
                               && data.first().userType() == QMetaType::QVariantList);
    const IndexPath from = m_originalIndexPath;
    const IndexPath to = m_moveIndexPath;
    auto walk = [&](QVariantList &list) {
        if (from.row < 0 || from.row >= list.size() || to.row < 0 || to.row >= list.size())
            return;
        // Adjacent swaps shift the items in between by one. For example, [a,b,c,d] moved from 0 to
        // 2 becomes [b,c,a,d]. An out-of-range row leaves the list as it is.
        if (from.row < to.row)
            for (int i = from.row; i < to.row; ++i)
                list.swapItemsAt(i, i + 1);
        else
            for (int i = from.row; i > to.row; --i)
                list.swapItemsAt(i, i - 1);
    };
    if (!sectioned) {
        walk(data);
    } else if (from.section >= 0 && from.section < data.size() && to.section >= 0 && to.section < data.size()) {
        if (from.section == to.section) {
            QVariantList list = data.at(from.section).toList();
            walk(list);
            data[from.section] = list;
        } else {
            // A move across sections takes the item out of one list and inserts it into the other
            // at a clamped row. For example, row 5 in a 3-item list inserts at 3.
            QVariantList source = data.at(from.section).toList();
            QVariantList target = data.at(to.section).toList();
            if (from.row >= 0 && from.row < source.size()) {
                // Taken out by its place, so that an equal item elsewhere in the section stays.
                const QVariant item = source.takeAt(from.row);
                target.insert(std::clamp<qsizetype>(to.row, 0, target.size()), item);
                data[from.section] = source;
                data[to.section] = target;
            }
        }
    }
    // The delegate receives the whole list, even when an out-of-range path left it unchanged.
    if (auto *owner = dragDelegate())
        owner->dragCellCollectionViewNewDataArrayAfterMove(this, data);
}

void ZBDragCellCollectionView::zbp_gestureEndOrCancle()
{
    QPointer<QWidget> snapshot = m_tempMoveCell;
    if (snapshot)
        delete ViewTags::viewWithTag(snapshot, dimmingViewTag);
    // The cell at the item's current path is preferred; the hidden cell is the fallback when that
    // path has no cell.
    QPointer<CollectionViewCell> cell = cellForItemAtIndexPath(m_originalIndexPath);
    if (!cell)
        cell = m_hiddenCell;
    // The view ignores the mouse until finish runs, so no new press can start during the 250 ms
    // return.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    zbp_stopEdgeTimer();
    QPointer<ZBDragCellCollectionView> self(this);
    if (auto *owner = dragDelegate())
        owner->dragCellCollectionViewCellEndMoving(this);
    if (!self)
        return;
    auto finish = [self, snapshot, cell] {
        if (!self)
            return;
        self->zbp_stopShakeAllCell();
        if (snapshot)
            snapshot->deleteLater();
        // m_tempMoveCell is cleared only if it still holds this snapshot, so one placed by a later
        // lift stays.
        if (snapshot && self->m_tempMoveCell == snapshot)
            self->m_tempMoveCell = nullptr;
        if (cell)
            cell->show();
        // A hidden cell that is not the target cell is shown too, so no cell stays hidden after a
        // drag.
        if (self->m_hiddenCell && self->m_hiddenCell != cell)
            self->m_hiddenCell->show();
        self->m_hiddenCell = nullptr;
        self->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    };
    if (snapshot && cell) {
        // The snapshot has the cell's size: its centre reaches the cell's as its corner reaches the cell's corner.
        Animations::animate(snapshot, "pos", cell->geometry().topLeft(), 250, finish);
    } else {
        finish();
    }
}

void ZBDragCellCollectionView::setUploadDatas(const QVariantList &items)
{
    // New items are appended when both lists are non-empty; otherwise they replace the list. For
    // example, [a] with [b,c] gives [a,b,c], while [a] with [] gives [].
    if (!m_uploadDatas.isEmpty() && !items.isEmpty())
        m_uploadDatas.append(items);
    else
        m_uploadDatas = items;
    // During a drag the delegate is not told; the drag's end tells it.
    if (!m_isMoveing)
        if (auto *owner = dragDelegate())
            owner->dragCellCollectionViewAddNewItem(this);
}

// --- Edge scrolling ---------------------------------------------------------------------------------------------

void ZBDragCellCollectionView::zbp_setEdgeTimer()
{
    // Only one timer exists at a time, and none starts when edge scrolling is off.
    if (!m_edgeScrollEable || m_edgeTimer)
        return;
    m_edgeTimer = new Timer(this);
    connect(m_edgeTimer, &Timer::timeout, this, [this] { zbp_edgeScroll(); });
    m_edgeTimer->start(kDisplayTickMs, true);
}

void ZBDragCellCollectionView::zbp_stopEdgeTimer()
{
    if (!m_edgeTimer)
        return;
    m_edgeTimer->stop();
    // deleteLater, because this can run from inside the timer's own timeout.
    m_edgeTimer->deleteLater();
    m_edgeTimer = nullptr;
}

void ZBDragCellCollectionView::zbp_setScrollDirection()
{
    // Direction 1 is left, 2 right, 3 up and 4 down; 0 means no scroll. Each later check overrides
    // an earlier one, so left beats right and horizontal beats vertical.
    m_scrollDirection = 0;
    if (!m_tempMoveCell)
        return;
    const QPointF centre = centreOf(m_tempMoveCell);
    const qreal halfWidth = m_tempMoveCell->width() / 2.0;
    const qreal halfHeight = m_tempMoveCell->height() / 2.0;
    const QPointF offset = contentOffset();
    const QSizeF content = contentSize();
    const qreal bottom = height() + offset.y();
    const qreal right = width() + offset.x();
    // The snapshot is near the bottom when its centre is less than half its height from the
    // visible bottom and more content lies below. For example, height 500 and offset.y 200 give a
    // bottom of 700; a centre.y of 660 with halfHeight 50 is 40 away, so with content 1000 high
    // this gives 4.
    if (bottom - centre.y() < halfHeight && bottom < content.height())
        m_scrollDirection = 4;
    if (centre.y() - offset.y() < halfHeight && offset.y() > 0)
        m_scrollDirection = 3;
    if (right - centre.x() < halfWidth && right < content.width())
        m_scrollDirection = 2;
    if (centre.x() - offset.x() < halfWidth && offset.x() > 0)
        m_scrollDirection = 1;
}

void ZBDragCellCollectionView::zbp_edgeScroll()
{
    zbp_setScrollDirection();
    if (m_scrollDirection == 0 || !m_tempMoveCell)
        return;
    QPointF step;
    switch (m_scrollDirection) {
    case 1: step = QPointF(-edgeScrollStep, 0); break;
    case 2: step = QPointF(edgeScrollStep, 0); break;
    case 3: step = QPointF(0, -edgeScrollStep); break;
    default: step = QPointF(0, edgeScrollStep); break;
    }
    QPointer<QWidget> snapshot = m_tempMoveCell;
    // The content and the snapshot move by the same step, and so does m_lastPoint. The snapshot
    // keeps its place on screen and the next finger delta does not jump.
    setContentOffset(contentOffset() + step, false);
    // Scrolling may delete the snapshot, so it is rechecked before it is moved.
    if (!snapshot)
        return;
    moveCentre(snapshot, centreOf(snapshot) + step);
    m_lastPoint += step;
}

// --- Wobbling and editing ---------------------------------------------------------------------------------------

bool ZBDragCellCollectionView::isShaking(const QWidget *view)
{
    return Wobble::isWobbling(view);
}

void ZBDragCellCollectionView::zbp_shakeAllCell()
{
    // Rotation between -L and +L radians, 0.2 s a swing, without end; cells that already swing keep their swing.
    const double radians = m_shakeLevel * M_PI / 180.0;
    QList<QWidget *> views;
    for (CollectionViewCell *cell : visibleCells())
        views.append(cell);
    if (m_tempMoveCell)
        views.append(m_tempMoveCell);
    for (QWidget *view : views)
        Wobble::start(view, radians);
}

void ZBDragCellCollectionView::zbp_stopShakeAllCell()
{
    // Nothing stops while editing keeps the cells swinging, or when shaking was never on.
    if (!m_shakeWhenMoveing || m_editing)
        return;
    for (CollectionViewCell *cell : visibleCells())
        Wobble::stop(cell);
    if (m_tempMoveCell)
        Wobble::stop(m_tempMoveCell);
    zbp_observeOffset(false);
}

void ZBDragCellCollectionView::zbp_observeOffset(bool observe)
{
    // Asking for the current state again does nothing, so no second connection is made.
    if (observe == m_observering)
        return;
    m_observering = observe;
    if (observe)
        // Cells scrolled into view start swinging too.
        m_offsetConnection = connect(this, &ScrollView::didScroll, this, [this] { zbp_shakeAllCell(); });
    else
        disconnect(m_offsetConnection);
}

void ZBDragCellCollectionView::zb_enterEditingModel()
{
    if (m_editing)
        return;
    m_editing = true;
    // The press time is remembered and set to zero, so in editing mode a touch lifts a cell at
    // once.
    m_oldMinimumPressDuration = m_longPressGesture ? m_longPressGesture->minimumPressDuration() : m_minimumPressDuration;
    if (m_longPressGesture)
        m_longPressGesture->setMinimumPressDuration(0);
    if (m_shakeWhenMoveing) {
        zbp_shakeAllCell();
        zbp_observeOffset(true);
    }
}

void ZBDragCellCollectionView::zb_stopEditingModel()
{
    if (!m_editing)
        return;
    m_editing = false;
    if (m_longPressGesture)
        m_longPressGesture->setMinimumPressDuration(m_oldMinimumPressDuration);
    // m_editing is already false here, so the swinging stops and the scroll observation ends.
    zbp_stopShakeAllCell();
}
