/*
 * Each order request POSTs to a fixed path with a small JSON body: either the order id alone, or
 * the id plus a refusal reason. Two families of actions cover the same order states. The v3 family
 * sits under api/p/order/ and ends in /v3, the older family sits under api/p/user/order/ and ends
 * in /v2, and each pair sends the same body. The order state picks the path: waiting for
 * confirmation uses reverse/confirm or reverse/cancel, waiting for payment uses waitpay/cancel,
 * and waiting for shot uses afterpay/cancel or execute/finish. Every method hands both handlers to
 * POST and returns its DataTask.
 */
#include "api/QORHTTPSessionManager.h"
#include "api/requestbody.h"

using requestbody::given;

namespace {

// Body for the single-id requests, {"id": given(id)}, shared by details, confirm and finish in
// both families.
QJsonObject orderId(const QJsonValue &id)
{
    return {{QStringLiteral("id"), given(id)}};
}

// Cancellation body: the orderId shape plus "refuse_reason", both passed through given, used for
// all three cancel states in both families.
QJsonObject orderIdAndReason(const QJsonValue &id, const QJsonValue &reason)
{
    return {{QStringLiteral("id"), given(id)}, {QStringLiteral("refuse_reason"), given(reason)}};
}

} // namespace

// No body is sent (std::nullopt), so nothing in this call narrows or pages the list.
// requestCustomerEvaluationSuccessHandler and requestGetOrderListSuccessHandler post the same path
// in the same way.
DataTask QORHTTPSessionManager::requestOrderListSuccessHandler(SuccessHandler successHandler,
                                                               FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/user/order/list"), std::nullopt, std::move(successHandler),
                std::move(failedHandler));
}

// Looks an order up by "id"; requestScheduleOrderDeatilsWithSerialNum posts to the same path keyed
// by "serial_num" instead.
DataTask QORHTTPSessionManager::requestOrderDeatilsWithOrderId(const QJsonValue &id, SuccessHandler successHandler,
                                                               FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/user/order/details"), orderId(id), std::move(successHandler),
                std::move(failedHandler));
}

// --- The order actions the order screens use ----------------------------------------------------------------------

DataTask QORHTTPSessionManager::v3_confirmOrderWhenOrderStateIsWaitForConfirmationWithOrderId(
    const QJsonValue &id, SuccessHandler successHandler, FailedHandler failedHandler)
{
    // v3 confirm; its /v2 counterpart sends the identical body and differs only in the path.
    return POST(QStringLiteral("api/p/order/reverse/confirm/v3"), orderId(id), std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::v3_cancelOrderWhenOrderStateIsWaitForConfirmationWithOrderId(
    const QJsonValue &id, const QJsonValue &refuseReason, SuccessHandler successHandler, FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/order/reverse/cancel/v3"), orderIdAndReason(id, refuseReason),
                std::move(successHandler), std::move(failedHandler));
}

// Cancelling before payment posts under waitpay, with the same id-and-reason body as the other
// cancels.
DataTask QORHTTPSessionManager::v3_cancelOrderWhenOrderStateIsWaitForPaymentWithOrderId(
    const QJsonValue &id, const QJsonValue &refuseReason, SuccessHandler successHandler, FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/order/waitpay/cancel/v3"), orderIdAndReason(id, refuseReason),
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::v3_cancelOrderWhenOrderStateIsWaitForShotWithOrderId(
    const QJsonValue &id, const QJsonValue &refuseReason, SuccessHandler successHandler, FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/order/afterpay/cancel/v3"), orderIdAndReason(id, refuseReason),
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::v3_finishShootingWhenOrderStateIsWaitForShotWithOrderId(
    const QJsonValue &id, SuccessHandler successHandler, FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/order/execute/finish/v3"), orderId(id), std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::cancelOrderWhenOrderStateIsWaitForBandingWithOrderId(const QJsonValue &id,
                                                                                     SuccessHandler successHandler,
                                                                                     FailedHandler failedHandler)
{
    // Keyed by "order_id" rather than "id", so the body is built inline instead of through
    // orderId(). The path has no /v3 or /v2 twin.
    return POST(QStringLiteral("api/p/order/deleteScheduleOrder"), QJsonObject{{QStringLiteral("order_id"), given(id)}},
                std::move(successHandler), std::move(failedHandler));
}

// --- The older order actions ---------------------------------------------------------------------------------------

DataTask QORHTTPSessionManager::confirmOrderWhenOrderStateIsWaitForConfirmationWithOrderId(
    const QJsonValue &id, SuccessHandler successHandler, FailedHandler failedHandler)
{
    // Older confirm; it sends the same body as the v3 version, to a path under api/p/user/order
    // ending in /v2.
    return POST(QStringLiteral("api/p/user/order/reverse/confirm/v2"), orderId(id), std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::cancelOrderWhenOrderStateIsWaitForConfirmationWithOrderId(
    const QJsonValue &id, const QJsonValue &refuseReason, SuccessHandler successHandler, FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/user/order/reverse/cancel/v2"), orderIdAndReason(id, refuseReason),
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::cancelOrderWhenOrderStateIsWaitForPaymentWithOrderId(
    const QJsonValue &id, const QJsonValue &refuseReason, SuccessHandler successHandler, FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/user/order/waitpay/cancel/v2"), orderIdAndReason(id, refuseReason),
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::cancelOrderWhenOrderStateIsWaitForShotWithOrderId(
    const QJsonValue &id, const QJsonValue &refuseReason, SuccessHandler successHandler, FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/user/order/afterpay/cancel/v2"), orderIdAndReason(id, refuseReason),
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::finishShootingWhenOrderStateIsWaitForShotWithOrderId(const QJsonValue &id,
                                                                                     SuccessHandler successHandler,
                                                                                     FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/user/order/execute/finish/v2"), orderId(id), std::move(successHandler),
                std::move(failedHandler));
}

// The customers' evaluations come with the order list.
DataTask QORHTTPSessionManager::requestCustomerEvaluationSuccessHandler(SuccessHandler successHandler,
                                                                        FailedHandler failedHandler)
{
    // This is the same request as requestOrderListSuccessHandler, but the two are separate, so
    // changing one path leaves the other as it is.
    return POST(QStringLiteral("api/p/user/order/list"), std::nullopt, std::move(successHandler),
                std::move(failedHandler));
}
