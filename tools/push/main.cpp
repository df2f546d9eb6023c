// lumvane-push: sends a push notification payload to a running Lumvane, as the push service would.
//
//   lumvane-push [--socket NAME] [--foreground] '{"aps":{"alert":"新订单","badge":1},"orderId":12}'
//   echo '{"orderId":12}' | lumvane-push -
//
// By default the payload arrives as a notification that the person taps while Lumvane is in the background (it opens
// the order's details); with --foreground it arrives while Lumvane is in front (which Lumvane ignores). The socket is
// $LUMVANE_PUSH_SOCKET, else "lumvane-push-<user>".
#include "platform/push.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QString socket = PushSocket::defaultName();
    bool foreground = false;
    QByteArray payload;
    bool havePayload = false;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--socket") && i + 1 < args.size()) {
            socket = args.at(++i);
        } else if (arg == QLatin1String("--foreground")) {
            foreground = true;
        } else if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            std::puts("usage: lumvane-push [--socket NAME] [--foreground] PAYLOAD_JSON|-");
            return 0;
        } else if (!havePayload) {
            havePayload = true;
            if (arg == QLatin1String("-")) {
                QFile in;
                if (!in.open(stdin, QIODevice::ReadOnly)) {
                    std::fputs("lumvane-push: cannot read standard input\n", stderr);
                    return 2;
                }
                payload = in.read(64 * 1024);
            } else {
                payload = arg.toUtf8();
            }
        } else {
            std::fprintf(stderr, "lumvane-push: unexpected argument %s\n", qPrintable(arg));
            return 2;
        }
    }
    if (!havePayload) {
        std::fputs("usage: lumvane-push [--socket NAME] [--foreground] PAYLOAD_JSON|-\n", stderr);
        return 2;
    }
    QString error;
    if (!PushSocket::send(socket, payload, foreground, &error)) {
        std::fprintf(stderr, "lumvane-push: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("delivered to %s\n", qPrintable(socket));
    return 0;
}
