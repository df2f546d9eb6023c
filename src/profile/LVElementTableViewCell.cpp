/*
 * Draws the plaza feed's rows and their section header: a card for a latest work, a row holding
 * the hot works' strip, and a header that draws a category name in a box. LVElementLayout scales
 * sizes only on a 568-high screen, while the card scales its own offsets by the row height over
 * 308. setModel fills a card and lays it out again, since the count labels' widths follow their
 * text. The header keeps its box in one rectangle whose setters each repaint, and its painting and
 * nameLines share one wrapping routine.
 */
#include "profile/LVElementTableViewCell.h"

#include "frame/QOREnablePopScrollView.h"
#include "platform/background.h"
#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/imageloader.h"
#include "platform/imageview.h"
#include "platform/numbers.h"
#include "platform/scrollview.h"
#include "platform/viewcontroller.h"
#include "platform/window.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {

constexpr char32_t kEyeGlyph = 0xE972;
constexpr char32_t kLikeGlyph = 0xE910;
constexpr qreal kDesignWidth = 375;
constexpr int kSmallPhoneHeight = 568;
constexpr qreal kCardMargin = 10;

bool scalesWithWidth(int screenHeight)
{
    // Only a height of exactly 568 scales; 667 or 480 keeps the fixed sizes.
    return screenHeight == kSmallPhoneHeight;
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    // Labels draw with WindowText and buttons with ButtonText, so setting both covers either kind
    // of widget.
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

// The white ring behind the avatar that carries its shadow.
class AvatarShadow : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // The filled ellipse gives the drop shadow effect a round shape to cast from.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(rect()));
    }
};

// The card behind a row's content: white with a faint border.
class CardView : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        QColor border = QColor::fromRgbF(0.733, 0.733, 0.733, 0.44);
        p.setPen(QPen(border, 0.5));
        // A 0.5-wide pen is centred on its path, so an inset of 0.25 keeps the whole stroke inside
        // the widget.
        p.drawRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25));
    }
};

} // namespace

// --- Sizes -----------------------------------------------------------------------------------------------------------

qreal LVElementLayout::rowHeight(int screenWidth, int screenHeight)
{
    // At 320 x 568 this is 320 x 308 / 375 ≈ 262.8; at 375 x 667 it stays 308.
    return scalesWithWidth(screenHeight) ? screenWidth * 308.0 / kDesignWidth : 308.0;
}

qreal LVElementLayout::sectionHeaderHeight(int screenWidth, int screenHeight)
{
    // At 320 x 568 this is 320 x 73 / 375 ≈ 62.3.
    return scalesWithWidth(screenHeight) ? screenWidth * 73.0 / kDesignWidth : 73.0;
}

qreal LVElementLayout::avatarRadius(int screenWidth, int screenHeight)
{
    // At 320 x 568 this is 45 x 320 / 375 / 2 = 19.2.
    return scalesWithWidth(screenHeight) ? 45.0 * screenWidth / kDesignWidth / 2.0 : 22.5;
}

// --- LVElementTableViewCell ----------------------------------------------------------------------------------------

LVElementTableViewCell::LVElementTableViewCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent)
{
    setBackgroundColor(QColor(239, 239, 244));
    QWidget *content = contentView();
    m_baseView = new CardView(content);
    m_coverImageView = new ImageView(m_baseView);
    m_coverImageView->setContentMode(ImageView::ContentMode::AspectFill);
    fillBackground(m_coverImageView, QColor(216, 216, 225));

    m_shadowView = new AvatarShadow(m_baseView);
    // Owned by the ring: a zero offset and a 2-point blur spread a light shadow (alpha 51 of 255)
    // evenly around it.
    auto *shadow = new QGraphicsDropShadowEffect(m_shadowView);
    shadow->setColor(QColor(0, 0, 0, 51));
    shadow->setBlurRadius(2);
    shadow->setOffset(0, 0);
    m_shadowView->setGraphicsEffect(shadow);
    m_iconImageView = new ImageView(m_baseView);
    m_iconImageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_iconImageView->setAccessibleName(QStringLiteral("作者主页"));
    m_iconImageView->setCursor(Qt::PointingHandCursor);

    m_titleLabel = new QLabel(m_baseView);
    m_titleLabel->setTextFormat(Qt::PlainText);
    setTextColour(m_titleLabel, QColor(51, 51, 51));
    m_eyeLabel = new QLabel(Fonts::glyph(kEyeGlyph), m_baseView);
    m_eyeLabel->setTextFormat(Qt::PlainText);
    m_eyeLabel->setFont(Fonts::icon(13));
    setTextColour(m_eyeLabel, QColor(190, 190, 195));
    m_browseLabel = new QLabel(m_baseView);
    m_browseLabel->setTextFormat(Qt::PlainText);
    m_browseLabel->setFont(Fonts::system(11));
    setTextColour(m_browseLabel, QColor(153, 153, 153));

    m_likeButton = new QPushButton(Fonts::glyph(kLikeGlyph), m_baseView);
    m_likeButton->setObjectName(QStringLiteral("thumbsUpButton"));
    m_likeButton->setAccessibleName(QStringLiteral("点赞"));
    m_likeButton->setFont(Fonts::icon(10));
    m_likeButton->setFlat(true);
    m_likeButton->setCheckable(true);
    // Tab focus only: a click turns the button over without taking the keyboard focus.
    m_likeButton->setFocusPolicy(Qt::TabFocus);
    m_likeButton->setCursor(Qt::PointingHandCursor);
    // The checked state changes only the glyph's colour, from grey to red.
    m_likeButton->setStyleSheet(QStringLiteral("QPushButton { color: rgb(190,190,195); background: transparent; border: none; }"
                                               "QPushButton:checked { color: rgb(246,98,72); }"));
    m_heatLabel = new QLabel(m_baseView);
    m_heatLabel->setTextFormat(Qt::PlainText);
    setTextColour(m_heatLabel, QColor(153, 153, 153));
}

void LVElementTableViewCell::setModel(const LVDiscoveryProductionListModel &model)
{
    m_model = model;
    // Each new work starts unliked, so a reused cell never shows the previous work's check.
    m_likeButton->setChecked(false);
    ImageLoader::shared().setImage(m_coverImageView, model.cover_url);
    ViewTags::setTag(m_iconImageView, int(model.ID));
    // The load may end after the avatar view is gone; the guarded pointer makes the fallback do
    // nothing then.
    const QPointer<ImageView> avatar = m_iconImageView;
    ImageLoader::shared().setImage(m_iconImageView, model.avatar_url, [avatar](const ImageLoadResult &result) {
        // Only a failed load sets the default head picture.
        if (avatar && !result.ok())
            avatar->setImage(Image::named(QStringLiteral("defaultHeaderImage"), QSize(90, 90)));
    });
    const QString reads = displayCountText(model.read_count);
    const QString favours = displayCountText(model.favor_count);
    m_browseLabel->setText(reads);
    m_heatLabel->setText(favours);
    m_titleLabel->setText(model.title);
    const int w = Screen::width();
    // Fonts follow the screen width: 11 and 17 points at 375, about 9.4 and 14.5 at 320.
    m_heatLabel->setFont(Fonts::system(w * 11.0 / kDesignWidth));
    m_titleLabel->setFont(Fonts::system(w * 17.0 / kDesignWidth));
    m_browseLabel->setAccessibleName(QStringLiteral("浏览 %1").arg(reads));
    m_heatLabel->setAccessibleName(QStringLiteral("赞 %1").arg(favours));
    setAccessibleName(model.title);
    // Laid out again here because the count labels' widths come from their new text and font.
    layoutSubviews();
}

void LVElementTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const QWidget *content = contentView();
    const qreal w = content->width();
    const qreal h = content->height();
    // A cell not yet sized would give negative card and cover sizes, so it is left as it is.
    if (w <= 0 || h <= 0)
        return;
    // s scales the vertical offsets to the row's height: a 308-high row gives 1, a 262.8-high one
    // about 0.853.
    const qreal s = h / 308.0;
    const qreal cardW = w - 2 * kCardMargin;
    const qreal cardH = h - kCardMargin;
    m_baseView->setGeometry(QRectF(kCardMargin, 0, cardW, cardH).toRect());
    // At s = 1 with a 308-high content view, the card is 298 high and the cover 298 − 78 = 220,
    // leaving 78 points for the title and counts.
    const qreal coverH = std::max<qreal>(0, cardH - 78 * s);
    m_coverImageView->setGeometry(0, 0, int(std::lround(cardW)), int(std::lround(coverH)));

    const qreal r = LVElementLayout::avatarRadius(Screen::width(), Screen::height());
    // The avatar straddles the cover's lower edge: with r = 22.5 and a 220-high cover, its box is
    // (12, 197.5, 45, 45).
    const QRectF avatar(12 * s, coverH - r, 2 * r, 2 * r);
    m_shadowView->setGeometry(avatar.toRect());
    // The white ring is the avatar's 1-point border.
    m_iconImageView->setGeometry(avatar.adjusted(1, 1, -1, -1).toRect());
    // The image sits 1 point inside the ring, so its corner radius is r − 1 to keep it round.
    m_iconImageView->setCornerRadius(r - 1);

    const qreal textX = avatar.right() + 10 * s;
    const qreal titleH = std::ceil(m_titleLabel->sizeHint().height());
    // The title runs from 10 points right of the avatar to 10 short of the card's edge: 355 − 67 −
    // 10 = 278 wide on a 375-wide content view.
    m_titleLabel->setGeometry(QRectF(textX, coverH + 8 * s, cardW - textX - 10, titleH).toRect());
    const qreal countsY = cardH - 26 * s;
    const qreal countsH = 20 * s;
    const int heatW = m_heatLabel->sizeHint().width();
    // The counts are placed from the right: favours 12 from the card's edge, the thumb 22 left of
    // them, views 16 left of the thumb, and the eye 18 left of the views.
    const qreal heatX = cardW - 12 - heatW;
    m_heatLabel->setGeometry(QRectF(heatX, countsY, heatW, countsH).toRect());
    m_likeButton->setGeometry(QRectF(heatX - 22, countsY, 20, countsH).toRect());
    const int browseW = m_browseLabel->sizeHint().width();
    const qreal browseX = heatX - 22 - 16 - browseW;
    m_browseLabel->setGeometry(QRectF(browseX, countsY, browseW, countsH).toRect());
    m_eyeLabel->setGeometry(QRectF(browseX - 18, countsY, 16, countsH).toRect());
    // Raised last so the ring and avatar stay above the cover they overlap by half; raising the
    // ring before the image puts the image over its ring.
    m_shadowView->raise();
    m_iconImageView->raise();
}

void LVElementTableViewCell::paintEvent(QPaintEvent *event)
{
    // Unless the cell has a selection style and is highlighted or selected, the base painting
    // runs; otherwise the whole cell is filled with selectedBackgroundColor instead.
    if (selectionStyle() == SelectionStyle::None || !(isHighlighted() || isSelected())) {
        TableViewCell::paintEvent(event);
        return;
    }
    QPainter(this).fillRect(rect(), selectedBackgroundColor);
}

// --- LVDiscoveryHotTableViewCell -----------------------------------------------------------------------------------

LVDiscoveryHotTableViewCell::LVDiscoveryHotTableViewCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent)
{
    setBackgroundColor(Qt::white);
    setSelectionStyle(SelectionStyle::None);
    m_title = new QLabel(QStringLiteral("热门作品"), contentView());
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(Fonts::system(15));
    setTextColour(m_title, QColor(51, 51, 51));
    // At its first cover the strip lets the back swipe from the screen's edge through.
    m_scrollView = new QOREnablePopScrollView(contentView());
    m_scrollView->setObjectName(QStringLiteral("hotStrip"));
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    // A tap on the status bar scrolls the feed, never the strip.
    m_scrollView->setScrollsToTop(false);
}

void LVDiscoveryHotTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    m_title->setGeometry(10, 12, w - 20, 22);
    // The strip starts 50 points down, below the 22-high title at 12, and is exactly one hot cover
    // tall.
    m_scrollView->setGeometry(0, 50, w, LVElementLayout::hotCoverHeight);
}

// --- LVElementHeaderFooterView -------------------------------------------------------------------------------------

LVElementHeaderFooterView::LVElementHeaderFooterView(QWidget *parent)
    : QWidget(parent)
{
    // paintEvent fills the whole rect with white first, so Qt need not clear the background before
    // it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LVElementHeaderFooterView::setCategoryName(const QString &name)
{
    m_categoryName = name;
    setAccessibleName(name);
    update();
}

void LVElementHeaderFooterView::setCategoryNameX(qreal x)
{
    // moveLeft and moveTop shift the box and keep its size; setWidth and setHeight keep its left
    // and top edges.
    m_rect.moveLeft(x);
    update();
}

void LVElementHeaderFooterView::setCategoryNameY(qreal y)
{
    m_rect.moveTop(y);
    update();
}

void LVElementHeaderFooterView::setCategoryNameWidth(qreal width)
{
    m_rect.setWidth(width);
    update();
}

void LVElementHeaderFooterView::setCategoryNameHeight(qreal height)
{
    m_rect.setHeight(height);
    update();
}

namespace {

// The name laid out in lines no wider than the width, breaking at spaces first.
QList<QTextLine> layoutName(QTextLayout &layout, qreal width)
{
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QTextLine> lines;
    qreal y = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // Clamped to 1 so an unset or zero box width still gives each line a positive width.
        line.setLineWidth(std::max<qreal>(1, width));
        line.setPosition(QPointF(0, y));
        // Lines stack from top to bottom, each starting where the one above ended.
        y += line.height();
        lines.append(line);
    }
    layout.endLayout();
    return lines;
}

} // namespace

QStringList LVElementHeaderFooterView::nameLines() const
{
    QTextLayout layout(m_categoryName, Fonts::system(10));
    QStringList out;
    for (const QTextLine &line : layoutName(layout, m_rect.width()))
        out.append(m_categoryName.mid(line.textStart(), line.textLength()).trimmed());
    return out;
}

void LVElementHeaderFooterView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(m_rect);
    QTextLayout layout(m_categoryName, Fonts::system(10));
    const QList<QTextLine> lines = layoutName(layout, m_rect.width());
    qreal textHeight = 0;
    for (const QTextLine &line : lines)
        textHeight += line.height();
    // Lines that do not fit the box are cut off at its edges.
    p.setClipRect(m_rect);
    p.setPen(Qt::black);
    // The text is centred vertically: in a 30-high box, two 12-high lines start 3 points below the
    // box's top. Horizontal centring comes from the layout's AlignHCenter over the box's width.
    layout.draw(&p, QPointF(m_rect.x(), m_rect.y() + (m_rect.height() - textHeight) / 2));
}
