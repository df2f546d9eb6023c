/*
 * Turns the server's order times into instants, and instants into the texts the order screens
 * show, always at a fixed UTC+8 offset rather than the phone's zone. parse accepts either a bare
 * millisecond count or the ISO form with an offset, and returns a UTC instant or an invalid one.
 * listDayText, workDayText and shootTexts format such instants, and shootMoment reads shootTexts'
 * own date and time texts back into an instant. shootMoment checks its result by formatting it
 * again, so it accepts only texts that shootTexts would produce.
 */
#include "orders/LVOrderTime.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

namespace LVOrderTime {

namespace {

// The first instant a count of milliseconds may name.
const QDateTime &earliestCount()
{
    static const QDateTime first(QDate(2000, 1, 1), QTime(0, 0), QTimeZone::utc());
    return first;
}

// The last instant the order screens can write: their days have four-digit years in GMT+8.
const QDateTime &latestShoot()
{
    static const QDateTime last(QDate(9999, 12, 31), QTime(23, 59, 59, 999), QTimeZone(8 * 3600));
    return last;
}

} // namespace

QDateTime parse(const QString &text)
{
    // Capping the count at 16 digits keeps toLongLong clear of overflow. A leading sign or a
    // decimal point does not match here and falls to the ISO form below, which also rejects it.
    static const QRegularExpression count(QRegularExpression::anchoredPattern(QStringLiteral(R"(\d{1,16})")));
    if (count.match(text.trimmed()).hasMatch()) {
        const QDateTime instant = QDateTime::fromMSecsSinceEpoch(text.trimmed().toLongLong(), QTimeZone::utc());
        // For example, "0" is 1970-01-01 and is refused as earlier than 2000, while "946684800000"
        // is exactly 2000-01-01 UTC and is accepted.
        return instant.isValid() && instant >= earliestCount() && instant <= latestShoot() ? instant : QDateTime();
    }
    // Groups 1 to 6 are the date and clock, 7 the optional fraction, 8 a literal Z, 9 the sign,
    // and 10 and 11 the offset hours and minutes, with or without a colon.
    static const QRegularExpression form(QRegularExpression::anchoredPattern(QStringLiteral(
        R"((\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:\.(\d{1,3}))?(?:(Z)|([+-])(\d{2}):?(\d{2})))")));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    QString millis = m.captured(7);
    // The fraction is right-padded, so "5" means 500 ms and "25" means 250 ms rather than 5 or 25.
    while (!millis.isEmpty() && millis.size() < 3)
        millis += QLatin1Char('0');
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), millis.toInt());
    if (!date.isValid() || !time.isValid())
        return {};
    int offsetSeconds = 0;
    // Without a Z the sign and offset groups did match, since the pattern requires one form or the
    // other.
    if (m.captured(8).isEmpty()) {
        const int hours = m.captured(10).toInt();
        const int minutes = m.captured(11).toInt();
        // An offset such as +25:00 or +08:60 is refused here. A valid one converts to seconds; for
        // example, "+0800" gives (8*60+0)*60 = 28800.
        if (hours > 23 || minutes > 59)
            return {};
        offsetSeconds = (hours * 60 + minutes) * 60 * (m.captured(9) == QLatin1String("-") ? -1 : 1);
    }
    const QDateTime instant = QDateTime(date, time, QTimeZone(offsetSeconds)).toUTC();
    // Unlike the count form, no lower bound applies, so an ISO text in 1999 still parses.
    return instant.isValid() && instant <= latestShoot() ? instant : QDateTime();
}

QString listDayText(const QString &text)
{
    const QDateTime instant = parse(text);
    if (!instant.isValid())
        return {};
    // The instant is moved to UTC+8 first, so 2016-05-19T17:00:00Z shows as 2016/05/20.
    return instant.toTimeZone(QTimeZone(8 * 3600)).toString(QStringLiteral("yyyy/MM/dd"));
}

ShootTexts shootTexts(const QString &executeTime)
{
    return shootTexts(parse(executeTime));
}

ShootTexts shootTexts(const QDateTime &instant)
{
    if (!instant.isValid())
        return {};
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    const QDateTime local = instant.toTimeZone(QTimeZone(8 * 3600));
    // The half of the day comes from the locale's own names; the clock reads 12, 01 .. 11 in each half.
    const QString half = local.time().hour() < 12 ? chinese.amText() : chinese.pmText();
    // Hours 0 and 12 both read as 12; for example, 15:00 gives the pm name and 03, and 00:30 gives
    // the am name and 12:30.
    const int hour12 = local.time().hour() % 12 == 0 ? 12 : local.time().hour() % 12;
    // dddd takes the weekday name from the Chinese locale, the same name shootMoment later checks
    // against.
    return {chinese.toString(local, QStringLiteral("yyyy年MM月dd日 dddd")),
            QStringLiteral("%1 %2:%3")
                .arg(half)
                .arg(hour12, 2, 10, QLatin1Char('0'))
                .arg(local.time().minute(), 2, 10, QLatin1Char('0'))};
}

std::optional<QDateTime> shootMoment(const QString &dateText, const QString &timeText)
{
    static const QRegularExpression dateForm(
        QRegularExpression::anchoredPattern(QStringLiteral(R"((\d{4})年(\d{2})月(\d{2})日 \S+)")));
    static const QRegularExpression timeForm(
        QRegularExpression::anchoredPattern(QStringLiteral(R"((\S+) (\d{2}):(\d{2}))")));
    const QRegularExpressionMatch d = dateForm.match(dateText);
    const QRegularExpressionMatch t = timeForm.match(timeText);
    if (!d.hasMatch() || !t.hasMatch())
        return std::nullopt;
    const QDate day(d.captured(1).toInt(), d.captured(2).toInt(), d.captured(3).toInt());
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    const QString half = t.captured(1);
    const int hour12 = t.captured(2).toInt();
    const int minute = t.captured(3).toInt();
    if (!day.isValid() || (half != chinese.amText() && half != chinese.pmText()) || hour12 < 1 || hour12 > 12
        || minute > 59)
        return std::nullopt;
    // Converts back to 24 hours: am 12 gives 0, pm 12 gives 12 and pm 3 gives 15.
    const int hour = hour12 % 12 + (half == chinese.pmText() ? 12 : 0);
    const QDateTime moment = QDateTime(day, QTime(hour, minute), QTimeZone(8 * 3600)).toUTC();
    // The weekday must be the day's own.
    if (shootTexts(moment).date != dateText)
        return std::nullopt;
    return moment;
}

bool isUnsetTime(const QString &timeText)
{
    return timeText == QStringLiteral("上午 12:00");
}

QString workDayText(const QString &createdAt)
{
    const QDateTime instant = parse(createdAt);
    if (!instant.isValid())
        return {};
    return instant.toTimeZone(QTimeZone(8 * 3600)).toString(QStringLiteral("yyyy.MM.dd"));
}

} // namespace LVOrderTime
