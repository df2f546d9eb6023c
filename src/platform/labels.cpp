#include "platform/labels.h"

#include "platform/fonts.h"

#include <QPalette>

namespace Labels {

void setTextColour(QWidget *widget, const QColor &colour)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QLabel *make(QWidget *parent, const QString &text, const QFont &font, const QColor &colour, Qt::Alignment alignment)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(alignment);
    setTextColour(label, colour);
    return label;
}

QLabel *glyph(QWidget *parent, char32_t glyph, qreal points, const QColor &colour, Qt::Alignment alignment)
{
    return make(parent, Fonts::glyph(glyph), Fonts::icon(points), colour, alignment);
}

} // namespace Labels
