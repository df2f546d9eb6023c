#pragma once

#include "works/playback/QORWorkPlayingAnimation.h"

#include <QHash>
#include <QList>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>

// The candidates of one slide by list: "animations" always, "scaleAnimations" (the two zoom fades) when the photo's
// size allows them.
using QORAnimationTable = QHash<QString, QList<QORWorkPlayingAnimation>>;

// Builds the animations a slide can play, for a slide of one size on a stage of another, and the flicker of the light
// overlay. Made fresh for each slide; every group it builds tells it when it stops, and keeps it alive until then.
class QORAnimationSelector : public AnimationDelegate, public std::enable_shared_from_this<QORAnimationSelector>
{
public:
    static std::shared_ptr<QORAnimationSelector> create();

    static const QString &animationsKey();        // "animations"
    static const QString &scaleAnimationsKey();   // "scaleAnimations"
    static constexpr double slideDuration = 3.0;

    // Remembers both sizes and builds every candidate that fits them, anew on each call.
    QORAnimationTable animationsViewSize(const QSizeF &viewSize, const QSizeF &superViewSize);
    QSizeF viewSize() const { return m_viewSize; }
    QSizeF superViewSize() const { return m_superViewSize; }

    // Called whenever a group built here stops, at its end or removed before.
    std::function<void()> singleAnimationDidStop;

    // The builders, from the remembered sizes.
    QORWorkPlayingAnimation _fadeInAndFadeOutToBigger();
    QORWorkPlayingAnimation _fadeInAndFadeOutToSmaller();
    QORWorkPlayingAnimation _leftTranslate();
    QORWorkPlayingAnimation _rightTranslate();
    QORWorkPlayingAnimation _topTranslate();
    QORWorkPlayingAnimation _bottomTranslate();
    QORWorkPlayingAnimation _rotationLeftScaleBig();
    QORWorkPlayingAnimation _rotationRightScaleBig();
    QORWorkPlayingAnimation _leftUpTranslation();
    QORWorkPlayingAnimation _leftDownTranslation();
    QORWorkPlayingAnimation _rightUpTranslation();
    QORWorkPlayingAnimation _rightDownTranslation();

    // The light overlay's flicker: 3 seconds of opacity through eleven key frames, removed when it ends.
    static std::shared_ptr<KeyframeAnimation> sunshineOpacityAnimation();

    void animationDidStop(Animation *animation, bool finished) override;

private:
    QORAnimationSelector() = default;
    QORWorkPlayingAnimation group(const QString &kind, QList<std::shared_ptr<Animation>> members);

    QSizeF m_viewSize;
    QSizeF m_superViewSize;
};
