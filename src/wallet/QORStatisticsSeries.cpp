/*
 * Computes the time ranges sent with page-view requests and turns the rows of the replies into
 * chart points. weekRange and dayRange give the stamp pairs; hourSeries and weekSeries map rows to
 * labelled points, with weekSeries taking its labels from dayLabel; sumOfCounts adds up the counts
 * of two row lists into one total.
 */
#include "wallet/QORStatisticsSeries.h"

#include "frame/LVGlobalHelper.h"
#include "platform/dateformatter.h"
#include "platform/numbers.h"

#include <QTimeZone>

namespace QORStatisticsSeries {

namespace {

constexpr qint64 kHourMs = 3600 * 1000;
constexpr qint64 kDayMs = 24 * kHourMs;
constexpr int kLabelledEvery = 4;
constexpr qsizetype kLeftOutDayRow = 7;

StampRange rangeEndingAt(qint64 endMs, qint64 lengthMs)
{
    return {QString::number(endMs - lengthMs), QString::number(endMs)};
}

} // namespace

StampRange weekRange(const QDateTime &now)
{
    // Worked: for now = N ms, end = N + 86,400,000 and start = end − 604,800,000 = N −
    // 518,400,000, so the range reaches six days back and one day ahead.
    return rangeEndingAt(now.toMSecsSinceEpoch() + kDayMs, 7 * kDayMs);
}

StampRange dayRange(const QDateTime &now)
{
    // For now = N ms the range runs from N − 82,800,000 (23 hours back) to N + 3,600,000.
    return rangeEndingAt(now.toMSecsSinceEpoch() + kHourMs, 24 * kHourMs);
}

QList<CoordinateItem> hourSeries(const QList<QORStatisticsDataModel> &rows)
{
    QList<CoordinateItem> series;
    if (rows.isEmpty()) {
        for (int i = 0; i <= 24; ++i)
            series << CoordinateItem(i % kLabelledEvery == 0 ? QString::number(i) : QString(), QStringLiteral("0"));
        return series;
    }
    const QString hourMark = QStringLiteral("时");
    series.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QString label;
        if (i % kLabelledEvery == 0) {
            label = rows[i].name;
            // The mark's length is chopped from the end, so "13时" gives "13".
            if (label.contains(hourMark))
                label.chop(hourMark.size());
        }
        series << CoordinateItem(label, displayCountText(rows[i].count));
    }
    return series;
}

QList<CoordinateItem> weekSeries(const QList<QORStatisticsDataModel> &rows)
{
    QList<CoordinateItem> series;
    if (rows.isEmpty()) {
        series << CoordinateItem(QStringLiteral("无数据"), QStringLiteral("0"));
        for (int i = 1; i <= 6; ++i)
            series << CoordinateItem(QString::number(i), QStringLiteral("0"));
        return series;
    }
    series.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // kLeftOutDayRow is a zero-based index, so a reply of 8 rows gives 7 points and one of 9
        // rows gives 8; the others keep reply order.
        if (i == kLeftOutDayRow)
            continue;
        series << CoordinateItem(dayLabel(rows[i].date), displayCountText(rows[i].count));
    }
    return series;
}

QString dayLabel(const QString &serverDate)
{
    const QDateTime date = LVGlobalHelper::dateWithString(serverDate);
    if (!date.isValid())
        return QString();
    DateFormatter formatter;
    formatter.setTimeZone(QTimeZone(QByteArrayLiteral("UTC+08:00")));
    formatter.setDateFormat(QStringLiteral("dd号"));
    return formatter.stringFromDate(date);
}

std::optional<qint64> sumOfCounts(const QList<QORStatisticsDataModel> &one, const QList<QORStatisticsDataModel> &two)
{
    // Because the sum starts at 0, two empty lists sum to 0, not to none.
    std::optional<qint64> sum = 0;
    for (const QList<QORStatisticsDataModel> *rows : {&one, &two})
        for (const QORStatisticsDataModel &row : *rows)
            sum = displayCountSum(sum, displayCount(row.count));
    return sum;
}

} // namespace QORStatisticsSeries
