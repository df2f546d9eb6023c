/*
 * Maps a numeric tip kind to its API path and fetches that tip's data with an empty POST. An
 * unknown kind is reported to the failure handler, and nothing is sent.
 */
#include "api/QORHTTPSessionManager.h"

QString QORHTTPSessionManager::tipPathForType(unsigned type)
{
    // Kinds 1 through 9 each have one path. Zero, 10 or any other value falls to the empty string,
    // which requestTipViewData treats as unknown.
    switch (type) {
    case 1: return QStringLiteral("api/p/tips/getWorkManageTips");
    case 2: return QStringLiteral("api/p/tips/getTaskTips");
    case 3: return QStringLiteral("api/p/tips/getSeriesManageTips");
    case 4: return QStringLiteral("api/p/tips/getPriceSettingTips");
    case 5: return QStringLiteral("api/p/tips/getDepositSettingTips");
    case 6: return QStringLiteral("api/p/tips/personalWalletTips");
    case 7: return QStringLiteral("api/p/tips/bindWXTips");
    case 8: return QStringLiteral("api/p/tips/wenxinTips");
    case 9: return QStringLiteral("api/p/tips/entryOrderTips");
    default: return {};
    }
}

DataTask QORHTTPSessionManager::requestTipViewData(unsigned type, SuccessHandler successHandler,
                                                   FailedHandler failedHandler)
{
    const QString path = tipPathForType(type);
    // The failure arrives synchronously, before the empty task is returned.
    if (path.isEmpty()) {
        if (failedHandler) {
            HTTPError error;
            error.kind = HTTPError::Kind::NotSent;
            error.message = QStringLiteral("no tips text of type %1").arg(type);
            failedHandler(error);
        }
        return {};
    }
    return POST(path, std::nullopt, std::move(successHandler), std::move(failedHandler));
}
