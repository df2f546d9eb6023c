#pragma once

#include "frame/LVViewController.h"

#include <QPointer>
#include <QUrl>

#include "platform/webview.h"

// A page of the Weibo web site inside the application: a photographer's personal page, given by its Weibo
// personal domain, or a full address on the Weibo web site or the application's web host (such as the help page
// about personal domains). The domain comes from another photographer's profile, so a full address anywhere else
// is never shown inside the application: it goes to the open-URL service like any outside link.
class QORWeiboViewController : public LVViewController
{
    Q_OBJECT
public:
    explicit QORWeiboViewController(QObject *parent = nullptr);

    QString urlString() const { return m_urlString; }
    void setUrlString(const QString &urlString) { m_urlString = urlString; }
    WebView *webView() const { return m_webView; }

    // The address a text stands for: a text that begins with "http://" or "https://" is a full address, taken as
    // it is; anything else is a personal domain, one path segment (percent-encoded) on the Weibo web site.
    static QUrl addressFor(const QString &urlString);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void _loadRequest();
    void didFailLoadWithError(const QString &error);

    QString m_urlString;
    QPointer<WebView> m_webView;
};
