/*
 * Lays out a set's customer page as a column of white blocks on the grey page: cover, name and
 * prices, a six-cell detail grid, products, reminder, booking and policy. The constructor builds
 * every widget and lays out once with empty texts; setModel copies the model, and _reloadData
 * fills the texts, lays out again and, 0.1 s later, aligns the two paragraphs by their height.
 * _layout stacks the blocks from the screen width with a running y and resizes the view to the
 * total, so any change in text or booking visibility must be followed by it.
 */
#include "sets/QORPreviewSetView.h"

#include "platform/numbers.h"

#include "frame/LVViewController.h"
#include "frame/QORDescriptionView.h"
#include "platform/background.h"
#include "platform/dispatch.h"
#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/imageloader.h"
#include "platform/imageview.h"
#include "platform/labels.h"
#include "platform/viewcontroller.h"
#include "platform/window.h"
#include "sets/LVSetTexts.h"

#include <QLabel>
#include <QPushButton>

namespace {

const QColor kParagraphColor(21, 21, 21);
const QColor kGrapherColor(36, 114, 123);
constexpr qreal kParagraphLineSpacing = 3;
// Height of one line of paragraph text; a paragraph label taller than this counts as several
// lines.
constexpr qreal kSingleLineHeight = 17.5;

QWidget *whiteBlock(QWidget *parent)
{
    auto *block = new QWidget(parent);
    fillBackground(block, Qt::white);
    return block;
}

} // namespace

QORPreviewSetView::QORPreviewSetView(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, LVColors::screenBackground);
    setPalette(palette);

    m_coverImageView = new ImageView(this);
    m_coverImageView->setContentMode(ImageView::ContentMode::AspectFill);

    m_middleBackView = whiteBlock(this);
    // The photographer's name rides on the cover's lower edge, over both blocks.
    m_nickNameBackView = new QWidget(this);
    m_nameLabel = Labels::make(m_middleBackView, QString(), Fonts::system(18), kParagraphColor, Qt::AlignCenter);
    m_typeLabel = Labels::make(m_middleBackView, QString(), Fonts::system(13), QColor(150, 150, 150), Qt::AlignCenter);
    m_priceCaption = Labels::make(m_middleBackView, QStringLiteral("价格"), Fonts::system(12), QColor(150, 150, 150),
                                  Qt::AlignCenter);
    m_priceLabel = Labels::make(m_middleBackView, QString(), Fonts::system(20), LVColors::brand, Qt::AlignCenter);
    m_earnestCaption = Labels::make(m_middleBackView, QStringLiteral("定金"), Fonts::system(12), QColor(150, 150, 150),
                                    Qt::AlignCenter);
    m_earnestMoneyLabel =
        Labels::make(m_middleBackView, QString(), Fonts::system(20), LVColors::brand, Qt::AlignCenter);

    m_contentBackView = whiteBlock(this);
    // One icon per glyph; _layout reads indices 0 to 5 and pairs icon i with the i-th detail
    // label, so the list must hold six glyphs in that order.
    for (char32_t glyph : contentGlyphs()) {
        QLabel *icon = Labels::glyph(m_contentBackView, glyph, 20, LVColors::brand, Qt::AlignCenter);
        icon->setStyleSheet(QStringLiteral("color:%1;background:white;").arg(LVColors::brand.name()));
        m_iconLabels.append(icon);
    }
    m_captureTimeLabel =
        Labels::make(m_contentBackView, QString(), Fonts::system(13), kParagraphColor, Qt::AlignCenter);
    m_sendCountLabel = Labels::make(m_contentBackView, QString(), Fonts::system(13), kParagraphColor, Qt::AlignCenter);
    m_delicateFilmLabel =
        Labels::make(m_contentBackView, QString(), Fonts::system(13), kParagraphColor, Qt::AlignCenter);
    m_sendLabel = Labels::make(m_contentBackView, QString(), Fonts::system(13), kParagraphColor, Qt::AlignCenter);
    m_clothingLabel = Labels::make(m_contentBackView, QString(), Fonts::system(13), kParagraphColor, Qt::AlignCenter);
    m_dressingLabel = Labels::make(m_contentBackView, QString(), Fonts::system(13), kParagraphColor, Qt::AlignCenter);

    m_productsBackView = whiteBlock(this);
    m_productsCaption = Labels::make(m_productsBackView, QStringLiteral("成品"), Fonts::system(14),
                                     QColor(150, 150, 150), Qt::AlignCenter);
    // Paragraph labels take text, font, line spacing and colour together through setParagraph, and
    // report their height through heightForWidth.
    m_otherProductionsLabel = new QORParagraphLabel(m_productsBackView);
    m_otherProductionsLabel->setFont(Fonts::system(14));

    m_reminderBackView = whiteBlock(this);
    m_reminderCaption = Labels::make(m_reminderBackView, QStringLiteral("温馨提示"), Fonts::system(14),
                                     QColor(150, 150, 150), Qt::AlignCenter);
    m_reminderTipsLabel = new QORParagraphLabel(m_reminderBackView);
    m_reminderTipsLabel->setFont(Fonts::system(14));

    m_appointmentBackView = whiteBlock(this);
    m_appointmentButton = new QPushButton(QStringLiteral("立即预约"), m_appointmentBackView);
    m_appointmentButton->setAccessibleName(QStringLiteral("立即预约"));
    m_appointmentButton->setFont(Fonts::system(16));
    m_appointmentButton->setCursor(Qt::PointingHandCursor);
    m_appointmentButton->setStyleSheet(QStringLiteral(
        "QPushButton{border:none;border-radius:4px;background:rgb(246,98,72);color:white;}"));

    m_bottomBackView = whiteBlock(this);
    m_policyCaption = Labels::make(m_bottomBackView, QStringLiteral("退订政策"), Fonts::system(14),
                                   QColor(150, 150, 150), Qt::AlignLeft | Qt::AlignVCenter);
    m_checkPolicyButton = new QPushButton(QStringLiteral("查看退订政策"), m_bottomBackView);
    m_checkPolicyButton->setAccessibleName(QStringLiteral("查看退订政策"));
    m_checkPolicyButton->setFont(Fonts::system(14));
    m_checkPolicyButton->setFlat(true);
    m_checkPolicyButton->setCursor(Qt::PointingHandCursor);
    m_checkPolicyButton->setStyleSheet(
        QStringLiteral("QPushButton{border:none;background:transparent;color:%1;text-align:right;}")
            .arg(LVColors::brand.name()));
    connect(m_checkPolicyButton, &QPushButton::clicked, this, [this] { _showPolicyView(); });

    // Blocks framed by a hairline of the page's grey.
    for (QWidget *framed : {m_appointmentBackView, m_contentBackView}) {
        framed->setObjectName(QStringLiteral("framed"));
        // A plain QWidget paints style-sheet borders and backgrounds only with this attribute; the
        // object-name selector keeps the frame off the labels inside.
        framed->setAttribute(Qt::WA_StyledBackground);
        framed->setStyleSheet(QStringLiteral("#framed{border:1px solid rgb(239,239,244);background:white;}"));
    }

    // Laying out once now gives every widget a geometry before any model arrives.
    _layout();
}

QList<char32_t> QORPreviewSetView::contentGlyphs()
{
    return {0xE92B, 0xE93D, 0xE941, 0xE944, 0xE93C, 0xE93B};
}

void QORPreviewSetView::setModel(const LVSetModel &model)
{
    // The model is kept because _alignParagraphs and _showPolicyView read it later.
    m_model = model;
    _reloadData();
}

void QORPreviewSetView::_reloadData()
{
    const LVSetModel &set = m_model;
    ImageLoader::shared().setImage(m_coverImageView, LVSetTexts::detailCoverUrl(set.cover_url()));

    // Made on the first reload only; _layout skips it while it is still null.
    if (!m_grapherLabel) {
        m_grapherLabel = Labels::make(m_nickNameBackView, QString(), Fonts::system(12), kGrapherColor, Qt::AlignCenter);
        m_grapherLabel->setStyleSheet(QStringLiteral("color:%1;background:white;").arg(kGrapherColor.name()));
    }
    m_grapherLabel->setText(LVSetTexts::grapherName(set.photographer_user_name()));
    m_grapherLabel->adjustSize();
    // Fits the name plus 10 px of padding, at the 20 px height of the strip it sits in.
    m_grapherLabel->resize(m_grapherLabel->width() + 10, 20);

    // The avatar is found again by tag, so repeated reloads reuse one image view rather than
    // adding another each time.
    m_avatar = qobject_cast<ImageView *>(ViewTags::viewWithTag(m_nickNameBackView, avatarTag));
    if (!m_avatar) {
        m_avatar = new ImageView(m_nickNameBackView);
        ViewTags::setTag(m_avatar, avatarTag);
        m_avatar->resize(20, 20);
        m_avatar->setCornerRadius(10);
        m_avatar->setContentMode(ImageView::ContentMode::AspectFill);
    }
    ImageLoader::shared().setImage(m_avatar, set.photographer_avatar_url(),
                                   Image::named(QStringLiteral("defaultHeaderImage"), QSize(20, 20)));

    m_nameLabel->setText(set.name());
    m_typeLabel->setText(set.series_name());
    m_captureTimeLabel->setText(LVSetTexts::captureTimeText(set.work_time()));
    m_sendCountLabel->setText(QStringLiteral("%1张底片").arg(displayCountText(set.shownPhoto_num())));
    m_sendLabel->setText(LVSetTexts::sendText(set.give_type()));
    m_delicateFilmLabel->setText(QStringLiteral("精修%1张").arg(displayCountText(set.shownModify_num())));
    m_clothingLabel->setText(LVSetTexts::clothingText(set.shownDress_num()));
    m_dressingLabel->setText(LVSetTexts::dressingText(set.is_makeup()));

    // Price and deposit pass the same owner and hide flags, so one rule decides how both appear.
    const QString price =
        LVSetTexts::priceText(LVSetTexts::viewerOwns(set.user_id()), set.is_hide_price(), set.shownPrice());
    const QString deposit =
        LVSetTexts::priceText(LVSetTexts::viewerOwns(set.user_id()), set.is_hide_price(), set.shownDeposit());
    m_priceLabel->setText(price);
    m_earnestMoneyLabel->setText(deposit);

    m_otherProductionsLabel->setParagraph(LVSetTexts::productsText(set.other_product(), set.shownAlbum_num()),
                                          m_otherProductionsLabel->font(), kParagraphLineSpacing, kParagraphColor);
    m_reminderTipsLabel->setParagraph(LVSetTexts::reminderText(set.desc()), m_reminderTipsLabel->font(),
                                      kParagraphLineSpacing, kParagraphColor);
    // Paragraph heights change with the texts, so the blocks below must move.
    _layout();
    // Alignment runs 0.1 s later, reading the heights _layout has just set.
    Dispatch::after(0.1, this, [this] { _alignParagraphs(); });
}

void QORPreviewSetView::_alignParagraphs()
{
    // A text of one line sits in the middle; longer ones read from the left.
    const auto alignment = [](bool left) { return left ? Qt::AlignLeft : Qt::AlignHCenter; };
    // Example: a products label 18 px or taller is more than one line and reads from the left; one
    // of 17 px stays centred.
    m_otherProductionsLabel->setParagraphAlignment(alignment(m_otherProductionsLabel->height() > kSingleLineHeight));
    // Whether the reminder is the set's own text picks which of the two comparisons applies.
    if (LVSetTexts::hasOwnReminder(m_model.desc()))
        m_reminderTipsLabel->setParagraphAlignment(alignment(m_reminderTipsLabel->height() > kSingleLineHeight));
    else
        m_reminderTipsLabel->setParagraphAlignment(alignment(m_reminderTipsLabel->height() >= kSingleLineHeight));
}

void QORPreviewSetView::_layout()
{
    const int width = Screen::width();
    int y = 0;
    // The cover is three fifths of the width: 375 gives 225.
    const int coverHeight = width * 3 / 5;
    m_coverImageView->setGeometry(0, 0, width, coverHeight);
    y = coverHeight;

    m_middleBackView->setGeometry(0, y, width, 150);
    // The 20 px strip straddles the cover's lower edge, 10 px above and 10 px below, and is raised
    // over both blocks.
    m_nickNameBackView->setGeometry(0, y - 10, width, 20);
    if (m_grapherLabel) {
        // The name is centred 12.5 px right of the middle to balance the 20 px avatar and 5 px gap
        // on its left. At width 375 with an 80 px label: 200 - 40 = 160, the avatar spans 135 to
        // 155, vertically centred on the label.
        const int nameLeft = int(width * 0.5 + 12.5) - m_grapherLabel->width() / 2;
        m_grapherLabel->move(nameLeft, 0);
        if (m_avatar)
            m_avatar->move(nameLeft - 25, m_grapherLabel->y() + m_grapherLabel->height() / 2 - 10);
    }
    m_nickNameBackView->raise();
    m_nameLabel->setGeometry(15, 22, width - 30, 26);
    m_typeLabel->setGeometry(15, 50, width - 30, 18);
    // For an odd width the deposit half gets the extra pixel.
    const int half = width / 2;
    m_priceCaption->setGeometry(0, 82, half, 18);
    m_priceLabel->setGeometry(0, 102, half, 30);
    m_earnestCaption->setGeometry(half, 82, width - half, 18);
    m_earnestMoneyLabel->setGeometry(half, 102, width - half, 30);
    // Each block is followed by a 10 px grey gap.
    y += 150 + 10;

    m_contentBackView->setGeometry(0, y, width, 170);
    const QList<QLabel *> texts{m_captureTimeLabel, m_sendCountLabel, m_delicateFilmLabel,
                                m_sendLabel,        m_clothingLabel,  m_dressingLabel};
    // Two rows of three: a cell is a third of the width, rows are 80 px apart, a 30 px icon is
    // centred in its cell and the text sits 36 px below the row top. At width 375: cell 125, the
    // middle icon at x 172.
    const int cell = width / 3;
    for (int i = 0; i < 6; ++i) {
        const int column = i % 3;
        const int rowTop = 15 + (i / 3) * 80;
        m_iconLabels.at(i)->setGeometry(column * cell + (cell - 30) / 2, rowTop, 30, 30);
        texts.at(i)->setGeometry(column * cell, rowTop + 36, cell, 20);
    }
    y += 170 + 10;

    const int textWidth = width - 30;
    // Block height is 44 for the caption, the text's height at width - 30, and 15 below.
    const int productsHeight = m_otherProductionsLabel->heightForWidth(textWidth);
    m_productsBackView->setGeometry(0, y, width, 44 + productsHeight + 15);
    m_productsCaption->setGeometry(15, 12, textWidth, 20);
    m_productsCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_otherProductionsLabel->setGeometry(15, 44, textWidth, productsHeight);
    y += m_productsBackView->height() + 10;

    const int reminderHeight = m_reminderTipsLabel->heightForWidth(textWidth);
    m_reminderBackView->setGeometry(0, y, width, 44 + reminderHeight + 15);
    m_reminderCaption->setGeometry(15, 12, textWidth, 20);
    m_reminderCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_reminderTipsLabel->setGeometry(15, 44, textWidth, reminderHeight);
    y += m_reminderBackView->height() + 10;

    // The booking block shows for the owner only; the policy block closes the page.
    m_appointmentBackView->setGeometry(0, y, width, 70);
    m_appointmentButton->setGeometry(15, 13, width - 30, 44);
    // A hidden booking block keeps its geometry but takes no room, so the policy block moves up.
    if (!m_appointmentBackView->isHidden())
        y += 70 + 10;

    m_bottomBackView->setGeometry(0, y, width, 50);
    m_policyCaption->setGeometry(15, 0, width / 2, 50);
    m_checkPolicyButton->setGeometry(width / 2, 0, width / 2 - 15, 50);
    // 20 px of grey closes the view; the page controller scrolls only to the bottom block's edge.
    y += 50 + 20;
    resize(width, y);
}

bool QORPreviewSetView::isAppointmentHidden() const
{
    // Reads the button's flag; setAppointmentHidden keeps button and block in step.
    return m_appointmentButton->isHidden();
}

void QORPreviewSetView::setAppointmentHidden(bool hidden)
{
    m_appointmentButton->setHidden(hidden);
    m_appointmentBackView->setHidden(hidden);
    // Layout reruns because the booking block's space depends on this flag.
    _layout();
}

void QORPreviewSetView::_showPolicyView()
{
    // A new overlay per tap shows the policy text for the model's refund_type at 0.9 transparency.
    auto *policy = new QORDescriptionView;
    policy->setTransparency(0.9);
    policy->setTitle(QStringLiteral("退订政策"));
    policy->setDescriptionText(LVSetTexts::policyText(m_model.refund_type()));
    policy->show();
}
