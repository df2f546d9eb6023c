// Works: the photographer's works list and details, changes, favours, top, counts and read statistics; the
// plaza's details of one work; background music, text templates, work categories, cloud albums, and the two
// requests started by a scanned PC-page QR code; the web host's play page of a work.
//
// Works live in the "works" document under "works" (data/works.json). The publishing routes (work creation,
// file reports) append to the same list, so a new work shows up here at once. A work belongs to the account in
// its "user_id" (or "photographer"."id", or "author"."id" when a record carries only those): demo::workOwner. The
// details of a work that is not public (demo::isPublicWork) go to its owner alone; others get "作品未公开".

#include "demodata.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <optional>
#include <algorithm>

namespace {

using standin::body;
using standin::text;

// Name of both the document and the list inside it, so works(store) reads the "works" array of the
// "works" document.
const QString Works = QStringLiteral("works");

// Returns a copy of the whole works list. Each edit re-reads it, changes one element and writes
// the list back with setList.
QJsonArray works(const DemoStore &store)
{
    return store.list(Works, Works);
}

// Own works first by "is_top", then newest first.
QJsonArray sortedForList(QJsonArray list)
{
    // Copies into a QList of objects because std::stable_sort needs random-access iterators over
    // mutable elements. The sorted objects are then rebuilt into a fresh QJsonArray.
    QList<QJsonObject> items;
    for (const QJsonValue &item : list)
        items.append(item.toObject());
    // A higher "is_top" comes first, and a missing "is_top" counts as 0. Among equal tops the
    // later "createdAt", as read by demo::dateOf, comes first. Because the sort is stable, works
    // with equal top and date keep their stored order. For example, tops 0, 1, 0 with dates older
    // then newer give the top-1 work first, then the newer top-0 one.
    std::stable_sort(items.begin(), items.end(), [](const QJsonObject &a, const QJsonObject &b) {
        const qint64 topA = a.value(QStringLiteral("is_top")).toInteger(0);
        const qint64 topB = b.value(QStringLiteral("is_top")).toInteger(0);
        if (topA != topB)
            return topA > topB;
        return demo::dateOf(a.value(QStringLiteral("createdAt")).toString())
               > demo::dateOf(b.value(QStringLiteral("createdAt")).toString());
    });
    QJsonArray out;
    for (const QJsonObject &item : items)
        out.append(item);
    return out;
}

// Reads an id from the request body under "id" unless another key such as "wid" or "uid" is given.
// The result is empty when demo::idOf cannot read that value as an id.
std::optional<qint64> bodyId(const StandinRequest &request, const QString &key = QStringLiteral("id"))
{
    return demo::idOf(body(request).value(key));
}

StandinReply bad()
{
    return StandinReply::failure(standin::badRequestMessage());
}

StandinReply notFound()
{
    return StandinReply::failure(QStringLiteral("数据不存在"));
}

// The index must have been found in the list as it is now. The list is fetched again here, so an
// index from an earlier copy only stays valid while nothing else changed the works in between.
void replaceWork(DemoStore &store, qsizetype index, const QJsonObject &work)
{
    QJsonArray all = works(store);
    all.replace(index, work);
    store.setList(Works, Works, all);
}

// --- The photographer's own works -----------------------------------------------------------------------------

// The author of a listed work as the account is now, the way the server joins it: a nickname saved since the work
// was made shows at once, and a work published here names its author like those of the demo data. An account
// without an avatar leaves the one the work came with.
QJsonObject withAuthor(QJsonObject work, const QJsonObject &account)
{
    // An empty account, for example when demo::me names no stored account, leaves the work
    // untouched.
    if (account.isEmpty())
        return work;
    // Starts from the work's own "photographer" object, so any fields not set here, such as the
    // stored avatar, survive.
    QJsonObject author = work.value(QStringLiteral("photographer")).toObject();
    author.insert(QStringLiteral("id"), account.value(QStringLiteral("id")));
    const QJsonValue name = account.value(QStringLiteral("user_name"));
    // The id and nickname always come from the account. A missing "user_name" becomes a JSON null
    // rather than keeping the work's old name.
    author.insert(QStringLiteral("user_name"), name.isUndefined() ? QJsonValue() : name);
    const QString avatar = account.value(QStringLiteral("avatar_url")).toString();
    // Three cases are possible. A non-empty account avatar replaces the work's avatar. An empty
    // one is written only when the author had no "avatar_url" yet, which gives an empty string.
    // Otherwise the work's avatar stays.
    if (!avatar.isEmpty() || !author.contains(QStringLiteral("avatar_url")))
        author.insert(QStringLiteral("avatar_url"), avatar);
    work.insert(QStringLiteral("photographer"), author);
    return work;
}

StandinReply workList(const StandinRequest &request, DemoStore &store)
{
    // Lists the signed-in account's works, plus every work whose owner reads as -1. The latter are
    // shown to any account.
    const qint64 me = demo::me(request, store);
    const QJsonObject account = store.accountById(me);
    QJsonArray own;
    for (const QJsonValue &w : works(store)) {
        const qint64 owner = demo::workOwner(w.toObject());
        if (owner == me || owner == -1)
            own.append(withAuthor(w.toObject(), account));
    }
    return demo::ok(request, sortedForList(own));
}

StandinReply notPublic()
{
    return StandinReply::failure(QStringLiteral("作品未公开"));
}

StandinReply workDetails(const StandinRequest &request, DemoStore &store)
{
    // Without a readable "id" the reply is the bad-request failure. An unknown id is not a failure
    // but a success with an empty array.
    const auto id = bodyId(request);
    if (!id)
        return bad();
    const QJsonArray all = works(store);
    const qsizetype index = demo::indexOf(all, *id);
    if (index < 0)
        return demo::ok(request, QJsonArray{});
    // The visibility check runs only after the work is found. A missing work and a hidden one
    // therefore give different replies: an empty list versus "作品未公开".
    if (!demo::workVisibleTo(all.at(index).toObject(), demo::me(request, store)))
        return notPublic();
    return demo::ok(request, QJsonArray{all.at(index)});
}

StandinReply plazaWorkDetails(const StandinRequest &request, DemoStore &store)
{
    // Works like workDetails, but the reply also flags a banned work.
    const auto id = bodyId(request);
    if (!id)
        return bad();
    const QJsonArray all = works(store);
    const qsizetype index = demo::indexOf(all, *id);
    if (index < 0)
        return demo::ok(request, QJsonArray{});
    const QJsonObject work = all.at(index).toObject();
    if (!demo::workVisibleTo(work, demo::me(request, store)))
        return notPublic();
    // Only a banned work's reply carries "banned": the app shows the notice whenever the key is there.
    if (work.value(QStringLiteral("banned")).toBool())
        return demo::okWith(request, QJsonArray{work}, {{QStringLiteral("banned"), true}});
    return demo::ok(request, QJsonArray{work});
}

// "api/p/user/work/details": the work as the order details read it ("isVerify" as text); with "onlyFields" just
// those fields.
StandinReply userWorkDetails(const StandinRequest &request, DemoStore &store)
{
    // Unlike workDetails, an unknown id here fails with "数据不存在" instead of returning an empty
    // array.
    const auto id = bodyId(request);
    if (!id)
        return bad();
    const QJsonArray all = works(store);
    const qsizetype index = demo::indexOf(all, *id);
    if (index < 0)
        return notFound();
    QJsonObject work = all.at(index).toObject();
    if (!demo::workVisibleTo(work, demo::me(request, store)))
        return notPublic();
    // "isVerify" is rewritten as text whatever type the data file holds, and a missing
    // "customer_work_opinion" is filled with an empty string. Both happen before "onlyFields"
    // picks fields, so they can be selected too.
    work.insert(QStringLiteral("isVerify"), text(work, QStringLiteral("isVerify")));
    if (!work.contains(QStringLiteral("customer_work_opinion")))
        work.insert(QStringLiteral("customer_work_opinion"), QString());
    const QJsonValue fields = body(request).value(QStringLiteral("onlyFields"));
    // Only a JSON array in "onlyFields" selects fields, and names the work lacks are skipped. For
    // example, ["title", "nope"] returns {"title": ...}. Any other value of "onlyFields" returns
    // the whole work.
    if (fields.isArray()) {
        QJsonObject selected;
        for (const QJsonValue &field : fields.toArray()) {
            if (work.contains(field.toString()))
                selected.insert(field.toString(), work.value(field.toString()));
        }
        return demo::ok(request, selected);
    }
    return demo::ok(request, work);
}

// Changes of a work: any flat fields but "id" and the owner; "cid" chooses the category.
StandinReply modifyWork(const StandinRequest &request, DemoStore &store, bool forOrder)
{
    // The raw request must be a JSON object, otherwise the request is refused before the id is
    // read from the body.
    if (!request.json.isObject())
        return bad();
    const QJsonObject in = body(request);
    const auto id = demo::idOf(in.value(QStringLiteral("id")));
    if (!id)
        return bad();
    const qsizetype index = demo::indexOf(works(store), *id);
    if (index < 0)
        return notFound();
    // Only the owner may change a work. Any account, including the owner, gets the failure for a
    // work owned by someone else.
    QJsonObject work = works(store).at(index).toObject();
    if (demo::workOwner(work) != demo::me(request, store))
        return StandinReply::failure(QStringLiteral("无权修改此作品"));
    // Every body key is copied over the work except "id", "user_id" and "photographer", so the
    // identity and the owner cannot change. A body "cid" is copied as it is too, and then also
    // read below.
    for (auto it = in.begin(); it != in.end(); ++it) {
        if (it.key() == QLatin1String("id") || it.key() == QLatin1String("user_id")
            || it.key() == QLatin1String("photographer"))
            continue;
        work.insert(it.key(), it.value());
    }
    // "category_id" is set to the given cid even when no category has that id. The embedded
    // "categorys" record is replaced only when one is found, so an unknown cid leaves the old
    // record next to the new id.
    if (const auto cid = demo::idOf(in.value(QStringLiteral("cid")))) {
        const QJsonArray categories = store.list(QStringLiteral("categories"), QStringLiteral("categories"));
        const qsizetype c = demo::indexOf(categories, *cid);
        work.insert(QStringLiteral("category_id"), *cid);
        if (c >= 0)
            work.insert(QStringLiteral("categorys"), categories.at(c));
    }
    // This runs after the body is copied, so for the order route any "isVerify" sent in the body
    // is overridden with 1.
    if (forOrder)
        work.insert(QStringLiteral("isVerify"), 1);   // back to the customer's review
    replaceWork(store, index, work);
    return demo::ok(request, work);
}

StandinReply modifyOwnWork(const StandinRequest &request, DemoStore &store)
{
    return modifyWork(request, store, false);
}

StandinReply modifyOrderWork(const StandinRequest &request, DemoStore &store)
{
    return modifyWork(request, store, true);
}

StandinReply removeWork(const StandinRequest &request, DemoStore &store)
{
    const auto id = bodyId(request);
    if (!id)
        return bad();
    QJsonArray all = works(store);
    const qsizetype index = demo::indexOf(all, *id);
    if (index < 0)
        return notFound();
    // Only the owner may delete. The removal shifts later indexes, which is harmless because the
    // list is written back at once.
    if (demo::workOwner(all.at(index).toObject()) != demo::me(request, store))
        return StandinReply::failure(QStringLiteral("无权删除此作品"));
    all.removeAt(index);
    store.setList(Works, Works, all);
    return StandinReply::success(QStringLiteral("删除成功"));
}

StandinReply reportWork(const StandinRequest &request, DemoStore &store)
{
    const QJsonObject in = body(request);
    // The description is optional: a report may carry an empty text.
    if (!demo::idOf(in.value(QStringLiteral("wid"))) || !in.value(QStringLiteral("content")).isString())
        return bad();
    // The whole body is stored. "reporter_id" and "createdAt" are inserted afterwards, so they
    // replace any such keys the client sent.
    QJsonObject report = in;
    report.insert(QStringLiteral("reporter_id"), demo::me(request, store));
    report.insert(QStringLiteral("createdAt"), demo::nowText());
    store.append(Works, QStringLiteral("reports"), report);
    return StandinReply::success(QStringLiteral("举报成功，我们会尽快处理"));
}

// Favours: {"work_id", "user_id", "actor_avatar_url", "actor_name"} under "favors"; "favor_count" follows.
StandinReply favour(const StandinRequest &request, DemoStore &store, bool on)
{
    const auto wid = bodyId(request, QStringLiteral("wid"));
    if (!wid)
        return bad();
    QJsonArray all = works(store);
    const qsizetype index = demo::indexOf(all, *wid);
    if (index < 0)
        return StandinReply::failure(QStringLiteral("数据不存在"));
    // The favour record stores the account's current nickname and avatar, copied at the time of
    // favouring.
    const QJsonObject account = standin::signedInAccount(request, store);
    const qint64 me = account.value(QStringLiteral("id")).toInteger();
    QJsonArray favors = store.list(Works, QStringLiteral("favors"));
    qsizetype existing = -1;
    // Scans every favour, so if duplicates exist for the same work and user, the last one found is
    // the one removed.
    for (qsizetype i = 0; i < favors.size(); ++i) {
        const QJsonObject f = favors.at(i).toObject();
        if (demo::recordId(f, QStringLiteral("work_id")) == *wid && demo::recordId(f, QStringLiteral("user_id")) == me)
            existing = i;
    }
    QJsonObject work = all.at(index).toObject();
    qint64 count = work.value(QStringLiteral("favor_count")).toInteger(0);
    // Favouring twice or unfavouring without a favour changes nothing but still rewrites both
    // lists. The count never drops below 0. For example, a stored "favor_count" of 0 with one
    // stale favour stays 0 after cancelling.
    if (on && existing < 0) {
        favors.append(QJsonObject{{QStringLiteral("work_id"), *wid},
                                  {QStringLiteral("user_id"), me},
                                  {QStringLiteral("actor_name"), account.value(QStringLiteral("user_name"))},
                                  {QStringLiteral("actor_avatar_url"), account.value(QStringLiteral("avatar_url"))}});
        ++count;
    } else if (!on && existing >= 0) {
        favors.removeAt(existing);
        count = qMax<qint64>(0, count - 1);
    }
    // The favours list is saved before the work, and the count is written into the work even when
    // unchanged.
    store.setList(Works, QStringLiteral("favors"), favors);
    work.insert(QStringLiteral("favor_count"), count);
    replaceWork(store, index, work);
    return StandinReply::success(on ? QStringLiteral("点赞成功") : QStringLiteral("已取消点赞"));
}

StandinReply favourOn(const StandinRequest &request, DemoStore &store)
{
    return favour(request, store, true);
}

StandinReply favourOff(const StandinRequest &request, DemoStore &store)
{
    return favour(request, store, false);
}

StandinReply favourList(const StandinRequest &request, DemoStore &store)
{
    const auto wid = bodyId(request, QStringLiteral("wid"));
    if (!wid)
        return bad();
    const QJsonArray all = works(store);
    // A hidden work refuses its favour list. An unknown wid is not refused and simply matches no
    // favours, which gives an empty list.
    if (const qsizetype index = demo::indexOf(all, *wid);
        index >= 0 && !demo::workVisibleTo(all.at(index).toObject(), demo::me(request, store)))
        return notPublic();
    return demo::ok(request, demo::filtered(store.list(Works, QStringLiteral("favors")), [&](const QJsonObject &f) {
                        return demo::recordId(f, QStringLiteral("work_id")) == *wid;
                    }));
}

StandinReply allWorkCount(const StandinRequest &request, DemoStore &store)
{
    const auto uid = bodyId(request, QStringLiteral("uid"));
    if (!uid)
        return bad();
    // Counts every work the given uid owns, whether public or not. An unknown uid gives 0.
    qint64 count = 0;
    for (const QJsonValue &w : works(store))
        count += demo::workOwner(w.toObject()) == *uid ? 1 : 0;
    return StandinReply::success(count);
}

StandinReply topThree(const StandinRequest &request, DemoStore &store)
{
    const auto uid = bodyId(request, QStringLiteral("uid"));
    const auto wid = bodyId(request, QStringLiteral("wid"));
    // Both "uid" and "wid" are required. The "wid" work is left out, so the list suggests other
    // works of the same photographer.
    if (!uid || !wid)
        return bad();
    QList<QJsonObject> items;
    for (const QJsonValue &w : works(store)) {
        const QJsonObject work = w.toObject();
        // Only the owner's public works other than "wid" qualify. They are ranked by "read_count",
        // highest first, and ties keep their stored order.
        if (demo::workOwner(work) == *uid && demo::recordId(work) != *wid && demo::isPublicWork(work))
            items.append(work);
    }
    std::stable_sort(items.begin(), items.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(QStringLiteral("read_count")).toInteger() > b.value(QStringLiteral("read_count")).toInteger();
    });
    QJsonArray out;
    // At most three works are returned. Fewer qualifying works give a shorter list, possibly
    // empty.
    for (qsizetype i = 0; i < items.size() && i < 3; ++i)
        out.append(items.at(i));
    return demo::ok(request, out);
}

// One work of an owner is on top at a time.
StandinReply setTop(const StandinRequest &request, DemoStore &store)
{
    const auto id = bodyId(request);
    if (!id)
        return bad();
    QJsonArray all = works(store);
    const qsizetype index = demo::indexOf(all, *id);
    if (index < 0)
        return notFound();
    const qint64 owner = demo::workOwner(all.at(index).toObject());
    if (owner != demo::me(request, store))
        return StandinReply::failure(QStringLiteral("无权修改此作品"));
    // "is_top" defaults to 1 when absent, and any non-zero integer counts as 1. Sending 0
    // therefore clears the top from all of the owner's works, this one included.
    const qint64 top = body(request).value(QStringLiteral("is_top")).toInteger(1) ? 1 : 0;
    // Touches only works of the same owner. The chosen work gets the new value and each other work
    // gets 0, so at most one of an owner's works keeps "is_top" 1.
    for (qsizetype i = 0; i < all.size(); ++i) {
        QJsonObject work = all.at(i).toObject();
        if (demo::workOwner(work) != owner)
            continue;
        work.insert(QStringLiteral("is_top"), i == index ? top : 0);
        all.replace(i, work);
    }
    store.setList(Works, Works, all);
    return StandinReply::success(QStringLiteral("置顶成功"));
}

// Own works whose statistics have not been looked at yet.
StandinReply unreadStatisticsCount(const StandinRequest &request, DemoStore &store)
{
    const qint64 me = demo::me(request, store);
    qint64 count = 0;
    for (const QJsonValue &w : works(store)) {
        const QJsonObject work = w.toObject();
        // A work without "is_read_statistics" counts as already read, because the default is 1.
        // Only an explicit 0 is counted as unread.
        if (demo::workOwner(work) == me && work.value(QStringLiteral("is_read_statistics")).toInteger(1) == 0)
            ++count;
    }
    return StandinReply::success(QJsonObject{{QStringLiteral("count"), count}});
}

// Adds 1 to the named counter of any work, whoever asks and whether public or not. A missing
// counter starts from 0, so the first call stores 1. Only the owner's call also marks the
// statistics as read.
StandinReply readStatistics(const StandinRequest &request, DemoStore &store, const QString &counter)
{
    const auto id = bodyId(request);
    if (!id)
        return bad();
    const qsizetype index = demo::indexOf(works(store), *id);
    if (index < 0)
        return notFound();
    QJsonObject work = works(store).at(index).toObject();
    work.insert(counter, work.value(counter).toInteger(0) + 1);
    if (demo::workOwner(work) == demo::me(request, store))
        work.insert(QStringLiteral("is_read_statistics"), 1);
    replaceWork(store, index, work);
    return StandinReply::success(QString());
}

StandinReply workRead(const StandinRequest &request, DemoStore &store)
{
    return readStatistics(request, store, QStringLiteral("read_count"));
}

StandinReply workOpen(const StandinRequest &request, DemoStore &store)
{
    return readStatistics(request, store, QStringLiteral("open_count"));
}

// --- Music, templates, categories, albums --------------------------------------------------------------------------

StandinReply libraryMusic(const StandinRequest &request, DemoStore &store)
{
    // With a readable "id" the reply holds just the matching track, or an empty array when none
    // match. Without one it holds the whole library.
    const QJsonArray library = store.list(QStringLiteral("music"), QStringLiteral("library"));
    const QJsonValue given = body(request).value(QStringLiteral("id"));
    if (const auto id = demo::idOf(given))
        return demo::ok(request, demo::filtered(library, [&](const QJsonObject &m) { return demo::recordId(m) == *id; }));
    return demo::ok(request, library);
}

StandinReply ownMusic(const StandinRequest &request, DemoStore &store)
{
    const qint64 me = demo::me(request, store);
    // Lists only the tracks whose "user_id" is the signed-in account.
    return demo::ok(request, demo::filtered(store.list(QStringLiteral("music"), QStringLiteral("own")),
                                            [&](const QJsonObject &m) { return demo::recordId(m, QStringLiteral("user_id")) == me; }));
}

StandinReply templates(const StandinRequest &request, DemoStore &store)
{
    return demo::ok(request, store.list(QStringLiteral("templates"), QStringLiteral("templates")));
}

StandinReply categories(const StandinRequest &request, DemoStore &store)
{
    return demo::ok(request, store.list(QStringLiteral("categories"), QStringLiteral("categories")));
}

StandinReply albumList(const StandinRequest &request, DemoStore &store)
{
    // Here "id" names the album owner, not an album. When it is absent or unreadable, the
    // signed-in account is used.
    const auto uid = demo::idOf(body(request).value(QStringLiteral("id")));
    const qint64 owner = uid.value_or(demo::me(request, store));
    QJsonArray out;
    for (const QJsonValue &a : store.list(QStringLiteral("albums"), QStringLiteral("albums"))) {
        QJsonObject album = a.toObject();
        if (demo::recordId(album, QStringLiteral("user_id")) != owner)
            continue;
        // The list leaves out each album's "photos". The photos come from albumDetails instead.
        album.remove(QStringLiteral("photos"));
        out.append(album);
    }
    return demo::ok(request, out);
}

StandinReply albumDetails(const StandinRequest &request, DemoStore &store)
{
    // Albums are found by their "order_id", not by their own id. The reply is the matching album's
    // "photos" value exactly as stored.
    const auto orderId = demo::idOf(body(request).value(QStringLiteral("id")));
    if (!orderId)
        return bad();
    const QJsonArray albums = store.list(QStringLiteral("albums"), QStringLiteral("albums"));
    const qsizetype index = demo::indexOf(albums, *orderId, QStringLiteral("order_id"));
    if (index < 0)
        return notFound();
    return demo::ok(request, albums.at(index).toObject().value(QStringLiteral("photos")));
}

// --- PC scan ---------------------------------------------------------------------------------------------------
// The PC page's QR code holds an auth token; "expired" plays an expired code, one starting "gone" a code whose
// record the server no longer has, anything blank a broken one. When the stand-in is set to (document "pcscan",
// "upload_delay_ms"), a successful upload scan moves the order on that much later, as the PC page would once its
// photos are in: uploaded originals 3004 -> 3005, retouched photos 3006 or 3007 -> 3008.

const QString PcScan = QStringLiteral("pcscan");

// Shared check for both scan routes. Every required key must be non-blank text, otherwise the
// reply is "missing params". The auth token is then tested in order: exactly "expired", then a
// "gone" prefix, then a length above 512 characters. For example, "gone42" gives "record is not
// exist", while "expired!" passes. Failures use the "failure" envelope with a "result" code.
StandinReply scan(const StandinRequest &request, const QStringList &required, bool *accepted = nullptr)
{
    const QJsonObject in = body(request);
    auto result = [](const QString &code) {
        return StandinReply::envelope(QStringLiteral("failure"), QJsonObject{{QStringLiteral("result"), code}});
    };
    for (const QString &key : required) {
        if (text(in, key).trimmed().isEmpty())
            return result(QStringLiteral("missing params"));
    }
    const QString auth = text(in, QStringLiteral("auth_token"));
    if (auth == QLatin1String("expired"))
        return result(QStringLiteral("timeout"));
    if (auth.startsWith(QLatin1String("gone")))
        return result(QStringLiteral("record is not exist"));
    if (auth.size() > 512)
        return result(QStringLiteral("invalid params"));
    // Set only on the success path. The upload route uses it to decide whether to schedule an
    // order move.
    if (accepted)
        *accepted = true;
    return StandinReply::success(QJsonObject{{QStringLiteral("result"), QStringLiteral("ok")}});
}

StandinReply scanCreateWork(const StandinRequest &request, DemoStore &)
{
    // Only the two tokens are required. Nothing is stored, so the reply is all this route does.
    return scan(request, {QStringLiteral("auth_token"), QStringLiteral("login_token")});
}

StandinReply scanUploadOrderImages(const StandinRequest &request, DemoStore &store)
{
    bool accepted = false;
    StandinReply reply = scan(request, {QStringLiteral("auth_token"), QStringLiteral("login_token"),
                                        QStringLiteral("user_id"), QStringLiteral("order_id"),
                                        QStringLiteral("order_state")}, &accepted);
    // A move is scheduled only when the scan passed and the "pcscan" document holds a numeric
    // "upload_delay_ms". In every case the reply is the scan's own.
    const QJsonValue delay = store.object(PcScan).value(QStringLiteral("upload_delay_ms"));
    if (!accepted || !delay.isDouble())
        return reply;
    const auto orderId = demo::idOf(body(request).value(QStringLiteral("order_id")));
    if (!orderId)
        return reply;
    const qsizetype index = demo::indexOf(store.list(QStringLiteral("orders"), QStringLiteral("orders")), *orderId);
    if (index < 0)
        return reply;
    const QJsonObject order = store.list(QStringLiteral("orders"), QStringLiteral("orders")).at(index).toObject();
    const qint64 state = order.value(QStringLiteral("state")).toInteger();
    // Maps the current state to its target: 3004 goes to 3005, 3006 or 3007 go to 3008, and any
    // other state gives 0, meaning no move. The order must also belong to the signed-in account.
    const qint64 to = state == 3004 ? 3005 : (state == 3006 || state == 3007) ? 3008 : 0;
    if (to == 0 || demo::recordId(order, QStringLiteral("user_id")) != demo::me(request, store))
        return reply;
    // The due time is the present time plus the delay. For example, a delay of 1500 schedules the
    // move 1.5 seconds after the scan, to be applied by applyDuePcUploads.
    store.append(PcScan, QStringLiteral("moves"),
                 QJsonObject{{QStringLiteral("order_id"), *orderId},
                             {QStringLiteral("from"), state},
                             {QStringLiteral("to"), to},
                             {QStringLiteral("due_ms"), QDateTime::currentMSecsSinceEpoch() + delay.toInteger()}});
    return reply;
}

} // namespace

// Applies every move whose due time has passed. Moves not yet due are kept for a later call.
void standin::applyDuePcUploads(DemoStore &store)
{
    const QJsonArray moves = store.list(PcScan, QStringLiteral("moves"));
    // Returns early so nothing is rewritten when no move is waiting.
    if (moves.isEmpty())
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QJsonArray pending;
    QJsonArray orders = store.list(QStringLiteral("orders"), QStringLiteral("orders"));
    for (const QJsonValue &value : moves) {
        const QJsonObject move = value.toObject();
        // A move exactly at its due time counts as due.
        if (move.value(QStringLiteral("due_ms")).toInteger() > now) {
            pending.append(move);
            continue;
        }
        const qsizetype index = demo::indexOf(orders, move.value(QStringLiteral("order_id")).toInteger());
        // A due move whose order is gone, or whose order left its "from" state, is dropped rather
        // than kept, so it is never retried.
        if (index < 0)
            continue;
        QJsonObject order = orders.at(index).toObject();
        // Only an order still where the scan found it moves; a photographer may have acted in between.
        if (order.value(QStringLiteral("state")).toInteger() != move.value(QStringLiteral("from")).toInteger())
            continue;
        order.insert(QStringLiteral("state"), move.value(QStringLiteral("to")));
        order.insert(QStringLiteral("state_update_time"), demo::nowText());
        orders.replace(index, order);
    }
    // Both lists are written back even when no order changed. The "moves" list then holds only the
    // pending entries.
    store.setList(QStringLiteral("orders"), QStringLiteral("orders"), orders);
    store.setList(PcScan, QStringLiteral("moves"), pending);
}

// --- The web host's play page of a work ---------------------------------------------------------------------------
//
//   GET play/<id>        the work's play page: it hands the work's music to the application's "workWillPlay" as it
//                        loads and has a button for each of "musicPlay", "musicPause", "workOnShare" and
//                        "workWillLeave"; it notes on the page which of the functions it found
//   GET playframe/<id>   a page that shows the play page of the work inside a frame

namespace {

std::optional<qint64> playPageId(const StandinRequest &request, const QString &prefix)
{
    // Accepts GET and HEAD only. The id must be the canonical positive decimal form of the rest of
    // the path. For example, "play/12" matches, while "play/012", "play/+12", "play/0" and
    // "play/12/x" do not, because only "12" equals QString::number of the value.
    if (request.method != QLatin1String("GET") && request.method != QLatin1String("HEAD"))
        return std::nullopt;
    if (!request.path.startsWith(prefix))
        return std::nullopt;
    const QString rest = request.path.mid(prefix.size());
    bool ok = false;
    const qint64 id = rest.toLongLong(&ok);
    if (!ok || id <= 0 || rest != QString::number(id))
        return std::nullopt;
    return id;
}

QString jsText(const QString &text)
{
    // Wraps the text in a one-element array and cuts off the brackets. What remains is a quoted,
    // escaped string literal. For example, a"b becomes "a\"b".
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // The one element, quoted; "</" kept from closing the script element early.
    return QString::fromUtf8(json.mid(1, json.size() - 2)).replace(QLatin1String("</"), QLatin1String("<\\/"));
}

StandinReply htmlPage(const QString &html)
{
    return StandinReply::raw(html.toUtf8(), "text/html; charset=utf-8");
}

StandinReply playPage(const StandinRequest &request, DemoStore &store)
{
    // The route's matcher already required a valid id, so the optional holds a value here.
    const qint64 id = *playPageId(request, QStringLiteral("play/"));
    const QJsonArray all = works(store);
    const qsizetype index = demo::indexOf(all, id);
    if (index < 0) {
        StandinReply missing = htmlPage(QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\">"
                                                       "<title>作品不存在</title></head><body>作品不存在</body></html>"));
        missing.status = 404;
        return missing;
    }
    // The work is passed through demo::render with the request before its fields are read.
    const QJsonObject work = demo::render(all.at(index), request).toObject();
    const QString title = work.value(QStringLiteral("title")).toString();
    QString text;
    // Only the first content item of type "text" becomes the page's paragraph. A work without one
    // gets an empty paragraph.
    for (const QJsonValue &item : work.value(QStringLiteral("content")).toArray())
        if (item.toObject().value(QStringLiteral("type")).toString() == QLatin1String("text")) {
            text = item.toObject().value(QStringLiteral("content")).toString();
            break;
        }
    const QString music = work.value(QStringLiteral("bg_music_url")).toString();
    // QString::arg with three strings fills %1, %2 and %3 in a single pass. So a title containing
    // "%2" is not filled in again, and both %1 places get the escaped title. The music URL goes
    // into the script as a string literal from jsText.
    const QString html = QStringLiteral(R"HTML(<!doctype html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1, user-scalable=no">
<title>%1</title>
<style>
html, body { margin: 0; height: 100%; overflow: hidden; }
body { font-family: sans-serif; color: #fff; background: linear-gradient(160deg, #3a2b4f, #c0604a); }
.stage { position: absolute; inset: 0; display: flex; flex-direction: column; align-items: center; justify-content: center; padding: 24px; box-sizing: border-box; text-align: center; }
h1 { font-size: 24px; margin: 0 0 12px; }
p { font-size: 15px; line-height: 1.6; margin: 0 0 28px; opacity: 0.9; }
.controls { display: grid; grid-template-columns: 1fr 1fr; gap: 12px; width: 100%; max-width: 300px; }
button { font-size: 15px; padding: 12px 0; border: 1px solid rgba(255,255,255,0.7); border-radius: 22px; background: rgba(255,255,255,0.12); color: #fff; }
#note { position: absolute; bottom: 16px; left: 0; right: 0; font-size: 12px; opacity: 0.7; }
</style>
</head>
<body>
<div class="stage">
<h1>%1</h1>
<p>%2</p>
<div class="controls">
<button id="musicPlay" onclick="call('musicPlay')">播放音乐</button>
<button id="musicPause" onclick="call('musicPause')">暂停音乐</button>
<button id="workOnShare" onclick="call('workOnShare')">分享</button>
<button id="workWillLeave" onclick="call('workWillLeave')">离开</button>
</div>
</div>
<div id="note"></div>
<script>
var found = ['workWillPlay', 'musicPlay', 'musicPause', 'workOnShare', 'workWillLeave'].filter(function (name) {
  return typeof window[name] === 'function';
});
document.body.setAttribute('data-functions', found.join(','));
document.getElementById('note').textContent = found.length ? '' : '在应用外打开';
function call(name, argument) {
  if (typeof window[name] !== 'function') return false;
  if (arguments.length > 1) window[name](argument); else window[name]();
  return true;
}
call('workWillPlay', %3);
</script>
</body>
</html>
)HTML")
                             .arg(title.toHtmlEscaped(), text.toHtmlEscaped(), jsText(music));
    return htmlPage(html);
}

StandinReply playFramePage(const StandinRequest &request, DemoStore &)
{
    // The id comes from a path already checked by the matcher. The frame loads "/play/<id>" from
    // the same host.
    const qint64 id = *playPageId(request, QStringLiteral("playframe/"));
    return htmlPage(QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><title>框架</title>"
                                   "<style>html,body{margin:0;height:100%;}iframe{border:0;width:100%;height:100%;}"
                                   "</style></head><body><iframe id=\"play\" src=\"/play/%1\"></iframe></body></html>")
                        .arg(id));
}

} // namespace

void registerWorkRoutes(RouteTable &table)
{
    // Each matcher accepts only a path that playPageId can read. This is what lets playPage and
    // playFramePage dereference the id without checking it again.
    table.addMatching([](const StandinRequest &request, const DemoStore &) {
        return playPageId(request, QStringLiteral("play/")).has_value();
    }, playPage);
    table.addMatching([](const StandinRequest &request, const DemoStore &) {
        return playPageId(request, QStringLiteral("playframe/")).has_value();
    }, playFramePage);
    table.add(QStringLiteral("api/p/work/p/list"), workList);
    table.add(QStringLiteral("api/p/work/p/details"), workDetails);
    table.add(QStringLiteral("api/p/plaza/work/p/details"), plazaWorkDetails);
    table.add(QStringLiteral("api/p/user/work/details"), userWorkDetails);
    // The two change routes share modifyWork. Only the order route resets "isVerify" to 1.
    table.add(QStringLiteral("api/p/user/work/modify"), modifyOwnWork);
    table.add(QStringLiteral("api/p/user/order/work/recreate/v2"), modifyOrderWork);
    table.add(QStringLiteral("api/p/user/work/remove"), removeWork);
    table.add(QStringLiteral("api/p/work/p/report"), reportWork);
    table.add(QStringLiteral("api/p/user/plaza/favor"), favourOn);
    table.add(QStringLiteral("api/p/user/plaza/cancel/favor"), favourOff);
    table.add(QStringLiteral("api/p/work/p/favor/list"), favourList);
    table.add(QStringLiteral("api/p/work/all/count"), allWorkCount);
    table.add(QStringLiteral("api/p/plaza/photographer/work/top3"), topThree);
    table.add(QStringLiteral("api/p/work/p/modify/top"), setTop);
    table.add(QStringLiteral("api/p/work/unread/statistics/count"), unreadStatisticsCount);
    table.add(QStringLiteral("api/p/work/read/statistics"), workRead);
    table.add(QStringLiteral("api/p/work/open/statistics"), workOpen);
    table.add(QStringLiteral("api/p/h5/template/list"), templates);
    table.add(QStringLiteral("api/p/user/h5/bgmusic/list"), libraryMusic);
    table.add(QStringLiteral("api/p/user/music/list"), ownMusic);
    table.add(QStringLiteral("api/c/albums/list"), albumList);
    table.add(QStringLiteral("api/c/albums/details"), albumDetails);
    table.add(QStringLiteral("lumvane/dic/getCategories"), categories);
    table.add(QStringLiteral("api/p/user/scan/createWork"), scanCreateWork);
    // Only the upload scan can schedule order moves. The create-work scan just answers.
    table.add(QStringLiteral("api/p/user/scan/uploadOrderImg"), scanUploadOrderImages);
}
