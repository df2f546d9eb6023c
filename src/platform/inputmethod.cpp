#include "platform/inputmethod.h"

#include <QGuiApplication>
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
    if (locale.language() == QLocale::Chinese)
        return QString::fromLatin1(locale.script() == QLocale::TraditionalHanScript ? "zh-Hant" : simplifiedChinese);
    const QString language = QLocale::languageToCode(locale.language());
    if (locale.territory() == QLocale::AnyTerritory)
        return language;
    return language + QLatin1Char('-') + QLocale::territoryToCode(locale.territory());
}

void InputLanguage::setOverride(const QString &language)
{
    languageOverride() = language;
}

void Composition::update(const QInputMethodEvent *event)
{
    if (event)
        m_markedText = event->preeditString();
}
