// How fast an upload shrinks and encodes a photo (to 1800 pixels wide, JPEG at full quality), for a 12-megapixel and
// a 24-megapixel photo, read from a library file and already in memory, beside libvips' vipsthumbnail doing the same
// on the same files in the same run; and the peak memory of one whole upload (read, shrink, encode, multipart POST).
//
//   build/bench_upload [--runs N]
//
// vipsthumbnail comes from Debian's libvips-tools; without it the comparison is skipped with a message.
#include "api/LVImageCompress.h"
#include "api/QiniuUploadTool.h"
#include "platform/cloudstorage.h"
#include "platform/photolibrary.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// The one output width: given to compressImage and imageForUpload, sent to vipsthumbnail as
// "1800x", and printed in the header.
constexpr int targetWidth = 1800;

// A photo-like picture: soft gradients, shapes and fine noise, so the JPEG has the weight of a real photo.
QImage makePhoto(const QSize &size, quint32 seed)
{
    // Format_RGB32 stores each pixel as one 32-bit QRgb, which lets the noise loop below read and
    // write whole pixels through scanLine.
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor(40, 90, 170));
    sky.setColorAt(1, QColor(250, 190, 140));
    p.fillRect(image.rect(), sky);
    // A fixed seed gives the same picture for a size on every run; main passes 42 for both sizes.
    QRandomGenerator random(seed);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 400; ++i) {
        // bounded(n) yields 0..n-1, so saturation falls in 80..229 and value in 80..249, with
        // alpha 120 so the 400 overlapping discs blend.
        const QColor colour = QColor::fromHsv(random.bounded(360), 80 + random.bounded(150), 80 + random.bounded(170), 120);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        // For a 4000-pixel-wide picture the radius runs from 20 to 20 + 332 = 352 pixels.
        const int r = 20 + random.bounded(size.width() / 12);
        p.drawEllipse(QPoint(random.bounded(size.width()), random.bounded(size.height())), r, r);
    }
    p.end();
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // Noise from -8 to 8 is added equally to all three channels and clamped to 0..255; for
            // example, a red of 250 with n = 8 becomes 255. This fine grain gives the JPEG the
            // weight of a photo.
            const int n = int(random.bounded(17)) - 8;
            const QRgb c = line[x];
            line[x] = qRgb(qBound(0, qRed(c) + n, 255), qBound(0, qGreen(c) + n, 255), qBound(0, qBlue(c) + n, 255));
        }
    }
    return image;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    // For an even count this takes the upper of the two middle samples: with 4 sorted samples it
    // takes the third. An empty list gives 0.
    return values.isEmpty() ? 0.0 : values.at(values.size() / 2);
}

template<typename Fn>
double timeMs(int runs, Fn fn)
{
    QList<double> samples;
    // One untimed call runs first, so file-cache and first-use costs stay out of the samples; fn
    // runs runs + 1 times in all.
    fn();   // warm-up
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        fn();
        // Nanoseconds divided by 1e6 keep sub-millisecond resolution in the samples.
        samples.append(timer.nsecsElapsed() / 1e6);
    }
    return median(samples);
}

// The process's peak resident memory so far (kB). VmHWM, unlike getrusage's maximum, starts afresh in a new program.
long maxRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The line looks like "VmHWM:   123456 kB"; after the 6-character label is dropped and the
    // rest trimmed, the first space-separated field is the number. An unreadable file or a missing
    // line gives 0.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// A storage upload endpoint that reads the whole request and answers {"key"}.
class Sink : public QTcpServer
{
public:
    Sink()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                // Each connection gets its own buffer, shared with its readyRead handler and kept
                // alive by that lambda.
                auto buffer = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::readyRead, socket, [socket, buffer] {
                    buffer->append(socket->readAll());
                    // Until the blank line ending the header has arrived, the handler returns and
                    // keeps collecting.
                    const qsizetype end = buffer->indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    const QByteArray head = buffer->left(end).toLower();
                    const qsizetype at = head.indexOf("content-length:");
                    // The header is lowercased so any capitalisation of Content-Length matches; 15
                    // is the length of "content-length:". With no such header the length is 0, so
                    // the request is answered once its header is complete.
                    const qint64 length = at < 0 ? 0 : head.mid(at + 15, head.indexOf("\r\n", at) - at - 15).trimmed().toLongLong();
                    // The body starts after the four bytes of the blank line; the handler waits
                    // until the body reaches the declared length.
                    if (buffer->size() - end - 4 < length)
                        return;
                    // Clearing the buffer leaves nothing behind before the reply is written.
                    buffer->clear();
                    // The reply names the key "k", the same key oneUpload passes to putData, and
                    // then the connection is closed.
                    const QByteArray body = R"({"key":"k"})";
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                                  + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
            }
        });
    }
};

// The child process: one upload of a library photo; prints the memory before and at the peak.
int oneUpload(const QString &file)
{
    Sink sink;
    // Listening on a free local port; serverPort supplies it for the upload host below.
    sink.listen(QHostAddress::LocalHost);
    CloudUploadManager::shared().setUploadHost(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(sink.serverPort())));
    // Read before the photo is loaded, so the difference to the final reading is the peak the
    // upload added.
    const long before = maxRssKb();
    const PhotoAsset asset = PhotoAsset::fromFile(file);
    const QByteArray data = QiniuUploadTool::uploadData(asset);
    bool done = false;
    int status = 0;
    CloudUploadManager::shared().putData(data, QStringLiteral("k"), QStringLiteral("token"),
                                         [&](const CloudResponseInfo &info, const QString &, const std::optional<QJsonObject> &) {
                                             status = info.statusCode;
                                             done = true;
                                         });
    // Runs the event loop in this thread, which also serves Sink, until the callback sets done.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Prints four space-separated fields: resting peak in kB, final peak in kB, HTTP status, and
    // bytes sent. main reads these fields by position.
    std::printf("%ld %ld %d %lld\n", before, maxRssKb(), status, qlonglong(data.size()));
    return status == 200 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    // Uses the offscreen platform unless the caller already chose one, so no display is needed.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The memory child is this same program, run with exactly one path after --one-upload.
    if (args.size() == 3 && args.at(1) == QLatin1String("--one-upload"))
        return oneUpload(args.at(2));
    int runs = 7;
    // A missing count keeps 7; an unparsable, zero or negative count becomes 1.
    if (const qsizetype i = args.indexOf(QStringLiteral("--runs")); i >= 0 && i + 1 < args.size())
        runs = qMax(1, args.at(i + 1).toInt());

    QTemporaryDir dir;
    const QString vips = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
    std::printf("upload shrink+encode benchmark: to %d px wide, JPEG quality 100, median of %d runs\n", targetWidth, runs);
    if (vips.isEmpty())
        std::printf("vipsthumbnail not found (Debian package libvips-tools): the comparison with libvips is skipped\n");

    struct Case
    {
        const char *name;
        QSize size;
    };
    // 4000x3000 and 6000x4000 are the 12 and 24 megapixel cases; the memory child later reuses the
    // 6000x4000 file.
    for (const Case &c : {Case{"12 MP", QSize(4000, 3000)}, Case{"24 MP", QSize(6000, 4000)}}) {
        const QString file = dir.filePath(QStringLiteral("photo_%1x%2.jpg").arg(c.size.width()).arg(c.size.height()));
        {
            QImageWriter writer(file, "jpeg");
            writer.setQuality(92);
            writer.write(makePhoto(c.size, 42));
        }
        const PhotoAsset asset = PhotoAsset::fromFile(file);
        // The photo is decoded here, outside every timing, so the in-memory case times only what
        // uploadData does with a ready image.
        const QImage inMemory = QImage(file);

        QByteArray sent;
        const double fromFile = timeMs(runs, [&] { sent = QiniuUploadTool::uploadData(asset); });
        // The size of the last file upload, printed as the output dimensions.
        const QSize sentSize = QImage::fromData(sent).size();
        // The same output made by a full decode followed by scaling and encoding at quality 1.0,
        // for comparison with the at-size path.
        const double wholeThenScale = timeMs(runs, [&] {
            sent = LVImageCompress::JPEGRepresentation(LVImageCompress::compressImage(QImage(file), targetWidth), 1.0);
        });
        const double fromMemory = timeMs(runs, [&] { sent = QiniuUploadTool::uploadData(inMemory); });
        QImage decoded;
        // decoded keeps the last result, which the encode-only timing then reuses.
        const double decodeOnly = timeMs(runs, [&] { decoded = LVImageCompress::imageForUpload(asset, targetWidth); });
        const double encodeOnly = timeMs(runs, [&] { sent = LVImageCompress::JPEGRepresentation(decoded, 1.0); });

        std::printf("\n%s (%dx%d, %.1f MB file) -> %dx%d\n", c.name, c.size.width(), c.size.height(),
                    QFileInfo(file).size() / 1e6, sentSize.width(), sentSize.height());
        std::printf("  library asset, decoded at size      %8.1f ms  (decode %.1f ms, JPEG encode %.1f ms)\n", fromFile,
                    decodeOnly, encodeOnly);
        std::printf("  library asset, whole decode + scale %8.1f ms  (%.2fx slower than decoding at size)\n",
                    wholeThenScale, wholeThenScale / fromFile);
        std::printf("  image in memory, scale + encode     %8.1f ms\n", fromMemory);
        if (!vips.isEmpty()) {
            const QString out = dir.filePath(QStringLiteral("vips_%1.jpg").arg(c.size.width()));
            const QStringList vipsArgs{file, QStringLiteral("--size"), QStringLiteral("%1x").arg(targetWidth),
                                       QStringLiteral("-o"), out + QStringLiteral("[Q=100]")};
            bool ok = true;
            // ok turns false for good once any run fails or times out, including the warm-up run.
            const double vipsMs = timeMs(runs, [&] {
                QProcess process;
                process.start(vips, vipsArgs);
                ok = process.waitForFinished(60000) && process.exitCode() == 0 && ok;
            });
            // Timing a bare version query gives the cost of starting the process, which is
            // subtracted below.
            const double startMs = timeMs(runs, [&] {
                QProcess process;
                process.start(vips, {QStringLiteral("--vips-version")});
                process.waitForFinished(60000);
            });
            // Floored at 0.1 ms so the ratios stay positive even when start-up takes as long as
            // the whole run.
            const double vipsWork = qMax(0.1, vipsMs - startMs);
            std::printf("  vipsthumbnail (process)             %8.1f ms  (start-up alone %.1f ms)%s\n", vipsMs, startMs,
                        ok ? "" : "  [vipsthumbnail failed]");
            std::printf("  ratio vips / ours, library asset    %8.2f  (without vips' start-up: %.2f)\n",
                        vipsMs / fromFile, vipsWork / fromFile);
            std::printf("  ratio vips / ours, image in memory  %8.2f  (without vips' start-up: %.2f)\n",
                        vipsMs / fromMemory, vipsWork / fromMemory);
        }
    }

    // Peak memory of one upload of the 24-megapixel library photo, in a process of its own.
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--one-upload"), dir.filePath(QStringLiteral("photo_6000x4000.jpg"))});
    // Exit code 0 means the upload got status 200.
    if (child.waitForFinished(120000) && child.exitCode() == 0) {
        const QList<QByteArray> numbers = child.readAllStandardOutput().trimmed().split(' ');
        const long before = numbers.value(0).toLong();
        const long peak = numbers.value(1).toLong();
        // The figures are in kB, so dividing by 1024 gives MB; the last figure is 6000 × 4000 × 4
        // bytes = 96 MB, one full 32-bit decode.
        std::printf("\npeak memory of one upload (24 MP library photo, %.1f MB sent): %.1f MB above the process's "
                    "%.1f MB at rest (a whole 24 MP decode alone takes %.1f MB)\n",
                    numbers.value(3).toLongLong() / 1e6, (peak - before) / 1024.0, before / 1024.0,
                    6000.0 * 4000 * 4 / 1e6);
    } else {
        std::printf("\nthe upload memory probe failed: %s\n", child.readAllStandardError().constData());
    }
    return 0;
}
