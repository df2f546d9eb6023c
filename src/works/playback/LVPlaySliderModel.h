#pragma once

#include "platform/modelmapper.h"

#include <QImage>
#include <QJsonArray>
#include <QString>

// The header of a published work as the player shows it in its panel and shares it, mapped from the work as the
// server returns it.
struct LVPlaySliderModel
{
    qint64 _id = 0;            // "id"
    QString title;
    QString avatar_url;        // "author.avatar_url"
    QString user_name;         // "author.user_name"
    qint64 play_mode = 0;      // 1 plays in landscape
    qint64 view_auth = 0;      // 1 when the work may be shared
    QJsonArray content;        // items with "type" ("text" or "img") and "content" or "url"
    qint64 user_id = 0;
    QImage postScaleImage;     // set by the caller: the share image of every platform but Weibo
    QImage postImage;          // set by the caller: the share image of Weibo

    static const ModelMapper::Fields<LVPlaySliderModel> &modelFields();
};
