#include "platform/visualeffectview.h"

#include <QPainter>

VisualEffectView::VisualEffectView(Style style, QWidget *parent)
    : QWidget(parent)
    , m_style(style)
{
}

QColor VisualEffectView::tint() const
{
    return m_style == Style::Dark ? QColor(17, 17, 17, 170) : QColor(255, 255, 255, 150);
}

void VisualEffectView::capture(QWidget *source)
{
    if (!source || source->width() <= 0 || source->height() <= 0) {
        m_blurred = QImage();
        return;
    }
    const QImage shot = source->grab().toImage();
    if (shot.isNull()) {
        m_blurred = QImage();
        return;
    }
    // Shrinking a picture hard and enlarging it smoothly again spreads every pixel over its neighbours: a cheap
    // blur of about the shrink factor's radius, quick even for a whole screen.
    const QSize small = (shot.size() / 12).expandedTo(QSize(1, 1));
    const QImage reduced = shot.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .scaled(small / 2 + QSize(1, 1), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_blurred = reduced.scaled(source->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    update();
}

void VisualEffectView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_blurred.isNull())
        p.drawImage(rect(), m_blurred);
    p.fillRect(rect(), tint());
}
