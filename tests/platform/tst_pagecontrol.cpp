// The page dots: a tap on either half steps one page and reports it, code sets pages silently, a single page hides
// the dots when asked, and a screen reader reads the page.
#include "platform/pagecontrol.h"
#include "platform/viewcontroller.h"
#include "tabstops.h"
#include "testapp.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// A dark screen with the dots near its bottom, as a pager shows them.
struct DotsScreen
{
    // The screen becomes the app's root. The dots get 4 pages, so page indexes run 0 to 3, and the
    // page starts at 0. processEvents lets the show and the geometry settle before a test sends
    // input.
    explicit DotsScreen(TestApp &app)
    {
        auto *screen = new ViewController;
        app.setRoot(screen);
        screen->view()->setObjectName(QStringLiteral("screen"));
        screen->view()->setStyleSheet(QStringLiteral("#screen{background:rgb(60,60,60);}"));
        // The dots are parented to the screen's view, which owns them; the struct only keeps a
        // pointer.
        dots = new PageControl(screen->view());
        dots->setNumberOfPages(4);
        dots->setCurrentPageIndicatorTintColor(Qt::white);
        dots->setPageIndicatorTintColor(QColor(255, 255, 255, 90));
        const QSize size = dots->sizeHint();
        // x puts the dots' middle at 375/2, and y puts their middle at 667 - 44, both computed
        // from the size hint.
        dots->setGeometry((375 - size.width()) / 2, 667 - 44 - size.height() / 2, size.width(), size.height());
        dots->show();
        app.processEvents();
    }
    PageControl *dots;
};

// The press goes to the window handle at the point mapped into window coordinates, so it takes the
// window's normal delivery path to whatever widget lies under it.
void press(QWidget *widget, const QPoint &at)
{
    QTest::mousePress(widget->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      widget->mapTo(widget->window(), at));
}

void release(QWidget *widget, const QPoint &at)
{
    QTest::mouseRelease(widget->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                        widget->mapTo(widget->window(), at));
}

// Carries no button, so a move between press and release acts as a drag of the held finger.
void moveTo(QWidget *widget, const QPoint &at)
{
    QTest::mouseMove(widget->window()->windowHandle(), widget->mapTo(widget->window(), at));
}

} // namespace

class TestPageControl : public QObject
{
    Q_OBJECT

private slots:
    void tapOnAHalfStepsOnePage_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("rightHalf");
        QTest::addColumn<int>("expected");
        QTest::newRow("right half steps on") << 1 << true << 2;
        QTest::newRow("left half steps back") << 1 << false << 0;
        // With 4 pages the last index is 3, so stepping right from it stays at 3.
        QTest::newRow("right half on the last page stays") << 3 << true << 3;
        QTest::newRow("left half on the first page stays") << 0 << false << 0;
    }

    void tapOnAHalfStepsOnePage()
    {
        QFETCH(int, start);
        QFETCH(bool, rightHalf);
        QFETCH(int, expected);
        TestApp app;
        DotsScreen screen(app);
        screen.dots->setCurrentPage(start);
        QSignalSpy changed(screen.dots, &PageControl::valueChanged);
        // 4 pixels in from the left or right edge, halfway down, lands well inside the chosen
        // half.
        const QPoint at(rightHalf ? screen.dots->width() - 4 : 4, screen.dots->height() / 2);
        press(screen.dots, at);
        release(screen.dots, at);
        app.processEvents();
        QCOMPARE(screen.dots->currentPage(), expected);
        // No signal is sent when a tap at either end leaves the page unchanged.
        QCOMPARE(changed.size(), expected == start ? 0 : 1);
        if (!changed.isEmpty())
            QCOMPARE(changed.first().first().toInt(), expected);
        // Only one row takes the screenshot, so a single image is kept.
        if (start == 1 && rightHalf)
            app.screenshot(QStringLiteral("platform_pagecontrol"));
    }

    // A finger that slides across the dots swipes; it does not step.
    void slideIsNoTap()
    {
        TestApp app;
        DotsScreen screen(app);
        QSignalSpy changed(screen.dots, &PageControl::valueChanged);
        const int y = screen.dots->height() / 2;
        // The finger goes down where a tap would step right, then slides 36 pixels left before
        // lifting. The page stays 0 and nothing is emitted.
        press(screen.dots, QPoint(screen.dots->width() - 4, y));
        moveTo(screen.dots, QPoint(screen.dots->width() - 20, y));
        moveTo(screen.dots, QPoint(screen.dots->width() - 40, y));
        release(screen.dots, QPoint(screen.dots->width() - 40, y));
        app.processEvents();
        QCOMPARE(screen.dots->currentPage(), 0);
        QCOMPARE(changed.size(), 0);
    }

    void codeSetsPagesSilentlyAndClamps()
    {
        TestApp app;
        DotsScreen screen(app);
        QSignalSpy changed(screen.dots, &PageControl::valueChanged);
        // 9 clamps to the last index, 3, and -2 clamps to 0.
        screen.dots->setCurrentPage(9);
        QCOMPARE(screen.dots->currentPage(), 3);
        screen.dots->setCurrentPage(-2);
        QCOMPARE(screen.dots->currentPage(), 0);
        screen.dots->setCurrentPage(3);
        // Cutting the count to 2 pulls page 3 down to the new last index, 1.
        screen.dots->setNumberOfPages(2);
        QCOMPARE(screen.dots->currentPage(), 1);
        // A negative count becomes 0 pages, and the current page then rests at 0.
        screen.dots->setNumberOfPages(-5);
        QCOMPARE(screen.dots->numberOfPages(), 0);
        QCOMPARE(screen.dots->currentPage(), 0);
        // None of these code-driven changes emits valueChanged.
        QCOMPARE(changed.size(), 0);
    }

    void hidesForSinglePage_data()
    {
        QTest::addColumn<bool>("hides");
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("visible");
        QTest::newRow("one page hides") << true << 1 << false;
        // Zero pages counts as a single page for hiding.
        QTest::newRow("no page hides") << true << 0 << false;
        QTest::newRow("two pages show") << true << 2 << true;
        QTest::newRow("one page shows when not asked to hide") << false << 1 << true;
    }

    void hidesForSinglePage()
    {
        QFETCH(bool, hides);
        QFETCH(int, pages);
        QFETCH(bool, visible);
        TestApp app;
        DotsScreen screen(app);
        screen.dots->setHidesForSinglePage(hides);
        screen.dots->setNumberOfPages(pages);
        // The hide or show is checked only after pending events run.
        app.processEvents();
        QCOMPARE(screen.dots->isVisible(), visible);
    }

    // The hiding follows the count both ways, but never shows dots that their owner hid.
    void singlePageHidingFollowsTheCount()
    {
        TestApp app;
        DotsScreen screen(app);
        screen.dots->setHidesForSinglePage(true);
        screen.dots->setNumberOfPages(1);
        QVERIFY(!screen.dots->isVisible());
        screen.dots->setNumberOfPages(5);
        QVERIFY(screen.dots->isVisible());
        // Once the owner hides the dots, later counts of 1 and then 3 leave them hidden; only
        // show() brings them back.
        screen.dots->hide();
        screen.dots->setNumberOfPages(1);
        screen.dots->setNumberOfPages(3);
        QVERIFY(!screen.dots->isVisible());
        screen.dots->show();
        QVERIFY(screen.dots->isVisible());

        // Made for one page before its screen shows: it stays hidden when the screen comes up.
        auto *later = new ViewController;
        // These dots are set up before their screen is ever shown.
        auto *dots = new PageControl(later->view());
        dots->setHidesForSinglePage(true);
        dots->setNumberOfPages(1);
        app.setRoot(later);
        // setRoot shows the screen, yet the dots hidden for one page stay hidden.
        QVERIFY(!dots->isVisible());
        dots->setNumberOfPages(2);
        QVERIFY(dots->isVisible());
    }

    // Dots that only show which page a pager is on are no stop of the Tab key: the arrows would move the dots and
    // leave the pages where they are. While the pages follow the dots, Tab stops at them and the arrows turn the pages.
    void aTabStopOnlyWhileThePagesFollow_data()
    {
        QTest::addColumn<bool>("follow");     // the pages follow the dots when Tab goes round
        QTest::addColumn<bool>("followed");   // they followed before, and stopped
        QTest::newRow("the pages follow") << true << false;
        QTest::newRow("nothing follows") << false << false;
        QTest::newRow("the pages stopped following") << false << true;
    }
    void aTabStopOnlyWhileThePagesFollow()
    {
        QFETCH(bool, follow);
        QFETCH(bool, followed);
        TestApp app;
        DotsScreen screen(app);
        // A second focusable widget, so the Tab walk has a stop other than the dots.
        auto *done = new QPushButton(QStringLiteral("完成"), screen.dots->parentWidget());
        done->setGeometry(20, 20, 80, 40);
        connect(done, &QPushButton::clicked, this, [] {});
        done->show();
        int shownPage = 0;
        if (follow || followed) {
            const auto pager =
                connect(screen.dots, &PageControl::valueChanged, this, [&shownPage](int page) { shownPage = page; });
            // The dots have had a valueChanged receiver, but none is left, so they count as not
            // followed.
            if (followed)
                disconnect(pager);
        }
        app.processEvents();
        QList<QPointer<QWidget>> stops;
        // walkFaults fills stops with each widget Tab reached, and its faults must be empty.
        const QStringList faults = tabstops::walkFaults(app, &stops);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QVERIFY(stops.contains(done));
        // The dots are a Tab stop exactly when the pages follow them.
        QCOMPARE(stops.contains(screen.dots), follow);
        // The data tag, with spaces turned into underscores, names each row's screenshot.
        app.screenshot(QStringLiteral("pagecontrol_tab_") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
        if (!follow)
            return;
        // Tab is pressed at most 10 times, so the loop ends even if focus never reaches the dots.
        for (int i = 0; i < 10 && QApplication::focusWidget() != screen.dots; ++i)
            app.key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), screen.dots);
        // From page 0, Right emits valueChanged(1), which the pager's lambda stores.
        app.key(Qt::Key_Right);
        QCOMPARE(shownPage, 1);
    }

    void screenReaderReadsThePage()
    {
        TestApp app;
        DotsScreen screen(app);
        // The value text counts pages from one and carries the total, so index 1 of 4 reads with 2
        // and 4.
        screen.dots->setCurrentPage(1);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(screen.dots);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("页码"));
        QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("第2页，共4页"));
        QAccessibleValueInterface *value = accessible->valueInterface();
        QVERIFY(value);
        QSignalSpy changed(screen.dots, &PageControl::valueChanged);
        // Unlike setCurrentPage, a change through the value interface emits valueChanged once, as
        // a user's change does.
        value->setCurrentValue(2);
        QCOMPARE(screen.dots->currentPage(), 2);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("第3页，共4页"));
    }
};

// A full main is used, since these tests need a QApplication for widgets, focus and accessibility.
QTEST_MAIN(TestPageControl)
#include "tst_pagecontrol.moc"
