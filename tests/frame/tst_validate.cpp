// The input validator: every check with its length and character rules, whole-text matching, and the message that
// the last failed check leaves behind.
#include "frame/QORValidate.h"

#include <QHash>
#include <QTest>

namespace {

using Check = bool (QORValidate::*)(const QString &);

// Looks up one of the validator's checks by short name. An unknown name gives nullptr, so checks()
// verifies the pointer before calling through it, and a misspelt name in a data row fails that row
// instead of crashing. The table is built once, on the first call.
Check checkNamed(const QString &name)
{
    static const QHash<QString, Check> checks = {
        {QStringLiteral("username"), &QORValidate::validateUsername},
        {QStringLiteral("password"), &QORValidate::validatePassword},
        {QStringLiteral("nickname"), &QORValidate::validateNickname},
        {QStringLiteral("code"), &QORValidate::validateIdentifyingCode},
        {QStringLiteral("phone"), &QORValidate::validateCellPhoneNumber},
        {QStringLiteral("number"), &QORValidate::validateNumber},
    };
    return checks.value(name, nullptr);
}

QString repeated(const QString &piece, int times)
{
    return piece.repeated(times);
}

// These are the exact texts expected from validateMessage(). They are compared for equality, so
// any change to the validator's wording must be copied here.
const QString kUsernameLength = QStringLiteral("用户名长度为6到20个字符");
const QString kPasswordLength = QStringLiteral("密码长度为6-12位");
const QString kPasswordCharacters = QStringLiteral("密码只能包含字母数字");
const QString kNicknameLength = QStringLiteral("昵称长度为1-20位");
const QString kCodeLength = QStringLiteral("验证码长度为4");
const QString kCodeWrong = QStringLiteral("验证码不正确");
const QString kPhoneWrong = QStringLiteral("请输入正确的手机号");
const QString kDigitsOnly = QStringLiteral("只能输入数字");

} // namespace

class TestValidate : public QObject
{
    Q_OBJECT

private slots:
    // Each row uses one new validator. An optional first call, which must fail, leaves a message
    // behind. Then one check runs, and the row compares its result and the message left
    // afterwards.
    void checks_data()
    {
        // "before" runs first on the same validator (empty: a new validator), then "check" runs on "text".
        QTest::addColumn<QString>("before");
        // The text passed to the "before" check. It is read only when "before" is non-empty.
        QTest::addColumn<QString>("beforeText");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("message");   // null: no message at all

        // A default-constructed QString is null, while "" is empty but not null. "before" uses
        // null to mean no earlier check, and "message" uses null to expect no message.
        const QString none;
        // 0xD800 is a high surrogate with no low surrogate after it, so it is not a complete
        // character.
        const QChar loneSurrogate(0xD800);
        const QString emoji = QStringLiteral("\U0001F600");   // two UTF-16 code units

        // User names.
        QTest::newRow("username 6") << none << none << "username" << "abc_12" << true << none;
        // Both bounds are inclusive: 6 and 20 characters pass, and 5 and 21 fail.
        QTest::newRow("username 20") << none << none << "username" << repeated("a", 20) << true << none;
        QTest::newRow("username 5") << none << none << "username" << "abc12" << false << kUsernameLength;
        QTest::newRow("username 21") << none << none << "username" << repeated("a", 21) << false << kUsernameLength;
        QTest::newRow("username empty") << none << none << "username" << "" << false << kUsernameLength;
        // The length is fine but the hyphen is refused, and the expected message is null. A
        // refusal for characters in a user name leaves no text.
        QTest::newRow("username hyphen: no message") << none << none << "username" << "abc-def" << false << none;

        // Passwords.
        QTest::newRow("password 6") << none << none << "password" << "abc123" << true << none;
        QTest::newRow("password 12") << none << none << "password" << "abcdef123456" << true << none;
        QTest::newRow("password 5") << none << none << "password" << "abc12" << false << kPasswordLength;
        // Thirteen letters are all allowed characters, so only the length rule can refuse this
        // text. Its message shows which rule fired.
        QTest::newRow("password 13 letters") << none << none << "password" << repeated("a", 13) << false
                                             << kPasswordLength;
        QTest::newRow("password empty") << none << none << "password" << "" << false << kPasswordLength;
        QTest::newRow("password punctuation") << none << none << "password" << "abc12!" << false
                                              << kPasswordCharacters;
        QTest::newRow("password underscore") << none << none << "password" << "abc_12" << false
                                             << kPasswordCharacters;
        QTest::newRow("password Chinese") << none << none << "password" << repeated("密", 6) << false
                                          << kPasswordCharacters;
        // The line feed is refused, so the pattern must match the whole text. An anchor that
        // allows a final newline would accept "abc12\n".
        QTest::newRow("password trailing line feed") << none << none << "password" << "abc12\n" << false
                                                     << kPasswordCharacters;

        // Nicknames: lengths in UTF-16 code units.
        QTest::newRow("nickname 1") << none << none << "nickname" << "一" << true << none;
        QTest::newRow("nickname 20") << none << none << "nickname" << repeated("名", 20) << true << none;
        // Ten emoji take 2 units each, giving 20 units, which is exactly the upper bound. Adding
        // "a" below gives 21 units, which is over it.
        QTest::newRow("nickname 10 emoji = 20 units") << none << none << "nickname" << repeated(emoji, 10) << true
                                                      << none;
        QTest::newRow("nickname empty") << none << none << "nickname" << "" << false << kNicknameLength;
        QTest::newRow("nickname 21") << none << none << "nickname" << repeated("a", 21) << false << kNicknameLength;
        QTest::newRow("nickname 10 emoji + 1 = 21 units") << none << none << "nickname"
                                                          << repeated(emoji, 10) + "a" << false << kNicknameLength;

        // SMS codes.
        QTest::newRow("code 4 digits") << none << none << "code" << "0123" << true << none;
        // A wrong length gives the length message. A text of the right length with a non-digit, as
        // in the next two rows, gives the "wrong code" message instead.
        QTest::newRow("code 3 digits") << none << none << "code" << "123" << false << kCodeLength;
        QTest::newRow("code 5 digits") << none << none << "code" << "12345" << false << kCodeLength;
        QTest::newRow("code with letter") << none << none << "code" << "12a4" << false << kCodeWrong;
        // Full-width digits are not ASCII 0-9, so four of them fail on characters, not on length.
        QTest::newRow("code full-width digits") << none << none << "code" << "１２３４" << false << kCodeWrong;

        // Mobile numbers.
        QTest::newRow("phone 13") << none << none << "phone" << "13812345678" << true << none;
        // The second digit may be 3, 4, 5, 7 or 8. The rows with 2 and 9 show that the other
        // digits are refused.
        QTest::newRow("phone 14") << none << none << "phone" << "14712345678" << true << none;
        QTest::newRow("phone 15") << none << none << "phone" << "15012345678" << true << none;
        QTest::newRow("phone 17") << none << none << "phone" << "17712345678" << true << none;
        QTest::newRow("phone 18") << none << none << "phone" << "18812345678" << true << none;
        QTest::newRow("phone 12") << none << none << "phone" << "12812345678" << false << kPhoneWrong;
        QTest::newRow("phone 19") << none << none << "phone" << "19812345678" << false << kPhoneWrong;
        QTest::newRow("phone 10 digits") << none << none << "phone" << "1381234567" << false << kPhoneWrong;
        QTest::newRow("phone 12 digits") << none << none << "phone" << "138123456789" << false << kPhoneWrong;
        QTest::newRow("phone with spaces") << none << none << "phone" << "138 1234 5678" << false << kPhoneWrong;
        QTest::newRow("phone trailing line feed") << none << none << "phone" << "13812345678\n" << false
                                                  << kPhoneWrong;
        // The number is refused when it appears inside a longer text, so the check matches the
        // whole text, not a part of it.
        QTest::newRow("phone inside a longer text") << none << none << "phone" << "tel 13812345678" << false
                                                    << kPhoneWrong;
        QTest::newRow("phone full-width digits") << none << none << "phone" << "１３８１２３４５６７８" << false
                                                 << kPhoneWrong;
        // Ten digits plus the lone surrogate make 11 UTF-16 units, which is the right length with
        // an invalid last unit.
        QTest::newRow("phone lone surrogate") << none << none << "phone" << "1381234567" + QString(loneSurrogate)
                                              << false << kPhoneWrong;
        QTest::newRow("phone empty") << none << none << "phone" << "" << false << kPhoneWrong;

        // Digit-only texts.
        QTest::newRow("number empty") << none << none << "number" << "" << true << none;
        QTest::newRow("number leading zeros") << none << none << "number" << "007" << true << none;
        QTest::newRow("number decimal point") << none << none << "number" << "1.5" << false << kDigitsOnly;
        QTest::newRow("number minus") << none << none << "number" << "-1" << false << kDigitsOnly;
        QTest::newRow("number space") << none << none << "number" << "12 3" << false << kDigitsOnly;
        QTest::newRow("number trailing line feed") << none << none << "number" << "123\n" << false << kDigitsOnly;
        // Arabic-Indic digits are digits in Unicode but are refused, so only ASCII 0-9 count.
        QTest::newRow("number Arabic-Indic digits") << none << none << "number" << "١٢" << false << kDigitsOnly;

        // The message of the last failure stays through later passing checks.
        QTest::newRow("failed password, then good phone") << "password" << "abc" << "phone" << "13812345678"
                                                          << true << kPasswordLength;
        QTest::newRow("failed code, then empty number") << "code" << "12a4" << "number" << "" << true << kCodeWrong;
        QTest::newRow("failed phone, then good nickname") << "phone" << "12812345678" << "nickname" << "名" << true
                                                          << kPhoneWrong;
        // The user name refusal writes no message, so the nickname message from the first call
        // remains.
        QTest::newRow("failed nickname, then bad user name characters")
            << "nickname" << "" << "username" << "abc-def" << false << kNicknameLength;
        // A second failure that writes a message replaces the earlier one.
        QTest::newRow("a later failure replaces the message") << "password" << "abc" << "number" << "1.5" << false
                                                              << kDigitsOnly;
    }

    void checks()
    {
        QFETCH(QString, before);
        QFETCH(QString, beforeText);
        QFETCH(QString, check);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(QString, message);

        // A new validator starts with a null message, not an empty one.
        QORValidate validator;
        QVERIFY(validator.validateMessage().isNull());
        if (!before.isEmpty()) {
            QVERIFY(checkNamed(before));
            // The first call must fail. Otherwise the row would not test a message left over from
            // an earlier check.
            QVERIFY(!(validator.*checkNamed(before))(beforeText));
        }
        QVERIFY(checkNamed(check));
        QCOMPARE((validator.*checkNamed(check))(text), accepted);
        // QString equality treats null and empty as equal, so the next line checks nullness on its
        // own.
        QCOMPARE(validator.validateMessage(), message);
        QCOMPARE(validator.validateMessage().isNull(), message.isNull());
    }

    void hugeAndNullTextsAreRefusedQuietly()
    {
        // This is 1 << 20 = 1,048,576 characters of '1', far beyond every length limit.
        const QString huge(1 << 20, QLatin1Char('1'));
        QORValidate validator;
        // A null text is refused. No message is checked here, and the next failure sets one
        // anyway.
        QVERIFY(!validator.validateCellPhoneNumber(QString()));
        QVERIFY(!validator.validatePassword(huge));
        QCOMPARE(validator.validateMessage(), kPasswordLength);
        // A megabyte of digits still passes the number check. The password message set just before
        // is left as it was.
        QVERIFY(validator.validateNumber(huge));
        QVERIFY(validator.validateNumber(QString()));
        // A null nickname counts as length 0, so it fails with the length message, which replaces
        // the password message.
        QVERIFY(!validator.validateNickname(QString()));
        QCOMPARE(validator.validateMessage(), kNicknameLength);
    }
};

// This creates a QCoreApplication rather than a GUI application, so the tests run without a
// display.
QTEST_GUILESS_MAIN(TestValidate)
#include "tst_validate.moc"
