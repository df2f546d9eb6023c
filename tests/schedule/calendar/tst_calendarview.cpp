/*
 * Exercises the QDCalendar widget end to end: sizing in paging and floating modes, how each day
 * cell is filled from the data source and the placeholder and booking lists, the sticky month
 * headers and title strip, the bottom lift animation, pull-to-refresh, and reactions to
 * time-change notifications. Most tests build a fresh calendar through showCalendar, which fixes
 * today at 17 May 2016 and takes a one-year range from YearSource, so the expected sections, index
 * paths and dates all follow from that range. initTestCase puts the application clock on manual
 * and makes animations instant, so tests move time with Clock::advance and see animations end at
 * once. The screens test also writes PNG snapshots to the gallery directory.
 */
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/device.h"
#include "platform/notificationcenter.h"
#include "platform/refreshcontrol.h"
#include "schedule/calendar/QDCalendar.h"
#include "schedule/calendar/QDCalendarCell.h"
#include "schedule/calendar/QDCalendarCollectionView.h"
#include "schedule/calendar/QDCalendarHeader.h"
#include "testapp.h"

#include <QDir>
#include <QLabel>
#include <QTest>
#include <memory>

namespace {

// The range of a year of bookings, as the schedule page gives it.
class YearSource : public QObject, public QDCalendarDataSource
{
public:
    // The range starts on the calendar's fixed today and spans 17 May 2016 to 16 May 2017, which
    // touches 13 months and so gives the 13 sections that aBoundInAnotherMonthRebuildsThePages
    // expects. Tests change these fields and then call reloadData so the calendar reads them
    // again.
    QDate first{2016, 5, 17};
    QDate last{2017, 5, 16};
    QDate minimumDateForCalendar(QDCalendar *) override { return first; }
    QDate maximumDateForCalendar(QDCalendar *) override { return last; }
    QString subtitleForDate(QDCalendar *, const QDate &date) override
    {
        // Gives a null QString for any day not in full; fill checks nullness separately from
        // equality, so a null subtitle and an empty one count as different results.
        return full.contains(date) ? QStringLiteral("已满") : QString();
    }
    // Days that get the subtitle; empty unless a test fills it before reloading.
    QList<QDate> full;
};

// Answers per-day looks and notes which days it was asked about.
class LooksDelegate : public QObject, public QDCalendarDelegate, public QDCalendarDelegateAppearance
{
public:
    // Dates are appended in call order, so a test can assert exactly which days the calendar
    // consulted and how often.
    QList<QDate> askedTitleColor;
    QList<QDate> askedSelectionColor;
    // Returns fixed colours so a test can tell a delegate answer apart from the calendar's own
    // defaults.
    QColor titleDefaultColorForDate(QDCalendar *, QDCalendarAppearance *, const QDate &date) override
    {
        askedTitleColor.append(date);
        return QColor(Qt::darkGreen);
    }
    QColor selectionColorForDate(QDCalendar *, QDCalendarAppearance *, const QDate &date) override
    {
        askedSelectionColor.append(date);
        return QColor(Qt::darkBlue);
    }
};

// A calendar on its own at the phone's size, with the schedule page's settings.
struct Shown
{
    // The window is the calendar's Qt parent and so owns it; calendar is only a borrowed pointer
    // and is never deleted on its own.
    std::unique_ptr<QWidget> window;
    QDCalendar *calendar = nullptr;
    std::unique_ptr<YearSource> source;
};

// Passing floating turns paging off. The two processEvents calls around layoutIfNeeded let
// deferred layout and reloads run, so the cells exist by the time the caller asks for them.
Shown showCalendar(bool floating, QSize size = QSize(375, 667))
{
    Shown s;
    s.window = std::make_unique<QWidget>();
    s.window->resize(size);
    s.calendar = new QDCalendar(s.window.get());
    s.calendar->setToday(QDate(2016, 5, 17));
    s.source = std::make_unique<YearSource>();
    s.calendar->setDataSource(s.source.get());
    if (floating)
        s.calendar->setPagingEnabled(false);
    s.calendar->setGeometry(QRect(QPoint(), size));
    s.window->show();
    QCoreApplication::processEvents();
    s.calendar->layoutIfNeeded();
    QCoreApplication::processEvents();
    return s;
}

// Without a section this returns the cell on the day's own month page. With a section it scans
// that page's items for the date, so a neighbour-month day can be found; if the scan finds
// nothing, the own-month path is kept. Returns nullptr when the calendar has no index path for the
// date.
QDCalendarCell *cellFor(QDCalendar *calendar, const QDate &date, int section = -1)
{
    std::optional<IndexPath> path = calendar->indexPathForDate(date);
    if (!path)
        return nullptr;
    if (section >= 0) {
        // The day as shown on another month's page.
        for (int i = 0; i < calendar->pages().numberOfItems(section); ++i)
            if (calendar->dateForIndexPath(IndexPath(section, i)) == date)
                path = IndexPath(section, i);
    }
    return qobject_cast<QDCalendarCell *>(calendar->collectionView()->cellForItemAtIndexPath(*path));
}

// Snapshot files go under the test app's gallery directory, which initTestCase creates.
QString galleryPath(const QString &name)
{
    return QDir(TestApp::galleryDir()).filePath(name + QStringLiteral(".png"));
}

void scheduleLook(QDCalendar *calendar)
{
    // autoFillBackground with a white Window colour gives grabbed snapshots an opaque backdrop.
    calendar->setAutoFillBackground(true);
    QPalette palette = calendar->palette();
    palette.setColor(QPalette::Window, Qt::white);
    calendar->setPalette(palette);
    // The schedule page's weekday height of 10; screens sets it back to -1 for the paging
    // snapshot.
    calendar->setWeekdayHeight(10);
    QDCalendarAppearance *a = calendar->appearance();
    a->setCaseOptions(33);
    a->setHeaderDateFormat(QStringLiteral("yyyy年MM月"));
    a->setHeaderTitleColor(QColor::fromRgbF(0.733, 0.733, 0.733));
    a->setTitleTodayColor(QColor(246, 98, 72));
    a->setTodayColor(Qt::white);
    a->setTitlePlaceholderColor(QColor::fromRgbF(0.827, 0.827, 0.827));
    a->setBorderDefaultColor(QColor::fromRgbF(0.914, 0.914, 0.914));
    a->setSelectionColor(QColor::fromRgbF(0.298, 0.306, 0.322));
    a->setConfirmColor(QColor(246, 98, 72));
    a->setUnconfirmedColor(QColor(255, 196, 0));
    a->setSubtitleConfirmColor(Qt::white);
}

} // namespace

class TestCalendarView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A manual clock and instant animations make time and animation steps deterministic for
        // every test.
        Clock::setManual(true);
        Animations::setInstant(true);
        QDir().mkpath(TestApp::galleryDir());
    }
    void cleanup()
    {
        // Undoes the per-test overrides that floatingSizes and liftDuringAnAnimatedDismissal make,
        // so each test starts from the state initTestCase set.
        Device::overrideModel(QString());
        Animations::setInstant(true);
    }

    // Checks the default paging-mode sizes of a bare calendar that is never shown and has no data
    // source.
    void pagingSizes()
    {
        QWidget window;
        auto *calendar = new QDCalendar(&window);
        calendar->resize(320, 300);
        QCOMPARE(calendar->preferedHeaderHeight(), 40.0);
        QCOMPARE(calendar->preferedWeekdayHeight(), 25.0);
        QVERIFY(qAbs(calendar->preferedRowHeight() - 38.333) < 0.001);
        // sizeThatFits keeps the offered width but answers the widget's current height of 300, not
        // the offered 500.
        QVERIFY(qAbs(calendar->sizeThatFits(QSizeF(320, 500)).height() - 300) < 1e-9);
        QCOMPARE(calendar->sizeThatFits(QSizeF(320, 500)).width(), 320.0);
        calendar->setHeaderHeight(50);
        QCOMPARE(calendar->preferedHeaderHeight(), 50.0);
        // A negative header height goes back to the automatic 40.
        calendar->setHeaderHeight(-1);
        QCOMPARE(calendar->preferedHeaderHeight(), 40.0);
    }

    // A header or weekday height of -1 asks for the automatic value, and a standard row height of
    // 0 leaves row height to the device.
    void floatingSizes_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<qreal>("headerHeight");
        QTest::addColumn<qreal>("weekdayHeight");
        QTest::addColumn<qreal>("standardRow");
        QTest::addColumn<qreal>("row");
        QTest::addColumn<qreal>("stickyHeader");
        QTest::newRow("phone") << "iPhone" << -1.0 << -1.0 << 0.0 << 49.0 << 77.5;
        QTest::newRow("tablet") << "iPad" << -1.0 << -1.0 << 0.0 << 73.5 << 116.25;
        // The rows fit the sticky header being header plus weekday strip: setting the weekday to
        // 10 lowers it from 77.5 to 55, a drop of 22.5, and the picker's 35 plus 0 gives 35.
        QTest::newRow("weekday height 10") << "iPhone" << -1.0 << 10.0 << 0.0 << 49.0 << 55.0;
        // A standard row height of 30 is taken as the row height as it stands.
        QTest::newRow("the picker's 35/0/30") << "iPhone" << 35.0 << 0.0 << 30.0 << 30.0 << 35.0;
    }
    void floatingSizes()
    {
        QFETCH(QString, model);
        QFETCH(qreal, headerHeight);
        QFETCH(qreal, weekdayHeight);
        QFETCH(qreal, standardRow);
        QFETCH(qreal, row);
        QFETCH(qreal, stickyHeader);
        Device::overrideModel(model);
        Shown s = showCalendar(true);
        s.calendar->setHeaderHeight(headerHeight);
        s.calendar->setWeekdayHeight(weekdayHeight);
        s.calendar->setStandardRowHeight(standardRow);
        // Forces a fresh layout so the sizes queried below reflect the new settings.
        s.calendar->invalidateLayout();
        s.calendar->layoutIfNeeded();
        QDCalendarCollectionView *grid = s.calendar->collectionView();
        QCOMPARE(s.calendar->preferedRowHeight(), row);
        // The per-item size given to the grid must agree with preferedRowHeight.
        QCOMPARE(s.calendar->sizeForItemAtIndexPath(grid, grid->collectionViewLayout(), IndexPath(0, 0)).height(), row);
        QCOMPARE(s.calendar->referenceSizeForHeaderInSection(grid, grid->collectionViewLayout(), 0).height(),
                 stickyHeader);
        // In floating mode sizeThatFits answers the full 667 window height whatever height is
        // offered.
        QCOMPARE(s.calendar->sizeThatFits(QSizeF(375, 100)).height(), 667.0);
    }

    void fill_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("section"); // the page it shows on
        QTest::addColumn<bool>("placeholder");
        QTest::addColumn<bool>("close");
        QTest::addColumn<bool>("numberHidden");
        QTest::addColumn<QString>("subtitle");
        // 20 May is in range and in the placeholder list, so it is both placeholder and close; 3
        // May is before minimumDate, so being listed makes it a placeholder but not close.
        QTest::newRow("open day") << QDate(2016, 5, 18) << 0 << false << false << false << QString();
        QTest::newRow("closed day in range") << QDate(2016, 5, 20) << 0 << true << true << false << QString();
        QTest::newRow("first-month day before minimumDate, listed closed")
            << QDate(2016, 5, 3) << 0 << true << false << false << QString();
        QTest::newRow("next month's day on May's page") << QDate(2016, 6, 2) << 0 << true << false << true << "";
        QTest::newRow("full day's subtitle") << QDate(2016, 5, 25) << 0 << false << false << false << "已满";
    }
    void fill()
    {
        QFETCH(QDate, day);
        QFETCH(int, section);
        QFETCH(bool, placeholder);
        QFETCH(bool, close);
        QFETCH(bool, numberHidden);
        QFETCH(QString, subtitle);
        Shown s = showCalendar(true);
        s.source->full = {QDate(2016, 5, 25)};
        // Lists only take effect after reloadData, as bookedDaysAndReloadInTheSameMonths shows.
        s.calendar->setLv_PlaceHolder(QList<QDate>{QDate(2016, 5, 20), QDate(2016, 5, 3)});
        s.calendar->reloadData();
        QDCalendarCell *cell = cellFor(s.calendar, day, section);
        QVERIFY(cell);
        QCOMPARE(cell->date(), day);
        QCOMPARE(cell->dateIsPlaceholder(), placeholder);
        QCOMPARE(cell->dateIsClose(), close);
        // A transparent default title colour is how a cell hides its day number.
        QCOMPARE(cell->preferedTitleDefaultColor() == QColor(Qt::transparent), numberHidden);
        QCOMPARE(cell->subtitle(), subtitle);
        QCOMPARE(cell->subtitle().isNull(), subtitle.isNull());
    }

    void anotherMonthsDayHidesItsNumberWithoutAsking()
    {
        Shown s = showCalendar(true);
        LooksDelegate looks;
        s.calendar->setDelegate(&looks);
        // 2 June closes May's last row and opens June's first.
        const IndexPath onMay(0, 32);
        QCOMPARE(s.calendar->dateForIndexPath(onMay), QDate(2016, 6, 2));
        const std::optional<IndexPath> onJune = s.calendar->indexPathForDate(QDate(2016, 6, 2));
        QVERIFY(onJune && onJune->section == 1);
        auto *placeholder = qobject_cast<QDCalendarCell *>(s.calendar->collectionView()->cellForItemAtIndexPath(onMay));
        auto *own = qobject_cast<QDCalendarCell *>(s.calendar->collectionView()->cellForItemAtIndexPath(*onJune));
        QVERIFY(placeholder && own);

        // Reloading the filler cell asks the delegate only for the selection colour; the title
        // colour is forced to transparent without asking.
        s.calendar->reloadDataForCell(placeholder, onMay);
        QVERIFY(looks.askedTitleColor.isEmpty());
        QCOMPARE(looks.askedSelectionColor, QList<QDate>{QDate(2016, 6, 2)});
        QCOMPARE(placeholder->preferedTitleDefaultColor(), QColor(Qt::transparent));
        QCOMPARE(placeholder->preferedSelectionColor(), QColor(Qt::darkBlue));

        // The same day on its own page does ask for the title colour and takes the delegate's dark
        // green.
        s.calendar->reloadDataForCell(own, *onJune);
        QCOMPARE(looks.askedTitleColor, QList<QDate>{QDate(2016, 6, 2)});
        QCOMPARE(own->preferedTitleDefaultColor(), QColor(Qt::darkGreen));
        // looks is a local declared after s and so is destroyed first; clearing the delegate keeps
        // the calendar from holding a pointer to it.
        s.calendar->setDelegate(nullptr);
    }

    // Paging mode at 375 by 360; the date is selected through the calendar, not by selecting a
    // grid item.
    void aSelectedDayOnItsNeighboursPageIsSelectedInItsOwnMonth()
    {
        Shown s = showCalendar(false, QSize(375, 360));
        const QDate day(2016, 6, 2);
        s.calendar->enqueueSelectedDate(day);
        const std::optional<IndexPath> own = s.calendar->indexPathForDate(day);
        QVERIFY(own && own->section == 1);
        // The own-month index path is checked before the filler cell is refilled.
        QVERIFY(!s.calendar->collectionView()->indexPathsForSelectedItems().contains(*own));
        QDCalendarCell *shownOnMay = cellFor(s.calendar, day, 0);
        QVERIFY(shownOnMay);
        const std::optional<IndexPath> onMay = s.calendar->collectionView()->indexPathForCell(shownOnMay);
        QVERIFY(onMay && onMay->section == 0);
        s.calendar->reloadDataForCell(shownOnMay, *onMay);
        // The filler copy on May's page draws as selected and stays a placeholder, while the
        // grid's selection holds only June's own index path.
        QVERIFY(shownOnMay->dateIsSelected());
        QVERIFY(shownOnMay->dateIsPlaceholder());
        QCOMPARE(s.calendar->collectionView()->indexPathsForSelectedItems(), QList<IndexPath>{*own});
    }

    // Booking lists are matched by day, so a confirmation at 15:00 in the calendar's time zone
    // marks the whole of 20 May.
    void bookedDaysAndReloadInTheSameMonths()
    {
        Shown s = showCalendar(true);
        QDCalendarCell *before = cellFor(s.calendar, QDate(2016, 5, 20));
        QVERIFY(before);
        QVERIFY(!before->dateIsconfirm());
        const QDateTime afternoon(QDate(2016, 5, 20), QTime(15, 0), QDCalendar::timeZone());
        s.calendar->setLv_Confirm(QList<QDateTime>{afternoon});
        // 20 May is in both lists, so it must show as confirmed and unconfirmed at once; 21 May is
        // only unconfirmed.
        s.calendar->setLv_Unconfirmed(QList<QDate>{QDate(2016, 5, 20), QDate(2016, 5, 21)});
        // Setting a list draws nothing by itself.
        QVERIFY(!before->dateIsconfirm());
        s.calendar->reloadData();
        // The range kept its months: the very same cells were refilled, none rebuilt.
        QCOMPARE(cellFor(s.calendar, QDate(2016, 5, 20)), before);
        QVERIFY(before->dateIsconfirm());
        QVERIFY(before->dateIsUnconfirmed());
        QDCalendarCell *awaiting = cellFor(s.calendar, QDate(2016, 5, 21));
        QVERIFY(!awaiting->dateIsconfirm());
        QVERIFY(awaiting->dateIsUnconfirmed());
    }

    // Moving maximumDate from May into July 2017 adds two months, so reloadData rebuilds the pages
    // with 15 sections.
    void aBoundInAnotherMonthRebuildsThePages()
    {
        Shown s = showCalendar(true);
        QCOMPARE(s.calendar->collectionView()->numberOfSections(), 13);
        s.source->last = QDate(2017, 7, 1);
        s.calendar->reloadData();
        QCOMPARE(s.calendar->collectionView()->numberOfSections(), 15);
    }

    void stickyHeaderShowsItsIndexPathsMonth()
    {
        Shown s = showCalendar(true);
        QDCalendarStickyHeader header;
        header.setCalendar(s.calendar);
        // The month set here is overridden by the index path: section 2 counts from May 2016, so
        // reloadData shows July 2016.
        header.setMonth(QDate(2020, 1, 1));
        header.setIndexPath(IndexPath(2, 0));
        header.reloadData();
        QCOMPARE(header.month(), QDate(2016, 7, 1));
        QCOMPARE(header.titleLabel()->text(), QStringLiteral("July 2016"));
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(header.weekdayLabels()[i]->text(), QStringLiteral(""));
            const QColor color = header.weekdayLabels()[i]->palette().color(QPalette::WindowText);
            // Only the first and last weekday labels take the colour (252, 123, 101).
            QCOMPARE(color == QColor(252, 123, 101), i == 0 || i == 6);
        }
    }

    // A font change on the appearance must reach headers that are already visible, with no reload.
    void visibleStickyHeadersFollowTheAppearance()
    {
        Shown s = showCalendar(true);
        const QList<QDCalendarStickyHeader *> headers = s.calendar->visibleStickyHeaders();
        QVERIFY(!headers.isEmpty());
        QCOMPARE(headers.first()->titleLabel()->text(), QStringLiteral("May 2016"));
        const QFont before = s.calendar->appearance()->headerTitleFont();
        s.calendar->appearance()->setHeaderTitleTextSize(27);
        const QFont after = s.calendar->appearance()->headerTitleFont();
        QVERIFY(after != before);
        for (QDCalendarStickyHeader *header : headers)
            QCOMPARE(header->titleLabel()->font(), after);
    }

    void titleStripOfOneMonth()
    {
        Shown s = showCalendar(false, QSize(375, 300));
        s.source->first = QDate(2016, 5, 2);
        s.source->last = QDate(2016, 5, 30);
        s.calendar->reloadData();
        QDCalendarHeader *strip = s.calendar->header();
        QVERIFY(strip);
        // A one-month range still gives the title strip 3 items, so the strip count is not the
        // grid's section count.
        QCOMPARE(strip->collectionView()->numberOfItemsInSection(0), 3);
    }

    void titleStripOfWeeks()
    {
        Shown s = showCalendar(false, QSize(375, 300));
        // 1 May to 30 June are 8 whole weeks; the pages run from the week of 17 May.
        s.source->last = QDate(2016, 6, 30);
        s.calendar->reloadData();
        // The scope changes after the new range has been loaded.
        s.calendar->setScope(QDCalendarScopeWeek);
        // The grid and the strip reload once the height has changed, on a later turn of the event loop.
        QCoreApplication::processEvents();
        QDCalendarHeader *strip = s.calendar->header();
        QVERIFY(strip);
        // In week scope the grid has 7 pages while the title strip has 11 items.
        QCOMPARE(strip->collectionView()->numberOfItemsInSection(0), 11);
        QCOMPARE(s.calendar->collectionView()->numberOfSections(), 7);
    }

    void neighbourTitlesFade_data()
    {
        QTest::addColumn<bool>("scrollEnabled");
        QTest::addColumn<qreal>("neighbourAlpha");
        QTest::newRow("scrolling on") << true << 0.2;
        QTest::newRow("scrolling off") << false << 0.0;
    }
    // After scrolling the title strip to offset 3, item 4 must be fully opaque and items 3 and 5
    // fade to 0.2, or vanish to 0 when scrolling is off.
    void neighbourTitlesFade()
    {
        QFETCH(bool, scrollEnabled);
        QFETCH(qreal, neighbourAlpha);
        Shown s = showCalendar(false, QSize(375, 300));
        s.calendar->setScrollEnabled(scrollEnabled);
        s.calendar->layoutIfNeeded();
        QDCalendarHeader *strip = s.calendar->header();
        QVERIFY(strip);
        strip->setScrollOffset(3);
        strip->layoutIfNeeded();
        QCoreApplication::processEvents();
        int current = 0;
        int neighbours = 0;
        for (CollectionViewCell *c : strip->collectionView()->visibleCells()) {
            auto *cell = qobject_cast<QDCalendarHeaderCell *>(c);
            // Cell alpha is set during layout, so each cell is laid out before it is read.
            cell->layoutIfNeeded();
            const int item = strip->collectionView()->indexPathForCell(cell)->item();
            if (item == 4) {
                QVERIFY(qAbs(cell->contentAlpha() - 1) < 1e-6);
                ++current;
            } else if (item == 3 || item == 5) {
                // On failure the message prints the alpha actually found.
                QVERIFY2(qAbs(cell->contentAlpha() - neighbourAlpha) < 0.01, qPrintable(QString::number(cell->contentAlpha())));
                ++neighbours;
            }
        }
        QCOMPARE(current, 1);
        QCOMPARE(neighbours, 2);
    }

    // In paging mode the deliver overlay passes hits inside its area to the day grid and returns
    // nullptr for points outside it.
    void deliverHandsItsTouchesToTheDayGrid()
    {
        Shown s = showCalendar(false, QSize(375, 300));
        QDCalendarHeaderTouchDeliver *deliver = s.calendar->deliver();
        QVERIFY(deliver);
        QVERIFY(deliver->geometry().height() > 0);
        QCOMPARE(deliver->hitTest(QPointF(10, 10)), static_cast<QWidget *>(s.calendar->collectionView()));
        QCOMPARE(deliver->hitTest(QPointF(-5, 10)), nullptr);
        // Without scrolling there is nothing to hand over; floating mode has no title strip at all.
        s.calendar->setScrollEnabled(false);
        QVERIFY(!s.calendar->deliver());
        QVERIFY(s.calendar->header());
        // Paging is turned off before scrolling is turned back on, so the checks show floating
        // mode removes the title strip and weekday labels even with scrolling enabled.
        s.calendar->setPagingEnabled(false);
        s.calendar->setScrollEnabled(true);
        QVERIFY(!s.calendar->header());
        QVERIFY(s.calendar->weekdayLabels().isEmpty());
    }

    void turningTheDeviceKeepsPortrait()
    {
        Shown s = showCalendar(true);
        // An orientation change must leave the calendar in portrait with the grid still filling
        // the 667-high window.
        NotificationCenter::defaultCenter().post(QString::fromLatin1(Device::orientationDidChangeNotification));
        s.calendar->layoutIfNeeded();
        QCOMPARE(s.calendar->orientation(), QDCalendarOrientationPortrait);
        QCOMPARE(s.calendar->collectionView()->height(), 667);
    }

    // A grid on its own: the top inset is applied to scrolling, giving a minimum offset of -54,
    // but contentInset still reads zero, and scrollsToTop stays off when set.
    void gridInsetAppliesButReadsZero()
    {
        QDCalendarCollectionView grid;
        grid.resize(300, 300);
        grid.setContentInset(EdgeInsets{54, 0, 0, 0});
        QCOMPARE(grid.contentInset(), EdgeInsets());
        QCOMPARE(grid.appliedContentInset().top, 54.0);
        QCOMPARE(grid.minimumContentOffset().y(), -54.0);
        grid.setScrollsToTop(true);
        QVERIFY(!grid.scrollsToTop());
    }

    void liftTwiceAndDismiss()
    {
        Shown s = showCalendar(true);
        QDCalendarCollectionView *grid = s.calendar->collectionView();
        const int full = grid->height();
        const int border = s.calendar->bottomBorder()->y();
        int calls = 0;
        // Completion adds 1 when finished and 100 otherwise, so calls equal to 1 means it ran
        // exactly once and finished; instant animations make that happen before bottomMoveUp
        // returns.
        s.calendar->bottomMoveUp(133, true, [&](bool finished) { calls += finished ? 1 : 100; });
        QCOMPARE(calls, 1);
        QCOMPARE(grid->height(), full - 133);
        QCOMPARE(s.calendar->bottomBorder()->y(), border - 133);
        bool secondRan = false;
        // A second lift while already lifted changes nothing and never runs its completion.
        s.calendar->bottomMoveUp(133, true, [&](bool) { secondRan = true; });
        QVERIFY(!secondRan);
        QCOMPARE(grid->height(), full - 133);
        QCOMPARE(s.calendar->animtedDistance(), 133.0);
        // Dismissal restores the full grid height and border position and resets animtedDistance
        // to 0.
        s.calendar->dismissBottomMoveUp(false, [&](bool finished) { calls += finished ? 1 : 100; });
        QCOMPARE(calls, 2);
        QCOMPARE(grid->height(), full);
        QCOMPARE(s.calendar->bottomBorder()->y(), border);
        QCOMPARE(s.calendar->animtedDistance(), 0.0);
        bool dismissRan = false;
        // Dismissing when nothing is lifted is a no-op whose completion never runs.
        s.calendar->dismissBottomMoveUp(true, [&](bool) { dismissRan = true; });
        QVERIFY(!dismissRan);
        QCOMPARE(grid->height(), full);
    }

    void liftDuringAnAnimatedDismissal()
    {
        Shown s = showCalendar(true);
        QDCalendarCollectionView *grid = s.calendar->collectionView();
        const int full = grid->height();
        s.calendar->bottomMoveUp(159, false);
        QCOMPARE(grid->height(), full - 159);
        // With real animations the dismissal is still running when the next lift arrives.
        Animations::setInstant(false);
        s.calendar->dismissBottomMoveUp(true);
        // animtedDistance drops to 0 as soon as the dismissal starts, not when it ends.
        QCOMPARE(s.calendar->animtedDistance(), 0.0);
        s.calendar->bottomMoveUp(133, false);
        QCOMPARE(grid->height(), full - 133);
        // The stopped dismissal never comes back to move the grid.
        QTest::qWait(400);
        QCOMPARE(grid->height(), full - 133);
    }

    // Before setPullToRefresh there is no refresh control, so startPullToRefresh does nothing;
    // afterwards the control exists with empty titles in every state.
    void pullToRefresh()
    {
        Shown s = showCalendar(true);
        s.calendar->startPullToRefresh();
        QVERIFY(!s.calendar->refreshControl());
        int runs = 0;
        RefreshHeader *given = nullptr;
        s.calendar->setPullToRefresh([&](RefreshHeader *control) {
            ++runs;
            given = control;
        });
        RefreshHeader *control = s.calendar->refreshControl();
        QVERIFY(control);
        QCOMPARE(control->title(RefreshState::Idle), QStringLiteral(""));
        QCOMPARE(control->title(RefreshState::Pulling), QStringLiteral(""));
        QCOMPARE(control->title(RefreshState::Refreshing), QStringLiteral(""));
        s.calendar->startPullToRefresh();
        // Starting the refresh runs the callback once and hands it the calendar's own control.
        QCOMPARE(runs, 1);
        QCOMPARE(given, control);
        QVERIFY(control->isRefreshing());
        // Refreshing does not end on its own, even five seconds later; only endRefreshing and a
        // further second of clock time return it to idle.
        Clock::advance(5000);
        QVERIFY(control->isRefreshing());
        control->endRefreshing();
        Clock::advance(1000);
        QVERIFY(!control->isRefreshing());
        // The grid reads no inset before, during or after.
        QCOMPARE(s.calendar->collectionView()->contentInset(), EdgeInsets());
        QCOMPARE(s.calendar->collectionView()->appliedContentInset(), EdgeInsets());
        QCOMPARE(runs, 1);
    }

    void todayOutOfRangeThrows()
    {
        Shown s = showCalendar(true);
        try {
            // 1 January 2018 lies past maximumDate of 16 May 2017, so setToday throws and today
            // keeps its earlier value.
            s.calendar->setToday(QDate(2018, 1, 1));
            QFAIL("no error");
        } catch (const QDCalendarError &error) {
            QCOMPARE(error.name(), QStringLiteral("currentDate out of range"));
        }
        QCOMPARE(s.calendar->today(), QDate(2016, 5, 17));
    }

    void significantTimeChange_data()
    {
        // daysLater sets how far the clock jumps; todayMoves is how many days today should move.
        QTest::addColumn<int>("daysLater");
        QTest::addColumn<int>("todayMoves");
        QTest::newRow("a new day in range") << 1 << 1;
        QTest::newRow("past maximumDate") << 366 << 0;
    }
    void significantTimeChange()
    {
        QFETCH(int, daysLater);
        QFETCH(int, todayMoves);
        // A year from the present day of the application clock, as the schedule page shows it.
        const QDate start = QDCalendar::dayOf(Clock::currentDateTime());
        Shown s = showCalendar(true);
        s.source->first = start;
        // A 365-day range, start through start plus 364, so day 366 lies past maximumDate.
        s.source->last = start.addDays(364);
        s.calendar->reloadData();
        s.calendar->setToday(start);
        const QDateTime now = Clock::currentDateTime();
        // Jumps the clock to one second past midnight of the target day in the calendar's time
        // zone. A day within range moves today by 1, while day 366 is out of range and leaves
        // today at start.
        Clock::advance(now.msecsTo(QDateTime(start.addDays(daysLater), QTime(0, 0, 1), QDCalendar::timeZone())));
        NotificationCenter::defaultCenter().post(QString::fromLatin1(Application::significantTimeChangeNotification));
        QCOMPARE(s.calendar->today(), start.addDays(todayMoves));
    }

    // toMidnight is the time to the next midnight in the calendar's time zone. One millisecond
    // short of it nothing is posted, two more cross it for one post, and a further full day brings
    // a second, so the post is re-armed every day.
    void applicationPostsAtMidnight()
    {
        int posts = 0;
        QObject observer;
        NotificationCenter::defaultCenter().addObserver(
            &observer, QString::fromLatin1(Application::significantTimeChangeNotification),
            [&](const Notification &) { ++posts; });
        const QDateTime now = Clock::currentDateTime().toTimeZone(QDCalendar::timeZone());
        const qint64 toMidnight = now.msecsTo(QDateTime(now.date().addDays(1), QTime(0, 0), QDCalendar::timeZone()));
        Application::shared()->postSignificantTimeChangesAtMidnight(QDCalendar::timeZone());
        Clock::advance(toMidnight - 1);
        QCOMPARE(posts, 0);
        Clock::advance(2);
        QCOMPARE(posts, 1);
        Clock::advance(24 * 3600 * 1000);
        QCOMPARE(posts, 2);
    }

    // Builds three calendars with the schedule look and saves snapshots of floating booking,
    // floating lifted by 133, the picker, the paging month and the week page; grab().save returns
    // false if the file cannot be written, which fails the test.
    void screens()
    {
        Shown s = showCalendar(true);
        scheduleLook(s.calendar);
        s.source->full = {QDate(2016, 5, 27)};
        s.calendar->setLv_PlaceHolder(QList<QDate>{QDate(2016, 5, 21), QDate(2016, 5, 22), QDate(2016, 6, 4)});
        s.calendar->setLv_Confirm(QList<QDate>{QDate(2016, 5, 24), QDate(2016, 5, 27)});
        s.calendar->setLv_Unconfirmed(QList<QDate>{QDate(2016, 5, 25), QDate(2016, 6, 1)});
        s.calendar->enqueueSelectedDate(QDate(2016, 5, 30));
        s.calendar->invalidateLayout();
        s.calendar->reloadData();
        s.calendar->layoutIfNeeded();
        QCoreApplication::processEvents();
        QVERIFY(s.window->grab().save(galleryPath(QStringLiteral("calendar_floating_booking"))));
        s.calendar->bottomMoveUp(133, false);
        QCoreApplication::processEvents();
        QVERIFY(s.window->grab().save(galleryPath(QStringLiteral("calendar_floating_lifted_133"))));

        Shown picker = showCalendar(true);
        scheduleLook(picker.calendar);
        picker.calendar->setHeaderHeight(35);
        picker.calendar->setWeekdayHeight(0);
        picker.calendar->setStandardRowHeight(30);
        picker.calendar->setLv_PlaceHolder(QList<QDate>{QDate(2016, 5, 21), QDate(2016, 5, 22)});
        picker.calendar->invalidateLayout();
        picker.calendar->reloadData();
        picker.calendar->layoutIfNeeded();
        QCoreApplication::processEvents();
        QVERIFY(picker.window->grab().save(galleryPath(QStringLiteral("calendar_picker_look"))));

        Shown paging = showCalendar(false, QSize(375, 667));
        scheduleLook(paging.calendar);
        // -1 restores the automatic weekday height after scheduleLook set 10.
        paging.calendar->setWeekdayHeight(-1);
        paging.calendar->setGeometry(0, 0, 375, 360);
        paging.calendar->layoutIfNeeded();
        QCoreApplication::processEvents();
        QVERIFY(paging.window->grab().save(galleryPath(QStringLiteral("calendar_paging_month"))));
        // The week page is snapped at a height of 120 after switching scope.
        paging.calendar->setScope(QDCalendarScopeWeek);
        paging.calendar->setGeometry(0, 0, 375, 120);
        paging.calendar->layoutIfNeeded();
        QCoreApplication::processEvents();
        QVERIFY(paging.window->grab().save(galleryPath(QStringLiteral("calendar_week_page"))));
    }
};

// QTEST_MAIN supplies main and runs every private slot; the moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestCalendarView)
#include "tst_calendarview.moc"
