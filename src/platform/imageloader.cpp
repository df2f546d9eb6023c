/*
 * Loads pictures by URL for image views and other callers. A request is parsed, answered at once
 * from memory when a large enough decoding is held, joined to a running fetch of the same URL, or
 * else starts a fetch that reads the disk cache on a background thread and falls back to the
 * network. Fetched bytes are stored on disk and decoded once for each distinct target on a
 * background thread; each decoding goes into a lock-guarded, cost-limited memory cache. Each
 * view's newest request holds a token, and deliver() shows a result only while that token is still
 * current.
 */
#include "platform/imageloader.h"

#include "platform/dispatch.h"
#include "platform/imageview.h"
#include "platform/privatefiles.h"
#include "platform/replylimit.h"
#include "platform/window.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QMutexLocker>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QtMath>
#include <utility>

// One load of one URL in progress, shared by every request for that key until it is delivered,
// failed or dropped.
struct ImageLoader::Fetch
{
    QString key;
    QUrl url;
    // Each waiter keeps its own target, completion and view token, so one download can serve
    // different sizes.
    QList<Waiter> waiters;
    // Null while the disk is being read and after the reply finished or was dropped.
    QNetworkReply *reply = nullptr;
};

// Every decoding of one URL that memory holds, with the picture's own size, so that a look-up can tell whether a
// decoding is large enough for what is asked.
struct ImageLoader::Renditions
{
    QSize natural;
    QList<QImage> images;

    // The memory cache's cost in kilobytes, at least 1. For example, two 400x300 32-bit renditions
    // are 960,000 bytes, which costs 937.
    qint64 kilobytes() const
    {
        qint64 bytes = 0;
        for (const QImage &image : images)
            bytes += image.sizeInBytes();
        return qMax<qint64>(1, bytes / 1024);
    }
};

namespace {

// Set on a download that was cut off at the size limit.
constexpr char kTooLarge[] = "lumvane_imageTooLarge";

// Only absolute http or https URLs with a host pass, with the scheme compared case-insensitively.
// Anything else gives an empty QUrl, which callers treat as invalid.
QUrl parse(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return url;
}

// Pictures are told apart from error pages and other bytes by their content, not by what the server calls them.
bool looksLikeImage(const QByteArray &bytes)
{
    // Empty bytes are never a picture.
    if (bytes.isEmpty())
        return false;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // canRead() looks at the header through the image plugins, without decoding the picture.
    return reader.canRead();
}

// A reader of its own for each look-up: the loader's cache object belongs to the main thread, and the cache replaces
// files whole (a rename) when it writes them, so a separate reader never sees half an entry.
QByteArray readCacheFile(const QString &directory, const QUrl &url)
{
    // A reader lays out the folders it expects; only the loader's own cache makes the folder, the owner's alone.
    if (directory.isEmpty() || !url.isValid() || !QFileInfo(directory).isDir())
        return {};
    // A fresh cache object for each read, separate from the one disk() owns on the main thread.
    QNetworkDiskCache reader;
    reader.setCacheDirectory(directory);
    // data() gives no device when the cache has no entry for the URL.
    std::unique_ptr<QIODevice> device(reader.data(url));
    // Nothing over the limit is written any more; an entry that is (from an older version) is not read whole.
    if (!device || device->size() > ImageLoader::maxImageBytes)
        return {};
    return device->readAll();
}

} // namespace

ImageLoader &ImageLoader::shared()
{
    // Made on the heap once and never deleted, so the shared loader's destructor does not run at
    // exit.
    static ImageLoader *loader = new ImageLoader;
    return *loader;
}

ImageLoader::ImageLoader(QObject *parent)
    : QObject(parent)
{
    // No cookies and no built-in cache: the loader reads and writes its own disk cache. Redirects
    // are followed, except from https to http.
    m_network.setCookieJar(nullptr);
    m_network.setCache(nullptr);
    m_network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    // Costs are counted in kilobytes, the same unit as Renditions::kilobytes().
    m_memory.setMaxCost(memoryLimitBytes / 1024);
}

ImageLoader::~ImageLoader()
{
    // Disconnected before the abort, so the finished signal cannot call finishNetwork() on a
    // loader being destroyed.
    for (const auto &fetch : std::as_const(m_fetches)) {
        if (fetch->reply) {
            disconnect(fetch->reply, nullptr, this, nullptr);
            fetch->reply->abort();
        }
    }
}

// --- Requests -------------------------------------------------------------------------------------------------------

void ImageLoader::setImage(ImageView *view, const QString &url, ImageCompletion completion)
{
    setImage(view, url, QImage(), std::move(completion));
}

void ImageLoader::setImage(ImageView *view, const QString &url, const QPixmap &placeholder, ImageCompletion completion)
{
    // A null placeholder pixmap becomes a null image, which leaves the view empty.
    setImage(view, url, placeholder.isNull() ? QImage() : placeholder.toImage(), std::move(completion));
}

void ImageLoader::setImage(ImageView *view, const QString &url, const QImage &placeholder, ImageCompletion completion)
{
    // Without a view this is a plain download, with no token and no context.
    if (!view) {
        download(url, std::move(completion));
        return;
    }
    // Any earlier request of this view is cancelled first, so only the newest one can show.
    cancel(view);
    // The view is connected only once: its key stays in m_viewTokens, set to 0 when idle, until
    // the view is destroyed.
    if (!m_viewTokens.contains(view)) {
        connect(view, &QObject::destroyed, this, [this, view] {
            m_viewTokens.remove(view);
            cancel(view);
        });
        // Someone else chose what the view shows: the request on its way is out of date.
        connect(view, &ImageView::imageChanged, this, [this, view] {
            // m_showing is set while the loader puts its own picture in, so only images set by
            // others cancel the request.
            if (!m_showing)
                cancel(view);
        });
    }
    // Tokens start at 1; 0 means the view has no request pending.
    const quint64 token = ++m_nextToken;
    m_viewTokens.insert(view, token);

    Waiter waiter;
    waiter.token = token;
    waiter.view = view;
    // Kept as a plain address so cancel() can still match this waiter after the view's QPointer
    // has gone null on destruction.
    waiter.viewAddress = view;
    waiter.url = url;
    waiter.completion = std::move(completion);
    const QSize shown = view->size();
    // Covers the view's present size in pixels; for example, 100x80 points at scale 2 gives a
    // 200x160 box. A view that was never resized or is empty gets the screen's square instead.
    waiter.target = view->testAttribute(Qt::WA_Resized) && !shown.isEmpty()
                        ? Target{(QSizeF(shown) * Screen::scale()).toSize(), true, {}}
                        : screenTarget();
    // A memory hit lands at once, so a reused cell never flashes its placeholder; otherwise the placeholder (or an
    // empty view) replaces what the view showed for an earlier URL.
    const QUrl parsed = parse(url);
    // This look-up only decides whether the placeholder goes in; load() looks up again and
    // delivers the hit.
    const QImage hit = parsed.isValid() ? remembered(keyOf(parsed), waiter.target) : QImage();
    if (hit.isNull())
        show(view, placeholder);
    load(url, std::move(waiter));
}

void ImageLoader::cancel(ImageView *view)
{
    if (!view)
        return;
    // Zeroing the token makes deliver() drop anything still on its way for this view.
    if (auto it = m_viewTokens.find(view); it != m_viewTokens.end())
        it.value() = 0;
    // A copy, because drop() removes entries from m_fetches while the loop runs.
    const QList<std::shared_ptr<Fetch>> fetches = m_fetches.values();
    for (const auto &fetch : fetches) {
        const qsizetype before = fetch->waiters.size();
        // Only view waiters carry a token. Downloads (token 0) are never removed here, so a fetch
        // they share keeps running.
        fetch->waiters.removeIf([view](const Waiter &waiter) { return waiter.token != 0 && waiter.viewAddress == view; });
        // A fetch is dropped only when this call took its last waiter.
        if (fetch->waiters.isEmpty() && before > 0)
            drop(fetch);
    }
}

void ImageLoader::download(const QString &url, ImageCompletion completion, QObject *context, const QSize &pixelSize)
{
    Waiter waiter;
    waiter.url = url;
    waiter.completion = std::move(completion);
    waiter.context = context;
    // With a context, the completion is skipped once the context is destroyed. Without one, it is
    // always called.
    waiter.hasContext = context != nullptr;
    waiter.target = targetFor(pixelSize);
    load(url, std::move(waiter));
}

void ImageLoader::download(const QString &url, ImageCompletion completion, QObject *context, ImageSizing sizing)
{
    Waiter waiter;
    waiter.url = url;
    waiter.completion = std::move(completion);
    waiter.context = context;
    waiter.hasContext = context != nullptr;
    waiter.target = screenTarget();
    // The sizing function decides the decoded size before the screen box does; see decodedSize().
    waiter.target.sizing = std::move(sizing);
    load(url, std::move(waiter));
}

void ImageLoader::load(const QString &text, Waiter waiter)
{
    const QUrl url = parse(text);
    if (!url.isValid()) {
        // An empty or blank text reports "no URL", anything else that does not parse reports
        // "invalid URL".
        deliver(waiter, ImageLoadResult{{}, text.trimmed().isEmpty() ? QStringLiteral("no URL") : QStringLiteral("invalid URL"),
                                        ImageCacheType::None, text, {}});
        return;
    }
    const QString key = keyOf(url);
    QSize natural;
    // A memory hit completes synchronously, inside this call.
    const QImage hit = remembered(key, waiter.target, &natural);
    if (!hit.isNull()) {
        deliver(waiter, ImageLoadResult{hit, {}, ImageCacheType::Memory, text, natural});
        return;
    }
    // A second request for the same URL joins the running fetch, even with a different target;
    // each distinct target is decoded when the bytes arrive.
    if (const auto fetch = m_fetches.value(key)) {
        fetch->waiters.append(std::move(waiter));
        return;
    }
    auto fetch = std::make_shared<Fetch>();
    fetch->key = key;
    fetch->url = url;
    fetch->waiters.append(std::move(waiter));
    m_fetches.insert(key, fetch);
    readDisk(fetch);
}

void ImageLoader::readDisk(const std::shared_ptr<Fetch> &fetch)
{
    if (!m_usesDisk) {
        startNetwork(fetch);
        return;
    }
    // disk() runs on the main thread so the private folder exists before the background reader
    // opens it.
    disk();   // the folder is made (the owner's alone) here, before a reader on another thread looks into it
    const QString directory = cacheDirectory();
    const QUrl url = fetch->url;
    Dispatch::background([directory, url] { return readCacheFile(directory, url); }, this,
                         [this, fetch](QByteArray bytes) {
                             // A fetch that was dropped, or replaced under its key, ignores what
                             // the disk returned.
                             if (m_fetches.value(fetch->key) != fetch)
                                 return;   // given up while the disk was read
                             // No entry, or bytes that are not a picture, send the fetch to the
                             // network.
                             if (bytes.isEmpty() || !looksLikeImage(bytes)) {
                                 startNetwork(fetch);
                                 return;
                             }
                             // Removed before decoding, so a request arriving during the decode
                             // starts a fresh fetch and reads the disk again.
                             m_fetches.remove(fetch->key);
                             decodeAndDeliver(fetch->url, bytes, fetch->waiters, ImageCacheType::Disk);
                         });
}

void ImageLoader::startNetwork(const std::shared_ptr<Fetch> &fetch)
{
    QNetworkRequest request(fetch->url);
    request.setTransferTimeout(timeoutMs);
    request.setRawHeader("Accept", "image/*,*/*;q=0.8");
    fetch->reply = m_network.get(request);
    QNetworkReply *reply = fetch->reply;
    // The callback marks a reply cut off at the limit; finishNetwork() reads that mark.
    ReplyLimit::apply(reply, maxImageBytes, [reply] { reply->setProperty(kTooLarge, true); });
    connect(fetch->reply, &QNetworkReply::finished, this, [this, fetch] { finishNetwork(fetch); });
}

void ImageLoader::finishNetwork(const std::shared_ptr<Fetch> &fetch)
{
    QNetworkReply *reply = fetch->reply;
    // Cleared first, so a second finish for the same fetch returns at the null check.
    fetch->reply = nullptr;
    if (!reply)
        return;
    reply->deleteLater();
    // Removed only if it is still the fetch registered under its key.
    if (m_fetches.value(fetch->key) == fetch)
        m_fetches.remove(fetch->key);

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool tooLarge = reply->property(kTooLarge).toBool();
    // A cut-off body is never read.
    const QByteArray bytes = tooLarge ? QByteArray() : ReplyLimit::body(reply);
    QString error;
    if (tooLarge)
        error = QStringLiteral("image larger than %1 bytes").arg(maxImageBytes);
    else if (reply->error() != QNetworkReply::NoError)
        error = status >= 400 ? QStringLiteral("HTTP %1").arg(status) : reply->errorString();
    else if (!looksLikeImage(bytes))
        error = QStringLiteral("not an image");
    if (!error.isEmpty()) {
        // Errors go through deliver(), so waiters of replaced or cancelled view requests are
        // skipped.
        for (const Waiter &waiter : std::as_const(fetch->waiters))
            deliver(waiter, ImageLoadResult{{}, error, ImageCacheType::None, waiter.url, {}});
        return;
    }
    // On disk before decoding, so that a request arriving meanwhile reads it there instead of downloading it again.
    storeOnDisk(fetch->url, bytes, reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
    decodeAndDeliver(fetch->url, bytes, fetch->waiters, ImageCacheType::None);
}

void ImageLoader::drop(const std::shared_ptr<Fetch> &fetch)
{
    if (m_fetches.value(fetch->key) == fetch)
        m_fetches.remove(fetch->key);
    if (QNetworkReply *reply = fetch->reply) {
        fetch->reply = nullptr;
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
    }
}

void ImageLoader::decodeAndDeliver(const QUrl &url, const QByteArray &bytes, QList<Waiter> waiters,
                                   ImageCacheType source)
{
    // Waiters with equal targets share one decoding. For example, three waiters whose first two
    // targets are equal give two targets and targetOf [0, 0, 1].
    QList<Target> targets;
    QList<qsizetype> targetOf;   // by waiter
    for (const Waiter &waiter : std::as_const(waiters)) {
        qsizetype index = targets.indexOf(waiter.target);
        if (index < 0) {
            index = targets.size();
            targets.append(waiter.target);
        }
        targetOf.append(index);
    }
    struct Decoded
    {
        QList<QImage> images;   // by target
        QSize natural;
    };
    Dispatch::background(
        [bytes, targets] {
            Decoded decoded;
            // Every decode reads the same bytes, so each writes the same natural size.
            for (const Target &target : targets)
                decoded.images.append(decode(bytes, target, &decoded.natural));
            return decoded;
        },
        this,
        [this, url, waiters = std::move(waiters), targetOf, source](Decoded decoded) {
            const QString key = keyOf(url);
            for (const QImage &image : std::as_const(decoded.images))
                if (!image.isNull())
                    remember(key, image, decoded.natural);
            bool anyDecoded = false;
            for (qsizetype i = 0; i < waiters.size(); ++i) {
                const Waiter &waiter = waiters.at(i);
                const QImage image = decoded.images.value(targetOf.at(i));
                anyDecoded = anyDecoded || !image.isNull();
                deliver(waiter, image.isNull()
                                    ? ImageLoadResult{{}, QStringLiteral("not an image"), source, waiter.url, {}}
                                    : ImageLoadResult{image, {}, source, waiter.url, decoded.natural});
            }
            // Bytes that looked like a picture but do not decode are not kept for the next time.
            if (!anyDecoded && !waiters.isEmpty())
                disk()->remove(url);
        });
}

void ImageLoader::deliver(const Waiter &waiter, const ImageLoadResult &result)
{
    // A view request is delivered only if its token is still the view's current one.
    if (waiter.token != 0) {
        ImageView *view = waiter.view.data();
        if (!view || m_viewTokens.value(view) != waiter.token)
            return;   // replaced by a newer request, cancelled, or the view is gone
        // The view's token goes to 0 as it is delivered, marking no request pending.
        m_viewTokens.insert(view, 0);
        // On failure the placeholder stays, but the completion still runs.
        if (result.ok())
            show(view, result.image);
    } else if (waiter.hasContext && !waiter.context) {
        return;
    }
    if (waiter.completion)
        waiter.completion(result);
}

void ImageLoader::show(ImageView *view, const QImage &image)
{
    // The earlier value is restored afterwards, so nested calls keep the flag set.
    const bool wasShowing = std::exchange(m_showing, true);
    view->setImage(image);
    m_showing = wasShowing;
}

// --- Sizes and decoding ---------------------------------------------------------------------------------------------

ImageLoader::Target ImageLoader::screenTarget()
{
    // A square on the screen's longer side in pixels, fitted rather than covered, so one decoding
    // serves both orientations. For example, 390x844 points at scale 3 gives 2532x2532.
    const int side = qCeil(qMax(Screen::width(), Screen::height()) * Screen::scale());
    return Target{QSize(side, side), false, {}};
}

ImageLoader::Target ImageLoader::targetFor(const QSize &pixelSize)
{
    return pixelSize.isValid() && !pixelSize.isEmpty() ? Target{pixelSize, true, {}} : screenTarget();
}

QSize ImageLoader::decodedSize(const QSize &natural, const Target &target)
{
    // A usable size from the sizing function wins, clamped per side to between 1 and the natural
    // size.
    if (target.sizing && !natural.isEmpty()) {
        const QSize picked = target.sizing(natural);
        if (picked.isValid() && !picked.isEmpty())
            return QSize(qBound(1, picked.width(), natural.width()), qBound(1, picked.height(), natural.height()));
    }
    // Without a box (or a size) the picture is decoded whole.
    if (natural.isEmpty() || target.box.isEmpty())
        return natural;
    const double sx = double(target.box.width()) / natural.width();
    const double sy = double(target.box.height()) / natural.height();
    // Never above 1, so pictures are only ever shrunk. Covering takes the larger ratio, fitting
    // the smaller. For example, 4000x3000 covering 200x160 takes 0.0533 and gives 214x160.
    const double scale = qMin(1.0, target.cover ? qMax(sx, sy) : qMin(sx, sy));
    // Rounded up, so that the decoding covers every pixel that is asked for.
    return QSize(qBound(1, qCeil(natural.width() * scale - 1e-6), natural.width()),
                 qBound(1, qCeil(natural.height() * scale - 1e-6), natural.height()));
}

QImage ImageLoader::decode(const QByteArray &bytes, const Target &target, QSize *natural)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Applies the orientation stored in the file, so the picture comes out upright.
    reader.setAutoTransform(true);
    const QSize raw = reader.size();
    // No size in the header: the whole picture is decoded, then scaled.
    if (!raw.isValid() || raw.isEmpty()) {
        // A format that tells its size only by decoding: decode, then shrink.
        QImage image = reader.read();
        if (image.isNull())
            return {};
        *natural = image.size();
        const QSize wanted = decodedSize(image.size(), target);
        return wanted == image.size() ? image
                                      : image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // A 90-degree turn swaps width and height, so sizes are reckoned on the picture as it will
    // show.
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize shown = turned ? raw.transposed() : raw;
    *natural = shown;
    const QSize wanted = decodedSize(shown, target);
    if (wanted != shown)
        reader.setScaledSize(turned ? wanted.transposed() : wanted);
    return reader.read();
}

QString ImageLoader::keyOf(const QUrl &url)
{
    // The same URL always gives the same key for fetches and memory.
    return url.toString(QUrl::FullyEncoded);
}

// --- Memory ---------------------------------------------------------------------------------------------------------

void ImageLoader::remember(const QString &key, const QImage &image, const QSize &natural) const
{
    QMutexLocker locker(&m_lock);
    // Taken out and put back in, so the cost is reckoned again with the new rendition added.
    Renditions *renditions = m_memory.take(key);
    if (!renditions)
        renditions = new Renditions;
    if (natural.isValid())
        renditions->natural = natural;
    // One rendition per size: a new decoding replaces an older one of the same size.
    renditions->images.removeIf([&image](const QImage &kept) { return kept.size() == image.size(); });
    renditions->images.append(image);
    // The new cost may make the cache drop other URLs' renditions.
    m_memory.insert(key, renditions, renditions->kilobytes());
}

QImage ImageLoader::remembered(const QString &key, const Target &target, QSize *natural) const
{
    QMutexLocker locker(&m_lock);
    const Renditions *renditions = m_memory.object(key);
    if (!renditions)
        return {};
    if (natural)
        *natural = renditions->natural;
    // The smallest held rendition that is at least the wanted size on both sides. For example,
    // with 214x160 and 2532x1899 held, a 214x160 covering request gets the first; if neither is
    // large enough, the result is null.
    const QSize wanted = decodedSize(renditions->natural, target);
    QImage best;
    for (const QImage &image : renditions->images) {
        const bool enough = !wanted.isValid() || (image.width() >= wanted.width() && image.height() >= wanted.height());
        if (enough && (best.isNull() || image.width() < best.width()))
            best = image;
    }
    return best;
}

QImage ImageLoader::memoryImage(const QString &url) const
{
    const QUrl parsed = parse(url);
    if (!parsed.isValid())
        return {};
    QMutexLocker locker(&m_lock);
    const Renditions *renditions = m_memory.object(keyOf(parsed));
    if (!renditions)
        return {};
    QImage largest;
    // The widest rendition, whatever size a caller would want.
    for (const QImage &image : renditions->images)
        if (largest.isNull() || image.width() > largest.width())
            largest = image;
    return largest;
}

QImage ImageLoader::memoryImage(const QString &url, const ImageSizing &sizing, QSize *naturalSize) const
{
    const QUrl parsed = parse(url);
    if (!parsed.isValid())
        return {};
    Target target = screenTarget();
    target.sizing = sizing;
    QSize natural;
    const QImage image = remembered(keyOf(parsed), target, &natural);
    // The natural size is reported only with a hit.
    if (naturalSize)
        *naturalSize = image.isNull() ? QSize() : natural;
    return image;
}

void ImageLoader::clearMemory()
{
    QMutexLocker locker(&m_lock);
    m_memory.clear();
}

// --- Disk -----------------------------------------------------------------------------------------------------------

QNetworkDiskCache *ImageLoader::disk()
{
    // Made lazily, on the first store, read or clear.
    if (!m_disk) {
        // The pictures (customers' order photos among them) are the user's alone: the folder is made private before
        // the cache writes into it, which closes everything inside whatever the umask; the cache's own files are
        // written private as well.
        const QString directory = cacheDirectory();
        PrivateFiles::makeFolder(directory);
        m_disk = new QNetworkDiskCache(this);
        // The folder before the size: a smaller size makes the cache trim itself, which it cannot do without one.
        m_disk->setCacheDirectory(directory);
        m_disk->setMaximumCacheSize(m_diskLimit);
        // The folders the cache has just laid out inside, and what an earlier run left open to others.
        PrivateFiles::restrictTree(directory);
    }
    return m_disk;
}

void ImageLoader::setCacheLimits(qint64 memoryBytes, qint64 diskBytes)
{
    // Negative limits become 0.
    m_memoryLimit = qMax<qint64>(0, memoryBytes);
    m_diskLimit = qMax<qint64>(0, diskBytes);
    {
        QMutexLocker locker(&m_lock);
        // The same kilobyte units as the memory costs.
        m_memory.setMaxCost(m_memoryLimit / 1024);
    }
    if (m_disk)
        m_disk->setMaximumCacheSize(m_diskLimit);
}

QString ImageLoader::cacheDirectory() const
{
    QMutexLocker locker(&m_lock);
    if (!m_directory.isEmpty())
        return m_directory;
    // By default an "images" folder in the application's cache location.
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images");
}

void ImageLoader::setCacheDirectory(const QString &path)
{
    {
        QMutexLocker locker(&m_lock);
        m_directory = path;
    }
    // A new cache object for the new folder: the old one would go on counting the old folder's size.
    delete m_disk;
    m_disk = nullptr;
}

void ImageLoader::storeOnDisk(const QUrl &url, const QByteArray &bytes, const QByteArray &contentType)
{
    // Bodies over the limit are never written.
    if (!m_usesDisk || bytes.size() > maxImageBytes)
        return;
    QNetworkCacheMetaData meta;
    meta.setUrl(url);
    meta.setSaveToDisk(true);
    meta.setLastModified(QDateTime::currentDateTimeUtc());
    if (!contentType.isEmpty())
        meta.setRawHeaders({{QByteArrayLiteral("Content-Type"), contentType}});
    QIODevice *device = disk()->prepare(meta);
    // No device means the cache will not store this entry.
    if (!device)
        return;
    device->write(bytes);
    // The entry becomes visible to readers only when it is inserted.
    disk()->insert(device);
}

// Synchronous on the calling thread: readCacheFile() uses a reader of its own, and remember()
// takes the lock. It never makes the folder, so before the first disk() call it finds nothing.
QImage ImageLoader::diskImage(const QString &url, const QSize &pixelSize) const
{
    const QUrl parsed = parse(url);
    if (!parsed.isValid())
        return {};
    const QByteArray bytes = readCacheFile(cacheDirectory(), parsed);
    if (bytes.isEmpty())
        return {};
    QSize natural;
    const QImage image = decode(bytes, targetFor(pixelSize), &natural);
    if (!image.isNull())
        remember(keyOf(parsed), image, natural);
    return image;
}

QImage ImageLoader::diskImage(const QString &url, const ImageSizing &sizing, QSize *naturalSize) const
{
    const QUrl parsed = parse(url);
    if (!parsed.isValid())
        return {};
    const QByteArray bytes = readCacheFile(cacheDirectory(), parsed);
    if (bytes.isEmpty())
        return {};
    Target target = screenTarget();
    target.sizing = sizing;
    QSize natural;
    const QImage image = decode(bytes, target, &natural);
    if (!image.isNull())
        remember(keyOf(parsed), image, natural);
    if (naturalSize)
        *naturalSize = image.isNull() ? QSize() : natural;
    return image;
}

qint64 ImageLoader::diskCacheSize() const
{
    // disk() may still have to make the cache object, which this const method cannot do without
    // the cast.
    return const_cast<ImageLoader *>(this)->disk()->cacheSize();
}

void ImageLoader::clearDisk(std::function<void()> done)
{
    // The clear runs here; done is queued to the main thread to run after this call.
    disk()->clear();
    if (done)
        Dispatch::main(std::move(done), this);
}

// --- Styles ---------------------------------------------------------------------------------------------------------

QString ImageLoader::withStyle(const QString &url, const QString &style)
{
    // The style is appended once; a URL that already ends with it is returned unchanged.
    if (url.isEmpty() || style.isEmpty() || url.endsWith(style))
        return url;
    return url + style;
}
