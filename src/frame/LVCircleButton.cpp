/*
 * Constructs the half-round button; its shape comes from cornerRadius alone.
 */
#include "frame/LVCircleButton.h"

LVCircleButton::LVCircleButton(QWidget *parent)
    : Button(parent)
{
}
