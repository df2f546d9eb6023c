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

    // A bundle picture (a bitmap file) scaled with its aspect ratio kept to the smallest size that covers `points` at
    // the screen's scale, never larger than the picture itself: what a view that fills itself with it draws one to
    // one. It takes a decode that prepareCovering() started, waiting for it while it runs; otherwise it decodes here.
    // SVG pictures are drawn at `points`. A null pixmap for a name the bundle lacks.
    static QPixmap namedCovering(const QString &name, const QSize &points);
    // Starts the decode of namedCovering(name, points) on a background thread, so that a screen about to show the
    // picture does not decode it on the main thread. Asking again for the same name and size starts nothing new.
    static void prepareCovering(const QString &name, const QSize &points);
    // Forgets the decodes prepared so far (waiting for those still running).
    static void clearPrepared();
};
