#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class ImageView;
class QNetworkDiskCache;

// Where a loaded image came from.
enum class ImageCacheType {
    None,   // the network
    Memory,
    Disk,
};

// How one load ended.
struct ImageLoadResult
{
    QImage image;                                   // null when the load failed
    QString error;                                  // empty on success
    ImageCacheType cacheType = ImageCacheType::None;
    QString url;                                    // the URL text as it was asked for
    QSize naturalSize;                              // the picture's own size as shown, before any shrinking

    bool ok() const { return !image.isNull(); }
};
using ImageCompletion = std::function<void(const ImageLoadResult &result)>;
// The pixels to decode a picture at, chosen from its own size once that is known; an empty answer keeps the default.
// It may run on any thread.
using ImageSizing = std::function<QSize(const QSize &naturalSize)>;

// Remote images: loads http(s) images into image views or hands them to a completion, with one download per URL at a
// time, decoding on background threads straight at the size that is shown, and a memory and a disk cache keyed by the
// URL. Only images go into the caches: error pages, other bytes and bodies over maxImageBytes are never kept.
//
// Into a view: the view shows the placeholder (or nothing when none is given) until the image arrives; a failed load
// leaves the placeholder. A newer request for the same view replaces the older one, whose image then never lands on
// the view and whose completion never runs; so does an image set on the view directly (a reused cell cleared or given
// a picture in memory), and a view that is deleted while it waits. Images are decoded to cover
// the view's size at the screen's scale when the view has a size of its own (it was resized or laid out), otherwise to
// fit into a square of the screen's longer side; never larger than the picture itself.
//
// Completions run on the main thread: inside the call when the answer is known at once (a memory hit, an empty or
// invalid URL), otherwise later, exactly once per request that is not replaced or cancelled.
//
// The loader sends no session token and no cookies: the image host is not the API server.
class ImageLoader : public QObject
{
    Q_OBJECT
public:
    // The application's loader. Its disk cache lives in "images" under the application's cache folder.
    static ImageLoader &shared();

    explicit ImageLoader(QObject *parent = nullptr);
    ~ImageLoader() override;

    // --- Into a view (main thread) ------------------------------------------------------------------------------
    void setImage(ImageView *view, const QString &url, ImageCompletion completion = {});
    void setImage(ImageView *view, const QString &url, const QPixmap &placeholder, ImageCompletion completion = {});
    void setImage(ImageView *view, const QString &url, const QImage &placeholder, ImageCompletion completion = {});
    // Forgets the view's request: what it loads never lands on the view and its completion never runs.
    void cancel(ImageView *view);

    // --- Without a view (main thread) ---------------------------------------------------------------------------
    // Loads the image and hands it to the completion, unless context (when given) is gone by then. pixelSize is the
    // size in pixels the image must cover; an empty size fits it into a square of the screen's longer side.
    void download(const QString &url, ImageCompletion completion, QObject *context = nullptr,
                  const QSize &pixelSize = QSize());
    // The same, decoded at the size that sizing picks.
    void download(const QString &url, ImageCompletion completion, QObject *context, ImageSizing sizing);

    // --- Synchronous look-ups (any thread) ----------------------------------------------------------------------
    // The largest decoding of the URL in memory; null when there is none.
    QImage memoryImage(const QString &url) const;
    // The URL's bytes from the disk cache, decoded on the calling thread (to cover pixelSize, as download() does) and
    // kept in memory; null when the disk has none.
    QImage diskImage(const QString &url, const QSize &pixelSize = QSize()) const;
    // The same two, at least as large as sizing picks, with the picture's own size.
    QImage memoryImage(const QString &url, const ImageSizing &sizing, QSize *naturalSize) const;
    QImage diskImage(const QString &url, const ImageSizing &sizing, QSize *naturalSize) const;

    // --- The caches ---------------------------------------------------------------------------------------------
    qint64 diskCacheSize() const;                     // bytes on disk
    void clearMemory();
    // Empties the disk cache; done runs on the main thread after this call has returned.
    void clearDisk(std::function<void()> done = {});
    // Where the disk cache lives; an empty path returns to "<cache folder>/images". Tests point it at a folder of
    // their own. The folder and all it holds are the user's alone (folders rwx------, files rw-------), a folder that
    // was there before included, from the cache's first use on.
    void setCacheDirectory(const QString &path);
    QString cacheDirectory() const;
    // A loader of private pictures (an identity document) keeps them in memory only: it neither reads nor writes the
    // disk cache. On by default.
    void setUsesDiskCache(bool uses) { m_usesDisk = uses; }
    bool usesDiskCache() const { return m_usesDisk; }
    // The most the memory and the disk cache keep, in bytes (by default memoryLimitBytes and diskLimitBytes).
    void setCacheLimits(qint64 memoryBytes, qint64 diskBytes);
    qint64 memoryLimit() const { return m_memoryLimit; }
    qint64 diskLimit() const { return m_diskLimit; }

    // An image-host style appended to an image URL ("x" → "x-ios"), unless the URL already ends with it. An empty URL
    // stays empty.
    static QString withStyle(const QString &url, const QString &style = QStringLiteral("-ios"));

    static constexpr int timeoutMs = 15000;
    static constexpr qint64 memoryLimitBytes = 96ll * 1024 * 1024;
    static constexpr qint64 diskLimitBytes = 256ll * 1024 * 1024;
    // The largest image body downloaded: a full-size photo from a camera is well under it. A bigger one is cut off
    // (by its Content-Length, or as its bytes arrive), fails like any failed load and is never cached.
    static constexpr qint64 maxImageBytes = 20ll * 1024 * 1024;

private:
    struct Target
    {
        QSize box;            // pixels
        bool cover = true;    // cover the box, or fit into it
        ImageSizing sizing;   // when set, picks the pixels instead of box; such targets are each their own
        bool operator==(const Target &other) const
        {
            return box == other.box && cover == other.cover && !sizing && !other.sizing;
        }
    };
    struct Waiter
    {
        quint64 token = 0;               // the view's request; 0 without a view
        QPointer<ImageView> view;
        const ImageView *viewAddress = nullptr;   // tells the view's waiters apart while it is being deleted
        QPointer<QObject> context;
        bool hasContext = false;
        Target target;
        ImageCompletion completion;
        QString url;
    };
    struct Fetch;
    struct Renditions;

    static Target screenTarget();
    static Target targetFor(const QSize &pixelSize);
    static QSize decodedSize(const QSize &natural, const Target &target);
    static QImage decode(const QByteArray &bytes, const Target &target, QSize *natural);
    static QString keyOf(const QUrl &url);

    void load(const QString &text, Waiter waiter);
    void readDisk(const std::shared_ptr<Fetch> &fetch);
    void startNetwork(const std::shared_ptr<Fetch> &fetch);
    void finishNetwork(const std::shared_ptr<Fetch> &fetch);
    void decodeAndDeliver(const QUrl &url, const QByteArray &bytes, QList<Waiter> waiters, ImageCacheType source);
    void deliver(const Waiter &waiter, const ImageLoadResult &result);
    void show(ImageView *view, const QImage &image);
    void drop(const std::shared_ptr<Fetch> &fetch);
    void remember(const QString &key, const QImage &image, const QSize &natural) const;
    QImage remembered(const QString &key, const Target &target, QSize *natural = nullptr) const;
    void storeOnDisk(const QUrl &url, const QByteArray &bytes, const QByteArray &contentType);
    QNetworkDiskCache *disk();

    QNetworkAccessManager m_network;
    QNetworkDiskCache *m_disk = nullptr;
    bool m_usesDisk = true;
    QHash<QString, std::shared_ptr<Fetch>> m_fetches;   // by URL key, while the bytes are on their way
    QHash<ImageView *, quint64> m_viewTokens;           // each view's current request
    bool m_showing = false;                             // the loader itself is setting a view's image
    quint64 m_nextToken = 0;

    qint64 m_memoryLimit = memoryLimitBytes;
    qint64 m_diskLimit = diskLimitBytes;
    mutable QMutex m_lock;                              // guards the memory cache and the folder
    mutable QCache<QString, Renditions> m_memory;       // cost in kilobytes
    QString m_directory;
};
