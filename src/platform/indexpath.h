#pragma once

#include <QHashFunctions>
#include <QMetaType>
#include <compare>

// A place in a sectioned list or grid: the section, and the row (tables) or item (grids) within it.
struct IndexPath
{
    int section = 0;
    int row = 0;

    constexpr IndexPath() = default;
    constexpr IndexPath(int section, int row) : section(section), row(row) {}
    static constexpr IndexPath forRow(int row, int section) { return {section, row}; }
    static constexpr IndexPath forItem(int item, int section) { return {section, item}; }
    constexpr int item() const { return row; }
    constexpr bool isValid() const { return section >= 0 && row >= 0; }

    friend constexpr bool operator==(const IndexPath &, const IndexPath &) = default;
    friend constexpr auto operator<=>(const IndexPath &, const IndexPath &) = default;
};

inline size_t qHash(const IndexPath &p, size_t seed = 0)
{
    return qHashMulti(seed, p.section, p.row);
}

Q_DECLARE_METATYPE(IndexPath)
