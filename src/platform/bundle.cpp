/*
 * Answers questions about the application bundle from build-time values and Qt resources, with
 * process-wide overrides that tests set. pathForResource() looks first in the override table, then
 * at the top of the resource tree, then in each top folder in name order.
 * propertyListForResource() builds on it and hands the path it finds to PropertyList.
 * infoDictionary() reads the same accessors, so a version override shows there as well.
 */
#include "platform/bundle.h"

#include "platform/propertylist.h"

#include <QDir>
#include <QFileInfo>

#include <QHash>

namespace {
QString g_shortVersionOverride;
QHash<QString, QString> g_resourceOverrides;   // file name -> path; an empty path: no such file
}

QString Bundle::shortVersionString()
{
    // An empty override, including one set by passing an empty string, falls back to the built-in
    // version.
    return g_shortVersionOverride.isEmpty() ? QStringLiteral(LUMVANE_SHORT_VERSION) : g_shortVersionOverride;
}

QString Bundle::version()
{
    return QStringLiteral(LUMVANE_BUILD_VERSION);
}

QString Bundle::identifier()
{
    return QStringLiteral("com.lumvane.photographer");
}

QString Bundle::displayName()
{
    return QStringLiteral("Lumvane");
}

QVariantMap Bundle::infoDictionary()
{
    return {{QStringLiteral("CFBundleShortVersionString"), shortVersionString()},
            {QStringLiteral("CFBundleVersion"), version()},
            {QStringLiteral("CFBundleIdentifier"), identifier()},
            {QStringLiteral("CFBundleDisplayName"), displayName()}};
}

void Bundle::overrideShortVersionString(const QString &version)
{
    g_shortVersionOverride = version;
}

void Bundle::overrideResource(const QString &fileName, const QString &path)
{
    g_resourceOverrides.insert(fileName, path);
}

void Bundle::clearResourceOverrides()
{
    g_resourceOverrides.clear();
}

QString Bundle::pathForResource(const QString &name, const QString &type)
{
    // Names that contain a slash are refused, so only files at the top or one folder down can be
    // found.
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return {};
    const QString fileName = type.isEmpty() ? name : name + QLatin1Char('.') + type;
    // An override wins even when its path is empty, which reports the file as absent without
    // searching the resources.
    const auto overridden = g_resourceOverrides.constFind(fileName);
    if (overridden != g_resourceOverrides.constEnd())
        return *overridden;
    const QString top = QStringLiteral(":/") + fileName;
    if (QFileInfo(top).isFile())
        return top;
    // Qt's own resources live under ":/qt-project.org"; they are not the application's.
    const QStringList folders =
        QDir(QStringLiteral(":/")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &folder : folders) {
        if (folder == QLatin1String("qt-project.org"))
            continue;
        // For example, "logo" of type "png" is tried as ":/logo.png" first, then under each folder
        // in turn.
        const QString path = QStringLiteral(":/%1/%2").arg(folder, fileName);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QVariant Bundle::propertyListForResource(const QString &name, QString *errorString)
{
    const QString path = pathForResource(name, QStringLiteral("plist"));
    if (path.isEmpty()) {
        if (errorString)
            *errorString = QStringLiteral("the bundle has no resource %1.plist").arg(name);
        return {};
    }
    return PropertyList::readFile(path, errorString);
}
