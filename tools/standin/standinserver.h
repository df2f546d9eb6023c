#pragma once

// The stand-in server: plays the maker's API server, the cloud object storage and the web host on
// 127.0.0.1 so that the application and its tests run without any outside network.
//
// Replies come from, in this order:
//   1. replies queued for the path by a test (queueReply), first in, first out;
//   2. the route table (routes.h), answering from the demo data store (demostore.h);
//   3. the web host's pages under :/standin/web for GET and HEAD: "/rule" is
//      web/rule.html, "/questions/index" web/questions/index.html, ...;
//   4. a 404 with {"status": "failure", "datas": "接口不存在"}.

#include "demostore.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

class QTcpSocket;
class RouteTable;

// One scripted reply.
struct StandinReply
{
    int status = 200;
    QByteArray body;                             // raw body bytes
    QByteArray contentType = "application/json"; // no Content-Type header when empty
    int delayMs = 0;                             // answer this much later
    bool held = false;                           // answer only when releaseHeldReplies() is called
    QList<std::pair<QByteArray, QByteArray>> headers; // further header lines, as given
    // Break the connection instead of answering: the client gets a network error. Where it breaks:
    // after the head of a reply whose body never comes, or before any byte of the reply.
    enum class DropPoint { AfterHead, BeforeAnyByte };
    bool drop = false;
    DropPoint dropPoint = DropPoint::AfterHead;

    static StandinReply json(const QJsonValue &value, int status = 200);          // body = compact JSON of value
    static StandinReply envelope(const QString &status, const QJsonValue &datas); // {"status": ..., "datas": ...}
    static StandinReply success(const QJsonValue &datas);                         // envelope("success", datas)
    static StandinReply failure(const QString &message);                          // envelope("failure", message)
    static StandinReply raw(const QByteArray &body, const QByteArray &contentType, int status = 200);
    static StandinReply dropped(DropPoint where = DropPoint::AfterHead); // drop = true
    static StandinReply redirect(int status, const QUrl &location);       // a 3xx with a Location header
};
Q_DECLARE_METATYPE(StandinReply)
Q_DECLARE_METATYPE(StandinReply::DropPoint)

// What the server received.
struct StandinRequest
{
    QString method; // "POST", "GET", ...
    QString path;   // normalised: no leading "/", no query, e.g. "api/p/user/login"
    QUrlQuery query;
    QMap<QByteArray, QByteArray> headers; // header names lower-cased
    QByteArray body;
    QJsonValue json = QJsonValue(QJsonValue::Undefined); // parsed body; Undefined when empty or not JSON

    QByteArray header(const QByteArray &name) const; // case-insensitive, empty when absent
    bool hasHeader(const QByteArray &name) const;
};
Q_DECLARE_METATYPE(StandinRequest)

class StandinServer : public QAbstractHttpServer
{
    Q_OBJECT
public:
    static constexpr qint64 DefaultBodyLimit = 32 * 1024 * 1024;

    explicit StandinServer(QObject *parent = nullptr); // loads the demo data from :/standin/data
    ~StandinServer() override;

    bool start(quint16 port = 0); // 127.0.0.1 only; false when it cannot listen
    quint16 port() const;
    QUrl baseUrl() const; // "http://127.0.0.1:<port>/"

    // Loads the demo data from the *.json files of a folder instead of the built-in set. False (and the
    // built-in data kept) when the folder has no readable data; see store().loadErrors().
    bool setDataDirectory(const QString &dir);

    // Request bodies above this many bytes are answered with 413 and never parsed.
    void setBodyLimit(qint64 bytes);
    qint64 bodyLimit() const;

    // Scripting for tests: replies queued for a path are used first, in order, before the default routes.
    void queueReply(const QString &path, const StandinReply &reply); // path with or without leading "/"
    // A reply for the first request at the path whose JSON body holds each key of `body` with its value; requests it
    // does not fit pass it by, for the other replies queued or the routes. Requests sent together reach the server
    // in any order (each on a connection of its own): {"type": 4} answers the hour range and not the week range
    // asked beside it.
    void queueReply(const QString &path, const StandinReply &reply, const QJsonObject &body);
    void clearQueuedReplies();
    // Answers the requests whose replies were held, in the order they came; answers any held later at once.
    void releaseHeldReplies();
    // Answers only the held requests at that path (whose JSON body holds each key of `body` with its value), in the
    // order they came; the others stay held, and so do any held later.
    void releaseHeldRepliesTo(const QString &path, const QJsonObject &body = {});

    QList<StandinRequest> requests() const; // every request received, in order
    QList<StandinRequest> requestsTo(const QString &path) const;
    StandinRequest lastRequestTo(const QString &path) const; // empty StandinRequest when none
    void clearRequests();

    DemoStore &store(); // the demo data, mutable in memory for the run

    static QString normalisePath(const QString &path);

signals:
    // Emitted when a request has been received and logged, before its reply is written.
    void requestReceived(const StandinRequest &request);
    // Emitted when the reply has been written; status 0 when the connection was dropped.
    void requestAnswered(const StandinRequest &request, int status);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    friend class StandinConnectionGuard;

    StandinReply replyFor(const StandinRequest &request);
    // Whether the request's JSON body holds each key of `body` with its value (an empty `body` fits any request).
    static bool bodyFits(const StandinRequest &request, const QJsonObject &body);
    void logRequest(const StandinRequest &request);
    enum class AfterReply {
        KeepAlive,  // unless the request asked for "Connection: close"
        Close,      // "Connection: close" and close once written
        CloseLater, // "Connection: close"; the caller closes
    };
    void answer(QTcpSocket *socket, const StandinRequest &request, const StandinReply &reply,
                AfterReply after = AfterReply::KeepAlive);
    void writeReply(QTcpSocket *socket, const StandinRequest &request, const StandinReply &reply,
                    AfterReply after = AfterReply::KeepAlive);

    DemoStore m_store;
    std::unique_ptr<RouteTable> m_routes;
    struct Queued
    {
        StandinReply reply;
        QJsonObject body; // what the request's body must hold; empty: any request
    };
    QMap<QString, QList<Queued>> m_queued;
    struct Held
    {
        QPointer<QTcpSocket> socket;
        StandinRequest request;
        StandinReply reply;
        AfterReply after;
    };
    QList<Held> m_held;
    void answerHeld(const QList<Held> &held);
    bool m_released = false;
    QList<StandinRequest> m_requests;
    qint64 m_bodyLimit = DefaultBodyLimit;
    quint16 m_port = 0;
};
