#pragma once

#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <functional>

// Main-queue and background work, the counterpart of the phone's dispatch queues.
namespace Dispatch {

// Runs fn on the main thread in a later turn of the event loop (skipped when context is gone by then).
void main(std::function<void()> fn, QObject *context = nullptr);

// Runs fn on the main thread after the delay, on the application clock; it dies with context.
int after(double seconds, QObject *context, std::function<void()> fn);

bool isMainThread();

// Runs work on a background thread, then done(result) on the main thread unless context is gone by then.
template<typename Work, typename Done>
void background(Work work, QObject *context, Done done)
{
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    QThreadPool::globalInstance()->start([work = std::move(work), done = std::move(done), guard, hasContext]() mutable {
        auto result = work();
        main([done = std::move(done), result = std::move(result), guard, hasContext]() mutable {
            if (hasContext && !guard)
                return;
            done(std::move(result));
        });
    });
}

} // namespace Dispatch
