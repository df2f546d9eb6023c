#include "platform/webview.h"

#include "platform/appconfig.h"
#include "platform/application.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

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
        if (!shouldStartLoad(url, NavigationType::Other))
            return;
        fetch(url);
    }

    void reload() override
    {
        if (m_url.isValid())
            fetch(m_url);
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
        if (!shouldStartLoad(target, NavigationType::LinkClicked))
            return;
        fetch(target);
    }

private:
    void fetch(const QUrl &url)
    {
        stopLoading();
        m_url = url;
        if (!isWebScheme(url.scheme())) {   // about:blank and the like
            m_browser->clear();
            setTitle(QString());
            emit loadStarted();
            emit loadFinished();
            return;
        }
        QNetworkRequest request(url);
        request.setTransferTimeout(10000);
        request.setRawHeader("Accept", "text/html,application/xhtml+xml;q=0.9,*/*;q=0.8");
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
        QNetworkReply *reply = m_network.get(request);
        m_reply = reply;
        // A redirect is a navigation like any other: off the allowed hosts it goes outside.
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
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            reply->deleteLater();
            if (reply != m_reply)
                return;
            m_reply = nullptr;
            setLoading(false);
            if (reply->property("leftTheHosts").toBool())
                return;   // the redirect went outside; the page that was shown stays
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
                emit loadFailed(reply->errorString());
                return;
            }
            // Cap what a page may put in the view; a web page of this application is a few kilobytes.
            const QByteArray body = reply->read(8 * 1024 * 1024);
            m_url = reply->url();
            m_browser->document()->setBaseUrl(m_url);
            m_browser->setHtml(QString::fromUtf8(body));
            setTitle(m_browser->document()->metaInformation(QTextDocument::DocumentTitle));
            emit loadFinished();
        });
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
};

} // namespace

WebView *WebView::create(QWidget *parent)
{
    return create(defaultBackend(), parent);
}

WebView *WebView::create(Backend backend, QWidget *parent)
{
    if (backend == Backend::WebEngine)
        return makeWebEngineWebView(parent);
    return new LightWebView(parent);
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

bool WebView::shouldStartLoad(const QUrl &url, NavigationType type)
{
    if (!url.isValid())
        return false;
    if (url.scheme().compare(QLatin1String("javascript"), Qt::CaseInsensitive) == 0)
        return false;
    if (!isAllowedURL(url)) {
        Application::shared()->openURL(url);
        emit openedOutside(url);
        return false;
    }
    return !m_policy || m_policy(url, type);
}

#include "webview.moc"
