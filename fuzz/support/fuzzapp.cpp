#include "fuzzapp.h"

#include "api/QORHTTPSessionManager.h"
#include "platform/appconfig.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/userdefaults.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/types.h>

namespace {

std::unique_ptr<QTemporaryDir> &configFolder()
{
    static std::unique_ptr<QTemporaryDir> folder;
    return folder;
}

// Qt's messages would drown libFuzzer's own output; warnings about bad input are expected by the thousand.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "fatal: %s\n", qPrintable(message));
        std::abort();
    }
}

// The settings folders of fuzz processes that died on a finding (which ends a process without its exit handlers),
// named "lumvane-fuzz-<pid>-...": removed when their process is gone.
void removeFoldersOfDeadProcesses(const QString &base)
{
    static const QRegularExpression name(QStringLiteral("^lumvane-fuzz-([0-9]+)-"));
    const QStringList folders = QDir(base).entryList({QStringLiteral("lumvane-fuzz-*")}, QDir::Dirs);
    for (const QString &folder : folders) {
        const QRegularExpressionMatch match = name.match(folder);
        if (match.hasMatch() && ::kill(pid_t(match.captured(1).toLongLong()), 0) != 0 && errno == ESRCH)
            QDir(base + QLatin1Char('/') + folder).removeRecursively();
    }
}

} // namespace

namespace FuzzApp {

void init()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LUMVANE_WEBVIEW", "light");
    if (qEnvironmentVariableIsEmpty("LUMVANE_FUZZ_VERBOSE"))
        qInstallMessageHandler(quietMessages);

    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    removeFoldersOfDeadProcesses(base);
    configFolder() = std::make_unique<QTemporaryDir>(
        base + QStringLiteral("/lumvane-fuzz-%1-XXXXXX").arg(QCoreApplication::applicationPid()));
    if (!configFolder()->isValid())
        fail("no temporary folder for the settings");
    qputenv("XDG_CONFIG_HOME", configFolder()->path().toLocal8Bit());
    // The folder goes when the process ends normally (libFuzzer's time limit, -runs), or with the next run after a
    // finding.
    std::atexit([] { configFolder().reset(); });

    static int argc = 1;
    static char name[] = "lumvane-fuzz";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);   // lives as long as the process

    UserDefaults::resetStandard();
    Clock::setManual(true);
    Animations::setInstant(true);
    Application::shared()->setRecordsOpenedURLs(true);
    pointHostsAt(QUrl(QStringLiteral("http://127.0.0.1:9/")));
}

QString configDir()
{
    return configFolder() ? configFolder()->path() : QString();
}

void pointHostsAt(const QUrl &base)
{
    AppConfig config = AppConfig::defaults();
    config.apiBaseUrl = config.imageHost = config.webHost = config.customerHost = config.photographerHost =
        config.wechatOAuthHost = config.uploadHost = base;
    AppConfig::override(config);
    QORHTTPSessionManager::_resetDefaultManager();
}

bool spinUntil(const std::function<bool()> &done, int limitMs)
{
    const QDeadlineTimer deadline(limitMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

void fail(const char *what)
{
    std::fprintf(stderr, "==fuzz== finding: %s\n", what);
    std::fflush(stderr);
    configFolder().reset();
    std::abort();
}

} // namespace FuzzApp
