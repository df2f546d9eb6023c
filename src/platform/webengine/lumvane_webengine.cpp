// The WebEngine module: the browser engine behind the application's web views (see webenginebridge.h). Built as
// a loadable module; it uses Qt and nothing of the application.
#include "platform/webenginebridge.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

// One profile for every web view of the application, kept in memory only: no cookies, cache or storage on disk.
QWebEngineProfile *sharedProfile()
{
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        profile = new QWebEngineProfile(QCoreApplication::instance());
        profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    }
    return profile;
}

int navigationType(QWebEnginePage::NavigationType type)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked:
        return 0;
    case QWebEnginePage::NavigationTypeFormSubmitted:
        return 1;
    case QWebEnginePage::NavigationTypeBackForward:
        return 2;
    case QWebEnginePage::NavigationTypeReload:
        return 3;
    case QWebEnginePage::NavigationTypeTyped:
        return 4;
    default:
        return 5;
    }
}

class Bridge;

// The page asks the view before every navigation of its main frame.
class GuardedPage : public QWebEnginePage
{
public:
    GuardedPage(QWebEngineProfile *profile, Bridge *bridge, QObject *parent)
        : QWebEnginePage(profile, parent)
        , m_bridge(bridge)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;

private:
    Bridge *m_bridge;
};

// A page that a link with a target opens: it never shows; its first navigation is decided like any other and then
// followed in the view itself (or outside), and the page goes away.
class NewWindowCatcher : public QWebEnginePage
{
public:
    NewWindowCatcher(QWebEngineProfile *profile, Bridge *bridge, QObject *parent)
        : QWebEnginePage(profile, parent)
        , m_bridge(bridge)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    Bridge *m_bridge;
    bool m_done = false;
};

class Bridge : public WebEngineBridge
{
public:
    Bridge(QWidget *parent, const Callbacks &callbacks)
        : m_callbacks(callbacks)
        , m_container(new QWidget(parent))
        , m_view(new QWebEngineView(m_container))
    {
        auto *layout = new QVBoxLayout(m_container);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_view);
        m_page = new GuardedPage(sharedProfile(), this, nullptr);
        m_view->setPage(m_page);
        QObject::connect(m_page, &QWebEnginePage::loadStarted, m_container, [this] {
            if (m_callbacks.loadStarted)
                m_callbacks.loadStarted();
        });
        QObject::connect(m_page, &QWebEnginePage::loadFinished, m_container, [this](bool ok) {
            if (m_callbacks.loadFinished)
                m_callbacks.loadFinished(ok);
        });
        QObject::connect(m_page, &QWebEnginePage::titleChanged, m_container, [this](const QString &title) {
            if (m_callbacks.titleChanged)
                m_callbacks.titleChanged(title);
        });
    }

    ~Bridge() override
    {
        // The page goes before the view that shows it; the container takes the view with it.
        QObject::disconnect(m_page, nullptr, nullptr, nullptr);
        if (m_view)
            m_view->setPage(nullptr);
        delete m_page;
        delete m_container.data();
    }

    QWidget *widget() override { return m_container; }

    void load(const QUrl &url) override
    {
        m_approved = url;
        m_page->load(url);
    }

    void reload() override { m_page->triggerAction(QWebEnginePage::Reload); }
    void stop() override { m_page->triggerAction(QWebEnginePage::Stop); }
    QUrl url() const override { return m_page->url(); }
    QString title() const override { return m_page->title(); }

    void toPlainText(std::function<void(const QString &)> callback) const override
    {
        m_page->toPlainText([callback](const QString &text) {
            if (callback)
                callback(text);
        });
    }

    void runJavaScript(const QString &script, std::function<void(const QVariant &)> callback) override
    {
        if (callback)
            m_page->runJavaScript(script, [callback](const QVariant &result) { callback(result); });
        else
            m_page->runJavaScript(script);
    }

    bool canGoBack() const override { return m_page->history()->canGoBack(); }
    void goBack() override { m_page->triggerAction(QWebEnginePage::Back); }

    bool decide(const QUrl &url, int type)
    {
        if (m_approved.isValid() && m_approved == url) {
            m_approved = QUrl();
            return true;
        }
        return !m_callbacks.decideNavigation || m_callbacks.decideNavigation(url, type);
    }

    void followFromNewWindow(const QUrl &url)
    {
        if (!m_callbacks.decideNavigation || m_callbacks.decideNavigation(url, 0))
            load(url);
    }

    QWidget *container() const { return m_container.data(); }

private:
    Callbacks m_callbacks;
    QPointer<QWidget> m_container;
    QPointer<QWebEngineView> m_view;
    GuardedPage *m_page;
    QUrl m_approved;
};

bool GuardedPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (!isMainFrame)
        return true;   // frames inside a page of ours are part of that page
    return m_bridge->decide(url, navigationType(type));
}

QWebEnginePage *GuardedPage::createWindow(WebWindowType)
{
    return new NewWindowCatcher(profile(), m_bridge, m_bridge->container());
}

bool NewWindowCatcher::acceptNavigationRequest(const QUrl &url, NavigationType, bool)
{
    if (!m_done) {
        m_done = true;
        QPointer<QWidget> container(m_bridge->container());
        Bridge *bridge = m_bridge;
        QMetaObject::invokeMethod(
            container,
            [container, bridge, url] {
                if (container)
                    bridge->followFromNewWindow(url);
            },
            Qt::QueuedConnection);
        deleteLater();
    }
    return false;
}

} // namespace

extern "C" Q_DECL_EXPORT WebEngineBridge *lumvane_make_webengine_bridge(QWidget *parent,
                                                                        const WebEngineBridge::Callbacks &callbacks)
{
    return new Bridge(parent, callbacks);
}
