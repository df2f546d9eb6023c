#pragma once

#include "platform/application.h"
#include "platform/window.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <optional>

class QJsonValue;
struct Notification;

// Build constants of the outside clients and the store (the keys and ids themselves are configuration, AppConfig).
namespace AppConstants {
inline constexpr char kPushChannel[] = "Publish channel";
// The application's page in the app store.
inline constexpr char kStoreViewSoftwareURL[] = "itms-apps://itunes.apple.com/WebObjects/MZStore.woa/wa/viewSoftware";
inline constexpr char kStoreAppIdentifier[] = "1000000000";
} // namespace AppConstants

// The system version read as a number: its leading decimal number ("9.3.5" is 9.3), 0 without one.
double systemVersionNumber(const QString &version);

// How a value of a push payload is written to the log: texts and numbers as they are, objects and lists as compact
// JSON, a missing value or null as "(null)".
QString pushLogText(const QVariant &value);

// The six lines of the uncaught-exception log, in order.
QStringList uncaughtExceptionLogLines(const QString &exception, const QStringList &callStackSymbols);
// Writes them to the log (standard error).
void LogUncaughtException(const QString &exception, const QStringList &callStackSymbols);

// An update that the version check offers: the alert's title and text, and whether the update is forced.
struct UpdateOffer
{
    QString title;
    QString info;
    bool forced = false;
};

// The application delegate: configures the outside clients, styles the HUD and the navigation bars, shows the
// first-launch guide or the main screens, checks the version on every activation and opens the order of a push
// notification.
class AppDelegate : public QObject, public ApplicationDelegate
{
    Q_OBJECT
public:
    explicit AppDelegate(QObject *parent = nullptr);
    ~AppDelegate() override;

    // The window is made on launch unless one was given before (tests give theirs).
    AppWindow *window() const override { return m_window; }
    void setWindow(AppWindow *window);

    bool didFinishLaunching(Application *application, const QVariantMap &launchOptions) override;
    void didBecomeActive(Application *application) override;
    void didReceiveRemoteNotification(Application *application, const QVariantMap &payload) override;
    void didRegisterForRemoteNotifications(Application *application, const QByteArray &deviceToken) override;
    void didFailToRegisterForRemoteNotifications(Application *, const QString &) override {}
    bool openURL(Application *application, const QUrl &url, const QString &sourceApplication,
                 const QVariant &annotation) override;
    bool handleOpenURL(Application *application, const QUrl &url) override;

    // Observer of the push client's did-log-in notification.
    void networkDidLogin(const Notification &notification);

    bool isAPNs() const { return m_isAPNs; }
    bool isBackgroundModel() const { return m_isBackgroundModel; }
    QVariantMap remoteInfo() const { return m_remoteInfo; }
    bool noLongerPopUpdateView() const { return m_noLongerPopUpdateView; }

    // The device token as lower-case hexadecimal digits without separators.
    static QString deviceTokenText(const QByteArray &deviceToken);
    // The decimal text of a payload's "orderId" when it is a whole JSON number; a null string otherwise.
    static QString orderIdText(const QVariantMap &payload);
    // The store page that "立即更新" opens.
    static QUrl storeURL();
    // What a version-check reply asks for: nothing unless it is a success whose "datas" says "is_update".
    static std::optional<UpdateOffer> updateOffer(const QJsonValue &reply);

private:
    void _setUpBugReporting();
    void _setUpAnalyticsAndSharing();
    void _setUpHUDStyle();
    void _apperence();
    void loadGuidePage();
    void _requestBB();
    void handlePendingPayload();
    void clearPendingPayload();

    QPointer<AppWindow> m_window;
    bool m_ownsWindow = false;
    bool m_isAPNs = false;
    bool m_isBackgroundModel = false;
    QVariantMap m_remoteInfo;
    bool m_noLongerPopUpdateView = false;
    bool m_firstFramePainted = false;
};
