/*
 * Decides whether a text or a loosely typed value counts as empty. A text is tested after
 * trimming. A value is sorted by its stored type: null-like values are empty, texts and characters
 * are tested as trimmed text, and containers are tested by their entry count. A JSON value is
 * turned into its plain variant and tested again, so a JSON string of spaces counts as empty.
 */
#include "frame/IsEmpty.h"

#include "frame/LVGlobalHelper.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

namespace IsEmpty {

bool isEmpty(const QString &text)
{
    return text.trimmed().isEmpty();
}

bool isEmpty(const QVariant &value)
{
    if (!value.isValid() || LVGlobalHelper::valueIsNull(value))
        return true;
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<QJsonValue>()) {
        const QJsonValue json = value.value<QJsonValue>();
        // An undefined JSON value, such as a missing key's lookup, counts as empty just as JSON
        // null does.
        if (json.isUndefined())
            return true;
        return isEmpty(json.toVariant());
    }
    if (type == QMetaType::fromType<QString>() || type == QMetaType::fromType<QByteArray>()
        || type == QMetaType::fromType<QChar>())
        return isEmpty(value.toString());
    // A string list is tested through its variant list form; both are empty with no entries, even
    // when the entries themselves are blank.
    if (type == QMetaType::fromType<QVariantList>() || type == QMetaType::fromType<QStringList>())
        return value.toList().isEmpty();
    if (type == QMetaType::fromType<QVariantMap>())
        return value.toMap().isEmpty();
    if (type == QMetaType::fromType<QVariantHash>())
        return value.toHash().isEmpty();
    if (type == QMetaType::fromType<QJsonArray>())
        return value.toJsonArray().isEmpty();
    if (type == QMetaType::fromType<QJsonObject>())
        return value.toJsonObject().isEmpty();
    return false;
}

} // namespace IsEmpty
