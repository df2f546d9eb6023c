#pragma once

// What the benchmarks share: the summary of a series of timings, and their numeric options.

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace BenchStats {

// The median and the minimum of a series of timings taken in nanoseconds.
struct Stats
{
    double medianNs = 0;
    double minNs = 0;
    double medianUs() const { return medianNs / 1e3; }
    double minUs() const { return minNs / 1e3; }
    double medianMs() const { return medianNs / 1e6; }
    double minMs() const { return minNs / 1e6; }
};

inline Stats summarise(std::vector<qint64> nanos)
{
    Stats stats;
    if (nanos.empty())
        return stats;
    std::sort(nanos.begin(), nanos.end());
    const std::size_t n = nanos.size();
    stats.medianNs = n % 2 ? double(nanos[n / 2]) : (double(nanos[n / 2 - 1]) + double(nanos[n / 2])) / 2.0;
    stats.minNs = double(nanos.front());
    return stats;
}

// The integer after `name` among the arguments, or `fallback` when it is missing or below `minimum` (said on stderr).
inline int intOption(const char *program, const QStringList &args, const QString &name, int fallback, int minimum)
{
    const qsizetype at = args.indexOf(name);
    if (at < 0 || at + 1 >= args.size())
        return fallback;
    bool ok = false;
    const int value = args.at(at + 1).toInt(&ok);
    if (!ok || value < minimum) {
        std::fprintf(stderr, "%s: ignoring %s %s\n", program, qPrintable(name), qPrintable(args.at(at + 1)));
        return fallback;
    }
    return value;
}

} // namespace BenchStats
