#include "platform/imageview.h"

#include <QPainter>
#include <QPainterPath>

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

void ImageView::showRendition(const QImage &image)
{
    m_image = image;
    updateGeometry();
    update();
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

void ImageView::setCornerRadius(qreal radius)
{
    radius = qMax<qreal>(0, radius);
    if (qFuzzyCompare(radius + 1, m_cornerRadius + 1))
        return;
    m_cornerRadius = radius;
    update();
}

QRectF ImageView::imageRect() const
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return {};
    return fittedRect(m_image.deviceIndependentSize(), QRectF(rect()), m_mode);
}

QRectF ImageView::fittedRect(const QSizeF &imageSize, const QRectF &box, ContentMode mode)
{
    if (imageSize.isEmpty() || box.isEmpty())
        return {};
    QSizeF shown;
    switch (mode) {
    case ContentMode::ScaleToFill:
        return box;
    case ContentMode::AspectFit:
        shown = imageSize.scaled(box.size(), Qt::KeepAspectRatio);
        break;
    case ContentMode::AspectFill:
        shown = imageSize.scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        break;
    case ContentMode::Center:
        shown = imageSize;
        break;
    case ContentMode::Bottom:
        return QRectF(QPointF(box.x() + (box.width() - imageSize.width()) / 2, box.bottom() - imageSize.height()),
                      imageSize);
    }
    return QRectF(QPointF(box.x() + (box.width() - shown.width()) / 2, box.y() + (box.height() - shown.height()) / 2),
                  shown);
}

QSize ImageView::sizeHint() const
{
    return m_image.isNull() ? QSize(0, 0) : m_image.deviceIndependentSize().toSize();
}

void ImageView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    drawImage(&painter);
}

void ImageView::drawImage(QPainter *painter) const
{
    const QRectF target = imageRect();
    if (target.isEmpty() || !painter)
        return;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipRect(rect(), Qt::IntersectClip);
    if (m_cornerRadius <= 0) {
        painter->drawImage(target, m_image);
        painter->restore();
        return;
    }
    // A clip path would leave the rounded edge jagged: the picture is drawn into a layer of the view's size and cut
    // there by a smooth rounded mask.
    const qreal scale = qMax<qreal>(1, painter->device() ? painter->device()->devicePixelRatioF() : 1);
    QImage layer((QSizeF(size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(scale);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath mask;
        const qreal radius = qMin(m_cornerRadius, qMin(width(), height()) / 2.0);
        mask.addRoundedRect(QRectF(rect()), radius, radius);
        p.fillPath(mask, Qt::black);
        // The picture lands only where the mask is, in proportion to its coverage at the edge.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.drawImage(target, m_image);
    }
    painter->drawImage(QPointF(0, 0), layer);
    painter->restore();
}
