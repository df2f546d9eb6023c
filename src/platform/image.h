#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

// Images of the application bundle by name, as the phone's named images: ":/images/<name>.svg" (drawn at the
// requested size in points, sharp at the screen's scale) or ":/images/<name>.png"; a name with its extension
// ("home01.jpg") is that file of ":/images/".
class Image
{
public:
    // A null pixmap when the bundle has no image of that name. An empty size takes the image's own size.
    static QPixmap named(const QString &name, const QSize &points = QSize());
    static bool exists(const QString &name);
};
