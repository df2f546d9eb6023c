/*
 * Account and message requests: password change, unread and favor counts, the favor, follow and
 * system notification lists, the followed-user list, and marking notifications read. Each method
 * builds at most a small JSON body, POSTs it, hands both handlers on and returns the DataTask.
 */
#include "api/QORHTTPSessionManager.h"
#include "api/requestbody.h"

DataTask QORHTTPSessionManager::modifyUserPasswordWithOldpwd(const QString &oldpwd, const QString &andNewpwd,
                                                             SuccessHandler successHandler,
                                                             FailedHandler failedHandler)
{
    // Both passwords go in as the caller's text; nothing here checks that they differ or are
    // non-empty.
    const QJsonObject body{{QStringLiteral("old_pwd"), oldpwd}, {QStringLiteral("new_pwd"), andNewpwd}};
    return POST(QStringLiteral("api/p/user/modify/password"), body, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestUnreadNotificationCountSuccessHandler(SuccessHandler successHandler,
                                                                             FailedHandler failedHandler)
{
    // Unread count with no body; requestUnReadMessageCountSuccessHandler posts a different path,
    // user/getMessageCount.
    return POST(QStringLiteral("api/p/user/notify/unread/count"), std::nullopt, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestDianZanCountSuccessHandler(SuccessHandler successHandler,
                                                                  FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/work/all/favor/count"), std::nullopt, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestAllApprovalListSuccessHandler(SuccessHandler successHandler,
                                                                     FailedHandler failedHandler)
{
    // The three notification lists differ only in the path segment favor, follow or sys. These
    // match the read tails that callers pass to setAllMessageToHasBeenReadWithURLString.
    return POST(QStringLiteral("api/p/user/notify/favor/list"), std::nullopt, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestAllFollowListSuccessHandler(SuccessHandler successHandler,
                                                                   FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/user/notify/follow/list"), std::nullopt, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestAllSystemNotificationListSuccessHandler(SuccessHandler successHandler,
                                                                               FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/user/notify/sys/list"), std::nullopt, std::move(successHandler),
                std::move(failedHandler));
}

// The callers pass the tails "user/notify/favor/read", "user/notify/follow/read" and "user/notify/sys/read".
DataTask QORHTTPSessionManager::setAllMessageToHasBeenReadWithURLString(const QString &URLString,
                                                                        SuccessHandler successHandler,
                                                                        FailedHandler failedHandler)
{
    // arg puts the tail after api/p/; for example, "user/notify/sys/read" gives
    // "api/p/user/notify/sys/read". The body's id is the literal string "all", not a single
    // notification id.
    return POST(QStringLiteral("api/p/%1").arg(URLString), QJsonObject{{QStringLiteral("id"), QStringLiteral("all")}},
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestAllOwnFollowUserListSuccessHandler(SuccessHandler successHandler,
                                                                          FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/user/follow/user/list"), std::nullopt, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::setSystemNotificationToHasBeenReadWithNotificationId(const QJsonValue &notificationId,
                                                                                     SuccessHandler successHandler,
                                                                                     FailedHandler failedHandler)
{
    // Marks one system notification by posting its id, through given, to the same path that
    // setAllMessageToHasBeenReadWithURLString reaches with "all".
    return POST(QStringLiteral("api/p/user/notify/sys/read"),
                QJsonObject{{QStringLiteral("id"), requestbody::given(notificationId)}},
                std::move(successHandler), std::move(failedHandler));
}
