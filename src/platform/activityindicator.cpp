/*
 * Draws the spinning wheel. A timer advances m_step one spoke per tick and repaints, and
 * paintEvent fades each spoke by how far it trails m_step. startAnimating and stopAnimating start
 * and stop the timer, and visibility follows m_hidesWhenStopped.
 */
#include "platform/activityindicator.h"

#include <QPainter>
#include <QtMath>

namespace {
constexpr int kSpokes = 12;
}

ActivityIndicatorView::ActivityIndicatorView(Style style, QWidget *parent)
    : QWidget(parent)
    , m_style(style)
    , m_color(style == Style::Gray ? QColor(128, 128, 128) : QColor(Qt::white))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QStringLiteral("正在加载"));
    resize(sizeForStyle(style));
    // One twelfth of a turn every 1/12 s: a turn a second.
    m_timer.setInterval(1000 / kSpokes);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % kSpokes;
        update();
    });
    // The wheel is made stopped, so it starts hidden exactly when it hides while stopped.
    QWidget::setVisible(!m_hidesWhenStopped);
}

QSize ActivityIndicatorView::sizeForStyle(Style style)
{
    return style == Style::WhiteLarge ? QSize(37, 37) : QSize(20, 20);
}

void ActivityIndicatorView::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void ActivityIndicatorView::startAnimating()
{
    if (!m_timer.isActive())
        m_timer.start();
    // Shows the wheel whatever hidesWhenStopped says, which undoes any earlier hide by the caller.
    show();
}

void ActivityIndicatorView::stopAnimating()
{
    m_timer.stop();
    if (m_hidesWhenStopped)
        hide();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides)
{
    m_hidesWhenStopped = hides;
    // While it spins the wheel stays shown; the new setting takes effect at the next stop.
    if (!isAnimating())
        setVisible(!hides);
}

void ActivityIndicatorView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    const qreal outer = side / 2;
    const qreal inner = outer * 0.45;
    QPen pen(m_color, qMax<qreal>(1.5, side / 11));
    pen.setCapStyle(Qt::RoundCap);
    p.translate(width() / 2.0, height() / 2.0);
    for (int i = 0; i < kSpokes; ++i) {
        // The spoke of the current step is the brightest; those behind it fade.
        const int age = (m_step - i + kSpokes) % kSpokes;
        QColor c = m_color;
        // Alpha falls linearly from full at age 0 to a quarter at age 11, scaled by the colour's
        // own alpha.
        c.setAlphaF(m_color.alphaF() * (1.0 - 0.75 * age / (kSpokes - 1)));
        pen.setColor(c);
        p.setPen(pen);
        const qreal angle = qDegreesToRadians(360.0 * i / kSpokes - 90.0);
        const qreal cx = qCos(angle);
        const qreal cy = qSin(angle);
        // The outer end is pulled in by half the pen width so the round cap stays inside the
        // widget.
        p.drawLine(QPointF(cx * inner, cy * inner), QPointF(cx * (outer - pen.widthF() / 2), cy * (outer - pen.widthF() / 2)));
    }
}
