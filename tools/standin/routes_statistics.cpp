// Page-view and follow statistics of the photographer and of each work.
// "statistics" document (data/statistics.json): per account "app_read_count", "h5_read_count",
// "reserve_count" and daily averages "daily_app", "daily_h5", "daily_follow"; per work the integrated counts;
// "hour_profile" (24 weights) and "weekday_profile" (7 weights, Monday first) shape the rows of a range.
// The rows are made up when asked, the same for the same range; "operations" keeps the operation reports and
// "shares" the share reports.

#include "demodata.h"

#include <QDateTime>
#include <QTimeZone>

namespace {

using standin::body;
using standin::text;

// The name of the statistics document that every lookup in this file reads.
const QString Statistics = QStringLiteral("statistics");

StandinReply bad()
{
    return StandinReply::failure(standin::badRequestMessage());
}

// 1488 rows cap the loop, so a request for hourly rows over more than about two months, or daily
// rows over years, stops after that many rows.
constexpr int MaxRows = 24 * 62;   // at most two months of hourly rows

// Accounts are keyed by the decimal string of the signed-in id. An account with no entry yields an
// empty object, so its counts and averages read as 0.
QJsonObject accountStatistics(const StandinRequest &request, const DemoStore &store)
{
    return store.object(Statistics).value(QStringLiteral("accounts")).toObject()
        .value(QString::number(demo::me(request, store))).toObject();
}

// Works are keyed by the decimal string of the work id. An unknown id yields an empty object.
QJsonObject workStatistics(const DemoStore &store, qint64 wid)
{
    return store.object(Statistics).value(QStringLiteral("works")).toObject().value(QString::number(wid)).toObject();
}

// Rows of a range: {"type": 1 per day | 4 per hour, "start", "end": ms}. dailyAverage spreads over the weekday and
// hour profiles; salt varies the numbers between series.
StandinReply rangeRows(const StandinRequest &request, DemoStore &store, double dailyAverage, qint64 salt)
{
    const QJsonObject in = body(request);
    const auto type = demo::idOf(in.value(QStringLiteral("type")));
    const auto start = demo::idOf(in.value(QStringLiteral("start")));
    const auto end = demo::idOf(in.value(QStringLiteral("end")));
    // A range whose end comes before its start is rejected. Any type other than 4 produces daily
    // rows.
    if (!type || !start || !end || *end < *start)
        return bad();
    const QJsonObject doc = store.object(Statistics);
    const QJsonArray hours = doc.value(QStringLiteral("hour_profile")).toArray();
    const QJsonArray weekdays = doc.value(QStringLiteral("weekday_profile")).toArray();
    // The profile sums normalise the weights, so the weights need not add up to any fixed total.
    double hourTotal = 0, weekTotal = 0;
    for (const QJsonValue &h : hours)
        hourTotal += h.toDouble();
    for (const QJsonValue &w : weekdays)
        weekTotal += w.toDouble();
    // Hours and days are those of the photographers' zone, GMT+8, whatever the machine's zone.
    const QTimeZone zone(QByteArrayLiteral("UTC+08:00"));
    const QDateTime now = QDateTime::currentDateTime().toTimeZone(zone);
    auto dayCount = [&](const QDate &date) {
        // The weekday weight is scaled by 7 over the total, so the seven weights average 1 across
        // a week. A profile that is missing, has zero total, or does not have exactly 7 entries
        // gives weight 1. dayOfWeek runs 1 to 7 from Monday, matching the profile's order.
        const double weight = weekTotal > 0 && weekdays.size() == 7
                                  ? weekdays.at(date.dayOfWeek() - 1).toDouble() * 7 / weekTotal
                                  : 1;
        // A fixed variation for each date and series. For Julian day 2460000 with salt 1: 91020000
        // + 11 = 91020011, which is 5 mod 9, giving +1 per cent. The same date and salt always
        // give the same number.
        const qint64 wobble = (date.toJulianDay() * 37 + salt * 11) % 9 - 4;   // -4..4 per cent
        // Today counts only the part of the day already gone, so at noon it gets half of its daily
        // value.
        const double today = date == now.date() ? double(now.time().msecsSinceStartOfDay()) / 86400000 : 1;
        return date > now.date() ? 0.0 : dailyAverage * weight * (100 + wobble) / 100 * today;
    };
    const bool hourly = *type == 4;
    QJsonArray rows;
    QDateTime at = QDateTime::fromMSecsSinceEpoch(*start, zone);
    // Aligns the start to the top of its hour, or to the start of its day, in the fixed zone.
    at = hourly ? QDateTime(at.date(), QTime(at.time().hour(), 0), zone) : at.date().startOfDay(zone);
    const QDateTime last = QDateTime::fromMSecsSinceEpoch(*end, zone);
    // The end is inclusive: a start and end within the same hour give one row.
    while (at <= last && rows.size() < MaxRows) {
        double count = dayCount(at.date());
        if (hourly) {
            // Each hour takes its share of the day's count, so the 24 hourly rows of a full day
            // add up to the daily figure. Without a usable 24-entry profile every hour gets 1/24.
            const double weight = hourTotal > 0 && hours.size() == 24 ? hours.at(at.time().hour()).toDouble() / hourTotal
                                                                      : 1.0 / 24;
            // Hours after now are zero even within today, whose daily count is already cut to the
            // elapsed fraction.
            count = at > now ? 0 : count * weight;
        }
        rows.append(QJsonObject{
            {QStringLiteral("name"), hourly ? QStringLiteral("%1时").arg(at.time().hour())
                                            : QStringLiteral("%1月%2日").arg(at.date().month()).arg(at.date().day())},
            {QStringLiteral("count"), qint64(count + 0.5)},
            {QStringLiteral("date"), at.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")) + QStringLiteral("+0800")},
        });
        at = hourly ? at.addSecs(3600) : at.addDays(1);
    }
    return StandinReply::success(rows);
}

// A missing key reads as 0, so every row of that series is 0.
double daily(const StandinRequest &request, const DemoStore &store, const QString &key)
{
    return accountStatistics(request, store).value(key).toDouble(0);
}

StandinReply userAppRange(const StandinRequest &r, DemoStore &s)
{
    // Each series gets its own salt (1 to 4) so their wobbles differ. userRange adds the app and
    // H5 averages together before spreading them.
    return rangeRows(r, s, daily(r, s, QStringLiteral("daily_app")), 1);
}
StandinReply userH5Range(const StandinRequest &r, DemoStore &s)
{
    return rangeRows(r, s, daily(r, s, QStringLiteral("daily_h5")), 2);
}
StandinReply userRange(const StandinRequest &r, DemoStore &s)
{
    return rangeRows(r, s, daily(r, s, QStringLiteral("daily_app")) + daily(r, s, QStringLiteral("daily_h5")), 3);
}
StandinReply followRange(const StandinRequest &r, DemoStore &s)
{
    return rangeRows(r, s, daily(r, s, QStringLiteral("daily_follow")), 4);
}

StandinReply workRange(const StandinRequest &request, DemoStore &store, const QString &key, qint64 salt)
{
    // The key may join several field names with '+', and their values are summed. The total
    // divided by 60 becomes the daily average: app 600 plus h5 300 gives 15 a day. Adding the work
    // id to the salt makes each work's rows differ.
    const auto wid = demo::idOf(body(request).value(QStringLiteral("wid")));
    if (!wid)
        return bad();
    const QJsonObject stats = workStatistics(store, *wid);
    double total = 0;
    for (const QString &k : key.split(QLatin1Char('+')))
        total += stats.value(k).toDouble(0);
    return rangeRows(request, store, total / 60, salt + *wid);   // spread over about two months
}

StandinReply workAppRange(const StandinRequest &r, DemoStore &s)
{
    return workRange(r, s, QStringLiteral("app_pv_count"), 5);
}
StandinReply workH5Range(const StandinRequest &r, DemoStore &s)
{
    return workRange(r, s, QStringLiteral("h5_pv_count"), 6);
}
StandinReply workAllRange(const StandinRequest &r, DemoStore &s)
{
    return workRange(r, s, QStringLiteral("app_pv_count+h5_pv_count"), 7);
}

// Reports the account's totals as whole numbers, using 0 for any that are missing.
StandinReply userTotal(const StandinRequest &request, DemoStore &store)
{
    const QJsonObject stats = accountStatistics(request, store);
    return StandinReply::success(QJsonObject{
        {QStringLiteral("app_read_count"), stats.value(QStringLiteral("app_read_count")).toInteger(0)},
        {QStringLiteral("h5_read_count"), stats.value(QStringLiteral("h5_read_count")).toInteger(0)}});
}

StandinReply reserveCount(const StandinRequest &request, DemoStore &store)
{
    // The reply is a bare number rather than an object.
    return StandinReply::success(accountStatistics(request, store).value(QStringLiteral("reserve_count")).toInteger(0));
}

// Renames the work's pv counts to the read-count names that userTotal uses, so one shape serves
// both.
StandinReply workTotal(const StandinRequest &request, DemoStore &store)
{
    const auto wid = demo::idOf(body(request).value(QStringLiteral("wid")));
    if (!wid)
        return bad();
    const QJsonObject stats = workStatistics(store, *wid);
    return StandinReply::success(QJsonObject{
        {QStringLiteral("app_read_count"), stats.value(QStringLiteral("app_pv_count")).toInteger(0)},
        {QStringLiteral("h5_read_count"), stats.value(QStringLiteral("h5_pv_count")).toInteger(0)}});
}

StandinReply workIntegrated(const StandinRequest &request, DemoStore &store)
{
    const auto wid = demo::idOf(body(request).value(QStringLiteral("wid")));
    if (!wid)
        return bad();
    // Only this work route fails for a work missing from the works document. The other work routes
    // answer with zeros.
    if (demo::indexOf(store.list(QStringLiteral("works"), QStringLiteral("works")), *wid) < 0)
        return StandinReply::failure(QStringLiteral("数据不存在"));
    QJsonObject stats = workStatistics(store, *wid);
    // Missing counters are filled with 0 and missing percentages with 0.0, so the reply always has
    // every key. follow_count is dropped because workFollowCount serves it.
    for (const QString &key : {QStringLiteral("app_pv_count"), QStringLiteral("h5_pv_count"), QStringLiteral("h5_play_count"),
                               QStringLiteral("h5_share_1_count"), QStringLiteral("h5_share_2_count"),
                               QStringLiteral("h5_jump_count"), QStringLiteral("h5_favor_count")}) {
        if (!stats.contains(key))
            stats.insert(key, 0);
    }
    for (const QString &key : {QStringLiteral("h5_pv_android_percentage"), QStringLiteral("h5_pv_ios_percentage"),
                               QStringLiteral("h5_pv_other_percentage")}) {
        if (!stats.contains(key))
            stats.insert(key, 0.0);
    }
    stats.remove(QStringLiteral("follow_count"));
    return StandinReply::success(stats);
}

StandinReply workFollowCount(const StandinRequest &request, DemoStore &store)
{
    const auto wid = demo::idOf(body(request).value(QStringLiteral("wid")));
    if (!wid)
        return bad();
    return StandinReply::success(
        QJsonObject{{QStringLiteral("count"), workStatistics(store, *wid).value(QStringLiteral("follow_count")).toInteger(0)}});
}

// Share reports: kept under "shares" with their path for tests to read; a report may come without a body.
StandinReply shareReport(const StandinRequest &request, DemoStore &store)
{
    if (standin::hasUnreadableBody(request))
        return bad();
    QJsonObject report = body(request);
    report.insert(QStringLiteral("path"), request.path);
    store.append(Statistics, QStringLiteral("shares"), report);
    return StandinReply::success(QString());
}

} // namespace

// Every share path goes to the same handler, which records the path it was called on.
void registerStatisticsRoutes(RouteTable &table)
{
    table.add(QStringLiteral("api/p/user/app/pv/range"), userAppRange);
    table.add(QStringLiteral("api/p/user/h5/pv/range"), userH5Range);
    table.add(QStringLiteral("api/p/user/pv/range"), userRange);
    table.add(QStringLiteral("api/p/user/follow/range"), followRange);
    table.add(QStringLiteral("api/p/user/pv/count"), userTotal);
    table.add(QStringLiteral("api/p/order/reserve/count"), reserveCount);
    table.add(QStringLiteral("api/p/work/p/app/pv/range"), workAppRange);
    table.add(QStringLiteral("api/p/work/p/h5/pv/range"), workH5Range);
    table.add(QStringLiteral("api/p/work/p/pv/range"), workAllRange);
    table.add(QStringLiteral("api/p/work/p/pv/count"), workTotal);
    table.add(QStringLiteral("api/p/statistics/work/p/integrated"), workIntegrated);
    table.add(QStringLiteral("api/p/work/p/follow/count"), workFollowCount);
    table.add(QStringLiteral("api/statistics/user/work/p/app/share"), shareReport);
    table.add(QStringLiteral("api/statistics/user/work/play/app/share"), shareReport);
    table.add(QStringLiteral("api/statistics/user/page/app/share"), shareReport);
    table.add(QStringLiteral("api/statistics/user/series/app/share"), shareReport);
}
