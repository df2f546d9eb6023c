#pragma once

#include "frame/LVViewController.h"
#include "platform/webview.h"

#include <QPointer>
#include <QUrl>

// "我的积分": the web host's points page of the signed-in photographer, with the spinner while a page loads. The page
// needs the session token, so its address carries it: percent-encoded, never logged, and only ever sent to the
// configured web host. Back first walks back through the pages opened inside it, then leaves.
class QORIntegralViewController : public LVViewController
{
    Q_OBJECT
public:
    explicit QORIntegralViewController(QObject *parent = nullptr);
    ~QORIntegralViewController() override;

    WebView *webView() const { return m_webView; }
    // The points page of a session token on the configured web host.
    static QUrl pointsURL(const QString &token);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void _pop() override;

private:
    void _loadRequest();
    void _showHUD();
    void _hideHUD();

    QPointer<WebView> m_webView;
};
