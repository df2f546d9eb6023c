/*
 * Posts an anchor statistics report, with no success or failure handlers.
 */
#include "api/QORHTTPSessionManager.h"

DataTask QORHTTPSessionManager::anchorStatistics(const QJsonObject &report)
{
    return POST(QStringLiteral("api/statistics/ios/operate"), report, {}, {});
}
