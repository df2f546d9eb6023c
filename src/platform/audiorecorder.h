#pragma once

#include <QByteArray>
#include <QObject>
#include <memory>

class AudioRecorderBridge;

// Records 16-bit mono samples from the phone's microphone (the machine's default audio input, through the audio
// module) between start() and stop(). A machine without an input, or one that cannot record the format, has no
// microphone: isInputAvailable() is false and start() records nothing.
//
// Tests put samples of their own in place of the microphone: a recording then takes as many of them as the clock
// moved between start() and stop() (over again from the first when they run out).
class AudioRecorder : public QObject
{
    Q_OBJECT
public:
    explicit AudioRecorder(int sampleRate, QObject *parent = nullptr);
    ~AudioRecorder() override;

    int sampleRate() const { return m_sampleRate; }
    static bool isInputAvailable(int sampleRate);

    // False when there is no input; a recording already running goes on.
    bool start();
    // The samples recorded since start() (empty when nothing was recording).
    QByteArray stop();
    bool isRecording() const { return m_recording; }

    // Tests: the microphone replaced by these samples; no input at all; the machine's own input again.
    static void _useTestInput(const QByteArray &samples);
    static void _useNoInput();
    static void _useSystemInput();

private:
    int m_sampleRate;
    bool m_recording = false;
    qint64 m_startedMs = 0;
    QByteArray m_samples;
    std::unique_ptr<AudioRecorderBridge> m_bridge;
};
