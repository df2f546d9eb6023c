#pragma once

#include "platform/viewcontroller.h"

#include <QPointer>
#include <functional>

class QPushButton;

// The card that asks how the open balance of an order is paid before its shoot is finished: online (not offered
// yet, so disabled) or offline (chosen from the start). It lies over the screen it is shown on; "确定" hands the
// choice to doneBlock and leaves the card up (the opener removes it once the server agreed), "取消" closes it. The
// card is the order's: the opener ties it to its page, and when the page takes the card's view away with it, the
// card leaves the screen it lay on and goes too.
class LVModeOfPaymentViewController : public ViewController
{
    Q_OBJECT
public:
    explicit LVModeOfPaymentViewController(QObject *parent = nullptr);
    ~LVModeOfPaymentViewController() override;

    std::function<void(unsigned)> doneBlock;
    std::function<void(unsigned)> cancelBlock;
    unsigned payType = 0;

    void showToSuperViewController(ViewController *parent);
    void dismissFromSuperView();

    QWidget *baseView() const { return m_baseView; }
    QPushButton *onlinePayButton() const { return m_onlinePayButton; }
    QPushButton *offlinePayButton() const { return m_offlinePayButton; }

    void onlinePayOrOfflinePayButton(QPushButton *sender);
    void cancelButton();
    void doneButton();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void buttonStyle(QPushButton *button, bool selected);

    QPointer<ViewController> m_superViewController;
    QPointer<QWidget> m_baseView;
    QPointer<QPushButton> m_onlinePayButton;
    QPointer<QPushButton> m_offlinePayButton;
    bool m_dismissing = false;
    QMetaObject::Connection m_viewGone;
};
