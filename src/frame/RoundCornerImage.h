#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>

// Rounded copies of images.
namespace RoundCornerImage {

// A copy of image drawn into rect, within a rounded rectangle of corner radius on a rim borderWidth wide in color
// (clear when invalid), at the screen's scale. Negative radius and width count as 0. A null image or an empty
// rectangle gives a null image.
QImage setCornerRadius(const QImage &image, qreal radius, qreal borderWidth, const QColor &color, const QRectF &rect);

} // namespace RoundCornerImage
