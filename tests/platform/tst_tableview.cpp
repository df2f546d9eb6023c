// The table under a finger: row geometry of plain and grouped tables, cell reuse while scrolling long lists, late
// results on reused cells, self-sizing rows, table headers that grow, selection by tap, swipe to delete, moving rows
// in editing mode, partial reloads and scrolling to a row.

#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/navigationcontroller.h"
#include "platform/tableview.h"
#include "platform/viewcontroller.h"
#include "listends.h"
#include "testapp.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

Q_DECLARE_METATYPE(TableView::ScrollPosition)

char *toString(const IndexPath &path)
{
    return qstrdup(QByteArray("(" + QByteArray::number(path.section) + ", " + QByteArray::number(path.row) + ")"));
}

namespace {

constexpr int kImageTag = 1957;

// A data source and delegate whose answers each test sets.
struct Rows : TableViewDataSource, TableViewDelegate
{
    QList<QStringList> sections{{}};
    std::function<qreal(IndexPath)> height;           // unset: the table's own row height
    std::function<qreal(IndexPath)> estimate;
    qreal headerHeight = TableView::AutomaticDimension;
    qreal footerHeight = TableView::AutomaticDimension;
    QStringList headerTitles;
    std::function<TableViewCell *(TableView *, IndexPath)> makeCell;
    std::function<QVariant(IndexPath)> key;           // unset: the rows have no keys
    std::function<QWidget *(int)> headerView;
    bool editable = false;
    bool movable = false;
    bool highlightable = true;
    int cellRequests = 0, heightRequests = 0, highlightRequests = 0;
    QList<IndexPath> selected, committed;
    QList<QPair<IndexPath, IndexPath>> moves;
    std::function<void(IndexPath)> onCommit;

    static QStringList numbered(int count, const QString &format = QStringLiteral("第%1行"))
    {
        QStringList rows;
        for (int i = 0; i < count; ++i)
            rows << format.arg(i);
        return rows;
    }

    int numberOfSectionsInTableView(TableView *) override { return int(sections.size()); }
    int numberOfRowsInSection(TableView *, int section) override { return int(sections.value(section).size()); }
    TableViewCell *cellForRowAtIndexPath(TableView *table, IndexPath path) override
    {
        ++cellRequests;
        if (makeCell)
            return makeCell(table, path);
        TableViewCell *cell = table->dequeueReusableCell(QStringLiteral("row"), path);
        cell->textLabel()->setText(sections[path.section][path.row]);
        return cell;
    }
    QVariant keyForRowAtIndexPath(TableView *, IndexPath path) override { return key ? key(path) : QVariant(); }
    QString titleForHeaderInSection(TableView *, int section) override { return headerTitles.value(section); }
    bool canEditRowAtIndexPath(TableView *, IndexPath) override { return editable; }
    void commitEditingStyle(TableView *, TableViewCell::EditingStyle style, IndexPath path) override
    {
        if (style == TableViewCell::EditingStyle::Delete)
            committed << path;
        if (onCommit)
            onCommit(path);
    }
    bool canMoveRowAtIndexPath(TableView *, IndexPath) override { return movable; }
    void moveRowAtIndexPath(TableView *, IndexPath from, IndexPath to) override
    {
        moves.append({from, to});
        const QString row = sections[from.section].takeAt(from.row);
        sections[to.section].insert(to.row, row);
    }

    qreal heightForRowAtIndexPath(TableView *table, IndexPath path) override
    {
        ++heightRequests;
        return height ? height(path) : TableViewDelegate::heightForRowAtIndexPath(table, path);
    }
    qreal estimatedHeightForRowAtIndexPath(TableView *table, IndexPath path) override
    {
        return estimate ? estimate(path) : TableViewDelegate::estimatedHeightForRowAtIndexPath(table, path);
    }
    qreal heightForHeaderInSection(TableView *table, int section) override
    {
        return headerHeight >= 0 ? headerHeight : TableViewDelegate::heightForHeaderInSection(table, section);
    }
    qreal heightForFooterInSection(TableView *table, int section) override
    {
        return footerHeight >= 0 ? footerHeight : TableViewDelegate::heightForFooterInSection(table, section);
    }
    QWidget *viewForHeaderInSection(TableView *, int section) override
    {
        return headerView ? headerView(section) : nullptr;
    }
    bool shouldHighlightRowAtIndexPath(TableView *, IndexPath) override
    {
        ++highlightRequests;
        return highlightable;
    }
    void didSelectRowAtIndexPath(TableView *, IndexPath path) override { selected << path; }
};

// A table filling a phone screen.
struct TableScreen
{
    ViewController *root = new ViewController;
    TableView *table = nullptr;

    TableScreen(TestApp &app, Rows &rows, TableView::Style style = TableView::Style::Plain,
           const std::function<void(TableView *)> &registerCells = {})
    {
        app.setRoot(root);
        table = new TableView(style, root->view());
        table->setGeometry(0, 0, 375, 667);
        if (registerCells)
            registerCells(table);
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        table->show();
        app.processEvents();
    }
    QPoint at(IndexPath path, int x = 200) const
    {
        const QRectF r = table->rectForRowAtIndexPath(path);
        return table->mapTo(table->window(), QPoint(x, int(r.center().y() - table->contentOffset().y())));
    }
    QString textOf(IndexPath path) const
    {
        TableViewCell *cell = table->cellForRowAtIndexPath(path);
        return cell ? cell->textLabel()->text() : QString();
    }
};

// A row with a picture that arrives late, as from the network: the picture label is made once per cell and found
// again by its tag.
class PictureCell : public TableViewCell
{
public:
    static inline int made = 0;
    static inline int reused = 0;
    PictureCell() { ++made; }
    void prepareForReuse() override
    {
        TableViewCell::prepareForReuse();
        ++reused;
    }
};

} // namespace

class TestTableView : public QObject
{
    Q_OBJECT

private slots:
    void groupedRowsSitBetweenHeadersAndFooters_data();
    void groupedRowsSitBetweenHeadersAndFooters();
    void pointsOnHeadersAndGapsHaveNoRow_data();
    void pointsOnHeadersAndGapsHaveNoRow();
    void scrollingALongListKeepsAScreenfulOfCells();
    void rowsAreMadeAtTheSizeTheTableShowsAt();
    void aTableFilledBeforeItHasASizeShowsItsRowsAndStopsAtItsEnd_data();
    void aTableFilledBeforeItHasASizeShowsItsRowsAndStopsAtItsEnd();
    void latePicturesNeverLandOnAReusedCell();
    void estimatedRowsAreMeasuredAsTheyShow();
    void selfSizingRowFitsTwoLines_data();
    void selfSizingRowFitsTwoLines();
    void growingTableHeaderMovesEveryRow();
    void tableViewsNobodySizedTakeTheHeightTheyAskFor();
    void plainSectionHeadersStayAtTheTop();
    void separatorsFollowStyleInsetAndColour_data();
    void separatorsFollowStyleInsetAndColour();
    void tapSelectsOnceAndADragSelectsNothing_data();
    void tapSelectsOnceAndADragSelectsNothing();
    void deselectFadesOut();
    void rowsAreNamedAndReachable();
    void aReloadLeavesTheKeyboardWhereItWas_data();
    void aReloadLeavesTheKeyboardWhereItWas();
    void theKeyboardFollowsItsItemThroughAReload_data();
    void theKeyboardFollowsItsItemThroughAReload();
    void aFocusedRowWheeledOutOfSightKeepsTheKeyboard_data();
    void aFocusedRowWheeledOutOfSightKeepsTheKeyboard();
    void tabRunsThroughTheRowsInTheOrderShown_data();
    void tabRunsThroughTheRowsInTheOrderShown();
    void readerPressSelectsWhatATapSelects_data();
    void readerPressSelectsWhatATapSelects();
    void customRowsAreNamedByTheirPlainTexts();
    void rowsReadOnlyTheLabelsTheyShow_data();
    void rowsReadOnlyTheLabelsTheyShow();
    void swipeRevealsDeleteAndCommitsOnce_data();
    void swipeRevealsDeleteAndCommitsOnce();
    void editingMoveReportsFromAndTo();
    void partialChangesKeepTheOtherCells_data();
    void partialChangesKeepTheOtherCells();
    void inconsistentCountsFallBackToAFullReload();
    void scrollToRowPlacesIt_data();
    void scrollToRowPlacesIt();
    void settingsTableLooksLikeThePhone();
};

// --- Geometry -------------------------------------------------------------------------------------------------------

void TestTableView::groupedRowsSitBetweenHeadersAndFooters_data()
{
    QTest::addColumn<IndexPath>("path");
    QTest::addColumn<qreal>("top");

    // Sections of 2, 0 and 5 rows of 44, headers 10, footers 0.1.
    QTest::newRow("first row after the first header") << IndexPath(0, 0) << 10.0;
    QTest::newRow("second row of the first section") << IndexPath(0, 1) << 54.0;
    QTest::newRow("third section after the empty one") << IndexPath(2, 0) << 98.0 + 0.1 + 10 + 0.1 + 10;
    QTest::newRow("last row") << IndexPath(2, 4) << 118.2 + 4 * 44;
}

void TestTableView::groupedRowsSitBetweenHeadersAndFooters()
{
    QFETCH(IndexPath, path);
    QFETCH(qreal, top);

    TestApp app;
    Rows rows;
    rows.sections = {Rows::numbered(2), {}, Rows::numbered(5)};
    rows.headerHeight = 10;
    rows.footerHeight = 0.1;
    TableScreen screen(app, rows, TableView::Style::Grouped);

    QCOMPARE(screen.table->rectForRowAtIndexPath(path), QRectF(0, top, 375, 44));
    QCOMPARE(screen.table->contentSize().height(), 118.2 + 5 * 44 + 0.1);
    QCOMPARE(screen.table->rectForSection(1), QRectF(0, 98.1, 375, 10.1));
    // The cell sits on its row, rounded to whole points.
    TableViewCell *cell = screen.table->cellForRowAtIndexPath(path);
    QVERIFY(cell);
    QCOMPARE(cell->geometry(), QRect(0, qRound(top), 375, qRound(top + 44) - qRound(top)));
}

void TestTableView::pointsOnHeadersAndGapsHaveNoRow_data()
{
    QTest::addColumn<qreal>("y");
    QTest::addColumn<IndexPath>("expected");

    const IndexPath none(-1, -1);
    QTest::newRow("on the first header") << 5.0 << none;
    QTest::newRow("top edge of the first row") << 10.0 << IndexPath(0, 0);
    QTest::newRow("last point of the second row") << 97.9 << IndexPath(0, 1);
    QTest::newRow("on the empty section's header") << 103.0 << none;
    QTest::newRow("on the third section's header") << 112.0 << none;
    QTest::newRow("in the third section") << 120.0 << IndexPath(2, 0);
    QTest::newRow("below the last section") << 400.0 << none;
    QTest::newRow("above the content") << -20.0 << none;
}

void TestTableView::pointsOnHeadersAndGapsHaveNoRow()
{
    QFETCH(qreal, y);
    QFETCH(IndexPath, expected);

    TestApp app;
    Rows rows;
    rows.sections = {Rows::numbered(2), {}, Rows::numbered(5)};
    rows.headerHeight = 10;
    rows.footerHeight = 0.1;
    TableScreen screen(app, rows, TableView::Style::Grouped);
    QCOMPARE(screen.table->indexPathForRowAtPoint(QPointF(100, y)), expected);
}

// A screen that fills its table as it loads, before its layout has given the table a size (a widget keeps Qt's
// default size until then): the rows are made at the size the table shows at, so whatever a row places by the
// table's width stands where it shows.
void TestTableView::rowsAreMadeAtTheSizeTheTableShowsAt()
{
    TestApp app;
    Rows rows;
    rows.sections = {Rows::numbered(30)};
    QList<int> widths;
    rows.makeCell = [&widths](TableView *table, IndexPath path) {
        widths << table->width();
        TableViewCell *cell = table->dequeueReusableCell(QStringLiteral("row"), path);
        cell->textLabel()->setText(QStringLiteral("第%1行").arg(path.row));
        return cell;
    };
    auto *screen = new ViewController;
    auto *table = new TableView(TableView::Style::Plain);
    auto *layout = new QVBoxLayout(screen->view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table);
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    table->reloadData();
    app.setRoot(new NavigationController(screen));
    app.processEvents();
    QVERIFY(table->isVisible());
    QCOMPARE(table->width(), 375);
    QVERIFY(table->visibleCells().size() > 5);
    QCOMPARE(widths, QList<int>(widths.size(), 375));
    for (TableViewCell *cell : table->visibleCells())
        QCOMPARE(cell->width(), 375);
}

// A screen that fills its table, with the empty footer that hides the separators below the last row, before the
// table has a size or shows: once it shows, its rows are there at its width, and it stops at its last row.
void TestTableView::aTableFilledBeforeItHasASizeShowsItsRowsAndStopsAtItsEnd_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("count");
    QTest::newRow("in a layout, long") << "layout" << 30;
    QTest::newRow("in a layout, short") << "layout" << 3;
    QTest::newRow("sized while hidden, then shown") << "hidden" << 30;
    QTest::newRow("shown at no size anyone gave it") << "unsized" << 30;
}

void TestTableView::aTableFilledBeforeItHasASizeShowsItsRowsAndStopsAtItsEnd()
{
    QFETCH(QString, how);
    QFETCH(int, count);
    TestApp app;
    Rows rows;
    rows.sections = {Rows::numbered(count)};
    auto *screen = new ViewController;
    auto *table = new TableView(TableView::Style::Plain);
    table->setTableFooterView(new QWidget);
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    table->reloadData();
    if (how == QLatin1String("layout")) {
        auto *layout = new QVBoxLayout(screen->view());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(table);
        app.setRoot(new NavigationController(screen));
    } else {
        app.setRoot(new NavigationController(screen));
        app.processEvents();
        table->setParent(screen->view());
        table->hide();
        table->move(0, 0);
        if (how == QLatin1String("hidden"))
            table->resize(375, 500);
        app.processEvents();
        QVERIFY(table->visibleCells().isEmpty() || how == QLatin1String("hidden"));
        table->show();
    }
    app.processEvents();
    QVERIFY(table->isVisible());
    QVERIFY2(!table->visibleCells().isEmpty(), "no rows after the table showed");
    for (TableViewCell *cell : table->visibleCells())
        QCOMPARE(cell->width(), table->width());
    QCOMPARE(table->contentSize().height(), listends::rowsEnd(table));
    if (how == QLatin1String("unsized"))
        return; // a table of a new widget's size is too small to wheel over
    listends::readToTheEnd(app, table);
    const QString wrong = listends::restsWithinItsEnd(table);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QVERIFY(!table->visibleCells().isEmpty());
    if (count > 10)
        QCOMPARE(table->cellForRowAtIndexPath(IndexPath(0, count - 1)) != nullptr, true);
    else
        QVERIFY(table->cellForRowAtIndexPath(IndexPath(0, 0)) != nullptr);
}

// --- Reuse ----------------------------------------------------------------------------------------------------------

void TestTableView::scrollingALongListKeepsAScreenfulOfCells()
{
    TestApp app;
    Rows rows;
    rows.sections = {Rows::numbered(500)};
    int made = 0;
    TableScreen screen(app, rows, TableView::Style::Plain, [&made](TableView *table) {
        table->registerCellFactory(QStringLiteral("row"), [&made] {
            ++made;
            return new TableViewCell(TableViewCell::Style::Default);
        });
    });
    QCOMPARE(made, 16);
    QCOMPARE(screen.table->contentSize().height(), 500 * 44.0);
    QCOMPARE(screen.table->visibleCells().size(), 16);   // 667 / 44 rows, the last one in part

    // Flicks and steps down the whole list, then back up.
    for (int i = 0; i < 5; ++i) {
        app.drag(QPoint(200, 600), QPoint(200, 100), 5, 16);
        app.advance(3000);
    }
    for (qreal y = screen.table->contentOffset().y(); y < 500 * 44; y += 250)
        screen.table->setContentOffset(QPointF(0, y));
    screen.table->setContentOffset(QPointF(0, 1234));

    const auto cells = screen.table->contentView()->findChildren<TableViewCell *>();
    QVERIFY2(cells.size() <= 20, qPrintable(QString::number(cells.size())));
    QVERIFY(made <= 20);
    const auto visible = screen.table->indexPathsForVisibleRows();
    QCOMPARE(visible.first(), IndexPath(0, 1234 / 44));
    QCOMPARE(visible.size(), 16);
    for (const IndexPath &path : visible)
        QCOMPARE(screen.textOf(path), QStringLiteral("第%1行").arg(path.row));
}

void TestTableView::latePicturesNeverLandOnAReusedCell()
{
    TestApp app;
    Rows rows;
    rows.sections = {Rows::numbered(500)};
    PictureCell::made = PictureCell::reused = 0;
    int pictureLabels = 0, dropped = 0;
    rows.makeCell = [&](TableView *table, IndexPath path) {
        TableViewCell *cell = table->dequeueReusableCell(QStringLiteral("picture"), path);
        auto *picture = qobject_cast<QLabel *>(ViewTags::viewWithTag(cell->contentView(), kImageTag));
        if (!picture) {
            ++pictureLabels;
            picture = new QLabel(cell->contentView());
            ViewTags::setTag(picture, kImageTag);
            picture->setGeometry(200, 0, 100, 44);
        }
        picture->clear();
        cell->textLabel()->setText(rows.sections[0][path.row]);
        // Each picture takes its own time, so answers come back out of order.
        const quint64 generation = cell->reuseGeneration();
        QPointer<TableViewCell> target(cell);
        const int row = path.row;
        Clock::schedule(150 + (row * 37) % 400, cell, [&, target, generation, row] {
            if (!target || target->reuseGeneration() != generation) {
                ++dropped;
                return;
            }
            if (auto *label = qobject_cast<QLabel *>(ViewTags::viewWithTag(target->contentView(), kImageTag)))
                label->setText(QStringLiteral("图%1").arg(row));
        });
        return cell;
    };
    TableScreen screen(app, rows, TableView::Style::Plain,
                  [](TableView *table) { table->registerCellClass<PictureCell>(QStringLiteral("picture")); });

    auto check = [&] {
        for (TableViewCell *cell : screen.table->visibleCells()) {
            const IndexPath path = screen.table->indexPathForCell(cell);
            const QString picture = qobject_cast<QLabel *>(ViewTags::viewWithTag(cell, kImageTag))->text();
            if (!picture.isEmpty() && picture != QStringLiteral("图%1").arg(path.row))
                return false;
        }
        return true;
    };
    // Quick steps down the list: most pictures are still on their way when their cells move on.
    for (int step = 0; step < 60; ++step) {
        screen.table->setContentOffset(QPointF(0, step * 180));
        app.advance(40);
        QVERIFY(check());
    }
    app.advance(1000);
    QVERIFY(check());
    QVERIFY(dropped > 0);
    for (TableViewCell *cell : screen.table->visibleCells()) {
        const IndexPath path = screen.table->indexPathForCell(cell);
        QCOMPARE(qobject_cast<QLabel *>(ViewTags::viewWithTag(cell, kImageTag))->text(),
                 QStringLiteral("图%1").arg(path.row));
    }
    // Made once per cell, found again on reuse.
    QCOMPARE(pictureLabels, PictureCell::made);
    QVERIFY(PictureCell::reused > 100);
    QVERIFY(PictureCell::made <= 20);
}

void TestTableView::estimatedRowsAreMeasuredAsTheyShow()
{
    TestApp app;
    Rows rows;
    rows.sections = {Rows::numbered(500)};
    rows.estimate = [](IndexPath) { return 100.0; };
    rows.height = [](IndexPath) { return 50.0; };
    TableScreen screen(app, rows);
    // Only the rows that showed were asked; the rest still count with the estimate.
    QVERIFY(rows.heightRequests <= 20);
    QCOMPARE(screen.table->rectForRowAtIndexPath(IndexPath(0, 5)), QRectF(0, 250, 375, 50));
    const int shown = screen.table->visibleCells().size();
    QCOMPARE(shown, 14);
    QCOMPARE(screen.table->contentSize().height(), shown * 50.0 + (500 - shown) * 100.0);
    screen.table->setContentOffset(QPointF(0, 1000));
    QCOMPARE(screen.table->rectForRowAtIndexPath(IndexPath(0, 20)).height(), 50.0);
    QCOMPARE(screen.textOf(IndexPath(0, 20)), QStringLiteral("第20行"));
}

void TestTableView::selfSizingRowFitsTwoLines_data()
{
    QTest::addColumn<bool>("stockLabel");
    QTest::newRow("label in the content view's layout") << false;
    QTest::newRow("word-wrapped stock text label") << true;
}

void TestTableView::selfSizingRowFitsTwoLines()
{
    QFETCH(bool, stockLabel);

    TestApp app;
    Rows rows;
    const QString longText = QStringLiteral("客户希望在傍晚拍摄外景，天气不好时改到室内影棚，服装两套");
    rows.sections = {{longText, QStringLiteral("短")}};
    rows.height = [](IndexPath) { return TableView::AutomaticDimension; };
    rows.makeCell = [&](TableView *table, IndexPath path) {
        TableViewCell *cell = table->dequeueReusableCell(QStringLiteral("note"), path);
        QLabel *label = nullptr;
        if (stockLabel) {
            label = cell->textLabel();
        } else {
            label = cell->contentView()->findChild<QLabel *>(QStringLiteral("note"));
            if (!label) {
                auto *layout = new QVBoxLayout(cell->contentView());
                layout->setContentsMargins(15, 11, 15, 11);
                label = new QLabel(cell->contentView());
                label->setObjectName(QStringLiteral("note"));
                label->setFont(Fonts::system(17));
                layout->addWidget(label);
            }
        }
        label->setWordWrap(true);
        label->setText(rows.sections[0][path.row]);
        return cell;
    };
    TableScreen screen(app, rows);

    TableViewCell *cell = screen.table->cellForRowAtIndexPath(IndexPath(0, 0));
    QLabel *label = stockLabel ? cell->textLabel() : cell->contentView()->findChild<QLabel *>(QStringLiteral("note"));
    const int lineHeight = label->fontMetrics().lineSpacing();
    const QRectF first = screen.table->rectForRowAtIndexPath(IndexPath(0, 0));
    const QRectF second = screen.table->rectForRowAtIndexPath(IndexPath(0, 1));
    // The long row is one line taller than the short one, and its whole text shows.
    QVERIFY2(std::abs(first.height() - second.height() - lineHeight) <= 2,
             qPrintable(QStringLiteral("%1 and %2 for lines of %3").arg(first.height()).arg(second.height()).arg(lineHeight)));
    QVERIFY(label->height() >= label->heightForWidth(label->width()));
    QCOMPARE(label->geometry().bottom() < cell->height(), true);
    QCOMPARE(cell->height(), qRound(first.height()));
    QCOMPARE(second.top(), first.bottom());
    // A stock row of one line keeps the phone's standard height.
    if (stockLabel)
        QCOMPARE(second.height(), 44.0);
}

void TestTableView::growingTableHeaderMovesEveryRow()
{
    TestApp app;
    Rows rows;
    rows.sections = {Rows::numbered(3), Rows::numbered(4)};
    rows.headerHeight = 10;
    rows.footerHeight = 0.1;
    TableScreen screen(app, rows, TableView::Style::Grouped);
    auto *header = new QLabel(QStringLiteral("作品描述"));
    header->resize(375, 100);
    screen.table->setTableHeaderView(header);

    QList<QRectF> before;
    QList<QRect> cellsBefore;
    for (int s = 0; s < 2; ++s)
        for (int r = 0; r < rows.sections[s].size(); ++r) {
            before << screen.table->rectForRowAtIndexPath(IndexPath(s, r));
            cellsBefore << screen.table->cellForRowAtIndexPath(IndexPath(s, r))->geometry();
        }
    QCOMPARE(before.first().top(), 110.0);
    const qreal height = screen.table->contentSize().height();

    // The header grows as its text view would, with no call to the table.
    header->resize(375, 160);
    app.processEvents();
    int i = 0;
    for (int s = 0; s < 2; ++s)
        for (int r = 0; r < rows.sections[s].size(); ++r, ++i) {
            QCOMPARE(screen.table->rectForRowAtIndexPath(IndexPath(s, r)), before[i].translated(0, 60));
            QCOMPARE(screen.table->cellForRowAtIndexPath(IndexPath(s, r))->geometry(), cellsBefore[i].translated(0, 60));
        }
    QCOMPARE(screen.table->contentSize().height(), height + 60);
    QCOMPARE(header->width(), 375);
}

void TestTableView::tableViewsNobodySizedTakeTheHeightTheyAskFor()
{
    TestApp app;
    Rows rows;
    rows.sections = {Rows::numbered(20)};
    TableScreen screen(app, rows);
    TableView *table = screen.table;
    const qreal rowsEnd = table->rectForRowAtIndexPath(IndexPath(0, 19)).bottom();

    // The empty footer that only hides the separators under the last row adds nothing to scroll to.
    table->setTableFooterView(new QWidget);
    app.processEvents();
    QCOMPARE(table->contentSize().height(), rowsEnd);
    QCOMPARE(table->tableFooterView()->height(), 0);
    table->setContentOffset(table->maximumContentOffset());
    QCOMPARE(table->contentOffset().y() + table->height(), rowsEnd);

    // A fixed height, or a layout's, is what such a view asks for.
    auto *fixed = new QWidget;
    fixed->setFixedHeight(50);
    table->setTableFooterView(fixed);
    app.processEvents();
    QCOMPARE(table->contentSize().height(), rowsEnd + 50);
    auto *laidOut = new QWidget;
    auto *layout = new QVBoxLayout(laidOut);
    layout->setContentsMargins(0, 10, 0, 10);
    auto *label = new QLabel(QStringLiteral("没有更多了"));
    label->setFixedHeight(20);
    layout->addWidget(label);
    table->setTableHeaderView(laidOut);
    app.processEvents();
    QCOMPARE(table->rectForRowAtIndexPath(IndexPath(0, 0)).top(), 40.0);
    QCOMPARE(table->contentSize().height(), rowsEnd + 40 + 50);

    // A view given its size keeps it.
    auto *sized = new QWidget;
    sized->resize(375, 0);
    table->setTableHeaderView(sized);
    app.processEvents();
    QCOMPARE(table->rectForRowAtIndexPath(IndexPath(0, 0)).top(), 0.0);
}

void TestTableView::plainSectionHeadersStayAtTheTop()
{
    TestApp app;
    Rows rows;
    rows.sections = {Rows::numbered(20), Rows::numbered(20), Rows::numbered(20)};
    rows.headerHeight = 30;
    QList<QPointer<QLabel>> headers;
    int asked = 0;
    rows.headerView = [&](int section) {
        ++asked;
        while (headers.size() <= section)
            headers << nullptr;
        // A screen that keeps its header views hands out the same one again.
        if (!headers[section])
            headers[section] = new QLabel(QStringLiteral("分组%1").arg(section));
        return headers[section].data();
    };
    TableScreen screen(app, rows);
    QCOMPARE(headers.size(), 1);   // only the sections on screen are asked
    QCOMPARE(headers[0]->geometry(), QRect(0, 0, 375, 30));

    // In the middle of the first section its header stays at the top of the screen.
    screen.table->setContentOffset(QPointF(0, 300));
    QCOMPARE(headers[0]->y(), 300);
    QVERIFY(headers[0]->isVisible());
    // The next section's header pushes it up as it arrives.
    const qreal secondTop = screen.table->rectForHeaderInSection(1).top();
    QCOMPARE(secondTop, 30 + 20 * 44.0);
    screen.table->setContentOffset(QPointF(0, secondTop - 10));
    QCOMPARE(headers[0]->y(), int(secondTop) - 30);
    QCOMPARE(headers[1]->y(), int(secondTop));
    // Far down, the first header is off screen; a point on a header has no row.
    screen.table->setContentOffset(QPointF(0, secondTop + 400));
    QVERIFY(!headers[0]->isVisible());
    QCOMPARE(headers[1]->y(), int(secondTop) + 400);
    QCOMPARE(screen.table->indexPathForRowAtPoint(QPointF(100, secondTop + 5)), IndexPath(-1, -1));

    // A reload asks again and keeps the views handed out again.
    const int before = asked;
    screen.table->reloadData();
    QVERIFY(asked > before);
    QVERIFY(headers[1]);
    QCOMPARE(screen.table->headerViewForSection(1), headers[1].data());
}

void TestTableView::separatorsFollowStyleInsetAndColour_data()
{
    QTest::addColumn<bool>("grouped");
    QTest::addColumn<bool>("none");
    QTest::addColumn<int>("insetLeft");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("lineStarts");   // x where the line under the row starts; -1: no line

    QTest::newRow("plain rows are inset") << false << false << 15 << 0 << 15;
    QTest::newRow("wider inset") << false << false << 60 << 1 << 60;
    QTest::newRow("grouped middle row") << true << false << 15 << 0 << 15;
    QTest::newRow("grouped last row spans the width") << true << false << 15 << 2 << 0;
    QTest::newRow("no separators") << false << true << 15 << 0 << -1;
}

void TestTableView::separatorsFollowStyleInsetAndColour()
{
    QFETCH(bool, grouped);
    QFETCH(bool, none);
    QFETCH(int, insetLeft);
    QFETCH(int, row);
    QFETCH(int, lineStarts);

    TestApp app;
    Rows rows;
    rows.sections = {Rows::numbered(3)};
    TableScreen screen(app, rows, grouped ? TableView::Style::Grouped : TableView::Style::Plain);
    const QColor colour(220, 220, 220);
    screen.table->setSeparatorColor(colour);
    screen.table->setSeparatorInset({0, qreal(insetLeft), 0, 0});
    if (none)
        screen.table->setSeparatorStyle(TableView::SeparatorStyle::None);
    app.processEvents();

    const QImage image = screen.table->cellForRowAtIndexPath(IndexPath(0, row))->grab().toImage();
    const int bottom = image.height() - 1;
    if (lineStarts < 0) {
        QCOMPARE(image.pixelColor(100, bottom), QColor(Qt::white));
        return;
    }
    QCOMPARE(image.pixelColor(lineStarts + 2, bottom), colour);
    QCOMPARE(image.pixelColor(370, bottom), colour);
    if (lineStarts > 0)
        QCOMPARE(image.pixelColor(lineStarts - 2, bottom), QColor(Qt::white));
    // A grouped section has a full-width line above its first row too.
    if (grouped && row == 0)
        QCOMPARE(image.pixelColor(2, 0), colour);
}

// --- Touches --------------------------------------------------------------------------------------------------------

void TestTableView::tapSelectsOnceAndADragSelectsNothing_data()
{
    QTest::addColumn<int>("dy");           // how far the finger moves before lifting
    QTest::addColumn<bool>("held");        // the finger rests on the row before it moves or lifts
    QTest::addColumn<bool>("highlightable");
    QTest::addColumn<int>("selections");
    QTest::addColumn<int>("asked");        // how often the delegate heard of the touch on the row
    QTest::addColumn<bool>("delays");      // the table holds touches back

    QTest::newRow("tap held on the row") << 0 << true << true << 1 << 1 << true;
    QTest::newRow("quick tap") << 0 << false << true << 1 << 1 << true;
    QTest::newRow("finger trembles less than the slop") << 6 << true << true << 1 << 1 << true;
    QTest::newRow("drag after resting on the row") << -150 << true << true << 0 << 1 << true;
    // A form whose rows open their editors on touch must not open one when it is only scrolled.
    QTest::newRow("drag starting at once asks the row nothing") << -150 << false << true << 0 << 0 << true;
    QTest::newRow("row that does not highlight") << 0 << true << false << 0 << 1 << true;
    QTest::newRow("without the hold-back a drag touches the row first") << -150 << false << true << 0 << 1 << false;
}

void TestTableView::tapSelectsOnceAndADragSelectsNothing()
{
    QFETCH(int, dy);
    QFETCH(bool, held);
    QFETCH(bool, highlightable);
    QFETCH(int, selections);
    QFETCH(int, asked);
    QFETCH(bool, delays);

    TestApp app;
    Rows rows;
    rows.sections = {Rows::numbered(40)};
    rows.highlightable = highlightable;
    TableScreen screen(app, rows);
    screen.table->setDelaysContentTouches(delays);
    const IndexPath path(0, 3);
    TableViewCell *cell = screen.table->cellForRowAtIndexPath(path);
    const QPoint from = screen.at(path);

    app.press(from);
    // Held back a moment, in case the finger is about to scroll.
    QCOMPARE(cell->isHighlighted(), !delays && highlightable);
    if (held) {
        app.advance(ScrollView::contentTouchDelayMs);
        QCOMPARE(cell->isHighlighted(), highlightable);
    }
    if (dy != 0) {
        for (int i = 1; i <= 5; ++i) {
            app.advance(40);
            app.moveTo(from + QPoint(0, dy * i / 5));
        }
        if (dy < -20)
            QVERIFY(!cell->isHighlighted());   // the drag took the touch away
        app.advance(200);
    }
    app.release(from + QPoint(0, dy));

    QCOMPARE(rows.highlightRequests, asked);
    QCOMPARE(rows.selected.size(), selections);
    if (selections) {
        QCOMPARE(rows.selected.first(), path);
        QCOMPARE(screen.table->indexPathForSelectedRow(), path);
        QVERIFY(cell->isSelected());
    } else {
        QVERIFY(!screen.table->indexPathForSelectedRow().isValid());
    }
    QVERIFY(!cell->isHighlighted());
}

void TestTableView::deselectFadesOut()
{
    TestApp app;
    Animations::setInstant(false);
    Rows rows;
    rows.sections = {Rows::numbered(10)};
    TableScreen screen(app, rows);
    const IndexPath path(0, 2);
    TableViewCell *cell = screen.table->cellForRowAtIndexPath(path);
    const QPoint corner(3, 3);
    QCOMPARE(cell->grab().toImage().pixelColor(corner), QColor(Qt::white));

    app.press(screen.at(path));
    app.advance(ScrollView::contentTouchDelayMs);
    QCOMPARE(cell->grab().toImage().pixelColor(corner), QColor(217, 217, 217));
    app.release(screen.at(path));
    QVERIFY(cell->isSelected());

    screen.table->deselectRowAtIndexPath(path, true);
    QVERIFY(!cell->isSelected());
    QVERIFY(!screen.table->indexPathForSelectedRow().isValid());
    app.advance(100);
    const QColor midway = cell->grab().toImage().pixelColor(corner);
    QVERIFY(midway.red() > 217 && midway.red() < 255);
    app.advance(400);
    QCOMPARE(cell->grab().toImage().pixelColor(corner), QColor(Qt::white));

    // A row without selection style stays white under the finger, and is still selected.
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    app.press(screen.at(path));
    QCOMPARE(cell->grab().toImage().pixelColor(corner), QColor(Qt::white));
    app.release(screen.at(path));
    QCOMPARE(rows.selected.size(), 2);
    QCOMPARE(cell->grab().toImage().pixelColor(corner), QColor(Qt::white));
    Animations::setInstant(true);
}

void TestTableView::rowsAreNamedAndReachable()
{
    TestApp app;
    Rows rows;
    rows.sections = {{QStringLiteral("清除缓存"), QStringLiteral("关于我们")}};
    TableScreen screen(app, rows);
    TableViewCell *cell = screen.table->cellForRowAtIndexPath(IndexPath(0, 1));
    QCOMPARE(cell->accessibleName(), QStringLiteral("关于我们"));
    QVERIFY(cell->focusPolicy() & Qt::TabFocus);
    QTest::keyClick(cell, Qt::Key_Return);
    QCOMPARE(rows.selected, QList<IndexPath>{IndexPath(0, 1)});
    // A tap on the row's text selects it too.
    QVERIFY(app.tap(QStringLiteral("清除缓存")));
    QCOMPARE(rows.selected.last(), IndexPath(0, 0));

    // A reused cell takes the name of its new row.
    rows.sections[0][1] = QStringLiteral("意见反馈");
    screen.table->reloadRowsAtIndexPaths({IndexPath(0, 1)});
    QCOMPARE(screen.table->cellForRowAtIndexPath(IndexPath(0, 1))->accessibleName(), QStringLiteral("意见反馈"));
}

// Rows reloaded under the keyboard (a reply that lands while a person Tabs through the list) keep its place: the row,
// or the control in a row, that had the focus has it again on the view that shows that row now, and Tab goes on to
// the next row. A field being typed into lets the keyboard go with its row, a row that is gone leaves it on the table
// itself (on no row), and a control outside the table keeps the focus.
void TestTableView::aReloadLeavesTheKeyboardWhereItWas_data()
{
    QTest::addColumn<QString>("focused");   // "row", "button", "field" (in the row at (0, 1)), or "outside"
    QTest::addColumn<QString>("reload");    // "all", "that row", or "fewer rows" (the row at (0, 1) gone)
    QTest::addColumn<QString>("after");     // where the focus is after it: "same", "none", "table" or "outside"
    QTest::newRow("a row, every row reloaded") << "row" << "all" << "same";
    QTest::newRow("a row, that row reloaded") << "row" << "that row" << "same";
    QTest::newRow("a button in a row, every row reloaded") << "button" << "all" << "same";
    QTest::newRow("a field in a row lets the keyboard go") << "field" << "all" << "none";
    QTest::newRow("a row that is gone") << "row" << "fewer rows" << "table";
    QTest::newRow("a button outside the table keeps it") << "outside" << "all" << "outside";
}

void TestTableView::aReloadLeavesTheKeyboardWhereItWas()
{
    QFETCH(QString, focused);
    QFETCH(QString, reload);
    QFETCH(QString, after);
    TestApp app;
    Rows rows;
    rows.sections = {Rows::numbered(3)};
    int opened = 0;
    rows.makeCell = [&](TableView *table, IndexPath path) {
        TableViewCell *cell = table->dequeueReusableCell(QStringLiteral("row"), path);
        cell->textLabel()->setText(rows.sections[path.section][path.row]);
        if (focused == QStringLiteral("button") && !cell->findChild<QPushButton *>()) {
            auto *open = new QPushButton(QStringLiteral("打开"), cell->contentView());
            open->setFocusPolicy(Qt::TabFocus);
            open->setGeometry(250, 5, 80, 30);
            QObject::connect(open, &QPushButton::clicked, [&opened] { ++opened; });
        }
        if (focused == QStringLiteral("field") && !cell->findChild<QLineEdit *>())
            (new QLineEdit(cell->contentView()))->setGeometry(150, 5, 180, 30);
        return cell;
    };
    TableScreen screen(app, rows);
    screen.table->setGeometry(0, 60, 375, 607);
    auto *outside = new QPushButton(QStringLiteral("完成"), screen.root->view());
    outside->setGeometry(10, 10, 80, 40);
    outside->setFocusPolicy(Qt::TabFocus);
    outside->show();
    app.processEvents();

    const auto target = [&]() -> QWidget * {
        if (focused == QStringLiteral("outside"))
            return outside;
        TableViewCell *cell = screen.table->cellForRowAtIndexPath(IndexPath(0, 1));
        if (!cell)
            return nullptr;
        if (focused == QStringLiteral("button"))
            return cell->findChild<QPushButton *>();
        if (focused == QStringLiteral("field"))
            return cell->findChild<QLineEdit *>();
        return cell;
    };
    // There by Tab, as a person gets there (a field by a click).
    if (focused == QStringLiteral("field")) {
        QVERIFY(app.tap(target()));
    } else {
        for (int i = 0; i < 20 && QApplication::focusWidget() != target(); ++i)
            app.key(Qt::Key_Tab);
    }
    QVERIFY(target());
    QCOMPARE(QApplication::focusWidget(), target());

    if (reload == QStringLiteral("that row")) {
        screen.table->reloadRowsAtIndexPaths({IndexPath(0, 1)});
    } else {
        if (reload == QStringLiteral("fewer rows"))
            rows.sections = {Rows::numbered(1)};
        screen.table->reloadData();
    }
    app.processEvents();

    if (after == QStringLiteral("none")) {
        QCOMPARE(QApplication::focusWidget(), nullptr);
        return;
    }
    if (after == QStringLiteral("table")) {
        QCOMPARE(QApplication::focusWidget(), screen.table);
        return;
    }
    QVERIFY(target());
    QCOMPARE(QApplication::focusWidget(), target());
    if (focused == QStringLiteral("button")) {
        app.key(Qt::Key_Space);
        QCOMPARE(opened, 1);
    }
    if (focused == QStringLiteral("row")) {
        app.key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), screen.table->cellForRowAtIndexPath(IndexPath(0, 2)));
    }
}

namespace {

// Tab, as a person presses it, until the widget the function answers has the focus (a few more than the window's stops).
bool tabTo(TestApp &app, const std::function<QWidget *()> &widget, int most = 80)
{
    for (int i = 0; i < most && (!widget() || QApplication::focusWidget() != widget()); ++i)
        app.key(Qt::Key_Tab);
    return widget() && QApplication::focusWidget() == widget();
}

// The row's cell, when the table shows one for it.
TableViewCell *rowShowing(TableView *table, const QString &text)
{
    for (TableViewCell *cell : table->visibleCells())
        if (cell->textLabel()->text() == text)
            return cell;
    return nullptr;
}

bool inSight(TableView *table, IndexPath path)
{
    return table->bounds().contains(table->rectForRowAtIndexPath(path));
}

} // namespace

// A reply that changes the rows under the keyboard (订单A to 订单D, the keyboard on 订单B) leaves it on the item it was
// on, wherever that stands now, so that Space opens that order and no other. Rows the screen tells apart by a key
// (the order's id) are followed by it; rows without keys keep the place only while no row was added or taken away.
// An item that is gone leaves the keyboard on the table itself, where Space opens nothing and Tab goes on into the rows
// from the top.
void TestTableView::theKeyboardFollowsItsItemThroughAReload_data()
{
    QTest::addColumn<bool>("keyed");
    QTest::addColumn<QString>("change");   // how the rows change, and how the table hears of it
    QTest::addColumn<QString>("opened");   // what Space opens afterwards ("": nothing, the table has the keyboard)
    QTest::newRow("nothing changed") << true << "the same rows" << "订单B";
    QTest::newRow("a row added above") << true << "订单E added above" << "订单B";
    QTest::newRow("the row above removed") << true << "订单A removed" << "订单B";
    QTest::newRow("the focused row removed") << true << "订单B removed" << "";
    QTest::newRow("the focused row now shows another order") << true << "订单B replaced by 订单E" << "";
    QTest::newRow("the focused row deleted by itself") << true << "订单B deleted" << "";
    QTest::newRow("a row inserted above by itself") << true << "订单E inserted above" << "订单B";
    QTest::newRow("that row reloaded with another order") << true << "订单B reloaded as 订单E" << "";
    QTest::newRow("rows without keys, nothing changed") << false << "the same rows" << "订单B";
    QTest::newRow("rows without keys, a row added above") << false << "订单E added above" << "";
    QTest::newRow("rows without keys, the row above removed") << false << "订单A removed" << "";
}

void TestTableView::theKeyboardFollowsItsItemThroughAReload()
{
    QFETCH(bool, keyed);
    QFETCH(QString, change);
    QFETCH(QString, opened);
    TestApp app;
    Rows rows;
    rows.sections = {{QStringLiteral("订单A"), QStringLiteral("订单B"), QStringLiteral("订单C"), QStringLiteral("订单D")}};
    if (keyed)
        rows.key = [&rows](IndexPath path) { return QVariant(rows.sections[path.section][path.row]); };
    TableScreen screen(app, rows);
    TableView *table = screen.table;
    QVERIFY(tabTo(app, [&] { return table->cellForRowAtIndexPath(IndexPath(0, 1)); }));
    QCOMPARE(screen.textOf(IndexPath(0, 1)), QStringLiteral("订单B"));

    QStringList &list = rows.sections[0];
    const QString e = QStringLiteral("订单E");
    if (change == QStringLiteral("订单E added above")) {
        list.prepend(e);
        table->reloadData();
    } else if (change == QStringLiteral("订单A removed")) {
        list.removeAt(0);
        table->reloadData();
    } else if (change == QStringLiteral("订单B removed")) {
        list.removeAt(1);
        table->reloadData();
    } else if (change == QStringLiteral("订单B replaced by 订单E")) {
        list[1] = e;
        table->reloadData();
    } else if (change == QStringLiteral("订单B deleted")) {
        list.removeAt(1);
        table->deleteRowsAtIndexPaths({IndexPath(0, 1)});
    } else if (change == QStringLiteral("订单E inserted above")) {
        list.prepend(e);
        table->insertRowsAtIndexPaths({IndexPath(0, 0)});
    } else if (change == QStringLiteral("订单B reloaded as 订单E")) {
        list[1] = e;
        table->reloadRowsAtIndexPaths({IndexPath(0, 1)});
    } else {
        table->reloadData();
    }
    app.processEvents();
    app.screenshot(QStringLiteral("platform_tableview_keyboard_after_reload_")
                   + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));

    if (opened.isEmpty()) {
        QCOMPARE(QApplication::focusWidget(), table);
        app.key(Qt::Key_Space);
        app.key(Qt::Key_Return);
        QCOMPARE(rows.selected, QList<IndexPath>());
        // Tab goes on into the rows, from the first.
        app.key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), table->cellForRowAtIndexPath(IndexPath(0, 0)));
        return;
    }
    QVERIFY(rowShowing(table, opened));
    QCOMPARE(QApplication::focusWidget(), rowShowing(table, opened));
    app.key(Qt::Key_Space);
    QCOMPARE(rows.selected.size(), 1);
    QCOMPARE(list.value(rows.selected.first().row), opened);
    // Tab goes on from the same order to the one shown after it.
    const int at = int(list.indexOf(opened));
    app.key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), table->cellForRowAtIndexPath(IndexPath(0, at + 1)));
}

// A row that Tab reached and the wheel then took out of sight keeps the keyboard, as any control does: the first Space
// or Return shows it instead of pressing it, the next presses it; Tab and Shift+Tab go on to the rows beside it, which
// come into sight. Without the wheel, Space presses at once.
void TestTableView::aFocusedRowWheeledOutOfSightKeepsTheKeyboard_data()
{
    QTest::addColumn<int>("row");       // the row Tab reaches
    QTest::addColumn<int>("notches");   // then the wheel: positive reads further down, the row going up out of sight
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("reached");   // the row the key leaves the keyboard on
    QTest::addColumn<bool>("pressed");  // whether the first press selects a row
    QTest::newRow("not wheeled: Space presses the row") << 1 << 0 << int(Qt::Key_Space) << 1 << true;
    QTest::newRow("wheeled up out of sight: Space shows it") << 1 << 10 << int(Qt::Key_Space) << 1 << false;
    QTest::newRow("wheeled up out of sight: Return shows it") << 1 << 10 << int(Qt::Key_Return) << 1 << false;
    QTest::newRow("wheeled down out of sight: Space shows it") << 1 << -15 << int(Qt::Key_Space) << 1 << false;
    QTest::newRow("wheeled out of sight: Tab goes to the next row") << 1 << 10 << int(Qt::Key_Tab) << 2 << false;
    QTest::newRow("wheeled out of sight: Shift+Tab goes to the row before") << 1 << 10 << int(Qt::Key_Backtab) << 0
                                                                          << false;
}

void TestTableView::aFocusedRowWheeledOutOfSightKeepsTheKeyboard()
{
    QFETCH(int, row);
    QFETCH(int, notches);
    QFETCH(int, key);
    QFETCH(int, reached);
    QFETCH(bool, pressed);
    TestApp app;
    Rows rows;
    rows.sections = {Rows::numbered(60)};
    TableScreen screen(app, rows);
    TableView *table = screen.table;
    if (notches < 0) {
        // Far down the list first, so that the wheel can take the row down out of sight.
        table->setContentOffset(QPointF(0, 44 * 20));
        row += 20;
        reached += 20;
        app.processEvents();
    }
    const IndexPath path(0, row);
    QVERIFY(tabTo(app, [&] { return table->cellForRowAtIndexPath(path); }));
    QPointer<TableViewCell> cell = table->cellForRowAtIndexPath(path);
    if (notches != 0) {
        app.wheel(table, notches);
        app.processEvents();
        QVERIFY(!table->bounds().intersects(table->rectForRowAtIndexPath(path)));
        // The row keeps the keyboard out of sight.
        QCOMPARE(QApplication::focusWidget(), cell.data());
        QCOMPARE(table->cellForRowAtIndexPath(path), cell.data());
    }
    app.key(Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    app.processEvents();
    const IndexPath to(0, reached);
    QVERIFY(table->cellForRowAtIndexPath(to));
    QCOMPARE(QApplication::focusWidget(), table->cellForRowAtIndexPath(to));
    QVERIFY(inSight(table, to));
    app.screenshot(QStringLiteral("platform_tableview_wheeled_row_")
                   + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
    if (pressed) {
        QCOMPARE(rows.selected, QList<IndexPath>{path});
        return;
    }
    QCOMPARE(rows.selected, QList<IndexPath>());
    // The next press presses the row the keyboard is on.
    app.key(Qt::Key_Space);
    QCOMPARE(rows.selected, QList<IndexPath>{to});
}

// Tab runs down the rows in the order they are shown and back up with Shift+Tab, however the table handed its views
// out again: past the end of the screen (where the next row has no view until it comes into sight), after scrolling
// far away and back (the views come back from the pool in another order), after a reload with a row added above.
void TestTableView::tabRunsThroughTheRowsInTheOrderShown_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("count");   // how many rows Tab goes through
    QTest::newRow("the rows as they came, on the screen") << "nothing" << 12;
    QTest::newRow("the rows as they came, past the screen") << "nothing" << 25;
    QTest::newRow("scrolled far down and back") << "scrolled" << 25;
    QTest::newRow("a row added above") << "added" << 25;
}

void TestTableView::tabRunsThroughTheRowsInTheOrderShown()
{
    QFETCH(QString, before);
    QFETCH(int, count);
    TestApp app;
    Rows rows;
    rows.sections = {Rows::numbered(60)};
    TableScreen screen(app, rows);
    TableView *table = screen.table;
    if (before == QStringLiteral("scrolled")) {
        for (int y = 0; y <= 44 * 40; y += 200) {
            table->setContentOffset(QPointF(0, y));
            app.processEvents();
        }
        for (int y = 44 * 40; y >= 0; y -= 130) {
            table->setContentOffset(QPointF(0, y));
            app.processEvents();
        }
        table->setContentOffset(QPointF(0, 0));
    } else if (before == QStringLiteral("added")) {
        rows.sections[0].prepend(QStringLiteral("新的一行"));
        table->reloadData();
    }
    app.processEvents();
    QVERIFY(tabTo(app, [&] { return table->cellForRowAtIndexPath(IndexPath(0, 0)); }));
    for (int row = 1; row < count; ++row) {
        app.key(Qt::Key_Tab);
        QVERIFY2(QApplication::focusWidget() == table->cellForRowAtIndexPath(IndexPath(0, row)),
                 qPrintable(QStringLiteral("Tab from row %1").arg(row - 1)));
    }
    for (int row = count - 2; row >= 0; --row) {
        app.key(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY2(QApplication::focusWidget() == table->cellForRowAtIndexPath(IndexPath(0, row)),
                 qPrintable(QStringLiteral("Shift+Tab from row %1").arg(row + 1)));
    }
}

// The screen reader's press of a row does what a finger's tap on it does: it selects the row through the delegate,
// and nothing where the tap would select nothing (selection off, a row that does not highlight, a disabled table, a
// view laid over the row).
void TestTableView::readerPressSelectsWhatATapSelects_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("selects");
    QTest::addColumn<bool>("offered");   // whether the reader is offered a press at all
    QTest::newRow("a row") << "" << true << true;
    QTest::newRow("selection off") << "no selection" << false << false;
    QTest::newRow("a row that does not highlight") << "no highlight" << false << true;
    QTest::newRow("the table disabled") << "disabled" << false << false;
    QTest::newRow("a view laid over the row") << "covered" << false << false;
    QTest::newRow("a button at the row's middle") << "button" << false << false;
}

void TestTableView::readerPressSelectsWhatATapSelects()
{
    QFETCH(QString, setting);
    QFETCH(bool, selects);
    QFETCH(bool, offered);
    TestApp app;
    Rows rows;
    rows.sections = {{QStringLiteral("清除缓存"), QStringLiteral("关于我们"), QStringLiteral("意见反馈")}};
    TableScreen screen(app, rows);
    const IndexPath path(0, 1);
    if (setting == QLatin1String("no selection"))
        screen.table->setAllowsSelection(false);
    else if (setting == QLatin1String("no highlight"))
        rows.highlightable = false;
    else if (setting == QLatin1String("disabled"))
        screen.table->setEnabled(false);
    else if (setting == QLatin1String("covered")) {
        auto *cover = new QWidget(screen.root->view());
        cover->setGeometry(0, 0, 375, 200);
        cover->show();
        cover->raise();
    }
    // A finger at the row's middle presses the button there; the reader presses the button, not the row.
    QPushButton *button = nullptr;
    if (setting == QLatin1String("button")) {
        TableViewCell *cell = screen.table->cellForRowAtIndexPath(path);
        button = new QPushButton(QStringLiteral("关注"), cell->contentView());
        button->setGeometry(cell->contentView()->mapFrom(screen.table->window(), screen.at(path)).x() - 40, 4, 80, 36);
        button->show();
    }
    app.processEvents();

    app.tapAt(screen.at(path));
    app.advance(500);
    const QList<IndexPath> tapped = rows.selected;
    QCOMPARE(tapped, selects ? QList<IndexPath>{path} : QList<IndexPath>{});
    screen.table->deselectRowAtIndexPath(path, false);
    rows.selected.clear();

    TableViewCell *cell = screen.table->cellForRowAtIndexPath(path);
    QVERIFY(cell);
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(cell);
    QVERIFY(reader && reader->actionInterface());
    QCOMPARE(reader->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()), offered);
    reader->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    app.advance(500);
    QCOMPARE(rows.selected, tapped);
    QCOMPARE(screen.table->indexPathForSelectedRow() == path, selects);
    if (button) {
        QSignalSpy clicked(button, &QPushButton::clicked);
        QVERIFY(app.readerPress(button));
        QCOMPARE(clicked.size(), 1);
        QVERIFY(rows.selected.isEmpty());
    }
}

// A row of its own labels is named by them: a plain label whose text looks like markup by the characters it shows,
// a label that draws its own rich text not at all.
void TestTableView::customRowsAreNamedByTheirPlainTexts()
{
    TestApp app;
    Rows rows;
    rows.sections = {{QStringLiteral("one")}};
    rows.makeCell = [](TableView *table, IndexPath path) {
        TableViewCell *cell = table->dequeueReusableCell(QStringLiteral("custom"), path);
        if (cell->contentView()->findChildren<QLabel *>().isEmpty()) {
            auto *name = new QLabel(QStringLiteral("<b>林晓</b><img src=/tmp/p.png>"), cell->contentView());
            name->setTextFormat(Qt::PlainText);
            auto *badge = new QLabel(QStringLiteral("<span style=\"color:red\">VIP</span>"), cell->contentView());
            badge->setTextFormat(Qt::RichText);
        }
        return cell;
    };
    TableScreen screen(app, rows);
    QCOMPARE(screen.table->cellForRowAtIndexPath(IndexPath(0, 0))->accessibleName(),
             QStringLiteral("<b>林晓</b><img src=/tmp/p.png>"));
}

// A row is read as it shows: a label hidden in it (a mark the row does not draw now, whenever it was hidden) is not
// read.
void TestTableView::rowsReadOnlyTheLabelsTheyShow_data()
{
    QTest::addColumn<QString>("mark");   // "shown", "hidden" or "hidden later": the mark's state
    QTest::addColumn<QString>("read");
    QTest::newRow("the mark drawn is read") << "shown" << QStringLiteral("提现 陈思远 不可提现 - 2000");
    QTest::newRow("a mark hidden as the row is made is not read") << "hidden" << QStringLiteral("提现 陈思远 - 2000");
    QTest::newRow("a mark hidden after the row shows is not read")
        << "hidden later" << QStringLiteral("提现 陈思远 - 2000");
}

void TestTableView::rowsReadOnlyTheLabelsTheyShow()
{
    QFETCH(QString, mark);
    QFETCH(QString, read);
    TestApp app;
    Rows rows;
    rows.sections = {{QStringLiteral("one")}};
    QPointer<QLabel> markLabel;
    rows.makeCell = [&](TableView *table, IndexPath path) {
        TableViewCell *cell = table->dequeueReusableCell(QStringLiteral("trade"), path);
        if (cell->contentView()->findChildren<QLabel *>().isEmpty()) {
            QWidget *content = cell->contentView();
            new QLabel(QStringLiteral("提现"), content);
            new QLabel(QStringLiteral("陈思远"), content);
            markLabel = new QLabel(QStringLiteral("不可提现"), content);
            new QLabel(QStringLiteral("- 2000"), content);
        }
        markLabel->setVisible(mark != QLatin1String("hidden"));
        return cell;
    };
    TableScreen screen(app, rows);
    TableViewCell *cell = screen.table->cellForRowAtIndexPath(IndexPath(0, 0));
    QVERIFY(cell && markLabel);
    QVERIFY(cell->isVisible());
    if (mark == QLatin1String("hidden later")) {
        markLabel->hide();
        app.processEvents();
    }
    QCOMPARE(markLabel->isVisible(), mark == QLatin1String("shown"));
    QAccessibleInterface *row = QAccessible::queryAccessibleInterface(cell);
    QVERIFY(row);
    QCOMPARE(row->text(QAccessible::Name), read);
}

void TestTableView::swipeRevealsDeleteAndCommitsOnce_data()
{
    QTest::addColumn<bool>("editable");
    QTest::addColumn<int>("dx");
    QTest::addColumn<bool>("opens");

    QTest::newRow("left swipe on an editable row") << true << -150 << true;
    QTest::newRow("short left swipe springs back") << true << -30 << false;
    QTest::newRow("right swipe") << true << 150 << false;
    QTest::newRow("row that cannot be edited") << false << -150 << false;
}

void TestTableView::swipeRevealsDeleteAndCommitsOnce()
{
    QFETCH(bool, editable);
    QFETCH(int, dx);
    QFETCH(bool, opens);

    TestApp app;
    Rows rows;
    rows.sections = {Rows::numbered(12, QStringLiteral("外景婚纱摄影套系 %1"))};
    rows.editable = editable;
    TableScreen screen(app, rows);
    screen.table->setTableFooterView(new QWidget);
    rows.onCommit = [&](IndexPath path) {
        rows.sections[0].removeAt(path.row);
        screen.table->deleteRowsAtIndexPaths({path}, TableView::RowAnimation::Automatic);
    };
    const IndexPath path(0, 2);
    TableViewCell *cell = screen.table->cellForRowAtIndexPath(path);
    const int contentX = cell->contentView()->x();

    const QPoint from = screen.at(path, dx < 0 ? 320 : 40);
    app.drag(from, from + QPoint(dx, 4), 8, 16, 100);
    QCOMPARE(screen.table->contentOffset().y(), 0.0);
    QVERIFY(rows.selected.isEmpty());
    QWidget *button = app.find(QStringLiteral("删除"));
    QCOMPARE(button != nullptr, opens);
    if (!opens) {
        QCOMPARE(cell->contentView()->x(), contentX);
        return;
    }
    QVERIFY(screen.table->isScrollEnabled());
    QCOMPARE(button->width(), -cell->contentView()->x());
    QVERIFY(button->width() >= 74);
    QCOMPARE(button->mapTo(cell, QPoint(button->width(), 0)).x(), 375);
    app.screenshot(QStringLiteral("platform_tableview_swipe_to_delete"));

    QVERIFY(app.tap(button));
    QCOMPARE(rows.committed, QList<IndexPath>{path});
    QVERIFY(!button->isVisible());
    QVERIFY(!app.tap(button));
    QCOMPARE(rows.committed.size(), 1);
    QCOMPARE(screen.table->numberOfRowsInSection(0), 11);
    QCOMPARE(screen.textOf(path), QStringLiteral("外景婚纱摄影套系 3"));

    // A tap while a row is open only closes it.
    const QPoint second = screen.at(IndexPath(0, 5), 320);
    app.drag(second, second + QPoint(-150, 0), 8, 16, 100);
    QVERIFY(app.find(QStringLiteral("删除")));
    QVERIFY(app.tap(QStringLiteral("外景婚纱摄影套系 1")));
    QVERIFY(rows.selected.isEmpty());
    QVERIFY(!app.find(QStringLiteral("删除")));
    QCOMPARE(rows.committed.size(), 1);
}

void TestTableView::editingMoveReportsFromAndTo()
{
    TestApp app;
    Rows rows;
    rows.sections = {Rows::numbered(8, QStringLiteral("套系%1"))};
    rows.editable = true;
    rows.movable = true;
    TableScreen screen(app, rows);
    screen.table->setEditing(true, true);
    QVERIFY(screen.table->isEditing());
    QVERIFY(app.find(QStringLiteral("删除 套系1")));
    QWidget *handle = app.find(QStringLiteral("移动 套系1"));
    QVERIFY(handle);
    TableViewCell *carried = screen.table->cellForRowAtIndexPath(IndexPath(0, 1));
    QCOMPARE(carried->contentView()->x(), 38);
    app.screenshot(QStringLiteral("platform_tableview_editing"));

    // Two rows down, a little short of them: the carried row passes the middles of rows 2 and 3.
    const QPoint from = handle->mapTo(app.window(), handle->rect().center());
    app.drag(from, from + QPoint(0, 80), 10, 16, 100);
    QCOMPARE(screen.table->contentOffset().y(), 0.0);
    QCOMPARE(rows.moves.size(), 1);
    QCOMPARE(rows.moves.first().first, IndexPath(0, 1));
    QCOMPARE(rows.moves.first().second, IndexPath(0, 3));
    QCOMPARE(screen.table->cellForRowAtIndexPath(IndexPath(0, 3)), carried);
    QCOMPARE(carried->y(), 3 * 44);
    for (int r = 0; r < 8; ++r)
        QCOMPARE(screen.textOf(IndexPath(0, r)), rows.sections[0][r]);

    // The delete control reveals the delete button; leaving editing puts the rows back and lets the list scroll.
    QVERIFY(app.tap(QStringLiteral("删除 套系4")));
    QVERIFY(app.find(QStringLiteral("删除")));
    screen.table->setEditing(false);
    QVERIFY(!app.find(QStringLiteral("移动 套系1")));
    QCOMPARE(carried->contentView()->x(), 0);
    QVERIFY(screen.table->isScrollEnabled());
    QVERIFY(rows.committed.isEmpty());
}

// --- Changes --------------------------------------------------------------------------------------------------------

void TestTableView::partialChangesKeepTheOtherCells_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("animated");
    QTest::addColumn<QStringList>("texts");   // the first six rows afterwards

    const QStringList inserted{"第0行", "第1行", "新行", "第2行", "第3行", "第4行"};
    const QStringList deleted{"第0行", "第2行", "第3行", "第4行", "第5行", "第6行"};
    const QStringList reloaded{"第0行", "第1行", "改过", "第3行", "第4行", "第5行"};
    QTest::newRow("insert a row") << "insert" << false << inserted;
    QTest::newRow("insert a row, animated") << "insert" << true << inserted;
    QTest::newRow("delete a row") << "delete" << false << deleted;
    QTest::newRow("delete a row, animated") << "delete" << true << deleted;
    QTest::newRow("reload a row") << "reload" << false << reloaded;
    QTest::newRow("reload the section") << "section" << false << reloaded;
}

void TestTableView::partialChangesKeepTheOtherCells()
{
    QFETCH(QString, change);
    QFETCH(bool, animated);
    QFETCH(QStringList, texts);

    TestApp app;
    Animations::setInstant(!animated);
    Rows rows;
    rows.sections = {Rows::numbered(30)};
    TableScreen screen(app, rows);
    TableViewCell *fifth = screen.table->cellForRowAtIndexPath(IndexPath(0, 5));
    const int requests = rows.cellRequests;
    const auto animation = animated ? TableView::RowAnimation::Automatic : TableView::RowAnimation::None;

    int shift = 0;
    if (change == QLatin1String("insert")) {
        rows.sections[0].insert(2, QStringLiteral("新行"));
        screen.table->insertRowsAtIndexPaths({IndexPath(0, 2)}, animation);
        shift = 1;
    } else if (change == QLatin1String("delete")) {
        rows.sections[0].removeAt(1);
        screen.table->deleteRowsAtIndexPaths({IndexPath(0, 1)}, animation);
        shift = -1;
    } else if (change == QLatin1String("reload")) {
        rows.sections[0][2] = QStringLiteral("改过");
        screen.table->reloadRowsAtIndexPaths({IndexPath(0, 2)}, animation);
    } else {
        rows.sections[0][2] = QStringLiteral("改过");
        screen.table->reloadSections({0}, animation);
    }
    if (animated) {
        // Midway the moving rows are between their old and new places.
        app.advance(60);
        const int y = fifth->y();
        QVERIFY(y != 5 * 44 && y != (5 + shift) * 44);
        app.advance(500);
    }
    for (int r = 0; r < texts.size(); ++r) {
        QCOMPARE(screen.textOf(IndexPath(0, r)), texts[r]);
        QCOMPARE(screen.table->cellForRowAtIndexPath(IndexPath(0, r))->y(), r * 44);
    }
    QCOMPARE(screen.table->contentSize().height(), rows.sections[0].size() * 44.0);
    if (change != QLatin1String("section")) {
        // Only the changed row asked for a cell (and, after a deletion, the row that came into view).
        QCOMPARE(screen.table->cellForRowAtIndexPath(IndexPath(0, 5 + shift)), fifth);
        QVERIFY(rows.cellRequests - requests <= 1);
    }
    Animations::setInstant(true);
}

void TestTableView::inconsistentCountsFallBackToAFullReload()
{
    TestApp app;
    Rows rows;
    rows.sections = {Rows::numbered(10)};
    TableScreen screen(app, rows);
    // Two rows added to the data, one announced; and a row announced past the end.
    rows.sections[0] << QStringLiteral("甲") << QStringLiteral("乙");
    screen.table->insertRowsAtIndexPaths({IndexPath(0, 10)});
    QCOMPARE(screen.table->numberOfRowsInSection(0), 12);
    screen.table->deleteRowsAtIndexPaths({IndexPath(0, 40), IndexPath(3, 0)});
    QCOMPARE(screen.table->numberOfRowsInSection(0), 12);
    screen.table->reloadRowsAtIndexPaths({IndexPath(-1, 2)});
    screen.table->scrollToRowAtIndexPath(IndexPath(0, 99), TableView::ScrollPosition::Top, false);
    QCOMPARE(screen.table->contentOffset().y(), 0.0);
    QCOMPARE(screen.textOf(IndexPath(0, 11)), QStringLiteral("乙"));
    // A data source that answers no cell gets an empty row rather than a broken table.
    rows.makeCell = [](TableView *, IndexPath) -> TableViewCell * { return nullptr; };
    screen.table->reloadData();
    QCOMPARE(screen.table->visibleCells().size(), 12);
}

void TestTableView::scrollToRowPlacesIt_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<TableView::ScrollPosition>("position");
    QTest::addColumn<qreal>("insetTop");
    QTest::addColumn<qreal>("insetBottom");
    QTest::addColumn<qreal>("offset");

    using P = TableView::ScrollPosition;
    QTest::newRow("top") << 100 << P::Top << 0.0 << 0.0 << 4400.0;
    QTest::newRow("middle") << 100 << P::Middle << 0.0 << 0.0 << 4400 + 22 - 333.5;
    QTest::newRow("bottom") << 100 << P::Bottom << 0.0 << 0.0 << 4444.0 - 667;
    QTest::newRow("least move from the top") << 100 << P::None << 0.0 << 0.0 << 4444.0 - 667;
    QTest::newRow("row on screen stays") << 3 << P::None << 0.0 << 0.0 << 0.0;
    QTest::newRow("last row at the top stops at the end") << 499 << P::Top << 0.0 << 0.0 << 500 * 44.0 - 667;
    // A refreshing header (54) above, a 26-point bottom inset below: the places are taken between them.
    QTest::newRow("top below the header") << 100 << P::Top << 54.0 << 26.0 << 4400.0 - 54;
    QTest::newRow("middle between the insets") << 100 << P::Middle << 54.0 << 26.0
                                                << 4400 + 22 - (667 - 54 - 26) / 2.0 - 54;
    QTest::newRow("bottom above the bottom inset") << 100 << P::Bottom << 54.0 << 26.0 << 4444.0 - 667 + 26;
    QTest::newRow("least move shows it above the bottom inset") << 100 << P::None << 54.0 << 26.0
                                                                << 4444.0 - 667 + 26;
    QTest::newRow("first row under the header") << 0 << P::Top << 54.0 << 26.0 << -54.0;
    QTest::newRow("last row at the bottom reaches the end") << 499 << P::Bottom << 54.0 << 26.0
                                                            << 500 * 44.0 - 667 + 26;
}

void TestTableView::scrollToRowPlacesIt()
{
    QFETCH(int, row);
    QFETCH(TableView::ScrollPosition, position);
    QFETCH(qreal, insetTop);
    QFETCH(qreal, insetBottom);
    QFETCH(qreal, offset);

    TestApp app;
    Rows rows;
    rows.sections = {Rows::numbered(500)};
    TableScreen screen(app, rows);
    screen.table->setContentInset({insetTop, 0, insetBottom, 0});
    screen.table->scrollToRowAtIndexPath(IndexPath(0, row), position, true);
    QCOMPARE(screen.table->contentOffset().y(), offset);
    QCOMPARE(screen.textOf(IndexPath(0, row)), QStringLiteral("第%1行").arg(row));
}

// --- Looks ----------------------------------------------------------------------------------------------------------

void TestTableView::settingsTableLooksLikeThePhone()
{
    // A settings page: a grouped table with a titled section, icons, detail values, a badge, chevrons and a tick.
    struct Settings : TableViewDataSource, TableViewDelegate
    {
        static QPixmap icon(const QColor &colour)
        {
            QPixmap pixmap(29, 29);
            pixmap.fill(Qt::transparent);
            QPainter p(&pixmap);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawRoundedRect(QRectF(0, 0, 29, 29), 7, 7);
            return pixmap;
        }
        int numberOfSectionsInTableView(TableView *) override { return 3; }
        int numberOfRowsInSection(TableView *, int section) override { return section == 0 ? 3 : 1; }
        TableViewCell *cellForRowAtIndexPath(TableView *table, IndexPath path) override
        {
            const auto style = path.section == 2 ? TableViewCell::Style::Subtitle : TableViewCell::Style::Value1;
            const QString identifier = path.section == 2 ? QStringLiteral("account") : QStringLiteral("setting");
            auto *cell = table->dequeueReusableCell(identifier);
            if (!cell)
                cell = new TableViewCell(style, identifier);
            cell->detailTextLabel()->clear();
            cell->imageView()->setImage(QImage());
            cell->setAccessoryView(nullptr);
            cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
            if (path.section == 0) {
                static const QStringList texts{QStringLiteral("消息通知"), QStringLiteral("隐私"),
                                               QStringLiteral("清除缓存")};
                static const QList<QColor> colours{QColor(255, 59, 48), QColor(0, 122, 255), QColor(142, 142, 147)};
                cell->textLabel()->setText(texts[path.row]);
                cell->imageView()->setImage(icon(colours[path.row]));
                if (path.row == 0) {
                    auto *badge = new QLabel(QStringLiteral("3"));
                    badge->setAlignment(Qt::AlignCenter);
                    badge->setFixedSize(22, 22);
                    badge->setStyleSheet(QStringLiteral("background: rgb(255,59,48); color: white; border-radius: 11px;"));
                    cell->setAccessoryView(badge);
                }
                if (path.row == 2)
                    cell->detailTextLabel()->setText(QStringLiteral("1.50 M"));
            } else if (path.section == 1) {
                cell->textLabel()->setText(QStringLiteral("关于我们"));
            } else {
                cell->textLabel()->setText(QStringLiteral("当前账号"));
                cell->detailTextLabel()->setText(QStringLiteral("摄影师 · 已认证"));
                cell->setAccessoryType(TableViewCell::AccessoryType::Checkmark);
            }
            return cell;
        }
        QString titleForHeaderInSection(TableView *, int section) override
        {
            return section == 0 ? QStringLiteral("通用") : QString();
        }
        qreal heightForRowAtIndexPath(TableView *, IndexPath path) override { return path.section == 2 ? 60 : 44; }
    } settings;

    TestApp app;
    auto *root = new ViewController;
    root->setTitle(QStringLiteral("设置"));
    auto *nav = new NavigationController(root);
    app.setRoot(nav);
    auto *table = new TableView(TableView::Style::Grouped, root->view());
    table->setGeometry(root->view()->rect());
    table->setDataSource(&settings);
    table->setDelegate(&settings);
    table->show();
    app.processEvents();

    QCOMPARE(table->backgroundColor(), QColor(239, 239, 244));
    QCOMPARE(table->rectForHeaderInSection(0).height(), 38.0);
    QVERIFY(app.find(QStringLiteral("通用")));
    TableViewCell *cache = table->cellForRowAtIndexPath(IndexPath(0, 2));
    QCOMPARE(cache->accessibleName(), QStringLiteral("清除缓存 1.50 M"));
    // The icon, then the text; the detail ends beside the chevron.
    QCOMPARE(cache->imageView()->geometry(), QRect(15, (44 - 29) / 2, 29, 29));
    QCOMPARE(cache->textLabel()->x(), 15 + 29 + 15);
    const QRect detail = cache->detailTextLabel()->geometry().translated(cache->contentView()->pos());
    QVERIFY(detail.right() < 375 - 15 - 8);
    QVERIFY(detail.right() > 375 - 60);
    // A custom accessory sits at the right edge in place of the chevron.
    TableViewCell *notices = table->cellForRowAtIndexPath(IndexPath(0, 0));
    QCOMPARE(notices->accessoryView()->geometry(), QRect(375 - 15 - 22, 11, 22, 22));
    // Lines between rows with icons start under the text.
    const QImage row = notices->grab().toImage();
    QCOMPARE(row.pixelColor(50, 43), QColor(Qt::white));
    QCOMPARE(row.pixelColor(62, 43), QColor(200, 199, 204));
    // The subtitle sits under the text.
    TableViewCell *account = table->cellForRowAtIndexPath(IndexPath(2, 0));
    QVERIFY(account->detailTextLabel()->y() >= account->textLabel()->geometry().bottom());
    app.screenshot(QStringLiteral("platform_tableview_grouped_settings"));
}

QTEST_MAIN(TestTableView)
#include "tst_tableview.moc"
