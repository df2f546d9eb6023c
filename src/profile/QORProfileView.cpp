/*
 * Builds the photographer panel from absolutely placed children, each positioned from the bottom
 * of the one above, and resizes the panel's own height to fit. setDataDict builds the details part
 * once: the title, the description, three icon buttons that open a QORHomePopupView, an optional
 * call button, and the counts between two painted lines. setFirstComment then appends the first
 * evaluation and a more button, but only once the details exist. The two buttons are reported
 * through m_didClickedButton with 1 or 2, and popup title clicks through m_popViewTitleClicked.
 */
#include "profile/QORProfileView.h"

#include "platform/numbers.h"

#include "frame/QORDescriptionView.h"
#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/imageloader.h"
#include "platform/imageview.h"
#include "platform/viewcontroller.h"
#include "platform/window.h"
#include "profile/QORHomePopupView.h"
#include "profile/QORProfileTexts.h"
#include "profile/QORStarRow.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <cmath>

namespace {

const QColor kGrey33(33, 33, 33);
const QColor kGrey100(100, 100, 100);
const QColor kGrey150(150, 150, 150);
const QColor kGrey151(151, 151, 151);
const QColor kGrey200(200, 200, 200);
const QColor kGrey220(220, 220, 220);
constexpr qreal kLineSpacing = 3;
constexpr int kIconButtonSide = 70;

int bottomOf(const QWidget *widget)
{
    return widget->y() + widget->height();
}

// The label is sized to its text with adjustSize. An empty text is forced to 0 by 0, so widgets
// placed from its bottom close up to the fixed gaps.
QLabel *fittedLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color:%1;background:transparent;").arg(color.name()));
    label->adjustSize();
    if (text.isEmpty())
        label->resize(0, 0);
    return label;
}

// A paragraph of system 13 pt with 3 points between lines, as wide as it needs up to maxWidth (or always maxWidth),
// as high as its lines; an empty text takes no room.
void fitParagraph(QORParagraphLabel *label, const QString &text, const QColor &color, int maxWidth, bool shrink)
{
    const QFont font = Fonts::system(13);
    label->setParagraph(text, font, kLineSpacing, color);
    if (text.isEmpty()) {
        label->resize(0, 0);
        return;
    }
    int width = maxWidth;
    // Only single-line text shrinks. With maxWidth 315, "无" gets its advance plus 2, while any
    // text with a newline keeps 315. The width is held at 1 or more before heightForWidth is
    // asked.
    if (shrink && !text.contains(QLatin1Char('\n')))
        width = qMin(maxWidth, QFontMetrics(font).horizontalAdvance(text) + 2);
    label->resize(qMax(1, width), label->heightForWidth(qMax(1, width)));
}

// "Boolean value" of a flag as the server may send it: true, a number other than 0, or a text that reads as yes.
bool flagOf(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() != 0;
    if (value.isString()) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return false;
        const QChar first = text.at(0).toLower();
        // Only the first character decides: "true", "yes" and "10" are true, while "0", "0.5",
        // "no" and "false" are false.
        return first == QLatin1Char('t') || first == QLatin1Char('y') || (first >= QLatin1Char('1') && first <= QLatin1Char('9'));
    }
    return false;
}

// Booleans give 0 here, and unreadable text gives 0 through toLongLong.
qint64 integerOf(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toInteger();
    if (value.isString())
        return value.toString().trimmed().toLongLong();
    return 0;
}

QString span(const QString &text, const QFont &font, const QColor &color, int letterSpacing = 0)
{
    QString style = QStringLiteral("font-family:'%1';font-size:%2;color:%3;")
                        .arg(font.family(), Fonts::cssSize(font), color.name());
    // Letter-spacing is added only when it is nonzero. The text is HTML-escaped because it lands
    // in a rich-text label.
    if (letterSpacing)
        style += QStringLiteral("letter-spacing:%1px;").arg(letterSpacing);
    return QStringLiteral("<span style=\"%1\">%2</span>").arg(style, text.toHtmlEscaped());
}

// "12喜欢" with a gap after the number's last digit and, when given, a gap after the word's last character; the word
// alone for a count that shows no number.
QString countText(const QString &number, const QString &word, int gapAfter = 0)
{
    const QFont font = Fonts::system(14);
    // CSS letter-spacing follows every character of a span, so the last character gets a span of
    // its own to carry the gap alone; for "12", the 5-pixel gap sits after "2". An empty number
    // gives empty spans, since left(-1) keeps the whole empty text.
    return span(number.left(number.size() - 1), font, kGrey150) + span(number.right(1), font, kGrey150, 5)
           + span(word.left(word.size() - 1), font, kGrey150) + span(word.right(1), font, kGrey150, gapAfter);
}

} // namespace

// --- QORProfileViewVerticalBtn ---------------------------------------------------------------------------------

QORProfileViewVerticalBtn::QORProfileViewVerticalBtn(const QString &title, QWidget *parent)
    : QPushButton(title, parent)
{
    setFont(Fonts::system(11));
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    setFlat(true);
}

// QPushButton's own painting is replaced: only the title is drawn, always in grey. The enabled
// state therefore shows only through the glyph's colour, and the glyph underneath stays visible.
void QORProfileViewVerticalBtn::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(kGrey150);
    // The image area takes all but the lowest 20 points; the title fills what remains, centred.
    const int imageHeight = height() - 20;
    painter.drawText(QRect(0, imageHeight, width(), height() - imageHeight), Qt::AlignCenter, text());
}

// --- QORProfileView --------------------------------------------------------------------------------------------

QORProfileView::QORProfileView(QWidget *parent)
    : QWidget(parent)
{
    // Width is the screen's, and height stays 0 until a build step resizes the panel.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    resize(Screen::width(), 0);
}

QORProfileViewVerticalBtn *QORProfileView::iconButton(int tag) const
{
    // Tags 1 to 3 index the buttons in creation order. Any other tag, or any tag before the
    // details are built, gives null.
    return tag >= 1 && tag <= m_iconButtons.size() ? m_iconButtons.at(tag - 1) : nullptr;
}

bool QORProfileView::_valueIsNull(const QString &key) const
{
    return QORProfileTexts::isEmptyValue(m_dataDict.value(key));
}

void QORProfileView::setDataDict(const QJsonObject &dataDict)
{
    // The dictionary is replaced on every call but the widgets are built only on the first, so
    // later calls change only what the popups receive.
    m_dataDict = dataDict;
    _customWidget();
}

void QORProfileView::setFirstComment(const QJsonObject &comment)
{
    m_firstComment = comment;
    // The comment part starts from the details part's line positions, so it is built only if
    // setDataDict came first. A comment set earlier is stored but stays unbuilt until this is
    // called again.
    if (!comment.isEmpty())
        customCommentWidget();
}

void QORProfileView::_customWidget()
{
    _customDetailsWidget();
}

void QORProfileView::_customDetailsWidget()
{
    if (m_detailsBuilt)
        return;
    m_detailsBuilt = true;
    const int w = Screen::width();

    m_titleLabel = fittedLabel(QStringLiteral("关于TA"), Fonts::system(16), Qt::black, this);
    m_titleLabel->move(w / 2 - m_titleLabel->width() / 2, 40);
    ViewTags::setTag(m_titleLabel, titleLabelTag);

    const QJsonValue description = m_dataDict.value(QStringLiteral("description"));
    // Missing or null shows "无". An empty text stays empty and its label collapses, which puts the
    // icons 75 points under the title.
    const QString text = description.isUndefined() || description.isNull()
                             ? QStringLiteral("无")
                             : QORProfileTexts::textOr(description, QString());
    m_descriptionLabel = new QORParagraphLabel(this);
    m_descriptionLabel->setAutoFillBackground(true);
    m_descriptionLabel->setPalette(palette());
    fitParagraph(m_descriptionLabel, text, kGrey151, w - 60, true);
    // Centred when the text fits in one line, judged by being no taller than the title label;
    // longer text is left-aligned.
    m_descriptionLabel->setParagraphAlignment(m_descriptionLabel->height() <= m_titleLabel->height() ? Qt::AlignHCenter
                                                                                                    : Qt::AlignLeft);
    m_descriptionLabel->move(w / 2 - m_descriptionLabel->width() / 2, bottomOf(m_titleLabel) + 30);

    struct Icon
    {
        QString title;
        char32_t glyph;
        bool enabled;
    };
    const QJsonValue verify = m_dataDict.value(QStringLiteral("is_verify"));
    // Verification counts only when is_verify reads as 2, either the number 2 or the text "2". The
    // other two icons need only a non-empty value.
    const Icon icons[3] = {
        {QStringLiteral("实名认证"), verifyGlyph, !_valueIsNull(QStringLiteral("is_verify")) && integerOf(verify) == 2},
        {QStringLiteral("微信号"), wechatGlyph, !_valueIsNull(QStringLiteral("admin_wx"))},
        {QStringLiteral("微博名称"), weiboGlyph, !_valueIsNull(QStringLiteral("weibo_name"))},
    };
    const int iconsTop = bottomOf(m_descriptionLabel) + 45;
    for (int i = 0; i < 3; ++i) {
        auto *button = new QORProfileViewVerticalBtn(icons[i].title, this);
        // Centres fall at quarters of the width: on a 375-point screen they are 94, 188 and 281.
        const int centreX = qRound(w * (i + 1) / 4.0);
        button->setGeometry(centreX - kIconButtonSide / 2, iconsTop, kIconButtonSide, kIconButtonSide);
        ViewTags::setTag(button, i + 1);
        button->setEnabled(icons[i].enabled);
        // The glyph stands 5 points above the button's top, so it is the panel's child, laid over the button.
        auto *glyph = new QLabel(Fonts::glyph(icons[i].glyph), this);
        glyph->setTextFormat(Qt::PlainText);
        // The 50-point glyph at x+10 is centred horizontally in the 70-point button (10 + 50 +
        // 10).
        glyph->setGeometry(button->x() + 10, button->y() - 5, 50, 50);
        glyph->setFont(Fonts::icon(49));
        glyph->setAlignment(Qt::AlignCenter);
        glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
        glyph->setStyleSheet(QStringLiteral("color:%1;background:white;")
                                 .arg((icons[i].enabled ? pink : grey188).name()));
        button->setIconLabel(glyph);
        // Raised above the glyph so it takes the clicks. Its paintEvent fills nothing, so the
        // glyph still shows through.
        button->raise();
        const int tag = i + 1;
        // Disabled buttons emit no clicks, so only icons with data open a popup. Each button
        // captures its own tag by value.
        connect(button, &QPushButton::clicked, this, [this, tag] { _popup(tag); });
        m_iconButtons.append(button);
    }
    int above = iconsTop + kIconButtonSide;

    // Shown only when is_show_phone reads as true; otherwise the lines follow the icons directly.
    if (flagOf(m_dataDict.value(QStringLiteral("is_show_phone")))) {
        m_phoneButton = new QPushButton(QStringLiteral("联系摄影师"), this);
        m_phoneButton->setFont(Fonts::system(15));
        m_phoneButton->setGeometry(w / 2 - 62, above + 35, 124, 35);
        m_phoneButton->setCursor(Qt::PointingHandCursor);
        m_phoneButton->setStyleSheet(QStringLiteral("QPushButton{color:%1;background:white;border:0.5px solid %1;"
                                                    "border-radius:17px;}")
                                         .arg(kGrey100.name()));
        connect(m_phoneButton, &QPushButton::clicked, this, [this] { _concat(); });
        above = bottomOf(m_phoneButton);
    }

    // The lines derive from above. With above at 500, the lines sit at 565 and 610.5 and the panel
    // becomes ceil(675.5) = 676 high. The 36-point counts label at topLine + 5 ends before the
    // bottom line.
    m_topLineY = above + 65;
    m_bottomLineY = m_topLineY + 45.5;
    m_numberLabel = new QLabel(this);
    m_numberLabel->setTextFormat(Qt::RichText);
    m_numberLabel->setText(numberText(m_dataDict));
    m_numberLabel->setAlignment(Qt::AlignCenter);
    m_numberLabel->setGeometry(75, qRound(m_topLineY + 5), w - 150, 36);
    m_numberLabel->setStyleSheet(QStringLiteral("background:transparent;"));
    resize(w, int(std::ceil(m_bottomLineY + 65)));
    update();
}

QString QORProfileView::numberText(const QJsonObject &photographer)
{
    const QFont icon = Fonts::icon(12);
    // The "喜欢" count shows fans_count, and the "收藏" count shows follow_count.
    const QString likes = displayCountText(photographer.value(QStringLiteral("fans_count")));
    const QString favourites = displayCountText(photographer.value(QStringLiteral("follow_count")));
    // The gap between the two counts is spacing after "喜欢", not a blank of its own.
    return span(Fonts::glyph(likesGlyph), icon, kGrey200, 5) + countText(likes, QStringLiteral("喜欢"), 18)
           + span(Fonts::glyph(favouritesGlyph), icon, kGrey200, 5) + countText(favourites, QStringLiteral("收藏"));
}

void QORProfileView::customCommentWidget()
{
    // Runs once only, and only after the details, since it starts from m_bottomLineY.
    if (m_commentBuilt || !m_detailsBuilt)
        return;
    m_commentBuilt = true;
    const int w = Screen::width();
    const QJsonObject &row = m_firstComment;

    m_commentCountLabel = fittedLabel(
        QORProfileTexts::commentCountText(displayCount(row.value(QStringLiteral("commentCount")))), Fonts::system(12),
        kGrey150, this);
    // bottomLine + 65 is where the details part ended, so the comment block starts at the panel's
    // previous bottom.
    m_commentCountLabel->move(w / 2 - m_commentCountLabel->width() / 2, qRound(m_bottomLineY + 65));

    m_commentAvatar = new ImageView(this);
    m_commentAvatar->setGeometry(w / 2 - 25, bottomOf(m_commentCountLabel) + 20, 50, 50);
    m_commentAvatar->setContentMode(ImageView::ContentMode::AspectFill);
    m_commentAvatar->setCornerRadius(25);
    m_commentAvatar->setAutoFillBackground(true);
    m_commentAvatar->setPalette(palette());
    const QPixmap placeholder = Image::named(QStringLiteral("defaultHeaderImage"), QSize(50, 50));
    const QString avatar = QORProfileTexts::avatarUrl(row);
    if (avatar.isEmpty())
        m_commentAvatar->setImage(placeholder);
    else
        ImageLoader::shared().setImage(m_commentAvatar, avatar, placeholder);

    m_nicknameLabel = fittedLabel(QORProfileTexts::panelNickname(row), Fonts::system(12), kGrey33, this);
    m_nicknameLabel->move(w / 2 - m_nicknameLabel->width() / 2, bottomOf(m_commentAvatar) + 15);

    m_timeLabel = fittedLabel(QORProfileTexts::panelDate(row.value(QStringLiteral("customer_op_time"))),
                              Fonts::system(14), kGrey150, this);
    m_timeLabel->move(w / 2 - m_timeLabel->width() / 2, bottomOf(m_nicknameLabel) + 10);

    m_starRow = new QORStarRow(this);
    // 71 / 2 is the integer 35, so the 71-point row starts at w/2 - 35.
    m_starRow->setGeometry(w / 2 - 71 / 2, bottomOf(m_timeLabel) + 15, 71, 11);
    m_starRow->setStars(QORProfileTexts::starsOf(row));

    m_commentLabel = new QORParagraphLabel(this);
    // The label takes the full width less 2 points on each side and is not shrunk. panelComment's
    // fallback keeps it from ever being empty.
    fitParagraph(m_commentLabel, QORProfileTexts::panelComment(row), kGrey151, w - 4, false);
    m_commentLabel->setParagraphAlignment(m_commentLabel->height() <= m_titleLabel->height() ? Qt::AlignHCenter
                                                                                            : Qt::AlignLeft);
    m_commentLabel->move(2, bottomOf(m_starRow) + 20);

    m_checkMoreButton = new QPushButton(QStringLiteral("点击查看更多"), this);
    const QFont font = Fonts::system(14);
    m_checkMoreButton->setFont(font);
    const QSize text = QFontMetrics(font).size(Qt::TextSingleLine, m_checkMoreButton->text());
    // The button is 60 points wider and 7 higher than its text, with a radius of half its height,
    // which gives a pill.
    const QSize size(text.width() + 60, text.height() + 7);
    m_checkMoreButton->setGeometry(w / 2 - size.width() / 2, bottomOf(m_commentLabel) + 20, size.width(), size.height());
    m_checkMoreButton->setCursor(Qt::PointingHandCursor);
    m_checkMoreButton->setStyleSheet(QStringLiteral("QPushButton{color:%1;background:white;border:1px solid %1;"
                                                    "border-radius:%2px;}")
                                         .arg(kGrey100.name())
                                         .arg(size.height() / 2));
    connect(m_checkMoreButton, &QPushButton::clicked, this, [this] { _checkMoreBtn(); });

    // Children created after their parent is shown stay hidden in Qt until shown, so every direct
    // child is shown here.
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->show();
    resize(w, bottomOf(m_checkMoreButton) + 20);
}

void QORProfileView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const qreal w = width();
    // Half a point, but never thinner than one pixel of the screen.
    const qreal thickness = qMax(0.5, 1.0 / devicePixelRatioF());
    // A negative position draws no line. Each line is floored to a whole point and inset 75 points
    // on each side.
    for (qreal y : {m_topLineY, m_bottomLineY})
        if (y >= 0)
            painter.fillRect(QRectF(75, std::floor(y), w - 150, thickness), kGrey220);
}

void QORProfileView::_popup(int tag)
{
    // Created without a parent. Its callback holds only a guarded pointer, so a title click after
    // the panel is gone does nothing. The popup's type is the tag less one: 0, 1 or 2.
    auto *popup = new QORHomePopupView;
    popup->setType(unsigned(tag - 1));
    popup->setDataDict(m_dataDict);
    QPointer<QORProfileView> self(this);
    popup->setPopViewTitleClicked([self](const QString &domain) {
        if (self && self->m_popViewTitleClicked)
            self->m_popViewTitleClicked(domain);
    });
    popup->show();
}

void QORProfileView::_concat()
{
    // 1 means the call button and 2 the more button; nothing happens when no handler is set.
    if (m_didClickedButton)
        m_didClickedButton(1);
}

void QORProfileView::_checkMoreBtn()
{
    if (m_didClickedButton)
        m_didClickedButton(2);
}
