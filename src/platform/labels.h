#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>

// Plain labels made in one call (text, font, text colour, alignment), and the text colour of any widget that draws
// its text in the palette's WindowText.
namespace Labels {

// Sets the colour the widget's text is drawn in; the rest of its palette stays as it was.
void setTextColour(QWidget *widget, const QColor &colour);

// A new label of the given text, font and text colour, aligned as asked; its background stays see-through. It shows
// its text as plain text, so a name or a reason that looks like markup draws as the characters it holds; a screen
// that draws rich text sets Qt::RichText itself and inserts outside text through toHtmlEscaped().
QLabel *make(QWidget *parent, const QString &text, const QFont &font, const QColor &colour,
             Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

// Shows a text that may hold runs longer than a line (an address, a link) whole in a word-wrapped label: its lines
// break between words, and anywhere inside a run too wide for the label. The screen reader reads the text as given.
void setTextBreakingAnywhere(QLabel *label, const QString &text);

// A new label that shows one glyph of the icon font at the given size. The screen reader passes over it as a picture
// that only decorates, unless the caller names it (setAccessibleName) for what it tells.
QLabel *glyph(QWidget *parent, char32_t glyph, qreal points, const QColor &colour,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

// What the screen reader reads of a label: its accessible name, else the text it shows as plain text, in both cases
// without the glyphs of the icon font (pictures, not words); a label that shows nothing but glyphs is a picture
// without a name. A name never hides a number the label shows: a label named "粉丝" that shows 128 reads
// "粉丝 128", while one whose name already holds the numbers it shows ("浏览 1.2万" for 1.2万, "2016年5月3日" for
// 2016-05-03) reads its name alone.
QString spokenText(const QLabel *label);

// Tells the screen reader how every label reads, whoever made it (see spokenText). Any number of calls install it
// once.
void installAccessibility();

} // namespace Labels
