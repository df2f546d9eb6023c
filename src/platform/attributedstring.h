#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QTextLayout>
#include <optional>

// The attributes a run of text may carry. Absent ones fall back to the drawer's own.
struct TextAttributes
{
    std::optional<QFont> font;
    std::optional<QColor> color;
    std::optional<Qt::Alignment> alignment;   // of the paragraph the run is in
    friend bool operator==(const TextAttributes &, const TextAttributes &) = default;
};

// A text whose runs carry fonts, colours and paragraph alignments: what text layers draw and labels lay out.
// Positions and lengths are in UTF-16 units.
class AttributedString
{
public:
    AttributedString() = default;
    explicit AttributedString(const QString &string, const TextAttributes &attributes = {});

    QString string() const { return m_string; }
    int length() const { return int(m_string.size()); }
    bool isEmpty() const { return m_string.isEmpty(); }

    // Adds the attributes over the range (clipped to the text); later additions win where they overlap.
    void addAttributes(const TextAttributes &attributes, int start, int length);
    // What the unit at index carries (nothing outside the text).
    TextAttributes attributesAt(int index) const;
    AttributedString mid(int start, int length) const;

    // Character formats for a text layout, over the defaults.
    QList<QTextLayout::FormatRange> formats(const QFont &defaultFont, const QColor &defaultColor) const;
    // The alignment of the first paragraph, or fallback.
    Qt::Alignment alignment(Qt::Alignment fallback = Qt::AlignLeft) const;

    friend bool operator==(const AttributedString &, const AttributedString &) = default;

private:
    struct Run
    {
        int start;
        int length;
        TextAttributes attributes;
        friend bool operator==(const Run &, const Run &) = default;
    };
    QString m_string;
    QList<Run> m_runs;
};
