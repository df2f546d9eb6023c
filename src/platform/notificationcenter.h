#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <functional>

struct Notification
{
    QString name;
    QObject *object = nullptr;
    QVariantMap userInfo;
};

// The application's notification centre: a post reaches every observer of its name synchronously, on the main
// thread. An observer is tied to a QObject and is removed when that object is destroyed.
class NotificationCenter : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(const Notification &)>;

    static NotificationCenter &defaultCenter();

    // sender, when given, limits the observer to posts with that object.
    void addObserver(QObject *observer, const QString &name, Handler handler, QObject *sender = nullptr);
    void removeObserver(QObject *observer);
    void removeObserver(QObject *observer, const QString &name);
    void post(const QString &name, QObject *object = nullptr, const QVariantMap &userInfo = {});

    int observerCount(const QString &name) const;

private:
    struct Observer
    {
        quint64 id;
        QPointer<QObject> observer;
        QString name;
        QPointer<QObject> sender;
        bool hasSender;
        Handler handler;
    };
    void deliver(const Notification &notification);
    QList<Observer> m_observers;
    quint64 m_nextId = 1;
};
