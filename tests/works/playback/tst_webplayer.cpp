// The web player of a work's play page: the loader and back button until the page has loaded, a page that fails,
// the page's five functions (music given once, played, paused and looped; the share panel; leaving), and, in the
// browser engine, that only the play page itself reaches them.
#include "frame/LVUserSession.h"
#include "platform/appconfig.h"
#include "platform/application.h"
#include "platform/bouncingballs.h"
#include "platform/clock.h"
#include "platform/hud.h"
#include "platform/musicplayer.h"
#include "platform/share.h"
#include "platform/turnedview.h"
#include "platform/webview.h"
#include "platform/window.h"
#include "testapp.h"
#include "works/playback/QORFilemShareView.h"
#include "works/playback/QORFilemsViewController.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <optional>

namespace {

// Path of the share statistics request. `sharing` expects one JSON post here for each successful
// share, and the refusal test expects none.
const QString kShareStatistics = QStringLiteral("api/statistics/user/work/p/app/share");

// Builds the work dictionary handed to the player. `view_auth` defaults to 1, and the refusal test
// passes 0 so that every share tag is turned down. The id 1001 matches the `play/1001` path the
// tests wait on and the `work_id` "1001" in the statistics post. The title and the first text
// item's content are what `sharing` expects as the post's title and description.
QJsonObject work(qint64 viewAuth = 1)
{
    return QJsonObject{
        {"id", 1001},
        {"user_id", 10001},
        {"title", QStringLiteral("西溪的秋天")},
        {"play_mode", 0},
        {"view_auth", viewAuth},
        {"content", QJsonArray{QJsonObject{{"type", "img"}, {"url", "http://i/1.jpg"}},
                               QJsonObject{{"type", "text"}, {"content", QStringLiteral("银杏叶落满小径")}}}},
    };
}

} // namespace

// Each test function gets a fresh `TestApp` from `init`, so no player, music list or share posts
// carry over between tests. `cleanup` destroys the app and sets the default web backend back to
// WebEngine.
class TestWebPlayer : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestApp> m_app;
    // Root controller handed to the app through `setRoot`. The player is presented over it, and
    // `isPresented` reads whether anything is still presented on it.
    ViewController *m_root = nullptr;
    // A `QPointer`, so it turns null once the player is destroyed after leaving. `pageLoaded` and
    // `presentInEngine` check it before each use.
    QPointer<QORFilemsViewController> m_player;
    // Every music player the factory builds during a test, in creation order. Entries turn null
    // when their player is deleted, which the leave test waits for. `init` clears the list.
    QList<QPointer<SilentMusicPlayer>> m_music;

    // Presents a new player, animated, and processes events once so the web view starts loading.
    // It returns without waiting for the page, so callers that need the page use `pageLoaded`
    // next.
    QORFilemsViewController *present(const QJsonObject &dict = work())
    {
        auto *player = new QORFilemsViewController;
        player->dataDict = dict;
        m_player = player;
        m_root->presentViewController(player, true);
        m_app->processEvents();
        return player;
    }

    bool pageLoaded()
    {
        // Both conditions are needed. Before loading starts the view is not yet loading but the
        // back button still shows, so checking the back button as well keeps this from returning
        // true too early.
        return m_app->waitFor([&] { return m_player && !m_player->webview()->isLoading() && !m_player->backButton(); });
    }

    // The origin credited to page calls: the play page URL built from the default work, whose id
    // is 1001.
    QUrl playOrigin() const { return QORFilemsViewController::playPageURL(work()); }

    // A call of one of the page's functions, as the play page makes it.
    bool pageCalls(const QString &name, const QVariantList &arguments = {})
    {
        // `receiveScriptCall` reports whether the view accepted the call for that origin. The
        // event pass lets the player act on it before the test looks at music, panels or
        // presentation.
        const bool accepted = m_player->webview()->receiveScriptCall(name, arguments, playOrigin());
        m_app->processEvents();
        return accepted;
    }

    bool isPresented() { return m_root->presentedViewController() != nullptr; }

    QORFilemShareView *sharePanel() const
    {
        // Walks the window's overlays for a visible `TurnedView` whose content is a
        // `QORFilemShareView`. A hidden host is skipped, so a dismissed panel yields nullptr.
        for (QWidget *overlay : m_app->window()->overlays())
            if (auto *host = qobject_cast<TurnedView *>(overlay); host && host->isVisible())
                if (auto *panel = qobject_cast<QORFilemShareView *>(host->content()))
                    return panel;
        return nullptr;
    }

    // Where a widget on a turned panel shows in the window.
    QPoint windowPointOf(QWidget *widget)
    {
        QWidget *top = widget->window();
        // QRect's center rounds down, so the half-pixel offset gives the true middle. For a widget
        // 100 pixels wide, `center().x()` is (0+99)/2 = 49, and 49.5 is the midpoint.
        const QPointF inTop = widget->mapTo(top, QPointF(widget->rect().center()) + QPointF(0.5, 0.5));
        QGraphicsProxyWidget *proxy = top->graphicsProxyWidget();
        // A widget that is not embedded through a graphics proxy maps straight into the main
        // window.
        if (!proxy)
            return widget->mapTo(m_app->window(), widget->rect().center());
        // Uses the scene's first view; `value(0)` gives nullptr when the scene has no view.
        auto *view = qobject_cast<QGraphicsView *>(proxy->scene()->views().value(0));
        // Goes from the top widget into the proxy's scene coordinates, then into the view's
        // viewport, and finally into the main window.
        const QPoint inView = view->mapFromScene(proxy->mapToScene(inTop));
        return view->viewport()->mapTo(m_app->window(), inView);
    }

    void tapWidget(QWidget *widget)
    {
        // Press and release land on the same window point, so the tap reaches whichever widget is
        // under the panel's visible position, turned or not.
        const QPoint at = windowPointOf(widget);
        m_app->press(at);
        m_app->release(at);
        m_app->processEvents();
    }

    // Runs a script in the page's own world, as the page's scripts do, and waits for its result.
    QVariant pageScript(const QString &script)
    {
        // The callback owns a shared copy, so a result arriving after the wait has given up still
        // writes into live memory. The optional tells "no result yet" apart from a null QVariant
        // result.
        auto result = std::make_shared<std::optional<QVariant>>();
        m_player->webview()->evaluateJavaScript(script, [result](const QVariant &value) { *result = value; });
        // Waits at most 15 s. On timeout the function returns an invalid QVariant, which the frame
        // poll in the engine test reads as not ready.
        m_app->waitFor([&] { return result->has_value(); }, 15000);
        return result->value_or(QVariant());
    }

    // The browser engine's screen on the play page; false when the engine cannot show a page on this machine.
    bool presentInEngine(const QJsonObject &dict = work())
    {
        // Without WebEngine the caller skips its test.
        if (!WebView::isWebEngineAvailable())
            return false;
        // Only this test switches to the engine. `init` sets Light again for the next test, and
        // `cleanup` restores WebEngine afterwards.
        WebView::setDefaultBackend(WebView::Backend::WebEngine);
        present(dict);
        // Waits up to 60 s, only for the back button to go, because engine start-up can be slow;
        // `isLoading` is not checked here.
        return m_app->waitFor([&] { return m_player && !m_player->backButton(); }, 60000);
    }

    // Dispatches a call straight to the application's listener, past the page's functions.
    static QString forgedCall(const QString &document, const QString &name, const QString &argumentsJson)
    {
        // `args` is put inside single quotes as a JS string, so `argumentsJson` must already be
        // escaped for that string, hence the escaped quotes in the `workWillPlay` call. For
        // "document", "musicPause", "[]" this gives `document.dispatchEvent(new
        // CustomEvent('lumvane-script-call', {detail: JSON.stringify({name: 'musicPause', args:
        // '[]'})}));`.
        return QStringLiteral("%1.dispatchEvent(new CustomEvent('lumvane-script-call', {detail: JSON.stringify("
                              "{name: '%2', args: '%3'})}));")
            .arg(document, name, argumentsJson);
    }

private slots:
    void init()
    {
        // Most tests run on the Light backend and never need the browser engine.
        WebView::setDefaultBackend(WebView::Backend::Light);
        // The 375 x 667 window is what the first test expects the web view to fill.
        m_app = std::make_unique<TestApp>(QSize(375, 667));
        m_root = new ViewController;
        m_app->setRoot(m_root);
        m_music.clear();
        // Every player the code under test creates is a `SilentMusicPlayer`, whose status,
        // duration and time the tests set by hand, and each one is recorded in `m_music`.
        MusicPlayer::setFactory([this](const QUrl &url, QObject *parent) {
            auto *music = new SilentMusicPlayer(url, parent);
            m_music.append(music);
            return music;
        });
        // Empties the recorded share posts so each test's checks see only its own shares.
        ShareClient::_reset();
    }
    void cleanup()
    {
        // Drops the factory, whose lambda captures this, before the app and its players go away.
        MusicPlayer::setFactory({});
        m_app.reset();
        WebView::setDefaultBackend(WebView::Backend::WebEngine);
    }

    void theLoaderAndBackButtonShowUntilThePageHasLoaded()
    {
        // The 1500 ms delay holds the page in its loading state long enough to check the loader,
        // the back button and the layout.
        StandinReply slow = StandinReply::raw("<html><head><title>播放</title></head><body>作品</body></html>",
                                              "text/html; charset=utf-8");
        slow.delayMs = 1500;
        m_app->server().queueReply(QStringLiteral("play/1001"), slow);
        present();
        QCOMPARE(m_player->title(), QStringLiteral("播放"));
        QVERIFY(m_player->prefersStatusBarHidden());
        // The idle timer stays disabled while the player is shown and is enabled again once it has
        // left, as checked at the end of this test.
        QVERIFY(Application::shared()->isIdleTimerDisabled());
        QVERIFY(m_player->backButton() && m_player->backButton()->isVisible());
        QCOMPARE(m_player->backButton()->geometry(), QRect(10, 20, 50, 44));
        QCOMPARE(m_player->backButton()->accessibleName(), QStringLiteral("返回"));
        QVERIFY(m_player->bouncingBalls() && m_player->bouncingBalls()->isRunning());
        QCOMPARE(m_player->bouncingBalls()->text(), QStringLiteral("Loading..."));
        QCOMPARE(m_player->webview()->geometry(), QRect(0, 0, 375, 667));
        m_app->screenshot(QStringLiteral("webplayer-loading"));

        QVERIFY(pageLoaded());
        QVERIFY(!m_player->bouncingBalls());
        // Exactly one request for the page, so presenting does not load it twice.
        QCOMPARE(m_app->requestsTo(QStringLiteral("play/1001")).size(), 1);
        QCOMPARE(m_player->webview()->url().path(), QStringLiteral("/play/1001"));
        QVERIFY(isPresented());

        // Only the page closes the screen now.
        QVERIFY(pageCalls(QStringLiteral("workWillLeave")));
        // 500 ms lets the dismiss animation finish before presentation is checked; the other leave
        // checks use the same step.
        m_app->advance(500);
        QVERIFY(!isPresented());
        QVERIFY(!Application::shared()->isIdleTimerDisabled());
    }

    void theBackButtonClosesTheScreenWhileThePageLoads()
    {
        StandinReply slow = StandinReply::raw("<html><body>作品</body></html>", "text/html");
        slow.delayMs = 2000;
        m_app->server().queueReply(QStringLiteral("play/1001"), slow);
        present();
        // During loading the back button is the only way out, and it closes the screen like the
        // page's leave call.
        QVERIFY(m_app->tap(m_player->backButton()));
        m_app->advance(500);
        QVERIFY(!isPresented());
    }

    void aPageThatFailsSaysSoAndClosesAfterASecondAndAHalf()
    {
        // A dropped reply makes the load fail, which brings up the failure toast.
        m_app->server().queueReply(QStringLiteral("play/1001"), StandinReply::dropped());
        present();
        QVERIFY(m_app->waitFor([&] { return m_app->toast() == QStringLiteral("加载失败"); }));
        // Checked 100 ms before `failureCloseMs` the screen is still up. The next 100 ms reaches
        // the close time, and the 500 ms after that covers the dismiss animation.
        m_app->advance(QORFilemsViewController::failureCloseMs - 100);
        QVERIFY(isPresented());
        m_app->advance(100);
        m_app->advance(500);
        QVERIFY(!isPresented());
    }

    // Calls are sent in order. The kept URL is the first one with an http or https scheme; refused
    // entries (a script URL, a file URL, a number, an empty text) are skipped, so a later URL can
    // still be kept.
    void workWillPlayKeepsTheFirstWebMusic_data()
    {
        QTest::addColumn<QVariantList>("calls");
        QTest::addColumn<QString>("kept");
        QTest::newRow("the first of two URLs")
            << QVariantList{"http://m/a.mp3", "http://m/b.mp3"} << "http://m/a.mp3";
        QTest::newRow("https music") << QVariantList{"https://m/a.mp3"} << "https://m/a.mp3";
        QTest::newRow("a script URL is refused, the next one counts")
            << QVariantList{"javascript:alert(1)", "http://m/b.mp3"} << "http://m/b.mp3";
        QTest::newRow("a file on the phone is refused") << QVariantList{"file:///etc/passwd"} << "";
        QTest::newRow("a number is no URL") << QVariantList{12} << "";
        QTest::newRow("an empty text") << QVariantList{""} << "";
    }
    void workWillPlayKeepsTheFirstWebMusic()
    {
        QFETCH(QVariantList, calls);
        QFETCH(QString, kept);
        present();
        QVERIFY(pageLoaded());
        for (const QVariant &url : calls)
            QVERIFY(pageCalls(QStringLiteral("workWillPlay"), {url}));
        // An empty string means no call was accepted.
        QCOMPARE(m_player->musicUrlString(), kept);
        // Nothing plays until the page asks.
        QVERIFY(m_music.isEmpty());
    }

    void musicPlaysPausesAndResumesTheSameTrack()
    {
        present();
        QVERIFY(pageLoaded());
        QVERIFY(pageCalls(QStringLiteral("musicPlay")));
        QVERIFY(m_music.isEmpty());   // no music named yet: nothing to play
        QVERIFY(pageCalls(QStringLiteral("workWillPlay"), {"http://m/a.mp3"}));
        QVERIFY(pageCalls(QStringLiteral("musicPlay")));
        QCOMPARE(m_music.size(), 1);
        QPointer<SilentMusicPlayer> music = m_music.first();
        QCOMPARE(music->url(), QUrl("http://m/a.mp3"));
        QVERIFY(music->isPlaying());
        // Three seconds of play give the player a position, which pausing and playing again must
        // keep.
        m_app->advance(3000);
        QVERIFY(pageCalls(QStringLiteral("musicPause")));
        QVERIFY(!music->isPlaying());
        const qint64 at = music->currentTimeMs();
        // Playing again after a pause reuses the same player: the list stays at one, the position
        // is unchanged and no seek happens.
        QVERIFY(pageCalls(QStringLiteral("musicPlay")));
        QCOMPARE(m_music.size(), 1);
        QVERIFY(music->isPlaying());
        QCOMPARE(music->currentTimeMs(), at);
        QCOMPARE(music->seekCount(), 0);
        // The screen's own pause and resume act on the same music.
        m_player->pause();
        QVERIFY(!music->isPlaying());
        m_player->resume();
        QVERIFY(music->isPlaying());
    }

    void theScreensResumeStartsNoMusicThePageHasNotPlayed()
    {
        present();
        QVERIFY(pageLoaded());
        QVERIFY(pageCalls(QStringLiteral("workWillPlay"), {"http://m/a.mp3"}));
        // The screen's resume before the page has played creates no player, even though a URL is
        // known.
        m_player->resume();
        m_app->processEvents();
        QVERIFY(m_music.isEmpty());
        QVERIFY(pageCalls(QStringLiteral("musicPlay")));
        QCOMPARE(m_music.size(), 1);
        QPointer<SilentMusicPlayer> music = m_music.first();
        QVERIFY(music->isPlaying());
        // Leaving takes the music with the screen.
        QVERIFY(pageCalls(QStringLiteral("workWillLeave")));
        m_app->advance(500);
        QVERIFY(!isPresented());
        // The entry turns null once the player is deleted along with the dismissed screen.
        QVERIFY(m_app->waitFor([&] { return !music; }));
    }

    // The loop works in whole seconds: a duration of 10.6 s counts as 10. At 9.5 s the whole
    // second is 9, so there is no seek. At 10.5 s it reaches 10, so the player seeks back to the
    // start and keeps playing.
    void theMusicLoopsByItsWholeSeconds()
    {
        present();
        QVERIFY(pageLoaded());
        pageCalls(QStringLiteral("workWillPlay"), {"http://m/a.mp3"});
        pageCalls(QStringLiteral("musicPlay"));
        SilentMusicPlayer *music = m_music.value(0);
        QVERIFY(music);
        // The time observer is attached only when the status turns `ReadyToPlay`, so no ticks are
        // seen before that.
        QCOMPARE(music->timeObserverCount(), 0);   // observed only once ready
        music->setDurationSeconds(10.6);
        music->setStatus(MusicPlayer::Status::ReadyToPlay);
        QCOMPARE(music->timeObserverCount(), 1);
        music->setCurrentTimeMs(8500);
        m_app->advance(QORFilemsViewController::musicTickMs);   // 9.5 s: its ninth whole second
        QCOMPARE(music->seekCount(), 0);
        m_app->advance(QORFilemsViewController::musicTickMs);   // 10.5 s: the tenth
        QCOMPARE(music->seekCount(), 1);
        QVERIFY(music->isPlaying());
        // Paused by the page, the music stays paused at its start.
        music->setCurrentTimeMs(10200);
        // At 10.2 s the next tick still seeks to the start (count 2), but a pause requested by the
        // page is kept.
        pageCalls(QStringLiteral("musicPause"));
        m_app->advance(QORFilemsViewController::musicTickMs);
        QCOMPARE(music->seekCount(), 2);
        QVERIFY(!music->isPlaying());
    }

    // Tags 1 to 4 each map to a share platform name and to the statistics type string equal to the
    // tag.
    void sharing_data()
    {
        QTest::addColumn<qint64>("tag");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("type");
        QTest::newRow("1 WeChat timeline") << qint64(1) << "wxtimeline" << "1";
        QTest::newRow("2 WeChat chat") << qint64(2) << "wxsession" << "2";
        QTest::newRow("3 Weibo") << qint64(3) << "sina" << "3";
        QTest::newRow("4 Qzone") << qint64(4) << "qzone" << "4";
    }
    void sharing()
    {
        QFETCH(qint64, tag);
        QFETCH(QString, platform);
        QFETCH(QString, type);
        present();
        QVERIFY(pageLoaded());
        QVERIFY(pageCalls(QStringLiteral("workOnShare")));
        QORFilemShareView *panel = sharePanel();
        QVERIFY(panel);
        // The player opens the panel in mode 0.
        QCOMPARE(panel->mode(), 0);
        if (tag == 1)
            m_app->screenshot(QStringLiteral("webplayer-share"));
        tapWidget(panel->platformButton(tag));
        QVERIFY(m_app->waitFor([&] { return !ShareClient::shared().posts().isEmpty(); }));
        const ShareClient::Post post = ShareClient::shared().posts().last();
        QCOMPARE(post.platform, platform);
        QVERIFY(!post.image.isNull());   // nothing sets the share images: the logo goes
        // The title and description are checked for every platform except sina.
        if (platform != QLatin1String("sina")) {
            QCOMPARE(post.title, QStringLiteral("西溪的秋天"));
            QCOMPARE(post.description, QStringLiteral("银杏叶落满小径"));
        }
        QVERIFY(m_app->waitFor([&] { return !m_app->requestsTo(kShareStatistics).isEmpty(); }));
        const QJsonObject sent = m_app->requestsTo(kShareStatistics).last().json.toObject();
        // `work_id` is sent as a string while `user_id` stays a number. `actor_id` is "-1" and
        // `platform_type` "1" for every tag.
        QCOMPARE(sent.value("work_id"), QJsonValue("1001"));
        QCOMPARE(sent.value("user_id"), QJsonValue(10001));
        QCOMPARE(sent.value("type"), QJsonValue(type));
        QCOMPARE(sent.value("actor_id"), QJsonValue("-1"));
        QCOMPARE(sent.value("platform_type"), QJsonValue("1"));
    }

    void aWorkThatMayNotBeSharedIsRefusedForEveryTag()
    {
        // With `view_auth` 0 every tag must be refused, with a toast and nothing sent.
        present(work(0));
        QVERIFY(pageLoaded());
        for (qint64 tag = 1; tag <= 4; ++tag) {
            // Clearing the HUD makes each tag's toast its own, not one left over from the previous
            // tag.
            HUD::clear();
            QVERIFY(pageCalls(QStringLiteral("workOnShare")));
            QORFilemShareView *panel = sharePanel();
            QVERIFY(panel);
            tapWidget(panel->platformButton(tag));
            QCOMPARE(m_app->toast(), QStringLiteral("用户不允许分享此作品"));
            m_app->processEvents();
        }
        // A short wait gives any late post or request time to show before asserting none.
        QTest::qWait(100);
        QVERIFY(ShareClient::shared().posts().isEmpty());
        QVERIFY(m_app->requestsTo(kShareStatistics).isEmpty());
    }

    void onlyTheMainFrameOfThePlayPagesOriginIsHeard()
    {
        present();
        QVERIFY(pageLoaded());
        QUrl other = playOrigin();
        // Only the host changes; scheme, port and path stay those of the play page.
        other.setHost(QStringLiteral("localhost"));
        // A frame of another origin inside the play page.
        QVERIFY(!m_player->webview()->receiveScriptCall(QStringLiteral("workWillPlay"), {"http://m/a.mp3"}, other));
        // The play page's address reached through another origin.
        m_player->webview()->addAllowedHost(other);
        QSignalSpy loaded(m_player->webview(), &WebView::loadFinished);
        m_player->webview()->loadRequest(other.resolved(QUrl(QStringLiteral("/play/1001"))));
        QVERIFY(loaded.wait(5000));
        QVERIFY(!m_player->webview()->receiveScriptCall(QStringLiteral("workWillPlay"), {"http://m/a.mp3"}, other));
        QVERIFY(!m_player->webview()->receiveScriptCall(QStringLiteral("workWillLeave"), {}, playOrigin()));
        // After the time a dismiss would need, the screen is still up and no music was kept, so
        // neither refused call had any effect.
        m_app->advance(500);
        QVERIFY(m_player->musicUrlString().isEmpty());
        QVERIFY(isPresented());
    }

    void theEnginesPlayPageDrivesTheScreen()
    {
        if (!presentInEngine())
            QSKIP("Qt WebEngine did not show a local page within 60 s on this machine (headless)");
        // The page names its music as it loads.
        QVERIFY(m_app->waitFor([&] { return !m_player->musicUrlString().isEmpty(); }, 15000));
        const QUrl music(m_player->musicUrlString());
        QCOMPARE(music.host(), playOrigin().host());
        // The music URL comes from the page itself, on the play page's own host.
        QCOMPARE(music.path(), QStringLiteral("/demo/music/library-6.mp3"));
        // The play page lists the five functions it was given on its body's `data-functions`
        // attribute.
        QCOMPARE(pageScript(QStringLiteral("document.body.getAttribute('data-functions')")).toString(),
                 QStringLiteral("workWillPlay,musicPlay,musicPause,workOnShare,workWillLeave"));
        m_app->screenshot(QStringLiteral("webplayer-loaded"));

        // Clicks the page's own buttons by id; the trailing `true` gives the script a result, so
        // `pageScript` returns without waiting out its timeout.
        pageScript(QStringLiteral("document.getElementById('musicPlay').click(); true"));
        QVERIFY(m_app->waitFor([&] { return m_music.size() == 1 && m_music.first()->isPlaying(); }, 15000));
        QCOMPARE(m_music.first()->url(), music);
        pageScript(QStringLiteral("document.getElementById('musicPause').click(); true"));
        QVERIFY(m_app->waitFor([&] { return !m_music.first()->isPlaying(); }, 15000));
        // A call that reaches the application's listener directly is heard on the play page too.
        pageScript(QStringLiteral("document.getElementById('musicPlay').click(); true"));
        QVERIFY(m_app->waitFor([&] { return m_music.first()->isPlaying(); }, 15000));
        // An event sent straight to the listener from the play page's main frame is accepted like
        // a button's call, and it pauses the same player.
        pageScript(forgedCall(QStringLiteral("document"), QStringLiteral("musicPause"), QStringLiteral("[]")));
        QVERIFY(m_app->waitFor([&] { return !m_music.first()->isPlaying(); }, 15000));
        QCOMPARE(m_music.size(), 1);

        pageScript(QStringLiteral("document.getElementById('workOnShare').click(); true"));
        QVERIFY(m_app->waitFor([&] { return sharePanel() != nullptr; }, 15000));
        // Dismissing hides the turned host, so `sharePanel` returns nullptr.
        tapWidget(sharePanel()->dismissButton());
        QVERIFY(m_app->waitFor([&] { return sharePanel() == nullptr; }));

        pageScript(QStringLiteral("document.getElementById('workWillLeave').click(); true"));
        // Advancing inside the wait drives the dismiss animation's clock until the screen is gone.
        QVERIFY(m_app->waitFor([&] { m_app->advance(100); return !isPresented(); }, 15000));
    }

    void inTheEngineAnotherOriginOrAFrameAchievesNothing()
    {
        // The screen's first page names no music, so that anything named later would show.
        m_app->server().queueReply(QStringLiteral("play/1001"),
                                   StandinReply::raw("<html><body>作品</body></html>", "text/html"));
        if (!presentInEngine())
            QSKIP("Qt WebEngine did not show a local page within 60 s on this machine (headless)");
        WebView *view = m_player->webview();

        // The play page inside a frame of a page of the play page's origin.
        QSignalSpy loaded(view, &WebView::loadFinished);
        // The playframe page, from the play page's origin, holds the play page in the frame with
        // id `play`.
        view->loadRequest(AppConfig::resolve(AppConfig::current().webHost, QStringLiteral("playframe/1001")));
        QVERIFY(loaded.wait(30000));
        const QString frameDocument = QStringLiteral("document.getElementById('play').contentDocument");
        // Polls until the frame's body exists and carries the attribute. The script returns null
        // until then, which comes back invalid and keeps the poll going.
        QVERIFY(m_app->waitFor(
            [&] {
                return pageScript(QStringLiteral("(function(){var d=%1;return d&&d.body&&d.body.hasAttribute("
                                                 "'data-functions')?d.body.getAttribute('data-functions'):null;})()")
                                      .arg(frameDocument))
                    .isValid();
            },
            30000));
        // The attribute is empty inside the frame: the page in a frame is given none of the
        // functions.
        QCOMPARE(pageScript(QStringLiteral("%1.body.getAttribute('data-functions')").arg(frameDocument)).toString(),
                 QString());
        // A leave sent from the frame must not close the screen; this is checked at the end.
        pageScript(forgedCall(frameDocument, QStringLiteral("workWillLeave"), QStringLiteral("[]")));

        // The play page reached through another origin (as if the view had been let go there).
        QUrl other = playOrigin();
        other.setHost(QStringLiteral("localhost"));
        view->addAllowedHost(other);
        loaded.clear();
        view->loadRequest(other.resolved(QUrl(QStringLiteral("/play/1001"))));
        QVERIFY(loaded.wait(30000));
        // Confirms the view really landed on the other host before calls are sent from it.
        QCOMPARE(view->url().host(), QStringLiteral("localhost"));
        QCOMPARE(pageScript(QStringLiteral("document.body.getAttribute('data-functions')")).toString(), QString());
        // The URL's quotes are escaped twice: once for C++, once for the JS string `forgedCall`
        // wraps them in.
        pageScript(forgedCall(QStringLiteral("document"), QStringLiteral("workWillPlay"),
                              QStringLiteral("[\\\"http://m/a.mp3\\\"]")));
        pageScript(forgedCall(QStringLiteral("document"), QStringLiteral("workWillLeave"), QStringLiteral("[]")));

        // The wait lets the engine deliver any call it would pass on, and the advance covers a
        // dismiss. The screen must still be up with no music named.
        QTest::qWait(1000);
        m_app->advance(500);
        QVERIFY(m_player);
        QVERIFY(isPresented());
        QVERIFY(m_player->musicUrlString().isEmpty());
    }
};

// Runs every private slot of `TestWebPlayer` as a test, with `init` and `cleanup` around each one.
QTEST_MAIN(TestWebPlayer)
#include "tst_webplayer.moc"
