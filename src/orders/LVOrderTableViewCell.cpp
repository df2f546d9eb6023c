/*
 * Builds one order-list card inside a reusable table cell. The constructor creates the card,
 * avatar, labels, arrow glyph and hairline once, and layoutSubviews places them all from the
 * content view's current size. prepareForReuse clears the avatar image and the four text labels
 * before the cell shows another order. Callers fill the labels through the header's accessors.
 */
#include "orders/LVOrderTableViewCell.h"

#include "platform/fonts.h"
#include "platform/labels.h"

#include <QLabel>

namespace {

constexpr char32_t kArrowGlyph = 0xE90D;
constexpr int kCardBottomGap = 10;   // the grey gap under each card
constexpr int kLineTop = 88;         // the hairline between the customer and the day

} // namespace

LVOrderTableViewCell::LVOrderTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent)
{
    // The cell itself is transparent, so the gap left under the white card shows what lies behind
    // the cell.
    setBackgroundColor(Qt::transparent);

    m_base = new QWidget(contentView());
    m_base->setObjectName(QStringLiteral("baseView"));
    m_base->setAttribute(Qt::WA_StyledBackground);
    m_base->setStyleSheet(QStringLiteral("#baseView { background: white; border: 0.5px solid rgba(187, 187, 187, 102); }"));

    m_icon = new ImageView(m_base);
    m_icon->setContentMode(ImageView::ContentMode::AspectFill);
    // Radius 29 is half of the 58-point avatar, so the avatar is drawn as a circle.
    m_icon->setCornerRadius(29);

    m_name = Labels::make(m_base, QString(), Fonts::system(16), QColor(51, 51, 51));
    m_series = Labels::make(m_base, QString(), Fonts::system(13), QColor(140, 140, 140));
    m_time = Labels::make(m_base, QString(), Fonts::system(13), QColor(140, 140, 140));
    m_status =
        Labels::make(m_base, QString(), Fonts::system(13), QColor(140, 140, 140), Qt::AlignRight | Qt::AlignVCenter);
    m_arrow = Labels::glyph(m_base, kArrowGlyph, 11, QColor(187, 187, 187), Qt::AlignCenter);
    // Names and series come from the server: they show as written, never read as markup.
    for (QLabel *label : {m_name, m_series, m_time, m_status, m_arrow})
        label->setTextFormat(Qt::PlainText);

    m_line = new QWidget(m_base);
    m_line->setAttribute(Qt::WA_StyledBackground);
    m_line->setStyleSheet(QStringLiteral("background: rgb(230, 230, 230);"));
}

void LVOrderTableViewCell::prepareForReuse()
{
    TableViewCell::prepareForReuse();
    // The arrow keeps its glyph and the line its colour across reuse; only the order's own content
    // is cleared.
    m_icon->setImage(QImage());
    m_name->clear();
    m_series->clear();
    m_time->clear();
    m_status->clear();
}

void LVOrderTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    // The card stops 10 points above the cell's bottom; qMax keeps the height at 0 for a cell
    // shorter than the gap.
    m_base->setGeometry(0, 0, w, qMax(0, h - kCardBottomGap));
    m_icon->setGeometry(15, 15, 58, 58);
    const int textLeft = 88;
    // Text starts right of the avatar (15 + 58 + 15 = 88) and leaves 36 at the right for the
    // arrow; on a 375-wide cell that leaves 251.
    const int textWidth = qMax(0, w - textLeft - 36);
    m_name->setGeometry(textLeft, 18, textWidth, 22);
    m_series->setGeometry(textLeft, 47, textWidth, 18);
    m_arrow->setGeometry(w - 30, 30, 20, 28);
    // The hairline is half a point: a line of one device pixel on the phone's double-scale screen.
    m_line->setGeometry(15, kLineTop, qMax(0, w - 30), 1);
    const int bottomTop = kLineTop + 1;
    // The bottom row fills whatever height the card leaves below the hairline.
    const int bottomHeight = qMax(0, m_base->height() - bottomTop);
    // The day and the status split the card at its middle, each inset 15 from its outer edge; at
    // 375 wide both are 172 wide, the status starting at 187.
    m_time->setGeometry(15, bottomTop, qMax(0, w / 2 - 15), bottomHeight);
    m_status->setGeometry(w / 2, bottomTop, qMax(0, w / 2 - 15), bottomHeight);
}
