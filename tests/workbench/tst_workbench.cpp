// The workbench: its count badges and the tab bar's badges they feed, the header card from the session and from the
// server, the balance in cents, and the screens its buttons open with their operation reports.
#include "frame/LVCircleImageView.h"
#include "frame/LVGlobalHelper.h"
#include "orders/QOREvaluationViewController.h"
#include "platform/hud.h"
#include "platform/image.h"
#include "platform/textruns.h"
#include "platform/viewtransform.h"
#include "wallet/LVRealNameViewController.h"
#include "wallet/LVWalletViewController.h"
#include "workbench/LVDashBoardView.h"
#include "workbench/LVDashBoardViewController.h"
#include "workbenchfixture.h"

#include <QJsonArray>

using namespace workbenchfixture;

namespace {

// Drives the workbench page through a TestApp and checks what it shows. Each test signs in (or, in
// one test, does not) and queues server replies under the counts, details and wallet paths. It
// then shows the Main tab bar and inspects the dashboard card, the tab bar's badges, the toast and
// the screens that taps push. The three path constants are both the keys replies are queued under
// and what requestsTo filters on. Replies are queued before showWorkbench, so they are in place
// before the page is shown.
const QString kCounts = QStringLiteral("api/p/user/getMessageCount");
const QString kDetails = QStringLiteral("api/p/user/details");
const QString kWallet = QStringLiteral("api/p/user/wallet");

// The profile editor is another part of the app; a stand-in scene tells where the workbench puts it.
class EditorStandIn : public ViewController
{
    Q_OBJECT
};

// Pointers into the shown tab bar, filled by showWorkbench; each may be null, and card is only
// looked up when page was found.
struct Shown
{
    LVTabBarController *tabs = nullptr;
    LVDashBoardViewController *page = nullptr;
    LVDashBoardView *card = nullptr;
};

// showTabBar already processes events once, so the workbench, the root of tab 0's navigation
// stack, has been built by the time its card is read.
Shown showWorkbench(TestApp &app)
{
    Shown shown;
    shown.tabs = showTabBar(app);
    shown.page = rootOfTab<LVDashBoardViewController>(shown.tabs, 0);
    shown.card = shown.page ? shown.page->dashBoardView() : nullptr;
    return shown;
}

// Builds a counters reply with the three keys the page reads; counts(150, 2, 1) gives workCount
// 150, orderCount 2 and taskCount 1.
QJsonObject counts(qint64 work, qint64 order, qint64 task)
{
    return {{"workCount", work}, {"orderCount", order}, {"taskCount", task}};
}

} // namespace

class TestWorkbench : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every data row, so a HUD or toast left by one row cannot satisfy the next row's
    // waits.
    void init() { HUD::clear(); }

    // Works feed the card's message badge, orders its order badge, and the tab bar's pending label
    // shows orders plus tasks: 2 + 1 gives "3", 120 + 0 gives "99+". The dot shows when either
    // card badge shows, and only badges below "99+" pop. Negative or missing counts read as 0,
    // while the text "7" reads as 7.
    void badges_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("message");   // empty: hidden
        QTest::addColumn<bool>("messagePop");
        QTest::addColumn<QString>("order");
        QTest::addColumn<bool>("orderPop");
        QTest::addColumn<QString>("pending");   // empty: hidden
        QTest::addColumn<bool>("dot");
        QTest::newRow("only tasks: both hidden, pending 3, no dot")
            << counts(0, 0, 3) << "" << false << "" << false << "3" << false;
        QTest::newRow("many works: 99+ without pop, orders 2 with pop")
            << counts(150, 2, 1) << "99+" << false << "2" << true << "3" << true;
        QTest::newRow("many orders: works 5 with pop, pending 99+")
            << counts(5, 120, 0) << "5" << true << "99+" << false << "99+" << true;
        QTest::newRow("negatives count 0") << counts(-4, -2, 2) << "" << false << "" << false << "2" << false;
        QTest::newRow("missing keys count 0") << QJsonObject{{"taskCount", "7"}} << "" << false << "" << false << "7"
                                              << false;
    }
    // The values to compare are read only after the pending label has appeared, which is taken as
    // the sign that the counters reply has been applied.
    void badges()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(QString, message);
        QFETCH(bool, messagePop);
        QFETCH(QString, order);
        QFETCH(bool, orderPop);
        QFETCH(QString, pending);
        QFETCH(bool, dot);
        TestApp app;
        signIn();
        app.server().queueReply(kCounts, StandinReply::success(reply));
        const Shown shown = showWorkbench(app);
        QVERIFY(shown.card);
        // The page must actually have asked for the counters before the wait on the tab bar's
        // label means anything.
        QVERIFY(app.waitFor([&] { return !app.requestsTo(kCounts).isEmpty(); }));
        QORTabBarView *bar = shown.tabs->barView();
        QVERIFY(app.waitFor([&] { return bar->pendCountLabel()->isVisible(); }));
        QCOMPARE(bar->pendCountLabel()->text(), pending);
        QCOMPARE(bar->messageCountView()->isVisible(), dot);
        // Popped state and width are copied when the table is built, so they reflect the card as
        // it stood after the pending label appeared.
        const struct
        {
            QLabel *label;
            QString text;
            bool pop;
            bool popped;
            int width;
        } badges[] = {{shown.card->messageCountLabel(), message, messagePop, shown.card->messageBadgePopped(),
                       shown.card->messageLabelWidth()},
                      {shown.card->orderMessageCountLabel(), order, orderPop, shown.card->orderBadgePopped(),
                       shown.card->orderMessageCountWidth()}};
        // A badge is visible exactly when its expected text is non-empty; hidden badges have
        // nothing more to check.
        for (const auto &badge : badges) {
            QCOMPARE(badge.label->isVisible(), !badge.text.isEmpty());
            if (badge.text.isEmpty())
                continue;
            QCOMPARE(badge.label->text(), badge.text);
            QCOMPARE(badge.popped, badge.pop);
            // Only the "99+" text takes the wide width; every shorter count uses the default one.
            QCOMPARE(badge.width, badge.text == "99+" ? LVDashBoardView::wideBadgeWidth
                                                      : LVDashBoardView::defaultBadgeWidth);
            // The pop ends at full size and opacity.
            QCOMPARE(ViewTransform::of(badge.label)->scale(), 1.0);
            QCOMPARE(ViewTransform::of(badge.label)->opacity(), 1.0);
        }
        // Only one row is captured, the one where both card badges and the dot are shown.
        if (QTest::currentDataTag() == QByteArray("many works: 99+ without pop, orders 2 with pop"))
            app.screenshot(QStringLiteral("workbench_badges"));
    }

    // Each appearance hides both badges until its counters arrive; a "99+" keeps its width for later counts.
    void badgesHideAtEachAppearance()
    {
        // Starts with 150 works, so the message badge shows "99+" at the wide width.
        TestApp app;
        signIn();
        app.server().queueReply(kCounts, StandinReply::success(counts(150, 3, 0)));
        const Shown shown = showWorkbench(app);
        QLabel *works = shown.card->messageCountLabel();
        QVERIFY(app.waitFor([&] { return works->isVisible() && shown.card->orderMessageCountLabel()->isVisible(); }));
        // The 400 ms delay keeps the second counters reply from arriving before the hidden state
        // is checked on return.
        StandinReply late = StandinReply::success(counts(4, 0, 0));
        late.delayMs = 400;
        app.server().queueReply(kCounts, late);
        // Opening and leaving another screen makes the workbench appear a second time, which takes
        // the late reply.
        QVERIFY(app.tap(shown.card->functionButton(LVDashBoardView::EvaluationsTag)));
        QVERIFY(waitForTop<QOREvaluationViewController>(app));
        // Popping without animation lets the reappearance finish within the following
        // processEvents.
        qobject_cast<NavigationController *>(shown.tabs->selectedViewController())->popViewController(false);
        app.processEvents();
        QVERIFY(!works->isVisible());
        QVERIFY(!shown.card->orderMessageCountLabel()->isVisible());
        QVERIFY(app.waitFor([&] { return works->isVisible(); }));
        QCOMPARE(works->text(), QStringLiteral("4"));
        // The width stays wide although "4" alone would take the default width, as the badges test
        // shows.
        QCOMPARE(shown.card->messageLabelWidth(), LVDashBoardView::wideBadgeWidth);
        QVERIFY(!shown.card->orderMessageCountLabel()->isVisible());
    }

    // The session record fills the card at once; the details reply replaces it.
    void cardFromSessionThenServer_data()
    {
        // A blank or null name and a location that is empty after trimming, or is not text, fall
        // back to fixed texts. The identity button shows unless is_verify is 2, the V mark follows
        // is_v, and a non-number is_verify reads as 0.
        QTest::addColumn<QJsonObject>("details");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("identityShown");
        QTest::addColumn<bool>("vShown");
        QTest::addColumn<qint64>("isVerify");
        QTest::newRow("all fields")
            << QJsonObject{{"avatar_url", "{host}/demo/avatars/10001.jpg"}, {"user_name", "林夏"}, {"location", "杭州"},
                           {"fans_count", 12}, {"follow_count", 3}, {"is_verify", 2}, {"is_v", true}}
            << "林夏" << "杭州" << false << true << qint64(2);
        QTest::newRow("blank name, location of spaces, rejected")
            << QJsonObject{{"user_name", ""}, {"location", "   "}, {"is_verify", 3}, {"is_v", false}} << "未填写"
            << "未设置" << true << false << qint64(3);
        QTest::newRow("nulls and wrong types")
            << QJsonObject{{"avatar_url", QJsonValue::Null}, {"user_name", QJsonValue::Null}, {"location", 42},
                           {"is_verify", "x"}}
            << "未填写" << "未设置" << true << false << qint64(0);
    }
    void cardFromSessionThenServer()
    {
        QFETCH(QJsonObject, details);
        QFETCH(QString, name);
        QFETCH(QString, location);
        QFETCH(bool, identityShown);
        QFETCH(bool, vShown);
        QFETCH(qint64, isVerify);
        TestApp app;
        // The session has a null name and a location, so before any reply the card shows the name
        // fallback and the session's location.
        signIn({{"user_name", QVariant::fromValue(nullptr)}, {"location", "上海"}});
        // Only text avatars are rewritten, so the picture is served by the server under its own
        // base URL.
        if (details.value("avatar_url").isString())
            details.insert("avatar_url", details.value("avatar_url").toString().replace(
                                             "{host}/", app.server().baseUrl().toString()));
        StandinReply reply = StandinReply::success(details);
        // The 300 ms delay keeps the session's values on the card long enough for the two checks
        // right after showing.
        reply.delayMs = 300;
        app.server().queueReply(kDetails, reply);
        const Shown shown = showWorkbench(app);
        QCOMPARE(shown.card->headerNameLabel()->text(), QStringLiteral("未填写"));
        QCOMPARE(shown.card->headerAddreeLabel()->text(), QStringLiteral("上海"));
        // The wait is keyed on the location, which differs from the session's value in every row.
        QVERIFY(app.waitFor([&] { return shown.card->headerAddreeLabel()->text() == location; }));
        QCOMPARE(shown.card->headerNameLabel()->text(), name);
        QCOMPARE(shown.card->identityButton()->isVisible(), identityShown);
        QCOMPARE(shown.card->VImageView()->isVisible(), vShown);
        QCOMPARE(shown.page->is_verify(), isVerify);
        // The details request lists exactly these seven fields, in this order.
        const QJsonArray fields = app.requestsTo(kDetails).first().json[QStringLiteral("onlyFields")].toArray();
        QCOMPARE(fields, (QJsonArray{"avatar_url", "user_name", "location", "fans_count", "follow_count", "is_verify",
                                     "is_v"}));
        // Every row has a picture, including the one with a null avatar.
        QVERIFY(shown.card->headerIconImage()->hasImage());
        // The avatar is a circle with a white rim, whatever picture it shows.
        QCOMPARE(shown.card->headerIconImage()->borderWidth(), 2.5);
        QCOMPARE(shown.card->headerIconImage()->borderColor(), QColor(Qt::white));
        if (QTest::currentDataTag() == QByteArray("all fields")) {
            // The avatar replaces the default picture once it has loaded.
            const QImage placeholder = Image::named(QStringLiteral("defaultHeaderImage"), QSize(75, 75)).toImage();
            QVERIFY(app.waitFor([&] { return shown.card->headerIconImage()->image() != placeholder; }));
            app.screenshot(QStringLiteral("workbench_card"));
        } else {
            app.screenshot(QStringLiteral("workbench_card_unverified"));
        }
    }

    void balanceInCents_data()
    {
        QTest::addColumn<QJsonValue>("income");
        QTest::addColumn<QString>("text");
        // Amounts are turned into whole cents before formatting: 0.125 becomes 13 cents, and 1.005
        // becomes 101 cents although its binary value lies just under 1.005. The text "88.5" is
        // parsed as a number and null counts as zero. For 1e20 the number part stays empty.
        QTest::newRow("0.125 rounds half away from zero") << QJsonValue(0.125) << "0.13 元";
        QTest::newRow("zero") << QJsonValue(0) << "0.00 元";
        QTest::newRow("1.005 is not a binary 1.00") << QJsonValue(1.005) << "1.01 元";
        QTest::newRow("text amount") << QJsonValue("88.5") << "88.50 元";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "0.00 元";
        QTest::newRow("0.01") << QJsonValue(0.01) << "0.01 元";
        QTest::newRow("1e20 is too large to hold: no number") << QJsonValue(1e20) << " 元";
    }
    void balanceInCents()
    {
        QFETCH(QJsonValue, income);
        QFETCH(QString, text);
        TestApp app;
        signIn();
        app.server().queueReply(kWallet, StandinReply::success(QJsonObject{{"new_finish_income", income}}));
        const Shown shown = showWorkbench(app);
        QVERIFY(app.waitFor([&] { return shown.card->balanceLabel()->text() == text; }));
        // The label is built from two runs: the amount in 35 px, then the unit in 17 px, even when
        // the amount is empty.
        const QList<TextRun> runs = shown.card->balanceLabel()->runs();
        QCOMPARE(runs.size(), 2);
        QCOMPARE(runs.at(0).font.pixelSize(), 35);
        QCOMPARE(runs.at(1).text, QStringLiteral(" 元"));
        QCOMPARE(runs.at(1).font.pixelSize(), 17);
    }

    // A failed request shows its text and changes nothing on the page.
    void failuresOnlyToast_data()
    {
        // A dropped reply shows a network text of its own, while a refused one shows the server's
        // message.
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<QString>("toast");
        QTest::newRow("details refused") << kDetails << false << "资料暂不可用";
        QTest::newRow("wallet on a dead network") << kWallet << true << "网络不给力";
        QTest::newRow("counters refused") << kCounts << false << "资料暂不可用";
    }
    void failuresOnlyToast()
    {
        QFETCH(QString, path);
        QFETCH(bool, dropped);
        QFETCH(QString, toast);
        TestApp app;
        signIn({{"user_name", "林夏"}});
        app.server().queueReply(path, dropped ? StandinReply::dropped() : StandinReply::failure("资料暂不可用"));
        const Shown shown = showWorkbench(app);
        QVERIFY(app.waitFor([&] { return app.toast() == toast; }));
        // Each path checks that the one field its reply would have filled keeps its prior value:
        // the session name, a zero balance, or a hidden works badge.
        if (path == kDetails)
            QCOMPARE(shown.card->headerNameLabel()->text(), QStringLiteral("林夏"));
        if (path == kWallet)
            QCOMPARE(shown.card->balanceLabel()->text(), QStringLiteral("0.00 元"));
        if (path == kCounts)
            QVERIFY(!shown.card->messageCountLabel()->isVisible());
    }

    void targets_data()
    {
        // Tags 1 to 7 and 137 are the card's tagged controls; 0 stands for the wallet area, which
        // is found directly. Code is the operation type reported to the statistics path.
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("code");   // empty: none reported
        QTest::newRow("1 orders") << 1 << "LVOrderManagementViewController" << "20003";
        QTest::newRow("2 schedule") << 2 << "ScheduleManagementViewController" << "20005";
        QTest::newRow("3 sets") << 3 << "QORSetManagementController" << "20006";
        QTest::newRow("4 customers") << 4 << "QORCustomerManagementController" << "";
        QTest::newRow("5 works") << 5 << "QORProductionsManageController" << "20004";
        QTest::newRow("6 evaluations") << 6 << "QOREvaluationViewController" << "";
        QTest::newRow("7 profile editor") << 7 << "EditorStandIn" << "20001";
        QTest::newRow("137 real-name state") << 137 << "LVRealNameViewController" << "";
        QTest::newRow("balance area: wallet") << 0 << "LVWalletViewController" << "20002";
    }
    void targets()
    {
        QFETCH(int, tag);
        QFETCH(QString, screen);
        QFETCH(QString, code);
        // The EditInformation scene is registered so that the edit target builds an EditorStandIn,
        // which the table names by class.
        Storyboard::registerScene(QStringLiteral("EditInformation"), QStringLiteral("EditInformation"),
                                  [] { return static_cast<ViewController *>(new EditorStandIn); });
        TestApp app;
        signIn();
        // The demo photographer is verified, which hides the real-name button as soon as the card's details reply
        // arrives: an unverified account keeps it in place whenever the reply comes.
        app.server().queueReply(kDetails, StandinReply::success(QJsonObject{{"is_verify", 0}}));
        const Shown shown = showWorkbench(app);
        // Waiting for the details request and then processing events lets the reply with is_verify
        // 0 be applied, so the control tagged 137 stays in place for the tap.
        QVERIFY(app.waitFor([&] { return !app.requestsTo(kDetails).isEmpty(); }));
        app.processEvents();
        QWidget *control = tag == 0 ? shown.card->wallerView()
                                    : ViewTags::viewWithTag(shown.card, tag);
        QVERIFY(control);
        QVERIFY(app.tap(control));
        QVERIFY(app.waitFor([&] { return app.topViewController()->className() == screen; }));
        ViewController *top = app.topViewController();
        // Every target hides the bottom bar and is pushed onto the workbench's own navigation
        // stack.
        QVERIFY(top->hidesBottomBarWhenPushed());
        QVERIFY(app.waitFor([&] { return shown.tabs->isTabBarHidden(); }));
        QCOMPARE(top->navigationController(), shown.page->navigationController());
        // Processing events once more after the expected code arrives gives any extra workbench
        // report time to show up before the count below.
        QVERIFY(app.waitFor([&] { return code.isEmpty() || reportedCodes(app).contains(code); }));
        app.processEvents();
        // The screens opened may report their own operations; of the workbench's, only this target's went out.
        QStringList workbenchCodes;
        // The workbench's codes in the table all start with "2000", so this keeps exactly those.
        for (const QString &reported : reportedCodes(app))
            if (reported.startsWith(QStringLiteral("2000")))
                workbenchCodes << reported;
        QCOMPARE(workbenchCodes, code.isEmpty() ? QStringList() : QStringList{code});
    }

    void identityGivesTheCheckState_data()
    {
        // is_verify maps to the real-name screen's check state: 3 gives -1, 2 gives 1, and both 1
        // and 0 give 0.
        QTest::addColumn<qint64>("isVerify");
        QTest::addColumn<int>("checkState");
        QTest::newRow("rejected") << qint64(3) << -1;
        QTest::newRow("verified") << qint64(2) << 1;
        QTest::newRow("under review") << qint64(1) << 0;
        QTest::newRow("not verified") << qint64(0) << 0;
    }
    void identityGivesTheCheckState()
    {
        QFETCH(qint64, isVerify);
        QFETCH(int, checkState);
        TestApp app;
        signIn();
        // Instead of a queued reply, the server's stored account is changed; the wait below shows
        // the details reply then carries this is_verify.
        app.server().store().updateAccount(me, {{"is_verify", isVerify}});
        const Shown shown = showWorkbench(app);
        QVERIFY(app.waitFor([&] { return shown.page->is_verify() == isVerify && !app.requestsTo(kDetails).isEmpty(); }));
        app.processEvents();
        // A verified account hides the button; the page still knows what it would hand on.
        if (shown.card->identityButton()->isVisible())
            QVERIFY(app.tap(shown.card->identityButton()));
        else
            shown.page->pushToViewControllerWithTag(LVDashBoardView::IdentityTag);
        // Either way the page hands its is_verify on as the real-name screen's check state.
        auto *realName = waitForTop<LVRealNameViewController>(app);
        QVERIFY(realName);
        QCOMPARE(realName->checkState(), checkState);
    }

    // Signed out the page shows its fallbacks and asks nothing, so no refusal brings the landing back.
    void signedOutAsksNothing()
    {
        // No signIn here, so the page has no session.
        TestApp app;
        const Shown shown = showWorkbench(app);
        // Advancing the clock by 1000 ms gives any delayed or timed request the chance to go out
        // before the checks.
        app.advance(1000);
        app.processEvents();
        for (const QString &path : {kCounts, kDetails, kWallet})
            QVERIFY2(app.requestsTo(path).isEmpty(), qPrintable(path));
        // With no session and no replies, the card shows the name and location fallbacks and a
        // zero balance.
        QCOMPARE(shown.card->headerNameLabel()->text(), QStringLiteral("未填写"));
        QCOMPARE(shown.card->headerAddreeLabel()->text(), QStringLiteral("未设置"));
        QCOMPARE(shown.card->balanceLabel()->text(), QStringLiteral("0.00 元"));
    }

    // The editor goes onto the stack of whatever screen shows, here the orders tab.
    void editorGoesOnTheVisibleStack()
    {
        // Registered as in targets, so the edit target builds an EditorStandIn.
        Storyboard::registerScene(QStringLiteral("EditInformation"), QStringLiteral("EditInformation"),
                                  [] { return static_cast<ViewController *>(new EditorStandIn); });
        TestApp app;
        signIn();
        const Shown shown = showWorkbench(app);
        // Switching to tab 1 before the push makes the orders tab's stack the visible one.
        shown.tabs->setSelectedIndex(1);
        app.processEvents();
        shown.page->pushToViewControllerWithTag(LVDashBoardView::EditTag);
        auto *editor = waitForTop<EditorStandIn>(app);
        QVERIFY(editor);
        QCOMPARE(editor->navigationController(), shown.tabs->selectedViewController());
        // The editor is not on the workbench's own stack, although it was the workbench page that
        // asked for the push.
        QVERIFY(editor->navigationController() != shown.page->navigationController());
    }
};

QTEST_MAIN(TestWorkbench)
#include "tst_workbench.moc"
