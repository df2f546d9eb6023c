#pragma once

#include <QWidget>

class QLabel;

// What the customer said of the shoot. The box is Height tall, and taller when the review needs more lines.
class LVOrderCustomerEvaluationView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Height = 120;
    explicit LVOrderCustomerEvaluationView(QWidget *parent = nullptr);
    QLabel *evaluationTextView() const { return m_text; }

    // The box's height at a width: the review's whole text, and never less than Height.
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutParts();
    QWidget *m_card = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_text = nullptr;
};
