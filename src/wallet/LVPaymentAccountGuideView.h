#pragma once

#include <QWidget>

// The one-time guide over the receiving-account page: what a receiving account is for. It fades in over the view it
// is shown in and fades out when tapped.
class LVPaymentAccountGuideView : public QWidget
{
    Q_OBJECT
public:
    LVPaymentAccountGuideView();
    void showInView(QWidget *view);
    void dismiss();
    double alpha() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void tapGestureAction();
    bool m_dismissing = false;
};
