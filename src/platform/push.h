#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

class QLocalServer;

// The launch-options key under which a remote notification that launched the application arrives.
inline constexpr char kLaunchOptionsRemoteNotificationKey[] = "UIApplicationLaunchOptionsRemoteNotificationKey";

// The push notification client: registers the device for remote notifications, logs in to the push service (then
// posts kNetworkDidLoginNotification and answers a registration id) and is told of every notification the
// application handles.
class PushClient
{
public:
    static constexpr const char *kNetworkDidLoginNotification = "PushNetworkDidLoginNotification";
    enum NotificationType { Badge = 1, Sound = 2, Alert = 4 };

    virtual ~PushClient() = default;

    // The client in use: the stand-in unless a test installed another.
    static PushClient &shared();
    static void install(std::unique_ptr<PushClient> client);

    virtual void registerForRemoteNotificationTypes(int types, const QVariantList &categories) = 0;
    virtual void setup(const QVariantMap &launchOptions, const QString &appKey, const QString &channel,
                       bool apsForProduction) = 0;
    virtual void registerDeviceToken(const QByteArray &deviceToken) = 0;
    virtual void handleRemoteNotification(const QVariantMap &payload) = 0;
    virtual QString registrationID() const = 0;
};

// There is no push service on this machine. The stand-in records what the application configures and hands it, makes
// up a device token and a registration id, and takes payloads from outside the process through a local socket
// (see PushSocket), so a person or a test can send the application a notification.
class StandinPushClient : public PushClient
{
public:
    StandinPushClient();
    ~StandinPushClient() override;

    void registerForRemoteNotificationTypes(int types, const QVariantList &categories) override;
    void setup(const QVariantMap &launchOptions, const QString &appKey, const QString &channel,
               bool apsForProduction) override;
    void registerDeviceToken(const QByteArray &deviceToken) override;
    void handleRemoteNotification(const QVariantMap &payload) override;
    QString registrationID() const override { return m_registrationID; }

    // What was recorded.
    int registeredTypes() const { return m_types; }
    bool isSetUp() const { return m_setUp; }
    QString appKey() const { return m_appKey; }
    QString channel() const { return m_channel; }
    bool isProduction() const { return m_production; }
    QVariantMap launchOptions() const { return m_launchOptions; }
    QByteArray deviceToken() const { return m_deviceToken; }
    QList<QVariantMap> handledNotifications() const { return m_handled; }

    // The token the stand-in "system" hands out: 32 bytes, the same on every run of this user on this machine.
    static QByteArray fakeDeviceToken();

    // How long the stand-in "system" takes to hand out the token, and the push service to log in (application
    // clock).
    static constexpr int kTokenDelayMs = 300;
    static constexpr int kLoginDelayMs = 500;

    // Whether setup() opens the local socket (the application does; tests mostly do not).
    static void setListensOnSocket(bool listens);

private:
    int m_types = 0;
    bool m_setUp = false;
    QString m_appKey;
    QString m_channel;
    bool m_production = false;
    QVariantMap m_launchOptions;
    QByteArray m_deviceToken;
    QString m_registrationID;
    QList<QVariantMap> m_handled;
    std::unique_ptr<QObject> m_context;
};

// Delivery of push payloads to a running application through a local socket. The sender writes one line of JSON,
// {"payload": {...}, "foreground": false}, and reads one line back: "ok" or "error: <reason>".
//   A payload sent normally is delivered as the phone delivers a notification that the person taps while the
//   application is in the background: the application leaves the active state, receives it and becomes active again.
//   With "foreground": true it arrives while the application is active (which the application ignores).
class PushSocket : public QObject
{
    Q_OBJECT
public:
    // The socket's name: $LUMVANE_PUSH_SOCKET, else "lumvane-push-<user>", where <user> is $USER, or the numeric
    // user id when $USER is unset (or holds characters unfit for a name).
    static QString defaultName();
    // A connection that sends nothing for this long (application clock) before its line ends is closed.
    static constexpr int kIdleTimeoutMs = 10000;

    explicit PushSocket(QObject *parent = nullptr);
    ~PushSocket() override;
    bool listen(const QString &name = defaultName());
    QString serverName() const;
    bool isListening() const;

    // Delivers a payload to the running application (also the in-process way for tests).
    static void deliver(const QVariantMap &payload, bool foreground);

    // Sends one payload (JSON text of an object) and waits for the answer; false with the reason on failure.
    static bool send(const QString &name, const QByteArray &payloadJson, bool foreground, QString *error,
                     int timeoutMs = 5000);

signals:
    void delivered(const QVariantMap &payload);

private:
    void onConnection();
    QLocalServer *m_server;
};
