// Customers and their evaluations. "customers" document (data/customers.json): "customers"; a customer's orders
// and evaluations come from the orders ("customer_id", "customer_evaluate").

#include "demodata.h"

#include <QDateTime>

namespace {

using standin::body;
using standin::text;

StandinReply bad()
{
    return StandinReply::failure(standin::badRequestMessage());
}

QJsonArray ownOrders(const StandinRequest &request, const DemoStore &store)
{
    // Orders belong to a photographer through user_id. Everything built on this list counts or
    // shows only the orders of the signed-in caller.
    const qint64 me = demo::me(request, store);
    return demo::filtered(store.list(QStringLiteral("orders"), QStringLiteral("orders")),
                          [&](const QJsonObject &o) { return demo::recordId(o, QStringLiteral("user_id")) == me; });
}

// Milliseconds of a stored date text at the start of its day; 0 when it has none.
qint64 dayStamp(const QString &text)
{
    const QDate date = demo::dateOf(text);
    // startOfDay uses local time, so the stamp depends on the server's time zone, and a date text
    // the helper cannot read gives 0.
    return date.isValid() ? date.startOfDay().toMSecsSinceEpoch() : 0;
}

// {"id": "", "keyword": text, "start": ms, "end": ms}; 0 or "" for no bound.
StandinReply customerList(const StandinRequest &request, DemoStore &store)
{
    const QJsonObject in = body(request);
    const QString keyword = text(in, QStringLiteral("keyword")).trimmed();
    // Both bounds are compared with the midnight that starts the creation day. With a start bound
    // at noon of some day, customers created that day are excluded; with an end bound at noon,
    // they are included. A value of 0, or a bound that is absent or not a number, sets no bound.
    const double start = in.value(QStringLiteral("start")).toDouble(0);
    const double end = in.value(QStringLiteral("end")).toDouble(0);
    const qint64 me = demo::me(request, store);
    const QJsonArray orders = ownOrders(request, store);
    QJsonArray out;
    for (const QJsonValue &c : store.list(QStringLiteral("customers"), QStringLiteral("customers"))) {
        QJsonObject customer = c.toObject();
        // A customer's owner is read from the nested photographer.id, not from a user_id field as
        // for orders.
        if (customer.value(QStringLiteral("photographer")).toObject().value(QStringLiteral("id")).toInteger() != me)
            continue;
        // Name and nickname match without regard to case, and phone as typed; a keyword of only
        // spaces is trimmed to empty and filters nothing.
        if (!keyword.isEmpty()
            && !customer.value(QStringLiteral("name")).toString().contains(keyword, Qt::CaseInsensitive)
            && !customer.value(QStringLiteral("nickname")).toString().contains(keyword, Qt::CaseInsensitive)
            && !customer.value(QStringLiteral("phone")).toString().contains(keyword))
            continue;
        const qint64 created = dayStamp(customer.value(QStringLiteral("createdAt")).toString());
        if ((start > 0 && created < start) || (end > 0 && created > end))
            continue;
        // Counts only over the caller's own orders, so a customer with none of them gets 0.
        qint64 count = 0;
        for (const QJsonValue &o : orders)
            count += demo::recordId(o.toObject(), QStringLiteral("customer_id")) == demo::recordId(customer) ? 1 : 0;
        customer.insert(QStringLiteral("order_count"), count);
        out.append(customer);
    }
    return demo::ok(request, out);
}

StandinReply customerOrders(const StandinRequest &request, DemoStore &store)
{
    // A cid from which idOf yields no id is answered as a bad request before any order is read.
    const auto cid = demo::idOf(body(request).value(QStringLiteral("cid")));
    if (!cid)
        return bad();
    QJsonArray out;
    for (const QJsonValue &o : ownOrders(request, store)) {
        const QJsonObject order = o.toObject();
        if (demo::recordId(order, QStringLiteral("customer_id")) != *cid)
            continue;
        // The reply renames the order's create_time to createdAt.
        out.append(QJsonObject{{QStringLiteral("id"), order.value(QStringLiteral("id"))},
                               {QStringLiteral("series_cover_url"), order.value(QStringLiteral("series_cover_url"))},
                               {QStringLiteral("createdAt"), order.value(QStringLiteral("create_time"))},
                               {QStringLiteral("price"), order.value(QStringLiteral("price"))},
                               {QStringLiteral("state"), order.value(QStringLiteral("state"))},
                               {QStringLiteral("series_name"), order.value(QStringLiteral("series_name"))}});
    }
    return demo::ok(request, out);
}

// The evaluations of a photographer ("uid"), newest first.
StandinReply evaluations(const StandinRequest &request, DemoStore &store)
{
    // Evaluations of any photographer can be read by uid. The caller's id only decides which work
    // covers are shown, and it is taken from the token if there is one.
    const auto uid = demo::idOf(body(request).value(QStringLiteral("uid")));
    if (!uid)
        return bad();
    const qint64 viewer = demo::me(request, store);
    const QJsonArray customers = store.list(QStringLiteral("customers"), QStringLiteral("customers"));
    QJsonArray out;
    for (const QJsonValue &o : store.list(QStringLiteral("orders"), QStringLiteral("orders"))) {
        const QJsonObject order = o.toObject();
        if (demo::recordId(order, QStringLiteral("user_id")) != *uid
            || order.value(QStringLiteral("customer_evaluate")).toString().isEmpty())
            continue;
        const qint64 cid = demo::recordId(order, QStringLiteral("customer_id"));
        const qsizetype c = demo::indexOf(customers, cid);
        // A customer id not found among the customers still gives the evaluation, with an empty
        // record as the source of its nickname and avatar.
        const QJsonObject customer = c < 0 ? QJsonObject() : customers.at(c).toObject();
        // An absent work_id reads as 0, and the set's cover stays unless a work with that id is
        // found and may be seen.
        const qint64 wid = order.value(QStringLiteral("work_id")).toInteger(0);
        QJsonObject workInfo{{QStringLiteral("id"), wid}, {QStringLiteral("cover_url"), order.value(QStringLiteral("series_cover_url"))}};
        // The work's own cover only where the viewer may see the work; others keep the set's.
        const QJsonArray works = store.list(QStringLiteral("works"), QStringLiteral("works"));
        const qsizetype w = demo::indexOf(works, wid);
        // An unknown work id keeps the set's cover, as does a work the viewer may not see.
        if (w >= 0 && demo::workVisibleTo(works.at(w).toObject(), viewer))
            workInfo.insert(QStringLiteral("cover_url"), works.at(w).toObject().value(QStringLiteral("cover_url")));
        out.append(QJsonObject{
            {QStringLiteral("id"), order.value(QStringLiteral("id"))},
            {QStringLiteral("customer_id"), cid},
            {QStringLiteral("work_id"), wid},
            {QStringLiteral("customer_evaluate"), order.value(QStringLiteral("customer_evaluate"))},
            {QStringLiteral("customer_evaluate_star"), order.value(QStringLiteral("customer_evaluate_star"))},
            {QStringLiteral("execute_time"), order.value(QStringLiteral("execute_time"))},
            {QStringLiteral("customer_op_time"), order.value(QStringLiteral("customer_op_time"))},
            {QStringLiteral("customer"), QJsonObject{{QStringLiteral("id"), cid},
                                                     {QStringLiteral("nickname"), customer.value(QStringLiteral("nickname"))},
                                                     {QStringLiteral("avatar_url"), customer.value(QStringLiteral("avatar_url"))}}},
            {QStringLiteral("work_info"), workInfo},
        });
    }
    return demo::ok(request, out);
}

} // namespace

void registerCustomerRoutes(RouteTable &table)
{
    // Both routes are under api/p/ with the default access, so they need a signed-in account.
    table.add(QStringLiteral("api/p/user/customer/list"), customerList);
    table.add(QStringLiteral("api/p/user/customer/order/detail"), customerOrders);
    // A photographer's evaluations are public: visitors of the home page read them signed out too.
    table.add(QStringLiteral("api/p/user/order/evaluation/list"), evaluations, RouteTable::Access::Public);
}
