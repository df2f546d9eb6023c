#pragma once

#include "platform/layer.h"
#include "platform/musicplayer.h"
#include "platform/viewcontroller.h"
#include "works/authoring/QORCloudPhotoCellModel.h"
#include "works/playback/LVPlaySliderModel.h"
#include "works/playback/QORPlaySlideView.h"

#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QVariantList>
#include <functional>
#include <memory>

class LayerStage;
class QORPlayingAnimation;

// The full-screen slideshow of a work, presented modally. It shows a loader, loads the photos in the background
// (starting two seconds after it first appears), plays each photo for one animation under a flickering light and a
// vignette, in the order the photos arrive, and loops the background music. Over the slides lies the panel: for a
// published work (playingType 1) a tap pauses the show and offers play, share and close; a trial play (0) has only a
// bar with a close button. A work that plays in landscape (kOrientation 1) turns the whole stage a quarter.
class LVPlayingViewController : public ViewController
{
    Q_OBJECT
public:
    static constexpr int loadDelayMs = 2000;
    static constexpr int musicTickMs = 1000;

    explicit LVPlayingViewController(QObject *parent = nullptr);
    ~LVPlayingViewController() override;

    // Inputs, set before the player is presented.
    QList<QORCloudPhotoCellModelPtr> slides;
    std::shared_ptr<LVPlaySliderModel> viewModel;   // a published work's header; none for a trial play
    quint64 kOrientation = 0;                      // 1 landscape
    bool adaptScreenSize = true;                   // every photo covers the stage
    QString back_music_url_string;                 // none plays in silence
    quint64 playingType = 0;                       // 0 trial play, 1 published work
    // Called once, after the player has closed through its close control.
    std::function<void()> playingControllerDismiss;

    // The show takes the whole screen.
    bool prefersStatusBarHidden() const override { return true; }

    // Freeze and continue the slide and the music, exactly where they stood.
    void pause();
    void resume();

    // What it holds, for its owner's tests and the benchmark.
    qint64 playingCurrentIndex() const { return m_playingCurrentIndex; }
    const QVariantList &imageArr() const { return m_imageArr; }
    const QList<QSizeF> &imageSizeArr() const { return m_imageSizeArr; }
    bool isPlaying() const { return m_isPlaying; }
    bool isPaused() const { return m_paused; }
    std::shared_ptr<ImageLayer> imageView() const { return m_imageView; }
    std::shared_ptr<ImageLayer> imageViewMaskView() const { return m_imageViewMaskView; }
    std::shared_ptr<ImageLayer> darkCorner() const { return m_darkCorner; }
    MusicPlayer *musicPlayer() const { return m_musicPlayer; }
    std::shared_ptr<QORPlayingAnimation> animator() const { return m_animator; }
    QORPlaySlideView *slideView() const { return m_slideView; }
    LVFilmLoader *filmLoader() const { return m_filmLoader; }
    LayerStage *stage() const { return m_stage; }
    // The stage's top widget, on which the panel and the loader lie.
    QWidget *contentView() const { return m_contentView; }

    // Shares a published work to the platform of a share panel's tag (1 timeline, 2 chat, 3 Weibo, 4 Qzone). The
    // web player reports the work's id to the statistics as a text (workIdAsText), this player as a number.
    static void shareWork(const LVPlaySliderModel &work, qint64 tag, bool workIdAsText = false);
    // The music loop, once per second of music: from the piece's last whole second on, back to its start (and on
    // playing when keepPlaying). A piece whose length is not known has no end to loop from.
    static void loopMusicTick(MusicPlayer *music, bool keepPlaying);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void startLoading();
    void imageDidArrive(const QVariant &image);
    void playCurrentSlide();
    void nextSlide();
    void makeOverlays();
    void startMusic();
    void musicTick();
    void close();
    void share();

    qint64 m_playingCurrentIndex = 0;
    QVariantList m_imageArr;
    QList<QSizeF> m_imageSizeArr;
    bool m_isPlaying = false;
    bool m_paused = false;
    bool m_loadingStarted = false;
    bool m_closing = false;
    LayerStage *m_stage = nullptr;
    QWidget *m_contentView = nullptr;
    std::shared_ptr<ImageLayer> m_imageView;
    std::shared_ptr<ImageLayer> m_imageViewMaskView;
    std::shared_ptr<ImageLayer> m_darkCorner;
    QPointer<MusicPlayer> m_musicPlayer;
    int m_musicObserver = 0;
    std::shared_ptr<QORPlayingAnimation> m_animator;
    QPointer<QORPlaySlideView> m_slideView;
    QPointer<LVFilmLoader> m_filmLoader;
};
