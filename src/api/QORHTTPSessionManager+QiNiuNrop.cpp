/*
 * Posts url + "?nrop" with no body and empty handlers; a null url sends nothing.
 */
#include "api/QORHTTPSessionManager.h"

DataTask QORHTTPSessionManager::nrop(const QString &url)
{
    if (url.isNull())
        return {};
    return _basePOST(url + QStringLiteral("?nrop"), std::nullopt, {}, {});
}
