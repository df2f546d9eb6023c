/*
 * Measures and paints a line of text runs, each with its own font, colour, baseline offset and
 * trailing kern, set side by side on one shared baseline; TextRunsLabel shows such a line as a
 * widget. measure() sums the runs' advances and takes the tallest ascent and deepest descent among
 * them, and both size() and draw() rest on it, so the painted line fills exactly the measured box.
 */
#include "platform/textruns.h"

#include "platform/fonts.h"

#include <QFontMetricsF>
#include <QPainter>

namespace TextRuns {

QString plainText(const QList<TextRun> &runs)
{
    QString text;
    for (const TextRun &run : runs)
        text += run.text;
    return text;
}

namespace {

struct Extent
{
    qreal width = 0;
    qreal ascent = 0;    // above the common baseline
    qreal descent = 0;   // below it
};

Extent measure(const QList<TextRun> &runs)
{
    Extent e;
    for (const TextRun &run : runs) {
        const QFontMetricsF metrics(run.font);
        e.width += metrics.horizontalAdvance(run.text) + run.kernAfter;
        // A positive baselineOffset raises the run, so it adds to the ascent and takes from the
        // descent: ascent 10 with offset 3 reaches 13 above the baseline.
        e.ascent = qMax(e.ascent, metrics.ascent() + run.baselineOffset);
        e.descent = qMax(e.descent, metrics.descent() - run.baselineOffset);
    }
    return e;
}

} // namespace

QSizeF size(const QList<TextRun> &runs)
{
    const Extent e = measure(runs);
    return QSizeF(e.width, e.ascent + e.descent);
}

void draw(QPainter *painter, const QRectF &rect, const QList<TextRun> &runs, Qt::Alignment alignment)
{
    if (!painter || runs.isEmpty())
        return;
    const Extent e = measure(runs);
    qreal x = rect.left();
    if (alignment & Qt::AlignRight)
        x = rect.right() - e.width;
    else if (alignment & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - e.width) / 2;
    // Centred vertically unless AlignTop or AlignBottom says otherwise: a rect 30 high around runs
    // 20 high puts the top 5 down.
    qreal top = rect.top() + (rect.height() - (e.ascent + e.descent)) / 2;
    if (alignment & Qt::AlignTop)
        top = rect.top();
    else if (alignment & Qt::AlignBottom)
        top = rect.bottom() - (e.ascent + e.descent);
    const qreal baseline = top + e.ascent;
    painter->save();
    for (const TextRun &run : runs) {
        painter->setFont(run.font);
        painter->setPen(run.color);
        // drawText takes the baseline point, so subtracting the offset lifts the run.
        painter->drawText(QPointF(x, baseline - run.baselineOffset), run.text);
        // The same advance measure() summed, so the runs end at exactly x plus e.width.
        x += QFontMetricsF(run.font).horizontalAdvance(run.text) + run.kernAfter;
    }
    painter->restore();
}

} // namespace TextRuns

TextRunsLabel::TextRunsLabel(QWidget *parent)
    : QWidget(parent)
{
    // Clicks pass through to the widget beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TextRunsLabel::setRuns(const QList<TextRun> &runs)
{
    m_runs = runs;
    // Glyphs among the runs are pictures, not words.
    setAccessibleName(Fonts::withoutGlyphs(TextRuns::plainText(runs)));
    // The size hint follows the runs, so layouts must ask again.
    updateGeometry();
    update();
}

void TextRunsLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

QSize TextRunsLabel::sizeHint() const
{
    // toSize() rounds to whole pixels, and each dimension gets 2 more.
    return TextRuns::size(m_runs).toSize() + QSize(2, 2);
}

void TextRunsLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    TextRuns::draw(&p, QRectF(rect()), m_runs, m_alignment);
}
