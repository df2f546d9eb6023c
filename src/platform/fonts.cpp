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
    g_installed = true;
    g_iconLoaded = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/icomoon.ttf")) >= 0;
    if (!g_iconLoaded)
        qWarning("fonts: the icon font :/fonts/icomoon.ttf could not be loaded");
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
    font.setPixelSize(qMax(1, qRound(points)));
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont Fonts::icon(qreal points)
{
    QFont font(QStringLiteral("icomoon"));
    font.setPixelSize(qMax(1, qRound(points)));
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

QString Fonts::cssSize(const QFont &font)
{
    if (font.pixelSize() > 0)
        return QStringLiteral("%1px").arg(font.pixelSize());
    if (font.pointSizeF() > 0)
        return QStringLiteral("%1pt").arg(font.pointSizeF());
    return QStringLiteral("1px");
}
