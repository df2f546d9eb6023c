// The application itself, as a process: started offscreen against the stand-in and its window closed while a request
// is still unanswered, it ends with status 0. In the sanitizer build whatever it leaves behind at exit (a leak of its
// own) makes that status a failure, so this is where a clean quit is checked.
#include "standinserver.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestAppStartQuit : public QObject
{
    Q_OBJECT

private slots:
    void closingTheWindowEndsClean_data()
    {
        QTest::addColumn<bool>("guideSeen");
        QTest::newRow("first start: the guide") << false;
        QTest::newRow("a later start: the main screens") << true;
    }

    void closingTheWindowEndsClean()
    {
        QFETCH(bool, guideSeen);
        StandinServer server;
        QVERIFY(server.start());
        // The version check of the start is still unanswered when the window closes.
        StandinReply slow = StandinReply::success(QJsonObject{});
        slow.delayMs = 120000;
        server.queueReply(QStringLiteral("lumvane/bb"), slow);

        QTemporaryDir home;
        QVERIFY(home.isValid());
        if (guideSeen) {
            QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Lumvane")));
            QFile defaults(home.filePath(QStringLiteral("Lumvane/userdefaults.json")));
            QVERIFY(defaults.open(QIODevice::WriteOnly));
            defaults.write(QJsonDocument(QJsonObject{{QStringLiteral("appVersion"), LUMVANE_SHORT_VERSION}}).toJson());
        }

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        environment.remove(QStringLiteral("LUMVANE_CONFIG"));
        environment.remove(QStringLiteral("LUMVANE_BENCH_FIRST_FRAME"));
        const QString base = server.baseUrl().toString();
        for (const char *host : {"LUMVANE_API_BASE_URL", "LUMVANE_IMAGE_HOST", "LUMVANE_UPLOAD_HOST", "LUMVANE_WEB_HOST",
                                 "LUMVANE_CUSTOMER_HOST", "LUMVANE_PHOTOGRAPHER_HOST", "LUMVANE_WECHAT_OAUTH_HOST",
                                 "LUMVANE_FEEDBACK_HOST"})
            environment.insert(QString::fromLatin1(host), base);

        QProcess app;
        app.setProcessEnvironment(environment);
        app.setWorkingDirectory(home.path());
        app.start(QStringLiteral(LUMVANE_APP_COMMAND), {QStringLiteral("--close-after"), QStringLiteral("4000")});
        QVERIFY2(app.waitForStarted(30000), qPrintable(app.errorString()));
        // The stand-in answers on this thread: wait with the event loop running.
        QTRY_VERIFY_WITH_TIMEOUT(app.state() == QProcess::NotRunning, 120000);
        const QByteArray errors = app.readAllStandardError();

        QVERIFY2(!server.requestsTo(QStringLiteral("lumvane/bb")).isEmpty(), errors.right(4000).constData());
        QVERIFY2(app.exitStatus() == QProcess::NormalExit, errors.right(8000).constData());
        QVERIFY2(app.exitCode() == 0,
                 qPrintable(QStringLiteral("exit status %1\n").arg(app.exitCode())
                            + QString::fromLocal8Bit(errors.right(8000))));
    }
};

QTEST_MAIN(TestAppStartQuit)
#include "tst_appstartquit.moc"
