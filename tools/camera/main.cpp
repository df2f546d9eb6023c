// lumvane-camera-frames: writes the demo camera's frames, pictures of a PC screen showing the web site's scan page as
// a phone held up to it would see them, into a folder that LUMVANE_CAMERA can name.
//
//   lumvane-camera-frames DIR [TEXT]
//
// The first frames show the page while its code is still loading; the last shows the code, a real QR code of TEXT
// (default "pc-demo-token", a token the stand-in accepts), so a scan of the folder succeeds about a second and a half
// after the scanner opens. The frames are 750 x 1334 pixels, portrait, with the code where the scan frame sits.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <cstdio>

namespace {

const QSize kFrame(750, 1334);
constexpr int kLoadingFrames = 15;

// The scene around the page: a desk under a lamp, the monitor's bezel, the page with its header and text lines; the
// place of the code is left to the caller. Each frame shifts the scene by a pixel or two, as a hand would.
QImage scene(int shake, QRect *codeArea)
{
    QImage image(kFrame, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient desk(0, 0, 0, kFrame.height());
    desk.setColorAt(0, QColor(58, 52, 47));
    desk.setColorAt(1, QColor(24, 22, 20));
    p.fillRect(image.rect(), desk);
    p.translate(shake % 3 - 1, shake % 2);
    const QRect bezel(40, 250, 670, 840);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(18, 18, 20));
    p.drawRoundedRect(bezel, 18, 18);
    const QRect page = bezel.adjusted(22, 22, -22, -60);
    p.fillRect(page, QColor(250, 250, 250));
    p.fillRect(QRect(page.left(), page.top(), page.width(), 56), QColor(246, 98, 72));
    p.setBrush(QColor(205, 205, 210));
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRect(page.left() + 40, page.top() + 86 + i * 26, page.width() - 80 - i * 90, 12), 6, 6);
    *codeArea = QRect(375 - 170, 667 - 170, 340, 340);
    return image;
}

QImage loadingFrame(int index)
{
    QRect area;
    QImage image = scene(index, &area);
    QPainter p(&image);
    p.translate(index % 3 - 1, index % 2);
    p.setPen(QPen(QColor(210, 210, 214), 2));
    p.setBrush(QColor(238, 238, 240));
    p.drawRect(area);
    return image;
}

QImage codeFrame(const QString &text)
{
    QRect area;
    QImage image = scene(0, &area);
    const ZXing::BitMatrix modules = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                                         .setEncoding(ZXing::CharacterSet::UTF8)
                                         .setMargin(0)
                                         .encode(text.toStdWString(), 0, 0);
    const int count = modules.width();
    const int quiet = 3;
    const int module = area.width() / (count + 2 * quiet);
    const int side = module * (count + 2 * quiet);
    QPainter p(&image);
    p.translate(-1, 0);
    const QPoint origin(area.center().x() - side / 2, area.center().y() - side / 2);
    p.fillRect(QRect(origin, QSize(side, side)), Qt::white);
    for (int y = 0; y < count; ++y)
        for (int x = 0; x < count; ++x)
            if (modules.get(x, y))
                p.fillRect(origin.x() + (x + quiet) * module, origin.y() + (y + quiet) * module, module, module,
                           QColor(20, 20, 20));
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: lumvane-camera-frames DIR [TEXT]\n");
        return 2;
    }
    const QString text = args.size() > 2 ? args.at(2) : QStringLiteral("pc-demo-token");
    QDir dir(args.at(1));
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "lumvane-camera-frames: cannot make %s\n", qPrintable(args.at(1)));
        return 1;
    }
    for (int i = 1; i <= kLoadingFrames + 1; ++i) {
        const QImage frame = i <= kLoadingFrames ? loadingFrame(i) : codeFrame(text);
        const QString path = dir.filePath(QStringLiteral("frame-%1.png").arg(i, 2, 10, QLatin1Char('0')));
        if (!frame.save(path)) {
            std::fprintf(stderr, "lumvane-camera-frames: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
