#pragma once

#include <QByteArray>

// Short sounds of the application, played on the default audio output (the audio module) from samples made in memory,
// so no sound file ships. Without an audio output a sound is silence. Every play is counted either way, so tests
// can ask how often a sound was played.
class Sound
{
public:
    enum class Kind { ScanSuccess };

    static void play(Kind kind);
    static int playCount(Kind kind);
    static void resetPlayCounts();

    // The sound as 16-bit mono PCM at sampleRate.
    static QByteArray samples(Kind kind);
    static constexpr int sampleRate = 22050;
};
