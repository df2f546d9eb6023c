/*
 * Shows one of a customer's orders in a table row. The constructor builds the cover, the name,
 * price and date labels, a state label and a tagged arrow. setModel fills them from an order model
 * and lays them out at once. layoutSubviews sizes the state to its text and gives what remains to
 * the set's name, price and date. prepareForReuse clears only the cover, because setModel rewrites
 * every label.
 */
#include "orders/QORCustomerDetailsCell.h"

#include "frame/LVViewController.h"
#include "platform/fonts.h"
#include "platform/imageloader.h"
#include "platform/labels.h"
#include "platform/money.h"
#include "platform/viewcontroller.h"

#include <QLabel>

namespace {

constexpr char32_t kArrowGlyph = 0xE90D;
constexpr int kCover = 60;
const QColor kGrey(140, 140, 140);

} // namespace

QORCustomerDetailsCell::QORCustomerDetailsCell()
    : TableViewCell(Style::Default, QStringLiteral("CustomerOrderCell"))
{
    QWidget *content = contentView();
    m_headerImageView = new ImageView(content);
    m_headerImageView->setObjectName(QStringLiteral("headerImageView"));
    m_headerImageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_headerImageView->setCornerRadius(3);
    m_title = Labels::make(content, QString(), Fonts::system(15), Qt::black);
    m_title->setObjectName(QStringLiteral("title"));
    m_price = Labels::make(content, QString(), Fonts::system(14), LVColors::brand);
    m_price->setObjectName(QStringLiteral("price"));
    m_dateTime = Labels::make(content, QString(), Fonts::system(12), kGrey);
    m_dateTime->setObjectName(QStringLiteral("dateTime"));
    m_stateLabel = Labels::make(content, QString(), Fonts::system(13), kGrey, Qt::AlignRight | Qt::AlignVCenter);
    m_stateLabel->setObjectName(QStringLiteral("stateLabel"));
    m_arrow = Labels::glyph(content, kArrowGlyph, 14, QColor(199, 199, 204), Qt::AlignCenter);
    m_arrow->setObjectName(QStringLiteral("arrow"));
    ViewTags::setTag(m_arrow, arrowTag);
}

void QORCustomerDetailsCell::setModel(const LVCustomerOrderModel &model)
{
    m_model = model;
    m_headerImageView->setImage(QImage());
    ImageLoader::shared().setImage(m_headerImageView, model.series_cover_url);
    m_title->setText(model.series_name);
    const QString price = model.shownPrice();
    // An empty price leaves the label blank rather than showing a lone "￥"; a price of "88" shows
    // as "￥88".
    m_price->setText(price.isEmpty() ? QString() : QStringLiteral("￥") + price);
    m_dateTime->setText(customerDayText(model.createdAt));
    // The table is read at each refresh, as the state titles may change with the bundle.
    m_stateLabel->setText(OrderStateTable::load().entry(model.state).title());
    setAccessibleName(model.series_name);
    // Laying out here, and not only on a resize, is what elides the new name. layoutSubviews
    // rewrites the title from m_model at the current width, replacing the full text set above.
    layoutSubviews();
}

void QORCustomerDetailsCell::prepareForReuse()
{
    TableViewCell::prepareForReuse();
    m_headerImageView->setImage(QImage());
}

void QORCustomerDetailsCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    // The cover is centred vertically: in the controller's 80-point rows its top is at (80 - 60) /
    // 2 = 10.
    m_headerImageView->setGeometry(15, (h - kCover) / 2, kCover, kCover);
    const int x = 15 + kCover + 12;
    m_arrow->setGeometry(w - 15 - 10, 0, 10, h);
    // The state takes the width of its title (at most 110 points); the set's name gets the rest.
    const int stateWidth = qMin(110, m_stateLabel->fontMetrics().horizontalAdvance(m_stateLabel->text()) + 2);
    // The state ends 6 points left of the arrow's 10-point column, which itself ends 15 from the
    // edge. With w = 375 and a width of 52, the state starts at 375 - 31 - 52 = 292.
    m_stateLabel->setGeometry(w - 15 - 10 - 6 - stateWidth, 0, stateWidth, h);
    // The text column runs from x = 87 to 6 points before the state. With the state at 292 that is
    // 292 - 6 - 87 = 199 points; qMax keeps it at zero when the row is narrower.
    const int textWidth = qMax(0, m_stateLabel->x() - 6 - x);
    m_title->setGeometry(x, 10, textWidth, 20);
    // A long set name ends in an ellipsis rather than a cut character.
    m_title->setText(m_title->fontMetrics().elidedText(m_model.series_name, Qt::ElideRight, textWidth));
    m_price->setGeometry(x, 31, textWidth, 18);
    m_dateTime->setGeometry(x, 51, textWidth, 18);
}
