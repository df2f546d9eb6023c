#include "platform/sound.h"

#include "platform/audiobridge.h"
#include "platform/modules.h"

#include <QMap>
#include <QtEndian>
#include <cmath>

namespace {

QMap<Sound::Kind, int> &counts()
{
    static QMap<Sound::Kind, int> map;
    return map;
}

// A note: a sine at frequency for ms, with a short rise and a fall so it neither clicks nor drones.
void appendNote(QByteArray &pcm, double frequency, int ms, double volume)
{
    const int count = Sound::sampleRate * ms / 1000;
    const int edge = Sound::sampleRate / 200;   // 5 ms
    for (int i = 0; i < count; ++i) {
        double envelope = 1.0;
        if (i < edge)
            envelope = double(i) / edge;
        else if (i > count - 4 * edge)
            envelope = double(count - i) / (4 * edge);
        const double value = std::sin(2 * M_PI * frequency * i / Sound::sampleRate) * envelope * volume;
        const auto sample = qint16(std::lround(value * 32767));
        char bytes[2];
        qToLittleEndian(sample, bytes);
        pcm.append(bytes, 2);
    }
}

} // namespace

QByteArray Sound::samples(Kind kind)
{
    QByteArray pcm;
    switch (kind) {
    case Kind::ScanSuccess:
        // A bright two-note chime, rising, about a fifth of a second.
        appendNote(pcm, 1318.5, 90, 0.45);
        appendNote(pcm, 1975.5, 130, 0.45);
        break;
    }
    return pcm;
}

void Sound::play(Kind kind)
{
    ++counts()[kind];
    // The audio module plays it; without the module the sound is silence, as without an output.
    const auto play = reinterpret_cast<PlayAudioSamples>(
        Modules::resolve(QString::fromLatin1(audioModuleName), playAudioSamplesSymbol, "LUMVANE_AUDIO_MODULE"));
    if (play)
        play(samples(kind), sampleRate);
}

int Sound::playCount(Kind kind)
{
    return counts().value(kind, 0);
}

void Sound::resetPlayCounts()
{
    counts().clear();
}
