/*
 * Places the button's image in a top square as wide as the widget and its title in the bottom 15
 * points, ignoring the content rectangle.
 */
#include "frame/QORVerticalButton.h"

QORVerticalButton::QORVerticalButton(QWidget *parent)
    : Button(parent)
{
    setTitleAlignment(Qt::AlignCenter);
}

QRectF QORVerticalButton::imageRectForContentRect(const QRectF &) const
{
    const qreal w = width();
    return QRectF(0, 0, w, w);
}

QRectF QORVerticalButton::titleRectForContentRect(const QRectF &) const
{
    return QRectF(0, height() - 15, width(), 15);
}
