/*
 * Checks how schedule replies from the server become day records. CalendarDateModel::listFromDatas
 * reads the "datas" value into records. ScheduleCalendarDays::fromRecords sorts a window of days
 * into unconfirmed, confirmed and closed lists. emptyRecordForDay builds a record for a day the
 * server left out. Each slot builds its input from literal JSON.
 */
#include "schedule/CalendarDateModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// Takes "datas" out of a whole reply. Text that does not parse gives an empty object, so the
// result is then undefined, as for a reply with no "datas" key.
QJsonValue datasOf(const char *json)
{
    return QJsonDocument::fromJson(json).object().value(QStringLiteral("datas"));
}

} // namespace

class TestCalendarDateRecords : public QObject
{
    Q_OBJECT
private slots:
    void recordsAndTheirOrders()
    {
        // The second record has only a date, so the defaults can be seen. The first record's
        // orders array mixes an object with a plain string.
        const QList<CalendarDateModel> records = CalendarDateModel::listFromDatas(datasOf(R"({"status":"success",)"
            R"("datas":[{"id":71,"schedule_date":"2016-05-17T00:00:00.000+0800","open_count":3,"confirm_count":1,)"
            R"("order_id":[2005,"2006"],"schedule_state":2,)"
            R"("orders":[{"id":2005,"state":3004,"serial_num":"S1","execute_time":"2016-05-17T15:30:00.000+0800",)"
            R"("customer_name":"林","avatar_url":"http://a/1.png"},"not an order"]},)"
            R"({"id":72,"schedule_date":"2016-05-18T00:00:00.000+0800"}]})"));
        QCOMPARE(records.size(), 2);
        const CalendarDateModel &first = records.first();
        QCOMPARE(first.ID, 71);
        QCOMPARE(first.open_count, 3);
        QCOMPARE(first.confirm_count, 1);
        QCOMPARE(first.order_id.size(), 2);
        // Order ids stay as the JSON gave them, so the second is still the text "2006".
        QCOMPARE(first.order_id.at(1).toString(), QStringLiteral("2006"));
        QCOMPARE(first.schedule_state, 2);
        // The string entry in orders is skipped, and only the object becomes an order.
        QCOMPARE(first.orders.size(), 1);
        QCOMPARE(first.orders.first().ID, quint64(2005));
        QCOMPARE(first.orders.first().state, 3004);
        QCOMPARE(first.orders.first().customer_name, QStringLiteral("林"));
        QCOMPARE(first.day(), QDate(2016, 5, 17));
        // A record without schedule_state reads as 0 and is not booked.
        QCOMPARE(records.at(1).schedule_state, 0);
        QVERIFY(!records.at(1).isBooked());
    }

    // These are four shapes of "datas" that are not an array, and each must give no records.
    void datasThatIsNoList_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("a message") << QByteArray(R"({"status":"failure","datas":"请先登录"})");
        QTest::newRow("null") << QByteArray(R"({"status":"success","datas":null})");
        QTest::newRow("an object") << QByteArray(R"({"status":"success","datas":{"id":1}})");
        QTest::newRow("missing") << QByteArray(R"({"status":"success"})");
    }
    void datasThatIsNoList()
    {
        QFETCH(QByteArray, reply);
        QVERIFY(CalendarDateModel::listFromDatas(datasOf(reply.constData())).isEmpty());
    }

    void dayListsOfTheCalendar()
    {
        const QList<CalendarDateModel> records = CalendarDateModel::listFromDatas(datasOf(R"({"datas":[)"
            R"({"schedule_date":"2016-05-17T00:00:00.000+0800","schedule_state":1},)"
            R"({"schedule_date":"2016-05-18T00:00:00.000+0800","schedule_state":2},)"
            R"({"schedule_date":"2016-05-19T00:00:00.000+0800","schedule_state":3},)"
            R"({"schedule_date":"2016-05-20T00:00:00.000+0800","schedule_state":0,"orders":[{"id":1,"state":3004}]},)"
            R"({"schedule_date":"2016-05-21T00:00:00.000+0800"},)"
            R"({"schedule_date":"21 May","schedule_state":2}]})"));
        // The window runs from the 17th to the 23rd. State 1 gives unconfirmed, and states 2 and 3
        // give confirmed. Closed gets only window days with no readable record, here the 22nd and
        // 23rd.
        const ScheduleCalendarDays days = ScheduleCalendarDays::fromRecords(records, QDate(2016, 5, 17), QDate(2016, 5, 23));
        QCOMPARE(days.unconfirmed, QList<QDate>{QDate(2016, 5, 17)});
        QCOMPARE(days.confirmed, (QList<QDate>{QDate(2016, 5, 18), QDate(2016, 5, 19)}));
        // Open days whatever their orders say; the unreadable record is in no list.
        QCOMPARE(days.closed, (QList<QDate>{QDate(2016, 5, 22), QDate(2016, 5, 23)}));
    }

    void emptyRecordOfAnUnlistedDay()
    {
        const CalendarDateModel record = CalendarDateModel::emptyRecordForDay(QDate(2016, 5, 22));
        QCOMPARE(record.open_count, 0);
        QCOMPARE(record.day(), QDate(2016, 5, 22));
        // Only the text up to the milliseconds is fixed, so the zone suffix is left open.
        QVERIFY(record.schedule_date.startsWith(QStringLiteral("2016-05-22T00:00:00.000")));
    }
};

// Runs without a GUI application, since these checks touch only data types.
QTEST_GUILESS_MAIN(TestCalendarDateRecords)
#include "tst_calendardaterecords.moc"
