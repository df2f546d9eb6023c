#pragma once

#include "wallet/LineChartView.h"
#include "wallet/QORStatisticsDataModel.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The ranges the statistics screens ask for and the chart series they make of the replies.
namespace QORStatisticsSeries {

// A range as the server takes it: whole milliseconds since 1970, as decimal texts.
struct StampRange
{
    QString start;
    QString end;
};

// The last week: end = now plus 1 day, start = end minus 7 days.
StampRange weekRange(const QDateTime &now);
// The last 24 hours: end = now plus 1 hour, start = end minus 24 hours.
StampRange dayRange(const QDateTime &now);

// The range types of the requests.
inline constexpr int hourType = 4;
inline constexpr int dayType = 1;

// One point per row; every fourth row (from the first) is labelled with its hour, the name less its "时". An empty
// reply gives 25 points at 0, labelled "0" to "24" at every fourth.
QList<CoordinateItem> hourSeries(const QList<QORStatisticsDataModel> &rows);
// One point per row labelled with its day ("dd号" in GMT+8), the eighth row left out. An empty reply gives 7 points
// at 0: "无数据", then "1" to "6".
QList<CoordinateItem> weekSeries(const QList<QORStatisticsDataModel> &rows);
// The day of a server date-time text as "dd号" in GMT+8; empty when the text is no date.
QString dayLabel(const QString &serverDate);
// All counts of the rows of both series together; none when one of them, or the total, is too large to hold.
std::optional<qint64> sumOfCounts(const QList<QORStatisticsDataModel> &one, const QList<QORStatisticsDataModel> &two);

} // namespace QORStatisticsSeries
