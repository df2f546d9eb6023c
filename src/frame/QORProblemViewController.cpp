/*
 * Shows the help questions page of the configured web host in a web view that fills the screen,
 * with the shared HUD spinner up from the start of each page load until it finishes. A failed load
 * swaps the spinner for one fixed message, whatever the error. Back first steps through the web
 * view's own history and only pops the screen once there is none.
 */
#include "frame/QORProblemViewController.h"

#include "platform/appconfig.h"
#include "platform/hud.h"
#include "platform/navigationcontroller.h"
#include "platform/webview.h"

#include <QVBoxLayout>

QORProblemViewController::QORProblemViewController(QObject *parent)
    : LVViewController(parent)
{
}

QORProblemViewController::~QORProblemViewController()
{
    // The spinner goes up on loadStarted and down on loadFinished, so a screen destroyed mid-load
    // would leave it showing without this call.
    HUD::dismiss();
}

void QORProblemViewController::loadView()
{
    auto *root = new QWidget;
    // The web view fills the root with no margins; m_webView is a QPointer, so _pop checks it
    // before use.
    m_webView = WebView::create(root);
    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_webView);
    setView(root);
}

void QORProblemViewController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    setTitle(QStringLiteral("使用帮助"));
    connect(m_webView, &WebView::loadStarted, this, [this] { webViewDidStartLoad(); });
    connect(m_webView, &WebView::loadFinished, this, [this] { webViewDidFinishLoad(); });
    connect(m_webView, &WebView::loadFailed, this, [this](const QString &error) { didFailLoadWithError(error); });
    _loadRequest();
}

void QORProblemViewController::viewWillAppear(bool animated)
{
    LVViewController::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
}

void QORProblemViewController::_loadRequest()
{
    m_webView->loadRequest(AppConfig::resolve(AppConfig::current().webHost, QStringLiteral("/questions/index")));
}

void QORProblemViewController::webViewDidStartLoad()
{
    HUD::show();
}

void QORProblemViewController::webViewDidFinishLoad()
{
    HUD::dismiss();
}

void QORProblemViewController::didFailLoadWithError(const QString &)
{
    // The error text is not used: every failure shows the same message.
    HUD::showInfo(QStringLiteral("网络不给力"));
}

void QORProblemViewController::_pop()
{
    // Only pages opened inside the web view are walked back; with no history left, the base class
    // pops the screen.
    if (m_webView && m_webView->canGoBack()) {
        m_webView->goBack();
        return;
    }
    LVViewController::_pop();
}
