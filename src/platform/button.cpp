/*
 * Paints a button with an optional rounded clip, a background colour, and an image and title laid
 * out as one centred pair. Pressing and releasing the button drive setHighlighted(). Setters that
 * can change the size also call updateGeometry(), so layouts ask sizeHint() again. paintEvent()
 * gets its boxes from the virtual contentRect(), imageRectForContentRect() and
 * titleRectForContentRect(), so a subclass can rearrange both without changing the painting.
 */
#include "platform/button.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

Button::Button(QWidget *parent)
    : QAbstractButton(parent)
{
    connect(this, &QAbstractButton::pressed, this, [this] { setHighlighted(true); });
    connect(this, &QAbstractButton::released, this, [this] { setHighlighted(false); });
}

void Button::setTitle(const QString &title)
{
    setText(title);
    updateGeometry();
}

void Button::setTitleColor(const QColor &color)
{
    m_titleColor = color;
    update();
}

void Button::setHighlightedTitleColor(const QColor &color)
{
    m_highlightedTitleColor = color;
    update();
}

void Button::setTitleAlignment(Qt::Alignment alignment)
{
    m_titleAlignment = alignment;
    update();
}

void Button::setImage(const QImage &image)
{
    m_image = image;
    updateGeometry();
    update();
}

void Button::setImage(const QPixmap &pixmap)
{
    // A null pixmap becomes a null image, which removes the image.
    setImage(pixmap.isNull() ? QImage() : pixmap.toImage());
}

void Button::setImageContentMode(ImageView::ContentMode mode)
{
    m_imageMode = mode;
    update();
}

void Button::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    update();
}

void Button::setCornerRadius(qreal radius)
{
    radius = std::max<qreal>(radius, 0);
    // Both sides are shifted by 1 because qFuzzyCompare cannot compare values at or near zero; a
    // negative radius has already been raised to 0.
    if (qFuzzyCompare(radius + 1, m_cornerRadius + 1))
        return;
    m_cornerRadius = radius;
    update();
}

void Button::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

QSizeF Button::titleSize() const
{
    // With no title the size is empty, so the image is centred on its own.
    if (text().isEmpty())
        return {};
    const QFontMetricsF metrics(font());
    return QSizeF(metrics.horizontalAdvance(text()), metrics.height());
}

QRectF Button::imageRectForContentRect(const QRectF &contentRect) const
{
    const QSizeF image = m_image.isNull() ? QSizeF() : m_image.deviceIndependentSize();
    const QSizeF title = titleSize();
    // The image and title are centred as one run. For example, with content 100 wide, an image 20
    // wide and a title 40 wide, the image starts at x 20 and the title at x 40.
    const qreal x = contentRect.x() + (contentRect.width() - image.width() - title.width()) / 2;
    return QRectF(x, contentRect.y() + (contentRect.height() - image.height()) / 2, image.width(), image.height());
}

QRectF Button::titleRectForContentRect(const QRectF &contentRect) const
{
    const QSizeF image = m_image.isNull() ? QSizeF() : m_image.deviceIndependentSize();
    const QSizeF title = titleSize();
    const qreal x = contentRect.x() + (contentRect.width() - image.width() - title.width()) / 2 + image.width();
    return QRectF(x, contentRect.y() + (contentRect.height() - title.height()) / 2, title.width(), title.height());
}

QSize Button::sizeHint() const
{
    const QSizeF image = m_image.isNull() ? QSizeF() : m_image.deviceIndependentSize();
    const QSizeF title = titleSize();
    // The hint fits the image and title side by side, as tall as the taller of the two, with no
    // padding.
    return QSizeF(image.width() + title.width(), std::max(image.height(), title.height())).toSize();
}

void Button::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The clip is set before the background is filled, so the background's corners are rounded
    // too.
    if (const qreal radius = cornerRadius(); radius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), radius, radius);
        painter.setClipPath(clip);
    }
    if (m_backgroundColor.isValid())
        painter.fillRect(rect(), m_backgroundColor);
    // Dimming starts after the background is drawn, so only the image and title are drawn at half
    // opacity.
    if (m_highlighted)
        painter.setOpacity(0.5);
    const QRectF content = contentRect();
    if (!m_image.isNull()) {
        const QRectF box = imageRectForContentRect(content);
        const QRectF target = ImageView::fittedRect(m_image.deviceIndependentSize(), box, m_imageMode);
        if (!target.isEmpty()) {
            painter.save();
            // The image is clipped to its box inside the rounded clip. Restoring the painter
            // afterwards keeps the title from being clipped to the image's box.
            painter.setClipRect(box, Qt::IntersectClip);
            painter.drawImage(target, m_image);
            painter.restore();
        }
    }
    if (!text().isEmpty()) {
        const bool ownColour = m_highlighted && m_highlightedTitleColor.isValid();
        // A highlighted title colour replaces the dimming, so the title is drawn at full opacity.
        if (ownColour)
            painter.setOpacity(1);
        painter.setPen(ownColour ? m_highlightedTitleColor : m_titleColor);
        painter.setFont(font());
        painter.drawText(titleRectForContentRect(content), int(m_titleAlignment), text());
    }
}
