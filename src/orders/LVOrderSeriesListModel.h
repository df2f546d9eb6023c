#pragma once

#include "platform/modelmapper.h"

#include <QString>

// One bookable series (photo package) that an order can be made for.
struct LVOrderSeriesListModel
{
    QString name;
    QString ID;          // "id"
    qint64 price = 0;    // cents
    qint64 deposit = 0;  // cents

    static const ModelMapper::Fields<LVOrderSeriesListModel> &modelFields()
    {
        using M = LVOrderSeriesListModel;
        static const ModelMapper::Fields<M> fields{
            {"id", &M::ID},
            {"name", &M::name},
            {"price", &M::price, ModelMapper::Money},
            {"deposit", &M::deposit, ModelMapper::Money},
        };
        return fields;
    }
};
