/*
 * Drives a calendar placed on a test screen through taps, drags and direct calls, and checks what
 * it selects, which page it shows and what it tells its owner. The Owner records, in order, every
 * question and notice the calendar sends it, so each test can compare the exact sequence of
 * should, select and deselect calls. Fixture builds the screen, attaches the owner as data source
 * and, by default, as delegate, sets today to 17 May 2016 and runs one event pass, so every test
 * starts with a laid-out grid on May 2016. The test then changes settings, reloads where needed,
 * runs events again and acts, through the grid's index paths, on days as they are shown on a given
 * month's page.
 */
#include "platform/collectionview.h"
#include "schedule/calendar/QDCalendar.h"
#include "schedule/calendar/QDCalendarCell.h"
#include "schedule/calendar/QDCalendarCollectionView.h"
#include "gridtouches.h"
#include "testapp.h"

#include <QSignalSpy>
#include <QTest>

namespace {

QString iso(const QDate &day)
{
    return day.toString(Qt::ISODate);
}

// The owner of a calendar under test: a year's range from 17 May 2016, and a log of what it was asked and told.
class Owner : public QObject, public QDCalendarDelegate, public QDCalendarDataSource
{
public:
    QDate minimum{2016, 5, 17};
    QDate maximum{2017, 5, 16};
    // Left empty, shouldSelectDate gives no answer, and the taps rows show that the calendar then
    // selects the day.
    std::optional<bool> answer;
    QStringList heard;
    // Counts calendarCurrentPageDidChange calls. Tests compare differences against a count read
    // before they act, because the setup itself may change the page.
    int pageChanges = 0;

    QDate minimumDateForCalendar(QDCalendar *) override { return minimum; }
    QDate maximumDateForCalendar(QDCalendar *) override { return maximum; }
    std::optional<bool> shouldSelectDate(QDCalendar *, const QDate &date) override
    {
        heard << QStringLiteral("should ") + iso(date);
        return answer;
    }
    void didSelectDate(QDCalendar *, const QDate &date) override { heard << QStringLiteral("select ") + iso(date); }
    void didDeselectDate(QDCalendar *, const QDate &date) override
    {
        heard << QStringLiteral("deselect ") + iso(date);
    }
    void calendarCurrentPageDidChange(QDCalendar *) override { ++pageChanges; }
};

// A screen holding one calendar under the status bar.
struct Fixture
{
    TestApp app;
    ViewController root;
    Owner owner;
    QDCalendar *calendar = nullptr;

    // floating true turns paging off, so months scroll as one vertical list. withOwner false
    // attaches the owner only as data source, keeping the range but removing the delegate.
    explicit Fixture(bool floating = true, bool withOwner = true)
    {
        calendar = new QDCalendar(root.view());
        // y = 20 places the calendar under the status bar of the test screen.
        calendar->setGeometry(0, 20, 375, 500);
        calendar->setPagingEnabled(!floating);
        if (withOwner) {
            calendar->setDataSource(&owner);
            calendar->setDelegate(&owner);
        } else {
            calendar->setDataSource(&owner);
        }
        calendar->setToday(QDate(2016, 5, 17));
        app.setRoot(&root);
        // One event pass lays out the grid so that cells and layout attributes exist before any
        // test looks for them.
        app.processEvents();
    }

    // The index path of the day in the section of the given month (its own month by default).
    IndexPath pathOf(const QDate &day, const QDate &month = QDate())
    {
        // Without a month the day's own section is used. The dereference assumes the day lies in
        // the model's range.
        if (!month.isValid())
            return *calendar->indexPathForDate(day);
        // With a month, the loop searches that month's page for the item that shows the day, which
        // may be a copy from a neighbouring month. If none shows it, the result falls back to the
        // first item of the section.
        const int section = calendar->indexPathForDate(month)->section;
        for (int item = 0; item < calendar->pages().numberOfItems(section); ++item)
            if (calendar->dateForIndexPath(IndexPath(section, item)) == day)
                return IndexPath(section, item);
        return IndexPath(section, 0);
    }

    bool tap(IndexPath path) { return GridTouches::tapItem(app, calendar->collectionView(), path); }

    QStringList selected() const
    {
        QStringList days;
        for (const QDate &day : calendar->selectedDates())
            days << iso(day);
        return days;
    }
};

} // namespace

class TestCalendarSelection : public QObject
{
    Q_OBJECT
private slots:
    // The columns describe one tap sequence: the selection settings, the owner's answer, the days
    // listed as closed, and the expected selection, owner log and toast text.
    void taps_data()
    {
        QTest::addColumn<bool>("multiple");
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<int>("answer"); // -1: the owner does not answer
        QTest::addColumn<QStringList>("closed");
        QTest::addColumn<QStringList>("taps"); // "day" or "day@month": the day as shown on that month's page
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("heard");
        QTest::addColumn<QString>("toast");

        const QStringList none;
        QTest::newRow("single: a second tap moves the selection")
            << false << true << -1 << none << QStringList{"2016-05-20", "2016-05-23"} << QStringList{"2016-05-23"}
            << QStringList{"should 2016-05-20", "select 2016-05-20", "should 2016-05-23", "select 2016-05-23"}
            << QString();
        // With repeat taps off, a second tap on a selected day deselects it without asking the
        // owner again.
        QTest::newRow("single: the repeat tap deselects when repeats are off")
            << false << false << -1 << none << QStringList{"2016-05-20", "2016-05-20"} << none
            << QStringList{"should 2016-05-20", "select 2016-05-20", "deselect 2016-05-20"} << QString();
        // With repeat taps on, the second tap does not deselect. The owner is told of the
        // selection again but not asked again.
        QTest::newRow("single: the repeat tap is told again when repeats are on")
            << false << true << -1 << none << QStringList{"2016-05-20", "2016-05-20"} << QStringList{"2016-05-20"}
            << QStringList{"should 2016-05-20", "select 2016-05-20", "select 2016-05-20"} << QString();
        // Multiple selection keeps the days in tap order, not in date order.
        QTest::newRow("multiple: the days keep their tap order")
            << true << true << -1 << none << QStringList{"2016-05-25", "2016-05-20", "2016-05-23"}
            << QStringList{"2016-05-25", "2016-05-20", "2016-05-23"}
            << QStringList{"should 2016-05-25", "select 2016-05-25", "should 2016-05-20", "select 2016-05-20",
                           "should 2016-05-23", "select 2016-05-23"}
            << QString();
        QTest::newRow("multiple: a second tap on the middle day removes only it")
            << true << true << -1 << none << QStringList{"2016-05-20", "2016-05-23", "2016-05-25", "2016-05-23"}
            << QStringList{"2016-05-20", "2016-05-25"}
            << QStringList{"should 2016-05-20", "select 2016-05-20", "should 2016-05-23", "select 2016-05-23",
                           "should 2016-05-25", "select 2016-05-25", "deselect 2016-05-23"}
            << QString();
        // A "no" from the owner leaves the selection empty and sends no select notice after the
        // question.
        QTest::newRow("an owner answering no changes nothing")
            << false << true << 0 << none << QStringList{"2016-05-20"} << none << QStringList{"should 2016-05-20"}
            << QString();
        // Listing a day as closed does not stop it being selected by a tap.
        QTest::newRow("a closed day in range can be chosen")
            << false << true << -1 << QStringList{"2016-05-20"} << QStringList{"2016-05-20"}
            << QStringList{"2016-05-20"} << QStringList{"should 2016-05-20", "select 2016-05-20"} << QString();
        // 20 May 2017 is on the page of May 2017, which is in range, but the day is after the 16
        // May maximum. The tap is refused before the owner is asked and only the toast is shown.
        QTest::newRow("a day of the page's month after the range is refused with the toast")
            << false << true << -1 << none << QStringList{"2017-05-20"} << none << none
            << QStringLiteral("超出档期365天设置范围");
        QTest::newRow("a day of the page's month before the range is refused with the toast")
            << false << true << -1 << none << QStringList{"2016-05-10"} << none << none
            << QStringLiteral("超出档期365天设置范围");
        // 1 June as shown on May's page is another month's copy in floating mode, so tapping it
        // neither selects nor asks.
        QTest::newRow("another month's day does nothing")
            << false << true << -1 << none << QStringList{"2016-06-01@2016-05-01"} << none << none << QString();
    }
    void taps()
    {
        QFETCH(bool, multiple);
        QFETCH(bool, repeat);
        QFETCH(int, answer);
        QFETCH(QStringList, closed);
        QFETCH(QStringList, taps);
        QFETCH(QStringList, selected);
        QFETCH(QStringList, heard);
        QFETCH(QString, toast);

        Fixture f;
        // -1 keeps the owner silent, 1 answers yes and 0 answers no.
        if (answer >= 0)
            f.owner.answer = answer == 1;
        f.calendar->setAllowsMultipleSelection(multiple);
        f.calendar->setShouldRepeatTapCell(repeat);
        QList<QDate> closedDays;
        for (const QString &day : closed)
            closedDays << QDate::fromString(day, Qt::ISODate);
        // Closed days are set through setLv_PlaceHolder and take effect only after reloadData and
        // an event pass.
        f.calendar->setLv_PlaceHolder(closedDays);
        f.calendar->reloadData();
        f.app.processEvents();

        for (const QString &tap : taps) {
            const QStringList parts = tap.split(QLatin1Char('@'));
            const QDate day = QDate::fromString(parts.first(), Qt::ISODate);
            const QDate month = parts.size() > 1 ? QDate::fromString(parts.last(), Qt::ISODate) : QDate();
            // Each tap has to reach a cell; a failed tap names the tap text that failed.
            QVERIFY2(f.tap(f.pathOf(day, month)), qPrintable(tap));
        }
        QCOMPARE(f.selected(), selected);
        QCOMPARE(f.owner.heard, heard);
        QCOMPARE(f.app.toast(), toast);
    }

    // A closed day that is selected by a tap stays drawn both as a placeholder and as selected
    // after a further reload, when its cell is rebuilt.
    void closedDayStaysDrawnSelected()
    {
        Fixture f;
        f.calendar->setLv_PlaceHolder(QList<QDate>{QDate(2016, 5, 20)});
        f.calendar->reloadData();
        QVERIFY(f.tap(f.pathOf(QDate(2016, 5, 20))));
        f.calendar->reloadData();
        f.app.processEvents();
        auto *cell = qobject_cast<QDCalendarCell *>(
            f.calendar->collectionView()->cellForItemAtIndexPath(f.pathOf(QDate(2016, 5, 20))));
        QVERIFY(cell);
        QVERIFY(cell->dateIsPlaceholder());
        QVERIFY(cell->isCellSelected());
        f.app.screenshot(QStringLiteral("calendar_closed_day_selected"));
    }

    // selectDate does not ask or tell the owner: the first, in-range call leaves the log empty
    // too.
    void selectDateOutOfRangeThrowsBeforeAnyChange()
    {
        Fixture f;
        f.calendar->selectDate(QDate(2016, 5, 20));
        try {
            f.calendar->selectDate(QDate(2017, 5, 17));
            QFAIL("a day after the range was taken");
        } catch (const QDCalendarError &error) {
            // The error is thrown before the selection changes, so the earlier day stays selected
            // alone.
            QCOMPARE(error.name(), QStringLiteral("selectedDate out of range"));
        }
        QCOMPARE(f.selected(), QStringList{"2016-05-20"});
        QVERIFY(f.owner.heard.isEmpty());
    }

    void selectDateDoesNothingWhileSelectionIsOff()
    {
        Fixture f;
        f.calendar->setAllowsSelection(false);
        f.calendar->selectDate(QDate(2016, 5, 20));
        // While selection is off, even an out-of-range day returns quietly rather than throwing.
        f.calendar->selectDate(QDate(2030, 1, 1)); // out of range: still nothing
        QVERIFY(f.calendar->selectedDates().isEmpty());
    }

    void selectDateOfASelectedDayOnlyScrolls()
    {
        Fixture f;
        const QDate august(2016, 8, 10);
        // false keeps the view where it is. The explicit scroll back to 17 May then puts the
        // offset at 0, the top of May.
        f.calendar->selectDate(august, false);
        f.calendar->scrollToDate(QDate(2016, 5, 17));
        f.app.processEvents();
        QCOMPARE(f.calendar->collectionView()->contentOffset().y(), 0.0);

        // The default call on a day that is already selected changes neither the selection nor the
        // log. It only scrolls, placing August's header (section 3, after May, June and July) at
        // the top and making August the current page.
        f.calendar->selectDate(august);
        f.app.processEvents();
        QCOMPARE(f.selected(), QStringList{"2016-08-10"});
        QVERIFY(f.owner.heard.isEmpty());
        const auto header = f.calendar->collectionViewLayout()->layoutAttributesForSupplementaryViewOfKind(
            CollectionElementKindSectionHeader, IndexPath(3, 0));
        QVERIFY(header);
        QCOMPARE(f.calendar->collectionView()->contentOffset().y(), header->frame.top());
        QCOMPARE(f.calendar->currentPage(), QDate(2016, 8, 1));
    }

    void selectionForACopyAsksAndTellsTheOwner_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("heard");
        QTest::newRow("the owner agrees") << 1 << QStringList{"2016-06-02"}
                                          << QStringList{"should 2016-06-02", "select 2016-06-02"};
        QTest::newRow("the owner refuses") << 0 << QStringList{"2016-05-20"} << QStringList{"should 2016-06-02"};
    }
    // The third argument true makes selectDate consult the owner. When the owner refuses, the
    // earlier day stays selected.
    void selectionForACopyAsksAndTellsTheOwner()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, selected);
        QFETCH(QStringList, heard);
        Fixture f(false);
        f.calendar->selectDate(QDate(2016, 5, 20), false);
        f.owner.answer = answer == 1;
        f.calendar->selectDate(QDate(2016, 6, 2), false, true);
        QCOMPARE(f.selected(), selected);
        QCOMPARE(f.owner.heard, heard);
    }

    // In paging mode May's page shows 2 June as a placeholder copy. Selecting and deselecting the
    // real day has to be mirrored on that copy, while the owner is neither asked nor told.
    void theCopyOnANeighbouringPageFollowsItsDay()
    {
        Fixture f(false);
        f.app.processEvents();
        QCOMPARE(f.calendar->currentPage(), QDate(2016, 5, 1));
        const IndexPath copy = f.pathOf(QDate(2016, 6, 2), QDate(2016, 5, 1));
        auto copyCell = [&] {
            return qobject_cast<QDCalendarCell *>(f.calendar->collectionView()->cellForItemAtIndexPath(copy));
        };
        QVERIFY(copyCell());
        QVERIFY(copyCell()->dateIsPlaceholder());
        f.calendar->selectDate(QDate(2016, 6, 2), false);
        QVERIFY(copyCell()->dateIsSelected());
        f.calendar->deselectDate(QDate(2016, 6, 2));
        QVERIFY(!copyCell()->dateIsSelected());
        QVERIFY(f.calendar->selectedDates().isEmpty());
        QVERIFY(f.owner.heard.isEmpty());
    }

    // Leaving multiple selection keeps the day selected last (23 May), not the latest date (25
    // May), and the owner is not told of the days dropped.
    void multipleToSingleKeepsTheLastDay()
    {
        Fixture f;
        f.calendar->setAllowsMultipleSelection(true);
        for (const QDate &day : {QDate(2016, 5, 25), QDate(2016, 5, 20), QDate(2016, 5, 23)})
            f.calendar->selectDate(day, false);
        QCOMPARE(f.selected().size(), 3);
        f.calendar->setAllowsMultipleSelection(false);
        QCOMPARE(f.selected(), QStringList{"2016-05-23"});
        QVERIFY(f.owner.heard.isEmpty());
    }

    // --- Scrolling ---------------------------------------------------------------------------------------------------

    void scrollToDateFarPastTheRangeShowsTheLastPage()
    {
        // A target ten years past the maximum is accepted and the grid stops at its last page: the
        // offset is the content height minus the grid height.
        Fixture f;
        f.calendar->scrollToDate(QDate(2027, 5, 16));
        f.app.processEvents();
        CollectionView *grid = f.calendar->collectionView();
        QCOMPARE(grid->contentOffset().y(), grid->contentSize().height() - grid->height());
        f.app.screenshot(QStringLiteral("calendar_scrolled_to_the_end"));
    }

    // Places the top of July's header (section 2) plus 2 points at the probe depth, which is the
    // smaller of 2.75 row heights and half the grid. The point then falls in the gap above the
    // header, where no item lies.
    void probeInTheGapTakesTheStickyHeadersMonth()
    {
        Fixture f;
        CollectionView *grid = f.calendar->collectionView();
        const auto header = f.calendar->collectionViewLayout()->layoutAttributesForSupplementaryViewOfKind(
            CollectionElementKindSectionHeader, IndexPath(2, 0));
        QVERIFY(header);
        const qreal reach = qMin(2.75 * f.calendar->preferedRowHeight(), grid->height() * 0.5);
        grid->setContentOffset(QPointF(0, header->frame.top() + 2 - reach));
        f.app.processEvents();
        QVERIFY(!grid->indexPathForItemAtPoint(QPointF(grid->width() * 0.5, header->frame.top() + 2)));
        // With no item at the probe point, the page is taken from the sticky header's month, July,
        // and the owner hears of one page change.
        QCOMPARE(f.calendar->currentPage(), QDate(2016, 7, 1));
        QCOMPARE(f.owner.pageChanges, 1);
    }

    void topBounceZoneChangesNothing()
    {
        Fixture f;
        CollectionView *grid = f.calendar->collectionView();
        const QDate before = f.calendar->currentPage();
        // Starts 60 points down inside the grid and drags down 160 points in 16 ms steps, so the
        // grid is pulled past its top.
        const QPoint from = grid->mapTo(f.app.window(), QPoint(180, 60));
        f.app.press(from);
        for (int step = 1; step <= 8; ++step) {
            f.app.advance(16);
            f.app.moveTo(from + QPoint(0, step * 20));
        }
        // The grid is pulled to a negative offset, yet neither the page nor the owner's count
        // changes during the drag or after release.
        QVERIFY(grid->contentOffset().y() < 0);
        QCOMPARE(f.calendar->currentPage(), before);
        QCOMPARE(f.owner.pageChanges, 0);
        f.app.release(from + QPoint(0, 160));
        f.app.processEvents();
        QCOMPARE(f.calendar->currentPage(), before);
    }

    void setCurrentPageOutOfRangeThrows()
    {
        Fixture f;
        try {
            // 16 May 2016 is one day before the 17 May minimum. The error name speaks of
            // currentMonth though the call is setCurrentPage.
            f.calendar->setCurrentPage(QDate(2016, 5, 16));
            QFAIL("a day before the range was taken");
        } catch (const QDCalendarError &error) {
            QCOMPARE(error.name(), QStringLiteral("currentMonth out of range"));
        }
    }

    void setCurrentPageOnThePageShownDoesNothing()
    {
        Fixture f(false);
        f.calendar->setCurrentPage(QDate(2016, 6, 1));
        f.app.processEvents();
        const int before = f.owner.pageChanges;
        CollectionView *grid = f.calendar->collectionView();
        const QPointF offset = grid->contentOffset();
        QSignalSpy announced(f.calendar, &QDCalendar::currentPageChanged);
        // 20 June lies on the June page already shown. The call does not scroll, does not move the
        // page to another day of June, and sends neither the signal nor the delegate notice.
        f.calendar->setCurrentPage(QDate(2016, 6, 20), true);
        f.app.processEvents();
        QCOMPARE(grid->contentOffset(), offset);
        QCOMPARE(f.calendar->currentPage(), QDate(2016, 6, 1));
        QCOMPARE(announced.size(), 0);
        QCOMPARE(f.owner.pageChanges, before);
    }

    // Each row drags left by firstMove over five steps, then by lastMove over three more before
    // release, all in 16 ms steps.
    void pagingDragsTurnPagesOnlyForward_data()
    {
        QTest::addColumn<int>("firstMove");
        QTest::addColumn<int>("lastMove");
        QTest::addColumn<QDate>("page");
        QTest::addColumn<int>("changes");
        // A drag of 240 points to the left passes half of the 375-point page, so the page turns to
        // July.
        QTest::newRow("a drag to the left past half a page turns it") << -120 << -120 << QDate(2016, 7, 1) << 1;
        // 180 points left and then 120 back ends 60 points left while moving right, so the page
        // snaps back to June and no change is reported.
        QTest::newRow("a fling back after moving left stays") << -180 << 120 << QDate(2016, 6, 1) << 0;
    }
    void pagingDragsTurnPagesOnlyForward()
    {
        QFETCH(int, firstMove);
        QFETCH(int, lastMove);
        QFETCH(QDate, page);
        QFETCH(int, changes);
        Fixture f(false);
        f.calendar->setCurrentPage(QDate(2016, 6, 1));
        f.app.processEvents();
        QCOMPARE(f.calendar->currentPage(), QDate(2016, 6, 1));
        const int before = f.owner.pageChanges;
        CollectionView *grid = f.calendar->collectionView();
        const QPoint from = grid->mapTo(f.app.window(), QPoint(250, 100));
        const QPoint middle = from + QPoint(firstMove, 0);
        f.app.press(from);
        for (int step = 1; step <= 5; ++step) {
            f.app.advance(16);
            f.app.moveTo(from + QPoint(firstMove * step / 5, 0));
        }
        for (int step = 1; step <= 3; ++step) {
            f.app.advance(16);
            f.app.moveTo(middle + QPoint(lastMove * step / 3, 0));
        }
        f.app.release(middle + QPoint(lastMove, 0));
        f.app.processEvents();
        QCOMPARE(f.calendar->currentPage(), page);
        QCOMPARE(f.owner.pageChanges - before, changes);
    }

    void aQuickShortFlickTurnsThePage()
    {
        Fixture f(false);
        f.calendar->setCurrentPage(QDate(2016, 6, 1));
        f.app.processEvents();
        const int before = f.owner.pageChanges;
        const QPoint from = f.calendar->collectionView()->mapTo(f.app.window(), QPoint(250, 100));
        // Only 60 points left, well short of half a page, but at 1.5 points per millisecond. Speed
        // alone turns the page.
        GridTouches::dragWithVelocity(f.app, from, QPoint(-60, 0), QPointF(-1.5, 0));
        QCOMPARE(f.calendar->currentPage(), QDate(2016, 7, 1));
        QCOMPARE(f.owner.pageChanges - before, 1);
        // July is the third page of 375 points, so the grid stops at 2 × 375.
        QCOMPARE(f.calendar->collectionView()->contentOffset().x(), 2 * 375.0);
    }

    // --- Scope -------------------------------------------------------------------------------------------------------

    void weekToMonthFromAStraddlingWeekTakesTheLaterMonth()
    {
        // Starts in week scope on the week straddling May and June.
        Fixture f(false);
        f.calendar->setScope(QDCalendarScopeWeek, false);
        f.app.processEvents();
        f.calendar->setCurrentPage(QDate(2016, 5, 30)); // the week of Sunday 29 May .. Saturday 4 June
        f.app.processEvents();
        // In week scope the current page is the week's first day, Sunday 29 May, even though the
        // 30th was asked for.
        QCOMPARE(f.calendar->currentPage(), QDate(2016, 5, 29));
        QSignalSpy announced(f.calendar, &QDCalendar::scopeChanged);
        f.calendar->setScope(QDCalendarScopeMonth, false);
        f.app.processEvents();
        QCOMPARE(announced.size(), 1);
        // Going back to month scope from a week that spans two months opens the later month, June,
        // and sends scopeChanged once.
        QCOMPARE(f.calendar->currentPage(), QDate(2016, 6, 1));
    }

    // Rows cover both scroll directions, switched at once, and the vertical one also animated.
    // advance(400) lets the animation finish before the checks.
    void weekToMonthLaysOutMonthPages_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("animated");
        QTest::newRow("horizontal, at once") << int(QDCalendarScrollDirectionHorizontal) << false;
        QTest::newRow("vertical, at once") << int(QDCalendarScrollDirectionVertical) << false;
        QTest::newRow("vertical, animated") << int(QDCalendarScrollDirectionVertical) << true;
    }
    void weekToMonthLaysOutMonthPages()
    {
        QFETCH(int, direction);
        QFETCH(bool, animated);
        Fixture f(false);
        f.calendar->setScrollDirection(QDCalendarScrollDirection(direction));
        f.app.processEvents();
        f.calendar->setScope(QDCalendarScopeWeek, false);
        f.app.processEvents();
        f.calendar->setCurrentPage(QDate(2016, 6, 12));
        f.app.processEvents();
        f.calendar->setScope(QDCalendarScopeMonth, animated);
        f.app.advance(400);
        f.app.processEvents();
        QCOMPARE(int(f.calendar->collectionViewLayout()->scrollDirection()), direction);
        QCOMPARE(f.calendar->collectionView()->numberOfSections(), f.calendar->pages().numberOfSections());
        // After the switch the grid has the model's month sections again, with the 42 items of a
        // paging month page.
        QCOMPARE(f.calendar->collectionView()->numberOfItemsInSection(0), 42);
    }

    // The calendar gets its scope before it has a parent or a size. The week scope has to survive
    // the first layout and give a horizontal grid with one section per model week.
    void weekScopeBeforeAWindowComesAtTheFirstLayout()
    {
        TestApp app;
        Owner owner;
        auto *calendar = new QDCalendar;
        calendar->setDataSource(&owner);
        calendar->setToday(QDate(2016, 5, 17));
        calendar->setScope(QDCalendarScopeWeek);
        QCOMPARE(calendar->scope(), QDCalendarScopeWeek);
        ViewController root;
        calendar->setParent(root.view());
        calendar->setGeometry(0, 20, 375, 300);
        app.setRoot(&root);
        app.processEvents();
        QCOMPARE(calendar->scope(), QDCalendarScopeWeek);
        QCOMPARE(calendar->collectionViewLayout()->scrollDirection(),
                 CollectionViewFlowLayout::ScrollDirection::Horizontal);
        QCOMPARE(calendar->collectionView()->numberOfSections(), calendar->pages().numberOfSections());
        const int weekHeight = qRound(calendar->sizeThatFits(QSizeF(375, 300)).height());
        // The mask is exactly as tall as sizeThatFits gives for a week, rounded to whole pixels.
        QCOMPARE(calendar->maskRect().height(), weekHeight);
        // The owner fits the calendar to the week, as a screen does when it hears of the change.
        calendar->resize(375, weekHeight);
        app.processEvents();
        app.screenshot(QStringLiteral("calendar_week_scope"));
    }

    // Without a delegate nobody resizes the calendar during the animated change. It still ends in
    // month scope with the grid at the top, June as the page, and the bottom border at the fitted
    // month height or the calendar's own height, whichever is smaller.
    void animatedScopeChangeWithASilentDelegateEndsInPlace()
    {
        Fixture f(false, false);
        f.calendar->setScope(QDCalendarScopeWeek, false);
        f.app.processEvents();
        f.calendar->setCurrentPage(QDate(2016, 6, 12));
        f.app.processEvents();
        f.calendar->setScope(QDCalendarScopeMonth, true);
        f.app.advance(400);
        f.app.processEvents();
        QCOMPARE(f.calendar->scope(), QDCalendarScopeMonth);
        QCOMPARE(f.calendar->collectionView()->y(), 0);
        const int edge = qRound(f.calendar->sizeThatFits(QSizeF(375, 500), QDCalendarScopeMonth).height());
        QCOMPARE(f.calendar->bottomBorder()->y(), qMin(edge, f.calendar->height()));
        QCOMPARE(f.calendar->currentPage(), QDate(2016, 6, 1));
    }
};

QTEST_MAIN(TestCalendarSelection)
#include "tst_calendarselection.moc"
