/*
 * Keeps a list of observers, each holding a name, an optional sender and a handler tied to a
 * QObject, and calls the matching handlers when that name is posted. Posts made on other threads
 * are queued to the main thread before delivery. Destroying an observer's object removes all of
 * its entries.
 */
#include "platform/notificationcenter.h"

#include "platform/dispatch.h"

// Created once on first use and never deleted, so it outlives every observer.
NotificationCenter &NotificationCenter::defaultCenter()
{
    static auto *center = new NotificationCenter;
    return *center;
}

void NotificationCenter::addObserver(QObject *observer, const QString &name, Handler handler, QObject *sender)
{
    if (!observer || !handler)
        return;
    // Each call adds its own entry with a fresh id, so adding the same observer and name twice
    // calls the handler twice per post.
    m_observers.append({m_nextId++, observer, name, sender, sender != nullptr, std::move(handler)});
    // The property marks the object so that only one destroyed connection is made per object,
    // however many entries it has.
    if (!observer->property("_lvObservesNotifications").toBool()) {
        observer->setProperty("_lvObservesNotifications", true);
        connect(observer, &QObject::destroyed, this, [this, observer] { removeObserver(observer); });
    }
}

void NotificationCenter::removeObserver(QObject *observer)
{
    // Also sweeps out entries whose object is already gone.
    m_observers.removeIf([observer](const Observer &o) { return !o.observer || o.observer == observer; });
}

void NotificationCenter::removeObserver(QObject *observer, const QString &name)
{
    m_observers.removeIf([&](const Observer &o) { return !o.observer || (o.observer == observer && o.name == name); });
}

void NotificationCenter::post(const QString &name, QObject *object, const QVariantMap &userInfo)
{
    Notification notification{name, object, userInfo};
    if (!Dispatch::isMainThread()) {
        QPointer<QObject> guard(object);
        // The guard turns object into null if it is destroyed before the queued delivery runs.
        Dispatch::main([this, notification, guard]() mutable {
            notification.object = guard.data();
            deliver(notification);
        });
        return;
    }
    deliver(notification);
}

void NotificationCenter::deliver(const Notification &notification)
{
    // Observers added or removed by a handler take effect for later posts; a removed observer is not called.
    QList<quint64> ids;
    for (const auto &o : std::as_const(m_observers)) {
        // An observer bound to a sender that has since been destroyed never matches again.
        if (o.name == notification.name && o.observer && (!o.hasSender || (o.sender && o.sender == notification.object)))
            ids.append(o.id);
    }
    for (quint64 id : ids) {
        auto it = std::find_if(m_observers.begin(), m_observers.end(), [id](const Observer &o) { return o.id == id; });
        if (it == m_observers.end() || !it->observer)
            continue;
        // The handler is copied before the call, since it may remove its own entry and destroy the
        // stored function while running.
        Handler handler = it->handler;
        handler(notification);
    }
}

int NotificationCenter::observerCount(const QString &name) const
{
    int count = 0;
    for (const auto &o : m_observers)
        count += (o.observer && o.name == name) ? 1 : 0;
    return count;
}
