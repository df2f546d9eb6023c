#include "platform/webview.h"

#include "platform/appconfig.h"
#include "platform/application.h"
#include "platform/modules.h"
#include "platform/replylimit.h"
#include "platform/webenginebridge.h"
#include "platform/window.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>
#include <utility>

namespace {

// The browser engine shares OpenGL contexts with the widgets, which must be said before the application object
// exists; the engine itself is loaded later, with its module.
const bool g_shareContexts = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

// The WebEngine module's factory, loaded once: $LUMVANE_WEBENGINE_MODULE, else next to the executable, else in the
// build folder it was built in.
MakeWebEngineBridge webEngineFactory()
{
    static bool warned = false;
    auto factory = reinterpret_cast<MakeWebEngineBridge>(Modules::resolve(
        QString::fromLatin1(webEngineModuleName), makeWebEngineBridgeSymbol, "LUMVANE_WEBENGINE_MODULE"));
    if (!factory && !warned) {
        warned = true;
        qWarning("webview: the WebEngine module could not be loaded; web pages show in the light view");
    }
    return factory;
}

WebView::Backend &defaultBackendValue()
{
    static WebView::Backend backend = qEnvironmentVariable("LUMVANE_WEBVIEW").compare(QLatin1String("light"),
                                                                                       Qt::CaseInsensitive) == 0
                                          ? WebView::Backend::Light
                                          : WebView::Backend::WebEngine;
    return backend;
}

bool isWebScheme(const QString &scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// The light backend: fetches the page and shows it as rich text. No scripts, no style sheets beyond what rich text
// understands; links go through the same rule as in the browser engine.
class LightWebView : public WebView
{
    Q_OBJECT
public:
    explicit LightWebView(QWidget *parent)
        : WebView(Backend::Light, parent)
        , m_browser(new QTextBrowser(this))
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_browser);
        m_browser->setOpenLinks(false);
        m_browser->setOpenExternalLinks(false);
        m_browser->setFrameShape(QFrame::NoFrame);
        m_network.setCookieJar(nullptr);
        m_network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        connect(m_browser, &QTextBrowser::anchorClicked, this,
                [this](const QUrl &link) { clickLink(link); });
    }

    void loadRequest(const QUrl &url) override
    {
        if (!shouldStartLoad(url, NavigationType::Other, Initiator::Screen))
            return;
        fetch(url);
    }

    void reload() override
    {
        if (m_url.isValid())
            reloadPage();
    }

    void stopLoading() override
    {
        if (m_reply) {
            QNetworkReply *reply = m_reply;
            m_reply = nullptr;
            reply->abort();
            reply->deleteLater();
            setLoading(false);
        }
    }

    QUrl url() const override { return m_url; }
    QString title() const override { return m_title; }

    void toPlainText(std::function<void(const QString &)> callback) const override
    {
        if (callback)
            callback(m_browser->toPlainText());
    }

    void evaluateJavaScript(const QString &, std::function<void(const QVariant &)> callback) override
    {
        if (callback)
            callback(QVariant());
    }

    void clickLink(const QUrl &link) override
    {
        const QUrl target = m_url.resolved(link);
        if (target.hasFragment() && target.adjusted(QUrl::RemoveFragment) == m_url.adjusted(QUrl::RemoveFragment)) {
            m_browser->scrollToAnchor(target.fragment());
            return;
        }
        noteUserTap(target);
        if (!shouldStartLoad(target, NavigationType::LinkClicked))
            return;
        fetch(target);
    }

    bool canGoBack() const override { return !m_backList.isEmpty(); }

    void goBack() override
    {
        if (m_backList.isEmpty())
            return;
        const QUrl target = m_backList.constLast();
        if (!shouldStartLoad(target, NavigationType::BackForward, Initiator::Screen))
            return;
        fetch(target, Visit::Back);
    }

private:
    // What a page may put in the view; a web page of this application is a few kilobytes.
    static constexpr qint64 maxPageBytes = 8 * 1024 * 1024;

    // How a load changes the back history once its page shows: a new page puts the one it replaces on the list, a
    // back navigation takes its page off the list, a reload leaves the list alone.
    enum class Visit { New, Back, Reload };

    void reloadPage() { fetch(m_url, Visit::Reload); }

    void fetch(const QUrl &url, Visit visit = Visit::New)
    {
        stopLoading();
        m_url = url;
        if (!isWebScheme(url.scheme())) {   // about:blank and the like
            m_browser->clear();
            setTitle(QString());
            emit loadStarted();
            shown(url, visit);
            emit loadFinished();
            return;
        }
        QNetworkRequest request(url);
        request.setTransferTimeout(10000);
        request.setRawHeader("Accept", "text/html,application/xhtml+xml;q=0.9,*/*;q=0.8");
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
        QNetworkReply *reply = m_network.get(request);
        m_reply = reply;
        ReplyLimit::apply(reply, maxPageBytes, [reply] { reply->setProperty("tooLarge", true); });
        // A redirect is the page's own navigation: off the allowed hosts it is stopped.
        connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl &target) {
            if (shouldStartLoad(reply->url().resolved(target), NavigationType::Other)) {
                emit reply->redirectAllowed();
            } else {
                reply->setProperty("leftTheHosts", true);
                reply->abort();
            }
        });
        setLoading(true);
        emit loadStarted();
        connect(reply, &QNetworkReply::finished, this, [this, reply, visit] {
            const ScreenChanges::CauseScope byItself(ScreenChanges::Cause::Itself);   // a page arrives by itself
            reply->deleteLater();
            if (reply != m_reply)
                return;
            m_reply = nullptr;
            setLoading(false);
            if (reply->property("leftTheHosts").toBool())
                return;   // the redirect was stopped (and reported); the page that was shown stays
            if (reply->property("tooLarge").toBool()) {
                emit loadFailed(QStringLiteral("page larger than %1 bytes").arg(maxPageBytes));
                return;
            }
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
                emit loadFailed(reply->errorString());
                return;
            }
            const QByteArray body = ReplyLimit::body(reply);
            m_url = reply->url();
            m_browser->document()->setBaseUrl(m_url);
            m_browser->setHtml(QString::fromUtf8(body));
            m_browser->document()->setDocumentMargin(12);
            setTitle(m_browser->document()->metaInformation(QTextDocument::DocumentTitle));
            shown(m_url, visit);
            emit loadFinished();
        });
    }

    // A page is on screen: the back history follows.
    void shown(const QUrl &url, Visit visit)
    {
        switch (visit) {
        case Visit::New:
            if (m_shown.isValid() && m_shown != url)
                m_backList.append(m_shown);
            break;
        case Visit::Back:
            if (!m_backList.isEmpty())
                m_backList.removeLast();
            break;
        case Visit::Reload:
            break;
        }
        m_shown = url;
    }

    void setTitle(const QString &title)
    {
        if (title == m_title)
            return;
        m_title = title;
        emit titleChanged(title);
    }

    QTextBrowser *m_browser;
    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    QUrl m_url;
    QString m_title;
    QUrl m_shown;             // the page on screen
    QList<QUrl> m_backList;   // the pages behind it, the newest last
};

// The WebEngine backend: a view of the engine module, with the application's navigation rule.
class EngineWebView : public WebView
{
    Q_OBJECT
public:
    EngineWebView(MakeWebEngineBridge factory, QWidget *parent)
        : WebView(Backend::WebEngine, parent)
    {
        WebEngineBridge::Callbacks callbacks;
        callbacks.decideNavigation = [this](const QUrl &url, int type) {
            // The engine ends a refused navigation of the page's own as a failed load; a pop-up just goes away.
            m_engineReportsStop = type != popUpType;
            const bool follows = shouldStartLoad(url, navigationType(type));
            m_engineReportsStop = false;
            if (!follows)
                return WebEngineBridge::refuseNavigation;
            return lastNavigationWasPersons() ? WebEngineBridge::followPersonsOwn : WebEngineBridge::followPagesOwn;
        };
        callbacks.userPressed = [this] { noteUserPress(); };
        callbacks.userTapped = [this](const QUrl &link) { noteTappedLink(link); };
        callbacks.userKeyed = [this] { noteUserKey(); };
        callbacks.loadStarted = [this] {
            setLoading(true);
            emit loadStarted();
        };
        callbacks.loadFinished = [this](bool ok) {
            const ScreenChanges::CauseScope byItself(ScreenChanges::Cause::Itself);   // a page arrives by itself
            setLoading(false);
            if (ok)
                emit loadFinished();
            else
                emit loadFailed(QStringLiteral("the page could not be loaded"));
        };
        callbacks.titleChanged = [this](const QString &title) { emit titleChanged(title); };
        callbacks.scriptCall = [this](const QString &name, const QString &argumentsJson, const QUrl &frameOrigin) {
            // A page's arguments are whatever it sent: anything but a JSON array counts as none.
            const QJsonDocument arguments = QJsonDocument::fromJson(argumentsJson.toUtf8());
            receiveScriptCall(name, arguments.isArray() ? arguments.array().toVariantList() : QVariantList(),
                              frameOrigin);
        };
        m_factory = factory;
        m_callbacks = callbacks;
        m_bridge.reset(factory(this, callbacks));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_bridge->widget());
    }

    ~EngineWebView() override
    {
        m_bridge.reset();   // the engine's page and view go before this widget's children
    }

    void loadRequest(const QUrl &url) override
    {
        if (shouldStartLoad(url, NavigationType::Other, Initiator::Screen))
            m_bridge->load(url);
    }

    void reload() override { m_bridge->reload(); }
    void stopLoading() override { m_bridge->stop(); }
    QUrl url() const override { return m_bridge->url(); }
    QString title() const override { return m_bridge->title(); }

    void toPlainText(std::function<void(const QString &)> callback) const override
    {
        m_bridge->toPlainText(std::move(callback));
    }

    void evaluateJavaScript(const QString &script, std::function<void(const QVariant &)> callback) override
    {
        m_bridge->runJavaScript(script, std::move(callback));
    }

    bool canGoBack() const override { return m_bridge->canGoBack(); }
    void goBack() override { m_bridge->goBack(); }

protected:
    // The engine fixes the origins when it makes its view: the view is made anew with them, with the script
    // functions it had, and goes to the page it showed.
    void installResourceOrigins(const QStringList &origins) override
    {
        if (origins == m_callbacks.resourceOrigins)
            return;
        const QUrl shown = m_bridge->url();
        m_callbacks.resourceOrigins = origins;
        m_bridge.reset();
        m_bridge.reset(m_factory(this, m_callbacks));
        layout()->addWidget(m_bridge->widget());
        if (!scriptFunctionNames().isEmpty())
            m_bridge->setScriptFunctions(scriptOrigin().toString(), scriptFunctionNames());
        if (shown.isValid() && !shown.isEmpty())
            m_bridge->load(shown);
    }

    void installScriptFunctions(const QString &origin, const QStringList &names) override
    {
        m_bridge->setScriptFunctions(origin, names);
    }

    void navigationStopped() override
    {
        if (!m_engineReportsStop)
            WebView::navigationStopped();
    }

public:
    void clickLink(const QUrl &link) override
    {
        const QUrl target = url().resolved(link);
        noteUserTap(target);
        // A page still loading may have no body yet: the link goes into whatever of the document there is.
        const QString script = QStringLiteral("(function(){var a=document.createElement('a');a.href=%1;"
                                              "var p=document.body||document.documentElement;if(p)p.appendChild(a);"
                                              "a.click();a.remove();})();")
                                   .arg(jsString(target.toString()));
        m_bridge->runJavaScript(script, {});
    }

private:
    static constexpr int popUpType = 6;

    static NavigationType navigationType(int type)
    {
        switch (type) {
        case 0:
        case popUpType:
            return NavigationType::LinkClicked;
        case 1:
            return NavigationType::FormSubmitted;
        case 2:
            return NavigationType::BackForward;
        case 3:
            return NavigationType::Reload;
        case 4:
            return NavigationType::Typed;
        default:
            return NavigationType::Other;
        }
    }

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

    MakeWebEngineBridge m_factory = nullptr;
    WebEngineBridge::Callbacks m_callbacks;
    std::unique_ptr<WebEngineBridge> m_bridge;
    bool m_engineReportsStop = false;   // deciding a navigation whose refusal the engine reports itself
};

} // namespace

WebView *WebView::create(QWidget *parent)
{
    return create(defaultBackend(), parent);
}

WebView *WebView::create(Backend backend, QWidget *parent)
{
    if (backend == Backend::WebEngine) {
        if (MakeWebEngineBridge factory = webEngineFactory())
            return new EngineWebView(factory, parent);
    }
    return new LightWebView(parent);
}

bool WebView::isWebEngineAvailable()
{
    return webEngineFactory() != nullptr;
}

void WebView::setDefaultBackend(Backend backend)
{
    defaultBackendValue() = backend;
}

WebView::Backend WebView::defaultBackend()
{
    return defaultBackendValue();
}

WebView::WebView(Backend backend, QWidget *parent)
    : QWidget(parent)
    , m_backend(backend)
{
    const QUrl webHost = AppConfig::current().webHost;
    if (webHost.isValid())
        m_allowedHosts.append(webHost);
}

WebView::~WebView() = default;

bool WebView::isAllowedURL(const QUrl &url) const
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("about"))
        return true;
    if (!isWebScheme(scheme))
        return false;
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    for (const QUrl &host : m_allowedHosts) {
        const QString hostScheme = host.scheme().toLower();
        const int hostDefault = hostScheme == QLatin1String("https") ? 443 : 80;
        if (hostScheme == scheme && host.host().compare(url.host(), Qt::CaseInsensitive) == 0
            && host.port(hostDefault) == url.port(defaultPort))
            return true;
    }
    return false;
}

namespace {

// The URL's origin as a page's location gives it: "scheme://host" with ":port" only when not the scheme's default.
QUrl originOf(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (!isWebScheme(scheme) || url.host().isEmpty())
        return {};
    QUrl origin;
    origin.setScheme(scheme);
    origin.setHost(url.host().toLower());
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    const int port = url.port(defaultPort);
    if (port != defaultPort)
        origin.setPort(port);
    return origin;
}

} // namespace

void WebView::setResourceHosts(const QList<QUrl> &hosts)
{
    m_resourceHosts = hosts;
    // The backend takes each host's origin; hosts given and none of them usable let nothing load, rather than anything.
    QStringList origins;
    for (const QUrl &host : hosts)
        origins << host.toString();
    installResourceOrigins(origins);
}

bool WebView::isSameOrigin(const QUrl &a, const QUrl &b)
{
    const QUrl first = originOf(a);
    return first.isValid() && !first.isEmpty() && first == originOf(b);
}

void WebView::setScriptFunctions(const QUrl &origin, const QMap<QString, ScriptFunction> &functions)
{
    m_scriptOrigin = originOf(origin);
    m_scriptFunctions.clear();
    QStringList names;
    if (!m_scriptOrigin.isEmpty()) {
        for (auto it = functions.cbegin(); it != functions.cend(); ++it) {
            // Only plain identifiers become globals of the page.
            static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_$][A-Za-z0-9_$]*$"));
            if (it.value() && identifier.match(it.key()).hasMatch()) {
                m_scriptFunctions.insert(it.key(), it.value());
                names.append(it.key());
            }
        }
    }
    installScriptFunctions(names.isEmpty() ? QString() : m_scriptOrigin.toString(), names);
}

bool WebView::receiveScriptCall(const QString &name, const QVariantList &arguments, const QUrl &frameOrigin)
{
    const auto function = m_scriptFunctions.constFind(name);
    if (function == m_scriptFunctions.cend())
        return false;
    // Both the document that called and the page on show must be of the origin the functions are for.
    if (!isSameOrigin(frameOrigin, m_scriptOrigin) || !isSameOrigin(url(), m_scriptOrigin))
        return false;
    // The handler may close the screen and this view with it: it runs once the page's call has returned.
    QPointer<WebView> self(this);
    const QString called = name;
    QMetaObject::invokeMethod(
        this,
        [self, called, arguments] {
            const ScreenChanges::CauseScope byItself(ScreenChanges::Cause::Itself);   // the page's doing
            if (!self)
                return;
            const auto handler = self->m_scriptFunctions.constFind(called);
            if (handler != self->m_scriptFunctions.cend())
                (*handler)(arguments);
        },
        Qt::QueuedConnection);
    return true;
}

void WebView::noteUserTap(const QUrl &link)
{
    m_act.start();
    m_tap.start();
    m_tapLink = link;
    m_tapPending = false;
    m_deferredLink = QUrl();
}

void WebView::noteUserPress()
{
    m_act.start();
    m_tap.start();
    m_tapLink = QUrl();
    m_tapPending = true;
    m_deferredLink = QUrl();
}

void WebView::noteUserKey()
{
    m_act.start();
}

void WebView::noteTappedLink(const QUrl &link)
{
    if (!m_tapPending)
        return;   // the press was spent, or a newer press is being looked at
    m_tapPending = false;
    if (m_deferredLink.isEmpty()) {
        m_tapLink = link;
        return;
    }
    // The click's navigation came before the answer and waited for it: it leaves only if it went to that link.
    const QUrl deferred = std::exchange(m_deferredLink, QUrl());
    const bool chosen = m_tap.isValid() && !m_tap.hasExpired(tapWindowMs) && link.isValid() && deferred == link;
    m_tap.invalidate();
    if (chosen && Application::shared()->openURL(deferred))
        emit openedOutside(deferred);
}

bool WebView::shouldStartLoad(const QUrl &url, NavigationType type, Initiator initiator)
{
    // The person's press makes one page of theirs at most: it is spent on the first link or form that follows it,
    // so that a page's script clicking links or sending forms on a timer adds no page for back to return to.
    m_lastByPerson = initiator == Initiator::Screen;
    if (initiator == Initiator::Page
        && (type == NavigationType::LinkClicked || type == NavigationType::FormSubmitted)) {
        m_lastByPerson = m_act.isValid() && !m_act.hasExpired(tapWindowMs);
        m_act.invalidate();
    }
    // A tap is spent on the first link navigation that follows it, wherever it goes: a page cannot send the user
    // away twice for one tap, nor long after it, nor (by a script of its own) anywhere but to the link tapped.
    bool tapped = false;
    if (initiator == Initiator::Page && type == NavigationType::LinkClicked) {
        const bool fresh = m_tap.isValid() && !m_tap.hasExpired(tapWindowMs);
        if (fresh && m_tapPending && m_deferredLink.isEmpty() && url.isValid() && !isAllowedURL(url)
            && url.scheme().compare(QLatin1String("javascript"), Qt::CaseInsensitive) != 0) {
            // What lies under the press is not known yet: the navigation waits for the answer, outside the view.
            m_deferredLink = url;
            navigationStopped();
            return false;
        }
        tapped = fresh && !m_tapPending && url == m_tapLink;
        m_tap.invalidate();
        m_tapLink = QUrl();
        m_tapPending = false;
        m_deferredLink = QUrl();
    }
    if (!url.isValid())
        return false;
    if (url.scheme().compare(QLatin1String("javascript"), Qt::CaseInsensitive) == 0)
        return false;
    if (!isAllowedURL(url)) {
        const bool chosen = initiator == Initiator::Screen || tapped;
        if (chosen && Application::shared()->openURL(url)) {
            emit openedOutside(url);
        } else {
            navigationStopped();
        }
        return false;
    }
    return !m_policy || m_policy(url, type);
}

void WebView::navigationStopped()
{
    // The screen hears it as it hears any page that failed to load, once the decision has been made.
    QPointer<WebView> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            const ScreenChanges::CauseScope byItself(ScreenChanges::Cause::Itself);   // the page's doing
            if (self)
                emit self->loadFailed(QStringLiteral("the page may not leave for another address"));
        },
        Qt::QueuedConnection);
}

#include "webview.moc"
