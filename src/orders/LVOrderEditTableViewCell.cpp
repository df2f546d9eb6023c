/*
 * Builds one row of the order edit table from four plain-text labels: the row's glyph, its title,
 * its value and a trailing arrow glyph. Colours are set through each label's palette, and only the
 * value's colour can change after construction, through setInformationColor. layoutSubviews places
 * the labels at fixed x offsets and gives the value whatever width is left.
 */
#include "orders/LVOrderEditTableViewCell.h"

#include "platform/fonts.h"

#include <QLabel>

namespace {

const QColor kTitle = QColor::fromRgbF(0.129f, 0.129f, 0.129f);
const QColor kValue = QColor::fromRgbF(0.2f, 0.2f, 0.2f);
const QColor kIcon = QColor(246, 98, 72);
const QColor kArrow = QColor::fromRgbF(0.733f, 0.733f, 0.733f);

// Sets only the WindowText role of the label's palette, which is the role a QLabel draws its text
// with; every other role keeps its value.
void colour(QLabel *label, const QColor &c)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, c);
    label->setPalette(palette);
}

} // namespace

LVOrderEditTableViewCell::LVOrderEditTableViewCell(QWidget *parent)
    : TableViewCell(Style::Default, QStringLiteral("EditCell"), parent)
{
    // Touches are handled by the controller, which opens the row's editor straight away, so the
    // cell never shows a selected state.
    setSelectionStyle(SelectionStyle::None);
    QWidget *content = contentView();
    m_iconLabel = new QLabel(content);
    m_iconLabel->setTextFormat(Qt::PlainText);
    m_iconLabel->setFont(Fonts::icon(14));
    m_iconLabel->setAlignment(Qt::AlignCenter);
    colour(m_iconLabel, kIcon);
    m_itemLabel = new QLabel(content);
    m_itemLabel->setTextFormat(Qt::PlainText);
    m_itemLabel->setFont(Fonts::system(14));
    colour(m_itemLabel, kTitle);
    m_informationLabel = new QLabel(content);
    m_informationLabel->setTextFormat(Qt::PlainText);
    m_informationLabel->setFont(Fonts::system(14));
    m_informationLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    colour(m_informationLabel, kValue);
    m_arrowLabel = new QLabel(content);
    m_arrowLabel->setTextFormat(Qt::PlainText);
    m_arrowLabel->setFont(Fonts::icon(15));
    m_arrowLabel->setText(Fonts::glyph(arrowGlyph));
    m_arrowLabel->setAlignment(Qt::AlignCenter);
    colour(m_arrowLabel, kArrow);
}

void LVOrderEditTableViewCell::setInformationColor(const QColor &color)
{
    colour(m_informationLabel, color);
}

void LVOrderEditTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_iconLabel->setGeometry(15, 0, 20, h);
    m_itemLabel->setGeometry(42, 0, 70, h);
    // The value spans from x 112 to 34 px short of the right edge, leaving 4 px before the arrow.
    // With a width of 375 it is 229 px wide and ends at 341, and the arrow sits at 345. qMax keeps
    // the width at zero on very narrow rows.
    m_informationLabel->setGeometry(112, 0, qMax(0, w - 112 - 34), h);
    m_arrowLabel->setGeometry(w - 30, 0, 16, h);
}
