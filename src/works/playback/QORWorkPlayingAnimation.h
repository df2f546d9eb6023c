#pragma once

#include "platform/layer.h"

#include <QString>
#include <memory>

// One candidate animation of a slide: the ready-made 3-second group and its kind. The kind is the key the group is
// added under and what the next slide compares with so as not to repeat itself.
class QORWorkPlayingAnimation
{
public:
    QORWorkPlayingAnimation(std::shared_ptr<AnimationGroup> caAnimation, const QString &animationKeyType)
        : m_caAnimation(std::move(caAnimation)), m_animationKeyType(animationKeyType)
    {
    }

    std::shared_ptr<AnimationGroup> caAnimation() const { return m_caAnimation; }
    QString animationKeyType() const { return m_animationKeyType; }

private:
    std::shared_ptr<AnimationGroup> m_caAnimation;
    QString m_animationKeyType;
};
