#include "profile/QORWeiboViewController.h"

#include "platform/appconfig.h"
#include "platform/hud.h"
#include "platform/navigationcontroller.h"
#include "platform/webview.h"

#include <QVBoxLayout>

namespace {

bool isFullAddress(const QString &text)
{
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
           || text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// The hosts whose pages stay inside the application, each under both web schemes (the port as configured).
QList<QUrl> inAppHosts()
{
    QList<QUrl> hosts;
    for (const QUrl &host : {AppConfig::current().weiboHost, AppConfig::current().webHost}) {
        if (!host.isValid() || host.host().isEmpty())
            continue;
        QUrl other = host;
        other.setScheme(host.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
                            ? QStringLiteral("http")
                            : QStringLiteral("https"));
        hosts << host << other;
    }
    return hosts;
}

} // namespace

QORWeiboViewController::QORWeiboViewController(QObject *parent)
    : LVViewController(parent)
{
    setTitle(QStringLiteral("微博"));
}

QUrl QORWeiboViewController::addressFor(const QString &urlString)
{
    if (isFullAddress(urlString))
        return QUrl(urlString, QUrl::TolerantMode);
    // The whole domain is one segment: a "/", "?", "#" or blank in it never reaches another page of the site.
    const QUrl host = AppConfig::current().weiboHost;
    QString base = QString::fromUtf8(host.toEncoded(QUrl::RemoveQuery | QUrl::RemoveFragment));
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return QUrl::fromEncoded(base.toUtf8() + QUrl::toPercentEncoding(urlString), QUrl::StrictMode);
}

void QORWeiboViewController::loadView()
{
    auto *root = new QWidget;
    m_webView = WebView::create(root);
    m_webView->setAllowedHosts(inAppHosts());
    m_webView->setAccessibleName(QStringLiteral("微博"));
    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_webView);
    setView(root);
}

void QORWeiboViewController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    connect(m_webView, &WebView::loadFailed, this, [this](const QString &error) { didFailLoadWithError(error); });
    _loadRequest();
}

void QORWeiboViewController::viewWillAppear(bool animated)
{
    LVViewController::viewWillAppear(animated);
    // The home page hides the bar; this page needs it for its title and back button.
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
}

void QORWeiboViewController::_loadRequest()
{
    // An address on another host goes to the open-URL service by the web view's own rule and the page stays empty.
    m_webView->loadRequest(addressFor(m_urlString));
}

void QORWeiboViewController::didFailLoadWithError(const QString &)
{
    HUD::showInfo(QStringLiteral("加载失败，请稍后再试"));
}
