#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

// Five star glyphs in a row, each as high as the row, spread over its width with equal gaps: the first `filled`
// ones full, the rest empty, in gold on the row's background. Tags 1 to 5 from the left.
class QORStarRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr char32_t filledGlyph = 0xE612;
    static constexpr char32_t emptyGlyph = 0xE611;
    static inline const QColor gold{243, 169, 10};

    explicit QORStarRow(QWidget *parent = nullptr);

    // Lays the five stars out again for the row's size; 0 to 5 filled (other counts are clamped).
    void setStars(int filled, const QColor &background = Qt::white);
    int stars() const { return m_filled; }
    QList<QLabel *> starLabels() const;

private:
    int m_filled = 0;
};
