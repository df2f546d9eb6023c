// The slide animations: which candidates fit a photo, how the driver draws one, what the groups show over time, how a
// slide ends, pauses and is centred, and the stage in mid-slide.
#include "platform/clock.h"
#include "platform/layerstage.h"
#include "platform/random.h"
#include "platform/window.h"
#include "works/playback/QORAnimationSelector.h"
#include "works/playback/QORPlayHelper.h"
#include "works/playback/QORPlayingAnimation.h"
#include "testapp.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace {

// The key types in table order; the tests compare whole lists, so order matters.
QStringList kinds(const QList<QORWorkPlayingAnimation> &list)
{
    QStringList out;
    for (const auto &animation : list)
        out << animation.animationKeyType();
    return out;
}

// The six candidates of case 6, in table order; cases 3 to 5 list their pans followed by these
// six.
const QStringList kSix{"_rotationLeft",      "_rotationRight",       "_leftUpTranslation",
                       "_leftDownTranslation", "_rightUpTranslation", "_rightDownTranslation"};
// The two zoom fades, in the order the table keeps under "scaleAnimations".
const QStringList kZoomFades{"_fadeInAndFadeOutToBigger", "_fadeInAndFadeOutToSmaller"};

// A slide layer of the given size placed as the player places it, with the light overlay and the vignette on it.
struct Slide
{
    std::shared_ptr<ImageLayer> view = ImageLayer::create();
    std::shared_ptr<ImageLayer> light = ImageLayer::create();
    std::shared_ptr<ImageLayer> vignette = ImageLayer::create();

    explicit Slide(const QSizeF &size, bool overlays = true)
    {
        view->setFrame(QRectF(QPointF(), size));
        if (!overlays)
            return;
        // The overlay tag is how the driver finds the overlays; without overlays, the light and
        // the vignette are neither tagged nor attached.
        light->setTag(QORPlayingAnimation::overlayTag);
        light->setFrame(view->bounds());
        vignette->setTag(QORPlayingAnimation::overlayTag);
        vignette->setFrame(view->bounds());
        view->addSublayer(light);
        view->addSublayer(vignette);
    }
};

// Records the draws of the random source and answers the scripted values in turn (0 after the script).
struct Draws
{
    // Each draw reads the next scripted value. count counts every draw, including those past the
    // end of the script, which QList::value answers with 0.
    QList<quint32> script;
    int count = 0;
    Draws()
    {
        // Replaces the random source for this object's lifetime; the destructor restores it, so
        // later tests draw normally.
        RandomSource::fix([this]() -> quint32 { return quint32(script.value(count++, 0)); });
    }
    ~Draws() { RandomSource::unfix(); }
};

// Reads the presentation value, the value an animation shows at the current time, not the model
// value.
qreal value(const LayerPtr &layer, const char *keyPath)
{
    return layer->presentation().value(QString::fromLatin1(keyPath));
}

bool near(qreal a, qreal b)
{
    return std::abs(a - b) < 1e-3;
}

// A photo-like picture: a sky, a sun, hills.
QImage photo(const QSize &size, int hue)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor::fromHsv(hue, 140, 120));
    sky.setColorAt(0.65, QColor::fromHsv((hue + 30) % 360, 120, 240));
    sky.setColorAt(1, QColor::fromHsv((hue + 60) % 360, 160, 110));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 236, 190));
    const qreal r = std::min(size.width(), size.height()) * 0.12;
    p.drawEllipse(QPointF(size.width() * 0.7, size.height() * 0.3), r, r);
    p.setBrush(QColor::fromHsv((hue + 120) % 360, 120, 70));
    QPainterPath hills;
    hills.moveTo(0, size.height());
    hills.cubicTo(size.width() * 0.3, size.height() * 0.55, size.width() * 0.6, size.height() * 0.9, size.width(),
                  size.height() * 0.6);
    hills.lineTo(size.width(), size.height());
    p.drawPath(hills);
    return image;
}

// The overlays' pictures: a warm light from the top left, and dark corners.
QImage sunshine()
{
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    QRadialGradient light(QPointF(40, 30), 240);
    light.setColorAt(0, QColor(255, 230, 170, 150));
    light.setColorAt(1, QColor(255, 230, 170, 0));
    p.fillRect(image.rect(), light);
    return image;
}

QImage darkCorner()
{
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    QRadialGradient corners(QPointF(128, 128), 182);
    corners.setColorAt(0.55, QColor(0, 0, 0, 0));
    corners.setColorAt(1, QColor(0, 0, 0, 170));
    p.fillRect(image.rect(), corners);
    return image;
}

} // namespace

class TestSlideAnimation : public QObject
{
    Q_OBJECT

private slots:
    // On a 320 × 568 stage a view 1.25 times as high as the stage gets the vertical pans alone,
    // even when it is also 1.25 times as wide. One that is only 1.25 times as wide gets the
    // horizontal pans. Smaller excesses add the pans for each longer side to the six, plus the
    // zoom fades.
    void candidatesFollowThePhotoAndStageSizes_data()
    {
        QTest::addColumn<QSizeF>("view");
        QTest::addColumn<QSizeF>("stage");
        QTest::addColumn<QStringList>("animations");
        QTest::addColumn<bool>("zoomFades");
        const QSizeF stage(320, 568);
        QTest::newRow("exactly the stage: case 6") << stage << stage << kSix << true;
        QTest::newRow("1.25 times as high: only the vertical pans")
            << QSizeF(320, 710) << stage << QStringList{"_topTranslate", "_bottomTranslate"} << false;
        QTest::newRow("1.25 times as high and as wide: still the vertical pans")
            << QSizeF(400, 710) << stage << QStringList{"_topTranslate", "_bottomTranslate"} << false;
        QTest::newRow("1.25 times as wide: only the horizontal pans")
            << QSizeF(400, 568) << stage << QStringList{"_leftTranslate", "_rightTranslate"} << false;
        QTest::newRow("wider and higher by less: case 3")
            << QSizeF(360, 600) << stage
            << QStringList{"_topTranslate", "_bottomTranslate", "_leftTranslate", "_rightTranslate"} + kSix << true;
        QTest::newRow("wider by less, as high: case 4")
            << QSizeF(360, 568) << stage << QStringList{"_leftTranslate", "_rightTranslate"} + kSix << true;
        QTest::newRow("higher by less, as wide: case 5")
            << QSizeF(320, 600) << stage << QStringList{"_topTranslate", "_bottomTranslate"} + kSix << true;
        QTest::newRow("shown whole: case 6") << QSizeF(320, 240) << stage << kSix << true;
    }

    // The table always holds "animations"; "scaleAnimations" is present only when zoom fades
    // apply. The selector also remembers both sizes it was given.
    void candidatesFollowThePhotoAndStageSizes()
    {
        QFETCH(QSizeF, view);
        QFETCH(QSizeF, stage);
        QFETCH(QStringList, animations);
        QFETCH(bool, zoomFades);
        const auto selector = QORAnimationSelector::create();
        const QORAnimationTable table = selector->animationsViewSize(view, stage);
        QCOMPARE(kinds(table.value(QStringLiteral("animations"))), animations);
        QCOMPARE(table.contains(QStringLiteral("scaleAnimations")), zoomFades);
        if (zoomFades)
            QCOMPARE(kinds(table.value(QStringLiteral("scaleAnimations"))), kZoomFades);
        QCOMPARE(selector->viewSize(), view);
        QCOMPARE(selector->superViewSize(), stage);
    }

    // The pool of a covering photo: its animations, then the zoom fades k times. The last draw that still lands in
    // the pool shows its size; one more wraps round to its first entry.
    void coveringPhotosDrawFromAPoolWeightedTowardsTheZoomFades_data()
    {
        QTest::addColumn<QSizeF>("view");
        QTest::addColumn<int>("animations");
        QTest::addColumn<int>("poolSize");
        QTest::newRow("ten animations: 18 entries, 8 zoom fades") << QSizeF(360, 600) << 10 << 18;
        QTest::newRow("eight animations: 14 entries, 6 zoom fades") << QSizeF(360, 568) << 8 << 14;
        QTest::newRow("six animations: 10 entries, 4 zoom fades") << QSizeF(320, 568) << 6 << 10;
        QTest::newRow("two pans and no zoom fades: 2 entries") << QSizeF(400, 568) << 2 << 2;
    }

    void coveringPhotosDrawFromAPoolWeightedTowardsTheZoomFades()
    {
        QFETCH(QSizeF, view);
        QFETCH(int, animations);
        QFETCH(int, poolSize);
        TestApp app(QSize(320, 568));
        const auto selector = QORAnimationSelector::create();
        const QStringList list = kinds(selector->animationsViewSize(view, QSizeF(320, 568)).value("animations"));
        // A new driver and a new script for each call, so there is no previous kind and the
        // avoiding pick never runs; the one scripted draw selects the entry at index draw mod pool
        // size.
        auto kindDrawn = [&](quint32 draw) {
            Draws draws;
            draws.script = {draw};
            const auto driver = QORPlayingAnimation::create();
            Slide slide(view);
            driver->showViewWithAnimation(slide.view, 0, true);
            return driver->lastAnimationKeyType;
        };
        // Draw 0 is the first animation and draw animations − 1 the last; the draws that follow
        // fall into the zoom fades, and a draw equal to the pool size wraps back to index 0.
        QCOMPARE(kindDrawn(0), list.first());
        QCOMPARE(kindDrawn(quint32(animations - 1)), list.last());
        if (poolSize > animations) {
            QCOMPARE(kindDrawn(quint32(animations)), kZoomFades.first());
            QCOMPARE(kindDrawn(quint32(poolSize - 1)), kZoomFades.last());
        }
        QCOMPARE(kindDrawn(quint32(poolSize)), list.first());
    }

    // The 320 × 710 view has exactly two candidates, top and bottom, so a draw of 0 or 1 names a
    // kind directly and the draw count shows whether the avoiding pick ran.
    void theAvoidingPickRunsOnlyWhenTheFirstDrawRepeats()
    {
        TestApp app(QSize(320, 568));
        const auto driver = QORPlayingAnimation::create();
        int ends = 0;
        driver->singleAnimationDidStop = [&] { ++ends; };
        Draws draws;
        Slide tall(QSizeF(320, 710));   // the two vertical pans

        draws.script = {0};
        driver->showViewWithAnimation(tall.view, 0, true);
        QCOMPARE(driver->lastAnimationKeyType, QStringLiteral("_topTranslate"));
        QCOMPARE(draws.count, 1);

        // A first draw of another kind is the choice.
        draws.count = 0;
        draws.script = {1};
        // Lets the previous slide end before the next one starts, so each show is a slide of its
        // own and ends is counted once per slide.
        app.advance(3000);
        driver->showViewWithAnimation(tall.view, 0, true);
        QCOMPARE(driver->lastAnimationKeyType, QStringLiteral("_bottomTranslate"));
        QCOMPARE(draws.count, 1);

        // The previous kind drawn first: the avoiding pick draws again until another kind comes up.
        draws.count = 0;
        // 1 repeats the bottom pan. The avoiding pick draws 1 again, still bottom, then 0, top:
        // three draws in all.
        draws.script = {1, 1, 0};
        app.advance(3000);
        driver->showViewWithAnimation(tall.view, 0, true);
        QCOMPARE(driver->lastAnimationKeyType, QStringLiteral("_topTranslate"));
        QCOMPARE(draws.count, 3);

        // All n draws of the avoiding pick hit it as well: the kind repeats.
        draws.count = 0;
        // The first 0 repeats top, and both avoiding draws are top too; with two candidates the
        // pick stops after two draws and keeps the repeat.
        draws.script = {0, 0, 0};
        app.advance(3000);
        driver->showViewWithAnimation(tall.view, 0, true);
        QCOMPARE(driver->lastAnimationKeyType, QStringLiteral("_topTranslate"));
        QCOMPARE(draws.count, 3);
        app.advance(3000);
        // Four shows, each run to its end: four ends.
        QCOMPARE(ends, 4);
    }

    void aPhotoShownWholeOnlyZooms_data()
    {
        QTest::addColumn<QSizeF>("view");
        QTest::addColumn<QList<quint32>>("script");
        QTest::addColumn<QStringList>("expected");
        // Shown whole, the pool holds only the two fades: 2 and 3 pick bigger and then smaller.
        // The next 3 repeats smaller, so the avoiding draw of 0 gives bigger.
        QTest::newRow("landscape photo shown whole: the zoom fades alone")
            << QSizeF(320, 240) << QList<quint32>{2, 3, 3, 0} << QStringList{kZoomFades.first(), kZoomFades.last(), kZoomFades.first()};
        // A size the fitting rule never gives: narrower than the stage and far higher. Its table has no zoom fades,
        // so it plays its own pans instead and the slide still ends.
        QTest::newRow("narrower and far higher: its own pans")
            << QSizeF(200, 800) << QList<quint32>{0, 1, 1, 1} << QStringList{"_topTranslate", "_bottomTranslate", "_bottomTranslate"};
    }

    // Each slide runs exactly one animation on the view, keyed by its kind, and ends once within 3
    // seconds.
    void aPhotoShownWholeOnlyZooms()
    {
        QFETCH(QSizeF, view);
        QFETCH(QList<quint32>, script);
        QFETCH(QStringList, expected);
        TestApp app(QSize(320, 568));
        Draws draws;
        draws.script = script;
        const auto driver = QORPlayingAnimation::create();
        int ends = 0;
        driver->singleAnimationDidStop = [&] { ++ends; };
        Slide slide(view);
        QStringList played;
        for (int i = 0; i < expected.size(); ++i) {
            driver->showViewWithAnimation(slide.view, 0, false);
            played << driver->lastAnimationKeyType;
            QCOMPARE(slide.view->animationKeys(), QStringList{played.last()});
            app.advance(3000);
        }
        QCOMPARE(played, expected);
        QCOMPARE(ends, expected.size());
    }

    void groupsShowTheTablesValuesOverTime()
    {
        TestApp app(QSize(320, 568));
        const auto selector = QORAnimationSelector::create();
        // A 360 × 600 view on the 320 × 568 stage gives dx = 40 and dy = 32, the excess the pans
        // move across.
        selector->animationsViewSize(QSizeF(360, 600), QSizeF(320, 568));
        const qreal dx = 40, dy = 32;
        auto play = [&](const QORWorkPlayingAnimation &animation) {
            LayerPtr layer = Layer::create();
            layer->setFrame(QRectF(0, 0, 360, 600));
            layer->addAnimation(animation.caAnimation(), animation.animationKeyType());
            return layer;
        };
        const LayerPtr left = play(selector->_leftTranslate());
        const LayerPtr right = play(selector->_rightTranslate());
        const LayerPtr top = play(selector->_topTranslate());
        const LayerPtr drift = play(selector->_leftUpTranslation());
        const LayerPtr turnLeft = play(selector->_rotationLeftScaleBig());
        const LayerPtr turnRight = play(selector->_rotationRightScaleBig());
        const LayerPtr bigger = play(selector->_fadeInAndFadeOutToBigger());

        // At time zero the left pan is transparent, the right pan starts at −0.9 dx, and the top
        // pan starts enlarged at 1.15 with no vertical offset.
        QCOMPARE(value(left, "opacity"), 0.0);
        QVERIFY(near(value(right, "transform.translation.x"), -0.9 * dx));
        QVERIFY(near(value(top, "transform.scale"), 1.15));
        QVERIFY(near(value(top, "transform.translation.y"), 0));
        QVERIFY(near(value(drift, "transform.scale"), 1.1));
        QVERIFY(near(value(turnLeft, "transform.scale"), 1.05));
        app.advance(150);
        // Opacity reaches 1 within the first 150 ms.
        QVERIFY(near(value(left, "opacity"), 1));
        app.advance(1350);
        QVERIFY(near(value(bigger, "transform.scale"), 1.05));
        QVERIFY(near(value(drift, "transform.scale"), 1.1));
        app.advance(1050);   // 2.55 s
        QVERIFY(near(value(left, "transform.translation.x"), -0.8 * dx));
        QVERIFY(near(value(right, "transform.translation.x"), -0.1 * dx));
        QVERIFY(near(value(top, "transform.translation.y"), -0.8 * dy));
        QVERIFY(near(value(drift, "transform.translation.x"), -0.03 * 360));
        QVERIFY(near(value(drift, "transform.translation.y"), -0.03 * 600));
        app.advance(150);   // 2.7 s
        QVERIFY(near(value(left, "opacity"), 0.85));
        // From 3 s on, the end values are held: the left pan at −0.9 dx and transparent again, the
        // right pan back at 0, and the turns at ±π/144 with the right turn at scale 1.1.
        app.advance(300);   // 3 s: the end, held
        QCOMPARE(value(left, "opacity"), 0.0);
        QVERIFY(near(value(left, "transform.translation.x"), -0.9 * dx));
        QVERIFY(near(value(right, "transform.translation.x"), 0));
        QVERIFY(near(value(top, "transform.scale"), 1.15));
        QVERIFY(near(value(turnLeft, "transform.rotation.z"), -M_PI / 144));
        QVERIFY(near(value(turnRight, "transform.rotation.z"), M_PI / 144));
        QVERIFY(near(value(turnRight, "transform.scale"), 1.1));
        QVERIFY(near(value(drift, "transform.translation.x"), -0.035 * 360));
        app.advance(4000);
        QVERIFY(near(value(left, "transform.translation.x"), -0.9 * dx));   // filled until removed
        // Only removal ends the hold; the layer then shows its model values, offset 0 and opacity
        // 1.
        left->removeAllAnimations();
        QCOMPARE(value(left, "transform.translation.x"), 0.0);
        QCOMPARE(value(left, "opacity"), 1.0);
    }

    // The flicker lasts 3 s and is removed on completion; the ten checks step through its key
    // frames at the listed times.
    void theFlickerPassesItsElevenKeyFrames()
    {
        TestApp app;
        const auto flicker = QORAnimationSelector::sunshineOpacityAnimation();
        QCOMPARE(flicker->duration(), 3.0);
        QVERIFY(flicker->isRemovedOnCompletion());
        const QList<int> atMs{0, 300, 540, 780, 1020, 1260, 2100, 2340, 2580, 2820};
        const QList<qreal> opacity{0.4, 0.8, 0.5, 0.9, 0.6, 1, 0.5, 0.9, 0.6, 0.9};
        const LayerPtr light = Layer::create();
        light->addAnimation(flicker, QStringLiteral("maskView"));
        int now = 0;
        for (int i = 0; i < atMs.size(); ++i) {
            app.advance(atMs.at(i) - now);
            now = atMs.at(i);
            QVERIFY2(near(value(light, "opacity"), opacity.at(i)), qPrintable(QString::number(now)));
        }
        // The eleventh frame at 3 s cannot be seen by advancing, because the animation is removed
        // there, so it is read 0.18 s ahead of the current time instead.
        QVERIFY(near(light->presentationAt(light->localTime() + 0.18).opacity, 0.6));   // the eleventh, at 3 s
        app.advance(180);
        QVERIFY(light->animationKeys().isEmpty());   // removed at its end: the overlay's own opacity again
        QCOMPARE(value(light, "opacity"), 1.0);
    }

    // The rotation group is added under its key type, _rotationLeft. Removing it by that key
    // before it ends reports one stop, and no further stop follows once its time has passed.
    void aGroupRemovedEarlyStopsOnce()
    {
        TestApp app;
        const auto selector = QORAnimationSelector::create();
        selector->animationsViewSize(QSizeF(320, 568), QSizeF(320, 568));
        int stops = 0;
        selector->singleAnimationDidStop = [&] { ++stops; };
        const LayerPtr layer = Layer::create();
        const auto animation = selector->_rotationLeftScaleBig();
        layer->addAnimation(animation.caAnimation(), animation.animationKeyType());
        app.advance(1000);
        layer->removeAnimationForKey(QStringLiteral("_rotationLeft"));
        QCOMPARE(stops, 1);
        app.advance(5000);
        QCOMPARE(stops, 1);
    }

    void theDriverClearsEachSlideAndReportsOneEndPerSlide()
    {
        TestApp app(QSize(320, 568));
        Draws draws;
        const auto driver = QORPlayingAnimation::create();
        Slide slide(QSizeF(320, 568));
        int ends = 0;
        bool clearedBeforeTheReport = false;
        // The report clears the view and the light before calling back, and the callback starts
        // the next slide at once, as the player does.
        driver->singleAnimationDidStop = [&] {
            ++ends;
            clearedBeforeTheReport = slide.view->animationKeys().isEmpty() && slide.light->animationKeys().isEmpty();
            driver->showViewWithAnimation(slide.view, 0, true);   // the next slide, as the player starts it
        };
        driver->showViewWithAnimation(slide.view, 0, true);
        QCOMPARE(slide.view->animationKeys(), QStringList{driver->lastAnimationKeyType});
        QCOMPARE(slide.light->animationKeys(), QStringList{QStringLiteral("maskView")});
        QVERIFY(slide.vignette->animationKeys().isEmpty());   // only the first overlay flickers
        // The end is reported at exactly 3000 ms, not a millisecond earlier.
        app.advance(2999);
        QCOMPARE(ends, 0);
        app.advance(1);
        QCOMPARE(ends, 1);
        QVERIFY(clearedBeforeTheReport);
        // The next slide started in the same turn: its first frame is transparent, not the photo at full opacity.
        QCOMPARE(value(slide.view, "opacity"), 0.0);
        // Two more 3-second slides, started from the callback, add two ends.
        app.advance(6000);
        QCOMPARE(ends, 3);

        // Closing: everything removed counts as the end of the slide, once.
        driver->singleAnimationDidStop = [&] { ++ends; };
        slide.view->removeAllAnimations();
        QCOMPARE(ends, 4);
        QVERIFY(slide.light->animationKeys().isEmpty());
        app.advance(6000);
        QCOMPARE(ends, 4);
    }

    // Script 0 on a view the size of the stage selects the first of case 6's candidates, the left
    // turn.
    void aPausedSlideStandsStillAndGoesOnFromWhereItStood()
    {
        TestApp app(QSize(320, 568));
        Draws draws;
        draws.script = {0};
        const auto driver = QORPlayingAnimation::create();
        Slide slide(QSizeF(320, 568));   // its first animation turns left
        int ends = 0;
        driver->singleAnimationDidStop = [&] { ++ends; };
        driver->showViewWithAnimation(slide.view, 0, true);
        QCOMPARE(driver->lastAnimationKeyType, QStringLiteral("_rotationLeft"));
        app.advance(1200);
        const qreal turn = value(slide.view, "transform.rotation.z");
        const qreal light = value(slide.light, "opacity");

        // Paused as the player pauses: speed 0, the time offset at the layer's time.
        const double t = slide.view->localTime();
        slide.view->setSpeed(0);
        slide.view->setTimeOffset(t);
        app.advance(10000);
        QCOMPARE(ends, 0);
        QCOMPARE(value(slide.view, "transform.rotation.z"), turn);
        QCOMPARE(value(slide.light, "opacity"), light);   // the overlay's flicker stands as well

        // Resumed: on from the same values; the slide ends after the rest of its 3 seconds.
        const double p = slide.view->timeOffset();
        slide.view->setSpeed(1);
        // The begin time is reset to 0 before local time is read, so the value read is not shifted
        // by an earlier begin time. Setting the begin time back by the paused offset resumes at
        // the frozen frame. 1200 ms have run, so the remaining 1800 ms end the slide.
        slide.view->setTimeOffset(0);
        slide.view->setBeginTime(0);
        slide.view->setBeginTime(slide.view->localTime() - p);
        QVERIFY(near(value(slide.view, "transform.rotation.z"), turn));
        QVERIFY(near(value(slide.light, "opacity"), light));
        app.advance(1799);
        QCOMPARE(ends, 0);
        app.advance(1);
        QCOMPARE(ends, 1);
    }

    // On the landscape stage (568 × 320) the centre is (284, 160), and on the portrait stage (160,
    // 284).
    void photosShownWholeAreCentred_data()
    {
        QTest::addColumn<quint64>("orientation");
        QTest::addColumn<bool>("fill");
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<QPointF>("centre");
        QTest::newRow("landscape photo on the landscape stage, fill off: centred")
            << quint64(1) << false << QSize(4000, 3000) << QPointF(284, 160);
        QTest::newRow("landscape photo on the portrait stage, fill off: centred")
            << quint64(0) << false << QSize(4000, 3000) << QPointF(160, 284);
        // A covering photo keeps its top left corner at the origin, so its centre is half its
        // size: 757.333 / 2 across and 284 down.
        QTest::newRow("fill on: the covering photo keeps its top left corner")
            << quint64(0) << true << QSize(4000, 3000) << QPointF(757.333 / 2, 284);
        // 1080 × 1920 with fill off still covers at 320 × 568.889, so it too keeps its corner
        // rather than being centred.
        QTest::newRow("fill off, a shape close to the stage's: keeps its top left corner")
            << quint64(0) << false << QSize(1080, 1920) << QPointF(160, 568.889 / 2);
    }

    // The view is sized by the same fitting rule the player uses, then placed by the driver;
    // position is checked against the expected centre.
    void photosShownWholeAreCentred()
    {
        QFETCH(quint64, orientation);
        QFETCH(bool, fill);
        QFETCH(QSize, natural);
        QFETCH(QPointF, centre);
        TestApp app(QSize(320, 568));
        const QSizeF size = orientation == 1 ? QORPlayHelper::_getImageSizeWithLandScape(QSizeF(natural), fill)
                                             : QORPlayHelper::_getImageSizeWithPortraint(QSizeF(natural), fill);
        Slide slide(size);
        const auto driver = QORPlayingAnimation::create();
        driver->showViewWithAnimation(slide.view, orientation, fill);
        QVERIFY2(near(slide.view->position().x(), centre.x()) && near(slide.view->position().y(), centre.y()),
                 qPrintable(QStringLiteral("%1, %2").arg(slide.view->position().x()).arg(slide.view->position().y())));
    }

    void aMissingOrPlainOverlayOnlySkipsTheFlicker_data()
    {
        QTest::addColumn<bool>("plainLayerTagged");
        QTest::newRow("no overlay") << false;
        QTest::newRow("the tagged layer draws no image") << true;
    }

    // The view is built without the two tagged overlays. Either there is no overlay at all, or a
    // tagged layer has no image; in both cases the flicker is not added, while the slide still
    // runs its single animation and ends after 3 s.
    void aMissingOrPlainOverlayOnlySkipsTheFlicker()
    {
        QFETCH(bool, plainLayerTagged);
        TestApp app(QSize(320, 568));
        Slide slide(QSizeF(320, 568), false);
        const LayerPtr plain = Layer::create();
        if (plainLayerTagged) {
            plain->setTag(QORPlayingAnimation::overlayTag);
            slide.view->addSublayer(plain);
        }
        const auto driver = QORPlayingAnimation::create();
        int ends = 0;
        driver->singleAnimationDidStop = [&] { ++ends; };
        driver->showViewWithAnimation(slide.view, 0, true);
        QCOMPARE(slide.view->animationKeys().size(), 1);
        QVERIFY(plain->animationKeys().isEmpty());
        app.advance(3000);
        QCOMPARE(ends, 1);
    }

    void theStageInMidSlide_data()
    {
        QTest::addColumn<quint64>("orientation");
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<bool>("fill");
        QTest::addColumn<QString>("name");
        QTest::newRow("portrait") << quint64(0) << QSize(3000, 4000) << true << "slideshow-stage-portrait";
        QTest::newRow("landscape") << quint64(1) << QSize(4000, 3000) << false << "slideshow-stage-landscape";
    }

    // The stage is sized for the orientation and, when landscape, turned by 90 degrees as a whole.
    // The photo is drawn at device pixels, the overlays get their pictures, and the screenshot is
    // taken 1.5 s in, in mid-slide.
    void theStageInMidSlide()
    {
        QFETCH(quint64, orientation);
        QFETCH(QSize, natural);
        QFETCH(bool, fill);
        QFETCH(QString, name);
        TestApp app;
        Draws draws;
        draws.script = {orientation == 1 ? 10u : 0u};   // the zoom to bigger, a pan
        // The stage is created on the heap with the window passed in, and is deleted at the end of
        // the test.
        auto *stage = new LayerStage(app.window());
        stage->setGeometry(QRect(QPoint(), Screen::size()));
        const QSizeF stageSize = QORPlayHelper::stageSize(orientation);
        stage->setStageSize(stageSize);
        if (orientation == 1)
            stage->rotate(90);   // the player turns the whole stage a quarter
        stage->show();

        const QSizeF shown = QORPlayHelper::fittedSize(QSizeF(natural), stageSize, fill);
        Slide slide(shown);
        // The image is drawn at the shown size times the screen scale, so it matches the device
        // pixels of the stage.
        slide.view->setImage(photo((shown * Screen::scale()).toSize(), orientation == 1 ? 200 : 20));
        slide.light->setImage(sunshine());
        slide.vignette->setImage(darkCorner());
        stage->rootLayer()->addSublayer(slide.view);
        const auto driver = QORPlayingAnimation::create();
        driver->lastAnimationKeyType = QStringLiteral("_rotationLeft");   // the second slide: the light flickers
        driver->showViewWithAnimation(slide.view, orientation, fill);
        app.advance(1500);
        const QString path = app.screenshot(name);
        QVERIFY(!path.isEmpty());
        const QImage shot(path);
        // Mid-slide the photo shows: the middle of the screen is neither black nor blank.
        const QColor middle = shot.pixelColor(shot.width() / 2, shot.height() / 2);
        // A value above 40 rules out a black or empty stage at the centre of the screen.
        QVERIFY(middle.value() > 40);
        delete stage;
    }
};

QTEST_MAIN(TestSlideAnimation)
#include "tst_slideanimation.moc"
