// The API catalogue: the path and body each method puts on the wire, the toggles, the tips types, the methods
// past the 401 rule, the requests that are not sent, and replies of an unexpected shape.
#include "api/QORHTTPSessionManager.h"
#include "platform/bundle.h"
#include "platform/notificationcenter.h"
#include "platform/userdefaults.h"
#include "testapp.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

using Call = std::function<void(QORHTTPSessionManager *)>;

// The token signInDemo stores by default; pathAndBody expects each request to carry it unchanged
// in the x-auth-token header.
const QString DemoToken = QStringLiteral("3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01");

// Signs in by writing the user information map under the key userInfomation, spelled as in the
// code, with a token and an id; the requests in these tests are expected to take their token from
// it.
void signInDemo(qint64 id = 10001, const QString &token = DemoToken)
{
    UserDefaults::standard().setObject(QStringLiteral("userInfomation"),
                                       QVariantMap{{QStringLiteral("token"), token}, {QStringLiteral("id"), id}});
}

// Handlers that ignore their result, for calls whose request alone is checked.
const SuccessHandler ok = [](const QJsonValue &) {};
const FailedHandler ko = [](const HTTPError &) {};
// A default QJsonValue is Null; QJsonValue::Undefined is a different value, exercised separately
// by later tests.
const QJsonValue nil;   // a null QJsonValue: "nil"

// Invalid JSON and non-object documents both give an empty object, so parsing an empty body equals
// parsing {}; pathAndBody handles those two cases before calling this.
QJsonObject parse(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// Counts each handler call, so a test can check that exactly one of success and failure ran; it
// keeps the last reply or error.
struct Outcome
{
    int successes = 0;
    int failures = 0;
    QJsonValue reply;
    HTTPError error;
};

} // namespace

// Registers the std::function type with the meta-type system, which QTest needs in order to store
// it in a data column.
Q_DECLARE_METATYPE(Call)

class TestApiCatalogue : public QObject
{
    Q_OBJECT

    int m_posts401 = 0;
    // Serves only as the key the notification observer is added and removed under.
    QObject m_observer;
    // Static, so the captureless callbacks built in a data function can store the reply; it is
    // cleared before each row runs.
    static inline QJsonObject s_lastReply;

private slots:
    void init()
    {
        // The counter is reset and the observer registered for each test function, and cleanup
        // removes it, so a notification from one test cannot count for the next.
        m_posts401 = 0;
        NotificationCenter::defaultCenter().addObserver(&m_observer, "HTTP_401_ERROR",
                                                        [this](const Notification &) { ++m_posts401; });
    }
    void cleanup() { NotificationCenter::defaultCenter().removeObserver(&m_observer); }

    // What each method sends. "body" is the JSON the server must receive ("" = a request without a body); JSON
    // comparison keeps 17 and "17" apart.
    void pathAndBody_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        // Rows built through this helper keep the path as UTF-8 text and the body as raw bytes,
        // which pathAndBody parses or compares.
        auto row = [](const char *name, Call call, const char *path, const char *body) {
            QTest::newRow(name) << call << QString::fromUtf8(path) << QByteArray(body);
        };
        // One dictionary for the methods that forward a caller dictionary: the server must see
        // exactly these two keys, with the id as a number.
        const QJsonObject dict{{"id", 1001}, {"title", "新标题"}};

        // Works: taken as given, number vs text.
        row("work details, id as number", [](auto m) { m->requestProductionDetailsWithPid(17, ok, ko); },
            "api/p/work/p/details", R"({"id":17})");
        row("work details, id as text", [](auto m) { m->requestProductionDetailsWithPid("17", ok, ko); },
            "api/p/work/p/details", R"({"id":"17"})");
        row("plaza work details", [](auto m) { m->requestSingleWorkDetailWithId(1009, ok, ko); },
            "api/p/plaza/work/p/details", R"({"id":1009})");
        // A method without parameters posts no body at all, not an empty object.
        row("work list", [](auto m) { m->requestWorkListSuccessHandler(ok, ko); }, "api/p/work/p/list", "");
        row("modify work, the caller dictionary", [dict](auto m) { m->modifyProductInformationWithParam(dict, ok, ko); },
            "api/p/user/work/modify", R"({"id":1001,"title":"新标题"})");
        // std::nullopt in place of a dictionary means no body.
        row("modify work, no dictionary", [](auto m) { m->modifyProductInformationWithParam(std::nullopt, ok, ko); },
            "api/p/user/work/modify", "");
        row("modify order work", [dict](auto m) { m->modifyProductInformationRelatedOrderWithParam(dict, ok, ko); },
            "api/p/user/order/work/recreate/v2", R"({"id":1001,"title":"新标题"})");
        row("v2 create order work", [dict](auto m) { m->v2_createNewProductRelatedUserOrderWithParam(dict, ok, ko); },
            "api/p/user/order/work/create/v2", R"({"id":1001,"title":"新标题"})");
        row("delete work", [](auto m) { m->deleteProductWithPid("1003", ok, ko); }, "api/p/user/work/remove",
            R"({"id":"1003"})");
        // Besides wid and content, source is added as the text 0; wid keeps its number type.
        row("report: source is always the text 0", [](auto m) { m->reportUserProductionWithProductId(1009, "内容不当", ok, ko); },
            "api/p/work/p/report", R"({"wid":1009,"content":"内容不当","source":"0"})");
        // The flag chooses the path, not a body field: true posts to favor, false to cancel/favor,
        // and the id keeps its type either way.
        row("favour YES favours", [](auto m) { m->exchangePraiseStateConcerned(true, 1009, ok, ko); },
            "api/p/user/plaza/favor", R"({"wid":1009})");
        row("favour NO withdraws", [](auto m) { m->exchangePraiseStateConcerned(false, "1009", ok, ko); },
            "api/p/user/plaza/cancel/favor", R"({"wid":"1009"})");
        row("favourers", [](auto m) { m->requestWorkUserPraiseList(1001, ok, ko); }, "api/p/work/p/favor/list",
            R"({"wid":1001})");
        row("all work count: uid as number", [](auto m) { m->allWorkCountWithUserID(10001, ok, ko); },
            "api/p/work/all/count", R"({"uid":10001})");
        row("top three: numbers", [](auto m) { m->photographerTopThreeWorks(10003, 1009, ok, ko); },
            "api/p/plaza/photographer/work/top3", R"({"uid":10003,"wid":1009})");
        // is_top is added as the number 1 beside the id.
        row("set to top 17: numbers", [](auto m) { m->topOneWorks(17, ok, ko); }, "api/p/work/p/modify/top",
            R"({"id":17,"is_top":1})");
        // The statistics methods take no handlers; the row still checks the request they post.
        row("read statistics", [](auto m) { m->workReadStatisticsWithPid("1001"); }, "api/p/work/read/statistics",
            R"({"id":"1001"})");
        row("open statistics", [](auto m) { m->workOpenStatisticsWithPid(1001); }, "api/p/work/open/statistics",
            R"({"id":1001})");
        // The template list takes no id and sends id as an empty text.
        row("templates: id always empty", [](auto m) { m->requestTemplateListSuccessHandler(ok, ko); },
            "api/p/h5/template/list", R"({"id":""})");
        // A nil id becomes an empty text, while a given id keeps its JSON type, as the next row
        // shows.
        row("library music, nil id: empty", [](auto m) { m->requestBackgroundMusicWithOptionalId(nil, ok, ko); },
            "api/p/user/h5/bgmusic/list", R"({"id":""})");
        row("library music, given id", [](auto m) { m->requestBackgroundMusicWithOptionalId(3, ok, ko); },
            "api/p/user/h5/bgmusic/list", R"({"id":3})");
        // The argument is accepted but dropped, so the request has no body.
        row("own music: the argument is not sent", [](auto m) { m->requestOwnBackgroundMusicWithOptionalId(5, ok, ko); },
            "api/p/user/music/list", "");
        row("albums", [](auto m) { m->requestUserAlbumsListWithUserId("10001", ok, ko); }, "api/c/albums/list",
            R"({"id":"10001"})");
        row("album photos", [](auto m) { m->requestAlbumsDetailsWithAlbumOrderId(2011, ok, ko); },
            "api/c/albums/details", R"({"id":2011})");
        // Quoted with a leading slash in the client, it still arrives at the same path as the next
        // row; aLeadingSlashNamesTheSameURL compares the URLs directly.
        row("retouched films: leading slash", [](auto m) { m->requestRefinementFilmsWithOid("2011", ok, ko); },
            "api/p/user/order/decorated/list", R"({"id":"2011"})");
        row("retouched photos: id as number", [](auto m) { m->requestGetOrderDecoratedImageListWithOrderID(2011, ok, ko); },
            "api/p/user/order/decorated/list", R"({"id":2011})");
        // Here the number 17 is turned into the text "17", while the work details method above
        // keeps numbers as numbers.
        row("order work details 17: id as text", [](auto m) { m->requestGetWorksDetailsInformationListWithWorksID(17, ok, ko); },
            "api/p/user/work/details", R"({"id":"17"})");
        // Both nil tokens become empty texts; neither key is dropped.
        row("scan create, nil tokens: empty", [](auto m) { m->requestCreateWorkWithAuthToken(std::nullopt, std::nullopt, ok, ko); },
            "api/p/user/scan/createWork", R"({"auth_token":"","login_token":""})");
        // Given values keep their types, the user id a number and the order id a text, and each
        // nil becomes an empty text.
        row("scan upload, given or empty", [](auto m) { m->requestUploadOrderImgWithAuthToken("qr", nil, 10001, "2011", nil, ok, ko); },
            "api/p/user/scan/uploadOrderImg",
            R"({"auth_token":"qr","login_token":"","user_id":10001,"order_id":"2011","order_state":""})");
        row("create work, the caller dictionary", [dict](auto m) { m->createNewProductWithParam(dict, ok, ko); },
            "api/p/user/work/add", R"({"id":1001,"title":"新标题"})");
        row("create order work", [](auto m) { m->createNewProductRelatedUserOrderWithParam(QJsonObject{{"oid", 2011}}, ok, ko); },
            "api/p/user/order/work/create/v2", R"({"oid":2011})");
        row("v2 modify order work", [dict](auto m) { m->v2_modifyProductInformationRelatedOrderWithParam(dict, ok, ko); },
            "api/p/user/order/work/recreate/v2", R"({"id":1001,"title":"新标题"})");
        row("unread work statistics", [](auto m) { m->requestWorkUnreadStatisticsCountSuccessHandler(ok, ko); },
            "api/p/work/unread/statistics/count", "");

        // Server: categories and sets.
        row("categories", [](auto m) { m->requesetServerCategoryListSuccessHandler(ok, ko); },
            "lumvane/dic/getCategories", "");
        // Every nil argument becomes an empty text, so all three keys are present.
        row("set list, all nil: empty", [](auto m) { m->requestSetListWithId(nil, nil, nil, ok, ko); },
            "api/p/user/series/list", R"({"id":"","uid":"","cid":""})");
        // Mixed arguments: the nil id is an empty text, the uid stays a number, the cid a text.
        row("order set list, mixed", [](auto m) { m->requestGetSeriesListWithId(nil, 10001, "3", ok, ko); },
            "api/p/user/series/list", R"({"id":"","uid":10001,"cid":"3"})");
        row("one set", [](auto m) { m->requestSetInformationWithId("301", ok, ko); }, "api/p/user/plaza/series",
            R"({"id":"301"})");
        row("new set", [](auto m) { m->createNewSetWithSetParam(QJsonObject{{"name", "新套系"}}, ok, ko); },
            "api/p/user/series/add", R"({"name":"新套系"})");
        row("change set", [](auto m) { m->modifySetInformationWithParam(QJsonObject{{"id", 301}, {"price", 7999}}, ok, ko); },
            "api/p/user/series/modify", R"({"id":301,"price":7999})");
        row("delete set", [](auto m) { m->removeSetWithId(306, ok, ko); }, "api/p/user/series/delete", R"({"id":306})");
        // The sequence array is forwarded unchanged under the key ids.
        row("set order", [](auto m) { m->modifySetSequence(QJsonArray{QJsonObject{{"id", 302}, {"sequence", 1}}}, ok, ko); },
            "api/p/series/modifySequence", R"({"ids":[{"id":302,"sequence":1}]})");
        row("reminder templates", [](auto m) { m->requestReminderTemplateListSuccessHandler(ok, ko); },
            "api/p/dic/series/remark/temp/list", "");

        // Customers, tasks, profile.
        row("customers: id always empty, nil name, times as numbers",
            [](auto m) { m->requestCustomerListWithUserId(10001, std::nullopt, 0, 0, ok, ko); },
            "api/p/user/customer/list", R"({"id":"","keyword":"","start":0,"end":0})");
        // The user id is not sent in either customer row, whether given as a number or a text. The
        // keyword goes as given, and the times go as JSON numbers that compare equal to the
        // integers in the expected body.
        row("customers: a name and a range",
            [](auto m) { m->requestCustomerListWithUserId("10001", QStringLiteral("陈"), 1700000000000.0, 1800000000000.0, ok, ko); },
            "api/p/user/customer/list", R"({"id":"","keyword":"陈","start":1700000000000,"end":1800000000000})");
        // Zero times are sent as the number 0, not dropped.
        row("orders of a customer", [](auto m) { m->requestCustomerListWithCustomerId("501", 0, 0, ok, ko); },
            "api/p/user/customer/order/detail", R"({"cid":"501","start":0,"end":0})");
        row("evaluations", [](auto m) { m->requestOwnEvaluationListWithUserID("10001", ok, ko); },
            "api/p/user/order/evaluation/list", R"({"uid":"10001"})");
        row("pending tasks", [](auto m) { m->requestPendingTaskSuccessHandler(ok, ko); }, "api/p/task/getUndoList", "");
        row("schedule task done", [](auto m) { m->noticeServerCompletionFinishScheduleTaskSuccessHandler(ok, ko); },
            "api/p/task/finish/schedule", "");
        row("task steps", [](auto m) { m->requestSystemTaskCompletionStatus(10001, ok, ko); }, "api/p/user/step",
            R"({"uid":10001})");
        // The field list is forwarded under onlyFields as given.
        row("account fields", [](auto m) { m->requestUserSpecifiedDataWithOnlyFields(QJsonArray{"fans_count"}, ok, ko); },
            "api/p/user/details", R"({"onlyFields":["fans_count"]})");
        row("profile change", [](auto m) { m->modifyUserInformationWithParams(QJsonObject{{"location", "杭州"}}, ok, ko); },
            "api/p/user/modify", R"({"location":"杭州"})");
        // Here the flag is the current state, the reverse of the favour flag: true unfollows,
        // false follows.
        row("follow with YES (following now) unfollows", [](auto m) { m->exchangeFollowStateConcerned(true, 10003, ok, ko); },
            "api/p/user/plaza/unfollow", R"({"uid":10003})");
        row("follow with NO follows", [](auto m) { m->exchangeFollowStateConcerned(false, "10003", ok, ko); },
            "api/p/user/plaza/follow", R"({"uid":"10003"})");
        row("message counts", [](auto m) { m->requestUnReadMessageCountSuccessHandler(ok, ko); },
            "api/p/user/getMessageCount", "");

        // Sidebar and QR code.
        row("favour count", [](auto m) { m->requestDianZanCountSuccessHandler(ok, ko); }, "api/p/work/all/favor/count", "");
        row("favour notices", [](auto m) { m->requestAllApprovalListSuccessHandler(ok, ko); },
            "api/p/user/notify/favor/list", "");
        row("fan notices", [](auto m) { m->requestAllFollowListSuccessHandler(ok, ko); }, "api/p/user/notify/follow/list", "");
        row("system notices", [](auto m) { m->requestAllSystemNotificationListSuccessHandler(ok, ko); },
            "api/p/user/notify/sys/list", "");
        // The caller passes a path without the api/p/ prefix, which the client adds; the body
        // marks everything read with id "all".
        row("mark favour notices read", [](auto m) { m->setAllMessageToHasBeenReadWithURLString("user/notify/favor/read", ok, ko); },
            "api/p/user/notify/favor/read", R"({"id":"all"})");
        row("mark one system notice read", [](auto m) { m->setSystemNotificationToHasBeenReadWithNotificationId(922, ok, ko); },
            "api/p/user/notify/sys/read", R"({"id":922})");
        row("followed photographers", [](auto m) { m->requestAllOwnFollowUserListSuccessHandler(ok, ko); },
            "api/p/user/follow/user/list", "");
        row("QR code with a scene", [](auto m) { m->requestQRURLWithSceneId("bind-1", ok, ko); },
            "api/p/wechat/getTmpQRUrl", R"({"sceneId":"bind-1"})");

        // Orders.
        row("order list", [](auto m) { m->requestOrderListSuccessHandler(ok, ko); }, "api/p/user/order/list", "");
        // A different method, but the same request as the order list.
        row("customer evaluation = the order list", [](auto m) { m->requestCustomerEvaluationSuccessHandler(ok, ko); },
            "api/p/user/order/list", "");
        row("order details", [](auto m) { m->requestOrderDeatilsWithOrderId("2002", ok, ko); }, "api/p/user/order/details",
            R"({"id":"2002"})");
        // Looks an order up by serial_num on the order details path, so only the body tells this
        // request from the one above.
        row("order by serial number", [](auto m) { m->requestScheduleOrderDeatilsWithSerialNum("LV2026002001", ok, ko); },
            "api/p/user/order/details", R"({"serial_num":"LV2026002001"})");
        // The v3 order methods post under api/p/order/ while their v2 counterparts below post
        // under api/p/user/order/, with the same bodies.
        row("v3 confirm", [](auto m) { m->v3_confirmOrderWhenOrderStateIsWaitForConfirmationWithOrderId("2002", ok, ko); },
            "api/p/order/reverse/confirm/v3", R"({"id":"2002"})");
        row("v3 refuse", [](auto m) { m->v3_cancelOrderWhenOrderStateIsWaitForConfirmationWithOrderId("2002", "档期已满", ok, ko); },
            "api/p/order/reverse/cancel/v3", R"({"id":"2002","refuse_reason":"档期已满"})");
        row("v3 cancel unpaid", [](auto m) { m->v3_cancelOrderWhenOrderStateIsWaitForPaymentWithOrderId(2003, "x", ok, ko); },
            "api/p/order/waitpay/cancel/v3", R"({"id":2003,"refuse_reason":"x"})");
        row("v3 cancel paid", [](auto m) { m->v3_cancelOrderWhenOrderStateIsWaitForShotWithOrderId("2004", "y", ok, ko); },
            "api/p/order/afterpay/cancel/v3", R"({"id":"2004","refuse_reason":"y"})");
        row("v3 shoot done", [](auto m) { m->v3_finishShootingWhenOrderStateIsWaitForShotWithOrderId("2004", ok, ko); },
            "api/p/order/execute/finish/v3", R"({"id":"2004"})");
        // This delete sends the id under order_id, not id.
        row("delete entered order: order_id", [](auto m) { m->cancelOrderWhenOrderStateIsWaitForBandingWithOrderId("2001", ok, ko); },
            "api/p/order/deleteScheduleOrder", R"({"order_id":"2001"})");
        row("v2 confirm", [](auto m) { m->confirmOrderWhenOrderStateIsWaitForConfirmationWithOrderId("2002", ok, ko); },
            "api/p/user/order/reverse/confirm/v2", R"({"id":"2002"})");
        row("v2 cancel paid", [](auto m) { m->cancelOrderWhenOrderStateIsWaitForShotWithOrderId("2004", "z", ok, ko); },
            "api/p/user/order/afterpay/cancel/v2", R"({"id":"2004","refuse_reason":"z"})");
        row("v2 refuse", [](auto m) { m->cancelOrderWhenOrderStateIsWaitForConfirmationWithOrderId("2002", "档期已满", ok, ko); },
            "api/p/user/order/reverse/cancel/v2", R"({"id":"2002","refuse_reason":"档期已满"})");
        row("v2 cancel unpaid", [](auto m) { m->cancelOrderWhenOrderStateIsWaitForPaymentWithOrderId(2003, "x", ok, ko); },
            "api/p/user/order/waitpay/cancel/v2", R"({"id":2003,"refuse_reason":"x"})");
        row("v2 shoot done", [](auto m) { m->finishShootingWhenOrderStateIsWaitForShotWithOrderId("2004", ok, ko); },
            "api/p/user/order/execute/finish/v2", R"({"id":"2004"})");
        // The number 205 stays a number.
        row("original photos of 205: number", [](auto m) { m->requestGetOrderOriginalImageListWithOrderID(205, ok, ko); },
            "api/p/user/order/original/list", R"({"id":205})");
        row("selected photos", [](auto m) { m->requestGetOrderOriginalSelectedImageListWithOrderID(2007, ok, ko); },
            "api/p/user/order/original/selected/list", R"({"id":2007})");
        // Eight nil arguments give eight keys holding empty texts; no key is dropped.
        row("order edit, every argument nil: eight empty texts",
            [](auto m) { m->v3_modifyOrderListInformationWithId(nil, nil, nil, nil, nil, nil, nil, nil, ok, ko); },
            "api/p/order/modify/v3",
            R"({"id":"","execute_time":"","execute_address":"","sid":"","price":"","deposit":"","delivery_address":"","remarks":""})");
        // The v2 edit has the same eight keys as v3; sid stays a number and price a text, as
        // given.
        row("v2 order edit, mixed", [](auto m) { m->modifyOrderListInformationWithId("2002", "2026-12-20T10:00:00.000+0800", nil, 302, "1599", nil, nil, "备注", ok, ko); },
            "api/p/user/order/modify/v2",
            R"({"id":"2002","execute_time":"2026-12-20T10:00:00.000+0800","execute_address":"","sid":302,"price":"1599","deposit":"","delivery_address":"","remarks":"备注"})");
        row("remarks", [](auto m) { m->modifyRemarkWithOrderID("2002", "带玩具", ok, ko); }, "api/p/order/modifyRemarks",
            R"({"id":"2002","remarks":"带玩具"})");
        row("skip originals, nil: empty", [](auto m) { m->requestSkipUploadOrigin(nil, ok, ko); },
            "api/p/order/upload/original/skip/v3", R"({"id":""})");
        row("finish order", [](auto m) { m->requestFinishOrder("2010", ok, ko); }, "api/p/order/finish/v3", R"({"id":"2010"})");
        row("short link, nil: empty", [](auto m) { m->requestDwzURL(std::nullopt, ok, ko); }, "api/p/wechat/dwz",
            R"({"url":""})");
        // Ten keys, each nil becoming an empty text; the key names differ from the edit methods,
        // as with series_id and execute_remarks.
        row("order entry: state given, nil elsewhere empty",
            [](auto m) { m->addScheduleOrderInformationWithorderState("1", "2026-12-24T10:00:00.000+0800", nil, "302", nil, nil, nil, "陈思远", "13571234560", nil, ok, ko); },
            "api/p/order/addScheduleOrder",
            R"({"schedule_order_state":"1","execute_time":"2026-12-24T10:00:00.000+0800","execute_address":"","series_id":"302","price":"","deposit":"","customer_id":"","name":"陈思远","phone":"13571234560","execute_remarks":""})");
        row("remind customer", [](auto m) { m->remindCustomerWithOrderID(2008, ok, ko); }, "api/p/order/remind/receipt",
            R"({"id":2008})");
        row("waiting orders, nil: empty", [](auto m) { m->requestOrderMessageCount(nil, ok, ko); }, "api/p/order/wait/handle",
            R"({"id":""})");
        row("v3 waiting orders", [](auto m) { m->v3_requestOrderMessageCount("1", ok, ko); }, "api/p/order/wait/handle/v3",
            R"({"id":"1"})");
        // pathAndBody compares {} as bytes, since an empty object and a missing body would parse
        // alike.
        row("common addresses: an empty object", [](auto m) { m->requestCommonAddressSuccessHandler(ok, ko); },
            "api/p/order/getCommonAddresses", "{}");
        row("older order list", [](auto m) { m->requestGetOrderListSuccessHandler(ok, ko); }, "api/p/user/order/list", "");

        // Schedule.
        row("server time", [](auto m) { m->requestGetServerTodayTimeSucccessHandler(ok, ko); }, "lumvane/time", "");
        row("schedule of a date: start and end empty",
            [](auto m) { m->requestScheduleInformationWithSpecifiedDate("1765584000000", nil, nil, ok, ko); },
            "api/p/user/schedule/list", R"({"date":"1765584000000","start":"","end":""})");
        row("manual schedule with 2: open_num a number",
            [](auto m) { m->setScheduleInformationWithExistDate(QJsonArray{4001}, QJsonArray{"1766188800000"}, 2, ok, ko); },
            "api/p/user/schedule/manual", R"({"ids":[4001],"dates":["1766188800000"],"open_num":2})");
        row("batch schedule, given", [](auto m) { m->modifyScheduleStateAndOrderCountWithType("1", "3", ok, ko); },
            "api/p/user/schedule/batch", R"({"type":"1","count":"3"})");
        // A nil batch type defaults to the text 1, but a given one keeps its type: 2 stays a
        // number in the next row.
        row("batch type, nil: the text 1", [](auto m) { m->setScheduleBatchWithType(nil, ok, ko); },
            "api/p/user/schedule/batch", R"({"type":"1"})");
        row("batch type, given", [](auto m) { m->setScheduleBatchWithType(2, ok, ko); }, "api/p/user/schedule/batch",
            R"({"type":2})");
        // The daily count follows the same default: nil becomes the text 1, and 3 stays a number.
        row("daily orders, nil: the text 1", [](auto m) { m->modifyDailyOrdersWithCount(nil, ok, ko); }, "api/p/user/modify",
            R"({"order_per_day":"1"})");
        row("daily orders, given", [](auto m) { m->modifyDailyOrdersWithCount(3, ok, ko); }, "api/p/user/modify",
            R"({"order_per_day":3})");
        // Reading the daily orders posts a fixed one-field list to the account details path.
        row("daily orders read", [](auto m) { m->requestDailyOrdersSuccessHandler(ok, ko); }, "api/p/user/details",
            R"({"onlyFields":["order_per_day"]})");

        // Statistics and discovery.
        row("app views range", [](auto m) { m->requestUserHostPageInsideBrowseStatisticsWithType(1, "1765584000000", "1766188800000", ok, ko); },
            "api/p/user/app/pv/range", R"({"type":1,"start":"1765584000000","end":"1766188800000"})");
        row("web views range", [](auto m) { m->requestUserHostPageOutsideBrowseStatisticsWithType("4", "1", "2", ok, ko); },
            "api/p/user/h5/pv/range", R"({"type":"4","start":"1","end":"2"})");
        // The two times are accepted but not sent: both keys carry empty texts.
        row("account total ignores its times", [](auto m) { m->requestUserInsideOutsideAllBrowseStatisticsWithStartStampTime("123", 456, ok, ko); },
            "api/p/user/pv/count", R"({"start":"","end":""})");
        // The work total likewise sends the work id beside two empty times.
        row("work total ignores its times", [](auto m) { m->requestWorkInsideOutsideAllBrowseStatisticsWithStartStampTime("1", "2", 1001, ok, ko); },
            "api/p/work/p/pv/count", R"({"wid":1001,"start":"","end":""})");
        row("reservations", [](auto m) { m->requestUserReserveCountSuccessHandler(ok, ko); }, "api/p/order/reserve/count", "");
        row("work app range", [](auto m) { m->requestWorkInsideBrowseStatisticsWithType(1, "1", "2", 1001, ok, ko); },
            "api/p/work/p/app/pv/range", R"({"type":1,"start":"1","end":"2","wid":1001})");
        row("work web range", [](auto m) { m->requestWorkOutsideBrowseStatisticsWithType(1, "1", "2", "1001", ok, ko); },
            "api/p/work/p/h5/pv/range", R"({"type":1,"start":"1","end":"2","wid":"1001"})");
        row("work range", [](auto m) { m->requestWorkBrowseStatisticsWithType(1, "1", "2", 1001, ok, ko); },
            "api/p/work/p/pv/range", R"({"type":1,"start":"1","end":"2","wid":1001})");
        row("account range", [](auto m) { m->requestUserHostPageBrowseStatisticsWithType(1, "1", "2", ok, ko); },
            "api/p/user/pv/range", R"({"type":1,"start":"1","end":"2"})");
        row("follow range", [](auto m) { m->requestUserFollowedStatisticsWithType(1, "1", "2", ok, ko); },
            "api/p/user/follow/range", R"({"type":1,"start":"1","end":"2"})");
        row("work integrated", [](auto m) { m->requestWorkMultipleDataTypeStatisticsWithWorkID(1001, ok, ko); },
            "api/p/statistics/work/p/integrated", R"({"wid":1001})");
        // The work id goes under id beside the field list.
        row("work browse count", [](auto m) { m->requestWorkBrowseCountWithType(1001, QJsonArray{"read_count"}, ok, ko); },
            "api/p/user/work/details", R"({"id":1001,"onlyFields":["read_count"]})");
        row("work follow count", [](auto m) { m->requestWorkFollowCountWithType(1001, ok, ko); }, "api/p/work/p/follow/count",
            R"({"wid":1001})");
        // cid 0 is sent as the number 0; the nil location and paging become empty texts.
        row("hot list, nil paging: empty", [](auto m) { m->requestDiscoveryHotListWithCid(0, nil, nil, nil, ok, ko); },
            "api/p/plaza/work/p/top/list", R"({"cid":0,"location":"","page_num":"","page_size":""})");
        row("plaza list, given paging", [](auto m) { m->requestDiscoveryProductionListWithCid(1, "杭州", "2", "10", ok, ko); },
            "api/p/plaza/work/p/list", R"({"cid":1,"location":"杭州","page_num":"2","page_size":"10"})");
        row("banners", [](auto m) { m->requestDiscoveryBannerListSuccessHandler(ok, ko); }, "api/p/plaza/sys/article/list", "");
        row("banner", [](auto m) { m->requestBannerDetailsWithBannerId(71, ok, ko); }, "api/p/plaza/sys/article/details",
            R"({"id":71})");

        // Wallet.
        row("wallet status", [](auto m) { m->requestWalletStatusSuccessHandler(ok, ko); }, "api/p/user/details",
            R"({"onlyFields":["account_balance","is_verify","withdraw_type"]})");
        row("wallet amount", [](auto m) { m->requestWalletAmountSuccessHandler(ok, ko); }, "api/p/user/wallet", "");
        row("trades", [](auto m) { m->requestTransactionDetailsListSuccessHandler(ok, ko); }, "api/p/user/trade/personal/list", "");
        // Several methods share the account details path and differ only in their onlyFields
        // lists; these are compared in full, order included.
        row("withdrawal status", [](auto m) { m->requestCashingOutCountStatusSuccessHandler(ok, ko); }, "api/p/user/details",
            R"({"onlyFields":["account_balance","withdraw_type","alipay_account","wx","bank_name","bank_card","card_name"]})");
        row("withdraw", [](auto m) { m->startedCashingOutRequestWithAmount("100", ok, ko); }, "api/p/user/trade/withdraw",
            R"({"amount":"100"})");
        row("withdrawals", [](auto m) { m->requestCashingOutDetailsListSuccessHandler(ok, ko); }, "api/p/user/withdraw/list", "");
        row("receiving accounts", [](auto m) { m->requestReceivableCountInfomationSuccessHandler(ok, ko); }, "api/p/user/details",
            R"({"onlyFields":["withdraw_type","alipay_account","alipay_name","wx","wx_name","bank_name","bank_card","card_name"]})");
        row("wechat account", [](auto m) { m->requestWechatReceivableCountInfomationSuccessHandler(ok, ko); }, "api/p/user/details",
            R"({"onlyFields":["wx","wx_name"]})");
        row("alipay account", [](auto m) { m->requestAlipayReceivableCountInfomationSuccessHandler(ok, ko); }, "api/p/user/details",
            R"({"onlyFields":["alipay_account","alipay_name"]})");
        row("bank account", [](auto m) { m->requestBankReceivableCountInfomationSuccessHandler(ok, ko); }, "api/p/user/details",
            R"({"onlyFields":["bank_name","bank_card","card_name"]})");
        row("verification", [](auto m) { m->requestCertificationStatusSuccessHandler(ok, ko); }, "api/p/user/details",
            R"({"onlyFields":["is_verify","credit_front_url","reject_reason"]})");
        row("verification photo", [](auto m) { m->uploadCertificationIDCardImageUrl("http://img/id.jpg", ok, ko); },
            "api/p/user/verify/do", "{\"credit_front_url\":\"http://img/id.jpg\"}");
        // Quoted with a leading slash like the retouched films, it reaches the same path as the
        // wallet status.
        row("balance: leading slash", [](auto m) { m->requestAccountBalanceSuccessHandler(ok, ko); }, "api/p/user/details",
            R"({"onlyFields":["account_balance"]})");

        // Uploads, the version check and operation tracking.
        row("upload token: leading slash, no body", [](auto m) { m->requestQiNiuTokenSuccessHandler(ok, ko); },
            "lumvane/qiniu/uptoken", "");
        // This report takes no handlers; the URL list is forwarded as given, and the type stays a
        // number.
        row("file upload report: the list as given, the type as a number",
            [](auto m) { m->fileUploadSourceType(5, QJsonArray{"http://img/a.jpg", "http://img/b.jpg"}); },
            "lumvane/file/upload", "{\"urls\":[\"http://img/a.jpg\",\"http://img/b.jpg\"],\"source_type\":5}");
        row("version check: the short version read at the call",
            [](auto m) {
                // The version is overridden only around this call and reset right after, so the
                // body must be built before the method returns, and later rows see no override.
                Bundle::overrideShortVersionString("2.3.1");
                m->requestBBSuccessHandler(ok, ko);
                Bundle::overrideShortVersionString(QString());
            },
            "lumvane/bb", R"({"bb":"2.3.1"})");
        // The operation event path lies outside api/p/, and the object is forwarded as it is.
        row("operation event", [](auto m) { m->anchorStatistics(QJsonObject{{"code", "00001"}, {"user_id", 10001}}); },
            "api/statistics/ios/operate", R"({"code":"00001","user_id":10001})");

        // Tips and share reports.
        row("tip 1", [](auto m) { m->requestTipViewData(1, ok, ko); }, "api/p/tips/getWorkManageTips", "");
        // The tip type picks the path, and no body is sent; types without a path are covered by
        // tipTypesWithoutAPathSendNothing.
        row("tip 9", [](auto m) { m->requestTipViewData(9, ok, ko); }, "api/p/tips/entryOrderTips", "");
        row("work share", [](auto m) { m->statisticsUserWorkShare(QJsonObject{{"wid", 1001}}); },
            "api/statistics/user/work/p/app/share", R"({"wid":1001})");
        row("playing share: leading slash", [](auto m) { m->statisticsPlayingShare(QJsonObject{{"wid", 1001}}); },
            "api/statistics/user/work/play/app/share", R"({"wid":1001})");
        row("home page share", [](auto m) { m->statisticsUserHomePageShare(QJsonObject{{"uid", 10001}}); },
            "api/statistics/user/page/app/share", R"({"uid":10001})");
        row("set share without a dictionary: no body", [](auto m) { m->statisticsUserSeriesShare(std::nullopt); },
            "api/statistics/user/series/app/share", "");
    }

    void pathAndBody()
    {
        QFETCH(Call, call);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        // A new TestApp per row gives a server with no requests, so the final count checks that
        // the call sent exactly one.
        TestApp app;
        signInDemo();
        call(QORHTTPSessionManager::defaultManager());
        // Waits until the path has been hit; the checks below then read the last request to it.
        QVERIFY(app.waitFor([&] { return !app.requestsTo(path).isEmpty(); }));
        const StandinRequest request = app.server().lastRequestTo(path);
        QCOMPARE(request.method, QStringLiteral("POST"));
        QCOMPARE(request.path, path);
        QCOMPARE(request.header("x-auth-token"), DemoToken.toUtf8());
        // An empty expected body means no body may arrive; the actual bytes are printed on
        // failure.
        if (body.isEmpty()) {
            QVERIFY2(request.body.isEmpty(), request.body.constData());
        } else if (body == "{}") {
            QCOMPARE(request.body, QByteArray("{}"));
        } else {
            // Other bodies are compared as parsed objects, so key order does not matter but value
            // types do.
            QVERIFY(request.json.isObject());
            QCOMPARE(request.json.toObject(), parse(body));
        }
        QCOMPARE(app.server().requests().size(), 1);
    }

    // The stand-in takes the bodies in the forms the client sends them: numbers and texts for ids, "" for a
    // missing optional value, JSON numbers for times.
    void theStandInTakesTheBodiesAsSent_data()
    {
        QTest::addColumn<Call>("call");
        // Each row's call gets a success handler that stores the reply in s_lastReply. A reply
        // that is not an object is stored as an object whose status says so, which ends the wait
        // and fails the check with that text.
        auto row = [](const char *name, std::function<void(QORHTTPSessionManager *, SuccessHandler)> call) {
            QTest::newRow(name) << Call([call](QORHTTPSessionManager *m) {
                call(m, [](const QJsonValue &reply) {
                    QJsonObject seen = reply.toObject();
                    if (!reply.isObject())
                        seen.insert("status", "not an object");
                    s_lastReply = seen;
                });
            });
        };
        row("work details, number", [](auto m, auto s) { m->requestProductionDetailsWithPid(1001, s, ko); });
        row("work details, text", [](auto m, auto s) { m->requestProductionDetailsWithPid("1001", s, ko); });
        row("order's work details, id text", [](auto m, auto s) { m->requestGetWorksDetailsInformationListWithWorksID(1001, s, ko); });
        row("set to top", [](auto m, auto s) { m->topOneWorks(1002, s, ko); });
        row("report", [](auto m, auto s) { m->reportUserProductionWithProductId(1009, "内容不当", s, ko); });
        row("favourers", [](auto m, auto s) { m->requestWorkUserPraiseList(1001, s, ko); });
        // QJsonValue() is the same Null as nil, so these rows send the empty-text forms
        // pathAndBody expects.
        row("library music, nil", [](auto m, auto s) { m->requestBackgroundMusicWithOptionalId(QJsonValue(), s, ko); });
        row("own music", [](auto m, auto s) { m->requestOwnBackgroundMusicWithOptionalId(QJsonValue(), s, ko); });
        row("templates", [](auto m, auto s) { m->requestTemplateListSuccessHandler(s, ko); });
        row("albums", [](auto m, auto s) { m->requestUserAlbumsListWithUserId(10001, s, ko); });
        row("album photos", [](auto m, auto s) { m->requestAlbumsDetailsWithAlbumOrderId(2011, s, ko); });
        row("retouched films", [](auto m, auto s) { m->requestRefinementFilmsWithOid(2011, s, ko); });
        row("categories", [](auto m, auto s) { m->requesetServerCategoryListSuccessHandler(s, ko); });
        row("set list, all nil", [](auto m, auto s) { m->requestSetListWithId(QJsonValue(), QJsonValue(), QJsonValue(), s, ko); });
        row("order set list, uid", [](auto m, auto s) { m->requestGetSeriesListWithId(QJsonValue(), 10001, QJsonValue(), s, ko); });
        row("one set", [](auto m, auto s) { m->requestSetInformationWithId("301", s, ko); });
        // A std::nullopt keyword and zero times, in the forms pathAndBody checks for this method.
        row("customers", [](auto m, auto s) { m->requestCustomerListWithUserId(10001, std::nullopt, 0, 0, s, ko); });
        row("orders of a customer", [](auto m, auto s) { m->requestCustomerListWithCustomerId("501", 0, 0, s, ko); });
        row("evaluations", [](auto m, auto s) { m->requestOwnEvaluationListWithUserID(10001, s, ko); });
        row("account fields", [](auto m, auto s) { m->requestUserSpecifiedDataWithOnlyFields(QJsonArray{"nickname"}, s, ko); });
        row("photographer", [](auto m, auto s) { m->requestUserInformationWithUserId("10001", s, ko); });
        row("QR code, no scene", [](auto m, auto s) { m->requestQRURLWithSceneId(QJsonValue(), s, ko); });
        row("mark favours read", [](auto m, auto s) { m->setAllMessageToHasBeenReadWithURLString("user/notify/favor/read", s, ko); });
        row("order details", [](auto m, auto s) { m->requestOrderDeatilsWithOrderId(2002, s, ko); });
        row("accept order", [](auto m, auto s) { m->v3_confirmOrderWhenOrderStateIsWaitForConfirmationWithOrderId("2002", s, ko); });
        row("original photos", [](auto m, auto s) { m->requestGetOrderOriginalImageListWithOrderID(2007, s, ko); });
        row("order edit, nil but the id", [](auto m, auto s) {
            const QJsonValue nil;
            m->v3_modifyOrderListInformationWithId(2002, nil, nil, nil, nil, nil, nil, nil, s, ko);
        });
        row("remarks", [](auto m, auto s) { m->modifyRemarkWithOrderID("2002", "带玩具", s, ko); });
        row("server time", [](auto m, auto s) { m->requestGetServerTodayTimeSucccessHandler(s, ko); });
        row("batch schedule", [](auto m, auto s) { m->modifyScheduleStateAndOrderCountWithType("1", "3", s, ko); });
        row("app views range", [](auto m, auto s) {
            m->requestUserHostPageInsideBrowseStatisticsWithType("1", "1765584000000", "1766188800000", s, ko);
        });
        row("account total", [](auto m, auto s) { m->requestUserInsideOutsideAllBrowseStatisticsWithStartStampTime("1", "2", s, ko); });
        row("work integrated", [](auto m, auto s) { m->requestWorkMultipleDataTypeStatisticsWithWorkID(1001, s, ko); });
        row("hot list, nil paging", [](auto m, auto s) {
            m->requestDiscoveryHotListWithCid(0, QJsonValue(), QJsonValue(), QJsonValue(), s, ko);
        });
        row("plaza list", [](auto m, auto s) { m->requestDiscoveryProductionListWithCid(0, QJsonValue(), "1", "10", s, ko); });
        row("wallet status", [](auto m, auto s) { m->requestWalletStatusSuccessHandler(s, ko); });
        row("balance", [](auto m, auto s) { m->requestAccountBalanceSuccessHandler(s, ko); });
        row("tip 3", [](auto m, auto s) { m->requestTipViewData(3, s, ko); });
        row("version check", [](auto m, auto s) { m->requestBBSuccessHandler(s, ko); });
        row("upload token", [](auto m, auto s) { m->requestQiNiuTokenSuccessHandler(s, ko); });
    }

    void theStandInTakesTheBodiesAsSent()
    {
        QFETCH(Call, call);
        TestApp app;
        signInDemo();
        // Cleared before the call, so a reply left from an earlier row cannot end the wait.
        s_lastReply = {};
        call(QORHTTPSessionManager::defaultManager());
        QVERIFY(app.waitFor([&] { return !s_lastReply.isEmpty(); }));
        // Any status other than success fails the row, and the whole reply is printed compactly.
        QVERIFY2(s_lastReply.value("status").toString() == QLatin1String("success"),
                 QJsonDocument(s_lastReply).toJson(QJsonDocument::Compact).constData());
    }

    // A path quoted with a leading "/" names the same URL as the one without.
    void aLeadingSlashNamesTheSameURL()
    {
        TestApp app;
        signInDemo();
        auto *m = QORHTTPSessionManager::defaultManager();
        // Two methods for the same endpoint, one quoted with a leading slash and one without; each
        // returned task exposes the URL it targets.
        const DataTask withSlash = m->requestRefinementFilmsWithOid(2011, ok, ko);
        const DataTask without = m->requestGetOrderDecoratedImageListWithOrderID(2011, ok, ko);
        QVERIFY(withSlash && without);
        QCOMPARE(withSlash->url(), without->url());
        // Resolving the relative path against the base URL gives the same URL, so the leading
        // slash did not replace the base path.
        QCOMPARE(withSlash->url(), m->baseURL().resolved(QUrl("api/p/user/order/decorated/list")));
        const DataTask balance = m->requestAccountBalanceSuccessHandler(ok, ko);
        const DataTask wallet = m->requestWalletStatusSuccessHandler(ok, ko);
        QCOMPARE(balance->url(), wallet->url());
        // This check uses the URL path, which begins with a slash, unlike the paths the server
        // records.
        QCOMPARE(balance->url().path(), QStringLiteral("/api/p/user/details"));
        // All four requests go out; the test waits until the server has received every one.
        QVERIFY(app.waitFor([&] { return app.server().requests().size() == 4; }));
    }

    // The toggles against the stand-in's state: favour takes the state to reach, follow the current state.
    void togglesChangeTheServerState()
    {
        TestApp app;
        signInDemo();
        auto *m = QORHTTPSessionManager::defaultManager();
        // Blocks until the success handler runs and returns the reply, or a null value if the wait
        // fails, which makes the comparisons below fail.
        auto send = [&](const std::function<void(SuccessHandler)> &request) {
            QJsonValue reply;
            bool done = false;
            request([&](const QJsonValue &r) { reply = r; done = true; });
            if (!app.waitFor([&] { return done; }))
                return QJsonValue();
            return reply;
        };
        auto favourCount = [&] {
            const QJsonValue r = send([&](SuccessHandler s) { m->requestSingleWorkDetailWithId(1010, s, ko); });
            // Gives -1 when the field is missing, so the check below fails rather than counting
            // from a wrong base.
            return r["datas"][0]["favor_count"].toInteger(-1);
        };
        const qint64 before = favourCount();
        QVERIFY(before >= 0);
        // The favour flag is the state to reach: true adds one favour, and false takes it back.
        QCOMPARE(send([&](SuccessHandler s) { m->exchangePraiseStateConcerned(true, 1010, s, ko); })["status"].toString(),
                 QStringLiteral("success"));
        QCOMPARE(favourCount(), before + 1);
        send([&](SuccessHandler s) { m->exchangePraiseStateConcerned(false, 1010, s, ko); });
        QCOMPARE(favourCount(), before);

        auto follows = [&](qint64 uid) {
            const QJsonValue r = send([&](SuccessHandler s) { m->requestAllOwnFollowUserListSuccessHandler(s, ko); });
            // Looks for the uid in the followed list; absence means not following.
            for (const QJsonValue &row : r["datas"].toArray()) {
                if (row["user_id"].toInteger() == uid)
                    return true;
            }
            return false;
        };
        // The server starts out not following 10002, which the toggles below rely on.
        QVERIFY(!follows(10002));
        send([&](SuccessHandler s) { m->exchangeFollowStateConcerned(false, 10002, s, ko); });   // not following: follow
        QVERIFY(follows(10002));
        send([&](SuccessHandler s) { m->exchangeFollowStateConcerned(true, 10002, s, ko); });    // following: unfollow
        QVERIFY(!follows(10002));
    }

    void tipTypesWithoutAPathSendNothing_data()
    {
        QTest::addColumn<unsigned>("type");
        QTest::newRow("0") << 0u;
        QTest::newRow("10") << 10u;
        // 4000000000 is above the largest int, 2147483647; this type too must find no path.
        QTest::newRow("huge") << 4000000000u;
    }

    void tipTypesWithoutAPathSendNothing()
    {
        QFETCH(unsigned, type);
        TestApp app;
        signInDemo();
        Outcome outcome;
        const DataTask task = QORHTTPSessionManager::defaultManager()->requestTipViewData(
            type, [&](const QJsonValue &) { ++outcome.successes; },
            [&](const HTTPError &e) { ++outcome.failures; outcome.error = e; });
        // failedHandler ran before the method returned.
        QCOMPARE(outcome.failures, 1);
        QCOMPARE(int(outcome.error.kind), int(HTTPError::Kind::NotSent));
        // A null task means nothing is in flight, so there is nothing to wait for or cancel.
        QVERIFY(task.isNull());
        // A later request is the only one the server sees.
        QORHTTPSessionManager::defaultManager()->requestTipViewData(2, ok, ko);
        // Waits for the tip 2 request to getTaskTips; processEvents then lets any late callbacks
        // run before the counts are checked.
        QVERIFY(app.waitFor([&] { return !app.requestsTo("api/p/tips/getTaskTips").isEmpty(); }));
        app.processEvents();
        // Only the tip 2 request reached the server, and the refused call's handlers ran once in
        // all, as a failure.
        QCOMPARE(app.server().requests().size(), 1);
        QCOMPARE(outcome.successes, 0);
        QCOMPARE(outcome.failures, 1);
    }

    void tipType7IsTheWeChatBindingTip()
    {
        TestApp app;
        signInDemo();
        Outcome outcome;
        QORHTTPSessionManager::defaultManager()->requestTipViewData(
            7, [&](const QJsonValue &r) { ++outcome.successes; outcome.reply = r; }, ko);
        QVERIFY(app.waitFor([&] { return outcome.successes == 1; }));
        const StandinRequest request = app.server().lastRequestTo("api/p/tips/bindWXTips");
        QCOMPARE(request.path, QStringLiteral("api/p/tips/bindWXTips"));
        // The WeChat binding tip is posted without a body and is answered with a non-empty title
        // and content.
        QVERIFY(request.body.isEmpty());
        QCOMPARE(outcome.reply["status"].toString(), QStringLiteral("success"));
        QVERIFY(!outcome.reply["datas"]["title"].toString().isEmpty());
        QVERIFY(!outcome.reply["datas"]["content"].toString().isEmpty());
    }

    // Methods past the 401 rule fail on an expired session and post nothing; the others take the substitute reply.
    void the401Rule_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("pastTheRule");
        // Set to top and categories are past the rule, so on a 401 they fail; the work list and
        // the tip go through it.
        QTest::newRow("set to top") << "api/p/work/p/modify/top" << true;
        QTest::newRow("categories") << "lumvane/dic/getCategories" << true;
        QTest::newRow("work list") << "api/p/work/p/list" << false;
        QTest::newRow("tip") << "api/p/tips/getSeriesManageTips" << false;
    }

    void the401Rule()
    {
        QFETCH(QString, path);
        QFETCH(bool, pastTheRule);
        TestApp app;
        // An unknown token: the stand-in answers 401 under "api/p/"; the categories are scripted.
        signInDemo(10001, QStringLiteral("expired-token"));
        // The test server answers 401 by itself only under api/p/, so the categories path, outside
        // it, is given a scripted 401 reply.
        app.server().queueReply("lumvane/dic/getCategories",
                                StandinReply::json(QJsonObject{{"status", "failure"}, {"datas", "expired"}}, 401));
        Outcome outcome;
        auto *m = QORHTTPSessionManager::defaultManager();
        SuccessHandler success = [&](const QJsonValue &r) { ++outcome.successes; outcome.reply = r; };
        FailedHandler failure = [&](const HTTPError &e) { ++outcome.failures; outcome.error = e; };
        if (path == QLatin1String("api/p/work/p/modify/top"))
            m->topOneWorks(1001, success, failure);
        else if (path == QLatin1String("lumvane/dic/getCategories"))
            m->requesetServerCategoryListSuccessHandler(success, failure);
        else if (path == QLatin1String("api/p/work/p/list"))
            m->requestWorkListSuccessHandler(success, failure);
        else
            m->requestTipViewData(3, success, failure);
        // Waits for either handler, then processes events, so that a second callback or the
        // notification would also be counted.
        QVERIFY(app.waitFor([&] { return outcome.successes + outcome.failures > 0; }));
        app.processEvents();
        // In both cases the request must have been sent; the rule acts only on the reply.
        QCOMPARE(app.server().lastRequestTo(path).path, path);
        if (pastTheRule) {
            // Past the rule, the failure handler gets a Status error with 401, and no notification
            // is posted.
            QCOMPARE(outcome.failures, 1);
            QCOMPARE(outcome.successes, 0);
            QCOMPARE(int(outcome.error.kind), int(HTTPError::Kind::Status));
            QCOMPARE(outcome.error.httpStatus, 401);
            QCOMPARE(m_posts401, 0);
        } else {
            // Through the rule, the success handler receives the session-expired reply from the
            // test app instead of the server's body, and one HTTP_401_ERROR notification is
            // posted.
            QCOMPARE(outcome.successes, 1);
            QCOMPARE(outcome.failures, 0);
            QCOMPARE(outcome.reply.toObject(), sessionExpiredReply());
            QCOMPARE(m_posts401, 1);
        }
    }

    void aProfileChangeWithoutFieldsSendsNothing()
    {
        TestApp app;
        signInDemo();
        Outcome outcome;
        auto *m = QORHTTPSessionManager::defaultManager();
        // With no fields the method returns a null task and calls neither handler, unlike the tip
        // types, which report NotSent.
        const DataTask task = m->modifyUserInformationWithParams(
            std::nullopt, [&](const QJsonValue &) { ++outcome.successes; }, [&](const HTTPError &) { ++outcome.failures; });
        QVERIFY(task.isNull());
        // A request sent afterwards is answered; by then nothing else has arrived or been called.
        bool fenced = false;
        m->requestOrderListSuccessHandler([&](const QJsonValue &) { fenced = true; }, ko);
        QVERIFY(app.waitFor([&] { return fenced; }));
        app.processEvents();
        QVERIFY(app.requestsTo("api/p/user/modify").isEmpty());
        QCOMPARE(app.server().requests().size(), 1);
        // Neither handler was called, even after the pending events were processed.
        QCOMPARE(outcome.successes + outcome.failures, 0);
    }

    void theQRCodeFallsBackOnTheUserId_data()
    {
        QTest::addColumn<QVariant>("signedInId");
        QTest::addColumn<QJsonValue>("scene");
        QTest::addColumn<QJsonValue>("sent");
        // With no scene, or an undefined one, the signed-in id is sent as text: 42 becomes "42",
        // and with no one signed in it becomes the text "0".
        QTest::newRow("user 42, no scene") << QVariant(42) << QJsonValue() << QJsonValue("42");
        QTest::newRow("user 42, undefined scene") << QVariant(42) << QJsonValue(QJsonValue::Undefined) << QJsonValue("42");
        QTest::newRow("no one signed in") << QVariant() << QJsonValue() << QJsonValue("0");
        // An empty text counts as a given scene and is sent as it is; a number scene keeps its
        // type.
        QTest::newRow("an empty scene is a scene") << QVariant(42) << QJsonValue("") << QJsonValue("");
        QTest::newRow("a number scene stays a number") << QVariant(42) << QJsonValue(7) << QJsonValue(7);
    }

    void theQRCodeFallsBackOnTheUserId()
    {
        QFETCH(QVariant, signedInId);
        QFETCH(QJsonValue, scene);
        QFETCH(QJsonValue, sent);
        TestApp app;
        // Only the rows with an id sign in; the no-one row leaves the stored user information as
        // TestApp begins with it.
        if (signedInId.isValid())
            UserDefaults::standard().setObject("userInfomation", QVariantMap{{"token", DemoToken}, {"id", signedInId}});
        QORHTTPSessionManager::defaultManager()->requestQRURLWithSceneId(scene, ok, ko);
        QVERIFY(app.waitFor([&] { return !app.requestsTo("api/p/wechat/getTmpQRUrl").isEmpty(); }));
        const QJsonObject body = app.server().lastRequestTo("api/p/wechat/getTmpQRUrl").json.toObject();
        // The body must hold exactly the sceneId key.
        QCOMPARE(body, QJsonObject({{"sceneId", sent}}));
    }

    // A nil "given" argument still sends its key (as null) rather than dropping it.
    void aMissingGivenValueKeepsItsKey_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        // These rows pass Undefined, and each method keeps the key and sends null for it.
        const QJsonValue undefined(QJsonValue::Undefined);
        QTest::newRow("work details") << Call([undefined](auto m) { m->requestProductionDetailsWithPid(undefined, ok, ko); })
                                      << "api/p/work/p/details" << QByteArray(R"({"id":null})");
        QTest::newRow("photographer") << Call([undefined](auto m) { m->requestUserInformationWithUserId(undefined, ok, ko); })
                                      << "api/p/user/plaza/photographer" << QByteArray(R"({"id":null})");
        // The registration body holds the other fields as well, with register_source the number 0;
        // only identity comes from the undefined argument.
        QTest::newRow("registration identity")
            << Call([undefined](auto m) { m->userSinUpWithUserCount("13700000000", "123456", "1234", undefined, ok, ko); })
            << "api/p/user/register"
            << QByteArray(R"({"code":"1234","identity":null,"phone":"13700000000","pwd":"e10adc3949ba59abbe56e057f20f883e","register_source":0})");
    }

    void aMissingGivenValueKeepsItsKey()
    {
        QFETCH(Call, call);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        TestApp app;
        signInDemo();
        call(QORHTTPSessionManager::defaultManager());
        QVERIFY(app.waitFor([&] { return !app.requestsTo(path).isEmpty(); }));
        // Bytes are compared here, so the key order the client serialises must match the expected
        // body exactly.
        QCOMPARE(app.server().lastRequestTo(path).body, body);
    }

    // The file-upload report sends nothing for a missing or empty list.
    void aFileUploadReportWithoutURLsSendsNothing_data()
    {
        QTest::addColumn<QJsonValue>("urls");
        QTest::newRow("nil") << QJsonValue();
        QTest::newRow("undefined") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("empty list") << QJsonValue(QJsonArray());
    }

    void aFileUploadReportWithoutURLsSendsNothing()
    {
        QFETCH(QJsonValue, urls);
        TestApp app;
        signInDemo();
        auto *m = QORHTTPSessionManager::defaultManager();
        // Each of these list values returns a null task at once.
        QVERIFY(m->fileUploadSourceType(4, urls).isNull());
        bool fenced = false;
        // The order list request is waited for, and events are then processed, before the server's
        // requests are counted.
        m->requestOrderListSuccessHandler([&](const QJsonValue &) { fenced = true; }, ko);
        QVERIFY(app.waitFor([&] { return fenced; }));
        app.processEvents();
        QVERIFY(app.requestsTo("lumvane/file/upload").isEmpty());
        // The order list request is the only one the server received.
        QCOMPARE(app.server().requests().size(), 1);
    }

    // The server keeps a report as the client sends it, one flat list per report.
    void theServerKeepsTheFileUploadReport()
    {
        TestApp app;
        signInDemo();
        const QJsonArray urls{"http://img.example/aaaaa_261213_203000_0001_10001_bbbbb"};
        const DataTask task = QORHTTPSessionManager::defaultManager()->fileUploadSourceType(4, urls);
        QVERIFY(!task.isNull());
        // The task handle becomes null once the request has finished, which is what the wait
        // relies on.
        QVERIFY(app.waitFor([&] { return task.isNull(); }));   // answered and handled
        // The server keeps the reports under storage.reports; the last one must equal the report
        // sent, with the URL list unchanged and source_type the number 4.
        const QJsonArray reports = app.server().store().object("storage").value("reports").toArray();
        QVERIFY(!reports.isEmpty());
        QCOMPARE(reports.last().toObject(), QJsonObject({{"urls", urls}, {"source_type", 4}}));
    }

    // The image-information request is a GET of the absolute URL it is given.
    void imageInformationIsAGetOfTheAbsoluteURL()
    {
        TestApp app;
        signInDemo();
        const QJsonObject info{{"width", 1800}, {"height", 1200}, {"format", "jpeg"}, {"colorModel", "ycbcr"}};
        // The reply for the image path is scripted to be the information object.
        app.server().queueReply("pics/k1", StandinReply::json(info));
        // The absolute URL ends in ?imageInfo, and the task must target it unchanged.
        const QString url = app.server().baseUrl().resolved(QUrl("pics/k1")).toString() + "?imageInfo";
        Outcome outcome;
        const DataTask task = QORHTTPSessionManager::defaultManager()->getImageInfoWithImageUrlString(
            url, [&](const QJsonValue &r) { ++outcome.successes; outcome.reply = r; },
            [&](const HTTPError &) { ++outcome.failures; });
        QVERIFY(!task.isNull());
        QCOMPARE(task->url().toString(), url);
        QVERIFY(app.waitFor([&] { return outcome.successes + outcome.failures > 0; }));
        QCOMPARE(outcome.successes, 1);
        // The success handler receives the scripted object unchanged.
        QCOMPARE(outcome.reply.toObject(), info);
        const StandinRequest request = app.server().lastRequestTo("pics/k1");
        QCOMPARE(request.method, QStringLiteral("GET"));
        // The request is a GET without a body, with the imageInfo query item kept.
        QVERIFY(request.query.hasQueryItem("imageInfo"));
        QVERIFY(request.body.isEmpty());
    }

    void nropPostsToTheURLWithoutABody()
    {
        TestApp app;
        signInDemo();
        auto *m = QORHTTPSessionManager::defaultManager();
        // An empty URL gives a null task and no request, as the final count of one confirms.
        QVERIFY(m->nrop(QString()).isNull());
        const QString url = app.server().baseUrl().resolved(QUrl("pics/k2")).toString();
        const DataTask task = m->nrop(url);
        QVERIFY(!task.isNull());
        // The task URL is the given one with ?nrop appended.
        QCOMPARE(task->url().toString(), url + "?nrop");
        // Waits for the task to finish, then checks the request: a POST with the nrop query and no
        // body.
        QVERIFY(app.waitFor([&] { return task.isNull(); }));
        QCOMPARE(app.server().requests().size(), 1);
        const StandinRequest request = app.server().lastRequestTo("pics/k2");
        QCOMPARE(request.method, QStringLiteral("POST"));
        QVERIFY(request.query.hasQueryItem("nrop"));
        QVERIFY(request.body.isEmpty());
    }

    // An expired session on a request past the rule posts nothing; the image information fails through its
    // failedHandler. Reports through the rule post the notification even without callbacks.
    void the401RuleForUploadsAndReports_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("posts");
        // posts is the number of HTTP_401_ERROR notifications each 401 should cause: none for the
        // requests past the rule, one each for the upload token and the reports.
        QTest::newRow("file upload report") << "lumvane/file/upload" << 0;
        QTest::newRow("nrop") << "pics/k3" << 0;
        QTest::newRow("image information") << "pics/k4" << 0;
        QTest::newRow("upload token") << "lumvane/qiniu/uptoken" << 1;
        QTest::newRow("operation event") << "api/statistics/ios/operate" << 1;
        QTest::newRow("read statistics") << "api/p/work/read/statistics" << 1;
    }

    void the401RuleForUploadsAndReports()
    {
        QFETCH(QString, path);
        QFETCH(int, posts);
        TestApp app;
        signInDemo();
        // Every path gets a scripted 401 reply, whether or not the test server would give one by
        // itself.
        app.server().queueReply(path, StandinReply::json(QJsonObject{{"status", "failure"}, {"datas", "expired"}}, 401));
        auto *m = QORHTTPSessionManager::defaultManager();
        // The absolute URL is used only by the two methods that take one.
        const QString url = app.server().baseUrl().resolved(QUrl(path)).toString();
        Outcome outcome;
        SuccessHandler success = [&](const QJsonValue &r) { ++outcome.successes; outcome.reply = r; };
        FailedHandler failure = [&](const HTTPError &e) { ++outcome.failures; outcome.error = e; };
        DataTask task;
        // The report methods take no handlers, so for them only the request and the notification
        // count are checked.
        if (path == "lumvane/file/upload")
            task = m->fileUploadSourceType(1, QJsonArray{"http://img/a.jpg"});
        else if (path == "pics/k3")
            task = m->nrop(url);
        else if (path == "pics/k4")
            task = m->getImageInfoWithImageUrlString(url + "?imageInfo", success, failure);
        else if (path == "lumvane/qiniu/uptoken")
            task = m->requestQiNiuTokenSuccessHandler(success, failure);
        else if (path == "api/statistics/ios/operate")
            task = m->anchorStatistics(QJsonObject{{"code", "00001"}});
        else
            task = m->workReadStatisticsWithPid(1001);
        // Each call must send a request and return a live task.
        QVERIFY(!task.isNull());
        QVERIFY(app.waitFor([&] { return task.isNull(); }));
        app.processEvents();
        QCOMPARE(app.server().lastRequestTo(path).path, path);
        QCOMPARE(m_posts401, posts);
        // Image information, past the rule, fails through its handler with status 401.
        if (path == "pics/k4") {
            QCOMPARE(outcome.successes, 0);
            QCOMPARE(outcome.failures, 1);
            QCOMPARE(outcome.error.httpStatus, 401);
        } else if (path == "lumvane/qiniu/uptoken") {
            QCOMPARE(outcome.failures, 0);
            QCOMPARE(outcome.successes, 1);
            QCOMPARE(outcome.reply.toObject(), sessionExpiredReply());
        }
    }

    // Replies of an unexpected shape reach the caller as they came.
    void repliesOfAnotherShapeReachTheCallerUnchanged_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("reply");
        // Each row's raw body is served with a JSON content type to a method that expects a
        // different shape: an array, bare values, null, or an object without status.
        QTest::newRow("an array for an object") << "api/p/user/notify/unread/count" << QByteArray("[1,2,3]");
        QTest::newRow("a number for a text") << "api/p/wechat/getTmpQRUrl"
                                             << QByteArray(R"({"status":"success","datas":17})");
        QTest::newRow("a bare number") << "api/p/user/wallet" << QByteArray("42");
        QTest::newRow("a bare text") << "api/p/tips/getTaskTips" << QByteArray(R"("ok")");
        QTest::newRow("null") << "api/p/user/order/list" << QByteArray("null");
        QTest::newRow("an object without status") << "api/p/plaza/work/p/list" << QByteArray(R"({"datas":{}})");
    }

    void repliesOfAnotherShapeReachTheCallerUnchanged()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, reply);
        TestApp app;
        signInDemo();
        app.server().queueReply(path, StandinReply::raw(reply, "application/json"));
        Outcome outcome;
        SuccessHandler success = [&](const QJsonValue &r) { ++outcome.successes; outcome.reply = r; };
        FailedHandler failure = [&](const HTTPError &) { ++outcome.failures; };
        auto *m = QORHTTPSessionManager::defaultManager();
        // The method is chosen by the end of the path.
        if (path.endsWith("unread/count"))
            m->requestUnreadNotificationCountSuccessHandler(success, failure);
        else if (path.endsWith("getTmpQRUrl"))
            m->requestQRURLWithSceneId(QJsonValue(), success, failure);
        else if (path.endsWith("wallet"))
            m->requestWalletAmountSuccessHandler(success, failure);
        else if (path.endsWith("getTaskTips"))
            m->requestTipViewData(2, success, failure);
        else if (path.endsWith("order/list"))
            m->requestOrderListSuccessHandler(success, failure);
        else
            m->requestDiscoveryProductionListWithCid(0, QJsonValue(), QJsonValue(), QJsonValue(), success, failure);
        QVERIFY(app.waitFor([&] { return outcome.successes + outcome.failures > 0; }));
        // Whatever the shape, success runs once and failure does not run at all.
        QCOMPARE(outcome.failures, 0);
        QCOMPARE(outcome.successes, 1);
        // The expected reply is what decodeReply gives for the same bytes; it must return a value
        // for each of these bodies, since the comparison dereferences it.
        QCOMPARE(outcome.reply, *QORHTTPSessionManager::decodeReply(reply));
    }
};

// Creates the application object and runs each test function with its data rows.
QTEST_MAIN(TestApiCatalogue)
#include "tst_apicatalogue.moc"
