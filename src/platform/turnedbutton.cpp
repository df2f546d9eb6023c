/*
 * Paints a Button's title turned by m_rotation about the button's centre. setRotation() repaints
 * only on a real change, and paintEvent() fills the background, halves the title's alpha while it
 * is highlighted, and draws the title in a box centred on the origin.
 */
#include "platform/turnedbutton.h"

#include <QPainter>
#include <QtMath>

TurnedButton::TurnedButton(QWidget *parent)
    : Button(parent)
{
}

void TurnedButton::setRotation(qreal radians)
{
    // Adding 1 lets qFuzzyCompare() treat tiny turns near zero as equal.
    if (qFuzzyCompare(radians + 1, m_rotation + 1))
        return;
    m_rotation = radians;
    update();
}

void TurnedButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (backgroundColor().isValid())
        p.fillRect(rect(), backgroundColor());
    QColor colour = titleColor();
    if (isHighlighted())
        colour.setAlphaF(colour.alphaF() * 0.5);
    p.translate(QRectF(rect()).center());
    p.rotate(qRadiansToDegrees(m_rotation));
    p.setPen(colour);
    p.setFont(font());
    const QRectF box(-width() / 2.0, -height() / 2.0, width(), height());
    p.drawText(box, Qt::AlignCenter, title());
}
