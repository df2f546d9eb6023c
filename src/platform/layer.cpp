/*
 * Implements a tree of layers drawn over a host widget, with explicit animations played on the
 * application clock. Setters change a layer's model LayerState and ask the root's host to repaint.
 * render asks each layer for presentation(), which replays its animations over the model values at
 * the layer's local time, then draws contents and sublayers. Local time comes from the
 * superlayer's through begin time, speed and offset; mediaTimeFor inverts it so scheduleEnd can
 * set a one-shot clock timer at each animation's end, which calls finishAnimation and then the
 * delegate. LayerAnimator keeps a repeating frame tick alive while any registered layer animates.
 */
#include "platform/layer.h"

#include "platform/clock.h"

#include <QEasingCurve>
#include <QPainter>
#include <QTextLayout>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <limits>

// Keeps the layers with running animations repainted while they run and ends their animations on time. It refers
// to the layers weakly: a layer nobody keeps stops animating with it.
class LayerAnimator
{
public:
    // A function-local static, so the tick lambda's captured this stays valid for the rest of the
    // program.
    static LayerAnimator &shared()
    {
        static LayerAnimator animator;
        return animator;
    }

    // Called whenever a layer starts an animation or its time changes while it animates;
    // duplicates are filtered so each layer is ticked once per frame.
    void started(const LayerPtr &layer)
    {
        forgetStale();
        const bool known = std::any_of(m_layers.cbegin(), m_layers.cend(),
                                       [&](const std::weak_ptr<Layer> &w) { return w.lock() == layer; });
        if (!known)
            m_layers.append(layer);
        // A tick cancelled by tick() itself or lost with a replaced clock is scheduled again; an
        // id that is still live is reused.
        if (!m_tick || !Clock::isScheduled(m_tick))
            m_tick = Clock::scheduleRepeating(kFrameMs, nullptr, [this] { tick(); });
    }

private:
    static constexpr int kFrameMs = 16;

    // Each tick repaints the animating hosts and prunes layers that died, finished or froze. A
    // frozen layer leaves the list here and is re-registered by retime() when its time moves
    // again.
    void tick()
    {
        for (auto it = m_layers.begin(); it != m_layers.end();) {
            const LayerPtr layer = it->lock();
            if (!layer || !layer->isAnimating()) {
                it = m_layers.erase(it);
                continue;
            }
            layer->setNeedsDisplay();
            ++it;
        }
        // With nothing left the repeating timer stops, so an idle tree costs no frames.
        if (m_layers.isEmpty()) {
            Clock::cancel(m_tick);
            m_tick = 0;
        }
    }

    // Animations whose end the clock no longer holds were started on a clock that has since been replaced (tests
    // switch to a fresh manual clock): they can never end and are dropped without a word.
    void forgetStale()
    {
        for (const auto &weak : std::as_const(m_layers)) {
            if (const LayerPtr layer = weak.lock()) {
                // Only animations that have an end timer are checked; ended or frozen ones hold 0
                // and are kept.
                layer->m_animations.removeIf([](const Layer::Running &running) {
                    return running.endTimer != 0 && !Clock::isScheduled(running.endTimer);
                });
            }
        }
    }

    QList<std::weak_ptr<Layer>> m_layers;
    int m_tick = 0;
};

namespace {

// Example: a child with duration 0 in a 2 s group plays for 2 s; at top level the caller passes 0,
// so it plays for 0.25 s.
double effectiveDuration(const Animation &animation, double inherited)
{
    if (animation.duration() > 0)
        return animation.duration();
    return inherited > 0 ? inherited : Animation::defaultDuration;
}

// Only EaseInEaseOut bends the progress; every other timing plays linearly.
qreal timed(Animation::Timing timing, qreal u)
{
    if (timing != Animation::Timing::EaseInEaseOut)
        return u;
    // Built once and shared by all calls: a cubic Bézier with control points (0.42, 0) and (0.58,
    // 1).
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
        return c;
    }();
    return curve.valueForProgress(u);
}

template<typename T> T mix(const T &a, const T &b, qreal p)
{
    return a + (b - a) * p;
}

// Each of x, y, width and height is mixed on its own, so a rect grows from its moving top-left
// corner.
QRectF mixRect(const QRectF &a, const QRectF &b, qreal p)
{
    return QRectF(mix(a.x(), b.x(), p), mix(a.y(), b.y(), p), mix(a.width(), b.width(), p),
                  mix(a.height(), b.height(), p));
}

// Turns, moves and scales in the plane are played as such (a half turn passes through a quarter turn, not through a
// squashed picture); the turn takes the shorter way round.
QMatrix4x4 mixTransform(const QMatrix4x4 &a, const QMatrix4x4 &b, qreal p)
{
    struct Parts
    {
        qreal tx, ty, angle, sx, sy;
        bool ok;
    };
    // Reads the first column as scale times rotation: sx is its length, the angle its direction,
    // and sy is the determinant divided by sx. A mirrored transform therefore gets a negative sy.
    auto split = [](const QMatrix4x4 &m) {
        const qreal a0 = m(0, 0), b0 = m(1, 0), c0 = m(0, 1), d0 = m(1, 1);
        const qreal sx = std::hypot(a0, b0);
        if (sx <= 1e-9)
            return Parts{0, 0, 0, 0, 0, false};
        return Parts{m(0, 3), m(1, 3), std::atan2(b0, a0), sx, (a0 * d0 - b0 * c0) / sx, true};
    };
    const Parts from = split(a);
    const Parts to = split(b);
    // A transform whose first column is (nearly) zero has no angle, so both matrices are mixed
    // element by element instead.
    if (!from.ok || !to.ok) {
        QMatrix4x4 m;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                m(r, c) = float(mix<qreal>(a(r, c), b(r, c), p));
        return m;
    }
    // std::remainder folds the difference into [-π, π]. Example: from 170° to -170° the raw
    // difference is -340°, which becomes +20°, so the turn crosses 180° instead of going back
    // through 0.
    const qreal turn = std::remainder(to.angle - from.angle, 2 * M_PI);
    QMatrix4x4 m;
    // The result is rebuilt as move, then turn, then scale; any shear or depth in the inputs is
    // not carried over.
    m.translate(float(mix(from.tx, to.tx, p)), float(mix(from.ty, to.ty, p)));
    m.rotate(float(qRadiansToDegrees(from.angle + turn * p)), 0, 0, 1);
    m.scale(float(mix(from.sx, to.sx, p)), float(mix(from.sy, to.sy, p)));
    return m;
}

void play(const KeyframeAnimation &animation, qreal p, LayerState &state)
{
    // A keyframe animation without values leaves the state as it is.
    if (!animation.values().isEmpty())
        state.setValue(animation.keyPath(), animation.valueAt(p));
}

// A missing from or to value stands for the layer's model value. Example: opacity animated from 0
// with no to value, on a layer whose own opacity is 1, shows 0.5 at p = 0.5.
void play(const BasicAnimation &animation, qreal p, const LayerState &model, LayerState &state)
{
    const QString key = animation.keyPath();
    const QVariant from = animation.fromValue();
    const QVariant to = animation.toValue();
    if (key == QLatin1String("opacity")) {
        const float a = from.isValid() ? from.toFloat() : model.opacity;
        const float b = to.isValid() ? to.toFloat() : model.opacity;
        state.opacity = float(mix<qreal>(a, b, p));
    } else if (key == QLatin1String("position")) {
        state.position = mix(from.isValid() ? from.toPointF() : model.position,
                             to.isValid() ? to.toPointF() : model.position, p);
    } else if (key == QLatin1String("bounds")) {
        state.bounds = mixRect(from.isValid() ? from.toRectF() : model.bounds,
                               to.isValid() ? to.toRectF() : model.bounds, p);
    } else if (key == QLatin1String("transform.scale")) {
        // Here the missing ends default to 1, a scale that changes nothing, rather than to a model
        // value.
        const qreal a = from.isValid() ? from.toDouble() : 1.0;
        const qreal b = to.isValid() ? to.toDouble() : 1.0;
        const float scale = float(mix(a, b, p));
        // The animated scale is applied after the model transform, so it scales the layer's own
        // coordinates about its anchor.
        QMatrix4x4 scaled = model.transform;
        scaled.scale(scale, scale);
        state.transform = scaled;
    } else if (key == QLatin1String("transform")) {
        state.transform = mixTransform(from.isValid() ? from.value<QMatrix4x4>() : model.transform,
                                       to.isValid() ? to.value<QMatrix4x4>() : model.transform, p);
    }
    // "frame" follows from the others; nothing else is drawn.
}

// Plays an animation that began at begin and lasts duration at time now; timing is what an inherited timing means.
void apply(const Animation &animation, double now, double begin, double duration, Animation::Timing timing,
           const LayerState &model, LayerState &state)
{
    // Before its begin the animation writes nothing, so a delayed group child lets the layer's own
    // values show until it starts.
    if (now < begin)
        return;
    // u is the share of the duration passed, clamped to 0..1; a zero duration jumps straight to
    // the end. A group child whose time is over stays clamped at 1 and keeps its last value until
    // the group itself ends.
    const qreal u = duration > 0 ? std::clamp((now - begin) / duration, 0.0, 1.0) : 1.0;
    // An inherited timing takes the caller's: Linear at top level, or the enclosing group's
    // resolved timing.
    const Animation::Timing own = animation.timing() == Animation::Timing::Inherited ? timing : animation.timing();
    if (const auto *group = dynamic_cast<const AnimationGroup *>(&animation)) {
        for (const auto &child : group->animations()) {
            if (!child)
                continue;
            // A child's begin is counted from the group's begin, and a child without a duration of
            // its own takes the group's.
            apply(*child, now, begin + child->beginTime(), effectiveDuration(*child, duration), own, model, state);
        }
    } else if (const auto *basic = dynamic_cast<const BasicAnimation *>(&animation)) {
        play(*basic, timed(own, u), model, state);
    } else if (const auto *keyframes = dynamic_cast<const KeyframeAnimation *>(&animation)) {
        play(*keyframes, timed(own, u), state);
    }
}

// The parts of a transform in the plane.
struct PlaneParts
{
    qreal tx = 0, ty = 0, angle = 0, sx = 1, sy = 1;
};

// Same split as in mixTransform, but when the first column vanishes the angle stays 0 and sy falls
// back to the second column's length, so reading never fails.
PlaneParts planeParts(const QMatrix4x4 &m)
{
    const qreal a0 = m(0, 0), b0 = m(1, 0), c0 = m(0, 1), d0 = m(1, 1);
    PlaneParts parts;
    parts.tx = m(0, 3);
    parts.ty = m(1, 3);
    parts.sx = std::hypot(a0, b0);
    if (parts.sx > 1e-9) {
        parts.angle = std::atan2(b0, a0);
        parts.sy = (a0 * d0 - b0 * c0) / parts.sx;
    } else {
        parts.sy = std::hypot(c0, d0);
    }
    return parts;
}

// Rebuilt as move, then turn, then scale; this order is what planeParts reads back.
QMatrix4x4 planeTransform(const PlaneParts &parts)
{
    QMatrix4x4 m;
    m.translate(float(parts.tx), float(parts.ty));
    m.rotate(float(qRadiansToDegrees(parts.angle)), 0, 0, 1);
    m.scale(float(parts.sx), float(parts.sy));
    return m;
}

} // namespace

// --- KeyframeAnimation ---------------------------------------------------------------------------------------------

qreal KeyframeAnimation::valueAt(qreal progress) const
{
    const qsizetype n = m_values.size();
    if (n == 0)
        return 0;
    if (n == 1)
        return m_values.first();
    // With key times missing, or a count that differs from the values', times are spread evenly
    // over 0..1.
    QList<qreal> times = m_keyTimes;
    if (times.size() != n) {
        times.clear();
        for (qsizetype i = 0; i < n; ++i)
            times.append(qreal(i) / qreal(n - 1));
    }
    if (progress <= times.first())
        return m_values.first();
    // Finds the first key time at or after progress and mixes linearly from the previous value.
    // Example: values [0, 1, 0.5] and no key times give times [0, 0.5, 1]; progress 0.75 lands in
    // the second span with p = 0.5, giving 0.75.
    for (qsizetype i = 1; i < n; ++i) {
        if (progress <= times.at(i)) {
            const qreal span = times.at(i) - times.at(i - 1);
            // Two equal key times make a zero span; the later value is taken at once rather than
            // dividing by zero.
            const qreal p = span > 0 ? (progress - times.at(i - 1)) / span : 1;
            return mix(m_values.at(i - 1), m_values.at(i), p);
        }
    }
    return m_values.last();
}

// --- LayerState ----------------------------------------------------------------------------------------------------

qreal LayerState::value(const QString &keyPath) const
{
    // Every key path other than opacity reads from the plane split of the transform.
    if (keyPath == QLatin1String("opacity"))
        return opacity;
    const PlaneParts parts = planeParts(transform);
    if (keyPath == QLatin1String("transform.scale"))
        return parts.sx;
    if (keyPath == QLatin1String("transform.translation.x"))
        return parts.tx;
    if (keyPath == QLatin1String("transform.translation.y"))
        return parts.ty;
    if (keyPath == QLatin1String("transform.rotation.z"))
        return parts.angle;
    return 0;
}

void LayerState::setValue(const QString &keyPath, qreal value)
{
    if (keyPath == QLatin1String("opacity")) {
        // Opacity is clamped to 0..1 here, as in Layer::setOpacity.
        opacity = float(std::clamp<qreal>(value, 0, 1));
        return;
    }
    PlaneParts parts = planeParts(transform);
    if (keyPath == QLatin1String("transform.scale"))
        parts.sx = parts.sy = value;
    else if (keyPath == QLatin1String("transform.translation.x"))
        parts.tx = value;
    else if (keyPath == QLatin1String("transform.translation.y"))
        parts.ty = value;
    else if (keyPath == QLatin1String("transform.rotation.z"))
        parts.angle = value;
    else
        return;
    // Only reached for a known transform path, so an unknown path leaves a transform with shear or
    // depth untouched; a known one rebuilds it in the plane and drops those.
    transform = planeTransform(parts);
}

// --- Layer ---------------------------------------------------------------------------------------------------------

LayerPtr Layer::create()
{
    return LayerPtr(new Layer);
}

Layer::~Layer()
{
    // Pending end timers are cancelled so none fires for a layer that no longer exists.
    for (const auto &running : std::as_const(m_animations))
        Clock::cancel(running.endTimer);
    // Sublayers may outlive this layer through other references, so their raw back pointer is
    // cleared.
    for (const auto &sub : std::as_const(m_sublayers))
        sub->m_superlayer = nullptr;
}

void Layer::setOpacity(float opacity)
{
    m_state.opacity = std::clamp(opacity, 0.0f, 1.0f);
    setNeedsDisplay();
}

void Layer::setHidden(bool hidden)
{
    // An unchanged flag skips the repaint.
    if (m_hidden == hidden)
        return;
    m_hidden = hidden;
    setNeedsDisplay();
}

void Layer::setBounds(const QRectF &bounds)
{
    m_state.bounds = bounds;
    setNeedsDisplay();
}

void Layer::setPosition(QPointF position)
{
    m_state.position = position;
    setNeedsDisplay();
}

void Layer::setTransform(const QMatrix4x4 &transform)
{
    m_state.transform = transform;
    setNeedsDisplay();
}

QRectF Layer::frame() const
{
    const QSizeF size = m_state.bounds.size();
    const QPointF anchor = anchorPoint();
    // The bounds rect placed so the anchor sits at the origin, mapped through the transform, then
    // moved to position. Example: bounds 100×50 at position (200, 100) with an identity transform
    // give frame (150, 75, 100, 50).
    const QRectF local(-anchor.x() * size.width(), -anchor.y() * size.height(), size.width(), size.height());
    return m_state.transform.mapRect(local).translated(m_state.position);
}

void Layer::setFrame(const QRectF &frame)
{
    const QPointF anchor = anchorPoint();
    m_state.bounds.setSize(frame.size());
    // The inverse of frame() for an identity transform: frame (150, 75, 100, 50) gives position
    // (200, 100) and size 100×50.
    m_state.position = QPointF(frame.x() + anchor.x() * frame.width(), frame.y() + anchor.y() * frame.height());
    setNeedsDisplay();
}

void Layer::addSublayer(const LayerPtr &layer)
{
    if (!layer || layer.get() == this)
        return;
    const LayerPtr keep = layer;   // removing it from its old superlayer must not free it
    keep->removeFromSuperlayer();
    // The superlayer is set before retime() so that the end times are computed through the new
    // chain of ancestors.
    keep->m_superlayer = this;
    m_sublayers.append(keep);
    keep->retime();   // it now keeps this layer's time
    setNeedsDisplay();
}

void Layer::removeFromSuperlayer()
{
    Layer *super = m_superlayer;
    if (!super)
        return;
    // The old tree is repainted while the link still exists; after it is cleared, host() no longer
    // reaches that tree's widget.
    super->setNeedsDisplay();
    m_superlayer = nullptr;
    // retime() runs before the removal, because that removal may destroy this layer and nothing
    // after it may touch members.
    retime();
    super->m_sublayers.removeIf([this](const LayerPtr &sub) { return sub.get() == this; });   // may free this
}

void Layer::addAnimation(const std::shared_ptr<Animation> &animation, const QString &key)
{
    if (!animation)
        return;
    if (!key.isEmpty())
        removeAnimationForKey(key);
    // A zero begin time is filled in on the shared animation object itself, so the same object
    // added later keeps the earlier begin.
    if (animation->beginTime() == 0)
        animation->setBeginTime(localTime());
    m_animations.append(Running{key, animation, 0, false});
    // The entry is appended first so that scheduleEnd works on the element held in the list.
    scheduleEnd(m_animations.last());
    // A layer made outside create() has no owning shared_ptr; it then gets its end timer but no
    // frame ticks.
    if (const LayerPtr self = weak_from_this().lock())
        LayerAnimator::shared().started(self);
    setNeedsDisplay();
}

void Layer::scheduleEnd(Running &running)
{
    // Any earlier timer is dropped first so an animation never holds two end timers.
    Clock::cancel(running.endTimer);
    running.endTimer = 0;
    if (running.ended)
        return;
    const Animation &animation = *running.animation;
    // The end is computed in the layer's local time and converted to clock seconds through every
    // ancestor's timing.
    const double end = mediaTimeFor(animation.beginTime() + effectiveDuration(animation, 0));
    if (!std::isfinite(end))
        return;   // frozen: the end is scheduled again when the time moves
    const double now = currentMediaTime();
    // Rounded up to whole milliseconds so the timer never fires before the end; the 1e-6 stops
    // float noise such as 250.0000001 from becoming 251. An end already past gives 0.
    const qint64 ms = std::max<qint64>(0, qint64(std::ceil((end - now) * 1000 - 1e-6)));
    std::weak_ptr<Layer> weakLayer = weak_from_this();
    std::weak_ptr<Animation> weakAnimation = running.animation;
    // Both are captured weakly: a timer firing after the layer or animation is gone does nothing.
    running.endTimer = Clock::schedule(ms, nullptr, [weakLayer, weakAnimation] {
        const LayerPtr layer = weakLayer.lock();
        const std::shared_ptr<Animation> animation = weakAnimation.lock();
        if (layer && animation)
            layer->finishAnimation(animation);
    });
}

// Walks from this layer up to the root, undoing each layer's mapping in turn. Example: speed 2,
// offset 1, begin 10 maps local time 5 to (5 − 1) / 2 + 10 = 12. A zero or negative speed anywhere
// up the chain makes the end unreachable.
double Layer::mediaTimeFor(double time) const
{
    for (const Layer *layer = this; layer; layer = layer->m_superlayer) {
        if (layer->m_speed <= 0)
            return std::numeric_limits<double>::infinity();
        time = (time - layer->m_timeOffset) / layer->m_speed + layer->m_beginTime;
    }
    return time;
}

double Layer::localTime(double mediaTime) const
{
    // Recurses to the root first, then applies each layer's begin time, speed and offset on the
    // way down.
    const double parent = m_superlayer ? m_superlayer->localTime(mediaTime) : mediaTime;
    return (parent - m_beginTime) * m_speed + m_timeOffset;
}

void Layer::setSpeed(float speed)
{
    m_speed = speed;
    retime();
}

void Layer::setTimeOffset(double seconds)
{
    m_timeOffset = seconds;
    retime();
}

void Layer::setBeginTime(double seconds)
{
    m_beginTime = seconds;
    retime();
}

void Layer::retime()
{
    // Every end is recomputed: ends move with the new time, and a frozen layer's timers are
    // cancelled and left at 0.
    for (Running &running : m_animations)
        scheduleEnd(running);
    if (isAnimating()) {
        if (const LayerPtr self = weak_from_this().lock())
            LayerAnimator::shared().started(self);
    }
    // Sublayers run on this layer's time, so their ends move too.
    for (const auto &sub : std::as_const(m_sublayers))
        sub->retime();
    setNeedsDisplay();
}

bool Layer::isFrozen() const
{
    // Only a speed of exactly 0 on this layer or an ancestor counts as frozen.
    for (const Layer *layer = this; layer; layer = layer->m_superlayer)
        if (layer->m_speed == 0)
            return true;
    return false;
}

bool Layer::isAnimating() const
{
    if (isFrozen())
        return false;
    return std::any_of(m_animations.cbegin(), m_animations.cend(), [](const Running &r) { return !r.ended; });
}

// Depth first: a layer, then each sublayer's whole subtree in order.
LayerPtr Layer::layerWithTag(int tag)
{
    if (m_tag == tag)
        return shared_from_this();
    for (const auto &sub : std::as_const(m_sublayers))
        if (LayerPtr found = sub->layerWithTag(tag))
            return found;
    return nullptr;
}

std::shared_ptr<Animation> Layer::animationForKey(const QString &key) const
{
    // An empty key never matches, even though animations may be stored under one.
    for (const auto &running : m_animations)
        if (!key.isEmpty() && running.key == key)
            return running.animation;
    return nullptr;
}

QStringList Layer::animationKeys() const
{
    QStringList keys;
    for (const auto &running : m_animations)
        if (!running.key.isEmpty())
            keys.append(running.key);
    return keys;
}

// Takes the first entry with the key and cancels its timer; ended tells the caller whether its
// delegate has already heard of its end.
std::shared_ptr<Animation> Layer::takeAnimation(const QString &key, bool *ended)
{
    for (qsizetype i = 0; i < m_animations.size(); ++i) {
        if (m_animations.at(i).key == key) {
            const Running running = m_animations.takeAt(i);
            Clock::cancel(running.endTimer);
            *ended = running.ended;
            return running.animation;
        }
    }
    return nullptr;
}

void Layer::removeAnimationForKey(const QString &key)
{
    if (key.isEmpty())
        return;
    bool ended = false;
    const std::shared_ptr<Animation> removed = takeAnimation(key, &ended);
    if (!removed)
        return;
    setNeedsDisplay();
    if (ended)
        return;   // its delegate has heard of its end already
    if (const auto delegate = removed->delegate())
        delegate->animationDidStop(removed.get(), false);
}

void Layer::removeAllAnimations()
{
    // Entries are taken one at a time, so a delegate reacting to the stop sees the list without
    // them. Ended entries are dropped without a second call.
    while (!m_animations.isEmpty()) {
        const Running running = m_animations.takeFirst();
        Clock::cancel(running.endTimer);
        if (running.ended)
            continue;
        if (const auto delegate = running.animation->delegate())
            delegate->animationDidStop(running.animation.get(), false);
    }
    setNeedsDisplay();
}

void Layer::finishAnimation(const std::shared_ptr<Animation> &animation)
{
    const LayerPtr keep = shared_from_this();   // the delegate may drop the last other reference
    // index equals the list size when the animation is no longer on the layer, for example after
    // being removed before its timer fired.
    const qsizetype index = std::find_if(m_animations.cbegin(), m_animations.cend(),
                                         [&](const Running &r) { return r.animation == animation; })
                            - m_animations.cbegin();
    // An entry already ended is skipped, so a delegate hears of a finish once.
    if (index >= m_animations.size() || m_animations.at(index).ended)
        return;
    if (animation->isRemovedOnCompletion()) {
        m_animations.removeAt(index);
    } else {
        m_animations[index].ended = true;
        // The timer has fired, so only its id is cleared; an ended entry keeps no timer.
        m_animations[index].endTimer = 0;
    }
    setNeedsDisplay();
    if (const auto delegate = animation->delegate())
        delegate->animationDidStop(animation.get(), true);
}

LayerState Layer::presentation() const
{
    return presentationAt(localTime());
}

LayerState Layer::presentationAt(double time) const
{
    // Animations are played in the order they were added over a copy of the model state, so a
    // later one on the same property overrides an earlier one.
    LayerState state = m_state;
    for (const auto &running : m_animations) {
        const Animation &animation = *running.animation;
        const double duration = effectiveDuration(animation, 0);
        double at = time;
        // Once its time is over, an animation shows only with FillMode::Forwards, held at its last
        // moment; otherwise the model value shows, whether or not the entry is still kept.
        if (time >= animation.beginTime() + duration) {
            if (animation.fillMode() != Animation::FillMode::Forwards)
                continue;
            at = animation.beginTime() + duration;
        }
        // Linear here is what an Inherited timing resolves to at top level.
        apply(animation, at, animation.beginTime(), duration, Animation::Timing::Linear, m_state, state);
    }
    return state;
}

double Layer::currentMediaTime()
{
    return double(Clock::nowMs()) / 1000.0;
}

void Layer::setHost(QWidget *host)
{
    m_host = host;
    setNeedsDisplay();
}

QWidget *Layer::host() const
{
    // Only the root's host counts; a host set on a layer that sits under another is stored but not
    // used while it stays there.
    const Layer *root = this;
    while (root->m_superlayer)
        root = root->m_superlayer;
    return root->m_host;
}

void Layer::setNeedsDisplay() const
{
    if (QWidget *widget = host())
        widget->update();
}

void Layer::render(QPainter *painter) const
{
    // A hidden or fully transparent layer skips its whole subtree.
    if (!painter || m_hidden)
        return;
    const LayerState state = presentation();
    if (state.opacity <= 0)
        return;
    const QPointF anchor = anchorPoint();
    painter->save();
    // Moves the anchor to position, applies the transform about it, then shifts so the bounds'
    // anchor point lands on that spot. Example: bounds (0, 0, 100, 50) shift by (−50, −25),
    // putting the bounds' centre at position.
    painter->translate(state.position);
    painter->setTransform(state.transform.toTransform(), true);
    painter->translate(-state.bounds.x() - anchor.x() * state.bounds.width(),
                       -state.bounds.y() - anchor.y() * state.bounds.height());
    // Opacity multiplies with the painter's, so nested fades compound: 0.5 inside 0.5 draws at
    // 0.25.
    painter->setOpacity(painter->opacity() * state.opacity);
    drawContents(painter);
    // Sublayers are drawn after the contents in list order, so later ones lie on top.
    for (const auto &sub : m_sublayers)
        sub->render(painter);
    painter->restore();
}

// --- ImageLayer ----------------------------------------------------------------------------------------------------

std::shared_ptr<ImageLayer> ImageLayer::create()
{
    return std::shared_ptr<ImageLayer>(new ImageLayer);
}

void ImageLayer::setImage(const QImage &image)
{
    m_image = image;
    setNeedsDisplay();
}

void ImageLayer::setGravity(Gravity gravity)
{
    m_gravity = gravity;
    setNeedsDisplay();
}

void ImageLayer::drawContents(QPainter *painter) const
{
    const QRectF box = bounds();
    if (m_image.isNull() || box.isEmpty())
        return;
    QRectF target = box;
    // Aspect modes scale the image size and centre it in the bounds. Example: a 200×100 image in a
    // 100×100 box fits as 100×50 at y = 25, or fills as 200×100 at x = −50.
    if (m_gravity != Gravity::Resize) {
        const QSizeF size = QSizeF(m_image.size()).scaled(
            box.size(), m_gravity == Gravity::ResizeAspect ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
        target = QRectF(QPointF(), size);
        target.moveCenter(box.center());
    }
    painter->drawImage(target, m_image);
}

// --- TextLayer -----------------------------------------------------------------------------------------------------

std::shared_ptr<TextLayer> TextLayer::create()
{
    return std::shared_ptr<TextLayer>(new TextLayer);
}

void TextLayer::setString(const AttributedString &string)
{
    m_string = string;
    setNeedsDisplay();
}

void TextLayer::setFont(const QFont &font)
{
    m_font = font;
    setNeedsDisplay();
}

void TextLayer::setForegroundColor(const QColor &color)
{
    m_color = color;
    setNeedsDisplay();
}

void TextLayer::drawContents(QPainter *painter) const
{
    if (m_string.isEmpty())
        return;
    const QRectF box = bounds();
    QTextLayout layout(m_string.string(), m_font);
    QTextOption option(m_string.alignment());
    // Laid out as a single line without wrapping, given the bounds' width so that the alignment
    // has room to work.
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    // Runs without a font or colour of their own take the layer's.
    layout.setFormats(m_string.formats(m_font, m_color));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(box.width());
    layout.endLayout();
    layout.draw(painter, box.topLeft());
}

// --- ShapeLayer ----------------------------------------------------------------------------------------------------

std::shared_ptr<ShapeLayer> ShapeLayer::create()
{
    return std::shared_ptr<ShapeLayer>(new ShapeLayer);
}

void ShapeLayer::setPath(const QPainterPath &path)
{
    m_path = path;
    setNeedsDisplay();
}

void ShapeLayer::setFillColor(const QColor &color)
{
    m_fill = color;
    setNeedsDisplay();
}

void ShapeLayer::setStrokeColor(const QColor &color)
{
    m_stroke = color;
    setNeedsDisplay();
}

void ShapeLayer::setLineWidth(qreal width)
{
    m_lineWidth = std::max<qreal>(0, width);
    setNeedsDisplay();
}

void ShapeLayer::drawContents(QPainter *painter) const
{
    if (m_path.isEmpty())
        return;
    painter->save();
    // Antialiasing is turned on only between save() and restore(), so the painter is handed back
    // unchanged.
    painter->setRenderHint(QPainter::Antialiasing);
    // An invalid or fully transparent colour skips its pass, and a stroke also needs a positive
    // line width.
    if (m_fill.isValid() && m_fill.alpha() > 0)
        painter->fillPath(m_path, m_fill);
    if (m_stroke.isValid() && m_stroke.alpha() > 0 && m_lineWidth > 0)
        painter->strokePath(m_path, QPen(m_stroke, m_lineWidth));
    painter->restore();
}
