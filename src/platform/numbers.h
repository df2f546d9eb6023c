#pragma once

#include <QJsonValue>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <limits>
#include <optional>

// The integer part of a number read from JSON or the store, or none when a qint64 cannot hold it (not finite, or
// beyond its range). Casting such a double directly is undefined behaviour and gives garbage.
inline std::optional<qint64> integerPart(double value)
{
    // -2^63 <= value < 2^63; NaN fails both comparisons.
    if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0))
        return std::nullopt;
    return qint64(value);
}

// The same, with 0 for a number that has no such integer part.
inline qint64 integerOrZero(double value)
{
    return integerPart(value).value_or(0);
}

// The integer part of a number held within [low, high]: what a screen can show of a size or a count the server
// sends as it likes (1e300 and infinity give high, -1e300 low, NaN low).
inline qint64 integerWithin(double value, qint64 low, qint64 high)
{
    if (!(value > double(low)))
        return low;
    if (!(value < double(high)))
        return high;
    return qint64(value);
}

// A whole number the server sends as a JSON number or as its text (" 1700000000999"), such as its time in
// milliseconds; none when it is neither, or when a qint64 can't hold it.
inline std::optional<qint64> wholeNumberOf(const QJsonValue &value)
{
    if (value.isDouble())
        return integerPart(value.toDouble());
    if (value.isString()) {
        bool ok = false;
        const qint64 number = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return number;
    }
    return std::nullopt;
}

// The integer part of a number in a variant, as a reply read into a QVariantMap holds it: a double (what a JSON
// number that is no whole number, or one beyond qint64, becomes) as integerPart reads it, any other value as the
// variant converts it (a whole number, a numeric text, a boolean); none when it gives none. QVariant's own
// conversion of such a double rounds it into a qint64 unchecked, undefined beyond the range (1e300 gave the lowest
// qint64).
inline std::optional<qint64> integerPartOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return integerPart(value.toDouble());
    case QMetaType::QJsonValue:
        // A whole number as its qint64, any other number as a double.
        return integerPartOf(value.toJsonValue().toVariant());
    default: {
        bool ok = false;
        const qint64 number = value.toLongLong(&ok);
        return ok ? std::optional<qint64>(number) : std::nullopt;
    }
    }
}

// The same, with 0 for a variant that has no such integer part (null, missing, a text that is no whole number, a
// number out of range).
inline qint64 integerOrZeroOf(const QVariant &value)
{
    return integerPartOf(value).value_or(0);
}

// A count the server sends (views, photos, followers) as a screen shows it: the whole number of a JSON number or of
// a numeric text ("12", "12.7", "1e3"), never below 0. None for a number that has no whole number a qint64 holds
// (1e19, "inf", "NaN"): a screen shows no number then rather than a wrong one. Anything else (missing, null, "abc",
// true, an object) counts 0, the default of a key the reply leaves out or mistypes.
inline std::optional<qint64> displayCount(const QJsonValue &value)
{
    double number = 0;
    switch (value.type()) {
    case QJsonValue::Double: {
        // A whole number the reply wrote as one is held as a qint64, every digit kept.
        const QVariant held = value.toVariant();
        if (held.typeId() == QMetaType::LongLong)
            return qMax<qint64>(0, held.toLongLong());
        number = value.toDouble();
        break;
    }
    case QJsonValue::String: {
        const QString text = value.toString().trimmed();
        bool ok = false;
        const qint64 whole = text.toLongLong(&ok);
        if (ok)
            return qMax<qint64>(0, whole);
        number = text.toDouble(&ok);
        if (!ok)
            return 0;
        break;
    }
    default:
        return 0;
    }
    if (number != number)   // NaN
        return std::nullopt;
    if (number < 0)
        return 0;
    return integerPart(number);
}

// The same for a value of a reply read into a QVariantMap.
inline std::optional<qint64> displayCount(const QVariant &value)
{
    if (value.typeId() == QMetaType::QJsonValue)
        return displayCount(value.toJsonValue());
    return displayCount(QJsonValue::fromVariant(value));
}

// The digits of a shown count; empty where it shows no number.
inline QString displayCountText(std::optional<qint64> count)
{
    return count ? QString::number(*count) : QString();
}
inline QString displayCountText(const QJsonValue &value)
{
    return displayCountText(displayCount(value));
}
inline QString displayCountText(const QVariant &value)
{
    return displayCountText(displayCount(value));
}

// The total of two shown counts; none when either has no number or the total is beyond qint64.
inline std::optional<qint64> displayCountSum(std::optional<qint64> a, std::optional<qint64> b)
{
    qint64 sum = 0;
    if (!a || !b || __builtin_add_overflow(*a, *b, &sum))
        return std::nullopt;
    return sum;
}

// An amount of integer cents as yuan with two decimals ("6999.50", "-0.05"), as the screens show prices; exact for
// every qint64, with no detour through floating point.
inline QString centsText(qint64 cents)
{
    const bool negative = cents < 0;
    // The magnitude as unsigned, so that the lowest qint64 has one too.
    const quint64 magnitude = negative ? quint64(0) - quint64(cents) : quint64(cents);
    return QStringLiteral("%1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

// a + b, held at the ends of qint64 instead of overflowing: totals of counts that the server sends as it likes.
inline qint64 saturatingSum(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return a > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return sum;
}
