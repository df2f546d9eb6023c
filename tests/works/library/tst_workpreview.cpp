// The work preview: loading a work by its id, the rows it makes of the cover, the text and the photos, the replies
// that close the screen, the navigation bar's "more" button, the reload after editing and the floating bar's slide.
#include "frame/LVUserSession.h"
#include "frame/LVViewController.h"
#include "frame/QORRoundImageView.h"
#include "frame/TKNavigationController.h"
#include "platform/crashreporter.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/notificationcenter.h"
#include "platform/storyboard.h"
#include "platform/window.h"
#include "testapp.h"
#include "works/library/LVWorkPreFooterView.h"
#include "works/library/QORPreviewProCell.h"
#include "works/library/QORPreviewProFooterView.h"
#include "works/library/QORPreviewProTextCell.h"
#include "works/library/QORProPreviewController.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <limits>

namespace {

// Own works are loaded from the first path and other people's works from the plaza path; the own
// flag passed to open() picks between them. Tests queue replies on whichever path the screen will
// use.
const QString kOwnDetails = QStringLiteral("api/p/work/p/details");
const QString kPublicDetails = QStringLiteral("api/p/plaza/work/p/details");
// The notice is always compared through HUD::elided, the same shortening the toast applies.
const QString kBannedNotice =
    QStringLiteral("抱歉，您的作品已被封禁，除作者外无权访问此链接。如有疑问，请到【意见反馈】中提交意见。");

// The default id equals the user_id in work(), so that work counts as the signed-in user's own.
void signIn(qint64 id = 10001)
{
    LVUserSession::addUserWithInformation({{"token", "3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01"}, {"id", id}});
}

QString host(TestApp &app)
{
    // Drops the base URL's last character; every path joined to the result below begins with its
    // own slash.
    QString base = app.server().baseUrl().toString();
    base.chop(1);
    return base;
}

QJsonObject img(const QString &url, std::optional<double> width = std::nullopt, double height = 0)
{
    // Without a width the item carries no size keys at all. With one, both keys are written and
    // the height defaults to 0, which gives a size the screen cannot use.
    QJsonObject item{{"type", "img"}, {"url", url}};
    if (width) {
        item.insert("width", *width);
        item.insert("height", height);
    }
    return item;
}

// A work of the signed-in photographer with the given body.
QJsonObject work(TestApp &app, const QJsonValue &content, const QJsonObject &changes = {})
{
    QJsonObject w{{"id", 1001},
                  {"user_id", 10001},
                  {"title", "湖边的婚礼"},
                  {"cover_url", host(app) + "/demo/works/t-cover.jpg"},
                  {"content", content},
                  {"createdAt", "2024-05-10T16:30:00.000+0800"},
                  {"author", QJsonObject{{"user_name", "林小满"}, {"avatar_url", host(app) + "/demo/avatars/a.jpg"}}},
                  {"view_auth", 1},
                  {"read_count", 12},
                  {"favor_count", 2},
                  {"is_read_statistics", 0}};
    // Each key in changes replaces the default of the same name or adds a new one. Removing a
    // field has to be done on the returned object.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        w.insert(it.key(), it.value());
    return w;
}

StandinReply detailsReply(const QJsonObject &w)
{
    // This is the success shape the screen reads: datas is an array holding the single work.
    return StandinReply::json(QJsonObject{{"status", "success"}, {"datas", QJsonArray{w}}});
}

struct Screen_
{
    // navigation belongs to the app once set as root. preview is a QPointer so tests can see the
    // controller being destroyed. refreshed records every index path the screen hands back through
    // its refresh callback.
    TKNavigationController *navigation = nullptr;
    QPointer<QORProPreviewController> preview;
    QList<IndexPath> refreshed;
};

// Opens the preview of a work over a list screen, as the works list does.
std::unique_ptr<Screen_> open(TestApp &app, const QString &pid, bool own = true, qint64 isVerify = 2,
                              const std::function<void(QORProPreviewController *)> &beforePush = {})
{
    // Screen_ lives on the heap, so the raw pointer captured by the refresh callback stays valid
    // while the unique_ptr is returned and held by the test.
    auto s = std::make_unique<Screen_>();
    auto *list = new LVViewController;
    list->setTitle(QStringLiteral("作品管理"));
    s->navigation = new TKNavigationController(list);
    app.setRoot(s->navigation);
    auto *preview = qobject_cast<QORProPreviewController *>(
        Storyboard::instantiate(QStringLiteral("ProductionsManage"), QStringLiteral("QORProPreviewController")));
    Q_ASSERT(preview);
    // The own flag selects kOwnDetails over kPublicDetails. The index path (2, 0) is the value the
    // refresh callback must report back.
    preview->setPid(pid);
    preview->setIsVerify(isVerify);
    preview->setIsOrder_or_pro_Page(own);
    preview->setIndexPath(IndexPath(2, 0));
    Screen_ *raw = s.get();
    preview->setNeedRefeshData([raw](IndexPath path) { raw->refreshed << path; });
    s->preview = preview;
    // beforePush runs before the push, so a hook is in place when the first details request goes
    // out.
    if (beforePush)
        beforePush(preview);
    s->navigation->pushViewController(preview, true);
    app.processEvents();
    return s;
}

bool loaded(TestApp &app, const Screen_ &s)
{
    return app.waitFor([&] {
        // Loaded means both image sizes and table sections exist. The QPointer check keeps the
        // lambda from touching a controller that has already been destroyed.
        return s.preview && !s.preview->cellSizeValueArray().isEmpty() && s.preview->tableView()->numberOfSections() > 0;
    });
}

bool footerLoaded(TestApp &app, const Screen_ &s)
{
    return app.waitFor([&] {
        QORPreviewProFooterView *footer = s.preview ? s.preview->tableFooterView() : nullptr;
        // The footer counts as loaded once its count label has text.
        return footer && !footer->productionCountLabel()->text().isEmpty();
    });
}

QORPreviewProTextCell *textCell(const Screen_ &s)
{
    // Section 1 is the text row; section 0 is the cover and the photos follow. The result is null
    // whenever that cell is not currently created.
    return qobject_cast<QORPreviewProTextCell *>(s.preview->tableView()->cellForRowAtIndexPath(IndexPath(1, 0)));
}

QStringList urlsOf(const QVariantList &images)
{
    QStringList urls;
    // A map without a "url" key contributes an empty string, so the list always has one entry per
    // image.
    for (const QVariant &image : images)
        urls << image.toMap().value("url").toString();
    return urls;
}

} // namespace

class TestWorkPreview : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // QtTest calls init before each test function, so crash-reporter data left by one test
        // cannot satisfy the next test's checks.
        CrashReporter::_reset();
    }

    void ownWorkShowsCoverTextAndEveryPhotoWithKnownSizes()
    {
        TestApp app;
        signIn();
        // What the screen shows while its request is out, read when the server gets it.
        QPointer<QORProPreviewController> opened;
        bool spinning = false;
        bool barEnabled = true;
        QObject::connect(&app.server(), &StandinServer::requestReceived, &app.server(),
                         [&](const StandinRequest &request) {
                             // Samples the spinner and the bar state at the moment the server
                             // receives the details request, while the screen is still waiting for
                             // its answer.
                             if (request.path == kOwnDetails && opened) {
                                 spinning = HUD::isSpinning();
                                 barEnabled = opened->rightBarButtonItemsEnabled();
                             }
                         });
        // No reply is queued, so the details are whatever the server holds for id 1001.
        auto s = open(app, "1001", true, 2, [&](QORProPreviewController *preview) { opened = preview; });
        QVERIFY(loaded(app, *s));
        QVERIFY(spinning);
        QVERIFY(!barEnabled);

        QCOMPARE(app.requestsTo(kOwnDetails).size(), 1);
        QCOMPARE(app.requestsTo(kOwnDetails).first().json.toObject().value("id").toString(), QString("1001"));
        const QVariantList images = s->preview->imgArray();
        // Thirteen images, the cover first, give 13 sizes and 14 sections: one per image plus the
        // text row in section 1.
        QCOMPARE(images.size(), 13);
        QCOMPARE(s->preview->cellSizeValueArray().size(), 13);
        QCOMPARE(s->preview->cellSizeValueArray().first(), QSizeF(1200, 712.5));
        QCOMPARE(s->preview->cellSizeValueArray().at(1), QSizeF(1800, 1200));
        // Every image URL ends in the -ios style, and the suffix is never appended twice.
        for (const QString &url : urlsOf(images)) {
            QVERIFY2(url.endsWith("-ios") && !url.endsWith("-ios-ios"), qPrintable(url));
        }
        QCOMPARE(s->preview->title(), QString("西溪的秋天"));
        QCOMPARE(s->preview->tableView()->numberOfSections(), 14);
        QVERIFY(s->preview->rightBarButtonItemsEnabled());
        QVERIFY(s->preview->moreButton()->isEnabled());
        // The demo work has statistics not yet looked at: the red dot shows.
        QVERIFY(!s->preview->_unreadMessagePointViewStatus());
        QVERIFY(!HUD::isSpinning());
        // The controller registers bug-report data under its class name while it exists. After
        // popping, once the QPointer is null, that entry must be gone.
        QCOMPARE(CrashReporter::shared().hasUserData("QORProPreviewController"), true);

        QVERIFY(footerLoaded(app, *s));
        QVERIFY(app.waitFor([&] { return s->preview->textCellDictionary().value("title") == "西溪的秋天"; }));
        // The wait result is ignored; it only gives the avatar time to appear in the screenshot.
        app.waitFor([&] { return textCell(*s) && textCell(*s)->headerImageView()->hasImage(); }, 2000);
        app.screenshot("workpreview_own_work");

        // The bug-report data goes with the screen.
        s->navigation->popViewController(false);
        QVERIFY(app.waitFor([&] { return s->preview.isNull(); }));
        QVERIFY(!CrashReporter::shared().hasUserData("QORProPreviewController"));
    }

    // Without stored sizes every image is measured on the image host; one it cannot measure loses its row, and the
    // rows keep their own sizes.
    void unknownSizesAreMeasuredAndUnmeasurablePhotosDropped_data()
    {
        QTest::addColumn<QJsonValue>("lastWidth");
        // The last photo either has width 0 with height 0, or no size keys at all. Both count as
        // an unknown size.
        QTest::newRow("last width 0") << QJsonValue(0);
        QTest::newRow("last width missing") << QJsonValue(QJsonValue::Undefined);
    }
    void unknownSizesAreMeasuredAndUnmeasurablePhotosDropped()
    {
        QFETCH(QJsonValue, lastWidth);
        TestApp app;
        signIn();
        QJsonObject last = img(host(app) + "/demo/works/m-03.jpg");
        if (!lastWidth.isUndefined()) {
            last.insert("width", lastWidth);
            last.insert("height", 0);
        }
        // m-02 has a stored size but lies under a path the host cannot serve. Since another photo
        // lacks a size, every image is measured on the host. The one that gets no answer loses its
        // row despite its stored size.
        const QJsonArray content{QJsonObject{{"type", "text"}, {"content", "一句话"}},
                                 img(host(app) + "/demo/works/m-01.jpg", 1800, 1200),
                                 img(host(app) + "/missing/m-02.jpg", 1800, 1200), last};
        app.server().queueReply(kOwnDetails, detailsReply(work(app, content)));
        auto s = open(app, "1001");
        QVERIFY(loaded(app, *s));

        const QStringList urls = urlsOf(s->preview->imgArray());
        // The cover comes first and m-02 is absent, so three URLs and three sizes remain.
        QCOMPARE(urls, QStringList({host(app) + "/demo/works/t-cover.jpg-ios", host(app) + "/demo/works/m-01.jpg-ios",
                                    host(app) + "/demo/works/m-03.jpg-ios"}));
        const QList<QSizeF> sizes = s->preview->cellSizeValueArray();
        QCOMPARE(sizes.size(), 3);
        // Each measured photo keeps its own size: the host's answer for that very image.
        for (int i = 1; i < 3; ++i) {
            // Strips the four-character -ios suffix and appends ?imageInfo. requestsTo is then
            // queried with the path alone, since the query part is dropped.
            const QString bare = urls.at(i).chopped(4) + "?imageInfo";
            const QString path = QUrl(bare).path();
            QVERIFY2(!app.requestsTo(path).isEmpty(), qPrintable(path));
            QVERIFY(sizes.at(i).width() > 0 && sizes.at(i).height() > 0);
            // Row i + 1 holds image i because of the text row. Its height is height / width × 375;
            // for example, an answer of 1800 × 1200 gives 250.
            const qreal expected = sizes.at(i).height() / sizes.at(i).width() * 375;
            QCOMPARE(s->preview->heightForRowAtIndexPath(s->preview->tableView(), IndexPath(i + 1, 0)), expected);
        }
        // The missing photo was still requested at least once before being dropped. Three images
        // leave four sections.
        QVERIFY(app.requestsTo("/missing/m-02.jpg").size() >= 1);
        QCOMPARE(s->preview->tableView()->numberOfSections(), 4);
    }

    void contentAsTextIsRefusedAndTheScreenLeaves()
    {
        TestApp app;
        signIn();
        // Here content is a plain string instead of an array of blocks.
        app.server().queueReply(kOwnDetails, detailsReply(work(app, QJsonValue("[图片]"))));
        auto s = open(app, "1001");
        QVERIFY(app.waitFor([&] { return app.toast() == "数据格式不正确"; }));
        // The screen is still on top 1400 ms after the toast and gone once another 100 ms have
        // passed. It leaves without calling the refresh callback.
        app.advance(1400);
        QCOMPARE(s->navigation->topViewController(), static_cast<ViewController *>(s->preview.data()));
        app.advance(100);
        QVERIFY(app.waitFor([&] { return s->navigation->topViewController() != static_cast<ViewController *>(s->preview.data()); }));
        QVERIFY(s->refreshed.isEmpty());
    }

    void emptyContentKeepsTheSpinnerAndTheBarDisabled()
    {
        TestApp app;
        signIn();
        app.server().queueReply(kOwnDetails, detailsReply(work(app, QJsonArray{})));
        auto s = open(app, "1001");
        // A filled dataDict shows the reply was handled. Two seconds later the spinner still
        // turns, the bar is still disabled and no rows or footer exist, while the screen stays on
        // top.
        QVERIFY(app.waitFor([&] { return !s->preview->dataDict().isEmpty(); }));
        app.advance(2000);
        QVERIFY(HUD::isSpinning());
        QVERIFY(!s->preview->rightBarButtonItemsEnabled());
        QCOMPARE(s->preview->tableView()->numberOfSections(), 0);
        QCOMPARE(s->navigation->topViewController(), static_cast<ViewController *>(s->preview.data()));
        QVERIFY(!s->preview->footerView());
    }

    void repliesThatCloseTheScreen_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("leaves");
        // Two replies close the screen: a success with an empty list, and a failure whose text is
        // the not-found message itself. The same message after 24 other characters, another text,
        // no text and an empty object all keep the screen up.
        QTest::newRow("success without works") << QJsonObject{{"status", "success"}, {"datas", QJsonArray{}}}
                                               << "数据不存在" << true;
        QTest::newRow("failure: the work does not exist")
            << QJsonObject{{"status", "failure"}, {"datas", "数据不存在"}} << "数据不存在" << true;
        QTest::newRow("failure with another text")
            << QJsonObject{{"status", "failure"}, {"datas", "作品未公开"}} << "作品未公开" << false;
        QTest::newRow("failure whose text mentions it far on")
            << QJsonObject{{"status", "failure"}, {"datas", QString(24, QChar(u'啊')) + "数据不存在"}}
            << QString(24, QChar(u'啊')) + "数据不存在" << false;
        QTest::newRow("failure without a text") << QJsonObject{{"status", "failure"}} << QString() << false;
        QTest::newRow("not an object") << QJsonObject{} << QString() << false;
    }
    void repliesThatCloseTheScreen()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(QString, toast);
        QFETCH(bool, leaves);
        TestApp app;
        signIn();
        app.server().queueReply(kPublicDetails, StandinReply::json(reply));
        auto s = open(app, "1001", false);
        QVERIFY(app.waitFor([&] { return app.requestsTo(kPublicDetails).size() == 1; }));
        // Replies with a text are awaited through their toast, compared in its elided form. The
        // others get 100 ms for the reply to be handled.
        if (!toast.isEmpty())
            QVERIFY(app.waitFor([&] { return app.toast() == HUD::elided(toast); }));
        else
            app.advance(100);
        // Another 1500 ms covers the delay before leaving. A screen that leaves reports the index
        // path (2, 0) from open() through the refresh callback; one that stays reports nothing.
        app.advance(1500);
        app.processEvents();
        QCOMPARE(s->navigation->topViewController() != static_cast<ViewController *>(s->preview.data()), leaves);
        QCOMPARE(s->refreshed, leaves ? QList<IndexPath>{IndexPath(2, 0)} : QList<IndexPath>{});
    }

    void bannedWorkShowsTheNoticeAndStillLoads()
    {
        TestApp app;
        signIn(10001);
        // Work 1014, opened as someone else's work, shows the notice toast yet still loads and
        // sets its title.
        auto s = open(app, "1014", false);
        QVERIFY(app.waitFor([&] { return app.toast() == HUD::elided(kBannedNotice); }));
        QVERIFY(loaded(app, *s));
        QCOMPARE(s->preview->title(), QString("被封禁的作品"));
    }

    void publicWorkWithoutBanShowsNoNotice()
    {
        TestApp app;
        signIn(10001);
        // Work 1009, opened as someone else's work, loads without the notice.
        auto s = open(app, "1009", false);
        QVERIFY(loaded(app, *s));
        QVERIFY(app.toast() != HUD::elided(kBannedNotice));
    }

    void deadNetworkToastsAndLeavesTheScreenEmpty()
    {
        TestApp app;
        signIn();
        // The dropped reply leaves the request unanswered. The wait allows up to 15 s for the
        // failure toast; after it, the screen stays on top with no rows.
        app.server().queueReply(kOwnDetails, StandinReply::dropped());
        auto s = open(app, "1001");
        QVERIFY(app.waitFor([&] { return app.toast() == "网络不给力"; }, 15000));
        QCOMPARE(s->preview->tableView()->numberOfSections(), 0);
        QCOMPARE(s->navigation->topViewController(), static_cast<ViewController *>(s->preview.data()));
    }

    void rowHeights()
    {
        TestApp app;
        signIn();
        const QString oneLine = QStringLiteral("一句话");
        const QJsonArray content{QJsonObject{{"type", "text"}, {"content", oneLine}},
                                 img(host(app) + "/demo/works/h-01.jpg", 1000, 1500),
                                 img(host(app) + "/demo/works/h-02.jpg", 1000, 0)};
        app.server().queueReply(kOwnDetails, detailsReply(work(app, content)));
        auto s = open(app, "1001");
        QVERIFY(loaded(app, *s));
        TableView *table = s->preview->tableView();
        // Heights at width 375: the cover row is 375 × 0.59375 = 222.65625, and a 1000 × 1500
        // photo gives 1500 / 1000 × 375 = 562.5. A height of 0 gives the fixed 276.13 that every
        // unusable size gets. The text row is its description height at width 330, plus 155.
        QCOMPARE(s->preview->heightForRowAtIndexPath(table, IndexPath(0, 0)), 375 * 0.59375);
        QCOMPARE(s->preview->heightForRowAtIndexPath(table, IndexPath(2, 0)), 1500.0 / 1000.0 * 375);
        QCOMPARE(s->preview->heightForRowAtIndexPath(table, IndexPath(3, 0)), 276.13);
        const qreal textRow = s->preview->heightForRowAtIndexPath(table, IndexPath(1, 0));
        QCOMPARE(textRow, QORPreviewProTextCell::descriptionHeight(oneLine, 330) + 155);
    }

    // Photo sizes the server sends as it likes: a row is never taller than ten screen widths nor thinner than a
    // point, and sizes that are no sizes (negative, infinite, not a number) give the row of an unknown photo.
    void extremePhotoSizes_data()
    {
        QTest::addColumn<QJsonValue>("width");
        QTest::addColumn<QJsonValue>("height");
        QTest::addColumn<qreal>("row");
        // Worked: 1 × 100000 gives 100000 × 375, capped at 3750, which is ten widths. 100000 × 1
        // gives 0.00375, raised to 1. A width of 1e-300 gives a ratio of 1e300, far past the cap.
        // A negative height, INT64_MIN and the strings "inf" and "nan" all fall back to 276.13.
        QTest::newRow("a 1:100000 photo") << QJsonValue(1) << QJsonValue(100000) << 3750.0;
        QTest::newRow("a 100000:1 photo") << QJsonValue(100000) << QJsonValue(1) << 1.0;
        QTest::newRow("height 1e300") << QJsonValue(1) << QJsonValue(1e300) << 3750.0;
        QTest::newRow("width 1e300") << QJsonValue(1e300) << QJsonValue(1) << 1.0;
        QTest::newRow("width 1e-300") << QJsonValue(1e-300) << QJsonValue(1) << 3750.0;
        QTest::newRow("height -1e300") << QJsonValue(1000) << QJsonValue(-1e300) << 276.13;
        QTest::newRow("width INT64_MIN") << QJsonValue(qint64(std::numeric_limits<qint64>::min())) << QJsonValue(1)
                                         << 276.13;
        QTest::newRow("width \"inf\"") << QJsonValue("inf") << QJsonValue(1000) << 276.13;
        QTest::newRow("height \"nan\"") << QJsonValue(1000) << QJsonValue("nan") << 276.13;
    }
    void extremePhotoSizes()
    {
        QFETCH(QJsonValue, width);
        QFETCH(QJsonValue, height);
        QFETCH(qreal, row);
        TestApp app;
        signIn();
        QJsonObject extreme = img(host(app) + "/demo/works/h-01.jpg");
        extreme.insert("width", width);
        extreme.insert("height", height);
        const QJsonArray content{QJsonObject{{"type", "text"}, {"content", "一句话"}}, extreme,
                                 img(host(app) + "/demo/works/h-02.jpg", 1000, 1500)};
        app.server().queueReply(kOwnDetails, detailsReply(work(app, content)));
        auto s = open(app, "1001");
        QVERIFY(loaded(app, *s));
        TableView *table = s->preview->tableView();
        QCOMPARE(s->preview->heightForRowAtIndexPath(table, IndexPath(2, 0)), row);
        TableViewCell *cell = table->cellForRowAtIndexPath(IndexPath(2, 0));
        // The cell exists only if row 2 has been created. When it has, its integer height must
        // equal the rounded row height.
        if (cell)
            QCOMPARE(cell->height(), qRound(row));
        if (QTest::currentDataTag() == QByteArray("a 1:100000 photo"))
            app.screenshot(QStringLiteral("works_preview_tall_photo"));
    }

    void extremeRatios_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<qreal>("row");
        // These sizes go straight to the static cellHeightWithSize, which lets them reach infinity
        // and NaN, values JSON cannot carry. Worked: 1500 × 1000 gives 1000 / 1500 × 375 = 250.
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinite height") << QSizeF(1, inf) << 276.13;
        QTest::newRow("infinite width") << QSizeF(inf, 1) << 276.13;
        QTest::newRow("a 1:1e300 ratio") << QSizeF(1e-300, 1) << 3750.0;
        QTest::newRow("both infinite") << QSizeF(inf, inf) << 276.13;
        QTest::newRow("NaN width") << QSizeF(nan, 1) << 276.13;
        QTest::newRow("NaN height") << QSizeF(1, nan) << 276.13;
        QTest::newRow("a 3:2 photo") << QSizeF(1500, 1000) << 250.0;
    }
    void extremeRatios()
    {
        QFETCH(QSizeF, size);
        QFETCH(qreal, row);
        QCOMPARE(QORProPreviewController::cellHeightWithSize(size, 375), row);
    }

    void descriptionIsCentredOnlyWhenItFitsOneLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("centred");
        // The short text fits one line and is centred; the long one wraps and is not centred.
        QTest::newRow("one line") << QStringLiteral("秋天的湖边") << true;
        QTest::newRow("several lines")
            << QStringLiteral("银杏叶落满小径，他们在湖边许下一生的约定。风吹过水面，阳光透过树叶洒在他们身上，"
                              "这一刻被永远留在了照片里。")
            << false;
    }
    void descriptionIsCentredOnlyWhenItFitsOneLine()
    {
        QFETCH(QString, text);
        QFETCH(bool, centred);
        TestApp app;
        signIn();
        const QJsonArray content{QJsonObject{{"type", "text"}, {"content", text}},
                                 img(host(app) + "/demo/works/d-01.jpg", 1000, 1500)};
        app.server().queueReply(kOwnDetails, detailsReply(work(app, content)));
        auto s = open(app, "1001");
        QVERIFY(loaded(app, *s));
        QVERIFY(app.waitFor([&] { return textCell(*s) != nullptr; }));
        QORParagraphLabel *label = textCell(*s)->descriptionLabel();
        QCOMPARE(label->text(), text);
        QCOMPARE(bool(label->paragraphAlignment() & Qt::AlignHCenter), centred);
        const qreal row = s->preview->heightForRowAtIndexPath(s->preview->tableView(), IndexPath(1, 0));
        // The text row is the label's height plus 155. A wrapped description must make it taller
        // than 155 plus two lines of the description font.
        QCOMPARE(qRound(row), label->height() + 155);
        if (!centred)
            QVERIFY(row > 155 + 2 * QFontMetricsF(QORPreviewProTextCell::descriptionFont()).height());
    }

    void textRowFallsBackWhenTheWorkLacksItsTexts()
    {
        TestApp app;
        signIn();
        // The work has no author or createdAt and a null title. Each field falls back: the title
        // to the controller's title, the name and avatar URL to a single space, and the content to
        // the placeholder. view_auth still comes from work().
        QJsonObject w = work(app, QJsonArray{img(host(app) + "/demo/works/f-01.jpg", 1000, 1000)});
        w.remove("author");
        w.remove("createdAt");
        w.insert("title", QJsonValue::Null);
        app.server().queueReply(kOwnDetails, detailsReply(w));
        auto s = open(app, "1001");
        QVERIFY(loaded(app, *s));
        const QVariantMap dict = s->preview->textCellDictionary();
        QCOMPARE(dict.value("title").toString(), s->preview->title());
        QCOMPARE(dict.value("user_name").toString(), QString(" "));
        QCOMPARE(dict.value("createdAt").toString(), QString("2016-06-27T"));
        QCOMPARE(dict.value("content").toString(), QORPreviewProTextCell::placeholderDescription());
        QCOMPARE(dict.value("avatar_url").toString(), QString(" "));
        QCOMPARE(dict.value("view_auth").toString(), QString("1"));
        QVERIFY(app.waitFor([&] { return textCell(*s) != nullptr; }));
        // The subtitle's accessible name joins the blank name with the part of the date before
        // "T". The header still ends up with an image.
        QCOMPARE(textCell(*s)->subTitleLabel()->accessibleName(), QString("by   / 2016-06-27"));
        QVERIFY(app.waitFor([&] { return textCell(*s)->headerImageView()->hasImage(); }));
        QCOMPARE(textCell(*s)->descriptionLabel()->text(), QORPreviewProTextCell::placeholderDescription());
    }

    void authorLineAndAvatarOpenTheAuthor()
    {
        TestApp app;
        signIn();
        auto s = open(app, "1001");
        QVERIFY(loaded(app, *s));
        QVERIFY(app.waitFor([&] { return textCell(*s) != nullptr; }));
        QORPreviewProTextCell *cell = textCell(*s);
        // The title is wrapped in dashes. The subtitle's visible text contains the brand colour's
        // name, while its accessible name holds the plain "by <name> / " line.
        QCOMPARE(cell->titleLabel()->text(), QString("- 西溪的秋天 -"));
        QVERIFY(cell->subTitleLabel()->accessibleName().startsWith("by 林小满 / "));
        QVERIFY(cell->subTitleLabel()->text().contains(LVColors::brand.name()));
        // The author button is found by its tag and spans from the avatar's left edge to the
        // subtitle's right edge.
        auto *button = qobject_cast<QPushButton *>(ViewTags::viewWithTag(cell, QORPreviewProTextCell::buttonTag));
        QVERIFY(button);
        QCOMPARE(button->x(), cell->headerImageView()->x());
        QCOMPARE(button->geometry().right(), cell->subTitleLabel()->geometry().right());
    }

    void shareThumbnailIsTheCoverInTheShareStyle_data()
    {
        QTest::addColumn<QString>("cover");
        QTest::addColumn<QString>("styled");
        QTest::addColumn<QString>("thumbnail");
        // styledUrl appends -ios only when the URL does not already end with it; a host name
        // containing -ios does not count. shareThumbnailUrl swaps the trailing -ios for
        // -WechatShareCover.
        QTest::newRow("plain cover") << "http://img.example.com/k1" << "http://img.example.com/k1-ios"
                                     << "http://img.example.com/k1-WechatShareCover";
        QTest::newRow("cover already styled") << "http://img.example.com/k1-ios" << "http://img.example.com/k1-ios"
                                              << "http://img.example.com/k1-WechatShareCover";
        QTest::newRow("host name with -ios in it")
            << "http://cdn-ios.example.com/k2" << "http://cdn-ios.example.com/k2-ios"
            << "http://cdn-ios.example.com/k2-WechatShareCover";
    }
    void shareThumbnailIsTheCoverInTheShareStyle()
    {
        QFETCH(QString, cover);
        QFETCH(QString, styled);
        QFETCH(QString, thumbnail);
        QCOMPARE(QORProPreviewController::styledUrl(cover), styled);
        QCOMPARE(QORProPreviewController::shareThumbnailUrl(styled), thumbnail);
    }

    void shareThumbnailIsFetchedAhead()
    {
        TestApp app;
        signIn();
        auto s = open(app, "1001");
        QVERIFY(loaded(app, *s));
        // After loading, the share-style cover is requested without any tap and held in an image
        // view that stays hidden.
        QVERIFY(app.waitFor([&] { return !app.requestsTo("/demo/works/w1001-cover.jpg-WechatShareCover").isEmpty(); }));
        QVERIFY(app.waitFor([&] { return s->preview->wechatShareImageView() && s->preview->wechatShareImageView()->hasImage(); }));
        QVERIFY(!s->preview->wechatShareImageView()->isVisible());
    }

    void lockGlyphShowsOnlyForWorksThatMayNotBeShared_data()
    {
        QTest::addColumn<QString>("pid");
        QTest::addColumn<bool>("locked");
        // pid 1006 has view_auth 0 and shows the lock; 1001 has view_auth 1 and does not. Both are
        // opened with isVerify 1.
        QTest::newRow("view_auth 0") << "1006" << true;
        QTest::newRow("view_auth 1") << "1001" << false;
    }
    void lockGlyphShowsOnlyForWorksThatMayNotBeShared()
    {
        QFETCH(QString, pid);
        QFETCH(bool, locked);
        TestApp app;
        signIn();
        auto s = open(app, pid, true, 1);
        QVERIFY(loaded(app, *s));
        QVERIFY(app.waitFor([&] { return s->preview->tableView()->cellForRowAtIndexPath(IndexPath(0, 0)); }));
        auto *cover = qobject_cast<QORPreviewProCell *>(s->preview->tableView()->cellForRowAtIndexPath(IndexPath(0, 0)));
        QVERIFY(cover);
        QCOMPARE(cover->viewAuthLabel()->isVisible(), locked);
        if (locked) {
            QCOMPARE(cover->viewAuthLabel()->text(), Fonts::glyph(0xE959));
            // The wait result is ignored; it only lets the cover appear in the screenshot.
            app.waitFor([&] { return cover->postImageView()->hasImage(); }, 2000);
            app.screenshot("workpreview_locked_work");
        }
        // The cover row of another row reused keeps no lock.
        auto *photo = qobject_cast<QORPreviewProCell *>(s->preview->tableView()->cellForRowAtIndexPath(IndexPath(2, 0)));
        // Row 2 is a photo; if that cell has been created, its lock label stays hidden.
        if (photo)
            QVERIFY(!photo->viewAuthLabel()->isVisible());
    }

    void redDotFollowsUnreadStatistics()
    {
        TestApp app;
        signIn();
        auto s = open(app, "1002");
        QVERIFY(loaded(app, *s));
        // The status is true whenever is_read_statistics is anything but 1. The dot itself is a
        // child of the more button, found by unreadPointTag.
        QCOMPARE(s->preview->_unreadMessagePointViewStatus(),
                 s->preview->dataDict().value("is_read_statistics").toInt() != 1);
        QVERIFY(s->preview->moreButton()->findChildren<QWidget *>().size() >= 1);
        QVERIFY(ViewTags::viewWithTag(s->preview->moreButton(), QORProPreviewController::unreadPointTag));
        QCOMPARE(s->preview->moreButton()->accessibleName(), QString("更多"));
    }

    void editedWorkReloadsWithoutRebuildingTheBar()
    {
        TestApp app;
        signIn();
        auto s = open(app, "1001");
        QVERIFY(loaded(app, *s));
        QVERIFY(footerLoaded(app, *s));
        LVWorkPreFooterView *bar = s->preview->footerView();
        QVERIFY(bar);
        // The second load is made to fail. The third has no reply queued, so it gets the server's
        // own data.
        app.server().queueReply(kOwnDetails, StandinReply::json(QJsonObject{{"status", "failure"}, {"datas", "稍后"}}));
        NotificationCenter::defaultCenter().post("modifyWorkSuccess");
        // Emptied at once: no rows, no footer.
        QCOMPARE(s->preview->tableView()->numberOfSections(), 0);
        QVERIFY(!s->preview->tableFooterView());
        QVERIFY(s->preview->dataDict().isEmpty());
        // The notification sends a second details request, and the failure text shows as a toast.
        QVERIFY(app.waitFor([&] { return app.requestsTo(kOwnDetails).size() == 2; }));
        QVERIFY(app.waitFor([&] { return app.toast() == "稍后"; }));
        NotificationCenter::defaultCenter().post("modifyWorkSuccess");
        QVERIFY(loaded(app, *s));
        // There are three requests in all. The same footer bar object is kept and only one exists
        // in the view, so reloading does not add bars.
        QCOMPARE(app.requestsTo(kOwnDetails).size(), 3);
        QCOMPARE(s->preview->footerView(), bar);
        QCOMPARE(s->preview->view()->findChildren<LVWorkPreFooterView *>().size(), 1);
    }

    void scrollingBackShowsTheBarAndScrollingOnHidesIt()
    {
        TestApp app;
        signIn();
        auto s = open(app, "1001");
        QVERIFY(loaded(app, *s));
        LVWorkPreFooterView *bar = s->preview->footerView();
        QVERIFY(bar && bar->isShow());
        QWidget *table = s->preview->tableView();
        const int bottom = s->preview->view()->height();
        // The bar takes the last 50 points of the controller's view, across its full width.
        QCOMPARE(bar->geometry(), QRect(0, bottom - 50, s->preview->view()->width(), 50));

        // Dragging up hides the bar by moving it to y = bottom, just below the view. Dragging down
        // brings it back to bottom − 50.
        app.drag(table, QPoint(180, 400), QPoint(180, 150), 10, 16, 100);   // reading on
        app.processEvents();
        QVERIFY(!bar->isShow());
        QCOMPARE(bar->y(), bottom);

        app.drag(table, QPoint(180, 150), QPoint(180, 300), 10, 16, 100);   // pulling back
        app.processEvents();
        QVERIFY(bar->isShow());
        QCOMPARE(bar->y(), bottom - 50);
        // Waits, with the result ignored, until every visible photo cell has its image, so the
        // screenshot shows them.
        app.waitFor([&] {
            for (TableViewCell *cell : s->preview->tableView()->visibleCells())
                if (auto *photo = qobject_cast<QORPreviewProCell *>(cell); photo && !photo->postImageView()->hasImage())
                    return false;
            return true;
        });
        app.screenshot("workpreview_floating_bar");
    }
};

QTEST_MAIN(TestWorkPreview)
#include "tst_workpreview.moc"
