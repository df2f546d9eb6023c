#include "platform/taprecognizer.h"

#include "platform/clock.h"
#include "platform/readerpress.h"
#include "platform/scrollview.h"

#include <QEvent>
#include <QLineF>
#include <QMouseEvent>

TapRecognizer::TapRecognizer(QWidget *view)
    : QObject(view)
    , m_view(view)
{
    // Watching the view itself is enough: a press on a child that ignores it travels up to the view, mapped into the
    // view's coordinates, and so do the moves and the release that follow it.
    if (!view)
        return;
    view->installEventFilter(this);
    // The screen reader presses the view where a finger would tap it: at its centre, or at a label of it that lets
    // taps through (a bar of tools under one recogniser tells them apart by where the tap lands).
    QPointer<TapRecognizer> self(this);
    Accessibility::addPressAction(
        view, {[self](QPointF at) {
                   if (self)
                       self->_recognized(at);
               },
               [self] { return self && self->m_enabled && self->m_tapsRequired == 1; }, true});
}

void TapRecognizer::setNumberOfTapsRequired(int taps)
{
    m_tapsRequired = qMax(1, taps);
    reset();
}

void TapRecognizer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    reset();
}

void TapRecognizer::reset()
{
    m_tracking = false;
    m_tapCount = 0;
}

bool TapRecognizer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_view || !m_enabled)
        return false;
    // A disabled view takes no tap, as a disabled control takes no press (the view still hears the mouse through its
    // filter).
    if (!m_view->isEnabled()) {
        reset();
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {   // the second press of a quick pair arrives as a double click
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton) {
            reset();
            break;
        }
        m_tracking = true;
        m_pressPos = mouse->position();
        break;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_tracking && QLineF(m_pressPos, mouse->position()).length() > slop)
            reset();
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_tracking || mouse->button() != Qt::LeftButton)
            break;
        m_tracking = false;
        const QPointF pos = mouse->position();
        if (QLineF(m_pressPos, pos).length() > slop) {
            m_tapCount = 0;
            break;
        }
        const qint64 now = Clock::nowMs();
        if (m_tapCount > 0
            && (now - m_lastTapMs > multiTapIntervalMs || QLineF(m_firstTapPos, pos).length() > 2 * slop))
            m_tapCount = 0;
        if (m_tapCount == 0)
            m_firstTapPos = pos;
        ++m_tapCount;
        m_lastTapMs = now;
        if (m_tapCount >= m_tapsRequired) {
            m_tapCount = 0;
            _recognized(pos);   // may delete the view and this recogniser with it: nothing follows
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

void TapRecognizer::_recognized(QPointF location)
{
    m_location = location;
    // The tap is the view's alone: the lists it is or sits in forget the touch, so the row or item around the view is
    // neither selected nor left highlighted (an avatar in a row opens the author, not the row).
    for (QWidget *w = m_view; w; w = w->parentWidget()) {
        if (auto *list = qobject_cast<ScrollView *>(w))
            list->_cancelContentTouch();
        if (w->isWindow())
            break;
    }
    emit tapped(location);
}
