#pragma once

#include <QString>
#include <QVariant>

// Emptiness of texts and of values read from server replies: nothing, the JSON null, and a text that is only white
// space and line breaks are empty. Safe for any value: a number or a true/false is not empty; a list or an object is
// empty when it has no entries.
namespace IsEmpty {

bool isEmpty(const QString &text);
bool isEmpty(const QVariant &value);
inline bool isNonEmpty(const QString &text) { return !isEmpty(text); }
inline bool isNonEmpty(const QVariant &value) { return !isEmpty(value); }

} // namespace IsEmpty
