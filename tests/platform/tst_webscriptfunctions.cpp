// The web view's script functions: which origins are the same, which calls are heard, and when their handlers run.
#include "platform/appconfig.h"
#include "platform/webview.h"
#include "testapp.h"

#include <QSignalSpy>

// Tests how the web view matches origins and which script calls it accepts. The origin check is
// tested in both argument orders. The call tests register named handlers for a page, load that
// page in the light backend, and then feed calls through receiveScriptCall. A call is accepted
// only after the page has loaded, for a registered name and from the same origin. Its handler runs
// on a later event-loop turn, and never if the view is destroyed before that turn comes.
class TestWebScriptFunctions : public QObject
{
    Q_OBJECT

private slots:
    void sameOrigin_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("same page") << "http://h.test:3002/play/1" << "http://h.test:3002/play/1" << true;
        QTest::newRow("other path, query and fragment") << "http://h.test:3002/a?x=1#y" << "http://h.test:3002/b" << true;
        QTest::newRow("host in capitals") << "http://H.Test:3002/" << "http://h.test:3002/" << true;
        QTest::newRow("default port written out") << "http://h.test:80/" << "http://h.test/" << true;
        QTest::newRow("other port") << "http://h.test:3002/" << "http://h.test:3003/" << false;
        QTest::newRow("other scheme") << "https://h.test/" << "http://h.test/" << false;
        QTest::newRow("other host") << "http://localhost:3002/" << "http://127.0.0.1:3002/" << false;
        QTest::newRow("look-alike host") << "http://h.test.evil.example/" << "http://h.test/" << false;
        QTest::newRow("not the web") << "file:///play/1" << "file:///play/1" << false;
        QTest::newRow("nothing") << "" << "" << false;
    }
    void sameOrigin()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        // Both argument orders are checked, so each row also requires the rule to be symmetric.
        QCOMPARE(WebView::isSameOrigin(QUrl(a), QUrl(b)), same);
        QCOMPARE(WebView::isSameOrigin(QUrl(b), QUrl(a)), same);
    }

    void aCallIsHeardOnlyFromTheOriginAndRunsAfterItReturns()
    {
        TestApp app;
        std::unique_ptr<WebView> view(WebView::create(WebView::Backend::Light));
        const QUrl page = AppConfig::resolve(AppConfig::current().webHost, QStringLiteral("rule"));
        QList<QVariantList> heard;
        // Of these three entries, only "hello" has both a usable name and a non-empty handler, so
        // it is the only name the view keeps.
        view->setScriptFunctions(page, {{QStringLiteral("hello"), [&](const QVariantList &a) { heard.append(a); }},
                                        {QStringLiteral("not a name()"), [&](const QVariantList &) {}},
                                        {QStringLiteral("empty"), {}}});
        QCOMPARE(view->scriptFunctionNames(), QStringList{QStringLiteral("hello")});
        // Only the origin of the page is stored, with no path, so any page on the same host, port
        // and scheme can call.
        QCOMPARE(view->scriptOrigin().path(), QString());

        // Before any page shows, no call is heard.
        QVERIFY(!view->receiveScriptCall(QStringLiteral("hello"), {1}, page));
        QSignalSpy loaded(view.get(), &WebView::loadFinished);
        view->loadRequest(page);
        QVERIFY(loaded.wait(5000));

        // A true return means the call was accepted and its handler queued, not that the handler
        // has run.
        QVERIFY(view->receiveScriptCall(QStringLiteral("hello"), {1, "two"}, page));
        QVERIFY(heard.isEmpty());   // not within the page's call
        app.processEvents();
        QCOMPARE(heard.size(), 1);
        QCOMPARE(heard.first(), (QVariantList{1, "two"}));

        QUrl other = page;
        // Changing only the host gives a different origin, so the registered name alone is not
        // enough.
        other.setHost(QStringLiteral("localhost"));
        QVERIFY(!view->receiveScriptCall(QStringLiteral("hello"), {}, other));
        QVERIFY(!view->receiveScriptCall(QStringLiteral("goodbye"), {}, page));

        // The view goes before the call's turn comes: nothing runs.
        QVERIFY(view->receiveScriptCall(QStringLiteral("hello"), {3}, page));
        // The view is destroyed while the accepted call is still queued, so the handler must not
        // run after it.
        view.reset();
        app.processEvents();
        QCOMPARE(heard.size(), 1);
    }

    void noFunctionsOrNoOriginHearNothing()
    {
        TestApp app;
        std::unique_ptr<WebView> view(WebView::create(WebView::Backend::Light));
        const QUrl page = AppConfig::resolve(AppConfig::current().webHost, QStringLiteral("rule"));
        int heard = 0;
        // A non-web origin such as about:blank registers nothing, even though the handler itself
        // is valid.
        view->setScriptFunctions(QUrl(QStringLiteral("about:blank")),
                                 {{QStringLiteral("hello"), [&](const QVariantList &) { ++heard; }}});
        QVERIFY(view->scriptFunctionNames().isEmpty());
        view->setScriptFunctions(page, {{QStringLiteral("hello"), [&](const QVariantList &) { ++heard; }}});
        view->setScriptFunctions(page, {});
        QSignalSpy loaded(view.get(), &WebView::loadFinished);
        view->loadRequest(page);
        QVERIFY(loaded.wait(5000));
        QVERIFY(!view->receiveScriptCall(QStringLiteral("hello"), {}, page));
        app.processEvents();
        QCOMPARE(heard, 0);
    }
};

QTEST_MAIN(TestWebScriptFunctions)
#include "tst_webscriptfunctions.moc"
