#pragma once

#include "works/playback/LVPlaySliderModel.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class ImageView;
class QLabel;
class QPushButton;
class TapRecognizer;
class Timer;

// The panel over the playing slides. For a published work a tap on the slides fades in the author's avatar and
// nickname, the title and the play, share and close buttons, and asks the owner to pause; play fades them out and
// asks it to resume. For a trial play it offers only a bar at the top with a close button, which a tap slides in and
// the next tap slides out again, the show running on. It does nothing itself but animate and call its owner back.
// Whether it counts as shown changes only when an animation ends, so a tap during one acts on the state before it.
class QORPlaySlideView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal fadeAlpha READ fadeAlpha WRITE setFadeAlpha)
public:
    static constexpr int animationMs = 300;
    static constexpr int barHeight = 64;

    // The panel covers the stage: the screen, turned for orientation 1.
    explicit QORPlaySlideView(quint64 orientation, QWidget *parent = nullptr);

    // The work shown; a null model shows empty texts.
    void setModel(std::shared_ptr<LVPlaySliderModel> model);
    std::shared_ptr<LVPlaySliderModel> model() const { return m_model; }
    // Trial play (the bar) or published work (the panel).
    bool isLocalCreate() const { return m_isLocalCreate; }
    void setIsLocalCreate(bool local);
    bool isShow() const { return m_isShow; }

    // false when the panel opens (pause), true when play closes it (resume).
    std::function<void(bool)> sliderViewAnimated;
    std::function<void()> dismiss;
    std::function<void()> share;

    QWidget *localNavView() const { return m_localNavView; }
    QPushButton *localDismissButton() const { return m_localDismissButton; }
    QWidget *contentBackView() const { return m_contentBackView; }
    QWidget *mainView() const { return m_mainView; }
    ImageView *headerImageView() const { return m_headerImageView; }
    QLabel *nicknameLabel() const { return m_nicknameLabel; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QPushButton *playingButton() const { return m_playingButton; }
    QPushButton *shareButton() const { return m_shareButton; }
    QPushButton *dismissButton() const { return m_dismissButton; }
    // The eight views that fade in and out together, in their order, and their common alpha.
    QList<QWidget *> fadingViews() const;
    qreal fadeAlpha() const;
    void setFadeAlpha(qreal alpha);

protected:
    // Touches on the slides belong to the panel, so that the release of a tap comes back to it.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void _mainViewHasBeenTouch();
    void _play();
    void _share();
    void _dismiss();
    void fadeTo(qreal alpha, std::function<void()> done);
    void layoutPanel();
    void applyFadeAlpha();

    std::shared_ptr<LVPlaySliderModel> m_model;
    bool m_isLocalCreate = false;
    bool m_isShow = false;
    qreal m_fadeAlpha = 0;
    QWidget *m_localNavView = nullptr;
    QPushButton *m_localDismissButton = nullptr;
    QWidget *m_contentBackView = nullptr;
    QWidget *m_mainView = nullptr;
    ImageView *m_headerImageView = nullptr;
    QLabel *m_nicknameLabel = nullptr;
    QLabel *m_titleLabel = nullptr;
    QPushButton *m_playingButton = nullptr;
    QPushButton *m_shareButton = nullptr;
    QPushButton *m_dismissButton = nullptr;
    TapRecognizer *m_tapGesture = nullptr;
};

// The loading animation shown until the first photo: two balls that run to and fro in a strip, half a point every
// hundredth of a second, the one running right turning both round when it reaches the strip's end.
class LVFilmLoader : public QWidget
{
    Q_OBJECT
public:
    static constexpr int stepMs = 10;
    static constexpr qreal stepPoints = 0.5;
    static constexpr int ballSize = 14;
    static constexpr int stripWidth = 100 + ballSize;

    // A loader of that frame, to be shown on the view.
    LVFilmLoader(QWidget *view, const QRect &frame);
    ~LVFilmLoader() override;

    // Adds itself to its view and starts running.
    void show();
    // Stops, fades out in 0.25 s and removes itself.
    void hide();
    bool isRunning() const;

    QWidget *blueBall() const { return m_blueBall; }
    QWidget *greenBall() const { return m_greenBall; }
    QWidget *ballSuperView() const { return m_ballSuperView; }
    bool runsGreenRight() const { return m_greenRight; }
    // The balls' left edges in the strip, in points.
    qreal greenX() const { return m_greenX; }
    qreal blueX() const { return m_blueX; }

private:
    void step();

    QPointer<QWidget> m_superView;
    QRect m_frame;
    QWidget *m_ballSuperView = nullptr;
    QWidget *m_blueBall = nullptr;
    QWidget *m_greenBall = nullptr;
    Timer *m_timer = nullptr;
    bool m_greenRight = true;
    qreal m_greenX = 0;
    qreal m_blueX = 0;
    bool m_hiding = false;
};
