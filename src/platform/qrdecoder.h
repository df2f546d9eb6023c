#pragma once

#include <QImage>
#include <QRect>
#include <QStringList>

// Reads QR codes in pictures (zxing-cpp): a camera frame, one rectangle of it, or a still image. Only QR codes are
// looked for, harder than the quick pass and also turned by quarter turns; a code at any other angle is found by the
// reader itself. The texts come back as UTF-8 decoded text, one per code found.
namespace QRDecoder {

// The codes in the picture, or only in area (picture pixels; clipped to the picture) when area is valid. An empty
// list for a null picture, an empty area or a picture without a readable code.
QStringList decode(const QImage &image, const QRect &area = QRect());

} // namespace QRDecoder
