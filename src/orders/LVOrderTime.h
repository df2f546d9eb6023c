#pragma once

#include <QDateTime>
#include <QString>

// The server's order times: ISO 8601 texts "yyyy-MM-dd'T'HH:mm:ss.SSS" with an offset ("+0800", "+08:00" or "Z");
// the offset in the text decides the instant. The order screens show days and times in GMT+8, whatever zone the
// phone is in.
namespace LVOrderTime {

// The instant of a server time text; invalid when the text does not have that form.
QDateTime parse(const QString &text);
// The day of the instant in GMT+8 as "yyyy/MM/dd", as the order rows show it; empty for a text that does not parse.
QString listDayText(const QString &text);

} // namespace LVOrderTime
