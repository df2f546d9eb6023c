#pragma once

#include <QAtomicInteger>
#include <QElapsedTimer>
#include <QFile>
#include <QMetaType>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <algorithm>
#include <memory>

// A server of one large body: its first bytes as given, then filler up to its size, made as it goes out rather than
// held. It runs on a thread of its own and sends as fast as the connection takes the bytes (never more than a few
// pieces ahead of it), as a real server does. What left it is not how far the client read: the sockets' buffers
// between them hold a share that the kernel sizes by how fast the bytes were read before (the receiving end's alone
// grows to tens of MB on the loopback, the more the busier the machine). What the client took from the connection is
// what the process read meanwhile, which taken() answers. The body's end is told by a Content-Length, by chunks
// (Transfer-Encoding: chunked), or only by the closing of the connection.
class BigBodyServer
{
public:
    enum class Coding { Length, Chunked, Close };

    BigBodyServer(QByteArray start, qint64 size, Coding coding, QByteArray contentType, char filler = '\0')
        : m_sender(new Sender(std::move(start), size, coding, std::move(contentType), filler))
    {
        m_sender->moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(m_sender, &Sender::listen, Qt::BlockingQueuedConnection, &m_port);
    }
    ~BigBodyServer()
    {
        QMetaObject::invokeMethod(m_sender, [sender = m_sender] { delete sender; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    BigBodyServer(const BigBodyServer &) = delete;
    BigBodyServer &operator=(const BigBodyServer &) = delete;

    QString url(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port).arg(path); }
    qint64 sent() const { return m_sender->sent.loadAcquire(); }   // bytes of the whole reply, head and coding too
    bool hungUp() const { return m_sender->hungUp.loadAcquire() != 0; }
    // The bytes the process has read since the server was made: the client's reads of the reply (and the server's
    // of the request, a few hundred bytes). -1 where the kernel keeps no count.
    qint64 taken() const
    {
        const qint64 now = readByProcess();
        return now < 0 || m_readBefore < 0 ? -1 : now - m_readBefore;
    }
    // Keeps the calling (main) thread from its events until the server has sent nothing more for a while (or has sent
    // it all), as a long layout or decoding would: what the client's network layer takes meanwhile is what it reads
    // ahead of a main thread that cannot take the bytes. A machine too busy to read in the quiet time only makes that
    // less.
    void waitUntilStalled(int quietMs = 300, int mostMs = 10000) const
    {
        QElapsedTimer since, quiet;
        since.start();
        quiet.start();
        for (qint64 last = sent(); since.elapsed() < mostMs && quiet.elapsed() < quietMs;) {
            QThread::msleep(20);
            if (const qint64 now = sent(); now != last) {
                last = now;
                quiet.restart();
            }
        }
    }

    // What the process has read through read() calls, sockets included (rchar of /proc/self/io); -1 when unknown.
    static qint64 readByProcess()
    {
        QFile io(QStringLiteral("/proc/self/io"));
        if (!io.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : io.readAll().split('\n')) {
            if (line.startsWith("rchar:"))
                return line.mid(6).trimmed().toLongLong();
        }
        return -1;
    }

private:
    class Sender : public QObject
    {
    public:
        Sender(QByteArray start, qint64 size, Coding coding, QByteArray contentType, char filler)
            : m_start(std::move(start))
            , m_size(std::max<qint64>(size, m_start.size()))
            , m_coding(coding)
            , m_contentType(std::move(contentType))
            , m_filler(filler)
        {
        }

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

        QAtomicInteger<qint64> sent = 0;
        QAtomicInt hungUp = 0;

    private:
        static constexpr qint64 kPiece = 256 * 1024;

        void serve(QTcpSocket *socket)
        {
            // Shared by the socket's handlers and freed with the last of them, however the socket ends (hung up, or
            // deleted with the server when the test ends first).
            auto request = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                hungUp.storeRelease(1);
                socket->deleteLater();
            });
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, request] {
                const bool started = request->contains("\r\n\r\n");
                request->append(socket->readAll());
                if (started || !request->contains("\r\n\r\n"))
                    return;
                QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: " + m_contentType + "\r\nConnection: close\r\n";
                if (m_coding == Coding::Length)
                    head += "Content-Length: " + QByteArray::number(m_size) + "\r\n";
                else if (m_coding == Coding::Chunked)
                    head += "Transfer-Encoding: chunked\r\n";
                socket->write(head + "\r\n");
                m_offset = 0;
                m_ended = false;
                more(socket);
            });
            connect(socket, &QTcpSocket::bytesWritten, this, [this, socket](qint64 written) {
                sent.fetchAndAddRelease(written);
                more(socket);
            });
        }

        QByteArray piece(qint64 from, qint64 n) const
        {
            QByteArray bytes(n, m_filler);
            if (from < m_start.size())
                std::copy_n(m_start.constData() + from, std::min<qint64>(n, m_start.size() - from), bytes.data());
            return bytes;
        }

        void more(QTcpSocket *socket)
        {
            while (m_offset < m_size && socket->bytesToWrite() < 4 * kPiece) {
                const qint64 n = qMin(kPiece, m_size - m_offset);
                const QByteArray bytes = piece(m_offset, n);
                if (m_coding == Coding::Chunked)
                    socket->write(QByteArray::number(n, 16) + "\r\n" + bytes + "\r\n");
                else
                    socket->write(bytes);
                m_offset += n;
            }
            if (m_offset >= m_size && !m_ended) {
                m_ended = true;
                if (m_coding == Coding::Chunked)
                    socket->write("0\r\n\r\n");
            }
            if (m_ended && socket->bytesToWrite() == 0)
                socket->disconnectFromHost();
        }

        QTcpServer *m_server = nullptr;
        QByteArray m_start;
        qint64 m_size;
        Coding m_coding;
        QByteArray m_contentType;
        char m_filler;
        qint64 m_offset = 0;
        bool m_ended = false;
    };

    QThread m_thread;
    Sender *m_sender;
    quint16 m_port = 0;
    qint64 m_readBefore = readByProcess();
};
Q_DECLARE_METATYPE(BigBodyServer::Coding)

// The process's peak resident memory (VmHWM of /proc/self/status), which the kernel can set back to the present
// resident size: reset() before some work, then peakBytes() - the resident size before it is what the work took at
// its worst. AddressSanitizer keeps freed memory aside for a while, so under it the figures say nothing of the code.
namespace PeakMemory {

inline qint64 statusBytes(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

inline qint64 residentBytes() { return statusBytes("VmRSS"); }
inline qint64 peakBytes() { return statusBytes("VmHWM"); }

// False when the kernel does not let the peak be set back.
inline bool reset()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

inline constexpr bool meaningful()
{
#if defined(__SANITIZE_ADDRESS__)
    return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return false;
#else
    return true;
#endif
#else
    return true;
#endif
}

} // namespace PeakMemory
