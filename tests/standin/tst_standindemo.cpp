// The stand-in's demo business: the data files load, orders cover every state, dates lie around today, paging,
// a route with a success answer for every catalogue path, state changes, works shown to others only when public,
// and bad input.

#include "demostore.h"
#include "standinserver.h"

#include <QDate>
#include <algorithm>
#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTimer>

#define ZX_USE_UTF8   // results as UTF-8 text
#include <ZXing/ReadBarcode.h>

namespace {

// Session token that post() sends unless told otherwise: the tests treat it as the photographer
// who owns the demo orders and works, and the owner of the works of account 10001 on the home
// page.
const QByteArray DemoToken = "3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01";
// Token of a second signed-in account: its order list is empty, it cannot act on order 2017, it
// cannot withdraw because it is not verified, and it sees only public works.
const QByteArray SecondToken = "3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e02";

// One finished reply: the HTTP status and the raw body, with helpers that read the JSON envelope,
// whose "status" text says success or failure and whose "datas" holds the payload.
struct Answer
{
    // Stays 0 when the reply carries no HTTP status, for example when the guard timer in wait()
    // ends the loop before the server answers.
    int status = 0;
    QByteArray body;
    // A body that is not a JSON object gives an empty object, so envelope() returns an empty text
    // and datas() is undefined; a failing check then shows a mismatch instead of crashing.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
    // Returns the whole object as a QJsonValue so chained lookups such as
    // root()["pager"]["totalCount"] work; a missing key along the way stays undefined and reads as
    // 0.
    QJsonValue root() const { return json(); }
    QString envelope() const { return json().value(QStringLiteral("status")).toString(); }
    QJsonValue datas() const { return json().value(QStringLiteral("datas")); }
};

// One manager is shared by every request of every test and is created on first use; the proxy is
// reset to NoProxy on each call so requests to the local server always go direct, whatever proxy
// the system or environment sets.
QNetworkAccessManager &network()
{
    static QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    return manager;
}

// Blocks in a local event loop until the reply finishes or the guard fires, then reads status and
// body either way; a reply cut off by the guard yields status 0 and whatever body had arrived.
Answer wait(QNetworkReply *reply)
{
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(20000);   // a guard against hanging, not a timing expectation
    loop.exec();
    Answer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.body = reply->readAll();
    // The manager owns the reply, so it is deleted later from the event loop rather than at once;
    // the next wait() loop gives it the chance to run.
    reply->deleteLater();
    return answer;
}

// The path must be relative, with no leading slash: resolved() appends "api/p/user/order/list" to
// the server's base URL, whereas "/api/..." would replace the base's path.
Answer post(StandinServer &server, const QString &path, const QByteArray &body = {},
            const QByteArray &token = DemoToken)
{
    QNetworkRequest request(server.baseUrl().resolved(QUrl(path)));
    request.setRawHeader("X-auth-token", token);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // The default body is a null QByteArray, so a catalogue row without a body sends a POST that
    // has no body at all; any non-null body, even "{}" or "null", goes through post() as is.
    return wait(body.isNull() ? network().sendCustomRequest(request, "POST") : network().post(request, body));
}

// Plain GET with neither token nor content type, used for media files and the binding page.
Answer get(StandinServer &server, const QString &path)
{
    return wait(network().get(QNetworkRequest(server.baseUrl().resolved(QUrl(path)))));
}

// Compact JSON bytes of an object, for request bodies built from values such as QJsonValue
// parameters rather than from literals.
QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

// Every test function builds its own StandinServer, so state changed by one test, such as read
// notices, withdrawals, added orders or opened days, never carries into another.
class TestStandinDemo : public QObject
{
    Q_OBJECT

private slots:
    // The server here is never started: only its store is inspected, and a second DemoStore loaded
    // from the data folder must report no load errors either.
    void theDemoDataLoads()
    {
        StandinServer server;
        // The load errors are joined one per line, so a failure prints every error at once.
        QVERIFY2(server.store().loadErrors().isEmpty(), qPrintable(server.store().loadErrors().join("\n")));
        // Also straight from the folder, as `--data tools/standin/data` reads it.
        DemoStore folder;
        // QFINDTESTDATA gives an empty text when the folder cannot be found; checking that first
        // makes the failure name the missing folder instead of a failed load.
        const QString folderPath = QFINDTESTDATA("../../tools/standin/data");
        QVERIFY(!folderPath.isEmpty());
        QVERIFY(folder.load(folderPath));
        QVERIFY2(folder.loadErrors().isEmpty(), qPrintable(folder.loadErrors().join("\n")));
        // Pairs of document name and key inside it; a document may appear more than once with
        // different keys, as "music" and "notifications" do.
        const QList<QPair<QString, QString>> lists{
            {"orders", "orders"}, {"customers", "customers"}, {"works", "works"}, {"sets", "series"},
            {"schedule", "days"}, {"music", "library"}, {"music", "own"}, {"templates", "templates"},
            {"categories", "categories"}, {"discovery", "banners"}, {"notifications", "favor"},
            {"notifications", "sys"}, {"tasks", "tasks"}, {"wallet", "trade_groups"}, {"wallet", "withdrawals"},
            {"albums", "albums"}};
        // The pair is printed as "document.key" when its list is empty.
        for (const auto &[document, key] : lists)
            QVERIFY2(!server.store().list(document, key).isEmpty(), qPrintable(document + "." + key));
        // Exact counts tie the test to the data files: adding or removing a customer, work or set
        // there means changing these numbers.
        QCOMPARE(server.store().list("customers", "customers").size(), 15);
        QCOMPARE(server.store().list("works", "works").size(), 38);
        QCOMPARE(server.store().list("sets", "series").size(), 6);
        // Nine tips, the same number as the tip routes that the catalogue test asks for.
        QVERIFY(server.store().object("tips").value("tips").toObject().size() == 9);
    }

    void ordersCoverEveryStateAroundToday()
    {
        // This test needs the HTTP routes, so unlike the first one it starts the server.
        StandinServer server;
        QVERIFY(server.start());
        const Answer answer = post(server, "api/p/user/order/list");
        QCOMPARE(answer.envelope(), QStringLiteral("success"));
        const QJsonArray orders = answer.datas().toArray();
        // At least 40 orders, enough for the 21 state codes below to each occur at least once.
        QVERIFY(orders.size() >= 40);
        QSet<qint64> states;
        for (const QJsonValue &o : orders) {
            // Every state seen is collected so the list of codes below can be checked against
            // them.
            states.insert(o["state"].toInteger());
            // Dates are real dates around today.
            const QDate when = QDate::fromString(o["execute_time"].toString().left(10), Qt::ISODate);
            QVERIFY2(when.isValid(), qPrintable(o["execute_time"].toString()));
            // Both past and future orders are allowed, as long as they lie within 120 days of
            // today either way.
            QVERIFY(qAbs(when.daysTo(QDate::currentDate())) <= 120);
            QVERIFY(o["customer"]["name"].isString());
        }
        // Every one of these codes must occur in the list; adding a state to the data or removing
        // the only order in a state changes this list.
        const QList<qint64> codes{3000, 3001, 3002, 3003, 3004, 3005, 3006, 3007, 3008, 3009, 3010,
                                  3011, 3012, 3013, 3101, 3102, 3201, 3202, 3203, 3301, 3302};
        for (qint64 code : codes)
            QVERIFY2(states.contains(code), qPrintable(QString::number(code)));
        // No placeholder reaches a client.
        QVERIFY(!answer.body.contains("{host}"));
        QVERIFY(!answer.body.contains("\"today"));
        // Links to demo media come back rewritten to the server's own address with the port it
        // actually listens on.
        QVERIFY(answer.body.contains("http://127.0.0.1:" + QByteArray::number(server.port()) + "/demo/"));

        // Another photographer has none of them.
        QCOMPARE(post(server, "api/p/user/order/list", {}, SecondToken).datas().toArray().size(), 0);

        // Every order whose details show the order's work (customer checking the retouched photos and after) has
        // one, and the order details and the preview find it.
        for (const QJsonValue &o : orders) {
            // Only states 3008 through 3013 inclusive are checked; every other order is skipped.
            const qint64 state = o["state"].toInteger();
            if (state < 3008 || state > 3013)
                continue;
            const QString id = QString::number(o["id"].toInteger());
            const qint64 work = o["work_id"].toInteger();
            QVERIFY2(work > 0, qPrintable(id));
            // The details body carries the work id as a JSON number, built by hand.
            const QByteArray body = "{\"id\":" + QByteArray::number(work) + "}";
            const Answer details = post(server, "api/p/user/work/details", body);
            QCOMPARE(details.envelope(), QStringLiteral("success"));
            // The work's details name the order back, so both directions of the link agree.
            QCOMPARE(details.datas()["order_id"].toInteger(), o["id"].toInteger());
            // The preview route answers with an array; it must hold exactly one work whose content
            // is not empty.
            const QJsonArray preview = post(server, "api/p/work/p/details", body).datas().toArray();
            QVERIFY2(preview.size() == 1 && !preview.first()["content"].toArray().isEmpty(), qPrintable(id));
        }
    }

    void theScheduleIsAMonthAroundToday()
    {
        StandinServer server;
        QVERIFY(server.start());
        // Empty date, start and end ask for the whole schedule rather than one day or range.
        const Answer all = post(server, "api/p/user/schedule/list", R"({"date":"","start":"","end":""})");
        QCOMPARE(all.envelope(), QStringLiteral("success"));
        // Both bounds start at today, so an empty schedule leaves them there and fails the two
        // checks below.
        QDate first = QDate::currentDate(), last = QDate::currentDate();
        int booked = 0;
        for (const QJsonValue &day : all.datas().toArray()) {
            const QDate date = QDate::fromString(day["schedule_date"].toString().left(10), Qt::ISODate);
            first = qMin(first, date);
            last = qMax(last, date);
            // A day counts as booked when its "orders" array is not empty.
            booked += day["orders"].toArray().isEmpty() ? 0 : 1;
            // Each day lists one order id for each order object it carries.
            QCOMPARE(day["order_id"].toArray().size(), day["orders"].toArray().size());
        }
        // The schedule must reach more than 5 days back and more than 15 days ahead of today.
        QVERIFY(first < QDate::currentDate().addDays(-5));
        QVERIFY(last > QDate::currentDate().addDays(15));
        QVERIFY(booked >= 3);

        // One date as milliseconds.
        const qint64 ms = QDate::currentDate().addDays(1).startOfDay().toMSecsSinceEpoch();
        const Answer one = post(server, "api/p/user/schedule/list",
                                json({{"date", QString::number(ms)}, {"start", ""}, {"end", ""}}));
        // One date narrows the answer to at most that day's record; a day with no record gives an
        // empty array.
        QVERIFY(one.datas().toArray().size() <= 1);
    }

    void plazaPaging_data()
    {
        // Both plaza lists, latest and hot, must page the same way.
        QTest::addColumn<QString>("path");
        QTest::newRow("latest") << "api/p/plaza/work/p/list";
        QTest::newRow("hot") << "api/p/plaza/work/p/top/list";
    }

    void plazaPaging()
    {
        QFETCH(QString, path);
        StandinServer server;
        QVERIFY(server.start());
        // The page number and size are QJsonValues so each call can send texts, numbers or empty
        // texts, as different clients do.
        auto page = [&](const QJsonValue &number, const QJsonValue &size) {
            return post(server, path, json({{"cid", 0}, {"location", ""}, {"page_num", number}, {"page_size", size}}));
        };
        // Empty page number and size fall back to a first page of 10, so the array holds
        // min(total, 10) works.
        const Answer whole = page("", "");
        QCOMPARE(whole.envelope(), QStringLiteral("success"));
        // The pager total counts every matching work, not only those on the page.
        const qint64 total = whole.root()["pager"]["totalCount"].toInteger();
        QVERIFY(total >= 6);
        QCOMPARE(whole.datas().toArray().size(), qMin<qint64>(total, 10));

        QSet<qint64> seen;
        qint64 count = 0;
        // Rounds up total / 4: with a total of 10 the loop asks for pages 1 to 3, which hold 4, 4
        // and 2 works.
        for (int n = 1; n <= (total + 3) / 4; ++n) {
            const Answer part = page(QString::number(n), QString::number(4));   // texts, as the plaza sends them
            // Every page reports the same total as the unpaged request.
            QCOMPARE(part.root()["pager"]["totalCount"].toInteger(), total);
            for (const QJsonValue &w : part.datas().toArray()) {
                // No work may appear on two pages; together with count == total below, this shows
                // the pages cover the list exactly once.
                QVERIFY(!seen.contains(w["id"].toInteger()));
                seen.insert(w["id"].toInteger());
                QVERIFY(w["author"]["id"].isDouble());
                ++count;
            }
        }
        QCOMPARE(count, total);
        // A page beyond the end gives an empty array.
        QCOMPARE(page(100, 4).datas().toArray().size(), 0);
        // A page number that is not a number, or page 0, is refused with a failure envelope.
        QCOMPARE(page("abc", 4).envelope(), QStringLiteral("failure"));
        QCOMPARE(page(0, 4).envelope(), QStringLiteral("failure"));

        // A category narrows the list.
        const Answer weddings = post(server, path, json({{"cid", 1}, {"location", ""}, {"page_num", ""}, {"page_size", ""}}));
        for (const QJsonValue &w : weddings.datas().toArray())
            QCOMPARE(w["category_id"].toInteger(), 1);
        QVERIFY(weddings.root()["pager"]["totalCount"].toInteger() < total);
    }

    // Every path of the client's catalogue is answered with a success envelope for the demo account.
    void everyCataloguePathAnswers_data()
    {
        // Each row names a route and the body the client sends to it.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");   // null = no body
        // The path doubles as the row's name; without a body text the row carries a null
        // QByteArray, so post() sends no body.
        auto row = [](const char *path, const char *body = nullptr) {
            QTest::newRow(path) << QString::fromLatin1(path) << (body ? QByteArray(body) : QByteArray());
        };
        row("api/p/work/p/list");
        row("api/p/work/p/details", R"({"id":1001})");
        row("api/p/plaza/work/p/details", R"({"id":"1009"})");
        row("api/p/user/work/modify", R"({"id":1001,"title":"x","cid":2})");
        row("api/p/user/order/work/recreate/v2", R"({"id":1005,"title":"y"})");
        row("api/p/user/work/remove", R"({"id":1004})");
        // The source is sent as a text, as the client sends it.
        row("api/p/work/p/report", R"({"wid":1009,"content":"spam","source":"0"})");
        row("api/p/user/plaza/favor", R"({"wid":1009})");
        row("api/p/user/plaza/cancel/favor", R"({"wid":1009})");
        row("api/p/work/p/favor/list", R"({"wid":1001})");
        row("api/p/work/all/count", R"({"uid":10001})");
        row("api/p/plaza/photographer/work/top3", R"({"uid":10003,"wid":1009})");
        row("api/p/work/p/modify/top", R"({"id":1002,"is_top":1})");
        row("api/p/work/unread/statistics/count");
        row("api/p/work/read/statistics", R"({"id":1001})");
        row("api/p/work/open/statistics", R"({"id":"1001"})");
        row("api/p/h5/template/list", R"({"id":""})");
        row("api/p/user/h5/bgmusic/list", R"({"id":""})");
        row("api/p/user/music/list");
        row("api/c/albums/list", R"({"id":10001})");
        row("api/c/albums/details", R"({"id":2011})");
        row("api/p/user/order/decorated/list", R"({"id":2011})");
        row("lumvane/dic/getCategories");
        row("api/p/user/work/details", R"({"id":"1005"})");
        // A scan row with non-empty tokens; the bad-input test sends empty ones and expects a
        // failure.
        row("api/p/user/scan/createWork", R"({"auth_token":"qr-1","login_token":"t"})");
        row("api/p/user/scan/uploadOrderImg", R"({"auth_token":"qr","login_token":"t","user_id":"10001","order_id":"2005","order_state":"3004"})");
        row("api/p/user/series/list", R"({"id":"","uid":"","cid":""})");
        row("api/p/user/plaza/series", R"({"id":"301"})");
        row("api/p/user/series/add", R"({"name":"新套系","price":999,"deposit":100,"category_id":3})");
        row("api/p/user/series/modify", R"({"id":301,"price":7999})");
        row("api/p/user/series/delete", R"({"id":306})");
        row("api/p/series/modifySequence", R"({"ids":[{"id":302,"sequence":1},{"id":301,"sequence":2}]})");
        row("api/p/dic/series/remark/temp/list");
        row("api/p/user/getMessageCount");
        row("api/p/user/customer/list", R"({"id":"","keyword":"","start":0,"end":0})");
        row("api/p/user/customer/order/detail", R"({"cid":"501","start":0,"end":0})");
        row("api/p/user/order/evaluation/list", R"({"uid":"10001"})");
        row("api/p/task/getUndoList");
        row("api/p/task/finish/schedule");
        row("api/p/user/step", R"({"uid":10001})");
        row("api/p/user/details", R"({"onlyFields":["fans_count"]})");
        row("api/p/user/modify", R"({"order_per_day":"1"})");
        row("api/p/user/plaza/photographer", R"({"id":10003})");
        row("api/p/user/plaza/follow", R"({"uid":10002})");
        row("api/p/user/plaza/unfollow", R"({"uid":10003})");
        row("api/p/user/notify/unread/count");
        row("api/p/work/all/favor/count");
        row("api/p/user/notify/favor/list");
        row("api/p/user/notify/follow/list");
        row("api/p/user/notify/sys/list");
        row("api/p/user/notify/favor/read", R"({"id":"all"})");
        row("api/p/user/notify/follow/read", R"({"id":"all"})");
        row("api/p/user/notify/sys/read", R"({"id":922})");
        row("api/p/user/follow/user/list");
        row("api/p/wechat/getTmpQRUrl", R"({"sceneId":"10001"})");
        row("api/p/user/order/list");
        row("api/p/user/order/details", R"({"id":"2002"})");
        row("api/p/order/reverse/confirm/v3", R"({"id":"2002"})");
        row("api/p/order/reverse/cancel/v3", R"({"id":"2002","refuse_reason":"档期冲突"})");
        row("api/p/order/waitpay/cancel/v3", R"({"id":"2003","refuse_reason":"未付款"})");
        row("api/p/order/afterpay/cancel/v3", R"({"id":"2004","refuse_reason":"生病"})");
        row("api/p/order/execute/finish/v3", R"({"id":"2004"})");
        row("api/p/order/deleteScheduleOrder", R"({"order_id":"2001"})");
        row("api/p/user/order/reverse/confirm/v2", R"({"id":"2002"})");
        row("api/p/user/order/reverse/cancel/v2", R"({"id":"2002","refuse_reason":"x"})");
        row("api/p/user/order/waitpay/cancel/v2", R"({"id":2003,"refuse_reason":"x"})");
        row("api/p/user/order/afterpay/cancel/v2", R"({"id":2004,"refuse_reason":"x"})");
        row("api/p/user/order/execute/finish/v2", R"({"id":2004})");
        row("api/p/user/order/original/list", R"({"id":2006})");
        row("api/p/user/order/original/selected/list", R"({"id":2007})");
        // Empty fields are sent as empty texts; only the address and the set id carry new values.
        row("api/p/order/modify/v3", R"({"id":"2002","execute_time":"","execute_address":"太子湾","sid":"302","price":"","deposit":"","delivery_address":"","remarks":""})");
        row("api/p/user/order/modify/v2", R"({"id":"2002","execute_time":"","execute_address":"","sid":"","price":"1999","deposit":"","delivery_address":"","remarks":""})");
        row("api/p/order/modifyRemarks", R"({"id":"2002","remarks":"带玩具"})");
        row("api/p/order/upload/original/skip/v3", R"({"id":"2005"})");
        row("api/p/order/finish/v3", R"({"id":"2010"})");
        row("api/p/wechat/dwz", "{\"url\":\"http://example.com/a\"}");
        // A fixed shoot time in the server's own time form, for a known customer and set.
        row("api/p/order/addScheduleOrder", R"({"schedule_order_state":"1","execute_time":"2026-12-24T10:00:00.000+0800","execute_address":"","series_id":"302","price":"","deposit":"","customer_id":"501","name":"","phone":"","execute_remarks":""})");
        row("api/p/order/remind/receipt", R"({"id":2006})");
        row("api/p/order/wait/handle", R"({"id":""})");
        row("api/p/order/wait/handle/v3", R"({"id":""})");
        row("api/p/order/getCommonAddresses", "{}");
        row("lumvane/time");
        row("api/p/user/schedule/list", R"({"date":"","start":"","end":""})");
        // The schedule entry 4001 and one date are opened with two places.
        row("api/p/user/schedule/manual", R"({"ids":[4001],"dates":["2026-12-31"],"open_num":2})");
        row("api/p/user/schedule/batch", R"({"type":"1","count":"3"})");
        row("api/p/user/app/pv/range", R"({"type":1,"start":"1765584000000","end":"1766188800000"})");
        row("api/p/user/h5/pv/range", R"({"type":4,"start":"1765584000000","end":"1765670400000"})");
        row("api/p/user/pv/count", R"({"start":"","end":""})");
        row("api/p/order/reserve/count");
        row("api/p/work/p/app/pv/range", R"({"type":1,"start":"1765584000000","end":"1766188800000","wid":1001})");
        row("api/p/work/p/h5/pv/range", R"({"type":"1","start":"1765584000000","end":"1766188800000","wid":"1001"})");
        row("api/p/statistics/work/p/integrated", R"({"wid":1001})");
        row("api/p/plaza/work/p/top/list", R"({"cid":0,"location":"","page_num":"","page_size":""})");
        row("api/p/user/pv/range", R"({"type":1,"start":"1765584000000","end":"1766188800000"})");
        row("api/p/user/follow/range", R"({"type":1,"start":"1765584000000","end":"1766188800000"})");
        row("api/p/work/p/pv/range", R"({"type":1,"start":"1765584000000","end":"1766188800000","wid":1001})");
        row("api/p/work/p/pv/count", R"({"wid":1001,"start":"","end":""})");
        row("api/p/work/p/follow/count", R"({"wid":1001})");
        row("api/p/user/wallet");
        row("api/p/user/trade/personal/list");
        row("api/p/user/trade/withdraw", R"({"amount":"100"})");
        row("api/p/user/withdraw/list");
        // This route needs an account that is not yet verified; the test function resets account
        // 10001 before sending it.
        row("api/p/user/verify/do", "{\"credit_front_url\":\"http://127.0.0.1/id.jpg\"}");
        row("api/p/plaza/work/p/list", R"({"cid":0,"location":"","page_num":"1","page_size":"10"})");
        row("api/p/plaza/sys/article/list");
        row("api/p/plaza/sys/article/details", R"({"id":71})");
        // The nine tip routes, the same nine as the entries counted in the tips document.
        for (const char *tip : {"api/p/tips/getWorkManageTips", "api/p/tips/getTaskTips", "api/p/tips/getSeriesManageTips",
                                "api/p/tips/getPriceSettingTips", "api/p/tips/getDepositSettingTips",
                                "api/p/tips/personalWalletTips", "api/p/tips/bindWXTips", "api/p/tips/wenxinTips",
                                "api/p/tips/entryOrderTips"})
            row(tip);
        row("api/statistics/user/work/p/app/share", R"({"wid":1001})");
        row("api/statistics/user/work/play/app/share", R"({"wid":1001})");
        row("api/statistics/user/page/app/share", R"({"uid":10001})");
        row("api/statistics/user/series/app/share");
        row("lumvane/bb", R"({"bb":"1.0.0"})");
        row("api/p/user/notify/unread/count");
    }

    // Each row gets a fresh server, so rows that change data, such as remove, delete or withdraw,
    // do not affect the rows after them.
    void everyCataloguePathAnswers()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        StandinServer server;
        QVERIFY(server.start());
        // The verification row needs an account that is not verified yet.
        if (path == QLatin1String("api/p/user/verify/do"))
            server.store().updateAccount(10001, {{"is_verify", 0}});
        const Answer answer = post(server, path, body);
        // Failures are also answered with HTTP 200, so the status alone proves only that the route
        // exists.
        QCOMPARE(answer.status, 200);
        // The raw body is printed on failure, which shows the server's reason.
        QVERIFY2(answer.envelope() == QLatin1String("success"), answer.body.constData());
        // No "{host}" placeholder may remain in any answer.
        QVERIFY(!answer.body.contains("{host}"));
    }

    void orderActionsMoveTheState()
    {
        StandinServer server;
        QVERIFY(server.start());
        // The details route answers with an array, so the order is element 0.
        auto state = [&](qint64 id) {
            return post(server, "api/p/user/order/details", json({{"id", id}})).datas()[0]["state"].toInteger();
        };
        // Order 2002 starts in state 3001 in the data, and confirming it moves it to 3002.
        QCOMPARE(state(2002), 3001);
        QCOMPARE(post(server, "api/p/order/reverse/confirm/v3", R"({"id":"2002"})").envelope(), QStringLiteral("success"));
        QCOMPARE(state(2002), 3002);
        // The same action again no longer fits the state.
        const Answer again = post(server, "api/p/order/reverse/confirm/v3", R"({"id":"2002"})");
        QCOMPARE(again.envelope(), QStringLiteral("failure"));
        QCOMPARE(state(2002), 3002);
        // A reason is required to cancel.
        QCOMPARE(post(server, "api/p/order/waitpay/cancel/v3", R"({"id":"2002","refuse_reason":" "})").envelope(),
                 QStringLiteral("failure"));
        // With a reason, the wait-for-payment cancel moves order 2002 from 3002 to 3201.
        QCOMPARE(post(server, "api/p/order/waitpay/cancel/v3", R"({"id":"2002","refuse_reason":"客户未付款"})").envelope(),
                 QStringLiteral("success"));
        QCOMPARE(state(2002), 3201);
        // Another photographer cannot touch it.
        QCOMPARE(post(server, "api/p/order/reverse/confirm/v3", R"({"id":"2017"})", SecondToken).envelope(),
                 QStringLiteral("failure"));

        // A new entered order appears in the list and on its day.
        const QString day = QDate::currentDate().addDays(3).toString(Qt::ISODate);
        // No customer id but a name and a phone: the order is entered for a new customer and the
        // answer carries the new order's id and an extract code.
        const Answer added = post(server, "api/p/order/addScheduleOrder",
                                  json({{"schedule_order_state", "0"}, {"execute_time", day + "T15:00:00.000+0800"},
                                        {"execute_address", ""}, {"series_id", "301"}, {"price", ""}, {"deposit", ""},
                                        {"customer_id", ""}, {"name", "新客户"}, {"phone", "13900000000"},
                                        {"execute_remarks", ""}}));
        QCOMPARE(added.envelope(), QStringLiteral("success"));
        const qint64 id = added.datas()["id"].toInteger();
        QVERIFY(!added.datas()["extract_code"].toString().isEmpty());
        // A newly entered order starts in state 3000.
        QCOMPARE(state(id), 3000);
    }

    // However the forms send a shoot time, an order holds it in the server's own form, as every other order does.
    void shootTimesAreStoredInTheServersForm_data()
    {
        // The value is sent exactly as the form would send it, either a number or a text.
        QTest::addColumn<QJsonValue>("sent");
        // An empty text means the server must refuse the value.
        QTest::addColumn<QString>("stored");   // empty: refused
        // 2026-12-28 14:30 in UTC+8.
        QTest::newRow("milliseconds") << QJsonValue(double(1798439400000)) << "2026-12-28T14:30:00.000+0800";
        QTest::newRow("milliseconds as a numeric text")
            << QJsonValue("1798439400000") << "2026-12-28T14:30:00.000+0800";
        QTest::newRow("a time text") << QJsonValue("2026-12-28T14:30:00.000+0800") << "2026-12-28T14:30:00.000+0800";
        // Every order's day is read in UTC+8: a time given in another offset is held in UTC+8.
        QTest::newRow("a time text in UTC") << QJsonValue("2026-12-28T06:30:00.000Z") << "2026-12-28T14:30:00.000+0800";
        QTest::newRow("a time text with a colon in its offset, without milliseconds")
            << QJsonValue("2026-12-28T07:30:00+01:00") << "2026-12-28T14:30:00.000+0800";
        QTest::newRow("a text that names no time") << QJsonValue("next Tuesday") << "";
        // A well-formed text naming a day that does not exist in that month is refused, as is text
        // that names no time at all.
        QTest::newRow("a day that does not exist") << QJsonValue("2026-02-30T14:30:00.000+0800") << "";
        QTest::newRow("a negative count") << QJsonValue(-5) << "";
        // A count whose year would need more than four digits is refused.
        QTest::newRow("a count past any four-digit year") << QJsonValue("9999999999999999") << "";
    }
    void shootTimesAreStoredInTheServersForm()
    {
        QFETCH(QJsonValue, sent);
        QFETCH(QString, stored);
        StandinServer server;
        QVERIFY(server.start());
        // Reads the execute_time of an order from its details array.
        auto shootOf = [&](qint64 id) {
            return post(server, "api/p/user/order/details", json({{"id", id}})).datas()[0]["execute_time"].toString();
        };
        const Answer added = post(server, "api/p/order/addScheduleOrder",
                                  json({{"schedule_order_state", "0"}, {"execute_time", sent}, {"execute_address", ""},
                                        {"series_id", "301"}, {"price", ""}, {"deposit", ""}, {"customer_id", ""},
                                        {"name", "许清禾"}, {"phone", ""}, {"execute_remarks", ""}}));
        // Adding succeeds exactly when the row expects a stored text.
        QCOMPARE(added.envelope(), stored.isEmpty() ? QStringLiteral("failure") : QStringLiteral("success"));
        if (!stored.isEmpty()) {
            // The answer to the add and the stored order both hold the time in the server's form.
            QCOMPARE(added.datas()["execute_time"].toString(), stored);
            QCOMPARE(shootOf(added.datas()["id"].toInteger()), stored);
        }
        // An edit stores it the same way; a time that names none changes nothing.
        const QString before = shootOf(2002);
        // Only the shoot time carries a value; every other field is an empty text, as the form
        // sends it.
        const Answer edited = post(server, "api/p/order/modify/v3",
                                   json({{"id", "2002"}, {"execute_time", sent}, {"execute_address", ""}, {"sid", ""},
                                         {"price", ""}, {"deposit", ""}, {"delivery_address", ""}, {"remarks", ""}}));
        QCOMPARE(edited.envelope(), stored.isEmpty() ? QStringLiteral("failure") : QStringLiteral("success"));
        // A refused time leaves the order's time as it was; an accepted one replaces it with the
        // server's form.
        QCOMPARE(shootOf(2002), stored.isEmpty() ? before : stored);
    }

    void accountStateFollowsTheRequests()
    {
        StandinServer server;
        QVERIFY(server.start());
        // Marking notices read lowers the unread counts.
        QCOMPARE(post(server, "api/p/user/notify/unread/count").datas()["favorCount"].toInteger(), 5);
        QCOMPARE(post(server, "api/p/user/notify/favor/read", R"({"id":"all"})").envelope(), QStringLiteral("success"));
        QCOMPARE(post(server, "api/p/user/notify/unread/count").datas()["favorCount"].toInteger(), 0);
        // The data holds one unread system notice, 922; reading it by its id brings the count to
        // 0.
        QCOMPARE(post(server, "api/p/user/notify/unread/count").datas()["sysMsgCount"].toInteger(), 1);
        post(server, "api/p/user/notify/sys/read", R"({"id":922})");
        QCOMPARE(post(server, "api/p/user/notify/unread/count").datas()["sysMsgCount"].toInteger(), 0);

        // A withdrawal comes off the balance and heads the records. The withdrawable part is a part of the
        // balance, before and after.
        const QJsonValue amounts = post(server, "api/p/user/wallet").datas();
        // Balance before the withdrawal; the withdrawable income must be positive and no larger
        // than it.
        const double balance = amounts["account_balance"].toDouble();
        QVERIFY(amounts["new_finish_income"].toDouble() > 0);
        QVERIFY(amounts["new_finish_income"].toDouble() <= balance);
        // The amount is sent as a text, and the balance falls by exactly that amount.
        QCOMPARE(post(server, "api/p/user/trade/withdraw", R"({"amount":"280.5"})").envelope(), QStringLiteral("success"));
        const QJsonValue after = post(server, "api/p/user/wallet").datas();
        // QCOMPARE compares doubles fuzzily, so the rounding of 280.5 off the balance does not
        // fail the check.
        QCOMPARE(after["account_balance"].toDouble(), balance - 280.5);
        QVERIFY(after["new_finish_income"].toDouble() <= after["account_balance"].toDouble());
        // The newest withdrawal heads the list, with the amount taken and trade state 0.
        const QJsonValue first = post(server, "api/p/user/withdraw/list").datas()[0];
        QCOMPARE(first["amount"].toDouble(), 280.5);
        QCOMPARE(first["trade_state"].toInteger(), 0);
        // An account without verification cannot withdraw.
        QCOMPARE(post(server, "api/p/user/trade/withdraw", R"({"amount":"1"})", SecondToken).envelope(),
                 QStringLiteral("failure"));

        // Opening a new day by hand and closing it again.
        const QString day = QDate::currentDate().addDays(40).toString(Qt::ISODate);
        // Looks up the record for that day in the full schedule, or gives a null value if there is
        // none.
        auto dayRecord = [&]() -> QJsonValue {
            for (const QJsonValue &d : post(server, "api/p/user/schedule/list", R"({"date":"","start":"","end":""})").datas().toArray()) {
                if (d["schedule_date"].toString().startsWith(day))
                    return d;
            }
            return {};
        };
        QVERIFY(dayRecord().isNull());
        // No ids, one new date and four places: the day gets a record whose open_count is 4.
        QCOMPARE(post(server, "api/p/user/schedule/manual", json({{"ids", QJsonArray{}}, {"dates", QJsonArray{day}}, {"open_num", 4}})).envelope(),
                 QStringLiteral("success"));
        QCOMPARE(dayRecord()["open_count"].toInteger(), 4);
        const qint64 id = dayRecord()["id"].toInteger();
        // The day's own id with 0 places and no dates removes its record again.
        post(server, "api/p/user/schedule/manual", json({{"ids", QJsonArray{id}}, {"dates", QJsonArray{}}, {"open_num", 0}}));
        QVERIFY(dayRecord().isNull());

        // Set order.
        post(server, "api/p/series/modifySequence", R"({"ids":[{"id":306,"sequence":0}]})");
        QCOMPARE(post(server, "api/p/user/series/list", R"({"id":"","uid":"","cid":""})").datas()[0]["id"].toInteger(), 306);
    }

    // The publishing routes append works to the same list; the list and details read it.
    void aWorkAppendedToTheStoreShowsInTheLists()
    {
        StandinServer server;
        QVERIFY(server.start());
        const qint64 before = post(server, "api/p/work/p/list").datas().toArray().size();
        // Appended straight to the store, bypassing the routes; the cover keeps the "{host}"
        // placeholder like the data files, and view_auth 1 with user_set_category 1 makes the work
        // public.
        server.store().append("works", "works",
                              QJsonObject{{"id", 1100}, {"user_id", 10001}, {"title", "新作品"}, {"cover_url", "{host}/demo/works/w1100-cover.jpg"},
                                          {"content", QJsonArray{}}, {"createdAt", "2026-12-13T10:00:00.000+0800"},
                                          {"user_set_category", 1}, {"view_auth", 1}, {"category_id", 3}});
        const QJsonArray list = post(server, "api/p/work/p/list").datas().toArray();
        QCOMPARE(list.size(), before + 1);
        // The details route finds the new work by its id.
        QCOMPARE(post(server, "api/p/work/p/details", R"({"id":1100})").datas()[0]["title"].toString(), QStringLiteral("新作品"));
        bool inPlaza = false;
        // Category 3 with a page size of 50, large enough to hold every work of that category on
        // one page.
        for (const QJsonValue &w : post(server, "api/p/plaza/work/p/list", R"({"cid":3,"location":"","page_num":"","page_size":"50"})").datas().toArray())
            inPlaza = inPlaza || w["id"].toInteger() == 1100;
        QVERIFY(inPlaza);
    }

    // A photographer's home page is her public showcase, to every viewer alike: the works that the details of a
    // work would show anyone, never one she keeps to herself, and as many as her works list counts public. The
    // plaza, the evaluations on the same page and the details routes hold to the same rule.
    void theHomePageShowsPublicWorksToEveryone_data()
    {
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<bool>("owner");
        // The second account visiting the home page.
        QTest::newRow("a visitor signed in as 13900139000") << SecondToken << false;
        QTest::newRow("the photographer herself") << DemoToken << true;
        // An empty token stands for nobody signed in; the test stops after the evaluations check
        // for this row.
        QTest::newRow("nobody signed in") << QByteArray() << false;
    }
    void theHomePageShowsPublicWorksToEveryone()
    {
        QFETCH(QByteArray, token);
        QFETCH(bool, owner);
        StandinServer server;
        QVERIFY(server.start());
        // 林小满 publishes a work she does not make public, as the app sends it.
        const Answer added = post(server, "api/p/user/work/add",
                                  json({{"title", "未公开的新作品"}, {"cover_url", "{host}/demo/works/w1001.jpg"},
                                        {"content", QJsonArray{QJsonObject{{"type", "text"}, {"content", "只给自己看"}}}},
                                        {"cid", 3}, {"user_set_category", "0"}, {"view_auth", 1}}));
        QCOMPARE(added.envelope(), QStringLiteral("success"));
        const qint64 hidden = added.datas()["id"].toInteger();
        // The stored visibility comes back as the number 0 although it was sent as text.
        QCOMPARE(added.datas()["user_set_category"].toInteger(), 0);
        // She then saves it from the work form, which sends its visibility as text: it stays hers alone.
        QCOMPARE(post(server, "api/p/user/work/modify",
                      json({{"id", hidden}, {"title", "改过的未公开作品"}, {"user_set_category", "0"}}))
                     .envelope(),
                 QStringLiteral("success"));

        // Her works list has them all; the app files a work as public by these two keys.
        QSet<qint64> publicOnes, privateOnes;
        // A work counts as public only when both view_auth and user_set_category are 1; every
        // other work falls into the private set.
        for (const QJsonValue &w : post(server, "api/p/work/p/list").datas().toArray())
            (w["view_auth"].toInteger() == 1 && w["user_set_category"].toInteger() == 1 ? publicOnes : privateOnes)
                .insert(w["id"].toInteger());
        // Work 1004 is private in the data, as is the one just added.
        QVERIFY(privateOnes.contains(1004) && privateOnes.contains(hidden));
        // Exactly five of her works are public.
        QCOMPARE(publicOnes.size(), 5);

        // The home page is asked with the viewer's token and the photographer's id as a text.
        const Answer page = post(server, "api/p/user/plaza/photographer", R"({"id":"10001"})", token);
        QCOMPARE(page.envelope(), QStringLiteral("success"));
        QSet<qint64> shown;
        for (const QJsonValue &w : page.datas()["works"].toArray())
            shown.insert(w["id"].toInteger());
        // No work is listed twice, and the shown set must equal her public set exactly, the same
        // for every viewer.
        QCOMPARE(page.datas()["works"].toArray().size(), shown.size());
        QCOMPARE(shown, publicOnes);

        // Her evaluations, read on the same page, show a private work's cover to her alone, the set's to others.
        const Answer evaluations = post(server, "api/p/user/order/evaluation/list", R"({"uid":"10001"})", token);
        QMap<qint64, QString> covers;
        for (const QJsonValue &e : evaluations.datas().toArray())
            covers.insert(e["work_info"]["id"].toInteger(), e["work_info"]["cover_url"].toString());
        QVERIFY(covers.value(1005).endsWith("/demo/works/w1005-cover.jpg"));   // public: everyone
        QVERIFY(covers.contains(1029));
        // Work 1029 is private: its owner sees its own cover, while every other viewer sees the
        // cover of set 306 instead.
        QCOMPARE(covers.value(1029).endsWith("/demo/works/w1029-cover.jpg"), owner);
        if (!owner)
            QVERIFY(covers.value(1029).endsWith("/demo/sets/set-306.jpg"));
        if (token.isEmpty())
            return;   // the other routes need a session

        // Each listed work opens for this viewer; a private one opens for its owner alone.
        for (const qint64 id : shown)
            QCOMPARE(post(server, "api/p/plaza/work/p/details", json({{"id", id}}), token).envelope(),
                     QStringLiteral("success"));
        // Both private works, through both details routes: only the owner gets success, and others
        // get a failure whose datas is the refusal text.
        for (const qint64 id : {qint64(1004), hidden}) {
            for (const char *details : {"api/p/plaza/work/p/details", "api/p/work/p/details"}) {
                const Answer answer = post(server, details, json({{"id", id}}), token);
                QCOMPARE(answer.envelope(), QString::fromLatin1(owner ? "success" : "failure"));
                if (!owner)
                    QCOMPARE(answer.datas().toString(), QStringLiteral("作品未公开"));
            }
        }

        // Nor does the plaza list them, to anyone.
        for (const char *plaza : {"api/p/plaza/work/p/list", "api/p/plaza/work/p/top/list"}) {
            // Page size 100, so one page holds every work listed in the plaza.
            const Answer list = post(server, plaza, R"({"cid":0,"location":"","page_num":"","page_size":"100"})", token);
            for (const QJsonValue &w : list.datas().toArray())
                QVERIFY(w["id"].toInteger() != 1004 && w["id"].toInteger() != hidden);
        }
    }

    void badInputGetsAFailureEnvelope_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        // Each row sends one kind of bad input: a missing or object id, a body that is not JSON or
        // not an object, a missing or backward range, missing lists, an amount beyond the balance
        // or below zero, a tip with nothing to read, and empty scan tokens.
        QTest::newRow("details without id") << "api/p/work/p/details" << QByteArray("{}");
        QTest::newRow("details with an object id") << "api/p/user/order/details" << QByteArray(R"({"id":{}})");
        QTest::newRow("not json") << "api/p/work/p/modify/top" << QByteArray("<html>");
        QTest::newRow("array body") << "api/p/user/series/modify" << QByteArray("[1,2]");
        QTest::newRow("range without times") << "api/p/user/app/pv/range" << QByteArray(R"({"type":1})");
        QTest::newRow("range backwards") << "api/p/user/app/pv/range" << QByteArray(R"({"type":1,"start":"20","end":"10"})");
        QTest::newRow("manual schedule without lists") << "api/p/user/schedule/manual" << QByteArray(R"({"open_num":2})");
        QTest::newRow("withdraw more than the balance") << "api/p/user/trade/withdraw" << QByteArray(R"({"amount":"99999999"})");
        QTest::newRow("withdraw a negative amount") << "api/p/user/trade/withdraw" << QByteArray(R"({"amount":"-5"})");
        // The body is the text "null"; the test also empties the tips document before sending it.
        QTest::newRow("unknown tip") << "api/p/tips/getWorkManageTips" << QByteArray("null");
        QTest::newRow("scan without a token") << "api/p/user/scan/createWork" << QByteArray(R"({"auth_token":"","login_token":""})");
    }

    void badInputGetsAFailureEnvelope()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        StandinServer server;
        QVERIFY(server.start());
        // With the tips document emptied, the tip route has nothing to answer with.
        if (path.contains("tips"))
            server.store().setDocument("tips", QJsonObject{});
        const Answer answer = post(server, path, body);
        // Refusals still come with HTTP 200; only the envelope says failure.
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.envelope(), QStringLiteral("failure"));
    }

    // Every picture, tune and page the demo data links to under "/demo/" is served; the same name gives the same
    // bytes; the phone rendition and the size query answer like the image host; nothing outside "/demo/" is reached.
    void demoMediaLinkedFromTheDataIsServed()
    {
        StandinServer server;
        QVERIFY(server.start());
        QSet<QString> kinds;
        QStringList samples;
        // Captures the path after "{host}/" up to the closing quote, always beginning with
        // "demo/".
        const QRegularExpression link(QStringLiteral("\\{host\\}/(demo/[^\"]+)"));
        for (const QString &name : server.store().documentNames()) {
            // Each document is serialised back to text so links are found wherever they sit in it.
            const QByteArray text = QJsonDocument(server.store().document(name).toObject()).toJson();
            for (const QRegularExpressionMatch &m : link.globalMatch(QString::fromUtf8(text))) {
                const QString path = m.captured(1);
                // The kind is the file extension joined to the second path segment:
                // "demo/works/w1005-cover.jpg" gives "jpg:works"; only the first path of each kind
                // becomes a sample.
                const QString kind = path.section(QLatin1Char('.'), -1) + QLatin1Char(':') + path.section(QLatin1Char('/'), 1, 1);
                if (!kinds.contains(kind)) {
                    kinds.insert(kind);
                    samples.append(path);
                }
            }
        }
        // At least six kinds of media must be linked.
        QVERIFY(samples.size() >= 6);
        // The lambda hides the file's own get(), which it calls through the global scope with this
        // server bound.
        auto get = [&server](const QString &path) { return ::get(server, path); };
        for (const QString &path : std::as_const(samples)) {
            const Answer first = get(path);
            QVERIFY2(first.status == 200 && !first.body.isEmpty(), qPrintable(path));
            // A second request for the same name gives the same bytes.
            QCOMPARE(get(path).body, first.body);
        }
        // Picks the first sample that ends in ".jpg" for the image queries.
        const QString picture = *std::find_if(samples.cbegin(), samples.cend(),
                                              [](const QString &p) { return p.endsWith(QLatin1String(".jpg")); });
        // The "?imageInfo" query answers with JSON giving a positive width and height.
        const QJsonObject info = QJsonDocument::fromJson(get(picture + QStringLiteral("?imageInfo")).body).object();
        QVERIFY(info.value(QStringLiteral("width")).toInt() > 0 && info.value(QStringLiteral("height")).toInt() > 0);
        // The "-ios" suffix asks for the phone rendition, whose width is at most 1080.
        const QJsonObject styled =
            QJsonDocument::fromJson(get(picture + QStringLiteral("-ios?imageInfo")).body).object();
        QVERIFY(styled.value(QStringLiteral("width")).toInt() <= 1080);
        // A name not in the media gives 404.
        QCOMPARE(get(QStringLiteral("demo/works/unknown.gif")).status, 404);
        // "%2E%2E" decodes to "..", so this asks for a file above the demo folder, and it must get
        // 404 as well.
        QCOMPARE(get(QStringLiteral("demo/%2E%2E/users.json")).status, 404);
    }

    // The temporary QR code of the binding request is a real one: read back, it is the binding page of the scene.
    void temporaryQRCodeScansToTheBindingPage()
    {
        StandinServer server;
        QVERIFY(server.start());
        const Answer answer = post(server, "api/p/wechat/getTmpQRUrl", R"({"sceneId":"10001"})");
        QCOMPARE(answer.envelope(), QStringLiteral("success"));
        const QUrl url(answer.datas().toString());
        // The code's address is the scene id's PNG under "/demo/qrcode/".
        QCOMPARE(url.path(), QStringLiteral("/demo/qrcode/10001.png"));
        // mid(1) drops the leading slash so get() resolves the path against the base URL.
        const Answer png = get(server, url.path().mid(1));
        QCOMPARE(png.status, 200);
        // Eight-bit grayscale gives one byte per pixel, the layout ZXing's Lum format expects; the
        // QR image must be square.
        QImage image = QImage::fromData(png.body, "PNG").convertToFormat(QImage::Format_Grayscale8);
        QVERIFY(!image.isNull());
        QCOMPARE(image.width(), image.height());
        // bytesPerLine is passed as the row stride because QImage may pad each row beyond its
        // width.
        const ZXing::ImageView view(image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum,
                                    int(image.bytesPerLine()));
        // Decoding is limited to QR codes, so no other barcode format can match by chance.
        const ZXing::Result result =
            ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
        QVERIFY(result.isValid());
        const QString text = QString::fromStdString(result.text());
        // The decoded text is the server's base URL followed by the binding page for scene 10001.
        QCOMPARE(text, server.baseUrl().toString() + QStringLiteral("bindWechat?id=10001"));
        // The page it names is there.
        QCOMPARE(get(server, QStringLiteral("bindWechat?id=10001")).status, 200);
        // The image info for the QR code reports the same width as the decoded image.
        const QJsonObject info =
            QJsonDocument::fromJson(get(server, QStringLiteral("demo/qrcode/10001.png?imageInfo")).body).object();
        QCOMPARE(info.value(QStringLiteral("width")).toInt(), image.width());
    }

    void aLongRangeIsCapped()
    {
        StandinServer server;
        QVERIFY(server.start());
        // Type 4 across a range from 0 to a far end; the server answers success, with its buckets
        // capped.
        const Answer answer = post(server, "api/p/user/app/pv/range", R"({"type":4,"start":"0","end":"4102444800000"})");
        QCOMPARE(answer.envelope(), QStringLiteral("success"));
        // The cap allows at most 24 * 62 = 1488 entries.
        QVERIFY(answer.datas().toArray().size() <= 24 * 62);
        // The first bucket's name must end with "时".
        QVERIFY(answer.datas()[0]["name"].toString().endsWith(QStringLiteral("时")));
    }
};

// The moc include below is needed because the test class is declared in this .cpp file.
QTEST_MAIN(TestStandinDemo)
#include "tst_standindemo.moc"
