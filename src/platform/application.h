#pragma once

#include <QTimeZone>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QUrl>
#include <QVariantMap>
#include <functional>

class Application;
class AppWindow;

// The hooks through which the platform tells the application what happens to it.
class ApplicationDelegate
{
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunching(Application *application, const QVariantMap &launchOptions) = 0;
    virtual void didBecomeActive(Application *) {}
    virtual void willResignActive(Application *) {}
    virtual void didEnterBackground(Application *) {}
    virtual void willEnterForeground(Application *) {}
    virtual void willTerminate(Application *) {}
    virtual void didReceiveRemoteNotification(Application *, const QVariantMap &payload) { Q_UNUSED(payload); }
    virtual void didRegisterForRemoteNotifications(Application *, const QByteArray &deviceToken) { Q_UNUSED(deviceToken); }
    virtual void didFailToRegisterForRemoteNotifications(Application *, const QString &error) { Q_UNUSED(error); }
    virtual bool openURL(Application *, const QUrl &url, const QString &sourceApplication, const QVariant &annotation)
    {
        Q_UNUSED(url);
        Q_UNUSED(sourceApplication);
        Q_UNUSED(annotation);
        return false;
    }
    virtual bool handleOpenURL(Application *, const QUrl &url)
    {
        Q_UNUSED(url);
        return false;
    }
    virtual AppWindow *window() const = 0;
};

// The running application: its delegate, its state, the icon badge and the open-URL service.
class Application : public QObject
{
    Q_OBJECT
public:
    enum class State { Active, Inactive, Background };

    static Application *shared();

    // Starts the application like the phone does: creates the delegate, calls didFinishLaunching with the launch
    // options, shows the delegate's window, runs the event loop, and reports the application's state changes.
    static int main(int argc, char **argv, std::function<ApplicationDelegate *()> makeDelegate);
    // Launches with a delegate inside an already running QApplication (tests).
    bool launch(ApplicationDelegate *delegate, const QVariantMap &launchOptions = {});

    ApplicationDelegate *delegate() const { return m_delegate; }
    // A delegate that goes away before the application (tests) lets go of it here.
    void _detachDelegate(ApplicationDelegate *delegate)
    {
        if (m_delegate == delegate) {
            m_delegate = nullptr;
            m_launched = false;
        }
    }
    AppWindow *keyWindow() const;

    State applicationState() const { return m_state; }
    void setApplicationState(State state);   // follows the window system; tests drive it directly

    int applicationIconBadgeNumber() const { return m_badge; }
    void setApplicationIconBadgeNumber(int number) { m_badge = number; }

    // Opens a URL outside the application: a web address ("http", "https") in the desktop's handler, a "tel:"
    // number in the dialer; the phone's own pages (openSettingsURL, the store) are only answered as done. Every
    // other address (a file, a script, another application's scheme) is refused and logged without its query. When
    // recording, an address that is not refused is also kept; tests read them with openedURLs().
    bool openURL(const QUrl &url);
    // The application's own page of the system settings (its privacy switches). The desktop has no such page, so
    // opening it is only recorded (when recording) and answered as done.
    static QUrl openSettingsURL() { return QUrl(QStringLiteral("app-settings:")); }
    void setRecordsOpenedURLs(bool records) { m_recordURLs = records; }
    QList<QUrl> openedURLs() const { return m_openedURLs; }
    void clearOpenedURLs() { m_openedURLs.clear(); }

    // Deliveries from the platform's services to the delegate.
    void deliverRemoteNotification(const QVariantMap &payload);
    void deliverDeviceToken(const QByteArray &token);
    bool deliverOpenURL(const QUrl &url, const QString &sourceApplication = {});

    // Whether the phone may lock while the application is in front. A desktop has no such lock: the setting is only
    // kept, so screens say what they want and tests can read it.
    bool isIdleTimerDisabled() const { return m_idleTimerDisabled; }
    void setIdleTimerDisabled(bool disabled) { m_idleTimerDisabled = disabled; }

    void registerForRemoteNotifications(int typesMask);
    int registeredNotificationTypes() const { return m_notificationTypes; }

    // Posted when the day changes (and after other jumps of the clock): views that show today look again.
    static constexpr const char *significantTimeChangeNotification = "UIApplicationSignificantTimeChangeNotification";
    // Posts significantTimeChangeNotification at every coming midnight of the zone, on the application clock.
    void postSignificantTimeChangesAtMidnight(const QTimeZone &zone);

signals:
    void stateChanged(Application::State state);

private:
    explicit Application(QObject *parent = nullptr);
    ApplicationDelegate *m_delegate = nullptr;
    State m_state = State::Inactive;
    int m_badge = 0;
    bool m_recordURLs = false;
    QList<QUrl> m_openedURLs;
    int m_notificationTypes = 0;
    bool m_launched = false;
    int m_midnightHandle = 0;
    bool m_idleTimerDisabled = false;
};
