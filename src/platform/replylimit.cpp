#include "platform/replylimit.h"

#include <QNetworkReply>
#include <memory>

namespace ReplyLimit {

namespace {

// What the network layer may read ahead of the body taken here. Its thread hands the bytes on in pieces and stops at
// the bound only between them, and the bytes it read last wait beside those it handed on, so it holds up to about
// twice this (and a piece more): small beside any limit.
constexpr qint64 kWindow = 512 * 1024;

const char kBodyName[] = "ReplyLimit.body";

// The bytes taken off the reply so far, in the pieces they came in (joined once, when the owner asks).
class Body : public QObject
{
public:
    explicit Body(QObject *parent) : QObject(parent) { setObjectName(QLatin1String(kBodyName)); }

    void take(QNetworkReply *reply)
    {
        const qint64 available = reply->bytesAvailable();
        if (available <= 0)
            return;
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
    // again once the request has started (the first turn of the event loop after it was made), as each request (a
    // redirect's too) goes out and as its head arrives.
    const auto bound = [reply] { reply->setReadBufferSize(kWindow); };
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
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes, end, bound] {
        bound();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes)
            end();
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
