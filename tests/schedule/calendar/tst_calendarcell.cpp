// The booking calendar's day cell: its colours for every state, its label and layer geometry, the bounce of a
// selection, reuse, the event dot that hangs below it, and a gallery of every state in the looks of the schedule page
// and the shooting-date picker.
#include "platform/clock.h"
#include "platform/fonts.h"
#include "schedule/calendar/QDCalendar.h"
#include "schedule/calendar/QDCalendarCell.h"
#include "testapp.h"

#include <QLabel>
#include <QPainter>

namespace {

const QDate kToday(2016, 5, 17); // a Tuesday
// The brand colour the looks and the colour table give to today's number.
const QColor kBrand(246, 98, 72);
const QColor kPickerSelection = QColor::fromRgbF(0.965f, 0.384f, 0.282f);

QColor grey(float level)
{
    // Equal red, green and blue in the 0 to 1 range, e.g. 0.2 gives a dark grey.
    return QColor::fromRgbF(level, level, level);
}

QColor labelColor(const QLabel *label)
{
    // Read from the palette's WindowText, which is where the cell puts the number's colour.
    return label->palette().color(QPalette::WindowText);
}

// The flags of one day, as the calendar fills them.
enum DayFlag { Confirm = 1, Unconfirmed = 2, Placeholder = 4, Close = 8, OtherMonth = 16, Selected = 32 };
// For the colour table: the grid alone has the day selected, not the calendar's list of dates.
constexpr int Grid = 64;

// A null subtitle is none; a selected day is selected in the grid too.
void fill(QDCalendarCell *cell, QDCalendar *calendar, const QDate &date, int flags, const QString &subtitle = QString())
{
    cell->setCalendar(calendar);
    cell->setDate(date);
    cell->setDateIsconfirm(flags & Confirm);
    cell->setDateIsUnconfirmed(flags & Unconfirmed);
    cell->setDateIsPlaceholder(flags & Placeholder);
    cell->setDateIsClose(flags & Close);
    cell->setDateInSameMonth(!(flags & OtherMonth));
    cell->setDateIsSelected(flags & Selected);
    // Selected sets the grid selection as well as the date flag. colours() then overwrites the
    // grid selection with the Grid bit alone.
    cell->setSelected(flags & Selected);
    cell->setSubtitle(subtitle);
    // A day of another month has its number hidden by the calendar.
    cell->setPreferedTitleDefaultColor(flags & OtherMonth ? QColor(Qt::transparent) : QColor());
}

// The schedule page's calendar look.
void scheduleLook(QDCalendarAppearance *a)
{
    // Both looks use options 33 and the same fonts. They differ in the selection colour, the
    // subtitle selection and confirm colours, and the schedule look's own subtitle font.
    a->setCaseOptions(33);
    a->setSelectionColor(QColor::fromRgbF(0.298f, 0.306f, 0.322f));
    a->setWeekdayTextColor(grey(0.2f));
    a->setSubtitleSelectionColor(Qt::white);
    a->setSubtitleConfirmColor(Qt::white);
    a->setSubtitleFont(Fonts::system(7));
    a->setTitleDefaultColor(Qt::black);
    a->setTitleFont(Fonts::system(15));
    a->setHeaderTitleColor(grey(0.733f));
    a->setHeaderTitleFont(Fonts::system(15));
    a->setHeaderDateFormat(QStringLiteral("yyyy年MM月"));
    a->setTodayColor(Qt::white);
    a->setTitleTodayColor(kBrand);
    a->setTitlePlaceholderColor(grey(0.827f));
    a->setBorderDefaultColor(grey(0.914f));
}

// The shooting-date picker's.
void pickerLook(QDCalendarAppearance *a)
{
    a->setCaseOptions(33);
    a->setSelectionColor(kPickerSelection);
    a->setSubtitleSelectionColor(kBrand);
    a->setWeekdayTextColor(grey(0.2f));
    a->setTitleDefaultColor(Qt::black);
    a->setHeaderTitleColor(grey(0.733f));
    a->setTodayColor(Qt::white);
    a->setTitleTodayColor(kBrand);
    a->setSubtitleConfirmColor(QColor::fromRgbF(0.969f, 0.361f, 0.251f));
    a->setSubtitleFont(Fonts::system(7));
    a->setHeaderTitleFont(Fonts::system(15));
    a->setHeaderDateFormat(QStringLiteral("yyyy年MM月"));
    a->setTitleFont(Fonts::system(15));
    a->setTitlePlaceholderColor(grey(0.827f));
    a->setBorderDefaultColor(grey(0.914f));
}

} // namespace

class TestCalendarCell : public QObject
{
    Q_OBJECT

private slots:
    void colours_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("flags");
        // handedSelection goes to setPreferedSelectionColor; an invalid colour means none is
        // handed. tweak names one appearance change made before the cell is built.
        QTest::addColumn<QColor>("handedSelection");
        QTest::addColumn<QString>("tweak");
        QTest::addColumn<QColor>("background"); // invalid: hidden
        QTest::addColumn<QColor>("stroke");
        QTest::addColumn<QColor>("title");
        const QDate plain(2016, 5, 18);
        const QColor white(Qt::white);
        const QColor none;
        QTest::newRow("awaiting") << plain << int(Unconfirmed) << none << "" << QColor(255, 162, 0) << none << white;
        // A selection colour handed to the cell wins over the appearance's selection colour.
        QTest::newRow("awaiting selected, a selection colour handed")
            << plain << int(Unconfirmed | Selected) << kPickerSelection << "" << kPickerSelection << none << white;
        QTest::newRow("awaiting selected, nothing handed")
            << plain << int(Unconfirmed | Selected) << none << "" << QColor(31, 119, 219) << none << white;
        // The key65 tweak sets the awaiting-selected colour, which wins over the common selection
        // colour.
        QTest::newRow("awaiting selected with its own colour")
            << plain << int(Unconfirmed | Selected) << none << "key65" << QColor(Qt::darkYellow) << none << white;
        QTest::newRow("confirmed") << plain << int(Confirm) << none << "" << QColor(252, 123, 101) << none << white;
        QTest::newRow("confirmed today keeps a white number")
            << kToday << int(Confirm) << none << "" << QColor(252, 123, 101) << none << white;
        // no32 removes the confirmed colour, so a day both confirmed and awaiting falls to the
        // awaiting orange.
        QTest::newRow("confirmed without its colour falls to the next state")
            << plain << int(Confirm | Unconfirmed) << none << "no32" << QColor(255, 162, 0) << none << white;
        QTest::newRow("both bookings take the confirmed colours")
            << plain << int(Confirm | Unconfirmed) << none << "" << QColor(252, 123, 101) << none << white;
        QTest::newRow("closed day of its month")
            << plain << int(Placeholder | Close) << none << "" << QColor::fromRgbF(0.969f, 0.969f, 0.969f) << none
            << QColor::fromRgbF(2.0f / 3, 2.0f / 3, 2.0f / 3);
        QTest::newRow("closed day selected")
            << plain << int(Placeholder | Close | Selected) << none << "" << QColor(31, 119, 219) << none << white;
        // The background stays hidden even though Confirm is set, and the number stays transparent
        // as fill set it.
        QTest::newRow("another month's day shows no background")
            << plain << int(Placeholder | OtherMonth | Confirm) << none << "" << none << none
            << QColor(Qt::transparent);
        QTest::newRow("another month's today")
            << kToday << int(Placeholder | OtherMonth) << none << "" << none << none << kBrand;
        QTest::newRow("today") << kToday << 0 << none << "" << none << none << kBrand;
        // Today's number turns white only when the grid selects it. A row selected by date alone
        // keeps the brand number below.
        QTest::newRow("today selected in the grid")
            << kToday << int(Selected | Grid) << none << "" << QColor(31, 119, 219) << none << white;
        QTest::newRow("today selected by date only keeps the brand number")
            << kToday << int(Selected) << none << "" << QColor(31, 119, 219) << none << kBrand;
        QTest::newRow("plain day") << plain << 0 << none << "" << none << none << QColor(Qt::black);
        QTest::newRow("weekend without its own colour takes the normal one")
            << QDate(2016, 5, 21) << 0 << none << "" << none << none << QColor(Qt::black);
        QTest::newRow("weekend with its own colour")
            << QDate(2016, 5, 22) << 0 << none << "weekend" << none << none << QColor(Qt::red);
        // With a default border colour set, a plain day's background shows as transparent with a
        // grey stroke.
        QTest::newRow("a border colour shows a plain day's background")
            << plain << 0 << none << "border" << QColor(Qt::transparent) << grey(0.914f) << QColor(Qt::black);
    }

    void colours()
    {
        QFETCH(QDate, date);
        QFETCH(int, flags);
        QFETCH(QColor, handedSelection);
        QFETCH(QString, tweak);
        QFETCH(QColor, background);
        QFETCH(QColor, stroke);
        QFETCH(QColor, title);
        QDCalendar calendar;
        calendar.setToday(kToday);
        QDCalendarAppearance *a = calendar.appearance();
        if (tweak == QLatin1String("key65"))
            a->setUnconfirmedSelectionColor(Qt::darkYellow);
        if (tweak == QLatin1String("no32"))
            a->setConfirmColor(QColor());
        if (tweak == QLatin1String("weekend"))
            a->setTitleWeekendColor(Qt::red);
        if (tweak == QLatin1String("border"))
            a->setBorderDefaultColor(grey(0.914f));

        QDCalendarCell cell;
        cell.resize(53, 49);
        // Grid is stripped before fill, and setSelected afterwards replaces fill's grid selection.
        // A row with Selected but no Grid therefore ends unselected in the grid.
        fill(&cell, &calendar, date, flags & ~Grid);
        cell.setSelected(flags & Grid);
        cell.setPreferedSelectionColor(handedSelection);
        cell.configureCell();

        QCOMPARE(cell.backgroundLayer()->isHidden(), !background.isValid());
        if (background.isValid())
            QCOMPARE(cell.backgroundLayer()->fillColor(), background);
        // The stroke is checked only when the background is visible; a hidden layer's stroke is
        // not asserted.
        if (!cell.backgroundLayer()->isHidden())
            QCOMPARE(cell.backgroundLayer()->strokeColor(), stroke);
        QCOMPARE(labelColor(cell.titleLabel()), title);
    }

    void fullDayGeometry()
    {
        QDCalendar calendar;
        QDCalendarCell cell;
        cell.resize(53, 49);
        fill(&cell, &calendar, QDate(2016, 5, 18), Confirm, QStringLiteral("已满"));
        cell.setHasEvent(true);
        cell.configureCell();
        // The number spans the whole cell, and the subtitle takes the bottom 14 rows from y 35,
        // which reaches the cell's 49.
        QCOMPARE(cell.titleLabel()->geometry(), QRect(0, 0, 53, 49));
        QCOMPARE(cell.subtitleLabel()->geometry(), QRect(0, 35, 53, 14));
        QVERIFY(!cell.subtitleLabel()->isHidden());
        QCOMPARE(cell.titleLabel()->text(), QStringLiteral("18"));
        const QRectF dot = cell.eventLayer()->frame();
        // Compared to two decimals: the dot is 6.78 wide and its top is at 50.39, below the cell's
        // 49-point height.
        QCOMPARE(qRound(dot.width() * 100), 678);
        QCOMPARE(qRound(dot.top() * 100), 5039);
        QVERIFY(!cell.eventLayer()->isHidden());
        // The accessible name is the day number and the subtitle, joined by a space.
        QCOMPARE(cell.accessibleName(), QStringLiteral("18 已满"));
    }

    void subtitleChangesMoveTheLabelsOnlyWhenOneIsEmpty()
    {
        QDCalendar calendar;
        QDCalendarCell cell;
        cell.resize(53, 49);
        fill(&cell, &calendar, QDate(2016, 5, 18), 0);
        // A null and an empty subtitle both count as none, so the frames laid out next are those
        // of a day without a subtitle.
        cell.setSubtitle(QString());
        cell.setSubtitle(QStringLiteral(""));
        cell.configureCell();
        const QRect stray(1, 1, 1, 1);

        cell.subtitleLabel()->setGeometry(stray);
        cell.setSubtitle(QStringLiteral("已满"));
        // Going from no subtitle to text flags the frames for adjusting, and layoutIfNeeded puts
        // the subtitle back in place.
        QVERIFY(cell.needsAdjustingViewFrame());
        cell.layoutIfNeeded();
        QCOMPARE(cell.subtitleLabel()->geometry(), QRect(0, 35, 53, 14));

        cell.subtitleLabel()->setGeometry(stray);
        cell.setSubtitle(QStringLiteral("满"));
        QVERIFY(!cell.needsAdjustingViewFrame());
        cell.configureCell();
        QCOMPARE(cell.subtitleLabel()->geometry(), stray); // text to text: frames stay as they are

        // Going from text back to empty moves the frames again, unlike the text-to-text change
        // above.
        cell.setSubtitle(QStringLiteral(""));
        cell.configureCell();
        QCOMPARE(cell.subtitleLabel()->geometry(), QRect(0, 35, 53, 14));
    }

    void rectangleCoversTheCell()
    {
        QDCalendar calendar;
        QDCalendarCell cell;
        cell.resize(53, 49);
        fill(&cell, &calendar, QDate(2016, 5, 18), Confirm);
        cell.setPreferedCellShape(QDCalendarCellShapeRectangle);
        cell.configureCell();
        QCOMPARE(cell.cellShape(), QDCalendarCellShapeRectangle);
        // The rectangle shape makes the background layer cover the whole 53 by 49 cell.
        QCOMPARE(cell.backgroundLayer()->frame(), QRectF(0, 0, 53, 49));
        QPainterPath rect;
        rect.addRect(QRectF(0, 0, 53, 49));
        QCOMPARE(cell.backgroundLayer()->path(), rect);
    }

    void selectionBounces()
    {
        TestApp app;
        QDCalendar calendar;
        QDCalendarCell cell;
        cell.resize(53, 49);
        fill(&cell, &calendar, QDate(2016, 5, 18), 0);
        cell.configureCell();
        QVERIFY(cell.backgroundLayer()->isHidden());

        cell.setDateIsSelected(true);
        cell.performSelecting();
        // The background shows as soon as the cell is selected, before any animation time passes.
        QVERIFY(!cell.backgroundLayer()->isHidden());
        QCOMPARE(cell.backgroundLayer()->fillColor(), QColor(31, 119, 219)); // the new colours show at once
        const auto scale = [&] {
            return double(cell.backgroundLayer()->presentation().transform(0, 0));
        };
        app.advance(112); // the clock counts whole milliseconds; the low point is at 112.5
        // At the bounce's low point the layer's horizontal scale is 0.8, within 0.001.
        QVERIFY2(qAbs(scale() - 0.8) < 0.001, qPrintable(QString::number(scale())));
        // 112 plus 38 makes 150 ms. By then the bounce has ended, the scale is back to 1 and no
        // animation remains on the layer.
        app.advance(38);
        QCOMPARE(scale(), 1.0);
        QVERIFY(cell.backgroundLayer()->animationKeys().isEmpty());
    }

    void reuseHidesTheBackgroundAtOnce()
    {
        TestApp app;
        QDCalendar calendar;
        QDCalendarCell cell;
        cell.resize(53, 49);
        fill(&cell, &calendar, QDate(2016, 5, 18), Confirm | Selected);
        cell.performSelecting();
        // Reuse straight after the bounce starts hides the background at once, removes its
        // animations and clears the grid selection.
        cell.prepareForReuse();
        QVERIFY(cell.backgroundLayer()->isHidden());
        QVERIFY(cell.backgroundLayer()->animationKeys().isEmpty());
        QVERIFY(!cell.isSelected());
    }

    void eventDotShowsBelowTheCell()
    {
        QDCalendar calendar;
        QWidget grid;
        // Two rows high, so the first cell's dot can fall inside the second row.
        grid.resize(53, 98);
        grid.setAutoFillBackground(true);
        auto *cell = new QDCalendarCell(&grid);
        cell->setGeometry(0, 0, 53, 49);
        // The next row's cell, made later and painting a background of its own, does not cover the dot.
        auto *below = new QDCalendarCell(&grid);
        below->setAutoFillBackground(true);
        QPalette white = below->palette();
        white.setColor(QPalette::Window, Qt::white);
        below->setPalette(white);
        fill(cell, &calendar, QDate(2016, 5, 18), 0);
        cell->setHasEvent(true);
        cell->configureCell();
        below->setGeometry(0, 49, 53, 49);
        fill(below, &calendar, QDate(2016, 5, 25), 0);
        below->configureCell();
        grid.show();
        const QImage image = grid.grab().toImage();
        // x 26 is the middle of the 53-wide cell, and y 53 is 4 points below its bottom edge at
        // 49, inside the next cell.
        const QColor dot = image.pixelColor(26, 53);
        QVERIFY2(dot.blue() > 200 && dot.red() < 150, qPrintable(dot.name()));

        cell->setHasEvent(false);
        cell->configureCell();
        // Without the event the same pixel shows the white background of the cell below.
        const QColor gone = grid.grab().toImage().pixelColor(26, 53);
        QVERIFY2(gone == QColor(Qt::white), qPrintable(gone.name()));
    }

    void gallery()
    {
        // The fonts are installed before any label or cell in the gallery is built.
        Fonts::install();
        QWidget strip;
        strip.resize(375, 667);
        strip.setAutoFillBackground(true);
        QPalette palette = strip.palette();
        palette.setColor(QPalette::Window, Qt::white);
        strip.setPalette(palette);

        QDCalendar schedule;
        schedule.setToday(kToday);
        scheduleLook(schedule.appearance());
        QDCalendar picker;
        picker.setToday(kToday);
        pickerLook(picker.appearance());

        const auto heading = [&](const QString &text, int x, int y, int w) {
            auto *label = new QLabel(text, &strip);
            label->setFont(Fonts::system(12));
            label->setGeometry(x, y, w, 24);
            label->setAlignment(Qt::AlignCenter);
        };
        heading(QStringLiteral("日程"), 150, 6, 80);
        heading(QStringLiteral("选择日期"), 255, 6, 90);

        struct Row
        {
            const char *name;
            QDate date;
            int flags;
            QString subtitle;
        };
        const QDate plain(2016, 5, 18);
        const QList<Row> rows = {
            {"normal", plain, 0, QString()},
            {"weekend", QDate(2016, 5, 21), 0, QString()},
            {"today", kToday, 0, QString()},
            {"selected", plain, Selected, QString()},
            {"closed", plain, Placeholder | Close, QString()},
            {"closed, selected", plain, Placeholder | Close | Selected, QString()},
            {"confirmed", plain, Confirm, QString()},
            {"confirmed, selected", plain, Confirm | Selected, QString()},
            {"awaiting", plain, Unconfirmed, QString()},
            {"awaiting, selected", plain, Unconfirmed | Selected, QString()},
            {"full", plain, Confirm, QStringLiteral("已满")},
            {"another month", QDate(2016, 6, 1), Placeholder | OtherMonth, QStringLiteral("")},
        };
        // Each row steps 52 points for 49-high cells. Twelve rows from y 34 end at 34 + 11 * 52 +
        // 49 = 655, inside the 667-high strip.
        const int pitch = 52;
        for (int i = 0; i < rows.size(); ++i) {
            const Row &row = rows.at(i);
            const int y = 34 + i * pitch;
            auto *name = new QLabel(QString::fromLatin1(row.name), &strip);
            name->setFont(Fonts::system(12));
            name->setGeometry(12, y, 130, 49);
            auto *big = new QDCalendarCell(&strip);
            big->setGeometry(163, y, 54, 49);
            fill(big, &schedule, row.date, row.flags, row.subtitle);
            big->setPreferedCellShape(QDCalendarCellShapeRectangle);
            big->configureCell();
            auto *small = new QDCalendarCell(&strip);
            // The picker cell is 30 high, set 10 points down so it sits inside the 49-high row.
            small->setGeometry(273, y + 10, 54, 30);
            fill(small, &picker, row.date, row.flags, row.subtitle);
            small->setPreferedCellShape(QDCalendarCellShapeRectangle);
            small->configureCell();
        }
        strip.show();
        const QString path = TestApp::galleryDir() + QStringLiteral("/calendar_day_cells.png");
        // The save's result is checked, so a file that cannot be written fails the test.
        QVERIFY(strip.grab().save(path, "PNG"));
    }
};

QTEST_MAIN(TestCalendarCell)
#include "tst_calendarcell.moc"
