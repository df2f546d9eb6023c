// The audio module: music and short sounds on the default audio output through Qt Multimedia (see audiobridge.h). Built as a loadable
// module; it uses Qt and nothing of the application.
#include "platform/audiobridge.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QAudioSink>
#include <QAudioSource>
#include <QBuffer>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <algorithm>

namespace {

// Plays one URL through a QMediaPlayer on its own QAudioOutput. It reports through tell(), at most
// once, whether the item could be loaded.
class Bridge : public AudioBridge
{
public:
    Bridge(const QUrl &url, const Callbacks &callbacks)
        : m_callbacks(callbacks)
    {
        m_player.setAudioOutput(&m_output);
        // Loaded, Buffered and Buffering count as ready and Invalid as failure; the other statuses
        // are ignored. The player is the context object, so the connection ends with it.
        QObject::connect(&m_player, &QMediaPlayer::mediaStatusChanged, &m_player,
                         [this](QMediaPlayer::MediaStatus media) {
                             switch (media) {
                             case QMediaPlayer::LoadedMedia:
                             case QMediaPlayer::BufferedMedia:
                             case QMediaPlayer::BufferingMedia:
                                 tell(true);
                                 break;
                             case QMediaPlayer::InvalidMedia:
                                 tell(false);
                                 break;
                             default:
                                 break;
                             }
                         });
        // An error that comes after the item was reported ready changes nothing, because tell()
        // has already run.
        QObject::connect(&m_player, &QMediaPlayer::errorOccurred, &m_player,
                         [this](QMediaPlayer::Error error, const QString &) {
                             if (error != QMediaPlayer::NoError)
                                 tell(false);
                         });
        // An invalid or empty URL sets no source.
        if (url.isValid() && !url.isEmpty())
            m_player.setSource(url);
    }
    // m_told is set before stopping, so signals emitted while the player stops cannot call back
    // into an owner that is being destroyed.
    ~Bridge() override
    {
        // Nothing is told once the player goes.
        m_told = true;
        m_player.stop();
    }

    void play() override { m_player.play(); }
    void pause() override { m_player.pause(); }
    void seekToZero() override { m_player.setPosition(0); }
    bool isPlaying() const override { return m_player.playbackState() == QMediaPlayer::PlayingState; }
    // Negative values from the player are clamped to 0, so an unknown duration reads as 0.
    qint64 positionMs() const override { return std::max<qint64>(0, m_player.position()); }
    qint64 durationMs() const override { return std::max<qint64>(0, m_player.duration()); }

private:
    // Told once: buffering again later is not a new item.
    void tell(bool ready)
    {
        if (m_told)
            return;
        m_told = true;
        if (m_callbacks.prepared)
            m_callbacks.prepared(ready);
    }

    Callbacks m_callbacks;
    bool m_told = false;
    // m_output is declared before m_player, so it is built first and destroyed after the player
    // that points to it.
    QAudioOutput m_output;
    QMediaPlayer m_player;
};

// The sound that is playing now, with its samples; a new sound ends it.
struct Playing
{
    // QPointer entries turn null once the sink or buffer deletes itself at the end of its sound.
    QPointer<QAudioSink> sink;
    QPointer<QBuffer> buffer;
};

Playing &playing()
{
    static Playing p;
    return p;
}

} // namespace

extern "C" Q_DECL_EXPORT void lumvane_play_audio_samples(const QByteArray &samples, int sampleRate)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    // An unsupported rate returns here, before the current sound is touched, so it keeps playing.
    if (!device.isFormatSupported(format))
        return;
    Playing &now = playing();
    if (now.sink) {
        now.sink->stop();
        now.sink->deleteLater();
    }
    if (now.buffer)
        now.buffer->deleteLater();
    // Parented to qApp, so a sink or buffer still alive at exit is deleted with the application.
    auto *buffer = new QBuffer(qApp);
    buffer->setData(samples);
    buffer->open(QIODevice::ReadOnly);
    auto *sink = new QAudioSink(device, format, qApp);
    // Idle means the buffer has run dry. On Idle the sink is stopped, and on Idle or Stopped both
    // objects are scheduled for deletion, which also covers a sound ended by the next call.
    QObject::connect(sink, &QAudioSink::stateChanged, sink, [sink, buffer](QAudio::State state) {
        if (state == QAudio::IdleState || state == QAudio::StoppedState) {
            if (state == QAudio::IdleState)
                sink->stop();
            sink->deleteLater();
            buffer->deleteLater();
        }
    });
    // Remembered so that the next call can end this sound.
    now.sink = sink;
    now.buffer = buffer;
    sink->start(buffer);
}

// The caller owns the returned bridge.
extern "C" Q_DECL_EXPORT AudioBridge *lumvane_make_audio_bridge(const QUrl &url,
                                                                const AudioBridge::Callbacks &callbacks)
{
    if (QMediaDevices::defaultAudioOutput().isNull())
        return nullptr;
    return new Bridge(url, callbacks);
}

namespace {

QAudioFormat monoFormat(int sampleRate)
{
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

// Reads the default input in push mode: the source writes into a device of its own, whose readyRead hands on what
// came.
class Recorder : public AudioRecorderBridge
{
public:
    Recorder(const QAudioDevice &device, int sampleRate, const std::function<void(const QByteArray &)> &samples)
        : m_source(device, monoFormat(sampleRate))
        , m_samples(samples)
    {
        // In push mode the source writes into the device it returns. That device may be null, and
        // then no samples are handed on.
        m_device = m_source.start();
        if (m_device) {
            // Chunks come in whatever size arrived, so they need not end on a whole sample.
            QObject::connect(m_device, &QIODevice::readyRead, m_device, [this] {
                const QByteArray bytes = m_device->readAll();
                if (!bytes.isEmpty() && m_samples)
                    m_samples(bytes);
            });
        }
    }
    // The callback is cleared first, so stopping cannot hand bytes to an owner that is going away.
    ~Recorder() override
    {
        m_samples = nullptr;
        m_source.stop();
    }

private:
    QAudioSource m_source;
    QPointer<QIODevice> m_device;
    std::function<void(const QByteArray &)> m_samples;
};

} // namespace

// The check uses the same 16-bit mono format the Recorder opens.
extern "C" Q_DECL_EXPORT bool lumvane_has_audio_input(int sampleRate)
{
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    return !device.isNull() && device.isFormatSupported(monoFormat(sampleRate));
}

extern "C" Q_DECL_EXPORT AudioRecorderBridge *lumvane_make_audio_recorder(
    int sampleRate, const std::function<void(const QByteArray &)> &samples)
{
    // Checked again here, so a default input that cannot take the format gives null rather than a
    // source.
    if (!lumvane_has_audio_input(sampleRate))
        return nullptr;
    return new Recorder(QMediaDevices::defaultAudioInput(), sampleRate, samples);
}
