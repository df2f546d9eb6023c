#pragma once

#include "platform/modelmapper.h"
#include "platform/money.h"

#include <QJsonObject>
#include <QString>

// One of the photographer's customers, as the customer list sends it. The customer's WeChat account ("wxCustomer")
// and the owning photographer ("photographer") arrive as nested objects and are read through dotted paths; every
// field keeps its default when its key is absent, null or mistyped.
struct LVCustomerModel
{
    qint64 _id = 0;                        // "id"
    QString name;
    QString nickname;
    QString remarks;
    QString avatar_url;
    QString wx;
    QString phone;
    QString email;
    qint64 user_id = 0;
    QString location;
    QString createdAt;
    QString delivery_address;
    qint64 order_count = 0;
    qint64 wxCustomer_id = 0;              // "wxCustomer"."id"
    QString wxCustomer_nickname;
    QString wxCustomer_avatar_url;
    QString wxCustomer_city;
    QString wxCustomer_country;
    QString wxCustomer_province;
    qint64 photographer_id = 0;            // "photographer"."id"
    QString photographer_user_name;
    QString photographer_avatar_url;
    QString photographer_phone;
    QString photographer_location;

    static const ModelMapper::Fields<LVCustomerModel> &modelFields()
    {
        using M = LVCustomerModel;
        static const ModelMapper::Fields<M> fields{
            {"id", &M::_id},
            {"name", &M::name},
            {"nickname", &M::nickname},
            {"remarks", &M::remarks},
            {"avatar_url", &M::avatar_url},
            {"wx", &M::wx},
            {"phone", &M::phone},
            {"email", &M::email},
            {"user_id", &M::user_id},
            {"location", &M::location},
            {"createdAt", &M::createdAt},
            {"delivery_address", &M::delivery_address},
            {"order_count", &M::order_count},
            {"wxCustomer.id", &M::wxCustomer_id},
            {"wxCustomer.nickname", &M::wxCustomer_nickname},
            {"wxCustomer.avatar_url", &M::wxCustomer_avatar_url},
            {"wxCustomer.city", &M::wxCustomer_city},
            {"wxCustomer.country", &M::wxCustomer_country},
            {"wxCustomer.province", &M::wxCustomer_province},
            {"photographer.id", &M::photographer_id},
            {"photographer.user_name", &M::photographer_user_name},
            {"photographer.avatar_url", &M::photographer_avatar_url},
            {"photographer.phone", &M::photographer_phone},
            {"photographer.location", &M::photographer_location},
        };
        return fields;
    }

    // The record as a JSON dictionary under the same keys it was read from, nested objects and all: what a picker
    // hands on ("id", "name", "phone", ...).
    QJsonObject toDictionary() const
    {
        return {
            {QStringLiteral("id"), _id},
            {QStringLiteral("name"), name},
            {QStringLiteral("nickname"), nickname},
            {QStringLiteral("remarks"), remarks},
            {QStringLiteral("avatar_url"), avatar_url},
            {QStringLiteral("wx"), wx},
            {QStringLiteral("phone"), phone},
            {QStringLiteral("email"), email},
            {QStringLiteral("user_id"), user_id},
            {QStringLiteral("location"), location},
            {QStringLiteral("createdAt"), createdAt},
            {QStringLiteral("delivery_address"), delivery_address},
            {QStringLiteral("order_count"), order_count},
            {QStringLiteral("wxCustomer"), QJsonObject{{QStringLiteral("id"), wxCustomer_id},
                                                       {QStringLiteral("nickname"), wxCustomer_nickname},
                                                       {QStringLiteral("avatar_url"), wxCustomer_avatar_url},
                                                       {QStringLiteral("city"), wxCustomer_city},
                                                       {QStringLiteral("country"), wxCustomer_country},
                                                       {QStringLiteral("province"), wxCustomer_province}}},
            {QStringLiteral("photographer"), QJsonObject{{QStringLiteral("id"), photographer_id},
                                                         {QStringLiteral("user_name"), photographer_user_name},
                                                         {QStringLiteral("avatar_url"), photographer_avatar_url},
                                                         {QStringLiteral("phone"), photographer_phone},
                                                         {QStringLiteral("location"), photographer_location}}},
        };
    }
};

// One order of a customer, as the customer's order list sends it. The price is in cents.
struct LVCustomerOrderModel
{
    qint64 _id = 0;   // "id"
    QString series_cover_url;
    QString createdAt;
    qint64 price = 0;
    QJsonValue priceSent{QJsonValue::Undefined};   // "price" as the server sent it
    qint64 state = 0;
    QString series_name;

    // The price as a screen shows it after "￥": its cents only when it has any; empty for one too large to hold
    // (1e20), which price holds as 0.
    QString shownPrice() const
    {
        return priceSent.isUndefined() ? Money::yuan(price) : Money::yuanOf(priceSent);
    }

    static const ModelMapper::Fields<LVCustomerOrderModel> &modelFields()
    {
        using M = LVCustomerOrderModel;
        static const ModelMapper::Fields<M> fields{
            {"id", &M::_id},
            {"series_cover_url", &M::series_cover_url},
            {"createdAt", &M::createdAt},
            {"price", &M::price, ModelMapper::Money},
            {"price", &M::priceSent},
            {"state", &M::state},
            {"series_name", &M::series_name},
        };
        return fields;
    }
};

// The day part of a server time text: what comes before its "T"; the whole text when it has none.
inline QString customerDayText(const QString &createdAt)
{
    return createdAt.section(QLatin1Char('T'), 0, 0);
}
