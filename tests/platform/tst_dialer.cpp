// The dialer stand-in: what reaches the "tel:" URL of a number, and what a dialled number leaves behind.
#include "platform/dialer.h"
#include "platform/hud.h"
#include "testapp.h"

// Tests for the dialer: Dialer::telURL must reduce a number to its ASCII digits plus one leading
// plus, or to an empty URL when no digit is left, and Dialer::dial must record that URL and show
// its digits in the HUD.
class TestDialer : public QObject
{
    Q_OBJECT

private slots:
    // Dialled URLs are cleared after each test, so the single URL that
    // dialRecordsAndNamesTheNumber counts comes only from its own dial.
    void cleanup() { Dialer::clearDialedURLs(); }

    void telURLKeepsOnlyTheDigits_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("url");
        QTest::newRow("mobile") << "13571234560" << "tel:13571234560";
        QTest::newRow("landline with dash and space") << "0571-8888 1234" << "tel:057188881234";
        // Spaces before the plus do not stop it from counting as leading, so "  +86 (135)
        // 7123-4560" becomes "tel:+8613571234560".
        QTest::newRow("leading plus kept") << "  +86 (135) 7123-4560" << "tel:+8613571234560";
        QTest::newRow("plus inside is dropped") << "135+71234560" << "tel:13571234560";
        QTest::newRow("URL parts are dropped") << "1/2?3#4;5@6%7" << "tel:1234567";
        QTest::newRow("full-width digits are not ASCII") << "１３５" << "";
        QTest::newRow("only letters") << "稍后告知" << "";
        QTest::newRow("empty") << "" << "";
    }
    void telURLKeepsOnlyTheDigits()
    {
        QFETCH(QString, number);
        QFETCH(QString, url);
        const QUrl tel = Dialer::telURL(number);
        QCOMPARE(tel.toString(), url);
        // Rows that expect an empty URL skip the scheme and validity checks.
        if (!url.isEmpty()) {
            QCOMPARE(tel.scheme(), QStringLiteral("tel"));
            QVERIFY(tel.isValid());
        }
    }

    void dialRecordsAndNamesTheNumber()
    {
        TestApp app;
        QVERIFY(Dialer::dial("0571-8888 1234"));
        QCOMPARE(Dialer::dialedURLs(), QList<QUrl>{QUrl("tel:057188881234")});
        QVERIFY(HUD::text().contains("057188881234"));
        // A number made only of dashes has no digits, so dial fails and records nothing, and the
        // list keeps its one URL.
        QVERIFY(!Dialer::dial("---"));
        QCOMPARE(Dialer::dialedURLs().size(), 1);
    }
};

QTEST_MAIN(TestDialer)
#include "tst_dialer.moc"
