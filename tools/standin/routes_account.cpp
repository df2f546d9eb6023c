// Account requests: sign-in and sign-out, registration, password recovery and change, SMS codes, and the
// signed-in photographer's own account record.
//
// SMS codes: the stand-in sends no SMS. It accepts the fixed codes in smsCodes() for every phone
// number; any other code is refused with "验证码错误".

#include "demodata.h"
#include "routes.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

using standin::body;
using standin::text;

const QStringList &smsCodes()
{
    // "1234" is what the application's four-digit code field can send; "123456" serves scripts and
    // clients that use six-digit codes.
    static const QStringList codes{QStringLiteral("1234"), QStringLiteral("123456")};
    return codes;
}

bool isPhoneNumber(const QString &phone)
{
    // Needs a 1 followed by exactly ten digits: "13800000000" passes, while "1380000000" (ten
    // digits) and "+8613800000000" fail.
    static const QRegularExpression pattern(QStringLiteral("^1\\d{10}$"));
    return pattern.match(phone).hasMatch();
}

bool isMd5Hex(const QString &text)
{
    // Accepts hex digits in either case; callers lower-case the value before they store it, so
    // stored passwords compare the same whatever case the client sends.
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-fA-F]{32}$"));
    return pattern.match(text).hasMatch();
}

// Keys that "api/p/user/modify" never changes.
bool isProtectedField(const QString &key)
{
    static const QStringList keys{QStringLiteral("id"), QStringLiteral("token"), QStringLiteral("phone"),
                                  QStringLiteral("pwd")};
    return keys.contains(key);
}

StandinReply login(const StandinRequest &request, DemoStore &store)
{
    // A missing phone or password is a malformed request. A wrong pair gets one message whether
    // the phone or the password is wrong. On success the record goes through
    // DemoStore::publicRecord before it is sent.
    const QJsonObject in = body(request);
    const QString phone = text(in, QStringLiteral("phone"));
    const QString pwd = text(in, QStringLiteral("pwd"));
    if (phone.isEmpty() || pwd.isEmpty())
        return StandinReply::failure(standin::badRequestMessage());
    if (!store.checkPassword(phone, pwd))
        return StandinReply::failure(QStringLiteral("账号或密码错误"));
    return StandinReply::success(DemoStore::publicRecord(store.accountByPhone(phone)));
}

StandinReply logout(const StandinRequest &, DemoStore &)
{
    // Tokens of the demo accounts are fixed so that a run of the application stays signed in across
    // restarts of the stand-in; signing out therefore invalidates nothing.
    return StandinReply::success(QStringLiteral("退出成功"));
}

StandinReply smsRegister(const StandinRequest &request, DemoStore &store)
{
    // Checks only the number's form and whether it is already registered; no code is made or kept,
    // because registerAccount accepts the fixed codes for every number.
    const QString phone = text(body(request), QStringLiteral("phone"));
    if (!isPhoneNumber(phone))
        return StandinReply::failure(QStringLiteral("请输入正确的手机号"));
    if (!store.accountByPhone(phone).isEmpty())
        return StandinReply::failure(QStringLiteral("该手机号已注册"));
    return StandinReply::success(QStringLiteral("验证码已发送"));
}

StandinReply smsResetPassword(const StandinRequest &request, DemoStore &store)
{
    // The reverse of smsRegister: here the number must already belong to an account.
    const QString phone = text(body(request), QStringLiteral("phone"));
    if (!isPhoneNumber(phone))
        return StandinReply::failure(QStringLiteral("请输入正确的手机号"));
    if (store.accountByPhone(phone).isEmpty())
        return StandinReply::failure(QStringLiteral("该手机号未注册"));
    return StandinReply::success(QStringLiteral("验证码已发送"));
}

StandinReply registerAccount(const StandinRequest &request, DemoStore &store)
{
    const QJsonObject in = body(request);
    const QString phone = text(in, QStringLiteral("phone"));
    const QString pwd = text(in, QStringLiteral("pwd"));
    const QString code = text(in, QStringLiteral("code"));
    // The order of the checks decides the message a client sees. A missing field, or a pwd that is
    // not 32 hex digits, is a bad request before anything else is checked; phone "123" with a
    // valid pwd and a wrong code gets the phone message, not the code one.
    if (phone.isEmpty() || pwd.isEmpty() || code.isEmpty() || !isMd5Hex(pwd))
        return StandinReply::failure(standin::badRequestMessage());
    if (!isPhoneNumber(phone))
        return StandinReply::failure(QStringLiteral("请输入正确的手机号"));
    if (!smsCodes().contains(code))
        return StandinReply::failure(QStringLiteral("验证码错误"));
    if (!store.accountByPhone(phone).isEmpty())
        return StandinReply::failure(QStringLiteral("该手机号已注册"));

    // Only these keys from the body are kept. register_source becomes 0 when it is absent or not a
    // number, and identity is added only when it is numeric, so any other body key never reaches
    // the store.
    QJsonObject record{
        {QStringLiteral("phone"), phone},
        {QStringLiteral("pwd"), pwd.toLower()},
        {QStringLiteral("register_source"), in.value(QStringLiteral("register_source")).toInt(0)},
    };
    const QJsonValue identity = in.value(QStringLiteral("identity"));
    if (identity.isDouble())
        record.insert(QStringLiteral("identity"), identity.toInt());
    return StandinReply::success(DemoStore::publicRecord(store.addAccount(record)));
}

StandinReply resetPassword(const StandinRequest &request, DemoStore &store)
{
    const QJsonObject in = body(request);
    const QString phone = text(in, QStringLiteral("phone"));
    const QString pwd = text(in, QStringLiteral("pwd"));
    const QString code = text(in, QStringLiteral("code"));
    // Unlike registerAccount, the phone's form is not checked here; a malformed number finds no
    // account and gets the not-registered message.
    if (phone.isEmpty() || pwd.isEmpty() || code.isEmpty() || !isMd5Hex(pwd))
        return StandinReply::failure(standin::badRequestMessage());
    if (!smsCodes().contains(code))
        return StandinReply::failure(QStringLiteral("验证码错误"));
    const QJsonObject account = store.accountByPhone(phone);
    if (account.isEmpty())
        return StandinReply::failure(QStringLiteral("该手机号未注册"));
    // The account is addressed by its stored id, and pwd is the only key passed as a change.
    store.updateAccount(account.value(QStringLiteral("id")).toInteger(), {{QStringLiteral("pwd"), pwd.toLower()}});
    return StandinReply::success(QStringLiteral("修改成功"));
}

StandinReply modifyPassword(const StandinRequest &request, DemoStore &store)
{
    const QJsonObject in = body(request);
    const QString oldPwd = text(in, QStringLiteral("old_pwd"));
    const QString newPwd = text(in, QStringLiteral("new_pwd"));
    // The old password only has to be non-empty, while the new one must be 32 hex digits. The
    // comparison below ignores case, so an upper-case hex form of the stored digest matches.
    if (oldPwd.isEmpty() || !isMd5Hex(newPwd))
        return StandinReply::failure(standin::badRequestMessage());
    // The route is registered without Access::Public under api/p/, so the server has already
    // answered 401 to requests without a known token before this runs.
    const QJsonObject account = standin::signedInAccount(request, store);
    if (account.value(QStringLiteral("pwd")).toString().compare(oldPwd, Qt::CaseInsensitive) != 0)
        return StandinReply::failure(QStringLiteral("原密码错误"));
    store.updateAccount(account.value(QStringLiteral("id")).toInteger(), {{QStringLiteral("pwd"), newPwd.toLower()}});
    return StandinReply::success(QStringLiteral("修改成功"));
}

StandinReply details(const StandinRequest &request, DemoStore &store)
{
    // A body that is present but not an object is refused, while an empty body returns the full
    // public record.
    if (standin::hasUnreadableBody(request))
        return StandinReply::failure(standin::badRequestMessage());
    const QJsonObject record = DemoStore::publicRecord(standin::signedInAccount(request, store));
    const QJsonObject in = body(request);
    if (!in.contains(QStringLiteral("onlyFields")))
        return StandinReply::success(record);
    const QJsonValue fields = in.value(QStringLiteral("onlyFields"));
    if (!fields.isArray())
        return StandinReply::failure(standin::badRequestMessage());
    QJsonObject selected;
    // A name the record lacks is skipped silently, and a non-string entry turns into an empty
    // name: ["user_name", 5, "nope"] gives an object with user_name alone, if the record has that
    // key.
    for (const QJsonValue &field : fields.toArray()) {
        const QString name = field.toString();
        if (record.contains(name))
            selected.insert(name, record.value(name));
    }
    return StandinReply::success(selected);
}

StandinReply modify(const StandinRequest &request, DemoStore &store)
{
    // Unlike details, an empty body is refused here as well, because an empty body is not a JSON
    // object.
    if (!request.json.isObject())
        return StandinReply::failure(standin::badRequestMessage());
    const QJsonObject in = body(request);
    QJsonObject changes;
    // Only plain values pass. Protected keys, nested objects and every array except covers are
    // dropped without notice: {"user_name":"A","pwd":"x","tags":[1],"covers":["u"]} changes
    // user_name and covers only. A body whose keys are all dropped still answers success with
    // nothing changed.
    for (auto it = in.begin(); it != in.end(); ++it) {
        // The covers are the one list a profile keeps.
        const bool covers = it.key() == QLatin1String("covers") && it.value().isArray();
        if (isProtectedField(it.key()) || it.value().isObject() || (it.value().isArray() && !covers))
            continue;
        changes.insert(it.key(), it.value());
    }
    const QJsonObject account = standin::signedInAccount(request, store);
    store.updateAccount(account.value(QStringLiteral("id")).toInteger(), changes);
    return StandinReply::success(QStringLiteral("修改成功"));
}

// The public page of a photographer by id: the public fields of the account, its covers, its public works and its sets,
// whether the viewer follows it, and its follower counts; never money, receiving accounts or identity papers. Only
// the account itself also gets its session token back.
QJsonObject photographerDictionary(const QJsonObject &account, qint64 viewer, DemoStore &store)
{
    const qint64 id = account.value(QStringLiteral("id")).toInteger();
    // Reads key first and falls back to the other name only when key is absent or null; an empty
    // string under key is kept as it is.
    auto first = [&](const QString &key, const QString &fallback) {
        const QJsonValue value = account.value(key);
        return value.isUndefined() || value.isNull() ? account.value(fallback) : value;
    };
    QJsonObject page;
    for (const QString &key : {QStringLiteral("id"), QStringLiteral("user_name"), QStringLiteral("avatar_url"),
                               QStringLiteral("location"), QStringLiteral("gender"), QStringLiteral("identity"),
                               QStringLiteral("is_v"), QStringLiteral("is_verify"), QStringLiteral("phone"),
                               QStringLiteral("is_show_phone"), QStringLiteral("weibo"), QStringLiteral("weibo_name"),
                               QStringLiteral("is_binding_weibo"), QStringLiteral("fans_count"),
                               QStringLiteral("follow_count")}) {
        const QJsonValue value = account.value(key);
        // An absent key is written as null, so the page always carries all fifteen of these keys.
        page.insert(key, value.isUndefined() ? QJsonValue() : value);
    }
    page.insert(QStringLiteral("description"), first(QStringLiteral("description"), QStringLiteral("introduction")));
    page.insert(QStringLiteral("admin_wx"), first(QStringLiteral("admin_wx"), QStringLiteral("wechat_id")));
    // wx and admin_wx get the same value from the same lookup.
    page.insert(QStringLiteral("wx"), first(QStringLiteral("admin_wx"), QStringLiteral("wechat_id")));
    page.insert(QStringLiteral("wx_qrcode_url"), first(QStringLiteral("wx_qrcode_url"), QStringLiteral("wechat_qr_url")));
    QJsonValue covers = account.value(QStringLiteral("covers"));
    // An absent or empty covers list falls back to cover_urls, and when neither is an array the
    // page gets an empty array, not null.
    if (!covers.isArray() || covers.toArray().isEmpty())
        covers = account.value(QStringLiteral("cover_urls"));
    page.insert(QStringLiteral("covers"), covers.isArray() ? covers : QJsonArray());

    // The home page is the photographer's public showcase: the public works alone, whoever looks, the owner too
    // (who keeps the others in the works list); an order's work is among them once the customer allows it.
    QJsonArray works;
    for (const QJsonValue &w : store.list(QStringLiteral("works"), QStringLiteral("works"))) {
        const QJsonObject work = w.toObject();
        if (demo::workOwner(work) != id || !demo::isPublicWork(work))
            continue;
        works.append(QJsonObject{{QStringLiteral("id"), work.value(QStringLiteral("id"))},
                                 {QStringLiteral("title"), work.value(QStringLiteral("title"))},
                                 {QStringLiteral("cover_url"), work.value(QStringLiteral("cover_url"))},
                                 {QStringLiteral("createdAt"), work.value(QStringLiteral("createdAt"))},
                                 {QStringLiteral("read_count"), work.value(QStringLiteral("read_count"))}});
    }
    page.insert(QStringLiteral("works"), works);
    QJsonArray series;
    for (const QJsonValue &v : store.list(QStringLiteral("sets"), QStringLiteral("series"))) {
        const QJsonObject set = v.toObject();
        // A set is left out only when is_delete is exactly 1; a set without is_delete reads as 0
        // and is shown.
        if (demo::recordId(set, QStringLiteral("user_id")) == id && set.value(QStringLiteral("is_delete")).toInteger(0) != 1)
            series.append(set);
    }
    page.insert(QStringLiteral("series"), series);

    bool following = false;
    // Every follow row is scanned. A signed-out viewer arrives as id 0 (see photographer), so only
    // rows whose follower_id reads as 0 could mark such a viewer as following.
    for (const QJsonValue &row : store.list(QStringLiteral("notifications"), QStringLiteral("follow_users")))
        if (demo::recordId(row.toObject(), QStringLiteral("follower_id")) == viewer
            && demo::recordId(row.toObject(), QStringLiteral("user_id")) == id)
            following = true;
    page.insert(QStringLiteral("is_follow"), following ? 1 : 0);
    // The token is returned only when the viewer's own id equals the page's id.
    if (viewer == id)
        page.insert(QStringLiteral("token"), account.value(QStringLiteral("token")));
    return page;
}

StandinReply photographer(const StandinRequest &request, DemoStore &store)
{
    const QJsonObject in = body(request);
    // The id may come as a number or as text, because text() turns numbers into decimal: "12", 12
    // and 12.0 all give 12, while 12.5 becomes "12.5", which toLongLong rejects with a bad
    // request.
    const QString idText = text(in, QStringLiteral("id"));
    bool ok = false;
    const qint64 id = idText.toLongLong(&ok);
    if (!ok)
        return StandinReply::failure(standin::badRequestMessage());
    const QJsonObject account = store.accountById(id);
    if (account.isEmpty())
        return StandinReply::failure(QStringLiteral("用户不存在"));
    // The route is public, so a request without a known token gets an empty account here, and its
    // id reads as 0.
    const qint64 viewer = standin::signedInAccount(request, store).value(QStringLiteral("id")).toInteger();
    return demo::ok(request, photographerDictionary(account, viewer, store));
}

// The cloud storage's upload token, issued by the server for the signed-in photographer.
StandinReply uploadToken(const StandinRequest &, DemoStore &store)
{
    return StandinReply::success(QJsonObject{{QStringLiteral("token"), standin::issueUploadToken(store)}});
}

} // namespace

void registerAccountRoutes(RouteTable &table)
{
    using Access = RouteTable::Access;
    // These three are under api/p/ but marked Public, because a caller has no token before signing
    // in, registering or resetting a password.
    table.add(QStringLiteral("api/p/user/login"), login, Access::Public);
    table.add(QStringLiteral("api/p/user/register"), registerAccount, Access::Public);
    table.add(QStringLiteral("api/p/user/reset/password"), resetPassword, Access::Public);
    // With Access::Default under api/p/, these routes need a known token before their handlers
    // run.
    table.add(QStringLiteral("api/p/user/logout"), logout);
    table.add(QStringLiteral("api/p/user/modify/password"), modifyPassword);
    table.add(QStringLiteral("api/p/user/details"), details);
    table.add(QStringLiteral("api/p/user/modify"), modify);
    table.add(QStringLiteral("api/p/user/plaza/photographer"), photographer, Access::Public);
    // The lumvane/ paths lie outside api/p/, so with Access::Default they need no session; even a
    // request without a token is issued an upload token or an SMS answer.
    table.add(QStringLiteral("lumvane/qiniu/uptoken"), uploadToken);
    table.add(QStringLiteral("lumvane/sms/register"), smsRegister);
    table.add(QStringLiteral("lumvane/sms/reset/password"), smsResetPassword);
}
