#pragma once

#include "frame/LVViewController.h"

#include <QImage>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>

class BouncingBallsView;
class MusicPlayer;
class QPushButton;
class WebView;

// "播放": a published work's play page of the web host in a full-screen web view, presented modally. The page drives
// the native side through five functions of its own: "workWillPlay(url)" gives the background music (the first URL
// given stays), "musicPlay" and "musicPause" play and pause it (it loops), "workOnShare" opens the players' share
// panel and "workWillLeave" closes the screen. Only the play page itself has them: the main frame of a document of
// the play page's origin, checked on every call. Until the page has loaded a loader and a back button show; a page
// that fails to load says so and closes the screen after 1.5 s.
class QORFilemsViewController : public LVViewController
{
    Q_OBJECT
public:
    static constexpr int musicTickMs = 1000;
    static constexpr int failureCloseMs = 1500;
    static constexpr char32_t backGlyph = 0xE90B;

    explicit QORFilemsViewController(QObject *parent = nullptr);
    ~QORFilemsViewController() override;

    // Input: the work as the server gives it ("id", "play_mode", "view_auth", "title", "content", "user_id").
    QJsonObject dataDict;
    // The share images, Weibo's and every other platform's; without them the application's logo goes.
    QImage postScaleImage;
    QImage postImage;

    // The play page of a work: the web host's "/play/<id>".
    static QUrl playPageURL(const QJsonObject &work);

    bool prefersStatusBarHidden() const override { return true; }

    // Pause and play the music the page has started; before the page's first "musicPlay" there is none to play.
    void pause();
    void resume();

    // What the page's functions do, once a call has been accepted.
    void workWillPlay(const QVariant &url);
    void workWillLeave();
    void musicPause();
    void musicPlay();
    void workOnShare();

    WebView *webview() const { return m_webview; }
    MusicPlayer *musicPlayer() const { return m_musicPlayer; }
    QString musicUrlString() const { return m_musicUrlString; }
    QPushButton *backButton() const { return m_backButton; }
    BouncingBallsView *bouncingBalls() const { return m_bouncingBalls; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void _customWidget();
    void _showLoading();
    void _installPageFunctions();
    void _addBackButton();
    void _back();
    void _pageDidLoad();
    void _pageDidFail();
    void _playMusicWithURLString(const QString &url);
    void _loadData();
    void _shareWithTag(qint64 tag);
    void _close();

    QPointer<WebView> m_webview;
    QPointer<MusicPlayer> m_musicPlayer;
    int m_musicObserver = 0;
    bool m_musicPaused = false;
    QString m_musicUrlString;
    QPointer<QPushButton> m_backButton;
    QPointer<BouncingBallsView> m_bouncingBalls;
    bool m_closing = false;
};
