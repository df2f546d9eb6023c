#pragma once

#include <QList>
#include <QObject>
#include <QUrl>
#include <functional>

// Plays one piece of remote music: play, pause, back to its start, whether the item could be prepared, where it is
// and how long it lasts, and periodic observers on the application clock. A player does not loop by itself; owners
// that want a loop seek back to the start from an observer. Players come from create(), which makes one on the
// default audio output (Qt Multimedia) or, without an output, one that plays in silence; tests install a factory of
// their own (usually SilentMusicPlayer).
class MusicPlayer : public QObject
{
    Q_OBJECT
public:
    enum class Status {
        Unknown,       // still being prepared
        ReadyToPlay,
        Failed,
    };

    using Factory = std::function<MusicPlayer *(const QUrl &url, QObject *parent)>;
    // Music is played only from the web: an address other than "http"/"https" with a host (a file, another scheme)
    // gets a player that has failed, and nothing reads it.
    static MusicPlayer *create(const QUrl &url, QObject *parent = nullptr);
    static bool isPlayableURL(const QUrl &url);
    // Replaces how create() makes players; an empty factory restores the default.
    static void setFactory(Factory factory);

    ~MusicPlayer() override;

    QUrl url() const { return m_url; }
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void seekToZero() = 0;
    virtual bool isPlaying() const = 0;
    virtual Status status() const = 0;
    // Milliseconds played from the start of the piece.
    virtual qint64 currentTimeMs() const = 0;
    // Seconds; 0 while unknown.
    virtual double durationSeconds() const = 0;

    // Calls fn every intervalMs on the application clock until removed or the player goes; answers a handle.
    int addPeriodicTimeObserver(qint64 intervalMs, std::function<void()> fn);
    void removeTimeObserver(int handle);
    int timeObserverCount() const { return int(m_observers.size()); }

signals:
    void statusChanged(MusicPlayer::Status status);

protected:
    explicit MusicPlayer(const QUrl &url, QObject *parent = nullptr);

private:
    QUrl m_url;
    QList<int> m_observers;
};

// A player without sound: it plays in time with the application clock (so the manual clock moves it), stops at the
// end of its duration, and is prepared or fails only when told. It counts seeks, so a test can see a loop.
class SilentMusicPlayer : public MusicPlayer
{
    Q_OBJECT
public:
    explicit SilentMusicPlayer(const QUrl &url, QObject *parent = nullptr);

    void play() override;
    void pause() override;
    void seekToZero() override;
    bool isPlaying() const override { return m_playing; }
    Status status() const override { return m_status; }
    qint64 currentTimeMs() const override;
    double durationSeconds() const override { return m_duration; }

    // What a test makes of the item.
    void setStatus(Status status);
    void setDurationSeconds(double seconds) { m_duration = seconds; }
    void setCurrentTimeMs(qint64 ms);
    int seekCount() const { return m_seeks; }

private:
    Status m_status = Status::Unknown;
    double m_duration = 0;
    bool m_playing = false;
    qint64 m_position = 0;     // at m_since while playing
    qint64 m_since = 0;
    int m_seeks = 0;
};
