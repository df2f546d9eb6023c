#pragma once

#include "frame/LVViewController.h"
#include "orders/LVCustomerModel.h"

#include <QList>
#include <QPointer>

#include "orders/QORCustomerInfoView.h"

// One customer's page: the customer's card and below it the customer's orders, each of which opens the order's
// details. The card's call button offers to call the customer.
class QORCustomerDetailsController : public LVTableViewController
{
    Q_OBJECT
public:
    explicit QORCustomerDetailsController(QObject *parent = nullptr);

    // Set before the page shows.
    const LVCustomerModel &model() const { return m_model; }
    void setModel(const LVCustomerModel &model) { m_model = model; }

    QList<LVCustomerOrderModel> orderDataSource() const { return m_orderDataSource; }
    QORCustomerInfoView *infoView() const { return m_infoView; }

    static constexpr qreal rowHeight = 80;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    // A row is the customer's order (its id).
    QVariant keyForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForHeaderInSection(TableView *tableView, int section) override;
    qreal heightForFooterInSection(TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;

    // Asks "确定拨打:<phone>吗?" and dials the customer's phone on "拨打".
    void _callSomeOne();

protected:
    void viewDidLoad() override;

private:
    void _loadData();
    void _customWidget();

    LVCustomerModel m_model;
    QList<LVCustomerOrderModel> m_orderDataSource;
    QPointer<QORCustomerInfoView> m_infoView;
};
