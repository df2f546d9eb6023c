/*
 * Issues the wallet, withdrawal, payee-account and identity-verification requests. Each one is a
 * POST through the session manager, with the caller's handlers moved in unchanged. Most of them
 * read the user record at api/p/user/details and differ only in the field names they pass through
 * onlyFields, so each caller asks for just the columns it needs. The others send either no body or
 * a single-key object built from the caller's value. No method here keeps state or reads the
 * reply: parsing, the session token and the 401 rule are all left to POST.
 */
#include "api/QORHTTPSessionManager.h"
#include "api/requestbody.h"

#include <QJsonArray>
#include <QStringList>

namespace {

// The account-record request with a fixed field list.
QJsonObject onlyFields(const QStringList &fields)
{
    // The names go out as a JSON array under one key, so {"wx", "wx_name"} becomes
    // {"onlyFields":["wx","wx_name"]}. An empty list would still send the key, with an empty
    // array.
    return {{QStringLiteral("onlyFields"), QJsonArray::fromStringList(fields)}};
}

} // namespace

DataTask QORHTTPSessionManager::requestWalletStatusSuccessHandler(SuccessHandler successHandler,
                                                                  FailedHandler failedHandler)
{
    // It shares its endpoint with the payee-account requests below; only the field list tells them
    // apart.
    return POST(QStringLiteral("api/p/user/details"),
                onlyFields({QStringLiteral("account_balance"), QStringLiteral("is_verify"),
                            QStringLiteral("withdraw_type")}),
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestWalletAmountSuccessHandler(SuccessHandler successHandler,
                                                                  FailedHandler failedHandler)
{
    // With no body this goes out as a bare POST, with Content-Length 0 and no content type.
    return POST(QStringLiteral("api/p/user/wallet"), std::nullopt, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestTransactionDetailsListSuccessHandler(SuccessHandler successHandler,
                                                                            FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/user/trade/personal/list"), std::nullopt, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestCashingOutCountStatusSuccessHandler(SuccessHandler successHandler,
                                                                           FailedHandler failedHandler)
{
    // It asks for the balance together with every payee field. requestReceivableCountInfomation
    // below drops the balance but adds the holder names alipay_name and wx_name.
    return POST(QStringLiteral("api/p/user/details"),
                onlyFields({QStringLiteral("account_balance"), QStringLiteral("withdraw_type"),
                            QStringLiteral("alipay_account"), QStringLiteral("wx"), QStringLiteral("bank_name"),
                            QStringLiteral("bank_card"), QStringLiteral("card_name")}),
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::startedCashingOutRequestWithAmount(const QJsonValue &amount,
                                                                   SuccessHandler successHandler,
                                                                   FailedHandler failedHandler)
{
    // The amount is placed under "amount" through requestbody::given. Like any POST with a body,
    // it goes through SendOnceBody, so a connection lost before the reply fails it instead of
    // sending the withdrawal twice.
    return POST(QStringLiteral("api/p/user/trade/withdraw"),
                QJsonObject{{QStringLiteral("amount"), requestbody::given(amount)}}, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestCashingOutDetailsListSuccessHandler(SuccessHandler successHandler,
                                                                           FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/user/withdraw/list"), std::nullopt, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestReceivableCountInfomationSuccessHandler(SuccessHandler successHandler,
                                                                               FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/user/details"),
                onlyFields({QStringLiteral("withdraw_type"), QStringLiteral("alipay_account"),
                            QStringLiteral("alipay_name"), QStringLiteral("wx"), QStringLiteral("wx_name"),
                            QStringLiteral("bank_name"), QStringLiteral("bank_card"), QStringLiteral("card_name")}),
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestWechatReceivableCountInfomationSuccessHandler(SuccessHandler successHandler,
                                                                                     FailedHandler failedHandler)
{
    // Each of the three payee-kind requests asks only for that kind's account and holder fields.
    // Together they cover the same names as the combined request above, except withdraw_type.
    return POST(QStringLiteral("api/p/user/details"), onlyFields({QStringLiteral("wx"), QStringLiteral("wx_name")}),
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestAlipayReceivableCountInfomationSuccessHandler(SuccessHandler successHandler,
                                                                                     FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/user/details"),
                onlyFields({QStringLiteral("alipay_account"), QStringLiteral("alipay_name")}),
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestBankReceivableCountInfomationSuccessHandler(SuccessHandler successHandler,
                                                                                   FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/user/details"),
                onlyFields({QStringLiteral("bank_name"), QStringLiteral("bank_card"), QStringLiteral("card_name")}),
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestCertificationStatusSuccessHandler(SuccessHandler successHandler,
                                                                         FailedHandler failedHandler)
{
    // One reply can carry the verification status, the stored image URL and the rejection reason
    // together.
    return POST(QStringLiteral("api/p/user/details"),
                onlyFields({QStringLiteral("is_verify"), QStringLiteral("credit_front_url"),
                            QStringLiteral("reject_reason")}),
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::uploadCertificationIDCardImageUrl(const QJsonValue &imageUrl,
                                                                  SuccessHandler successHandler,
                                                                  FailedHandler failedHandler)
{
    // The image URL is sent under credit_front_url, the same key the status request above reads
    // back.
    return POST(QStringLiteral("api/p/user/verify/do"),
                QJsonObject{{QStringLiteral("credit_front_url"), requestbody::given(imageUrl)}},
                std::move(successHandler), std::move(failedHandler));
}
