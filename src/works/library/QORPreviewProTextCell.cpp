/*
 * Shows one work's text row: a title, an author line with a round avatar and a tappable area over
 * both, and a wrapped description. setDataDict stores the dictionary, and _render fills each
 * widget from its keys and then calls layoutSubviews, which places everything against the screen
 * width. The static helpers measure the description with the same font, line spacing and width
 * (screen width minus descriptionMargin) that _render and layoutSubviews use. A row height worked
 * out before any cell exists therefore matches the laid-out cell. The user button is made on the
 * first render and kept when the cell is reused.
 */
#include "works/library/QORPreviewProTextCell.h"

#include "frame/LVViewController.h"
#include "frame/QORRoundImageView.h"
#include "platform/background.h"
#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/imageloader.h"
#include "platform/window.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QtMath>

namespace {

// Positions in pixels inside the content view: the title covers 30–60, the author strip 70–100,
// and the description starts at 115.
constexpr int kTitleTop = 30;
constexpr int kTitleHeight = 30;
constexpr int kSubTitleTop = 70;
constexpr int kSubTitleHeight = 30;
// With fixedHeight 155, starting the description at 115 leaves 40 pixels below it.
constexpr int kDescriptionTop = 115;
constexpr int kAvatar = 20;

} // namespace

// --- QORPreviewProTextCell ------------------------------------------------------------------------------------------

QORPreviewProTextCell::QORPreviewProTextCell(const QString &reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier)
{
    setBackgroundColor(Qt::white);
    setSelectionStyle(SelectionStyle::None);

    m_titleLabel = new QLabel(contentView());
    // The title is plain text, so markup characters in a work title show as typed.
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(Fonts::system(18));
    m_titleLabel->setAlignment(Qt::AlignCenter);

    m_subTitleBackView = new QWidget(contentView());
    m_subTitleLabel = new QLabel(m_subTitleBackView);
    m_subTitleLabel->setFont(Fonts::system(12));
    // Rich text, because _render colours the "by name" part with a span and escapes both parts
    // itself.
    m_subTitleLabel->setTextFormat(Qt::RichText);
    m_subTitleLabel->setAutoFillBackground(true);
    QPalette subPal = m_subTitleLabel->palette();
    subPal.setColor(QPalette::Window, Qt::white);
    subPal.setColor(QPalette::WindowText, Qt::black);
    m_subTitleLabel->setPalette(subPal);

    m_headerImageView = new QORRoundImageView(m_subTitleBackView);
    m_headerImageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_headerImageView->resize(kAvatar, kAvatar);
    // Half the side makes the 20-pixel square a circle of radius 10.
    m_headerImageView->setCornerRadius(kAvatar / 2.0);
    fillBackground(m_headerImageView, Qt::white);

    m_descriptionLabel = new QORParagraphLabel(contentView());

    // The labels take the cell's colour, so the row reads as one white block.
    for (QWidget *label : {static_cast<QWidget *>(m_titleLabel), static_cast<QWidget *>(m_descriptionLabel)}) {
        fillBackground(label, backgroundColor());
    }
}

QFont QORPreviewProTextCell::descriptionFont()
{
    // Measuring, the one-line test and rendering all take the font from here, so a change here
    // moves row heights and layout together.
    return Fonts::system(14.5);
}

qreal QORPreviewProTextCell::descriptionHeight(const QString &text, qreal width)
{
    // A throwaway label that is never shown gets the same paragraph settings as _render, and its
    // heightForWidth is the answer; the width is rounded to whole pixels.
    QORParagraphLabel measure;
    measure.setParagraph(text, descriptionFont(), lineSpacing, Qt::black);
    return measure.heightForWidth(qRound(width));
}

bool QORPreviewProTextCell::fitsOneLine(const QString &text, qreal width)
{
    const QFontMetricsF metrics(descriptionFont());
    // The text counts as one line only when it has no newline and its advance is strictly less
    // than the width. At a width of 330, text exactly 330 wide is not one line; empty text
    // (advance 0) always is for any positive width.
    return !text.contains(QLatin1Char('\n')) && metrics.horizontalAdvance(text) < width;
}

qreal QORPreviewProTextCell::heightForDescription(const QString &text, int screenWidth)
{
    // For example, a 375-wide screen gives a 330-wide description; if that measures 60, the row is
    // 60 + 155 = 215.
    return descriptionHeight(text, screenWidth - descriptionMargin) + fixedHeight;
}

void QORPreviewProTextCell::setDataDict(const QVariantMap &dataDict)
{
    m_dataDict = dataDict;
    // Each call replaces the whole dictionary and renders at once; keys that are missing render as
    // empty text.
    _render();
}

void QORPreviewProTextCell::_render()
{
    // The screen width, not the cell's, so the one-line test agrees with heightForDescription.
    const int screenWidth = Screen::width();
    const QString title = m_dataDict.value(QStringLiteral("title")).toString();
    m_titleLabel->setText(QStringLiteral("- %1 -").arg(title));

    const QString userName = m_dataDict.value(QStringLiteral("user_name")).toString();
    const QString created = m_dataDict.value(QStringLiteral("createdAt")).toString();
    // Only the part before the first 'T' is kept ("aTb" gives "a"); a value without 'T' is kept
    // whole.
    const QString date = created.section(QLatin1Char('T'), 0, 0);
    // The name's colour ends at the slash put after it here, not at a slash the name itself holds.
    const QString byName = QStringLiteral("by %1 ").arg(userName);
    const QString line = byName + QStringLiteral("/ ") + date;
    // For the name "Li", byName is "by Li " (6 characters), so "by Li " is coloured and "/ " plus
    // the date is not. Each part is escaped on its own, so markup in a name shows as text.
    const qsizetype slash = byName.size();
    m_subTitleLabel->setText(QStringLiteral("<span style=\"color:%1\">%2</span>%3")
                                 .arg(LVColors::brand.name(), line.left(slash).toHtmlEscaped(),
                                      line.mid(slash).toHtmlEscaped()));
    // Screen readers get the line without the span markup.
    m_subTitleLabel->setAccessibleName(line);
    // This resizes the label to its new text before layoutSubviews centres it.
    m_subTitleLabel->adjustSize();

    // The avatar URL goes to the shared loader together with the named default image at the
    // avatar's size.
    ImageLoader::shared().setImage(m_headerImageView, m_dataDict.value(QStringLiteral("avatar_url")).toString(),
                                   Image::named(QStringLiteral("defaultHeaderImage"), QSize(kAvatar, kAvatar)));

    // The button is made once and kept, so reusing the cell never stacks buttons or click
    // connections.
    if (!m_userButton) {
        m_userButton = new QPushButton(m_subTitleBackView);
        m_userButton->setFlat(true);
        m_userButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
        ViewTags::setTag(m_userButton, buttonTag);
        connect(m_userButton, &QPushButton::clicked, this, [this] {
            // The callback is read at click time, so one set after rendering still applies; an
            // empty callback ignores the tap.
            if (m_didClickedUserName)
                m_didClickedUserName();
        });
    }
    m_userButton->setAccessibleName(QStringLiteral("作者主页"));

    const QString description = m_dataDict.value(QStringLiteral("content")).toString();
    const bool oneLine = fitsOneLine(description, screenWidth - descriptionMargin);
    // A description that fits is centred; any longer one starts at the left.
    m_descriptionLabel->setParagraphAlignment(oneLine ? Qt::AlignHCenter : Qt::AlignLeft);
    m_descriptionLabel->setParagraph(description, descriptionFont(), lineSpacing, Qt::black);
    // Laid out at once, so the new label sizes take effect without waiting for a resize.
    layoutSubviews();
}

void QORPreviewProTextCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    // The constructor makes the description label last, so once it is set, every widget used below
    // exists.
    if (!m_descriptionLabel)
        return;
    const int screenWidth = Screen::width();
    // Before the content view has a size, the screen width stands in for it.
    const int w = contentView()->width() > 0 ? contentView()->width() : screenWidth;
    m_titleLabel->setGeometry(15, kTitleTop, w - 30, kTitleHeight);
    m_subTitleBackView->setGeometry(0, kSubTitleTop, w, kSubTitleHeight);

    // The author line is centred half an avatar to the right, so that avatar and line together sit in the middle.
    const QSize sub = m_subTitleLabel->sizeHint();
    // For example, on a 375-wide screen the centre is 200; a 150-wide label sits at x 125, and the
    // avatar at 100–120, leaving a 5-pixel gap.
    const qreal centreX = screenWidth / 2.0 + 12.5;
    m_subTitleLabel->setGeometry(qRound(centreX - sub.width() / 2.0), (kSubTitleHeight - sub.height()) / 2,
                                 sub.width(), sub.height());
    const int avatarLeft = m_subTitleLabel->x() - 25;
    m_headerImageView->setGeometry(avatarLeft, (kSubTitleHeight - kAvatar) / 2, kAvatar, kAvatar);
    if (m_userButton) {
        // The button spans from the avatar's left edge to the label's right edge. In the example,
        // the right edge is 274, so the width is 274 + 1 − 100 = 175. Raising it keeps it above
        // both, so it takes their taps.
        m_userButton->setGeometry(avatarLeft, m_headerImageView->y(),
                                  m_subTitleLabel->geometry().right() + 1 - avatarLeft, kAvatar);
        m_userButton->raise();
    }

    const qreal descriptionWidth = screenWidth - descriptionMargin;
    // At a width of 375, x is qRound(22.5) = 23 and the width 330. The height comes from the
    // label's heightForWidth, which matches descriptionHeight.
    m_descriptionLabel->setGeometry(qRound(descriptionMargin / 2.0), kDescriptionTop, qRound(descriptionWidth),
                                    m_descriptionLabel->heightForWidth(qRound(descriptionWidth)));
}
