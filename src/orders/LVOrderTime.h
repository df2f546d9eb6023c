#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The server's order times: ISO 8601 texts "yyyy-MM-dd'T'HH:mm:ss.SSS" with an offset ("+0800", "+08:00" or "Z");
// the offset in the text decides the instant. A time may also come as milliseconds since 1970, a JSON number (which
// the mapper turns into its decimal text) or a numeric text, as the order forms send it. The order screens show days
// and times in GMT+8, whatever zone the phone is in.
namespace LVOrderTime {

// The instant of a server time text or of a count of milliseconds; invalid when the text has neither form. A count
// that lands before 2000 is no shoot of this application (a unit gone wrong, a placeholder 0): it reads as invalid
// rather than as a day of 1970; so does a time past the last day a four-digit year holds in GMT+8.
QDateTime parse(const QString &text);
// The day of the instant in GMT+8 as "yyyy/MM/dd", as the order rows show it; empty for a text that does not parse.
QString listDayText(const QString &text);

// The shoot as the order details show it, in GMT+8 with Chinese names: the day ("2016年05月20日 星期五") and the time
// of day ("下午 03:00"). A text that does not parse gives two empty texts: the order still shows, without a time.
struct ShootTexts
{
    QString date;
    QString time;
};
ShootTexts shootTexts(const QString &executeTime);
// The same texts of an instant; an invalid instant gives two empty texts.
ShootTexts shootTexts(const QDateTime &instant);
// The instant a date text and a time text of the form above name, read in GMT+8 (a weekday that does not go with the
// day does not count as that form); nothing for texts of any other form ("未填写时间", "").
std::optional<QDateTime> shootMoment(const QString &dateText, const QString &timeText);
// A shoot entered without a time of day is stored at midnight in GMT+8, whose time text this is.
bool isUnsetTime(const QString &timeText);
// The day of a work's creation in GMT+8 as "yyyy.MM.dd"; empty for a text that does not parse.
QString workDayText(const QString &createdAt);

} // namespace LVOrderTime
