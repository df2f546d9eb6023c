/*
 * Keeps one process-wide clock that either reads a monotonic timer and drives real QTimers, or, in
 * manual mode, holds still and runs scheduled callbacks only when advance() moves it. schedule()
 * and scheduleRepeating() store an Entry under a rising handle. In real mode each Entry owns a
 * QTimer whose timeout calls fire(); in manual mode advance() picks due entries itself and calls
 * fire() in time order. fire() drops entries whose context object has gone, runs the callback
 * under the cause recorded when it was scheduled, and removes a one-shot before calling it, so the
 * callback may schedule or cancel anything. Timer wraps one handle, and Animations either runs a
 * QPropertyAnimation or applies the end value at once.
 */
#include "platform/clock.h"

#include "platform/window.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QPropertyAnimation>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <vector>

namespace {

// One scheduled callback, keyed by handle in ClockState::entries; due is on the same scale as
// Clock::nowMs().
struct Entry
{
    int handle = 0;
    qint64 due = 0;
    qint64 interval = 0; // 0 = one-shot
    QPointer<QObject> context;
    // Tells "no context was given" apart from "a context was given and has since been destroyed",
    // which a null QPointer alone cannot.
    bool hasContext = false;
    std::function<void()> fn;
    // Null in manual mode, where advance() stands in for the timer.
    QPointer<QTimer> timer; // real mode only; gone with the application object
    // What set it off: a step the person's choice set to run later is theirs; a repeating one is not.
    ScreenChanges::Cause cause = ScreenChanges::Cause::Itself;
};

struct ClockState
{
    bool manual = false;
    qint64 manualNow = 0;
    qint64 manualWallOffset = 0;
    // The wall time that manualNow 0 stands for; currentDateTime() adds manualNow to it.
    QDateTime manualWallBase;
    QElapsedTimer elapsed;
    // Starts at 1 so that a handle of 0 can mean "nothing scheduled" to Timer and other callers;
    // Clock::cancel(0) finds no entry and does nothing.
    int nextHandle = 1;
    QHash<int, Entry> entries;
    bool instantAnimations = false;
};

// A Qt timer counts in int milliseconds (about 24.8 days); a longer wait is covered in several legs.
int timerLeg(qint64 ms)
{
    // Negative values become 0. For example, 30 days (2592000000 ms) becomes 2147483647, and
    // fire() starts another leg for the rest.
    return int(std::clamp<qint64>(ms, 0, std::numeric_limits<int>::max()));
}

ClockState &state()
{
    // A function-local static, so nowMs() counts from the first call into the clock rather than
    // from program start.
    static ClockState s;
    if (!s.elapsed.isValid())
        s.elapsed.start();
    return s;
}

// The owner of the real-time timers: a child of the application object, so that the timers still pending when the
// application quits (the next midnight, a scroll indicator about to fade) are freed with it rather than left behind.
// Made again for a later application object; none before there is one, or for a timer made on another thread.
QObject *timerOwner()
{
    // Held as a QPointer, so once the application object deletes the owner, the next call makes a
    // new one.
    static QPointer<QObject> owner;
    QCoreApplication *app = QCoreApplication::instance();
    // Returns null off the application thread or before an application object exists; such a
    // QTimer then has no parent.
    if (!app || QThread::currentThread() != app->thread())
        return nullptr;
    if (!owner)
        owner = new QObject(app);
    return owner;
}

void fire(int handle)
{
    auto &s = state();
    auto it = s.entries.find(handle);
    if (it == s.entries.end())
        return;
    // The context is gone: the entry is dropped without running its callback.
    if (it->hasContext && !it->context) {
        if (it->timer)
            it->timer->deleteLater();
        s.entries.erase(it);
        return;
    }
    // Only a real-mode one-shot can wake early, because a delay longer than an int is split into
    // legs; a repeating timer runs on its interval directly.
    if (!s.manual && it->interval <= 0 && it->timer) {
        const qint64 left = it->due - Clock::nowMs();
        if (left > 0) {
            // Woken at the end of a leg, not at the due time yet.
            it->timer->start(timerLeg(left));
            return;
        }
    }
    // The callback is copied out because erasing the entry below destroys the stored one.
    auto fn = it->fn;
    // The cause stays in force until the scope ends, after fn() returns.
    const ScreenChanges::CauseScope cause(it->cause);
    if (it->interval <= 0) {
        if (it->timer)
            it->timer->deleteLater();
        s.entries.erase(it);
    } else if (s.manual) {
        // A manual repeat moves on by one interval; advance() picks it again while it is still
        // within the target. With interval 16, due 16 and advance(50), it fires at 16, 32 and 48,
        // then waits with due 64.
        it->due += it->interval;
    }
    // No iterator into entries is used after this point, so fn may cancel, schedule or call
    // advance() itself.
    fn();
}

} // namespace

qint64 Clock::nowMs()
{
    auto &s = state();
    return s.manual ? s.manualNow : s.elapsed.elapsed();
}

QDateTime Clock::currentDateTime()
{
    auto &s = state();
    if (!s.manual)
        return QDateTime::currentDateTime();
    return s.manualWallBase.addMSecs(s.manualNow);
}

void Clock::setManual(bool manual)
{
    auto &s = state();
    if (s.manual == manual)
        return;
    // Timers belong to the mode that made them.
    for (auto &e : s.entries)
        delete e.timer;
    s.entries.clear();
    s.manual = manual;
    s.manualNow = 0;
    // The manual wall clock starts at the moment of the switch; setManualWallTime() can move it
    // afterwards.
    s.manualWallBase = QDateTime::currentDateTime();
}

void Clock::setManualWallTime(const QDateTime &now)
{
    auto &s = state();
    if (!s.manual || !now.isValid())
        return;
    // Subtracts the manual time already passed, so currentDateTime() reads exactly now at this
    // instant. With manualNow 5000, the base becomes now minus 5 seconds.
    s.manualWallBase = now.addMSecs(-s.manualNow);
}

bool Clock::isManual()
{
    return state().manual;
}

void Clock::advance(qint64 ms)
{
    auto &s = state();
    if (!s.manual)
        return;
    // A negative step counts as 0 but still runs entries that are already due.
    const qint64 target = s.manualNow + std::max<qint64>(ms, 0);
    for (;;) {
        int nextHandle = 0;
        qint64 nextDue = 0;
        for (const auto &e : std::as_const(s.entries)) {
            // The earliest due wins, and ties go to the lower handle, that is, to scheduling
            // order. The scan repeats after each firing, so an entry a callback adds within the
            // target also fires in this call.
            if (e.due <= target && (nextHandle == 0 || e.due < nextDue || (e.due == nextDue && e.handle < nextHandle))) {
                nextHandle = e.handle;
                nextDue = e.due;
            }
        }
        if (nextHandle == 0)
            break;
        // max keeps manual time from going backwards.
        s.manualNow = std::max(s.manualNow, nextDue);
        fire(nextHandle);
    }
    s.manualNow = target;
}

static int addEntry(qint64 delayMs, qint64 interval, QObject *context, std::function<void()> fn)
{
    auto &s = state();
    Entry e;
    e.handle = s.nextHandle++;
    e.interval = interval;
    e.context = context;
    e.hasContext = context != nullptr;
    e.fn = std::move(fn);
    // A repeating entry counts as Itself; a one-shot takes the cause in force when it was
    // scheduled.
    e.cause = interval > 0 ? ScreenChanges::Cause::Itself : ScreenChanges::cause();
    e.due = Clock::nowMs() + std::max<qint64>(delayMs, 0);
    if (!s.manual) {
        auto *timer = new QTimer(timerOwner());
        timer->setSingleShot(interval <= 0);
        // A one-shot's first leg is its delay clamped to an int; fire() starts the remaining legs
        // from due.
        timer->setInterval(timerLeg(interval > 0 ? interval : delayMs));
        timer->setTimerType(Qt::PreciseTimer);
        const int handle = e.handle;
        // Captures the handle, not the entry, because QHash may move its values as it grows.
        QObject::connect(timer, &QTimer::timeout, [handle] { fire(handle); });
        e.timer = timer;
        timer->start();
    }
    const int handle = e.handle;
    s.entries.insert(handle, std::move(e));
    return handle;
}

int Clock::schedule(qint64 delayMs, QObject *context, std::function<void()> fn)
{
    return addEntry(delayMs, 0, context, std::move(fn));
}

int Clock::scheduleRepeating(qint64 intervalMs, QObject *context, std::function<void()> fn)
{
    // An interval is at least 1 ms, so the loop in advance() ends; the first firing comes one
    // interval after now.
    return addEntry(std::max<qint64>(intervalMs, 1), std::max<qint64>(intervalMs, 1), context, std::move(fn));
}

void Clock::cancel(int handle)
{
    auto &s = state();
    auto it = s.entries.find(handle);
    if (it == s.entries.end())
        return;
    // deleteLater rather than delete, because cancel may be called from inside that timer's own
    // timeout.
    if (it->timer)
        it->timer->deleteLater();
    s.entries.erase(it);
}

bool Clock::isScheduled(int handle)
{
    return state().entries.contains(handle);
}

int Clock::pendingCount()
{
    return int(state().entries.size());
}

Timer::Timer(QObject *parent)
    : QObject(parent)
{
}

Timer::~Timer()
{
    stop();
}

void Timer::start(qint64 intervalMs, bool repeats)
{
    // Stopping first means each Timer has at most one clock entry.
    stop();
    m_interval = intervalMs;
    m_repeats = repeats;
    auto fn = [this] {
        // A one-shot clears its handle before emitting, since fire() has already erased the entry;
        // a slot can then start the timer again.
        if (!m_repeats)
            m_handle = 0;
        emit timeout();
    };
    // this is the context, so the entry is dropped unrun if the Timer is gone; the destructor also
    // cancels it.
    m_handle = repeats ? Clock::scheduleRepeating(intervalMs, this, fn) : Clock::schedule(intervalMs, this, fn);
}

void Timer::stop()
{
    if (m_handle)
        Clock::cancel(m_handle);
    m_handle = 0;
}

bool Timer::isActive() const
{
    // Asks the clock as well, because setManual() or a destroyed context removes entries without
    // touching m_handle.
    return m_handle != 0 && Clock::isScheduled(m_handle);
}

void Animations::setInstant(bool instant)
{
    state().instantAnimations = instant;
}

bool Animations::isInstant()
{
    return state().instantAnimations;
}

QAbstractAnimation *Animations::animate(QObject *target, const QByteArray &property, const QVariant &to, int ms,
                                        std::function<void()> done)
{
    return animate(target, property, to, ms, QEasingCurve(QEasingCurve::OutCubic), std::move(done));
}

QAbstractAnimation *Animations::animate(QObject *target, const QByteArray &property, const QVariant &to, int ms,
                                        const QEasingCurve &curve, std::function<void()> done)
{
    if (!target)
        return nullptr;
    // In instant mode or with no duration, the property is set and done runs synchronously, before
    // this returns null.
    if (isInstant() || ms <= 0) {
        target->setProperty(property.constData(), to);
        if (done)
            done();
        return nullptr;
    }
    // Parented to the target, so the animation dies with it; DeleteWhenStopped frees it once it
    // ends.
    auto *animation = new QPropertyAnimation(target, property, target);
    animation->setDuration(ms);
    animation->setEndValue(to);
    animation->setEasingCurve(curve);
    // target is the connection context, so done does not run after the target is destroyed; the
    // cause in force now is replayed when the animation finishes.
    QObject::connect(animation, &QPropertyAnimation::finished, target,
                     [done = std::move(done), cause = ScreenChanges::cause()] {
                         const ScreenChanges::CauseScope scope(cause);
                         if (done)
                             done();
                     });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return animation;
}
