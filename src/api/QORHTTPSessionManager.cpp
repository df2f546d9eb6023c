/*
 * Sends JSON requests through one Qt network access manager, whose session object lives as a
 * lazily created default in a function-local pointer and is deleted by a post-routine at exit.
 * send is the single path for every request. It resolves the path against the base URL and
 * attaches the X-auth-token only for the API server's origin. It guards POST bodies against silent
 * resends and limits reply size and idle time. Its finished handler turns the reply into at most
 * one call of the success or the failure handler; a 401 under the rule instead gives success a
 * fixed session-expired object. That 401 also moves the token into m_refusedToken, which
 * setXAuthToken consults on each defaultManager call, so that token stays out until
 * forgetRefusedToken.
 */
#include "api/QORHTTPSessionManager.h"
#include "api/requestbody.h"

#include "frame/LVGlobalHelper.h"
#include "platform/appconfig.h"
#include "platform/notificationcenter.h"
#include "platform/replylimit.h"
#include "platform/userdefaults.h"
#include "platform/window.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrlQuery>
#include <cstring>

namespace {

// Returns a reference to the single pointer, so defaultManager, endDefaultManager,
// _resetDefaultManager, isRefusedToken and forgetRefusedToken all read and clear the same slot. A
// function-local static is initialised on first use.
QORHTTPSessionManager *&instance()
{
    static QORHTTPSessionManager *manager = nullptr;
    return manager;
}

} // namespace

// Any JSON value at the top level, as the reply serializer accepts it. Objects and arrays are parsed as they are;
// a bare scalar is wrapped in "[...]" so that Qt parses it.
std::optional<QJsonValue> QORHTTPSessionManager::decodeReply(const QByteArray &body)
{
    // Surrounding whitespace is dropped first, so a body of only spaces and line breaks counts as
    // empty and decodes to JSON null instead of failing.
    const QByteArray trimmed = body.trimmed();
    if (trimmed.isEmpty())
        return QJsonValue(QJsonValue::Null);
    QJsonParseError error{};
    // Objects and arrays, the replies of the API, parse as they are: the wrapping would copy a large body once more.
    if (trimmed.startsWith('{') || trimmed.startsWith('[')) {
        const auto doc = QJsonDocument::fromJson(trimmed, &error);
        if (error.error != QJsonParseError::NoError)
            return std::nullopt;
        // Text that starts with { or [ and parses without error is an object or an array, so these
        // two outcomes cover this branch.
        return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
    }
    // A scalar such as 42 or "ok" becomes [42] or ["ok"], and the single element is returned. Text
    // like 1,2 also parses, as [1,2], but its size of 2 is rejected below, as is anything Qt fails
    // to parse.
    const auto doc = QJsonDocument::fromJson("[" + trimmed + "]", &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().first();
}

// Built for the 401 path of send, which hands it to the success handler: an empty status and a
// fixed message under datas.
QJsonObject sessionExpiredReply()
{
    return {{QStringLiteral("status"), QString()}, {QStringLiteral("datas"), QStringLiteral("身份认证已失效，请重新登陆")}};
}

// Keeps the base URL that every relative path is resolved against. The manager has no token until
// setXAuthToken runs, and defaultManager runs it on each call.
QORHTTPSessionManager::QORHTTPSessionManager(const QUrl &baseURL, QObject *parent)
    : QObject(parent)
    , m_baseURL(baseURL)
{
    // Ephemeral: no cookies kept, no cache, no stored credentials.
    m_network.setCookieJar(nullptr);
    m_network.setCache(nullptr);
}

QORHTTPSessionManager *QORHTTPSessionManager::defaultManager()
{
    auto *&manager = instance();
    if (!manager) {
        // Created with no parent, so only endDefaultManager or _resetDefaultManager ever deletes
        // it.
        manager = new QORHTTPSessionManager(AppConfig::current().apiBaseUrl);
        // The static initialiser runs once per process. So the post-routine is registered once,
        // even when _resetDefaultManager has dropped a manager and a new one is built here. At
        // exit, endDefaultManager deletes whichever instance is current.
        static const bool endsWithTheApplication = [] {
            qAddPostRoutine(&QORHTTPSessionManager::endDefaultManager);
            return true;
        }();
        Q_UNUSED(endsWithTheApplication);
    }
    // This runs on every access, not only at creation. A token changed in the stored
    // userInfomation record is therefore picked up by the next call that goes through
    // defaultManager.
    manager->setXAuthToken();
    return manager;
}

void QORHTTPSessionManager::endDefaultManager()
{
    auto *&manager = instance();
    QORHTTPSessionManager *ending = manager;
    // The slot is cleared before deletion. During teardown, isRefusedToken and forgetRefusedToken
    // find no manager, and a later defaultManager call builds a fresh one.
    manager = nullptr;
    if (!ending)
        return;
    // Callers may be half gone by now: no callback runs for the requests that are cut off.
    for (QNetworkReply *reply : ending->m_network.findChildren<QNetworkReply *>())
        reply->disconnect(ending);
    // The network access manager deletes its replies (and with them their bodies), then stops and joins its thread.
    delete ending;
}

// Unlike endDefaultManager, this deletes the manager later, from the event loop, and leaves reply
// connections in place. The slot is cleared at once, so the next defaultManager call builds a new
// manager.
void QORHTTPSessionManager::_resetDefaultManager()
{
    auto *&manager = instance();
    if (manager)
        manager->deleteLater();
    manager = nullptr;
}

void QORHTTPSessionManager::setXAuthToken()
{
    const UserDefaults &defaults = UserDefaults::standard();
    if (!defaults.contains(QStringLiteral("userInfomation")))
        return;   // no record: the header stays as it is
    // An absent or null token value becomes empty bytes.
    const QVariant token = defaults.dictionary(QStringLiteral("userInfomation")).value(QStringLiteral("token"));
    // A token that could break the header apart (line breaks, control or non-ASCII characters) is not sent at all.
    const QByteArray text = token.isValid() && !token.isNull() ? token.toString().toUtf8() : QByteArray();
    // The refused token is checked first. After a 401, the same stored token, still present in the
    // user defaults, stays out of the header until forgetRefusedToken clears m_refusedToken. A
    // different token is taken at once.
    if (m_refusedToken && text == *m_refusedToken)
        m_token.reset();
    else if (token.isValid() && !token.isNull() && isAcceptableToken(text))
        m_token = text;
    else
        m_token.reset();
}

// Only the header token goes; m_refusedToken is kept. The next defaultManager call reads the
// stored token again through setXAuthToken.
void QORHTTPSessionManager::removeXAuthToken()
{
    m_token.reset();
}

// This is static, so it answers for the default manager alone: with none created, or after
// endDefaultManager, it returns false. The comparison is on UTF-8 bytes, the same form
// setXAuthToken stores.
bool QORHTTPSessionManager::isRefusedToken(const QString &token)
{
    const QORHTTPSessionManager *manager = instance();
    return manager && manager->m_refusedToken && token.toUtf8() == *manager->m_refusedToken;
}

// Clears the refusal so the next setXAuthToken may send the stored token again. Without a default
// manager it does nothing.
void QORHTTPSessionManager::forgetRefusedToken()
{
    if (QORHTTPSessionManager *manager = instance())
        manager->m_refusedToken.reset();
}

// send compares these against the reply's Content-Type after cutting it at the first ';', trimming
// it and lowercasing it. So "text/HTML; charset=utf-8" matches text/html.
QStringList QORHTTPSessionManager::acceptableContentTypes()
{
    return {QStringLiteral("application/json"), QStringLiteral("text/json"), QStringLiteral("text/javascript"),
            QStringLiteral("text/html"), QStringLiteral("text/plain")};
}

// A valid URL with a scheme is used as given; anything else is resolved against m_baseURL. With a
// base path of /v1/, the path api/p/x becomes /v1/api/p/x. The path /api/p/x, with its leading
// slash, replaces the base path and stays /api/p/x.
QUrl QORHTTPSessionManager::resolve(const QString &pathOrURL) const
{
    const QUrl url(pathOrURL);
    if (url.isValid() && !url.isRelative())
        return url;
    return m_baseURL.resolved(url);
}

// throughRule is true here, so a 401 becomes the session-expired notification and reply. _basePOST
// and _baseGET pass false, and there a 401 reaches the failure handler as a plain HTTP status
// failure.
DataTask QORHTTPSessionManager::POST(const QString &pathOrURL, const Parameters &parameters, SuccessHandler success,
                                     FailedHandler failure)
{
    return send(Method::Post, pathOrURL, parameters, true, std::move(success), std::move(failure));
}

DataTask QORHTTPSessionManager::_basePOST(const QString &pathOrURL, const Parameters &parameters,
                                          SuccessHandler success, FailedHandler failure)
{
    return send(Method::Post, pathOrURL, parameters, false, std::move(success), std::move(failure));
}

DataTask QORHTTPSessionManager::_baseGET(const QString &pathOrURL, SuccessHandler success, FailedHandler failure)
{
    return send(Method::Get, pathOrURL, std::nullopt, false, std::move(success), std::move(failure));
}

DataTask QORHTTPSessionManager::GETOutside(const QUrl &url, const QJsonObject &query, SuccessHandler success,
                                           FailedHandler failure)
{
    // Only absolute http and https URLs are sent. Anything else fails synchronously with NotSent,
    // before any request exists.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.isRelative() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        if (failure)
            failure(HTTPError{HTTPError::Kind::NotSent, 0, QNetworkReply::NoError, QStringLiteral("not an absolute URL")});
        return {};
    }
    QUrlQuery items(url);
    QStringList secrets;
    // Each string, number or bool in query becomes a query item; null, arrays and objects are
    // skipped. Numbers use the shortest form that reads back the same, so 3.0 goes as 3 and 0.1 as
    // 0.1.
    for (auto it = query.constBegin(); it != query.constEnd(); ++it) {
        QString value;
        if (it->isString())
            value = it->toString();
        else if (it->isDouble())
            value = QString::number(it->toDouble(), 'g', QLocale::FloatingPointShortest);
        else if (it->isBool())
            value = it->toBool() ? QStringLiteral("true") : QStringLiteral("false");
        else
            continue;
        items.addQueryItem(it.key(), QString::fromLatin1(QUrl::toPercentEncoding(value)));
        // Non-empty values are kept so the failure handler sees its message with each one, plain
        // and percent-encoded, replaced by ***, because an error string may quote the request URL.
        // Empty values are left out, since replacing an empty string would put *** between every
        // character.
        if (!value.isEmpty())
            secrets.append(value);
    }
    QUrl target = url;
    target.setQuery(items);
    // masked stays empty when no failure handler was given, so send sees no handler, just as the
    // caller gave none.
    FailedHandler masked;
    if (failure) {
        masked = [failure = std::move(failure), secrets](const HTTPError &error) {
            HTTPError shown = error;
            for (const QString &secret : secrets) {
                shown.message.replace(secret, QStringLiteral("***"));
                shown.message.replace(QString::fromLatin1(QUrl::toPercentEncoding(secret)), QStringLiteral("***"));
            }
            failure(shown);
        };
    }
    // outside is true, so this request gets no token and no same-origin redirect check, even if
    // the URL points at the API host. throughRule is false, so a 401 is only a status failure.
    return send(Method::Get, target.toString(QUrl::FullyEncoded), std::nullopt, false, std::move(success),
                std::move(masked), true);
}

// The origins match when scheme, host and effective port all match. A missing port reads as 443
// for https and 80 otherwise, so an https URL without a port matches an https base that names port
// 443; host case does not matter.
bool QORHTTPSessionManager::isAPIServer(const QUrl &url) const
{
    return url.scheme().compare(m_baseURL.scheme(), Qt::CaseInsensitive) == 0
           && url.host().compare(m_baseURL.host(), Qt::CaseInsensitive) == 0
           && url.port(url.scheme() == QLatin1String("https") ? 443 : 80)
                  == m_baseURL.port(m_baseURL.scheme() == QLatin1String("https") ? 443 : 80);
}

namespace {

// A request body that can be read through once. When a connection closes before the reply has begun, Qt's HTTP
// layer sends the request again by itself, and first asks for the body to be rewound; refusing the rewind turns that
// silent second send into an error for the caller, so a sign-in, an SMS request or a registration reaches the server
// at most once. A redirect the client has agreed to follow may rewind it once (allowOneRewind).
class SendOnceBody : public QIODevice
{
public:
    SendOnceBody(QByteArray data, QObject *parent)
        : QIODevice(parent)
        , m_data(std::move(data))
    {
        // QNetworkAccessManager requires an upload device to be open for reading when the request
        // is issued. The position starts at 0.
        open(QIODevice::ReadOnly);
    }

    // The reported size equals the Content-Length that send sets for the same bytes.
    qint64 size() const override { return m_data.size(); }
    bool reset() override
    {
        // Returns false unless allowOneRewind was called since the last rewind. Each permission
        // covers one reset, so a redirect followed by a lost connection still cannot send the body
        // a third time.
        if (!m_rewindAllowed)
            return false;
        m_rewindAllowed = false;
        return QIODevice::reset();
    }
    void allowOneRewind() { m_rewindAllowed = true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // QIODevice advances pos() after each read, so n is what remains from there, capped at
        // maxSize; 0 at the end means end of data. For example, 10 bytes at pos 8 with maxSize 4
        // gives n = 2.
        const qint64 n = qBound<qint64>(0, m_data.size() - pos(), maxSize);
        memcpy(data, m_data.constData() + pos(), size_t(n));
        return n;
    }
    // Writes fail with -1; the device is only ever opened read-only.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    // Starts false, so a resend before the reply head arrives is refused unless the
    // metaDataChanged handler in send grants one.
    bool m_rewindAllowed = false;
};

// Why the client itself ended a reply before it finished (kept on the reply as a property).
constexpr char kEndedBecause[] = "lumvane_endedBecause";
// These are the reason values stored in the kEndedBecause property. The finished handler in send
// compares the property against each in turn, and an empty property means the client did not end
// the reply.
constexpr char kRedirectRefused[] = "redirect";
constexpr char kTooLarge[] = "tooLarge";
constexpr char kTimedOut[] = "timedOut";

void endReply(QNetworkReply *reply, const char *because)
{
    // A reply that has already finished keeps whatever reason it had, and no abort is attempted.
    if (reply->isFinished())
        return;
    // The reason is stored before abort, because abort emits finished and the handler reads the
    // property there.
    reply->setProperty(kEndedBecause, QByteArray(because));
    reply->abort();
}

} // namespace

bool QORHTTPSessionManager::isAcceptableToken(const QByteArray &token)
{
    // char may be signed. If it is, the bytes of non-ASCII UTF-8 are negative and fail c < 0x20;
    // if it is unsigned, they fail c > 0x7e. Either way only printable ASCII from space to ~
    // passes, so a tab (0x09) or é is refused.
    for (const char c : token)
        if (c < 0x20 || c > 0x7e)
            return false;
    return true;
}

DataTask QORHTTPSessionManager::send(Method method, const QString &pathOrURL, const Parameters &parameters,
                                     bool throughRule, SuccessHandler success, FailedHandler failure, bool outside)
{
    const QUrl url = resolve(pathOrURL);
    // An outside request is never treated as the API server, whatever its host.
    const bool toAPIServer = !outside && isAPIServer(url);
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json");
    // The session token is for the API server alone: absolute URLs on other hosts (the image host's size lookups,
    // the storage) never see it, and neither does a server that the API server redirects to (below).
    if (m_token && toAPIServer)
        request.setRawHeader("X-auth-token", *m_token);
    // Redirects of the API server are followed only within its own origin; others keep the usual rule (never from
    // HTTPS down to HTTP).
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         toAPIServer ? QNetworkRequest::UserVerifiedRedirectPolicy
                                     : QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = nullptr;
    SendOnceBody *body = nullptr;
    if (method == Method::Get) {
        reply = m_network.get(request);
    } else {
        QByteArray bytes;
        // With parameters, the body is the compact JSON of the object, so {"id":5} goes as exactly
        // those bytes. Without them the body is empty.
        if (parameters) {
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
            bytes = QJsonDocument(*parameters).toJson(QJsonDocument::Compact);
        }
        // Content-Length is set on every POST; an empty body sends 0.
        request.setHeader(QNetworkRequest::ContentLengthHeader, bytes.size());
        // The body is created without a parent because the reply does not exist yet. It is handed
        // to the reply right after, so it lives as long as the reply that reads it.
        body = new SendOnceBody(std::move(bytes), nullptr);
        // Without parameters a plain "POST" verb, so that Qt adds no form content type of its own.
        reply = parameters ? m_network.post(request, body) : m_network.sendCustomRequest(request, "POST", body);
        body->setParent(reply);
    }

    if (toAPIServer) {
        // Under UserVerifiedRedirectPolicy, Qt holds each redirect until redirectAllowed is
        // emitted. A target outside the API origin is instead aborted with kRedirectRefused, which
        // the finished handler reports as a Status failure.
        connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl &target) {
            if (isAPIServer(target))
                emit reply->redirectAllowed();
            else
                endReply(reply, kRedirectRefused);
        });
    }
    // Replies beyond the limit are cut off as soon as their length is announced, or as soon as they have grown
    // past it.
    ReplyLimit::apply(reply, maxReplyBytes,
                      [reply] { reply->setProperty(kEndedBecause, QByteArray(kTooLarge)); });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply, body, toAPIServer] {
        if (!reply->property(kEndedBecause).isNull())
            return;   // already ended (cut off for its size)
        // A 307 or 308 sends the body again, to the new address: the body may be rewound for that when the
        // redirect will be followed (the head arrives before the HTTP layer asks for the rewind). From the API
        // server that is only to its own origin.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // For example, a POST to the API server answered by a 307 to its own origin is allowed one
        // rewind, and its body goes again. A 307 to another host gets no rewind, and the
        // redirected handler aborts it. GET requests have no body and skip this.
        if (body && (status == 307 || status == 308)) {
            // Location may be relative, so it is resolved against the reply's URL before the
            // origin check.
            const QUrl target = reply->url().resolved(QUrl::fromEncoded(reply->rawHeader("Location")));
            if (!toAPIServer || isAPIServer(target))
                body->allowOneRewind();
        }
    });
    // The time-out counts from the last sign of life, as a transfer time-out does; it is our own timer rather than
    // the request's, so that a reply the caller aborts reads as cancelled and one that went quiet as timed out
    // (Qt ends both with the same error).
    if (m_timeoutMs > 0) {
        // Parented to the reply, so the timer is deleted with it. Its timeout runs in the reply's
        // context.
        auto *quiet = new QTimer(reply);
        quiet->setSingleShot(true);
        quiet->setInterval(m_timeoutMs);
        connect(quiet, &QTimer::timeout, reply, [reply] { endReply(reply, kTimedOut); });
        const auto alive = [quiet] { quiet->start(); };
        // Any upload or download progress and each new head restart the full interval. With
        // m_timeoutMs at 30000, a download that delivers a chunk every 20 s never times out; one
        // that stalls for 30 s is ended with kTimedOut.
        connect(reply, &QNetworkReply::uploadProgress, quiet, alive);
        connect(reply, &QNetworkReply::downloadProgress, quiet, alive);
        connect(reply, &QNetworkReply::metaDataChanged, quiet, alive);
        connect(reply, &QNetworkReply::finished, quiet, &QTimer::stop);
        quiet->start();
    }

    // The session the request went out under: its 401 speaks of that session only.
    const std::optional<QByteArray> sentToken = toAPIServer ? m_token : std::nullopt;
    // timeoutMs is captured by value, so the message names the interval this request used even if
    // m_timeoutMs changes before the reply ends. The handlers are moved into this closure.
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, throughRule, toAPIServer, sentToken, timeoutMs = m_timeoutMs, success = std::move(success),
             failure = std::move(failure)] {
                // A reply comes by itself: a screen it changes takes nothing of what the person types meanwhile.
                const ScreenChanges::CauseScope byItself(ScreenChanges::Cause::Itself);
                // Scheduled first, so every return path below releases the reply and, with it, its
                // body and timer.
                reply->deleteLater();
                const QByteArray endedBecause = reply->property(kEndedBecause).toByteArray();
                const int headStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                // status is forced to 0 when the client ended the reply, so a partial head is not
                // reported as the server's status. Only the redirect failure uses headStatus.
                const int status = endedBecause.isEmpty() ? headStatus : 0;
                // The head alone says the session has expired: a 401 cut off for its size is still a 401.
                if (throughRule && headStatus == 401) {
                    // A session that has ended (or changed) since the request left has nothing left to expire:
                    // that answer must not bring the sign-in landing back over a user who signed out meanwhile.
                    if (!toAPIServer || sentToken == m_token) {
                        // The refused token goes out of every later request, before anyone hears of the refusal.
                        if (toAPIServer && m_token) {
                            // Example: a request sent with token A gets a 401 while m_token is
                            // still A. A then moves to m_refusedToken, and setXAuthToken will not
                            // reinstate it. Had the user signed in as B in the meantime, A would
                            // differ from B and nothing here would change.
                            m_refusedToken = m_token;
                            m_token.reset();
                        }
                        // For a request to another host, no token was sent, so there is no session
                        // to compare and the notification is always posted.
                        NotificationCenter::defaultCenter().post(QStringLiteral("HTTP_401_ERROR"));
                    }
                    // The success handler, not the failure handler, receives the session-expired
                    // object, whether or not the notification was posted.
                    if (success)
                        success(sessionExpiredReply());
                    return;
                }
                // fail captures by reference and is called only within this handler. With no
                // failure handler, every failure branch below is silent.
                auto fail = [&](HTTPError::Kind kind, const QString &message, int httpStatus) {
                    if (!failure)
                        return;
                    HTTPError error;
                    error.kind = kind;
                    error.httpStatus = httpStatus;
                    error.networkError = reply->error();
                    error.message = message;
                    failure(error);
                };
                if (endedBecause == kRedirectRefused) {
                    // headStatus is used so the failure names the redirect status, such as 302,
                    // even though status is 0.
                    fail(HTTPError::Kind::Status, QStringLiteral("redirect to another server refused"), headStatus);
                    return;
                }
                if (endedBecause == kTooLarge) {
                    // httpStatus is always 0 for this failure.
                    fail(HTTPError::Kind::Network,
                         QStringLiteral("reply larger than %1 bytes").arg(maxReplyBytes), 0);
                    return;
                }
                if (endedBecause == kTimedOut) {
                    fail(HTTPError::Kind::Timeout, QStringLiteral("no reply within %1 ms").arg(timeoutMs), status);
                    return;
                }
                // With no reason recorded, this error comes from an abort made outside this class,
                // such as through the returned task. The quiet timer's aborts never get here.
                if (reply->error() == QNetworkReply::OperationCanceledError) {
                    fail(HTTPError::Kind::Cancelled, QStringLiteral("cancelled"), status);
                    return;
                }
                // A DNS failure has no status and lands here as Network. A 200 whose body broke
                // off has status 200 with an error and lands here too. A 404 skips to the status
                // check below.
                if (status == 0 || (reply->error() != QNetworkReply::NoError && status >= 200 && status < 300)) {
                    // Qt's own TimeoutError also maps to Timeout, alongside the quiet timer's.
                    const bool timedOut = reply->error() == QNetworkReply::TimeoutError;
                    // ContentReSendError: the connection closed before the reply and the body refused a second send.
                    const QString message = reply->error() == QNetworkReply::ContentReSendError
                                                ? QStringLiteral("connection closed before the reply")
                                                : reply->errorString();
                    fail(timedOut ? HTTPError::Kind::Timeout : HTTPError::Kind::Network, message, status);
                    return;
                }
                if (status < 200 || status > 299) {
                    fail(HTTPError::Kind::Status, QStringLiteral("HTTP status %1").arg(status), status);
                    return;
                }
                // Only a 2xx reply without an error reaches this point.
                const QByteArray data = ReplyLimit::body(reply);
                const QString contentType =
                    reply->header(QNetworkRequest::ContentTypeHeader).toString().section(QLatin1Char(';'), 0, 0)
                        .trimmed().toLower();
                // A Content-Type of image/png fails here. A reply with no Content-Type passes only
                // when its body is empty, and it then decodes to JSON null. The type is cut to 100
                // characters in the message.
                if (!acceptableContentTypes().contains(contentType) && !(contentType.isEmpty() && data.isEmpty())) {
                    fail(HTTPError::Kind::ContentType,
                         QStringLiteral("unacceptable content type \"%1\"").arg(contentType.left(100)), status);
                    return;
                }
                // Any JSON value, including a bare scalar, reaches success. decodeReply gives
                // nothing only when the text does not parse.
                const auto value = decodeReply(data);
                if (!value) {
                    fail(HTTPError::Kind::NotJSON, QStringLiteral("the reply is not JSON"), status);
                    return;
                }
                if (success)
                    success(*value);
            });
    // The running reply is the task the caller may keep in order to abort it. Such an abort
    // reaches the failure handler as Cancelled.
    return reply;
}

// --- Account requests ----------------------------------------------------------------------------------------------

DataTask QORHTTPSessionManager::userSignInWithUserCount(const QString &userCount, const QString &password,
                                                        const std::optional<QString> &pushRegisterID,
                                                        const std::optional<QString> &APNSToken,
                                                        SuccessHandler successHandler, FailedHandler failedHandler)
{
    // The password goes out only through LVGlobalHelper::md5. Missing push and device identifiers
    // are replaced by fixed placeholder strings, so both keys are always in the body.
    const QJsonObject body{
        {QStringLiteral("pwd"), LVGlobalHelper::md5(password)},
        {QStringLiteral("phone"), userCount},
        {QStringLiteral("registration_id"), pushRegisterID.value_or(QStringLiteral("no_simulator_registerID"))},
        {QStringLiteral("device_token"), APNSToken.value_or(QStringLiteral("no_simulator_deviceToken"))},
    };
    return POST(QStringLiteral("api/p/user/login"), body, std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::userSignOutSuccessHandler(SuccessHandler successHandler, FailedHandler failedHandler)
{
    // A bare POST with no body. Like every POST here it carries the current token, and a 401 still
    // raises the session-expired notification.
    return POST(QStringLiteral("api/p/user/logout"), std::nullopt, std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::userSinUpWithUserCount(const QString &userCount, const QString &password,
                                                       const QString &identifyCode, const QJsonValue &identity,
                                                       SuccessHandler successHandler, FailedHandler failedHandler)
{
    // register_source is always 0, and identity passes through requestbody::given. As in sign-in,
    // only the hashed password is sent.
    const QJsonObject body{
        {QStringLiteral("pwd"), LVGlobalHelper::md5(password)},
        {QStringLiteral("phone"), userCount},
        {QStringLiteral("code"), identifyCode},
        {QStringLiteral("identity"), requestbody::given(identity)},
        {QStringLiteral("register_source"), 0},
    };
    return POST(QStringLiteral("api/p/user/register"), body, std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::resetUserPasswordWithParam(const QJsonObject &param, SuccessHandler successHandler,
                                                           FailedHandler failedHandler)
{
    // param is sent exactly as the caller built it; no hashing is applied here, unlike sign-in and
    // sign-up.
    return POST(QStringLiteral("api/p/user/reset/password"), param, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestIdentifyCodeWithCellPhoneNumber(const QString &cellPhoneNumber,
                                                                       unsigned identifyCode,
                                                                       SuccessHandler successHandler,
                                                                       FailedHandler failedHandler)
{
    // Only the value 2 selects the password-reset SMS path; 0, 1 or any other value sends a
    // registration code. These paths lack the api/ prefix and resolve against the base URL like
    // the rest.
    const QString path = identifyCode == 2 ? QStringLiteral("lumvane/sms/reset/password")
                                           : QStringLiteral("lumvane/sms/register");
    return POST(path, QJsonObject{{QStringLiteral("phone"), cellPhoneNumber}}, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestUserInformationWithUserId(const QJsonValue &userId,
                                                                 SuccessHandler successHandler,
                                                                 FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/user/plaza/photographer"),
                QJsonObject{{QStringLiteral("id"), requestbody::given(userId)}}, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::createNewProductWithParam(const Parameters &param, SuccessHandler successHandler,
                                                          FailedHandler failedHandler)
{
    // param is optional. When empty, the request goes as a bare POST with no body.
    return POST(QStringLiteral("api/p/user/work/add"), param, std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::createNewProductRelatedUserOrderWithParam(const Parameters &param,
                                                                          SuccessHandler successHandler,
                                                                          FailedHandler failedHandler)
{
    // It shares its path with v2_createNewProductRelatedUserOrderWithParam below, and the two send
    // identical requests.
    return POST(QStringLiteral("api/p/user/order/work/create/v2"), param, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestWorkUnreadStatisticsCountSuccessHandler(SuccessHandler successHandler,
                                                                               FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/work/unread/statistics/count"), std::nullopt, std::move(successHandler),
                std::move(failedHandler));
}

// --- Works ---------------------------------------------------------------------------------------------------------

using requestbody::given;
using requestbody::givenOrEmpty;

DataTask QORHTTPSessionManager::requestWorkListSuccessHandler(SuccessHandler successHandler,
                                                              FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/work/p/list"), std::nullopt, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestProductionDetailsWithPid(const QJsonValue &pid, SuccessHandler successHandler,
                                                                FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/work/p/details"), QJsonObject{{QStringLiteral("id"), given(pid)}},
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestSingleWorkDetailWithId(const QJsonValue &workId, SuccessHandler successHandler,
                                                              FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/plaza/work/p/details"), QJsonObject{{QStringLiteral("id"), given(workId)}},
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::modifyProductInformationWithParam(const Parameters &param,
                                                                  SuccessHandler successHandler,
                                                                  FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/user/work/modify"), param, std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::modifyProductInformationRelatedOrderWithParam(const Parameters &param,
                                                                              SuccessHandler successHandler,
                                                                              FailedHandler failedHandler)
{
    // It shares its path with v2_modifyProductInformationRelatedOrderWithParam below, and the two
    // send identical requests.
    return POST(QStringLiteral("api/p/user/order/work/recreate/v2"), param, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::deleteProductWithPid(const QJsonValue &pid, SuccessHandler successHandler,
                                                     FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/user/work/remove"), QJsonObject{{QStringLiteral("id"), given(pid)}},
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::reportUserProductionWithProductId(const QJsonValue &productId,
                                                                  const QJsonValue &content,
                                                                  SuccessHandler successHandler,
                                                                  FailedHandler failedHandler)
{
    // source is sent as the string "0", not a number, unlike register_source in sign-up.
    const QJsonObject body{{QStringLiteral("wid"), given(productId)},
                           {QStringLiteral("content"), given(content)},
                           {QStringLiteral("source"), QStringLiteral("0")}};
    return POST(QStringLiteral("api/p/work/p/report"), body, std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::exchangePraiseStateConcerned(bool concerned, const QJsonValue &productId,
                                                             SuccessHandler successHandler,
                                                             FailedHandler failedHandler)
{
    // true sends a favor and false cancels it; both carry the work id under wid.
    const QString path = concerned ? QStringLiteral("api/p/user/plaza/favor")
                                   : QStringLiteral("api/p/user/plaza/cancel/favor");
    return POST(path, QJsonObject{{QStringLiteral("wid"), given(productId)}}, std::move(successHandler),
                std::move(failedHandler));
}

void QORHTTPSessionManager::requestWorkUserPraiseList(const QJsonValue &workId, SuccessHandler successHandler,
                                                      FailedHandler failedHandler)
{
    // The task is dropped, so callers cannot abort this request; its handlers still run when it
    // ends.
    POST(QStringLiteral("api/p/work/p/favor/list"), QJsonObject{{QStringLiteral("wid"), given(workId)}},
         std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::allWorkCountWithUserID(qint64 userID, SuccessHandler successHandler,
                                                       FailedHandler failedHandler)
{
    // The numeric id goes in directly as a JSON number, not through given as the QJsonValue-based
    // requests do.
    return POST(QStringLiteral("api/p/work/all/count"), QJsonObject{{QStringLiteral("uid"), userID}},
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::photographerTopThreeWorks(qint64 userId, qint64 wid, SuccessHandler successHandler,
                                                          FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/plaza/photographer/work/top3"),
                QJsonObject{{QStringLiteral("uid"), userId}, {QStringLiteral("wid"), wid}}, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::topOneWorks(qint64 workId, SuccessHandler successHandler, FailedHandler failedHandler)
{
    // Goes through _basePOST, outside the 401 rule. An expired session reaches the failure handler
    // as HTTP status 401 and raises no notification. is_top is always 1.
    return _basePOST(QStringLiteral("api/p/work/p/modify/top"),
                     QJsonObject{{QStringLiteral("id"), workId}, {QStringLiteral("is_top"), 1}},
                     std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::workReadStatisticsWithPid(const QJsonValue &pid)
{
    // Sent with no handlers: the reply is still checked, but every outcome, including a failure,
    // is dropped. A 401 still raises the notification through the rule.
    return POST(QStringLiteral("api/p/work/read/statistics"), QJsonObject{{QStringLiteral("id"), given(pid)}}, {}, {});
}

DataTask QORHTTPSessionManager::workOpenStatisticsWithPid(const QJsonValue &pid)
{
    return POST(QStringLiteral("api/p/work/open/statistics"), QJsonObject{{QStringLiteral("id"), given(pid)}}, {}, {});
}

DataTask QORHTTPSessionManager::requestTemplateListSuccessHandler(SuccessHandler successHandler,
                                                                  FailedHandler failedHandler)
{
    // id is always sent as an empty string.
    return POST(QStringLiteral("api/p/h5/template/list"), QJsonObject{{QStringLiteral("id"), QString()}},
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestBackgroundMusicWithOptionalId(const QJsonValue &optionalId,
                                                                     SuccessHandler successHandler,
                                                                     FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/user/h5/bgmusic/list"),
                QJsonObject{{QStringLiteral("id"), givenOrEmpty(optionalId)}}, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestOwnBackgroundMusicWithOptionalId(const QJsonValue &,
                                                                        SuccessHandler successHandler,
                                                                        FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/user/music/list"), std::nullopt, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestUserAlbumsListWithUserId(const QJsonValue &userId,
                                                                SuccessHandler successHandler,
                                                                FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/c/albums/list"), QJsonObject{{QStringLiteral("id"), given(userId)}},
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestAlbumsDetailsWithAlbumOrderId(const QJsonValue &albumOrderId,
                                                                     SuccessHandler successHandler,
                                                                     FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/c/albums/details"), QJsonObject{{QStringLiteral("id"), given(albumOrderId)}},
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestRefinementFilmsWithOid(const QJsonValue &oid, SuccessHandler successHandler,
                                                              FailedHandler failedHandler)
{
    // The leading slash makes this path replace the base URL's path instead of extending it. With
    // a base path of /v1/, the request goes to /api/p/user/order/decorated/list, not under /v1/.
    return POST(QStringLiteral("/api/p/user/order/decorated/list"), QJsonObject{{QStringLiteral("id"), given(oid)}},
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::v2_createNewProductRelatedUserOrderWithParam(const Parameters &param,
                                                                             SuccessHandler successHandler,
                                                                             FailedHandler failedHandler)
{
    // Identical to createNewProductRelatedUserOrderWithParam above, path and body alike.
    return POST(QStringLiteral("api/p/user/order/work/create/v2"), param, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::v2_modifyProductInformationRelatedOrderWithParam(const Parameters &param,
                                                                                 SuccessHandler successHandler,
                                                                                 FailedHandler failedHandler)
{
    // Identical to modifyProductInformationRelatedOrderWithParam above, path and body alike.
    return POST(QStringLiteral("api/p/user/order/work/recreate/v2"), param, std::move(successHandler),
                std::move(failedHandler));
}

// --- Customers and tasks -------------------------------------------------------------------------------------------

DataTask QORHTTPSessionManager::requestCustomerListWithUserId(const QJsonValue &, const std::optional<QString> &customerName,
                                                              double startTime, double endTime,
                                                              SuccessHandler successHandler,
                                                              FailedHandler failedHandler)
{
    // start and end go as JSON numbers exactly as given; id is always an empty string.
    const QJsonObject body{{QStringLiteral("id"), QString()},
                           {QStringLiteral("keyword"), givenOrEmpty(customerName)},
                           {QStringLiteral("start"), startTime},
                           {QStringLiteral("end"), endTime}};
    return POST(QStringLiteral("api/p/user/customer/list"), body, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestCustomerListWithCustomerId(const QJsonValue &customerId, double startTime,
                                                                  double endTime, SuccessHandler successHandler,
                                                                  FailedHandler failedHandler)
{
    // The customer goes under cid, with the same start and end numbers as the list request above.
    const QJsonObject body{{QStringLiteral("cid"), given(customerId)},
                           {QStringLiteral("start"), startTime},
                           {QStringLiteral("end"), endTime}};
    return POST(QStringLiteral("api/p/user/customer/order/detail"), body, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestOwnEvaluationListWithUserID(const QJsonValue &userID,
                                                                   SuccessHandler successHandler,
                                                                   FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/user/order/evaluation/list"), QJsonObject{{QStringLiteral("uid"), given(userID)}},
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestPendingTaskSuccessHandler(SuccessHandler successHandler,
                                                                 FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/task/getUndoList"), std::nullopt, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::noticeServerCompletionFinishScheduleTaskSuccessHandler(SuccessHandler successHandler,
                                                                                       FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/task/finish/schedule"), std::nullopt, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestSystemTaskCompletionStatus(const QJsonValue &userId,
                                                                  SuccessHandler successHandler,
                                                                  FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/user/step"), QJsonObject{{QStringLiteral("uid"), given(userId)}},
                std::move(successHandler), std::move(failedHandler));
}

// --- Profile and following -----------------------------------------------------------------------------------------

DataTask QORHTTPSessionManager::requestUserSpecifiedDataWithOnlyFields(const QJsonValue &onlyFields,
                                                                       SuccessHandler successHandler,
                                                                       FailedHandler failedHandler)
{
    // onlyFields is sent as the caller gave it, unlike the Transaction requests, which build the
    // array from strings.
    return POST(QStringLiteral("api/p/user/details"), QJsonObject{{QStringLiteral("onlyFields"), given(onlyFields)}},
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::modifyUserInformationWithParams(const Parameters &params,
                                                                SuccessHandler successHandler,
                                                                FailedHandler failedHandler)
{
    // An empty params returns an empty task without sending anything and without calling either
    // handler.
    if (!params)
        return {};
    return POST(QStringLiteral("api/p/user/modify"), params, std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::exchangeFollowStateConcerned(bool concerned, const QJsonValue &userId,
                                                             SuccessHandler successHandler,
                                                             FailedHandler failedHandler)
{
    const QString path = concerned ? QStringLiteral("api/p/user/plaza/unfollow")
                                   : QStringLiteral("api/p/user/plaza/follow");
    return POST(path, QJsonObject{{QStringLiteral("uid"), given(userId)}}, std::move(successHandler),
                std::move(failedHandler));
}
