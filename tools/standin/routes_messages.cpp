// The task board, notifications with their unread counts, following photographers, message counts and the
// WeChat service account's QR code. Documents: "tasks" (data/tasks.json: "tasks", each with "done_by" account
// ids) and "notifications" (data/notifications.json: "favor", "follow", "sys" notices with "user_id" and "read";
// "follow_users": who follows whom). The in-app feedback service: document "feedback" ("messages", each with the
// "user_id" the application gave).

#include "demodata.h"

namespace {

using standin::body;
using standin::text;

// The notifications document holds both the notice lists by kind and the "follow_users" rows.
const QString Notes = QStringLiteral("notifications");

StandinReply bad()
{
    return StandinReply::failure(standin::badRequestMessage());
}

// Each done_by entry goes through demo::idOf, so an entry that does not parse never matches.
bool doneBy(const QJsonObject &task, qint64 id)
{
    for (const QJsonValue &v : task.value(QStringLiteral("done_by")).toArray()) {
        if (demo::idOf(v) == id)
            return true;
    }
    return false;
}

// Tasks the signed-in account has done are skipped. done_by is removed from the rest, so the
// answer shows no other account's progress. messageCount uses the size of this list as its
// taskCount.
QJsonArray pendingTasks(const StandinRequest &request, const DemoStore &store)
{
    const qint64 me = demo::me(request, store);
    QJsonArray out;
    for (const QJsonValue &t : store.list(QStringLiteral("tasks"), QStringLiteral("tasks"))) {
        QJsonObject task = t.toObject();
        if (doneBy(task, me))
            continue;
        task.remove(QStringLiteral("done_by"));
        out.append(task);
    }
    return out;
}

StandinReply undoList(const StandinRequest &request, DemoStore &store)
{
    return demo::ok(request, pendingTasks(request, store));
}

// Every task with this code gets the account id appended once; a task already done by it is
// skipped, so repeated calls add no duplicates. The whole list is written back even when nothing
// changed.
void finishTask(DemoStore &store, const QString &code, qint64 id)
{
    QJsonArray tasks = store.list(QStringLiteral("tasks"), QStringLiteral("tasks"));
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        QJsonObject task = tasks.at(i).toObject();
        if (task.value(QStringLiteral("code")).toString() != code || doneBy(task, id))
            continue;
        QJsonArray done = task.value(QStringLiteral("done_by")).toArray();
        done.append(id);
        task.insert(QStringLiteral("done_by"), done);
        tasks.replace(i, task);
    }
    store.setList(QStringLiteral("tasks"), QStringLiteral("tasks"), tasks);
}

StandinReply finishSchedule(const StandinRequest &request, DemoStore &store)
{
    // This route only ever completes tasks whose code is "schedules", for the signed-in account.
    finishTask(store, QStringLiteral("schedules"), demo::me(request, store));
    return StandinReply::success(QStringLiteral("任务已完成"));
}

// {"uid"}: each task's code with whether that account has done it.
StandinReply taskSteps(const StandinRequest &request, DemoStore &store)
{
    // The account comes from the body's uid, not from the session, so any account's progress can
    // be asked for. For example, uid 7 on a task whose done_by is [3, 7] gives done true.
    const auto uid = demo::idOf(body(request).value(QStringLiteral("uid")));
    if (!uid)
        return bad();
    QJsonArray out;
    for (const QJsonValue &t : store.list(QStringLiteral("tasks"), QStringLiteral("tasks"))) {
        const QJsonObject task = t.toObject();
        out.append(QJsonObject{{QStringLiteral("code"), task.value(QStringLiteral("code"))},
                               {QStringLiteral("title"), task.value(QStringLiteral("title"))},
                               {QStringLiteral("done"), doneBy(task, *uid)}});
    }
    return StandinReply::success(out);
}

// Only notices whose user_id equals the signed-in account's id are kept.
QJsonArray notices(const StandinRequest &request, const DemoStore &store, const QString &kind)
{
    const qint64 me = demo::me(request, store);
    return demo::filtered(store.list(Notes, kind),
                          [&](const QJsonObject &n) { return demo::recordId(n, QStringLiteral("user_id")) == me; });
}

qint64 unread(const StandinRequest &request, const DemoStore &store, const QString &kind)
{
    qint64 count = 0;
    for (const QJsonValue &n : notices(request, store, kind))
        count += n.toObject().value(QStringLiteral("read")).toBool() ? 0 : 1;
    return count;
}

StandinReply unreadCount(const StandinRequest &request, DemoStore &store)
{
    // Each of the three kinds is filtered and counted separately, one pass per kind.
    return StandinReply::success(QJsonObject{{QStringLiteral("favorCount"), unread(request, store, QStringLiteral("favor"))},
                                             {QStringLiteral("followMsgCount"), unread(request, store, QStringLiteral("follow"))},
                                             {QStringLiteral("sysMsgCount"), unread(request, store, QStringLiteral("sys"))}});
}

StandinReply favorNotices(const StandinRequest &r, DemoStore &s)
{
    return demo::ok(r, notices(r, s, QStringLiteral("favor")));
}
StandinReply followNotices(const StandinRequest &r, DemoStore &s)
{
    return demo::ok(r, notices(r, s, QStringLiteral("follow")));
}
StandinReply systemNotices(const StandinRequest &r, DemoStore &s)
{
    return demo::ok(r, notices(r, s, QStringLiteral("sys")));
}

// {"id": "all"} marks every notice of the kind read, {"id": n} one.
StandinReply markRead(const StandinRequest &request, DemoStore &store, const QString &kind)
{
    const QJsonValue idValue = body(request).value(QStringLiteral("id"));
    // The string "all" selects every notice of the kind; otherwise the id must parse. Anything
    // else is a bad request.
    const bool all = idValue.toString() == QLatin1String("all");
    const auto id = demo::idOf(idValue);
    if (!all && !id)
        return bad();
    const qint64 me = demo::me(request, store);
    QJsonArray list = store.list(Notes, kind);
    for (qsizetype i = 0; i < list.size(); ++i) {
        QJsonObject note = list.at(i).toObject();
        // Only the signed-in account's notices change. An id that is unknown or belongs to another
        // account leaves the list as it was, yet still answers success.
        if (demo::recordId(note, QStringLiteral("user_id")) != me || (!all && demo::recordId(note) != *id))
            continue;
        note.insert(QStringLiteral("read"), true);
        list.replace(i, note);
    }
    store.setList(Notes, kind, list);
    return StandinReply::success(QStringLiteral("已读"));
}

StandinReply favorRead(const StandinRequest &r, DemoStore &s)
{
    return markRead(r, s, QStringLiteral("favor"));
}
StandinReply followRead(const StandinRequest &r, DemoStore &s)
{
    return markRead(r, s, QStringLiteral("follow"));
}
StandinReply systemRead(const StandinRequest &r, DemoStore &s)
{
    return markRead(r, s, QStringLiteral("sys"));
}

// favor_count is summed over every work whose user_id is the signed-in account, whatever the
// work's visibility; a missing count adds 0.
StandinReply favourCount(const StandinRequest &request, DemoStore &store)
{
    const qint64 me = demo::me(request, store);
    qint64 count = 0;
    for (const QJsonValue &w : store.list(QStringLiteral("works"), QStringLiteral("works"))) {
        const QJsonObject work = w.toObject();
        if (demo::recordId(work, QStringLiteral("user_id")) == me)
            count += work.value(QStringLiteral("favor_count")).toInteger(0);
    }
    return StandinReply::success(QJsonObject{{QStringLiteral("count"), count}});
}

StandinReply followedUsers(const StandinRequest &request, DemoStore &store)
{
    const qint64 me = demo::me(request, store);
    QJsonArray out;
    for (const QJsonValue &f : store.list(Notes, QStringLiteral("follow_users"))) {
        QJsonObject row = f.toObject();
        // Only rows where the signed-in account is the follower are returned, with follower_id
        // removed from each.
        if (demo::recordId(row, QStringLiteral("follower_id")) != me)
            continue;
        row.remove(QStringLiteral("follower_id"));
        out.append(row);
    }
    return demo::ok(request, out);
}

// Follow and unfollow {"uid"}; the counters of both accounts follow.
StandinReply follow(const StandinRequest &request, DemoStore &store, bool on)
{
    const auto uid = demo::idOf(body(request).value(QStringLiteral("uid")));
    if (!uid)
        return bad();
    // The target must exist, and an account cannot follow itself. The follower's id comes from the
    // signed-in account and falls back to 0 when it is missing.
    const QJsonObject target = store.accountById(*uid);
    if (target.isEmpty())
        return StandinReply::failure(QStringLiteral("用户不存在"));
    const QJsonObject account = standin::signedInAccount(request, store);
    const qint64 me = account.value(QStringLiteral("id")).toInteger();
    if (*uid == me)
        return StandinReply::failure(QStringLiteral("不能关注自己"));
    QJsonArray rows = store.list(Notes, QStringLiteral("follow_users"));
    qsizetype existing = -1;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QJsonObject row = rows.at(i).toObject();
        // If several rows match, the last one found is the one an unfollow removes.
        if (demo::recordId(row, QStringLiteral("follower_id")) == me && demo::recordId(row, QStringLiteral("user_id")) == *uid)
            existing = i;
    }
    qint64 change = 0;
    // Following an account already followed, or unfollowing one not followed, changes no row and
    // no counter but still answers success.
    if (on && existing < 0) {
        rows.append(QJsonObject{{QStringLiteral("follower_id"), me},
                                {QStringLiteral("user_id"), *uid},
                                {QStringLiteral("userInfo"), QJsonObject{{QStringLiteral("avatar_url"), target.value(QStringLiteral("avatar_url"))},
                                                                         {QStringLiteral("user_name"), target.value(QStringLiteral("user_name"))}}},
                                {QStringLiteral("createdAt"), demo::nowText()}});
        change = 1;
    } else if (!on && existing >= 0) {
        rows.removeAt(existing);
        change = -1;
    }
    store.setList(Notes, QStringLiteral("follow_users"), rows);
    // Both counters are computed from the account snapshots read above and clamped at 0. For
    // example, fans_count 0 with a change of -1 gives -1, which is stored as 0.
    if (change != 0) {
        store.updateAccount(*uid, {{QStringLiteral("fans_count"),
                                    qMax<qint64>(0, target.value(QStringLiteral("fans_count")).toInteger() + change)}});
        store.updateAccount(me, {{QStringLiteral("follow_count"),
                                  qMax<qint64>(0, account.value(QStringLiteral("follow_count")).toInteger() + change)}});
    }
    return StandinReply::success(on ? QStringLiteral("关注成功") : QStringLiteral("已取消关注"));
}

StandinReply followOn(const StandinRequest &r, DemoStore &s)
{
    return follow(r, s, true);
}
StandinReply followOff(const StandinRequest &r, DemoStore &s)
{
    return follow(r, s, false);
}

// Counts for the workbench and the task board: orders awaiting the photographer, pending tasks, order works
// under the customer's review.
StandinReply messageCount(const StandinRequest &request, DemoStore &store)
{
    const qint64 me = demo::me(request, store);
    qint64 orders = 0, works = 0;
    for (const QJsonValue &o : store.list(QStringLiteral("orders"), QStringLiteral("orders"))) {
        const QJsonObject order = o.toObject();
        // The order's state minus 3000 gives an offset. Only offsets 0 to 9 whose bit is set in
        // the mask count, so a state of 3012 gives offset 12 and never counts.
        const qint64 offset = order.value(QStringLiteral("state")).toInteger() - 3000;
        if (demo::recordId(order, QStringLiteral("user_id")) == me && offset >= 0 && offset <= 9 && ((0x2db >> offset) & 1))
            ++orders;
    }
    for (const QJsonValue &w : store.list(QStringLiteral("works"), QStringLiteral("works"))) {
        const QJsonObject work = w.toObject();
        // A work counts when it is the signed-in account's, has a non-zero order_id, and has an
        // isVerify other than 2. A missing isVerify defaults to 2, so such a work is not counted.
        if (demo::recordId(work, QStringLiteral("user_id")) == me && work.value(QStringLiteral("order_id")).toInteger(0) != 0
            && work.value(QStringLiteral("isVerify")).toInteger(2) != 2)
            ++works;
    }
    return StandinReply::success(QJsonObject{{QStringLiteral("orderCount"), orders},
                                             {QStringLiteral("taskCount"), pendingTasks(request, store).size()},
                                             {QStringLiteral("workCount"), works}});
}

// The URL text of a temporary QR-code image for the scene.
StandinReply temporaryQRCode(const StandinRequest &request, DemoStore &)
{
    // sceneId is required. It is percent-encoded before going into the path, so "a b" becomes
    // "a%20b" and a slash cannot add a segment.
    const QString scene = text(body(request), QStringLiteral("sceneId"));
    if (scene.isEmpty())
        return bad();
    return demo::ok(request, QStringLiteral("{host}/demo/qrcode/%1.png").arg(QString::fromLatin1(QUrl::toPercentEncoding(scene))));
}

// --- The in-app feedback service -------------------------------------------------------------------------------
//
// "feedback/messages/send" {"appkey", "user_id", "kind", ...} keeps one message of the user's conversation:
//   {"kind": "text", "content": up to 2000 characters}, or
//   {"kind": "voice", "audio": base64, "duration_ms": 1..600000}: the audio is a run of Opus packets of 20 ms at
//   16 kHz mono, each packet preceded by its length in two bytes, high byte first (1 to 4000 bytes a packet, at most
//   30000 packets); a run that does not parse so is refused.
// It answers the kept message {"id", "kind", "content" | "duration_ms" and "packets", "createdAt"}; the audio stays
// in the store ("audio", as sent). "feedback/messages/list" {"appkey", "user_id"} answers the user's messages,
// oldest first, without their audio.

const QString Feedback = QStringLiteral("feedback");

// The number of packets in a run, or nothing when it does not parse.
std::optional<qint64> opusPacketCount(const QByteArray &run)
{
    qint64 count = 0;
    qsizetype at = 0;
    // Each packet needs its two-byte length prefix. A single byte left over at the end makes the
    // whole run unparsable.
    while (at < run.size()) {
        if (run.size() - at < 2)
            return std::nullopt;
        // The length is big-endian. For example, bytes 01 02 give 258.
        const int length = (quint8(run.at(at)) << 8) | quint8(run.at(at + 1));
        at += 2;
        // The count is raised before the packet is skipped, so the 30001st packet is refused even
        // when it is well formed. A length that runs past the end of the data is refused too.
        if (length < 1 || length > 4000 || run.size() - at < length || ++count > 30000)
            return std::nullopt;
        at += length;
    }
    // An empty run parses but holds no packets, and it is refused like a malformed one.
    return count > 0 ? std::optional<qint64>(count) : std::nullopt;
}

std::optional<qint64> feedbackUser(const QJsonObject &request)
{
    // The appkey only has to be non-blank; its value is not checked. user_id must parse as a
    // positive id.
    if (request.value(QStringLiteral("appkey")).toString().trimmed().isEmpty())
        return std::nullopt;
    const auto user = demo::idOf(request.value(QStringLiteral("user_id")));
    return user && *user > 0 ? user : std::nullopt;
}

// Both the send reply and the list go through this, so neither one ever returns the stored audio
// or the user_id.
QJsonObject withoutAudio(QJsonObject message)
{
    message.remove(QStringLiteral("audio"));
    message.remove(QStringLiteral("user_id"));
    return message;
}

StandinReply feedbackSend(const StandinRequest &request, DemoStore &store)
{
    const QJsonObject in = body(request);
    const auto user = feedbackUser(in);
    if (!user)
        return bad();
    QJsonArray messages = store.list(Feedback, QStringLiteral("messages"));
    // The id and time are assigned before the kind is checked. Any refusal below returns before
    // anything is stored.
    QJsonObject message{{QStringLiteral("id"), demo::nextId(messages, 1)},
                        {QStringLiteral("user_id"), *user},
                        {QStringLiteral("createdAt"), demo::nowText()}};
    const QString kind = text(in, QStringLiteral("kind"));
    if (kind == QLatin1String("text")) {
        const QString content = text(in, QStringLiteral("content")).trimmed();
        // The content is trimmed first. Its length is counted in QString units, so 1 to 2000
        // UTF-16 code units pass.
        if (content.isEmpty() || content.size() > 2000)
            return StandinReply::failure(QStringLiteral("请输入内容"));
        message.insert(QStringLiteral("kind"), kind);
        message.insert(QStringLiteral("content"), content);
    } else if (kind == QLatin1String("voice")) {
        const QString audio = text(in, QStringLiteral("audio"));
        // Decoding aborts on any base64 error. What is stored is the base64 text as sent, not the
        // decoded bytes.
        const auto decoded = QByteArray::fromBase64Encoding(audio.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        const auto packets = decoded ? opusPacketCount(decoded.decoded) : std::nullopt;
        const qint64 duration = in.value(QStringLiteral("duration_ms")).toInteger(0);
        // A missing or non-numeric duration reads as 0 and is refused, just as an unparsable run
        // is.
        if (!packets || duration < 1 || duration > 600000)
            return StandinReply::failure(QStringLiteral("语音无法识别"));
        message.insert(QStringLiteral("kind"), kind);
        message.insert(QStringLiteral("audio"), audio);
        message.insert(QStringLiteral("duration_ms"), duration);
        message.insert(QStringLiteral("packets"), *packets);
    } else {
        // Any kind other than text or voice is a bad request.
        return bad();
    }
    // New messages are appended, so store order is the order they were sent, and feedbackList
    // answers them oldest first.
    messages.append(message);
    store.setList(Feedback, QStringLiteral("messages"), messages);
    return StandinReply::success(withoutAudio(message));
}

StandinReply feedbackList(const StandinRequest &request, DemoStore &store)
{
    const auto user = feedbackUser(body(request));
    if (!user)
        return bad();
    QJsonArray out;
    for (const QJsonValue &m : store.list(Feedback, QStringLiteral("messages"))) {
        // Messages are kept only when their user_id equals the id the request gave; the session
        // plays no part.
        if (demo::recordId(m.toObject(), QStringLiteral("user_id")) == *user)
            out.append(withoutAudio(m.toObject()));
    }
    return StandinReply::success(out);
}

} // namespace

void registerMessageRoutes(RouteTable &table)
{
    // The feedback routes take the table's default access like the rest. Their user comes from the
    // body's appkey and user_id.
    table.add(QStringLiteral("feedback/messages/send"), feedbackSend);
    table.add(QStringLiteral("feedback/messages/list"), feedbackList);
    table.add(QStringLiteral("api/p/task/getUndoList"), undoList);
    table.add(QStringLiteral("api/p/task/finish/schedule"), finishSchedule);
    table.add(QStringLiteral("api/p/user/step"), taskSteps);
    table.add(QStringLiteral("api/p/user/notify/unread/count"), unreadCount);
    table.add(QStringLiteral("api/p/user/notify/favor/list"), favorNotices);
    table.add(QStringLiteral("api/p/user/notify/follow/list"), followNotices);
    table.add(QStringLiteral("api/p/user/notify/sys/list"), systemNotices);
    table.add(QStringLiteral("api/p/user/notify/favor/read"), favorRead);
    table.add(QStringLiteral("api/p/user/notify/follow/read"), followRead);
    table.add(QStringLiteral("api/p/user/notify/sys/read"), systemRead);
    table.add(QStringLiteral("api/p/work/all/favor/count"), favourCount);
    table.add(QStringLiteral("api/p/user/follow/user/list"), followedUsers);
    table.add(QStringLiteral("api/p/user/plaza/follow"), followOn);
    table.add(QStringLiteral("api/p/user/plaza/unfollow"), followOff);
    table.add(QStringLiteral("api/p/user/getMessageCount"), messageCount);
    table.add(QStringLiteral("api/p/wechat/getTmpQRUrl"), temporaryQRCode);
}
