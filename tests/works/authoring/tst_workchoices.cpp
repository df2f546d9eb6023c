// The small choice screens of a work: the category and shooting-duration list, privacy and share mode; they hand
// their choice back and close, and for an existing work save it at once without waiting.
#include "frame/LVUserSession.h"
#include "frame/TKNavigationController.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/storyboard.h"
#include "testapp.h"
#include "works/authoring/QOREditTypeViewController.h"
#include "works/authoring/QORProEditPrivacyController.h"
#include "works/authoring/QORShareTypeViewController.h"

#include <QJsonArray>
#include <QLabel>

namespace {

// Drives the category and duration list, the privacy screen and the share-mode screen through a
// TestApp and its test server, each pushed onto a navigation controller above a plain root. Each
// test sets the screen's public fields before Pushed puts it on screen. A tap hands the choice to
// the screen's callback at once; the test then advances the clock and expects the root back on
// top. The server's recorded requests show which paths each screen reaches: the duration list asks
// neither path, the category list fetches kCategories, and an existing work's privacy choice posts
// kModify while a new work's does not.
const QString kCategories = QStringLiteral("lumvane/dic/getCategories");
// Path of the save of an existing work; the privacy tests read its posted body, and the list tests
// expect it never to be asked.
const QString kModify = QStringLiteral("api/p/user/work/modify");

// Registers a signed-in user with a token and id 10001 in the session; the privacy tests call it
// before building their screen.
void signIn()
{
    LVUserSession::addUserWithInformation({{"token", QStringLiteral("3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01")}, {"id", 10001}});
}

// Puts a screen on top of a navigation stack whose root is a plain titled controller, so that once
// the screen leaves a test can check that the root is on top again.
struct Pushed
{
    TKNavigationController *nav = nullptr;
    ViewController *root = nullptr;

    Pushed(TestApp &app, ViewController *screen)
    {
        root = new LVViewController;
        root->setTitle(QStringLiteral("属性"));
        nav = new TKNavigationController(root);
        app.setRoot(nav);
        // Pushed without animation, then events are processed, so the screen has loaded and shown
        // its content before the test looks at it.
        nav->pushViewController(screen, false);
        app.processEvents();
    }
};

// Builds the controller stored under the identifier in the named storyboard; qobject_cast yields
// null when it is not a T, which the tests catch with QVERIFY.
template<typename T>
T *fromStoryboard(const char *storyboard, const char *identifier)
{
    return qobject_cast<T *>(Storyboard::instantiate(QString::fromLatin1(storyboard), QString::fromLatin1(identifier)));
}

// The row whose cell carries the visible check mark, -1 when none does.
int checkedRow(QOREditTypeViewController *list)
{
    // The check is one label shared by all rows: it marks the row whose cell's content view is its
    // parent, and a hidden label marks nothing, so visibility settles -1 before any row is looked
    // at.
    QLabel *check = list->rightLabel();
    if (!check->isVisible())
        return -1;
    for (int row = 0; row < list->rowCount(); ++row)
        if (TableViewCell *cell = list->tableView()->cellForRowAtIndexPath(IndexPath(0, row)))
            if (check->parentWidget() == cell->contentView())
                return row;
    return -1;
}

} // namespace

class TestWorkChoices : public QObject
{
    Q_OBJECT

private slots:
    // --- Category and duration ------------------------------------------------------------------------------

    void durationList_data()
    {
        // preset goes to defaultSelectIndex and marked is the row expected to carry the check; the
        // list has five rows, so 3 marks row 3 while -100, -1 and 9 fall outside 0..4 and mark
        // none.
        QTest::addColumn<qint64>("preset");
        QTest::addColumn<int>("marked");
        QTest::newRow("nothing marked for -100") << qint64(-100) << -1;
        QTest::newRow("nothing marked for -1") << qint64(-1) << -1;
        QTest::newRow("半天 for 3") << qint64(3) << 3;
        QTest::newRow("nothing for an index past the list") << qint64(9) << -1;
    }
    void durationList()
    {
        QFETCH(qint64, preset);
        QFETCH(int, marked);
        TestApp app;
        auto *list = fromStoryboard<QOREditTypeViewController>("QOREditSet", "editToSelectedType");
        QVERIFY(list);
        // Straight from the storyboard nothing is preselected; the type and the index are set
        // before Pushed shows the list.
        QCOMPARE(list->defaultSelectIndex, -1);
        list->type = QOREditTypeViewController::DurationList;
        list->defaultSelectIndex = preset;
        QList<std::tuple<qint64, qint64, QString>> chosen;
        // Records each hand-back as (type, value, name) so that both the count and the content can
        // be compared after the tap.
        list->didSelectedItem = [&](qint64 type, qint64 value, const QString &name) {
            chosen.append({type, value, name});
        };
        Pushed p(app, list);
        // As a DurationList the screen titles itself 拍摄时长 and has its five rows at once, with no
        // server request.
        QCOMPARE(list->title(), QStringLiteral("拍摄时长"));
        QCOMPARE(list->rowCount(), 5);
        QCOMPARE(checkedRow(list), marked);
        if (marked == 3) {
            QCOMPARE(list->rightLabel()->text(), QString(QChar(0xE91A)));
            // The check label's frame starts 35 points in from x 375 and is 20 wide and 50 tall
            // from y 0.
            QCOMPARE(list->rightLabel()->geometry(), QRect(375 - 35, 0, 20, 50));
            app.screenshot(QStringLiteral("works_duration_list"));
        }
        // Tapping 全天 hands back type 1, value 4 and its name, whatever row was preset, exactly
        // once.
        QVERIFY(app.tap(QStringLiteral("全天")));
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first(), std::make_tuple(qint64(1), qint64(4), QStringLiteral("全天")));
        // After 400 ms the pop has finished and the root is on top; neither path was asked, so the
        // duration list neither fetches nor saves.
        app.advance(400);
        QCOMPARE(p.nav->topViewController(), p.root);
        QVERIFY(app.requestsTo(kCategories).isEmpty());
        QVERIFY(app.requestsTo(kModify).isEmpty());
    }

    // The check goes to the category whose id is the value, whatever the order of the server's list.
    void categoryMarkFollowsTheId_data()
    {
        // With no queued reply the server's own list puts id 5 on row 4; the shuffled reply puts
        // it first, so the check must move to row 0.
        QTest::addColumn<bool>("shuffled");
        QTest::addColumn<int>("row");
        QTest::newRow("listed in id order") << false << 4;
        QTest::newRow("listed out of order") << true << 0;
    }
    void categoryMarkFollowsTheId()
    {
        QFETCH(bool, shuffled);
        QFETCH(int, row);
        TestApp app;
        if (shuffled)
            app.server().queueReply(kCategories,
                                    StandinReply::success(QJsonArray{QJsonObject{{"id", 5}, {"name", "孕妇"}},
                                                                     QJsonObject{{"id", 2}, {"name", "亲子"}},
                                                                     QJsonObject{{"id", 1}, {"name", "婚纱"}}}));
        auto *list = fromStoryboard<QOREditTypeViewController>("QOREditSet", "editToSelectedType");
        // isCreateNewProduct with no type set gives the category list, which fetches kCategories
        // when shown; defaultSelectIndex 5 is the category id to mark.
        list->isCreateNewProduct = true;
        list->defaultSelectIndex = 5;
        Pushed p(app, list);
        // The categories arrive asynchronously; one more round of events lets the check be placed
        // after the rows appear.
        QVERIFY(app.waitFor([&] { return list->rowCount() > 0; }));
        app.processEvents();
        QCOMPARE(list->title(), QStringLiteral("选择分类"));
        // markedRow indexes categories(), so the marked row must name 孕妇, the category with id 5
        // in both lists.
        QCOMPARE(list->categories().value(list->markedRow()).name, QStringLiteral("孕妇"));
        QCOMPARE(checkedRow(list), row);
        if (!shuffled)
            app.screenshot(QStringLiteral("works_category_list"));
    }

    // For a new work a category tap hands back type 0, value 3 and the name 写真, pops the list, and
    // posts nothing to kModify even 2 s later; -100 matches no id, so nothing is marked first.
    void newWorkCategoryIsOnlyHandedBack()
    {
        TestApp app;
        auto *list = fromStoryboard<QOREditTypeViewController>("QOREditSet", "editToSelectedType");
        list->isCreateNewProduct = true;
        list->defaultSelectIndex = -100;
        QList<std::tuple<qint64, qint64, QString>> chosen;
        list->didSelectedItem = [&](qint64 type, qint64 value, const QString &name) {
            chosen.append({type, value, name});
        };
        Pushed p(app, list);
        QVERIFY(app.waitFor([&] { return list->rowCount() > 0; }));
        app.processEvents();
        QCOMPARE(checkedRow(list), -1);
        QVERIFY(app.tap(QStringLiteral("写真")));
        QCOMPARE(chosen, (QList<std::tuple<qint64, qint64, QString>>{{0, 3, QStringLiteral("写真")}}));
        app.advance(2000);
        QCOMPARE(p.nav->topViewController(), p.root);
        QVERIFY(app.requestsTo(kModify).isEmpty());
    }

    void failedCategoryList_data()
    {
        // toast is the message expected after the failure: 网络不给力 when the reply is dropped, the
        // server's own text when it refuses, and none awaited when the reply is not a list.
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<QString>("toast");
        QTest::newRow("network down") << StandinReply::dropped() << QStringLiteral("网络不给力");
        QTest::newRow("refused") << StandinReply::failure(QStringLiteral("分类暂不可用"))
                                 << QStringLiteral("分类暂不可用");
        QTest::newRow("not a list") << StandinReply::success(QStringLiteral("oops")) << QString();
    }
    void failedCategoryList()
    {
        QFETCH(StandinReply, reply);
        QFETCH(QString, toast);
        TestApp app;
        app.server().queueReply(kCategories, reply);
        auto *list = fromStoryboard<QOREditTypeViewController>("QOREditSet", "editToSelectedType");
        // modifyObject 1 with a pid makes this the list of an existing work, the case whose tap
        // would save at once.
        list->modifyObject = 1;
        list->pid = QStringLiteral("88");
        list->defaultSelectIndex = 2;
        bool called = false;
        list->didSelectedItem = [&](qint64, qint64, const QString &) { called = true; };
        Pushed p(app, list);
        // Waits until the request was recorded and the spinner has stopped, so the failure has
        // been handled before the checks.
        QVERIFY(app.waitFor([&] { return !app.requestsTo(kCategories).isEmpty() && !HUD::isSpinning(); }));
        if (!toast.isEmpty())
            QVERIFY(app.waitFor([&] { return app.toast() == toast; }));
        // No rows, no hand-back and no pop: the screen stays for the user to leave.
        QCOMPARE(list->rowCount(), 0);
        QVERIFY(!called);
        QCOMPARE(p.nav->topViewController(), list);
    }

    // Leaving the list while its categories are still on the way does not leave the spinner turning.
    void leavingBeforeTheCategoriesArriveStopsTheSpinner_data()
    {
        // Both a late answer and a dropped one must leave the spinner stopped once the list has
        // gone.
        QTest::addColumn<StandinReply>("reply");
        QTest::newRow("answered") << StandinReply::success(QJsonArray{QJsonObject{{"id", 1}, {"name", "婚纱"}}});
        QTest::newRow("network down") << StandinReply::dropped();
    }
    void leavingBeforeTheCategoriesArriveStopsTheSpinner()
    {
        QFETCH(StandinReply, reply);
        TestApp app;
        // The reply is held 600 ms, longer than the 400 ms advanced after leaving, so the list is
        // popped while its request is still open.
        reply.delayMs = 600;
        app.server().queueReply(kCategories, reply);
        auto *list = fromStoryboard<QOREditTypeViewController>("QOREditSet", "editToSelectedType");
        Pushed p(app, list);
        // The spinner turns as soon as the list is shown and its request sent.
        QVERIFY(HUD::isSpinning());
        p.nav->popViewController(false);
        app.advance(400);
        QCOMPARE(p.nav->topViewController(), p.root);
        // Waits for the late reply to land; the spinner must be off after it, with the list
        // already gone.
        QVERIFY(app.waitFor([&] { return !app.requestsTo(kCategories).isEmpty() && !HUD::isSpinning(); }));
    }

    // --- Privacy --------------------------------------------------------------------------------------------

    void lockedPrivacyStaysNotPublic()
    {
        TestApp app;
        signIn();
        auto *privacy = fromStoryboard<QORProEditPrivacyController>("ProductionsManage", "ProManageToPrivacy");
        QVERIFY(privacy);
        // isUserAllowSetting false locks the work: the private button shows checked although
        // isPrivate is false, public is disabled and the tip text shows.
        privacy->isUserAllowSetting = false;
        privacy->isPrivate = false;
        privacy->pid = QStringLiteral("88");
        int calls = 0;
        privacy->didSelectedItem = [&](qint64) { ++calls; };
        Pushed p(app, privacy);
        QCOMPARE(privacy->title(), QStringLiteral("隐私设置"));
        QVERIFY(privacy->privateButton()->isChecked());
        QVERIFY(!privacy->publicButton()->isChecked());
        QVERIFY(!privacy->publicButton()->isEnabled());
        QVERIFY(privacy->tipTextView()->isVisible());
        app.screenshot(QStringLiteral("works_privacy_locked"));
        // The disabled public button takes no tap, and tapping the already checked private button
        // hands nothing back and keeps the screen open.
        QVERIFY(!app.tap(privacy->publicButton()));
        QVERIFY(app.tap(privacy->privateButton()));
        app.advance(400);
        QCOMPARE(calls, 0);
        QVERIFY(privacy->privateButton()->isChecked());
        QCOMPARE(p.nav->topViewController(), privacy);
        QVERIFY(app.requestsTo(kModify).isEmpty());
    }

    void privacyChoice_data()
    {
        // newWork sets isCreateNewProduct and, negated, isUserAllowSetting, so in these rows an
        // existing work may choose; handedBack is 0 for 不公开 and 1 for 公开.
        QTest::addColumn<bool>("newWork");
        QTest::addColumn<bool>("wasPrivate");
        QTest::addColumn<QString>("tapped");
        QTest::addColumn<qint64>("handedBack");
        QTest::newRow("new work goes private") << true << false << QStringLiteral("不公开") << qint64(0);
        QTest::newRow("new work goes public") << true << true << QStringLiteral("公开") << qint64(1);
        QTest::newRow("existing work goes private") << false << false << QStringLiteral("不公开") << qint64(0);
        QTest::newRow("existing work keeps public") << false << false << QStringLiteral("公开") << qint64(1);
    }
    void privacyChoice()
    {
        QFETCH(bool, newWork);
        QFETCH(bool, wasPrivate);
        QFETCH(QString, tapped);
        QFETCH(qint64, handedBack);
        TestApp app;
        signIn();
        auto *privacy = fromStoryboard<QORProEditPrivacyController>("ProductionsManage", "ProManageToPrivacy");
        privacy->isCreateNewProduct = newWork;
        privacy->isUserAllowSetting = !newWork;
        privacy->isPrivate = wasPrivate;
        privacy->pid = QStringLiteral("88");
        QList<qint64> calls;
        privacy->didSelectedItem = [&](qint64 value) { calls.append(value); };
        Pushed p(app, privacy);
        QCOMPARE(privacy->privateButton()->isChecked(), wasPrivate);
        // Not locked, so the tip stays hidden.
        QVERIFY(!privacy->tipTextView()->isVisible());
        QVERIFY(app.tap(tapped));
        // Handed back and closed at once, before any answer of the server.
        QCOMPARE(calls, QList<qint64>{handedBack});
        app.advance(400);
        QCOMPARE(p.nav->topViewController(), p.root);
        // A new work's choice is only handed back: even 2 s on, no request has gone out.
        if (newWork) {
            app.advance(2000);
            QVERIFY(app.requestsTo(kModify).isEmpty());
            return;
        }
        // An existing work posts exactly its id and the handed-back value as user_set_category.
        QVERIFY(app.waitFor([&] { return app.requestsTo(kModify).size() == 1; }));
        const QJsonObject body = app.requestsTo(kModify).first().json.toObject();
        QCOMPARE(body, (QJsonObject{{"id", "88"}, {"user_set_category", int(handedBack)}}));
    }

    // --- Share mode -----------------------------------------------------------------------------------------

    void shareMode_data()
    {
        // isMVMode is the mode on entry, MV being the 放映模式 button; videotex is the value handed
        // back, true for 图文模式 and false for 放映模式, even when it equals the mode on entry.
        QTest::addColumn<bool>("isMVMode");
        QTest::addColumn<QString>("tapped");
        QTest::addColumn<bool>("videotex");
        QTest::newRow("slideshow to image-text") << true << QStringLiteral("图文模式") << true;
        QTest::newRow("image-text to slideshow") << false << QStringLiteral("放映模式") << false;
        QTest::newRow("image-text again") << false << QStringLiteral("图文模式") << true;
    }
    void shareMode()
    {
        QFETCH(bool, isMVMode);
        QFETCH(QString, tapped);
        QFETCH(bool, videotex);
        TestApp app;
        auto *mode = fromStoryboard<QORShareTypeViewController>("ProductionsManage", "ProManageToShareType");
        QVERIFY(mode);
        mode->isMVMode = isMVMode;
        QList<bool> calls;
        QList<bool> videoTexStyled;
        QList<bool> MVStyled;
        // The buttons show the new choice by the time it is handed back (the screen leaves right after).
        mode->didSelectedShareType = [&](bool value) {
            calls.append(value);
            videoTexStyled.append(QORShareTypeViewController::isStyledSelected(mode->videoTexButton()));
            MVStyled.append(QORShareTypeViewController::isStyledSelected(mode->MVButton()));
        };
        Pushed p(app, mode);
        QCOMPARE(mode->title(), QStringLiteral("分享模式"));
        // isStyledSelected reads a button's selected look; on entry one of the two buttons shows
        // it, as isMVMode says.
        QCOMPARE(QORShareTypeViewController::isStyledSelected(mode->MVButton()), isMVMode);
        QCOMPARE(QORShareTypeViewController::isStyledSelected(mode->videoTexButton()), !isMVMode);
        if (isMVMode)
            app.screenshot(QStringLiteral("works_share_mode"));
        QVERIFY(app.tap(tapped));
        QCOMPARE(calls, QList<bool>{videotex});
        // The styling read inside the callback matches the handed-back value for both buttons.
        QCOMPARE(videoTexStyled, QList<bool>{videotex});
        QCOMPARE(MVStyled, QList<bool>{!videotex});
        app.advance(400);
        QCOMPARE(p.nav->topViewController(), p.root);
    }
};

QTEST_MAIN(TestWorkChoices)
#include "tst_workchoices.moc"
