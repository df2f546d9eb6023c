#pragma once

#include "platform/modelmapper.h"

#include <QString>

// What the server answers when an order is entered: the new order's id and its extract code.
struct LVAddScheduleOrderModel
{
    QString extract_code;
    QString orderID;   // "id"

    static const ModelMapper::Fields<LVAddScheduleOrderModel> &modelFields()
    {
        using M = LVAddScheduleOrderModel;
        static const ModelMapper::Fields<M> fields{{"id", &M::orderID}, {"extract_code", &M::extract_code}};
        return fields;
    }
};
