// "我的消息" with its three counts, and the lists of likes, fans and system messages: loading once, marking read,
// the empty label, the rows' names and arrows, and what a tap opens.
#include "frame/TKNavigationController.h"
#include "platform/hud.h"
#include "platform/imageview.h"
#include "platform/random.h"
#include "profile/QORHomePageController.h"
#include "workbench/LVMyMessagesTableViewCell.h"
#include "workbench/LVMyMessagesTableViewController.h"
#include "workbench/LVThumbTableViewCell.h"
#include "workbench/LVThumbTableViewController.h"
#include "works/library/QORProPreviewController.h"
#include "tabstops.h"
#include "workbenchfixture.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>

using namespace workbenchfixture;

namespace {

// Each time the centre appears it asks this path for the three counts, so the number of requests
// recorded here tells how many times the centre has loaded, for example 2 after one trip to a list
// and back.
const QString kUnread = QStringLiteral("api/p/user/notify/unread/count");
// Indexed by message kind: 0 likes, 1 fans, 2 system messages. This is also the order of the
// centre's rows, which is why aRowOpensItsList uses one number as the row, the kind and the index
// here.
const QStringList kLists{QStringLiteral("api/p/user/notify/favor/list"), QStringLiteral("api/p/user/notify/follow/list"),
                         QStringLiteral("api/p/user/notify/sys/list")};
// The read requests use the same index as kLists; the tests expect each one to carry the body
// {"id":"all"}, which marks the whole kind read.
const QStringList kReads{QStringLiteral("api/p/user/notify/favor/read"), QStringLiteral("api/p/user/notify/follow/read"),
                         QStringLiteral("api/p/user/notify/sys/read")};

// What showCentre returns: the stack, so that tests can pop a list and look at its top, and the
// centre, so that they can read its rows.
struct Shown
{
    TKNavigationController *navigation = nullptr;
    LVMyMessagesTableViewController *centre = nullptr;
};

// Builds the centre from the storyboard scene, makes it the root of a new stack and runs one round
// of events. It neither signs in nor waits for the counts, so each caller calls signIn first and
// then waits on kUnread or on a badge itself.
Shown showCentre(TestApp &app)
{
    Shown shown;
    // If the scene held some other class, qobject_cast would give null here and the test would
    // fail at its first use of centre.
    shown.centre = qobject_cast<LVMyMessagesTableViewController *>(
        Storyboard::instantiate(QStringLiteral("LVMyMessagesCenter"), QStringLiteral("Message")));
    shown.navigation = new TKNavigationController(shown.centre);
    app.setRoot(shown.navigation);
    app.processEvents();
    return shown;
}

// A list of one kind, pushed over a screen so that it can go back.
LVThumbTableViewController *showList(TestApp &app, uint kind, TKNavigationController **stack = nullptr)
{
    // A plain screen goes under the list so the list is not the root and has a screen to go back
    // to, as it would when opened from the centre.
    auto *under = new ViewController;
    auto *navigation = new TKNavigationController(under);
    app.setRoot(navigation);
    app.processEvents();
    // The kind is set before the push so that the list, when it appears, loads the list for that
    // kind; unknownKindLoadsNothing passes 3 to show that a kind with no path loads nothing.
    auto *list = new LVThumbTableViewController;
    list->setMessageType(kind);
    navigation->pushViewController(list, false);
    app.processEvents();
    // The stack is handed back only when asked for; the tests that tap rows pass it so they can
    // check which screen is on top.
    if (stack)
        *stack = navigation;
    return list;
}

// Gives null while the table has no cell for that row yet, or if the cell is of another class, so
// the waits test for a row before they read its badge.
LVMyMessagesTableViewCell *centreRow(LVMyMessagesTableViewController *centre, int row)
{
    return qobject_cast<LVMyMessagesTableViewCell *>(centre->tableView()->cellForRowAtIndexPath(IndexPath{0, row}));
}

LVThumbTableViewCell *listRow(LVThumbTableViewController *list, int row)
{
    // Gives null in the same cases as centreRow; callers QVERIFY the cell first, so a missing row
    // fails the test instead of crashing it.
    return qobject_cast<LVThumbTableViewCell *>(list->tableView()->cellForRowAtIndexPath(IndexPath{0, row}));
}

// A null cell gives false, so QVERIFY(tapCell(...)) fails cleanly. Otherwise it taps, then moves
// time on 300 ms so that a push the tap starts has finished before the caller checks the top
// screen.
bool tapCell(TestApp &app, QWidget *cell)
{
    if (!cell)
        return false;
    const bool landed = app.tap(cell);
    app.advance(300);
    return landed;
}

// Looks the label up by the tag 1602. A match on the list's own view, rather than on a child,
// gives null, as does a match that is not a QLabel.
QLabel *emptyLabel(LVThumbTableViewController *list)
{
    QWidget *found = list->viewWithTag(1602);
    // Only a separate QLabel counts as the empty label, so emptyLabel is non-null exactly when a
    // labelled child with that tag exists.
    return found && found != list->view() ? qobject_cast<QLabel *>(found) : nullptr;
}

// The keys take QJsonValue, so a test can pass numbers such as 12, 5 and 100, or a null; a test
// that wants a key missing builds its own object, as the second reply in threeRowsWithTheirBadges
// does.
QJsonObject counts(const QJsonValue &favor, const QJsonValue &follow, const QJsonValue &sys)
{
    return {{"favorCount", favor}, {"followMsgCount", follow}, {"sysMsgCount", sys}};
}

} // namespace

class TestNotificationCentre : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test. It clears any toast left by an earlier test, so that app.toast()
    // checks see only this test's messages, and it releases the random source that likeRows fixes.
    void init()
    {
        HUD::clear();
        RandomSource::unfix();
    }

    void threeRowsWithTheirBadges()
    {
        TestApp app;
        signIn();
        // Queued before the centre is shown, so the first count request gets 12, 5 and 100.
        app.server().queueReply(kUnread, StandinReply::success(counts(12, 5, 100)));
        Shown shown = showCentre(app);
        // Both conditions are needed: the request alone does not mean the reply has reached the
        // rows, and the third row's badge shows only once 100 has arrived.
        QVERIFY(app.waitFor([&] { return app.requestsTo(kUnread).size() == 1 && centreRow(shown.centre, 2)
                                         && centreRow(shown.centre, 2)->numberView()->isVisible(); }));
        QCOMPARE(shown.centre->title(), QStringLiteral("我的消息"));
        QVERIFY(!shown.navigation->isNavigationBarHidden());
        // Badge widths grow from this base with the text: "5" keeps the base, "12" adds 3 and
        // "99+" adds 7. A count of 100 is shown as "99+".
        const int nib = LVMyMessagesTableViewCell::nibBadgeWidth;
        const QList<std::tuple<QString, QString, int, QColor>> expected{
            {"赞了", "12", nib + 3, QColor(245, 128, 128)},
            {"粉丝", "5", nib, QColor(90, 180, 236)},
            {"系统消息", "99+", nib + 7, QColor(253, 170, 68)}};
        // Each of the three rows is checked for its headline, badge text, badge size, symbol
        // colour and the row height of 50.
        for (int row = 0; row < 3; ++row) {
            LVMyMessagesTableViewCell *cell = centreRow(shown.centre, row);
            const auto &[headline, text, width, colour] = expected.at(row);
            QCOMPARE(cell->headlineLabel()->text(), headline);
            QCOMPARE(cell->numberLabel()->text(), text);
            QCOMPARE(cell->numberView()->width(), width);
            QCOMPARE(cell->numberView()->height(), LVMyMessagesTableViewCell::badgeHeight);
            QCOMPARE(cell->symbolLabel()->palette().color(QPalette::WindowText), colour);
            QCOMPARE(cell->height(), 50);
        }
        // Only the first row's symbol glyph is compared; the other rows are checked by colour
        // alone.
        QCOMPARE(centreRow(shown.centre, 0)->symbolLabel()->text(), QString(QChar(0xE97B)));
        app.screenshot(QStringLiteral("workbench_my_messages"));

        // Back from a list the counts are asked again: 5 after 12 narrows the badge to a circle again, a null count
        // hides its badge with the text "0", a missing one counts 0.
        app.server().queueReply(kUnread, StandinReply::success(QJsonObject{{"favorCount", 5}, {"followMsgCount", QJsonValue()}}));
        // Opening the likes list is only a way to leave the centre; the reply queued above answers
        // the second count request, which is sent on the way back.
        QVERIFY(tapCell(app, centreRow(shown.centre, 0)));
        QVERIFY(app.waitFor([&] { return qobject_cast<LVThumbTableViewController *>(shown.navigation->topViewController()); }));
        // Popping without animation makes the centre appear again, and that appearance sends the
        // count request again.
        shown.navigation->popViewController(false);
        // Two requests means the reply queued above was asked for; the badge checks below wait on
        // its effect.
        QVERIFY(app.waitFor([&] { return app.requestsTo(kUnread).size() == 2; }));
        QVERIFY(app.waitFor([&] { return centreRow(shown.centre, 0)->numberLabel()->text() == QStringLiteral("5"); }));
        // A count of 5 after 12 shows that the width is worked out again from the new text, not
        // kept from the earlier "12".
        QCOMPARE(centreRow(shown.centre, 0)->numberView()->width(), nib);
        // followMsgCount was sent as null: the row shows "0" and hides its badge.
        QCOMPARE(centreRow(shown.centre, 1)->numberLabel()->text(), QStringLiteral("0"));
        QVERIFY(centreRow(shown.centre, 1)->numberView()->isHidden());
        // sysMsgCount was left out of the reply, and the row ends the same way as for a null.
        QCOMPARE(centreRow(shown.centre, 2)->numberLabel()->text(), QStringLiteral("0"));
        QVERIFY(centreRow(shown.centre, 2)->numberView()->isHidden());
    }

    // The counts start at 3, 0, 0 so that a badge is showing; each failure below must leave it at
    // "3" and visible.
    void countRepliesThatFail()
    {
        TestApp app;
        signIn();
        app.server().queueReply(kUnread, StandinReply::success(counts(3, 0, 0)));
        Shown shown = showCentre(app);
        QVERIFY(app.waitFor([&] { return centreRow(shown.centre, 0)->numberView()->isVisible(); }));
        // A refusal shows its text; a broken connection leaves the rows as they were.
        app.server().queueReply(kUnread, StandinReply::failure(QStringLiteral("请稍后再试")));
        // Replies are taken in the order they were queued: the refusal answers the first return to
        // the centre and the dropped connection answers the second.
        app.server().queueReply(kUnread, StandinReply::dropped());
        // Each pass opens the system list and comes back, which sends the count request number 2 +
        // i.
        for (int i = 0; i < 2; ++i) {
            QVERIFY(tapCell(app, centreRow(shown.centre, 2)));
            // Two screens on the stack means the centre with the list pushed over it.
            QVERIFY(app.waitFor([&] { return shown.navigation->viewControllers().size() == 2; }));
            shown.navigation->popViewController(false);
            // Waits for the request of this pass, 2 and then 3, before looking at the rows.
            QVERIFY(app.waitFor([&] { return app.requestsTo(kUnread).size() == 2 + i; }));
            // Only the refusal brings a toast, with the server's text; a dropped connection shows
            // nothing this test looks for.
            if (i == 0)
                QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("请稍后再试"); }));
            // Moves time on so that the failed reply has been handled before the badge is checked;
            // the badge must still read "3".
            app.advance(100);
            QCOMPARE(centreRow(shown.centre, 0)->numberLabel()->text(), QStringLiteral("3"));
            QVERIFY(centreRow(shown.centre, 0)->numberView()->isVisible());
        }
    }

    // Each row is paired with the title of the list it opens; the row number is also the kind that
    // list is given.
    void aRowOpensItsList_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("title");
        QTest::newRow("likes") << 0 << QStringLiteral("赞");
        QTest::newRow("fans") << 1 << QStringLiteral("粉丝");
        QTest::newRow("system messages") << 2 << QStringLiteral("系统消息");
    }

    void aRowOpensItsList()
    {
        QFETCH(int, row);
        QFETCH(QString, title);
        TestApp app;
        signIn();
        Shown shown = showCentre(app);
        QVERIFY(app.waitFor([&] { return app.requestsTo(kUnread).size() == 1; }));
        QVERIFY(tapCell(app, centreRow(shown.centre, row)));
        // tapCell has already moved time on 300 ms, so the list is expected on top without
        // waiting.
        auto *list = qobject_cast<LVThumbTableViewController *>(shown.navigation->topViewController());
        QVERIFY(list);
        QCOMPARE(list->messageType(), uint(row));
        QCOMPARE(list->title(), title);
        // The tapped row must not stay selected once the list is pushed.
        QVERIFY(!shown.centre->tableView()->indexPathForSelectedRow().isValid());
        // It loads once and then marks the whole kind read; the counts drop on the way back.
        QVERIFY(app.waitFor([&] { return app.requestsTo(kReads.at(row)).size() == 1; }));
        QCOMPARE(app.requestsTo(kLists.at(row)).size(), 1);
        QCOMPARE(app.requestsTo(kReads.at(row)).first().json.toObject(), QJsonObject({{"id", "all"}}));
        // Only the tapped kind is loaded; each other path must have no requests.
        for (int other = 0; other < 3; ++other) {
            if (other != row)
                QVERIFY(app.requestsTo(kLists.at(other)).isEmpty());
        }
        // No reply is queued for the list, so it loads the server's own rows, and with rows
        // present the empty label must not be there.
        QVERIFY(!emptyLabel(list));
        // The data tag becomes part of the file name, with spaces turned into underscores.
        app.screenshot(QStringLiteral("workbench_notices_") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
        shown.navigation->popViewController(false);
        QVERIFY(app.waitFor([&] { return app.requestsTo(kUnread).size() == 2; }));
        // After the kind is marked read, the count asked for on the way back is zero, so this
        // row's badge is hidden and reads "0".
        QVERIFY(app.waitFor([&] { return centreRow(shown.centre, row)->numberView()->isHidden(); }));
        QCOMPARE(centreRow(shown.centre, row)->numberLabel()->text(), QStringLiteral("0"));
        // Coming back to the centre does not reload the list; there is still one list request.
        QCOMPARE(app.requestsTo(kLists.at(row)).size(), 1);
    }

    // marked tells whether a read request is expected. An empty list and a "datas" that is an
    // object both count as loaded and are marked read; a refusal and a dropped connection are not
    // marked and show a toast instead.
    void listReplies_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("marked");
        // Each row gives the reply, the toast expected (none for a success) and whether the kind
        // is marked read.
        QTest::newRow("an empty list") << StandinReply::success(QJsonArray()) << QString() << true;
        QTest::newRow("datas not a list") << StandinReply::success(QJsonObject{{"a", 1}}) << QString() << true;
        QTest::newRow("a refusal") << StandinReply::failure(QStringLiteral("列表暂不可用"))
                                   << QStringLiteral("列表暂不可用") << false;
        // A dropped connection shows the list's own network message, not a text from the server.
        QTest::newRow("a broken connection") << StandinReply::dropped() << QStringLiteral("网络不给力") << false;
    }

    void listReplies()
    {
        QFETCH(StandinReply, reply);
        QFETCH(QString, toast);
        QFETCH(bool, marked);
        TestApp app;
        signIn();
        app.server().queueReply(kLists.at(0), reply);
        LVThumbTableViewController *list = showList(app, 0);
        // Failure rows wait for their toast and success rows wait for the read request; the first
        // condition makes sure the list has asked at all.
        QVERIFY(app.waitFor([&] { return app.server().requests().size() >= 1 && (!toast.isEmpty() ? app.toast() == toast
                                                                                        : !app.requestsTo(kReads.at(0)).isEmpty()); }));
        // Extra time lets a late read request arrive, so that the count checked next is not zero
        // only because it came too soon.
        app.advance(200);
        QCOMPARE(app.requestsTo(kReads.at(0)).size(), marked ? 1 : 0);
        if (marked)
            QCOMPARE(app.requestsTo(kReads.at(0)).first().json.toObject(), QJsonObject({{"id", "all"}}));
        // All four replies end with no rows, and so with the empty label.
        QCOMPARE(list->tableView()->numberOfRowsInSection(0), 0);
        // "暂无数据" sits 64 pt above the middle of the screen, over the list.
        QLabel *label = emptyLabel(list);
        QVERIFY(label);
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), QStringLiteral("暂无数据"));
        // The halves use integer division. For a view 600 high the label's middle must sit at 300
        // - 64 = 236.
        QCOMPARE(label->y() + label->height() / 2, list->view()->height() / 2 - 64);
        // Horizontally the label is centred on the view.
        QCOMPARE(label->x() + label->width() / 2, list->view()->width() / 2);
        // Only the empty-list case is photographed, so that each run makes one screenshot of this
        // state.
        if (QTest::currentDataTag() == QByteArray("an empty list"))
            app.screenshot(QStringLiteral("workbench_notices_empty"));
    }

    // Kind 3 matches none of the three kinds: the list gets no title, sends none of the six
    // requests and shows the empty label.
    void unknownKindLoadsNothing()
    {
        TestApp app;
        signIn();
        LVThumbTableViewController *list = showList(app, 3);
        app.advance(300);
        QVERIFY(list->title().isEmpty());
        // kLists + kReads joins the two lists into one of six paths.
        for (const QString &path : kLists + kReads)
            QVERIFY(app.requestsTo(path).isEmpty());
        QVERIFY(emptyLabel(list));
    }

    void likeRows()
    {
        TestApp app;
        signIn();
        // Pins the random source to 6 for this test only; init releases it before the next test.
        RandomSource::fix({6});
        // Seven entries, the last one a bare number. The list skips that entry, which is why six
        // rows are expected. Type 1 rows are photographers and type 0 rows are WeChat users, going
        // by the names the list gives them.
        const QJsonArray rows{
            QJsonObject{{"type", 1}, {"actor_id", 10003}, {"actor_name", "苏木"}, {"actor_avatar_url", QJsonValue()},
                        {"work_id", 1001}, {"work_title", "西溪的秋天"}, {"createdAt", "2016-12-01T20:11:00.000+0800"}},
            QJsonObject{{"type", 1}, {"actor_id", 10002}, {"actor_name", QJsonValue()}, {"actor_avatar_url", QJsonValue()},
                        {"work_id", 1003}, {"work_title", "胶片里的夏天"}, {"createdAt", "2016-12-02"}},
            QJsonObject{{"type", 0}, {"actor_id", 30511}, {"actor_name", QJsonValue()}, {"work_id", 0},
                        {"work_title", "<b>旧作</b>"}, {"createdAt", QJsonValue()}},
            QJsonObject{{"type", 0}, {"actor_id", 30505}, {"actor_name", "曦曦妈妈"}, {"work_id", 1002},
                        {"work_title", "一岁的小满"}, {"createdAt", "2016-11-30T12:30:00.000+0800"}},
            QJsonObject{{"type", 1}, {"actor_id", 10004}, {"actor_name", ""}, {"work_id", 1004},
                        {"work_title", "雨巷"}, {"createdAt", "2016-11-29T08:00:00.000+0800"}},
            QJsonObject{{"type", 0}, {"actor_id", 30506}, {"actor_name", 7}, {"work_id", 1005},
                        {"work_title", "雨巷"}, {"createdAt", "2016-11-28T08:00:00.000+0800"}},
            QJsonValue(42)};
        app.server().queueReply(kLists.at(0), StandinReply::success(rows));
        TKNavigationController *navigation = nullptr;
        LVThumbTableViewController *list = showList(app, 0, &navigation);
        // Six rows means the non-object entry was dropped without taking down the rows around it.
        QVERIFY(app.waitFor([&] { return list->tableView()->numberOfRowsInSection(0) == 6; }));
        // What a row should show: its name, whether its arrow is visible, and the date with the
        // time left off.
        struct Expected { QString name; bool arrow; QString day; };
        // An empty name, or one that is no text, is named like a missing one.
        const QList<Expected> expected{{"苏木 [摄影师]", true, "2016-12-01"},
                                       {"摄影师_10002", false, "2016-12-02"},
                                       {"微信用户", false, ""},
                                       {"曦曦妈妈", true, "2016-11-30"},
                                       {"摄影师_10004", false, "2016-11-29"},
                                       {"微信用户", false, "2016-11-28"}};
        for (int r = 0; r < expected.size(); ++r) {
            LVThumbTableViewCell *cell = listRow(list, r);
            QVERIFY(cell);
            QCOMPARE(cell->nickName()->text(), expected.at(r).name);
            QCOMPARE(cell->rightArrowLabel()->isVisible(), expected.at(r).arrow);
            QCOMPARE(cell->createTimeLabel()->text(), expected.at(r).day);
            QCOMPARE(cell->height(), 75);
            // Every row has an avatar image, including those whose avatar address is null.
            QVERIFY(cell->headerImageView()->hasImage());
            // The system block is hidden on every like row.
            QVERIFY(cell->systemBackView()->isHidden());
        }
        QCOMPARE(listRow(list, 0)->descriptionText(), QStringLiteral("赞了你的作品【西溪的秋天】"));
        // The title is shown as text, never as markup.
        QCOMPARE(listRow(list, 2)->descriptionText(), QStringLiteral("赞了你的作品【<b>旧作</b>】"));
        // The label holds the escaped form of "<b>", so the tags appear as characters instead of
        // bold text.
        QVERIFY(listRow(list, 2)->descriptionLabel()->text().contains(QStringLiteral("&lt;b&gt;")));
        app.screenshot(QStringLiteral("workbench_notices_likes_demo"));

        // The nameless photographer's row still opens the work, as a published one.
        QVERIFY(tapCell(app, listRow(list, 1)));
        // The work id 1003 arrives as a string id, and isVerify is 2 for a published work.
        auto *preview = qobject_cast<QORProPreviewController *>(navigation->topViewController());
        QVERIFY(preview);
        QCOMPARE(preview->pid(), QStringLiteral("1003"));
        QCOMPARE(preview->isVerify(), qint64(2));
        // The list is brought back to the top so that the next taps are made on its rows.
        navigation->popViewController(false);
        app.processEvents();
        // A work id of 0 opens nothing.
        QVERIFY(tapCell(app, listRow(list, 2)));
        // Row 2 has work_id 0, so the tap leaves the list on top.
        QCOMPARE(navigation->topViewController(), list);
        // A photographer's avatar opens the home page; a WeChat user's avatar does nothing.
        QVERIFY(app.tap(listRow(list, 3)->headerButton()));
        app.advance(300);
        QCOMPARE(navigation->topViewController(), list);
        // Row 0 is the named photographer; its avatar opens the home page of actor 10003.
        QVERIFY(app.tap(listRow(list, 0)->headerButton()));
        app.advance(300);
        auto *home = qobject_cast<QORHomePageController *>(navigation->topViewController());
        QVERIFY(home);
        QCOMPARE(home->userId(), qint64(10003));
        // Opening and closing screens over the list did not make it load again.
        QCOMPARE(app.requestsTo(kLists.at(0)).size(), 1);
    }

    // Fans follow the same naming rules as likes; the type 2 row has a name and no arrow, and rows
    // 2 and 3 have no usable name.
    void fanRows()
    {
        TestApp app;
        signIn();
        const QJsonArray rows{
            QJsonObject{{"type", 1}, {"actor_id", 10003}, {"actor_name", "苏木"}, {"actor_avatar_url", QJsonValue()},
                        {"createdAt", "2016-12-01T09:12:00.000+0800"}},
            QJsonObject{{"type", 2}, {"actor_id", 30512}, {"actor_name", "Kiki"}, {"actor_avatar_url", QJsonValue()},
                        {"createdAt", "2016-12-01T09:12:00.000+0800"}},
            QJsonObject{{"type", 1}, {"actor_id", 10002}, {"actor_name", QJsonValue()}, {"createdAt", "x"}},
            QJsonObject{{"type", 1}, {"actor_id", 10004}, {"actor_name", " "}, {"createdAt", "x"}}};
        // The rows with createdAt "x" test names only; their dates are not checked.
        app.server().queueReply(kLists.at(1), StandinReply::success(rows));
        TKNavigationController *navigation = nullptr;
        LVThumbTableViewController *list = showList(app, 1, &navigation);
        QVERIFY(app.waitFor([&] { return list->tableView()->numberOfRowsInSection(0) == 4; }));
        // A blank name is no name: no arrow, as for a missing one.
        QCOMPARE(listRow(list, 3)->nickName()->text(), QStringLiteral("摄影师_10004"));
        QVERIFY(!listRow(list, 3)->rightArrowLabel()->isVisible());
        QCOMPARE(listRow(list, 0)->nickName()->text(), QStringLiteral("苏木 [摄影师]"));
        QVERIFY(listRow(list, 0)->rightArrowLabel()->isVisible());
        QCOMPARE(listRow(list, 1)->nickName()->text(), QStringLiteral("Kiki"));
        QVERIFY(!listRow(list, 1)->rightArrowLabel()->isVisible());
        QCOMPARE(listRow(list, 2)->nickName()->text(), QStringLiteral("摄影师_10002"));
        QVERIFY(!listRow(list, 2)->rightArrowLabel()->isVisible());
        QCOMPARE(listRow(list, 1)->descriptionText(), QStringLiteral("关注了你"));
        // A WeChat user's row opens nothing, and no avatar of this list does; a photographer's row opens the home page.
        QVERIFY(tapCell(app, listRow(list, 1)));
        QCOMPARE(navigation->topViewController(), list);
        // In the fans list even a photographer's avatar opens nothing; only tapping the whole row
        // opens the home page.
        QVERIFY(app.tap(listRow(list, 0)->headerButton()));
        app.advance(300);
        QCOMPARE(navigation->topViewController(), list);
        QVERIFY(tapCell(app, listRow(list, 0)));
        auto *home = qobject_cast<QORHomePageController *>(navigation->topViewController());
        QVERIFY(home);
        QCOMPARE(home->userId(), qint64(10003));
    }

    // A row is read by what it shows: a system message by its title, a fan by the name and what they did.
    void rowsAreReadAsTheyShow_data()
    {
        // No reply is queued, so the first row comes from the server's own data for that kind.
        QTest::addColumn<uint>("kind");
        QTest::addColumn<QString>("read");   // the start of what the reader hears of the first row
        QTest::newRow("a system message") << 2u << "实名认证已通过";
        // An empty value means the expected text is built from the row's own name plus " 关注了你",
        // because the name depends on that data.
        QTest::newRow("a new fan") << 1u << "";
    }
    void rowsAreReadAsTheyShow()
    {
        QFETCH(uint, kind);
        QFETCH(QString, read);
        TestApp app;
        signIn();
        LVThumbTableViewController *list = showList(app, kind);
        QVERIFY(app.waitFor([&] { return list->tableView()->numberOfRowsInSection(0) > 0; }));
        LVThumbTableViewCell *cell = listRow(list, 0);
        QVERIFY(cell && cell->isVisible());
        // The whole accessible name is compared with the expected text.
        const QString expected = read.isEmpty() ? cell->nickName()->text() + QStringLiteral(" 关注了你") : read;
        QCOMPARE(cell->accessibleName(), expected);
    }

    // Tab stops only where a key does something: on 我的消息 and on a list opened from it, each control Tab lands on
    // is seen where a finger could tap it, is enabled, has a name and is something Space or Return acts on. A system
    // message has no avatar, so the button over the avatar's place is no stop of its rows.
    void tabStopsAreWorthIt_data()
    {
        // -1 keeps the walk on the centre itself; 2 opens the system list first.
        QTest::addColumn<int>("row");   // the list opened from 我的消息, -1 for none
        QTest::addColumn<int>("rows");  // the rows it shows
        QTest::newRow("my messages") << -1 << 3;
        QTest::newRow("system messages") << 2 << 3;
    }
    void tabStopsAreWorthIt()
    {
        QFETCH(int, row);
        QFETCH(int, rows);
        TestApp app;
        signIn();
        // The counts are queued so that the badges, which reload the rows, arrive before the walk.
        app.server().queueReply(kUnread, StandinReply::success(counts(12, 5, 100)));
        Shown shown = showCentre(app);
        // The counts have come and are shown (they reload the rows), not only asked for.
        QVERIFY(app.waitFor([&] { return centreRow(shown.centre, 2) && centreRow(shown.centre, 2)->numberView()->isVisible(); }));
        // The table whose rows are counted: the centre's, unless a list is opened below.
        TableView *table = shown.centre->tableView();
        if (row >= 0) {
            QVERIFY(tapCell(app, centreRow(shown.centre, row)));
            auto *list = qobject_cast<LVThumbTableViewController *>(shown.navigation->topViewController());
            QVERIFY(list);
            table = list->tableView();
        }
        // Waits for the expected number of rows: three on the centre, or three system messages
        // from the server's own data.
        QVERIFY(app.waitFor([&] { return table->numberOfRowsInSection(0) == rows; }));
        // Moves time on so that pushes and layout have finished before Tab is walked.
        app.advance(400);
        QList<QPointer<QWidget>> stops;
        // walkFaults fills stops with each control Tab landed on and returns one line for each
        // problem it found.
        const QStringList faults = tabstops::walkFaults(app, &stops);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // Nor does the screen reader offer a button without a name.
        const QStringList nameless = tabstops::namelessButtons(app);
        QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(QLatin1Char('\n'))));
        // Every row is reached, and Tab came round.
        int rowStops = 0;
        // A QPointer whose widget is gone gives null, which qobject_cast turns into 0, so such a
        // stop is not counted.
        for (const QPointer<QWidget> &stop : stops)
            rowStops += qobject_cast<TableViewCell *>(stop.data()) ? 1 : 0;
        // Every row must be a stop; a missing or doubled row changes this count.
        QCOMPARE(rowStops, rows);
        app.screenshot(QStringLiteral("workbench_notices_tab_") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
    }

    // The counts that come while a person Tabs through the rows (they reload the rows) leave the keyboard on the row
    // it was on, and Tab goes on from there to the next row, as it does through rows the counts reloaded before the
    // first Tab; counts refused (the rows stay as they are) change nothing either.
    void countsArrivingUnderTheKeyboardKeepItsPlace_data()
    {
        QTest::addColumn<bool>("late");      // the reply comes once the keyboard is on 粉丝
        QTest::addColumn<bool>("refused");   // the reply is a refusal, which leaves the rows as they are
        QTest::newRow("the counts come with the keyboard on 粉丝") << true << false;
        QTest::newRow("the counts came first") << false << false;
        QTest::newRow("the counts are refused with the keyboard on 粉丝") << true << true;
    }
    void countsArrivingUnderTheKeyboardKeepItsPlace()
    {
        QFETCH(bool, late);
        QFETCH(bool, refused);
        TestApp app;
        signIn();
        // A success reply shows the badges; a refusal leaves the rows alone and shows a toast.
        StandinReply reply = refused ? StandinReply::failure(QStringLiteral("消息暂不可用"))
                                     : StandinReply::success(counts(12, 5, 100));
        // A held reply is not delivered until releaseHeldReplies, so in the late cases the counts
        // arrive only after focus is already on row 1.
        reply.held = late;
        app.server().queueReply(kUnread, reply);
        Shown shown = showCentre(app);
        // The 粉丝 row's badge shows once the counts of the success reply have been applied.
        const auto badgeShown = [&] { return centreRow(shown.centre, 1) && centreRow(shown.centre, 1)->numberView()->isVisible(); };
        // What "replied" means depends on the case: the toast for a refusal, or the 粉丝 badge for a
        // success.
        const auto replied = [&] { return refused ? app.toast() == QStringLiteral("消息暂不可用") : badgeShown(); };
        // In the late cases only the request and the row are waited for, since the reply is being
        // held; otherwise the reply is waited for before the first Tab.
        if (late)
            QVERIFY(app.waitFor([&] { return app.requestsTo(kUnread).size() == 1 && centreRow(shown.centre, 1); }));
        else
            QVERIFY(app.waitFor(replied));
        // At most ten Tabs, so the test ends if focus never reaches row 1.
        for (int i = 0; i < 10 && QApplication::focusWidget() != centreRow(shown.centre, 1); ++i)
            app.key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), centreRow(shown.centre, 1));
        // Before the release, the reply has been seen only in the case where it came first.
        QCOMPARE(replied(), !late);
        // Nothing is held in the "came first" case, so this releases nothing there.
        app.server().releaseHeldReplies();
        QVERIFY(app.waitFor(replied));
        // The reload caused by the counts must leave focus on the same row.
        QCOMPARE(QApplication::focusWidget(), centreRow(shown.centre, 1));
        // Tab then moves on from that row to the next one.
        app.key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), centreRow(shown.centre, 2));
        // Return on the system-messages row opens its list, as a tap does.
        app.key(Qt::Key_Return);
        app.advance(300);
        auto *list = qobject_cast<LVThumbTableViewController *>(shown.navigation->topViewController());
        QVERIFY(list);
        QCOMPARE(list->title(), QStringLiteral("系统消息"));
    }

    // The avatar is a Tab stop only in the rows where a tap on it opens something, the photographers' rows of 赞; there
    // Space opens the home page as a tap does.
    void anAvatarIsAStopOnlyWhereItOpensAPage_data()
    {
        QTest::addColumn<uint>("kind");
        QTest::addColumn<QJsonArray>("notices");
        // The rows whose avatar Tab is expected to stop at, in row order.
        QTest::addColumn<QList<int>>("stops");   // the rows whose avatar Tab stops at
        const QJsonObject photographer{{"type", 1}, {"actor_id", 10003}, {"actor_name", "苏木"}, {"work_id", 1001},
                                       {"work_title", "西溪的秋天"}, {"createdAt", "2016-12-01T20:11:00.000+0800"}};
        const QJsonObject nameless{{"type", 1}, {"actor_id", 10002}, {"actor_name", QJsonValue()}, {"work_id", 1003},
                                   {"work_title", "胶片里的夏天"}, {"createdAt", "2016-12-02"}};
        const QJsonObject wechatUser{{"type", 0}, {"actor_id", 30505}, {"actor_name", "曦曦妈妈"}, {"work_id", 1002},
                                     {"work_title", "一岁的小满"}, {"createdAt", "2016-11-30T12:30:00.000+0800"}};
        const QJsonObject notice{{"title", "实名认证已通过"}, {"content", "恭喜，你的实名认证已通过"},
                                 {"createdAt", "2016-11-30T12:30:00.000+0800"}};
        // Both rows are type 1, and the nameless one also counts as a photographer, so both
        // avatars are stops.
        QTest::newRow("likes: photographers only") << 0u << QJsonArray{photographer, nameless} << QList<int>{0, 1};
        // Only the type 1 rows, 1 and 3, give stops; the WeChat users' rows in between give none.
        QTest::newRow("likes: WeChat users among them") << 0u << QJsonArray{wechatUser, photographer, wechatUser, nameless}
                                                   << QList<int>{1, 3};
        // In the fans list no avatar opens anything, so there are no stops.
        QTest::newRow("fans") << 1u << QJsonArray{photographer, wechatUser} << QList<int>{};
        // System messages have no avatar at all.
        QTest::newRow("system messages") << 2u << QJsonArray{notice, notice} << QList<int>{};
    }
    void anAvatarIsAStopOnlyWhereItOpensAPage()
    {
        QFETCH(uint, kind);
        QFETCH(QJsonArray, notices);
        QFETCH(QList<int>, stops);
        TestApp app;
        signIn();
        // The kind is also the index of its list path.
        app.server().queueReply(kLists.at(int(kind)), StandinReply::success(notices));
        TKNavigationController *navigation = nullptr;
        LVThumbTableViewController *list = showList(app, kind, &navigation);
        QVERIFY(app.waitFor([&] { return list->tableView()->numberOfRowsInSection(0) == notices.size(); }));
        app.advance(400);
        // walk gives the widgets Tab visited, in order.
        const QList<QPointer<QWidget>> visited = tabstops::walk(app);
        QList<int> avatars;
        for (int r = 0; r < notices.size(); ++r) {
            if (visited.contains(listRow(list, r)->headerButton()))
                avatars << r;
        }
        QCOMPARE(avatars, stops);
        // Nothing to press when no avatar is a stop.
        if (stops.isEmpty())
            return;
        QWidget *avatar = listRow(list, stops.first())->headerButton();
        // Up to 60 Tabs to reach the first avatar that is a stop, with a cap so the loop always
        // ends.
        for (int i = 0; i < 60 && QApplication::focusWidget() != avatar; ++i)
            app.key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), avatar);
        // Space opens the home page, as a tap on the avatar does.
        app.key(Qt::Key_Space);
        app.advance(400);
        auto *home = qobject_cast<QORHomePageController *>(navigation->topViewController());
        QVERIFY(home);
        // The home page's user is read from the same row's actor_id through the cell's own
        // integerOf.
        QCOMPARE(home->userId(), LVThumbTableViewCell::integerOf(notices.at(stops.first()).toObject(), QStringLiteral("actor_id")));
    }

    void systemRows()
    {
        TestApp app;
        signIn();
        TKNavigationController *navigation = nullptr;
        // No reply is queued, so the server's own three system messages are shown.
        LVThumbTableViewController *list = showList(app, 2, &navigation);
        QVERIFY(app.waitFor([&] { return list->tableView()->numberOfRowsInSection(0) == 3; }));
        LVThumbTableViewCell *cell = listRow(list, 0);
        QVERIFY(cell->systemBackView()->isVisible());
        QCOMPARE(cell->systemTitleLabel()->text(), QStringLiteral("实名认证已通过"));
        // The body only has to start with "恭喜"; the rest is not compared.
        QVERIFY(cell->systemLabel()->text().startsWith(QStringLiteral("恭喜")));
        QVERIFY(!cell->rightArrowLabel()->isVisible());
        // The date label must parse as an ISO date.
        QVERIFY(QDate::fromString(cell->createTimeLabel()->text(), Qt::ISODate).isValid());
        QVERIFY(tapCell(app, cell));
        // Tapping a system message opens nothing.
        QCOMPARE(navigation->topViewController(), list);
    }
};

QTEST_MAIN(TestNotificationCentre)
#include "tst_notificationcentre.moc"
