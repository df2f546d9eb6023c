/*
 * Alipay form with two fields, account and real name, saved with kind "1". The radius 0 takes the
 * base's default corner radius. Before saving, the account must pass
 * LVWalletRules::isAlipayAccount; the texts are sent trimmed.
 */
#include "wallet/LVSetAlipayViewController.h"

#include "wallet/LVWalletRules.h"

LVSetAlipayViewController::LVSetAlipayViewController(QObject *parent)
    : LVReceivingAccountForm(QStringLiteral("支付宝"), QStringLiteral("1"),
                             {{QStringLiteral("alipay_account"), QStringLiteral("账号"),
                               QStringLiteral("请输入支付宝账号")},
                              {QStringLiteral("alipay_name"), QStringLiteral("真实姓名"),
                               QStringLiteral("请输入真实姓名")}},
                             0, parent)
{
}

void LVSetAlipayViewController::requestAccount(SuccessHandler success, FailedHandler failure)
{
    QORHTTPSessionManager::defaultManager()->requestAlipayReceivableCountInfomationSuccessHandler(std::move(success),
                                                                                                  std::move(failure));
}

QString LVSetAlipayViewController::formatError() const
{
    // field() is not null here: the base calls formatError only from _submit, after every field
    // passed its empty check.
    if (!LVWalletRules::isAlipayAccount(field(QStringLiteral("alipay_account"))->text()))
        return QStringLiteral("请输入正确的支付宝账号");
    return {};
}
