/*
 * Asks the user-details endpoint for the account balance alone by naming it as the only field, and
 * hands the reply to the caller's handlers.
 */
#include "api/QORHTTPSessionManager.h"

#include <QJsonArray>

DataTask QORHTTPSessionManager::requestAccountBalanceSuccessHandler(SuccessHandler successHandler,
                                                                    FailedHandler failedHandler)
{
    return POST(QStringLiteral("/api/p/user/details"),
                QJsonObject{{QStringLiteral("onlyFields"), QJsonArray{QStringLiteral("account_balance")}}},
                std::move(successHandler), std::move(failedHandler));
}
