/*
 * Loads bundle images by name from ":/images/", refusing empty names and any containing "..", and
 * caches them in QPixmapCache under a "bundle:" prefix.
 */
#include "platform/images.h"

#include <QFile>
#include <QPixmapCache>

QPixmap Images::named(const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1String("..")))
        return {};
    const QString key = QStringLiteral("bundle:") + name;
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    const QString path = QStringLiteral(":/images/") + name;
    if (!QFile::exists(path) || !pixmap.load(path))
        return {};
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}
