/*
 * Turns 16-bit little-endian mono samples into Opus packets and back, and stores a packet list as
 * one byte array. encode and decode each build a fresh codec for the call and free it on every
 * return path through the deleters. pack writes each packet after a two-byte big-endian length,
 * and unpack reads that layout back, rejecting any container that does not parse exactly.
 */
#include "platform/opusvoice.h"

#include <QtEndian>
#include <memory>
#include <opus.h>

namespace OpusVoice {

namespace {

struct EncoderDeleter
{
    void operator()(OpusEncoder *encoder) const { opus_encoder_destroy(encoder); }
};
struct DecoderDeleter
{
    void operator()(OpusDecoder *decoder) const { opus_decoder_destroy(decoder); }
};

} // namespace

QList<QByteArray> encode(const QByteArray &samples)
{
    QList<QByteArray> packets;
    // Two bytes per sample; an odd last byte is ignored, and empty input gives no packets.
    const qsizetype count = samples.size() / 2;
    if (count == 0)
        return packets;
    int error = OPUS_OK;
    std::unique_ptr<OpusEncoder, EncoderDeleter> encoder(
        opus_encoder_create(sampleRate, 1, OPUS_APPLICATION_VOIP, &error));
    if (error != OPUS_OK || !encoder)
        return packets;
    opus_encoder_ctl(encoder.get(), OPUS_SET_BITRATE(24000));
    std::vector<opus_int16> frame(frameSamples);
    unsigned char out[maxPacketBytes];
    for (qsizetype start = 0; start < count; start += frameSamples) {
        // The last frame may be partial, and its tail stays zero: input of two and a half frames
        // gives three packets, the last ending in silence.
        std::fill(frame.begin(), frame.end(), opus_int16(0));
        const qsizetype n = std::min<qsizetype>(frameSamples, count - start);
        for (qsizetype i = 0; i < n; ++i)
            frame[size_t(i)] = qFromLittleEndian<qint16>(samples.constData() + 2 * (start + i));
        const opus_int32 bytes = opus_encode(encoder.get(), frame.data(), frameSamples, out, maxPacketBytes);
        // Any encoder failure drops every packet already made and gives an empty list, the same as
        // empty input.
        if (bytes < 0)
            return {};
        packets.append(QByteArray(reinterpret_cast<const char *>(out), bytes));
    }
    return packets;
}

std::optional<QByteArray> decode(const QList<QByteArray> &packets)
{
    int error = OPUS_OK;
    // One decoder serves all packets in order, since Opus carries state from frame to frame.
    std::unique_ptr<OpusDecoder, DecoderDeleter> decoder(opus_decoder_create(sampleRate, 1, &error));
    if (error != OPUS_OK || !decoder)
        return std::nullopt;
    QByteArray samples;
    samples.reserve(packets.size() * frameSamples * 2);
    std::vector<opus_int16> frame(frameSamples);
    for (const QByteArray &packet : packets) {
        // One bad packet fails the whole decode rather than leaving a gap in the samples.
        if (packet.isEmpty() || packet.size() > maxPacketBytes)
            return std::nullopt;
        // The final 0 asks for no forward error correction; n is the count of samples decoded from
        // this packet.
        const int n = opus_decode(decoder.get(), reinterpret_cast<const unsigned char *>(packet.constData()),
                                  opus_int32(packet.size()), frame.data(), frameSamples, 0);
        if (n < 0)
            return std::nullopt;
        for (int i = 0; i < n; ++i) {
            char bytes[2];
            qToLittleEndian(frame[size_t(i)], bytes);
            samples.append(bytes, 2);
        }
    }
    return samples;
}

QByteArray pack(const QList<QByteArray> &packets)
{
    QByteArray container;
    for (const QByteArray &packet : packets) {
        char length[2];
        qToBigEndian(quint16(packet.size()), length);
        container.append(length, 2);
        container.append(packet);
    }
    return container;
}

std::optional<QList<QByteArray>> unpack(const QByteArray &container)
{
    QList<QByteArray> packets;
    qsizetype at = 0;
    while (at < container.size()) {
        // A length header cut short makes the whole container invalid.
        if (container.size() - at < 2)
            return std::nullopt;
        const quint16 length = qFromBigEndian<quint16>(container.constData() + at);
        at += 2;
        // Example: bytes 00 03 followed by three bytes give one three-byte packet; a zero length,
        // one above maxPacketBytes, or one running past the end fails. An empty container gives an
        // empty list, not a failure.
        if (length == 0 || length > maxPacketBytes || container.size() - at < length)
            return std::nullopt;
        packets.append(container.mid(at, length));
        at += length;
    }
    return packets;
}

} // namespace OpusVoice
