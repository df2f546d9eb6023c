/*
 * Small input helpers: the typing language as a tag, an input method's composing text, and a key
 * press turned into an edit. A non-empty language set through setOverride wins over the input
 * method's locale, and an empty one returns to it.
 */
#include "platform/inputmethod.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QLocale>

namespace {

QString &languageOverride()
{
    static QString language;
    return language;
}

} // namespace

QString InputLanguage::primaryLanguage()
{
    if (!languageOverride().isEmpty())
        return languageOverride();
    QLocale locale;
    if (QInputMethod *inputMethod = QGuiApplication::inputMethod())
        locale = inputMethod->locale();
    return nameOf(locale);
}

QString InputLanguage::nameOf(const QLocale &locale)
{
    // Chinese is named by script rather than by territory: Traditional Han gives zh-Hant, and any
    // other script gives the simplifiedChinese constant.
    if (locale.language() == QLocale::Chinese)
        return QString::fromLatin1(locale.script() == QLocale::TraditionalHanScript ? "zh-Hant" : simplifiedChinese);
    const QString language = QLocale::languageToCode(locale.language());
    if (locale.territory() == QLocale::AnyTerritory)
        return language;
    // For example, English in the United States gives en-US, while a locale with AnyTerritory
    // gives just en.
    return language + QLatin1Char('-') + QLocale::territoryToCode(locale.territory());
}

void InputLanguage::setOverride(const QString &language)
{
    languageOverride() = language;
}

void Composition::update(const QInputMethodEvent *event)
{
    // A null event keeps the current marked text.
    if (event)
        m_markedText = event->preeditString();
}

std::optional<KeyEdit> KeyEdit::of(const QKeyEvent *event)
{
    // Paste is checked first, ahead of the Control and Meta filter below, so the shortcut inserts
    // the clipboard's text.
    if (event->matches(QKeySequence::Paste))
        return KeyEdit{QGuiApplication::clipboard()->text()};
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return KeyEdit{QStringLiteral("\n")};
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        return KeyEdit{QString(), event->key() == Qt::Key_Backspace};
    // Other keys count only when they type a printable character with neither Control nor Meta
    // held, so shortcuts fall through to nullopt.
    if (!event->text().isEmpty() && event->text().front().isPrint()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return KeyEdit{event->text()};
    return std::nullopt;
}
