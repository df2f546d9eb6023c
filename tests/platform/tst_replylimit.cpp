// The size limit on a reply, seen from the connection: how far the network layer reads ahead of a main thread that is
// kept from its events, and what reaches the owner once it is back; and a body cut short of its announced length,
// which fails as a dropped connection.
#include "bigbodyserver.h"
#include "platform/replylimit.h"
#include "rawreplyserver.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTest>
#include <QThread>

#include <QMap>
#include <QSet>
#include <memory>

namespace {

// The bytes as a gzip member around the deflate data that qCompress makes: what a server sends with
// "Content-Encoding: gzip".
QByteArray gzipped(const QByteArray &data)
{
    const QByteArray zlib = qCompress(data, 9).mid(4);   // past the length qCompress puts first
    QByteArray out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
    out += zlib.mid(2, zlib.size() - 6);                   // between the zlib head (2 bytes) and its Adler-32 (4)
    quint32 crc = 0xffffffffu;
    for (const char c : data) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    for (const quint32 word : {~crc, quint32(data.size())}) {
        for (int i = 0; i < 4; ++i)
            out += char((word >> (8 * i)) & 0xffu);
    }
    return out;
}

QByteArray lengthHead(const QByteArray &statusLine, qint64 length, const QByteArray &more = {})
{
    return statusLine + "\r\n" + more + "Content-Length: " + QByteArray::number(length) + "\r\n";
}

} // namespace

class TestReplyLimit : public QObject
{
    Q_OBJECT

    static constexpr qint64 kMB = 1024 * 1024;
    static constexpr qint64 kLimit = 20 * kMB;

private slots:
    // A body whose announced length is within the limit is read from the connection as fast as it comes, also while
    // the main thread is kept from its events from the moment its body has begun (a long layout, a busy machine): by
    // the time the main thread is back, all of it has been taken from the connection, as it would be without the
    // limit, and a picture does not wait a turn of the main thread for every small share of it. A body of no known
    // length may run on past the limit, so the network layer reads only a small window of it meanwhile. Every body
    // within the limit arrives whole.
    void aBodyWithinTheLimitComesWhileTheMainThreadIsBusy_data()
    {
        QTest::addColumn<BigBodyServer::Coding>("coding");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("readMeanwhile");   // all of it taken from the connection while the main thread is busy
        QTest::newRow("12 MB with Content-Length") << BigBodyServer::Coding::Length << 12 * kMB << true;
        QTest::newRow("as large as the limit, with Content-Length") << BigBodyServer::Coding::Length << kLimit << true;
        QTest::newRow("12 MB in chunks") << BigBodyServer::Coding::Chunked << 12 * kMB << false;
    }
    void aBodyWithinTheLimitComesWhileTheMainThreadIsBusy()
    {
        QFETCH(BigBodyServer::Coding, coding);
        QFETCH(qint64, size);
        QFETCH(bool, readMeanwhile);
        const QByteArray start = "a body within the limit";
        BigBodyServer big(start, size, coding, "image/jpeg", 'x');
        QNetworkAccessManager network;
        std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(QUrl(big.url(QStringLiteral("body.jpg"))))));
        bool ended = false;
        ReplyLimit::apply(reply.get(), kLimit, [&ended] { ended = true; });
        bool head = false;
        connect(reply.get(), &QNetworkReply::metaDataChanged, this, [&head] { head = true; });
        bool bodyBegun = false;
        connect(reply.get(), &QNetworkReply::readyRead, this, [&bodyBegun] { bodyBegun = true; });
        // The head, and the first of the body after it: the main thread has seen the announced length and told the
        // network layer, which goes on from the first share taken, however far it had read meanwhile.
        QVERIFY(QTest::qWaitFor([&] { return head && bodyBegun; }));

        // The main thread kept from its events: what the process takes from the connection meanwhile is what the
        // network layer reads ahead of it.
        const qint64 before = big.taken();
        if (readMeanwhile) {
            QElapsedTimer busy;
            busy.start();
            while (big.taken() < size && busy.elapsed() < 5000)
                QThread::msleep(10);
            const QString taken = QStringLiteral("%1 MB of %2 MB taken while the main thread was busy");
            QVERIFY2(big.taken() >= size, qPrintable(taken.arg(big.taken() / kMB).arg(size / kMB)));
        } else {
            big.waitUntilStalled();
            const qint64 meanwhile = big.taken() - before;
            QVERIFY2(meanwhile < kLimit / 4,
                     qPrintable(QStringLiteral("%1 MB taken while the main thread was busy").arg(meanwhile / kMB)));
        }

        QVERIFY(QTest::qWaitFor([&] { return reply->isFinished(); }, 30000));
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QVERIFY(!ended);
        const QByteArray body = ReplyLimit::body(reply.get());
        QCOMPARE(body.size(), size);
        QVERIFY(body.startsWith(start));
        QCOMPARE(body.count('x'), size - start.size());
    }

    // A server that closes the connection before the whole of the body it announced has come: every such reply fails
    // as a dropped connection, also those the network layer ends with no error (it lets some through, many while the
    // reply layer holds it back from reading ahead), and the owner's own handler of the end finds that error, with
    // the network layer's text for it. Many replies one after another, so that the race shows.
    void aBodyCutShortOfItsLengthFails_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("sent");
        QTest::newRow("half of a 1 MB body") << kMB << kMB / 2;
        QTest::newRow("the head alone") << kMB << qint64(0);
        QTest::newRow("all but the last byte") << kMB << kMB - 1;
    }
    void aBodyCutShortOfItsLengthFails()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, sent);
        RawReplyServer server({lengthHead("HTTP/1.1 200 OK", size, "Content-Type: image/jpeg\r\n"),
                               QByteArray(size, 'x'), sent, false});
        QNetworkAccessManager network;
        constexpr int kReplies = 200;
        QMap<QNetworkReply::NetworkError, int> errors;
        QSet<QString> texts;
        for (int i = 0; i < kReplies; ++i) {
            std::unique_ptr<QNetworkReply> reply(
                network.get(QNetworkRequest(QUrl(server.url(QStringLiteral("%1.jpg").arg(i))))));
            ReplyLimit::apply(reply.get(), kLimit, {});
            bool ended = false;
            connect(reply.get(), &QNetworkReply::finished, this, [&] {
                ++errors[reply->error()];
                texts.insert(reply->errorString());
                ended = true;
            });
            QVERIFY(QTest::qWaitFor([&] { return ended; }, 20000));
        }
        QCOMPARE(server.answered(), kReplies);
        QVERIFY2(errors.size() == 1 && errors.value(QNetworkReply::RemoteHostClosedError) == kReplies,
                 qPrintable(QStringLiteral("%1 of %2 ended with no error")
                                .arg(errors.value(QNetworkReply::NoError))
                                .arg(kReplies)));
        QCOMPARE(texts.size(), 1);
        QVERIFY(!texts.begin()->isEmpty());
    }

    // Where the head's length is not the body's, the whole body comes, with no error: a body the network layer
    // decodes (the length counts the coded bytes), the answer to a HEAD request, a 204 or 304 that announce a length
    // with no body after it, a body in chunks; from a server that closes the connection after the body, and from one
    // that keeps it for the next request.
    void aLengthThatIsNotTheBodysIsNoFailure_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("body");        // as the server sends it
        QTest::addColumn<bool>("headRequest");
        QTest::addColumn<QByteArray>("expected");    // as the owner takes it

        const QByteArray text = QByteArray("a reply the server compresses, ").repeated(4000);
        const QByteArray coded = gzipped(text);
        QTest::newRow("gzip, decoded") << lengthHead("HTTP/1.1 200 OK", coded.size(),
                                                     "Content-Type: text/plain\r\nContent-Encoding: gzip\r\n")
                                       << coded << false << text;
        QTest::newRow("HEAD") << lengthHead("HTTP/1.1 200 OK", kMB, "Content-Type: image/jpeg\r\n") << QByteArray()
                              << true << QByteArray();
        QTest::newRow("204 with a length") << lengthHead("HTTP/1.1 204 No Content", 1000) << QByteArray() << false
                                           << QByteArray();
        QTest::newRow("304 with a length") << lengthHead("HTTP/1.1 304 Not Modified", 1000) << QByteArray() << false
                                           << QByteArray();
        QTest::newRow("in chunks") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n")
                                   << QByteArray("5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n") << false
                                   << QByteArray("hello world");
        QTest::newRow("a length and the whole body") << lengthHead("HTTP/1.1 200 OK", 11) << QByteArray("hello world")
                                                     << false << QByteArray("hello world");
    }
    void aLengthThatIsNotTheBodysIsNoFailure()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, body);
        QFETCH(bool, headRequest);
        QFETCH(QByteArray, expected);
        for (const bool keepOpen : {false, true}) {
            RawReplyServer server({head, body, -1, keepOpen});
            QNetworkAccessManager network;
            for (int i = 0; i < 20; ++i) {
                const QNetworkRequest request(QUrl(server.url(QStringLiteral("%1").arg(i))));
                std::unique_ptr<QNetworkReply> reply(headRequest ? network.head(request) : network.get(request));
                ReplyLimit::apply(reply.get(), kLimit, {});
                QVERIFY(QTest::qWaitFor([&] { return reply->isFinished(); }, 20000));
                QVERIFY2(reply->error() == QNetworkReply::NoError, qPrintable(reply->errorString()));
                QCOMPARE(ReplyLimit::body(reply.get()), expected);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestReplyLimit)
#include "tst_replylimit.moc"
