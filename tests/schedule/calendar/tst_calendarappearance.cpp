// The calendar's appearance: its defaults, what each setter refreshes on screen (and what it leaves alone), the
// older names, the text adjustment and the calendar's shortcuts to it.
#include "platform/device.h"
#include "platform/fonts.h"
#include "schedule/calendar/QDCalendar.h"
#include "schedule/calendar/QDCalendarCell.h"
#include "testapp.h"

#include <QLabel>

namespace {

// Counts the refreshes the appearance asks of the calendar's weekday labels and headers.
class CountingCalendar : public QDCalendar
{
public:
    // Each counter goes up once per refresh the appearance asks for. The overrides below replace
    // the real refresh, so nothing else happens.
    int weekdaySymbols = 0;
    int headers = 0;
    void invalidateWeekdaySymbols() override { ++weekdaySymbols; }
    void invalidateHeaders() override { ++headers; }
};

// A cell on the calendar, laid out once.
QDCalendarCell *addCell(QDCalendar *calendar, const QDate &date)
{
    auto *cell = new QDCalendarCell(calendar);
    // The 53 by 49 frame is what shapeSetterReshapesTheVisibleCells expects the rectangle path to
    // cover.
    cell->setGeometry(0, 0, 53, 49);
    cell->setCalendar(calendar);
    cell->setDate(date);
    cell->setDateInSameMonth(true);
    cell->setDateIsSelected(true);
    // Configured once, so the cell already shows the appearance's colours before a test swaps in a
    // sentinel.
    cell->configureCell();
    return cell;
}

// A colour no setter here produces. A fill still equal to it proves the cell was not refreshed.
const QColor kSentinel(1, 2, 3);

} // namespace

class TestCalendarAppearance : public QObject
{
    Q_OBJECT

private slots:
    // Hands overrideModel an empty name after each test, so the model set by textAdjustment does
    // not carry into the next test.
    void cleanup() { Device::overrideModel(QString()); }

    void defaults_data()
    {
        QTest::addColumn<QColor>("actual");
        QTest::addColumn<QColor>("expected");
        // The calendar is built while the rows are made, so each row carries the colour already
        // read, not the getter.
        QDCalendar calendar;
        const QDCalendarAppearance *a = calendar.appearance();
        QTest::newRow("confirmed") << a->confirmColor() << QColor(252, 123, 101);
        QTest::newRow("awaiting confirmation") << a->unconfirmedColor() << QColor(255, 162, 0);
        QTest::newRow("selection") << a->selectionColor() << QColor(31, 119, 219);
        QTest::newRow("today") << a->todayColor() << QColor(198, 51, 42);
        // An invalid QColor here means the state has no colour of its own.
        QTest::newRow("confirmed selected: none") << a->confirmSelectionColor() << QColor();
        QTest::newRow("awaiting selected: none") << a->unconfirmedSelectionColor() << QColor();
        QTest::newRow("today selected: none") << a->todaySelectionColor() << QColor();
        QTest::newRow("default border: none") << a->borderDefaultColor() << QColor();
        QTest::newRow("selected border: none") << a->borderSelectionColor() << QColor();
        QTest::newRow("confirmed number") << a->titleConfirmColor() << QColor(Qt::white);
        QTest::newRow("awaiting number") << a->titleUnconfirmedColor() << QColor(Qt::white);
        QTest::newRow("confirmed subtitle") << a->subtitleConfirmColor() << QColor(Qt::white);
        QTest::newRow("awaiting subtitle") << a->subtitleUnconfirmedColor() << QColor(Qt::white);
        QTest::newRow("event dot") << a->eventColor() << QColor(31, 119, 219, 191);
        QTest::newRow("weekday symbols") << a->weekdayTextColor() << QColor(14, 69, 221);
    }

    void defaults()
    {
        QFETCH(QColor, actual);
        QFETCH(QColor, expected);
        QCOMPARE(actual, expected);
    }

    void otherDefaults()
    {
        QDCalendar calendar;
        const QDCalendarAppearance *a = calendar.appearance();
        QCOMPARE(a->titleFontSize(), 13.5);
        QCOMPARE(a->preferredHeaderTitleFontSize(), 16.5);
        QCOMPARE(a->headerDateFormat(), QStringLiteral("MMMM yyyy"));
        QCOMPARE(a->cellShape(), QDCalendarCellShapeCircle);
        QCOMPARE(a->caseOptions(), QDCalendarCaseOptions(0));
        QVERIFY(a->adjustsFontSizeToFitContentSize());
        QVERIFY(a->borderColors().isEmpty());
        QCOMPARE(a->titleFontName(), Fonts::textFamily());
    }

    // Setting an invalid colour drops the state from backgroundColors instead of storing it. A
    // later setter for another state does not bring it back.
    void settingNoneRemovesTheKey()
    {
        QDCalendar calendar;
        QDCalendarAppearance *a = calendar.appearance();
        a->setConfirmColor(QColor());
        QVERIFY(!a->backgroundColors().contains(QDCalendarCellStateConfirm));
        a->setUnconfirmedColor(Qt::green);
        QCOMPARE(a->unconfirmedColor(), QColor(Qt::green));
        QVERIFY(!a->confirmColor().isValid());
    }

    void colourSettersAlwaysRefreshTheVisibleCells()
    {
        QDCalendar calendar;
        calendar.resize(375, 300);
        // One visible and one hidden cell, to tell which cells a colour setter refreshes.
        QDCalendarCell *shown = addCell(&calendar, QDate(2016, 5, 17));
        QDCalendarCell *hidden = addCell(&calendar, QDate(2016, 5, 18));
        hidden->hide();
        shown->backgroundLayer()->setFillColor(kSentinel);
        hidden->backgroundLayer()->setFillColor(kSentinel);
        QDCalendarAppearance *a = calendar.appearance();
        // Passing the colour it already holds still refreshes the visible cell, which is why the
        // sentinel is replaced below.
        a->setSelectionColor(a->selectionColor()); // the same colour: refreshed all the same
        QCOMPARE(shown->backgroundLayer()->fillColor(), QColor(31, 119, 219));
        QCOMPARE(hidden->backgroundLayer()->fillColor(), kSentinel); // off screen: read when it is filled again
    }

    void fontSetterChangesOnlyWhatDiffers()
    {
        QDCalendar calendar;
        QDCalendarCell *cell = addCell(&calendar, QDate(2016, 5, 17));
        QDCalendarAppearance *a = calendar.appearance();
        const QFont sentinel(QStringLiteral("Sentinel"));
        cell->titleLabel()->setFont(sentinel);

        // The same font is compared first and changes nothing, so the label keeps the sentinel
        // family.
        a->setTitleFont(a->titleFont());
        QCOMPARE(cell->titleLabel()->font().family(), sentinel.family()); // nothing refreshed

        a->setTitleFont(Fonts::system(15));
        QCOMPARE(a->titleFontSize(), 15.0);
        // The preferred size keeps its default of 13.5 even though the set font is 15.
        QCOMPARE(a->preferredTitleFontSize(), 13.5);
        QCOMPARE(cell->titleLabel()->font().pixelSize(), 15);

        a->setTitleTextSize(17); // the older name goes through the same setter
        QCOMPARE(a->titleTextSize(), 17.0);
        QCOMPARE(cell->titleLabel()->font().pixelSize(), 17);
    }

    void olderSizeNamesKeepTheExactSizeAndTheName()
    {
        QDCalendar calendar;
        QDCalendarCell *cell = addCell(&calendar, QDate(2016, 5, 17));
        QDCalendarAppearance *a = calendar.appearance();
        a->setSubtitleFontName(QStringLiteral("Custom-Bold"));
        const QFont sentinel(QStringLiteral("Sentinel"));
        cell->titleLabel()->setFont(sentinel);

        a->setTitleTextSize(13.5); // the stored size: nothing refreshed
        QCOMPARE(cell->titleLabel()->font().family(), sentinel.family());

        a->setTitleTextSize(14); // drawn alike, yet another size
        QCOMPARE(a->titleFontSize(), 14.0);
        QCOMPARE(cell->titleLabel()->font().pixelSize(), 14);

        a->setSubtitleTextSize(10.5);
        QCOMPARE(a->subtitleTextSize(), 10.5);
        // Changing the subtitle size keeps the font name set earlier instead of resetting it to
        // the default family.
        QCOMPARE(a->subtitleFontName(), QStringLiteral("Custom-Bold"));
    }

    void veryShortWeekdaySymbols()
    {
        CountingCalendar calendar;
        QDCalendarAppearance *a = calendar.appearance();
        // 33 is 32 plus 1. Setting the options turns on very short symbols and refreshes the
        // weekday symbols and the headers once each.
        a->setCaseOptions(33);
        QCOMPARE(calendar.weekdaySymbols, 1);
        QCOMPARE(calendar.headers, 1);
        QVERIFY(a->useVeryShortWeekdaySymbols());

        a->setUseVeryShortWeekdaySymbols(false);
        // Clearing very short symbols removes only bit 32, leaving 1.
        QCOMPARE(a->caseOptions(), QDCalendarCaseOptions(1));
        QCOMPARE(calendar.weekdaySymbols, 1); // the bits were cleared in place: nothing to refresh
        QCOMPARE(calendar.headers, 1);

        a->setUseVeryShortWeekdaySymbols(true);
        // Turning it back on restores bit 32, giving 33, and counts a second refresh of each.
        QCOMPARE(a->caseOptions(), QDCalendarCaseOptions(33));
        QCOMPARE(calendar.weekdaySymbols, 2);
        QCOMPARE(calendar.headers, 2);

        a->setHeaderDateFormat(QStringLiteral("yyyy年MM月"));
        a->setHeaderDateFormat(QStringLiteral("yyyy年MM月"));
        // The second set with the same format adds nothing, so the count goes from 2 to 3, not 4.
        QCOMPARE(calendar.headers, 3);
    }

    void shapeSetterReshapesTheVisibleCells()
    {
        QDCalendar calendar;
        QDCalendarCell *cell = addCell(&calendar, QDate(2016, 5, 17));
        QDCalendarAppearance *a = calendar.appearance();
        // Style 1 reads back as the rectangle shape, and the visible cell's path is rebuilt at
        // once.
        a->setCellStyle(1);
        QCOMPARE(a->cellShape(), QDCalendarCellShapeRectangle);
        QCOMPARE(cell->backgroundLayer()->path().boundingRect(), QRectF(0, 0, 53, 49));
        QVERIFY(cell->backgroundLayer()->path().contains(QPointF(1, 1))); // a corner: a rectangle, not an oval
    }

    void textAdjustment_data()
    {
        QTest::addColumn<bool>("paging");
        QTest::addColumn<QString>("model");
        QTest::addColumn<double>("title");
        QTest::addColumn<double>("subtitle");
        QTest::addColumn<double>("header");
        QTest::addColumn<double>("weekday");
        // The expected preferred sizes after adjustTitleIfNecessary, for a 300-high grid, by
        // paging mode and device model.
        QTest::newRow("paging, month, 300 high") << true << "iPhone" << 15.083 << 10.278 << 18.854 << 15.083;
        QTest::newRow("floating on a phone") << false << "iPhone" << 13.5 << 10.0 << 20.0 << 14.0;
        QTest::newRow("floating on an iPad") << false << "iPad" << 17.55 << 11.5 << 24.75 << 17.55;
    }

    void textAdjustment()
    {
        QFETCH(bool, paging);
        QFETCH(QString, model);
        QFETCH(double, title);
        QFETCH(double, subtitle);
        QFETCH(double, header);
        QFETCH(double, weekday);
        // The model is overridden before the calendar is built; cleanup clears it afterwards.
        Device::overrideModel(model);
        QDCalendar calendar;
        // No title strip and no weekday row: the day grid takes the calendar's whole 300 points.
        calendar.setHeaderHeight(0);
        calendar.setWeekdayHeight(0);
        calendar.resize(375, 300);
        calendar.setPagingEnabled(paging);
        calendar.show();
        calendar.layoutIfNeeded();
        // The grid height is checked first, so the expected sizes are known to come from 300
        // points.
        QCOMPARE(calendar.collectionViewHeight(), 300.0);
        QDCalendarAppearance *a = calendar.appearance();
        a->adjustTitleIfNecessary();
        // Compared to three decimals. For example, 15.0834 and 15.083 both round to 15083 once
        // multiplied by 1000.
        QCOMPARE(qRound(a->preferredTitleFontSize() * 1000), qRound(title * 1000));
        QCOMPARE(qRound(a->preferredSubtitleFontSize() * 1000), qRound(subtitle * 1000));
        QCOMPARE(qRound(a->preferredHeaderTitleFontSize() * 1000), qRound(header * 1000));
        QCOMPARE(qRound(a->preferredWeekdayFontSize() * 1000), qRound(weekday * 1000));
    }

    void shortcutsReadAndWriteTheAppearance()
    {
        QDCalendar calendar;
        QDCalendarAppearance *a = calendar.appearance();
        calendar.setCellStyle(1);
        // The style and shape shortcuts read one value: style 1 reads back as shape 1, and shape 0
        // as style 0.
        QCOMPARE(calendar.cellShape(), quint64(1));
        calendar.setCellShape(0);
        QCOMPARE(calendar.cellStyle(), qint64(0));
        a->setTitleTodayColor(Qt::red);
        QCOMPARE(calendar.titleTodayColor(), QColor(Qt::red));
        // The calendar's older switch writes the appearance's flag, and the calendar's own getter
        // reads the same flag.
        calendar.setAutoAdjustTitleSize(false);
        QVERIFY(!a->adjustsFontSizeToFitContentSize());
        QVERIFY(!calendar.adjustsFontSizeToFitContentSize());
        calendar.setHeaderDateFormat(QStringLiteral("yyyy年MM月"));
        QCOMPARE(a->headerDateFormat(), QStringLiteral("yyyy年MM月"));
        calendar.setUseVeryShortWeekdaySymbols(true);
        // From the default options of 0, the shortcut sets only bit 32.
        QCOMPARE(a->caseOptions(), QDCalendarCaseOptions(32));
        calendar.setSubtitleTextSize(7);
        QCOMPARE(a->subtitleFontSize(), 7.0);
        calendar.setFakedSelectedDay(5);
        QCOMPARE(a->fakedSelectedDay(), qint64(5));
    }
};

QTEST_MAIN(TestCalendarAppearance)
#include "tst_calendarappearance.moc"
