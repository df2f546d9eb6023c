/*
 * Records 16-bit mono sound from one of three process-wide inputs: the system's, reached through
 * the audio module when first needed; fixed test samples; or none. start() opens a module
 * recording only for the system input. stop() then returns what that recording gathered. For test
 * input, stop() instead repeats the test samples to fill the time that passed on the application
 * clock. The _use* calls switch the input for every recorder at once.
 */
#include "platform/audiorecorder.h"

#include "platform/audiobridge.h"
#include "platform/clock.h"
#include "platform/modules.h"

#include <optional>

namespace {

enum class InputKind { System, Test, None };

struct Input
{
    InputKind kind = InputKind::System;
    QByteArray samples;
};

Input &input()
{
    static Input in;
    return in;
}

template <typename Entry>
Entry audioEntry(const char *symbol)
{
    // A null entry means the module or symbol could not be had; callers then report no input or
    // fail to start.
    return reinterpret_cast<Entry>(
        Modules::resolve(QString::fromLatin1(audioModuleName), symbol, "LUMVANE_AUDIO_MODULE"));
}

} // namespace

AudioRecorder::AudioRecorder(int sampleRate, QObject *parent)
    : QObject(parent)
    , m_sampleRate(sampleRate)
{
}

AudioRecorder::~AudioRecorder() = default;

bool AudioRecorder::isInputAvailable(int sampleRate)
{
    switch (input().kind) {
    case InputKind::Test: return !input().samples.isEmpty();
    case InputKind::None: return false;
    case InputKind::System: break;
    }
    const auto has = audioEntry<HasAudioInput>(hasAudioInputSymbol);
    return has && has(sampleRate);
}

bool AudioRecorder::start()
{
    if (m_recording)
        return true;
    if (!isInputAvailable(m_sampleRate))
        return false;
    m_samples.clear();
    m_startedMs = Clock::nowMs();
    if (input().kind == InputKind::System) {
        const auto make = audioEntry<MakeAudioRecorder>(makeAudioRecorderSymbol);
        // The callback captures this, so the bridge is kept in m_bridge and released before the
        // recorder's samples are read.
        AudioRecorderBridge *bridge = make ? make(m_sampleRate, [this](const QByteArray &bytes) { m_samples += bytes; })
                                           : nullptr;
        if (!bridge)
            return false;
        m_bridge.reset(bridge);
    }
    m_recording = true;
    return true;
}

QByteArray AudioRecorder::stop()
{
    if (!m_recording)
        return {};
    m_recording = false;
    if (input().kind == InputKind::Test) {
        const QByteArray &source = input().samples;
        // At 16000 Hz, 500 ms gives 500*16000/1000*2 = 16000 bytes. A 6000-byte source is then
        // appended as 6000, 6000 and 4000.
        const qint64 wanted = qMax<qint64>(0, Clock::nowMs() - m_startedMs) * m_sampleRate / 1000 * 2;
        QByteArray out;
        out.reserve(wanted);
        while (out.size() < wanted && !source.isEmpty())
            out.append(source.left(wanted - out.size()));
        return out;
    }
    m_bridge.reset();
    QByteArray out;
    // The swap leaves m_samples empty for the next start().
    out.swap(m_samples);
    // Whole samples only.
    out.truncate(out.size() - out.size() % 2);
    return out;
}

void AudioRecorder::_useTestInput(const QByteArray &samples)
{
    // An odd trailing byte is dropped. Empty samples make isInputAvailable() false.
    input() = {InputKind::Test, samples.left(samples.size() - samples.size() % 2)};
}

void AudioRecorder::_useNoInput()
{
    input() = {InputKind::None, {}};
}

void AudioRecorder::_useSystemInput()
{
    // A default Input is the system kind with no samples.
    input() = {};
}
