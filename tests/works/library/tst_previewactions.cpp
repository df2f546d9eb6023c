// The work preview's actions: who gets which items in the "more" sheet, what a tapped item does (share, report,
// delete, statistics, edit, properties, set to top), the footer's favour, author and top works, and play.
#include "frame/LVUserSession.h"
#include "frame/QORDashBorderField.h"
#include "frame/LVViewController.h"
#include "frame/TKNavigationController.h"
#include "platform/hud.h"
#include "platform/image.h"
#include "platform/imageview.h"
#include "platform/share.h"
#include "platform/storyboard.h"
#include "profile/QORHomePageController.h"
#include "testapp.h"
#include "wallet/LVWorkStatisticsViewController.h"
#include "works/authoring/QORCloudPhotoCellModel.h"
#include "works/authoring/QORCreateProController.h"
#include "works/authoring/QORCreateProHeaderView.h"
#include "works/authoring/QORProEditAuthorityController.h"
#include "works/library/LVWorkPreFooterView.h"
#include "works/library/QORPreviewProFooterView.h"
#include "works/library/QORProPreviewController.h"
#include "works/library/QORProReportController.h"
#include "works/playback/LVPlayingViewController.h"

#include <QSet>
#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

namespace {

// The work-details endpoint queried for the signed-in user's own works; kPublicDetails is the one
// queried for visitors.
const QString kOwnDetails = QStringLiteral("api/p/work/p/details");
const QString kPublicDetails = QStringLiteral("api/p/plaza/work/p/details");
// Operation reports are sent here. operationCodes reads the "type" field of each one.
const QString kOperate = QStringLiteral("api/statistics/ios/operate");

// Signs in a user. The default id 10001 equals the sample work's user_id, so by default the work
// is the signed-in user's own.
void signIn(qint64 id = 10001)
{
    LVUserSession::addUserWithInformation({{"token", "3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01"}, {"id", id}});
}

// Drops the base URL's last character; every path appended to this result begins with "/".
QString host(TestApp &app)
{
    QString base = app.server().baseUrl().toString();
    base.chop(1);
    return base;
}

QJsonObject img(const QString &url, double width, double height)
{
    return QJsonObject{{"type", "img"}, {"url", url}, {"width", width}, {"height", height}};
}

// A work with a text item and two photos of known sizes.
QJsonObject work(TestApp &app, const QJsonObject &changes = {})
{
    // Known values the tests check later: id 1001, owner 10001, two photos of 1800×1200 and
    // 1200×1800, category 3, music id 7, play mode 1, and a favour count of 2 with favour 0. The
    // work has no order_id unless changes add one.
    QJsonObject w{{"id", 1001},
                  {"user_id", 10001},
                  {"title", "湖边的婚礼"},
                  {"cover_url", host(app) + "/demo/works/t-cover.jpg"},
                  {"content", QJsonArray{QJsonObject{{"type", "text"}, {"content", "秋天的湖边"}},
                                         img(host(app) + "/demo/works/m-01.jpg", 1800, 1200),
                                         img(host(app) + "/demo/works/m-02.jpg", 1200, 1800)}},
                  {"createdAt", "2024-05-10T16:30:00.000+0800"},
                  {"author", QJsonObject{{"user_name", "林小满"}, {"avatar_url", host(app) + "/demo/avatars/a.jpg"}}},
                  {"view_auth", 1},
                  {"user_set_category", 1},
                  {"category_id", 3},
                  {"bg_music_id", 7},
                  {"bg_music_url", "http://music.example/7.mp3"},
                  {"play_mode", 1},
                  {"play_adaptive_screen", 0},
                  {"read_count", 12},
                  {"favor_count", 2},
                  {"favor", 0},
                  {"is_read_statistics", 1}};
    // Applies the changes: a value that is Undefined removes its key, and any other value, null
    // included, adds or replaces it. This is how the "no category yet" row keeps user_set_category
    // present as null.
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (it.value().isUndefined())
            w.remove(it.key());
        else
            w.insert(it.key(), it.value());
    }
    return w;
}

StandinReply detailsReply(const QJsonObject &w)
{
    // Wraps a single work in the success envelope, with the work inside the "datas" array.
    return StandinReply::json(QJsonObject{{"status", "success"}, {"datas", QJsonArray{w}}});
}

// State for one opened preview. The QPointer becomes null once the preview is destroyed, and
// refreshed collects every index path the preview hands to its refresh callback.
struct Opened
{
    TKNavigationController *navigation = nullptr;
    QPointer<QORProPreviewController> preview;
    QList<IndexPath> refreshed;
};

// Pushes a preview over a list screen inside a new navigation stack. "own" sets
// setIsOrder_or_pro_Page, and isVerify defaults to 2, the state the test rows treat as approved.
std::unique_ptr<Opened> open(TestApp &app, const QString &pid, bool own, qint64 isVerify = 2)
{
    auto s = std::make_unique<Opened>();
    auto *list = new LVViewController;
    list->setTitle(QStringLiteral("作品管理"));
    s->navigation = new TKNavigationController(list);
    app.setRoot(s->navigation);
    auto *preview = new QORProPreviewController;
    preview->setPid(pid);
    preview->setIsVerify(isVerify);
    preview->setIsOrder_or_pro_Page(own);
    // The index path (1, 0) is what the favour test expects to be handed back when the work is
    // gone.
    preview->setIndexPath(IndexPath(1, 0));
    // The callback captures the heap-held Opened through a raw pointer, because the unique_ptr
    // itself is returned to the caller.
    Opened *raw = s.get();
    preview->setNeedRefeshData([raw](IndexPath path) { raw->refreshed << path; });
    s->preview = preview;
    s->navigation->pushViewController(preview, true);
    app.processEvents();
    return s;
}

bool loaded(TestApp &app, const Opened &s)
{
    // Treats the preview as loaded once it has at least two cell sizes, an enabled more button and
    // a footer view, all of which come after its details arrive.
    return app.waitFor([&] {
        return s.preview && s.preview->cellSizeValueArray().size() >= 2 && s.preview->moreButton()->isEnabled()
               && s.preview->footerView();
    });
}

// Opens the sheet with the navigation bar's "more" button.
JMEasyCustomShareView *openSheet(TestApp &app, const Opened &s)
{
    // Returns null when no "更多" control could be tapped, so callers can QVERIFY the result.
    if (!app.tap(QStringLiteral("更多")))
        return nullptr;
    return s.preview->moreSheet();
}

QStringList titlesOf(const QVariantList &items)
{
    QStringList titles;
    for (const QVariant &item : items)
        titles << item.toMap().value("title").toString();
    return titles;
}

// Reads each button's accessible name row by row, so the list follows the on-screen order: the
// first row, then the second.
QStringList sheetTitles(JMEasyCustomShareView *sheet)
{
    QStringList titles;
    for (JMShareScrollView *row : sheet->rows())
        for (QPushButton *button : row->itemButtons())
            titles << button->accessibleName();
    return titles;
}

// The null check lets tapItem(app, openSheet(...)) fail cleanly when the sheet did not open.
bool tapItem(TestApp &app, JMEasyCustomShareView *sheet, const QString &title)
{
    return sheet && app.tap(sheet->itemButton(title));
}

QStringList operationCodes(TestApp &app)
{
    QStringList codes;
    for (const auto &request : app.requestsTo(kOperate))
        codes << request.json.toObject().value("type").toString();
    return codes;
}

void scrollToFooter(TestApp &app, const Opened &s)
{
    TableView *table = s.preview->tableView();
    // Scrolling to the maximum offset puts the table's footer on screen before it is tapped.
    table->setContentOffset(table->maximumContentOffset());
    app.processEvents();
}

} // namespace

class TestPreviewActions : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Clears the share client before every test, so posts from earlier tests never count.
        ShareClient::_reset();
    }

    void itemsForViewerAndWork_data()
    {
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<qint64>("isVerify");
        QTest::addColumn<QStringList>("titles");
        // An Undefined value tells work() to remove its key.
        const QJsonValue none(QJsonValue::Undefined);
        // An owner id of 10002 differs from the signed-in 10001, so the viewer is a visitor: four
        // share items, then report.
        QTest::newRow("a visitor") << QJsonObject{{"user_id", 10002}} << qint64(2)
                                   << QStringList{"好友", "朋友圈", "QQ空间", "新浪微博", "举报作品"};
        // The user's own work with no order gets the share items plus edit, properties, delete,
        // statistics and top: nine in all.
        QTest::newRow("own work, no order") << QJsonObject{{"order_id", none}} << qint64(2)
                                            << QStringList{"好友", "朋友圈", "QQ空间", "新浪微博", "编辑作品",
                                                           "修改属性", "删除作品", "统计", "置顶作品"};
        // A work with an order before review (0) loses the share items and statistics but may
        // still be deleted.
        QTest::newRow("own order work before review") << QJsonObject{{"order_id", 2008}} << qint64(0)
                                                      << QStringList{"编辑作品", "修改属性", "删除作品", "置顶作品"};
        // An order id given as a string still counts as an order. Under review (1), delete is gone
        // as well.
        QTest::newRow("own order work under review") << QJsonObject{{"order_id", "2009"}} << qint64(1)
                                                     << QStringList{"编辑作品", "修改属性", "置顶作品"};
        // For an approved public order work, the timeline item comes first, ahead of chat.
        QTest::newRow("approved public order work: timeline first")
            << QJsonObject{{"order_id", 2011}, {"view_auth", 1}} << qint64(2)
            << QStringList{"朋友圈", "好友", "QQ空间", "新浪微博", "编辑作品", "修改属性", "删除作品", "统计",
                           "置顶作品"};
        // A private approved order work drops all four share items.
        QTest::newRow("approved private order work")
            << QJsonObject{{"order_id", 2011}, {"view_auth", 0}} << qint64(2)
            << QStringList{"编辑作品", "修改属性", "删除作品", "统计", "置顶作品"};
        // An unrecognised review state yields no items at all.
        QTest::newRow("unknown review state") << QJsonObject{{"order_id", 2011}} << qint64(3) << QStringList{};
    }
    void itemsForViewerAndWork()
    {
        QFETCH(QJsonObject, changes);
        QFETCH(qint64, isVerify);
        QFETCH(QStringList, titles);
        TestApp app;
        signIn(10001);
        app.server().queueReply(kOwnDetails, detailsReply(work(app, changes)));
        auto s = open(app, "1001", true, isVerify);
        QVERIFY(loaded(app, *s));
        JMEasyCustomShareView *sheet = openSheet(app, *s);
        QVERIFY(sheet);
        QCOMPARE(sheetTitles(sheet), titles);
        // Four items or more get the header and, past four, a first row of four.
        QCOMPARE(sheet->headerView() != nullptr, titles.size() >= 4);
        if (sheet->headerView())
            QCOMPARE(sheet->headerView()->findChild<QLabel *>()->text(), QString("分享到"));
        // Worked examples: nine titles make two rows with four in the first; four titles make a
        // single row.
        QCOMPARE(sheet->rows().size(), titles.size() > 4 ? 2 : 1);
        if (titles.size() > 4)
            QCOMPARE(sheet->rows().first()->itemButtons().size(), 4);
        QVERIFY(sheet->cancleButton()->isVisible());
        // The report travels to the server like any request: it is there once it has arrived.
        QVERIFY(app.waitFor([&] { return !operationCodes(app).isEmpty(); }));
        // Opening the sheet sends exactly one operation report, with code 22100.
        QCOMPARE(operationCodes(app), QStringList{"22100"});
        // The static moreItems must give the same titles from the work's map, the viewer id as
        // text and the review state, with no sheet involved.
        QCOMPARE(titlesOf(QORProPreviewController::moreItems(work(app, changes).toVariantMap(), "10001", isVerify)),
                 titles);
    }

    void sheetsLookRight_data()
    {
        QTest::addColumn<QString>("pid");
        QTest::addColumn<bool>("own");
        QTest::addColumn<QString>("shot");
        // Only the owner's row queues a details reply. The visitor's work 1008 comes from whatever
        // the server holds for it.
        QTest::newRow("visitor") << "1008" << false << "moresheet_visitor";
        QTest::newRow("owner with unread statistics") << "1013" << true << "moresheet_owner";
    }
    void sheetsLookRight()
    {
        QFETCH(QString, pid);
        QFETCH(bool, own);
        QFETCH(QString, shot);
        TestApp app;
        signIn(10001);
        if (own) {
            // The owner's own work without an order, whose statistics are unread.
            QJsonObject w = work(app, {{"id", 1013}, {"is_read_statistics", 1}, {"order_id", QJsonValue::Undefined}});
            app.server().queueReply(kOwnDetails, detailsReply(w));
        }
        auto s = open(app, pid, own);
        QVERIFY(loaded(app, *s));
        JMEasyCustomShareView *sheet = openSheet(app, *s);
        QVERIFY(sheet);
        QCOMPARE(sheet->geometry(), QRect(0, 0, 375, 667));
        // Both sheets hold more than four items, so each has two rows and a 215-point body.
        QCOMPARE(sheet->boderView()->height(), 215);
        QCOMPARE(sheet->middleLineLabel()->geometry().x(), 10);
        // The divider is inset 10 points on each side: 10 + 355 + 10 = 375.
        QCOMPARE(sheet->middleLineLabel()->width(), 355);
        // 666 is the inclusive last pixel row of the 667-point screen, so the cancel button sits
        // flush with the bottom.
        QVERIFY(sheet->cancleButton()->geometry().bottom() == 666);
        app.screenshot(shot);
    }

    // The statistics item's dot shows exactly when the bar's dot does.
    void statisticsDotFollowsTheBar_data()
    {
        QTest::addColumn<int>("readStatistics");
        QTest::newRow("unread") << 0;
        QTest::newRow("read") << 1;
    }
    void statisticsDotFollowsTheBar()
    {
        QFETCH(int, readStatistics);
        TestApp app;
        signIn(10001);
        app.server().queueReply(
            kOwnDetails, detailsReply(work(app, {{"is_read_statistics", readStatistics}, {"order_id", QJsonValue::Undefined}})));
        auto s = open(app, "1001", true);
        QVERIFY(loaded(app, *s));
        JMEasyCustomShareView *sheet = openSheet(app, *s);
        QVERIFY(sheet);
        // "is_read_statistics" 1 means there are statistics the photographer has not looked at.
        const bool barDot = !s->preview->_unreadMessagePointViewStatus();
        QCOMPARE(barDot, readStatistics == 1);
        QCOMPARE(JMShareScrollView::statisticsPoint(sheet->itemButton("统计")) != nullptr, barDot);
        // The top item never carries the dot, even when the statistics item does.
        QVERIFY(!JMShareScrollView::statisticsPoint(sheet->itemButton("置顶作品")));
    }

    void itemsAreIgnoredUntilThePhotosAreIn()
    {
        TestApp app;
        signIn(10001);
        // Only a text item: the cover is the one image.
        app.server().queueReply(kPublicDetails,
                                detailsReply(work(app, {{"user_id", 10002},
                                                        {"content", QJsonArray{QJsonObject{{"type", "text"},
                                                                                           {"content", "一句话"}}}}})));
        auto s = open(app, "1001", false);
        // Waits only for the data to arrive, not for loaded(). With a text item alone, the cover
        // is the preview's single image.
        QVERIFY(app.waitFor([&] { return !s->preview->dataDict().isEmpty(); }));
        QCOMPARE(s->preview->imgArray().size(), 1);
        // The button is still disabled while the spinner shows; the sheet's own dispatch is what ignores the tap.
        s->preview->easyCustomShareViewButtonAction(nullptr, "好友");
        s->preview->easyCustomShareViewButtonAction(nullptr, "举报作品");
        app.processEvents();
        // Neither tap had any effect: nothing was shared, and no report screen was pushed.
        QVERIFY(ShareClient::shared().posts().isEmpty());
        QCOMPARE(s->navigation->topViewController(), static_cast<ViewController *>(s->preview.data()));
    }

    // The more sheet holds the keyboard: it takes the focus, Tab goes round its items and 取消 and never under it, and
    // Escape closes it as 取消 does.
    void theSheetTakesTheKeys()
    {
        TestApp app;
        signIn(10001);
        auto s = open(app, "1008", false);
        QVERIFY(loaded(app, *s));
        JMEasyCustomShareView *sheet = openSheet(app, *s);
        QVERIFY(sheet);
        // Lets time pass for the sheet to finish appearing before any keys are sent.
        app.advance(400);
        QSet<QWidget *> reached;
        // Twenty presses of Tab are enough to wrap around a sheet of a handful of items several
        // times, and every stop must lie inside the sheet.
        for (int i = 0; i < 20; ++i) {
            app.key(Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            QVERIFY2(focus && sheet->isAncestorOf(focus), "Tab stays in the sheet");
            reached << focus;
        }
        QVERIFY(reached.contains(sheet->itemButton(QStringLiteral("朋友圈"))));
        QVERIFY(reached.contains(app.find(QStringLiteral("取消"))));
        app.screenshot(QStringLiteral("preview-more-sheet-focus"));
        app.key(Qt::Key_Escape);
        // Escape closes the sheet, after which the preview no longer holds one.
        QVERIFY(app.waitFor([&] { return !s->preview->moreSheet(); }));
        // Closing with Escape shares nothing.
        QCOMPARE(ShareClient::shared().posts().size(), qsizetype(0));
    }

    // Each row gives the item title, the share client's platform key, whether the link goes
    // through the authorize redirect, and the share-statistics type code.
    void sharesCarryTheirLinkAndStatistics_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("wechat");
        QTest::addColumn<QString>("type");
        QTest::newRow("chat") << "好友" << "wxsession" << true << "2";
        QTest::newRow("timeline") << "朋友圈" << "wxtimeline" << true << "1";
        QTest::newRow("Qzone") << "QQ空间" << "qzone" << false << "4";
        QTest::newRow("Weibo") << "新浪微博" << "sina" << false << "3";
    }
    void sharesCarryTheirLinkAndStatistics()
    {
        QFETCH(QString, title);
        QFETCH(QString, platform);
        QFETCH(bool, wechat);
        QFETCH(QString, type);
        TestApp app;
        signIn(10001);
        auto s = open(app, "1008", false);
        QVERIFY(loaded(app, *s));
        QVERIFY(tapItem(app, openSheet(app, *s), title));
        QVERIFY(app.waitFor([&] { return !s->preview->moreSheet(); }));
        // A single tap posts exactly one share.
        QVERIFY(app.waitFor([&] { return ShareClient::shared().posts().size() == 1; }));
        const ShareClient::Post post = ShareClient::shared().posts().first();
        QCOMPARE(post.platform, platform);
        const QString page = host(app) + "/plaza/work/1008";
        // The chat and timeline items share an authorize address. Its redirect_uri is the plaza
        // work path, percent-encoded, with the work id appended after it unencoded. The other
        // platforms share the plain plaza page.
        const QString expected =
            wechat ? host(app) + "/connect/oauth2/authorize?appid=wx00000000000000000&redirect_uri="
                         + QString::fromLatin1(QUrl::toPercentEncoding(host(app) + "/plaza/work/")) + "1008"
                         + "&response_type=code&scope=snsapi_base&state=#wechat_redirect"
                   : page;
        // Weibo carries its link in its text.
        if (platform == "sina")
            QVERIFY(ShareClient::shared().settingsFor("sina").text.endsWith("\n" + expected));
        else {
            // The non-"sina" platforms carry the link and the work's title as separate fields of
            // the post.
            QCOMPARE(post.link, expected);
            QCOMPARE(post.title, QString("城市夜色人像"));
        }
        // Each share also sends one statistics request to this endpoint.
        QVERIFY(app.waitFor([&] { return app.requestsTo("api/statistics/user/work/p/app/share").size() == 1; }));
        const QJsonObject stat = app.requestsTo("api/statistics/user/work/p/app/share").first().json.toObject();
        QCOMPARE(stat.value("work_id"), QJsonValue("1008"));
        QCOMPARE(stat.value("type"), QJsonValue(type));
        // user_id is the work's owner, 10002. actor_id is the signed-in user, sent as text.
        QCOMPARE(stat.value("user_id").toInteger(), 10002);
        QCOMPARE(stat.value("actor_id").toString(), QString("10001"));
        QCOMPARE(stat.value("platform_type"), QJsonValue("1"));
    }

    // With the table scrolled 1200 points down the cover is off screen, and the Weibo share must
    // then carry the logo image. Size and one sample pixel are compared.
    void weiboWithTheCoverOffScreenSharesTheLogo()
    {
        TestApp app;
        signIn(10001);
        auto s = open(app, "1008", false);
        QVERIFY(loaded(app, *s));
        TableView *table = s->preview->tableView();
        table->setContentOffset(QPointF(0, 1200));
        app.processEvents();
        QVERIFY(tapItem(app, openSheet(app, *s), "新浪微博"));
        QVERIFY(app.waitFor([&] { return ShareClient::shared().posts().size() == 1; }));
        const QImage logo = Image::named("logo").toImage();
        QCOMPARE(ShareClient::shared().posts().first().image.size(), logo.size());
        QCOMPARE(ShareClient::shared().posts().first().image.pixel(20, 20), logo.pixel(20, 20));
    }

    void privateWorkIsNotShared()
    {
        TestApp app;
        signIn(10001);
        // A visitor's private work (view_auth 0) gets a toast instead of a post.
        app.server().queueReply(kPublicDetails, detailsReply(work(app, {{"user_id", 10002}, {"view_auth", 0}})));
        auto s = open(app, "1001", false);
        QVERIFY(loaded(app, *s));
        QVERIFY(tapItem(app, openSheet(app, *s), "好友"));
        QVERIFY(app.waitFor([&] { return app.toast() == "用户不允许分享此作品"; }));
        QVERIFY(ShareClient::shared().posts().isEmpty());
    }

    void setToTop_data()
    {
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<qint64>("isVerify");
        QTest::addColumn<QString>("message");
        // The Null value is kept by work(), so the category key is present but null.
        QTest::newRow("no category yet") << QJsonObject{{"user_set_category", QJsonValue::Null}} << qint64(2)
                                         << "您暂时无法顶置作品，请稍后再试";
        // Refusal checks run in the order of these rows: missing category, under review, not
        // public. Only a public work is asked to confirm.
        QTest::newRow("under review") << QJsonObject{{"order_id", 2009}} << qint64(1)
                                      << "您的作品还未通过审核，无法置顶作品~";
        QTest::newRow("not public") << QJsonObject{{"user_set_category", 0}} << qint64(2)
                                    << "您的作品还未公开，无法置顶作品~";
        QTest::newRow("public") << QJsonObject{} << qint64(2) << "是否置顶此作品?";
    }
    void setToTop()
    {
        QFETCH(QJsonObject, changes);
        QFETCH(qint64, isVerify);
        QFETCH(QString, message);
        TestApp app;
        signIn(10001);
        app.server().queueReply(kOwnDetails, detailsReply(work(app, changes)));
        auto s = open(app, "1001", true, isVerify);
        QVERIFY(loaded(app, *s));
        QVERIFY(tapItem(app, openSheet(app, *s), "置顶作品"));
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        QCOMPARE(app.alert()->alertTitle(), QString("提示"));
        QCOMPARE(app.alert()->message(), message);
        // The refusals offer only "知道了". Once it is tapped, no top request is sent, even after
        // waiting 500 ms.
        if (message != "是否置顶此作品?") {
            QVERIFY(app.alert()->tapAction("知道了"));
            app.advance(500);
            QVERIFY(app.requestsTo("api/p/work/p/modify/top").isEmpty());
            return;
        }
        // Confirming sends id 1001 with is_top 1, and a success toast follows.
        QVERIFY(app.alert()->tapAction("确认"));
        QVERIFY(app.waitFor([&] { return app.toast() == "置顶成功"; }));
        const QJsonObject body = app.requestsTo("api/p/work/p/modify/top").first().json.toObject();
        QCOMPARE(body.value("id").toInteger(), 1001);
        QCOMPARE(body.value("is_top").toInteger(), 1);
    }

    void deleteLeavesAfterOneSecondWithoutTellingTheOpener()
    {
        TestApp app;
        signIn(10001);
        // With no order, the delete item is offered.
        app.server().queueReply(kOwnDetails, detailsReply(work(app, {{"id", 1013}, {"order_id", QJsonValue::Undefined}})));
        auto s = open(app, "1013", true);
        QVERIFY(loaded(app, *s));
        QVERIFY(tapItem(app, openSheet(app, *s), "删除作品"));
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        QCOMPARE(app.alert()->alertTitle(), QString("提醒"));
        QCOMPARE(app.alert()->actions().first().title, QString("确认"));
        QVERIFY(app.alert()->tapAction("确认"));
        QVERIFY(app.waitFor([&] { return app.toast() == "删除成功"; }));
        // The remove request carries the id as text.
        QCOMPARE(app.requestsTo("api/p/user/work/remove").first().json.toObject().value("id").toString(), QString("1013"));
        // The two waits bracket the one-second delay: at 900 ms after the toast the preview is
        // still on top, and by 1100 ms it is leaving.
        app.advance(900);
        QCOMPARE(s->navigation->topViewController(), static_cast<ViewController *>(s->preview.data()));
        app.advance(200);
        QVERIFY(app.waitFor([&] { return s->navigation->topViewController() != s->preview.data(); }));
        // Deleting never calls the opener's refresh callback.
        QVERIFY(s->refreshed.isEmpty());
    }

    // From the deletion on the screen is leaving: a tap on 更多 in the second before it goes opens no sheet over it (one
    // would be left to act on a work that is gone), and the screen goes as planned.
    void aTapAsTheDeletedWorkLeavesOpensNoSheet()
    {
        TestApp app;
        signIn(10001);
        app.server().queueReply(kOwnDetails, detailsReply(work(app, {{"id", 1013}, {"order_id", QJsonValue::Undefined}})));
        auto s = open(app, "1013", true);
        QVERIFY(loaded(app, *s));
        QVERIFY(tapItem(app, openSheet(app, *s), "删除作品"));
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        QVERIFY(app.alert()->tapAction("确认"));
        QVERIFY(app.waitFor([&] { return app.toast() == "删除成功"; }));
        // 400 ms into the second before the screen leaves.
        app.advance(400);
        // Within the second before the screen leaves, the finger that does not wait.
        QWidget *more = app.find(QStringLiteral("更多"));
        QVERIFY(more && more->isVisible());
        app.tapAt(more->mapTo(app.window(), more->rect().center()));
        // Either no sheet was made or the one made is not shown.
        QVERIFY(!s->preview->moreSheet() || !s->preview->moreSheet()->isVisible());
        // A further 700 ms passes the one-second mark, after which the preview must be destroyed.
        app.advance(700);
        app.processEvents();
        QVERIFY(app.waitFor([&] { return s->preview.isNull(); }));
        // The tap during the leave sent no statistics read request.
        QVERIFY(app.requestsTo("api/p/work/read/statistics").isEmpty());
    }

    void favour_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<QString>("outcome");
        // Three server outcomes for a favour: refused with a message, recorded, and a reply that
        // never comes.
        QTest::newRow("refused") << StandinReply::failure("作品已删除") << "leaves";
        QTest::newRow("recorded") << StandinReply::success("点赞成功") << "reloads";
        QTest::newRow("lost") << StandinReply::dropped() << "rolls back";
    }
    void favour()
    {
        QFETCH(StandinReply, reply);
        QFETCH(QString, outcome);
        TestApp app;
        signIn(10001);
        auto s = open(app, "1008", false);
        QVERIFY(loaded(app, *s));
        QVERIFY(app.waitFor([&] { return s->preview->tableFooterView() != nullptr; }));
        QORPreviewProFooterView *footer = s->preview->tableFooterView();
        // The label text and the button colour are kept so the lost case can check they were
        // restored.
        const QString before = footer->likeLabel()->text();
        const QColor colourBefore = footer->praiseButtonColor();
        app.server().queueReply("api/p/user/plaza/favor", reply);
        scrollToFooter(app, *s);
        // Clears earlier requests so that only the favour request counts below.
        app.server().clearRequests();
        QVERIFY(app.tap(footer->praiseButton()));
        // For the refused and recorded cases, favour is set to 1 as soon as the tap lands, before
        // any reply.
        if (outcome != "rolls back")
            QCOMPARE(s->preview->dataDict().value("favor").toInt(), 1);
        QVERIFY(app.waitFor([&] { return app.requestsTo("api/p/user/plaza/favor").size() == 1; }));
        QCOMPARE(app.requestsTo("api/p/user/plaza/favor").first().json.toObject().value("wid").toString(),
                 QString("1008"));
        if (outcome == "leaves") {
            QVERIFY(app.waitFor([&] { return app.toast() == "作品已删除"; }));
            // The preview stays on top for 1400 ms after the toast. By 1600 ms it has left and has
            // handed back IndexPath(1, 0), the path given in open().
            app.advance(1400);
            QCOMPARE(s->navigation->topViewController(), static_cast<ViewController *>(s->preview.data()));
            app.advance(200);
            QVERIFY(app.waitFor([&] { return !s->refreshed.isEmpty(); }));
            QCOMPARE(s->refreshed, QList<IndexPath>{IndexPath(1, 0)});
        } else if (outcome == "reloads") {
            // A recorded favour reloads the favour list and keeps favour at 1.
            QVERIFY(app.waitFor([&] { return !app.requestsTo("api/p/work/p/favor/list").isEmpty(); }));
            QCOMPARE(s->preview->dataDict().value("favor").toInt(), 1);
        } else {
            // The lost reply waits up to 15 s for the network toast. Favour then returns to 0, and
            // the label and colour go back to how they were.
            QVERIFY(app.waitFor([&] { return app.toast() == "网络不给力"; }, 15000));
            QCOMPARE(s->preview->dataDict().value("favor").toInt(), 0);
            QCOMPARE(footer->likeLabel()->text(), before);
            QCOMPARE(footer->praiseButtonColor(), colourBefore);
        }
    }

    void editModelCarriesTheWork_data()
    {
        QTest::addColumn<bool>("withText");
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("createTime");
        QTest::newRow("with a text item") << true << "2024-05-10T16:30:00.000+0800" << "秋天的湖边" << "2024-05-10";
        QTest::newRow("without a text item") << false << "2024-05-10T16:30:00.000+0800" << "" << "2024-05-10";
        // A createdAt with or without the "T" time part gives the same createTime.
        QTest::newRow("date without T") << true << "2024-05-10" << "秋天的湖边" << "2024-05-10";
    }
    void editModelCarriesTheWork()
    {
        QFETCH(bool, withText);
        QFETCH(QString, createdAt);
        QFETCH(QString, description);
        QFETCH(QString, createTime);
        TestApp app;
        signIn(10001);
        QJsonObject w = work(app, {{"createdAt", createdAt}, {"user_set_category", 1}, {"order_id", QJsonValue::Undefined}});
        // Removes the first content item, which is the text one.
        if (!withText) {
            QJsonArray content = w.value("content").toArray();
            content.removeFirst();
            w.insert("content", content);
        }
        app.server().queueReply(kOwnDetails, detailsReply(w));
        auto s = open(app, "1001", true);
        QVERIFY(loaded(app, *s));
        // Builds the edit model directly, without opening the form.
        const QORCreateProStorage::Ptr model = s->preview->_createEditProStorage();
        QCOMPARE(model->productionType, 3);
        QCOMPARE(model->productionTitle, QString("湖边的婚礼"));
        QCOMPARE(model->pid.toString(), QString("1001"));
        QCOMPARE(model->contentImages.size(), 2);
        // The photos as the work holds them: the form shows them in the image host's style by itself.
        QCOMPARE(model->contentImages.at(0)->imageURLString, host(app) + "/demo/works/m-01.jpg");
        QCOMPARE(model->contentImages.at(1)->imageURLString, host(app) + "/demo/works/m-02.jpg");
        // The cell heights hold each photo's width and height from the work's content.
        QCOMPARE(model->imageCellHeight, (QList<QSizeF>{QSizeF(1800, 1200), QSizeF(1200, 1800)}));
        QCOMPARE(model->descriptionText, description);
        // With no text item the description is empty but not a null string.
        QVERIFY(!model->descriptionText.isNull());
        QCOMPARE(model->coverImageInfo->imageUrl, host(app) + "/demo/works/t-cover.jpg");
        QCOMPARE(model->backgroundMusicId, 7);
        QCOMPARE(model->backgroundMusicUrl, QString("http://music.example/7.mp3"));
        QCOMPARE(model->cid, 3);
        QCOMPARE(model->userSetCategory, QString("1"));
        QCOMPARE(model->createTime, createTime);
        QCOMPARE(model->play_mode, 1);
        QCOMPARE(model->play_adaptive_screen, 0);
        // Tapping the item reports it; the form itself opens once it exists.
        QVERIFY(tapItem(app, openSheet(app, *s), "编辑作品"));
        // Tapping edit sends operation report 22101.
        QVERIFY(app.waitFor([&] { return operationCodes(app).contains("22101"); }));
    }

    // 编辑作品 → a new title → 完成: the work goes back with its photos as it holds them, whatever the preview showed.
    void editingOnlyTheTitleKeepsThePhotos_data()
    {
        QTest::addColumn<QStringList>("photos");
        // The three rows are plain addresses, all with the "-ios" suffix, and one of each.
        QTest::newRow("plain addresses") << QStringList{"/demo/works/m-01.jpg", "/demo/works/m-02.jpg"};
        QTest::newRow("addresses already in the phone style")
            << QStringList{"/demo/works/m-01.jpg-ios", "/demo/works/m-02.jpg-ios"};
        QTest::newRow("one of each") << QStringList{"/demo/works/m-01.jpg-ios", "/demo/works/m-02.jpg"};
    }
    void editingOnlyTheTitleKeepsThePhotos()
    {
        QFETCH(QStringList, photos);
        TestApp app;
        signIn(10001);
        // stored keeps each photo's full address exactly as the work holds it, for comparison with
        // what is sent back.
        QStringList stored;
        QJsonArray content{QJsonObject{{"type", "text"}, {"content", "秋天的湖边"}}};
        for (const QString &photo : photos) {
            stored << host(app) + photo;
            content.append(img(stored.last(), 1800, 1200));
        }
        app.server().queueReply(kOwnDetails,
                                detailsReply(work(app, {{"content", content}, {"order_id", QJsonValue::Undefined}})));
        auto s = open(app, "1001", true);
        QVERIFY(loaded(app, *s));

        QVERIFY(tapItem(app, openSheet(app, *s), "编辑作品"));
        QORCreateProController *form = nullptr;
        // The form fills its title a moment after it comes.
        app.advance(400);
        // Waits until the form is on top with its title filled in, and keeps the form pointer for
        // the steps below.
        QVERIFY(app.waitFor([&] {
            form = qobject_cast<QORCreateProController *>(s->navigation->topViewController());
            return form && form->headerView()
                   && form->headerView()->titleTextfield()->text() == QStringLiteral("湖边的婚礼");
        }));
        QORDashBorderField *title = form->headerView()->titleTextfield();
        QVERIFY(app.tap(title));
        title->clear();
        app.type(title, QStringLiteral("湖边的秋天"));
        // The screenshot is taken only for the first row.
        if (QTest::currentDataTag() == QByteArray("plain addresses"))
            app.screenshot("workpreview_edit_form");
        QVERIFY(app.tap(QStringLiteral("完成")));
        QVERIFY(app.waitFor([&] { return !app.requestsTo("api/p/user/work/modify").isEmpty(); }));

        const QJsonObject body = app.requestsTo("api/p/user/work/modify").first().json.toObject();
        QCOMPARE(body.value("title").toString(), QStringLiteral("湖边的秋天"));
        QStringList sent;
        for (const QJsonValue &item : body.value("content").toArray())
            if (item.toObject().value("type").toString() == QLatin1String("img"))
                sent << item.toObject().value("url").toString();
        // The sent image addresses match the stored ones one for one and in order, so no suffix
        // was added or removed.
        QCOMPARE(sent, stored);
        // The cover goes back unchanged as well.
        QCOMPARE(body.value("cover_url").toString(), host(app) + "/demo/works/t-cover.jpg");
    }

    void propertiesHandBackTheChangedWork()
    {
        TestApp app;
        signIn(10001);
        app.server().queueReply(kOwnDetails, detailsReply(work(app, {{"order_id", QJsonValue::Undefined}})));
        auto s = open(app, "1001", true);
        QVERIFY(loaded(app, *s));
        QVERIFY(tapItem(app, openSheet(app, *s), "修改属性"));
        QVERIFY(app.waitFor([&] { return qobject_cast<QORProEditAuthorityController *>(s->navigation->topViewController()); }));
        auto *properties = qobject_cast<QORProEditAuthorityController *>(s->navigation->topViewController());
        // The properties screen receives the work itself, id 1001, and builds storage with
        // production type 3.
        QCOMPARE(properties->dataDict.value("id").toInteger(), 1001);
        QCOMPARE(properties->storage()->productionType, 3);
        // Opening properties sends operation report 22102.
        QVERIFY(app.waitFor([&] { return operationCodes(app).contains("22102"); }));
        QJsonObject changed = properties->dataDict;
        changed.insert("user_set_category", 0);
        // resetDataDict pushes the changed dictionary straight back into the preview, before the
        // properties screen closes.
        properties->resetDataDict(changed);
        QCOMPARE(s->preview->dataDict().value("user_set_category").toInt(), 0);
        // Later actions see the new values.
        s->navigation->popViewController(false);
        app.processEvents();
        // With user_set_category now 0, setting to top is refused as not public, the same message
        // the setToTop "not public" row gets.
        QVERIFY(tapItem(app, openSheet(app, *s), "置顶作品"));
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        QCOMPARE(app.alert()->message(), QString("您的作品还未公开，无法置顶作品~"));
    }

    void reportAndStatisticsOpenTheirScreens()
    {
        TestApp app;
        signIn(10001);
        {
            auto s = open(app, "1008", false);
            QVERIFY(loaded(app, *s));
            QVERIFY(tapItem(app, openSheet(app, *s), "举报作品"));
            QVERIFY(app.waitFor([&] { return qobject_cast<QORProReportController *>(s->navigation->topViewController()); }));
            // The report screen is given the work's pid.
            QCOMPARE(qobject_cast<QORProReportController *>(s->navigation->topViewController())->pid(), QString("1008"));
        }
        app.server().queueReply(kOwnDetails, detailsReply(work(app, {{"is_read_statistics", 1}, {"order_id", QJsonValue::Undefined}})));
        auto s = open(app, "1001", true);
        QVERIFY(loaded(app, *s));
        // is_read_statistics 1 shows the bar's dot, so the status starts false.
        QVERIFY(!s->preview->_unreadMessagePointViewStatus());
        QVERIFY(tapItem(app, openSheet(app, *s), "统计"));
        QVERIFY(app.waitFor([&] { return qobject_cast<LVWorkStatisticsViewController *>(s->navigation->topViewController()); }));
        auto *stats = qobject_cast<LVWorkStatisticsViewController *>(s->navigation->topViewController());
        // The statistics screen is given the work's id and title.
        QCOMPARE(stats->workID(), QString("1001"));
        QCOMPARE(stats->title(), QString("湖边的婚礼"));
        // Opening statistics sends a read request with id "1001", after which the status turns
        // true.
        QVERIFY(app.waitFor([&] { return !app.requestsTo("api/p/work/read/statistics").isEmpty(); }));
        QCOMPARE(app.requestsTo("api/p/work/read/statistics").first().json.toObject().value("id").toString(), QString("1001"));
        QVERIFY(s->preview->_unreadMessagePointViewStatus());
    }

    void playHandsTheWorkToThePlayer()
    {
        TestApp app;
        signIn(10001);
        app.server().queueReply(kOwnDetails, detailsReply(work(app)));
        auto s = open(app, "1001", true);
        QVERIFY(loaded(app, *s));
        QVERIFY(app.tap(s->preview->footerView()->playBtn()));
        QVERIFY(app.waitFor([&] { return qobject_cast<LVPlayingViewController *>(s->preview->presentedViewController()); }));
        auto *player = qobject_cast<LVPlayingViewController *>(s->preview->presentedViewController());
        // The player gets the two photos as slides; the text item is not among them.
        QCOMPARE(player->slides.size(), 2);
        QCOMPARE(player->slides.at(0)->imageURLString, host(app) + "/demo/works/m-01.jpg");
        // play_mode 1 arrives as playingType 1.
        QCOMPARE(player->playingType, 1u);
        QCOMPARE(player->kOrientation, 1u);
        QVERIFY(player->adaptScreenSize);
        QCOMPARE(player->back_music_url_string, QString("http://music.example/7.mp3"));
        QVERIFY(player->viewModel);
        // The view model carries the work's id and its author's name.
        QCOMPARE(player->viewModel->_id, 1001);
        QCOMPARE(player->viewModel->user_name, QString("林小满"));
    }

    void authorAndTopWorksOpenTheirScreens()
    {
        TestApp app;
        signIn(10001);
        auto s = open(app, "1009", false);
        QVERIFY(loaded(app, *s));
        QVERIFY(app.tap(s->preview->footerView()->authorBtn()));
        QVERIFY(app.waitFor([&] { return qobject_cast<QORHomePageController *>(s->navigation->topViewController()); }));
        // Work 1009's author button opens the home page of user 10003.
        QCOMPARE(qobject_cast<QORHomePageController *>(s->navigation->topViewController())->userId(), 10003);
        s->navigation->popViewController(false);
        app.processEvents();

        // Waits until the footer has at least one top work to tap.
        QVERIFY(app.waitFor([&] {
            QORPreviewProFooterView *f = s->preview->tableFooterView();
            return f && f->topThreeArray().size() >= 1;
        }));
        scrollToFooter(app, *s);
        QORPreviewProFooterView *footer = s->preview->tableFooterView();
        const QVariantMap first = footer->topThreeArray().first().toMap();
        // The top work is tapped by its title text.
        QVERIFY(app.tap(first.value("title").toString()));
        QVERIFY(app.waitFor([&] {
            auto *top = qobject_cast<QORProPreviewController *>(s->navigation->topViewController());
            return top && top != s->preview;
        }));
        auto *next = qobject_cast<QORProPreviewController *>(s->navigation->topViewController());
        // The new preview takes its pid from the work's id, its review state from its "isVerify",
        // and is not treated as the user's own page.
        QCOMPARE(next->pid(), QString::number(first.value("id").toLongLong()));
        QCOMPARE(next->isVerify(), first.value("isVerify").toLongLong());
        QVERIFY(!next->isOrder_or_pro_Page());
    }
};

QTEST_MAIN(TestPreviewActions)
#include "tst_previewactions.moc"
