#include "platform/modelmapper.h"

#include <QByteArray>
#include <QLocale>

#include <cmath>

namespace ModelMapper::detail {

namespace {

// Doubles in [-2^63, 2^63) convert to qint64 without overflow.
constexpr double kInt64Bound = 9223372036854775808.0;

bool doubleToInteger(double number, qint64 &out)
{
    if (!std::isfinite(number) || number < -kInt64Bound || number >= kInt64Bound)
        return false;
    out = qint64(number);   // truncates toward zero, as the phone's integer value of a number does
    return true;
}

// A JSON number that is a whole number within qint64, exactly (QJsonValue keeps 64-bit integers as they were sent;
// toInteger() gives them, or a whole double, and the default otherwise).
bool wholeNumber(QJsonValueConstRef value, qint64 &out)
{
    out = value.toInteger(0);
    return out != 0 || value.toInteger(1) == 0;
}

bool numberToInteger(QJsonValueConstRef value, qint64 &out)
{
    return wholeNumber(value, out) || doubleToInteger(value.toDouble(), out);
}

bool textToDouble(const QString &text, double &out)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return false;
    out = number;
    return true;
}

// A plain decimal text ("-6999.50", "0.1", "12") in yuan as integer cents; half a cent and more rounds away from
// zero. Fails on anything else, and on amounts beyond qint64 cents.
bool decimalToCents(QByteArrayView text, qint64 &cents)
{
    qsizetype at = 0;
    const qsizetype end = text.size();
    bool negative = false;
    if (at < end && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';

    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    qint64 whole = 0;
    int digits = 0;
    for (; at < end && text[at] >= '0' && text[at] <= '9'; ++at, ++digits) {
        const int digit = text[at] - '0';
        if (whole > (kMax - digit) / 10)
            return false;
        whole = whole * 10 + digit;
    }
    int fraction[3] = {0, 0, 0};
    if (at < end && text[at] == '.') {
        ++at;
        for (int place = 0; at < end && text[at] >= '0' && text[at] <= '9'; ++at, ++digits, ++place) {
            if (place < 3)
                fraction[place] = text[at] - '0';
        }
    }
    if (digits == 0 || at != end)
        return false;

    const qint64 fractionCents = fraction[0] * 10 + fraction[1] + (fraction[2] >= 5 ? 1 : 0);
    if (whole > kMax / 100 || whole * 100 > kMax - fractionCents)
        return false;
    const qint64 magnitude = whole * 100 + fractionCents;
    cents = negative ? -magnitude : magnitude;
    return true;
}

} // namespace

bool readValue(QJsonValueConstRef value, QString &out)
{
    switch (value.type()) {
    case QJsonValue::String:
        out = value.toString();
        return true;
    case QJsonValue::Double: {
        qint64 integer = 0;
        if (wholeNumber(value, integer))
            out = QString::number(integer);
        else
            out = QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        return true;
    }
    case QJsonValue::Bool:
        out = value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        return true;
    default:
        return false;
    }
}

bool readValue(QJsonValueConstRef value, bool &out)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        out = value.toBool();
        return true;
    case QJsonValue::Double:
        out = value.toDouble() != 0;
        return true;
    case QJsonValue::String: {
        const QString text = value.toString().trimmed();
        if (text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            out = true;
        else if (text == QLatin1String("0") || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            out = false;
        else
            return false;
        return true;
    }
    default:
        return false;
    }
}

bool readValue(QJsonValueConstRef value, double &out)
{
    switch (value.type()) {
    case QJsonValue::Double:
        out = value.toDouble();
        return true;
    case QJsonValue::String:
        return textToDouble(value.toString(), out);
    case QJsonValue::Bool:
        out = value.toBool() ? 1 : 0;
        return true;
    default:
        return false;
    }
}

bool readValue(QJsonValueConstRef value, QJsonValue &out)
{
    out = QJsonValue(value);
    return true;
}

bool readValue(QJsonValueConstRef value, QJsonObject &out)
{
    if (!value.isObject())
        return false;
    out = value.toObject();
    return true;
}

bool readValue(QJsonValueConstRef value, QJsonArray &out)
{
    if (!value.isArray())
        return false;
    out = value.toArray();
    return true;
}

bool readInteger(QJsonValueConstRef value, qint64 &out)
{
    switch (value.type()) {
    case QJsonValue::Double:
        return numberToInteger(value, out);
    case QJsonValue::String: {
        const QString text = value.toString().trimmed();
        bool ok = false;
        const qint64 integer = text.toLongLong(&ok);
        if (ok) {
            out = integer;
            return true;
        }
        double number = 0;
        return textToDouble(text, number) && doubleToInteger(number, out);
    }
    case QJsonValue::Bool:
        out = value.toBool() ? 1 : 0;
        return true;
    default:
        return false;
    }
}

bool readMoney(QJsonValueConstRef value, qint64 &cents)
{
    switch (value.type()) {
    case QJsonValue::Double: {
        qint64 yuan = 0;
        if (wholeNumber(value, yuan)) {
            if (yuan > std::numeric_limits<qint64>::max() / 100 || yuan < std::numeric_limits<qint64>::min() / 100)
                return false;
            cents = yuan * 100;
            return true;
        }
        const double number = value.toDouble();
        // Beyond this no amount fits qint64 cents; checked first so that the text below stays short.
        if (!std::isfinite(number) || std::abs(number) > 1e17)
            return false;
        // The shortest decimal text that reads back as the same double is the amount that was written: 0.29, not
        // 0.28999999999999998.
        return decimalToCents(QByteArray::number(number, 'f', QLocale::FloatingPointShortest), cents);
    }
    case QJsonValue::String:
        return decimalToCents(value.toString().trimmed().toLatin1(), cents);
    default:
        return false;
    }
}

} // namespace ModelMapper::detail
