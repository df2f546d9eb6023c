#pragma once

#include "platform/modelmapper.h"
#include "platform/money.h"

#include <QJsonValue>
#include <QString>

// One bookable series (photo package) that an order can be made for.
struct LVOrderSeriesListModel
{
    QString name;
    QString ID;          // "id"
    qint64 price = 0;    // cents
    qint64 deposit = 0;  // cents
    QJsonValue priceSent{QJsonValue::Undefined};     // "price" and "deposit" as the server sent them
    QJsonValue depositSent{QJsonValue::Undefined};

    // The amounts as a screen shows them, two decimals; empty for one too large to hold (1e20), which the cents hold
    // as 0.
    QString shownPrice() const { return Money::displayHeld(price, priceSent); }
    QString shownDeposit() const { return Money::displayHeld(deposit, depositSent); }

    static const ModelMapper::Fields<LVOrderSeriesListModel> &modelFields()
    {
        using M = LVOrderSeriesListModel;
        static const ModelMapper::Fields<M> fields{
            {"id", &M::ID},
            {"name", &M::name},
            {"price", &M::price, ModelMapper::Money},
            {"deposit", &M::deposit, ModelMapper::Money},
            {"price", &M::priceSent},
            {"deposit", &M::depositSent},
        };
        return fields;
    }
};
