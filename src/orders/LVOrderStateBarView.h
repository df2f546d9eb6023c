#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class QLabel;

// The five steps of an order (submitted, confirmed, paid, shot, done) as round marks on a line; the steps reached
// are drawn in the brand colour.
class LVOrderStateBarView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Height = 64;
    static constexpr int StepCount = 5;
    explicit LVOrderStateBarView(QWidget *parent = nullptr);

    QWidget *submitView() const { return m_steps.value(0); }
    QWidget *confirmView() const { return m_steps.value(1); }
    QWidget *paymentView() const { return m_steps.value(2); }
    QWidget *shotView() const { return m_steps.value(3); }
    QWidget *doneView() const { return m_steps.value(4); }

    // Marks the first steps as reached; 0 or less marks none, 5 or more all.
    void setStateBar(qint64 reached);
    QColor stepColour(int index) const;

    static const QColor unreachedColour;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void layoutParts();
    QList<QWidget *> m_steps;
    QList<QLabel *> m_names;
    qint64 m_reached = 0;
};
