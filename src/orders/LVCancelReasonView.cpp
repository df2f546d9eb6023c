/*
 * Builds a pale box with a warning glyph, a fixed title and a wrapping reason label, and places
 * the three at fixed offsets on construction and again on every resize.
 */
#include "orders/LVCancelReasonView.h"

#include "orders/LVOrderBoxStyle.h"
#include "platform/fonts.h"
#include "platform/labels.h"

namespace {
constexpr char32_t kWarningGlyph = 0xE931;
}

LVCancelReasonView::LVCancelReasonView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LVCancelReasonView"));
    LVOrderBoxStyle::fill(this, QColor(255, 242, 238));
    m_warningLabel = Labels::glyph(this, kWarningGlyph, 12, LVOrderBoxStyle::brand);
    m_warningLabel->setObjectName(QStringLiteral("warningLabel"));
    m_title = Labels::make(this, QStringLiteral("取消原因"), Fonts::system(13), LVOrderBoxStyle::brand);
    m_cancelReasonLabel = Labels::make(this, QString(), Fonts::system(14), LVOrderBoxStyle::text);
    m_cancelReasonLabel->setObjectName(QStringLiteral("cancelReasonLabel"));
    m_cancelReasonLabel->setWordWrap(true);
    m_cancelReasonLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    resize(375, Height);
    // Laid out at once: a box that is not shown yet hears of its size only when it shows.
    layoutParts();
}

void LVCancelReasonView::resizeEvent(QResizeEvent *)
{
    layoutParts();
}

void LVCancelReasonView::layoutParts()
{
    m_warningLabel->setGeometry(15, 10, 16, 18);
    m_title->setGeometry(35, 10, width() - 50, 18);
    // The reason label takes the width less 15 on each side and the height less 35: at 375 by 65
    // it is 345 by 30.
    m_cancelReasonLabel->setGeometry(15, 31, width() - 30, height() - 35);
}
