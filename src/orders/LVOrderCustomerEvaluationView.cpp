/*
 * Lays out the review box as a grey strip of LVOrderBoxStyle::gap above a white card that holds a
 * fixed-height title and a wrapped, selectable text label. layoutParts places these parts from the
 * box's current size, at construction and on every resize. heightForWidth reports the height the
 * label's text needs at a given width.
 */
#include "orders/LVOrderCustomerEvaluationView.h"

#include "orders/LVOrderBoxStyle.h"
#include "platform/fonts.h"
#include "platform/labels.h"

namespace {

constexpr int kTitleHeight = 40;
constexpr int kTextMargin = 15;
constexpr int kTextFoot = 8;

} // namespace

LVOrderCustomerEvaluationView::LVOrderCustomerEvaluationView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LVOrderCustomerEvaluationView"));
    LVOrderBoxStyle::fill(this, LVOrderBoxStyle::pageGrey);
    m_card = new QWidget(this);
    LVOrderBoxStyle::fill(m_card, Qt::white);
    m_title = Labels::make(m_card, QStringLiteral("客户评价"), Fonts::system(15), LVOrderBoxStyle::text);
    m_text = Labels::make(m_card, QString(), Fonts::system(14), LVOrderBoxStyle::caption);
    m_text->setObjectName(QStringLiteral("evaluationTextView"));
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    resize(375, Height);
    // Laid out at once: a box that is not shown yet hears of its size only when it shows.
    layoutParts();
}

int LVOrderCustomerEvaluationView::heightForWidth(int width) const
{
    // At width 375 the text gets 345; if it needs 60 the result is max(120, 10 + 40 + 60 + 8 =
    // 118) = 120, and if it needs 100 it is 158.
    const int text = m_text->heightForWidth(width - 2 * kTextMargin);
    return qMax(Height, LVOrderBoxStyle::gap + kTitleHeight + text + kTextFoot);
}

void LVOrderCustomerEvaluationView::resizeEvent(QResizeEvent *)
{
    layoutParts();
}

void LVOrderCustomerEvaluationView::layoutParts()
{
    m_card->setGeometry(0, LVOrderBoxStyle::gap, width(), height() - LVOrderBoxStyle::gap);
    // The title and text geometries are relative to the card, not to the box, so they start below
    // the gap strip.
    m_title->setGeometry(kTextMargin, 0, width() - 2 * kTextMargin, kTitleHeight);
    // The text fills the card below the title and leaves kTextFoot at the bottom.
    m_text->setGeometry(kTextMargin, kTitleHeight, width() - 2 * kTextMargin, m_card->height() - kTitleHeight - kTextFoot);
}
