// The outside-client stand-ins: push payloads through the local socket (from the push command and in-process), and
// the share client's records, open-URL answers and sheet.
#include "platform/application.h"
#include "platform/push.h"
#include "platform/share.h"
#include "testapp.h"

#include <QLocalSocket>
#include <QProcess>
#include <QUuid>
#include <unistd.h>

namespace {

// Records what the platform delivers, like a minimal application delegate.
class RecordingDelegate : public ApplicationDelegate
{
public:
    // The window is handed back through window(); the delegate keeps only the pointer and does not
    // own it.
    explicit RecordingDelegate(AppWindow *window)
        : m_window(window)
    {
    }
    // Each test's delegate lives on the stack, so it is detached from the shared application
    // before it goes away.
    ~RecordingDelegate() override { Application::shared()->_detachDelegate(this); }
    bool didFinishLaunching(Application *, const QVariantMap &) override { return true; }
    void didBecomeActive(Application *) override { ++activations; }
    // The application state is recorded at the moment of delivery, so tests can tell a background
    // delivery from a foreground one.
    void didReceiveRemoteNotification(Application *application, const QVariantMap &payload) override
    {
        received.append(payload);
        states.append(application->applicationState());
    }
    AppWindow *window() const override { return m_window; }

    QList<QVariantMap> received;
    QList<Application::State> states;
    int activations = 0;

private:
    AppWindow *m_window;
};

// Takes 12 characters of a new UUID so each test and data row listens on its own socket name.
QString uniqueSocketName()
{
    return QStringLiteral("lumvane-push-test-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

} // namespace

class TestPush : public QObject
{
    Q_OBJECT

private slots:
    void pushCommandReachesRunningApp()
    {
        TestApp app;
        RecordingDelegate delegate(app.window());
        // The application is launched with the delegate before anything is sent, so deliveries
        // have somewhere to go.
        Application::shared()->launch(&delegate);
        PushSocket socket;
        const QString name = uniqueSocketName();
        QVERIFY(socket.listen(name));

        QProcess command;
        // LUMVANE_PUSH_COMMAND is a build-time path to the push command; the last argument is the
        // JSON payload.
        command.start(QStringLiteral(LUMVANE_PUSH_COMMAND),
                      {QStringLiteral("--socket"), name, QStringLiteral(R"({"aps":{"alert":"新订单","badge":1},"orderId":12})")});
        // Allows up to 20 seconds for the separate process to finish.
        QVERIFY(app.waitFor([&] { return command.state() == QProcess::NotRunning; }, 20000));
        QCOMPARE(command.exitCode(), 0);
        QVERIFY(app.waitFor([&] { return delegate.received.size() == 1; }));
        QCOMPARE(delegate.received[0].value("orderId").toInt(), 12);
        QCOMPARE(delegate.received[0].value("aps").toMap().value("alert").toString(), QStringLiteral("新订单"));
        // Delivered as a tapped notification: in the background, then active again.
        QCOMPARE(delegate.states[0], Application::State::Background);
        QCOMPARE(Application::shared()->applicationState(), Application::State::Active);
        // Two activations: the test counts one at launch and one on becoming active again after
        // the delivery.
        QCOMPARE(delegate.activations, 2);

        // --foreground: it arrives while the application is active.
        QProcess foreground;
        foreground.start(QStringLiteral(LUMVANE_PUSH_COMMAND),
                         {QStringLiteral("--socket"), name, QStringLiteral("--foreground"), QStringLiteral(R"({"orderId":13})")});
        QVERIFY(app.waitFor([&] { return foreground.state() == QProcess::NotRunning; }, 20000));
        QCOMPARE(foreground.exitCode(), 0);
        QVERIFY(app.waitFor([&] { return delegate.received.size() == 2; }));
        // With --foreground the payload is delivered while the application stays active.
        QCOMPARE(delegate.states[1], Application::State::Active);
    }

    void pushCommandErrors()
    {
        TestApp app;
        PushSocket socket;
        const QString name = uniqueSocketName();
        QVERIFY(socket.listen(name));
        // Not an object: refused before sending.
        QProcess bad;
        // "[1,2]" is valid JSON but not an object, so the command fails with exit code 1.
        bad.start(QStringLiteral(LUMVANE_PUSH_COMMAND), {QStringLiteral("--socket"), name, QStringLiteral("[1,2]")});
        QVERIFY(app.waitFor([&] { return bad.state() == QProcess::NotRunning; }, 20000));
        QCOMPARE(bad.exitCode(), 1);
        QVERIFY(bad.readAllStandardError().contains("not a JSON object"));
        // Nobody listening.
        QProcess nobody;
        nobody.start(QStringLiteral(LUMVANE_PUSH_COMMAND),
                     {QStringLiteral("--socket"), uniqueSocketName(), QStringLiteral("{}")});
        QVERIFY(app.waitFor([&] { return nobody.state() == QProcess::NotRunning; }, 20000));
        QCOMPARE(nobody.exitCode(), 1);
        QVERIFY(nobody.readAllStandardError().contains("no running Lumvane"));
    }

    // A client that sends garbage gets an error line and nothing is delivered.
    void socketRefusesGarbage()
    {
        TestApp app;
        RecordingDelegate delegate(app.window());
        Application::shared()->launch(&delegate);
        PushSocket socket;
        const QString name = uniqueSocketName();
        QVERIFY(socket.listen(name));
        // Not JSON, a payload that is not an object, and no payload at all; each is sent over its
        // own connection and must get an "error:" line back.
        for (const QByteArray &line : {QByteArray("not json\n"), QByteArray("{\"payload\":[1]}\n"), QByteArray("{}\n")}) {
            QLocalSocket client;
            client.connectToServer(name);
            QVERIFY(app.waitFor([&] { return client.state() == QLocalSocket::ConnectedState; }));
            client.write(line);
            QVERIFY(app.waitFor([&] { return client.canReadLine(); }));
            QVERIFY(client.readLine().startsWith("error:"));
        }
        // A well-formed message over 64 KB is refused as too long, however it arrives.
        const QByteArray big = "{\"payload\":{\"orderId\":12,\"customizeExtras\":\"" + QByteArray(100 * 1024, 'x')
                               + "\"}}\n";
        // The oversized line is sent once in one write and once in 4096-byte chunks, so the limit
        // has to hold whether the line arrives whole or in pieces.
        for (int chunk : {int(big.size()), 4096}) {
            QLocalSocket client;
            client.connectToServer(name);
            QVERIFY(app.waitFor([&] { return client.state() == QLocalSocket::ConnectedState; }));
            for (qsizetype at = 0; at < big.size(); at += chunk) {
                client.write(big.mid(at, chunk));
                client.flush();
            }
            QVERIFY(app.waitFor([&] { return client.canReadLine(); }));
            QCOMPARE(client.readLine().trimmed(), QByteArray("error: message too long"));
        }
        // Lets any pending delivery run before checking that none happened.
        app.processEvents();
        QVERIFY(delegate.received.isEmpty());
    }

    // A connection that never ends its line is closed after the idle time (application clock), with a word why.
    void aSilentConnectionIsClosedAfterTheIdleTime_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("nothing sent") << QByteArray();
        QTest::newRow("a line without its end") << QByteArray("{\"payload\":{\"orderId\":12}}");
    }

    void aSilentConnectionIsClosedAfterTheIdleTime()
    {
        QFETCH(QByteArray, sent);
        TestApp app;
        PushSocket socket;
        const QString name = uniqueSocketName();
        QVERIFY(socket.listen(name));
        QLocalSocket client;
        client.connectToServer(name);
        // Waits until the server has made a socket for this connection, so the idle time counts
        // from before the clock is advanced.
        QVERIFY(app.waitFor([&] { return !socket.findChildren<QLocalSocket *>().isEmpty(); }));
        if (!sent.isEmpty()) {
            client.write(sent);
            client.flush();
            QTest::qWait(50);   // let the application read it
        }
        // One millisecond short of the idle time on the application clock, the connection must
        // still be open and have no reply.
        app.advance(PushSocket::kIdleTimeoutMs - 1);
        QCOMPARE(client.state(), QLocalSocket::ConnectedState);
        QVERIFY(!client.canReadLine());
        app.advance(1);
        QVERIFY(app.waitFor([&] { return client.state() == QLocalSocket::UnconnectedState; }));
        // The error line can still be read from the client's buffer after the server has closed
        // the connection.
        QCOMPARE(client.readLine().trimmed(), QByteArray("error: no complete line in time"));
    }

    void theSocketIsNamedAfterTheUser_data()
    {
        QTest::addColumn<QByteArray>("user");   // empty: $USER unset
        QTest::addColumn<QString>("expected");
        const QString uid = QString::number(::getuid());
        QTest::newRow("a user name") << QByteArray("ann") << "lumvane-push-ann";
        QTest::newRow("no $USER") << QByteArray() << "lumvane-push-" + uid;
        // A $USER containing a path is not used; the name falls back to the numeric user id, as
        // when $USER is unset.
        QTest::newRow("a name with a path in it") << QByteArray("../../tmp/x") << "lumvane-push-" + uid;
    }

    void theSocketIsNamedAfterTheUser()
    {
        QFETCH(QByteArray, user);
        QFETCH(QString, expected);
        // isNull tells an unset variable from an empty one, so each is restored exactly as it was.
        const QByteArray oldUser = qgetenv("USER");
        const QByteArray oldSocket = qgetenv("LUMVANE_PUSH_SOCKET");
        // The override is removed so the first defaultName call depends on $USER alone.
        qunsetenv("LUMVANE_PUSH_SOCKET");
        if (user.isEmpty())
            qunsetenv("USER");
        else
            qputenv("USER", user);
        const QString name = PushSocket::defaultName();
        // When LUMVANE_PUSH_SOCKET is set, defaultName returns its value.
        qputenv("LUMVANE_PUSH_SOCKET", "lumvane-push-chosen");
        const QString chosen = PushSocket::defaultName();
        // Both variables are restored before the comparisons, because a failing QCOMPARE returns
        // early and would otherwise leave the environment changed.
        if (oldUser.isNull())
            qunsetenv("USER");
        else
            qputenv("USER", oldUser);
        if (oldSocket.isNull())
            qunsetenv("LUMVANE_PUSH_SOCKET");
        else
            qputenv("LUMVANE_PUSH_SOCKET", oldSocket);
        QCOMPARE(name, expected);
        QCOMPARE(chosen, QStringLiteral("lumvane-push-chosen"));
    }

    void inProcessDelivery()
    {
        TestApp app;
        RecordingDelegate delegate(app.window());
        Application::shared()->launch(&delegate);
        // Delivery is synchronous, so the payload is checked without waiting; false delivers it as
        // a tapped notification, so it arrives in the background and the application then becomes
        // active.
        PushSocket::deliver({{"orderId", 7}}, false);
        QCOMPARE(delegate.received.size(), 1);
        QCOMPARE(delegate.states[0], Application::State::Background);
        QCOMPARE(Application::shared()->applicationState(), Application::State::Active);
    }

    void shareClientRecordsAndShowsSheet()
    {
        TestApp app;
        // Clears the shared client's registrations, settings and posts left by earlier tests.
        ShareClient::_reset();
        ShareClient &share = ShareClient::shared();
        // The app id "wx1234" is the scheme that handleOpenURL accepts at the end of this test.
        share.registerPlatform({QStringLiteral("wechat"), QStringLiteral("wx1234"), QString(), QStringLiteral("s"),
                                QStringLiteral("https://lumvane.invalid"), QString()});
        auto *screen = new ViewController;
        app.setRoot(screen);
        // settings returns a reference, so these changes are the ones postSNS uses for this
        // platform.
        ShareClient::Settings &settings = share.settings(QString::fromLatin1(ShareClient::WechatSession));
        settings.messageType = 4;
        settings.title = QStringLiteral("我的婚纱作品");
        settings.url = QStringLiteral("https://lumvane.invalid/plaza/work/42");
        QImage image(10, 10, QImage::Format_RGB32);
        image.fill(Qt::red);
        share.postSNS(QString::fromLatin1(ShareClient::WechatSession), QStringLiteral("海边的一天"), image, screen);
        QCOMPARE(share.posts().size(), 1);
        const ShareClient::Post post = share.posts().first();
        QCOMPARE(post.platform, QStringLiteral("wxsession"));
        // Title and link come from the settings, while the description is the text given to
        // postSNS.
        QCOMPARE(post.title, QStringLiteral("我的婚纱作品"));
        QCOMPARE(post.description, QStringLiteral("海边的一天"));
        QCOMPARE(post.link, QStringLiteral("https://lumvane.invalid/plaza/work/42"));
        QCOMPARE(post.image, image);
        QVERIFY(app.find(QStringLiteral("分享到微信好友")));
        app.screenshot(QStringLiteral("platform_share_sheet"));
        QVERIFY(app.tap(QStringLiteral("知道了")));
        // Deletions scheduled with deleteLater run now, so the closed sheet is actually gone
        // before it is searched for.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!app.find(QStringLiteral("分享到微信好友")));

        QVERIFY(share.handleOpenURL(QUrl("wx1234://platformId=wechat")));
        // Only the registered app id is accepted as scheme; a different id, another scheme or an
        // empty URL are all refused.
        QVERIFY(!share.handleOpenURL(QUrl("wx9999://platformId=wechat")));
        QVERIFY(!share.handleOpenURL(QUrl("lumvane://anything")));
        QVERIFY(!share.handleOpenURL(QUrl()));
    }
};

QTEST_MAIN(TestPush)
#include "tst_push.moc"
