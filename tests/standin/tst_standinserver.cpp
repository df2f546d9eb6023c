// Tests of the stand-in server, driven through a real HTTP client on 127.0.0.1.

#include "api/QORHTTPSessionManager.h"
#include "demostore.h"
#include "platform/replylimit.h"
#include "standinserver.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

using Headers = QList<QPair<QByteArray, QByteArray>>;

// Bounds every wait in this file: the nested event loops in waitFor and rawResponseHead, the
// socket connect, and the QSignalSpy waits.
constexpr int ClientWaitMs = 20000; // a guard against hanging, never a timing expectation

// These must match the server's built-in demo account. login_data expects DemoId for DemoPhone
// with the MD5 of its password, and postSignedIn sends DemoToken as the session header.
const QString DemoPhone = QStringLiteral("13800138000");
const QString DemoToken = QStringLiteral("3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01");
const qint64 DemoId = 10001;

// Returns the lower-case hex MD5 of the UTF-8 bytes. Passwords are always sent in this form
// because login compares pwd with the stored hash; the clear-text row in login_data shows that the
// plain password is refused.
QString md5(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Compact output, so the bytes the client sends are the bytes
// requestLogKeepsMethodQueryHeadersAndJson compares with the logged body.
QByteArray jsonBytes(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Copy of a finished reply, taken before the reply is deleted. When finished is false, every other
// field keeps its default: NoError, status 0 and empty bytes.
struct Result
{
    bool finished = false;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QByteArray contentType;
    QByteArray body;

    // A body that is not a JSON object gives an empty object. Then envelopeStatus() returns an
    // empty string and datas() an undefined value, so checks on them fail instead of crashing.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
    // status and datas are the two keys of the server's reply envelope, as the envelope row of
    // queuedReplyCarriesStatusContentTypeAndBody_data shows.
    QString envelopeStatus() const { return json().value(QStringLiteral("status")).toString(); }
    QJsonValue datas() const { return json().value(QStringLiteral("datas")); }
};

// Runs a nested event loop until the reply finishes or ClientWaitMs passes, and returns whether it
// finished. The early return is needed because an already finished reply emits no further finished
// signal, so the loop would sit until the guard fired.
bool waitFor(QNetworkReply *reply)
{
    if (reply->isFinished())
        return true;
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(ClientWaitMs);
    loop.exec();
    // Checked again rather than assumed, because the guard's timeout also ends the loop.
    return reply->isFinished();
}

// Waits for the reply, copies what the tests inspect and schedules the reply for deletion. The
// caller must not touch the reply afterwards.
Result resultOf(QNetworkReply *reply)
{
    Result result;
    result.finished = waitFor(reply);
    // On timeout the reply is aborted so it cannot finish later, during a test that has moved on.
    // Deletion is deferred to the event loop through deleteLater.
    if (!result.finished) {
        reply->abort();
        reply->deleteLater();
        return result;
    }
    result.error = reply->error();
    // Stays 0 when no HTTP status line was received, as with a dropped connection.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.contentType = reply->rawHeader("Content-Type");
    // Every reply is read through ReplyLimit::body, so a reply wrapped with ReplyLimit::apply (as
    // in droppedConnectionGivesTheClientANetworkError) is read the same way as the others.
    result.body = ReplyLimit::body(reply);   // the reply's own readAll() where the reply layer is not applied
    reply->deleteLater();
    return result;
}

// Sends raw request bytes and returns what the server answers, up to the end of its head.
QByteArray rawResponseHead(quint16 port, const QList<QByteArray> &pieces)
{
    // A bare socket lets the tests send requests QNetworkAccessManager would not build: heads
    // without an end, huge declared lengths or chunk streams. It also lets them stop reading once
    // the response head is in.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(ClientWaitMs))
        return {};
    QByteArray received;
    QEventLoop loop;
    // Quits as soon as the blank line ending the response head has arrived; the response body, if
    // any, is not awaited.
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] {
        received += socket.readAll();
        if (received.contains("\r\n\r\n"))
            loop.quit();
    });
    // A server that closes without answering also ends the wait, leaving received empty or
    // partial.
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    // All pieces are queued for writing at once; the server may answer and close while some of
    // them are still unsent.
    for (const QByteArray &piece : pieces)
        socket.write(piece);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(ClientWaitMs);
    // The loop runs only while no complete head is held and the socket is still connected, so a
    // socket already closed does not cost the full guard time.
    if (!received.contains("\r\n\r\n") && socket.state() == QAbstractSocket::ConnectedState)
        loop.exec();
    // abort() drops the connection at once and discards any pieces still waiting to be written.
    socket.abort();
    // Keeps the head with its terminating blank line. With no blank line, indexOf gives -1, so
    // only the first three bytes come back, and no status-line check accepts those.
    return received.left(received.indexOf("\r\n\r\n") + 4);
}

} // namespace

// init gives each test function and each data row a fresh server and client. Queued replies, the
// request log and store changes such as registrations and password changes therefore never carry
// over between tests.
class TestStandinServer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Scripting
    void queuedRepliesComeFirstInOrderThenTheDefaultRoute();
    void queuedReplyCarriesStatusContentTypeAndBody_data();
    void queuedReplyCarriesStatusContentTypeAndBody();
    void pathsWithAndWithoutLeadingSlashAreOne_data();
    void pathsWithAndWithoutLeadingSlashAreOne();
    void delayedReplyArrivesAfterLaterImmediateOne();
    void queuedReplyForABodyAnswersTheRequestThatHoldsIt();
    void heldReplyWaitsUntilReleased();
    void startFailsOnAPortInUse();
    void droppedConnectionGivesTheClientANetworkError_data();
    void droppedConnectionGivesTheClientANetworkError();

    // Request log
    void requestLogKeepsMethodQueryHeadersAndJson();
    void requestIsLoggedBeforeItsReplyIsWritten();
    void bodyThatIsNotAJsonObjectIsAnsweredWithFailure_data();
    void bodyThatIsNotAJsonObjectIsAnsweredWithFailure();
    void oversizedBodyIsRefusedWith413_data();
    void oversizedBodyIsRefusedWith413();
    void tooLargeRequestIsRefusedBeforeItIsRead_data();
    void tooLargeRequestIsRefusedBeforeItIsRead();

    // Default routes
    void unknownPathIs404WithFailureEnvelope_data();
    void unknownPathIs404WithFailureEnvelope();
    void sessionIsRequiredUnderApiP_data();
    void sessionIsRequiredUnderApiP();
    void login_data();
    void login();
    void userDetailsReturnsTheAskedFields_data();
    void userDetailsReturnsTheAskedFields();
    void userDetailsWithoutFieldListReturnsWholeRecord();
    void photographerRecordShowsTheTokenOnlyToItsOwner();
    void registrationAcceptsOnlyTheDemoSmsCodes_data();
    void registrationAcceptsOnlyTheDemoSmsCodes();
    void registeredAccountCanSignIn();
    void smsCodeRequestsCheckTheAccountExists_data();
    void smsCodeRequestsCheckTheAccountExists();
    void passwordResetReplacesThePassword();
    void passwordChangeNeedsTheOldPassword();
    void profileChangeLeavesIdentityFieldsAlone();
    void versionCheck_data();
    void versionCheck();
    void serverTimeIsMillisecondsSince1970();
    void operationReportIsRecorded();
    void webPagesAreServedAsUtf8Html_data();
    void webPagesAreServedAsUtf8Html();
    void dataDirectoryReplacesTheBuiltInData();

private:
    // Sends without waiting. Tests that must watch finish order or server signals keep the
    // returned reply; the rest use send, which blocks through resultOf.
    QNetworkReply *start(const QByteArray &method, const QString &path, const QByteArray &body = {},
                         const Headers &headers = {});
    Result send(const QByteArray &method, const QString &path, const QByteArray &body = {}, const Headers &headers = {})
    {
        return resultOf(start(method, path, body, headers));
    }
    Result post(const QString &path, const QJsonObject &body, const Headers &headers = {})
    {
        return send("POST", path, jsonBytes(body), headers);
    }
    // Sends the demo account's token in the session header, which the routes under api/p/user
    // checked in sessionIsRequiredUnderApiP_data need for a 200.
    Result postSignedIn(const QString &path, const QJsonObject &body)
    {
        return post(path, body, {{"X-auth-token", DemoToken.toUtf8()}});
    }

    // cleanup destroys the client before the server, so no client connection remains when the
    // server goes away.
    std::unique_ptr<StandinServer> m_server;
    std::unique_ptr<QNetworkAccessManager> m_client;
};

// start() with no port must pick a free one, which is why port() must be nonzero afterwards. If a
// check here fails, QtTest skips the test function.
void TestStandinServer::init()
{
    m_server = std::make_unique<StandinServer>();
    QVERIFY(m_server->start());
    QVERIFY(m_server->port() != 0);
    m_client = std::make_unique<QNetworkAccessManager>();
    // Without this, a system or environment proxy could take requests meant for the local server.
    m_client->setProxy(QNetworkProxy::NoProxy);
}

void TestStandinServer::cleanup()
{
    m_client.reset();
    m_server.reset();
}

QNetworkReply *TestStandinServer::start(const QByteArray &method, const QString &path, const QByteArray &body,
                                        const Headers &headers)
{
    // resolved() keeps a relative path such as api/x under the base URL's path, while a path with
    // a leading slash replaces the base path. A query in path travels as the URL's query, and dot
    // segments are removed.
    QNetworkRequest request(m_server->baseUrl().resolved(QUrl(path)));
    // The JSON content type is set only when there is a body, even when the body is not JSON, as
    // in the malformed-body rows.
    if (!body.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    // sendCustomRequest lets GET and POST share one helper; the body is sent byte for byte as
    // given.
    return m_client->sendCustomRequest(request, method, body);
}

// ---- Scripting -----------------------------------------------------------------------------------------

void TestStandinServer::queuedRepliesComeFirstInOrderThenTheDefaultRoute()
{
    // Two replies queued for one path are used once each, first in, first out. The reply for
    // lumvane/bb is never requested here, so clearQueuedReplies below has something to clear.
    m_server->queueReply(QStringLiteral("lumvane/time"), StandinReply::success(QStringLiteral("first")));
    m_server->queueReply(QStringLiteral("lumvane/time"), StandinReply::success(QStringLiteral("second")));
    m_server->queueReply(QStringLiteral("lumvane/bb"), StandinReply::success(QStringLiteral("other path")));

    const Result first = post(QStringLiteral("lumvane/time"), {});
    const Result second = post(QStringLiteral("lumvane/time"), {});
    const Result third = post(QStringLiteral("lumvane/time"), {});

    QCOMPARE(first.datas().toString(), QStringLiteral("first"));
    QCOMPARE(second.datas().toString(), QStringLiteral("second"));
    // The third request finds that path's queue empty and falls through to the default time route,
    // whose datas is a number, not a string.
    QCOMPARE(third.envelopeStatus(), QStringLiteral("success"));
    QVERIFY2(third.datas().isDouble(), third.body.constData());

    // After clearing, the bb request gets the version-check route's object instead of the queued
    // string.
    m_server->clearQueuedReplies();
    const Result afterClear = post(QStringLiteral("lumvane/bb"), {{QStringLiteral("bb"), QStringLiteral("1.0.0")}});
    QVERIFY(afterClear.datas().isObject());
}

// Each row is a queued reply and what the client must see of it: status, content type and body,
// compared byte for byte.
void TestStandinServer::queuedReplyCarriesStatusContentTypeAndBody_data()
{
    QTest::addColumn<StandinReply>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");

    // A JSON reply keeps its given status, 401 here, and its body is the object in compact form.
    QTest::newRow("401 json") << StandinReply::json(QJsonObject{{QStringLiteral("status"), QStringLiteral("")}}, 401)
                              << 401 << QByteArray("application/json") << QByteArray(R"({"status":""})");
    QTest::newRow("500 plain text") << StandinReply::raw("boom", "text/plain; charset=utf-8", 500) << 500
                                    << QByteArray("text/plain; charset=utf-8") << QByteArray("boom");
    // raw() defaults to status 200 and sends the given content type unchanged, even when it does
    // not describe the body.
    QTest::newRow("200 json as text/html")
        << StandinReply::raw(R"({"status":"success","datas":1})", "text/html") << 200 << QByteArray("text/html")
        << QByteArray(R"({"status":"success","datas":1})");
    QTest::newRow("unusual status") << StandinReply::raw("teapot", "text/plain", 418) << 418 << QByteArray("text/plain")
                                    << QByteArray("teapot");
    // envelope() builds the status and datas pair. The expected bytes list the keys in sorted
    // order, as QJsonDocument writes them, and the status defaults to 200.
    QTest::newRow("envelope with array") << StandinReply::envelope(QStringLiteral("failure"), QJsonArray{1, 2}) << 200
                                         << QByteArray("application/json")
                                         << QByteArray(R"({"datas":[1,2],"status":"failure"})");
}

void TestStandinServer::queuedReplyCarriesStatusContentTypeAndBody()
{
    QFETCH(StandinReply, reply);
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);

    // The path is under api/p and no token is sent, yet every row gets its scripted status: a
    // queued reply is served before the session check.
    m_server->queueReply(QStringLiteral("api/p/user/order/list"), reply);
    const Result result = post(QStringLiteral("api/p/user/order/list"), {});

    QVERIFY(result.finished);
    QCOMPARE(result.status, status);
    QCOMPARE(result.contentType, contentType);
    QCOMPARE(result.body, body);
}

// lookupPath shows that requestsTo and lastRequestTo also accept a path with or without a leading
// slash. In every row the logged path is api/x, without the slash.
void TestStandinServer::pathsWithAndWithoutLeadingSlashAreOne_data()
{
    QTest::addColumn<QString>("queuedPath");
    QTest::addColumn<QString>("requestedPath");
    QTest::addColumn<QString>("lookupPath");

    QTest::newRow("queued with slash") << "/api/x"
                                       << "api/x"
                                       << "api/x";
    QTest::newRow("requested with slash") << "api/x"
                                          << "/api/x"
                                          << "/api/x";
    // The query string is not part of the path a reply is matched on or logged under.
    QTest::newRow("query is not part of the path") << "api/x"
                                                   << "api/x?page=2"
                                                   << "/api/x";
    // Several leading slashes on the queued path are all removed, not just one.
    QTest::newRow("several slashes") << "//api/x"
                                     << "/api/x"
                                     << "api/x";
}

void TestStandinServer::pathsWithAndWithoutLeadingSlashAreOne()
{
    QFETCH(QString, queuedPath);
    QFETCH(QString, requestedPath);
    QFETCH(QString, lookupPath);

    m_server->queueReply(queuedPath, StandinReply::success(QStringLiteral("scripted")));
    const Result result = post(requestedPath, {});

    QCOMPARE(result.status, 200);
    QCOMPARE(result.datas().toString(), QStringLiteral("scripted"));
    QCOMPARE(m_server->requestsTo(lookupPath).size(), 1);
    QCOMPARE(m_server->lastRequestTo(lookupPath).path, QStringLiteral("api/x"));
}

void TestStandinServer::delayedReplyArrivesAfterLaterImmediateOne()
{
    StandinReply slow = StandinReply::success(QStringLiteral("slow"));
    // A delay of 200 ms gives the fast request time to be sent and answered while the slow reply
    // is still waiting.
    slow.delayMs = 200;
    m_server->queueReply(QStringLiteral("lumvane/slow"), slow);
    m_server->queueReply(QStringLiteral("lumvane/fast"), StandinReply::success(QStringLiteral("fast")));

    QStringList finishOrder;
    // Waiting for requestReceived ensures the slow request has reached the server, and its delay
    // is running, before the fast request is sent.
    QSignalSpy received(m_server.get(), &StandinServer::requestReceived);
    QNetworkReply *slowReply = start("POST", QStringLiteral("lumvane/slow"));
    connect(slowReply, &QNetworkReply::finished, this, [&] { finishOrder << QStringLiteral("slow"); });
    QVERIFY(received.wait(ClientWaitMs));

    QNetworkReply *fastReply = start("POST", QStringLiteral("lumvane/fast"));
    connect(fastReply, &QNetworkReply::finished, this, [&] { finishOrder << QStringLiteral("fast"); });

    // The fast reply is read first, but finishOrder records the real order in which the two
    // replies finished, whichever is waited on first.
    const Result fast = resultOf(fastReply);
    const Result slowResult = resultOf(slowReply);
    QCOMPARE(fast.datas().toString(), QStringLiteral("fast"));
    // A delayed reply still arrives whole, with no network error.
    QCOMPARE(slowResult.error, QNetworkReply::NoError);
    QCOMPARE(slowResult.datas().toString(), QStringLiteral("slow"));
    QCOMPARE(finishOrder, QStringList({QStringLiteral("fast"), QStringLiteral("slow")}));
}

// Requests sent together may arrive in any order: a reply queued for a body goes to the request whose body holds those
// values, whichever comes first; a request it does not fit passes it by for the reply queued for any request, then the
// route.
void TestStandinServer::queuedReplyForABodyAnswersTheRequestThatHoldsIt()
{
    const QString path = QStringLiteral("lumvane/time");
    // The third argument lists body values a request must hold to take this reply; here only type
    // 4.
    m_server->queueReply(path, StandinReply::success(QStringLiteral("hours")), {{QStringLiteral("type"), 4}});
    m_server->queueReply(path, StandinReply::success(QStringLiteral("week")),
                         {{QStringLiteral("type"), 1}, {QStringLiteral("wid"), QStringLiteral("1002")}});
    m_server->queueReply(path, StandinReply::success(QStringLiteral("any")));

    // Sent one at a time, so the match is decided by body alone. The first request fits the second
    // queued reply, ahead of the first. The wid 1003 request fits neither keyed reply and takes
    // the unkeyed one. The type 4 request with an extra start key still fits, so extra keys do not
    // block a match. The last request finds all three replies used and gets the route's number.
    const Result week = post(path, {{QStringLiteral("type"), 1}, {QStringLiteral("wid"), QStringLiteral("1002")}});
    const Result otherWork = post(path, {{QStringLiteral("type"), 1}, {QStringLiteral("wid"), QStringLiteral("1003")}});
    const Result hours = post(path, {{QStringLiteral("type"), 4}, {QStringLiteral("start"), QStringLiteral("0")}});
    const Result again = post(path, {{QStringLiteral("type"), 4}});

    QCOMPARE(week.datas().toString(), QStringLiteral("week"));
    QCOMPARE(otherWork.datas().toString(), QStringLiteral("any"));
    QCOMPARE(hours.datas().toString(), QStringLiteral("hours"));
    QVERIFY2(again.datas().isDouble(), again.body.constData());   // the route's answer
}

// A held reply goes out when the test releases it, after replies that came later; once released, a held reply goes
// at once.
void TestStandinServer::heldReplyWaitsUntilReleased()
{
    StandinReply held = StandinReply::success(QStringLiteral("held"));
    // A held reply has no timer; it waits until releaseHeldReplies is called.
    held.held = true;
    m_server->queueReply(QStringLiteral("lumvane/slow"), held);
    m_server->queueReply(QStringLiteral("lumvane/fast"), StandinReply::success(QStringLiteral("fast")));

    QStringList finishOrder;
    QSignalSpy received(m_server.get(), &StandinServer::requestReceived);
    QNetworkReply *heldReply = start("POST", QStringLiteral("lumvane/slow"));
    connect(heldReply, &QNetworkReply::finished, this, [&] { finishOrder << QStringLiteral("held"); });
    QVERIFY(received.wait(ClientWaitMs));
    const Result fast = post(QStringLiteral("lumvane/fast"), {});
    QCOMPARE(fast.datas().toString(), QStringLiteral("fast"));
    // The later fast request has been answered while the held one is still open on its own
    // connection.
    QVERIFY(!heldReply->isFinished());

    // Sends the replies already waiting; resultOf below runs the event loop in which they are
    // written.
    m_server->releaseHeldReplies();
    const Result released = resultOf(heldReply);
    QCOMPARE(released.datas().toString(), QStringLiteral("held"));
    // Only held appears, because only the held reply was connected to finishOrder.
    QCOMPARE(finishOrder, QStringList{QStringLiteral("held")});

    // Queued after the release, the held reply goes out at once. post blocks, so a reply still
    // held here would hit ClientWaitMs and come back with no datas.
    m_server->queueReply(QStringLiteral("lumvane/slow"), held);
    QCOMPARE(post(QStringLiteral("lumvane/slow"), {}).datas().toString(), QStringLiteral("held"));
}

void TestStandinServer::startFailsOnAPortInUse()
{
    StandinServer second;
    // ignoreMessage hides the expected warning, and the test fails if no warning matching cannot
    // listen is emitted.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot listen")));
    // The explicit port is the one the first server already holds, so start must fail and port()
    // stays 0.
    QVERIFY(!second.start(m_server->port()));
    QCOMPARE(second.port(), quint16(0));
    QVERIFY(!m_server->start()); // already listening
}

void TestStandinServer::droppedConnectionGivesTheClientANetworkError_data()
{
    QTest::addColumn<int>("delayMs");

    // 0 drops the connection as soon as the request arrives; 100 checks that a drop after a delay
    // also ends in an error rather than a reply.
    QTest::newRow("at once") << 0;
    QTest::newRow("after a delay") << 100;
}

void TestStandinServer::droppedConnectionGivesTheClientANetworkError()
{
    QFETCH(int, delayMs);

    // dropped() closes the connection without writing any response.
    StandinReply drop = StandinReply::dropped();
    drop.delayMs = delayMs;
    m_server->queueReply(QStringLiteral("lumvane/time"), drop);
    QSignalSpy answered(m_server.get(), &StandinServer::requestAnswered);

    // Read as the app reads every reply, through its reply layer: the network layer alone ends some replies whose
    // connection closed before the body they announced with no error (the more often the busier the machine).
    QNetworkReply *reply = start("POST", QStringLiteral("lumvane/time"), jsonBytes({}));
    // The layer is applied before resultOf waits, so it sees the reply from its start.
    ReplyLimit::apply(reply, QORHTTPSessionManager::maxReplyBytes, {});
    const Result dropped = resultOf(reply);
    QVERIFY(dropped.finished);
    QCOMPARE(dropped.error, QNetworkReply::RemoteHostClosedError);
    // One request: the client did not quietly send it again and get the default reply.
    QCOMPARE(m_server->requestsTo(QStringLiteral("lumvane/time")).size(), 1);
    QCOMPARE(answered.size(), 1);
    // The second argument of requestAnswered is the status written; 0 here means no status line
    // went out.
    QCOMPARE(answered.first().at(1).toInt(), 0);

    // The server goes on answering.
    QCOMPARE(post(QStringLiteral("lumvane/time"), {}).envelopeStatus(), QStringLiteral("success"));
}

// ---- Request log ---------------------------------------------------------------------------------------

void TestStandinServer::requestLogKeepsMethodQueryHeadersAndJson()
{
    // A string and a number in the body let the logged json be compared with the sent object value
    // for value.
    const QJsonObject body{{QStringLiteral("phone"), QStringLiteral("1")}, {QStringLiteral("n"), 2}};
    // Header names are sent in mixed case; the lookups below use lower and upper case.
    post(QStringLiteral("api/p/user/login?from=test"), body, {{"X-Auth-Token", "abc"}, {"X-Custom-Thing", "Value"}});
    // Sent with a leading slash; it is logged as rule.
    send("GET", QStringLiteral("/rule"));

    // requests() keeps arrival order. Index 1 is the GET because post waits for its answer before
    // send starts.
    const QList<StandinRequest> all = m_server->requests();
    QCOMPARE(all.size(), 2);
    QCOMPARE(all.at(1).method, QStringLiteral("GET"));
    QCOMPARE(all.at(1).path, QStringLiteral("rule"));

    // Matched on the path alone, so the query from=test does not stop the lookup.
    const StandinRequest login = m_server->lastRequestTo(QStringLiteral("/api/p/user/login"));
    QCOMPARE(login.method, QStringLiteral("POST"));
    QCOMPARE(login.path, QStringLiteral("api/p/user/login"));
    QCOMPARE(login.query.queryItemValue(QStringLiteral("from")), QStringLiteral("test"));
    // header() ignores the case of the name. The headers map is keyed by the lower-case name, and
    // values keep their case.
    QCOMPARE(login.header("x-auth-token"), QByteArray("abc"));
    QCOMPARE(login.header("X-AUTH-TOKEN"), QByteArray("abc"));
    QVERIFY(login.hasHeader("x-custom-thing"));
    QCOMPARE(login.headers.value("x-custom-thing"), QByteArray("Value"));
    // A missing header gives an empty QByteArray rather than an error.
    QVERIFY(!login.hasHeader("x-absent"));
    QVERIFY(login.header("x-absent").isEmpty());
    QCOMPARE(login.body, jsonBytes(body));
    QCOMPARE(login.json.toObject(), body);

    // With no request to a path, lastRequestTo returns a default request whose method is empty.
    QVERIFY(m_server->lastRequestTo(QStringLiteral("never/asked")).method.isEmpty());
    m_server->clearRequests();
    QVERIFY(m_server->requests().isEmpty());
}

// requestReceived is emitted after the request is in the log and before requestAnswered, so a
// handler can read the log while the reply is still pending.
void TestStandinServer::requestIsLoggedBeforeItsReplyIsWritten()
{
    m_server->queueReply(QStringLiteral("lumvane/time"), StandinReply::success(QStringLiteral("scripted")));

    // Start values the handler must overwrite; -1 and true would both fail the checks below.
    int loggedWhenSignalled = -1;
    bool answeredWhenSignalled = true;
    QSignalSpy answered(m_server.get(), &StandinServer::requestAnswered);
    // Connected before the request is sent, so the first emission is seen.
    connect(m_server.get(), &StandinServer::requestReceived, this, [&](const StandinRequest &request) {
        loggedWhenSignalled = int(m_server->requestsTo(request.path).size());
        answeredWhenSignalled = !answered.isEmpty();
    });

    QNetworkReply *pending = start("POST", QStringLiteral("lumvane/time"));
    // Created after start() but not too late: the request only goes out once wait() turns the
    // event loop, so the emission cannot be missed.
    QSignalSpy received(m_server.get(), &StandinServer::requestReceived);
    QVERIFY(received.wait(ClientWaitMs));
    QCOMPARE(loggedWhenSignalled, 1);
    QVERIFY(!answeredWhenSignalled);

    QCOMPARE(resultOf(pending).datas().toString(), QStringLiteral("scripted"));
    QCOMPARE(answered.size(), 1);
    QCOMPARE(answered.first().at(1).toInt(), 200);
}

// parsed tells whether the logged json holds a value. Valid JSON that is not an object (an array,
// a number) is parsed and logged yet still refused; an unparsable body leaves json undefined.
void TestStandinServer::bodyThatIsNotAJsonObjectIsAnsweredWithFailure_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("parsed");

    QTest::newRow("plain text") << "api/p/user/login" << QByteArray("phone=13800138000") << false;
    QTest::newRow("truncated object") << "api/p/user/login" << QByteArray(R"({"phone":)") << false;
    // The explicit length 5 keeps the leading zero byte, which would otherwise end the string at
    // once.
    QTest::newRow("binary") << "api/p/user/login" << QByteArray("\x00\xff\xfe{\x01", 5) << false;
    // Two objects in a row do not form one JSON document, so nothing is parsed.
    QTest::newRow("two objects") << "api/p/user/login" << QByteArray("{} {}") << false;
    // Does not parse on its own, so the body is refused even though brackets around it would make
    // an array.
    QTest::newRow("bracket injection") << "api/p/user/login" << QByteArray("1],[2") << false;
    QTest::newRow("array") << "api/p/user/login" << QByteArray("[1,2]") << true;
    QTest::newRow("number") << "api/p/user/login" << QByteArray("42") << true;
    QTest::newRow("session route") << "api/p/user/details" << QByteArray("not json") << false;
    QTest::newRow("version check") << "lumvane/bb" << QByteArray("bb=1.0") << false;
    QTest::newRow("registration") << "api/p/user/register" << QByteArray("<xml/>") << false;
    // Even the statistics route refuses an array that parses.
    QTest::newRow("operation report") << "api/statistics/ios/operate" << QByteArray("[]") << true;
}

void TestStandinServer::bodyThatIsNotAJsonObjectIsAnsweredWithFailure()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(bool, parsed);

    // The demo token is sent so the api/p rows reach the body check instead of stopping at the
    // session check with 401.
    const Result result = send("POST", path, body, {{"X-auth-token", DemoToken.toUtf8()}});

    // A refused body is still HTTP 200; the failure travels in the envelope, with a text message
    // in datas.
    QCOMPARE(result.status, 200);
    QCOMPARE(result.envelopeStatus(), QStringLiteral("failure"));
    QVERIFY(result.datas().isString());
    const StandinRequest logged = m_server->lastRequestTo(path);
    QCOMPARE(logged.body, body);
    // json is undefined exactly when the body did not parse at all.
    QCOMPARE(!logged.json.isUndefined(), parsed);

    // A bad body leaves the server serving later requests.
    QCOMPARE(post(QStringLiteral("lumvane/time"), {}).envelopeStatus(), QStringLiteral("success"));
}

void TestStandinServer::oversizedBodyIsRefusedWith413_data()
{
    QTest::addColumn<qint64>("limit"); // 0: the default limit
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("status");

    // A body exactly at the limit is accepted, so the limit is inclusive; one byte more is
    // refused.
    QTest::newRow("at the limit") << qint64(64 * 1024) << qint64(64 * 1024) << 200;
    QTest::newRow("one byte over") << qint64(64 * 1024) << qint64(64 * 1024 + 1) << 413;
    QTest::newRow("far over") << qint64(64 * 1024) << qint64(4 * 1024 * 1024) << 413;
    // This row sets no limit and relies on DefaultBodyLimit.
    QTest::newRow("over the default limit") << qint64(0) << StandinServer::DefaultBodyLimit + 1 << 413;
}

void TestStandinServer::oversizedBodyIsRefusedWith413()
{
    QFETCH(qint64, limit);
    QFETCH(qint64, size);
    QFETCH(int, status);

    // Only rows with a positive limit change it; the 0 row keeps the server's default.
    if (limit > 0)
        m_server->setBodyLimit(limit);
    // A JSON object of exactly size bytes.
    const QByteArray prefix = R"({"pad":")";
    // Worked example: for size 65536 the prefix takes 8 bytes and the closing quote and brace 2,
    // so 65526 x characters fill the rest.
    const QByteArray body = prefix + QByteArray(size - prefix.size() - 2, 'x') + "\"}";
    QCOMPARE(qint64(body.size()), size);

    const Result result = send("POST", QStringLiteral("api/p/user/login"), body);

    QVERIFY(result.finished);
    QCOMPARE(result.status, status);
    // Both answers carry datas: the 200 is a failed login, since the body has no phone, and the
    // 413 is the refusal.
    QVERIFY(result.json().contains(QStringLiteral("datas")));
    const StandinRequest logged = m_server->lastRequestTo(QStringLiteral("api/p/user/login"));
    QCOMPARE(logged.method, QStringLiteral("POST"));
    // A refused request is still logged with its method, but its body is left empty.
    QCOMPARE(logged.body.isEmpty(), status == 413);

    QCOMPARE(post(QStringLiteral("lumvane/time"), {}).envelopeStatus(), QStringLiteral("success"));
}

// Rows of raw bytes for rawResponseHead, and the start the server's answer must have. The first
// row declares 10737418240 bytes, ten GiB, so the server must refuse on the header alone.
void TestStandinServer::tooLargeRequestIsRefusedBeforeItIsRead_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QByteArray>("statusLine");

    // A request head with no closing blank line; each row ends it in its own way.
    const QByteArray head = "POST /api/p/user/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n";

    // Only the head is sent: the answer must come before the body, which never does.
    QTest::newRow("declared length above the limit")
        << QList<QByteArray>{head + "Content-Length: 10737418240\r\n\r\n"} << QByteArray("HTTP/1.1 413 ");

    // Sixteen chunks of 0x1000 = 4096 bytes make 65536 bytes, four times the 16 KiB limit the test
    // sets, so the refusal comes while chunks are still being read.
    QList<QByteArray> chunked{head + "Transfer-Encoding: chunked\r\n\r\n"};
    for (int i = 0; i < 16; ++i)
        chunked << "1000\r\n" + QByteArray(0x1000, 'x') + "\r\n";
    chunked << "0\r\n\r\n";
    QTest::newRow("chunked body growing past the limit") << chunked << QByteArray("HTTP/1.1 413 ");

    // Eighty header lines of about 1010 bytes each make a head of roughly 80 KB that never ends;
    // it is refused with 431, not 413.
    QList<QByteArray> endlessHead{head};
    for (int i = 0; i < 80; ++i)
        endlessHead << "X-Pad-" + QByteArray::number(i) + ": " + QByteArray(1000, 'p') + "\r\n";
    QTest::newRow("head without end") << endlessHead << QByteArray("HTTP/1.1 431 ");
}

void TestStandinServer::tooLargeRequestIsRefusedBeforeItIsRead()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QByteArray, statusLine);

    // A limit of 16 KiB, which the chunked row's 64 KiB exceeds.
    m_server->setBodyLimit(16 * 1024);
    const QByteArray answer = rawResponseHead(m_server->port(), pieces);

    QVERIFY2(answer.startsWith(statusLine), answer.constData());
    // Every refusal must close the connection, because the unread rest of the request is still on
    // it.
    QVERIFY(answer.toLower().contains("connection: close"));
    // Even refused requests are logged from their head, including the one whose head never ended.
    QCOMPARE(m_server->lastRequestTo(QStringLiteral("api/p/user/login")).method, QStringLiteral("POST"));
    QCOMPARE(post(QStringLiteral("lumvane/time"), {}).envelopeStatus(), QStringLiteral("success"));
}

// ---- Default routes ------------------------------------------------------------------------------------

void TestStandinServer::unknownPathIs404WithFailureEnvelope_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");

    QTest::newRow("api post") << QByteArray("POST") << "api/p/no/such/thing";
    QTest::newRow("utility post") << QByteArray("POST") << "lumvane/nothing";
    QTest::newRow("page get") << QByteArray("GET") << "/no/such/page";
    // resolved() removes the dot segment, so this asks for data/users.json from the root, and that
    // is not served as a page.
    QTest::newRow("outside the pages") << QByteArray("GET") << "/../data/users.json";
    QTest::newRow("root") << QByteArray("GET") << "/";
}

void TestStandinServer::unknownPathIs404WithFailureEnvelope()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);

    // The token is sent so the api/p row gets past the session check: an unknown path is 404 even
    // for a signed-in client.
    const Result result = send(method, path, {}, {{"X-auth-token", DemoToken.toUtf8()}});

    QCOMPARE(result.status, 404);
    QCOMPARE(result.contentType, QByteArray("application/json"));
    // The same failure envelope and fixed message for every row; only the method and path differ.
    QCOMPARE(result.json(), QJsonObject({{QStringLiteral("status"), QStringLiteral("failure")},
                                         {QStringLiteral("datas"), QStringLiteral("接口不存在")}}));
}

void TestStandinServer::sessionIsRequiredUnderApiP_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("token"); // null: no header
    QTest::addColumn<int>("status");

    const QByteArray demoToken = DemoToken.toUtf8();
    QTest::newRow("details without token") << "api/p/user/details" << QByteArray() << 401;
    // An empty header value counts the same as no header.
    QTest::newRow("details with empty token") << "api/p/user/details" << QByteArray("") << 401;
    QTest::newRow("details with unknown token") << "api/p/user/details" << QByteArray("nope") << 401;
    QTest::newRow("details with demo token") << "api/p/user/details" << demoToken << 200;
    // With a leading slash the path is still the protected one.
    QTest::newRow("details with leading slash") << "/api/p/user/details" << QByteArray() << 401;
    QTest::newRow("logout without token") << "api/p/user/logout" << QByteArray() << 401;
    QTest::newRow("logout with demo token") << "api/p/user/logout" << demoToken << 200;
    // Routes without the check answer 200 even to an empty body, since their failures travel in
    // the envelope.
    QTest::newRow("login needs none") << "api/p/user/login" << QByteArray() << 200;
    QTest::newRow("register needs none") << "api/p/user/register" << QByteArray() << 200;
    QTest::newRow("reset needs none") << "api/p/user/reset/password" << QByteArray() << 200;
    QTest::newRow("utilities need none") << "lumvane/time" << QByteArray() << 200;
    QTest::newRow("statistics need none") << "api/statistics/ios/operate" << QByteArray() << 200;
}

void TestStandinServer::sessionIsRequiredUnderApiP()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, token);
    QFETCH(int, status);

    Headers headers;
    // A null token means no header at all, unlike the row with an empty value.
    if (!token.isNull())
        headers.append({"X-auth-token", token});
    const Result result = post(path, {}, headers);

    QCOMPARE(result.status, status);
    QCOMPARE(result.contentType, QByteArray("application/json"));
    QVERIFY(result.json().contains(QStringLiteral("status")));
    // A 401 must never carry a success envelope.
    if (status == 401)
        QVERIFY(result.envelopeStatus() != QStringLiteral("success"));
}

void TestStandinServer::login_data()
{
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<qint64>("id");       // 0: refused
    QTest::addColumn<QString>("message"); // the refusal's "datas"

    // registration_id and device_token fill the body as a sign-in would, but they are not needed:
    // the phone-as-number row succeeds without them.
    const auto body = [](const QString &phone, const QString &pwd) {
        return QJsonObject{{QStringLiteral("phone"), phone},
                           {QStringLiteral("pwd"), pwd},
                           {QStringLiteral("registration_id"), QStringLiteral("no_simulator_registerID")},
                           {QStringLiteral("device_token"), QStringLiteral("no_simulator_deviceToken")}};
    };
    const QString wrong = QStringLiteral("账号或密码错误");
    QTest::newRow("demo account") << body(DemoPhone, md5(QStringLiteral("123456"))) << DemoId << QString();
    QTest::newRow("second demo account") << body(QStringLiteral("13900139000"), md5(QStringLiteral("654321")))
                                         << qint64(10002) << QString();
    QTest::newRow("wrong password") << body(DemoPhone, md5(QStringLiteral("1234567"))) << qint64(0) << wrong;
    QTest::newRow("password of the other account")
        << body(DemoPhone, md5(QStringLiteral("654321"))) << qint64(0) << wrong;
    // The server compares pwd with the stored hash, so the right password in clear text is refused
    // like a wrong one.
    QTest::newRow("clear-text password") << body(DemoPhone, QStringLiteral("123456")) << qint64(0) << wrong;
    QTest::newRow("unknown phone") << body(QStringLiteral("13700000000"), md5(QStringLiteral("123456"))) << qint64(0)
                                   << wrong;
    // A number for phone is accepted and matched against the demo phone's text.
    QTest::newRow("phone as number") << QJsonObject{{QStringLiteral("phone"), 13800138000.0},
                                                    {QStringLiteral("pwd"), md5(QStringLiteral("123456"))}}
                                     << DemoId << QString();
    // A missing or non-text pwd is a malformed request, answered with a message different from a
    // wrong password's.
    QTest::newRow("no password") << QJsonObject{{QStringLiteral("phone"), DemoPhone}} << qint64(0)
                                 << QStringLiteral("参数错误");
    QTest::newRow("password not text") << QJsonObject{{QStringLiteral("phone"), DemoPhone},
                                                      {QStringLiteral("pwd"), QJsonArray{1}}}
                                       << qint64(0) << QStringLiteral("参数错误");
}

void TestStandinServer::login()
{
    QFETCH(QJsonObject, body);
    QFETCH(qint64, id);
    QFETCH(QString, message);

    const Result result = post(QStringLiteral("api/p/user/login"), body);
    QCOMPARE(result.status, 200);

    if (id == 0) {
        QCOMPARE(result.envelopeStatus(), QStringLiteral("failure"));
        QCOMPARE(result.datas().toString(), message);
        return;
    }
    QCOMPARE(result.envelopeStatus(), QStringLiteral("success"));
    const QJsonObject record = result.datas().toObject();
    QCOMPARE(record.value(QStringLiteral("id")).toInteger(), id);
    // The token in the answer must be non-empty and equal to the one the store holds for the
    // account.
    const QJsonObject stored = m_server->store().accountById(id);
    QVERIFY(!record.value(QStringLiteral("token")).toString().isEmpty());
    QCOMPARE(record.value(QStringLiteral("token")), stored.value(QStringLiteral("token")));
    // Fields read after sign-in must be present, and the password hash must never be.
    for (const char *key : {"user_name", "avatar_url", "phone", "identity"})
        QVERIFY2(record.contains(QLatin1String(key)), key);
    QVERIFY(!record.contains(QStringLiteral("pwd")));
}

void TestStandinServer::userDetailsReturnsTheAskedFields_data()
{
    QTest::addColumn<QJsonValue>("onlyFields");
    QTest::addColumn<QStringList>("keys"); // of "datas"; a refused request when it holds "-"

    QTest::newRow("two fields") << QJsonValue(QJsonArray{QStringLiteral("user_name"), QStringLiteral("phone")})
                                << QStringList{QStringLiteral("phone"), QStringLiteral("user_name")};
    QTest::newRow("wallet fields") << QJsonValue(QJsonArray{QStringLiteral("account_balance"),
                                                            QStringLiteral("is_verify"),
                                                            QStringLiteral("withdraw_type")})
                                   << QStringList{QStringLiteral("account_balance"), QStringLiteral("is_verify"),
                                                  QStringLiteral("withdraw_type")};
    // A field whose stored value is null is still returned, as null.
    QTest::newRow("null valued field") << QJsonValue(QJsonArray{QStringLiteral("bank_card")})
                                       << QStringList{QStringLiteral("bank_card")};
    // An empty list gives an empty object, not the whole record.
    QTest::newRow("empty list") << QJsonValue(QJsonArray{}) << QStringList{};
    QTest::newRow("unknown field left out")
        << QJsonValue(QJsonArray{QStringLiteral("no_such"), QStringLiteral("fans_count")})
        << QStringList{QStringLiteral("fans_count")};
    // pwd is dropped even when asked for by name, leaving nothing.
    QTest::newRow("password hash never given") << QJsonValue(QJsonArray{QStringLiteral("pwd")}) << QStringList{};
    // onlyFields must be an array; a plain string is refused.
    QTest::newRow("not a list") << QJsonValue(QStringLiteral("user_name")) << QStringList{QStringLiteral("-")};
}

void TestStandinServer::userDetailsReturnsTheAskedFields()
{
    QFETCH(QJsonValue, onlyFields);
    QFETCH(QStringList, keys);

    const Result result =
        postSignedIn(QStringLiteral("api/p/user/details"), {{QStringLiteral("onlyFields"), onlyFields}});

    if (keys == QStringList{QStringLiteral("-")}) {
        QCOMPARE(result.envelopeStatus(), QStringLiteral("failure"));
        return;
    }
    QCOMPARE(result.envelopeStatus(), QStringLiteral("success"));
    const QJsonObject datas = result.datas().toObject();
    // keys() is sorted, so the expected lists are written in alphabetical order; the two-field row
    // asks for them in the other order.
    QCOMPARE(datas.keys(), keys);
    const QJsonObject stored = m_server->store().accountById(DemoId);
    // Each returned value must equal the stored one, null included.
    for (const QString &key : keys)
        QCOMPARE(datas.value(key), stored.value(key));
}

void TestStandinServer::userDetailsWithoutFieldListReturnsWholeRecord()
{
    const Result result = postSignedIn(QStringLiteral("api/p/user/details"), {});

    QCOMPARE(result.envelopeStatus(), QStringLiteral("success"));
    // publicRecord is the stored account without its private fields; the whole-record answer must
    // equal it exactly.
    QCOMPARE(result.datas().toObject(), DemoStore::publicRecord(m_server->store().accountById(DemoId)));
    QVERIFY(!result.datas().toObject().contains(QStringLiteral("pwd")));
}

// The token is in the record only when the asked id is the caller's own; another account's record
// carries neither token nor password.
void TestStandinServer::photographerRecordShowsTheTokenOnlyToItsOwner()
{
    const Result own = postSignedIn(QStringLiteral("api/p/user/plaza/photographer"), {{QStringLiteral("id"), DemoId}});
    QCOMPARE(own.envelopeStatus(), QStringLiteral("success"));
    QCOMPARE(own.datas().toObject().value(QStringLiteral("token")).toString(), DemoToken);

    const qint64 otherId = 10002;
    const Result other =
        postSignedIn(QStringLiteral("api/p/user/plaza/photographer"), {{QStringLiteral("id"), otherId}});
    QCOMPARE(other.envelopeStatus(), QStringLiteral("success"));
    QCOMPARE(other.datas().toObject().value(QStringLiteral("id")).toInteger(), otherId);
    QVERIFY(!other.datas().toObject().contains(QStringLiteral("token")));
    QVERIFY(!other.datas().toObject().contains(QStringLiteral("pwd")));
}

void TestStandinServer::registrationAcceptsOnlyTheDemoSmsCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("accepted");

    // 1234 and 123456 pass; other codes are refused with the same message.
    QTest::newRow("four-digit demo code") << "1234" << true;
    QTest::newRow("six-digit demo code") << "123456" << true;
    QTest::newRow("other four digits") << "0000" << false;
    // 12345 shows the code is matched whole, not by prefix.
    QTest::newRow("prefix of the demo code") << "12345" << false;
}

void TestStandinServer::registrationAcceptsOnlyTheDemoSmsCodes()
{
    QFETCH(QString, code);
    QFETCH(bool, accepted);

    const QString phone = QStringLiteral("13700001111");
    const Result result =
        post(QStringLiteral("api/p/user/register"), {{QStringLiteral("phone"), phone},
                                                     {QStringLiteral("pwd"), md5(QStringLiteral("abc123"))},
                                                     {QStringLiteral("code"), code},
                                                     {QStringLiteral("identity"), -1},
                                                     {QStringLiteral("register_source"), 0}});

    QCOMPARE(result.envelopeStatus(), accepted ? QStringLiteral("success") : QStringLiteral("failure"));
    // A refused registration creates no account in the store.
    QCOMPARE(m_server->store().accountByPhone(phone).isEmpty(), !accepted);
    if (!accepted)
        QCOMPARE(result.datas().toString(), QStringLiteral("验证码错误"));
}

void TestStandinServer::registeredAccountCanSignIn()
{
    const QString phone = QStringLiteral("13700002222");
    const QString pwd = md5(QStringLiteral("abc123"));
    const QJsonObject registration{{QStringLiteral("phone"), phone},
                                   {QStringLiteral("pwd"), pwd},
                                   {QStringLiteral("code"), QStringLiteral("1234")},
                                   {QStringLiteral("identity"), 2},
                                   {QStringLiteral("register_source"), 0}};

    const Result registered = post(QStringLiteral("api/p/user/register"), registration);
    QCOMPARE(registered.envelopeStatus(), QStringLiteral("success"));
    const QJsonObject record = registered.datas().toObject();
    QCOMPARE(record.value(QStringLiteral("phone")).toString(), phone);
    QCOMPARE(record.value(QStringLiteral("identity")).toInt(), 2);
    // A new account gets an id above the demo account's.
    QVERIFY(record.value(QStringLiteral("id")).toInteger() > DemoId);

    const Result signedIn =
        post(QStringLiteral("api/p/user/login"), {{QStringLiteral("phone"), phone}, {QStringLiteral("pwd"), pwd}});
    QCOMPARE(signedIn.envelopeStatus(), QStringLiteral("success"));
    // Signing in returns the token created at registration.
    QCOMPARE(signedIn.datas().toObject().value(QStringLiteral("token")), record.value(QStringLiteral("token")));
    QCOMPARE(signedIn.datas().toObject().value(QStringLiteral("id")), record.value(QStringLiteral("id")));

    // That token is at once accepted by a session route.
    const Result details = post(QStringLiteral("api/p/user/details"), {},
                                {{"X-auth-token", record.value(QStringLiteral("token")).toString().toUtf8()}});
    QCOMPARE(details.datas().toObject().value(QStringLiteral("phone")).toString(), phone);

    // The same phone a second time is refused, even with a valid code.
    const Result again = post(QStringLiteral("api/p/user/register"), registration);
    QCOMPARE(again.envelopeStatus(), QStringLiteral("failure"));
    QCOMPARE(again.datas().toString(), QStringLiteral("该手机号已注册"));
}

void TestStandinServer::smsCodeRequestsCheckTheAccountExists_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("message"); // empty: success

    QTest::newRow("register new number") << "lumvane/sms/register"
                                         << "13700003333" << QString();
    QTest::newRow("register taken number") << "lumvane/sms/register" << DemoPhone << QStringLiteral("该手机号已注册");
    QTest::newRow("reset known number") << "lumvane/sms/reset/password" << DemoPhone << QString();
    QTest::newRow("reset unknown number") << "lumvane/sms/reset/password"
                                          << "13700003333" << QStringLiteral("该手机号未注册");
    // A number of the wrong form is refused before any account lookup.
    QTest::newRow("malformed number") << "lumvane/sms/register"
                                      << "1234" << QStringLiteral("请输入正确的手机号");
}

void TestStandinServer::smsCodeRequestsCheckTheAccountExists()
{
    QFETCH(QString, path);
    QFETCH(QString, phone);
    QFETCH(QString, message);

    const Result result = post(path, {{QStringLiteral("phone"), phone}});

    QCOMPARE(result.envelopeStatus(), message.isEmpty() ? QStringLiteral("success") : QStringLiteral("failure"));
    if (!message.isEmpty())
        QCOMPARE(result.datas().toString(), message);
}

void TestStandinServer::passwordResetReplacesThePassword()
{
    const QString newPwd = md5(QStringLiteral("newpass1"));
    // Returns only the envelope status of a sign-in with DemoPhone and the given hash.
    const auto signIn = [&](const QString &pwd) {
        return post(QStringLiteral("api/p/user/login"),
                    {{QStringLiteral("phone"), DemoPhone}, {QStringLiteral("pwd"), pwd}})
            .envelopeStatus();
    };

    // A wrong code is refused and leaves the old password working.
    const Result wrongCode =
        post(QStringLiteral("api/p/user/reset/password"), {{QStringLiteral("phone"), DemoPhone},
                                                           {QStringLiteral("pwd"), newPwd},
                                                           {QStringLiteral("code"), QStringLiteral("9999")}});
    QCOMPARE(wrongCode.envelopeStatus(), QStringLiteral("failure"));
    QCOMPARE(signIn(md5(QStringLiteral("123456"))), QStringLiteral("success"));

    const Result reset =
        post(QStringLiteral("api/p/user/reset/password"), {{QStringLiteral("phone"), DemoPhone},
                                                           {QStringLiteral("pwd"), newPwd},
                                                           {QStringLiteral("code"), QStringLiteral("1234")}});
    QCOMPARE(reset.envelopeStatus(), QStringLiteral("success"));
    // After the reset, only the new hash signs in.
    QCOMPARE(signIn(md5(QStringLiteral("123456"))), QStringLiteral("failure"));
    QCOMPARE(signIn(newPwd), QStringLiteral("success"));
}

void TestStandinServer::passwordChangeNeedsTheOldPassword()
{
    const QString newPwd = md5(QStringLiteral("changed99"));
    const Result wrongOld =
        postSignedIn(QStringLiteral("api/p/user/modify/password"),
                     {{QStringLiteral("old_pwd"), md5(QStringLiteral("nope"))}, {QStringLiteral("new_pwd"), newPwd}});
    QCOMPARE(wrongOld.envelopeStatus(), QStringLiteral("failure"));

    const Result changed =
        postSignedIn(QStringLiteral("api/p/user/modify/password"),
                     {{QStringLiteral("old_pwd"), md5(QStringLiteral("123456"))}, {QStringLiteral("new_pwd"), newPwd}});
    QCOMPARE(changed.envelopeStatus(), QStringLiteral("success"));
    // Checked in the store directly rather than by signing in.
    QVERIFY(m_server->store().checkPassword(DemoPhone, newPwd));
    QVERIFY(!m_server->store().checkPassword(DemoPhone, md5(QStringLiteral("123456"))));
}

// Only profile fields are written: user_name and the notice flag are stored, while id, token,
// phone and pwd in the same body are ignored.
void TestStandinServer::profileChangeLeavesIdentityFieldsAlone()
{
    const Result result =
        postSignedIn(QStringLiteral("api/p/user/modify"), {{QStringLiteral("user_name"), QStringLiteral("新名字")},
                                                           {QStringLiteral("wx_notice_order"), true},
                                                           {QStringLiteral("id"), 1},
                                                           {QStringLiteral("token"), QStringLiteral("stolen")},
                                                           {QStringLiteral("phone"), QStringLiteral("13000000000")},
                                                           {QStringLiteral("pwd"), md5(QStringLiteral("x"))}});

    QCOMPARE(result.envelopeStatus(), QStringLiteral("success"));
    const QJsonObject stored = m_server->store().accountById(DemoId);
    QCOMPARE(stored.value(QStringLiteral("user_name")).toString(), QStringLiteral("新名字"));
    QCOMPARE(stored.value(QStringLiteral("wx_notice_order")), QJsonValue(true));
    // Token, phone and password keep their demo values, and the account is still found under
    // DemoId, so its id did not change either.
    QCOMPARE(stored.value(QStringLiteral("token")).toString(), DemoToken);
    QCOMPARE(stored.value(QStringLiteral("phone")).toString(), DemoPhone);
    QVERIFY(m_server->store().checkPassword(DemoPhone, md5(QStringLiteral("123456"))));
}

void TestStandinServer::versionCheck_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("update");
    QTest::addColumn<bool>("force");

    // Demo data: latest 1.0.0, minimum 0.9.0.
    QTest::newRow("latest") << "1.0.0" << false << false;
    // Missing parts count as zero, so 1.0 equals 1.0.0.
    QTest::newRow("latest, short form") << "1.0" << false << false;
    QTest::newRow("newer patch") << "1.0.1" << false << false;
    QTest::newRow("newer major") << "2" << false << false;
    // Parts are compared as numbers: 10 is above 0, so 1.0.10 is newer than 1.0.0.
    QTest::newRow("numeric, not textual, order") << "1.0.10" << false << false;
    QTest::newRow("older patch") << "0.9.9" << true << false;
    // The minimum itself needs an update but not a forced one; only versions below it force.
    QTest::newRow("exactly the minimum") << "0.9.0" << true << false;
    QTest::newRow("below the minimum") << "0.8.5" << true << true;
}

void TestStandinServer::versionCheck()
{
    QFETCH(QString, version);
    QFETCH(bool, update);
    QFETCH(bool, force);

    const Result result = post(QStringLiteral("lumvane/bb"), {{QStringLiteral("bb"), version}});

    QCOMPARE(result.envelopeStatus(), QStringLiteral("success"));
    const QJsonObject datas = result.datas().toObject();
    // Both flags must be JSON booleans; a 0 or 1 would fail the comparison.
    QCOMPARE(datas.value(QStringLiteral("is_update")), QJsonValue(update));
    QCOMPARE(datas.value(QStringLiteral("is_force_update")), QJsonValue(force));
    QVERIFY(!datas.value(QStringLiteral("title")).toString().isEmpty());
    QVERIFY(datas.value(QStringLiteral("update_info")).isString());
}

void TestStandinServer::serverTimeIsMillisecondsSince1970()
{
    // before and after bracket the request, so the server's reading, in milliseconds since 1970,
    // must lie between them.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const Result result = post(QStringLiteral("lumvane/time"), {});
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    QCOMPARE(result.envelopeStatus(), QStringLiteral("success"));
    QVERIFY(result.datas().isDouble());
    const qint64 time = result.datas().toInteger();
    QVERIFY2(time >= before && time <= after, QByteArray::number(time).constData());
}

void TestStandinServer::operationReportIsRecorded()
{
    const QJsonObject event{{QStringLiteral("user_id"), QStringLiteral("10001")},
                            {QStringLiteral("type"), QStringLiteral("00001")},
                            {QStringLiteral("version"), QStringLiteral("1.0.0")},
                            {QStringLiteral("external_data"), QJsonObject{{QStringLiteral("wid"), 7}}}};

    const Result result = post(QStringLiteral("api/statistics/ios/operate"), event);

    QCOMPARE(result.envelopeStatus(), QStringLiteral("success"));
    // One post appends exactly one entry to the operations list under statistics, equal to the
    // body sent, nested object included.
    const QJsonArray operations = m_server->store().list(QStringLiteral("statistics"), QStringLiteral("operations"));
    QCOMPARE(operations.size(), 1);
    QCOMPARE(operations.first().toObject(), event);
}

void TestStandinServer::webPagesAreServedAsUtf8Html_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");

    QTest::newRow("user agreement") << "/rule" << QStringLiteral("用户协议");
    QTest::newRow("help") << "/questions/index" << QStringLiteral("使用帮助");
    QTest::newRow("order process") << "/questions/order/process" << QStringLiteral("订单流程");
    QTest::newRow("order task guide") << "/task/order" << QStringLiteral("订单任务");
    QTest::newRow("scan page") << "/scan" << QStringLiteral("扫码");
    // The query does not change which page is served.
    QTest::newRow("WeChat binding with id") << "/bindWechat?id=10001" << QStringLiteral("绑定微信");
}

void TestStandinServer::webPagesAreServedAsUtf8Html()
{
    QFETCH(QString, path);
    QFETCH(QString, title);

    const Result result = send("GET", path);

    QCOMPARE(result.status, 200);
    // The whole content type is compared, charset included.
    QCOMPARE(result.contentType, QByteArray("text/html; charset=utf-8"));
    const QString page = QString::fromUtf8(result.body);
    QVERIFY(page.contains(QLatin1String("<html")));
    // On failure, the first 300 characters of the page are printed.
    QVERIFY2(page.contains(title), qPrintable(page.left(300)));
}

// setDataDirectory swaps the built-in data for files in a folder. A missing folder is refused and
// the built-in data stays; a file that does not parse is reported in loadErrors while the other
// files load.
void TestStandinServer::dataDirectoryReplacesTheBuiltInData()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A failed QVERIFY inside this lambda ends only the lambda, not the test.
    const auto write = [&](const QString &name, const QJsonObject &content) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(content).toJson());
    };
    // Version 1.0.0 is below this latest of 2.0.0, so is_update turns true once the folder is
    // loaded.
    write(QStringLiteral("versions.json"),
          {{QStringLiteral("latest"), QStringLiteral("2.0.0")}, {QStringLiteral("title"), QStringLiteral("新版本")}});
    // This single account replaces the built-in ones, so the demo account can no longer sign in
    // afterwards.
    write(QStringLiteral("users.json"),
          {{QStringLiteral("accounts"),
            QJsonArray{QJsonObject{{QStringLiteral("id"), 7},
                                   {QStringLiteral("phone"), QStringLiteral("13500000000")},
                                   {QStringLiteral("pwd"), md5(QStringLiteral("secret1"))},
                                   {QStringLiteral("token"), QStringLiteral("folder-token")}}}}});
    QFile broken(dir.filePath(QStringLiteral("broken.json")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // A file that does not parse, to show that one bad file does not stop the others from loading.
    broken.write("{ not json");
    broken.close();

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("missing: no such folder")));
    // The refusal leaves the built-in versions in effect: 1.0.0 still needs no update.
    QVERIFY(!m_server->setDataDirectory(dir.filePath(QStringLiteral("missing"))));
    QCOMPARE(post(QStringLiteral("lumvane/bb"), {{QStringLiteral("bb"), QStringLiteral("1.0.0")}})
                 .datas()
                 .toObject()
                 .value(QStringLiteral("is_update")),
             QJsonValue(false));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("broken.json")));
    QVERIFY(m_server->setDataDirectory(dir.path()));
    // Exactly one error, the one for broken.json.
    QCOMPARE(m_server->store().loadErrors().size(), 1);

    QCOMPARE(post(QStringLiteral("lumvane/bb"), {{QStringLiteral("bb"), QStringLiteral("1.0.0")}})
                 .datas()
                 .toObject()
                 .value(QStringLiteral("is_update")),
             QJsonValue(true));
    const Result signedIn =
        post(QStringLiteral("api/p/user/login"), {{QStringLiteral("phone"), QStringLiteral("13500000000")},
                                                  {QStringLiteral("pwd"), md5(QStringLiteral("secret1"))}});
    QCOMPARE(signedIn.datas().toObject().value(QStringLiteral("token")).toString(), QStringLiteral("folder-token"));
    QCOMPARE(post(QStringLiteral("api/p/user/login"),
                  {{QStringLiteral("phone"), DemoPhone}, {QStringLiteral("pwd"), md5(QStringLiteral("123456"))}})
                 .envelopeStatus(),
             QStringLiteral("failure"));
}

// Provides the application object and the event loop that waitFor, rawResponseHead and the signal
// spies depend on.
QTEST_MAIN(TestStandinServer)
#include "tst_standinserver.moc"
