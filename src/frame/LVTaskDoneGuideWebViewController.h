#pragma once

#include "platform/viewcontroller.h"

#include <QPointer>
#include <QString>

#include "platform/webview.h"

// A web page of the web host under a title: the order list's process help and the task board's guides. Its users
// set the page (and usually the title) and push it; a page pushed without a title takes the page's own.
class LVTaskDoneGuideWebViewController : public ViewController
{
    Q_OBJECT
public:
    explicit LVTaskDoneGuideWebViewController(QObject *parent = nullptr);

    QString url() const { return m_url; }
    void setUrl(const QString &url) { m_url = url; }
    WebView *webView() const { return m_webView; }

protected:
    void viewDidLoad() override;

private:
    void webViewDidFinishLoad();

    QString m_url;
    QPointer<WebView> m_webView;
};
