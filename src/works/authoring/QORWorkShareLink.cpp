#include "works/authoring/QORWorkShareLink.h"

#include "platform/appconfig.h"
#include "platform/share.h"

namespace QORWorkShareLink {

namespace {

// A host as text without the slashes at its end, so that a path can follow it.
QString hostText(const QUrl &host)
{
    QString text = host.toString();
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

} // namespace

QString pageLink(const QUrl &customerHost, const QString &workId, bool slideshow)
{
    const QString path = slideshow ? QStringLiteral("/plaza/work/play/") : QStringLiteral("/plaza/work/");
    // The host's path (if any) is kept before the page's own; the id is appended as it is.
    return hostText(customerHost) + path + workId;
}

QString wechatLink(const QUrl &oauthHost, const QString &appId, const QString &pageLink, const QString &workId)
{
    return wechatLink(oauthHost, appId, pageLink, workId, QStringLiteral("snsapi_base"), QString());
}

QString wechatLink(const QUrl &oauthHost, const QString &appId, const QString &pageLink, const QString &workId,
                   const QString &scope, const QString &state)
{
    const qsizetype slash = pageLink.lastIndexOf(QLatin1Char('/'));
    const QString head = slash >= 0 ? pageLink.left(slash + 1) : QString();
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(head));
    return hostText(oauthHost) + QStringLiteral("/connect/oauth2/authorize?appid=") + appId
        + QStringLiteral("&redirect_uri=") + encoded + workId
        + QStringLiteral("&response_type=code&scope=") + scope + QStringLiteral("&state=") + state
        + QStringLiteral("#wechat_redirect");
}

QString linkForPlatform(const QString &platform, const QString &workId, bool slideshow)
{
    const AppConfig &config = AppConfig::current();
    const QString page = pageLink(config.customerHost, workId, slideshow);
    if (platform == QLatin1String(ShareClient::WechatTimeline) || platform == QLatin1String(ShareClient::WechatSession))
        return wechatLink(config.wechatOAuthHost, config.wechatMpAppId, page, workId);
    return page;
}

} // namespace QORWorkShareLink
