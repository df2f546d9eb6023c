#include "frame/QORTextField.h"

QORTextField::QORTextField(QWidget *parent)
    : TextField(parent)
{
    setTintColor(cursorColor());
}

const QColor &QORTextField::cursorColor()
{
    static const QColor brand(246, 98, 72);
    return brand;
}

void QORTextField::paintEvent(QPaintEvent *event)
{
    TextField::paintEvent(event);
    // The cursor keeps the brand colour whatever the field's owner set.
    if (tintColor() != cursorColor())
        setTintColor(cursorColor());
}
