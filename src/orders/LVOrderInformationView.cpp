/*
 * Builds the order information box on a grey page: below a top gap, a white header strip titled
 * 订单信息 with a fold button, then a container of six caption-and-value rows and a remark strip
 * ending in an arrow. Heights and vertical positions are fixed at construction; layoutAcross, run
 * at the end of the constructor and on each resize, only stretches widths and moves the
 * right-anchored parts to the current width.
 */
#include "orders/LVOrderInformationView.h"

#include "orders/LVOrderBoxStyle.h"
#include "platform/fonts.h"
#include "platform/labels.h"
#include "platform/turnedbutton.h"

#include <QResizeEvent>

namespace {

// Icon-font code points for the fold button's title and the remark arrow.
constexpr char32_t kFoldGlyph = 0xE90A;
constexpr char32_t kArrowGlyph = 0xE90D;
constexpr int kHeaderHeight = 44;
constexpr int kRowHeight = 44;
// The remark strip takes whatever of Height is left after the top gap, the header and the six
// 44-pt rows, so the box's parts end exactly at Height.
constexpr int kRemarkHeight = LVOrderInformationView::Height - LVOrderBoxStyle::gap - kHeaderHeight - 6 * kRowHeight;

// A white strip with a hairline along its bottom; its children are placed by the box.
class Strip : public QWidget
{
public:
    explicit Strip(QWidget *parent, bool line = true) : QWidget(parent), m_line(line)
    {
        LVOrderBoxStyle::fill(this, Qt::white);
        if (m_line) {
            m_hairline = new QWidget(this);
            LVOrderBoxStyle::fill(m_hairline, LVOrderBoxStyle::separator);
        }
    }

protected:
    // The hairline starts 15 pt in, matching the captions' left inset, and follows each resize
    // along the strip's bottom pixel row.
    void resizeEvent(QResizeEvent *) override
    {
        if (m_hairline)
            m_hairline->setGeometry(15, height() - 1, width() - 15, 1);
    }

private:
    bool m_line;
    QWidget *m_hairline = nullptr;
};

} // namespace

QStringList LVOrderInformationView::rowCaptions()
{
    return {QStringLiteral("拍摄日期"), QStringLiteral("拍摄时间"), QStringLiteral("拍摄地点"),
            QStringLiteral("套系"),     QStringLiteral("价格"),     QStringLiteral("定金")};
}

LVOrderInformationView::LVOrderInformationView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LVOrderInformationView"));
    LVOrderBoxStyle::fill(this, LVOrderBoxStyle::pageGrey);
    constexpr int width = 375;
    resize(width, Height);

    m_header = new Strip(this);
    m_header->setObjectName(QStringLiteral("headerView"));
    m_header->setAccessibleName(QStringLiteral("订单信息"));
    m_header->setGeometry(0, LVOrderBoxStyle::gap, width, kHeaderHeight);
    auto *title = Labels::make(m_header, QStringLiteral("订单信息"), Fonts::system(15), LVOrderBoxStyle::text);
    title->setObjectName(QStringLiteral("headerTitle"));
    title->setGeometry(15, 0, 200, kHeaderHeight);
    m_fold = new TurnedButton(m_header);
    m_fold->setObjectName(QStringLiteral("foldButton"));
    m_fold->setTitle(Fonts::glyph(kFoldGlyph));
    m_fold->setFont(Fonts::icon(14));
    m_fold->setTitleColor(LVOrderBoxStyle::caption);
    m_fold->setAccessibleName(QStringLiteral("折叠订单信息"));
    m_fold->resize(m_fold->sizeHint().expandedTo(QSize(44, kHeaderHeight)));

    m_animated = new QWidget(this);
    m_animated->setObjectName(QStringLiteral("animatedView"));
    // The container starts right under the header and is as tall as the six rows plus the remark
    // strip; its children are placed in its coordinates.
    m_animated->setGeometry(0, LVOrderBoxStyle::gap + kHeaderHeight, width, 6 * kRowHeight + kRemarkHeight);
    const QStringList captions = rowCaptions();
    for (int i = 0; i < captions.size(); ++i) {
        auto *row = new Strip(m_animated);
        row->setObjectName(QStringLiteral("view%1").arg(i + 1));
        row->setAccessibleName(captions[i]);
        // Row i sits at y = i × 44 inside the container: 拍摄日期 at 0, 定金 (i = 5) at 220, which
        // leaves the remark strip to start at 264.
        row->setGeometry(0, i * kRowHeight, width, kRowHeight);
        QLabel *caption = Labels::make(row, captions[i], Fonts::system(14), LVOrderBoxStyle::caption);
        caption->setGeometry(15, 0, 80, kRowHeight);
        QLabel *value = Labels::make(row, QString(), Fonts::system(14), LVOrderBoxStyle::text);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Values are right-aligned between x = 100 and 15 pt short of the right edge, which makes
        // them 260 pt wide at the initial 375.
        value->setGeometry(100, 0, width - 100 - 15, kRowHeight);
        m_rows.append(row);
        m_values.append(value);
    }
    // Object names are given by row index, so their order must follow rowCaptions; the loop relies
    // on both having six entries.
    static const char *const names[] = {"dateLabel", "timeLabel", "locationLabel",
                                        "packageLabel", "priceLabel", "earnestMoneyLabel"};
    for (int i = 0; i < m_values.size(); ++i)
        m_values[i]->setObjectName(QLatin1String(names[i]));

    m_remark = new Strip(m_animated, false);
    m_remark->setObjectName(QStringLiteral("remarkView"));
    m_remark->setAccessibleName(QStringLiteral("备注"));
    m_remark->setGeometry(0, 6 * kRowHeight, width, kRemarkHeight);
    QLabel *remarkCaption = Labels::make(m_remark, QStringLiteral("备注"), Fonts::system(14), LVOrderBoxStyle::caption);
    remarkCaption->setGeometry(15, 0, 60, kRemarkHeight);
    m_remarkLabel = Labels::make(m_remark, QString(), Fonts::system(14), LVOrderBoxStyle::text);
    m_remarkLabel->setObjectName(QStringLiteral("remarkLabel"));
    m_remarkLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_arrow = Labels::glyph(m_remark, kArrowGlyph, 14, LVOrderBoxStyle::caption);
    m_arrow->setObjectName(QStringLiteral("arrowLabel"));
    m_arrow->adjustSize();

    layoutAcross();
}

void LVOrderInformationView::resizeEvent(QResizeEvent *)
{
    layoutAcross();
}

void LVOrderInformationView::layoutAcross()
{
    const int w = width();
    m_header->resize(w, kHeaderHeight);
    // The fold button stays 5 pt from the right edge, centred vertically in the 44-pt header.
    m_fold->move(w - m_fold->width() - 5, (kHeaderHeight - m_fold->height()) / 2);
    m_animated->resize(w, m_animated->height());
    for (int i = 0; i < m_rows.size(); ++i) {
        m_rows[i]->resize(w, kRowHeight);
        m_values[i]->setGeometry(100, 0, w - 100 - 15, kRowHeight);
    }
    m_remark->resize(w, kRemarkHeight);
    m_arrow->move(w - 15 - m_arrow->width(), (kRemarkHeight - m_arrow->height()) / 2);
    // The remark text runs from x = 70 to 8 pt short of the arrow, which sits 15 pt from the right
    // edge, so the arrow's size (set by adjustSize) must be known first.
    m_remarkLabel->setGeometry(70, 0, m_arrow->x() - 8 - 70, kRemarkHeight);
}
