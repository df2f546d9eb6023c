#include "platform/musicplayer.h"

#include "platform/clock.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <algorithm>
#include <cmath>

namespace {

MusicPlayer::Factory &factory()
{
    static MusicPlayer::Factory f;
    return f;
}

// Music on the default audio output through Qt Multimedia.
class MediaMusicPlayer : public MusicPlayer
{
public:
    MediaMusicPlayer(const QUrl &url, QObject *parent)
        : MusicPlayer(url, parent)
        , m_player(new QMediaPlayer(this))
        , m_output(new QAudioOutput(this))
    {
        m_player->setAudioOutput(m_output);
        connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus media) {
            switch (media) {
            case QMediaPlayer::LoadedMedia:
            case QMediaPlayer::BufferedMedia:
            case QMediaPlayer::BufferingMedia:
                setStatus(Status::ReadyToPlay);
                break;
            case QMediaPlayer::InvalidMedia:
                setStatus(Status::Failed);
                break;
            default:
                break;
            }
        });
        connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString &) {
            if (error != QMediaPlayer::NoError)
                setStatus(Status::Failed);
        });
        if (url.isValid() && !url.isEmpty())
            m_player->setSource(url);
        else
            m_status = Status::Failed;
    }
    ~MediaMusicPlayer() override { m_player->stop(); }

    void play() override
    {
        if (m_status != Status::Failed)
            m_player->play();
    }
    void pause() override { m_player->pause(); }
    void seekToZero() override { m_player->setPosition(0); }
    bool isPlaying() const override { return m_player->playbackState() == QMediaPlayer::PlayingState; }
    Status status() const override { return m_status; }
    qint64 currentTimeMs() const override { return std::max<qint64>(0, m_player->position()); }
    double durationSeconds() const override { return std::max<qint64>(0, m_player->duration()) / 1000.0; }

private:
    void setStatus(Status status)
    {
        // Ready once and for all: buffering again later is not a new item.
        if (m_status == status || m_status != Status::Unknown)
            return;
        m_status = status;
        emit statusChanged(status);
    }

    QMediaPlayer *m_player;
    QAudioOutput *m_output;
    Status m_status = Status::Unknown;
};

} // namespace

MusicPlayer::MusicPlayer(const QUrl &url, QObject *parent)
    : QObject(parent)
    , m_url(url)
{
}

MusicPlayer::~MusicPlayer()
{
    for (int handle : std::as_const(m_observers))
        Clock::cancel(handle);
}

MusicPlayer *MusicPlayer::create(const QUrl &url, QObject *parent)
{
    if (factory())
        if (MusicPlayer *player = factory()(url, parent))
            return player;
    if (QMediaDevices::defaultAudioOutput().isNull())
        return new SilentMusicPlayer(url, parent);
    return new MediaMusicPlayer(url, parent);
}

void MusicPlayer::setFactory(Factory f)
{
    factory() = std::move(f);
}

int MusicPlayer::addPeriodicTimeObserver(qint64 intervalMs, std::function<void()> fn)
{
    if (!fn)
        return 0;
    const int handle = Clock::scheduleRepeating(std::max<qint64>(1, intervalMs), this, std::move(fn));
    m_observers.append(handle);
    return handle;
}

void MusicPlayer::removeTimeObserver(int handle)
{
    if (m_observers.removeAll(handle) > 0)
        Clock::cancel(handle);
}

SilentMusicPlayer::SilentMusicPlayer(const QUrl &url, QObject *parent)
    : MusicPlayer(url, parent)
{
}

void SilentMusicPlayer::play()
{
    if (m_playing || m_status == Status::Failed)
        return;
    m_playing = true;
    m_since = Clock::nowMs();
}

void SilentMusicPlayer::pause()
{
    if (!m_playing)
        return;
    m_position = currentTimeMs();
    m_playing = false;
}

void SilentMusicPlayer::seekToZero()
{
    ++m_seeks;
    setCurrentTimeMs(0);
}

qint64 SilentMusicPlayer::currentTimeMs() const
{
    qint64 at = m_position;
    if (m_playing && m_status == Status::ReadyToPlay)
        at += Clock::nowMs() - m_since;
    // Like a real item, it rests at its end.
    const qint64 end = qint64(std::llround(m_duration * 1000));
    return end > 0 ? std::min(at, end) : at;
}

void SilentMusicPlayer::setCurrentTimeMs(qint64 ms)
{
    m_position = std::max<qint64>(0, ms);
    m_since = Clock::nowMs();
}

void SilentMusicPlayer::setStatus(Status status)
{
    if (m_status == status)
        return;
    // Time starts to run when the item becomes ready.
    m_position = currentTimeMs();
    m_since = Clock::nowMs();
    m_status = status;
    if (status == Status::Failed)
        m_playing = false;
    emit statusChanged(status);
}
