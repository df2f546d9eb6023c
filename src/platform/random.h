#pragma once

#include <QList>
#include <functional>

// Unsigned 32-bit random numbers for looks that vary (how far a letter falls, how long it takes). Normally drawn from
// the system's generator; tests fix the numbers so that what they see is repeatable.
class RandomSource
{
public:
    static quint32 next();

    // From now on next() answers these values in turn, starting over after the last one (an empty list unfixes).
    static void fix(const QList<quint32> &values);
    // From now on next() asks the generator (an empty one unfixes).
    static void fix(std::function<quint32()> generator);
    // Back to the system's generator.
    static void unfix();
    static bool isFixed();
};
