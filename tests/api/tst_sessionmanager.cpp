// The API client's core: the reply convention, the 401 rule, the session header and the account requests.
#include "api/QORHTTPSessionManager.h"
#include "bigbodyserver.h"
#include "frame/LVGlobalHelper.h"
#include "frame/LVUserSession.h"
#include "platform/notificationcenter.h"
#include "platform/userdefaults.h"
#include "rawreplyserver.h"
#include "testapp.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>

namespace {

// Records whichever callback ran first. Tests assign the whole struct from inside a success or
// failure lambda, so `kind` says which one fired, and only the matching `reply` or `error` member
// carries anything.
struct Outcome
{
    // The wait loops poll this flag. It stays false when no callbacks were passed or none fired,
    // and the "none" expectation checks exactly that.
    bool done = false;
    QString kind;            // "success" or "failure"
    QJsonValue reply;
    HTTPError error;
};

// Threads of the process that the network access manager runs its connections on.
// The ids of the process's network threads. Ids, not a count: a client ended by an earlier test may still be
// winding its thread down while this one starts its own.
QSet<QString> networkThreads()
{
    QSet<QString> ids;
    // Each entry under /proc/self/task is one thread of this process, named by its id. Its comm
    // file holds the thread's name, which Linux cuts to 15 characters; that is why the match is
    // against a truncated name.
    for (const QString &task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        // A task whose comm file cannot be opened, such as a thread that exited between the
        // listing and the read, is skipped rather than counted.
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "QNetworkAccessM")
            ids.insert(task);
    }
    // Returns an empty set where /proc is absent, so the thread test's count of newly started
    // threads would then be zero.
    return ids;
}

} // namespace

// Every test builds its own TestApp and then works through the process-wide default manager.
// m_posts401 counts the HTTP_401_ERROR notifications seen during the current row.
class TestSessionManager : public QObject
{
    Q_OBJECT

    int m_posts401 = 0;
    // Used only as the key under which the 401 observer is registered in init and removed in
    // cleanup.
    QObject m_observer;

    // Returns whether the server recorded at least `count` requests to `path` within waitFor's
    // limit. A `count` above one lets a caller wait for a repeat request.
    static bool waitForRequest(TestApp &app, const QString &path, int count = 1)
    {
        return app.waitFor([&] { return app.requestsTo(path).size() >= count; });
    }

private slots:
    // Runs before each row: it zeroes the counter and subscribes. Cleanup removes the subscription
    // after the row, so each row counts only notifications posted during its own run.
    void init()
    {
        m_posts401 = 0;
        NotificationCenter::defaultCenter().addObserver(&m_observer, "HTTP_401_ERROR",
                                                        [this](const Notification &) { ++m_posts401; });
    }
    void cleanup() { NotificationCenter::defaultCenter().removeObserver(&m_observer); }

    // throughRule chooses POST, which applies the 401 rule, or _basePOST, which does not. status,
    // contentType and body shape the reply, and drop closes the connection instead of answering.
    // expected encodes the outcome, and posts is the number of 401 notifications the row should
    // see.
    void replyConvention_data()
    {
        QTest::addColumn<bool>("throughRule");
        QTest::addColumn<bool>("withCallbacks");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("expected");   // "success:<status text>", "failure:<kind>", "none"
        QTest::addColumn<int>("posts");

        // The 401 rows also send this valid envelope, so that the final comparison with
        // sessionExpiredReply() proves the caller gets the substitute reply and not this body.
        const QByteArray ok = R"({"status":"success","datas":{"id":1}})";
        // Through the rule, a 401 becomes a success with one notification. The text after
        // "success:" is empty, so the status check only requires the substitute's "status" to read
        // as an empty string.
        QTest::newRow("401 with callbacks") << true << true << 401 << QByteArray("application/json") << ok << false
                                            << "success:" << 1;
        QTest::newRow("401 with an html body") << true << true << 401 << QByteArray("text/html") << QByteArray("<h1>")
                                               << false << "success:" << 1;
        // With no callbacks there is nothing to observe except the notification; "none" then
        // asserts that no callback ever set `done`.
        QTest::newRow("401 fire and forget") << true << false << 401 << QByteArray("application/json") << ok << false
                                             << "none" << 1;
        // The body is one byte plus the envelope over maxReplyBytes. A 200 of this size would fail
        // as a network failure, but a 401 still yields the substitute reply, so the body is never
        // judged.
        QTest::newRow("401 with a body beyond the reply limit")
            << true << true << 401 << QByteArray("application/json")
            << QByteArray(QORHTTPSessionManager::maxReplyBytes + 1, ' ') + ok << false << "success:" << 1;
        // _basePOST skips the rule, so the same 401 is an ordinary Status failure and nothing is
        // posted.
        QTest::newRow("401 past the rule") << false << true << 401 << QByteArray("application/json") << ok << false
                                           << "failure:status" << 0;
        QTest::newRow("json") << true << true << 200 << QByteArray("application/json") << ok << false
                              << "success:success" << 0;
        // A text/html type with a JSON body is parsed as JSON, and so is text/javascript below. An
        // image/png type fails as ContentType even with the same body.
        QTest::newRow("html holding json") << true << true << 200 << QByteArray("text/html; charset=utf-8") << ok
                                           << false << "success:success" << 0;
        QTest::newRow("text/javascript") << true << true << 200 << QByteArray("text/javascript") << ok << false
                                         << "success:success" << 0;
        // A "failure" envelope is still a transport success: it reaches the success callback, and
        // the caller reads its status.
        QTest::newRow("refusal") << true << true << 200 << QByteArray("application/json")
                                 << QByteArray(R"({"status":"failure","datas":"账号或密码错误"})") << false
                                 << "success:failure" << 0;
        QTest::newRow("not json") << true << true << 200 << QByteArray("application/json") << QByteArray("<html>")
                                  << false << "failure:notjson" << 0;
        // Two concatenated objects fail as NotJSON, so the entire body must be a single JSON
        // document, not just begin with one.
        QTest::newRow("json with trailing junk") << true << true << 200 << QByteArray("application/json")
                                                 << QByteArray("{} {}") << false << "failure:notjson" << 0;
        // Any non-2xx status other than a 401 handled through the rule fails as Status, whatever
        // the body holds.
        QTest::newRow("status 500") << true << true << 500 << QByteArray("application/json") << ok << false
                                    << "failure:status" << 0;
        QTest::newRow("status 404") << true << true << 404 << QByteArray("text/html") << QByteArray("x") << false
                                    << "failure:status" << 0;
        QTest::newRow("wrong content type") << true << true << 200 << QByteArray("image/png") << ok << false
                                            << "failure:contenttype" << 0;
        QTest::newRow("dropped connection") << true << true << 200 << QByteArray("application/json") << ok << true
                                            << "failure:network" << 0;
    }

    void replyConvention()
    {
        QFETCH(bool, throughRule);
        QFETCH(bool, withCallbacks);
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, expected);
        QFETCH(int, posts);

        TestApp app;
        // Builds a reply from the row's exact bytes, type and status. Setting drop makes the
        // server close the connection instead of answering.
        StandinReply reply = StandinReply::raw(body, contentType, status);
        reply.drop = drop;
        app.server().queueReply("api/p/test", reply);

        Outcome outcome;
        // Left empty for the fire-and-forget row; other tests pass {} in the same position.
        SuccessHandler success;
        FailedHandler failure;
        if (withCallbacks) {
            success = [&](const QJsonValue &value) { outcome = {true, "success", value, {}}; };
            failure = [&](const HTTPError &error) { outcome = {true, "failure", {}, error}; };
        }
        auto *manager = QORHTTPSessionManager::defaultManager();
        if (throughRule)
            manager->POST("api/p/test", QJsonObject{{"a", 1}}, success, failure);
        else
            manager->_basePOST("api/p/test", QJsonObject{{"a", 1}}, success, failure);

        if (withCallbacks) {
            QVERIFY(app.waitFor([&] { return outcome.done; }));
        } else {
            // Without callbacks the notification is the only sign of completion, so only a row
            // that posts can run without callbacks.
            QVERIFY(app.waitFor([&] { return m_posts401 > 0; }));
        }
        // Lets any further queued notification or late callback arrive before counting, so a
        // double post would show up as 2.
        app.processEvents();
        QCOMPARE(m_posts401, posts);

        if (expected == "none") {
            QVERIFY(!outcome.done);
        } else if (expected.startsWith("success:")) {
            QCOMPARE(outcome.kind, QStringLiteral("success"));
            // "success:" and "failure:" are both 8 characters long, so mid(8) yields the status
            // text or the error-kind name; for example, "failure:notjson" gives "notjson".
            QCOMPARE(outcome.reply["status"].toString(), expected.mid(8));
            // Every 401 row, including the html and oversized ones, must produce the same
            // substitute object.
            if (status == 401)
                QCOMPARE(outcome.reply.toObject(), sessionExpiredReply());
        } else {
            QCOMPARE(outcome.kind, QStringLiteral("failure"));
            const QMap<QString, HTTPError::Kind> kinds{{"status", HTTPError::Kind::Status},
                                                       {"notjson", HTTPError::Kind::NotJSON},
                                                       {"contenttype", HTTPError::Kind::ContentType},
                                                       {"network", HTTPError::Kind::Network}};
            // Both sides are compared as int. The map turns the table's names into HTTPError
            // kinds.
            QCOMPARE(int(outcome.error.kind), int(kinds.value(expected.mid(8))));
        }
    }

    // A 401 speaks of the session its request went out under: when that session has ended (or another began)
    // before the answer, nothing is posted, so a user who signed out meanwhile does not get the sign-in landing
    // back; the caller still gets the substitute reply.
    void a401OfAnEndedSession_data()
    {
        // sentWith is the token active when the request leaves, and answeredUnder is the one
        // active when the 401 returns; an empty string means signed out.
        QTest::addColumn<QString>("sentWith");
        QTest::addColumn<QString>("answeredUnder");
        QTest::addColumn<int>("posts");
        QTest::newRow("the same session") << "t-9" << "t-9" << 1;
        QTest::newRow("signed out meanwhile") << "t-9" << QString() << 0;
        QTest::newRow("another session meanwhile") << "t-9" << "t-10" << 0;
        QTest::newRow("signed in meanwhile") << QString() << "t-9" << 0;
        // Both sides signed out count as the same session, so the 401 is posted.
        QTest::newRow("signed out all along") << QString() << QString() << 1;
    }

    void a401OfAnEndedSession()
    {
        QFETCH(QString, sentWith);
        QFETCH(QString, answeredUnder);
        QFETCH(int, posts);
        TestApp app;
        auto *manager = QORHTTPSessionManager::defaultManager();
        // An empty token removes the header. Otherwise the record is stored before setXAuthToken,
        // which takes no token argument; the header check after the send confirms which token went
        // out.
        auto useToken = [&](const QString &token) {
            if (token.isEmpty()) {
                manager->removeXAuthToken();
                return;
            }
            UserDefaults::standard().setObject("userInfomation", QVariantMap{{"token", token}, {"id", 7}});
            manager->setXAuthToken();
        };
        useToken(sentWith);
        StandinReply expired = StandinReply::envelope("failure", "身份认证已失效，请重新登陆");
        expired.status = 401;
        // The 300 ms delay opens a window in which the session is switched after the request has
        // gone out but before its answer arrives.
        expired.delayMs = 300;
        app.server().queueReply("api/p/test", expired);
        Outcome outcome;
        manager->POST("api/p/test", QJsonObject{{"a", 1}},
                      [&](const QJsonValue &value) { outcome = {true, "success", value, {}}; },
                      [&](const HTTPError &error) { outcome = {true, "failure", {}, error}; });
        // Waiting for the server to see the request ensures it left under sentWith before the
        // switch.
        QVERIFY(waitForRequest(app, "api/p/test"));
        QCOMPARE(app.requestsTo("api/p/test").first().header("X-auth-token"), sentWith.toLatin1());
        useToken(answeredUnder);
        QVERIFY(app.waitFor([&] { return outcome.done; }));
        app.processEvents();
        QCOMPARE(m_posts401, posts);
        // In every row the caller gets the substitute success; only the notification depends on
        // whether the session changed.
        QCOMPARE(outcome.kind, QStringLiteral("success"));
        QCOMPARE(outcome.reply.toObject(), sessionExpiredReply());
    }

    // A connection that closes before the reply, whether before its first byte or after its head, ends the request
    // in the failure callback. A single drop is queued: were the request sent again, the second would get the
    // stand-in's normal answer and succeed.
    void aRequestIsSentAtMostOnce_data()
    {
        // warm says whether an earlier request left a kept-alive connection open for the dropped
        // one to reuse; withBody chooses between a JSON body and none.
        QTest::addColumn<StandinReply::DropPoint>("point");
        QTest::addColumn<bool>("warm");
        QTest::addColumn<bool>("withBody");
        using P = StandinReply::DropPoint;
        QTest::newRow("before any byte, kept-alive connection") << P::BeforeAnyByte << true << true;
        QTest::newRow("before any byte, new connection") << P::BeforeAnyByte << false << true;
        QTest::newRow("before any byte, no body") << P::BeforeAnyByte << true << false;
        QTest::newRow("after the head") << P::AfterHead << true << true;
        QTest::newRow("after the head, no body") << P::AfterHead << false << false;
    }

    void aRequestIsSentAtMostOnce()
    {
        QFETCH(StandinReply::DropPoint, point);
        QFETCH(bool, warm);
        QFETCH(bool, withBody);
        TestApp app;
        auto *manager = QORHTTPSessionManager::defaultManager();
        // Answering one request first leaves an open connection, so the drop then happens on a
        // reused connection. The cold rows open a fresh one.
        if (warm) {
            bool answered = false;
            manager->POST("lumvane/time", std::nullopt, [&](const QJsonValue &) { answered = true; }, {});
            QVERIFY(app.waitFor([&] { return answered; }));
        }
        // Only the login path gets the drop, and only once.
        app.server().queueReply("api/p/user/login", StandinReply::dropped(point));
        int successes = 0;
        QList<HTTPError> failures;
        manager->POST("api/p/user/login", withBody ? Parameters(QJsonObject{{"phone", "13800138000"}}) : std::nullopt,
                      [&](const QJsonValue &) { ++successes; }, [&](const HTTPError &e) { failures << e; });
        QVERIFY(app.waitFor([&] { return successes + failures.size() > 0; }));
        QTest::qWait(100);   // room for a second send, were there one
        // Exactly one arrival at the server, together with one Network failure and no success,
        // shows that the request was never sent again.
        QCOMPARE(app.requestsTo("api/p/user/login").size(), 1);
        QCOMPARE(successes, 0);
        QCOMPARE(failures.size(), 1);
        QCOMPARE(int(failures.first().kind), int(HTTPError::Kind::Network));
        QCOMPARE(m_posts401, 0);

        // The next request goes out normally.
        bool answered = false;
        // A request after the drop still completes, so the broken connection leaves the manager
        // usable.
        manager->POST("lumvane/time", std::nullopt, [&](const QJsonValue &) { answered = true; }, {});
        QVERIFY(app.waitFor([&] { return answered; }));
    }

    // A redirect from the API server is followed only within its own origin (scheme, host and port); to anywhere
    // else it is a failure and nothing is sent there, so the session token never leaves the API server.
    void redirectsStayWithinTheAPIServer_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("target");   // "port", "host" or "same"
        // Four redirect codes, each with three targets, make twelve rows.
        for (int status : {301, 302, 307, 308}) {
            const QByteArray code = QByteArray::number(status);
            QTest::newRow(code + " to another port") << status << "port";
            QTest::newRow(code + " to another host") << status << "host";
            QTest::newRow(code + " within the API server") << status << "same";
        }
    }

    void redirectsStayWithinTheAPIServer()
    {
        QFETCH(int, status);
        QFETCH(QString, target);
        TestApp app;
        StandinServer other;
        QVERIFY(other.start());
        // The record is written before defaultManager() is called at the POST, which re-reads it,
        // so the first request carries t-9.
        UserDefaults::standard().setObject("userInfomation", QVariantMap{{"token", "t-9"}, {"id", 7}});

        // "port" points at the second server; "host" is the API server under the name localhost, a
        // different origin that reaches the same process; "same" is the API server itself.
        QUrl to = target == "port" ? other.baseUrl() : app.server().baseUrl();
        if (target == "host")
            to.setHost(QStringLiteral("localhost"));
        to = to.resolved(QUrl(QStringLiteral("api/p/to")));
        app.server().queueReply("api/p/from", StandinReply::redirect(status, to));
        // Both servers have a success queued for api/p/to, so a redirect followed off-origin would
        // succeed and fail the failure branch.
        app.server().queueReply("api/p/to", StandinReply::success(QStringLiteral("moved")));
        other.queueReply("api/p/to", StandinReply::success(QStringLiteral("moved")));

        Outcome outcome;
        QORHTTPSessionManager::defaultManager()->POST(
            "api/p/from", QJsonObject{{"a", 1}}, [&](const QJsonValue &v) { outcome = {true, "success", v, {}}; },
            [&](const HTTPError &e) { outcome = {true, "failure", {}, e}; });
        QVERIFY(app.waitFor([&] { return outcome.done; }));
        app.processEvents();

        // authority() is host:port. Every request that carries the token, on either server, must
        // have named the API server in its Host header, so a request reaching it through
        // "localhost" with the token would fail here.
        const QByteArray apiHost = app.server().baseUrl().authority().toLatin1();
        const QList<StandinRequest> all = app.server().requests() + other.requests();
        for (const StandinRequest &request : all)
            if (request.hasHeader("x-auth-token"))
                QCOMPARE(request.header("host"), apiHost);
        if (target == "same") {
            QCOMPARE(outcome.kind, QStringLiteral("success"));
            QCOMPARE(outcome.reply["datas"].toString(), QStringLiteral("moved"));
            const QList<StandinRequest> arrived = app.requestsTo("api/p/to");
            QCOMPARE(arrived.size(), 1);
            QCOMPARE(arrived.first().header("x-auth-token"), QByteArray("t-9"));
            // 301 and 302 may change the method, so only 307 and 308 are checked for POST and the
            // original body.
            if (status == 307 || status == 308) {   // these keep the method and the body
                QCOMPARE(arrived.first().method, QStringLiteral("POST"));
                QCOMPARE(arrived.first().body, QByteArray(R"({"a":1})"));
            }
        } else {
            // An off-origin redirect is reported as a Status failure carrying the 3xx code itself,
            // and api/p/to is never requested on either server.
            QCOMPARE(outcome.kind, QStringLiteral("failure"));
            QCOMPARE(int(outcome.error.kind), int(HTTPError::Kind::Status));
            QCOMPARE(outcome.error.httpStatus, status);
            QVERIFY(app.requestsTo("api/p/to").isEmpty());
            QVERIFY(other.requests().isEmpty());
        }
    }

    // A token that would break the header apart is not sent at all; a printable one is sent as it is.
    void onlyAPrintableTokenIsSent_data()
    {
        // `sent` says whether the header appears at all: a rejected token is dropped entirely, not
        // sent in altered form.
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("sent");
        // Space and the marks -_.~! count as printable.
        QTest::newRow("printable") << "3f6c1d8e 2a9b-_.~!" << true;
        QTest::newRow("CR LF with a header of its own") << "t-1\r\nX-Injected: 1" << false;
        QTest::newRow("LF alone") << "t-1\nX-Injected: 1" << false;
        QTest::newRow("control character") << "t-1\x01" << false;
        QTest::newRow("DEL") << "t-1\x7f" << false;
        QTest::newRow("not ASCII") << "t-ö" << false;
    }

    void onlyAPrintableTokenIsSent()
    {
        QFETCH(QString, token);
        QFETCH(bool, sent);
        TestApp app;
        // Stores the session record; defaultManager() at the POST picks the token up from it.
        LVUserSession::addUserWithInformation({{"token", token}, {"id", 7}});
        QORHTTPSessionManager::defaultManager()->POST("lumvane/a", QJsonObject{}, {}, {});
        QVERIFY(waitForRequest(app, "lumvane/a"));
        const StandinRequest request = app.server().lastRequestTo("lumvane/a");
        QCOMPARE(request.hasHeader("x-auth-token"), sent);
        if (sent)
            QCOMPARE(request.header("x-auth-token"), token.toLatin1());
        // No row may produce a separate X-Injected header, so the token's text never splits into a
        // second header line.
        QVERIFY(!request.hasHeader("x-injected"));
        // A rejected token also leaves the manager reporting no header.
        QCOMPARE(QORHTTPSessionManager::defaultManager()->hasXAuthToken(), sent);
    }

    // Replies beyond 8 MB are cut off as a network failure, whether their length is announced or only seen as the
    // bytes arrive; a reply of exactly the limit is read.
    void repliesAreBounded_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("announced");
        QTest::addColumn<bool>("accepted");
        const qint64 limit = QORHTTPSessionManager::maxReplyBytes;
        // Exactly the limit is read, one byte more announced in Content-Length is refused, and
        // three times the limit is sent with no length at all.
        QTest::newRow("at the limit") << limit << true << true;
        QTest::newRow("announced above the limit") << limit + 1 << true << false;
        QTest::newRow("growing past the limit without a length") << 3 * limit << false << false;
    }

    void repliesAreBounded()
    {
        QFETCH(qint64, size);
        QFETCH(bool, announced);
        QFETCH(bool, accepted);
        TestApp app;
        // The head is 29 bytes and the tail 2, so the filler is size − 31 and the body is exactly
        // `size` bytes; for the limit+1 row that is limit − 30 'x' bytes.
        const QByteArray head = "{\"status\":\"success\",\"datas\":\"";
        const QByteArray tail = "\"}";
        const QByteArray body = head + QByteArray(size - head.size() - tail.size(), 'x') + tail;

        // Without a length the reply runs until the server closes the connection.
        QTcpServer raw;
        // This server waits for the blank line that ends the request head, then answers without
        // Content-Length and closes the connection.
        QVERIFY(raw.listen(QHostAddress::LocalHost));
        connect(&raw, &QTcpServer::newConnection, &raw, [&] {
            QTcpSocket *socket = raw.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket, &body] {
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n");
                socket->write(body);
                socket->disconnectFromHost();
            });
        });
        // Announced rows go to the regular test server by relative path. The unannounced row goes
        // to the raw server by absolute URL.
        if (announced)
            app.server().queueReply("api/p/big", StandinReply::raw(body, "application/json"));
        const QString url = announced ? QStringLiteral("api/p/big")
                                      : QStringLiteral("http://127.0.0.1:%1/api/p/big").arg(raw.serverPort());

        Outcome outcome;
        QORHTTPSessionManager::defaultManager()->POST(
            url, std::nullopt, [&](const QJsonValue &v) { outcome = {true, "success", v, {}}; },
            [&](const HTTPError &e) { outcome = {true, "failure", {}, e}; });
        // Allows 20 s, because up to three times the limit has to move.
        QVERIFY(app.waitFor([&] { return outcome.done; }, 20000));
        if (accepted) {
            QCOMPARE(outcome.kind, QStringLiteral("success"));
            // The datas string must be the whole filler, size − 31 characters, so nothing was cut
            // from an accepted reply.
            QCOMPARE(outcome.reply["datas"].toString().size(), size - head.size() - tail.size());
        } else {
            QCOMPARE(outcome.kind, QStringLiteral("failure"));
            QCOMPARE(int(outcome.error.kind), int(HTTPError::Kind::Network));
        }
    }

    // A reply far past the limit whose end only chunks or the connection tell (a wallet list gone wrong) stops near
    // the limit and fails as any reply over it; only about the limit is ever held in memory.
    void aLongReplyWithoutALengthStopsAtTheLimit_data()
    {
        QTest::addColumn<BigBodyServer::Coding>("coding");
        QTest::newRow("60 MB in chunks") << BigBodyServer::Coding::Chunked;
        QTest::newRow("60 MB up to the connection's end") << BigBodyServer::Coding::Close;
    }
    void aLongReplyWithoutALengthStopsAtTheLimit()
    {
        QFETCH(BigBodyServer::Coding, coding);
        TestApp app;
        // Sixty MiB is far beyond maxReplyBytes, so the read has to stop well before the body
        // ends.
        BigBodyServer big("{\"status\":\"success\",\"datas\":\"", 60 * 1024 * 1024, coding, "application/json",
                          'x');
        Outcome outcome;
        const qint64 residentBefore = PeakMemory::residentBytes();
        // Peak memory is compared only when PeakMemory reports meaningful numbers and its reset
        // succeeds; otherwise only the bytes taken are checked.
        const bool measures = PeakMemory::meaningful() && PeakMemory::reset();
        QORHTTPSessionManager::defaultManager()->POST(
            big.url(QStringLiteral("api/p/wallet/list")), std::nullopt,
            [&](const QJsonValue &v) { outcome = {true, "success", v, {}}; },
            [&](const HTTPError &e) { outcome = {true, "failure", {}, e}; });
        QVERIFY(app.waitFor([&] { return outcome.done; }, 30000));
        // Also waits until the server sees the client hang up, so taken() is final when compared.
        // The client closes the connection rather than draining it.
        QVERIFY(app.waitFor([&] { return big.hungUp(); }, 30000));
        QCOMPARE(outcome.kind, QStringLiteral("failure"));
        QCOMPARE(int(outcome.error.kind), int(HTTPError::Kind::Network));
        // The message states the limit in bytes, so callers can tell this cut-off from other
        // network failures.
        QCOMPARE(outcome.error.message,
                 QStringLiteral("reply larger than %1 bytes").arg(QORHTTPSessionManager::maxReplyBytes));
        QCOMPARE(m_posts401, 0);
        // What the client took from the connection is the limit at most, and a little that came with the last read.
        QVERIFY2(big.taken() < QORHTTPSessionManager::maxReplyBytes + 16 * 1024 * 1024,
                 qPrintable(QString::number(big.taken())));
        if (measures) {
            // The rise is measured from the resident size before the request to the peak. A bound
            // of the limit plus 16 MiB means holding the whole 60 MiB body would fail unless the
            // limit exceeded 44 MiB.
            const qint64 rise = PeakMemory::peakBytes() - residentBefore;
            QVERIFY2(rise < QORHTTPSessionManager::maxReplyBytes + 16 * 1024 * 1024,
                     qPrintable(QStringLiteral("memory rose by %1 MB").arg(rise / (1024 * 1024))));
        }
    }

    // A server that announces the reply's length and closes the connection before all of it has come: every such
    // request fails as a network failure with the errors of a dropped connection (the network layer's own, or, when
    // it would send a POST again, the refusal of its body, which goes out once), also when the network layer ended
    // the reply with no error (it lets some through); never as a success nor as a reply that is not JSON, however
    // much of it parses. Many requests one after another, so that the race shows.
    void aReplyCutShortFailsAsADroppedConnection_data()
    {
        // Content-Length always announces the full `body`, but only `sent` bytes of it are written
        // before the close.
        QTest::addColumn<bool>("get");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<qint64>("sent");
        const QByteArray envelope = R"({"status":"success","datas":{"id":1}})";
        // Half of this is sent, cutting inside the string, so what arrives is not valid JSON.
        const QByteArray padded = "{\"status\":\"success\",\"datas\":\"" + QByteArray(1024 * 1024, 'x') + "\"}";
        // What came of the second is a whole reply: only the length tells that more was to come.
        const QByteArray spaced = envelope + QByteArray(1024 * 1024, ' ');
        // Three cuts for each of two methods make six rows.
        for (const bool get : {true, false}) {
            const char *method = get ? "GET" : "POST";
            QTest::addRow("%s, half of a 1 MB reply", method) << get << padded << qint64(padded.size() / 2);
            QTest::addRow("%s, a whole envelope, the rest of the length missing", method)
                << get << spaced << qint64(envelope.size() + 512 * 1024);
            // A sent count of zero means the head alone arrives, with no body bytes.
            QTest::addRow("%s, the head alone", method) << get << envelope << qint64(0);
        }
    }
    void aReplyCutShortFailsAsADroppedConnection()
    {
        QFETCH(bool, get);
        QFETCH(QByteArray, body);
        QFETCH(qint64, sent);
        TestApp app;
        RawReplyServer server({"HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                                   + QByteArray::number(body.size()) + "\r\n",
                               body, sent, false});
        // Many requests in sequence, because the race between the close and the reply's end shows
        // only in some of them.
        constexpr int kRequests = 200;
        QMap<QString, int> kinds;
        QSet<QString> closedTexts;
        for (int i = 0; i < kRequests; ++i) {
            Outcome outcome;
            // page=i makes every URL distinct.
            const QString url = server.url(QStringLiteral("api/p/order/list?page=%1").arg(i));
            auto *manager = QORHTTPSessionManager::defaultManager();
            const SuccessHandler success = [&outcome](const QJsonValue &v) { outcome = {true, "success", v, {}}; };
            const FailedHandler failure = [&outcome](const HTTPError &e) { outcome = {true, "failure", {}, e}; };
            if (get)
                manager->_baseGET(url, success, failure);
            else
                manager->POST(url, QJsonObject{{"page", i}}, success, failure);
            QVERIFY(app.waitFor([&] { return outcome.done; }));
            const QNetworkReply::NetworkError error = outcome.error.networkError;
            // A request counts as dropped when it is a Network failure with RemoteHostClosedError,
            // or, for POST only, with ContentReSendError. Anything else is grouped by kind and
            // message so the failure text shows what happened.
            const bool dropped = outcome.kind == QLatin1String("failure")
                                 && outcome.error.kind == HTTPError::Kind::Network
                                 && (error == QNetworkReply::RemoteHostClosedError
                                     || (!get && error == QNetworkReply::ContentReSendError));
            ++kinds[dropped ? QStringLiteral("dropped") : outcome.kind + QLatin1Char(' ') + outcome.error.message];
            if (error == QNetworkReply::RemoteHostClosedError)
                closedTexts.insert(outcome.error.message);
        }
        // All 200 requests reached the server and got their cut replies.
        QCOMPARE(server.answered(), kRequests);
        QStringList seen;
        for (auto it = kinds.cbegin(); it != kinds.cend(); ++it)
            seen.append(QStringLiteral("%1 × %2").arg(it.value()).arg(it.key().left(80)));
        QVERIFY2(kinds.value(QStringLiteral("dropped")) == kRequests, qPrintable(seen.join(QStringLiteral("; "))));
        // Those the network layer saw closed and those it let through as whole read alike.
        QCOMPARE(closedTexts.size(), 1);
        // The one shared message must also be non-empty.
        QVERIFY(!closedTexts.begin()->isEmpty());
        QCOMPARE(m_posts401, 0);
    }

    void aTimeoutFailsWithoutPosting()
    {
        TestApp app;
        StandinReply slow = StandinReply::success(1);
        slow.delayMs = 3000;
        app.server().queueReply("api/p/slow", slow);
        auto *manager = QORHTTPSessionManager::defaultManager();
        // The default timeout is 10000 ms. The test lowers it to 200 against a 3000 ms delay, so
        // the timer fires first.
        QCOMPARE(manager->timeoutInterval(), 10000);
        manager->setTimeoutInterval(200);
        Outcome outcome;
        manager->POST(
            "api/p/slow", std::nullopt, [&](const QJsonValue &) { outcome = {true, "success", {}, {}}; },
            [&](const HTTPError &e) { outcome = {true, "failure", {}, e}; });
        QVERIFY(app.waitFor([&] { return outcome.done; }));
        QCOMPARE(outcome.kind, QStringLiteral("failure"));
        // A timeout has its own kind, distinct from Network, and posts nothing.
        QCOMPARE(int(outcome.error.kind), int(HTTPError::Kind::Timeout));
        QCOMPARE(m_posts401, 0);
    }

    void anAbortedTaskReadsAsCancelledNotTimedOut()
    {
        TestApp app;
        StandinReply slow = StandinReply::success(1);
        slow.delayMs = 3000;
        app.server().queueReply("api/p/slow", slow);
        Outcome outcome;
        DataTask task = QORHTTPSessionManager::defaultManager()->POST(
            "api/p/slow", std::nullopt, [&](const QJsonValue &) { outcome = {true, "success", {}, {}}; },
            [&](const HTTPError &e) { outcome = {true, "failure", {}, e}; });
        // Waiting for the request to arrive ensures the abort hits a request in flight.
        QVERIFY(app.waitFor([&] { return app.server().requests().size() == 1; }));
        // POST returned a task handle that can be aborted.
        QVERIFY(task);
        task->abort();
        QVERIFY(app.waitFor([&] { return outcome.done; }));
        QCOMPARE(outcome.kind, QStringLiteral("failure"));
        // An abort reports Cancelled, not Timeout or Network, and posts nothing.
        QCOMPARE(int(outcome.error.kind), int(HTTPError::Kind::Cancelled));
        QCOMPARE(m_posts401, 0);
    }

    // Ending the client ends its network thread, with a request still in flight and no callback for it; the next
    // client works as before. (A thread left running at the process's exit touched the globals the exit freed.)
    void endingTheClientEndsItsNetworkThread()
    {
        TestApp app;
        StandinReply slow = StandinReply::success(1);
        slow.delayMs = 3000;
        app.server().queueReply("api/p/slow", slow);
        // A snapshot of the existing thread ids. The difference taken after the request reached
        // the server isolates the thread this client started.
        const QSet<QString> before = networkThreads();
        bool called = false;
        QORHTTPSessionManager::defaultManager()->POST(
            "api/p/slow", std::nullopt, [&](const QJsonValue &) { called = true; },
            [&](const HTTPError &) { called = true; });
        QVERIFY(app.waitFor([&] { return app.server().requests().size() == 1; }));
        const QSet<QString> started = networkThreads() - before;
        QCOMPARE(started.size(), 1);
        // Ends the client while the 3000 ms reply is still pending.
        QORHTTPSessionManager::endDefaultManager();
        // Waits up to 5 s for that particular thread id to disappear.
        QVERIFY(app.waitFor([&] { return !networkThreads().contains(*started.begin()); }, 5000));
        // Lets time pass so any late callback would have run; none may.
        app.advance(200);
        QVERIFY(!called);
        QORHTTPSessionManager::endDefaultManager();   // none left: nothing to do

        app.server().queueReply("api/p/x", StandinReply::success(1));
        Outcome outcome;
        // defaultManager() builds a fresh client after the end, and it must answer normally.
        QORHTTPSessionManager::defaultManager()->POST(
            "api/p/x", std::nullopt, [&](const QJsonValue &) { outcome = {true, "success", {}, {}}; },
            [&](const HTTPError &e) { outcome = {true, "failure", {}, e}; });
        QVERIFY(app.waitFor([&] { return outcome.done; }));
        QCOMPARE(outcome.kind, QStringLiteral("success"));
    }

    void aDeadServerFailsWithoutPosting()
    {
        TestApp app;
        QTcpServer probe;
        // Listening on any free port and then closing it leaves a port where nothing listens, so
        // the connection is refused.
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const QUrl dead(QStringLiteral("http://127.0.0.1:%1/").arg(probe.serverPort()));
        probe.close();
        auto *manager = QORHTTPSessionManager::defaultManager();
        Outcome outcome;
        manager->POST(
            dead.resolved(QUrl("api/p/x")).toString(), std::nullopt, [&](const QJsonValue &) { outcome.done = true; },
            [&](const HTTPError &e) { outcome = {true, "failure", {}, e}; });
        QVERIFY(app.waitFor([&] { return outcome.done; }));
        QCOMPARE(outcome.kind, QStringLiteral("failure"));
        // A refused connection is a Network failure, with no notification.
        QCOMPARE(int(outcome.error.kind), int(HTTPError::Kind::Network));
        QCOMPARE(m_posts401, 0);
    }

    void bodiesAndPaths()
    {
        TestApp app;
        auto *manager = QORHTTPSessionManager::defaultManager();
        // The leading slash makes no difference: the server records the path without it.
        manager->POST("/api/p/user/logout", std::nullopt, {}, {});
        manager->POST("api/statistics/ios/operate", QJsonObject{}, {}, {});
        QVERIFY(waitForRequest(app, "api/p/user/logout"));
        QVERIFY(waitForRequest(app, "api/statistics/ios/operate"));
        const StandinRequest noBody = app.server().lastRequestTo("api/p/user/logout");
        QCOMPARE(noBody.path, QStringLiteral("api/p/user/logout"));
        // std::nullopt sends no body, while an empty QJsonObject sends "{}" with a JSON content
        // type.
        QVERIFY(noBody.body.isEmpty());
        const StandinRequest emptyObject = app.server().lastRequestTo("api/statistics/ios/operate");
        QCOMPARE(emptyObject.body, QByteArray("{}"));
        QVERIFY(emptyObject.header("content-type").startsWith("application/json"));
    }

    void theSessionHeaderFollowsTheStoredRecord()
    {
        TestApp app;
        auto &defaults = UserDefaults::standard();
        auto sentToken = [&](const QString &path) {
            QORHTTPSessionManager::defaultManager()->POST(path, QJsonObject{}, {}, {});
            if (!waitForRequest(app, path))
                return QByteArray("<none>");
            const auto request = app.server().lastRequestTo(path);
            return request.hasHeader("x-auth-token") ? request.header("x-auth-token") : QByteArray("<absent>");
        };

        // Until a record with a token is stored, requests carry no header.
        QCOMPARE(sentToken("lumvane/a"), QByteArray("<absent>"));
        defaults.setObject("userInfomation", QVariantMap{{"token", "t-1"}, {"id", 7}});
        QCOMPARE(sentToken("lumvane/b"), QByteArray("t-1"));      // re-read at every defaultManager
        // Re-reading the record does not replace the client: both calls return the same instance.
        QCOMPARE(QORHTTPSessionManager::defaultManager(), QORHTTPSessionManager::defaultManager());

        defaults.removeObject("userInfomation");
        QCOMPARE(sentToken("lumvane/c"), QByteArray("t-1"));      // no record: the old header stays

        defaults.setObject("userInfomation", QVariantMap{{"id", 7}});
        QCOMPARE(sentToken("lumvane/d"), QByteArray("<absent>"));  // a record without token removes it
    }

    // The token goes to the API server only: an absolute URL on another host (here the same stand-in under the
    // name "localhost" instead of 127.0.0.1) gets no session header, whether posted or fetched.
    void theSessionTokenStaysWithTheAPIServer()
    {
        TestApp app;
        UserDefaults::standard().setObject("userInfomation", QVariantMap{{"token", "t-9"}, {"id", 7}});
        QORHTTPSessionManager *manager = QORHTTPSessionManager::defaultManager();
        QUrl elsewhere = app.server().baseUrl();
        elsewhere.setHost(QStringLiteral("localhost"));
        const QString other = elsewhere.resolved(QUrl(QStringLiteral("demo/works/1.jpg"))).toString();

        manager->getImageInfoWithImageUrlString(other + QStringLiteral("?imageInfo"), {}, {});
        QVERIFY(waitForRequest(app, "demo/works/1.jpg"));
        QVERIFY(!app.server().lastRequestTo("demo/works/1.jpg").hasHeader("x-auth-token"));
        manager->nrop(other);
        QVERIFY(app.waitFor([&] { return app.requestsTo("demo/works/1.jpg").size() == 2; }));
        QVERIFY(!app.server().lastRequestTo("demo/works/1.jpg").hasHeader("x-auth-token"));

        // The API server's own absolute URL still carries it.
        manager->_baseGET(app.server().baseUrl().resolved(QUrl(QStringLiteral("lumvane/e"))).toString(), {}, {});
        QVERIFY(waitForRequest(app, "lumvane/e"));
        QCOMPARE(app.server().lastRequestTo("lumvane/e").header("x-auth-token"), QByteArray("t-9"));
    }

    void signOutSendsTheOldTokenThenForgetsIt()
    {
        TestApp app;
        QObject observer;
        QStringList events;
        // Records whether the stored record and the header exist at the moment "signOut" is
        // posted.
        NotificationCenter::defaultCenter().addObserver(&observer, "signOut", [&](const Notification &) {
            events << QStringLiteral("signOut:record=%1,header=%2")
                          .arg(UserDefaults::standard().contains("userInfomation"))
                          .arg(QORHTTPSessionManager::defaultManager()->hasXAuthToken());
        });
        // Signed out: nothing happens.
        LVUserSession::signOut();
        app.processEvents();
        QVERIFY(events.isEmpty());
        QCOMPARE(app.toast(), QString());
        QVERIFY(app.requestsTo("api/p/user/logout").isEmpty());

        LVUserSession::addUserWithInformation({{"token", "3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01"}, {"id", 10001}});
        LVUserSession::addApnsToken("0a1b2c");
        LVUserSession::addPushRegisterID("reg-1");
        QORHTTPSessionManager::defaultManager();   // picks the token up
        LVUserSession::signOut();
        QCOMPARE(app.toast(), QStringLiteral("退出成功"));
        QVERIFY(!LVUserSession::isSignIn());
        // The header is already gone when signOut returns, yet the logout request carried the old
        // token, so that request is built before the header is removed.
        QVERIFY(!QORHTTPSessionManager::defaultManager()->hasXAuthToken());
        QVERIFY(waitForRequest(app, "api/p/user/logout"));
        QCOMPARE(app.server().lastRequestTo("api/p/user/logout").header("x-auth-token"),
                 QByteArray("3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01"));
        // "signOut" is posted after the record is gone; the header goes after the post.
        QCOMPARE(events, QStringList({"signOut:record=0,header=1"}));
        // The push ids survive sign-out, while the user id reads "0".
        QCOMPARE(LVUserSession::APNSDeviceToken(), QStringLiteral("0a1b2c"));
        QCOMPARE(LVUserSession::pushRegisterID(), QStringLiteral("reg-1"));
        QCOMPARE(LVUserSession::userId(), QStringLiteral("0"));
    }

    void signInSendsTheDigestAndTheFallbacks_data()
    {
        QTest::addColumn<QVariant>("registerID");
        QTest::addColumn<QVariant>("deviceToken");
        QTest::addColumn<QString>("sentRegisterID");
        QTest::addColumn<QString>("sentDeviceToken");
        // Without push ids, the fixed fallback texts are sent in their place.
        QTest::newRow("on a simulator") << QVariant() << QVariant() << "no_simulator_registerID"
                                        << "no_simulator_deviceToken";
        QTest::newRow("with push ids") << QVariant("reg") << QVariant("0a1b") << "reg" << "0a1b";
    }

    void signInSendsTheDigestAndTheFallbacks()
    {
        QFETCH(QVariant, registerID);
        QFETCH(QVariant, deviceToken);
        QFETCH(QString, sentRegisterID);
        QFETCH(QString, sentDeviceToken);
        TestApp app;
        Outcome outcome;
        // An invalid QVariant becomes std::nullopt, and any other value becomes its string.
        auto optional = [](const QVariant &v) { return v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt; };
        QORHTTPSessionManager::defaultManager()->userSignInWithUserCount(
            "13800138000", "123456", optional(registerID), optional(deviceToken),
            [&](const QJsonValue &reply) { outcome = {true, "success", reply, {}}; },
            [&](const HTTPError &) { outcome.done = true; });
        QVERIFY(app.waitFor([&] { return outcome.done; }));
        const QJsonObject body = app.server().lastRequestTo("api/p/user/login").json.toObject();
        // pwd carries this fixed 32-hex-digit text rather than the plain "123456" that was passed
        // in.
        QCOMPARE(body.value("pwd").toString(), QStringLiteral("e10adc3949ba59abbe56e057f20f883e"));
        QCOMPARE(body.value("phone").toString(), QStringLiteral("13800138000"));
        QCOMPARE(body.value("registration_id").toString(), sentRegisterID);
        QCOMPARE(body.value("device_token").toString(), sentDeviceToken);
        QCOMPARE(outcome.reply["status"].toString(), QStringLiteral("success"));
        // The reply holds a token and no pwd field.
        QVERIFY(!outcome.reply["datas"]["token"].toString().isEmpty());
        QVERIFY(!outcome.reply["datas"].toObject().contains("pwd"));
    }

    void accountRequestBodies_data()
    {
        // `which` chooses the call. Values below 10 are sms purposes: 2 goes to the reset path,
        // and 0, 1 and 7 go to the register path.
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("sms for registration") << 0 << "lumvane/sms/register" << QByteArray(R"({"phone":"13800138000"})");
        QTest::newRow("sms purpose 1") << 1 << "lumvane/sms/register" << QByteArray(R"({"phone":"13800138000"})");
        QTest::newRow("sms for recovery") << 2 << "lumvane/sms/reset/password"
                                          << QByteArray(R"({"phone":"13800138000"})");
        QTest::newRow("sms purpose 7") << 7 << "lumvane/sms/register" << QByteArray(R"({"phone":"13800138000"})");
        // Registration sends the same pwd text as sign-in, plus identity 2 and register_source 0.
        QTest::newRow("register") << 10 << "api/p/user/register"
                                  << QByteArray(R"({"code":"1234","identity":2,"phone":"13700000000",)"
                                                R"("pwd":"e10adc3949ba59abbe56e057f20f883e","register_source":0})");
        QTest::newRow("reset") << 11 << "api/p/user/reset/password"
                               << QByteArray(R"({"code":"1234","phone":"13800138000","pwd":"abc"})");
        // The new and old passwords are sent as given, not as a digest.
        QTest::newRow("modify password") << 12 << "api/p/user/modify/password"
                                         << QByteArray(R"({"new_pwd":"n","old_pwd":"o"})");
        // The id given as a JSON string stays a string in the body.
        QTest::newRow("user details") << 13 << "api/p/user/plaza/photographer" << QByteArray(R"({"id":"10001"})");
    }

    void accountRequestBodies()
    {
        QFETCH(int, which);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        TestApp app;
        auto *m = QORHTTPSessionManager::defaultManager();
        auto none = [](const QJsonValue &) {};
        auto fail = [](const HTTPError &) {};
        if (which < 10)
            m->requestIdentifyCodeWithCellPhoneNumber("13800138000", unsigned(which), none, fail);
        else if (which == 10)
            m->userSinUpWithUserCount("13700000000", "123456", "1234", 2, none, fail);
        else if (which == 11)
            m->resetUserPasswordWithParam({{"pwd", "abc"}, {"phone", "13800138000"}, {"code", "1234"}}, none, fail);
        else if (which == 12)
            m->modifyUserPasswordWithOldpwd("o", "n", none, fail);
        else
            m->requestUserInformationWithUserId(QJsonValue("10001"), none, fail);
        QVERIFY(waitForRequest(app, path));
        // The body is re-serialised through QJsonObject, which keeps keys sorted, so the expected
        // strings list keys alphabetically. The key order and spacing of the bytes actually sent
        // do not matter.
        QCOMPARE(QJsonDocument(app.server().lastRequestTo(path).json.toObject()).toJson(QJsonDocument::Compact), body);
    }
};

// Builds the application and runs each private slot, calling init and cleanup around every data
// row.
QTEST_MAIN(TestSessionManager)
#include "tst_sessionmanager.moc"
