// The end of a session seen from the whole application: after signing out (or a session the server refused) no tab
// keeps anything of the account that has gone (its name, balance, customers, own page or counts), no screen opened
// from its rows stays on a stack, nothing is asked with its token, and the next account to sign in finds its own.
#include "api/QORHTTPSessionManager.h"
#include "frame/LVGlobalHelper.h"
#include "frame/LVTabBarController.h"
#include "frame/LVUserSession.h"
#include "frame/QORDescriptionView.h"
#include "frame/QORHomeViewController.h"
#include "frame/QORSignInViewController.h"
#include "frame/QORTabBarView.h"
#include "orders/LVEntryOrderInfoTableViewController.h"
#include "orders/LVModeOfPaymentViewController.h"
#include "orders/LVOrderDetailsViewController.h"
#include "orders/LVOrderManagementTableViewController.h"
#include "orders/LVOrderManagementViewController.h"
#include "platform/alert.h"
#include "platform/hud.h"
#include "platform/navigationcontroller.h"
#include "platform/notificationcenter.h"
#include "platform/scrollview.h"
#include "platform/share.h"
#include "platform/tableview.h"
#include "platform/textfield.h"
#include "platform/textruns.h"
#include "platform/viewtransform.h"
#include "platform/webview.h"
#include "platform/window.h"
#include "profile/QORHomePageCommentView.h"
#include "profile/QORHomePageController.h"
#include "profile/QORIndividualCenterController.h"
#include "workbench/LVDashBoardView.h"
#include "workbench/LVDashBoardViewController.h"
#include "../workbench/workbenchfixture.h"

#include <QAbstractButton>
#include <QLabel>

using namespace workbenchfixture;

namespace {

const QString kList = QStringLiteral("api/p/user/order/list");
const QString kLogout = QStringLiteral("api/p/user/logout");
const QString kUnreadWorks = QStringLiteral("api/p/work/unread/statistics/count");
const QString kServerTime = QStringLiteral("lumvane/time");
const QByteArray kFirstToken = "3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01";
const QByteArray kSecondToken = "3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e02";

// Tab bar buttons are tagged 1 to 5 left to right; the tab's index is the tag less one.
enum BarTag { WorkbenchTab = 1, OrdersTab = 2, CentreButton = 3, HomeTab = 4, CentreTab = 5 };

bool landingShows(TestApp &app)
{
    ViewController *top = app.window()->topPresentedViewController();
    return top && top->isKindOfClass("QORHomeViewController");
}

// Every text on screen: labels', buttons' and the accessible names (drawn texts such as the balance carry theirs).
QStringList textsOnScreen(TestApp &app)
{
    QStringList texts;
    for (QWidget *widget : app.visibleWidgets()) {
        if (!widget->accessibleName().isEmpty())
            texts << widget->accessibleName();
        if (auto *label = qobject_cast<QLabel *>(widget))
            texts << label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            texts << button->text();
    }
    return texts;
}

// The first text on screen that holds one of the words, or nothing.
QString shownOf(TestApp &app, const QStringList &words)
{
    for (const QString &text : textsOnScreen(app))
        for (const QString &word : words)
            if (text.contains(word))
                return text;
    return QString();
}

bool tapTab(TestApp &app, LVTabBarController *tabs, int tag)
{
    return app.tap(tabs->barView()->buttonWithTag(tag));
}

struct Filled
{
    LVTabBarController *tabs = nullptr;
    LVDashBoardViewController *workbench = nullptr;
    LVOrderManagementViewController *orders = nullptr;
    QORHomePageController *home = nullptr;
    QORIndividualCenterController *centre = nullptr;
    QString balance;   // the balance as the workbench showed it
};

// What is left open on the orders tab: one of her orders (the bar hides under it), or the new-order form (the bar
// stays, so another tab can be chosen over it).
enum class LeftOpen { OrderDetails, NewOrderForm };

// Signed in as the first demo photographer, on the real clock: her card, balance and counts on the workbench, her
// own page in the home tab, her customers in the orders tab with a screen pushed over them.
Filled fillEveryTab(TestApp &app, LeftOpen open)
{
    Filled f;
    signIn();
    f.tabs = showTabBar(app);
    f.workbench = rootOfTab<LVDashBoardViewController>(f.tabs, 0);
    LVDashBoardView *card = f.workbench->dashBoardView();
    const bool workbenchFilled = app.waitFor([&] {
        return card->headerNameLabel()->text() == QStringLiteral("林小满")
               && card->balanceLabel()->text() != QStringLiteral("0.00 元")
               && f.tabs->barView()->pendCountLabel()->isVisible();
    });
    if (!workbenchFilled)
        return f;
    f.balance = card->balanceLabel()->text();

    if (!tapTab(app, f.tabs, HomeTab))
        return f;
    f.home = rootOfTab<QORHomePageController>(f.tabs, 3);
    const bool homeFilled = app.waitFor(
        [&] { return f.home && f.home->isBuilt() && !shownOf(app, {QStringLiteral("林小满")}).isEmpty(); });
    if (!homeFilled)
        return f;

    if (!tapTab(app, f.tabs, OrdersTab))
        return f;
    f.orders = rootOfTab<LVOrderManagementViewController>(f.tabs, 1);
    if (!app.waitFor([&] { return app.find(QStringLiteral("陈思远")) != nullptr; }))
        return f;
    if (open == LeftOpen::OrderDetails) {
        if (!app.tap(QStringLiteral("陈思远")))
            return f;
        waitForTop<LVOrderDetailsViewController>(app);
    } else {
        if (!app.tap(QStringLiteral("添加订单")))
            return f;
        waitForTop<LVEntryOrderInfoTableViewController>(app);
    }
    f.centre = rootOfTab<QORIndividualCenterController>(f.tabs, 4);
    return f;
}

QList<NavigationController *> stacks(LVTabBarController *tabs)
{
    QList<NavigationController *> list;
    for (ViewController *child : tabs->viewControllers())
        if (auto *navigation = qobject_cast<NavigationController *>(child))
            list << navigation;
    return list;
}

QStringList ordersOfEveryTab(LVOrderManagementViewController *orders)
{
    QStringList names;
    for (int index = 0; index < 3; ++index) {
        ViewController *page = orders->pageController()->viewControllerAt(index);
        if (auto *tab = qobject_cast<LVOrderManagementTableViewController *>(page))
            for (const LVOrderManagementModel &order : tab->orderArray())
                names << order.customerName;
    }
    return names;
}


// The centre button brings the landing to a signed-out user; its sign-in form takes the phone and the password.
void signInThroughTheLanding(TestApp &app, LVTabBarController *tabs, const QString &phone, const QString &password)
{
    QVERIFY(tapTab(app, tabs, CentreButton));
    QVERIFY(app.waitFor([&] { return landingShows(app); }));
    auto *landing = qobject_cast<QORHomeViewController *>(app.window()->topPresentedViewController());
    QVERIFY(app.tap(landing->logInButton()));
    auto *form = waitForTop<QORSignInViewController>(app);
    QVERIFY(form);
    app.type(form->userAccount(), phone);
    app.type(form->userPassword(), password);
    QVERIFY(app.tap(QStringLiteral("登录")));
}

} // namespace

class TestSessionEnd : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        HUD::clear();
        WebView::setDefaultBackend(WebView::Backend::Light);
    }

    // 设置 → 退出登录 → 随便看看, then each tab in turn, in the shown window on the real clock: nothing of the account
    // that signed out is on screen, no badge, no screen opened from her rows, nothing asked; the second demo
    // photographer then signs in and each tab shows hers.
    void lookingAroundAfterSigningOut()
    {
        TestApp app;
        app.useRealTime();
        Filled f = fillEveryTab(app, LeftOpen::NewOrderForm);
        QVERIFY(f.orders && f.centre);
        QVERIFY(qobject_cast<LVEntryOrderInfoTableViewController *>(app.topViewController()));
        const QStringList hers{QStringLiteral("林小满"), f.balance, QStringLiteral("陈思远"), QStringLiteral("王雨桐"),
                               QStringLiteral("浙江省 杭州市")};

        // Sign out from the settings, as the photographer does.
        QVERIFY(tapTab(app, f.tabs, CentreTab));
        f.centre->tableView()->scrollToRowAtIndexPath(IndexPath{3, 1}, TableView::ScrollPosition::None, false);
        app.processEvents();
        QVERIFY(app.tap(f.centre->menuCell(3, 1)));
        QVERIFY(app.waitFor([&] { return app.find(QStringLiteral("退出登录")) != nullptr; }));
        QVERIFY(app.tap(QStringLiteral("退出登录")));
        QVERIFY(app.waitFor([&] { return landingShows(app) && !LVUserSession::isSignIn(); }));
        const qsizetype sentBefore = app.server().requests().size();
        QVERIFY(app.waitFor([&] { return app.find(QStringLiteral("随便看看")) != nullptr; }));
        QVERIFY(app.tap(QStringLiteral("随便看看")));
        QVERIFY(app.waitFor([&] { return !landingShows(app); }));

        // Every stack is back at its root: the form that was open on her orders is gone.
        for (NavigationController *navigation : stacks(f.tabs))
            QCOMPARE(navigation->viewControllers().size(), qsizetype(1));
        QVERIFY(ordersOfEveryTab(f.orders).isEmpty());

        const struct
        {
            int tag;
            const char *shot;
        } visits[] = {{WorkbenchTab, "session_end_workbench"},
                      {OrdersTab, "session_end_orders"},
                      {HomeTab, "session_end_home_page"},
                      {CentreTab, "session_end_personal_centre"}};
        for (const auto &visit : visits) {
            QVERIFY(tapTab(app, f.tabs, visit.tag));
            // Time for anything that would come back: an answer, a badge, the landing.
            QVERIFY(!app.waitFor([&] { return landingShows(app); }, 800));
            QVERIFY2(shownOf(app, hers).isEmpty(), qPrintable(visit.shot + QStringLiteral(": ") + shownOf(app, hers)));
            QVERIFY(!f.tabs->barView()->pendCountLabel()->isVisible());
            QVERIFY(!f.tabs->barView()->messageCountView()->isVisible());
            QVERIFY(!f.tabs->barView()->individualMessageLabel()->isVisible());
            app.screenshot(QString::fromLatin1(visit.shot));
        }
        LVDashBoardView *card = f.workbench->dashBoardView();
        QCOMPARE(card->headerNameLabel()->text(), QStringLiteral("未填写"));
        QCOMPARE(card->balanceLabel()->text(), QStringLiteral("0.00 元"));
        QVERIFY(!card->messageCountLabel()->isVisible() && !card->orderMessageCountLabel()->isVisible());
        QVERIFY(!f.home->isBuilt());

        // Nothing asked of the server since, apart from the sign-out itself (which may arrive late), and no token.
        const QList<StandinRequest> sent = app.server().requests();
        for (qsizetype i = sentBefore; i < sent.size(); ++i) {
            if (sent.at(i).path == kLogout)
                continue;
            QVERIFY2(!sent.at(i).path.startsWith(QStringLiteral("api/p/")), qPrintable(sent.at(i).path));
            QVERIFY2(!sent.at(i).hasHeader("X-auth-token"), qPrintable(sent.at(i).path));
        }

        // The second demo photographer signs in: each tab shows her own, asked with her token.
        const qsizetype listsBefore = app.requestsTo(kList).size();
        signInThroughTheLanding(app, f.tabs, QStringLiteral("13900139000"), QStringLiteral("654321"));
        if (QTest::currentTestFailed())
            return;
        // Signed in, and the sign-in screens have gone (their slide ends on the real clock).
        QVERIFY(app.waitFor([&] {
            return LVUserSession::userId() == QStringLiteral("10002")
                   && app.window()->topPresentedViewController() == f.tabs;
        }));
        QCOMPARE(f.tabs->selectedIndex(), 0);
        QVERIFY(app.waitFor([&] { return card->headerNameLabel()->text() == QStringLiteral("周一帆"); }));
        app.screenshot(QStringLiteral("session_end_second_account_workbench"));

        QVERIFY(tapTab(app, f.tabs, OrdersTab));
        QVERIFY(app.waitFor([&] {
            const auto lists = app.requestsTo(kList);
            return lists.size() > listsBefore && lists.last().header("X-auth-token") == kSecondToken
                   && app.find(QStringLiteral("添加新订单")) != nullptr;
        }));
        app.processEvents();
        QVERIFY2(shownOf(app, hers).isEmpty(), qPrintable(shownOf(app, hers)));

        QVERIFY(tapTab(app, f.tabs, HomeTab));
        QVERIFY(app.waitFor([&] { return f.home->isBuilt() && !shownOf(app, {QStringLiteral("周一帆")}).isEmpty(); }));
        QVERIFY2(shownOf(app, hers).isEmpty(), qPrintable(shownOf(app, hers)));
        app.screenshot(QStringLiteral("session_end_second_account_home_page"));
    }

    // A session the server refuses ends the same way under the landing: the stacks go back to their roots and every
    // tab root drops the account's data and counts.
    void aRefusedSession()
    {
        TestApp app;
        app.useRealTime();
        Filled f = fillEveryTab(app, LeftOpen::OrderDetails);
        QVERIFY(f.orders && f.centre);
        QVERIFY(qobject_cast<LVOrderDetailsViewController *>(app.topViewController()));
        NotificationCenter::defaultCenter().post(QStringLiteral("HTTP_401_ERROR"));
        QVERIFY(app.waitFor([&] { return landingShows(app); }));
        app.processEvents();
        for (NavigationController *navigation : stacks(f.tabs))
            QCOMPARE(navigation->viewControllers().size(), qsizetype(1));
        LVDashBoardView *card = f.workbench->dashBoardView();
        QCOMPARE(card->headerNameLabel()->text(), QStringLiteral("未填写"));
        QCOMPARE(card->balanceLabel()->text(), QStringLiteral("0.00 元"));
        QVERIFY(ordersOfEveryTab(f.orders).isEmpty());
        QVERIFY(!f.home->isBuilt());
        QCOMPARE(f.tabs->barView()->newPendCount(), qint64(0));
        QCOMPARE(f.tabs->barView()->newMessageCount(), qint64(0));
        QCOMPARE(f.tabs->barView()->individualCount(), qint64(0));
    }
    // The works list's first-visit guide lies over the whole tab when the session ends (signed out, or refused by the
    // server): it goes with the list, and after 随便看看 the app takes taps again, in the shown window on the real
    // clock.
    void aGuideGoesWithTheSession_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("signed out") << false;
        QTest::newRow("refused by the server") << true;
    }
    void aGuideGoesWithTheSession()
    {
        QFETCH(bool, refused);
        TestApp app;
        app.useRealTime();
        signIn();
        LVGlobalHelper::setUserDefaultsValue(QStringLiteral("YES"), QStringLiteral("isWorkManageShowTipView"));
        LVTabBarController *tabs = showTabBar(app);
        LVDashBoardView *card = rootOfTab<LVDashBoardViewController>(tabs, 0)->dashBoardView();
        QVERIFY(app.waitFor([&] { return !ScreenChanges::isChanging(); }));
        QVERIFY(app.tap(card->functionButton(LVDashBoardView::WorksTag)));
        QPointer<QWidget> guide;
        QVERIFY(app.waitFor([&] {
            guide = app.find(QStringLiteral("电脑管理作品指引"));
            return guide && guide->isVisible() && !ScreenChanges::isChanging();
        }));
        if (refused)
            NotificationCenter::defaultCenter().post(QStringLiteral("HTTP_401_ERROR"));
        else   // as the settings' "退出登录" ends it
            LVUserSession::signInCompletion([] { LVUserSession::signOut(); });
        QVERIFY(app.waitFor([&] { return landingShows(app) && (refused || !LVUserSession::isSignIn()); }));
        QVERIFY(app.waitFor([&] { return app.find(QStringLiteral("随便看看")) != nullptr && !ScreenChanges::isChanging(); }));
        QVERIFY(app.tap(QStringLiteral("随便看看")));
        QVERIFY(app.waitFor([&] { return !landingShows(app) && !ScreenChanges::isChanging(); }));
        QVERIFY(!guide || !guide->isVisible());
        // The next tap reaches the bar: the orders tab opens.
        QWidget *ordersButton = tabs->barView()->buttonWithTag(OrdersTab);
        app.tapAt(ordersButton->mapTo(app.window(), ordersButton->rect().center()));
        QVERIFY(app.waitFor([&] { return tabs->selectedIndex() == 1; }));
        app.screenshot(refused ? QStringLiteral("session_refused_under_the_works_guide")
                               : QStringLiteral("session_end_under_the_works_guide"));
    }

    // An order's payment card lies over the whole app when the session ends under it (signed out, or refused by the
    // server): it goes with the order's page, so that the tabs after 随便看看 and the next account's workbench have
    // nothing of it, and taps reach them, in the shown window on the real clock.
    void aPaymentCardGoesWithTheSession_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("signed out") << false;
        QTest::newRow("refused by the server") << true;
    }
    void aPaymentCardGoesWithTheSession()
    {
        QFETCH(bool, refused);
        TestApp app;
        app.useRealTime();
        signIn();
        LVTabBarController *tabs = showTabBar(app);
        QVERIFY(app.waitFor([&] { return !ScreenChanges::isChanging(); }));
        QVERIFY(tapTab(app, tabs, OrdersTab));
        QVERIFY(app.waitFor([&] { return app.find(QStringLiteral("张浩然")) != nullptr && !ScreenChanges::isChanging(); }));
        // By the server's clock the shoot is under way, and the order has a balance open.
        const double shooting = double(QDateTime::currentDateTimeUtc().addDays(30).toMSecsSinceEpoch());
        for (int i = 0; i < 3; ++i)
            app.server().queueReply(kServerTime, StandinReply::success(shooting));
        QVERIFY(app.tap(QStringLiteral("张浩然")));
        QVERIFY(waitForTop<LVOrderDetailsViewController>(app));
        QVERIFY(app.waitFor([&] { return app.find(QStringLiteral("完成拍摄")) != nullptr && !ScreenChanges::isChanging(); }));
        QVERIFY(app.tap(QStringLiteral("完成拍摄")));
        QPointer<QWidget> card;
        QVERIFY(app.waitFor([&] {
            const auto cards = app.window()->findChildren<LVModeOfPaymentViewController *>();
            card = cards.isEmpty() ? nullptr : cards.first()->view();
            return card && card->isVisible() && !ScreenChanges::isChanging()
                   && ViewTransform::existing(card) && ViewTransform::existing(card)->opacity() >= 1.0;
        }));
        app.screenshot(QStringLiteral("session_end_payment_card_before"));

        if (refused) {
            // The server refuses the session in answer to a count the app asks.
            StandinReply refusal = StandinReply::envelope(QStringLiteral("failure"),
                                                          QStringLiteral("身份认证已失效，请重新登陆"));
            refusal.status = 401;
            app.server().queueReply(kUnreadWorks, refusal);
            QORHTTPSessionManager::defaultManager()->requestWorkUnreadStatisticsCountSuccessHandler(
                [](const QJsonValue &) {}, [](const HTTPError &) {});
        } else {   // as the settings' "退出登录" ends it
            LVUserSession::signInCompletion([] { LVUserSession::signOut(); });
        }
        QVERIFY(app.waitFor([&] { return landingShows(app) && !LVUserSession::isSignIn(); }));
        QVERIFY(app.waitFor([&] { return app.find(QStringLiteral("随便看看")) != nullptr && !ScreenChanges::isChanging(); }));
        QVERIFY(app.tap(QStringLiteral("随便看看")));
        QVERIFY(app.waitFor([&] { return !landingShows(app) && !ScreenChanges::isChanging(); }));
        QVERIFY(!card || !card->isVisible());
        // The next tap reaches the bar: the workbench tab opens.
        QWidget *workbenchButton = tabs->barView()->buttonWithTag(WorkbenchTab);
        app.tapAt(workbenchButton->mapTo(app.window(), workbenchButton->rect().center()));
        QVERIFY(app.waitFor([&] { return tabs->selectedIndex() == 0; }));

        // The second demo photographer signs in: her workbench shows, with nothing of the card over it.
        signInThroughTheLanding(app, tabs, QStringLiteral("13900139000"), QStringLiteral("654321"));
        if (QTest::currentTestFailed())
            return;
        LVDashBoardView *board = rootOfTab<LVDashBoardViewController>(tabs, 0)->dashBoardView();
        QVERIFY(app.waitFor([&] {
            return LVUserSession::userId() == QStringLiteral("10002")
                   && app.window()->topPresentedViewController() == tabs && !ScreenChanges::isChanging()
                   && board->headerNameLabel()->text() == QStringLiteral("周一帆");
        }));
        QVERIFY(!card);
        QVERIFY(app.window()->findChildren<LVModeOfPaymentViewController *>().isEmpty());
        QVERIFY(!app.find(QStringLiteral("请选择尾款支付方式")));
        app.screenshot(refused ? QStringLiteral("session_refused_under_the_payment_card")
                               : QStringLiteral("session_end_under_the_payment_card"));
        QWidget *ordersButton = tabs->barView()->buttonWithTag(OrdersTab);
        app.tapAt(ordersButton->mapTo(app.window(), ordersButton->rect().center()));
        QVERIFY(app.waitFor([&] { return tabs->selectedIndex() == 1; }));
    }

    // The works list's help popup shown on the first visit lies over the whole window when the server refuses the
    // session: it goes with the list, so the landing's 登录 takes the tap, in the shown window on the real clock.
    void aHelpPopupGoesWithTheSession()
    {
        TestApp app;
        app.useRealTime();
        signIn();
        LVGlobalHelper::setUserDefaultsValue(QStringLiteral("YES"), QString::fromLatin1(kIsShowPCManageGuideView));
        LVTabBarController *tabs = showTabBar(app);
        LVDashBoardView *board = rootOfTab<LVDashBoardViewController>(tabs, 0)->dashBoardView();
        QVERIFY(app.waitFor([&] { return !ScreenChanges::isChanging(); }));
        QVERIFY(app.tap(board->functionButton(LVDashBoardView::WorksTag)));
        QPointer<QORDescriptionView> popup;
        QVERIFY(app.waitFor([&] {
            popup = app.window()->findChild<QORDescriptionView *>();
            return popup && popup->titleLabel() && !ScreenChanges::isChanging();
        }));
        QCOMPARE(popup->titleLabel()->text(), QStringLiteral("作品管理"));

        NotificationCenter::defaultCenter().post(QStringLiteral("HTTP_401_ERROR"));
        QVERIFY(app.waitFor([&] { return landingShows(app) && !ScreenChanges::isChanging(); }));
        QVERIFY(!popup || !popup->isVisible());
        auto *landing = qobject_cast<QORHomeViewController *>(app.window()->topPresentedViewController());
        QVERIFY(landing && landing->logInButton());
        app.screenshot(QStringLiteral("session_refused_under_the_works_help"));
        app.tapAt(landing->logInButton()->mapTo(app.window(), landing->logInButton()->rect().center()));
        QVERIFY(waitForTop<QORSignInViewController>(app));
    }

    // A share screen stays whatever the screens under it do, but not past the account that shared: signed out or
    // refused, it goes unanswered, and the landing's 登录 takes the tap.
    void aShareScreenGoesWithTheSession_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("signed out") << false;
        QTest::newRow("refused by the server") << true;
    }
    void aShareScreenGoesWithTheSession()
    {
        QFETCH(bool, refused);
        TestApp app;
        app.useRealTime();
        signIn();
        showTabBar(app);
        QVERIFY(app.waitFor([&] { return !ScreenChanges::isChanging(); }));
        LVGlobalHelper::shareActionWithPlatformTypes(QString::fromLatin1(ShareClient::Sina), 3, QImage(),
                                                     QStringLiteral("我的主页"), QStringLiteral("欢迎来看看"),
                                                     QStringLiteral("http://example.com/p/10001"), std::nullopt);
        QPointer<QWidget> sheet = app.find(QStringLiteral("分享到新浪微博"));
        QVERIFY(sheet && sheet->isVisible());
        if (refused)
            NotificationCenter::defaultCenter().post(QStringLiteral("HTTP_401_ERROR"));
        else
            LVUserSession::signInCompletion([] { LVUserSession::signOut(); });
        QVERIFY(app.waitFor([&] { return landingShows(app) && !ScreenChanges::isChanging(); }));
        QVERIFY(app.waitFor([&] { return !sheet || !sheet->isVisible(); }));
        QVERIFY(!app.find(QStringLiteral("知道了")));
        auto *landing = qobject_cast<QORHomeViewController *>(app.window()->topPresentedViewController());
        QVERIFY(landing && landing->logInButton());
        app.tapAt(landing->logInButton()->mapTo(app.window(), landing->logInButton()->rect().center()));
        QVERIFY(waitForTop<QORSignInViewController>(app));
    }

    // A refused session is over for the app as well, though its record stays stored until the next sign-in: nothing
    // goes out with its token any more, looking around after 随便看看 keeps the landing away and asks nothing, and
    // what was open over the tabs (an alert with her number, her page's comments) has gone from under the landing.
    // Signing in again, even to the very token that was refused, starts a new session that loads her own.
    void aRefusedSessionSendsNothingMore()
    {
        TestApp app;
        app.useRealTime();
        Filled f = fillEveryTab(app, LeftOpen::NewOrderForm);
        QVERIFY(f.orders && f.centre);

        // Her page's comments open on the home tab, and an alert with her number over everything.
        QVERIFY(tapTab(app, f.tabs, HomeTab));
        // (Shown over her page as its evaluations button shows it.)
        auto *shown = new QORHomePageCommentView;
        shown->setComments(QJsonArray{QJsonObject{{QStringLiteral("customer_name"), QStringLiteral("陈思远")}}});
        shown->showInView(f.home->navigationController()->view());
        QWidget *host = f.home->navigationController()->view();
        QVERIFY(app.waitFor([&] {
            const auto popups = host->findChildren<QORHomePageCommentView *>();
            return !popups.isEmpty() && popups.first()->isVisible() && !ScreenChanges::isChanging();
        }));
        LVGlobalHelper::callPhoneAlert(QStringLiteral("提示"), QStringLiteral("确定拨打:13800138000吗?"),
                                       qint64(13800138000), f.home);
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr && !ScreenChanges::isChanging(); }));

        // The server refuses the session in answer to a count the app asks.
        StandinReply refused = StandinReply::envelope(QStringLiteral("failure"),
                                                      QStringLiteral("身份认证已失效，请重新登陆"));
        refused.status = 401;
        app.server().queueReply(kUnreadWorks, refused);
        QORHTTPSessionManager::defaultManager()->requestWorkUnreadStatisticsCountSuccessHandler(
            [](const QJsonValue &) {}, [](const HTTPError &) {});
        QVERIFY(app.waitFor([&] { return landingShows(app); }));
        QVERIFY(!LVUserSession::isSignIn());
        QCOMPARE(LVUserSession::userInfomationDict().value(QStringLiteral("token")).toByteArray(), kFirstToken);

        const qsizetype sentBefore = app.server().requests().size();
        QVERIFY(app.waitFor([&] { return app.find(QStringLiteral("随便看看")) != nullptr; }));
        QVERIFY(app.tap(QStringLiteral("随便看看")));
        QVERIFY(app.waitFor([&] { return !landingShows(app); }));
        QVERIFY(!app.alert());
        QVERIFY(host->findChildren<QORHomePageCommentView *>().isEmpty());

        for (int tag : {WorkbenchTab, OrdersTab, HomeTab, CentreTab, WorkbenchTab}) {
            QVERIFY(tapTab(app, f.tabs, tag));
            QVERIFY(!app.waitFor([&] { return landingShows(app); }, 800));
            QVERIFY2(shownOf(app, {QStringLiteral("林小满"), QStringLiteral("陈思远")}).isEmpty(),
                     qPrintable(shownOf(app, {QStringLiteral("林小满"), QStringLiteral("陈思远")})));
        }
        app.screenshot(QStringLiteral("session_refused_looking_around"));
        const QList<StandinRequest> sent = app.server().requests();
        for (qsizetype i = sentBefore; i < sent.size(); ++i)
            QVERIFY2(!sent.at(i).hasHeader("X-auth-token"), qPrintable(sent.at(i).path));
        QCOMPARE(LVUserSession::userInfomationDict().value(QStringLiteral("token")).toByteArray(), kFirstToken);

        // She signs in again and the server hands out the same token: her own shows, asked with it.
        signInThroughTheLanding(app, f.tabs, QStringLiteral("13800138000"), QStringLiteral("123456"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(app.waitFor([&] {
            return LVUserSession::isSignIn() && app.window()->topPresentedViewController() == f.tabs;
        }));
        LVDashBoardView *card = f.workbench->dashBoardView();
        QVERIFY(app.waitFor([&] { return card->headerNameLabel()->text() == QStringLiteral("林小满"); }));
        const QList<StandinRequest> again = app.server().requests();
        bool askedWithHerToken = false;
        for (qsizetype i = sent.size(); i < again.size(); ++i)
            askedWithHerToken = askedWithHerToken || again.at(i).header("X-auth-token") == kFirstToken;
        QVERIFY(askedWithHerToken);
    }
};

QTEST_MAIN(TestSessionEnd)
#include "tst_sessionend.moc"
