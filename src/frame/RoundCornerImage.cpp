#include "frame/RoundCornerImage.h"

#include "platform/window.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

// Draws an image into a new transparent bitmap sized for the screen scale. It fills a rounded
// rectangle in the rim colour, then clips the image to the same shape inset by the border width,
// so only the band of that width stays in the rim colour.
QImage RoundCornerImage::setCornerRadius(const QImage &image, qreal radius, qreal borderWidth, const QColor &color,
                                         const QRectF &rect)
{
    if (image.isNull() || rect.isEmpty())
        return {};
    radius = std::max<qreal>(radius, 0);
    borderWidth = std::max<qreal>(borderWidth, 0);
    const qreal scale = Screen::scale();
    // Pixel size rounds up: a rectangle 40.2 points wide at scale 2 gives 81 pixels, so no edge is
    // cut off.
    QImage result(QSize(int(std::ceil(rect.width() * scale)), int(std::ceil(rect.height() * scale))),
                  QImage::Format_ARGB32_Premultiplied);
    result.setDevicePixelRatio(scale);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath outer;
    outer.addRoundedRect(QRectF(0, 0, rect.width(), rect.height()), radius, radius);
    // The rim is filled over the whole shape; the image drawn next covers all of it except the
    // borderWidth band.
    painter.fillPath(outer, color.isValid() ? color : QColor(Qt::transparent));
    QPainterPath inner;
    inner.addRoundedRect(QRectF(borderWidth, borderWidth, rect.width() - 2 * borderWidth,
                                rect.height() - 2 * borderWidth),
                         radius, radius);
    painter.setClipPath(inner);
    painter.drawImage(rect, image);
    painter.end();
    return result;
}
