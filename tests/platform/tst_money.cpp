// Money in integer cents: server amounts read without float error, display texts, and the strict reading of typed
// amounts.
#include "platform/money.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QTest>

class TestMoney : public QObject
{
    Q_OBJECT
private slots:
    // Each row pairs a JSON value with the cents Money::fromJsonOrZero must return. Anything it
    // cannot read as an amount gives 0, and so does any amount too large for a qint64 count of
    // cents.
    void fromJson_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<qint64>("cents");
        // 0.125 yuan is 12.5 cents, and the half goes away from zero to 13. The negative row,
        // -0.05, must come out as exactly -5.
        QTest::newRow("an eighth rounds half away from zero") << QJsonValue(0.125) << qint64(13);
        // The double nearest to 1.005 lies just below it, so rounding that binary value would give
        // 100 cents. The expected 101 needs the amount rounded as it is written, and 2.675 → 268
        // checks the same thing.
        QTest::newRow("1.005 is the amount written, not its binary neighbour") << QJsonValue(1.005) << qint64(101);
        QTest::newRow("2.675") << QJsonValue(2.675) << qint64(268);
        QTest::newRow("a million with cents") << QJsonValue(1234567.89) << qint64(123456789);
        QTest::newRow("a whole amount") << QJsonValue(6999) << qint64(699900);
        QTest::newRow("a text") << QJsonValue(QStringLiteral("12.5")) << qint64(1250);
        QTest::newRow("negative") << QJsonValue(-0.05) << qint64(-5);
        QTest::newRow("null is zero") << QJsonValue(QJsonValue::Null) << qint64(0);
        QTest::newRow("letters are zero") << QJsonValue(QStringLiteral("abc")) << qint64(0);
        QTest::newRow("an object is zero") << QJsonValue(QJsonObject{}) << qint64(0);
        // 1e300 yuan has no qint64 count of cents, since the largest is about 9.2e18. It must fall
        // back to 0 rather than to a clamped or wrapped number.
        QTest::newRow("beyond cents is zero") << QJsonValue(1e300) << qint64(0);
    }
    void fromJson()
    {
        QFETCH(QJsonValue, value);
        QFETCH(qint64, cents);
        QCOMPARE(Money::fromJsonOrZero(value), cents);
    }

    // Money::display always writes two decimals, with a minus sign for negatives. Money::wholeYuan
    // drops the cents toward zero: -199 gives -1.99 and -1, and -5 gives -0.05 and 0, not -1.
    void display_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("wholeYuan");
        QTest::newRow("12.50") << qint64(1250) << QStringLiteral("12.50") << QStringLiteral("12");
        QTest::newRow("whole") << qint64(200000) << QStringLiteral("2000.00") << QStringLiteral("2000");
        QTest::newRow("zero") << qint64(0) << QStringLiteral("0.00") << QStringLiteral("0");
        QTest::newRow("a cent") << qint64(1) << QStringLiteral("0.01") << QStringLiteral("0");
        QTest::newRow("negative cents") << qint64(-5) << QStringLiteral("-0.05") << QStringLiteral("0");
        QTest::newRow("negative with cents") << qint64(-199) << QStringLiteral("-1.99") << QStringLiteral("-1");
        // The absolute value of the qint64 minimum does not fit in a qint64, yet both texts must
        // carry all its digits: 9223372036854775808 cents is 92233720368547758 yuan and 08 cents.
        QTest::newRow("the most negative")
            << std::numeric_limits<qint64>::min() << QStringLiteral("-92233720368547758.08")
            << QStringLiteral("-92233720368547758");
    }
    void display()
    {
        QFETCH(qint64, cents);
        QFETCH(QString, display);
        QFETCH(QString, wholeYuan);
        QCOMPARE(Money::display(cents), display);
        QCOMPARE(Money::wholeYuan(cents), wholeYuan);
    }

    // What a screen shows of an amount: its cents when it has any, whole yuan as they are, and no number for one that
    // no amount of cents holds.
    void shownAmounts_data()
    {
        // yuanOf writes a whole amount without decimals (2000 → ￥2000) but keeps two decimals when
        // there are cents, while displayOf always shows two. Both give an empty text for an amount
        // that has no value in cents.
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("yuan");      // yuanOf, after "￥"
        QTest::addColumn<QString>("display");   // displayOf, after "￥"
        QTest::newRow("0.01") << QJsonValue(0.01) << "￥0.01" << "￥0.01";
        QTest::newRow("0.29") << QJsonValue(0.29) << "￥0.29" << "￥0.29";
        QTest::newRow("2000") << QJsonValue(2000) << "￥2000" << "￥2000.00";
        QTest::newRow("3280.50") << QJsonValue(3280.5) << "￥3280.50" << "￥3280.50";
        QTest::newRow("6999.50 as text") << QJsonValue("6999.50") << "￥6999.50" << "￥6999.50";
        QTest::newRow("-1.99") << QJsonValue(-1.99) << "￥-1.99" << "￥-1.99";
        QTest::newRow("0") << QJsonValue(0) << "￥0" << "￥0.00";
        // 1e20 yuan would be 1e22 cents, past the qint64 limit near 9.2e18, so nothing is shown.
        // The written-out form and the texts inf and NaN end the same way.
        QTest::newRow("1e20") << QJsonValue(1e20) << "" << "";
        QTest::newRow("1e20 written out") << QJsonValue("100000000000000000000") << "" << "";
        QTest::newRow("inf as text") << QJsonValue("inf") << "" << "";
        QTest::newRow("NaN as text") << QJsonValue("NaN") << "" << "";
        QTest::newRow("null is 0") << QJsonValue(QJsonValue::Null) << "￥0" << "￥0.00";
        QTest::newRow("missing is 0") << QJsonValue(QJsonValue::Undefined) << "￥0" << "￥0.00";
        QTest::newRow("a word is 0") << QJsonValue("lots") << "￥0" << "￥0.00";
        QTest::newRow("an object is 0") << QJsonValue(QJsonObject{}) << "￥0" << "￥0.00";
    }
    void shownAmounts()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, yuan);
        QFETCH(QString, display);
        QCOMPARE(Money::yuanOf(value, QStringLiteral("￥")), yuan);
        QCOMPARE(Money::displayOf(value, QStringLiteral("￥")), display);
        // An empty expected yuan text means shownFromJson must return no value, and any other text
        // means it must return one.
        QCOMPARE(Money::shownFromJson(value).has_value(), !yuan.isEmpty());
    }

    // Money::parseTyped keeps the input, trimmed of surrounding blanks, as text whatever the
    // verdict. It sets cents only when the error is None; otherwise cents stay 0.
    void parseTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("error");
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("sent");
        const int none = int(Money::TypedError::None);
        const int missing = int(Money::TypedError::Missing);
        const int malformed = int(Money::TypedError::Malformed);
        QTest::newRow("whole") << "12" << none << qint64(1200) << "12";
        QTest::newRow("blanks around are dropped") << " 12.50 " << none << qint64(1250) << "12.50";
        QTest::newRow("one decimal") << "0.5" << none << qint64(50) << "0.5";
        QTest::newRow("a cent") << "0.01" << none << qint64(1) << "0.01";
        // Missing covers input that holds no positive amount: nothing, blanks, zero in any form, a
        // negative, letters only, or digits outside ASCII such as full-width ones.
        QTest::newRow("empty") << "" << missing << qint64(0) << "";
        QTest::newRow("blank") << "   " << missing << qint64(0) << "";
        QTest::newRow("zero") << "0" << missing << qint64(0) << "0";
        QTest::newRow("zero with cents") << "0.00" << missing << qint64(0) << "0.00";
        QTest::newRow("negative") << "-1" << missing << qint64(0) << "-1";
        QTest::newRow("letters") << "abc" << missing << qint64(0) << "abc";
        // Malformed covers input that starts like a number but breaks the form of ASCII digits
        // with at most two decimals and digits on both sides of the point. A plus sign, a comma or
        // an exponent also make it malformed.
        QTest::newRow("letters after a number") << "12abc" << malformed << qint64(0) << "12abc";
        QTest::newRow("three decimals") << "1.234" << malformed << qint64(0) << "1.234";
        QTest::newRow("an exponent") << "1e5" << malformed << qint64(0) << "1e5";
        QTest::newRow("a point without decimals") << "12." << malformed << qint64(0) << "12.";
        QTest::newRow("no whole part") << ".5" << malformed << qint64(0) << ".5";
        QTest::newRow("a plus sign") << "+5" << malformed << qint64(0) << "+5";
        QTest::newRow("a comma") << "1,000" << malformed << qint64(0) << "1,000";
        QTest::newRow("full-width digits") << QStringLiteral("１２") << missing << qint64(0) << QStringLiteral("１２");
        // Forty nines are digits only, but far more than a qint64 count of cents can hold (about
        // 19 digits). The row expects Malformed rather than an overflowed amount.
        QTest::newRow("too long") << QString(40, QLatin1Char('9')) << malformed << qint64(0)
                                  << QString(40, QLatin1Char('9'));
    }
    void parseTyped()
    {
        QFETCH(QString, typed);
        QFETCH(int, error);
        QFETCH(qint64, cents);
        QFETCH(QString, sent);
        const Money::Typed result = Money::parseTyped(typed);
        QCOMPARE(int(result.error), error);
        QCOMPARE(result.cents, cents);
        QCOMPARE(result.text, sent);
    }
};

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
