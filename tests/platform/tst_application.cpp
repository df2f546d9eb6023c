// The application object: launch, state changes reaching the delegate, deliveries and the open-URL service, which
// opens only web addresses and phone numbers.
#include "platform/application.h"
#include "platform/dialer.h"
#include "platform/navigationcontroller.h"
#include "testapp.h"

namespace {

// Records each callback as a string in calls so the tests can compare the order of delegate calls.
// Its openURL answers true for a single scheme only.
class RecordingDelegate : public ApplicationDelegate
{
public:
    QStringList calls;
    QVariantMap lastPayload;
    AppWindow *appWindow = nullptr;

    bool didFinishLaunching(Application *, const QVariantMap &options) override
    {
        // Records the "remote" launch option to show the options reach the delegate unchanged.
        calls << "didFinishLaunching:" + options.value("remote").toString();
        // The key window at launch is kept and given back by window().
        appWindow = AppWindow::keyWindow();
        return true;
    }
    void didBecomeActive(Application *) override { calls << "didBecomeActive"; }
    void willResignActive(Application *) override { calls << "willResignActive"; }
    void didEnterBackground(Application *) override { calls << "didEnterBackground"; }
    void willEnterForeground(Application *) override { calls << "willEnterForeground"; }
    void didReceiveRemoteNotification(Application *app, const QVariantMap &payload) override
    {
        // Records the application state as a number at the moment of delivery; the test sets
        // Inactive beforehand and expects 1.
        calls << QStringLiteral("remote:%1").arg(int(app->applicationState()));
        lastPayload = payload;
    }
    void didRegisterForRemoteNotifications(Application *, const QByteArray &token) override
    {
        // The token is hex-encoded so its bytes compare as text, e.g. 0a 1b 2c 3d gives
        // "0a1b2c3d".
        calls << "token:" + QString::fromLatin1(token.toHex());
    }
    bool openURL(Application *, const QUrl &url, const QString &, const QVariant &) override
    {
        calls << "open:" + url.scheme();
        return url.scheme() == QLatin1String("wx00000000000000000");
    }
    AppWindow *window() const override { return appWindow; }
};

} // namespace

class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    void launchThenStateChangesInOrder()
    {
        TestApp app;
        RecordingDelegate delegate;
        Application *application = Application::shared();
        QVERIFY(application->launch(&delegate, {{"remote", "payload"}}));
        QCOMPARE(delegate.calls, QStringList({"didFinishLaunching:payload", "didBecomeActive"}));
        QCOMPARE(application->applicationState(), Application::State::Active);

        delegate.calls.clear();
        // Two state changes give four calls: leaving Active passes through willResignActive before
        // didEnterBackground, and returning passes through willEnterForeground before
        // didBecomeActive.
        application->setApplicationState(Application::State::Background);
        application->setApplicationState(Application::State::Active);
        QCOMPARE(delegate.calls,
                 QStringList({"willResignActive", "didEnterBackground", "willEnterForeground", "didBecomeActive"}));

        delegate.calls.clear();
        // Going from Active to Inactive reports only willResignActive.
        application->setApplicationState(Application::State::Inactive);
        application->deliverRemoteNotification({{"orderId", 12}});
        application->deliverDeviceToken(QByteArray::fromHex("0a1b2c3d"));
        QCOMPARE(delegate.calls, QStringList({"willResignActive", "remote:1", "token:0a1b2c3d"}));
        QCOMPARE(delegate.lastPayload.value("orderId").toInt(), 12);

        // deliverOpenURL returns the delegate's answer: true for the accepted scheme, false for
        // any other.
        QVERIFY(application->deliverOpenURL(QUrl("wx00000000000000000://oauth?code=1")));
        QVERIFY(!application->deliverOpenURL(QUrl("unknown://x")));
        // Puts the shared application back into the Active state before the test ends.
        application->setApplicationState(Application::State::Active);
    }

    void openURLIsRecordedInTests()
    {
        TestApp app;
        Application *application = Application::shared();
        QVERIFY(application->openURL(QUrl("itms-apps://store.example/app/id1")));
        // An empty URL is refused and is not added to openedURLs.
        QVERIFY(!application->openURL(QUrl()));
        QCOMPARE(application->openedURLs(), QList<QUrl>{QUrl("itms-apps://store.example/app/id1")});
        application->setApplicationIconBadgeNumber(3);
        QCOMPARE(application->applicationIconBadgeNumber(), 3);
    }

    void openURLOpensOnlyWebAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("dialled");   // what the dialer got, if anything
        QTest::newRow("http") << "http://outside.example/page?a=1" << true << "";
        QTest::newRow("https") << "https://outside.example/page" << true << "";
        QTest::newRow("HTTPS in capitals") << "HTTPS://outside.example/" << true << "";
        QTest::newRow("tel") << "tel:10086" << true << "tel:10086";
        QTest::newRow("tel with slashes") << "tel://13800138000" << true << "tel:13800138000";
        QTest::newRow("tel without a number") << "tel:abc" << false << "";
        QTest::newRow("file") << "file:///etc/passwd" << false << "";
        QTest::newRow("javascript") << "javascript:alert(document.cookie)" << false << "";
        // The query carries a token; the test checks below that the refusal warning does not
        // repeat it.
        QTest::newRow("another application's scheme") << "lumvaneverify://do-something?token=s3cret" << false << "";
        QTest::newRow("data") << "data:text/html,<script>alert(1)</script>" << false << "";
        QTest::newRow("ftp") << "ftp://outside.example/file" << false << "";
        QTest::newRow("http without a host") << "http:///etc/passwd" << false << "";
        QTest::newRow("no scheme") << "outside.example/page" << false << "";
    }
    void openURLOpensOnlyWebAddresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, opened);
        QFETCH(QString, dialled);
        TestApp app;
        // Empties the dialer's record so each row sees only its own dialling.
        Dialer::clearDialedURLs();
        // A static list, because the message handler is a plain function pointer and the lambda
        // cannot capture anything to write into.
        static QStringList warnings;
        warnings.clear();
        const auto keep = [](QtMsgType, const QMessageLogContext &, const QString &text) { warnings << text; };
        // The handler is installed only around openURL and the previous one restored straight
        // after, so only that call's warnings are collected.
        const QtMessageHandler previous = qInstallMessageHandler(keep);
        const bool answer = Application::shared()->openURL(QUrl(url));
        qInstallMessageHandler(previous);
        QCOMPARE(answer, opened);
        QCOMPARE(Application::shared()->openedURLs(), opened ? QList<QUrl>{QUrl(url)} : QList<QUrl>{});
        QCOMPARE(Dialer::dialedURLs(), dialled.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(dialled)});
        // A refused address is logged, without its query.
        QCOMPARE(warnings.size(), opened ? 0 : 1);
        // Every collected warning is checked, so a refusal message that includes the query fails
        // the row.
        for (const QString &warning : std::as_const(warnings))
            QVERIFY2(!warning.contains(QLatin1String("s3cret")), qPrintable(warning));
    }
};

QTEST_MAIN(TestApplication)
#include "tst_application.moc"
