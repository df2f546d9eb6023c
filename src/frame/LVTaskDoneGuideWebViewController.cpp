/*
 * Shows one web page in a view that fills the screen, loaded from the address set before the view
 * loads. When a load finishes and the screen still has no title, it asks the page for
 * document.title and takes the answer as its title.
 */
#include "frame/LVTaskDoneGuideWebViewController.h"

#include "platform/webview.h"

#include <QUrl>
#include <QVBoxLayout>

LVTaskDoneGuideWebViewController::LVTaskDoneGuideWebViewController(QObject *parent)
    : ViewController(parent)
{
}

void LVTaskDoneGuideWebViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    m_webView = WebView::create(view());
    m_webView->setGeometry(view()->rect());
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_webView);
    connect(m_webView, &WebView::loadFinished, this, [this] { webViewDidFinishLoad(); });
    // A page that fails says nothing: the screen stays as it is.
    m_webView->loadRequest(QUrl(m_url));
}

void LVTaskDoneGuideWebViewController::webViewDidFinishLoad()
{
    // A title set by whoever pushed the screen wins, and the page is not asked.
    if (!title().isEmpty())
        return;
    // The script's answer arrives later, possibly after the screen is gone, so the callback holds
    // a guarded pointer and checks it first.
    QPointer<LVTaskDoneGuideWebViewController> self(this);
    m_webView->evaluateJavaScript(QStringLiteral("document.title"), [self](const QVariant &result) {
        if (!self || !self->title().isEmpty())
            return;
        // A view that runs no scripts still knows the page's title.
        const QString title = result.typeId() == QMetaType::QString ? result.toString()
                                                                     : (self->m_webView ? self->m_webView->title() : QString());
        self->setTitle(title);
    });
}
