#include "platform/window.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>

namespace {

// Sees the windows' activation, the focus that an activation gives, and each rebuild of a window's native window.
class ActivationKeeper : public QObject
{
public:
    static ActivationKeeper &shared()
    {
        static ActivationKeeper *keeper = [] {
            auto *k = new ActivationKeeper;
            qApp->installEventFilter(k);
            return k;
        }();
        return *keeper;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sees every event of every object: it looks at one only for the kinds it needs.
        switch (event->type()) {
        case QEvent::WindowActivate:
            if (QWidget *widget = widgetReceiving(watched); widget && widget->isWindow()) {
                m_active = widget;
                m_activating = widget == m_restoring ? widget : nullptr;
                m_restoring = nullptr;
            }
            break;
        case QEvent::FocusIn:
            // Qt gives a window that it activates the focus it had; one that had none, the first control of its Tab
            // chain. The window made active again keeps no focus it did not have: a screen that had none focused
            // (a page of text) gives none of its controls a key meant for nothing.
            if (m_activating && static_cast<QFocusEvent *>(event)->reason() == Qt::ActiveWindowFocusReason) {
                QWidget *widget = widgetReceiving(watched);
                if (widget && widget->window() == m_activating) {
                    m_activating = nullptr;
                    if (!m_focusBefore) {
                        QMetaObject::invokeMethod(
                            this,
                            [widget = QPointer<QWidget>(widget)] {
                                if (widget && widget->hasFocus())
                                    widget->clearFocus();
                            },
                            Qt::QueuedConnection);
                    }
                }
            }
            break;
        case QEvent::WindowDeactivate:
            // A rebuild takes the activation away first and changes the window's id next, in the same pass of the
            // event loop: the window counts as active until that pass is over.
            if (watched == m_active.data()) {
                m_focusBefore = m_active->focusWidget();
                QMetaObject::invokeMethod(
                    this,
                    [this, window = m_active] {
                        if (window && window == m_active && !window->isActiveWindow())
                            m_active = nullptr;
                    },
                    Qt::QueuedConnection);
            }
            break;
        case QEvent::WinIdChange:
            // The id changes twice, as the old native window goes and as the new one comes.
            if (watched == m_active.data() && !m_restorePending) {
                // The new native window shows once the rebuild is over; it is made active then, unless another
                // window of the application has taken the keyboard meanwhile.
                m_restorePending = true;
                QMetaObject::invokeMethod(
                    this,
                    [this, window = m_active] {
                        m_restorePending = false;
                        if (window && window->isVisible() && !QApplication::activeWindow()) {
                            m_restoring = window;
                            window->activateWindow();
                        }
                    },
                    Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    QPointer<QWidget> m_active;        // the window that has the keyboard, or had it up to a change in this pass
    QPointer<QWidget> m_focusBefore;   // its focus when it last lost the keyboard
    QPointer<QWidget> m_restoring;     // a rebuilt window being made active again
    QPointer<QWidget> m_activating;    // that window, as its activation hands out the focus
    bool m_restorePending = false;     // a rebuild is under way
};

} // namespace

void WindowActivation::install()
{
    ActivationKeeper::shared();
}
