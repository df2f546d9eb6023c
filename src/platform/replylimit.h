#pragma once

#include <QtGlobal>
#include <functional>
#include <utility>

class QNetworkReply;

// A size limit on what one network reply may bring, whatever its transfer coding: the reply is ended as soon as its
// announced length (Content-Length) is over the limit, or, without one or when it lies, as soon as the bytes that have
// arrived are. The reply's read buffer is bounded a little (1 MB) past the limit, so the network layer stops taking
// bytes from the connection there even when the owner reads nothing until the end: no more than about the limit is
// ever held.
// exceeded runs once, before the reply is aborted, so that the owner can tell this end from any other failure.
// Apply it right after the request is sent, before the reply has started.
namespace ReplyLimit {
void apply(QNetworkReply *reply, qint64 maxBytes, std::function<void()> exceeded);
}
