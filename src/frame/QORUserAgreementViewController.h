#pragma once

#include "platform/viewcontroller.h"

class QPushButton;
class WebView;

// The user agreement: the web host's page "/rule" in a web view, with a back button.
class QORUserAgreementViewController : public ViewController
{
    Q_OBJECT
public:
    explicit QORUserAgreementViewController(QObject *parent = nullptr);

    QPushButton *backButton() const { return m_backButton; }
    WebView *webView() const { return m_webView; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void _customUI();
    void _loadRequest();
    void _back(QObject *sender);
    void webViewDidStartLoad();
    void webViewDidFinishLoad();
    void didFailLoadWithError(const QString &error);

    QPushButton *m_backButton = nullptr;
    WebView *m_webView = nullptr;
};
