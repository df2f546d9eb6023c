#pragma once

#include <QFont>
#include <QString>

// Fonts of the application: Noto Sans CJK SC for every text, and the icon font "icomoon" for glyph buttons.
// Sizes are in points of the phone's screen, which are the window's logical pixels.
class Fonts
{
public:
    static void install();               // loads the icon font and sets the application font
    static bool iconFontLoaded();
    static QFont system(qreal points, QFont::Weight weight = QFont::Normal);
    static QFont bold(qreal points) { return system(points, QFont::Bold); }
    static QFont icon(qreal points);
    // A font by its phone name (".SFUIText-regular", "Heiti SC", "PingFangSC-Regular", ...): all map to the CJK font.
    static QFont named(const QString &name, qreal points);
    static QString glyph(char32_t codePoint) { return QString::fromUcs4(&codePoint, 1); }
    // The icon font draws its pictures at private-use code points; such a character is a picture, never a word.
    static bool isGlyph(char32_t codePoint);
    // True for a text that holds glyphs and nothing else but white space.
    static bool isGlyphsOnly(const QString &text);
    // A text as it is read aloud: its glyphs left out (and the white space around what is left trimmed). A text
    // without glyphs comes back as it is.
    static QString withoutGlyphs(const QString &text);
    static QString textFamily();
    // The font's size as rich text's style takes it ("font-size:15px" has "15px"): fonts here are sized in pixels,
    // whose point size reads -1, and a size of 0 or less would leave the text at a size Qt picks. Never below 1px.
    static QString cssSize(const QFont &font);
};
