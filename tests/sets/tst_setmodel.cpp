// The set record as the mapper fills it, its dirty flag, and the texts the set screens make of it.
#include "platform/appconfig.h"
#include "sets/LVSetModel.h"
#include "sets/LVSetTexts.h"
#include "testapp.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUrl>

namespace {

// fromJson gives a null document for text it cannot parse, and object() of that, or of a
// non-object, is an empty QJsonObject.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

} // namespace

class TestSetModel : public QObject
{
    Q_OBJECT

private slots:
    void defaultsOfANewSet()
    {
        const LVSetModel set;
        // An unfilled model starts with give_type and is_makeup at 1 and refund_type at 0.
        QCOMPARE(set.give_type(), qint64(1));
        QCOMPARE(set.is_makeup(), qint64(1));
        QCOMPARE(set.refund_type(), qint64(0));
        QVERIFY(!set.isModify());
        // The name starts null, not merely empty.
        QVERIFY(set.name().isNull());
    }

    void mapsEveryKeyAndPath()
    {
        const LVSetModel set = LVSetModel::fromJson(json(
            "{\"id\": 25, \"user_id\": 10001, \"name\": \"森系\", \"description\": \"早点睡\", \"cover_url\": \"c\","
            " \"other_product\": \"相框\", \"price\": 6999, \"deposit\": \"1000\", \"work_time\": 3,"
            " \"give_type\": 0, \"is_makeup\": 0, \"is_hide_price\": 1, \"album_num\": 2,"
            " \"dic_series_category\": {\"id\": 4, \"name\": \"婚纱\"},"
            " \"photographer\": {\"id\": 10001, \"is_banned\": 1, \"user_name\": \"林小满\", \"avatar_url\": \"a\"}}"));
        // Numeric ids are stored as text: 25 becomes "25".
        QCOMPARE(set._id(), QStringLiteral("25"));
        QCOMPARE(set.user_id(), QStringLiteral("10001"));
        QCOMPARE(set.desc(), QStringLiteral("早点睡"));
        // Amounts are stored in cents: a price of 6999 becomes 699900, and the deposit text "1000"
        // is parsed and becomes 100000.
        QCOMPARE(set.price(), qint64(699900));
        QCOMPARE(set.deposit(), qint64(100000));
        QCOMPARE(set.work_time(), qint64(3));
        QCOMPARE(set.give_type(), qint64(0));
        QCOMPARE(set.is_makeup(), qint64(0));
        // The nested "dic_series_category" and "photographer" objects are flattened into series_*
        // and photographer_* fields. The key "description" fills desc.
        QCOMPARE(set.series_category(), qint64(4));
        QCOMPARE(set.series_name(), QStringLiteral("婚纱"));
        QCOMPARE(set.photographer_id(), qint64(10001));
        QCOMPARE(set.photographer_is_banned(), qint64(1));
        QCOMPARE(set.photographer_user_name(), QStringLiteral("林小满"));
        QCOMPARE(set.photographer_avatar_url(), QStringLiteral("a"));
        // Filling a model from JSON does not raise the dirty flag.
        QVERIFY(!set.isModify());
    }

    void missingKeysKeepTheDefaults()
    {
        const LVSetModel set = LVSetModel::fromJson(json("{\"id\": \"7\", \"give_type\": null}"));
        // A null value is treated like a missing key, so give_type keeps its default of 1.
        QCOMPARE(set.give_type(), qint64(1));
        QCOMPARE(set.is_makeup(), qint64(1));
        QVERIFY(set.series_name().isNull());
        // A text id is kept as it is.
        QCOMPARE(set._id(), QStringLiteral("7"));
    }

    void badRepliesGiveEmptyModels()
    {
        // A value that is not an object gives a model with only the defaults.
        QCOMPARE(LVSetModel::fromJson(QJsonValue(42)).give_type(), qint64(1));
        QVERIFY(LVSetModel::listFromJson(QJsonValue(QStringLiteral("x"))).isEmpty());
        const QJsonArray mixed{QJsonObject{{"id", 1}}, QStringLiteral("text"), QJsonValue(), QJsonObject{{"id", 2}}};
        // Only the object entries are mapped: 2 of the 4 entries become models, and the text and
        // null entries are skipped.
        QCOMPARE(LVSetModel::listFromJson(mixed).size(), 2);
    }

    void trackingRaisesTheFlagOnEverySetterCall()
    {
        LVSetModel set = LVSetModel::fromJson(json("{\"price\": 100}"));
        // Before addObserver, setters leave the flag down.
        set.setPrice(set.price());
        QVERIFY2(!set.isModify(), "untracked models stay clean");
        set.addObserver();
        // addObserver itself does not raise the flag.
        QVERIFY(!set.isModify());
        set.setIsModify(false);
        QVERIFY2(!set.isModify(), "writing the flag itself is no change");
        // Once tracking is on, any setter call raises the flag, even one that writes the value
        // already held.
        set.setPrice(set.price());
        QVERIFY(set.isModify());
    }

    void trackingCoversTextsToo()
    {
        LVSetModel set;
        set.addObserver();
        // Text setters are tracked too, even when they write a null string.
        set.setSeries_name(QString());
        QVERIFY(set.isModify());
    }

    void priceText_data()
    {
        QTest::addColumn<bool>("owner");
        QTest::addColumn<qint64>("hide");
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("text");
        QTest::newRow("owner sees the price") << true << qint64(0) << qint64(699900) << QStringLiteral("￥6999");
        QTest::newRow("owner sees a price of 0") << true << qint64(0) << qint64(0) << QStringLiteral("￥0");
        // Only the value 1 hides the price. The value 2 below still shows it, and 100 cents gives
        // "￥1".
        QTest::newRow("owner of a hidden price") << true << qint64(1) << qint64(699900) << QStringLiteral("价格面议");
        QTest::newRow("owner, any other hide value") << true << qint64(2) << qint64(100) << QStringLiteral("￥1");
        // A viewer who is not the owner always sees "￥...", whatever the hide value.
        QTest::newRow("another viewer") << false << qint64(0) << qint64(699900) << QStringLiteral("￥...");
        QTest::newRow("another viewer, hidden") << false << qint64(1) << qint64(699900) << QStringLiteral("￥...");
    }

    void priceText()
    {
        QFETCH(bool, owner);
        QFETCH(qint64, hide);
        QFETCH(qint64, cents);
        QFETCH(QString, text);
        QCOMPARE(LVSetTexts::priceText(owner, hide, cents), text);
    }

    void ownership_data()
    {
        QTest::addColumn<QString>("me");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<bool>("owns");
        QTest::newRow("same id") << "10001" << "10001" << true;
        QTest::newRow("another photographer") << "10001" << "10002" << false;
        QTest::newRow("signed out") << "" << "10001" << false;
        // An id of "0" with an empty owner id is not treated as a match.
        QTest::newRow("signed out, set without owner") << "0" << "" << false;
        // Ownership compares the ids as text, so "10001.0" does not match "10001".
        QTest::newRow("id as decimal text") << "10001" << "10001.0" << false;
    }

    void ownership()
    {
        QFETCH(QString, me);
        QFETCH(QString, owner);
        QFETCH(bool, owns);
        QCOMPARE(LVSetTexts::isOwner(me, owner), owns);
    }

    void contentTexts()
    {
        QCOMPARE(LVSetTexts::clothingText(0), QStringLiteral("服装自备"));
        QCOMPARE(LVSetTexts::clothingText(3), QStringLiteral("服装3套"));
        QCOMPARE(LVSetTexts::sendText(0), QStringLiteral("精修片全送"));
        QCOMPARE(LVSetTexts::sendText(5), QStringLiteral("底片全送"));
        QCOMPARE(LVSetTexts::dressingText(0), QStringLiteral("无化妆"));
        QCOMPARE(LVSetTexts::captureTimeText(3), QStringLiteral("半天拍摄"));
        // Durations outside captureTimeText's known values, both above and below them, give an
        // empty text.
        QVERIFY(LVSetTexts::captureTimeText(7).isEmpty());
        QVERIFY(LVSetTexts::captureTimeText(-1).isEmpty());
        // grapherName replaces a single space or a null name with "未设置". Two spaces are returned
        // unchanged, so the name is not trimmed.
        QCOMPARE(LVSetTexts::grapherName(QStringLiteral(" ")), QStringLiteral("未设置"));
        QCOMPARE(LVSetTexts::grapherName(QString()), QStringLiteral("未设置"));
        QCOMPARE(LVSetTexts::grapherName(QStringLiteral("  ")), QStringLiteral("  "));
    }

    void productsText_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<qint64>("albums");
        QTest::addColumn<QString>("text");
        QTest::newRow("albums without products") << QString() << qint64(2) << QStringLiteral("相册2个");
        // "无" and an empty text both count as no products. With no albums either, the fallback
        // text is used.
        QTest::newRow("none without albums") << QStringLiteral("无") << qint64(0) << QStringLiteral("一套专属微信相册");
        QTest::newRow("empty without albums") << QString() << qint64(0) << QStringLiteral("一套专属微信相册");
        // Products and the album line are joined by a newline. The album line is left out when the
        // count is 0.
        QTest::newRow("products with albums") << QStringLiteral("相框") << qint64(1) << QStringLiteral("相框\n相册1个");
        QTest::newRow("products alone") << QStringLiteral("相框") << qint64(0) << QStringLiteral("相框");
    }

    void productsText()
    {
        QFETCH(QString, other);
        QFETCH(qint64, albums);
        QFETCH(QString, text);
        QCOMPARE(LVSetTexts::productsText(other, albums), text);
    }

    void coverAddresses()
    {
        // "abc" gains the "-iosSeriesDetailCover" suffix, while "ab" is returned unchanged.
        QCOMPARE(LVSetTexts::listCoverUrl(QStringLiteral("abc")), QStringLiteral("abc-iosSeriesDetailCover"));
        QCOMPARE(LVSetTexts::listCoverUrl(QStringLiteral("ab")), QStringLiteral("ab"));
        QVERIFY(LVSetTexts::listCoverUrl(QString()).isEmpty());
        QVERIFY(LVSetTexts::detailCoverUrl(QString()).isEmpty());
    }

    void shareLinks()
    {
        TestApp app;
        const AppConfig &config = AppConfig::current();
        QString customer = config.customerHost.toString();
        // Trailing slashes are removed from the host first, so the expected page address has
        // exactly one slash before "plaza".
        while (customer.endsWith(QLatin1Char('/')))
            customer.chop(1);
        const QString page = customer + QStringLiteral("/plaza/serie/");
        const QString wechat = LVSetTexts::shareLink(QStringLiteral("wxsession"), QStringLiteral("301"));
        // The WeChat link wraps the page address, percent-encoded, followed by the raw id in
        // redirect_uri.
        QVERIFY2(wechat.contains(QStringLiteral("redirect_uri=")
                                 + QString::fromLatin1(QUrl::toPercentEncoding(page)) + QStringLiteral("301")
                                 + QStringLiteral("&response_type=code&scope=snsapi_base&state=#wechat_redirect")),
                 qPrintable(wechat));
        QVERIFY(wechat.endsWith(QStringLiteral("#wechat_redirect")));
        // Both WeChat platforms get the same link.
        QCOMPARE(LVSetTexts::shareLink(QStringLiteral("wxtimeline"), QStringLiteral("301")), wechat);
        // Other platforms get the plain page address followed by the id.
        QCOMPARE(LVSetTexts::shareLink(QStringLiteral("sina"), QStringLiteral("301")), page + QStringLiteral("301"));
        QCOMPARE(LVSetTexts::shareLink(QStringLiteral("qzone"), QStringLiteral("301")), page + QStringLiteral("301"));
    }

    void shareStatistics_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("me");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("actor");
        // Each platform maps to a type code: timeline 1, chat 2, Weibo 3, Qzone 4.
        QTest::newRow("timeline") << "wxtimeline" << "10002" << "1" << "10002";
        QTest::newRow("chat") << "wxsession" << "10002" << "2" << "10002";
        QTest::newRow("weibo") << "sina" << "10002" << "3" << "10002";
        QTest::newRow("qzone") << "qzone" << "10002" << "4" << "10002";
        // An empty id or "0" for the current user sends "-1" as actor_id.
        QTest::newRow("signed out") << "wxsession" << "" << "2" << "-1";
        QTest::newRow("signed out as 0") << "wxsession" << "0" << "2" << "-1";
    }

    void shareStatistics()
    {
        QFETCH(QString, platform);
        QFETCH(QString, me);
        QFETCH(QString, type);
        QFETCH(QString, actor);
        const QJsonObject stats = LVSetTexts::shareStatistics(platform, QStringLiteral("301"), QStringLiteral("10001"), me);
        QCOMPARE(stats.value("series_id").toString(), QStringLiteral("301"));
        QCOMPARE(stats.value("user_id").toString(), QStringLiteral("10001"));
        QCOMPARE(stats.value("type").toString(), type);
        QCOMPARE(stats.value("actor_id").toString(), actor);
        // platform_type is "1" in every row. All values are sent as text.
        QCOMPARE(stats.value("platform_type").toString(), QStringLiteral("1"));
    }
};

QTEST_MAIN(TestSetModel)
#include "tst_setmodel.moc"
