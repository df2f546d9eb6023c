#pragma once

#include "platform/indexpath.h"
#include "platform/rowfocus.h"
#include "platform/scrollview.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>
#include <QWidget>
#include <functional>
#include <optional>

class CollectionView;
class CollectionViewLayout;

// The kinds of supplementary view the flow layout places around a section's items.
inline const QString CollectionElementKindSectionHeader = QStringLiteral("CollectionElementKindSectionHeader");
inline const QString CollectionElementKindSectionFooter = QStringLiteral("CollectionElementKindSectionFooter");

// A view the collection view recycles: created by the factory registered for its reuse identifier, handed back to
// the data source by dequeue once it has left the visible area.
class CollectionReusableView : public QWidget
{
    Q_OBJECT
public:
    explicit CollectionReusableView(QWidget *parent = nullptr);

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    // Runs just before a recycled view is handed out again: clear what the last item left behind.
    virtual void prepareForReuse() {}

private:
    friend class CollectionView;
    QString m_reuseIdentifier;
};

// One item of a grid. Subclasses put their views in contentView(); the collection view sizes the cell to the
// layout's frame and tells it when it is highlighted (a finger is on it) and selected. A child that takes presses
// itself (a button) keeps them from the grid: a tap on it neither highlights nor selects the item.
class CollectionViewCell : public CollectionReusableView
{
    Q_OBJECT
public:
    explicit CollectionViewCell(QWidget *parent = nullptr);

    QWidget *contentView() const { return m_contentView; }
    // Behind the content; the selected background shows while the cell is selected or highlighted. The cell takes
    // ownership; a previous view is deleted.
    QWidget *backgroundView() const { return m_backgroundView; }
    void setBackgroundView(QWidget *view);
    QWidget *selectedBackgroundView() const { return m_selectedBackgroundView; }
    void setSelectedBackgroundView(QWidget *view);

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);

    // Clears the selected and highlighted looks; subclasses that override call it.
    void prepareForReuse() override;

    // Where a touch at point (the cell's coordinates) goes: inside the cell, the child under it or the cell itself;
    // outside, nowhere. A cell may answer for points outside itself (a button that sticks out of it, whose outer part
    // cannot show): the grid sends a touch that lands on no cell to the view a cell answers.
    virtual QWidget *hitTest(QPointF point);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _updateBackgrounds();

    QWidget *m_contentView = nullptr;
    QPointer<QWidget> m_backgroundView;
    QPointer<QWidget> m_selectedBackgroundView;
    bool m_selected = false;
    bool m_highlighted = false;
};

// What a grid shows. The first two are required; the rest are optional.
class CollectionViewDataSource
{
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfItemsInSection(CollectionView *collectionView, int section) = 0;
    // Usually a cell from collectionView->dequeueReusableCell(identifier, indexPath), filled for the item.
    virtual CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) = 0;
    virtual int numberOfSectionsInCollectionView(CollectionView *collectionView)
    {
        Q_UNUSED(collectionView);
        return 1;
    }
    // What tells the item from every other (the id of its data), for the keyboard: an item that holds the focus when
    // the items are read again hands it to the item with the same key then, wherever that stands, or to the grid
    // itself when it is gone. None (the default) tells nothing: the focus then stays on the item's place only while
    // every section has as many items as before, and goes to the grid otherwise.
    virtual QVariant keyForItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath)
    {
        Q_UNUSED(collectionView);
        Q_UNUSED(indexPath);
        return {};
    }
    // A header or footer (kind), usually from dequeueReusableSupplementaryView; none shows nothing there.
    virtual CollectionReusableView *viewForSupplementaryElementOfKind(CollectionView *collectionView,
                                                                      const QString &kind, IndexPath indexPath)
    {
        Q_UNUSED(collectionView);
        Q_UNUSED(kind);
        Q_UNUSED(indexPath);
        return nullptr;
    }
};

// What a screen hears of its grid (and, as the scroll view's delegate, of its scrolling). Every method is optional.
class CollectionViewDelegate : public ScrollViewDelegate
{
public:
    // Asked when a finger comes down on an item; no means neither highlight nor selection for this touch.
    virtual bool shouldHighlightItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath);
    virtual void didHighlightItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath);
    virtual void didUnhighlightItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath);
    virtual bool shouldSelectItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath);
    virtual bool shouldDeselectItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath);
    virtual void didSelectItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath);
    virtual void didDeselectItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath);
    virtual void willDisplayCell(CollectionView *collectionView, CollectionViewCell *cell,
                                 IndexPath forItemAtIndexPath);
    virtual void didEndDisplayingCell(CollectionView *collectionView, CollectionViewCell *cell,
                                      IndexPath forItemAtIndexPath);
    virtual void willDisplaySupplementaryView(CollectionView *collectionView, CollectionReusableView *view,
                                              const QString &forElementKind, IndexPath atIndexPath);
    virtual void didEndDisplayingSupplementaryView(CollectionView *collectionView, CollectionReusableView *view,
                                                   const QString &forElementOfKind, IndexPath atIndexPath);
};

// The flow layout's questions to the grid's delegate, per section and per item. Each answers the layout's own
// setting unless overridden.
class CollectionViewDelegateFlowLayout : public CollectionViewDelegate
{
public:
    virtual QSizeF sizeForItemAtIndexPath(CollectionView *collectionView, CollectionViewLayout *layout,
                                          IndexPath indexPath);
    virtual EdgeInsets insetForSectionAtIndex(CollectionView *collectionView, CollectionViewLayout *layout,
                                              int section);
    virtual qreal minimumLineSpacingForSectionAtIndex(CollectionView *collectionView, CollectionViewLayout *layout,
                                                      int section);
    virtual qreal minimumInteritemSpacingForSectionAtIndex(CollectionView *collectionView, CollectionViewLayout *layout,
                                                           int section);
    virtual QSizeF referenceSizeForHeaderInSection(CollectionView *collectionView, CollectionViewLayout *layout,
                                                   int section);
    virtual QSizeF referenceSizeForFooterInSection(CollectionView *collectionView, CollectionViewLayout *layout,
                                                   int section);
};

// Where one element of the grid goes (content coordinates). elementKind is empty for an item's cell.
struct CollectionViewLayoutAttributes
{
    IndexPath indexPath;
    QString elementKind;
    QRectF frame;
    bool isCell() const { return elementKind.isEmpty(); }
};

// Decides where every item and supplementary view of a collection view goes. The collection view asks prepareLayout
// once after each invalidation, then as often as it likes for the elements in a rectangle.
class CollectionViewLayout : public QObject
{
    Q_OBJECT
public:
    explicit CollectionViewLayout(QObject *parent = nullptr);

    CollectionView *collectionView() const { return m_collectionView; }

    virtual void prepareLayout() {}
    virtual QSizeF collectionViewContentSize() const = 0;
    virtual QList<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const QRectF &rect) const = 0;
    virtual std::optional<CollectionViewLayoutAttributes>
    layoutAttributesForItemAtIndexPath(IndexPath indexPath) const = 0;
    virtual std::optional<CollectionViewLayoutAttributes>
    layoutAttributesForSupplementaryViewOfKind(const QString &kind, IndexPath indexPath) const = 0;

    // The layout no longer holds: the collection view prepares it again before it next places anything.
    void invalidateLayout();

private:
    friend class CollectionView;
    CollectionView *m_collectionView = nullptr;
};

// Items in lines, as many to a line as fit across the view: rows filled left to right when scrolling vertically,
// columns filled top to bottom when scrolling horizontally. Leftover room of a line is shared out between its
// items, so the items of a section that all have the same size stand in a true grid whose outer items touch the
// section insets: item (line l, place p) sits at inset + p x (size + shared spacing) across and at
// inset + l x (size + line spacing) along the scrolling direction, computed by multiplication so that common sizes
// land on exact values; where only one fits across, it is centred. Items of differing sizes fill each line in turn:
// a full line shares its spare room between its gaps, an item alone on its line because the next does not fit is
// centred, and the last line of a section keeps the minimum spacing from its start. Items are centred in the
// thickness of their line. Sections follow each other along the scrolling direction, each with an optional header
// and footer spanning the view.
class CollectionViewFlowLayout : public CollectionViewLayout
{
    Q_OBJECT
public:
    enum class ScrollDirection { Vertical = 0, Horizontal = 1 };

    explicit CollectionViewFlowLayout(QObject *parent = nullptr);

    ScrollDirection scrollDirection() const { return m_scrollDirection; }
    void setScrollDirection(ScrollDirection direction);
    QSizeF itemSize() const { return m_itemSize; }
    void setItemSize(QSizeF size);
    // Between lines (rows when vertical, columns when horizontal) and between items of a line: the least; a line's
    // items may stand further apart.
    qreal minimumLineSpacing() const { return m_minimumLineSpacing; }
    void setMinimumLineSpacing(qreal spacing);
    qreal minimumInteritemSpacing() const { return m_minimumInteritemSpacing; }
    void setMinimumInteritemSpacing(qreal spacing);
    EdgeInsets sectionInset() const { return m_sectionInset; }
    void setSectionInset(const EdgeInsets &inset);
    // Only the extent along the scrolling direction counts (the height when vertical); the other spans the view.
    QSizeF headerReferenceSize() const { return m_headerReferenceSize; }
    void setHeaderReferenceSize(QSizeF size);
    QSizeF footerReferenceSize() const { return m_footerReferenceSize; }
    void setFooterReferenceSize(QSizeF size);

    void prepareLayout() override;
    QSizeF collectionViewContentSize() const override;
    QList<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const QRectF &rect) const override;
    std::optional<CollectionViewLayoutAttributes>
    layoutAttributesForItemAtIndexPath(IndexPath indexPath) const override;
    std::optional<CollectionViewLayoutAttributes>
    layoutAttributesForSupplementaryViewOfKind(const QString &kind, IndexPath indexPath) const override;

private:
    // Positions are worked out along the scrolling direction (a) and across it (c), then turned into rectangles.
    struct Line
    {
        qreal start; // along
        qreal end;
        int first; // item number of its first item
        int count;
    };
    struct Section
    {
        qreal start = 0; // along: from the header's start to the footer's end
        qreal end = 0;
        QRectF header; // empty: none
        QRectF footer;
        int count = 0;
        qreal itemsStart = 0; // along: the first line's start
        // All items alike: frames are worked out on demand.
        bool uniform = true;
        qreal itemAlong = 0, itemAcross = 0;
        qreal alongPitch = 0; // item extent + line spacing
        qreal acrossStart = 0;
        qreal acrossPitch = 0; // item extent + shared spacing
        int perLine = 1;
        // Items of differing sizes: every frame and line, worked out once.
        QVector<QRectF> frames;
        QVector<Line> lines;
    };

    QRectF _rect(qreal along, qreal across, qreal alongLength, qreal acrossLength) const;
    QRectF _frame(const Section &section, int item) const;
    void _appendItems(const Section &sec, int section, qreal a0, qreal a1, const QRectF &rect,
                      QList<CollectionViewLayoutAttributes> &out) const;

    ScrollDirection m_scrollDirection = ScrollDirection::Vertical;
    QSizeF m_itemSize{50, 50};
    qreal m_minimumLineSpacing = 10;
    qreal m_minimumInteritemSpacing = 10;
    EdgeInsets m_sectionInset;
    QSizeF m_headerReferenceSize;
    QSizeF m_footerReferenceSize;

    QVector<Section> m_sections;
    QSizeF m_contentSize;
};

// A scrolling grid in the phone's manner: a data source says how many items each section has and fills a cell for
// each item shown; a layout (a flow layout unless given another) decides where they go. Only the items in view have
// cells; cells that leave are kept by reuse identifier and handed out again. A tap on an
// item highlights it while the finger is down and selects it on release under the phone's rules; a drag that
// starts on an item scrolls and selects nothing.
class CollectionView : public ScrollView
{
    Q_OBJECT
public:
    enum ScrollPositionFlag {
        ScrollPositionNone = 0,
        ScrollPositionTop = 0x01,
        ScrollPositionCenteredVertically = 0x02,
        ScrollPositionBottom = 0x04,
        ScrollPositionLeft = 0x08,
        ScrollPositionCenteredHorizontally = 0x10,
        ScrollPositionRight = 0x20,
    };
    Q_DECLARE_FLAGS(ScrollPosition, ScrollPositionFlag)

    using CellFactory = std::function<CollectionViewCell *()>;
    using SupplementaryViewFactory = std::function<CollectionReusableView *()>;

    // The collection view owns its layout; without one it makes a vertical flow layout.
    explicit CollectionView(QWidget *parent = nullptr);
    explicit CollectionView(CollectionViewLayout *layout, QWidget *parent = nullptr);
    ~CollectionView() override;

    CollectionViewLayout *collectionViewLayout() const { return m_layout; }

    CollectionViewDataSource *dataSource() const { return m_dataSource; }
    void setDataSource(CollectionViewDataSource *dataSource);
    // Also the scroll view's delegate.
    CollectionViewDelegate *delegate() const;
    void setDelegate(CollectionViewDelegate *delegate);

    // Reuse: register how to make a view for an identifier, then dequeue in the data source.
    void registerClass(CellFactory factory, const QString &forCellWithReuseIdentifier);
    void registerClass(SupplementaryViewFactory factory, const QString &forSupplementaryViewOfKind,
                       const QString &withReuseIdentifier);
    template<typename Cell> void registerClass(const QString &forCellWithReuseIdentifier)
    {
        registerClass(CellFactory([] { return new Cell; }), forCellWithReuseIdentifier);
    }
    template<typename View>
    void registerClass(const QString &forSupplementaryViewOfKind, const QString &withReuseIdentifier)
    {
        registerClass(SupplementaryViewFactory([] { return new View; }), forSupplementaryViewOfKind,
                      withReuseIdentifier);
    }
    // A recycled view (after its prepareForReuse) or a new one; an identifier nobody registered gives a plain one.
    CollectionViewCell *dequeueReusableCell(const QString &withReuseIdentifier, IndexPath forIndexPath);
    CollectionReusableView *dequeueReusableSupplementaryView(const QString &ofKind, const QString &withReuseIdentifier,
                                                             IndexPath forIndexPath);

    // Reloading. reloadData forgets everything, the selection included. The partial forms expect the data source
    // to answer the new state already; the cells that stay slide to their new places.
    void reloadData();
    void reloadSections(const QList<int> &sections);
    void reloadItemsAtIndexPaths(const QList<IndexPath> &indexPaths);
    void insertItemsAtIndexPaths(const QList<IndexPath> &indexPaths);
    void deleteItemsAtIndexPaths(const QList<IndexPath> &indexPaths);
    // The item's cell keeps its widget and slides from the old place to the new; the items between make room.
    void moveItemAtIndexPath(IndexPath indexPath, IndexPath toIndexPath);

    int numberOfSections();
    int numberOfItemsInSection(int section);

    // Queries (content coordinates). None in the gaps between items and in the insets.
    std::optional<IndexPath> indexPathForItemAtPoint(QPointF point);
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell *cell) const;
    // The cell shown for an item; none when the item is out of view.
    CollectionViewCell *cellForItemAtIndexPath(IndexPath indexPath);
    // The items in view (those that have cells), in index-path order.
    QList<CollectionViewCell *> visibleCells();
    QList<IndexPath> indexPathsForVisibleItems();
    CollectionReusableView *supplementaryViewForElementKind(const QString &kind, IndexPath indexPath);
    QList<CollectionReusableView *> visibleSupplementaryViewsOfKind(const QString &kind);
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(IndexPath indexPath);

    // Selection.
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }
    bool allowsMultipleSelection() const { return m_allowsMultipleSelection; }
    void setAllowsMultipleSelection(bool allows) { m_allowsMultipleSelection = allows; }
    QList<IndexPath> indexPathsForSelectedItems() const;
    // By code: no delegate calls. Single selection drops the others. ScrollPositionNone does not scroll.
    void selectItemAtIndexPath(IndexPath indexPath, bool animated, ScrollPosition scrollPosition = ScrollPositionNone);
    void deselectItemAtIndexPath(IndexPath indexPath, bool animated);

    // Scrolls the item to the given place of the visible area (inside the content inset); with ScrollPositionNone,
    // the least that shows it. Stays within the reachable offsets. Asked before the grid is on screen (a screen
    // that opens on item k), it scrolls when the grid is shown at its size.
    void scrollToItemAtIndexPath(IndexPath indexPath, ScrollPosition atScrollPosition, bool animated);

    // The press of the screen reader on an item's cell (public for the cells; screens do not call it).
    void _pressCell(CollectionViewCell *cell);

protected:
    void layoutContent() override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool takesContentTouches() const override { return true; }   // the items highlight and select
    bool listsVertically() const override;
    void contentPressed(QPointF point) override;
    void contentReleased(QPointF point) override;
    void contentTouchCancelled() override;

private:
    friend class CollectionViewLayout;
    struct SupplementaryKey
    {
        QString kind;
        IndexPath indexPath;
        friend bool operator<(const SupplementaryKey &a, const SupplementaryKey &b)
        {
            return a.kind != b.kind ? a.kind < b.kind : a.indexPath < b.indexPath;
        }
    };

    void _init(CollectionViewLayout *layout);
    void _layoutInvalidated();
    void _reloadCountsIfNeeded();
    QVector<int> _readCounts();
    bool _prepareLayoutIfNeeded();
    void _layoutIfNeeded();
    void _tile();
    void _displayCell(IndexPath indexPath, const QRectF &frame);
    void _displaySupplementary(const SupplementaryKey &key, const QRectF &frame);
    void _recycleCell(IndexPath indexPath, CollectionViewCell *cell);
    void _recycleSupplementary(const SupplementaryKey &key, CollectionReusableView *view);
    void _recycleAll();
    // The item that holds the keyboard, if any (see _tile), and the items on either side of it.
    std::optional<IndexPath> _keyboardItem() const;
    std::optional<IndexPath> _neighbourItem(IndexPath indexPath, int step) const;
    QVariant _keyOfItem(IndexPath indexPath);
    void _orderTabStops();
    static QRect _pixelRect(const QRectF &frame);
    bool _isValid(IndexPath indexPath);
    // Partial updates: old index path -> new one (none: the item is gone), applied to cells and the selection; the
    // data source must now answer expectedCounts (reloaded sections may answer anything).
    void _applyUpdate(const std::function<std::optional<IndexPath>(IndexPath)> &map, const QVector<int> &expectedCounts,
                      const QSet<IndexPath> &reloadItems, const QSet<int> &reloadSections);
    void _animationTick();
    void _finishAnimations(bool retile);
    void _select(IndexPath indexPath);
    void _deselect(IndexPath indexPath);
    void _tapped(IndexPath indexPath);
    void _beginTouchOnItem(IndexPath indexPath);
    void _cancelHeldTouch();
    void _unhighlight();
    QWidget *_cellHitTest(QPointF viewPoint);
    void _forwardTouch(QMouseEvent *event);

    CollectionViewLayout *m_layout = nullptr;
    CollectionViewDataSource *m_dataSource = nullptr;

    QHash<QString, CellFactory> m_cellFactories;
    QHash<QString, SupplementaryViewFactory> m_supplementaryFactories; // key: kind + '\n' + identifier
    QHash<QString, QList<CollectionViewCell *>> m_cellQueue;
    QHash<QString, QList<CollectionReusableView *>> m_supplementaryQueue;

    QMap<IndexPath, CollectionViewCell *> m_cells;
    QMap<SupplementaryKey, CollectionReusableView *> m_supplementary;
    // The keyboard's place in an item that a reload takes away, given back to the view of the same item once it is
    // laid out.
    RowFocus m_itemFocus;
    // The key of the item each view shows (see CollectionViewDataSource::keyForItemAtIndexPath).
    QHash<const CollectionViewCell *, QVariant> m_cellKeys;
    // The views in the Tab order as the grid last placed them, in the order shown.
    QList<QPointer<QWidget>> m_tabOrder;

    QVector<int> m_counts; // items per section, as the data source last said
    bool m_needsReload = true;
    bool m_layoutDirty = true;
    bool m_tileDirty = true;
    bool m_tilePending = false;
    bool m_tiling = false;
    bool m_preparing = false;
    QSize m_layoutSize;
    bool m_destroying = false;

    QSet<IndexPath> m_selected;
    bool m_allowsSelection = true;
    bool m_allowsMultipleSelection = false;
    std::optional<IndexPath> m_pressed;
    // A touch outside every cell that a cell took for one of its views (see CollectionViewCell::hitTest).
    QPointer<QWidget> m_touchTarget;
    IndexPath m_touchPath;       // the item a held-back touch is on
    int m_touchDelayHandle = 0;  // the touch is held back until this runs (or the finger lifts)

    struct PendingScroll
    {
        IndexPath indexPath;
        ScrollPosition position;
    };
    std::optional<PendingScroll> m_pendingScroll;

    // Cells and views sliding to new places after an update.
    QHash<QWidget *, QRect> m_animationFrom;
    qint64 m_animationStart = 0;
    int m_animationHandle = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(CollectionView::ScrollPosition)
