/*
 * Rounds each image to a circle sized to the view at the moment it is set; a later resize does not
 * redo the rounding.
 */
#include "frame/TKRoundImageView.h"

#include "frame/RoundCornerImage.h"

TKRoundImageView::TKRoundImageView(QWidget *parent)
    : ImageView(parent)
{
}

void TKRoundImageView::setImage(const QImage &image)
{
    if (image.isNull())
        return;
    // The radius is half the width, so in a view that is not square the ends are rounded, not the
    // whole image.
    ImageView::setImage(RoundCornerImage::setCornerRadius(image, width() / 2.0, 0, QColor(), QRectF(rect())));
}

void TKRoundImageView::setImage(const QPixmap &pixmap)
{
    setImage(pixmap.isNull() ? QImage() : pixmap.toImage());
}
