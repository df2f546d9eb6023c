#pragma once

#include <QWidget>

class QLabel;

// The head of a closed order: a warning sign and why the order was cancelled.
class LVCancelReasonView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Height = 65;
    explicit LVCancelReasonView(QWidget *parent = nullptr);
    QLabel *warningLabel() const { return m_warningLabel; }
    QLabel *cancelReasonLabel() const { return m_cancelReasonLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutParts();
    QLabel *m_warningLabel = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_cancelReasonLabel = nullptr;
};
