/*
 * Draws a rounded track with a coloured fill and, above the fill's end, a bubble with an arrow
 * that tells the value. Two values are kept: the target, which the bubble's text and accessible
 * description use at once, and the shown value, which the fill, the bubble's place and its colour
 * follow, gliding there through the "progress" property when animated. Each value set passes
 * through clamped first.
 */
#include "platform/progresspopupview.h"

#include "platform/clock.h"
#include "platform/fonts.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

constexpr qreal kArrowHeight = 4;
constexpr qreal kBubbleGap = 2;

qreal clamped(qreal value)
{
    // Infinities count as 0 too, not as a bound: +inf gives 0, not 1.
    if (!std::isfinite(value))
        return 0;
    return qBound<qreal>(0, value, 1);
}

QColor blend(const QColor &a, const QColor &b, qreal t)
{
    // Linear mix of each channel, alpha included; t of 0 gives a, 1 gives b.
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

} // namespace

ProgressPopUpView::ProgressPopUpView(QWidget *parent)
    : QWidget(parent)
    , m_popUpFont(Fonts::system(10))
{
    // Presses pass through to whatever lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QStringLiteral("进度"));
}

void ProgressPopUpView::setProgress(qreal progress, bool animated)
{
    m_target = clamped(progress);
    // Set from the target at once, so a reader hears the final value while the fill is still
    // gliding.
    setAccessibleDescription(popUpText());
    if (animated)
        Animations::animate(this, "progress", m_target, animationMs);
    else
        _setShownProgress(m_target);
}

void ProgressPopUpView::_setShownProgress(qreal progress)
{
    m_shown = clamped(progress);
    update();
}

QString ProgressPopUpView::popUpText() const
{
    if (m_text) {
        const QString own = m_text(m_target);
        if (!own.isNull())
            return own;
    }
    return QStringLiteral("%1%").arg(qRound(m_target * 100));
}

void ProgressPopUpView::setPopUpFont(const QFont &font)
{
    m_popUpFont = font;
    updateGeometry();
    update();
}

void ProgressPopUpView::setPopUpColors(const QList<QColor> &colors)
{
    m_colors = colors;
    update();
}

QColor ProgressPopUpView::popUpColor() const
{
    if (m_colors.isEmpty())
        return QColor(246, 98, 72);
    if (m_colors.size() == 1)
        return m_colors.first();
    const qreal position = m_shown * (m_colors.size() - 1);
    // Capping the index at size minus 2 keeps the top colour reachable: with three colours,
    // m_shown 1 gives position 2, index 1 and t 1, the third colour; m_shown 0.75 gives position
    // 1.5, half second, half third.
    const int index = qMin(int(std::floor(position)), int(m_colors.size()) - 2);
    return blend(m_colors.at(index), m_colors.at(index + 1), position - index);
}

void ProgressPopUpView::setBarHeight(qreal height)
{
    m_barHeight = qMax<qreal>(1, height);
    updateGeometry();
    update();
}

QSizeF ProgressPopUpView::_bubbleSize() const
{
    const QFontMetricsF metrics(m_popUpFont);
    // Wide enough for "100%", so the bubble keeps its size as the value grows.
    const qreal width = qMax(metrics.horizontalAdvance(QStringLiteral("100%")),
                             metrics.horizontalAdvance(popUpText())) + 10;
    return QSizeF(width, metrics.height() + 4);
}

QSize ProgressPopUpView::sizeHint() const
{
    const QSizeF bubble = _bubbleSize();
    return QSize(200, qCeil(bubble.height() + kArrowHeight + kBubbleGap + m_barHeight));
}

void ProgressPopUpView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QSizeF bubble = _bubbleSize();
    const qreal barTop = height() - m_barHeight;
    const QRectF track(0, barTop, width(), m_barHeight);
    const QColor colour = popUpColor();
    p.setPen(Qt::NoPen);
    p.setBrush(m_trackColor);
    p.drawRoundedRect(track, m_barHeight / 2, m_barHeight / 2);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * m_shown, track.height()), m_barHeight / 2,
                      m_barHeight / 2);

    // The bubble stands over the end of the fill, kept inside the bar's width.
    const qreal tipX = track.width() * m_shown;
    // With a 200-wide bar, a 40-wide bubble and the fill ending at 10, left clamps from -10 to 0;
    // qMax keeps the upper bound at 0 when the widget is narrower than the bubble.
    const qreal left = qBound<qreal>(0, tipX - bubble.width() / 2, qMax<qreal>(0, width() - bubble.width()));
    const qreal bottom = barTop - kBubbleGap - kArrowHeight;
    const QRectF body(left, bottom - bubble.height(), bubble.width(), bubble.height());
    QPainterPath path;
    path.addRoundedRect(body, 3, 3);
    // The arrow's 8-wide base is kept within the body's width, so it never juts past the bubble's
    // ends.
    const qreal arrowX = qBound(body.left() + 4, tipX, body.right() - 4);
    QPolygonF arrow;
    arrow << QPointF(arrowX - 4, bottom) << QPointF(arrowX + 4, bottom) << QPointF(arrowX, bottom + kArrowHeight);
    path.addPolygon(arrow);
    path.setFillRule(Qt::WindingFill);
    p.drawPath(path);
    p.setPen(Qt::white);
    p.setFont(m_popUpFont);
    p.drawText(body, Qt::AlignCenter, popUpText());
}
