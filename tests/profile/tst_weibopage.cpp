// The Weibo page: which address a text opens, which addresses stay inside the application, the failure toast and
// the navigation bar it brings back.

#include "frame/TKNavigationController.h"
#include "platform/appconfig.h"
#include "platform/application.h"
#include "platform/navigationcontroller.h"
#include "platform/webview.h"
#include "profile/QORWeiboViewController.h"
#include "testapp.h"

#include <QTest>

namespace {

struct Shown
{
    TKNavigationController *navigation = nullptr;
    // A QPointer, so this reads null once the pushed page is destroyed; pageText checks for that
    // before touching the web view.
    QPointer<QORWeiboViewController> page;
};

// Builds a new stack with a plain ViewController as root and makes it the application's root. It
// sets the bar state before the push, so a test can see whether the Weibo page changes it. It
// pushes the page without animation and processes pending events before the test inspects
// anything.
Shown pushWeibo(TestApp &app, const QString &urlString, bool barHidden = true)
{
    Shown shown;
    shown.navigation = new TKNavigationController(new ViewController);
    app.setRoot(shown.navigation);
    // The bar starts hidden by default, so showsThePersonalPageWithItsBar can see that the Weibo
    // page brings it back.
    shown.navigation->setNavigationBarHidden(barHidden, false);
    shown.page = new QORWeiboViewController;
    shown.page->setUrlString(urlString);
    shown.navigation->pushViewController(shown.page, false);
    app.processEvents();
    return shown;
}

QString pageText(QORWeiboViewController *page)
{
    // Filled by reference from the callback. If the web view hands the text back later, this
    // returns empty, so a caller that needs the text polls through app.waitFor.
    QString text;
    if (page && page->webView())
        page->webView()->toPlainText([&](const QString &t) { text = t; });
    return text;
}

} // namespace

class TestWeiboPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WebView::setDefaultBackend(WebView::Backend::Light); }

    void addresses_data()
    {
        QTest::addColumn<QString>("urlString");
        QTest::addColumn<QString>("expected");   // "<weibo>" and "<web>" stand for the configured hosts
        QTest::addColumn<bool>("inApp");

        QTest::newRow("a bare domain is a page of the Weibo site") << "gubei" << "<weibo>gubei" << true;
        QTest::newRow("a domain with a slash stays one segment") << "a/b" << "<weibo>a%2Fb" << true;
        QTest::newRow("a domain with a blank stays one segment") << "a b?c#d" << "<weibo>a%20b%3Fc%23d" << true;
        QTest::newRow("http inside a word is still a domain") << "myhttpname" << "<weibo>myhttpname" << true;
        QTest::newRow("https on the Weibo site loads unchanged") << "https://<weibohost>/x" << "https://<weibohost>/x"
                                                                 << true;
        QTest::newRow("a full address on the web host loads") << "<web>weibo" << "<web>weibo" << true;
        QTest::newRow("a full address on another host is not shown") << "http://elsewhere.example/page"
                                                                      << "http://elsewhere.example/page" << false;
        QTest::newRow("https on another host is not shown") << "https://elsewhere.example/" << "https://elsewhere.example/"
                                                            << false;
    }

    void addresses()
    {
        QFETCH(QString, urlString);
        QFETCH(QString, expected);
        QFETCH(bool, inApp);
        TestApp app;
        const QUrl weibo = AppConfig::current().weiboHost;
        const QString weiboHostPort = weibo.host() + QLatin1Char(':') + QString::number(weibo.port()) + weibo.path();
        auto expand = [&](QString text) {
            return text.replace(QStringLiteral("<weibohost>/"), weiboHostPort)
                .replace(QStringLiteral("<weibo>"), weibo.toString())
                .replace(QStringLiteral("<web>"), AppConfig::current().webHost.toString());
        };
        const QUrl address(expand(expected));
        // Checks the static mapping on its own first, then the same input through a real push.
        // Comparing encoded forms means "a b?c#d" must come out as one percent-encoded path
        // segment, not a path with a query and a fragment.
        QCOMPARE(QORWeiboViewController::addressFor(expand(urlString)).toEncoded(), address.toEncoded());

        Shown shown = pushWeibo(app, expand(urlString));
        // An address kept inside the application loads in the web view and opens nothing outside.
        // Any other address leaves the web view empty and reaches the application's opened list
        // exactly once.
        if (inApp) {
            QCOMPARE(shown.page->webView()->url().toEncoded(), address.toEncoded());
            QVERIFY(Application::shared()->openedURLs().isEmpty());
        } else {
            QVERIFY(shown.page->webView()->url().isEmpty());
            QCOMPARE(Application::shared()->openedURLs(), QList<QUrl>{address});
        }
    }

    void showsThePersonalPageWithItsBar()
    {
        TestApp app;
        Shown shown = pushWeibo(app, QStringLiteral("gubei"));
        QVERIFY(!shown.navigation->isNavigationBarHidden());
        QVERIFY(app.waitFor([&] { return pageText(shown.page).contains(QStringLiteral("gubei的微博")); }));
        // Exactly one request reaches the page's path, so a single push fetches it once.
        QCOMPARE(app.requestsTo(QStringLiteral("weibosite/gubei")).size(), 1);
        app.screenshot(QStringLiteral("weibo_page"));
    }

    void aFailedLoadToastsAndStays()
    {
        TestApp app;
        // The queued 503 answers the page's first request, so the load fails.
        app.server().queueReply(QStringLiteral("weibosite/gubei"), StandinReply::raw("busy", "text/plain", 503));
        Shown shown = pushWeibo(app, QStringLiteral("gubei"));
        QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("加载失败，请稍后再试"); }));
        // The failure leaves the page on top of the stack instead of popping it.
        QCOMPARE(app.topViewController(), shown.page.data());
    }
};

QTEST_MAIN(TestWeiboPage)
#include "tst_weibopage.moc"
