/*
 * Keeps the analytics settings in one process-wide instance. start records them, and _reset
 * replaces the instance with a default-built one.
 */
#include "platform/analytics.h"

AnalyticsClient &AnalyticsClient::shared()
{
    static AnalyticsClient client;
    return client;
}

void AnalyticsClient::_reset()
{
    shared() = AnalyticsClient();
}

void AnalyticsClient::start(const QString &appKey, int reportPolicy, const QString &channelId)
{
    m_started = true;
    m_appKey = appKey;
    m_reportPolicy = reportPolicy;
    m_channelId = channelId;
}

