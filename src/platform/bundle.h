#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// The application bundle: its information (versions and identity, as the phone's main bundle gives them) and its
// resources by name and type. The resources are the application's Qt resources: a file at the top of the resource
// tree (":/OrderState.plist") or in one of its top folders (":/images/logo.png") is a resource of the bundle; the top
// comes first, then the folders in the order of their names. Deeper files (the sample photo library) are not.
class Bundle
{
public:
    // The resource path of the file "<name>.<type>" (or "<name>" when the type is empty); empty when the bundle has
    // no such file.
    static QString pathForResource(const QString &name, const QString &type);
    // The property list of the resource "<name>.plist" (see PropertyList); invalid when the resource is absent or
    // malformed, with the reason in *errorString when given.
    static QVariant propertyListForResource(const QString &name, QString *errorString = nullptr);

    static QString shortVersionString();   // "CFBundleShortVersionString", e.g. "1.0.0"
    static QString version();              // "CFBundleVersion", the build number
    static QString identifier();           // "CFBundleIdentifier"
    static QString displayName();          // "CFBundleDisplayName"
    static QVariantMap infoDictionary();   // the keys above
    // Tests pretend another version was installed.
    static void overrideShortVersionString(const QString &version);
    // Tests pretend the bundle's file "<name>.<type>" is another file (a path on disk), or absent (an empty path);
    // clearResourceOverrides() gives the bundle's own files back.
    static void overrideResource(const QString &fileName, const QString &path);
    static void clearResourceOverrides();
};
