/*
 * Draws the top of the reviews screen: a back button, a title, the signed-in user's avatar, the
 * review count and the share of good reviews with five stars. The owner passes numbers in through
 * setCommentCount and setCommentRate. The rate is kept so that resizeEvent can rebuild the stars
 * after layoutParts moves the strip. Stars are short-lived labels recreated on every rebuild, and
 * goldStarCount reads their "lit" property back instead of recomputing it from the rate.
 */
#include "orders/QOREvaluationHeaderView.h"

#include "frame/LVUserSession.h"
#include "frame/LVViewController.h"
#include "frame/QORRoundImageView.h"
#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/imageloader.h"
#include "platform/labels.h"
#include "platform/window.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr char32_t kFilledStar = 0xE612;
constexpr char32_t kEmptyStar = 0xE611;
constexpr int kAvatar = 64;

// Shared setup for the header's centred white labels; plain-text format keeps markup inside a
// value from being rendered.
QLabel *whiteLabel(QWidget *parent, const QString &name, qreal points)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(name);
    label->setFont(Fonts::system(points));
    label->setAlignment(Qt::AlignCenter);
    Labels::setTextColour(label, Qt::white);
    return label;
}
} // namespace

const QColor QOREvaluationHeaderView::gold = QColor(243, 169, 10);

QOREvaluationHeaderView::QOREvaluationHeaderView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("QOREvaluationHeaderView"));
    // A plain QWidget subclass needs this attribute for the stylesheet background to be painted.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QOREvaluationHeaderView { background: %1; }").arg(LVColors::brand.name()));
    m_backButton = new QPushButton(Fonts::glyph(kBackGlyph), this);
    m_backButton->setObjectName(QStringLiteral("backButton"));
    m_backButton->setAccessibleName(QStringLiteral("返回"));
    m_backButton->setFont(Fonts::icon(20));
    m_backButton->setFocusPolicy(Qt::TabFocus);
    m_backButton->setCursor(Qt::PointingHandCursor);
    m_backButton->setStyleSheet(QStringLiteral("QPushButton { color: white; border: none; background: transparent; }"));
    connect(m_backButton, &QPushButton::clicked, this, [this] { _back(); });
    m_titleLabel = whiteLabel(this, QStringLiteral("titleLabel"), 17);
    m_titleLabel->setText(QStringLiteral("客户点评"));
    m_headerImageView = new QORRoundImageView(this);
    m_headerImageView->setObjectName(QStringLiteral("headerImageView"));
    m_commentCountLabel = whiteLabel(this, QStringLiteral("commentCountLabel"), 14);
    m_commetnRateLabel = whiteLabel(this, QStringLiteral("commetnRateLabel"), 13);
    m_commetnRateLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_starBackView = new QWidget(this);
    m_starBackView->setObjectName(QStringLiteral("starBackView"));
    // Laid out explicitly here so the star strip already has its 90×14 size when setCommentRate
    // builds the stars; a zero-sized strip would give zero-sized stars.
    resize(Screen::width(), height);
    layoutParts();
    loadAvatar();
    // Starts at zero, so the labels show the no-reviews wording and 0% with no lit star until the
    // owner sets real numbers.
    setCommentCount(0);
    setCommentRate(0);
}

// Shows the avatar at once if the memory cache holds it; otherwise shows the default picture and
// replaces it when a download succeeds. An empty avatar_url keeps the default and requests
// nothing.
void QOREvaluationHeaderView::loadAvatar()
{
    const QString url = LVUserSession::userInforDict().value(QStringLiteral("avatar_url")).toString();
    const QImage cached = url.isEmpty() ? QImage() : ImageLoader::shared().memoryImage(url);
    if (!cached.isNull()) {
        m_headerImageView->setImage(cached);
        return;
    }
    m_headerImageView->setImage(Image::named(QStringLiteral("defaultHeaderImage"), QSize(kAvatar, kAvatar)));
    if (url.isEmpty())
        return;
    // The image view may be destroyed before the download ends, so the callback checks this guard
    // before touching it.
    QPointer<QORRoundImageView> view(m_headerImageView);
    ImageLoader::shared().download(url, [view](const ImageLoadResult &result) {
        if (view && result.ok())
            view->setImage(result.image);
    }, this);
}

void QOREvaluationHeaderView::setCommentCount(qint64 count)
{
    m_commentCount = count;
    // A count of 0 gets its own wording instead of a numbered text.
    m_commentCountLabel->setText(count == 0 ? QStringLiteral("暂未收到评价") : QStringLiteral("%1条评价").arg(count));
}

void QOREvaluationHeaderView::setCommentRate(double rate)
{
    m_commentRate = rate;
    // Rounded to whole percent, so 0.666 shows as 67%.
    m_commetnRateLabel->setText(QString::asprintf("%.0f%%", rate * 100) + QStringLiteral("好评率"));
    _reloadStarWithRate(rate);
}

int QOREvaluationHeaderView::litStars(double rate)
{
    // Compared with the bounds themselves, so that a share of exactly 0.8 stays in the fourth fifth.
    if (!(rate > 0) || rate > 1.0)
        return 0;
    if (rate <= 0.2)
        return 1;
    if (rate <= 0.4)
        return 2;
    if (rate <= 0.6)
        return 3;
    if (rate <= 0.8)
        return 4;
    return 5;
}

int QOREvaluationHeaderView::goldStarCount() const
{
    int lit = 0;
    for (const QLabel *star : m_starBackView->findChildren<QLabel *>())
        lit += star->property("lit").toBool() ? 1 : 0;
    return lit;
}

void QOREvaluationHeaderView::_reloadStarWithRate(double rate)
{
    const int lit = litStars(rate);
    // The old stars are deleted first, so repeated rebuilds never leave more than five.
    qDeleteAll(m_starBackView->findChildren<QLabel *>(Qt::FindDirectChildrenOnly));
    const int h = m_starBackView->height();
    const int w = m_starBackView->width();
    // With the 90×14 strip, gap = (90 − 70) / 4 = 5, so the stars sit at x 0, 19, 38, 57 and 76,
    // and the last ends on the strip's right edge.
    const qreal gap = (w - 5.0 * h) / 4;
    for (int i = 0; i < 5; ++i) {
        auto *star = new QLabel(m_starBackView);
        star->setTextFormat(Qt::PlainText);
        star->setFont(Fonts::icon(14));
        star->setAlignment(Qt::AlignCenter);
        const bool on = i < lit;
        // Stored on the label so goldStarCount can count lit stars without knowing the rate.
        star->setProperty("lit", on);
        star->setText(Fonts::glyph(on ? kFilledStar : kEmptyStar));
        Labels::setTextColour(star, on ? gold : QColor(Qt::white));
        star->setGeometry(qRound(i * (h + gap)), 0, h, h);
        star->show();
    }
}

void QOREvaluationHeaderView::_back()
{
    if (didClickedItem)
        didClickedItem(1);
}

void QOREvaluationHeaderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutParts();
    // layoutParts may have moved the strip, so the stars are rebuilt from the stored rate.
    _reloadStarWithRate(m_commentRate);
}

void QOREvaluationHeaderView::layoutParts()
{
    const int w = width();
    m_backButton->setGeometry(0, Screen::statusBarHeight, 50, 44);
    m_titleLabel->setGeometry(60, Screen::statusBarHeight, w - 120, 44);
    m_headerImageView->setGeometry((w - kAvatar) / 2, 66, kAvatar, kAvatar);
    m_commentCountLabel->setGeometry(15, 134, w - 30, 20);
    // The star strip ends 6 points left of the centre and the rate label starts 6 points right of
    // it. With a width of 375, the strip spans x 91–181 and the label starts at 193.
    m_starBackView->setGeometry(w / 2 - 6 - 90, 160, 90, 14);
    m_commetnRateLabel->setGeometry(w / 2 + 6, 157, w / 2 - 21, 20);
}
