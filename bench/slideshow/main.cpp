// Slideshow frame benchmark: a 1080 x 1920 stage (one pixel per point) plays slides of a 4000 x 3000 and a 3000 x 4000
// JPEG, each once covering the stage (the slow pans) and once shown whole (the zoom fades and drifts), with the light
// overlay flickering and the vignette over every slide, on the manual clock. Each frame advances the clock by 1/60 s
// and paints the stage into a 1080 x 1920 image. Beside it, in the same run and alternating with it, a bare QPainter
// blit of a 1080 x 1920 image into the same target. Prints the median and the 95th percentile frame time of both, the
// ratio, and the bytes each slide holds decoded against its display area x 4.
//
//   bench_slideshow [--rounds N] [--seed N]
//
// The photos are decoded as the player decodes them: through the slide loader, from files of the photo library.

#include "platform/clock.h"
#include "platform/layerstage.h"
#include "platform/photolibrary.h"
#include "platform/random.h"
#include "platform/window.h"
#include "works/authoring/QORCloudPhotoCellModel.h"
#include "works/playback/QORPlayHelper.h"
#include "works/playback/QORPlayingAnimation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImageWriter>
#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kStageWidth = 1080;
constexpr int kStageHeight = 1920;
constexpr int kFramesPerSlide = 180;   // 3 s at 60 frames a second

// A photo-like picture: gradients, shapes and fine noise, so the JPEG has the weight of a real photo.
QImage makePhoto(const QSize &size, quint32 seed)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor(40, 90, 170));
    sky.setColorAt(1, QColor(250, 190, 140));
    p.fillRect(image.rect(), sky);
    QRandomGenerator random(seed);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 60; ++i) {
        p.setBrush(QColor::fromHsv(random.bounded(360), 120 + random.bounded(100), 120 + random.bounded(120), 160));
        const qreal r = size.width() * (0.02 + random.bounded(0.1));
        p.drawEllipse(QPointF(random.bounded(size.width()), random.bounded(size.height())), r, r);
    }
    p.end();
    for (int y = 0; y < image.height(); y += 2) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int n = int(random.bounded(16)) - 8;
            const QRgb c = line[x];
            line[x] = qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255),
                           std::clamp(qBlue(c) + n, 0, 255));
        }
    }
    return image;
}

QImage sunshine()
{
    QImage image(540, 960, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    QRadialGradient light(QPointF(80, 60), 900);
    light.setColorAt(0, QColor(255, 230, 170, 150));
    light.setColorAt(1, QColor(255, 230, 170, 0));
    p.fillRect(image.rect(), light);
    return image;
}

QImage darkCorner()
{
    QImage image(540, 960, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    QRadialGradient corners(QPointF(270, 480), 550);
    corners.setColorAt(0.55, QColor(0, 0, 0, 0));
    corners.setColorAt(1, QColor(0, 0, 0, 170));
    p.fillRect(image.rect(), corners);
    return image;
}

struct Stats
{
    double median = 0, p95 = 0;
};

Stats stats(std::vector<double> samples)
{
    if (samples.empty())
        return {};
    std::sort(samples.begin(), samples.end());
    auto at = [&](double q) { return samples[std::min(samples.size() - 1, size_t(q * double(samples.size() - 1) + 0.5))]; };
    return {at(0.5), at(0.95)};
}

struct Slide
{
    QORSlideImage image;
    bool fill = true;
    QSizeF shown;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    int rounds = 2;
    quint32 seed = 20160801;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--rounds"))
            rounds = std::max(1, args.at(i + 1).toInt());
        else if (args.at(i) == QLatin1String("--seed"))
            seed = args.at(i + 1).toUInt();
    }

    Clock::setManual(true);
    Screen::setSize(QSize(kStageWidth, kStageHeight));
    Screen::setScale(1);
    QRandomGenerator draws(seed);
    RandomSource::fix([&draws] { return draws.generate(); });

    // The two photos, as files of a library.
    QTemporaryDir folder;
    QList<QORCloudPhotoCellModelPtr> models;
    for (const QSize size : {QSize(4000, 3000), QSize(3000, 4000)}) {
        const QString path = folder.filePath(QStringLiteral("photo-%1x%2.jpg").arg(size.width()).arg(size.height()));
        QImageWriter writer(path, "jpeg");
        writer.setQuality(90);
        if (!writer.write(makePhoto(size, seed + size.width()))) {
            std::fprintf(stderr, "bench_slideshow: cannot write %s\n", qPrintable(path));
            return 1;
        }
        models << QORCloudPhotoCellModel::initWithALAsset(PhotoAsset::fromFile(path, folder.path()), true);
    }

    // Loaded as the player loads them, once covering the stage and once shown whole.
    QList<Slide> slides;
    for (const bool fill : {true, false}) {
        QList<QORSlideImage> loaded;
        QORPlayHelper::getImageWithModels(models, fill, [&loaded](const QVariant &image) {
            loaded << image.value<QORSlideImage>();
        });
        QElapsedTimer waited;
        waited.start();
        while (loaded.size() < models.size() && waited.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        for (const QORSlideImage &image : loaded)
            slides << Slide{image, fill, QORPlayHelper::getImageSizeWithImageArr({QVariant::fromValue(image)}, fill, 0).value(0)};
    }
    if (slides.size() != 4) {
        std::fprintf(stderr, "bench_slideshow: only %d of 4 slides loaded\n", int(slides.size()));
        return 1;
    }

    // The stage with the slide layer and its two overlays, as the player builds it.
    LayerStage stage;
    stage.resize(kStageWidth, kStageHeight);
    stage.setStageSize(QSizeF(kStageWidth, kStageHeight));
    const auto view = ImageLayer::create();
    const auto light = ImageLayer::create();
    const auto vignette = ImageLayer::create();
    light->setImage(sunshine());
    vignette->setImage(darkCorner());
    for (const auto &overlay : {light, vignette}) {
        overlay->setTag(QORPlayingAnimation::overlayTag);
        view->addSublayer(overlay);
    }
    stage.rootLayer()->addSublayer(view);
    const auto driver = QORPlayingAnimation::create();
    int index = 0;
    auto showSlide = [&] {
        const Slide &slide = slides.at(index % slides.size());
        QORPlayHelper::setImageObject(QVariant::fromValue(slide.image), view.get());
        view->setFrame(QRectF(QPointF(), slide.shown));
        light->setFrame(view->bounds());
        vignette->setFrame(view->bounds());
        driver->showViewWithAnimation(view, 0, slide.fill);
    };
    driver->singleAnimationDidStop = [&] {
        ++index;
        showSlide();
    };

    QImage target(kStageWidth, kStageHeight, QImage::Format_ARGB32_Premultiplied);
    QImage blitSource(kStageWidth, kStageHeight, QImage::Format_ARGB32_Premultiplied);
    blitSource.fill(QColor(30, 60, 90));
    {
        QPainter warm(&target);   // the first paint of a target sets up caches; not measured
        stage.renderStage(&warm);
    }

    std::vector<double> stageMs, blitMs;
    const int frames = rounds * int(slides.size()) * kFramesPerSlide;
    stageMs.reserve(frames);
    blitMs.reserve(frames);
    showSlide();
    qint64 clock = 0;
    QElapsedTimer timer;
    for (int frame = 1; frame <= frames; ++frame) {
        const qint64 next = qint64(std::llround(frame * 1000.0 / 60.0));
        Clock::advance(next - clock);
        clock = next;

        timer.start();
        {
            QPainter painter(&target);
            stage.renderStage(&painter);
        }
        stageMs.push_back(double(timer.nsecsElapsed()) / 1e6);

        timer.start();
        {
            QPainter painter(&target);
            painter.drawImage(0, 0, blitSource);
        }
        blitMs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }

    const Stats s = stats(stageMs);
    const Stats b = stats(blitMs);
    std::printf("slideshow: %d frames of a %dx%d stage (device pixel ratio 1), %d slides, seed %u\n", frames,
                kStageWidth, kStageHeight, index, seed);
    std::printf("  stage frame   median %7.2f ms   p95 %7.2f ms\n", s.median, s.p95);
    std::printf("  bare blit     median %7.2f ms   p95 %7.2f ms\n", b.median, b.p95);
    std::printf("  ratio         median %7.2f x    p95 %7.2f x\n", b.median > 0 ? s.median / b.median : 0.0,
                b.p95 > 0 ? s.p95 / b.p95 : 0.0);
    std::printf("  goal: p95 <= 8 ms ... %s\n", s.p95 <= 8.0 ? "met" : "missed");

    std::printf("decoded bytes per slide (display area x 4 x DPR^2 is the goal):\n");
    bool withinBudget = true;
    for (const Slide &slide : slides) {
        const double bytes = double(slide.image.image.sizeInBytes());
        const double budget = slide.shown.width() * slide.shown.height() * 4.0;
        withinBudget = withinBudget && bytes <= std::ceil(budget * 1.01);
        std::printf("  %4dx%-4d %-11s shown %7.1fx%-7.1f decoded %4dx%-4d %6.2f MB  display x 4 %6.2f MB  ratio %.3f\n",
                    slide.image.naturalSize.width(), slide.image.naturalSize.height(),
                    slide.fill ? "covering" : "whole", slide.shown.width(), slide.shown.height(),
                    slide.image.image.width(), slide.image.image.height(), bytes / 1e6, budget / 1e6,
                    budget > 0 ? bytes / budget : 0.0);
    }
    std::printf("  (a full decode of 4000x3000 is %.2f MB)\n", 4000.0 * 3000 * 4 / 1e6);
    std::printf("  goal: <= display area x 4 x DPR^2 ... %s\n", withinBudget ? "met" : "missed");
    RandomSource::unfix();
    return 0;
}
