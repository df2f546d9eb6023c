#pragma once

#include "platform/attributedstring.h"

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
// values over the layer's own (which already hold the end state) and is removed when it ends.
class Animation
{
public:
    enum class Timing {
        Inherited,        // linear, or the group's timing inside a group
        Linear,
        EaseInEaseOut,
    };

    virtual ~Animation() = default;

    // Seconds. 0 means the default of 0.25 s for an animation of its own, the group's duration inside a group.
    double duration() const { return m_duration; }
    void setDuration(double seconds) { m_duration = seconds; }
    // In the layer clock's seconds (Layer::currentMediaTime()); 0 means the moment the animation is added.
    double beginTime() const { return m_beginTime; }
    void setBeginTime(double seconds) { m_beginTime = seconds; }
    Timing timing() const { return m_timing; }
    void setTiming(Timing timing) { m_timing = timing; }
    // The animation keeps its delegate for as long as it lives. The layer holds the animation, so a delegate refers
    // to that layer weakly, or the three keep each other alive when the animation never ends.
    std::shared_ptr<AnimationDelegate> delegate() const { return m_delegate; }
    void setDelegate(std::shared_ptr<AnimationDelegate> delegate) { m_delegate = std::move(delegate); }

    static constexpr double defaultDuration = 0.25;

private:
    double m_duration = 0;
    double m_beginTime = 0;
    Timing m_timing = Timing::Inherited;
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
};

// A rectangle drawn over a widget: the widget (its host) paints its layer tree on top of its own painting. A layer
// sits in its superlayer's coordinates at position (where its centre, the anchor, goes), is bounds large, is turned,
// moved or scaled about its centre by transform and faded by opacity; frame is the box it covers in its superlayer.
// Layers have no implicit animations: every change shows at once. Explicit animations, added under a key, run on the
// application clock (under the manual clock, tests move them with Clock::advance), whatever the instant switch of
// Animations says; a newer animation under the same key replaces the older one, which is told it did not finish.
// Layers are shared: the tree holds its sublayers, and a detached layer lives on while someone refers to it.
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
    // The layer clock, in seconds: the application clock's.
    static double currentMediaTime();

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
        int endTimer = 0;
    };
    std::shared_ptr<Animation> takeAnimation(const QString &key);
    void finishAnimation(const std::shared_ptr<Animation> &animation);

    LayerState m_state;
    bool m_hidden = false;
    qreal m_contentsScale = 1;
    Layer *m_superlayer = nullptr;
    QList<LayerPtr> m_sublayers;
    QList<Running> m_animations;   // in the order they were added, which is the order they play in
    QPointer<QWidget> m_host;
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
