// The order records as the mapper fills them from the server's JSON, and the shoot day of the order rows.
#include "orders/LVAddScheduleOrderModel.h"
#include "orders/LVOrderImageModel.h"
#include "orders/LVOrderManagementModel.h"
#include "orders/LVOrderSeriesListModel.h"
#include "orders/LVOrderTime.h"
#include "orders/LVOrderWorksDetailsModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// Parses the text as a JSON document and returns its top-level object; text that is malformed or
// whose top level is not an object yields an empty object, which the mapper then reads as an order
// with every key absent.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// One order with every top-level key and all three nested objects filled; price 6999 and deposit
// 1000 are read as 699900 and 100000, that is, in hundredths.
const char *kFullOrder = "{ \"id\": 2001, \"serial_num\": \"LV2026002001\", \"extract_code\": \"845919\", \"user_id\": 10001, \"state\": 3001, \"schedule_order_state\": \"1\", \"create_time\": \"2024-05-01T08:00:00.000+0800\", \"execute_time\": \"2024-05-10T09:00:00.000+0800\", \"execute_address\": \"西溪湿地\", \"execute_remarks\": \"带玩具\", \"series_name\": \"森系婚纱\", \"series_cover_url\": \"http://img/set.jpg\", \"price\": 6999, \"deposit\": 1000, \"cancel_reason\": \"\", \"work_id\": 77, \"customer_evaluate\": \"很好\", \"has_remind\": true, \"wxCustomer\": {\"nickname\": \"思远\", \"avatar_url\": \"http://img/wx.jpg\", \"country\": \"中国\", \"province\": \"浙江\", \"city\": \"杭州\"}, \"customer\": {\"name\": \"陈思远\", \"phone\": \"13571234560\", \"delivery_address\": \"文三路 138 号\", \"location\": \"杭州\"}, \"photographer\": {\"user_name\": \"林小满\", \"avatar_url\": \"http://img/me.jpg\"} }";

} // namespace

// Each slot maps JSON through ModelMapper and compares the resulting fields; the last pair checks
// LVOrderTime::listDayText on its own.
class TestOrderModel : public QObject
{
    Q_OBJECT

private slots:
    // Checks that the nested objects are flattened onto the record: wxCustomer gives nickname,
    // avatar_url and city, customer's name becomes customerName, and photographer's user_name and
    // avatar_url become photographerName and photographerAvatar_url, while top-level "id" lands in
    // ID.
    void fullOrder()
    {
        const auto o = ModelMapper::map<LVOrderManagementModel>(json(kFullOrder));
        QCOMPARE(o.ID, qint64(2001));
        QCOMPARE(o.user_id, qint64(10001));
        QCOMPARE(o.state, qint64(3001));
        QCOMPARE(o.serial_num, QStringLiteral("LV2026002001"));
        QCOMPARE(o.extract_code, QStringLiteral("845919"));
        QCOMPARE(o.schedule_order_state, QStringLiteral("1"));
        // Amounts are scaled by 100: 6999 becomes 699900 and 1000 becomes 100000.
        QCOMPARE(o.price, qint64(699900));
        QCOMPARE(o.deposit, qint64(100000));
        QCOMPARE(o.work_id, qint64(77));
        QVERIFY(o.has_remind);
        QCOMPARE(o.nickname, QStringLiteral("思远"));
        QCOMPARE(o.avatar_url, QStringLiteral("http://img/wx.jpg"));
        QCOMPARE(o.city, QStringLiteral("杭州"));
        QCOMPARE(o.customerName, QStringLiteral("陈思远"));
        QCOMPARE(o.phone, QStringLiteral("13571234560"));
        QCOMPARE(o.delivery_address, QStringLiteral("文三路 138 号"));
        QCOMPARE(o.location, QStringLiteral("杭州"));
        QCOMPARE(o.photographerName, QStringLiteral("林小满"));
        QCOMPARE(o.photographerAvatar_url, QStringLiteral("http://img/me.jpg"));
        QCOMPARE(o.series_name, QStringLiteral("森系婚纱"));
        QCOMPARE(o.customer_evaluate, QStringLiteral("很好"));
    }

    // Dropping the photographer object must empty only the two photographer fields.
    void withoutPhotographer()
    {
        QJsonObject order = json(kFullOrder);
        order.remove("photographer");
        const auto o = ModelMapper::map<LVOrderManagementModel>(order);
        QVERIFY(o.photographerName.isEmpty());
        QVERIFY(o.photographerAvatar_url.isEmpty());
        // The customer's avatar comes from the WeChat profile, not from the photographer.
        QCOMPARE(o.avatar_url, QStringLiteral("http://img/wx.jpg"));
    }

    // Each row replaces one nested object with null, a string or an array, or removes it; an
    // Undefined value marks the removal row.
    void nestedObjectsMissingOrNull_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("wxCustomer null") << "wxCustomer" << QJsonValue(QJsonValue::Null);
        QTest::newRow("wxCustomer absent") << "wxCustomer" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("wxCustomer a text") << "wxCustomer" << QJsonValue("张三");
        QTest::newRow("customer null") << "customer" << QJsonValue(QJsonValue::Null);
        QTest::newRow("customer a list") << "customer" << QJsonValue(QJsonArray{1, 2});
    }

    // The fields that come from the replaced object must all be empty, while the other object's
    // fields, all filled in kFullOrder, must stay filled and the top-level id must still map.
    void nestedObjectsMissingOrNull()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QJsonObject order = json(kFullOrder);
        // The Undefined row stands for an absent key, so the key is removed rather than set.
        if (value.isUndefined())
            order.remove(key);
        else
            order.insert(key, value);
        const auto o = ModelMapper::map<LVOrderManagementModel>(order);
        const QStringList wx{o.nickname, o.avatar_url, o.country, o.province, o.city};
        const QStringList customer{o.customerName, o.phone, o.delivery_address, o.location};
        // The row's key is either "wxCustomer" or "customer", so it decides which list must be
        // empty and which must stay filled.
        const QStringList &emptied = key == "wxCustomer" ? wx : customer;
        const QStringList &kept = key == "wxCustomer" ? customer : wx;
        for (const QString &field : emptied)
            QVERIFY(field.isEmpty());
        for (const QString &field : kept)
            QVERIFY(!field.isEmpty());
        QCOMPARE(o.ID, qint64(2001));
    }

    // Each row's JSON holds only the keys under test, so every other expected value is the
    // default: an empty string or 0.
    void valuesConvert_data()
    {
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<QString>("scheduleState");
        QTest::addColumn<qint64>("price");
        QTest::addColumn<qint64>("deposit");
        QTest::addColumn<qint64>("state");
        // A numeric schedule_order_state becomes its text, 2 giving "2".
        QTest::newRow("schedule state a number") << QByteArray("{\"schedule_order_state\": 2}") << "2" << qint64(0)
                                                 << qint64(0) << qint64(0);
        QTest::newRow("whole yuan") << QByteArray("{\"price\": 6999, \"deposit\": 0}") << "" << qint64(699900)
                                    << qint64(0) << qint64(0);
        // 6999.5 × 100 gives 699950, so a fraction of a yuan is kept rather than dropped.
        QTest::newRow("half a yuan") << QByteArray("{\"price\": 6999.5}") << "" << qint64(699950) << qint64(0)
                                     << qint64(0);
        // Numbers given as text are parsed too: "6999.50" gives 699950 and "100" gives 10000.
        QTest::newRow("decimal text") << QByteArray("{\"price\": \"6999.50\", \"deposit\": \"100\"}") << "" << qint64(699950)
                                      << qint64(10000) << qint64(0);
        // 0.29 has no exact binary form, and 0.29 × 100 in double arithmetic falls just below 29,
        // so this row expects rounding rather than truncation.
        QTest::newRow("0.29 is 29 cents, not 28") << QByteArray("{\"price\": 0.29}") << "" << qint64(29) << qint64(0)
                                                  << qint64(0);
        QTest::newRow("state as text") << QByteArray("{\"state\": \"3004\"}") << "" << qint64(0) << qint64(0)
                                       << qint64(3004);
        // A value of the wrong type leaves its field at the default: text that is not a number, an
        // array, an object and null all give 0 or an empty string.
        QTest::newRow("mistyped keep defaults")
            << QByteArray("{\"price\": \"abc\", \"deposit\": [1], \"state\": {}, \"schedule_order_state\": null}") << ""
            << qint64(0) << qint64(0) << qint64(0);
    }

    void valuesConvert()
    {
        QFETCH(QByteArray, order);
        QFETCH(QString, scheduleState);
        QFETCH(qint64, price);
        QFETCH(qint64, deposit);
        QFETCH(qint64, state);
        // constData() returns text that ends in a terminating NUL, which is what json() expects.
        const auto o = ModelMapper::map<LVOrderManagementModel>(json(order.constData()));
        QCOMPARE(o.schedule_order_state, scheduleState);
        QCOMPARE(o.price, price);
        QCOMPARE(o.deposit, deposit);
        QCOMPARE(o.state, state);
    }

    // The series list holds one object and one bare number; only the object is mapped, so the size
    // is 1. Its numeric id becomes the text "301", "1999.9" becomes 199990 and 500 becomes 50000.
    void smallRecords()
    {
        const auto series = ModelMapper::mapList<LVOrderSeriesListModel>(QJsonValue(
            QJsonArray{json("{\"id\": 301, \"name\": \"森系\", \"price\": \"1999.9\", \"deposit\": 500}"), QJsonValue(3)}));
        QCOMPARE(series.size(), 1);
        QCOMPARE(series.first().ID, QStringLiteral("301"));
        QCOMPARE(series.first().price, qint64(199990));
        QCOMPARE(series.first().deposit, qint64(50000));
        // A numeric id and a numeric extract_code are both read as text.
        const auto added = ModelMapper::map<LVAddScheduleOrderModel>(json("{\"id\": 2041, \"extract_code\": 12345}"));
        QCOMPARE(added.orderID, QStringLiteral("2041"));
        QCOMPARE(added.extract_code, QStringLiteral("12345"));
        const auto work = ModelMapper::map<LVOrderWorksDetailsModel>(json("{\"isVerify\": 2, \"title\": \"婚纱\"}"));
        QCOMPARE(work.isVerify, QStringLiteral("2"));
        QCOMPARE(work.title, QStringLiteral("婚纱"));
        // A null file_name leaves the field empty.
        const auto photo = ModelMapper::map<LVOrderImageModel>(json("{\"url\": \"http://a\", \"file_name\": null}"));
        QCOMPARE(photo.url, QStringLiteral("http://a"));
        QVERIFY(photo.file_name.isEmpty());
    }

    // Expected days are written yyyy/MM/dd and match the instant read at UTC+8. For example, 16:30
    // UTC is 00:30 on the next day at +08:00, and 20:00 at -05:00 is 01:00 UTC, which is 09:00 on
    // 1 January at +08:00.
    void shootDay_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("day");
        QTest::newRow("16:30 UTC is the next day") << "2024-05-10T16:30:00.000+0000" << "2024/05/11";
        QTest::newRow("15:59 UTC is the same day") << "2024-05-10T15:59:59.999+0000" << "2024/05/10";
        QTest::newRow("Z form") << "2024-05-10T16:30:00.000Z" << "2024/05/11";
        QTest::newRow("+08:00 form") << "2024-05-10T00:30:00.000+08:00" << "2024/05/10";
        QTest::newRow("+0800 form") << "2024-12-31T23:59:00.000+0800" << "2024/12/31";
        QTest::newRow("west of UTC") << "2024-12-31T20:00:00.000-0500" << "2025/01/01";
        // Empty text, a date without a time, a time without an offset, free text and 30 February
        // each give empty text.
        QTest::newRow("absent") << "" << "";
        QTest::newRow("date only") << "2024-05-10" << "";
        QTest::newRow("no offset") << "2024-05-10T16:30:00.000" << "";
        QTest::newRow("not a date") << "明天下午" << "";
        QTest::newRow("impossible day") << "2024-02-30T10:00:00.000+0800" << "";
    }

    void shootDay()
    {
        QFETCH(QString, time);
        QFETCH(QString, day);
        QCOMPARE(LVOrderTime::listDayText(time), day);
    }
};

// Runs the tests without a widget application, since none of them shows anything.
QTEST_GUILESS_MAIN(TestOrderModel)
#include "tst_ordermodel.moc"
