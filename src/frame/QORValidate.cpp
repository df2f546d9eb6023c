/*
 * Runs each check as a length test with its own message, then a whole-text pattern. Any failure
 * goes through refuse, which records the message and answers false. The patterns are function
 * statics, built once on first use.
 */
#include "frame/QORValidate.h"

#include <QRegularExpression>

namespace {

// A pattern that must match the whole text. \d stays ASCII (no Unicode property option), so full-width or other
// script digits never pass as a mobile number or a code the server would refuse.
QRegularExpression wholeText(const QString &pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern));
}

bool matches(const QRegularExpression &expression, const QString &text)
{
    return expression.match(text).hasMatch();
}

} // namespace

// A null message leaves the earlier one in place. Example: on one validator, a 21-character name
// sets the length message; a later "abc de!" fails with no message, and validateMessage() still
// holds the length text.
bool QORValidate::refuse(const QString &message)
{
    if (!message.isNull())
        m_validateMessage = message;
    return false;
}

bool QORValidate::validateUsername(const QString &username)
{
    static const QRegularExpression pattern = wholeText(QStringLiteral("^[A-Za-z0-9_]{6,20}+$"));
    // Length comes first so that a name of the wrong length gets the length message rather than
    // the pattern's silent refusal.
    if (username.size() < 6 || username.size() > 20)
        return refuse(QStringLiteral("用户名长度为6到20个字符"));
    if (!matches(pattern, username))
        return refuse(QString());
    return true;
}

bool QORValidate::validatePassword(const QString &password)
{
    static const QRegularExpression pattern = wholeText(QStringLiteral("^[a-zA-Z0-9]{6,12}+$"));
    if (password.size() < 6 || password.size() > 12)
        return refuse(QStringLiteral("密码长度为6-12位"));
    if (!matches(pattern, password))
        return refuse(QStringLiteral("密码只能包含字母数字"));
    return true;
}

bool QORValidate::validateNickname(const QString &nickname)
{
    if (nickname.size() < 1 || nickname.size() > 20)
        return refuse(QStringLiteral("昵称长度为1-20位"));
    return true;
}

bool QORValidate::validateIdentifyingCode(const QString &code)
{
    static const QRegularExpression pattern = wholeText(QStringLiteral("^[0-9]{4}$"));
    if (code.size() != 4)
        return refuse(QStringLiteral("验证码长度为4"));
    if (!matches(pattern, code))
        return refuse(QStringLiteral("验证码不正确"));
    return true;
}

bool QORValidate::validateCellPhoneNumber(const QString &phoneNumber)
{
    // No separate length test: "1381234567" (10 digits) and "13812345678a" both fail this one
    // pattern with the same message.
    static const QRegularExpression pattern = wholeText(QStringLiteral("^1[34578]\\d{9}$"));
    if (!matches(pattern, phoneNumber))
        return refuse(QStringLiteral("请输入正确的手机号"));
    return true;
}

bool QORValidate::validateNumber(const QString &number)
{
    // "*" lets the empty text match, so "" passes while "12a" fails.
    static const QRegularExpression pattern = wholeText(QStringLiteral("^[0-9]*$"));
    if (!matches(pattern, number))
        return refuse(QStringLiteral("只能输入数字"));
    return true;
}
