// A view's scale, turn and fade drawn about its centre, the bounce that plays on it (back at scale 1 at the end,
// with its completion called once, also when a second bounce cuts it short) and the wobble that turns it until stopped.
#include "platform/clock.h"
#include "platform/viewcontroller.h"
#include "platform/viewtransform.h"
#include "testapp.h"

#include <QLabel>

namespace {

// A white screen with a red square in its middle, a white digit on the square (the probes keep off the digit).
struct SquareScreen
{
    explicit SquareScreen(TestApp &app)
    {
        auto *screen = new ViewController;
        app.setRoot(screen);
        screen->view()->setObjectName(QStringLiteral("screen"));
        screen->view()->setStyleSheet(QStringLiteral("#screen{background:white;}"));
        square = new QLabel(QStringLiteral("3"), screen->view());
        square->setAlignment(Qt::AlignCenter);
        square->setStyleSheet(QStringLiteral("background:rgb(246,98,72);color:white;font-size:40px;"));
        square->setGeometry(137, 283, 100, 100);
        square->show();
        app.processEvents();
    }
    QColor colourAt(TestApp &app, const QPoint &windowPos) const
    {
        app.processEvents();
        return app.window()->grab().toImage().pixelColor(windowPos);
    }
    QLabel *square;
};

bool isRed(const QColor &c)
{
    return c.red() > 200 && c.green() < 150 && c.blue() < 120;
}

bool isWhite(const QColor &c)
{
    return c.red() > 240 && c.green() > 240 && c.blue() > 240;
}

} // namespace

class TestViewTransform : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Animations::setInstant(true); }

    // The scale shrinks and grows the drawing about the view's centre; the widget keeps its place and size.
    void scaleDrawsAboutTheCentre_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QPoint>("probe");
        QTest::addColumn<bool>("red");
        QTest::newRow("half size leaves the corner empty") << 0.5 << QPoint(140, 286) << false;
        QTest::newRow("half size keeps the centre") << 0.5 << QPoint(168, 314) << true;
        QTest::newRow("grown paints beyond the edge") << 1.15 << QPoint(132, 333) << true;
        QTest::newRow("full size ends at the edge") << 1.0 << QPoint(132, 333) << false;
    }

    void scaleDrawsAboutTheCentre()
    {
        QFETCH(qreal, scale);
        QFETCH(QPoint, probe);
        QFETCH(bool, red);
        TestApp app;
        SquareScreen screen(app);
        ViewTransform::of(screen.square)->setScale(scale);
        const QColor seen = screen.colourAt(app, probe);
        QVERIFY2(red ? isRed(seen) : isWhite(seen), qPrintable(seen.name()));
        QCOMPARE(screen.square->geometry(), QRect(137, 283, 100, 100));
    }

    void fadedOutDrawsNothing()
    {
        TestApp app;
        SquareScreen screen(app);
        ViewTransform *transform = ViewTransform::of(screen.square);
        QCOMPARE(ViewTransform::of(screen.square), transform);
        transform->setOpacity(0);
        QVERIFY(isWhite(screen.colourAt(app, QPoint(150, 300))));
        // Animated like any property: instant in tests.
        Animations::animate(transform, "opacity", 1.0, 250);
        Animations::animate(transform, "scale", 0.8, 250);
        QVERIFY(isRed(screen.colourAt(app, QPoint(150, 300))));
        QCOMPARE(transform->scale(), 0.8);
    }

    void bounceEndsAtRestAndCallsBackOnce_data()
    {
        QTest::addColumn<Bounce::Kind>("kind");
        QTest::addColumn<bool>("instant");
        QTest::newRow("grow, instant") << Bounce::Kind::Grow << true;
        QTest::newRow("pop, instant") << Bounce::Kind::Pop << true;
        QTest::newRow("grow, animated") << Bounce::Kind::Grow << false;
        QTest::newRow("pop, animated") << Bounce::Kind::Pop << false;
        QTest::newRow("press, instant") << Bounce::Kind::Press << true;
        QTest::newRow("press, animated") << Bounce::Kind::Press << false;
    }

    void bounceEndsAtRestAndCallsBackOnce()
    {
        QFETCH(Bounce::Kind, kind);
        QFETCH(bool, instant);
        TestApp app;
        SquareScreen screen(app);
        Animations::setInstant(instant);
        int done = 0;
        qreal smallest = 1;
        qreal largest = 1;
        Bounce::play(screen.square, kind, [&] { ++done; });
        if (instant) {
            QCOMPARE(done, 1);
        } else {
            QCOMPARE(done, 0);
            QVERIFY(Bounce::isPlaying(screen.square));
            QVERIFY(QTest::qWaitFor([&] {
                const qreal now = ViewTransform::of(screen.square)->scale();
                smallest = qMin(smallest, now);
                largest = qMax(largest, now);
                return done > 0;
            }, 5000));
            // It went past 1 on its way, and below it too.
            QVERIFY2(largest > 1.05, qPrintable(QString::number(largest)));
            const qreal below = kind == Bounce::Kind::Grow ? 0.99 : kind == Bounce::Kind::Press ? 0.95 : 0.8;
            QVERIFY2(smallest < below, qPrintable(QString::number(smallest)));
            QTest::qWait(100);
        }
        QCOMPARE(done, 1);
        QVERIFY(!Bounce::isPlaying(screen.square));
        QCOMPARE(ViewTransform::of(screen.square)->scale(), 1.0);
    }

    // A second bounce while the first plays: the first ends at rest and reports; the second reports when it ends.
    void secondBounceCutsTheFirstShort()
    {
        TestApp app;
        SquareScreen screen(app);
        Animations::setInstant(false);
        QStringList calls;
        Bounce::play(screen.square, Bounce::Kind::Grow, [&] { calls << QStringLiteral("first"); });
        QTest::qWait(60);
        Bounce::play(screen.square, Bounce::Kind::Pop, [&] { calls << QStringLiteral("second"); });
        QCOMPARE(calls, QStringList{QStringLiteral("first")});
        QVERIFY(QTest::qWaitFor([&] { return calls.size() == 2; }, 5000));
        QTest::qWait(100);
        QCOMPARE(calls, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
        QCOMPARE(ViewTransform::of(screen.square)->scale(), 1.0);
    }

    // Turned by an eighth of a turn the square stands on its corner: its own corners empty, its point above the top.
    void aWobbleTurnsTheViewUntilStopped()
    {
        TestApp app;
        SquareScreen screen(app);
        const QPoint corner(140, 286);
        const QPoint aboveTheTop(187, 278);
        Wobble::start(screen.square, M_PI / 4);
        QVERIFY(Wobble::isWobbling(screen.square));
        QVERIFY(isWhite(screen.colourAt(app, corner)));
        QVERIFY(isRed(screen.colourAt(app, aboveTheTop)));
        QCOMPARE(screen.square->geometry(), QRect(137, 283, 100, 100));
        Wobble::stop(screen.square);
        QVERIFY(!Wobble::isWobbling(screen.square));
        QVERIFY(isRed(screen.colourAt(app, corner)));
        QVERIFY(isWhite(screen.colourAt(app, aboveTheTop)));
        Wobble::start(nullptr, 1);
        Wobble::stop(nullptr);
    }

    void bounceOfNothingCallsBackAtOnce()
    {
        int done = 0;
        Bounce::play(nullptr, Bounce::Kind::Grow, [&] { ++done; });
        QCOMPARE(done, 1);
    }
};

QTEST_MAIN(TestViewTransform)
#include "tst_viewtransform.moc"
