#include "platform/replylimit.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <algorithm>
#include <memory>

namespace ReplyLimit {

namespace {

// What the network layer may read ahead of the body taken here while nothing bounds the body but the limit (before its
// head has come, or when the head announces no length): a sixteenth of the limit, and never less than this. Its thread
// hands the bytes on in pieces and stops at the bound only between them, and the bytes it read last wait beside those
// it handed on, so it holds up to about twice that (and a piece more): small beside the limit.
constexpr qint64 kWindow = 512 * 1024;

qint64 window(qint64 maxBytes) { return std::max(kWindow, maxBytes / 16); }

const char kBodyName[] = "ReplyLimit.body";

// The length the head announces for the body that follows it, or -1 where the head's length is not the body's: there
// is none (the body comes in chunks, or runs to the connection's end), the network layer decodes the body (it drops
// the length, which counts the coded bytes), or no body follows whatever the head says (the answer to a HEAD request,
// a 1xx, 204 or 304).
qint64 announcedLength(const QNetworkReply *reply)
{
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (!length.isValid() || reply->operation() == QNetworkAccessManager::HeadOperation)
        return -1;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if ((status >= 100 && status < 200) || status == 204 || status == 304)
        return -1;
    return length.toLongLong();
}

// Ends a reply the way a connection closed by the server ends it, for everyone who reads its error afterwards. The
// network layer keeps the setter to itself; a member pointer named through a class of ours reaches it.
class ClosedEarly : public QNetworkReply
{
public:
    static void mark(QNetworkReply *reply)
    {
        (reply->*(&ClosedEarly::setError))(QNetworkReply::RemoteHostClosedError,
                                           QCoreApplication::translate("QHttp", "Connection closed"));
    }
};

// The bytes taken off the reply so far, in the pieces they came in (joined once, when the owner asks). A body of a
// known length is read straight into one piece of that size instead, which needs no joining.
class Body : public QObject
{
public:
    explicit Body(QObject *parent) : QObject(parent) { setObjectName(QLatin1String(kBodyName)); }

    // Room for a body of the given length, before any of it has come.
    void expect(qint64 length)
    {
        if (m_size > 0 || length <= 0)
            return;
        QByteArray whole;
        whole.reserve(length);
        m_pieces = {whole};
    }
    void take(QNetworkReply *reply)
    {
        const qint64 available = reply->bytesAvailable();
        if (available <= 0)
            return;
        if (!m_pieces.isEmpty() && m_pieces.last().capacity() - m_pieces.last().size() >= available) {
            QByteArray &last = m_pieces.last();
            const qsizetype had = last.size();
            last.resize(had + available);
            const qint64 read = std::max<qint64>(reply->read(last.data() + had, available), 0);
            last.resize(had + read);
            m_size += read;
            return;
        }
        QByteArray piece = reply->read(available);
        m_size += piece.size();
        m_pieces.append(std::move(piece));
    }
    qint64 size() const { return m_size; }
    QByteArray joined()
    {
        if (m_pieces.size() > 1) {
            QByteArray whole;
            whole.reserve(m_size);
            for (const QByteArray &piece : std::as_const(m_pieces))
                whole.append(piece);
            m_pieces = {whole};
        }
        return m_pieces.value(0);
    }

private:
    QList<QByteArray> m_pieces;
    qint64 m_size = 0;
};

} // namespace

void apply(QNetworkReply *reply, qint64 maxBytes, std::function<void()> exceeded)
{
    if (!reply)
        return;
    // Without a bound the network layer reads the connection as fast as it delivers and queues every byte for the
    // reply, however far past the limit, before the checks below get to see them. With it, it stops at the window
    // until the bytes are taken. The network thread takes the bound only for the request under way, so it is told
    // again once the request has started (the first turn of the event loop after it was made) and as each request (a
    // redirect's too) goes out.
    // A head that announces a length within the limit lifts the bound to that length: the body cannot run past it (the
    // network layer reads no byte of the body beyond it), so the whole of it may come as fast as the connection
    // brings it, however long the main thread is kept from taking it, as it would without the limit.
    const auto bound = [reply, maxBytes] { reply->setReadBufferSize(window(maxBytes)); };
    bound();
    QMetaObject::invokeMethod(reply, bound, Qt::QueuedConnection);
    QObject::connect(reply, &QNetworkReply::socketStartedConnecting, reply, bound);
    QObject::connect(reply, &QNetworkReply::requestSent, reply, bound);
    auto *body = new Body(reply);
    auto once = std::make_shared<std::function<void()>>(std::move(exceeded));
    auto end = [reply, once] {
        if (reply->isFinished())
            return;
        if (auto call = std::exchange(*once, {}))
            call();
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, body, maxBytes, end, bound] {
        const qint64 announced = announcedLength(reply);
        if (announced > maxBytes) {
            bound();
            end();
        } else if (announced >= 0) {
            reply->setReadBufferSize(std::max(window(maxBytes), announced));
            body->expect(announced);
            // The network layer may have filled the window already and wait for it to be taken: taking what has come
            // wakes it, and it reads on up to the new bound.
            body->take(reply);
        } else {
            bound();
        }
    });
    // Every byte that arrived counts, whatever coding (a length, chunks, or the connection's end) delimits the body;
    // taking it frees the window for the next.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [maxBytes, end](qint64 received, qint64) {
        if (received > maxBytes)
            end();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, body, maxBytes, end] {
        body->take(reply);
        if (body->size() > maxBytes)
            end();
    });
    // A server that closes the connection before the whole of the body it announced has come: the network layer
    // sometimes ends that reply with no error, as if the connection's end were the body's, and half a picture or
    // half a reply would pass for the whole. Connected here, before the owner's own handler of the end, so that the
    // owner finds the error a dropped connection gives.
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, body] {
        if (reply->error() != QNetworkReply::NoError)
            return;
        body->take(reply);
        const qint64 announced = announcedLength(reply);
        if (announced >= 0 && body->size() < announced)
            ClosedEarly::mark(reply);
    });
}

QByteArray body(QNetworkReply *reply)
{
    if (!reply)
        return {};
    QObject *found = reply->findChild<QObject *>(QLatin1String(kBodyName), Qt::FindDirectChildrenOnly);
    if (!found)
        return reply->readAll();
    auto *kept = static_cast<Body *>(found);
    kept->take(reply);
    return kept->joined();
}

} // namespace ReplyLimit
