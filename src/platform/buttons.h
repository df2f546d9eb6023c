#pragma once

#include <QColor>
#include <QPushButton>
#include <QString>

// Flat push buttons made in one call: a glyph of the icon font, a title on a filled rounded background, or a title
// alone. Each is named for the screen reader: by its title, or by what the glyph does.
namespace Buttons {

// A flat button that shows one glyph of the icon font; name says what it does.
QPushButton *glyph(char32_t glyph, const QString &name, const QColor &color, int points, QWidget *parent);
// A filled button with rounded corners.
QPushButton *filled(const QString &title, const QColor &background, int radius, QWidget *parent);
// A text-only button.
QPushButton *text(const QString &title, const QColor &color, int points, QWidget *parent);

} // namespace Buttons
