#pragma once

#include <QString>

// The device the application runs on, as the phone's device object describes it.
class Device
{
public:
    // Posted when the device turns. Lumvane stays in portrait; tests post it themselves.
    static constexpr const char *orientationDidChangeNotification = "UIDeviceOrientationDidChangeNotification";
    // The operating system version ("10.3"); tests pretend another one.
    static QString systemVersion();
    static void overrideSystemVersion(const QString &version);
    // The model name ("iPhone"); tests pretend "iPad", on which some screens draw larger.
    static QString model();
    static void overrideModel(const QString &model);
};
