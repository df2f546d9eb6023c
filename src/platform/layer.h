#pragma once

#include "platform/attributedstring.h"

#include <QImage>
#include <QList>
#include <QColor>
#include <QMatrix4x4>
#include <QPainterPath>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class Animation;
class Layer;
class QPainter;
class QWidget;
using LayerPtr = std::shared_ptr<Layer>;

// --- Animations --------------------------------------------------------------------------------------------------

// Hears when an animation ends: finished is true when it ran its whole duration, false when it was removed or
// replaced before.
class AnimationDelegate
{
public:
    virtual ~AnimationDelegate() = default;
    virtual void animationDidStop(Animation *animation, bool finished) = 0;
};

// An animation of layer properties over time on the application clock. Added to a layer under a key; it plays its
// values over the layer's own (which already hold the end state) and, unless told otherwise, is removed when it ends.
class Animation
{
public:
    enum class Timing {
        Inherited,        // linear, or the group's timing inside a group
        Linear,
        EaseInEaseOut,
    };
    // What an animation shows once its duration has passed: nothing (the layer's own values show again), or its
    // last values, for as long as it stays on the layer.
    enum class FillMode {
        Removed,
        Forwards,
    };

    virtual ~Animation() = default;

    // Seconds. 0 means the default of 0.25 s for an animation of its own, the group's duration inside a group.
    double duration() const { return m_duration; }
    void setDuration(double seconds) { m_duration = seconds; }
    // In the time of the layer it is added to (Layer::localTime(), which is the layer clock's unless the layer or
    // one above it keeps time of its own); 0 means the moment the animation is added. Inside a group: seconds after
    // the group's begin.
    double beginTime() const { return m_beginTime; }
    void setBeginTime(double seconds) { m_beginTime = seconds; }
    Timing timing() const { return m_timing; }
    void setTiming(Timing timing) { m_timing = timing; }
    // An animation that is not removed on completion stays on its layer, ended, until someone removes it; its
    // delegate hears of the end once, when the duration has passed.
    bool isRemovedOnCompletion() const { return m_removedOnCompletion; }
    void setRemovedOnCompletion(bool removed) { m_removedOnCompletion = removed; }
    FillMode fillMode() const { return m_fillMode; }
    void setFillMode(FillMode mode) { m_fillMode = mode; }
    // The animation keeps its delegate for as long as it lives. The layer holds the animation, so a delegate refers
    // to that layer weakly, or the three keep each other alive when the animation never ends.
    std::shared_ptr<AnimationDelegate> delegate() const { return m_delegate; }
    void setDelegate(std::shared_ptr<AnimationDelegate> delegate) { m_delegate = std::move(delegate); }

    static constexpr double defaultDuration = 0.25;

private:
    double m_duration = 0;
    double m_beginTime = 0;
    Timing m_timing = Timing::Inherited;
    bool m_removedOnCompletion = true;
    FillMode m_fillMode = FillMode::Removed;
    std::shared_ptr<AnimationDelegate> m_delegate;
};

// Moves one property ("opacity", "position", "bounds", "transform" or "frame") from one value to another. "frame" is
// derived from the others and plays nothing of its own. "transform.scale" plays a plain number as a scale about the
// layer's centre, over the layer's own transform.
class BasicAnimation : public Animation
{
public:
    explicit BasicAnimation(const QString &keyPath = QString()) : m_keyPath(keyPath) {}
    QString keyPath() const { return m_keyPath; }
    void setKeyPath(const QString &keyPath) { m_keyPath = keyPath; }
    QVariant fromValue() const { return m_from; }
    void setFromValue(const QVariant &value) { m_from = value; }
    QVariant toValue() const { return m_to; }
    void setToValue(const QVariant &value) { m_to = value; }

private:
    QString m_keyPath;
    QVariant m_from;
    QVariant m_to;
};

// Moves one value through key frames, in straight lines from one to the next: "opacity" or a part of the transform,
// "transform.scale", "transform.translation.x", "transform.translation.y" or "transform.rotation.z" (radians, about
// the layer's centre). Key times are shares of the duration, one per value, rising from 0 to 1; without them, or
// with a count that differs from the values', the values are spread evenly. Before the first key time the first value
// shows, after the last the last; a single value holds for the whole duration. No values play nothing.
class KeyframeAnimation : public Animation
{
public:
    explicit KeyframeAnimation(const QString &keyPath = QString()) : m_keyPath(keyPath) {}
    QString keyPath() const { return m_keyPath; }
    void setKeyPath(const QString &keyPath) { m_keyPath = keyPath; }
    QList<qreal> values() const { return m_values; }
    void setValues(const QList<qreal> &values) { m_values = values; }
    QList<qreal> keyTimes() const { return m_keyTimes; }
    void setKeyTimes(const QList<qreal> &keyTimes) { m_keyTimes = keyTimes; }
    // The value at a share of the duration (0..1).
    qreal valueAt(qreal progress) const;

private:
    QString m_keyPath;
    QList<qreal> m_values;
    QList<qreal> m_keyTimes;
};

// Animations that play together over the group's duration and timing.
class AnimationGroup : public Animation
{
public:
    QList<std::shared_ptr<Animation>> animations() const { return m_animations; }
    void setAnimations(const QList<std::shared_ptr<Animation>> &animations) { m_animations = animations; }

private:
    QList<std::shared_ptr<Animation>> m_animations;
};

// --- Layers ------------------------------------------------------------------------------------------------------

// The values of a layer that animations move.
struct LayerState
{
    float opacity = 1;
    QRectF bounds;
    QPointF position;
    QMatrix4x4 transform;

    // One value by key path: "opacity", or a part of the transform in the plane, as the transform's key paths are
    // played: "transform.scale" (the horizontal scale when the two differ), "transform.translation.x",
    // "transform.translation.y", "transform.rotation.z" (radians). Any other path reads 0 and sets nothing. Setting a
    // part keeps the others: the transform is rebuilt as a move, then a turn, then a scale.
    qreal value(const QString &keyPath) const;
    void setValue(const QString &keyPath, qreal value);
};

// A rectangle drawn over a widget: the widget (its host) paints its layer tree on top of its own painting. A layer
// sits in its superlayer's coordinates at position (where its centre, the anchor, goes), is bounds large, is turned,
// moved or scaled about its centre by transform and faded by opacity; frame is the box it covers in its superlayer.
// Layers have no implicit animations: every change shows at once. Explicit animations, added under a key, run on the
// application clock (under the manual clock, tests move them with Clock::advance), whatever the instant switch of
// Animations says; a newer animation under the same key replaces the older one, which is told it did not finish.
// Layers are shared: the tree holds its sublayers, and a detached layer lives on while someone refers to it.
//
// Time: each layer keeps time of its own, derived from its superlayer's (the root's from the layer clock) by its
// begin time, speed and time offset; its animations and its sublayers' run on it. Speed 0 freezes a layer with its
// whole subtree at its time offset, which is how a slideshow pauses. While anything animates, one tick on the
// application clock repaints the hosts; nothing ticks when all animations have ended or stand frozen.
class Layer : public std::enable_shared_from_this<Layer>
{
public:
    static LayerPtr create();
    virtual ~Layer();
    Layer(const Layer &) = delete;
    Layer &operator=(const Layer &) = delete;

    float opacity() const { return m_state.opacity; }
    void setOpacity(float opacity);
    // A hidden layer draws neither itself nor its sublayers; its animations keep running.
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    QRectF bounds() const { return m_state.bounds; }
    void setBounds(const QRectF &bounds);
    QPointF position() const { return m_state.position; }
    void setPosition(QPointF position);
    QMatrix4x4 transform() const { return m_state.transform; }
    void setTransform(const QMatrix4x4 &transform);
    // Where the bounds' centre goes in the superlayer's coordinates, as a share of the bounds size (fixed).
    QPointF anchorPoint() const { return QPointF(0.5, 0.5); }
    QRectF frame() const;
    // Sets the bounds' size and the position as though the transform were the identity.
    void setFrame(const QRectF &frame);
    // Pixels per point the contents are meant for.
    qreal contentsScale() const { return m_contentsScale; }
    void setContentsScale(qreal scale) { m_contentsScale = scale; }
    LayerState state() const { return m_state; }

    // The tree. Adding a layer that has a superlayer moves it.
    Layer *superlayer() const { return m_superlayer; }
    QList<LayerPtr> sublayers() const { return m_sublayers; }
    void addSublayer(const LayerPtr &layer);
    void removeFromSuperlayer();

    // Animations.
    void addAnimation(const std::shared_ptr<Animation> &animation, const QString &key);
    std::shared_ptr<Animation> animationForKey(const QString &key) const;
    QStringList animationKeys() const;
    void removeAnimationForKey(const QString &key);
    void removeAllAnimations();
    // The values on screen now: the layer's own with its running animations played over them.
    LayerState presentation() const;
    // The values on screen at a moment of the layer's own time: a pure function of that time.
    LayerState presentationAt(double localTime) const;
    // The layer clock, in seconds: the application clock's.
    static double currentMediaTime();

    // The layer's time: (the superlayer's time - beginTime) x speed + timeOffset.
    float speed() const { return m_speed; }
    void setSpeed(float speed);
    double timeOffset() const { return m_timeOffset; }
    void setTimeOffset(double seconds);
    double beginTime() const { return m_beginTime; }
    void setBeginTime(double seconds);
    // The layer's time at a moment of the layer clock, or now.
    double localTime(double mediaTime) const;
    double localTime() const { return localTime(currentMediaTime()); }
    // Whether an animation of the layer is running: added, not yet ended, and its time not frozen.
    bool isAnimating() const;

    // A number that finds the layer in its tree; 0 by default.
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // The first layer with the tag: this one, then its sublayers in order, each with its own sublayers first.
    LayerPtr layerWithTag(int tag);

    // Drawing. The root of a tree names the widget that paints it; changes anywhere in the tree repaint it.
    void setHost(QWidget *host);
    QWidget *host() const;
    // Draws the layer and its sublayers as they are on screen now, the painter in the superlayer's coordinates.
    void render(QPainter *painter) const;

protected:
    Layer() = default;
    // Draws the layer's own contents, the painter in the bounds' coordinates.
    virtual void drawContents(QPainter *painter) const { Q_UNUSED(painter); }
    void setNeedsDisplay() const;

private:
    friend class LayerAnimator;
    struct Running
    {
        QString key;
        std::shared_ptr<Animation> animation;
        int endTimer = 0;        // 0 while frozen or once ended
        bool ended = false;      // kept on the layer after its end (not removed on completion)
    };
    std::shared_ptr<Animation> takeAnimation(const QString &key, bool *ended);
    void finishAnimation(const std::shared_ptr<Animation> &animation);
    // The layer-clock moment at which the layer's time reaches localTime; infinite while the time stands.
    double mediaTimeFor(double localTime) const;
    void scheduleEnd(Running &running);
    // The layer's or an ancestor's time changed: every end in the subtree moves.
    void retime();
    bool isFrozen() const;

    LayerState m_state;
    bool m_hidden = false;
    float m_speed = 1;
    double m_timeOffset = 0;
    double m_beginTime = 0;
    int m_tag = 0;
    qreal m_contentsScale = 1;
    Layer *m_superlayer = nullptr;
    QList<LayerPtr> m_sublayers;
    QList<Running> m_animations;   // in the order they were added, which is the order they play in
    QPointer<QWidget> m_host;
};

// A layer that draws an image into its bounds.
class ImageLayer : public Layer
{
public:
    enum class Gravity {
        Resize,             // stretched to the bounds
        ResizeAspect,       // whole, centred, bands where the aspect ratios differ
        ResizeAspectFill,   // covers the bounds, centred; the overflow shows outside them
    };

    static std::shared_ptr<ImageLayer> create();

    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    Gravity gravity() const { return m_gravity; }
    void setGravity(Gravity gravity);

protected:
    ImageLayer() = default;
    void drawContents(QPainter *painter) const override;

private:
    QImage m_image;
    Gravity m_gravity = Gravity::Resize;
};

// A layer that draws a text, one line from its top left unless the text is wider than the bounds.
class TextLayer : public Layer
{
public:
    static std::shared_ptr<TextLayer> create();

    AttributedString string() const { return m_string; }
    void setString(const AttributedString &string);
    void setString(const QString &string) { setString(AttributedString(string)); }
    // What runs without a font or colour of their own are drawn in.
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    QColor foregroundColor() const { return m_color; }
    void setForegroundColor(const QColor &color);

protected:
    TextLayer() = default;
    void drawContents(QPainter *painter) const override;

private:
    AttributedString m_string;
    QFont m_font;
    QColor m_color{Qt::white};
};

// A layer that draws a path (in its bounds' coordinates): filled, then stroked. An invalid colour draws nothing.
class ShapeLayer : public Layer
{
public:
    static std::shared_ptr<ShapeLayer> create();

    QPainterPath path() const { return m_path; }
    void setPath(const QPainterPath &path);
    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor &color);
    QColor strokeColor() const { return m_stroke; }
    void setStrokeColor(const QColor &color);
    qreal lineWidth() const { return m_lineWidth; }
    void setLineWidth(qreal width);

protected:
    ShapeLayer() = default;
    void drawContents(QPainter *painter) const override;

private:
    QPainterPath m_path;
    QColor m_fill{Qt::black};
    QColor m_stroke;
    qreal m_lineWidth = 1;
};
