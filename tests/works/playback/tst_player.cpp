// The slideshow player: when it loads, the order of its slides, the loader, the music loop, the panel that pauses
// it, sharing from it, closing it and the landscape stage.
#include "frame/LVUserSession.h"
#include "platform/appconfig.h"
#include "platform/clock.h"
#include "platform/hud.h"
#include "platform/layerstage.h"
#include "platform/musicplayer.h"
#include "platform/photolibrary.h"
#include "platform/share.h"
#include "platform/turnedview.h"
#include "platform/window.h"
#include "works/playback/LVPlayingViewController.h"
#include "works/playback/QORFilemShareView.h"
#include "works/playback/QORPlayHelper.h"
#include "works/playback/QORPlaySlideView.h"
#include "works/playback/QORPlayingAnimation.h"
#include "manualanimations.h"
#include "testapp.h"

#include <QBuffer>
#include <QGraphicsProxyWidget>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Builds an RGB32 image filled with the colour, with a lighter ellipse inset by a fifth of each
// side, so a decoded photo is not one flat colour. For example, 300 x 400 gives an ellipse
// spanning (60, 80) to (240, 320).
QImage picture(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QPainter p(&image);
    p.setBrush(colour.lighter(160));
    p.setPen(Qt::NoPen);
    // The negative right and bottom offsets shrink the rectangle from all four sides, not only
    // from the top-left.
    p.drawEllipse(QRectF(QPointF(), QSizeF(size)).adjusted(size.width() * 0.2, size.height() * 0.2,
                                                           -size.width() * 0.2, -size.height() * 0.2));
    return image;
}

// Encodes the image as JPEG at quality 85 into an in-memory byte array through a QBuffer, so a
// test server reply can carry real image bytes without a file.
QByteArray jpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

// Fixed ids 1001 and 10001 are the values sharingAWork expects in the share page and the
// statistics request. A viewAuth of 0 is what makes shareWork refuse in
// aWorkThatMayNotBeSharedIsRefusedForEveryTag. The content holds one image entry and two text
// entries.
LVPlaySliderModel publishedWork(qint64 viewAuth = 1, qint64 playMode = 0)
{
    LVPlaySliderModel work;
    work._id = 1001;
    work.user_id = 10001;
    work.title = QStringLiteral("西溪的秋天");
    work.user_name = QStringLiteral("林摄影");
    work.view_auth = viewAuth;
    work.play_mode = playMode;
    work.content = QJsonArray{QJsonObject{{"type", "img"}, {"url", "http://i/1.jpg"}},
                              QJsonObject{{"type", "text"}, {"content", "银杏叶落满小径"}},
                              QJsonObject{{"type", "text"}, {"content", "second text"}}};
    return work;
}

} // namespace

// Each test gets a fresh app, root controller and temporary photo library from init, which cleanup
// tears down. The player is reached through present and startShow, and all touches go through
// window coordinates so the hit testing of turned views is exercised too.
class TestPlayer : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestApp> m_app;
    // Holds the JPEGs that libraryPhoto writes; it is kept until cleanup so the assets stay
    // readable while the player loads them.
    std::unique_ptr<QTemporaryDir> m_library;
    ViewController *m_root = nullptr;
    // A QPointer, so closingStopsEverythingAndTellsTheOpenerOnce can check that the player was
    // destroyed.
    QPointer<LVPlayingViewController> m_player;
    // Set by the factory installed in init to the most recently made music player; it goes null
    // once that player is deleted.
    QPointer<SilentMusicPlayer> m_music;
    // Counts the music players the factory made; reset in init and before a second presentation in
    // the same test.
    int m_musicMade = 0;
    // Incremented by the playingControllerDismiss callback set in present; closing must leave it
    // at exactly 1.
    int m_dismissCalls = 0;

    // The file name is built from the size and the colour's hex digits, so different photos in one
    // test get distinct paths. For example, 300 x 400 in QColor(200, 120, 60) gives
    // "p300x400-c8783c.jpg". The same size and colour reuse, and overwrite, the same file.
    QORCloudPhotoCellModelPtr libraryPhoto(const QSize &size, const QColor &colour)
    {
        const QString path = m_library->filePath(QStringLiteral("p%1x%2-%3.jpg").arg(size.width()).arg(size.height()).arg(colour.name().mid(1)));
        picture(size, colour).save(path, "JPEG", 85);
        return QORCloudPhotoCellModel::initWithALAsset(PhotoAsset::fromFile(path, m_library->path()), true);
    }

    // A player made as the work preview or the work form makes it, presented over the root.
    LVPlayingViewController *present(const QList<QORCloudPhotoCellModelPtr> &slides, quint64 playingType,
                                     const QString &music = QStringLiteral("http://music.test/a.mp3"),
                                     quint64 orientation = 0, std::shared_ptr<LVPlaySliderModel> work = {})
    {
        // Every public field is set before presentViewController, so the player already has them
        // when it appears. processEvents then lets the presentation run.
        auto *player = new LVPlayingViewController;
        player->slides = slides;
        player->playingType = playingType;
        player->back_music_url_string = music;
        player->kOrientation = orientation;
        // Only a playingType of 1 gets a work model: the one passed in, or publishedWork() by
        // default. Any other type leaves viewModel null.
        player->viewModel = playingType == 1 ? (work ? work : std::make_shared<LVPlaySliderModel>(publishedWork()))
                                             : nullptr;
        player->playingControllerDismiss = [this] { ++m_dismissCalls; };
        m_player = player;
        m_root->presentViewController(player, true);
        m_app->processEvents();
        return player;
    }

    // Starts the show: the two seconds of waiting, then the first photo.
    bool startShow(int images = 1)
    {
        // Moves the test clock exactly to the load delay, then waits until at least `images`
        // slides are decoded. It returns false if waitFor gives up first, which the callers turn
        // into a failed QVERIFY.
        m_app->advance(LVPlayingViewController::loadDelayMs);
        return m_app->waitFor([&] { return m_player && m_player->imageArr().size() >= images; });
    }

    // Where a widget on the stage or on a turned panel shows in the window.
    QPoint windowPointOf(QWidget *widget)
    {
        // Half a pixel is added to the integer centre so the point falls in the middle of the
        // centre pixel, which keeps rounding after a turned mapping from landing on a neighbouring
        // pixel.
        QWidget *top = widget->window();
        const QPointF inTop = widget->mapTo(top, QPointF(widget->rect().center()) + QPointF(0.5, 0.5));
        QGraphicsProxyWidget *proxy = top->graphicsProxyWidget();
        // A widget that is not embedded in a graphics scene maps straight into the app window.
        if (!proxy)
            return widget->mapTo(m_app->window(), widget->rect().center());
        // For an embedded widget the point goes from the proxy to the scene, from the scene to the
        // first view, then from that view's viewport into the window. This lets a tap land where a
        // quarter-turned widget actually shows.
        auto *view = qobject_cast<QGraphicsView *>(proxy->scene()->views().value(0));
        const QPoint inView = view->mapFromScene(proxy->mapToScene(inTop));
        return view->viewport()->mapTo(m_app->window(), inView);
    }

    // A press and a release at the same point, with no clock advance in between.
    void tapAt(QPoint point)
    {
        m_app->press(point);
        m_app->release(point);
    }
    void tapWidget(QWidget *widget) { tapAt(windowPointOf(widget)); }
    // A tap on the slides, away from every button.
    void tapSlides() { tapAt(QPoint(m_app->window()->width() / 2, m_app->window()->height() - 40)); }

    // Scans the window's overlays for a visible TurnedView whose content is the share panel. It
    // returns null once the panel is hidden or gone, which the tests use to confirm a dismissal.
    QORFilemShareView *sharePanel() const
    {
        for (QWidget *overlay : m_app->window()->overlays())
            if (auto *host = qobject_cast<TurnedView *>(overlay); host && host->isVisible())
                if (auto *panel = qobject_cast<QORFilemShareView *>(host->content()))
                    return panel;
        return nullptr;
    }

    // landscapeTurnsTheWholeStage resets the app and calls this again to get a 320 x 568 screen
    // with a new root.
    void makeApp(const QSize &screen)
    {
        m_app = std::make_unique<TestApp>(screen);
        m_root = new ViewController;
        m_app->setRoot(m_root);
    }

private slots:
    // Every music player the code creates comes from the factory installed here, so it is a
    // SilentMusicPlayer that is counted and recorded. Resetting ShareClient keeps posts from
    // earlier tests out of this one.
    void init()
    {
        makeApp(QSize(375, 667));
        m_library = std::make_unique<QTemporaryDir>();
        m_musicMade = 0;
        m_dismissCalls = 0;
        MusicPlayer::setFactory([this](const QUrl &url, QObject *parent) {
            ++m_musicMade;
            auto *music = new SilentMusicPlayer(url, parent);
            m_music = music;
            return music;
        });
        ShareClient::_reset();
    }
    // The factory, whose lambda captures this, is cleared first. The app, and with it the player,
    // goes before the library directory that held its photos.
    void cleanup()
    {
        MusicPlayer::setFactory({});
        m_app.reset();
        m_library.reset();
    }

    // The first slide is remote and its reply is delayed 400 ms; the second is a local file. The
    // test checks that nothing is requested or played before the load delay, that slides are
    // stored in arrival order, and that slides change every 3000 ms.
    void nothingLoadsBeforeTwoSecondsAndTheFirstArrivalPlaysFirst()
    {
        // The first slide must be downloaded and comes late; the library photo behind it is there at once.
        const QString path = QStringLiteral("demo/works/late.jpg");
        StandinReply late = StandinReply::raw(jpeg(picture(QSize(900, 600), Qt::darkBlue)), "image/jpeg");
        late.delayMs = 400;
        m_app->server().queueReply(path, late);
        const QString url = m_app->server().baseUrl().resolved(QUrl(path)).toString();
        present({QORCloudPhotoCellModel::initWithImageURLString(url, true),
                 libraryPhoto(QSize(300, 400), QColor(200, 120, 60))},
                1);
        QVERIFY(m_player->filmLoader() && m_player->filmLoader()->isRunning());
        QVERIFY(m_player->prefersStatusBarHidden());
        m_app->screenshot(QStringLiteral("player-loader"));

        // Stops 10 ms short of the delay; the real 100 ms wait gives any early work a chance to
        // show before asserting that nothing started.
        m_app->advance(LVPlayingViewController::loadDelayMs - 10);
        QTest::qWait(100);
        QVERIFY(m_player->imageArr().isEmpty());
        QCOMPARE(m_app->server().requestsTo(path).size(), 0);
        QVERIFY(!m_player->isPlaying());

        // The last 10 ms reach the load delay exactly.
        m_app->advance(10);
        QVERIFY(m_app->waitFor([&] { return m_player->imageArr().size() == 1; }));
        // The 300 x 400 library photo is stored first even though it is second in the slide list,
        // because it arrived before the delayed download.
        QCOMPARE(m_player->imageArr().first().value<QORSlideImage>().naturalSize, QSize(300, 400));
        QVERIFY(m_player->isPlaying());
        QCOMPARE(m_player->imageView()->image().size(),
                 m_player->imageArr().first().value<QORSlideImage>().image.size());
        m_app->processEvents();
        QVERIFY(!m_player->filmLoader());   // hidden and gone
        // The overlays: the light first (it flickers from the next slide on), then the vignette.
        const auto overlays = m_player->imageView()->sublayers();
        QCOMPARE(overlays.size(), 2);
        QCOMPARE(overlays.at(0), m_player->imageViewMaskView());
        QCOMPARE(overlays.at(1), m_player->darkCorner());
        QVERIFY(!m_player->imageViewMaskView()->image().isNull());
        QVERIFY(!m_player->darkCorner()->image().isNull());

        QVERIFY(m_app->waitFor([&] { return m_player->imageArr().size() == 2; }));
        QCOMPARE(m_player->imageArr().at(1).value<QORSlideImage>().naturalSize, QSize(900, 600));
        // The vignette's frame is kept to show it stays put across a slide change. The light
        // overlay instead gets an overlay animation and fills the image view.
        const QRectF firstFrame = m_player->darkCorner()->frame();
        // One slide lasts 3000 ms, so the index moves from 0 to 1.
        m_app->advance(3000);
        QCOMPARE(m_player->playingCurrentIndex(), 1);
        QVERIFY(m_player->imageViewMaskView()->animationForKey(QORPlayingAnimation::overlayAnimationKey()));
        QCOMPARE(m_player->imageViewMaskView()->frame(), m_player->imageView()->bounds());
        QCOMPARE(m_player->darkCorner()->frame(), firstFrame);
        m_app->advance(1500);
        m_app->screenshot(QStringLiteral("player-portrait-midslide"));
        // 1500 + 1500 ms completes the second slide, and with two images the index wraps back to
        // 0.
        m_app->advance(1500);
        QCOMPARE(m_player->playingCurrentIndex(), 0);
    }

    // With one image the index stays 0 after 3000 ms, but the single animation key now holds a
    // different animation object.
    void aSingleImageReplaysWithANewAnimationEveryThreeSeconds()
    {
        present({libraryPhoto(QSize(640, 480), Qt::darkGreen)}, 0);
        QVERIFY(startShow());
        const auto layer = m_player->imageView();
        QCOMPARE(layer->animationKeys().size(), 1);
        const auto first = layer->animationForKey(layer->animationKeys().first());
        m_app->advance(3000);
        QCOMPARE(m_player->playingCurrentIndex(), 0);
        QCOMPARE(layer->animationKeys().size(), 1);
        QVERIFY(layer->animationForKey(layer->animationKeys().first()) != first);
    }

    void noPhotoKeepsTheLoaderAndAZeroSizedOneIsNotStored()
    {
        // A file that is not an image, registered as a library asset, so decoding fails.
        const QString broken = m_library->filePath(QStringLiteral("broken.jpg"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();
        present({QORCloudPhotoCellModel::initWithALAsset(PhotoAsset::fromFile(broken, m_library->path()), true)}, 1);
        m_app->advance(LVPlayingViewController::loadDelayMs);
        // A real 200 ms wait plus event processing give the failed load time to finish. Then no
        // slide is stored, nothing plays, the loader keeps running, and m_music is null, so no
        // music player exists.
        QTest::qWait(200);
        m_app->processEvents();
        QVERIFY(m_player->imageArr().isEmpty());
        QVERIFY(!m_player->isPlaying());
        QVERIFY(m_player->filmLoader() && m_player->filmLoader()->isRunning());
        QVERIFY(!m_music);
    }

    // Presenting and dismissing another controller over the player makes it appear a second time.
    // It shows no loader, and one more load delay still leaves exactly one slide.
    void aSecondAppearanceNeitherLoadsAgainNorShowsALoader()
    {
        present({libraryPhoto(QSize(640, 480), Qt::darkRed)}, 1);
        QVERIFY(startShow());
        auto *over = new ViewController;
        m_player->presentViewController(over, false);
        m_app->processEvents();
        over->dismissViewController(false);
        m_app->processEvents();
        QCOMPARE(m_player->appearance(), ViewController::Appearance::Appeared);
        QVERIFY(!m_player->filmLoader());
        m_app->advance(LVPlayingViewController::loadDelayMs);
        QTest::qWait(200);
        m_app->processEvents();
        QCOMPARE(m_player->imageArr().size(), 1);
    }

    // The loader is built directly on a plain host widget. Each step moves the green ball up by
    // 0.5 from 0 and the blue one down from 100. After 200 steps green stands at 200 x 0.5 = 100.
    void theLoaderRunsHalfAPointEveryHundredthOfASecond()
    {
        QWidget host;
        host.resize(320, 568);
        auto *loader = new LVFilmLoader(&host, host.rect());
        loader->show();
        QCOMPARE(loader->parentWidget(), &host);
        m_app->advance(LVFilmLoader::stepMs);
        QCOMPARE(loader->greenX(), 0.5);
        QCOMPARE(loader->blueX(), 99.5);
        m_app->advance(199 * LVFilmLoader::stepMs);
        QCOMPARE(loader->greenX(), 100.0);
        QVERIFY(loader->runsGreenRight());
        // The next step still moves the green ball on, then both turn round.
        m_app->advance(LVFilmLoader::stepMs);
        QVERIFY(!loader->runsGreenRight());
        m_app->advance(LVFilmLoader::stepMs);
        QCOMPARE(loader->greenX(), 100.0);
        QPointer<LVFilmLoader> gone(loader);
        // Hiding stops the loader's timer, and event processing then deletes it, which nulls the
        // QPointer.
        loader->hide();
        QVERIFY(!loader->isRunning());
        m_app->processEvents();
        QVERIFY(!gone);
    }

    // The music player is created and playing once the show starts. It adds no time observer and
    // seeks nothing until its status turns ReadyToPlay, after which exactly one observer exists.
    void musicObservesOnlyOnceTheItemIsReady()
    {
        present({libraryPhoto(QSize(640, 480), Qt::gray)}, 0);
        QVERIFY(startShow());
        QVERIFY(m_music);
        QCOMPARE(m_music->url(), QUrl(QStringLiteral("http://music.test/a.mp3")));
        QVERIFY(m_music->isPlaying());
        QCOMPARE(m_music->timeObserverCount(), 0);
        m_app->advance(3000);
        QCOMPARE(m_music->seekCount(), 0);
        m_music->setDurationSeconds(6);
        m_music->setStatus(MusicPlayer::Status::ReadyToPlay);
        QCOMPARE(m_music->timeObserverCount(), 1);
    }

    // Each row gives the track length, the position when it becomes ready, and the cumulative seek
    // count expected after each successive music tick. A length under a second seeks on every
    // tick, while a length of 0 is treated as unknown and never seeks.
    void musicLoopsByItsWholeSeconds_data()
    {
        QTest::addColumn<double>("duration");
        QTest::addColumn<qint64>("startMs");
        QTest::addColumn<QList<int>>("seeksAfterTicks");
        QTest::newRow("a track under a second seeks on every tick") << 0.4 << qint64(0) << QList<int>{1, 2, 3};
        QTest::newRow("185.6 s seeks when the whole second reaches 185")
            << 185.6 << qint64(183500) << QList<int>{0, 1, 1};
        QTest::newRow("6 s, the demo music") << 6.0 << qint64(0) << QList<int>{0, 0, 0, 0, 0, 1, 1};
        QTest::newRow("a length not known yet never seeks") << 0.0 << qint64(0) << QList<int>{0, 0, 0};
    }
    // The counts are cumulative totals. The final check shows that looping seeks back without
    // stopping playback.
    void musicLoopsByItsWholeSeconds()
    {
        QFETCH(double, duration);
        QFETCH(qint64, startMs);
        QFETCH(QList<int>, seeksAfterTicks);
        present({libraryPhoto(QSize(640, 480), Qt::gray)}, 0);
        QVERIFY(startShow());
        m_music->setDurationSeconds(duration);
        m_music->setStatus(MusicPlayer::Status::ReadyToPlay);
        m_music->setCurrentTimeMs(startMs);
        for (int i = 0; i < seeksAfterTicks.size(); ++i) {
            m_app->advance(LVPlayingViewController::musicTickMs);
            QCOMPARE(m_music->seekCount(), seeksAfterTicks.at(i));
        }
        QVERIFY(m_music->isPlaying());
    }

    // A Failed item gets no observer and no seeks over 5 s. After closing, the player is presented
    // again with an empty music string: the show still plays, the factory is never called, and the
    // player keeps no music player.
    void aFailedItemNeverLoopsAndNoUrlPlaysInSilence()
    {
        present({libraryPhoto(QSize(640, 480), Qt::gray)}, 0);
        QVERIFY(startShow());
        m_music->setStatus(MusicPlayer::Status::Failed);
        m_app->advance(5000);
        QCOMPARE(m_music->timeObserverCount(), 0);
        QCOMPARE(m_music->seekCount(), 0);

        m_player->dismissViewController(false);
        m_app->processEvents();
        // Reset so that only the second presentation is counted.
        m_musicMade = 0;
        present({libraryPhoto(QSize(640, 480), Qt::gray)}, 0, QString());
        QVERIFY(startShow());
        QVERIFY(m_player->isPlaying());
        QCOMPARE(m_musicMade, 0);
        QVERIFY(!m_player->musicPlayer());
    }

    // Music from the server plays only from the web: any other address is never read, and the show goes on silent.
    void musicOnlyFromTheWeb_data()
    {
        QTest::addColumn<QString>("music");
        QTest::newRow("a file") << "file:///etc/passwd";
        QTest::newRow("another scheme") << "lumvaneverify://music";
        QTest::newRow("no host") << "http:///music.mp3";
    }
    // For each rejected address the factory is never called. If the player still holds a
    // MusicPlayer, it must be Failed and not playing.
    void musicOnlyFromTheWeb()
    {
        QFETCH(QString, music);
        present({libraryPhoto(QSize(640, 480), Qt::gray)}, 0, music);
        QVERIFY(startShow());
        QVERIFY(m_player->isPlaying());
        QCOMPARE(m_musicMade, 0);
        if (MusicPlayer *player = m_player->musicPlayer()) {
            QCOMPARE(player->status(), MusicPlayer::Status::Failed);
            QVERIFY(!player->isPlaying());
        }
    }

    // Two slides, with the show 1200 ms into the first. The test checks that a tap opens the panel
    // and pauses both the slideshow and the music, that the image layer and the music position
    // stay frozen through 60 s, and that Play resumes from that exact state.
    void thePanelPausesAndPlayResumesExactlyWhereItStood()
    {
        present({libraryPhoto(QSize(640, 480), Qt::darkCyan), libraryPhoto(QSize(480, 640), Qt::darkMagenta)}, 1);
        QVERIFY(startShow(2));
        m_music->setDurationSeconds(6);
        m_music->setStatus(MusicPlayer::Status::ReadyToPlay);
        m_app->advance(1200);
        QORPlaySlideView *panel = m_player->slideView();
        QVERIFY(!panel->isShow());

        tapSlides();
        QVERIFY(panel->isShow());
        QVERIFY(m_player->isPaused());
        QVERIFY(!m_music->isPlaying());
        // A snapshot of the presentation layer and the music time at the moment of pausing,
        // compared after the long pause and again after resuming.
        const LayerState atPause = m_player->imageView()->presentation();
        const qint64 musicAtPause = m_music->currentTimeMs();
        m_app->screenshot(QStringLiteral("player-panel-open"));

        // A second tap does nothing; a long pause changes nothing.
        tapSlides();
        QVERIFY(panel->isShow());
        m_app->advance(60000);
        QCOMPARE(m_player->playingCurrentIndex(), 0);
        QCOMPARE(m_player->imageView()->presentation().opacity, atPause.opacity);
        QCOMPARE(m_player->imageView()->presentation().transform, atPause.transform);
        QCOMPARE(m_music->currentTimeMs(), musicAtPause);

        tapWidget(panel->playingButton());
        QVERIFY(!panel->isShow());
        QVERIFY(!m_player->isPaused());
        QVERIFY(m_music->isPlaying());
        QCOMPARE(m_player->imageView()->presentation().opacity, atPause.opacity);
        QCOMPARE(m_player->imageView()->presentation().transform, atPause.transform);
        QCOMPARE(m_music->currentTimeMs(), musicAtPause);
        // The rest of the slide plays on: 1.8 s more ends it.
        m_app->advance(1790);
        QCOMPARE(m_player->playingCurrentIndex(), 0);
        m_app->advance(20);
        QCOMPARE(m_player->playingCurrentIndex(), 1);
    }

    void shareOnAHiddenPanelOpensItFirst()
    {
        present({libraryPhoto(QSize(640, 480), Qt::darkCyan)}, 1);
        QVERIFY(startShow());
        QORPlaySlideView *panel = m_player->slideView();
        int calls = 0;
        // The assertion inside the callback proves the panel was already shown when share ran.
        panel->share = [&] {
            ++calls;
            QVERIFY(panel->isShow());
        };
        // The share button is transparent to touches while hidden: a tap there is a tap on the slides.
        tapWidget(panel->shareButton());
        // The first tap only opened the panel and paused the show; share was not called. The
        // second tap on the same spot calls it once, and the show stays paused.
        QVERIFY(panel->isShow());
        QCOMPARE(calls, 0);
        QVERIFY(m_player->isPaused());
        tapWidget(panel->shareButton());
        QCOMPARE(calls, 1);
        QVERIFY(m_player->isPaused());
    }

    // Mode 0 is the portrait share panel. It is the full 375 x 667 screen, and its host covers the
    // window exactly.
    void theShareButtonOpensTheSharePanel()
    {
        present({libraryPhoto(QSize(640, 480), Qt::darkCyan)}, 1);
        QVERIFY(startShow());
        tapSlides();
        tapWidget(m_player->slideView()->shareButton());
        QORFilemShareView *share = sharePanel();
        QVERIFY(share);
        QCOMPARE(share->mode(), 0);
        QCOMPARE(share->size(), QSize(375, 667));
        QCOMPARE(share->host()->geometry(), m_app->window()->rect());
        m_app->screenshot(QStringLiteral("player-share-portrait"));
        // Its close control calls nothing.
        tapWidget(share->dismissButton());
        m_app->processEvents();
        // Dismissing hides the panel and posts nothing to ShareClient.
        QVERIFY(!sharePanel());
        QVERIFY(ShareClient::shared().posts().isEmpty());
    }

    // With playingType 0 the panel reports being locally created. Its nav bar sits at -barHeight,
    // a tap slides it to 0 without pausing the show, a second tap slides it back, and
    // sliderViewAnimated is never called.
    void theTrialBarSlidesInAndOutWithoutPausing()
    {
        present({libraryPhoto(QSize(640, 480), Qt::darkYellow)}, 0);
        QVERIFY(startShow());
        QORPlaySlideView *panel = m_player->slideView();
        QVERIFY(panel->isLocalCreate());
        bool asked = false;
        panel->sliderViewAnimated = [&](bool) { asked = true; };
        QCOMPARE(panel->localNavView()->y(), -QORPlaySlideView::barHeight);
        tapSlides();
        QVERIFY(panel->isShow());
        QCOMPARE(panel->localNavView()->y(), 0);
        QVERIFY(!m_player->isPaused());
        m_app->advance(1000);
        m_app->screenshot(QStringLiteral("player-trial-bar"));
        tapSlides();
        QVERIFY(!panel->isShow());
        QCOMPARE(panel->localNavView()->y(), -QORPlaySlideView::barHeight);
        QVERIFY(!asked);
    }

    void aTapDuringAnAnimationActsOnTheOldState()
    {
        present({libraryPhoto(QSize(640, 480), Qt::darkYellow)}, 0);
        QVERIFY(startShow());
        QORPlaySlideView *panel = m_player->slideView();
        // ManualAnimations puts animation time under the test's control. After 100 ms of the
        // slide-in, the panel still reports hidden.
        ManualAnimations animations;
        tapSlides();
        animations.step(100);
        QVERIFY(!panel->isShow());
        // Still counted as hidden: the second tap slides the bar in again rather than out.
        tapSlides();
        // Because the panel still counted as hidden, the second tap also slides the bar in. After
        // 400 ms more it is shown at y 0.
        animations.step(400);
        QVERIFY(panel->isShow());
        QCOMPARE(panel->localNavView()->y(), 0);
    }

    void closingStopsEverythingAndTellsTheOpenerOnce()
    {
        present({libraryPhoto(QSize(640, 480), Qt::darkBlue)}, 0);
        QVERIFY(startShow());
        // The image layer is kept in a local variable so its animations can still be checked after
        // the player is destroyed.
        const auto layer = m_player->imageView();
        m_app->advance(500);
        tapSlides();
        // The panel is opened first, 500 ms into the show, so that its close control can be
        // tapped.
        tapWidget(m_player->slideView()->localDismissButton());
        m_app->processEvents();
        QVERIFY(!m_root->presentedViewController());
        // After closing, the root presents nothing, the callback has run once, and both the music
        // player and the player are gone. 10 s later the count is still 1 and the layer has no
        // animations left.
        QCOMPARE(m_dismissCalls, 1);
        QVERIFY(!m_music);
        QVERIFY(!m_player);
        m_app->advance(10000);
        QCOMPARE(m_dismissCalls, 1);
        QVERIFY(layer->animationKeys().isEmpty());
    }

    // Tags 1 to 4 map to a platform name and a statistics type string; the wechat flag selects the
    // authorize-link form of the shared link.
    void sharingAWork_data()
    {
        QTest::addColumn<qint64>("tag");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("wechat");
        QTest::newRow("1 WeChat timeline") << qint64(1) << "wxtimeline" << "1" << true;
        QTest::newRow("2 WeChat chat") << qint64(2) << "wxsession" << "2" << true;
        QTest::newRow("3 Weibo") << qint64(3) << "sina" << "3" << false;
        QTest::newRow("4 Qzone") << qint64(4) << "qzone" << "4" << false;
    }
    // Shares a work carrying a 40 x 40 post image through the static shareWork and inspects the
    // resulting post. The WeChat link wraps the work page in an authorize link, Weibo carries the
    // page at the end of its text settings, and Qzone links the page itself. A statistics request
    // must also be sent.
    void sharingAWork()
    {
        QFETCH(qint64, tag);
        QFETCH(QString, platform);
        QFETCH(QString, type);
        QFETCH(bool, wechat);
        LVPlaySliderModel work = publishedWork();
        work.postImage = picture(QSize(40, 40), Qt::red);
        LVPlayingViewController::shareWork(work, tag);
        QVERIFY(m_app->waitFor([&] { return !ShareClient::shared().posts().isEmpty(); }));
        const ShareClient::Post post = ShareClient::shared().posts().last();
        QCOMPARE(post.platform, platform);
        if (platform != QLatin1String("sina"))   // Weibo carries its text instead of a title
            QCOMPARE(post.title, work.title);
        // Trailing slashes are stripped so joining "/plaza/work/play/1001" gives no double slash;
        // a host ending in two slashes loses both.
        QString host = AppConfig::current().customerHost.toString();
        while (host.endsWith(QLatin1Char('/')))
            host.chop(1);
        const QString page = host + QStringLiteral("/plaza/work/play/1001");
        if (wechat) {
            QVERIFY(post.link.contains(QStringLiteral("/connect/oauth2/authorize?appid=")));
            // Only the host and path prefix are percent-encoded in the expected redirect. The id
            // 1001 follows unencoded, directly before response_type.
            QVERIFY(post.link.contains(QStringLiteral("&redirect_uri=")
                                       + QString::fromLatin1(QUrl::toPercentEncoding(host + "/plaza/work/play/"))
                                       + QStringLiteral("1001&response_type=code")));
            QVERIFY(post.link.endsWith(QStringLiteral("&response_type=code&scope=snsapi_base&state=#wechat_redirect")));
        } else if (platform == QLatin1String("sina")) {
            QVERIFY(ShareClient::shared().settingsFor(platform).text.endsWith(page));
        } else {
            QCOMPARE(post.link, page);
        }
        // Weibo takes the post image; the others the scaled one, which is empty here: the logo stands in.
        if (platform == QLatin1String("sina"))
            QCOMPARE(post.image.size(), QSize(40, 40));
        else
            QVERIFY(!post.image.isNull() && post.image.size() != QSize(40, 40));
        // The statistics call is sent on its own, so the test waits for it separately and reads
        // the last request's JSON body.
        QVERIFY(m_app->waitFor([&] { return !m_app->requestsTo("api/statistics/user/work/p/app/share").isEmpty(); }));
        const QJsonObject sent = m_app->requestsTo("api/statistics/user/work/p/app/share").last().json.toObject();
        QCOMPARE(sent.value("work_id"), QJsonValue(1001));
        QCOMPARE(sent.value("user_id"), QJsonValue(10001));
        QCOMPARE(sent.value("type"), QJsonValue(type));
        QCOMPARE(sent.value("actor_id"), QJsonValue("-1"));
        QCOMPARE(sent.value("platform_type"), QJsonValue("1"));
    }

    void aWorkThatMayNotBeSharedIsRefusedForEveryTag()
    {
        // HUD::clear before each tag makes each toast come from that tag's call. Every tag from 1
        // to 4 must give the same refusal.
        for (qint64 tag = 1; tag <= 4; ++tag) {
            HUD::clear();
            LVPlayingViewController::shareWork(publishedWork(0), tag);
            QCOMPARE(m_app->toast(), QStringLiteral("用户不允许分享此作品"));
        }
        // After a real 100 ms wait, neither a post nor a statistics request exists.
        QTest::qWait(100);
        QVERIFY(ShareClient::shared().posts().isEmpty());
        QVERIFY(m_app->requestsTo("api/statistics/user/work/p/app/share").isEmpty());
    }

    void aPlatformButtonSharesAfterTheFade()
    {
        present({libraryPhoto(QSize(640, 480), Qt::darkCyan)}, 1);
        QVERIFY(startShow());
        tapSlides();
        tapWidget(m_player->slideView()->shareButton());
        QORFilemShareView *share = sharePanel();
        QVERIFY(share);
        ManualAnimations animations;
        // Button 3 is Weibo, matching tag 3 in sharingAWork_data. No post exists after 290 ms of
        // stepped animation, and one arrives once 310 ms have passed.
        tapWidget(share->platformButton(3));
        animations.step(290);
        QVERIFY(ShareClient::shared().posts().isEmpty());
        animations.step(20);
        QVERIFY(m_app->waitFor([&] { return !ShareClient::shared().posts().isEmpty(); }));
        QCOMPARE(ShareClient::shared().posts().last().platform, QStringLiteral("sina"));
    }

    // Orientation 1 and a work with play_mode 1 turn the stage a quarter. The slide view and the
    // stage both measure 568 x 320 on the 320 x 568 screen.
    void landscapeTurnsTheWholeStage()
    {
        // The small screen, where the turned stage is 568 x 320.
        m_app.reset();
        makeApp(QSize(320, 568));
        auto work = std::make_shared<LVPlaySliderModel>(publishedWork(1, 1));
        present({libraryPhoto(QSize(4000, 3000), QColor(90, 140, 200))}, 1, QStringLiteral("http://music.test/a.mp3"),
                1, work);
        QVERIFY(startShow());
        QCOMPARE(m_player->slideView()->size(), QSize(568, 320));
        QVERIFY(m_player->stage()->isQuarterTurned());
        QCOMPARE(m_player->stage()->stageSize(), QSizeF(568, 320));
        // Fitted against 568 x 320, covering it: 568 x 426.
        QCOMPARE(m_player->imageSizeArr().first(), QSizeF(568, 426));
        m_app->advance(1500);
        m_app->screenshot(QStringLiteral("player-landscape-midslide"));

        // The panel's top-left corner shows at the window's top right, turned.
        tapSlides();
        QVERIFY(m_player->slideView()->isShow());
        m_app->screenshot(QStringLiteral("player-landscape-panel-open"));
        tapWidget(m_player->slideView()->shareButton());
        QORFilemShareView *share = sharePanel();
        QVERIFY(share);
        QCOMPARE(share->mode(), 1);
        QCOMPARE(share->size(), QSize(568, 320));
        QCOMPARE(share->host()->geometry(), m_app->window()->rect());
        QVERIFY(share->host()->isQuarterTurned());
        // The content origin maps to the window's top-right (320, 0), and its far corner (568,
        // 320) maps to the bottom-left (0, 568): the content is turned clockwise.
        QCOMPARE(share->host()->mapFromContent(QPointF(0, 0)), QPoint(320, 0));
        QCOMPARE(share->host()->mapFromContent(QPointF(568, 320)), QPoint(0, 568));
        // A 284 x 75 box centred in 568 x 320: (568 - 284) / 2 = 142 and (320 - 75) / 2 = 122.5,
        // which becomes 123. The platform buttons span its whole width, from 0 to 284.
        QCOMPARE(share->middleBackView()->geometry(), QRect(142, 123, 284, 75));
        QCOMPARE(share->platformButton(1)->geometry().left(), 0);
        QCOMPARE(share->platformButton(4)->geometry().right() + 1, 284);
        // The close button is 50 x 50, 88 px in from the right edge, so x = 568 - 50 - 88 = 430,
        // and it sits at y 37.
        QCOMPARE(share->dismissButton()->geometry(), QRect(568 - 50 - 88, 37, 50, 50));
        QCOMPARE(share->titleLabel()->text(), QStringLiteral("分享"));
        m_app->screenshot(QStringLiteral("player-share-landscape"));
        // Its buttons are hit where they show.
        tapWidget(share->platformButton(2));
        QVERIFY(m_app->waitFor([&] { return !ShareClient::shared().posts().isEmpty(); }));
        QCOMPARE(ShareClient::shared().posts().last().platform, QStringLiteral("wxsession"));
    }
};

// QTEST_MAIN creates the application and runs each private slot, calling init before and cleanup
// after every test and feeding each test's rows from its _data slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestPlayer)
#include "tst_player.moc"
