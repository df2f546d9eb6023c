#pragma once

#include "wallet/LVReceivingAccountForm.h"

// "微信": the WeChat account and its holder's name. Built for completeness; no screen offers it, since a WeChat
// account cannot receive withdrawals.
class LVSetWeChatPaymentViewController : public LVReceivingAccountForm
{
    Q_OBJECT
public:
    explicit LVSetWeChatPaymentViewController(QObject *parent = nullptr);

protected:
    void requestAccount(SuccessHandler success, FailedHandler failure) override;
};
