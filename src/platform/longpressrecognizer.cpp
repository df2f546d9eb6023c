/*
 * Recognises a held left press by filtering every mouse event the application sends to a window. A
 * press on the view arms a Clock timer, and a move beyond the allowed distance disarms it. When
 * the timer fires, _recognise sets Began. From then on, moves emit Changed and are consumed. A
 * release or a cancel goes through _finish, which emits the final state and resets to Possible.
 * m_tracking marks an armed press and m_state its progress; _reset clears both along with the
 * timer.
 */
#include "platform/longpressrecognizer.h"

#include "platform/clock.h"
#include "platform/scrollview.h"

#include <QApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QWindow>
#include <cmath>

LongPressRecognizer::LongPressRecognizer(QWidget *view)
    : QObject(view)
    , m_view(view)
{
    // Scroll views route drags from an application filter; one installed later sees each event first, so a held
    // press can keep its moves from them.
    ScrollView::routeDrags();
    // Filtering on the application sees events for every window; eventFilter narrows them to the
    // view's own window.
    qApp->installEventFilter(this);
    if (view)
        connect(view, &QObject::destroyed, this, [this] { _finish(State::Cancelled); });
}

void LongPressRecognizer::setMinimumPressDuration(double seconds)
{
    // NaN or infinity falls back to half a second; negative values clamp to 0, which recognises at
    // the press.
    m_minimumPressDuration = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.5;
}

void LongPressRecognizer::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    if (!enabled) {
        // Switching off mid-gesture reports Cancelled; an armed press just disarms silently.
        if (m_state == State::Began || m_state == State::Changed)
            _finish(State::Cancelled);
        else
            _reset();
    }
}

QPointF LongPressRecognizer::locationInView(QWidget *view) const
{
    QWidget *in = view ? view : m_view.data();
    // m_global is in screen coordinates, so with no view left it comes back unmapped.
    return in ? QPointF(in->mapFromGlobal(m_global)) : m_global;
}

QPointF LongPressRecognizer::locationOfTouch(int index, QWidget *view) const
{
    // Only one touch is tracked, so every index gives the same point.
    Q_UNUSED(index);
    return locationInView(view);
}

void LongPressRecognizer::_reset()
{
    Clock::cancel(m_timer);
    m_timer = 0;
    m_tracking = false;
    m_touches = 0;
    m_pressTarget = nullptr;
    m_state = State::Possible;
}

void LongPressRecognizer::_recognise()
{
    // The timer has already fired, so its id is cleared before anything tries to cancel it.
    m_timer = 0;
    if (!m_tracking || !m_view)
        return;
    m_state = State::Began;
    // The press now belongs to the gesture: the list under it forgets it (no tap on release) and a button that took
    // it lets go without firing.
    for (QWidget *w = m_view; w; w = w->parentWidget()) {
        if (auto *scroll = qobject_cast<ScrollView *>(w))
            scroll->_cancelContentTouch();
        if (w->isWindow())
            break;
    }
    // The release lands at (-1e6, -1e6), far outside any widget, so the target sees the press end
    // outside itself; exchange clears the stored target so it is sent only once.
    if (QPointer<QWidget> target = std::exchange(m_pressTarget, nullptr)) {
        const QPointF away(-1e6, -1e6);
        QMouseEvent release(QEvent::MouseButtonRelease, away, target->mapToGlobal(away), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
    }
    emit stateChanged(State::Began);
}

void LongPressRecognizer::_finish(State state)
{
    // Only a gesture that has begun emits; an armed or idle press just resets.
    const bool recognised = m_state == State::Began || m_state == State::Changed;
    Clock::cancel(m_timer);
    m_timer = 0;
    m_tracking = false;
    m_touches = 0;
    if (!recognised) {
        _reset();
        return;
    }
    m_state = state;
    // A slot may delete the recogniser, so it resets only if it is still alive.
    QPointer<LongPressRecognizer> self(this);
    emit stateChanged(state);
    if (self)
        _reset();
}

bool LongPressRecognizer::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    // Only events addressed to a QWindow pass, so an event passed on to widgets is not handled
    // twice.
    if (!qobject_cast<QWindow *>(watched) || !m_view)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPointF global = mouse->globalPosition();

    if (type == QEvent::MouseButtonPress) {
        if (mouse->button() != Qt::LeftButton)
            return false;
        _reset();
        if (!m_view->isVisible() || m_view->window()->windowHandle() != watched)
            return false;
        const QPointF local = m_view->mapFromGlobal(global);
        if (!m_view->rect().contains(local.toPoint()))
            return false;
        // Only a press that lands on the view or its children, not on something laid over it.
        QWidget *top = m_view->window();
        QWidget *under = top->childAt(top->mapFromGlobal(global.toPoint()));
        if (under != m_view && !m_view->isAncestorOf(under))
            return false;
        // The hook runs before the enabled check, so it can switch the recogniser on or off for
        // this very press.
        if (m_pressHook)
            m_pressHook(local);
        if (!m_enabled)
            return false;
        m_tracking = true;
        m_touches = 1;
        m_pressGlobal = m_global = global;
        m_pressTarget = under;
        QPointer<LongPressRecognizer> self(this);
        // Seconds become rounded milliseconds (0.5 gives 500); the QPointer skips the callback if
        // the recogniser is gone.
        m_timer = Clock::schedule(qint64(std::llround(m_minimumPressDuration * 1000)), this, [self] {
            if (self)
                self->_recognise();
        });
        // The press is never consumed, so the widget under it still receives it.
        return false;
    }

    // Moves and releases matter only for an armed press or a gesture that has begun.
    if (!m_tracking && m_state != State::Began && m_state != State::Changed)
        return false;

    if (type == QEvent::MouseMove) {
        if (!(mouse->buttons() & Qt::LeftButton))
            return false;
        m_global = global;
        if (m_state == State::Possible) {
            // With the default of 10 points, a move from (0,0) to (8,7), about 10.6 away, disarms
            // the press.
            if (QLineF(m_pressGlobal, global).length() > m_allowableMovement)
                _reset();
            return false;
        }
        m_state = State::Changed;
        emit stateChanged(State::Changed);
        // Consuming the move keeps the surrounding scroll views from scrolling with it.
        return true;
    }

    // Release.
    if (mouse->button() != Qt::LeftButton)
        return false;
    m_global = global;
    // A release before the timer fires is a short press: it is not recognised and passes on
    // untouched.
    if (m_state == State::Possible) {
        _reset();
        return false;
    }
    _finish(State::Ended);
    // The scroll views under the press hear of the release; the list forgot the press when the gesture began.
    return false;
}
