// The two-series line chart: its scale, the places of its labels, dots and lines as a pure layout, the strokes that
// overlap, the growth of the lines, and painting that leaves nothing behind.
#include "manualanimations.h"
#include "testapp.h"
#include "wallet/LineChartView.h"

#include <QImage>
#include <QLabel>

namespace {

// Turns plain counts into chart items as the chart receives them: the category is the prefix plus
// the index (c0, c1, …) and the count travels as decimal text, so CoordinateItem's own parsing is
// exercised on every row.
QList<CoordinateItem> series(const QList<qint64> &counts, const QString &prefix = QStringLiteral("c"))
{
    QList<CoordinateItem> items;
    for (qsizetype i = 0; i < counts.size(); ++i)
        items << CoordinateItem(prefix + QString::number(i), QString::number(counts[i]));
    return items;
}

// Collects label texts in order, so a whole column of labels compares as one list.
QStringList texts(const QList<ChartLabel> &labels)
{
    QStringList out;
    for (const ChartLabel &label : labels)
        out << label.text;
    return out;
}

// The chart size used throughout; with the 30-point margin on every side the plot area is 295 by
// 262, so one of the five levels is 262 / 5 = 52.4 high.
const QSizeF kSize(355, 322);

} // namespace

class TestLineChart : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives both series, the expected top of the scale and the six value labels from top
    // to bottom; the bottom level is always labelled empty, and a top of zero blanks every label.
    void scaleRoundsTheLargestCountUpToFives_data()
    {
        QTest::addColumn<QList<qint64>>("one");
        QTest::addColumn<QList<qint64>>("two");
        QTest::addColumn<qint64>("top");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("12 rounds up to 15") << QList<qint64>{3, 12, 7} << QList<qint64>{0, 4, 9} << qint64(15)
                                            << QStringList{"15", "12", "9", "6", "3", ""};
        QTest::newRow("exactly 20 stays") << QList<qint64>{20, 1} << QList<qint64>{2} << qint64(20)
                                          << QStringList{"20", "16", "12", "8", "4", ""};
        QTest::newRow("series two is higher") << QList<qint64>{1} << QList<qint64>{41, 0} << qint64(45)
                                              << QStringList{"45", "36", "27", "18", "9", ""};
        QTest::newRow("all zero shows no number") << QList<qint64>{0, 0, 0} << QList<qint64>{0, 0} << qint64(0)
                                                  << QStringList{"", "", "", "", "", ""};
        QTest::newRow("both empty") << QList<qint64>{} << QList<qint64>{} << qint64(0)
                                    << QStringList{"", "", "", "", "", ""};
    }
    // The top is the larger series' maximum rounded up to a multiple of five, and the step between
    // levels is a fifth of it: for 12 the top is 15 and the step 3, giving 15, 12, 9, 6, 3.
    void scaleRoundsTheLargestCountUpToFives()
    {
        QFETCH(QList<qint64>, one);
        QFETCH(QList<qint64>, two);
        QFETCH(qint64, top);
        QFETCH(QStringList, labels);
        const LineChartLayout layout = LineChartLayout::compute(kSize, series(one), series(two));
        QCOMPARE(layout.maxYValue, top);
        QCOMPARE(layout.yNumberSpace, top / 5);
        QCOMPARE(texts(layout.valueLabels), labels);
        // The value labels sit on the levels, right-aligned against the left axis.
        for (int k = 0; k < 6; ++k) {
            // Label k is centred at x 8 on level k: for k = 1 that is 30 + 262 / 5 = 82.4.
            QCOMPARE(layout.valueLabels[k].rect.center(), QPointF(8, 30 + k * (322 - 60) / 5.0));
            QCOMPARE(layout.valueLabels[k].rect.size(), QSizeF(40, 15));
            QVERIFY(layout.valueLabels[k].alignment & Qt::AlignRight);
        }
    }

    // Traces the first row's data: the x step is 295 / 3 ≈ 98.33 and a count rises one level per
    // scale step, so 12 sits at 292 − 12 × 52.4 / 3 = 82.4.
    void pointsFollowTheScale()
    {
        const LineChartLayout layout =
            LineChartLayout::compute(kSize, series({3, 12, 7}), series({0, 4, 9}));
        const qreal W = kSize.width(), H = kSize.height();
        QCOMPARE(layout.dashedSpace, (H - 60) / 5);
        // The frame starts at the top left and goes down, across and up, inset 30 on each side;
        // the five dashed levels start at the top and stop one level above the bottom axis, which
        // the frame itself draws.
        QCOMPARE(layout.frame, QPolygonF({QPointF(30, 30), QPointF(30, H - 30), QPointF(W - 30, H - 30),
                                          QPointF(W - 30, 30)}));
        QCOMPARE(layout.dashedLevels, QList<qreal>({30, 30 + layout.dashedSpace, 30 + 2 * layout.dashedSpace,
                                                    30 + 3 * layout.dashedSpace, 30 + 4 * layout.dashedSpace}));
        const QList<qint64> one{3, 12, 7}, two{0, 4, 9};
        for (int i = 0; i < 3; ++i) {
            // Spacing divides the width by the point count, not the count minus one, so the last
            // point stays a step short of the right edge: with three points it sits at 30 + 2 ×
            // 98.33 ≈ 226.67, not 325.
            const qreal x = 30 + i * (W - 60) / 3;
            QCOMPARE(layout.pointsOne[i], QPointF(x, H - 30 - one[i] * ((H - 60) / 5) / 3));
            QCOMPARE(layout.pointsTwo[i], QPointF(x, H - 30 - two[i] * ((H - 60) / 5) / 3));
        }
        // The top of the scale reaches the top level.
        QCOMPARE(LineChartLayout::compute(kSize, series({15}), {}).pointsOne[0].y(), 30.0);
    }

    // With a top of zero the scale step is 0 / 5 = 0; every point must still land on the bottom
    // axis at 322 − 30 = 292.
    void allZeroLiesOnTheBottomAxis()
    {
        const LineChartLayout layout = LineChartLayout::compute(kSize, series({0, 0, 0, 0}), series({0, 0}));
        for (const QList<QPointF> *points : {&layout.pointsOne, &layout.pointsTwo}) {
            for (const QPointF &p : *points)
                QCOMPARE(p.y(), kSize.height() - 30);
        }
    }

    // Rows give the two lengths and which series' prefix the category labels must carry; on equal
    // lengths series two wins, and a lone series one still labels.
    void referenceSeriesGivesSpacingAndCategories_data()
    {
        QTest::addColumn<int>("countOne");
        QTest::addColumn<int>("countTwo");
        QTest::addColumn<QString>("labelsFrom");
        QTest::newRow("series one longer") << 7 << 5 << "a";
        QTest::newRow("series two longer") << 5 << 7 << "b";
        QTest::newRow("equal lengths take series two") << 6 << 6 << "b";
        QTest::newRow("one point") << 1 << 0 << "a";
    }
    // The longer series sets the point count n and with it the step 295 / n; for 7 points that is
    // about 42.14, and each category label is centred under its point at y 303, one step plus 20
    // wide, so neighbouring labels overlap.
    void referenceSeriesGivesSpacingAndCategories()
    {
        QFETCH(int, countOne);
        QFETCH(int, countTwo);
        QFETCH(QString, labelsFrom);
        const auto one = series(QList<qint64>(countOne, 2), QStringLiteral("a"));
        const auto two = series(QList<qint64>(countTwo, 1), QStringLiteral("b"));
        const LineChartLayout layout = LineChartLayout::compute(kSize, one, two);
        const int n = qMax(countOne, countTwo);
        const qreal step = (kSize.width() - 60) / n;
        QCOMPARE(int(layout.categoryLabels.size()), n);
        for (int i = 0; i < n; ++i) {
            QCOMPARE(layout.categoryLabels[i].text, labelsFrom + QString::number(i));
            QCOMPARE(layout.categoryLabels[i].rect.center(), QPointF(30 + i * step, kSize.height() - 19));
            QCOMPARE(layout.categoryLabels[i].rect.size(), QSizeF(step + 20, 15));
        }
        // Both series use the same spacing; the shorter line ends early.
        QCOMPARE(int(layout.pointsOne.size()), countOne);
        QCOMPARE(int(layout.pointsTwo.size()), countTwo);
        for (int i = 0; i < countOne; ++i)
            QCOMPARE(layout.pointsOne[i].x(), 30 + i * step);
        for (int i = 0; i < countTwo; ++i)
            QCOMPARE(layout.pointsTwo[i].x(), 30 + i * step);
    }

    // A single point gives a stroke with no segment at all, neither whole nor in pieces, so only
    // its dot is drawn.
    void onePointIsADotWithoutLine()
    {
        const LineChartLayout layout = LineChartLayout::compute(kSize, series({4}), {});
        QCOMPARE(int(layout.pointsOne.size()), 1);
        QVERIFY(LineChartLayout::stroke(layout.pointsOne, 1).isEmpty());
        QVERIFY(LineChartLayout::strokePieces(layout.pointsOne, 1).isEmpty());
    }

    // With no data the layout still holds the four-corner frame and five levels, but no
    // categories, no points and no value-label text.
    void bothEmptyIsFrameAndGridOnly()
    {
        const LineChartLayout layout = LineChartLayout::compute(kSize, {}, {});
        QCOMPARE(int(layout.frame.size()), 4);
        QCOMPARE(int(layout.dashedLevels.size()), 5);
        QVERIFY(layout.categoryLabels.isEmpty());
        QVERIFY(layout.pointsOne.isEmpty() && layout.pointsTwo.isEmpty());
        QCOMPARE(texts(layout.valueLabels).join(QString()), QString());
    }

    // Count text is trimmed and read as a whole number: fractions are cut toward zero, negatives,
    // words, empty text and infinity count zero, and a number beyond 64 bits is capped at
    // CoordinateItem::maxCount.
    void countsThatAreNoNumbersCountZero_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("count");
        QTest::newRow("plain") << "42" << qint64(42);
        QTest::newRow("spaces") << " 7 " << qint64(7);
        QTest::newRow("fraction") << "3.9" << qint64(3);
        QTest::newRow("words") << "many" << qint64(0);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("negative") << "-12" << qint64(0);
        QTest::newRow("beyond 64 bits") << "99999999999999999999999" << CoordinateItem::maxCount;
        QTest::newRow("infinite") << "inf" << qint64(0);
    }
    void countsThatAreNoNumbersCountZero()
    {
        QFETCH(QString, text);
        QFETCH(qint64, count);
        QCOMPARE(CoordinateItem(QStringLiteral("x"), text).count(), count);
    }

    // The largest qint64 count must survive rounding up to fives: the top stays at maxCount, that
    // point reaches the top level at y 30, and the small count stays inside the plot.
    void hugeCountsKeepTheScaleSound()
    {
        const QList<CoordinateItem> one{CoordinateItem("a", "9223372036854775807"), CoordinateItem("b", "1")};
        const LineChartLayout layout = LineChartLayout::compute(kSize, one, {});
        QCOMPARE(layout.maxYValue, CoordinateItem::maxCount);
        QCOMPARE(layout.pointsOne[0].y(), 30.0);
        QVERIFY(layout.pointsOne[1].y() <= kSize.height() - 30);
    }

    // Stroke k is the polyline through the first k + 1 points; every stroke starts at the first
    // point, so segment j lies under strokes j + 1 to 3 and its piece has coverage 3 − j.
    void eachStrokeCoversTheSegmentsBeforeIt()
    {
        const QList<QPointF> points{{30, 200}, {100, 100}, {170, 150}, {240, 50}};
        for (int k = 1; k <= 3; ++k)
            QCOMPARE(LineChartLayout::stroke(points, k), QPolygonF(points.mid(0, k + 1)));
        // Fully grown: the first segment lies under all three strokes, the last under one.
        const QList<ChartStrokePiece> pieces = LineChartLayout::strokePieces(points, 1);
        QCOMPARE(int(pieces.size()), 3);
        for (int j = 0; j < 3; ++j) {
            QCOMPARE(pieces[j].coverage, 3 - j);
            QCOMPARE(pieces[j].line, QPolygonF({points[j], points[j + 1]}));
        }
        // Half grown: each stroke has reached half its own length, so the longer strokes reach further.
        const QList<ChartStrokePiece> half = LineChartLayout::strokePieces(points, 0.5);
        const qreal first = QLineF(points[0], points[1]).length();
        QCOMPARE(half.first().coverage, 3);
        QCOMPARE(half.first().line.last(), points[0] + (points[1] - points[0]) * 0.5);
        QCOMPARE(half.last().coverage, 1);
        qreal reached = 0;
        for (const ChartStrokePiece &piece : half) {
            for (qsizetype i = 1; i < piece.line.size(); ++i)
                reached += QLineF(piece.line[i - 1], piece.line[i]).length();
        }
        const qreal total = first + QLineF(points[1], points[2]).length() + QLineF(points[2], points[3]).length();
        QVERIFY(qAbs(reached - total / 2) < 1e-6);
        // Nothing grown gives no piece at all.
        QVERIFY(LineChartLayout::strokePieces(points, 0).isEmpty());
    }

    // ManualAnimations moves the growth only by explicit steps, so strokeEnd is read at chosen
    // moments; the first step only lets the animation record its start, then the middle reading
    // must lie strictly between a half and one and the last must be exactly one.
    void linesGrowInWithEaseOut()
    {
        TestApp app;
        ManualAnimations animations;
        DrawView view(QRect(0, 0, 355, 322), series({3, 12, 7, 9}), series({0, 4, 9, 2}), 0, true);
        view.show();
        LineChartView *chart = view.chartView();
        QCOMPARE(chart->strokeEnd(), 0.0);
        animations.step(0);   // the animation takes its start
        animations.step(1000);
        // Ease-out: more than half the way after half the time.
        QVERIFY(chart->strokeEnd() > 0.5 && chart->strokeEnd() < 1);
        animations.step(1100);
        QCOMPARE(chart->strokeEnd(), 1.0);
    }

    // The last constructor argument turns the growth off, so the lines stand at full length from
    // the start.
    void withoutAnimationEverythingDrawsAtOnce()
    {
        LineChartView chart(series({1, 2}), series({2, 1}), DrawView::seriesOneColor(), DrawView::seriesTwoColor(),
                            false);
        QCOMPARE(chart.strokeEnd(), 1.0);
    }

    // A second paint over the first must give the same pixels, so nothing piles up between paints;
    // labels are painted rather than made as child widgets, and the seven categories come from the
    // longer series.
    void paintingAgainAddsNothing()
    {
        TestApp app;
        DrawView view(QRect(0, 0, 355, 322), series({3, 12, 7, 9, 4, 6, 1}), series({0, 4, 9, 2, 5}), 0, true);
        view.show();
        app.processEvents();
        const QImage first = view.grab().toImage();
        view.repaint();
        view.chartView()->repaint();
        const QImage second = view.grab().toImage();
        QCOMPARE(second, first);
        QVERIFY(view.chartView()->findChildren<QWidget *>().isEmpty());
        QCOMPARE(int(view.chartView()->chartLayout().categoryLabels.size()), 7);
    }

    // The grid's levels are dashed 5 points on, 5 points off.
    void gridDashesAreFivePoints()
    {
        TestApp app;
        DrawView view(QRect(0, 0, 355, 322), {}, {}, 0, false);
        view.show();
        app.processEvents();
        const QImage image = view.grab().toImage();
        const LineChartLayout &layout = view.chartView()->chartLayout();
        // Along each level a scan from x 35 to 319 counts runs of dark and light pixels; a pixel
        // counts dark when the darker of rows y − 1 and y is below grey 230, since the hairline
        // may fall across both rows.
        for (qsizetype k = 0; k < layout.dashedLevels.size(); ++k) {
            // The darkest of the rows the hairline touches.
            const int y = int(layout.dashedLevels[k]);
            auto dark = [&](int x) {
                return qMin(qGray(image.pixel(x, y - 1)), qGray(image.pixel(x, y))) < 230;
            };
            QList<int> runs;
            bool on = dark(35);
            int length = 0;
            for (int x = 35; x < 320; ++x) {
                // The last run is never appended because the loop ends without closing it, and the
                // first is skipped below; both are the runs cut by the scan's ends.
                if (dark(x) == on) {
                    ++length;
                } else {
                    runs << length;
                    on = !on;
                    length = 1;
                }
            }
            // Leave out the runs cut by the ends of the scan.
            QVERIFY2(runs.size() > 20, qPrintable(QString::number(runs.size())));
            for (qsizetype i = 1; i < runs.size(); ++i)
                QVERIFY2(qAbs(runs[i] - 5) <= 1, qPrintable(QStringLiteral("level %1 run %2").arg(k).arg(runs[i])));
        }
    }

    // The lines of both series lie over the dots of both.
    void linesLieOverTheDots()
    {
        // Both series share the third point (count 3 on a top of 10); the red line reaches it
        // level from the left while the blue one climbs from zero, so three pixels to its left
        // only the blue dot and the red line meet, and red must show.
        TestApp app;
        LineChartView chart(series({3, 3, 3, 10}), series({3, 0, 3, 0}), QColor(Qt::red), QColor(Qt::blue), false);
        chart.resize(355, 322);
        chart.show();
        app.processEvents();
        const LineChartLayout &layout = chart.chartLayout();
        // Just left of the third point: inside the blue dot there, on the red line into it, off the blue line.
        const QPointF third = layout.pointsTwo[2];
        QCOMPARE(layout.pointsOne[2], third);
        const QColor shown = chart.grab().toImage().pixelColor(int(third.x()) - 3, int(third.y()));
        QVERIFY2(shown.red() > 200 && shown.blue() < 60, qPrintable(shown.name()));
    }

    // The view starts empty; setDataSources replaces both series, rescales to the new maximum 10,
    // and the new lines must stand at full length at once even though this view animates.
    void newSeriesReplaceTheOldOnes()
    {
        TestApp app;
        DrawView view(QRect(0, 0, 355, 322), {}, {}, 0, true);
        view.show();
        QVERIFY(view.chartView()->chartLayout().pointsOne.isEmpty());
        view.setDataSources(series({5, 10}), series({1, 2}));
        QCOMPARE(int(view.chartView()->chartLayout().pointsOne.size()), 2);
        QCOMPARE(view.chartView()->maxYValue(), qint64(10));
        QCOMPARE(view.chartView()->strokeEnd(), 1.0);
    }

    // 200,000 points exercise layout and painting at scale; i × 7919 stays at most 1,583,792,081,
    // inside int range, and the counts spread over 0 to 999.
    void hugeSeriesDraw()
    {
        TestApp app;
        QList<qint64> counts;
        for (int i = 0; i < 200000; ++i)
            counts << (i * 7919) % 1000;
        DrawView view(QRect(0, 0, 355, 322), series(counts), series(counts.mid(0, 100)), 0, true);
        view.show();
        // Only checks that drawing finishes and yields an image.
        QVERIFY(!view.grab().isNull());
    }

    // Draws two charts on a grey page for the gallery: 25 hourly points labelled only every fourth
    // hour, with the second series reusing the same categories, and an all-zero pair that shows
    // the blank scale.
    void galleryCharts()
    {
        TestApp app;
        auto *root = new QWidget;
        root->resize(375, 667);
        root->setAutoFillBackground(true);
        QPalette palette = root->palette();
        palette.setColor(QPalette::Window, QColor(239, 239, 244));
        root->setPalette(palette);
        QList<CoordinateItem> hours, hoursTwo;
        for (int i = 0; i < 25; ++i) {
            hours << CoordinateItem(i % 4 == 0 ? QString::number(i) : QString(), QString::number((i * 37) % 23));
            hoursTwo << CoordinateItem(hours.last().coordinateXValue, QString::number((i * 11) % 9));
        }
        new DrawView(QRect(10, 10, 355, 322), hours, hoursTwo, 0, true, root);
        new DrawView(QRect(10, 340, 355, 322), series({0, 0, 0, 0, 0, 0, 0}, "d"), series({0, 0, 0, 0, 0, 0, 0}, "d"),
                     0, true, root);
        root->show();
        app.processEvents();
        QVERIFY(root->grab().save(TestApp::galleryDir() + "/linechart_hours_and_zeros.png"));
        delete root;
    }
};

// QTEST_MAIN supplies main(): it builds the application the widgets need and runs each private
// slot, feeding every _data slot's rows to the slot of the same name.
QTEST_MAIN(TestLineChart)
#include "tst_linechart.moc"
