// Layers: the frame that follows bounds, position and transform, animations played on the application clock, and
// what a host widget paints.
#include "platform/clock.h"
#include "platform/layer.h"
#include "testapp.h"

#include <QPainter>

namespace {

// Each call to animationDidStop appends that animation's finished flag in order. A test can then
// check both how many times a delegate heard a stop and how each stop ended: true when the
// animation ran to its end, false when it was cut short by removal or replacement.
class Listener : public AnimationDelegate
{
public:
    QList<bool> stops;
    void animationDidStop(Animation *, bool finished) override { stops << finished; }
};

// Builds a basic animation on the "position" key path that runs from `from` to `to` over `seconds`
// with the given timing curve. The caller attaches a delegate if it wants one and adds the
// animation under a key of its choosing.
std::shared_ptr<BasicAnimation> move(QPointF from, QPointF to, double seconds, Animation::Timing timing)
{
    auto animation = std::make_shared<BasicAnimation>(QStringLiteral("position"));
    animation->setFromValue(from);
    animation->setToValue(to);
    animation->setDuration(seconds);
    animation->setTiming(timing);
    return animation;
}

// Owns a root layer, ties it to this widget through setHost, and paints the layer's whole tree in
// paintEvent. The theHostPaintsItsTreeAsItIsOnScreen test reads the pixels it draws.
class Host : public QWidget
{
public:
    LayerPtr root = Layer::create();
    Host() { root->setHost(this); }

protected:
    // Keeps the root's bounds equal to the widget's rect and its position at the rect's centre, so
    // the root's frame covers the widget exactly. For example, a 100x100 widget gives bounds
    // (0,0,100,100) and position (50,50), which is a frame of (0,0,100,100).
    void resizeEvent(QResizeEvent *) override
    {
        root->setBounds(QRectF(rect()));
        root->setPosition(QRectF(rect()).center());
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        root->render(&painter);
    }
};

} // namespace

class TestLayer : public QObject
{
    Q_OBJECT

private slots:
    // All rows use bounds 20x30 at position (50,50). With no transform the frame is (50-10, 50-15,
    // 20, 30) = (40,35,20,30). Moving down by 40 shifts y to 75. A quarter turn about the centre
    // swaps the sides, giving (50-15, 50-10, 30, 20). Doubling gives a 40x60 box on the same
    // centre, (30,20,40,60).
    void frameFollowsBoundsPositionAndTransform_data()
    {
        QTest::addColumn<QMatrix4x4>("transform");
        QTest::addColumn<QRectF>("frame");
        QMatrix4x4 down;
        down.translate(0, 40);
        QMatrix4x4 quarterTurn;
        quarterTurn.rotate(90, 0, 0, 1);
        QMatrix4x4 doubled;
        doubled.scale(2, 2);
        QTest::newRow("no transform: the bounds about the position") << QMatrix4x4() << QRectF(40, 35, 20, 30);
        QTest::newRow("moved down") << down << QRectF(40, 75, 20, 30);
        QTest::newRow("a quarter turn about the centre") << quarterTurn << QRectF(35, 40, 30, 20);
        QTest::newRow("twice the size about the centre") << doubled << QRectF(30, 20, 40, 60);
    }

    void frameFollowsBoundsPositionAndTransform()
    {
        QFETCH(QMatrix4x4, transform);
        QFETCH(QRectF, frame);
        const LayerPtr layer = Layer::create();
        layer->setBounds(QRectF(0, 0, 20, 30));
        layer->setPosition(QPointF(50, 50));
        layer->setTransform(transform);
        QCOMPARE(layer->frame(), frame);
    }

    // The model position is (100,0), yet right after addAnimation the presentation shows the
    // animation's from value (0,0). The presentation reads the running animation, not the layer's
    // own value.
    void animationsPlayOnTheClockOverTheLayersOwnValues()
    {
        TestApp app;
        const LayerPtr layer = Layer::create();
        layer->setPosition(QPointF(100, 0));
        auto listener = std::make_shared<Listener>();
        auto linear = move(QPointF(0, 0), QPointF(100, 0), 1, Animation::Timing::Linear);
        linear->setDelegate(listener);
        layer->addAnimation(linear, QStringLiteral("move"));
        QCOMPARE(layer->presentation().position, QPointF(0, 0));
        app.advance(250);
        // Linear over one second: 250 ms is a quarter of the way, so x = 0 + 0.25 * 100 = 25.
        QCOMPARE(layer->presentation().position, QPointF(25, 0));
        app.advance(750);
        // At 1000 ms the delegate hears exactly one stop, marked finished. The animation is then
        // dropped from the layer's keys, and the presentation falls back to the model position
        // (100,0).
        QCOMPARE(listener->stops, QList<bool>{true});
        QVERIFY(layer->animationKeys().isEmpty());
        QCOMPARE(layer->presentation().position, QPointF(100, 0));

        // Ease in and out: slow at first.
        layer->addAnimation(move(QPointF(0, 0), QPointF(100, 0), 1, Animation::Timing::EaseInEaseOut),
                            QStringLiteral("move"));
        // With ease-in-ease-out, a quarter of the time gives less than a fifth of the distance.
        // Halfway through, the curve passes close to the midpoint, so x is within 1 of 50.
        app.advance(250);
        QVERIFY(layer->presentation().position.x() < 20);
        app.advance(250);
        QVERIFY(qAbs(layer->presentation().position.x() - 50) < 1);
    }

    // Adding a second animation under a key that is already in use replaces the first. The first
    // delegate then hears a stop with finished false at once, before any time passes.
    void removedOrReplacedAnimationsDoNotFinishAndDetachedLayersPlayOn()
    {
        TestApp app;
        const LayerPtr parent = Layer::create();
        LayerPtr child = Layer::create();
        parent->addSublayer(child);
        auto first = std::make_shared<Listener>();
        auto second = std::make_shared<Listener>();
        auto a = move(QPointF(), QPointF(10, 0), 1, Animation::Timing::Linear);
        a->setDelegate(first);
        auto b = move(QPointF(), QPointF(20, 0), 1, Animation::Timing::Linear);
        b->setDelegate(second);
        child->addAnimation(a, QStringLiteral("key"));
        child->addAnimation(b, QStringLiteral("key"));
        QCOMPARE(first->stops, QList<bool>{false});
        QCOMPARE(child->animationForKey(QStringLiteral("key")), std::shared_ptr<Animation>(b));

        // After removeFromSuperlayer the child is in no tree, but the app clock still drives its
        // animation, so b finishes after 1000 ms. Once the test drops its own pointer, the weak
        // pointer expiring shows the finished animation keeps no reference to the layer.
        std::weak_ptr<Layer> weak = child;
        child->removeFromSuperlayer();
        QVERIFY(parent->sublayers().isEmpty());
        QVERIFY(!child->superlayer());
        app.advance(1000);
        QCOMPARE(second->stops, QList<bool>{true});
        child.reset();
        QVERIFY(weak.expired());   // nothing else keeps a finished, detached layer
    }

    // Row one, a one-second opacity animation with key times 0, 0.25 and 1: at 125 ms it is
    // halfway from 0 to 1, giving 0.5. At 250 ms it reaches 1. At 625 ms it is (0.625-0.25)/0.75 =
    // halfway from 1 to 0.5, giving 0.75. Row two has no key times, so its three values sit at 0,
    // 0.5 and 1: 250 ms gives -5 and 750 ms gives -20. A single value holds for the whole
    // duration.
    void keyframesPlayTheirValuesAtTheirKeyTimes_data()
    {
        QTest::addColumn<QString>("keyPath");
        QTest::addColumn<QList<qreal>>("values");
        QTest::addColumn<QList<qreal>>("keyTimes");
        QTest::addColumn<QList<int>>("atMs");
        QTest::addColumn<QList<qreal>>("expected");
        QTest::newRow("opacity through uneven key times")
            << "opacity" << QList<qreal>{0, 1, 0.5} << QList<qreal>{0, 0.25, 1} << QList<int>{0, 125, 250, 625}
            << QList<qreal>{0, 0.5, 1, 0.75};
        QTest::newRow("values spread evenly without key times")
            << "transform.translation.x" << QList<qreal>{0, -10, -30} << QList<qreal>{} << QList<int>{0, 250, 750}
            << QList<qreal>{0, -5, -20};
        QTest::newRow("one value holds all along")
            << "transform.scale" << QList<qreal>{1.15} << QList<qreal>{1} << QList<int>{0, 500, 999}
            << QList<qreal>{1.15, 1.15, 1.15};
        QTest::newRow("a turn about the centre")
            << "transform.rotation.z" << QList<qreal>{0, 0.2} << QList<qreal>{0, 1} << QList<int>{500}
            << QList<qreal>{0.1};
    }

    void keyframesPlayTheirValuesAtTheirKeyTimes()
    {
        QFETCH(QString, keyPath);
        QFETCH(QList<qreal>, values);
        QFETCH(QList<qreal>, keyTimes);
        QFETCH(QList<int>, atMs);
        QFETCH(QList<qreal>, expected);
        TestApp app;
        const LayerPtr layer = Layer::create();
        // A 100x50 frame at the origin gives the layer a 100x50 box. The check below uses this
        // box, centred on (0,0), as (-50,-25,100,50).
        layer->setFrame(QRectF(0, 0, 100, 50));
        auto animation = std::make_shared<KeyframeAnimation>(keyPath);
        animation->setValues(values);
        animation->setKeyTimes(keyTimes);
        animation->setDuration(1);
        layer->addAnimation(animation, QStringLiteral("k"));
        int now = 0;
        // Each step advances only by the difference from the previous check, so every sample is
        // taken at atMs[i] milliseconds after the animation was added.
        for (int i = 0; i < atMs.size(); ++i) {
            app.advance(atMs.at(i) - now);
            now = atMs.at(i);
            QVERIFY2(qAbs(layer->presentation().value(keyPath) - expected.at(i)) < 1e-5,
                     qPrintable(QStringLiteral("at %1 ms: %2").arg(now).arg(layer->presentation().value(keyPath))));
        }
        // The parts of the transform play about the centre: the frame's centre stays where the position is.
        if (keyPath != QLatin1String("transform.translation.x")) {
            LayerState shown = layer->presentation();
            // A box centred on the origin keeps its centre there when scaled or rotated about that
            // centre. A centre x near 0 therefore shows these transform parts act about the
            // layer's centre. Translation rows are skipped because a translation moves the centre
            // on purpose.
            QVERIFY(qAbs(shown.transform.mapRect(QRectF(-50, -25, 100, 50)).center().x()) < 1e-4);
        }
    }

    // With removedOnCompletion false and fill mode Forwards, the group reports finished once at
    // 2000 ms but stays under "slide". Five seconds later it still shows its end value of -40
    // while isAnimating is false. Removing it then sends no second stop, and the presentation
    // returns to the model value of 0.
    void filledAnimationsHoldTheirEndAndStopOnceUntilRemoved()
    {
        TestApp app;
        const LayerPtr layer = Layer::create();
        auto listener = std::make_shared<Listener>();
        auto group = std::make_shared<AnimationGroup>();
        auto x = std::make_shared<KeyframeAnimation>(QStringLiteral("transform.translation.x"));
        x->setValues({0, -40});
        group->setAnimations({x});
        group->setDuration(2);
        group->setRemovedOnCompletion(false);
        group->setFillMode(Animation::FillMode::Forwards);
        group->setDelegate(listener);
        layer->addAnimation(group, QStringLiteral("slide"));
        app.advance(2000);
        QCOMPARE(listener->stops, QList<bool>{true});
        QCOMPARE(layer->animationKeys(), QStringList{QStringLiteral("slide")});
        app.advance(5000);
        QCOMPARE(layer->presentation().value(QStringLiteral("transform.translation.x")), -40.0);
        QVERIFY(!layer->isAnimating());
        layer->removeAllAnimations();
        QCOMPARE(listener->stops, QList<bool>{true});   // heard once
        QCOMPARE(layer->presentation().value(QStringLiteral("transform.translation.x")), 0.0);

        // Removed early: stopped once, not finished; a group that does not fill shows the model once it has ended.
        auto early = std::make_shared<Listener>();
        // This second group sets no fill mode. After 1000 ms of its 2 s it is halfway from 0 to
        // -40. Removing it twice gives a single stop with finished false, and advancing past its
        // end adds nothing more.
        group = std::make_shared<AnimationGroup>();
        group->setAnimations({x});
        group->setDuration(2);
        group->setRemovedOnCompletion(false);
        group->setDelegate(early);
        layer->addAnimation(group, QStringLiteral("slide"));
        app.advance(1000);
        QCOMPARE(layer->presentation().value(QStringLiteral("transform.translation.x")), -20.0);
        layer->removeAnimationForKey(QStringLiteral("slide"));
        layer->removeAnimationForKey(QStringLiteral("slide"));
        app.advance(3000);
        QCOMPARE(early->stops, QList<bool>{false});
    }

    // The child's fade runs on its parent's time. At 250 ms of a one-second fade from 0 to 1, the
    // opacity is 0.25.
    void sublayersKeepTheirSuperlayersTimeAndSpeedZeroFreezesTheTree()
    {
        TestApp app;
        const LayerPtr parent = Layer::create();
        const LayerPtr child = Layer::create();
        parent->addSublayer(child);
        auto listener = std::make_shared<Listener>();
        auto fade = std::make_shared<KeyframeAnimation>(QStringLiteral("opacity"));
        fade->setValues({0, 1});
        fade->setDuration(1);
        fade->setDelegate(listener);
        child->addAnimation(fade, QStringLiteral("fade"));
        app.advance(250);

        // Paused as a player pauses: the time stands at its offset.
        const double paused = parent->localTime();
        parent->setSpeed(0);
        parent->setTimeOffset(paused);
        QVERIFY(!child->isAnimating());
        app.advance(10000);
        QVERIFY(listener->stops.isEmpty());
        QVERIFY(qAbs(child->presentation().opacity - 0.25) < 1e-6);

        // Resumed: on from the same value, and ended after the rest of its time.
        const double offset = parent->timeOffset();
        parent->setSpeed(1);
        parent->setTimeOffset(0);
        parent->setBeginTime(0);
        parent->setBeginTime(parent->localTime() - offset);
        QVERIFY(qAbs(child->presentation().opacity - 0.25) < 1e-6);
        QVERIFY(child->isAnimating());
        app.advance(500);
        QVERIFY(qAbs(child->presentation().opacity - 0.75) < 1e-6);
        app.advance(250);
        QCOMPARE(listener->stops, QList<bool>{true});

        // Twice the speed: a second of animation in half a second.
        parent->setSpeed(2);
        auto again = std::make_shared<Listener>();
        fade->setBeginTime(0);
        fade->setDelegate(again);
        child->addAnimation(fade, QStringLiteral("fade"));
        app.advance(500);
        QCOMPARE(again->stops, QList<bool>{true});
    }

    // Tag lookup is depth first in sublayer order. deep, under a, is found before b, although both
    // carry tag 7. The root matches 0 itself, so 0 is the tag a layer starts with. A tag nobody
    // has gives null.
    void layersAreFoundByTagInTreeOrder()
    {
        const LayerPtr root = Layer::create();
        const LayerPtr a = Layer::create();
        const LayerPtr deep = Layer::create();
        const LayerPtr b = Layer::create();
        a->addSublayer(deep);
        root->addSublayer(a);
        root->addSublayer(b);
        deep->setTag(7);
        b->setTag(7);
        QCOMPARE(root->layerWithTag(7), deep);
        QCOMPARE(root->layerWithTag(0), root);
        QVERIFY(!root->layerWithTag(8));
    }

    // This host only counts paint events and paints nothing. The counts show when the layer's tick
    // asks its host to repaint.
    void theTickRepaintsOnlyWhileSomethingAnimates()
    {
        TestApp app;
        class CountingHost : public QWidget
        {
        public:
            int paints = 0;

        protected:
            void paintEvent(QPaintEvent *) override { ++paints; }
        } host;
        host.resize(50, 50);
        host.show();
        const LayerPtr layer = Layer::create();
        layer->setHost(&host);
        auto fade = std::make_shared<KeyframeAnimation>(QStringLiteral("opacity"));
        fade->setValues({0, 1});
        fade->setDuration(1);
        fade->setRemovedOnCompletion(false);
        fade->setFillMode(Animation::FillMode::Forwards);
        layer->addAnimation(fade, QStringLiteral("fade"));
        // Each frame is 16 ms. The first 30 frames cover 480 ms of the one-second fade, and at
        // least 25 of them cause a paint. After 40 more frames the clock is at 1120 ms, past the
        // end, and the animation only holds its filled value, so 60 further frames add no paint.
        auto frames = [&](int count) {
            for (int i = 0; i < count; ++i)
                app.advance(16);
        };
        frames(30);
        QVERIFY(host.paints >= 25);   // repainted frame after frame
        frames(40);
        const int afterEnd = host.paints;
        frames(60);
        QCOMPARE(host.paints, afterEnd);   // ended and holding: nothing to repaint
    }

    void theHostPaintsItsTreeAsItIsOnScreen()
    {
        TestApp app;
        Host host;
        host.resize(100, 100);
        auto text = TextLayer::create();
        text->setFrame(QRectF(10, 10, 80, 40));
        text->setString(AttributedString(QStringLiteral("■■"), TextAttributes{QFont(), QColor(Qt::red), {}}));
        host.root->addSublayer(text);
        // Counts strongly red pixels (red above 200, green below 80) in a grab of the host. This
        // tells whether the red text layer shows up on screen at all.
        auto redPixels = [&] {
            const QImage image = host.grab().toImage();
            int red = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (const QColor c = image.pixelColor(x, y); c.red() > 200 && c.green() < 80)
                        ++red;
            return red;
        };
        QVERIFY(redPixels() > 20);
        text->setOpacity(0);
        QCOMPARE(redPixels(), 0);
        // An animation shows what it plays, not the layer's own value.
        auto fade = std::make_shared<BasicAnimation>(QStringLiteral("opacity"));
        fade->setFromValue(1.0f);
        fade->setToValue(0.0f);
        fade->setDuration(1);
        // The model opacity is 0 here, but a running fade from 1 to 0 makes the text show again at
        // once. After one second the fade has ended, and the model value 0 hides the text again.
        text->addAnimation(fade, QString());
        QVERIFY(redPixels() > 20);
        app.advance(1000);
        QCOMPARE(redPixels(), 0);
    }
};

QTEST_MAIN(TestLayer)
#include "tst_layer.moc"
