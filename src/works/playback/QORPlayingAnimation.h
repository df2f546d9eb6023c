#pragma once

#include "platform/layer.h"
#include "works/playback/QORAnimationSelector.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

// Plays one slide after another on the player's slide layer: picks an animation that fits the photo, avoiding the
// previous slide's kind and favouring the zoom fades for photos that cover the stage, centres a photo shown whole,
// starts the slide's 3-second group and the light overlay's flicker, and says when the slide has ended. One driver
// serves all the slides of a player.
class QORPlayingAnimation : public std::enable_shared_from_this<QORPlayingAnimation>
{
public:
    static std::shared_ptr<QORPlayingAnimation> create();

    // The tag of the overlays on the slide layer; the first of them in the tree flickers.
    static constexpr int overlayTag = 1103;
    static const QString &overlayAnimationKey();   // "maskView"

    // Animates the layer for one slide and returns at once. orientation 1 is landscape (the stage turned);
    // adaptScreenSize set means every photo covers the stage and none is centred.
    void showViewWithAnimation(const LayerPtr &view, quint64 orientation, bool adaptScreenSize);

    // Called once per slide, when its group stops.
    std::function<void()> singleAnimationDidStop;

    LayerPtr currentView;
    double width = 0;    // the stage of the current slide
    double height = 0;
    QORAnimationTable animations;
    QString lastAnimationKeyType;   // empty before the first slide

private:
    QORPlayingAnimation() = default;
    std::optional<QORWorkPlayingAnimation> _selectedAppropriateAnimation(quint64 orientation);
    std::optional<QORWorkPlayingAnimation> _auxiliarySelectAnimation(const QList<QORWorkPlayingAnimation> &list,
                                                                     quint64 orientation);
    void _adjustAnimationViewPosition(quint64 orientation, bool adaptScreenSize);
    void _addAnimationToImageViewMaskView();
    void _removeMaskViewAnimations();
    std::shared_ptr<ImageLayer> overlay() const;
};
