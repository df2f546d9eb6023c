#include "platform/imageview.h"

#include <QPainter>

ImageView::ImageView(QWidget *parent)
    : QWidget(parent)
{
}

void ImageView::setImage(const QImage &image)
{
    // Told also when an empty view is cleared again: a load on its way to the view is dropped by any choice of what
    // the view shows, and clearing a reused cell's picture is one.
    if (!(image.isNull() && m_image.isNull())) {
        m_image = image;
        updateGeometry();
        update();
    }
    emit imageChanged();
}

void ImageView::setImage(const QPixmap &pixmap)
{
    setImage(pixmap.isNull() ? QImage() : pixmap.toImage());
}

void ImageView::setContentMode(ContentMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    update();
}

QRectF ImageView::imageRect() const
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return {};
    const QSizeF bounds = size();
    const QSizeF own = m_image.deviceIndependentSize();
    if (own.isEmpty())
        return {};
    QSizeF shown;
    switch (m_mode) {
    case ContentMode::ScaleToFill:
        return QRectF(QPointF(0, 0), bounds);
    case ContentMode::AspectFit:
        shown = own.scaled(bounds, Qt::KeepAspectRatio);
        break;
    case ContentMode::AspectFill:
        shown = own.scaled(bounds, Qt::KeepAspectRatioByExpanding);
        break;
    case ContentMode::Center:
        shown = own;
        break;
    }
    return QRectF(QPointF((bounds.width() - shown.width()) / 2, (bounds.height() - shown.height()) / 2), shown);
}

QSize ImageView::sizeHint() const
{
    return m_image.isNull() ? QSize(0, 0) : m_image.deviceIndependentSize().toSize();
}

void ImageView::paintEvent(QPaintEvent *)
{
    const QRectF target = imageRect();
    if (target.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(rect());
    painter.drawImage(target, m_image);
}
