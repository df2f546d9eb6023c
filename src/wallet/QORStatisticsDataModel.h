#pragma once

#include "platform/modelmapper.h"

#include <QJsonValue>
#include <QString>

// One row of a page-view range: an hour ("name", such as "13时") or a day ("date", a server date-time text) and
// its count.
struct QORStatisticsDataModel
{
    QString name;
    QJsonValue count;   // as the server sent it: read through displayCount wherever it is shown or added
    QString date;

    static const ModelMapper::Fields<QORStatisticsDataModel> &modelFields()
    {
        using M = QORStatisticsDataModel;
        static const ModelMapper::Fields<M> fields{{"name", &M::name}, {"count", &M::count}, {"date", &M::date}};
        return fields;
    }
};
