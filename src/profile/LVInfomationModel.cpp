/*
 * Turns a profile reply into an LVInfomationModel and builds the body that saving the profile
 * sends. A reply is read in one pass by ModelMapper into the plain ProfileFields struct, and fill
 * then copies only the keys that really carry a value into the model through its setters, so each
 * copy raises the model's modified flag. ProfileSaveBody::build goes the other way: it rejects the
 * model at the first missing required text, and otherwise writes the fields into a JSON object
 * with defaults and normalised flags.
 */
#include "profile/LVInfomationModel.h"

#include "platform/modelmapper.h"

namespace {

// What a reply carries, read by the one mapper; each value that reads is then written through its setter.
struct ProfileFields
{
    QString avatar_url, user_name, location, admin_wx, wx_qrcode_url, weibo, weibo_name, phone, desc;
    qint64 gender = 0, identity = 0, is_binding_weibo = 0, is_show_phone = 0;
    QJsonArray covers;

    static const ModelMapper::Fields<ProfileFields> &modelFields()
    {
        using M = ProfileFields;
        // The table is a function-local static, so it is built once on first use. The JSON key
        // "description" maps to the field desc; every other key matches its field name.
        static const ModelMapper::Fields<M> fields{
            {"avatar_url", &M::avatar_url},
            {"user_name", &M::user_name},
            {"gender", &M::gender},
            {"location", &M::location},
            {"identity", &M::identity},
            {"admin_wx", &M::admin_wx},
            {"wx_qrcode_url", &M::wx_qrcode_url},
            {"is_binding_weibo", &M::is_binding_weibo},
            {"weibo", &M::weibo},
            {"weibo_name", &M::weibo_name},
            {"is_show_phone", &M::is_show_phone},
            {"phone", &M::phone},
            {"description", &M::desc},
            {"covers", &M::covers},
        };
        return fields;
    }
};

} // namespace

LVInfomationModel::LVInfomationModel(QObject *parent)
    : QObject(parent)
{}

LVInfomationModel *LVInfomationModel::fromJson(const QJsonValue &profile, QObject *parent)
{
    auto *model = new LVInfomationModel(parent);
    // Any non-object, such as an array or null, writes nothing, so the model keeps its defaults
    // and stays unmodified.
    if (profile.isObject())
        model->fill(profile.toObject());
    return model;
}

void LVInfomationModel::fill(const QJsonObject &profile)
{
    // Only the keys the reply carries with a value are written, each through its setter. A mistyped value writes
    // the property's default.
    const ProfileFields read = ModelMapper::map<ProfileFields>(profile);
    // A key counts only when it is present and not null. For example, {"phone": null} leaves phone
    // as it was, while {"phone": ""} writes an empty text.
    const auto has = [&profile](const char *key) {
        const auto found = profile.constFind(QLatin1String(key));
        return found != profile.constEnd() && !found->isNull() && !found->isUndefined();
    };
    if (has("avatar_url"))
        setAvatar_url(read.avatar_url);
    if (has("user_name"))
        setUser_name(read.user_name);
    if (has("gender"))
        setGender(read.gender);
    if (has("location"))
        setLocation(read.location);
    if (has("identity"))
        setIdentity(read.identity);
    if (has("admin_wx"))
        setAdmin_wx(read.admin_wx);
    if (has("wx_qrcode_url"))
        setWx_qrcode_url(read.wx_qrcode_url);
    if (has("is_binding_weibo"))
        setIs_binding_weibo(read.is_binding_weibo);
    if (has("weibo"))
        setWeibo(read.weibo);
    if (has("weibo_name"))
        setWeibo_name(read.weibo_name);
    if (has("is_show_phone"))
        setIs_show_phone(read.is_show_phone);
    if (has("phone"))
        setPhone(read.phone);
    if (has("description"))
        setDesc(read.desc);
    if (has("covers"))
        setCovers(read.covers);
}

QString ProfileSaveBody::defaultDescription()
{
    return QStringLiteral("捕捉光影，记录美好瞬间");
}

ProfileSaveBody ProfileSaveBody::build(const LVInfomationModel &model, bool showPhone)
{
    ProfileSaveBody result;
    // The entries hold references to the model's own strings, which live at least as long as this
    // call.
    const struct
    {
        const char *key;
        const QString &value;
        const char *message;
    } required[] = {
        {"avatar_url", model.avatar_url(), "您还未上传头像"},
        {"user_name", model.user_name(), "您还未填写昵称信息"},
        {"location", model.location(), "您还未填写地区"},
        {"admin_wx", model.admin_wx(), "您还未填写微信号"},
    };
    // All four required texts are checked before anything is written, so a failed result carries
    // an empty body.
    for (const auto &entry : required) {
        if (entry.value.isEmpty()) {
            result.failure = QString::fromUtf8(entry.message);
            return result;
        }
    }

    QJsonObject &body = result.body;
    // An empty cover list is left out of the body entirely.
    if (!model.covers().isEmpty())
        body.insert(QStringLiteral("covers"), model.covers());
    for (const auto &entry : required)
        body.insert(QLatin1String(entry.key), entry.value);
    if (!model.wx_qrcode_url().isEmpty())
        body.insert(QStringLiteral("wx_qrcode_url"), model.wx_qrcode_url());
    body.insert(QStringLiteral("description"), model.desc().isEmpty() ? defaultDescription() : model.desc());
    // The Weibo fields, including is_binding_weibo itself, are sent only when the value is exactly
    // 1; any other value leaves all three out.
    if (model.is_binding_weibo() == 1) {
        body.insert(QStringLiteral("is_binding_weibo"), 1);
        // A missing text goes as "" (a QJsonValue of a null QString is the empty text, never null).
        body.insert(QStringLiteral("weibo_name"), model.weibo_name());
        body.insert(QStringLiteral("weibo"), model.weibo());
    }
    // Gender and identity are reduced to 0 or 1, so a stored 2 is sent as 0. The phone switch
    // comes from the argument, not from the model's is_show_phone.
    body.insert(QStringLiteral("gender"), model.gender() == 1 ? 1 : 0);
    body.insert(QStringLiteral("is_show_phone"), showPhone ? 1 : 0);
    body.insert(QStringLiteral("identity"), model.identity() == 1 ? 1 : 0);
    return result;
}
