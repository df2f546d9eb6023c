// Draws the sample photo library that the demo build ships (resources/sample-library): a few landscapes of
// gradients and shapes, our own pictures. Run once by hand when the set should change:
//
//   g++ -std=c++20 -fPIC make_sample_library.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make_sample_library
//   QT_QPA_PLATFORM=offscreen /tmp/make_sample_library ../../resources/sample-library
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <cstdio>

namespace {

// Paints one landscape back to front: the vertical sky gradient, a sun glow, three hill ridges and
// a ground band, each covering what came before. The seed fixes every random draw: one for the
// sun, then eight for each ridge, in that order. The same arguments therefore always give the same
// picture.
QImage scene(QSize size, QColor skyTop, QColor skyBottom, QColor sun, QColor hills, QColor ground, quint32 seed)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, skyTop);
    sky.setColorAt(1, skyBottom);
    p.fillRect(image.rect(), sky);
    QRandomGenerator random(seed);
    // The glow's centre lies between 20% and 80% of the width, at 35% of the height, with a radius
    // of a quarter of the height. For 1440 x 960 that is x in 288..1152, y 336 and radius 240. The
    // glow stays opaque out to 35% of the radius, then fades to transparent.
    QRadialGradient glow(QPointF(w * (0.2 + 0.6 * random.generateDouble()), h * 0.35), h * 0.25);
    glow.setColorAt(0, sun);
    glow.setColorAt(0.35, sun);
    glow.setColorAt(1, QColor(sun.red(), sun.green(), sun.blue(), 0));
    // With no pen, shapes are filled only, without outlines.
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(glow.center(), h * 0.25, h * 0.25);
    for (int layer = 0; layer < 3; ++layer) {
        QPainterPath ridge;
        // Ridge bases sit at 55%, 65% and 75% of the height (528, 624 and 720 for h = 960). Each
        // of the eight drawn peaks rises up to 12% of the height above its base. Later ridges sit
        // lower and cover the foot of earlier ones.
        const double base = h * (0.55 + 0.1 * layer);
        ridge.moveTo(0, h);
        ridge.lineTo(0, base);
        for (int i = 1; i <= 8; ++i)
            ridge.lineTo(w * i / 8.0, base - h * 0.12 * random.generateDouble());
        ridge.lineTo(w, h);
        ridge.closeSubpath();
        // darker(100) leaves the colour as it is, so the back ridge has the given hill colour and
        // the front two are darkened by factors 125 and 150.
        p.setBrush(hills.darker(100 + 25 * layer));
        p.drawPath(ridge);
    }
    // The ground covers the bottom 15% (816..960 for h = 960), shading down to a darker tone of
    // the ground colour.
    QLinearGradient field(0, h * 0.85, 0, h);
    field.setColorAt(0, ground);
    field.setColorAt(1, ground.darker(140));
    p.fillRect(QRectF(0, h * 0.85, w, h * 0.15), field);
    return image;
}

bool save(const QImage &image, const QString &path)
{
    // Writes JPEG whatever the file's suffix, at quality 72 with optimized, progressive encoding.
    QImageWriter writer(path, "jpeg");
    writer.setQuality(72);
    writer.setOptimizedWrite(true);
    writer.setProgressiveScanWrite(true);
    // On failure the writer's message goes to stderr with the path, and the caller gets false.
    if (!writer.write(image)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("sample-library");
    QDir dir(out);
    // Empties the output folder first so that pictures dropped from the table don't linger;
    // everything already in that folder is deleted.
    dir.removeRecursively();
    QDir().mkpath(out);
    struct Photo
    {
        const char *album;
        const char *file;
        QSize size;
        QColor top, bottom, sun, hills, ground;
    };
    // The landscape, portrait and square sizes the table uses.
    const QSize wide(1440, 960), tall(960, 1440), square(1200, 1200);
    const Photo photos[] = {
        {"camera", "IMG_0001.jpg", wide, QColor(40, 90, 170), QColor(250, 190, 140), QColor(255, 240, 200),
         QColor(70, 110, 90), QColor(120, 150, 80)},
        {"camera", "IMG_0002.jpg", tall, QColor(20, 30, 80), QColor(246, 98, 72), QColor(255, 220, 150),
         QColor(60, 50, 90), QColor(90, 60, 70)},
        {"camera", "IMG_0003.jpg", wide, QColor(120, 180, 230), QColor(230, 240, 250), QColor(255, 255, 230),
         QColor(90, 140, 100), QColor(150, 190, 90)},
        {"camera", "IMG_0004.jpg", square, QColor(250, 150, 120), QColor(255, 220, 180), QColor(255, 250, 220),
         QColor(150, 90, 80), QColor(200, 150, 100)},
        {"camera", "IMG_0005.jpg", wide, QColor(10, 20, 50), QColor(70, 80, 150), QColor(230, 230, 255),
         QColor(30, 40, 70), QColor(40, 50, 60)},
        {"camera", "IMG_0006.jpg", tall, QColor(90, 160, 200), QColor(200, 230, 240), QColor(255, 250, 200),
         QColor(60, 130, 120), QColor(190, 170, 120)},
        {"travel", "DSC_0101.jpg", wide, QColor(60, 120, 200), QColor(240, 200, 160), QColor(255, 230, 180),
         QColor(110, 100, 80), QColor(200, 180, 130)},
        {"travel", "DSC_0102.jpg", wide, QColor(150, 60, 90), QColor(250, 170, 110), QColor(255, 210, 120),
         QColor(80, 50, 60), QColor(120, 80, 60)},
        {"travel", "DSC_0103.jpg", tall, QColor(100, 170, 220), QColor(220, 235, 245), QColor(255, 255, 240),
         QColor(140, 150, 160), QColor(230, 230, 235)},
        {"stream", "IMG_0201.jpg", square, QColor(30, 60, 110), QColor(140, 190, 220), QColor(255, 245, 210),
         QColor(50, 90, 80), QColor(80, 120, 70)},
        {"stream", "IMG_0202.jpg", wide, QColor(200, 120, 160), QColor(250, 220, 200), QColor(255, 245, 230),
         QColor(120, 90, 130), QColor(160, 130, 150)},
    };
    // Each photo takes the next seed, starting at 7 for the first. Reordering or inserting rows
    // changes every later picture.
    quint32 seed = 7;
    for (const Photo &photo : photos) {
        // Album folders are created inside the output folder as each photo needs them.
        dir.mkpath(QString::fromLatin1(photo.album));
        const QString path = dir.filePath(QString::fromLatin1(photo.album) + QLatin1Char('/') + photo.file);
        // Stops at the first picture that can't be written, with exit status 1, leaving the
        // library incomplete and without a manifest.
        if (!save(scene(photo.size, photo.top, photo.bottom, photo.sun, photo.hills, photo.ground, seed++), path))
            return 1;
    }
    // The manifest names each album folder the table writes, with a display name and a kind.
    QFile manifest(dir.filePath(QStringLiteral("library.json")));
    if (!manifest.open(QIODevice::WriteOnly))
        return 1;
    manifest.write(R"({
    "albums": [
        {"folder": "camera", "name": "相机胶卷", "kind": "savedPhotos"},
        {"folder": "stream", "name": "我的照片流", "kind": "photoStream"},
        {"folder": "travel", "name": "旅行", "kind": "album"}
    ]
}
)");
    std::printf("sample library written to %s\n", qPrintable(dir.absolutePath()));
    return 0;
}
