/*
 * Builds a full-screen share sheet of four platform buttons and a close control, laid out for
 * portrait when the constructor gets mode 0 and for landscape otherwise. Each builder makes the
 * title, a middle container whose buttons all come from makePlatformButton, and the close button.
 * show() wraps the sheet in a TurnedView overlay on the key window and fades it in. hide() fades
 * that host out, then runs a completion and deletes the host. A platform press hides first and
 * hands the button's tag to didClickedSharePlatormBtn only inside that completion, so the caller
 * hears of the choice after the fade has ended.
 */
#include "works/playback/QORFilemShareView.h"

#include "frame/LVGlobalHelper.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/picturebutton.h"
#include "platform/turnedview.h"
#include "platform/window.h"

#include <QGraphicsProxyWidget>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// Only the landscape middle view uses this colour; it is the same value as the panel's own
// stylesheet background.
const QColor kBackground(239, 239, 244);

} // namespace

QORFilemShareView::QORFilemShareView(qint32 mode)
    : QWidget(nullptr)
    , m_mode(mode)
{
    setObjectName(QStringLiteral("QORFilemShareView"));
    // A plain QWidget paints a stylesheet background only with this attribute. The id selector
    // below keeps the rule on the panel itself, so child widgets do not inherit it.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#QORFilemShareView{background:rgb(239,239,244);}"));
    // Only mode 0 is portrait; every other value, negative ones included, builds the landscape
    // layout.
    if (mode == 0)
        buildPortrait();
    else
        buildLandscape();
}

QORFilemShareView::~QORFilemShareView() = default;

QStringList QORFilemShareView::platformImageNames()
{
    return {QStringLiteral("filemTimeline"), QStringLiteral("filemSession"), QStringLiteral("filemWeibo"),
            QStringLiteral("filemQzone")};
}

QStringList QORFilemShareView::platformNames()
{
    return {QStringLiteral("朋友圈"), QStringLiteral("微信好友"), QStringLiteral("新浪微博"), QStringLiteral("QQ空间")};
}

QPushButton *QORFilemShareView::platformButton(qint64 tag) const
{
    // Tags are 1-based because makePlatformButton stores index + 1, so tag 1 maps to
    // m_buttons.at(0). A tag of 0, a negative tag or one past the count gives nullptr rather than
    // an out-of-range access.
    return tag >= 1 && tag <= m_buttons.size() ? m_buttons.at(int(tag - 1)) : nullptr;
}

QPushButton *QORFilemShareView::makePlatformButton(int index, QWidget *parent)
{
    // The index addresses both static lists in parallel, and each list has four entries, so only
    // 0..3 are valid here.
    auto *button = new PictureButton(platformImageNames().at(index), parent);
    button->setAccessibleName(platformNames().at(index));
    // _shareWithPlatformBtn reads this property back as the reported tag, so index 2 is reported
    // as 3.
    button->setProperty("tag", index + 1);
    // With this as the context, the connection is dropped when the panel is destroyed, so the
    // lambda never runs on a dead panel.
    connect(button, &QPushButton::clicked, this, [this, button] { _shareWithPlatformBtn(button); });
    m_buttons.append(button);
    return button;
}

void QORFilemShareView::buildPortrait()
{
    const qreal Sw = Screen::width();
    const qreal H = Screen::height();
    resize(int(Sw), int(H));
    m_titleLabel = new QLabel(QStringLiteral("分享到"), this);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(Fonts::system(18));
    m_titleLabel->setStyleSheet(QStringLiteral("color:rgb(21,21,21);"));
    m_titleLabel->adjustSize();
    // The title is centred horizontally with its top at 30% of the screen height; for example, H =
    // 800 gives y = 240.
    m_titleLabel->move(qRound((Sw - m_titleLabel->width()) / 2), qRound(H * 0.3));

    // Two rows of two, under the title.
    m_middleBackView = new QWidget(this);
    const int cell = 48;
    const int gap = 56;
    // rowWidth is 2 × 48 + 56 = 152. On a screen 390 wide, the container starts at x = 119.
    const int rowWidth = 2 * cell + gap;
    // The height, 2 × 75 + 30 = 180, holds two 75-high rows with 30 between them, starting 36
    // below the title's bottom edge.
    m_middleBackView->setGeometry(qRound((Sw - rowWidth) / 2), m_titleLabel->geometry().bottom() + 36, rowWidth,
                                  2 * 75 + 30);
    // i % 2 picks the column and i / 2 the row; for example, i = 3 lands at (104, 105).
    for (int i = 0; i < 4; ++i)
        makePlatformButton(i, m_middleBackView)->setGeometry((i % 2) * (cell + gap), (i / 2) * (75 + 30), cell, 75);

    // The close control: a glyph label on a plain button at the bottom.
    m_dismissButton = new QPushButton(this);
    m_dismissButton->setAccessibleName(QStringLiteral("关闭"));
    m_dismissButton->setFlat(true);
    m_dismissButton->setCursor(Qt::PointingHandCursor);
    m_dismissButton->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;}"));
    // The button is 50×50, centred, with its top 100 above the bottom edge.
    m_dismissButton->setGeometry(qRound((Sw - 50) / 2), qRound(H - 100), 50, 50);
    m_dismissLabel = new QLabel(Fonts::glyph(0xE91B), m_dismissButton);
    m_dismissLabel->setTextFormat(Qt::PlainText);
    m_dismissLabel->setFont(Fonts::icon(22));
    m_dismissLabel->setStyleSheet(QStringLiteral("color:rgb(90,90,90);"));
    m_dismissLabel->setAlignment(Qt::AlignCenter);
    m_dismissLabel->setGeometry(m_dismissButton->rect());
    // The label covers the whole button, so it must let mouse events through; otherwise presses
    // would never reach the button beneath it.
    m_dismissLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_dismissButton, &QPushButton::clicked, this, [this] { _dismiss(); });
}

void QORFilemShareView::buildLandscape()
{
    // Laid out on the turned screen: as wide as the screen is high.
    const qreal Sw = Screen::width();
    const qreal H = Screen::height();
    // Width and height are swapped, so a 390×844 screen gives an 844×390 panel. The host made in
    // show() is told m_mode != 0.
    resize(int(H), int(Sw));
    m_titleLabel = new QLabel(QStringLiteral("分享"), this);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(Fonts::system(20));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setStyleSheet(QStringLiteral("color:rgb(21,21,21);"));
    m_titleLabel->adjustSize();
    // The title is centred across the panel's width of H, 35 from its top.
    m_titleLabel->move(qRound(H / 2 - m_titleLabel->width() / 2.0), 35);

    m_dismissButton = new QPushButton(Fonts::glyph(0xE91B), this);
    m_dismissButton->setAccessibleName(QStringLiteral("关闭"));
    m_dismissButton->setFont(Fonts::icon(18));
    m_dismissButton->setFlat(true);
    m_dismissButton->setCursor(Qt::PointingHandCursor);
    m_dismissButton->setStyleSheet(
        QStringLiteral("QPushButton{border:none;background:transparent;color:black;text-align:center top;"
                       "padding-top:0px;}"));
    // The button's right edge sits 88 in from the panel's right edge: x = H − 138.
    m_dismissButton->setGeometry(qRound(H - 50 - 88), 37, 50, 50);
    connect(m_dismissButton, &QPushButton::clicked, this, [this] { _dismiss(); });

    const qreal rowWidth = H / 2;
    m_middleBackView = new QWidget(this);
    m_middleBackView->setObjectName(QStringLiteral("filemMiddleBackView"));
    m_middleBackView->setAttribute(Qt::WA_StyledBackground);
    m_middleBackView->setStyleSheet(QStringLiteral("#filemMiddleBackView{background:%1;}").arg(kBackground.name()));
    // The row is half the panel wide and 75 high, centred on both axes of the swapped panel.
    m_middleBackView->setGeometry(qRound(H / 2 - rowWidth / 2), qRound(Sw / 2 - 75 / 2.0), qRound(rowWidth), 75);
    // 192 is the four 48-wide buttons, and the rest of the row is split into three gaps, so the
    // last button ends at the row's edge. For example, H = 844 gives rowWidth 422 and gap ≈ 76.67,
    // and button 3 sits at 374 and ends at 422.
    const qreal gap = (rowWidth - 192) / 3;
    for (int i = 0; i < 4; ++i)
        makePlatformButton(i, m_middleBackView)->setGeometry(qRound(i * (48 + gap)), 0, 48, 75);
}

void QORFilemShareView::show()
{
    AppWindow *window = AppWindow::keyWindow();
    // With no key window, a panel that was never hosted deletes itself, since nothing else would
    // show it. A second show() while a host exists does nothing.
    if (!window || m_host) {
        if (!m_host)
            deleteLater();
        return;
    }
    auto *host = new TurnedView(this, m_mode != 0, window);
    host->setObjectName(QStringLiteral("filemShareHost"));
    m_host = host;
    host->setGeometry(window->rect());
    // The host starts fully transparent so the animation below fades it in over animationMs.
    host->setContentOpacity(0);
    window->addOverlay(host);
    // The sheet shares the work the screen under it plays: it goes with that screen, whatever takes it away, and
    // nothing under it takes a press while it shows.
    LVGlobalHelper::coverWithScreen(host);
    host->show();
    Animations::animate(host, "contentOpacity", 1.0, animationMs);
}

void QORFilemShareView::hide(std::function<void()> completion)
{
    // Only the first hide() counts: a later call's completion never runs. That covers a close tap
    // followed by a platform tap during the fade. m_hiding is never reset.
    if (m_hiding)
        return;
    m_hiding = true;
    // Held as a QPointer so finish can tell whether the host was already deleted when the
    // animation ends.
    QPointer<TurnedView> host = m_host;
    // The completion runs before the host is hidden. Because deleteLater defers the deletion, the
    // panel still exists while the completion executes.
    auto finish = [host, completion = std::move(completion)] {
        if (completion)
            completion();
        // The host owns the panel through its scene: both go.
        if (host) {
            host->hide();
            host->deleteLater();
        }
    };
    // When hide() comes before any show(), the completion runs synchronously and nothing is
    // deleted.
    if (!host) {
        finish();
        return;
    }
    // While the sheet goes away the window takes no taps: a second tap lands on nothing underneath.
    ScreenChanges::holdDuring(Animations::animate(host, "contentOpacity", 0.0, animationMs, finish));
}

void QORFilemShareView::_dismiss()
{
    hide();
}

void QORFilemShareView::_shareWithPlatformBtn(QPushButton *sender)
{
    // A null sender reports tag 0.
    const qint64 tag = sender ? sender->property("tag").toLongLong() : 0;
    // The callback is copied, so the completion does not read the member again when it runs.
    auto callback = didClickedSharePlatormBtn;
    hide([callback, tag] {
        if (callback)
            callback(tag);
    });
}
