/*
 * A test override, when set, decides the answer. Otherwise the default QNetworkInformation backend
 * is asked; loading it is tried at most once per process, and with no instance the answer is true.
 */
#include "platform/reachability.h"

#include <QNetworkInformation>

namespace {

std::optional<bool> &overrideValue()
{
    static std::optional<bool> value;
    return value;
}

QNetworkInformation *systemInformation()
{
    static bool tried = false;
    if (!tried) {
        tried = true;
        QNetworkInformation::loadDefaultBackend();
    }
    return QNetworkInformation::instance();
}

} // namespace

bool Reachability::isInternetReachable()
{
    if (overrideValue())
        return *overrideValue();
    QNetworkInformation *info = systemInformation();
    if (!info)
        return true;
    // Unknown, local and site reachability all count as reachable.
    return info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

void Reachability::setOverride(std::optional<bool> reachable)
{
    overrideValue() = reachable;
}

bool Reachability::hasSystemBackend()
{
    return systemInformation() != nullptr;
}
