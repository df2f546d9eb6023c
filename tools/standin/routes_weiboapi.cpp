// Sina Weibo's open API as far as the application uses it: the user record "2/users/show.json", asked with the
// access token and user id that the Weibo login gave. The demo users cover the three cases the profile editor tells
// apart: a personal domain, only a Weibo number, and neither.
//
// The stand-in serves this on its own address (the application's Weibo API host points here by default); it
// needs no session of the application and refuses a request without a token, as the real API does.

#include "routes.h"

#include <QJsonObject>

namespace {

struct WeiboUser
{
    const char *uid;
    const char *screenName;
    const char *domain;
    const char *weihao;
};

// uid 1001: the demo account the login sheet signs in with.
const WeiboUser kUsers[] = {
    {"1001", "林间光影", "linphoto", ""},
    {"1002", "只有微号", "", "2788123456"},
    {"1003", "没有域名", "", ""},
};

StandinReply usersShow(const StandinRequest &request, DemoStore &)
{
    const QString token = request.query.queryItemValue(QStringLiteral("access_token"), QUrl::FullyDecoded);
    const QString uid = request.query.queryItemValue(QStringLiteral("uid"), QUrl::FullyDecoded);
    if (token.isEmpty())
        return StandinReply::json(
            QJsonObject{{QStringLiteral("error"), QStringLiteral("source paramter(appkey) is missing")},
                        {QStringLiteral("error_code"), 10006}},
            403);
    for (const WeiboUser &user : kUsers) {
        if (uid == QLatin1String(user.uid)) {
            return StandinReply::json(QJsonObject{
                {QStringLiteral("id"), uid.toLongLong()},
                {QStringLiteral("idstr"), uid},
                {QStringLiteral("screen_name"), QString::fromUtf8(user.screenName)},
                {QStringLiteral("domain"), QString::fromUtf8(user.domain)},
                {QStringLiteral("weihao"), QString::fromUtf8(user.weihao)},
            });
        }
    }
    return StandinReply::json(QJsonObject{{QStringLiteral("error"), QStringLiteral("User does not exists!")},
                                          {QStringLiteral("error_code"), 20003}},
                              400);
}

} // namespace

void registerWeiboApiRoutes(RouteTable &table)
{
    table.add(QStringLiteral("2/users/show.json"), usersShow, RouteTable::Access::Public);
}
