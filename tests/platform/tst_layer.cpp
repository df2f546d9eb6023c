// Layers: the frame that follows bounds, position and transform, animations played on the application clock, and
// what a host widget paints.
#include "platform/clock.h"
#include "platform/layer.h"
#include "testapp.h"

#include <QPainter>

namespace {

class Listener : public AnimationDelegate
{
public:
    QList<bool> stops;
    void animationDidStop(Animation *, bool finished) override { stops << finished; }
};

std::shared_ptr<BasicAnimation> move(QPointF from, QPointF to, double seconds, Animation::Timing timing)
{
    auto animation = std::make_shared<BasicAnimation>(QStringLiteral("position"));
    animation->setFromValue(from);
    animation->setToValue(to);
    animation->setDuration(seconds);
    animation->setTiming(timing);
    return animation;
}

class Host : public QWidget
{
public:
    LayerPtr root = Layer::create();
    Host() { root->setHost(this); }

protected:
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
        QCOMPARE(layer->presentation().position, QPointF(25, 0));
        app.advance(750);
        QCOMPARE(listener->stops, QList<bool>{true});
        QVERIFY(layer->animationKeys().isEmpty());
        QCOMPARE(layer->presentation().position, QPointF(100, 0));

        // Ease in and out: slow at first.
        layer->addAnimation(move(QPointF(0, 0), QPointF(100, 0), 1, Animation::Timing::EaseInEaseOut),
                            QStringLiteral("move"));
        app.advance(250);
        QVERIFY(layer->presentation().position.x() < 20);
        app.advance(250);
        QVERIFY(qAbs(layer->presentation().position.x() - 50) < 1);
    }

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

        std::weak_ptr<Layer> weak = child;
        child->removeFromSuperlayer();
        QVERIFY(parent->sublayers().isEmpty());
        QVERIFY(!child->superlayer());
        app.advance(1000);
        QCOMPARE(second->stops, QList<bool>{true});
        child.reset();
        QVERIFY(weak.expired());   // nothing else keeps a finished, detached layer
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
        text->addAnimation(fade, QString());
        QVERIFY(redPixels() > 20);
        app.advance(1000);
        QCOMPARE(redPixels(), 0);
    }
};

QTEST_MAIN(TestLayer)
#include "tst_layer.moc"
