/*
 * Requests for works, orders, schedules and statistics, each a POST to a fixed path with a body
 * built from the caller's values. Four helpers build the repeated shapes: a type/start/end range
 * for statistics, the same range plus a work id, the eight-field order edit shared by the v3 and
 * /v2 modify calls, and a plaza page query. Values pass through requestbody's given, givenOrEmpty
 * or givenOrOne, and a few ids are written directly. Several methods reach the same path as
 * methods in the other files, such as the order list, the series list and user/work/details, with
 * different bodies.
 */
#include "api/QORHTTPSessionManager.h"
#include "api/requestbody.h"

#include <QJsonArray>

using requestbody::given;
using requestbody::givenOrEmpty;
using requestbody::givenOrOne;

namespace {

// Body for the range statistics: type, start and end, each through given. For example, (t, s, e)
// gives {"type": t, "start": s, "end": e}.
QJsonObject range(const QJsonValue &type, const QJsonValue &start, const QJsonValue &end)
{
    return {{QStringLiteral("type"), given(type)}, {QStringLiteral("start"), given(start)},
            {QStringLiteral("end"), given(end)}};
}

// Range body plus "wid", made by inserting into range()'s object, so the work statistics share the
// same three range keys as the user statistics.
QJsonObject workRange(const QJsonValue &type, const QJsonValue &start, const QJsonValue &end, const QJsonValue &wid)
{
    QJsonObject body = range(type, start, end);
    body.insert(QStringLiteral("wid"), given(wid));
    return body;
}

// The eight order-edit fields, all through givenOrEmpty. The series goes under "sid" here, but
// under "series_id" in addScheduleOrderInformationWithorderState.
QJsonObject orderEdit(const QJsonValue &orderId, const QJsonValue &date, const QJsonValue &address,
                      const QJsonValue &seriesID, const QJsonValue &price, const QJsonValue &deposit,
                      const QJsonValue &delivery, const QJsonValue &remarks)
{
    return {{QStringLiteral("id"), givenOrEmpty(orderId)},
            {QStringLiteral("execute_time"), givenOrEmpty(date)},
            {QStringLiteral("execute_address"), givenOrEmpty(address)},
            {QStringLiteral("sid"), givenOrEmpty(seriesID)},
            {QStringLiteral("price"), givenOrEmpty(price)},
            {QStringLiteral("deposit"), givenOrEmpty(deposit)},
            {QStringLiteral("delivery_address"), givenOrEmpty(delivery)},
            {QStringLiteral("remarks"), givenOrEmpty(remarks)}};
}

// Plaza page query: cid goes through given, while location, page number and page size go through
// givenOrEmpty.
QJsonObject plazaPage(const QJsonValue &cid, const QJsonValue &location, const QJsonValue &pageNum,
                      const QJsonValue &pageSize)
{
    return {{QStringLiteral("cid"), given(cid)},
            {QStringLiteral("location"), givenOrEmpty(location)},
            {QStringLiteral("page_num"), givenOrEmpty(pageNum)},
            {QStringLiteral("page_size"), givenOrEmpty(pageSize)}};
}

} // namespace

// --- Works of orders and the PC scan -------------------------------------------------------------------------------

DataTask QORHTTPSessionManager::requestGetWorksDetailsInformationListWithWorksID(qint64 worksID,
                                                                                 SuccessHandler successHandler,
                                                                                 FailedHandler failedHandler)
{
    // The work id is written as a decimal string (42 becomes "42"), whereas the order image lists
    // send their qint64 id as a JSON number.
    return POST(QStringLiteral("api/p/user/work/details"), QJsonObject{{QStringLiteral("id"), QString::number(worksID)}},
                std::move(successHandler), std::move(failedHandler));
}

// Both tokens are std::optional<QString>, and givenOrEmpty accepts them just as it accepts the
// QJsonValue arguments elsewhere.
DataTask QORHTTPSessionManager::requestCreateWorkWithAuthToken(const std::optional<QString> &authToken,
                                                               const std::optional<QString> &loginToken,
                                                               SuccessHandler successHandler,
                                                               FailedHandler failedHandler)
{
    const QJsonObject body{{QStringLiteral("auth_token"), givenOrEmpty(authToken)},
                           {QStringLiteral("login_token"), givenOrEmpty(loginToken)}};
    return POST(QStringLiteral("api/p/user/scan/createWork"), body, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestUploadOrderImgWithAuthToken(const QJsonValue &authToken,
                                                                   const QJsonValue &loginToken,
                                                                   const QJsonValue &userID, const QJsonValue &orderID,
                                                                   const QJsonValue &orderState,
                                                                   SuccessHandler successHandler,
                                                                   FailedHandler failedHandler)
{
    // Five fields, all through givenOrEmpty, carry the two tokens, the user, the order and the
    // order state for the upload.
    const QJsonObject body{{QStringLiteral("auth_token"), givenOrEmpty(authToken)},
                           {QStringLiteral("login_token"), givenOrEmpty(loginToken)},
                           {QStringLiteral("user_id"), givenOrEmpty(userID)},
                           {QStringLiteral("order_id"), givenOrEmpty(orderID)},
                           {QStringLiteral("order_state"), givenOrEmpty(orderState)}};
    return POST(QStringLiteral("api/p/user/scan/uploadOrderImg"), body, std::move(successHandler),
                std::move(failedHandler));
}

// --- Sets for the order screens, message counts --------------------------------------------------------------------

DataTask QORHTTPSessionManager::requestGetSeriesListWithId(const QJsonValue &seriesId, const QJsonValue &uid,
                                                           const QJsonValue &cid, SuccessHandler successHandler,
                                                           FailedHandler failedHandler)
{
    // Sends the same request as requestSetListWithId for the same arguments: same path, same three
    // givenOrEmpty keys.
    const QJsonObject body{{QStringLiteral("id"), givenOrEmpty(seriesId)},
                           {QStringLiteral("uid"), givenOrEmpty(uid)},
                           {QStringLiteral("cid"), givenOrEmpty(cid)}};
    return POST(QStringLiteral("api/p/user/series/list"), body, std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestUnReadMessageCountSuccessHandler(SuccessHandler successHandler,
                                                                        FailedHandler failedHandler)
{
    // Message count with no body, at user/getMessageCount; the notification unread count uses
    // user/notify/unread/count instead.
    return POST(QStringLiteral("api/p/user/getMessageCount"), std::nullopt, std::move(successHandler),
                std::move(failedHandler));
}

// --- Orders --------------------------------------------------------------------------------------------------------

DataTask QORHTTPSessionManager::requestGetOrderOriginalImageListWithOrderID(qint64 orderID,
                                                                            SuccessHandler successHandler,
                                                                            FailedHandler failedHandler)
{
    // orderID goes in as a JSON number under "id". The selected and decorated lists below send the
    // same body and differ only in path.
    return POST(QStringLiteral("api/p/user/order/original/list"), QJsonObject{{QStringLiteral("id"), orderID}},
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestGetOrderOriginalSelectedImageListWithOrderID(qint64 orderID,
                                                                                    SuccessHandler successHandler,
                                                                                    FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/user/order/original/selected/list"), QJsonObject{{QStringLiteral("id"), orderID}},
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestGetOrderDecoratedImageListWithOrderID(qint64 orderID,
                                                                             SuccessHandler successHandler,
                                                                             FailedHandler failedHandler)
{
    // Decorated images use the same {"id": orderID} body as the original and selected lists.
    return POST(QStringLiteral("api/p/user/order/decorated/list"), QJsonObject{{QStringLiteral("id"), orderID}},
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::v3_modifyOrderListInformationWithId(
    const QJsonValue &orderId, const QJsonValue &Date, const QJsonValue &Address, const QJsonValue &SeriesID,
    const QJsonValue &Pirce, const QJsonValue &Deposit, const QJsonValue &Delivery, const QJsonValue &Remarks,
    SuccessHandler successHandler, FailedHandler failedHandler)
{
    // Shares orderEdit with the /v2 modifyOrderListInformationWithId below; only the path differs.
    return POST(QStringLiteral("api/p/order/modify/v3"),
                orderEdit(orderId, Date, Address, SeriesID, Pirce, Deposit, Delivery, Remarks),
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::modifyRemarkWithOrderID(const QJsonValue &orderID, const QJsonValue &Remark,
                                                        SuccessHandler successHandler, FailedHandler failedHandler)
{
    // Both values pass through given, not givenOrEmpty, unlike the eight-field edit that also
    // carries "remarks".
    const QJsonObject body{{QStringLiteral("id"), given(orderID)}, {QStringLiteral("remarks"), given(Remark)}};
    return POST(QStringLiteral("api/p/order/modifyRemarks"), body, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestSkipUploadOrigin(const QJsonValue &orderId, SuccessHandler successHandler,
                                                        FailedHandler failedHandler)
{
    // The v3 skip-upload and finish calls each send only the id, through givenOrEmpty, to their
    // own v3 paths.
    return POST(QStringLiteral("api/p/order/upload/original/skip/v3"),
                QJsonObject{{QStringLiteral("id"), givenOrEmpty(orderId)}}, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestFinishOrder(const QJsonValue &orderId, SuccessHandler successHandler,
                                                   FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/order/finish/v3"), QJsonObject{{QStringLiteral("id"), givenOrEmpty(orderId)}},
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestDwzURL(const std::optional<QString> &url, SuccessHandler successHandler,
                                              FailedHandler failedHandler)
{
    // The optional url goes under "url" through givenOrEmpty, the same way the optional tokens do
    // for the scan calls.
    return POST(QStringLiteral("api/p/wechat/dwz"), QJsonObject{{QStringLiteral("url"), givenOrEmpty(url)}},
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::addScheduleOrderInformationWithorderState(
    const QJsonValue &orderState, const QJsonValue &Date, const QJsonValue &Address, const QJsonValue &SeriesID,
    const QJsonValue &Pirce, const QJsonValue &Deposit, const QJsonValue &CustomerID, const QJsonValue &Name,
    const QJsonValue &Phone, const QJsonValue &Remarks, SuccessHandler successHandler, FailedHandler failedHandler)
{
    // Ten fields: only schedule_order_state goes through given, and the rest go through
    // givenOrEmpty. The series and remarks keys are "series_id" and "execute_remarks", not
    // orderEdit's "sid" and "remarks".
    const QJsonObject body{{QStringLiteral("schedule_order_state"), given(orderState)},
                           {QStringLiteral("execute_time"), givenOrEmpty(Date)},
                           {QStringLiteral("execute_address"), givenOrEmpty(Address)},
                           {QStringLiteral("series_id"), givenOrEmpty(SeriesID)},
                           {QStringLiteral("price"), givenOrEmpty(Pirce)},
                           {QStringLiteral("deposit"), givenOrEmpty(Deposit)},
                           {QStringLiteral("customer_id"), givenOrEmpty(CustomerID)},
                           {QStringLiteral("name"), givenOrEmpty(Name)},
                           {QStringLiteral("phone"), givenOrEmpty(Phone)},
                           {QStringLiteral("execute_remarks"), givenOrEmpty(Remarks)}};
    return POST(QStringLiteral("api/p/order/addScheduleOrder"), body, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::modifyOrderListInformationWithId(
    const QJsonValue &orderId, const QJsonValue &Date, const QJsonValue &Address, const QJsonValue &SeriesID,
    const QJsonValue &Pirce, const QJsonValue &Deposit, const QJsonValue &Delivery, const QJsonValue &Remarks,
    SuccessHandler successHandler, FailedHandler failedHandler)
{
    // Older /v2 counterpart of v3_modifyOrderListInformationWithId; both build the body with
    // orderEdit from the same eight values.
    return POST(QStringLiteral("api/p/user/order/modify/v2"),
                orderEdit(orderId, Date, Address, SeriesID, Pirce, Deposit, Delivery, Remarks),
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestGetOrderListSuccessHandler(SuccessHandler successHandler,
                                                                  FailedHandler failedHandler)
{
    // A third method posting api/p/user/order/list with no body, alongside
    // requestOrderListSuccessHandler and requestCustomerEvaluationSuccessHandler.
    return POST(QStringLiteral("api/p/user/order/list"), std::nullopt, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::remindCustomerWithOrderID(const QJsonValue &orderID, SuccessHandler successHandler,
                                                          FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/order/remind/receipt"), QJsonObject{{QStringLiteral("id"), given(orderID)}},
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestOrderMessageCount(const QJsonValue &messageId, SuccessHandler successHandler,
                                                         FailedHandler failedHandler)
{
    // The unversioned and v3 waiting-order counts send the same {"id": givenOrEmpty(messageId)}
    // body and differ only by the /v3 path suffix.
    return POST(QStringLiteral("api/p/order/wait/handle"), QJsonObject{{QStringLiteral("id"), givenOrEmpty(messageId)}},
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::v3_requestOrderMessageCount(const QJsonValue &messageId,
                                                            SuccessHandler successHandler,
                                                            FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/order/wait/handle/v3"),
                QJsonObject{{QStringLiteral("id"), givenOrEmpty(messageId)}}, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestCommonAddressSuccessHandler(SuccessHandler successHandler,
                                                                   FailedHandler failedHandler)
{
    // Sends an empty QJsonObject, where the other body-less requests pass std::nullopt.
    return POST(QStringLiteral("api/p/order/getCommonAddresses"), QJsonObject{}, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestScheduleOrderDeatilsWithSerialNum(const QJsonValue &serialNum,
                                                                         SuccessHandler successHandler,
                                                                         FailedHandler failedHandler)
{
    // Same details path as requestOrderDeatilsWithOrderId, but keyed by "serial_num" through given
    // instead of "id".
    return POST(QStringLiteral("api/p/user/order/details"), QJsonObject{{QStringLiteral("serial_num"), given(serialNum)}},
                std::move(successHandler), std::move(failedHandler));
}

// --- Schedule ------------------------------------------------------------------------------------------------------

DataTask QORHTTPSessionManager::requestGetServerTodayTimeSucccessHandler(SuccessHandler successHandler,
                                                                         FailedHandler failedHandler)
{
    // Uses POST on a path under lumvane/; the category list, also under lumvane/, goes through
    // _basePOST instead.
    return POST(QStringLiteral("lumvane/time"), std::nullopt, std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestScheduleInformationWithSpecifiedDate(const QJsonValue &specifiedDate,
                                                                            const QJsonValue &StartDate,
                                                                            const QJsonValue &EndDate,
                                                                            SuccessHandler successHandler,
                                                                            FailedHandler failedHandler)
{
    // A single "date" and a start/end pair are sent together in one body, all three through
    // givenOrEmpty.
    const QJsonObject body{{QStringLiteral("date"), givenOrEmpty(specifiedDate)},
                           {QStringLiteral("start"), givenOrEmpty(StartDate)},
                           {QStringLiteral("end"), givenOrEmpty(EndDate)}};
    return POST(QStringLiteral("api/p/user/schedule/list"), body, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::setScheduleInformationWithExistDate(const QJsonValue &existDate,
                                                                    const QJsonValue &NewDates, qint64 OpenCount,
                                                                    SuccessHandler successHandler,
                                                                    FailedHandler failedHandler)
{
    // existDate fills "ids" and NewDates fills "dates", both through given, while OpenCount goes
    // in directly as a JSON number under "open_num".
    const QJsonObject body{{QStringLiteral("ids"), given(existDate)},
                           {QStringLiteral("dates"), given(NewDates)},
                           {QStringLiteral("open_num"), OpenCount}};
    return POST(QStringLiteral("api/p/user/schedule/manual"), body, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::modifyScheduleStateAndOrderCountWithType(const QJsonValue &type,
                                                                         const QJsonValue &AndOrderCount,
                                                                         SuccessHandler successHandler,
                                                                         FailedHandler failedHandler)
{
    // Shares the schedule/batch path with setScheduleBatchWithType. This one sends type and count
    // through given; the other sends only type, through givenOrOne.
    const QJsonObject body{{QStringLiteral("type"), given(type)}, {QStringLiteral("count"), given(AndOrderCount)}};
    return POST(QStringLiteral("api/p/user/schedule/batch"), body, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::setScheduleBatchWithType(const QJsonValue &type, SuccessHandler successHandler,
                                                         FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/user/schedule/batch"), QJsonObject{{QStringLiteral("type"), givenOrOne(type)}},
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::modifyDailyOrdersWithCount(const QJsonValue &count, SuccessHandler successHandler,
                                                           FailedHandler failedHandler)
{
    // Writes order_per_day through givenOrOne; requestDailyOrdersSuccessHandler reads the same
    // field back.
    return POST(QStringLiteral("api/p/user/modify"), QJsonObject{{QStringLiteral("order_per_day"), givenOrOne(count)}},
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestDailyOrdersSuccessHandler(SuccessHandler successHandler,
                                                                 FailedHandler failedHandler)
{
    // Asks user/details for the order_per_day field alone by passing onlyFields as a one-element
    // array.
    return POST(QStringLiteral("api/p/user/details"),
                QJsonObject{{QStringLiteral("onlyFields"), QJsonArray{QStringLiteral("order_per_day")}}},
                std::move(successHandler), std::move(failedHandler));
}

// --- Statistics and the hot list -----------------------------------------------------------------------------------

DataTask QORHTTPSessionManager::requestUserHostPageInsideBrowseStatisticsWithType(const QJsonValue &type,
                                                                                  const QJsonValue &startStampTime,
                                                                                  const QJsonValue &endStampTime,
                                                                                  SuccessHandler successHandler,
                                                                                  FailedHandler failedHandler)
{
    // User range statistics come in three paths with the same range() body: app/pv here, h5/pv in
    // the next method, and pv in requestUserHostPageBrowseStatisticsWithType.
    return POST(QStringLiteral("api/p/user/app/pv/range"), range(type, startStampTime, endStampTime),
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestUserHostPageOutsideBrowseStatisticsWithType(const QJsonValue &type,
                                                                                   const QJsonValue &startStampTime,
                                                                                   const QJsonValue &endStampTime,
                                                                                   SuccessHandler successHandler,
                                                                                   FailedHandler failedHandler)
{
    // The h5/pv path, with the same range body as the app/pv method above.
    return POST(QStringLiteral("api/p/user/h5/pv/range"), range(type, startStampTime, endStampTime),
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestUserInsideOutsideAllBrowseStatisticsWithStartStampTime(
    const QJsonValue &, const QJsonValue &, SuccessHandler successHandler, FailedHandler failedHandler)
{
    // Both timestamp arguments are unnamed and ignored; start and end are always sent as empty
    // QStrings.
    const QJsonObject body{{QStringLiteral("start"), QString()}, {QStringLiteral("end"), QString()}};
    return POST(QStringLiteral("api/p/user/pv/count"), body, std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestUserReserveCountSuccessHandler(SuccessHandler successHandler,
                                                                      FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/order/reserve/count"), std::nullopt, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestWorkInsideBrowseStatisticsWithType(const QJsonValue &type,
                                                                          const QJsonValue &startStampTime,
                                                                          const QJsonValue &endStampTime,
                                                                          const QJsonValue &workID,
                                                                          SuccessHandler successHandler,
                                                                          FailedHandler failedHandler)
{
    // Work range statistics follow the same app/pv, h5/pv and pv split under work/p/, each with
    // the range body plus "wid".
    return POST(QStringLiteral("api/p/work/p/app/pv/range"), workRange(type, startStampTime, endStampTime, workID),
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestWorkOutsideBrowseStatisticsWithType(const QJsonValue &type,
                                                                           const QJsonValue &startStampTime,
                                                                           const QJsonValue &endStampTime,
                                                                           const QJsonValue &workID,
                                                                           SuccessHandler successHandler,
                                                                           FailedHandler failedHandler)
{
    return POST(QStringLiteral("api/p/work/p/h5/pv/range"), workRange(type, startStampTime, endStampTime, workID),
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestWorkMultipleDataTypeStatisticsWithWorkID(const QJsonValue &workID,
                                                                                SuccessHandler successHandler,
                                                                                FailedHandler failedHandler)
{
    // Integrated work statistics, requested by "wid" alone through given.
    return POST(QStringLiteral("api/p/statistics/work/p/integrated"),
                QJsonObject{{QStringLiteral("wid"), given(workID)}}, std::move(successHandler),
                std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestDiscoveryHotListWithCid(const QJsonValue &cid, const QJsonValue &Location,
                                                               const QJsonValue &PageNum, const QJsonValue &PageSize,
                                                               SuccessHandler successHandler,
                                                               FailedHandler failedHandler)
{
    // The hot list page sends the plazaPage body: cid through given and the other three fields
    // through givenOrEmpty.
    return POST(QStringLiteral("api/p/plaza/work/p/top/list"), plazaPage(cid, Location, PageNum, PageSize),
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestUserHostPageBrowseStatisticsWithType(const QJsonValue &type,
                                                                            const QJsonValue &startStampTime,
                                                                            const QJsonValue &endStampTime,
                                                                            SuccessHandler successHandler,
                                                                            FailedHandler failedHandler)
{
    // Combined user statistics on user/pv/range, the third of the user range paths.
    return POST(QStringLiteral("api/p/user/pv/range"), range(type, startStampTime, endStampTime),
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestUserFollowedStatisticsWithType(const QJsonValue &type,
                                                                      const QJsonValue &startStampTime,
                                                                      const QJsonValue &endStampTime,
                                                                      SuccessHandler successHandler,
                                                                      FailedHandler failedHandler)
{
    // Follow statistics reuse the same range() body on user/follow/range.
    return POST(QStringLiteral("api/p/user/follow/range"), range(type, startStampTime, endStampTime),
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestWorkBrowseStatisticsWithType(const QJsonValue &type,
                                                                    const QJsonValue &startStampTime,
                                                                    const QJsonValue &endStampTime,
                                                                    const QJsonValue &workID,
                                                                    SuccessHandler successHandler,
                                                                    FailedHandler failedHandler)
{
    // Combined work statistics on work/p/pv/range, the third of the work range paths.
    return POST(QStringLiteral("api/p/work/p/pv/range"), workRange(type, startStampTime, endStampTime, workID),
                std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestWorkInsideOutsideAllBrowseStatisticsWithStartStampTime(
    const QJsonValue &, const QJsonValue &, const QJsonValue &workID, SuccessHandler successHandler,
    FailedHandler failedHandler)
{
    // As in the user-wide count, the two timestamp arguments are ignored and start and end are
    // empty QStrings; only the work id comes from the caller.
    const QJsonObject body{{QStringLiteral("wid"), given(workID)},
                           {QStringLiteral("start"), QString()},
                           {QStringLiteral("end"), QString()}};
    // Posts to work/p/pv/count, the work-level match of user/pv/count.
    return POST(QStringLiteral("api/p/work/p/pv/count"), body, std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestWorkBrowseCountWithType(const QJsonValue &workId, const QJsonValue &onlyFields,
                                                               SuccessHandler successHandler,
                                                               FailedHandler failedHandler)
{
    // Posts to user/work/details like requestGetWorksDetailsInformationListWithWorksID, but passes
    // the id through given as the caller's JSON value, and the caller chooses onlyFields.
    const QJsonObject body{{QStringLiteral("id"), given(workId)}, {QStringLiteral("onlyFields"), given(onlyFields)}};
    return POST(QStringLiteral("api/p/user/work/details"), body, std::move(successHandler), std::move(failedHandler));
}

DataTask QORHTTPSessionManager::requestWorkFollowCountWithType(const QJsonValue &workId, SuccessHandler successHandler,
                                                               FailedHandler failedHandler)
{
    // Follow count for one work, sent as "wid" through given.
    return POST(QStringLiteral("api/p/work/p/follow/count"), QJsonObject{{QStringLiteral("wid"), given(workId)}},
                std::move(successHandler), std::move(failedHandler));
}
