/*
 * Fills one row of the customer list. The constructor builds the avatar view and two plain-text
 * labels once, setModel writes a customer into them and starts the avatar's load, and
 * layoutSubviews places them from the content view's current size. prepareForReuse clears the
 * avatar so that a recycled row does not keep the last customer's picture.
 */
#include "orders/QORCustomerCell.h"

#include "frame/IsEmpty.h"
#include "platform/fonts.h"
#include "platform/imageloader.h"
#include "platform/labels.h"

#include <QLabel>

namespace {
constexpr int kAvatar = 40;
const QColor kTimeGrey(140, 140, 140);
} // namespace

QORCustomerCell::QORCustomerCell()
    : TableViewCell(Style::Default, QStringLiteral("customerCell"))
{
    QWidget *content = contentView();
    m_headerImageView = new ImageView(content);
    m_headerImageView->setObjectName(QStringLiteral("headerImageView"));
    m_headerImageView->setContentMode(ImageView::ContentMode::AspectFill);
    // Half the side makes the square avatar a circle: a side of 40 gives a radius of 20.
    m_headerImageView->setCornerRadius(kAvatar / 2.0);
    m_nameLabel = new QLabel(content);
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_nameLabel->setFont(Fonts::system(15));
    m_timeLabel = new QLabel(content);
    m_timeLabel->setTextFormat(Qt::PlainText);
    m_timeLabel->setObjectName(QStringLiteral("timeLabel"));
    m_timeLabel->setFont(Fonts::system(12));
    m_timeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Labels::setTextColour(m_timeLabel, kTimeGrey);
}

void QORCustomerCell::setModel(const LVCustomerModel &model)
{
    m_model = model;
    // Any name the IsEmpty check rejects shows "未设置". The accessible name is read back from the
    // label two lines down, so it gets the same fallback.
    m_nameLabel->setText(IsEmpty::isNonEmpty(model.name) ? model.name : QStringLiteral("未设置"));
    m_timeLabel->setText(customerDayText(model.createdAt));
    setAccessibleName(m_nameLabel->text());
    // No placeholder: a customer without a WeChat avatar shows an empty circle.
    m_headerImageView->setImage(QImage());
    ImageLoader::shared().setImage(m_headerImageView, model.wxCustomer_avatar_url);
}

void QORCustomerCell::prepareForReuse()
{
    TableViewCell::prepareForReuse();
    m_headerImageView->setImage(QImage());
}

void QORCustomerCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int h = contentView()->height();
    const int w = contentView()->width();
    // The avatar is centred vertically; on a row 60 high its top sits at (60 - 40) / 2 = 10.
    m_headerImageView->setGeometry(15, (h - kAvatar) / 2, kAvatar, kAvatar);
    m_timeLabel->setGeometry(w - 15 - 100, 0, 100, h);
    // The name starts right of the avatar at 67 and stops 8 points before the 100-point time
    // column. On a 375-wide row that leaves 375 - 115 - 67 - 8 = 185; qMax gives a too-narrow row
    // a width of zero instead of a negative one.
    m_nameLabel->setGeometry(15 + kAvatar + 12, 0, qMax(0, w - 15 - 100 - (15 + kAvatar + 12) - 8), h);
}
