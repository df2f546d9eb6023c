/*
 * Keeps the plain text and a list of runs, each a clipped range with its attributes, added in
 * order and free to overlap. Lookups walk the runs in that order, so for each attribute the last
 * run covering a unit wins. mid() clips and shifts the runs into a new string. formats() turns the
 * runs into layout ranges after a base range of defaults.
 */
#include "platform/attributedstring.h"

#include <algorithm>

AttributedString::AttributedString(const QString &string, const TextAttributes &attributes)
    : m_string(string)
{
    // With default attributes no run is added, so the result equals a string built with no runs.
    if (attributes != TextAttributes{})
        addAttributes(attributes, 0, length());
}

void AttributedString::addAttributes(const TextAttributes &attributes, int start, int length)
{
    // For a text of length 5, start 3 and length 10 give from 3 and to 5, a run of 2. A negative
    // length makes to equal from, and nothing is added.
    const int from = std::clamp(start, 0, this->length());
    const int to = std::clamp(start + std::max(length, 0), from, this->length());
    if (to > from)
        m_runs.append(Run{from, to - from, attributes});
}

TextAttributes AttributedString::attributesAt(int index) const
{
    TextAttributes result;
    if (index < 0 || index >= length())
        return result;
    // Each covering run overwrites only the attributes it sets; ones it leaves unset keep the
    // values of earlier runs.
    for (const Run &run : m_runs) {
        if (index < run.start || index >= run.start + run.length)
            continue;
        if (run.attributes.font)
            result.font = run.attributes.font;
        if (run.attributes.color)
            result.color = run.attributes.color;
        if (run.attributes.alignment)
            result.alignment = run.attributes.alignment;
    }
    return result;
}

AttributedString AttributedString::mid(int start, int length) const
{
    const int from = std::clamp(start, 0, this->length());
    const int to = std::clamp(start + std::max(length, 0), from, this->length());
    AttributedString part;
    part.m_string = m_string.mid(from, to - from);
    // A run over 2..6 in mid(4, 5) of a 10-unit text gives a 4 and b 6, so the part gets a run at
    // 0 with length 2.
    for (const Run &run : m_runs) {
        const int a = std::max(run.start, from);
        const int b = std::min(run.start + run.length, to);
        if (b > a)
            part.m_runs.append(Run{a - from, b - a, run.attributes});
    }
    return part;
}

QList<QTextLayout::FormatRange> AttributedString::formats(const QFont &defaultFont, const QColor &defaultColor) const
{
    QList<QTextLayout::FormatRange> ranges;
    QTextLayout::FormatRange base;
    base.start = 0;
    base.length = length();
    base.format.setFont(defaultFont);
    base.format.setForeground(defaultColor);
    ranges.append(base);
    // Alignment is not a character format, so it is left out here and read through alignment().
    for (const Run &run : m_runs) {
        QTextLayout::FormatRange range;
        range.start = run.start;
        range.length = run.length;
        if (run.attributes.font)
            range.format.setFont(*run.attributes.font);
        if (run.attributes.color)
            range.format.setForeground(*run.attributes.color);
        ranges.append(range);
    }
    return ranges;
}

Qt::Alignment AttributedString::alignment(Qt::Alignment fallback) const
{
    // Only the first unit decides; an empty text has no attributes there and yields fallback.
    const TextAttributes first = attributesAt(0);
    return first.alignment ? *first.alignment : fallback;
}
