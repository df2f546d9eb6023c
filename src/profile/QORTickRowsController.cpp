/*
 * Builds one cell per fixed row when the view loads and gives that same cell back to the table
 * each time, so the tick labels exist early and keep their visibility across reloads. Each row has
 * its own reuse identifier "rowN", registered with a factory that returns the ready-made cell.
 * cellForRowAtIndexPath dequeues with the same identifier. Taps are bounds-checked and passed on
 * to the subclass's didTapRow, and popSelf is the shared way back.
 */
#include "profile/QORTickRowsController.h"

#include "platform/fonts.h"
#include "platform/navigationcontroller.h"

#include <QLabel>

QORTickRowsController::QORTickRowsController(const QStringList &rowTitles, QObject *parent)
    : LVTableViewController(TableView::Style::Plain, parent), m_titles(rowTitles)
{
}

void QORTickRowsController::viewDidLoad()
{
    LVTableViewController::viewDidLoad();
    TableView *table = tableView();
    // The rows are fixed: each has a cell of its own, made now, so that the ticks exist before the table shows.
    for (int row = 0; row < m_titles.size(); ++row) {
        // Parented to the view and hidden, so the cell is owned and stays out of sight until the
        // table places it.
        auto *cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("row%1").arg(row), view());
        cell->hide();
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        cell->setAccessibleName(m_titles.at(row));
        auto *title = new QLabel(m_titles.at(row), cell->contentView());
        title->setTextFormat(Qt::PlainText);
        title->setObjectName(QStringLiteral("rowTitle"));
        title->setFont(Fonts::system(15));
        title->setStyleSheet(QStringLiteral("color: rgb(21, 21, 21); background: transparent;"));
        title->setGeometry(15, 0, 240, rowHeight);
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *tick = new QLabel(cell->contentView());
        tick->setTextFormat(Qt::PlainText);
        tick->setObjectName(QStringLiteral("tick%1").arg(row));
        tick->setFont(Fonts::icon(16));
        tick->setAlignment(Qt::AlignCenter);
        tick->setStyleSheet(QStringLiteral("color: rgb(246, 98, 72); background: transparent;"));
        tick->setAttribute(Qt::WA_TransparentForMouseEvents);
        tick->hide();
        m_cells.append(cell);
        m_ticks.append(tick);
        // The factory holds the cell through a QPointer. Once the cell is destroyed, it hands out
        // a fresh, empty cell with no title or tick.
        QPointer<TableViewCell> guard(cell);
        table->registerCellFactory(cell->reuseIdentifier(), [guard]() -> TableViewCell * {
            return guard ? guard.data() : new TableViewCell;
        });
    }
    // Separators end with the last row.
    table->setTableFooterView(new QWidget);
}

int QORTickRowsController::numberOfRowsInSection(TableView *, int)
{
    return int(m_titles.size());
}

TableViewCell *QORTickRowsController::cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    // The identifier must match the "row%1" that viewDidLoad registered.
    TableViewCell *cell = tableView->dequeueReusableCell(QStringLiteral("row%1").arg(indexPath.row), indexPath);
    // The tick sits at the right end, whatever the width of the row.
    if (QLabel *tick = tickLabel(indexPath.row))
        tick->setGeometry(tableView->width() - 40, 0, 25, rowHeight);
    return cell;
}

qreal QORTickRowsController::heightForRowAtIndexPath(TableView *, IndexPath)
{
    return rowHeight;
}

qreal QORTickRowsController::heightForHeaderInSection(TableView *, int)
{
    // A 10-point gap above the rows.
    return 10;
}

void QORTickRowsController::didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    // An out-of-range row never reaches didTapRow.
    if (indexPath.row < 0 || indexPath.row >= m_titles.size())
        return;
    didTapRow(indexPath.row);
}

QLabel *QORTickRowsController::tickLabel(int row) const
{
    // Also null once the label has been destroyed, because of the QPointer.
    return row >= 0 && row < m_ticks.size() ? m_ticks.at(row).data() : nullptr;
}

void QORTickRowsController::popSelf()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
