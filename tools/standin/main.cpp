// lumvane-standin: runs the stand-in server on 127.0.0.1 until it is stopped.
//
//   lumvane-standin [--port N] [--data DIR] [--port-file FILE]
//
// Prints "lumvane-standin listening on http://127.0.0.1:<port>/" to stdout once listening and one line
// "METHOD /path -> status" per request to stderr.

#include "standinserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonObject>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lumvane-standin"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Stand-in for the API server, cloud storage and web host, on 127.0.0.1."));
    parser.addHelpOption();
    // The default of 0 lets the system choose a free port, which --port-file then reports.
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (0: a free port)."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption dataOption(QStringLiteral("data"),
                                        QStringLiteral("Folder of demo data *.json files (default: built in)."),
                                        QStringLiteral("DIR"));
    const QCommandLineOption portFileOption(QStringLiteral("port-file"),
                                            QStringLiteral("Write the port number to FILE once listening."),
                                            QStringLiteral("FILE"));
    parser.addOption(portOption);
    parser.addOption(dataOption);
    parser.addOption(portFileOption);
    parser.process(app);

    bool ok = false;
    // Rejects text, negatives and anything above 65535. Usage errors exit with 2, failures to
    // start with 1.
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        std::fprintf(stderr, "lumvane-standin: invalid port '%s'\n", qPrintable(parser.value(portOption)));
        return 2;
    }

    StandinServer server;
    // Only an explicit folder is loaded here, and it must hold loadable data.
    if (parser.isSet(dataOption) && !server.setDataDirectory(parser.value(dataOption))) {
        std::fprintf(stderr, "lumvane-standin: no demo data in '%s'\n", qPrintable(parser.value(dataOption)));
        return 2;
    }

    // As the PC page would, an order whose photos a scan sent to the PC moves on a few seconds later.
    server.store().setDocument(QStringLiteral("pcscan"), QJsonObject{{QStringLiteral("upload_delay_ms"), 4000}});

    QObject::connect(&server, &StandinServer::requestAnswered, [](const StandinRequest &request, int status) {
        // A status of 0 is logged as dropped.
        const QByteArray outcome = status == 0 ? QByteArray("dropped") : QByteArray::number(status);
        std::fprintf(stderr, "%s /%s -> %s\n", qPrintable(request.method), qPrintable(request.path),
                     outcome.constData());
        // Flushed after each line so a process reading the pipe sees each request at once.
        std::fflush(stderr);
    });

    // The port was range-checked above, so the cast to quint16 loses nothing.
    if (!server.start(quint16(port))) {
        std::fprintf(stderr, "lumvane-standin: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }

    if (parser.isSet(portFileOption)) {
        // Written only after listening, so the file holds the port actually bound. QSaveFile
        // commits the whole file at once, so a reader never sees it half written.
        QSaveFile file(parser.value(portFileOption));
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::number(server.port()) + '\n') < 0 ||
            !file.commit()) {
            std::fprintf(stderr, "lumvane-standin: cannot write '%s'\n", qPrintable(parser.value(portFileOption)));
            return 1;
        }
    }

    // The ready line comes after the port file, so anyone watching stdout can read the file once
    // this line appears.
    std::printf("lumvane-standin listening on %s\n", qPrintable(server.baseUrl().toString()));
    std::fflush(stdout);
    // Serves requests until the event loop is quit.
    return app.exec();
}
