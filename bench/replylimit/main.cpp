// Reply-limit benchmark: what the size limit on a reply (ReplyLimit, as the image loader applies it) costs in time.
//
// A body of 1, 5 and 12 MB comes from a server on a thread of its own in this process (over the loopback), and is
// read two ways, taking turns:
//   limited  ReplyLimit::apply at the image loader's limit (20 MB) right after the request, the body taken with
//            ReplyLimit::body once the reply has finished;
//   bare     a QNetworkReply with nothing applied, its body taken with readAll() once it has finished;
// each timed from the request to the whole body in hand. The main thread is either idle or kept busy by a timer
// 12 ms of every 16, as a long layout or decoding does, so that the network layer has to read ahead of it; a busy run
// starts at one of eight moments spread over the free time, the same for both ways. Each body comes with a
// Content-Length, as pictures do, and again in chunks (no length known before its end). The report gives median and
// minimum of each in milliseconds and the ratios of the medians and of the minimums; every body is checked whole.
// Last, a body over the limit (60 MB, in chunks) is read limited, idle and busy: what the process took from the
// connection before the limit ended it stays about the limit.
//
//   bench_replylimit [--runs N] [--warmup N] [--verbose]
//
// --verbose prints each run, with the moment the main thread had the reply's head.

#include "common/benchstats.h"
#include "bigbodyserver.h"
#include "platform/imageloader.h"
#include "platform/replylimit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr qint64 kMB = 1024 * 1024;
constexpr int kBusyEveryMs = 16;
constexpr int kBusyForMs = 12;
constexpr int kFreeMs = kBusyEveryMs - kBusyForMs;
// The moments in the free time at which the busy runs start, in turn: eight, evenly spread.
constexpr int kPhases = 8;
int phaseUs(int run) { return run % kPhases * kFreeMs * 1000 / kPhases; }
const QByteArray kStart = "lumvane reply-limit bench body";

// Keeps the main thread from its events kBusyForMs of every kBusyEveryMs while it runs. A request goes out from the
// main thread only between two such stretches: startAt() waits for the end of one and then the given time (0 up to
// the kFreeMs free), so that the runs of both ways meet the same spread of moments before the next.
class Busy
{
public:
    explicit Busy(bool on)
    {
        if (!on)
            return;
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kBusyEveryMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QElapsedTimer held;
            held.start();
            while (held.elapsed() < kBusyForMs)
                QThread::usleep(500);
            if (auto then = std::exchange(m_afterStretch, {}))
                then();
        });
        m_timer.start();
    }

    void startAt(int usAfterStretch)
    {
        if (!m_timer.isActive())
            return;
        QEventLoop loop;
        m_afterStretch = [&loop, usAfterStretch] {
            QElapsedTimer free;
            free.start();
            while (free.nsecsElapsed() < usAfterStretch * 1000ll)
                QThread::usleep(20);
            loop.quit();
        };
        loop.exec();
    }

private:
    QTimer m_timer;
    std::function<void()> m_afterStretch;
};

struct Outcome
{
    qint64 nanos = 0;
    qint64 bytes = -1;
    bool whole = false;
    bool ended = false;   // the limit ended the reply
    qint64 headNanos = -1;   // when the main thread had the head
};

Outcome fetch(QNetworkAccessManager &network, const QString &url, bool limited, qint64 expected, Busy &busy,
              int usAfterStretch)
{
    busy.startAt(usAfterStretch);
    Outcome outcome;
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    QNetworkReply *reply = network.get(QNetworkRequest(QUrl(url)));
    if (limited)
        ReplyLimit::apply(reply, ImageLoader::maxImageBytes, [&outcome] { outcome.ended = true; });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        if (outcome.headNanos < 0)
            outcome.headNanos = clock.nsecsElapsed();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, [&] {
        const QByteArray body = limited ? ReplyLimit::body(reply) : reply->readAll();
        outcome.nanos = clock.nsecsElapsed();
        outcome.bytes = body.size();
        outcome.whole = reply->error() == QNetworkReply::NoError && body.size() == expected && body.startsWith(kStart)
                        && body.back() == 'x';
        loop.quit();
    });
    loop.exec();
    reply->deleteLater();
    // The server hangs up after each body; its end and the reply's deletion are done before the next run starts.
    QCoreApplication::processEvents();
    return outcome;
}

using BenchStats::Stats;
using BenchStats::summarise;


const char *codingName(BigBodyServer::Coding coding)
{
    return coding == BigBodyServer::Coding::Length ? "length" : coding == BigBodyServer::Coding::Chunked ? "chunked"
                                                                                                          : "close";
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::printf("bench_replylimit [--runs N] [--warmup N] [--verbose]\n");
        return 0;
    }
    const int runs = BenchStats::intOption("bench_replylimit", args, QStringLiteral("--runs"), 32, 1);
    const int warmup = BenchStats::intOption("bench_replylimit", args, QStringLiteral("--warmup"), 2, 0);
    const bool verbose = args.contains(QStringLiteral("--verbose"));

    QNetworkAccessManager network;
    std::printf("limit %lld MB; busy: the main thread blocked %d ms of every %d; %d runs of each, taking turns\n",
                ImageLoader::maxImageBytes / kMB, kBusyForMs, kBusyEveryMs, runs);
    std::printf("%-26s %21s %21s %17s\n", "", "limited (ms)", "bare (ms)", "limited / bare");
    std::printf("%-26s %10s %10s %10s %10s %8s %8s\n", "", "median", "min", "median", "min", "median", "min");

    // The worst ratios, of the bodies with a length and of those in chunks.
    double worstMedian[2] = {0, 0};
    double worstMinimum[2] = {0, 0};
    bool allWhole = true;
    for (const BigBodyServer::Coding coding : {BigBodyServer::Coding::Length, BigBodyServer::Coding::Chunked}) {
        for (const int megabytes : {1, 5, 12}) {
            const qint64 size = megabytes * kMB;
            BigBodyServer server(kStart, size, coding, "image/jpeg", 'x');
            const QString url = server.url(QStringLiteral("body.jpg"));
            for (const bool busy : {false, true}) {
                Busy keepBusy(busy);
                std::vector<qint64> limitedNanos;
                std::vector<qint64> bareNanos;
                for (int i = -warmup; i < runs; ++i) {
                    // Take turns at going first, so that neither always finds the other's leftovers.
                    for (int pass = 0; pass < 2; ++pass) {
                        const bool limited = (pass == 0) == (i % 2 == 0);
                        const Outcome outcome = fetch(network, url, limited, size, keepBusy, phaseUs(i + warmup));
                        allWhole = allWhole && outcome.whole;
                        if (verbose) {
                            std::printf("  %s %d MB %s %-7s: %7.2f ms (the head at %.2f ms), %lld bytes%s",
                                        codingName(coding), megabytes, busy ? "busy" : "idle",
                                        limited ? "limited" : "bare", outcome.nanos / 1e6, outcome.headNanos / 1e6,
                                        outcome.bytes, outcome.whole ? "" : " NOT WHOLE");
                            if (busy)
                                std::printf(" (started %.1f ms into the free time)", phaseUs(i + warmup) / 1000.0);
                            std::printf("\n");
                        }
                        if (i >= 0)
                            (limited ? limitedNanos : bareNanos).push_back(outcome.nanos);
                    }
                }
                const Stats limitedStats = summarise(limitedNanos);
                const Stats bareStats = summarise(bareNanos);
                const double medianRatio = bareStats.medianMs() > 0 ? limitedStats.medianMs() / bareStats.medianMs() : 0;
                const double minimumRatio = bareStats.minMs() > 0 ? limitedStats.minMs() / bareStats.minMs() : 0;
                const int kind = coding == BigBodyServer::Coding::Length ? 0 : 1;
                worstMedian[kind] = std::max(worstMedian[kind], medianRatio);
                worstMinimum[kind] = std::max(worstMinimum[kind], minimumRatio);
                const QByteArray name = QStringLiteral("%1 MB, %2, %3")
                                            .arg(megabytes)
                                            .arg(QLatin1String(codingName(coding)))
                                            .arg(busy ? QStringLiteral("busy") : QStringLiteral("idle"))
                                            .toUtf8();
                std::printf("%-26s %10.2f %10.2f %10.2f %10.2f %8.2f %8.2f\n", name.constData(),
                            limitedStats.medianMs(), limitedStats.minMs(), bareStats.medianMs(), bareStats.minMs(),
                            medianRatio, minimumRatio);
            }
        }
    }
    std::printf("with a length: worst ratio of medians %.2f, of minimums %.2f   goal ≤ 1.2\n", worstMedian[0],
                worstMinimum[0]);
    // A body of no known length could run on past the limit: the network layer reads only a small window of it ahead
    // of the main thread, so that a busy main thread takes it in more turns than the bare reply.
    std::printf("in chunks:     worst ratio of medians %.2f, of minimums %.2f   (held to a window while busy)\n",
                worstMedian[1], worstMinimum[1]);
    std::printf("every body whole: %s\n", allWhole ? "yes" : "NO");

    // A body past the limit: what the process read from the connection before the limit ended the reply.
    const qint64 overSize = 60 * kMB;
    for (const bool busy : {false, true}) {
        BigBodyServer server(kStart, overSize, BigBodyServer::Coding::Chunked, "image/jpeg", 'x');
        Busy keepBusy(busy);
        const Outcome outcome = fetch(network, server.url(QStringLiteral("over.jpg")), true, overSize, keepBusy, 0);
        QElapsedTimer hangingUp;
        hangingUp.start();
        while (!server.hungUp() && hangingUp.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::printf("%lld MB in chunks past the limit, %s: ended by the limit: %s, in %.1f ms, %.1f MB taken from the "
                    "connection (limit %lld MB)\n",
                    overSize / kMB, busy ? "busy" : "idle", outcome.ended ? "yes" : "NO", outcome.nanos / 1e6,
                    double(server.taken()) / double(kMB), ImageLoader::maxImageBytes / kMB);
    }
    return 0;
}
