#pragma once

#include "platform/photolibrary.h"

#include <QImage>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>
#include <memory>

// One photo of work authoring and of the player: a photo already on the server (its URL) or a photo of the phone's
// library (its asset), with its selection mark and a cached display image. Photos are shared by reference between the
// screens and the copies of a work model.
class QORCloudPhotoCellModel
{
public:
    QORCloudPhotoCellModel() = default;
    // A server photo.
    QORCloudPhotoCellModel(const QString &imageURLString, bool selected);
    // A library photo: no URL.
    QORCloudPhotoCellModel(const PhotoAsset &asset, bool selected);

    static std::shared_ptr<QORCloudPhotoCellModel> initWithImageURLString(const QString &imageURLString,
                                                                          bool selected);
    static std::shared_ptr<QORCloudPhotoCellModel> initWithALAsset(const PhotoAsset &asset, bool selected);
    // One new unselected model per dictionary, its URL from "url" (a text; anything else gives no URL), in order.
    static QList<std::shared_ptr<QORCloudPhotoCellModel>> modelWithDataArrays(const QVariantList &dictionaries);

    bool selected = false;
    QString imageURLString;          // null for a library photo
    PhotoAsset asset;                // null for a server photo
    QImage assetCacheImage;          // display image kept by the arranging screens
    double assetCacheImageHeight = 0;
    bool useAsCoverImageModel = false;
};

using QORCloudPhotoCellModelPtr = std::shared_ptr<QORCloudPhotoCellModel>;
Q_DECLARE_METATYPE(QORCloudPhotoCellModelPtr)
