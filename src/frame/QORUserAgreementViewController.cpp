/*
 * Shows the user agreement page in a web view under a custom top bar. loadView builds the bar
 * (back glyph, centred title, a 44-point spacer) and stacks it above the web view, which takes all
 * remaining height. viewDidLoad then sets the back glyph, connects the back button and the web
 * view's load signals to the HUD and starts the request. Leaving stops loading and dismisses the
 * controller, taking down any spinner first.
 */
#include "frame/QORUserAgreementViewController.h"

#include "frame/LVSignInSupport.h"
#include "platform/appconfig.h"
#include "platform/buttons.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/webview.h"
#include "platform/window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace LVSignIn;

QORUserAgreementViewController::QORUserAgreementViewController(QObject *parent)
    : ViewController(parent)
{
}

void QORUserAgreementViewController::loadView()
{
    ViewController::loadView();   // a white view
    QWidget *root = view();
    auto *bar = new QWidget(root);
    bar->setObjectName(QStringLiteral("agreementBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#agreementBar{background:white;border-bottom:1px solid rgb(221,221,221);}"));
    // The bar also covers the status bar; the layout's top margin of statusBarHeight keeps its
    // buttons below it.
    bar->setFixedHeight(Screen::statusBarHeight + Screen::navigationBarHeight);
    m_backButton = Buttons::glyph(0xE90B, QStringLiteral("返回"), brandColor(), 26, bar);
    m_backButton->setFixedSize(44, 44);
    auto *title = new QLabel(QStringLiteral("用户协议"), bar);
    title->setFont(Fonts::system(17));
    title->setAlignment(Qt::AlignCenter);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, Screen::statusBarHeight, 4, 0);
    barLayout->addWidget(m_backButton);
    barLayout->addWidget(title, 1);
    // The 44-point spacing matches the 44-point back button, so the stretched title is centred on
    // the whole bar rather than on the space right of the button.
    barLayout->addSpacing(44);

    m_webView = WebView::create(root);
    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_webView, 1);
}

void QORUserAgreementViewController::viewDidLoad()
{
    _customUI();
    // Relies on loadView having run first, since m_backButton and m_webView are created there.
    connect(m_backButton, &QPushButton::clicked, this, [this] { _back(m_backButton); });
    connect(m_webView, &WebView::loadStarted, this, [this] { webViewDidStartLoad(); });
    connect(m_webView, &WebView::loadFinished, this, [this] { webViewDidFinishLoad(); });
    connect(m_webView, &WebView::loadFailed, this, [this](const QString &error) { didFailLoadWithError(error); });
    // The request starts only after the load signals are connected, so the spinner is shown for
    // this first load.
    _loadRequest();
}

void QORUserAgreementViewController::_customUI()
{
    // Overwrites whatever text Buttons::glyph gave the button with the glyph string.
    m_backButton->setText(Fonts::glyph(0xE90B));
}

void QORUserAgreementViewController::_loadRequest()
{
    m_webView->loadRequest(AppConfig::resolve(AppConfig::current().webHost, QStringLiteral("/rule")));
}

void QORUserAgreementViewController::webViewDidStartLoad()
{
    HUD::show();
}

void QORUserAgreementViewController::webViewDidFinishLoad()
{
    HUD::dismiss();
}

void QORUserAgreementViewController::didFailLoadWithError(const QString &)
{
    // The error text is dropped; the user sees one fixed message.
    HUD::showInfo(QStringLiteral("网络不给力"));
}

void QORUserAgreementViewController::_back(QObject *)
{
    // Dismissing first keeps the spinner from outliving the screen when the user leaves mid-load.
    if (HUD::isSpinning())
        HUD::dismiss();
    m_webView->stopLoading();
    dismissViewController(true);
}
