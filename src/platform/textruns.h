#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>

class QPainter;

// A short line of text in runs of their own font and colour, each optionally lifted or lowered from the common
// baseline (positive = up, in points) and followed by extra space (kerning): a value followed by an arrow glyph of
// the icon font, a glyph and a word on a button.
struct TextRun
{
    QString text;
    QFont font;
    QColor color;
    qreal baselineOffset = 0;
    qreal kernAfter = 0;
};

namespace TextRuns {
QString plainText(const QList<TextRun> &runs);
QSizeF size(const QList<TextRun> &runs);
// Draws the line inside rect, aligned as asked (horizontally and vertically), on one baseline.
void draw(QPainter *painter, const QRectF &rect, const QList<TextRun> &runs, Qt::Alignment alignment);
} // namespace TextRuns

// A label that shows runs; its plain text is its accessible name.
class TextRunsLabel : public QWidget
{
    Q_OBJECT
public:
    explicit TextRunsLabel(QWidget *parent = nullptr);
    QList<TextRun> runs() const { return m_runs; }
    void setRuns(const QList<TextRun> &runs);
    QString text() const { return TextRuns::plainText(m_runs); }
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<TextRun> m_runs;
    Qt::Alignment m_alignment = Qt::AlignRight | Qt::AlignVCenter;
};
