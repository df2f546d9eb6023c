#pragma once

#include "platform/tableview.h"

class QLabel;

// One order of the order list: a white card with the customer's round avatar, name and set, a hairline, and below it
// the shoot day and the state's title.
class LVOrderTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit LVOrderTableViewCell(const QString &reuseIdentifier = QStringLiteral("cell"), QWidget *parent = nullptr);

    ImageView *iconImageView() const { return m_icon; }
    QLabel *nameLabel() const { return m_name; }
    QLabel *ShotTypeLabel() const { return m_series; }
    QLabel *timeLabel() const { return m_time; }
    QLabel *statusLabel() const { return m_status; }
    QLabel *arrowLabel() const { return m_arrow; }
    QWidget *baseView() const { return m_base; }

    void prepareForReuse() override;

protected:
    void layoutSubviews() override;

private:
    QWidget *m_base;
    ImageView *m_icon;
    QLabel *m_name;
    QLabel *m_series;
    QLabel *m_time;
    QLabel *m_status;
    QLabel *m_arrow;
    QWidget *m_line;
};
