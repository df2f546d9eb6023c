#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class TurnedButton;

// The order's information: a header with the fold arrow, then the foldable part with six rows (date, time, place,
// series, price, deposit) and the remark.
class LVOrderInformationView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Height = 355;
    explicit LVOrderInformationView(QWidget *parent = nullptr);

    QWidget *headerView() const { return m_header; }
    TurnedButton *foldButton() const { return m_fold; }
    QLabel *arrowLabel() const { return m_arrow; }
    QWidget *animatedView() const { return m_animated; }
    // Rows 1 to 6: date, time, place, series, price, deposit.
    QWidget *row(int number) const { return m_rows.value(number - 1); }
    QLabel *dateLabel() const { return m_values.value(0); }
    QLabel *timeLabel() const { return m_values.value(1); }
    QLabel *locationLabel() const { return m_values.value(2); }
    QLabel *packageLabel() const { return m_values.value(3); }
    QLabel *priceLabel() const { return m_values.value(4); }
    QLabel *earnestMoneyLabel() const { return m_values.value(5); }
    QWidget *remarkView() const { return m_remark; }
    QLabel *remarkLabel() const { return m_remarkLabel; }

    static QStringList rowCaptions();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutAcross();

    QWidget *m_header = nullptr;
    TurnedButton *m_fold = nullptr;
    QLabel *m_arrow = nullptr;
    QWidget *m_animated = nullptr;
    QList<QWidget *> m_rows;
    QList<QLabel *> m_values;
    QWidget *m_remark = nullptr;
    QLabel *m_remarkLabel = nullptr;
};
