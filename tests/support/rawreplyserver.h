#pragma once

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <memory>
#include <utility>

// A server of one answer written byte for byte as given, for what a well-behaved server never sends: a head that
// announces a length and a connection closed before the body has all come, or a length on an answer that has no body
// (a 204, a 304). It runs on a thread of its own, so that it writes and closes while the client's main thread is busy
// with other things, as a real server does. To every request (its head, and its body by its Content-Length) it writes
// the head, then the body up to the given count (none to a HEAD request), then closes the connection (its head says
// so), or keeps it open for the next request.
class RawReplyServer
{
public:
    struct Answer
    {
        QByteArray head;          // the status line and the header lines, each ending in CRLF, without the blank line
        QByteArray body;
        qint64 sent = -1;         // the bytes of the body written before the connection closes; -1: all of it
        bool keepOpen = false;    // the connection stays open after the body, for the next request
    };

    explicit RawReplyServer(Answer answer) : m_writer(new Writer(std::move(answer)))
    {
        m_writer->moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(m_writer, &Writer::listen, Qt::BlockingQueuedConnection, &m_port);
    }
    ~RawReplyServer()
    {
        QMetaObject::invokeMethod(m_writer, [writer = m_writer] { delete writer; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    RawReplyServer(const RawReplyServer &) = delete;
    RawReplyServer &operator=(const RawReplyServer &) = delete;

    QString url(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port).arg(path); }
    // How many different requests (by their first line: method and target) were answered. The network layer sends a
    // request again, on a new connection, after some early closes: that is one request.
    int answered() const
    {
        QMutexLocker lock(&m_writer->lock);
        return int(m_writer->answered.size());
    }

private:
    class Writer : public QObject
    {
    public:
        explicit Writer(Answer answer) : m_answer(std::move(answer)) {}

        quint16 listen()
        {
            m_server = new QTcpServer(this);
            m_server->listen(QHostAddress::LocalHost);
            connect(m_server, &QTcpServer::newConnection, this, [this] {
                while (QTcpSocket *socket = m_server->nextPendingConnection())
                    serve(socket);
            });
            return m_server->serverPort();
        }

        mutable QMutex lock;
        QSet<QByteArray> answered;

    private:
        void serve(QTcpSocket *socket)
        {
            auto request = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, request] {
                request->append(socket->readAll());
                // The whole request is read before the answer: a connection closed with bytes of it unread ends in a
                // reset, which takes what was sent with it.
                const qsizetype headEnd = request->indexOf("\r\n\r\n");
                if (headEnd < 0 || request->size() < headEnd + 4 + requestBodyLength(request->left(headEnd)))
                    return;
                const bool head = request->startsWith("HEAD ");
                {
                    QMutexLocker locked(&lock);
                    answered.insert(request->left(request->indexOf("\r\n")));
                }
                request->clear();
                const qint64 sent = m_answer.sent < 0 ? m_answer.body.size() : m_answer.sent;
                // A server that closes says so, so that the client sends no other request on this connection.
                socket->write(m_answer.head + (m_answer.keepOpen ? "" : "Connection: close\r\n") + "\r\n"
                              + (head ? QByteArray() : m_answer.body.left(sent)));
                if (!m_answer.keepOpen)
                    socket->disconnectFromHost();
            });
        }

        static qint64 requestBodyLength(const QByteArray &head)
        {
            for (const QByteArray &line : head.split('\n')) {
                if (line.trimmed().toLower().startsWith("content-length:"))
                    return line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
            }
            return 0;
        }

        Answer m_answer;
        QTcpServer *m_server = nullptr;
    };

    QThread m_thread;
    Writer *m_writer;
    quint16 m_port = 0;
};
