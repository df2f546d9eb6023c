// The discovery plaza as a photographer browses it: the three loads of a pull and how they end together, paging
// through the latest works, the taps on banners, covers and avatars, a work that the preview finds gone, and the
// plaza's category handling and sizes on the small phone.

#include "frame/LVUserSession.h"
#include "frame/TKNavigationController.h"
#include "platform/hud.h"
#include "platform/imageview.h"
#include "platform/navigationcontroller.h"
#include "platform/numbers.h"
#include "platform/refreshcontrol.h"
#include "platform/scrollview.h"
#include "platform/tableview.h"
#include "platform/viewcontroller.h"
#include "platform/webview.h"
#include "platform/window.h"
#include "profile/LVDiscoveryBannerWebViewController.h"
#include "profile/LVDiscoveryViewController.h"
#include "profile/LVElementTableViewCell.h"
#include "profile/LVElementTableViewController.h"
#include "profile/QORHomePageController.h"
#include "profile/TKInfiniteScrollView.h"
#include "testapp.h"
#include "works/library/QORProPreviewController.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <optional>

namespace {

// Drives the discovery feed against a local server and checks the requests it sends and what the
// table, refresh header and footer, carousel and navigation stack show afterwards. Each test
// builds a Plaza, which signs a user in, lets an optional script queue replies by API path, then
// pushes the discovery controller so its first refresh starts at once. Replies a test needs are
// queued before the load, pull or tap that sends the matching request. The Plaza helpers wait on
// the feed's header and footer, scroll rows into view before reading their cells, and turn the
// model arrays into id lists. Tests compare those lists before and after an action to see which
// reply landed or which work was removed.
const QString kList = QStringLiteral("api/p/plaza/work/p/list");
const QString kHot = QStringLiteral("api/p/plaza/work/p/top/list");
const QString kBanners = QStringLiteral("api/p/plaza/sys/article/list");
// The preview asks this path for a work's details, so queuing an empty array here makes an opened
// work look gone.
const QString kDetails = QStringLiteral("api/p/plaza/work/p/details");
// Public works of every category in the demo data.
constexpr int kDemoPlazaWorks = 24;

// Puts a session with a token and user id 10001 in place; init clears it before each test, so the
// Plaza's sign-in is the only user present.
void signIn()
{
    LVUserSession::addUserWithInformation(
        {{QStringLiteral("token"), QStringLiteral("3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01")}, {QStringLiteral("id"), 10001}});
}

// Builds one work in the server's shape with empty cover and avatar URLs, fixed counts and an
// author object whose id defaults to 10003; the title carries the id, so each work's title
// differs.
QJsonObject work(qint64 id, qint64 author = 10003)
{
    return {{"id", id},
            {"title", QStringLiteral("作品%1").arg(id)},
            {"cover_url", ""},
            {"favor_count", 3},
            {"read_count", 40},
            {"content", QJsonArray{}},
            {"author", QJsonObject{{"id", author}, {"avatar_url", ""}}}};
}

// Consecutive ids from firstId, e.g. works(3, 7001) gives 7001, 7002 and 7003, which lets a test
// tell which reply reached the list.
QJsonArray works(int count, qint64 firstId)
{
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out.append(work(firstId + i));
    return out;
}

// Wraps items as a successful list body; the pager with totalCount is added only when total holds
// a value, so std::nullopt yields a reply with no pager at all.
StandinReply listReply(const QJsonArray &items, std::optional<qint64> total)
{
    QJsonObject body{{"status", "success"}, {"datas", items}};
    if (total)
        body.insert("pager", QJsonObject{{"totalCount", *total}});
    return StandinReply::json(body);
}

// What reached the API server (pictures come from the same stand-in and do not count).
qsizetype apiRequests(const TestApp &app)
{
    qsizetype count = 0;
    // Counts only paths starting with "api/", so tests can show that a tap or a repeated category
    // sent nothing new; server() is reached through a const_cast because the helper takes a const
    // app.
    for (const StandinRequest &request : const_cast<TestApp &>(app).server().requests())
        if (request.path.startsWith(QLatin1String("api/")))
            ++count;
    return count;
}

QStringList pagesAsked(const TestApp &app)
{
    QStringList pages;
    // page_num is read as a string because the list body sends it as one ("1", not 1), so a full
    // paging run reads "1", "2", "3".
    for (const StandinRequest &request : app.requestsTo(kList))
        pages.append(request.json.toObject().value("page_num").toString());
    return pages;
}

// The plaza pushed on a stack over a plain root, as the personal centre pushes it.
struct Plaza
{
    // Built first, with the screen size, since everything below creates views inside it.
    TestApp app;
    TKNavigationController *nav = nullptr;
    // A QPointer, so feed() and table() return null rather than a dangling pointer once the
    // controller is destroyed.
    QPointer<LVDiscoveryViewController> plaza;

    // The default size is 375 by 667; the order matters: the light web backend and the session
    // come first, and the script runs before the controller exists, so replies it queues answer
    // the very first loads.
    explicit Plaza(const QSize &screen = QSize(375, 667), const std::function<void(TestApp &)> &script = {})
        : app(screen)
    {
        WebView::setDefaultBackend(WebView::Backend::Light);
        signIn();
        if (script)
            script(app);
        nav = new TKNavigationController(new ViewController);
        app.setRoot(nav);
        plaza = new LVDiscoveryViewController;
        plaza->setHidesBottomBarWhenPushed(true);
        nav->pushViewController(plaza, false);
        // Lets the push finish and the three first loads go out before the constructor returns.
        app.processEvents();
    }

    // Both accessors return null when the plaza or its feed is gone, so wait conditions built on
    // them fail instead of crashing.
    LVElementTableViewController *feed() const { return plaza ? plaza->elementController() : nullptr; }
    TableView *table() const { return feed() ? feed()->tableView() : nullptr; }

    // Requires only that the header stopped, not that data arrived, so it suits tests whose
    // replies fail or are malformed.
    bool refreshEnded()
    {
        return app.waitFor([&] { return feed() && !feed()->refreshHeader()->isRefreshing(); });
    }
    bool loaded()
    {
        // Also needs works and banners, so a refresh that ends with either list empty makes this
        // time out and return false.
        const bool ok = app.waitFor([&] {
            return feed() && !feed()->refreshHeader()->isRefreshing() && !feed()->productListArray().isEmpty()
                   && !feed()->bannerModelArray().isEmpty();
        });
        return ok;
    }
    bool footerSettled()
    {
        // Unlike refreshEnded this does not check feed() for null, so it must only run while the
        // plaza is alive.
        return app.waitFor([&] { return !feed()->refreshFooter()->isRefreshing(); });
    }
    void loadMore()
    {
        // Starting the footer's refresh sends the next page request, just as reaching the end of
        // the list would.
        feed()->refreshFooter()->beginRefreshing();
    }
    void pull()
    {
        // Starting the header's refresh sends all three loads again: works, hot works and banners.
        feed()->refreshHeader()->beginRefreshing();
    }
    LVElementTableViewCell *card(int row)
    {
        // Section 1 holds the latest works; the row is scrolled to the top first because a table
        // has cells only for visible rows.
        table()->scrollToRowAtIndexPath(IndexPath(1, row), TableView::ScrollPosition::Top, false);
        app.processEvents();
        return qobject_cast<LVElementTableViewCell *>(table()->cellForRowAtIndexPath(IndexPath(1, row)));
    }
    LVDiscoveryHotTableViewCell *hotRow()
    {
        // Section 0, row 0 is the single row holding the horizontal hot strip.
        table()->scrollToRowAtIndexPath(IndexPath(0, 0), TableView::ScrollPosition::Top, false);
        app.processEvents();
        return qobject_cast<LVDiscoveryHotTableViewCell *>(table()->cellForRowAtIndexPath(IndexPath(0, 0)));
    }
    // Waits for the pictures of the first cards, the strip and the banner, then shows the top of the feed.
    bool picturesShown()
    {
        LVElementTableViewCell *first = card(0);
        const bool cards = first && app.waitFor([&] {
            return first->coverImageView()->hasImage() && first->iconImageView()->hasImage();
        });
        // Returns to the top before the strip is read, so screenshots taken afterwards start from
        // the same offset.
        table()->setContentOffset(QPointF(0, 0));
        app.processEvents();
        LVDiscoveryHotTableViewCell *strip = hotRow();
        // An empty strip counts as not ready; every cover must have its picture.
        const bool hot = strip && app.waitFor([&] {
            const auto covers = strip->scrollView()->contentView()->findChildren<ImageView *>();
            return !covers.isEmpty() && std::all_of(covers.begin(), covers.end(), [](ImageView *v) { return v->hasImage(); });
        });
        // Each of the three waits runs even when an earlier one timed out, so one failure can cost
        // several timeouts before the combined result is returned.
        const bool banner = app.waitFor([&] {
            const QList<QImage> images = feed()->infiniteScrollView()->images();
            return !images.isEmpty() && feed()->infiniteScrollView()->imageViewAt(1)->hasImage();
        });
        table()->setContentOffset(QPointF(0, 0));
        app.processEvents();
        return cards && hot && banner;
    }
    // Gives works_id in feed order; tests compare these lists to see which reply landed or which
    // row was dropped.
    QList<qint64> latestIds() const
    {
        QList<qint64> ids;
        for (const auto &w : feed()->productListArray())
            ids.append(w.works_id);
        return ids;
    }
    // Same as latestIds for the hot works, in strip order.
    QList<qint64> hotIds() const
    {
        QList<qint64> ids;
        for (const auto &w : feed()->hotListModelArray())
            ids.append(w.works_id);
        return ids;
    }
};

} // namespace

class TestDiscovery : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test, so no session carries over from the previous one.
    void init() { LVUserSession::cleanUserInformation(); }

    // --- Request bodies --------------------------------------------------------------------------------------

    void categoryNumberIsSentAsCid_data()
    {
        QTest::addColumn<QJsonObject>("category");
        QTest::addColumn<qint64>("cid");
        // A number of 0, a missing number, a null number or an empty object all map to cid -1;
        // only a non-zero number such as 3 passes through unchanged.
        QTest::newRow("热门 (0) asks for every category") << QJsonObject{{"number", 0}, {"name", "热门"}} << qint64(-1);
        QTest::newRow("no number asks for every category") << QJsonObject{{"name", "热门"}} << qint64(-1);
        QTest::newRow("a null number asks for every category") << QJsonObject{{"number", QJsonValue()}} << qint64(-1);
        QTest::newRow("no category at all") << QJsonObject{} << qint64(-1);
        QTest::newRow("category 3") << QJsonObject{{"number", 3}, {"name", "写真"}} << qint64(3);
    }

    void categoryNumberIsSentAsCid()
    {
        QFETCH(QJsonObject, category);
        QFETCH(qint64, cid);
        // A bare feed controller with no plaza and no server, so only the category-to-cid mapping
        // is tested.
        LVElementTableViewController feed;
        feed.setCategroyDic(category);
        QCOMPARE(feed.categoryId(), cid);
    }

    void firstLoadBodies()
    {
        Plaza p;
        QVERIFY(p.loaded());
        // The first refresh sends exactly one request to each of the three paths.
        QCOMPARE(p.app.requestsTo(kList).size(), qsizetype(1));
        QCOMPARE(p.app.requestsTo(kHot).size(), qsizetype(1));
        QCOMPARE(p.app.requestsTo(kBanners).size(), qsizetype(1));
        // The default category sends cid -1, and page values go as strings; the hot list sends the
        // same fields with empty page strings.
        QCOMPARE(p.app.server().lastRequestTo(kList).json.toObject(),
                 (QJsonObject{{"cid", -1}, {"location", ""}, {"page_num", "1"}, {"page_size", "10"}}));
        QCOMPARE(p.app.server().lastRequestTo(kHot).json.toObject(),
                 (QJsonObject{{"cid", -1}, {"location", ""}, {"page_num", ""}, {"page_size", ""}}));
        // The banner request carries no body at all.
        QVERIFY(p.app.server().lastRequestTo(kBanners).body.isEmpty());
        // The default replies give one page of 10 works and 3 banners, and the carousel receives
        // one URL for each banner.
        QCOMPARE(p.feed()->productListArray().size(), qsizetype(10));
        QCOMPARE(p.feed()->bannerModelArray().size(), qsizetype(3));
        QCOMPARE(p.feed()->infiniteScrollView()->imageURLs().size(), 3);
        QCOMPARE(p.feed()->infiniteScrollView()->scrollInterval(), 2.5);
        QVERIFY(p.feed()->infiniteScrollView()->animatedType() != 0);
        // The flags of a finished refresh are cleared together.
        QVERIFY(!p.feed()->isBannerUpdataDone() && !p.feed()->isWorksUpdataDone() && !p.feed()->isHotListUpdataDone());

        // A card shows its work; the avatar carries the author.
        LVElementTableViewCell *card = p.card(0);
        QVERIFY(card);
        const LVDiscoveryProductionListModel first = p.feed()->productListArray().first();
        QCOMPARE(card->titleLabel()->text(), first.title);
        QCOMPARE(card->browseLabel()->text(), displayCountText(first.read_count));
        QCOMPARE(card->heatLabel()->text(), displayCountText(first.favor_count));
        // The avatar's view tag holds the author's ID cast to int, which is how a tap on it knows
        // whose home page to open.
        QCOMPARE(ViewTags::tag(card->iconImageView()), int(first.ID));
        // ID and works_id are separate fields; both must be filled so the tag check above is not
        // met by accident with zeros.
        QVERIFY(first.ID > 0 && first.works_id > 1000);
    }

    // A card's counts are counts: never below 0, no number for one too large to hold, the same for the reader.
    void cardCountsAreCounts_data()
    {
        QTest::addColumn<QJsonValue>("count");
        QTest::addColumn<QString>("shown");
        QTest::newRow("40") << QJsonValue(40) << "40";
        // Negative and null counts show 0; 1e19 is beyond the 64-bit integer range (about 9.22e18)
        // and, like the strings NaN and inf, shows nothing.
        QTest::newRow("-3") << QJsonValue(-3) << "0";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "0";
        QTest::newRow("1e19") << QJsonValue(1e19) << "";
        QTest::newRow("NaN") << QJsonValue("NaN") << "";
        QTest::newRow("inf") << QJsonValue("inf") << "";
    }
    void cardCountsAreCounts()
    {
        QFETCH(QJsonValue, count);
        QFETCH(QString, shown);
        TestApp app;
        // The cell is built directly from a model mapped from JSON, with no table or server
        // involved.
        LVElementTableViewCell card;
        card.setModel(ModelMapper::map<LVDiscoveryProductionListModel>(
            QJsonObject{{"title", "西溪的秋天"}, {"read_count", count}, {"favor_count", count}}));
        QCOMPARE(card.browseLabel()->text(), shown);
        QCOMPARE(card.heatLabel()->text(), shown);
        // The accessible names put a fixed word before the shown text, so an empty count still
        // leaves the word and a space.
        QCOMPARE(card.browseLabel()->accessibleName(), QStringLiteral("浏览 %1").arg(shown));
        QCOMPARE(card.heatLabel()->accessibleName(), QStringLiteral("赞 %1").arg(shown));
    }

    void oddRepliesLeaveAWorkingFeed()
    {
        Plaza p(QSize(375, 667), [](TestApp &app) {
            // A success body that has no datas array leaves the latest works empty.
            app.server().queueReply(kList, StandinReply::success(QJsonObject{{"x", 1}}));
            // Of the four hot items only the object is kept: its string id "7" becomes works_id 7,
            // and the unusable author leaves ID at 0.
            app.server().queueReply(kHot, StandinReply::success(QJsonArray{QJsonValue(), 1, "x",
                                                                            QJsonObject{{"id", "7"}, {"author", "bad"},
                                                                                        {"title", 5}}}));
            // The banner with a numeric cover_url is kept; the bare string is dropped, leaving
            // exactly one banner.
            app.server().queueReply(kBanners, StandinReply::success(QJsonArray{QJsonObject{{"cover_url", 5}}, "x"}));
        });
        // refreshEnded rather than loaded, because the latest list stays empty and loaded would
        // wait forever.
        QVERIFY(p.refreshEnded());
        QVERIFY(p.feed()->productListArray().isEmpty());
        QCOMPARE(p.hotIds(), QList<qint64>{7});
        QCOMPARE(p.feed()->hotListModelArray().first().ID, qint64(0));
        QCOMPARE(p.feed()->bannerModelArray().size(), qsizetype(1));
        QCOMPARE(p.table()->numberOfRowsInSection(1), 0);
        // A banner without a picture shows the carousel's error image in its place.
        QVERIFY(p.app.waitFor([&] { return p.feed()->infiniteScrollView()->imageViewAt(1)->hasImage(); }));
        // The hot strip's row still appears with its single work.
        QVERIFY(p.hotRow());
    }

    // --- Paging ----------------------------------------------------------------------------------------------

    void pagingUntilEveryWorkIsLoaded()
    {
        Plaza p;
        QVERIFY(p.loaded());
        // Two load-mores fetch pages 2 and 3, reaching all 24 works.
        p.loadMore();
        QVERIFY(p.footerSettled());
        p.loadMore();
        QVERIFY(p.footerSettled());
        QCOMPARE(pagesAsked(p.app), (QStringList{"1", "2", "3"}));
        QCOMPARE(p.feed()->productListArray().size(), qsizetype(kDemoPlazaWorks));
        QCOMPARE(p.app.server().lastRequestTo(kList).json.toObject().value("page_size").toString(), QStringLiteral("10"));
        // The list holds every work the server counts: nothing further loads.
        QCOMPARE(p.feed()->refreshFooter()->state(), RefreshState::NoMoreData);
        // Once the footer reports no more data, a further load-more sends no request within 300
        // ms.
        p.loadMore();
        p.app.advance(300);
        QCOMPARE(p.app.requestsTo(kList).size(), qsizetype(3));
        p.app.screenshot(QStringLiteral("discovery_all_loaded"));

        // A pull starts over at the first page, and the next load-more asks for the second.
        p.pull();
        QVERIFY(p.refreshEnded());
        QCOMPARE(p.feed()->productListArray().size(), qsizetype(10));
        QCOMPARE(p.feed()->refreshFooter()->state(), RefreshState::Idle);
        // After a pull the next page to ask for is 2, since page 1 has just been loaded again.
        QCOMPARE(p.feed()->pageNum(), qint64(2));
        p.loadMore();
        QVERIFY(p.footerSettled());
        QCOMPARE(pagesAsked(p.app), (QStringList{"1", "2", "3", "1", "2"}));
        // A pull replaces the list with 10 works, and the load-more after it adds 10 more, giving
        // 20.
        QCOMPARE(p.feed()->productListArray().size(), qsizetype(20));
    }

    void loadMorePagesEndings_data()
    {
        QTest::addColumn<StandinReply>("page");
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("footer");
        QTest::addColumn<qint64>("nextPage");
        // Every row follows the first load of 10 works: an empty page adds nothing and keeps
        // pageNum at 2, so the same page is asked for again.
        QTest::newRow("an empty page leaves the footer ready")
            << listReply({}, 30) << 0 << int(RefreshState::Idle) << qint64(2);
        // 10 + 5 = 15 matches the count of 15, so the footer ends and pageNum moves on to 3.
        QTest::newRow("a page that completes the count ends the loading")
            << listReply(works(5, 5001), 15) << 5 << int(RefreshState::NoMoreData) << qint64(3);
        QTest::newRow("a page below the count keeps loading")
            << listReply(works(10, 5001), 40) << 10 << int(RefreshState::Idle) << qint64(3);
        // Without a pager there is no count, so 20 works never end the loading.
        QTest::newRow("no pager counts as none, so loading goes on")
            << listReply(works(10, 5001), std::nullopt) << 10 << int(RefreshState::Idle) << qint64(3);
        // 20 works against a count of 12 still leave the footer idle: going past the count does
        // not end the loading here.
        QTest::newRow("a list longer than the count keeps loading")
            << listReply(works(10, 5001), 12) << 10 << int(RefreshState::Idle) << qint64(3);
    }

    void loadMorePagesEndings()
    {
        QFETCH(StandinReply, page);
        QFETCH(int, added);
        QFETCH(int, footer);
        QFETCH(qint64, nextPage);
        Plaza p;
        QVERIFY(p.loaded());
        p.app.server().queueReply(kList, page);
        p.loadMore();
        QVERIFY(p.footerSettled());
        // The 10 works of the first load plus whatever the page added.
        QCOMPARE(p.feed()->productListArray().size(), qsizetype(10 + added));
        QCOMPARE(int(p.feed()->refreshFooter()->state()), footer);
        QCOMPARE(p.feed()->pageNum(), nextPage);
    }

    void loadMoreFailuresKeepTheList_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<QString>("toast");
        QTest::newRow("a refusal shows its text") << StandinReply::failure(QStringLiteral("列表暂不可用"))
                                                  << QStringLiteral("列表暂不可用");
        // A dropped connection shows a fixed network message instead of any text from the server.
        QTest::newRow("a broken connection") << StandinReply::dropped() << QStringLiteral("网络不给力");
    }

    void loadMoreFailuresKeepTheList()
    {
        QFETCH(StandinReply, reply);
        QFETCH(QString, toast);
        Plaza p;
        QVERIFY(p.loaded());
        // Kept so the test can show that a failed page leaves the list exactly as it was.
        const QList<qint64> before = p.latestIds();
        p.app.server().queueReply(kList, reply);
        p.loadMore();
        QVERIFY(p.app.waitFor([&] { return p.app.toast() == toast; }));
        QVERIFY(p.footerSettled());
        QCOMPARE(p.feed()->refreshFooter()->state(), RefreshState::Idle);
        QCOMPARE(p.latestIds(), before);
        // pageNum stays at 2, so the next load-more asks for the same page again.
        QCOMPARE(p.feed()->pageNum(), qint64(2));
    }

    // --- The three loads of a pull ---------------------------------------------------------------------------

    void refreshEndsAfterAllThree_data()
    {
        // Each row delays one of the three replies so the other two land first.
        QTest::addColumn<QString>("last");
        QTest::newRow("banners come last") << kBanners;
        QTest::newRow("latest works come last") << kList;
        QTest::newRow("hot works come last") << kHot;
    }

    void refreshEndsAfterAllThree()
    {
        QFETCH(QString, last);
        Plaza p(QSize(375, 667), [&](TestApp &app) {
            // The late reply is easy to tell apart: one banner, works 7001 to 7003, or hot works
            // 8001 and 8002.
            StandinReply late = last == kBanners ? StandinReply::success(QJsonArray{QJsonObject{
                                                       {"id", 1}, {"cover_url", ""}, {"content", "http://127.0.0.1/a"}}})
                                : last == kList  ? listReply(works(3, 7001), 3)
                                                 : StandinReply::success(works(2, 8001));
            // 1500 ms gives the other two replies time to land while this one is still pending.
            late.delayMs = 1500;
            app.server().queueReply(last, late);
        });
        // The other two have arrived; the header still turns.
        QVERIFY(p.app.waitFor([&] {
            // The done flags are counted; exactly two are set while the delayed reply is
            // outstanding.
            const int done = int(p.feed()->isBannerUpdataDone()) + int(p.feed()->isWorksUpdataDone())
                             + int(p.feed()->isHotListUpdataDone());
            return done == 2;
        }));
        QVERIFY(p.feed()->refreshHeader()->isRefreshing());
        QVERIFY(p.refreshEnded());
        // All three flags are cleared together only when the header stops.
        QVERIFY(!p.feed()->isBannerUpdataDone() && !p.feed()->isWorksUpdataDone() && !p.feed()->isHotListUpdataDone());
        if (last == kList)
            QCOMPARE(p.latestIds(), (QList<qint64>{7001, 7002, 7003}));
        if (last == kHot)
            QCOMPARE(p.hotIds(), (QList<qint64>{8001, 8002}));
        if (last == kBanners)
            QCOMPARE(p.feed()->bannerModelArray().size(), qsizetype(1));
    }

    void aFailedPartEndsTheRefreshAtOnce_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<QString>("toast");
        // Only banners and hot works fail here; the latest works are delayed instead, so the
        // failure is what ends the header.
        QTest::newRow("banners refused") << kBanners << StandinReply::failure(QStringLiteral("横幅暂不可用"))
                                         << QStringLiteral("横幅暂不可用");
        QTest::newRow("hot works refused") << kHot << StandinReply::failure(QStringLiteral("热门暂不可用"))
                                           << QStringLiteral("热门暂不可用");
        QTest::newRow("hot works unreachable") << kHot << StandinReply::dropped() << QStringLiteral("网络不给力");
        QTest::newRow("banners unreachable") << kBanners << StandinReply::dropped() << QStringLiteral("网络不给力");
    }

    void aFailedPartEndsTheRefreshAtOnce()
    {
        QFETCH(QString, path);
        QFETCH(StandinReply, reply);
        QFETCH(QString, toast);
        Plaza p;
        QVERIFY(p.loaded());
        const QList<qint64> latest = p.latestIds();
        const QList<qint64> hot = p.hotIds();
        // Snapshots taken after the first load, to show that the failing pull replaces nothing.
        const qsizetype banners = p.feed()->bannerModelArray().size();
        // The latest works answer late: the failure alone ends the header.
        StandinReply late = listReply(works(2, 9001), 2);
        // 3000 ms keeps the list reply pending well after the failure has ended the header.
        late.delayMs = 3000;
        p.app.server().queueReply(kList, late);
        p.app.server().queueReply(path, reply);
        p.pull();
        QVERIFY(p.app.waitFor([&] { return p.app.toast() == toast; }));
        // The header stops on the failure without waiting for the delayed list.
        QVERIFY(p.refreshEnded());
        QCOMPARE(p.latestIds(), latest);
        QCOMPARE(p.hotIds(), hot);
        QCOMPARE(p.feed()->bannerModelArray().size(), banners);
        // The late works still land.
        QVERIFY(p.app.waitFor([&] { return p.latestIds() == QList<qint64>({9001, 9002}); }));
    }

    // --- Taps ------------------------------------------------------------------------------------------------

    void avatarBouncesThenOpensTheHomePageOnce()
    {
        Plaza p;
        QVERIFY(p.loaded());
        LVElementTableViewCell *card = p.card(0);
        QVERIFY(card);
        const qint64 author = p.feed()->productListArray().first().ID;
        QVERIFY(p.app.tap(card->iconImageView()));
        // A second tap while the first is still being handled must not push a second home page.
        QVERIFY(p.app.tap(card->iconImageView()));
        p.app.advance(100);
        // 100 ms after the taps the plaza is still on top: the avatar's bounce plays before the
        // push.
        QCOMPARE(p.nav->topViewController(), p.plaza.data());
        p.app.advance(200);
        auto *home = qobject_cast<QORHomePageController *>(p.nav->topViewController());
        QVERIFY(home);
        // The home page receives the author's ID, the same value held in the avatar's tag.
        QCOMPARE(home->userId(), author);
        QVERIFY(home->hidesBottomBarWhenPushed());
        p.app.advance(1000);
        // Root, plaza and a single home page: the double tap pushed only once.
        QCOMPARE(p.nav->viewControllers().size(), qsizetype(3));
    }

    void cardOpensThePreviewAndAGoneWorkLeaves()
    {
        Plaza p;
        QVERIFY(p.loaded());
        const QList<qint64> before = p.latestIds();
        LVElementTableViewCell *card = p.card(1);
        QVERIFY(card);
        // The work is gone by the time the preview asks for it.
        p.app.server().queueReply(kDetails, StandinReply::success(QJsonArray{}));
        // Tapping the title selects the card, which pushes the preview for that work.
        QVERIFY(p.app.tap(card->titleLabel()));
        auto *preview = qobject_cast<QORProPreviewController *>(p.nav->topViewController());
        QVERIFY(preview);
        // The preview gets the work id as a string, plus the value 2 checked below.
        QCOMPARE(preview->pid(), QString::number(before.at(1)));
        QCOMPARE(preview->isVerify(), qint64(2));
        // The preview carries the card's index path, section 1 row 1, and that same row is the one
        // dropped below.
        QVERIFY(preview->indexPath().has_value());
        QCOMPARE(preview->indexPath()->section, 1);
        QCOMPARE(preview->indexPath()->row, 1);
        // The selection is cleared once the preview has been pushed.
        QVERIFY(!p.table()->indexPathForSelectedRow().isValid());
        QVERIFY(p.app.waitFor([&] { return p.app.toast() == QStringLiteral("数据不存在"); }));
        // After the not-found toast the preview leaves by itself, returning to the plaza.
        p.app.advance(1600);
        QVERIFY(p.app.waitFor([&] { return p.nav->topViewController() == p.plaza.data(); }));
        // The expected list is the old one with index 1 removed, and the table's row count has to
        // match it.
        QList<qint64> expected = before;
        expected.removeAt(1);
        QCOMPARE(p.latestIds(), expected);
        QCOMPARE(p.table()->numberOfRowsInSection(1), int(expected.size()));
    }

    void pressedCardShowsALightGreyAroundIt()
    {
        Plaza p;
        QVERIFY(p.loaded());
        LVElementTableViewCell *card = p.card(0);
        QVERIFY(card);
        // Beside the card, in the row's left margin.
        const QPoint margin(3, card->height() / 2);
        // The grabbed image is sampled at the point scaled by devicePixelRatio, so it lands on the
        // same logical point on high-density screens.
        auto colourBeside = [&] {
            const QImage image = card->grab().toImage();
            return image.pixelColor(margin * image.devicePixelRatio()).rgb();
        };
        // Before the press the margin shows the table's grey, 239, 239, 244.
        QCOMPARE(colourBeside(), QColor(239, 239, 244).rgb());
        const QPoint finger = card->titleLabel()->mapTo(card->window(), card->titleLabel()->rect().center());
        p.app.press(finger);
        // The highlight shows only after the scroll view's content touch delay, so the test waits
        // 50 ms past it.
        p.app.advance(ScrollView::contentTouchDelayMs + 50);
        QVERIFY(card->isHighlighted());
        // While held, the area around the card turns to 240, 240, 240.
        QCOMPARE(colourBeside(), QColor(240, 240, 240).rgb());
        p.app.release(finger);
        p.app.advance(400);
        // Releasing the finger on the card opens the preview, just as a tap does.
        QVERIFY(qobject_cast<QORProPreviewController *>(p.nav->topViewController()));
    }

    void hotCoverOpensThePreview()
    {
        Plaza p;
        QVERIFY(p.loaded());
        LVDiscoveryHotTableViewCell *row = p.hotRow();
        QVERIFY(row);
        const QList<qint64> hot = p.hotIds();
        QVERIFY(hot.size() >= 2);
        // Cover tags begin at 100, so tag 101 is the second hot work.
        QWidget *second = ViewTags::viewWithTag(row->scrollView(), 101);
        QVERIFY(second);
        // A 10 px left inset, then one cover every 177 px (167 wide plus a 10 px gap), each 114
        // high.
        QCOMPARE(second->geometry(), QRect(10 + 177, 0, 167, 114));
        // With three hot works, for example: 10 + 177 × 2 + 167 + 10 = 541.
        QCOMPARE(row->scrollView()->contentSize().width(), 10 + 177.0 * (hot.size() - 1) + 167 + 10);
        QVERIFY(p.app.tap(second));
        auto *preview = qobject_cast<QORProPreviewController *>(p.nav->topViewController());
        QVERIFY(preview);
        QCOMPARE(preview->pid(), QString::number(hot.at(1)));
        QCOMPARE(preview->indexPath()->section, 0);
        // For the strip the index path's row holds the cover's tag, 101, not its position in the
        // list.
        QCOMPARE(preview->indexPath()->row, 101);
    }

    void goneCallbackBySection_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("latestRemoved");   // index removed from the latest works, or -1
        QTest::addColumn<int>("hotRemoved");      // index removed from the hot works, or -1
        // Section 1 treats row as an index into the latest works; section 0 treats it as a cover
        // tag, 100 plus the hot index.
        QTest::newRow("a latest work") << 1 << 2 << 2 << -1;
        QTest::newRow("a hot work by its cover's tag") << 0 << 101 << -1 << 1;
        QTest::newRow("another section does nothing") << 2 << 0 << -1 << -1;
        // Row 40 is past the 10 loaded works, and tag 3 is below the first tag of 100, so both are
        // ignored.
        QTest::newRow("a latest row past the end does nothing") << 1 << 40 << -1 << -1;
        QTest::newRow("a hot tag below 100 does nothing") << 0 << 3 << -1 << -1;
    }

    void goneCallbackBySection()
    {
        QFETCH(int, section);
        QFETCH(int, row);
        QFETCH(int, latestRemoved);
        QFETCH(int, hotRemoved);
        Plaza p;
        QVERIFY(p.loaded());
        QList<qint64> latest = p.latestIds();
        QList<qint64> hot = p.hotIds();
        // The removal callback is called directly, with no preview involved, so only its section
        // and row handling is tested.
        p.feed()->deleteBlock()(IndexPath(section, row));
        p.app.processEvents();
        if (latestRemoved >= 0)
            latest.removeAt(latestRemoved);
        if (hotRemoved >= 0)
            hot.removeAt(hotRemoved);
        QCOMPARE(p.latestIds(), latest);
        QCOMPARE(p.hotIds(), hot);
        // The table's row count follows the latest list, whether or not a row was removed.
        QCOMPARE(p.table()->numberOfRowsInSection(1), int(latest.size()));
        // The strip is rebuilt without the gone work.
        LVDiscoveryHotTableViewCell *strip = p.hotRow();
        QVERIFY(strip);
        // The strip is rebuilt after the callback returns, so the count is retried; only direct
        // children of the content view are counted, one for each cover.
        QTRY_COMPARE(strip->scrollView()->contentView()->findChildren<ImageView *>(QString(), Qt::FindDirectChildrenOnly).size(),
                     hot.size());
    }

    void bannerOpensItsArticle()
    {
        Plaza p;
        QVERIFY(p.loaded());
        // A tap anywhere on the carousel opens the banner it shows, here the first one.
        QVERIFY(p.app.tap(p.feed()->infiniteScrollView()));
        auto *article = qobject_cast<LVDiscoveryBannerWebViewController *>(p.nav->topViewController());
        QVERIFY(article);
        QCOMPARE(article->url(), p.feed()->bannerModelArray().first().content);
        QVERIFY(article->hidesBottomBarWhenPushed());
        // The title arrives only after the page has loaded, so it is waited for; the bar shows it
        // once the 400 ms push has ended.
        QVERIFY(p.app.waitFor([&] { return article->title() == QStringLiteral("文章 71"); }));
        p.app.advance(400);
        QCOMPARE(p.nav->navigationBar()->titleLabel()->text(), QStringLiteral("文章 71"));
        p.app.screenshot(QStringLiteral("discovery_article"));
    }

    // In the shown plaza on the phone's own clock, with the stand-in's banners fading one into the next: a swipe turns
    // to another banner and opens nothing; a click opens the page of the banner it lands on.
    void aClickOnTheShownBannerOpensItsPage()
    {
        // Runs on the real clock, so the carousel's timer and the scroll animations run at their
        // real speed.
        Plaza p(QSize(375, 667), [](TestApp &app) { app.useRealTime(); });
        QVERIFY(p.loaded());
        TKInfiniteScrollView *banner = p.feed()->infiniteScrollView();
        // Starts only once the banner has its picture, the table is still and no screen change is
        // under way.
        QVERIFY(p.app.waitFor([&] {
            return banner->imageViewAt(1)->hasImage() && !p.table()->isMoving() && !ScreenChanges::isChanging();
        }));
        const QList<LVDiscoveryBannerModel> banners = p.feed()->bannerModelArray();
        QCOMPARE(banners.size(), qsizetype(3));
        const QPoint centre = banner->mapTo(p.app.window(), banner->rect().center());

        // The swipe, right to left as a finger turns to the next one. It carries the strip past the middle, so it turns
        // the page however slowly a busy machine hands the moves over: a shorter one turns it only by its speed, which
        // the real clock here would make the machine's (the scroll view's tests time flicks on the manual clock). The
        // banner it turns from and the one it comes to rest on are read as the drag begins and as the strip stops,
        // before the timer may fade to the next.
        const int reach = banner->width() * 3 / 4;
        // Starts half the reach right of the centre, so the drag ends the same distance to its
        // left.
        const QPoint from = centre + QPoint(reach / 2, 0);
        qint64 before = -1, after = -1;
        connect(banner->scrollView(), &ScrollView::willBeginDragging, banner,
                [&] { before = banner->currentImageTag(); });
        connect(banner->scrollView(), &ScrollView::didEndDecelerating, banner,
                [&] { after = banner->currentImageTag(); });
        p.app.press(from);
        // Ten moves 16 ms apart, each one a tenth of the reach further left.
        for (int step = 1; step <= 10; ++step) {
            QTest::qWait(16);
            p.app.moveTo(from - QPoint(reach * step / 10, 0));
        }
        p.app.release(from - QPoint(reach, 0));
        QVERIFY(p.app.waitFor([&] { return after >= 0; }));
        QVERIFY(before >= 0);
        // The swipe lands on the next banner, wrapping after three: 2 goes to 0.
        QCOMPARE(after, (before + 1) % 3);
        QTest::qWait(400);
        // Still on the plaza 400 ms later, so the swipe opened nothing.
        QCOMPARE(p.nav->topViewController(), p.plaza.data());
        p.app.screenshot(QStringLiteral("discovery_plaza_banner_swiped"));

        // The tag is read just before the click, because the timer may have moved the carousel on
        // since the swipe.
        const qint64 shown = banner->currentImageTag();
        p.app.tapAt(centre);
        QVERIFY(p.app.waitFor([&] { return p.nav->topViewController() != p.plaza.data(); }));
        auto *article = qobject_cast<LVDiscoveryBannerWebViewController *>(p.nav->topViewController());
        QVERIFY(article);
        // The tag doubles as the index into the banner list, so it picks the URL the article
        // should open.
        QCOMPARE(article->url(), banners.at(shown).content);
        QVERIFY(p.app.waitFor([&] {
            return article->title() == QStringLiteral("文章 %1").arg(banners.at(shown).id) && !ScreenChanges::isChanging();
        }));
        QCOMPARE(p.nav->viewControllers().size(), qsizetype(3));
    }

    void bannerTapBeforeAnyBannerDoesNothing()
    {
        // The banners are refused, so the carousel is left with no models.
        Plaza p(QSize(375, 667), [](TestApp &app) {
            app.server().queueReply(kBanners, StandinReply::failure(QStringLiteral("横幅暂不可用")));
        });
        QVERIFY(p.refreshEnded());
        QVERIFY(p.feed()->bannerModelArray().isEmpty());
        // With no banner, a tap on the carousel pushes nothing.
        QVERIFY(p.app.tap(p.feed()->infiniteScrollView()));
        p.app.advance(400);
        QCOMPARE(p.nav->topViewController(), p.plaza.data());
    }

    void thumbsUpOnlyTurnsOver()
    {
        Plaza p;
        QVERIFY(p.loaded());
        LVElementTableViewCell *card = p.card(0);
        QVERIFY(card);
        // Counted before the taps, so the thumbs-up can be shown to send no request.
        const qsizetype sent = apiRequests(p.app);
        QVERIFY(p.app.tap(card->likeLabel()));
        // The first tap checks the label and the second unchecks it, with no navigation either
        // time.
        QVERIFY(card->likeLabel()->isChecked());
        QVERIFY(p.app.tap(card->likeLabel()));
        QVERIFY(!card->likeLabel()->isChecked());
        p.app.advance(300);
        QCOMPARE(apiRequests(p.app), sent);
        QCOMPARE(p.nav->topViewController(), p.plaza.data());
    }

    // --- The plaza screen ------------------------------------------------------------------------------------

    void plazaScreen()
    {
        Plaza p;
        QVERIFY(p.loaded());
        QCOMPARE(p.plaza->title(), QStringLiteral("发现"));
        QCOMPARE(p.nav->navigationBar()->titleLabel()->text(), QStringLiteral("发现"));
        // The default category is named as checked here, and it has number 0, as the category test
        // further on relies on.
        QCOMPARE(p.plaza->currentCategroy().value("name").toString(), QStringLiteral("热门"));
        QVERIFY(!p.app.find(QStringLiteral("搜索")));
        // The table fills the plaza's view, and the feed is a child controller of the plaza.
        QCOMPARE(p.table()->geometry(), p.plaza->view()->rect());
        QCOMPARE(p.feed()->parentViewController(), p.plaza.data());
        QVERIFY(p.picturesShown());
        p.app.screenshot(QStringLiteral("discovery_plaza"));
        // 340 px down brings the cards below the strip into the second screenshot.
        p.table()->setContentOffset(QPointF(0, 340));
        p.app.processEvents();
        p.app.screenshot(QStringLiteral("discovery_plaza_cards"));

        // Back leaves the plaza.
        BarButtonItem *back = p.plaza->navigationItem()->leftBarButtonItem();
        QVERIFY(back && back->customView());
        QCOMPARE(back->customView()->accessibleName(), QStringLiteral("返回"));
        QVERIFY(p.app.tap(back->customView()));
        p.app.advance(500);
        // Back pops the plaza, leaving only the root controller.
        QCOMPARE(p.nav->viewControllers().size(), qsizetype(1));
    }

    void swipeBackLeavesThePlaza()
    {
        Plaza p;
        QVERIFY(p.loaded());
        // Waits 500 ms first, so the push animation has finished before the swipe.
        p.app.advance(500);
        p.app.swipeBackFromLeftEdge();
        p.app.advance(500);
        QVERIFY(p.app.waitFor([&] { return p.nav->viewControllers().size() == 1; }));
    }

    void sameCategorySendsNothingAnotherReloadsTheLatestOnly()
    {
        Plaza p;
        QVERIFY(p.loaded());
        p.loadMore();
        // Two load-mores reach the end of the 24 works, so the footer reports no more data before
        // the category changes.
        QVERIFY(p.footerSettled());
        p.loadMore();
        QVERIFY(p.footerSettled());
        QCOMPARE(p.feed()->refreshFooter()->state(), RefreshState::NoMoreData);
        const qsizetype sent = apiRequests(p.app);

        // Number 0 matches the current category even though the name differs, so nothing is sent:
        // the number decides whether a category is the same.
        p.plaza->setCurrentCategroy(QJsonObject{{"number", 0}, {"name", "全部"}});
        p.app.advance(300);
        QCOMPARE(apiRequests(p.app), sent);

        p.plaza->setCurrentCategroy(QJsonObject{{"number", 3}, {"name", "写真"}});
        // Right after the switch pageNum reads 2 and the footer is idle again, just as after a
        // pull.
        QCOMPARE(p.feed()->pageNum(), qint64(2));
        QCOMPARE(p.feed()->refreshFooter()->state(), RefreshState::Idle);
        // The fourth list request asks for cid 3 from page 1.
        QVERIFY(p.app.waitFor([&] { return p.app.requestsTo(kList).size() == 4; }));
        QCOMPARE(p.app.server().lastRequestTo(kList).json.toObject().value("cid").toInteger(), qint64(3));
        QCOMPARE(p.app.server().lastRequestTo(kList).json.toObject().value("page_num").toString(), QStringLiteral("1"));
        // Hot works and banners are not asked for again; only the latest list reloads.
        QCOMPARE(p.app.requestsTo(kHot).size(), qsizetype(1));
        QCOMPARE(p.app.requestsTo(kBanners).size(), qsizetype(1));
        QCOMPARE(p.feed()->categroyDic().value("number").toInteger(), qint64(3));
    }

    void sizesOnTheSmallPhone()
    {
        // On a 320 wide screen the sizes scale by 320/375 ≈ 0.8533.
        Plaza p(QSize(320, 568));
        QVERIFY(p.loaded());
        // 308 × 0.8533 ≈ 262.83 for a card row, and 73 × 0.8533 ≈ 62.29 for the latest header.
        QVERIFY(qAbs(p.feed()->heightForRowAtIndexPath(p.table(), IndexPath(1, 0)) - 262.83) < 0.01);
        QVERIFY(qAbs(p.feed()->heightForHeaderInSection(p.table(), 1) - 62.29) < 0.01);
        // The hot strip's row stays at 182 rather than scaling.
        QCOMPARE(p.feed()->heightForRowAtIndexPath(p.table(), IndexPath(0, 0)), 182.0);
        // 125 × 0.8533 ≈ 106.67 for the carousel, shown rounded to 107.
        QCOMPARE(p.feed()->infiniteScrollView()->height(), 107);
        LVElementTableViewCell *card = p.card(0);
        QVERIFY(card);
        // 45 × 0.8533 ≈ 38.4 for the shadow's width, half of which is 19.2.
        QVERIFY(qAbs(card->shadowView()->width() / 2.0 - 19.2) <= 0.5);
        QVERIFY(p.picturesShown());
        p.app.screenshot(QStringLiteral("discovery_plaza_320x568"));
        p.table()->setContentOffset(QPointF(0, 300));
        p.app.processEvents();
        p.app.screenshot(QStringLiteral("discovery_plaza_cards_320x568"));
    }

    void sizesOnTheUsualPhone()
    {
        Plaza p;
        QVERIFY(p.loaded());
        // The unscaled sizes on the 375 wide screen, the base for the small phone's numbers.
        QCOMPARE(p.feed()->heightForRowAtIndexPath(p.table(), IndexPath(1, 0)), 308.0);
        QCOMPARE(p.feed()->heightForHeaderInSection(p.table(), 1), 73.0);
        QCOMPARE(p.feed()->heightForHeaderInSection(p.table(), 0), 10.0);
        QCOMPARE(p.feed()->heightForFooterInSection(p.table(), 0), 10.0);
        QCOMPARE(p.feed()->infiniteScrollView()->height(), 125);
        LVElementTableViewCell *card = p.card(0);
        QVERIFY(card);
        QCOMPARE(card->shadowView()->width(), 45);
        // The section name breaks at its space into two lines inside its box.
        auto *header = p.table()->findChild<LVElementHeaderFooterView *>(QStringLiteral("latestHeader"));
        QVERIFY(header);
        QCOMPARE(header->nameLines(), (QStringList{"最新", "发布"}));
        // A 32 by 32 box centred in the 375 by 73 header: x = 171.5, y = 20.5.
        QCOMPARE(header->nameRect(), QRectF((375 - 32) / 2.0, (73 - 32) / 2.0, 32, 32));
    }
};

QTEST_MAIN(TestDiscovery)
#include "tst_discovery.moc"
