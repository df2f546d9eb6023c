// Modules loaded on first use: a module or entry point that cannot be found answers null for good, and music and
// sounds still go on (in silence) whatever the module answers.
#include "platform/audiobridge.h"
#include "platform/modules.h"
#include "platform/musicplayer.h"
#include "platform/sound.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <memory>

class TestModules : public QObject
{
    Q_OBJECT

private slots:
    void entryPointsThatCannotBeFound_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QByteArray>("symbol");
        QTest::newRow("missing module") << "lumvane_no_such_module" << QByteArray("lumvane_make_audio_bridge");
        QTest::newRow("module without that entry point") << QString::fromLatin1(audioModuleName)
                                                         << QByteArray("lumvane_no_such_entry");
    }

    void entryPointsThatCannotBeFound()
    {
        QFETCH(QString, module);
        QFETCH(QByteArray, symbol);
        QVERIFY(!Modules::resolve(module, symbol.constData(), nullptr));
        // Asked again, the answer stays null.
        QVERIFY(!Modules::resolve(module, symbol.constData(), nullptr));
    }

    // A failed look-up in a module leaves it loaded for the entry points it has; each answer is kept.
    void aModulesEntryPointsAfterAFailedLookUp()
    {
        const QString audio = QString::fromLatin1(audioModuleName);
        QVERIFY(!Modules::resolve(audio, "lumvane_still_no_such_entry", nullptr));
        const QFunctionPointer make = Modules::resolve(audio, makeAudioBridgeSymbol, nullptr);
        const QFunctionPointer play = Modules::resolve(audio, playAudioSamplesSymbol, nullptr);
        QVERIFY(make);
        QVERIFY(play);
        QVERIFY(Modules::resolve(audio, makeAudioBridgeSymbol, nullptr) == make);
    }

    // The path in the module's environment variable comes first, whatever the module's file is called.
    void theEnvironmentVariableNamesTheModulesFile()
    {
        const QString file = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("liblumvane_audio.so"));
        if (!QFile::exists(file))
            QSKIP("the audio module is not next to the test program");
        qputenv("LUMVANE_TEST_RENAMED_MODULE", file.toLocal8Bit());
        QVERIFY(Modules::resolve(QStringLiteral("lumvane_renamed_audio"), makeAudioBridgeSymbol,
                                 "LUMVANE_TEST_RENAMED_MODULE"));
        qunsetenv("LUMVANE_TEST_RENAMED_MODULE");
    }

    // Music and sounds go through the module, or play in silence without it or an audio output: never a crash.
    void musicAndSoundsWithTheModule()
    {
        MusicPlayer::setFactory({});
        for (const QUrl &url : {QUrl(), QUrl(QStringLiteral("file:///no/such/music.mp3"))}) {
            std::unique_ptr<MusicPlayer> player(MusicPlayer::create(url));
            QVERIFY(player);
            QCOMPARE(player->url(), url);
            player->play();
            player->seekToZero();
            player->pause();
            QVERIFY(!player->isPlaying());
            QVERIFY(player->currentTimeMs() >= 0);
        }

        Sound::resetPlayCounts();
        Sound::play(Sound::Kind::ScanSuccess);
        Sound::play(Sound::Kind::ScanSuccess);
        QCOMPARE(Sound::playCount(Sound::Kind::ScanSuccess), 2);
    }
};

QTEST_MAIN(TestModules)
#include "tst_modules.moc"
