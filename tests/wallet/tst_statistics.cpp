// The account and work statistics screens: the ranges they ask for, the series they make of the replies, the
// totals, the pair of replies behind each chart, the chart switches, and the work's device bar growing into view.
#include "frame/LVUserSession.h"
#include "frame/TKNavigationController.h"
#include "manualanimations.h"
#include "platform/storyboard.h"
#include "platform/window.h"
#include "testapp.h"
#include "wallet/LVWorkStatisticsViewController.h"
#include "wallet/QORStatisticsSeries.h"
#include "wallet/QORStatisticsViewController.h"

#include <QAccessible>
#include <QJsonArray>
#include <QLabel>
#include <QJsonObject>
#include <QTimeZone>
#include <cmath>

using Chart = QORStatisticsBaseViewController::Chart;
using Source = QORStatisticsBaseViewController::Source;
namespace Series = QORStatisticsSeries;

namespace {

// Session token for the test user; it is only passed into the session by signIn, and no test reads
// its content.
const char *kToken = "3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01";
// Paths the screens post to: the account's App and H5 view ranges, the same pair for one work, and
// the work's combined figures. requestsTo and queueReply match requests and queued replies on
// these exact strings.
const QString kUserApp = QStringLiteral("api/p/user/app/pv/range");
const QString kUserH5 = QStringLiteral("api/p/user/h5/pv/range");
const QString kWorkApp = QStringLiteral("api/p/work/p/app/pv/range");
const QString kWorkH5 = QStringLiteral("api/p/work/p/h5/pv/range");
const QString kIntegrated = QStringLiteral("api/p/statistics/work/p/integrated");

// Every test signs in first, and cleanup() clears the session after each test function and data
// row, so no user carries over from one test to the next.
void signIn()
{
    LVUserSession::addUserWithInformation({{"token", kToken}, {"id", 10001}});
}

// Builds the account screen from its storyboard and makes it the root inside a navigation
// controller. Processing events lets it load and send its first requests before the caller starts
// waiting. qobject_cast yields null if the storyboard's object is of another class, which is why
// callers check the result.
QORStatisticsViewController *showAccount(TestApp &app)
{
    auto *screen = qobject_cast<QORStatisticsViewController *>(Storyboard::instantiate("Statistics", "StatisticsVC"));
    app.setRoot(new TKNavigationController(screen));
    app.processEvents();
    return screen;
}

// The work ID and title are set before the screen becomes root, so the requests it sends while
// loading already carry that wid.
LVWorkStatisticsViewController *showWork(TestApp &app, const QString &workID, const QString &title = "西溪的秋天")
{
    auto *screen = new LVWorkStatisticsViewController;
    screen->setWorkID(workID);
    screen->setTitle(title);
    app.setRoot(new TKNavigationController(screen));
    app.processEvents();
    return screen;
}

// The range request of that type that went to the path (a week's or a day's hours), whatever order the requests sent
// together came in; an empty object when none did.
QJsonObject rangeSent(TestApp &app, const QString &path, int type)
{
    // Matches on the numeric "type" field and returns the first request of that type, so the two
    // range requests of a path can arrive in either order.
    for (const auto &request : app.requestsTo(path))
        if (request.json.toObject().value("type") == type)
            return request.json.toObject();
    return {};
}

// Counts the operation reports whose "type" text equals the code. The tests use this to check how
// many times the screen reported showing the hour or week chart.
int reports(TestApp &app, const QString &code)
{
    int n = 0;
    for (const auto &request : app.requestsTo("api/statistics/ios/operate"))
        n += request.json.toObject().value("type").toString() == code ? 1 : 0;
    return n;
}

// chartView may be null while a chart's container has not been made yet, so a null view counts as
// not shown.
bool chartShown(QORStatisticsBaseViewController *screen, Chart chart)
{
    DrawView *view = screen->chartView(chart);
    return view && view->isVisible();
}

// Each button is enabled once its chart's replies have been handled, so both enabled serves as the
// wait condition for "both charts loaded".
bool chartsReady(QORStatisticsBaseViewController *screen)
{
    return screen->hourButton()->isEnabled() && screen->weekButton()->isEnabled();
}

// Maps a reply array into statistics rows the same way the screens do, so the series functions can
// be tested without any network traffic.
QList<QORStatisticsDataModel> rows(const QJsonArray &array)
{
    return ModelMapper::mapList<QORStatisticsDataModel>(array);
}

// The x labels of a series, in order, so a whole series can be compared with one QCOMPARE.
QStringList labels(const QList<CoordinateItem> &items)
{
    QStringList out;
    for (const CoordinateItem &item : items)
        out << item.coordinateXValue;
    return out;
}

// The y values of a series as text, in order.
QStringList counts(const QList<CoordinateItem> &items)
{
    QStringList out;
    for (const CoordinateItem &item : items)
        out << item.coordinateYValue;
    return out;
}

// n hour rows, row i named i plus the suffix with count i; for example, hourRows(3) gives 0时/0,
// 1时/1 and 2时/2.
QJsonArray hourRows(int n, const QString &suffix = QStringLiteral("时"))
{
    QJsonArray out;
    for (int i = 0; i < n; ++i)
        out.append(QJsonObject{{"name", QString::number(i) + suffix}, {"count", i}});
    return out;
}

// n day rows, each at 20:00 UTC on day i+1 of one month with its day padded to two digits, and
// count 10·(i+1); for example, row 0 is on day 01 with count 10.
QJsonArray dayRows(int n)
{
    QJsonArray out;
    for (int i = 0; i < n; ++i)
        out.append(QJsonObject{{"date", QStringLiteral("2016-05-%1T20:00:00.000Z").arg(i + 1, 2, 10, QLatin1Char('0'))},
                               {"count", 10 * (i + 1)}});
    return out;
}

// What a screen reader hears walking the window from the top, in its order: the names of what it is offered,
// nothing hidden or off screen.
void heard(QAccessibleInterface *iface, QStringList &out, int depth = 0)
{
    // The depth cap keeps a very deep or looping accessibility tree from recursing without end;
    // null and invalid nodes are skipped.
    if (!iface || !iface->isValid() || depth > 64)
        return;
    // A hidden or off-screen node is dropped with its whole subtree, so nothing under it is heard
    // either.
    if (iface->state().invisible || iface->state().offscreen)
        return;
    // Names are trimmed, and blank ones are left out, so only real spoken text lands in the list.
    if (const QString name = iface->text(QAccessible::Name).trimmed(); !name.isEmpty())
        out << name;
    for (int i = 0; i < iface->childCount(); ++i)
        heard(iface->child(i), out, depth + 1);
}

} // namespace

// Each private slot is one test function. A slot ending in _data feeds rows to the slot of the
// same name, and QtTest runs cleanup after every test function and data row.
class TestStatistics : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { LVUserSession::cleanUserInformation(); }

    // --- Ranges and series ---------------------------------------------------------------------------------------

    void rangesEndAheadOfNow()
    {
        // A fixed UTC instant in milliseconds. The week range ends one day after it and spans
        // seven days: end 1462386400123, start 1461781600123. The day range ends one hour after it
        // and spans 24 hours: end 1462303600123, start 1462217200123. All four values are sent as
        // decimal strings.
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(1462300000123, QTimeZone::utc());
        const qint64 day = 86400000, hour = 3600000;
        const Series::StampRange week = Series::weekRange(now);
        QCOMPARE(week.end, QString::number(1462300000123 + day));
        QCOMPARE(week.start, QString::number(1462300000123 + day - 7 * day));
        const Series::StampRange hours = Series::dayRange(now);
        QCOMPARE(hours.end, QString::number(1462300000123 + hour));
        QCOMPARE(hours.start, QString::number(1462300000123 + hour - 24 * hour));
    }

    // Hours are labelled every fourth point (0, 4, 8, …) and the rest get empty labels, while
    // every point keeps its count as text.
    void hourSeries_data()
    {
        QTest::addColumn<QJsonArray>("reply");
        QTest::addColumn<QStringList>("expectedLabels");
        QTest::addColumn<QStringList>("expectedCounts");
        QStringList day;
        for (int i = 0; i < 24; ++i)
            day << (i % 4 == 0 ? QString::number(i) : QString());
        QStringList dayCounts;
        for (int i = 0; i < 24; ++i)
            dayCounts << QString::number(i);
        QTest::newRow("24 hours named N时") << hourRows(24) << day << dayCounts;
        // A name without 时 is kept whole as the label; the second point has index 1, not a
        // multiple of four, so its label is empty.
        QTest::newRow("a name without 时 is taken whole")
            << QJsonArray{QJsonObject{{"name", "7点"}, {"count", 3}}, QJsonObject{{"name", "8点"}, {"count", 1}}}
            << QStringList{"7点", ""} << QStringList{"3", "1"};
        // With no rows, 25 zero points are made for hours 0 to 24, labelled 0, 4, …, 24.
        QStringList empty;
        for (int i = 0; i <= 24; ++i)
            empty << (i % 4 == 0 ? QString::number(i) : QString());
        QTest::newRow("empty reply gives 25 hours") << QJsonArray() << empty << QStringList(25, "0");
        // The string and number elements are not objects and are dropped. The object's count "6"
        // is given as text and is still read as 6. As the first kept point (index 0), it gets the
        // label 9.
        QTest::newRow("rows of the wrong kind are left out")
            << QJsonArray{"13时", 5, QJsonObject{{"name", "9时"}, {"count", "6"}}} << QStringList{"9"}
            << QStringList{"6"};
    }
    void hourSeries()
    {
        QFETCH(QJsonArray, reply);
        QFETCH(QStringList, expectedLabels);
        QFETCH(QStringList, expectedCounts);
        const QList<CoordinateItem> series = Series::hourSeries(rows(reply));
        QCOMPARE(labels(series), expectedLabels);
        QCOMPARE(counts(series), expectedCounts);
    }

    // The day rows fall at 20:00 UTC, which is 04:00 on the next day in China time, so day 01 is
    // labelled 02号. Only the row at index 7 is dropped: with eight rows the series ends at 08号/70.
    // With nine rows, the ninth (10号/90) is kept after 08号.
    void weekSeries_data()
    {
        QTest::addColumn<QJsonArray>("reply");
        QTest::addColumn<QStringList>("expectedLabels");
        QTest::addColumn<QStringList>("expectedCounts");
        QTest::newRow("8 days: the eighth left out")
            << dayRows(8) << QStringList{"02号", "03号", "04号", "05号", "06号", "07号", "08号"}
            << QStringList{"10", "20", "30", "40", "50", "60", "70"};
        QTest::newRow("rows after the eighth stay")
            << dayRows(9) << QStringList{"02号", "03号", "04号", "05号", "06号", "07号", "08号", "10号"}
            << QStringList{"10", "20", "30", "40", "50", "60", "70", "90"};
        // A date that cannot be parsed still gives a point with its count but no label. A stamp
        // with an explicit +0800 offset stays on its own day, 03号.
        QTest::newRow("an unreadable date gets no label")
            << QJsonArray{QJsonObject{{"date", "yesterday"}, {"count", 4}},
                          QJsonObject{{"date", "2016-05-03T20:00:00.000+0800"}, {"count", 1}}}
            << QStringList{"", "03号"} << QStringList{"4", "1"};
        // With no rows, the week chart gets seven zero points, the first labelled 无数据 and the
        // others 1 to 6.
        QTest::newRow("empty reply")
            << QJsonArray() << QStringList{"无数据", "1", "2", "3", "4", "5", "6"} << QStringList(7, "0");
    }
    void weekSeries()
    {
        QFETCH(QJsonArray, reply);
        QFETCH(QStringList, expectedLabels);
        QFETCH(QStringList, expectedCounts);
        const QList<CoordinateItem> series = Series::weekSeries(rows(reply));
        QCOMPARE(labels(series), expectedLabels);
        QCOMPARE(counts(series), expectedCounts);
    }

    // Labels use UTC+8. 20:00Z becomes 04:00 on the next day (04号), while 15:59:59Z is still
    // 23:59:59 on the same day (03号). An empty stamp gives a null string rather than a label.
    void dayLabelsAreInChinaTime()
    {
        QCOMPARE(Series::dayLabel("2016-05-03T20:00:00.000Z"), QStringLiteral("04号"));
        QCOMPARE(Series::dayLabel("2016-05-03T15:59:59.000Z"), QStringLiteral("03号"));
        QCOMPARE(Series::dayLabel(""), QString());
    }

    // --- Account statistics --------------------------------------------------------------------------------------

    void accountOpensWithItsTotalsAndCharts()
    {
        TestApp app;
        signIn();
        // The expected ranges further down are computed from this instant, taken before the screen
        // opens.
        const QDateTime now = Clock::currentDateTime();
        QORStatisticsViewController *screen = showAccount(app);
        QVERIFY(screen);
        // Every figure shown, and the report that the hour chart shows received (it may leave after the replies came).
        QVERIFY(app.waitFor([&] {
            return chartsReady(screen) && screen->allReadCountLabel()->text() != "0"
                   && screen->followCount()->text() != "0" && screen->reserveCountLabel()->text() != "0"
                   && reports(app, "51012") > 0;
        }));

        // These are the default replies' figures; the total is App plus H5: 18426 + 52318 = 70744.
        QCOMPARE(screen->followCount()->text(), QStringLiteral("128"));
        QCOMPARE(screen->reserveCountLabel()->text(), QStringLiteral("57"));
        QCOMPARE(screen->insideReadCountLabel()->text(), QStringLiteral("18426"));
        QCOMPARE(screen->outsideReadCountLabel()->text(), QStringLiteral("52318"));
        QCOMPARE(screen->allReadCountLabel()->text(), QStringLiteral("70744"));
        // The last-24-hours figure is the sum of the hour rows of both sources, so it is rebuilt
        // here from the screen's own models.
        qint64 today = 0;
        for (Source source : {Source::Inside, Source::Outside})
            for (const QORStatisticsDataModel &row : screen->models(Chart::Hour, source))
                today += row.count.toInteger();
        QCOMPARE(screen->todayReadCountLabel()->text(), QString::number(today));

        // What went out.
        QCOMPARE(int(app.requestsTo("api/p/user/details").size()), 1);
        QCOMPARE(app.requestsTo("api/p/user/details").first().json.toObject(),
                 QJsonObject({{"onlyFields", QJsonArray{"fans_count"}}}));
        QCOMPARE(app.requestsTo("api/p/user/pv/count").first().json.toObject(), QJsonObject({{"start", ""}, {"end", ""}}));
        QCOMPARE(int(app.requestsTo("api/p/order/reserve/count").size()), 1);
        // Type 1 is the week range and type 4 is the day range. Each view path gets both, and each
        // is checked with rangeSent because their order is not fixed.
        const Series::StampRange week = Series::weekRange(now), hours = Series::dayRange(now);
        for (const QString &path : {kUserApp, kUserH5}) {
            QCOMPARE(int(app.requestsTo(path).size()), 2);
            QCOMPARE(rangeSent(app, path, 1), QJsonObject({{"type", 1}, {"start", week.start}, {"end", week.end}}));
            QCOMPARE(rangeSent(app, path, 4), QJsonObject({{"type", 4}, {"start", hours.start}, {"end", hours.end}}));
        }
        // The stand-in's rows: eight days of a week range, 25 hours of a day range.
        QCOMPARE(int(screen->models(Chart::Day, Source::Inside).size()), 8);
        QCOMPARE(int(screen->models(Chart::Hour, Source::Outside).size()), 25);
        QVERIFY(screen->models(Chart::Hour, Source::Outside).first().name.endsWith(QStringLiteral("时")));
        QCOMPARE(int(screen->series(Chart::Day, Source::Inside).size()), 7);

        // The hour chart shows, the week chart waits to the right; H5 is series one, App series two.
        QVERIFY(chartShown(screen, Chart::Hour));
        // The hour chart fills the hour rect: y 60, the base view's width, 322 high. The day chart
        // waits in the day rect, which starts at the screen's width, just past the right edge.
        DrawView *hour = screen->chartView(Chart::Hour);
        QCOMPARE(hour->geometry(), screen->hourRect());
        QCOMPARE(screen->hourRect(), QRect(0, 60, screen->baseStatisticsView()->width(), 322));
        QCOMPARE(screen->chartView(Chart::Day)->geometry(), screen->dayRect());
        QCOMPARE(screen->dayRect().x(), Screen::width());
        // dataSource is compared with the Outside source and dataSourceTwo with Inside.
        QCOMPARE(counts(hour->dataSource()), counts(screen->series(Chart::Hour, Source::Outside)));
        QCOMPARE(counts(hour->dataSourceTwo()), counts(screen->series(Chart::Hour, Source::Inside)));
        QCOMPARE(int(hour->chartView()->chartLayout().pointsOne.size()), 25);
        // The checked button and its underline mark the chart in view: line one belongs to the
        // hour button.
        QVERIFY(screen->hourButton()->isChecked() && !screen->weekButton()->isChecked());
        QVERIFY(screen->lineOne()->isVisible() && !screen->lineTwo()->isVisible());
        // Opening reports the hour chart (51012) exactly once; the week report (51013) only comes
        // when the week chart is shown.
        QCOMPARE(reports(app, "51012"), 1);
        QCOMPARE(reports(app, "51013"), 0);
        app.screenshot("statistics_account_hours");
    }

    // A figure is heard as the number it shows, its caption after it, as they are drawn.
    void figuresAreHeardAsTheirNumbers_data()
    {
        QTest::addColumn<QString>("figure");   // the figure's label, none for a caption alone
        QTest::addColumn<QString>("caption");
        QTest::newRow("fans") << "followCount" << "粉丝";
        QTest::newRow("bookings") << "reserveCountLabel" << "预约";
        QTest::newRow("all views") << "allReadCountLabel" << "总浏览量";
        QTest::newRow("the App's views") << "insideReadCountLabel" << "App浏览量";
        QTest::newRow("a caption is heard") << "" << "近24小时浏览";
    }
    // Walks the whole window's accessibility tree once the figures are in. The caption must be
    // heard, and its figure's number must be heard just before it.
    void figuresAreHeardAsTheirNumbers()
    {
        QFETCH(QString, figure);
        QFETCH(QString, caption);
        TestApp app;
        signIn();
        QORStatisticsViewController *screen = showAccount(app);
        QVERIFY(screen);
        QVERIFY(app.waitFor([&] {
            return chartsReady(screen) && screen->followCount()->text() != "0"
                   && screen->allReadCountLabel()->text() != "0" && screen->reserveCountLabel()->text() != "0";
        }));
        QStringList reads;
        heard(QAccessible::queryAccessibleInterface(app.window()), reads);
        const qsizetype at = reads.indexOf(caption);
        QVERIFY2(at >= 0, qPrintable(reads.join(QStringLiteral(" | "))));
        // A caption-only row ends here, after the caption has been found.
        if (figure.isEmpty())
            return;
        auto *label = screen->view()->findChild<QLabel *>(figure);
        QVERIFY(label);
        const QString number = label->text();
        QVERIFY(!number.isEmpty() && number != QStringLiteral("0"));
        // The label's accessible name is its shown text, so a reader speaks the number and not the
        // object name.
        QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), number);
        QVERIFY2(at > 0 && reads.at(at - 1) == number, qPrintable(reads.join(QStringLiteral(" | "))));
        // The caption is heard exactly once, so no figure's name repeats it.
        QCOMPARE(reads.count(caption), 1);
    }

    void accountOnASmallScreen()
    {
        // A 320-wide window: the hour rect spans the full width and the day rect starts at 320, so
        // the layout follows the screen width.
        TestApp app(QSize(320, 568));
        signIn();
        QORStatisticsViewController *screen = showAccount(app);
        QVERIFY(app.waitFor([&] { return chartsReady(screen); }));
        QCOMPARE(screen->hourRect().width(), 320);
        QCOMPARE(screen->dayRect().x(), 320);
        app.screenshot("statistics_account_320");
    }

    // App plus H5 views as the total. Numbers and numeric texts both give 120 + 35 = 155. A
    // missing key adds 0. Null and a non-numeric word both count 0. Two values of 9e18 add to
    // 1.8e19, past the largest 64-bit value of about 9.22e18, so no number is shown.
    void accountTotalsAddUp_data()
    {
        QTest::addColumn<QJsonValue>("app");
        QTest::addColumn<QJsonValue>("h5");
        QTest::addColumn<QString>("total");
        QTest::newRow("numbers") << QJsonValue(120) << QJsonValue(35) << "155";
        QTest::newRow("numeric texts") << QJsonValue("120") << QJsonValue("35") << "155";
        QTest::newRow("one missing") << QJsonValue(QJsonValue::Undefined) << QJsonValue(35) << "35";
        QTest::newRow("null and a word") << QJsonValue(QJsonValue::Null) << QJsonValue("many") << "0";
        QTest::newRow("a total beyond 64 bits shows no number")
            << QJsonValue(qint64(9'000'000'000'000'000'000)) << QJsonValue(qint64(9'000'000'000'000'000'000)) << "";
    }
    void accountTotalsAddUp()
    {
        QFETCH(QJsonValue, app);
        QFETCH(QJsonValue, h5);
        QFETCH(QString, total);
        TestApp testApp;
        signIn();
        QJsonObject datas;
        // An undefined value leaves the key out of the reply altogether, which is different from
        // sending null.
        if (!app.isUndefined())
            datas.insert("app_read_count", app);
        datas.insert("h5_read_count", h5);
        // A queued reply is answered to this path in place of the default one.
        testApp.server().queueReply("api/p/user/pv/count", StandinReply::success(datas));
        QORStatisticsViewController *screen = showAccount(testApp);
        // Waiting for the request first keeps the second wait from passing early when the expected
        // total equals the label's starting text.
        QVERIFY(testApp.waitFor([&] { return !testApp.requestsTo("api/p/user/pv/count").isEmpty(); }));
        QVERIFY(testApp.waitFor([&] { return screen->allReadCountLabel()->text() == total; }));
    }

    // Every figure of the account is a count: a whole number, never below 0, and no number for one too large to hold
    // (nor for a total of such a one).
    void figuresAreCounts_data()
    {
        // 1e19 is beyond 64 bits. "NaN" and "inf" are texts that read as non-finite numbers; all
        // three show an empty label. -3 is raised to 0 and null counts 0. The total of two 12s is
        // 24.
        QTest::addColumn<QJsonValue>("count");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("total");   // of the App and H5 views, both this count
        QTest::newRow("12") << QJsonValue(12) << "12" << "24";
        QTest::newRow("1e19") << QJsonValue(1e19) << "" << "";
        QTest::newRow("NaN") << QJsonValue("NaN") << "" << "";
        QTest::newRow("inf") << QJsonValue("inf") << "" << "";
        QTest::newRow("-3") << QJsonValue(-3) << "0" << "0";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "0" << "0";
    }
    void figuresAreCounts()
    {
        QFETCH(QJsonValue, count);
        QFETCH(QString, shown);
        QFETCH(QString, total);
        TestApp app;
        signIn();
        app.server().queueReply("api/p/user/details", StandinReply::success(QJsonObject{{"fans_count", count}}));
        // The reservation count reply is the bare value, not an object around it.
        app.server().queueReply("api/p/order/reserve/count", StandinReply::success(count));
        const QJsonObject views{{"app_read_count", count}, {"h5_read_count", count}};
        app.server().queueReply("api/p/user/pv/count", StandinReply::success(views));
        QORStatisticsViewController *screen = showAccount(app);
        QVERIFY(app.waitFor([&] {
            return !app.requestsTo("api/p/user/pv/count").isEmpty() && !app.requestsTo("api/p/user/details").isEmpty()
                   && !app.requestsTo("api/p/order/reserve/count").isEmpty();
        }));
        // The labels start at "0": the replies are given time to land before they are read.
        app.waitFor([] { return false; }, 500);
        QCOMPARE(screen->allReadCountLabel()->text(), total);
        QCOMPARE(screen->followCount()->text(), shown);
        QCOMPARE(screen->reserveCountLabel()->text(), shown);
        QCOMPARE(screen->insideReadCountLabel()->text(), shown);
        QCOMPARE(screen->outsideReadCountLabel()->text(), shown);
        // Only the too-large row is captured as a screenshot.
        if (QTest::currentDataTag() == QByteArray("1e19"))
            app.screenshot("statistics_account_count_too_large");
    }

    // The last 24 hours' views add up the hours of both sources as counts: no hour below 0, no number where an hour
    // or the total is too large to hold. The chart draws such an hour at 0.
    void theLastDaysViewsAreCounts_data()
    {
        // Each source gets 25 hours of count 1, except App hour 7. With 12 the total is 24 + 25 +
        // 12 = 61. -3 and null count 0, giving 49. In the last row, 9223372036854775800 + 49
        // exceeds 9223372036854775807, so no number is shown.
        QTest::addColumn<QJsonValue>("count");   // of one App hour; every other hour of both sources counts 1
        QTest::addColumn<QString>("shown");
        QTest::newRow("12") << QJsonValue(12) << "61";
        QTest::newRow("-3") << QJsonValue(-3) << "49";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "49";
        QTest::newRow("1e19") << QJsonValue(1e19) << "";
        QTest::newRow("NaN") << QJsonValue("NaN") << "";
        QTest::newRow("inf") << QJsonValue("inf") << "";
        QTest::newRow("the total past 64 bits") << QJsonValue(qint64(9'223'372'036'854'775'800)) << "";
    }
    void theLastDaysViewsAreCounts()
    {
        QFETCH(QJsonValue, count);
        QFETCH(QString, shown);
        TestApp app;
        signIn();
        for (const QString &path : {kUserApp, kUserH5}) {
            QJsonArray hours;
            for (int i = 0; i < 25; ++i)
                hours.append(QJsonObject{{"name", QStringLiteral("%1时").arg(i)},
                                         {"count", path == kUserApp && i == 7 ? count : QJsonValue(1)}});
            // Replies are matched on the request's type, so the week request gets day rows and the
            // hour request gets the hours.
            app.server().queueReply(path, StandinReply::success(dayRows(8)), {{"type", Series::dayType}});
            app.server().queueReply(path, StandinReply::success(hours), {{"type", Series::hourType}});
        }
        QORStatisticsViewController *screen = showAccount(app);
        QVERIFY(app.waitFor([&] { return chartsReady(screen); }));
        app.processEvents();
        QCOMPARE(screen->todayReadCountLabel()->text(), shown);
        // A bad hour still takes its place in the series; its drawn count must lie within 0 to
        // maxCount.
        QCOMPARE(screen->series(Chart::Hour, Source::Outside).size(), 25);
        const qint64 drawn = screen->series(Chart::Hour, Source::Outside).at(7).count();
        QVERIFY2(drawn >= 0 && drawn <= CoordinateItem::maxCount, qPrintable(QString::number(drawn)));
        if (QTest::currentDataTag() == QByteArray("1e19"))
            app.screenshot("statistics_account_hour_too_large");
    }

    // Each row fails one reply of one chart for one source. A refusal carries the message 统计失败
    // shown as the toast, while a dropped connection shows 网络不给力. The other source's reply for the
    // same chart still succeeds.
    void aChartNeedsBothItsReplies_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("weekReply");   // the week's reply of the path fails, else the hour's
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<QString>("toast");
        QTest::newRow("week App refused") << kUserApp << true << false << "统计失败";
        QTest::newRow("week H5 network") << kUserH5 << true << true << "网络不给力";
        QTest::newRow("hour App network") << kUserApp << false << true << "网络不给力";
        QTest::newRow("hour H5 refused") << kUserH5 << false << false << "统计失败";
    }
    void aChartNeedsBothItsReplies()
    {
        QFETCH(QString, path);
        QFETCH(bool, weekReply);
        QFETCH(bool, dropped);
        QFETCH(QString, toast);
        TestApp app;
        signIn();
        // The bad reply is queued only for the chosen type, so the other chart's replies stay the
        // defaults.
        const StandinReply bad = dropped ? StandinReply::dropped() : StandinReply::failure("统计失败");
        app.server().queueReply(path, bad, {{"type", weekReply ? Series::dayType : Series::hourType}});
        QORStatisticsViewController *screen = showAccount(app);
        const Chart failed = weekReply ? Chart::Day : Chart::Hour;
        const Chart fine = weekReply ? Chart::Hour : Chart::Day;
        QPushButton *failedButton = weekReply ? screen->weekButton() : screen->hourButton();
        QPushButton *fineButton = weekReply ? screen->hourButton() : screen->weekButton();
        // The toast is awaited first, then the healthy chart's button, so both replies of both
        // charts have been handled before the checks.
        QVERIFY(app.waitFor([&] { return app.toast() == toast; }));
        QVERIFY(app.waitFor([&] { return fineButton->isEnabled(); }));
        app.processEvents();
        QVERIFY(chartShown(screen, fine));
        QVERIFY(!chartShown(screen, failed));
        QVERIFY(!failedButton->isEnabled());
        // One source's hours arriving is not enough: a failed hour chart leaves the 24-hour figure
        // at its starting 0.
        if (failed == Chart::Hour)
            QCOMPARE(screen->todayReadCountLabel()->text(), QStringLiteral("0"));
    }

    void buttonsSlideTheChartsPastEachOther()
    {
        TestApp app;
        signIn();
        QORStatisticsViewController *screen = showAccount(app);
        QVERIFY(app.waitFor([&] { return chartsReady(screen); }));
        DrawView *hour = screen->chartView(Chart::Hour);
        DrawView *day = screen->chartView(Chart::Day);

        // Tapping a button swaps the two charts: the day chart takes the hour rect and the hour
        // chart moves off to the right.
        QVERIFY(app.tap(screen->weekButton()));
        QCOMPARE(day->geometry(), screen->hourRect());
        QCOMPARE(hour->geometry(), screen->dayRect());
        QVERIFY(screen->weekButton()->isChecked() && !screen->hourButton()->isChecked());
        QVERIFY(!screen->lineOne()->isVisible() && screen->lineTwo()->isVisible());
        // The week chart's seven category labels are day labels ending in 号.
        QVERIFY(app.waitFor([&] { return reports(app, "51013") == 1; }));
        QCOMPARE(int(day->chartView()->chartLayout().categoryLabels.size()), 7);
        QVERIFY(day->chartView()->chartLayout().categoryLabels.first().text.endsWith(QStringLiteral("号")));
        app.screenshot("statistics_account_week");

        QVERIFY(app.tap(screen->hourButton()));
        QCOMPARE(hour->geometry(), screen->hourRect());
        QCOMPARE(day->geometry(), screen->dayRect());
        QVERIFY(screen->hourButton()->isChecked() && screen->lineOne()->isVisible());
        // Returning to hours reports 51012 again, making two with the one from opening.
        QVERIFY(app.waitFor([&] { return reports(app, "51012") == 2; }));
    }

    void slidingTakesAQuarterSecond()
    {
        TestApp app;
        signIn();
        QORStatisticsViewController *screen = showAccount(app);
        QVERIFY(app.waitFor([&] { return chartsReady(screen); }));
        // ManualAnimations drives running animations only by its steps, so the slide can be
        // checked part way through.
        ManualAnimations animations;
        QVERIFY(app.tap(screen->weekButton()));
        animations.step(0);
        animations.step(125);
        // Part way through the slide, the day chart lies strictly between the two rects; after the
        // next step it has reached the hour rect.
        const int x = screen->chartView(Chart::Day)->x();
        QVERIFY(x > screen->hourRect().x() && x < screen->dayRect().x());
        animations.step(200);
        QCOMPARE(screen->chartView(Chart::Day)->geometry(), screen->hourRect());
    }

    // A tap while the other chart's replies are outstanding makes that chart's container early; it still draws its
    // lines once its replies arrive.
    void anEarlyTapStillDrawsTheOtherChart_data()
    {
        QTest::addColumn<bool>("weekLate");
        QTest::newRow("hour tapped before the week data") << true;
        QTest::newRow("week tapped before the hour data") << false;
    }
    void anEarlyTapStillDrawsTheOtherChart()
    {
        QFETCH(bool, weekLate);
        TestApp app;
        signIn();
        // The late chart's replies are held until the tap has come.
        for (const QString &path : {kUserApp, kUserH5}) {
            StandinReply week = StandinReply::success(dayRows(8));
            StandinReply hours = StandinReply::success(hourRows(25));
            (weekLate ? week : hours).held = true;
            app.server().queueReply(path, week, {{"type", Series::dayType}});
            app.server().queueReply(path, hours, {{"type", Series::hourType}});
        }
        QORStatisticsViewController *screen = showAccount(app);
        QPushButton *early = weekLate ? screen->hourButton() : screen->weekButton();
        QPushButton *late = weekLate ? screen->weekButton() : screen->hourButton();
        QVERIFY(app.waitFor([&] { return early->isEnabled(); }));
        // The late chart's button stays disabled while its replies are held.
        QVERIFY(!late->isEnabled());
        QVERIFY(app.tap(early));
        const Chart lateChart = weekLate ? Chart::Day : Chart::Hour;
        // Tapping the early button makes the late chart's container, but it is not shown yet.
        QVERIFY(screen->chartView(lateChart));
        QVERIFY(!chartShown(screen, lateChart));
        app.server().releaseHeldReplies();
        QVERIFY(app.waitFor([&] { return late->isEnabled(); }));
        app.processEvents();
        DrawView *chart = screen->chartView(lateChart);
        QVERIFY(chartShown(screen, lateChart));
        // After release, both lines carry every point: 7 for the week, 25 for the hours. The scale
        // is above 0 and the stroke is fully drawn.
        QCOMPARE(int(chart->chartView()->chartLayout().pointsOne.size()), weekLate ? 7 : 25);
        QCOMPARE(int(chart->chartView()->chartLayout().pointsTwo.size()), weekLate ? 7 : 25);
        QVERIFY(chart->chartView()->maxYValue() > 0);
        QCOMPARE(chart->chartView()->strokeEnd(), 1.0);
    }

    void aClosedScreenIgnoresLateReplies()
    {
        TestApp app;
        signIn();
        // Without a type, this reply answers a request to the App path 300 ms late, after the
        // screen has been replaced.
        StandinReply slow = StandinReply::success(hourRows(25));
        slow.delayMs = 300;
        app.server().queueReply(kUserApp, slow);
        // QPointer turns null when the screen is destroyed, so the last check shows that replacing
        // the root freed it.
        QPointer<QORStatisticsViewController> screen = showAccount(app);
        app.setRoot(new ViewController);
        app.processEvents();
        // Waiting past the delay lets the late reply land with the screen gone; the test passes
        // only if that does not crash.
        QTest::qWait(400);
        app.processEvents();
        QVERIFY(!screen);
    }

    // --- Work statistics -----------------------------------------------------------------------------------------

    void workOpensWithItsFiguresAndCharts()
    {
        TestApp app;
        signIn();
        const QDateTime now = Clock::currentDateTime();
        LVWorkStatisticsViewController *screen = showWork(app, "1002", "一岁的小满");
        QVERIFY(app.waitFor([&] {
            return chartsReady(screen) && screen->devicesProfileView()->hasSegments() && reports(app, "23001") > 0;
        }));
        // The default combined figures: App 546 plus H5 1640 gives 2186.
        QCOMPARE(screen->insideReadCountLabel()->text(), QStringLiteral("546"));
        QCOMPARE(screen->outsideReadCountLabel()->text(), QStringLiteral("1640"));
        QCOMPARE(screen->allReadCountLabel()->text(), QStringLiteral("2186"));
        QCOMPARE(screen->h5PlayCountLabel()->text(), QStringLiteral("1093"));
        QCOMPARE(screen->h5ShareMomentsCountLabel()->text(), QStringLiteral("49"));
        QCOMPARE(screen->h5ShareFriendCountLabel()->text(), QStringLiteral("32"));
        QCOMPARE(screen->h5JumpCountLabel()->text(), QStringLiteral("24"));
        QCOMPARE(screen->thumbCountLabel()->text(), QStringLiteral("98"));

        QCOMPARE(int(app.requestsTo(kIntegrated).size()), 1);
        // The combined request carries only the work's ID, as a string.
        QCOMPARE(app.requestsTo(kIntegrated).first().json.toObject(), QJsonObject({{"wid", "1002"}}));
        const Series::StampRange week = Series::weekRange(now), hours = Series::dayRange(now);
        // A work's range requests are the account's with the wid added.
        for (const QString &path : {kWorkApp, kWorkH5}) {
            QCOMPARE(int(app.requestsTo(path).size()), 2);
            QCOMPARE(rangeSent(app, path, 1),
                     QJsonObject({{"type", 1}, {"start", week.start}, {"end", week.end}, {"wid", "1002"}}));
            QCOMPARE(rangeSent(app, path, 4),
                     QJsonObject({{"type", 4}, {"start", hours.start}, {"end", hours.end}, {"wid", "1002"}}));
        }
        QVERIFY(chartShown(screen, Chart::Hour));
        QCOMPARE(screen->chartView(Chart::Hour)->geometry(), screen->hourRect());
        // A work reports its hour chart as 23001 and never as the account's 51012. Its week chart
        // reports 23002.
        QCOMPARE(reports(app, "23001"), 1);
        QCOMPARE(reports(app, "51012"), 0);

        QVERIFY(app.tap(screen->weekButton()));
        QVERIFY(app.waitFor([&] { return reports(app, "23002") == 1; }));
        QCOMPARE(screen->chartView(Chart::Day)->geometry(), screen->hourRect());
        QVERIFY(app.tap(screen->hourButton()));
        QVERIFY(app.waitFor([&] { return reports(app, "23001") == 2; }));
    }

    void aMissingWorkIdIsSentAsZero()
    {
        TestApp app;
        signIn();
        LVWorkStatisticsViewController *screen = showWork(app, QString());
        // An empty ID is stored as "0", and that is sent on every request.
        QCOMPARE(screen->workID(), QStringLiteral("0"));
        QVERIFY(app.waitFor([&] { return app.requestsTo(kIntegrated).size() == 1 && app.requestsTo(kWorkH5).size() == 2; }));
        QCOMPARE(app.requestsTo(kIntegrated).first().json.toObject().value("wid"), QJsonValue("0"));
        for (const auto &request : app.requestsTo(kWorkApp))
            QCOMPARE(request.json.toObject().value("wid"), QJsonValue("0"));
        // Nothing to show for an unknown work: the refusal is told, the figures stay.
        QVERIFY(app.waitFor([&] { return !app.toast().isEmpty(); }));
        QCOMPARE(screen->allReadCountLabel()->text(), QStringLiteral("0"));
    }

    void workTotalAddsAppAndH5()
    {
        TestApp app;
        signIn();
        // Only the two view counts are in this reply, so the play count falls back to 0 and the
        // total is 40 + 60 = 100.
        app.server().queueReply(kIntegrated, StandinReply::success(QJsonObject{{"app_pv_count", 40}, {"h5_pv_count", 60}}));
        LVWorkStatisticsViewController *screen = showWork(app, "1001");
        QVERIFY(app.waitFor([&] { return screen->allReadCountLabel()->text() == "100"; }));
        QCOMPARE(screen->insideReadCountLabel()->text(), QStringLiteral("40"));
        QCOMPARE(screen->outsideReadCountLabel()->text(), QStringLiteral("60"));
        QCOMPARE(screen->h5PlayCountLabel()->text(), QStringLiteral("0"));
    }

    // A work's figures are counts too: never below 0, no number for one (or a total) too large to hold.
    void workFiguresAreCounts_data()
    {
        // As on the account, -3 shows 0 and values beyond 64 bits or non-finite show nothing. 9e18
        // fits and is shown in every label, but the two views add to 1.8e19, so the total shows
        // nothing.
        QTest::addColumn<QJsonValue>("count");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("total");   // of the App and H5 views, both this count
        QTest::newRow("12") << QJsonValue(12) << "12" << "24";
        QTest::newRow("-3") << QJsonValue(-3) << "0" << "0";
        QTest::newRow("1e19") << QJsonValue(1e19) << "" << "";
        QTest::newRow("NaN") << QJsonValue("NaN") << "" << "";
        QTest::newRow("inf") << QJsonValue("inf") << "" << "";
        QTest::newRow("9e18, whose total is past 64 bits")
            << QJsonValue(qint64(9'000'000'000'000'000'000)) << "9000000000000000000" << "";
    }
    void workFiguresAreCounts()
    {
        QFETCH(QJsonValue, count);
        QFETCH(QString, shown);
        QFETCH(QString, total);
        TestApp app;
        signIn();
        QJsonObject figures;
        // Every figure key of the combined reply gets the same count, so each label can be checked
        // against the one expected text.
        for (const char *key : {"app_pv_count", "h5_pv_count", "h5_play_count", "h5_share_1_count", "h5_share_2_count",
                                "h5_jump_count", "h5_favor_count"})
            figures.insert(QLatin1String(key), count);
        app.server().queueReply(kIntegrated, StandinReply::success(figures));
        LVWorkStatisticsViewController *screen = showWork(app, "1001");
        QVERIFY(app.waitFor([&] { return !app.requestsTo(kIntegrated).isEmpty(); }));
        // The labels start at "0": the reply is given time to land before they are read.
        app.waitFor([] { return false; }, 500);
        QCOMPARE(screen->allReadCountLabel()->text(), total);
        for (QLabel *label : {screen->insideReadCountLabel(), screen->outsideReadCountLabel(), screen->h5PlayCountLabel(),
                              screen->h5ShareMomentsCountLabel(), screen->h5ShareFriendCountLabel(),
                              screen->h5JumpCountLabel(), screen->thumbCountLabel()})
            QCOMPARE(label->text(), shown);
        if (QTest::currentDataTag() == QByteArray("1e19"))
            app.screenshot("statistics_work_count_too_large");
    }

    // Shares of Android, iOS and other views, in that order. Segments are laid end to end and
    // capped at the bar's end: 0.7 + 0.6 leaves 0.3 for the second and 0 for the third. Negative
    // or non-numeric shares count 0. All zero, or none given, gives the grey empty bar with no
    // segments.
    void deviceBarSegments_data()
    {
        QTest::addColumn<QJsonArray>("shares");
        QTest::addColumn<QList<qreal>>("widths");   // shares of the bar's width
        QTest::newRow("half, three tenths, a fifth") << QJsonArray{0.5, 0.3, 0.2} << QList<qreal>{0.5, 0.3, 0.2};
        QTest::newRow("less than all leaves the rest empty") << QJsonArray{0.2, 0.2, 0.1} << QList<qreal>{0.2, 0.2, 0.1};
        QTest::newRow("more than all stops at the end") << QJsonArray{0.7, 0.6, 0.2} << QList<qreal>{0.7, 0.3, 0};
        QTest::newRow("below zero counts zero") << QJsonArray{-0.5, 1, "x"} << QList<qreal>{0, 1, 0};
        QTest::newRow("all zero is a grey bar") << QJsonArray{0, 0, 0} << QList<qreal>{};
        QTest::newRow("missing is a grey bar") << QJsonArray{} << QList<qreal>{};
    }
    void deviceBarSegments()
    {
        QFETCH(QJsonArray, shares);
        QFETCH(QList<qreal>, widths);
        TestApp app;
        signIn();
        QJsonObject datas{{"app_pv_count", 1}, {"h5_pv_count", 2}};
        const char *keys[] = {"h5_pv_android_percentage", "h5_pv_ios_percentage", "h5_pv_other_percentage"};
        // Only the shares given are put in the reply; the others are left out.
        for (qsizetype i = 0; i < shares.size(); ++i)
            datas.insert(keys[i], shares[i]);
        app.server().queueReply(kIntegrated, StandinReply::success(datas));
        LVWorkStatisticsViewController *screen = showWork(app, "1001");
        LVDevicesProfileView *bar = screen->devicesProfileView();
        // 1 + 2 = 3 in the total shows that the reply has landed.
        QVERIFY(app.waitFor([&] { return screen->allReadCountLabel()->text() == "3"; }));
        // Advancing past the reveal delay gives the bar its chance to grow before it is checked.
        app.advance(LVWorkStatisticsViewController::revealDelayMs);
        const QList<QRectF> rects = bar->segmentRects();
        if (widths.isEmpty()) {
            QVERIFY(bar->isEmptyBar());
            QVERIFY(rects.isEmpty());
            QVERIFY(!bar->isRevealed());
            // The grey bar is checked by its centre pixel against the empty colour, to within 1 in
            // red and blue.
            const QColor shown = bar->grab().toImage().pixelColor(bar->width() / 2, bar->height() / 2);
            const QColor grey = LVDevicesProfileView::emptyColor();
            QVERIFY(qAbs(shown.red() - grey.red()) <= 1 && qAbs(shown.blue() - grey.blue()) <= 1);
            return;
        }
        QVERIFY(bar->isRevealed());
        const qreal W = bar->width();
        QCOMPARE(int(rects.size()), 3);
        qreal x = 0;
        // Each segment starts where the previous one ended, is W times its share wide, and has the
        // bar's full height.
        for (int i = 0; i < 3; ++i) {
            QVERIFY(qAbs(rects[i].x() - x) < 1e-9);
            QVERIFY(qAbs(rects[i].width() - W * widths[i]) < 1e-9);
            QCOMPARE(rects[i].height(), qreal(bar->height()));
            x += rects[i].width();
        }
        // One colour per segment, in the same order as the shares.
        QCOMPARE(bar->segmentColors(), QList<QColor>({QColor::fromRgbF(0.576f, 0.8f, 0.38f),
                                                      QColor::fromRgbF(0.529f, 0.808f, 0.98f),
                                                      QColor::fromRgbF(0.965f, 0.384f, 0.282f)}));
    }

    void barInTheFirstScreenGrowsOnceAfterAppearing()
    {
        TestApp app;
        signIn();
        LVWorkStatisticsViewController *screen = showWork(app, "1002", "一岁的小满");
        LVDevicesProfileView *bar = screen->devicesProfileView();
        QVERIFY(app.waitFor([&] { return bar->hasSegments() && chartsReady(screen); }));
        // The bar waits until the reveal delay after appearing; 10 ms short it has not grown, and
        // at the full delay it starts at 0.
        QVERIFY(!bar->isRevealed());
        ManualAnimations animations;
        app.advance(LVWorkStatisticsViewController::revealDelayMs - 10);
        QVERIFY(!bar->isRevealed());
        app.advance(10);
        QVERIFY(bar->isRevealed());
        QCOMPARE(bar->growth(), 0.0);
        animations.step(0);
        // Midway the growth is between 0.3 and 0.7, and after the next step it is complete.
        animations.step(350);
        QVERIFY(bar->growth() > 0.3 && bar->growth() < 0.7);
        animations.step(400);
        QCOMPARE(bar->growth(), 1.0);
        // A later layout pass leaves the grown bar as it is.
        screen->view()->resize(screen->view()->width(), screen->view()->height() - 1);
        app.processEvents();
        QVERIFY(bar->isRevealed());
        QCOMPARE(bar->growth(), 1.0);
        app.screenshot("statistics_work_bar_grown");
        ScrollView *scroll = screen->baseScrollView();
        // Scrolling to the end brings the charts below the bar into the second screenshot.
        scroll->setContentOffset(scroll->maximumContentOffset());
        app.screenshot("statistics_work_charts");
    }

    void barBelowTheFirstScreenGrowsWhenScrolledIntoView()
    {
        // A window 480 high puts the bar's bottom within revealMargin of the screen's bottom edge
        // or past it, so the delay alone does not reveal it.
        TestApp app(QSize(375, 480));
        signIn();
        LVWorkStatisticsViewController *screen = showWork(app, "1001");
        LVDevicesProfileView *bar = screen->devicesProfileView();
        QVERIFY(app.waitFor([&] { return bar->hasSegments(); }));
        app.advance(LVWorkStatisticsViewController::revealDelayMs);
        QVERIFY(!bar->isRevealed());
        const int bottom = bar->mapTo(app.window(), QPoint(0, bar->height())).y();
        QVERIFY(bottom + LVWorkStatisticsViewController::revealMargin >= Screen::height());
        // Scrolling up to just short of the margin leaves it; past it, the bar grows.
        const int needed = bottom + LVWorkStatisticsViewController::revealMargin - Screen::height() + 1;
        screen->baseScrollView()->setContentOffset(QPointF(0, needed - 2));
        QVERIFY(!bar->isRevealed());
        app.drag(screen->baseScrollView(), QPoint(180, 300), QPoint(180, 200), 10, 16, 200);
        // Advancing 1000 ms lets the reveal run and the growth finish.
        app.advance(1000);
        QVERIFY(bar->isRevealed());
        QCOMPARE(bar->growth(), 1.0);
    }

    void figuresArrivingAfterTheRevealTestStillGrowTheBar()
    {
        TestApp app;
        signIn();
        // The combined reply lands 300 ms late, after the reveal check has already found no
        // segments.
        StandinReply late = StandinReply::success(QJsonObject{{"h5_pv_android_percentage", 0.5},
                                                              {"h5_pv_ios_percentage", 0.5}});
        late.delayMs = 300;
        app.server().queueReply(kIntegrated, late);
        LVWorkStatisticsViewController *screen = showWork(app, "1001");
        LVDevicesProfileView *bar = screen->devicesProfileView();
        app.advance(LVWorkStatisticsViewController::revealDelayMs);
        QVERIFY(!bar->hasSegments());
        QVERIFY(!bar->isRevealed());
        QVERIFY(app.waitFor([&] { return bar->hasSegments(); }));
        // When the figures land after that check, the bar is revealed and already fully grown.
        QVERIFY(bar->isRevealed());
        QCOMPARE(bar->growth(), 1.0);
    }

    void aWorkWithoutViewsShowsAGreyBar()
    {
        TestApp app;
        signIn();
        // Work 1007's default figures give the empty bar; the screenshot is taken after the reveal
        // delay.
        LVWorkStatisticsViewController *screen = showWork(app, "1007", "毕业快乐");
        QVERIFY(app.waitFor([&] { return screen->devicesProfileView()->isEmptyBar() && chartsReady(screen); }));
        app.advance(LVWorkStatisticsViewController::revealDelayMs);
        app.screenshot("statistics_work_no_views");
    }
};

// QTEST_MAIN builds the application and runs every slot; the moc include is needed because
// Q_OBJECT is declared in this .cpp.
QTEST_MAIN(TestStatistics)
#include "tst_statistics.moc"
