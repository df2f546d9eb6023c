/*
 * Shows the trade list in a table that this controller feeds as its own data source and delegate.
 * The groups are requested from the server once, when the view loads; only groups that hold trades
 * are kept in m_dataSource. Each kept group becomes a section with a freshly built header, and
 * each of its trades becomes one row. m_dataSource is the only state shared between the reply
 * handler and the table callbacks, and they all read it through tradesOf. When no group holds a
 * trade, an empty view is shown instead of rows.
 */
#include "wallet/LVTradesTableViewController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVReplyHandlers.h"
#include "platform/hud.h"
#include "wallet/LVTradesTableViewCell.h"
#include "wallet/LVWalletWidgets.h"

using namespace LVWalletWidgets;

namespace {
const QString kCell = QStringLiteral("cell");
}

LVTradesTableViewController::LVTradesTableViewController(QObject *parent) : ViewController(parent)
{
}

LVTradesTableViewController::~LVTradesTableViewController()
{
    // Cleared while the table still exists, so the table never calls back into this object after
    // it is destroyed.
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
    }
}

TableView *LVTradesTableViewController::tableView()
{
    // view() is called only for its effect: m_table is set only in loadView, so without this call
    // a caller could get null before the page is shown.
    view();
    return m_table;
}

void LVTradesTableViewController::loadView()
{
    m_table = new TableView(TableView::Style::Plain);
    setView(m_table);
}

void LVTradesTableViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setTitle(QStringLiteral("交易明细"));
    m_table->setTableFooterView(new QWidget);
    m_table->setSeparatorColor(separator);
    m_table->setBackgroundColor(background);
    m_table->setShowsHorizontalScrollIndicator(false);
    m_table->setShowsVerticalScrollIndicator(false);
    // Registered before the data source is set, so the table's first dequeue under kCell already
    // yields this cell class.
    m_table->registerCellClass<LVTradesTableViewCell>(kCell);
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    _loadData();
}

QJsonArray LVTradesTableViewController::_processData(const QJsonValue &datas)
{
    // For example, datas [{"trades":[a]}, {"trades":[]}, {}] keeps only the first group. A datas
    // value that is not an array reads as an empty array, so nothing is kept.
    QJsonArray kept;
    for (const QJsonValue &group : datas.toArray()) {
        if (!group.toObject().value(QStringLiteral("trades")).toArray().isEmpty())
            kept.append(group);
    }
    return kept;
}

void LVTradesTableViewController::_loadData()
{
    QPointer<LVTradesTableViewController> self(this);
    QORHTTPSessionManager::defaultManager()->requestTransactionDetailsListSuccessHandler(
        [self](const QJsonValue &reply) {
            // The table is checked on its own as well, because the reply can arrive after the
            // table is gone even if the controller is not.
            if (!self || !self->m_table)
                return;
            if (!LVReply::isSuccess(reply)) {
                HUD::showInfo(LVReply::message(reply, QString()));
                return;
            }
            const QJsonArray kept = _processData(reply[QStringLiteral("datas")]);
            // On an empty result m_dataSource is left as it was. The list loads only once, so it
            // is still empty and the reload shows no rows under the empty view.
            if (kept.isEmpty()) {
                showEmptyView(self->m_table, QStringLiteral("暂无交易"));
            } else {
                hideEmptyView(self->m_table);
                self->m_dataSource = kept;
            }
            self->m_table->reloadData();
        },
        // A failed list keeps what it shows and says nothing.
        [](const HTTPError &) {});
}

QJsonArray LVTradesTableViewController::tradesOf(int section) const
{
    // The section must index m_dataSource; the table only asks for indexes below the size that
    // numberOfSectionsInTableView returns.
    return m_dataSource.at(section).toObject().value(QStringLiteral("trades")).toArray();
}

int LVTradesTableViewController::numberOfSectionsInTableView(TableView *)
{
    return int(m_dataSource.size());
}

int LVTradesTableViewController::numberOfRowsInSection(TableView *, int section)
{
    return int(tradesOf(section).size());
}

TableViewCell *LVTradesTableViewController::cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    // The cast holds because kCell is registered only for LVTradesTableViewCell in viewDidLoad.
    auto *cell = static_cast<LVTradesTableViewCell *>(tableView->dequeueReusableCell(kCell, indexPath));
    cell->setDataDict(tradesOf(indexPath.section).at(indexPath.row).toObject());
    return cell;
}

qreal LVTradesTableViewController::heightForRowAtIndexPath(TableView *, IndexPath)
{
    return rowHeight;
}

qreal LVTradesTableViewController::heightForHeaderInSection(TableView *, int)
{
    return headerHeight;
}

qreal LVTradesTableViewController::heightForFooterInSection(TableView *, int)
{
    return 0;
}

QWidget *LVTradesTableViewController::viewForHeaderInSection(TableView *, int section)
{
    // A new header is built each time the table asks for one, filled from the group at that
    // section.
    auto *header = new LVTradesHeaderViewForSection;
    header->setGroup(m_dataSource.at(section).toObject());
    return header;
}

bool LVTradesTableViewController::shouldHighlightRowAtIndexPath(TableView *, IndexPath)
{
    return false;
}
