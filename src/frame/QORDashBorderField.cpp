/*
 * Draws the text field as usual, then a dotted white rectangle along its bounds on top of it.
 */
#include "frame/QORDashBorderField.h"

#include <QPainter>

QORDashBorderField::QORDashBorderField(QWidget *parent)
    : TextField(parent)
{
}

void QORDashBorderField::paintEvent(QPaintEvent *event)
{
    // The base paints first so that the frame lies over it.
    TextField::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::white, 2);
    pen.setCapStyle(Qt::RoundCap);
    // Dash lengths count in line widths: 1 point on and 4 off.
    pen.setDashPattern({0.5, 2.0});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()));
}
