// The personal centre in the "me" tab: the unread total on the messages row and the tab bar, the header with its
// fallbacks, stretch and avatar flight, where each row and header item leads, and recommending the app.
#include "frame/LVGlobalHelper.h"
#include "frame/QORAttentionViewController.h"
#include "frame/QORNotifTipView.h"
#include "profile/LVInfomationModel.h"
#include "profile/QOREditInformationController.h"
#include "profile/QORFollowViewController.h"
#include "profile/QORHomePageController.h"
#include "frame/LVSettingTableViewController.h"
#include "frame/QORProblemViewController.h"
#include "frame/QORTabBarView.h"
#include "platform/clock.h"
#include "platform/feedbackviewcontroller.h"
#include "platform/hud.h"
#include "platform/share.h"
#include "platform/viewtransform.h"
#include "platform/webview.h"
#include "profile/QORIndividualCenterController.h"
#include "profile/QORIndividualHeaderView.h"
#include "frame/QORRoundImageView.h"
#include "wallet/QORStatisticsViewController.h"
#include "workbench/LVMyMessagesTableViewController.h"
#include "workbench/LVThumbTableViewController.h"
#include "works/library/QORShareView.h"
#include "../workbench/workbenchfixture.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

using namespace workbenchfixture;

namespace {

// The unread-count path. Counting requests to it is how the helpers tell when the bar or the
// centre has asked again.
const QString kUnread = QStringLiteral("api/p/user/notify/unread/count");
const QString kDetails = QStringLiteral("api/p/user/details");
// The likes count comes from its own request, separate from the account details.
const QString kFavour = QStringLiteral("api/p/work/all/favor/count");

// What showCentre finds after selecting the fifth tab, kept together so the helpers below can
// reach the tab bar, its navigation stack and the centre.
struct Shown
{
    LVTabBarController *tabs = nullptr;
    NavigationController *navigation = nullptr;
    QORIndividualCenterController *centre = nullptr;
};

// The tab bar with the personal centre's tab selected, after the bar's own first count.
Shown showCentre(TestApp &app, const std::function<void()> &beforeSelecting = {})
{
    Shown shown;
    shown.tabs = showTabBar(app);
    // The bar counts once, and the workbench in the first tab reads the account.
    app.waitFor([&] { return app.requestsTo(kUnread).size() == 1 && !app.requestsTo(kDetails).isEmpty(); });
    app.advance(100);
    // The callback runs before the tab is selected, so replies it queues are consumed by the
    // centre's first requests and not by the bar's earlier ones.
    if (beforeSelecting)
        beforeSelecting();
    // The centre sits at index 4, the fifth tab.
    shown.tabs->setSelectedIndex(4);
    app.processEvents();
    // The menu's glyphs come a moment after the rows.
    app.advance(200);
    shown.navigation = qobject_cast<NavigationController *>(shown.tabs->selectedViewController());
    // The centre is looked up as the root of tab 4, not taken from the navigation's top.
    shown.centre = rootOfTab<QORIndividualCenterController>(shown.tabs, 4);
    return shown;
}

// Away to another tab and back: the centre appears again and asks again.
void comeBack(TestApp &app, Shown &shown)
{
    // The count is taken before switching, so the wait below passes only on the one new request
    // made when the centre reappears.
    const qsizetype before = app.requestsTo(kUnread).size();
    // Index 1 is only a place to leave to; switching back to 4 makes the centre appear again.
    shown.tabs->setSelectedIndex(1);
    app.processEvents();
    shown.tabs->setSelectedIndex(4);
    app.waitFor([&] { return app.requestsTo(kUnread).size() == before + 1; });
    app.advance(50);
}

bool landingShows(TestApp &app)
{
    // The landing is recognised by class name on the window's topmost presented controller,
    // whichever navigation holds it.
    ViewController *top = app.window()->topPresentedViewController();
    return top && top->isKindOfClass("QORHomeViewController");
}

bool tapRow(TestApp &app, Shown &shown, int section, int row)
{
    // The row is scrolled into view without animation first, because a cell off screen may not
    // take the tap.
    shown.centre->tableView()->scrollToRowAtIndexPath(IndexPath{section, row}, TableView::ScrollPosition::None, false);
    app.processEvents();
    const bool tapped = app.tap(shown.centre->menuCell(section, row));
    // The 400 ms advance lets a push or a sheet finish before the caller inspects the result.
    app.advance(400);
    return tapped;
}

} // namespace

class TestPersonalCentre : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function, clearing the HUD, the share client's recorded posts and the
    // web view backend, which persist across tests in one process.
    void init()
    {
        HUD::clear();
        ShareClient::_reset();
        WebView::setDefaultBackend(WebView::Backend::Light);
    }

    void unreadTotalOnTheRowAndTheTabBar()
    {
        TestApp app;
        signIn();
        Shown shown = showCentre(app, [&] {
            // Queued before the tab is selected, so it answers the centre's first count: 90 + 4 +
            // 5 = 99.
            app.server().queueReply(kUnread, StandinReply::success(QJsonObject{{"favorCount", 90}, {"followMsgCount", 4},
                                                                               {"sysMsgCount", 5}}));
        });
        QVERIFY(shown.centre);
        QLabel *badge = shown.centre->messageCountLabel();
        QVERIFY(app.waitFor([&] { return badge->isVisible(); }));
        // 99 still fits, so the badge shows the exact number.
        QCOMPARE(badge->text(), QStringLiteral("99"));
        // 18 is the badge width for texts below 100.
        QCOMPARE(shown.centre->messageCountLabelConstraint(), 18);
        // The tab bar receives the same total as the row's badge.
        QCOMPARE(shown.tabs->barView()->individualCount(), qint64(99));
        QORIndividualHeaderView *header = shown.centre->headerView();
        QVERIFY(app.waitFor([&] { return header->nicknameLabel()->text() == QStringLiteral("林小满")
                                         && !header->headerImageView()->isRounding(); }));
        app.advance(200);
        QVERIFY(app.waitFor([&] { return !header->headerImageView()->isRounding(); }));
        app.screenshot(QStringLiteral("profile_personal_centre_badge"));

        // From 100 on "99+", 7 pt wider; back under 100 the badge narrows again.
        const QList<std::tuple<QJsonObject, QString, int, qint64>> steps{
            {{{"favorCount", 100}, {"followMsgCount", 0}, {"sysMsgCount", 0}}, "99+", 25, 100},
            {{{"favorCount", 2}, {"followMsgCount", 2}, {"sysMsgCount", 1}}, "5", 18, 5},
            // Null and missing counts count 0.
            {{{"favorCount", QJsonValue()}, {"sysMsgCount", 3}}, "3", 18, 3},
        };
        // Each reply is queued before comeBack, so the reappearing centre consumes it.
        for (const auto &[datas, text, width, total] : steps) {
            app.server().queueReply(kUnread, StandinReply::success(datas));
            comeBack(app, shown);
            const QString expected = text;
            QVERIFY(app.waitFor([&] { return badge->text() == expected; }));
            // The width constraint and the laid-out width must agree, so the badge narrows again
            // after "99+".
            QCOMPARE(shown.centre->messageCountLabelConstraint(), width);
            QCOMPARE(badge->width(), width);
            QCOMPARE(shown.tabs->barView()->individualCount(), total);
        }

        // Nothing unread: no badge, and 0 for the tab bar.
        app.server().queueReply(kUnread, StandinReply::success(QJsonObject{{"favorCount", 0}, {"followMsgCount", 0},
                                                                           {"sysMsgCount", 0}}));
        comeBack(app, shown);
        QVERIFY(app.waitFor([&] { return badge->isHidden(); }));
        QCOMPARE(shown.tabs->barView()->individualCount(), qint64(0));

        // A refusal shows its text; a broken connection changes nothing.
        app.server().queueReply(kUnread, StandinReply::success(QJsonObject{{"sysMsgCount", 7}}));
        // A non-zero count is set first, so the two replies after it can show that they leave it
        // alone.
        comeBack(app, shown);
        QVERIFY(app.waitFor([&] { return badge->text() == QStringLiteral("7"); }));
        // A refused request surfaces the server's message as a toast.
        app.server().queueReply(kUnread, StandinReply::failure(QStringLiteral("消息服务维护中")));
        comeBack(app, shown);
        QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("消息服务维护中"); }));
        // A dropped connection shows no badge change: the 7 from before stays, on the row and on
        // the tab bar.
        app.server().queueReply(kUnread, StandinReply::dropped());
        comeBack(app, shown);
        app.advance(200);
        QCOMPARE(badge->text(), QStringLiteral("7"));
        QVERIFY(badge->isVisible());
        QCOMPARE(shown.tabs->barView()->individualCount(), qint64(7));
    }

    void header_data()
    {
        QTest::addColumn<QJsonObject>("account");
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<QString>("area");
        QTest::addColumn<bool>("mark");
        // Rows without a fans_count get 12 in header(); rows with one expect their own text.
        QTest::addColumn<QString>("fans");   // 12 unless the row sends its own
        // A nickname of only whitespace counts as unset and shows the nickname fallback. is_v 2
        // shows the mark, while 0 and null hide it.
        QTest::newRow("a nickname of one space") << QJsonObject{{"user_name", " "}, {"location", "杭州"}, {"is_v", 2}}
                                                 << QStringLiteral("昵称:未设置") << QStringLiteral("杭州") << true << "12";
        QTest::newRow("an empty area") << QJsonObject{{"user_name", "林小满"}, {"location", ""}, {"is_v", 0}}
                                       << QStringLiteral("林小满") << QStringLiteral("地区:未设置") << false << "12";
        // Null in every field gives both fallbacks, no mark and "0" fans.
        QTest::newRow("null fields") << QJsonObject{{"user_name", QJsonValue()}, {"location", QJsonValue()},
                                                    {"is_v", QJsonValue()}, {"fans_count", QJsonValue()}}
                                     << QStringLiteral("昵称:未设置") << QStringLiteral("地区:未设置") << false << "0";
        // Counts are counts: never below 0, no number for one too large to hold.
        const QJsonObject named{{"user_name", "林小满"}, {"location", "杭州"}, {"is_v", 0}};
        const QList<std::pair<const char *, std::pair<QJsonValue, QString>>> counts{
            {"a count below 0", {-5, "0"}}, {"a count too large to hold", {1e19, ""}}, {"NaN", {"NaN", ""}}};
        for (const auto &[tag, count] : counts) {
            QJsonObject account = named;
            account.insert("fans_count", count.first);
            QTest::newRow(tag) << account << QStringLiteral("林小满") << QStringLiteral("杭州") << false << count.second;
        }
    }

    void header()
    {
        QFETCH(QJsonObject, account);
        QFETCH(QString, nickname);
        QFETCH(QString, area);
        QFETCH(bool, mark);
        QFETCH(QString, fans);
        TestApp app;
        signIn();
        QJsonObject changed = account;
        // fans_count is added only when the row lacks one, so rows that test odd counts keep
        // theirs. follow_count 3 is always set.
        if (!changed.contains("fans_count"))
            changed.insert("fans_count", 12);
        changed.insert("follow_count", 3);
        // The account is changed on the server's store before anything is shown, so the centre's
        // first details request reads it.
        app.server().store().updateAccount(me, changed);
        qsizetype detailsBefore = 0;
        Shown shown = showCentre(app, [&] {
            // The details count is taken just before selection, so the wait below sees the
            // centre's own request and not the workbench's.
            detailsBefore = app.requestsTo(kDetails).size();
            // A negative likes count is shown as "0".
            app.server().queueReply(kFavour, StandinReply::success(QJsonObject{{"count", -3}}));
        });
        QORIndividualHeaderView *header = shown.centre->headerView();
        QVERIFY(header);
        QVERIFY(app.waitFor([&] { return app.requestsTo(kDetails).size() > detailsBefore
                                         && header->followLabel()->text() == QStringLiteral("3")
                                         && header->praiseLabel()->text() == QStringLiteral("0"); }));
        // The centre's details request asks only for these six fields, in this order.
        QCOMPARE(app.requestsTo(kDetails).last().json.toObject().value("onlyFields").toArray(),
                 QJsonArray({"avatar_url", "user_name", "location", "fans_count", "follow_count", "is_v"}));
        QCOMPARE(header->nicknameLabel()->text(), nickname);
        QCOMPARE(header->locationLabel()->text(), area);
        QCOMPARE(header->isVIPCount()->isVisible(), mark);
        QCOMPARE(header->praiseLabel()->text(), QStringLiteral("0"));
        QCOMPARE(header->followLabel()->text(), QStringLiteral("3"));
        QCOMPARE(header->fansLabel()->text(), fans);
        // The centre hides the navigation bar and draws its own 175-pt header instead.
        QVERIFY(shown.navigation->isNavigationBarHidden());
        QCOMPARE(header->height(), 175);
        QCOMPARE(header->editINformationButton()->text(), QString(QChar(0xE92F)) + QStringLiteral(" 编辑资料"));
    }

    void headerRepliesThatChangeNothing_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<QString>("toast");
        // Each row is a details reply that must leave the header as it was: an array instead of an
        // account, a refusal, or a dropped connection. The expected toast is empty when none is
        // checked.
        QTest::newRow("not an account") << StandinReply::success(QJsonArray{1, 2}) << QString();
        QTest::newRow("a refusal") << StandinReply::failure(QStringLiteral("账号异常")) << QStringLiteral("账号异常");
        QTest::newRow("a broken connection") << StandinReply::dropped() << QStringLiteral("网络不给力");
    }

    void headerRepliesThatChangeNothing()
    {
        QFETCH(StandinReply, reply);
        QFETCH(QString, toast);
        TestApp app;
        signIn();
        // The likes reply is queued before showCentre, so the centre's first likes request gets
        // 12.
        app.server().queueReply(kFavour, StandinReply::success(QJsonObject{{"count", 12}}));
        Shown shown = showCentre(app);
        QORIndividualHeaderView *header = shown.centre->headerView();
        // The first likes come in their own reply, which may come after the account's.
        QVERIFY(app.waitFor([&] {
            return header->nicknameLabel()->text() == QStringLiteral("林小满")
                   && header->praiseLabel()->text() == QStringLiteral("12");
        }));
        // The orders tab reads no account, so the reply is the centre's when it comes back.
        app.server().queueReply(kDetails, reply);
        // The second likes request is dropped, so the likes label must keep its 12 as well.
        app.server().queueReply(kFavour, StandinReply::dropped());
        const QString likes = header->praiseLabel()->text();
        comeBack(app, shown);
        if (!toast.isEmpty())
            QVERIFY(app.waitFor([&] { return app.toast() == toast; }));
        // Two likes requests, one from showCentre and one from comeBack, show that the second
        // round of replies has been consumed.
        QVERIFY(app.waitFor([&] { return app.requestsTo(kFavour).size() == 2; }));
        app.advance(200);
        QCOMPARE(header->nicknameLabel()->text(), QStringLiteral("林小满"));
        QCOMPARE(header->praiseLabel()->text(), likes);
    }

    void pullStretchesAndTheAvatarFliesBack()
    {
        TestApp app;
        signIn();
        Shown shown = showCentre(app);
        QORIndividualHeaderView *header = shown.centre->headerView();
        QVERIFY(app.waitFor([&] { return header->nicknameLabel()->text() == QStringLiteral("林小满"); }));
        TableView *table = shown.centre->tableView();
        const int w = table->width();
        // At rest the background frame fills the header: full table width, 175 high.
        QCOMPARE(header->backgroundFrame(), QRect(0, 0, w, 175));
        // A pull of 40 pt, shown as a negative content offset.
        table->setContentOffset(QPointF(0, -40));
        app.processEvents();
        // A pull of 40 raises the top by 40 and widens by 20 on each side: 175 + 40 = 215 high, w
        // + 40 wide.
        QCOMPARE(header->backgroundFrame(), QRect(-20, -40, w + 40, 215));
        // The picture covers the gap above the header, from the table's top.
        QCOMPARE(header->backImageView()->geometry().top(), 0);
        QCOMPARE(header->backImageView()->height(), 215);
        app.screenshot(QStringLiteral("profile_personal_centre_pulled"));
        // Releasing restores the rest frame exactly.
        table->setContentOffset(QPointF(0, 0));
        app.processEvents();
        QCOMPARE(header->backgroundFrame(), QRect(0, 0, w, 175));

        QORRoundImageView *avatar = header->headerImageView();
        // Positions are taken before the tap, so after the flight the avatar and the mark can be
        // checked against where they started.
        const QPoint avatarPos = avatar->pos();
        const QPoint markPos = header->isVIPCount()->pos();
        QVERIFY(app.tap(avatar));
        // 1000 ms lets the avatar's animation run through.
        app.advance(1000);
        QCOMPARE(avatar->pos(), avatarPos);
        QCOMPARE(header->isVIPCount()->pos(), markPos);
        for (QWidget *view : {static_cast<QWidget *>(avatar), header->isVIPCount()}) {
            // Both views end with an identity transform, so no scale or offset is left behind.
            QVERIFY(ViewTransform::of(view)->isIdentity());
        }
        // Tapping the avatar pushes nothing.
        QCOMPARE(shown.navigation->viewControllers().size(), 1);
    }

    void rowsLeadToTheirScreens_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("code");
        // Each row gives a menu section and row, the class of the screen pushed, and the analytics
        // code its tap reports. An empty code means that row reports none.
        QTest::newRow("发现") << 0 << 0 << "LVDiscoveryViewController" << "";
        QTest::newRow("我的消息") << 1 << 0 << "LVMyMessagesTableViewController" << "51011";
        QTest::newRow("我的积分") << 1 << 1 << "QORIntegralViewController" << "50007";
        QTest::newRow("统计") << 1 << 2 << "QORStatisticsViewController" << "";
        QTest::newRow("使用帮助") << 2 << 1 << "QORProblemViewController" << "50010";
        QTest::newRow("意见反馈") << 3 << 0 << "FeedbackViewController" << "50011";
        QTest::newRow("设置") << 3 << 1 << "LVSettingTableViewController" << "50012";
    }

    void rowsLeadToTheirScreens()
    {
        QFETCH(int, section);
        QFETCH(int, row);
        QFETCH(QString, screen);
        QFETCH(QString, code);
        TestApp app;
        signIn();
        Shown shown = showCentre(app);
        app.advance(200);
        // The label tagged 1 in each cell shows the menu entry's icon, one code point taken from
        // the static menu() table.
        QCOMPARE(qobject_cast<QLabel *>(ViewTags::viewWithTag(shown.centre->menuCell(section, row)->contentView(), 1))->text(),
                 QString::fromUcs4(&QORIndividualCenterController::menu().at(section).at(row).icon, 1));
        QVERIFY(tapRow(app, shown, section, row));
        ViewController *top = shown.navigation->topViewController();
        QCOMPARE(top->className(), screen);
        // Every pushed screen hides the tab bar; both the flag and the bar's visibility are
        // checked.
        QVERIFY(top->hidesBottomBarWhenPushed());
        QVERIFY(!shown.tabs->tabBar()->isVisible());
        // For rows without a code, none of the menu's codes may have been reported, not just this
        // row's.
        if (code.isEmpty()) {
            app.advance(200);
            for (const auto &group : QORIndividualCenterController::menu())
                for (const auto &item : group)
                    QVERIFY2(item.code.isEmpty() || !reportedCodes(app).contains(item.code), qPrintable(item.code));
        } else
            QVERIFY(app.waitFor([&] { return reportedCodes(app).contains(code); }));
    }

    void headerItems_data()
    {
        QTest::addColumn<int>("tag");
        // Follow opens its own list, fans and likes open the notices list of kind 1 and 0, and
        // another tag opens nothing.
        QTest::addColumn<int>("kind");   // the notices list it opens; -1 none, -2 the follow list
        QTest::newRow("follow count") << 10 << -2;
        QTest::newRow("fans count") << 11 << 1;
        QTest::newRow("likes count") << 12 << 0;
        QTest::newRow("another tag") << 13 << -1;
    }

    void headerItems()
    {
        QFETCH(int, tag);
        QFETCH(int, kind);
        TestApp app;
        signIn();
        Shown shown = showCentre(app);
        QORIndividualHeaderView *header = shown.centre->headerView();
        // A tag with no button of its own, like 13, is sent straight to the header's click
        // handler, so its no-op branch is also exercised.
        if (QPushButton *button = header->countButton(tag))
            QVERIFY(app.tap(button));
        else
            header->rightBottomBtnClicked(tag);
        app.advance(400);
        auto *list = qobject_cast<LVThumbTableViewController *>(shown.navigation->topViewController());
        // The follow list is a different class from the notices list, so it is checked on its own
        // and the test ends.
        if (kind == -2) {
            auto *follow = qobject_cast<QORFollowViewController *>(shown.navigation->topViewController());
            QVERIFY(follow);
            QVERIFY(follow->hidesBottomBarWhenPushed());
            return;
        }
        if (kind < 0) {
            // An unknown tag leaves the navigation stack at just the centre.
            QCOMPARE(shown.navigation->viewControllers().size(), 1);
            return;
        }
        QVERIFY(list);
        // The notices list's type is the kind from the row.
        QCOMPARE(list->messageType(), uint(kind));
        QVERIFY(list->hidesBottomBarWhenPushed());
    }

    void editButtonOpensTheEditor()
    {
        TestApp app;
        signIn();
        Shown shown = showCentre(app);
        QVERIFY(app.tap(shown.centre->headerView()->editINformationButton()));
        app.advance(400);
        auto *editor = qobject_cast<QOREditInformationController *>(shown.navigation->topViewController());
        QVERIFY(editor);
        QVERIFY(editor->hidesBottomBarWhenPushed());
        // Opening the editor reports its own analytics code.
        QVERIFY(app.waitFor([&] { return reportedCodes(app).contains(QStringLiteral("50013")); }));
    }

    void recommendingTheApp()
    {
        TestApp app;
        signIn();
        Shown shown = showCentre(app);
        // Section 2 row 0 opens a share sheet instead of pushing a screen.
        QVERIFY(tapRow(app, shown, 2, 0));
        QORShareView *sheet = app.window()->findChild<QORShareView *>();
        QVERIFY(sheet);
        // The sheet either has no bind button or keeps it hidden when recommending the app.
        QVERIFY(!sheet->bindButton() || !sheet->bindButton()->isVisible());
        QVERIFY(app.waitFor([&] { return reportedCodes(app).contains(QStringLiteral("50009")); }));
        app.screenshot(QStringLiteral("profile_personal_centre_recommend"));
        // Platform button 1 is the one whose post must name the wxsession platform.
        QVERIFY(app.tap(sheet->platformButton(1)));
        app.advance(600);
        QVERIFY(app.waitFor([] { return !ShareClient::shared().posts().isEmpty(); }));
        const ShareClient::Post post = ShareClient::shared().posts().last();
        QCOMPARE(post.platform, QStringLiteral("wxsession"));
        QCOMPARE(post.title, QStringLiteral("LumvaneAPP"));
        QCOMPARE(post.description, QStringLiteral("我觉得Lumvane很不错，想推荐给你用哦~"));
        // The shared image is compared by size with the bundled logo resource.
        QCOMPARE(post.image.size(), QImage(QStringLiteral(":/images/logo.png")).size());
        QString host = app.server().baseUrl().toString();
        // chop(1) drops the base URL's last character before a path that starts with a slash is
        // appended.
        host.chop(1);
        QCOMPARE(ShareClient::shared().settingsFor(QStringLiteral("wxsession")).url,
                 host + QStringLiteral("/plaza/work/lead/305"));
        app.advance(300);
        // Recommending the app sends no share-statistics request.
        QVERIFY(app.requestsTo(QStringLiteral("api/statistics/user/series/app/share")).isEmpty());
    }

    // Looking around after signing out, on the real clock: the centre under the landing asks nothing without a
    // session, so no answer of the server, however quick or slow, brings the landing back; the header shows its
    // fallbacks.
    void lookingAroundAfterSigningOut_data()
    {
        QTest::addColumn<int>("delayMs");
        // Each row sets how late the queued 401 replies arrive: at once, or after one second.
        QTest::newRow("401s answered at once") << 0;
        QTest::newRow("401s answered after 1 s") << 1000;
    }

    void lookingAroundAfterSigningOut()
    {
        QFETCH(int, delayMs);
        TestApp app;
        // This test runs on the real clock with real animations. The scope guard restores manual
        // time and instant animations even when a QVERIFY returns early.
        Clock::setManual(false);
        Animations::setInstant(false);
        const auto manualAgain = qScopeGuard([] {
            Animations::setInstant(true);
            Clock::setManual(true);
        });
        signIn();
        LVTabBarController *tabs = showTabBar(app);
        tabs->setSelectedIndex(4);
        auto *centre = rootOfTab<QORIndividualCenterController>(tabs, 4);
        QVERIFY(centre);
        QORIndividualHeaderView *header = centre->headerView();
        // The wait is for the fully loaded header, badge and likes, so the fallbacks checked later
        // are a real change from signed-in values.
        QVERIFY(app.waitFor([&] {
            return header->nicknameLabel()->text() == QStringLiteral("林小满") && centre->messageCountLabel()->isVisible()
                   && header->praiseLabel()->text() != QStringLiteral("0");
        }));

        // Row 3,1 is the settings screen, which holds the sign-out control.
        centre->tableView()->scrollToRowAtIndexPath(IndexPath{3, 1}, TableView::ScrollPosition::None, false);
        app.processEvents();
        QVERIFY(app.tap(centre->menuCell(3, 1)));
        QVERIFY(app.waitFor([&] { return app.find(QStringLiteral("退出登录")) != nullptr; }));
        // With a delay of 0 nothing is queued, so the server's normal replies stand.
        if (delayMs > 0) {
            // The server ends the session at once: whatever it is asked from now on, it answers late with a 401,
            // also what the centre asks while it comes back under the landing with the old token.
            for (const QString &path : {kDetails, kUnread, kFavour}) {
                // Three 401 replies per path cover repeated requests while the centre comes back
                // under the landing.
                for (int i = 0; i < 3; ++i) {
                    StandinReply expired = StandinReply::envelope(QStringLiteral("failure"),
                                                                  QStringLiteral("身份认证已失效，请重新登陆"));
                    expired.status = 401;
                    expired.delayMs = delayMs;
                    app.server().queueReply(path, expired);
                }
            }
        }
        // Only requests made after this index, from the sign-out on, are checked for the header
        // below.
        const qsizetype before = app.server().requests().size();
        QVERIFY(app.tap(QStringLiteral("退出登录")));
        QVERIFY(app.waitFor([&] { return landingShows(app) && !LVUserSession::isSignIn(); }));
        QVERIFY(app.waitFor([&] { return app.find(QStringLiteral("随便看看")) != nullptr; }));
        QVERIFY(app.tap(QStringLiteral("随便看看")));
        // Choosing to look around dismisses the landing and returns to the centre.
        QVERIFY(app.waitFor([&] { return !landingShows(app); }));

        // The landing stays away, also after the slow answers.
        QVERIFY(!app.waitFor([&] { return landingShows(app); }, delayMs + 1500));
        QVERIFY(app.toast() != QStringLiteral("身份认证已失效，请重新登陆"));
        QCOMPARE(app.topViewController(), centre);
        const QList<StandinRequest> sent = app.server().requests();
        for (qsizetype i = before; i < sent.size(); ++i) {
            // Every api/p/ request since the sign-out is checked for an X-auth-token header.
            if (sent.at(i).path.startsWith(QStringLiteral("api/p/")))
                QVERIFY2(sent.at(i).hasHeader("X-auth-token"), qPrintable(sent.at(i).path));
        }
        QCOMPARE(header->nicknameLabel()->text(), QStringLiteral("昵称:未设置"));
        QCOMPARE(header->locationLabel()->text(), QStringLiteral("地区:未设置"));
        // Follow, fans and likes all fall back to "0".
        for (QLabel *count : {header->followLabel(), header->fansLabel(), header->praiseLabel()})
            QCOMPARE(count->text(), QStringLiteral("0"));
        QVERIFY(!centre->messageCountLabel()->isVisible());
        QVERIFY(!header->isVIPCount()->isVisible());
        // The tab bar's total is reset to 0 along with the hidden badge.
        QCOMPARE(tabs->barView()->individualCount(), qint64(0));
        app.screenshot(QStringLiteral("profile_centre_signed_out"));

        // Its rows still lead where they lead: the settings open as before.
        centre->tableView()->scrollToRowAtIndexPath(IndexPath{3, 1}, TableView::ScrollPosition::None, false);
        app.processEvents();
        // The same row still pushes the settings screen without a session.
        QVERIFY(app.tap(centre->menuCell(3, 1)));
        QVERIFY(app.waitFor([&] { return qobject_cast<LVSettingTableViewController *>(app.topViewController()); }));
    }

    // The screen's navigation that no control calls: its own home page, the follow-us page and the bind popup.
    void uncalledNavigation()
    {
        TestApp app;
        signIn();
        Shown shown = showCentre(app);
        // These three are called directly because, as the comment above the test says, no control
        // on the screen reaches them.
        shown.centre->_pushToHomePage();
        app.advance(400);
        auto *home = qobject_cast<QORHomePageController *>(shown.navigation->topViewController());
        QVERIFY(home);
        // The home page pushed is the signed-in user's own.
        QCOMPARE(home->userId(), me);
        QVERIFY(home->hidesBottomBarWhenPushed());
        // Each pushed screen is popped without animation before the next call, so the top
        // controller is always the new one.
        shown.navigation->popViewController(false);
        shown.centre->_followUS();
        app.advance(400);
        auto *attention = qobject_cast<QORAttentionViewController *>(shown.navigation->topViewController());
        QVERIFY(attention);
        QVERIFY(attention->hidesBottomBarWhenPushed());
        shown.navigation->popViewController(false);
        shown.centre->_bindingWechatService();
        // The bind call shows a tip view in the window instead of pushing a screen.
        QVERIFY(app.waitFor([&] { return app.window()->findChild<QORNotifTipView *>() != nullptr; }));
    }
};

QTEST_MAIN(TestPersonalCentre)
#include "tst_personalcentre.moc"
