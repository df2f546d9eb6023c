/*
 * Builds photo models from either a server URL or a library asset; the factories hand them out as
 * shared pointers, so every holder sees the same selected flag and cached image.
 */
#include "works/authoring/QORCloudPhotoCellModel.h"

#include <QJsonObject>

QORCloudPhotoCellModel::QORCloudPhotoCellModel(const QString &imageURLString, bool selected)
    : selected(selected)
    , imageURLString(imageURLString)
{}

QORCloudPhotoCellModel::QORCloudPhotoCellModel(const PhotoAsset &asset, bool selected)
    : selected(selected)
    , asset(asset)
{}

QORCloudPhotoCellModelPtr QORCloudPhotoCellModel::initWithImageURLString(const QString &imageURLString, bool selected)
{
    return std::make_shared<QORCloudPhotoCellModel>(imageURLString, selected);
}

QORCloudPhotoCellModelPtr QORCloudPhotoCellModel::initWithALAsset(const PhotoAsset &asset, bool selected)
{
    return std::make_shared<QORCloudPhotoCellModel>(asset, selected);
}

QList<QORCloudPhotoCellModelPtr> QORCloudPhotoCellModel::modelWithDataArrays(const QVariantList &dictionaries)
{
    QList<QORCloudPhotoCellModelPtr> models;
    models.reserve(dictionaries.size());
    for (const QVariant &item : dictionaries) {
        // Items may be QJsonObject variants or map-like variants, and both routes read "url".
        // Example: {"url": 5} gives a model with an empty URL, since only a string is taken.
        const QVariant url = item.typeId() == QMetaType::QJsonObject
                                 ? item.toJsonObject().value(QStringLiteral("url")).toVariant()
                                 : item.toMap().value(QStringLiteral("url"));
        models.append(initWithImageURLString(url.typeId() == QMetaType::QString ? url.toString() : QString(), false));
    }
    return models;
}
