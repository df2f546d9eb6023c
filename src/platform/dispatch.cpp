#include "platform/dispatch.h"

#include "platform/clock.h"

#include <QCoreApplication>
#include <QThread>

namespace Dispatch {

void main(std::function<void()> fn, QObject *context)
{
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [fn = std::move(fn), guard, hasContext] {
            if (hasContext && !guard)
                return;
            fn();
        },
        Qt::QueuedConnection);
}

int after(double seconds, QObject *context, std::function<void()> fn)
{
    return Clock::schedule(qint64(seconds * 1000.0 + 0.5), context, std::move(fn));
}

bool isMainThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace Dispatch
