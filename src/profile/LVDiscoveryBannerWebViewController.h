#pragma once

#include "frame/LVViewController.h"
#include "platform/webview.h"

#include <QPointer>
#include <QString>

// A plaza banner's article: the page of its link, titled by the page's own title once it has loaded.
class LVDiscoveryBannerWebViewController : public LVViewController
{
    Q_OBJECT
public:
    explicit LVDiscoveryBannerWebViewController(QObject *parent = nullptr);

    QString url() const { return m_url; }
    void setUrl(const QString &url) { m_url = url; }
    WebView *webView() const { return m_webView; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void webViewDidFinishLoad();

    QString m_url;
    QPointer<WebView> m_webView;
};
