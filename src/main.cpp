// The process entry: hands control to the application's main loop with the application delegate.
#include "platform/application.h"
#include "platform/appconfig.h"
#include "platform/fonts.h"
#include "platform/navigationcontroller.h"
#include "platform/window.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

namespace {

// Until the application frame lands, the window shows where it talks to and whether the server answers.
class ConnectionViewController : public ViewController
{
    Q_OBJECT
protected:
    void viewDidLoad() override
    {
        setTitle(QStringLiteral("Lumvane"));
        auto *layout = new QVBoxLayout(view());
        layout->setContentsMargins(24, 24, 24, 24);
        auto *headline = new QLabel(QStringLiteral("Lumvane"), view());
        headline->setFont(Fonts::bold(28));
        headline->setStyleSheet(QStringLiteral("color: rgb(246,98,72);"));
        headline->setAlignment(Qt::AlignCenter);
        m_status = new QLabel(QStringLiteral("正在连接服务器…"), view());
        m_status->setWordWrap(true);
        m_status->setAlignment(Qt::AlignCenter);
        layout->addStretch();
        layout->addWidget(headline);
        layout->addSpacing(16);
        layout->addWidget(m_status);
        layout->addStretch();
        view()->setStyleSheet(QStringLiteral("background: rgb(239,239,244);"));
        ping();
    }

private:
    void ping()
    {
        const QUrl url = AppConfig::resolve(AppConfig::current().apiBaseUrl, QStringLiteral("lumvane/time"));
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        request.setTransferTimeout(10000);
        QNetworkReply *reply = m_network.post(request, QByteArrayLiteral("{}"));
        connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
            reply->deleteLater();
            const auto doc = QJsonDocument::fromJson(reply->readAll());
            const QString server = url.adjusted(QUrl::RemovePath).toString();
            if (reply->error() == QNetworkReply::NoError && doc.isObject()
                && doc.object().value(QStringLiteral("status")).toString() == QLatin1String("success"))
                m_status->setText(QStringLiteral("已连接服务器\n%1").arg(server));
            else
                m_status->setText(QStringLiteral("网络不给力\n%1").arg(server));
        });
    }

    QLabel *m_status = nullptr;
    QNetworkAccessManager m_network;
};

class StartupDelegate : public ApplicationDelegate
{
public:
    bool didFinishLaunching(Application *, const QVariantMap &) override
    {
        m_window = new AppWindow;
        m_window->setRootViewController(new NavigationController(new ConnectionViewController));
        return true;
    }
    AppWindow *window() const override { return m_window; }

private:
    AppWindow *m_window = nullptr;
};

// Development hooks: a screenshot of the window after a delay, and the first painted frame for the start-up bench.
class DevHooks : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The window's children cover it, so the first paint of anything inside the window counts.
        auto *widget = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::Paint && !m_painted && widget && qobject_cast<AppWindow *>(widget->window())) {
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
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--screenshot" && i + 1 < argc)
            screenshot = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--screenshot-delay" && i + 1 < argc)
            screenshotDelay = QByteArray(argv[++i]).toInt();
    }
    const bool benchFirstFrame = qEnvironmentVariableIntValue("LUMVANE_BENCH_FIRST_FRAME") == 1;

    return Application::main(argc, argv, [=]() -> ApplicationDelegate * {
        auto *delegate = new StartupDelegate;
        if (benchFirstFrame)
            qApp->installEventFilter(new DevHooks(qApp));
        QTimer::singleShot(0, qApp, [=] {
            AppWindow *window = Application::shared()->keyWindow();
            if (!window)
                return;
            if (!screenshot.isEmpty()) {
                QTimer::singleShot(screenshotDelay, window, [window, screenshot] {
                    const bool saved = window->grab().save(screenshot, "PNG");
                    std::fprintf(saved ? stdout : stderr, "%s %s\n", saved ? "screenshot saved to" : "could not save",
                                 qPrintable(screenshot));
                    QCoreApplication::exit(saved ? 0 : 1);
                });
            }
        });
        return delegate;
    });
}

#include "main.moc"
