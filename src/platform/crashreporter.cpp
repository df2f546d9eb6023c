#include "platform/crashreporter.h"

CrashReporter &CrashReporter::shared()
{
    static CrashReporter reporter;
    return reporter;
}

void CrashReporter::_reset()
{
    shared() = CrashReporter();
}

void CrashReporter::start(const QString &appKey, int invocationEvent, const QVariantMap &options)
{
    m_started = true;
    m_appKey = appKey;
    m_invocationEvent = invocationEvent;
    m_options = options;
}

void CrashReporter::setUserData(const QString &value, const QString &key)
{
    if (value.isEmpty())
        m_userData.remove(key);
    else
        m_userData.insert(key, value);
}

void CrashReporter::removeUserData(const QString &key)
{
    m_userData.remove(key);
}
