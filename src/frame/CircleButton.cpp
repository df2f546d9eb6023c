/*
 * Rounded button with a settable corner radius, defaulting to height over fourteen, and no
 * highlighted state.
 */
#include "frame/CircleButton.h"

CircleButton::CircleButton(QWidget *parent)
    : Button(parent)
{
}

void CircleButton::setRadius(double radius)
{
    m_radius = radius;
    update();
}

qreal CircleButton::cornerRadius() const
{
    return m_radius != 0 ? m_radius : height() / 14.0;
}

void CircleButton::setHighlighted(bool)
{
}
