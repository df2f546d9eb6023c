#pragma once

// How the API methods form body values from their arguments.

#include <QJsonValue>
#include <QString>
#include <optional>

namespace requestbody {

// A "nil" object argument: null, or no value at all.
inline bool isNil(const QJsonValue &value)
{
    return value.isNull() || value.isUndefined();
}

// The argument unchanged. A nil argument goes as JSON null so that the key stays in the body (an undefined value
// would drop it silently).
inline QJsonValue given(const QJsonValue &value)
{
    return value.isUndefined() ? QJsonValue(QJsonValue::Null) : value;
}

// The argument, or "" when it is nil.
inline QJsonValue givenOrEmpty(const QJsonValue &value)
{
    return isNil(value) ? QJsonValue(QString()) : value;
}

inline QJsonValue givenOrEmpty(const std::optional<QString> &value)
{
    return QJsonValue(value.value_or(QString()));
}

// The argument, or the text "1" when it is nil.
inline QJsonValue givenOrOne(const QJsonValue &value)
{
    return isNil(value) ? QJsonValue(QStringLiteral("1")) : value;
}

} // namespace requestbody
