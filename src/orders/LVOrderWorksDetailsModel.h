#pragma once

#include "platform/modelmapper.h"

#include <QString>

// The work made from an order.
struct LVOrderWorksDetailsModel
{
    QString cover_url;
    QString title;
    QString createdAt;               // same time form as an order's execute_time
    QString customer_work_opinion;
    QString user_set_category;
    QString isVerify;                // the customer's review of the work: "0", "1" or "2"

    static const ModelMapper::Fields<LVOrderWorksDetailsModel> &modelFields()
    {
        using M = LVOrderWorksDetailsModel;
        static const ModelMapper::Fields<M> fields{
            {"cover_url", &M::cover_url},
            {"title", &M::title},
            {"createdAt", &M::createdAt},
            {"customer_work_opinion", &M::customer_work_opinion},
            {"user_set_category", &M::user_set_category},
            {"isVerify", &M::isVerify},
        };
        return fields;
    }
};
