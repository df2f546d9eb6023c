/*
 * Builds the set model from server JSON through ModelMapper's field table. Beside each money value
 * and count, it keeps the raw JSON the server sent, so the shown* accessors can tell an untouched
 * server value from one set since. fromJson and listFromJson record the counts they read straight
 * after mapping. setPrice and setDeposit clear the raw value, while the count setters leave it, so
 * _shownCount compares the held count with the recorded read.
 */
#include "sets/LVSetModel.h"

#include "platform/money.h"
#include "platform/numbers.h"

LVSetModel::LVSetModel()
{
    // This runs before any observer exists, so its setters never raise the dirty flag.
    _initialData();
}

void LVSetModel::_initialData()
{
    // A new set hands over all originals and provides makeup.
    setGive_type(1);
    setIs_makeup(1);
    setIsModify(false);
}

void LVSetModel::addObserver()
{
    // This only switches tracking on; the flag stays as it is until the next setter call.
    m_observing = true;
}

std::optional<qint64> LVSetModel::shownPrice() const
{
    // An undefined raw price means no server price was mapped, or setPrice has run since, so the
    // held cents stand. Otherwise Money::shownFromJson decides whether the sent value can be
    // shown.
    if (m_priceSent.isUndefined() || Money::shownFromJson(m_priceSent))
        return m_price;
    return std::nullopt;
}

std::optional<qint64> LVSetModel::shownDeposit() const
{
    if (m_depositSent.isUndefined() || Money::shownFromJson(m_depositSent))
        return m_deposit;
    return std::nullopt;
}

std::optional<qint64> LVSetModel::_shownCount(qint64 held, const QJsonValue &sent, qint64 read)
{
    // The server's form is shown only while the held count still equals what mapping read. A
    // setter that writes that same number back keeps the server form, and any other number is
    // shown as held.
    if (!sent.isUndefined() && held == read)
        return displayCount(sent);
    return held;
}

void LVSetModel::_noteSentCounts()
{
    // Indexes 0..3 follow the order used by shownPhoto_num, shownModify_num, shownDress_num and
    // shownAlbum_num.
    m_countsRead[0] = m_photo_num;
    m_countsRead[1] = m_modify_num;
    m_countsRead[2] = m_dress_num;
    m_countsRead[3] = m_album_num;
}

LVSetModel LVSetModel::fromJson(const QJsonValue &set)
{
    LVSetModel model = ModelMapper::map<LVSetModel>(set);
    // This must follow the mapping, because ModelMapper writes the members directly and the values
    // read are only known afterwards.
    model._noteSentCounts();
    return model;
}

QList<LVSetModel> LVSetModel::listFromJson(const QJsonValue &sets)
{
    QList<LVSetModel> models = ModelMapper::mapList<LVSetModel>(sets);
    for (LVSetModel &model : models)
        model._noteSentCounts();
    return models;
}

const ModelMapper::Fields<LVSetModel> &LVSetModel::modelFields()
{
    using M = LVSetModel;
    // A key can appear twice. "price" fills both the cents member, read with the Money conversion,
    // and the raw copy; "deposit" and the four counts work the same way.
    static const ModelMapper::Fields<M> fields{
        {"id", &M::m_id},
        {"user_id", &M::m_user_id},
        {"name", &M::m_name},
        {"description", &M::m_desc},
        {"cover_url", &M::m_cover_url},
        {"price_decorate", &M::m_price_decorate},
        {"other_product", &M::m_other_product},
        {"unsubscribe_policy", &M::m_unsubscribe_policy},
        {"price", &M::m_price, ModelMapper::Money},
        {"price", &M::m_priceSent},
        {"work_time", &M::m_work_time},
        {"category_id", &M::m_category_id},
        {"cid", &M::m_cid},
        {"photo_num", &M::m_photo_num},
        {"photo_num", &M::m_photo_numSent},
        {"modify_num", &M::m_modify_num},
        {"modify_num", &M::m_modify_numSent},
        {"dress_num", &M::m_dress_num},
        {"dress_num", &M::m_dress_numSent},
        {"is_makeup", &M::m_is_makeup},
        {"is_choose", &M::m_is_choose},
        {"remarks", &M::m_remarks},
        {"sequence", &M::m_sequence},
        {"order_count", &M::m_order_count},
        {"evaluate_count", &M::m_evaluate_count},
        {"read_count", &M::m_read_count},
        {"deposit", &M::m_deposit, ModelMapper::Money},
        {"deposit", &M::m_depositSent},
        {"album_num", &M::m_album_num},
        {"album_num", &M::m_album_numSent},
        {"refund_type", &M::m_refund_type},
        {"give_type", &M::m_give_type},
        {"is_delete", &M::m_is_delete},
        {"show_type", &M::m_show_type},
        {"is_hide_price", &M::m_is_hide_price},
        {"dic_series_category.id", &M::m_series_category},
        {"dic_series_category.name", &M::m_series_name},
        {"photographer.id", &M::m_photographer_id},
        {"photographer.is_banned", &M::m_photographer_is_banned},
        {"photographer.user_name", &M::m_photographer_user_name},
        {"photographer.avatar_url", &M::m_photographer_avatar_url},
    };
    return fields;
}
