/*
 * Pure helpers that turn a photographer's JSON dictionary into what the home page shows and sends.
 * They cover header texts with "未设置" as the fallback, a row's day and Chinese month, and ids read
 * from numbers or text. They also filter the sets hidden from visitors and build a share's link,
 * title, description and statistics. The link helpers read the customer host and the WeChat
 * settings from AppConfig::current().
 */
#include "profile/QORHomePageTexts.h"

#include "frame/LVGlobalHelper.h"
#include "platform/appconfig.h"
#include "platform/share.h"
#include "works/authoring/QORWorkShareLink.h"

#include <QStringList>

namespace QORHomePageTexts {

namespace {

// Fallback shared by the name, navigation-title and area helpers.
const QString kUnset = QStringLiteral("未设置");

// CSS colour text for glyphText's spans; the alpha channel is not written.
QString colourText(const QColor &color)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(color.red()).arg(color.green()).arg(color.blue());
}

} // namespace

QString navigationTitle(const QJsonObject &photographer)
{
    const QJsonValue name = photographer.value(QStringLiteral("user_name"));
    // Unlike headerName, only a missing or null name gives the fallback here; an empty or
    // non-string name yields empty text.
    if (name.isUndefined() || name.isNull())
        return kUnset;
    return name.isString() ? name.toString() : QString();
}

QString headerName(const QJsonObject &photographer)
{
    const QJsonValue name = photographer.value(QStringLiteral("user_name"));
    if (!name.isString() || name.toString().isEmpty())
        return kUnset;
    return name.toString();
}

QString areaText(const QJsonValue &location)
{
    if (location.isUndefined() || location.isNull())
        return kUnset;
    // A number is shown as its integer, so both 0 and "0" end as the fallback; a bool, array or
    // object gives empty text.
    QString text = location.isString() ? location.toString() : QString();
    if (location.isDouble())
        text = QString::number(location.toInteger());
    if (text == QLatin1String("0"))
        return kUnset;
    return text;
}

QString glyphText(char32_t glyph, const QColor &glyphColor, int glyphPoints, const QString &text,
                  const QColor &textColor, int textPoints)
{
    // Three spans: the glyph in the icomoon font, a 5px non-breaking space as the gap, then the
    // text. Sizes are written as px. Only the caller's text is HTML-escaped.
    return QStringLiteral("<span style=\"font-family:icomoon;font-size:%1px;color:%2;\">%3</span>"
                          "<span style=\"font-size:5px;\">&nbsp;</span>"
                          "<span style=\"font-size:%4px;color:%5;\">%6</span>")
        .arg(glyphPoints)
        .arg(colourText(glyphColor), QString::fromUcs4(&glyph, 1))
        .arg(textPoints)
        .arg(colourText(textColor), text.toHtmlEscaped());
}

qint64 idOf(const QJsonValue &value)
{
    // Example: 42 and " 42 " both give 42; "abc", true or a missing value give 0.
    if (value.isDouble())
        return value.toInteger();
    if (value.isString())
        return value.toString().trimmed().toLongLong();
    return 0;
}

bool isOwnPage(const QJsonObject &photographer, const QString &sessionUserId)
{
    const QJsonValue id = photographer.value(QStringLiteral("id"));
    // A numeric id is compared as its integer text (42 becomes "42"). An empty id text never
    // counts as the own page, whatever the session id.
    const QString text = id.isDouble() ? QString::number(id.toInteger()) : id.toString();
    return !text.isEmpty() && text == sessionUserId;
}

QJsonArray visibleSeries(const QJsonArray &series)
{
    QJsonArray kept;
    for (const QJsonValue &set : series) {
        const QJsonValue showType = set.toObject().value(QStringLiteral("show_type"));
        // A "show_type" of 1 or "1" hides a set; 0, other values, null or a missing key keep it.
        const bool hidden = !showType.isUndefined() && !showType.isNull() && idOf(showType) == 1;
        if (!hidden)
            kept.append(set);
    }
    return kept;
}

QJsonObject forViewer(const QJsonObject &photographer, const QString &sessionUserId)
{
    // Own page: returned untouched. Otherwise only "series" is replaced, and only when it is an
    // array.
    if (isOwnPage(photographer, sessionUserId))
        return photographer;
    QJsonObject filtered = photographer;
    const QJsonValue series = photographer.value(QStringLiteral("series"));
    if (series.isArray())
        filtered.insert(QStringLiteral("series"), visibleSeries(series.toArray()));
    return filtered;
}

RowDate rowDate(const QJsonValue &createdAt)
{
    // Takes the text before the first 'T', splits it on '-' and needs a month of 1 to 12 in the
    // second part. The third part is the day as written, so a leading zero is kept. No 'T', fewer
    // than three parts or a bad month give two empty strings.
    const QString text = createdAt.toString();
    const qsizetype t = text.indexOf(QLatin1Char('T'));
    if (t < 0)
        return {};
    const QStringList parts = text.left(t).split(QLatin1Char('-'));
    if (parts.size() < 3)
        return {};
    bool ok = false;
    const int month = parts.at(1).toInt(&ok);
    if (!ok || month < 1 || month > 12)
        return {};
    return {parts.at(2), LVGlobalHelper::intStateToChineseMounth(month)};
}

QString pageLink(const QString &photographerId)
{
    QString host = AppConfig::current().customerHost.toString();
    // Trailing slashes are dropped, so a host configured with or without them gives exactly one
    // slash before the path.
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host + QStringLiteral("/plaza/photographer/") + photographerId;
}

QString shareLink(const QString &platform, const QString &photographerId)
{
    const AppConfig &config = AppConfig::current();
    const QString page = pageLink(photographerId);
    // Both WeChat targets get the page wrapped in the official account's authorize link; every
    // other platform shares the plain page link.
    if (platform == QLatin1String(ShareClient::WechatTimeline) || platform == QLatin1String(ShareClient::WechatSession))
        return QORWorkShareLink::wechatLink(config.wechatOAuthHost, config.wechatMpAppId, page, photographerId);
    return page;
}

QString shareTitle(const QJsonObject &photographer)
{
    const QJsonValue name = photographer.value(QStringLiteral("user_name"));
    return name.isString() ? name.toString() : QStringLiteral("未知用户");
}

QString shareDescription(const QJsonObject &photographer)
{
    const QJsonValue text = photographer.value(QStringLiteral("description"));
    return text.isString() ? text.toString() : QString();
}

QJsonObject shareStatistics(const QString &platform, const QString &photographerId, const QString &signedInUserId)
{
    // The type is "1" for the WeChat timeline, "2" for a WeChat session, "3" for Sina and "4" for
    // any other platform. actor_id is "-1" when the signed-in id is empty, and platform_type is
    // always "1".
    QString type = QStringLiteral("4");
    if (platform == QLatin1String(ShareClient::WechatTimeline))
        type = QStringLiteral("1");
    else if (platform == QLatin1String(ShareClient::WechatSession))
        type = QStringLiteral("2");
    else if (platform == QLatin1String(ShareClient::Sina))
        type = QStringLiteral("3");
    return QJsonObject{
        {QStringLiteral("user_id"), photographerId},
        {QStringLiteral("type"), type},
        {QStringLiteral("actor_id"), signedInUserId.isEmpty() ? QStringLiteral("-1") : signedInUserId},
        {QStringLiteral("platform_type"), QStringLiteral("1")},
    };
}

} // namespace QORHomePageTexts
