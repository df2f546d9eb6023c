// The process entry: hands control to the application's main loop with the application delegate.
//
//   lumvane [--screenshot FILE [--screenshot-delay MS]]     run the application (optionally save a screenshot and quit)
//   lumvane --close-after MS                                run the application and close its window MS after the
//                                                           main loop starts, as a person would (a start and quit
//                                                           for scripts and tests)
//   lumvane --push PAYLOAD_JSON [--foreground]              send a push payload to a running Lumvane and quit
//
// With LUMVANE_BENCH_FIRST_FRAME=1 it prints "first-frame" when the root tab bar (or the guide) is first painted and
// quits; the start-up bench measures that.
#include "frame/AppDelegate.h"
#include "platform/application.h"
#include "platform/privatefiles.h"
#include "platform/push.h"
#include "platform/window.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

namespace {

// Development hooks: the first painted frame of the main screens for the start-up bench.
class FirstFrameHook : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted
            && (watched->inherits("QORTabBarView") || watched->objectName() == QLatin1String("guideContent"))) {
            m_painted = true;
            std::fputs("first-frame\n", stdout);
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QString screenshot;
    int screenshotDelay = 2500;
    int closeAfter = -1;
    QByteArray pushPayload;
    bool pushForeground = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--screenshot" && i + 1 < argc)
            screenshot = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--screenshot-delay" && i + 1 < argc)
            screenshotDelay = QByteArray(argv[++i]).toInt();
        else if (arg == "--close-after" && i + 1 < argc)
            closeAfter = qMax(0, QByteArray(argv[++i]).toInt());
        else if (arg == "--push" && i + 1 < argc)
            pushPayload = QByteArray(argv[++i]);
        else if (arg == "--foreground")
            pushForeground = true;
    }

    if (!pushPayload.isEmpty()) {
        QCoreApplication app(argc, argv);
        QString error;
        if (!PushSocket::send(PushSocket::defaultName(), pushPayload, pushForeground, &error)) {
            std::fprintf(stderr, "lumvane: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("delivered to %s\n", qPrintable(PushSocket::defaultName()));
        return 0;
    }

    const bool benchFirstFrame = qEnvironmentVariableIntValue("LUMVANE_BENCH_FIRST_FRAME") == 1;
    // The running application takes push payloads from outside through its local socket.
    StandinPushClient::setListensOnSocket(!benchFirstFrame);

    return Application::main(argc, argv, [=]() -> ApplicationDelegate * {
        if (benchFirstFrame)
            qApp->installEventFilter(new FirstFrameHook(qApp));
        if (!screenshot.isEmpty()) {
            QTimer::singleShot(screenshotDelay, qApp, [screenshot] {
                AppWindow *window = Application::shared()->keyWindow();
                const bool saved = window && window->grab().save(screenshot, "PNG");
                // The screen shows the user's business (balances, customers): the picture is theirs alone.
                if (saved)
                    PrivateFiles::restrictFile(screenshot);
                std::fprintf(saved ? stdout : stderr, "%s %s\n", saved ? "screenshot saved to" : "could not save",
                             qPrintable(screenshot));
                QCoreApplication::exit(saved ? 0 : 1);
            });
        }
        if (closeAfter >= 0) {
            // Counted from the main loop's start, however long the launch took.
            QTimer::singleShot(0, qApp, [closeAfter] {
                QTimer::singleShot(closeAfter, qApp, [] {
                    // The window's close, as its close button does: the application quits with its last window,
                    // with whatever it still had going.
                    if (AppWindow *window = Application::shared()->keyWindow())
                        window->close();
                    else
                        QCoreApplication::quit();
                });
            });
        }
        return new AppDelegate;
    });
}
