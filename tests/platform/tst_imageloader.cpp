// The remote image loader: caches in memory and on disk without asking the network again, one download per URL,
// failures that keep the placeholder, a newer request for a view that replaces the older, decoding at the shown size,
// a disk cache that is the user's alone, the style helper, and the image view showing what it loaded.
#include "platform/imageloader.h"
#include "bigbodyserver.h"
#include "platform/imageview.h"
#include "rawreplyserver.h"
#include "testapp.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <sys/stat.h>

namespace {

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}

QImage filled(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The stand-in for a bundle placeholder: a pale card with a picture frame drawn on it.
QImage placeholderImage()
{
    QImage image(QSize(120, 120), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(216, 216, 225));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(170, 170, 182), 4));
    painter.drawRoundedRect(QRectF(34, 38, 52, 44), 4, 4);
    painter.setBrush(QColor(170, 170, 182));
    painter.drawEllipse(QPointF(50, 52), 5, 5);
    return image;
}

// The permissions of a file or folder as the usual octal text ("700"), from what Qt reads of it.
QString modeText(const QString &path)
{
    const QFile::Permissions p = QFile::permissions(path);
    const QList<QPair<QFile::Permission, int>> bits{
        {QFile::ReadOwner, 0400}, {QFile::WriteOwner, 0200}, {QFile::ExeOwner, 0100},
        {QFile::ReadGroup, 040},  {QFile::WriteGroup, 020},  {QFile::ExeGroup, 010},
        {QFile::ReadOther, 04},   {QFile::WriteOther, 02},   {QFile::ExeOther, 01},
    };
    int mode = 0;
    for (const auto &[bit, value] : bits)
        mode |= p.testFlag(bit) ? value : 0;
    return QString::number(mode, 8);
}

struct Recorder
{
    int calls = 0;
    ImageLoadResult last;
    ImageCompletion completion()
    {
        return [this](const ImageLoadResult &result) {
            ++calls;
            last = result;
        };
    }
};

} // namespace

class TestImageLoader : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<QTemporaryDir> m_cache;
    std::unique_ptr<ImageLoader> m_loader;
    QWidget *m_root = nullptr;

    ImageLoader &loader() { return *m_loader; }
    StandinServer &server() { return m_app->server(); }
    QString url(const QString &path) const { return m_app->server().baseUrl().resolved(QUrl(path)).toString(); }

    // A view of the given size in points, laid out as a screen would lay it out.
    ImageView *view(const QSize &points)
    {
        auto *v = new ImageView(m_root);
        v->resize(points);
        return v;
    }

private slots:
    void init()
    {
        // The disk cache is given its folder before anything that needs one.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("cache directory is not set")));
        m_app = std::make_unique<TestApp>();
        m_cache = std::make_unique<QTemporaryDir>();
        m_loader = std::make_unique<ImageLoader>();
        m_loader->setCacheDirectory(m_cache->path());
        m_root = new QWidget(m_app->window());
        m_root->setGeometry(0, 0, 375, 667);
        m_root->show();
    }
    void cleanup()
    {
        delete m_root;
        m_loader.reset();
        m_cache.reset();
        m_app.reset();
    }

    void downloadThenMemoryThenDiskWithoutAskingAgain()
    {
        const QString path = QStringLiteral("demo/works/cache-1.jpg-ios");
        Recorder first;
        ImageView *one = view(QSize(100, 100));
        loader().setImage(one, url(path), first.completion());
        QCOMPARE(first.calls, 0);   // a download answers later
        QVERIFY(m_app->waitFor([&] { return first.calls == 1; }));
        QVERIFY(first.last.ok());
        QCOMPARE(first.last.cacheType, ImageCacheType::None);
        QCOMPARE(first.last.url, url(path));
        QCOMPARE(one->image(), first.last.image);
        QCOMPARE(server().requestsTo(path).size(), 1);
        QVERIFY(!server().lastRequestTo(path).hasHeader("X-auth-token"));
        QVERIFY(loader().diskCacheSize() > 0);

        // A second view of the same size: from memory, at once.
        Recorder second;
        ImageView *two = view(QSize(100, 100));
        loader().setImage(two, url(path), second.completion());
        QCOMPARE(second.calls, 1);
        QCOMPARE(second.last.cacheType, ImageCacheType::Memory);
        QVERIFY(two->hasImage());
        QVERIFY(!loader().memoryImage(url(path)).isNull());

        // Memory cleared: the disk answers, both to a look-up and to a view.
        loader().clearMemory();
        QVERIFY(loader().memoryImage(url(path)).isNull());
        QVERIFY(!loader().diskImage(url(path)).isNull());
        loader().clearMemory();
        Recorder third;
        ImageView *three = view(QSize(100, 100));
        loader().setImage(three, url(path), third.completion());
        QVERIFY(m_app->waitFor([&] { return third.calls == 1; }));
        QCOMPARE(third.last.cacheType, ImageCacheType::Disk);
        QVERIFY(three->hasImage());
        QCOMPARE(server().requestsTo(path).size(), 1);

        // Cleared everywhere: the disk is empty and the next load asks the network again.
        bool cleared = false;
        loader().clearMemory();
        loader().clearDisk([&] { cleared = true; });
        QVERIFY(!cleared);   // reported after the call, as the settings screen expects
        QCOMPARE(loader().diskCacheSize(), 0);
        QVERIFY(m_app->waitFor([&] { return cleared; }));
        QVERIFY(loader().diskImage(url(path)).isNull());
        Recorder fourth;
        loader().setImage(view(QSize(100, 100)), url(path), fourth.completion());
        QVERIFY(m_app->waitFor([&] { return fourth.calls == 1; }));
        QCOMPARE(fourth.last.cacheType, ImageCacheType::None);
        QCOMPARE(server().requestsTo(path).size(), 2);
    }

    void twoViewsAndADownloadOfOneURLShareOneRequest()
    {
        const QString path = QStringLiteral("demo/works/shared-2.jpg");
        Recorder a, b, plain;
        ImageView *small = view(QSize(60, 60));
        ImageView *large = view(QSize(300, 200));
        loader().setImage(small, url(path), a.completion());
        loader().setImage(large, url(path), b.completion());
        loader().download(url(path), plain.completion());
        QVERIFY(m_app->waitFor([&] { return a.calls == 1 && b.calls == 1 && plain.calls == 1; }));
        QCOMPARE(server().requestsTo(path).size(), 1);
        QVERIFY(a.last.ok() && b.last.ok() && plain.last.ok());
        // Each decoded for its own size.
        QVERIFY(small->image().width() < large->image().width());
        QVERIFY(small->image().width() >= 120 && small->image().height() >= 120);
        QVERIFY(large->image().width() >= 600 && large->image().height() >= 400);
    }

    void aFailedLoadKeepsThePlaceholder_data()
    {
        QTest::addColumn<QString>("target");   // a path on the stand-in, or a whole URL text
        QTest::addColumn<bool>("scripted");    // answered with the reply below, else by the stand-in's own routes
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<bool>("asksServer");

        const StandinReply none;
        QTest::newRow("not found") << "demo/works/missing.gif" << false << none << true;
        QTest::newRow("404 of an image path")
            << "demo/works/gone.jpg" << true << StandinReply::json(QJsonObject{{"error", "no such file"}}, 404) << true;
        QTest::newRow("an HTML page called a JPEG")
            << "demo/works/page.jpg" << true << StandinReply::raw("<html><body>oops</body></html>", "image/jpeg")
            << true;
        QTest::newRow("a cut-off JPEG")
            << "demo/works/cut.jpg" << true
            << StandinReply::raw(encoded(filled(QSize(400, 300), Qt::red), "JPEG").left(20), "image/jpeg") << true;
        QTest::newRow("empty body") << "demo/works/empty.jpg" << true << StandinReply::raw({}, "image/jpeg") << true;
        QTest::newRow("dropped connection") << "demo/works/dropped.jpg" << true << StandinReply::dropped() << true;
        QTest::newRow("no server there") << "http://127.0.0.1:1/a.jpg" << false << none << false;
        QTest::newRow("empty URL") << "" << false << none << false;
        QTest::newRow("blank URL") << "   " << false << none << false;
        QTest::newRow("not a URL") << "not a url" << false << none << false;
        QTest::newRow("no host") << "http:///a.jpg" << false << none << false;
        QTest::newRow("file URL") << "file:///etc/hostname" << false << none << false;
    }
    void aFailedLoadKeepsThePlaceholder()
    {
        QFETCH(QString, target);
        QFETCH(bool, scripted);
        QFETCH(StandinReply, reply);
        QFETCH(bool, asksServer);
        const bool onStandin = target.startsWith(QLatin1String("demo/"));
        const QString text = onStandin ? url(target) : target;
        if (scripted) {
            server().queueReply(target, reply);
            server().queueReply(target, reply);   // the plain download below gets the same
        }

        const QImage placeholder = placeholderImage();
        ImageView *v = view(QSize(80, 80));
        v->setImage(filled(QSize(10, 10), Qt::blue));   // what a reused cell showed before
        Recorder done;
        loader().setImage(v, text, placeholder, done.completion());
        QCOMPARE(v->image(), placeholder);
        QVERIFY(m_app->waitFor([&] { return done.calls > 0; }));
        m_app->processEvents();
        QCOMPARE(done.calls, 1);
        QVERIFY(!done.last.ok());
        QVERIFY(!done.last.error.isEmpty());
        QCOMPARE(v->image(), placeholder);
        QCOMPARE(onStandin ? server().requestsTo(target).size() : 0, asksServer ? 1 : 0);
        // Nothing of it is cached.
        QVERIFY(loader().memoryImage(text).isNull());
        QVERIFY(loader().diskImage(text).isNull());
        QCOMPARE(loader().diskCacheSize(), 0);

        // A plain download of it fails the same way.
        Recorder plain;
        loader().download(text, plain.completion());
        QVERIFY(m_app->waitFor([&] { return plain.calls > 0; }));
        QVERIFY(!plain.last.ok());
    }

    void aNewerRequestReplacesTheOlder_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("replaced while a download of the old URL goes on") << "replaced, old still downloaded";
        QTest::newRow("replaced") << "replaced";
        QTest::newRow("cancelled") << "cancelled";
        QTest::newRow("view deleted") << "deleted";
        // A reused cell that shows a picture it has in memory, or none, for its new row.
        QTest::newRow("given a picture directly") << "given";
        QTest::newRow("cleared directly") << "cleared";
    }
    void aNewerRequestReplacesTheOlder()
    {
        QFETCH(QString, how);
        const QString slowPath = QStringLiteral("slow/old.png");
        StandinReply slow = StandinReply::raw(encoded(filled(QSize(64, 64), Qt::red), "PNG"), "image/png");
        slow.delayMs = 400;
        server().queueReply(slowPath, slow);
        QSignalSpy answered(&server(), &StandinServer::requestAnswered);

        const QImage placeholder = placeholderImage();
        QPointer<ImageView> v = view(QSize(64, 64));
        Recorder old, plain, newer;
        loader().setImage(v, url(slowPath), placeholder, old.completion());
        if (how.contains(QLatin1String("downloaded")))
            loader().download(url(slowPath), plain.completion());
        QVERIFY(m_app->waitFor([&] { return server().requestsTo(slowPath).size() == 1; }));

        if (how.startsWith(QLatin1String("replaced"))) {
            loader().setImage(v, url(QStringLiteral("demo/works/newer.jpg")), newer.completion());
            QVERIFY(m_app->waitFor([&] { return newer.calls == 1; }));
            QVERIFY(newer.last.ok());
            QCOMPARE(v->image(), newer.last.image);
        } else if (how == QLatin1String("cancelled")) {
            loader().cancel(v);
        } else if (how == QLatin1String("given")) {
            v->setImage(filled(QSize(20, 20), Qt::green));
        } else if (how == QLatin1String("cleared")) {
            v->setImage(QImage());
            v->setImage(QImage());   // clearing an empty view counts too
        } else {
            delete v;
        }

        // Long enough for the slow reply to have come and gone. The stand-in writes nothing to a connection that was
        // given up (the loader abandons a download nobody waits for), so then only the time tells.
        m_app->waitFor(
            [&] {
                for (const QList<QVariant> &signal : std::as_const(answered))
                    if (signal.at(0).value<StandinRequest>().path == slowPath)
                        return true;
                return false;
            },
            slow.delayMs + 400);
        if (how.contains(QLatin1String("downloaded"))) {
            QVERIFY(m_app->waitFor([&] { return plain.calls == 1; }));
            QVERIFY(plain.last.ok());
        }
        QTest::qWait(50);
        QCOMPARE(old.calls, 0);
        QCOMPARE(server().requestsTo(slowPath).size(), 1);
        if (how.startsWith(QLatin1String("replaced")))
            QCOMPARE(v->image(), newer.last.image);
        else if (how == QLatin1String("cancelled"))
            QCOMPARE(v->image(), placeholder);
        else if (how == QLatin1String("given"))
            QCOMPARE(v->image(), filled(QSize(20, 20), Qt::green));
        else if (how == QLatin1String("cleared"))
            QVERIFY(!v->hasImage());
        else
            QVERIFY(v.isNull());
    }

    // A picture far larger than the view is decoded at the view's size (at the screen's scale), never in full; a view
    // with no size yet gets it fitted to the screen; a larger view does not take a smaller decoding from memory.
    void hugePicturesAreDecodedAtTheShownSize()
    {
        const QString path = QStringLiteral("huge/panorama.jpg");
        server().queueReply(path, StandinReply::raw(encoded(filled(QSize(6000, 4000), Qt::darkCyan), "JPEG"),
                                                    "image/jpeg"));
        Recorder small;
        ImageView *thumb = view(QSize(100, 75));
        loader().setImage(thumb, url(path), small.completion());
        QVERIFY(m_app->waitFor([&] { return small.calls == 1; }));
        QCOMPARE(thumb->image().size(), QSize(225, 150));   // covers 200 x 150 pixels

        Recorder unsized;
        auto *loose = new ImageView;   // never laid out
        std::unique_ptr<ImageView> owner(loose);
        loader().setImage(loose, url(path), unsized.completion());
        QVERIFY(m_app->waitFor([&] { return unsized.calls == 1; }));
        QCOMPARE(unsized.last.cacheType, ImageCacheType::Disk);
        QCOMPARE(loose->image().size(), QSize(1334, 890));   // fits the screen's longer side, 667 points at 2x

        Recorder wide;
        loader().download(url(path), wide.completion(), nullptr, QSize(750, 300));
        QVERIFY(m_app->waitFor([&] { return wide.calls == 1; }));
        QCOMPARE(wide.last.cacheType, ImageCacheType::Memory);   // the screen-sized decoding covers it
        QCOMPARE(wide.last.image.size(), QSize(1334, 890));
        QCOMPARE(server().requestsTo(path).size(), 1);
        QCOMPARE(loader().memoryImage(url(path)).size(), QSize(1334, 890));
    }

    // A body far over the limit (a real picture at its start, so that it would decode): cut off at the limit, with
    // or without a Content-Length, in chunks or up to the connection's end, and nothing of it kept; the view keeps its
    // failure image. Only about the limit is ever taken from the connection and held in memory, also while the main
    // thread is kept from reading (a busy machine, a long layout): the network layer reads only a small window ahead
    // of it then, not the limit twice over.
    void anImageOverTheLimitFails_data()
    {
        QTest::addColumn<BigBodyServer::Coding>("coding");
        QTest::addColumn<bool>("busy");   // the main thread kept from its events as the body starts to come
        QTest::newRow("60 MB with Content-Length") << BigBodyServer::Coding::Length << false;
        QTest::newRow("60 MB without Content-Length") << BigBodyServer::Coding::Close << false;
        QTest::newRow("60 MB in chunks") << BigBodyServer::Coding::Chunked << false;
        QTest::newRow("60 MB without Content-Length, the main thread busy") << BigBodyServer::Coding::Close << true;
        QTest::newRow("60 MB in chunks, the main thread busy") << BigBodyServer::Coding::Chunked << true;
    }
    void anImageOverTheLimitFails()
    {
        QFETCH(BigBodyServer::Coding, coding);
        QFETCH(bool, busy);
        const QByteArray picture = encoded(filled(QSize(64, 48), Qt::darkYellow), "JPEG");
        BigBodyServer big(picture, 60 * 1024 * 1024, coding, "image/jpeg");
        const QString address = big.url(QStringLiteral("huge-body.jpg"));

        const QImage placeholder = placeholderImage();
        ImageView *v = view(QSize(80, 80));
        Recorder done;
        const qint64 residentBefore = PeakMemory::residentBytes();
        const bool measures = PeakMemory::meaningful() && PeakMemory::reset();
        loader().setImage(v, address, placeholder, done.completion());
        if (busy) {
            QVERIFY(m_app->waitFor([&] { return big.sent() > 0; }));
            const qint64 before = big.taken();
            big.waitUntilStalled();
            const qint64 meanwhile = big.taken() - before;
            QVERIFY2(meanwhile < ImageLoader::maxImageBytes / 4,
                     qPrintable(QStringLiteral("%1 MB taken while the main thread was busy").arg(meanwhile >> 20)));
        }
        QVERIFY(m_app->waitFor([&] { return done.calls > 0; }, 30000));
        QVERIFY(m_app->waitFor([&] { return big.hungUp(); }, 30000));
        QVERIFY(!done.last.ok());
        QVERIFY(!done.last.error.isEmpty());
        QCOMPARE(v->image(), placeholder);
        // Stopped at the limit: what the client took from the connection is the limit at most, and a little that
        // came with the last read.
        QVERIFY2(big.taken() < ImageLoader::maxImageBytes + 16 * 1024 * 1024, qPrintable(QString::number(big.taken())));
        if (measures) {
            const qint64 rise = PeakMemory::peakBytes() - residentBefore;
            QVERIFY2(rise < ImageLoader::maxImageBytes + 16 * 1024 * 1024,
                     qPrintable(QStringLiteral("memory rose by %1 MB").arg(rise / (1024 * 1024))));
        }
        QVERIFY(loader().memoryImage(address).isNull());
        QVERIFY(loader().diskImage(address).isNull());
        QCOMPARE(loader().diskCacheSize(), 0);
    }

    // A server that announces a picture's whole length, sends half of it and closes the connection: every load fails
    // and keeps the placeholder, and nothing of the half picture is kept, in memory or on disk, to come back on a later
    // visit. The half decodes to a picture (grey where its bytes end), so only the length tells it from the whole.
    // Many loads one after another, so that the network layer's race (it lets some such bodies through as whole) shows.
    void aPictureCutShortKeepsThePlaceholderAndNothingIsKept()
    {
        QImage noise(QSize(900, 700), QImage::Format_RGB32);
        QRandomGenerator random(7);
        for (int y = 0; y < noise.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(noise.scanLine(y));
            for (int x = 0; x < noise.width(); ++x)
                line[x] = random.generate() | 0xff000000u;
        }
        const QByteArray picture = encoded(noise, "JPEG");   // about a megabyte
        const QByteArray half = picture.left(picture.size() / 2);
        QVERIFY(!QImage::fromData(half).isNull());
        RawReplyServer server({"HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: "
                                   + QByteArray::number(picture.size()) + "\r\n",
                               picture, half.size(), false});

        const QImage placeholder = placeholderImage();
        constexpr int kLoads = 200;
        QList<ImageView *> views;
        QList<Recorder> done(kLoads);
        QStringList addresses;
        for (int i = 0; i < kLoads; ++i) {
            addresses.append(server.url(QStringLiteral("photo-%1.jpg").arg(i)));
            views.append(view(QSize(60, 60)));
            loader().setImage(views.last(), addresses.last(), placeholder, done[i].completion());
            QVERIFY(m_app->waitFor([&] { return done[i].calls > 0; }));
        }
        m_app->processEvents();
        QCOMPARE(server.answered(), kLoads);
        int shown = 0;
        int placeholders = 0;
        QSet<QString> errors;
        for (int i = 0; i < kLoads; ++i) {
            QCOMPARE(done[i].calls, 1);
            shown += done[i].last.ok() ? 1 : 0;
            errors.insert(done[i].last.error);
            placeholders += views[i]->image() == placeholder ? 1 : 0;
        }
        QVERIFY2(shown == 0, qPrintable(QStringLiteral("%1 of %2 half pictures shown").arg(shown).arg(kLoads)));
        QCOMPARE(placeholders, kLoads);
        // One failure for all, that of a dropped connection (some of them the network layer reported itself).
        QCOMPARE(errors.size(), 1);
        QVERIFY(!errors.begin()->isEmpty());
        QCOMPARE(loader().diskCacheSize(), 0);
        for (const QString &address : std::as_const(addresses)) {
            QVERIFY(loader().memoryImage(address).isNull());
            QVERIFY(loader().diskImage(address).isNull());
        }
    }

    // The pictures on disk (customers' order photos among them) are the user's alone, whatever the umask: the
    // folder, the folders the cache lays out in it and every file, a folder an earlier run left open to all included.
    void theDiskCacheIsTheUsersAlone_data()
    {
        QTest::addColumn<bool>("leftOpen");
        QTest::newRow("a new folder") << false;
        QTest::newRow("a folder an earlier run left open to all") << true;
    }
    void theDiskCacheIsTheUsersAlone()
    {
        QFETCH(bool, leftOpen);
        const mode_t umaskBefore = ::umask(022);   // an ordinary login's: new files open to all for reading
        const auto restoreUmask = qScopeGuard([umaskBefore] { ::umask(umaskBefore); });
        const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        const QString folder = m_cache->filePath(QStringLiteral("images"));
        if (leftOpen) {
            QVERIFY(QDir().mkpath(folder + QStringLiteral("/older")));
            for (const QString &name : {QStringLiteral("/left.d"), QStringLiteral("/older/left.d")}) {
                QFile file(folder + name);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write("an earlier picture");
                file.close();
                QVERIFY(QFile::setPermissions(folder + name, open));
            }
            for (const QString &dir : {folder, folder + QStringLiteral("/older")})
                QVERIFY(QFile::setPermissions(dir, open | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
            QCOMPARE(modeText(folder), QStringLiteral("755"));
        }
        loader().setCacheDirectory(folder);

        const QString path = QStringLiteral("demo/works/private-1.jpg");
        Recorder done;
        loader().download(url(path), done.completion());
        QVERIFY(m_app->waitFor([&] { return done.calls == 1; }));
        QVERIFY(done.last.ok());
        QVERIFY(loader().diskCacheSize() > 0);
        QVERIFY(!loader().diskImage(url(path)).isNull());

        QCOMPARE(modeText(folder), QStringLiteral("700"));
        int files = 0, folders = 0;
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info = it.nextFileInfo();
            const QString expected = info.isDir() ? QStringLiteral("700") : QStringLiteral("600");
            QCOMPARE(modeText(info.filePath()) + u' ' + info.filePath(), expected + u' ' + info.filePath());
            ++(info.isDir() ? folders : files);
        }
        QVERIFY(folders > 0);                    // the cache lays out folders of its own
        QVERIFY(files >= (leftOpen ? 3 : 1));   // the picture, and what was there before
    }

    // A loader with limits of its own (the banners' one) is given its folder before its size, so that trimming to the
    // smaller size finds the folder.
    void smallLimitsBeforeTheFirstUse()
    {
        loader().setCacheLimits(1024 * 1024, 2 * 1024 * 1024);
        const QString path = QStringLiteral("demo/banners/b2.jpg");
        Recorder done;
        loader().download(url(path), done.completion());
        QVERIFY(m_app->waitFor([&] { return done.calls == 1; }));
        QVERIFY(done.last.ok());
        QCOMPARE(loader().diskLimit(), 2 * 1024 * 1024);
        QVERIFY(loader().diskCacheSize() > 0);
    }

    void withStyle_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain URL gets -ios") << "http://h/k" << "-ios" << "http://h/k-ios";
        QTest::newRow("already -ios") << "http://h/k-ios" << "-ios" << "http://h/k-ios";
        QTest::newRow("empty URL") << "" << "-ios" << "";
        QTest::newRow("set cover") << "http://h/k" << "-iosSeriesDetailCover" << "http://h/k-iosSeriesDetailCover";
        QTest::newRow("already the set cover style")
            << "http://h/k-iosSeriesDetailCover" << "-iosSeriesDetailCover" << "http://h/k-iosSeriesDetailCover";
        QTest::newRow("another style after -ios") << "http://h/k-ios" << "-WechatShareCover"
                                                  << "http://h/k-ios-WechatShareCover";
        QTest::newRow("-ios inside, not at the end") << "http://h/k-ios.jpg" << "-ios" << "http://h/k-ios.jpg-ios";
        QTest::newRow("no style") << "http://h/k" << "" << "http://h/k";
    }
    void withStyle()
    {
        QFETCH(QString, url);
        QFETCH(QString, style);
        QFETCH(QString, expected);
        QCOMPARE(ImageLoader::withStyle(url, style), expected);
        if (style == QLatin1String("-ios"))
            QCOMPARE(ImageLoader::withStyle(url), expected);   // the style the screens append most
    }

    // A page of views as screens use them: loaded pictures in each content mode and style, placeholders where the
    // load failed or had no URL.
    void galleryOfLoadedViews()
    {
        auto *page = new QWidget(m_app->window());
        page->setGeometry(0, 0, 375, 667);
        page->setAutoFillBackground(true);
        page->show();
        m_root->hide();

        struct Cell
        {
            QString url;
            ImageView::ContentMode mode;
            QString caption;
        };
        const QString missing = url(QStringLiteral("demo/works/missing.gif"));
        const QList<Cell> cells{
            {url("demo/works/w1001.jpg-ios"), ImageView::ContentMode::AspectFill, QStringLiteral("-ios 填充")},
            {url("demo/works/w1002.jpg-ios"), ImageView::ContentMode::AspectFit, QStringLiteral("-ios 适应")},
            {url("demo/banners/b1.jpg-iosPgDetailCover"), ImageView::ContentMode::AspectFill,
             QStringLiteral("-iosPgDetailCover")},
            {url("demo/works/w1003.jpg-iosOrderPhotoThumb"), ImageView::ContentMode::AspectFit,
             QStringLiteral("-iosOrderPhotoThumb")},
            {url("demo/avatars/a1.jpg-WechatShareCover"), ImageView::ContentMode::AspectFill,
             QStringLiteral("-WechatShareCover")},
            {url("demo/sets/s1.jpg-iosSeriesDetailCover"), ImageView::ContentMode::AspectFill,
             QStringLiteral("-iosSeriesDetailCover")},
            {missing, ImageView::ContentMode::AspectFill, QStringLiteral("404：占位图")},
            {QString(), ImageView::ContentMode::AspectFill, QStringLiteral("无地址：占位图")},
            {url("demo/works/w1004.jpg-iosOrderPhotoPreview"), ImageView::ContentMode::AspectFill,
             QStringLiteral("-iosOrderPhotoPreview")},
        };
        const QImage placeholder = placeholderImage();
        int done = 0;
        QList<ImageView *> views;
        for (int i = 0; i < cells.size(); ++i) {
            const int x = 10 + (i % 3) * 120, y = 20 + (i / 3) * 205;
            auto *v = new ImageView(page);
            v->setGeometry(x, y, 115, 175);
            v->setAutoFillBackground(true);
            QPalette p = v->palette();
            p.setColor(QPalette::Window, QColor(216, 216, 225));
            v->setPalette(p);
            v->setContentMode(cells[i].mode);
            v->show();
            auto *caption = new QLabel(cells[i].caption, page);
            caption->setGeometry(x - 2, y + 177, 119, 20);
            caption->setAlignment(Qt::AlignCenter);
            QFont font = caption->font();
            font.setPixelSize(10);
            caption->setFont(font);
            caption->show();
            views.append(v);
            loader().setImage(v, cells[i].url, placeholder, [&done](const ImageLoadResult &) { ++done; });
        }
        QVERIFY(m_app->waitFor([&] { return done == cells.size(); }, 20000));
        for (int i = 0; i < cells.size(); ++i)
            QVERIFY2(views[i]->hasImage(), qPrintable(cells[i].caption));
        QCOMPARE(views[6]->image(), placeholder);
        QCOMPARE(views[7]->image(), placeholder);
        m_app->screenshot(QStringLiteral("imageloader_views"));
    }
};

QTEST_MAIN(TestImageLoader)
#include "tst_imageloader.moc"
