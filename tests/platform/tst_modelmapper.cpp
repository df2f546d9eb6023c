// The JSON-to-model mapper: how each kind of member reads a reply value, defaults for whatever does not fit, renamed
// keys and dotted paths, nested models and lists of them, and money in cents; and a reply's numbers read as screens
// read them from a variant map.
#include "platform/modelmapper.h"
#include "platform/numbers.h"

#include <QJsonDocument>
#include <QTest>

#include <limits>

namespace {

// modelFields pairs each reply key with a member. The function-local static list is built on first
// use and shared by every later mapping of this type.
struct TestPhoto
{
    QString url;
    QString file_name;
    int width = 0;

    static const ModelMapper::Fields<TestPhoto> &modelFields()
    {
        using M = TestPhoto;
        static const ModelMapper::Fields<M> fields{
            {"url", &M::url},
            {"file_name", &M::file_name},
            {"width", &M::width},
        };
        return fields;
    }
};

// Shaped like an order of the order list: renamed id, customer fields from nested objects, money, photos.
struct TestOrder
{
    // Read from the reply key "id", not "ID". The memberValues rows check that the member's own
    // name is ignored.
    qint64 ID = 0;
    QString serial_num;
    QString schedule_order_state;
    qint64 state = 0;
    int photo_count = 0;
    double rating = 0;
    bool has_remind = false;
    // allow_share starts true and give_type starts at 1. These non-zero defaults let a test tell
    // "value rejected, default kept" apart from "value read as false or 0".
    bool allow_share = true;
    qint64 give_type = 1;
    qint64 price = -1;   // cents; -1 tells a default apart from an amount of 0
    QString nickname;
    QString customerName;
    QString photographerName;
    TestPhoto cover;
    QString coverUrl;   // "cover.url", beside the nested model of the same object
    QList<TestPhoto> photos;
    QStringList tags;
    QList<qint64> tag_ids;
    QJsonObject extras;

    // A key with a dot is a path through nested objects. "cover" feeds a nested model while
    // "cover.url" reads one field of the same object. ModelMapper::Money marks price as an amount
    // in yuan to be stored as integer cents.
    static const ModelMapper::Fields<TestOrder> &modelFields()
    {
        using M = TestOrder;
        static const ModelMapper::Fields<M> fields{
            {"id", &M::ID},
            {"serial_num", &M::serial_num},
            {"schedule_order_state", &M::schedule_order_state},
            {"state", &M::state},
            {"photo_count", &M::photo_count},
            {"rating", &M::rating},
            {"has_remind", &M::has_remind},
            {"allow_share", &M::allow_share},
            {"give_type", &M::give_type},
            {"price", &M::price, ModelMapper::Money},
            {"wxCustomer.nickname", &M::nickname},
            {"customer.name", &M::customerName},
            {"photographer.user_name", &M::photographerName},
            {"cover", &M::cover},
            {"cover.url", &M::coverUrl},
            {"photos", &M::photos},
            {"tags", &M::tags},
            {"tag_ids", &M::tag_ids},
            {"extras", &M::extras},
        };
        return fields;
    }
};

QVariantMap snapshot(const TestPhoto &photo)
{
    return {{"url", photo.url}, {"file_name", photo.file_name}, {"width", photo.width}};
}

// Every member of an order, so that a test can check one member and that nothing else moved.
QVariantMap snapshot(const TestOrder &order)
{
    // Nested photos become maps, and tag ids are copied one by one into a QVariantList. This makes
    // the whole snapshot compare member by member with QCOMPARE.
    QVariantList photos;
    for (const TestPhoto &photo : order.photos)
        photos << snapshot(photo);
    QVariantList tagIds;
    for (qint64 id : order.tag_ids)
        tagIds << id;
    return {{"ID", order.ID},
            {"serial_num", order.serial_num},
            {"schedule_order_state", order.schedule_order_state},
            {"state", order.state},
            {"photo_count", order.photo_count},
            {"rating", order.rating},
            {"has_remind", order.has_remind},
            {"allow_share", order.allow_share},
            {"give_type", order.give_type},
            {"price", order.price},
            {"nickname", order.nickname},
            {"customerName", order.customerName},
            {"photographerName", order.photographerName},
            {"cover", snapshot(order.cover)},
            {"coverUrl", order.coverUrl},
            {"photos", photos},
            {"tags", order.tags},
            {"tag_ids", tagIds},
            {"extras", order.extras.toVariantMap()}};
}

// A malformed test string stops the run with qFatal instead of quietly becoming an empty object.
// Without this, a typo in a row would test the "absent key" case by mistake.
QJsonObject object(const char *json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json), &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad test JSON %s: %s", json, qPrintable(error.errorString()));
    return doc.object();
}

} // namespace

class TestModelMapper : public QObject
{
    Q_OBJECT

private slots:
    // One member read from one reply value; every other member keeps its default.
    void memberValues_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariant>("expected");
        // Each row names one reply, one member from the order snapshot, and the value that member
        // must end up with.
        auto row = [](const char *name, const char *json, const char *member, const QVariant &expected) {
            QTest::newRow(name) << QByteArray(json) << QString::fromLatin1(member) << expected;
        };
        // Texts
        row("text as sent", R"({"serial_num": "LV2023"})", "serial_num", QString("LV2023"));
        row("whole number into text", R"({"serial_num": 12})", "serial_num", QString("12"));
        row("fraction into text", R"({"serial_num": 0.5})", "serial_num", QString("0.5"));
        row("negative number into text", R"({"serial_num": -3})", "serial_num", QString("-3"));
        row("2 reads as the payment state \"2\"", R"({"schedule_order_state": 2})", "schedule_order_state",
            QString("2"));
        // This id is above 2^53, where a double can no longer hold every integer. An exact text
        // therefore shows the digits were not passed through a double.
        row("64-bit id into text stays exact", R"({"serial_num": 9007199254740993})", "serial_num",
            QString("9007199254740993"));
        // A boolean read into a text becomes "1". An object or a list is not read at all.
        row("true into text", R"({"serial_num": true})", "serial_num", QString("1"));
        row("object into text keeps default", R"({"serial_num": {"a": 1}})", "serial_num", QString());
        row("list into text keeps default", R"({"serial_num": ["a"]})", "serial_num", QString());
        // Integers
        row("number into integer", R"({"state": 3001})", "state", qint64(3001));
        row("numeric text into integer", R"({"state": "3001"})", "state", qint64(3001));
        row("numeric text with blanks into integer", R"({"state": " 42 "})", "state", qint64(42));
        // Fractions are truncated toward zero for integers: 12.7 gives 12 and "-12.7" gives -12.
        row("fraction into integer truncates", R"({"state": 12.7})", "state", qint64(12));
        row("fraction text into integer truncates", R"({"state": "-12.7"})", "state", qint64(-12));
        row("largest 64-bit integer", R"({"state": 9223372036854775807})", "state",
            std::numeric_limits<qint64>::max());
        row("true into integer", R"({"state": true})", "state", qint64(1));
        row("\"abc\" into integer keeps default", R"({"give_type": "abc"})", "give_type", qint64(1));
        row("empty text into integer keeps default", R"({"give_type": ""})", "give_type", qint64(1));
        row("null keeps a non-zero default", R"({"give_type": null})", "give_type", qint64(1));
        row("absent key keeps a non-zero default", R"({})", "give_type", qint64(1));
        row("zero replaces a non-zero default", R"({"give_type": 0})", "give_type", qint64(0));
        // A value too big for the member's type is rejected whole, not wrapped or clamped. 1e30
        // overflows qint64, and 3000000000 overflows int, whose largest value is 2147483647.
        row("number beyond 64 bits keeps default", R"({"give_type": 1e30})", "give_type", qint64(1));
        row("number beyond int keeps default", R"({"photo_count": 3000000000})", "photo_count", 0);
        row("number into int", R"({"photo_count": "36"})", "photo_count", 36);
        row("list into integer keeps default", R"({"give_type": [1]})", "give_type", qint64(1));
        // Doubles
        row("number into double", R"({"rating": 4.5})", "rating", 4.5);
        row("numeric text into double", R"({"rating": "4.5"})", "rating", 4.5);
        row("\"abc\" into double keeps default", R"({"rating": "abc"})", "rating", 0.0);
        // Booleans
        row("true", R"({"has_remind": true})", "has_remind", true);
        row("1", R"({"has_remind": 1})", "has_remind", true);
        row("\"1\"", R"({"has_remind": "1"})", "has_remind", true);
        row("\"true\"", R"({"has_remind": "true"})", "has_remind", true);
        row("false", R"({"allow_share": false})", "allow_share", false);
        row("0", R"({"allow_share": 0})", "allow_share", false);
        row("\"0\"", R"({"allow_share": "0"})", "allow_share", false);
        row("\"false\"", R"({"allow_share": "false"})", "allow_share", false);
        row("\"yes\" keeps default", R"({"allow_share": "yes"})", "allow_share", true);
        row("object into bool keeps default", R"({"allow_share": {}})", "allow_share", true);
        // Renamed pair and dotted paths
        row("renamed pair reads its key", R"({"id": 42})", "ID", qint64(42));
        // Only the key in the field list is read, so a key spelled like the member gives nothing.
        row("renamed pair ignores the member's own name", R"({"ID": 42})", "ID", qint64(0));
        row("dotted path", R"({"wxCustomer": {"nickname": "小王"}})", "nickname", QString("小王"));
        row("dotted path with a number", R"({"customer": {"name": 7}})", "customerName", QString("7"));
        // A path stops with the default when any step is null, a text or a list. A key that merely
        // contains a dot at the top level is not treated as the path.
        row("dotted path without its object", R"({"customer": null})", "customerName", QString());
        row("dotted path through a text", R"({"customer": "name"})", "customerName", QString());
        row("dotted path through a list", R"({"customer": [{"name": "x"}]})", "customerName", QString());
        row("dotted key is not a flat key", R"({"customer.name": "x"})", "customerName", QString());
        // Nested models and lists
        row("nested model", R"({"cover": {"file_name": "a.jpg", "width": "640"}})", "cover",
            QVariantMap{{"url", ""}, {"file_name", "a.jpg"}, {"width", 640}});
        row("list where an object is expected keeps default", R"({"cover": [{"url": "a.jpg"}]})", "cover",
            snapshot(TestPhoto{}));
        row("object where a list is expected keeps default", R"({"photos": {"url": "a.jpg"}})", "photos",
            QVariantList());
        row("text where a list is expected keeps default", R"({"tags": "a,b"})", "tags", QStringList());
        // In a list of models, only objects become models. The text, null and number entries are
        // dropped, not turned into default models.
        row("non-objects are left out of a model list", R"({"photos": [{"url": "a.jpg"}, "b.jpg", null, 3]})",
            "photos", QVariantList{QVariantMap{{"url", "a.jpg"}, {"file_name", ""}, {"width", 0}}});
        // A text list reads numbers as their texts and drops the object and the null. An integer
        // list reads "2" and 3.0 as 2 and 3 and drops "x".
        row("numbers in a text list read as texts", R"({"tags": ["婚纱", 2, 0.5, {}, null]})", "tags",
            QStringList({"婚纱", "2", "0.5"}));
        row("numeric texts in an integer list", R"({"tag_ids": [1, "2", "x", 3.0]})", "tag_ids",
            QVariantList{qint64(1), qint64(2), qint64(3)});
        row("empty list", R"({"photos": []})", "photos", QVariantList());
        row("raw object kept as it is", R"({"extras": {"a": [1]}})", "extras",
            QVariantMap{{"a", QVariantList{1}}});
        row("raw object given a list keeps default", R"({"extras": [1]})", "extras", QVariantMap());
    }

    void memberValues()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, member);
        QFETCH(QVariant, expected);

        // The member is checked against the expected value, and then the whole snapshot against
        // the defaults with only that member replaced. A mapping that changed any other member
        // fails the second compare.
        const QVariantMap mapped = snapshot(ModelMapper::map<TestOrder>(object(json.constData())));
        QVariantMap defaults = snapshot(TestOrder{});
        // Guards against a misspelled member in a row, which would otherwise compare against an
        // invalid QVariant.
        QVERIFY2(defaults.contains(member), qPrintable(member));
        QCOMPARE(mapped.value(member), expected);
        defaults.insert(member, expected);
        QCOMPARE(mapped, defaults);
    }

    // Amounts in yuan read into integer cents.
    void money_data()
    {
        QTest::addColumn<QByteArray>("price");
        QTest::addColumn<qint64>("cents");
        // Yuan become cents: 6999 gives 699900. 0.29 gives 29, so the digits as written are used
        // rather than 0.29 times 100 in binary. 1.005 gives 101, although the double nearest 1.005
        // lies just below it.
        QTest::newRow("whole number 6999") << QByteArray("6999") << qint64(699900);
        QTest::newRow("text \"6999.50\"") << QByteArray(R"("6999.50")") << qint64(699950);
        QTest::newRow("double 0.29 without float error") << QByteArray("0.29") << qint64(29);
        QTest::newRow("double 1.005 rounds up") << QByteArray("1.005") << qint64(101);
        // 0.30000000000000004 gives 30 cents: the digits past the cent are rounded, not kept.
        // "0.125" gives 13 and "-6999.505" gives -699951, so halves round away from zero on both
        // sides.
        QTest::newRow("sum 0.1 + 0.2 as sent") << QByteArray("0.30000000000000004") << qint64(30);
        QTest::newRow("text \"0.1\"") << QByteArray(R"("0.1")") << qint64(10);
        QTest::newRow("text \"0.125\" rounds half away from zero") << QByteArray(R"("0.125")") << qint64(13);
        QTest::newRow("text with blanks") << QByteArray(R"(" 12.5 ")") << qint64(1250);
        QTest::newRow("zero") << QByteArray("0") << qint64(0);
        QTest::newRow("negative double") << QByteArray("-0.29") << qint64(-29);
        QTest::newRow("negative text") << QByteArray(R"("-6999.505")") << qint64(-699951);
        // 92233720368547758.07 yuan is exactly the largest qint64 in cents. One cent more,
        // "...58.08", keeps the default of -1. The whole number 92233720368547758 gives
        // 9223372036854775800.
        QTest::newRow("largest amount") << QByteArray(R"("92233720368547758.07")")
                                        << std::numeric_limits<qint64>::max();
        QTest::newRow("largest whole number") << QByteArray("92233720368547758") << qint64(9223372036854775800);
        QTest::newRow("huge text keeps default") << QByteArray(R"("92233720368547758.08")") << qint64(-1);
        QTest::newRow("huge number keeps default") << QByteArray("1e20") << qint64(-1);
        QTest::newRow("null keeps default") << QByteArray("null") << qint64(-1);
        QTest::newRow("\"abc\" keeps default") << QByteArray(R"("abc")") << qint64(-1);
        QTest::newRow("empty text keeps default") << QByteArray(R"("")") << qint64(-1);
        // Exponents are rejected in text, and so are booleans and objects. true keeps -1 here,
        // while true reads as 1 in an integer member.
        QTest::newRow("exponent text keeps default") << QByteArray(R"("1e3")") << qint64(-1);
        QTest::newRow("true keeps default") << QByteArray("true") << qint64(-1);
        QTest::newRow("object keeps default") << QByteArray(R"({"yuan": 1})") << qint64(-1);
    }

    void money()
    {
        QFETCH(QByteArray, price);
        QFETCH(qint64, cents);
        // The raw row text is spliced in as the value, for example {"price": "6999.50"}, so that
        // numbers, texts and null all arrive as the reply would send them.
        const QByteArray json = R"({"price": )" + price + "}";
        QCOMPARE(ModelMapper::map<TestOrder>(object(json.constData())).price, cents);
    }

    // A reply's number as a screen reads it from the reply turned into a variant map: whole numbers as they are, and
    // numbers no qint64 holds as none (the variant's own conversion gave the lowest qint64 for all of them).
    void numbersOfAVariantMap_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("has");
        QTest::addColumn<qint64>("integer");
        // integerPartOf gives no value for anything outside qint64 or not numeric, and
        // integerOrZeroOf turns that into 0. Fractions truncate toward zero, so 2.75 gives 2 and
        // -2.75 gives -2. The lowest qint64 is still held exactly. 9.3e18 is just above the
        // largest qint64, about 9.22e18, and gives none.
        QTest::newRow("whole number") << QByteArray("1700000000999") << true << qint64(1700000000999);
        QTest::newRow("lowest qint64") << QByteArray("-9223372036854775808") << true
                                       << std::numeric_limits<qint64>::min();
        QTest::newRow("fraction") << QByteArray("2.75") << true << qint64(2);
        QTest::newRow("negative fraction") << QByteArray("-2.75") << true << qint64(-2);
        QTest::newRow("1e300") << QByteArray("1e300") << false << qint64(0);
        QTest::newRow("-1e300") << QByteArray("-1e300") << false << qint64(0);
        QTest::newRow("just past qint64") << QByteArray("9.3e18") << false << qint64(0);
        // The text "42" reads as 42 and true as 1, while the texts "inf" and "nan" give none.
        QTest::newRow("numeric text") << QByteArray(R"("42")") << true << qint64(42);
        QTest::newRow("text \"inf\"") << QByteArray(R"("inf")") << false << qint64(0);
        QTest::newRow("text \"nan\"") << QByteArray(R"("nan")") << false << qint64(0);
        QTest::newRow("true") << QByteArray("true") << true << qint64(1);
        QTest::newRow("null") << QByteArray("null") << false << qint64(0);
        QTest::newRow("object") << QByteArray(R"({"n": 1})") << false << qint64(0);
    }

    void numbersOfAVariantMap()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, has);
        QFETCH(qint64, integer);
        const QVariantMap map = object((R"({"n": )" + json + "}").constData()).toVariantMap();
        const std::optional<qint64> read = integerPartOf(map.value(QStringLiteral("n")));
        QCOMPARE(read.has_value(), has);
        QCOMPARE(integerOrZeroOf(map.value(QStringLiteral("n"))), integer);
        // The same through a QJsonValue held in a variant, as a model's raw member keeps it.
        QCOMPARE(integerOrZeroOf(QVariant::fromValue(map.value(QStringLiteral("n")).toJsonValue())), integer);
    }

    // The second photo's file_name 2 becomes "2" and its width "1200" becomes 1200. The third
    // photo gives only a url, so its other members keep their defaults.
    void anArrayOfThreeNestedModels()
    {
        const QJsonObject reply = object(R"({"id": 9, "photos": [)"
                                         R"({"url": "img/1.jpg", "file_name": "IMG_1.jpg", "width": 1800},)"
                                         R"({"url": "img/2.jpg", "file_name": 2, "width": "1200"},)"
                                         R"({"url": "img/3.jpg"}]})");
        const TestOrder order = ModelMapper::map<TestOrder>(reply);
        QCOMPARE(order.ID, 9);
        QCOMPARE(order.photos.size(), 3);
        QCOMPARE(snapshot(order.photos[0]),
                 QVariantMap({{"url", "img/1.jpg"}, {"file_name", "IMG_1.jpg"}, {"width", 1800}}));
        QCOMPARE(snapshot(order.photos[1]),
                 QVariantMap({{"url", "img/2.jpg"}, {"file_name", "2"}, {"width", 1200}}));
        QCOMPARE(snapshot(order.photos[2]), QVariantMap({{"url", "img/3.jpg"}, {"file_name", ""}, {"width", 0}}));
    }

    // An order as the order list sends it: the customer's avatar comes from "wxCustomer" while the photographer's
    // object is missing.
    void aWholeOrderWithoutPhotographer()
    {
        // An unknown key is ignored, "state": "3004" reads as 3004, and a price of 6999 becomes
        // 699900 cents. With no "photographer" object at all, photographerName stays empty without
        // failing the mapping.
        const QJsonObject reply =
            object(R"({"id": 100234, "serial_num": "S1", "schedule_order_state": 2, "state": "3004", )"
                   R"("price": 6999, "has_remind": 0, "unknown_key": [1, 2], )"
                   R"("wxCustomer": {"nickname": "阿花", "avatar_url": "img/a.png"}, )"
                   R"("customer": {"name": "李娜", "phone": 13800138000}, "cover": {"url": "c.jpg"}})");
        const TestOrder order = ModelMapper::map<TestOrder>(reply);
        QCOMPARE(order.ID, 100234);
        QCOMPARE(order.schedule_order_state, QStringLiteral("2"));
        QCOMPARE(order.state, 3004);
        QCOMPARE(order.price, 699900);
        QCOMPARE(order.nickname, QStringLiteral("阿花"));
        QCOMPARE(order.customerName, QStringLiteral("李娜"));
        QCOMPARE(order.photographerName, QString());
        // One object read by a nested model and by a dotted path.
        QCOMPARE(order.cover.url, QStringLiteral("c.jpg"));
        QCOMPARE(order.coverUrl, QStringLiteral("c.jpg"));
    }

    void aListOfModels()
    {
        // mapList skips every entry that is not an object, so five entries give three orders. The
        // text id "2" is read as 2.
        const QJsonArray array = object(R"({"datas": [{"id": 1}, "junk", {"id": "2"}, null, {"id": 3}]})")
                                     .value("datas")
                                     .toArray();
        QList<qint64> ids;
        for (const TestOrder &order : ModelMapper::mapList<TestOrder>(array))
            ids << order.ID;
        QCOMPARE(ids, QList<qint64>({1, 2, 3}));

        // Whatever is not an array gives no models; whatever is not an object gives a default model.
        QVERIFY(ModelMapper::mapList<TestOrder>(QJsonValue(QJsonObject{{"id", 1}})).isEmpty());
        QVERIFY(ModelMapper::mapList<TestOrder>(QJsonValue()).isEmpty());
        // map, given something other than an object, returns a model equal to a default one.
        QCOMPARE(snapshot(ModelMapper::map<TestOrder>(QJsonValue(QJsonArray{1, 2}))), snapshot(TestOrder{}));
        QCOMPARE(ModelMapper::map<TestOrder>(QJsonValue(QJsonObject{{"id", 5}})).ID, 5);
    }

    // An object with many more keys than the model has fields: only the model's own keys are read.
    void aLargeObjectGivesOnlyTheModelsKeys()
    {
        // Sixty keys unknown to the model are present next to the real ones. The mapper reads only
        // the model's fields, and give_type, absent here, keeps 1.
        QJsonObject reply;
        for (int i = 0; i < 60; ++i)
            reply.insert(QStringLiteral("extra_%1").arg(i), i);
        reply.insert("id", "77");
        reply.insert("price", 0.29);
        reply.insert("customer", QJsonObject{{"name", "李娜"}, {"phone", 1}});
        reply.insert("photos", QJsonArray{QJsonObject{{"url", "a.jpg"}}});
        const TestOrder order = ModelMapper::map<TestOrder>(reply);
        QCOMPARE(order.ID, 77);
        QCOMPARE(order.price, 29);
        QCOMPARE(order.customerName, QStringLiteral("李娜"));
        QCOMPARE(order.photos.size(), 1);
        QCOMPARE(order.give_type, 1);

        // The same large object mapped as a photo takes only url and width. file_name is absent,
        // so it stays empty.
        QJsonObject photo = reply;
        photo.insert("url", "b.jpg");
        photo.insert("width", 640);
        QCOMPARE(snapshot(ModelMapper::map<TestPhoto>(photo)),
                 QVariantMap({{"url", "b.jpg"}, {"file_name", ""}, {"width", 640}}));
    }

    // Filling an existing model changes only the members the object has values for.
    void fillingKeepsWhatTheObjectLacks()
    {
        // fill writes into an existing model. A null value counts as no value, so "kept" survives
        // while state is overwritten with 3002.
        TestOrder order;
        order.serial_num = "kept";
        order.state = 3001;
        ModelMapper::fill(order, object(R"({"state": 3002, "serial_num": null})"));
        QCOMPARE(order.serial_num, QStringLiteral("kept"));
        QCOMPARE(order.state, 3002);
    }
};

QTEST_GUILESS_MAIN(TestModelMapper)
#include "tst_modelmapper.moc"
