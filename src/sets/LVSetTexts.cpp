/*
 * Turns a set's raw model values into the strings the set screens show, and builds the link and
 * the statistic that a share sends. Ids are compared as integers, and the viewer's ownership
 * decides whether a price is shown at all. Cover addresses get the image host's style suffix
 * appended. Counts go through displayCountText. The share functions read the current AppConfig for
 * the customer host and the WeChat settings.
 */
#include "sets/LVSetTexts.h"

#include "platform/numbers.h"

#include "frame/LVGlobalHelper.h"
#include "frame/LVUserSession.h"
#include "platform/appconfig.h"
#include "platform/money.h"
#include "platform/share.h"
#include "works/authoring/QORWorkShareLink.h"

namespace LVSetTexts {

namespace {

// Reads an id as a 64-bit integer after trimming whitespace. Anything that does not parse (empty,
// letters, too large) gives 0, so 0 stands for "no id": " 42 " gives 42, "abc" gives 0.
qint64 idValue(const QString &id)
{
    bool ok = false;
    const qint64 value = id.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

// The address fills %1, so the suffix lands after it: "a.jpg" becomes
// "a.jpg-iosSeriesDetailCover".
const QString kStylePrefix = QStringLiteral("%1-iosSeriesDetailCover");

} // namespace

bool isOwner(const QString &signedInUserId, const QString &ownerId)
{
    const qint64 me = idValue(signedInUserId);
    // The me != 0 test keeps two unparsable ids from matching, since both would read as 0.
    return me != 0 && me == idValue(ownerId);
}

QString signedInUserId()
{
    return LVUserSession::isSignIn() ? LVUserSession::userId() : QString();
}

bool viewerOwns(const QString &ownerId)
{
    return isOwner(signedInUserId(), ownerId);
}

QString priceText(bool viewerIsOwner, qint64 isHidePrice, std::optional<qint64> cents)
{
    // Anyone but the owner gets the placeholder, whatever the hide flag or the amount.
    if (!viewerIsOwner)
        return QStringLiteral("￥...");
    // Only exactly 1 hides the price; any other value shows the amount.
    if (isHidePrice == 1)
        return QStringLiteral("价格面议");
    // An absent amount gives an empty text, not a lone "￥".
    return cents ? QStringLiteral("￥") + Money::yuan(*cents) : QString();
}

QString listCoverUrl(const QString &coverUrl)
{
    // Addresses shorter than 3 characters, including the empty one, come back unchanged.
    return coverUrl.size() >= 3 ? kStylePrefix.arg(coverUrl) : coverUrl;
}

QString detailCoverUrl(const QString &coverUrl)
{
    return coverUrl.isEmpty() ? QString() : kStylePrefix.arg(coverUrl);
}

QString shareThumbnailUrl(const QString &coverUrl)
{
    // There is no empty check here, so an empty cover gives the bare suffix.
    return coverUrl + QStringLiteral("-WechatShareCover");
}

QString captureTimeText(qint64 workTime)
{
    const QString duration = LVGlobalHelper::workTimeStringWithWorkId(workTime);
    return duration.isEmpty() ? QString() : duration + QStringLiteral("拍摄");
}

QString clothingText(std::optional<qint64> dressNum)
{
    // A count of zero or less means self-provided. An absent count falls through to the count
    // text.
    if (dressNum && *dressNum < 1)
        return QStringLiteral("服装自备");
    return QStringLiteral("服装%1套").arg(displayCountText(dressNum));
}

QString sendText(qint64 giveType)
{
    return giveType != 0 ? QStringLiteral("底片全送") : QStringLiteral("精修片全送");
}

QString dressingText(qint64 isMakeup)
{
    return isMakeup != 0 ? QStringLiteral("提供化妆") : QStringLiteral("无化妆");
}

QString productsText(const QString &otherProduct, std::optional<qint64> albumNum)
{
    const QString album = QStringLiteral("一套专属微信相册");
    QString text = (otherProduct.isEmpty() || otherProduct == QStringLiteral("无")) ? album : otherProduct;
    // The album line is added when the count is absent or at least 1. It replaces the default
    // phrase, or goes on a new line after real products: "无" with 2 gives "相册2个", and "摄影集" with 2
    // gives "摄影集\n相册2个".
    if (!albumNum || *albumNum >= 1) {
        const QString albums = QStringLiteral("相册%1个").arg(displayCountText(albumNum));
        text = text == album ? albums : text + QLatin1Char('\n') + albums;
    }
    return text;
}

QString defaultReminder()
{
    return QStringLiteral("拍摄前一晚请注意休息，选择晴朗的天气拍摄，效果会更好");
}

bool hasOwnReminder(const QString &desc)
{
    return !desc.isEmpty();
}

QString reminderText(const QString &desc)
{
    return hasOwnReminder(desc) ? desc : defaultReminder();
}

QString grapherName(const QString &userName)
{
    // Only a single space counts as missing; other whitespace is shown as it is.
    if (userName.isEmpty() || userName == QStringLiteral(" "))
        return QStringLiteral("未设置");
    return userName;
}

QString policyText(qint64 refundType)
{
    // Only 0 gets the 14-day refund policy; every other value gets the deposit-commitment text.
    if (refundType == 0)
        return QStringLiteral("\n约定服务开始前14天以上取消，退还所有费用，包括定金。\n\n约定服务开始前14天以内取消，定金将不可退还，"
                              "但剩余部分费用将予以退还。\n\n任何时间段内，如因摄影师原因取消订单，将退还所有费用，包括定金。");
    return QStringLiteral("\n预付定金是对双方履行协约的承诺\n\n如因客户原因，未按期拍摄，并未同摄影师协商，定金将不可退还，"
                          "但剩余部分费用将予以退还。\n\n如因摄影师原因取消订单，将退还所有费用，包括定金。");
}

QString shareLink(const QString &platform, const QString &setId)
{
    const AppConfig &config = AppConfig::current();
    QString host = config.customerHost.toString();
    // Trailing slashes are stripped so the joined path has no doubled slash: a host ending "h//"
    // becomes "h".
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    const QString page = host + QStringLiteral("/plaza/serie/") + setId;
    if (platform == QLatin1String(ShareClient::WechatTimeline) || platform == QLatin1String(ShareClient::WechatSession))
        return QORWorkShareLink::wechatLink(config.wechatOAuthHost, config.wechatMpAppId, page, setId);
    return page;
}

QJsonObject shareStatistics(const QString &platform, const QString &setId, const QString &ownerId,
                            const QString &signedInUserId)
{
    // Maps the platform to the server's share type: timeline 1, session 2, Sina 3, anything else
    // 4.
    QString type = QStringLiteral("4");
    if (platform == QLatin1String(ShareClient::WechatTimeline))
        type = QStringLiteral("1");
    else if (platform == QLatin1String(ShareClient::WechatSession))
        type = QStringLiteral("2");
    else if (platform == QLatin1String(ShareClient::Sina))
        type = QStringLiteral("3");
    return QJsonObject{
        {QStringLiteral("series_id"), setId},
        {QStringLiteral("user_id"), ownerId},
        {QStringLiteral("type"), type},
        {QStringLiteral("actor_id"), idValue(signedInUserId) == 0 ? QStringLiteral("-1") : signedInUserId},
        {QStringLiteral("platform_type"), QStringLiteral("1")},
    };
}

} // namespace LVSetTexts
