/*
 * Presents a work's web play page full-screen and bridges the page to native music and sharing.
 * loadView installs a root view that keeps the web view filling it; viewDidLoad then creates the
 * web view, limits it to the play page, installs the page's functions, and shows a loader and back
 * button before loading. A finished load removes both; a failed one shows a message and dismisses
 * after failureCloseMs. The page's music calls drive one MusicPlayer created on the first
 * musicPlay, and its workOnShare opens the share panel whose tag goes to shareWork. _close and
 * _pageDidFail share m_closing, so the screen is dismissed only once.
 */
#include "works/playback/QORFilemsViewController.h"

#include "platform/appconfig.h"
#include "platform/application.h"
#include "platform/bouncingballs.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/musicplayer.h"
#include "platform/webview.h"
#include "platform/window.h"
#include "works/playback/LVPlayingViewController.h"
#include "works/playback/LVPlaySliderModel.h"
#include "works/playback/QORFilemShareView.h"

#include <QPushButton>
#include <QResizeEvent>

namespace {

// The root view: the web page fills it, whatever size the window gives it.
class FilemsRootView : public QWidget
{
public:
    using QWidget::QWidget;
    // Held as a QPointer, so a resize after the web view is gone does nothing.
    QPointer<QWidget> page;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (page)
            page->setGeometry(rect());
    }
};

} // namespace

QORFilemsViewController::QORFilemsViewController(QObject *parent)
    : LVViewController(parent)
{
    setModalPresentationStyle(PresentationStyle::FullScreen);
}

QORFilemsViewController::~QORFilemsViewController()
{
    // The player is a child of this controller (see _playMusicWithURLString). It is paused first
    // so playback stops before the player is deleted here.
    if (m_musicPlayer) {
        m_musicPlayer->pause();
        delete m_musicPlayer;
    }
}

QUrl QORFilemsViewController::playPageURL(const QJsonObject &work)
{
    // The page path is "play/" followed by the work's _id, resolved against the configured web
    // host.
    const LVPlaySliderModel model = ModelMapper::map<LVPlaySliderModel>(work);
    return AppConfig::resolve(AppConfig::current().webHost, QStringLiteral("play/%1").arg(model._id));
}

void QORFilemsViewController::loadView()
{
    auto *root = new FilemsRootView;
    root->setObjectName(QStringLiteral("QORFilemsView"));
    // This is only the starting size; resizeEvent keeps the page matching whatever size the window
    // later gives.
    root->resize(Screen::size());
    setView(root);
}

void QORFilemsViewController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    _customWidget();
}

void QORFilemsViewController::_customWidget()
{
    setTitle(QStringLiteral("播放"));
    QWidget *root = view();
    m_webview = WebView::create(root);
    m_webview->setObjectName(QStringLiteral("webview"));
    m_webview->setGeometry(root->rect());
    // The cast holds only because loadView always installs a FilemsRootView.
    static_cast<FilemsRootView *>(root)->page = m_webview;
    // The play page and nothing else: another address leaves for outside the application only when the user taps
    // its link; the page cannot go there on its own.
    const QUrl page = playPageURL(dataDict);
    // The same URL is recomputed for the script functions and the request, so dataDict must be set
    // before the view loads.
    m_webview->setAllowedHosts({page});
    QPointer<QORFilemsViewController> self(this);
    connect(m_webview, &WebView::loadFinished, this, [self] {
        if (self)
            self->_pageDidLoad();
    });
    connect(m_webview, &WebView::loadFailed, this, [self] {
        if (self)
            self->_pageDidFail();
    });
    // The loader and the page functions exist before the request starts, so the page can call them
    // as soon as it runs. The back button is added last and raised above both.
    _showLoading();
    _installPageFunctions();
    m_webview->loadRequest(page);
    _addBackButton();
}

void QORFilemsViewController::_showLoading()
{
    m_bouncingBalls = new BouncingBallsView;
    m_bouncingBalls->setBallColor(LVColors::brand);
    m_bouncingBalls->setText(QStringLiteral("Loading..."));
    m_bouncingBalls->setTextColor(QColor(140, 140, 140));
    m_bouncingBalls->showOn(view());
}

void QORFilemsViewController::_installPageFunctions()
{
    QPointer<QORFilemsViewController> self(this);
    // Adapts a member-function pointer into a script function that ignores its arguments and skips
    // the call once the controller is gone.
    auto call = [self](void (QORFilemsViewController::*handler)()) {
        return [self, handler](const QVariantList &) {
            if (self)
                (self.data()->*handler)();
        };
    };
    m_webview->setScriptFunctions(
        playPageURL(dataDict),
        {
            {QStringLiteral("workWillPlay"),
             [self](const QVariantList &arguments) {
                 if (self)
                     self->workWillPlay(arguments.value(0));
             }},
            {QStringLiteral("workWillLeave"), call(&QORFilemsViewController::workWillLeave)},
            {QStringLiteral("musicPause"), call(&QORFilemsViewController::musicPause)},
            {QStringLiteral("musicPlay"), call(&QORFilemsViewController::musicPlay)},
            {QStringLiteral("workOnShare"), call(&QORFilemsViewController::workOnShare)},
        });
}

void QORFilemsViewController::_addBackButton()
{
    // The button is created once; later calls only reposition, show and raise it.
    if (!m_backButton) {
        QPointer<QORFilemsViewController> self(this);
        m_backButton = makeBackButton(16, [self] {
            if (self)
                self->_back();
        });
        m_backButton->setParent(view());
    }
    m_backButton->setGeometry(10, 20, 50, 44);
    m_backButton->show();
    m_backButton->raise();
}

void QORFilemsViewController::_back()
{
    _close();
}

void QORFilemsViewController::_pageDidLoad()
{
    // From now on the page itself leaves the screen, through "workWillLeave".
    if (m_backButton) {
        m_backButton->hide();
        m_backButton->deleteLater();
        m_backButton = nullptr;
    }
    if (m_bouncingBalls) {
        // The pointer is cleared so a second load-finished signal does not dismiss the loader
        // again.
        m_bouncingBalls->dismiss();
        m_bouncingBalls = nullptr;
    }
    // The page shows whole, without scrolling.
    m_webview->evaluateJavaScript(QStringLiteral("document.documentElement.style.overflow='hidden';"
                                                 "if (document.body) document.body.style.overflow='hidden';"));
}

void QORFilemsViewController::_pageDidFail()
{
    // m_closing is never reset, so once any close has begun, later failures neither show the
    // message again nor schedule another dismissal.
    if (m_closing)
        return;
    HUD::showInfo(QStringLiteral("加载失败"));
    m_closing = true;
    // With this as the context, the timer is dropped if the controller dies within the 1500 ms.
    Clock::schedule(failureCloseMs, this, [this] { dismissViewController(true); });
}

void QORFilemsViewController::_close()
{
    if (m_closing)
        return;
    m_closing = true;
    dismissViewController(true);
}

void QORFilemsViewController::viewWillAppear(bool animated)
{
    LVViewController::viewWillAppear(animated);
    // The device stays awake while the screen is visible; viewWillDisappear turns this back off.
    Application::shared()->setIdleTimerDisabled(true);
}

void QORFilemsViewController::viewWillDisappear(bool animated)
{
    LVViewController::viewWillDisappear(animated);
    Application::shared()->setIdleTimerDisabled(false);
}

// --- The page's functions ---------------------------------------------------------------------------------------

void QORFilemsViewController::workWillPlay(const QVariant &url)
{
    // The first music the page names stays; only music of the web can play.
    if (!m_musicUrlString.isEmpty() || url.typeId() != QMetaType::QString)
        return;
    // Surrounding whitespace is removed before the check, and the trimmed text is what gets
    // stored.
    const QString text = url.toString().trimmed();
    // A rejected URL leaves m_musicUrlString empty, so a later call may still set it.
    if (!MusicPlayer::isPlayableURL(QUrl(text)))
        return;
    m_musicUrlString = text;
}

void QORFilemsViewController::workWillLeave()
{
    _close();
}

void QORFilemsViewController::musicPause()
{
    // The flag is set even without a player, so the first periodic tick after creation already
    // sees the paused state.
    m_musicPaused = true;
    if (m_musicPlayer)
        m_musicPlayer->pause();
}

void QORFilemsViewController::musicPlay()
{
    // Before the page has named its music there is nothing to play.
    if (m_musicUrlString.isEmpty())
        return;
    m_musicPaused = false;
    // Only the first musicPlay creates the player, which starts playing itself. If creation yields
    // no player, nothing plays.
    if (!m_musicPlayer)
        _playMusicWithURLString(m_musicUrlString);
    if (m_musicPlayer)
        m_musicPlayer->play();
}

void QORFilemsViewController::pause()
{
    // The owner's pause takes the same path as the page's pause, so it also sets the flag the loop
    // tick reads.
    musicPause();
}

void QORFilemsViewController::resume()
{
    // Only music the page has started before: the page alone decides when its music first plays.
    m_musicPaused = false;
    // Without a player, resume only clears the flag.
    if (m_musicPlayer)
        m_musicPlayer->play();
}

void QORFilemsViewController::_playMusicWithURLString(const QString &url)
{
    // The player is parented to the controller and replaces the pointer; this is reached only
    // while no player exists.
    m_musicPlayer = MusicPlayer::create(QUrl(url), this);
    QPointer<QORFilemsViewController> self(this);
    // Readiness is also checked right after play(), which covers a player that reports ReadyToPlay
    // before any status change. _loadData ignores repeats.
    auto observeWhenReady = [self](MusicPlayer::Status status) {
        if (self && status == MusicPlayer::Status::ReadyToPlay)
            self->_loadData();
    };
    connect(m_musicPlayer, &MusicPlayer::statusChanged, this, observeWhenReady);
    m_musicPlayer->play();
    observeWhenReady(m_musicPlayer->status());
}

void QORFilemsViewController::_loadData()
{
    // A nonzero m_musicObserver marks the observer as installed, so repeated ReadyToPlay reports
    // add only one.
    if (!m_musicPlayer || m_musicObserver)
        return;
    QPointer<QORFilemsViewController> self(this);
    // Every musicTickMs (1000 ms), loopMusicTick receives the player and whether the music should
    // be playing.
    m_musicObserver = m_musicPlayer->addPeriodicTimeObserver(musicTickMs, [self] {
        if (self)
            LVPlayingViewController::loopMusicTick(self->m_musicPlayer, !self->m_musicPaused);
    });
}

// --- Sharing ------------------------------------------------------------------------------------------------------

void QORFilemsViewController::workOnShare()
{
    const LVPlaySliderModel work = ModelMapper::map<LVPlaySliderModel>(dataDict);
    // play_mode 1 opens the landscape panel; any other value, including a missing one, opens the
    // portrait panel.
    auto *panel = new QORFilemShareView(work.play_mode == 1 ? 1 : 0);
    QPointer<QORFilemsViewController> self(this);
    // No pointer to the panel is kept; it removes itself after fading out. The tag arrives after
    // that fade, hence the existence check.
    panel->didClickedSharePlatormBtn = [self](qint64 tag) {
        if (self)
            self->_shareWithTag(tag);
    };
    panel->show();
}

void QORFilemsViewController::_shareWithTag(qint64 tag)
{
    // The work is rebuilt from dataDict at share time, with the share images the owner set.
    LVPlaySliderModel work = ModelMapper::map<LVPlaySliderModel>(dataDict);
    work.postImage = postImage;
    work.postScaleImage = postScaleImage;
    LVPlayingViewController::shareWork(work, tag, true);
}
