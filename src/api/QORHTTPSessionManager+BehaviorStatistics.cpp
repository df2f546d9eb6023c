#include "api/QORHTTPSessionManager.h"

// Share reports: fire and forget, through the 401 rule like every request. A report without a dictionary goes
// without a body.

void QORHTTPSessionManager::statisticsUserWorkShare(const Parameters &report)
{
    POST(QStringLiteral("api/statistics/user/work/p/app/share"), report, {}, {});
}

void QORHTTPSessionManager::statisticsPlayingShare(const Parameters &report)
{
    POST(QStringLiteral("/api/statistics/user/work/play/app/share"), report, {}, {});
}

void QORHTTPSessionManager::statisticsUserHomePageShare(const Parameters &report)
{
    POST(QStringLiteral("api/statistics/user/page/app/share"), report, {}, {});
}

void QORHTTPSessionManager::statisticsUserSeriesShare(const Parameters &report)
{
    POST(QStringLiteral("api/statistics/user/series/app/share"), report, {}, {});
}
