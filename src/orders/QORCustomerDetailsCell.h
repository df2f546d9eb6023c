#pragma once

#include "orders/LVCustomerModel.h"
#include "orders/LVOrderState.h"
#include "platform/tableview.h"

class QLabel;

// One order on a customer's page: the set's cover, its name, the price in whole yuan, the day of the order, the
// state's title from the order-state table and the arrow that says the row opens the order.
class QORCustomerDetailsCell : public TableViewCell
{
    Q_OBJECT
public:
    QORCustomerDetailsCell();

    ImageView *headerImageView() const { return m_headerImageView; }
    QLabel *title() const { return m_title; }
    QLabel *price() const { return m_price; }
    QLabel *dateTime() const { return m_dateTime; }
    QLabel *stateLabel() const { return m_stateLabel; }

    const LVCustomerOrderModel &model() const { return m_model; }
    void setModel(const LVCustomerOrderModel &model);

    void prepareForReuse() override;

    static constexpr int arrowTag = 2;

protected:
    void layoutSubviews() override;

private:
    ImageView *m_headerImageView;
    QLabel *m_title;
    QLabel *m_price;
    QLabel *m_dateTime;
    QLabel *m_stateLabel;
    QLabel *m_arrow;
    LVCustomerOrderModel m_model;
};
