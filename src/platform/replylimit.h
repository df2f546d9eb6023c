#pragma once

#include <QtGlobal>
#include <functional>
#include <utility>

class QNetworkReply;

// A size limit on what one network reply may bring: the reply is ended as soon as its announced length
// (Content-Length) is over the limit, or, without one or when it lies, as soon as the bytes that have arrived are.
// exceeded runs once, before the reply is aborted, so that the owner can tell this end from any other failure.
namespace ReplyLimit {
void apply(QNetworkReply *reply, qint64 maxBytes, std::function<void()> exceeded);
}
