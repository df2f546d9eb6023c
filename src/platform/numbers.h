#pragma once

#include <QtGlobal>

// The integer part of a number read from JSON or the store, or 0 when there is none that a qint64 can hold (not
// finite, or beyond its range). Casting such a double directly is undefined behaviour and gives garbage.
inline qint64 integerOrZero(double value)
{
    // -2^63 <= value < 2^63; NaN fails both comparisons.
    if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0))
        return 0;
    return qint64(value);
}
