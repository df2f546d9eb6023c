#include "orders/LVOrderStateViewNew.h"

#include "orders/LVOrderBoxStyle.h"
#include "platform/fonts.h"
#include "platform/labels.h"

LVOrderStateViewNew::LVOrderStateViewNew(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LVOrderStateViewNew"));
    LVOrderBoxStyle::fill(this, LVOrderBoxStyle::brand);
    m_stateLabel = Labels::make(this, QString(), Fonts::system(15), Qt::white);
    m_stateLabel->setObjectName(QStringLiteral("stateLabel"));
    m_stateLabel->setWordWrap(true);
    resize(375, Height);
    // Laid out at once: a box that is not shown yet hears of its size only when it shows.
    layoutParts();
}

void LVOrderStateViewNew::resizeEvent(QResizeEvent *)
{
    layoutParts();
}

void LVOrderStateViewNew::layoutParts()
{
    m_stateLabel->setGeometry(20, 0, width() - 40, height());
}
