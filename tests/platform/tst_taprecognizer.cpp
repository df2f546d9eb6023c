// Taps on a view with where they landed: through children that leave the mouse alone, not through a button; a drag
// is no tap; switched off it reports nothing; a double tap needs both taps close in time.
#include "platform/clock.h"
#include "platform/taprecognizer.h"
#include "platform/viewcontroller.h"
#include "testapp.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// A tool bar of three labels with a button at its right end, as a screen builds one.
struct BarScreen
{
    explicit BarScreen(TestApp &app)
    {
        auto *screen = new ViewController;
        app.setRoot(screen);
        bar = new QWidget(screen->view());
        bar->setObjectName(QStringLiteral("bar"));
        bar->setGeometry(0, 600, 375, 49);
        label = new QLabel(QStringLiteral("选择音乐"), bar);
        label->setGeometry(0, 0, 124, 49);
        glyph = new QLabel(QStringLiteral("放映设置"), bar);
        glyph->setGeometry(125, 0, 124, 49);
        glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
        button = new QPushButton(QStringLiteral("修改图片"), bar);
        button->setGeometry(250, 0, 125, 49);
        bar->show();
        recognizer = new TapRecognizer(bar);
        app.processEvents();
    }
    QWidget *bar;
    QLabel *label;
    QLabel *glyph;
    QPushButton *button;
    TapRecognizer *recognizer;
};

QWindow *windowOf(QWidget *w)
{
    return w->window()->windowHandle();
}

void tapAt(QWidget *view, const QPoint &at)
{
    const QPoint p = view->mapTo(view->window(), at);
    QTest::mousePress(windowOf(view), Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseRelease(windowOf(view), Qt::LeftButton, Qt::NoModifier, p);
}

void dragFrom(QWidget *view, const QPoint &from, const QPoint &by)
{
    const QPoint p = view->mapTo(view->window(), from);
    QTest::mousePress(windowOf(view), Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseMove(windowOf(view), p + by / 2);
    QTest::mouseMove(windowOf(view), p + by);
    QTest::mouseRelease(windowOf(view), Qt::LeftButton, Qt::NoModifier, p + by);
}

} // namespace

class TestTapRecognizer : public QObject
{
    Q_OBJECT

private slots:
    void reportsWhereTheTapLanded_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::newRow("on a label") << QPoint(30, 20);
        QTest::newRow("on a child transparent for the mouse") << QPoint(200, 11);
        QTest::newRow("on the bar between its children") << QPoint(124, 40);
    }

    void reportsWhereTheTapLanded()
    {
        QFETCH(QPoint, at);
        TestApp app;
        BarScreen screen(app);
        QSignalSpy tapped(screen.recognizer, &TapRecognizer::tapped);
        tapAt(screen.bar, at);
        app.processEvents();
        QCOMPARE(tapped.size(), 1);
        QCOMPARE(tapped.first().first().toPointF(), QPointF(at));
        QCOMPARE(screen.recognizer->location(), QPointF(at));
    }

    void buttonKeepsItsTap()
    {
        TestApp app;
        BarScreen screen(app);
        QSignalSpy tapped(screen.recognizer, &TapRecognizer::tapped);
        QSignalSpy clicked(screen.button, &QPushButton::clicked);
        QVERIFY(app.tap(screen.button));
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(tapped.size(), 0);
    }

    void dragIsNoTap_data()
    {
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<int>("taps");
        QTest::newRow("sideways drag") << QPoint(60, 0) << 0;
        QTest::newRow("upward drag") << QPoint(0, -30) << 0;
        QTest::newRow("a wobble is still a tap") << QPoint(4, 3) << 1;
    }

    void dragIsNoTap()
    {
        QFETCH(QPoint, by);
        QFETCH(int, taps);
        TestApp app;
        BarScreen screen(app);
        QSignalSpy tapped(screen.recognizer, &TapRecognizer::tapped);
        dragFrom(screen.bar, QPoint(40, 25), by);
        app.processEvents();
        QCOMPARE(tapped.size(), taps);
    }

    void switchedOffReportsNothing()
    {
        TestApp app;
        BarScreen screen(app);
        QSignalSpy tapped(screen.recognizer, &TapRecognizer::tapped);
        screen.recognizer->setEnabled(false);
        tapAt(screen.bar, QPoint(30, 20));
        QCOMPARE(tapped.size(), 0);
        screen.recognizer->setEnabled(true);
        tapAt(screen.bar, QPoint(30, 20));
        QCOMPARE(tapped.size(), 1);
    }

    void doubleTapNeedsTwoQuickTaps_data()
    {
        QTest::addColumn<int>("pauseMs");
        QTest::addColumn<QPoint>("secondAt");
        QTest::addColumn<int>("taps");
        QTest::newRow("two quick taps") << 100 << QPoint(32, 22) << 1;
        QTest::newRow("a pause between them") << 1000 << QPoint(32, 22) << 0;
        QTest::newRow("far apart") << 100 << QPoint(200, 22) << 0;
    }

    void doubleTapNeedsTwoQuickTaps()
    {
        QFETCH(int, pauseMs);
        QFETCH(QPoint, secondAt);
        QFETCH(int, taps);
        TestApp app;
        BarScreen screen(app);
        screen.recognizer->setNumberOfTapsRequired(2);
        QSignalSpy tapped(screen.recognizer, &TapRecognizer::tapped);
        tapAt(screen.bar, QPoint(30, 20));
        QCOMPARE(tapped.size(), 0);
        app.advance(pauseMs);
        tapAt(screen.bar, secondAt);
        QCOMPARE(tapped.size(), taps);
        if (taps)
            QCOMPARE(tapped.first().first().toPointF(), QPointF(secondAt));
    }

    void goesWithItsView()
    {
        TestApp app;
        BarScreen screen(app);
        QPointer<TapRecognizer> recognizer = screen.recognizer;
        delete screen.bar;
        QVERIFY(!recognizer);
    }
};

QTEST_MAIN(TestTapRecognizer)
#include "tst_taprecognizer.moc"
