// The works list: the split into public and non-public works, the two pages and their headers, the cells' stamp,
// dot, tag and date, the first-visit help and guide, the buttons of the navigation bar, and the reload on return.
#include "api/QORHTTPSessionManager.h"
#include "frame/LVGlobalHelper.h"
#include "frame/LVUserSession.h"
#include "frame/LVViewController.h"
#include "frame/QORDescriptionView.h"
#include "frame/QOREnablePopScrollView.h"
#include "frame/QORRoundImageView.h"
#include "frame/TKNavigationController.h"
#include "platform/imageloader.h"
#include "platform/segmentedcontrol.h"
#include "platform/userdefaults.h"
#include "platform/storyboard.h"
#include "testapp.h"
#include "works/authoring/QORProSelectPhotoPositionView.h"
#include "works/library/QORProCollectionReusableHeaderView.h"
#include "works/library/QORProManageCollectionViewCell.h"
#include "works/library/QORProPreviewController.h"
#include "works/library/QORProductionsManageController.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>
#include <QJsonDocument>

namespace {

// Path of the works-list request. The queued replies, listed() and the request counts in the tests
// all key on this string.
const QString kList = QStringLiteral("api/p/work/p/list");

// Holds what open() builds. The QPointer turns null once the list controller is destroyed, and
// theGuideGoesWithItsList waits for exactly that after the list is popped.
struct Opened
{
    // Root of the app's window; it owns the workbench and the pushed list.
    TKNavigationController *navigation = nullptr;
    QPointer<QORProductionsManageController> list;
};

// Opens the works list over the workbench; the one-time help and guide count as seen unless asked for.
std::unique_ptr<Opened> open(TestApp &app, bool firstVisit = false)
{
    // Signs in user 10001, the same id that work() writes as "user_id", so every reply built here
    // is for the signed-in user.
    LVUserSession::addUserWithInformation({{"token", "3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01"}, {"id", 10001}});
    // Both flags are written before the list is pushed, so they already read as seen when it
    // appears. With firstVisit they keep whatever was stored before, and the second open in
    // firstVisitShowsHelpAndGuideOnce relies on that to find them set by the first visit.
    if (!firstVisit) {
        LVGlobalHelper::setUserDefaultsValue("YES", QString::fromLatin1(kIsWorkManageShowTipView));
        LVGlobalHelper::setUserDefaultsValue("YES", QString::fromLatin1(kIsShowPCManageGuideView));
    }
    auto s = std::make_unique<Opened>();
    // The workbench sits under the list, so a pop lands on it. theGuideGoesWithItsList places a
    // button on its view to check that taps reach it.
    auto *workbench = new LVViewController;
    workbench->setTitle(QStringLiteral("工作台"));
    s->navigation = new TKNavigationController(workbench);
    app.setRoot(s->navigation);
    // The controller comes from the storyboard scene, not a constructor. qobject_cast gives null
    // if the scene holds another class, and Q_ASSERT catches that in debug builds.
    s->list = qobject_cast<QORProductionsManageController *>(
        Storyboard::instantiate(QStringLiteral("ProductionsManage"), QStringLiteral("productsManageVC")));
    Q_ASSERT(s->list);
    // Pushed without animation and followed by processEvents, so the list is on screen when open()
    // returns. The list request, help popup and guide may still be pending.
    s->navigation->pushViewController(s->list, false);
    app.processEvents();
    return s;
}

// True once at least `requests` list requests are recorded and the public grid has at least one
// cell. A reply that fills only the private page, or nothing, never satisfies it, so
// emptyListShowsNoDataOnBothPages waits on the request count instead.
bool listed(TestApp &app, const Opened &s, int requests = 1)
{
    return app.waitFor([&] {
        return app.requestsTo(kList).size() >= requests
               && !s.list->publicCollectionView()->findChildren<QORProManageCollectionViewCell *>().isEmpty();
    });
}

// Returns the first header that is visible within the grid, skipping hidden ones, or null when the
// grid shows none, as on a page without works.
QORProCollectionReusableHeaderView *headerOf(CollectionView *grid)
{
    for (auto *header : grid->findChildren<QORProCollectionReusableHeaderView *>())
        if (header->isVisibleTo(grid))
            return header;
    return nullptr;
}

// Whether the view shows the picture the image loader holds for url (compared at 8 x 8), not a placeholder.
bool showsPicture(ImageView *view, const QString &url)
{
    // A null held image means the loader has nothing for url yet, and the answer stays false until
    // it does.
    const QImage held = ImageLoader::shared().memoryImage(url);
    if (!view || held.isNull() || !view->hasImage())
        return false;
    // Both sides go to RGB32 at 8 x 8, so the format and size of the shown image do not matter.
    const QImage a = held.convertToFormat(QImage::Format_RGB32).scaled(8, 8);
    const QImage b = view->image().convertToFormat(QImage::Format_RGB32).scaled(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Each channel of each of the 64 pixels may differ by at most 40, which absorbs
            // scaling differences. For example, red 120 against 160 passes, but 120 against 161
            // fails.
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            if (qAbs(p.red() - q.red()) > 40 || qAbs(p.green() - q.green()) > 40 || qAbs(p.blue() - q.blue()) > 40)
                return false;
        }
    return true;
}

// Collects the titles of section 0 in item order. Items for which cellForItemAtIndexPath returns
// no cell are skipped, so the list can be shorter than the item count.
QStringList titlesIn(CollectionView *grid)
{
    QStringList titles;
    for (int i = 0; i < grid->numberOfItemsInSection(0); ++i)
        if (auto *cell = qobject_cast<QORProManageCollectionViewCell *>(grid->cellForItemAtIndexPath(IndexPath(0, i))))
            titles << cell->titleLabel()->text();
    return titles;
}

// The "type" of every statistics request body, in the order the server recorded them, duplicates
// kept. Tests check membership only.
QStringList operationCodes(TestApp &app)
{
    QStringList codes;
    for (const auto &request : app.requestsTo("api/statistics/ios/operate"))
        codes << request.json.toObject().value("type").toString();
    return codes;
}

// A work that isPublicWork counts as public ("view_auth" and "user_set_category" both 1) and that
// carries no review stamp ("isVerify" 2). Entries in `changes` replace or add keys; for example,
// work(2) is titled 作品2.
QJsonObject work(qint64 id, const QJsonObject &changes = {})
{
    QJsonObject w{{"id", id},
                  {"user_id", 10001},
                  {"title", QStringLiteral("作品%1").arg(id)},
                  {"createdAt", "2024-05-10T16:30:00.000+0800"},
                  {"view_auth", 1},
                  {"user_set_category", 1},
                  {"isVerify", 2},
                  {"read_count", 3},
                  {"photographer", QJsonObject{{"user_name", "林小满"}, {"avatar_url", QJsonValue::Null}}}};
    for (auto it = changes.begin(); it != changes.end(); ++it)
        w.insert(it.key(), it.value());
    return w;
}

// The list reply of one work whose "read_count" is the JSON text given (left out when empty), as a server may write
// it.
StandinReply oneWorkReading(const QByteArray &readCount)
{
    // "read_count" is removed and spliced back in as raw bytes, so it can hold text that
    // QJsonValue would rewrite, such as 1e19 or a number past qint64.
    QJsonObject w = work(1);
    w.remove("read_count");
    QByteArray body = QJsonDocument(w).toJson(QJsonDocument::Compact);
    // The compact form ends with the object's closing brace, so inserting at size() - 1 appends
    // the field as the last member: {"id":1,...} becomes {"id":1,...,"read_count":12}.
    if (!readCount.isEmpty())
        body.insert(body.size() - 1, ",\"read_count\":" + readCount);
    return StandinReply::raw("{\"status\":\"success\",\"datas\":[" + body + "]}", "application/json");
}

QString plainText(const QLabel *label)
{
    // The label holds rich text. Parsing it through QTextDocument leaves only the characters a
    // reader sees, so markup does not take part in the comparison.
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

} // namespace

// Each slot builds its own TestApp, so server replies, recorded requests and screens do not carry
// from one test to the next.
class TestWorksList : public QObject
{
    Q_OBJECT

private slots:
    // A work is public only when both "view_auth" and "user_set_category" read as 1, with "1" as
    // text accepted. A null or missing value fails.
    void publicNeedsBothFlags_data()
    {
        QTest::addColumn<QJsonValue>("viewAuth");
        QTest::addColumn<QJsonValue>("category");
        QTest::addColumn<bool>("isPublic");
        QTest::newRow("both 1") << QJsonValue(1) << QJsonValue(1) << true;
        QTest::newRow("view_auth 1, category 0") << QJsonValue(1) << QJsonValue(0) << false;
        QTest::newRow("view_auth 0, category 1") << QJsonValue(0) << QJsonValue(1) << false;
        QTest::newRow("as text") << QJsonValue("1") << QJsonValue("1") << true;
        QTest::newRow("null category") << QJsonValue(1) << QJsonValue(QJsonValue::Null) << false;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QJsonValue(1) << false;
    }
    void publicNeedsBothFlags()
    {
        QFETCH(QJsonValue, viewAuth);
        QFETCH(QJsonValue, category);
        QFETCH(bool, isPublic);
        QJsonObject w = work(1);
        w.remove("view_auth");
        w.remove("user_set_category");
        // An Undefined row leaves "view_auth" out entirely, while "category" is always inserted,
        // so the "null category" row stores a JSON null.
        if (!viewAuth.isUndefined())
            w.insert("view_auth", viewAuth);
        w.insert("user_set_category", category);
        QCOMPARE(QORProductionsManageController::isPublicWork(w.toVariantMap()), isPublic);
    }

    // A server time with a T becomes the year, month and day joined by slashes. Text without a T,
    // or whose date part before the T has only two pieces, comes back unchanged. Empty stays
    // empty.
    void dayText_data()
    {
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<QString>("shown");
        QTest::newRow("server time") << "2024-05-10T16:30:00.000+0800" << "2024/05/10";
        QTest::newRow("no T") << "2024-05-10 16:30" << "2024-05-10 16:30";
        QTest::newRow("two date parts") << "2024-05T10:00" << "2024-05T10:00";
        QTest::newRow("empty") << "" << "";
    }
    void dayText()
    {
        QFETCH(QString, createdAt);
        QFETCH(QString, shown);
        QCOMPARE(QORProManageCollectionViewCell::dayText(createdAt), shown);
    }

    void demoListFillsBothPages()
    {
        TestApp app;
        auto s = open(app);
        QVERIFY(listed(app, *s));
        CollectionView *publicGrid = s->list->publicCollectionView();
        CollectionView *privateGrid = s->list->privateCollectionView();
        QCOMPARE(s->list->publicDataSource().size(), 5);
        // Three works of the photographer's own and the private works of eleven orders.
        QCOMPARE(s->list->privateDataSource().size(), 14);
        // Headers are created with the grids' layout, after the data arrives, so they are waited
        // for rather than read at once.
        QVERIFY(app.waitFor([&] { return headerOf(publicGrid) && headerOf(privateGrid); }));
        QCOMPARE(headerOf(publicGrid)->titleLabel()->text(), QString("5个作品"));
        QCOMPARE(headerOf(privateGrid)->titleLabel()->text(), QString("14个作品"));
        QVERIFY(headerOf(publicGrid)->nickName()->text().startsWith("摄影师:"));
        // findByTag searches the whole window, so null here means neither page shows its empty
        // label.
        QVERIFY(!app.findByTag(QORProductionsManageController::emptyLabelTag));
        // The work on top comes first, with its tag; the order work under review carries the stamp.
        auto *first = qobject_cast<QORProManageCollectionViewCell *>(publicGrid->cellForItemAtIndexPath(IndexPath(0, 0)));
        QVERIFY(first);
        QCOMPARE(first->titleLabel()->text(), QString("西溪的秋天"));
        QVERIFY(first->topTipLabel()->isVisible());
        QVERIFY(first->messagePointImageView()->isVisible());
        QVERIFY(first->createTimeLabel()->text().contains('/'));
        // The view count is drawn after the glyph U+E972, which the label puts before the number.
        QVERIFY(first->browseLabel()->text().contains(QChar(0xE972)));
        // Gives the cells time to add their stamps. The loop keeps the result for the last cell
        // under review ("isVerify" 1).
        app.advance(50);
        bool stamped = false;
        for (auto *cell : privateGrid->findChildren<QORProManageCollectionViewCell *>())
            if (cell->dataDict().value("isVerify").toInt() == 1)
                stamped = ViewTags::viewWithTag(cell->postImageView(), QORProManageCollectionViewCell::stampTag);
        QVERIFY(stamped);
        // The cover load is awaited for up to 3000 ms without QVERIFY, so the screenshot is taken
        // even if it never arrives.
        app.waitFor([&] { return first->postImageView()->hasImage(); }, 3000);
        app.screenshot("workslist_public");

        // A swipe to the left settles on the second page and selects its segment.
        app.drag(QPoint(330, 400), QPoint(40, 400), 10, 16, 0);
        app.advance(1500);
        QVERIFY(app.waitFor([&] { return s->list->segmentedControl()->selectedSegmentIndex() == 1; }));
        // 375 is where the second page begins in this layout: the scroll view pages by its own
        // width.
        QCOMPARE(s->list->scrollView()->contentOffset().x(), 375.0);
        app.advance(500);
        app.screenshot("workslist_private");

        // The "公开" segment scrolls back and says so.
        QVERIFY(app.tap(s->list->segmentedControl()->segment(0)));
        app.advance(1000);
        QCOMPARE(s->list->scrollView()->contentOffset().x(), 0.0);
        // Tapping the segment must also post statistics code 21035.
        QVERIFY(app.waitFor([&] { return operationCodes(app).contains("21035"); }));
    }

    // A view count is a whole number, never below 0; one too large to hold, or no number at all, shows no number.
    void viewCountsAreCounts_data()
    {
        QTest::addColumn<QByteArray>("readCount");
        QTest::addColumn<QString>("shown");
        QTest::newRow("12") << QByteArray("12") << "12";
        QTest::newRow("12 as text") << QByteArray("\"12\"") << "12";
        QTest::newRow("12.7") << QByteArray("12.7") << "12";
        QTest::newRow("the most a count holds") << QByteArray("9223372036854775807") << "9223372036854775807";
        QTest::newRow("1e19") << QByteArray("1e19") << "";
        QTest::newRow("NaN") << QByteArray("\"NaN\"") << "";
        QTest::newRow("inf") << QByteArray("\"inf\"") << "";
        QTest::newRow("-3") << QByteArray("-3") << "0";
        QTest::newRow("-inf") << QByteArray("\"-inf\"") << "0";
        QTest::newRow("null") << QByteArray("null") << "0";
        QTest::newRow("missing, a work just published") << QByteArray() << "0";
    }
    void viewCountsAreCounts()
    {
        QFETCH(QByteArray, readCount);
        QFETCH(QString, shown);
        TestApp app;
        // Queued before open() so the first list request gets this reply instead of the default
        // data.
        app.server().queueReply(kList, oneWorkReading(readCount));
        auto s = open(app);
        QVERIFY(listed(app, *s));
        auto *cell = qobject_cast<QORProManageCollectionViewCell *>(
            s->list->publicCollectionView()->cellForItemAtIndexPath(IndexPath(0, 0)));
        QVERIFY(cell);
        // The label reads as the glyph followed by the count. The accessible name is the count
        // plus 次浏览, so a row showing no number leaves only 次浏览.
        QCOMPARE(plainText(cell->browseLabel()), QString(QChar(0xE972)) + shown);
        QCOMPARE(cell->browseLabel()->accessibleName(), shown + "次浏览");
        if (QTest::currentDataTag() == QByteArray("missing, a work just published"))
            app.screenshot("workslist_new_work_views");
    }

    void emptyListShowsNoDataOnBothPages()
    {
        TestApp app;
        app.server().queueReply(kList, StandinReply::success(QJsonArray{}));
        auto s = open(app);
        // Waits on the request count rather than listed(), since no cell will ever appear. The 200
        // ms lets the empty reply be drawn.
        QVERIFY(app.waitFor([&] { return app.requestsTo(kList).size() == 1; }));
        app.advance(200);
        for (CollectionView *grid : {s->list->publicCollectionView(), s->list->privateCollectionView()}) {
            auto *label = qobject_cast<QLabel *>(ViewTags::viewWithTag(grid, QORProductionsManageController::emptyLabelTag));
            QVERIFY(label);
            QCOMPARE(label->text(), QString("暂无数据"));
            // An empty page has no visible header.
            QVERIFY(!headerOf(grid));
        }
    }

    void headerWithoutANameAndWithOnePage()
    {
        TestApp app;
        // The photographer's "user_name" is null, which the header replaces with (未设置昵称).
        QJsonObject nameless = work(1, {{"photographer", QJsonObject{{"user_name", QJsonValue::Null}}}});
        // The fourth entry is a string, not an object. The header counts 3, so such entries are
        // dropped rather than counted.
        app.server().queueReply(kList, StandinReply::success(QJsonArray{nameless, work(2), work(3), QJsonValue("坏数据")}));
        auto s = open(app);
        QVERIFY(listed(app, *s));
        QVERIFY(app.waitFor([&] { return headerOf(s->list->publicCollectionView()); }));
        QORProCollectionReusableHeaderView *header = headerOf(s->list->publicCollectionView());
        QCOMPARE(header->titleLabel()->text(), QString("3个作品"));
        QCOMPARE(header->nickName()->text(), QString("摄影师:(未设置昵称)"));
        // Only the page without works shows the empty label.
        QVERIFY(!ViewTags::viewWithTag(s->list->publicCollectionView(), QORProductionsManageController::emptyLabelTag));
        // All three works are public, so only the private page is empty.
        QVERIFY(ViewTags::viewWithTag(s->list->privateCollectionView(), QORProductionsManageController::emptyLabelTag));
    }

    // Both pages name the photographer as last saved, the page whose first work was published since included.
    void theHeadersNameThePhotographerAsLastSaved()
    {
        TestApp app;
        // Signs in before open() so the two API calls below run for this user. open() signs in
        // again with the same values.
        LVUserSession::addUserWithInformation({{"token", "3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01"}, {"id", 10001}});
        QORHTTPSessionManager *api = QORHTTPSessionManager::defaultManager();
        int done = 0;
        // Both calls share this counter. Waiting for 1 and then 2 ensures the rename has succeeded
        // before the work is created.
        const auto succeeded = [&](const QJsonValue &reply) {
            if (reply[QStringLiteral("status")].toString() == QStringLiteral("success"))
                ++done;
        };
        api->modifyUserInformationWithParams(QJsonObject{{"user_name", "林小满Studio"}}, succeeded, {});
        QVERIFY(app.waitFor([&] { return done == 1; }));
        const QJsonArray content{QJsonObject{{"type", "text"}, {"content", ""}},
                                 QJsonObject{{"type", "img"}, {"url", "http://127.0.0.1/a.jpg"}, {"width", 800},
                                             {"height", 600}}};
        // "view_auth" 0 and a text "0" category make this work non-public, so it lands on the
        // private page.
        api->createNewProductWithParam(QJsonObject{{"title", "刚发布的作品"},
                                                   {"cover_url", "http://127.0.0.1/a.jpg"},
                                                   {"content", content},
                                                   {"cid", 1},
                                                   {"view_auth", 0},
                                                   {"user_set_category", "0"}},
                                       succeeded, {});
        QVERIFY(app.waitFor([&] { return done == 2; }));

        auto s = open(app);
        QVERIFY(listed(app, *s));
        // The newly created work must lead the private page.
        QCOMPARE(s->list->privateDataSource().first().toMap().value("title").toString(), QString("刚发布的作品"));
        CollectionView *publicGrid = s->list->publicCollectionView();
        CollectionView *privateGrid = s->list->privateCollectionView();
        QVERIFY(app.waitFor([&] { return headerOf(publicGrid) && headerOf(privateGrid); }));
        QCOMPARE(headerOf(publicGrid)->nickName()->text(), QString("摄影师:林小满Studio"));
        QCOMPARE(headerOf(privateGrid)->nickName()->text(), QString("摄影师:林小满Studio"));
        QVERIFY(app.tap(s->list->segmentedControl()->segment(1)));
        app.advance(1000);
        app.screenshot("workslist_private_renamed");
    }

    // A stamp is expected only when the last state set is 1 (under review), and never more than
    // one.
    void reusedCellKeepsAtMostOneStamp_data()
    {
        QTest::addColumn<QList<int>>("states");
        QTest::addColumn<int>("stamps");
        QTest::newRow("under review, then approved") << QList<int>{1, 2} << 0;
        QTest::newRow("approved, then under review") << QList<int>{2, 1} << 1;
        QTest::newRow("under review twice") << QList<int>{1, 1} << 1;
    }
    void reusedCellKeepsAtMostOneStamp()
    {
        QFETCH(QList<int>, states);
        QFETCH(int, stamps);
        TestApp app;
        auto *holder = new LVViewController;
        app.setRoot(holder);
        // The cell is built outside any grid so that setDataDict can be called on it repeatedly,
        // as happens when a grid reuses a cell.
        auto *cell = new QORProManageCollectionViewCell;
        cell->setParent(holder->view());
        cell->setGeometry(10, 10, 172, 190);
        cell->show();
        for (int state : states) {
            // "is_top" is 1 only together with state 1, so the top tag's visibility must follow
            // the last state set.
            cell->setDataDict(work(1, {{"isVerify", state}, {"is_top", state == 1 ? 1 : 0}}).toVariantMap());
            app.advance(20);
        }
        int count = 0;
        // Counts every stamp-tagged child of the cover view. A stamp added again on reuse would
        // make this 2.
        for (QWidget *child : cell->postImageView()->findChildren<QWidget *>())
            count += ViewTags::tag(child) == QORProManageCollectionViewCell::stampTag ? 1 : 0;
        QCOMPARE(count, stamps);
        QCOMPARE(cell->topTipLabel()->isVisibleTo(cell), states.last() == 1);
    }

    // On both pages the header's round view shows the photographer's avatar within moments, in real time.
    void theHeadersShowThePhotographersAvatar()
    {
        TestApp app;
        // Real time lets the image loader fetch the avatar rather than depend on the advanced test
        // clock.
        app.useRealTime();
        auto s = open(app);
        QVERIFY(listed(app, *s));
        for (CollectionView *grid : {s->list->publicCollectionView(), s->list->privateCollectionView()}) {
            if (grid == s->list->privateCollectionView()) {
                QVERIFY(app.tap(QStringLiteral("非公开")));
                ScrollView *pages = s->list->scrollView();
                // The private header is read only after paging stops exactly one scroll-view width
                // across.
                QVERIFY(app.waitFor([&] { return !pages->isMoving() && pages->contentOffset().x() == pages->width(); }));
            }
            QVERIFY(app.waitFor([&] { return headerOf(grid) && headerOf(grid)->isVisible(); }));
            QORProCollectionReusableHeaderView *header = headerOf(grid);
            const QString url = header->headerImageUrlString();
            QVERIFY(url.contains(QStringLiteral("/demo/avatars/")));
            // The loader's copy must appear in the round view within 5 s; a placeholder fails the
            // pixel comparison.
            QVERIFY2(app.waitFor([&] { return showsPicture(header->headerView(), url); }, 5000),
                     "the header still shows its placeholder");
            QCOMPARE(header->headerView()->size(), QSize(40, 40));
            app.screenshot(grid == s->list->publicCollectionView() ? "workslist_header_avatar"
                                                                    : "workslist_header_avatar_private");
        }
    }

    // The guide holds the keyboard as it holds the mouse: Tab and Space open nothing under it (新建作品, 作品管理说明,
    // 返回), and a key ends it as a tap anywhere does.
    void theGuideEndsWithAKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Return") << int(Qt::Key_Return);
    }
    void theGuideEndsWithAKey()
    {
        QFETCH(int, key);
        TestApp app;
        // A failed tip reply leaves the help popup with its own text. Cancelling it is what brings
        // the guide up.
        app.server().queueReply(QStringLiteral("api/p/tips/getWorkManageTips"), StandinReply::failure("暂无提示"));
        auto s = open(app, true);
        QVERIFY(app.waitFor([&] { return app.window()->findChild<QORDescriptionView *>() != nullptr; }));
        QVERIFY(app.tap(app.window()->findChild<QORDescriptionView *>()->cancelButton()));
        app.advance(500);
        QVERIFY(app.waitFor([&] { return s->list->guideImageView() && s->list->guideImageView()->isVisible(); }));
        ViewController *list = app.topViewController();
        // Four rounds of Tab and Space. If focus reached a bar button under the guide, the top
        // screen would change or the help would reopen.
        for (int i = 0; i < 4; ++i) {
            app.key(Qt::Key_Tab);
            app.key(Qt::Key_Space);
            app.advance(500);
        }
        QCOMPARE(app.topViewController(), list);
        for (auto *help : app.window()->findChildren<QORDescriptionView *>())
            QVERIFY2(!help->isVisible(), "作品管理说明 under the guide opened nothing");
        QVERIFY(s->list->guideImageView() && s->list->guideImageView()->isVisible());
        app.key(Qt::Key(key));
        app.advance(500);
        // Ending the guide clears the controller's guideImageView, so null is the sign it is gone.
        QVERIFY(app.waitFor([&] { return !s->list->guideImageView(); }));
        QCOMPARE(app.topViewController(), list);
    }

    void firstVisitShowsHelpAndGuideOnce()
    {
        TestApp app;
        // Without a tip from the server the popup keeps the screen's own text, whenever the reply comes.
        app.server().queueReply(QStringLiteral("api/p/tips/getWorkManageTips"), StandinReply::failure("暂无提示"));
        {
            auto s = open(app, true);
            QVERIFY(app.waitFor([&] { return app.window()->findChild<QORDescriptionView *>() != nullptr; }));
            QORDescriptionView *help = app.window()->findChild<QORDescriptionView *>();
            QCOMPARE(help->title(), QString("作品管理"));
            // Besides the title and text, the popup must carry type 1.
            QCOMPARE(help->type(), 1u);
            QVERIFY(help->descriptionText().startsWith("您可以在这里为每个客户生成电子作品"));
            // Showing the help posts code 21037; barButtonsOpenThePopupAndTheHelp expects the same
            // code from the bar button.
            QVERIFY(app.waitFor([&] { return operationCodes(app).contains("21037"); }));
            QVERIFY(app.tap(help->cancelButton()));
            app.advance(500);
            QVERIFY(app.waitFor([&] { return s->list->guideImageView() && s->list->guideImageView()->isVisible(); }));
            app.screenshot("workslist_guide");
            // It lies over the navigation bar too: the bar's buttons are under it.
            QWidget *add = app.find("新建作品");
            QVERIFY(add);
            // The widget at the centre of 新建作品 must be the guide or inside it, so bar taps go to
            // the guide.
            QWidget *hit = app.window()->childAt(add->mapTo(app.window(), add->rect().center()));
            QVERIFY(hit == s->list->guideImageView() || s->list->guideImageView()->isAncestorOf(hit));
            app.tap(s->list->guideImageView());
            app.advance(500);
            QVERIFY(app.waitFor([&] { return !s->list->guideImageView(); }));
            // Both flags are read after the guide is dismissed, and the second visit below shows
            // no guide and posts no 21037.
            QVERIFY(LVGlobalHelper::isShowTipView(QString::fromLatin1(kIsWorkManageShowTipView)));
            QVERIFY(LVGlobalHelper::isShowPCManageGuideView());
        }
        // Clearing the record stops the first visit's 21037 from satisfying the check on the
        // second.
        app.server().clearRequests();
        auto s = open(app, true);
        QVERIFY(listed(app, *s));
        app.advance(500);
        QVERIFY(!s->list->guideImageView());
        QVERIFY(!operationCodes(app).contains("21037"));
    }

    // A screen reader presses "返回" under the guide: the list goes, and so does its guide; the next tap reaches the
    // screen below.
    void theGuideGoesWithItsList()
    {
        TestApp app;
        app.useRealTime();
        // Only the help flag is set, so the guide comes up without a help popup to dismiss first.
        LVGlobalHelper::setUserDefaultsValue("YES", QString::fromLatin1(kIsWorkManageShowTipView));
        auto s = open(app, true);
        // The button sits on the workbench's view, hidden under the list until the list is popped.
        auto *below = new QPushButton(QStringLiteral("工作台按钮"), s->navigation->viewControllers().first()->view());
        below->setGeometry(20, 200, 200, 44);
        below->show();
        int clicks = 0;
        connect(below, &QPushButton::clicked, below, [&] { ++clicks; });
        QPointer<QWidget> guide;
        QVERIFY(app.waitFor([&] {
            guide = s->list->guideImageView();
            // ScreenChanges::isChanging is false once transitions settle, so the press below is
            // not made mid-animation.
            return guide && guide->isVisible() && !ScreenChanges::isChanging();
        }));

        QWidget *back = app.find(QStringLiteral("返回"));
        QVERIFY(back);
        // The press goes through accessibility, not a tap, so the guide's hit area does not stop
        // it.
        QVERIFY(app.readerPress(back));
        QVERIFY(app.waitFor([&] { return !s->list && !ScreenChanges::isChanging(); }));
        // The guide has either been destroyed with the list or hidden; both pass.
        QVERIFY(!guide || !guide->isVisible());
        app.tapAt(below->mapTo(app.window(), below->rect().center()));
        QVERIFY(app.waitFor([&] { return clicks == 1; }));
        app.screenshot("workslist_guide_gone_with_the_list");

    }

    // The wheel reads the grids: over a grid or the gaps beside it, down past the end and back up, the page stays.
    void theWheelNeverTurnsThePage()
    {
        TestApp app;
        auto s = open(app);
        QVERIFY(listed(app, *s));
        CollectionView *grid = s->list->publicCollectionView();
        // A point 5 px left of the grid at mid-height, in the gap beside it.
        const QPoint gap = grid->mapTo(app.window(), QPoint(-5, grid->height() / 2));
        for (const QPoint &at : {gap, grid->mapTo(app.window(), grid->rect().center())}) {
            // Scrolls down 30 and back up 30 at each point. Neither may move the page offset or
            // the segment.
            app.wheel(at, 30);
            app.advance(1000);
            app.wheel(at, -30);
            app.advance(1000);
            QCOMPARE(s->list->scrollView()->contentOffset().x(), 0.0);
            QCOMPARE(s->list->segmentedControl()->selectedSegmentIndex(), 0);
        }
    }

    void barButtonsOpenThePopupAndTheHelp()
    {
        TestApp app;
        auto s = open(app);
        QVERIFY(listed(app, *s));
        QVERIFY(app.tap("新建作品"));
        QVERIFY(app.waitFor([&] { return app.findByTag(QORProSelectPhotoPositionView::popupTag) != nullptr; }));
        // The popup is deleted directly so it cannot cover the next bar button.
        delete app.findByTag(QORProSelectPhotoPositionView::popupTag);
        QVERIFY(app.tap("作品管理说明"));
        QVERIFY(app.waitFor([&] { return operationCodes(app).contains("21037"); }));
    }

    void aWorkDeletedInItsPreviewIsGoneOnReturn()
    {
        TestApp app;
        auto s = open(app);
        QVERIFY(listed(app, *s));
        CollectionView *grid = s->list->publicCollectionView();
        QVERIFY(titlesIn(grid).contains("老街的午后"));
        // The title's position in titlesIn is used as the item index, so the tap hits that work's
        // cell.
        const int index = int(titlesIn(grid).indexOf("老街的午后"));
        // Scrolled into view first so the tap lands on the cell and not outside the window.
        grid->scrollRectToVisible(grid->cellForItemAtIndexPath(IndexPath(0, index))->geometry(), false);
        app.processEvents();
        QVERIFY(app.tap(grid->cellForItemAtIndexPath(IndexPath(0, index))));
        QVERIFY(app.waitFor([&] { return qobject_cast<QORProPreviewController *>(s->navigation->topViewController()); }));
        auto *preview = qobject_cast<QORProPreviewController *>(s->navigation->topViewController());
        // The preview must open work 1013, passed as text, on the order-or-production page.
        QCOMPARE(preview->pid(), QString("1013"));
        QVERIFY(preview->isOrder_or_pro_Page());
        QVERIFY(app.waitFor([&] { return preview->moreButton()->isEnabled(); }));
        QVERIFY(app.tap(QStringLiteral("更多")));
        QVERIFY(app.tap(preview->moreSheet()->itemButton("删除作品")));
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        QVERIFY(app.alert()->tapAction("确认"));
        QVERIFY(app.waitFor([&] { return app.toast() == "删除成功"; }));
        // Leaves time for the toast and the pop back to the list.
        app.advance(1100);
        QVERIFY(app.waitFor([&] { return s->navigation->topViewController() == s->list.data(); }));
        // Returning to the list must issue a second list request and leave 4 public works instead
        // of 5.
        QVERIFY(app.waitFor([&] { return app.requestsTo(kList).size() == 2 && s->list->publicDataSource().size() == 4; }));
        QVERIFY(!titlesIn(s->list->publicCollectionView()).contains("老街的午后"));
    }
};

// Generates main(), which creates the application object and runs every private slot above, each
// data-driven slot once per row.
QTEST_MAIN(TestWorksList)
#include "tst_workslist.moc"
