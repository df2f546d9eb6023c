/*
 * Loads slide photos for the player, works out the size each is shown at, and puts one onto a
 * slide layer. getImageWithModels walks the models on a thread-pool thread, decodes each at
 * decodePixels, and posts every result to the main thread; downloads are started on the main
 * thread instead. Sizing flows from getImageSizeWithImageArr through _getImageSize and the two
 * orientation helpers into fittedSize, which combines stageSize with the isShownWhole rule.
 * setImageObject dispatches on the same three QVariant types as _getImageSize.
 */
#include "works/playback/QORPlayHelper.h"

#include "platform/dispatch.h"
#include "platform/imageloader.h"
#include "platform/photolibrary.h"
#include "platform/window.h"

#include <QDebug>
#include <QThreadPool>
#include <cmath>

namespace {

// Logs the given tag with the function name and line, each on its own line.
void logUnknown(const char *what, const char *function, int line)
{
    qDebug().noquote() << QStringLiteral("%1 \n QORPlayHelper \n FUNXTION:%2 \n LINE:%3")
                              .arg(QLatin1String(what), QLatin1String(function))
                              .arg(line);
}

// The pixels a photo is decoded at: its display size at the screen's scale, rounded up, never more than it has.
QSize decodePixels(const QSize &natural, bool adapt, quint64 orientation)
{
    // For example, a 4000×3000 photo on a 390×844 stage without fill: r ≈ 1.333, sr ≈ 0.462, q ≈
    // 2.88, so it is shown whole at 390×292.5. At scale 3 that decodes at 1170×878. The 1e-6 keeps
    // a product such as 1170.0000001 from rounding up to 1171.
    const QSizeF shown = QORPlayHelper::fittedSize(QSizeF(natural), QORPlayHelper::stageSize(orientation), adapt);
    if (shown.isEmpty())
        return {};
    const qreal scale = Screen::scale();
    return QSize(std::min(natural.width(), int(std::ceil(shown.width() * scale - 1e-6))),
                 std::min(natural.height(), int(std::ceil(shown.height() * scale - 1e-6))));
}

} // namespace

void QORPlayHelper::getImageWithModels(const QList<QORCloudPhotoCellModelPtr> &models, bool adaptScreentSize,
                                       SingleCompletion singleCompletion, quint64 orientation)
{
    // Without a callback or without models, nothing is started and nothing is ever delivered.
    if (!singleCompletion || models.isEmpty())
        return;
    const ImageSizing sizing = [adaptScreentSize, orientation](const QSize &natural) {
        return decodePixels(natural, adaptScreentSize, orientation);
    };
    auto deliver = [singleCompletion](const QImage &image, const QSize &natural) {
        Dispatch::main([singleCompletion, image, natural] {
            singleCompletion(QVariant::fromValue(QORSlideImage{image, natural}));
        });
    };
    // The models, the sizing function and the callbacks are captured by value, because the walk
    // outlives this call.
    QThreadPool::globalInstance()->start([models, sizing, deliver, singleCompletion] {
        ImageLoader &loader = ImageLoader::shared();
        for (const QORCloudPhotoCellModelPtr &model : models) {
            // Null models are skipped without a callback.
            if (!model)
                continue;
            const QString url = model->imageURLString;
            if (url.isEmpty()) {
                const PhotoAsset asset = model->asset;
                const QSize natural = asset ? asset.pixelSize() : QSize();
                if (natural.isEmpty())
                    continue;
                const QSize pixels = sizing(natural);
                // An empty decode size is passed as width 0.
                const QImage image = asset.image(pixels.isEmpty() ? 0 : pixels.width());
                if (!image.isNull())
                    deliver(image, natural);
                continue;
            }
            QSize natural;
            // Each lookup fills in the picture's natural size, which the delivered QORSlideImage
            // carries.
            QImage image = loader.memoryImage(url, sizing, &natural);
            if (image.isNull())
                image = loader.diskImage(url, sizing, &natural);
            if (!image.isNull()) {
                deliver(image, natural);
                continue;
            }
            // Downloads are started from the main thread, and the walk does not wait for them.
            Dispatch::main([url, sizing, singleCompletion] {
                ImageLoader::shared().download(
                    url,
                    [singleCompletion](const ImageLoadResult &result) {
                        // The download gets the same sizing, so downloaded images decode at the
                        // size cached ones do.
                        if (result.ok())
                            singleCompletion(QVariant::fromValue(QORSlideImage{result.image, result.naturalSize}));
                    },
                    nullptr, sizing);
            });
        }
    });
}

QList<QSizeF> QORPlayHelper::getImageSizeWithImageArr(const QVariantList &images, bool adaptScreenSize,
                                                      quint64 screenOritation)
{
    QList<QSizeF> sizes;
    for (const QVariant &image : images) {
        const QSizeF natural = _getImageSize(image);
        // Orientation 1 is landscape; every other value is portrait.
        sizes.append(screenOritation == 1 ? _getImageSizeWithLandScape(natural, adaptScreenSize)
                                          : _getImageSizeWithPortraint(natural, adaptScreenSize));
    }
    return sizes;
}

QSizeF QORPlayHelper::_getImageSize(const QVariant &imageObject)
{
    if (!imageObject.isValid())
        return {0, 0};
    // The natural size wins because the image may have been decoded smaller. The decoded size is
    // used only when no valid natural size was recorded.
    if (imageObject.metaType() == QMetaType::fromType<QORSlideImage>()) {
        const auto slide = imageObject.value<QORSlideImage>();
        return QSizeF(slide.naturalSize.isValid() ? slide.naturalSize : slide.image.size());
    }
    if (imageObject.metaType() == QMetaType::fromType<QImage>())
        return QSizeF(imageObject.value<QImage>().size());
    if (imageObject.metaType() == QMetaType::fromType<PhotoAsset>())
        return QSizeF(imageObject.value<PhotoAsset>().pixelSize());
    // An unknown type yields zero, which fittedSize turns into a 0×0 display size.
    logUnknown("UNKNOW_DATA_TYPE", Q_FUNC_INFO, __LINE__);
    return {0, 0};
}

QSizeF QORPlayHelper::_getImageSizeWithPortraint(const QSizeF &naturalSize, bool adaptScreenSize)
{
    return fittedSize(naturalSize, stageSize(0), adaptScreenSize);
}

QSizeF QORPlayHelper::_getImageSizeWithLandScape(const QSizeF &naturalSize, bool adaptScreenSize)
{
    return fittedSize(naturalSize, stageSize(1), adaptScreenSize);
}

QSizeF QORPlayHelper::stageSize(quint64 orientation)
{
    const QSizeF screen(Screen::size());
    // For example, a 390×844 screen becomes an 844×390 stage for orientation 1.
    return orientation == 1 ? screen.transposed() : screen;
}

bool QORPlayHelper::isShownWhole(double ratio, double stageRatio)
{
    // A non-positive or NaN stage ratio, or a non-finite photo ratio, counts as not shown whole,
    // so the photo covers the stage.
    if (!(stageRatio > 0) || !std::isfinite(ratio))
        return false;
    // A ratio of exactly 0.8 or 1.2 times the stage's covers, whatever the last bit of the division says.
    constexpr double tolerance = 1e-9;
    // With a 390×844 stage (sr ≈ 0.462), a 3:4 photo gives q ≈ 1.62 and is shown whole, while a
    // 0.46 photo gives q ≈ 1 and covers.
    const double q = ratio / stageRatio;
    return q < 0.8 - tolerance || q > 1.2 + tolerance;
}

QSizeF QORPlayHelper::fittedSize(const QSizeF &naturalSize, const QSizeF &stage, bool adaptScreenSize)
{
    const double w = naturalSize.width(), h = naturalSize.height();
    const double sw = stage.width(), sh = stage.height();
    // Written as !(x > 0) so that NaN, zero and negative sizes all give 0×0.
    if (!(w > 0) || !(h > 0) || !(sw > 0) || !(sh > 0))
        return {0, 0};
    const double r = w / h;
    const double sr = sw / sh;
    const bool whole = !adaptScreenSize && isShownWhole(r, sr);
    if (whole)
        return r > sr ? QSizeF(sw, sw / r) : QSizeF(r * sh, sh);
    // Covering: a photo wider than the stage takes the full height and overflows to the right,
    // otherwise the full width, overflowing downwards. For example, r = 0.5 on 390×844 gives
    // 422×844.
    return r > sr ? QSizeF(r * sh, sh) : QSizeF(sw, sw / r);
}

void QORPlayHelper::setImageObject(const QVariant &imageObject, ImageLayer *imageView)
{
    if (!imageView)
        return;
    // A slide image shows its decoded image, while a library photo is fetched as its full-screen
    // image.
    if (imageObject.metaType() == QMetaType::fromType<QORSlideImage>()) {
        imageView->setImage(imageObject.value<QORSlideImage>().image);
    } else if (imageObject.metaType() == QMetaType::fromType<QImage>()) {
        imageView->setImage(imageObject.value<QImage>());
    } else if (imageObject.metaType() == QMetaType::fromType<PhotoAsset>()) {
        imageView->setImage(imageObject.value<PhotoAsset>().fullScreenImage());
    } else {
        logUnknown("UNKNOW_relatedImageObject_TYPE", Q_FUNC_INFO, __LINE__);
    }
}
