// Work put off the main thread or past a frame: bundle pictures decoded ahead on the pool at the size they cover,
// and work that waits for a widget's next paint.
#include "platform/dispatch.h"
#include "platform/image.h"
#include "platform/window.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <memory>

namespace {

// Counts the paints a widget gets.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

// The largest difference of one colour channel between two pictures of the same size, over a grid of samples.
int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int gx = 1; gx < 10; ++gx)
        for (int gy = 1; gy < 10; ++gy) {
            const QPoint at(a.width() * gx / 10, a.height() * gy / 10);
            const QColor ca = a.pixelColor(at), cb = b.pixelColor(at);
            largest = std::max({largest, std::abs(ca.red() - cb.red()), std::abs(ca.green() - cb.green()),
                                std::abs(ca.blue() - cb.blue())});
        }
    return largest;
}

} // namespace

class TestDeferredWork : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Image::clearPrepared();
        Screen::setScale(2);
    }
    void cleanup()
    {
        Image::clearPrepared();
        Screen::setScale(2);
    }

    // --- Pictures covering a size -----------------------------------------------------------------------------------

    void coveringKeepsTheAspectRatioAndNeverEnlarges_data()
    {
        QTest::addColumn<QSize>("points");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QSize>("pixels");
        // home01.jpg is 750 x 1334 pixels.
        QTest::newRow("its own size") << QSize(375, 667) << qreal(2) << QSize(750, 1334);
        QTest::newRow("a smaller phone: read smaller") << QSize(320, 568) << qreal(2) << QSize(640, 1138);
        QTest::newRow("a wider screen: cropped top and bottom") << QSize(414, 600) << qreal(1) << QSize(414, 736);
        QTest::newRow("a taller screen: cropped at the sides") << QSize(200, 600) << qreal(1) << QSize(337, 600);
        QTest::newRow("larger than the picture: its own size") << QSize(414, 736) << qreal(3) << QSize(750, 1334);
    }

    void coveringKeepsTheAspectRatioAndNeverEnlarges()
    {
        QFETCH(QSize, points);
        QFETCH(qreal, scale);
        QFETCH(QSize, pixels);
        Screen::setScale(scale);
        const QPixmap picture = Image::namedCovering(QStringLiteral("home01.jpg"), points);
        QVERIFY(!picture.isNull());
        QVERIFY(qAbs(picture.width() - pixels.width()) <= 1);
        QVERIFY(qAbs(picture.height() - pixels.height()) <= 1);
        QCOMPARE(picture.devicePixelRatio(), scale);

        // The same picture as the file, only smaller.
        const QImage whole(QStringLiteral(":/images/home01.jpg"));
        const QImage reference = whole.scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QVERIFY2(largestDifference(picture.toImage(), reference) < 40,
                 qPrintable(QString::number(largestDifference(picture.toImage(), reference))));
    }

    // A prepared picture is decoded once: the screens that show it later share that one decode.
    void aPreparedPictureIsDecodedOnceAndShared()
    {
        const QSize screen(375, 667);
        Image::prepareCovering(QStringLiteral("home01.jpg"), screen);
        Image::prepareCovering(QStringLiteral("home01.jpg"), screen);
        const QPixmap first = Image::namedCovering(QStringLiteral("home01.jpg"), screen);
        const QPixmap second = Image::namedCovering(QStringLiteral("home01.jpg"), screen);
        QVERIFY(!first.isNull());
        QCOMPARE(second.cacheKey(), first.cacheKey());
        QCOMPARE(first.size(), QSize(750, 1334));

        // Another size is another picture; so is the same size at another scale.
        const QPixmap smaller = Image::namedCovering(QStringLiteral("home01.jpg"), QSize(320, 568));
        QVERIFY(smaller.cacheKey() != first.cacheKey());
        Screen::setScale(1);
        QCOMPARE(Image::namedCovering(QStringLiteral("home01.jpg"), screen).size(), QSize(375, 667));

        // Unprepared pictures are decoded on the spot each time, and kept nowhere.
        const QPixmap other = Image::namedCovering(QStringLiteral("home02.jpg"), screen);
        QVERIFY(!other.isNull());
        QVERIFY(Image::namedCovering(QStringLiteral("home02.jpg"), screen).cacheKey() != other.cacheKey());
    }

    // Pictures asked for at once after their preparation wait for the decode still running: never an empty picture.
    void aPictureAskedForWhileItDecodesIsWaitedFor()
    {
        for (int round = 0; round < 20; ++round) {
            Image::clearPrepared();
            const QSize points(300 + round, 600);
            for (const char *name : {"home01.jpg", "home02.jpg", "home03.jpg"})
                Image::prepareCovering(QString::fromLatin1(name), points);
            for (const char *name : {"home03.jpg", "home01.jpg", "home02.jpg"})
                QVERIFY2(!Image::namedCovering(QString::fromLatin1(name), points).isNull(), name);
        }
    }

    void namesWithoutAPicture_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("missing") << "home09.jpg" << false;
        QTest::newRow("outside the bundle's folder") << "../images/home01.jpg" << false;
        QTest::newRow("not a picture") << "nothing" << false;
        QTest::newRow("an SVG picture is drawn at the size asked") << "tab_homepage" << true;
    }

    void namesWithoutAPicture()
    {
        QFETCH(QString, name);
        QFETCH(bool, drawn);
        Image::prepareCovering(name, QSize(30, 30));
        const QPixmap picture = Image::namedCovering(name, QSize(30, 30));
        QCOMPARE(!picture.isNull(), drawn);
        if (drawn)
            QCOMPARE(picture.deviceIndependentSize().toSize(), QSize(30, 30));
    }

    // --- Work after the next paint -------------------------------------------------------------------------------

    void workWaitsForTheWindowsFirstFrame()
    {
        QWidget window;
        window.resize(200, 200);
        auto *child = new QWidget(&window);
        child->setGeometry(0, 0, 100, 50);
        PaintCounter counter(child);
        int paintsBeforeWork = -1;
        // Asked before the window shows, as a screen that appears while the application starts does.
        Dispatch::afterNextPaint(child, [&] { paintsBeforeWork = counter.paints; });
        QCoreApplication::processEvents();
        QCOMPARE(paintsBeforeWork, -1);
        window.show();
        QVERIFY(QTest::qWaitFor([&] { return paintsBeforeWork >= 0; }, 5000));
        QCOMPARE(paintsBeforeWork, 1);

        // Once shown, it waits for the next paint, not the first one again.
        int runs = 0;
        Dispatch::afterNextPaint(child, [&] { ++runs; });
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0);
        child->update();
        QVERIFY(QTest::qWaitFor([&] { return runs == 1; }, 5000));
        child->update();
        QTest::qWait(20);
        QCOMPARE(runs, 1);
    }

    void workThatWaitsForNothing_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("hidden widget") << "hidden";
        QTest::newRow("no widget") << "none";
        QTest::newRow("widget deleted before its paint") << "deleted";
        QTest::newRow("window that never shows") << "never shown";
    }

    void workThatWaitsForNothing()
    {
        QFETCH(QString, situation);
        auto window = std::make_unique<QWidget>();
        auto *child = new QWidget(window.get());
        if (situation == QLatin1String("hidden"))
            child->hide();
        int runs = 0;
        Dispatch::afterNextPaint(situation == QLatin1String("none") ? nullptr : child, [&] { ++runs; });
        if (situation == QLatin1String("deleted"))
            window.reset();
        if (situation == QLatin1String("hidden") || situation == QLatin1String("none")) {
            QCoreApplication::processEvents();
            QCOMPARE(runs, 1);
        }
        // The paint that never comes is not waited for long.
        QVERIFY(QTest::qWaitFor([&] { return runs == 1; }, 5000));
        QTest::qWait(20);
        QCOMPARE(runs, 1);
    }

    void workDiesWithItsContext()
    {
        QWidget window;
        auto *child = new QWidget(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto context = std::make_unique<QObject>();
        int runs = 0;
        Dispatch::afterNextPaint(child, [&] { ++runs; }, context.get());
        context.reset();
        child->update();
        QTest::qWait(50);
        QCOMPARE(runs, 0);
    }
};

QTEST_MAIN(TestDeferredWork)
#include "tst_deferredwork.moc"
