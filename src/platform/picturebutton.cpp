/*
 * Paints the button as its named picture drawn over the whole button, above an optional fill, at
 * reduced opacity while pressed.
 */
#include "platform/picturebutton.h"

#include "platform/image.h"

#include <QPainter>

PictureButton::PictureButton(const QString &imageName, QWidget *parent, const QColor &background)
    : QPushButton(parent)
    , m_imageName(imageName)
    , m_background(background)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // A fully transparent background, the default, skips the fill.
    if (m_background.alpha() > 0)
        p.fillRect(rect(), m_background);
    if (isDown())
        p.setOpacity(0.6);
    p.drawPixmap(rect(), Image::named(m_imageName, size()));
}
