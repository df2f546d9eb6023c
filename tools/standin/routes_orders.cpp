// Orders and the schedule: the order list and details, the order photos, the state actions, editing, remarks,
// reminders, the shortened link, orders entered for a schedule day; the schedule of a period, opening days by
// hand or in a batch.
//
// "orders" document (data/orders.json): "orders" (`OrderRecordJSON` records plus "customer_id" and "series_id"),
// "photos" (per order id the number of "original", "selected" and "decorated" photos), "common_addresses".
// "schedule" document (data/schedule.json): "days", one record per open day {"id", "user_id", "schedule_date",
// "open_count"}; the orders of a day and its booking state are worked out from the orders when asked.

#include "demodata.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>
#include <QSet>

namespace {

using standin::body;
using standin::text;

const QString Orders = QStringLiteral("orders");

StandinReply bad()
{
    return StandinReply::failure(standin::badRequestMessage());
}

// Keeps only the records whose "user_id" equals demo::me for this request, in stored order, so
// every handler that reads through here sees just the signed-in photographer's orders.
QJsonArray ownOrders(const StandinRequest &request, const DemoStore &store)
{
    const qint64 me = demo::me(request, store);
    return demo::filtered(store.list(Orders, Orders),
                          [&](const QJsonObject &o) { return demo::recordId(o, QStringLiteral("user_id")) == me; });
}

// The signed-in photographer's order with the id of body key; its index in the whole list, -1 when none.
qsizetype findOwnOrder(const StandinRequest &request, const DemoStore &store, const QString &key, QJsonObject *order)
{
    // A missing or non-numeric key returns -1 before the store is read, the same result as an
    // unknown or foreign order.
    const auto id = demo::idOf(body(request).value(key));
    if (!id)
        return -1;
    const QJsonArray all = store.list(Orders, Orders);
    // The index is taken in the whole "orders" list, not in the filtered own list, so storeOrder
    // can later replace the record at that same position.
    const qsizetype index = demo::indexOf(all, *id);
    // An order that exists but belongs to another photographer also gives -1, so callers cannot
    // tell it from an absent one.
    if (index < 0 || demo::recordId(all.at(index).toObject(), QStringLiteral("user_id")) != demo::me(request, store))
        return -1;
    if (order)
        *order = all.at(index).toObject();
    return index;
}

// A shoot time as the orders hold it, in the server's own form ("yyyy-MM-ddTHH:mm:ss.zzz+0800"), whatever form it
// came in: the forms send milliseconds since 1970 (a number or a numeric text); a time text with an offset is written
// again in UTC+8, the zone every order's day is read in. Empty for an absent or empty value; nothing for a value that
// names no time, or none a four-digit year can hold.
std::optional<QString> shootTimeText(const QJsonValue &value)
{
    // An absent, null or blank value gives an empty text, not nullopt; callers use that to tell
    // "not sent" from "sent but unreadable".
    if (value.isUndefined() || value.isNull() || (value.isString() && value.toString().trimmed().isEmpty()))
        return QString();
    QDateTime instant;
    // A number or numeric text is read as milliseconds since 1970; zero and negative stamps are
    // refused.
    if (const auto ms = demo::idOf(value)) {
        if (*ms <= 0)
            return std::nullopt;
        instant = QDateTime::fromMSecsSinceEpoch(*ms, QTimeZone::utc());
    } else {
        // The text form needs date, time, optional 1 to 3 fraction digits and either "Z" or an
        // offset with or without a colon; anything else fails the anchored match.
        static const QRegularExpression form(QRegularExpression::anchoredPattern(QStringLiteral(
            R"((\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:\.(\d{1,3}))?(?:(Z)|([+-])(\d{2}):?(\d{2})))")));
        const QRegularExpressionMatch m = form.match(value.toString().trimmed());
        if (!m.hasMatch())
            return std::nullopt;
        const QDate day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        // A short fraction is padded on the right, so ".5" becomes 500 ms, not 5.
        const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(),
                         m.captured(7).leftJustified(3, QLatin1Char('0')).toInt());
        const int hours = m.captured(10).toInt();
        const int minutes = m.captured(11).toInt();
        // Offsets up to 14 hours are accepted; an offset of 15 or more, minutes above 59, or an
        // impossible day such as 02-30 is refused.
        if (!day.isValid() || !time.isValid() || hours > 14 || minutes > 59)
            return std::nullopt;
        // Example: "-05:30" gives -(5*3600 + 30*60) = -19800 seconds; with "Z" the offset stays 0.
        const int offset = (m.captured(9) == QLatin1String("-") ? -1 : 1) * (hours * 3600 + minutes * 60);
        instant = QDateTime(day, time, QTimeZone(m.captured(8).isEmpty() ? offset : 0));
    }
    // The year range is checked on the UTC+8 view, because that zone decides the order's day;
    // "9999-12-31T20:00:00Z" falls in year 10000 there and is refused.
    const QDateTime local = instant.toTimeZone(QTimeZone(8 * 3600));
    if (!instant.isValid() || local.date().year() < 1970 || local.date().year() > 9999)
        return std::nullopt;
    return demo::timeText(instant);
}

// Every write of an existing order passes through here, so each edit and state move also refreshes
// "state_update_time". The index must come from findOwnOrder in the same handler, with no write to
// the list in between.
void storeOrder(DemoStore &store, qsizetype index, QJsonObject order)
{
    order.insert(QStringLiteral("state_update_time"), demo::nowText());
    QJsonArray all = store.list(Orders, Orders);
    all.replace(index, order);
    store.setList(Orders, Orders, all);
}

StandinReply orderList(const StandinRequest &request, DemoStore &store)
{
    // Due uploads are applied to the store before reading, so their effect already shows in this
    // list.
    standin::applyDuePcUploads(store);
    return demo::ok(request, ownOrders(request, store));
}

// By "id" or by "serial_num"; "datas" is an array holding the order.
StandinReply orderDetails(const StandinRequest &request, DemoStore &store)
{
    standin::applyDuePcUploads(store);
    const QJsonObject in = body(request);
    const QString serial = text(in, QStringLiteral("serial_num"));
    const auto id = demo::idOf(in.value(QStringLiteral("id")));
    // At least one of the two keys is required; with both, an order matching either one is
    // returned.
    if (!id && serial.isEmpty())
        return bad();
    // The first own order in stored order that matches wins; no match is still a success, with an
    // empty array.
    for (const QJsonValue &o : ownOrders(request, store)) {
        const QJsonObject order = o.toObject();
        if ((id && demo::recordId(order) == *id)
            || (!serial.isEmpty() && order.value(QStringLiteral("serial_num")).toString() == serial))
            return demo::ok(request, QJsonArray{order});
    }
    return demo::ok(request, QJsonArray{});
}

// A state action: from one of the states in from to the state to.
StandinReply moveOrder(const StandinRequest &request, DemoStore &store, const QList<qint64> &from, qint64 to,
                       bool withReason, const QString &done)
{
    QJsonObject order;
    const qsizetype index = findOwnOrder(request, store, QStringLiteral("id"), &order);
    // A missing or unreadable "id" is a bad request, while a readable id that names no own order
    // reports that the order does not exist.
    if (index < 0)
        return demo::idOf(body(request).value(QStringLiteral("id"))) ? StandinReply::failure(QStringLiteral("订单不存在"))
                                                                       : bad();
    // The current state must be one of from; a second call after the state has already moved fails
    // here instead of moving it again.
    if (!from.contains(order.value(QStringLiteral("state")).toInteger()))
        return StandinReply::failure(QStringLiteral("订单状态已变化，请刷新后重试"));
    if (withReason) {
        // Only actions that need a reason read "refuse_reason"; a blank or whitespace-only reason
        // stops the action before anything is stored.
        const QString reason = text(body(request), QStringLiteral("refuse_reason")).trimmed();
        if (reason.isEmpty())
            return StandinReply::failure(QStringLiteral("请填写原因"));
        order.insert(QStringLiteral("cancel_reason"), reason);
    }
    // The reason and the new state go into the local copy together and are written in one
    // storeOrder call, so a failed check above leaves the stored order unchanged.
    order.insert(QStringLiteral("state"), to);
    storeOrder(store, index, order);
    return StandinReply::success(done);
}

StandinReply confirmOrder(const StandinRequest &r, DemoStore &s)
{
    return moveOrder(r, s, {3001}, 3002, false, QStringLiteral("已确认订单"));
}
StandinReply refuseOrder(const StandinRequest &r, DemoStore &s)
{
    return moveOrder(r, s, {3001}, 3101, true, QStringLiteral("已拒绝订单"));
}
StandinReply cancelUnpaidOrder(const StandinRequest &r, DemoStore &s)
{
    return moveOrder(r, s, {3002}, 3201, true, QStringLiteral("订单已关闭"));
}
StandinReply cancelPaidOrder(const StandinRequest &r, DemoStore &s)
{
    return moveOrder(r, s, {3003}, 3301, true, QStringLiteral("订单已关闭，款项将原路退回客户"));
}
StandinReply finishShooting(const StandinRequest &r, DemoStore &s)
{
    return moveOrder(r, s, {3003}, 3004, false, QStringLiteral("拍摄已完成"));
}
StandinReply skipOriginals(const StandinRequest &r, DemoStore &s)
{
    return moveOrder(r, s, {3004}, 3006, false, QStringLiteral("已跳过上传原片"));
}
StandinReply finishOrder(const StandinRequest &r, DemoStore &s)
{
    return moveOrder(r, s, {3009}, 3010, false, QStringLiteral("订单已完成"));
}

// Deletes an entered order that no customer has bound yet.
StandinReply deleteScheduleOrder(const StandinRequest &request, DemoStore &store)
{
    // The order is looked up by "order_id", not "id", unlike the other order actions.
    QJsonObject order;
    const qsizetype index = findOwnOrder(request, store, QStringLiteral("order_id"), &order);
    if (index < 0)
        return StandinReply::failure(QStringLiteral("订单不存在"));
    // Only an order still in state 3000 can be removed; in any other state the record stays.
    if (order.value(QStringLiteral("state")).toInteger() != 3000)
        return StandinReply::failure(QStringLiteral("客户已绑定订单，无法删除"));
    QJsonArray all = store.list(Orders, Orders);
    // The index from findOwnOrder is a position in the whole list, so this removes exactly that
    // record.
    all.removeAt(index);
    store.setList(Orders, Orders, all);
    return StandinReply::success(QStringLiteral("订单已删除"));
}

// Series live in the "sets" document; an unknown id gives an empty object, which callers treat as
// "no such series".
QJsonObject seriesById(const DemoStore &store, qint64 id)
{
    const QJsonArray series = store.list(QStringLiteral("sets"), QStringLiteral("series"));
    const qsizetype index = demo::indexOf(series, id);
    return index < 0 ? QJsonObject() : series.at(index).toObject();
}

// Editing: every key of the edit; an empty text leaves the field as it is.
StandinReply modifyOrder(const StandinRequest &request, DemoStore &store)
{
    QJsonObject order;
    const qsizetype index = findOwnOrder(request, store, QStringLiteral("id"), &order);
    if (index < 0)
        return StandinReply::failure(QStringLiteral("订单不存在"));
    const QJsonObject in = body(request);
    // Edits go into a local copy of the order, and only the final storeOrder writes it, so every
    // failure below leaves the stored order as it was.
    auto set = [&](const QString &key, const QString &field) {
        const QString value = text(in, key);
        if (!value.isEmpty())
            order.insert(field, value);
    };
    const auto when = shootTimeText(in.value(QStringLiteral("execute_time")));
    // An unreadable time fails the whole edit; an absent or blank time keeps the stored one.
    if (!when)
        return StandinReply::failure(QStringLiteral("拍摄时间格式不正确"));
    if (!when->isEmpty())
        order.insert(QStringLiteral("execute_time"), *when);
    set(QStringLiteral("execute_address"), QStringLiteral("execute_address"));
    set(QStringLiteral("remarks"), QStringLiteral("execute_remarks"));
    for (const QString &money : {QStringLiteral("price"), QStringLiteral("deposit")}) {
        const QString value = text(in, money);
        if (value.isEmpty())
            continue;
        bool ok = false;
        const double amount = value.toDouble(&ok);
        // A text that does not parse as a number, or a negative amount, fails the edit; an empty
        // text skips that key.
        if (!ok || amount < 0)
            return StandinReply::failure(QStringLiteral("金额格式不正确"));
        order.insert(money, amount);
    }
    // The check runs on the merged values, so sending only a deposit is compared with the stored
    // price: with a stored price of 500, a deposit of "600" fails.
    if (order.value(QStringLiteral("deposit")).toDouble() > order.value(QStringLiteral("price")).toDouble())
        return StandinReply::failure(QStringLiteral("定金不能高于总价"));
    // A series change also copies the series' name and cover into the order; a sid that names no
    // series fails the edit.
    if (const auto sid = demo::idOf(in.value(QStringLiteral("sid")))) {
        const QJsonObject series = seriesById(store, *sid);
        if (series.isEmpty())
            return StandinReply::failure(QStringLiteral("套系不存在"));
        order.insert(QStringLiteral("series_id"), *sid);
        order.insert(QStringLiteral("series_name"), series.value(QStringLiteral("name")));
        order.insert(QStringLiteral("series_cover_url"), series.value(QStringLiteral("cover_url")));
    }
    const QString delivery = text(in, QStringLiteral("delivery_address"));
    if (!delivery.isEmpty()) {
        // The delivery address sits inside the nested "customer" object, which is read, changed
        // and put back whole.
        QJsonObject customer = order.value(QStringLiteral("customer")).toObject();
        customer.insert(QStringLiteral("delivery_address"), delivery);
        order.insert(QStringLiteral("customer"), customer);
    }
    storeOrder(store, index, order);
    return StandinReply::success(QStringLiteral("修改成功"));
}

StandinReply modifyRemarks(const StandinRequest &request, DemoStore &store)
{
    QJsonObject order;
    const qsizetype index = findOwnOrder(request, store, QStringLiteral("id"), &order);
    if (index < 0)
        return StandinReply::failure(QStringLiteral("订单不存在"));
    // Unlike modifyOrder, an empty string is accepted here and clears the remarks; only a
    // non-string value is refused.
    const QJsonValue remarks = body(request).value(QStringLiteral("remarks"));
    if (!remarks.isString())
        return bad();
    order.insert(QStringLiteral("execute_remarks"), remarks);
    storeOrder(store, index, order);
    return StandinReply::success(QStringLiteral("修改成功"));
}

StandinReply remindCustomer(const StandinRequest &request, DemoStore &store)
{
    QJsonObject order;
    const qsizetype index = findOwnOrder(request, store, QStringLiteral("id"), &order);
    if (index < 0)
        return StandinReply::failure(QStringLiteral("订单不存在"));
    // The flag is set whatever the order's state; a repeated call only refreshes
    // "state_update_time".
    order.insert(QStringLiteral("has_remind"), true);
    storeOrder(store, index, order);
    return StandinReply::success(QStringLiteral("已提醒客户"));
}

// Orders that wait for the photographer's next step.
bool awaitsPhotographer(qint64 state)
{
    // State 3000+k counts when bit k of 0x2db is set; states below 3000 or above 3009 never count,
    // whatever the mask holds.
    const qint64 offset = state - 3000;
    return offset >= 0 && offset <= 9 && (0x2db >> offset) & 1;
}

StandinReply waitingOrders(const StandinRequest &request, DemoStore &store)
{
    QJsonArray ids;
    for (const QJsonValue &o : ownOrders(request, store)) {
        if (awaitsPhotographer(o.toObject().value(QStringLiteral("state")).toInteger()))
            ids.append(o.toObject().value(QStringLiteral("id")));
    }
    // "count" is always the length of "ids", taken from the same pass over the own orders.
    return StandinReply::success(QJsonObject{{QStringLiteral("count"), ids.size()}, {QStringLiteral("ids"), ids}});
}

StandinReply commonAddresses(const StandinRequest &request, DemoStore &store)
{
    // The body is not used, but an unreadable one is still refused.
    if (standin::hasUnreadableBody(request))
        return bad();
    return demo::ok(request, store.list(Orders, QStringLiteral("common_addresses")));
}

// The three photo lists, made from the counts of "photos".
StandinReply photoList(const StandinRequest &request, DemoStore &store, const QString &kind)
{
    const QJsonValue idValue = body(request).value(QStringLiteral("id"));
    // A missing id is a bad request; an id that names no own order is reported as not existing.
    const auto id = demo::idOf(idValue);
    if (!id)
        return bad();
    QJsonObject order;
    if (findOwnOrder(request, store, QStringLiteral("id"), &order) < 0)
        return StandinReply::failure(QStringLiteral("订单不存在"));
    // The count is read from "photos" under the order id as text; a missing entry or kind gives 0
    // rows.
    const qint64 count = store.object(Orders).value(QStringLiteral("photos")).toObject()
                             .value(QString::number(*id)).toObject().value(kind).toInteger(0);
    QJsonArray rows;
    for (qint64 k = 1; k <= count; ++k) {
        // The customer's selection is every second original.
        const qint64 n = kind == QLatin1String("selected") ? 2 * k - 1 : k;
        // Decorated photos get "精修_" with n padded to two digits; the other kinds get "IMG_" with
        // 4100 + n, so n = 3 gives "IMG_4103.JPG".
        const QString file = kind == QLatin1String("decorated") ? QStringLiteral("精修_%1.jpg").arg(n, 2, 10, QLatin1Char('0'))
                                                                : QStringLiteral("IMG_%1.JPG").arg(4100 + n);
        const QString stem = kind == QLatin1String("decorated") ? QStringLiteral("decorated") : QStringLiteral("original");
        rows.append(QJsonObject{
            {QStringLiteral("url"), QStringLiteral("{host}/demo/orders/%1/%2-%3.jpg").arg(*id).arg(stem).arg(n, 2, 10, QLatin1Char('0'))},
            {QStringLiteral("file_name"), file}});
    }
    return demo::ok(request, rows);
}

StandinReply originalPhotos(const StandinRequest &r, DemoStore &s)
{
    return photoList(r, s, QStringLiteral("original"));
}
StandinReply selectedPhotos(const StandinRequest &r, DemoStore &s)
{
    return photoList(r, s, QStringLiteral("selected"));
}
StandinReply decoratedPhotos(const StandinRequest &r, DemoStore &s)
{
    return photoList(r, s, QStringLiteral("decorated"));
}

StandinReply shortLink(const StandinRequest &request, DemoStore &)
{
    const QString url = text(body(request), QStringLiteral("url")).trimmed();
    if (url.isEmpty())
        return StandinReply::failure(QStringLiteral("链接不能为空"));
    // The key is the first 8 hex digits of the SHA-1 of the UTF-8 url, so the same url always
    // gives the same short link; nothing is written to the store.
    const QString key = QString::fromLatin1(QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
    return demo::ok(request, QJsonObject{{QStringLiteral("short_url"), QStringLiteral("{host}/s/") + key},
                                         {QStringLiteral("long_url"), url}});
}

// An order entered by the photographer for a schedule day: state 3000 until the customer binds it.
StandinReply addScheduleOrder(const StandinRequest &request, DemoStore &store)
{
    const QJsonObject in = body(request);
    const QString payment = text(in, QStringLiteral("schedule_order_state"));
    // The payment state must be one of the texts "0", "1" or "2".
    if (!QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}.contains(payment))
        return StandinReply::failure(QStringLiteral("请选择付款状态"));
    const auto shoot = shootTimeText(in.value(QStringLiteral("execute_time")));
    if (!shoot)
        return StandinReply::failure(QStringLiteral("拍摄时间格式不正确"));
    // Here an absent or blank time is refused as well as an unreadable one, since a new order
    // needs a shoot time.
    const QString when = *shoot;
    if (when.isEmpty())
        return StandinReply::failure(QStringLiteral("请选择拍摄时间"));
    const auto sid = demo::idOf(in.value(QStringLiteral("series_id")));
    // A missing or unknown series_id leaves series empty, and the order is refused.
    const QJsonObject series = sid ? seriesById(store, *sid) : QJsonObject();
    if (series.isEmpty())
        return StandinReply::failure(QStringLiteral("请选择套系"));

    QJsonObject customer{{QStringLiteral("name"), text(in, QStringLiteral("name"))},
                         {QStringLiteral("phone"), text(in, QStringLiteral("phone"))},
                         {QStringLiteral("delivery_address"), QString()},
                         {QStringLiteral("location"), QString()}};
    const auto customerId = demo::idOf(in.value(QStringLiteral("customer_id")));
    // A known customer only fills keys the body left empty, so a name or phone sent in the body
    // wins over the stored customer record.
    if (customerId) {
        const QJsonArray customers = store.list(QStringLiteral("customers"), QStringLiteral("customers"));
        const qsizetype c = demo::indexOf(customers, *customerId);
        if (c >= 0) {
            const QJsonObject known = customers.at(c).toObject();
            for (const QString &key : {QStringLiteral("name"), QStringLiteral("phone"),
                                       QStringLiteral("delivery_address"), QStringLiteral("location")}) {
                if (customer.value(key).toString().isEmpty())
                    customer.insert(key, known.value(key));
            }
        }
    }
    // The name check runs after the fill, so a known customer_id can stand in for a missing name.
    if (customer.value(QStringLiteral("name")).toString().isEmpty())
        return StandinReply::failure(QStringLiteral("请填写客户姓名"));

    // A missing or non-numeric amount falls back to the series' own price or deposit.
    auto money = [&](const QString &key, double fallback) {
        bool ok = false;
        const double value = text(in, key).toDouble(&ok);
        return ok ? value : fallback;
    };
    const QJsonArray all = store.list(Orders, Orders);
    const qint64 id = demo::nextId(all, 2001);
    // Example: id 2001 gives 2001 * 7919 = 15845919, and 15845919 % 1000000 = 845919, padded to
    // six digits.
    const QString code = QStringLiteral("%1").arg((id * 7919) % 1000000, 6, 10, QLatin1Char('0'));
    const QJsonObject account = standin::signedInAccount(request, store);
    QJsonObject order{
        {QStringLiteral("id"), id},
        {QStringLiteral("serial_num"), QStringLiteral("LV%1%2").arg(QDate::currentDate().year()).arg(id, 6, 10, QLatin1Char('0'))},
        {QStringLiteral("extract_code"), code},
        {QStringLiteral("user_id"), account.value(QStringLiteral("id"))},
        {QStringLiteral("state"), 3000},
        {QStringLiteral("schedule_order_state"), payment},
        {QStringLiteral("create_time"), demo::nowText()},
        {QStringLiteral("state_update_time"), demo::nowText()},
        {QStringLiteral("execute_time"), when},
        {QStringLiteral("execute_address"), text(in, QStringLiteral("execute_address"))},
        {QStringLiteral("execute_remarks"), text(in, QStringLiteral("execute_remarks"))},
        {QStringLiteral("series_id"), *sid},
        {QStringLiteral("series_name"), series.value(QStringLiteral("name"))},
        {QStringLiteral("series_cover_url"), series.value(QStringLiteral("cover_url"))},
        {QStringLiteral("price"), money(QStringLiteral("price"), series.value(QStringLiteral("price")).toDouble())},
        {QStringLiteral("deposit"), money(QStringLiteral("deposit"), series.value(QStringLiteral("deposit")).toDouble())},
        {QStringLiteral("cancel_reason"), QString()},
        {QStringLiteral("work_id"), 0},
        {QStringLiteral("customer_evaluate"), QString()},
        {QStringLiteral("has_remind"), false},
        {QStringLiteral("customer_id"), customerId ? QJsonValue(*customerId) : QJsonValue()},
        {QStringLiteral("wxCustomer"), QJsonValue()},
        {QStringLiteral("customer"), customer},
        {QStringLiteral("photographer"), QJsonObject{{QStringLiteral("user_name"), account.value(QStringLiteral("user_name"))},
                                                     {QStringLiteral("avatar_url"), account.value(QStringLiteral("avatar_url"))}}},
    };
    // The new order is appended to the end of the list and returned as stored.
    store.append(Orders, Orders, order);
    return demo::ok(request, order);
}

// --- Schedule ------------------------------------------------------------------------------------------------------

const QString Schedule = QStringLiteral("schedule");

// Milliseconds since 1970 as number or text; nullopt when missing or empty.
std::optional<QDate> stampDate(const QJsonValue &value, bool *bad)
{
    *bad = false;
    // Missing, null or empty values give nullopt with *bad left false, so the caller treats them
    // as "no filter".
    if (value.isUndefined() || value.isNull() || (value.isString() && value.toString().isEmpty()))
        return std::nullopt;
    const auto ms = demo::idOf(value);
    // A non-numeric value is tried as a date text; if that fails too, *bad is set, which callers
    // turn into a bad request.
    if (!ms) {
        const QDate date = demo::dateOf(value.toString());
        if (date.isValid())
            return date;
        *bad = true;
        return std::nullopt;
    }
    // A stamp names the day it falls on in the server's zone, UTC+8.
    return QDateTime::fromMSecsSinceEpoch(*ms, QTimeZone(8 * 3600)).date();
}

// orders: the photographer's orders, already rendered.
QJsonObject dayRecord(const QJsonObject &stored, const QJsonArray &orders, const StandinRequest &request)
{
    // The stored day is rendered first and the computed keys are added on top, so they replace any
    // stored keys of the same names.
    QJsonObject day = demo::render(stored, request).toObject();
    const QDate date = demo::dateOf(day.value(QStringLiteral("schedule_date")).toString());
    QJsonArray dayOrders, ids;
    qint64 confirmed = 0, unconfirmed = 0;
    for (const QJsonValue &o : orders) {
        const QJsonObject order = o.toObject();
        const qint64 state = order.value(QStringLiteral("state")).toInteger();
        // Only states 3000 to 3013 whose shoot time falls on this day's date are counted; all
        // other orders are skipped.
        if (state < 3000 || state > 3013 || demo::dateOf(order.value(QStringLiteral("execute_time")).toString()) != date)
            continue;
        (state == 3000 || state == 3001 ? unconfirmed : confirmed) += 1;
        ids.append(order.value(QStringLiteral("id")));
        dayOrders.append(QJsonObject{
            {QStringLiteral("id"), order.value(QStringLiteral("id"))},
            {QStringLiteral("state"), state},
            {QStringLiteral("serial_num"), order.value(QStringLiteral("serial_num"))},
            {QStringLiteral("execute_time"), order.value(QStringLiteral("execute_time"))},
            {QStringLiteral("customer_name"), order.value(QStringLiteral("customer")).toObject().value(QStringLiteral("name"))},
            {QStringLiteral("avatar_url"), order.value(QStringLiteral("wxCustomer")).toObject().value(QStringLiteral("avatar_url"))},
        });
    }
    const qint64 open = day.value(QStringLiteral("open_count")).toInteger();
    qint64 state = 0;
    // The day's state is 0 with no orders, 1 with only unconfirmed ones, 2 when confirmed orders
    // are below "open_count", and 3 when they reach it. Example: with open_count 2, one confirmed
    // order gives 2 and two give 3; with open_count 0, any confirmed order gives 3.
    if (confirmed > 0)
        state = confirmed >= open ? 3 : 2;
    else if (unconfirmed > 0)
        state = 1;
    day.insert(QStringLiteral("confirm_count"), confirmed);
    day.insert(QStringLiteral("order_id"), ids);
    day.insert(QStringLiteral("schedule_state"), state);
    day.insert(QStringLiteral("orders"), dayOrders);
    // "user_id" is dropped from the reply only; the stored day keeps it.
    day.remove(QStringLiteral("user_id"));
    return day;
}

StandinReply scheduleList(const StandinRequest &request, DemoStore &store)
{
    const QJsonObject in = body(request);
    bool badDate = false, badStart = false, badEnd = false;
    const auto date = stampDate(in.value(QStringLiteral("date")), &badDate);
    const auto start = stampDate(in.value(QStringLiteral("start")), &badStart);
    const auto end = stampDate(in.value(QStringLiteral("end")), &badEnd);
    // Any of the three filters that is present but unreadable fails the whole request.
    if (badDate || badStart || badEnd)
        return bad();
    const qint64 me = demo::me(request, store);
    // Rendered once for all the days, not once a day: a long schedule would otherwise take seconds.
    const QJsonArray orders = demo::render(ownOrders(request, store), request).toArray();
    QJsonArray out;
    for (const QJsonValue &d : store.list(Schedule, QStringLiteral("days"))) {
        const QJsonObject stored = d.toObject();
        if (demo::recordId(stored, QStringLiteral("user_id")) != me)
            continue;
        const QDate day = demo::dateOf(stored.value(QStringLiteral("schedule_date")).toString());
        // Each filter that is present must hold: "date" needs an exact day, "start" and "end"
        // bound it inclusively; with no filters every own day is listed.
        if ((date && day != *date) || (start && day < *start) || (end && day > *end))
            continue;
        // Days keep their stored order in the reply, and other photographers' days are never
        // listed.
        out.append(dayRecord(stored, orders, request));
    }
    return StandinReply::success(out);
}

// {"ids": day ids, "dates": new days, "open_num": limit}: opens the days with the limit, or closes the listed
// days with 0.
StandinReply scheduleManual(const StandinRequest &request, DemoStore &store)
{
    const QJsonObject in = body(request);
    const QJsonValue ids = in.value(QStringLiteral("ids"));
    const QJsonValue dates = in.value(QStringLiteral("dates"));
    const auto open = demo::idOf(in.value(QStringLiteral("open_num")));
    // Both "ids" and "dates" must be arrays even when one is not used; the limit must lie between
    // 0 and 20.
    if (!ids.isArray() || !dates.isArray() || !open || *open < 0 || *open > 20)
        return bad();
    const qint64 me = demo::me(request, store);
    QSet<qint64> listed;
    for (const QJsonValue &id : ids.toArray()) {
        // Ids that are not numbers are silently dropped.
        if (const auto value = demo::idOf(id))
            listed.insert(*value);
    }
    QJsonArray days = store.list(Schedule, QStringLiteral("days"));
    QJsonArray kept;
    for (const QJsonValue &d : days) {
        QJsonObject day = d.toObject();
        const bool mine = demo::recordId(day, QStringLiteral("user_id")) == me;
        // Only the signed-in photographer's listed days change; other days, including other users'
        // days with a listed id, are kept as they are.
        if (mine && listed.contains(demo::recordId(day))) {
            // A limit of 0 drops the listed day from the list, which closes it.
            if (*open == 0)
                continue;
            day.insert(QStringLiteral("open_count"), *open);
        }
        kept.append(day);
    }
    // New dates are only added when the limit is above 0; with 0 the "dates" array is not read.
    if (*open > 0) {
        for (const QJsonValue &value : dates.toArray()) {
            bool badValue = false;
            const auto date = stampDate(value, &badValue);
            // Any date that is empty or unreadable fails the whole request before setList, so none
            // of the changes above are stored.
            if (!date)
                return bad();
            bool exists = false;
            // The search runs over kept, which includes days added earlier in this loop, so a date
            // sent twice is added once and an existing day keeps its own limit.
            for (const QJsonValue &d : kept) {
                const QJsonObject day = d.toObject();
                exists = exists || (demo::recordId(day, QStringLiteral("user_id")) == me
                                    && demo::dateOf(day.value(QStringLiteral("schedule_date")).toString()) == *date);
            }
            if (exists)
                continue;
            kept.append(QJsonObject{{QStringLiteral("id"), demo::nextId(kept, 4000)},
                                    {QStringLiteral("user_id"), me},
                                    {QStringLiteral("schedule_date"), date->toString(Qt::ISODate) + QStringLiteral("T00:00:00.000+0800")},
                                    {QStringLiteral("open_count"), *open}});
        }
    }
    store.setList(Schedule, QStringLiteral("days"), kept);
    return StandinReply::success(QStringLiteral("设置成功"));
}

// {"type": pattern 0..3, "count": daily limit}: 0 closes every coming day, 1 opens every day, 2 weekdays only,
// 3 weekends only, for the coming 365 days.
StandinReply scheduleBatch(const StandinRequest &request, DemoStore &store)
{
    const QJsonObject in = body(request);
    const auto type = demo::idOf(in.value(QStringLiteral("type")));
    const QJsonObject account = standin::signedInAccount(request, store);
    // Without "count" the account's default daily limit stays.
    const QJsonValue countValue = in.value(QStringLiteral("count"));
    // Only a missing "count" falls back to the account's stored limit, or 2 when the account has
    // none; a "count" that is sent but unreadable is refused.
    const auto count = countValue.isUndefined()
                           ? std::optional<qint64>(account.value(QStringLiteral("schedule_default_count")).toInteger(2))
                           : demo::idOf(countValue);
    if (!type || *type < 0 || *type > 3 || !count || *count < 1 || *count > 20)
        return bad();
    // Days are matched by the signed-in account's "id", not demo::me.
    const qint64 me = account.value(QStringLiteral("id")).toInteger();
    QJsonArray kept;
    const QDate today = QDate::currentDate();
    for (const QJsonValue &d : store.list(Schedule, QStringLiteral("days"))) {
        const QJsonObject day = d.toObject();
        // Own days from today onward are removed and rebuilt below; past days and other
        // photographers' days are kept.
        if (demo::recordId(day, QStringLiteral("user_id")) == me
            && demo::dateOf(day.value(QStringLiteral("schedule_date")).toString()) >= today)
            continue;
        kept.append(day);
    }
    // Type 0 adds nothing, so it only clears the coming days; the other types walk 365 days
    // starting with today.
    for (int i = 0; i < 365 && *type != 0; ++i) {
        const QDate date = today.addDays(i);
        // Qt numbers days 1 (Monday) to 7 (Sunday), so days 6 and 7 are the weekend.
        const bool weekend = date.dayOfWeek() >= 6;
        if ((*type == 2 && weekend) || (*type == 3 && !weekend))
            continue;
        kept.append(QJsonObject{{QStringLiteral("id"), demo::nextId(kept, 4000)},
                                {QStringLiteral("user_id"), me},
                                {QStringLiteral("schedule_date"), date.toString(Qt::ISODate) + QStringLiteral("T00:00:00.000+0800")},
                                {QStringLiteral("open_count"), *count}});
    }
    store.setList(Schedule, QStringLiteral("days"), kept);
    // The pattern and the limit are saved on the account, which is where a later call without
    // "count" reads its default from.
    store.updateAccount(me, {{QStringLiteral("schedule_state"), *type}, {QStringLiteral("schedule_default_count"), *count}});
    return StandinReply::success(QStringLiteral("设置成功"));
}

} // namespace

void registerOrderRoutes(RouteTable &table)
{
    // The v2 and v3 paths of each action share one handler, so they behave the same.
    table.add(QStringLiteral("api/p/user/order/list"), orderList);
    table.add(QStringLiteral("api/p/user/order/details"), orderDetails);
    table.add(QStringLiteral("api/p/order/reverse/confirm/v3"), confirmOrder);
    table.add(QStringLiteral("api/p/order/reverse/cancel/v3"), refuseOrder);
    table.add(QStringLiteral("api/p/order/waitpay/cancel/v3"), cancelUnpaidOrder);
    table.add(QStringLiteral("api/p/order/afterpay/cancel/v3"), cancelPaidOrder);
    table.add(QStringLiteral("api/p/order/execute/finish/v3"), finishShooting);
    table.add(QStringLiteral("api/p/user/order/reverse/confirm/v2"), confirmOrder);
    table.add(QStringLiteral("api/p/user/order/reverse/cancel/v2"), refuseOrder);
    table.add(QStringLiteral("api/p/user/order/waitpay/cancel/v2"), cancelUnpaidOrder);
    table.add(QStringLiteral("api/p/user/order/afterpay/cancel/v2"), cancelPaidOrder);
    table.add(QStringLiteral("api/p/user/order/execute/finish/v2"), finishShooting);
    table.add(QStringLiteral("api/p/order/upload/original/skip/v3"), skipOriginals);
    table.add(QStringLiteral("api/p/order/finish/v3"), finishOrder);
    table.add(QStringLiteral("api/p/order/deleteScheduleOrder"), deleteScheduleOrder);
    table.add(QStringLiteral("api/p/order/modify/v3"), modifyOrder);
    table.add(QStringLiteral("api/p/user/order/modify/v2"), modifyOrder);
    table.add(QStringLiteral("api/p/order/modifyRemarks"), modifyRemarks);
    table.add(QStringLiteral("api/p/order/remind/receipt"), remindCustomer);
    // Both paths of the waiting count are served by the same handler.
    table.add(QStringLiteral("api/p/order/wait/handle"), waitingOrders);
    table.add(QStringLiteral("api/p/order/wait/handle/v3"), waitingOrders);
    table.add(QStringLiteral("api/p/order/getCommonAddresses"), commonAddresses);
    table.add(QStringLiteral("api/p/user/order/original/list"), originalPhotos);
    table.add(QStringLiteral("api/p/user/order/original/selected/list"), selectedPhotos);
    table.add(QStringLiteral("api/p/user/order/decorated/list"), decoratedPhotos);
    table.add(QStringLiteral("api/p/wechat/dwz"), shortLink);
    table.add(QStringLiteral("api/p/order/addScheduleOrder"), addScheduleOrder);
    table.add(QStringLiteral("api/p/user/schedule/list"), scheduleList);
    table.add(QStringLiteral("api/p/user/schedule/manual"), scheduleManual);
    table.add(QStringLiteral("api/p/user/schedule/batch"), scheduleBatch);
}
