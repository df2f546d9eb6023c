/*
 * Makes renditions for the image host's styles. takeImageStyle strips a known suffix from a
 * requested path and returns its style. styledSize works out the rendition's size, and
 * applyImageStyle scales or crops the picture to that size.
 */
#include "imagestyles.h"

#include <QtMath>

namespace standin {

const QList<ImageStyle> &imageStyles()
{
    // A function-local static built once; the list order decides which suffix is tried first.
    static const QList<ImageStyle> styles{
        {QStringLiteral("-ios"), QSize(1080, 0), false, 85},
        {QStringLiteral("-iosOrderPhotoPreview"), QSize(1080, 1920), false, 85},
        {QStringLiteral("-iosSeriesDetailCover"), QSize(750, 0), false, 85},
        {QStringLiteral("-iosPgDetailCover"), QSize(750, 0), false, 85},
        {QStringLiteral("-iosOrderPhotoThumb"), QSize(240, 240), true, 80},
        {QStringLiteral("-WechatShareCover"), QSize(200, 200), true, 70},
    };
    return styles;
}

const ImageStyle *takeImageStyle(QString *path)
{
    for (const ImageStyle &style : imageStyles()) {
        // The path must be longer than the suffix, so a bare "-ios" is no style.
        if (path->size() > style.suffix.size() && path->endsWith(style.suffix)) {
            path->chop(style.suffix.size());
            return &style;
        }
    }
    return nullptr;
}

QSize styledSize(const ImageStyle &style, const QSize &natural)
{
    if (natural.isEmpty())
        return natural;
    if (style.crop)
        return style.box;
    // Never enlarges. 1440 x 960 under -ios scales by 0.75 to 1080 x 720, while 960 x 1440 under
    // -iosOrderPhotoPreview stays as it is.
    double scale = qMin(1.0, double(style.box.width()) / natural.width());
    if (style.box.height() > 0)
        scale = qMin(scale, double(style.box.height()) / natural.height());
    return QSize(qMax(1, qRound(natural.width() * scale)), qMax(1, qRound(natural.height() * scale)));
}

QImage applyImageStyle(const ImageStyle &style, const QImage &image)
{
    if (image.isNull())
        return image;
    const QSize target = styledSize(style, image.size());
    if (target == image.size())
        return image;
    if (!style.crop)
        return image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Scales until the box is covered, then cuts from the middle. 1440 x 960 cropped to 240 x 240
    // becomes 360 x 240 and loses 60 columns on each side.
    const QImage covering = image.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return covering.copy((covering.width() - target.width()) / 2, (covering.height() - target.height()) / 2,
                         target.width(), target.height());
}

} // namespace standin
