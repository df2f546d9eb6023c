/*
 * Splits a button across its width by m_scale: the title gets the left part, 1 - scale, and the
 * image the right part, scale. With the default scale of 0 the image has no size.
 */
#include "frame/TKButton.h"

TKButton::TKButton(QWidget *parent)
    : Button(parent)
{
    setImageContentMode(ImageView::ContentMode::AspectFill);
    setTitleAlignment(Qt::AlignCenter);
}

void TKButton::setScale(double scale)
{
    m_scale = scale;
    update();
}

QRectF TKButton::imageRectForContentRect(const QRectF &contentRect) const
{
    const qreal w = contentRect.width();
    const qreal width = w * m_scale;
    const qreal height = width / 2;
    // Example: content width 100 and scale 0.4 put the image at x 60, 40 wide and 20 high, centred
    // on the content's middle height; the title spans x 0 to 60.
    return QRectF(w * (1 - m_scale), contentRect.center().y() - height / 2, width, height);
}

QRectF TKButton::titleRectForContentRect(const QRectF &contentRect) const
{
    return QRectF(0, 0, contentRect.width() * (1 - m_scale), contentRect.height());
}
