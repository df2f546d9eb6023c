// Slide images: the fitting rule, the loading walk over memory, disk, network and the photo library, and the work
// header of the player.
#include "platform/imageloader.h"
#include "platform/modelmapper.h"
#include "platform/photolibrary.h"
#include "platform/window.h"
#include "works/playback/LVPlaySliderModel.h"
#include "works/playback/QORPlayHelper.h"
#include "testapp.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cmath>

namespace {

// Compares within 0.01 per side, because the expected sizes in the data rows are rounded to three
// decimals, such as 757.333 for 4000 × 568 / 3000.
bool near(const QSizeF &a, const QSizeF &b)
{
    return std::abs(a.width() - b.width()) < 0.01 && std::abs(a.height() - b.height()) < 0.01;
}

// Formats a size for the failure message of QVERIFY2, so a wrong fit shows the size that was
// actually computed.
QString describe(const QSizeF &size)
{
    return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
}

} // namespace

class TestPlayHelper : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestApp> m_app;
    // A fresh temporary directory for each test, so the disk cache always starts empty and a test
    // cannot be answered by a file another test downloaded.
    std::unique_ptr<QTemporaryDir> m_cache;
    // Slide images in the order the helper delivered them; the loading tests check this order,
    // which need not follow the order of the models.
    QList<QORSlideImage> m_delivered;

    // Resolves a path against the test server's base URL, so the server's requestsTo(path) counts
    // exactly the downloads of that path.
    QString url(const QString &path) const { return m_app->server().baseUrl().resolved(QUrl(path)).toString(); }

    // Builds one cell model per path and asks the helper for all of them with fill on; the
    // callback runs once per delivered image, which is why the tests wait for a count of
    // deliveries.
    void load(const QStringList &paths)
    {
        QList<QORCloudPhotoCellModelPtr> models;
        for (const QString &path : paths)
            models << QORCloudPhotoCellModel::initWithImageURLString(url(path), true);
        QORPlayHelper::getImageWithModels(models, true, [this](const QVariant &image) {
            m_delivered << image.value<QORSlideImage>();
        });
    }

private slots:
    // A 320 × 568 window sets the portrait stage that the fitting rows below assume; the loader's
    // memory is emptied and pointed at the new directory, so no image is cached at the start.
    void init()
    {
        m_app = std::make_unique<TestApp>(QSize(320, 568));
        m_cache = std::make_unique<QTemporaryDir>();
        ImageLoader::shared().setCacheDirectory(m_cache->path());
        ImageLoader::shared().clearMemory();
        m_delivered.clear();
    }
    // The cache directory is unset before the temporary directory is deleted, so the shared loader
    // is not left pointing at a removed path.
    void cleanup()
    {
        ImageLoader::shared().clearMemory();
        ImageLoader::shared().setCacheDirectory(QString());
        m_cache.reset();
        m_app.reset();
    }

    // Fill on scales by the larger of the two stage ratios and covers the stage; fill off scales
    // by the smaller one and shows the whole photo. For 4000 × 3000 on 320 × 568: max(0.08,
    // 0.1893) gives 757.333 × 568, and min gives 320 × 240. Orientation 1 is the landscape stage,
    // 568 × 320.
    void photosCoverTheStageOrShowWhole_data()
    {
        QTest::addColumn<quint64>("orientation");
        QTest::addColumn<QSizeF>("natural");
        QTest::addColumn<QSizeF>("fillOn");
        QTest::addColumn<QSizeF>("fillOff");
        QTest::newRow("4000 x 3000 portrait") << quint64(0) << QSizeF(4000, 3000) << QSizeF(757.333, 568)
                                               << QSizeF(320, 240);
        QTest::newRow("3000 x 4000 portrait") << quint64(0) << QSizeF(3000, 4000) << QSizeF(426, 568)
                                               << QSizeF(320, 426.667);
        // 1080/1920 is 0.5625 against the stage's 0.5634, well within the covering band, so both
        // flags scale the width to 320.
        QTest::newRow("1080 x 1920 portrait: within the window, covers")
            << quint64(0) << QSizeF(1080, 1920) << QSizeF(320, 568.889) << QSizeF(320, 568.889);
        QTest::newRow("1000 x 1000 portrait") << quint64(0) << QSizeF(1000, 1000) << QSizeF(568, 568)
                                               << QSizeF(320, 320);
        QTest::newRow("4000 x 3000 landscape") << quint64(1) << QSizeF(4000, 3000) << QSizeF(568, 426)
                                                << QSizeF(426.667, 320);
        // A width of zero or less yields 0 × 0 with either flag and either orientation.
        QTest::newRow("0 x 100: nothing to show") << quint64(0) << QSizeF(0, 100) << QSizeF(0, 0) << QSizeF(0, 0);
        QTest::newRow("negative width: nothing to show") << quint64(1) << QSizeF(-5, 100) << QSizeF(0, 0)
                                                         << QSizeF(0, 0);
        // The window's bounds cover the stage with the fill flag off too.
        QTest::newRow("exactly 0.8 times the stage's ratio: covers")
            << quint64(0) << QSizeF(256, 568) << QSizeF(320, 710) << QSizeF(320, 710);
        // 384/568 over 320/568 is exactly 1.2; the larger scale, max(0.833, 1), keeps the photo at
        // its natural size.
        QTest::newRow("exactly 1.2 times the stage's ratio: covers")
            << quint64(0) << QSizeF(384, 568) << QSizeF(384, 568) << QSizeF(384, 568);
        // 1.42 over the landscape stage's 1.775 is 0.8; the larger scale, max(0.4, 0.32), gives
        // 568 × 400.
        QTest::newRow("exactly 0.8 times on the landscape stage: covers")
            << quint64(1) << QSizeF(1420, 1000) << QSizeF(568, 400) << QSizeF(568, 400);
    }

    // The fill-on size goes through the array entry point, which reads the natural size of each
    // QORSlideImage; the fill-off size calls the per-orientation helper directly.
    void photosCoverTheStageOrShowWhole()
    {
        QFETCH(quint64, orientation);
        QFETCH(QSizeF, natural);
        QFETCH(QSizeF, fillOn);
        QFETCH(QSizeF, fillOff);
        const QList<QSizeF> on = QORPlayHelper::getImageSizeWithImageArr(
            {QVariant::fromValue(QORSlideImage{QImage(), natural.toSize()})}, true, orientation);
        const QSizeF off = orientation == 1 ? QORPlayHelper::_getImageSizeWithLandScape(natural, false)
                                            : QORPlayHelper::_getImageSizeWithPortraint(natural, false);
        QCOMPARE(on.size(), 1);
        QVERIFY2(near(on.first(), fillOn), qPrintable(describe(on.first())));
        QVERIFY2(near(off, fillOff), qPrintable(describe(off)));
    }

    // The natural size comes from the kind of object: a library asset's pixel size, a QImage's own
    // size, or a slide image's recorded natural size, which differs from its 30 × 20 decoded
    // image. Anything else gives 0 × 0.
    void naturalSizesOfImageObjects()
    {
        const PhotoAsset asset = PhotoLibrary::shared().albums().first().assets(PhotoAssetFilter::AllPhotos).first();
        QCOMPARE(QORPlayHelper::_getImageSize(QVariant::fromValue(asset)), QSizeF(asset.pixelSize()));
        QCOMPARE(QORPlayHelper::_getImageSize(QImage(30, 20, QImage::Format_RGB32)), QSizeF(30, 20));
        QCOMPARE(QORPlayHelper::_getImageSize(QVariant::fromValue(QORSlideImage{QImage(30, 20, QImage::Format_RGB32),
                                                                                QSize(3000, 2000)})),
                 QSizeF(3000, 2000));
        QCOMPARE(QORPlayHelper::_getImageSize(QVariant()), QSizeF(0, 0));
        QCOMPARE(QORPlayHelper::_getImageSize(QStringLiteral("not an image")), QSizeF(0, 0));
        // An empty array yields an empty list of sizes.
        QVERIFY(QORPlayHelper::getImageSizeWithImageArr({}, true, 0).isEmpty());

        // Shown on the slide layer: images as they are, anything else leaves the layer as it was.
        const auto layer = ImageLayer::create();
        QORPlayHelper::setImageObject(QImage(30, 20, QImage::Format_RGB32), layer.get());
        QCOMPARE(layer->image().size(), QSize(30, 20));
        // An int is not an image: the layer keeps the 30 × 20 image it had before.
        QORPlayHelper::setImageObject(42, layer.get());
        QCOMPARE(layer->image().size(), QSize(30, 20));
        // An asset is decoded into an image that is neither null nor 30 × 20.
        QORPlayHelper::setImageObject(QVariant::fromValue(asset), layer.get());
        QVERIFY(!layer->image().isNull() && layer->image().size() != QSize(30, 20));
        // Called with no layer at all; the test goes on only if this call returns.
        QORPlayHelper::setImageObject(QImage(), nullptr);
    }

    // The first load downloads once. Once the disk cache is deleted, only memory can answer, so
    // the request count stays at one and the second delivery has the same natural size.
    void aMemoryHitTouchesNeitherDiskNorNetwork()
    {
        const QString path = QStringLiteral("demo/works/slide-memory.jpg");
        load({path});
        QVERIFY(m_app->waitFor([&] { return m_delivered.size() == 1; }));
        QCOMPARE(m_app->server().requestsTo(path).size(), 1);
        // The disk is emptied: only memory can answer now, and the network is not asked again.
        QDir(m_cache->path()).removeRecursively();
        load({path});
        QVERIFY(m_app->waitFor([&] { return m_delivered.size() == 2; }));
        QCOMPARE(m_app->server().requestsTo(path).size(), 1);
        QCOMPARE(m_delivered.at(1).naturalSize, m_delivered.at(0).naturalSize);
    }

    // The first and third photos are cached by the first load. In the second load the cached third
    // (120 × 120) arrives before the second (1500 × 600), which has to be downloaded, even though
    // the models list it earlier.
    void cachedImagesArriveBeforeADownloadThatPrecedesThem()
    {
        // Pictures of three sizes tell them apart: avatars 400 x 400, banners 1500 x 600, task icons 120 x 120.
        const QString first = QStringLiteral("demo/avatars/slide-1.jpg");
        const QString second = QStringLiteral("demo/banners/slide-2.jpg");
        const QString third = QStringLiteral("demo/tasks/slide-3.jpg");
        load({first, third});
        QVERIFY(m_app->waitFor([&] { return m_delivered.size() == 2; }));
        m_delivered.clear();

        load({first, second, third});
        QVERIFY(m_app->waitFor([&] { return m_delivered.size() == 3; }));
        QCOMPARE(m_delivered.at(0).naturalSize, QSize(400, 400));
        QCOMPARE(m_delivered.at(1).naturalSize, QSize(120, 120));
        QCOMPARE(m_delivered.at(2).naturalSize, QSize(1500, 600));
    }

    // The walk's request for the missing file has to reach the server first; a second download of
    // the same URL started beside it reports failure. Only the working avatar is delivered.
    void aFailedDownloadDeliversNothing()
    {
        const QString missing = QStringLiteral("demo/works/missing.gif");
        load({missing, QStringLiteral("demo/avatars/slide-ok.jpg")});
        // The same URL asked for beside it ends when the walk's download ends.
        bool failed = false;
        QVERIFY(m_app->waitFor([&] { return m_app->server().requestsTo(missing).size() == 1; }));
        ImageLoader::shared().download(url(missing), [&](const ImageLoadResult &result) { failed = !result.ok(); });
        QVERIFY(m_app->waitFor([&] { return failed && m_delivered.size() == 1; }));
        // Lets any late callbacks run before the count is checked again, so a stray delivery for
        // the failed URL would be seen.
        m_app->processEvents();
        QCOMPARE(m_delivered.size(), 1);
        QCOMPARE(m_delivered.first().naturalSize, QSize(400, 400));
    }

    // A slide is decoded no larger than it is shown: display pixels times four bytes at most.
    void slidesAreDecodedAtTheirDisplaySize_data()
    {
        QTest::addColumn<bool>("library");
        QTest::newRow("downloaded") << false;
        QTest::newRow("from the photo library") << true;
    }

    // Memory is emptied before each flag, so both passes decode afresh. The decoded size is
    // bounded above by the shown size times the screen scale, plus one for rounding, and below by
    // the smaller of that and the natural width, minus one. At scale 2 and a shown width of 320,
    // the width must lie between min(640, natural) − 1 and 641.
    void slidesAreDecodedAtTheirDisplaySize()
    {
        QFETCH(bool, library);
        QList<QORCloudPhotoCellModelPtr> models;
        if (library) {
            const auto photos = PhotoLibrary::shared().albums().first().assets(PhotoAssetFilter::AllPhotos);
            models << QORCloudPhotoCellModel::initWithALAsset(photos.first(), true);
        } else {
            models << QORCloudPhotoCellModel::initWithImageURLString(url(QStringLiteral("demo/banners/wide.jpg")),
                                                                     true);
        }
        for (const bool fill : {true, false}) {
            m_delivered.clear();
            ImageLoader::shared().clearMemory();
            QORPlayHelper::getImageWithModels(models, fill, [this](const QVariant &image) {
                m_delivered << image.value<QORSlideImage>();
            });
            QVERIFY(m_app->waitFor([&] { return m_delivered.size() == 1; }));
            const QORSlideImage slide = m_delivered.first();
            const QSizeF shown = QORPlayHelper::_getImageSizeWithPortraint(QSizeF(slide.naturalSize), fill);
            const qreal scale = Screen::scale();
            QVERIFY(!slide.image.isNull());
            QVERIFY2(slide.image.width() <= std::ceil(shown.width() * scale) + 1
                         && slide.image.height() <= std::ceil(shown.height() * scale) + 1,
                     qPrintable(QStringLiteral("%1 x %2 for %3").arg(slide.image.width()).arg(slide.image.height())
                                    .arg(describe(shown))));
            // ...and large enough to be sharp.
            QVERIFY(slide.image.width() >= std::floor(std::min<qreal>(shown.width() * scale,
                                                                      slide.naturalSize.width())) - 1);
        }
    }

    // The flat fields come straight from their keys; the author's avatar_url and user_name are
    // read from the nested object, and the string "1" for play_mode becomes the int 1.
    void theWorkHeaderIsMappedByItsKeyMap()
    {
        const QJsonObject work{
            {"id", 9001},
            {"title", "海边的婚纱"},
            {"play_mode", "1"},
            {"view_auth", 1},
            {"user_id", 77},
            {"author", QJsonObject{{"avatar_url", "http://img.example/a.jpg"}, {"user_name", "阿光"}}},
            {"content", QJsonArray{QJsonObject{{"type", "text"}, {"content", "第一页"}},
                                   QJsonObject{{"type", "img"}, {"url", "http://img.example/1.jpg"}}}},
        };
        const auto model = ModelMapper::map<LVPlaySliderModel>(work);
        QCOMPARE(model._id, 9001);
        QCOMPARE(model.title, QStringLiteral("海边的婚纱"));
        QCOMPARE(model.avatar_url, QStringLiteral("http://img.example/a.jpg"));
        QCOMPARE(model.user_name, QStringLiteral("阿光"));
        QCOMPARE(model.play_mode, 1);
        QCOMPARE(model.view_auth, 1);
        QCOMPARE(model.user_id, 77);
        QCOMPARE(model.content.size(), 2);

        // A work without an author, with mistyped values: defaults.
        const auto bare = ModelMapper::map<LVPlaySliderModel>(
            QJsonObject{{"id", "x"}, {"author", QJsonValue()}, {"content", QJsonObject{{"type", "img"}}}});
        QCOMPARE(bare._id, 0);
        QVERIFY(bare.avatar_url.isEmpty() && bare.user_name.isEmpty());
        QVERIFY(bare.content.isEmpty());
    }
};

QTEST_MAIN(TestPlayHelper)
#include "tst_playhelper.moc"
