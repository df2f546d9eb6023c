#pragma once

#include "platform/tableview.h"

#include <QJsonObject>
#include <QPointer>

class QLabel;
#include "platform/tipbubble.h"

// The heading of one trade group: its name, then its offline and online sums in whole yuan, between two hairlines.
class LVTradesHeaderViewForSection : public QWidget
{
    Q_OBJECT
public:
    explicit LVTradesHeaderViewForSection(QWidget *parent = nullptr);
    void setGroup(const QJsonObject &group);
    QLabel *dateLabel() const { return m_dateLabel; }
    QLabel *incomeLabel() const { return m_incomeLabel; }
    QLabel *onlineIncomeLabel() const { return m_onlineIncomeLabel; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_dateLabel;
    QLabel *m_incomeLabel;
    QLabel *m_onlineIncomeLabel;
};

// One trade: kind and customer, signed amount, time and payment mode, and the mark of money that cannot be withdrawn
// yet, whose tap explains it in a bubble over a mask that closes it.
class LVTradesTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    LVTradesTableViewCell();
    ~LVTradesTableViewCell() override;

    QJsonObject dataDict() const { return m_dataDict; }
    void setDataDict(const QJsonObject &trade);

    QLabel *tradeTypeLabel() const { return m_tradeTypeLabel; }
    QLabel *userNameLabel() const { return m_userNameLabel; }
    QLabel *dateLabel() const { return m_dateLabel; }
    QLabel *moneyLabel() const { return m_moneyLabel; }
    QLabel *tipLabel() const { return m_tipLabel; }
    QLabel *paymentMode() const { return m_paymentMode; }
    TipBubble *popTip() const { return m_popTip; }

    static constexpr int maskTag = 1552;
    static constexpr char32_t timeGlyph = 0xE6A9;
    static QString tipText();

    void prepareForReuse() override;

protected:
    void layoutSubviews() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _reloadData();
    void tempStorage();
    void showPoptipMaskView();
    void hidePoptipMaskView();

    QJsonObject m_dataDict;
    QLabel *m_tradeTypeLabel;
    QLabel *m_userNameLabel;
    QLabel *m_dateLabel;
    QLabel *m_moneyLabel;
    QLabel *m_tipLabel;
    QLabel *m_paymentMode;
    QPointer<TipBubble> m_popTip;
    QPointer<QWidget> m_mask;
};
