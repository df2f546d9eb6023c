#pragma once

#include "platform/layer.h"
#include "works/authoring/QORCloudPhotoCellModel.h"

#include <QImage>
#include <QList>
#include <QMetaType>
#include <QSize>
#include <QSizeF>
#include <QVariant>
#include <functional>

// A slide image as loading delivers it: decoded no larger than it is shown, with the picture's own size, which the
// fitting rule works from.
struct QORSlideImage
{
    QImage image;
    QSize naturalSize;
};
Q_DECLARE_METATYPE(QORSlideImage)

// Slide images for the player: loads them off the main thread, computes the size each is shown at, and puts one into
// the slide layer. Image objects are QVariants holding a QORSlideImage, a QImage or a library PhotoAsset.
class QORPlayHelper
{
public:
    using SingleCompletion = std::function<void(const QVariant &image)>;

    // Walks the models in order on a background thread and returns at once: a model without a URL gives its library
    // photo; a URL is looked up in the image loader's memory, then its disk cache, otherwise downloaded while the
    // walk goes on. The callback runs on the main thread once for every image obtained, as it arrives (cached ones in
    // order, downloads whenever they finish); failures deliver nothing. Images are decoded at the size they will be
    // shown at on the stage of the orientation (1 is landscape) for the fill flag, at the screen's scale.
    static void getImageWithModels(const QList<QORCloudPhotoCellModelPtr> &models, bool adaptScreentSize,
                                   SingleCompletion singleCompletion, quint64 orientation = 0);

    // The display size of each image, in order; no images give an empty list.
    static QList<QSizeF> getImageSizeWithImageArr(const QVariantList &images, bool adaptScreenSize,
                                                  quint64 screenOritation);
    // The picture's own size: a slide image's natural size, an image's size, a library photo's pixels; zero for
    // anything else.
    static QSizeF _getImageSize(const QVariant &imageObject);
    static QSizeF _getImageSizeWithPortraint(const QSizeF &naturalSize, bool adaptScreenSize);
    static QSizeF _getImageSizeWithLandScape(const QSizeF &naturalSize, bool adaptScreenSize);
    // The fitting rule on a stage: a photo whose shape is close to the stage's, or any photo with the fill flag,
    // covers the stage (overflowing to the right or downwards); one of a quite different shape is shown whole.
    static QSizeF fittedSize(const QSizeF &naturalSize, const QSizeF &stage, bool adaptScreenSize);
    // Whether a photo of that aspect ratio is shown whole on a stage of that ratio (without the fill flag): its
    // ratio is below 0.8 or above 1.2 times the stage's; the bounds themselves cover.
    static bool isShownWhole(double ratio, double stageRatio);
    // The stage in points: the screen, turned for orientation 1.
    static QSizeF stageSize(quint64 orientation);

    // Shows an image object on the slide layer; anything else is logged and leaves it as it was.
    static void setImageObject(const QVariant &imageObject, ImageLayer *imageView);
};
