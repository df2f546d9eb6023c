/*
 * Builds a rounded white contact card centred a little above the middle of the screen and shows it
 * over a full-window dimming layer. The constructor fixes the card's size from a 320-point design
 * scaled to the screen. setDataDict stores the dictionary and builds the content once, choosing
 * the text line by m_type, so setType must be called before the first dictionary. show() adds the
 * mask and then the card as window overlays, ties both to the current page and captures keys.
 * hide(), reached from a tap on the mask, from Escape or from a tap on the type 2 line, deletes
 * the mask and the card later.
 */
#include "profile/QORHomePopupView.h"

#include "frame/LVGlobalHelper.h"
#include "platform/keylayers.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/image.h"
#include "platform/imageloader.h"
#include "platform/imageview.h"
#include "platform/taprecognizer.h"
#include "platform/viewtransform.h"
#include "platform/window.h"
#include "profile/QORProfileTexts.h"

#include <QLabel>
#include <QPainterPath>
#include <QRegion>

namespace {

// Colour of the bound value after the prefix in the type 1 and type 2 lines.
const QColor kBrand(246, 98, 72);

// The card is drawn for a 320-point-wide screen and scaled to the one in use.
int scaled(qreal points)
{
    // For example, on a 375-wide screen scaled(230) is qRound(230 * 375 / 320) = qRound(269.53) =
    // 270.
    return qRound(points * Screen::width() / 320.0);
}

QString colored(const QString &text, const QColor &color)
{
    // The text is escaped before it is wrapped, so a value holding < or & shows as written in the
    // rich-text label.
    return QStringLiteral("<span style=\"color:%1;\">%2</span>").arg(color.name(), text.toHtmlEscaped());
}

} // namespace

QORHomePopupView::QORHomePopupView(QWidget *parent)
    : QWidget(parent)
{
    const int w = scaled(230);
    const int h = scaled(150);
    // Centred horizontally, and vertically around 45% of the screen height: on a 667-high screen
    // the card's middle sits at qRound(300.15) = 300, and its top at 300 - h / 2.
    setGeometry(Screen::width() / 2 - w / 2, qRound(Screen::height() * 0.45) - h / 2, w, h);
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(QStringLiteral("homePopupCard"));
    setStyleSheet(QStringLiteral("#homePopupCard{background:white;border-radius:5px;}"));
    // Clipped to its rounded corners, the top picture included.
    QPainterPath corners;
    corners.addRoundedRect(QRectF(0, 0, w, h), 5, 5);
    // The mask follows a polygon of the rounded path, so children with square corners, such as the
    // top picture, are cut at the corners as well.
    setMask(QRegion(corners.toFillPolygon().toPolygon()));
}

QORHomePopupView::~QORHomePopupView()
{
    // The mask is created with no parent, so the card's deletion alone does not take it. The
    // QPointer reads null once the mask is gone, so only a mask that is still alive is scheduled
    // here.
    if (m_maskView)
        m_maskView->deleteLater();
}

void QORHomePopupView::setDataDict(const QJsonObject &dataDict)
{
    m_dataDict = dataDict;
    // Each call replaces the stored dictionary, but only the first one builds the card. Later
    // calls change what _tapedWeiboName reads at tap time, not the line that is shown.
    _customWidget();
}

void QORHomePopupView::_customWidget()
{
    if (m_built)
        return;   // the card is built once, by its first dictionary
    m_built = true;
    const int w = width();
    // The top picture takes 90 design points, and the text label fills the rest of the card's
    // height.
    const int topHeight = scaled(90);

    m_topbackImageView = new ImageView(this);
    m_topbackImageView->setGeometry(0, 0, w, topHeight);
    m_topbackImageView->setContentMode(ImageView::ContentMode::ScaleToFill);
    m_topbackImageView->setImage(Image::named(QStringLiteral("popup"), QSize(w, topHeight)));

    const int side = scaled(60);
    m_headerImageView = new ImageView(this);
    // The avatar is centred on the top picture: its middle is at half the width and at half of
    // topHeight.
    m_headerImageView->setGeometry(w / 2 - side / 2, topHeight / 2 - side / 2, side, side);
    m_headerImageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_headerImageView->setCornerRadius(side / 2.0);
    const QPixmap placeholder = Image::named(QStringLiteral("defaultHeaderImage"), QSize(side, side));
    const QJsonValue avatar = m_dataDict.value(QStringLiteral("avatar_url"));
    // A missing, non-text or empty avatar_url shows the placeholder directly; otherwise the loader
    // is handed the URL together with the placeholder.
    if (avatar.isString() && !avatar.toString().isEmpty())
        ImageLoader::shared().setImage(m_headerImageView, avatar.toString(), placeholder);
    else
        m_headerImageView->setImage(placeholder);
    // The white disc under the avatar: its background and its ring.
    auto *ring = new QWidget(this);
    // One pixel larger than the avatar on each side, so a white rim shows around the round
    // picture. It ignores the mouse, so it never takes a tap.
    ring->setGeometry(m_headerImageView->geometry().adjusted(-1, -1, 1, 1));
    ring->setAttribute(Qt::WA_TransparentForMouseEvents);
    ring->setAttribute(Qt::WA_StyledBackground);
    ring->setStyleSheet(QStringLiteral("background:white;border-radius:%1px;").arg(ring->width() / 2));
    // These two lower() calls set the stacking from bottom to top: the top picture, then the ring,
    // then the avatar above both.
    ring->lower();
    m_topbackImageView->lower();

    m_textLabel = new QLabel(this);
    m_textLabel->setTextFormat(Qt::PlainText);
    m_textLabel->setGeometry(0, topHeight, w, height() - topHeight);
    m_textLabel->setAlignment(Qt::AlignCenter);
    m_textLabel->setFont(Fonts::system(16));
    m_textLabel->setStyleSheet(QStringLiteral("background:transparent;color:black;"));
    // m_type is read only here, so it must be set before the first setDataDict. Any value other
    // than 0, 1 or 2 leaves the label empty.
    switch (m_type) {
    case 0: _setTextLabelTypeVerify(); break;
    case 1: _setTextLabelTypeWechat(); break;
    case 2: _setTextLabelTypeWeibo(); break;
    default: break;
    }
}

void QORHomePopupView::_setTextLabelTypeVerify()
{
    const QJsonValue verify = m_dataDict.value(QStringLiteral("is_verify"));
    // is_verify may come as a number or as text, and only the number 2 or the text "2" (after
    // trimming) counts as verified. So 1, "02" or a missing key shows the not-verified line.
    const bool verified = (verify.isDouble() && verify.toInteger() == 2)
                          || (verify.isString() && verify.toString().trimmed() == QLatin1String("2"));
    m_textLabel->setTextFormat(Qt::PlainText);
    m_textLabel->setText(verified ? QStringLiteral("该摄影师已通过实名认证") : QStringLiteral("该摄影师还未进行实名认证"));
}

void QORHomePopupView::_setPrefixed(const QString &prefix, const QString &key)
{
    // A value that is the empty text adds nothing after the prefix; a missing or null one reads "未绑定".
    const QJsonValue value = m_dataDict.value(key);
    const QString text = value.isString() && value.toString().isEmpty()
                             ? QString()
                             : QORProfileTexts::textOr(value, QStringLiteral("未绑定"));
    // Rich text is needed for the coloured span. The accessible name carries the same words
    // without markup, so a screen reader reads no tags.
    m_textLabel->setTextFormat(Qt::RichText);
    // The prefix is escaped too, because the label renders it as HTML.
    m_textLabel->setText(prefix.toHtmlEscaped() + (text.isEmpty() ? QString() : colored(text, kBrand)));
    m_textLabel->setAccessibleName(prefix + text);
}

void QORHomePopupView::_setTextLabelTypeWechat()
{
    _setPrefixed(QStringLiteral("微信号:"), QStringLiteral("admin_wx"));
}

void QORHomePopupView::_setTextLabelTypeWeibo()
{
    _setPrefixed(QStringLiteral("微博号:"), QStringLiteral("weibo_name"));
    m_textLabel->setCursor(Qt::PointingHandCursor);
    // The recognizer is created on the label. A tap runs _tapedWeiboName, which closes the card
    // before it reports anything.
    auto *tap = new TapRecognizer(m_textLabel);
    connect(tap, &TapRecognizer::tapped, this, [this] { _tapedWeiboName(); });
}

QWidget *QORHomePopupView::maskView()
{
    if (!m_maskView) {
        // Built lazily and only once; later calls return the same mask while it lives. It has no
        // parent, so hide() and the destructor are what delete it.
        m_maskView = new QWidget;
        m_maskView->setObjectName(QStringLiteral("homePopupMask"));
        m_maskView->setAttribute(Qt::WA_StyledBackground);
        m_maskView->setStyleSheet(QStringLiteral("#homePopupMask{background:rgba(0,0,0,128);}"));
        m_maskView->setAccessibleName(QStringLiteral("关闭"));
        m_maskView->resize(Screen::width(), Screen::height());
        auto *tap = new TapRecognizer(m_maskView);
        // The card is the connection's context, so once the card is deleted, a tap on a mask that
        // still lives no longer calls hide().
        connect(tap, &TapRecognizer::tapped, this, [this] { hide(); });
    }
    return m_maskView;
}

void QORHomePopupView::show()
{
    AppWindow *window = AppWindow::keyWindow();
    // With no key window there is nothing to show over, so the card deletes itself; the caller
    // must not touch it after show().
    if (!window) {
        deleteLater();
        return;
    }
    QWidget *mask = maskView();
    // The mask is sized to the screen as it is at show time, not as it was when the mask was
    // built.
    mask->setGeometry(0, 0, Screen::width(), Screen::height());
    // The mask is added before the card, which leaves the card above the dimming.
    window->addOverlay(mask);
    window->addOverlay(this);
    // Both go with the page that showed them, whatever takes it away. A tap on the dimming closes them and they have
    // no control of their own, so they leave the page under them to a screen reader, which could not close them
    // otherwise.
    ViewController *page = LVGlobalHelper::keepWithScreen(mask);
    // The card is tied to the same page that was found for the mask, not to a page looked up
    // again.
    LVGlobalHelper::keepWithScreen(this, page);
    // No key reaches the page under the dimming; Escape closes the popup as a tap on the dimming does.
    KeyLayers::Keys keys;
    keys.cancel = [this] { hide(); };
    KeyLayers::holdWhileShown(this, std::move(keys));
    Bounce::play(this, Bounce::Kind::Grow);
}

void QORHomePopupView::hide()
{
    // Every close path removes the mask and the card together. The QPointer check skips a mask
    // that is already gone.
    if (m_maskView) {
        m_maskView->hide();
        m_maskView->deleteLater();
    }
    QWidget::hide();
    deleteLater();
}

void QORHomePopupView::_tapedWeiboName()
{
    // The card closes first. deleteLater waits for the event loop, so m_dataDict and the callback
    // are still usable for the rest of this call.
    hide();
    const QJsonValue weibo = m_dataDict.value(QStringLiteral("weibo"));
    // When isEmptyValue holds for the weibo value, only a toast shows and the callback is not
    // called.
    if (QORProfileTexts::isEmptyValue(weibo)) {
        HUD::showInfo(QStringLiteral("用户未设置微博个性域名"));
        return;
    }
    if (m_popViewTitleClicked)
        m_popViewTitleClicked(QORProfileTexts::textOr(weibo, QString()));
}
