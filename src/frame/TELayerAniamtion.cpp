/*
 * Runs a delayed, one-shot layer animation. textLayerAnimation makes a shared instance and
 * schedules start on the application clock. start snapshots the animatable values, lets the
 * closure change the layer, builds basic animations from the differences and adds them as one
 * group with the instance as delegate. animationDidStop removes the group and passes the result to
 * the completion. The scheduled closure keeps the instance alive until start runs; after that the
 * group holds it.
 */
#include "frame/TELayerAniamtion.h"

#include "platform/clock.h"

#include <QCoreApplication>
#include <cmath>
#include <limits>

const QString &TELayerAniamtion::groupKey()
{
    static const QString key = QStringLiteral("textAniamtionGroupKey");   // made once, thread-safely
    return key;
}

void TELayerAniamtion::textLayerAnimation(const LayerPtr &layer, double durationTime, double delayTime,
                                          AnimationClosure animationClosure, Completion completion)
{
    // Must be owned by a shared_ptr before start runs, because start calls shared_from_this.
    auto instance = std::make_shared<TELayerAniamtion>();
    // Whole nanoseconds as the delay, rounded up to the clock's milliseconds so that nothing starts early.
    const double ns = delayTime * 1e9;
    qint64 ms = 0;
    // Example: a delay of 0.0015 s is 1,500,000 ns, giving (1500000 + 999999) / 1000000 = 2 ms;
    // NaN, infinities, negatives and values beyond qint64 all leave 0.
    if (std::isfinite(ns) && ns > 0 && ns < double(std::numeric_limits<qint64>::max()))
        ms = (qint64(ns) + 999999) / 1000000;
    Clock::schedule(ms, QCoreApplication::instance(),
                    [instance, layer, durationTime, animationClosure = std::move(animationClosure),
                     completion = std::move(completion)]() mutable {
                        instance->start(layer, durationTime, animationClosure, std::move(completion));
                    });
}

void TELayerAniamtion::start(const LayerPtr &layer, double durationTime, const AnimationClosure &animationClosure,
                             Completion completion)
{
    // With nothing to animate, the completion runs right away inside the scheduled call and gets
    // true.
    if (!layer || !animationClosure) {
        if (completion)
            completion(true);
        return;
    }
    // The snapshot must come before the closure runs; otherwise the old and new values would match
    // and no group would be built.
    const LayerPtr snapshot = animatableLayerCopy(layer);
    completionBLK = std::move(completion);
    // Layers have no implicit animations: the change shows at once, under the group that follows.
    const LayerPtr changed = animationClosure(layer);
    // When the closure answers null, the layer itself, already changed, is compared with the
    // snapshot.
    const std::shared_ptr<AnimationGroup> group = groupAnimationWithLayerChanges(snapshot, changed ? changed : layer);
    if (!group) {
        if (completionBLK)
            completionBLK(true);
        return;
    }
    // Set only once a group exists, so animationDidStop finds a layer only for a group that was
    // really added.
    textLayer = layer;
    group->setTiming(Animation::Timing::EaseInEaseOut);
    group->setBeginTime(Layer::currentMediaTime());
    group->setDuration(durationTime);
    group->setDelegate(shared_from_this());
    layer->addAnimation(group, groupKey());
}

std::shared_ptr<AnimationGroup> TELayerAniamtion::groupAnimationWithLayerChanges(const LayerPtr &oldLayer,
                                                                                 const LayerPtr &newLayer) const
{
    if (!oldLayer || !newLayer)
        return nullptr;
    QList<std::shared_ptr<Animation>> animations;
    auto add = [&](const char *keyPath, const QVariant &from, const QVariant &to) {
        auto animation = std::make_shared<BasicAnimation>(QString::fromLatin1(keyPath));
        animation->setFromValue(from);
        animation->setToValue(to);
        animations.append(animation);
    };
    // Each property is compared on its own. Example: a closure that only moves the layer yields a
    // group with one "position" animation.
    if (oldLayer->position() != newLayer->position())
        add("position", oldLayer->position(), newLayer->position());
    if (oldLayer->transform() != newLayer->transform())
        add("transform", QVariant::fromValue(oldLayer->transform()), QVariant::fromValue(newLayer->transform()));
    if (oldLayer->frame() != newLayer->frame())
        add("frame", oldLayer->frame(), newLayer->frame());
    if (oldLayer->bounds() != newLayer->bounds())
        add("bounds", oldLayer->bounds(), newLayer->bounds());
    if (oldLayer->opacity() != newLayer->opacity())
        add("opacity", oldLayer->opacity(), newLayer->opacity());
    if (animations.isEmpty())
        return nullptr;
    auto group = std::make_shared<AnimationGroup>();
    group->setAnimations(animations);
    return group;
}

LayerPtr TELayerAniamtion::animatableLayerCopy(const LayerPtr &layer)
{
    // A null layer still gives a fresh layer, holding default values.
    LayerPtr copy = Layer::create();
    if (!layer)
        return copy;
    copy->setOpacity(layer->opacity());
    copy->setBounds(layer->bounds());
    copy->setTransform(layer->transform());
    copy->setPosition(layer->position());
    return copy;
}

void TELayerAniamtion::animationDidStop(Animation *, bool finished)
{
    if (!completionBLK)
        return;
    // The group is removed whatever it was; the instance may be freed with it, so the completion is held here.
    const auto self = shared_from_this();
    const Completion completion = completionBLK;
    if (const LayerPtr layer = textLayer.lock())
        layer->removeAnimationForKey(groupKey());
    completion(finished);
}
