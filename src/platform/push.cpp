/*
 * Provides the process-wide push client and a local-socket server through which other processes
 * hand the running application notification payloads. The client is a StandinPushClient unless a
 * test installed another. setup() records its arguments and opens a PushSocket owned by m_context
 * when listening is switched on. It then schedules a login that derives the registration id from
 * the device token and app key and posts the login notification. Each socket connection carries
 * one JSON line and gets "ok" or an error line back, and the payload is delivered later from the
 * event loop; send() is the sender's side of that exchange.
 */
#include "platform/push.h"

#include "platform/application.h"
#include "platform/clock.h"
#include "platform/dispatch.h"
#include "platform/notificationcenter.h"
#include "platform/window.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QSysInfo>
#include <unistd.h>

namespace {

// Owns the installed client. install() replaces it and destroys the one shared() handed out
// before, so no caller should keep that reference across an install.
std::unique_ptr<PushClient> &installedClient()
{
    static std::unique_ptr<PushClient> client;
    return client;
}

// Shared by every StandinPushClient and read only in setup(), so changing it after setup() leaves
// an already opened socket as it is.
bool g_listensOnSocket = false;
// 64 KiB, the longest line a connection may send, line feed included.
constexpr qint64 kMaxMessageBytes = 64 * 1024;

// The user's name, or the numeric user id when $USER is unset or unfit for a socket name: never a name that two
// users could share.
QString userName()
{
    static const QRegularExpression fit(QStringLiteral("^[A-Za-z0-9._-]{1,64}$"));
    const QString user = qEnvironmentVariable("USER");
    if (fit.match(user).hasMatch())
        return user;
    return QString::number(::getuid());
}

} // namespace

// --- PushClient ----------------------------------------------------------------------------------------------------

PushClient &PushClient::shared()
{
    auto &client = installedClient();
    // Created on first use; after install(nullptr) the next call makes a fresh StandinPushClient
    // with nothing recorded.
    if (!client)
        client = std::make_unique<StandinPushClient>();
    return *client;
}

void PushClient::install(std::unique_ptr<PushClient> client)
{
    installedClient() = std::move(client);
}

// --- StandinPushClient ---------------------------------------------------------------------------------------------

StandinPushClient::StandinPushClient()
    : m_context(std::make_unique<QObject>())
{
}

StandinPushClient::~StandinPushClient() = default;

void StandinPushClient::setListensOnSocket(bool listens)
{
    g_listensOnSocket = listens;
}

QByteArray StandinPushClient::fakeDeviceToken()
{
    QByteArray seed = QSysInfo::machineUniqueId();
    seed += userName().toUtf8();
    seed += QByteArrayLiteral("lumvane-device-token");
    // SHA-256 of the machine id, the user name and a fixed suffix gives 32 bytes that differ
    // between users of one machine.
    return QCryptographicHash::hash(seed, QCryptographicHash::Sha256);
}

void StandinPushClient::registerForRemoteNotificationTypes(int types, const QVariantList &categories)
{
    Q_UNUSED(categories);
    m_types = types;
    // The categories are ignored. The token goes to Application::deliverDeviceToken;
    // registerDeviceToken() here only stores whatever token it is later given.
    Application::shared()->registerForRemoteNotifications(types);
    // The system answers a registration with the device token a moment later, as the phone does after asking the
    // push service.
    Clock::schedule(kTokenDelayMs, m_context.get(), [] { Application::shared()->deliverDeviceToken(fakeDeviceToken()); });
}

void StandinPushClient::setup(const QVariantMap &launchOptions, const QString &appKey, const QString &channel,
                              bool apsForProduction)
{
    m_setUp = true;
    m_launchOptions = launchOptions;
    m_appKey = appKey;
    m_channel = channel;
    m_production = apsForProduction;
    // The socket lives under m_context. A listen() failure only warns, so setup() still schedules
    // the login.
    if (g_listensOnSocket) {
        auto *socket = new PushSocket(m_context.get());
        if (!socket->listen())
            qWarning("push: could not listen on the local socket %s", qPrintable(PushSocket::defaultName()));
    }
    // Logging in to the push service gives the device its registration id, after the token.
    Clock::schedule(
        kLoginDelayMs, m_context.get(),
        [this] {
            const QByteArray digest =
                QCryptographicHash::hash(fakeDeviceToken() + m_appKey.toUtf8(), QCryptographicHash::Sha1);
            // A 20-byte SHA-1 is 40 hex characters; the first 17 after the two-letter prefix give
            // a 19-character id.
            m_registrationID = QStringLiteral("lv") + QString::fromLatin1(digest.toHex().left(17));
            // Posted after the id is set, so observers of the notification can already read
            // registrationID().
            NotificationCenter::defaultCenter().post(QString::fromLatin1(kNetworkDidLoginNotification));
        });
}

void StandinPushClient::registerDeviceToken(const QByteArray &deviceToken)
{
    m_deviceToken = deviceToken;
}

void StandinPushClient::handleRemoteNotification(const QVariantMap &payload)
{
    m_handled.append(payload);
}

// --- PushSocket ----------------------------------------------------------------------------------------------------

QString PushSocket::defaultName()
{
    const QString name = qEnvironmentVariable("LUMVANE_PUSH_SOCKET");
    // An empty variable counts as unset. For user alice with the variable unset, the name is the
    // fixed prefix followed by alice.
    return name.isEmpty() ? QStringLiteral("lumvane-push-") + userName() : name;
}

PushSocket::PushSocket(QObject *parent)
    : QObject(parent)
    , m_server(new QLocalServer(this))
{
    // Only the same user may connect to the socket.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &PushSocket::onConnection);
}

PushSocket::~PushSocket() = default;

bool PushSocket::listen(const QString &name)
{
    if (m_server->listen(name))
        return true;
    // A socket file left by a process that died: nobody answers on it, so it can go.
    QLocalSocket probe;
    probe.connectToServer(name);
    // Something answered within 200 ms, so a running server owns the name; it is left alone and
    // listen() fails.
    if (probe.waitForConnected(200))
        return false;
    // Removes the stale entry and tries once more; a second failure is returned as is.
    QLocalServer::removeServer(name);
    return m_server->listen(name);
}

QString PushSocket::serverName() const
{
    return m_server->fullServerName();
}

bool PushSocket::isListening() const
{
    return m_server->isListening();
}

void PushSocket::deliver(const QVariantMap &payload, bool foreground)
{
    // A notification comes by itself, whatever screen it opens.
    const ScreenChanges::CauseScope byItself(ScreenChanges::Cause::Itself);
    Application *app = Application::shared();
    if (foreground) {
        app->deliverRemoteNotification(payload);
        return;
    }
    // The person taps the notification's banner: the application, in the background, receives it and comes to the
    // front (a desktop window without focus counts as in the background too).
    if (app->applicationState() == Application::State::Active)
        app->setApplicationState(Application::State::Background);
    // An application already in the background skips the first step; either way it ends active.
    app->deliverRemoteNotification(payload);
    app->setApplicationState(Application::State::Active);
}

void PushSocket::onConnection()
{
    // Drains every pending connection in one signal. Each socket deletes itself once disconnected,
    // taking its timer with it.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A sender that goes quiet before its line ends is cut off, so that no connection stays open for ever.
        auto *idle = new Timer(socket);
        connect(idle, &Timer::timeout, socket, [socket] {
            socket->write("error: no complete line in time\n");
            socket->disconnectFromServer();
        });
        idle->start(kIdleTimeoutMs, false);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, idle] {
            // Restarted on each readyRead, so the limit counts from the last bytes received, not
            // from connecting.
            idle->start(kIdleTimeoutMs, false);
            const auto refuseTooLong = [socket] {
                socket->write("error: message too long\n");
                socket->disconnectFromServer();
            };
            // A partial line stays buffered until its line feed arrives, but a buffer already past
            // 64 KiB without one is refused.
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kMaxMessageBytes)
                    refuseTooLong();
                return;
            }
            // At most kMaxMessageBytes, line feed included: a longer line is refused whole, not cut.
            QByteArray line = socket->readLine(kMaxMessageBytes + 1);
            // The read stopped at the limit before a line feed, so the line is too long and
            // nothing of it is parsed.
            if (!line.endsWith('\n')) {
                refuseTooLong();
                return;
            }
            // A whole line arrived, so the timer must not cut off the answer written below.
            idle->stop();
            line = line.trimmed();
            QJsonParseError parseError;
            const QJsonDocument doc = QJsonDocument::fromJson(line, &parseError);
            const QJsonValue payload = doc.object().value(QStringLiteral("payload"));
            // Invalid JSON gives a null document, so payload is undefined and this branch answers;
            // {"payload": 3} is refused the same way.
            if (!doc.isObject() || !payload.isObject()) {
                socket->write("error: the payload is not a JSON object\n");
                socket->disconnectFromServer();
                return;
            }
            const bool foreground = doc.object().value(QStringLiteral("foreground")).toBool();
            // "ok" is flushed before the close so the sender reads it. It means the line was
            // accepted, since delivery comes later.
            socket->write("ok\n");
            socket->flush();
            socket->disconnectFromServer();
            const QVariantMap map = payload.toObject().toVariantMap();
            // Deliver from the event loop, not from inside the socket's signal.
            Dispatch::main(
                [this, map, foreground] {
                    deliver(map, foreground);
                    emit delivered(map);
                },
                this);
        });
    }
}

bool PushSocket::send(const QString &name, const QByteArray &payloadJson, bool foreground, QString *error,
                      int timeoutMs)
{
    // Writes the reason only when error is non-null, and always yields false.
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    const QJsonDocument payload = QJsonDocument::fromJson(payloadJson);
    // Checked before connecting, so a bad payload never reaches the application.
    if (!payload.isObject())
        return fail(QStringLiteral("the payload is not a JSON object"));
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return fail(QStringLiteral("no running Lumvane listens on %1 (%2)").arg(name, socket.errorString()));
    const QJsonObject message{{QStringLiteral("payload"), payload.object()},
                              {QStringLiteral("foreground"), foreground}};
    // Compact JSON escapes newlines inside strings, so the message is exactly one line, as
    // onConnection() expects.
    socket.write(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return fail(QStringLiteral("could not send: %1").arg(socket.errorString()));
    // Each wait may take timeoutMs, so the whole exchange can last several timeouts.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return fail(QStringLiteral("no answer from the application"));
    }
    const QByteArray answer = socket.readLine().trimmed();
    // Any other line is handed back verbatim as the reason, for example "error: message too long".
    if (answer == "ok")
        return true;
    return fail(QString::fromUtf8(answer));
}
