#pragma once

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QMetaType>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

// The phone's photo library, played by a folder: one sub-folder per album, the images and videos in it as assets.
// An optional manifest "library.json" at the top names the albums' kinds and order:
//
//   {"albums": [{"folder": "相机胶卷", "kind": "savedPhotos"}, {"folder": "旅行", "kind": "album",
//                "name": "旅行 2016"}]}
//
// An album may also gather photos of other albums instead of a folder of its own, as the phone's own albums do: its
// "photos" name them by their place in the library ("camera/IMG_0002.jpg"), in the album's order, and they are the
// very same assets (same URLs) as in their folder's album:
//
//   {"folder": "精选", "kind": "album", "photos": ["camera/IMG_0002.jpg", "travel/DSC_0101.jpg"]}
//
// Folders that the manifest does not list follow the listed ones in name order as kind "album". Inside an album the
// assets are in file-name order (the library's order, oldest first). Files with a video extension are videos, other
// files that an image reader understands are photos, everything else is ignored.
//
// The library lives where AppConfig::photoLibraryPath says; empty means the built-in sample library
// (":/sample-library"). All methods may be called from any thread; assets are plain values that stay valid while
// their file exists.

enum class PhotoAssetType { Photo, Video, Unknown };

class PhotoAsset
{
public:
    PhotoAsset() = default;                                  // the null asset
    static PhotoAsset fromFile(const QString &filePath, const QString &libraryRoot = QString());

    bool isNull() const { return !d; }
    explicit operator bool() const { return !isNull(); }
    bool operator==(const PhotoAsset &other) const { return url() == other.url(); }

    PhotoAssetType type() const;
    QString filePath() const;
    QString fileName() const;
    // A stable URL: "photolibrary://asset/<album>/<file>" (the path inside the library).
    QUrl url() const;
    QDateTime creationDate() const;
    qint64 byteSize() const;

    // Pixel dimensions of the photo as shown (after its orientation tag); empty for videos and unreadable files.
    QSize pixelSize() const;
    // A thumbnail whose longer side is at most maxPixelSize, decoded straight at that size from the file (never a
    // full decode and then a scale), oriented as shown. Null when the file cannot be read.
    QImage thumbnail(int maxPixelSize) const;
    // The thumbnail of the photo grids: the photo's own aspect ratio, longer side at most 256 pixels.
    QImage aspectRatioThumbnail() const { return thumbnail(256); }
    // The photo fitted into the screen's pixels (longer side to the screen's longer side), as the viewers show it.
    QImage fullScreenImage() const;
    // The photo at full resolution, or decoded straight at no more than maxWidth pixels wide when maxWidth > 0.
    QImage image(int maxWidth = 0) const;
    // The file's bytes.
    QByteArray data() const;

private:
    struct Data;
    std::shared_ptr<const Data> d;
};
Q_DECLARE_METATYPE(PhotoAsset)

enum class PhotoAlbumKind {
    Library = 1 << 0,
    Album = 1 << 1,
    Event = 1 << 2,
    Faces = 1 << 3,
    SavedPhotos = 1 << 4,
    PhotoStream = 1 << 5,
};
constexpr unsigned PhotoAlbumKindAll = 63;

enum class PhotoAssetFilter { AllPhotos, AllVideos, AllAssets };

class PhotoAlbum
{
public:
    PhotoAlbum() = default;
    PhotoAlbum(const QString &name, PhotoAlbumKind kind, const QString &folderPath, const QString &libraryRoot);
    // An album of photos kept in other albums' folders (paths inside the library).
    PhotoAlbum(const QString &name, PhotoAlbumKind kind, const QString &folderPath, const QString &libraryRoot,
               const QStringList &photoPaths);

    bool isNull() const { return m_folder.isEmpty(); }
    QString name() const { return m_name; }
    PhotoAlbumKind kind() const { return m_kind; }
    QString folderPath() const { return m_folder; }
    QUrl url() const;

    // The album's assets in the library's order (oldest first), those the filter lets through.
    QList<PhotoAsset> assets(PhotoAssetFilter filter = PhotoAssetFilter::AllAssets) const;
    int count(PhotoAssetFilter filter = PhotoAssetFilter::AllAssets) const { return int(assets(filter).size()); }
    // The thumbnail of the album's newest photo (null for an album without photos).
    QImage posterImage(int maxPixelSize = 150) const;

private:
    QString m_name;
    PhotoAlbumKind m_kind = PhotoAlbumKind::Album;
    QString m_folder;
    QString m_root;
    QStringList m_photoPaths;   // empty: the folder's own files
};
Q_DECLARE_METATYPE(PhotoAlbum)

class PhotoLibrary
{
public:
    enum class AuthorizationStatus { Authorized, Denied, Failure };

    static PhotoLibrary &shared();

    // The folder of the library: AppConfig::photoLibraryPath, or the sample library when that is empty.
    QString rootPath() const;
    void setRootPath(const QString &path);   // tests; an empty path returns to the configured one
    static QString sampleLibraryPath() { return QStringLiteral(":/sample-library"); }

    // Access to the library. Denied: the person has refused it; Failure: the library cannot be read. Tests set it.
    AuthorizationStatus authorizationStatus() const;
    void setAuthorizationStatus(AuthorizationStatus status);

    // The albums of the kinds in the mask, saved photos first, then the manifest's order. Error text when access is
    // refused or the library cannot be read (no albums then).
    QList<PhotoAlbum> albums(unsigned kindMask = PhotoAlbumKindAll, QString *error = nullptr) const;
    // The same, asynchronously: one callback on the main thread after the call has returned.
    void enumerateAlbums(unsigned kindMask, std::function<void(const QList<PhotoAlbum> &)> result,
                         std::function<void(const QString &error)> failure) const;

    // The asset of an URL handed out by url(); null when there is none (any more).
    PhotoAsset assetForURL(const QUrl &url) const;

    static PhotoAssetType typeOfFile(const QString &fileName);

private:
    PhotoLibrary() = default;
    QString m_root;
    AuthorizationStatus m_status = AuthorizationStatus::Authorized;
};
