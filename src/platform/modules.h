#pragma once

#include <QFunctionPointer>
#include <QString>

// Parts of the application kept in loadable modules of their own, because what they bring along (the browser
// engine, the sound system and its libraries) is large and slow to load: the application loads each when it first
// needs it rather than at start. A module is looked for at the path in its environment variable when that is set,
// then next to the executable, then in the build folder it was built in.
namespace Modules {

// The entry point `symbol` of the module `name` (its file name without "lib" and suffix). The module is loaded once
// and kept for the life of the process (what it made may live until the end); a module that cannot be loaded or
// lacks the symbol answers null, and is not looked for again.
QFunctionPointer resolve(const QString &name, const char *symbol, const char *pathVariable);

} // namespace Modules
