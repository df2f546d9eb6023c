#pragma once

#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <functional>

class QWidget;

// Main-queue and background work, the counterpart of the phone's dispatch queues.
namespace Dispatch {

// Runs fn on the main thread in a later turn of the event loop (skipped when context is gone by then). What the
// person set off goes on as theirs there (ScreenChanges::Cause); work handed over from another thread is not.
void main(std::function<void()> fn, QObject *context = nullptr);
// The same, as the person's doing or not, whatever the thread it is called on.
void mainAs(bool byPerson, std::function<void()> fn, QObject *context = nullptr);
// Whether what runs now on the main thread is the person's doing (ScreenChanges::cause()).
bool isPersonsDoing();

// Runs fn on the main thread after the delay, on the application clock; it dies with context.
int after(double seconds, QObject *context, std::function<void()> fn);

bool isMainThread();

// Runs fn on the main thread in the turn after widget's next paint, so that work which can wait does not hold up a
// frame that is about to be drawn. A widget in a window not shown yet waits for the window's first frame. No paint
// coming is waited for at most a second (real time, not the application clock); a hidden widget (or none) waits for
// nothing, and a widget that goes first hands fn on at once. Skipped when context is gone by then.
void afterNextPaint(QWidget *widget, std::function<void()> fn, QObject *context = nullptr);

// Runs work on a background thread, then done(result) on the main thread unless context is gone by then.
template<typename Work, typename Done>
void background(Work work, QObject *context, Done done)
{
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    const bool byPerson = isPersonsDoing();   // the result goes on as what set the work off
    QThreadPool::globalInstance()->start([work = std::move(work), done = std::move(done), guard, hasContext,
                                          byPerson]() mutable {
        auto result = work();
        mainAs(byPerson, [done = std::move(done), result = std::move(result), guard, hasContext]() mutable {
            if (hasContext && !guard)
                return;
            done(std::move(result));
        });
    });
}

} // namespace Dispatch
