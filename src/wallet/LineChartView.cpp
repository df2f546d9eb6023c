/*
 * Draws the statistics line charts. LineChartLayout turns one or two series of labelled counts
 * into a frame, five dashed levels, value and category labels and point positions, and cuts each
 * line into pieces for the growing animation. BaseChartView keeps that layout cached until its
 * data or size changes, then paints the frame, grid and labels. LineChartView adds dots and lines
 * and animates strokeEnd from 0 to 1 when it is shown or given new data. DrawView wraps one
 * LineChartView on a white background, and CircleView paints a legend dot.
 */
#include "wallet/LineChartView.h"

#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/numbers.h"

#include <QEasingCurve>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <cmath>

// --- Points --------------------------------------------------------------------------------------------------------

qint64 CoordinateItem::count() const
{
    // The text is read as an integer first, then as a decimal number. Unparsable or infinite text
    // counts as 0, and both paths end clamped to 0..maxCount, so a negative count is drawn as 0.
    const QString text = coordinateYValue.trimmed();
    bool ok = false;
    qint64 value = text.toLongLong(&ok);
    if (!ok) {
        const double number = text.toDouble(&ok);
        if (!ok || !std::isfinite(number))
            return 0;
        value = integerWithin(number, 0, maxCount);
    }
    return qBound<qint64>(0, value, maxCount);
}

// --- Layout --------------------------------------------------------------------------------------------------------

namespace {

constexpr qreal kValueLabelX = 8;
constexpr QSizeF kValueLabelSize(40, 15);
constexpr qreal kCategoryLabelFromBottom = 19;
constexpr qreal kLabelHeight = 15;
constexpr qreal kDotRadius = 4;
constexpr qreal kDash = 5;   // the grid's dashes and the gaps between them

// A dashed level from one end to the other, its first dash at `from`. Dashes are laid out here in the view's points:
// the painter measures its own dash patterns in pen widths of at least one device pixel, which would stretch the
// dashes of a hairline and change them with the screen's pixel ratio.
void drawDashedLine(QPainter &painter, const QPointF &from, const QPointF &to)
{
    const QLineF line(from, to);
    const qreal length = line.length();
    if (!(length > 0))
        return;
    // Example: a level 23 long gets dashes over 0–5, 10–15 and 20–23; the last dash is cut at the
    // end.
    for (qreal at = 0; at < length; at += 2 * kDash)
        painter.drawLine(line.pointAt(at / length), line.pointAt(qMin(at + kDash, length) / length));
}

qint64 seriesTop(const QList<CoordinateItem> &series)
{
    qint64 largest = 0;
    for (const CoordinateItem &item : series)
        largest = qMax(largest, item.count());
    // Rounds the largest count up to a multiple of 5 so the five value steps are whole numbers: 23
    // becomes 25, 20 stays 20, and all zeros give 0.
    const qint64 rest = largest % 5;
    return rest == 0 ? largest : largest + 5 - rest;
}

QRectF centred(QPointF centre, QSizeF size)
{
    return QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
}

} // namespace

qint64 LineChartLayout::scaleTop(const QList<CoordinateItem> &one, const QList<CoordinateItem> &two)
{
    return qMax(seriesTop(one), seriesTop(two));
}

LineChartLayout LineChartLayout::compute(const QSizeF &size, const QList<CoordinateItem> &one,
                                         const QList<CoordinateItem> &two)
{
    LineChartLayout layout;
    layout.size = size;
    const qreal w = size.width();
    const qreal h = size.height();
    layout.frame << QPointF(margin, margin) << QPointF(margin, h - margin) << QPointF(w - margin, h - margin)
                 << QPointF(w - margin, margin);
    // The drawable height is split into five bands. Only their top edges are listed, because the
    // bottom edge is the frame's axis.
    layout.dashedSpace = (h - 2 * margin) / 5;
    for (int k = 0; k < 5; ++k)
        layout.dashedLevels << margin + k * layout.dashedSpace;

    layout.maxYValue = scaleTop(one, two);
    // Example: a top of 25 gives steps of 5 and labels 25, 20, 15, 10 and 5 from the top down. The
    // 0 at the bottom is left blank.
    layout.yNumberSpace = layout.maxYValue / 5;
    for (int k = 0; k <= 5; ++k) {
        const qint64 value = layout.yNumberSpace * (5 - k);
        layout.valueLabels << ChartLabel{value == 0 ? QString() : QString::number(value),
                                         centred(QPointF(kValueLabelX, margin + k * layout.dashedSpace),
                                                 kValueLabelSize),
                                         Qt::AlignRight | Qt::AlignVCenter};
    }

    // The longer series supplies the category labels and the x step; with equal sizes the second
    // one does.
    const QList<CoordinateItem> &reference = one.size() > two.size() ? one : two;
    const qsizetype n = reference.size();
    if (n == 0)
        return layout;
    // Points are spaced from the left axis, so the last point stays one step short of the right
    // axis.
    const qreal step = (w - 2 * margin) / qreal(n);
    for (qsizetype i = 0; i < n; ++i) {
        layout.categoryLabels << ChartLabel{reference[i].coordinateXValue,
                                            centred(QPointF(margin + i * step, h - kCategoryLabelFromBottom),
                                                    QSizeF(step + 20, kLabelHeight)),
                                            Qt::AlignCenter};
    }
    // With every count 0 the step is 0; the points then lie on the bottom axis.
    const qreal divisor = layout.yNumberSpace == 0 ? 1 : qreal(layout.yNumberSpace);
    const auto place = [&](const QList<CoordinateItem> &series, QList<QPointF> &points) {
        for (qsizetype i = 0; i < series.size(); ++i)
            points << QPointF(margin + i * step, h - margin - series[i].count() * layout.dashedSpace / divisor);
    };
    place(one, layout.pointsOne);
    place(two, layout.pointsTwo);
    return layout;
}

QPolygonF LineChartLayout::stroke(const QList<QPointF> &points, int k)
{
    QPolygonF line;
    // Takes points 0..k; fewer than two give an empty polygon, so nothing is drawn.
    for (int i = 0; i <= k && i < points.size(); ++i)
        line << points[i];
    return line.size() < 2 ? QPolygonF() : line;
}

QList<ChartStrokePiece> LineChartLayout::strokePieces(const QList<QPointF> &points, qreal progress)
{
    QList<ChartStrokePiece> pieces;
    const qsizetype strokes = points.size() - 1;
    progress = qBound<qreal>(0, progress, 1);
    if (strokes < 1 || progress <= 0)
        return pieces;
    QList<qreal> distances{0};
    distances.reserve(points.size());
    for (qsizetype j = 1; j < points.size(); ++j)
        distances << distances.last() + QLineF(points[j - 1], points[j]).length();
    // Stroke k ends at progress x its length; a point at distance d lies under every stroke that reaches past it,
    // and the strokes grow in the order of their lengths, so the coverage falls by one at each stroke's end. The
    // ends only move forward along the line, so one walk over its points cuts all the pieces.
    qreal from = 0;
    QPointF start = points[0];
    qsizetype segment = 1;   // the segment in which the next cut lies
    for (qsizetype k = 1; k <= strokes; ++k) {
        // Example: cumulative distances 0, 10 and 30 at progress 0.5 give ends at 5 and 15. The
        // piece from 0 to 5 gets coverage 2, and the piece from 5 to 15 gets coverage 1.
        const qreal to = progress * distances[k];
        // Ends that are equal, as repeated points make them, add no piece.
        if (!(to > from))
            continue;
        QPolygonF line;
        line << start;
        // Points strictly past the piece's start become its corners. A point exactly at the start
        // distance is already the start point.
        while (segment < distances.size() - 1 && distances[segment] < to) {
            if (distances[segment] > from)
                line << points[segment];
            ++segment;
        }
        const qreal length = distances[segment] - distances[segment - 1];
        // A zero-length segment gives t = 0 instead of dividing by zero.
        const qreal t = length > 0 ? (to - distances[segment - 1]) / length : 0;
        start = points[segment - 1] + (points[segment] - points[segment - 1]) * qBound<qreal>(0, t, 1);
        line << start;
        // Coverage is the number of strokes still reaching this piece, so the first piece lies
        // under all strokes and the last under one.
        pieces << ChartStrokePiece{line, int(strokes - k + 1)};
        from = to;
    }
    return pieces;
}

// --- The frame and grid --------------------------------------------------------------------------------------------

BaseChartView::BaseChartView(const QList<CoordinateItem> &dataSource, QWidget *parent)
    : BaseChartView(dataSource, {}, parent)
{
}

BaseChartView::BaseChartView(const QList<CoordinateItem> &dataSourceOne, const QList<CoordinateItem> &dataSourceTwo,
                             QWidget *parent)
    : QWidget(parent)
    , m_one(dataSourceOne)
    , m_two(dataSourceTwo)
{
    // The chart paints no background of its own, so its parent's shows through.
    setAttribute(Qt::WA_TranslucentBackground);
}

void BaseChartView::setDataSources(const QList<CoordinateItem> &one, const QList<CoordinateItem> &two)
{
    m_one = one;
    m_two = two;
    // The layout is only marked stale here; chartLayout rebuilds it on the next paint.
    m_layoutValid = false;
    update();
}

const LineChartLayout &BaseChartView::chartLayout() const
{
    if (!m_layoutValid) {
        // The layout is computed on demand from the current size, so a const paint call can fill
        // the cache. resizeEvent and setDataSources mark it stale.
        m_layout = LineChartLayout::compute(QSizeF(size()), m_one, m_two);
        m_layoutValid = true;
    }
    return m_layout;
}

void BaseChartView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_layoutValid = false;
}

void BaseChartView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawContents(painter);
}

void BaseChartView::drawContents(QPainter &painter) const
{
    drawCoordinate(painter);
}

void BaseChartView::drawCoordinate(QPainter &painter) const
{
    const LineChartLayout &layout = chartLayout();
    const qreal w = layout.size.width();

    QPen axis(axisColor(), 2);
    axis.setJoinStyle(Qt::RoundJoin);
    axis.setCapStyle(Qt::FlatCap);
    painter.setPen(axis);
    painter.setBrush(Qt::NoBrush);
    // The frame is one open polyline, made of the left axis, the bottom axis and the right axis,
    // so the top stays open.
    painter.drawPolyline(layout.frame);

    // A 0.5 wide pen; the dash spacing comes from drawDashedLine, not from the pen's style.
    QPen dashed(Qt::black, 0.5);
    dashed.setCapStyle(Qt::FlatCap);
    painter.setPen(dashed);
    for (qsizetype k = 0; k < layout.dashedLevels.size(); ++k) {
        const qreal y = layout.dashedLevels[k];
        // The top level runs from right to left, so its dashes start at the right axis.
        if (k == 0)
            drawDashedLine(painter, QPointF(w - LineChartLayout::margin, y), QPointF(LineChartLayout::margin, y));
        else
            drawDashedLine(painter, QPointF(LineChartLayout::margin, y), QPointF(w - LineChartLayout::margin, y));
    }

    painter.setFont(Fonts::system(11));
    painter.setPen(labelColor());
    for (const QList<ChartLabel> *labels : {&layout.valueLabels, &layout.categoryLabels}) {
        for (const ChartLabel &label : *labels) {
            // Empty texts, such as the blank zero value label, are skipped.
            if (!label.text.isEmpty())
                painter.drawText(label.rect, int(label.alignment), label.text);
        }
    }
}

// --- The line chart ------------------------------------------------------------------------------------------------

LineChartView::LineChartView(const QList<CoordinateItem> &dataSource, const QColor &color, bool animation,
                             QWidget *parent)
    : LineChartView(dataSource, {}, color, QColor(), animation, parent)
{
}

LineChartView::LineChartView(const QList<CoordinateItem> &dataSourceOne, const QList<CoordinateItem> &dataSourceTwo,
                             const QColor &colorOne, const QColor &colorTwo, bool animation, QWidget *parent)
    : BaseChartView(dataSourceOne, dataSourceTwo, parent)
    , m_colorOne(colorOne)
    , m_colorTwo(colorTwo)
    , m_animation(animation)
    , m_growPending(animation)
    , m_strokeEnd(animation ? 0 : 1)
{
}

void LineChartView::setDataSources(const QList<CoordinateItem> &one, const QList<CoordinateItem> &two)
{
    BaseChartView::setDataSources(one, two);
    // Without animation the new lines appear fully at once.
    if (!m_animation)
        return;
    m_growPending = true;
    m_strokeEnd = 0;
    // A hidden chart keeps the grow pending, and showEvent starts it when the chart is shown.
    if (isVisible())
        startGrowing();
}

void LineChartView::setStrokeEnd(qreal strokeEnd)
{
    // Clamped so values outside 0..1 from the animation cannot cut pieces beyond the line's ends.
    m_strokeEnd = qBound<qreal>(0, strokeEnd, 1);
    update();
}

void LineChartView::showEvent(QShowEvent *event)
{
    BaseChartView::showEvent(event);
    if (m_growPending)
        startGrowing();
}

void LineChartView::startGrowing()
{
    m_growPending = false;
    m_strokeEnd = 0;
    // The phone's ease-out curve.
    QEasingCurve easeOut(QEasingCurve::BezierSpline);
    easeOut.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    // Animates the property named "strokeEnd" up to 1 over growMs, starting from the 0 set above.
    Animations::animate(this, "strokeEnd", 1.0, growMs, easeOut);
}

void LineChartView::drawContents(QPainter &painter) const
{
    BaseChartView::drawContents(painter);
    // The lines of both series lie over the dots of both.
    drawDots(painter, chartLayout().pointsOne, m_colorOne);
    drawDots(painter, chartLayout().pointsTwo, m_colorTwo);
    drawLine(painter, chartLayout().pointsOne, m_colorOne);
    drawLine(painter, chartLayout().pointsTwo, m_colorTwo);
}

void LineChartView::drawDots(QPainter &painter, const QList<QPointF> &points, const QColor &color) const
{
    // The single-series constructor passes an invalid colour for the second series, so that series
    // draws no dots or line.
    if (!color.isValid())
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    for (const QPointF &point : points)
        painter.drawEllipse(point, kDotRadius, kDotRadius);
}

void LineChartView::drawLine(QPainter &painter, const QList<QPointF> &points, const QColor &color) const
{
    if (!color.isValid())
        return;
    // Each stroke is half transparent: a piece under several of them shows them composited, which one stroke in
    // the combined opacity draws the same.
    painter.setBrush(Qt::NoBrush);
    const qreal alpha = color.alphaF();
    for (const ChartStrokePiece &piece : LineChartLayout::strokePieces(points, m_strokeEnd)) {
        QColor shade = color;
        // Example: alpha 0.5 with coverage 2 gives 1 - 0.25 = 0.75, the look of two 0.5 strokes
        // drawn over each other.
        shade.setAlphaF(float(1 - std::pow(1 - alpha, piece.coverage)));
        QPen pen(shade, 1);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.drawPolyline(piece.line);
    }
}

// --- The container -------------------------------------------------------------------------------------------------

DrawView::DrawView(const QRect &frame, const QList<CoordinateItem> &dataSourceOne,
                   const QList<CoordinateItem> &dataSourceTwo, int type, bool animation, QWidget *parent)
    : QWidget(parent)
    , m_type(type)
{
    setGeometry(frame);
    buildView(dataSourceOne, dataSourceTwo, animation);
}

DrawView::DrawView(const QRect &frame, const QList<CoordinateItem> &dataSource, int type, bool animation,
                   QWidget *parent)
    : DrawView(frame, dataSource, {}, type, animation, parent)
{
}

void DrawView::buildView(const QList<CoordinateItem> &one, const QList<CoordinateItem> &two, bool animation)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    // Every kind draws the two-series line chart.
    m_chart = new LineChartView(one, two, seriesOneColor(), seriesTwoColor(), animation, this);
    // The chart fills the container, and resizeEvent keeps it that way.
    m_chart->setGeometry(rect());
}

void DrawView::setDataSources(const QList<CoordinateItem> &one, const QList<CoordinateItem> &two)
{
    m_chart->setDataSources(one, two);
}

void DrawView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_chart->setGeometry(rect());
}

// --- The legend dot ------------------------------------------------------------------------------------------------

CircleView::CircleView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void CircleView::setCircleColor(const QColor &color)
{
    m_color = color;
    update();
}

void CircleView::paintEvent(QPaintEvent *)
{
    if (!m_color.isValid())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    const qreal w = width();
    // The circle is half the widget's width, centred in a square of that width: a 16-wide view
    // draws an 8-wide dot at (4, 4).
    painter.drawEllipse(QRectF(w / 4, w / 4, w / 2, w / 2));
}
