#pragma once

#include "platform/modelmapper.h"

#include <QString>

// A photo category as the server lists it: {"id", "name"}.
struct QORCategoryModel
{
    qint64 ID = 0;
    QString name;

    static const ModelMapper::Fields<QORCategoryModel> &modelFields()
    {
        using M = QORCategoryModel;
        static const ModelMapper::Fields<M> fields{{"id", &M::ID}, {"name", &M::name}};
        return fields;
    }
};
