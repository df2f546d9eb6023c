/*
 * Builds flat or filled QPushButtons in one call. Each one is styled through a style sheet, given
 * a pointing-hand cursor and an accessible name, and owned by the given parent.
 */
#include "platform/buttons.h"

#include "platform/fonts.h"

namespace Buttons {

QPushButton *glyph(char32_t glyph, const QString &name, const QColor &color, int points, QWidget *parent)
{
    auto *button = new QPushButton(Fonts::glyph(glyph), parent);
    button->setFont(Fonts::icon(points));
    button->setAccessibleName(name);
    // The name doubles as the tooltip, since a glyph shows no words of its own.
    button->setToolTip(name);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // The colour is written with its alpha (HexArgb), so a translucent colour keeps its
    // transparency in the style sheet.
    button->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;color:%1;}")
                              .arg(color.name(QColor::HexArgb)));
    return button;
}

QPushButton *filled(const QString &title, const QColor &background, int radius, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setAccessibleName(title);
    button->setFont(Fonts::system(16));
    button->setCursor(Qt::PointingHandCursor);
    // When pressed, the background is darkened with darker(115), which divides its brightness by
    // 1.15. When disabled, the button shows a fixed grey with slightly transparent white text.
    button->setStyleSheet(QStringLiteral("QPushButton{border:none;border-radius:%1px;background:%2;color:white;}"
                                         "QPushButton:pressed{background:%3;}"
                                         "QPushButton:disabled{background:%4;color:rgba(255,255,255,200);}")
                              .arg(radius)
                              .arg(background.name(QColor::HexArgb), background.darker(115).name(QColor::HexArgb),
                                   QColor(170, 170, 170).name()));
    return button;
}

QPushButton *text(const QString &title, const QColor &color, int points, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setAccessibleName(title);
    button->setFont(Fonts::system(points));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;color:%1;}")
                              .arg(color.name(QColor::HexArgb)));
    return button;
}

} // namespace Buttons
