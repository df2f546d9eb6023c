#include "platform/sound.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QMap>
#include <QMediaDevices>
#include <QPointer>
#include <QtEndian>
#include <cmath>

namespace {

QMap<Sound::Kind, int> &counts()
{
    static QMap<Sound::Kind, int> map;
    return map;
}

// The sound that is playing now, with its samples; a new sound ends it.
struct Playing
{
    QPointer<QAudioSink> sink;
    QPointer<QBuffer> buffer;
};

Playing &playing()
{
    static Playing p;
    return p;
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
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        return;
    Playing &now = playing();
    if (now.sink) {
        now.sink->stop();
        now.sink->deleteLater();
    }
    if (now.buffer)
        now.buffer->deleteLater();
    auto *buffer = new QBuffer(qApp);
    buffer->setData(samples(kind));
    buffer->open(QIODevice::ReadOnly);
    auto *sink = new QAudioSink(device, format, qApp);
    QObject::connect(sink, &QAudioSink::stateChanged, sink, [sink, buffer](QAudio::State state) {
        if (state == QAudio::IdleState || state == QAudio::StoppedState) {
            if (state == QAudio::IdleState)
                sink->stop();
            sink->deleteLater();
            buffer->deleteLater();
        }
    });
    now.sink = sink;
    now.buffer = buffer;
    sink->start(buffer);
}

int Sound::playCount(Kind kind)
{
    return counts().value(kind, 0);
}

void Sound::resetPlayCounts()
{
    counts().clear();
}
