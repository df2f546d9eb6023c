// Draws the pictures of the photo pickers: the tick and the empty circle of a photo cell, the empty circle of the
// picker's overlay, the round badge under the "完成" counter, and the placeholder of a photo that is still loading.
// They are our own drawings and are committed next to this file; run it again after changing a picture:
//
//   g++ -std=c++20 -fPIC make_picker_images.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make_picker_images
//   QT_QPA_PLATFORM=offscreen /tmp/make_picker_images resources/authoring
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kBrand(246, 98, 72);

QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(2.0);
    return image;
}

// A round tick in the brand colour with a white check (48 x 48 pixels: 24 points at twice the scale).
QImage tick()
{
    QImage image = canvas(48, 48);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(kBrand);
    p.drawEllipse(QRectF(2, 2, 20, 20));
    QPainterPath check;
    check.moveTo(7, 12.2);
    check.lineTo(10.5, 15.5);
    check.lineTo(17, 8.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(check);
    return image;
}

// An empty circle: a white ring over a faint dark disc, readable on light and dark photos.
QImage emptyCircle()
{
    QImage image = canvas(48, 48);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawEllipse(QRectF(2, 2, 20, 20));
    return image;
}

// The badge under the counter of "完成": a disc in the brand colour (20 points).
QImage badge()
{
    QImage image = canvas(40, 40);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kBrand);
    p.drawEllipse(QRectF(0.5, 0.5, 19, 19));
    return image;
}

// The placeholder of a loading photo: light grey with a small grey picture sign in the middle.
QImage placeholder()
{
    QImage image(160, 160, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(228, 228, 232));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor sign(196, 196, 202);
    p.setPen(QPen(sign, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(52, 58, 56, 44), 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(sign);
    p.drawEllipse(QRectF(62, 66, 10, 10));
    QPainterPath hills;
    hills.moveTo(56, 98);
    hills.lineTo(74, 80);
    hills.lineTo(84, 90);
    hills.lineTo(92, 84);
    hills.lineTo(104, 98);
    hills.closeSubpath();
    p.drawPath(hills);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    bool ok = tick().save(dir + QStringLiteral("/photo_sel_photoPickerVc@2x.png"));
    ok = emptyCircle().save(dir + QStringLiteral("/photo_def_photoPickerVc@2x.png")) && ok;
    ok = emptyCircle().save(dir + QStringLiteral("/photo_def_previewVc@2x.png")) && ok;
    ok = badge().save(dir + QStringLiteral("/photo_number_icon@2x.png")) && ok;
    ok = placeholder().save(dir + QStringLiteral("/thumbHolderImage.png")) && ok;
    return ok ? 0 : 1;
}
