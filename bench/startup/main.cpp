// Start-up benchmark: time from process start to the first painted frame.
//
// The application child runs the real launch (the application delegate's sequence up to the first painted root tab
// bar): its settings say that this version's first-launch guide has been seen already.
//
// Spawns the Lumvane application (next to this executable, or --app PATH) with
// LUMVANE_BENCH_FIRST_FRAME=1 on the offscreen platform and measures from
// QProcess::start to the "first-frame" line it prints on its first paint. As a
// yardstick it spawns itself with --bare: a QApplication with one empty 375 x 667
// QWidget that prints the same line on its first paint event; and, as a reading of
// the yardstick, the same window drawing one line of text (--bare-text). The kinds
// of child take turns; the report gives median and minimum of each and the ratio
// of the medians. It fails on nothing but a child that does not start or never paints.
//
//   bench_startup [--runs N] [--warmup N] [--timeout SECONDS] [--app PATH] [--verbose]
//   bench_startup --profile [--app PATH]     prints how to see where the start-up time of the application goes

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char *kFirstFrameLine = "first-frame";

// ---- The bare yardstick ---------------------------------------------------------------------

class BareWindow : public QWidget
{
public:
    explicit BareWindow(bool withText) : m_withText(withText) { resize(375, 667); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_painted)
            return;
        m_painted = true;
        if (m_withText) {
            // One line in the default face, as a first screen with any text at all needs: the font set-up (the
            // platform's font configuration, one CJK face) that the empty window never starts.
            QPainter painter(this);
            painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("工作台"));
        }
        std::fputs(kFirstFrameLine, stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }

private:
    bool m_withText = false;
    bool m_painted = false;
};

int runBare(int argc, char **argv, bool withText)
{
    QApplication app(argc, argv);
    BareWindow window(withText);
    window.setWindowTitle(QStringLiteral("bare"));
    window.show();
    return app.exec();
}

// ---- The measuring parent -------------------------------------------------------------------

struct Options
{
    int runs = 10;
    int warmup = 1;
    int timeoutSeconds = 60;
    QString appPath;
    bool verbose = false;
    bool profile = false;
};

struct Child
{
    QString label;
    QString program;
    QStringList arguments;
};

[[noreturn]] void usageError(const char *message)
{
    std::fprintf(stderr, "bench_startup: %s\n", message);
    std::fprintf(stderr,
                 "usage: bench_startup [--runs N] [--warmup N] [--timeout SECONDS] [--app PATH] "
                 "[--verbose]\n");
    std::exit(2);
}

int parseCount(const QStringList &args, int &i, int minimum)
{
    if (i + 1 >= args.size())
        usageError(qPrintable(args.at(i) + QStringLiteral(" needs a number")));
    bool ok = false;
    const int value = args.at(++i).toInt(&ok);
    if (!ok || value < minimum)
        usageError(qPrintable(args.at(i - 1) + QStringLiteral(" needs a number of at least ")
                              + QString::number(minimum)));
    return value;
}

Options parseOptions(const QStringList &args)
{
    Options options;
    for (int i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--runs")) {
            options.runs = parseCount(args, i, 1);
        } else if (arg == QLatin1String("--warmup")) {
            options.warmup = parseCount(args, i, 0);
        } else if (arg == QLatin1String("--timeout")) {
            options.timeoutSeconds = parseCount(args, i, 1);
        } else if (arg == QLatin1String("--app")) {
            if (i + 1 >= args.size())
                usageError("--app needs a path");
            options.appPath = args.at(++i);
        } else if (arg == QLatin1String("--profile")) {
            options.profile = true;
        } else if (arg == QLatin1String("--verbose") || arg == QLatin1String("-v")) {
            options.verbose = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            std::printf("usage: bench_startup [--runs N] [--warmup N] [--timeout SECONDS] "
                        "[--app PATH] [--verbose] [--profile]\n"
                        "Time from process start to the first painted frame of Lumvane "
                        "(offscreen)\nagainst a bare QApplication + QWidget.\n");
            std::exit(0);
        } else {
            usageError(qPrintable(QStringLiteral("unknown argument ") + arg));
        }
    }
    return options;
}

QByteArray tail(const QByteArray &text, int lines)
{
    qsizetype pos = text.size();
    for (int n = 0; n <= lines && pos > 0; ++n)
        pos = text.lastIndexOf('\n', pos - 1);
    return pos <= 0 ? text : text.mid(pos + 1);
}

// Runs one child and returns the milliseconds from start to its "first-frame" line, or
// nothing after printing why it failed.
std::optional<double> measure(const Child &child, const Options &options)
{
    QTemporaryDir configHome;
    if (!configHome.isValid()) {
        std::fprintf(stderr, "bench_startup: cannot create a temporary directory: %s\n",
                     qPrintable(configHome.errorString()));
        return std::nullopt;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LUMVANE_BENCH_FIRST_FRAME"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome.path());
    // The guide of this version has been seen: the launch goes to the tab bar.
    QDir(configHome.path()).mkpath(QStringLiteral("Lumvane"));
    QFile defaults(configHome.path() + QStringLiteral("/Lumvane/userdefaults.json"));
    if (defaults.open(QIODevice::WriteOnly))
        defaults.write(QByteArrayLiteral("{\"appVersion\": \"" LUMVANE_SHORT_VERSION "\"}"));
    defaults.close();
    if (::geteuid() == 0 && !env.contains(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX")))
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));

    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);

    QElapsedTimer timer;
    timer.start();
    process.start(child.program, child.arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(options.timeoutSeconds * 1000)) {
        std::fprintf(stderr, "bench_startup: %s (%s) did not start: %s\n", qPrintable(child.label),
                     qPrintable(child.program), qPrintable(process.errorString()));
        return std::nullopt;
    }

    QByteArray pending;
    std::optional<double> elapsed;
    const qint64 deadline = qint64(options.timeoutSeconds) * 1000;
    while (!elapsed) {
        const qint64 left = deadline - timer.elapsed();
        if (left <= 0 || process.state() == QProcess::NotRunning)
            break;
        if (!process.waitForReadyRead(int(std::min<qint64>(left, 1000)))) {
            if (process.state() == QProcess::NotRunning)
                break;
            continue;
        }
        const qint64 at = timer.nsecsElapsed();
        pending += process.readAllStandardOutput();
        qsizetype newline;
        while ((newline = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(newline).trimmed();
            pending.remove(0, newline + 1);
            if (line == kFirstFrameLine) {
                elapsed = double(at) / 1e6;
                break;
            }
        }
    }

    if (!elapsed) {
        const bool exited = process.state() == QProcess::NotRunning;
        if (!exited) {
            process.kill();
            process.waitForFinished(5000);
        }
        const QByteArray errors = process.readAllStandardError();
        if (exited)
            std::fprintf(stderr,
                         "bench_startup: %s (%s) exited with status %d without printing \"%s\"\n",
                         qPrintable(child.label), qPrintable(child.program), process.exitCode(),
                         kFirstFrameLine);
        else
            std::fprintf(stderr, "bench_startup: %s (%s) printed no \"%s\" within %d s\n",
                         qPrintable(child.label), qPrintable(child.program), kFirstFrameLine,
                         options.timeoutSeconds);
        if (!errors.isEmpty())
            std::fprintf(stderr, "--- last lines of its standard error ---\n%s\n",
                         tail(errors, 20).constData());
        return std::nullopt;
    }

    // The child exits by itself after its first frame; give it a moment, then stop it.
    process.closeReadChannel(QProcess::StandardOutput);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    if (options.verbose && (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0))
        std::fprintf(stderr, "bench_startup: note: %s exited with status %d after its first frame\n",
                     qPrintable(child.label), process.exitCode());
    return elapsed;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

int runParent(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Options options = parseOptions(app.arguments());

    const QString appPath = options.appPath.isEmpty()
                                ? QDir(QCoreApplication::applicationDirPath())
                                      .filePath(QStringLiteral("lumvane"))
                                : QFileInfo(options.appPath).absoluteFilePath();
    if (!QFileInfo(appPath).isExecutable()) {
        std::fprintf(stderr,
                     "bench_startup: the application %s does not exist or is not executable; "
                     "build the target lumvane_app first (cmake --build <build> --target "
                     "lumvane_app bench_startup)\n",
                     qPrintable(appPath));
        return 1;
    }

    if (options.profile) {
        // One start of the application, as the bench makes it, seen from inside: by function, and the loader's part.
        const QByteArray app = QDir::toNativeSeparators(appPath).toLocal8Bit();
        std::printf("Where the start-up time of %s goes (run each twice; the first warms the file cache):\n\n"
                    "  by function, up to the first frame:\n"
                    "    LUMVANE_BENCH_FIRST_FRAME=1 QT_QPA_PLATFORM=offscreen perf record --call-graph dwarf "
                    "-o startup.perf %s\n    perf report -i startup.perf\n\n"
                    "  the dynamic loader (libraries, relocations, cycles):\n"
                    "    LUMVANE_BENCH_FIRST_FRAME=1 QT_QPA_PLATFORM=offscreen LD_DEBUG=statistics %s\n\n"
                    "  the libraries loaded at start:\n"
                    "    LUMVANE_BENCH_FIRST_FRAME=1 QT_QPA_PLATFORM=offscreen LD_DEBUG=libs %s 2>&1 | grep 'calling init'\n",
                    app.constData(), app.constData(), app.constData(), app.constData());
        return 0;
    }

    constexpr int kChildren = 3;
    const Child children[kChildren] = {
        {QStringLiteral("lumvane"), appPath, {}},
        {QStringLiteral("bare"), QCoreApplication::applicationFilePath(), {QStringLiteral("--bare")}},
        {QStringLiteral("text"), QCoreApplication::applicationFilePath(), {QStringLiteral("--bare-text")}},
    };
    std::vector<double> times[kChildren];

    std::printf("start-up to first frame, offscreen: %s against a bare QApplication + QWidget\n",
                qPrintable(QDir::toNativeSeparators(appPath)));
    std::printf("%d warm-up and %d measured runs of each, alternating\n", options.warmup,
                options.runs);
    std::fflush(stdout);

    for (int round = 0; round < options.warmup + options.runs; ++round) {
        const bool warmup = round < options.warmup;
        // Rotate which child goes first so that none always runs on a warmer system.
        for (int k = 0; k < kChildren; ++k) {
            const int which = (k + round) % kChildren;
            const std::optional<double> ms = measure(children[which], options);
            if (!ms)
                return 1;
            if (!warmup)
                times[which].push_back(*ms);
            if (options.verbose)
                std::printf("  %s%-8s %8.1f ms\n", warmup ? "(warm-up) " : "",
                            qPrintable(children[which].label), *ms);
        }
    }

    const double appMedian = median(times[0]);
    const double bareMedian = median(times[1]);
    for (int which = 0; which < kChildren; ++which) {
        std::printf("%-8s median %8.1f ms   min %8.1f ms\n", qPrintable(children[which].label),
                    median(times[which]), *std::min_element(times[which].begin(), times[which].end()));
    }
    if (bareMedian > 0)
        std::printf("ratio of medians (lumvane / bare): %.2f\n", appMedian / bareMedian);
    // Not the yardstick, a reading of it: how much of the gap any first frame that shows text pays.
    const double textMedian = median(times[2]);
    if (bareMedian > 0 && textMedian > 0)
        std::printf("  (text / bare: %.2f; lumvane / text: %.2f)\n", textMedian / bareMedian,
                    appMedian / textMedian);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--bare") == 0)
            return runBare(argc, argv, false);
        if (std::strcmp(argv[i], "--bare-text") == 0)
            return runBare(argc, argv, true);
    }
    return runParent(argc, argv);
}
