/*
 * WeChat form with two fields, account and name, saved with kind "2" and the base's default
 * radius. With no formatError, only the empty check applies, and both texts are sent trimmed.
 */
#include "wallet/LVSetWeChatPaymentViewController.h"

LVSetWeChatPaymentViewController::LVSetWeChatPaymentViewController(QObject *parent)
    : LVReceivingAccountForm(QStringLiteral("微信"), QStringLiteral("2"),
                             {{QStringLiteral("wx"), QStringLiteral("账号"), QStringLiteral("请输入微信账号")},
                              {QStringLiteral("wx_name"), QStringLiteral("姓名"), QStringLiteral("请输入姓名")}},
                             0, parent)
{
}

void LVSetWeChatPaymentViewController::requestAccount(SuccessHandler success, FailedHandler failure)
{
    QORHTTPSessionManager::defaultManager()->requestWechatReceivableCountInfomationSuccessHandler(std::move(success),
                                                                                                  std::move(failure));
}
