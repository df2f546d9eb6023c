/*
 * Turns photo-library assets and images into sized images and JPEG bytes. Thumbnails and upload
 * images are asked of the asset at the wanted size. compressImage scales an image down by its
 * width in points, and getImageForAsset runs that shrink on a background queue through Dispatch
 * before handing the result back. JPEGRepresentation encodes an image and lays any transparency
 * onto white first.
 */
#include "api/LVImageCompress.h"

#include "platform/dispatch.h"
#include "platform/window.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QThreadPool>
#include <cmath>

QImage LVImageCompress::thumbnailForAsset(const PhotoAsset &asset)
{
    return thumbnailForAsset(asset, 8000);
}

QImage LVImageCompress::thumbnailForAsset(const PhotoAsset &asset, unsigned maxPixelSize)
{
    if (asset.isNull() || maxPixelSize == 0)
        return {};
    // The cap of 1 << 20 keeps the unsigned value within int range before the cast; a value above
    // INT_MAX would otherwise turn negative.
    return asset.thumbnail(int(qMin<unsigned>(maxPixelSize, 1u << 20)));
}

QImage LVImageCompress::compressImage(const QImage &image, double targetWidth)
{
    if (image.isNull() || targetWidth <= 0)
        return image;
    // The comparison is in points, which are pixels divided by the device pixel ratio. For
    // example, a 2000 x 1500 pixel image at ratio 2 is 1000 x 750 points, and with targetWidth 500
    // it becomes 500 x 375 pixels at ratio 1.
    const QSizeF points = image.deviceIndependentSize();
    if (points.width() <= targetWidth)
        return image;
    // qMax(1, ...) keeps a very thin image from scaling to a zero width or height.
    const int width = qMax(1, int(std::lround(targetWidth)));
    const int height = qMax(1, int(std::lround(points.height() * targetWidth / points.width())));
    QImage scaled = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(1.0);
    return scaled;
}

void LVImageCompress::getImageForAsset(const PhotoAsset &asset, std::function<void(const QImage &)> completion)
{
    // The width is taken on the calling thread and captured by value, so the background job never
    // reads the screen.
    const double width = 2.0 * Screen::width();
    Dispatch::background([asset, width] { return compressImage(asset.fullScreenImage(), width); }, nullptr,
                         [completion = std::move(completion)](const QImage &image) {
                             // An empty completion is allowed and is simply not called.
                             if (completion)
                                 completion(image);
                         });
}

QImage LVImageCompress::imageForUpload(const PhotoAsset &asset, double targetWidth)
{
    if (asset.isNull())
        return {};
    // A zero or negative targetWidth is passed on as 0.
    return asset.image(targetWidth > 0 ? int(std::lround(targetWidth)) : 0);
}

QByteArray LVImageCompress::JPEGRepresentation(const QImage &image, double quality)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // Quality 0.82 gives 82; values outside 0..1 are clamped to 0 or 100.
    writer.setQuality(qBound(0, int(std::lround(quality * 100.0)), 100));
    // A photo with an alpha channel gets a white ground rather than black.
    if (image.hasAlphaChannel()) {
        QImage opaque(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
        painter.end();
        if (!writer.write(opaque))
            return {};
    } else if (!writer.write(image)) {
        return {};
    }
    return bytes;
}
