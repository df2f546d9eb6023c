// The root tab bar: badges, taps and their operation reports, the centre button, the sign-in landing, sign-in and
// expired-session notifications, hiding and showing the bar, and the badge counts loaded with the view.
#include "frame/LVGlobalHelper.h"
#include "frame/LVTabBarController.h"
#include "frame/LVUserSession.h"
#include "platform/clock.h"
#include "platform/hud.h"
#include "platform/navigationcontroller.h"
#include "platform/notificationcenter.h"
#include "platform/storyboard.h"
#include "manualanimations.h"
#include "testapp.h"

#include <QApplication>

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>

namespace {

// Token stored with the user that signIn creates; the tests only need a session to exist and never
// read it back.
const char *kToken = "3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01";

// Stores a user with a token and the id 10001 before the bar is built. Tests that call it ahead of
// showTabBar get no landing, as centreButtonSignedIn checks.
void signIn()
{
    LVUserSession::addUserWithInformation({{"token", kToken}, {"id", 10001}});
}

// Builds the initial controller of the Main storyboard, installs it as the window root and runs
// pending events. That way view loading, badge requests and a signed-out landing have started
// before the caller checks anything. qobject_cast yields null if the initial controller is not an
// LVTabBarController.
LVTabBarController *showTabBar(TestApp &app)
{
    auto *tabs = qobject_cast<LVTabBarController *>(Storyboard::instantiateInitial(QStringLiteral("Main")));
    app.setRoot(tabs);
    app.processEvents();
    return tabs;
}

// False both when nothing is presented and when the top presented controller is anything other
// than the home landing.
bool landingShows(TestApp &app)
{
    ViewController *top = app.window()->topPresentedViewController();
    return top && top->isKindOfClass("QORHomeViewController");
}

// Collects the type field of each statistics report in the order requestsTo returns them;
// tapsReportAndSelect compares that order exactly.
QStringList reportedCodes(TestApp &app)
{
    QStringList codes;
    for (const auto &request : app.requestsTo("api/statistics/ios/operate"))
        codes << request.json.toObject().value("type").toString();
    return codes;
}

} // namespace

class TestTabBar : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function. Clearing the handler keeps the lambda from
    // centreButtonSignedIn, which captures a local by reference, from outliving that local.
    void cleanup() { LVTabBarController::setCreateWorkHandler({}); }

    // Rows trace the badge rule. Counts of 0 or below hide the label, 1 to 9 show the digit at
    // width 17, and 10 to 99 show at width 20. Counts of 100 or more collapse to 99+ at width 24,
    // so 150 also reads 99+.
    void countBadges_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::newRow("0") << qint64(0) << false << "" << 0;
        QTest::newRow("1") << qint64(1) << true << "1" << 17;
        QTest::newRow("9") << qint64(9) << true << "9" << 17;
        QTest::newRow("10") << qint64(10) << true << "10" << 20;
        QTest::newRow("99") << qint64(99) << true << "99" << 20;
        QTest::newRow("100") << qint64(100) << true << "99+" << 24;
        QTest::newRow("150") << qint64(150) << true << "99+" << 24;
        QTest::newRow("negative") << qint64(-3) << false << "" << 0;
    }

    // Each row sets the pend and individual counts to the same value, so both labels must follow
    // one text and width rule.
    void countBadges()
    {
        QFETCH(qint64, count);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        QFETCH(int, width);
        TestApp app;
        signIn();
        LVTabBarController *tabs = showTabBar(app);
        QORTabBarView *bar = tabs->barView();
        // A shown badge first, so that hiding is seen too.
        LVGlobalHelper::setTabbarPendCount(5);
        LVGlobalHelper::setTabbarIndividulCount(5);
        LVGlobalHelper::setTabbarPendCount(count);
        LVGlobalHelper::setTabbarIndividulCount(count);
        // Both labels are checked against the same row, so a label that drifted from the shared
        // rule fails here.
        for (QLabel *label : {bar->pendCountLabel(), bar->individualMessageLabel()}) {
            QCOMPARE(label->isVisible(), shown);
            if (shown) {
                QCOMPARE(label->text(), text);
                QCOMPARE(label->width(), width);
            }
        }
        // The stored count is clamped at zero but not capped, so -3 reads back as 0 and 150 stays
        // 150 although the label shows 99+.
        QCOMPARE(bar->newPendCount(), qMax<qint64>(0, count));
        // The width constraint is compared only for shown rows; a hidden badge may keep any width.
        if (shown)
            QCOMPARE(bar->pendWidthConstraint(), width);
    }

    // The message dot shows presence, not a number. Any positive count shows it, while zero or a
    // negative count hides it, and newMessageCount clamps -2 to 0.
    void dotBadge()
    {
        TestApp app;
        signIn();
        // This queued count of 2 is what makes the dot appear on load, which the wait below
        // depends on.
        app.server().queueReply("api/p/work/unread/statistics/count", StandinReply::success(QJsonObject{{"count", 2}}));
        LVTabBarController *tabs = showTabBar(app);
        QWidget *dot = tabs->barView()->messageCountView();
        // The count loaded with the view lands first, so that its reply cannot overtake the counts set below.
        QVERIFY(app.waitFor([&] { return dot->isVisible(); }));
        LVGlobalHelper::setTabbarMessageCount(0);
        QVERIFY(!dot->isVisible());
        LVGlobalHelper::setTabbarMessageCount(1);
        QVERIFY(dot->isVisible());
        LVGlobalHelper::setTabbarMessageCount(0);
        QVERIFY(!dot->isVisible());
        LVGlobalHelper::setTabbarMessageCount(37);
        QVERIFY(dot->isVisible());
        LVGlobalHelper::setTabbarMessageCount(-2);
        QVERIFY(!dot->isVisible());
        QCOMPARE(tabs->barView()->newMessageCount(), 0);
    }

    // Every tap is reported first, signed in or not (signed out with the user id "0"); the centre button never
    // selects a tab.
    void tapsReportAndSelect()
    {
        TestApp app;
        // No signIn here, so every report below must carry the signed-out user id "0".
        QVERIFY(!LVUserSession::isSignIn());
        LVTabBarController *tabs = showTabBar(app);
        QVERIFY(landingShows(app));

        // The landing covers the bar while signed out (it comes back whenever the bar shows again), so the buttons
        // are pressed directly.
        QORTabBarView *bar = tabs->barView();
        // Tags 1 to 5 map to indexes 0 to 4. Tag 1 is tapped twice to show that reselecting the
        // current tab still sends a second 00001 report.
        for (int tag : {2, 4, 5, 1, 1}) {
            bar->buttonWithTag(tag)->click();
            QCOMPARE(tabs->selectedIndex(), tag - 1);
            QVERIFY(bar->buttonWithTag(tag)->isChecked());
        }
        // Tag 3 is the centre button: signed out, it leaves index 0 selected and brings up the
        // landing instead of a tab.
        bar->buttonWithTag(3)->click();
        app.processEvents();
        QCOMPARE(tabs->selectedIndex(), 0);
        QVERIFY(landingShows(app));
        // Reports arrive asynchronously, so wait for all six before comparing. Each code is the
        // tag padded to five digits, so tag 4 gives 00004.
        QVERIFY(app.waitFor([&] { return reportedCodes(app).size() == 6; }));
        QCOMPARE(reportedCodes(app), (QStringList{"00002", "00004", "00005", "00001", "00001", "00003"}));
        for (const auto &request : app.requestsTo("api/statistics/ios/operate"))
            QCOMPARE(request.json.toObject().value("user_id").toString(), QStringLiteral("0"));
    }

    // Signed in, the centre button opens the create popup (tag 1802) without changing the selected
    // tab. The option tapped in it reaches the create-work handler, here as source 1, and tab 3
    // stays selected throughout.
    void centreButtonSignedIn()
    {
        TestApp app;
        signIn();
        LVTabBarController *tabs = showTabBar(app);
        QVERIFY(!landingShows(app));
        tabs->setSelectedIndex(3);
        int chosen = -1;
        LVTabBarController::setCreateWorkHandler([&](int source) { chosen = source; });
        QVERIFY(app.tap(QStringLiteral("创建作品")));
        QVERIFY(app.findByTag(1802));
        QCOMPARE(tabs->selectedIndex(), 3);
        app.screenshot(QStringLiteral("frame_tabbar_create_popup"));
        QVERIFY(app.tap(QStringLiteral("手机相册创建")));
        app.advance(500);
        QCOMPARE(chosen, 1);
        QCOMPARE(tabs->selectedIndex(), 3);
    }

    // The signInSuccess notification moves the bar back to the first tab, unchecks the old button
    // and reports a single 00001, as if tag 1 were tapped.
    void signInSuccessSelectsFirstTab()
    {
        TestApp app;
        signIn();
        LVTabBarController *tabs = showTabBar(app);
        tabs->setSelectedIndex(4);
        NotificationCenter::defaultCenter().post(QStringLiteral("signInSuccess"));
        QCOMPARE(tabs->selectedIndex(), 0);
        QVERIFY(tabs->barView()->buttonWithTag(1)->isChecked());
        QVERIFY(!tabs->barView()->buttonWithTag(5)->isChecked());
        QVERIFY(app.waitFor([&] { return reportedCodes(app) == QStringList{"00001"}; }));
    }

    // An HTTP_401_ERROR notification presents the landing but leaves the stored user information
    // exactly as it was. A repeat must not present a second landing over the first.
    void expiredSessionPresentsLanding()
    {
        TestApp app;
        signIn();
        showTabBar(app);
        QVERIFY(!landingShows(app));
        const QVariantMap before = LVUserSession::userInfomationDict();
        NotificationCenter::defaultCenter().post(QStringLiteral("HTTP_401_ERROR"));
        app.processEvents();
        QVERIFY(landingShows(app));
        QCOMPARE(LVUserSession::userInfomationDict(), before);
        // A second one does not stack another landing.
        NotificationCenter::defaultCenter().post(QStringLiteral("HTTP_401_ERROR"));
        app.processEvents();
        // Had a second landing been stacked, the top controller's presenter would itself be a
        // landing.
        QVERIFY(!app.window()->topPresentedViewController()->presentingViewController()->isKindOfClass(
            "QORHomeViewController"));
    }

    // Opened with the mouse (the 我的 tab, then 设置), a screen starts with no control focused: the tab's button had the
    // focus, and the bar hid as 设置 came; one Space then signs nobody out. Tab goes on to the screen's first control.
    void aScreenOpenedByMouseStartsWithNoControlFocused()
    {
        TestApp app;
        signIn();
        LVTabBarController *tabs = showTabBar(app);
        app.advance(400);
        QWidget *mine = tabs->barView()->buttonWithTag(5);
        // A press at the button's centre, mapped into window coordinates, goes through the mouse
        // path rather than click(), so focus moves as it does for a user.
        app.tapAt(mine->mapTo(app.window(), mine->rect().center()));
        app.advance(400);
        QCOMPARE(tabs->selectedIndex(), 4);
        QWidget *settingsRow = app.find(QStringLiteral("设置"));
        QVERIFY(settingsRow);
        app.tapAt(settingsRow->mapTo(app.window(), settingsRow->rect().center()));
        app.advance(600);
        ViewController *settings = app.topViewController();
        QVERIFY(settings && settings->isKindOfClass("LVSettingTableViewController"));
        QWidget *signOut = app.find(QStringLiteral("退出登录"));
        QVERIFY(signOut);
        // The sign-out row must not hold focus, otherwise the Space below would trigger it.
        QVERIFY(QApplication::focusWidget() != signOut);
        app.key(Qt::Key_Space);
        app.advance(600);
        // Still signed in, still on settings and no alert shown: the Space reached no control.
        QVERIFY(LVUserSession::isSignIn());
        QCOMPARE(app.topViewController(), settings);
        QVERIFY(!app.alert());
        app.screenshot(QStringLiteral("frame_tabbar_settings_opened_by_mouse"));
        // The control: Tab goes on into the screen, to a control of its own.
        app.key(Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        // Focus must land inside the settings view, on a descendant rather than the view itself.
        QVERIFY(focus && focus != settings->view() && settings->view()->isAncestorOf(focus));
    }

    // The shown bar sits at screen height minus tabBarHeight. An animated hide needs time (advance
    // 300) before it settles, while an unanimated show is in place after one event pass. A call
    // matching the current state changes nothing.
    void hideAndShowTheBar()
    {
        TestApp app;
        signIn();
        LVTabBarController *tabs = showTabBar(app);
        QWidget *bar = tabs->barView();
        const int shownY = Screen::height() - Screen::tabBarHeight;
        QCOMPARE(bar->y(), shownY);
        QVERIFY(!LVGlobalHelper::isTabBarHidde());
        LVGlobalHelper::showTabbar(true);   // already shown: nothing
        QCOMPARE(bar->y(), shownY);
        QVERIFY(!LVGlobalHelper::isTabBarHidde());

        LVGlobalHelper::hideTabbar(true);
        app.advance(300);
        QVERIFY(LVGlobalHelper::isTabBarHidde());
        // Either way counts as hidden: pushed to or below the screen's bottom edge, or made
        // invisible.
        QVERIFY(bar->y() >= Screen::height() || !bar->isVisible());
        LVGlobalHelper::hideTabbar(false);  // already hidden: nothing
        QVERIFY(LVGlobalHelper::isTabBarHidde());

        LVGlobalHelper::showTabbar(false);
        app.processEvents();
        QVERIFY(!LVGlobalHelper::isTabBarHidde());
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->y(), shownY);
    }

    // A change that comes while the bar is still moving wins: the bar ends where the last call put it.
    void lastMoveWins_data()
    {
        QTest::addColumn<bool>("hideFirst");
        QTest::newRow("shown at once while hiding") << true;
        QTest::newRow("hidden at once while showing") << false;
    }

    // ManualAnimations lets the test run the first, animated move for only 100 ms, then issue the
    // opposite unanimated move and step 500 ms more. The bar must end in the second state, so the
    // first animation running on cannot undo it.
    void lastMoveWins()
    {
        QFETCH(bool, hideFirst);
        TestApp app;
        signIn();
        LVTabBarController *tabs = showTabBar(app);
        QWidget *bar = tabs->barView();
        const int shownY = Screen::height() - Screen::tabBarHeight;
        // Testing an animated show needs the bar hidden first, done without animation so nothing
        // is still moving.
        if (!hideFirst) {
            LVGlobalHelper::hideTabbar(false);
            app.processEvents();
        }
        {
            ManualAnimations animations;
            if (hideFirst)
                LVGlobalHelper::hideTabbar(true);
            else
                LVGlobalHelper::showTabbar(true);
            animations.step(100);
            if (hideFirst)
                LVGlobalHelper::showTabbar(false);
            else
                LVGlobalHelper::hideTabbar(false);
            for (int i = 0; i < 10; ++i)
                animations.step(50);
            app.processEvents();
        }
        if (hideFirst) {
            QVERIFY(!LVGlobalHelper::isTabBarHidde());
            QVERIFY(bar->isVisible());
            QCOMPARE(bar->y(), shownY);
        } else {
            QVERIFY(LVGlobalHelper::isTabBarHidde());
            QVERIFY(bar->y() >= Screen::height() || !bar->isVisible());
        }
    }

    // The individual label sums the three notify counts, 1 + 2 + 4 = 7, while the work count of 3
    // only turns the dot on.
    void badgesLoadedWithTheView()
    {
        TestApp app;
        signIn();
        app.server().queueReply("api/p/work/unread/statistics/count", StandinReply::success(QJsonObject{{"count", 3}}));
        app.server().queueReply("api/p/user/notify/unread/count",
                                StandinReply::success(QJsonObject{{"favorCount", 1}, {"followMsgCount", 2}, {"sysMsgCount", 4}}));
        LVTabBarController *tabs = showTabBar(app);
        QVERIFY(app.waitFor([&] { return tabs->barView()->individualMessageLabel()->isVisible(); }));
        QCOMPARE(tabs->barView()->individualMessageLabel()->text(), QStringLiteral("7"));
        QVERIFY(app.waitFor([&] { return tabs->barView()->messageCountView()->isVisible(); }));
        // Adds a pend badge so the screenshot holds every badge kind at once.
        LVGlobalHelper::setTabbarPendCount(12);
        app.processEvents();
        app.screenshot(QStringLiteral("frame_tabbar_signed_in_badges"));
    }

    // The failure reply's message is shown as a toast. Neither the failed reply nor the plain-text
    // body turns a badge on. The zeroed workbench counters keep the dot off for its own reason.
    void failedBadgeRepliesShowTheirText()
    {
        TestApp app;
        signIn();
        app.server().queueReply("api/p/work/unread/statistics/count", StandinReply::failure(QStringLiteral("统计暂不可用")));
        app.server().queueReply("api/p/user/notify/unread/count", StandinReply::raw("oops", "text/plain"));
        // The workbench in the first tab feeds the dot too; its counters have nothing new here.
        app.server().queueReply("api/p/user/getMessageCount",
                                StandinReply::success(QJsonObject{{"workCount", 0}, {"orderCount", 0}, {"taskCount", 0}}));
        LVTabBarController *tabs = showTabBar(app);
        QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("统计暂不可用"); }));
        QVERIFY(!tabs->barView()->messageCountView()->isVisible());
        QVERIFY(!tabs->barView()->individualMessageLabel()->isVisible());
    }

    // Looking around signed out: the landing's own dismissal does not bring it back, but every other way still does.
    void lookAroundKeepsTheLandingAway_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("animated");
        QTest::newRow("随便看看") << "随便看看" << false;
        QTest::newRow("关闭") << "关闭" << false;
        // Only 随便看看 also gets an animated row, stepping its dismissal by hand.
        QTest::newRow("随便看看, animated") << "随便看看" << true;
    }

    void lookAroundKeepsTheLandingAway()
    {
        QFETCH(QString, button);
        QFETCH(bool, animated);
        TestApp app;
        LVTabBarController *tabs = showTabBar(app);
        QVERIFY(landingShows(app));
        // Taps the given landing button, steps its animation by hand when animated, then runs the
        // clock 1 s and checks the landing is gone. It is reused after each way the landing comes
        // back.
        auto lookAround = [&] {
            if (animated) {
                ManualAnimations animations;
                QVERIFY(app.tap(button));
                for (int i = 0; i < 8; ++i)
                    animations.step(50);
            } else {
                QVERIFY(app.tap(button));
            }
            app.advance(1000);
            app.processEvents();
            QVERIFY(!landingShows(app));
        };
        lookAround();
        QVERIFY(!LVUserSession::isSignIn());
        QCOMPARE(app.window()->topPresentedViewController(), tabs);
        app.screenshot(QStringLiteral("frame_tabbar_looking_around"));

        // A later appearance of the bar presents it again.
        auto *cover = new ViewController;
        // Presenting and dismissing a cover makes the bar appear again, and that alone presents
        // the landing again.
        tabs->presentViewController(cover, false);
        cover->dismissViewController(false);
        app.processEvents();
        QVERIFY(landingShows(app));
        lookAround();

        // So do the centre button, an expired session and any screen that asks for a session.
        tabs->barView()->buttonWithTag(3)->click();
        app.processEvents();
        QVERIFY(landingShows(app));
        lookAround();
        NotificationCenter::defaultCenter().post(QStringLiteral("HTTP_401_ERROR"));
        app.processEvents();
        QVERIFY(landingShows(app));
        lookAround();
        // Called without user information, as a screen asking for a session would, it must bring
        // the landing back even after looking around.
        LVUserSession::signIn();
        app.processEvents();
        QVERIFY(landingShows(app));
    }

    void signedOutLoadsNoBadgesAndPresentsLanding()
    {
        TestApp app;
        LVTabBarController *tabs = showTabBar(app);
        QVERIFY(tabs);
        QVERIFY(landingShows(app));
        // An extra event pass gives any deferred badge request the chance to be sent before
        // asserting that none was.
        app.processEvents();
        QVERIFY(app.requestsTo("api/p/work/unread/statistics/count").isEmpty());
        QVERIFY(app.requestsTo("api/p/user/notify/unread/count").isEmpty());
        app.screenshot(QStringLiteral("frame_tabbar_signed_out_landing"));
    }
};

// Generates main(), which creates the application and runs every private slot, each data-driven
// test once per row of its _data function, with cleanup after each.
QTEST_MAIN(TestTabBar)
#include "tst_tabbar.moc"
