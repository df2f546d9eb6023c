// Putting photos of every source into an image view: server photos with the image host's style and the
// placeholder, library photos as quick thumbnails or full images, the completion form, and loose values.
#include "platform/imageloader.h"
#include "platform/imageview.h"
#include "testapp.h"
#include "uploadfixture.h"
#include "works/authoring/ImageView+SelectSource.h"

using namespace uploadfixture;

namespace {

// Resolves the path against the server's base URL with QUrl::resolved, so the tests can later look
// up the same relative path through requestsTo.
QString demoUrl(TestApp &app, const QString &path)
{
    return app.server().baseUrl().resolved(QUrl(path)).toString();
}

} // namespace

class TestImageSource : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before every test function and every data row. Clearing the shared
    // loader's memory cache stops an image fetched earlier from being served without a request,
    // which would throw off the request counts below.
    void init() { ImageLoader::shared().clearMemory(); }

    // Each row pairs the path handed in with the only path expected on the wire. "03.jpg" is asked
    // for as "03.jpg-ios", while "04.jpg-ios" already carries the style and must be asked for
    // unchanged.
    void theStyleIsAppendedOnce_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("requested");
        QTest::newRow("plain URL gets the style") << "demo/albums/2011/03.jpg" << "demo/albums/2011/03.jpg-ios";
        QTest::newRow("styled URL stays as it is") << "demo/albums/2011/04.jpg-ios" << "demo/albums/2011/04.jpg-ios";
    }
    void theStyleIsAppendedOnce()
    {
        QFETCH(QString, path);
        QFETCH(QString, requested);
        TestApp app;
        ImageView view;
        view.resize(90, 90);
        qor_setImageWithSource(&view, QORCloudPhotoCellModel::initWithImageURLString(demoUrl(app, path), false), true);
        // Waits for exactly one request to the styled path; the next line then rules out a doubled
        // suffix such as "04.jpg-ios-ios".
        QVERIFY(app.waitFor([&] { return app.requestsTo(requested).size() == 1; }));
        QVERIFY(app.requestsTo(requested + "-ios").isEmpty());
    }

    // With thumbnail true the placeholder must be in the view right after the call returns; with
    // false the view stays empty until the download lands.
    void thePlaceholderShowsOnlyForThumbnails_data()
    {
        QTest::addColumn<bool>("thumbnail");
        QTest::newRow("thumbnail shows the placeholder first") << true;
        QTest::newRow("full image shows nothing meanwhile") << false;
    }
    void thePlaceholderShowsOnlyForThumbnails()
    {
        QFETCH(bool, thumbnail);
        TestApp app;
        const QImage placeholder = qor_thumbHolderImage();
        QVERIFY(!placeholder.isNull());
        ImageView view;
        view.resize(90, 90);
        const QString url = demoUrl(app, QStringLiteral("demo/albums/2034/0%1.jpg").arg(thumbnail ? 1 : 2));
        qor_setImageWithSource(&view, QORCloudPhotoCellModel::initWithImageURLString(url, false), thumbnail);
        QCOMPARE(view.hasImage(), thumbnail);
        if (thumbnail)
            QCOMPARE(view.image(), placeholder);
        // Both rows end the same way: the view must finally hold a real image, which for the
        // thumbnail row means one that differs from the placeholder.
        QVERIFY(app.waitFor([&] { return view.hasImage() && view.image() != placeholder; }));
    }

    // Passing a completion callback changes what is expected: the view stays empty at once even
    // though thumbnail is true, the callback fires exactly once, and the URL is fetched without
    // the "-ios" style.
    void theCompletionFormLoadsTheURLAsItIs()
    {
        TestApp app;
        ImageView view;
        view.resize(200, 200);
        int calls = 0;
        QImage delivered;
        const QString url = demoUrl(app, QStringLiteral("demo/albums/2036/05.jpg"));
        qor_setImageWithSource(&view, QORCloudPhotoCellModel::initWithImageURLString(url, false), true,
                               [&](const QImage &image) {
                                   ++calls;
                                   delivered = image;
                               });
        QVERIFY(!view.hasImage());
        QVERIFY(app.waitFor([&] { return calls > 0; }));
        // Running 100 ms more after the first call gives any second delivery time to arrive, so
        // the count of exactly one is meaningful.
        app.advance(100);
        QCOMPARE(calls, 1);
        QVERIFY(!delivered.isNull());
        QCOMPARE(app.requestsTo("demo/albums/2036/05.jpg").size(), 1);
        QVERIFY(app.requestsTo("demo/albums/2036/05.jpg-ios").isEmpty());
    }

    // The library photo is 1200 x 900: the thumbnail path must scale its long side to 256, while
    // the full image keeps 1200.
    void libraryPhotos_data()
    {
        QTest::addColumn<bool>("thumbnail");
        QTest::addColumn<int>("longSide");
        QTest::newRow("thumbnail: the quick one") << true << 256;
        QTest::newRow("full image") << false << 1200;
    }
    void libraryPhotos()
    {
        QFETCH(bool, thumbnail);
        QFETCH(int, longSide);
        QTemporaryDir dir;
        const QList<PhotoAsset> assets = makeLibrary(dir.path(), {QSize(1200, 900)});
        ImageView view;
        int calls = 0;
        QImage delivered;
        qor_setImageWithSource(&view, QORCloudPhotoCellModel::initWithALAsset(assets.first(), false), thumbnail,
                               [&](const QImage &image) {
                                   ++calls;
                                   delivered = image;
                               });
        // No event loop runs between the call and this check, so the library photo must reach both
        // the callback and the view synchronously.
        QCOMPARE(calls, 1);
        QCOMPARE(delivered, view.image());
        QCOMPARE(qMax(delivered.width(), delivered.height()), longSide);

        // The form without a callback must show an image of the same size as the callback form
        // delivered.
        ImageView plain;
        qor_setImageWithSource(&plain, QORCloudPhotoCellModel::initWithALAsset(assets.first(), false), thumbnail);
        QCOMPARE(plain.image().size(), delivered.size());
    }

    void anUnreadableLibraryPhotoFallsBackOffTheMainThread()
    {
        // A file the reader cannot decode at a reduced size has no quick thumbnail; the fallback runs in the
        // background and lands only if the view still waits for it.
        QTemporaryDir dir;
        const QList<PhotoAsset> assets = makeLibrary(dir.path(), {QSize(40, 30)});
        // Truncating the file to zero bytes leaves nothing to decode.
        QFile::resize(assets.first().filePath(), 0);
        TestApp app;
        ImageView view;
        int calls = 0;
        qor_setImageWithSource(&view, QORCloudPhotoCellModel::initWithALAsset(assets.first(), false), true,
                               [&](const QImage &) { ++calls; });
        // Nothing may arrive during the call itself; the single callback comes later through the
        // event loop, and the view is still left without an image.
        QCOMPARE(calls, 0);
        QVERIFY(app.waitFor([&] { return calls == 1; }));
        QVERIFY(!view.hasImage());
    }

    // Three ways of giving no source (a URL model with an empty string, a default-constructed
    // model and a null pointer) must each leave both the view's image and the callback untouched.
    void anEmptyModelTouchesNothing()
    {
        ImageView view;
        const QImage before = qor_thumbHolderImage();
        view.setImage(before);
        bool called = false;
        qor_setImageWithSource(&view, QORCloudPhotoCellModel::initWithImageURLString(QString(), false), true,
                               [&](const QImage &) { called = true; });
        qor_setImageWithSource(&view, std::make_shared<QORCloudPhotoCellModel>(), false);
        qor_setImageWithSource(&view, QORCloudPhotoCellModelPtr(), false);
        // Lets any queued delivery run before checking that none happened.
        QCoreApplication::processEvents();
        QVERIFY(!called);
        QCOMPARE(view.image(), before);
    }

    // A QVariant source is handled by what it holds. A map with a "url" key and a plain string
    // both show the placeholder and then load. A QImage is shown as is, and an int leaves the view
    // unchanged.
    void looseValues()
    {
        TestApp app;
        ImageView view;
        view.resize(80, 80);
        const QString url = demoUrl(app, QStringLiteral("demo/albums/2037/07.jpg"));
        qor_setImageWithSource(&view, QVariant(QVariantMap{{"url", url}}));
        QCOMPARE(view.image(), qor_thumbHolderImage());
        QVERIFY(app.waitFor([&] { return view.image() != qor_thumbHolderImage(); }));
        // The loose-value form asks for the URL exactly as given, with no "-ios" style appended.
        QCOMPARE(app.requestsTo("demo/albums/2037/07.jpg").size(), 1);
        const QImage loaded = view.image();

        qor_setImageWithSource(&view, QVariant(42));
        QCOMPARE(view.image(), loaded);

        const QImage red = picture(QSize(10, 10), Qt::red);
        qor_setImageWithSource(&view, QVariant(red));
        QCOMPARE(view.image(), red);

        qor_setImageWithSource(&view, QVariant(demoUrl(app, QStringLiteral("demo/albums/2037/08.jpg"))));
        QCOMPARE(view.image(), qor_thumbHolderImage());
        QVERIFY(app.waitFor([&] { return app.requestsTo("demo/albums/2037/08.jpg").size() == 1; }));
    }
};

// QTEST_MAIN supplies main() with an application object and runs every private slot. The moc
// include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestImageSource)
#include "tst_imagesource.moc"
