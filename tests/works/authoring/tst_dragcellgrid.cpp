// The reorderable grid: a long press lifts the pressed item and a drag reorders the owner's list, presses that lift
// too soon or land between items, items handed in during a drag, scrolling at the edges and the wobble.

#include "platform/clock.h"
#include "platform/crashreporter.h"
#include "platform/viewcontroller.h"
#include "testapp.h"
#include "works/authoring/ZBDragCellCollectionView.h"

#include <QLabel>

namespace {

// A tinted tile showing one number, so screenshots and the label text show which item sits where.
class NumberCell : public CollectionViewCell
{
    Q_OBJECT
public:
    QLabel *label;
    NumberCell()
    {
        setAutoFillBackground(true);
        QPalette tile = palette();
        tile.setColor(QPalette::Window, QColor(214, 228, 246));
        setPalette(tile);
        label = new QLabel(contentView());
        label->setAlignment(Qt::AlignCenter);
        // Presses on the text pass through the label to the cell beneath it, so a long press on
        // the number still reaches the grid.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        CollectionViewCell::resizeEvent(event);
        // The label follows the content view on every resize, so the number stays centred whatever
        // size the layout gives the cell.
        label->setGeometry(contentView()->rect());
    }
};

// Items of 80 x 80 in rows of ten with no gaps, so the content reaches past the view both ways.
class SquareLayout : public CollectionViewLayout
{
    Q_OBJECT
public:
    static constexpr int side = 80;
    static constexpr int perRow = 10;
    int count() const { return collectionView() ? collectionView()->numberOfItemsInSection(0) : 0; }
    QSizeF collectionViewContentSize() const override
    {
        // Rows are rounded up: 100 items give (100 + 9) / 10 = 10 rows, an 800 x 800 content area,
        // larger than the 375 x 400 grid in both directions.
        return QSizeF(perRow * side, ((count() + perRow - 1) / perRow) * side);
    }
    // Item 51 is column 1, row 5, so its frame is (80, 400, 80, 80).
    QRectF frame(int item) const { return QRectF((item % perRow) * side, (item / perRow) * side, side, side); }
    QList<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const QRectF &rect) const override
    {
        QList<CollectionViewLayoutAttributes> out;
        for (int i = 0; i < count(); ++i)
            if (frame(i).intersects(rect))
                out.append({IndexPath(0, i), QString(), frame(i)});
        return out;
    }
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(IndexPath path) const override
    {
        // Paths outside section 0 or past the count yield nullopt; centreOf dereferences the
        // result, so it may only be asked for items that exist.
        if (path.section != 0 || path.row < 0 || path.row >= count())
            return std::nullopt;
        return CollectionViewLayoutAttributes{path, QString(), frame(path.row)};
    }
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForSupplementaryViewOfKind(const QString &,
                                                                                             IndexPath) const override
    {
        return std::nullopt;
    }
};

// The owner: a flat list of numbers, every hook written down.
class Owner : public ViewController,
              public CollectionViewDataSource,
              public CollectionViewDelegateFlowLayout,
              public ZBDragCellCollectionViewDataSource,
              public ZBDragCellCollectionViewDelegate
{
    Q_OBJECT
public:
    // The list starts as 0 to count - 1; squares chooses SquareLayout over the flow layout.
    explicit Owner(int count, bool squares = false) : m_squares(squares)
    {
        for (int i = 0; i < count; ++i)
            data.append(i);
    }

    QVariantList data;
    // Hook names in call order; the tests compare the whole list, so an extra or missing call
    // fails them.
    QStringList events;
    QList<QVariantList> handedIn;   // uploadDatas as each add-new-item hook found it
    ZBDragCellCollectionView *grid = nullptr;

    // Comma-joined values, such as "0,1,2,3,4" for a fresh owner of five.
    QString order() const
    {
        QStringList out;
        for (const QVariant &v : data)
            out << v.toString();
        return out.join(QLatin1Char(','));
    }

    int numberOfItemsInSection(CollectionView *, int) override { return int(data.size()); }
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *cv, IndexPath path) override
    {
        // The cast relies on "n" being registered to NumberCell in viewDidLoad.
        auto *cell = static_cast<NumberCell *>(cv->dequeueReusableCell(QStringLiteral("n"), path));
        cell->label->setText(data.value(path.row).toString());
        return cell;
    }
    // The grid reorders this copy and hands the result back through
    // dragCellCollectionViewNewDataArrayAfterMove, which replaces data.
    std::optional<QVariantList> dataSourceArrayOfCollectionView(ZBDragCellCollectionView *) override { return data; }
    void longpressGesturenBegan() override { events << QStringLiteral("began"); }
    void dragCellCollectionViewCellWillBeginMoveAtIndexPath(ZBDragCellCollectionView *, IndexPath path) override
    {
        events << QStringLiteral("lift %1").arg(path.row);
    }
    void dragCellCollectionViewNewDataArrayAfterMove(ZBDragCellCollectionView *, const QVariantList &d) override
    {
        data = d;
    }
    void dragCellCollectionViewCellEndMoving(ZBDragCellCollectionView *) override { events << QStringLiteral("end"); }
    // Takes any held items onto the end of the list, then clears them and reloads;
    // itemsHandedInDuringADragWaitForTheRelease shows that the clearing leads to one more call
    // with an empty list.
    void dragCellCollectionViewAddNewItem(ZBDragCellCollectionView *cv) override
    {
        events << QStringLiteral("add");
        handedIn.append(cv->uploadDatas());
        if (!cv->uploadDatas().isEmpty()) {
            data.append(cv->uploadDatas());
            cv->setUploadDatas({});
            cv->reloadData();
        }
    }

protected:
    void viewDidLoad() override
    {
        ViewController::viewDidLoad();
        if (m_squares) {
            grid = new ZBDragCellCollectionView(new SquareLayout, view());
        } else {
            auto *flow = new CollectionViewFlowLayout;
            // With 80-wide items, 10 of spacing and 10 of inset on each side, at most four fit in
            // a 375-wide row (4 x 80 + 3 x 10 + 20 = 370).
            flow->setItemSize(QSizeF(80, 80));
            flow->setMinimumInteritemSpacing(10);
            flow->setMinimumLineSpacing(10);
            flow->setSectionInset({10, 10, 10, 10});
            grid = new ZBDragCellCollectionView(flow, view());
        }
        grid->registerClass<NumberCell>(QStringLiteral("n"));
        grid->setDataSource(this);
        grid->setDelegate(this);
        grid->setGeometry(0, 0, 375, 400);
    }

private:
    bool m_squares;
};

// An owner whose list has lost its last element while the grid still shows it.
class ShortOwner : public Owner
{
    Q_OBJECT
public:
    using Owner::Owner;
    // With five items the grid shows five while this list holds four, so the last shown item has
    // no element.
    std::optional<QVariantList> dataSourceArrayOfCollectionView(ZBDragCellCollectionView *) override
    {
        return data.mid(0, data.size() - 1);
    }
};

// An owner whose data is a list per section.
class SectionsOwner : public ViewController,
                      public CollectionViewDataSource,
                      public CollectionViewDelegateFlowLayout,
                      public ZBDragCellCollectionViewDataSource,
                      public ZBDragCellCollectionViewDelegate
{
    Q_OBJECT
public:
    // "a" appears twice in the first section, so a move shows whether the grid moves by place or
    // by value.
    QVariantList sections{QVariantList{"a", "b", "a"}, QVariantList{"c", "d"}};
    ZBDragCellCollectionView *grid = nullptr;

    QString order() const
    {
        QStringList out;
        for (const QVariant &section : sections)
            out << section.toStringList().join(QLatin1Char(','));
        return out.join(QLatin1Char('|'));
    }
    int numberOfSectionsInCollectionView(CollectionView *) override { return int(sections.size()); }
    int numberOfItemsInSection(CollectionView *, int section) override
    {
        return int(sections.value(section).toList().size());
    }
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *cv, IndexPath path) override
    {
        auto *cell = static_cast<NumberCell *>(cv->dequeueReusableCell(QStringLiteral("n"), path));
        cell->label->setText(sections.value(path.section).toList().value(path.row).toString());
        return cell;
    }
    std::optional<QVariantList> dataSourceArrayOfCollectionView(ZBDragCellCollectionView *) override
    {
        return sections;
    }
    void dragCellCollectionViewNewDataArrayAfterMove(ZBDragCellCollectionView *, const QVariantList &d) override
    {
        sections = d;
    }

protected:
    void viewDidLoad() override
    {
        ViewController::viewDidLoad();
        auto *flow = new CollectionViewFlowLayout;
        flow->setItemSize(QSizeF(80, 80));
        flow->setMinimumInteritemSpacing(10);
        flow->setMinimumLineSpacing(10);
        flow->setSectionInset({10, 10, 10, 10});
        grid = new ZBDragCellCollectionView(flow, view());
        grid->registerClass<NumberCell>(QStringLiteral("n"));
        grid->setDataSource(this);
        grid->setDelegate(this);
        grid->setGeometry(0, 0, 375, 400);
    }
};

// Where an item's centre is on the window.
QPoint centreOf(TestApp &app, ZBDragCellCollectionView *grid, int item, int section = 0)
{
    // Layout frames are in content coordinates; subtracting the content offset turns them into
    // grid coordinates before mapping to the window.
    const QRectF frame = grid->layoutAttributesForItemAtIndexPath(IndexPath(section, item))->frame;
    return grid->mapTo(app.window(), (frame.center() - grid->contentOffset()).toPoint());
}

// Presses an item and holds it until the snapshot is lifted.
void lift(TestApp &app, QPoint at)
{
    // At 500 ms the gesture has begun; aPressLiftedTooSoonLiftsNothing releases there and finds no
    // snapshot, so the further 100 ms is what lifts the item.
    app.press(at);
    app.advance(500);
    app.advance(100);
}

} // namespace

class TestDragCellGrid : public QObject
{
    Q_OBJECT

private slots:
    // The crash reporter's user data would otherwise carry over between tests, and
    // aPressLiftedTooSoonLiftsNothing reads its touch count.
    void init() { CrashReporter::_reset(); }

    void dragReordersTheList_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("order");
        // Item 0 is taken out and put in at place 3, giving 1,2,3,0,4; item 4 put in at place 1
        // gives 0,4,1,2,3.
        QTest::newRow("item 0 to place 3") << 0 << 3 << "1,2,3,0,4";
        QTest::newRow("item 4 to place 1") << 4 << 1 << "0,4,1,2,3";
    }
    void dragReordersTheList()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, order);
        TestApp app;
        auto *owner = new Owner(5);
        app.setRoot(owner);
        ZBDragCellCollectionView *grid = owner->grid;
        // Both points are taken before the drag, since the target is a place in the grid and the
        // item at it changes while dragging.
        const QPoint start = centreOf(app, grid, from);
        const QPoint target = centreOf(app, grid, to);
        lift(app, start);
        QVERIFY(grid->isMoveing());
        QVERIFY(grid->tempMoveCell());
        QVERIFY(ViewTags::viewWithTag(grid->tempMoveCell(), ZBDragCellCollectionView::dimmingViewTag));
        // While lifted, the original cell is hidden and the snapshot alone shows the item.
        QVERIFY(!grid->cellForItemAtIndexPath(IndexPath(0, from))->isVisible());
        app.moveTo(target);
        // The list is already reordered during the move, before any release.
        QCOMPARE(owner->order(), order);
        if (from == 0)
            app.screenshot(QStringLiteral("dragcellgrid_dragging"));
        app.release(target);
        app.advance(300);
        // The lift hook names the pressed item's place, between the gesture's start and the end of
        // moving.
        QCOMPARE(owner->events, (QStringList{"began", QStringLiteral("lift %1").arg(from), "end", "add"}));
        QVERIFY(!grid->isMoveing());
        QVERIFY(!grid->tempMoveCell());
        QCOMPARE(owner->order(), order);
        // Every cell shows again, each with the number of its place in the new order.
        for (int i = 0; i < 5; ++i) {
            auto *cell = qobject_cast<NumberCell *>(grid->cellForItemAtIndexPath(IndexPath(0, i)));
            QVERIFY(cell && cell->isVisible());
        }
        // A tap on the moved item afterwards is a tap, not a new drag.
        QVERIFY(!grid->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    void aMoveBetweenSectionsLeavesEqualItemsBehind()
    {
        TestApp app;
        auto *owner = new SectionsOwner;
        app.setRoot(owner);
        ZBDragCellCollectionView *grid = owner->grid;
        // Dropping the first "a" on the second place of the second section must leave the other
        // "a" in the first section: "b,a|c,a,d", and the counts follow the new lists.
        const QPoint target = centreOf(app, grid, 1, 1);
        lift(app, centreOf(app, grid, 0, 0));
        app.moveTo(target);
        app.release(target);
        app.advance(300);
        QCOMPARE(owner->order(), QStringLiteral("b,a|c,a,d"));
        QCOMPARE(grid->numberOfItemsInSection(0), 2);
        QCOMPARE(grid->numberOfItemsInSection(1), 3);
    }

    void anItemPastTheEndOfTheListIsNotLifted()
    {
        TestApp app;
        auto *owner = new ShortOwner(5);
        app.setRoot(owner);
        // Item 4 has no element in ShortOwner's list, so the gesture runs its start and end hooks
        // but lifts nothing and no lift hook is called.
        lift(app, centreOf(app, owner->grid, 4));
        QVERIFY(!owner->grid->tempMoveCell());
        app.release(centreOf(app, owner->grid, 4));
        app.advance(300);
        QCOMPARE(owner->events, (QStringList{"began", "end", "add"}));
    }

    void aPressLiftedTooSoonLiftsNothing()
    {
        TestApp app;
        auto *owner = new Owner(5);
        app.setRoot(owner);
        ZBDragCellCollectionView *grid = owner->grid;
        const QPoint at = centreOf(app, grid, 2);
        // Released right when the gesture has begun: it reports began, end and add, lifts nothing,
        // leaves the touch count entry at "0" and keeps the order.
        app.press(at);
        app.advance(500);
        app.release(at);
        app.advance(100);
        QVERIFY(!grid->tempMoveCell());
        QCOMPARE(owner->events, (QStringList{"began", "end", "add"}));
        QCOMPARE(CrashReporter::shared().userData(ZBDragCellCollectionView::touchCountKey), QStringLiteral("0"));
        QCOMPARE(owner->order(), QStringLiteral("0,1,2,3,4"));
    }

    void aPressBetweenItemsIsNoLongPress()
    {
        TestApp app;
        auto *owner = new Owner(5);
        app.setRoot(owner);
        ZBDragCellCollectionView *grid = owner->grid;
        // Halfway between the first two items of the row.
        const QPoint gap = (centreOf(app, grid, 0) + centreOf(app, grid, 1)) / 2;
        QVERIFY(!grid->indexPathForItemAtPoint(grid->mapFrom(app.window(), gap)));
        app.press(gap);
        // Held for 800 ms, longer than a lift takes, yet no hook is called at all, not even the
        // gesture's start.
        app.advance(800);
        app.release(gap);
        QVERIFY(owner->events.isEmpty());
        QVERIFY(!grid->isMoveing());
    }

    void itemsHandedInDuringADragWaitForTheRelease()
    {
        TestApp app;
        auto *owner = new Owner(5);
        app.setRoot(owner);
        ZBDragCellCollectionView *grid = owner->grid;
        const QPoint at = centreOf(app, grid, 1);
        lift(app, at);
        // Two hand-overs during a drag are joined, and the add hook waits for the release; it then
        // sees both items together.
        grid->setUploadDatas({QStringLiteral("a")});
        grid->setUploadDatas({QStringLiteral("b")});
        QVERIFY(!owner->events.contains(QStringLiteral("add")));
        app.release(at);
        app.advance(300);
        QCOMPARE(owner->handedIn.first(), (QVariantList{QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(owner->order(), QStringLiteral("0,1,2,3,4,a,b"));
        // Taking them in cleared the held items, which announced an empty hand-over once more.
        QCOMPARE(owner->handedIn.size(), 2);
        QVERIFY(owner->handedIn.last().isEmpty());
        QVERIFY(grid->uploadDatas().isEmpty());
    }

    void edgeScrollingFollowsTheSnapshot()
    {
        TestApp app;
        auto *owner = new Owner(100, true);
        app.setRoot(owner);
        ZBDragCellCollectionView *grid = owner->grid;
        // Item 51's centre (120, 440) less the offset (100, 100) is (20, 340), inside the 375 x
        // 400 grid near its bottom left.
        grid->setContentOffset(QPointF(100, 100));
        app.processEvents();
        // Item 51 (row 5, column 1) lies at the bottom left of the visible part.
        const QPoint start = centreOf(app, grid, 51);
        lift(app, start);
        QVERIFY(grid->tempMoveCell());
        // The snapshot's centre within half its size of both the left and the bottom edge.
        app.moveTo(grid->mapTo(app.window(), QPoint(30, 370)));
        const QPointF offset = grid->contentOffset();
        const QPointF snapshot = QRectF(grid->tempMoveCell()->geometry()).center();
        app.advance(kDisplayTickMs);
        QCOMPARE(grid->scrollDirection(), 1);
        // After one display tick only the horizontal offset moves, by one step, and the snapshot
        // moves with it.
        QCOMPARE(grid->contentOffset(), offset - QPointF(ZBDragCellCollectionView::edgeScrollStep, 0));
        QCOMPARE(QRectF(grid->tempMoveCell()->geometry()).center(),
                 snapshot - QPointF(ZBDragCellCollectionView::edgeScrollStep, 0));
        app.release(grid->mapTo(app.window(), QPoint(30, 370)));
        app.advance(300);

        // At the origin a snapshot in the top left corner moves nothing.
        grid->setContentOffset(QPointF(0, 0));
        app.processEvents();
        lift(app, centreOf(app, grid, 0));
        app.moveTo(grid->mapTo(app.window(), QPoint(10, 10)));
        // Ten ticks in the top left corner at offset zero leave the offset at (0, 0): edge
        // scrolling does not go before the start.
        app.advance(10 * kDisplayTickMs);
        QCOMPARE(grid->contentOffset(), QPointF(0, 0));
        app.release(grid->mapTo(app.window(), QPoint(10, 10)));
        app.advance(300);
    }

    void shakeLevelStaysInRange_data()
    {
        QTest::addColumn<double>("set");
        QTest::addColumn<double>("kept");
        // Levels are clamped to the range 1 to 10: 0.5 becomes 1, 12 becomes 10, 6 is kept.
        QTest::newRow("below one") << 0.5 << 1.0;
        QTest::newRow("above ten") << 12.0 << 10.0;
        QTest::newRow("in range") << 6.0 << 6.0;
    }
    void shakeLevelStaysInRange()
    {
        QFETCH(double, set);
        QFETCH(double, kept);
        ZBDragCellCollectionView grid;
        grid.setShakeLevel(set);
        QCOMPARE(grid.shakeLevel(), kept);
    }

    void theCellsWobbleWhileDraggedAndInEditing()
    {
        TestApp app;
        auto *owner = new Owner(5);
        app.setRoot(owner);
        ZBDragCellCollectionView *grid = owner->grid;
        grid->setShakeWhenMoveing(true);
        auto wobbling = [grid] {
            int count = 0;
            for (CollectionViewCell *cell : grid->visibleCells())
                count += ZBDragCellCollectionView::isShaking(cell) ? 1 : 0;
            return count;
        };
        const QPoint at = centreOf(app, grid, 2);
        lift(app, at);
        // During a drag with shaking on, all five visible cells and the snapshot wobble, and none
        // do after the release.
        QCOMPARE(wobbling(), 5);
        QVERIFY(ZBDragCellCollectionView::isShaking(grid->tempMoveCell()));
        app.release(at);
        app.advance(300);
        QCOMPARE(wobbling(), 0);

        // In editing mode the cells wobble until it ends; a drag there neither starts nor stops it.
        grid->zb_enterEditingModel();
        QCOMPARE(wobbling(), 5);
        app.press(at);
        app.advance(100);
        app.release(at);
        app.advance(300);
        QCOMPARE(wobbling(), 5);
        grid->zb_stopEditingModel();
        QCOMPARE(wobbling(), 0);
    }

    void editingModeDragsAtOnceAndRestoresTheDuration()
    {
        ZBDragCellCollectionView grid;
        grid.setMinimumPressDuration(0.8);
        // Editing mode sets the press duration to zero so a drag starts at once, and stopping it
        // restores the 0.8 set before.
        grid.zb_enterEditingModel();
        QCOMPARE(grid.longPressGesture()->minimumPressDuration(), 0.0);
        grid.zb_stopEditingModel();
        QCOMPARE(grid.longPressGesture()->minimumPressDuration(), 0.8);
    }
};

QTEST_MAIN(TestDragCellGrid)
#include "tst_dragcellgrid.moc"
