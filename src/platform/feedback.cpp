/*
 * Talks to the feedback service. Each public call builds a JSON body, hands it to _post, and turns
 * the envelope's "datas" back into FeedbackMessage values. _post adds the app key and user id,
 * sends the POST through a network manager made on first use, caps the reply size, and then sorts
 * the answer into a network failure, a service failure carrying its text, or success. The callback
 * runs marked as not the person's doing and is skipped when a given context has been destroyed
 * first.
 */
#include "platform/feedback.h"

#include "platform/appconfig.h"
#include "platform/feedbackviewcontroller.h"
#include "platform/opusvoice.h"
#include "platform/replylimit.h"
#include "platform/window.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace {

// Used as the transfer timeout, which Qt counts as time with no bytes moving, not as the length of
// the whole request.
constexpr int timeoutMs = 15000;
// A conversation's list is far smaller; anything bigger is not the service's answer.
constexpr qint64 maxReplyBytes = 4 * 1024 * 1024;

// Reads one message leniently: a non-object gives nothing, any kind but "voice" is text, missing
// fields become empty or zero, a negative duration becomes 0, and the packet count is clamped to
// 0..1048576 so that it fits an int.
std::optional<FeedbackMessage> messageOf(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    FeedbackMessage message;
    message.kind = object.value(QStringLiteral("kind")).toString() == QLatin1String("voice")
                       ? FeedbackMessage::Kind::Voice
                       : FeedbackMessage::Kind::Text;
    message.content = object.value(QStringLiteral("content")).toString();
    message.durationMs = qMax<qint64>(0, object.value(QStringLiteral("duration_ms")).toInteger());
    message.packets = int(qBound<qint64>(0, object.value(QStringLiteral("packets")).toInteger(), qint64(1) << 20));
    message.createdAt = object.value(QStringLiteral("createdAt")).toString();
    return message;
}

} // namespace

FeedbackClient &FeedbackClient::shared()
{
    static FeedbackClient client;
    return client;
}

// Replaces the shared client with a fresh one, clearing the app key, the user id and the network
// manager; the next _post makes a new manager.
void FeedbackClient::_reset()
{
    shared() = FeedbackClient();
}

ViewController *FeedbackClient::makeFeedbackViewController()
{
    return new FeedbackViewController;
}

void FeedbackClient::_post(const QString &path, const QJsonObject &body, QObject *context,
                           std::function<void(const std::optional<QJsonValue> &, const Failure &)> done)
{
    // Made on first use, so a client that never posts never creates a network manager.
    if (!m_network)
        m_network = std::make_shared<QNetworkAccessManager>();
    // The caller's body is copied before the credentials go in; a body key named appkey or user_id
    // is overwritten by them.
    QJsonObject full = body;
    full.insert(QStringLiteral("appkey"), m_appKey);
    full.insert(QStringLiteral("user_id"), m_userId);
    QNetworkRequest request(AppConfig::resolve(AppConfig::current().feedbackHost, path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = m_network->post(request, QJsonDocument(full).toJson(QJsonDocument::Compact));
    // The guard turns null when the context is destroyed; hasContext tells that apart from a call
    // that gave no context at all, which always gets its answer.
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    // Cut off as a failed connection.
    ReplyLimit::apply(reply, maxReplyBytes, {});
    // The reply is the receiver, so the handler lives exactly as long as the reply does.
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, guard, hasContext, done] {
        const ScreenChanges::CauseScope byItself(ScreenChanges::Cause::Itself);   // the answer comes by itself
        // The deletion is deferred, so the reply can still be read below.
        reply->deleteLater();
        if (hasContext && !guard)
            return;
        Failure failure;
        // Errors below the content ones are the connection's: nothing complete came back.
        if (reply->error() != QNetworkReply::NoError && reply->error() < QNetworkReply::ContentAccessDenied) {
            failure.networkFailed = true;
            done(std::nullopt, failure);
            return;
        }
        // A body that is not JSON, or not an object, gives an empty envelope whose status is not
        // success, so it is reported as a service failure with an empty message; so are content
        // and protocol errors such as a 404, whose bodies are read here too.
        const QJsonDocument document = QJsonDocument::fromJson(ReplyLimit::body(reply));
        const QJsonObject envelope = document.object();
        if (envelope.value(QStringLiteral("status")).toString() != QLatin1String("success")) {
            // When datas is not a string, the failure message stays empty.
            failure.message = envelope.value(QStringLiteral("datas")).toString();
            done(std::nullopt, failure);
            return;
        }
        // On success datas passes through whatever its type; messageOf and toArray sort out its
        // shape.
        done(envelope.value(QStringLiteral("datas")), failure);
    });
}

void FeedbackClient::sendText(const QString &text, QObject *context, SendDone done)
{
    const QJsonObject body{{QStringLiteral("kind"), QStringLiteral("text")}, {QStringLiteral("content"), text}};
    _post(QStringLiteral("feedback/messages/send"), body, context,
          [done](const std::optional<QJsonValue> &datas, const Failure &failure) {
              // A success whose datas is not an object still yields no message, with an empty
              // Failure.
              done(datas ? messageOf(*datas) : std::nullopt, failure);
          });
}

void FeedbackClient::sendVoice(const QList<QByteArray> &packets, qint64 durationMs, QObject *context, SendDone done)
{
    // Base64 is plain ASCII, so fromLatin1 carries it into the JSON unchanged.
    const QJsonObject body{
        {QStringLiteral("kind"), QStringLiteral("voice")},
        {QStringLiteral("audio"), QString::fromLatin1(OpusVoice::pack(packets).toBase64())},
        {QStringLiteral("duration_ms"), durationMs}};
    _post(QStringLiteral("feedback/messages/send"), body, context,
          [done](const std::optional<QJsonValue> &datas, const Failure &failure) {
              done(datas ? messageOf(*datas) : std::nullopt, failure);
          });
}

void FeedbackClient::loadMessages(QObject *context, ListDone done)
{
    // The body is empty: the list is chosen by the credentials _post adds.
    _post(QStringLiteral("feedback/messages/list"), {}, context,
          [done](const std::optional<QJsonValue> &datas, const Failure &failure) {
              if (!datas) {
                  done(std::nullopt, failure);
                  return;
              }
              QList<FeedbackMessage> messages;
              // A datas that is not an array reads as empty and gives an empty list rather than a
              // failure; entries that are not objects are skipped.
              for (const QJsonValue &value : datas->toArray()) {
                  if (const auto message = messageOf(value))
                      messages.append(*message);
              }
              done(messages, failure);
          });
}
