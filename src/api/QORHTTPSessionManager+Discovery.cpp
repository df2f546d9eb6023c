/*
 * Builds the request bodies for the discovery plaza (the works list, the banner list and a
 * banner's details) and posts each with the caller's handlers. The parameters arrive as JSON
 * values and go through requestbody's given or givenOrEmpty before they are put in a body.
 */
#include "api/QORHTTPSessionManager.h"
#include "api/requestbody.h"

using requestbody::given;
using requestbody::givenOrEmpty;

// The paging values are never missing on the wire: nil goes as "".
DataTask QORHTTPSessionManager::requestDiscoveryProductionListWithCid(const QJsonValue &cid, const QJsonValue &Location,
                                                                      const QJsonValue &pageNum,
                                                                      const QJsonValue &pageSize,
                                                                      SuccessHandler successHandler,
                                                                      FailedHandler failedHandler)
{
    // Only cid goes through given rather than givenOrEmpty, so the rule above covers location,
    // page_num and page_size but not cid. The body key is the lowercase "location", whatever the
    // parameter's spelling.
    const QJsonObject body{{QStringLiteral("cid"), given(cid)},
                           {QStringLiteral("location"), givenOrEmpty(Location)},
                           {QStringLiteral("page_num"), givenOrEmpty(pageNum)},
                           {QStringLiteral("page_size"), givenOrEmpty(pageSize)}};
    return POST(QStringLiteral("api/p/plaza/work/p/list"), body, std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestDiscoveryBannerListSuccessHandler(SuccessHandler successHandler,
                                                                         FailedHandler failedHandler)
{
    // std::nullopt sends this request without a body at all, rather than with an empty JSON
    // object.
    return POST(QStringLiteral("api/p/plaza/sys/article/list"), std::nullopt, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestBannerDetailsWithBannerId(const QJsonValue &bannerId,
                                                                 SuccessHandler successHandler,
                                                                 FailedHandler failedHandler)
{
    // The banner's id is sent under the key "id".
    return POST(QStringLiteral("api/p/plaza/sys/article/details"), QJsonObject{{QStringLiteral("id"), given(bannerId)}},
                std::move(successHandler), std::move(failedHandler));
}
