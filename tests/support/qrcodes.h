#pragma once

// QR codes for tests, drawn with zxing-cpp's own writer: black modules on white with a quiet zone, each module a
// square of pixels, and the same code placed on a camera-sized picture, turned if asked.
#include <QImage>
#include <QPainter>
#include <QString>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

namespace QRCodes {

inline QImage code(const QString &text, int moduleSize = 6)
{
    const ZXing::BitMatrix modules = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                                         .setEncoding(ZXing::CharacterSet::UTF8)
                                         .setMargin(0)
                                         .encode(text.toStdWString(), 0, 0);
    const int count = modules.width();
    const int quiet = 4;
    const int side = (count + 2 * quiet) * moduleSize;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < count; ++y)
        for (int x = 0; x < count; ++x)
            if (modules.get(x, y))
                painter.fillRect((x + quiet) * moduleSize, (y + quiet) * moduleSize, moduleSize, moduleSize, Qt::black);
    return image;
}

// A canvas of the given size and colour with the code centred at centre (canvas pixels), turned by degrees.
inline QImage onCanvas(const QImage &code, const QSize &canvas, QPointF centre, qreal degrees = 0,
                       const QColor &colour = QColor(128, 128, 128))
{
    QImage image(canvas, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(centre);
    painter.rotate(degrees);
    painter.drawImage(QPointF(-code.width() / 2.0, -code.height() / 2.0), code);
    return image;
}

} // namespace QRCodes
