// A photographer's home page, driven as a person uses it: the own page as the root of its tab and another
// photographer's page pushed on a stack; the sets a visitor sees, the tabs and their empty texts, follow, share,
// the navigation bar's fade and what failures do.

#include "frame/LVGlobalHelper.h"
#include "frame/LVTabBarController.h"
#include "frame/LVUserSession.h"
#include "frame/QORNotifTipView.h"
#include "frame/QORHomeViewController.h"
#include "frame/TKNavigationController.h"
#include "manualanimations.h"
#include "platform/appconfig.h"
#include "platform/clock.h"
#include "platform/hud.h"
#include "platform/image.h"
#include "platform/notificationcenter.h"
#include "platform/refreshcontrol.h"
#include "platform/scrollview.h"
#include "platform/share.h"
#include "platform/storyboard.h"
#include "platform/tableview.h"
#include "platform/window.h"
#include "profile/QORHomePageController.h"
#include "profile/QORHomePageProCell.h"
#include "profile/QORHomePageTexts.h"
#include "profile/QORHomePageTopView.h"
#include "profile/QORProfileView.h"
#include "profile/RQNewsView.h"
#include "sets/QORPreviewSetController.h"
#include "tabstops.h"
#include "testapp.h"
#include "works/library/QORProPreviewController.h"
#include "works/library/QORShareView.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QApplication>
#include <QTextDocument>
#include <QTest>

namespace {

// The two accounts the tests sign in as: kOwner owns the page being loaded and kOther visits it.
// Signed in as kOwner, a page pushed with userId 0 or with a negative id still sends 10001 to the
// server, so these numbers are also the ids the checks read back from requests, sometimes as
// strings.
constexpr qint64 kOwner = 10001;
constexpr qint64 kOther = 10002;
// Endpoint paths the tests count and read through requestsTo and lastRequestTo. kOperate receives
// operation reports told apart by their "type" code, and kShareStats receives one statistics
// record per share.
const QString kProfile = QStringLiteral("api/p/user/plaza/photographer");
const QString kEvaluations = QStringLiteral("api/p/user/order/evaluation/list");
const QString kOperate = QStringLiteral("api/statistics/ios/operate");
const QString kShareStats = QStringLiteral("api/statistics/user/page/app/share");

// Registers a session for the given id. Any id other than kOwner gets the second token. init
// clears the session before every test, so a test that never calls this runs signed out.
void signIn(qint64 id)
{
    const QString token = id == kOwner ? QStringLiteral("3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01")
                                       : QStringLiteral("3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e02");
    LVUserSession::addUserWithInformation({{QStringLiteral("token"), token}, {QStringLiteral("id"), id}});
}

// What a test keeps of a shown page. The QPointer turns null if the page is deleted, so built()
// and the failure tests can check the page without touching freed memory.
struct Shown
{
    TKNavigationController *navigation = nullptr;
    QPointer<QORHomePageController> page;
};

// Waits until the page exists and reports isBuilt. It then advances the clock 500 ms whether or
// not the wait succeeded, and returns the wait's result for the caller to QVERIFY.
bool built(TestApp &app, const Shown &shown)
{
    const bool done = app.waitFor([&] { return shown.page && shown.page->isBuilt(); });
    app.advance(500);   // the spinner goes
    return done;
}

// Another photographer's page (or the own page with userId 0), pushed on a stack.
Shown pushPage(TestApp &app, qint64 userId, unsigned selected = 0)
{
    // A plain ViewController is the root, so the page sits second on the stack. A pop therefore
    // has somewhere to go, and one more push makes three controllers, as
    // noPopWhenAnotherScreenCameOnTop expects.
    Shown shown;
    shown.navigation = new TKNavigationController(new ViewController);
    app.setRoot(shown.navigation);
    // The user id and selected index are set before the push, so they are in place when the page
    // first loads.
    shown.page = new QORHomePageController;
    shown.page->setUserId(userId);
    shown.page->setSelectedItemIndex(selected);
    shown.page->setHidesBottomBarWhenPushed(true);
    // The push is not animated. processEvents then lets the page appear and send its first
    // requests.
    shown.navigation->pushViewController(shown.page, false);
    app.processEvents();
    return shown;
}

// The own page as the root of its tab.
Shown tabPage(TestApp &app)
{
    Shown shown;
    // The page comes from the Main storyboard and becomes the root of its navigation controller.
    // It is never given a userId, so it shows the signed-in user's own page. qobject_cast yields
    // null if the storyboard entry has another class.
    auto *page = qobject_cast<QORHomePageController *>(
        Storyboard::instantiate(QStringLiteral("Main"), QStringLiteral("QORHomePageController")));
    shown.page = page;
    shown.navigation = new TKNavigationController(page);
    app.setRoot(shown.navigation);
    app.processEvents();
    return shown;
}

// Builds the body of a profile reply. Keys in extra are inserted after the defaults and replace
// them: {"is_v", 1} turns the default 0 into 1, and {"user_name", null} replaces the name with
// null.
QJsonObject photographer(qint64 id, const QJsonArray &works, const QJsonArray &series, const QJsonObject &extra = {})
{
    QJsonObject page{{"id", id},          {"user_name", QStringLiteral("测试摄影师")},
                     {"avatar_url", ""},  {"location", QStringLiteral("浙江省 杭州市")},
                     {"is_v", 0},         {"is_follow", 0},
                     {"covers", QJsonArray()}, {"works", works},
                     {"series", series}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        page.insert(it.key(), it.value());
    return page;
}

// One entry of a works list, titled "作品" followed by the id. readCountsAreCounts removes
// read_count from this entry and writes it back as raw bytes.
QJsonObject work(qint64 id)
{
    return {{"id", id}, {"title", QStringLiteral("作品%1").arg(id)}, {"cover_url", ""},
            {"createdAt", "2016-03-05T10:00:00.000+0800"}, {"read_count", 12}};
}

// Returns null when the table is null or when its data source is of another type. setIds then
// returns an empty list instead of failing.
QORHomePageDataSource *sourceOf(TableView *table)
{
    return table ? dynamic_cast<QORHomePageDataSource *>(table->dataSource()) : nullptr;
}

// Collects each row's "id" in data-source order, so a comparison checks both which sets remain and
// their order.
QList<qint64> setIds(TableView *table)
{
    QList<qint64> ids;
    if (QORHomePageDataSource *source = sourceOf(table))
        for (const QJsonValue &set : source->datas())
            ids.append(set.toObject().value("id").toInteger());
    return ids;
}

// Finds the tab button by tag inside middleView. The tests use tag 3 for the services tab and tag
// 2 for the tab that shows bottomView.
QPushButton *tabButton(const Shown &shown, int tag)
{
    return qobject_cast<QPushButton *>(ViewTags::viewWithTag(shown.page->middleView(), tag));
}

void refresh(TestApp &app, const Shown &shown)
{
    // Counts evaluation requests before pulling the refresh header, then waits until a newer one
    // is recorded. The wait ends when the request is sent, not when its reply is applied, so
    // callers that need the rebuilt page wait again with built(). The wait's result is ignored; a
    // missing request shows up only in later checks.
    const qsizetype before = app.requestsTo(kEvaluations).size();
    RefreshHeader::of(shown.page->scrollView())->beginRefreshing();
    app.waitFor([&] { return app.requestsTo(kEvaluations).size() > before; });
    app.advance(100);
}

// Keeps the operate requests whose "type" equals the code and returns their external_data objects
// in request order, so first() is the earliest report.
QList<QJsonObject> reports(TestApp &app, const QString &code)
{
    QList<QJsonObject> found;
    for (const StandinRequest &request : app.requestsTo(kOperate))
        if (request.json.toObject().value("type").toString() == code)
            found.append(request.json.toObject().value("external_data").toObject());
    return found;
}

} // namespace

class TestHomePage : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Runs before every test function and every data row. It drops the share posts recorded by
        // the previous test and signs out.
        ShareClient::_reset();
        LVUserSession::cleanUserInformation();
    }

    // --- Loading ---------------------------------------------------------------------------------------------

    void visitorsDoNotSeeHiddenSets_data()
    {
        // Each row: viewer signs in, userId is pushed, sentId is the id expected as a string in
        // the profile request, and sets are the ids expected in the sets table.
        QTest::addColumn<qint64>("viewer");
        QTest::addColumn<qint64>("userId");
        QTest::addColumn<QString>("sentId");
        QTest::addColumn<QList<qint64>>("sets");
        // The default reply lists sets 301 to 306. A visitor to another photographer's page sees
        // five of them, and the row's name ties the dropped one to show_type 1.
        QTest::newRow("another photographer's page drops show_type 1")
            << kOther << kOwner << "10001" << QList<qint64>{301, 302, 303, 304, 305};
        QTest::newRow("the own page keeps every set") << kOwner << qint64(0) << "10001"
                                                      << QList<qint64>{301, 302, 303, 304, 305, 306};
        // A negative userId is treated like 0: the request still asks for the signed-in user,
        // 10001.
        QTest::newRow("a negative id is the own page") << kOwner << qint64(-4) << "10001"
                                                       << QList<qint64>{301, 302, 303, 304, 305, 306};
    }

    void visitorsDoNotSeeHiddenSets()
    {
        QFETCH(qint64, viewer);
        QFETCH(qint64, userId);
        QFETCH(QString, sentId);
        QFETCH(QList<qint64>, sets);
        TestApp app;
        signIn(viewer);
        const Shown shown = pushPage(app, userId);
        QVERIFY(built(app, shown));
        // The profile request must carry the id as a JSON string, while the evaluation request's
        // uid is compared as an integer.
        const QJsonValue id = app.server().lastRequestTo(kProfile).json.toObject().value("id");
        QVERIFY(id.isString());
        QCOMPARE(id.toString(), sentId);
        QCOMPARE(app.server().lastRequestTo(kEvaluations).json.toObject().value("uid").toInteger(), kOwner);
        QCOMPARE(setIds(shown.page->rightTableView()), sets);
        // The set rows follow each other with no gap of the page's making: each row keeps its own margin.
        TableView *table = shown.page->rightTableView();
        // The second row's top may sit at most one point below the first row's bottom, so the page
        // adds no spacing of its own between set rows.
        QVERIFY(table->rectForRowAtIndexPath(IndexPath(1, 0)).top() - table->rectForRowAtIndexPath(IndexPath(0, 0)).bottom()
                < 1);

        // A refresh reloads the profile as well as the evaluations, which makes two profile
        // requests. The filtered list must come out the same after the reload.
        refresh(app, shown);
        QCOMPARE(app.requestsTo(kProfile).size(), qsizetype(2));
        QCOMPARE(setIds(shown.page->rightTableView()), sets);
    }

    void nullAndMissingShowTypesStay()
    {
        TestApp app;
        signIn(kOther);
        // Four show_type cases: null, missing, the string "1" and the number 0. Only set 3 is
        // dropped, so the string "1" hides a set just as the number would, while null and missing
        // keep it.
        app.server().queueReply(kProfile, StandinReply::success(photographer(
                                              kOwner, {}, QJsonArray{QJsonObject{{"id", 1}, {"show_type", QJsonValue()}},
                                                                     QJsonObject{{"id", 2}},
                                                                     QJsonObject{{"id", 3}, {"show_type", "1"}},
                                                                     QJsonObject{{"id", 4}, {"show_type", 0}}})));
        const Shown shown = pushPage(app, kOwner);
        QVERIFY(built(app, shown));
        QCOMPARE(setIds(shown.page->rightTableView()), (QList<qint64>{1, 2, 4}));
    }

    void nothingIsBuiltBeforeBothReplies()
    {
        TestApp app;
        signIn(kOther);
        // Only the evaluation reply fails; the profile reply succeeds. The page still stays
        // unbuilt, and the toast shows the message the server sent.
        app.server().queueReply(kEvaluations, StandinReply::failure(QStringLiteral("评价暂不可用")));
        const Shown shown = pushPage(app, kOwner);
        QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("评价暂不可用"); }));
        // Two seconds give any late build or pop time to happen. The page must still exist, not be
        // built, and have no header view.
        app.advance(2000);
        QVERIFY(shown.page);
        QVERIFY(!shown.page->isBuilt());
        QVERIFY(!shown.page->topView());

        // A later reload that succeeds builds it.
        refresh(app, shown);
        QVERIFY(built(app, shown));
    }

    // --- Tabs ------------------------------------------------------------------------------------------------

    void emptyWorksAndSets()
    {
        TestApp app;
        signIn(kOther);
        app.server().queueReply(kProfile, StandinReply::success(photographer(kOwner, {}, {})));
        const Shown shown = pushPage(app, kOwner);
        QVERIFY(built(app, shown));
        TableView *works = shown.page->leftTabelView();
        // With no works the works header is 0.1 high and the works table 25 high; with works the
        // header is 30 (see the next test).
        QCOMPARE(shown.page->heightForHeaderInSection(works, 0), 0.1);
        QCOMPARE(works->height(), 25);
        QLabel *empty = shown.page->emptyLabel();
        QVERIFY(empty);
        QCOMPARE(empty->text(), QStringLiteral("暂无数据"));
        // QRect::bottom() is top + height - 1, so adding 1 reaches the first pixel below
        // middleView, and the label sits 50 below that. For example, a middleView at y 300 with
        // height 40 has bottom() 339, so the label's y is 390.
        QCOMPARE(empty->y(), shown.page->middleView()->geometry().bottom() + 1 + 50);

        // Made on the works tab, the label keeps its text on the services tab.
        QVERIFY(app.tap(tabButton(shown, 3)));
        QCOMPARE(shown.page->emptyLabel()->text(), QStringLiteral("暂无数据"));
        app.screenshot(QStringLiteral("homepage_empty_services"));
        QVERIFY(app.tap(tabButton(shown, 2)));
        app.processEvents();
        // On tab 2 the page no longer returns an empty label at all, rather than one that is
        // merely hidden, and bottomView shows.
        QVERIFY(!shown.page->emptyLabel());
        QVERIFY(shown.page->bottomView()->isVisible());
    }

    void servicesTabOfAPageWithWorksButNoSets()
    {
        TestApp app;
        signIn(kOther);
        app.server().queueReply(kProfile, StandinReply::success(photographer(kOwner, {work(1), work(2)}, {})));
        const Shown shown = pushPage(app, kOwner);
        QVERIFY(built(app, shown));
        // With works present the works tab needs no empty label, and its header is 30 high.
        QVERIFY(!shown.page->emptyLabel());
        QCOMPARE(shown.page->heightForHeaderInSection(shown.page->leftTabelView(), 0), 30.0);
        QVERIFY(app.tap(tabButton(shown, 3)));
        QVERIFY(shown.page->emptyLabel());
        // With works but no sets, the services tab's label carries the services-only text instead
        // of "暂无数据".
        QCOMPARE(shown.page->emptyLabel()->text(), QStringLiteral("抱歉，服务内容仅对客户开放！"));
        app.screenshot(QStringLiteral("homepage_services_closed"));

        // Tapping the selected tab again changes nothing.
        const QSizeF size = shown.page->scrollView()->contentSize();
        QVERIFY(app.tap(tabButton(shown, 3)));
        QCOMPARE(shown.page->scrollView()->contentSize(), size);
        QCOMPARE(shown.page->selectedTab(), 3);
    }

    void selectedItemIndexOpensTheProfileOnce()
    {
        TestApp app;
        signIn(kOwner);
        // Own page (userId 0) opened with selectedItemIndex 2.
        const Shown shown = pushPage(app, 0, 2);
        QVERIFY(built(app, shown));
        QCOMPARE(shown.page->selectedTab(), 2);
        // Once the page is built, the index reads 0 while tab 2 stays selected. This is why a
        // later refresh keeps tab 2 without reopening it, as the checks after refresh() confirm.
        QCOMPARE(shown.page->selectedItemIndex(), 0u);
        QVERIFY(shown.page->bottomView()->isVisible());
        QVERIFY(!shown.page->leftTabelView()->isVisible());
        refresh(app, shown);
        QCOMPARE(shown.page->selectedTab(), 2);
        QVERIFY(shown.page->bottomView()->isVisible());
    }

    void worksRowsAndTheirHeader()
    {
        TestApp app;
        signIn(kOwner);
        const Shown shown = tabPage(app);
        QVERIFY(built(app, shown));
        app.advance(500);
        // The default profile reply holds five works, so the works header reads "共有5套作品".
        QVERIFY(app.find(QStringLiteral("共有5套作品")));
        auto *cell = qobject_cast<QORHomePageProCell *>(
            shown.page->leftTabelView()->cellForRowAtIndexPath(IndexPath(0, 0)));
        QVERIFY(cell);
        // The title keeps the three leading spaces the cell puts in front of it.
        QCOMPARE(cell->titleLabel()->text(), QStringLiteral("   西溪的秋天"));
        // On the own page opened from the tab, the row data's uid is 0, not kOwner.
        QCOMPARE(cell->dataDict().value("uid").toInteger(), qint64(0));
        // The own tab page hides the header's back button, and its navigation view has no button
        // named 返回.
        QVERIFY(shown.page->topView()->hideBackButton());
        QVERIFY(!shown.page->naviView()->findChild<QPushButton *>(QStringLiteral("返回")));
        // Waits for the cover image before the screenshot. The result is ignored, so the
        // screenshot is taken even if no image arrives.
        app.waitFor([&] { return !cell->postImageView()->image().isNull(); });
        app.advance(1000);
        app.screenshot(QStringLiteral("homepage_own_works"));
        QVERIFY(app.tap(tabButton(shown, 3)));
        app.advance(500);
        app.screenshot(QStringLiteral("homepage_own_services"));
    }

    // A work's read count is a whole number, never below 0; one too large to hold, or no number at all, shows no
    // number.
    void readCountsAreCounts_data()
    {
        // The bytes are spliced unchanged into the reply. "NaN" and "inf" therefore arrive as JSON
        // strings, and 1e19 as a number above the qint64 maximum of about 9.22e18. Expected
        // results: 12 shows "12"; 1e19, "NaN" and "inf" show nothing; -3, null and a missing field
        // show "0".
        QTest::addColumn<QByteArray>("readCount");   // as the reply writes it; empty: left out
        QTest::addColumn<QString>("count");
        QTest::newRow("12") << QByteArray("12") << "12";
        QTest::newRow("1e19") << QByteArray("1e19") << "";
        QTest::newRow("NaN") << QByteArray("\"NaN\"") << "";
        QTest::newRow("inf") << QByteArray("\"inf\"") << "";
        QTest::newRow("-3") << QByteArray("-3") << "0";
        QTest::newRow("null") << QByteArray("null") << "0";
        QTest::newRow("missing") << QByteArray() << "0";
    }
    void readCountsAreCounts()
    {
        QFETCH(QByteArray, readCount);
        QFETCH(QString, count);
        TestApp app;
        signIn(kOwner);
        QJsonObject one = work(1);
        one.remove("read_count");
        // Compact output ends in the object's closing brace. Inserting at size() - 1 places the
        // field inside it, so {"id":1,...} becomes {"id":1,...,"read_count":-3}.
        QByteArray item = QJsonDocument(one).toJson(QJsonDocument::Compact);
        if (!readCount.isEmpty())
            item.insert(item.size() - 1, ",\"read_count\":" + readCount);
        QByteArray profile =
            QJsonDocument(photographer(kOwner, QJsonArray{}, QJsonArray{})).toJson(QJsonDocument::Compact);
        // Compact output has no spaces, so the text "works":[] matches exactly once. The works
        // array was passed empty so that this splice point exists.
        profile.replace("\"works\":[]", "\"works\":[" + item + "]");
        // The reply is sent as raw text so the bytes under test reach the page as written, inside
        // a {"status":"success","datas":...} envelope.
        app.server().queueReply(kProfile, StandinReply::raw("{\"status\":\"success\",\"datas\":" + profile + "}",
                                                            "application/json"));
        const Shown shown = pushPage(app, kOwner);
        QVERIFY(built(app, shown));
        auto *cell = qobject_cast<QORHomePageProCell *>(
            shown.page->leftTabelView()->cellForRowAtIndexPath(IndexPath(0, 0)));
        QVERIFY(cell);
        QTextDocument label;
        // The praise label holds HTML. QTextDocument strips the markup, and mid(1) skips the
        // leading glyph. When the count is empty, only the space must remain.
        label.setHtml(cell->praiseLabel()->text());
        // The glyph, a narrow space, the count.
        QCOMPARE(label.toPlainText().mid(1), QLatin1Char(' ') + count);
        // trimmed() drops the trailing space of "阅读 " when the count is empty.
        QCOMPARE(cell->praiseLabel()->accessibleName(), QStringLiteral("阅读 %1").arg(count).trimmed());
    }

    void ownPageAt320()
    {
        // A 320-wide window: the header must take the window's width.
        TestApp app(QSize(320, 568));
        signIn(kOwner);
        const Shown shown = tabPage(app);
        QVERIFY(built(app, shown));
        app.advance(1000);
        QCOMPARE(shown.page->topView()->width(), 320);
        app.screenshot(QStringLiteral("homepage_own_works_320"));
    }

    void rowDates_data()
    {
        // A day and a month come out only for a string with a T, a date part of three
        // dash-separated fields and a month from 1 to 12. Any other string, null or a number gives
        // an empty day and month. The month is written as a Chinese month name, for example "十二月"
        // for 12.
        QTest::addColumn<QJsonValue>("createdAt");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("month");
        QTest::newRow("a full date-time") << QJsonValue("2016-03-05T10:00:00.000+0800") << "05" << "三月";
        QTest::newRow("December") << QJsonValue("2016-12-31T00:00:00Z") << "31" << "十二月";
        QTest::newRow("no T") << QJsonValue("2016-03-05") << "" << "";
        QTest::newRow("two parts") << QJsonValue("2016-03T10:00") << "" << "";
        QTest::newRow("month out of range") << QJsonValue("2016-13-05T10:00") << "" << "";
        QTest::newRow("null") << QJsonValue() << "" << "";
        QTest::newRow("a number") << QJsonValue(20160305) << "" << "";
    }

    void rowDates()
    {
        QFETCH(QJsonValue, createdAt);
        QFETCH(QString, day);
        QFETCH(QString, month);
        // rowDate is called directly, with no page involved.
        const QORHomePageTexts::RowDate date = QORHomePageTexts::rowDate(createdAt);
        QCOMPARE(date.day, day);
        QCOMPARE(date.month, month);
    }

    void headerTexts_data()
    {
        QTest::addColumn<QJsonObject>("page");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("area");
        // The name and the location each fall back to "未设置" when missing, null or empty. The
        // location also falls back for the string "0" and the number 0, while the name beside it
        // is kept.
        QTest::newRow("all given") << QJsonObject{{"user_name", "甲"}, {"location", "北京"}} << "甲" << "北京";
        QTest::newRow("missing") << QJsonObject{} << "未设置" << "未设置";
        QTest::newRow("null") << QJsonObject{{"user_name", QJsonValue()}, {"location", QJsonValue()}} << "未设置"
                              << "未设置";
        QTest::newRow("empty name, area 0") << QJsonObject{{"user_name", ""}, {"location", "0"}} << "未设置" << "未设置";
        QTest::newRow("area number 0") << QJsonObject{{"user_name", "乙"}, {"location", 0}} << "乙" << "未设置";
    }

    void headerTexts()
    {
        QFETCH(QJsonObject, page);
        QFETCH(QString, name);
        QFETCH(QString, area);
        TestApp app;
        signIn(kOther);
        page.insert("id", kOwner);
        QORHomePageTopView header;
        header.setDataDict(page);
        QCOMPARE(header.nickName()->text(), name);
        // contains rather than equality, because the location text also holds the glyph character
        // checked on the next line.
        QVERIFY2(header.location()->text().contains(area), qPrintable(header.location()->text()));
        QVERIFY(header.location()->text().contains(QString(QChar(0xE928))));
    }

    void coversCounterAndVMark()
    {
        TestApp app;
        signIn(kOther);
        QORHomePageTopView header;
        header.setHideBackButton(true);   // before building: stored, hides nothing
        header.setDataDict(photographer(kOwner, {}, {}, {{"covers", QJsonArray{"a.jpg", "b.jpg", "c.jpg"}}, {"is_v", 1}}));
        // The back button is found by tag in the header's top view. It is still shown because the
        // earlier setHideBackButton call came before the header was built.
        QWidget *back = ViewTags::viewWithTag(header.topView(), QORHomePageTopView::backButtonTag);
        QVERIFY(!back->isHidden());
        // Three covers show the counter as "1/3" and hide the placeholder image; nextNews moves it
        // to "2/3".
        QCOMPARE(header.counterLabel()->text(), QStringLiteral("1/3"));
        QVERIFY(header.carousel()->holderImageView()->isHidden());
        header.carousel()->nextNews();
        QCOMPARE(header.counterLabel()->text(), QStringLiteral("2/3"));
        QVERIFY(!header.vMark()->isHidden());
        QCOMPARE(header.vMark()->size(), QSize(19, 19));
        // QRect::bottomRight() is inclusive. Adding (1, 1) on both sides gives the outer corner
        // and cancels out. The mark's corner must sit 2 points inside the header's: in a 60x60
        // header at the origin, the 19x19 mark spans 39 to 57 on each axis.
        QCOMPARE(header.vMark()->geometry().bottomRight() + QPoint(1, 1),
                 header.headerView()->geometry().bottomRight() + QPoint(1, 1) - QPoint(2, 2));
        // Called again once the header is built, the same setter now hides the back button.
        header.setHideBackButton(true);
        QVERIFY(back->isHidden());

        // Null covers hide the counter. is_v 2 hides the mark, so only the value 1 seen above
        // shows it.
        header.setDataDict(photographer(kOwner, {}, {}, {{"covers", QJsonValue()}, {"is_v", 2}}));
        QVERIFY(header.counterLabel()->isHidden());
        QVERIFY(header.vMark()->isHidden());
    }

    // --- Follow ----------------------------------------------------------------------------------------------

    void followingOneselfIsRefused()
    {
        TestApp app;
        signIn(kOwner);
        // Signed in as kOwner and pushed with kOwner's own id, so follow targets oneself.
        const Shown shown = pushPage(app, kOwner);
        QVERIFY(built(app, shown));
        QVERIFY(app.tap(shown.page->topView()->follow()));
        QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("不能关注自己哦"); }));
        app.advance(500);
        // The toast alone answers the tap: no follow request is sent, and the button still reads
        // 关注.
        QVERIFY(app.requestsTo(QStringLiteral("api/p/user/plaza/follow")).isEmpty());
        QCOMPARE(shown.page->topView()->follow()->accessibleName(), QStringLiteral("关注"));
        // The button not followed is framed in the light grey of the platform.
        const QImage look = shown.page->topView()->follow()->grab().toImage();
        // The leftmost pixel halfway down the button lies on its frame.
        QCOMPARE(look.pixelColor(0, look.height() / 2), QColor(170, 170, 170));
    }

    void followingSignedOutOpensTheLanding()
    {
        TestApp app;
        // No signIn, so the visitor is signed out. Tapping follow brings up QORHomeViewController
        // on top, and is_follow and the server are left unchanged.
        const Shown shown = pushPage(app, kOwner);
        QVERIFY(built(app, shown));
        QVERIFY(app.tap(shown.page->topView()->follow()));
        QVERIFY(app.waitFor([&] { return qobject_cast<QORHomeViewController *>(app.topViewController()); }));
        QCOMPARE(shown.page->topView()->dataDict().value("is_follow").toInteger(), 0);
        QVERIFY(app.requestsTo(QStringLiteral("api/p/user/plaza/follow")).isEmpty());
    }

    void followThenUnfollow()
    {
        TestApp app;
        signIn(kOther);
        app.server().queueReply(kProfile, StandinReply::success(photographer(kOwner, {work(1)}, {})));
        const Shown shown = pushPage(app, kOwner);
        QVERIFY(built(app, shown));
        QPushButton *follow = shown.page->topView()->follow();
        QWidget *bottom = shown.page->topView()->bottomView();
        {
            // While this object lives, animations move only through step(). The "plusOne" label
            // added by the first tap therefore stays visible through the second tap, which adds
            // none, until step(600) ends the animation and removes it.
            ManualAnimations animations;
            QVERIFY(app.tap(follow));
            QCOMPARE(follow->text(), QStringLiteral("已关注"));
            QCOMPARE(bottom->findChildren<QLabel *>(QStringLiteral("plusOne")).size(), qsizetype(1));
            QVERIFY(app.tap(follow));
            QCOMPARE(follow->accessibleName(), QStringLiteral("关注"));
            QCOMPARE(bottom->findChildren<QLabel *>(QStringLiteral("plusOne")).size(), qsizetype(1));
            animations.step(600);
            app.processEvents();
            QCOMPARE(bottom->findChildren<QLabel *>(QStringLiteral("plusOne")).size(), qsizetype(0));
        }
        QVERIFY(app.waitFor([&] {
            return app.requestsTo(QStringLiteral("api/p/user/plaza/unfollow")).size() == 1;
        }));
        // Records the last position of a follow request and of an unfollow request.
        // "plaza/unfollow" does not end with "plaza/follow", so the two checks never match the
        // same path. on < off also proves that an unfollow request exists.
        const QList<StandinRequest> all = app.server().requests();
        qsizetype on = -1, off = -1;
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (all.at(i).path.endsWith(QStringLiteral("plaza/follow")))
                on = i;
            if (all.at(i).path.endsWith(QStringLiteral("plaza/unfollow")))
                off = i;
        }
        QVERIFY(on >= 0 && on < off);
        QCOMPARE(all.at(off).json.toObject().value("uid").toInteger(), kOwner);
        // Each tap sends one report with code 40001, so two are expected. The first carries the
        // followed user's id as an integer.
        QVERIFY(app.waitFor([&] { return reports(app, QStringLiteral("40001")).size() == 2; }));
        QCOMPARE(reports(app, QStringLiteral("40001")).first().value("id").toInteger(), kOwner);
        QCOMPARE(shown.page->topView()->dataDict().value("is_follow").toInteger(), 0);
    }

    void aRefusedFollowPutsTheButtonBack_data()
    {
        QTest::addColumn<bool>("network");
        QTest::addColumn<QString>("toast");
        // For the refused row, the row's toast is both the message the server sends and the one
        // expected on screen. A dropped reply carries no message, so that row expects the app's
        // own network text.
        QTest::newRow("refused") << false << "关注失败";
        QTest::newRow("no network") << true << "网络不给力";
    }

    void aRefusedFollowPutsTheButtonBack()
    {
        QFETCH(bool, network);
        QFETCH(QString, toast);
        TestApp app;
        signIn(kOther);
        app.server().queueReply(kProfile, StandinReply::success(photographer(kOwner, {work(1)}, {})));
        const Shown shown = pushPage(app, kOwner);
        QVERIFY(built(app, shown));
        // Queued only after the page is built, so this reply answers the follow request and not
        // the profile request.
        app.server().queueReply(QStringLiteral("api/p/user/plaza/follow"),
                                network ? StandinReply::dropped() : StandinReply::failure(toast));
        QPushButton *follow = shown.page->topView()->follow();
        QVERIFY(app.tap(follow));
        QVERIFY(app.waitFor([&] { return app.toast() == toast; }));
        QCOMPARE(follow->accessibleName(), QStringLiteral("关注"));
        QCOMPARE(shown.page->topView()->dataDict().value("is_follow").toInteger(), 0);
    }

    // --- Sharing ---------------------------------------------------------------------------------------------

    void sharing_data()
    {
        // item is the sheet's platform button, from 1 to 4. type is the share-statistics code
        // expected for that platform. nullName makes the profile reply's user_name and description
        // null.
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("nullName");
        QTest::newRow("WeChat chat, signed in") << 1 << "wxsession" << "2" << true << false;
        QTest::newRow("WeChat timeline, signed out") << 2 << "wxtimeline" << "1" << false << true;
        QTest::newRow("Qzone, signed in") << 3 << "qzone" << "4" << true << true;
        QTest::newRow("Weibo, signed out") << 4 << "sina" << "3" << false << false;
    }

    void sharing()
    {
        QFETCH(int, item);
        QFETCH(QString, platform);
        QFETCH(QString, type);
        QFETCH(bool, signedIn);
        QFETCH(bool, nullName);
        TestApp app;
        if (signedIn)
            signIn(kOther);
        if (nullName)
            app.server().queueReply(kProfile, StandinReply::success(photographer(
                                                  kOwner, {work(1)}, {}, {{"user_name", QJsonValue()},
                                                                          {"description", QJsonValue()}})));
        const Shown shown = pushPage(app, kOwner);
        QVERIFY(built(app, shown));
        QPushButton *share = nullptr;
        // The share button is found by its accessible name among the header top view's buttons; if
        // several match, the last one wins.
        for (QPushButton *button : shown.page->topView()->topView()->findChildren<QPushButton *>())
            if (button->accessibleName() == QStringLiteral("分享"))
                share = button;
        QVERIFY(share);
        QVERIFY(app.tap(share));
        app.advance(400);
        QORShareView *sheet = app.window()->findChild<QORShareView *>();
        QVERIFY(sheet);
        if (item == 1)
            app.screenshot(QStringLiteral("homepage_share_sheet"));
        QVERIFY(app.tap(sheet->platformButton(item)));
        app.advance(600);
        QVERIFY(app.waitFor([] { return !ShareClient::shared().posts().isEmpty(); }));
        const ShareClient::Post post = ShareClient::shared().posts().last();
        QCOMPARE(post.platform, platform);
        const ShareClient::Settings settings = ShareClient::shared().settingsFor(platform);
        // baseUrl ends with a slash, and chop(1) removes it so paths joined after it have a single
        // slash.
        QString host = app.server().baseUrl().toString();
        host.chop(1);
        const QString page = host + QStringLiteral("/plaza/photographer/10001");
        // WeChat shares carry an OAuth authorize link. Its redirect_uri is the percent-encoded
        // photographer path, with the id 10001 appended after the encoded part, unencoded. Qzone
        // shares carry the page link as the URL, and Weibo ends its text with that link.
        if (platform.startsWith(QStringLiteral("wx"))) {
            const QString expected = host + QStringLiteral("/connect/oauth2/authorize?appid=")
                + AppConfig::current().wechatMpAppId + QStringLiteral("&redirect_uri=")
                + QString::fromLatin1(QUrl::toPercentEncoding(host + QStringLiteral("/plaza/photographer/")))
                + QStringLiteral("10001&response_type=code&scope=snsapi_base&state=#wechat_redirect");
            QCOMPARE(settings.url, expected);
        } else if (platform == QStringLiteral("qzone")) {
            QCOMPARE(settings.url, page);
        } else {
            QVERIFY2(settings.text.endsWith(page), qPrintable(settings.text));
        }
        // Every platform except Weibo titles the post with the user name, or "未知用户" when the name
        // is null. Weibo posts a capture of the page's view; the others post the logo image. Both
        // are compared by size only.
        if (platform != QStringLiteral("sina"))
            QCOMPARE(post.title, nullName ? QStringLiteral("未知用户") : QStringLiteral("林小满"));
        if (platform == QStringLiteral("sina"))
            QCOMPARE(post.image.size(), LVGlobalHelper::getViewShot(shown.page->view()).size());
        else
            QCOMPARE(post.image.size(), Image::named(QStringLiteral("logo")).toImage().size());

        QVERIFY(app.waitFor([&] { return !app.requestsTo(kShareStats).isEmpty(); }));
        const QJsonObject stats = app.server().lastRequestTo(kShareStats).json.toObject();
        // user_id and actor_id are strings. actor_id is the sharer's id, or "-1" when signed out.
        // Report 40005 also carries the page id as a string, whereas the 40001 report carries it
        // as an integer.
        QCOMPARE(stats.value("user_id").toString(), QStringLiteral("10001"));
        QCOMPARE(stats.value("type").toString(), type);
        QCOMPARE(stats.value("actor_id").toString(), signedIn ? QStringLiteral("10002") : QStringLiteral("-1"));
        QCOMPARE(stats.value("platform_type").toString(), QStringLiteral("1"));
        QVERIFY(app.waitFor([&] { return !reports(app, QStringLiteral("40005")).isEmpty(); }));
        QCOMPARE(reports(app, QStringLiteral("40005")).first().value("id").toString(), QStringLiteral("10001"));
    }

    void bindItemOpensTheBindingPopup()
    {
        TestApp app;
        signIn(kOwner);
        const Shown shown = tabPage(app);
        QVERIFY(built(app, shown));
        // Scrolled past 100 points, where the navigation bar shows in full, so the 分享 found next
        // is the bar's.
        shown.page->scrollView()->setContentOffset(QPointF(0, 80));
        shown.page->scrollView()->setContentOffset(QPointF(0, 150));
        app.processEvents();
        QPushButton *share = nullptr;
        for (QPushButton *button : shown.page->naviView()->findChildren<QPushButton *>())
            if (button->accessibleName() == QStringLiteral("分享"))
                share = button;
        QVERIFY(app.tap(share));
        app.advance(400);
        QORShareView *sheet = app.window()->findChild<QORShareView *>();
        QVERIFY(sheet && sheet->bindButton());
        // The own page's share sheet has a bind button, and tapping it brings up a QORNotifTipView
        // in the window.
        QVERIFY(app.tap(sheet->bindButton()));
        app.advance(800);
        QVERIFY(app.waitFor([&] { return app.window()->findChild<QORNotifTipView *>() != nullptr; }));
    }

    // --- Scrolling -------------------------------------------------------------------------------------------

    void navigationBarFadesInOverTheFirst100Points()
    {
        TestApp app;
        signIn(kOther);
        const Shown shown = pushPage(app, kOwner);
        QVERIFY(built(app, shown));
        ScrollView *scroll = shown.page->scrollView();
        // Alpha is the offset over 100, capped at 1: 0 gives 0, 50 gives 0.5, and both 100 and 300
        // give 1. A negative offset only needs to give at most 0.
        QCOMPARE(shown.page->naviAlpha(), 0.0);
        scroll->setContentOffset(QPointF(0, 50));
        QCOMPARE(shown.page->naviAlpha(), 0.5);
        scroll->setContentOffset(QPointF(0, 100));
        QCOMPARE(shown.page->naviAlpha(), 1.0);
        scroll->setContentOffset(QPointF(0, 300));
        QCOMPARE(shown.page->naviAlpha(), 1.0);
        app.advance(800);
        app.screenshot(QStringLiteral("homepage_other_scrolled"));
        scroll->setContentOffset(QPointF(0, -20));
        QVERIFY(shown.page->naviAlpha() <= 0);
    }

    // Tab stops only where a key does something: each control Tab lands on is seen where a finger could tap it, enabled,
    // named and taken by Space or Return. At the top of the page the navigation bar is faded out and lets taps through
    // to the header's own 返回 and 分享 under it, so its buttons are no stops there; scrolled down, the bar's 分享 is the
    // one Tab reaches, and Space on it opens the share sheet.
    void tabStopsAreWorthIt_data()
    {
        QTest::addColumn<bool>("scrolled");   // read down until the bar shows whole
        QTest::addColumn<bool>("round");      // Tab goes all the way round; else only to the first 分享
        QTest::addColumn<bool>("backUp");     // the page is read back up to the top once the 分享 has the focus
        QTest::newRow("at the top, all the way round") << false << true << false;
        QTest::newRow("scrolled down, to the bar's share") << true << false << false;
        QTest::newRow("scrolled down and back up: the focus goes to the header's share") << true << false << true;
    }
    void tabStopsAreWorthIt()
    {
        QFETCH(bool, scrolled);
        QFETCH(bool, round);
        QFETCH(bool, backUp);
        TestApp app;
        signIn(kOther);
        const Shown shown = pushPage(app, kOwner);
        QVERIFY(built(app, shown));
        // Through the first 100 points, over which the bar fades in.
        for (qreal y = 50; scrolled && y <= 300; y += 50)
            shown.page->scrollView()->setContentOffset(QPointF(0, y));
        QCOMPARE(shown.page->naviAlpha(), scrolled ? 1.0 : 0.0);
        app.advance(400);
        if (round) {
            QList<QPointer<QWidget>> stops;
            // Walks Tab all the way round, collecting the stops and any fault found at them. The
            // faults are joined into the failure message.
            const QStringList faults = tabstops::walkFaults(app, &stops);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
            QVERIFY(!stops.isEmpty());
            app.screenshot(QStringLiteral("homepage_tab_after_going_round"));
            return;
        }
        QWidget *share = nullptr;
        // Presses Tab at most 60 times, with 50 ms after each press, and stops at the first
        // focused widget whose spoken name is 分享. When scrolled, that widget must belong to the
        // navigation bar.
        for (int i = 0; i < 60 && !share; ++i) {
            app.key(Qt::Key_Tab);
            app.advance(50);
            QWidget *focus = QApplication::focusWidget();
            if (focus && tabstops::spokenName(focus) == QStringLiteral("分享"))
                share = focus;
        }
        QVERIFY(share);
        QVERIFY(shown.page->naviView()->isAncestorOf(share));
        if (backUp) {
            // Reads back up to the top in steps of 50. The bar fades out, and the focus must move
            // to the header's own 分享.
            for (qreal y = 250; y >= 0; y -= 50)
                shown.page->scrollView()->setContentOffset(QPointF(0, y));
            app.advance(400);
            share = QApplication::focusWidget();
            QVERIFY(share);
            QCOMPARE(tabstops::spokenName(share), QStringLiteral("分享"));
            QVERIFY(shown.page->topView()->isAncestorOf(share));
        }
        // The chosen 分享 must itself pass the stop checks before Space is pressed on it.
        const QStringList faults = tabstops::faults(app, {share});
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        app.key(Qt::Key_Space);
        app.advance(400);
        QVERIFY(app.window()->findChild<QORShareView *>());
    }

    void draggingUpHidesTheTabBarAndDownShowsIt()
    {
        TestApp app;
        signIn(kOwner);
        // The full tab bar from the Main storyboard. Its tab at index 3 holds a navigation
        // controller whose top controller is the home page.
        auto *tabs = qobject_cast<LVTabBarController *>(Storyboard::instantiateInitial(QStringLiteral("Main")));
        app.setRoot(tabs);
        app.processEvents();
        tabs->setSelectedIndex(3);
        app.processEvents();
        auto *navigation = qobject_cast<NavigationController *>(tabs->selectedViewController());
        QVERIFY(navigation);
        auto *page = qobject_cast<QORHomePageController *>(navigation->topViewController());
        QVERIFY(page);
        QVERIFY(app.waitFor([&] { return page->isBuilt(); }));
        app.advance(500);
        ScrollView *scroll = page->scrollView();
        // The finger moves up the screen, which hides the tab bar; the drag after it moves down
        // and shows the bar again.
        app.drag(scroll, QPoint(180, 500), QPoint(180, 300), 10, 16, 100);
        app.advance(1000);
        QVERIFY(LVGlobalHelper::isTabBarHidde());
        app.drag(scroll, QPoint(180, 300), QPoint(180, 450), 10, 16, 100);
        app.advance(1000);
        QVERIFY(!LVGlobalHelper::isTabBarHidde());
    }

    void thePublicPageKeepsPrivateFieldsAway()
    {
        TestApp app;
        signIn(kOther);
        const Shown shown = pushPage(app, kOwner);
        QVERIFY(built(app, shown));
        // The page's data must lack every listed private field and keep the listed public ones;
        // the default reply has three covers.
        const QJsonObject page = shown.page->dataDict();
        for (const char *key : {"pwd", "token", "account_balance", "alipay_account", "alipay_name", "bank_card",
                                "bank_name", "card_name", "credit_front_url", "reject_reason", "withdraw_type"})
            QVERIFY2(!page.contains(QLatin1String(key)), key);
        for (const char *key : {"id", "user_name", "covers", "works", "series", "is_follow", "fans_count", "follow_count"})
            QVERIFY2(page.contains(QLatin1String(key)), key);
        QCOMPARE(page.value("covers").toArray().size(), qsizetype(3));
    }

    // --- Opening rows ----------------------------------------------------------------------------------------

    void rowsOpenTheWorkAndTheSet()
    {
        TestApp app;
        signIn(kOther);
        const Shown shown = pushPage(app, kOwner);
        QVERIFY(built(app, shown));
        TableView *works = shown.page->leftTabelView();
        // In the works table, IndexPath(0, 1) opens the preview for work "1002", compared as a
        // string.
        shown.page->didSelectRowAtIndexPath(works, IndexPath(0, 1));
        QVERIFY(app.waitFor([&] { return qobject_cast<QORProPreviewController *>(shown.navigation->topViewController()); }));
        QCOMPARE(qobject_cast<QORProPreviewController *>(shown.navigation->topViewController())->pid(),
                 QStringLiteral("1002"));
        // The preview is popped without animation so the home page is on top again before the set
        // row is chosen.
        shown.navigation->popViewController(false);
        app.processEvents();
        // In the sets table, IndexPath(2, 0) opens set "303".
        shown.page->didSelectRowAtIndexPath(shown.page->rightTableView(), IndexPath(2, 0));
        QVERIFY(app.waitFor([&] { return qobject_cast<QORPreviewSetController *>(shown.navigation->topViewController()); }));
        QCOMPARE(qobject_cast<QORPreviewSetController *>(shown.navigation->topViewController())->sid(),
                 QStringLiteral("303"));
    }

    // --- Failures --------------------------------------------------------------------------------------------

    void aRefusedProfilePopsThePushedPage()
    {
        TestApp app;
        signIn(kOther);
        app.server().queueReply(kProfile, StandinReply::failure(QStringLiteral("用户不存在")));
        const Shown shown = pushPage(app, 99999);
        QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("用户不存在"); }));
        // The toast shows at once, but the pop waits for popDelayMs. The extra 600 ms leave room
        // past that delay.
        QCOMPARE(shown.navigation->topViewController(), shown.page.data());
        app.advance(QORHomePageController::popDelayMs + 600);
        QVERIFY(app.waitFor([&] { return shown.navigation->topViewController() != shown.page.data(); }));
    }

    void noPopWhenAnotherScreenCameOnTop()
    {
        TestApp app;
        signIn(kOther);
        app.server().queueReply(kProfile, StandinReply::failure(QStringLiteral("用户不存在")));
        const Shown shown = pushPage(app, 99999);
        QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("用户不存在"); }));
        auto *above = new ViewController;
        // Another screen is pushed before the delay ends. No pop follows, and the stack keeps
        // root, page and the new screen: 3 in all.
        shown.navigation->pushViewController(above, false);
        app.advance(QORHomePageController::popDelayMs + 600);
        QCOMPARE(shown.navigation->topViewController(), above);
        QCOMPARE(shown.navigation->viewControllers().size(), qsizetype(3));
    }

    void theTabCanRefreshAgainAfterAFailure()
    {
        TestApp app;
        signIn(kOwner);
        const Shown shown = tabPage(app);
        QVERIFY(built(app, shown));
        // On the tab's root page, a dropped profile reply shows the network toast and stops the
        // refresh. Nothing is popped, since the page is the root, and the page stays built.
        app.server().queueReply(kProfile, StandinReply::dropped());
        RefreshHeader *header = RefreshHeader::of(shown.page->scrollView());
        header->beginRefreshing();
        QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("网络不给力"); }));
        QVERIFY(!header->isRefreshing());
        app.advance(QORHomePageController::popDelayMs + 600);
        QCOMPARE(shown.navigation->topViewController(), shown.page.data());
        QVERIFY(shown.page->isBuilt());
        refresh(app, shown);
        QVERIFY(!header->isRefreshing());
        // Three profile requests: the first load, the dropped one and the later successful
        // refresh.
        QCOMPARE(app.requestsTo(kProfile).size(), qsizetype(3));
    }

    void signInReloadsTheTab()
    {
        TestApp app;
        signIn(kOwner);
        const Shown shown = tabPage(app);
        QVERIFY(built(app, shown));
        // The signInSuccess notification alone reloads both the profile and the evaluations.
        // Afterwards the works table holds the five works of the default reply.
        NotificationCenter::defaultCenter().post(QStringLiteral("signInSuccess"));
        QVERIFY(app.waitFor([&] { return app.requestsTo(kProfile).size() == 2; }));
        QVERIFY(app.waitFor([&] { return app.requestsTo(kEvaluations).size() == 2; }));
        app.advance(200);
        QVERIFY(shown.page->leftTabelView());
        QCOMPARE(sourceOf(shown.page->leftTabelView())->datas().size(), qsizetype(5));
    }
};

// Creates the application object and runs every private slot in turn, with init before each. The
// class sits in a .cpp file and uses Q_OBJECT, so its moc output is included below.
QTEST_MAIN(TestHomePage)
#include "tst_homepage.moc"
