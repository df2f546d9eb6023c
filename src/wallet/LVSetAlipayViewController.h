#pragma once

#include "wallet/LVReceivingAccountForm.h"

// "支付宝": the Alipay account (a mobile number or an e-mail address) and its holder's real name.
class LVSetAlipayViewController : public LVReceivingAccountForm
{
    Q_OBJECT
public:
    explicit LVSetAlipayViewController(QObject *parent = nullptr);

protected:
    void requestAccount(SuccessHandler success, FailedHandler failure) override;
    QString formatError() const override;
};
