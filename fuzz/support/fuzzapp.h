#pragma once

// What every fuzz target needs before its first input: a QApplication on the offscreen platform, the manual clock,
// the application's settings pointed at the local machine, and a user-defaults folder of the process's own (in
// memory-backed /dev/shm when there is one, removed at exit), so that nothing a target writes reaches a real
// user's settings.
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace FuzzApp {

// Brings the application up once; later calls do nothing. Called from LLVMFuzzerInitialize.
void init();
// The folder that plays $XDG_CONFIG_HOME.
QString configDir();
// Points every host of the configuration (API server, web host, storage ...) at base.
void pointHostsAt(const QUrl &base);
// Runs the event loop until done() or the time limit (milliseconds of the real clock); false when time ran out.
bool spinUntil(const std::function<bool()> &done, int limitMs);
// A finding that is no sanitizer report: says why and aborts, so that libFuzzer keeps the input.
[[noreturn]] void fail(const char *what);

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

} // namespace FuzzApp
