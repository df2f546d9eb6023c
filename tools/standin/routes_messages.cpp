// The task board, notifications with their unread counts, following photographers, message counts and the
// WeChat service account's QR code. Documents: "tasks" (data/tasks.json: "tasks", each with "done_by" account
// ids) and "notifications" (data/notifications.json: "favor", "follow", "sys" notices with "user_id" and "read";
// "follow_users": who follows whom).

#include "demodata.h"

namespace {

using standin::body;
using standin::text;

const QString Notes = QStringLiteral("notifications");

StandinReply bad()
{
    return StandinReply::failure(standin::badRequestMessage());
}

bool doneBy(const QJsonObject &task, qint64 id)
{
    for (const QJsonValue &v : task.value(QStringLiteral("done_by")).toArray()) {
        if (demo::idOf(v) == id)
            return true;
    }
    return false;
}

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
    finishTask(store, QStringLiteral("schedules"), demo::me(request, store));
    return StandinReply::success(QStringLiteral("任务已完成"));
}

// {"uid"}: each task's code with whether that account has done it.
StandinReply taskSteps(const StandinRequest &request, DemoStore &store)
{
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
    const bool all = idValue.toString() == QLatin1String("all");
    const auto id = demo::idOf(idValue);
    if (!all && !id)
        return bad();
    const qint64 me = demo::me(request, store);
    QJsonArray list = store.list(Notes, kind);
    for (qsizetype i = 0; i < list.size(); ++i) {
        QJsonObject note = list.at(i).toObject();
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
        if (demo::recordId(row, QStringLiteral("follower_id")) == me && demo::recordId(row, QStringLiteral("user_id")) == *uid)
            existing = i;
    }
    qint64 change = 0;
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
        const qint64 offset = order.value(QStringLiteral("state")).toInteger() - 3000;
        if (demo::recordId(order, QStringLiteral("user_id")) == me && offset >= 0 && offset <= 9 && ((0x2db >> offset) & 1))
            ++orders;
    }
    for (const QJsonValue &w : store.list(QStringLiteral("works"), QStringLiteral("works"))) {
        const QJsonObject work = w.toObject();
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
    const QString scene = text(body(request), QStringLiteral("sceneId"));
    if (scene.isEmpty())
        return bad();
    return demo::ok(request, QStringLiteral("{host}/demo/qrcode/%1.png").arg(QString::fromLatin1(QUrl::toPercentEncoding(scene))));
}

} // namespace

void registerMessageRoutes(RouteTable &table)
{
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
