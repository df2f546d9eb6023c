// Utilities without a session ("lumvane/..."): server time and version check; and the usage reports
// under "api/statistics/".

#include "routes.h"

#include <QDateTime>
#include <QJsonObject>
#include <QStringList>

namespace {

using standin::body;
using standin::text;

// Compares dotted version texts numerically, part by part; missing or non-numeric parts count as 0.
int compareVersions(const QString &a, const QString &b)
{
    const QStringList left = a.trimmed().split(QLatin1Char('.'));
    const QStringList right = b.trimmed().split(QLatin1Char('.'));
    for (qsizetype i = 0; i < qMax(left.size(), right.size()); ++i) {
        const qlonglong l = i < left.size() ? left.at(i).toLongLong() : 0;
        const qlonglong r = i < right.size() ? right.at(i).toLongLong() : 0;
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

// "versions" document: {"latest": "1.0.0", "minimum": "0.9.0", "title": ..., "update_info": ...}.
// A version below "latest" is offered the update; one below "minimum" is forced to take it.
StandinReply versionCheck(const StandinRequest &request, DemoStore &store)
{
    const QJsonObject in = body(request);
    if (!in.value(QStringLiteral("bb")).isString())
        return StandinReply::failure(standin::badRequestMessage());
    const QString version = in.value(QStringLiteral("bb")).toString();
    const QJsonObject versions = store.object(QStringLiteral("versions"));
    const QString latest = versions.value(QStringLiteral("latest")).toString();
    const QString minimum = versions.value(QStringLiteral("minimum")).toString();

    const bool update = !latest.isEmpty() && compareVersions(version, latest) < 0;
    const bool force = update && !minimum.isEmpty() && compareVersions(version, minimum) < 0;
    return StandinReply::success(QJsonObject{
        {QStringLiteral("is_update"), update},
        {QStringLiteral("is_force_update"), force},
        {QStringLiteral("version"), latest},
        {QStringLiteral("title"), versions.value(QStringLiteral("title")).toString()},
        {QStringLiteral("update_info"), versions.value(QStringLiteral("update_info")).toString()},
    });
}

// The present time in milliseconds since 1970, as a number.
StandinReply serverTime(const StandinRequest &, DemoStore &)
{
    return StandinReply::success(double(QDateTime::currentMSecsSinceEpoch()));
}

// Operation events {"user_id", "type", "version", "external_data"}: kept in the "statistics" document
// under "operations" for tests to read.
StandinReply operationReport(const StandinRequest &request, DemoStore &store)
{
    if (!request.json.isObject())
        return StandinReply::failure(standin::badRequestMessage());
    store.append(QStringLiteral("statistics"), QStringLiteral("operations"), request.json);
    return StandinReply::success(QString());
}

} // namespace

void registerUtilityRoutes(RouteTable &table)
{
    table.add(QStringLiteral("lumvane/bb"), versionCheck);
    table.add(QStringLiteral("lumvane/time"), serverTime);
    table.add(QStringLiteral("api/statistics/ios/operate"), operationReport);
}
