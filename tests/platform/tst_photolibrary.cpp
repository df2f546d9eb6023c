// The folder-backed photo library: albums and their kinds and order, assets and their types, sizes, thumbnails
// decoded at size, stable URLs, and access.
#include "platform/appconfig.h"
#include "platform/photolibrary.h"
#include "testapp.h"
#include "uploadfixture.h"

#include <QBuffer>
#include <QImageReader>

using namespace uploadfixture;

// The whole suite shares one library built once in initTestCase, so any test that changes the root
// path or the authorization status puts it back, and cleanup resets the authorization after every
// test function.
class TestPhotoLibrary : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The temporary directory lives as long as the test object, so the fixture tree stays on disk
    // for every test and is removed when the object is destroyed.
    QString root() const { return m_dir.path(); }

private slots:
    // All folders and files are written before setRootPath is called at the end, so the shared
    // library is pointed at a tree that is already complete.
    void initTestCase()
    {
        QDir dir(root());
        for (const char *folder : {"camera", "travel", "stream", "empty", "zoo"})
            dir.mkpath(QString::fromLatin1(folder));
        QFile manifest(dir.filePath(QStringLiteral("library.json")));
        QVERIFY(manifest.open(QIODevice::WriteOnly));
        // "travel" is listed before "camera", but saved photos always come first; "../up" and a missing folder are
        // ignored; "zoo" and "empty" are not listed and follow in name order.
        manifest.write(R"({"albums": [
            {"folder": "travel", "kind": "album", "name": "旅行"},
            {"folder": "../up", "kind": "album"},
            {"folder": "nowhere", "kind": "album"},
            {"folder": "camera", "kind": "savedPhotos", "name": "相机胶卷"},
            {"folder": "stream", "kind": "photoStream"}]})");
        manifest.close();
        // IMG_0002 is the large 4000 x 3000 photo; the later tests expect camera assets in file
        // name order (CLIP_0003, IMG_0001, IMG_0002), which makes it the last photo and the
        // album's poster.
        QVERIFY(writeJpeg(dir.filePath(QStringLiteral("camera/IMG_0002.jpg")), picture(QSize(4000, 3000), Qt::red)));
        QVERIFY(writeJpeg(dir.filePath(QStringLiteral("camera/IMG_0001.jpg")), picture(QSize(600, 800), Qt::green)));
        // The content is not a movie at all, yet the tests expect a Video asset with an empty
        // pixel size and a null thumbnail, so the type has to come from the file name rather than
        // from decoding.
        QFile video(dir.filePath(QStringLiteral("camera/CLIP_0003.MOV")));
        QVERIFY(video.open(QIODevice::WriteOnly));
        video.write("not really a movie");
        video.close();
        // An empty text file, which must not be counted as an asset of the camera album.
        QFile notes(dir.filePath(QStringLiteral("camera/notes.txt")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.close();
        // The only asset in "travel"; stableURLs relies on it being first there.
        QVERIFY(picture(QSize(300, 200), Qt::blue).save(dir.filePath(QStringLiteral("travel/a.png"))));
        // "zoo" is not in the manifest and gets one image, so it shows up as a plain Album named
        // after its folder.
        QVERIFY(writeJpeg(dir.filePath(QStringLiteral("zoo/z.jpg")), picture(QSize(100, 100), Qt::gray)));
        PhotoLibrary::shared().setRootPath(root());
    }
    // Runs after each test function, so the denied and failure rows of access cannot leak into
    // later tests.
    void cleanup() { PhotoLibrary::shared().setAuthorizationStatus(PhotoLibrary::AuthorizationStatus::Authorized); }
    void cleanupTestCase() { PhotoLibrary::shared().setRootPath(QString()); }

    void albumsInTheirOrder()
    {
        QString error;
        // On success the error out-parameter is expected to stay empty.
        const QList<PhotoAlbum> albums = PhotoLibrary::shared().albums(PhotoAlbumKindAll, &error);
        QVERIFY(error.isEmpty());
        QStringList names;
        for (const PhotoAlbum &album : albums)
            names.append(album.name());
        // Albums without a name in the manifest ("stream", and the unlisted "empty" and "zoo") are
        // shown under their folder name.
        QCOMPARE(names, (QStringList{"相机胶卷", "旅行", "stream", "empty", "zoo"}));
        QCOMPARE(albums[0].kind(), PhotoAlbumKind::SavedPhotos);
        QCOMPARE(albums[2].kind(), PhotoAlbumKind::PhotoStream);
        QCOMPARE(albums[4].kind(), PhotoAlbumKind::Album);

        // The kind is passed as an unsigned bit mask; filtering on SavedPhotos alone leaves
        // exactly the camera album.
        const QList<PhotoAlbum> saved = PhotoLibrary::shared().albums(unsigned(PhotoAlbumKind::SavedPhotos));
        QCOMPARE(saved.size(), 1);
    }

    void assetsAndTheirTypes()
    {
        // Called without arguments, albums() puts the saved-photos album first, which is "camera".
        const PhotoAlbum camera = PhotoLibrary::shared().albums().first();
        const QList<PhotoAsset> all = camera.assets();
        QCOMPARE(all.size(), 3);   // the text file is no asset
        QCOMPARE(all[0].fileName(), QStringLiteral("CLIP_0003.MOV"));
        QCOMPARE(all[0].type(), PhotoAssetType::Video);
        QCOMPARE(all[1].fileName(), QStringLiteral("IMG_0001.jpg"));
        QCOMPARE(all[1].type(), PhotoAssetType::Photo);
        QCOMPARE(camera.count(PhotoAssetFilter::AllPhotos), 2);
        QCOMPARE(camera.count(PhotoAssetFilter::AllVideos), 1);
        QVERIFY(all[0].pixelSize().isEmpty());
        QVERIFY(all[0].thumbnail(100).isNull());
        // The poster is scaled so its longer side is 50: 3000 x 50 / 4000 = 37.5, which rounds to
        // 38.
        QCOMPARE(camera.posterImage(50).size(), QSize(50, 38));   // the newest photo, 4000 x 3000
        // Index 3 follows the order checked in albumsInTheirOrder; an album with no assets gives a
        // null poster.
        QVERIFY(PhotoLibrary::shared().albums()[3].posterImage().isNull());   // "empty"
    }

    void sizesAndDecodingAtSize()
    {
        // The last of the camera's photos in name order is IMG_0002, the 4000 x 3000 one.
        const PhotoAsset big = PhotoLibrary::shared().albums().first().assets(PhotoAssetFilter::AllPhotos).last();
        QCOMPARE(big.pixelSize(), QSize(4000, 3000));
        // Aspect ratio is kept: 200 x 3000 / 4000 = 150.
        QCOMPARE(big.thumbnail(200).size(), QSize(200, 150));
        QCOMPARE(big.image(1800).size(), QSize(1800, 1350));
        // With no argument the image is decoded at full size.
        QCOMPARE(big.image().size(), QSize(4000, 3000));
        // The default aspect-ratio thumbnail has 256 as its longer side: 256 x 0.75 = 192.
        QCOMPARE(big.aspectRatioThumbnail().size(), QSize(256, 192));
        TestApp app;   // a 375 x 667 screen at scale 2
        const QImage screen = big.fullScreenImage();
        // The full-screen image must fit inside 1334 x 750, the landscape pixel size of the test
        // screen, and reach one of the two bounds; for 4000 x 3000 the factor 750 / 3000 = 0.25
        // gives 1000 x 750.
        QVERIFY(screen.width() <= 1334 && screen.height() <= 750);
        QVERIFY(screen.width() == 1334 || screen.height() == 750);
        // data() is compared with the file size on disk, so it holds the whole file and not a
        // re-encoded image.
        QCOMPARE(big.data().size(), QFileInfo(big.filePath()).size());
        QVERIFY(big.byteSize() > 0);
    }

    void orientationTagIsApplied()
    {
        // A JPEG stored 400 x 200 with the "rotate 90°" orientation tag shows 200 x 400.
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("a"));
        // A separate temporary library; fromFile gets the file together with its root.
        const QString path = QDir(dir.path()).filePath(QStringLiteral("a/r.jpg"));
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        // The JPEG is encoded into memory first so the EXIF segment can be spliced in before it is
        // written out.
        QVERIFY(picture(QSize(400, 200), Qt::red).save(&buffer, "jpeg"));
        // An EXIF segment with one entry: orientation (0x0112) = 6, "rotate 90° clockwise to show".
        const QByteArray exif = QByteArray::fromHex("FFE10022" "457869660000" "4D4D002A00000008" "0001"
                                                    "011200030000000100060000" "00000000");
        // Offset 2 is just after the two-byte JPEG start-of-image marker, where an APP1 segment
        // has to go.
        jpeg.insert(2, exif);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(jpeg);
        file.close();
        QImageReader probe(path);
        // Checks that Qt's own reader sees the orientation tag, so a failure further down points
        // at the library and not at the hand-made segment.
        QCOMPARE(probe.transformation(), QImageIOHandler::TransformationRotate90);
        const PhotoAsset asset = PhotoAsset::fromFile(path, dir.path());
        QCOMPARE(asset.pixelSize(), QSize(200, 400));
        // thumbnail(100) bounds the longer side: 400 becomes 100, and 200 becomes 50.
        QCOMPARE(asset.thumbnail(100).size(), QSize(50, 100));
        // image(100) fixes the width instead, which matches big.image(1800) giving 1800 x 1350:
        // 100 wide makes the 200 x 400 image 100 x 200.
        QCOMPARE(asset.image(100).size(), QSize(100, 200));
    }

    void stableURLs()
    {
        // Index 1 is "travel", and a.png is its only asset.
        const PhotoAsset asset = PhotoLibrary::shared().albums()[1].assets().first();
        // The URL path is the asset's path relative to the library root.
        QCOMPARE(asset.url(), QUrl(QStringLiteral("photolibrary://asset/travel/a.png")));
        QCOMPARE(PhotoLibrary::shared().assetForURL(asset.url()).filePath(), asset.filePath());
        QVERIFY(PhotoLibrary::shared().assetForURL(asset.url()) == asset);
        // A path that climbs out of the root with ".." must resolve to no asset.
        QVERIFY(PhotoLibrary::shared().assetForURL(QUrl(QStringLiteral("photolibrary://asset/../secret.jpg"))).isNull());
        QVERIFY(PhotoLibrary::shared().assetForURL(QUrl(QStringLiteral("photolibrary://asset/travel/none.png"))).isNull());
        // Only the photolibrary scheme is accepted, even when the path matches a real asset.
        QVERIFY(PhotoLibrary::shared().assetForURL(QUrl(QStringLiteral("http://x/travel/a.png"))).isNull());
    }

    // Each row sets an authorization status and whether enumeration should deliver albums (true)
    // or an error (false).
    void access_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("readable");
        QTest::newRow("authorised") << int(PhotoLibrary::AuthorizationStatus::Authorized) << true;
        QTest::newRow("denied") << int(PhotoLibrary::AuthorizationStatus::Denied) << false;
        QTest::newRow("failure") << int(PhotoLibrary::AuthorizationStatus::Failure) << false;
    }
    void access()
    {
        QFETCH(int, status);
        QFETCH(bool, readable);
        TestApp app;
        PhotoLibrary::shared().setAuthorizationStatus(PhotoLibrary::AuthorizationStatus(status));
        std::optional<QList<PhotoAlbum>> albums;
        std::optional<QString> error;
        bool returned = false;
        // Exactly one of the two callbacks is expected to run, as the two has_value checks below
        // require.
        PhotoLibrary::shared().enumerateAlbums(
            PhotoAlbumKindAll,
            [&](const QList<PhotoAlbum> &list) {
                // returned is set only after enumerateAlbums has come back, so this check requires
                // the callback to run later from the event loop and not inside the call.
                QVERIFY(returned);
                albums = list;
            },
            [&](const QString &text) {
                QVERIFY(returned);
                error = text;
            });
        returned = true;
        // Runs events until one of the callbacks has filled its optional.
        QVERIFY(app.waitFor([&] { return albums || error; }));
        QCOMPARE(albums.has_value(), readable);
        QCOMPARE(error.has_value(), !readable);
        if (readable)
            QCOMPARE(albums->size(), 5);
    }

    void missingFolderIsAFailure()
    {
        // A root that does not exist must give no albums together with a message; the real root is
        // restored at the end.
        PhotoLibrary::shared().setRootPath(root() + QStringLiteral("/missing"));
        QString error;
        QVERIFY(PhotoLibrary::shared().albums(PhotoAlbumKindAll, &error).isEmpty());
        QVERIFY(!error.isEmpty());
        PhotoLibrary::shared().setRootPath(root());
    }

    void theSampleLibraryShips()
    {
        // Clearing the explicit root together with the configured path below makes the library
        // fall back to the sample library.
        PhotoLibrary::shared().setRootPath(QString());
        AppConfig config = AppConfig::current();
        config.photoLibraryPath.clear();
        AppConfig::override(config);
        QCOMPARE(PhotoLibrary::shared().rootPath(), PhotoLibrary::sampleLibraryPath());
        const QList<PhotoAlbum> albums = PhotoLibrary::shared().albums();
        // Only lower bounds are checked on the shipped sample, so adding albums or photos to it
        // keeps the test passing.
        QVERIFY(albums.size() >= 2);
        QCOMPARE(albums.first().kind(), PhotoAlbumKind::SavedPhotos);
        QCOMPARE(albums.first().name(), QStringLiteral("相机胶卷"));
        const QList<PhotoAsset> photos = albums.first().assets(PhotoAssetFilter::AllPhotos);
        QVERIFY(photos.size() >= 3);
        for (const PhotoAsset &photo : photos) {
            QVERIFY(!photo.pixelSize().isEmpty());
            QVERIFY(!photo.thumbnail(120).isNull());
        }
        // The setting points elsewhere.
        config.photoLibraryPath = root();
        // A non-empty configured path is used as the root when no explicit root is set.
        AppConfig::override(config);
        QCOMPARE(PhotoLibrary::shared().rootPath(), root());
        // reload brings back the configuration from its source, and the fixture root is then set
        // explicitly for any later tests.
        AppConfig::reload();
        PhotoLibrary::shared().setRootPath(root());
    }
};

QTEST_MAIN(TestPhotoLibrary)
#include "tst_photolibrary.moc"
