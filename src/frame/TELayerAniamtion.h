#pragma once

#include "platform/layer.h"

#include <functional>
#include <memory>

// Animates one layer from how it looks to how a change closure makes it look. After the delay it takes a snapshot of
// the layer, lets the closure change the layer at once (so the layer already holds its end state), and plays the
// differences back from the old values to the new ones as one ease-in-ease-out group under the key
// "textAniamtionGroupKey", which replaces whatever the layer was playing under that key. One instance serves one
// animation; the group keeps it until the group ends.
class TELayerAniamtion : public AnimationDelegate, public std::enable_shared_from_this<TELayerAniamtion>
{
public:
    // Changes the layer it is given and answers the layer whose values are the end values.
    using AnimationClosure = std::function<LayerPtr(const LayerPtr &layer)>;
    // finished: the whole duration played (also when there was nothing to play); false when the group was removed
    // or replaced before its end.
    using Completion = std::function<void(bool finished)>;

    // Schedules the animation and returns at once: the snapshot and the change happen on the main thread once the
    // delay has passed on the application clock, a delay of 0 included. A delay that is not a finite number of
    // seconds, or is negative, counts as 0. A missing layer or closure changes nothing: the completion gets true.
    static void textLayerAnimation(const LayerPtr &layer, double durationTime, double delayTime,
                                   AnimationClosure animationClosure, Completion completion = {});

    static const QString &groupKey();

    // The differences between two looks, in the order position, transform, frame, bounds, opacity; none when they
    // look alike.
    std::shared_ptr<AnimationGroup> groupAnimationWithLayerChanges(const LayerPtr &oldLayer,
                                                                   const LayerPtr &newLayer) const;
    // A new detached layer with the opacity, bounds, transform and position of the given one.
    static LayerPtr animatableLayerCopy(const LayerPtr &layer);

    void animationDidStop(Animation *animation, bool finished) override;

    Completion completionBLK;
    // Set only when a group is added. Held weakly: the layer holds the group and the group this instance, so a strong
    // reference would keep all three alive for good when the group never ends (the layer dropped mid-animation). The
    // stop callback only ever comes from the layer itself, which is alive then.
    std::weak_ptr<Layer> textLayer;

private:
    void start(const LayerPtr &layer, double durationTime, const AnimationClosure &animationClosure,
               Completion completion);
};
