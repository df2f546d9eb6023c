#include "frame/LVCircleImageView.h"

#include <QPainter>
#include <QPainterPath>

LVCircleImageView::LVCircleImageView(QWidget *parent)
    : ImageView(parent)
{
}

void LVCircleImageView::setBorderWidth(double width)
{
    m_borderWidth = width;
    update();
}

void LVCircleImageView::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    update();
}

void LVCircleImageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    const qreal radius = bounds.width() / 2;
    QPainterPath clip;
    clip.addRoundedRect(bounds, radius, radius);
    painter.setClipPath(clip);
    drawImage(&painter);
    if (m_borderWidth != 0) {
        // The rim lies inside the edge, as the clipped picture does; without a colour of its own it is black, as a
        // layer's border is.
        const qreal w = std::abs(m_borderWidth);
        QPen pen(m_borderColor.isValid() ? m_borderColor : QColor(Qt::black), w);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QRectF rim = bounds.adjusted(w / 2, w / 2, -w / 2, -w / 2);
        painter.drawRoundedRect(rim, std::max<qreal>(radius - w / 2, 0), std::max<qreal>(radius - w / 2, 0));
    }
}
