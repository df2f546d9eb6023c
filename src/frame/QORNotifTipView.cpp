/*
 * Shows a full-window invitation to bind a WeChat service account: a dimmed backdrop and a centred
 * white card with a title, an explanation, a QR code fetched from the server and a share button.
 * show() lays the card out, fades and grows it in, then starts two requests at once: the QR code's
 * URL, loaded into the image view under a spinner, and tip 7, whose title and content replace the
 * built-in texts. Each reply checks m_dismissing, so replies after a close do nothing; _dismiss
 * sets it, reports the closing once and deletes the popup when the fade ends.
 */
#include "frame/QORNotifTipView.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVAnchorStatistics.h"
#include "frame/LVGlobalHelper.h"
#include "frame/LVReplyHandlers.h"
#include "frame/LVSignInSupport.h"
#include "frame/LVUserSession.h"
#include "platform/activityindicator.h"
#include "platform/appconfig.h"
#include "platform/background.h"
#include "platform/buttons.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/image.h"
#include "platform/imageloader.h"
#include "platform/imageview.h"
#include "platform/scrollview.h"
#include "platform/share.h"
#include "platform/viewcontroller.h"
#include "platform/viewtransform.h"
#include "platform/window.h"
#include "works/library/QORShareView.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Entry and exit both run 250 ms, between 0.8 scale and full size.
constexpr int kAnimationMs = 250;
constexpr qreal kStartScale = 0.8;

// The three layouts' measures, by layout index (0 narrow, 1 wide, 2 the 375-point screen).
// The least the card keeps from the window's top and bottom edges.
constexpr int kWindowMargin = 20;

// Per-layout sizes: card width, QR side, title and content font points, and the card's side
// margin, in points.
struct LayoutMetrics
{
    int cardWidth;
    int qrSide;
    qreal titlePoints;
    qreal contentPoints;
    int margin;
};

LayoutMetrics metricsFor(int index)
{
    // A 320-point screen picks index 0: a 280-point card with a 140-point QR code and 18-point
    // margins; index 2 and any other index fall to the default.
    switch (index) {
    case 0: return {280, 140, 16, 13, 18};
    case 1: return {340, 180, 18, 15, 24};
    default: return {315, 164, 17, 14, 22};
    }
}

QString usableText(const QJsonObject &object, const QString &key)
{
    // A missing, null or numeric value gives a null string, which callers treat as empty and so
    // keep the built-in text.
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

// The card's backdrop: the screen beneath, darkened.
class Backdrop : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Alpha 153 of 255 darkens the screen underneath by about 60 %.
        p.fillRect(rect(), QColor(0, 0, 0, 153));
    }
};

} // namespace

QORNotifTipView::QORNotifTipView()
    : QWidget(nullptr)
    , m_nibIndex(_nibIndex())
{
    setObjectName(QStringLiteral("QORNotifTipView"));
    // Screen-sized for now; show() resizes it and its backdrop to the window.
    setGeometry(0, 0, Screen::width(), Screen::height());
    const LayoutMetrics metrics = metricsFor(m_nibIndex);

    auto *backdrop = new Backdrop(this);
    backdrop->setGeometry(rect());

    m_card = new QWidget(this);
    m_card->setObjectName(QStringLiteral("notifTipCard"));
    m_card->setAttribute(Qt::WA_StyledBackground);
    m_card->setStyleSheet(QStringLiteral("#notifTipCard{background:white;border-radius:8px;}"));
    m_card->setFixedWidth(metrics.cardWidth);

    m_cancelButton = Buttons::glyph(closeGlyph, QStringLiteral("关闭"), QColor(153, 153, 153), 18, m_card);
    m_cancelButton->setFixedSize(40, 40);

    m_title = new QLabel(QStringLiteral("绑定微信服务"), m_card);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setObjectName(QStringLiteral("notifTipTitle"));
    m_title->setFont(Fonts::system(metrics.titlePoints, QFont::DemiBold));
    m_title->setStyleSheet(QStringLiteral("color:rgb(21,21,21);"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);

    m_content = new QLabel(QStringLiteral("用微信扫描下方二维码，关注服务号并完成绑定，"
                                          "预约、付款和订单的通知就会及时发到您的微信。"),
                           m_card);
    m_content->setTextFormat(Qt::PlainText);
    m_content->setObjectName(QStringLiteral("notifTipContent"));
    m_content->setFont(Fonts::system(metrics.contentPoints));
    m_content->setStyleSheet(QStringLiteral("color:rgb(102,102,102);"));
    m_content->setAlignment(Qt::AlignCenter);
    m_content->setWordWrap(true);

    m_qrCodeImageView = new ImageView(m_card);
    m_qrCodeImageView->setObjectName(QStringLiteral("notifTipQRCode"));
    m_qrCodeImageView->setContentMode(ImageView::ContentMode::AspectFit);
    fillBackground(m_qrCodeImageView, QColor(238, 238, 238));
    m_qrCodeImageView->setFixedSize(metrics.qrSide, metrics.qrSide);
    m_qrCodeImageView->setAccessibleName(QStringLiteral("绑定微信服务二维码"));
    // Only the narrow layout names its QR view; the others are found by their tag.
    if (m_nibIndex != 0)
        ViewTags::setTag(m_qrCodeImageView, qrCodeImageViewTag);

    m_shareButton = Buttons::glyph(shareGlyph, QStringLiteral("分享"), QColor(246, 98, 72), 20, m_card);
    m_shareButton->setFixedSize(44, 44);

    auto *layout = new QVBoxLayout(m_card);
    // The right margin is 6 here plus margin - 6 on the inner layout, so the texts get cardWidth -
    // 2 × margin: 315 - 44 = 271 points for index 2, the width _layoutCard wraps them at.
    layout->setContentsMargins(metrics.margin, 6, 6, metrics.margin - 8);
    layout->setSpacing(0);
    layout->addWidget(m_cancelButton, 0, Qt::AlignRight);
    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(0, 0, metrics.margin - 6, 0);
    inner->setSpacing(0);
    // The title and the explanation take the height their text needs; a tip from the server taller than the window
    // scrolls in its place, between the close button and the QR code (see _layoutCard).
    m_textsHolder = new QWidget(m_card);
    m_textsHolder->setAttribute(Qt::WA_TranslucentBackground);
    m_texts = new QWidget(m_textsHolder);
    m_texts->setAttribute(Qt::WA_TranslucentBackground);
    auto *textLayout = new QVBoxLayout(m_texts);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->setSpacing(10);
    // Reparented into the text container so the scroller can show them as one block.
    m_title->setParent(m_texts);
    m_content->setParent(m_texts);
    textLayout->addWidget(m_title);
    textLayout->addWidget(m_content);
    inner->addWidget(m_textsHolder);
    inner->addSpacing(16);
    inner->addWidget(m_qrCodeImageView, 0, Qt::AlignHCenter);
    inner->addSpacing(6);
    inner->addWidget(m_shareButton, 0, Qt::AlignHCenter);
    layout->addLayout(inner);

    // The close button passes itself as sender, which is what makes _dismiss hold taps during the
    // exit.
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { _dismiss(m_cancelButton); });
    connect(m_shareButton, &QPushButton::clicked, this, [this] { _share(m_shareButton); });
    awakeFromNib();
}

int QORNotifTipView::_nibIndex()
{
    // Widths below 375 give 0, exactly 375 gives 2 and wider gives 1; a 414-point screen picks the
    // wide layout.
    const int width = Screen::width();
    if (width < 375)
        return 0;
    return width == 375 ? 2 : 1;
}

void QORNotifTipView::awakeFromNib()
{
    m_cancelButton->setText(Fonts::glyph(closeGlyph));
    m_shareButton->setText(Fonts::glyph(shareGlyph));
}

QString QORNotifTipView::shareTitle()
{
    return QStringLiteral("LumvanePhotographer-摄影师端");
}

QString QORNotifTipView::shareText()
{
    return QStringLiteral("绑定微信服务，随时随地查看摄影师个人主页");
}

QString QORNotifTipView::shareImageName()
{
    return QStringLiteral("appIcon.png");
}

QString QORNotifTipView::shareLink()
{
    QString host = AppConfig::current().photographerHost.toString();
    // Trailing slashes are cut so the path joins with exactly one; the user id fills the query.
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host + QStringLiteral("/bindWechat?id=%1").arg(LVUserSession::userId());
}

void QORNotifTipView::show()
{
    AppWindow *window = AppWindow::keyWindow();
    // With no key window the popup never shows, makes no request and deletes itself.
    if (!window) {
        deleteLater();
        return;
    }
    setGeometry(window->rect());
    // Each direct child but the card, here the backdrop, is stretched over the window.
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child != m_card)
            child->setGeometry(rect());
    _layoutCard();
    ViewTransform *transform = ViewTransform::of(this);
    // Starts invisible at 0.8 scale; the two animations below bring both to 1.
    transform->setOpacity(0);
    transform->setScale(kStartScale);
    window->addOverlay(this);
    // The invitation carries the account's own link: it goes with the screen that showed it, whatever takes that
    // screen away (the end of the session too), and nothing under it takes a press while it shows.
    LVGlobalHelper::coverWithScreen(this);
    Animations::animate(transform, "scale", 1.0, kAnimationMs);
    Animations::animate(transform, "opacity", 1.0, kAnimationMs);
    _loadData();
    _requestTipViewData();
}

void QORNotifTipView::_loadData()
{
    // The spinner covers the empty QR view until the image load finishes.
    _addIndicatorView();
    QPointer<QORNotifTipView> self(this);
    QORHTTPSessionManager::defaultManager()->requestQRURLWithSceneId(
        QJsonValue(),
        [self](const QJsonValue &reply) {
            // Replies after the popup was deleted or began closing are dropped.
            if (!self || self->m_dismissing)
                return;
            // A failed reply leaves the popup open; only the transport error handler below closes
            // it.
            if (LVReply::isSuccess(reply))
                self->_setImageViewWithURLString(reply[QStringLiteral("datas")].toString());
            else   // the popup stays open, its wheel still turning
                HUD::showInfo(LVReply::message(reply, QStringLiteral("网络不给力")));
        },
        [self](const HTTPError &) {
            if (!self || self->m_dismissing)
                return;
            self->_dismiss(nullptr);
            HUD::showInfo(QStringLiteral("网络不给力"));
        });
}

void QORNotifTipView::_setImageViewWithURLString(const QString &urlString)
{
    QPointer<QORNotifTipView> self(this);
    // The spinner goes whether the load worked or not; a failed load closes the popup and tells
    // the user, unless a close is already under way.
    ImageLoader::shared().setImage(m_qrCodeImageView, urlString, [self](const ImageLoadResult &result) {
        if (!self)
            return;
        self->_removeIndicatorView();
        if (!result.ok() && !self->m_dismissing) {
            self->_dismiss(nullptr);
            HUD::showInfo(QStringLiteral("网络不给力，请稍后再试"));
        }
    });
}

void QORNotifTipView::_requestTipViewData()
{
    // The HUD spinner is taken down on every outcome, even after the popup is gone.
    HUD::show();
    QPointer<QORNotifTipView> self(this);
    QORHTTPSessionManager::defaultManager()->requestTipViewData(
        7,
        [self](const QJsonValue &reply) {
            HUD::dismiss();
            if (self && LVReply::isSuccess(reply))
                self->_processTipData(reply[QStringLiteral("datas")]);
        },
        [](const HTTPError &) { HUD::dismiss(); });
}

void QORNotifTipView::_processTipData(const QJsonValue &datas)
{
    // An array contributes its first element only; an empty array yields an undefined value, which
    // fails the object check and leaves the texts alone.
    const QJsonValue tip = datas.isArray() ? datas.toArray().at(0) : datas;
    if (!tip.isObject())
        return;
    const QString content = usableText(tip.toObject(), QStringLiteral("content"));
    // Each text is replaced only when the server's is non-empty, so a tip with just a title keeps
    // the built-in explanation.
    if (!content.isEmpty())
        m_content->setText(content);
    const QString title = usableText(tip.toObject(), QStringLiteral("title"));
    if (!title.isEmpty())
        m_title->setText(title);
    _layoutCard();
}

void QORNotifTipView::_layoutCard()
{
    // The card grows or shrinks with the texts and stays in the middle, inside the window: texts taller than the room
    // the rest of the card leaves them scroll.
    const LayoutMetrics metrics = metricsFor(m_nibIndex);
    const int textWidth = metrics.cardWidth - 2 * metrics.margin;
    // heightForWidth gives -1 when the layout doesn't trade height for width; the size hint stands
    // in then.
    const int wrapped = m_texts->heightForWidth(textWidth);
    const int textHeight = wrapped >= 0 ? wrapped : m_texts->sizeHint().height();
    // What the card holds besides the texts: its margins, the close button, the QR code and the share button with the
    // spaces between them.
    const int rest = 6 + m_cancelButton->height() + 16 + m_qrCodeImageView->height() + 6 + m_shareButton->height()
                     + (metrics.margin - 8);
    // On a 667-point window this leaves 667 - 40 - 290 = 337 points for the texts; qMax keeps room
    // from going negative on very short windows.
    const int room = qMax(0, height() - 2 * kWindowMargin - rest);
    QWidget *shown = ScrollView::showWhole(m_texts, m_textsHolder, QPoint(0, 0), textWidth, textHeight, room,
                                           QStringLiteral("notifTipTextScroller"));
    // The holder and the card take the height of the widget showWhole returns, so the card is rest
    // plus that height.
    m_textsHolder->setFixedSize(textWidth, shown->height());
    m_card->setFixedHeight(rest + shown->height());
    // Activating applies the new fixed sizes to the card's children at once, before the card is
    // centred.
    m_card->layout()->activate();
    // Integer halves centre the card: a 290 + 200 = 490-point card on a 667-point window lands at
    // y 88.
    m_card->move((width() - m_card->width()) / 2, (height() - m_card->height()) / 2);
}

void QORNotifTipView::_addIndicatorView()
{
    auto *indicator = new ActivityIndicatorView(ActivityIndicatorView::Style::White, m_qrCodeImageView);
    ViewTags::setTag(indicator, indicatorTag);
    indicator->setColor(QColor(120, 120, 120));
    const QRect bounds = m_qrCodeImageView->rect();
    // Centred on the QR view with a one-point nudge right and down; the tag lets
    // _removeIndicatorView find it later.
    indicator->move(bounds.center() - QPoint(indicator->width() / 2, indicator->height() / 2) + QPoint(1, 1));
    indicator->startAnimating();
}

void QORNotifTipView::_removeIndicatorView()
{
    if (QWidget *indicator = ViewTags::viewWithTag(m_qrCodeImageView, indicatorTag)) {
        if (auto *wheel = qobject_cast<ActivityIndicatorView *>(indicator))
            wheel->stopAnimating();
        indicator->hide();
        indicator->deleteLater();
        // The tag is cleared because deleteLater is deferred; otherwise a later lookup could still
        // find this spinner.
        ViewTags::setTag(indicator, 0);
    }
}

void QORNotifTipView::_share(QObject *)
{
    // The share press is counted even when it then fails for lack of a QR image.
    LVAnchorStatistics::anchorStatistics(QString::fromLatin1(AnchorOperationCode::WechatBindingShare));
    // Sharing needs the QR image loaded; without it the user is asked to retry and no sheet opens.
    if (!m_qrCodeImageView->hasImage()) {
        HUD::showInfo(QStringLiteral("二维码获取失败，请重试"));
        return;
    }
    showShareSheet();
}

void QORNotifTipView::showShareSheet()
{
    auto *sheet = new QORShareView;
    // The sheet is cut down to WeChat targets; only the session and timeline items lead to a
    // share, and any other item does nothing.
    sheet->setHideBindlingButton(true);
    sheet->setHideSharePlatformExceptedWechat(true);
    sheet->setDidClickedPlatformItem([](qint64 item) {
        if (item == QORShareView::WechatSession)
            _shareActionWithPlatformTypes(QString::fromLatin1(ShareClient::WechatSession));
        else if (item == QORShareView::WechatTimeline)
            _shareActionWithPlatformTypes(QString::fromLatin1(ShareClient::WechatTimeline));
    });
    sheet->show();
}

void QORNotifTipView::_shareActionWithPlatformTypes(const QString &platformType)
{
    // Shares the app icon with the fixed title and text and the account's bind link from
    // shareLink().
    LVGlobalHelper::shareActionWithPlatformTypes(platformType, LVGlobalHelper::ShareWithoutStatistics,
                                                 Image::named(shareImageName()).toImage(), shareTitle(), shareText(),
                                                 shareLink());
}

void QORNotifTipView::_dismiss(QObject *sender)
{
    // A second close, by button or by a failing reply, is ignored, so the closing is reported once
    // and the animations run once.
    if (m_dismissing)
        return;
    m_dismissing = true;
    LVAnchorStatistics::anchorStatistics(QString::fromLatin1(AnchorOperationCode::WechatBindingDismissed));
    ViewTransform *transform = ViewTransform::of(this);
    QPointer<QORNotifTipView> self(this);
    // Shrinks back to 0.8 while fading; only the fade's end hides and deletes the popup, through a
    // guarded pointer in case it is already gone.
    Animations::animate(transform, "scale", kStartScale, kAnimationMs);
    QAbstractAnimation *leaving = Animations::animate(transform, "opacity", 0.0, kAnimationMs, [self] {
        if (self) {
            self->hide();
            self->deleteLater();
        }
    });
    // Closed by its button, it leaves the window without taps until it is gone, so a second tap lands on nothing;
    // closing by itself it takes no taps away from the screen.
    if (sender)
        ScreenChanges::holdDuring(leaving);
}
