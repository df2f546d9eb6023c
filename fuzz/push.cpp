// The push socket and what the application does with a payload: the input is what a sender writes to the local
// socket (one line of JSON is the protocol), the payload that arrives goes through the application's handling of a
// tapped notification (the order it names, the log line of its alert, sound and extras).
//
// The socket answers "ok" exactly when the first line is a JSON object whose "payload" is an object, and then
// delivers that payload; anything else is refused with a reason.
#include "fuzzapp.h"

#include "frame/AppDelegate.h"
#include "platform/application.h"
#include "platform/push.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>

namespace {

// The part of the application delegate that reads a payload, without the screens.
class PayloadReader : public ApplicationDelegate
{
public:
    bool didFinishLaunching(Application *, const QVariantMap &) override { return true; }
    AppWindow *window() const override { return nullptr; }
    void didReceiveRemoteNotification(Application *, const QVariantMap &payload) override
    {
        ++received;
        const QVariantMap aps = payload.value(QStringLiteral("aps")).toMap();
        const QString line = QStringLiteral("content =[%1], badge=[%2], sound=[%3], customize field  =[%4]")
                                 .arg(pushLogText(aps.value(QStringLiteral("alert"))))
                                 .arg(aps.value(QStringLiteral("badge")).toLongLong())
                                 .arg(pushLogText(aps.value(QStringLiteral("sound"))),
                                      pushLogText(payload.value(QStringLiteral("customizeExtras"))));
        if (line.isEmpty())
            FuzzApp::fail("no log line for a payload");
        const QString order = AppDelegate::orderIdText(payload);
        if (!order.isEmpty() && order.toLongLong() == 0 && order != QLatin1String("0"))
            FuzzApp::fail("an order id that is no whole number");
    }
    int received = 0;
};

PayloadReader *g_reader = nullptr;
QString g_socketName;

bool expectedOk(const QByteArray &sent)
{
    const qsizetype end = sent.indexOf('\n');
    if (end < 0 || end + 1 > 64 * 1024)
        return false;
    const QJsonDocument doc = QJsonDocument::fromJson(sent.left(end).trimmed());
    return doc.isObject() && doc.object().value(QStringLiteral("payload")).isObject();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApp::init();
    g_reader = new PayloadReader;
    Application::shared()->launch(g_reader);
    auto *socket = new PushSocket;
    g_socketName = QStringLiteral("lumvane-fuzz-push-%1").arg(QCoreApplication::applicationPid());
    if (!socket->listen(g_socketName))
        FuzzApp::fail("the push socket cannot listen");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray sent = FuzzApp::bytes(data, size);
    // The protocol is a line: a sender that never ends one is a matter of the socket's idle time, not of the input.
    if (!sent.contains('\n'))
        sent += '\n';
    const bool ok = expectedOk(sent);
    const int before = g_reader->received;

    QLocalSocket sender;
    sender.connectToServer(g_socketName);
    if (!sender.waitForConnected(5000))
        FuzzApp::fail("cannot reach the push socket");
    sender.write(sent);
    QByteArray answer;
    const bool ended = FuzzApp::spinUntil(
        [&] {
            if (sender.canReadLine() && answer.isEmpty())
                answer = sender.readLine().trimmed();
            return !answer.isEmpty() && (answer != "ok" || g_reader->received > before);
        },
        10000);
    if (!ended)
        FuzzApp::fail("the push socket neither answered nor delivered");
    if ((answer == "ok") != ok)
        FuzzApp::fail(ok ? "a good payload refused" : "a bad line accepted");
    if (!answer.startsWith("ok") && !answer.startsWith("error: "))
        FuzzApp::fail("an answer that is neither ok nor an error");
    return 0;
}
