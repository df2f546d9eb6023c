/*
 * next() uses the process-wide generator set by fix(), else QRandomGenerator::global(). fix(list)
 * wraps a copy of the list in a closure that cycles through it.
 */
#include "platform/random.h"

#include <QRandomGenerator>

namespace {

std::function<quint32()> &fixedGenerator()
{
    static std::function<quint32()> generator;
    return generator;
}

} // namespace

quint32 RandomSource::next()
{
    if (const auto &generator = fixedGenerator())
        return generator();
    return QRandomGenerator::global()->generate();
}

void RandomSource::fix(const QList<quint32> &values)
{
    if (values.isEmpty()) {
        unfix();
        return;
    }
    fix([values, index = qsizetype(0)]() mutable {
        const quint32 value = values.at(index);
        // Wraps to the start: for {7, 9}, next() answers 7, 9, 7, 9.
        index = (index + 1) % values.size();
        return value;
    });
}

void RandomSource::fix(std::function<quint32()> generator)
{
    fixedGenerator() = std::move(generator);
}

void RandomSource::unfix()
{
    fixedGenerator() = {};
}

bool RandomSource::isFixed()
{
    return bool(fixedGenerator());
}
