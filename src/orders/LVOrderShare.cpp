/*
 * Puts together what a photographer shares about an order. Links are the customer host joined with
 * a page path and the order ID, passed with an authorisation scope to
 * QORWorkShareLink::wechatLink. Titles, texts and the reminder are chosen by the order's state
 * from fixed tables. post hands the result to the share client's WeChat chat settings.
 */
#include "orders/LVOrderShare.h"

#include "platform/appconfig.h"
#include "platform/hud.h"
#include "works/authoring/QORWorkShareLink.h"

namespace LVOrderShare {

namespace {

QString hostText(const QUrl &host)
{
    QString text = host.toString();
    // Trailing slashes are removed so the host joins the path, which starts with "/", with a
    // single slash.
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

QString wrapped(const QString &path, const QString &orderID, const QString &scope, const QString &state)
{
    const AppConfig &config = AppConfig::current();
    QUrl host = config.customerHost;
    // The authorisation page hands the customer over by plain http.
    if (host.scheme() == QLatin1String("https"))
        host.setScheme(QStringLiteral("http"));
    // For example, the bind page is the host, then "/order/v3/bind/", then the order ID with
    // nothing between them.
    const QString page = hostText(host) + path + orderID;
    return QORWorkShareLink::wechatLink(config.wechatOAuthHost, config.wechatMpAppId, page, orderID, scope, state);
}

} // namespace

QString orderLink(qint64 state, const QString &orderID)
{
    // Only the unbound state (3000) asks for the customer's profile scope and uses the bind page.
    // Every other state gets the base scope. Both pass an empty state value.
    if (state == unboundState)
        return wrapped(QStringLiteral("/order/v3/bind/"), orderID, QStringLiteral("snsapi_userinfo"), QString());
    return wrapped(QStringLiteral("/order/v3/"), orderID, QStringLiteral("snsapi_base"), QString());
}

QString albumOrderLink(const QString &orderID)
{
    // The album page always asks for the profile scope and passes "1" as its state value.
    return wrapped(QStringLiteral("/albumOrder/store/"), orderID, QStringLiteral("snsapi_userinfo"), QStringLiteral("1"));
}

Message orderMessage(const LVOrderManagementModel &order, const QString &photographerName)
{
    if (order.state == unboundState)
        return {QStringLiteral("点击查看您的拍摄预约"), QStringLiteral("订单提取码：%1").arg(order.extract_code)};
    // For these three states the share says the photographer cancelled the shoot and carries no
    // names.
    if (order.state == 3101 || order.state == 3201 || order.state == 3301)
        return {QStringLiteral("您的拍摄已被摄影师取消"), QStringLiteral("点击查看订单详情")};
    return {QStringLiteral("来自%1的\"%2\"订单").arg(photographerName, order.series_name),
            QStringLiteral("请点击查看,您与%1摄影师的\"%2\"").arg(photographerName, order.series_name)};
}

Message albumMessage()
{
    return {QStringLiteral("12x8寸 精品皮面相册"), QStringLiteral("完美的印刷工艺，留在所有感动瞬间")};
}

QString customerPhrase(qint64 state)
{
    // A state missing from this table gives an empty phrase. Only 3000 has a customer phrase and
    // no photographer phrase.
    switch (state) {
    case 3000: return QStringLiteral("确认订单信息");
    case 3002: return QStringLiteral("支付定金");
    case 3005: return QStringLiteral("查看订单并选片");
    case 3008: return QStringLiteral("查看并确认精修片");
    default: return QString();
    }
}

QString photographerPhrase(qint64 state)
{
    switch (state) {
    case 3002: return QStringLiteral("确认订单");
    case 3005: return QStringLiteral("上传原片");
    case 3008: return QStringLiteral("完成精修");
    default: return QString();
    }
}

QString reminderText(const LVOrderManagementModel &order, const QString &shortLink)
{
    if (order.state == unboundState)
        return QStringLiteral("您好，访问该链接%1输入提取码查看您在摄影师 %2 处预定的订单\n提取码 [ %3 ]")
            .arg(shortLink, order.photographerName, order.extract_code);
    // For state 3005 this reads "…订单已上传原片，请访问<link>查看订单并选片".
    return QStringLiteral("您好，您在摄影师%1处预定的订单已%2，请访问%3%4")
        .arg(order.photographerName, photographerPhrase(order.state), shortLink, customerPhrase(order.state));
}

void post(const Message &message, const QString &link, const QImage &image, ViewController *from)
{
    ShareClient &client = ShareClient::shared();
    const QString platform = QString::fromLatin1(ShareClient::WechatSession);
    // The settings are changed in place on the client's entry for WeChat chat, so they stay set
    // for later posts there.
    ShareClient::Settings &settings = client.settings(platform);
    settings.messageType = 4;   // a web page
    settings.title = message.title;
    settings.url = link;
    settings.image = image;
    client.postSNS(platform, message.text, image, from, [](int code) {
        if (code == ShareClient::ResponseSuccess)
            return;
        // Every code other than success and cancel is shown as a failure.
        HUD::showInfo(code == ShareClient::ResponseCancelled ? QStringLiteral("分享取消") : QStringLiteral("分享失败"));
    });
}

} // namespace LVOrderShare
