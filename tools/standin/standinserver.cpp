/*
 * Runs a loopback HTTP server that records every request and answers it from replies queued per
 * path, then from a route table backed by a demo data store, then from bundled web pages, and
 * otherwise with a 404 envelope. Each accepted socket first gets a connection guard that peeks at
 * the raw bytes and refuses oversized heads or bodies before the HTTP parser buffers them. The
 * server then calls handleRequest, which logs the request and picks a reply. answer() may hold or
 * delay that reply before writeReply serialises it. Queued replies, held replies and the request
 * log are shared state that the control methods change between requests.
 */
#include "standinserver.h"

#include "routes.h"

#include <QFile>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMetaEnum>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <exception>

namespace {

constexpr qsizetype MaxHeadSize = 64 * 1024; // request line and headers together
constexpr int DrainIdleMs = 5000;            // a refused upload that stalls this long is cut off

// Objects and arrays are serialised directly; a scalar takes a detour through a one-element array.
QByteArray compactJson(const QJsonValue &value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // A scalar: write it as the only element of an array and cut the brackets off.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // For 42 the wrapped text is "[42]", and mid(1, 4 - 2) yields "42".
    return wrapped.mid(1, wrapped.size() - 2);
}

// Any JSON text, scalars included; Undefined when the bytes are not one JSON value.
QJsonValue parseJson(const QByteArray &bytes)
{
    // Empty or whitespace-only input counts as no JSON rather than as a parse error.
    if (bytes.trimmed().isEmpty())
        return QJsonValue(QJsonValue::Undefined);
    QJsonParseError error;
    // Wrapping in brackets lets a bare scalar such as 42 parse as [42].
    const QJsonDocument doc = QJsonDocument::fromJson('[' + bytes + ']', &error);
    // Input like "1,2" wraps to a valid two-element array, so the size check is what refuses it.
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return QJsonValue(QJsonValue::Undefined);
    return doc.array().at(0);
}

// Any status not listed still gets a phrase, the generic "Status".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 413:
        return "Payload Too Large";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        return "Status";
    }
}

// The path loses its leading slashes and any query, so it matches the keys used by queueReply and
// requestsTo.
void fillTarget(StandinRequest &request, const QUrl &url)
{
    request.path = StandinServer::normalisePath(url.path());
    request.query = QUrlQuery(url);
}

// Request line and headers of a raw request head ("POST /x HTTP/1.1\r\nName: value\r\n...").
StandinRequest requestFromHead(const QByteArray &head)
{
    StandinRequest request;
    // Splitting on '\n' leaves a trailing '\r' on each line, which trimmed() removes.
    const QList<QByteArray> lines = head.split('\n');
    if (lines.isEmpty())
        return request;
    // The first word is the method and the second the target; the protocol version is ignored.
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (!requestLine.isEmpty())
        request.method = QString::fromLatin1(requestLine.first()).toUpper();
    if (requestLine.size() > 1)
        fillTarget(request, QUrl(QString::fromUtf8(requestLine.at(1))));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        // This skips lines without a name before a colon, including the blank line that ends the
        // head.
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        // Names are lower-cased and repeats are joined, so "X-A: 1" and "X-A: 2" give "1, 2".
        request.headers.insert(name,
                               request.headers.contains(name) ? request.headers.value(name) + ", " + value : value);
    }
    return request;
}

// Builds a failure envelope whose message sits under "datas", sent with the given HTTP status.
StandinReply envelopeReply(int status, const QString &message)
{
    StandinReply reply = StandinReply::failure(message);
    reply.status = status;
    return reply;
}

} // namespace

// ---- StandinReply, StandinRequest ------------------------------------------------------------------

StandinReply StandinReply::json(const QJsonValue &value, int status)
{
    StandinReply reply;
    reply.status = status;
    // Only the body is set here; the content type is left at its default.
    reply.body = compactJson(value);
    return reply;
}

StandinReply StandinReply::envelope(const QString &status, const QJsonValue &datas)
{
    QJsonObject object{{QStringLiteral("status"), status}};
    // An undefined datas is written as null, so the object always has both keys.
    object.insert(QStringLiteral("datas"), datas.isUndefined() ? QJsonValue() : datas);
    return json(object);
}

StandinReply StandinReply::success(const QJsonValue &datas)
{
    return envelope(QStringLiteral("success"), datas);
}

StandinReply StandinReply::failure(const QString &message)
{
    return envelope(QStringLiteral("failure"), message);
}

StandinReply StandinReply::raw(const QByteArray &body, const QByteArray &contentType, int status)
{
    StandinReply reply;
    reply.status = status;
    reply.body = body;
    reply.contentType = contentType;
    return reply;
}

// The reply has no body of its own; writeReply reads drop and dropPoint to decide how the
// connection breaks.
StandinReply StandinReply::dropped(DropPoint where)
{
    StandinReply reply;
    reply.drop = true;
    reply.dropPoint = where;
    return reply;
}

StandinReply StandinReply::redirect(int status, const QUrl &location)
{
    // A redirect has an empty body; the target goes out in a Location header.
    StandinReply reply = raw(QByteArray(), QByteArray(), status);
    reply.headers.append({QByteArrayLiteral("Location"), location.toEncoded()});
    return reply;
}

QByteArray StandinRequest::header(const QByteArray &name) const
{
    // Stored header names are always lower-case, so lookups are case-insensitive.
    return headers.value(name.toLower());
}

bool StandinRequest::hasHeader(const QByteArray &name) const
{
    return headers.contains(name.toLower());
}

// ---- Connection guard --------------------------------------------------------------------------------

// Watches the bytes of one connection before the HTTP parser sees them, so that a request whose body is
// above the limit is answered with 413 as soon as its headers are in, without being buffered. It is
// connected to readyRead before the parser and follows request boundaries by Content-Length; a chunked
// body is cut off once it has grown past the limit.
class StandinConnectionGuard : public QObject
{
    Q_OBJECT
public:
    // The guard is parented to the socket, so it dies with it, and handleRequest finds it as a
    // direct child.
    StandinConnectionGuard(QTcpSocket *socket, StandinServer *server)
        : QObject(socket)
        , m_socket(socket)
        , m_server(server)
    {
        connect(socket, &QTcpSocket::readyRead, this, &StandinConnectionGuard::onReadyRead);
    }

    // The parser has delivered a whole request. Only a chunked body ends here; bodies with a length
    // have been followed to their end already.
    void requestHandled()
    {
        // A fixed-length body was counted to its end and the guard already moved on to the next
        // head. Resetting again here would throw away a pipelined head.
        if (m_phase == Phase::Body && m_chunked)
            startNextRequest();
    }

private:
    // Head collects header bytes, Body counts body bytes, and Draining discards input after a
    // refusal.
    enum class Phase { Head, Body, Draining };

    void onReadyRead()
    {
        if (m_phase == Phase::Draining) {
            drain();
            return;
        }
        // peek() leaves the bytes in the socket, so the parser that reads next still sees all of
        // them.
        const QByteArray fresh = m_socket->peek(m_socket->bytesAvailable());
        qsizetype pos = 0;
        while (pos < fresh.size() && m_phase != Phase::Draining) {
            if (m_phase == Phase::Head) {
                const qsizetype before = m_head.size();
                // At most enough is appended to reach the limit plus four terminator bytes. With
                // 65530 bytes held, at most 10 more are taken.
                m_head += fresh.mid(pos, MaxHeadSize + 4 - before);
                const qsizetype end = m_head.indexOf("\r\n\r\n");
                if (end < 0) {
                    // With no terminator yet, the head is refused only once it is over the limit;
                    // otherwise the guard waits for more data.
                    if (m_head.size() > MaxHeadSize)
                        reject(431, -1);
                    return;
                }
                // Body bytes that were appended along with the head are cut off.
                m_head.truncate(end + 4);
                // pos advances only by the head bytes taken from this read. With 10 bytes held and
                // the terminator ending at 34, pos moves by 24.
                pos += m_head.size() - before;
                beginBody();
                if (m_contentLength > m_server->bodyLimit()) {
                    // remaining is the body still to come. With Content-Length 5000 and 200 body
                    // bytes already in this read, 4800 bytes are left to drain.
                    reject(413, m_contentLength - (fresh.size() - pos));
                    return;
                }
                // A request without a body is finished as soon as its head is complete.
                if (!m_chunked && m_contentLength <= 0)
                    startNextRequest();
            } else {
                qint64 take = fresh.size() - pos;
                if (!m_chunked)
                    take = qMin(take, m_contentLength - m_bodySeen);
                m_bodySeen += take;
                pos += take;
                if (!m_chunked && m_bodySeen >= m_contentLength) {
                    startNextRequest();
                } else if (m_chunked && m_bodySeen > chunkedAllowance()) {
                    reject(413, -1);
                    return;
                }
            }
        }
    }

    // Raw bytes of a chunked body, size lines included, that may still decode to no more than the limit.
    qint64 chunkedAllowance() const
    {
        const qint64 limit = m_server->bodyLimit();
        // With a limit of 8192, up to 13312 raw bytes are allowed.
        return limit + limit / 8 + 4096;
    }

    void beginBody()
    {
        const StandinRequest request = requestFromHead(m_head);
        m_chunked = request.header("transfer-encoding").toLower().contains("chunked");
        bool ok = false;
        m_contentLength = request.header("content-length").toLongLong(&ok);
        // A missing, non-numeric or negative Content-Length is treated as no body.
        if (!ok || m_contentLength < 0)
            m_contentLength = 0;
        m_bodySeen = 0;
        m_phase = Phase::Body;
    }

    void startNextRequest()
    {
        m_head.clear();
        m_phase = Phase::Head;
        m_contentLength = 0;
        m_chunked = false;
        m_bodySeen = 0;
    }

    // Answers the request under way with status and takes the connection away from the parser. What the
    // client still sends is read and thrown away until the refused request has ended (remaining bytes of
    // a body with a length, or the last chunk of a chunked body; a refused head never ends, so until the
    // client closes), and only then is the connection closed: closing with unread data would reset it
    // and the client might lose the answer. The idle timer cuts off clients that stop sending.
    void reject(int status, qint64 remaining)
    {
        // If the server is already destroyed, the guard does nothing.
        if (!m_server)
            return;
        QObject::disconnect(m_socket, &QTcpSocket::readyRead, m_server.data(), nullptr);
        // Any open read transaction is committed first, so the bytes readAll consumes are not put
        // back later.
        if (m_socket->isTransactionStarted())
            m_socket->commitTransaction();
        const QByteArray unread = m_socket->readAll();

        // The refused request is logged with its head only; no body is stored.
        const StandinRequest request = requestFromHead(m_head);
        m_server->logRequest(request);
        const StandinReply reply =
            envelopeReply(status, status == 413 ? QStringLiteral("请求内容过大") : QStringLiteral("请求头过大"));
        m_server->writeReply(m_socket, request, reply, StandinServer::AfterReply::CloseLater);

        m_phase = Phase::Draining;
        // A 431 head never ends, a chunked 413 ends at its last chunk, and a fixed-length 413 ends
        // after remaining bytes.
        m_drain = status != 413 ? Drain::UntilClientCloses : m_chunked ? Drain::UntilLastChunk : Drain::Length;
        m_drainLeft = remaining;
        m_drainTail.clear();
        m_idle.setSingleShot(true);
        m_idle.setInterval(DrainIdleMs);
        connect(&m_idle, &QTimer::timeout, this, &StandinConnectionGuard::close);
        m_idle.start();
        // Bytes already buffered may contain the final chunk. A fixed-length body that fully
        // arrived leaves nothing to drain, so the connection closes at once.
        if (m_drain == Drain::UntilLastChunk)
            drained(unread);
        else if (m_drain == Drain::Length && m_drainLeft <= 0)
            close();
    }

    void drain() { drained(m_socket->readAll()); }

    void drained(const QByteArray &data)
    {
        // Each read restarts the idle timer, so only a client that stays silent for the full
        // interval is cut off.
        m_idle.start();
        switch (m_drain) {
        case Drain::Length:
            m_drainLeft -= data.size();
            if (m_drainLeft <= 0)
                close();
            break;
        case Drain::UntilLastChunk: {
            // The tail of the previous read is prepended, so a terminator split across reads, such
            // as "\r\n0\r" then "\n\r\n", is still found.
            const QByteArray seen = m_drainTail + data;
            if (seen.contains(ChunkedTerminator))
                close();
            // Keeping TerminatorLength − 1 bytes, here 6, is enough to catch any split.
            m_drainTail = seen.right(TerminatorLength - 1);
            break;
        }
        case Drain::UntilClientCloses:
            // Here only the client's own close or the idle timer ends the connection.
            break;
        }
    }

    void close()
    {
        m_idle.stop();
        // disconnectFromHost waits for pending writes, so the refusal already queued still goes
        // out.
        m_socket->disconnectFromHost();
    }

    static constexpr char ChunkedTerminator[] = "\r\n0\r\n\r\n";
    static constexpr qsizetype TerminatorLength = sizeof(ChunkedTerminator) - 1;

    enum class Drain { Length, UntilLastChunk, UntilClientCloses };

    QTcpSocket *m_socket;
    // Kept as a QPointer because the socket can outlive the server; reject checks it.
    QPointer<StandinServer> m_server;
    Phase m_phase = Phase::Head;
    QByteArray m_head;
    qint64 m_contentLength = 0;
    bool m_chunked = false;
    qint64 m_bodySeen = 0;
    Drain m_drain = Drain::Length;
    qint64 m_drainLeft = 0;
    QByteArray m_drainTail;
    QTimer m_idle;
};

namespace {

// Creates each connection's socket with its guard attached before the HTTP server connects its parser.
class GuardedTcpServer : public QTcpServer
{
public:
    GuardedTcpServer(StandinServer *server)
        : QTcpServer(server)
        , m_server(server)
    {}

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            // A descriptor that cannot be adopted is dropped without reaching the HTTP server.
            delete socket;
            return;
        }
        // The guard connects to readyRead here, before addPendingConnection hands the socket over.
        // Its slot therefore runs ahead of the parser's.
        new StandinConnectionGuard(socket, m_server);
        addPendingConnection(socket);
    }

private:
    StandinServer *m_server;
};

} // namespace

// ---- StandinServer -------------------------------------------------------------------------------------

StandinServer::StandinServer(QObject *parent)
    : QAbstractHttpServer(parent)
    , m_routes(std::make_unique<RouteTable>())
{
    // Registration lets StandinRequest travel through queued signals and QVariant.
    qRegisterMetaType<StandinRequest>();
    // The built-in data set is loaded from resources; setDataDirectory can replace it later.
    m_store.load(QStringLiteral(":/standin/data"));
    registerAllRoutes(*m_routes);
}

StandinServer::~StandinServer() = default;

bool StandinServer::start(quint16 port)
{
    // A nonzero port means the server has already started, so start succeeds at most once.
    if (m_port != 0)
        return false;
    auto *server = new GuardedTcpServer(this);
    // It listens only on loopback. Port 0 lets the system choose, and serverPort() then reports
    // the real port.
    if (!server->listen(QHostAddress::LocalHost, port)) {
        qWarning("lumvane-standin: cannot listen on 127.0.0.1:%u: %s", unsigned(port),
                 qPrintable(server->errorString()));
        delete server;
        return false;
    }
    // Binding hands the listener to QAbstractHttpServer, which takes the sockets added by
    // incomingConnection.
    bind(server);
    m_port = server->serverPort();
    return true;
}

quint16 StandinServer::port() const
{
    return m_port;
}

QUrl StandinServer::baseUrl() const
{
    // Before start() this URL carries port 0.
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_port));
}

bool StandinServer::setDataDirectory(const QString &dir)
{
    // Loading goes into a fresh store, so a failed load leaves the current data untouched. Its
    // errors are printed either way.
    DemoStore loaded;
    const bool ok = loaded.load(dir);
    if (ok)
        m_store = loaded;
    for (const QString &error : loaded.loadErrors())
        qWarning("lumvane-standin: %s", qPrintable(error));
    return ok;
}

void StandinServer::setBodyLimit(qint64 bytes)
{
    // Negative limits become 0, which refuses any non-empty fixed-length body.
    m_bodyLimit = qMax<qint64>(0, bytes);
}

qint64 StandinServer::bodyLimit() const
{
    return m_bodyLimit;
}

// Strips any query and every leading slash: "//api/x?y=1" becomes "api/x", and "/" becomes "".
QString StandinServer::normalisePath(const QString &path)
{
    QString normalised = path;
    const qsizetype query = normalised.indexOf(QLatin1Char('?'));
    if (query >= 0)
        normalised.truncate(query);
    qsizetype start = 0;
    while (start < normalised.size() && normalised.at(start) == QLatin1Char('/'))
        ++start;
    return normalised.mid(start);
}

void StandinServer::queueReply(const QString &path, const StandinReply &reply)
{
    // Replies for a path form a first-in, first-out list. An empty body filter fits every request,
    // since bodyFits checks no keys.
    m_queued[normalisePath(path)].append({reply, {}});
}

void StandinServer::queueReply(const QString &path, const StandinReply &reply, const QJsonObject &body)
{
    m_queued[normalisePath(path)].append({reply, body});
}

void StandinServer::clearQueuedReplies()
{
    m_queued.clear();
}

void StandinServer::releaseHeldReplies()
{
    // Setting m_released makes later held replies go straight out. exchange empties m_held before
    // any reply is written.
    m_released = true;
    answerHeld(std::exchange(m_held, {}));
}

void StandinServer::answerHeld(const QList<Held> &held)
{
    for (const Held &one : held) {
        // An entry without a socket is reported as answered with status 0.
        if (one.socket)
            answer(one.socket, one.request, one.reply, one.after);
        else
            emit requestAnswered(one.request, 0);
    }
}

void StandinServer::releaseHeldRepliesTo(const QString &path, const QJsonObject &body)
{
    const QString normalised = normalisePath(path);
    QList<Held> released;
    // Only entries for this path whose JSON fits body are released. m_released stays unchanged, so
    // later held replies are still held.
    for (auto it = m_held.begin(); it != m_held.end();) {
        if (it->request.path == normalised && bodyFits(it->request, body)) {
            released.append(*it);
            it = m_held.erase(it);
        } else {
            ++it;
        }
    }
    answerHeld(released);
}

QList<StandinRequest> StandinServer::requests() const
{
    return m_requests;
}

QList<StandinRequest> StandinServer::requestsTo(const QString &path) const
{
    const QString normalised = normalisePath(path);
    QList<StandinRequest> matching;
    for (const StandinRequest &request : m_requests) {
        if (request.path == normalised)
            matching.append(request);
    }
    return matching;
}

StandinRequest StandinServer::lastRequestTo(const QString &path) const
{
    const QString normalised = normalisePath(path);
    for (auto it = m_requests.crbegin(); it != m_requests.crend(); ++it) {
        if (it->path == normalised)
            return *it;
    }
    // If nothing matches, a default-constructed request is returned.
    return {};
}

void StandinServer::clearRequests()
{
    m_requests.clear();
}

DemoStore &StandinServer::store()
{
    return m_store;
}

bool StandinServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // The guard is told first, so a guard following a chunked body is reset for the next request.
    if (auto *guard = socket->findChild<StandinConnectionGuard *>(QString(), Qt::FindDirectChildrenOnly))
        guard->requestHandled();

    StandinRequest received;
    // The method is the enum key's name, upper-cased.
    received.method =
        QString::fromLatin1(QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(request.method())))
            .toUpper();
    fillTarget(received, request.url());
    for (const auto &[name, value] : request.headers()) {
        const QByteArray key = name.toLower();
        received.headers.insert(key,
                                received.headers.contains(key) ? received.headers.value(key) + ", " + value : value);
    }

    // This catches bodies the guard let through, such as a chunked body within its raw allowance
    // but above the limit once decoded. The body is not stored and the connection is closed.
    if (request.body().size() > m_bodyLimit) {
        logRequest(received);
        answer(socket, received, envelopeReply(413, QStringLiteral("请求内容过大")), AfterReply::Close);
        return true;
    }

    received.body = request.body();
    received.json = parseJson(received.body);
    logRequest(received);
    answer(socket, received, replyFor(received));
    return true;
}

void StandinServer::missingHandler(const QHttpServerRequest &, QTcpSocket *socket)
{
    // handleRequest() answers every request; this only runs if that ever changes.
    socket->disconnectFromHost();
}

bool StandinServer::bodyFits(const StandinRequest &request, const QJsonObject &body)
{
    // JSON that is not an object becomes an empty object, which only an empty filter fits.
    const QJsonObject sent = request.json.toObject();
    // Every filter key must be present with an equal value: {"id":1} fits {"id":1,"name":"a"} but
    // not {"id":"1"}.
    for (auto it = body.begin(); it != body.end(); ++it)
        if (!sent.contains(it.key()) || sent.value(it.key()) != it.value())
            return false;
    return true;
}

StandinReply StandinServer::replyFor(const StandinRequest &request)
{
    // Queued replies come first. The first one whose body fits is used once and removed, and the
    // path's list goes when it empties.
    if (const auto queued = m_queued.find(request.path); queued != m_queued.end()) {
        for (qsizetype i = 0; i < queued->size(); ++i) {
            if (!bodyFits(request, queued->at(i).body))
                continue;
            const StandinReply reply = queued->takeAt(i).reply;
            if (queued->isEmpty())
                m_queued.erase(queued);
            return reply;
        }
    }

    // An exact path lookup is tried before match(), which also sees the request and the store.
    const RouteTable::Route *route = m_routes->find(request.path);
    if (!route)
        route = m_routes->match(request, m_store);
    if (route) {
        // Routes that need a session get 401 without an account signed in against the store.
        if (route->needsSession && standin::signedInAccount(request, m_store).isEmpty())
            return envelopeReply(401, QStringLiteral("身份认证已失效，请重新登陆"));
        // A throwing handler becomes a 500 envelope, carrying the exception text when there is
        // one.
        try {
            return route->handler(request, m_store);
        } catch (const std::exception &error) {
            return envelopeReply(500, QString::fromLocal8Bit(error.what()));
        } catch (...) {
            return envelopeReply(500, QStringLiteral("服务器内部错误"));
        }
    }

    // Only GET and HEAD reach the bundled pages, and any path containing ".." is refused.
    if ((request.method == QLatin1String("GET") || request.method == QLatin1String("HEAD")) &&
        !request.path.contains(QLatin1String(".."))) {
        const QString base = QStringLiteral(":/standin/web") + QLatin1Char('/') + request.path;
        // "help" first tries ":/standin/web/help.html", then ":/standin/web/help". An empty path
        // is never served.
        for (const QString &candidate : {base + QStringLiteral(".html"), base}) {
            QFile page(candidate);
            if (!request.path.isEmpty() && page.open(QIODevice::ReadOnly)) {
                const QByteArray type = candidate.endsWith(QLatin1String(".html"))  ? "text/html; charset=utf-8"
                                        : candidate.endsWith(QLatin1String(".css")) ? "text/css; charset=utf-8"
                                                                                    : "application/octet-stream";
                return StandinReply::raw(page.readAll(), type);
            }
        }
    }

    return envelopeReply(404, QStringLiteral("接口不存在"));
}

void StandinServer::logRequest(const StandinRequest &request)
{
    // The request is logged before the signal, so listeners already see it in requests().
    m_requests.append(request);
    emit requestReceived(request);
}

void StandinServer::answer(QTcpSocket *socket, const StandinRequest &request, const StandinReply &reply,
                           AfterReply after)
{
    // A held reply is stored with held cleared, so releasing it later writes it instead of holding
    // it again.
    if (reply.held && !m_released) {
        StandinReply released = reply;
        released.held = false;
        m_held.append({socket, request, released, after});
        return;
    }
    if (reply.delayMs <= 0) {
        writeReply(socket, request, reply, after);
        return;
    }
    // The socket is the timer's context: a connection that closes meanwhile cancels the reply.
    QTimer::singleShot(reply.delayMs, socket,
                       [this, socket, request, reply, after] { writeReply(socket, request, reply, after); });
}

void StandinServer::writeReply(QTcpSocket *socket, const StandinRequest &request, const StandinReply &reply,
                               AfterReply after)
{
    // A connection that is already gone is reported as answered with status 0.
    if (socket->state() != QAbstractSocket::ConnectedState) {
        emit requestAnswered(request, 0);
        return;
    }
    if (reply.drop) {
        // After the head the reply promises one byte more than it ever sends. Before any byte is what a
        // server does that goes away, or closes a kept-alive connection just as a request arrives: a
        // client may take that for a stale connection and send the request again.
        if (reply.dropPoint == StandinReply::DropPoint::AfterHead)
            socket->write("HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) +
                          "\r\nContent-Length: " + QByteArray::number(reply.body.size() + 1) + "\r\n\r\n");
        socket->disconnectFromHost();
        emit requestAnswered(request, 0);
        return;
    }

    // A client asking for "Connection: close" has a keep-alive answer turned into Close.
    if (after == AfterReply::KeepAlive && request.header("connection").toLower().contains("close"))
        after = AfterReply::Close;
    // CloseLater also announces close but leaves the socket open for the guard to drain and close.
    const bool close = after != AfterReply::KeepAlive;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty())
        out += "Content-Type: " + reply.contentType + "\r\n";
    for (const auto &[name, value] : reply.headers)
        out += name + ": " + value + "\r\n";
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    out += close ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    out += "\r\n";
    // HEAD gets the headers, including the body's length, but not the body itself.
    if (request.method != QLatin1String("HEAD"))
        out += reply.body;
    socket->write(out);
    // Only Close disconnects here; CloseLater is left to the guard.
    if (after == AfterReply::Close)
        socket->disconnectFromHost();
    emit requestAnswered(request, reply.status);
}

#include "standinserver.moc"
