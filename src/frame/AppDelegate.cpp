/*
 * Drives the application's lifecycle. On launch, didFinishLaunching sets up crash reporting,
 * analytics, sharing and push, stores any launch notification payload, styles the HUD and
 * navigation bar, and builds the window's root screen. Each activation paints the first frame
 * once, queues a version check and, when a payload is pending, opens the order it names. m_isAPNs,
 * m_isBackgroundModel and m_remoteInfo hold a pending payload between didFinishLaunching or
 * didReceiveRemoteNotification and the next didBecomeActive. clearPendingPayload resets all three.
 */
#include "frame/AppDelegate.h"
#include "schedule/calendar/QDCalendar.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVGlobalHelper.h"
#include "frame/LVGuidePageViewController.h"
#include "frame/LVTabBarController.h"
#include "frame/LVUserSession.h"
#include "orders/LVOrderDetailsViewController.h"
#include "platform/analytics.h"
#include "platform/appconfig.h"
#include "platform/bundle.h"
#include "platform/crashreporter.h"
#include "platform/device.h"
#include "platform/dispatch.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/navigationcontroller.h"
#include "platform/notificationcenter.h"
#include "platform/push.h"
#include "platform/share.h"
#include "platform/storyboard.h"
#include "platform/window.h"
#include "platform/numbers.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QUrlQuery>
#include <cmath>
#include <cstdio>

// The exception text sits between two marker lines. The stack symbols become one parenthesised
// block with four-space indents, so the six strings always come out in the same order.
QStringList uncaughtExceptionLogLines(const QString &exception, const QStringList &callStackSymbols)
{
    return {QStringLiteral("--------exception--------"), exception, QStringLiteral("--------exception--------\n\n"),
            QStringLiteral("--------CallStackSymbols--------"),
            QStringLiteral("(\n    ") + callStackSymbols.join(QStringLiteral(",\n    ")) + QStringLiteral("\n)"),
            QStringLiteral("--------CallStackSymbols--------\n\n")};
}

double systemVersionNumber(const QString &version)
{
    // The leading number of the text, as the system reads "9.3.5" (9.3); 0 when it does not start with one.
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    const QRegularExpressionMatch match = leadingNumber.match(version);
    // captured(0) can include leading spaces, so it is trimmed before conversion. " 9.3.5" gives
    // 9.3, ".5" gives 0.5, and "beta" gives 0.
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
}

QString pushLogText(const QVariant &value)
{
    // An invalid variant and a null one are both logged as "(null)".
    if (!value.isValid() || value.isNull())
        return QStringLiteral("(null)");
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
    case QMetaType::QVariantList:
    case QMetaType::QJsonObject:
    case QMetaType::QJsonArray:
    case QMetaType::QJsonValue: {
        // Objects and lists go to the log whole, as compact JSON.
        const QJsonValue json = QJsonValue::fromVariant(value);
        if (json.isObject())
            return QString::fromUtf8(QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact));
        if (json.isArray())
            return QString::fromUtf8(QJsonDocument(json.toArray()).toJson(QJsonDocument::Compact));
        // Scalars that arrive through the JSON branch are written as their variant text, and a
        // JSON null still becomes "(null)".
        return json.isNull() ? QStringLiteral("(null)") : json.toVariant().toString();
    }
    default:
        // Texts and numbers print as they are. A type that QVariant cannot turn into text prints
        // as an empty string.
        return value.toString();
    }
}

void LogUncaughtException(const QString &exception, const QStringList &callStackSymbols)
{
    // Written straight to the log, without Qt's message machinery: the process is going down.
    for (const QString &line : uncaughtExceptionLogLines(exception, callStackSymbols)) {
        const QByteArray bytes = line.toLocal8Bit();
        std::fprintf(stderr, "%s\n", bytes.constData());
    }
    // Flushed at once, since nothing is sure to run after the handler returns.
    std::fflush(stderr);
}

AppDelegate::AppDelegate(QObject *parent)
    : QObject(parent)
{
}

AppDelegate::~AppDelegate()
{
    Application::shared()->_detachDelegate(this);
    // Only a window this delegate created is deleted. The QPointer reads null if that window was
    // already destroyed elsewhere.
    if (m_ownsWindow && m_window)
        delete m_window.data();
}

void AppDelegate::setWindow(AppWindow *window)
{
    m_window = window;
    // A window passed in from outside is never deleted by the delegate.
    m_ownsWindow = false;
}

bool AppDelegate::didFinishLaunching(Application *application, const QVariantMap &launchOptions)
{
    // Calendars move their today at the server's midnight.
    if (application)
        application->postSignificantTimeChangesAtMidnight(QDCalendar::timeZone());
    _setUpBugReporting();
    _setUpAnalyticsAndSharing();
    CrashReporter::setUncaughtExceptionHandler(&LogUncaughtException);
    // Push registration and the login observer are set up only when the leading version number is
    // at least 8.0.
    if (systemVersionNumber(Device::systemVersion()) >= 8.0) {
        NotificationCenter::defaultCenter().addObserver(this, QString::fromLatin1(PushClient::kNetworkDidLoginNotification),
                                                        [this](const Notification &n) { networkDidLogin(n); });
        PushClient::shared().registerForRemoteNotificationTypes(PushClient::Badge | PushClient::Sound | PushClient::Alert,
                                                                {});
        PushClient::shared().setup(launchOptions, AppConfig::current().pushAppKey,
                                   QString::fromLatin1(AppConstants::kPushChannel), true);
    }
    const QVariant launchPayload = launchOptions.value(QString::fromLatin1(kLaunchOptionsRemoteNotificationKey));
    // A non-empty launch payload is kept and flagged, so the first didBecomeActive opens its
    // order.
    if (launchPayload.isValid() && !launchPayload.toMap().isEmpty()) {
        m_remoteInfo = launchPayload.toMap();
        m_isAPNs = true;
    }
    _setUpHUDStyle();
    _apperence();
    loadGuidePage();
    return true;
}

void AppDelegate::_setUpBugReporting()
{
    CrashReporter::shared().start(AppConfig::current().bugReportAppKey, 0,
                                  {{QStringLiteral("ignoreSIGPIPE"), true}, {QStringLiteral("trackNetwork"), true}});
}

void AppDelegate::_setUpAnalyticsAndSharing()
{
    const AppConfig &config = AppConfig::current();
    const QString webSite = config.webHost.toString();
    ShareClient &share = ShareClient::shared();
    share.setAppKey(config.analyticsAppKey);
    FeedbackClient::shared().setAppKey(config.analyticsAppKey);
    share.registerPlatform({QStringLiteral("qq"), config.qqAppId, config.qqAppKey, QString(), webSite, QString()});
    share.registerPlatform({QStringLiteral("sina"), config.weiboAppKey, QString(), config.weiboAppSecret, QString(),
                            QStringLiteral("http://") + config.webHost.authority()});
    // No Weibo app here: its stand-in login sheet signs in with the stand-in's demo Weibo account.
    share.setDefaultAccount(QStringLiteral("sina"), {QStringLiteral("standin-weibo-token"), QStringLiteral("1001")});
    share.registerPlatform(
        {QStringLiteral("wechat"), config.wechatAppId, QString(), config.wechatAppSecret, webSite, QString()});
    AnalyticsClient &analytics = AnalyticsClient::shared();
    analytics.setAppVersion(Bundle::version());
    analytics.start(config.analyticsAppKey, AnalyticsClient::Batch, QString());
    analytics.setEncryptEnabled(true);
}

void AppDelegate::_setUpHUDStyle()
{
    HUD::setMinimumDismissTimeInterval(1.5);
    // The HUD is at least half the screen wide and 44 high.
    HUD::setMinimumSize(QSize(Screen::width() / 2, 44));
    HUD::setShowsStatusImages(false);
    HUD::setBackgroundColor(QColor::fromRgbF(0.082, 0.082, 0.082, 0.701));
    HUD::setForegroundColor(Qt::white);
    HUD::setDefaultMaskType(HUD::MaskType::None);
    HUD::setCornerRadius(5);
}

void AppDelegate::_apperence()
{
    // The comparison is strict: "9.3" selects the system UI font, while "9.0" and below get Heiti
    // SC.
    const bool newer = systemVersionNumber(Device::systemVersion()) > 9.0;
    NavigationBar::setDefaultTitleFont(
        Fonts::named(newer ? QStringLiteral(".SFUIText-regular") : QStringLiteral("Heiti SC"), 17));
}

void AppDelegate::loadGuidePage()
{
    // A window is created only when none was set, and only then does the delegate own it.
    if (!m_window) {
        m_window = new AppWindow;
        m_ownsWindow = true;
    }
    // On first launch the guide becomes the root, sized to the window. Otherwise the Main
    // storyboard's initial screen does.
    if (LVGlobalHelper::isAppInitializeAtFirstTime()) {
        // Recorded before the guide is seen: a guide left by killing the process is not shown again.
        LVGlobalHelper::setUserDefaultsValue(Bundle::shortVersionString(), QString::fromLatin1(kAppVersionKey));
        auto *guide = new LVGuidePageViewController;
        guide->view()->setGeometry(m_window->rect());
        m_window->setRootViewController(guide);
        return;
    }
    m_window->setRootViewController(Storyboard::instantiateInitial(QStringLiteral("Main")));
}

void AppDelegate::didBecomeActive(Application *application)
{
    // The first screen is painted before the work that the launch has queued (the version check, the landing), so
    // the person sees the application at once.
    if (!m_firstFramePainted && m_window && m_window->isVisible()) {
        // The flag limits this forced repaint to the first activation in which the window is
        // visible.
        m_firstFramePainted = true;
        m_window->repaint();
    }
    // Sent from the next turn of the main loop, so that a launch paints its first screen before the network stack
    // starts up.
    Dispatch::main([this] { _requestBB(); }, this);
    // The badge is cleared on every activation, whether or not a payload is pending.
    application->setApplicationIconBadgeNumber(0);
    if (!m_isAPNs && !m_isBackgroundModel)
        return;
    handlePendingPayload();
}

void AppDelegate::handlePendingPayload()
{
    // The payload waits while the guide is the root; the first activation after the tab bar took over opens it.
    auto *tabs = m_window ? qobject_cast<LVTabBarController *>(m_window->rootViewController()) : nullptr;
    // Without the tab bar as root, the payload and its flags stay as they are, so a later
    // activation tries again.
    if (!tabs)
        return;
    const QVariantMap payload = m_remoteInfo;
    const QVariantMap aps = payload.value(QStringLiteral("aps")).toMap();
    qInfo("content =[%s], badge=[%lld], sound=[%s], customize field  =[%s]",
          qPrintable(pushLogText(aps.value(QStringLiteral("alert")))),
          integerOrZeroOf(aps.value(QStringLiteral("badge"))),
          qPrintable(pushLogText(aps.value(QStringLiteral("sound")))),
          qPrintable(pushLogText(payload.value(QStringLiteral("customizeExtras")))));
    PushClient::shared().handleRemoteNotification(payload);
    Application::shared()->setApplicationIconBadgeNumber(0);

    // Only a whole-number "orderId" leads anywhere. Any other payload is dropped after logging.
    const QString orderID = orderIdText(payload);
    if (orderID.isEmpty()) {
        // Not about an order: nothing to open.
        clearPendingPayload();
        return;
    }
    auto *selected = qobject_cast<NavigationController *>(tabs->selectedViewController());
    ViewController *top = selected ? selected->topViewController() : nullptr;
    auto *details = qobject_cast<LVOrderDetailsViewController *>(top);
    // If that same order's details are already on top, they are refreshed in place instead of a
    // second copy being pushed.
    if (details && top->isMemberOfClass("LVOrderDetailsViewController") && details->orderID() == orderID) {
        details->refreshData();
        clearPendingPayload();
        return;
    }
    auto *newDetails = new LVOrderDetailsViewController;
    newDetails->setOrderID(orderID);
    // Index 1 is the tab that receives the details screen. If that tab is not a navigation
    // controller, the new screen is deleted and the payload dropped.
    tabs->setSelectedIndex(1);
    auto *orders = qobject_cast<NavigationController *>(tabs->viewControllers().value(1));
    if (!orders) {
        delete newDetails;
        clearPendingPayload();
        return;
    }
    orders->popToRootViewController(false);
    newDetails->setHidesBottomBarWhenPushed(true);
    // Parenting to the orders controller gives the screen an owner until it is pushed. The
    // QPointer skips the push if the screen was destroyed during the 0.1 s delay.
    QPointer<LVOrderDetailsViewController> pending(newDetails);
    newDetails->setParent(orders);
    Dispatch::after(0.1, orders, [orders, pending] {
        if (pending)
            orders->pushViewController(pending, true);
    });
    // The payload is cleared straight away, not when the delayed push happens.
    clearPendingPayload();
}

void AppDelegate::clearPendingPayload()
{
    m_isAPNs = false;
    m_isBackgroundModel = false;
    m_remoteInfo.clear();
}

void AppDelegate::didReceiveRemoteNotification(Application *application, const QVariantMap &payload)
{
    // A notification that arrives while active is not stored, so it opens nothing.
    if (application->applicationState() == Application::State::Active)
        return;
    m_remoteInfo = payload;
    // The background flag makes the next didBecomeActive handle this payload.
    m_isBackgroundModel = true;
}

void AppDelegate::didRegisterForRemoteNotifications(Application *, const QByteArray &deviceToken)
{
    const QString text = deviceTokenText(deviceToken);
    PushClient::shared().registerDeviceToken(deviceToken);
    LVUserSession::addApnsToken(text);
}

void AppDelegate::networkDidLogin(const Notification &)
{
    const QString registrationID = PushClient::shared().registrationID();
    // An empty registration ID is not sent to the session.
    if (!registrationID.isEmpty())
        LVUserSession::addPushRegisterID(registrationID);
}

bool AppDelegate::openURL(Application *, const QUrl &url, const QString &, const QVariant &)
{
    return ShareClient::shared().handleOpenURL(url);
}

bool AppDelegate::handleOpenURL(Application *, const QUrl &url)
{
    return ShareClient::shared().handleOpenURL(url);
}

void AppDelegate::_requestBB()
{
    // After an optional update has been offered once, no further checks run during this process.
    if (m_noLongerPopUpdateView)
        return;
    // The reply can arrive after the delegate is gone. The weak pointer turns that case into a
    // no-op.
    QPointer<AppDelegate> self(this);
    QORHTTPSessionManager::defaultManager()->requestBBSuccessHandler(
        [self](const QJsonValue &reply) {
            const std::optional<UpdateOffer> offer = updateOffer(reply);
            if (!self || !offer)
                return;
            // Two activations close together can have two checks in flight; an optional update is still offered
            // only once.
            if (!offer->forced && self->m_noLongerPopUpdateView)
                return;
            // A forced offer leaves the flag false, so a forced update is offered again on every
            // activation.
            self->m_noLongerPopUpdateView = !offer->forced;
            // A forced update offers only the update button; an optional one adds a cancel button
            // before it.
            const QStringList titles = offer->forced ? QStringList{QStringLiteral("立即更新")}
                                                     : QStringList{QStringLiteral("取消"), QStringLiteral("立即更新")};
            LVGlobalHelper::presentAlertControllerWithTitle(offer->title, offer->info, titles, [](const QString &title) {
                if (title == QStringLiteral("立即更新"))
                    Application::shared()->openURL(storeURL());
            });
        },
        [](const HTTPError &) {});
}

std::optional<UpdateOffer> AppDelegate::updateOffer(const QJsonValue &reply)
{
    // Anything other than an object whose "status" is exactly "success" offers nothing.
    if (!reply.isObject() || reply.toObject().value(QStringLiteral("status")).toString() != QLatin1String("success"))
        return std::nullopt;
    const QJsonObject datas = reply.toObject().value(QStringLiteral("datas")).toObject();
    // The flags come as JSON booleans; a server that writes them as 0 and 1 means the same.
    const auto flag = [&datas](const char *key) {
        const QJsonValue value = datas.value(QLatin1String(key));
        // A number counts as true when it is non-zero, so 1 is true and 0 is false. A string such
        // as "1" reads as false.
        return value.isDouble() ? value.toDouble() != 0 : value.toBool();
    };
    if (!flag("is_update"))
        return std::nullopt;
    // A missing title or update_info becomes an empty string.
    return UpdateOffer{datas.value(QStringLiteral("title")).toString(),
                       datas.value(QStringLiteral("update_info")).toString(), flag("is_force_update")};
}

QString AppDelegate::deviceTokenText(const QByteArray &deviceToken)
{
    // For example, the bytes 0xAB 0x01 give "ab01".
    return QString::fromLatin1(deviceToken.toHex());
}

QString AppDelegate::orderIdText(const QVariantMap &payload)
{
    const QVariant value = payload.value(QStringLiteral("orderId"));
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toString();
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // 12.0 gives "12", while 12.5 and NaN give a null string. Magnitudes above 2^53, where a
        // double no longer holds every integer exactly, are refused too. A string "orderId" falls
        // to the default case and also gives null.
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9007199254740992.0)
            return QString();
        return QString::number(qint64(d));
    }
    default:
        return QString();
    }
}

QUrl AppDelegate::storeURL()
{
    QUrl url(QString::fromLatin1(AppConstants::kStoreViewSoftwareURL));
    QUrlQuery query;
    // The store identifier goes in as the single "id" query item.
    query.addQueryItem(QStringLiteral("id"), QString::fromLatin1(AppConstants::kStoreAppIdentifier));
    url.setQuery(query);
    return url;
}
