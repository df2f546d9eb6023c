// Start-up and the application delegate: first-launch guide, outside clients, push payloads, the version check,
// device token and registration id, open-URL callbacks and the uncaught-exception log.
#include "api/QORHTTPSessionManager.h"
#include "frame/AppDelegate.h"
#include "frame/LVGlobalHelper.h"
#include "frame/LVGuidePageViewController.h"
#include "frame/LVTabBarController.h"
#include "frame/LVUserSession.h"
#include "orders/LVOrderDetailsViewController.h"
#include "platform/analytics.h"
#include "platform/appconfig.h"
#include "platform/bundle.h"
#include "platform/crashreporter.h"
#include "platform/device.h"
#include "platform/hud.h"
#include "platform/navigationcontroller.h"
#include "platform/push.h"
#include "platform/share.h"
#include "platform/userdefaults.h"
#include "badreplies.h"
#include "testapp.h"

#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QUrlQuery>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Token handed to LVUserSession by signIn; nothing in these tests compares against it.
const char *kToken = "3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01";

void signIn()
{
    // Called before launch in every test that needs a signed-in user. The user is a token plus the
    // numeric id 10001.
    LVUserSession::addUserWithInformation({{"token", kToken}, {"id", 10001}});
}

// Marks this version's guide as seen, as an earlier run would have.
void markGuideSeen()
{
    // Storing the current short version under kAppVersionKey is what lets launch skip the guide.
    // firstLaunchShowsGuideAndRecordsVersionFirst shows that a missing value brings the guide up,
    // and updateShowsGuideAgain shows the same for a different value.
    LVGlobalHelper::setUserDefaultsValue(Bundle::shortVersionString(), QString::fromLatin1(kAppVersionKey));
}

// Builds a delegate, gives it the test window and runs the launch with the given options. It then
// drains the event queue so the root controller is in place when the caller looks. The caller owns
// the delegate, and resetting the pointer is how a test ends a run.
std::unique_ptr<AppDelegate> launch(TestApp &app, const QVariantMap &options = {})
{
    auto delegate = std::make_unique<AppDelegate>();
    delegate->setWindow(app.window());
    Application::shared()->launch(delegate.get(), options);
    app.processEvents();
    return delegate;
}

StandinPushClient &pushClient()
{
    // init installs a StandinPushClient before each test, so this downcast holds only after init
    // has run.
    return static_cast<StandinPushClient &>(PushClient::shared());
}

// Leaves the foreground and comes back, as the person switching apps does.
void reactivate(TestApp &app)
{
    // Going through Background is what produces a fresh activation. The tests below count one more
    // version-check request, and see the badge reset, per call.
    Application::shared()->setApplicationState(Application::State::Background);
    Application::shared()->setApplicationState(Application::State::Active);
    app.processEvents();
}

// A notification tapped while the application is in the background.
void deliverInBackground(TestApp &app, const QVariantMap &payload)
{
    // The payload arrives while the state is Background, which is the case the delegate acts on.
    // payloadWhileActiveIsDropped shows that the same delivery while Active opens nothing.
    Application::shared()->setApplicationState(Application::State::Background);
    Application::shared()->deliverRemoteNotification(payload);
    Application::shared()->setApplicationState(Application::State::Active);
    app.processEvents();
}

LVTabBarController *tabBar(TestApp &app)
{
    // Gives null while the guide is still the root, because qobject_cast fails on any other type;
    // QVERIFY(tabBar(app)) relies on that.
    return qobject_cast<LVTabBarController *>(app.window()->rootViewController());
}

NavigationController *stack(TestApp &app, int index)
{
    // value(index) gives null for an index past the end instead of asserting. The tests treat
    // index 1 as the tab that order details are pushed onto.
    return qobject_cast<NavigationController *>(tabBar(app)->viewControllers().value(index));
}

QVariantMap orderPayload(const QVariant &orderId)
{
    // The badge of 3 is what payloadIsLogged expects in the log line. orderId is passed through as
    // the caller's QVariant, so rows can try ints, text, fractions, null and objects.
    return {{"aps", QVariantMap{{"alert", QStringLiteral("您有新的订单")}, {"badge", 3}, {"sound", "default"}}},
            {"orderId", orderId}};
}

QJsonObject update(bool forced)
{
    // Version-check reply body. With forced true only the update action is offered; with false a
    // cancel action is offered too, as the tests below check.
    return {{"is_update", true},
            {"is_force_update", forced},
            {"title", QStringLiteral("发现新版本")},
            {"update_info", QStringLiteral("修复了已知问题")}};
}

QStringList actionTitles(AlertController *alert)
{
    // A null alert gives an empty list, so a comparison fails rather than crashes when no alert is
    // up.
    QStringList titles;
    if (alert)
        for (const auto &a : alert->actions())
            titles << a.title;
    return titles;
}

} // namespace

// Each slot builds its own TestApp, and init and cleanup reset the shared singletons. This keeps
// the push client, analytics, crash handler or system version set in one test from carrying into
// the next.
class TestAppDelegate : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A fresh push client per test, so the registered types and handled notifications a test
        // sees come from its own launch only.
        PushClient::install(std::make_unique<StandinPushClient>());
        AnalyticsClient::_reset();
        FeedbackClient::_reset();
        ShareClient::_reset();
        CrashReporter::_reset();
        // Called with an empty string to undo the per-row version that
        // pushRegistrationBySystemVersion sets.
        Device::overrideSystemVersion(QString());
    }

    void cleanup()
    {
        // launch installs LogUncaughtException, as launchConfiguresOutsideClients checks; clearing
        // it keeps the handler out of later tests.
        CrashReporter::setUncaughtExceptionHandler(nullptr);
        Device::overrideSystemVersion(QString());
    }

    // --- The first-launch guide ---------------------------------------------------------------------------

    void firstLaunchShowsGuideAndRecordsVersionFirst()
    {
        TestApp app;
        // A new TestApp starts with no stored version, which is the first-launch case.
        QVERIFY(!UserDefaults::standard().contains(QString::fromLatin1(kAppVersionKey)));
        auto delegate = launch(app);
        QVERIFY(qobject_cast<LVGuidePageViewController *>(app.window()->rootViewController()));
        // Stored before the guide is even looked at: on disk already.
        UserDefaults::resetStandard();
        QCOMPARE(UserDefaults::standard().string(QString::fromLatin1(kAppVersionKey)),
                 Bundle::shortVersionString());

        // Killed during the guide: the next run goes straight to the tab bar (and the landing, signed out).
        delegate.reset();
        // The same window is reused, so the second launch replaces its guide root with the tab
        // bar.
        UserDefaults::resetStandard();
        auto again = launch(app);
        QVERIFY(tabBar(app));
        // Signed out, the landing screen is presented over the tab bar, and the test checks its
        // class by name.
        QVERIFY(app.window()->topPresentedViewController()->isKindOfClass("QORHomeViewController"));
    }

    void updateShowsGuideAgain()
    {
        TestApp app;
        // An older stored version counts as an update: the guide comes back, and the stored value
        // moves to the current version.
        LVGlobalHelper::setUserDefaultsValue(QStringLiteral("0.9.0"), QString::fromLatin1(kAppVersionKey));
        auto delegate = launch(app);
        QVERIFY(qobject_cast<LVGuidePageViewController *>(app.window()->rootViewController()));
        QCOMPARE(UserDefaults::standard().string(QString::fromLatin1(kAppVersionKey)),
                 Bundle::shortVersionString());
    }

    // --- Outside clients ----------------------------------------------------------------------------------

    void launchConfiguresOutsideClients()
    {
        TestApp app;
        // Starts from the current configuration, so fields not set here keep their values. webHost
        // is one of them, and the Weibo redirect check reads it.
        AppConfig config = AppConfig::current();
        config.bugReportAppKey = QStringLiteral("0123456789abcdef0123456789abcdef");
        config.analyticsAppKey = QStringLiteral("0123456789abcdef01234567");
        config.pushAppKey = QStringLiteral("abcdef0123456789abcdef01");
        config.qqAppId = QStringLiteral("1105000001");
        config.qqAppKey = QStringLiteral("qqkey");
        config.weiboAppKey = QStringLiteral("3000000001");
        config.weiboAppSecret = QStringLiteral("weibo-secret");
        config.wechatAppId = QStringLiteral("wx0000000000000001");
        config.wechatAppSecret = QStringLiteral("wechat-secret");
        // The override is applied before launch, since the clients are configured during launch.
        AppConfig::override(config);
        markGuideSeen();
        signIn();
        auto delegate = launch(app);

        CrashReporter &crash = CrashReporter::shared();
        QVERIFY(crash.isStarted());
        QCOMPARE(crash.appKey(), config.bugReportAppKey);
        QCOMPARE(crash.invocationEvent(), 0);
        QCOMPARE(crash.options().value("ignoreSIGPIPE").toBool(), true);
        QCOMPARE(crash.options().value("trackNetwork").toBool(), true);
        // Compares the function pointer itself, so only LogUncaughtException as such passes.
        QVERIFY(CrashReporter::uncaughtExceptionHandler() == &LogUncaughtException);

        // Feedback, share and analytics all take the analytics key; only the crash reporter and
        // the push client have keys of their own.
        QCOMPARE(FeedbackClient::shared().appKey(), config.analyticsAppKey);
        QCOMPARE(ShareClient::shared().appKey(), config.analyticsAppKey);
        AnalyticsClient &analytics = AnalyticsClient::shared();
        QVERIFY(analytics.isStarted());
        QCOMPARE(analytics.appKey(), config.analyticsAppKey);
        QCOMPARE(analytics.appVersion(), Bundle::version());
        QCOMPARE(analytics.reportPolicy(), int(AnalyticsClient::Batch));
        QCOMPARE(analytics.channelId(), QString());
        QVERIFY(analytics.isEncryptEnabled());

        const auto platforms = ShareClient::shared().registeredPlatforms();
        // Registration order is qq, then sina, then wechat, and the indexes below depend on it.
        QCOMPARE(platforms.size(), 3);
        QCOMPARE(platforms[0].platform, QStringLiteral("qq"));
        QCOMPARE(platforms[0].appId, config.qqAppId);
        QCOMPARE(platforms[1].platform, QStringLiteral("sina"));
        QCOMPARE(platforms[1].appSecret, config.weiboAppSecret);
        // The Weibo redirect is plain http on the web host's authority, which is the host plus a
        // port if it has one.
        QCOMPARE(platforms[1].redirectURL, QStringLiteral("http://") + config.webHost.authority());
        QCOMPARE(platforms[2].platform, QStringLiteral("wechat"));
        QCOMPARE(platforms[2].appId, config.wechatAppId);

        // The same count of 7 is expected here and in pushRegistrationBySystemVersion, where 0
        // means nothing was registered.
        QCOMPARE(pushClient().registeredTypes(), 7);
        QVERIFY(pushClient().isSetUp());
        QCOMPARE(pushClient().appKey(), config.pushAppKey);
        QCOMPARE(pushClient().channel(), QStringLiteral("Publish channel"));
        // A production push setup on the channel named above.
        QVERIFY(pushClient().isProduction());

        QCOMPARE(HUD::minimumDismissTimeInterval(), 1.5);
        // The HUD is at least half the screen wide and 44 high.
        QCOMPARE(HUD::minimumSize(), QSize(Screen::width() / 2, 44));
        QCOMPARE(HUD::defaultMaskType(), HUD::MaskType::None);
        QCOMPARE(HUD::cornerRadius(), 5);
        QCOMPARE(HUD::foregroundColor(), QColor(Qt::white));

        // Open-URL callbacks: the platforms' own schemes are taken, anything else is not.
        QVERIFY(Application::shared()->deliverOpenURL(QUrl("wx0000000000000001://oauth?code=1")));
        // "tencent" plus the QQ app id is the QQ callback scheme. The Weibo case below goes
        // straight through the delegate and must also be taken.
        QVERIFY(Application::shared()->deliverOpenURL(QUrl("tencent1105000001://qzapp")));
        QVERIFY(delegate->handleOpenURL(Application::shared(), QUrl("wb3000000001://response")));
        QVERIFY(!Application::shared()->deliverOpenURL(QUrl("https://example.com/x")));
        // A WeChat scheme with a different app id is refused, so the match is on the whole
        // configured id and not only on the wx prefix.
        QVERIFY(!Application::shared()->deliverOpenURL(QUrl("wx0000000000000002://oauth")));
    }

    void pushRegistrationBySystemVersion_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("registers");
        // Below 8.0 push is not registered at all. 7.1.2 checks that a third component does not
        // lift 7.1 over the line, and a bare 12 checks that a single number is read.
        QTest::newRow("7.1") << "7.1" << false;
        QTest::newRow("7.1.2") << "7.1.2" << false;
        QTest::newRow("8.0") << "8.0" << true;
        QTest::newRow("8.4.1") << "8.4.1" << true;
        QTest::newRow("9.3.5") << "9.3.5" << true;
        QTest::newRow("12") << "12" << true;
    }

    void pushRegistrationBySystemVersion()
    {
        QFETCH(QString, version);
        QFETCH(bool, registers);
        TestApp app;
        // Set before launch, because the registration is decided during launch.
        Device::overrideSystemVersion(version);
        markGuideSeen();
        auto delegate = launch(app);
        QCOMPARE(pushClient().registeredTypes(), registers ? 7 : 0);
        QCOMPARE(pushClient().isSetUp(), registers);
    }

    void systemVersionNumbers()
    {
        // Only the first two components count, so 9.0.1 reads as 9.0 and 10.3.1 as 10.3. An empty
        // or non-numeric string gives 0.0.
        QCOMPARE(systemVersionNumber(QStringLiteral("9.0")), 9.0);
        QCOMPARE(systemVersionNumber(QStringLiteral("9.0.1")), 9.0);
        QCOMPARE(systemVersionNumber(QStringLiteral("10.3.1")), 10.3);
        QCOMPARE(systemVersionNumber(QStringLiteral("11")), 11.0);
        QCOMPARE(systemVersionNumber(QString()), 0.0);
        QCOMPARE(systemVersionNumber(QStringLiteral("beta")), 0.0);
    }

    void deviceTokenAndRegistrationIdAreStored()
    {
        // The bytes become lower-case hex with no spaces or angle brackets; an empty token gives
        // an empty string.
        QCOMPARE(AppDelegate::deviceTokenText(QByteArray::fromHex("0A1B2C3D4E5F60718293A4B5C6D7E8F9")),
                 QStringLiteral("0a1b2c3d4e5f60718293a4b5c6d7e8f9"));
        QCOMPARE(AppDelegate::deviceTokenText(QByteArray()), QString());

        TestApp app;
        markGuideSeen();
        auto delegate = launch(app);
        // Right after launch no token is stored; the push client logs in only after kLoginDelayMs
        // of test time.
        QVERIFY(LVUserSession::APNSDeviceToken().isEmpty());
        app.advance(StandinPushClient::kLoginDelayMs);
        QVERIFY(!LVUserSession::pushRegisterID().isEmpty());
        const QString token = LVUserSession::APNSDeviceToken();
        QCOMPARE(token, QString::fromLatin1(StandinPushClient::fakeDeviceToken().toHex()));
        // The stored text must already be in the plain form, not the bracketed and spaced form a
        // byte array description would give.
        QVERIFY(!token.contains('<') && !token.contains(' ') && token == token.toLower());
        QCOMPARE(pushClient().deviceToken(), StandinPushClient::fakeDeviceToken());
        // The registration id is copied into the session unchanged.
        QCOMPARE(LVUserSession::pushRegisterID(), pushClient().registrationID());
    }

    // --- Push payloads ------------------------------------------------------------------------------------

    void launchPayloadOpensOrderDetails()
    {
        TestApp app;
        markGuideSeen();
        signIn();
        auto delegate = launch(app, {{QString::fromLatin1(kLaunchOptionsRemoteNotificationKey), orderPayload(12)}});
        // Launching from a notification switches to the second tab at once, before any details are
        // pushed.
        QCOMPARE(tabBar(app)->selectedIndex(), 1);
        QCOMPARE(stack(app, 1)->viewControllers().size(), 1);
        // Cleared at once; the details come 0.1 s later.
        QVERIFY(!delegate->isAPNs());
        QVERIFY(delegate->remoteInfo().isEmpty());
        // The payload is handed to the push client exactly once.
        QCOMPARE(pushClient().handledNotifications().size(), 1);
        // At 99 ms the stack is unchanged, and the 100th ms pushes the details, which pins the
        // delay at 100 ms.
        app.advance(99);
        QCOMPARE(stack(app, 1)->viewControllers().size(), 1);
        app.advance(1);
        auto *details = qobject_cast<LVOrderDetailsViewController *>(stack(app, 1)->topViewController());
        QVERIFY(details);
        QCOMPARE(details->orderID(), QStringLiteral("12"));
        QVERIFY(details->hidesBottomBarWhenPushed());
        // The badge is cleared by the launch's activation.
        QCOMPARE(Application::shared()->applicationIconBadgeNumber(), 0);
        app.screenshot(QStringLiteral("frame_push_order_details"));
    }

    void payloadWhileInBackground_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("refreshes");
        // Only this row refreshes in place: same order id, details on top of the orders stack,
        // orders tab selected. In every other row the orders stack is cut back to its root, and a
        // new details screen for order 12 is pushed onto it.
        QTest::newRow("same order on top of the selected tab") << "same" << true;
        QTest::newRow("another order on top") << "other-order" << false;
        QTest::newRow("another screen on top of the same order") << "screen-over-order" << false;
        QTest::newRow("another tab selected") << "other-tab" << false;
        QTest::newRow("order list at the root") << "root" << false;
    }

    void payloadWhileInBackground()
    {
        QFETCH(QString, before);
        QFETCH(bool, refreshes);
        TestApp app;
        markGuideSeen();
        signIn();
        auto delegate = launch(app);
        LVTabBarController *tabs = tabBar(app);
        NavigationController *orders = stack(app, 1);
        tabs->setSelectedIndex(1);
        QPointer<LVOrderDetailsViewController> existing;
        // Builds the starting screen for the row: an existing details screen, possibly covered by
        // another screen, or a push on the first tab.
        if (before == "same" || before == "other-order" || before == "screen-over-order") {
            existing = new LVOrderDetailsViewController;
            existing->setOrderID(before == "other-order" ? "13" : "12");
            orders->pushViewController(existing, false);
            if (before == "screen-over-order")
                orders->pushViewController(new ViewController, false);
        } else if (before == "other-tab") {
            tabs->setSelectedIndex(0);
            stack(app, 0)->pushViewController(new ViewController, false);
        }
        app.processEvents();
        // Counted after processEvents, so the refresh row can show that the stack did not change.
        const int stackBefore = int(orders->viewControllers().size());

        deliverInBackground(app, orderPayload(12));
        app.advance(100);
        QVERIFY(!delegate->isBackgroundModel());
        QVERIFY(delegate->remoteInfo().isEmpty());
        QCOMPARE(pushClient().handledNotifications().size(), 1);
        if (refreshes) {
            // The existing screen reloads once and stays the top of an unchanged stack.
            QCOMPARE(existing->refreshCount(), 1);
            QCOMPARE(int(orders->viewControllers().size()), stackBefore);
            QCOMPARE(orders->topViewController(), existing.data());
        } else {
            QCOMPARE(tabs->selectedIndex(), 1);
            // Always two controllers, whatever was there before. other-order starts with the root
            // plus order 13, screen-over-order with three controllers, and both end at two.
            QCOMPARE(orders->viewControllers().size(), 2);
            auto *details = qobject_cast<LVOrderDetailsViewController *>(orders->topViewController());
            QVERIFY(details);
            QVERIFY(details != existing.data());
            QCOMPARE(details->orderID(), QStringLiteral("12"));
            // existing is a QPointer, so it turns null if the old screen was deleted when the
            // stack was cut; its count is checked only if it survived.
            if (existing)
                QCOMPARE(existing->refreshCount(), 0);
        }
    }

    void payloadWhileActiveIsDropped()
    {
        TestApp app;
        markGuideSeen();
        signIn();
        auto delegate = launch(app);
        // Delivered while Active, the payload is neither stored nor marked as a background
        // arrival, so the later activation has nothing to open.
        Application::shared()->deliverRemoteNotification(orderPayload(12));
        QVERIFY(delegate->remoteInfo().isEmpty());
        QVERIFY(!delegate->isBackgroundModel());
        reactivate(app);
        app.advance(200);
        QCOMPARE(tabBar(app)->selectedIndex(), 0);
        QCOMPARE(stack(app, 1)->viewControllers().size(), 1);
        // Unlike background payloads, an active one never reaches the push client.
        QVERIFY(pushClient().handledNotifications().isEmpty());
    }

    void secondPayloadReplacesFirst()
    {
        TestApp app;
        markGuideSeen();
        signIn();
        auto delegate = launch(app);
        Application::shared()->setApplicationState(Application::State::Background);
        Application::shared()->deliverRemoteNotification(orderPayload(12));
        // Both arrive during the same background spell. Only the later one is kept, so one details
        // screen for 14 is pushed and none for 12.
        Application::shared()->deliverRemoteNotification(orderPayload(14));
        Application::shared()->setApplicationState(Application::State::Active);
        app.advance(100);
        auto *details = qobject_cast<LVOrderDetailsViewController *>(stack(app, 1)->topViewController());
        QVERIFY(details);
        QCOMPARE(details->orderID(), QStringLiteral("14"));
        QCOMPARE(stack(app, 1)->viewControllers().size(), 2);
    }

    void badgeIsZeroAfterEveryActivation()
    {
        TestApp app;
        markGuideSeen();
        auto delegate = launch(app);
        QCOMPARE(Application::shared()->applicationIconBadgeNumber(), 0);
        Application::shared()->setApplicationState(Application::State::Background);
        // A badge set while away must not survive the next activation.
        Application::shared()->setApplicationIconBadgeNumber(5);
        Application::shared()->setApplicationState(Application::State::Active);
        // Checked without processing events, so the reset happens within the state change itself.
        QCOMPARE(Application::shared()->applicationIconBadgeNumber(), 0);
    }

    // A payload without a whole numeric "orderId" is not about an order: it opens nothing and is cleared.
    void payloadWithoutOrderIsIgnored_data()
    {
        QTest::addColumn<QVariantMap>("payload");
        QTest::newRow("no orderId") << QVariantMap{{"aps", QVariantMap{{"alert", "hi"}}}};
        // Text "12" is refused although it reads as a number, and 12.5 is refused as not whole.
        QTest::newRow("text orderId") << orderPayload(QStringLiteral("12"));
        QTest::newRow("fraction") << orderPayload(12.5);
        QTest::newRow("null") << orderPayload(QVariant::fromValue(nullptr));
        QTest::newRow("object") << orderPayload(QVariantMap{{"id", 12}});
    }

    void payloadWithoutOrderIsIgnored()
    {
        QFETCH(QVariantMap, payload);
        TestApp app;
        markGuideSeen();
        signIn();
        auto delegate = launch(app);
        deliverInBackground(app, payload);
        app.advance(200);
        QCOMPARE(tabBar(app)->selectedIndex(), 0);
        QCOMPARE(stack(app, 1)->viewControllers().size(), 1);
        QVERIFY(delegate->remoteInfo().isEmpty());
        QVERIFY(!delegate->isBackgroundModel());
        // Even an ignored payload is handed to the push client once.
        QCOMPARE(pushClient().handledNotifications().size(), 1);
    }

    // The payload's log line carries its extras whole, whatever their kind.
    void payloadIsLogged_data()
    {
        QTest::addColumn<QVariantMap>("payload");
        QTest::addColumn<QString>("line");
        // The last row shows that missing aps fields log as (null) and a missing badge as 0. An
        // extras object is logged as compact JSON.
        QVariantMap withText = orderPayload(12);
        withText.insert("customizeExtras", QStringLiteral("vip"));
        QTest::newRow("texts") << withText
                               << QStringLiteral("content =[您有新的订单], badge=[3], sound=[default], "
                                                 "customize field  =[vip]");
        QVariantMap withObject = orderPayload(12);
        withObject.insert("customizeExtras", QVariantMap{{"kind", "order"}, {"n", 7}});
        QTest::newRow("extras object")
            << withObject
            << QStringLiteral("content =[您有新的订单], badge=[3], sound=[default], "
                              "customize field  =[{\"kind\":\"order\",\"n\":7}]");
        QTest::newRow("nothing but the order")
            << QVariantMap{{"orderId", 12}}
            << QStringLiteral("content =[(null)], badge=[0], sound=[(null)], customize field  =[(null)]");
    }

    void payloadIsLogged()
    {
        QFETCH(QVariantMap, payload);
        QFETCH(QString, line);
        TestApp app;
        markGuideSeen();
        signIn();
        auto delegate = launch(app);
        // ignoreMessage both hides the line and demands it: the test fails if this exact info
        // message never arrives.
        QTest::ignoreMessage(QtInfoMsg, line.toUtf8().constData());
        deliverInBackground(app, payload);
        QVERIFY(delegate->remoteInfo().isEmpty());
    }

    void wholeNumberOrderIds()
    {
        // 12.0 counts as whole and prints without a decimal part. 2^53−1, the largest integer a
        // double holds exactly, keeps every digit. A bool is refused although it converts to 1.
        QCOMPARE(AppDelegate::orderIdText({{"orderId", 12}}), QStringLiteral("12"));
        QCOMPARE(AppDelegate::orderIdText({{"orderId", 12.0}}), QStringLiteral("12"));
        QCOMPARE(AppDelegate::orderIdText({{"orderId", qint64(9007199254740991)}}), QStringLiteral("9007199254740991"));
        QCOMPARE(AppDelegate::orderIdText({{"orderId", true}}), QString());
    }

    // While the guide is the root the payload waits; the first activation after the tab bar took over opens it.
    void payloadWaitsForTheTabBar()
    {
        TestApp app;
        signIn();
        // No guide-seen mark, so the guide is root; the payload is kept with isAPNs set instead of
        // being opened.
        auto delegate = launch(app, {{QString::fromLatin1(kLaunchOptionsRemoteNotificationKey), orderPayload(21)}});
        QVERIFY(qobject_cast<LVGuidePageViewController *>(app.window()->rootViewController()));
        QVERIFY(delegate->isAPNs());
        QCOMPARE(delegate->remoteInfo().value("orderId").toInt(), 21);

        auto *guide = qobject_cast<LVGuidePageViewController *>(app.window()->rootViewController());
        // Leaving the guide puts the tab bar at the root.
        guide->clickButton();
        app.processEvents();
        QVERIFY(tabBar(app));
        reactivate(app);
        // 100 ms after the activation, the same delay as at a launch with a payload.
        app.advance(100);
        QVERIFY(!delegate->isAPNs());
        auto *details = qobject_cast<LVOrderDetailsViewController *>(stack(app, 1)->topViewController());
        QVERIFY(details);
        QCOMPARE(details->orderID(), QStringLiteral("21"));
    }

    // --- Version check ------------------------------------------------------------------------------------

    void optionalUpdateOfferedOncePerRun()
    {
        TestApp app;
        markGuideSeen();
        signIn();
        app.server().queueReply("lumvane/bb", StandinReply::success(update(false)));
        auto delegate = launch(app);
        // The version check runs on its own after launch; waitFor returns once its alert is up.
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        QCOMPARE(app.alert()->alertTitle(), QStringLiteral("发现新版本"));
        QCOMPARE(app.alert()->message(), QStringLiteral("修复了已知问题"));
        QCOMPARE(actionTitles(app.alert()), (QStringList{"取消", "立即更新"}));
        // Set as soon as an optional offer is shown, before any tap.
        QVERIFY(delegate->noLongerPopUpdateView());
        app.screenshot(QStringLiteral("frame_update_optional"));
        QVERIFY(app.alert()->tapAction(QStringLiteral("取消")));
        app.advance(500);
        QVERIFY(!app.alert());
        // Dismissing an optional offer opens no URL.
        QVERIFY(Application::shared()->openedURLs().isEmpty());

        reactivate(app);
        reactivate(app);
        app.advance(500);
        // Two further activations send no more checks: once an optional offer has been shown in
        // this run, the check is not repeated.
        QCOMPARE(app.requestsTo("lumvane/bb").size(), 1);
        QVERIFY(!app.alert());
    }

    // Two activations before the first answer: two checks in flight, still one offer.
    void optionalUpdateOfferedOnceWithChecksInFlight()
    {
        TestApp app;
        markGuideSeen();
        signIn();
        app.server().queueReply("lumvane/bb", StandinReply::success(update(false)));
        app.server().queueReply("lumvane/bb", StandinReply::success(update(false)));
        auto delegate = std::make_unique<AppDelegate>();
        delegate->setWindow(app.window());
        // Launched by hand with no event processing, so the second activation starts a second
        // check before the first reply arrives.
        Application::shared()->launch(delegate.get(), {});
        Application::shared()->setApplicationState(Application::State::Background);
        Application::shared()->setApplicationState(Application::State::Active);
        QVERIFY(app.waitFor([&] { return app.requestsTo("lumvane/bb").size() == 2; }));
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        app.advance(500);
        // After one dismissal nothing is left, so the second reply did not stack a second alert.
        QVERIFY(app.alert()->tapAction(QStringLiteral("取消")));
        app.advance(500);
        QVERIFY(!app.alert());
    }

    // Flags written as numbers read as the booleans they stand for.
    void updateFlagsAsNumbers_data()
    {
        QTest::addColumn<int>("forced");
        QTest::addColumn<QStringList>("actions");
        QTest::newRow("optional") << 0 << QStringList{"取消", "立即更新"};
        QTest::newRow("forced") << 1 << QStringList{"立即更新"};
    }

    void updateFlagsAsNumbers()
    {
        QFETCH(int, forced);
        QFETCH(QStringList, actions);
        TestApp app;
        markGuideSeen();
        signIn();
        QJsonObject datas = update(false);
        // Booleans given as numbers: is_update 1, and is_force_update 0 or 1 from the row.
        datas.insert("is_update", 1);
        datas.insert("is_force_update", forced);
        app.server().queueReply("lumvane/bb", StandinReply::success(datas));
        auto delegate = launch(app);
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        QCOMPARE(actionTitles(app.alert()), actions);
        // Only the optional offer sets the flag that stops further offers.
        QCOMPARE(delegate->noLongerPopUpdateView(), forced == 0);
    }

    void forcedUpdateOnEveryActivation()
    {
        TestApp app;
        markGuideSeen();
        signIn();
        app.server().queueReply("lumvane/bb", StandinReply::success(update(true)));
        app.server().queueReply("lumvane/bb", StandinReply::success(update(true)));
        auto delegate = launch(app);
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        QCOMPARE(actionTitles(app.alert()), QStringList{"立即更新"});
        QVERIFY(!delegate->noLongerPopUpdateView());
        QVERIFY(app.alert()->tapAction(QStringLiteral("立即更新")));
        app.advance(500);
        // Exactly one URL is opened, and it is the store page.
        QCOMPARE(Application::shared()->openedURLs(), QList<QUrl>{AppDelegate::storeURL()});
        QCOMPARE(AppDelegate::storeURL().scheme(), QStringLiteral("itms-apps"));
        QCOMPARE(QUrlQuery(AppDelegate::storeURL()).queryItemValue("id"),
                 QString::fromLatin1(AppConstants::kStoreAppIdentifier));

        // A forced offer leaves noLongerPopUpdateView unset, so the next activation checks and
        // shows the offer again.
        reactivate(app);
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        QCOMPARE(actionTitles(app.alert()), QStringList{"立即更新"});
        QCOMPARE(app.requestsTo("lumvane/bb").size(), 2);
        // The request body carries the short version under "bb".
        QCOMPARE(app.requestsTo("lumvane/bb").first().json.toObject().value("bb").toString(),
                 Bundle::shortVersionString());
    }

    // Failures, non-success replies and bad replies of every kind show nothing. Each is followed by an optional
    // update on the next activation, which is the first alert to appear.
    void failedVersionCheckShowsNothing_data()
    {
        // Shared rows of malformed or slow replies, added under the same columns as the rows
        // below.
        badreplies::addRows();
        QTest::newRow("no update (the stand-in's own answer)")
            << StandinReply::success(QJsonObject{{"is_update", false}}) << QString();
        QTest::newRow("no update as 0") << StandinReply::success(QJsonObject{{"is_update", 0}, {"title", "x"}})
                                        << QString();
        QTest::newRow("failure status") << StandinReply::failure(QStringLiteral("服务器错误")) << QString();
        // HTTP 500 suppresses even a well-formed success body with a forced update.
        QTest::newRow("HTTP 500 offering an update")
            << StandinReply::json(QJsonObject{{"status", "success"}, {"datas", update(true)}}, 500) << QString();
        QTest::newRow("datas not an object") << StandinReply::success(QStringLiteral("x")) << QString();
    }

    void failedVersionCheckShowsNothing()
    {
        QFETCH(StandinReply, reply);
        TestApp app;
        markGuideSeen();
        signIn();
        // Only the slow server's row needs the short time-out. The others keep the usual one: the main screens ask for
        // their data at the launch too, and on a loaded machine, while this thread builds and sends a huge reply of
        // a row, their answers could come later than the short time-out, which would show a failure toast of theirs.
        if (reply.delayMs > 0)
            QORHTTPSessionManager::defaultManager()->setTimeoutInterval(badreplies::timeoutMs);
        app.server().queueReply("lumvane/bb", reply);
        QJsonObject marker = update(false);
        marker["title"] = QStringLiteral("下一次");
        // The second reply gets its own title, so its alert can be told apart from anything the
        // first reply might have caused.
        app.server().queueReply("lumvane/bb", StandinReply::success(marker));
        // Counts every HUD shown, so a failure toast from the version check would be caught.
        QSignalSpy toasts(&HUD::shared(), &HUD::shown);
        auto delegate = launch(app);
        QVERIFY(app.waitFor([&] { return app.requestsTo("lumvane/bb").size() == 1; }));
        if (reply.delayMs > 0)   // the slow server: let the time-out pass first
            QTest::qWait(badreplies::timeoutMs + 300);
        // The next check is answered at once, but after a huge reply the process may take longer than the short
        // time-out to get round to it.
        QORHTTPSessionManager::defaultManager()->setTimeoutInterval(QORHTTPSessionManager::defaultTimeoutMs);
        reactivate(app);
        // 15 s allows for a slow process after a huge reply.
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }, 15000));
        QCOMPARE(app.alert()->alertTitle(), QStringLiteral("下一次"));
        // Exactly two checks: the failed one was not retried.
        QCOMPARE(app.requestsTo("lumvane/bb").size(), 2);
        // Nothing stands under it, and no toast was shown.
        QVERIFY(app.alert()->tapAction(QStringLiteral("取消")));
        app.advance(500);
        QVERIFY(!app.alert());
        QCOMPARE(toasts.size(), 0);
    }

    // --- The uncaught-exception log -----------------------------------------------------------------------

    void uncaughtExceptionLogLines_()
    {
        const QStringList lines = uncaughtExceptionLogLines(QStringLiteral("std::runtime_error: boom"),
                                                            {QStringLiteral("0 lumvane 0x1"), QStringLiteral("1 libc 0x2")});
        // Six entries. First a header, the reason, and a footer followed by a blank line. Then the
        // same frame around the stack, whose symbols share a single entry.
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines[0], QStringLiteral("--------exception--------"));
        QCOMPARE(lines[1], QStringLiteral("std::runtime_error: boom"));
        QCOMPARE(lines[2], QStringLiteral("--------exception--------\n\n"));
        QCOMPARE(lines[3], QStringLiteral("--------CallStackSymbols--------"));
        QVERIFY(lines[4].contains(QStringLiteral("0 lumvane 0x1")) && lines[4].contains(QStringLiteral("1 libc 0x2")));
        QCOMPARE(lines[5], QStringLiteral("--------CallStackSymbols--------\n\n"));
    }

    // A child process throws an exception nobody catches: the log names it, shows the stack, and the process ends.
    void uncaughtExceptionIsLoggedWithBacktrace()
    {
        // The unwinder and the symbol lookup are loaded before the fork, not inside the child.
        QVERIFY(!CrashReporter::callStackSymbols().isEmpty());
        int fds[2];
        QCOMPARE(pipe(fds), 0);
        // The exception has to end a process, so it is thrown in a child and the parent inspects
        // the remains.
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // The child's stderr goes into the pipe so the parent can read the log.
            dup2(fds[1], STDERR_FILENO);
            close(fds[0]);
            CrashReporter::setUncaughtExceptionHandler(&LogUncaughtException);
            // An exception escaping a std::thread calls std::terminate. _exit(0) runs only if that
            // does not happen, and the parent then fails on the exit status.
            std::thread([] { throw std::runtime_error("boom"); }).join();
            _exit(0);
        }
        // The parent closes its own write end, or read would never see end of file.
        close(fds[1]);
        QByteArray output;
        char buffer[4096];
        // Reads until end of file, which comes when the child dies and its write end closes. If
        // nothing arrives for 20 s the child is killed, so waitpid below cannot hang.
        for (;;) {
            pollfd pfd{fds[0], POLLIN, 0};
            if (poll(&pfd, 1, 20000) <= 0) {
                kill(child, SIGKILL);
                break;
            }
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            output.append(buffer, n);
        }
        close(fds[0]);
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        // The handler logs and then the process aborts, so it ends on SIGABRT rather than with an
        // exit code.
        QCOMPARE(WTERMSIG(status), SIGABRT);
        const QString log = QString::fromLocal8Bit(output);
        QVERIFY2(log.contains(QStringLiteral("--------exception--------\nstd::runtime_error: boom\n--------exception--------")),
                 qPrintable(log));
        // The stack lines start with "(" right after the opening header.
        QVERIFY(log.contains(QStringLiteral("--------CallStackSymbols--------\n(")));
        // The header appears twice, opening and closing the stack, and no more.
        QCOMPARE(log.count(QStringLiteral("--------CallStackSymbols--------")), 2);
    }
};

// Generates main, which runs every private slot above with init and cleanup around each.
QTEST_MAIN(TestAppDelegate)
#include "tst_appdelegate.moc"
