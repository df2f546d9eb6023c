/*
 * Puts a photo into an ImageView from whatever source it has: a remote URL through the shared
 * ImageLoader, a library PhotoAsset through a thumbnail sized to the view or a shrunk screen
 * image, or a loose QVariant. Each entry point first raises a per-view counter kept as a dynamic
 * property. A background result is applied only while the counter still equals the number taken
 * when it started, so the newest call on a view wins even if an older decode finishes later.
 */
#include "works/authoring/ImageView+SelectSource.h"

#include "api/LVImageCompress.h"
#include "platform/bundle.h"
#include "platform/dispatch.h"
#include "platform/imageloader.h"
#include "platform/imageview.h"

#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace {

// Each call on a view takes a new number; a background result lands only while the view still waits for it.
const char *const kSourceToken = "qor_sourceToken";

// The property is absent on a fresh view and reads as 0, so the first token is 1; callers that set
// an image at once still call this so that a pending background result gets dropped.
quint64 nextToken(ImageView *view)
{
    const quint64 token = view->property(kSourceToken).toULongLong() + 1;
    view->setProperty(kSourceToken, token);
    return token;
}

// Only a QString counts as a URL; any other type, such as a number or a nested map, yields empty
// text rather than a converted form.
QString urlOf(const QVariant &value)
{
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

// The asset's thumbnail decoded for the view it goes into: big enough for its shorter side to fill the view's
// pixels (a square cell shows the whole photo filled into it), never larger than the photo. A view not laid out
// yet gets the grids' usual thumbnail.
QImage thumbnailFilling(const PhotoAsset &asset, const ImageView *view)
{
    // A widget never given a size has only Qt's default one, which says nothing about where it is shown.
    if (!view->testAttribute(Qt::WA_Resized) || view->size().isEmpty())
        return asset.aspectRatioThumbnail();
    // Example: a 100×100 view at device pixel ratio 2 asks for 200×200 pixels.
    const QSizeF target = QSizeF(view->size()) * view->devicePixelRatioF();
    const QSize pixels = asset.pixelSize();
    if (pixels.isEmpty())
        return asset.aspectRatioThumbnail();
    // Expanding keeps the aspect ratio and covers the target. A 4000×3000 photo against 200×200
    // becomes about 266.7×200, so 267 is asked for; a 100×50 photo would scale up to 400×200 and
    // is capped at its own 100.
    const QSizeF filling = QSizeF(pixels).scaled(target, Qt::KeepAspectRatioByExpanding);
    const int longSide = int(std::ceil(std::max(filling.width(), filling.height())));
    return asset.thumbnail(std::min(longSide, std::max(pixels.width(), pixels.height())));
}

void setAsset(ImageView *view, const PhotoAsset &asset, bool thumbnail, std::function<void(const QImage &)> completion)
{
    if (thumbnail) {
        qor_setAssetThumbnail(view, asset, std::move(completion));
        return;
    }
    // The full image is decoded synchronously below; the token is still raised so that a thumbnail
    // decode started earlier cannot replace it afterwards.
    nextToken(view);
    const QImage image = LVImageCompress::thumbnailForAsset(asset);
    view->setImage(image);
    if (completion)
        completion(image);
}

} // namespace

QImage qor_bundleImage(const QString &name, const QString &type)
{
    const QString path = Bundle::pathForResource(name, type);
    if (path.isEmpty())
        return {};
    QImage image(path);
    if (name.endsWith(QLatin1String("@2x")))
        image.setDevicePixelRatio(2.0);
    return image;
}

QImage qor_thumbHolderImage()
{
    return qor_bundleImage(QStringLiteral("thumbHolderImage"));
}

void qor_setAssetThumbnail(ImageView *view, const PhotoAsset &asset, std::function<void(const QImage &)> completion)
{
    if (!view)
        return;
    const quint64 token = nextToken(view);
    const QImage quick = thumbnailFilling(asset, view);
    // A thumbnail already in hand is shown at once, and completion runs before this function
    // returns.
    if (!quick.isNull()) {
        view->setImage(quick);
        if (completion)
            completion(quick);
        return;
    }
    // No ready thumbnail: the screen-sized picture, shrunk off the main thread.
    Dispatch::background([asset] { return LVImageCompress::compressImage(asset.fullScreenImage(), 80); }, view,
                         [view, token, completion = std::move(completion)](const QImage &image) {
                             // Any later call on this view, from any source, raised the counter,
                             // so this stale result is discarded and completion never runs.
                             if (view->property(kSourceToken).toULongLong() != token)
                                 return;
                             view->setImage(image);
                             if (completion)
                                 completion(image);
                         });
}

void qor_setImageWithSource(ImageView *view, const QORCloudPhotoCellModelPtr &model, bool thumbnail)
{
    if (!view || !model)
        return;
    // When the model has both a URL and an asset, the URL is used.
    if (!model->imageURLString.isEmpty()) {
        // Raising the token stops a library decode still running for this view from covering the
        // remote image.
        nextToken(view);
        const QString url = ImageLoader::withStyle(model->imageURLString);
        if (thumbnail)
            ImageLoader::shared().setImage(view, url, qor_thumbHolderImage());
        else
            ImageLoader::shared().setImage(view, url);
        return;
    }
    if (!model->asset.isNull())
        setAsset(view, model->asset, thumbnail, {});
}

void qor_setImageWithSource(ImageView *view, const QORCloudPhotoCellModelPtr &model, bool thumbnail,
                            std::function<void(const QImage &)> completion)
{
    if (!view || !model)
        return;
    if (!model->imageURLString.isEmpty()) {
        nextToken(view);
        // Unlike the three-argument overload, the URL is passed without the style and without a
        // placeholder.
        ImageLoader::shared().setImage(view, model->imageURLString,
                                       [completion = std::move(completion)](const ImageLoadResult &result) {
                                           if (completion)
                                               completion(result.image);
                                       });
        return;
    }
    if (!model->asset.isNull())
        setAsset(view, model->asset, thumbnail, std::move(completion));
}

void qor_setImageWithSource(ImageView *view, const QVariant &source)
{
    if (!view)
        return;
    switch (source.typeId()) {
    case QMetaType::QString:
        nextToken(view);
        ImageLoader::shared().setImage(view, source.toString(), qor_thumbHolderImage());
        return;
    case QMetaType::QImage:
        nextToken(view);
        view->setImage(source.value<QImage>());
        return;
    case QMetaType::QPixmap:
        nextToken(view);
        view->setImage(source.value<QPixmap>());
        return;
    case QMetaType::QVariantMap:
        nextToken(view);
        ImageLoader::shared().setImage(view, urlOf(source.toMap().value(QStringLiteral("url"))), qor_thumbHolderImage());
        return;
    case QMetaType::QJsonObject:
        nextToken(view);
        ImageLoader::shared().setImage(view, urlOf(source.toJsonObject().value(QStringLiteral("url")).toVariant()),
                                       qor_thumbHolderImage());
        return;
    default:
        return;
    }
}
