/*
 * Sends one upload as a multipart form POST through a manager-owned QNetworkAccessManager with no
 * cookie jar or cache, and reports the outcome as a CloudResponseInfo plus, when the body is a
 * JSON object, that object. putData() checks its arguments, builds the form (token, optional key,
 * "x:" parameters, file part), posts it, caps the reply size through ReplyLimit, and wires
 * progress, cancellation and a finished handler. The finished handler sorts the outcome, in this
 * order, into an oversized reply, a network failure, a body that is not a JSON object, or a JSON
 * answer. Each path ends in one call to the completion.
 */
#include "platform/cloudstorage.h"

#include "platform/appconfig.h"
#include "platform/dispatch.h"
#include "platform/replylimit.h"
#include "platform/window.h"

#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace {

// Set on a reply that was cut off at the size limit.
constexpr char kTooLarge[] = "lumvane_replyTooLarge";

} // namespace

CloudUploadManager &CloudUploadManager::shared()
{
    // Allocated on the heap and never deleted, so it outlives the destruction of other statics.
    static CloudUploadManager *manager = new CloudUploadManager;
    return *manager;
}

CloudUploadManager::CloudUploadManager(QObject *parent)
    : QObject(parent)
{
    m_network.setCookieJar(nullptr);
    m_network.setCache(nullptr);
    // Redirects are followed, except from https to http.
    m_network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

QUrl CloudUploadManager::uploadHost() const
{
    // Read at each upload, so a change to AppConfig applies to the next upload unless a host was
    // set explicitly.
    return m_host.value_or(AppConfig::current().uploadHost);
}

namespace {

QHttpPart formField(const QByteArray &name, const QByteArray &value)
{
    QHttpPart part;
    // The name goes into the header as given; callers pass fixed names or names passed through
    // quoted().
    part.setHeader(QNetworkRequest::ContentDispositionHeader, QByteArray("form-data; name=\"" + name + "\""));
    part.setBody(value);
    return part;
}

QByteArray quoted(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    // Escapes backslashes and double quotes and turns CR and LF into spaces, so the text cannot
    // end the quoted header value or start a new header line. For example, a"b becomes a\"b.
    bytes.replace('\\', "\\\\").replace('"', "\\\"").replace('\r', ' ').replace('\n', ' ');
    return bytes;
}

} // namespace

void CloudUploadManager::putData(const QByteArray &data, const QString &key, const QString &token,
                                 CloudUpCompletion completion, const CloudUploadOption &option)
{
    auto finish = [completion](CloudResponseInfo info, std::optional<QJsonObject> resp) {
        if (completion)
            completion(info, info.key, resp);
    };
    if (token.isEmpty() || data.isEmpty()) {
        CloudResponseInfo info;
        info.statusCode = CloudResponseInfo::InvalidArgument;
        info.error = token.isEmpty() ? QStringLiteral("no upload token") : QStringLiteral("no data to upload");
        info.key = key;
        // Argument errors are still reported through Dispatch::main, so the completion runs after
        // putData returns, as it does for a real reply.
        Dispatch::main([finish, info] { finish(info, std::nullopt); });
        return;
    }

    auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    multipart->append(formField("token", token.toUtf8()));
    // A null key leaves the field out, while an empty key sends an empty field; the file name
    // falls back to "file" for both.
    if (!key.isNull())
        multipart->append(formField("key", key.toUtf8()));
    // Only parameters named "x:..." are sent; others are ignored, and values are sent as their
    // toString() text.
    for (auto it = option.params.cbegin(); it != option.params.cend(); ++it)
        if (it.key().startsWith(QLatin1String("x:")))
            multipart->append(formField(quoted(it.key()), it.value().toString().toUtf8()));
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QByteArray("form-data; name=\"file\"; filename=\"" + quoted(key.isEmpty() ? QStringLiteral("file") : key)
                              + "\""));
    file.setHeader(QNetworkRequest::ContentTypeHeader,
                   option.mimeType.isEmpty() ? QByteArray("application/octet-stream") : option.mimeType.toUtf8());
    file.setBody(data);
    multipart->append(file);

    QNetworkRequest request(uploadHost());
    request.setTransferTimeout(timeoutMs);
    request.setRawHeader("Accept", "application/json");
    QNetworkReply *reply = m_network.post(request, multipart);
    // The multipart body belongs to the reply and is freed with it.
    multipart->setParent(reply);
    // On overflow the reply is only marked; the finished handler checks the mark before anything
    // else.
    ReplyLimit::apply(reply, maxReplyBytes, [reply] { reply->setProperty(kTooLarge, true); });

    if (option.progressHandler || option.cancellationSignal) {
        connect(reply, &QNetworkReply::uploadProgress, this,
                [reply, key, progress = option.progressHandler, cancel = option.cancellationSignal](qint64 sent,
                                                                                                   qint64 total) {
                    // Cancellation is asked only when upload progress is reported; abort() ends
                    // the reply with an error, and the finished handler reports it.
                    if (cancel && cancel()) {
                        reply->abort();
                        return;
                    }
                    // An unknown or zero total (0 or -1) produces no progress call.
                    if (progress && total > 0)
                        progress(key, float(double(sent) / double(total)));
                });
    }
    connect(reply, &QNetworkReply::finished, this, [reply, key, finish] {
        const ScreenChanges::CauseScope byItself(ScreenChanges::Cause::Itself);   // an upload ends by itself
        // Deferred, because the reply is still read below.
        reply->deleteLater();
        CloudResponseInfo info;
        info.key = key;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (reply->property(kTooLarge).toBool()) {
            // A cut-off reply that carried an HTTP status is a bad reply; one without a status is
            // a network failure.
            info.statusCode = status.isValid() ? CloudResponseInfo::BadReply : CloudResponseInfo::NetworkError;
            info.error = QStringLiteral("the storage's reply is larger than %1 bytes").arg(maxReplyBytes);
            finish(info, std::nullopt);
            return;
        }
        // A connection that failed after the head (closed before the whole body came) is a network failure too:
        // what came is not the storage's answer.
        if (!status.isValid()
            || (reply->error() != QNetworkReply::NoError && reply->error() < QNetworkReply::ContentAccessDenied)) {
            // Errors numbered below ContentAccessDenied are the connection and proxy errors;
            // HTTP-level errors fall through, so their JSON body is still read.
            info.statusCode = CloudResponseInfo::NetworkError;
            info.error = reply->errorString();
            finish(info, std::nullopt);
            return;
        }
        info.statusCode = status.toInt();
        QJsonParseError parseError{};
        // Reads the body collected under the size limit rather than the reply directly.
        const QJsonDocument doc = QJsonDocument::fromJson(ReplyLimit::body(reply), &parseError);
        if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
            // Only a 200 with an unreadable body becomes BadReply; any other status keeps its HTTP
            // number.
            if (info.statusCode == 200)
                info.statusCode = CloudResponseInfo::BadReply;
            info.error = QStringLiteral("the storage's reply is not a JSON object");
            finish(info, std::nullopt);
            return;
        }
        const QJsonObject object = doc.object();
        if (info.statusCode != 200)
            info.error = object.value(QStringLiteral("error")).toString(QStringLiteral("HTTP status %1").arg(info.statusCode));
        finish(info, object);
    });
}
