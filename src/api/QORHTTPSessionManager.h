#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <optional>

// Why a request failed: the network, the time-out, an HTTP status outside 200..299, a content type the client does
// not accept, or a body that is not JSON.
struct HTTPError
{
    // NotSent: the method sent nothing because its arguments name no request (an unknown tip type).
    enum class Kind { Network, Timeout, Status, ContentType, NotJSON, Cancelled, NotSent };
    Kind kind = Kind::Network;
    int httpStatus = 0;                 // 0 when there was no HTTP response
    QNetworkReply::NetworkError networkError = QNetworkReply::NoError;
    QString message;                    // for logs; callers show their own fixed texts
};

using DataTask = QPointer<QNetworkReply>;
// The decoded reply: normally the envelope {"status", "datas"}, whatever JSON value the server sent otherwise.
using SuccessHandler = std::function<void(const QJsonValue &reply)>;
using FailedHandler = std::function<void(const HTTPError &error)>;
using Parameters = std::optional<QJsonObject>;   // nothing = a request without a body

// The one HTTP client of the process: JSON bodies POSTed to paths under the API server's base URL with the session
// token in "X-auth-token", a 10 s time-out, callbacks on the main thread. A 401 reply means the session has expired:
// "HTTP_401_ERROR" is posted and the caller's success callback gets a substitute reply whose status is not "success".
class QORHTTPSessionManager : public QObject
{
    Q_OBJECT
public:
    static QORHTTPSessionManager *defaultManager();
    // Tests: the next defaultManager() makes a new instance on the current configuration.
    static void _resetDefaultManager();
    // Deletes the default manager at once, with the network's own thread: requests still in flight end without their
    // callbacks. Runs by itself as the application object goes; a process that exits without ending its
    // application object (a fuzz target) calls it before it exits. Left running, that thread would go on touching
    // the network layer's globals while the exiting process frees them.
    static void endDefaultManager();

    QUrl baseURL() const { return m_baseURL; }
    void setXAuthToken();
    void removeXAuthToken();
    QByteArray xAuthToken() const { return m_token.value_or(QByteArray()); }
    bool hasXAuthToken() const { return m_token.has_value(); }
    // A token the server has refused with a 401 is not sent again, though the stored record keeps it until the next
    // sign-in overwrites it: the session it stood for has ended. Kept in memory only; the next sign-in forgets it.
    static bool isRefusedToken(const QString &token);   // asks the default manager when there is one, makes none
    static void forgetRefusedToken();

    // True for a token that can go into a header as it is: printable ASCII, no line breaks.
    static bool isAcceptableToken(const QByteArray &token);

    static constexpr int defaultTimeoutMs = 10000;
    // Replies larger than this are cut off and reported as a network failure (the longest list is far smaller).
    static constexpr qint64 maxReplyBytes = 8 * 1024 * 1024;
    int timeoutInterval() const { return m_timeoutMs; }
    void setTimeoutInterval(int ms) { m_timeoutMs = ms; }   // tests shorten it
    static QStringList acceptableContentTypes();
    // The reply serializer's decoding: any JSON value at the top level; an empty body is null; nothing when the
    // bytes are not JSON.
    static std::optional<QJsonValue> decodeReply(const QByteArray &body);

    // POST through the 401 rule. Either callback may be empty (fire and forget).
    DataTask POST(const QString &pathOrURL, const Parameters &parameters, SuccessHandler success,
                  FailedHandler failure);
    // POST and GET past the 401 rule: a 401 is an error like any other status.
    DataTask _basePOST(const QString &pathOrURL, const Parameters &parameters, SuccessHandler success,
                       FailedHandler failure);
    DataTask _baseGET(const QString &pathOrURL, SuccessHandler success, FailedHandler failure);
    // GET of an absolute URL of another service (Sina Weibo's open API) with the query's entries (texts, numbers)
    // added to it: never with the session token, also when that service shares the API server's host. The values
    // may be secrets of that service: a failure's message shows them masked. Not an absolute http(s) URL: nothing
    // is sent and the failure is called at once (NotSent).
    DataTask GETOutside(const QUrl &url, const QJsonObject &query, SuccessHandler success, FailedHandler failure);

    // Works: creation (the rest of the works catalogue follows with it).
    DataTask createNewProductWithParam(const Parameters &param, SuccessHandler successHandler,
                                       FailedHandler failedHandler);
    DataTask createNewProductRelatedUserOrderWithParam(const Parameters &param, SuccessHandler successHandler,
                                                       FailedHandler failedHandler);

    DataTask requestWorkUnreadStatisticsCountSuccessHandler(SuccessHandler successHandler,
                                                            FailedHandler failedHandler);

    // Account requests.
    DataTask userSignInWithUserCount(const QString &userCount, const QString &password,
                                     const std::optional<QString> &pushRegisterID,
                                     const std::optional<QString> &APNSToken, SuccessHandler successHandler,
                                     FailedHandler failedHandler);
    DataTask userSignOutSuccessHandler(SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask userSinUpWithUserCount(const QString &userCount, const QString &password, const QString &identifyCode,
                                    const QJsonValue &identity, SuccessHandler successHandler,
                                    FailedHandler failedHandler);
    DataTask resetUserPasswordWithParam(const QJsonObject &param, SuccessHandler successHandler,
                                        FailedHandler failedHandler);
    DataTask requestIdentifyCodeWithCellPhoneNumber(const QString &cellPhoneNumber, unsigned identifyCode,
                                                    SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask requestUserInformationWithUserId(const QJsonValue &userId, SuccessHandler successHandler,
                                              FailedHandler failedHandler);

    // (Sidebar)
    DataTask modifyUserPasswordWithOldpwd(const QString &oldpwd, const QString &andNewpwd,
                                          SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask requestUnreadNotificationCountSuccessHandler(SuccessHandler successHandler,
                                                          FailedHandler failedHandler);
    // (BB): the version check, with the bundle's short version string.
    DataTask requestBBSuccessHandler(SuccessHandler successHandler, FailedHandler failedHandler);
    // (QiNiu)
    DataTask requestQiNiuTokenSuccessHandler(SuccessHandler successHandler, FailedHandler failedHandler);
    // (FileUpload): reports uploaded image URLs with their kind (FileUploadSourceType). No caller callbacks; the
    // reply goes to the log. Nothing is sent, and a null task returned, for a list that is not a non-empty array.
    DataTask fileUploadSourceType(unsigned sourceType, const QJsonValue &urls);
    // (GetImageSize): GET of an absolute URL ("<image URL>?imageInfo"), past the 401 rule.
    DataTask getImageInfoWithImageUrlString(const QString &imageUrlString, SuccessHandler successHandler,
                                            FailedHandler failedHandler);
    // (QiNiuNrop): POST to "<url>?nrop" past the 401 rule, no callbacks; a null URL sends nothing.
    DataTask nrop(const QString &url);
    // (AnchorStatistic): fire and forget
    DataTask anchorStatistics(const QJsonObject &report);

    // --- The API catalogue ------------------------------------------------------------------------------------
    // Argument conventions: an object argument (QJsonValue) goes into the body as the caller gave it, so 17 and
    // "17" stay different on the wire; a null or undefined QJsonValue is "nil". Where a key is "given or empty"
    // nil becomes ""; where it is merely "given" nil is sent as JSON null. Integer arguments (qint64) are sent as
    // JSON numbers unless the method says text. Optional texts are std::optional<QString>, nullopt = nil.
    // Dictionaries (Parameters) go unchanged; nullopt sends a request without a body.

    // Works (the class itself)
    DataTask requestWorkListSuccessHandler(SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask requestProductionDetailsWithPid(const QJsonValue &pid, SuccessHandler successHandler,
                                             FailedHandler failedHandler);
    DataTask requestSingleWorkDetailWithId(const QJsonValue &workId, SuccessHandler successHandler,
                                           FailedHandler failedHandler);
    DataTask modifyProductInformationWithParam(const Parameters &param, SuccessHandler successHandler,
                                               FailedHandler failedHandler);
    DataTask modifyProductInformationRelatedOrderWithParam(const Parameters &param, SuccessHandler successHandler,
                                                           FailedHandler failedHandler);
    DataTask deleteProductWithPid(const QJsonValue &pid, SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask reportUserProductionWithProductId(const QJsonValue &productId, const QJsonValue &content,
                                               SuccessHandler successHandler, FailedHandler failedHandler);
    // concerned = the state to reach: true favours, false withdraws the favour.
    DataTask exchangePraiseStateConcerned(bool concerned, const QJsonValue &productId, SuccessHandler successHandler,
                                          FailedHandler failedHandler);
    void requestWorkUserPraiseList(const QJsonValue &workId, SuccessHandler successHandler,
                                   FailedHandler failedHandler);
    DataTask allWorkCountWithUserID(qint64 userID, SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask photographerTopThreeWorks(qint64 userId, qint64 wid, SuccessHandler successHandler,
                                       FailedHandler failedHandler);
    // Past the 401 rule.
    DataTask topOneWorks(qint64 workId, SuccessHandler successHandler, FailedHandler failedHandler);
    // Fire and forget.
    DataTask workReadStatisticsWithPid(const QJsonValue &pid);
    DataTask workOpenStatisticsWithPid(const QJsonValue &pid);
    DataTask requestTemplateListSuccessHandler(SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask requestBackgroundMusicWithOptionalId(const QJsonValue &optionalId, SuccessHandler successHandler,
                                                  FailedHandler failedHandler);
    // The argument is not sent.
    DataTask requestOwnBackgroundMusicWithOptionalId(const QJsonValue &optionalId, SuccessHandler successHandler,
                                                     FailedHandler failedHandler);
    DataTask requestUserAlbumsListWithUserId(const QJsonValue &userId, SuccessHandler successHandler,
                                             FailedHandler failedHandler);
    DataTask requestAlbumsDetailsWithAlbumOrderId(const QJsonValue &albumOrderId, SuccessHandler successHandler,
                                                  FailedHandler failedHandler);
    DataTask requestRefinementFilmsWithOid(const QJsonValue &oid, SuccessHandler successHandler,
                                           FailedHandler failedHandler);
    DataTask v2_createNewProductRelatedUserOrderWithParam(const Parameters &param, SuccessHandler successHandler,
                                                          FailedHandler failedHandler);
    DataTask v2_modifyProductInformationRelatedOrderWithParam(const Parameters &param, SuccessHandler successHandler,
                                                              FailedHandler failedHandler);

    // Customers and tasks (the class itself)
    // The user id is not sent ("id" is always ""); the times go as JSON numbers.
    DataTask requestCustomerListWithUserId(const QJsonValue &userId, const std::optional<QString> &customerName,
                                           double startTime, double endTime, SuccessHandler successHandler,
                                           FailedHandler failedHandler);
    DataTask requestCustomerListWithCustomerId(const QJsonValue &customerId, double startTime, double endTime,
                                               SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask requestOwnEvaluationListWithUserID(const QJsonValue &userID, SuccessHandler successHandler,
                                                FailedHandler failedHandler);
    DataTask requestPendingTaskSuccessHandler(SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask noticeServerCompletionFinishScheduleTaskSuccessHandler(SuccessHandler successHandler,
                                                                    FailedHandler failedHandler);
    DataTask requestSystemTaskCompletionStatus(const QJsonValue &userId, SuccessHandler successHandler,
                                               FailedHandler failedHandler);

    // Profile and following (the class itself)
    DataTask requestUserSpecifiedDataWithOnlyFields(const QJsonValue &onlyFields, SuccessHandler successHandler,
                                                    FailedHandler failedHandler);
    // Without a dictionary nothing is sent, no callback runs and a null task is returned.
    DataTask modifyUserInformationWithParams(const Parameters &params, SuccessHandler successHandler,
                                             FailedHandler failedHandler);
    // concerned = the current state: true (following now) unfollows, false follows.
    DataTask exchangeFollowStateConcerned(bool concerned, const QJsonValue &userId, SuccessHandler successHandler,
                                          FailedHandler failedHandler);

    // (Server): categories (past the 401 rule) and sets
    DataTask requesetServerCategoryListSuccessHandler(SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask requestSetListWithId(const QJsonValue &setId, const QJsonValue &uid, const QJsonValue &cid,
                                  SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask requestSetInformationWithId(const QJsonValue &setId, SuccessHandler successHandler,
                                         FailedHandler failedHandler);
    DataTask createNewSetWithSetParam(const Parameters &setParam, SuccessHandler successHandler,
                                      FailedHandler failedHandler);
    DataTask modifySetInformationWithParam(const Parameters &param, SuccessHandler successHandler,
                                           FailedHandler failedHandler);
    DataTask removeSetWithId(const QJsonValue &setId, SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask modifySetSequence(const QJsonValue &ids, SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask requestReminderTemplateListSuccessHandler(SuccessHandler successHandler, FailedHandler failedHandler);

    // (TKHTTPSessionMangger): works of orders and the PC scan
    DataTask requestGetWorksDetailsInformationListWithWorksID(qint64 worksID, SuccessHandler successHandler,
                                                              FailedHandler failedHandler);
    DataTask requestCreateWorkWithAuthToken(const std::optional<QString> &authToken,
                                            const std::optional<QString> &loginToken, SuccessHandler successHandler,
                                            FailedHandler failedHandler);
    DataTask requestUploadOrderImgWithAuthToken(const QJsonValue &authToken, const QJsonValue &loginToken,
                                                const QJsonValue &userID, const QJsonValue &orderID,
                                                const QJsonValue &orderState, SuccessHandler successHandler,
                                                FailedHandler failedHandler);
    // (TKHTTPSessionMangger): sets for order screens, message counts
    DataTask requestGetSeriesListWithId(const QJsonValue &seriesId, const QJsonValue &uid, const QJsonValue &cid,
                                        SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask requestUnReadMessageCountSuccessHandler(SuccessHandler successHandler, FailedHandler failedHandler);
    // (TKHTTPSessionMangger): orders
    DataTask requestGetOrderOriginalImageListWithOrderID(qint64 orderID, SuccessHandler successHandler,
                                                         FailedHandler failedHandler);
    DataTask requestGetOrderOriginalSelectedImageListWithOrderID(qint64 orderID, SuccessHandler successHandler,
                                                                 FailedHandler failedHandler);
    DataTask requestGetOrderDecoratedImageListWithOrderID(qint64 orderID, SuccessHandler successHandler,
                                                          FailedHandler failedHandler);
    DataTask v3_modifyOrderListInformationWithId(const QJsonValue &orderId, const QJsonValue &Date,
                                                 const QJsonValue &Address, const QJsonValue &SeriesID,
                                                 const QJsonValue &Pirce, const QJsonValue &Deposit,
                                                 const QJsonValue &Delivery, const QJsonValue &Remarks,
                                                 SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask modifyRemarkWithOrderID(const QJsonValue &orderID, const QJsonValue &Remark,
                                     SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask requestSkipUploadOrigin(const QJsonValue &orderId, SuccessHandler successHandler,
                                     FailedHandler failedHandler);
    DataTask requestFinishOrder(const QJsonValue &orderId, SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask requestDwzURL(const std::optional<QString> &url, SuccessHandler successHandler,
                           FailedHandler failedHandler);
    DataTask addScheduleOrderInformationWithorderState(const QJsonValue &orderState, const QJsonValue &Date,
                                                       const QJsonValue &Address, const QJsonValue &SeriesID,
                                                       const QJsonValue &Pirce, const QJsonValue &Deposit,
                                                       const QJsonValue &CustomerID, const QJsonValue &Name,
                                                       const QJsonValue &Phone, const QJsonValue &Remarks,
                                                       SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask modifyOrderListInformationWithId(const QJsonValue &orderId, const QJsonValue &Date,
                                              const QJsonValue &Address, const QJsonValue &SeriesID,
                                              const QJsonValue &Pirce, const QJsonValue &Deposit,
                                              const QJsonValue &Delivery, const QJsonValue &Remarks,
                                              SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask requestGetOrderListSuccessHandler(SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask remindCustomerWithOrderID(const QJsonValue &orderID, SuccessHandler successHandler,
                                       FailedHandler failedHandler);
    DataTask requestOrderMessageCount(const QJsonValue &messageId, SuccessHandler successHandler,
                                      FailedHandler failedHandler);
    DataTask v3_requestOrderMessageCount(const QJsonValue &messageId, SuccessHandler successHandler,
                                         FailedHandler failedHandler);
    // The body is an empty JSON object, not an empty body.
    DataTask requestCommonAddressSuccessHandler(SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask requestScheduleOrderDeatilsWithSerialNum(const QJsonValue &serialNum, SuccessHandler successHandler,
                                                      FailedHandler failedHandler);
    // (TKHTTPSessionMangger): schedule
    DataTask requestGetServerTodayTimeSucccessHandler(SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask requestScheduleInformationWithSpecifiedDate(const QJsonValue &specifiedDate, const QJsonValue &StartDate,
                                                         const QJsonValue &EndDate, SuccessHandler successHandler,
                                                         FailedHandler failedHandler);
    DataTask setScheduleInformationWithExistDate(const QJsonValue &existDate, const QJsonValue &NewDates,
                                                 qint64 OpenCount, SuccessHandler successHandler,
                                                 FailedHandler failedHandler);
    DataTask modifyScheduleStateAndOrderCountWithType(const QJsonValue &type, const QJsonValue &AndOrderCount,
                                                      SuccessHandler successHandler, FailedHandler failedHandler);
    // nil type sends "1".
    DataTask setScheduleBatchWithType(const QJsonValue &type, SuccessHandler successHandler,
                                      FailedHandler failedHandler);
    // nil count sends "1".
    DataTask modifyDailyOrdersWithCount(const QJsonValue &count, SuccessHandler successHandler,
                                        FailedHandler failedHandler);
    DataTask requestDailyOrdersSuccessHandler(SuccessHandler successHandler, FailedHandler failedHandler);
    // (TKHTTPSessionMangger): statistics and the hot list
    DataTask requestUserHostPageInsideBrowseStatisticsWithType(const QJsonValue &type, const QJsonValue &startStampTime,
                                                               const QJsonValue &endStampTime,
                                                               SuccessHandler successHandler,
                                                               FailedHandler failedHandler);
    DataTask requestUserHostPageOutsideBrowseStatisticsWithType(const QJsonValue &type,
                                                                const QJsonValue &startStampTime,
                                                                const QJsonValue &endStampTime,
                                                                SuccessHandler successHandler,
                                                                FailedHandler failedHandler);
    // The times are not sent: "start" and "end" are always "".
    DataTask requestUserInsideOutsideAllBrowseStatisticsWithStartStampTime(const QJsonValue &startStampTime,
                                                                           const QJsonValue &endStampTime,
                                                                           SuccessHandler successHandler,
                                                                           FailedHandler failedHandler);
    DataTask requestUserReserveCountSuccessHandler(SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask requestWorkInsideBrowseStatisticsWithType(const QJsonValue &type, const QJsonValue &startStampTime,
                                                       const QJsonValue &endStampTime, const QJsonValue &workID,
                                                       SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask requestWorkOutsideBrowseStatisticsWithType(const QJsonValue &type, const QJsonValue &startStampTime,
                                                        const QJsonValue &endStampTime, const QJsonValue &workID,
                                                        SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask requestWorkMultipleDataTypeStatisticsWithWorkID(const QJsonValue &workID, SuccessHandler successHandler,
                                                             FailedHandler failedHandler);
    DataTask requestDiscoveryHotListWithCid(const QJsonValue &cid, const QJsonValue &Location,
                                            const QJsonValue &PageNum, const QJsonValue &PageSize,
                                            SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask requestUserHostPageBrowseStatisticsWithType(const QJsonValue &type, const QJsonValue &startStampTime,
                                                         const QJsonValue &endStampTime,
                                                         SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask requestUserFollowedStatisticsWithType(const QJsonValue &type, const QJsonValue &startStampTime,
                                                   const QJsonValue &endStampTime, SuccessHandler successHandler,
                                                   FailedHandler failedHandler);
    DataTask requestWorkBrowseStatisticsWithType(const QJsonValue &type, const QJsonValue &startStampTime,
                                                 const QJsonValue &endStampTime, const QJsonValue &workID,
                                                 SuccessHandler successHandler, FailedHandler failedHandler);
    // The times are not sent: "start" and "end" are always "".
    DataTask requestWorkInsideOutsideAllBrowseStatisticsWithStartStampTime(const QJsonValue &startStampTime,
                                                                           const QJsonValue &endStampTime,
                                                                           const QJsonValue &workID,
                                                                           SuccessHandler successHandler,
                                                                           FailedHandler failedHandler);
    DataTask requestWorkBrowseCountWithType(const QJsonValue &workId, const QJsonValue &onlyFields,
                                            SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask requestWorkFollowCountWithType(const QJsonValue &workId, SuccessHandler successHandler,
                                            FailedHandler failedHandler);

    // (Order)
    DataTask requestOrderListSuccessHandler(SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask requestOrderDeatilsWithOrderId(const QJsonValue &orderId, SuccessHandler successHandler,
                                            FailedHandler failedHandler);
    DataTask v3_confirmOrderWhenOrderStateIsWaitForConfirmationWithOrderId(const QJsonValue &orderId,
                                                                           SuccessHandler successHandler,
                                                                           FailedHandler failedHandler);
    DataTask v3_cancelOrderWhenOrderStateIsWaitForConfirmationWithOrderId(const QJsonValue &orderId,
                                                                          const QJsonValue &refuseReason,
                                                                          SuccessHandler successHandler,
                                                                          FailedHandler failedHandler);
    DataTask v3_cancelOrderWhenOrderStateIsWaitForPaymentWithOrderId(const QJsonValue &orderId,
                                                                     const QJsonValue &refuseReason,
                                                                     SuccessHandler successHandler,
                                                                     FailedHandler failedHandler);
    DataTask v3_cancelOrderWhenOrderStateIsWaitForShotWithOrderId(const QJsonValue &orderId,
                                                                  const QJsonValue &refuseReason,
                                                                  SuccessHandler successHandler,
                                                                  FailedHandler failedHandler);
    DataTask v3_finishShootingWhenOrderStateIsWaitForShotWithOrderId(const QJsonValue &orderId,
                                                                     SuccessHandler successHandler,
                                                                     FailedHandler failedHandler);
    // Sends the id under "order_id".
    DataTask cancelOrderWhenOrderStateIsWaitForBandingWithOrderId(const QJsonValue &orderId,
                                                                  SuccessHandler successHandler,
                                                                  FailedHandler failedHandler);
    DataTask confirmOrderWhenOrderStateIsWaitForConfirmationWithOrderId(const QJsonValue &orderId,
                                                                        SuccessHandler successHandler,
                                                                        FailedHandler failedHandler);
    DataTask cancelOrderWhenOrderStateIsWaitForConfirmationWithOrderId(const QJsonValue &orderId,
                                                                       const QJsonValue &refuseReason,
                                                                       SuccessHandler successHandler,
                                                                       FailedHandler failedHandler);
    DataTask cancelOrderWhenOrderStateIsWaitForPaymentWithOrderId(const QJsonValue &orderId,
                                                                  const QJsonValue &refuseReason,
                                                                  SuccessHandler successHandler,
                                                                  FailedHandler failedHandler);
    DataTask cancelOrderWhenOrderStateIsWaitForShotWithOrderId(const QJsonValue &orderId,
                                                               const QJsonValue &refuseReason,
                                                               SuccessHandler successHandler,
                                                               FailedHandler failedHandler);
    DataTask finishShootingWhenOrderStateIsWaitForShotWithOrderId(const QJsonValue &orderId,
                                                                  SuccessHandler successHandler,
                                                                  FailedHandler failedHandler);
    DataTask requestCustomerEvaluationSuccessHandler(SuccessHandler successHandler, FailedHandler failedHandler);

    // (Sidebar): notifications and the follow list
    DataTask requestDianZanCountSuccessHandler(SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask requestAllApprovalListSuccessHandler(SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask requestAllFollowListSuccessHandler(SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask requestAllSystemNotificationListSuccessHandler(SuccessHandler successHandler,
                                                            FailedHandler failedHandler);
    // Posts {"id": "all"} to "api/p/<tail>".
    DataTask setAllMessageToHasBeenReadWithURLString(const QString &URLString, SuccessHandler successHandler,
                                                     FailedHandler failedHandler);
    DataTask requestAllOwnFollowUserListSuccessHandler(SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask setSystemNotificationToHasBeenReadWithNotificationId(const QJsonValue &notificationId,
                                                                  SuccessHandler successHandler,
                                                                  FailedHandler failedHandler);

    // (QRURL): nil scene = the signed-in user's id text.
    DataTask requestQRURLWithSceneId(const QJsonValue &sceneId, SuccessHandler successHandler,
                                     FailedHandler failedHandler);

    // (Transaction): wallet
    DataTask requestWalletStatusSuccessHandler(SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask requestWalletAmountSuccessHandler(SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask requestTransactionDetailsListSuccessHandler(SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask requestCashingOutCountStatusSuccessHandler(SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask startedCashingOutRequestWithAmount(const QJsonValue &amount, SuccessHandler successHandler,
                                                FailedHandler failedHandler);
    DataTask requestCashingOutDetailsListSuccessHandler(SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask requestReceivableCountInfomationSuccessHandler(SuccessHandler successHandler,
                                                            FailedHandler failedHandler);
    DataTask requestWechatReceivableCountInfomationSuccessHandler(SuccessHandler successHandler,
                                                                  FailedHandler failedHandler);
    DataTask requestAlipayReceivableCountInfomationSuccessHandler(SuccessHandler successHandler,
                                                                  FailedHandler failedHandler);
    DataTask requestBankReceivableCountInfomationSuccessHandler(SuccessHandler successHandler,
                                                                FailedHandler failedHandler);
    DataTask requestCertificationStatusSuccessHandler(SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask uploadCertificationIDCardImageUrl(const QJsonValue &imageUrl, SuccessHandler successHandler,
                                               FailedHandler failedHandler);
    // (Dashboard)
    DataTask requestAccountBalanceSuccessHandler(SuccessHandler successHandler, FailedHandler failedHandler);
    // (Discovery)
    DataTask requestDiscoveryProductionListWithCid(const QJsonValue &cid, const QJsonValue &Location,
                                                   const QJsonValue &pageNum, const QJsonValue &pageSize,
                                                   SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask requestDiscoveryBannerListSuccessHandler(SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask requestBannerDetailsWithBannerId(const QJsonValue &bannerId, SuccessHandler successHandler,
                                              FailedHandler failedHandler);
    // (Tips): types 1..9 name a tips text; any other type sends nothing, calls failedHandler at once (kind NotSent)
    // and returns a null task.
    DataTask requestTipViewData(unsigned type, SuccessHandler successHandler, FailedHandler failedHandler);
    static QString tipPathForType(unsigned type);   // empty for a type without a path
    // (BehaviorStatistics): share reports, fire and forget
    void statisticsUserWorkShare(const Parameters &report);
    void statisticsPlayingShare(const Parameters &report);
    void statisticsUserHomePageShare(const Parameters &report);
    void statisticsUserSeriesShare(const Parameters &report);

private:
    explicit QORHTTPSessionManager(const QUrl &baseURL, QObject *parent = nullptr);
    enum class Method { Get, Post };
    // outside: a request for another service, which never carries the session token.
    DataTask send(Method method, const QString &pathOrURL, const Parameters &parameters, bool throughRule,
                  SuccessHandler success, FailedHandler failure, bool outside = false);
    QUrl resolve(const QString &pathOrURL) const;
    bool isAPIServer(const QUrl &url) const;   // same scheme, host and port as the base URL

    QUrl m_baseURL;
    QNetworkAccessManager m_network;
    std::optional<QByteArray> m_token;
    std::optional<QByteArray> m_refusedToken;
    int m_timeoutMs = defaultTimeoutMs;
};

// The substitute reply a caller gets when the server says the session has expired.
QJsonObject sessionExpiredReply();
