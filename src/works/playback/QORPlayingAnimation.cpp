#include "works/playback/QORPlayingAnimation.h"

#include "platform/random.h"
#include "platform/window.h"
#include "works/playback/QORPlayHelper.h"

#include <cmath>

std::shared_ptr<QORPlayingAnimation> QORPlayingAnimation::create()
{
    return std::shared_ptr<QORPlayingAnimation>(new QORPlayingAnimation);
}

const QString &QORPlayingAnimation::overlayAnimationKey()
{
    static const QString key = QStringLiteral("maskView");
    return key;
}

void QORPlayingAnimation::showViewWithAnimation(const LayerPtr &view, quint64 orientation, bool adaptScreenSize)
{
    if (!view)
        return;
    currentView = view;
    width = Screen::width();
    height = Screen::height();
    if (orientation == 1)
        std::swap(width, height);

    const auto selector = QORAnimationSelector::create();
    animations = selector->animationsViewSize(view->bounds().size(), QSizeF(width, height));
    // The groups keep the selector, and the driver keeps the groups: the selector refers back to it weakly.
    const std::weak_ptr<QORPlayingAnimation> weak = weak_from_this();
    selector->singleAnimationDidStop = [weak] {
        const auto self = weak.lock();
        if (!self)
            return;
        // The old slide is cleared and the next one started in this same turn, before anything is painted, so no
        // frame shows the photo at its own full opacity between two slides.
        if (self->currentView)
            self->currentView->removeAllAnimations();
        self->_removeMaskViewAnimations();
        if (const auto callback = self->singleAnimationDidStop)
            callback();
    };

    const std::optional<QORWorkPlayingAnimation> chosen = _selectedAppropriateAnimation(orientation);
    if (!chosen)
        return;
    lastAnimationKeyType = chosen->animationKeyType();
    _adjustAnimationViewPosition(orientation, adaptScreenSize);
    currentView->addAnimation(chosen->caAnimation(), chosen->animationKeyType());
    _addAnimationToImageViewMaskView();
}

std::optional<QORWorkPlayingAnimation> QORPlayingAnimation::_selectedAppropriateAnimation(quint64 orientation)
{
    const QSizeF view = currentView->bounds().size();
    const QList<QORWorkPlayingAnimation> scale = animations.value(QORAnimationSelector::scaleAnimationsKey());
    if (view.width() < width || view.height() < height) {
        // A photo shown whole leaves bands, so it only zooms. A table without zoom fades (a size that the fitting
        // rule never gives) still plays one of its own animations, so that the slide ends.
        return _auxiliarySelectAnimation(
            scale.isEmpty() ? animations.value(QORAnimationSelector::animationsKey()) : scale, orientation);
    }
    QList<QORWorkPlayingAnimation> pool = animations.value(QORAnimationSelector::animationsKey());
    if (animations.contains(QORAnimationSelector::scaleAnimationsKey())) {
        const double ratio = pool.isEmpty() ? 1.0 : double(scale.size()) / double(pool.size());
        if (ratio < 0.5) {
            const int k = int(std::floor((1 - ratio) * double(pool.size()) * 0.5));
            for (int i = 0; i < k; ++i)
                pool.append(scale);
        } else {
            pool.append(scale);
        }
    }
    if (pool.isEmpty())
        return std::nullopt;
    const QORWorkPlayingAnimation drawn = pool.at(qsizetype(RandomSource::next() % quint32(pool.size())));
    if (!lastAnimationKeyType.isEmpty() && drawn.animationKeyType() == lastAnimationKeyType)
        return _auxiliarySelectAnimation(pool, orientation);
    return drawn;
}

std::optional<QORWorkPlayingAnimation>
QORPlayingAnimation::_auxiliarySelectAnimation(const QList<QORWorkPlayingAnimation> &list, quint64)
{
    if (list.isEmpty())
        return std::nullopt;
    const quint32 n = quint32(list.size());
    std::optional<QORWorkPlayingAnimation> drawn;
    for (quint32 i = 0; i < n; ++i) {
        drawn = list.at(qsizetype(RandomSource::next() % n));
        if (drawn->animationKeyType() != lastAnimationKeyType)
            return drawn;
    }
    return drawn;   // every draw hit the previous kind: it plays again
}

void QORPlayingAnimation::_adjustAnimationViewPosition(quint64, bool adaptScreenSize)
{
    if (adaptScreenSize)
        return;
    const QSizeF view = currentView->bounds().size();
    if (view.height() <= 0 || height <= 0)
        return;
    // Exactly the photos that the fitting rule shows whole are centred.
    if (QORPlayHelper::isShownWhole(view.width() / view.height(), width / height))
        currentView->setPosition(QPointF(width / 2, height / 2));
}

std::shared_ptr<ImageLayer> QORPlayingAnimation::overlay() const
{
    if (!currentView)
        return nullptr;
    return std::dynamic_pointer_cast<ImageLayer>(currentView->layerWithTag(overlayTag));
}

void QORPlayingAnimation::_addAnimationToImageViewMaskView()
{
    if (const auto mask = overlay())
        mask->addAnimation(QORAnimationSelector::sunshineOpacityAnimation(), overlayAnimationKey());
}

void QORPlayingAnimation::_removeMaskViewAnimations()
{
    if (const auto mask = overlay())
        mask->removeAllAnimations();
}
