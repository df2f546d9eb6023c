#pragma once

#include "platform/modelmapper.h"

#include <QJsonValue>
#include <QString>

// A ready-made description text of the server, tagged with a photo category and counted as it is used. A row
// without "content" keeps a null text: choosing it gives the form nothing.
struct QORTextTemplateModel
{
    qint64 ID = 0;
    QString content;
    qint64 category_id = -1;   // none: no category filter picks it
    QJsonValue cited_count;   // as the server sent it: shown through displayCount

    static const ModelMapper::Fields<QORTextTemplateModel> &modelFields()
    {
        using M = QORTextTemplateModel;
        static const ModelMapper::Fields<M> fields{
            {"id", &M::ID},
            {"content", &M::content},
            {"category_id", &M::category_id},
            {"cited_count", &M::cited_count},
        };
        return fields;
    }
};
