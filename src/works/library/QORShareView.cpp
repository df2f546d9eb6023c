/*
 * Builds a bottom sheet of share targets over the key window. show lays out a dimmed backdrop and
 * a white panel parked just below the window, adds the sheet as an overlay and slides the panel
 * up. Dismissal fades the whole sheet and slides the panel down, then runs an optional completion,
 * hides the sheet and deletes it. Platform buttons carry tags 1 to 4 in platformImageNames order.
 * A press dismisses first and then passes that tag to m_didClickedPlatformItem, and the bind
 * button does the same with BindWechat. m_shown and m_leaving make showing and leaving one-shot.
 */
#include "works/library/QORShareView.h"

#include "frame/LVAnchorStatistics.h"
#include "frame/LVGlobalHelper.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/picturebutton.h"
#include "platform/share.h"
#include "platform/taprecognizer.h"
#include "platform/viewcontroller.h"
#include "platform/viewtransform.h"
#include "platform/window.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QtMath>

namespace {

QPushButton *roundedButton(const QString &title, const QColor &background, const QColor &titleColor, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setAccessibleName(title);
    button->setFont(Fonts::system(14));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton{border:none;border-radius:3px;background:%1;color:%2;}"
                                         "QPushButton:pressed{background:%3;}")
                              .arg(background.name(), titleColor.name(), background.darker(110).name()));
    return button;
}

} // namespace

QORShareView::QORShareView()
    : QWidget(nullptr)
{
    setObjectName(QStringLiteral("QORShareView"));
    setGeometry(0, 0, Screen::width(), Screen::height());
}

QStringList QORShareView::platformImageNames()
{
    return {QStringLiteral("session"), QStringLiteral("timeline"), QStringLiteral("qzone"), QStringLiteral("weibo")};
}

QStringList QORShareView::platformNames()
{
    return {QStringLiteral("微信好友"), QStringLiteral("朋友圈"), QStringLiteral("QQ空间"), QStringLiteral("新浪微博")};
}

QPushButton *QORShareView::platformButton(qint64 item) const
{
    // Tags start at 1, so item 1 is index 0; an item outside the buttons actually built, for
    // example 3 when only two exist, gives nullptr.
    return item >= 1 && item <= m_platformButtons.size() ? m_platformButtons.at(int(item - 1)) : nullptr;
}

void QORShareView::show()
{
    if (m_shown)
        return;
    AppWindow *window = AppWindow::keyWindow();
    if (!window) {
        // With no key window the sheet is deleted without ever setting m_shown, so dismissal calls
        // on it do nothing.
        deleteLater();
        return;
    }
    m_shown = true;
    // The window's size is set before layout because _customWidget sizes everything from height()
    // and width().
    setGeometry(window->rect());
    _customInterface();
    window->addOverlay(this);
    // The sheet shares what the screen under it shows: it goes with that screen, whatever takes it away, and nothing
    // under it takes a press while it shows.
    LVGlobalHelper::coverWithScreen(this);
    // The panel rises by its own height to rest on the bottom edge; the dimming is there at once.
    const QRect rest = m_bottomView->geometry().translated(0, -m_bottomView->height());
    Animations::animate(m_bottomView, "geometry", rest, animationMs);
}

void QORShareView::_customInterface()
{
    m_darkView = new QWidget(this);
    m_darkView->setObjectName(QStringLiteral("shareDarkView"));
    m_darkView->setAccessibleName(QStringLiteral("关闭分享"));
    m_darkView->setAttribute(Qt::WA_StyledBackground);
    m_darkView->setStyleSheet(QStringLiteral("#shareDarkView{background:rgba(0,0,0,128);}"));
    m_darkView->setGeometry(rect());
    auto *tap = new TapRecognizer(m_darkView);
    connect(tap, &TapRecognizer::tapped, this, [this] { dismiss(); });
    _customWidget();
}

void QORShareView::_customWidget()
{
    const qreal H = height();
    const qreal Sw = width();
    // The panel takes 24% of the height without the bind button and 30.9% with it; at H = 800 that
    // is 192 or about 247.
    const qreal Ph = (m_hideBindlingButton ? 0.24 : 0.309) * H;
    m_bottomView = new QWidget(this);
    m_bottomView->setObjectName(QStringLiteral("shareBottomView"));
    m_bottomView->setAttribute(Qt::WA_StyledBackground);
    m_bottomView->setStyleSheet(QStringLiteral("#shareBottomView{background:white;}"));
    m_bottomView->setGeometry(0, qRound(H), qRound(Sw), qRound(Ph));

    m_titleLabel = new QLabel(QStringLiteral("分享到"), m_bottomView);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(Fonts::system(15));
    m_titleLabel->setStyleSheet(QStringLiteral("color:rgb(21,21,21);"));
    m_titleLabel->adjustSize();
    m_titleLabel->move(qRound((Sw - m_titleLabel->width()) / 2), qRound(0.0527 * Ph));
    const qreal T = m_titleLabel->y() + m_titleLabel->height();

    const qreal panelWidth = Sw;
    const qreal W = 0.85 * panelWidth;
    const qreal x0 = (panelWidth - W) / 2;
    const qreal Iw = 0.14 * W;
    const qreal Ih = Iw / 0.75;
    // The gap always assumes four icons. At Sw = 375: W = 318.75, x0 ≈ 28.1, Iw ≈ 44.6, Ih = 59.5,
    // G ≈ 46.8. With two icons they take the first two slots.
    const qreal G = (W - 4 * Iw) / 3;

    // Only the first two entries of each list, session and timeline, are built when the others are
    // hidden.
    const int count = m_hideSharePlatformExceptedWechat ? 2 : 4;
    const QStringList images = platformImageNames();
    const QStringList names = platformNames();
    for (int i = 0; i < count; ++i) {
        const QSize size(qRound(Iw), qRound(Ih));
        auto *button = new PictureButton(images.at(i), m_bottomView, Qt::white);
        button->setAccessibleName(names.at(i));
        // The tag is read back by _platformBtnClicked and platformButton.
        ViewTags::setTag(button, i + 1);
        button->setGeometry(qRound(x0 + i * (Iw + G)), qRound(T + 0.0527 * Ph), size.width(), size.height());
        connect(button, &QPushButton::clicked, this, [this, button] { _platformBtnClicked(button); });
        m_platformButtons.append(button);
    }

    const qreal B = T + 20 + Ih;
    const qreal buttonHeight = 0.12 * W;
    // The bind row sits at B and cancel goes below it with a gap that scales with width, 7 at a
    // width of 320. Without the bind row, cancel takes B.
    const qreal C = m_hideBindlingButton ? B : B + buttonHeight + Sw / 320 * 7;
    m_cancelButton = roundedButton(QStringLiteral("取消"), m_cancelButtonBackgroundColor, Qt::white, m_bottomView);
    m_cancelButton->setGeometry(qRound(x0), qRound(C), qRound(W), qRound(buttonHeight));
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { dismiss(); });

    if (!m_hideBindlingButton) {
        m_bindButton =
            roundedButton(QStringLiteral("绑定微信服务"), QColor(238, 238, 238), QColor(21, 21, 21), m_bottomView);
        m_bindButton->setGeometry(qRound(x0), qRound(B), qRound(W), qRound(buttonHeight));
        connect(m_bindButton, &QPushButton::clicked, this, [this] { _bindingWeChatService(); });
    }
}

void QORShareView::dismiss()
{
    dismissCompletion({});
}

void QORShareView::dismissCompletion(std::function<void()> completion)
{
    // Repeated taps during the exit animation, or a dismissal before show, start nothing.
    if (m_leaving || !m_shown)
        return;
    m_leaving = true;
    const int H = height();
    // self guards hide and deleteLater in case the sheet is already gone when the animation's
    // callback runs; completion does not depend on it.
    QPointer<QORShareView> self(this);
    Animations::animate(ViewTransform::of(this), "opacity", 0.0, animationMs);
    // While the sheet goes away the window takes no taps: a second tap lands on nothing underneath.
    QAbstractAnimation *leaving = Animations::animate(
        m_bottomView, "geometry", QRect(0, H, width(), qRound(0.3 * H)), animationMs,
        [self, completion = std::move(completion)] {
            if (completion)
                completion();
            if (self) {
                self->hide();
                self->deleteLater();
            }
        });
    ScreenChanges::holdDuring(leaving);
}

void QORShareView::_platformBtnClicked(QPushButton *sender)
{
    const qint64 item = ViewTags::tag(sender);
    // The callback and the tag are copied so that the completion uses nothing from the sheet
    // itself.
    auto callback = m_didClickedPlatformItem;
    dismissCompletion([callback, item] {
        if (callback)
            callback(item);
    });
}

void QORShareView::_bindingWeChatService()
{
    // Checked here as well so that a tap while leaving doesn't record the statistic a second time.
    if (m_leaving)
        return;
    LVAnchorStatistics::anchorStatistics(QString::fromLatin1(AnchorOperationCode::ShareSheetBindWechat));
    auto callback = m_didClickedPlatformItem;
    dismissCompletion([callback] {
        if (callback)
            callback(BindWechat);
    });
}

QString QORShareView::sharePlatformOf(qint64 item)
{
    switch (item) {
    case WechatSession: return QString::fromLatin1(ShareClient::WechatSession);
    case WechatTimeline: return QString::fromLatin1(ShareClient::WechatTimeline);
    case Qzone: return QString::fromLatin1(ShareClient::Qzone);
    case Weibo: return QString::fromLatin1(ShareClient::Sina);
    // BindWechat and any unknown item map to no platform, giving an empty string.
    default: return {};
    }
}
