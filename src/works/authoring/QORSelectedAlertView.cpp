/*
 * Builds a fixed 275 by 285 dialog with two pairs of checkable option buttons, one for orientation
 * and one for scaling, plus two bottom buttons that report the choice. Each option pair is kept
 * mutually exclusive by _customActionButton, and the checked state of those buttons is the only
 * thing mode() and choiceAction read. show() captures the key window into a dark backdrop, parents
 * the dialog and the tip label to it, and fades the dialog in. dismiss() latches m_closing, fades
 * out and deletes the backdrop, and the dialog goes with it as its child. Every option and choice
 * handler returns early once m_closing is set.
 */
#include "works/authoring/QORSelectedAlertView.h"

#include "frame/LVGlobalHelper.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/viewcontroller.h"
#include "platform/viewtransform.h"
#include "platform/visualeffectview.h"
#include "platform/window.h"

#include <QPainter>

// The selected colour also serves as the text colour of a selected option, so one constant drives
// both.
const QColor QORSelectedAlertView::selectedBorderColor = QColor::fromRgbF(1.0f, 0.588f, 0.235f);
const QColor QORSelectedAlertView::unselectedBorderColor = QColor::fromRgbF(0.733f, 0.733f, 0.733f);

namespace {

// The bottom 50 pixels hold the separator (y 235) and the two bottom buttons (y 236 to 285).
constexpr int kWidth = 275;
constexpr int kHeight = 285;

QLabel *sectionLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Fonts::system(13));
    label->setStyleSheet(QStringLiteral("color:rgb(136,136,136);background:transparent;"));
    return label;
}

// Checkable so that the checked state carries the choice; _customActionButton sets it explicitly,
// because a plain click would otherwise just toggle it.
QPushButton *optionButton(const QString &title, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setAccessibleName(title);
    button->setFont(Fonts::system(14));
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

QORSelectedAlertView::QORSelectedAlertView()
    : QWidget(nullptr)
{
    setObjectName(QStringLiteral("QORSelectedAlertView"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#QORSelectedAlertView{background:white;border-radius:6px;}"));
    resize(kWidth, kHeight);

    m_titleLabel = new QLabel(QStringLiteral("放映设置"), this);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(Fonts::bold(16));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setStyleSheet(QStringLiteral("color:rgb(33,33,33);background:transparent;"));
    m_titleLabel->setGeometry(0, 18, kWidth, 24);

    sectionLabel(QStringLiteral("播放方向"), this)->setGeometry(20, 58, 200, 18);
    m_leftButton = optionButton(QStringLiteral("横屏播放"), this);
    m_leftButton->setObjectName(QStringLiteral("landscapeOption"));
    ViewTags::setTag(m_leftButton, 1);
    m_leftButton->setGeometry(20, 82, 110, 38);
    m_rightButton = optionButton(QStringLiteral("竖屏播放"), this);
    m_rightButton->setObjectName(QStringLiteral("portraitOption"));
    ViewTags::setTag(m_rightButton, 2);
    m_rightButton->setGeometry(145, 82, 110, 38);

    sectionLabel(QStringLiteral("照片显示"), this)->setGeometry(20, 138, 200, 18);
    m_fillScreenButton = optionButton(QStringLiteral("铺满屏幕"), this);
    m_fillScreenButton->setObjectName(QStringLiteral("fillOption"));
    m_fillScreenButton->setGeometry(20, 162, 110, 38);
    m_adaptScreenButton = optionButton(QStringLiteral("适应屏幕"), this);
    m_adaptScreenButton->setObjectName(QStringLiteral("adaptOption"));
    m_adaptScreenButton->setGeometry(145, 162, 110, 38);

    auto *line = new QWidget(this);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background:rgb(226,226,226);"));
    // With kHeight 285 the full-width separator sits at y 235, and the 1-pixel divider at x 137
    // runs from y 236 down to the bottom.
    line->setGeometry(0, kHeight - 50, kWidth, 1);
    auto *divider = new QWidget(this);
    divider->setAttribute(Qt::WA_StyledBackground);
    divider->setStyleSheet(QStringLiteral("background:rgb(226,226,226);"));
    divider->setGeometry(kWidth / 2, kHeight - 49, 1, 49);

    const QString bottomStyle = QStringLiteral("QPushButton{border:none;background:transparent;color:%1;}"
                                               "QPushButton:pressed{background:rgb(240,240,240);}");
    // The trial play (tag 0) at the left, the plain confirmation (tag 1) at the right.
    m_leftBottomButton = new QPushButton(QStringLiteral("试播"), this);
    m_leftBottomButton->setAccessibleName(QStringLiteral("试播"));
    m_leftBottomButton->setFont(Fonts::system(16));
    m_leftBottomButton->setStyleSheet(bottomStyle.arg(QStringLiteral("rgb(102,102,102)")));
    ViewTags::setTag(m_leftBottomButton, 0);
    m_leftBottomButton->setGeometry(0, kHeight - 49, kWidth / 2, 49);
    m_rightBottomButton = new QPushButton(QStringLiteral("确定"), this);
    m_rightBottomButton->setAccessibleName(QStringLiteral("确定"));
    m_rightBottomButton->setFont(Fonts::system(16));
    m_rightBottomButton->setStyleSheet(bottomStyle.arg(QStringLiteral("rgb(246,98,72)")));
    ViewTags::setTag(m_rightBottomButton, 1);
    // Integer halving makes the left button 137 wide (275 / 2); the right one starts at 138 and is
    // 275 - 137 - 1 = 137 wide, so the divider fills the gap.
    m_rightBottomButton->setGeometry(kWidth / 2 + 1, kHeight - 49, kWidth - kWidth / 2 - 1, 49);

    // Every option starts unselected, then the two setters apply the field defaults: 0 checks the
    // right (portrait) option and true checks the fill option.
    for (QPushButton *button : {m_leftButton, m_rightButton, m_fillScreenButton, m_adaptScreenButton})
        _customActionButton(button, false);
    setDefaultSelect(m_defaultSelect);
    setFillScreenSize(m_fillScreenSize);

    // Each lambda passes its own button as sender, since the handlers read the sender's identity
    // or tag.
    connect(m_leftButton, &QPushButton::clicked, this, [this] { selectedModelAction(m_leftButton); });
    connect(m_rightButton, &QPushButton::clicked, this, [this] { selectedModelAction(m_rightButton); });
    connect(m_fillScreenButton, &QPushButton::clicked, this, [this] { fillScreenBtnClicked(m_fillScreenButton); });
    connect(m_adaptScreenButton, &QPushButton::clicked, this, [this] { adaptScreenSize(m_adaptScreenButton); });
    connect(m_leftBottomButton, &QPushButton::clicked, this, [this] { choiceAction(m_leftBottomButton); });
    connect(m_rightBottomButton, &QPushButton::clicked, this, [this] { choiceAction(m_rightBottomButton); });
}

// Sets both the checked state and the look from one flag, so the style and what mode() reads never
// disagree; a null button is ignored.
void QORSelectedAlertView::_customActionButton(QPushButton *button, bool selected)
{
    if (!button)
        return;
    button->setChecked(selected);
    const QColor border = selected ? selectedBorderColor : unselectedBorderColor;
    const QColor text = selected ? selectedBorderColor : QColor(102, 102, 102);
    button->setProperty("borderColor", border);
    button->setStyleSheet(QStringLiteral("QPushButton{border:0.5px solid %1;border-radius:1.5px;background:white;"
                                         "color:%2;}QPushButton:pressed{background:rgb(248,248,248);}")
                              .arg(border.name(), text.name()));
}

// Only non-zero picks the left option, so any value other than 0 (for example 2) still selects
// landscape.
void QORSelectedAlertView::setDefaultSelect(qint64 defaultSelect)
{
    m_defaultSelect = defaultSelect;
    _customActionButton(m_leftButton, defaultSelect != 0);
    _customActionButton(m_rightButton, defaultSelect == 0);
}

void QORSelectedAlertView::setFillScreenSize(bool fill)
{
    m_fillScreenSize = fill;
    _customActionButton(m_fillScreenButton, fill);
    _customActionButton(m_adaptScreenButton, !fill);
}

// Reads the right button's check rather than m_defaultSelect, so it reflects clicks made since the
// last setDefaultSelect; both unchecked would also give 1.
qint64 QORSelectedAlertView::mode() const
{
    return m_rightButton->isChecked() ? 0 : 1;
}

QWidget *QORSelectedAlertView::backdrop() const
{
    return m_backdrop;
}

// Created on first use, hidden and fully transparent, and transparent for mouse events, so it
// never blocks taps on the dialog or the backdrop.
QLabel *QORSelectedAlertView::tipLabel()
{
    if (!m_tipLabel) {
        m_tipLabel = new QLabel(this);
        m_tipLabel->setTextFormat(Qt::PlainText);
        m_tipLabel->hide();
        m_tipLabel->setObjectName(QStringLiteral("playModeTip"));
        m_tipLabel->setFont(Fonts::system(16));
        m_tipLabel->setAlignment(Qt::AlignCenter);
        m_tipLabel->setStyleSheet(QStringLiteral("color:white;background:transparent;"));
        m_tipLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        ViewTransform::of(m_tipLabel)->setOpacity(0);
    }
    return m_tipLabel;
}

void QORSelectedAlertView::show()
{
    AppWindow *window = AppWindow::keyWindow();
    // Without a key window there is nothing to cover; with an existing backdrop the dialog is
    // already shown, so a second call does nothing.
    if (!window || m_backdrop)
        return;
    auto *backdrop = new VisualEffectView(VisualEffectView::Style::Dark);
    backdrop->capture(window);
    backdrop->setObjectName(QStringLiteral("playModeBackdrop"));
    ViewTags::setTag(backdrop, backdropTag);
    backdrop->setGeometry(window->rect());
    m_backdrop = backdrop;

    // Behind the dialog, the whole screen closes it without a choice.
    auto *outside = new QPushButton(backdrop);
    outside->setObjectName(QStringLiteral("playModeOutside"));
    outside->setAccessibleName(QStringLiteral("关闭"));
    outside->setFlat(true);
    outside->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;}"));
    outside->setGeometry(backdrop->rect());
    connect(outside, &QPushButton::clicked, this, [this] { _remove(); });

    // Parenting to the backdrop ties the dialog's lifetime to it and puts its position in backdrop
    // coordinates. For example, on a 667-high backdrop the dialog lands at y (667 - 285) / 2 =
    // 191.
    setParent(backdrop);
    move((backdrop->width() - width()) / 2, (backdrop->height() - height()) / 2);
    // Moved onto the backdrop so the tip can sit above the dialog's top edge, outside the dialog's
    // own bounds.
    tipLabel()->setParent(backdrop);
    QWidget::show();
    window->addOverlay(backdrop);
    // The dialog sets the work on the screen that shows it: it goes with that screen, whatever takes it away, and
    // nothing under it takes a press while it shows.
    LVGlobalHelper::coverWithScreen(backdrop);
    // Opacity is reset to 0 before animating to 1, so the fade always starts from invisible.
    ViewTransform *fade = ViewTransform::of(this);
    fade->setOpacity(0);
    Animations::animate(fade, "opacity", 1.0, fadeMs);
}

// m_closing is never cleared, so the dialog cannot be reused after this. If show() never ran there
// is no backdrop, and only the fade happens.
void QORSelectedAlertView::dismiss()
{
    if (m_closing)
        return;
    m_closing = true;
    // Held weakly: if something else destroys the backdrop during the fade, the completion does
    // nothing.
    QPointer<QWidget> backdrop = m_backdrop.data();
    // While the alert goes away the window takes no taps: a second tap lands on nothing underneath.
    ScreenChanges::holdDuring(Animations::animate(ViewTransform::of(this), "opacity", 0.0, fadeMs, [backdrop] {
        if (backdrop) {
            backdrop->hide();
            backdrop->deleteLater();
        }
    }));
}

void QORSelectedAlertView::_remove()
{
    dismiss();
}

// Clicks on the options do not update m_defaultSelect; the choice lives only in the buttons'
// checked state until choiceAction reads it.
void QORSelectedAlertView::selectedModelAction(QPushButton *sender)
{
    if (m_closing)
        return;
    _customActionButton(m_leftButton, sender == m_leftButton);
    _customActionButton(m_rightButton, sender == m_rightButton);
    Bounce::play(sender, Bounce::Kind::Grow);
    // The tip appears only on the first orientation tap in this dialog; later taps only restyle
    // and bounce the buttons.
    if (!m_ret) {
        m_ret = true;
        _showTip(sender);
    }
}

void QORSelectedAlertView::_showTip(QPushButton *sender)
{
    QLabel *tip = tipLabel();
    // Tag 1 (the left option) picks the first text; any other tag picks the second.
    tip->setText(ViewTags::tag(sender) == 1 ? QStringLiteral("适合横图较多的作品") : QStringLiteral("适合竖图较多的作品"));
    tip->adjustSize();
    QWidget *host = tip->parentWidget();
    const int hostWidth = host ? host->width() : Screen::width();
    // The tip is centred in its parent and placed 30 pixels above the dialog. For example, with a
    // 375-wide backdrop, a 135 by 20 tip and the dialog at y 191, it starts at (120, 141) and
    // rises to (120, 111).
    const QPoint start((hostWidth - tip->width()) / 2, y() - 30 - tip->height());
    tip->move(start);
    tip->show();
    tip->raise();
    ViewTransform *look = ViewTransform::of(tip);
    look->setOpacity(0);
    look->setScale(1.0);
    // Guarded because the backdrop, and the tip with it, can be deleted mid-animation.
    QPointer<QLabel> guard(tip);
    // It fades in while rising and growing, then fades out and goes back to where it started.
    Animations::animate(look, "opacity", 1.0, 1000);
    Animations::animate(look, "scale", 1.2, 1000);
    Animations::animate(tip, "pos", start - QPoint(0, 30), 1000, [guard, start] {
        if (!guard)
            return;
        Animations::animate(ViewTransform::of(guard), "opacity", 0.0, 300, [guard, start] {
            if (!guard)
                return;
            ViewTransform::of(guard)->setScale(1.0);
            guard->move(start);
        });
    });
}

// Leaves m_fillScreenSize unchanged; choiceAction reads the fill button's checked state, so
// fillScreenSize() keeps the last value that was set.
void QORSelectedAlertView::fillScreenBtnClicked(QPushButton *sender)
{
    if (m_closing)
        return;
    Bounce::play(sender, Bounce::Kind::Grow);
    _customActionButton(m_fillScreenButton, true);
    _customActionButton(m_adaptScreenButton, false);
}

void QORSelectedAlertView::adaptScreenSize(QPushButton *sender)
{
    if (m_closing)
        return;
    Bounce::play(sender, Bounce::Kind::Grow);
    _customActionButton(m_adaptScreenButton, true);
    _customActionButton(m_fillScreenButton, false);
}

// The callback runs before dismiss(), so m_closing is still false while it runs. The tag it
// receives is 0 for the left bottom button and 1 for the right one.
void QORSelectedAlertView::choiceAction(QPushButton *sender)
{
    if (m_closing)
        return;
    if (m_callback)
        m_callback(mode(), ViewTags::tag(sender), m_fillScreenButton->isChecked());
    dismiss();
}
