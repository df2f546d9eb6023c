#include "platform/replylimit.h"

#include <QNetworkReply>
#include <memory>

namespace ReplyLimit {

void apply(QNetworkReply *reply, qint64 maxBytes, std::function<void()> exceeded)
{
    if (!reply)
        return;
    auto once = std::make_shared<std::function<void()>>(std::move(exceeded));
    auto end = [reply, once] {
        if (reply->isFinished())
            return;
        if (auto call = std::exchange(*once, {}))
            call();
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes, end] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes)
            end();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, maxBytes, end] {
        if (reply->bytesAvailable() > maxBytes)
            end();
    });
}

} // namespace ReplyLimit
