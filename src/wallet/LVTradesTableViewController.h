#pragma once

#include "platform/tableview.h"
#include "platform/viewcontroller.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

// "交易明细": the server's trade groups that hold trades, each under a heading with its name and its offline and online
// sums, one row per trade; "暂无交易" when no group holds any. Loads once, when it is created.
class LVTradesTableViewController : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit LVTradesTableViewController(QObject *parent = nullptr);
    ~LVTradesTableViewController() override;

    QJsonArray dataSource() const { return m_dataSource; }
    TableView *tableView();

    // The groups of a reply that hold at least one trade, in their order.
    static QJsonArray _processData(const QJsonValue &datas);

    static constexpr qreal headerHeight = 62;
    static constexpr qreal rowHeight = 75;

    int numberOfSectionsInTableView(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForHeaderInSection(TableView *tableView, int section) override;
    qreal heightForFooterInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    bool shouldHighlightRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void _loadData();
    QJsonArray tradesOf(int section) const;

    QPointer<TableView> m_table;
    QJsonArray m_dataSource;
};
