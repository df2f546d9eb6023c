// The discovery plaza (latest and hot works with paging, banners), the web host's points pages and the texts of the
// help popups. Plaza works are the public works of the "works" document; "discovery" (data/discovery.json) holds the
// banners, "tips" (data/tips.json) the help texts by the last part of their path.
//
// The points pages: GET "score/index?token=<session token>" shows the points ("score") of that token's account and
// links to "score/rule", which links on to "score/record". The token travels in the query only, which the request log
// leaves out.

#include "demodata.h"

#include <algorithm>

namespace {

using standin::body;
using standin::text;

// Every malformed-request branch in this file answers through this helper, so all of them carry
// the same shared bad-request message.
StandinReply bad()
{
    return StandinReply::failure(standin::badRequestMessage());
}

// Only the listed fields are copied into the plaza's view of a work. Each content entry is
// narrowed to its type, url and content strings, and favor_count and read_count fall back to 0
// when they are missing or not whole numbers.
QJsonObject plazaItem(const QJsonObject &work)
{
    QJsonArray content;
    for (const QJsonValue &item : work.value(QStringLiteral("content")).toArray()) {
        const QJsonObject i = item.toObject();
        content.append(QJsonObject{{QStringLiteral("type"), i.value(QStringLiteral("type")).toString()},
                                   {QStringLiteral("url"), i.value(QStringLiteral("url")).toString()},
                                   {QStringLiteral("content"), i.value(QStringLiteral("content")).toString()}});
    }
    // When the work has no embedded author object, a minimal one is built from the work's user_id
    // and the avatar_url of its photographer object, so every item answers some author object.
    QJsonObject author = work.value(QStringLiteral("author")).toObject();
    if (author.isEmpty()) {
        const QJsonObject p = work.value(QStringLiteral("photographer")).toObject();
        author = {{QStringLiteral("id"), work.value(QStringLiteral("user_id"))}, {QStringLiteral("avatar_url"), p.value(QStringLiteral("avatar_url"))}};
    }
    return {{QStringLiteral("id"), work.value(QStringLiteral("id"))},
            {QStringLiteral("title"), work.value(QStringLiteral("title"))},
            {QStringLiteral("cover_url"), work.value(QStringLiteral("cover_url"))},
            {QStringLiteral("favor_count"), work.value(QStringLiteral("favor_count")).toInteger(0)},
            {QStringLiteral("read_count"), work.value(QStringLiteral("read_count")).toInteger(0)},
            {QStringLiteral("content"), content},
            {QStringLiteral("author"), author},
            {QStringLiteral("category_id"), work.value(QStringLiteral("category_id"))},
            {QStringLiteral("createdAt"), work.value(QStringLiteral("createdAt"))}};
}

// {"cid": category (0 or -1, as the app sends it, = every category), "location", "page_num", "page_size"}.
StandinReply plaza(const StandinRequest &request, DemoStore &store, bool hot)
{
    const QJsonObject in = body(request);
    // A cid that parses as an id is used as a filter. A cid that is a string but does not parse is
    // still accepted and then filters nothing. A missing or non-string cid that does not parse
    // makes the request bad.
    const auto cid = demo::idOf(in.value(QStringLiteral("cid")));
    const auto page = demo::page(in);
    if (!page || (!cid && !in.value(QStringLiteral("cid")).isString()))
        return bad();
    const QString location = text(in, QStringLiteral("location")).trimmed();
    QList<QJsonObject> items;
    for (const QJsonValue &w : store.list(QStringLiteral("works"), QStringLiteral("works"))) {
        const QJsonObject work = w.toObject();
        if (!demo::isPublicWork(work))
            continue;
        // Only a positive cid filters by category. 0 and -1 keep works of every category, as the
        // app sends them.
        if (cid && *cid > 0 && demo::recordId(work, QStringLiteral("category_id")) != *cid)
            continue;
        // The location is a substring match on the owner's account location, after trimming the
        // request's text. A work whose owner is not found has an empty location, so it drops out
        // whenever a location is given.
        if (!location.isEmpty()) {
            const QJsonObject owner = store.accountById(demo::recordId(work, QStringLiteral("user_id")));
            if (!owner.value(QStringLiteral("location")).toString().contains(location))
                continue;
        }
        items.append(work);
    }
    // The stable sort keeps store order among ties. Hot orders by read_count, highest first;
    // latest orders by parsed createdAt, newest first. For example, read counts 5, 9, 5 come out
    // as 9, 5, 5, with the two 5s in their original order.
    std::stable_sort(items.begin(), items.end(), [hot](const QJsonObject &a, const QJsonObject &b) {
        if (hot)
            return a.value(QStringLiteral("read_count")).toInteger() > b.value(QStringLiteral("read_count")).toInteger();
        return demo::dateOf(a.value(QStringLiteral("createdAt")).toString())
               > demo::dateOf(b.value(QStringLiteral("createdAt")).toString());
    });
    // Every match is converted before paging, so totalCount is the number of all matches and not
    // the size of the returned page.
    QJsonArray all;
    for (const QJsonObject &item : items)
        all.append(plazaItem(item));
    return demo::okWith(request, demo::pageOf(all, *page),
                        {{QStringLiteral("pager"), QJsonObject{{QStringLiteral("totalCount"), all.size()},
                                                               {QStringLiteral("pageNum"), page->number},
                                                               {QStringLiteral("pageSize"), page->size}}}});
}

StandinReply latestWorks(const StandinRequest &r, DemoStore &s)
{
    return plaza(r, s, false);
}
StandinReply hotWorks(const StandinRequest &r, DemoStore &s)
{
    return plaza(r, s, true);
}

// The list leaves out each banner's "body". The full banner, body included, comes from
// bannerDetails.
StandinReply banners(const StandinRequest &request, DemoStore &store)
{
    QJsonArray out;
    for (const QJsonValue &b : store.list(QStringLiteral("discovery"), QStringLiteral("banners"))) {
        QJsonObject banner = b.toObject();
        banner.remove(QStringLiteral("body"));
        out.append(banner);
    }
    return demo::ok(request, out);
}

StandinReply bannerDetails(const StandinRequest &request, DemoStore &store)
{
    // The id comes from the JSON body. A missing or unparsable id is a bad request, while a
    // well-formed id that no banner has gets the not-found failure.
    const auto id = demo::idOf(body(request).value(QStringLiteral("id")));
    if (!id)
        return bad();
    const QJsonArray list = store.list(QStringLiteral("discovery"), QStringLiteral("banners"));
    const qsizetype index = demo::indexOf(list, *id);
    if (index < 0)
        return StandinReply::failure(QStringLiteral("数据不存在"));
    return demo::ok(request, list.at(index));
}

StandinReply tip(const StandinRequest &request, DemoStore &store)
{
    // The last path segment selects the text, e.g. "api/p/tips/getTaskTips" looks up
    // "getTaskTips". A missing entry, or one that is not an object, reads as empty and answers
    // not-found.
    const QString name = request.path.section(QLatin1Char('/'), -1);
    const QJsonObject tip = store.object(QStringLiteral("tips")).value(QStringLiteral("tips")).toObject().value(name).toObject();
    if (tip.isEmpty())
        return StandinReply::failure(QStringLiteral("数据不存在"));
    return demo::ok(request, tip);
}

// Only the title is HTML-escaped. The body is inserted as given, so any account data placed into a
// body must be escaped by the caller, as scoreIndex does with user_name.
StandinReply page(const QString &title, const QString &body)
{
    const QString html = QStringLiteral("<!doctype html><html lang=\"zh\"><head><meta charset=\"utf-8\">"
                                        "<meta name=\"viewport\" content=\"width=device-width\">"
                                        "<title>%1</title></head><body>%2</body></html>")
                             .arg(title.toHtmlEscaped(), body);
    return StandinReply::raw(html.toUtf8(), "text/html; charset=utf-8");
}

StandinReply scoreIndex(const StandinRequest &request, DemoStore &store)
{
    // The token is read fully decoded from the query. A missing or unknown token finds no account
    // and still answers an HTML page, the login-expired one, rather than a JSON failure.
    const QString token = request.query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
    const QJsonObject account = store.accountByToken(token);
    if (account.isEmpty())
        return page(QStringLiteral("我的积分"), QStringLiteral("<h1>我的积分</h1><p>登录已失效，请重新登录</p>"));
    const QString name = account.value(QStringLiteral("user_name")).toString().toHtmlEscaped();
    // An account without a whole-number score shows 0.
    const qint64 score = account.value(QStringLiteral("score")).toInteger(0);
    return page(QStringLiteral("我的积分"),
                QStringLiteral("<h1>我的积分</h1><p>%1</p><p id=\"score\">当前积分：%2</p>"
                               "<p><a href=\"/score/rule\">积分规则</a></p>")
                    .arg(name)
                    .arg(score));
}

// The rule and record pages are fixed texts that ignore both the request and the store.
StandinReply scoreRule(const StandinRequest &, DemoStore &)
{
    return page(QStringLiteral("积分规则"),
                QStringLiteral("<h1>积分规则</h1><p>完成任务、发布作品和收到好评都能获得积分。</p>"
                               "<p><a href=\"/score/record\">积分记录</a></p>"));
}

StandinReply scoreRecord(const StandinRequest &, DemoStore &)
{
    return page(QStringLiteral("积分记录"), QStringLiteral("<h1>积分记录</h1><p>发布作品 +10</p><p>完善资料 +20</p>"));
}

} // namespace

void registerDiscoveryRoutes(RouteTable &table)
{
    table.add(QStringLiteral("api/p/plaza/work/p/list"), latestWorks);
    table.add(QStringLiteral("api/p/plaza/work/p/top/list"), hotWorks);
    table.add(QStringLiteral("api/p/plaza/sys/article/list"), banners);
    table.add(QStringLiteral("api/p/plaza/sys/article/details"), bannerDetails);
    // The points pages are registered with public access, while the other routes here take the
    // table's default.
    table.add(QStringLiteral("score/index"), scoreIndex, RouteTable::Access::Public);
    table.add(QStringLiteral("score/rule"), scoreRule, RouteTable::Access::Public);
    table.add(QStringLiteral("score/record"), scoreRecord, RouteTable::Access::Public);
    // Each listed name gets its own route under "api/p/tips/", and all of them share tip, which
    // picks the text by that same last segment.
    for (const char *name : {"getWorkManageTips", "getTaskTips", "getSeriesManageTips", "getPriceSettingTips",
                             "getDepositSettingTips", "personalWalletTips", "bindWXTips", "wenxinTips", "entryOrderTips"})
        table.add(QStringLiteral("api/p/tips/") + QLatin1String(name), tip);
}
