#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The crash and bug reporting client. There is no reporting service on this machine: the client keeps its start
// options and its keyed user data in memory (tests read them) and writes nothing anywhere else.
class CrashReporter
{
public:
    static CrashReporter &shared();
    // Tests: forget everything.
    static void _reset();

    // Starts the client with its app key, invocation event and options ("ignoreSIGPIPE", "trackNetwork", ...).
    void start(const QString &appKey, int invocationEvent, const QVariantMap &options);
    bool isStarted() const { return m_started; }
    QString appKey() const { return m_appKey; }
    int invocationEvent() const { return m_invocationEvent; }
    QVariantMap options() const { return m_options; }

    // User data attached to later reports; an empty value removes the key.
    void setUserData(const QString &value, const QString &key);
    void removeUserData(const QString &key);
    QString userData(const QString &key) const { return m_userData.value(key).toString(); }
    bool hasUserData(const QString &key) const { return m_userData.contains(key); }
    QVariantMap allUserData() const { return m_userData; }

    // The uncaught-exception log: installs a terminate handler that hands the exception's description and the call
    // stack's symbols to the handler, then ends the process as terminate does. A null handler removes it.
    using UncaughtExceptionHandler = void (*)(const QString &exception, const QStringList &callStackSymbols);
    static void setUncaughtExceptionHandler(UncaughtExceptionHandler handler);
    static UncaughtExceptionHandler uncaughtExceptionHandler();
    // The description of the exception in flight ("std::runtime_error: text"), or of none.
    static QString describeCurrentException();
    // The symbols of the current call stack, innermost first.
    static QStringList callStackSymbols();

private:
    bool m_started = false;
    QString m_appKey;
    int m_invocationEvent = 0;
    QVariantMap m_options;
    QVariantMap m_userData;
};
