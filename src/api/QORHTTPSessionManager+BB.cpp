/*
 * Posts the app's short version string under "bb", passing the caller's handlers through.
 */
#include "api/QORHTTPSessionManager.h"

#include "platform/bundle.h"

DataTask QORHTTPSessionManager::requestBBSuccessHandler(SuccessHandler successHandler, FailedHandler failedHandler)
{
    return POST(QStringLiteral("lumvane/bb"), QJsonObject{{QStringLiteral("bb"), Bundle::shortVersionString()}},
                std::move(successHandler), std::move(failedHandler));
}
