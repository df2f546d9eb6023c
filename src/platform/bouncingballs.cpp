/*
 * Draws three balls that hop in turn above a caption, on a transparent overlay that mouse events
 * pass through. showOn() moves the overlay onto a view, sizes it to that view and starts a Timer;
 * each tick advances a shared phase and repaints, and paintEvent() turns the phase into each
 * ball's height. An event filter on the parent keeps the overlay as large as the parent. dismiss()
 * removes that filter and deletes the overlay later, so it cannot be shown again.
 */
#include "platform/bouncingballs.h"

#include "platform/clock.h"
#include "platform/fonts.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <cmath>

namespace {
constexpr int kBalls = 3;
constexpr int kGap = 8;
constexpr int kJump = 14;          // how high a ball rises, in points
constexpr int kStepsPerBounce = 20;
} // namespace

BouncingBallsView::BouncingBallsView(QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
    , m_timer(new Timer(this))
{
    setObjectName(QStringLiteral("bouncingBalls"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(QStringLiteral("加载中"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setFont(Fonts::system(13));
    setTextColor(QColor(140, 140, 140));
    connect(m_timer, &Timer::timeout, this, [this] {
        // The phase counts through 60 steps, 20 per ball, then starts over.
        m_phase = (m_phase + 1) % (kStepsPerBounce * kBalls);
        update();
    });
}

void BouncingBallsView::setBallColor(const QColor &color)
{
    m_ballColor = color;
    update();
}

void BouncingBallsView::setText(const QString &text)
{
    m_label->setText(text);
}

QString BouncingBallsView::text() const
{
    return m_label->text();
}

void BouncingBallsView::setTextColor(const QColor &color)
{
    m_label->setStyleSheet(QStringLiteral("color:%1;background:transparent;").arg(color.name()));
}

void BouncingBallsView::showOn(QWidget *view)
{
    if (!view)
        return;
    setParent(view);
    view->installEventFilter(this);
    setGeometry(view->rect());
    show();
    raise();
    m_timer->start(stepMs, true);
}

void BouncingBallsView::dismiss()
{
    m_timer->stop();
    hide();
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    deleteLater();
}

bool BouncingBallsView::isRunning() const
{
    return m_timer->isActive() && isVisible();
}

void BouncingBallsView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_ballColor);
    // Three 10-point balls with two 8-point gaps make a row 46 points wide, centred across the
    // widget; the bottoms of the balls rest on the vertical middle.
    const int rowWidth = kBalls * ballSize + (kBalls - 1) * kGap;
    const int left = (width() - rowWidth) / 2;
    const int baseline = height() / 2;
    for (int i = 0; i < kBalls; ++i) {
        // Each ball rises and falls along half a sine, a third of a turn after the one before it.
        const int step = (m_phase - i * kStepsPerBounce / 2 + kStepsPerBounce * kBalls) % (kStepsPerBounce * kBalls);
        // A ball rises only during the first 20 of its 60 steps. For example, phase 5 gives ball 0
        // step 5 and a lift of sin(π/4)×14 ≈ 9.9, while balls 1 and 2 are at steps 55 and 45 and
        // stay down.
        const qreal lift = step < kStepsPerBounce ? std::sin(M_PI * step / kStepsPerBounce) * kJump : 0;
        p.drawEllipse(QRectF(left + i * (ballSize + kGap), baseline - ballSize - lift, ballSize, ballSize));
    }
}

void BouncingBallsView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The caption sits in a 20-point strip that starts 10 points below the middle, just under the
    // balls.
    m_label->setGeometry(0, height() / 2 + 10, width(), 20);
}

bool BouncingBallsView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}
