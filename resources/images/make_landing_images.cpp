// Draws the sign-in landing's background pictures home01.jpg, home02.jpg and home03.jpg (750 x 1334 pixels, the
// phone screen at twice its point size). They are our own drawings and are committed next to this file; run it again
// after changing a picture:
//
//   g++ -std=c++20 -fPIC make_landing_images.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make_landing_images
//   QT_QPA_PLATFORM=offscreen /tmp/make_landing_images resources/images
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <cmath>

namespace {

// Every picture is drawn on a canvas of this size, and every ridge spans its full width and
// reaches its bottom edge.
constexpr int W = 750;
constexpr int H = 1334;

// Builds a closed shape whose top edge is a wavy line: at each x the height is baseY plus two sine
// waves plus a random 0..6. At x = 0 with phase 0 both sines are 0, so y is baseY plus noise. A
// fixed seed makes each rerun draw the same ridge.
QPainterPath ridge(double baseY, double amplitude, double wavelength, double phase, quint32 seed)
{
    QRandomGenerator rng(seed);
    QPainterPath path;
    path.moveTo(0, H);
    // 750 is 125 steps of 6, so the last point falls exactly on x = W and the line reaches the
    // right edge.
    for (int x = 0; x <= W; x += 6) {
        const double y = baseY + amplitude * std::sin(x / wavelength + phase)
                         + amplitude * 0.45 * std::sin(x / (wavelength * 0.37) + phase * 2.1)
                         + rng.bounded(6.0);
        path.lineTo(x, y);
    }
    // Dropping to the bottom-right corner closes the shape, so a fill covers everything below the
    // wavy line.
    path.lineTo(W, H);
    path.closeSubpath();
    return path;
}

// Adds one random offset d to red, green and blue of each pixel, clamped to 0..255. With strength
// 3, bounded(7) gives 0..6, so d runs from -3 to 3. qRgb writes alpha 255.
void grain(QImage &image, quint32 seed, int strength)
{
    QRandomGenerator rng(seed);
    for (int y = 0; y < image.height(); ++y) {
        // Reading a row as QRgb relies on the 32-bit formats the callers create.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int d = int(rng.bounded(strength * 2 + 1)) - strength;
            const QRgb c = line[x];
            line[x] = qRgb(qBound(0, qRed(c) + d, 255), qBound(0, qGreen(c) + d, 255), qBound(0, qBlue(c) + d, 255));
        }
    }
}

// Dusk over the mountains and a lake.
QImage dusk()
{
    QImage image(W, H, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The sky fills only the top 860 rows; the lake fills the rows below it, so every pixel of the
    // RGB32 image gets painted.
    QLinearGradient sky(0, 0, 0, 860);
    sky.setColorAt(0.0, QColor(28, 30, 62));
    sky.setColorAt(0.45, QColor(120, 62, 96));
    sky.setColorAt(0.78, QColor(246, 98, 72));
    sky.setColorAt(1.0, QColor(255, 190, 120));
    p.fillRect(0, 0, W, 860, sky);
    // The sun glow is centred at (430, 800) and fades to transparent at radius 260, drawn over the
    // sky.
    QRadialGradient sun(430, 800, 260);
    sun.setColorAt(0.0, QColor(255, 236, 190, 255));
    sun.setColorAt(0.18, QColor(255, 214, 150, 235));
    sun.setColorAt(0.5, QColor(255, 160, 100, 70));
    sun.setColorAt(1.0, QColor(255, 140, 90, 0));
    p.fillRect(0, 0, W, 860, sun);
    const QColor layers[] = {QColor(150, 70, 90), QColor(102, 48, 78), QColor(64, 34, 62), QColor(36, 24, 46)};
    // Drawn from far to near: each of the four ridges sits lower (640 to 805), is flatter
    // (amplitude 46 to 28), has longer waves and is darker. Each ridge covers the ones before it.
    for (int i = 0; i < 4; ++i)
        p.fillPath(ridge(640 + i * 55, 46 - i * 6, 90 + i * 25, i * 1.7, 11 + i), layers[i]);
    // The lake, with the sky mirrored in it.
    QLinearGradient lake(0, 860, 0, H);
    lake.setColorAt(0.0, QColor(226, 120, 90));
    lake.setColorAt(0.25, QColor(110, 56, 80));
    lake.setColorAt(1.0, QColor(18, 16, 34));
    p.fillRect(0, 860, W, H - 860, lake);
    // The fixed seed 7 makes the reflection streaks the same on each run.
    QRandomGenerator rng(7);
    for (int i = 0; i < 70; ++i) {
        const double y = 870 + rng.bounded(300.0);
        // Streaks narrow with depth: at y = 870 the random part keeps 0.975 of its size, and at y
        // = 1170 only 0.225 of it.
        const double w = 40 + rng.bounded(200.0) * (1.0 - (y - 860) / 400.0);
        // Each streak is 2 pixels tall and centred near x = 430 under the sun, shifted by up to 30
        // pixels either way.
        p.fillRect(QRectF(430 - w / 2 + rng.bounded(60.0) - 30, y, w, 2), QColor(255, 220, 170, 90));
    }
    p.end();
    // Grain goes on after p.end() so that no painter is still drawing while the scanlines are
    // written directly.
    grain(image, 1, 3);
    return image;
}

// Lights of a city at night, out of focus.
QImage bokeh()
{
    QImage image(W, H, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient night(0, 0, 0, H);
    night.setColorAt(0.0, QColor(14, 18, 40));
    night.setColorAt(1.0, QColor(48, 24, 46));
    p.fillRect(image.rect(), night);
    QRandomGenerator rng(23);
    const QColor hues[] = {QColor(246, 98, 72), QColor(255, 196, 90), QColor(120, 170, 255), QColor(255, 120, 170)};
    for (int i = 0; i < 90; ++i) {
        const double r = 20 + rng.bounded(90.0);
        // Centres lie anywhere across the width and between y = 200 and y = H - 100.
        const QPointF c(rng.bounded(double(W)), 200 + rng.bounded(double(H - 300)));
        QColor color = hues[rng.bounded(4)];
        // The gradient stays solid out to 0.8 of the radius and then fades to transparent, which
        // gives each light its soft edge.
        QRadialGradient g(c, r);
        // Alpha ranges from 70 to 149.
        color.setAlpha(70 + int(rng.bounded(80)));
        g.setColorAt(0.0, color);
        g.setColorAt(0.8, color);
        color.setAlpha(0);
        g.setColorAt(1.0, color);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c, r, r);
    }
    p.end();
    grain(image, 2, 3);
    return image;
}

// Mist over the sea at dawn.
QImage dawn()
{
    QImage image(W, H, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, H);
    sky.setColorAt(0.0, QColor(70, 96, 130));
    sky.setColorAt(0.55, QColor(236, 196, 180));
    sky.setColorAt(0.6, QColor(200, 170, 170));
    sky.setColorAt(1.0, QColor(40, 60, 86));
    p.fillRect(image.rect(), sky);
    // Five faint white bands (alpha 26) lie on top of one another, so the mist is thickest where
    // they overlap.
    for (int i = 0; i < 5; ++i) {
        QColor c(255, 255, 255, 26);
        p.fillPath(ridge(700 + i * 20, 14, 60 + i * 10, i, 40 + i), c);
    }
    // A single taller, darker and nearly opaque ridge is drawn last, in front of the mist.
    p.fillPath(ridge(760, 70, 140, 0.6, 99), QColor(48, 62, 84, 220));
    p.end();
    grain(image, 3, 3);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    // The QGuiApplication is created before any painting; the build notes above run the program on
    // the offscreen platform.
    QGuiApplication app(argc, argv);
    // Output goes to the first argument's folder, or to the current folder when none is given.
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // The && stops at the first failed save, so the pictures after it are not written and the exit
    // code is 1.
    const bool ok = dusk().save(dir + QStringLiteral("/home01.jpg"), "JPG", 82)
                    && bokeh().save(dir + QStringLiteral("/home02.jpg"), "JPG", 82)
                    && dawn().save(dir + QStringLiteral("/home03.jpg"), "JPG", 82);
    return ok ? 0 : 1;
}
