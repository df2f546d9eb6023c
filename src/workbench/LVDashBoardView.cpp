/*
 * Builds the workbench card's widgets once in the constructor, fills its header from the session
 * record and lays every child out by hand from the view's size and a unit of the screen height
 * over 667 points. The controller then replaces the header's texts, avatar, marks, balance and
 * badges through the public setters. setBadge re-runs layoutViews after showing a badge, so the
 * badge sits next to its button. Every button sends its click to clickCustomerEvalutionButton,
 * which passes the button's view tag to pushToViewControllerBlock; nothing navigates from here.
 * The header backdrop is rendered only once the view is visible, at the size it is shown.
 */
#include "workbench/LVDashBoardView.h"

#include "frame/LVCircleImageView.h"
#include "frame/LVGlobalHelper.h"
#include "frame/LVUserSession.h"
#include "frame/LVViewController.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/imageloader.h"
#include "platform/imageview.h"
#include "platform/textruns.h"
#include "platform/viewcontroller.h"
#include "platform/viewtransform.h"
#include "platform/window.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// Icon-font code points handed to Fonts::glyph and drawn in Fonts::icon; the six function glyphs
// are used in the same order as functionTitles and the tags 1 to 6.
constexpr char32_t kOrdersGlyph = 0xE965;
constexpr char32_t kScheduleGlyph = 0xE964;
constexpr char32_t kSetsGlyph = 0xE963;
constexpr char32_t kCustomersGlyph = 0xE983;
constexpr char32_t kWorksGlyph = 0xE985;
constexpr char32_t kEvaluationsGlyph = 0xE984;
constexpr char32_t kIdentityGlyph = 0xE9BB;
constexpr char32_t kArrowGlyph = 0xE90D;

// kBadgeColour fills the two count pills; kGlyphColour tints the function glyphs through
// glyphButtonSheet.
const QColor kBadgeColour{246, 98, 72};
const QColor kGlyphColour = QColor::fromRgbF(0.565f, 0.643f, 0.682f);

// The header card's backdrop: a deep slate with a warm glow, drawn once at the size it is shown and at the screen's
// own pixel ratio (more pixels would only be scaled down again at every paint).
// It is filled in bands of 32 points: the raster engine hands a fill of more rows than that to the thread pool,
// which on the first tab's first layout would mean starting threads while the application starts.
QImage headerBackdrop(const QSize &size, qreal scale)
{
    // expandedTo(1, 1) keeps a zero or empty size from making a null image with nothing to paint
    // on.
    const QSize points = size.expandedTo(QSize(1, 1));
    // A ratio below 1 is raised to 1; for example 375 by 265 points at ratio 2 gives a 750 by 530
    // pixel image.
    scale = qMax<qreal>(1, scale);
    QImage image((QSizeF(points) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, the painter and both gradients work in points rather than pixels.
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, points.width(), points.height());
    gradient.setColorAt(0, QColor(52, 62, 78));
    gradient.setColorAt(1, QColor(33, 39, 51));
    // The glow centres at 85% across and 10% down with a radius of 70% of the width; at 375 wide
    // that is (318.75, 26.5) with radius 262.5, fading to fully transparent.
    QRadialGradient glow(QPointF(points.width() * 0.85, points.height() * 0.1), points.width() * 0.7);
    glow.setColorAt(0, QColor(246, 98, 72, 90));
    glow.setColorAt(1, QColor(246, 98, 72, 0));
    constexpr int band = 32;
    // For 265 rows the bands start at 0, 32, …, 256; qMin makes the last band 9 rows so no fill
    // runs past the image.
    for (int top = 0; top < points.height(); top += band) {
        const QRectF rows(0, top, points.width(), qMin(band, points.height() - top));
        painter.fillRect(rows, gradient);
        painter.fillRect(rows, glow);
    }
    return image;
}

// The V mark of an account the platform vouches for: a small brand-coloured disc with a white "V".
QImage vMark()
{
    // 36 by 36 pixels at ratio 2 is 18 by 18 points, the size layoutViews gives the V view; the
    // 16-point disc at (1, 1) leaves room for the 1.5-wide white rim.
    QImage image(QSize(36, 36), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(QColor(255, 176, 32));
    painter.drawEllipse(QRectF(1, 1, 16, 16));
    painter.setPen(Qt::white);
    painter.setFont(Fonts::bold(11));
    painter.drawText(QRectF(1, 1, 16, 16), Qt::AlignCenter, QStringLiteral("V"));
    return image;
}

// Returns the fallback for an invalid value, one LVGlobalHelper counts as null, any non-string (a
// number, say) or whitespace-only text; other text comes back untrimmed, so " Li " stays " Li ".
QString textOrFallback(const QVariant &value, const QString &fallback)
{
    if (!value.isValid() || LVGlobalHelper::valueIsNull(value) || value.typeId() != QMetaType::QString)
        return fallback;
    const QString text = value.toString();
    return text.trimmed().isEmpty() ? fallback : text;
}

// The function buttons: the glyph in slate grey, lifted by its bottom padding.
QString glyphButtonSheet(int lift)
{
    // %1 to %3 are the glyph colour's channels, reused at alpha 120 while pressed; %4 is the
    // bottom padding that lifts the glyph. The constructor uses 0; layoutViews swaps in a
    // size-based lift.
    return QStringLiteral("QPushButton { color: rgb(%1, %2, %3); background: transparent; border: none;"
                          " padding-bottom: %4px; }"
                          "QPushButton:pressed { color: rgba(%1, %2, %3, 120); }")
        .arg(kGlyphColour.red())
        .arg(kGlyphColour.green())
        .arg(kGlyphColour.blue())
        .arg(lift);
}

QImage defaultAvatar()
{
    // The placeholder is loaded at 75 by 75, the avatar's design size.
    return Image::named(QStringLiteral("defaultHeaderImage"), QSize(75, 75)).toImage();
}

} // namespace

LVDashBoardView::LVDashBoardView(QWidget *parent)
    : QWidget(parent)
{
    // autoFill with a white Window colour paints any area the children leave uncovered.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    _customWidget();
}

QStringList LVDashBoardView::functionTitles()
{
    // The order is tag order: index 0 is tag 1 (orders), index 5 is tag 6 (evaluations).
    return {QStringLiteral("订单管理"), QStringLiteral("档期管理"), QStringLiteral("套系管理"),
            QStringLiteral("客户管理"), QStringLiteral("作品管理"), QStringLiteral("客户点评")};
}

QString LVDashBoardView::identityTitle()
{
    // The identity title as one string; the button itself draws it through the two text runs built
    // in _customWidget.
    return QStringLiteral("未认证") + Fonts::glyph(kIdentityGlyph);
}

void LVDashBoardView::_customWidget()
{
    // Every member is created before it is styled, wired, filled and laid out at the end, because
    // fillData and layoutViews use all of them.
    m_headerBGImage = new ImageView(this);
    m_headerBGImage->setObjectName(QStringLiteral("headerBGImage"));

    m_headerIconImage = new LVCircleImageView(this);
    m_headerIconImage->setObjectName(QStringLiteral("headerIconImage"));
    m_headerIconImage->setContentMode(ImageView::ContentMode::AspectFill);
    m_headerIconImage->setAccessibleName(QStringLiteral("头像"));

    m_VImageView = new ImageView(this);
    m_VImageView->setObjectName(QStringLiteral("VImageView"));
    m_VImageView->setContentMode(ImageView::ContentMode::Center);
    // The V view stays hidden and imageless until setV(true) draws and shows the mark.
    m_VImageView->hide();

    m_headerNameLabel = new QLabel(this);
    // Plain text keeps server-supplied names from being read as rich text.
    m_headerNameLabel->setTextFormat(Qt::PlainText);
    m_headerNameLabel->setObjectName(QStringLiteral("headerNameLabel"));
    m_headerNameLabel->setFont(Fonts::system(18, QFont::Medium));
    m_headerNameLabel->setStyleSheet(QStringLiteral("color: white;"));

    m_headerAddreeLabel = new QLabel(this);
    m_headerAddreeLabel->setTextFormat(Qt::PlainText);
    m_headerAddreeLabel->setObjectName(QStringLiteral("headerAddreeLabel"));
    m_headerAddreeLabel->setFont(Fonts::system(13));
    m_headerAddreeLabel->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 190);"));

    m_identityButton = new QPushButton(this);
    m_identityButton->setObjectName(QStringLiteral("identityButton"));
    m_identityButton->setFlat(true);
    m_identityButton->setFocusPolicy(Qt::TabFocus);
    m_identityButton->setCursor(Qt::PointingHandCursor);
    m_identityButton->setAccessibleName(QStringLiteral("未认证"));
    m_identityButton->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    // Tag 137 is what clickCustomerEvalutionButton passes on for this button.
    ViewTags::setTag(m_identityButton, IdentityTag);
    auto *identityTitle = new TextRunsLabel(m_identityButton);
    // The runs label is sized to the whole button in layoutViews and ignores the mouse, so clicks
    // reach the button under it.
    identityTitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    identityTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const QColor lightGrey(170, 170, 170);
    // The icon font has no letters of its own, so the three characters are drawn in the text font (as the phone
    // falls back for them) at 11 pt; the glyph follows at 8 pt, lifted half a point, with space before it.
    const QFont characters = Fonts::system(11);
    identityTitle->setRuns({TextRun{QStringLiteral("未认证"), characters, lightGrey, 0, 5},
                            TextRun{Fonts::glyph(kIdentityGlyph), Fonts::icon(8), lightGrey, 0.5, 0}});
    identityTitle->setObjectName(QStringLiteral("identityTitle"));

    m_headerEditButton = new QPushButton(QStringLiteral("编辑"), this);
    m_headerEditButton->setObjectName(QStringLiteral("headerEditButton"));
    m_headerEditButton->setAccessibleName(QStringLiteral("编辑资料"));
    m_headerEditButton->setFlat(true);
    m_headerEditButton->setFocusPolicy(Qt::TabFocus);
    m_headerEditButton->setCursor(Qt::PointingHandCursor);
    m_headerEditButton->setFont(Fonts::system(13));
    m_headerEditButton->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; background: transparent; border: 1px solid rgba(255, 255, 255, 150);"
        " border-radius: 12px; } QPushButton:pressed { color: rgba(255, 255, 255, 120); }"));
    ViewTags::setTag(m_headerEditButton, EditTag);

    // The wallet area has no click of its own; the controller attaches a TapRecognizer to it, and
    // its children ignore the mouse so the tap lands on this widget.
    m_wallerView = new QWidget(this);
    m_wallerView->setObjectName(QStringLiteral("wallerView"));
    m_wallerView->setAccessibleName(QStringLiteral("我的钱包"));
    m_wallerView->setCursor(Qt::PointingHandCursor);
    m_walletTitle = new QLabel(QStringLiteral("可提现余额"), m_wallerView);
    m_walletTitle->setTextFormat(Qt::PlainText);
    m_walletTitle->setFont(Fonts::system(13));
    m_walletTitle->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 170);"));
    m_walletTitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_walletArrow = new QLabel(Fonts::glyph(kArrowGlyph), m_wallerView);
    m_walletArrow->setTextFormat(Qt::PlainText);
    m_walletArrow->setFont(Fonts::icon(20));
    m_walletArrow->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 170);"));
    m_walletArrow->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_walletArrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_balanceLabel = new TextRunsLabel(m_wallerView);
    m_balanceLabel->setObjectName(QStringLiteral("balanceLabel"));
    m_balanceLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_balanceLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The balance reads 0.00 until the controller sets the reply's amount.
    setBalanceText(QStringLiteral("0.00"));

    m_bottomView = new QWidget(this);
    m_bottomView->setObjectName(QStringLiteral("bottomView"));
    const char32_t glyphs[] = {kOrdersGlyph, kScheduleGlyph, kSetsGlyph, kCustomersGlyph, kWorksGlyph,
                               kEvaluationsGlyph};
    const QStringList titles = functionTitles();
    // Each cell is a base widget holding a full-size glyph button and a title; the button's tag is
    // i + 1, so cell 0 is tag 1.
    for (int i = 0; i < 6; ++i) {
        auto *base = new QWidget(m_bottomView);
        m_baseViews.append(base);
        auto *button = new QPushButton(Fonts::glyph(glyphs[i]), base);
        button->setFlat(true);
        button->setFocusPolicy(Qt::TabFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setAccessibleName(titles.at(i));
        ViewTags::setTag(button, i + 1);
        m_buttons.append(button);
        auto *title = new QLabel(titles.at(i), base);
        title->setTextFormat(Qt::PlainText);
        title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        title->setFont(Fonts::system(13));
        title->setStyleSheet(QStringLiteral("color: rgb(80, 80, 80);"));
        // The title ignores the mouse so a tap on the name still presses the button beneath it.
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_buttonTitles.append(title);
    }
    // Badges are children of the dashboard, not of a cell, so placeBadge can set them over a
    // cell's corner and raise them above everything; they start hidden until setBadge shows a
    // count.
    const auto badge = [this](const QString &name) {
        auto *label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(Fonts::system(11));
        label->hide();
        return label;
    };
    m_messageCountLabel = badge(QStringLiteral("messageCountLabel"));
    m_orderMessageCountLabel = badge(QStringLiteral("orderMessageCountLabel"));

    // All clicks, including the edit and identity buttons', go through one handler that reads the
    // sender's tag.
    for (QPushButton *button : m_buttons)
        connect(button, &QPushButton::clicked, this, [this, button] { clickCustomerEvalutionButton(button); });
    connect(m_headerEditButton, &QPushButton::clicked, this,
            [this] { clickCustomerEvalutionButton(m_headerEditButton); });
    connect(m_identityButton, &QPushButton::clicked, this, [this] { clickCustomerEvalutionButton(m_identityButton); });

    addBaseViewBorder();
    roundImage();
    _customButtons();
    // The badges: white numbers on brand-coloured pills.
    for (QLabel *label : {m_messageCountLabel.data(), m_orderMessageCountLabel.data()})
        label->setStyleSheet(QStringLiteral("color: white; background: rgb(%1, %2, %3); border-radius: 8px;")
                                 .arg(kBadgeColour.red())
                                 .arg(kBadgeColour.green())
                                 .arg(kBadgeColour.blue()));
    // The header shows the session's stored record before any reply arrives.
    fillData();
    // This first layout can run before the view has a size; layoutViews then falls back to the
    // screen's size.
    layoutViews();
}

void LVDashBoardView::addBaseViewBorder()
{
    // Thin light frames around each function's cell.
    for (QWidget *base : m_baseViews)
        base->setStyleSheet(QStringLiteral("QWidget#baseView { border: 1px solid rgba(187, 187, 187, 102); }"));
    // The object name is what the #baseView selector matches, so the border stays off the child
    // button and label; WA_StyledBackground lets a plain QWidget paint its sheet.
    for (QWidget *base : m_baseViews) {
        base->setObjectName(QStringLiteral("baseView"));
        base->setAttribute(Qt::WA_StyledBackground);
    }
}

void LVDashBoardView::roundImage()
{
    // The same scaling as the avatar in layoutViews: a 667-point-high screen gives 75 and a radius
    // of 37.5, a 736-point one about 82.8 and 41.4.
    const qreal size = Screen::height() * 75.0 / 667.0;
    m_headerIconImage->setCornerRadius(size / 2);
    m_headerIconImage->setStyleSheet(QString());
    // A white rim sets the avatar off the dark card.
    m_headerIconImage->setBorderWidth(2.5);
    m_headerIconImage->setBorderColor(Qt::white);
}

void LVDashBoardView::_customButtons()
{
    for (QPushButton *button : m_buttons) {
        // The glyph size scales with the screen: 24 points on a 667-point-high screen.
        button->setFont(Fonts::icon(Screen::height() * 24.0 / 667.0));
        button->setStyleSheet(glyphButtonSheet(0));
    }
}

void LVDashBoardView::fillData()
{
    // Missing keys give an invalid QVariant and so the fallbacks; an absent avatar gives an empty
    // URL and thus the default avatar.
    const QVariantMap record = LVUserSession::userInforDict();
    m_headerNameLabel->setText(textOrFallback(record.value(QStringLiteral("user_name")), QStringLiteral("未填写")));
    m_headerAddreeLabel->setText(textOrFallback(record.value(QStringLiteral("location")), QStringLiteral("未设置")));
    setAvatarUrl(textOrFallback(record.value(QStringLiteral("avatar_url")), QString()));
}

void LVDashBoardView::setUserName(const QVariant &name)
{
    m_headerNameLabel->setText(textOrFallback(name, QStringLiteral("未填写")));
}

void LVDashBoardView::setLocation(const QVariant &location)
{
    m_headerAddreeLabel->setText(textOrFallback(location, QStringLiteral("未设置")));
}

void LVDashBoardView::setAvatarUrl(const QString &url)
{
    // A failed load leaves the placeholder, so the default avatar shows whenever no picture arrives.
    ImageLoader::shared().setImage(m_headerIconImage, url, defaultAvatar());
}

void LVDashBoardView::setVerified(bool verified)
{
    // The controller passes is_verify == 2, so the button shows for every other state.
    m_identityButton->setVisible(!verified);
}

void LVDashBoardView::setV(bool v)
{
    // The mark is drawn the first time it is shown: its bold letter is the only bold text of the page, and loading
    // that face is left out of the first tab's first frame.
    if (v && m_VImageView->image().isNull())
        m_VImageView->setImage(vMark());
    m_VImageView->setVisible(v);
}

void LVDashBoardView::setBalanceText(const QString &amount)
{
    // Both runs are replaced on each call; the accessible name is read back from the label after
    // the runs are set.
    m_balanceLabel->setRuns({TextRun{amount, Fonts::system(35), Qt::white, 0, 0},
                             TextRun{QStringLiteral(" 元"), Fonts::system(17), Qt::white, 0, 0}});
    m_balanceLabel->setAccessibleName(m_balanceLabel->text());
}

void LVDashBoardView::setMessageCount(qint64 count)
{
    // The width and pop flag go by pointer so one setBadge serves both badges' members.
    setBadge(m_messageCountLabel, &m_messageLabelWidth, &m_messagePopped, count);
}

void LVDashBoardView::setOrderCount(qint64 count)
{
    setBadge(m_orderMessageCountLabel, &m_orderMessageCountWidth, &m_orderPopped, count);
}

void LVDashBoardView::hideBadges()
{
    m_messageCountLabel->hide();
    m_orderMessageCountLabel->hide();
}

void LVDashBoardView::showSignedOutLook()
{
    setUserName(QVariant());
    setLocation(QVariant());
    setAvatarUrl(QString());
    setVerified(false);
    setV(false);
    setBalanceText(QStringLiteral("0.00"));
    hideBadges();
}

void LVDashBoardView::setBadge(QLabel *label, int *width, bool *popped, qint64 count)
{
    *popped = false;
    // Zero or a negative count only hides the badge; its text and width stay as they were.
    if (count < 1) {
        label->hide();
        return;
    }
    ViewTransform *transform = ViewTransform::of(label);
    // For 100 or more: "99+", width 20, and scale and opacity set straight to 1, so a pop cut
    // short earlier leaves no half-faded badge.
    if (count >= 100) {
        label->setText(QStringLiteral("99+"));
        *width = wideBadgeWidth;
        transform->setScale(1.0);
        transform->setOpacity(1.0);
        label->show();
        layoutViews();
        return;
    }
    // For 7: the text "7" is shown and placed, then starts at opacity 0 and scale 0.6, goes to
    // opacity 1 and scale 1.2 over 100 ms, and snaps back to 1.0 when the scale animation ends.
    label->setText(QString::number(count));
    label->show();
    layoutViews();
    *popped = true;
    transform->setOpacity(0.0);
    transform->setScale(0.6);
    Animations::animate(transform, "opacity", 1.0, 100);
    // The guard turns the completion into a no-op if the transform is gone by the time the
    // animation ends.
    QPointer<ViewTransform> guard(transform);
    Animations::animate(transform, "scale", 1.2, 100, [guard] {
        if (guard)
            guard->setScale(1.0);
    });
}

QPushButton *LVDashBoardView::functionButton(int tag) const
{
    // Only tags 1 to the button count map to a button: tag 5 gives m_buttons[4], while tag 7
    // (edit) or 137 gives nullptr.
    return tag >= 1 && tag <= m_buttons.size() ? m_buttons.at(tag - 1) : nullptr;
}

void LVDashBoardView::clickCustomerEvalutionButton(QPushButton *sender)
{
    // Without a block the click is ignored; the tag is the one set in _customWidget.
    if (pushToViewControllerBlock && sender)
        pushToViewControllerBlock(ViewTags::tag(sender));
}

void LVDashBoardView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void LVDashBoardView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Relaying out on show matters because the backdrop is drawn only while the view is visible.
    layoutViews();
}

void LVDashBoardView::placeBadge(QLabel *label, int width, int tag)
{
    QPushButton *button = functionButton(tag);
    if (!button || !label)
        return;
    const QWidget *base = button->parentWidget();
    // The badge is the dashboard's child, so the cell's origin is mapped to dashboard coordinates;
    // a cell at (125, 0) inside a bottom view at y 265, 125 wide, puts the badge at (197, 279).
    const QPoint origin = base->mapTo(this, QPoint(0, 0));
    label->setGeometry(origin.x() + base->width() / 2 + 10, origin.y() + 14, width, 17);
    label->raise();
}

void LVDashBoardView::layoutViews()
{
    // Before the first resize the width and height are 0, so the screen's width and its height
    // less the tab bar stand in.
    const int w = width() > 0 ? width() : Screen::width();
    const int h = height() > 0 ? height() : Screen::height() - Screen::tabBarHeight;
    // On a 736-point-high screen the unit is about 1.103, so the header is qRound(292.4) = 292.
    const qreal unit = Screen::height() / 667.0;
    const int headerHeight = qRound(265 * unit);
    m_headerBGImage->setGeometry(0, 0, w, headerHeight);
    // Drawn at the size it is shown with: the layouts before the view is first shown may be at other sizes.
    if (isVisible() && m_headerBGImage->image().deviceIndependentSize().toSize() != QSize(w, headerHeight))
        m_headerBGImage->setImage(headerBackdrop(QSize(w, headerHeight), m_headerBGImage->devicePixelRatioF()));

    const int avatar = qRound(75 * unit);
    const int top = qRound(40 * unit);
    m_headerIconImage->setGeometry(20, top, avatar, avatar);
    // The 18-point V overlaps the avatar's lower right: with a 75-point avatar it spans x 79 to 97
    // and ends at y 115, the avatar's bottom; raise keeps it above the avatar.
    m_VImageView->setGeometry(20 + avatar - 16, top + avatar - 18, 18, 18);
    m_VImageView->raise();
    const int textLeft = 20 + avatar + 15;
    m_headerEditButton->setGeometry(w - 15 - 52, top + 4, 52, 24);
    // The name leaves room for the 52-point edit button and an 8-point gap: 375 wide with a
    // 75-point avatar gives textLeft 110 and a 190-point name.
    m_headerNameLabel->setGeometry(textLeft, top + 2, w - textLeft - 15 - 52 - 8, 26);
    m_headerAddreeLabel->setGeometry(textLeft, top + 30, w - textLeft - 15, 20);
    m_identityButton->setGeometry(textLeft, top + 52, 80, 22);
    if (auto *title = m_identityButton->findChild<TextRunsLabel *>())
        title->setGeometry(m_identityButton->rect());

    // With unit 1 the wallet starts at 40 + 75 + 20 = 135 and fills the header's remaining 130
    // points.
    const int walletTop = top + avatar + qRound(20 * unit);
    m_wallerView->setGeometry(0, walletTop, w, headerHeight - walletTop);
    m_walletTitle->setGeometry(20, 8, w - 40, 18);
    // qMax keeps the balance line at least 44 points high even when the wallet area is shorter.
    m_balanceLabel->setGeometry(20, 28, w - 70, qMax(44, m_wallerView->height() - 36));
    m_walletArrow->setGeometry(w - 50, 28, 30, qMax(44, m_wallerView->height() - 36));

    m_bottomView->setGeometry(0, headerHeight, w, qMax(0, h - headerHeight));
    const int columns = 3;
    // Three columns of w / 3; the last column takes the remainder, so 376 wide gives 125, 125 and
    // 126.
    const int cellWidth = w / columns;
    // The six cells fill two rows of half the bottom view's height.
    const int cellHeight = m_bottomView->height() / 2;
    for (int i = 0; i < m_baseViews.size(); ++i) {
        QWidget *base = m_baseViews.at(i);
        const int x = (i % columns) * cellWidth;
        const int cellW = i % columns == columns - 1 ? w - x : cellWidth;
        base->setGeometry(x, (i / columns) * cellHeight, cellW, cellHeight);
        QPushButton *button = m_buttons.at(i);
        button->setGeometry(base->rect());
        // The glyph sits above the middle, leaving room for the name under it.
        const int lift = qRound(button->height() * 24.0 / 121.0);
        const QString sheet = glyphButtonSheet(lift);
        if (button->styleSheet() != sheet)
            button->setStyleSheet(sheet);
        QLabel *title = m_buttonTitles.at(i);
        title->setGeometry(0, base->height() / 2 + qRound(12 * unit), base->width(), 20);
        title->raise();
    }
    // The message badge rides on the works button and the order badge on the orders button.
    placeBadge(m_messageCountLabel, m_messageLabelWidth, WorksTag);
    placeBadge(m_orderMessageCountLabel, m_orderMessageCountWidth, OrdersTag);
}
