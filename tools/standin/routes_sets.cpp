// Sets (photo packages): the list, one set, create, change, delete, display order, reminder templates.
// "sets" document (data/sets.json): "series" (`SetDictionary` records) and "reminder_templates".

#include "demodata.h"

#include <algorithm>

namespace {

using standin::body;
using standin::text;

// The document name for every read and write in this file; Series names the array inside it that
// holds the set records.
const QString Sets = QStringLiteral("sets");
const QString Series = QStringLiteral("series");

// Every malformed-input reply in this file comes from here, so they all carry the same bad-request
// message.
StandinReply bad()
{
    return StandinReply::failure(standin::badRequestMessage());
}

// Each element is copied as an object, so a non-object entry becomes an empty one. The copies are
// stable-sorted by "sequence" ascending, and a missing sequence counts as 0. Ties keep their
// stored order: sets a, b, c with sequences 2, 1, 2 come out as b, a, c.
QJsonArray bySequence(const QJsonArray &list)
{
    QList<QJsonObject> items;
    for (const QJsonValue &item : list)
        items.append(item.toObject());
    std::stable_sort(items.begin(), items.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(QStringLiteral("sequence")).toInteger() < b.value(QStringLiteral("sequence")).toInteger();
    });
    QJsonArray out;
    for (const QJsonObject &item : items)
        out.append(item);
    return out;
}

// {"id", "uid", "cid"}, each may be "": a set by id, the sets of a photographer (the signed-in one when "uid" is
// ""), of one category.
StandinReply setList(const StandinRequest &request, DemoStore &store)
{
    const QJsonObject in = body(request);
    const auto id = demo::idOf(in.value(QStringLiteral("id")));
    const auto uid = demo::idOf(in.value(QStringLiteral("uid")));
    const auto cid = demo::idOf(in.value(QStringLiteral("cid")));
    // With no "uid" the list is filtered by the signed-in account. Every call is therefore limited
    // to one owner, and there is no way to list across owners.
    const qint64 owner = uid.value_or(demo::me(request, store));
    // The id and category filters apply only when given. A record without "is_delete" counts as
    // not deleted, and any non-zero value hides it.
    const QJsonArray list = demo::filtered(store.list(Sets, Series), [&](const QJsonObject &s) {
        return demo::recordId(s, QStringLiteral("user_id")) == owner && (!id || demo::recordId(s) == *id)
               && (!cid || demo::recordId(s, QStringLiteral("category_id")) == *cid)
               && s.value(QStringLiteral("is_delete")).toInteger(0) == 0;
    });
    // The reply is in display order, so callers see the sets as sorted by the sequence values that
    // modifySequence writes.
    return demo::ok(request, bySequence(list));
}

// Looks the set up by id across all owners, with no owner check as in ownSet, so any
// photographer's set can be read.
StandinReply setInformation(const StandinRequest &request, DemoStore &store)
{
    const auto id = demo::idOf(body(request).value(QStringLiteral("id")));
    if (!id)
        return bad();
    const QJsonArray all = store.list(Sets, Series);
    const qsizetype index = demo::indexOf(all, *id);
    // An unknown id and a soft-deleted set give the same failure, so the caller cannot tell them
    // apart.
    if (index < 0 || all.at(index).toObject().value(QStringLiteral("is_delete")).toInteger(0) != 0)
        return StandinReply::failure(QStringLiteral("套系不存在"));
    return demo::ok(request, all.at(index));
}

// Works on a copy and returns it. When category_id is missing or names no category, the set comes
// back untouched, so any cid and category copies it already had are kept.
QJsonObject withCategory(QJsonObject set, const DemoStore &store)
{
    const auto cid = demo::idOf(set.value(QStringLiteral("category_id")));
    if (!cid)
        return set;
    const QJsonArray categories = store.list(QStringLiteral("categories"), QStringLiteral("categories"));
    const qsizetype c = demo::indexOf(categories, *cid);
    if (c < 0)
        return set;
    const QJsonObject category = categories.at(c).toObject();
    // The same category goes out in three shapes: its id under "cid", the whole record, and an
    // object holding only its name.
    set.insert(QStringLiteral("cid"), *cid);
    set.insert(QStringLiteral("dic_series_category"), category);
    set.insert(QStringLiteral("categorys"), QJsonObject{{QStringLiteral("name"), category.value(QStringLiteral("name"))}});
    return set;
}

// Flat fields of the body; nested objects and the owner are not taken.
void merge(QJsonObject &set, const QJsonObject &in)
{
    for (auto it = in.begin(); it != in.end(); ++it) {
        // Dropping "id" keeps a body from moving a record to another slot's id. Arrays and scalars
        // still pass and overwrite defaults or stored values, including "sequence" when modifying.
        if (it.key() == QLatin1String("id") || it.key() == QLatin1String("user_id") || it.value().isObject())
            continue;
        set.insert(it.key(), it.value());
    }
}

StandinReply addSet(const StandinRequest &request, DemoStore &store)
{
    // A body that is not a JSON object is refused before the name is checked.
    if (!request.json.isObject())
        return bad();
    const QJsonObject in = body(request);
    if (text(in, QStringLiteral("name")).trimmed().isEmpty())
        return StandinReply::failure(QStringLiteral("请填写套系名称"));
    const QJsonObject account = standin::signedInAccount(request, store);
    const QJsonArray all = store.list(Sets, Series);
    // The new set goes after the owner's highest sequence, soft-deleted sets included. With
    // sequences 1 and 4 it gets 5, and an owner's first set gets 1.
    qint64 sequence = 0;
    for (const QJsonValue &s : all) {
        if (demo::recordId(s.toObject(), QStringLiteral("user_id")) == account.value(QStringLiteral("id")).toInteger())
            sequence = qMax(sequence, s.toObject().value(QStringLiteral("sequence")).toInteger());
    }
    // Defaults for a new set; any of them can be overwritten by the same-named flat fields of the
    // body in merge.
    QJsonObject set{{QStringLiteral("give_type"), 1}, {QStringLiteral("is_makeup"), 1}, {QStringLiteral("order_count"), 0},
                    {QStringLiteral("evaluate_count"), 0}, {QStringLiteral("read_count"), 0}, {QStringLiteral("is_delete"), 0},
                    {QStringLiteral("show_type"), 0}, {QStringLiteral("is_hide_price"), 0}};
    merge(set, in);
    // Set after merge, so the id, owner and sequence from the body are always overridden. The id
    // comes from demo::nextId over every owner's sets.
    set.insert(QStringLiteral("id"), demo::nextId(all, 301));
    set.insert(QStringLiteral("user_id"), account.value(QStringLiteral("id")));
    set.insert(QStringLiteral("sequence"), sequence + 1);
    // A snapshot of the account at creation. Later changes to the account's name or avatar do not
    // reach existing sets.
    set.insert(QStringLiteral("photographer"), QJsonObject{{QStringLiteral("id"), account.value(QStringLiteral("id"))},
                                                           {QStringLiteral("is_banned"), 0},
                                                           {QStringLiteral("user_name"), account.value(QStringLiteral("user_name"))},
                                                           {QStringLiteral("avatar_url"), account.value(QStringLiteral("avatar_url"))}});
    // Attached after merge so the body's category_id decides which category is copied in.
    set = withCategory(set, store);
    store.append(Sets, Series, set);
    return demo::ok(request, set);
}

// Returns the set's index in the list as read now, and copies the record into *set. It gives -1
// when the id is missing, unknown, or belongs to another account. Soft-deleted sets still count as
// found. The index is only valid for the list as it stands at this call.
qsizetype ownSet(const StandinRequest &request, const DemoStore &store, QJsonObject *set)
{
    const auto id = demo::idOf(body(request).value(QStringLiteral("id")));
    if (!id)
        return -1;
    const QJsonArray all = store.list(Sets, Series);
    const qsizetype index = demo::indexOf(all, *id);
    if (index < 0 || demo::recordId(all.at(index).toObject(), QStringLiteral("user_id")) != demo::me(request, store))
        return -1;
    *set = all.at(index).toObject();
    return index;
}

StandinReply modifySet(const StandinRequest &request, DemoStore &store)
{
    QJsonObject set;
    const qsizetype index = ownSet(request, store, &set);
    if (index < 0)
        return StandinReply::failure(QStringLiteral("套系不存在"));
    // Body fields are laid over the stored copy, the category is refreshed, and the result is
    // written back at the same index. Fields the body leaves out keep their stored values.
    merge(set, body(request));
    set = withCategory(set, store);
    QJsonArray all = store.list(Sets, Series);
    all.replace(index, set);
    store.setList(Sets, Series, all);
    return demo::ok(request, set);
}

StandinReply deleteSet(const StandinRequest &request, DemoStore &store)
{
    QJsonObject set;
    const qsizetype index = ownSet(request, store, &set);
    if (index < 0)
        return StandinReply::failure(QStringLiteral("套系不存在"));
    QJsonArray all = store.list(Sets, Series);
    // Removes the record outright, rather than setting the "is_delete" flag that setList and
    // setInformation filter on.
    all.removeAt(index);
    store.setList(Sets, Series, all);
    return StandinReply::success(QStringLiteral("删除成功"));
}

// {"ids": [{"id", "sequence"}, ...]}
StandinReply modifySequence(const StandinRequest &request, DemoStore &store)
{
    const QJsonValue ids = body(request).value(QStringLiteral("ids"));
    if (!ids.isArray())
        return bad();
    // Changes build up in the local copy. Any bad item returns before setList, so a request that
    // fails saves none of its items. Sets not named keep their sequence, and when an id appears
    // twice the last item wins.
    const qint64 me = demo::me(request, store);
    QJsonArray all = store.list(Sets, Series);
    for (const QJsonValue &item : ids.toArray()) {
        const auto id = demo::idOf(item.toObject().value(QStringLiteral("id")));
        const auto sequence = demo::idOf(item.toObject().value(QStringLiteral("sequence")));
        if (!id || !sequence)
            return bad();
        const qsizetype index = demo::indexOf(all, *id);
        if (index < 0 || demo::recordId(all.at(index).toObject(), QStringLiteral("user_id")) != me)
            return StandinReply::failure(QStringLiteral("套系不存在"));
        QJsonObject set = all.at(index).toObject();
        set.insert(QStringLiteral("sequence"), *sequence);
        all.replace(index, set);
    }
    store.setList(Sets, Series, all);
    return StandinReply::success(QStringLiteral("排序已保存"));
}

StandinReply reminderTemplates(const StandinRequest &request, DemoStore &store)
{
    // The templates are returned as stored, with no filtering by account.
    return demo::ok(request, store.list(Sets, QStringLiteral("reminder_templates")));
}

} // namespace

// Maps each request path to its handler. The plaza path serves a single set through
// setInformation.
void registerSetRoutes(RouteTable &table)
{
    table.add(QStringLiteral("api/p/user/series/list"), setList);
    table.add(QStringLiteral("api/p/user/plaza/series"), setInformation);
    table.add(QStringLiteral("api/p/user/series/add"), addSet);
    table.add(QStringLiteral("api/p/user/series/modify"), modifySet);
    table.add(QStringLiteral("api/p/user/series/delete"), deleteSet);
    table.add(QStringLiteral("api/p/series/modifySequence"), modifySequence);
    table.add(QStringLiteral("api/p/dic/series/remark/temp/list"), reminderTemplates);
}
