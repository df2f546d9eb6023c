/*
 * Builds a slide's candidate animations, each a group made of the shared fade and some motion
 * keyframes, with distances taken from the photo and stage sizes that animationsViewSize
 * remembers. Every group lasts slideDuration, runs linearly, keeps its end values and has this
 * selector as its delegate, so animationDidStop passes each group's stop on to
 * singleAnimationDidStop. Key times are fractions of the group's 3 seconds.
 */
#include "works/playback/QORAnimationSelector.h"

#include <cmath>

namespace {

// Sets no duration of its own; values are reached at the fractional key times and held after the
// end.
std::shared_ptr<Animation> keyframes(const char *keyPath, const QList<qreal> &values, const QList<qreal> &keyTimes)
{
    auto animation = std::make_shared<KeyframeAnimation>(QString::fromLatin1(keyPath));
    animation->setValues(values);
    animation->setKeyTimes(keyTimes);
    animation->setTiming(Animation::Timing::Linear);
    animation->setRemovedOnCompletion(false);
    animation->setFillMode(Animation::FillMode::Forwards);
    return animation;
}

// Every slide fades in within its first 0.15 s, dims a little towards the end and is gone at 3 s.
std::shared_ptr<Animation> fade()
{
    // At 3 s: fully visible at 0.15 s, down to 0.85 at 2.7 s, and gone at 3 s.
    return keyframes("opacity", {0, 1, 0.85, 0}, {0, 0.05, 0.9, 1});
}

// Motions cover most of their way by 2.55 s and only the last part in the final 0.45 s.
const QList<qreal> kMoveTimes{0, 0.85, 1};

} // namespace

std::shared_ptr<QORAnimationSelector> QORAnimationSelector::create()
{
    // The constructor is private so every selector is owned by a shared_ptr, which
    // shared_from_this in group() needs.
    return std::shared_ptr<QORAnimationSelector>(new QORAnimationSelector);
}

const QString &QORAnimationSelector::animationsKey()
{
    static const QString key = QStringLiteral("animations");
    return key;
}

const QString &QORAnimationSelector::scaleAnimationsKey()
{
    static const QString key = QStringLiteral("scaleAnimations");
    return key;
}

// A 1000x2000 photo on a 750x1334 stage has 1600 >= 1334 and only pans up or down; an 800x1400
// photo passes neither test, is larger both ways, and gets the four pans, the six others and the
// two zoom fades.
QORAnimationTable QORAnimationSelector::animationsViewSize(const QSizeF &viewSize, const QSizeF &superViewSize)
{
    m_viewSize = viewSize;
    m_superViewSize = superViewSize;
    const qreal vw = viewSize.width(), vh = viewSize.height();
    const qreal sw = superViewSize.width(), sh = superViewSize.height();

    QORAnimationTable table;
    // A photo far taller or far wider than the stage only pans along its long side.
    if (vh * 0.8 >= sh) {
        table.insert(animationsKey(), {_topTranslate(), _bottomTranslate()});
        return table;
    }
    if (vw * 0.8 >= sw) {
        table.insert(animationsKey(), {_leftTranslate(), _rightTranslate()});
        return table;
    }
    QList<QORWorkPlayingAnimation> list;
    // A photo no larger than the stage in either direction gets no pans, only the six listed next.
    if (vw > sw && vh > sh)
        list << _topTranslate() << _bottomTranslate() << _leftTranslate() << _rightTranslate();
    else if (vw > sw)
        list << _leftTranslate() << _rightTranslate();
    else if (vh > sh)
        list << _topTranslate() << _bottomTranslate();
    list << _rotationLeftScaleBig() << _rotationRightScaleBig() << _leftUpTranslation() << _leftDownTranslation()
         << _rightUpTranslation() << _rightDownTranslation();
    table.insert(animationsKey(), list);
    table.insert(scaleAnimationsKey(), {_fadeInAndFadeOutToBigger(), _fadeInAndFadeOutToSmaller()});
    return table;
}

QORWorkPlayingAnimation QORAnimationSelector::group(const QString &kind, QList<std::shared_ptr<Animation>> members)
{
    auto group = std::make_shared<AnimationGroup>();
    // The fade goes first, so every candidate fades in and out around its motion.
    members.prepend(fade());
    group->setAnimations(members);
    group->setDuration(slideDuration);
    group->setTiming(Animation::Timing::Linear);
    group->setRemovedOnCompletion(false);
    group->setFillMode(Animation::FillMode::Forwards);
    // Each group's delegate is this selector, so its stop reaches animationDidStop.
    group->setDelegate(shared_from_this());
    return QORWorkPlayingAnimation(group, kind);
}

QORWorkPlayingAnimation QORAnimationSelector::_fadeInAndFadeOutToBigger()
{
    // Grows from full size to 110 % over the 3 seconds.
    return group(QStringLiteral("_fadeInAndFadeOutToBigger"), {keyframes("transform.scale", {1, 1.1}, {0, 1})});
}

QORWorkPlayingAnimation QORAnimationSelector::_fadeInAndFadeOutToSmaller()
{
    return group(QStringLiteral("_fadeInAndFadeOutToSmaller"), {keyframes("transform.scale", {1.1, 1}, {0, 1})});
}

QORWorkPlayingAnimation QORAnimationSelector::_leftTranslate()
{
    const qreal dx = m_viewSize.width() - m_superViewSize.width();
    // A 1000-wide photo on a 750-wide stage gives dx 250: x moves 0 to -200 by 2.55 s and -225 at
    // 3 s.
    return group(QStringLiteral("_leftTranslate"),
                 {keyframes("transform.translation.x", {0, -0.8 * dx, -0.9 * dx}, kMoveTimes)});
}

QORWorkPlayingAnimation QORAnimationSelector::_rightTranslate()
{
    const qreal dx = m_viewSize.width() - m_superViewSize.width();
    // The mirror of the left pan: -225 to -25 by 2.55 s, then 0.
    return group(QStringLiteral("_rightTranslate"),
                 {keyframes("transform.translation.x", {-0.9 * dx, -0.1 * dx, 0}, kMoveTimes)});
}

QORWorkPlayingAnimation QORAnimationSelector::_topTranslate()
{
    const qreal dy = m_viewSize.height() - m_superViewSize.height();
    // One scale value holds the photo at 115 % while it pans; dy is the vertical overhang, used
    // like dx above.
    return group(QStringLiteral("_topTranslate"),
                 {keyframes("transform.scale", {1.15}, {0}),
                  keyframes("transform.translation.y", {0, -0.8 * dy, -0.9 * dy}, kMoveTimes)});
}

QORWorkPlayingAnimation QORAnimationSelector::_bottomTranslate()
{
    const qreal dy = m_viewSize.height() - m_superViewSize.height();
    return group(QStringLiteral("_bottomTranslate"),
                 {keyframes("transform.scale", {1.15}, {0}),
                  keyframes("transform.translation.y", {-0.9 * dy, -0.1 * dy, 0}, kMoveTimes)});
}

QORWorkPlayingAnimation QORAnimationSelector::_rotationLeftScaleBig()
{
    // Turns by pi/144, 1.25 degrees, while growing from 105 % to 110 %.
    return group(QStringLiteral("_rotationLeft"), {keyframes("transform.scale", {1.05, 1.1}, {0, 1}),
                                                    keyframes("transform.rotation.z", {0, -M_PI / 144}, {0, 1})});
}

QORWorkPlayingAnimation QORAnimationSelector::_rotationRightScaleBig()
{
    return group(QStringLiteral("_rotationRight"), {keyframes("transform.scale", {1.05, 1.1}, {0, 1}),
                                                     keyframes("transform.rotation.z", {0, M_PI / 144}, {0, 1})});
}

namespace {

// The diagonal drifts: 3 % of the photo's own size, then a further 0.5 %, in the directions given.
QList<std::shared_ptr<Animation>> drift(const QSizeF &view, int xSign, int ySign)
{
    const qreal w = view.width(), h = view.height();
    // An 800-wide photo drifts 24 along x by 2.55 s and 28 by the end.
    return {keyframes("transform.scale", {1.1}, {1}),
            keyframes("transform.translation.x", {0, xSign * 0.03 * w, xSign * 0.035 * w}, kMoveTimes),
            keyframes("transform.translation.y", {0, ySign * 0.03 * h, ySign * 0.035 * h}, kMoveTimes)};
}

} // namespace

QORWorkPlayingAnimation QORAnimationSelector::_leftUpTranslation()
{
    return group(QStringLiteral("_leftUpTranslation"), drift(m_viewSize, -1, -1));
}

QORWorkPlayingAnimation QORAnimationSelector::_leftDownTranslation()
{
    return group(QStringLiteral("_leftDownTranslation"), drift(m_viewSize, -1, 1));
}

QORWorkPlayingAnimation QORAnimationSelector::_rightUpTranslation()
{
    return group(QStringLiteral("_rightUpTranslation"), drift(m_viewSize, 1, -1));
}

QORWorkPlayingAnimation QORAnimationSelector::_rightDownTranslation()
{
    return group(QStringLiteral("_rightDownTranslation"), drift(m_viewSize, 1, 1));
}

std::shared_ptr<KeyframeAnimation> QORAnimationSelector::sunshineOpacityAnimation()
{
    auto flicker = std::make_shared<KeyframeAnimation>(QStringLiteral("opacity"));
    // Given its own 3-second duration, as the light's layer is not inside a group.
    flicker->setDuration(slideDuration);
    flicker->setValues({0.4, 0.8, 0.5, 0.9, 0.6, 1, 0.5, 0.9, 0.6, 0.9, 0.6});
    flicker->setKeyTimes({0, 0.1, 0.18, 0.26, 0.34, 0.42, 0.7, 0.78, 0.86, 0.94, 1});
    flicker->setRemovedOnCompletion(true);
    flicker->setFillMode(Animation::FillMode::Forwards);
    return flicker;
}

void QORAnimationSelector::animationDidStop(Animation *, bool)
{
    // A group taken off early (the player closing) ends the slide as well.
    if (const auto callback = singleAnimationDidStop)
        callback();
}
