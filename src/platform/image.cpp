#include "platform/image.h"

#include "platform/window.h"

#include <QFile>
#include <QFuture>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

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
// The bitmap file of a name, or nothing when it names none (or an SVG picture).
QString bitmapPath(const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1String("..")) || QFile::exists(svgPath(name)))
        return {};
    const QString file = QFile::exists(pngPath(name)) ? pngPath(name) : filePath(name);
    return !file.isEmpty() && QFile::exists(file) ? file : QString();
}

// Decodes a picture straight at the smallest size that covers `pixels` with its aspect ratio kept (a JPEG is then
// read at a fraction of its size rather than whole and shrunk after); never larger than the picture. The image
// carries the screen's scale already, so making a pixmap of it copies nothing. Any thread.
QImage decodeCovering(const QString &file, const QSize &pixels, qreal scale)
{
    QImageReader reader(file);
    const QSize own = reader.size();
    if (own.isValid() && !own.isEmpty() && pixels.isValid() && !pixels.isEmpty()) {
        const QSize cover = own.scaled(pixels, Qt::KeepAspectRatioByExpanding);
        if (cover.width() < own.width() && !cover.isEmpty())
            reader.setScaledSize(cover);
    }
    QImage image = reader.read();
    if (!image.isNull())
        image.setDevicePixelRatio(scale);
    return image;
}

// Decodes started ahead of their screens, by name, size and scale. Main thread only: the decodes themselves run on
// the pool and hand back images, which become pixmaps here.
struct PreparedPicture
{
    QFuture<QImage> decode;
    QPixmap pixmap;
    bool made = false;   // the pixmap has been made from the decode, which is then let go
};

QHash<QString, PreparedPicture> &preparedPictures()
{
    static QHash<QString, PreparedPicture> pictures;
    return pictures;
}

QString preparedKey(const QString &name, const QSize &pixels)
{
    return name + QLatin1Char('@') + QString::number(pixels.width()) + QLatin1Char('x')
           + QString::number(pixels.height());
}

QSize pixelsOf(const QSize &points)
{
    return points * qMax<qreal>(1.0, Screen::scale());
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

QPixmap Image::namedCovering(const QString &name, const QSize &points)
{
    const QString file = bitmapPath(name);
    if (file.isEmpty())
        return named(name, points);
    const qreal scale = qMax<qreal>(1.0, Screen::scale());
    const QSize pixels = pixelsOf(points);
    auto found = preparedPictures().find(preparedKey(name, pixels));
    if (found != preparedPictures().end()) {
        if (!found->made) {
            // The image is taken out of the decode: the pixmap is what is kept, and with the decode let go it is the
            // image's one owner, so it takes over the pixels rather than copying them.
            QImage image = found->decode.takeResult();
            found->decode = QFuture<QImage>();
            found->pixmap = QPixmap::fromImage(std::move(image));
            found->made = true;
        }
        return found->pixmap;
    }
    return QPixmap::fromImage(decodeCovering(file, pixels, scale));
}

void Image::prepareCovering(const QString &name, const QSize &points)
{
    const QString file = bitmapPath(name);
    if (file.isEmpty())
        return;
    const QSize pixels = pixelsOf(points);
    const QString key = preparedKey(name, pixels);
    if (preparedPictures().contains(key))
        return;
    const qreal scale = qMax<qreal>(1.0, Screen::scale());
    preparedPictures().insert(key, {QtConcurrent::run(QThreadPool::globalInstance(),
                                                      [file, pixels, scale] { return decodeCovering(file, pixels, scale); }),
                                    QPixmap(), false});
}

void Image::clearPrepared()
{
    for (auto &picture : preparedPictures())
        picture.decode.waitForFinished();
    preparedPictures().clear();
}
