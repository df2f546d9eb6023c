#include "sets/LVSetModel.h"

#include "platform/money.h"

LVSetModel::LVSetModel()
{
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
    m_observing = true;
}

std::optional<qint64> LVSetModel::shownPrice() const
{
    if (m_priceSent.isUndefined() || Money::shownFromJson(m_priceSent))
        return m_price;
    return std::nullopt;
}

LVSetModel LVSetModel::fromJson(const QJsonValue &set)
{
    return ModelMapper::map<LVSetModel>(set);
}

QList<LVSetModel> LVSetModel::listFromJson(const QJsonValue &sets)
{
    return ModelMapper::mapList<LVSetModel>(sets);
}

const ModelMapper::Fields<LVSetModel> &LVSetModel::modelFields()
{
    using M = LVSetModel;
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
        {"modify_num", &M::m_modify_num},
        {"dress_num", &M::m_dress_num},
        {"is_makeup", &M::m_is_makeup},
        {"is_choose", &M::m_is_choose},
        {"remarks", &M::m_remarks},
        {"sequence", &M::m_sequence},
        {"order_count", &M::m_order_count},
        {"evaluate_count", &M::m_evaluate_count},
        {"read_count", &M::m_read_count},
        {"deposit", &M::m_deposit, ModelMapper::Money},
        {"album_num", &M::m_album_num},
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
