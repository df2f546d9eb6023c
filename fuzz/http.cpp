// The API client's whole request and reply path against a server in the same process that answers every connection
// with the input's bytes, as raw HTTP (status line, headers, body, or anything else), and then closes it. The first
// byte picks the request: the sign-in, the version check, a GET past the 401 rule or a POST through it.
//
// Whatever arrives, each request ends in exactly one callback, success or failure, within the client's time-out.
//
// The process ends orderly: libFuzzer exits without the application object ever going, so the client's network
// thread is ended here before the exit frees the network layer's globals (left running, it went on touching them).
#include "fuzzapp.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVReplyHandlers.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdlib>

namespace {

QTcpServer *g_server = nullptr;
QByteArray g_answer;
QHash<int, int> g_callbacks;   // request number -> callbacks so far, for the last thousand requests

void answerConnections()
{
    while (QTcpSocket *socket = g_server->nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            // Answer once the request's head is in; its body may still be on the way, as with a hasty server.
            const QByteArray arrived = socket->readAll();
            if (socket->property("answered").toBool())
                return;
            const QByteArray seen = socket->property("seen").toByteArray() + arrived;
            socket->setProperty("seen", seen);
            if (!seen.contains("\r\n\r\n"))
                return;
            socket->setProperty("answered", true);
            socket->write(g_answer);
            socket->disconnectFromHost();
        });
    }
}

// Ends the client (its replies, their bodies, and the network's thread, joined) and the server before the exit's
// destructors run. Registered once the first request has been through the network layer, so that it runs before
// the destructors of that layer's globals, which are made on first use.
void endOnExit()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    std::atexit([] {
        QORHTTPSessionManager::endDefaultManager();
        delete g_server;
        g_server = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
}

void callback(int request)
{
    if (++g_callbacks[request] > 1)
        FuzzApp::fail("a request ended in a second callback");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApp::init();
    g_server = new QTcpServer;
    if (!g_server->listen(QHostAddress::LocalHost))
        FuzzApp::fail("the in-process server cannot listen");
    QObject::connect(g_server, &QTcpServer::newConnection, &answerConnections);
    FuzzApp::pointHostsAt(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(g_server->serverPort())));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static int requests = 0;
    const int request = ++requests;
    g_answer = FuzzApp::bytes(data + 1, size - 1);

    QORHTTPSessionManager *client = QORHTTPSessionManager::defaultManager();
    client->setTimeoutInterval(3000);
    const auto success = [request](const QJsonValue &reply) {
        callback(request);
        LVReply::isSuccess(reply);
        LVReply::message(reply, QStringLiteral("网络不给力"));
    };
    const auto failure = [request](const HTTPError &) { callback(request); };
    switch (data[0] % 4) {
    case 0:
        client->userSignInWithUserCount(QStringLiteral("13800138000"), QStringLiteral("123456"), std::nullopt,
                                        std::nullopt, success, failure);
        break;
    case 1:
        client->requestBBSuccessHandler(success, failure);
        break;
    case 2:
        client->_baseGET(QStringLiteral("lumvane/fuzz/get"), success, failure);
        break;
    default:
        client->POST(QStringLiteral("api/p/fuzz/post"), QJsonObject{{QStringLiteral("n"), request}}, success, failure);
        break;
    }
    if (!FuzzApp::spinUntil([request] { return g_callbacks.value(request) > 0; }, 20000))
        FuzzApp::fail("a request ended in no callback");
    g_callbacks.remove(request - 1000);
    endOnExit();
    return 0;
}
