// Media that the demo data links to under "/demo/": pictures drawn on request (works, albums, avatars, sets,
// banners, task icons), short music pieces and article pages. Nothing is stored on disk: the same name always gives
// the same picture or tune, so a screen shows stable demo content without image files in the repository. A picture is
// drawn once per process and its bytes kept for the next request of the same name (see cachedPicture).
//
//   GET demo/<folder>/<name>.jpg|png        a picture; a style after the name ("-ios", "-iosOrderPhotoThumb", ...:
//                                           imagestyles.h) gives that rendition as the image host makes it;
//                                           "?imageInfo" answers its size like the image host
//   GET demo/qrcode/<id>.png                a real QR code of the photographer host's binding page
//                                           "/bindWechat?id=<id>" on this server, so that a camera scans it
//   GET demo/music/<name>.mp3               a few seconds of a soft chord (WAV data; players sniff the content)
//   GET demo/articles/<id>.html             a small article page

#include "imagestyles.h"
#include "routes.h"

#include <QBuffer>
#include <QCache>
#include <QCryptographicHash>
#include <QImage>
#include <QJsonObject>
#include <QLinearGradient>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtEndian>
#include <QUrlQuery>
#include <cmath>
#include <functional>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

namespace {

const QString kPrefix = QStringLiteral("demo/");

quint64 seedOf(const QString &name)
{
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1);
    return qFromBigEndian<quint64>(digest.constData());
}

// Full-size pixel dimensions of a demo picture: avatars and task icons square, the rest portrait or landscape.
QSize pictureSize(const QString &folder, quint64 seed)
{
    if (folder == QLatin1String("avatars"))
        return {400, 400};
    if (folder == QLatin1String("tasks"))
        return {120, 120};
    if (folder == QLatin1String("banners"))
        return {1500, 600};
    switch (seed % 3) {
    case 0:
        return {1440, 1920};
    case 1:
        return {1920, 1280};
    default:
        return {1600, 1600};
    }
}

QImage drawPicture(const QSize &size, quint64 seed)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const int hue = int(seed % 360);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor::fromHsv(hue, 120, 90));
    sky.setColorAt(0.6, QColor::fromHsv((hue + 40) % 360, 150, 220));
    sky.setColorAt(1, QColor::fromHsv((hue + 70) % 360, 90, 250));
    painter.fillRect(image.rect(), sky);
    // Soft out-of-focus lights.
    quint64 state = seed | 1;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    const int lights = 6 + int(next() % 8);
    for (int i = 0; i < lights; ++i) {
        const QPointF centre(double(next() % 1000) / 1000 * size.width(), double(next() % 1000) / 1000 * size.height());
        const double radius = (0.05 + double(next() % 1000) / 1000 * 0.18) * qMin(size.width(), size.height());
        QRadialGradient glow(centre, radius);
        QColor colour = QColor::fromHsv((hue + int(next() % 120)) % 360, 60, 255, 150);
        glow.setColorAt(0, colour);
        colour.setAlpha(0);
        glow.setColorAt(1, colour);
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(centre, radius, radius);
    }
    // A horizon of hills.
    QPainterPath hills(QPointF(0, size.height()));
    const double base = size.height() * (0.65 + double(next() % 100) / 1000);
    for (int x = 0; x <= size.width(); x += qMax(1, size.width() / 40)) {
        const double y = base + std::sin(x * 0.004 + double(seed % 17)) * size.height() * 0.05
                         + std::sin(x * 0.013 + double(seed % 5)) * size.height() * 0.02;
        hills.lineTo(x, y);
    }
    hills.lineTo(size.width(), size.height());
    hills.closeSubpath();
    painter.fillPath(hills, QColor::fromHsv((hue + 200) % 360, 90, 60, 220));
    return image;
}

QByteArray encode(const QImage &image, const char *format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// The bytes of the picture a request path names, drawn the first time and kept after: drawing and encoding a photo of
// several million pixels takes a good part of a second, on the thread that serves the requests (in a test, the
// application's own thread between its events), and every screen of works asks for the same few pictures again. The
// kept bytes are those the drawing gives, so an answer does not change; the least recently asked go first past the
// limit.
QByteArray cachedPicture(const QString &path, const std::function<QByteArray()> &draw)
{
    static QMutex mutex;
    static QCache<QString, QByteArray> pictures(64 * 1024);   // cost: KiB
    {
        QMutexLocker lock(&mutex);
        if (const QByteArray *kept = pictures.object(path))
            return *kept;
    }
    const QByteArray bytes = draw();
    QMutexLocker lock(&mutex);
    pictures.insert(path, new QByteArray(bytes), qMax<qsizetype>(1, bytes.size() / 1024));
    return bytes;
}

// A few seconds of a soft major chord as 16-bit mono PCM in a WAV container.
QByteArray chord(quint64 seed)
{
    constexpr int rate = 8000;
    constexpr int seconds = 6;
    const double root = 196.0 * std::pow(2.0, double(seed % 12) / 12.0);
    QByteArray pcm(rate * seconds * 2, Qt::Uninitialized);
    auto *samples = reinterpret_cast<qint16 *>(pcm.data());
    for (int i = 0; i < rate * seconds; ++i) {
        const double t = double(i) / rate;
        const double envelope = std::min(1.0, t * 4) * std::min(1.0, (seconds - t) * 2);
        const double value = (std::sin(2 * M_PI * root * t) + std::sin(2 * M_PI * root * 1.25 * t)
                              + std::sin(2 * M_PI * root * 1.5 * t))
                             / 3.0 * envelope * 0.3;
        qToLittleEndian<qint16>(qint16(value * 32767), samples + i);
    }
    QByteArray wav;
    auto put32 = [&wav](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    auto put16 = [&wav](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    wav.append("RIFF");
    put32(quint32(36 + pcm.size()));
    wav.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    wav.append("data");
    put32(quint32(pcm.size()));
    wav.append(pcm);
    return wav;
}

// The QR code of a text: black modules on white with a quiet zone of four modules, each module a square of pixels,
// about 400 pixels across.
QImage drawQRCode(const QString &text)
{
    try {
        const ZXing::BitMatrix modules = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                                             .setEncoding(ZXing::CharacterSet::UTF8)
                                             .setMargin(0)
                                             .encode(text.toStdWString(), 0, 0);
        const int count = modules.width();
        if (count <= 0)
            return {};
        const int quiet = 4;
        const int scale = qMax(1, 400 / (count + 2 * quiet));
        const int side = (count + 2 * quiet) * scale;
        QImage image(side, side, QImage::Format_Grayscale8);
        image.fill(Qt::white);
        QPainter painter(&image);
        for (int y = 0; y < count; ++y)
            for (int x = 0; x < count; ++x)
                if (modules.get(x, y))
                    painter.fillRect((x + quiet) * scale, (y + quiet) * scale, scale, scale, Qt::black);
        return image;
    } catch (const std::exception &) {   // a text too long for any QR code
        return {};
    }
}

StandinReply serveQRCode(const StandinRequest &request, const QString &name)
{
    QString host = QString::fromUtf8(request.header("host"));
    if (host.isEmpty())
        host = QStringLiteral("127.0.0.1");
    QUrl link(QStringLiteral("http://%1/bindWechat").arg(host));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("id"), QUrl::fromPercentEncoding(name.toUtf8()));
    link.setQuery(query);
    const QImage code = drawQRCode(link.toString(QUrl::FullyEncoded));
    if (code.isNull())
        return StandinReply::json(QJsonObject{{QStringLiteral("error"), QStringLiteral("no such demo file")}}, 404);
    if (request.query.hasQueryItem(QStringLiteral("imageInfo")))
        return StandinReply::json(QJsonObject{{QStringLiteral("format"), QStringLiteral("png")},
                                              {QStringLiteral("width"), code.width()},
                                              {QStringLiteral("height"), code.height()},
                                              {QStringLiteral("colorModel"), QStringLiteral("gray")}});
    return StandinReply::raw(encode(code, "PNG", -1), "image/png");
}

bool isDemoMedia(const StandinRequest &request, const DemoStore &)
{
    return (request.method == QLatin1String("GET") || request.method == QLatin1String("HEAD"))
           && request.path.startsWith(kPrefix) && !request.path.contains(QLatin1String(".."));
}

StandinReply serveDemoMedia(const StandinRequest &request, DemoStore &)
{
    QString path = request.path.mid(kPrefix.size());
    const standin::ImageStyle *style = standin::takeImageStyle(&path);
    const QString folder = path.section(QLatin1Char('/'), 0, 0);
    const QString extension = path.section(QLatin1Char('.'), -1).toLower();
    const quint64 seed = seedOf(path);

    if (folder == QLatin1String("qrcode") && !style && path.endsWith(QLatin1String(".png"))
        && path.count(QLatin1Char('/')) == 1)
        return serveQRCode(request, path.section(QLatin1Char('/'), 1).chopped(4));
    if (extension == QLatin1String("mp3") && folder == QLatin1String("music"))
        return StandinReply::raw(chord(seed), "audio/wav");
    if (extension == QLatin1String("html")) {
        const QString id = path.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0).toHtmlEscaped();
        const QString page = QStringLiteral("<!doctype html><html lang=\"zh\"><head><meta charset=\"utf-8\">"
                                            "<meta name=\"viewport\" content=\"width=device-width\">"
                                            "<title>文章 %1</title></head><body><h1>文章 %1</h1>"
                                            "<p>这是演示服务器上的一篇文章。</p></body></html>")
                                 .arg(id);
        return StandinReply::raw(page.toUtf8(), "text/html; charset=utf-8");
    }
    if (extension != QLatin1String("jpg") && extension != QLatin1String("png"))
        return StandinReply::json(QJsonObject{{QStringLiteral("error"), QStringLiteral("no such demo file")}}, 404);

    const QSize natural = pictureSize(folder, seed);
    const QSize size = style ? standin::styledSize(*style, natural) : natural;
    const bool png = extension == QLatin1String("png") && !(style && size != natural);
    if (request.query.hasQueryItem(QStringLiteral("imageInfo"))) {
        return StandinReply::json(QJsonObject{{QStringLiteral("format"), png ? QStringLiteral("png") : QStringLiteral("jpeg")},
                                              {QStringLiteral("width"), size.width()},
                                              {QStringLiteral("height"), size.height()},
                                              {QStringLiteral("colorModel"), QStringLiteral("ycbcr")}});
    }
    const QByteArray bytes = cachedPicture(request.path, [&] {
        // The picture's shapes follow its size, so a rendition is drawn straight at the size it needs (covering the
        // box of a style that cuts, then cut) rather than drawn in full and shrunk.
        QImage picture = drawPicture(
            style && style->crop ? natural.scaled(style->box, Qt::KeepAspectRatioByExpanding) : size, seed);
        if (style)
            picture = standin::applyImageStyle(*style, picture);
        return encode(picture, png ? "PNG" : "JPEG", style ? style->quality : 85);
    });
    return StandinReply::raw(bytes, png ? "image/png" : "image/jpeg");
}

} // namespace

void registerDemoMediaRoutes(RouteTable &table)
{
    table.addMatching(isDemoMedia, serveDemoMedia);
}
