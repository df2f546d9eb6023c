/*
 * Keeps three device shares clamped to 0..1 and paints them side by side as coloured segments.
 * Each segment is scaled by an animated growth factor once reveal has run. setShares chooses
 * between the grey empty fill and the segment list. segmentRects lays the segments out left to
 * right, and paintEvent fills each one at growth times its width.
 */
#include "wallet/LVDevicesProfileView.h"

#include "platform/clock.h"

#include <QPainter>
#include <cmath>

namespace {

double share(double value)
{
    // NaN and infinities count as 0; other values are clamped, so 1.4 becomes 1.
    return std::isfinite(value) ? qBound(0.0, value, 1.0) : 0.0;
}

} // namespace

LVDevicesProfileView::LVDevicesProfileView(QWidget *parent)
    : QWidget(parent)
{
}

void LVDevicesProfileView::setShares(double android, double iOS, double other)
{
    const QList<double> shares{share(android), share(iOS), share(other)};
    // The bar is empty only when all three clamped shares are 0, and then no segments are kept.
    m_empty = shares[0] + shares[1] + shares[2] == 0;
    m_shares = m_empty ? QList<double>() : shares;
    update();
}

QList<QRectF> LVDevicesProfileView::segmentRects() const
{
    QList<QRectF> rects;
    const qreal w = width();
    qreal x = 0;
    for (double s : m_shares) {
        // Each segment is cut to the width still left. Shares of 0.7, 0.6 and 0 on a 100-px bar
        // give 70, 30 and 0.
        const qreal segment = qMin(w * s, qMax<qreal>(0, w - x));
        rects << QRectF(x, 0, segment, height());
        x += segment;
    }
    return rects;
}

QList<QColor> LVDevicesProfileView::segmentColors() const
{
    if (m_shares.isEmpty())
        return {};
    return {QColor::fromRgbF(0.576f, 0.8f, 0.38f), QColor::fromRgbF(0.529f, 0.808f, 0.98f),
            QColor::fromRgbF(0.965f, 0.384f, 0.282f)};
}

void LVDevicesProfileView::prepareSegments()
{
    if (!m_revealed)
        m_growth = 0;
    update();
}

void LVDevicesProfileView::reveal()
{
    if (m_revealed)
        return;
    m_revealed = true;
    // Growth restarts at 0 so the animation runs from nothing to full width, and a second call
    // does nothing.
    m_growth = 0;
    Animations::animate(this, "growth", 1.0, growMs, QEasingCurve(QEasingCurve::Linear));
}

void LVDevicesProfileView::setGrowth(qreal growth)
{
    m_growth = qBound<qreal>(0, growth, 1);
    update();
}

void LVDevicesProfileView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_empty) {
        painter.fillRect(rect(), emptyColor());
        return;
    }
    if (!m_revealed)
        return;
    const QList<QRectF> rects = segmentRects();
    const QList<QColor> colors = segmentColors();
    for (qsizetype i = 0; i < rects.size(); ++i) {
        QRectF grown = rects[i];
        grown.setWidth(grown.width() * m_growth);
        painter.fillRect(grown, colors[i]);
    }
}
