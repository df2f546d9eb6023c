// Publishing a new work end to end against the stand-in: cover and photo uploads, the two reports, the create
// request, the callbacks and toasts, cancelling, retrying; and the size lookup of server photos.
#include "api/LVImageCompress.h"
#include "api/QiniuUploadTool.h"
#include "platform/cloudstorage.h"
#include "platform/dispatch.h"
#include "platform/hud.h"
#include "platform/notificationcenter.h"
#include "platform/photolibrary.h"
#include "testapp.h"
#include "uploadfixture.h"
#include "works/authoring/QORCreateProStorage.h"

#include <QJsonArray>
#include <QSet>

using namespace uploadfixture;

namespace {

// Collects what a publishing run reports through the model's three callbacks.
struct Events
{
    // One value per photo upload; the cover upload adds none.
    QList<double> progress;
    int failed = 0;
    std::optional<QJsonObject> success;
    // The HUD text at the moment the failure callback ran, used to tell whether the callback came
    // before or after the failure toast.
    QString toastWhenFailed;
};

// The lambdas hold events by reference, so events must outlive every callback the model may still
// fire.
void watch(const QORCreateProStorage::Ptr &model, Events &events)
{
    model->uploadProgress = [&events](double p) { events.progress.append(p); };
    model->uploadFailed = [&events] {
        ++events.failed;
        events.toastWhenFailed = HUD::isVisible() ? HUD::text() : QString();
    };
    model->uploadSuccess = [&events](const QJsonObject &reply) { events.success = reply; };
}

// Builds a work that passes every check in createNewProduct: type 1 is an own work, and type 2 is
// an order work that also needs oid.
QORCreateProStorage::Ptr newWork(qint64 type, const QList<QORCloudPhotoCellModelPtr> &photos)
{
    auto model = QORCreateProStorage::defaultStorage();
    model->productionType = type;
    model->productionTitle = QStringLiteral("春日海边");
    model->descriptionText = QStringLiteral("那天的风很轻");
    model->backgroundMusicUrl = QStringLiteral("http://music.example/1.mp3");
    model->backgroundMusicId = 3;
    model->cid = 2;
    model->text_temp_id = 5;
    CoverImageInfo cover;
    cover.point = QStringLiteral("{0, 120}");
    // Sizes are sent as text with six decimals, for example "640.000000".
    cover.width = QStringLiteral("%1").arg(640.0, 0, 'f', 6);
    cover.height = QStringLiteral("%1").arg(380.0, 0, 'f', 6);
    // value(0) returns a default-constructed pointer when photos is empty.
    cover.model = photos.value(0);
    cover.image = picture(QSize(640, 380), QColor(246, 98, 72));
    model->coverImageInfo = cover;
    model->contentImages = photos;
    if (type == 2)
        model->oid = QStringLiteral("9001");
    return model;
}

// Wraps each library asset in a cell model, keeping the order of the assets.
QList<QORCloudPhotoCellModelPtr> libraryPhotos(const QList<PhotoAsset> &assets)
{
    QList<QORCloudPhotoCellModelPtr> photos;
    for (const PhotoAsset &asset : assets)
        photos.append(QORCloudPhotoCellModel::initWithALAsset(asset, false));
    return photos;
}

// The first content item is the description text, as ownWorkWithThreeLibraryPhotos checks, so
// dropping it leaves only the image items.
QJsonArray imageItems(const QJsonObject &body)
{
    QJsonArray items = body.value(QStringLiteral("content")).toArray();
    items.removeFirst();
    return items;
}

QStringList urlsOf(const QJsonArray &items)
{
    QStringList urls;
    for (const QJsonValue &item : items)
        urls.append(item.toObject().value(QStringLiteral("url")).toString());
    return urls;
}

// Expected upload report: in these tests source_type 4 reports the cover and 5 reports the photos.
QJsonObject reportOf(const QStringList &urls, int type)
{
    return QJsonObject{{QStringLiteral("urls"), QJsonArray::fromStringList(urls)}, {QStringLiteral("source_type"), type}};
}

} // namespace

// Publishes works against the test server and checks uploads, upload reports, the create request,
// the callbacks, the toasts and the model's state afterwards.
class TestPublishing : public QObject
{
    Q_OBJECT

    QTemporaryDir m_library;
    // Three library photos created once in initTestCase and shared by every test; none of the
    // tests modifies them.
    QList<PhotoAsset> m_assets;

private slots:
    void initTestCase()
    {
        // One photo wider than the upload width: it goes up at 1800, its content item keeps its own pixel size.
        m_assets = makeLibrary(m_library.path(), {QSize(2400, 1600), QSize(900, 1200), QSize(640, 640)});
        // The shared library root keeps pointing at m_library for the whole run, which lives as
        // long as the test object.
        PhotoLibrary::shared().setRootPath(m_library.path());
    }

    void ownWorkWithThreeLibraryPhotos()
    {
        TestApp app;
        signInWithUploadToken(app);
        // The server store starts with demo works, so the count is taken before publishing and
        // compared afterwards.
        const qsizetype demoWorkCount =
            app.server().store().list(QStringLiteral("works"), QStringLiteral("works")).size();
        auto model = newWork(1, libraryPhotos(m_assets));
        Events events;
        model->createNewProduct();
        // Setting the callbacks after the call still catches every event, so the callbacks run
        // later than the call itself.
        watch(model, events);   // the callbacks may be set just after the call
        QVERIFY(model->isPublishing());
        model->createNewProduct();   // a second tap on the way publishes nothing twice
        // Success and failure are both waited for, so a failed run ends the wait at once and the
        // checks that follow show why.
        QVERIFY(app.waitFor([&] { return events.success || events.failed; }, 15000));
        QCOMPARE(events.failed, 0);
        QCOMPARE(app.toast(), QStringLiteral("新建作品成功"));
        QVERIFY(!model->isPublishing());

        // Cover, then the three photos, one after another.
        QCOMPARE(app.requestsTo(QString()).size(), 4);
        // Requests with an empty path are the storage uploads, as the tests below that match on
        // path.isEmpty() also assume. Progress is reported per photo, rising strictly and ending
        // at 1.
        QCOMPARE(events.progress.size(), 3);
        QVERIFY(events.progress[0] < events.progress[1] && events.progress[1] < events.progress[2]);
        QVERIFY(qAbs(events.progress[2] - 1.0) < 1e-6);

        const QList<StandinRequest> creates = app.requestsTo(QStringLiteral("api/p/user/work/add"));
        QCOMPARE(creates.size(), 1);
        const QJsonObject body = creates.first().json.toObject();
        const QStringList keyList = body.keys();
        const QSet<QString> keys(keyList.cbegin(), keyList.cend());
        // The exact key set: the description goes into content and is not sent as a field of its
        // own.
        QCOMPARE(keys, (QSet<QString>{"title", "bg_music_id", "bg_music_url", "cid", "user_set_category", "view_auth",
                                      "text_temp_id", "play_mode", "play_adaptive_screen", "cover_url", "cover_url_src",
                                      "content"}));
        QCOMPARE(body.value(QStringLiteral("title")).toString(), QStringLiteral("春日海边"));
        QCOMPARE(body.value(QStringLiteral("bg_music_id")).toInt(), 3);
        QCOMPARE(body.value(QStringLiteral("cid")).toInt(), 2);
        // Sent as the string "1", unlike the integer fields around it.
        QCOMPARE(body.value(QStringLiteral("user_set_category")).toString(), QStringLiteral("1"));
        QCOMPARE(body.value(QStringLiteral("view_auth")).toInt(), 1);
        QCOMPARE(body.value(QStringLiteral("text_temp_id")).toInt(), 5);
        // newWork sets neither play field, so both 1 values come from the model as it was created.
        QCOMPARE(body.value(QStringLiteral("play_mode")).toInt(), 1);
        QCOMPARE(body.value(QStringLiteral("play_adaptive_screen")).toInt(), 1);
        const QString cover = body.value(QStringLiteral("cover_url")).toString();
        // The cover goes into both cover fields with the same URL.
        QCOMPARE(body.value(QStringLiteral("cover_url_src")).toString(), cover);

        const QJsonArray content = body.value(QStringLiteral("content")).toArray();
        QCOMPARE(content.first().toObject(), WorkContentItem::text(QStringLiteral("那天的风很轻")));
        const QJsonArray images = imageItems(body);
        QCOMPARE(images.size(), 3);
        // Content items carry the library photo's own pixel size, even for the 2400-wide photo
        // whose stored copy is 1800 wide.
        const QList<QSize> librarySizes{QSize(2400, 1600), QSize(900, 1200), QSize(640, 640)};
        for (int i = 0; i < 3; ++i) {
            const QJsonObject item = images.at(i).toObject();
            QCOMPARE(QSize(item.value(QStringLiteral("width")).toInt(), item.value(QStringLiteral("height")).toInt()),
                     librarySizes[i]);
        }
        // The photos went up in order: the stored images have the library photos' sizes, the wide one shrunk.
        const QStringList urls = urlsOf(images);
        // storedObject looks up what the storage holds at a URL; its width shows which photo went
        // up where.
        QCOMPARE(storedObject(app, urls[0]).value(QStringLiteral("width")).toInt(), 1800);
        QCOMPARE(storedObject(app, urls[1]).value(QStringLiteral("width")).toInt(), 900);
        QCOMPARE(storedObject(app, urls[2]).value(QStringLiteral("width")).toInt(), 640);
        QCOMPARE(storedObject(app, cover).value(QStringLiteral("width")).toInt(), 640);

        // One report for the cover, then one flat report for the photos.
        QCOMPARE(reports(app), (QJsonArray{reportOf({cover}, 4), reportOf(urls, 5)}));

        // The server keeps the work; the reply reaches the screen whole; the model is cleared.
        QCOMPARE(events.success->value(QStringLiteral("status")).toString(), QStringLiteral("success"));
        const QJsonArray works = app.server().store().list(QStringLiteral("works"), QStringLiteral("works"));
        QCOMPARE(works.size(), demoWorkCount + 1);   // appended after the demo works
        QCOMPARE(works.last().toObject().value(QStringLiteral("cover_url")).toString(), cover);
        QCOMPARE(events.success->value(QStringLiteral("datas")).toObject().value(QStringLiteral("id")),
                 works.last().toObject().value(QStringLiteral("id")));
        // After success the model is reset: no title, no images and no cover.
        QVERIFY(model->productionTitle.isNull() && model->contentImages.isEmpty() && !model->coverImageInfo);
    }

    // An order work whose photos already have server URLs: only the cover is uploaded and no
    // progress is reported.
    void orderWorkOfServerPhotos()
    {
        TestApp app;
        signInWithUploadToken(app);
        const QString base = app.server().baseUrl().toString();
        auto model = newWork(2, {QORCloudPhotoCellModel::initWithImageURLString(base + QStringLiteral("p1"), false),
                                 QORCloudPhotoCellModel::initWithImageURLString(base + QStringLiteral("p2"), false)});
        model->imageCellHeight = {QSizeF(1080, 1920), QSizeF(1920, 1080)};   // not used for a new work
        Events events;
        watch(model, events);
        model->createNewProduct();
        QVERIFY(app.waitFor([&] { return events.success || events.failed; }));
        QCOMPARE(events.failed, 0);
        // An order work gets its own success toast, different from the own-work one.
        QCOMPARE(app.toast(), QStringLiteral("提交成功,等待用户审核"));

        // The empty path again matches the storage uploads.
        QCOMPARE(app.requestsTo(QString()).size(), 1);   // the cover only
        QVERIFY(events.progress.isEmpty());
        const QJsonArray reported = reports(app);
        QCOMPARE(reported.size(), 1);
        QCOMPARE(reported.first().toObject().value(QStringLiteral("source_type")).toInt(), 4);

        QVERIFY(app.requestsTo(QStringLiteral("api/p/user/work/add")).isEmpty());
        // Order works go to their own create endpoint with oid in the body; the server photos are
        // sent with 0 x 0 sizes.
        const QJsonObject body = app.server().lastRequestTo(QStringLiteral("api/p/user/order/work/create/v2")).json.toObject();
        QCOMPARE(body.value(QStringLiteral("oid")).toString(), QStringLiteral("9001"));
        QCOMPARE(imageItems(body), (QJsonArray{WorkContentItem::image(base + QStringLiteral("p1"), 0, 0),
                                               WorkContentItem::image(base + QStringLiteral("p2"), 0, 0)}));
        QVERIFY(!model->param->contains(QStringLiteral("oid")));   // only the request's own copy has it
        const QJsonObject work =
            app.server().store().list(QStringLiteral("works"), QStringLiteral("works")).last().toObject();
        QCOMPARE(work.value(QStringLiteral("oid")).toString(), QStringLiteral("9001"));
    }

    void retryAfterAFailedPhotoUploadKeepsTheCover()
    {
        TestApp app;
        signInWithUploadToken(app);
        // The token runs out once the cover is up: the first photo is refused.
        bool expired = false;
        // requestAnswered fires for the first upload, which is the cover, and expires the tokens
        // once; the flag keeps later uploads from expiring the replacement token.
        connect(&app.server(), &StandinServer::requestAnswered, this, [&](const StandinRequest &request, int) {
            if (request.path.isEmpty() && !expired) {
                expired = true;
                standin::expireUploadTokens(app.server().store());
            }
        });
        auto model = newWork(1, libraryPhotos(m_assets));
        Events events;
        watch(model, events);
        model->createNewProduct();
        QVERIFY(app.waitFor([&] { return events.failed > 0; }));
        // Flushes queued events so that any late second failure or success would show before the
        // counts are read.
        app.advance(0);
        QCOMPARE(events.failed, 1);
        QVERIFY(!events.success);
        QVERIFY(!model->isPublishing());
        // Two uploads: the cover and the refused first photo. No create request is sent.
        QCOMPARE(app.requestsTo(QString()).size(), 2);
        QVERIFY(app.requestsTo(QStringLiteral("api/p/user/work/add")).isEmpty());
        // The cover URL stays in param, and this is what lets the retry skip the cover.
        const QString cover = model->param->value(QStringLiteral("cover_url")).toString();
        QVERIFY(!cover.isEmpty());
        QCOMPARE(model->productionTitle, QStringLiteral("春日海边"));   // nothing cleared
        QCOMPARE(model->contentImages.size(), 3);

        // A new token and another try: no second cover upload, no second cover report.
        setUploadToken(standin::issueUploadToken(app.server().store()));
        // The retry starts from the first photo again, because its earlier upload failed.
        model->createNewProduct();
        QVERIFY(app.waitFor([&] { return events.success.has_value(); }, 15000));
        QCOMPARE(events.failed, 1);
        // The two uploads of the first run plus three photos in the retry.
        QCOMPARE(app.requestsTo(QString()).size(), 2 + 3);
        const QJsonArray reported = reports(app);
        // Still a single cover report, followed by the one photo report of the retry.
        QCOMPARE(reported.size(), 2);
        QCOMPARE(reported.at(0).toObject(), reportOf({cover}, 4));
        QCOMPARE(reported.at(1).toObject().value(QStringLiteral("source_type")).toInt(), 5);
        // The retried create reuses the cover URL from the first run.
        QCOMPARE(app.server().lastRequestTo(QStringLiteral("api/p/user/work/add")).json.toObject().value(QStringLiteral("cover_url")).toString(),
                 cover);
    }

    // A refused or failed create request keeps the model: another try sends again without uploading again.
    void refusedCreateKeepsTheWork_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<QString>("toast");
        // The expected toast for each reply: the server's text if it sends one, a default text
        // without one, the network text for no reply or a non-JSON 502, and the session text for a
        // 401.
        QTest::newRow("refused") << StandinReply::failure(QStringLiteral("作品数量已达上限")) << QStringLiteral("作品数量已达上限");
        QTest::newRow("refused without a text") << StandinReply::envelope(QStringLiteral("failure"), QJsonValue())
                                                << QStringLiteral("提交失败");
        QTest::newRow("no reply") << StandinReply::dropped() << QStringLiteral("网络不给力");
        QTest::newRow("not JSON") << StandinReply::raw("<html>", "text/html", 502) << QStringLiteral("网络不给力");
        QTest::newRow("session expired") << StandinReply::json(QJsonObject{}, 401)
                                         << QStringLiteral("身份认证已失效，请重新登陆");
    }
    void refusedCreateKeepsTheWork()
    {
        QFETCH(StandinReply, reply);
        QFETCH(QString, toast);
        TestApp app;
        signInWithUploadToken(app);
        // The queued reply answers the first create request only; the retry gets the server's
        // normal answer.
        app.server().queueReply(QStringLiteral("api/p/user/work/add"), reply);
        // Two photos, so three uploads in all with the cover.
        auto model = newWork(1, libraryPhotos(m_assets.mid(0, 2)));
        Events events;
        watch(model, events);
        model->createNewProduct();
        QVERIFY(app.waitFor([&] { return events.failed > 0; }, 15000));
        QCOMPARE(app.toast(), toast);
        if (toast == QStringLiteral("网络不给力"))
            QVERIFY(events.toastWhenFailed != toast);   // the failure callback runs before that toast
        QVERIFY(!events.success);
        QCOMPARE(model->productionTitle, QStringLiteral("春日海边"));
        QCOMPARE(model->contentImages.size(), 2);
        // The built content stays in param, so the retry can send the same body without rebuilding
        // it.
        QVERIFY(model->param->contains(QStringLiteral("content")));
        const QJsonObject firstBody = app.server().lastRequestTo(QStringLiteral("api/p/user/work/add")).json.toObject();
        const int uploads = app.requestsTo(QString()).size();
        QCOMPARE(uploads, 3);

        app.advance(5000);
        // A session the server refused sends nothing more under its token: the photographer signs in again first.
        if (toast == QStringLiteral("身份认证已失效，请重新登陆"))
            signInWithUploadToken(app);
        // The retry only resends the create request: upload and report counts stay where the first
        // run left them.
        model->createNewProduct();
        QVERIFY(app.waitFor([&] { return events.success.has_value(); }));
        QCOMPARE(app.toast(), QStringLiteral("新建作品成功"));
        QCOMPARE(app.requestsTo(QString()).size(), uploads);   // nothing uploaded again
        QCOMPARE(reports(app).size(), 2);                       // nor reported again
        // The resent body matches the first one field for field.
        QCOMPARE(app.server().lastRequestTo(QStringLiteral("api/p/user/work/add")).json.toObject(), firstBody);
    }

    // requestReceived fires when the cover upload reaches the server, before it is answered, and
    // the cancel is made at that moment.
    void cancelWhileTheCoverUploads()
    {
        TestApp app;
        signInWithUploadToken(app);
        auto model = newWork(1, libraryPhotos(m_assets));
        connect(&app.server(), &StandinServer::requestReceived, this, [&](const StandinRequest &request) {
            if (request.path.isEmpty())
                model->cancelCreateProduct();
        });
        Events events;
        watch(model, events);
        model->createNewProduct();
        // The cover upload still completes and is reported. The wait and flush below give any
        // photo upload or callback time to show up.
        QVERIFY(app.waitFor([&] { return reports(app).size() == 1; }));
        QTest::qWait(100);
        app.advance(0);
        QCOMPARE(reports(app).first().toObject().value(QStringLiteral("source_type")).toInt(), 4);
        QCOMPARE(app.requestsTo(QString()).size(), 1);   // no photo
        // A cancel during the cover upload fires neither callback.
        QCOMPARE(events.failed, 0);
        QVERIFY(!events.success);
        // The uploaded cover is kept, so a later run can skip it.
        QVERIFY(model->param->contains(QStringLiteral("cover_url")));
        QVERIFY(!model->isPublishing());   // the run has ended: it can be started again
    }

    void cancelWhileThePhotosUpload_data()
    {
        // With three photos, upload 3 is the second photo and upload 4 is the last.
        QTest::addColumn<int>("atUpload");   // counting the cover as upload 1
        QTest::addColumn<bool>("published");
        // A cancel during the second photo ends the run with one failure callback; a cancel during
        // the last photo still lets the work be published.
        QTest::newRow("during the second photo") << 3 << false;
        QTest::newRow("during the last photo") << 4 << true;
    }
    void cancelWhileThePhotosUpload()
    {
        QFETCH(int, atUpload);
        QFETCH(bool, published);
        TestApp app;
        signInWithUploadToken(app);
        auto model = newWork(1, libraryPhotos(m_assets));
        int uploads = 0;
        connect(&app.server(), &StandinServer::requestReceived, this, [&](const StandinRequest &request) {
            if (request.path.isEmpty() && ++uploads == atUpload)
                model->cancelCreateProduct();
        });
        Events events;
        watch(model, events);
        model->createNewProduct();
        QVERIFY(app.waitFor([&] { return events.failed || events.success; }, 15000));
        QTest::qWait(100);
        app.advance(0);
        QCOMPARE(events.success.has_value(), published);
        QCOMPARE(events.failed, published ? 0 : 1);
        // No upload starts after the cancel.
        QCOMPARE(uploads, atUpload);
        QCOMPARE(app.requestsTo(QStringLiteral("api/p/user/work/add")).size(), published ? 1 : 0);
    }

    // Library photos added to a list of server photos: every photo without a URL goes up, in place.
    void mixedServerAndLibraryPhotos()
    {
        TestApp app;
        signInWithUploadToken(app);
        // A photo that already has a server URL, placed first so that the library photos follow
        // it.
        const QString server = app.server().baseUrl().toString() + QStringLiteral("s1");
        auto photos = libraryPhotos({m_assets[1], m_assets[2]});
        photos.prepend(QORCloudPhotoCellModel::initWithImageURLString(server, false));
        auto model = newWork(1, photos);
        Events events;
        watch(model, events);
        model->createNewProduct();
        QVERIFY(app.waitFor([&] { return events.success || events.failed; }, 15000));
        QCOMPARE(events.failed, 0);
        // The cover plus the two library photos; the server photo is not uploaded and adds no
        // progress.
        QCOMPARE(app.requestsTo(QString()).size(), 3);
        QCOMPARE(events.progress.size(), 2);
        const QJsonArray images = imageItems(app.server().lastRequestTo(QStringLiteral("api/p/user/work/add")).json.toObject());
        QCOMPARE(images.size(), 3);
        // The server photo is sent with a 0 x 0 size.
        QCOMPARE(images.at(0).toObject(), WorkContentItem::image(server, 0, 0));
        QCOMPARE(images.at(1).toObject().value(QStringLiteral("width")).toInt(), 900);
        // The last item is the 640x640 library photo.
        QCOMPARE(images.at(2).toObject().value(QStringLiteral("height")).toInt(), 640);
        const QStringList urls = urlsOf(images);
        // The photo report lists only the URLs of the photos uploaded in this run, so the server
        // photo is left out.
        QCOMPARE(reports(app).at(1).toObject(), reportOf(urls.mid(1), 5));
        for (const QString &url : urls)
            QVERIFY(!url.isEmpty());
    }

    // The same photo twice, then another: every place keeps the URL of its own upload, the photo after the twin too.
    void aPhotoThatStandsTwice()
    {
        TestApp app;
        signInWithUploadToken(app);
        const auto photos = libraryPhotos({m_assets[0], m_assets[1]});
        auto model = newWork(1, {photos[0], photos[0], photos[1]});
        Events events;
        watch(model, events);
        model->createNewProduct();
        QVERIFY(app.waitFor([&] { return events.success || events.failed; }, 15000));
        QCOMPARE(events.failed, 0);
        // One upload per place in the list, so the twin goes up twice: the cover plus 3.
        QCOMPARE(app.requestsTo(QString()).size(), 1 + 3);
        const QJsonArray images = imageItems(app.server().lastRequestTo(QStringLiteral("api/p/user/work/add")).json.toObject());
        QCOMPARE(images.size(), 3);
        const QList<QSize> expected{QSize(2400, 1600), QSize(2400, 1600), QSize(900, 1200)};
        const QStringList urls = urlsOf(images);
        for (int i = 0; i < 3; ++i) {
            const QJsonObject item = images.at(i).toObject();
            QCOMPARE(QSize(item.value(QStringLiteral("width")).toInt(), item.value(QStringLiteral("height")).toInt()),
                     expected[i]);
            const QJsonObject stored = storedObject(app, urls[i]);
            // Both places of the 2400-wide photo hold an 1800-wide stored copy, and the photo
            // after them holds its own 900-wide one.
            QCOMPARE(stored.value(QStringLiteral("width")).toInt(), i < 2 ? 1800 : 900);
        }
        QCOMPARE(reports(app).at(1).toObject(), reportOf(urls, 5));
    }

    void incompleteWorkIsNotSent_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("toast");
        // Title and music have their own toasts; every other missing part gives the same generic
        // toast.
        QTest::newRow("title") << "title" << QStringLiteral("作品标题不能为空");
        QTest::newRow("music") << "music" << QStringLiteral("未选择背景音乐");
        QTest::newRow("photos") << "photos" << QStringLiteral("作品信息不完整");
        QTest::newRow("cover") << "cover" << QStringLiteral("作品信息不完整");
        QTest::newRow("order id") << "oid" << QStringLiteral("作品信息不完整");
        QTest::newRow("kind of job") << "type" << QStringLiteral("作品信息不完整");
    }
    void incompleteWorkIsNotSent()
    {
        QFETCH(QString, missing);
        QFETCH(QString, toast);
        TestApp app;
        signInWithUploadToken(app);
        // Only order works need an oid, so the oid case builds a type 2 work.
        auto model = newWork(missing == QLatin1String("oid") ? 2 : 1, libraryPhotos(m_assets.mid(0, 1)));
        if (missing == QLatin1String("title"))
            model->productionTitle = QString();
        if (missing == QLatin1String("music"))
            model->backgroundMusicUrl = QString();
        if (missing == QLatin1String("photos"))
            model->contentImages.clear();
        if (missing == QLatin1String("cover"))
            model->coverImageInfo->image = QImage();
        if (missing == QLatin1String("oid"))
            model->oid.clear();
        if (missing == QLatin1String("type"))
            model->productionType = 3;
        Events events;
        // The callbacks are set after the call and still see the failure, so the failure is
        // reported later than the call, not within it.
        model->createNewProduct();
        watch(model, events);
        QVERIFY(app.waitFor([&] { return events.failed > 0; }));
        QCOMPARE(app.toast(), toast);
        // A failed check sends nothing at all, not even a cover upload.
        QVERIFY(app.server().requests().isEmpty());
    }

    // --- Size lookup of server photos ------------------------------------------------------------------------------

    void sizeLookupPutsAnswersAtTheirIndex()
    {
        // Both answers are found by their index in the input, whatever order the replies arrive
        // in.
        TestApp app;
        const QString base = app.server().baseUrl().toString();
        StandinReply slow = StandinReply::json(QJsonObject{{QStringLiteral("width"), 1080}, {QStringLiteral("height"), 1920},
                                                           {QStringLiteral("format"), QStringLiteral("jpeg")},
                                                           {QStringLiteral("colorModel"), QStringLiteral("ycbcr")}});
        // k1's reply is held back 300 ms so that k2 is answered first.
        slow.delayMs = 300;
        app.server().queueReply(QStringLiteral("k1"), slow);
        // A width sent as the string "800.5" is read as the number 800.5.
        app.server().queueReply(QStringLiteral("k2"), StandinReply::json(QJsonObject{{QStringLiteral("width"), QStringLiteral("800.5")},
                                                                                     {QStringLiteral("height"), 600}}));
        QList<QPair<QString, int>> arrivals;
        connect(&app.server(), &StandinServer::requestAnswered, this,
                [&](const StandinRequest &request, int) { arrivals.append({request.path, 0}); });
        std::optional<QList<QSizeF>> sizes;
        int calls = 0;
        QORCreateProStorage::getImagesSizeWithImageArr(
            {QVariantMap{{QStringLiteral("url"), base + QStringLiteral("k1")}},
             QVariant::fromValue(QORCloudPhotoCellModel::initWithImageURLString(base + QStringLiteral("k2"), false))},
            [&](const QList<QSizeF> &result) {
                // The result callback must run on the main thread even though the lookups finish
                // separately.
                QVERIFY(Dispatch::isMainThread());
                sizes = result;
                ++calls;
            });
        QVERIFY(app.waitFor([&] { return sizes.has_value(); }));
        QCOMPARE(arrivals.first().first, QStringLiteral("k2"));   // the answers came out of order
        QCOMPARE(*sizes, (QList<QSizeF>{QSizeF(1080, 1920), QSizeF(800.5, 600)}));
        // Each lookup asks the storage for image info through the imageInfo query item.
        QCOMPARE(app.requestsTo(QStringLiteral("k1")).first().query.hasQueryItem(QStringLiteral("imageInfo")), true);
        // Waits a little longer to show the callback does not fire a second time.
        QTest::qWait(50);
        QCOMPARE(calls, 1);
    }

    // The storage's answers are not the API server's: a 401 or a reply that is not JSON is a failed lookup (0 x 0),
    // never an expired session.
    void sizeLookupFailuresAreNoSessionMatter()
    {
        // The storage's error replies must not be handled like API replies.
        TestApp app;
        const QString base = app.server().baseUrl().toString();
        // a is a 401 with a JSON body, b is HTML, c is a JSON array rather than an object, and d
        // is the only usable answer.
        app.server().queueReply(QStringLiteral("a"), StandinReply::json(QJsonObject{{QStringLiteral("error"), QStringLiteral("x")}}, 401));
        app.server().queueReply(QStringLiteral("b"), StandinReply::raw("<html>", "text/html"));
        app.server().queueReply(QStringLiteral("c"), StandinReply::json(QJsonArray{1, 2}));
        app.server().queueReply(QStringLiteral("d"), StandinReply::json(QJsonObject{{QStringLiteral("width"), 300}, {QStringLiteral("height"), 200}}));
        int expired = 0;
        QObject observer;
        // Counts every session-expired notification. The observer is removed before it is
        // destroyed at the end of the test.
        NotificationCenter::defaultCenter().addObserver(&observer, QStringLiteral("HTTP_401_ERROR"),
                                                        [&](const Notification &) { ++expired; });
        std::optional<QList<QSizeF>> sizes;
        QVariantList photos;
        for (const char *key : {"a", "b", "c", "d"})
            photos.append(QVariantMap{{QStringLiteral("url"), base + QLatin1String(key)}});
        QORCreateProStorage::getImagesSizeWithImageArr(photos, [&](const QList<QSizeF> &result) { sizes = result; });
        QVERIFY(app.waitFor([&] { return sizes.has_value(); }));
        NotificationCenter::defaultCenter().removeObserver(&observer);
        // The three failures each give 0 x 0 at their own index, and the lookup still completes
        // with all four entries.
        QCOMPARE(*sizes, (QList<QSizeF>{QSizeF(0, 0), QSizeF(0, 0), QSizeF(0, 0), QSizeF(300, 200)}));
        QCOMPARE(expired, 0);
    }

    void sizeLookupCutsTheStyleSuffixOfShownURLs()
    {
        TestApp app;
        const QString base = app.server().baseUrl().toString();
        // 100 characters, long enough that its "-ios" suffix is kept, as the expected paths below
        // show.
        const QString far = QString(100, QLatin1Char('a'));
        std::optional<QList<QSizeF>> sizes;
        QORCreateProStorage::getImagesSizeWithImageArr(
            {QVariantMap{{QStringLiteral("url"), base + QStringLiteral("near-ios-w750")}},
             QVariantMap{{QStringLiteral("url"), base + far + QStringLiteral("-ios")}},
             QVariant::fromValue(QJsonObject{{QStringLiteral("url"), base + QStringLiteral("json-ios")}}),
             QVariant::fromValue(QORCloudPhotoCellModel::initWithImageURLString(base + QStringLiteral("model-ios"), false))},
            [&](const QList<QSizeF> &result) { sizes = result; });
        QVERIFY(app.waitFor([&] { return sizes.has_value(); }));
        QStringList paths;
        for (const StandinRequest &request : app.server().requests())
            paths.append(request.path);
        // Sorted, because the lookups may reach the server in any order.
        paths.sort();
        QCOMPARE(paths, (QStringList{far + QStringLiteral("-ios"), QStringLiteral("json"), QStringLiteral("model-ios"),
                                     QStringLiteral("near")}));
        // None of them is stored: each failed lookup gives 0 x 0 and the lookup still completes.
        QCOMPARE(*sizes, QList<QSizeF>(4, QSizeF(0, 0)));
    }

    void sizeLookupOfStoredImagesAndOddLists()
    {
        TestApp app;
        const QString token = standin::issueUploadToken(app.server().store());
        bool stored = false;
        // Stores a real 1600x900 JPEG (quality 0.8) under the key "real" so that one lookup has an
        // actual image to measure.
        CloudUploadManager::shared().putData(LVImageCompress::JPEGRepresentation(picture(QSize(1600, 900), Qt::blue), 0.8),
                                             QStringLiteral("real"), token,
                                             [&](const CloudResponseInfo &info, const QString &, const std::optional<QJsonObject> &) {
                                                 QVERIFY(info.isOK());
                                                 stored = true;
                                             });
        QVERIFY(app.waitFor([&] { return stored; }));
        // The public URL of that key; the "-ios" suffix added below is cut before the lookup.
        const QString url = QiniuUploadTool::cloudImageURL(QStringLiteral("real"));

        std::optional<QList<QSizeF>> sizes;
        QORCreateProStorage::getImagesSizeWithImageArr(
            {QVariantMap{{QStringLiteral("url"), url + QStringLiteral("-ios")}}, QVariant(42),
             QVariantMap{{QStringLiteral("url"), QJsonValue::Null}}},
            [&](const QList<QSizeF> &result) { sizes = result; });
        QVERIFY(app.waitFor([&] { return sizes.has_value(); }));
        QCOMPARE(*sizes, (QList<QSizeF>{QSizeF(1600, 900), QSizeF(0, 0), QSizeF(0, 0)}));
        // Only one of the three entries led to a request.
        QCOMPARE(app.server().requests().size(), 2);   // the upload and one lookup

        bool called = false;
        // An empty list never calls back; the waits below give a late callback time to show.
        QORCreateProStorage::getImagesSizeWithImageArr({}, [&](const QList<QSizeF> &) { called = true; });
        QTest::qWait(50);
        app.advance(0);
        QVERIFY(!called);
    }
};

QTEST_MAIN(TestPublishing)
#include "tst_publishing.moc"
