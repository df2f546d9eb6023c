#pragma once

#include "platform/modelmapper.h"

#include <QJsonValue>
#include <QString>

// What the personal centre's header shows of the signed-in photographer's account.
struct QORIndividulHeaderModel
{
    QString location;
    QString user_name;
    QString avatar_url;
    QJsonValue follow_count;   // counts as the server sent them: shown through displayCount
    QJsonValue fans_count;
    qint64 is_v = 0;   // not 0: the photographer carries the V mark

    // The account fields the header asks for, in this order.
    static QStringList requestedFields()
    {
        return {QStringLiteral("avatar_url"), QStringLiteral("user_name"), QStringLiteral("location"),
                QStringLiteral("fans_count"), QStringLiteral("follow_count"), QStringLiteral("is_v")};
    }

    static const ModelMapper::Fields<QORIndividulHeaderModel> &modelFields()
    {
        using M = QORIndividulHeaderModel;
        static const ModelMapper::Fields<M> fields{
            {"location", &M::location},       {"user_name", &M::user_name},   {"avatar_url", &M::avatar_url},
            {"follow_count", &M::follow_count}, {"fans_count", &M::fans_count}, {"is_v", &M::is_v},
        };
        return fields;
    }
};
