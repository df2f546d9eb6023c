/*
 * Answers the device's system version and model from process-wide overrides; passing an empty
 * string brings back the fixed default.
 */
#include "platform/device.h"

namespace {
QString g_override;
QString g_model;
} // namespace

QString Device::systemVersion()
{
    return g_override.isEmpty() ? QStringLiteral("10.3") : g_override;
}

void Device::overrideSystemVersion(const QString &version)
{
    g_override = version;
}

QString Device::model()
{
    return g_model.isEmpty() ? QStringLiteral("iPhone") : g_model;
}

void Device::overrideModel(const QString &model)
{
    g_model = model;
}
