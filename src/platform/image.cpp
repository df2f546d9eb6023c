#include "platform/image.h"

#include "platform/window.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace {
QString svgPath(const QString &name)
{
    return QStringLiteral(":/images/%1.svg").arg(name);
}
QString pngPath(const QString &name)
{
    return QStringLiteral(":/images/%1.png").arg(name);
}
// A name that names its file ("home01.jpg"); names never leave the bundle's image folder.
QString filePath(const QString &name)
{
    if (name.contains(QLatin1String("..")) || !name.contains(QLatin1Char('.')))
        return {};
    return QStringLiteral(":/images/") + name;
}
} // namespace

bool Image::exists(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1String(".."))
           && (QFile::exists(svgPath(name)) || QFile::exists(pngPath(name)) || QFile::exists(filePath(name)));
}

QPixmap Image::named(const QString &name, const QSize &points)
{
    if (name.isEmpty())
        return {};
    const qreal scale = qMax<qreal>(1.0, Screen::scale());
    if (QFile::exists(svgPath(name))) {
        QSvgRenderer renderer(svgPath(name));
        if (!renderer.isValid())
            return {};
        const QSize size = points.isValid() && !points.isEmpty() ? points : renderer.defaultSize();
        QPixmap pixmap(size * scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size * scale)));
        painter.end();
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }
    if (name.contains(QLatin1String("..")))
        return {};
    const QString file = QFile::exists(pngPath(name)) ? pngPath(name) : filePath(name);
    if (file.isEmpty())
        return {};
    QPixmap pixmap(file);
    if (pixmap.isNull())
        return {};
    if (points.isValid() && !points.isEmpty())
        pixmap = pixmap.scaled(points * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(pixmap.isNull() ? 1.0 : scale);
    return pixmap;
}
