#pragma once

#include "platform/modelmapper.h"
#include "platform/money.h"

#include <QJsonValue>
#include <QString>

// One order as the server sends it (an item of the order list, the first item of the order details). The customer's
// WeChat profile, the customer record and the photographer arrive as nested objects and are read through dotted
// paths; every field keeps its default when its key is absent, null or of a type that does not convert.
struct LVOrderManagementModel
{
    QString series_cover_url;
    qint64 user_id = 0;
    QString photographerAvatar_url;   // "photographer"."avatar_url"
    QString photographerName;         // "photographer"."user_name"
    qint64 ID = 0;                    // "id"
    QString serial_num;
    QString extract_code;
    QString schedule_order_state;     // "0" not paid, "1" deposit paid, "2" paid in full; a number reads as its text
    qint64 state = 0;                 // the order's state code (OrderState)
    QString create_time;
    QString nickname;                 // "wxCustomer"."nickname"
    QString avatar_url;               // "wxCustomer"."avatar_url": the customer's avatar, not the photographer's
    QString country;                  // "wxCustomer"."country"
    QString province;                 // "wxCustomer"."province"
    QString city;                     // "wxCustomer"."city"
    QString phone;                    // "customer"."phone"
    QString location;                 // "customer"."location"
    QString cancel_reason;
    QString customerName;             // "customer"."name"
    QString execute_time;             // the shoot, "yyyy-MM-dd'T'HH:mm:ss.SSSZ"
    QString execute_address;
    QString delivery_address;         // "customer"."delivery_address"
    QString series_name;
    qint64 price = 0;                 // cents
    qint64 deposit = 0;               // cents
    QJsonValue priceSent{QJsonValue::Undefined};     // "price" and "deposit" as the server sent them
    QJsonValue depositSent{QJsonValue::Undefined};
    QString execute_remarks;
    qint64 work_id = 0;
    QString customer_evaluate;
    bool has_remind = false;

    // The amounts as a screen shows them, two decimals; empty for one too large to hold (1e20), which the cents hold
    // as 0.
    QString shownPrice() const { return Money::displayHeld(price, priceSent); }
    QString shownDeposit() const { return Money::displayHeld(deposit, depositSent); }

    static const ModelMapper::Fields<LVOrderManagementModel> &modelFields()
    {
        using M = LVOrderManagementModel;
        static const ModelMapper::Fields<M> fields{
            // The fields whose key differs from their name.
            {"id", &M::ID},
            {"wxCustomer.nickname", &M::nickname},
            {"wxCustomer.avatar_url", &M::avatar_url},
            {"wxCustomer.country", &M::country},
            {"wxCustomer.province", &M::province},
            {"wxCustomer.city", &M::city},
            {"customer.phone", &M::phone},
            {"customer.name", &M::customerName},
            {"customer.delivery_address", &M::delivery_address},
            {"photographer.avatar_url", &M::photographerAvatar_url},
            {"photographer.user_name", &M::photographerName},
            {"customer.location", &M::location},
            // The fields under their own keys.
            {"series_cover_url", &M::series_cover_url},
            {"user_id", &M::user_id},
            {"serial_num", &M::serial_num},
            {"extract_code", &M::extract_code},
            {"schedule_order_state", &M::schedule_order_state},
            {"state", &M::state},
            {"create_time", &M::create_time},
            {"cancel_reason", &M::cancel_reason},
            {"execute_time", &M::execute_time},
            {"execute_address", &M::execute_address},
            {"series_name", &M::series_name},
            {"price", &M::price, ModelMapper::Money},
            {"deposit", &M::deposit, ModelMapper::Money},
            {"price", &M::priceSent},
            {"deposit", &M::depositSent},
            {"execute_remarks", &M::execute_remarks},
            {"work_id", &M::work_id},
            {"customer_evaluate", &M::customer_evaluate},
            {"has_remind", &M::has_remind},
        };
        return fields;
    }
};
