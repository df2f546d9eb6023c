/*
 * Draws a single plain-text label, inset 10 pixels on each side and at most 40 pixels tall, and
 * keeps shrinking its font whenever the text or the width changes. dequeueHintFooter reuses a
 * grid's footer view and turns it into a centred light-grey hint, returning null for any other
 * element kind.
 */
#include "works/authoring/QORTextContentReusableView.h"

#include "platform/labels.h"

#include <QFontMetricsF>

QORTextContentReusableView::QORTextContentReusableView(QWidget *parent)
    : CollectionReusableView(parent)
{
    m_textLabel = new QLabel(this);
    m_textLabel->setTextFormat(Qt::PlainText);
    // The label takes the view's background.
    m_textLabel->setAutoFillBackground(false);
    m_textLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = m_textLabel->font();
    font.setPixelSize(13);
    m_textLabel->setFont(font);
    // Starts at 13 pixels and left-aligned; dequeueHintFooter switches to centred.
    setAligment(0);
}

QORTextContentReusableView *QORTextContentReusableView::dequeueHintFooter(CollectionView *collectionView,
                                                                          const QString &kind,
                                                                          const QString &identifier,
                                                                          IndexPath indexPath, const QString &text)
{
    if (kind != CollectionElementKindSectionFooter)
        return nullptr;
    // Also null when the dequeued view is not of this class, so callers must handle null.
    auto *footer = qobject_cast<QORTextContentReusableView *>(
        collectionView->dequeueReusableSupplementaryView(kind, identifier, indexPath));
    if (!footer)
        return nullptr;
    footer->setTextString(text);
    footer->setAligment(1);
    footer->setTextColor(QColor(170, 170, 170));
    return footer;
}

void QORTextContentReusableView::setTextString(const QString &text)
{
    m_textString = text;
    m_textLabel->setText(text);
    _fitFont();
}

void QORTextContentReusableView::setAligment(int aligment)
{
    m_aligment = aligment;
    // Any value other than 1 or 2 falls back to left.
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (aligment == 1)
        horizontal = Qt::AlignHCenter;
    else if (aligment == 2)
        horizontal = Qt::AlignRight;
    m_textLabel->setAlignment(horizontal | Qt::AlignVCenter);
}

void QORTextContentReusableView::setTextColor(const QColor &color)
{
    m_textColor = color;
    Labels::setTextColour(m_textLabel, color);
}

void QORTextContentReusableView::resizeEvent(QResizeEvent *event)
{
    CollectionReusableView::resizeEvent(event);
    // Width is clamped at 0 for views narrower than 20; the label is re-fitted after every resize
    // because the available width changed.
    m_textLabel->setGeometry(10, 0, std::max(0, width() - 20), std::min(height(), 40));
    _fitFont();
}

// A long hint shrinks to the label's width rather than being cut.
void QORTextContentReusableView::_fitFont()
{
    // Restarts from 13 pixels each time, so a wider label lets the font grow back.
    QFont font = m_textLabel->font();
    font.setPixelSize(13);
    const int available = m_textLabel->width();
    // For example, with 300 pixels available and an advance of 340 at 13 pixels, the size steps
    // down until the text fits or 8 is reached; at 8 it stops even if the text still overflows. A
    // width of 0 skips the loop and keeps 13.
    while (available > 0 && font.pixelSize() > 8 && QFontMetricsF(font).horizontalAdvance(m_textString) > available)
        font.setPixelSize(font.pixelSize() - 1);
    m_textLabel->setFont(font);
}
