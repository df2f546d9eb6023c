/*
 * Turns on automatic background filling and sets the palette's Window colour, which is the colour
 * that filling paints with.
 */
#include "platform/background.h"

#include <QPalette>
#include <QWidget>

void fillBackground(QWidget *widget, const QColor &colour)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}
