/*
 * Runs the program's life cycle through one shared Application object, reached by shared(). main()
 * builds the QApplication, tightens the cache folder in the background, makes the delegate, turns
 * Qt's application states into Active, Inactive or Background, and calls launch(). launch() asks
 * the delegate to set up, shows the key window, and only then marks the application launched and
 * makes it Active. State changes reach the delegate only while launched. openURL() lets through
 * only web addresses with a host, "tel:" numbers and the phone's own pages, and
 * postSignificantTimeChangesAtMidnight() keeps re-arming one timer for each coming midnight.
 */
#include "platform/application.h"

#include "platform/accessibility.h"
#include "platform/clock.h"
#include "platform/dialer.h"
#include "platform/notificationcenter.h"
#include "platform/privatefiles.h"

#include "platform/fonts.h"
#include "platform/window.h"

#include <QApplication>
#include <QDesktopServices>
#include <QStandardPaths>
#include <QThreadPool>
#include <memory>

Application::Application(QObject *parent)
    : QObject(parent)
{
}

Application *Application::shared()
{
    // Made on the first call and never deleted; it has no parent, so it lasts as long as the
    // process.
    static auto *app = new Application;
    return app;
}

AppWindow *Application::keyWindow() const
{
    // The delegate's own window wins; the platform's key window is used only when there is no
    // delegate or it has no window.
    if (m_delegate && m_delegate->window())
        return m_delegate->window();
    return AppWindow::keyWindow();
}

bool Application::launch(ApplicationDelegate *delegate, const QVariantMap &launchOptions)
{
    m_delegate = delegate;
    // The launch starts from Inactive, so the closing move to Active is always a real change and
    // fires didBecomeActive, even when an earlier launch left the state Active.
    m_launched = false;
    m_state = State::Inactive;
    Fonts::install();
    Accessibility::install();
    WindowActivation::install();
    // m_launched is still false here, so state changes made during didFinishLaunching reach no
    // delegate hook; only stateChanged is emitted.
    const bool result = delegate->didFinishLaunching(this, launchOptions);
    if (AppWindow *window = keyWindow())
        window->makeKeyAndVisible();
    m_launched = true;
    // The application comes to the front once launched.
    setApplicationState(State::Active);
    return result;
}

void Application::setApplicationState(State state)
{
    if (state == m_state)
        return;
    const State old = m_state;
    m_state = state;
    if (m_delegate && m_launched) {
        // The hooks run in this order: Active to Background gives willResignActive then
        // didEnterBackground, and Background to Active gives willEnterForeground then
        // didBecomeActive. Inactive to Active gives didBecomeActive alone.
        if (old == State::Active)
            m_delegate->willResignActive(this);
        if (state == State::Background)
            m_delegate->didEnterBackground(this);
        if (old == State::Background)
            m_delegate->willEnterForeground(this);
        if (state == State::Active)
            m_delegate->didBecomeActive(this);
    }
    emit stateChanged(state);
}

bool Application::openURL(const QUrl &url)
{
    if (!url.isValid())
        return false;
    // The log leaves out the query, which may carry someone's data.
    const auto refuse = [&url] {
        // The log drops the query, fragment and user info, and keeps at most 200 characters.
        const QString shown = url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
        qWarning("application: refused to open %s", qPrintable(shown.left(200)));
        return false;
    };
    const QString scheme = url.scheme().toLower();
    // A web address needs a host, so "http:foo" is refused.
    const bool web = (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
    const bool phone = scheme == QLatin1String("tel");
    // The phone's own pages (its settings, the store's page of this application) exist only on the phone.
    const bool phonePage = url == openSettingsURL() || scheme == QLatin1String("itms-apps");
    // Files, scripts and other applications' schemes never reach the desktop's handler.
    if (!web && !phone && !phonePage)
        return refuse();
    if (phone) {
        // "tel:123" or "tel://123": the dialer takes the number's digits alone; one without any digit is not opened.
        QString number = url.toString(QUrl::RemoveScheme | QUrl::RemoveQuery | QUrl::RemoveFragment);
        if (number.startsWith(QLatin1String("//")))
            number.remove(0, 2);
        if (!Dialer::dial(QUrl::fromPercentEncoding(number.toUtf8())))
            return refuse();
        // A number is recorded only after the dialer has taken it.
        if (m_recordURLs)
            m_openedURLs.append(url);
        return true;
    }
    if (m_recordURLs)
        m_openedURLs.append(url);
    // While recording, web addresses are kept but never opened, so tests start no browser.
    if (m_recordURLs || phonePage)
        return true;
    return QDesktopServices::openUrl(url);
}

void Application::deliverRemoteNotification(const QVariantMap &payload)
{
    if (m_delegate)
        m_delegate->didReceiveRemoteNotification(this, payload);
}

void Application::deliverDeviceToken(const QByteArray &token)
{
    if (m_delegate)
        m_delegate->didRegisterForRemoteNotifications(this, token);
}

bool Application::deliverOpenURL(const QUrl &url, const QString &sourceApplication)
{
    if (!m_delegate)
        return false;
    return m_delegate->openURL(this, url, sourceApplication, QVariant());
}

void Application::registerForRemoteNotifications(int typesMask)
{
    m_notificationTypes = typesMask;
}

int Application::main(int argc, char **argv, std::function<ApplicationDelegate *()> makeDelegate)
{
    // qtApp lives on this stack frame and must outlive exec() and every object that uses it.
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumvane"));
    QApplication::setOrganizationName(QStringLiteral("Lumvane"));
    QApplication::setApplicationVersion(QStringLiteral(LUMVANE_SHORT_VERSION));
    // What an earlier run (or an earlier version) left in the cache folder, the pictures above all, is made the
    // user's alone at every start, even one that shows no picture; off the main thread, so that a large cache does
    // not hold up the first frame.
    QThreadPool::globalInstance()->start([folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation)] {
        PrivateFiles::restrictTree(folder);
    });
    Application *app = shared();
    // The delegate is owned here and deleted when main returns. m_delegate is cleared first, so
    // the shared application keeps no pointer to it.
    std::unique_ptr<ApplicationDelegate> delegate(makeDelegate());
    QObject::connect(&qtApp, &QGuiApplication::applicationStateChanged, app, [app](Qt::ApplicationState state) {
        switch (state) {
        case Qt::ApplicationActive:
            app->setApplicationState(State::Active);
            break;
        case Qt::ApplicationInactive:
            app->setApplicationState(State::Inactive);
            break;
        // Hidden and Suspended both count as Background.
        case Qt::ApplicationHidden:
        case Qt::ApplicationSuspended:
            app->setApplicationState(State::Background);
            break;
        }
    });
    QObject::connect(&qtApp, &QCoreApplication::aboutToQuit, app, [app] {
        if (app->m_delegate)
            app->m_delegate->willTerminate(app);
    });
    // The result of launch is ignored; the event loop runs either way.
    app->launch(delegate.get());
    const int result = qtApp.exec();
    app->m_delegate = nullptr;
    return result;
}

void Application::postSignificantTimeChangesAtMidnight(const QTimeZone &zone)
{
    // Cancelling first keeps one chain of timers alive. A second call, for example with another
    // zone, replaces the first.
    Clock::cancel(m_midnightHandle);
    const QDateTime now = Clock::currentDateTime().toTimeZone(zone);
    const QDateTime midnight(now.date().addDays(1), QTime(0, 0), zone);
    // At 23:59:30 the delay is 30000 ms. qMax keeps it at least 1 ms when the clock is already at
    // or past that midnight.
    const qint64 delay = qMax<qint64>(1, now.msecsTo(midnight));
    m_midnightHandle = Clock::schedule(delay, this, [this, zone] {
        // The handle is cleared because this timer has fired. The call below cancels with 0 and
        // arms the next midnight.
        m_midnightHandle = 0;
        NotificationCenter::defaultCenter().post(QString::fromLatin1(significantTimeChangeNotification));
        postSignificantTimeChangesAtMidnight(zone);
    });
}
