#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <functional>

// Recognises a press held still on a view for a minimum duration (press and hold the left mouse button). Once
// recognised it follows the finger until it lifts: began, changed for every move, ended on release (cancelled when the
// view goes away or the recogniser is switched off mid-gesture). While recognised, the moves are the gesture's alone:
// no scroll view around the view scrolls with them and the press is taken away from the list or button it landed on,
// so the release selects nothing. The recogniser watches the window's mouse events, as the drag routing of scroll
// views does, and belongs to its view.
class LongPressRecognizer : public QObject
{
    Q_OBJECT
public:
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };

    explicit LongPressRecognizer(QWidget *view);

    QWidget *view() const { return m_view; }
    State state() const { return m_state; }

    double minimumPressDuration() const { return m_minimumPressDuration; }
    // Seconds; 0 recognises at the press itself.
    void setMinimumPressDuration(double seconds);
    // A press wandering further than this (points) before it is recognised fails.
    qreal allowableMovement() const { return m_allowableMovement; }
    void setAllowableMovement(qreal points) { m_allowableMovement = points; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // Asked with the press's point in the view before the recogniser looks at it: the view switches the recogniser on
    // or off for that point (on only over the parts it may start on).
    void setPressHook(std::function<void(QPointF)> hook) { m_pressHook = std::move(hook); }

    // The fingers down: 1 from the press until the release, 0 otherwise.
    int numberOfTouches() const { return m_touches; }
    // Where the finger is (or last was), in the coordinates of the view given (the recogniser's view for none).
    QPointF locationInView(QWidget *view = nullptr) const;
    QPointF locationOfTouch(int index, QWidget *view = nullptr) const;

signals:
    // Every change of state but Possible and Failed.
    void stateChanged(LongPressRecognizer::State state);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _recognise();
    void _finish(State state);
    void _reset();

    QPointer<QWidget> m_view;
    State m_state = State::Possible;
    double m_minimumPressDuration = 0.5;
    qreal m_allowableMovement = 10;
    bool m_enabled = true;
    std::function<void(QPointF)> m_pressHook;
    bool m_tracking = false;
    int m_touches = 0;
    int m_timer = 0;
    QPointF m_pressGlobal;
    QPointF m_global;
    QPointer<QWidget> m_pressTarget;
};
