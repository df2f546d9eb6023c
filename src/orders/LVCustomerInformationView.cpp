/*
 * Builds the customer box of an order: a grey strip of LVOrderBoxStyle::gap on top, then a white
 * area with the round avatar, the name and the order number on the left, and a phone button on the
 * right behind a thin separator. The constructor makes the parts and places them once. resizeEvent
 * places them again from the current width. paintEvent draws the strip, the white area and the
 * separator in the same 66-pixel right column that the buttons' geometry uses.
 */
#include "orders/LVCustomerInformationView.h"

#include "frame/TKRoundImageView.h"
#include "orders/LVOrderBoxStyle.h"
#include "platform/button.h"
#include "platform/fonts.h"
#include "platform/labels.h"

#include <QPainter>

namespace {
constexpr char32_t kPhoneGlyph = 0xE9AA;
constexpr int kTop = LVOrderBoxStyle::gap;
} // namespace

LVCustomerInformationView::LVCustomerInformationView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LVCustomerInformationView"));
    m_icon = new TKRoundImageView(this);
    m_icon->setObjectName(QStringLiteral("iconImageView"));
    m_name = Labels::make(this, QString(), Fonts::system(15), LVOrderBoxStyle::text);
    m_name->setObjectName(QStringLiteral("userNameLabel"));
    m_number = Labels::make(this, QString(), Fonts::system(13), LVOrderBoxStyle::caption);
    m_number->setObjectName(QStringLiteral("orderSerialNumber"));
    // The customer's part of the box is one large target over the avatar and the texts.
    m_info = new Button(this);
    m_info->setObjectName(QStringLiteral("customerInfomationButton"));
    m_info->setAccessibleName(QStringLiteral("客户资料"));
    m_phone = new Button(this);
    m_phone->setObjectName(QStringLiteral("phoneButton"));
    m_phone->setTitle(Fonts::glyph(kPhoneGlyph));
    m_phone->setFont(Fonts::icon(22));
    m_phone->setTitleColor(LVOrderBoxStyle::brand);
    m_phone->setAccessibleName(QStringLiteral("拨打电话"));
    resize(375, Height);
    // Laid out at once: a box that is not shown yet hears of its size only when it shows.
    layoutParts();
}

void LVCustomerInformationView::resizeEvent(QResizeEvent *)
{
    layoutParts();
}

void LVCustomerInformationView::layoutParts()
{
    m_icon->setGeometry(15, kTop + 15, 56, 56);
    // The name and the number share the column from x 84 to 70 pixels short of the right edge; at
    // the default width 375 that column is 221 pixels wide.
    m_name->setGeometry(84, kTop + 18, width() - 84 - 70, 22);
    m_number->setGeometry(84, kTop + 46, width() - 84 - 70, 20);
    // The info target ends 66 pixels from the right, where the separator is painted, and the phone
    // button starts at 62, so the two targets do not overlap. It starts at kTop, so the grey strip
    // is not part of it.
    m_info->setGeometry(0, kTop, width() - 66, height() - kTop);
    m_phone->setGeometry(width() - 62, kTop + 20, 46, 46);
}

void LVCustomerInformationView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(QRect(0, 0, width(), kTop), LVOrderBoxStyle::pageGrey);
    p.fillRect(QRect(0, kTop, width(), height() - kTop), Qt::white);
    p.fillRect(QRect(width() - 66, kTop + 24, 1, 38), LVOrderBoxStyle::separator);
}
