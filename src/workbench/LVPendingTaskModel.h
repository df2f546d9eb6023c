#pragma once

#include "platform/modelmapper.h"

#include <QString>

// One system task of the task board: what the server asks the photographer to do next for their brand, the points
// it earns and, by its code, the screen where it is done.
struct LVPendingTaskModel
{
    qint64 _id = 0;
    QString code;
    QString title;
    QString content;
    qint64 score = 0;
    QString icon_url;
    QString detail_url;

    static const ModelMapper::Fields<LVPendingTaskModel> &modelFields()
    {
        using M = LVPendingTaskModel;
        static const ModelMapper::Fields<M> fields{
            {"id", &M::_id},
            {"code", &M::code},
            {"title", &M::title},
            {"content", &M::content},
            {"score", &M::score},
            {"icon_url", &M::icon_url},
            {"detail_url", &M::detail_url},
        };
        return fields;
    }
};

// One order task of the task board: an order whose next step is the photographer's.
struct QORMessageModel
{
    QString customerName;
    QString avatar_url;
    qint64 state = 0;
    QString state_update_time;
    QString cancel_reason;

    static const ModelMapper::Fields<QORMessageModel> &modelFields()
    {
        using M = QORMessageModel;
        static const ModelMapper::Fields<M> fields{
            {"customer.name", &M::customerName},
            {"wxCustomer.avatar_url", &M::avatar_url},
            {"state", &M::state},
            {"state_update_time", &M::state_update_time},
            {"cancel_reason", &M::cancel_reason},
        };
        return fields;
    }
};
