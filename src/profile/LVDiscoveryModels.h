#pragma once

#include "platform/modelmapper.h"

#include <QJsonValue>
#include <QList>
#include <QString>

// One content item of a plaza work; the feed keeps them with the work and shows none.
struct LVDiscoveryProductionContentModel
{
    QString type;
    QString url;
    QString content;

    static const ModelMapper::Fields<LVDiscoveryProductionContentModel> &modelFields()
    {
        using M = LVDiscoveryProductionContentModel;
        static const ModelMapper::Fields<M> fields{{"type", &M::type}, {"url", &M::url}, {"content", &M::content}};
        return fields;
    }
};

// A work of the plaza's latest list or of its hot list: the two lists carry works of the same shape. ID is the
// author's user id (what the avatar opens), works_id the work's own id (what the cover opens).
struct LVDiscoveryProductionListModel
{
    QString cover_url;
    QString avatar_url;
    QString title;
    QJsonValue favor_count;   // counts as the server sent them: shown through displayCount
    QJsonValue read_count;
    QList<LVDiscoveryProductionContentModel> content;
    qint64 ID = 0;
    qint64 works_id = 0;

    static const ModelMapper::Fields<LVDiscoveryProductionListModel> &modelFields()
    {
        using M = LVDiscoveryProductionListModel;
        static const ModelMapper::Fields<M> fields{
            {"cover_url", &M::cover_url},     {"author.avatar_url", &M::avatar_url},
            {"title", &M::title},             {"favor_count", &M::favor_count},
            {"read_count", &M::read_count},   {"content", &M::content},
            {"author.id", &M::ID},            {"id", &M::works_id},
        };
        return fields;
    }
};

using LVDiscoveryHotListModel = LVDiscoveryProductionListModel;

// One banner of the plaza: its picture and the article page it opens.
struct LVDiscoveryBannerModel
{
    QString cover_url;
    qint64 id = 0;
    QString content;

    static const ModelMapper::Fields<LVDiscoveryBannerModel> &modelFields()
    {
        using M = LVDiscoveryBannerModel;
        static const ModelMapper::Fields<M> fields{{"cover_url", &M::cover_url}, {"id", &M::id}, {"content", &M::content}};
        return fields;
    }
};
