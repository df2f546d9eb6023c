// The wallet's rules without screens: state texts, trade and record texts, the bank-name guess and the account checks.
#include "wallet/LVWalletRules.h"

#include <QTest>

using namespace LVWalletRules;

class TestWalletRules : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives an is_verify value with its expected text and the check state that
    // checkStateFor returns from a previous state of 0 and of 1. Only value 1 gives different
    // results for the two: 0 from 0 and 1 from 1. So under review the earlier state is kept, while
    // 3 always gives -1 and 2 always gives 1.
    void realNameState_data()
    {
        QTest::addColumn<qint64>("isVerify");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("fromZero");
        QTest::addColumn<int>("fromVerified");
        QTest::newRow("3 rejected") << qint64(3) << "认证失败" << -1 << -1;
        QTest::newRow("2 verified") << qint64(2) << "已认证" << 1 << 1;
        QTest::newRow("1 under review keeps the last") << qint64(1) << "审核中" << 0 << 1;
        QTest::newRow("0 not verified") << qint64(0) << "未认证" << 0 << 0;
        QTest::newRow("4 unknown counts as not verified") << qint64(4) << "未认证" << 0 << 0;
    }
    void realNameState()
    {
        QFETCH(qint64, isVerify);
        QFETCH(QString, text);
        QFETCH(int, fromZero);
        QFETCH(int, fromVerified);
        QCOMPARE(realNameStateText(isVerify), text);
        // The second argument is the previous check state. Calling with both 0 and 1 separates the
        // rows that depend on it from those that do not.
        QCOMPARE(checkStateFor(isVerify, 0), fromZero);
        QCOMPARE(checkStateFor(isVerify, 1), fromVerified);
    }

    // Kinds 0 and 2 both give the unset text, while 1, 3 and the unlisted 5 give the set text. So
    // any kind outside 0 and 2 counts as an account that is set.
    void accountState_data()
    {
        QTest::addColumn<qint64>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("0 none") << qint64(0) << "未设置";
        QTest::newRow("2 WeChat is not usable") << qint64(2) << "未设置";
        QTest::newRow("1 Alipay") << qint64(1) << "已设置";
        QTest::newRow("3 bank card") << qint64(3) << "已设置";
        QTest::newRow("5 unknown counts as set") << qint64(5) << "已设置";
    }
    void accountState()
    {
        QFETCH(qint64, kind);
        QFETCH(QString, text);
        QCOMPARE(accountStateText(kind), text);
    }

    void tradeKind_data()
    {
        QTest::addColumn<qint64>("tradeType");
        QTest::addColumn<qint64>("incomeType");
        QTest::addColumn<QString>("text");
        // tradeType 0 picks among income kinds 0 to 3, and tradeType 1 picks among outgoing kinds
        // 0 and 1. Any other pair, including an unknown trade type, gives an empty string.
        QTest::newRow("deposit") << qint64(0) << qint64(0) << "定金";
        QTest::newRow("balance payment") << qint64(0) << qint64(1) << "尾款";
        QTest::newRow("album cash-back") << qint64(0) << qint64(2) << "相册返现";
        QTest::newRow("full payment") << qint64(0) << qint64(3) << "全款";
        QTest::newRow("withdrawal") << qint64(1) << qint64(0) << "提现";
        QTest::newRow("refund") << qint64(1) << qint64(1) << "退款";
        QTest::newRow("income of an unknown kind") << qint64(0) << qint64(4) << "";
        QTest::newRow("outgoing of an unknown kind") << qint64(1) << qint64(2) << "";
        QTest::newRow("unknown trade type") << qint64(2) << qint64(0) << "";
    }
    void tradeKind()
    {
        QFETCH(qint64, tradeType);
        QFETCH(qint64, incomeType);
        QFETCH(QString, text);
        QCOMPARE(tradeKindText(tradeType, incomeType), text);
    }

    // No amount is shown rounded down: any cents show with both decimals, whole amounts stay whole.
    void tradeAmount_data()
    {
        QTest::addColumn<qint64>("tradeType");
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("text");
        // The input is in cents: 1250 becomes "+ 12.50" and 1200 becomes "+ 12". Only type 0 gets
        // the plus sign, since type 7 with 100000 still gives "- 1000".
        QTest::newRow("income of 12.50") << qint64(0) << qint64(1250) << "+ 12.50";
        QTest::newRow("income of 0.01") << qint64(0) << qint64(1) << "+ 0.01";
        QTest::newRow("income of 12") << qint64(0) << qint64(1200) << "+ 12";
        QTest::newRow("withdrawal of 2000") << qint64(1) << qint64(200000) << "- 2000";
        QTest::newRow("withdrawal of 3280.50") << qint64(1) << qint64(328050) << "- 3280.50";
        QTest::newRow("other outgoing 1000") << qint64(7) << qint64(100000) << "- 1000";
    }
    void tradeAmount()
    {
        QFETCH(qint64, tradeType);
        QFETCH(qint64, cents);
        QFETCH(QString, text);
        QCOMPARE(tradeAmountText(tradeType, cents), text);
    }

    void dates_data()
    {
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<QString>("tradeTime");
        QTest::addColumn<QString>("recordDate");
        // The trade time converts createdAt to GMT+8 without zero-padding month or day, so
        // 06:20:33 UTC gives 14:20:33. The record date takes the date as written before the T. A
        // +0800 input passes through unchanged.
        QTest::newRow("UTC morning") << "2016-05-03T06:20:33.000+0000" << "2016-5-3 14:20:33" << "2016年5月3日";
        QTest::newRow("UTC evening is the next day in GMT+8, the record keeps the written day")
            << "2016-05-03T20:00:00.000+0000" << "2016-5-4 04:00:00" << "2016年5月3日";
        QTest::newRow("already in GMT+8") << "2016-12-31T23:59:59.000+0800" << "2016-12-31 23:59:59"
                                          << "2016年12月31日";
        // Text without a full date, a T and a time gives empty results for both, rather than a
        // partial date.
        QTest::newRow("no T") << "2016-05-03 06:20:33" << "" << "";
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("garbage") << "xx-yy-zzTaa" << "" << "";
        QTest::newRow("date only before T") << "2016-05T" << "" << "";
    }
    void dates()
    {
        QFETCH(QString, createdAt);
        QFETCH(QString, tradeTime);
        QFETCH(QString, recordDate);
        QCOMPARE(tradeTimeText(createdAt), tradeTime);
        QCOMPARE(recordDateText(createdAt), recordDate);
    }

    void bankGuess_data()
    {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("bank");
        // Spaces are dropped before matching, so "6222 113" is read as 6222113, and its first six
        // digits hit the 622211 key. "62221133" matches both the six- and eight-digit keys and
        // gets the eight-digit name.
        QTest::newRow("5 digits") << "62220999" << "五位银行";
        QTest::newRow("6 digits beat 5") << "62221199" << "六位银行";
        QTest::newRow("8 digits beat 6 and 5") << "62221133" << "八位银行";
        QTest::newRow("spaces are ignored") << "6222 113" << "六位银行";
        // Four digits are shorter than every key and give an empty name, as does a number none of
        // whose prefixes is a key.
        QTest::newRow("no match") << "12345678" << "";
        QTest::newRow("too short") << "6222" << "";
    }
    void bankGuess()
    {
        QFETCH(QString, held);
        QFETCH(QString, bank);
        // The table maps prefix strings to bank names, with keys of five, six and eight digits.
        const QVariantMap table{{QStringLiteral("62220"), QStringLiteral("五位银行")},
                                {QStringLiteral("622211"), QStringLiteral("六位银行")},
                                {QStringLiteral("62221133"), QStringLiteral("八位银行")}};
        QCOMPARE(bankNameForCardPrefix(table, held), bank);
    }

    void accountChecks()
    {
        // The accepted lengths include 12 and 16 digits, with or without spaces, but not 8 or 20.
        // Hyphens are refused even at 16 digits.
        QVERIFY(isCardNumber(QStringLiteral("6222 0212 3456 7890")));
        QVERIFY(isCardNumber(QStringLiteral("622202123456")));
        QVERIFY(!isCardNumber(QStringLiteral("6222 0212")));
        QVERIFY(!isCardNumber(QStringLiteral("62220212345678901234")));
        QVERIFY(!isCardNumber(QStringLiteral("6222-0212-3456-7890")));
        // Leading, trailing and inner spaces are all removed, leaving only the digits.
        QCOMPARE(cardNumberDigits(QStringLiteral(" 6222 0212 3456 7890 ")), QStringLiteral("6222021234567890"));
        // An 11-digit number and an address with surrounding blanks pass. A 10-digit number, "abc"
        // and "a@b" are refused.
        QVERIFY(isAlipayAccount(QStringLiteral("13800138000")));
        QVERIFY(isAlipayAccount(QStringLiteral(" photo@example.com ")));
        QVERIFY(!isAlipayAccount(QStringLiteral("abc")));
        QVERIFY(!isAlipayAccount(QStringLiteral("1380013800")));
        QVERIFY(!isAlipayAccount(QStringLiteral("a@b")));
    }
};

// The rules are plain functions, so the runner needs no widgets.
QTEST_GUILESS_MAIN(TestWalletRules)
#include "tst_walletrules.moc"
