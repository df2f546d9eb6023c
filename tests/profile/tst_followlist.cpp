// The follow list and the points page, driven from a stack as the personal centre pushes them: rows, the empty label,
// failures, opening a home page; the points page's address, its spinner and its back button.

#include "frame/LVUserSession.h"
#include "platform/application.h"
#include "frame/TKNavigationController.h"
#include "orders/LVEmptyDataLabel.h"
#include "platform/appconfig.h"
#include "frame/QORRoundImageView.h"
#include "platform/hud.h"
#include "platform/imageloader.h"
#include "platform/navigationcontroller.h"
#include "platform/tableview.h"
#include "platform/viewcontroller.h"
#include "platform/webview.h"
#include "profile/QORFollowViewController.h"
#include "profile/QORHomePageController.h"
#include "profile/QORIntegralViewController.h"
#include "profile/QORMyFllowTableViewCell.h"
#include "testapp.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTest>
#include <QUrlQuery>

namespace {

// Endpoint path of the follow list request; `queueReply`, `requestsTo` and `lastRequestTo` all
// match requests by this path.
const QString kFollows = QStringLiteral("api/p/user/follow/user/list");
// Token every Pushed fixture signs in with; the points tests look for this exact text in the page
// query and check that it appears in no log line, toast or opened URL.
const QString kToken = QStringLiteral("3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01");

// Puts a user with this token and id 10001 into the session, so screens that read the session find
// a token to send.
void signIn(const QString &token = kToken)
{
    LVUserSession::addUserWithInformation({{QStringLiteral("token"), token}, {QStringLiteral("id"), 10001}});
}

// Builds one follow row in the shape the tests feed the list: a `userInfo` object with an empty
// `avatar_url` and the given name, plus `createdAt`.
QJsonObject followed(const QJsonValue &userId, const QString &name, const QJsonValue &createdAt)
{
    QJsonObject row{{"userInfo", QJsonObject{{"avatar_url", ""}, {"user_name", name}}}, {"createdAt", createdAt}};
    // Only an undefined id leaves `user_id` out entirely, while a null id is stored as null, so
    // `rowWithoutUserIdOpensTheOwnPage` can tell a missing key from a null one.
    if (!userId.isUndefined())
        row.insert("user_id", userId);
    return row;
}

// A screen pushed over a plain root, as the personal centre pushes it.
template<typename T>
struct Pushed
{
    // Each fixture owns its own TestApp, so every test drives a separate app.
    TestApp app;
    TKNavigationController *nav = nullptr;
    // `QPointer` turns null if the pushed controller is deleted, instead of dangling.
    QPointer<T> screen;

    // The steps run in a set order: web backend and sign-in first, then the script, and only then
    // the controllers. The script queues replies or overrides the config, so it must run before
    // the screen exists and starts loading.
    explicit Pushed(const std::function<void(TestApp &)> &script = {})
    {
        WebView::setDefaultBackend(WebView::Backend::Light);
        signIn();
        if (script)
            script(app);
        // A plain root under the screen gives it somewhere to go back to; the stack holds two
        // controllers until a back tap pops it to one.
        nav = new TKNavigationController(new ViewController);
        app.setRoot(nav);
        screen = new T;
        screen->setHidesBottomBarWhenPushed(true);
        // The push is not animated, and `processEvents` lets the screen's appearance handling run
        // before the test looks at it.
        nav->pushViewController(screen, false);
        app.processEvents();
    }

    // Taps the custom view of the top controller's left bar button, then advances 400 ms so a pop
    // or a web back can finish. It returns false when there is no such button or the tap does not
    // land.
    bool back()
    {
        BarButtonItem *item = app.topViewController()->navigationItem()->leftBarButtonItem();
        const bool tapped = item && app.tap(item->customView());
        app.advance(400);
        return tapped;
    }

    // Covers the screen with another and comes back, so that it appears again.
    void appearAgain()
    {
        // Pushing a plain controller over the screen and popping it back makes the screen appear a
        // second time. The follow list sends a fresh request on that second appearance, as
        // `requested(f, 2)` expects.
        nav->pushViewController(new ViewController, false);
        app.processEvents();
        nav->popViewController(false);
        app.processEvents();
    }
};

using FollowList = Pushed<QORFollowViewController>;
using Points = Pushed<QORIntegralViewController>;

// Looks the empty label up by `LVEmptyDataLabel::tag` inside the table view; a null result means
// no empty label is showing.
QLabel *emptyLabel(FollowList &f)
{
    return qobject_cast<QLabel *>(ViewTags::viewWithTag(f.screen->tableView(), LVEmptyDataLabel::tag));
}

// Waits until at least `count` follow requests have reached the server. The count is cumulative,
// so the first load already counts as 1.
bool requested(FollowList &f, qsizetype count)
{
    return f.app.waitFor([&] { return f.app.requestsTo(kFollows).size() >= count; });
}

} // namespace

class TestFollowList : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test: clears the session and the HUD so that a sign-in, toast or spinner
    // from one test does not leak into the next.
    void init()
    {
        LVUserSession::cleanUserInformation();
        HUD::clear();
    }

    // --- Follow list -----------------------------------------------------------------------------------------

    void rowsOfTheFollowedPhotographers()
    {
        FollowList f;
        // With no reply queued, the server's default reply gives two rows. The test waits for the
        // data, then processes events so the cells get laid out.
        QVERIFY(f.app.waitFor([&] { return f.screen->dataSource().size() == 2; }));
        f.app.processEvents();
        QCOMPARE(f.screen->title(), QStringLiteral("关注"));
        QCOMPARE(f.nav->navigationBar()->titleLabel()->text(), QStringLiteral("关注"));
        // The follow list request is sent with an empty body.
        QVERIFY(f.app.server().lastRequestTo(kFollows).body.isEmpty());
        TableView *table = f.screen->tableView();
        QCOMPARE(table->rectForRowAtIndexPath(IndexPath(0, 0)).height(), 75.0);
        auto *first = qobject_cast<QORMyFllowTableViewCell *>(table->cellForRowAtIndexPath(IndexPath(0, 0)));
        QVERIFY(first);
        QCOMPARE(first->nicknameLabel()->text(), QStringLiteral("苏木"));
        // Only checks that the text parses as yyyy-MM-dd, not which day it is.
        QVERIFY(QDate::fromString(first->timeLabel()->text(), QStringLiteral("yyyy-MM-dd")).isValid());
        QCOMPARE(first->rightArrowLabel()->text(), QString(QChar(0xE90D)));
        // When rows are shown there is no empty label.
        QVERIFY(!emptyLabel(f));
        // The avatars arrive and are cut to circles off the main thread.
        QVERIFY(f.app.waitFor([&] {
            for (int row = 0; row < 2; ++row) {
                auto *cell = qobject_cast<QORMyFllowTableViewCell *>(table->cellForRowAtIndexPath(IndexPath(0, row)));
                const QString url = cell->dataDict().value("userInfo").toObject().value("avatar_url").toString();
                // A row is not yet ready while its avatar is missing from the memory cache or its
                // image view is still being rounded; the screenshot waits until both rows are
                // ready.
                if (ImageLoader::shared().memoryImage(url).isNull() || cell->headerImageView()->isRounding())
                    return false;
            }
            return true;
        }));
        f.app.processEvents();
        f.app.screenshot(QStringLiteral("follow_list"));

        // A row opens that photographer's page.
        QVERIFY(f.app.tap(first));
        f.app.advance(400);
        auto *home = qobject_cast<QORHomePageController *>(f.nav->topViewController());
        QVERIFY(home);
        QCOMPARE(home->userId(), qint64(10003));
    }

    // `dateText` shows only the date part, and only for a string with a T after the date:
    // "2016-03-05T10:00:00.000+0800" becomes "2016-03-05". A bare date, a string that starts with
    // T, null, a missing value and a number all give empty text.
    void dateOfTheFollow_data()
    {
        QTest::addColumn<QJsonValue>("createdAt");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a server time") << QJsonValue("2016-03-05T10:00:00.000+0800") << "2016-03-05";
        QTest::newRow("a day without T shows nothing") << QJsonValue("2016-03-05") << "";
        QTest::newRow("T first") << QJsonValue("T10:00") << "";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "";
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "";
        QTest::newRow("a number") << QJsonValue(1457143200) << "";
    }

    void dateOfTheFollow()
    {
        QFETCH(QJsonValue, createdAt);
        QFETCH(QString, shown);
        QCOMPARE(QORMyFllowTableViewCell::dateText(createdAt), shown);
    }

    void emptyListSaysSoUntilRowsCome()
    {
        // The empty array is queued before the push, so the very first load comes back with no
        // rows.
        FollowList f([](TestApp &app) { app.server().queueReply(kFollows, StandinReply::success(QJsonArray{})); });
        QVERIFY(f.app.waitFor([&] { return emptyLabel(f) != nullptr; }));
        QLabel *label = emptyLabel(f);
        QCOMPARE(label->text(), QStringLiteral("暂无数据"));
        QWidget *view = f.screen->view();
        // Maps the label's centre into the screen's view. It must sit at the horizontal centre and
        // 64 above the vertical centre, within one pixel; for example, a view 600 high puts it at
        // y 236.
        const QPoint centre = f.screen->tableView()->mapTo(view, label->geometry().center());
        QVERIFY(qAbs(centre.x() - view->width() / 2) <= 1);
        QVERIFY(qAbs(centre.y() - (view->height() / 2 - 64)) <= 1);
        f.app.screenshot(QStringLiteral("follow_list_empty"));

        // The queued empty reply served the first load; the reload on reappearing gets two rows,
        // and the empty label must go away.
        f.appearAgain();
        QVERIFY(requested(f, 2));
        QVERIFY(f.app.waitFor([&] { return f.screen->dataSource().size() == 2; }));
        QVERIFY(!emptyLabel(f));
    }

    // Two kinds of failure: a refusal, whose message becomes the toast, and a dropped connection,
    // which shows a fixed network message.
    void failuresKeepTheRows_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<QString>("toast");
        QTest::newRow("a refusal shows its text") << StandinReply::failure(QStringLiteral("关注列表暂不可用"))
                                                  << QStringLiteral("关注列表暂不可用");
        QTest::newRow("a broken connection") << StandinReply::dropped() << QStringLiteral("网络不给力");
    }

    void failuresKeepTheRows()
    {
        QFETCH(StandinReply, reply);
        QFETCH(QString, toast);
        FollowList f;
        QVERIFY(f.app.waitFor([&] { return f.screen->dataSource().size() == 2; }));
        // The failure is queued only after the first load succeeds, so just the reload on
        // `appearAgain` fails.
        f.app.server().queueReply(kFollows, reply);
        f.appearAgain();
        QVERIFY(f.app.waitFor([&] { return f.app.toast() == toast; }));
        // The failed reload leaves both earlier rows in the data and in the table, and adds no
        // empty label.
        QCOMPARE(f.screen->dataSource().size(), qsizetype(2));
        QCOMPARE(f.screen->tableView()->numberOfRowsInSection(0), 2);
        QVERIFY(!emptyLabel(f));
    }

    void failureWithoutRowsShowsTheEmptyLabel_data()
    {
        // Uses the same rows as `failuresKeepTheRows`.
        failuresKeepTheRows_data();
    }

    void failureWithoutRowsShowsTheEmptyLabel()
    {
        QFETCH(StandinReply, reply);
        QFETCH(QString, toast);
        // Here the failure hits the very first load: the toast appears, and the empty label
        // follows because no rows exist.
        FollowList f([&](TestApp &app) { app.server().queueReply(kFollows, reply); });
        QVERIFY(f.app.waitFor([&] { return f.app.toast() == toast; }));
        QVERIFY(f.app.waitFor([&] { return emptyLabel(f) != nullptr; }));
    }

    // A missing or null `user_id` opens a home page with id 0; a real id opens that id's page.
    void rowWithoutUserIdOpensTheOwnPage_data()
    {
        QTest::addColumn<QJsonValue>("userId");
        QTest::addColumn<qint64>("opened");
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << qint64(0);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << qint64(0);
        QTest::newRow("an id") << QJsonValue(10004) << qint64(10004);
    }

    void rowWithoutUserIdOpensTheOwnPage()
    {
        QFETCH(QJsonValue, userId);
        QFETCH(qint64, opened);
        FollowList f([&](TestApp &app) {
            // The single row carries the `user_id` case under test.
            app.server().queueReply(kFollows, StandinReply::success(QJsonArray{followed(userId, QStringLiteral("无名"),
                                                                                       "2016-03-05T10:00:00.000+0800")}));
        });
        QVERIFY(f.app.waitFor([&] { return f.screen->dataSource().size() == 1; }));
        f.app.processEvents();
        TableViewCell *row = f.screen->tableView()->cellForRowAtIndexPath(IndexPath(0, 0));
        QVERIFY(row);
        QVERIFY(f.app.tap(row));
        f.app.advance(400);
        auto *home = qobject_cast<QORHomePageController *>(f.nav->topViewController());
        QVERIFY(home);
        QCOMPARE(home->userId(), opened);
    }

    void oddRowsDoNotBreakTheList()
    {
        FollowList f([](TestApp &app) {
            // The array holds a null, a number, an object whose `userInfo` is a string, and a row
            // with id 7, an empty name and a null date. All four still count as rows, and the list
            // shows no empty label.
            app.server().queueReply(kFollows,
                                    StandinReply::success(QJsonArray{QJsonValue(), 42, QJsonObject{{"userInfo", "x"}},
                                                                     followed(7, QString(), QJsonValue())}));
        });
        QVERIFY(f.app.waitFor([&] { return f.screen->dataSource().size() == 4; }));
        f.app.processEvents();
        QCOMPARE(f.screen->tableView()->numberOfRowsInSection(0), 4);
        QVERIFY(!emptyLabel(f));
    }

    // --- Points page -----------------------------------------------------------------------------------------

    void pointsAddressCarriesTheTokenEscaped_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("query");
        // The token must be percent-encoded inside the query. Each of `&`, `=`, space, `+`, `/`,
        // `?`, `#` and `%` is escaped, for example `&` becomes `%26`. A null token still gives
        // `token=`, and non-ASCII text is encoded as its UTF-8 bytes.
        QTest::newRow("a plain token") << kToken << QStringLiteral("token=") + kToken;
        QTest::newRow("characters that would end the value")
            << QStringLiteral("a&b=c d+e/f?g#h%") << QStringLiteral("token=a%26b%3Dc%20d%2Be%2Ff%3Fg%23h%25");
        QTest::newRow("no token") << QString() << QStringLiteral("token=");
        QTest::newRow("Chinese") << QStringLiteral("令牌") << QStringLiteral("token=%E4%BB%A4%E7%89%8C");
    }

    void pointsAddressCarriesTheTokenEscaped()
    {
        QFETCH(QString, token);
        QFETCH(QString, query);
        TestApp app;
        // The address is built on the configured web host, so scheme, host and port must match it,
        // with the path `/score/index`.
        const QUrl url = QORIntegralViewController::pointsURL(token);
        const QUrl host = AppConfig::current().webHost;
        QCOMPARE(url.scheme(), host.scheme());
        QCOMPARE(url.host(), host.host());
        QCOMPARE(url.port(), host.port());
        QCOMPARE(url.path(), QStringLiteral("/score/index"));
        QCOMPARE(url.query(QUrl::FullyEncoded), query);
        // Decoding the query item gives back the exact token, which proves the encoding
        // round-trips.
        QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded), token);
    }

    void pointsPageWalksBackBeforeLeaving()
    {
        int spinners = 0;
        // Counts each HUD `shown` signal that arrives while the HUD is spinning. The scope guard
        // disconnects the counter even when a failed check returns early.
        const QMetaObject::Connection counting = QObject::connect(&HUD::shared(), &HUD::shown, &HUD::shared(), [&] {
            if (HUD::isSpinning())
                ++spinners;
        });
        const auto stopCounting = qScopeGuard([&] { QObject::disconnect(counting); });
        Points p;
        QORIntegralViewController *points = p.screen;
        QCOMPARE(points->title(), QStringLiteral("我的积分"));
        // Allows up to 20000 ms for the first spinner to appear.
        QVERIFY(p.app.waitFor([&] { return spinners >= 1; }, 20000));
        QVERIFY(p.app.waitFor([&] { return !points->webView()->isLoading() && !HUD::isVisible(); }));
        QCOMPARE(points->webView()->url().path(), QStringLiteral("/score/index"));
        // The stand-in saw the token in the query only; its log line is the path.
        const StandinRequest request = p.app.server().lastRequestTo(QStringLiteral("score/index"));
        QCOMPARE(request.query.queryItemValue(QStringLiteral("token")), kToken);
        QVERIFY(!request.path.contains(kToken));
        QString text;
        // `toPlainText` reports the text through a callback, so the test waits until the text
        // arrives.
        points->webView()->toPlainText([&](const QString &t) { text = t; });
        QVERIFY(p.app.waitFor([&] { return !text.isEmpty(); }));
        QVERIFY2(text.contains(QStringLiteral("当前积分：560")), qPrintable(text));
        p.app.screenshot(QStringLiteral("points_page"));

        // Two link clicks build a web history of index, then rule, then record. Each load spins
        // again, so at least three spinners must have been counted.
        points->webView()->clickLink(QUrl(QStringLiteral("/score/rule")));
        QVERIFY(p.app.waitFor([&] { return points->webView()->url().path() == QStringLiteral("/score/rule")
                                           && !points->webView()->isLoading(); }));
        points->webView()->clickLink(QUrl(QStringLiteral("/score/record")));
        QVERIFY(p.app.waitFor([&] { return points->webView()->url().path() == QStringLiteral("/score/record")
                                           && !points->webView()->isLoading(); }));
        QVERIFY(spinners >= 3);
        QVERIFY(!HUD::isVisible());

        // The back button first walks the web history: record goes back to rule, and rule goes
        // back to index. Only the third tap, made on index, pops the screen and leaves the root
        // alone on the stack.
        QVERIFY(p.back());
        QVERIFY(p.app.waitFor([&] { return points->webView()->url().path() == QStringLiteral("/score/rule")
                                           && !points->webView()->isLoading(); }));
        QVERIFY(p.back());
        QVERIFY(p.app.waitFor([&] { return points->webView()->url().path() == QStringLiteral("/score/index")
                                           && !points->webView()->isLoading(); }));
        QCOMPARE(p.nav->topViewController(), points);
        QVERIFY(p.back());
        QCOMPARE(p.nav->viewControllers().size(), qsizetype(1));
    }

    void pointsSpinnerEndsOnFailure()
    {
        // A web host where nothing listens.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        // The config is overridden in the script, before the screen exists, so the page loads from
        // the dead port.
        Points p([&](TestApp &) {
            AppConfig config = AppConfig::current();
            config.webHost = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port));
            AppConfig::override(config);
        });
        // Once the failed load ends, the spinner must be gone and no toast shown.
        QVERIFY(p.app.waitFor([&] { return !p.screen->webView()->isLoading(); }));
        p.app.processEvents();
        QVERIFY(!HUD::isSpinning());
        // A failed page says nothing.
        QCOMPARE(p.app.toast(), QString());
    }

    void pointsTokenStaysOffTheLogAndOffOtherHosts_data()
    {
        QTest::addColumn<bool>("queued");
        QTest::addColumn<StandinReply>("reply");
        // The first case queues nothing, so the page loads normally; the others queue a 404, a
        // dropped connection and a redirect to another host.
        QTest::newRow("the page shows") << false << StandinReply();
        // The failed transfer's error text names the whole address, token and all.
        QTest::newRow("the web host has no such page")
            << true << StandinReply::raw("<html><body>missing</body></html>", "text/html", 404);
        QTest::newRow("the connection breaks") << true << StandinReply::dropped();
        QTest::newRow("the web host sends it to another host")
            << true << StandinReply::redirect(302, QUrl(QStringLiteral("http://elsewhere.invalid/score/index")));
    }

    void pointsTokenStaysOffTheLogAndOffOtherHosts()
    {
        QFETCH(bool, queued);
        QFETCH(StandinReply, reply);
        // These are static because the handler is a capture-less lambda turned into a plain
        // function pointer, so it cannot capture locals. It records each message and its source
        // file, then passes the message on to the previous handler.
        static QStringList logged;
        static QtMessageHandler previous = nullptr;
        logged.clear();
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            logged << message << QString::fromUtf8(context.file ? context.file : "");
            if (previous)
                previous(type, context, message);
        });
        // Puts the previous handler back when the test ends, even when a check fails.
        const auto restore = qScopeGuard([] { qInstallMessageHandler(previous); });
        // Clearing the list first means only URLs opened during this run are checked.
        Application::shared()->clearOpenedURLs();

        Points p([&](TestApp &app) {
            if (queued)
                app.server().queueReply(QStringLiteral("score/index"), reply);
        });
        // Waits for the request before waiting for loading to end, so an idle view that has not
        // started loading cannot pass the check early.
        QVERIFY(p.app.waitFor([&] { return !p.app.requestsTo(QStringLiteral("score/index")).isEmpty(); }));
        QVERIFY(p.app.waitFor([&] { return !p.screen->webView()->isLoading(); }));
        p.app.processEvents();
        // Only the normally loaded page is expected to end on `/score/index`.
        if (!queued)
            QCOMPARE(p.screen->webView()->url().path(), QStringLiteral("/score/index"));
        QVERIFY(!HUD::isSpinning());
        for (const QString &line : std::as_const(logged))
            QVERIFY2(!line.contains(kToken), qPrintable(line));
        QVERIFY(!p.app.toast().contains(kToken));
        // Nothing with the token went to another host, inside the view or out of it.
        for (const QUrl &url : Application::shared()->openedURLs())
            QVERIFY2(!url.toString().contains(kToken), qPrintable(url.toString()));
        // The redirect must not carry the view over to `elsewhere.invalid`.
        QVERIFY(p.screen->webView()->url().host() != QStringLiteral("elsewhere.invalid"));
    }

    void pointsSpinnerEndsOnLeaving()
    {
        Points p([](TestApp &app) {
            // The reply is held back 3000 ms, so the page is still loading when back is tapped.
            StandinReply slow = StandinReply::raw("<html><head><title>x</title></head><body>x</body></html>",
                                                  "text/html; charset=utf-8");
            slow.delayMs = 3000;
            app.server().queueReply(QStringLiteral("score/index"), slow);
        });
        QVERIFY(p.app.waitFor([&] { return HUD::isSpinning(); }, 20000));
        // With no web history, back pops the screen at once; the stack drops to the root, and the
        // spinner must stop.
        QVERIFY(p.back());
        QCOMPARE(p.nav->viewControllers().size(), qsizetype(1));
        p.app.processEvents();
        QVERIFY(!HUD::isSpinning());
    }
};

// Generates `main`, which runs every private slot of `TestFollowList` as a test.
QTEST_MAIN(TestFollowList)
#include "tst_followlist.moc"
