#include "profile/UnreadNotificationCounts.h"

#include "platform/modelmapper.h"

#include <QJsonObject>

qint64 UnreadNotificationCounts::countOf(const QJsonValue &datas, const QString &key)
{
    if (!datas.isObject())
        return 0;
    const QJsonObject object = datas.toObject();
    const auto it = object.constFind(key);
    qint64 count = 0;
    if (it == object.constEnd() || !ModelMapper::detail::readInteger(*it, count))
        return 0;
    return count;
}

UnreadNotificationCounts UnreadNotificationCounts::fromDatas(const QJsonValue &datas)
{
    UnreadNotificationCounts counts;
    counts.favorCount = countOf(datas, QStringLiteral("favorCount"));
    counts.followMsgCount = countOf(datas, QStringLiteral("followMsgCount"));
    counts.sysMsgCount = countOf(datas, QStringLiteral("sysMsgCount"));
    return counts;
}

qint64 UnreadNotificationCounts::total() const
{
    // Each count is capped far above anything a badge tells apart, so the sum cannot overflow.
    constexpr qint64 cap = qint64(1) << 40;
    qint64 sum = 0;
    for (qint64 count : {favorCount, followMsgCount, sysMsgCount})
        sum += qBound<qint64>(0, count, cap);
    return sum;
}

QString UnreadNotificationCounts::badgeText(qint64 count)
{
    return count >= 100 ? QStringLiteral("99+") : QString::number(count);
}
