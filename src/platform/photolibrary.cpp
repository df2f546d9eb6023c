#include "platform/photolibrary.h"

#include "platform/appconfig.h"
#include "platform/dispatch.h"
#include "platform/window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Held through a shared pointer, so copies of an asset share one record. An asset without it is
// the null asset.
struct PhotoAsset::Data
{
    QString filePath;
    QString relativePath;   // "<album>/<file>"
    PhotoAssetType type = PhotoAssetType::Unknown;
};

namespace {

const QStringList &videoSuffixes()
{
    static const QStringList suffixes{QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("m4v"),
                                      QStringLiteral("3gp"), QStringLiteral("avi")};
    return suffixes;
}

const QStringList &photoSuffixes()
{
    static const QStringList suffixes{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                      QStringLiteral("gif"), QStringLiteral("bmp"),  QStringLiteral("webp"),
                                      QStringLiteral("heic"), QStringLiteral("tif"), QStringLiteral("tiff")};
    return suffixes;
}

// The quarter-turn bit is set in every transformation that turns the image by 90 or 270 degrees,
// which are the ones that swap width and height.
bool swapsAxes(QImageIOHandler::Transformations transform)
{
    return transform & QImageIOHandler::TransformationRotate90;
}

// Decodes the file so that the shown image fits into bound (either side 0 = free), straight at that size.
QImage decodeFitting(const QString &path, const QSize &bound)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // The reader reports the stored size, before the automatic turn is applied.
    const QSize raw = reader.size();
    if (!raw.isValid())
        return reader.read();   // a format that cannot tell its size first
    const bool swap = swapsAxes(reader.transformation());
    const QSize shown = swap ? raw.transposed() : raw;
    QSize target = shown;
    // Keeps the aspect ratio and never enlarges. For example, a shown 3000×4000 image in a
    // 1000×1000 bound becomes 1000×1333 after the width step, then 750×1000 after the height step.
    // qMax keeps each side at least one pixel.
    if (bound.width() > 0 && target.width() > bound.width())
        target = QSize(bound.width(), qMax(1, qRound(double(shown.height()) * bound.width() / shown.width())));
    if (bound.height() > 0 && target.height() > bound.height())
        target = QSize(qMax(1, qRound(double(shown.width()) * bound.height() / shown.height())), bound.height());
    // setScaledSize works on the stored orientation, so a turned target is transposed back.
    if (target != shown)
        reader.setScaledSize(swap ? target.transposed() : target);
    QImage image = reader.read();
    // The result is measured in plain pixels whatever the screen scale.
    image.setDevicePixelRatio(1.0);
    return image;
}

QString albumKindName(PhotoAlbumKind kind)
{
    switch (kind) {
    case PhotoAlbumKind::Library: return QStringLiteral("library");
    case PhotoAlbumKind::Album: return QStringLiteral("album");
    case PhotoAlbumKind::Event: return QStringLiteral("event");
    case PhotoAlbumKind::Faces: return QStringLiteral("faces");
    case PhotoAlbumKind::SavedPhotos: return QStringLiteral("savedPhotos");
    case PhotoAlbumKind::PhotoStream: return QStringLiteral("photoStream");
    }
    return QStringLiteral("album");
}

// Case-insensitive match, so "SavedPhotos" and "savedphotos" both work; an unknown or empty name
// gives Album.
PhotoAlbumKind albumKindFromName(const QString &name)
{
    for (PhotoAlbumKind kind : {PhotoAlbumKind::Library, PhotoAlbumKind::Album, PhotoAlbumKind::Event,
                                PhotoAlbumKind::Faces, PhotoAlbumKind::SavedPhotos, PhotoAlbumKind::PhotoStream})
        if (albumKindName(kind).compare(name, Qt::CaseInsensitive) == 0)
            return kind;
    return PhotoAlbumKind::Album;
}

// Without a root only the file name is kept; otherwise the path relative to the root, for example
// "Trips/a.jpg".
QString relativeTo(const QString &root, const QString &path)
{
    if (root.isEmpty())
        return QFileInfo(path).fileName();
    return QDir(root).relativeFilePath(path);
}

} // namespace

// --- PhotoAsset ------------------------------------------------------------------------------------------------------

PhotoAsset PhotoAsset::fromFile(const QString &filePath, const QString &libraryRoot)
{
    // Gives the null asset for a file whose suffix is neither photo nor video, or which is not a
    // regular file.
    const PhotoAssetType type = PhotoLibrary::typeOfFile(filePath);
    if (type == PhotoAssetType::Unknown || !QFileInfo(filePath).isFile())
        return {};
    auto data = std::make_shared<Data>();
    data->filePath = filePath;
    data->relativePath = relativeTo(libraryRoot, filePath);
    data->type = type;
    PhotoAsset asset;
    asset.d = std::move(data);
    return asset;
}

PhotoAssetType PhotoAsset::type() const
{
    return d ? d->type : PhotoAssetType::Unknown;
}

QString PhotoAsset::filePath() const
{
    return d ? d->filePath : QString();
}

QString PhotoAsset::fileName() const
{
    return d ? QFileInfo(d->filePath).fileName() : QString();
}

QUrl PhotoAsset::url() const
{
    if (!d)
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("photolibrary"));
    url.setHost(QStringLiteral("asset"));
    url.setPath(QLatin1Char('/') + d->relativePath);
    return url;
}

QDateTime PhotoAsset::creationDate() const
{
    // The file's last-modified time stands for the creation date.
    return d ? QFileInfo(d->filePath).lastModified() : QDateTime();
}

qint64 PhotoAsset::byteSize() const
{
    return d ? QFileInfo(d->filePath).size() : 0;
}

QSize PhotoAsset::pixelSize() const
{
    // Only photos report a size; a file whose size cannot be read gives an invalid size.
    if (!d || d->type != PhotoAssetType::Photo)
        return {};
    QImageReader reader(d->filePath);
    reader.setAutoTransform(true);
    const QSize raw = reader.size();
    if (!raw.isValid())
        return {};
    return swapsAxes(reader.transformation()) ? raw.transposed() : raw;
}

QImage PhotoAsset::thumbnail(int maxPixelSize) const
{
    // A square bound, so the longer side ends at maxPixelSize at most.
    if (!d || d->type != PhotoAssetType::Photo || maxPixelSize <= 0)
        return {};
    return decodeFitting(d->filePath, QSize(maxPixelSize, maxPixelSize));
}

QImage PhotoAsset::fullScreenImage() const
{
    if (!d || d->type != PhotoAssetType::Photo)
        return {};
    // The bound follows the photo's orientation. For example, a 1170×2532 pixel screen gives a
    // landscape photo a 2532×1170 bound and a portrait photo 1170×2532.
    const QSize screen = Screen::size() * Screen::scale();
    const int longSide = qMax(screen.width(), screen.height());
    const int shortSide = qMin(screen.width(), screen.height());
    const QSize shown = pixelSize();
    const QSize bound = shown.width() >= shown.height() ? QSize(longSide, shortSide) : QSize(shortSide, longSide);
    return decodeFitting(d->filePath, bound);
}

QImage PhotoAsset::image(int maxWidth) const
{
    if (!d || d->type != PhotoAssetType::Photo)
        return {};
    // Only the width is bounded; a maxWidth of 0 or less decodes at full size.
    return decodeFitting(d->filePath, QSize(qMax(0, maxWidth), 0));
}

QByteArray PhotoAsset::data() const
{
    if (!d)
        return {};
    QFile file(d->filePath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// --- PhotoAlbum ------------------------------------------------------------------------------------------------------

PhotoAlbum::PhotoAlbum(const QString &name, PhotoAlbumKind kind, const QString &folderPath, const QString &libraryRoot)
    : m_name(name)
    , m_kind(kind)
    , m_folder(folderPath)
    , m_root(libraryRoot)
{}

PhotoAlbum::PhotoAlbum(const QString &name, PhotoAlbumKind kind, const QString &folderPath,
                       const QString &libraryRoot, const QStringList &photoPaths)
    : PhotoAlbum(name, kind, folderPath, libraryRoot)
{
    m_photoPaths = photoPaths;
}

QUrl PhotoAlbum::url() const
{
    QUrl url;
    url.setScheme(QStringLiteral("photolibrary"));
    url.setHost(QStringLiteral("album"));
    url.setPath(QLatin1Char('/') + relativeTo(m_root, m_folder));
    return url;
}

QList<PhotoAsset> PhotoAlbum::assets(PhotoAssetFilter filter) const
{
    QList<PhotoAsset> list;
    if (isNull())
        return list;
    QFileInfoList files;
    // Without a photo list the album is every file of its folder in name order. With a list, the
    // listed files are used in list order.
    if (m_photoPaths.isEmpty()) {
        files = QDir(m_folder).entryInfoList(QDir::Files, QDir::Name);
    } else {
        for (const QString &path : m_photoPaths) {
            // Only files of the library's own sub-folders.
            const QStringList parts = path.split(QLatin1Char('/'));
            if (parts.size() != 2 || parts.contains(QStringLiteral("..")) || parts.contains(QString())
                || parts.contains(QStringLiteral(".")))
                continue;
            // Listed paths resolve against the library root, not the album's folder, so a list may
            // name files of other sub-folders.
            const QFileInfo info(QDir(m_root).filePath(path));
            if (info.isFile())
                files.append(info);
        }
    }
    for (const QFileInfo &info : files) {
        const PhotoAssetType type = PhotoLibrary::typeOfFile(info.fileName());
        if (type == PhotoAssetType::Unknown)
            continue;
        // AllPhotos keeps only photos and AllVideos only videos; any other filter keeps both.
        if ((filter == PhotoAssetFilter::AllPhotos && type != PhotoAssetType::Photo)
            || (filter == PhotoAssetFilter::AllVideos && type != PhotoAssetType::Video))
            continue;
        list.append(PhotoAsset::fromFile(info.filePath(), m_root));
    }
    return list;
}

QImage PhotoAlbum::posterImage(int maxPixelSize) const
{
    const QList<PhotoAsset> photos = assets(PhotoAssetFilter::AllPhotos);
    // The last matching photo of the album's order gives the poster; an album without photos gives
    // a null image.
    return photos.isEmpty() ? QImage() : photos.last().thumbnail(maxPixelSize);
}

// --- PhotoLibrary ----------------------------------------------------------------------------------------------------

PhotoLibrary &PhotoLibrary::shared()
{
    static PhotoLibrary library;
    return library;
}

// An explicitly set root wins, then the configured path, then the sample library.
QString PhotoLibrary::rootPath() const
{
    if (!m_root.isEmpty())
        return m_root;
    const QString configured = AppConfig::current().photoLibraryPath;
    return configured.isEmpty() ? sampleLibraryPath() : configured;
}

void PhotoLibrary::setRootPath(const QString &path)
{
    m_root = path;
}

PhotoLibrary::AuthorizationStatus PhotoLibrary::authorizationStatus() const
{
    return m_status;
}

void PhotoLibrary::setAuthorizationStatus(AuthorizationStatus status)
{
    m_status = status;
}

// The suffix is lowered first, so "IMG.JPG" is a photo and "clip.MOV" a video; a file without a
// suffix is Unknown.
PhotoAssetType PhotoLibrary::typeOfFile(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (videoSuffixes().contains(suffix))
        return PhotoAssetType::Video;
    if (photoSuffixes().contains(suffix))
        return PhotoAssetType::Photo;
    return PhotoAssetType::Unknown;
}

QList<PhotoAlbum> PhotoLibrary::albums(unsigned kindMask, QString *error) const
{
    if (error)
        error->clear();
    // Only Denied and Failure stop here with a message; any other status goes on to read the
    // folders.
    if (m_status == AuthorizationStatus::Denied) {
        if (error)
            *error = QStringLiteral("access to the photo library was refused");
        return {};
    }
    const QString root = rootPath();
    const QDir dir(root);
    if (m_status == AuthorizationStatus::Failure || !dir.exists()) {
        if (error)
            *error = QStringLiteral("the photo library cannot be read (%1)").arg(root);
        return {};
    }

    struct Entry
    {
        QString folder;
        QString name;
        PhotoAlbumKind kind;
        QStringList photos;
    };
    QList<Entry> entries;
    QStringList listed;
    QFile manifest(dir.filePath(QStringLiteral("library.json")));
    if (manifest.open(QIODevice::ReadOnly)) {
        // A missing or unreadable manifest is skipped. Text that is not a JSON object yields no
        // "albums" array, so no entries come from it.
        const QJsonValue albums = QJsonDocument::fromJson(manifest.readAll()).object().value(QStringLiteral("albums"));
        for (const QJsonValue &value : albums.toArray()) {
            const QJsonObject album = value.toObject();
            const QString folder = album.value(QStringLiteral("folder")).toString();
            // Only plain sub-folders of the library: no way out of it.
            if (folder.isEmpty() || folder.contains(QLatin1Char('/')) || folder.contains(QLatin1Char('\\'))
                || folder == QLatin1String(".") || folder == QLatin1String("..") || listed.contains(folder)
                || !QFileInfo(dir.filePath(folder)).isDir())
                continue;
            listed.append(folder);
            const QString name = album.value(QStringLiteral("name")).toString();
            QStringList photos;
            for (const QJsonValue &photo : album.value(QStringLiteral("photos")).toArray())
                if (photo.isString())
                    photos.append(photo.toString());
            // An empty name falls back to the folder name; non-string photo entries are dropped.
            entries.append({folder, name.isEmpty() ? folder : name,
                            albumKindFromName(album.value(QStringLiteral("kind")).toString()), photos});
        }
    }
    // Folders the manifest does not name follow the listed ones, in name order, as plain albums of
    // all their files.
    for (const QString &folder : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (!listed.contains(folder))
            entries.append({folder, folder, PhotoAlbumKind::Album, {}});

    QList<PhotoAlbum> result;
    for (const Entry &entry : entries) {
        // The kind's value is tested as a bit of kindMask; a kind whose bit is clear is left out.
        if (!(kindMask & unsigned(entry.kind)))
            continue;
        PhotoAlbum album(entry.name, entry.kind, dir.filePath(entry.folder), root, entry.photos);
        // Saved-photo albums move to the front. For example, the manifest order [Trips (album),
        // Camera (savedPhotos)] gives [Camera, Trips].
        if (entry.kind == PhotoAlbumKind::SavedPhotos)
            result.prepend(album);
        else
            result.append(album);
    }
    return result;
}

void PhotoLibrary::enumerateAlbums(unsigned kindMask, std::function<void(const QList<PhotoAlbum> &)> result,
                                   std::function<void(const QString &)> failure) const
{
    QString error;
    const QList<PhotoAlbum> list = albums(kindMask, &error);
    // The list and the error are captured by value and handed to Dispatch::main; a missing
    // callback is skipped.
    Dispatch::main([list, error, result = std::move(result), failure = std::move(failure)] {
        if (!error.isEmpty()) {
            if (failure)
                failure(error);
        } else if (result) {
            result(list);
        }
    });
}

PhotoAsset PhotoLibrary::assetForURL(const QUrl &url) const
{
    // Unlike albums, this lookup needs an explicit Authorized status.
    if (url.scheme() != QLatin1String("photolibrary") || url.host() != QLatin1String("asset")
        || m_status != AuthorizationStatus::Authorized)
        return {};
    // Drops the leading slash, so "/Trips/a.jpg" becomes "Trips/a.jpg", which must split into
    // exactly two non-empty parts without "..".
    const QString relative = url.path().mid(1);
    const QStringList parts = relative.split(QLatin1Char('/'));
    if (parts.size() != 2 || parts.contains(QStringLiteral("..")) || parts.contains(QString()))
        return {};
    const QString root = rootPath();
    return PhotoAsset::fromFile(QDir(root).filePath(relative), root);
}
