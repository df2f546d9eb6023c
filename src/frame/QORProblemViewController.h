#pragma once

#include "frame/LVViewController.h"

#include <QPointer>

#include "platform/webview.h"

// The help page "使用帮助": the web host's questions page, with the spinner while a page loads. Back first walks
// back through the pages opened inside it, then leaves.
class QORProblemViewController : public LVViewController
{
    Q_OBJECT
public:
    explicit QORProblemViewController(QObject *parent = nullptr);
    ~QORProblemViewController() override;

    WebView *webView() const { return m_webView; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void _pop() override;

private:
    void _loadRequest();
    void webViewDidStartLoad();
    void webViewDidFinishLoad();
    void didFailLoadWithError(const QString &error);

    QPointer<WebView> m_webView;
};
