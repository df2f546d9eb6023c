/*
 * Set (series) requests: the category dictionary; listing, reading, creating, modifying, deleting
 * and reordering sets; and the reminder template list. Most methods build a small JSON body from
 * the caller's values and POST it. Create and modify forward the caller's Parameters unchanged, so
 * the caller owns those field names. The category list is the only request here sent with
 * _basePOST.
 */
#include "api/QORHTTPSessionManager.h"
#include "api/requestbody.h"

using requestbody::given;
using requestbody::givenOrEmpty;

// The category list is sent past the 401 rule: an expired session fails it like any other error.
DataTask QORHTTPSessionManager::requesetServerCategoryListSuccessHandler(SuccessHandler successHandler,
                                                                         FailedHandler failedHandler)
{
    // The path sits under lumvane/ with no api/p/ prefix, and the request has no body.
    return _basePOST(QStringLiteral("lumvane/dic/getCategories"), std::nullopt, std::move(successHandler),
                     std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestSetListWithId(const QJsonValue &setId, const QJsonValue &uid,
                                                     const QJsonValue &cid, SuccessHandler successHandler,
                                                     FailedHandler failedHandler)
{
    // All three keys pass through givenOrEmpty; requestGetSeriesListWithId builds this same body
    // for the same path.
    const QJsonObject body{{QStringLiteral("id"), givenOrEmpty(setId)},
                           {QStringLiteral("uid"), givenOrEmpty(uid)},
                           {QStringLiteral("cid"), givenOrEmpty(cid)}};
    return POST(QStringLiteral("api/p/user/series/list"), body, std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestSetInformationWithId(const QJsonValue &setId, SuccessHandler successHandler,
                                                            FailedHandler failedHandler)
{
    // Reads one set through the plaza path, while the list and the writes use user/series.
    return POST(QStringLiteral("api/p/user/plaza/series"), QJsonObject{{QStringLiteral("id"), given(setId)}},
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::createNewSetWithSetParam(const Parameters &setParam, SuccessHandler successHandler,
                                                         FailedHandler failedHandler)
{
    // setParam becomes the body as it is; no field is added or checked here.
    return POST(QStringLiteral("api/p/user/series/add"), setParam, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::modifySetInformationWithParam(const Parameters &param, SuccessHandler successHandler,
                                                              FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/user/series/modify"), param, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::removeSetWithId(const QJsonValue &setId, SuccessHandler successHandler,
                                                FailedHandler failedHandler)
{
    // Deletes by "id" alone, passed through given, the same key the read uses.
    return POST(QStringLiteral("api/p/user/series/delete"), QJsonObject{{QStringLiteral("id"), given(setId)}},
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::modifySetSequence(const QJsonValue &ids, SuccessHandler successHandler,
                                                  FailedHandler failedHandler)
{
    // The whole ids value goes in as one field, so the caller builds the full list before calling.
    return POST(QStringLiteral("api/p/series/modifySequence"), QJsonObject{{QStringLiteral("ids"), given(ids)}},
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestReminderTemplateListSuccessHandler(SuccessHandler successHandler,
                                                                          FailedHandler failedHandler)
{
    // No body is sent; this call passes no filter for the template list.
    return POST(QStringLiteral("api/p/dic/series/remark/temp/list"), std::nullopt, std::move(successHandler),
                std::move(failedHandler));
}
