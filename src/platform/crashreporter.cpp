/*
 * Keeps the reporter's start settings and user data in one shared instance, and runs an optional
 * terminate hook. setUncaughtExceptionHandler swaps terminateWithLog in as the terminate handler
 * and keeps the one it replaced, putting it back when the handler is cleared. When terminate runs,
 * terminateWithLog describes the exception in flight, collects the call stack's symbols, passes
 * both to the handler once and aborts.
 */
#include "platform/crashreporter.h"

#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <execinfo.h>
#include <typeinfo>

namespace {

// The hook, the terminate handler it replaced, and whether terminateWithLog is installed; these
// are file globals, shared by every call rather than held per instance.
CrashReporter::UncaughtExceptionHandler g_handler = nullptr;
std::terminate_handler g_previous = nullptr;
bool g_installed = false;

[[noreturn]] void terminateWithLog()
{
    // If the handler itself ends in terminate, the second pass skips it and goes straight to
    // abort.
    static bool entered = false;
    if (!entered && g_handler) {
        entered = true;
        g_handler(CrashReporter::describeCurrentException(), CrashReporter::callStackSymbols());
    }
    std::abort();
}

QString demangled(const char *name)
{
    int status = 0;
    // The demangler returns a malloc'd buffer on success; on failure readable may be null, the raw
    // name is kept, and free accepts null.
    char *readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    const QString result = QString::fromLatin1(status == 0 && readable ? readable : name);
    std::free(readable);
    return result;
}

} // namespace

CrashReporter &CrashReporter::shared()
{
    static CrashReporter reporter;
    return reporter;
}

void CrashReporter::_reset()
{
    shared() = CrashReporter();
}

void CrashReporter::start(const QString &appKey, int invocationEvent, const QVariantMap &options)
{
    m_started = true;
    m_appKey = appKey;
    m_invocationEvent = invocationEvent;
    m_options = options;
}

void CrashReporter::setUserData(const QString &value, const QString &key)
{
    if (value.isEmpty())
        m_userData.remove(key);
    else
        m_userData.insert(key, value);
}

void CrashReporter::removeUserData(const QString &key)
{
    m_userData.remove(key);
}

void CrashReporter::setUncaughtExceptionHandler(UncaughtExceptionHandler handler)
{
    g_handler = handler;
    if (handler && !g_installed) {
        g_previous = std::set_terminate(terminateWithLog);
        g_installed = true;
    } else if (!handler && g_installed) {
        std::set_terminate(g_previous);
        g_installed = false;
    }
}

CrashReporter::UncaughtExceptionHandler CrashReporter::uncaughtExceptionHandler()
{
    return g_handler;
}

QString CrashReporter::describeCurrentException()
{
    std::exception_ptr current = std::current_exception();
    if (!current)
        return QStringLiteral("terminate called without an active exception");
    std::type_info *type = abi::__cxa_current_exception_type();
    const QString typeName = type ? demangled(type->name()) : QStringLiteral("unknown exception");
    // Rethrowing the captured exception is how what() is reached; anything not derived from
    // std::exception yields just the type name.
    try {
        std::rethrow_exception(current);
    } catch (const std::exception &e) {
        return typeName + QStringLiteral(": ") + QString::fromLocal8Bit(e.what());
    } catch (...) {
        return typeName;
    }
}

QStringList CrashReporter::callStackSymbols()
{
    void *frames[128];
    const int count = backtrace(frames, 128);
    QStringList symbols;
    // backtrace_symbols allocates one block, freed below; if it fails, each of the at most 128
    // frames falls back to its bare address.
    char **names = backtrace_symbols(frames, count);
    for (int i = 0; i < count; ++i)
        symbols.append(names ? QString::fromLocal8Bit(names[i]) : QString::asprintf("%p", frames[i]));
    std::free(names);
    return symbols;
}
