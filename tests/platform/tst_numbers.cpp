// Counts as the screens show them: whole numbers, never below 0, and no number for one that no qint64 holds.
#include "platform/numbers.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Each data row pairs a count as a reply writes it with the text the screens show. An empty
// expected text means no number at all. The same row also checks the optional count and a
// QVariantMap read.
class TestNumbers : public QObject
{
    Q_OBJECT
private slots:
    void displayCounts_data()
    {
        QTest::addColumn<QByteArray>("json");   // the count as a reply writes it; empty: left out
        QTest::addColumn<QString>("shown");
        QTest::newRow("12") << QByteArray("12") << "12";
        // Counts sent as text are read as numbers too, and spaces around the digits do not stop
        // the read.
        QTest::newRow("12 as text") << QByteArray("\" 12 \"") << "12";
        // A fraction is dropped, not rounded: 12.7 shows as 12.
        QTest::newRow("12.7") << QByteArray("12.7") << "12";
        QTest::newRow("1e3 as text") << QByteArray("\"1e3\"") << "1000";
        QTest::newRow("the most a qint64 holds") << QByteArray("9223372036854775807") << "9223372036854775807";
        // 9223372036854775807 is the most a qint64 holds. It still shows, both as a number and as
        // text.
        QTest::newRow("the same as text") << QByteArray("\"9223372036854775807\"") << "9223372036854775807";
        // One past the qint64 maximum gives no number, so it shows as empty text rather than a
        // clamped or wrapped value.
        QTest::newRow("one more as text") << QByteArray("\"9223372036854775808\"") << "";
        QTest::newRow("1e19") << QByteArray("1e19") << "";
        QTest::newRow("1e300") << QByteArray("1e300") << "";
        QTest::newRow("NaN") << QByteArray("\"NaN\"") << "";
        QTest::newRow("inf") << QByteArray("\"inf\"") << "";
        // Negatives clamp to 0 even when their size is out of range. -1e19 and -inf show 0, while
        // 1e19 and inf show nothing.
        QTest::newRow("-3") << QByteArray("-3") << "0";
        QTest::newRow("-3 as text") << QByteArray("\"-3\"") << "0";
        QTest::newRow("-1e19") << QByteArray("-1e19") << "0";
        QTest::newRow("-inf") << QByteArray("\"-inf\"") << "0";
        QTest::newRow("0") << QByteArray("0") << "0";
        // Null, a missing key, a word, a boolean and an object all fall back to 0 rather than to
        // no number.
        QTest::newRow("null") << QByteArray("null") << "0";
        QTest::newRow("missing") << QByteArray() << "0";
        QTest::newRow("a word") << QByteArray("\"many\"") << "0";
        QTest::newRow("true") << QByteArray("true") << "0";
        QTest::newRow("an object") << QByteArray("{}") << "0";
    }
    void displayCounts()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, shown);
        const QJsonObject reply =
            QJsonDocument::fromJson("{" + (json.isEmpty() ? QByteArray() : "\"count\":" + json) + "}").object();
        // Without this guard, a row whose JSON fails to parse would pass as missing and show 0.
        QVERIFY(json.isEmpty() || reply.contains("count"));
        const QJsonValue value = reply.value("count");
        QCOMPARE(displayCountText(value), shown);
        // The optional and the text agree: no value exactly when the text is empty.
        QCOMPARE(displayCount(value).has_value(), !shown.isEmpty());
        // A reply read into a QVariantMap, as the works list holds it, reads the same.
        QCOMPARE(displayCountText(reply.toVariantMap().value("count")), shown);
    }

    void sumsOfCounts_data()
    {
        QTest::addColumn<QJsonValue>("a");
        QTest::addColumn<QJsonValue>("b");
        QTest::addColumn<QString>("sum");
        QTest::newRow("120 and 35") << QJsonValue(120) << QJsonValue(35) << "155";
        // -3 counts as 0, so the sum is 35.
        QTest::newRow("-3 and 35") << QJsonValue(-3) << QJsonValue(35) << "35";
        QTest::newRow("one too large") << QJsonValue(1e19) << QJsonValue(35) << "";
        QTest::newRow("a total beyond qint64")
            << QJsonValue(qint64(9'000'000'000'000'000'000)) << QJsonValue(qint64(9'000'000'000'000'000'000)) << "";
    }
    void sumsOfCounts()
    {
        QFETCH(QJsonValue, a);
        QFETCH(QJsonValue, b);
        QFETCH(QString, sum);
        // Each side goes through displayCount first, so a side with no number leaves the whole sum
        // without one.
        QCOMPARE(displayCountText(displayCountSum(displayCount(a), displayCount(b))), sum);
    }
};

// The GUI-less main is enough here, since only JSON and text helpers run.
QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
