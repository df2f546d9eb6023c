/*
 * Shows one web page at full size. loadView puts a margin-free web view in a root widget,
 * viewDidLoad allows the URL's own site and loads it, and each finished load copies the page's
 * title into the screen's title.
 */
#include "profile/LVDiscoveryBannerWebViewController.h"

#include "platform/navigationcontroller.h"
#include "platform/webview.h"

#include <QUrl>
#include <QVBoxLayout>

LVDiscoveryBannerWebViewController::LVDiscoveryBannerWebViewController(QObject *parent)
    : LVViewController(parent)
{
}

void LVDiscoveryBannerWebViewController::loadView()
{
    auto *root = new QWidget;
    m_webView = WebView::create(root);
    m_webView->setObjectName(QStringLiteral("webView"));
    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_webView);
    setView(root);
}

void LVDiscoveryBannerWebViewController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    connect(m_webView, &WebView::loadFinished, this, [this] { webViewDidFinishLoad(); });
    const QUrl url(m_url);
    // An empty or malformed URL leaves the view blank and the title unset.
    if (!url.isValid() || m_url.isEmpty())
        return;
    // The article lives wherever the server says; its own site is followed inside the screen.
    QUrl origin;
    origin.setScheme(url.scheme());
    origin.setHost(url.host());
    // port() gives -1 when the URL names none, and setPort(-1) leaves the origin without a port
    // too.
    origin.setPort(url.port());
    m_webView->addAllowedHost(origin);
    m_webView->loadRequest(url);
}

void LVDiscoveryBannerWebViewController::viewWillAppear(bool animated)
{
    LVViewController::viewWillAppear(animated);
    // The bar is shown again on every appearance, not only the first.
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
}

void LVDiscoveryBannerWebViewController::webViewDidFinishLoad()
{
    // The script answers later; the guard drops the answer if the screen is gone by then.
    QPointer<LVDiscoveryBannerWebViewController> self(this);
    m_webView->evaluateJavaScript(QStringLiteral("document.title"), [self](const QVariant &result) {
        if (!self)
            return;
        // A view that runs no scripts still knows the page's title.
        const QString title = result.typeId() == QMetaType::QString ? result.toString()
                                                                     : (self->m_webView ? self->m_webView->title() : QString());
        self->setTitle(title);
    });
}
