/*
 * Sets up tests of the order details screen. chinaTime and serverTimeText turn a GMT+8 day and
 * hour into the UTC text that order records carry, and order builds such a record, with any extra
 * fields laid over its defaults. openDetails installs a one-entry state table through useTable and
 * queues eight identical details replies. It then pushes the details controller over a plain list
 * controller and waits until the header stops refreshing with the order's id in the model. The
 * returned Page holds the navigation, a guarded pointer to the screen and a count of
 * enableOrderOpration calls, while lastBody, keysOf and top read back what was sent or shown.
 */
#pragma once
// What the order form tests share: a signed-in photographer, orders as the server sends them, the details page
// over a list, and a few looks at what the forms show.

#include "frame/LVUserSession.h"
#include "frame/TKNavigationController.h"
#include "orders/LVOrderDetailsViewController.h"
#include "orders/LVOrderState.h"
#include "platform/clock.h"
#include "platform/hud.h"
#include "platform/refreshcontrol.h"
#include "testapp.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>
#include <memory>

namespace orderforms {

// Request paths that tests queue replies for and read sent bodies back from; lastBody takes one of
// them.
inline const QString kDetails = QStringLiteral("api/p/user/order/details");
inline const QString kModify = QStringLiteral("api/p/order/modify/v3");
inline const QString kSeries = QStringLiteral("api/p/user/series/list");
inline const QString kAdd = QStringLiteral("api/p/order/addScheduleOrder");
inline const QString kTime = QStringLiteral("lumvane/time");
inline const QString kSchedule = QStringLiteral("api/p/user/schedule/list");

inline void signIn()
{
    // Puts a user with a token, an id and a display name into LVUserSession; a test calls this
    // before opening screens that send requests.
    LVUserSession::addUserWithInformation(
        {{"token", "3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01"}, {"id", 10001}, {"user_name", "林摄影"}});
}

inline QTimeZone china()
{
    // A fixed offset of 28800 seconds with no daylight-saving rules, so the same hour maps to the
    // same UTC time all year.
    return QTimeZone(8 * 3600);
}

// A wall-clock moment in GMT+8, days from today.
inline QDateTime chinaTime(int daysFromToday, int hour, int minute = 0)
{
    // Today is taken in GMT+8, not in the machine's zone, so the day can differ: at 17:00 UTC it
    // is already 01:00 of the next day here.
    const QDate today = Clock::currentDateTime().toTimeZone(china()).date();
    // The wall-clock time is built in GMT+8 and then turned into UTC; day 0 at 10:00 becomes 02:00
    // UTC of the same date.
    return QDateTime(today.addDays(daysFromToday), QTime(hour, minute), china()).toUTC();
}

inline QString serverTimeText(const QDateTime &t)
{
    // Always written as UTC with milliseconds and a literal +0000 offset, so 02:00 UTC comes out
    // as "…T02:00:00.000+0000".
    return t.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")) + QStringLiteral("+0000");
}

inline QJsonObject order(qint64 id, qint64 state, const QDateTime &shoot, const QJsonObject &more = {})
{
    // Defaults give a full order with price, deposit, photographer and customer; only the id, the
    // state and the shoot time come from the arguments.
    QJsonObject o{{"id", id},
                  {"state", state},
                  {"user_id", 777},
                  {"execute_time", serverTimeText(shoot)},
                  {"execute_address", "西湖区龙井路 1 号"},
                  {"series_name", "森系婚纱"},
                  {"price", 6999},
                  {"deposit", 500},
                  {"photographer", QJsonObject{{"user_name", "林摄影"}, {"avatar_url", ""}}},
                  {"customer", QJsonObject{{"name", "林晓"}, {"phone", "13571234560"}}}};
    // Keys in more replace the default of the same name and new keys are added, so a test
    // overrides only the fields it cares about.
    for (auto it = more.begin(); it != more.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

// The state's entry with the information box and "修改订单"; 3001 also has "确认".
inline void useTable(qint64 state)
{
    // Eleven switches, all off except index 0; index 2 is also turned on, but only for state 3001.
    QVariantList switches(11, false);
    switches[0] = true;
    if (state == 3001)
        switches[2] = true;
    const QVariantMap info{{"Display", true}, {"FoldStatus", false}, {"Address", false}};
    // displayContent is positional: the fifth slot holds the info map, the last slot the switches,
    // and the others hold zeros, false or hidden maps.
    const QVariantMap entry{{"title", "订单"},
                            {"status", "进行中"},
                            {"editableItems", QVariantList{"date", "time"}},
                            {"displayContent", QVariantList{0, 0, QVariantMap{{"Display", false}, {"Status", 0}}, 0,
                                                            info, QVariantMap{{"Display", false}, {"Status", 0}},
                                                            false, false, switches}}};
    // Keyed by the state's decimal text, so state 3001 becomes the key "3001".
    OrderStateTable::overrideBundleTable(QVariantMap{{QString::number(state), entry}});
}

// openerCalls counts each call the details screen makes to its enableOrderOpration callback;
// details becomes null once that screen is destroyed.
struct Page
{
    TKNavigationController *navigation = nullptr;
    QPointer<LVOrderDetailsViewController> details;
    int openerCalls = 0;
};

// A null controller or a missing header counts as not settled.
inline bool settled(LVOrderDetailsViewController *d)
{
    return d && d->header() && !d->header()->isRefreshing();
}

// A list with the order's details over it; the page's reloads get the same order again.
inline std::unique_ptr<Page> openDetails(TestApp &app, const QJsonObject &o)
{
    // The table entry is installed before the details screen is created, so whatever the screen
    // reads at load comes from it.
    useTable(o["state"].toInteger());
    auto page = std::make_unique<Page>();
    auto *list = new ViewController;
    list->setTitle("订单");
    page->navigation = new TKNavigationController(list);
    app.setRoot(page->navigation);
    // Eight identical replies, so the first load and up to seven reloads each get the same order.
    for (int i = 0; i < 8; ++i)
        app.server().queueReply(kDetails, StandinReply::success(QJsonArray{o}));
    auto *details = new LVOrderDetailsViewController;
    details->setOrderID(QString::number(o["id"].toInteger()));
    // The callback captures the raw Page pointer, so the returned unique_ptr must outlive every
    // call the screen makes to it.
    Page *p = page.get();
    details->enableOrderOpration = [p] { ++p->openerCalls; };
    page->details = details;
    page->navigation->pushViewController(details, false);
    app.processEvents();
    // Both conditions are needed, since a settled header alone doesn't show this order's id in the
    // model; a timeout only logs a warning and the page is still returned.
    if (!app.waitFor([&] { return settled(details) && details->insideModel().ID == o["id"].toInteger(); }))
        qWarning("the order did not load");
    // One more turn lets work queued by the load run before the test looks at the screen.
    app.processEvents();
    return page;
}

inline QJsonObject lastBody(TestApp &app, const QString &path)
{
    const auto requests = app.requestsTo(path);
    // The JSON body of the most recent request to path, or an empty object when none was sent.
    return requests.isEmpty() ? QJsonObject() : requests.last().json.toObject();
}

inline QStringList keysOf(const QJsonObject &o)
{
    QStringList keys = o.keys();
    // Sorted, so a test can compare the keys against a fixed list.
    keys.sort();
    return keys;
}

inline QJsonObject set(qint64 id, const QString &name, double price, double deposit)
{
    // Price and deposit are doubles here, unlike the integers in order.
    return QJsonObject{{"id", id}, {"name", name}, {"price", price}, {"deposit", deposit}};
}

template<typename T>
T *top(TestApp &app)
{
    // Null when the top controller is not a T.
    return qobject_cast<T *>(app.topViewController());
}

} // namespace orderforms
