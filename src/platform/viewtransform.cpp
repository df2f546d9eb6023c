/*
 * Draws a widget scaled and turned about its centre and faded, through one graphics effect per
 * widget, and runs the bounce and wobble animations on that effect's properties. of() installs or
 * reuses the effect. The setters clamp their input, recompute the bounding rectangle when the
 * painted area can change, and schedule a repaint. draw() paints the source untouched at identity
 * and otherwise through a transformed pixmap. Bounce and Wobble keep their running animation on
 * the effect, so a new bounce first ends the old one and a second wobble is refused.
 * Animations::isInstant() decides whether they run or jump straight to their end state.
 */
#include "platform/viewtransform.h"

#include "platform/clock.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QWidget>
#include <QtMath>
#include <cmath>

// --- ViewTransform -------------------------------------------------------------------------------------------------

ViewTransform::ViewTransform(QObject *parent)
    : QGraphicsEffect(parent)
{
}

ViewTransform *ViewTransform::of(QWidget *view)
{
    if (!view)
        return nullptr;
    if (auto *existingTransform = existing(view))
        return existingTransform;
    auto *transform = new ViewTransform(view);
    // The plain opacity effect is about to be replaced, so its opacity carries over and the view
    // does not suddenly turn opaque.
    if (auto *fade = qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect()))
        transform->m_opacity = fade->opacity();
    view->setGraphicsEffect(transform);   // deletes the effect it replaces
    return transform;
}

ViewTransform *ViewTransform::existing(const QWidget *view)
{
    return view ? qobject_cast<ViewTransform *>(view->graphicsEffect()) : nullptr;
}

void ViewTransform::setScale(qreal scale)
{
    scale = qMax<qreal>(0, scale);
    // An unchanged value returns early, so animation steps that land on the same value cause no
    // repaint.
    if (qFuzzyCompare(scale, m_scale))
        return;
    m_scale = scale;
    updateBoundingRect();
    update();
}

void ViewTransform::setOpacity(qreal opacity)
{
    opacity = qBound<qreal>(0, opacity, 1);
    if (qFuzzyCompare(opacity, m_opacity))
        return;
    m_opacity = opacity;
    update();
}

void ViewTransform::setRotation(qreal radians)
{
    if (!std::isfinite(radians))
        radians = 0;
    // qFuzzyCompare fails for values near zero, so both sides are offset by 1; otherwise a
    // rotation of 0 would never compare equal to 0.
    if (qFuzzyCompare(1.0 + radians, 1.0 + m_rotation))
        return;
    m_rotation = radians;
    updateBoundingRect();
    update();
}

bool ViewTransform::isIdentity() const
{
    return qFuzzyCompare(m_scale, 1.0) && qFuzzyCompare(m_opacity, 1.0) && qFuzzyIsNull(m_rotation);
}

QRectF ViewTransform::boundingRectFor(const QRectF &sourceRect) const
{
    // Shrunk and unrotated, the view paints inside its own rectangle, so no extra area needs
    // repainting.
    if (m_scale <= 1.0 && qFuzzyIsNull(m_rotation))
        return sourceRect;
    // Grown or turned beyond its own rectangle, the view paints over its surroundings, which must be repainted with it.
    const QPointF centre = sourceRect.center();
    QTransform transform;
    transform.translate(centre.x(), centre.y());
    transform.rotateRadians(m_rotation);
    transform.scale(m_scale, m_scale);
    transform.translate(-centre.x(), -centre.y());
    // For example, a 100×100 rect at scale 1.15 maps to -7.5 .. 107.5. The union keeps the
    // unscaled area too, so a shrinking or turned view still repaints where it stood.
    return transform.mapRect(sourceRect).united(sourceRect);
}

void ViewTransform::draw(QPainter *painter)
{
    // At identity the source is drawn directly, skipping the pixmap round trip.
    if (isIdentity()) {
        drawSource(painter);
        return;
    }
    // At zero opacity or scale nothing would show, so nothing is drawn.
    if (m_opacity <= 0 || m_scale <= 0)
        return;
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (pixmap.isNull())
        return;
    const QPointF centre = sourceBoundingRect(Qt::LogicalCoordinates).center();
    painter->save();
    painter->setOpacity(painter->opacity() * m_opacity);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Translate to the centre, rotate, scale, translate back: the pixmap turns and scales about
    // the view's centre, not its top-left.
    painter->translate(centre);
    painter->rotate(qRadiansToDegrees(m_rotation));
    painter->scale(m_scale, m_scale);
    painter->translate(-centre);
    painter->drawPixmap(offset, pixmap);
    painter->restore();
}

// --- Bounce --------------------------------------------------------------------------------------------------------

// Runs a bounce's done once: the slot is emptied before the call, so a done that starts a new bounce is safe.
static void finishBounce(std::function<void()> &slot)
{
    auto done = std::move(slot);
    slot = {};
    if (done)
        done();
}

void Bounce::play(QWidget *view, Kind kind, std::function<void()> done)
{
    ViewTransform *transform = ViewTransform::of(view);
    if (!transform) {
        if (done)
            done();
        return;
    }
    // A bounce still running ends here, at rest, and tells its owner so (whose done may even have started another).
    while (transform->m_bounce) {
        QPointer<QAbstractAnimation> running = transform->m_bounce;
        // Cleared before stop(), so the finished handler sees a different animation and does
        // nothing; the done runs here instead.
        transform->m_bounce = nullptr;
        running->stop();
        if (running)
            running->deleteLater();
        transform->setScale(1.0);
        finishBounce(transform->m_bounceDone);
    }
    if (Animations::isInstant()) {
        transform->setScale(1.0);
        if (done)
            done();
        return;
    }
    const qreal steps[3][3] = {{1.15, 0.92, 1.0}, {0.5, 1.15, 1.0}, {0.9, 1.1, 1.0}};
    // Rows follow the Kind order: Grow 0, Pop 1, Press 2. Press steps last 100+50+100 = 250 ms;
    // the others 150+150+100 = 400 ms.
    const qreal *values = steps[kind == Kind::Grow ? 0 : kind == Kind::Pop ? 1 : 2];
    const int *durations = kind == Kind::Press ? pressStepMs : stepMs;
    auto *group = new QSequentialAnimationGroup(transform);
    for (int i = 0; i < 3; ++i) {
        auto *step = new QPropertyAnimation(transform, "scale", group);
        step->setDuration(durations[i]);
        step->setEndValue(values[i]);   // no start value: each step starts where the scale is
        step->setEasingCurve(QEasingCurve::InOutQuad);
        group->addAnimation(step);
    }
    transform->m_bounce = group;
    transform->m_bounceDone = std::move(done);
    QPointer<ViewTransform> guard(transform);
    QObject::connect(group, &QAbstractAnimation::finished, transform, [guard, group] {
        // A group that was cut short or replaced is no longer m_bounce, so its finish is ignored.
        if (!guard || guard->m_bounce != group)
            return;
        guard->m_bounce = nullptr;
        guard->setScale(1.0);
        finishBounce(guard->m_bounceDone);
    });
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

bool Bounce::isPlaying(const QWidget *view)
{
    const ViewTransform *transform = ViewTransform::existing(view);
    return transform && transform->m_bounce;
}

// --- Wobble --------------------------------------------------------------------------------------------------------

void Wobble::start(QWidget *view, qreal amplitudeRadians)
{
    // A view that already wobbles returns here, so a different amplitude passed now has no effect.
    if (!view || isWobbling(view))
        return;
    ViewTransform *transform = ViewTransform::of(view);
    if (!std::isfinite(amplitudeRadians))
        amplitudeRadians = 0;
    // One 200 ms period goes from -amplitude through +amplitude back to -amplitude, and loops
    // forever.
    auto *swing = new QPropertyAnimation(transform, "rotation", transform);
    swing->setDuration(periodMs);
    swing->setKeyValueAt(0, -amplitudeRadians);
    swing->setKeyValueAt(0.5, amplitudeRadians);
    swing->setKeyValueAt(1, -amplitudeRadians);
    swing->setLoopCount(-1);
    transform->m_wobble = swing;
    // Set up front, so the view is turned even when the animation never runs.
    transform->setRotation(-amplitudeRadians);
    // An endless swing cannot end at once: with instant animations the view just stays turned.
    if (!Animations::isInstant())
        swing->start();
}

void Wobble::stop(QWidget *view)
{
    ViewTransform *transform = ViewTransform::existing(view);
    if (!transform)
        return;
    if (QPointer<QAbstractAnimation> swing = transform->m_wobble) {
        transform->m_wobble = nullptr;
        swing->stop();
        swing->deleteLater();
    }
    // Runs even when no wobble was found, so the view always ends straight.
    transform->setRotation(0);
}

bool Wobble::isWobbling(const QWidget *view)
{
    const ViewTransform *transform = ViewTransform::existing(view);
    return transform && transform->m_wobble;
}
