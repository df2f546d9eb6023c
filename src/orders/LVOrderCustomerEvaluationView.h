#pragma once

#include <QWidget>

class QLabel;

// What the customer said of the shoot.
class LVOrderCustomerEvaluationView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Height = 120;
    explicit LVOrderCustomerEvaluationView(QWidget *parent = nullptr);
    QLabel *evaluationTextView() const { return m_text; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutParts();
    QWidget *m_card = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_text = nullptr;
};
