#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>

// One point of a chart series: the category label shown under the bottom axis and the count as decimal text.
struct CoordinateItem
{
    CoordinateItem() = default;
    CoordinateItem(const QString &xValue, const QString &yValue) : coordinateXValue(xValue), coordinateYValue(yValue) {}
    CoordinateItem(const QString &xValue, const QString &yValue, const QColor &color)
        : coordinateXValue(xValue), coordinateYValue(yValue), itemColor(color)
    {
    }

    // The count as drawn: a text that is no whole number counts 0, and so does a negative one; counts beyond
    // maxCount are drawn as maxCount, so the scale's arithmetic never overflows.
    qint64 count() const;
    static constexpr qint64 maxCount = 1'000'000'000'000'000;

    QString coordinateXValue;
    QString coordinateYValue;
    QColor itemColor;   // kept for callers; the chart draws each series in its series colour
};

// A text the chart draws, in the rectangle it is aligned in.
struct ChartLabel
{
    QString text;
    QRectF rect;
    Qt::Alignment alignment = Qt::AlignCenter;
};

// A part of a series' line and how many of the series' strokes lie over it (each stroke is half transparent, so
// parts under more strokes come out darker).
struct ChartStrokePiece
{
    QPolygonF line;
    int coverage = 0;
};

// Where everything of a two-series line chart goes in a view of the given size, worked out once per data set and
// size: an open frame 30 points inside the view, five dashed levels, the value scale with its labels on the left,
// the category labels under the bottom axis and the points of both series. The series share the horizontal spacing
// of the longer one (of series two when they are equally long).
struct LineChartLayout
{
    static constexpr qreal margin = 30;

    QSizeF size;
    qreal dashedSpace = 0;       // distance between two levels
    qint64 maxYValue = 0;        // the top of the scale
    qint64 yNumberSpace = 0;     // the value step between two levels
    QPolygonF frame;             // the left, bottom and right axis as one open line
    QList<qreal> dashedLevels;   // y of the dashed levels, the top one first (the bottom axis is not one)
    QList<ChartLabel> valueLabels;
    QList<ChartLabel> categoryLabels;
    QList<QPointF> pointsOne;
    QList<QPointF> pointsTwo;

    static LineChartLayout compute(const QSizeF &size, const QList<CoordinateItem> &one,
                                   const QList<CoordinateItem> &two);
    // The top of the value scale: each series' largest count raised to a multiple of 5, the larger of the two.
    static qint64 scaleTop(const QList<CoordinateItem> &one, const QList<CoordinateItem> &two);
    // The k-th stroke of a series (k from 1): the line through its first k + 1 points, segments 1 to k.
    static QPolygonF stroke(const QList<QPointF> &points, int k);
    // What the strokes of a series show when each has grown to the share progress (0..1) of its own length: the line
    // cut where the coverage changes, each piece once.
    static QList<ChartStrokePiece> strokePieces(const QList<QPointF> &points, qreal progress);
};

// The frame, grid, value scale and labels of a chart of two series.
class BaseChartView : public QWidget
{
    Q_OBJECT
public:
    explicit BaseChartView(const QList<CoordinateItem> &dataSource, QWidget *parent = nullptr);
    BaseChartView(const QList<CoordinateItem> &dataSourceOne, const QList<CoordinateItem> &dataSourceTwo,
                  QWidget *parent = nullptr);

    QList<CoordinateItem> dataSource() const { return m_one; }
    QList<CoordinateItem> dataSourceTwo() const { return m_two; }
    // Replaces both series; the layout is worked out anew.
    virtual void setDataSources(const QList<CoordinateItem> &one, const QList<CoordinateItem> &two);

    // The layout of the present data and size.
    const LineChartLayout &chartLayout() const;
    qreal dashedSpace() const { return chartLayout().dashedSpace; }
    qint64 maxYValue() const { return chartLayout().maxYValue; }
    qint64 yNumberSpace() const { return chartLayout().yNumberSpace; }

    static QColor axisColor() { return QColor::fromRgbF(0.263f, 0.51f, 0.686f); }
    static QColor labelColor() { return QColor::fromRgbF(0.129f, 0.129f, 0.129f); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Everything the chart draws; subclasses add theirs after the frame and grid.
    virtual void drawContents(QPainter &painter) const;
    void drawCoordinate(QPainter &painter) const;

private:
    QList<CoordinateItem> m_one;
    QList<CoordinateItem> m_two;
    mutable LineChartLayout m_layout;
    mutable bool m_layoutValid = false;
};

// The chart with the dots and lines of both series; the lines grow from their first point to their last over 2 s.
class LineChartView : public BaseChartView
{
    Q_OBJECT
    Q_PROPERTY(qreal strokeEnd READ strokeEnd WRITE setStrokeEnd)
public:
    LineChartView(const QList<CoordinateItem> &dataSource, const QColor &color, bool animation,
                  QWidget *parent = nullptr);
    LineChartView(const QList<CoordinateItem> &dataSourceOne, const QList<CoordinateItem> &dataSourceTwo,
                  const QColor &colorOne, const QColor &colorTwo, bool animation, QWidget *parent = nullptr);

    QColor lineAndPointColorOne() const { return m_colorOne; }
    QColor lineAndPointColorTwo() const { return m_colorTwo; }
    bool isAnimation() const { return m_animation; }
    void setDataSources(const QList<CoordinateItem> &one, const QList<CoordinateItem> &two) override;

    // How far the lines have grown, 0..1 (the timing curve already applied).
    qreal strokeEnd() const { return m_strokeEnd; }
    void setStrokeEnd(qreal strokeEnd);

    static constexpr int growMs = 2000;

protected:
    void drawContents(QPainter &painter) const override;
    void showEvent(QShowEvent *event) override;

private:
    void drawDots(QPainter &painter, const QList<QPointF> &points, const QColor &color) const;
    void drawLine(QPainter &painter, const QList<QPointF> &points, const QColor &color) const;
    void startGrowing();

    QColor m_colorOne;
    QColor m_colorTwo;
    bool m_animation = false;
    bool m_growPending = false;
    qreal m_strokeEnd = 1;
};

// The container the statistics screens place: a white area holding one two-series line chart of its own size.
class DrawView : public QWidget
{
    Q_OBJECT
public:
    DrawView(const QRect &frame, const QList<CoordinateItem> &dataSourceOne, const QList<CoordinateItem> &dataSourceTwo,
             int type, bool animation, QWidget *parent = nullptr);
    DrawView(const QRect &frame, const QList<CoordinateItem> &dataSource, int type, bool animation,
             QWidget *parent = nullptr);

    QList<CoordinateItem> dataSource() const { return m_chart->dataSource(); }
    QList<CoordinateItem> dataSourceTwo() const { return m_chart->dataSourceTwo(); }
    int chartViewType() const { return m_type; }
    bool isAnimation() const { return m_chart->isAnimation(); }
    LineChartView *chartView() const { return m_chart; }
    // Gives the chart new series (a container made before its data arrived gets them this way).
    void setDataSources(const QList<CoordinateItem> &one, const QList<CoordinateItem> &two);

    static QColor seriesOneColor() { return QColor::fromRgbF(0.973f, 0.506f, 0.341f, 0.5f); }
    static QColor seriesTwoColor() { return QColor::fromRgbF(0.545f, 0.812f, 0.965f, 0.5f); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildView(const QList<CoordinateItem> &one, const QList<CoordinateItem> &two, bool animation);

    int m_type = 0;
    LineChartView *m_chart = nullptr;
};

// A round legend dot: half the view's width across, in its middle.
class CircleView : public QWidget
{
    Q_OBJECT
public:
    explicit CircleView(QWidget *parent = nullptr);
    QColor circleColor() const { return m_color; }
    void setCircleColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};
