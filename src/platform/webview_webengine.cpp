/*
 * Hosts the browser-engine backend of WebView. An EngineWebView wraps a QWebEngineView whose page,
 * a GuardedPage, asks the view before each main-frame navigation and hands the answer of the base
 * class's shouldStartLoad back to the engine. A load the view starts itself records its URL as
 * approved, so the engine's matching request is let through once without a second decision. A page
 * that asks for a new window gets a NewWindowCatcher that never shows: it passes its first
 * navigation to the view, which decides it as a link click, and then deletes itself.
 */
#include "platform/webview.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

// The browser engine shares OpenGL contexts with the widgets; this must be said before the application object exists.
const bool g_shareContexts = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

// One profile for every web view of the application, kept in memory only: no cookies, cache or storage on disk.
QWebEngineProfile *sharedProfile()
{
    // A QPointer, so if the application deletes the profile, the next call makes a new one instead
    // of handing out a dangling pointer.
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        profile = new QWebEngineProfile(QCoreApplication::instance());
        profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    }
    return profile;
}

// Any engine navigation type not listed here, such as a redirect, reaches the view's rule as
// Other.
WebView::NavigationType navigationType(QWebEnginePage::NavigationType type)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked:
        return WebView::NavigationType::LinkClicked;
    case QWebEnginePage::NavigationTypeFormSubmitted:
        return WebView::NavigationType::FormSubmitted;
    case QWebEnginePage::NavigationTypeBackForward:
        return WebView::NavigationType::BackForward;
    case QWebEnginePage::NavigationTypeReload:
        return WebView::NavigationType::Reload;
    case QWebEnginePage::NavigationTypeTyped:
        return WebView::NavigationType::Typed;
    default:
        return WebView::NavigationType::Other;
    }
}

class EngineWebView;

// The page asks its view before every navigation of its main frame.
class GuardedPage : public QWebEnginePage
{
public:
    GuardedPage(QWebEngineProfile *profile, EngineWebView *view);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;

private:
    EngineWebView *m_view;
};

// A page that a link with a target opens: it never shows; its first navigation goes through the view's rule and is
// then followed in the view itself (or outside), and the page goes away.
class NewWindowCatcher : public QWebEnginePage
{
public:
    NewWindowCatcher(QWebEngineProfile *profile, EngineWebView *view, QObject *parent)
        : QWebEnginePage(profile, parent)
        , m_view(view)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    EngineWebView *m_view;
    bool m_done = false;
};

class EngineWebView : public WebView
{
public:
    explicit EngineWebView(QWidget *parent)
        : WebView(Backend::WebEngine, parent)
        , m_engine(new QWebEngineView(this))
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_engine);
        m_page = new GuardedPage(sharedProfile(), this);
        m_engine->setPage(m_page);
        // The loading flag follows the page's own start and finish, so isLoading also covers
        // navigations the page starts by itself.
        connect(m_page, &QWebEnginePage::loadStarted, this, [this] {
            setLoading(true);
            emit loadStarted();
        });
        // A load that ends with ok false is reported with a fixed message, not the engine's
        // reason.
        connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
            setLoading(false);
            if (ok)
                emit loadFinished();
            else
                emit loadFailed(QStringLiteral("the page could not be loaded"));
        });
        connect(m_page, &QWebEnginePage::titleChanged, this, &WebView::titleChanged);
    }

    ~EngineWebView() override
    {
        // The page must go before the view that shows it.
        m_engine->setPage(nullptr);
        delete m_page;
    }

    void loadRequest(const QUrl &url) override
    {
        // The same rule as the page's own navigations decides first; when it refuses, nothing
        // loads and m_approved keeps its previous value.
        if (!decide(url, NavigationType::Other))
            return;
        // Set before load(), so the engine's acceptNavigationRequest for this URL, which comes
        // after, is accepted by takeApproved without asking the rule twice.
        m_approved = url;
        m_page->load(url);
    }

    void reload() override { m_page->triggerAction(QWebEnginePage::Reload); }
    void stopLoading() override { m_page->triggerAction(QWebEnginePage::Stop); }
    QUrl url() const override { return m_page->url(); }
    QString title() const override { return m_page->title(); }

    void toPlainText(std::function<void(const QString &)> callback) const override
    {
        m_page->toPlainText([callback](const QString &text) {
            if (callback)
                callback(text);
        });
    }

    void evaluateJavaScript(const QString &script, std::function<void(const QVariant &)> callback) override
    {
        if (callback)
            m_page->runJavaScript(script, [callback](const QVariant &result) { callback(result); });
        else
            m_page->runJavaScript(script);
    }

    void clickLink(const QUrl &link) override
    {
        // The link is clicked as an anchor inside the page, so the engine reports a link-click
        // navigation that passes GuardedPage like a real press; the script needs the page to have
        // a body.
        const QUrl target = url().resolved(link);
        const QString script = QStringLiteral("(function(){var a=document.createElement('a');a.href=%1;"
                                              "document.body.appendChild(a);a.click();a.remove();})();")
                                   .arg(jsString(target.toString()));
        m_page->runJavaScript(script);
    }

    bool decide(const QUrl &url, NavigationType type) { return shouldStartLoad(url, type); }

    // A navigation that loadRequest() has already decided is not asked again.
    bool takeApproved(const QUrl &url)
    {
        // An approval is spent by its first matching request; a later navigation to the same URL
        // goes through the rule again, and a request for another URL leaves it in place.
        if (!m_approved.isValid() || m_approved != url)
            return false;
        m_approved = QUrl();
        return true;
    }

    void followFromNewWindow(const QUrl &url)
    {
        // A pop-up's address counts as a link click; when allowed it loads in this view,
        // pre-approved as loadRequest does.
        if (decide(url, NavigationType::LinkClicked)) {
            m_approved = url;
            m_page->load(url);
        }
    }

private:
    static QString jsString(const QString &text)
    {
        QString out = QStringLiteral("\"");
        for (const QChar c : text) {
            if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
                out += QLatin1Char('\\') + c;
            else if (c.unicode() < 0x20 || c == QChar(0x2028) || c == QChar(0x2029))
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
        return out + QLatin1Char('"');
    }

    QWebEngineView *m_engine;
    GuardedPage *m_page;
    QUrl m_approved;
};

GuardedPage::GuardedPage(QWebEngineProfile *profile, EngineWebView *view)
    : QWebEnginePage(profile, nullptr)
    , m_view(view)
{
}

bool GuardedPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (!isMainFrame)
        return true;   // frames inside a page of ours are part of that page
    if (m_view->takeApproved(url))
        return true;
    return m_view->decide(url, navigationType(type));
}

QWebEnginePage *GuardedPage::createWindow(WebWindowType)
{
    // Parented to the view, so a catcher that never navigates goes away with the view.
    return new NewWindowCatcher(profile(), m_view, m_view);
}

bool NewWindowCatcher::acceptNavigationRequest(const QUrl &url, NavigationType, bool)
{
    // Only the first request is forwarded; every request is answered false, so the catcher itself
    // loads nothing.
    if (!m_done) {
        m_done = true;
        QPointer<EngineWebView> view(m_view);
        // Queued so the view acts after the engine's call has returned; the QPointer drops the
        // call if the view is gone by then.
        QMetaObject::invokeMethod(
            parent(),
            [view, url] {
                if (view)
                    view->followFromNewWindow(url);
            },
            Qt::QueuedConnection);
        deleteLater();
    }
    return false;
}

} // namespace

WebView *makeWebEngineWebView(QWidget *parent)
{
    return new EngineWebView(parent);
}
