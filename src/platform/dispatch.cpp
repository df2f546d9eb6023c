#include "platform/dispatch.h"

#include "platform/clock.h"
#include "platform/window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace {

// Watches one widget for its next paint and then hands the work to the main queue; gone with the widget, it hands the
// work over all the same.
class PaintWatcher : public QObject
{
public:
    PaintWatcher(QWidget *widget, std::function<void()> fn, QObject *context)
        : QObject(widget)
        , m_fn(std::move(fn))
        , m_context(context)
        , m_hasContext(context != nullptr)
    {
        widget->installEventFilter(this);
        // A paint that never comes (a window that stays hidden or minimised) holds the work up no longer than this.
        m_fallback.setSingleShot(true);
        connect(&m_fallback, &QTimer::timeout, this, [this] {
            release();
            deleteLater();
        });
        m_fallback.start(1000);
    }
    ~PaintWatcher() override { release(); }

    bool eventFilter(QObject *, QEvent *event) override
    {
        // The paint itself goes on; the work follows it.
        if (event->type() == QEvent::Paint && m_fn) {
            release();
            deleteLater();
        }
        return false;
    }

private:
    void release()
    {
        if (!m_fn)
            return;
        std::function<void()> fn = std::move(m_fn);
        m_fn = nullptr;
        if (m_hasContext && !m_context)
            return;
        Dispatch::main(std::move(fn), m_hasContext ? m_context.data() : nullptr);
    }

    std::function<void()> m_fn;
    QTimer m_fallback;
    QPointer<QObject> m_context;
    bool m_hasContext;
};

} // namespace

namespace Dispatch {

void main(std::function<void()> fn, QObject *context)
{
    mainAs(isPersonsDoing(), std::move(fn), context);
}

void mainAs(bool byPerson, std::function<void()> fn, QObject *context)
{
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [fn = std::move(fn), guard, hasContext, byPerson] {
            if (hasContext && !guard)
                return;
            const ScreenChanges::CauseScope scope(byPerson ? ScreenChanges::Cause::Person
                                                           : ScreenChanges::Cause::Itself);
            fn();
        },
        Qt::QueuedConnection);
}

bool isPersonsDoing()
{
    return ScreenChanges::cause() == ScreenChanges::Cause::Person;
}

int after(double seconds, QObject *context, std::function<void()> fn)
{
    return Clock::schedule(qint64(seconds * 1000.0 + 0.5), context, std::move(fn));
}

void afterNextPaint(QWidget *widget, std::function<void()> fn, QObject *context)
{
    if (!fn)
        return;
    if (!widget || !widget->isVisibleTo(widget->window())) {
        main(std::move(fn), context);
        return;
    }
    new PaintWatcher(widget, std::move(fn), context);
}

bool isMainThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace Dispatch
