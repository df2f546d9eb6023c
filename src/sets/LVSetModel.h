#pragma once

#include "platform/modelmapper.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

// One set (photo package) of a photographer, as the server keeps it. Texts that the server did not send stay null;
// the price and the deposit are whole yuan on the wire and integer cents here. The model carries a dirty flag for
// the set editor: once addObserver() has started tracking, every setter call (also one that assigns the value
// already held) raises isModify(). Mapping a reply fills the members directly and never raises it.
class LVSetModel
{
public:
    LVSetModel();

    // A model from one set object, or models from an array of them (items that are not objects are left out).
    static LVSetModel fromJson(const QJsonValue &set);
    static QList<LVSetModel> listFromJson(const QJsonValue &sets);

    // Starts dirty tracking; calling it again changes nothing.
    void addObserver();
    bool isObserving() const { return m_observing; }
    bool isModify() const { return m_isModify; }
    // Writes the flag itself: this is no change of the set.
    void setIsModify(bool modify) { m_isModify = modify; }

#define LV_SET_FIELD(Type, name, setter)                                                                               \
public:                                                                                                                \
    const Type &name() const { return m_##name; }                                                                      \
    void setter(const Type &value)                                                                                     \
    {                                                                                                                  \
        m_##name = value;                                                                                              \
        _didSet();                                                                                                     \
    }                                                                                                                  \
                                                                                                                       \
private:                                                                                                               \
    Type m_##name

public:
    // "id", as decimal text.
    const QString &_id() const { return m_id; }
    void set_id(const QString &value)
    {
        m_id = value;
        _didSet();
    }

    // The price in cents.
    const qint64 &price() const { return m_price; }
    void setPrice(const qint64 &value)
    {
        m_price = value;
        m_priceSent = QJsonValue(QJsonValue::Undefined);
        _didSet();
    }
    // The price as a screen shows it: none while it is the one the server sent as a number that no amount of cents
    // holds (1e20), which the model holds as 0; a screen shows no number for it rather than a wrong one.
    std::optional<qint64> shownPrice() const;

    // The deposit in cents, and as a screen shows it (as shownPrice()).
    const qint64 &deposit() const { return m_deposit; }
    void setDeposit(const qint64 &value)
    {
        m_deposit = value;
        m_depositSent = QJsonValue(QJsonValue::Undefined);
        _didSet();
    }
    std::optional<qint64> shownDeposit() const;

    // The photo, retouch, outfit and album counts as a screen shows them: while a count is the one the server sent,
    // its whole number never below 0, or none for one too large to hold (1e19), which the model holds as 0; a count
    // set since is shown as it is.
    std::optional<qint64> shownPhoto_num() const { return _shownCount(m_photo_num, m_photo_numSent, m_countsRead[0]); }
    std::optional<qint64> shownModify_num() const { return _shownCount(m_modify_num, m_modify_numSent, m_countsRead[1]); }
    std::optional<qint64> shownDress_num() const { return _shownCount(m_dress_num, m_dress_numSent, m_countsRead[2]); }
    std::optional<qint64> shownAlbum_num() const { return _shownCount(m_album_num, m_album_numSent, m_countsRead[3]); }

private:
    static std::optional<qint64> _shownCount(qint64 held, const QJsonValue &sent, qint64 read);
    void _noteSentCounts();

    QString m_id;
    qint64 m_price = 0;
    QJsonValue m_priceSent{QJsonValue::Undefined};   // "price" as the server sent it
    qint64 m_deposit = 0;                            // cents
    QJsonValue m_depositSent{QJsonValue::Undefined};
    // The counts as the server sent them, and what the model read from them.
    QJsonValue m_photo_numSent{QJsonValue::Undefined};
    QJsonValue m_modify_numSent{QJsonValue::Undefined};
    QJsonValue m_dress_numSent{QJsonValue::Undefined};
    QJsonValue m_album_numSent{QJsonValue::Undefined};
    qint64 m_countsRead[4] = {0, 0, 0, 0};
    LV_SET_FIELD(QString, user_id, setUser_id);              // the owner
    LV_SET_FIELD(QString, name, setName);
    LV_SET_FIELD(QString, desc, setDesc);                    // "description": the reminder for the customer
    LV_SET_FIELD(QString, cover_url, setCover_url);
    LV_SET_FIELD(QString, price_decorate, setPrice_decorate);
    LV_SET_FIELD(QString, other_product, setOther_product);
    LV_SET_FIELD(QString, unsubscribe_policy, setUnsubscribe_policy);
    LV_SET_FIELD(qint64, work_time, setWork_time) = 0;       // duration index 0..4
    LV_SET_FIELD(qint64, category_id, setCategory_id) = 0;
    LV_SET_FIELD(qint64, cid, setCid) = 0;
    LV_SET_FIELD(qint64, photo_num, setPhoto_num) = 0;
    LV_SET_FIELD(qint64, modify_num, setModify_num) = 0;
    LV_SET_FIELD(qint64, dress_num, setDress_num) = 0;
    LV_SET_FIELD(qint64, is_makeup, setIs_makeup) = 0;
    LV_SET_FIELD(qint64, is_choose, setIs_choose) = 0;
    LV_SET_FIELD(QString, remarks, setRemarks);
    LV_SET_FIELD(qint64, sequence, setSequence) = 0;
    LV_SET_FIELD(qint64, order_count, setOrder_count) = 0;
    LV_SET_FIELD(qint64, evaluate_count, setEvaluate_count) = 0;
    LV_SET_FIELD(qint64, read_count, setRead_count) = 0;
    LV_SET_FIELD(qint64, album_num, setAlbum_num) = 0;
    LV_SET_FIELD(qint64, refund_type, setRefund_type) = 0;   // 1 strict, else lenient
    LV_SET_FIELD(qint64, give_type, setGive_type) = 0;       // non-zero: all originals handed over
    LV_SET_FIELD(qint64, is_delete, setIs_delete) = 0;
    LV_SET_FIELD(qint64, show_type, setShow_type) = 0;       // 1 hidden from other viewers
    LV_SET_FIELD(qint64, is_hide_price, setIs_hide_price) = 0;
    LV_SET_FIELD(qint64, series_category, setSeries_category) = 0;
    LV_SET_FIELD(QString, series_name, setSeries_name);      // the category's name
    LV_SET_FIELD(qint64, photographer_id, setPhotographer_id) = 0;
    LV_SET_FIELD(qint64, photographer_is_banned, setPhotographer_is_banned) = 0;
    LV_SET_FIELD(QString, photographer_user_name, setPhotographer_user_name);
    LV_SET_FIELD(QString, photographer_avatar_url, setPhotographer_avatar_url);

#undef LV_SET_FIELD

public:
    static const ModelMapper::Fields<LVSetModel> &modelFields();

private:
    void _initialData();
    void _didSet()
    {
        if (m_observing)
            m_isModify = true;
    }

    bool m_isModify = false;
    bool m_observing = false;
};
