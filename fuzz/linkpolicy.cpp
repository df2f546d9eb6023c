// The web view's link policy: a link of any text, clicked on a page of the web host (resolved against the page as a
// finger's click is), or loaded directly, by the page or by the screen, after a tap or not, with or without the
// screen's own say. A page may only go to an allowed host (scheme, host and port) or about:; javascript: goes
// nowhere; another valid link leaves for the open-URL service only when the screen loads it or it is the link a tap
// just chose, and only as an address that service opens (a web address, a phone address with a number, the
// phone's own pages); everything else is stopped and reported as a failed load. The URL that is then loaded reads
// back to the same host, so the decision holds for what is fetched.
#include "fuzzapp.h"

#include "platform/application.h"
#include "platform/dialer.h"
#include "platform/webview.h"

#include <QCoreApplication>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

// A view without a backend, to ask the policy as the backends do.
class PolicyView : public WebView
{
public:
    PolicyView()
        : WebView(Backend::Light, nullptr)
    {
    }
    using WebView::Initiator;
    using WebView::noteTappedLink;
    using WebView::noteUserPress;
    using WebView::noteUserTap;
    using WebView::shouldStartLoad;
    void loadRequest(const QUrl &) override {}
    void reload() override {}
    void stopLoading() override {}
    bool canGoBack() const override { return false; }
    void goBack() override {}
    QUrl url() const override { return {}; }
    QString title() const override { return {}; }
    void toPlainText(std::function<void(const QString &)>) const override {}
    void evaluateJavaScript(const QString &, std::function<void(const QVariant &)>) override {}
    void clickLink(const QUrl &) override {}
};

int defaultPort(const QString &scheme)
{
    return scheme == QLatin1String("https") ? 443 : 80;
}

bool allowed(const QList<QUrl> &hosts, const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    for (const QUrl &host : hosts) {
        if (host.scheme().toLower() == scheme && host.host().toLower() == url.host().toLower()
            && host.port(defaultPort(scheme)) == url.port(defaultPort(scheme)))
            return true;
    }
    return false;
}

// What the open-URL service opens: a phone address only when it holds a number to dial.
bool opensOutside(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("tel")) {
        const QString rest = url.toString(QUrl::RemoveScheme | QUrl::RemoveQuery | QUrl::RemoveFragment);
        return !Dialer::telURL(QUrl::fromPercentEncoding(rest.toUtf8())).isEmpty();
    }
    return ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty())
           || scheme == QLatin1String("itms-apps") || url == Application::openSettingsURL();
}

PolicyView *g_view = nullptr;
int g_openedOutside = 0;
int g_failed = 0;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApp::init();
    g_view = new PolicyView;
    g_view->addAllowedHost(QUrl(QStringLiteral("https://h5.lumvane.example:8443/")));
    QObject::connect(g_view, &WebView::openedOutside, [] { ++g_openedOutside; });
    QObject::connect(g_view, &WebView::loadFailed, [] { ++g_failed; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QList<QUrl> pages{QUrl(QStringLiteral("http://127.0.0.1:9/rule")),
                                   QUrl(QStringLiteral("https://h5.lumvane.example:8443/task/order.html?id=3#top")),
                                   QUrl(QStringLiteral("about:blank"))};
    FuzzedDataProvider input(data, size);
    const QUrl page = pages.value(input.ConsumeIntegralInRange<int>(0, int(pages.size()) - 1));
    const auto type = WebView::NavigationType(input.ConsumeIntegralInRange<int>(0, 5));
    const int policy = input.ConsumeIntegralInRange<int>(0, 2);   // none, yes, no
    const bool clicked = input.ConsumeBool();
    const bool byScreen = input.ConsumeBool();
    // No tap; a tap on the link; a press whose link is learnt before the navigation, or after it; a press on
    // another link, learnt after; a press on no link.
    const int tapMode = input.ConsumeIntegralInRange<int>(0, 5);
    const bool tapped = tapMode >= 1 && tapMode <= 3;
    const QString link = QString::fromStdString(input.ConsumeRemainingBytesAsString());

    g_view->setNavigationPolicy(policy == 0 ? WebView::NavigationPolicy()
                                            : [policy](const QUrl &, WebView::NavigationType) { return policy == 1; });
    const QUrl target = clicked ? page.resolved(QUrl(link)) : QUrl(link);
    Application::shared()->clearOpenedURLs();
    Dialer::clearDialedURLs();
    const int outsideBefore = g_openedOutside;
    const int failedBefore = g_failed;
    g_view->shouldStartLoad(QUrl(QStringLiteral("about:blank")), WebView::NavigationType::LinkClicked);   // no tap left
    if (tapMode == 1)
        g_view->noteUserTap(target);
    if (tapMode >= 2)
        g_view->noteUserPress();
    if (tapMode == 2)
        g_view->noteTappedLink(target);
    if (tapMode == 5)
        g_view->noteTappedLink(QUrl());
    const auto initiator = byScreen ? PolicyView::Initiator::Screen : PolicyView::Initiator::Page;
    const bool follows = g_view->shouldStartLoad(target, type, initiator);
    if (tapMode == 3)
        g_view->noteTappedLink(target);
    if (tapMode == 4)
        g_view->noteTappedLink(QUrl(QStringLiteral("http://elsewhere.example/")));
    QCoreApplication::sendPostedEvents(g_view, QEvent::MetaCall);   // the failure is reported after the decision
    const bool wentOutside = !Application::shared()->openedURLs().isEmpty();
    const bool failed = g_failed > failedBefore;

    const bool isScript = target.scheme().compare(QLatin1String("javascript"), Qt::CaseInsensitive) == 0;
    const bool isAbout = target.scheme().compare(QLatin1String("about"), Qt::CaseInsensitive) == 0;
    const bool inside = target.isValid() && !isScript && (isAbout || allowed(g_view->allowedHosts(), target));
    if (follows && !inside)
        FuzzApp::fail("a page followed a link off its allowed hosts");
    if (follows && policy == 2)
        FuzzApp::fail("a page followed a link its screen refused");
    if (inside && policy != 2 && !follows)
        FuzzApp::fail("a page refused a link within its hosts");
    const bool chosen = byScreen || (tapped && type == WebView::NavigationType::LinkClicked);
    const bool offHosts = target.isValid() && !isScript && !inside;
    const bool leaves = offHosts && chosen && opensOutside(target);
    if (wentOutside != leaves || (g_openedOutside > outsideBefore) != leaves)
        FuzzApp::fail(leaves ? "a link off the hosts did not go outside" : "a link went outside that should not");
    // A link navigation that came before the answer about the press is stopped (and reported) while it waits.
    const bool waited = (tapMode == 3 || tapMode == 4) && !byScreen && type == WebView::NavigationType::LinkClicked;
    if (failed != (offHosts && (!leaves || waited)))
        FuzzApp::fail(failed ? "a load was reported failed that was not stopped" : "a stopped load was not reported");
    // A tap chooses one link at most.
    if (tapped && type == WebView::NavigationType::LinkClicked && !byScreen) {
        Application::shared()->clearOpenedURLs();
        g_view->shouldStartLoad(target, type);
        QCoreApplication::sendPostedEvents(g_view, QEvent::MetaCall);
        if (!Application::shared()->openedURLs().isEmpty())
            FuzzApp::fail("one tap sent the user outside twice");
    }
    if (follows && !isAbout) {
        // What is fetched: the URL as the network stack sends it, read again.
        const QUrl fetched(QString::fromUtf8(target.toEncoded()), QUrl::StrictMode);
        if (!allowed(g_view->allowedHosts(), fetched))
            FuzzApp::fail("the fetched URL reads back to another host");
    }
    return 0;
}
