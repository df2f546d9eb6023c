#include "workbench/LVMyMessagesTableViewCell.h"

#include "frame/LVViewController.h"
#include "platform/fonts.h"
#include "platform/labels.h"

#include <QLabel>

LVMyMessagesTableViewCell::LVMyMessagesTableViewCell(TableViewCell::Style style, const QString &reuseIdentifier,
                                                     QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent)
{
    QWidget *content = contentView();
    m_symbolLabel = new QLabel(content);
    m_symbolLabel->setTextFormat(Qt::PlainText);
    m_symbolLabel->setObjectName(QStringLiteral("symbolLabel"));
    m_symbolLabel->setFont(Fonts::icon(20));
    m_symbolLabel->setAlignment(Qt::AlignCenter);
    m_headlineLabel = new QLabel(content);
    m_headlineLabel->setTextFormat(Qt::PlainText);
    m_headlineLabel->setObjectName(QStringLiteral("headlineLabel"));
    m_headlineLabel->setFont(Fonts::system(15));
    Labels::setTextColour(m_headlineLabel, QColor(51, 51, 51));
    m_numberView = new QWidget(content);
    m_numberView->setObjectName(QStringLiteral("numberView"));
    m_numberView->setAttribute(Qt::WA_StyledBackground);
    m_numberLabel = new QLabel(m_numberView);
    m_numberLabel->setTextFormat(Qt::PlainText);
    m_numberLabel->setObjectName(QStringLiteral("numberLabel"));
    m_numberLabel->setFont(Fonts::system(11));
    m_numberLabel->setAlignment(Qt::AlignCenter);
    // The badge: brand-coloured behind white digits, its ends rounded by half its height.
    m_numberView->setStyleSheet(QStringLiteral("#numberView{background:rgb(%1,%2,%3);border-radius:%4px;}"
                                               "#numberLabel{background:transparent;color:white;}")
                                    .arg(LVColors::brand.red())
                                    .arg(LVColors::brand.green())
                                    .arg(LVColors::brand.blue())
                                    .arg(badgeHeight / 2));
    m_numberView->hide();
    setAccessoryType(AccessoryType::DisclosureIndicator);
}

void LVMyMessagesTableViewCell::setNumberLabelConstraint(int width)
{
    m_numberLabelConstraint = width;
    layoutSubviews();
}

void LVMyMessagesTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_symbolLabel->setGeometry(15, (h - 24) / 2, 24, 24);
    m_numberView->setGeometry(w - 8 - m_numberLabelConstraint, (h - badgeHeight) / 2, m_numberLabelConstraint,
                              badgeHeight);
    m_numberLabel->setGeometry(m_numberView->rect());
    m_headlineLabel->setGeometry(52, 0, qMax(0, m_numberView->x() - 52 - 8), h);
}
