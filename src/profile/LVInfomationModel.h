#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <functional>

// The editable copy of the signed-in photographer's public profile. The profile editor builds it from its last
// loaded reply and hands the one instance to every field editor, which write into it directly (through the setters
// or QObject::setProperty with the property's name).
//
// Dirty flag: every write of a property, also one that assigns the value already held, raises isModify. Building
// from a reply writes the properties as well, so a freshly built model is modified until its owner clears the flag.
//
// Texts that the reply did not carry (absent or null) stay null: "missing" and "empty" can differ where they are
// shown.
class LVInfomationModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString avatar_url READ avatar_url WRITE setAvatar_url)
    Q_PROPERTY(QString user_name READ user_name WRITE setUser_name)
    Q_PROPERTY(qint64 gender READ gender WRITE setGender)
    Q_PROPERTY(QString location READ location WRITE setLocation)
    Q_PROPERTY(qint64 identity READ identity WRITE setIdentity)
    Q_PROPERTY(QString admin_wx READ admin_wx WRITE setAdmin_wx)
    Q_PROPERTY(QString wx_qrcode_url READ wx_qrcode_url WRITE setWx_qrcode_url)
    Q_PROPERTY(qint64 is_binding_weibo READ is_binding_weibo WRITE setIs_binding_weibo)
    Q_PROPERTY(QString weibo READ weibo WRITE setWeibo)
    Q_PROPERTY(QString weibo_name READ weibo_name WRITE setWeibo_name)
    Q_PROPERTY(qint64 is_show_phone READ is_show_phone WRITE setIs_show_phone)
    Q_PROPERTY(QString phone READ phone WRITE setPhone)
    Q_PROPERTY(QString desc READ desc WRITE setDesc)
    Q_PROPERTY(QJsonArray covers READ covers WRITE setCovers)
    Q_PROPERTY(bool isModify READ isModify WRITE setIsModify)

public:
    explicit LVInfomationModel(QObject *parent = nullptr);

    // A model built from a profile dictionary: each property from the key of its own name, `desc` from
    // "description". Absent or null keys are not written; a value of the wrong type writes the property's default.
    // Not an object: a model with defaults only. The model is modified when any property was written.
    static LVInfomationModel *fromJson(const QJsonValue &profile, QObject *parent = nullptr);

    // Writes every property the profile carries into this model, as fromJson does.
    void fill(const QJsonObject &profile);

    const QString &avatar_url() const { return m_avatar_url; }
    const QString &user_name() const { return m_user_name; }
    qint64 gender() const { return m_gender; }             // 1 male, anything else female
    const QString &location() const { return m_location; } // "省 市", or "海外"
    qint64 identity() const { return m_identity; }         // 0 photographer, 1 amateur
    const QString &admin_wx() const { return m_admin_wx; } // the WeChat id
    const QString &wx_qrcode_url() const { return m_wx_qrcode_url; }
    qint64 is_binding_weibo() const { return m_is_binding_weibo; }
    const QString &weibo() const { return m_weibo; } // personal domain, or the Weibo number
    const QString &weibo_name() const { return m_weibo_name; }
    qint64 is_show_phone() const { return m_is_show_phone; }
    const QString &phone() const { return m_phone; }
    const QString &desc() const { return m_desc; } // the introduction ("description")
    // The home-page covers in display order: {"id", "url"} objects (plain URL texts are kept as they come).
    const QJsonArray &covers() const { return m_covers; }
    bool isModify() const { return m_isModify; }

    void setAvatar_url(const QString &value) { assign(m_avatar_url, value); }
    void setUser_name(const QString &value) { assign(m_user_name, value); }
    void setGender(qint64 value) { assign(m_gender, value); }
    void setLocation(const QString &value) { assign(m_location, value); }
    void setIdentity(qint64 value) { assign(m_identity, value); }
    void setAdmin_wx(const QString &value) { assign(m_admin_wx, value); }
    void setWx_qrcode_url(const QString &value) { assign(m_wx_qrcode_url, value); }
    void setIs_binding_weibo(qint64 value) { assign(m_is_binding_weibo, value); }
    void setWeibo(const QString &value) { assign(m_weibo, value); }
    void setWeibo_name(const QString &value) { assign(m_weibo_name, value); }
    void setIs_show_phone(qint64 value) { assign(m_is_show_phone, value); }
    void setPhone(const QString &value) { assign(m_phone, value); }
    void setDesc(const QString &value) { assign(m_desc, value); }
    void setCovers(const QJsonArray &value) { assign(m_covers, value); }
    // Writing the flag itself is no change of the profile.
    void setIsModify(bool modify) { m_isModify = modify; }

private:
    template<typename T> void assign(T &member, const T &value)
    {
        member = value;
        m_isModify = true;
    }

    QString m_avatar_url;
    QString m_user_name;
    qint64 m_gender = 0;
    QString m_location;
    qint64 m_identity = 0;
    QString m_admin_wx;
    QString m_wx_qrcode_url;
    qint64 m_is_binding_weibo = 0;
    QString m_weibo;
    QString m_weibo_name;
    qint64 m_is_show_phone = 0;
    QString m_phone;
    QString m_desc;
    QJsonArray m_covers;
    bool m_isModify = false;
};

// The body that saving the profile posts to "api/p/user/modify", built from the model and the phone switch. The
// four required texts are checked in this order: avatar, nickname, area, WeChat id; the first that is missing or
// empty names the message to show, and then there is no body.
struct ProfileSaveBody
{
    QJsonObject body; // empty when a check failed
    QString failure;  // the message of the first failed check; empty when the body is complete

    bool isValid() const { return failure.isEmpty(); }

    static ProfileSaveBody build(const LVInfomationModel &model, bool showPhone);

    // The introduction saved when the photographer wrote none.
    static QString defaultDescription();
};

// A screen that edits the profile model in place. Before such a screen shows, the profile editor hands it the one
// model it edits (written directly, never copied) and a callback to call with true when the profile editor should
// show the model again (with false, or never, when it need not). A screen the editor opens with a title of its
// choosing (the nickname editor: "昵称") gets that too.
class LVInfomationEditing
{
public:
    virtual ~LVInfomationEditing() = default;
    virtual void setInfomationModel(LVInfomationModel *model) = 0;
    virtual void setInfomationRefresh(std::function<void(bool refresh)> needRefresh) = 0;
    virtual void setInfomationTitle(const QString &title) { Q_UNUSED(title); }
};
