// The size limit on a reply, seen from the connection: how far the network layer reads ahead of a main thread that is
// kept from its events, and what reaches the owner once it is back.
#include "bigbodyserver.h"
#include "platform/replylimit.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTest>
#include <QThread>

#include <memory>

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
};

QTEST_GUILESS_MAIN(TestReplyLimit)
#include "tst_replylimit.moc"
