#include "platform/replylimit.h"

#include <QNetworkReply>
#include <memory>

namespace ReplyLimit {

namespace {
constexpr qint64 kBoundSlack = 1024 * 1024;
} // namespace

void apply(QNetworkReply *reply, qint64 maxBytes, std::function<void()> exceeded)
{
    if (!reply)
        return;
    // Without a bound the network layer reads the connection as fast as it delivers and queues every byte for the
    // reply, however far past the limit, before the checks below get to see them (they hear of the bytes only once
    // the queue is empty). With it, it stops near the bound until the owner reads. It hands the bytes on in pieces
    // (of up to 128 KB) and stops before a piece that would go past the bound rather than split it, so the bound lies
    // well past the limit: a reply over the limit always gets past it, and is ended there. The network thread takes
    // the bound only for the request under way, so it is told again once the request has started (the first turn
    // of the event loop after it was made), as each request (a redirect's too) goes out and as its head arrives.
    const auto bound = [reply, maxBytes] { reply->setReadBufferSize(maxBytes + kBoundSlack); };
    bound();
    QMetaObject::invokeMethod(reply, bound, Qt::QueuedConnection);
    QObject::connect(reply, &QNetworkReply::socketStartedConnecting, reply, bound);
    QObject::connect(reply, &QNetworkReply::requestSent, reply, bound);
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
    // Every byte that arrived counts, whether the owner has read it already or not, and whatever coding (a length,
    // chunks, or the connection's end) delimits the body.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [maxBytes, end](qint64 received, qint64) {
        if (received > maxBytes)
            end();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, maxBytes, end] {
        if (reply->bytesAvailable() > maxBytes)
            end();
    });
}

} // namespace ReplyLimit
