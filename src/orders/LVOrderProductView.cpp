/*
 * Builds the order's work box as three white strips stacked under a grey gap: a header with a
 * title and an arrow glyph, the cover image, and a row with the work's title on the left and its
 * time on the right. The constructor creates and names the parts and lays them out once. Every
 * later resize lays them out again from the current width, while each strip keeps a fixed height,
 * so gap and strips together fill exactly Height.
 */
#include "orders/LVOrderProductView.h"

#include "orders/LVOrderBoxStyle.h"
#include "platform/background.h"
#include "platform/fonts.h"
#include "platform/imageview.h"
#include "platform/labels.h"

namespace {
constexpr char32_t kArrowGlyph = 0xE90D;
constexpr int kTopHeight = 44;
constexpr int kTitleHeight = 43;
// The cover takes what the other parts leave: 247 minus 44 and 43 gives 160, less the gap.
constexpr int kCoverHeight = LVOrderProductView::Height - LVOrderBoxStyle::gap - kTopHeight - kTitleHeight;
} // namespace

LVOrderProductView::LVOrderProductView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LVOrderProductView"));
    LVOrderBoxStyle::fill(this, LVOrderBoxStyle::pageGrey);
    m_top = new QWidget(this);
    m_top->setObjectName(QStringLiteral("topView"));
    m_top->setAccessibleName(QStringLiteral("查看作品"));
    LVOrderBoxStyle::fill(m_top, Qt::white);
    m_topTitle = Labels::make(m_top, QStringLiteral("订单作品"), Fonts::system(15), LVOrderBoxStyle::text);
    m_arrow = Labels::glyph(m_top, kArrowGlyph, 14, LVOrderBoxStyle::caption);
    m_arrow->setObjectName(QStringLiteral("arrowLabel"));
    // Sized to its glyph here, because layoutParts right-aligns and centres it by its own width
    // and height.
    m_arrow->adjustSize();

    m_tap = new QWidget(this);
    m_tap->setObjectName(QStringLiteral("tapView"));
    m_tap->setAccessibleName(QStringLiteral("作品封面"));
    LVOrderBoxStyle::fill(m_tap, Qt::white);
    m_cover = new ImageView(m_tap);
    m_cover->setObjectName(QStringLiteral("coverImageView"));
    m_cover->setContentMode(ImageView::ContentMode::AspectFill);
    fillBackground(m_cover, QColor(230, 230, 230));

    m_titleView = new QWidget(this);
    m_titleView->setObjectName(QStringLiteral("titleView"));
    m_titleView->setAccessibleName(QStringLiteral("作品标题"));
    LVOrderBoxStyle::fill(m_titleView, Qt::white);
    m_theme = Labels::make(m_titleView, QString(), Fonts::system(14), LVOrderBoxStyle::text);
    m_theme->setObjectName(QStringLiteral("themeLabel"));
    m_time = Labels::make(m_titleView, QString(), Fonts::system(12), LVOrderBoxStyle::caption);
    m_time->setObjectName(QStringLiteral("productTimeLabel"));
    m_time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The width is only a default; the height is the one the strip heights add up to.
    resize(375, Height);
    // Laid out at once: a box that is not shown yet hears of its size only when it shows.
    layoutParts();
}

void LVOrderProductView::resizeEvent(QResizeEvent *)
{
    layoutParts();
}

void LVOrderProductView::layoutParts()
{
    // Only x positions and widths follow the width. With w 375 the title spans 15 to 270 and the
    // time 270 to 360, keeping 15 from each edge.
    const int w = width();
    int y = LVOrderBoxStyle::gap;
    m_top->setGeometry(0, y, w, kTopHeight);
    // Ends at w - 45, leaving the right of the header to the arrow.
    m_topTitle->setGeometry(15, 0, w - 60, kTopHeight);
    m_arrow->move(w - 15 - m_arrow->width(), (kTopHeight - m_arrow->height()) / 2);
    y += kTopHeight;
    m_tap->setGeometry(0, y, w, kCoverHeight);
    m_cover->setGeometry(15, 0, w - 30, kCoverHeight);
    y += kCoverHeight;
    m_titleView->setGeometry(0, y, w, kTitleHeight);
    m_theme->setGeometry(15, 0, w - 30 - 90, kTitleHeight);
    m_time->setGeometry(w - 15 - 90, 0, 90, kTitleHeight);
}
