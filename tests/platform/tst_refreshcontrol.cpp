// The pull-to-refresh header and the load-more footer under a finger: how far a pull must go, the one action per
// refresh, where the content rests while it runs and after it ends, a refresh started by code, the footer at the end
// of the content, its no-more-data state, and the texts that can be hidden.

#include "platform/clock.h"
#include "platform/refreshcontrol.h"
#include "platform/scrollview.h"
#include "platform/viewcontroller.h"
#include "testapp.h"

#include <QLabel>
#include <QScopeGuard>

namespace {

constexpr int kRowHeight = 60;

// A screen filled by one scroll view holding a column of rows.
class ListScreen : public ViewController
{
    Q_OBJECT
public:
    explicit ListScreen(int rows) : m_rows(rows) {}
    ScrollView *scroll = nullptr;

    void setRows(int rows)
    {
        for (int i = m_made; i < rows; ++i) {
            auto *row = new QLabel(QStringLiteral("第 %1 张作品").arg(i + 1), scroll->contentView());
            row->setStyleSheet(QStringLiteral("background: white; color: #333; padding-left: 15px;"
                                              "border-bottom: 1px solid #dcdcdc; font-size: 16px;"));
            row->setGeometry(0, i * kRowHeight, 375, kRowHeight);
            row->show();
        }
        m_made = std::max(m_made, rows);
        scroll->setContentSize(QSizeF(375, rows * kRowHeight));
    }

protected:
    void loadView() override
    {
        auto *v = new QWidget;
        scroll = new ScrollView(v);
        scroll->setGeometry(0, 0, 375, 667);
        scroll->setAutoFillBackground(true);
        QPalette pal = scroll->palette();
        pal.setColor(QPalette::Window, QColor(239, 239, 244));
        scroll->setPalette(pal);
        setView(v);
        setRows(m_rows);
    }

private:
    int m_rows = 0;
    int m_made = 0;
};

// Presses on the list, pulls down by dy in ten steps and rests, leaving the finger down.
void pullWithoutLifting(TestApp &app, ScrollView *scroll, int dy)
{
    const QPoint from(187, 150);
    app.press(scroll->mapTo(app.window(), from));
    for (int i = 1; i <= 10; ++i) {
        app.advance(16);
        app.moveTo(scroll->mapTo(app.window(), from + QPoint(0, dy * i / 10)));
    }
    app.advance(200);
}

void lift(TestApp &app, ScrollView *scroll, int dy)
{
    app.release(scroll->mapTo(app.window(), QPoint(187, 150 + dy)));
}

// A slow drag upwards of the given length (no glide after it).
void pushUp(TestApp &app, ScrollView *scroll, int dy)
{
    app.drag(scroll, QPoint(187, 600), QPoint(187, 600 - dy), 10, 16, 200);
}

} // namespace

class TestRefreshControl : public QObject
{
    Q_OBJECT

private slots:
    void pullLengthDecidesTheRefresh_data();
    void pullLengthDecidesTheRefresh();
    void beginByCodeShowsTheHeaderAndEndGivesTheSpaceBack();
    void beginByCodeSettlesWhenTheReplyComes_data();
    void beginByCodeSettlesWhenTheReplyComes();
    void pullWhileRefreshingStartsNothing();
    void replacingARefreshingHeaderGivesTheSpaceBack();
    void replacingARefreshingHeaderLeavesTheContentAtRest_data();
    void replacingARefreshingHeaderLeavesTheContentAtRest();
    void lastUpdatedTimeText_data();
    void lastUpdatedTimeText();
    void footerLoadsOnceAtTheEndUntilNoMoreData();
    void footerOnShortContentLoadsOnTapOrPullUp();
    void footerWaitsForTheHeaderAndHides();
    void hiddenLabelsLeaveTheIndicatorInTheMiddle();
};

void TestRefreshControl::pullLengthDecidesTheRefresh_data()
{
    QTest::addColumn<int>("pull");            // finger movement down
    QTest::addColumn<int>("back");            // then back up before lifting
    QTest::addColumn<bool>("headerHidden");
    QTest::addColumn<QString>("textBeforeLift");
    QTest::addColumn<int>("actions");
    QTest::addColumn<qreal>("restingOffset");

    // Past the 10-point slop the content follows at half speed: 80 moves it 35, 200 moves it 95 (past 54).
    QTest::newRow("short pull starts nothing") << 80 << 0 << false << "下拉可以刷新" << 0 << 0.0;
    QTest::newRow("pull past the header refreshes once") << 200 << 0 << false << "松开立即刷新" << 1 << -54.0;
    QTest::newRow("pull past and back under the header starts nothing")
        << 200 << 100 << false << "下拉可以刷新" << 0 << 0.0;
    QTest::newRow("hidden header starts nothing") << 200 << 0 << true << "下拉可以刷新" << 0 << 0.0;
}

void TestRefreshControl::pullLengthDecidesTheRefresh()
{
    QFETCH(int, pull);
    QFETCH(int, back);
    QFETCH(bool, headerHidden);
    QFETCH(QString, textBeforeLift);
    QFETCH(int, actions);
    QFETCH(qreal, restingOffset);

    TestApp app;
    Animations::setInstant(false);   // the content settles on the manual clock, as the user sees it
    auto *screen = new ListScreen(20);
    app.setRoot(screen);
    int runs = 0;
    RefreshHeader *header = RefreshHeader::attach(screen->scroll, [&runs] { ++runs; });
    header->setHidden(headerHidden);

    pullWithoutLifting(app, screen->scroll, pull);
    if (back) {
        QCOMPARE(header->state(), RefreshState::Pulling);
        for (int i = 1; i <= 10; ++i) {
            app.advance(16);
            app.moveTo(screen->scroll->mapTo(app.window(), QPoint(187, 150 + pull - back * i / 10)));
        }
        pull -= back;
        app.advance(200);
    }
    QCOMPARE(header->findChild<QLabel *>()->text(), textBeforeLift);
    if (actions && !headerHidden)
        app.screenshot(QStringLiteral("platform_refresh_pulled_past_the_header"));
    lift(app, screen->scroll, pull);
    app.advance(1000);
    QCOMPARE(runs, actions);
    QCOMPARE(screen->scroll->contentOffset().y(), restingOffset);
    QCOMPARE(header->isRefreshing(), actions == 1);
    if (!actions) {
        QCOMPARE(header->state(), RefreshState::Idle);
        Animations::setInstant(true);
        return;
    }
    QCOMPARE(screen->scroll->contentInset().top, 54.0);
    QCOMPARE(header->geometry(), QRect(0, 0, 375, 54));
    app.screenshot(QStringLiteral("platform_refresh_refreshing"));

    header->endRefreshing();
    app.advance(1000);
    QCOMPARE(header->state(), RefreshState::Idle);
    QCOMPARE(screen->scroll->contentOffset().y(), 0.0);
    QCOMPARE(screen->scroll->contentInset().top, 0.0);
    QCOMPARE(runs, 1);
    Animations::setInstant(true);
}

void TestRefreshControl::beginByCodeShowsTheHeaderAndEndGivesTheSpaceBack()
{
    TestApp app;
    auto *screen = new ListScreen(30);
    app.setRoot(screen);
    // A list under a bar keeps its own top inset around the refresh.
    screen->scroll->setContentInset({20, 0, 0, 0});
    screen->scroll->setContentOffset(QPointF(0, 600));
    int runs = 0;
    RefreshHeader *header = RefreshHeader::attach(screen->scroll, [&runs] { ++runs; });
    QVERIFY(!header->lastUpdatedTime().isValid());

    header->beginRefreshing();
    QCOMPARE(runs, 1);
    QCOMPARE(header->state(), RefreshState::Refreshing);
    QCOMPARE(screen->scroll->contentInset().top, 74.0);
    QCOMPARE(screen->scroll->contentOffset().y(), -74.0);
    QVERIFY(app.find(QStringLiteral("正在刷新数据中..."))->isVisible());
    header->beginRefreshing();
    QCOMPARE(runs, 1);

    header->endRefreshing();
    QCOMPARE(header->state(), RefreshState::Idle);
    QCOMPARE(screen->scroll->contentInset().top, 20.0);
    QCOMPARE(screen->scroll->contentOffset().y(), -20.0);
    QCOMPARE(header->lastUpdatedTime().date(), Clock::currentDateTime().date());
    // Ending twice changes nothing.
    header->endRefreshing();
    QCOMPARE(screen->scroll->contentInset().top, 20.0);

    // An action that ends the refresh at once leaves the list as it was.
    header->setRefreshingAction([&runs, header] {
        ++runs;
        header->endRefreshing();
    });
    header->beginRefreshing();
    QCOMPARE(runs, 2);
    QCOMPARE(header->state(), RefreshState::Idle);
    QCOMPARE(screen->scroll->contentInset().top, 20.0);
    QCOMPARE(screen->scroll->contentOffset().y(), -20.0);
}

void TestRefreshControl::beginByCodeSettlesWhenTheReplyComes_data()
{
    QTest::addColumn<int>("replyMs");      // after the start of the refresh
    QTest::addColumn<qreal>("startOffset");

    QTest::newRow("answered at once") << 0 << 0.0;
    QTest::newRow("answered during the scroll to the header") << 100 << 0.0;
    QTest::newRow("answered after it") << 1000 << 0.0;
    QTest::newRow("answered at once, list scrolled down") << 0 << 600.0;
    QTest::newRow("answered during the scroll, list scrolled down") << 100 << 600.0;
}

// A list refreshing by itself on the real clock, as the user sees it: whenever the load ends, the content comes to
// rest at its resting place and the header is out of sight.
void TestRefreshControl::beginByCodeSettlesWhenTheReplyComes()
{
    QFETCH(int, replyMs);
    QFETCH(qreal, startOffset);

    TestApp app;
    Clock::setManual(false);
    Animations::setInstant(false);
    const auto instantAgain = qScopeGuard([] { Animations::setInstant(true); });
    auto *screen = new ListScreen(30);
    app.setRoot(screen);
    ScrollView *scroll = screen->scroll;
    scroll->setContentOffset(QPointF(0, startOffset));
    RefreshHeader *header = RefreshHeader::attach(scroll, {});
    header->setRefreshingAction(
        [header, replyMs] { Clock::schedule(replyMs, header, [header] { header->endRefreshing(); }); });

    header->beginRefreshing();
    QVERIFY(header->isRefreshing());
    QVERIFY(app.waitFor([&] { return !header->isRefreshing(); }, replyMs + 2000));
    // Whatever motion the refresh left running has had time to end.
    QTest::qWait(600);
    QVERIFY(!scroll->isMoving());
    QCOMPARE(scroll->contentInset().top, 0.0);
    QCOMPARE(scroll->contentOffset().y(), 0.0);
    QVERIFY2(header->geometry().bottom() < 0, qPrintable(QStringLiteral("the header reaches down to %1")
                                                             .arg(header->geometry().bottom())));
}

void TestRefreshControl::pullWhileRefreshingStartsNothing()
{
    TestApp app;
    auto *screen = new ListScreen(20);
    app.setRoot(screen);
    int runs = 0;
    RefreshHeader *header = RefreshHeader::attach(screen->scroll, [&runs] { ++runs; });
    pullWithoutLifting(app, screen->scroll, 200);
    lift(app, screen->scroll, 200);
    QCOMPARE(runs, 1);

    pullWithoutLifting(app, screen->scroll, 250);
    QCOMPARE(header->state(), RefreshState::Refreshing);
    lift(app, screen->scroll, 250);
    QCOMPARE(runs, 1);
    QCOMPARE(screen->scroll->contentOffset().y(), -54.0);
    QCOMPARE(screen->scroll->contentInset().top, 54.0);
}

void TestRefreshControl::replacingARefreshingHeaderGivesTheSpaceBack()
{
    TestApp app;
    auto *screen = new ListScreen(20);
    app.setRoot(screen);
    RefreshHeader::attach(screen->scroll, {})->beginRefreshing();
    QCOMPARE(screen->scroll->contentInset().top, 54.0);
    RefreshHeader *second = RefreshHeader::attach(screen->scroll, {});
    QCOMPARE(screen->scroll->findChildren<RefreshHeader *>().size(), 1);
    QCOMPARE(RefreshHeader::of(screen->scroll), second);
    QCOMPARE(screen->scroll->contentInset().top, 0.0);
    QCOMPARE(RefreshHeader::attach(nullptr, {}), nullptr);
}

void TestRefreshControl::replacingARefreshingHeaderLeavesTheContentAtRest_data()
{
    QTest::addColumn<bool>("animated");
    QTest::addColumn<int>("replacedMs");   // after the start of the refresh

    QTest::newRow("without animations") << false << 0;
    QTest::newRow("at once") << true << 0;
    QTest::newRow("during the scroll to the header") << true << 100;
    QTest::newRow("after it") << true << 1000;
}

// A header taken off in the middle of a refresh begun by code gives its room back and takes the content with it: the
// new header must not show in a band above the content that nothing will close.
void TestRefreshControl::replacingARefreshingHeaderLeavesTheContentAtRest()
{
    QFETCH(bool, animated);
    QFETCH(int, replacedMs);

    TestApp app;
    Clock::setManual(false);
    Animations::setInstant(!animated);
    const auto instantAgain = qScopeGuard([] { Animations::setInstant(true); });
    auto *screen = new ListScreen(30);
    app.setRoot(screen);
    ScrollView *scroll = screen->scroll;
    RefreshHeader::attach(scroll, {})->beginRefreshing();
    if (replacedMs)
        QTest::qWait(replacedMs);
    RefreshHeader *second = RefreshHeader::attach(scroll, {});
    QTest::qWait(animated ? 600 : 0);
    QVERIFY(!scroll->isMoving());
    QCOMPARE(scroll->contentInset().top, 0.0);
    QCOMPARE(scroll->contentOffset().y(), 0.0);
    QVERIFY2(second->geometry().bottom() < 0, qPrintable(QStringLiteral("the header reaches down to %1")
                                                             .arg(second->geometry().bottom())));
}

void TestRefreshControl::lastUpdatedTimeText_data()
{
    QTest::addColumn<int>("when");   // 0 never, 1 today, 2 another day this year, 3 another year
    QTest::addColumn<QString>("text");
    QTest::newRow("never refreshed") << 0 << "最后更新：无记录";
    QTest::newRow("today") << 1 << "最后更新：今天 15:00";
    QTest::newRow("another day of this year") << 2 << "最后更新：%1 09:05";
    QTest::newRow("another year") << 3 << "最后更新：%1-03-02 09:05";
}

void TestRefreshControl::lastUpdatedTimeText()
{
    QFETCH(int, when);
    QFETCH(QString, text);
    TestApp app;
    const QDate today = Clock::currentDateTime().date();
    const QDate otherDay = today.dayOfYear() == 1 ? QDate(today.year(), 12, 31) : QDate(today.year(), 1, 1);
    QDateTime time;
    if (when == 1)
        time = QDateTime(today, QTime(15, 0));
    else if (when == 2)
        time = QDateTime(otherDay, QTime(9, 5));
    else if (when == 3)
        time = QDateTime(QDate(today.year() - 3, 3, 2), QTime(9, 5));
    if (when == 2)
        text = text.arg(otherDay.toString(QStringLiteral("MM-dd")));
    else if (when == 3)
        text = text.arg(today.year() - 3);
    QCOMPARE(RefreshHeader::defaultLastUpdatedTimeText(time), text);
}

void TestRefreshControl::footerLoadsOnceAtTheEndUntilNoMoreData()
{
    TestApp app;
    auto *screen = new ListScreen(30);
    app.setRoot(screen);
    ScrollView *scroll = screen->scroll;
    int loads = 0;
    RefreshFooter *footer = RefreshFooter::attach(scroll, [&loads] { ++loads; });
    QCOMPARE(scroll->contentInset().bottom, 44.0);
    QCOMPARE(scroll->maximumContentOffset().y(), 1800 + 44 - 667.0);

    // Halfway down nothing loads; at the end it loads once, however far the finger goes on.
    pushUp(app, scroll, 500);
    pushUp(app, scroll, 500);
    QCOMPARE(loads, 0);
    pushUp(app, scroll, 500);
    QCOMPARE(loads, 1);
    QCOMPARE(footer->state(), RefreshState::Refreshing);
    QCOMPARE(scroll->contentOffset().y(), 1177.0);
    QCOMPARE(footer->geometry(), QRect(0, 623, 375, 44));
    app.screenshot(QStringLiteral("platform_refresh_footer_loading"));
    pushUp(app, scroll, 300);
    QCOMPARE(loads, 1);

    // The next page arrives; the end is further down.
    screen->setRows(40);
    footer->endRefreshing();
    QCOMPARE(footer->state(), RefreshState::Idle);
    pushUp(app, scroll, 500);
    QCOMPARE(loads, 1);
    pushUp(app, scroll, 500);
    QCOMPARE(loads, 2);

    // Everything is loaded: neither the end nor a tap loads more, until the state is reset.
    footer->endRefreshingWithNoMoreData();
    QCOMPARE(footer->state(), RefreshState::NoMoreData);
    pushUp(app, scroll, 300);
    QCOMPARE(footer->accessibleName(), QStringLiteral("已经全部加载完毕"));
    QVERIFY(app.tap(QStringLiteral("已经全部加载完毕")));
    footer->beginRefreshing();
    QCOMPARE(loads, 2);
    app.screenshot(QStringLiteral("platform_refresh_footer_no_more_data"));
    footer->resetNoMoreData();
    QCOMPARE(footer->state(), RefreshState::Idle);
    pushUp(app, scroll, 300);
    QCOMPARE(loads, 3);
}

void TestRefreshControl::footerOnShortContentLoadsOnTapOrPullUp()
{
    TestApp app;
    auto *screen = new ListScreen(3);
    app.setRoot(screen);
    int loads = 0;
    RefreshFooter *footer = RefreshFooter::attach(screen->scroll, [&loads] { ++loads; });
    QCOMPARE(footer->geometry(), QRect(0, 180, 375, 44));

    QVERIFY(app.tap(QStringLiteral("点击或上拉加载更多")));
    QCOMPARE(loads, 1);
    QVERIFY(app.tap(footer));
    QCOMPARE(loads, 1);
    footer->endRefreshing();

    // A pull down on short content is no request for more; a pull up is.
    app.drag(screen->scroll, QPoint(187, 300), QPoint(187, 400), 10, 16, 200);
    QCOMPARE(loads, 1);
    app.drag(screen->scroll, QPoint(187, 400), QPoint(187, 300), 10, 16, 200);
    QCOMPARE(loads, 2);
    QCOMPARE(screen->scroll->contentOffset().y(), 0.0);
}

void TestRefreshControl::footerWaitsForTheHeaderAndHides()
{
    TestApp app;
    auto *screen = new ListScreen(30);
    app.setRoot(screen);
    ScrollView *scroll = screen->scroll;
    int loads = 0;
    RefreshHeader *header = RefreshHeader::attach(scroll, {});
    RefreshFooter *footer = RefreshFooter::attach(scroll, [&loads] { ++loads; });

    // While the list reloads from the start, reaching its end asks for nothing.
    header->beginRefreshing();
    for (int i = 0; i < 4; ++i)
        pushUp(app, scroll, 500);
    QCOMPARE(loads, 0);
    header->endRefreshing();
    pushUp(app, scroll, 300);
    QCOMPARE(loads, 1);
    footer->endRefreshing();

    // A hidden footer gives its space back and loads nothing; shown again it takes the space again.
    footer->hide();
    QCOMPARE(scroll->contentInset().bottom, 0.0);
    QCOMPARE(scroll->contentOffset().y(), 1800 - 667.0);
    pushUp(app, scroll, 300);
    QCOMPARE(loads, 1);
    footer->show();
    QCOMPARE(scroll->contentInset().bottom, 44.0);
    pushUp(app, scroll, 300);
    QCOMPARE(loads, 2);

    // Replaced, the old footer's space goes with it.
    RefreshFooter::attach(scroll, {});
    QCOMPARE(scroll->contentInset().bottom, 44.0);
}

void TestRefreshControl::hiddenLabelsLeaveTheIndicatorInTheMiddle()
{
    TestApp app;
    auto *screen = new ListScreen(30);
    app.setRoot(screen);
    RefreshHeader *header = RefreshHeader::attach(screen->scroll, {});
    header->setStateLabelHidden(true);
    header->setLastUpdatedTimeLabelHidden(true);
    RefreshFooter *footer = RefreshFooter::attach(screen->scroll, {});
    footer->setStateLabelHidden(true);

    auto visibleLabels = [](QWidget *control) {
        int n = 0;
        for (auto *label : control->findChildren<QLabel *>())
            n += label->isVisible();
        return n;
    };
    auto centreOfVisibleIndicator = [](QWidget *control) {
        for (auto *child : control->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (child->isVisible() && !qobject_cast<QLabel *>(child))
                return child->geometry().center().x();
        return -1;
    };

    pullWithoutLifting(app, screen->scroll, 200);
    QCOMPARE(visibleLabels(header), 0);
    QCOMPARE(centreOfVisibleIndicator(header), 187);
    lift(app, screen->scroll, 200);
    QCOMPARE(header->state(), RefreshState::Refreshing);
    QCOMPARE(visibleLabels(header), 0);
    QCOMPARE(centreOfVisibleIndicator(header), 187);
    app.screenshot(QStringLiteral("platform_refresh_spinner_only"));
    header->endRefreshing();

    // The footer without text: nothing shows at rest, the spinner alone in the middle while it loads.
    QCOMPARE(centreOfVisibleIndicator(footer), -1);
    footer->beginRefreshing();
    QCOMPARE(visibleLabels(footer), 0);
    QCOMPARE(centreOfVisibleIndicator(footer), 187);
    // Even without text the footer keeps its name for a tap.
    QCOMPARE(footer->accessibleName(), QStringLiteral("正在加载更多的数据..."));

    // Shown again, the texts come back with the indicator beside them.
    header->setStateLabelHidden(false);
    QVERIFY(app.find(QStringLiteral("下拉可以刷新")));
    QVERIFY(centreOfVisibleIndicator(header) < 187 - 40);
}

QTEST_MAIN(TestRefreshControl)
#include "tst_refreshcontrol.moc"
