#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

// The look the boxes of the order details share: white cards on the page's light grey, dark text, grey captions.
namespace LVOrderBoxStyle {

inline const QColor pageGrey = QColor::fromRgbF(0.941f, 0.941f, 0.941f);
inline const QColor text = QColor(51, 51, 51);
inline const QColor caption = QColor(140, 140, 140);
inline const QColor separator = QColor(225, 225, 225);
inline const QColor brand = QColor(246, 98, 72);
// The grey strip above a card that parts it from the card before.
inline constexpr int gap = 10;

inline void fill(QWidget *view, const QColor &colour)
{
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, colour);
    view->setPalette(palette);
}

} // namespace LVOrderBoxStyle
