#pragma once

#include "platform/modelmapper.h"

#include <QString>

// One customer's review of an order, as the review list sends it. The reviewing customer ("customer") and the work
// made for the order ("work_info") arrive as nested objects.
struct LVEvaluationModel
{
    qint64 _id = 0;                    // "id"
    qint64 customer_id = 0;
    qint64 work_id = 0;
    QString customer_evaluate;         // tags and comment joined by "$&", the comment last
    qint64 customer_evaluate_star = 0;
    QString execute_time;
    QString customer_op_time;
    qint64 customerId = 0;             // "customer"."id"
    QString customerNickname;
    QString customerAvatar_url;
    qint64 workinfo_id = 0;            // "work_info"."id"
    QString work_info_cover_url;

    static const ModelMapper::Fields<LVEvaluationModel> &modelFields()
    {
        using M = LVEvaluationModel;
        static const ModelMapper::Fields<M> fields{
            {"id", &M::_id},
            {"customer_id", &M::customer_id},
            {"work_id", &M::work_id},
            {"customer_evaluate", &M::customer_evaluate},
            {"customer_evaluate_star", &M::customer_evaluate_star},
            {"execute_time", &M::execute_time},
            {"customer_op_time", &M::customer_op_time},
            {"customer.id", &M::customerId},
            {"customer.nickname", &M::customerNickname},
            {"customer.avatar_url", &M::customerAvatar_url},
            {"work_info.id", &M::workinfo_id},
            {"work_info.cover_url", &M::work_info_cover_url},
        };
        return fields;
    }
};
