// Settings, about, help, follow-us and the titled web page, reached from the personal centre as a photographer
// would: the cache size and its clearing, the rows' targets, signing out under the landing, the help page's spinner,
// failure toast and back through its pages, and the follow-us share.
#include "frame/LVAboutUsViewController.h"
#include "frame/LVSettingTableViewController.h"
#include "frame/LVTabBarController.h"
#include "frame/LVTaskDoneGuideWebViewController.h"
#include "frame/LVUserSession.h"
#include "frame/QORAttentionViewController.h"
#include "frame/QORProblemViewController.h"
#include "frame/QORResetPasswordController.h"
#include "frame/TKNavigationController.h"
#include "platform/appconfig.h"
#include "platform/bundle.h"
#include "platform/hud.h"
#include "platform/imageloader.h"
#include "platform/notificationcenter.h"
#include "platform/share.h"
#include "platform/storyboard.h"
#include "platform/tableview.h"
#include "platform/userdefaults.h"
#include "platform/webview.h"
#include "profile/QORIndividualCenterController.h"
#include "works/library/QORShareView.h"
#include "tabstops.h"
#include "testapp.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>

namespace {

const QString kToken = QStringLiteral("3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01");

void signIn()
{
    LVUserSession::addUserWithInformation({{"token", kToken}, {"id", 10001}});
}

// The personal centre at the root of its tab's stack, as a signed-in photographer sees it.
struct Centre
{
    TestApp app;
    QORIndividualCenterController *centre = nullptr;
    TKNavigationController *nav = nullptr;

    explicit Centre(bool signedIn = true)
    {
        WebView::setDefaultBackend(WebView::Backend::Light);
        if (signedIn)
            signIn();
        centre = new QORIndividualCenterController;
        nav = new TKNavigationController(centre);
        app.setRoot(nav);
    }

    template<typename T>
    T *open(const QString &link)
    {
        if (!app.tap(link))
            return nullptr;
        app.advance(400);
        return qobject_cast<T *>(app.topViewController());
    }

    bool back()
    {
        BarButtonItem *item = app.topViewController()->navigationItem()->leftBarButtonItem();
        const bool tapped = item && app.tap(item->customView());
        app.advance(400);
        return tapped;
    }

    bool waitForToast(const QString &text) { return app.waitFor([&] { return app.toast() == text; }); }
};

// Puts one picture into the image loader's disk cache.
bool cacheAPicture(TestApp &app)
{
    bool done = false;
    ImageLoader::shared().download(app.server().baseUrl().toString() + QStringLiteral("demo/works/cached.jpg"),
                                   [&](const ImageLoadResult &) { done = true; });
    return app.waitFor([&] { return done && ImageLoader::shared().diskCacheSize() > 0; });
}

QString arrowText(TableView *table, IndexPath path)
{
    TableViewCell *cell = table->cellForRowAtIndexPath(path);
    auto *arrow = cell ? qobject_cast<QLabel *>(ViewTags::viewWithTag(cell->contentView(), 2)) : nullptr;
    return arrow ? arrow->text() : QStringLiteral("<none>");
}

} // namespace

class TestSettingsPages : public QObject
{
    Q_OBJECT

private slots:
    void init() { ShareClient::_reset(); }

    void cacheSizeText_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("1572864 bytes") << qint64(1572864) << "1.50 M";
        QTest::newRow("empty") << qint64(0) << "0.00 M";
        QTest::newRow("a few kilobytes") << qint64(5000) << "0.00 M";
        QTest::newRow("just under a megabyte rounds up") << qint64(1048575) << "1.00 M";
        QTest::newRow("256 megabytes") << qint64(256) * 1024 * 1024 << "256.00 M";
        QTest::newRow("a negative size") << qint64(-1) << "0.00 M";
    }

    void cacheSizeText()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(LVSettingTableViewController::cacheSizeText(bytes), text);
    }

    void settingsShowsItsRowsAndCacheSize()
    {
        Centre c;
        QVERIFY(cacheAPicture(c.app));
        c.app.screenshot(QStringLiteral("profile_individual_centre_links"));
        auto *settings = c.open<LVSettingTableViewController>(QStringLiteral("设置"));
        QVERIFY(settings);
        QCOMPARE(settings->title(), QStringLiteral("设置"));
        TableView *table = settings->tableView();
        QCOMPARE(table->style(), TableView::Style::Grouped);
        QCOMPARE(table->numberOfSections(), 2);
        QCOMPARE(table->numberOfRowsInSection(0), 3);
        QCOMPARE(table->numberOfRowsInSection(1), 1);
        QCOMPARE(table->rectForHeaderInSection(0).height(), 10.0);
        QVERIFY(qAbs(table->rectForFooterInSection(1).height() - 0.1) < 1e-6);
        QCOMPARE(settings->cacheSizeLabel()->text(),
                 LVSettingTableViewController::cacheSizeText(ImageLoader::shared().diskCacheSize()));
        QVERIFY(settings->cacheSizeLabel()->text() != QStringLiteral("0.00 M"));
        c.app.advance(100);
        for (IndexPath path : {IndexPath(0, 0), IndexPath(0, 1), IndexPath(0, 2), IndexPath(1, 0)})
            QCOMPARE(arrowText(table, path), QString(QChar(0xE90D)));
        QCOMPARE(settings->signOutButton()->text(), QStringLiteral("退出登录"));
        c.app.screenshot(QStringLiteral("frame_settings"));
    }

    void clearingTheCachesShowsTheNewSize()
    {
        Centre c;
        QVERIFY(cacheAPicture(c.app));
        const QString url = c.app.server().baseUrl().toString() + QStringLiteral("demo/works/cached.jpg");
        auto *settings = c.open<LVSettingTableViewController>(QStringLiteral("设置"));
        QVERIFY(settings);
        QSignalSpy hud(&HUD::shared(), &HUD::shown);
        QVERIFY(c.app.tap(QStringLiteral("清除缓存")));
        QVERIFY(c.waitForToast(QStringLiteral("清理完成")));
        // The spinner first, then the toast.
        QCOMPARE(hud.size(), 2);
        QCOMPARE(hud.at(0).at(0).toString(), QString());
        QCOMPARE(settings->cacheSizeLabel()->text(), QStringLiteral("0.00 M"));
        QCOMPARE(ImageLoader::shared().diskCacheSize(), 0);
        QVERIFY(ImageLoader::shared().memoryImage(url).isNull());
        QVERIFY(!settings->tableView()->indexPathForSelectedRow().isValid());
        QCOMPARE(c.app.topViewController(), settings);
    }

    // The rows lead to the change of password, the follow-us page and the about page; back returns to the settings.
    void rowsOpenTheirScreens()
    {
        Centre c;
        auto *settings = c.open<LVSettingTableViewController>(QStringLiteral("设置"));
        QVERIFY(settings);
        QVERIFY(c.open<QORResetPasswordController>(QStringLiteral("修改密码")));
        QVERIFY(c.back());
        QCOMPARE(c.app.topViewController(), settings);
        QVERIFY(c.open<QORAttentionViewController>(QStringLiteral("关注我们")));
        QVERIFY(c.back());
        QCOMPARE(c.app.topViewController(), settings);
        auto *about = c.open<LVAboutUsViewController>(QStringLiteral("关于我们"));
        QVERIFY(about);
        QVERIFY(about->hidesBottomBarWhenPushed());
        QCOMPARE(about->title(), QStringLiteral("关于我们"));
        QCOMPARE(about->versionLabel()->text(), QStringLiteral("当前版本:%1").arg(Bundle::shortVersionString()));
        QVERIFY(!c.nav->isNavigationBarHidden());
        c.app.screenshot(QStringLiteral("frame_about"));
        QVERIFY(c.back());
        QVERIFY(!settings->tableView()->indexPathForSelectedRow().isValid());
        QCOMPARE(c.nav->viewControllers().size(), 2);
    }

    // Tab stops only where a key does something: on 设置 and on 关于我们 each control Tab lands on is seen, enabled,
    // named and taken by Space or Return. The contact line of 关于我们 is only a line to read: no stop.
    void tabStopsAreWorthIt_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("settings") << QStringLiteral("设置");
        QTest::newRow("about") << QStringLiteral("关于我们");
    }
    void tabStopsAreWorthIt()
    {
        QFETCH(QString, screen);
        Centre c;
        QVERIFY(c.open<LVSettingTableViewController>(QStringLiteral("设置")));
        if (screen != QStringLiteral("设置")) {
            auto *about = c.open<LVAboutUsViewController>(screen);
            QVERIFY(about);
            QVERIFY(about->contactButton()->isVisible());
        }
        c.app.advance(400);
        QList<QPointer<QWidget>> stops;
        const QStringList faults = tabstops::walkFaults(c.app, &stops);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QVERIFY(!stops.isEmpty());
        c.app.screenshot(QStringLiteral("frame_tab_") + QString::fromLatin1(QTest::currentDataTag()));
    }

    // Sign-out leaves the settings, presents the landing over the personal centre, and only then ends the session.
    void signOutPresentsTheLandingFirst()
    {
        TestApp app;
        WebView::setDefaultBackend(WebView::Backend::Light);
        signIn();
        auto *tabs = qobject_cast<LVTabBarController *>(Storyboard::instantiateInitial(QStringLiteral("Main")));
        app.setRoot(tabs);
        tabs->setSelectedIndex(4);
        app.processEvents();
        auto *nav = qobject_cast<NavigationController *>(tabs->selectedViewController());
        QVERIFY(nav);
        ViewController *centre = nav->topViewController();
        QVERIFY(qobject_cast<QORIndividualCenterController *>(centre));
        QVERIFY(app.tap(QStringLiteral("设置")));
        app.advance(400);
        QVERIFY(qobject_cast<LVSettingTableViewController *>(app.topViewController()));
        QVERIFY(!tabs->tabBar()->isVisible());

        bool landingUpAtSignOut = false;
        bool recordThereAtSignOut = true;
        QObject observer;
        NotificationCenter::defaultCenter().addObserver(&observer, QStringLiteral("signOut"), [&](const Notification &) {
            landingUpAtSignOut = LVUserSession::isHomeViewPresented();
            recordThereAtSignOut = UserDefaults::standard().contains(QString::fromLatin1(LVUserSession::recordKey));
        });
        QVERIFY(app.tap(QStringLiteral("退出登录")));
        app.advance(1000);
        QVERIFY(landingUpAtSignOut);
        QVERIFY(!recordThereAtSignOut);
        QVERIFY(!LVUserSession::isSignIn());
        QVERIFY(LVUserSession::isHomeViewPresented());
        // Under the landing, the personal centre is on top of its stack again.
        QCOMPARE(nav->viewControllers(), QList<ViewController *>{centre});
        QCOMPARE(app.toast(), QStringLiteral("退出成功"));
        QVERIFY(app.waitFor([&] { return !app.requestsTo(QStringLiteral("api/p/user/logout")).isEmpty(); }));
    }

    // Back on the settings after a change of password, the toast "修改成功" lies over "退出登录": a finger on the
    // toast signs nobody out, while the button beside the toast still works.
    void aTapOnTheToastOverSignOutLeavesTheUserSignedIn()
    {
        Centre c;
        auto *settings = c.open<LVSettingTableViewController>(QStringLiteral("设置"));
        QVERIFY(settings);
        auto *change = c.open<QORResetPasswordController>(QStringLiteral("修改密码"));
        QVERIFY(change);
        c.app.type(change->oldPasswordField(), QStringLiteral("123456"));
        c.app.type(change->intputFiled(), QStringLiteral("abcdef"));
        c.app.type(change->ensureField(), QStringLiteral("abcdef"));
        QVERIFY(c.app.tap(change->submitButton()));
        QVERIFY(c.waitForToast(QStringLiteral("修改成功")));
        c.app.advance(400);
        QCOMPARE(c.app.topViewController(), settings);
        c.app.advance(400);
        QCOMPARE(c.app.toast(), QStringLiteral("修改成功"));

        QPushButton *signOut = settings->signOutButton();
        const QPoint onTheToast = c.app.window()->rect().center();
        QVERIFY2(signOut->rect().contains(signOut->mapFrom(c.app.window(), onTheToast)),
                 "the toast lies on the button");
        c.app.screenshot(QStringLiteral("frame_settings_toast_over_sign_out"));
        c.app.tapAt(onTheToast);
        QTest::qWait(300);
        c.app.advance(400);
        QVERIFY(LVUserSession::isSignIn());
        QVERIFY(c.app.requestsTo(QStringLiteral("api/p/user/logout")).isEmpty());
        QCOMPARE(c.app.topViewController(), settings);

        QCOMPARE(c.app.toast(), QStringLiteral("修改成功"));
        c.app.tapAt(signOut->mapTo(c.app.window(), QPoint(4, signOut->height() / 2)));
        c.app.advance(1000);
        QVERIFY(!LVUserSession::isSignIn());
        QVERIFY(c.app.waitFor([&] { return !c.app.requestsTo(QStringLiteral("api/p/user/logout")).isEmpty(); }));
    }

    // Help: the spinner while each page loads, back through the pages opened inside it, then back to the centre.
    void helpPageWalksBackBeforeLeaving()
    {
        Centre c;
        // Spinners are counted as they show: on a loaded machine a page can start and finish between two looks.
        int spinners = 0;
        const QMetaObject::Connection counting = QObject::connect(&HUD::shared(), &HUD::shown, &HUD::shared(), [&] {
            if (HUD::isSpinning())
                ++spinners;
        });
        const auto stopCounting = qScopeGuard([&] { QObject::disconnect(counting); });
        QVERIFY(c.app.tap(QStringLiteral("使用帮助")));
        c.app.advance(400);
        auto *help = qobject_cast<QORProblemViewController *>(c.app.topViewController());
        QVERIFY(help);
        QVERIFY(help->hidesBottomBarWhenPushed());
        QCOMPARE(help->title(), QStringLiteral("使用帮助"));
        // The web engine reports the start of the load in its own time.
        QVERIFY(c.app.waitFor([&] { return spinners >= 1; }, 20000));
        QVERIFY(c.app.waitFor([&] { return !help->webView()->isLoading(); }));
        QVERIFY(!HUD::isVisible());
        QCOMPARE(help->webView()->url().path(), QStringLiteral("/questions/index"));
        c.app.screenshot(QStringLiteral("frame_help_page"));

        help->webView()->clickLink(QUrl(QStringLiteral("/questions/order/process")));
        QVERIFY(c.app.waitFor([&] { return spinners >= 2; }, 20000));
        QVERIFY(c.app.waitFor([&] { return !help->webView()->isLoading(); }));
        QVERIFY(!HUD::isVisible());
        QCOMPARE(help->webView()->title(), QStringLiteral("订单流程"));

        QVERIFY(c.back());
        QVERIFY(c.app.waitFor([&] { return !help->webView()->isLoading(); }));
        QCOMPARE(help->webView()->url().path(), QStringLiteral("/questions/index"));
        QCOMPARE(c.app.topViewController(), help);
        QVERIFY(c.back());
        QCOMPARE(c.app.topViewController(), c.centre);
    }

    void helpPageFailureShowsToast()
    {
        Centre c;
        // A web host where nothing listens.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        AppConfig config = AppConfig::current();
        config.webHost = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port));
        AppConfig::override(config);
        QVERIFY(c.app.tap(QStringLiteral("使用帮助")));
        QVERIFY(c.waitForToast(QStringLiteral("网络不给力")));
        QVERIFY(qobject_cast<QORProblemViewController *>(c.app.topViewController()));
    }

    // The titled web page keeps a title it was given; without one it takes the page's own.
    void titledWebPage_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a given title is kept") << "订单流程" << "订单流程";
        QTest::newRow("no title takes the page's") << "" << "订单任务指引";
    }

    void titledWebPage()
    {
        QFETCH(QString, given);
        QFETCH(QString, shown);
        Centre c;
        auto *page = new LVTaskDoneGuideWebViewController;
        page->setUrl(AppConfig::resolve(AppConfig::current().webHost, QStringLiteral("/task/order")).toString());
        if (!given.isEmpty())
            page->setTitle(given);
        page->setHidesBottomBarWhenPushed(true);
        c.nav->pushViewController(page, false);
        c.app.processEvents();
        QVERIFY(c.app.waitFor([&] { return page->webView() && !page->webView()->isLoading()
                                           && page->webView()->url().path() == QStringLiteral("/task/order"); }));
        c.app.processEvents();
        QCOMPARE(page->title(), shown);
        QCOMPARE(c.nav->navigationBar()->titleLabel()->text(), shown);
        QCOMPARE(page->webView()->geometry(), page->view()->rect());
    }

    // Follow us: the "分享" item opens a WeChat-only sheet without the bind button; choosing shares nothing.
    void followUsShareSharesNothing()
    {
        Centre c;
        QVERIFY(c.open<LVSettingTableViewController>(QStringLiteral("设置")));
        auto *attention = c.open<QORAttentionViewController>(QStringLiteral("关注我们"));
        QVERIFY(attention);
        QCOMPARE(c.nav->navigationBar()->titleLabel()->text(), QStringLiteral("关注我们"));
        QCOMPARE(attention->shareButton()->size(), QSize(65, 44));
        const QRect shareRect(attention->shareButton()->mapTo(c.app.window(), QPoint(0, 0)), QSize(65, 44));
        QVERIFY2(c.app.window()->rect().contains(shareRect), "the whole item lies on the bar");
        c.app.screenshot(QStringLiteral("frame_follow_us"));
        QVERIFY(c.app.tap(QStringLiteral("分享")));
        auto *sheet = c.app.window()->findChild<QORShareView *>();
        QVERIFY(sheet);
        QVERIFY(sheet->hideBindlingButton() && sheet->hideSharePlatformExceptedWechat());
        QVERIFY(c.app.tap(QStringLiteral("朋友圈")));
        c.app.processEvents();
        QVERIFY(!c.app.window()->findChild<QORShareView *>());
        QVERIFY(ShareClient::shared().posts().isEmpty());
        QCOMPARE(c.app.topViewController(), attention);
    }
};

QTEST_MAIN(TestSettingsPages)
#include "tst_settingspages.moc"
