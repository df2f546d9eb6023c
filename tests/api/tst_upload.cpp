// Cloud image upload: the storage client, shrinking and encoding, one image and batches with progress, failure and
// cancellation.
#include "api/LVImageCompress.h"
#include "api/QORHTTPSessionManager.h"
#include "api/QiniuUploadHelper.h"
#include "api/QiniuUploadTool.h"
#include "bigbodyserver.h"
#include "platform/cloudstorage.h"
#include "platform/notificationcenter.h"
#include "rawreplyserver.h"
#include "testapp.h"
#include "uploadfixture.h"

#include <QSignalSpy>
#include <algorithm>

using namespace uploadfixture;

namespace {

// Collects what one uploadImages call reports: every progress value, the URL list from the success
// callback and the number of failure callbacks. finished() turns true at the first success or
// failure, so waitFor can stop there.
struct BatchOutcome
{
    // Progress values in the order they arrive; batch compares each one to a running sum of the
    // single-precision step.
    QList<double> progress;
    // Set once by the success callback, which asserts it was still empty, so a second success call
    // fails the test.
    std::optional<QStringList> urls;
    int failures = 0;
    bool finished() const { return urls.has_value() || failures > 0; }
};

// The result of one putData call as its completion handler saw it, plus whether that handler ran
// before putData returned.
struct UploadOutcome
{
    CloudResponseInfo info;
    std::optional<QJsonObject> resp;
    // Set only inside the handler; put waits on it, and callers check it because waitFor can give
    // up first.
    bool done = false;
    // storageClient requires this to be false even for input that is refused without any request,
    // so every answer must come through the event loop.
    bool calledSynchronously = false;
};

// Runs one putData with the default option and waits for its handler. The handler captures these
// locals by reference, so put stays in waitFor until done is set or the wait gives up. Callers
// then check outcome.done.
UploadOutcome put(TestApp &app, const QByteArray &data, const QString &key, const QString &token)
{
    UploadOutcome outcome;
    bool returned = false;
    CloudUploadManager::shared().putData(data, key, token,
                                         [&](const CloudResponseInfo &info, const QString &,
                                             const std::optional<QJsonObject> &resp) {
                                             outcome.info = info;
                                             outcome.resp = resp;
                                             outcome.done = true;
                                             outcome.calledSynchronously = !returned;
                                         });
    // Set only after putData has returned, so a handler that ran inside putData still saw false
    // and recorded calledSynchronously as true.
    returned = true;
    app.waitFor([&] { return outcome.done; });
    return outcome;
}

} // namespace

// Each test builds its own TestApp, but CloudUploadManager::shared() is one object for the whole
// process, so settings made on it persist between tests.
class TestUpload : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row. An empty host returns uploads to their
    // default target, because some tests point the shared manager at RawReplyServer or
    // BigBodyServer and that host would otherwise carry into the next test.
    void init() { CloudUploadManager::shared().setUploadHost({}); }

    // The storage client: what the stand-in takes and refuses, and the form of the answers.
    void storageClient_data()
    {
        // "valid" and "expired" are replaced by a freshly issued token, "unknown" by a fixed
        // string that was never issued; any other value is used as it is, which is the empty token
        // in one row.
        QTest::addColumn<QString>("token");   // "valid", "expired", "unknown" or the literal token
        QTest::addColumn<QByteArray>("data");
        // Either the HTTP status the server gave, or a CloudResponseInfo code for input refused
        // before any request.
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("hasReply");
        // Whether a request reached the upload path, which these tests address as the empty path,
        // QString().
        QTest::addColumn<bool>("sent");

        QTest::newRow("accepted") << "valid" << QByteArray("some bytes") << 200 << true << true;
        // An empty token or empty data gives InvalidArgument, no reply object and zero requests,
        // yet the handler must still run later than the call.
        QTest::newRow("empty token: fails at once") << "" << QByteArray("some bytes")
                                                    << CloudResponseInfo::InvalidArgument << false << false;
        QTest::newRow("no data: fails at once") << "valid" << QByteArray() << CloudResponseInfo::InvalidArgument
                                                << false << false;
        QTest::newRow("unknown token") << "unknown" << QByteArray("x") << 401 << true << true;
        QTest::newRow("expired token") << "expired" << QByteArray("x") << 401 << true << true;
    }
    void storageClient()
    {
        QFETCH(QString, token);
        QFETCH(QByteArray, data);
        QFETCH(int, status);
        QFETCH(bool, hasReply);
        QFETCH(bool, sent);

        TestApp app;
        // The expired row also gets a real token first, so its 401 comes from expiry and not from
        // an unknown token.
        if (token == QLatin1String("valid") || token == QLatin1String("expired"))
            token = standin::issueUploadToken(app.server().store());
        if (token == QLatin1String("unknown"))
            token = QStringLiteral("standin-upload:0");
        // The row is chosen by its tag because its token value has already been replaced by an
        // issued token.
        if (QTest::currentDataTag() == QByteArray("expired token"))
            standin::expireUploadTokens(app.server().store());

        const UploadOutcome outcome = put(app, data, QStringLiteral("k_1"), token);
        QVERIFY(outcome.done);
        QVERIFY(!outcome.calledSynchronously);
        QCOMPARE(outcome.info.statusCode, status);
        QCOMPARE(outcome.resp.has_value(), hasReply);
        // requestsTo(QString()) counts the requests sent to the upload path.
        QCOMPARE(app.requestsTo(QString()).size(), sent ? 1 : 0);
        if (status == 200) {
            QVERIFY(outcome.info.isOK());
            QCOMPARE(outcome.resp->value(QStringLiteral("key")).toString(), QStringLiteral("k_1"));
            // The stored object keeps the received bytes as base64 in "data", so decoding that
            // field and comparing it with the input proves the body arrived unchanged.
            const QJsonObject stored = storedObject(app, QStringLiteral("http://x/k_1"));
            QCOMPARE(QByteArray::fromBase64(stored.value(QStringLiteral("data")).toString().toLatin1()), data);
        } else {
            QVERIFY(!outcome.info.isOK());
            // A refused upload leaves nothing stored under the key.
            QVERIFY(storedObject(app, QStringLiteral("http://x/k_1")).isEmpty());
        }
    }

    // Sends 600 KiB with a progress handler. The values must end exactly at 1.0f and never go
    // down; is_sorted still allows two equal steps in a row.
    void storageClientReportsProgressAndNetworkFailure()
    {
        TestApp app;
        const QString token = standin::issueUploadToken(app.server().store());
        QList<float> progress;
        bool done = false;
        CloudUploadOption option;
        // Every progress call must carry the key of this upload.
        option.progressHandler = [&](const QString &key, float percent) {
            QCOMPARE(key, QStringLiteral("big"));
            progress.append(percent);
        };
        CloudUploadManager::shared().putData(QByteArray(600 * 1024, 'x'), QStringLiteral("big"), token,
                                             [&](const CloudResponseInfo &info, const QString &,
                                                 const std::optional<QJsonObject> &) {
                                                 QCOMPARE(info.statusCode, 200);
                                                 done = true;
                                             },
                                             option);
        QVERIFY(app.waitFor([&] { return done; }));
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last(), 1.0f);
        QVERIFY(std::is_sorted(progress.cbegin(), progress.cend()));

        // A broken connection: a network failure and no reply object.
        app.server().queueReply(QString(), StandinReply::dropped());
        const UploadOutcome broken = put(app, "abc", QStringLiteral("k_2"), token);
        QVERIFY(!broken.info.isOK());
        QCOMPARE(broken.info.statusCode, CloudResponseInfo::NetworkError);
        QVERIFY(!broken.resp.has_value());
        // A reply that is no JSON object.
        app.server().queueReply(QString(), StandinReply::raw("<html>", "text/html"));
        const UploadOutcome html = put(app, "abc", QStringLiteral("k_3"), token);
        QVERIFY(!html.info.isOK());
        QVERIFY(!html.resp.has_value());
    }

    // A storage answer whose connection closes before the length it announced has come is a network failure with no
    // reply object, every time, though what came is a whole JSON object with the key: the network layer ends some
    // such replies with no error, and the upload would pass for stored.
    void aStorageAnswerCutShortIsANetworkFailure()
    {
        TestApp app;
        // This answer is 24 bytes long.
        const QByteArray answer = R"({"key":"k_1","hash":"h"})";
        // The headers announce 24 + 524288 = 524312 bytes; the third value, 24 + 262144 = 262168,
        // is well below that announced length.
        RawReplyServer server({"HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                                   + QByteArray::number(answer.size() + 512 * 1024) + "\r\n",
                               answer + QByteArray(512 * 1024, ' '), answer.size() + 256 * 1024, false});
        // The upload is repeated 100 times because the wrong outcome shows up on only some runs.
        constexpr int kUploads = 100;
        QList<UploadOutcome> outcomes;
        for (int i = 0; i < kUploads; ++i) {
            // Each upload gets its own path, up/0 to up/99, so answered() can count one answer per
            // upload.
            CloudUploadManager::shared().setUploadHost(QUrl(server.url(QStringLiteral("up/%1").arg(i))));
            outcomes.append(put(app, "abc", QStringLiteral("k_1"), QStringLiteral("token")));
            QVERIFY(outcomes.last().done);
        }
        QCOMPARE(server.answered(), kUploads);
        int stored = 0;
        int networkFailures = 0;
        for (const UploadOutcome &outcome : std::as_const(outcomes)) {
            // An upload counts as stored if it has either an OK status or a reply object; both
            // must be absent every time.
            stored += outcome.info.isOK() || outcome.resp ? 1 : 0;
            networkFailures += outcome.info.statusCode == CloudResponseInfo::NetworkError ? 1 : 0;
        }
        QVERIFY2(stored == 0, qPrintable(QStringLiteral("%1 of %2 passed for stored").arg(stored).arg(kUploads)));
        QCOMPARE(networkFailures, kUploads);
    }

    // A storage reply that never ends, in chunks or up to the connection's end, is cut off near its limit and fails
    // as a bad reply, with no reply object.
    void aStorageReplyPastItsLimitFails_data()
    {
        // Chunked sends the body in chunks with no length; Close sends it up to the end of the
        // connection.
        QTest::addColumn<BigBodyServer::Coding>("coding");
        QTest::newRow("60 MB in chunks") << BigBodyServer::Coding::Chunked;
        QTest::newRow("60 MB up to the connection's end") << BigBodyServer::Coding::Close;
    }
    void aStorageReplyPastItsLimitFails()
    {
        QFETCH(BigBodyServer::Coding, coding);
        TestApp app;
        // The body opens a JSON object and a string with {"key":" and then runs on with 'x'
        // characters for 60 MiB, so it never becomes a whole object.
        BigBodyServer big("{\"key\":\"", 60 * 1024 * 1024, coding, "application/json", 'x');
        CloudUploadManager::shared().setUploadHost(QUrl(big.url(QString())));
        const UploadOutcome outcome = put(app, "abc", QStringLiteral("k_1"), QStringLiteral("token"));
        QVERIFY(outcome.done);
        // The client must stop reading once the reply is past maxReplyBytes and report BadReply
        // with "larger than" in its error.
        QCOMPARE(outcome.info.statusCode, CloudResponseInfo::BadReply);
        QVERIFY2(outcome.info.error.contains(QStringLiteral("larger than")), qPrintable(outcome.info.error));
        QVERIFY(!outcome.resp.has_value());
        // The server must see the connection closed, which shows the client stopped taking the
        // body and did not read it to the end.
        QVERIFY(app.waitFor([&] { return big.hungUp(); }));
        // The client may take only 16 MiB beyond maxReplyBytes, which leaves room for data already
        // on its way when the limit was reached.
        QVERIFY2(big.taken() < CloudUploadManager::maxReplyBytes + 16 * 1024 * 1024,
                 qPrintable(QString::number(big.taken())));
    }

    // Shrinking: only wider images change, to the target width at scale 1.
    void shrinking_data()
    {
        // The first size is the input, the second the size expected after shrinking to 1800.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("sent");
        QTest::newRow("1800 wide is sent unchanged") << QSize(1800, 1000) << QSize(1800, 1000);
        QTest::newRow("3600 x 2400 becomes 1800 x 1200") << QSize(3600, 2400) << QSize(1800, 1200);
        QTest::newRow("narrow portrait") << QSize(900, 1600) << QSize(900, 1600);
        // The factor is 1800 / 2000 = 0.9, and 1333 × 0.9 = 1199.7, which rounds to 1200.
        QTest::newRow("odd height rounds") << QSize(2000, 1333) << QSize(1800, 1200);
    }
    void shrinking()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, sent);

        const QImage image = picture(size, Qt::darkCyan);
        // Images up to 1800 wide come back as they are; wider ones are scaled so the width is 1800
        // and the aspect ratio is kept.
        const QImage shrunk = LVImageCompress::compressImage(image, 1800);
        QCOMPARE(shrunk.size(), sent);
        QCOMPARE(shrunk.devicePixelRatio(), 1.0);
        // cacheKey is Qt's identifier for an image's data, so an equal key shows that no new image
        // was drawn.
        if (size == sent)
            QCOMPARE(shrunk.cacheKey(), image.cacheKey());   // the image itself, not a redrawn copy

        // What the storage receives: a JPEG of that size.
        TestApp app;
        signInWithUploadToken(app);
        std::optional<QString> url;
        // The original image goes in unshrunk: the helper must shrink it itself, and the size in
        // the stored object proves that.
        QiniuUploadHelper::sharedUploadHelper()->uploadImage(image, nullptr, [&](const QString &u) { url = u; },
                                                             [] { QFAIL("the upload failed"); });
        // activeUploads is already 1 right after the call, before the event loop has run at all.
        QCOMPARE(QiniuUploadTool::activeUploads(), 1);   // the network activity shows from the start
        QVERIFY(app.waitFor([&] { return url.has_value(); }));
        QCOMPARE(QiniuUploadTool::activeUploads(), 0);
        QVERIFY(url->startsWith(app.server().baseUrl().toString()));
        const QJsonObject stored = storedObject(app, *url);
        QCOMPARE(stored.value(QStringLiteral("format")).toString(), QStringLiteral("jpeg"));
        // The stored object records the format and size the server decoded from the body it
        // received.
        QCOMPARE(QSize(stored.value(QStringLiteral("width")).toInt(), stored.value(QStringLiteral("height")).toInt()),
                 sent);
        // The key has the application's form: five characters, the time stamp, the user id, five characters.
        QVERIFY2(QRegularExpression(QStringLiteral("/[A-Za-z0-9]{5}_\\d{6}_\\d{6}_\\d{4}10001_[A-Za-z0-9]{5}$"))
                     .match(*url).hasMatch(),
                 qPrintable(*url));
    }

    void libraryPhotosAreDecodedAtSize()
    {
        QTemporaryDir dir;
        // Writes a 3000 × 2000 and a 1200 × 900 photo into the temporary directory and returns
        // their assets.
        const QList<PhotoAsset> assets = makeLibrary(dir.path(), {QSize(3000, 2000), QSize(1200, 900)});
        // With a limit of 1800 the factor is 0.6, so 3000 × 2000 becomes 1800 × 1200, while the
        // 1200-wide photo stays as it is.
        QCOMPARE(LVImageCompress::imageForUpload(assets[0], 1800).size(), QSize(1800, 1200));
        QCOMPARE(LVImageCompress::imageForUpload(assets[1], 1800).size(), QSize(1200, 900));
        // With a limit of 300, 3000 × 2000 becomes 300 × 200; with no size given, the 1200 × 900
        // photo keeps its size.
        QCOMPARE(LVImageCompress::thumbnailForAsset(assets[0], 300).size(), QSize(300, 200));
        QCOMPARE(LVImageCompress::thumbnailForAsset(assets[1]).size(), QSize(1200, 900));
        // An empty asset gives a null thumbnail.
        QVERIFY(LVImageCompress::thumbnailForAsset(PhotoAsset(), 300).isNull());

        TestApp app;   // a 375-point-wide screen
        std::optional<QImage> image;
        LVImageCompress::getImageForAsset(assets[0], [&](const QImage &result) { image = result; });
        QVERIFY(app.waitFor([&] { return image.has_value(); }));
        // The result arrives through the event loop and is at most 750 pixels wide, twice the
        // 375-point width of the screen.
        QVERIFY(image->width() <= 750);
        QVERIFY(!image->isNull());

        // A model whose library photo is uploaded goes up at no more than 1800 wide.
        signInWithUploadToken(app);
        std::optional<QString> url;
        // The 3000-wide photo goes up from the model's asset, so the stored width of 1800 shows it
        // was shrunk before encoding.
        QiniuUploadHelper::sharedUploadHelper()->uploadImage(QORCloudPhotoCellModel::initWithALAsset(assets[0], false),
                                                             nullptr, [&](const QString &u) { url = u; }, {});
        QVERIFY(app.waitFor([&] { return url.has_value(); }));
        QCOMPARE(storedObject(app, *url).value(QStringLiteral("width")).toInt(), 1800);

        // A model without an asset has no image to send: the upload fails and nothing is sent.
        bool failed = false;
        // The request count before the attempt, so only requests caused by this upload are
        // compared.
        const auto before = app.requestsTo(QString()).size();
        QiniuUploadHelper::sharedUploadHelper()->uploadImage(
            QORCloudPhotoCellModel::initWithImageURLString(QStringLiteral("http://x/a"), false), nullptr,
            [](const QString &) { QFAIL("a model without an asset was uploaded"); }, [&] { failed = true; });
        QVERIFY(app.waitFor([&] { return failed; }));
        QCOMPARE(app.requestsTo(QString()).size(), before);
    }

    // Batches: strictly one image after another, progress in single-precision steps, the URLs in input order.
    void batch_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("event");     // "none", "fail", "cancel", "expire", "no token"
        // 0 in rows where nothing happens.
        QTest::addColumn<int>("atUpload");      // 1-based upload at which the event happens
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<int>("uploadsSent");
        QTest::addColumn<int>("progressCalls");

        // The columns are: count, event, atUpload, succeeds, uploads sent, progress calls.
        QTest::newRow("three images") << 3 << "none" << 0 << true << 3 << 3;
        QTest::newRow("one image") << 1 << "none" << 0 << true << 1 << 1;
        QTest::newRow("second fails") << 3 << "fail" << 2 << false << 2 << 1;
        QTest::newRow("token expires after the first") << 3 << "expire" << 2 << false << 2 << 1;
        // Cancelling while the second upload is on its way still reports that upload's progress,
        // so there are 2 calls, and then the batch fails without a third upload.
        QTest::newRow("cancel during the second") << 3 << "cancel" << 2 << false << 2 << 2;
        // A cancel posted while the last upload is on its way still lets the batch succeed with
        // all three URLs.
        QTest::newRow("cancel during the last") << 3 << "cancel" << 3 << true << 3 << 3;
        // Without a token the batch fails before any request and before any progress call.
        QTest::newRow("no upload token") << 2 << "no token" << 1 << false << 0 << 0;
    }
    void batch()
    {
        QFETCH(int, count);
        QFETCH(QString, event);
        QFETCH(int, atUpload);
        QFETCH(bool, succeeds);
        QFETCH(int, uploadsSent);
        QFETCH(int, progressCalls);

        TestApp app;
        signInWithUploadToken(app);
        // Clearing the token after signing in leaves the user signed in but with no upload token.
        if (event == QLatin1String("no token"))
            setUploadToken(QString());
        QList<UploadSource> images;
        for (int i = 0; i < count; ++i)
            images.append(picture(QSize(200 + 10 * i, 100), QColor::fromHsv(40 * i, 200, 200)));

        int uploads = 0;
        // Counts only requests to the upload path, and posts the cancel notification when the
        // atUpload-th of them arrives, while that upload is still unanswered.
        connect(&app.server(), &StandinServer::requestReceived, this, [&](const StandinRequest &request) {
            if (!request.path.isEmpty())
                return;
            ++uploads;
            if (uploads == atUpload && event == QLatin1String("cancel"))
                NotificationCenter::defaultCenter().post(QStringLiteral("CancelCreateNewProduct"));
        });
        if (event == QLatin1String("fail")) {
            // The first upload goes through, the second is refused.
            app.server().queueReply(QString(), StandinReply::json(QJsonObject{{QStringLiteral("key"), QStringLiteral("first")}}));
            // The second queued reply is a 500 with an error body, so the batch stops after two
            // uploads.
            app.server().queueReply(QString(), StandinReply::json(QJsonObject{{QStringLiteral("error"), QStringLiteral("boom")}}, 500));
        }
        if (event == QLatin1String("expire"))
            connect(&app.server(), &StandinServer::requestAnswered, this, [&](const StandinRequest &request, int) {
                if (request.path.isEmpty())
                    standin::expireUploadTokens(app.server().store());
            });

        BatchOutcome outcome;
        {
            // The Ptr is released at the closing brace, before the event loop runs any upload, and
            // the test still expects the batch to finish.
            QiniuUploadHelper::Ptr helper = QiniuUploadHelper::sharedUploadHelper();
            helper->uploadImages(
                images, [&](double p) { outcome.progress.append(p); },
                [&](const QStringList &urls) {
                    QVERIFY(!outcome.urls);
                    outcome.urls = urls;
                },
                [&] { ++outcome.failures; });
        }   // the caller need not keep the helper
        QVERIFY(app.waitFor([&] { return outcome.finished(); }));
        app.advance(0);
        QTest::qWait(50);   // room for a wrong extra upload or callback

        QCOMPARE(outcome.urls.has_value(), succeeds);
        // A failed batch must report exactly one failure, and a successful one none.
        QCOMPARE(outcome.failures, succeeds ? 0 : 1);
        QCOMPARE(QiniuUploadTool::activeUploads(), 0);   // off again, whatever the outcome
        QCOMPARE(uploads, uploadsSent);
        QCOMPARE(outcome.progress.size(), progressCalls);
        // The step is computed in float and then widened: for a count of 3 it is
        // 0.3333333432674408, not a third in double.
        const double step = double(1.0f / float(count));
        double total = 0.0;
        for (int i = 0; i < outcome.progress.size(); ++i)
            QCOMPARE(outcome.progress.at(i), total += step);
        if (succeeds) {
            QCOMPARE(outcome.urls->size(), count);
            // In input order: the stored images have the widths of the inputs.
            for (int i = 0; i < count; ++i)
                QCOMPARE(storedObject(app, outcome.urls->at(i)).value(QStringLiteral("width")).toInt(), 200 + 10 * i);
        }
    }

    void batchSumsTheSinglePrecisionStep()
    {
        // Three steps of a third computed in single precision: about 0.333, 0.667 and slightly more than 1.
        const double step = double(1.0f / 3.0f);
        // 1.0f / 3.0f rounded to float lies slightly above a third, which is why three steps add
        // up to just over 1.
        QCOMPARE(step, 0.3333333432674408);
        QVERIFY(step + step + step > 1.0);

        TestApp app;
        signInWithUploadToken(app);
        QList<double> progress;
        bool done = false;
        auto helper = QiniuUploadHelper::sharedUploadHelper();
        helper->uploadImages({picture(QSize(10, 10), Qt::red), picture(QSize(10, 10), Qt::green),
                              picture(QSize(10, 10), Qt::blue)},
                             [&](double p) { progress.append(p); }, [&](const QStringList &) { done = true; }, [] {});
        QVERIFY(app.waitFor([&] { return done; }));
        QCOMPARE(progress, (QList<double>{step, step + step, step + step + step}));
        // The values must also stay close to 0.333, 0.667 and 1.0.
        QVERIFY(qAbs(progress[0] - 0.333) < 0.001 && qAbs(progress[1] - 0.667) < 0.001 && qAbs(progress[2] - 1.0) < 1e-6);
    }

    // An empty batch must call only the failure callback, must do so after uploadImages has
    // returned, and must send no request.
    void emptyBatchFailsAtOnce()
    {
        TestApp app;
        signInWithUploadToken(app);
        int failures = 0;
        bool returned = false;
        QiniuUploadHelper::sharedUploadHelper()->uploadImages(
            {}, [](double) { QFAIL("progress for no image"); }, [](const QStringList &) { QFAIL("success for no image"); },
            [&] {
                // Fails the test if the failure came while uploadImages was still running.
                QVERIFY(returned);
                ++failures;
            });
        returned = true;
        QVERIFY(app.waitFor([&] { return failures == 1; }));
        QCOMPARE(app.requestsTo(QString()).size(), 0);
    }

    // The file-upload report: a flat list with its kind of image; nothing is sent for no list. The same for the
    // nrop request and a null URL.
    void fileUploadReport_data()
    {
        // Four rows: two URLs, an empty array, an undefined value and a JSON null; only the first
        // sends anything.
        QTest::addColumn<QJsonValue>("urls");
        QTest::addColumn<bool>("sent");
        QTest::newRow("two URLs") << QJsonValue(QJsonArray{QStringLiteral("http://i/a"), QStringLiteral("http://i/b")})
                                  << true;
        QTest::newRow("empty list") << QJsonValue(QJsonArray{}) << false;
        QTest::newRow("nil") << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("null object") << QJsonValue(QJsonValue::Null) << false;
    }
    void fileUploadReport()
    {
        QFETCH(QJsonValue, urls);
        QFETCH(bool, sent);
        TestApp app;
        signInWithUploadToken(app);
        // A null DataTask means that nothing was sent.
        const DataTask task = QORHTTPSessionManager::defaultManager()->fileUploadSourceType(5, urls);
        QCOMPARE(!task.isNull(), sent);
        // nrop with an empty string must also return a null task and send nothing.
        const DataTask nothing = QORHTTPSessionManager::defaultManager()->nrop(QString());
        QVERIFY(nothing.isNull());
        if (sent)
            QVERIFY(app.waitFor([&] { return !app.requestsTo(QStringLiteral("lumvane/file/upload")).isEmpty(); }));
        QTest::qWait(50);
        app.advance(0);
        const QList<StandinRequest> requests = app.requestsTo(QStringLiteral("lumvane/file/upload"));
        QCOMPARE(requests.size(), sent ? 1 : 0);
        // The server receives one request in all, so the nrop call above added none.
        QCOMPARE(app.server().requests().size(), sent ? 1 : 0);
        if (sent) {
            QCOMPARE(requests.first().method, QStringLiteral("POST"));
            QCOMPARE(requests.first().json.toObject(),
                     (QJsonObject{{QStringLiteral("urls"), urls}, {QStringLiteral("source_type"), 5}}));
            QCOMPARE(reports(app).size(), 1);
        }
    }

    void cancelReachesEveryHelperOnce()
    {
        // Each call to sharedUploadHelper gives a separate helper, as the check below requires.
        auto first = QiniuUploadHelper::sharedUploadHelper();
        auto second = QiniuUploadHelper::sharedUploadHelper();
        QVERIFY(first != second);
        QVERIFY(!first->uploadCancel());
        // One post of the notification sets uploadCancel on every helper still alive.
        NotificationCenter::defaultCenter().post(QStringLiteral("CancelCreateNewProduct"));
        QVERIFY(first->uploadCancel() && second->uploadCancel());
        // This helper is destroyed at the end of the statement, before the observers are counted.
        QVERIFY(!QiniuUploadHelper::sharedUploadHelper()->uploadCancel());   // a new helper starts clear
        const int observers = NotificationCenter::defaultCenter().observerCount(QStringLiteral("CancelCreateNewProduct"));
        first.reset();
        // Destroying one helper removes exactly one observer, so each helper holds a single
        // registration and gives it up when it goes.
        QCOMPARE(NotificationCenter::defaultCenter().observerCount(QStringLiteral("CancelCreateNewProduct")), observers - 1);
    }
};

// Creates the application object the tests need and runs each private slot in turn, data rows
// included.
QTEST_MAIN(TestUpload)
#include "tst_upload.moc"
