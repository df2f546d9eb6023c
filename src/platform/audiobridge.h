#pragma once

// What the application and its audio module say to each other. Qt Multimedia brings the sound system and a long
// tail of codec libraries with it, all slow to load, so music plays through a module of its own (lumvane_audio) that
// the application loads when the first player is made, not at start; this header is the whole interface between them
// and holds nothing but inline code, so that the module needs no symbol of the application.

#include <QByteArray>
#include <QUrl>
#include <QtGlobal>
#include <functional>

class AudioBridge
{
public:
    // The player's side: told once whether the item could be prepared.
    struct Callbacks
    {
        std::function<void(bool ready)> prepared;
    };

    virtual ~AudioBridge() = default;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void seekToZero() = 0;
    virtual bool isPlaying() const = 0;
    virtual qint64 positionMs() const = 0;
    virtual qint64 durationMs() const = 0;   // 0 while unknown
};

// The module's one entry point: a player of url on the default audio output, or null when there is no output.
using MakeAudioBridge = AudioBridge *(*)(const QUrl &url, const AudioBridge::Callbacks &callbacks);
inline constexpr const char *makeAudioBridgeSymbol = "lumvane_make_audio_bridge";
// Its second: plays 16-bit mono samples at sampleRate on the default output, ending a sound still playing; silence
// without an output or one that cannot take the format.
using PlayAudioSamples = void (*)(const QByteArray &samples, int sampleRate);
inline constexpr const char *playAudioSamplesSymbol = "lumvane_play_audio_samples";
inline constexpr const char *audioModuleName = "lumvane_audio";

// A recording from the default audio input: it hands the 16-bit mono samples it reads to its callback on the main
// thread, until it is deleted.
class AudioRecorderBridge
{
public:
    virtual ~AudioRecorderBridge() = default;
};
// Its third and fourth: whether the default input can record 16-bit mono samples at sampleRate, and a recording from
// it (null when it cannot).
using HasAudioInput = bool (*)(int sampleRate);
inline constexpr const char *hasAudioInputSymbol = "lumvane_has_audio_input";
using MakeAudioRecorder = AudioRecorderBridge *(*)(int sampleRate, const std::function<void(const QByteArray &)> &samples);
inline constexpr const char *makeAudioRecorderSymbol = "lumvane_make_audio_recorder";
