/*
 * Holds one order photo's url and file name, which the mapper fills from the keys of the same
 * names.
 */
#pragma once

#include "platform/modelmapper.h"

#include <QString>

// One photo of an order.
struct LVOrderImageModel
{
    QString url;
    QString file_name;

    static const ModelMapper::Fields<LVOrderImageModel> &modelFields()
    {
        using M = LVOrderImageModel;
        static const ModelMapper::Fields<M> fields{{"url", &M::url}, {"file_name", &M::file_name}};
        return fields;
    }
};
