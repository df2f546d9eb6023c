#include "fuzzapp.h"

#include "api/QORHTTPSessionManager.h"
#include "platform/appconfig.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/userdefaults.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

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
    configFolder() = std::make_unique<QTemporaryDir>(base + QStringLiteral("/lumvane-fuzz-XXXXXX"));
    if (!configFolder()->isValid())
        fail("no temporary folder for the settings");
    qputenv("XDG_CONFIG_HOME", configFolder()->path().toLocal8Bit());
    // The folder goes when the process ends normally (libFuzzer's time limit, -runs).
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
    std::abort();
}

} // namespace FuzzApp
