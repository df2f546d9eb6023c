#pragma once

#include <QString>
#include <QVariantMap>

// The application bundle's information: its versions and identity, as the phone's main bundle gives them.
class Bundle
{
public:
    static QString shortVersionString();   // "CFBundleShortVersionString", e.g. "1.0.0"
    static QString version();              // "CFBundleVersion", the build number
    static QString identifier();           // "CFBundleIdentifier"
    static QString displayName();          // "CFBundleDisplayName"
    static QVariantMap infoDictionary();   // the keys above
    // Tests pretend another version was installed.
    static void overrideShortVersionString(const QString &version);
};
