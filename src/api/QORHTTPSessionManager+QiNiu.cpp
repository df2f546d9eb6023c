/*
 * Requests the QiNiu upload token through POST with no body, and forwards both handlers unchanged.
 */
#include "api/QORHTTPSessionManager.h"

DataTask QORHTTPSessionManager::requestQiNiuTokenSuccessHandler(SuccessHandler successHandler,
                                                                FailedHandler failedHandler)
{
    return POST(QStringLiteral("/lumvane/qiniu/uptoken"), std::nullopt, std::move(successHandler),
                std::move(failedHandler));
}
