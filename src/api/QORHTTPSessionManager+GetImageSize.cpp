/*
 * Passes the caller's URL string to _baseGET unchanged, with no path added, and forwards both
 * handlers as they are.
 */
#include "api/QORHTTPSessionManager.h"

DataTask QORHTTPSessionManager::getImageInfoWithImageUrlString(const QString &imageUrlString,
                                                               SuccessHandler successHandler,
                                                               FailedHandler failedHandler)
{
    return _baseGET(imageUrlString, std::move(successHandler), std::move(failedHandler));
}
