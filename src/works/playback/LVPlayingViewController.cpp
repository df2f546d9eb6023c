/*
 * Plays a work's photos full screen as a slideshow with looping music and a share panel. loadView
 * builds a root whose resizes keep the stage filling it; viewDidLoad sizes and turns the stage and
 * adds the image layer and the slide panel; viewDidAppear shows a loader and starts loading after
 * loadDelayMs. Each arriving photo is appended with its size, the first one starts the slides,
 * overlays and music, and each slide's animation end moves on to the next photo, wrapping to the
 * first. pause and resume freeze and continue the layer clock and the music; close stops
 * everything once and dismisses.
 */
#include "works/playback/LVPlayingViewController.h"

#include "frame/LVGlobalHelper.h"
#include "frame/LVUserSession.h"
#include "platform/keylayers.h"
#include "platform/background.h"
#include "platform/bundle.h"
#include "platform/clock.h"
#include "platform/hud.h"
#include "platform/image.h"
#include "platform/layerstage.h"
#include "platform/musicplayer.h"
#include "platform/share.h"
#include "platform/window.h"
#include "works/authoring/QORWorkShareLink.h"
#include "works/playback/QORFilemShareView.h"
#include "works/playback/QORPlayHelper.h"
#include "works/playback/QORPlaySlideView.h"
#include "works/playback/QORPlayingAnimation.h"

#include <QJsonObject>
#include <QResizeEvent>
#include <cmath>

namespace {

// The player's root view: the stage fills it, whatever size the window gives it.
class PlayerRootView : public QWidget
{
public:
    using QWidget::QWidget;
    // Set by loadView after the stage is made; null before that, which resizeEvent checks for.
    LayerStage *stage = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (stage)
            stage->setGeometry(rect());
    }
};

// A missing resource gives a null image instead of loading from an empty path.
QImage bundleImage(const QString &name, const QString &type)
{
    const QString path = Bundle::pathForResource(name, type);
    return path.isEmpty() ? QImage() : QImage(path);
}

} // namespace

LVPlayingViewController::LVPlayingViewController(QObject *parent)
    : ViewController(parent)
{
    setModalPresentationStyle(PresentationStyle::FullScreen);
}

LVPlayingViewController::~LVPlayingViewController()
{
    // m_musicPlayer is a QPointer that close() clears after scheduling deletion, so the player is
    // deleted here only when close never ran.
    if (m_musicPlayer) {
        m_musicPlayer->pause();
        delete m_musicPlayer;
    }
}

void LVPlayingViewController::loadView()
{
    auto *root = new PlayerRootView;
    root->setObjectName(QStringLiteral("LVPlayingView"));
    fillBackground(root, Qt::black);
    // The root starts at the screen's size so the stage made next has a real size before any
    // resize arrives.
    root->resize(Screen::size());
    m_stage = new LayerStage(root);
    m_stage->setObjectName(QStringLiteral("playerStage"));
    // Linked only now, so every later resize of the root lays the stage out again.
    root->stage = m_stage;
    setView(root);
}

void LVPlayingViewController::viewDidLoad()
{
    // Starts from an empty photo list; imageDidArrive fills m_imageArr and m_imageSizeArr in step.
    m_playingCurrentIndex = 0;
    m_isPlaying = false;
    m_imageArr.clear();
    m_imageSizeArr.clear();

    const QSizeF stageSize = QORPlayHelper::stageSize(kOrientation);
    m_stage->setStageSize(stageSize);
    // In landscape the whole stage turns a quarter, to be read with the phone on its side.
    m_stage->setQuarterTurned(kOrientation == 1);
    // The stage fills the root at once; later changes come through PlayerRootView::resizeEvent.
    m_stage->setGeometry(view()->rect());

    m_imageView = ImageLayer::create();
    m_imageView->setFrame(QRectF(QPointF(), stageSize));
    // With adaptScreenSize the photo covers the layer and may be cropped, otherwise it fits whole
    // inside it.
    m_imageView->setGravity(adaptScreenSize ? ImageLayer::Gravity::ResizeAspectFill
                                            : ImageLayer::Gravity::ResizeAspect);
    m_imageView->setContentsScale(Screen::scale());
    m_stage->rootLayer()->addSublayer(m_imageView);

    // Widgets over the slides share one clear top widget of the stage's size, turned with it.
    m_contentView = new QWidget;
    m_contentView->setObjectName(QStringLiteral("playerContentView"));
    m_contentView->setAttribute(Qt::WA_TranslucentBackground);
    m_contentView->setAttribute(Qt::WA_NoSystemBackground);
    m_contentView->resize(stageSize.toSize());
    m_stage->addWidget(m_contentView);

    // A trial play (playingType 0) marks the panel as a local creation.
    m_slideView = new QORPlaySlideView(kOrientation, m_contentView);
    m_slideView->setIsLocalCreate(playingType == 0);
    m_slideView->setModel(viewModel);
    // Each callback holds a QPointer, so a panel that outlives the controller does nothing instead
    // of reaching a deleted object.
    QPointer<LVPlayingViewController> self(this);
    m_slideView->sliderViewAnimated = [self](bool resumes) {
        if (!self)
            return;
        if (resumes)
            self->resume();
        else
            self->pause();
    };
    m_slideView->dismiss = [self] {
        if (self)
            self->close();
    };
    m_slideView->share = [self] {
        if (self)
            self->share();
    };
    m_slideView->show();
    // Escape closes the player as its "^" does.
    KeyLayers::Keys keys;
    keys.cancel = [self] {
        if (self)
            self->close();
    };
    KeyLayers::holdWhileShown(view(), std::move(keys));
}

void LVPlayingViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // Once per player: appearing again after a screen over it has closed neither reloads nor shows a loader.
    if (m_loadingStarted)
        return;
    // Set before anything is scheduled, so a second appearance returns above instead of loading
    // twice.
    m_loadingStarted = true;
    m_filmLoader = new LVFilmLoader(m_contentView, m_contentView->rect());
    m_filmLoader->show();
    // startLoading runs loadDelayMs (2000 ms) later, while the loader is shown.
    Clock::schedule(loadDelayMs, this, [this] { startLoading(); });
}

void LVPlayingViewController::startLoading()
{
    QPointer<LVPlayingViewController> self(this);
    // The callback may run after the player is gone, hence the QPointer check; each image
    // delivered goes to imageDidArrive.
    QORPlayHelper::getImageWithModels(
        slides, adaptScreenSize,
        [self](const QVariant &image) {
            if (self)
                self->imageDidArrive(image);
        },
        kOrientation);
}

void LVPlayingViewController::imageDidArrive(const QVariant &image)
{
    // Photos arriving after close, and invalid ones, are dropped.
    if (m_closing || !image.isValid())
        return;
    // The size is computed for a one-photo list; an empty result gives a default QSizeF, which the
    // next check rejects.
    const QSizeF size = QORPlayHelper::getImageSizeWithImageArr({image}, adaptScreenSize, kOrientation).value(0);
    if (size.width() <= 0 || size.height() <= 0)
        return;
    // Both lists grow together only here, so index i of the photo and of its size always match.
    m_imageArr.append(image);
    m_imageSizeArr.append(size);
    // Photos after the first only join the loop; the running chain of slides reaches them when it
    // wraps.
    if (m_isPlaying)
        return;
    m_isPlaying = true;
    playCurrentSlide();
    // Made after the first slide has set the layer's frame, so the overlays take that frame.
    makeOverlays();
    startMusic();
    if (m_filmLoader)
        m_filmLoader->hide();
}

void LVPlayingViewController::playCurrentSlide()
{
    // Nothing to show until a photo has arrived.
    if (m_imageArr.isEmpty())
        return;
    if (m_playingCurrentIndex < 0 || m_playingCurrentIndex >= m_imageArr.size())
        m_playingCurrentIndex = 0;
    const auto index = qsizetype(m_playingCurrentIndex);
    QORPlayHelper::setImageObject(m_imageArr.at(index), m_imageView.get());
    // Each slide starts from an identity transform and a frame of its own photo's size.
    m_imageView->setTransform(QMatrix4x4());
    m_imageView->setFrame(QRectF(QPointF(), m_imageSizeArr.at(index)));
    if (m_imageViewMaskView)
        m_imageViewMaskView->setFrame(m_imageView->bounds());
    // The animator is made once; every slide's animation end calls nextSlide through it.
    if (!m_animator) {
        m_animator = QORPlayingAnimation::create();
        QPointer<LVPlayingViewController> self(this);
        m_animator->singleAnimationDidStop = [self] {
            if (self)
                self->nextSlide();
        };
    }
    m_animator->showViewWithAnimation(m_imageView, kOrientation, adaptScreenSize);
}

void LVPlayingViewController::nextSlide()
{
    // close() removes the running animations and a stop may still arrive; this check keeps it from
    // starting another slide.
    if (m_closing)
        return;
    ++m_playingCurrentIndex;
    // With three photos, index 2 moves to 3 and wraps to 0; photos that arrived meanwhile widen
    // the loop.
    if (m_playingCurrentIndex >= m_imageSizeArr.size())
        m_playingCurrentIndex = 0;
    playCurrentSlide();
}

void LVPlayingViewController::makeOverlays()
{
    // Each overlay stretches to its frame and carries overlayTag.
    auto overlay = [](const QImage &image) {
        auto layer = ImageLayer::create();
        layer->setImage(image);
        layer->setGravity(ImageLayer::Gravity::Resize);
        layer->setTag(QORPlayingAnimation::overlayTag);
        return layer;
    };
    // The light first, so the driver finds it and makes it flicker; the vignette keeps the first slide's frame.
    m_imageViewMaskView = overlay(bundleImage(QStringLiteral("sunshine"), QStringLiteral("png")));
    m_imageViewMaskView->setFrame(m_imageView->bounds());
    // Added as sublayers of the image layer, so they move and turn with the slide.
    m_imageView->addSublayer(m_imageViewMaskView);
    m_darkCorner = overlay(bundleImage(QStringLiteral("darkCorner"), QStringLiteral("png")));
    m_darkCorner->setFrame(m_imageView->bounds());
    m_imageView->addSublayer(m_darkCorner);
}

void LVPlayingViewController::startMusic()
{
    // A blank URL plays in silence, and a player already made is never made twice.
    if (back_music_url_string.trimmed().isEmpty() || m_musicPlayer)
        return;
    m_musicPlayer = MusicPlayer::create(QUrl(back_music_url_string.trimmed()), this);
    QPointer<LVPlayingViewController> self(this);
    // The periodic tick is installed once, when the player reports ReadyToPlay; a second ready
    // status finds m_musicObserver set and returns.
    auto observeWhenReady = [self](MusicPlayer::Status status) {
        if (!self || !self->m_musicPlayer || status != MusicPlayer::Status::ReadyToPlay || self->m_musicObserver)
            return;
        self->m_musicObserver = self->m_musicPlayer->addPeriodicTimeObserver(musicTickMs, [self] {
            if (self)
                self->musicTick();
        });
    };
    connect(m_musicPlayer, &MusicPlayer::statusChanged, this, observeWhenReady);
    // Music that becomes ready while the show is paused stays silent until resume() plays it.
    if (!m_paused)
        m_musicPlayer->play();
    // Also checked at once, for a player that is already ready when it is created.
    observeWhenReady(m_musicPlayer->status());
}

void LVPlayingViewController::musicTick()
{
    // While paused or closing the tick still rewinds the music but does not restart it.
    loopMusicTick(m_musicPlayer, !m_paused && !m_closing);
}

void LVPlayingViewController::loopMusicTick(MusicPlayer *music, bool keepPlaying)
{
    if (!music)
        return;
    // A piece whose length is not known yet (or never, as a stream) has no end to loop from.
    const double seconds = music->durationSeconds();
    // Written as a negation so a NaN duration also returns.
    if (!(seconds > 0))
        return;
    // Whole seconds played against the whole seconds of the piece: from its last second on, back to the start.
    const qint64 played = music->currentTimeMs() / 1000;
    const auto duration = qint64(std::floor(float(seconds)));
    // A 30.7 s piece gives duration 30; at 30 000 ms played, 30 >= 30 rewinds it, so the last
    // partial second is not played.
    if (played >= duration) {
        music->seekToZero();
        if (keepPlaying)
            music->play();
    }
}

void LVPlayingViewController::pause()
{
    if (m_paused || !m_imageView)
        return;
    m_paused = true;
    // The layer's current local time becomes its time offset at speed 0, holding the slide at that
    // instant.
    const double t = m_imageView->localTime();
    m_imageView->setSpeed(0);
    m_imageView->setTimeOffset(t);
    if (m_musicPlayer)
        m_musicPlayer->pause();
}

void LVPlayingViewController::resume()
{
    if (!m_paused || !m_imageView)
        return;
    m_paused = false;
    const double paused = m_imageView->timeOffset();
    m_imageView->setSpeed(1);
    m_imageView->setTimeOffset(0);
    // Begin time goes to zero first so localTime reads the unshifted clock; then, frozen at 1.2 s
    // with the clock at 5.0 s, begin 3.8 s lets the slide continue from 1.2 s.
    m_imageView->setBeginTime(0);
    m_imageView->setBeginTime(m_imageView->localTime() - paused);
    if (m_musicPlayer && !m_closing)
        m_musicPlayer->play();
}

void LVPlayingViewController::close()
{
    if (m_closing)
        return;
    // Set before the animations are removed, so a stop that arrives from them finds the player
    // closing in nextSlide.
    m_closing = true;
    if (m_imageView)
        m_imageView->removeAllAnimations();
    if (m_musicPlayer) {
        m_musicPlayer->pause();
        // The observer is removed and the pointer cleared before the deletion, so musicTick and
        // the destructor no longer reach this player.
        if (m_musicObserver)
            m_musicPlayer->removeTimeObserver(m_musicObserver);
        m_musicObserver = 0;
        m_musicPlayer->deleteLater();
        m_musicPlayer = nullptr;
    }
    // The callback is copied so the completion does not touch this controller after the dismissal.
    auto closed = playingControllerDismiss;
    dismissViewController(true, [closed] {
        if (closed)
            closed();
    });
}

void LVPlayingViewController::share()
{
    // A trial play has no work header and so nothing to share.
    if (!viewModel)
        return;
    // The work is copied into the panel's callback, so sharing still works after the player has
    // closed.
    const LVPlaySliderModel work = *viewModel;
    auto *panel = new QORFilemShareView(work.play_mode == 1 ? 1 : 0);
    panel->didClickedSharePlatormBtn = [work](qint64 tag) { shareWork(work, tag); };
    panel->show();
}

void LVPlayingViewController::shareWork(const LVPlaySliderModel &work, qint64 tag, bool workIdAsText)
{
    // A work whose view_auth is not 1 only shows a notice and is not shared.
    if (work.view_auth != 1) {
        HUD::showInfo(QStringLiteral("用户不允许分享此作品"));
        return;
    }
    QString platform;
    QString type;
    // The tag chooses both the share platform and the statistics "type", which equals the tag; any
    // other tag shares nothing.
    switch (tag) {
    case 1:
        platform = QLatin1String(ShareClient::WechatTimeline);
        type = QStringLiteral("1");
        break;
    case 2:
        platform = QLatin1String(ShareClient::WechatSession);
        type = QStringLiteral("2");
        break;
    case 3:
        platform = QLatin1String(ShareClient::Sina);
        type = QStringLiteral("3");
        break;
    case 4:
        platform = QLatin1String(ShareClient::Qzone);
        type = QStringLiteral("4");
        break;
    default:
        return;   // not a button of the panel
    }
    const QString link = QORWorkShareLink::linkForPlatform(platform, QString::number(work._id), true);
    // Weibo gets postImage, every other platform postScaleImage; a null image falls back to the
    // bundled logo.
    QImage image = platform == QLatin1String(ShareClient::Sina) ? work.postImage : work.postScaleImage;
    if (image.isNull())
        image = Image::named(QStringLiteral("logo.png")).toImage();
    QString description;
    // The first "text" item of the content becomes the description; with none it stays empty.
    for (const QJsonValue &item : work.content) {
        const QJsonObject object = item.toObject();
        if (object.value(QStringLiteral("type")).toString() == QLatin1String("text")) {
            description = object.value(QStringLiteral("content")).toString();
            break;
        }
    }
    // actor_id is the signed-in user's id, or "-1" when nobody is signed in.
    const QJsonObject statistics{
        {QStringLiteral("work_id"),
         workIdAsText ? QJsonValue(QString::number(work._id)) : QJsonValue(double(work._id))},
        {QStringLiteral("user_id"), double(work.user_id)},
        {QStringLiteral("type"), type},
        {QStringLiteral("actor_id"), LVUserSession::isSignIn() ? LVUserSession::userId() : QStringLiteral("-1")},
        {QStringLiteral("platform_type"), QStringLiteral("1")},
    };
    LVGlobalHelper::shareActionWithPlatformTypes(platform, LVGlobalHelper::ShareWork, image, work.title, description,
                                                 link, statistics);
}
