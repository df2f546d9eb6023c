#pragma once

#include <QString>
#include <QUrl>

// The links with which a new work is shared: its page on the customer page host, as the image-text page
// ("/plaza/work/<id>") or the slideshow page ("/plaza/work/play/<id>"), and for WeChat that page behind the official
// account's OAuth authorize page, so that the customer's WeChat identity reaches it.
namespace QORWorkShareLink {

// The page of the work on the host, with the host's own scheme.
QString pageLink(const QUrl &customerHost, const QString &workId, bool slideshow);
// "<oauth host>/connect/oauth2/authorize?appid=<appId>&redirect_uri=<link up to its last '/', encoded><id>
// &response_type=code&scope=snsapi_base&state=#wechat_redirect".
QString wechatLink(const QUrl &oauthHost, const QString &appId, const QString &pageLink, const QString &workId);
// The same with the authorisation scope ("snsapi_base", "snsapi_userinfo") and the "state" value of the caller's choice.
QString wechatLink(const QUrl &oauthHost, const QString &appId, const QString &pageLink, const QString &id,
                   const QString &scope, const QString &state);
// The link for a platform of the share client: WeChat's two platforms get the wrapped link, the others the page.
QString linkForPlatform(const QString &platform, const QString &workId, bool slideshow);

} // namespace QORWorkShareLink
