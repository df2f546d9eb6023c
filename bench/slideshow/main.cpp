// Slideshow frame benchmark of the real player: LVPlayingViewController on a 1080 x 1920 screen (one pixel per point),
// offscreen, music off, plays a 4000 x 3000 and a 3000 x 4000 JPEG, once with every photo covering the stage (the slow
// pans) and once with photos shown whole (the zoom fades and drifts), under its light overlay and vignette, on the
// manual clock. Each frame advances the clock by 1/60 s and paints the player's stage into a 1080 x 1920 image.
// Beside it, in the same run and alternating with it, a bare QPainter blit of a 1080 x 1920 image into the same target.
// Prints the median and the 95th percentile frame time of both, the ratio, and the bytes the player's imageArr holds
// per slide against its display area x 4.
//
//   bench_slideshow [--rounds N] [--seed N]
//
// The photos are stand-in pictures written as files of a photo library, loaded by the player as it loads a trial
// play's photos.

#include "platform/clock.h"
#include "platform/layerstage.h"
#include "platform/photolibrary.h"
#include "platform/random.h"
#include "platform/window.h"
#include "works/authoring/QORCloudPhotoCellModel.h"
#include "works/playback/LVPlayingViewController.h"
#include "works/playback/QORPlayHelper.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImageWriter>
#include <QPainter>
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

void pump(int ms = 10)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
}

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
    Animations::setInstant(true);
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

    AppWindow window;
    window.setScreenSize(QSize(kStageWidth, kStageHeight));
    auto *root = new ViewController;
    window.setRootViewController(root);
    window.makeKeyAndVisible();

    QImage target(kStageWidth, kStageHeight, QImage::Format_ARGB32_Premultiplied);
    QImage blitSource(kStageWidth, kStageHeight, QImage::Format_ARGB32_Premultiplied);
    blitSource.fill(QColor(30, 60, 90));
    std::vector<double> stageMs, blitMs;
    QList<Slide> slides;
    int played = 0;
    QElapsedTimer timer;

    // One player covering the stage, one showing photos whole; each plays both photos `rounds` times.
    for (const bool fill : {true, false}) {
        QPointer<LVPlayingViewController> player = new LVPlayingViewController;
        player->slides = models;
        player->playingType = 0;
        player->adaptScreenSize = fill;
        root->presentViewController(player, false);
        pump();
        Clock::advance(LVPlayingViewController::loadDelayMs);
        QElapsedTimer waited;
        waited.start();
        while (player && player->imageArr().size() < models.size() && waited.elapsed() < 60000)
            pump(50);
        if (!player || player->imageArr().size() != models.size()) {
            std::fprintf(stderr, "bench_slideshow: the player loaded only %d of %d photos\n",
                         player ? int(player->imageArr().size()) : 0, int(models.size()));
            return 1;
        }
        for (int i = 0; i < player->imageArr().size(); ++i)
            slides << Slide{player->imageArr().at(i).value<QORSlideImage>(), fill, player->imageSizeArr().at(i)};
        pump();
        {
            QPainter warm(&target);   // the first paint of a target sets up caches; not measured
            player->stage()->renderStage(&warm);
        }
        // The first slide started when its photo arrived; the clock stood since.
        const qint64 index0 = player->playingCurrentIndex();
        const int frames = rounds * int(models.size()) * kFramesPerSlide;
        qint64 clock = 0;
        qint64 slidesSeen = 0;
        qint64 last = index0;
        for (int frame = 1; frame <= frames; ++frame) {
            const qint64 next = qint64(std::llround(frame * 1000.0 / 60.0));
            Clock::advance(next - clock);
            clock = next;
            if (player->playingCurrentIndex() != last) {
                ++slidesSeen;
                last = player->playingCurrentIndex();
            }

            timer.start();
            {
                QPainter painter(&target);
                player->stage()->renderStage(&painter);
            }
            stageMs.push_back(double(timer.nsecsElapsed()) / 1e6);

            timer.start();
            {
                QPainter painter(&target);
                painter.drawImage(0, 0, blitSource);
            }
            blitMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        played += int(slidesSeen);
        player->dismissViewController(false);
        pump();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    const Stats s = stats(stageMs);
    const Stats b = stats(blitMs);
    std::printf("slideshow (the player): %d frames of a %dx%d stage (device pixel ratio 1), %d slides, seed %u\n",
                int(stageMs.size()), kStageWidth, kStageHeight, played, seed);
    std::printf("  stage frame   median %7.2f ms   p95 %7.2f ms\n", s.median, s.p95);
    std::printf("  bare blit     median %7.2f ms   p95 %7.2f ms\n", b.median, b.p95);
    std::printf("  ratio         median %7.2f x    p95 %7.2f x\n", b.median > 0 ? s.median / b.median : 0.0,
                b.p95 > 0 ? s.p95 / b.p95 : 0.0);
    std::printf("  goal: p95 <= 8 ms ... %s\n", s.p95 <= 8.0 ? "met" : "missed");

    std::printf("bytes imageArr holds per slide (display area x 4 x DPR^2 is the goal):\n");
    bool withinBudget = true;
    const qreal dpr = Screen::scale();
    for (const Slide &slide : slides) {
        const double bytes = double(slide.image.image.sizeInBytes());
        const double budget = slide.shown.width() * slide.shown.height() * 4.0 * dpr * dpr;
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
