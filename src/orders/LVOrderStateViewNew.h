#pragma once

#include <QWidget>

class QLabel;

// The head of the order details: the state's one-sentence status on the brand colour.
class LVOrderStateViewNew : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Height = 65;
    explicit LVOrderStateViewNew(QWidget *parent = nullptr);
    QLabel *stateLabel() const { return m_stateLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutParts();
    QLabel *m_stateLabel = nullptr;
};
