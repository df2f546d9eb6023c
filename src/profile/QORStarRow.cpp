/*
 * Builds the star labels afresh on each setStars call from the row's current size, so the row
 * needs its final geometry before the call.
 */
#include "profile/QORStarRow.h"

#include "platform/fonts.h"
#include "platform/viewcontroller.h"

#include <QLabel>

QORStarRow::QORStarRow(QWidget *parent)
    : QWidget(parent)
{
}

void QORStarRow::setStars(int filled, const QColor &background)
{
    m_filled = qBound(0, filled, 5);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, background);
    setPalette(palette);
    // The old stars are deleted first so that repeated calls do not stack labels. This removes
    // every direct QLabel child.
    qDeleteAll(findChildren<QLabel *>(Qt::FindDirectChildrenOnly));
    const int h = height();
    // Width 100 and height 12 give a gap of (100 - 60) / 4 = 10, so the stars start at 0, 22, 44,
    // 66 and 88, and the last one ends at 100. A row narrower than five heights gives a negative
    // gap and overlapping stars.
    const qreal gap = (width() - 5.0 * h) / 4.0;
    for (int i = 0; i < 5; ++i) {
        auto *star = new QLabel(Fonts::glyph(i < m_filled ? filledGlyph : emptyGlyph), this);
        star->setTextFormat(Qt::PlainText);
        star->setGeometry(qRound(i * (h + gap)), 0, h, h);
        star->setFont(Fonts::icon(10));
        star->setAlignment(Qt::AlignCenter);
        star->setStyleSheet(QStringLiteral("color:%1;background:%2;").arg(gold.name(), background.name()));
        ViewTags::setTag(star, i + 1);
        star->show();
    }
    setAccessibleName(QStringLiteral("%1星").arg(m_filled));
}

QList<QLabel *> QORStarRow::starLabels() const
{
    return findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
}
