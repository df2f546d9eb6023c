#include "platform/qrdecoder.h"

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

namespace QRDecoder {

QStringList decode(const QImage &image, const QRect &area)
{
    if (image.isNull())
        return {};
    const QRect bounds = area.isValid() ? area.intersected(image.rect()) : image.rect();
    // Codes need a few modules of room; anything smaller than a thumbnail holds none that a camera would read.
    if (bounds.width() < 21 || bounds.height() < 21)
        return {};
    // The reader works on brightness only; one grey copy of the part to read.
    const QImage grey = image.copy(bounds).convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    QStringList texts;
    try {
        const ZXing::Results results = ZXing::ReadBarcodes(view, hints);
        for (const ZXing::Result &result : results) {
            if (result.isValid())
                texts.append(QString::fromStdString(result.text()));
        }
    } catch (const std::exception &) {
        // A damaged picture reads as one without a code.
    }
    return texts;
}

} // namespace QRDecoder
