#pragma once

#include "orders/LVOrderManagementModel.h"
#include "orders/LVOrderState.h"
#include "platform/refreshcontrol.h"
#include "platform/tableview.h"
#include "platform/viewcontroller.h"

#include <QList>
#include <QPointer>
#include <functional>

// One tab of the order list: a pull-to-refresh list of order cards that always ends with the add-order row. The page
// that holds the tab fetches the orders and hands them over; the tab only shows them.
class LVOrderManagementTableViewController : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit LVOrderManagementTableViewController(TableView::Style style = TableView::Style::Grouped,
                                                  QObject *parent = nullptr);
    ~LVOrderManagementTableViewController() override;

    QList<LVOrderManagementModel> orderArray() const { return m_orders; }
    void setOrderArray(const QList<LVOrderManagementModel> &orders) { m_orders = orders; }

    // Called with this tab and its header each time the header starts refreshing; the caller ends the refresh.
    std::function<void(LVOrderManagementTableViewController *, RefreshHeader *)> refreshNetworkData;
    // Called with the tapped order.
    std::function<void(const LVOrderManagementModel &)> selectedOrderDetails;
    // Handed to the new-order form the add-order row opens: reloads the list once an order was added.
    std::function<void()> enableOrderOpration;

    TableView *tableView();
    RefreshHeader *header() const { return m_header; }
    // The order-state table, read when the view loads.
    const OrderStateTable &stateDic() const { return m_stateDic; }

    // The shoot day of an order row: "yyyy/MM/dd" in GMT+8, empty when the time is absent or does not parse.
    static QString dealWithDateFromString(const QString &executeTime);
    // The status text's colour: orange while the next step is the photographer's, grey otherwise.
    static QColor statusColor(qint64 state);

    static constexpr qreal orderRowHeight = 125;
    static constexpr qreal addOrderRowHeight = 53;

    // TableViewDataSource
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    // An order row is its order (its id); the add-order row is always the same.
    QVariant keyForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    // TableViewDelegate
    qreal heightForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForHeaderInSection(TableView *tableView, int section) override;
    qreal heightForFooterInSection(TableView *tableView, int section) override;
    bool shouldHighlightRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void fillOrderCell(TableViewCell *cell, const LVOrderManagementModel &order);
    void buildAddOrderCell(TableViewCell *cell);
    void pushNewOrderForm();

    TableView::Style m_style;
    QPointer<TableView> m_table;
    QPointer<RefreshHeader> m_header;
    QList<LVOrderManagementModel> m_orders;
    OrderStateTable m_stateDic;
};
