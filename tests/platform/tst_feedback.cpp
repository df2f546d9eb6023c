// The feedback client: Opus voice in 20 ms packets and its container, the feedback screen's typed and spoken
// messages as the feedback service receives them, and the screen without a microphone.
#include "frame/TKNavigationController.h"
#include "platform/audiorecorder.h"
#include "platform/feedback.h"
#include "platform/feedbackviewcontroller.h"
#include "platform/hud.h"
#include "platform/opusvoice.h"
#include "platform/textfield.h"
#include "testapp.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QtEndian>
#include <cmath>
#include <opus.h>

namespace {

// Paths of the feedback service's send and list endpoints, used to pick out the requests the test
// server recorded; typed and spoken messages both go to kSend.
const QString kSend = QStringLiteral("feedback/messages/send");
const QString kList = QStringLiteral("feedback/messages/list");

// A tone of two partials at 16 kHz mono, 16-bit little-endian, with soft ends.
QByteArray tone(int ms)
{
    // At 16000 samples per second, 1000 ms gives 16000 samples, which become 32000 bytes below.
    const int count = OpusVoice::sampleRate * ms / 1000;
    QByteArray pcm;
    pcm.reserve(count * 2);
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / OpusVoice::sampleRate;
        // The envelope rises linearly over the first 160 samples (10 ms at 16 kHz), falls over the
        // last 160 and is 1 in between, so the sound neither starts nor stops with a click.
        const double edge = std::min({1.0, i / 160.0, (count - i) / 160.0});
        // The two partials together peak at 0.6, so the scaled value stays within about ±19660 and
        // never clips a 16-bit sample.
        const double value = (0.4 * std::sin(2 * M_PI * 440 * t) + 0.2 * std::sin(2 * M_PI * 1210 * t)) * edge;
        char bytes[2];
        // Rounded to the nearest integer and written low byte first, the order samplesOf reads
        // back.
        qToLittleEndian(qint16(std::lround(value * 32767)), bytes);
        pcm.append(bytes, 2);
    }
    return pcm;
}

std::vector<double> samplesOf(const QByteArray &pcm)
{
    // One sample for every two bytes; an odd trailing byte is dropped.
    std::vector<double> out(size_t(pcm.size() / 2));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = qFromLittleEndian<qint16>(pcm.constData() + 2 * i);
    return out;
}

// The signal-to-noise ratio in dB of the decoded signal against the original, over the middle of the sound, at the
// codec's delay (the lag that matches best).
double signalToNoise(const QByteArray &original, const QByteArray &decoded)
{
    const std::vector<double> a = samplesOf(original);
    const std::vector<double> b = samplesOf(decoded);
    // Skips 1600 samples (100 ms at 16 kHz) at each end, where the envelope ramps and the codec
    // settles; the original must hold more than 3200 samples.
    const size_t from = 1600, to = a.size() - 1600;
    double best = -1e9;
    // Tries each delay up to 599 samples while the shifted window still fits in the decoded
    // signal, and keeps the best ratio; if no delay fits, the result stays at -1e9.
    for (size_t lag = 0; lag < 600 && to + lag < b.size(); ++lag) {
        double signal = 0, noise = 0;
        for (size_t i = from; i < to; ++i) {
            signal += a[i] * a[i];
            noise += (a[i] - b[i + lag]) * (a[i] - b[i + lag]);
        }
        // Noise is floored at 1 so an exact match gives a finite ratio instead of a division by
        // zero; for example, signal energy 1e12 over noise 1e10 gives 20 dB.
        best = std::max(best, 10 * std::log10(signal / std::max(noise, 1.0)));
    }
    return best;
}

// Puts a plain screen under the feedback screen in a navigation stack, so the pushed screen has
// one beneath it, and optionally hands back the stack; returns null if the factory builds some
// other kind of controller.
FeedbackViewController *showFeedback(TestApp &app, TKNavigationController **stack = nullptr)
{
    auto *under = new ViewController;
    under->setTitle(QStringLiteral("我的"));
    auto *navigation = new TKNavigationController(under);
    app.setRoot(navigation);
    // Lets the root settle before the push, and again after it so the pushed screen is shown.
    app.processEvents();
    auto *screen = qobject_cast<FeedbackViewController *>(FeedbackClient::makeFeedbackViewController());
    navigation->pushViewController(screen, false);
    app.processEvents();
    if (stack)
        *stack = navigation;
    return screen;
}

// Holds the record button down for ms on the manual clock.
void holdToTalk(TestApp &app, FeedbackViewController *screen, int ms)
{
    QPushButton *button = screen->recordButton();
    // Press and release both land on the button's centre; the time between them is counted on the
    // app's manual clock, so a 2500 ms hold is exact however long the test takes.
    QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    app.advance(ms);
    QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
    // Delivers what the release set off, such as sending the recorded message.
    app.processEvents();
}

} // namespace

// Drives the feedback client against the test app's server and a recorder fed with a tone; every
// test starts with the same key and user, which the request checks compare against.
class TestFeedback : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        HUD::clear();
        // Resets the shared client before setting the key and user, so a test that changes them,
        // such as theServiceRefuses, does not carry them into the next.
        FeedbackClient::_reset();
        FeedbackClient::shared().setAppKey(QStringLiteral("feedback-key"));
        FeedbackClient::shared().setUserId(10001);
        // The recorder reads this one-second tone instead of a device; cleanup puts the system
        // input back, and withoutAMicrophoneTheRecordButtonIsOff replaces it with none.
        AudioRecorder::_useTestInput(tone(1000));
    }

    void cleanup() { AudioRecorder::_useSystemInput(); }

    void aSecondOfToneIsFiftyPacketsAndDecodesBack()
    {
        const QByteArray pcm = tone(1000);
        // 1000 ms at 16 kHz is 16000 samples of 2 bytes, and 16000 / 320 samples per packet gives
        // the 50 packets checked next.
        QCOMPARE(pcm.size(), 32000);
        const QList<QByteArray> packets = OpusVoice::encode(pcm);
        QCOMPARE(packets.size(), 50);
        for (const QByteArray &packet : packets) {
            QVERIFY(!packet.isEmpty());
            // Every packet says 20 ms of mono at 16 kHz.
            const auto *data = reinterpret_cast<const unsigned char *>(packet.constData());
            QCOMPARE(opus_packet_get_nb_samples(data, opus_int32(packet.size()), OpusVoice::sampleRate), 320);
            QCOMPARE(opus_packet_get_nb_channels(data), 1);
        }
        // Decoded with the library's own decoder, packet by packet.
        int error = 0;
        // A fresh library decoder, so the comparison with OpusVoice::decode at the end starts both
        // from the same state.
        OpusDecoder *decoder = opus_decoder_create(OpusVoice::sampleRate, 1, &error);
        QCOMPARE(error, OPUS_OK);
        QByteArray decoded;
        std::vector<opus_int16> frame(OpusVoice::frameSamples);
        for (const QByteArray &packet : packets) {
            const int n = opus_decode(decoder, reinterpret_cast<const unsigned char *>(packet.constData()),
                                      opus_int32(packet.size()), frame.data(), OpusVoice::frameSamples, 0);
            QCOMPARE(n, OpusVoice::frameSamples);
            for (int i = 0; i < n; ++i) {
                char bytes[2];
                qToLittleEndian(frame[size_t(i)], bytes);
                decoded.append(bytes, 2);
            }
        }
        opus_decoder_destroy(decoder);
        // Every packet decodes to a full 320-sample frame, so 50 frames give back exactly the
        // 32000 bytes put in.
        QCOMPARE(decoded.size(), pcm.size());
        const double snr = signalToNoise(pcm, decoded);
        // Lossy coding cannot match sample for sample, so quality is judged by a signal-to-noise
        // ratio above 12 dB; the measured value is printed when it falls short.
        QVERIFY2(snr > 12.0, qPrintable(QString::number(snr)));
        // OpusVoice's own decode must match the library's output byte for byte; a refused decode
        // yields an empty array and fails the comparison.
        QCOMPARE(OpusVoice::decode(packets).value_or(QByteArray()), decoded);
    }

    void framesAreCountedFromTheSamples_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("packets");
        QTest::newRow("nothing") << 0 << 0;
        // Packets are whole frames counted by rounding up: 1 sample still needs one, 320 fit in
        // one, 321 need two.
        QTest::newRow("one sample") << 1 << 1;
        QTest::newRow("one frame") << 320 << 1;
        QTest::newRow("a frame and a sample") << 321 << 2;
        // A negative count stands for a single byte, half a sample, which makes no packet at all.
        QTest::newRow("a byte short of a sample") << -1 << 0;
    }

    void framesAreCountedFromTheSamples()
    {
        QFETCH(int, samples);
        QFETCH(int, packets);
        // Silence of the given number of samples, or the lone byte for the negative row.
        const QByteArray pcm = samples < 0 ? QByteArray(1, '\x01') : QByteArray(samples * 2, '\0');
        QCOMPARE(OpusVoice::encode(pcm).size(), packets);
    }

    void containers_data()
    {
        QTest::addColumn<QByteArray>("container");
        QTest::addColumn<int>("packets");   // -1: refused
        QTest::newRow("empty") << QByteArray() << 0;
        // Each packet is a two-byte length, high byte first, then that many bytes: 0x0002 then
        // "ab", 0x0001 then "c", 7 bytes in all.
        QTest::newRow("two packets") << QByteArray("\x00\x02" "ab" "\x00\x01" "c", 7) << 2;
        // Refused: the data ends inside a length or inside a packet, a length is zero, or a length
        // of 0x7fff comes with all its 32767 bytes present, so the container limits a packet below
        // that size.
        QTest::newRow("cut in a length") << QByteArray("\x00\x02" "ab" "\x00", 5) << -1;
        QTest::newRow("cut in a packet") << QByteArray("\x00\x05" "ab", 4) << -1;
        QTest::newRow("an empty packet") << QByteArray("\x00\x00", 2) << -1;
        QTest::newRow("a packet far too long") << (QByteArray("\x7f\xff", 2) + QByteArray(0x7fff, 'x')) << -1;
    }

    void containers()
    {
        QFETCH(QByteArray, container);
        QFETCH(int, packets);
        const auto unpacked = OpusVoice::unpack(container);
        // Refused input gives no value at all rather than a partial list.
        QCOMPARE(unpacked.has_value(), packets >= 0);
        if (unpacked) {
            QCOMPARE(unpacked->size(), packets);
            // Whatever unpacks must pack back to the very same bytes.
            QCOMPARE(OpusVoice::pack(*unpacked), container);
        }
        // The same on every row: a list holding one empty packet cannot be decoded.
        QVERIFY(!OpusVoice::decode({QByteArray()}).has_value());
    }

    void typedAndSpokenMessagesReachTheService()
    {
        TestApp app;
        FeedbackViewController *screen = showFeedback(app);
        // The screen asks for earlier messages as it appears; waiting for that request keeps it
        // apart from the sends that follow.
        QVERIFY(app.waitFor([&] { return app.requestsTo(kList).size() == 1; }));
        QCOMPARE(screen->title(), QStringLiteral("意见反馈"));
        QVERIFY(screen->recordButton()->isEnabled());
        QVERIFY(!screen->noInputLabel()->isVisible());

        app.type(screen->textField(), QStringLiteral("希望能批量导出订单"));
        QVERIFY(app.tap(QStringLiteral("发送")));
        // The message is listed once the service has answered the send.
        QVERIFY(app.waitFor([&] { return screen->messages().size() == 1; }));
        const QJsonObject text = app.requestsTo(kSend).first().json.toObject();
        QCOMPARE(text.value("kind").toString(), QStringLiteral("text"));
        QCOMPARE(text.value("content").toString(), QStringLiteral("希望能批量导出订单"));
        QCOMPARE(text.value("appkey").toString(), QStringLiteral("feedback-key"));
        QCOMPARE(text.value("user_id").toInteger(), qint64(10001));
        // The field is emptied only after a successful send; whatIsNotSent checks that it is kept
        // otherwise.
        QVERIFY(screen->textField()->text().isEmpty());

        // Held for 2.5 s: 125 packets of 20 ms, with their duration.
        holdToTalk(app, screen, 2500);
        QVERIFY(app.waitFor([&] { return screen->messages().size() == 2; }));
        const QJsonObject voice = app.requestsTo(kSend).last().json.toObject();
        QCOMPARE(voice.value("kind").toString(), QStringLiteral("voice"));
        QCOMPARE(voice.value("duration_ms").toInteger(), qint64(2500));
        // The audio travels as base64 text of the packet container, which unpacks and decodes here
        // as the client built it.
        const auto packets = OpusVoice::unpack(QByteArray::fromBase64(voice.value("audio").toString().toLatin1()));
        QVERIFY(packets);
        QCOMPARE(packets->size(), 125);
        const auto decoded = OpusVoice::decode(*packets);
        QVERIFY(decoded);
        // 2500 ms at 16 samples per millisecond and 2 bytes per sample gives 80000 bytes, 32 per
        // millisecond.
        QCOMPARE(decoded->size(), 2500 * 32);
        QCOMPARE(screen->messages().last().kind, FeedbackMessage::Kind::Voice);
        QCOMPARE(screen->messages().last().packets, 125);
        // The shown length is in whole seconds: 2500 ms appears as 3.
        QCOMPARE(FeedbackViewController::displayText(screen->messages().last()), QStringLiteral("语音 3″"));

        // The service keeps both for the account, and lists them when the screen comes again.
        const QJsonArray kept = app.server().store().list(QStringLiteral("feedback"), QStringLiteral("messages"));
        // The service's store holds the typed message first and the voice second, each with the
        // user it came from.
        QCOMPARE(kept.size(), 2);
        QCOMPARE(kept.at(1)["packets"].toInteger(), qint64(125));
        QCOMPARE(kept.at(1)["user_id"].toInteger(), qint64(10001));
        app.screenshot(QStringLiteral("platform_feedback_sent"));
        // A second screen on a new stack loads both back from the service, not from the first
        // screen.
        FeedbackViewController *again = showFeedback(app);
        QVERIFY(app.waitFor([&] { return again->messages().size() == 2; }));
        QCOMPARE(again->messages().first().content, QStringLiteral("希望能批量导出订单"));
        QCOMPARE(again->messages().last().durationMs, qint64(2500));
    }

    void whatIsNotSent_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("holdMs");
        // A default reply leaves the server's normal answer in place; otherwise the given refusal
        // or dropped connection answers the send.
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<QString>("toast");
        QTest::newRow("blank text") << QStringLiteral("   ") << 0 << StandinReply() << QStringLiteral("请输入内容");
        QTest::newRow("a refusal keeps the text") << QStringLiteral("你好") << 0
                                                  << StandinReply::failure(QStringLiteral("反馈太频繁"))
                                                  << QStringLiteral("反馈太频繁");
        QTest::newRow("a broken connection keeps the text") << QStringLiteral("你好") << 0 << StandinReply::dropped()
                                                            << QStringLiteral("网络不给力");
        // A 600 ms hold is shorter than a second and is refused; nothing reaches the store.
        QTest::newRow("a voice under a second") << QString() << 600 << StandinReply() << QStringLiteral("说话时间太短");
    }

    void whatIsNotSent()
    {
        QFETCH(QString, typed);
        QFETCH(int, holdMs);
        QFETCH(StandinReply, reply);
        QFETCH(QString, toast);
        TestApp app;
        FeedbackViewController *screen = showFeedback(app);
        QVERIFY(app.waitFor([&] { return app.requestsTo(kList).size() == 1; }));
        // Only a reply with a body or a dropped connection is queued; the other rows let the
        // service answer as usual, if it is asked at all.
        if (!reply.body.isEmpty() || reply.drop)
            app.server().queueReply(kSend, reply);
        if (holdMs > 0) {
            holdToTalk(app, screen, holdMs);
        } else {
            app.type(screen->textField(), typed);
            QVERIFY(app.tap(screen->sendButton()));
        }
        // Each failure ends in its own toast, which the test waits for.
        QVERIFY(app.waitFor([&] { return app.toast() == toast; }));
        QVERIFY(screen->messages().isEmpty());
        QVERIFY(app.server().store().list(QStringLiteral("feedback"), QStringLiteral("messages")).isEmpty());
        // After a typed attempt the text stays for another try; a voice attempt has no text to
        // keep.
        if (holdMs == 0)
            QCOMPARE(screen->textField()->text(), typed);
        // The send button is usable again after the failure.
        QVERIFY(screen->sendButton()->isEnabled());
    }

    void withoutAMicrophoneTheRecordButtonIsOff()
    {
        // Set before the app exists, so the screen sees no input from the start.
        AudioRecorder::_useNoInput();
        TestApp app;
        FeedbackViewController *screen = showFeedback(app);
        QVERIFY(!screen->recordButton()->isEnabled());
        QVERIFY(screen->noInputLabel()->isVisible());
        QCOMPARE(screen->noInputLabel()->text(), QStringLiteral("未检测到麦克风，暂不能发送语音"));
        // Holding the disabled button for 2 s and waiting 200 ms more must send nothing.
        holdToTalk(app, screen, 2000);
        app.advance(200);
        QVERIFY(app.requestsTo(kSend).isEmpty());
        // The list request still goes out: only voice depends on the microphone.
        QVERIFY(app.waitFor([&] { return app.requestsTo(kList).size() == 1; }));
        app.screenshot(QStringLiteral("platform_feedback_no_microphone"));
    }

    // The service refuses what it cannot keep, and keeps nothing of it.
    void theServiceRefuses_data()
    {
        QTest::addColumn<QString>("appKey");
        QTest::addColumn<qint64>("user");
        QTest::addColumn<QList<QByteArray>>("packets");
        QTest::addColumn<qint64>("durationMs");
        // 100 ms of tone is 1600 samples and 5 packets, a valid voice that each row spoils in one
        // field.
        const QList<QByteArray> good = OpusVoice::encode(tone(100));
        QTest::newRow("no app key") << QString() << qint64(10001) << good << qint64(100);
        QTest::newRow("no user") << QStringLiteral("k") << qint64(0) << good << qint64(100);
        QTest::newRow("no packets") << QStringLiteral("k") << qint64(10001) << QList<QByteArray>() << qint64(100);
        QTest::newRow("an empty packet") << QStringLiteral("k") << qint64(10001) << QList<QByteArray>{QByteArray()}
                                         << qint64(100);
        QTest::newRow("no duration") << QStringLiteral("k") << qint64(10001) << good << qint64(0);
    }

    void theServiceRefuses()
    {
        QFETCH(QString, appKey);
        QFETCH(qint64, user);
        QFETCH(QList<QByteArray>, packets);
        QFETCH(qint64, durationMs);
        TestApp app;
        FeedbackClient::shared().setAppKey(appKey);
        FeedbackClient::shared().setUserId(user);
        bool answered = false;
        std::optional<FeedbackMessage> kept;
        // Sends straight through the client with no context object, past the screen's own checks,
        // so the service itself must refuse.
        FeedbackClient::shared().sendVoice(packets, durationMs, nullptr,
                                           [&](const std::optional<FeedbackMessage> &sent, const FeedbackClient::Failure &failure) {
                                               answered = true;
                                               kept = sent;
                                               // A refusal is an answer from the service, not a
                                               // network failure.
                                               QVERIFY(!failure.networkFailed);
                                           });
        QVERIFY(app.waitFor([&] { return answered; }));
        // Every row ends with no message, neither in the reply nor in the store.
        QVERIFY(!kept);
        QVERIFY(app.server().store().list(QStringLiteral("feedback"), QStringLiteral("messages")).isEmpty());
    }
};

QTEST_MAIN(TestFeedback)
#include "tst_feedback.moc"
