#include "platform/modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibrary>
#include <QList>

namespace Modules {

QFunctionPointer resolve(const QString &name, const char *symbol, const char *pathVariable)
{
    // Answers are kept by module and symbol, the libraries for good.
    static QHash<QString, QFunctionPointer> answers;
    const QString key = name + QLatin1Char(':') + QString::fromLatin1(symbol);
    const auto known = answers.constFind(key);
    if (known != answers.constEnd())
        return *known;

    QStringList candidates;
    const QString configured = pathVariable ? qEnvironmentVariable(pathVariable) : QString();
    if (!configured.isEmpty())
        candidates << configured;
    if (QCoreApplication::instance())
        candidates << QDir(QCoreApplication::applicationDirPath()).filePath(name);
#ifdef LUMVANE_WEBENGINE_MODULE_DIR
    // The build folder, where every module is put.
    candidates << QDir(QStringLiteral(LUMVANE_WEBENGINE_MODULE_DIR)).filePath(name);
#endif
    // Held through a pointer that is never freed: the libraries stay loaded (and reachable) until the process ends.
    static auto *loaded = new QList<QLibrary *>;
    QFunctionPointer entry = nullptr;
    for (const QString &candidate : std::as_const(candidates)) {
        auto *library = new QLibrary(candidate);
        if (library->load()) {
            entry = library->resolve(symbol);
            if (entry) {
                loaded->append(library);
                break;
            }
            library->unload();
        }
        delete library;
    }
    answers.insert(key, entry);
    return entry;
}

} // namespace Modules
