// The wheels at the bottom of the screen. The value wheel: a drag comes to rest on a row and reports it once, a flick
// carries further, taps, keys and the mouse wheel turn it, selecting by code reports nothing. The time wheel: the time
// of day in UTC+8 whatever the machine's zone, and a turn that keeps the day in that zone.
#include "platform/clock.h"
#include "platform/viewcontroller.h"
#include "platform/wheel.h"
#include "testapp.h"

#include <QAccessible>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimeZone>
#include <ctime>

namespace {

QStringList setNames(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(QStringLiteral("套系%1").arg(i + 1));
    return names;
}

// A dimmed screen with a wheel of 218 points along its bottom, as the order screens show one.
template<typename Wheel>
struct WheelScreen
{
    explicit WheelScreen(TestApp &app)
    {
        auto *screen = new ViewController;
        app.setRoot(screen);
        screen->view()->setObjectName(QStringLiteral("screen"));
        screen->view()->setStyleSheet(QStringLiteral("#screen{background:rgb(120,120,120);}"));
        wheel = new Wheel(screen->view());
        wheel->setGeometry(0, 667 - ValueWheel::standardHeight, 375, ValueWheel::standardHeight);
        wheel->show();
        app.processEvents();
    }
    Wheel *wheel;
};

QWindow *windowOf(QWidget *w)
{
    return w->window()->windowHandle();
}

// A finger drag on the wheel, from a point by a vertical distance, in steps; stepMs moves the clock between steps (0
// for a slow, careful drag that lets go without speed).
void drag(QWidget *wheel, const QPoint &from, qreal byRows, int steps = 6, int stepMs = 0)
{
    const QPoint start = wheel->mapTo(wheel->window(), from);
    QTest::mousePress(windowOf(wheel), Qt::LeftButton, Qt::NoModifier, start);
    QPoint at = start;
    for (int i = 1; i <= steps; ++i) {
        if (stepMs)
            Clock::advance(stepMs);
        at = start + QPoint(0, qRound(-byRows * ValueWheel::rowHeight * i / steps));
        QTest::mouseMove(windowOf(wheel), at);
    }
    QTest::mouseRelease(windowOf(wheel), Qt::LeftButton, Qt::NoModifier, at);
}

QPoint centreOf(ValueWheel *wheel, int component = 0)
{
    // One component across the whole wheel, or the time wheel's columns of 90, 64 and 64 points in its middle.
    if (wheel->numberOfComponents() == 3)
        return QPoint(QList<int>{123, 200, 264}.value(component), wheel->height() / 2);
    return QPoint(wheel->width() / 2, wheel->height() / 2);
}

} // namespace

class TestWheel : public QObject
{
    Q_OBJECT

private slots:
    // The wheels draw their rows without complaint whatever font they have (a pixel-sized one included).
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("QFont"))); }
    void cleanup() { Animations::setInstant(true); }

    void dragComesToRestOnARowAndReportsItOnce_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<qreal>("byRows");
        QTest::addColumn<int>("expected");
        QTest::newRow("up by 2.3 rows") << 0 << 2.3 << 2;
        QTest::newRow("up by 2.6 rows") << 0 << 2.6 << 3;
        QTest::newRow("down by 1.8 rows") << 5 << -1.8 << 3;
        QTest::newRow("past the last row") << 7 << 6.0 << 9;
        QTest::newRow("past the first row") << 2 << -5.0 << 0;
    }

    void dragComesToRestOnARowAndReportsItOnce()
    {
        QFETCH(int, start);
        QFETCH(qreal, byRows);
        QFETCH(int, expected);
        TestApp app;
        WheelScreen<ValueWheel> screen(app);
        screen.wheel->setRows(setNames(10));
        screen.wheel->selectRow(start);
        QSignalSpy settled(screen.wheel, &ValueWheel::rowSettled);
        drag(screen.wheel, centreOf(screen.wheel), byRows);
        app.processEvents();
        // Still gliding: nothing reported, the old row still the selected one.
        QCOMPARE(settled.size(), 0);
        QVERIFY(screen.wheel->isMoving());
        QCOMPARE(screen.wheel->selectedRow(), start);
        app.advance(2000);
        QCOMPARE(settled.size(), 1);
        QCOMPARE(settled.first().at(0).toInt(), expected);
        QCOMPARE(settled.first().at(1).toInt(), 0);
        QCOMPARE(screen.wheel->selectedRow(), expected);
        QVERIFY(!screen.wheel->isMoving());
        app.advance(2000);
        QCOMPARE(settled.size(), 1);
    }

    // The same distance, once let go at speed and once carefully: the flick glides on.
    void flickCarriesFurther()
    {
        TestApp app;
        WheelScreen<ValueWheel> screen(app);
        screen.wheel->setRows(setNames(40));
        QSignalSpy settled(screen.wheel, &ValueWheel::rowSettled);
        drag(screen.wheel, centreOf(screen.wheel), 2.0, 4, 0);
        app.advance(2000);
        QCOMPARE(screen.wheel->selectedRow(), 2);
        drag(screen.wheel, centreOf(screen.wheel), 2.0, 4, 8);
        app.advance(3000);
        QVERIFY2(screen.wheel->selectedRow() > 8, qPrintable(QString::number(screen.wheel->selectedRow())));
        QCOMPARE(settled.size(), 2);
    }

    // A finger on a gliding wheel stops it; let go, it rests on the nearest row and reports only that.
    void fingerStopsAGlide()
    {
        TestApp app;
        WheelScreen<ValueWheel> screen(app);
        screen.wheel->setRows(setNames(40));
        QSignalSpy settled(screen.wheel, &ValueWheel::rowSettled);
        drag(screen.wheel, centreOf(screen.wheel), 2.0, 4, 8);
        app.advance(48);
        QVERIFY(screen.wheel->isMoving());
        const QPoint centre = screen.wheel->mapTo(screen.wheel->window(), centreOf(screen.wheel));
        QTest::mousePress(windowOf(screen.wheel), Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseRelease(windowOf(screen.wheel), Qt::LeftButton, Qt::NoModifier, centre);
        app.advance(2000);
        QCOMPARE(settled.size(), 1);
        const int row = settled.first().first().toInt();
        QVERIFY2(row > 2 && row < 20, qPrintable(QString::number(row)));
        QCOMPARE(screen.wheel->selectedRow(), row);
    }

    void tapOffTheBandTurnsToThatRow_data()
    {
        QTest::addColumn<int>("rowsFromCentre");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("reports");
        QTest::newRow("one row below") << 1 << 5 << 1;
        QTest::newRow("two rows above") << -2 << 2 << 1;
        QTest::newRow("on the band") << 0 << 4 << 0;
    }

    void tapOffTheBandTurnsToThatRow()
    {
        QFETCH(int, rowsFromCentre);
        QFETCH(int, expected);
        QFETCH(int, reports);
        TestApp app;
        WheelScreen<ValueWheel> screen(app);
        screen.wheel->setRows(setNames(10));
        screen.wheel->selectRow(4);
        QSignalSpy settled(screen.wheel, &ValueWheel::rowSettled);
        // Rows lie on a drum: the row k rows away sits radius * sin(k * angle) from the centre.
        const qreal radius = screen.wheel->height() / 2.0 - 4;
        const int dy = qRound(radius * qSin(rowsFromCentre * ValueWheel::rowHeight / radius));
        const QPoint at = screen.wheel->mapTo(screen.wheel->window(), centreOf(screen.wheel) + QPoint(0, dy));
        QTest::mouseClick(windowOf(screen.wheel), Qt::LeftButton, Qt::NoModifier, at);
        app.advance(2000);
        QCOMPARE(screen.wheel->selectedRow(), expected);
        QCOMPARE(settled.size(), reports);
    }

    // Selecting by code reports nothing, animated or not; the new row is the selected one at once.
    void selectingByCodeReportsNothing_data()
    {
        QTest::addColumn<bool>("animated");
        QTest::addColumn<bool>("instantAnimations");
        QTest::newRow("at once") << false << false;
        QTest::newRow("animated") << true << false;
        QTest::newRow("animated, animations instant") << true << true;
    }

    void selectingByCodeReportsNothing()
    {
        QFETCH(bool, animated);
        QFETCH(bool, instantAnimations);
        TestApp app;
        WheelScreen<ValueWheel> screen(app);
        Animations::setInstant(instantAnimations);
        screen.wheel->setRows(setNames(10));
        QSignalSpy settled(screen.wheel, &ValueWheel::rowSettled);
        screen.wheel->selectRow(6, 0, animated);
        QCOMPARE(screen.wheel->selectedRow(), 6);
        QCOMPARE(screen.wheel->isMoving(), animated && !instantAnimations);
        app.advance(2000);
        QCOMPARE(screen.wheel->selectedRow(), 6);
        QVERIFY(!screen.wheel->isMoving());
        screen.wheel->selectRow(99, 0, animated);
        app.advance(2000);
        QCOMPARE(screen.wheel->selectedRow(), 9);
        QCOMPARE(settled.size(), 0);
    }

    void keysAndMouseWheelTurnIt()
    {
        TestApp app;
        WheelScreen<ValueWheel> screen(app);
        screen.wheel->setRows(setNames(5));
        screen.wheel->selectRow(2);
        QSignalSpy settled(screen.wheel, &ValueWheel::rowSettled);
        screen.wheel->setFocus();
        QTest::keyClick(screen.wheel, Qt::Key_Down);
        QCOMPARE(screen.wheel->selectedRow(), 3);
        QTest::keyClick(screen.wheel, Qt::Key_Up);
        QTest::keyClick(screen.wheel, Qt::Key_Up);
        QTest::keyClick(screen.wheel, Qt::Key_Up);
        QTest::keyClick(screen.wheel, Qt::Key_Up);   // at the first row already: nothing
        QCOMPARE(screen.wheel->selectedRow(), 0);
        QCOMPARE(settled.size(), 4);

        settled.clear();
        const QPoint centre = centreOf(screen.wheel);
        QWheelEvent notch(centre, screen.wheel->mapToGlobal(centre), QPoint(), QPoint(0, -240), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(screen.wheel, &notch);
        QCOMPARE(settled.size(), 0);
        app.advance(1000);
        QCOMPARE(screen.wheel->selectedRow(), 2);
        QCOMPARE(settled.size(), 1);
    }

    void screenReaderReadsTheChoice()
    {
        TestApp app;
        WheelScreen<ValueWheel> screen(app);
        screen.wheel->setRows(setNames(5));
        screen.wheel->selectRow(1);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(screen.wheel);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("选择器"));
        QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("套系2"));
        QSignalSpy settled(screen.wheel, &ValueWheel::rowSettled);
        accessible->valueInterface()->setCurrentValue(3);
        QCOMPARE(screen.wheel->selectedRow(), 3);
        QCOMPARE(settled.size(), 1);
        QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("套系4"));
    }

    // No rows, rows replaced under a finger, a very long list: nothing breaks.
    void oddRowsDoNoHarm()
    {
        TestApp app;
        WheelScreen<ValueWheel> screen(app);
        QSignalSpy settled(screen.wheel, &ValueWheel::rowSettled);
        QCOMPARE(screen.wheel->selectedRow(), -1);
        QCOMPARE(screen.wheel->selectedText(), QString());
        drag(screen.wheel, centreOf(screen.wheel), 2.0);
        screen.wheel->selectRow(3, 0, true);
        QTest::keyClick(screen.wheel, Qt::Key_Down);
        app.advance(2000);
        QCOMPARE(settled.size(), 0);
        QCOMPARE(screen.wheel->selectedRow(-4), -1);
        QCOMPARE(screen.wheel->rows(7), QStringList());

        screen.wheel->setRows(setNames(200000));
        screen.wheel->selectRow(150000);
        app.screenshot(QStringLiteral("platform_valuewheel_long"));
        screen.wheel->setRows(setNames(3));
        QCOMPARE(screen.wheel->selectedRow(), 2);
        screen.wheel->setRows({});
        QCOMPARE(screen.wheel->selectedRow(), -1);
        QCOMPARE(settled.size(), 0);
    }

    void valueWheelPicture()
    {
        TestApp app;
        WheelScreen<ValueWheel> screen(app);
        screen.wheel->setRows({QStringLiteral("婚纱照精品套系"), QStringLiteral("亲子写真"), QStringLiteral("个人写真·外景"),
                               QStringLiteral("旅拍（三亚）两天一晚超长的套系名字会被截短"), QStringLiteral("情侣套系"),
                               QStringLiteral("婚礼跟拍"), QStringLiteral("创意")});
        screen.wheel->selectRow(2);
        app.screenshot(QStringLiteral("platform_valuewheel"));
        // Half way through a drag.
        const QPoint start = screen.wheel->mapTo(screen.wheel->window(), centreOf(screen.wheel));
        QTest::mousePress(windowOf(screen.wheel), Qt::LeftButton, Qt::NoModifier, start);
        QTest::mouseMove(windowOf(screen.wheel), start + QPoint(0, -10));
        QTest::mouseMove(windowOf(screen.wheel), start + QPoint(0, -ValueWheel::rowHeight / 2));
        app.screenshot(QStringLiteral("platform_valuewheel_dragging"));
        QTest::mouseRelease(windowOf(screen.wheel), Qt::LeftButton, Qt::NoModifier,
                            start + QPoint(0, -ValueWheel::rowHeight / 2));
        app.advance(2000);
    }

    // 07:00Z is 下午 3:00 in UTC+8, whatever zone the machine is set to.
    void timeWheelShowsUtcPlusEight_data()
    {
        QTest::addColumn<QByteArray>("machineZone");
        QTest::newRow("New York") << QByteArray("America/New_York");
        QTest::newRow("UTC") << QByteArray("UTC");
        QTest::newRow("Shanghai") << QByteArray("Asia/Shanghai");
        QTest::newRow("Kiritimati") << QByteArray("Pacific/Kiritimati");
    }

    void timeWheelShowsUtcPlusEight()
    {
        QFETCH(QByteArray, machineZone);
        const QByteArray oldZone = qgetenv("TZ");
        qputenv("TZ", machineZone);
        tzset();
        TestApp app;
        WheelScreen<TimeWheel> screen(app);
        ValueWheel *wheel = screen.wheel->wheel();
        const QDateTime instant(QDate(2016, 5, 20), QTime(7, 0), QTimeZone::utc());
        // Handed over as UTC and as the machine's own local time of the same instant.
        for (const QDateTime &given : {instant, instant.toLocalTime()}) {
            screen.wheel->setDateTime(given);
            QCOMPARE(wheel->selectedText(0), QStringLiteral("下午"));
            QCOMPARE(wheel->selectedText(1), QStringLiteral("3"));
            QCOMPARE(wheel->selectedText(2), QStringLiteral("00"));
            QCOMPARE(screen.wheel->dateTime(), instant);
        }
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(wheel);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("时间"));
        QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("下午 3 00"));
        if (machineZone == "America/New_York")
            app.screenshot(QStringLiteral("platform_timewheel"));
        if (oldZone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", oldZone);
        tzset();
    }

    // Turning a column moves the time of day and keeps the day as UTC+8 counts it.
    void timeWheelTurnKeepsTheDay_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<int>("component");
        QTest::addColumn<qreal>("byRows");
        QTest::addColumn<QDateTime>("expected");
        const QTimeZone utc = QTimeZone::utc();
        QTest::newRow("3 pm to 5 pm") << QDateTime(QDate(2016, 5, 20), QTime(7, 0), utc) << 1 << 2.2
                                      << QDateTime(QDate(2016, 5, 20), QTime(9, 0), utc);
        QTest::newRow("afternoon to morning") << QDateTime(QDate(2016, 5, 20), QTime(7, 0), utc) << 0 << -1.0
                                              << QDateTime(QDate(2016, 5, 19), QTime(19, 0), utc);
        // 00:30 on the 21st in UTC+8 is still the 20th in UTC; the day kept is the 21st.
        QTest::newRow("just after midnight") << QDateTime(QDate(2016, 5, 20), QTime(16, 30, 12), utc) << 2 << 1.2
                                             << QDateTime(QDate(2016, 5, 20), QTime(16, 31), utc);
    }

    void timeWheelTurnKeepsTheDay()
    {
        QFETCH(QDateTime, start);
        QFETCH(int, component);
        QFETCH(qreal, byRows);
        QFETCH(QDateTime, expected);
        TestApp app;
        WheelScreen<TimeWheel> screen(app);
        screen.wheel->setDateTime(start);
        QSignalSpy changed(screen.wheel, &TimeWheel::dateTimeChanged);
        ValueWheel *wheel = screen.wheel->wheel();
        drag(wheel, centreOf(wheel, component), byRows);
        app.advance(2000);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toDateTime(), expected);
        QCOMPARE(screen.wheel->dateTime(), expected);
    }

    void timeWheelWithoutATimeShowsNow()
    {
        TestApp app;
        WheelScreen<TimeWheel> screen(app);
        screen.wheel->setDateTime(QDateTime());
        QCOMPARE(screen.wheel->dateTime(), Clock::currentDateTime().toUTC());
        QCOMPARE(screen.wheel->wheel()->numberOfComponents(), 3);
    }
};

QTEST_MAIN(TestWheel)
#include "tst_wheel.moc"
