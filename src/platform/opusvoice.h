#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

// Spoken messages as Opus: 16 kHz mono 16-bit samples (little-endian) cut into 20 ms frames, each frame one Opus
// packet, and back. The packets travel as one byte array in which each packet follows its length as two bytes, high
// byte first.
namespace OpusVoice {

inline constexpr int sampleRate = 16000;
inline constexpr int frameMs = 20;
inline constexpr int frameSamples = sampleRate * frameMs / 1000;   // 320
// No packet of a 20 ms voice frame comes near this; a length above it marks a damaged container.
inline constexpr int maxPacketBytes = 4000;

// One packet per started frame (the last one filled up with silence); no samples give no packets. Empty when the
// encoder cannot be made.
QList<QByteArray> encode(const QByteArray &samples);
// The samples of the packets, 20 ms each; nothing when a packet cannot be decoded.
std::optional<QByteArray> decode(const QList<QByteArray> &packets);

// The packets as one byte array, and back; nothing for an array that is cut short or holds an empty or oversized
// packet.
QByteArray pack(const QList<QByteArray> &packets);
std::optional<QList<QByteArray>> unpack(const QByteArray &container);

// Milliseconds of sound in so many samples.
inline qint64 durationMs(const QByteArray &samples)
{
    return qint64(samples.size() / 2) * 1000 / sampleRate;
}

} // namespace OpusVoice
