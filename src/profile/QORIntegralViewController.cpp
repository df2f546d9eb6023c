#include "profile/QORIntegralViewController.h"

#include "frame/LVUserSession.h"
#include "platform/appconfig.h"
#include "platform/hud.h"
#include "platform/navigationcontroller.h"
#include "platform/webview.h"

#include <QUrlQuery>
#include <QVBoxLayout>

QORIntegralViewController::QORIntegralViewController(QObject *parent)
    : LVViewController(parent)
{
}

QORIntegralViewController::~QORIntegralViewController()
{
    if (isViewLoaded())
        _hideHUD();
}

QUrl QORIntegralViewController::pointsURL(const QString &token)
{
    QUrl url = AppConfig::resolve(AppConfig::current().webHost, QStringLiteral("/score/index"));
    // Every character that could end the value or start another parameter is escaped.
    url.setQuery(QStringLiteral("token=") + QString::fromLatin1(QUrl::toPercentEncoding(token)), QUrl::StrictMode);
    return url;
}

void QORIntegralViewController::loadView()
{
    auto *root = new QWidget;
    m_webView = WebView::create(root);
    m_webView->setObjectName(QStringLiteral("webView"));
    // Only the web host: the page's address carries the session. For the same reason the page and its frames load
    // nothing from a host the app does not know, whatever the page asks: no other host sees that address.
    const AppConfig &config = AppConfig::current();
    m_webView->setAllowedHosts({config.webHost});
    m_webView->setResourceHosts({config.webHost, config.imageHost, config.apiBaseUrl});
    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_webView);
    setView(root);
}

void QORIntegralViewController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    setTitle(QStringLiteral("我的积分"));
    connect(m_webView, &WebView::loadStarted, this, [this] { _showHUD(); });
    connect(m_webView, &WebView::loadFinished, this, [this] { _hideHUD(); });
    connect(m_webView, &WebView::loadFailed, this, [this](const QString &) { _hideHUD(); });
    // An address off the web host that the screen loads is opened outside and never loads here, so its load ends
    // without finishing or failing (a redirect or a page that leads off the host on its own fails instead).
    connect(m_webView, &WebView::openedOutside, this, [this] { _hideHUD(); });
    _loadRequest();
}

void QORIntegralViewController::viewWillAppear(bool animated)
{
    LVViewController::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
}

void QORIntegralViewController::viewDidDisappear(bool animated)
{
    LVViewController::viewDidDisappear(animated);
    _hideHUD();
}

void QORIntegralViewController::_loadRequest()
{
    const QString token = LVUserSession::userInforDict().value(QStringLiteral("token")).toString();
    const QUrl url = pointsURL(token);
    if (!url.isValid() || url.host().isEmpty())
        return;
    m_webView->loadRequest(url);
}

void QORIntegralViewController::_showHUD()
{
    HUD::show();
}

void QORIntegralViewController::_hideHUD()
{
    // Only the page's own spinner: a toast shown meanwhile stays for its time.
    if (HUD::isSpinning())
        HUD::dismiss();
}

void QORIntegralViewController::_pop()
{
    if (m_webView && m_webView->canGoBack()) {
        m_webView->goBack();
        return;
    }
    LVViewController::_pop();
}
