#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

class Button;
class QWidget;

// Small pieces the wallet's screens share: their colours, big buttons and the empty-list label.
namespace LVWalletWidgets {

inline const QColor background{239, 239, 244};
inline const QColor brand{246, 98, 72};
inline const QColor helpOrange = QColor::fromRgbF(0.97f, 0.38f, 0.24f);
inline const QColor income{3, 188, 1};
inline const QColor grey{140, 140, 140};
inline const QColor separator{220, 220, 220};

inline constexpr char32_t arrowGlyph = 0xE90D;
inline constexpr int emptyViewTag = 1602;

// A filled button with a title: the screens' big buttons.
Button *filledButton(QWidget *parent, const QString &title, const QColor &color, qreal cornerRadius);
// Touch-down shows the colour at half alpha, the release puts it back: the press effect of the big buttons.
void addPressEffect(Button *button, const QColor &color);

// The label "暂无交易" of an empty list, tagged, centred 64 pt above the middle of the list; made on first need.
void showEmptyView(QWidget *list, const QString &text);
void hideEmptyView(QWidget *list);

} // namespace LVWalletWidgets
