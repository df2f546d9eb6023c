/*
 * Lays out one review row by fixed offsets: the avatar on the left, the nickname and stars beside
 * it, the wrapped comment and the day below those, and the work cover on the right. setModel fills
 * the parts, recolours the five tagged star labels that _customStar makes once, and lays the row
 * out again. heightForWidth and layoutSubviews both take the comment's height from the same text
 * width, so the row height and the placed labels agree. A strip painted across the top separates
 * one review from the next.
 */
#include "orders/QOREvaluationTableViewCell.h"

#include "frame/LVViewController.h"
#include "frame/QORDescriptionView.h"
#include "orders/LVOrderTime.h"
#include "orders/QOREvaluationHeaderView.h"
#include "platform/fonts.h"
#include "platform/imageloader.h"
#include "platform/labels.h"
#include "platform/viewcontroller.h"

#include <QLabel>
#include <QPainter>
#include <QTimeZone>

namespace {

constexpr char32_t kFilledStar = 0xE612;
constexpr char32_t kEmptyStar = 0xE611;
constexpr int kGap = 5;        // the grey strip between reviews
constexpr int kAvatar = 36;
constexpr int kCover = 60;
// The text column starts at 15 + 36 + 10 = 61. kTop = 17 and kContentTop = 59 place the comment
// below the nickname and star rows.
constexpr int kTextX = 15 + kAvatar + 10;
constexpr int kTop = kGap + 12;
constexpr int kContentTop = kTop + 42;
constexpr int kDateHeight = 18;
// Points between the lines of a review, so that tags and comment do not crowd each other.
constexpr qreal kLineSpacing = 3;

// The text column fits between the avatar and the cover: a width of 375 gives 375 − 61 − 15 − 60 −
// 10 = 229, and any width under 186 falls back to 40.
int textWidthFor(int width)
{
    return qMax(40, width - kTextX - 15 - kCover - 10);
}

} // namespace

const QColor QOREvaluationTableViewCell::greyStar = QColor(204, 204, 204);

QOREvaluationTableViewCell::QOREvaluationTableViewCell()
    : TableViewCell(Style::Default, QStringLiteral("EvaluationCell"))
{
    QWidget *content = contentView();
    m_headerImageView = new ImageView(content);
    m_headerImageView->setObjectName(QStringLiteral("headerImageView"));
    m_headerImageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_headerImageView->setCornerRadius(kAvatar / 2.0);
    m_nickNameLabel = new QLabel(content);
    m_nickNameLabel->setTextFormat(Qt::PlainText);
    m_nickNameLabel->setObjectName(QStringLiteral("nickNameLabel"));
    m_nickNameLabel->setFont(Fonts::system(14));
    m_starBackView = new QWidget(content);
    m_starBackView->setObjectName(QStringLiteral("starBackView"));
    m_contentLabel = new QORParagraphLabel(content);
    m_contentLabel->setObjectName(QStringLiteral("contentLabel"));
    m_contentLabel->setParagraph(QString(), Fonts::system(13), kLineSpacing, Qt::black);
    m_dateTimeLabel = new QLabel(content);
    m_dateTimeLabel->setTextFormat(Qt::PlainText);
    m_dateTimeLabel->setObjectName(QStringLiteral("dateTimeLabel"));
    m_dateTimeLabel->setFont(Fonts::system(12));
    Labels::setTextColour(m_dateTimeLabel, QColor(140, 140, 140));
    m_rightIconImageView = new ImageView(content);
    m_rightIconImageView->setObjectName(QStringLiteral("rightIconImageView"));
    m_rightIconImageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_rightIconImageView->setCornerRadius(3);
    setSelectionStyle(SelectionStyle::None);
    _customStar();
}

void QOREvaluationTableViewCell::_customStar()
{
    // The strip is 72×12, so gap = (72 − 60) / 4 = 3 and the stars sit at x 0, 15, 30, 45 and 60.
    // Tags 1–5 let setModel and starColors find each star again.
    const int h = 12;
    const int w = 5 * h + 4 * 3;
    m_starBackView->resize(w, h);
    const qreal gap = (w - 5.0 * h) / 4;
    for (int tag = 1; tag <= 5; ++tag) {
        auto *star = new QLabel(Fonts::glyph(kEmptyStar), m_starBackView);
        star->setTextFormat(Qt::PlainText);
        star->setFont(Fonts::icon(12));
        star->setAlignment(Qt::AlignCenter);
        ViewTags::setTag(star, tag);
        star->setGeometry(qRound((tag - 1) * (h + gap)), 0, h, h);
        Labels::setTextColour(star, QOREvaluationHeaderView::gold);
    }
}

QString QOREvaluationTableViewCell::displayText(const QString &evaluate)
{
    // For example, "A$&B$&nice" splits into A, B and nice and becomes "# A # B " followed by a
    // newline and "nice". A trailing "$&" leaves the comment line empty.
    const QStringList parts = evaluate.split(QStringLiteral("$&"));
    if (parts.size() <= 1)
        return evaluate;
    QString tags;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i)
        tags = QStringLiteral("%1# %2 ").arg(tags, parts.at(i));
    return tags + QLatin1Char('\n') + parts.last();
}

QString QOREvaluationTableViewCell::dayText(const QString &opTime)
{
    const QDateTime instant = LVOrderTime::parse(opTime);
    if (!instant.isValid())
        return QString();
    // A fixed UTC+8 offset is used instead of the device's zone, so the shown day is the same
    // everywhere; an instant at 17:00 UTC falls on the following day.
    return instant.toTimeZone(QTimeZone(8 * 3600)).toString(QStringLiteral("yyyy年MM月dd日"));
}

void QOREvaluationTableViewCell::setModel(const LVEvaluationModel &model)
{
    m_model = model;
    m_contentLabel->setParagraph(displayText(model.customer_evaluate), Fonts::system(13), kLineSpacing, Qt::black);
    m_dateTimeLabel->setText(dayText(model.customer_op_time));
    m_nickNameLabel->setText(model.customerNickname);
    // Both pictures are cleared before loading, so a reused cell does not show the previous
    // review's images while the new ones load. The cover is only requested when the review has
    // one.
    m_headerImageView->setImage(QImage());
    ImageLoader::shared().setImage(m_headerImageView, model.customerAvatar_url);
    m_rightIconImageView->setImage(QImage());
    if (!model.work_info_cover_url.isEmpty())
        ImageLoader::shared().setImage(m_rightIconImageView, ImageLoader::withStyle(model.work_info_cover_url));
    for (int tag = 1; tag <= 5; ++tag) {
        auto *star = qobject_cast<QLabel *>(ViewTags::viewWithTag(m_starBackView, tag));
        if (!star)
            continue;
        // A value of 3 lights stars 1–3 gold and leaves 4–5 grey and empty. A value of 0 or less
        // lights none, and a value above 5 lights all five.
        const bool given = tag <= model.customer_evaluate_star;
        star->setText(Fonts::glyph(given ? kFilledStar : kEmptyStar));
        Labels::setTextColour(star, given ? QOREvaluationHeaderView::gold : greyStar);
    }
    setAccessibleName(model.customerNickname);
    // Laid out again because the new comment changes the label heights.
    layoutSubviews();
}

QList<QColor> QOREvaluationTableViewCell::starColors() const
{
    QList<QColor> colors;
    for (int tag = 1; tag <= 5; ++tag) {
        const QWidget *star = ViewTags::viewWithTag(m_starBackView, tag);
        // A missing star yields an invalid QColor, so the list always holds five entries.
        colors << (star ? star->palette().color(QPalette::WindowText) : QColor());
    }
    return colors;
}

int QOREvaluationTableViewCell::contentHeight(int width) const
{
    return m_contentLabel->heightForWidth(textWidthFor(width));
}

int QOREvaluationTableViewCell::heightForWidth(int width) const
{
    // The row height is the taller of the cover column (17 + 60 = 77) and the text column, plus
    // 12. A 36-point comment gives 59 + 36 + 6 + 18 = 119, so the row is 131.
    const int textBottom = kContentTop + contentHeight(width) + 6 + kDateHeight;
    return qMax(kTop + kCover, textBottom) + 12;
}

void QOREvaluationTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    m_headerImageView->setGeometry(15, kTop, kAvatar, kAvatar);
    m_nickNameLabel->setGeometry(kTextX, kTop, textWidthFor(w), 18);
    m_starBackView->move(kTextX, kTop + 24);
    const int textHeight = contentHeight(w);
    m_contentLabel->setGeometry(kTextX, kContentTop, textWidthFor(w), textHeight);
    m_dateTimeLabel->setGeometry(kTextX, kContentTop + textHeight + 6, textWidthFor(w), kDateHeight);
    m_rightIconImageView->setGeometry(w - 15 - kCover, kTop, kCover, kCover);
}

void QOREvaluationTableViewCell::paintEvent(QPaintEvent *event)
{
    TableViewCell::paintEvent(event);
    QPainter p(this);
    // Painted after the base cell, over the top kGap points; the content starts at kTop = 17,
    // below this strip.
    p.fillRect(QRect(0, 0, width(), kGap), LVColors::screenBackground);
}
