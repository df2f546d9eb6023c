// The storage behind the server-photo pickers against the stand-in: cloud albums and their judgement, album and
// order photos fetched once and cached, ticking in order up to the maximum, select-all, and library photos wrapped
// as models.
#include "platform/hud.h"
#include "testapp.h"
#include "uploadfixture.h"
#include "works/authoring/QORAlbumDataStorage.h"

#include <QJsonArray>
#include <QSignalSpy>

using namespace uploadfixture;

namespace {

// Records the storage's events as the pickers hear them.
class Recorder : public QObject, public QORAlbumStorageRequestProtocol
{
public:
    // One entry per startRequestData call, in call order: false when the album list is asked for,
    // true when an album's photos are (loadAlbums gives {false}; asking an uncached album then
    // appends true).
    QList<bool> starts;
    // Each album-list outcome the delegate hears, with the message it came with;
    // albumListJudgement expects exactly one per request.
    QList<std::pair<bool, QString>> albumResults;
    // Each photo outcome as reported: the order id (a number for albums, text for orders),
    // success, and message.
    QList<std::tuple<QJsonValue, bool, QString>> photoResults;

    void startRequestData(bool photos) override { starts.append(photos); }
    void requestAlbumDataSuccessed(bool successed, const QString &message) override
    {
        albumResults.append({successed, message});
    }
    void requestPhotoDataWithOrderId(const QJsonValue &orderId, bool successed, const QString &message) override
    {
        photoResults.append({orderId, successed, message});
    }
};

// The demo albums in server order: 2011 (24), 2034 (18), 2035 (30), 2036 (20), 2037 (50), 2038 (none).
constexpr int kAlbumOf30 = 2;

// Asks for the album list and blocks until the delegate reports. A QVERIFY failure here returns
// only from this helper, but the test is still marked failed.
void loadAlbums(TestApp &app, QORAlbumDataStorage &storage, Recorder &recorder)
{
    storage.requestOwnAlbumData();
    QVERIFY(app.waitFor([&] { return !recorder.albumResults.isEmpty(); }));
    QCOMPARE(recorder.albumResults.last().first, true);
}

// Drives the storage as both data source and delegate of a throwaway table, so the selection goes
// through the same path as a tapped row; the table is destroyed when this returns.
void chooseAlbum(QORAlbumDataStorage &storage, int row)
{
    TableView table;
    table.setDataSource(&storage);
    table.setDelegate(&storage);
    storage.didSelectRowAtIndexPath(&table, IndexPath(0, row));
}

// Returns the chosen album's photos. A cached album comes back at once; otherwise the first lookup
// starts the request, and the helper waits for one more photo event and reads the cache again.
// Returns an empty list on a timeout, or if the reply still left nothing cached.
QList<QORCloudPhotoCellModelPtr> fetchPhotos(TestApp &app, QORAlbumDataStorage &storage, Recorder &recorder)
{
    const QJsonValue orderId = storage.selectedAlbumInformationDict().value(QStringLiteral("order_id"));
    // Counted before the first lookup, so the event caused by that lookup's own request is the one
    // waited for.
    const qsizetype before = recorder.photoResults.size();
    if (auto cached = storage.photoArrayWithAlbumOrderId(orderId))
        return *cached;
    if (!app.waitFor([&] { return recorder.photoResults.size() > before; }))
        return {};
    return storage.photoArrayWithAlbumOrderId(orderId).value_or(QList<QORCloudPhotoCellModelPtr>());
}

} // namespace

class TestAlbumStorage : public QObject
{
    Q_OBJECT

private slots:
    // With no queued reply the server answers with the demo albums. The first album is selected by
    // default, so its order id 2011 is the current one.
    void albumsArriveInServerOrder()
    {
        TestApp app;
        signInWithUploadToken(app);
        QORAlbumDataStorage storage;
        Recorder recorder;
        storage.setDelegate(&recorder);
        loadAlbums(app, storage, recorder);
        QCOMPARE(recorder.starts, QList<bool>{false});
        const QJsonArray albums = storage.albumDataSourceArray();
        QCOMPARE(albums.size(), 6);
        QCOMPARE(albums.at(kAlbumOf30).toObject().value("count").toInt(), 30);
        QCOMPARE(storage.currentAlbumIndex(), 0);
        QCOMPARE(storage.selectedAlbumInformationDict().value("order_id").toInt(), 2011);
        // The list request carries the signed-in user's id, as text, in its JSON body.
        QCOMPARE(app.requestsTo("api/c/albums/list").last().json.toObject().value("id").toString(),
                 QStringLiteral("10001"));
    }

    // kind picks the reply queued for the list path. Kinds 0 to 3 fail with a message; kind 4 is a
    // success whose data holds no album array, which counts as success with no albums and an empty
    // message.
    void albumListJudgement_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("successed");
        QTest::addColumn<QString>("message");
        QTest::newRow("a refusal gives its status") << 0 << false << "refused";
        QTest::newRow("a reply that is no dictionary is an error") << 1 << false << "请求发生了错误";
        QTest::newRow("an envelope without a status is an error") << 2 << false << "请求发生了错误";
        QTest::newRow("a dead network is an error") << 3 << false << "请求发生了错误";
        QTest::newRow("a list that is no array is no album") << 4 << true << "";
    }
    void albumListJudgement()
    {
        QFETCH(int, kind);
        QFETCH(bool, successed);
        QFETCH(QString, message);
        TestApp app;
        signInWithUploadToken(app);
        const QString path = QStringLiteral("api/c/albums/list");
        switch (kind) {
        case 0: app.server().queueReply(path, StandinReply::envelope("refused", "no")); break;
        case 1: app.server().queueReply(path, StandinReply::json(QJsonArray{1, 2})); break;
        case 2: app.server().queueReply(path, StandinReply::json(QJsonObject{{"datas", QJsonArray{}}})); break;
        case 3: app.server().queueReply(path, StandinReply::dropped()); break;
        default: app.server().queueReply(path, StandinReply::success(QJsonObject{{"a", 1}})); break;
        }
        QORAlbumDataStorage storage;
        Recorder recorder;
        storage.setDelegate(&recorder);
        // Starts opposite to the expected outcome, so the comparison further down passes only if
        // the block callback really ran with that outcome.
        bool blockSuccess = !successed;
        // The block callback is set alongside the delegate; both must hear the same result.
        storage.requestAlbumDataSuccessed = [&](bool ok, const QString &) { blockSuccess = ok; };
        storage.requestOwnAlbumData();
        QVERIFY(app.waitFor([&] { return !recorder.albumResults.isEmpty(); }));
        QCOMPARE(recorder.albumResults.size(), 1);
        QCOMPARE(recorder.albumResults.first().first, successed);
        QCOMPARE(recorder.albumResults.first().second, message);
        QCOMPARE(blockSuccess, successed);
        // Whatever the reply, none of these leaves albums or a selected album behind.
        QVERIFY(storage.albumDataSourceArray().isEmpty());
        QVERIFY(storage.selectedAlbumInformationDict().isEmpty());
    }

    void anUncachedAlbumIsFetchedOnce()
    {
        TestApp app;
        signInWithUploadToken(app);
        QORAlbumDataStorage storage;
        Recorder recorder;
        storage.setDelegate(&recorder);
        loadAlbums(app, storage, recorder);
        chooseAlbum(storage, kAlbumOf30);

        // The first ask finds nothing cached and starts the fetch, seen as a second start with
        // true.
        QVERIFY(!storage.photoArrayWithAlbumOrderId(2035).has_value());
        QCOMPARE(recorder.starts, (QList<bool>{false, true}));
        QVERIFY(app.waitFor([&] { return !recorder.photoResults.isEmpty(); }));
        QCOMPARE(std::get<0>(recorder.photoResults.first()).toInt(), 2035);
        QCOMPARE(std::get<1>(recorder.photoResults.first()), true);
        const auto photos = storage.photoArrayWithAlbumOrderId(2035);
        QVERIFY(photos.has_value());
        QCOMPARE(photos->size(), 30);
        QVERIFY(photos->first()->imageURLString.endsWith("/demo/albums/2035/01.jpg"));
        QVERIFY(!photos->first()->selected);
        // Lets any second request go out before they are counted, so a duplicate fetch would show
        // here.
        app.processEvents();
        QCOMPARE(app.requestsTo("api/c/albums/details").size(), 1);
        // Looking up "2035" as text returns the same model object as the number 2035, so the cache
        // does not tell the two id forms apart.
        QCOMPARE(storage.photoArrayWithAlbumOrderId(QStringLiteral("2035"))->first(), photos->first());

        // No id asks nothing.
        QVERIFY(!storage.photoArrayWithAlbumOrderId(QJsonValue()).has_value());
        // Flushes events so a request sent for the empty id would be counted.
        app.processEvents();
        QCOMPARE(app.requestsTo("api/c/albums/details").size(), 1);
    }

    // A failed fetch leaves nothing cached, so the next lookup sends the request again instead of
    // returning an empty album.
    void aFailedAlbumIsAskedAgain()
    {
        TestApp app;
        signInWithUploadToken(app);
        // The dropped reply makes the first details request fail with the network error message.
        app.server().queueReply("api/c/albums/details", StandinReply::dropped());
        QORAlbumDataStorage storage;
        Recorder recorder;
        storage.setDelegate(&recorder);
        // Photos can be fetched by order id without loading the album list first.
        QVERIFY(!storage.photoArrayWithAlbumOrderId(2011).has_value());
        QVERIFY(app.waitFor([&] { return !recorder.photoResults.isEmpty(); }));
        QCOMPARE(std::get<1>(recorder.photoResults.first()), false);
        QCOMPARE(std::get<2>(recorder.photoResults.first()), QStringLiteral("请求发生了错误"));
        QVERIFY(!storage.photoArrayWithAlbumOrderId(2011).has_value());
        QVERIFY(app.waitFor([&] { return recorder.photoResults.size() == 2; }));
        QCOMPARE(app.requestsTo("api/c/albums/details").size(), 2);
    }

    // Select-all keeps the hand-ticked photos first, in click order, then fills from the album in
    // its own order up to maxSelectPhotoCount.
    void selectAllKeepsTheHandTickedFirst()
    {
        TestApp app;
        signInWithUploadToken(app);
        QORAlbumDataStorage storage;
        Recorder recorder;
        storage.setDelegate(&recorder);
        storage.maxSelectPhotoCount = 20;
        loadAlbums(app, storage, recorder);
        chooseAlbum(storage, kAlbumOf30);
        const QList<QORCloudPhotoCellModelPtr> photos = fetchPhotos(app, storage, recorder);
        QCOMPARE(photos.size(), 30);

        QList<QORCloudPhotoCellModelPtr> byHand;
        // Five photos ticked out of album order, so the test can tell click order apart from album
        // order.
        for (int i : {9, 2, 20, 5, 0}) {
            // The flag is set before the click, as a cell does; the storage acts on the flag it
            // finds.
            photos[i]->selected = true;
            storage.clickedCloudPhotoCellWithRelatedModel(photos[i]);
            byHand.append(photos[i]);
        }
        const qsizetype events = recorder.photoResults.size();
        storage.selectCurrentAlbumAllPhotos();
        // With 5 ticked by hand (9, 2, 20, 5, 0), the 15 left to reach 20 are indices 1, 3, 4, 6,
        // 7, 8 and 10 to 18. Index 16 is among them, while 29 is beyond the cap.
        QList<QORCloudPhotoCellModelPtr> expected = byHand;
        for (const auto &photo : photos)
            if (expected.size() < 20 && !byHand.contains(photo))
                expected.append(photo);
        QCOMPARE(storage.selectedPhoto(), expected);
        QCOMPARE(storage.selectedPhotoCount(), 20);
        QVERIFY(photos[16]->selected);
        QVERIFY(!photos[29]->selected);
        // Select-all sends exactly one photo event, carrying the current album's order id.
        QCOMPARE(recorder.photoResults.size(), events + 1);
        QCOMPARE(std::get<0>(recorder.photoResults.last()).toInt(), 2035);
    }

    // No server is needed here: a click adds a model only while its selected flag is true and
    // fewer than the maximum are kept, and removes it once the flag is false.
    void tickingFollowsTheFlagUpToTheMaximum()
    {
        QORAlbumDataStorage storage;
        storage.maxSelectPhotoCount = 2;
        auto a = QORCloudPhotoCellModel::initWithImageURLString("http://x/a", false);
        auto b = QORCloudPhotoCellModel::initWithImageURLString("http://x/b", false);
        auto c = QORCloudPhotoCellModel::initWithImageURLString("http://x/c", false);
        storage.clickedCloudPhotoCellWithRelatedModel(c);   // never ticked: nothing changes
        QCOMPARE(storage.selectedPhotoCount(), 0);
        // With a maximum of 2, c comes third and is not kept even though its flag is set.
        for (const auto &m : {b, a, c}) {
            m->selected = true;
            storage.clickedCloudPhotoCellWithRelatedModel(m);
        }
        QCOMPARE(storage.selectedPhoto(), (QList<QORCloudPhotoCellModelPtr>{b, a}));
        storage.clickedCloudPhotoCellWithRelatedModel(b);   // ticked twice: kept once
        QCOMPARE(storage.selectedPhotoCount(), 2);
        b->selected = false;
        storage.clickedCloudPhotoCellWithRelatedModel(b);
        QCOMPARE(storage.selectedPhoto(), QList<QORCloudPhotoCellModelPtr>{a});
        // A null model is ignored.
        storage.clickedCloudPhotoCellWithRelatedModel(nullptr);
        QCOMPARE(storage.selectedPhotoCount(), 1);
    }

    // Order photos arrive through the requestRelatedOrderPhotoSuccess callback, without a
    // startRequestData call. They are cached under "oderID-" plus the order id, with that
    // spelling.
    void orderPhotosAreCachedUnderTheirOrder()
    {
        TestApp app;
        signInWithUploadToken(app);
        QORAlbumDataStorage storage;
        Recorder recorder;
        storage.setDelegate(&recorder);
        storage.maxSelectPhotoCount = 10;
        QList<QORCloudPhotoCellModelPtr> arrived;
        storage.requestRelatedOrderPhotoSuccess = [&](const QList<QORCloudPhotoCellModelPtr> &p) { arrived = p; };
        storage.requestDataWithOid(QStringLiteral("2009"));
        QVERIFY(recorder.starts.isEmpty());
        QVERIFY(app.waitFor([&] { return !arrived.isEmpty(); }));
        QCOMPARE(arrived.size(), 16);
        QVERIFY(storage.modelDict().contains(QStringLiteral("oderID-2009")));
        QCOMPARE(storage.photoArrayWithOrderID("2009")->first(), arrived.first());

        // Select-all for an order takes the first 10 of its 16 photos in order, the cap, and
        // reports the order id as text.
        storage.selectedAllPhotosRelatedOrderWithOid(QStringLiteral("2009"));
        QCOMPARE(storage.selectedPhoto(), arrived.mid(0, 10));
        QCOMPARE(std::get<0>(recorder.photoResults.last()).toString(), QStringLiteral("2009"));
    }

    // A refused order shows the server's own failure text as a toast, calls no success callback
    // and caches nothing.
    void aRefusedOrderShowsTheServersText()
    {
        TestApp app;
        signInWithUploadToken(app);
        app.server().queueReply("api/p/user/order/decorated/list", StandinReply::failure("订单不存在"));
        QORAlbumDataStorage storage;
        bool arrived = false;
        storage.requestRelatedOrderPhotoSuccess = [&](const QList<QORCloudPhotoCellModelPtr> &) { arrived = true; };
        storage.requestDataWithOid(QStringLiteral("9999"));
        QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("订单不存在"); }));
        QVERIFY(!arrived);
        QVERIFY(!storage.photoArrayWithOrderID("9999").has_value());
    }

    void libraryPhotosBecomeUntickedModelsInOrder()
    {
        QTemporaryDir dir;
        const QList<PhotoAsset> assets = makeLibrary(dir.path(), {QSize(40, 30), QSize(30, 40), QSize(20, 20)});
        // initWithAssets wraps the assets as models in the order given, and selectedPhoto lists
        // those models.
        std::unique_ptr<QORAlbumDataStorage> storage(
            QORAlbumDataStorage::initWithAssets({assets[2], assets[0], assets[1]}));
        const auto models = storage->selectedPhoto();
        QCOMPARE(models.size(), 3);
        QCOMPARE(models[0]->asset, assets[2]);
        QCOMPARE(models[1]->asset, assets[0]);
        QCOMPARE(models[2]->asset, assets[1]);
        for (const auto &m : models) {
            QVERIFY(!m->selected);
            QVERIFY(m->imageURLString.isEmpty());
        }
        // setAssets replaces the wrapped models rather than adding to them.
        storage->setAssets({assets[1]});
        QCOMPARE(storage->selectedPhotoCount(), 1);
        QCOMPARE(storage->selectedPhoto().first()->asset, assets[1]);
    }
};

QTEST_MAIN(TestAlbumStorage)
#include "tst_albumstorage.moc"
