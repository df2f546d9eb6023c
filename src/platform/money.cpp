#include "platform/money.h"

#include "platform/modelmapper.h"

#include <QJsonArray>
#include <QJsonObject>


std::optional<qint64> Money::fromJson(const QJsonValue &value)
{
    // The mapper's reading of money, through a one-element array so that it gets the value reference it takes.
    const QJsonArray holder{value};
    qint64 cents = 0;
    if (!ModelMapper::detail::readMoney(*holder.constBegin(), cents))
        return std::nullopt;
    return cents;
}

qint64 Money::fromJsonOrZero(const QJsonValue &value)
{
    return fromJson(value).value_or(0);
}

std::optional<qint64> Money::shownFromJson(const QJsonValue &value)
{
    if (const std::optional<qint64> cents = fromJson(value))
        return cents;
    bool numeric = value.isDouble();
    if (value.isString())
        value.toString().trimmed().toDouble(&numeric);
    return numeric ? std::nullopt : std::optional<qint64>(0);
}

QString Money::display(qint64 cents)
{
    const bool negative = cents < 0;
    // Via unsigned, so that the most negative amount has a magnitude too.
    const quint64 magnitude = negative ? quint64(0) - quint64(cents) : quint64(cents);
    return QStringLiteral("%1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(int(magnitude % 100), 2, 10, QLatin1Char('0'));
}

QString Money::wholeYuan(qint64 cents)
{
    return QString::number(cents / 100);
}

QString Money::yuan(qint64 cents)
{
    return cents % 100 == 0 ? wholeYuan(cents) : display(cents);
}

QString Money::displayOf(const QJsonValue &value, const QString &sign)
{
    const std::optional<qint64> cents = shownFromJson(value);
    return cents ? sign + display(*cents) : QString();
}

QString Money::displayHeld(qint64 cents, const QJsonValue &sent)
{
    return sent.isUndefined() ? display(cents) : displayOf(sent);
}

QString Money::yuanOf(const QJsonValue &value, const QString &sign)
{
    const std::optional<qint64> cents = shownFromJson(value);
    return cents ? sign + yuan(*cents) : QString();
}

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Whether the number a text starts with ("12abc" starts with 12, "-1" with -1) is above zero; a text that does not
// start with a number has none. Read by hand, so that the machine's locale plays no part.
bool leadingNumberIsPositive(const QString &text)
{
    qsizetype at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == QLatin1Char('-') || text[at] == QLatin1Char('+')))
        negative = text[at++] == QLatin1Char('-');
    bool digits = false;
    bool nonZero = false;
    bool point = false;
    for (; at < text.size(); ++at) {
        const QChar c = text[at];
        if (isDigit(c)) {
            digits = true;
            nonZero = nonZero || c != QLatin1Char('0');
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
    }
    return digits && nonZero && !negative;
}

} // namespace

Money::Typed Money::parseTyped(const QString &text)
{
    Typed typed;
    typed.text = text.trimmed();
    if (typed.text.isEmpty() || !leadingNumberIsPositive(typed.text)) {
        typed.error = TypedError::Missing;
        return typed;
    }
    // Digits, then at most one point followed by one or two digits.
    const QString &t = typed.text;
    qsizetype at = 0;
    while (at < t.size() && isDigit(t[at]))
        ++at;
    const qsizetype wholeDigits = at;
    qsizetype fractionDigits = 0;
    if (at < t.size() && t[at] == QLatin1Char('.')) {
        ++at;
        while (at < t.size() && isDigit(t[at])) {
            ++at;
            ++fractionDigits;
        }
        if (fractionDigits == 0)
            at = -1;
    }
    // Fifteen whole digits keep every amount far inside qint64 cents.
    if (at != t.size() || wholeDigits == 0 || wholeDigits > 15 || fractionDigits > 2) {
        typed.error = TypedError::Malformed;
        return typed;
    }
    qint64 cents = 0;
    for (qsizetype i = 0; i < wholeDigits; ++i)
        cents = cents * 10 + (t[i].unicode() - '0');
    cents *= 100;
    if (fractionDigits >= 1)
        cents += (t[wholeDigits + 1].unicode() - '0') * 10;
    if (fractionDigits == 2)
        cents += t[wholeDigits + 2].unicode() - '0';
    if (cents <= 0) {
        typed.error = TypedError::Missing;
        return typed;
    }
    typed.error = TypedError::None;
    typed.cents = cents;
    return typed;
}
