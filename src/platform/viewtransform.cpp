#include "platform/viewtransform.h"

#include "platform/clock.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QWidget>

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

bool ViewTransform::isIdentity() const
{
    return qFuzzyCompare(m_scale, 1.0) && qFuzzyCompare(m_opacity, 1.0);
}

QRectF ViewTransform::boundingRectFor(const QRectF &sourceRect) const
{
    if (m_scale <= 1.0)
        return sourceRect;
    // Grown beyond its own rectangle, the view paints over its surroundings, which must be repainted with it.
    QRectF grown(QPointF(0, 0), sourceRect.size() * m_scale);
    grown.moveCenter(sourceRect.center());
    return grown.united(sourceRect);
}

void ViewTransform::draw(QPainter *painter)
{
    if (isIdentity()) {
        drawSource(painter);
        return;
    }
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
    painter->translate(centre);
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
    const qreal steps[2][3] = {{1.15, 0.92, 1.0}, {0.5, 1.15, 1.0}};
    const qreal *values = steps[kind == Kind::Grow ? 0 : 1];
    auto *group = new QSequentialAnimationGroup(transform);
    for (int i = 0; i < 3; ++i) {
        auto *step = new QPropertyAnimation(transform, "scale", group);
        step->setDuration(stepMs[i]);
        step->setEndValue(values[i]);   // no start value: each step starts where the scale is
        step->setEasingCurve(QEasingCurve::InOutQuad);
        group->addAnimation(step);
    }
    transform->m_bounce = group;
    transform->m_bounceDone = std::move(done);
    QPointer<ViewTransform> guard(transform);
    QObject::connect(group, &QAbstractAnimation::finished, transform, [guard, group] {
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
