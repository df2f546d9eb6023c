#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The server's order times: ISO 8601 texts "yyyy-MM-dd'T'HH:mm:ss.SSS" with an offset ("+0800", "+08:00" or "Z");
// the offset in the text decides the instant. The order screens show days and times in GMT+8, whatever zone the
// phone is in.
namespace LVOrderTime {

// The instant of a server time text; invalid when the text does not have that form.
QDateTime parse(const QString &text);
// The day of the instant in GMT+8 as "yyyy/MM/dd", as the order rows show it; empty for a text that does not parse.
QString listDayText(const QString &text);

// The shoot as the order details show it, in GMT+8 with Chinese names: the day ("2016年05月20日 星期五") and the time
// of day ("下午 03:00"). A text that does not parse gives the start of the epoch as it reads in GMT+8.
struct ShootTexts
{
    QString date;
    QString time;
};
ShootTexts shootTexts(const QString &executeTime);
// The same texts of an instant; an invalid instant reads as the start of the epoch.
ShootTexts shootTexts(const QDateTime &instant);
// The instant a date text and a time text of the form above name, read in GMT+8 (a weekday that does not go with the
// day does not count as that form); nothing for texts of any other form ("未填写时间", "").
std::optional<QDateTime> shootMoment(const QString &dateText, const QString &timeText);
// A shoot entered without a time of day is stored at midnight in GMT+8, whose time text this is.
bool isUnsetTime(const QString &timeText);
// The day of a work's creation in GMT+8 as "yyyy.MM.dd"; empty for a text that does not parse.
QString workDayText(const QString &createdAt);

} // namespace LVOrderTime
