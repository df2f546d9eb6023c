// The stand-in's cloud storage (tokens, the upload endpoint, the image host with "?imageInfo" and its style
// renditions for stored keys and demo pictures), the file-upload report and the work-creation routes.
#include "routes.h"
#include "standinserver.h"

#include <QBuffer>
#include <QEventLoop>
#include <QHttpMultiPart>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QTimer>

namespace {

// Sent as X-auth-token by post() when signedIn is true; the server takes it as a session, and
// works made with it belong to user 10001, as createWork checks.
const QByteArray DemoToken = "3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01";

// What wait() gathers from one reply. status stays 0 when no HTTP status came back, as after the
// ten-second time-out or a broken connection.
struct Result
{
    int status = 0;
    QByteArray contentType;
    QByteArray body;
    // Gives an empty object when the body is not a JSON object (an empty body, an array, an
    // image), so value() lookups then give empty strings and zeros rather than failing.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

// Encodes a one-colour picture of the given size as JPEG at quality 80; the tests check only sizes
// and bytes, never pixels.
QByteArray jpeg(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpeg", 80);
    return bytes;
}

} // namespace

// init() and cleanup() give each test function, and each data row, a server of its own, so stored
// keys, reports and works never carry over; m_network is shared by all of them.
class TestStandinStorage : public QObject
{
    Q_OBJECT

    std::unique_ptr<StandinServer> m_server;
    // One manager for every request; wait() frees each reply, so replies do not build up over a
    // run.
    QNetworkAccessManager m_network;

    // Blocks in a local event loop until the reply finishes or ten seconds pass. After a time-out
    // the reply is read unfinished (status 0, partial body), so the test fails on its comparisons
    // instead of hanging.
    Result wait(QNetworkReply *reply)
    {
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // The loop is the timer's context, so a timer still pending when wait() returns is dropped
        // with the loop and never quits a later loop.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        Result result;
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        result.body = reply->readAll();
        // Freed later rather than at once, since the reply may still be in the middle of emitting
        // its signals.
        reply->deleteLater();
        return result;
    }

    // The relative path is resolved against the server's base URL and keeps its query, so
    // "photo_1?imageInfo" asks about the same key as "photo_1", and "/" resolves to the host's
    // root.
    QUrl url(const QString &path) const { return m_server->baseUrl().resolved(QUrl(path)); }

    Result get(const QString &path) { return wait(m_network.get(QNetworkRequest(url(path)))); }

    // signedIn false leaves out the token header, which the tests use to reach the 401 that a
    // session-only route gives.
    Result post(const QString &path, const QJsonObject &body, bool signedIn = true)
    {
        QNetworkRequest request(url(path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        if (signedIn)
            request.setRawHeader("X-auth-token", DemoToken);
        // An empty QJsonObject goes out as "{}".
        return wait(m_network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact)));
    }

    // A form upload; a null field is left out of the form.
    Result upload(const QByteArray &token, const QByteArray &key, const QByteArray &data)
    {
        // Made on the heap because it must outlive this call until the request is sent; it is
        // handed to the reply below.
        auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        auto field = [&](const QByteArray &name, const QByteArray &value, bool file = false) {
            // A null array leaves the field out, while an empty one sends it with no bytes;
            // uploadRefusals tests both with the "no" and "empty" rows.
            if (value.isNull())
                return;
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QByteArray("form-data; name=\"" + name + "\"" + (file ? "; filename=\"f\"" : "")));
            part.setBody(value);
            form->append(part);
        };
        field("token", token);
        field("key", key);
        field("file", data, true);
        // Uploads go to the server's root URL; uploadNeedsAForm shows that a JSON body or a GET
        // there is refused.
        QNetworkReply *reply = m_network.post(QNetworkRequest(m_server->baseUrl()), form);
        // The form is freed with the reply, whose deleteLater() runs in wait().
        form->setParent(reply);
        return wait(reply);
    }

    // Issues a token straight from the store, with no HTTP round trip;
    // uploadTokenFromTheServerIsAccepted covers the route that hands them out.
    QByteArray token() { return standin::issueUploadToken(m_server->store()).toUtf8(); }

private slots:
    void init()
    {
        m_server = std::make_unique<StandinServer>();
        QVERIFY(m_server->start());
    }
    void cleanup() { m_server.reset(); }

    void uploadTokenFromTheServerIsAccepted()
    {
        // Asking for an upload token needs no session, so the request goes unsigned.
        const Result issued = post(QStringLiteral("lumvane/qiniu/uptoken"), {}, false);
        QCOMPARE(issued.json().value(QStringLiteral("status")).toString(), QStringLiteral("success"));
        const QByteArray issuedToken =
            issued.json().value(QStringLiteral("datas")).toObject().value(QStringLiteral("token")).toString().toUtf8();
        QVERIFY(!issuedToken.isEmpty());
        const Result stored = upload(issuedToken, "k", "bytes");
        QCOMPARE(stored.status, 200);
        QCOMPARE(stored.json().value(QStringLiteral("key")).toString(), QStringLiteral("k"));
        QVERIFY(!stored.json().value(QStringLiteral("hash")).toString().isEmpty());

        // The token worked a moment ago; after expiry the same token gives 401 with "expired
        // token" rather than "bad token".
        standin::expireUploadTokens(m_server->store());
        const Result expired = upload(issuedToken, "k2", "bytes");
        QCOMPARE(expired.status, 401);
        QCOMPARE(expired.json().value(QStringLiteral("error")).toString(), QStringLiteral("expired token"));
    }

    void uploadRefusals_data()
    {
        // A real token can only be issued once this row's server exists, so the row carries
        // "valid" and uploadRefusals swaps in token().
        QTest::addColumn<QByteArray>("token");   // "valid" for a fresh token
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("no token") << QByteArray() << QByteArray("x") << 401 << "token not specified";
        QTest::newRow("empty token") << QByteArray("") << QByteArray("x") << 401 << "token not specified";
        // Shaped like a token, but never issued by this server, so it gets "bad token" and not
        // "token not specified".
        QTest::newRow("unknown token") << QByteArray("standin-upload:1") << QByteArray("x") << 401 << "bad token";
        QTest::newRow("no file") << QByteArray("valid") << QByteArray() << 400 << "file is empty";
        QTest::newRow("empty file") << QByteArray("valid") << QByteArray("") << 400 << "file is empty";
    }
    void uploadRefusals()
    {
        QFETCH(QByteArray, token);
        QFETCH(QByteArray, data);
        QFETCH(int, status);
        QFETCH(QString, error);
        // Issued here because init() has already made this row's server.
        if (token == "valid")
            token = this->token();
        const Result result = upload(token, "k", data);
        QCOMPARE(result.status, status);
        QCOMPARE(result.json().value(QStringLiteral("error")).toString(), error);
        // A refused upload stores nothing: the key is still unknown afterwards.
        QCOMPARE(get(QStringLiteral("k")).status, 404);
    }

    void uploadNeedsAForm()
    {
        QNetworkRequest request(m_server->baseUrl());
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        // A JSON body to the upload address is refused with 400; only a multipart form is taken as
        // an upload.
        QCOMPARE(wait(m_network.post(request, QByteArray("{}"))).status, 400);
        // A GET of the root is no upload.
        QCOMPARE(get(QStringLiteral("/")).status, 404);
        // The same key with other bytes is refused; with the same bytes it is taken again.
        const QByteArray t = token();
        QCOMPARE(upload(t, "same", "one").status, 200);
        // A repeat with identical bytes succeeds, so sending the same upload twice does no harm.
        QCOMPARE(upload(t, "same", "one").status, 200);
        QCOMPARE(upload(t, "same", "two").status, 614);
        // A key with a slash is refused.
        QCOMPARE(upload(t, "a/b", "one").status, 400);
        // A key that ends with a style could never be fetched as it is.
        QCOMPARE(upload(t, "k-ios", "one").status, 400);
        // A longer style name is refused as well as the plain phone one.
        QCOMPARE(upload(t, "k-iosOrderPhotoThumb", "one").status, 400);
    }

    void imageHost()
    {
        // A 3:2 picture, wider than every style's limit, so each style must scale it down.
        const QByteArray bytes = jpeg(QSize(2160, 1440));
        QCOMPARE(upload(token(), "photo_1", bytes).status, 200);

        const Result original = get(QStringLiteral("photo_1"));
        QCOMPARE(original.status, 200);
        QCOMPARE(original.contentType, QByteArray("image/jpeg"));
        // The stored key is served byte for byte, not re-encoded.
        QCOMPARE(original.body, bytes);

        const Result info = get(QStringLiteral("photo_1?imageInfo"));
        QCOMPARE(info.contentType, QByteArray("application/json"));
        QCOMPARE(info.json().value(QStringLiteral("width")).toInt(), 2160);
        QCOMPARE(info.json().value(QStringLiteral("height")).toInt(), 1440);
        QCOMPARE(info.json().value(QStringLiteral("format")).toString(), QStringLiteral("jpeg"));
        // The JPEG's colour model is reported as "ycbcr".
        QCOMPARE(info.json().value(QStringLiteral("colorModel")).toString(), QStringLiteral("ycbcr"));

        // The phone rendition: at most 1080 pixels wide.
        const Result styled = get(QStringLiteral("photo_1-ios"));
        QCOMPARE(styled.status, 200);
        // 2160 wide scaled to 1080 is a factor of 0.5, so the height goes from 1440 to 720 and the
        // 3:2 shape is kept.
        QCOMPARE(QImage::fromData(styled.body).size(), QSize(1080, 720));
        QCOMPARE(get(QStringLiteral("photo_1-ios?imageInfo")).json().value(QStringLiteral("width")).toInt(), 1080);

        const Result unknown = get(QStringLiteral("photo_2?imageInfo"));
        QCOMPARE(unknown.status, 404);
        // An unknown key answers 404 in the API's failure shape, with its text under "datas".
        QCOMPARE(unknown.json().value(QStringLiteral("datas")).toString(), QStringLiteral("接口不存在"));
        // The web pages are still served.
        QCOMPARE(get(QStringLiteral("rule")).status, 200);
    }

    // Every style the screens append, for a stored key (2160 x 1440) and a demo banner (1500 x 600): the rendition's
    // size, its "?imageInfo", and JPEG bytes.
    void imageStyles_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<QSize>("demo");
        // For the 1500 x 600 banner, 1080 / 1500 = 0.72, and 600 x 0.72 = 432.
        QTest::newRow("work image") << "-ios" << QSize(1080, 720) << QSize(1080, 432);
        QTest::newRow("order photo full screen") << "-iosOrderPhotoPreview" << QSize(1080, 720) << QSize(1080, 432);
        // For the stored picture, 1440 x 750 / 2160 = 500; for the banner, 600 x 750 / 1500 = 300.
        QTest::newRow("set cover") << "-iosSeriesDetailCover" << QSize(750, 500) << QSize(750, 300);
        QTest::newRow("plaza banner") << "-iosPgDetailCover" << QSize(750, 500) << QSize(750, 300);
        // Thumbnail styles give a square of fixed size whatever the source's shape.
        QTest::newRow("order photo thumbnail") << "-iosOrderPhotoThumb" << QSize(240, 240) << QSize(240, 240);
        QTest::newRow("share thumbnail") << "-WechatShareCover" << QSize(200, 200) << QSize(200, 200);
    }
    void imageStyles()
    {
        QFETCH(QString, style);
        QFETCH(QSize, stored);
        QFETCH(QSize, demo);
        // Uploaded again for each row, because each row starts with an empty server.
        QCOMPARE(upload(token(), "styled", jpeg(QSize(2160, 1440))).status, 200);
        const QList<QPair<QString, QSize>> cases{{QStringLiteral("styled"), stored},
                                                 {QStringLiteral("demo/banners/b1.jpg"), demo}};
        for (const auto &[path, size] : cases) {
            const Result rendition = get(path + style);
            QCOMPARE(rendition.status, 200);
            QCOMPARE(rendition.contentType, QByteArray("image/jpeg"));
            // Reading with the "JPEG" format forced makes this fail unless the rendition really is
            // a JPEG.
            QCOMPARE(QImage::fromData(rendition.body, "JPEG").size(), size);
            const QJsonObject info = get(path + style + QStringLiteral("?imageInfo")).json();
            // The "?imageInfo" of a rendition must report the size of the bytes actually served.
            QCOMPARE(QSize(info.value(QStringLiteral("width")).toInt(), info.value(QStringLiteral("height")).toInt()),
                     size);
        }
    }

    // A picture already small enough for a style is served as it is; a thumbnail style still cuts its square.
    void aSmallPictureKeepsItsBytes()
    {
        // 100 x 80 is smaller than every style's limit.
        QImage small(QSize(100, 80), QImage::Format_RGB32);
        small.fill(Qt::yellow);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // Stored as PNG, so matching bytes below also show that the picture was not re-encoded as
        // JPEG.
        small.save(&buffer, "PNG");
        QCOMPARE(upload(token(), "small", png).status, 200);
        // These four styles only ever shrink a picture.
        for (const char *style : {"-ios", "-iosOrderPhotoPreview", "-iosSeriesDetailCover", "-iosPgDetailCover"}) {
            const Result same = get(QStringLiteral("small") + QLatin1String(style));
            QCOMPARE(same.body, png);
        }
        // The thumbnail enlarges the 100 x 80 picture to a 240 x 240 square.
        QCOMPARE(QImage::fromData(get(QStringLiteral("small-iosOrderPhotoThumb")).body).size(), QSize(240, 240));
        // A suffix that is no known style makes the whole path an unknown key.
        QCOMPARE(get(QStringLiteral("small-unknownStyle")).status, 404);
    }

    void fileUploadReport_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<bool>("accepted");
        // source_type 4 and 5 are taken; 7 is refused, and so is "4" sent as text instead of a
        // number.
        QTest::newRow("cover") << QJsonObject{{"urls", QJsonArray{"http://i/a"}}, {"source_type", 4}} << true;
        QTest::newRow("photos") << QJsonObject{{"urls", QJsonArray{"http://i/a", "http://i/b"}}, {"source_type", 5}} << true;
        QTest::newRow("empty list") << QJsonObject{{"urls", QJsonArray{}}, {"source_type", 5}} << false;
        // The inner list goes in as a value: braces around a lone array would copy it rather than nest it.
        const QJsonArray nested{QJsonValue(QJsonArray{"http://i/a"})};
        QTest::newRow("nested list") << QJsonObject{{"urls", nested}, {"source_type", 5}} << false;
        QTest::newRow("unknown type") << QJsonObject{{"urls", QJsonArray{"http://i/a"}}, {"source_type", 7}} << false;
        QTest::newRow("type as text") << QJsonObject{{"urls", QJsonArray{"http://i/a"}}, {"source_type", "4"}} << false;
    }
    void fileUploadReport()
    {
        QFETCH(QJsonObject, body);
        QFETCH(bool, accepted);
        // The report route needs no session.
        const Result result = post(QStringLiteral("lumvane/file/upload"), body, false);
        QCOMPARE(result.json().value(QStringLiteral("status")).toString(),
                 accepted ? QStringLiteral("success") : QStringLiteral("failure"));
        // Reports are kept in the store under storage/reports; a refused report must add none.
        const QJsonArray reports = m_server->store().object(QStringLiteral("storage")).value(QStringLiteral("reports")).toArray();
        QCOMPARE(reports.size(), accepted ? 1 : 0);
        if (accepted)
            QCOMPARE(reports.first().toObject().value(QStringLiteral("urls")), body.value(QStringLiteral("urls")));
    }

    void createWork_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("change");   // keys replacing those of a valid body; null removes
        QTest::addColumn<QString>("failure");      // empty: accepted

        // Both routes take the same body; the order route also needs an "oid".
        const QString own = QStringLiteral("api/p/user/work/add");
        const QString order = QStringLiteral("api/p/user/order/work/create/v2");
        QTest::newRow("own work") << own << QJsonObject{} << QString();
        QTest::newRow("order work") << order << QJsonObject{{"oid", "9001"}} << QString();
        QTest::newRow("order work without oid") << order << QJsonObject{} << QStringLiteral("参数错误");
        QTest::newRow("empty title") << own << QJsonObject{{"title", ""}} << QStringLiteral("作品标题不能为空");
        // The null here takes cover_url out of the body, by the loop in createWork.
        QTest::newRow("no cover") << own << QJsonObject{{"cover_url", QJsonValue::Null}} << QStringLiteral("参数错误");
        QTest::newRow("image item without URL")
            << own << QJsonObject{{"content", QJsonArray{QJsonObject{{"type", "text"}, {"content", ""}},
                                                        QJsonObject{{"type", "img"}, {"url", ""}, {"width", 0}, {"height", 0}}}}}
            << QStringLiteral("参数错误");
        // An image item alone is refused; the content must also hold the text item.
        QTest::newRow("content without the text item")
            << own << QJsonObject{{"content", QJsonArray{QJsonObject{{"type", "img"}, {"url", "u"}, {"width", 0}, {"height", 0}}}}}
            << QStringLiteral("参数错误");
    }
    void createWork()
    {
        QFETCH(QString, path);
        QFETCH(QJsonObject, change);
        QFETCH(QString, failure);
        // A body that both routes accept; each row's change is applied on top of it.
        QJsonObject body{
            {"title", "春日"}, {"bg_music_id", 3}, {"bg_music_url", "http://m/3.mp3"}, {"cid", 2},
            {"user_set_category", "1"}, {"view_auth", 1}, {"text_temp_id", -1}, {"play_mode", 1},
            {"play_adaptive_screen", 0}, {"cover_url", "http://i/c"}, {"cover_url_src", "http://i/c"},
            {"content", QJsonArray{QJsonObject{{"type", "text"}, {"content", "描述"}},
                                   QJsonObject{{"type", "img"}, {"url", "http://i/1"}, {"width", 1080}, {"height", 720}}}},
        };
        // An empty change leaves the valid body; a null value removes its key, and any other value
        // replaces or adds it.
        for (auto it = change.begin(); it != change.end(); ++it) {
            if (it.value().isNull())
                body.remove(it.key());
            else
                body.insert(it.key(), it.value());
        }
        // The demo data already holds works, so counts are taken relative to this number.
        const qsizetype demoWorks = m_server->store().list(QStringLiteral("works"), QStringLiteral("works")).size();
        // Sent before the signed request, and the count check below covers it too: a refused
        // unsigned request adds no work.
        QCOMPARE(post(path, body, false).status, 401);   // a session is needed

        const Result result = post(path, body);
        const QJsonArray works = m_server->store().list(QStringLiteral("works"), QStringLiteral("works"));
        if (!failure.isEmpty()) {
            // A refusal puts its text under "datas" and the store keeps only the demo works.
            QCOMPARE(result.json().value(QStringLiteral("datas")).toString(), failure);
            QCOMPARE(works.size(), demoWorks);
            return;
        }
        QCOMPARE(result.json().value(QStringLiteral("status")).toString(), QStringLiteral("success"));
        QCOMPARE(works.size(), demoWorks + 1);   // appended after the demo works
        const QJsonObject work = works.last().toObject();
        // The work as the server now holds it, and as its details give it: named after the photographer who made it.
        const QJsonObject created = result.json().value(QStringLiteral("datas")).toObject();
        // The reply gives the work as stored, with the same id.
        QCOMPARE(created.value(QStringLiteral("id")), work.value(QStringLiteral("id")));
        const QJsonArray details = post(QStringLiteral("api/p/work/p/details"), {{"id", work.value(QStringLiteral("id"))}})
                                       .json().value(QStringLiteral("datas")).toArray();
        QCOMPARE(details.size(), qsizetype(1));
        // The details route must give exactly the object that creation returned.
        QCOMPARE(details.first().toObject(), created);
        for (const QString &key : {QStringLiteral("photographer"), QStringLiteral("author")}) {
            const QJsonObject author = created.value(key).toObject();
            // 10001 is the user behind DemoToken; both fields name that user.
            QCOMPARE(author.value(QStringLiteral("id")).toInteger(), 10001);
            QCOMPARE(author.value(QStringLiteral("user_name")).toString(), QStringLiteral("林小满"));
            // The avatar URL is built on this server's own base URL.
            QCOMPARE(author.value(QStringLiteral("avatar_url")).toString(),
                     url(QStringLiteral("demo/avatars/photographer-10001.jpg")).toString());
        }
        QVERIFY(work.value(QStringLiteral("id")).toInteger() > 0);
        QCOMPARE(work.value(QStringLiteral("user_id")).toInteger(), 10001);
        QCOMPARE(work.value(QStringLiteral("title")).toString(), QStringLiteral("春日"));
        QCOMPARE(work.value(QStringLiteral("content")), body.value(QStringLiteral("content")));
        QCOMPARE(work.value(QStringLiteral("cover_url")).toString(), QStringLiteral("http://i/c"));
        QCOMPARE(work.value(QStringLiteral("category_id")).toInteger(), 2);
        QCOMPARE(work.value(QStringLiteral("categorys")).toObject().value(QStringLiteral("id")).toInteger(), 2);
        QCOMPARE(work.value(QStringLiteral("user_set_category")).toInteger(), 1);
        QCOMPARE(work.value(QStringLiteral("bg_music_id")).toInteger(), 3);
        QCOMPARE(work.value(QStringLiteral("bg_music_url")).toString(), QStringLiteral("http://m/3.mp3"));
        QCOMPARE(work.value(QStringLiteral("play_mode")).toInteger(), 1);
        QCOMPARE(work.value(QStringLiteral("play_adaptive_screen")).toInteger(), 0);
        // Stored as date-time text with a 'T' between date and time.
        QVERIFY(work.value(QStringLiteral("createdAt")).toString().contains(QLatin1Char('T')));
        const bool forOrder = path.contains(QLatin1String("order"));
        // An order's work is stored with view_auth 0 even though the body sent 1.
        QCOMPARE(work.value(QStringLiteral("view_auth")).toInteger(), forOrder ? 0 : 1);
        // Only the order route keeps an oid; the own-work route stores none, which reads as an
        // empty string.
        QCOMPARE(work.value(QStringLiteral("oid")).toString(), forOrder ? QStringLiteral("9001") : QString());

        // Ids go on from the last work.
        post(path, body);
        const QJsonArray after = m_server->store().list(QStringLiteral("works"), QStringLiteral("works"));
        // The new id is one more than the last work's, so ids keep counting up from the previous
        // work.
        QCOMPARE(after.last().toObject().value(QStringLiteral("id")).toInteger(),
                 work.value(QStringLiteral("id")).toInteger() + 1);
    }
};

// Supplies main() and the application object whose event loop wait() runs.
QTEST_MAIN(TestStandinStorage)
#include "tst_standinstorage.moc"
