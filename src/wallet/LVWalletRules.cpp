/*
 * Holds the wallet's stateless rules: they turn loosely typed reply values into integers and
 * texts, and map verification, account and trade codes to display strings. They also format server
 * times and record dates, guess a bank from a card prefix, and check typed receiving accounts. No
 * function keeps state between calls; the only shared objects are the compiled regular
 * expressions, which are built once on first use.
 */
#include "wallet/LVWalletRules.h"

#include "frame/LVGlobalHelper.h"
#include "platform/money.h"
#include "platform/numbers.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

namespace LVWalletRules {

qint64 integer(const QJsonValue &value, qint64 fallback)
{
    // A non-finite number gives the fallback. A text is trimmed first, so " 42 " gives 42, while
    // "4.2" or "" fail to parse and give the fallback. true and false give 1 and 0; null, arrays
    // and objects give the fallback.
    if (value.isDouble())
        return std::isfinite(value.toDouble()) ? integerOrZero(value.toDouble()) : fallback;
    if (value.isString()) {
        bool ok = false;
        const qint64 number = value.toString().trimmed().toLongLong(&ok);
        return ok ? number : fallback;
    }
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    return fallback;
}

QString text(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    // Shortest form: 12.5 gives "12.5" and 3.0 gives "3".
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return {};
}

QString realNameStateText(qint64 isVerify)
{
    switch (isVerify) {
    case 3:
        return QStringLiteral("认证失败");
    case 2:
        return QStringLiteral("已认证");
    case 1:
        return QStringLiteral("审核中");
    default:
        return QStringLiteral("未认证");
    }
}

int checkStateFor(qint64 isVerify, int previous)
{
    // Under review (1) keeps the previous value, so the screen still shows the last verdict. Any
    // unknown code resets to 0.
    switch (isVerify) {
    case 3:
        return -1;
    case 2:
        return 1;
    case 1:
        return previous;
    default:
        return 0;
    }
}

bool hasUsableAccount(qint64 withdrawType)
{
    // Every value other than 0 and 2 counts as usable, negative ones included.
    return withdrawType != 0 && withdrawType != 2;
}

QString accountStateText(qint64 withdrawType)
{
    return hasUsableAccount(withdrawType) ? QStringLiteral("已设置") : QStringLiteral("未设置");
}

QString tradeKindText(qint64 tradeType, qint64 incomeType)
{
    // Only trade types 0 and 1 are known; any other type gives an empty text.
    if (tradeType == 0) {
        switch (incomeType) {
        case 0:
            return QStringLiteral("定金");
        case 1:
            return QStringLiteral("尾款");
        case 2:
            return QStringLiteral("相册返现");
        case 3:
            return QStringLiteral("全款");
        default:
            return {};
        }
    }
    if (tradeType == 1) {
        switch (incomeType) {
        case 0:
            return QStringLiteral("提现");
        case 1:
            return QStringLiteral("退款");
        default:
            return {};
        }
    }
    return {};
}

QString tradeAmountText(qint64 tradeType, qint64 cents)
{
    // The sign depends only on trade type 0; every other type, unknown ones included, gets "- ".
    return (tradeType == 0 ? QStringLiteral("+ ") : QStringLiteral("- ")) + Money::yuan(cents);
}

QString tradeTimeText(const QString &createdAt)
{
    // Only the first 64 characters are parsed.
    const QDateTime instant = LVGlobalHelper::dateWithString(createdAt.left(64));
    if (!instant.isValid())
        return {};
    // A fixed +8 hour offset is used, not the system zone, and month and day are not zero-padded.
    // For example, "2016-12-31T20:00:00.000+0000" becomes "2017-1-1 04:00:00".
    const QDateTime local = instant.toTimeZone(QTimeZone(8 * 3600));
    const QDate day = local.date();
    return QStringLiteral("%1-%2-%3 %4")
        .arg(day.year())
        .arg(day.month())
        .arg(day.day())
        .arg(local.time().toString(QStringLiteral("HH:mm:ss")));
}

QString recordDateText(const QString &createdAt)
{
    // The date is used as written, with no zone shift: "2016-05-03T23:00:00" gives "2016年5月3日"
    // even though in GMT+8 it is already the 4th. Text without a 'T' is rejected.
    const qsizetype t = createdAt.indexOf(QLatin1Char('T'));
    if (t < 0)
        return {};
    const QStringList parts = createdAt.left(t).split(QLatin1Char('-'));
    if (parts.size() != 3)
        return {};
    int numbers[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        numbers[i] = parts[i].toInt(&ok);
        // A part is rejected if it is not a number, is negative, or is longer than 4 characters.
        if (!ok || numbers[i] < 0 || parts[i].size() > 4)
            return {};
    }
    return QStringLiteral("%1年%2月%3日").arg(numbers[0]).arg(numbers[1]).arg(numbers[2]);
}

QString bankNameForCardPrefix(const QVariantMap &bankTable, const QString &firstCharacters)
{
    QString digits = firstCharacters;
    digits.remove(QLatin1Char(' '));
    // The lengths are tried longest first and the first hit wins; fewer than 5 digits never match.
    for (const int length : {8, 6, 5}) {
        if (digits.size() < length)
            continue;
        const auto found = bankTable.constFind(digits.left(length));
        if (found != bankTable.constEnd())
            return found->toString();
    }
    return {};
}

QString cardNumberDigits(const QString &typed)
{
    QString digits = typed.trimmed();
    digits.remove(QLatin1Char(' '));
    return digits;
}

bool isCardNumber(const QString &typed)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{12,19}$"));
    return pattern.match(cardNumberDigits(typed)).hasMatch();
}

bool isAlipayAccount(const QString &typed)
{
    static const QRegularExpression mobile(QStringLiteral("^1[0-9]{10}$"));
    static const QRegularExpression email(
        QStringLiteral("^[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*\\.[A-Za-z]{2,}$"));
    const QString account = typed.trimmed();
    // The mobile form is 11 digits starting with 1; anything longer than 100 characters is refused
    // before either pattern is tried.
    return account.size() <= 100 && (mobile.match(account).hasMatch() || email.match(account).hasMatch());
}

} // namespace LVWalletRules
