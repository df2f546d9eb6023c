#pragma once

#include "platform/collectionview.h"
#include "platform/longpressrecognizer.h"

#include <QPointer>
#include <QVariantList>
#include <optional>

class ZBDragCellCollectionView;
class Timer;

// The owner's data behind a reorderable grid: one flat list (one section) or a list of lists (one per section), one
// element per cell in cell order. No answer means the grid has no data to reorder.
class ZBDragCellCollectionViewDataSource
{
public:
    virtual ~ZBDragCellCollectionViewDataSource() = default;
    virtual std::optional<QVariantList> dataSourceArrayOfCollectionView(ZBDragCellCollectionView *collectionView)
    {
        Q_UNUSED(collectionView);
        return std::nullopt;
    }
};

// What the owner of a reorderable grid hears of a drag; every method is optional.
class ZBDragCellCollectionViewDelegate
{
public:
    virtual ~ZBDragCellCollectionViewDelegate() = default;
    // A long press was just recognised (before any snapshot exists).
    virtual void longpressGesturenBegan() {}
    virtual void dragCellCollectionViewCellWillBeginMoveAtIndexPath(ZBDragCellCollectionView *collectionView,
                                                                     IndexPath indexPath)
    {
        Q_UNUSED(collectionView);
        Q_UNUSED(indexPath);
    }
    virtual void dragCellCollectionViewCellisMoving(ZBDragCellCollectionView *collectionView)
    {
        Q_UNUSED(collectionView);
    }
    // The reordered data, in the shape of the data source's list: the owner adopts it before the cell moves.
    virtual void dragCellCollectionViewNewDataArrayAfterMove(ZBDragCellCollectionView *collectionView,
                                                             const QVariantList &newDataArray)
    {
        Q_UNUSED(collectionView);
        Q_UNUSED(newDataArray);
    }
    virtual void dragCellCollectionViewMoveCell(ZBDragCellCollectionView *collectionView, IndexPath fromIndexPath,
                                                IndexPath toIndexPath)
    {
        Q_UNUSED(collectionView);
        Q_UNUSED(fromIndexPath);
        Q_UNUSED(toIndexPath);
    }
    virtual void dragCellCollectionViewCellEndMoving(ZBDragCellCollectionView *collectionView)
    {
        Q_UNUSED(collectionView);
    }
    // Take in uploadDatas, if it holds anything (sent after every drag and whenever uploadDatas is set outside one).
    virtual void dragCellCollectionViewAddNewItem(ZBDragCellCollectionView *collectionView)
    {
        Q_UNUSED(collectionView);
    }
};

// A photo grid whose items are reordered by a long press and a drag: the pressed cell gives way to a floating snapshot
// that follows the finger, the cells it passes make room, the owner's list is reordered in step, and the grid scrolls
// by itself while the snapshot touches an edge of the visible area. Items handed in through uploadDatas while a drag
// runs are announced only when it ends. The grid's data source and delegate may also implement the two drag
// protocols above; the grid uses what they implement.
class ZBDragCellCollectionView : public CollectionView
{
    Q_OBJECT
public:
    explicit ZBDragCellCollectionView(CollectionViewLayout *layout, QWidget *parent = nullptr);
    explicit ZBDragCellCollectionView(QWidget *parent = nullptr);
    ~ZBDragCellCollectionView() override;

    double minimumPressDuration() const { return m_minimumPressDuration; }
    void setMinimumPressDuration(double seconds);
    bool edgeScrollEable() const { return m_edgeScrollEable; }
    void setEdgeScrollEable(bool on) { m_edgeScrollEable = on; }
    bool shakeWhenMoveing() const { return m_shakeWhenMoveing; }
    void setShakeWhenMoveing(bool on) { m_shakeWhenMoveing = on; }
    // Degrees, kept between 1 and 10.
    double shakeLevel() const { return m_shakeLevel; }
    void setShakeLevel(double degrees);
    bool isEditing() const { return m_editing; }
    QVariantList uploadDatas() const { return m_uploadDatas; }
    void setUploadDatas(const QVariantList &items);
    bool isMoveing() const { return m_isMoveing; }

    // Editing mode: any press on an item drags at once.
    void zb_enterEditingModel();
    void zb_stopEditingModel();

    LongPressRecognizer *longPressGesture() const { return m_longPressGesture; }
    // The floating snapshot during a drag (a child of the content), or none.
    QWidget *tempMoveCell() const { return m_tempMoveCell; }
    // 0 none, 1 left, 2 right, 3 up, 4 down: where the grid scrolls at the next refresh.
    int scrollDirection() const { return m_scrollDirection; }
    // Whether a cell (or the snapshot) wobbles.
    static bool isShaking(const QWidget *view);

    static constexpr int dimmingViewTag = 2004;
    static constexpr qreal edgeScrollStep = 4;
    static inline const QString touchCountKey = QStringLiteral("gestureBegan->numberOfTouches");

private:
    void zbp_initializeProperty();
    void zbp_addGesture();
    void zbp_longPressed(LongPressRecognizer::State state);
    void zbp_gestureBegan();
    void zbp_lift();
    void zbp_gestureChange();
    void zbp_gestureEndOrCancle();
    void zbp_moveCell();
    void zbp_updateDataSource();
    void zbp_setEdgeTimer();
    void zbp_stopEdgeTimer();
    void zbp_edgeScroll();
    void zbp_setScrollDirection();
    void zbp_shakeAllCell();
    void zbp_stopShakeAllCell();
    void zbp_observeOffset(bool observe);
    ZBDragCellCollectionViewDataSource *dragDataSource() const;
    ZBDragCellCollectionViewDelegate *dragDelegate() const;

    double m_minimumPressDuration = 0.5;
    bool m_edgeScrollEable = true;
    bool m_shakeWhenMoveing = false;
    double m_shakeLevel = 4.0;
    bool m_editing = false;
    QVariantList m_uploadDatas;
    bool m_isMoveing = false;

    IndexPath m_originalIndexPath;
    IndexPath m_moveIndexPath;
    QPointer<QWidget> m_tempMoveCell;
    QPointer<CollectionViewCell> m_hiddenCell;
    QPointer<LongPressRecognizer> m_longPressGesture;
    Timer *m_edgeTimer = nullptr;
    QPointF m_lastPoint;
    int m_scrollDirection = 0;
    double m_oldMinimumPressDuration = 0.5;
    bool m_observering = false;
    QMetaObject::Connection m_offsetConnection;
};
