#include "platform/device.h"

namespace {
QString g_override;
} // namespace

QString Device::systemVersion()
{
    return g_override.isEmpty() ? QStringLiteral("10.3") : g_override;
}

void Device::overrideSystemVersion(const QString &version)
{
    g_override = version;
}
