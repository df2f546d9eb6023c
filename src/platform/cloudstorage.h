#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <optional>

// The client of the cloud object storage: puts data under a key with a server-issued upload token, as a multipart
// form POST {"token", "key", "file"} to the upload host (AppConfig::uploadHost). The storage answers {"key": ...}
// (and more) on success.

// What came back from one upload. statusCode is the HTTP status, or a negative value when none was received.
struct CloudResponseInfo
{
    static constexpr int InvalidArgument = -4;   // empty token or no data: nothing was sent
    static constexpr int NetworkError = -1;      // no HTTP response, or not the whole of it
    static constexpr int BadReply = -5;          // a response whose body is not a JSON object

    int statusCode = 0;
    QString error;                               // empty on success
    QString key;                                 // the key that was asked for

    bool isOK() const { return statusCode == 200 && error.isEmpty(); }
};

// Per-upload options: a MIME type for the file part, a progress handler (key, fraction sent 0..1 in single precision),
// extra form parameters ("x:..." fields), a checksum flag and a cancellation test asked while the data goes out.
struct CloudUploadOption
{
    QString mimeType;
    std::function<void(const QString &key, float percent)> progressHandler;
    QVariantMap params;
    bool checkCrc = false;
    std::function<bool()> cancellationSignal;
};

using CloudUpCompletion =
    std::function<void(const CloudResponseInfo &info, const QString &key, const std::optional<QJsonObject> &resp)>;

class CloudUploadManager : public QObject
{
    Q_OBJECT
public:
    // The process's upload manager with the default configuration (the upload host of AppConfig at each upload).
    static CloudUploadManager &shared();

    explicit CloudUploadManager(QObject *parent = nullptr);

    // Puts data under key. The completion always runs once, on the main thread, after this call has returned: with
    // the HTTP status and the reply object on an answer, or with an error and no reply object when the token is
    // empty, there is no data, the network failed or the reply is not a JSON object.
    void putData(const QByteArray &data, const QString &key, const QString &token, CloudUpCompletion completion,
                 const CloudUploadOption &option = {});

    // Where uploads go; defaults to (and an empty URL returns to) AppConfig::current().uploadHost.
    void setUploadHost(const QUrl &host)
    {
        m_host = host.isEmpty() ? std::nullopt : std::optional<QUrl>(host);
    }
    QUrl uploadHost() const;

    static constexpr int timeoutMs = 60000;
    // The storage answers an upload with a small JSON object; a reply past this is cut off and fails as a bad reply.
    static constexpr qint64 maxReplyBytes = 1024 * 1024;

private:
    QNetworkAccessManager m_network;
    std::optional<QUrl> m_host;
};
