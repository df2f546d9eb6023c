/*
 * Holds two widgets. QORParagraphLabel keeps a QTextDocument beside its QLabel text, so it can
 * paint a wrapped paragraph with line spacing, alignment, colour and per-range fonts, and report
 * its height for a width. QORDescriptionView is a full-window help popup: show() puts it on the
 * key window, scales and fades it in, and only when the fade-in ends fetches the tip for m_type
 * (type 0 fetches nothing). Whether the fetch succeeds or fails, _customWidget then lays out the
 * title, a separator line and the paragraph once, letting them scroll when they are too tall. The
 * close button records the dismissal statistic, fades and shrinks the popup out, and deletes it.
 */
#include "frame/QORDescriptionView.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVAnchorStatistics.h"
#include "frame/LVGlobalHelper.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/scrollview.h"
#include "platform/viewtransform.h"
#include "platform/window.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QtMath>

namespace {

// The popup's own backdrop: the screen beneath shows through, darkened.
const QColor kBackground(0, 0, 0, 204);
const QColor kParagraphColor(21, 21, 21);
constexpr int kAnimationMs = 250;
constexpr qreal kStartScale = 0.8;
// The room kept free between the texts and the window's foot.
constexpr int kWindowMargin = 20;

// A text of the tip reply that may replace the caller's: present, not null and not empty.
QString usableText(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

} // namespace

// --- QORParagraphLabel -----------------------------------------------------------------------------------------------

QORParagraphLabel::QORParagraphLabel(QWidget *parent)
    : QLabel(parent)
{
    // With no document margin the text starts at the label's edge, so heightForWidth matches what
    // is painted.
    m_document.setDocumentMargin(0);
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

void QORParagraphLabel::setParagraph(const QString &text, const QFont &font, qreal lineSpacing, const QColor &color)
{
    QLabel::setText(text);
    setFont(font);
    m_lineSpacing = lineSpacing;
    m_document.clear();
    m_document.setDefaultFont(font);
    QTextCursor cursor(&m_document);
    // The whole paragraph goes in as one insertion; the block format then gives every line the
    // extra spacing and the current alignment.
    cursor.insertText(text);
    cursor.select(QTextCursor::Document);
    QTextBlockFormat block;
    block.setLineHeight(lineSpacing, QTextBlockFormat::LineDistanceHeight);
    block.setAlignment(m_paragraphAlignment);
    cursor.mergeBlockFormat(block);
    // The colour is applied last so that it covers all of the inserted text.
    setTextColor(color);
}

void QORParagraphLabel::setRangeFont(int start, int length, const QFont &font)
{
    // characterCount() includes the document's closing paragraph separator, hence the minus one.
    // Example: "abc" counts 4, so start 1 with length 5 selects 1 to 3, and any start at or past 3
    // selects nothing.
    const int textLength = m_document.characterCount() - 1;
    const int from = qBound(0, start, qMax(0, textLength));
    const int to = qBound(from, start + qMax(0, length), qMax(0, textLength));
    if (to <= from)
        return;
    QTextCursor cursor(&m_document);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    cursor.mergeCharFormat(format);
    update();
}

QFont QORParagraphLabel::fontAt(int index) const
{
    QTextCursor cursor(&m_document);
    // A cursor's charFormat is that of the character before its position, so index + 1 reads the
    // character at index; out-of-range indexes are clamped into the text.
    cursor.setPosition(qBound(0, index + 1, qMax(0, m_document.characterCount() - 1)));
    return cursor.charFormat().font();
}

void QORParagraphLabel::setParagraphAlignment(Qt::Alignment alignment)
{
    m_paragraphAlignment = alignment;
    QTextCursor cursor(&m_document);
    cursor.select(QTextCursor::Document);
    QTextBlockFormat block;
    block.setAlignment(alignment);
    cursor.mergeBlockFormat(block);
    update();
}

void QORParagraphLabel::setTextColor(const QColor &color)
{
    m_color = color;
    QTextCursor cursor(&m_document);
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setForeground(color);
    cursor.mergeCharFormat(format);
    update();
}

int QORParagraphLabel::heightForWidth(int width) const
{
    // Lays the document out at the asked width; paintEvent lays it out again at the label's actual
    // width.
    m_document.setTextWidth(width);
    return qCeil(m_document.size().height());
}

void QORParagraphLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    m_document.setTextWidth(width());
    // The QLabel's own drawing is replaced entirely; QLabel::setText only keeps text() in step
    // with the document.
    m_document.drawContents(&p, QRectF(rect()));
}

// --- QORDescriptionView ----------------------------------------------------------------------------------------------

QORDescriptionView::QORDescriptionView()
    : QWidget(nullptr)
{
    setObjectName(QStringLiteral("QORDescriptionView"));
    // Starts screen-sized; show() resizes it to the key window.
    setGeometry(0, 0, Screen::width(), Screen::height());
    m_cancelButton = new QPushButton(this);
    m_cancelButton->setObjectName(QStringLiteral("descriptionCancelButton"));
    m_cancelButton->setAccessibleName(QStringLiteral("关闭"));
    m_cancelButton->setFont(Fonts::icon(22));
    m_cancelButton->setFlat(true);
    m_cancelButton->setCursor(Qt::PointingHandCursor);
    m_cancelButton->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;color:white;}"));
    // The 44-wide button sits 54 from the right edge, leaving 10 to spare, just below the status
    // bar.
    m_cancelButton->setGeometry(width() - 54, Screen::statusBarHeight + 6, 44, 44);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { _dismiss(m_cancelButton); });
}

QString QORDescriptionView::defaultTitle()
{
    return QStringLiteral("精彩的描述");
}

QString QORDescriptionView::defaultDescriptionText()
{
    return QStringLiteral("一段精彩的自我介绍会使人更好地了解您。可以在这里表达您对摄影的看法，以及描述您的拍摄风格和摄影经历。\n"
                          "\n"
                          "示例：\n"
                          "摄影师表达摄影人的思想，情绪的一种手段。摄影给摄影人带来无穷的乐趣。"
                          "我的工作室成立于2004年，多年来专注于时尚广告摄影，为众多企业拍摄产品与形象广告。"
                          "我们也长期为多家时尚杂志拍摄封面和专题大片，用镜头记录每一季的潮流与态度。");
}

// Types 0 and 7, and any above 8, have no code, so their dismissal is not counted.
QString QORDescriptionView::dismissCode(unsigned type)
{
    switch (type) {
    case 1: return QString::fromLatin1(AnchorOperationCode::HelpPopupType1Dismissed);
    case 2: return QString::fromLatin1(AnchorOperationCode::HelpPopupType2Dismissed);
    case 3: return QString::fromLatin1(AnchorOperationCode::HelpPopupType3Dismissed);
    case 4: return QString::fromLatin1(AnchorOperationCode::HelpPopupType4Dismissed);
    case 5: return QString::fromLatin1(AnchorOperationCode::HelpPopupType5Dismissed);
    case 6: return QString::fromLatin1(AnchorOperationCode::HelpPopupType6Dismissed);
    case 8: return QString::fromLatin1(AnchorOperationCode::HelpPopupType8Dismissed);
    default: return {};
    }
}

qreal QORDescriptionView::alpha() const
{
    // Without a transform the popup counts as fully opaque.
    const ViewTransform *transform = ViewTransform::existing(this);
    return transform ? transform->opacity() : 1.0;
}

void QORDescriptionView::show()
{
    AppWindow *window = AppWindow::keyWindow();
    // Without a key window there is nowhere to show the popup, so it deletes itself.
    if (!window) {
        deleteLater();
        return;
    }
    ViewTransform *transform = ViewTransform::of(this);
    transform->setOpacity(0);
    transform->setScale(kStartScale);
    setGeometry(window->rect());
    // The window can differ from the screen, so the close button follows the new right edge.
    m_cancelButton->move(width() - 54, m_cancelButton->y());
    window->addOverlay(this);
    // The popup explains the screen that shows it: it goes with that screen, whatever takes the screen away, and
    // nothing under it takes a press while it shows.
    LVGlobalHelper::coverWithScreen(this);
    QPointer<QORDescriptionView> self(this);
    Animations::animate(transform, "scale", 1.0, kAnimationMs);
    // The fetch waits for the fade-in to end and is skipped once a close has started, so a popup
    // closed mid-animation never fetches or lays out.
    Animations::animate(transform, "opacity", 1.0, kAnimationMs, [self] {
        if (self && !self->m_dismissing)
            self->_requestTipViewData();
    });
}

void QORDescriptionView::_requestTipViewData()
{
    if (m_type == 0) {
        _customWidget();
        return;
    }
    // Both replies dismiss the HUD, even when the popup is already gone.
    HUD::show();
    QPointer<QORDescriptionView> self(this);
    QORHTTPSessionManager::defaultManager()->requestTipViewData(
        m_type,
        [self](const QJsonValue &reply) {
            HUD::dismiss();
            if (!self)
                return;
            const QJsonObject envelope = reply.toObject();
            // Only a "success" status replaces the title and text; any other reply, like a failed
            // request, lays out with what the popup already had.
            if (envelope.value(QStringLiteral("status")).toString() == QLatin1String("success"))
                self->_processingData(envelope.value(QStringLiteral("datas")));
            self->_customWidget();
        },
        [self](const HTTPError &) {
            HUD::dismiss();
            if (self)
                self->_customWidget();
        });
}

void QORDescriptionView::_processingData(const QJsonValue &datas)
{
    // For an array only the first element counts; an empty array yields no object and leaves both
    // texts as they were.
    const QJsonValue tip = datas.isArray() ? datas.toArray().at(0) : datas;
    if (!tip.isObject())
        return;
    const QJsonObject object = tip.toObject();
    const QString content = usableText(object, QStringLiteral("content"));
    // Empty or missing fields keep the current text.
    if (!content.isEmpty())
        m_descriptionText = content;
    const QString title = usableText(object, QStringLiteral("title"));
    if (!title.isEmpty())
        m_title = title;
}

void QORDescriptionView::_customWidget()
{
    if (m_titleLabel)   // laid out once
        return;
    const int W = width();
    const int H = height();
    // -1 means no opacity was asked for; any other value replaces the 1.0 that the fade-in
    // reached.
    if (m_transparency != -1)
        ViewTransform::of(this)->setOpacity(m_transparency);
    m_cancelButton->setText(Fonts::glyph(closeGlyph));

    // The title, the line and the text lie on one transparent body, so that a text longer than the window scrolls
    // with its title.
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("descriptionBody"));
    body->setAttribute(Qt::WA_TranslucentBackground);
    const int lineWidth = qRound(W * 0.8);

    // A null m_title falls back to the default title; an empty but non-null one is shown as empty.
    m_titleLabel = new QLabel(m_title.isNull() ? defaultTitle() : m_title, body);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setObjectName(QStringLiteral("descriptionTitle"));
    m_titleLabel->setFont(Fonts::system(15));
    m_titleLabel->setStyleSheet(QStringLiteral("color:white;background:transparent;"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->adjustSize();
    // A title wider than the text under it wraps within the text's width, centred, rather than passing the edges.
    if (m_titleLabel->width() > lineWidth) {
        m_titleLabel->setWordWrap(true);
        m_titleLabel->resize(lineWidth, m_titleLabel->heightForWidth(lineWidth));
    }
    const int titleHeight = m_titleLabel->height();

    m_contentLabel = new QORParagraphLabel(body);
    m_contentLabel->setObjectName(QStringLiteral("descriptionContent"));
    m_contentLabel->setParagraph(m_descriptionText.isNull() ? defaultDescriptionText() : m_descriptionText,
                                 Fonts::system(15), 3, kParagraphColor);
    // This white replaces the colour that setParagraph just applied.
    m_contentLabel->setTextColor(Qt::white);
    const int contentHeight = m_contentLabel->heightForWidth(lineWidth);
    // From the title's top to the text's last line.
    const int bodyHeight = titleHeight + 15 + 10 + 15 + contentHeight;

    // The title sits a little above the middle. A text that would run past the window's foot moves up, as far as the
    // close button's foot; what is still too tall scrolls between there and the window's foot.
    const int foot = H - kWindowMargin;
    const int ceiling = m_cancelButton->geometry().bottom() + 1 + 10;
    // Example: H 800 and a 20-high title give titleTop 230. With foot 780 and a 600-high text the
    // body is 660 high and would end at 890, so it moves up to start at 120, unless the ceiling
    // lies further down.
    int titleTop = qRound(H * 0.45 - 120 - titleHeight / 2.0);
    int bodyTop = 0;   // where the body lies in the popup: over all of it while nothing scrolls
    if (titleTop + bodyHeight > foot) {
        bodyTop = ceiling;
        titleTop = qMax(ceiling, foot - bodyHeight);
    }
    // Inside the body, the title's position is measured from bodyTop; while nothing scrolls
    // bodyTop is 0 and the two agree.
    const int titleY = titleTop - bodyTop;
    m_titleLabel->move(qRound(W * 0.5 - m_titleLabel->width() / 2.0), titleY);
    const int titleBottom = titleY + titleHeight;

    m_separator = new QWidget(body);
    m_separator->setObjectName(QStringLiteral("descriptionSeparator"));
    m_separator->setAttribute(Qt::WA_StyledBackground);
    m_separator->setStyleSheet(QStringLiteral("background:white;"));
    // The separator lies 25 under the title and the text 15 under that, the same 40 that is
    // counted in bodyHeight.
    m_separator->setGeometry((W - lineWidth) / 2, titleBottom + 15 + 10, lineWidth, 1);

    m_contentLabel->setGeometry((W - lineWidth) / 2, titleBottom + 15 + 10 + 15, lineWidth, contentHeight);
    ScrollView::showWhole(body, this, QPoint(0, bodyTop), W, titleBottom + 15 + 10 + 15 + contentHeight,
                          foot - bodyTop, QStringLiteral("descriptionScroller"));
    // Keeps the close button above the body and its scroller, so it stays pressable.
    m_cancelButton->raise();
}

void QORDescriptionView::_anchorStatistics()
{
    const QString code = dismissCode(m_type);
    if (!code.isEmpty())
        LVAnchorStatistics::anchorStatistics(code);
}

void QORDescriptionView::_dismiss(QObject *)
{
    // Repeated presses during the fade-out do nothing, so the statistic is recorded once.
    if (m_dismissing)
        return;
    m_dismissing = true;
    _anchorStatistics();
    ViewTransform *transform = ViewTransform::of(this);
    QPointer<QORDescriptionView> self(this);
    Animations::animate(transform, "scale", kStartScale, kAnimationMs);
    // While the card goes away the window takes no taps: a second tap lands on nothing underneath.
    ScreenChanges::holdDuring(Animations::animate(transform, "opacity", 0.0, kAnimationMs, [self] {
        if (self) {
            self->hide();
            // Deletion waits until the fade-out ends; show()'s pending callback checks self too.
            self->deleteLater();
        }
    }));
}

void QORDescriptionView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The backdrop is the popup's only painting; its children draw on top of it.
    p.fillRect(rect(), kBackground);
}
