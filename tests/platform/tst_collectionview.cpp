// The grid: where the flow layout puts items, headers and footers (both directions, exact to the last bit for the
// sizes screens use), hit testing, reuse, the order of visible cells, moves and partial reloads, the selection
// rules under the finger, scrolling to an item, and a photo-picker-like screen for the gallery.

#include "platform/clock.h"
#include "platform/collectionview.h"
#include "platform/textfield.h"
#include "platform/viewcontroller.h"
#include "testapp.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A numbered tile: the model's value in a label, a tick that shows while selected.
class NumberCell : public CollectionViewCell
{
    Q_OBJECT
public:
    static inline int made = 0;
    static inline int reused = 0;

    QLabel *label = nullptr;
    QLabel *tick = nullptr;

    NumberCell()
    {
        ++made;
        setAutoFillBackground(true);
        QPalette tile = palette();
        tile.setColor(QPalette::Window, QColor(214, 228, 246));
        setPalette(tile);
        label = new QLabel(contentView());
        label->setAlignment(Qt::AlignCenter);
        tick = new QLabel(QStringLiteral("✓"), contentView());
        tick->setAlignment(Qt::AlignCenter);
        tick->setStyleSheet(QStringLiteral("background:#f66248;color:white;border-radius:11px;font-weight:bold"));
        tick->hide();
    }
    void setValue(int value)
    {
        label->setText(QString::number(value));
        setAccessibleName(QStringLiteral("照片 %1").arg(value));
    }
    void setSelected(bool selected) override
    {
        CollectionViewCell::setSelected(selected);
        tick->setVisible(selected);
    }
    void prepareForReuse() override
    {
        CollectionViewCell::prepareForReuse();
        ++reused;
        label->clear();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        CollectionViewCell::resizeEvent(event);
        label->setGeometry(contentView()->rect());
        tick->setGeometry(width() - 26, 4, 22, 22);
    }
};

class TitleView : public CollectionReusableView
{
    Q_OBJECT
public:
    QLabel *label;
    TitleView()
    {
        setAutoFillBackground(true);
        QPalette bar = palette();
        bar.setColor(QPalette::Window, QColor(239, 239, 244));
        setPalette(bar);
        label = new QLabel(this);
        label->setContentsMargins(12, 0, 0, 0);
    }

protected:
    void resizeEvent(QResizeEvent *) override { label->setGeometry(rect()); }
};

QString titleOf(const QString &kind, int section)
{
    return (kind == CollectionElementKindSectionHeader ? QStringLiteral("头 %1") : QStringLiteral("尾 %1"))
        .arg(section);
}

// The screens' side of a grid: the model (a list of values per section), optional per-item sizes, and a log of what
// the delegate heard.
struct Grid : CollectionViewDataSource, CollectionViewDelegateFlowLayout
{
    QList<QList<int>> sections;
    std::function<QSizeF(IndexPath)> sizeFor; // none: the layout's item size
    QSet<IndexPath> refused;                  // shouldSelect answers no
    QSet<IndexPath> untouchable;              // shouldHighlight answers no
    QStringList log;
    QStringList touches; // highlight and unhighlight
    int endDecelerations = 0;
    bool headers = false;

    static QList<int> numbers(int count, int from = 0)
    {
        QList<int> list;
        for (int i = 0; i < count; ++i)
            list.append(from + i);
        return list;
    }

    int numberOfSectionsInCollectionView(CollectionView *) override { return int(sections.size()); }
    int numberOfItemsInSection(CollectionView *, int section) override { return int(sections.value(section).size()); }
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *cv, IndexPath path) override
    {
        auto *cell = static_cast<NumberCell *>(cv->dequeueReusableCell(QStringLiteral("cell"), path));
        cell->setValue(sections.at(path.section).at(path.item()));
        return cell;
    }
    CollectionReusableView *viewForSupplementaryElementOfKind(CollectionView *cv, const QString &kind,
                                                              IndexPath path) override
    {
        auto *view =
            static_cast<TitleView *>(cv->dequeueReusableSupplementaryView(kind, QStringLiteral("title"), path));
        view->label->setText(titleOf(kind, path.section));
        return view;
    }
    QSizeF sizeForItemAtIndexPath(CollectionView *cv, CollectionViewLayout *layout, IndexPath path) override
    {
        return sizeFor ? sizeFor(path) : CollectionViewDelegateFlowLayout::sizeForItemAtIndexPath(cv, layout, path);
    }
    bool shouldSelectItemAtIndexPath(CollectionView *, IndexPath path) override { return !refused.contains(path); }
    bool shouldHighlightItemAtIndexPath(CollectionView *, IndexPath path) override
    {
        touches << QStringLiteral("touch %1").arg(path.item());
        return !untouchable.contains(path);
    }
    void didHighlightItemAtIndexPath(CollectionView *, IndexPath path) override
    {
        touches << QStringLiteral("highlight %1").arg(path.item());
    }
    void didUnhighlightItemAtIndexPath(CollectionView *, IndexPath path) override
    {
        touches << QStringLiteral("unhighlight %1").arg(path.item());
    }
    void didSelectItemAtIndexPath(CollectionView *, IndexPath path) override
    {
        log << QStringLiteral("select %1").arg(path.item());
    }
    void didDeselectItemAtIndexPath(CollectionView *, IndexPath path) override
    {
        log << QStringLiteral("deselect %1").arg(path.item());
    }
    void scrollViewDidEndDecelerating(ScrollView *) override { ++endDecelerations; }
    void didEndDisplayingCell(CollectionView *, CollectionViewCell *, IndexPath path) override
    {
        ended << path.item();
    }
    QList<int> ended; // items whose cells left the view
};

// A grid whose items each carry a button that Tab stops at; a press of it notes the item it stands in now, and the
// value that item shows. Keyed, the grid tells its items apart by their values.
struct ButtonGrid : Grid
{
    int pressed = -1;
    int pressedValue = -1;
    bool keyed = false;
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *cv, IndexPath path) override
    {
        CollectionViewCell *cell = Grid::cellForItemAtIndexPath(cv, path);
        auto *button = cell->findChild<QPushButton *>();
        if (!button) {
            button = new QPushButton(QStringLiteral("收藏"), cell->contentView());
            button->setFocusPolicy(Qt::TabFocus);
            button->setGeometry(4, 4, 40, 24);
            QObject::connect(button, &QPushButton::clicked, [this, button] {
                pressed = button->property("item").toInt();
                pressedValue = button->property("value").toInt();
            });
        }
        button->setProperty("item", path.item());
        button->setProperty("value", sections.at(path.section).at(path.item()));
        return cell;
    }
    QVariant keyForItemAtIndexPath(CollectionView *, IndexPath path) override
    {
        return keyed ? QVariant(sections.at(path.section).at(path.item())) : QVariant();
    }
    static QWidget *buttonOf(CollectionView *cv, IndexPath path)
    {
        CollectionViewCell *cell = cv->cellForItemAtIndexPath(path);
        return cell ? cell->findChild<QPushButton *>() : nullptr;
    }
};

// Tab, as a person presses it, until the widget the function answers has the focus.
bool tabTo(TestApp &app, const std::function<QWidget *()> &widget, int most = 80)
{
    for (int i = 0; i < most && (!widget() || QApplication::focusWidget() != widget()); ++i)
        app.key(Qt::Key_Tab);
    return widget() && QApplication::focusWidget() == widget();
}

// A screen whose view is one grid at the given frame, set up (layout, insets) when the view loads.
class GridScreen : public ViewController
{
    Q_OBJECT
public:
    using Setup = std::function<void(GridScreen *)>;
    explicit GridScreen(Grid *grid, Setup setup = {}, QRect frame = QRect(0, 0, 375, 667))
        : m_grid(grid)
        , m_setup(std::move(setup))
        , m_frame(frame)
    {}
    CollectionView *cv = nullptr;
    CollectionViewFlowLayout *layout = nullptr;

protected:
    void loadView() override
    {
        auto *v = new QWidget;
        layout = new CollectionViewFlowLayout;
        cv = new CollectionView(layout, v);
        cv->setGeometry(m_frame);
        cv->registerClass<NumberCell>(QStringLiteral("cell"));
        cv->registerClass<TitleView>(CollectionElementKindSectionHeader, QStringLiteral("title"));
        cv->registerClass<TitleView>(CollectionElementKindSectionFooter, QStringLiteral("title"));
        cv->setDataSource(m_grid);
        cv->setDelegate(m_grid);
        if (m_setup)
            m_setup(this);
        setView(v);
    }

private:
    Grid *m_grid;
    Setup m_setup;
    QRect m_frame;
};

// The photo pickers' grid: four squares to a row of a 375-point screen, two points apart and from the edges.
void makePickerGrid(GridScreen *screen)
{
    screen->cv->setContentInset({2, 2, 2, 2});
    screen->layout->setItemSize(QSizeF((375 - 4 - 6) * 0.25 - 0.5, (375 - 4 - 6) * 0.25 - 0.5));
    screen->layout->setMinimumLineSpacing(2);
    screen->layout->setMinimumInteritemSpacing(2);
    screen->cv->setContentOffset(QPointF(-2, -2));
}

QPoint windowPoint(TestApp &app, CollectionView *cv, QPointF content)
{
    return cv->mapTo(app.window(), (content - cv->contentOffset()).toPoint());
}

void tapAt(TestApp &app, QPoint windowPos)
{
    app.press(windowPos);
    app.release(windowPos);
}

// The screen reader's press of an item's cell, as its accessibility action.
void readerPress(TestApp &app, CollectionView *cv, int item)
{
    CollectionViewCell *cell = cv->cellForItemAtIndexPath({0, item});
    QAccessibleInterface *reader = cell ? QAccessible::queryAccessibleInterface(cell) : nullptr;
    QVERIFY(reader && reader->actionInterface());
    reader->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    app.processEvents();
}

QList<int> items(const QList<IndexPath> &paths)
{
    QList<int> list;
    for (const IndexPath &p : paths)
        list.append(p.item());
    return list;
}

QRectF frameOf(CollectionView *cv, IndexPath path)
{
    const auto a = cv->layoutAttributesForItemAtIndexPath(path);
    return a ? a->frame : QRectF();
}

} // namespace

class TestCollectionView : public QObject
{
    Q_OBJECT

private slots:
    void init() { NumberCell::made = NumberCell::reused = 0; }

    void flowLayoutPlacesItemsExactly_data();
    void flowLayoutPlacesItemsExactly();
    void pointsInGapsAndInsetsHitNothing_data();
    void pointsInGapsAndInsetsHitNothing();
    void itemsOfDifferentSizesShareOutTheirLines();
    void headersAndFootersPlaced();
    void horizontalLayoutFillsColumnsTopToBottom();
    void pagedHorizontalDragSnapsOnce();
    void visibleCellsInIndexOrderAfterScrollingBackAndForth();
    void thousandItemsKeepAboutAScreenfulOfCells();
    void layoutIsWorkedOutOncePerChange_data();
    void layoutIsWorkedOutOncePerChange();
    void moveKeepsTheCellsWidgetAndSlides();
    void insertDeleteAndReloadKeepTheOtherCells();
    void selectionRules_data();
    void selectionRules();
    void readerPressReachesWhatATapReaches_data();
    void readerPressReachesWhatATapReaches();
    void pressHighlightsAndADragSelectsNothing();
    void selectionByCodeAndScrollToItem_data();
    void selectionByCodeAndScrollToItem();
    void screenOpensOnAnItemChosenBeforeItShows();
    void badDataSourceDoesNotCrash();
    void aReloadLeavesTheKeyboardWhereItWas_data();
    void aReloadLeavesTheKeyboardWhereItWas();
    void theKeyboardFollowsItsItemThroughAReload_data();
    void theKeyboardFollowsItsItemThroughAReload();
    void tabRunsThroughTheItemsInTheOrderShown_data();
    void tabRunsThroughTheItemsInTheOrderShown();
    void aFocusedItemWheeledOutOfSightKeepsTheKeyboard_data();
    void aFocusedItemWheeledOutOfSightKeepsTheKeyboard();
    void photoPickerGallery();
};

void TestCollectionView::flowLayoutPlacesItemsExactly_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<qreal>("inset"); // the scroll view's content inset, every side
    QTest::addColumn<QSizeF>("itemSize");
    QTest::addColumn<qreal>("lineSpacing");
    QTest::addColumn<qreal>("itemSpacing");
    QTest::addColumn<qreal>("headerHeight");
    QTest::addColumn<int>("item");
    QTest::addColumn<QRectF>("frame");
    QTest::addColumn<int>("columns"); // the item that starts the second row

    // 4 x 90.75 = 363 in 371: the 8 points left share out over three gaps.
    const qreal picker = (375 - 4 - 6) * 0.25 - 0.5;
    QTest::newRow("photo picker: item 5 at row 1, column 1")
        << 375 << 2.0 << QSizeF(picker, picker) << 2.0 << 2.0 << 0.0 << 5
        << QRectF(1 * (90.75 + 8.0 / 3), 1 * (90.75 + 2), 90.75, 90.75) << 4;
    QTest::newRow("order photos: no item spacing still leaves 2 points between")
        << 375 << 2.0 << QSizeF((375 - 10) / 4.0, (375 - 10) / 4.0) << 2.0 << 0.0 << 0.0 << 7
        << QRectF(3 * 93.25, 1 * 93.25, 91.25, 91.25) << 4;
    QTest::newRow("cloud picker: 91.25 squares fill 375 with 10/3 between")
        << 375 << 0.0 << QSizeF((375 - 6) * 0.25 - 1, (375 - 6) * 0.25 - 1) << 2.0 << 2.0 << 0.0 << 6
        << QRectF(2 * (91.25 + 10.0 / 3), 1 * (91.25 + 2), 91.25, 91.25) << 4;
    const qreal workWidth = (375 - 30) / 2.0;
    QTest::newRow("works: two columns under a 60-point header")
        << 355 << 0.0 << QSizeF(workWidth, workWidth / 0.90625) << 10.0 << 10.0 << 60.0 << 3
        << QRectF(1 * (172.5 + 10), 60 + 1 * (workWidth / 0.90625 + 10), 172.5, workWidth / 0.90625) << 2;
    QTest::newRow("month rows: seven columns of width / 7 - 0.1")
        << 375 << 0.0 << QSizeF(375 / 7.0 - 0.1, 49) << 0.0 << 0.0 << 77.5 << 9
        << QRectF(2 * (375 / 7.0 - 0.1 + (375 - 7 * (375 / 7.0 - 0.1)) / 6), 77.5 + 49, 375 / 7.0 - 0.1, 49) << 7;
}

void TestCollectionView::flowLayoutPlacesItemsExactly()
{
    QFETCH(int, width);
    QFETCH(qreal, inset);
    QFETCH(QSizeF, itemSize);
    QFETCH(qreal, lineSpacing);
    QFETCH(qreal, itemSpacing);
    QFETCH(qreal, headerHeight);
    QFETCH(int, item);
    QFETCH(QRectF, frame);
    QFETCH(int, columns);

    TestApp app;
    Grid grid;
    grid.sections = {Grid::numbers(40)};
    auto *screen = new GridScreen(
        &grid,
        [=](GridScreen *s) {
            s->cv->setContentInset({inset, inset, inset, inset});
            s->layout->setItemSize(itemSize);
            s->layout->setMinimumLineSpacing(lineSpacing);
            s->layout->setMinimumInteritemSpacing(itemSpacing);
            s->layout->setHeaderReferenceSize(QSizeF(width, headerHeight));
            s->cv->setContentOffset(QPointF(-inset, -inset));
        },
        QRect(0, 0, width, 667));
    app.setRoot(screen);

    const QRectF got = frameOf(screen->cv, IndexPath(0, item));
    // Exact, not fuzzy: the same arithmetic as the formula, to the last bit.
    QVERIFY2(got.x() == frame.x() && got.y() == frame.y() && got.width() == frame.width() &&
                 got.height() == frame.height(),
             qPrintable(QStringLiteral("(%1, %2, %3, %4)")
                            .arg(got.x(), 0, 'g', 17)
                            .arg(got.y(), 0, 'g', 17)
                            .arg(got.width(), 0, 'g', 17)
                            .arg(got.height(), 0, 'g', 17)));
    QCOMPARE(frameOf(screen->cv, IndexPath(0, columns)).x(), 0.0);
    QCOMPARE(frameOf(screen->cv, IndexPath(0, columns)).y(),
             frameOf(screen->cv, IndexPath(0, 0)).y() + itemSize.height() + lineSpacing);
    // The last column ends at the edge of the inset.
    QCOMPARE(frameOf(screen->cv, IndexPath(0, columns - 1)).right(), width - 2 * inset);
    // The widget stands on the frame rounded to whole points, where the finger finds it.
    CollectionViewCell *cell = screen->cv->cellForItemAtIndexPath(IndexPath(0, item));
    QVERIFY(cell);
    QCOMPARE(cell->geometry().topLeft(), QPoint(qRound(frame.x()), qRound(frame.y())));
    QCOMPARE(cell->accessibleName(), QStringLiteral("照片 %1").arg(item));
    QCOMPARE(app.window()->childAt(windowPoint(app, screen->cv, frame.center()))->parentWidget()->parentWidget(), cell);
}

void TestCollectionView::pointsInGapsAndInsetsHitNothing_data()
{
    QTest::addColumn<QPointF>("point"); // content coordinates of the photo-picker grid
    QTest::addColumn<int>("item");      // -1: none

    const qreal pitch = 90.75 + 8.0 / 3;
    QTest::newRow("centre of item 5") << QPointF(pitch + 45, 92.75 + 45) << 5;
    QTest::newRow("just inside the top-left corner of item 5") << QPointF(pitch + 0.6, 92.75 + 0.6) << 5;
    QTest::newRow("gap between columns") << QPointF(90.75 + 1.3, 40.0) << -1;
    QTest::newRow("just past the right edge of item 0") << QPointF(90.75, 40.0) << -1;
    QTest::newRow("gap between rows") << QPointF(40.0, 91.5) << -1;
    QTest::newRow("left content inset") << QPointF(-1.0, 40.0) << -1;
    QTest::newRow("below the last row") << QPointF(40.0, 3 * 92.75 + 10) << -1;
    QTest::newRow("after the last item of a short row") << QPointF(2 * pitch + 40, 2 * 92.75 + 40) << -1;
}

void TestCollectionView::pointsInGapsAndInsetsHitNothing()
{
    QFETCH(QPointF, point);
    QFETCH(int, item);

    TestApp app;
    Grid grid;
    grid.sections = {Grid::numbers(10)};
    auto *screen = new GridScreen(&grid, makePickerGrid);
    app.setRoot(screen);
    const std::optional<IndexPath> hit = screen->cv->indexPathForItemAtPoint(point);
    QCOMPARE(hit.has_value(), item >= 0);
    if (hit)
        QCOMPARE(hit->item(), item);
    // A tap there selects that item, or nothing.
    tapAt(app, windowPoint(app, screen->cv, point));
    QCOMPARE(items(screen->cv->indexPathsForSelectedItems()), item >= 0 ? QList<int>{item} : QList<int>{});
}

void TestCollectionView::itemsOfDifferentSizesShareOutTheirLines()
{
    TestApp app;
    Grid grid;
    grid.sections = {Grid::numbers(5)};
    // Widths 100, 150, 80, 300, 80 in 375 with 10 between: [100 150 80] [300] [80].
    const QList<qreal> widths{100, 150, 80, 300, 80};
    grid.sizeFor = [widths](IndexPath p) {
        return QSizeF(widths.at(p.item()), p.item() == 1 ? 50 : 30);
    };
    auto *screen = new GridScreen(&grid);
    app.setRoot(screen);
    CollectionView *cv = screen->cv;
    // A full line shares its 25 spare points between its two gaps; items are centred in the line's height.
    QCOMPARE(frameOf(cv, {0, 0}), QRectF(0, 10, 100, 30));
    QCOMPARE(frameOf(cv, {0, 1}), QRectF(100 + 22.5, 0, 150, 50));
    QCOMPARE(frameOf(cv, {0, 2}), QRectF(375 - 80, 10, 80, 30));
    // Alone on a line because the next does not fit: centred.
    QCOMPARE(frameOf(cv, {0, 3}), QRectF(37.5, 60, 300, 30));
    // The last line starts at the left.
    QCOMPARE(frameOf(cv, {0, 4}), QRectF(0, 100, 80, 30));
    QCOMPARE(cv->contentSize(), QSizeF(375, 130));
}

void TestCollectionView::headersAndFootersPlaced()
{
    TestApp app;
    Grid grid;
    grid.sections = {Grid::numbers(6), Grid::numbers(3, 100)};
    auto *screen = new GridScreen(&grid, [](GridScreen *s) {
        s->layout->setItemSize(QSizeF(115, 100));
        s->layout->setSectionInset({10, 5, 20, 5});
        s->layout->setHeaderReferenceSize(QSizeF(0, 40)); // the width spans the view whatever it says
        s->layout->setFooterReferenceSize(QSizeF(0, 30));
    });
    app.setRoot(screen);
    CollectionView *cv = screen->cv;

    // Section 0: header 0-40, inset 10, two rows of 100 with 10 between (50-260), inset 20, footer 280-310.
    QCOMPARE(frameOf(cv, {0, 0}), QRectF(5, 50, 115, 100));
    QCOMPARE(frameOf(cv, {0, 5}), QRectF(375 - 5 - 115, 160, 115, 100));
    QCOMPARE(frameOf(cv, {1, 0}), QRectF(5, 310 + 40 + 10, 115, 100));
    QCOMPARE(cv->contentSize(), QSizeF(375, 310 + 40 + 10 + 100 + 20 + 30));
    const QList<std::tuple<QString, int, QRect>> expected{
        {CollectionElementKindSectionHeader, 0, QRect(0, 0, 375, 40)},
        {CollectionElementKindSectionFooter, 0, QRect(0, 280, 375, 30)},
        {CollectionElementKindSectionHeader, 1, QRect(0, 310, 375, 40)},
        {CollectionElementKindSectionFooter, 1, QRect(0, 480, 375, 30)},
    };
    for (const auto &[kind, section, rect] : expected) {
        auto *view = qobject_cast<TitleView *>(cv->supplementaryViewForElementKind(kind, IndexPath(section, 0)));
        QVERIFY(view);
        QCOMPARE(view->geometry(), rect);
        QVERIFY(view->isVisible());
        QCOMPARE(view->label->text(), titleOf(kind, section));
    }
    QCOMPARE(cv->visibleSupplementaryViewsOfKind(CollectionElementKindSectionHeader).size(), 2);
    // A point on a header is no item.
    QVERIFY(!cv->indexPathForItemAtPoint(QPointF(100, 20)));
    app.screenshot(QStringLiteral("platform_collectionview_headers"));
}

void TestCollectionView::horizontalLayoutFillsColumnsTopToBottom()
{
    TestApp app;
    Grid grid;
    // Month pages: 42 days, six rows of seven columns, centred in a 320-point-high grid.
    grid.sections = {Grid::numbers(42), Grid::numbers(42, 42), Grid::numbers(42, 84)};
    auto *screen = new GridScreen(
        &grid,
        [](GridScreen *s) {
            s->layout->setScrollDirection(CollectionViewFlowLayout::ScrollDirection::Horizontal);
            s->layout->setMinimumLineSpacing(0);
            s->layout->setMinimumInteritemSpacing(0);
            s->layout->setItemSize(QSizeF(375 / 7.0, 50));
            s->layout->setSectionInset({10, 0, 10, 0});
        },
        QRect(0, 100, 375, 320));
    app.setRoot(screen);
    CollectionView *cv = screen->cv;

    const qreal w = 375 / 7.0;
    QCOMPARE(frameOf(cv, {0, 0}), QRectF(0, 10, w, 50));
    QCOMPARE(frameOf(cv, {0, 1}), QRectF(0, 60, w, 50)); // the day one week later, below
    QCOMPARE(frameOf(cv, {0, 5}), QRectF(0, 260, w, 50));
    QCOMPARE(frameOf(cv, {0, 6}), QRectF(w, 10, w, 50)); // the next day, in the next column
    QCOMPARE(frameOf(cv, {0, 41}).right(), 375.0);
    // Whole pages: each month starts exactly one view width after the last.
    QCOMPARE(frameOf(cv, {1, 0}).x(), 375.0);
    QCOMPARE(frameOf(cv, {2, 0}).x(), 750.0);
    QCOMPARE(cv->contentSize(), QSizeF(3 * 375, 320));
    QCOMPARE(cv->indexPathForItemAtPoint(QPointF(375 + w + 1, 70)), std::optional<IndexPath>(IndexPath(1, 7)));
    QVERIFY(!cv->indexPathForItemAtPoint(QPointF(100, 5))); // the top inset
}

void TestCollectionView::pagedHorizontalDragSnapsOnce()
{
    TestApp app;
    Grid grid;
    grid.sections = {Grid::numbers(42), Grid::numbers(42, 42), Grid::numbers(42, 84)};
    auto *screen = new GridScreen(
        &grid,
        [](GridScreen *s) {
            s->layout->setScrollDirection(CollectionViewFlowLayout::ScrollDirection::Horizontal);
            s->layout->setMinimumLineSpacing(0);
            s->layout->setMinimumInteritemSpacing(0);
            s->layout->setItemSize(QSizeF(375 / 7.0, 50));
            s->cv->setPagingEnabled(true);
            s->cv->setShowsHorizontalScrollIndicator(false);
        },
        QRect(0, 100, 375, 300));
    app.setRoot(screen);
    CollectionView *cv = screen->cv;

    // A quick flick of a third of a page turns it; the grid settles on the page once.
    app.drag(cv, QPoint(300, 150), QPoint(175, 150), 4, 16);
    app.advance(1000);
    QCOMPARE(cv->contentOffset(), QPointF(375, 0));
    QCOMPARE(grid.endDecelerations, 1);
    QVERIFY(grid.log.isEmpty()); // the drag started on a day and selected nothing
    const QList<IndexPath> visible = cv->indexPathsForVisibleItems();
    QVERIFY(visible.contains(IndexPath(1, 0)) && visible.contains(IndexPath(1, 41)));
    QVERIFY(!visible.contains(IndexPath(0, 0))); // a page back is beyond the margin
    QVERIFY(std::is_sorted(visible.cbegin(), visible.cend()));
}

void TestCollectionView::visibleCellsInIndexOrderAfterScrollingBackAndForth()
{
    TestApp app;
    Grid grid;
    grid.sections = {Grid::numbers(200)};
    auto *screen = new GridScreen(&grid, makePickerGrid);
    app.setRoot(screen);
    CollectionView *cv = screen->cv;

    auto check = [&] {
        const QList<IndexPath> paths = cv->indexPathsForVisibleItems();
        const QList<CollectionViewCell *> cells = cv->visibleCells();
        QCOMPARE(cells.size(), paths.size());
        for (int i = 0; i < paths.size(); ++i) {
            QCOMPARE(cells.at(i), cv->cellForItemAtIndexPath(paths.at(i)));
            QCOMPARE(static_cast<NumberCell *>(cells.at(i))->label->text(), QString::number(paths.at(i).item()));
            if (i > 0)
                QCOMPARE(paths.at(i).item(), paths.at(i - 1).item() + 1); // in order, none missing
        }
        // Every item in view has its cell.
        const QRectF visible = cv->bounds();
        for (int item = 0; item < 200; ++item)
            if (frameOf(cv, {0, item}).intersects(visible))
                QVERIFY(paths.contains(IndexPath(0, item)));
    };
    check();
    app.drag(cv, QPoint(200, 600), QPoint(200, 100), 5, 16); // a flick down the grid
    app.advance(3000);
    QVERIFY(cv->contentOffset().y() > 1000);
    check();
    app.drag(cv, QPoint(200, 200), QPoint(200, 500), 10, 40, 200); // a slow drag back up
    check();
    cv->setContentOffset(QPointF(-2, 2500));
    check();
    cv->setContentOffset(QPointF(-2, -2));
    check();
    QCOMPARE(cv->indexPathsForVisibleItems().first(), IndexPath(0, 0));
}

void TestCollectionView::thousandItemsKeepAboutAScreenfulOfCells()
{
    TestApp app;
    Grid grid;
    grid.sections = {Grid::numbers(1000)};
    auto *screen = new GridScreen(&grid, makePickerGrid);
    app.setRoot(screen);
    CollectionView *cv = screen->cv;
    // 667 points show 7.2 rows of 92.75; with the margin, about nine rows of four.
    const int screenful = 4 * 9;
    QVERIFY2(cv->visibleCells().size() <= screenful, qPrintable(QString::number(cv->visibleCells().size())));
    for (qreal y : {5000.0, 20000.0, 40000.0, 1000.0, 22000.0}) {
        cv->setContentOffset(QPointF(-2, y));
        QVERIFY(cv->visibleCells().size() <= screenful);
    }
    app.drag(cv, QPoint(200, 600), QPoint(200, 100), 5, 16);
    app.advance(4000);
    cv->setContentOffset(cv->maximumContentOffset());
    QCOMPARE(cv->indexPathsForVisibleItems().last(), IndexPath(0, 999));
    // Recycled cells are handed out again: few widgets were ever made.
    QVERIFY2(NumberCell::made <= screenful + 8, qPrintable(QString::number(NumberCell::made)));
    QCOMPARE(cv->contentView()->findChildren<NumberCell *>().size(), NumberCell::made);
    QVERIFY(NumberCell::reused > 100);
    QCOMPARE(cv->contentSize().height(), 250 * 92.75 - 2);
}

void TestCollectionView::layoutIsWorkedOutOncePerChange_data()
{
    QTest::addColumn<bool>("sameSizes");
    QTest::newRow("the delegate gives every item the same size") << true;
    QTest::newRow("the delegate gives items sizes of their own") << false;
}

void TestCollectionView::layoutIsWorkedOutOncePerChange()
{
    QFETCH(bool, sameSizes);

    TestApp app;
    Grid grid;
    grid.sections = {Grid::numbers(1000)};
    int asked = 0;
    grid.sizeFor = [&asked, sameSizes](IndexPath p) {
        ++asked;
        return QSizeF(sameSizes ? 90 : 60 + p.item() % 5 * 10, 90);
    };
    auto *screen = new GridScreen(&grid);
    app.setRoot(screen);
    CollectionView *cv = screen->cv;
    QCOMPARE(asked, 1000);
    // Scrolling, hit tests and queries read the layout worked out once.
    for (qreal y : {3000.0, 12000.0, 500.0, 9000.0}) {
        cv->setContentOffset(QPointF(0, y));
        QVERIFY(!cv->visibleCells().isEmpty());
        QVERIFY(cv->indexPathForItemAtPoint(QPointF(10, y + 50)));
    }
    app.drag(cv, QPoint(200, 600), QPoint(200, 100), 5, 16);
    app.advance(4000);
    QCOMPARE(asked, 1000);
    // A change of the layout, the data or the width works it out once more.
    screen->layout->setMinimumLineSpacing(4);
    screen->layout->setMinimumInteritemSpacing(4);
    app.processEvents();
    QCOMPARE(asked, 2000);
    cv->reloadData();
    QCOMPARE(asked, 3000);
    cv->resize(320, 667);
    QCOMPARE(asked, 4000);
    QCOMPARE(cv->contentSize().width(), 320.0);
}

void TestCollectionView::moveKeepsTheCellsWidgetAndSlides()
{
    TestApp app;
    Animations::setInstant(false);
    Grid grid;
    grid.sections = {Grid::numbers(12)};
    auto *screen = new GridScreen(&grid, makePickerGrid);
    app.setRoot(screen);
    CollectionView *cv = screen->cv;
    cv->selectItemAtIndexPath({0, 1}, false);

    CollectionViewCell *moving = cv->cellForItemAtIndexPath({0, 1});
    CollectionViewCell *next = cv->cellForItemAtIndexPath({0, 2});
    const QRect start = moving->geometry();
    grid.sections[0].move(1, 6);
    cv->moveItemAtIndexPath({0, 1}, {0, 6});
    QCOMPARE(cv->cellForItemAtIndexPath({0, 6}), moving);
    QCOMPARE(cv->cellForItemAtIndexPath({0, 1}), next);                            // the items between moved up by one
    QCOMPARE(cv->indexPathsForSelectedItems(), QList<IndexPath>{IndexPath(0, 6)}); // the selection went along
    QVERIFY(moving->isSelected());
    // Sliding: part way after 100 ms, there after the animation.
    QCOMPARE(moving->geometry(), start);
    app.advance(100);
    QVERIFY(moving->geometry() != start);
    QVERIFY(moving->y() > start.y() && moving->y() < qRound(frameOf(cv, {0, 6}).y()));
    app.advance(400);
    QCOMPARE(moving->geometry().topLeft(), QPoint(qRound(frameOf(cv, {0, 6}).x()), qRound(frameOf(cv, {0, 6}).y())));
    QCOMPARE(next->geometry().topLeft(), start.topLeft());
    for (int i = 0; i < 12; ++i)
        QCOMPARE(static_cast<NumberCell *>(cv->cellForItemAtIndexPath({0, i}))->label->text(),
                 QString::number(grid.sections[0][i]));
    QCOMPARE(NumberCell::made, 12); // nothing was rebuilt
    Animations::setInstant(true);
}

void TestCollectionView::insertDeleteAndReloadKeepTheOtherCells()
{
    TestApp app;
    Grid grid;
    grid.sections = {Grid::numbers(10), Grid::numbers(4, 100)};
    auto *screen = new GridScreen(&grid, makePickerGrid);
    app.setRoot(screen);
    CollectionView *cv = screen->cv;
    auto text = [cv](IndexPath p) {
        return static_cast<NumberCell *>(cv->cellForItemAtIndexPath(p))->label->text();
    };

    cv->selectItemAtIndexPath({0, 3}, false);
    CollectionViewCell *third = cv->cellForItemAtIndexPath({0, 3});
    grid.sections[0].insert(0, 50);
    grid.sections[0].insert(2, 51);
    cv->insertItemsAtIndexPaths({{0, 0}, {0, 2}});
    QCOMPARE(cv->cellForItemAtIndexPath({0, 5}), third);
    QCOMPARE(cv->indexPathsForSelectedItems(), QList<IndexPath>{IndexPath(0, 5)});
    QCOMPARE(text({0, 0}), QStringLiteral("50"));
    QCOMPARE(text({0, 2}), QStringLiteral("51"));

    grid.sections[0].remove(5); // the selected one goes
    grid.sections[0].remove(0);
    cv->deleteItemsAtIndexPaths({{0, 5}, {0, 0}});
    QVERIFY(cv->indexPathsForSelectedItems().isEmpty());
    QCOMPARE(cv->numberOfItemsInSection(0), 10);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(text({0, i}), QString::number(grid.sections[0][i]));

    CollectionViewCell *keep = cv->cellForItemAtIndexPath({0, 1});
    grid.sections[0][4] = 77;
    cv->reloadItemsAtIndexPaths({{0, 4}});
    QCOMPARE(text({0, 4}), QStringLiteral("77"));
    QCOMPARE(cv->cellForItemAtIndexPath({0, 1}), keep);

    grid.sections[1] = Grid::numbers(6, 200);
    cv->reloadSections({1});
    QCOMPARE(cv->numberOfItemsInSection(1), 6);
    QCOMPARE(text({1, 5}), QStringLiteral("205"));
    QCOMPARE(cv->cellForItemAtIndexPath({0, 1}), keep);

    // An update the data source does not agree with reloads everything rather than showing a wrong grid.
    grid.sections[0].append(99);
    cv->deleteItemsAtIndexPaths({{0, 0}});
    QCOMPARE(cv->numberOfItemsInSection(0), 11);
    QCOMPARE(text({0, 10}), QStringLiteral("99"));
}

void TestCollectionView::selectionRules_data()
{
    // Every rule holds alike for a finger's taps and the screen reader's presses.
    QTest::addColumn<bool>("reader");
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QList<int>>("refused");
    QTest::addColumn<QList<int>>("taps");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QStringList>("log");

    for (const bool reader : {false, true}) {
        const auto row = [reader](const char *name) -> QTestData & {
            return QTest::addRow("%s%s", reader ? "reader, " : "", name) << reader;
        };
        row("single: a tap selects")
            << false << true << QList<int>{} << QList<int>{3} << QList<int>{3} << QStringList{"select 3"};
        row("single: a tap elsewhere moves the selection")
            << false << true << QList<int>{} << QList<int>{3, 5} << QList<int>{5}
            << QStringList{"select 3", "deselect 3", "select 5"};
        row("single: a tap on the selected item keeps it and reports it again")
            << false << true << QList<int>{} << QList<int>{3, 3} << QList<int>{3} << QStringList{"select 3", "select 3"};
        row("multiple: taps add") << true << true << QList<int>{} << QList<int>{5, 3} << QList<int>{3, 5}
                                  << QStringList{"select 5", "select 3"};
        row("multiple: a tap on a selected item deselects it")
            << true << true << QList<int>{} << QList<int>{3, 5, 3} << QList<int>{5}
            << QStringList{"select 3", "select 5", "deselect 3"};
        row("shouldSelect NO: nothing is selected")
            << false << true << QList<int>{4} << QList<int>{4} << QList<int>{} << QStringList{};
        row("shouldSelect NO keeps the earlier selection")
            << false << true << QList<int>{4} << QList<int>{3, 4} << QList<int>{3} << QStringList{"select 3"};
        row("shouldSelect NO in multiple selection") << true << true << QList<int>{4} << QList<int>{3, 4, 5}
                                                     << QList<int>{3, 5} << QStringList{"select 3", "select 5"};
        row("selection off") << false << false << QList<int>{} << QList<int>{3} << QList<int>{} << QStringList{};
    }
}

void TestCollectionView::selectionRules()
{
    QFETCH(bool, reader);
    QFETCH(bool, multiple);
    QFETCH(bool, allowed);
    QFETCH(QList<int>, refused);
    QFETCH(QList<int>, taps);
    QFETCH(QList<int>, selected);
    QFETCH(QStringList, log);

    TestApp app;
    Grid grid;
    grid.sections = {Grid::numbers(12)};
    for (int item : refused)
        grid.refused.insert(IndexPath(0, item));
    auto *screen = new GridScreen(&grid, makePickerGrid);
    app.setRoot(screen);
    CollectionView *cv = screen->cv;
    cv->setAllowsMultipleSelection(multiple);
    cv->setAllowsSelection(allowed);
    for (int item : taps) {
        if (reader)
            readerPress(app, cv, item);
        else
            tapAt(app, windowPoint(app, cv, frameOf(cv, {0, item}).center()));
    }
    QCOMPARE(items(cv->indexPathsForSelectedItems()), selected);
    QCOMPARE(grid.log, log);
    for (int item = 0; item < 12; ++item) {
        QCOMPARE(cv->cellForItemAtIndexPath({0, item})->isSelected(), selected.contains(item));
        QVERIFY(!cv->cellForItemAtIndexPath({0, item})->isHighlighted());
    }
}

// A press of the screen reader reaches an item only where a finger's tap would: not through a view laid over it, not
// in a disabled grid, not on an item the delegate will not let be touched.
void TestCollectionView::readerPressReachesWhatATapReaches_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("an item") << "" << QStringList{"select 3"};
    QTest::newRow("a view laid over the item") << "covered" << QStringList{};
    QTest::newRow("the grid disabled") << "disabled" << QStringList{};
    QTest::newRow("an item that may not be touched") << "untouchable" << QStringList{};
}

void TestCollectionView::readerPressReachesWhatATapReaches()
{
    QFETCH(QString, setting);
    QFETCH(QStringList, log);
    TestApp app;
    Grid grid;
    grid.sections = {Grid::numbers(12)};
    auto *screen = new GridScreen(&grid, makePickerGrid);
    app.setRoot(screen);
    CollectionView *cv = screen->cv;
    const QRectF frame = frameOf(cv, {0, 3});
    if (setting == QLatin1String("covered")) {
        auto *cover = new QWidget(screen->view());
        cover->setGeometry(cv->mapTo(screen->view(), (frame.topLeft() - cv->contentOffset()).toPoint()).x() - 5, 0,
                           int(frame.width()) + 10, 667);
        cover->show();
        cover->raise();
    } else if (setting == QLatin1String("disabled")) {
        cv->setEnabled(false);
    } else if (setting == QLatin1String("untouchable")) {
        grid.untouchable.insert({0, 3});
    }
    app.processEvents();

    tapAt(app, windowPoint(app, cv, frame.center()));
    QCOMPARE(grid.log, log);
    for (const IndexPath &path : cv->indexPathsForSelectedItems())
        cv->deselectItemAtIndexPath(path, false);
    grid.log.clear();

    readerPress(app, cv, 3);
    QCOMPARE(grid.log, log);
    QVERIFY(!cv->cellForItemAtIndexPath({0, 3})->isHighlighted());
}

void TestCollectionView::pressHighlightsAndADragSelectsNothing()
{
    TestApp app;
    Grid grid;
    grid.sections = {Grid::numbers(100)};
    auto *screen = new GridScreen(&grid, makePickerGrid);
    app.setRoot(screen);
    CollectionView *cv = screen->cv;

    // The touch is held back a moment before the item hears of it, then highlights it until the finger lifts.
    const QPoint onTwo = windowPoint(app, cv, frameOf(cv, {0, 2}).center());
    app.press(onTwo);
    QVERIFY(!cv->cellForItemAtIndexPath({0, 2})->isHighlighted());
    QVERIFY(grid.touches.isEmpty());
    app.advance(ScrollView::contentTouchDelayMs);
    QVERIFY(cv->cellForItemAtIndexPath({0, 2})->isHighlighted());
    QVERIFY(!cv->cellForItemAtIndexPath({0, 2})->isSelected());
    app.release(onTwo);
    QVERIFY(!cv->cellForItemAtIndexPath({0, 2})->isHighlighted());
    QVERIFY(cv->cellForItemAtIndexPath({0, 2})->isSelected());

    // A press held on an item that then becomes a drag loses its highlight and selects nothing.
    const QPoint onSix = windowPoint(app, cv, frameOf(cv, {0, 6}).center());
    app.press(onSix);
    app.advance(ScrollView::contentTouchDelayMs);
    QVERIFY(cv->cellForItemAtIndexPath({0, 6})->isHighlighted());
    for (int i = 1; i <= 6; ++i) {
        app.advance(30);
        app.moveTo(onSix - QPoint(0, 20 * i));
    }
    QVERIFY(cv->isDragging());
    QVERIFY(!cv->cellForItemAtIndexPath({0, 6})->isHighlighted());
    app.advance(200);
    app.release(onSix - QPoint(0, 120));
    QCOMPARE(items(cv->indexPathsForSelectedItems()), QList<int>{2});
    QCOMPARE(grid.log, QStringList{"select 2"});
    QCOMPARE(grid.touches,
             (QStringList{"touch 2", "highlight 2", "unhighlight 2", "touch 6", "highlight 6", "unhighlight 6"}));
    QCOMPARE(cv->contentOffset().y(), -2 + 100.0); // the first 20 points went to the slop
    // A press that slides off its item before lifting selects nothing either.
    const QPoint onNine = windowPoint(app, cv, frameOf(cv, {0, 9}).center());
    app.press(onNine);
    app.release(onNine + QPoint(50, 0));
    QCOMPARE(items(cv->indexPathsForSelectedItems()), QList<int>{2});
    // An item the delegate will not let be touched is neither highlighted nor selected (a browser closes on it).
    grid.untouchable.insert({0, 10});
    grid.touches.clear();
    const QPoint onTen = windowPoint(app, cv, frameOf(cv, {0, 10}).center());
    app.press(onTen);
    QVERIFY(!cv->cellForItemAtIndexPath({0, 10})->isHighlighted());
    app.release(onTen);
    QCOMPARE(items(cv->indexPathsForSelectedItems()), QList<int>{2});
    QCOMPARE(grid.touches, QStringList{"touch 10"});
    QCOMPARE(grid.log, QStringList{"select 2"});

    // A drag that starts at once scrolls without the item hearing of the touch at all: a browser that closes on a
    // touch still pages under a swipe.
    grid.touches.clear();
    const QPoint onThirty = windowPoint(app, cv, frameOf(cv, {0, 30}).center());
    app.drag(cv, cv->mapFrom(app.window(), onThirty), cv->mapFrom(app.window(), onThirty - QPoint(0, 120)), 6, 30);
    app.advance(1000);
    QCOMPARE(grid.touches, QStringList());
    QCOMPARE(grid.log, QStringList{"select 2"});

    // A grid that does not bounce, pulled down at its top, cannot follow the finger; the pull still is no tap.
    cv->setBounces(false);
    cv->setContentOffset(cv->minimumContentOffset());
    app.advance(100);
    const QPoint onFour = windowPoint(app, cv, frameOf(cv, {0, 4}).center());
    app.drag(cv, cv->mapFrom(app.window(), onFour), cv->mapFrom(app.window(), onFour + QPoint(0, 30)), 6, 40);
    app.advance(1000);
    QCOMPARE(cv->contentOffset(), cv->minimumContentOffset());
    QCOMPARE(grid.log, QStringList{"select 2"});
    QVERIFY(!cv->cellForItemAtIndexPath({0, 4})->isHighlighted());
}

void TestCollectionView::selectionByCodeAndScrollToItem_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<qreal>("offsetY"); // of item 80 (row 20: 1855 - 1945.75) in a 667-point view, inset 2

    const qreal top = 20 * 92.75;
    QTest::newRow("top") << int(CollectionView::ScrollPositionTop) << top - 2;
    QTest::newRow("centred") << int(CollectionView::ScrollPositionCenteredVertically)
                             << top + 90.75 / 2 - 2 - (667 - 4) / 2.0;
    QTest::newRow("bottom") << int(CollectionView::ScrollPositionBottom) << top + 90.75 - 667 + 2;
    QTest::newRow("none: the least that shows it") << int(CollectionView::ScrollPositionNone) << top + 90.75 - 667 + 2;
}

void TestCollectionView::selectionByCodeAndScrollToItem()
{
    QFETCH(int, position);
    QFETCH(qreal, offsetY);

    TestApp app;
    Grid grid;
    grid.sections = {Grid::numbers(400)};
    auto *screen = new GridScreen(&grid, makePickerGrid);
    app.setRoot(screen);
    CollectionView *cv = screen->cv;
    cv->selectItemAtIndexPath({0, 3}, false);
    cv->scrollToItemAtIndexPath({0, 80}, CollectionView::ScrollPosition(position), false);
    QCOMPARE(cv->contentOffset(), QPointF(-2, offsetY));
    QVERIFY(cv->cellForItemAtIndexPath({0, 80}));
    // Selecting by code drops the other in single selection and tells the delegate nothing.
    cv->selectItemAtIndexPath({0, 81}, false);
    QCOMPARE(items(cv->indexPathsForSelectedItems()), QList<int>{81});
    QVERIFY(cv->cellForItemAtIndexPath({0, 81})->isSelected());
    cv->deselectItemAtIndexPath({0, 81}, false);
    QVERIFY(cv->indexPathsForSelectedItems().isEmpty());
    QVERIFY(grid.log.isEmpty());
    // Near the end the offset stops at the last reachable one.
    cv->selectItemAtIndexPath({0, 399}, true, CollectionView::ScrollPositionTop);
    QCOMPARE(cv->contentOffset(), cv->maximumContentOffset());
}

void TestCollectionView::screenOpensOnAnItemChosenBeforeItShows()
{
    // A full-screen browser of photos: pages as large as the grid; the photo tapped elsewhere is selected and
    // centred before the screen is shown, while the grid has no size yet.
    TestApp app;
    Grid grid;
    grid.sections = {Grid::numbers(10)};
    auto *root = new ViewController;
    auto *layout = new CollectionViewFlowLayout;
    layout->setScrollDirection(CollectionViewFlowLayout::ScrollDirection::Horizontal);
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    auto *cv = new CollectionView(layout);
    grid.sizeFor = [cv](IndexPath) {
        return QSizeF(cv->size());
    };
    auto *box = new QVBoxLayout(root->view());
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(cv);
    cv->registerClass<NumberCell>(QStringLiteral("cell"));
    cv->setDataSource(&grid);
    cv->setDelegate(&grid);
    cv->setPagingEnabled(true);
    cv->selectItemAtIndexPath({0, 6}, false, CollectionView::ScrollPositionCenteredHorizontally);
    app.setRoot(root);
    app.processEvents();

    QCOMPARE(cv->width(), 375);
    QCOMPARE(cv->contentOffset().x(), 6 * 375.0);
    QCOMPARE(cv->cellForItemAtIndexPath({0, 6})->geometry(), QRect(QPoint(6 * 375, 0), cv->size()));
    QVERIFY(cv->cellForItemAtIndexPath({0, 6})->isSelected());
    // Resting on a page, that page's item alone is in view, as a carousel counting its pages expects.
    QCOMPARE(cv->indexPathsForVisibleItems(), QList<IndexPath>{IndexPath(0, 6)});
    grid.ended.clear();
    app.drag(cv, QPoint(300, 200), QPoint(100, 200), 4, 16);
    app.advance(1000);
    QCOMPARE(cv->contentOffset().x(), 7 * 375.0);
    QCOMPARE(cv->indexPathsForVisibleItems(), QList<IndexPath>{IndexPath(0, 7)});
    QCOMPARE(grid.ended, QList<int>{6});
}

void TestCollectionView::badDataSourceDoesNotCrash()
{
    struct Bad : CollectionViewDataSource
    {
        int count = -5;
        int numberOfItemsInSection(CollectionView *, int) override { return count; }
        CollectionViewCell *cellForItemAtIndexPath(CollectionView *cv, IndexPath path) override
        {
            if (path.item() % 3 == 0)
                return nullptr;
            if (path.item() % 3 == 1)
                return cv->dequeueReusableCell(QStringLiteral("never registered"), path);
            return cv->cellForItemAtIndexPath(IndexPath(0, 1)); // a cell already standing elsewhere
        }
    } bad;
    TestApp app;
    auto *root = new ViewController;
    app.setRoot(root);
    auto *cv = new CollectionView(root->view());
    cv->setGeometry(0, 0, 375, 667);
    cv->show();
    cv->setDataSource(&bad);
    QVERIFY(cv->visibleCells().isEmpty());
    QCOMPARE(cv->numberOfItemsInSection(0), 0);
    bad.count = 30;
    cv->reloadData();
    QCOMPARE(cv->visibleCells().size(), 30);
    QVERIFY(!cv->indexPathForItemAtPoint(QPointF(qQNaN(), 3)));
    QVERIFY(!cv->cellForItemAtIndexPath(IndexPath(-1, 2)));
    cv->moveItemAtIndexPath(IndexPath(0, 40), IndexPath(0, 0));
    cv->selectItemAtIndexPath(IndexPath(3, 3), false);
    cv->scrollToItemAtIndexPath(IndexPath(0, 1000), CollectionView::ScrollPositionTop, false);
    QVERIFY(cv->indexPathsForSelectedItems().isEmpty());
    cv->setDataSource(nullptr);
    cv->reloadData();
    QVERIFY(cv->visibleCells().isEmpty());
    delete cv;
}

void TestCollectionView::photoPickerGallery()
{
    // A photo picker's album: a header with the album's name, four thumbnails to a row, one photo ticked.
    class Thumb : public CollectionViewCell
    {
    public:
        QColor colour;
        void setSelected(bool selected) override
        {
            CollectionViewCell::setSelected(selected);
            update();
        }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            QLinearGradient g(0, 0, width(), height());
            g.setColorAt(0, colour.lighter(130));
            g.setColorAt(1, colour.darker(120));
            p.fillRect(rect(), g);
            if (isSelected())
                p.fillRect(rect(), QColor(255, 255, 255, 77));
            const QRectF circle(width() - 27, 5, 22, 22);
            p.setPen(QPen(Qt::white, 1.5));
            p.setBrush(isSelected() ? QColor(246, 98, 72) : QColor(0, 0, 0, 40));
            p.drawEllipse(circle);
            if (isSelected()) {
                p.setPen(QPen(Qt::white, 2));
                p.drawPolyline(QPolygonF{circle.topLeft() + QPointF(6, 11), circle.topLeft() + QPointF(10, 15),
                                         circle.topLeft() + QPointF(16, 7)});
            }
        }
    };
    struct Album : CollectionViewDataSource, CollectionViewDelegateFlowLayout
    {
        int numberOfItemsInSection(CollectionView *, int) override { return 37; }
        CollectionViewCell *cellForItemAtIndexPath(CollectionView *cv, IndexPath path) override
        {
            auto *cell = static_cast<Thumb *>(cv->dequeueReusableCell(QStringLiteral("cell"), path));
            cell->colour = QColor::fromHsv((path.item() * 37) % 360, 90, 200);
            cell->setAccessibleName(QStringLiteral("照片 %1").arg(path.item() + 1));
            return cell;
        }
        CollectionReusableView *viewForSupplementaryElementOfKind(CollectionView *cv, const QString &kind,
                                                                  IndexPath path) override
        {
            auto *view = static_cast<TitleView *>(cv->dequeueReusableSupplementaryView(kind, "title", path));
            view->label->setText(QStringLiteral("相机胶卷 (37)"));
            view->label->setStyleSheet(QStringLiteral("font-size:15px;color:#333"));
            return view;
        }
    } album;

    TestApp app;
    auto *root = new ViewController;
    app.setRoot(root);
    auto *layout = new CollectionViewFlowLayout;
    auto *cv = new CollectionView(layout, root->view());
    cv->setGeometry(0, 0, 375, 667);
    cv->setAutoFillBackground(true);
    QPalette palette = cv->palette();
    palette.setColor(QPalette::Window, QColor(239, 239, 244));
    cv->setPalette(palette);
    cv->registerClass(CollectionView::CellFactory([] { return new Thumb; }), QStringLiteral("cell"));
    cv->registerClass<TitleView>(CollectionElementKindSectionHeader, QStringLiteral("title"));
    cv->setDataSource(&album);
    cv->setDelegate(&album);
    cv->setContentInset({2, 2, 2, 2});
    cv->setContentOffset(QPointF(-2, -2));
    const qreal side = (375 - 4 - 6) * 0.25 - 0.5;
    layout->setItemSize(QSizeF(side, side));
    layout->setMinimumLineSpacing(2);
    layout->setMinimumInteritemSpacing(2);
    layout->setHeaderReferenceSize(QSizeF(375, 40));
    cv->show();
    app.processEvents();

    tapAt(app, windowPoint(app, cv, frameOf(cv, {0, 6}).center()));
    QCOMPARE(items(cv->indexPathsForSelectedItems()), QList<int>{6});
    QVERIFY(cv->cellForItemAtIndexPath({0, 6})->isSelected());
    app.screenshot(QStringLiteral("platform_collectionview_photo_picker"));
    cv->scrollToItemAtIndexPath({0, 36}, CollectionView::ScrollPositionBottom, false);
    app.processEvents();
    app.screenshot(QStringLiteral("platform_collectionview_photo_picker_end"));
}

// Items reloaded under the keyboard keep its place, as a table's rows do: the button of the item that had the focus has
// it again on the view that shows the item now, and Space presses it; an item that is gone leaves it on the grid itself,
// on no item.
void TestCollectionView::aReloadLeavesTheKeyboardWhereItWas_data()
{
    QTest::addColumn<QString>("reload");   // "all", "that item", or "fewer items" (the item gone)
    QTest::addColumn<bool>("kept");
    QTest::newRow("every item reloaded") << "all" << true;
    QTest::newRow("that item reloaded") << "that item" << true;
    QTest::newRow("the item gone") << "fewer items" << false;
}

void TestCollectionView::aReloadLeavesTheKeyboardWhereItWas()
{
    QFETCH(QString, reload);
    QFETCH(bool, kept);
    TestApp app;
    ButtonGrid grid;
    grid.sections = {Grid::numbers(3)};
    auto *screen = new GridScreen(&grid);
    app.setRoot(screen);
    CollectionView *cv = screen->cv;
    const auto button = [&]() -> QWidget * {
        CollectionViewCell *cell = cv->cellForItemAtIndexPath({0, 1});
        return cell ? cell->findChild<QPushButton *>() : nullptr;
    };
    for (int i = 0; i < 10 && QApplication::focusWidget() != button(); ++i)
        app.key(Qt::Key_Tab);
    QVERIFY(button());
    QCOMPARE(QApplication::focusWidget(), button());

    if (reload == QStringLiteral("that item")) {
        cv->reloadItemsAtIndexPaths({{0, 1}});
    } else {
        if (reload == QStringLiteral("fewer items"))
            grid.sections = {Grid::numbers(1)};
        cv->reloadData();
    }
    app.processEvents();

    if (!kept) {
        QCOMPARE(QApplication::focusWidget(), cv);
        return;
    }
    QVERIFY(button());
    QCOMPARE(QApplication::focusWidget(), button());
    app.key(Qt::Key_Space);
    QCOMPARE(grid.pressed, 1);
}

// A reply that changes the items under the keyboard (10 to 13, the keyboard on 11's button) leaves it on the item it
// was on, wherever that stands now, so that Space presses that item's button and no other. Items the screen tells
// apart by a key are followed by it; items without keys keep the place only while no item was added or taken away. An
// item that is gone leaves the keyboard on the grid itself, where Space presses nothing and Tab goes on into the items.
void TestCollectionView::theKeyboardFollowsItsItemThroughAReload_data()
{
    QTest::addColumn<bool>("keyed");
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("pressed");   // the value whose button Space presses afterwards (-1: none)
    QTest::newRow("nothing changed") << true << "the same items" << 11;
    QTest::newRow("an item added before") << true << "9 added before" << 11;
    QTest::newRow("the item before removed") << true << "10 removed" << 11;
    QTest::newRow("the focused item removed") << true << "11 removed" << -1;
    QTest::newRow("the focused item deleted by itself") << true << "11 deleted" << -1;
    QTest::newRow("its section reloaded with an item added before") << true << "section with 9 before" << 11;
    QTest::newRow("items without keys, nothing changed") << false << "the same items" << 11;
    QTest::newRow("items without keys, an item added before") << false << "9 added before" << -1;
}

void TestCollectionView::theKeyboardFollowsItsItemThroughAReload()
{
    QFETCH(bool, keyed);
    QFETCH(QString, change);
    QFETCH(int, pressed);
    TestApp app;
    ButtonGrid grid;
    grid.keyed = keyed;
    grid.sections = {Grid::numbers(4, 10)};
    auto *screen = new GridScreen(&grid);
    app.setRoot(screen);
    CollectionView *cv = screen->cv;
    QVERIFY(tabTo(app, [&] { return ButtonGrid::buttonOf(cv, {0, 1}); }));

    QList<int> &items = grid.sections[0];
    if (change == QStringLiteral("9 added before")) {
        items.prepend(9);
        cv->reloadData();
    } else if (change == QStringLiteral("10 removed")) {
        items.removeAt(0);
        cv->reloadData();
    } else if (change == QStringLiteral("11 removed")) {
        items.removeAt(1);
        cv->reloadData();
    } else if (change == QStringLiteral("11 deleted")) {
        items.removeAt(1);
        cv->deleteItemsAtIndexPaths({{0, 1}});
    } else if (change == QStringLiteral("section with 9 before")) {
        items.prepend(9);
        cv->reloadSections({0});
    } else {
        cv->reloadData();
    }
    app.processEvents();
    app.advance(400);

    if (pressed < 0) {
        QCOMPARE(QApplication::focusWidget(), cv);
        app.key(Qt::Key_Space);
        QCOMPARE(grid.pressed, -1);
        app.key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ButtonGrid::buttonOf(cv, {0, 0}));
        return;
    }
    const IndexPath at(0, int(items.indexOf(pressed)));
    QVERIFY(ButtonGrid::buttonOf(cv, at));
    QCOMPARE(QApplication::focusWidget(), ButtonGrid::buttonOf(cv, at));
    app.key(Qt::Key_Space);
    QCOMPARE(grid.pressedValue, pressed);
    QCOMPARE(grid.pressed, at.item());
}

// Tab runs through the items in the order they are shown, however the grid handed its views out again: after a
// reload of the same items (the views come back from the pool the other way round), after scrolling far away and
// back, and after an item was added before.
void TestCollectionView::tabRunsThroughTheItemsInTheOrderShown_data()
{
    QTest::addColumn<QString>("before");
    QTest::newRow("the items as they came") << "nothing";
    QTest::newRow("every item reloaded") << "reloaded";
    QTest::newRow("scrolled far down and back") << "scrolled";
    QTest::newRow("an item added before") << "added";
}

void TestCollectionView::tabRunsThroughTheItemsInTheOrderShown()
{
    QFETCH(QString, before);
    TestApp app;
    ButtonGrid grid;
    grid.keyed = true;
    grid.sections = {Grid::numbers(300)};
    auto *screen = new GridScreen(&grid);
    app.setRoot(screen);
    CollectionView *cv = screen->cv;
    QVERIFY(tabTo(app, [&] { return ButtonGrid::buttonOf(cv, {0, 2}); }));
    if (before == QStringLiteral("reloaded")) {
        cv->reloadData();
    } else if (before == QStringLiteral("scrolled")) {
        endEditing(app.window());
        for (int y = 0; y <= 2400; y += 230) {
            cv->setContentOffset(QPointF(0, y));
            app.processEvents();
        }
        for (int y = 2400; y >= 0; y -= 170) {
            cv->setContentOffset(QPointF(0, y));
            app.processEvents();
        }
        cv->setContentOffset(QPointF(0, 0));
        app.processEvents();
        QVERIFY(tabTo(app, [&] { return ButtonGrid::buttonOf(cv, {0, 2}); }));
    } else if (before == QStringLiteral("added")) {
        grid.sections[0].prepend(-1);
        cv->reloadData();
    }
    app.processEvents();
    const int from = before == QStringLiteral("added") ? 3 : 2;
    QCOMPARE(QApplication::focusWidget(), ButtonGrid::buttonOf(cv, {0, from}));
    for (int item = from + 1; item < from + 30; ++item) {
        app.key(Qt::Key_Tab);
        QVERIFY2(QApplication::focusWidget() == ButtonGrid::buttonOf(cv, {0, item}),
                 qPrintable(QStringLiteral("Tab from item %1").arg(item - 1)));
    }
    for (int item = from + 28; item >= 0; --item) {
        app.key(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY2(QApplication::focusWidget() == ButtonGrid::buttonOf(cv, {0, item}),
                 qPrintable(QStringLiteral("Shift+Tab from item %1").arg(item + 1)));
    }
}

// An item whose button Tab reached and the wheel then took out of sight keeps the keyboard: the first Space shows it
// instead of pressing it, the next presses it; Tab goes on to the item after it. Without the wheel, Space presses at
// once.
void TestCollectionView::aFocusedItemWheeledOutOfSightKeepsTheKeyboard_data()
{
    QTest::addColumn<int>("notches");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("reached");   // the item whose button the key leaves the keyboard on
    QTest::addColumn<bool>("pressed");  // whether the first press presses it
    QTest::newRow("not wheeled: Space presses the button") << 0 << int(Qt::Key_Space) << 1 << true;
    QTest::newRow("wheeled out of sight: Space shows it") << 10 << int(Qt::Key_Space) << 1 << false;
    QTest::newRow("wheeled out of sight: Tab goes to the next item") << 10 << int(Qt::Key_Tab) << 2 << false;
}

void TestCollectionView::aFocusedItemWheeledOutOfSightKeepsTheKeyboard()
{
    QFETCH(int, notches);
    QFETCH(int, key);
    QFETCH(int, reached);
    QFETCH(bool, pressed);
    TestApp app;
    ButtonGrid grid;
    grid.sections = {Grid::numbers(300)};
    auto *screen = new GridScreen(&grid);
    app.setRoot(screen);
    CollectionView *cv = screen->cv;
    QVERIFY(tabTo(app, [&] { return ButtonGrid::buttonOf(cv, {0, 1}); }));
    QPointer<QWidget> button = ButtonGrid::buttonOf(cv, {0, 1});
    if (notches) {
        app.wheel(cv, notches);
        app.processEvents();
        QVERIFY(!cv->bounds().intersects(frameOf(cv, {0, 1})));
        QCOMPARE(QApplication::focusWidget(), button.data());
    }
    app.key(Qt::Key(key));
    app.processEvents();
    QWidget *now = ButtonGrid::buttonOf(cv, {0, reached});
    QVERIFY(now);
    QCOMPARE(QApplication::focusWidget(), now);
    // The button is in sight.
    QVERIFY(cv->bounds().contains(QRectF(now->mapTo(cv->contentView(), QPoint(0, 0)), QSizeF(now->size()))));
    if (pressed) {
        QCOMPARE(grid.pressed, 1);
        return;
    }
    QCOMPARE(grid.pressed, -1);
    app.key(Qt::Key_Space);
    QCOMPARE(grid.pressed, reached);
}

QTEST_MAIN(TestCollectionView)
#include "tst_collectionview.moc"
