#pragma once

#include "orders/LVCustomerModel.h"
#include "platform/tableview.h"

class QLabel;

// One customer of the customer list: the WeChat avatar as a circle, the name ("未设置" without one) and the day the
// customer was added.
class QORCustomerCell : public TableViewCell
{
    Q_OBJECT
public:
    QORCustomerCell();

    ImageView *headerImageView() const { return m_headerImageView; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }

    const LVCustomerModel &model() const { return m_model; }
    void setModel(const LVCustomerModel &model);

    void prepareForReuse() override;

protected:
    void layoutSubviews() override;

private:
    ImageView *m_headerImageView;
    QLabel *m_nameLabel;
    QLabel *m_timeLabel;
    LVCustomerModel m_model;
};
