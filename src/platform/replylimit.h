#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <functional>
#include <utility>

class QNetworkReply;

// A size limit on what one network reply may bring, whatever its transfer coding: the reply is ended as soon as its
// announced length (Content-Length) is over the limit, or, without one or when it lies, as soon as the bytes that have
// arrived are. The body is taken off the reply as it arrives and kept here, and the reply's read buffer bounds how far
// the network layer reads from the connection ahead of what has been taken: a small window (a sixteenth of the limit)
// while the body could run on past the limit, all of it once its head announces a length within the limit (that
// length bounds it), so that such a body comes as fast as it would without the limit. No more than about the limit is
// ever held, however long the main thread is kept from reading.
// exceeded runs once, before the reply is aborted, so that the owner can tell this end from any other failure.
// A body that ends short of the length its head announced is a failed reply, with the error a connection closed by
// the server gives (RemoteHostClosedError), though the network layer may have ended it with none. Where the head's
// length is not the body's (a body the network layer decodes, the answer to a HEAD request, a 204 or 304, a body in
// chunks) nothing is compared.
// Apply it right after the request is sent, before the reply has started and before the owner connects to its
// finished signal (the owner then reads the reply's final error there), and take the body with body(), not with the
// reply's own reads (they find nothing).
namespace ReplyLimit {
void apply(QNetworkReply *reply, qint64 maxBytes, std::function<void()> exceeded);
// The body that has arrived: all of it once the reply has finished. A reply the limit was not applied to answers its
// own readAll().
QByteArray body(QNetworkReply *reply);
}
