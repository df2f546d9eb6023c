/*
 * Implements the reason screen and its two concrete variants, which differ only in placeholder,
 * heading and the request that commit makes. loadView builds a fixed layout, viewDidLoad wires the
 * buttons and keyboard notifications, and viewDidAppear records the text view's frame that
 * keyboardWillHide returns it to. The commit button leads through clickCommitButton to the
 * subclass's commit, which hands a request to send. send keeps the button disabled while the
 * request runs, then either dismisses the screen and runs commitBlock or re-enables the button.
 * Deferred callbacks hold the screen and its button through QPointer and skip their work once
 * these are gone.
 */
#include "orders/LVOrderReasonViewController.h"

#include "frame/IsEmpty.h"
#include "frame/LVReplyHandlers.h"
#include "orders/LVOrderFormEditors.h"
#include "platform/background.h"
#include "platform/accessorybar.h"
#include "platform/alert.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/notificationcenter.h"
#include "platform/numbers.h"
#include "platform/storyboard.h"
#include "platform/textfield.h"
#include "platform/textview.h"
#include "platform/window.h"

#include <QLabel>
#include <QPushButton>

// Only the two concrete screens are registered; the abstract base has no scene name.
LUMVANE_REGISTER_SCENE("OrderManagement", "Reject", LVOrderRejectViewController);
LUMVANE_REGISTER_SCENE("OrderManagement", "Cancel", LVOrderCancelViewController);

namespace {

// The keyboard's animation time in milliseconds, held to what an animation of the screen may take.
int animationMs(const QVariantMap &info)
{
    // The duration arrives in seconds. For example, 0.25 gives 250 ms, a missing value gives 0,
    // and 30 is held to 10000.
    return int(integerWithin(info.value(QStringLiteral("animationDuration")).toDouble() * 1000, 0, 10000));
}

constexpr char32_t kCloseGlyph = 0xE91B;
const QColor kPlaceholderGrey = QColor::fromRgbF(0.667f, 0.667f, 0.667f);
const QColor kBarBackground = QColor::fromRgbF(0.937f, 0.937f, 0.957f);

} // namespace

LVOrderReasonViewController::LVOrderReasonViewController(QObject *parent)
    : ViewController(parent)
{
}

LVOrderReasonViewController::~LVOrderReasonViewController()
{
    // The center is told to drop both keyboard observers, so it keeps no callbacks for a screen
    // that no longer exists.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void LVOrderReasonViewController::loadView()
{
    auto *root = new QWidget;
    root->setObjectName(QStringLiteral("LVOrderReasonViewController"));
    fillBackground(root, QColor(245, 245, 245));
    root->resize(Screen::size());
    const int width = Screen::width();
    m_closeButton = new QPushButton(root);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setAccessibleName(QStringLiteral("关闭"));
    m_closeButton->setFlat(true);
    m_closeButton->setStyleSheet(QStringLiteral("QPushButton{color:rgb(102,102,102);border:none;}"));
    m_closeButton->setGeometry(10, 28, 44, 44);
    // The heading and the text view's accessible name both come from the subclass's heading().
    m_headingLabel = new QLabel(heading(), root);
    m_headingLabel->setTextFormat(Qt::PlainText);
    m_headingLabel->setFont(Fonts::system(17));
    m_headingLabel->setStyleSheet(QStringLiteral("color:rgb(51,51,51);"));
    m_headingLabel->setGeometry(20, 90, width - 40, 24);
    m_reasonTextView = new TextView(root);
    m_reasonTextView->setObjectName(QStringLiteral("reasonTextView"));
    m_reasonTextView->setAccessibleName(heading());
    m_reasonTextView->setFont(Fonts::system(15));
    m_reasonTextView->setFrameShape(QFrame::NoFrame);
    m_reasonTextView->setGeometry(20, 124, width - 40, 180);
    // In the top row, beside the close button, so the text view on top of the keyboard never covers it.
    m_commitButton = new QPushButton(QStringLiteral("提交"), root);
    m_commitButton->setObjectName(QStringLiteral("commitButton"));
    m_commitButton->setAccessibleName(QStringLiteral("提交"));
    m_commitButton->setFont(Fonts::system(16));
    m_commitButton->setFlat(true);
    m_commitButton->setStyleSheet(QStringLiteral("QPushButton{color:rgb(246,98,72);border:none;}"
                                                 "QPushButton:disabled{color:rgba(246,98,72,110);}"));
    m_commitButton->setGeometry(width - 70, 28, 60, 44);
    setView(root);
}

void LVOrderReasonViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The keyboard support is installed before the accessory bar is attached to the text view.
    Keyboard::install();
    Keyboard::setInputAccessoryView(m_reasonTextView, makeInputAccessoryView());
    // The screen opens with the grey placeholder text rather than an empty view.
    showPlaceholder();
    // The close button is an icon-font glyph, set here instead of in loadView.
    m_closeButton->setFont(Fonts::icon(18));
    m_closeButton->setText(Fonts::glyph(kCloseGlyph));
    QPointer<LVOrderReasonViewController> self(this);
    connect(m_closeButton, &QPushButton::clicked, this, [self] {
        if (self)
            self->clickCloseButton(self->m_closeButton);
    });
    connect(m_commitButton, &QPushButton::clicked, this, [self] {
        if (self)
            self->clickCommitButton(self->m_commitButton);
    });
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(this, QString::fromLatin1(Keyboard::willShowNotification), [self](const Notification &n) {
        if (self)
            self->keyboardWillShow(n.userInfo);
    });
    center.addObserver(this, QString::fromLatin1(Keyboard::willHideNotification), [self](const Notification &n) {
        if (self)
            self->keyboardWillHide(n.userInfo);
    });
}

void LVOrderReasonViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // The frame is taken once the screen is on screen and laid out. Until then m_sourceFrame is
    // invalid, and keyboardWillHide leaves the text view where it is.
    m_sourceFrame = m_reasonTextView->geometry();
}

QWidget *LVOrderReasonViewController::makeInputAccessoryView()
{
    KeyboardAccessoryBar *bar = LVOrderForm::makeBar(
        this, [this] { keyboardAccessoryDoneButton(); }, [this] { keyboardAccessoryCancelButton(); });
    bar->setBarColor(kBarBackground);
    return bar;
}

bool LVOrderReasonViewController::isPlaceholderShown() const
{
    // Both the flag and the text must agree. Once editing has started and cleared the flag, text
    // equal to the placeholder counts as typed, though clickCommitButton still refuses to send it.
    return m_placeholderShown && m_reasonTextView->text() == placeholder();
}

void LVOrderReasonViewController::showPlaceholder()
{
    m_reasonTextView->setText(placeholder());
    m_reasonTextView->setTextColor(kPlaceholderGrey);
    m_placeholderShown = true;
    // The cursor starts before the placeholder, not after it.
    QTextCursor cursor = m_reasonTextView->textCursor();
    cursor.setPosition(0);
    m_reasonTextView->setTextCursor(cursor);
}

void LVOrderReasonViewController::keyboardWillShow(const QVariantMap &info)
{
    // The placeholder goes at once: what is typed before the text view has moved must not join it.
    if (isPlaceholderShown())
        m_reasonTextView->setText(QString());
    // The flag and colour are reset even when there was no placeholder, so typed text is always
    // black.
    m_placeholderShown = false;
    m_reasonTextView->setTextColor(Qt::black);
    QPointer<LVOrderReasonViewController> self(this);
    // The keyboard's frame settles a moment after it starts to show.
    Clock::schedule(100, this, [self, info] {
        if (!self || !self->m_reasonTextView)
            return;
        const int ms = animationMs(info);
        // The curve number is cast straight to a Qt easing type; a missing value gives 0, which is
        // Linear.
        const QEasingCurve curve(QEasingCurve::Type(info.value(QStringLiteral("animationCurve"), 0).toInt()));
        const int keyboard = info.value(QStringLiteral("frameEnd")).toRect().height();
        TextView *text = self->m_reasonTextView;
        self->m_headingLabel->hide();
        QRect target = text->geometry();
        // The text view's bottom is placed on the keyboard's top. With a view 667 high, a text
        // view 180 high and a keyboard 260 high, the new top is 227. A missing frame gives height
        // 0, and the text view then sits at the bottom of the view.
        target.moveTop(self->view()->height() - (target.height() + keyboard));
        Animations::animate(text, "geometry", target, Animations::duration(ms), curve);
    });
}

void LVOrderReasonViewController::keyboardWillHide(const QVariantMap &info)
{
    const int ms = animationMs(info);
    const QEasingCurve curve(QEasingCurve::Type(info.value(QStringLiteral("animationCurve"), 0).toInt()));
    // The heading comes back because the text view returns below it.
    m_headingLabel->show();
    if (m_sourceFrame.isValid())
        Animations::animate(m_reasonTextView, "geometry", m_sourceFrame, Animations::duration(ms), curve);
    // An emptied reason, whether cleared by hand or by the accessory buttons, gets the placeholder
    // back as the keyboard goes.
    if (m_reasonTextView->text().isEmpty())
        showPlaceholder();
}

void LVOrderReasonViewController::keyboardAccessoryDoneButton()
{
    // Text that IsEmpty does not count as non-empty is cleared, so the placeholder returns instead
    // of blank content.
    if (!IsEmpty::isNonEmpty(m_reasonTextView->text()))
        m_reasonTextView->setText(QString());
    endEditing(view());
}

void LVOrderReasonViewController::keyboardAccessoryCancelButton()
{
    // Cancel throws the reason away entirely, unlike done, which keeps real text.
    m_reasonTextView->setText(QString());
    endEditing(view());
}

void LVOrderReasonViewController::clickCloseButton(QObject *)
{
    dismissViewController(true);
}

void LVOrderReasonViewController::clickCommitButton(QObject *)
{
    const QString reason = m_reasonTextView->text();
    // Neither an empty text nor the untouched placeholder is sent; only a toast appears.
    if (reason.isEmpty() || reason == placeholder()) {
        HUD::showInfo(QStringLiteral("未填写内容"));
        return;
    }
    commit(reason);
}

void LVOrderReasonViewController::send(
    const std::function<DataTask(const QJsonValue &, const QJsonValue &, SuccessHandler, FailedHandler)> &request,
    const QString &reason)
{
    QPointer<LVOrderReasonViewController> self(this);
    // The button is held on its own so the failure callback can re-enable it without needing the
    // screen.
    QPointer<QPushButton> commitButton(m_commitButton);
    commitButton->setEnabled(false);
    request(
        QJsonValue(QString::number(orderID)), QJsonValue(reason),
        [self, commitButton](const QJsonValue &reply) {
            if (!self)
                return;
            // Taken: the button stays off while the screen goes away, so a second tap sends nothing.
            if (!LVReply::isSuccess(reply)) {
                if (commitButton)
                    commitButton->setEnabled(true);
                // A refusal without words shows no empty toast.
                const QString message = LVReply::message(reply, QString());
                if (!message.isEmpty())
                    HUD::showInfo(message);
                return;
            }
            // commitBlock is copied before dismissal, so the block runs after the screen has gone,
            // without reading the controller again.
            const std::function<void()> after = self->commitBlock;
            self->dismissViewController(true, [after] {
                if (after)
                    after();
            });
        },
        [commitButton](const HTTPError &) {
            // A transport failure always re-enables the button and shows a fixed network toast.
            if (commitButton)
                commitButton->setEnabled(true);
            HUD::showInfo(QStringLiteral("网络不给力"));
        });
}

LVOrderRejectViewController::LVOrderRejectViewController(QObject *parent)
    : LVOrderReasonViewController(parent)
{
}

void LVOrderRejectViewController::commit(const QString &reason)
{
    QORHTTPSessionManager *manager = QORHTTPSessionManager::defaultManager();
    // A refusal always uses the request for orders waiting for confirmation, whatever their state.
    send([manager](const QJsonValue &id, const QJsonValue &text, SuccessHandler ok, FailedHandler failed) {
        return manager->v3_cancelOrderWhenOrderStateIsWaitForConfirmationWithOrderId(id, text, ok, failed);
    }, reason);
}

LVOrderCancelViewController::LVOrderCancelViewController(QObject *parent)
    : LVOrderReasonViewController(parent)
{
}

void LVOrderCancelViewController::commit(const QString &reason)
{
    QORHTTPSessionManager *manager = QORHTTPSessionManager::defaultManager();
    if (state == 3002) {
        send([manager](const QJsonValue &id, const QJsonValue &text, SuccessHandler ok, FailedHandler failed) {
            return manager->v3_cancelOrderWhenOrderStateIsWaitForPaymentWithOrderId(id, text, ok, failed);
        }, reason);
        return;
    }
    if (state != 3003)
        return;   // other states have no cancel request: nothing is sent
    // For state 3003 nothing is sent until the photographer confirms the full-refund warning. The
    // cancel action only closes the alert.
    auto *alert = AlertController::alertController(
        QStringLiteral("提示"), QStringLiteral("客户已支付，由摄影师方取消订单将全额退款给客户\n您确认取消订单吗？"));
    alert->addAction(QStringLiteral("取消"), AlertAction::Style::Cancel, nullptr);
    QPointer<LVOrderCancelViewController> self(this);
    alert->addAction(QStringLiteral("确定"), AlertAction::Style::Destructive, [self, manager](const AlertAction &) {
        if (!self)
            return;
        // The reason as it reads now.
        self->send([manager](const QJsonValue &id, const QJsonValue &text, SuccessHandler ok, FailedHandler failed) {
            return manager->v3_cancelOrderWhenOrderStateIsWaitForShotWithOrderId(id, text, ok, failed);
        }, self->reasonTextView()->text());
    });
    presentViewController(alert, true);
}
