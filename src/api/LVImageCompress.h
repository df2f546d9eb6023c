#pragma once

#include "platform/photolibrary.h"

#include <QByteArray>
#include <QImage>
#include <functional>

// Shrinking images, and reading photo-library assets as thumbnails or screen-sized images. Class methods only.
class LVImageCompress
{
public:
    LVImageCompress() = delete;

    // A thumbnail of the asset whose longer side is at most maxPixelSize, decoded from the file's bytes straight at
    // that size and oriented as shown; null when none can be made.
    static QImage thumbnailForAsset(const PhotoAsset &asset);   // 8000 pixels
    static QImage thumbnailForAsset(const PhotoAsset &asset, unsigned maxPixelSize);

    // The image itself when it is not wider than targetWidth (points); otherwise a copy drawn at that width, the
    // height in proportion, at scale 1.
    static QImage compressImage(const QImage &image, double targetWidth);

    // Reads the asset's full-screen image on a queue of its own, shrinks it to twice the screen's width and hands it
    // to completion on the main thread.
    static void getImageForAsset(const PhotoAsset &asset, std::function<void(const QImage &)> completion);

    // What an upload sends for a library photo: the photo no wider than targetWidth, decoded straight at that width
    // (the same picture as the full image shrunk with compressImage, without decoding every pixel first).
    static QImage imageForUpload(const PhotoAsset &asset, double targetWidth);

    // JPEG bytes of the image; quality 0..1 (1 = best).
    static QByteArray JPEGRepresentation(const QImage &image, double quality);
};
