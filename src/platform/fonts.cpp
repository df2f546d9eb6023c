/*
 * Loads the icon font once and builds text fonts from one CJK family sized in whole pixels. The
 * glyph helpers treat private-use code points as icon pictures, so callers can tell icon-only text
 * apart and strip icons from text that is read aloud. iconFontLoaded reports false until install
 * has run.
 */
#include "platform/fonts.h"

#include <QApplication>
#include <QFontDatabase>

namespace {
bool g_iconLoaded = false;
bool g_installed = false;
} // namespace

void Fonts::install()
{
    if (g_installed)
        return;
    // Set before loading, so a failed load is not tried again on a later call.
    g_installed = true;
    g_iconLoaded = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/icomoon.ttf")) >= 0;
    if (!g_iconLoaded)
        qWarning("fonts: the icon font :/fonts/icomoon.ttf could not be loaded");
    // Only a widget application has an application font to set.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::setFont(system(15));
}

bool Fonts::iconFontLoaded()
{
    return g_iconLoaded;
}

QString Fonts::textFamily()
{
    return QStringLiteral("Noto Sans CJK SC");
}

QFont Fonts::system(qreal points, QFont::Weight weight)
{
    QFont font(textFamily());
    // Rounds to whole pixels and never below 1: 14.6 gives 15, 0.3 gives 1.
    font.setPixelSize(qMax(1, qRound(points)));
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont Fonts::icon(qreal points)
{
    QFont font(QStringLiteral("icomoon"));
    font.setPixelSize(qMax(1, qRound(points)));
    // Without merging, a glyph the icon font lacks is not drawn from another font.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

QFont Fonts::named(const QString &name, qreal points)
{
    const QString lower = name.toLower();
    const bool bold = lower.contains(QLatin1String("bold")) || lower.contains(QLatin1String("medium"))
                      || lower.contains(QLatin1String("semibold"));
    return system(points, bold ? QFont::Bold : QFont::Normal);
}

bool Fonts::isGlyph(char32_t codePoint)
{
    return (codePoint >= 0xE000 && codePoint <= 0xF8FF) || (codePoint >= 0xF0000 && codePoint <= 0x10FFFD);
}

bool Fonts::isGlyphsOnly(const QString &text)
{
    bool glyph = false;
    for (const char32_t c : text.toUcs4()) {
        if (isGlyph(c))
            glyph = true;
        else if (!QChar::isSpace(c))
            return false;
    }
    // Text that is only white space gives false, since at least one glyph is needed.
    return glyph;
}

QString Fonts::withoutGlyphs(const QString &text)
{
    QString kept;
    bool dropped = false;
    for (const char32_t c : text.toUcs4()) {
        if (isGlyph(c)) {
            dropped = true;
            continue;
        }
        kept.append(QString::fromUcs4(&c, 1));
    }
    // A glyph, then a space, then a word yields just the word.
    return dropped ? kept.trimmed() : text;
}

QString Fonts::cssSize(const QFont &font)
{
    if (font.pixelSize() > 0)
        return QStringLiteral("%1px").arg(font.pixelSize());
    if (font.pointSizeF() > 0)
        return QStringLiteral("%1pt").arg(font.pointSizeF());
    return QStringLiteral("1px");
}
