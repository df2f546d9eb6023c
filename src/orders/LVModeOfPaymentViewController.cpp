/*
 * Builds and runs the card that asks how an order's open balance is paid. loadView lays a dimmed
 * full-screen backdrop under a centred white card holding a title, two checkable choice buttons
 * and a cancel/confirm pair. viewDidLoad starts the card invisible, with the offline choice
 * checked and the online one disabled. showToSuperViewController makes the card a child of the
 * given controller, lays its view over that controller's view and fades it in;
 * dismissFromSuperView fades it out and deletes the controller. Every button handler reaches the
 * controller only through a QPointer, so a click that lands after deletion does nothing.
 */
#include "orders/LVModeOfPaymentViewController.h"

#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/viewtransform.h"
#include "platform/window.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// The dimmed backdrop under the card.
class Backdrop : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Alpha 102 of 255 gives roughly 40% black over the whole backdrop.
        QPainter(this).fillRect(rect(), QColor(0, 0, 0, 102));
    }
};

// The title is also the accessible name, so a screen reader announces the same words the button
// shows.
QPushButton *textButton(QWidget *parent, const QString &title, const QString &colour)
{
    auto *button = new QPushButton(title, parent);
    button->setAccessibleName(title);
    button->setFont(Fonts::system(16));
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton{color:%1;border:none;background:transparent;}").arg(colour));
    return button;
}

} // namespace

LVModeOfPaymentViewController::LVModeOfPaymentViewController(QObject *parent)
    : ViewController(parent)
{
}

LVModeOfPaymentViewController::~LVModeOfPaymentViewController()
{
    // The view goes with the card from here on: that is no longer news to the card.
    disconnect(m_viewGone);
}

void LVModeOfPaymentViewController::loadView()
{
    auto *root = new Backdrop;
    root->setObjectName(QStringLiteral("LVModeOfPaymentViewController"));
    root->resize(Screen::size());
    const int width = Screen::width();
    // The card is inset 30 on each side and centred vertically; on a 375 by 667 screen it is 315
    // by 220 at (30, 223).
    const int cardWidth = width - 60;
    const int cardHeight = 220;
    m_baseView = new QWidget(root);
    m_baseView->setObjectName(QStringLiteral("baseView"));
    m_baseView->setAttribute(Qt::WA_StyledBackground, true);
    m_baseView->setStyleSheet(QStringLiteral("#baseView{background:white;border-radius:15px;}"));
    m_baseView->setGeometry(30, (Screen::height() - cardHeight) / 2, cardWidth, cardHeight);
    auto *title = new QLabel(QStringLiteral("请选择尾款支付方式"), m_baseView);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(Fonts::system(17));
    title->setStyleSheet(QStringLiteral("color:rgb(51,51,51);"));
    title->setGeometry(0, 18, cardWidth, 24);
    // Two choices with 20 margins and a 20 gap between them: on a 315 card each is (315 - 60) / 2
    // = 127 wide, placed at x 20 and x 167.
    const int choiceWidth = (cardWidth - 60) / 2;
    m_onlinePayButton = new QPushButton(QStringLiteral("线上支付"), m_baseView);
    m_offlinePayButton = new QPushButton(QStringLiteral("线下支付"), m_baseView);
    m_onlinePayButton->setGeometry(20, 70, choiceWidth, 40);
    m_offlinePayButton->setGeometry(40 + choiceWidth, 70, choiceWidth, 40);
    for (QPushButton *choice : {m_onlinePayButton.data(), m_offlinePayButton.data()}) {
        choice->setAccessibleName(choice->text());
        choice->setFont(Fonts::system(15));
        choice->setCheckable(true);
    }
    // Hairlines between the choices and the two buttons, and between the buttons.
    auto *across = new QWidget(m_baseView);
    across->setStyleSheet(QStringLiteral("background:rgb(221,221,221);"));
    // The hairline sits one pixel above the 50-tall button row, which starts at cardHeight - 50.
    across->setGeometry(0, cardHeight - 51, cardWidth, 1);
    auto *between = new QWidget(m_baseView);
    between->setStyleSheet(QStringLiteral("background:rgb(221,221,221);"));
    between->setGeometry(cardWidth / 2, cardHeight - 50, 1, 50);
    QPushButton *cancel = textButton(m_baseView, QStringLiteral("取消"), QStringLiteral("rgb(102,102,102)"));
    cancel->setGeometry(0, cardHeight - 50, cardWidth / 2, 50);
    QPushButton *done = textButton(m_baseView, QStringLiteral("确定"), QStringLiteral("rgb(246,98,72)"));
    // The width takes whatever the first half and the 1-pixel divider leave, so odd widths still
    // fill the card: at 315 the cancel button is 157 wide, the divider is at 157 and this button
    // runs from 158 with width 157.
    done->setGeometry(cardWidth / 2 + 1, cardHeight - 50, cardWidth - cardWidth / 2 - 1, 50);
    QPointer<LVModeOfPaymentViewController> self(this);
    connect(cancel, &QPushButton::clicked, this, [self] {
        if (self)
            self->cancelButton();
    });
    connect(done, &QPushButton::clicked, this, [self] {
        if (self)
            self->doneButton();
    });
    for (QPushButton *choice : {m_onlinePayButton.data(), m_offlinePayButton.data()}) {
        // A checkable QPushButton flips its own checked state before emitting clicked; this
        // handler then sets both buttons, so they behave like a radio pair.
        connect(choice, &QPushButton::clicked, this, [self, choice] {
            if (self)
                self->onlinePayOrOfflinePayButton(choice);
        });
        // The look follows the choice, however it changes.
        connect(choice, &QPushButton::toggled, this, [self, choice](bool selected) {
            if (self)
                self->buttonStyle(choice, selected);
        });
    }
    setView(root);
}

void LVModeOfPaymentViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The card starts fully transparent; showToSuperViewController fades it in to 1.
    ViewTransform::of(view())->setOpacity(0);
    payType = 0;
    buttonStyle(m_onlinePayButton, false);
    buttonStyle(m_offlinePayButton, false);
    m_onlinePayButton->setEnabled(false);
    // This changes the button from unchecked to checked, so it emits toggled, and the toggled
    // handler gives the offline button its selected style.
    m_offlinePayButton->setChecked(true);
}

void LVModeOfPaymentViewController::buttonStyle(QPushButton *button, bool selected)
{
    // The QPointer fields may already be null once their widgets are gone.
    if (!button)
        return;
    if (selected)
        button->setStyleSheet(QStringLiteral("QPushButton{border:0.5px solid rgba(246,98,72,230);border-radius:1.5px;"
                                             "background:rgb(255,239,236);color:rgba(246,98,72,230);}"));
    else
        button->setStyleSheet(QStringLiteral("QPushButton{border:0.5px solid rgba(187,187,187,179);border-radius:1.5px;"
                                             "background:transparent;color:rgb(51,51,51);}"
                                             "QPushButton:disabled{color:rgb(187,187,187);}"));
}

void LVModeOfPaymentViewController::onlinePayOrOfflinePayButton(QPushButton *sender)
{
    // Clicking the choice that is already checked first unchecks it through the button's own
    // toggle, and this code checks it again, so one choice always stays selected.
    const bool online = sender == m_onlinePayButton;
    m_onlinePayButton->setChecked(online);
    m_offlinePayButton->setChecked(!online);
}

void LVModeOfPaymentViewController::doneButton()
{
    // The card stays on screen; doneBlock receives payType, and nothing happens when no doneBlock
    // is set.
    if (doneBlock)
        doneBlock(payType);
}

void LVModeOfPaymentViewController::cancelButton()
{
    // cancelBlock runs before the fade-out starts, while the card is still showing.
    if (cancelBlock)
        cancelBlock(0);
    dismissFromSuperView();
}

void LVModeOfPaymentViewController::showToSuperViewController(ViewController *parent)
{
    // A null parent leaves the card unshown and unowned.
    if (!parent)
        return;
    m_superViewController = parent;
    parent->addChildViewController(this);
    QWidget *card = view();
    // Its view taken away (with the page it asks for), the card has nothing left to show: it leaves as well.
    if (!m_viewGone)
        m_viewGone = connect(card, &QObject::destroyed, this, [this] {
            removeFromParentViewController();
            deleteLater();
        });
    card->setParent(parent->view());
    card->setGeometry(parent->view()->rect());
    card->show();
    // Raised above the parent view's other children so the backdrop covers them.
    card->raise();
    Animations::animate(ViewTransform::of(card), "opacity", 1.0, 250);
}

void LVModeOfPaymentViewController::dismissFromSuperView()
{
    // The flag is never reset, because the controller is deleted at the end; a second cancel, or a
    // dismiss arriving after cancel, does nothing.
    if (m_dismissing)
        return;
    m_dismissing = true;
    QPointer<LVModeOfPaymentViewController> self(this);
    // While the sheet goes away the window takes no taps: a second tap lands on nothing underneath.
    ScreenChanges::holdDuring(Animations::animate(ViewTransform::of(view()), "opacity", 0.0, 250, [self] {
        // The controller may already be gone when the 250 ms fade ends, for example after its view
        // was taken away with the page.
        if (!self)
            return;
        self->view()->hide();
        // The view is detached from the parent's view before the controller is removed and
        // deleted.
        self->view()->setParent(nullptr);
        self->removeFromParentViewController();
        self->deleteLater();   // takes its view with it
    }));
}
