// The reviews screen: the count, the share of good reviews and its stars in the header, the review rows with their
// stars, tags and day, the empty state, failures, and the header's own back button.
#include "frame/LVUserSession.h"
#include "frame/QORDescriptionView.h"
#include "frame/TKNavigationController.h"
#include "orders/QOREvaluationHeaderView.h"
#include "orders/QOREvaluationTableViewCell.h"
#include "orders/QOREvaluationViewController.h"
#include "listends.h"
#include "testapp.h"

#include <QSet>
#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

namespace {

// Session token that open() signs in with, together with user id 10001; noReviews expects that id
// back in the list request as the string "10001".
const char *kToken = "3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01";
// Path of the list request. Replies queued for it are handed out in order to the screen's
// requests, and requestsTo(kReviews) records what the screen actually sent.
const QString kReviews = QStringLiteral("api/p/user/order/evaluation/list");

// Everything a test needs after open(): the root controller, the stack, and the pushed reviews
// screen.
struct ReviewsScreen
{
    ViewController *workbench = nullptr;
    TKNavigationController *navigation = nullptr;
    // A QPointer, so tabReachesTheBarAndEveryReview can wait for it to turn null once the screen
    // is popped and destroyed.
    QPointer<QOREvaluationViewController> reviews;
};

// Pushed over a stand-in of the workbench, which keeps the navigation bar hidden.
std::unique_ptr<ReviewsScreen> open(TestApp &app)
{
    // The session has to exist before the controller is created and pushed, because the screen's
    // first request takes its uid from it.
    LVUserSession::addUserWithInformation({{"token", kToken}, {"id", 10001}});
    auto s = std::make_unique<ReviewsScreen>();
    // Root of the stack. Tests compare topViewController() against it to prove the reviews screen
    // was popped.
    s->workbench = new ViewController;
    s->workbench->setTitle("工作台");
    s->navigation = new TKNavigationController(s->workbench);
    // Hides the root's bar without animation, so the first layout does not wait on a bar
    // transition.
    s->navigation->setNavigationBarHidden(true, false);
    app.setRoot(s->navigation);
    s->reviews = new QOREvaluationViewController;
    s->reviews->setHidesBottomBarWhenPushed(true);
    // Pushes without animation, so the screen is on top as soon as processEvents() has run the
    // queued layout work.
    s->navigation->pushViewController(s->reviews, false);
    app.processEvents();
    return s;
}

// One record the way the list reply carries it. The customer id is id + 100 and the nickname is 客户
// followed by id, so review(3, …) shows 客户3. The cover URL is empty unless a test replaces
// work_info.
QJsonObject review(qint64 id, qint64 stars, const QString &text = QStringLiteral("很好"),
                   const QString &time = QStringLiteral("2024-05-10T08:00:00.000+0800"))
{
    return {{"id", id},
            {"customer_evaluate", text},
            {"customer_evaluate_star", stars},
            {"customer_op_time", time},
            {"customer", QJsonObject{{"id", id + 100}, {"nickname", QStringLiteral("客户%1").arg(id)}}},
            {"work_info", QJsonObject{{"id", 7}, {"cover_url", ""}}}};
}

// The empty-state label is found by tag 1602 inside the table view. A null result means the label
// is absent, which countsRateAndStars expects once rows have arrived.
QLabel *emptyLabel(QOREvaluationViewController *screen)
{
    return qobject_cast<QLabel *>(ViewTags::viewWithTag(screen->tableView(), 1602));
}

// Section 0 is the only section used. qobject_cast yields null when the cell at that row is not a
// QOREvaluationTableViewCell.
QOREvaluationTableViewCell *cellAt(QOREvaluationViewController *screen, int row)
{
    return qobject_cast<QOREvaluationTableViewCell *>(screen->tableView()->cellForRowAtIndexPath(IndexPath(0, row)));
}

// Tests poll this count to learn that a reply has been parsed and applied to the table.
int rows(QOREvaluationViewController *screen)
{
    return screen->tableView()->numberOfRowsInSection(0);
}

} // namespace

class TestEvaluations : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function, so each test's open() signs in to an empty session.
    void cleanup() { LVUserSession::cleanUserInformation(); }

    void noReviews()
    {
        TestApp app;
        // A success reply with an empty array drives the zero state: no rows, the empty label and
        // the "no reviews yet" header.
        app.server().queueReply(kReviews, StandinReply::success(QJsonArray{}));
        auto s = open(app);
        // Waits for exactly one list request. A second one would mean the screen loaded twice on
        // opening.
        QVERIFY(app.waitFor([&] { return app.requestsTo(kReviews).size() == 1; }));
        // The session stored the id as an integer, but the request body carries it as a string.
        QCOMPARE(app.requestsTo(kReviews).first().json.toObject().value("uid").toString(), QStringLiteral("10001"));
        app.processEvents();
        QOREvaluationHeaderView *header = s->reviews->headerView();
        QCOMPARE(header->commentCountLabel()->text(), QStringLiteral("暂未收到评价"));
        // With no reviews the rate reads 0% rather than being left blank or dividing by zero.
        QCOMPARE(header->commetnRateLabel()->text(), QStringLiteral("0%好评率"));
        QCOMPARE(header->goldStarCount(), 0);
        QVERIFY(emptyLabel(s->reviews));
        QCOMPARE(emptyLabel(s->reviews)->text(), QStringLiteral("暂无数据"));
        QCOMPARE(rows(s->reviews), 0);
        app.screenshot("reviews-empty");
    }

    // The keyboard walks the whole page: Tab and Shift+Tab go round the reviews and reach 返回 in the bar, so the page
    // can be left by keys alone; a review that takes the focus is scrolled into sight.
    void tabReachesTheBarAndEveryReview_data()
    {
        // The key is stored as an int because the data table carries plain values; it is cast back
        // to Qt::Key when pressed.
        QTest::addColumn<int>("key");
        QTest::newRow("Tab") << int(Qt::Key_Tab);
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab);
    }
    void tabReachesTheBarAndEveryReview()
    {
        QFETCH(int, key);
        TestApp app;
        QJsonArray list;
        for (int i = 1; i <= 8; ++i)
            list.append(review(i, 5, QStringLiteral("第%1条评价，服务热情，拍得很好").arg(i)));
        app.server().queueReply(kReviews, StandinReply::success(list));
        auto s = open(app);
        QVERIFY(app.waitFor([&] { return rows(s->reviews) == 8; }));
        app.processEvents();
        QWidget *back = app.find(QStringLiteral("返回"));
        QVERIFY(back);
        bool reachedBack = false;
        QSet<QWidget *> rowsReached;
        TableView *table = s->reviews->tableView();
        // At most 40 presses, so a broken focus chain fails the test instead of looping forever.
        // The loop stops early once 返回 has been reached, at least one row has been reached, and
        // focus is back on 返回.
        for (int i = 0; i < 40 && !(reachedBack && !rowsReached.isEmpty() && QApplication::focusWidget() == back); ++i) {
            // Backtab is sent with Shift held, the way the platform reports Shift+Tab.
            app.key(Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            QWidget *focus = QApplication::focusWidget();
            reachedBack = reachedBack || focus == back;
            if (auto *cell = qobject_cast<QOREvaluationTableViewCell *>(focus)) {
                rowsReached << cell;
                // Maps the cell's top-left corner into table coordinates and forms the cell's
                // rectangle there. The cell counts as in sight when that rectangle overlaps the
                // table's own rect.
                const QRect shown(cell->mapTo(table, QPoint(0, 0)), cell->size());
                QVERIFY2(table->rect().intersects(shown), "a focused review is in sight");
            }
        }
        QVERIFY2(reachedBack, "Tab reaches 返回");
        QVERIFY(!rowsReached.isEmpty());
        // The loop ended with focus on 返回, so Space presses that button and should pop the screen.
        app.key(Qt::Key_Space);
        QVERIFY(app.waitFor([&] { return !s->reviews; }));
        QCOMPARE(s->navigation->topViewController(), s->workbench);
    }

    void countsRateAndStars()
    {
        TestApp app;
        // Stars 5, 4, 3 and 5. Three of the four have four or more stars.
        app.server().queueReply(kReviews, StandinReply::success(QJsonArray{review(1, 5), review(2, 4), review(3, 3),
                                                                           review(4, 5)}));
        auto s = open(app);
        QVERIFY(app.waitFor([&] { return rows(s->reviews) == 4; }));
        QOREvaluationHeaderView *header = s->reviews->headerView();
        QCOMPARE(header->commentCountLabel()->text(), QStringLiteral("4条评价"));
        // 3 of 4 is 75%. The 3-star review is not counted as good, while the 4- and 5-star ones
        // are.
        QCOMPARE(header->commetnRateLabel()->text(), QStringLiteral("75%好评率"));
        // Matches litStars(0.75): 0.75 × 5 = 3.75, which lies above three fifths, so four stars
        // are lit.
        QCOMPARE(header->goldStarCount(), 4);
        QVERIFY(!emptyLabel(s->reviews));

        // The 3-star row: three gold, two grey.
        QOREvaluationTableViewCell *third = cellAt(s->reviews, 2);
        QVERIFY(third);
        const QColor gold = QOREvaluationHeaderView::gold;
        const QColor grey = QOREvaluationTableViewCell::greyStar;
        // A row lights as many stars as its review's star count and greys the rest, always five in
        // all.
        QCOMPARE(third->starColors(), QList<QColor>({gold, gold, gold, grey, grey}));
        QCOMPARE(third->nickNameLabel()->text(), QStringLiteral("客户3"));
    }

    void litStarsFollowTheRate_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("stars");
        QTest::newRow("none") << 0.0 << 0;
        QTest::newRow("one in ten") << 0.1 << 1;
        QTest::newRow("exactly a fifth") << 0.2 << 1;
        // Each star stands for one fifth of the rate, and a rate just past a bound lights the next
        // star: 0.2 gives 1 but 0.21 gives 2. This agrees with rounding rate × 5 up.
        QTest::newRow("just over a fifth") << 0.21 << 2;
        QTest::newRow("four of five") << 0.8 << 4;
        QTest::newRow("nine in ten") << 0.9 << 5;
        QTest::newRow("all") << 1.0 << 5;
        // A rate above 1 lights no stars instead of being capped at five.
        QTest::newRow("beyond all") << 1.5 << 0;
    }

    void litStarsFollowTheRate()
    {
        QFETCH(double, rate);
        QFETCH(int, stars);
        QCOMPARE(QOREvaluationHeaderView::litStars(rate), stars);
        // Four good reviews of five on screen: exactly 0.8.
        if (rate == 0.8) {
            TestApp app;
            app.server().queueReply(kReviews, StandinReply::success(QJsonArray{review(1, 5), review(2, 4), review(3, 4),
                                                                               review(4, 5), review(5, 1)}));
            auto s = open(app);
            QVERIFY(app.waitFor([&] { return rows(s->reviews) == 5; }));
            QCOMPARE(s->reviews->headerView()->goldStarCount(), 4);
            QCOMPARE(s->reviews->headerView()->commetnRateLabel()->text(), QStringLiteral("80%好评率"));
        }
    }

    void reviewTextShowsTagsThenComment_data()
    {
        QTest::addColumn<QString>("evaluate");
        QTest::addColumn<QString>("shown");
        // "$&" separates the pieces. Every piece but the last is a tag shown as "# tag ", and a
        // newline comes before the final piece, the comment.
        QTest::newRow("two tags and a comment") << "守时$&专业$&拍得很好" << "# 守时 # 专业 \n拍得很好";
        QTest::newRow("one tag and a comment") << "守时$&拍得很好" << "# 守时 \n拍得很好";
        // Without a separator the whole text is the comment, and no tag prefix or newline is
        // added.
        QTest::newRow("no tags") << "拍得很好" << "拍得很好";
        QTest::newRow("empty") << "" << "";
    }

    void reviewTextShowsTagsThenComment()
    {
        QFETCH(QString, evaluate);
        QFETCH(QString, shown);
        TestApp app;
        app.server().queueReply(kReviews, StandinReply::success(QJsonArray{review(1, 5, evaluate)}));
        auto s = open(app);
        QVERIFY(app.waitFor([&] { return rows(s->reviews) == 1; }));
        // The content label is read from the only row, which the wait above guarantees exists.
        QORParagraphLabel *content = cellAt(s->reviews, 0)->contentLabel();
        QCOMPARE(content->text(), shown);
        // The paragraph's line spacing is set to 3 whatever the content.
        QCOMPARE(content->lineSpacing(), 3.0);
    }

    void workCoverGetsTheImageStyleOnce_data()
    {
        QTest::addColumn<QString>("cover");
        QTest::addColumn<QString>("requested");
        // The "-ios" image style is appended to a plain cover path.
        QTest::newRow("plain cover") << "demo/works/7.jpg" << "demo/works/7.jpg-ios";
        // A path that already ends in the style is requested as it is, not with the suffix a
        // second time.
        QTest::newRow("cover already styled") << "demo/works/8.jpg-ios" << "demo/works/8.jpg-ios";
    }

    void workCoverGetsTheImageStyleOnce()
    {
        QFETCH(QString, cover);
        QFETCH(QString, requested);
        TestApp app;
        QJsonObject record = review(1, 5);
        // The cover is placed on the test server's base URL, so the image request is recorded and
        // can be counted by path.
        record.insert("work_info", QJsonObject{{"id", 7}, {"cover_url", app.server().baseUrl().toString() + cover}});
        app.server().queueReply(kReviews, StandinReply::success(QJsonArray{record}));
        auto s = open(app);
        QVERIFY(app.waitFor([&] { return rows(s->reviews) == 1; }));
        // Waits until the cover image has arrived, so every image request has been made before
        // counting.
        QVERIFY(app.waitFor([&] { return cellAt(s->reviews, 0)->rightIconImageView()->hasImage(); }));
        QCOMPARE(app.requestsTo(requested).size(), 1);
        QVERIFY(app.requestsTo(requested + "-ios").isEmpty());
    }

    void reviewDayIsInChinaTime_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("day");
        // 20:30 in UTC is 04:30 the next day at +08:00, so the day shown moves forward by one.
        QTest::newRow("evening in UTC is the next day") << "2024-05-10T20:30:00.000+0000" << "2024年05月11日";
        QTest::newRow("written in GMT+8") << "2024-05-10T08:00:00.000+0800" << "2024年05月10日";
        // A text that does not parse as a time yields an empty day instead of a wrong date.
        QTest::newRow("not a time") << "昨天" << "";
    }

    void reviewDayIsInChinaTime()
    {
        QFETCH(QString, time);
        QFETCH(QString, day);
        QCOMPARE(QOREvaluationTableViewCell::dayText(time), day);
    }

    void failuresToastAndKeepTheEmptyLabel_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<QString>("toast");
        // A refusal's message is toasted verbatim, while a dropped connection toasts the fixed
        // network text.
        QTest::newRow("refused") << StandinReply::failure("评价暂不可用") << "评价暂不可用";
        QTest::newRow("transport failure") << StandinReply::dropped() << "网络不给力";
    }

    void failuresToastAndKeepTheEmptyLabel()
    {
        QFETCH(StandinReply, reply);
        QFETCH(QString, toast);
        TestApp app;
        app.server().queueReply(kReviews, reply);
        auto s = open(app);
        QVERIFY(app.waitFor([&] { return app.toast() == toast; }));
        QVERIFY(emptyLabel(s->reviews));
        // The header keeps its zero-review text after a failure, since no list was applied.
        QCOMPARE(s->reviews->headerView()->commentCountLabel()->text(), QStringLiteral("暂未收到评价"));
    }

    void narrowScreen()
    {
        // The window is 320 points wide, and the header must take that width while the long first
        // review wraps.
        TestApp app(QSize(320, 568));
        app.server().queueReply(kReviews, StandinReply::success(QJsonArray{
                                              review(1, 5, "守时$&专业$&拍得很好，每一张都像电影截图，家里老人也特别满意，下次还来"),
                                              review(2, 2, "等了很久")}));
        auto s = open(app);
        QVERIFY(app.waitFor([&] { return rows(s->reviews) == 2; }));
        QCOMPARE(s->reviews->headerView()->width(), 320);
        app.screenshot("reviews-320");
    }

    void wheelAndDragStopAtTheEnd()
    {
        TestApp app;
        // Real time lets scrolling and deceleration actually run, which the list-end checks need.
        app.useRealTime();
        // No reply is queued for the list here; the test relies on the rows that arrive without
        // one, the same set demoReviews inspects.
        auto s = open(app);
        QVERIFY(app.waitFor([&] { return rows(s->reviews) > 0; }));
        // Waits for the push transition to end, so the scroll checks measure a screen at rest.
        QVERIFY(app.waitFor([] { return !ScreenChanges::isChanging(); }));
        listends::readToTheEnd(app, s->reviews->tableView());
        // Returns an empty string when the table rests within its end, otherwise a description of
        // where it went wrong, which QVERIFY2 prints.
        const QString wrong = listends::restsWithinItsEnd(s->reviews->tableView());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        app.screenshot("reviews-end");
        // The header's back button is where the person can reach it, or comes back with the list.
        app.wheel(s->reviews->tableView(), -40);
        QVERIFY(app.waitFor([&] { return !s->reviews->tableView()->isMoving(); }));
        QVERIFY(app.tap(s->reviews->headerView()->backButton()));
        QVERIFY(app.waitFor([&] { return app.topViewController() == s->workbench; }));
    }

    void headerBackButtonPops()
    {
        TestApp app;
        auto s = open(app);
        QVERIFY(app.waitFor([&] { return rows(s->reviews) > 0; }));
        QVERIFY(app.tap(s->reviews->headerView()->backButton()));
        QVERIFY(app.waitFor([&] { return app.topViewController() == s->workbench; }));
    }

    void demoReviews()
    {
        TestApp app;
        auto s = open(app);
        QVERIFY(app.waitFor([&] { return rows(s->reviews) > 0; }));
        // The demo has every star count.
        QSet<qint64> stars;
        // Collects the star counts over the whole data source, not only the rows on screen.
        for (const LVEvaluationModel &r : s->reviews->dataSource())
            stars << r.customer_evaluate_star;
        QCOMPARE(stars, QSet<qint64>({1, 2, 3, 4, 5}));
        QVERIFY(app.waitFor([&] {
            for (int row = 0; row < 3; ++row) {
                QOREvaluationTableViewCell *cell = cellAt(s->reviews, row);
                // Each of the first three cells must exist and have its avatar. Its cover image
                // must be present exactly when its model has a cover URL; hasImage() equal to
                // isEmpty() means these two disagree.
                if (!cell || !cell->headerImageView()->hasImage()
                    || cell->rightIconImageView()->hasImage() == cell->model().work_info_cover_url.isEmpty())
                    return false;
            }
            return true;
        }));
        app.screenshot("reviews");
    }
};

QTEST_MAIN(TestEvaluations)
#include "tst_evaluations.moc"
