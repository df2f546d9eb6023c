#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class ViewController;

// One message of the conversation with the makers: typed text, or a spoken message of so many milliseconds sent as
// Opus packets (see opusvoice.h).
struct FeedbackMessage
{
    enum class Kind { Text, Voice };
    Kind kind = Kind::Text;
    QString content;          // the text of a typed message
    qint64 durationMs = 0;    // the length of a spoken one
    int packets = 0;          // its 20 ms packets
    QString createdAt;        // as the service wrote it
};

// The in-app feedback client: the user's conversation with the app's makers, kept by the feedback service at
// AppConfig::feedbackHost. It sends typed and spoken messages and reads back what was sent; the feedback screen
// (makeFeedbackViewController) is its own. The service knows the user by the id the application gives it.
//
// The service's routes, POST with JSON bodies that carry "appkey" and "user_id":
//   feedback/messages/send  {"kind": "text", "content"} or {"kind": "voice", "audio": base64 of the packets packed
//                           as OpusVoice::pack does, "duration_ms"}; answers {"status": "success", "datas": message}
//   feedback/messages/list  answers {"status": "success", "datas": [message, ...]}, oldest first
// where a message is {"id", "kind", "content" | "duration_ms" and "packets", "createdAt"}.
class FeedbackClient
{
public:
    static FeedbackClient &shared();
    static void _reset();

    void setAppKey(const QString &appKey) { m_appKey = appKey; }
    QString appKey() const { return m_appKey; }
    void setUserId(qint64 userId) { m_userId = userId; }
    qint64 userId() const { return m_userId; }

    // Each answer runs once on the main thread, unless context is gone by then: the message as the service keeps it,
    // or nothing with why (networkFailed: no answer came at all).
    struct Failure
    {
        bool networkFailed = false;
        QString message;
    };
    using SendDone = std::function<void(const std::optional<FeedbackMessage> &sent, const Failure &failure)>;
    void sendText(const QString &text, QObject *context, SendDone done);
    void sendVoice(const QList<QByteArray> &packets, qint64 durationMs, QObject *context, SendDone done);
    using ListDone = std::function<void(const std::optional<QList<FeedbackMessage>> &messages, const Failure &failure)>;
    void loadMessages(QObject *context, ListDone done);

    // The client's feedback screen, to be pushed by the application.
    static ViewController *makeFeedbackViewController();

private:
    void _post(const QString &path, const QJsonObject &body, QObject *context,
               std::function<void(const std::optional<QJsonValue> &datas, const Failure &failure)> done);

    QString m_appKey;
    qint64 m_userId = 0;
    std::shared_ptr<QNetworkAccessManager> m_network;
};
