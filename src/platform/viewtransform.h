#pragma once

#include <QGraphicsEffect>
#include <QPointer>
#include <functional>

class QAbstractAnimation;

// How a view is drawn on top of its own painting: scaled and turned about its centre and faded, without moving or
// resizing the widget (its geometry, layout and hit area stay as they are). Short animations animate the "scale",
// "rotation" and "opacity" properties, e.g. Animations::animate(ViewTransform::of(view), "scale", 1.0, 250). A widget
// has one transform; of() makes it on first use (taking over the opacity of a plain opacity effect the widget had).
class ViewTransform : public QGraphicsEffect
{
    Q_OBJECT
    Q_PROPERTY(qreal scale READ scale WRITE setScale)
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity)
    Q_PROPERTY(qreal rotation READ rotation WRITE setRotation)
public:
    static ViewTransform *of(QWidget *view);               // null for a null view
    static ViewTransform *existing(const QWidget *view);   // null when the view has none

    qreal scale() const { return m_scale; }
    void setScale(qreal scale);                             // 1 = as painted; negative counts as 0
    qreal opacity() const { return m_opacity; }
    void setOpacity(qreal opacity);                         // clamped into 0 .. 1
    qreal rotation() const { return m_rotation; }
    void setRotation(qreal radians);                        // clockwise about the centre
    bool isIdentity() const;                                // scale 1, opacity 1, no rotation

    QRectF boundingRectFor(const QRectF &sourceRect) const override;

protected:
    void draw(QPainter *painter) override;

private:
    friend class Bounce;
    friend class Wobble;
    explicit ViewTransform(QObject *parent = nullptr);

    qreal m_scale = 1.0;
    qreal m_opacity = 1.0;
    qreal m_rotation = 0.0;
    QPointer<QAbstractAnimation> m_bounce;
    QPointer<QAbstractAnimation> m_wobble;
    std::function<void()> m_bounceDone;
};

// The short "bounce" of a view's scale that acknowledges a choice (a ticked photo, a counter that changed, a card that
// opens): three steps, each from where the scale is at that moment.
class Bounce
{
public:
    enum class Kind {
        Grow,   // 1.15, then 0.92, then 1.0
        Pop,    // 0.5, then 1.15, then 1.0
        Press,  // a quick press: 0.9 in 100 ms, then 1.1 in 50 ms, then 1.0 in 100 ms (250 ms in all)
    };
    static constexpr int stepMs[3] = {150, 150, 100};
    static constexpr int pressStepMs[3] = {100, 50, 100};

    // done runs once, when the view is back at scale 1 (at once when animations are instant). A new bounce of the same
    // view cuts the running one short: the view jumps to scale 1 and that bounce's done runs before the new one starts.
    // A null view runs done at once.
    static void play(QWidget *view, Kind kind = Kind::Grow, std::function<void()> done = {});
    static bool isPlaying(const QWidget *view);
};

// The endless wobble of a view that may be moved (a photo in a grid being rearranged): it turns from -amplitude to
// +amplitude and back every period, until stopped. With instant animations it stays turned at -amplitude.
class Wobble
{
public:
    static constexpr int periodMs = 200;
    // A view that already wobbles keeps its wobble. A null view does nothing.
    static void start(QWidget *view, qreal amplitudeRadians);
    // Ends the wobble and turns the view straight again.
    static void stop(QWidget *view);
    static bool isWobbling(const QWidget *view);
};
