#pragma once

#include <QString>
#include <memory>

// The usage analytics client. There is no analytics service on this machine: the stand-in keeps its settings (tests
// read them) and sends nothing.
class AnalyticsClient
{
public:
    enum ReportPolicy { RealTime = 0, Batch = 1 };

    static AnalyticsClient &shared();
    static void _reset();

    void setAppVersion(const QString &version) { m_appVersion = version; }
    void start(const QString &appKey, int reportPolicy, const QString &channelId);
    void setEncryptEnabled(bool enabled) { m_encrypt = enabled; }

    bool isStarted() const { return m_started; }
    QString appKey() const { return m_appKey; }
    QString appVersion() const { return m_appVersion; }
    int reportPolicy() const { return m_reportPolicy; }
    QString channelId() const { return m_channelId; }
    bool isEncryptEnabled() const { return m_encrypt; }

private:
    bool m_started = false;
    QString m_appKey;
    QString m_appVersion;
    int m_reportPolicy = RealTime;
    QString m_channelId;
    bool m_encrypt = false;
};

// The in-app feedback client lives in feedback.h.
#include "platform/feedback.h"
