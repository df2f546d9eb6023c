#include "api/QORHTTPSessionManager.h"

DataTask QORHTTPSessionManager::modifyUserPasswordWithOldpwd(const QString &oldpwd, const QString &andNewpwd,
                                                             SuccessHandler successHandler,
                                                             FailedHandler failedHandler)
{
    const QJsonObject body{{QStringLiteral("old_pwd"), oldpwd}, {QStringLiteral("new_pwd"), andNewpwd}};
    return POST(QStringLiteral("api/p/user/modify/password"), body, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestUnreadNotificationCountSuccessHandler(SuccessHandler successHandler,
                                                                             FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/user/notify/unread/count"), std::nullopt, std::move(successHandler),
                std::move(failedHandler));
}
