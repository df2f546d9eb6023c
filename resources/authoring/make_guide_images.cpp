// Draws the picture of the create-a-work guide: a phone whose screen shows a photo album, with a cloud above it from
// which photos come down. Our own drawing, committed next to this file; run it again after changing it:
//
//   g++ -std=c++20 -fPIC make_guide_images.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make_guide_images
//   QT_QPA_PLATFORM=offscreen /tmp/make_guide_images resources/authoring
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // 1.725 : 1, the proportion the guide shows it at.
    const int w = 690, h = 400;
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // A soft backdrop.
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(236, 244, 252));
    sky.setColorAt(1, QColor(255, 255, 255));
    p.fillRect(image.rect(), sky);

    // The cloud.
    QPainterPath cloud;
    cloud.setFillRule(Qt::WindingFill);
    cloud.addEllipse(QRectF(250, 40, 90, 70));
    cloud.addEllipse(QRectF(300, 20, 110, 100));
    cloud.addEllipse(QRectF(370, 45, 80, 65));
    cloud.addRoundedRect(QRectF(260, 75, 180, 45), 22, 22);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 180, 240));
    p.drawPath(cloud);

    // Photos coming down.
    const QColor photoColours[] = {QColor(246, 98, 72), QColor(255, 190, 80), QColor(110, 200, 140)};
    for (int i = 0; i < 3; ++i) {
        p.save();
        p.translate(290 + i * 55, 150 + (i % 2) * 12);
        p.rotate(-10 + i * 10);
        p.setBrush(Qt::white);
        p.setPen(QPen(QColor(200, 205, 210), 2));
        p.drawRect(QRectF(-22, -18, 44, 36));
        p.setPen(Qt::NoPen);
        p.setBrush(photoColours[i]);
        p.drawRect(QRectF(-18, -14, 36, 24));
        p.restore();
    }

    // The phone.
    const QRectF phone(285, 205, 120, 190);
    p.setBrush(QColor(60, 64, 72));
    p.drawRoundedRect(phone, 16, 16);
    const QRectF screen = phone.adjusted(8, 22, -8, -26);
    p.setBrush(Qt::white);
    p.drawRect(screen);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            p.setBrush(photoColours[(row + col) % 3].lighter(120));
            p.drawRect(QRectF(screen.left() + 4 + col * 34, screen.top() + 4 + row * 34, 30, 30));
        }
    p.setBrush(QColor(120, 126, 134));
    p.drawEllipse(QPointF(phone.center().x(), phone.bottom() - 13), 7, 7);
    p.end();
    return image.save(dir + QStringLiteral("/cloudPhone.png")) ? 0 : 1;
}
