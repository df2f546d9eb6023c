#pragma once

#include "platform/modelmapper.h"

// The combined figures of one work: page views in the App and as H5 page, the H5 page's plays, shares, jumps and
// favours, and the shares of its page views by the viewer's device (0 to 1 each).
struct LVWorkMultipleStatisticsModel
{
    qint64 app_pv_count = 0;
    qint64 h5_pv_count = 0;
    qint64 h5_play_count = 0;
    qint64 h5_share_1_count = 0;   // to the WeChat timeline
    qint64 h5_share_2_count = 0;   // to WeChat friends
    qint64 h5_jump_count = 0;
    qint64 h5_favor_count = 0;
    double h5_pv_android_percentage = 0;
    double h5_pv_ios_percentage = 0;
    double h5_pv_other_percentage = 0;

    static const ModelMapper::Fields<LVWorkMultipleStatisticsModel> &modelFields()
    {
        using M = LVWorkMultipleStatisticsModel;
        static const ModelMapper::Fields<M> fields{
            {"app_pv_count", &M::app_pv_count},
            {"h5_pv_count", &M::h5_pv_count},
            {"h5_play_count", &M::h5_play_count},
            {"h5_share_1_count", &M::h5_share_1_count},
            {"h5_share_2_count", &M::h5_share_2_count},
            {"h5_jump_count", &M::h5_jump_count},
            {"h5_favor_count", &M::h5_favor_count},
            {"h5_pv_android_percentage", &M::h5_pv_android_percentage},
            {"h5_pv_ios_percentage", &M::h5_pv_ios_percentage},
            {"h5_pv_other_percentage", &M::h5_pv_other_percentage},
        };
        return fields;
    }
};
