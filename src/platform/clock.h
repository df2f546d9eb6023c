#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <functional>

class QAbstractAnimation;

// The time source of the application. Normally it follows the machine's clock and Qt's timers; tests switch it to
// manual mode, where time stands still until advance() moves it, so countdowns, toasts and delayed steps run at once
// and in a known order.
class Clock
{
public:
    static qint64 nowMs();                 // monotonic milliseconds
    static QDateTime currentDateTime();    // wall clock (moves with advance() in manual mode)
    static void setManual(bool manual);
    // Manual mode: the wall clock reads this instant now and moves on from it with advance().
    static void setManualWallTime(const QDateTime &now);
    static bool isManual();
    static void advance(qint64 ms);        // manual mode: fires every timer due within ms, in time order

    // Runs fn after delayMs on the main thread, unless context is gone by then. Returns a handle for cancel().
    static int schedule(qint64 delayMs, QObject *context, std::function<void()> fn);
    static int scheduleRepeating(qint64 intervalMs, QObject *context, std::function<void()> fn);
    static void cancel(int handle);
    static bool isScheduled(int handle);
    static int pendingCount();
};

// One screen refresh on the application clock, for work that steps once per displayed frame.
inline constexpr qint64 kDisplayTickMs = 16;

// A timer on the application clock (the counterpart of the phone's repeating and one-shot timers).
class Timer : public QObject
{
    Q_OBJECT
public:
    explicit Timer(QObject *parent = nullptr);
    ~Timer() override;
    void start(qint64 intervalMs, bool repeats = true);
    void stop();
    bool isActive() const;
    qint64 interval() const { return m_interval; }

signals:
    void timeout();

private:
    int m_handle = 0;
    qint64 m_interval = 0;
    bool m_repeats = false;
};

// Animation timing: tests turn animations into immediate changes.
class Animations
{
public:
    static void setInstant(bool instant);
    static bool isInstant();
    static int duration(int ms) { return isInstant() ? 0 : ms; }
    // Animates a property to a value; done runs when it ends (at once, synchronously, when animations are instant).
    // Answers the running animation (owned by the target, gone once it has ended), or null when nothing runs.
    static QAbstractAnimation *animate(QObject *target, const QByteArray &property, const QVariant &to, int ms,
                                       std::function<void()> done = {});
    // The same along a curve of the caller's choice.
    static QAbstractAnimation *animate(QObject *target, const QByteArray &property, const QVariant &to, int ms,
                                       const QEasingCurve &curve, std::function<void()> done = {});
};
