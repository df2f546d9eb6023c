#include "platform/bundle.h"

namespace {
QString g_shortVersionOverride;
}

QString Bundle::shortVersionString()
{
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
