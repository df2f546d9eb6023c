#pragma once

#include <QPixmap>
#include <QString>

// Images of the application bundle, loaded by name ("home01.jpg") from the compiled-in resources (":/images/").
class Images
{
public:
    // The image, or a null pixmap when the bundle has none of that name. Loaded images are cached.
    static QPixmap named(const QString &name);
};
