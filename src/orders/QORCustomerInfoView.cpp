/*
 * Draws the customer card. The constructor creates the picture area (backdrop, shade, white ring,
 * round avatar and name) and four rows of glyphs and labels, and sizes the card from the screen
 * width. setModel fills the labels and loads the avatar into both image views. Each resize runs
 * layoutParts, which derives a scale from the card's height and places every part with it.
 * paintEvent paints the background, white row strips and separators from the same top and row
 * heights, so the strips line up with the labels. The phone glyph asks before dialling;
 * callPhoneButton is not connected here and is left for the owner.
 */
#include "orders/QORCustomerInfoView.h"

#include "frame/IsEmpty.h"
#include "frame/LVGlobalHelper.h"
#include "frame/LVViewController.h"
#include "platform/dialer.h"
#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/imageloader.h"
#include "platform/imageview.h"
#include "platform/labels.h"
#include "platform/window.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

constexpr char32_t kPhoneGlyph = 0xE927;
constexpr char32_t kWeChatGlyph = 0xE63B;
constexpr char32_t kLocationGlyph = 0xE673;
constexpr char32_t kCallGlyph = 0xE9AA;
constexpr int kAvatar = 70;
constexpr int kRing = 2;
const QColor kCardBackground(239, 239, 244);
const QColor kGlyphGrey(140, 140, 140);

// Row labels are plain text and take no interaction: a name or address with markup characters
// shows as typed and cannot be selected.
QLabel *rowLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(name);
    label->setFont(Fonts::system(14));
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

// These buttons show only the icon-font character in grey, flat and borderless. They take focus by
// Tab only, and the accessible name gives a screen reader a word for the glyph.
QPushButton *glyphButton(QWidget *parent, char32_t glyph, const QString &name, const QString &accessibleName)
{
    auto *button = new QPushButton(Fonts::glyph(glyph), parent);
    button->setObjectName(name);
    button->setAccessibleName(accessibleName);
    button->setFont(Fonts::icon(16));
    button->setFlat(true);
    button->setFocusPolicy(Qt::TabFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }")
                              .arg(kGlyphGrey.name()));
    return button;
}

// Any text the IsEmpty check rejects is replaced; an empty name becomes "未设置".
QString orFallback(const QString &text, const QString &fallback)
{
    return IsEmpty::isNonEmpty(text) ? text : fallback;
}

} // namespace

QORCustomerInfoView::QORCustomerInfoView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("QORCustomerInfoView"));
    m_topBackgroundImageView = new ImageView(this);
    m_topBackgroundImageView->setObjectName(QStringLiteral("topBackgroundImageView"));
    m_topBackgroundImageView->setContentMode(ImageView::ContentMode::AspectFill);
    // The copy of the avatar behind the card is darkened so that the name stays readable on any picture.
    m_topShade = new QWidget(this);
    m_topShade->setAttribute(Qt::WA_StyledBackground);
    m_topShade->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 110);"));
    m_avatarRing = new QWidget(this);
    m_avatarRing->setAttribute(Qt::WA_StyledBackground);
    // The ring is a white square 70 + 2 × 2 = 74 wide with a radius of 37, which makes a circle 2
    // points wider than the avatar on each side. layoutParts sets it again at the scaled size.
    m_avatarRing->setStyleSheet(QStringLiteral("background: white; border-radius: %1px;").arg(kAvatar / 2 + kRing));
    m_headerImageView = new ImageView(this);
    m_headerImageView->setObjectName(QStringLiteral("headerImageView"));
    m_headerImageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_headerImageView->setCornerRadius(kAvatar / 2.0);
    m_nameLabel = new QLabel(this);
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_nameLabel->setFont(Fonts::bold(17));
    m_nameLabel->setAlignment(Qt::AlignCenter);
    Labels::setTextColour(m_nameLabel, Qt::white);

    m_phoneNumberBtn = glyphButton(this, kPhoneGlyph, QStringLiteral("phoneNumberBtn"), QStringLiteral("拨打电话"));
    // The phone glyph offers the call through _takePhone.
    connect(m_phoneNumberBtn, &QPushButton::clicked, this, [this] { _takePhone(); });
    m_phoneNumberLabel = rowLabel(this, QStringLiteral("phoneNumberLabel"));
    m_callPhoneButton = new QPushButton(Fonts::glyph(kCallGlyph), this);
    m_callPhoneButton->setObjectName(QStringLiteral("callPhoneButton"));
    m_callPhoneButton->setAccessibleName(QStringLiteral("拨打"));
    m_callPhoneButton->setFont(Fonts::icon(15));
    m_callPhoneButton->setFocusPolicy(Qt::TabFocus);
    m_callPhoneButton->setCursor(Qt::PointingHandCursor);
    m_callPhoneButton->setStyleSheet(QStringLiteral("QPushButton { color: white; border: none; border-radius: 15px; "
                                                    "background: %1; }").arg(LVColors::brand.name()));
    m_wechatBtn = glyphButton(this, kWeChatGlyph, QStringLiteral("wechatBtn"), QStringLiteral("微信"));
    // The WeChat glyph is shown but disabled, so it takes no clicks.
    m_wechatBtn->setEnabled(false);
    m_wechatLabel = rowLabel(this, QStringLiteral("wechatLabel"));
    m_locationLabel = rowLabel(this, QStringLiteral("locationLabel"));
    m_locationLabel->setFont(Fonts::icon(16));
    // The location row has no button: this label shows the glyph itself, in the same grey as the
    // buttons.
    m_locationLabel->setText(Fonts::glyph(kLocationGlyph));
    m_locationLabel->setAlignment(Qt::AlignCenter);
    Labels::setTextColour(m_locationLabel, kGlyphGrey);
    m_areaLabel = rowLabel(this, QStringLiteral("areaLabel"));
    m_addressLabel = rowLabel(this, QStringLiteral("addressLabel"));
    // A long address takes a second line rather than running off the card.
    m_addressLabel->setWordWrap(true);
    m_addressLabel->setFont(Fonts::system(13));

    // The height is 29/32 of the screen width. A 375-point screen gives 10875 / 32 = 339 in
    // integer arithmetic, close to the 170 + 4 × 42 = 338 that layoutParts scales against.
    resize(Screen::width(), Screen::width() * 29 / 32);
}

void QORCustomerInfoView::setModel(const LVCustomerModel &model)
{
    m_model = model;
    m_phoneNumberLabel->setText(model.phone);
    m_nameLabel->setText(orFallback(model.name, QStringLiteral("未设置")));
    m_areaLabel->setText(orFallback(model.location, QStringLiteral("未填写")));
    m_addressLabel->setText(orFallback(model.delivery_address, QStringLiteral("未设置")));
    m_wechatLabel->setText(model.wxCustomer_nickname);
    // The placeholder is fetched at the avatar's unscaled 70 × 70.
    const QPixmap placeholder = Image::named(QStringLiteral("defaultHeaderImage"), QSize(kAvatar, kAvatar));
    // The round avatar and the backdrop both get the customer's picture. The placeholder is passed
    // to the loader, and the callback sets it again when a load fails. The guard pointer skips
    // that when the view is already gone.
    for (ImageView *view : {m_headerImageView, m_topBackgroundImageView}) {
        QPointer<ImageView> target(view);
        ImageLoader::shared().setImage(view, model.wxCustomer_avatar_url, placeholder,
                                       [target, placeholder](const ImageLoadResult &result) {
                                           if (target && !result.ok())
                                               target->setImage(placeholder);
                                       });
    }
}

void QORCustomerInfoView::_takePhone()
{
    // The lambda captures a copy of the phone, so "确认" dials the number the question showed even
    // if setModel runs while the alert is open.
    const QString phone = m_model.phone;
    LVGlobalHelper::presentAlertControllerWithTitle(
        QStringLiteral("提示"), QStringLiteral("确定拨打:%1吗?").arg(phone),
        {QStringLiteral("取消"), QStringLiteral("确认")}, [phone](const QString &tapped) {
            // The number goes to the dialer as text: its digits and a leading "+" make the URL, nothing else.
            if (tapped == QStringLiteral("确认"))
                Dialer::dial(phone);
        });
}

void QORCustomerInfoView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Every position depends on the size, so each resize lays all the parts out again.
    layoutParts();
}

// The card's height follows the screen's width: everything is laid out for a 375-point screen and scaled with it,
// so that a narrow phone still shows all four rows.
qreal QORCustomerInfoView::scale() const
{
    // The height is divided by the design height of 170 + 4 × 42 = 338. A height of 339 gives
    // about 1.003 and 300 gives about 0.888; a zero height counts as 1.
    return height() > 0 ? height() / qreal(topHeight + 4 * rowHeight) : 1.0;
}

int QORCustomerInfoView::topAreaHeight() const
{
    // With a scale of 0.888: 170 × 0.888 = 150.9, rounded to 151.
    return qRound(topHeight * scale());
}

int QORCustomerInfoView::rowAreaHeight() const
{
    // The rows share what the top leaves, and integer division may leave up to 3 pixels at the
    // bottom. With a height of 300, (300 - 151) / 4 = 37, with 1 pixel over.
    return (height() - topAreaHeight()) / 4;
}

void QORCustomerInfoView::layoutParts()
{
    const int w = width();
    const qreal s = scale();
    const int top = topAreaHeight();
    const int row = rowAreaHeight();
    // The avatar and its offset scale, but kRing does not, so the ring stays 2 pixels wide.
    const int avatar = qRound(kAvatar * s);
    const int avatarY = qRound(26 * s);
    m_topBackgroundImageView->setGeometry(0, 0, w, top);
    m_topShade->setGeometry(0, 0, w, top);
    m_avatarRing->setGeometry((w - avatar) / 2 - kRing, avatarY - kRing, avatar + 2 * kRing, avatar + 2 * kRing);
    // The radius must follow the scaled avatar: an avatar of 62 needs 62 / 2 + 2 = 33.
    m_avatarRing->setStyleSheet(QStringLiteral("background: white; border-radius: %1px;").arg(avatar / 2 + kRing));
    m_headerImageView->setGeometry((w - avatar) / 2, avatarY, avatar, avatar);
    m_headerImageView->setCornerRadius(avatar / 2.0);
    m_nameLabel->setGeometry(15, avatarY + avatar + qRound(14 * s), w - 30, 24);
    // Only heights scale. The glyphs at x = 10 and the texts at x = 45 keep their places on any
    // card.
    const int glyphX = 10;
    const int textX = 45;
    int y = top;
    m_phoneNumberBtn->setGeometry(glyphX, y, 30, row);
    // The call button is 30 × 30, centred in the phone row and 15 points from the right. The phone
    // label stops 60 short of the edge to leave it room.
    m_callPhoneButton->setGeometry(w - 15 - 30, y + (row - 30) / 2, 30, 30);
    m_phoneNumberLabel->setGeometry(textX, y, w - textX - 60, row);
    y += row;
    m_wechatBtn->setGeometry(glyphX, y, 30, row);
    m_wechatLabel->setGeometry(textX, y, w - textX - 15, row);
    y += row;
    m_locationLabel->setGeometry(glyphX, y, 30, row);
    m_areaLabel->setGeometry(textX, y, w - textX - 15, row);
    y += row;
    // The address row has no glyph of its own; the location glyph sits in the area row above it.
    m_addressLabel->setGeometry(textX, y, w - textX - 15, row);
    // paintEvent's strips and lines depend on the heights used here, so the card is repainted with
    // them.
    update();
}

void QORCustomerInfoView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kCardBackground);
    // The rows are white strips with hairlines between them.
    const int rows = 4;
    const int top = topAreaHeight();
    const int row = rowAreaHeight();
    // The strips cover only rows × row, so the pixels left over by the division show the card's
    // background colour.
    p.fillRect(QRect(0, top, width(), rows * row), Qt::white);
    p.setPen(QColor(220, 220, 220));
    for (int i = 1; i < rows; ++i)
        p.drawLine(QPointF(45, top + i * row - 0.5), QPointF(width(), top + i * row - 0.5));
}
