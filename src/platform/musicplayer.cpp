#include "platform/musicplayer.h"

#include "platform/audiobridge.h"
#include "platform/clock.h"
#include "platform/modules.h"

#include <QPointer>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

MusicPlayer::Factory &factory()
{
    static MusicPlayer::Factory f;
    return f;
}

// The audio module's factory, loaded with the first player: $LUMVANE_AUDIO_MODULE, else next to the executable, else
// in the build folder it was built in. Null when it cannot be loaded: music then plays in silence.
MakeAudioBridge audioFactory()
{
    return reinterpret_cast<MakeAudioBridge>(
        Modules::resolve(QString::fromLatin1(audioModuleName), makeAudioBridgeSymbol, "LUMVANE_AUDIO_MODULE"));
}

// Music on the default audio output, played by the audio module.
class MediaMusicPlayer : public MusicPlayer
{
public:
    // A player of the module's, or null when the module has no audio output to play on.
    static MediaMusicPlayer *make(MakeAudioBridge makeBridge, const QUrl &url, QObject *parent)
    {
        auto *player = new MediaMusicPlayer(url, parent);
        const bool playable = url.isValid() && !url.isEmpty();
        QPointer<MediaMusicPlayer> guard(player);
        AudioBridge::Callbacks callbacks;
        callbacks.prepared = [guard](bool ready) {
            if (guard)
                guard->setStatus(ready ? Status::ReadyToPlay : Status::Failed);
        };
        player->m_bridge.reset(makeBridge(playable ? url : QUrl(), callbacks));
        if (!player->m_bridge) {
            delete player;
            return nullptr;
        }
        if (!playable)
            player->m_status = Status::Failed;
        return player;
    }

    void play() override
    {
        if (m_status != Status::Failed && m_bridge)
            m_bridge->play();
    }
    void pause() override
    {
        if (m_bridge)
            m_bridge->pause();
    }
    void seekToZero() override
    {
        if (m_bridge)
            m_bridge->seekToZero();
    }
    bool isPlaying() const override { return m_bridge && m_bridge->isPlaying(); }
    Status status() const override { return m_status; }
    qint64 currentTimeMs() const override { return m_bridge ? m_bridge->positionMs() : 0; }
    double durationSeconds() const override { return m_bridge ? m_bridge->durationMs() / 1000.0 : 0.0; }

private:
    MediaMusicPlayer(const QUrl &url, QObject *parent)
        : MusicPlayer(url, parent)
    {
    }

    void setStatus(Status status)
    {
        // Ready once and for all: buffering again later is not a new item.
        if (m_status == status || m_status != Status::Unknown)
            return;
        m_status = status;
        emit statusChanged(status);
    }

    std::unique_ptr<AudioBridge> m_bridge;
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

bool MusicPlayer::isPlayableURL(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

MusicPlayer *MusicPlayer::create(const QUrl &url, QObject *parent)
{
    if (!isPlayableURL(url)) {
        auto *refused = new SilentMusicPlayer(url, parent);
        refused->setStatus(Status::Failed);
        return refused;
    }
    if (factory())
        if (MusicPlayer *player = factory()(url, parent))
            return player;
    // Without the module or without an audio output, music plays in silence.
    if (MakeAudioBridge makeBridge = audioFactory())
        if (MusicPlayer *player = MediaMusicPlayer::make(makeBridge, url, parent))
            return player;
    return new SilentMusicPlayer(url, parent);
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
