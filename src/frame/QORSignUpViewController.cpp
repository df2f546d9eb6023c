/*
 * Runs the registration and forgotten-password form on one screen. Its title, password
 * placeholder, policy link and submit label switch on m_type: 1 registers, and any other value
 * recovers a password. The code button validates the number, asks the server for an SMS code and,
 * on success, starts a countdown that keeps the button disabled. Submitting validates all three
 * fields and, guarded by m_submitting, sends either a registration or a password reset. A
 * successful registration hands the number and password back or signs in at once; a successful
 * reset closes the screen a second later. Every reply handler holds the screen through a QPointer
 * and checks it, since the screen may be gone when the reply comes.
 */
#include "frame/QORSignUpViewController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVGlobalHelper.h"
#include "frame/LVReplyHandlers.h"
#include "frame/LVSignInSupport.h"
#include "frame/LVUserSession.h"
#include "frame/QORUserAgreementViewController.h"
#include "frame/QORValidate.h"
#include "platform/alert.h"
#include "platform/buttons.h"
#include "platform/clock.h"
#include "platform/crashreporter.h"
#include "platform/dispatch.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/image.h"
#include "platform/notificationcenter.h"
#include "platform/reachability.h"
#include "platform/window.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace LVSignIn;

namespace {

// The button's current glyph also records the password's state: securityEnter reads it back to
// decide which way to switch.
constexpr char32_t kShowPasswordGlyph = 0xE909;   // the password is hidden; tap to show it
constexpr char32_t kHidePasswordGlyph = 0xE972;   // the password shows; tap to hide it

// An empty stored ID becomes std::nullopt, so an empty push ID or device token is not passed to
// the sign-in as an empty string.
std::optional<QString> storedOrNothing(const QString &value)
{
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

// The button's title is also what it is called, so the countdown is read out as it shows.
void setCodeButtonTitle(QPushButton *button, const QString &title)
{
    button->setText(title);
    button->setAccessibleName(title);
}

// The number of seconds goes before the fixed suffix; 60 gives "60秒后重发".
QString countdownTitle(qint64 seconds)
{
    return QStringLiteral("%1秒后重发").arg(seconds);
}

} // namespace

QORSignUpViewController::QORSignUpViewController(QObject *parent)
    : ViewController(parent)
{
}

bool QORSignUpViewController::isCountingDown() const
{
    // True only while a timer exists and runs. After a reset m_timer is null, and the QPointer
    // also reads null once the timer is deleted.
    return m_timer && m_timer->isActive();
}

void QORSignUpViewController::loadView()
{
    // Builds widgets and layout only. The texts that depend on m_type are set in _customWidget
    // during viewDidLoad, so setType has to come before the view loads for the labels to match.
    m_backdrop = new Backdrop;
    m_backdrop->setImage(Image::namedCovering(QStringLiteral("home01.jpg"), Screen::size()));
    m_backdrop->setDim(150);
    setView(m_backdrop);
    QWidget *root = m_backdrop;

    m_backButton = Buttons::glyph(0xE90B, QStringLiteral("返回"), Qt::white, 26, root);
    m_backButton->setFixedSize(44, 44);
    m_titleLabel = new QLabel(root);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(Fonts::system(18));
    m_titleLabel->setStyleSheet(QStringLiteral("color:white;background:transparent;"));
    m_titleLabel->setAlignment(Qt::AlignCenter);

    auto *phoneRow = new FieldRow(0xE913, QStringLiteral("请输入手机号"), root);
    m_userCountField = phoneRow->field();
    // Tags 1 to 3 give the order that textFieldShouldReturn walks: number, then code, then
    // password.
    m_userCountField->setTag(1);
    m_userCountField->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_userCountField->setMaxLength(20);
    m_phoneSymbolLabel = phoneRow->symbol();

    auto *codeRow = new FieldRow(0xE991, QStringLiteral("请输入验证码"), root);
    m_identifyCodeField = codeRow->field();
    m_identifyCodeField->setTag(2);
    m_identifyCodeField->setInputMethodHints(Qt::ImhDigitsOnly);
    m_identifyCodeField->setMaxLength(10);
    m_codeSymbolLabel = codeRow->symbol();
    m_getIdentifyCodeBtn = Buttons::filled(QStringLiteral("获取验证码"), brandColor(), 3, codeRow);
    m_getIdentifyCodeBtn->setFont(Fonts::system(13));
    m_getIdentifyCodeBtn->setFixedSize(88, 30);
    codeRow->setAccessory(m_getIdentifyCodeBtn);

    auto *passwordRow = new FieldRow(0xE911, QString(), root);
    m_userPasswordField = passwordRow->field();
    m_userPasswordField->setTag(3);
    m_userPasswordField->setSecureTextEntry(true);
    m_userPasswordField->setMaxLength(64);
    m_passwordSymbolLabel = passwordRow->symbol();
    m_securityEnterBtn = Buttons::glyph(kShowPasswordGlyph, QStringLiteral("显示密码"), Qt::white, 18, passwordRow);
    m_securityEnterBtn->setFixedSize(36, 36);
    passwordRow->setAccessory(m_securityEnterBtn);

    // Its title is left empty here and set by _customWidget from m_type.
    m_signUpButton = Buttons::filled(QString(), brandColor(), 5, root);
    m_signUpButton->setFixedHeight(44);
    m_userPolicy = Buttons::text(QStringLiteral("注册即表示同意《用户协议》"), Qt::white, 13, root);
    m_userPolicy->setAccessibleName(QStringLiteral("用户协议"));

    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(8, 20, 8, 20);
    layout->setSpacing(0);
    auto *bar = new QHBoxLayout;
    bar->addWidget(m_backButton);
    bar->addWidget(m_titleLabel, 1);
    // The 44-pixel spacing balances the 44-pixel back button, so the title stays centred in the
    // bar.
    bar->addSpacing(44);
    layout->addLayout(bar);
    layout->addSpacing(50);
    auto *form = new QVBoxLayout;
    form->setContentsMargins(37, 0, 37, 0);
    form->setSpacing(0);
    form->addWidget(phoneRow);
    form->addSpacing(14);
    form->addWidget(codeRow);
    form->addSpacing(14);
    form->addWidget(passwordRow);
    form->addSpacing(40);
    form->addWidget(m_signUpButton);
    form->addSpacing(12);
    form->addWidget(m_userPolicy, 0, Qt::AlignHCenter);
    layout->addLayout(form);
    layout->addStretch();
}

void QORSignUpViewController::viewDidLoad()
{
    _customWidget();
    // The mobile number is first responder whenever the screen comes.
    setFieldFocusedAsItComes(m_userCountField);
    // Each lambda passes its own button as the sender, and the actions ignore it.
    connect(m_getIdentifyCodeBtn, &QPushButton::clicked, this, [this] { getIdentifyCodeBtnClicked(m_getIdentifyCodeBtn); });
    connect(m_signUpButton, &QPushButton::clicked, this, [this] { signUpBtnClicked(m_signUpButton); });
    connect(m_securityEnterBtn, &QPushButton::clicked, this, [this] { securityEnter(m_securityEnterBtn); });
    connect(m_backButton, &QPushButton::clicked, this, [this] { dismissViewController(m_backButton); });
    connect(m_userPolicy, &QPushButton::clicked, this, [this] { _loadUserAgreement(m_userPolicy); });
    for (TextField *field : {m_userCountField, m_identifyCodeField, m_userPasswordField})
        field->setDelegate(this);
    view()->installEventFilter(this);
}

void QORSignUpViewController::_customWidget()
{
    m_phoneSymbolLabel->setText(Fonts::glyph(0xE913));
    m_codeSymbolLabel->setText(Fonts::glyph(0xE991));
    m_passwordSymbolLabel->setText(Fonts::glyph(0xE911));
    m_securityEnterBtn->setText(Fonts::glyph(kShowPasswordGlyph));
    m_backButton->setText(Fonts::glyph(0xE90B));
    // Any m_type other than 1 is treated as recovery here and in the requests below.
    const bool registration = m_type == 1;
    m_titleLabel->setText(registration ? QStringLiteral("注册") : QStringLiteral("找回密码"));
    m_userPasswordField->setPlaceholder(registration ? QStringLiteral("请输入密码") : QStringLiteral("请输入新密码"));
    m_userPolicy->setVisible(registration);
    m_signUpButton->setText(registration ? QStringLiteral("注册") : QStringLiteral("确认"));
    // The accessible name follows the title just set, so it matches the mode.
    m_signUpButton->setAccessibleName(m_signUpButton->text());
    for (TextField *field : {m_userCountField, m_identifyCodeField, m_userPasswordField}) {
        field->setTintColor(brandColor());
        field->setPlaceholderColor(Qt::white);
    }
}

void QORSignUpViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // This check runs on every appearance, not only the first, and the screen stays usable
    // offline.
    if (!Reachability::isInternetReachable())
        HUD::showInfo(QStringLiteral("网络不给力"));
}

bool QORSignUpViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Only presses delivered to the backdrop itself end editing, since the filter is installed on
    // view() alone. The event is still passed on.
    if (watched == view() && event->type() == QEvent::MouseButtonPress)
        endEditing(view());
    return ViewController::eventFilter(watched, event);
}

bool QORSignUpViewController::textFieldShouldReturn(TextField *textField)
{
    // Return moves focus down the fields by tag: from number to code, then from code to password.
    // The password field, or any other tag, closes the keyboard.
    switch (textField->tag()) {
    case 1:
        m_identifyCodeField->becomeFirstResponder();
        break;
    case 2:
        m_userPasswordField->becomeFirstResponder();
        break;
    default:
        endEditing(view());
        break;
    }
    signUpBtnClicked(textField);
    return true;
}

// --- SMS code and countdown ----------------------------------------------------------------------------------------

void QORSignUpViewController::getIdentifyCodeBtnClicked(QObject *)
{
    QORValidate validate;
    // Only the number is checked before a code is asked for.
    if (!validate.validateCellPhoneNumber(m_userCountField->text())) {
        HUD::showInfo(validate.validateMessage());
        return;
    }
    _requestIdentifyCode();
}

void QORSignUpViewController::_requestIdentifyCode()
{
    HUD::show();
    // The request can outlive the screen. If it does, self reads null and the countdown is
    // skipped, while the HUD is still dismissed.
    QPointer<QORSignUpViewController> self(this);
    // The second argument is 0 when registering and 2 for any other type.
    QORHTTPSessionManager::defaultManager()->requestIdentifyCodeWithCellPhoneNumber(
        m_userCountField->text(), m_type == 1 ? 0 : 2,
        [self](const QJsonValue &reply) {
            if (LVReply::isSuccess(reply)) {
                HUD::dismiss();
                if (self)
                    self->_startTimer();
            } else {
                HUD::showInfo(LVReply::message(reply, QStringLiteral("验证码发送失败")));
            }
        },
        [](const HTTPError &) { HUD::showInfo(QStringLiteral("验证码发送失败")); });
}

void QORSignUpViewController::_startTimer()
{
    // A countdown that already runs is left alone, so a second successful reply doesn't restart
    // it.
    if (m_timer)
        return;
    m_timer = new Timer(this);
    connect(m_timer, &Timer::timeout, this, [this] { _timing(); });
    // The title shows 60 at once, and each timeout then calls _timing.
    m_currentTime = countdownSeconds;
    setCodeButtonTitle(m_getIdentifyCodeBtn, countdownTitle(m_currentTime));
    m_getIdentifyCodeBtn->setEnabled(false);
    m_timer->start(1000, true);
}

void QORSignUpViewController::_timing()
{
    // Counting from 60, the ticks show 59 down to 1, and the tick after the one that showed 1
    // resets the button: 60 ticks in all.
    if (m_currentTime <= 1) {
        _resetTimerAndGetIdentifyCodeBtnToInitialState();
        return;
    }
    --m_currentTime;
    setCodeButtonTitle(m_getIdentifyCodeBtn, countdownTitle(m_currentTime));
}

void QORSignUpViewController::_resetTimerAndGetIdentifyCodeBtnToInitialState()
{
    // Stops the timer, schedules its deletion and forgets it, so _startTimer can create a new one.
    // With no timer, this only restores the button's state and first title.
    if (m_timer) {
        m_timer->stop();
        m_timer->deleteLater();
        m_timer = nullptr;
    }
    m_getIdentifyCodeBtn->setEnabled(true);
    setCodeButtonTitle(m_getIdentifyCodeBtn, QStringLiteral("获取验证码"));
}

// --- Submit --------------------------------------------------------------------------------------------------------

QString QORSignUpViewController::_validate() const
{
    QORValidate validate;
    // The && stops at the first failing check, so later fields aren't checked once one fails.
    if (validate.validateCellPhoneNumber(m_userCountField->text())
        && validate.validateIdentifyingCode(m_identifyCodeField->text())
        && validate.validatePassword(m_userPasswordField->text()))
        return QString();
    return validate.validateMessage();
}

void QORSignUpViewController::signUpBtnClicked(QObject *)
{
    // The keyboard closes before any alert or request.
    endEditing(view());
    const QString problem = _validate();
    // A null string from _validate means every field passed.
    if (!problem.isNull()) {
        _presentAlertControllerWithAlertMessage(problem);
        return;
    }
    // One registration or new password per tap: nothing more is sent while it is on its way, nor once it was taken
    // and the screen goes.
    if (m_submitting)
        return;
    if (m_type == 1)
        _signUpRequest();
    else
        _findPassword();
}

void QORSignUpViewController::_signUpRequest()
{
    HUD::show();
    m_submitting = true;
    QPointer<QORSignUpViewController> self(this);
    QORHTTPSessionManager::defaultManager()->userSinUpWithUserCount(
        m_userCountField->text(), m_userPasswordField->text(), m_identifyCodeField->text(), QJsonValue(m_identity - 1),
        [self](const QJsonValue &reply) {
            // On success the spinner stays up while _signUpSuccess continues. If the screen is
            // gone, the spinner is dismissed here instead.
            if (LVReply::isSuccess(reply)) {
                if (self)
                    self->_signUpSuccess();
                else
                    HUD::dismiss();
            } else {
                // A failure clears m_submitting so another tap can try again; a success leaves it
                // set.
                if (self)
                    self->m_submitting = false;
                HUD::showInfo(LVReply::message(reply, QStringLiteral("注册失败,请稍后再试")));
            }
        },
        [self](const HTTPError &) {
            if (self)
                self->m_submitting = false;
            HUD::showInfo(QStringLiteral("注册失败,请稍后再试"));
        });
}

void QORSignUpViewController::_signUpSuccess()
{
    endEditing(view());
    // A caller that set m_returnInputCountAndPassword gets the number and password back, and the
    // screen closes without signing in. Otherwise the new account is signed in at once.
    if (!m_returnInputCountAndPassword) {
        _autoSignIn();
        return;
    }
    HUD::dismiss();
    m_returnInputCountAndPassword(m_userCountField->text(), m_userPasswordField->text());
    dismissViewController(nullptr);
}

void QORSignUpViewController::_autoSignIn()
{
    // The spinner of the registration still shows.
    QPointer<QORSignUpViewController> self(this);
    QORHTTPSessionManager::defaultManager()->userSignInWithUserCount(
        m_userCountField->text(), m_userPasswordField->text(), storedOrNothing(LVUserSession::pushRegisterID()),
        storedOrNothing(LVUserSession::APNSDeviceToken()),
        [self, callback = m_signInSuccessCallBack](const QJsonValue &reply) {
            HUD::dismiss();
            const QJsonValue datas = reply[QStringLiteral("datas")];
            // A sign-in counts only when the reply succeeds and its datas is an object. On any
            // other outcome with the screen still alive, the screen just closes.
            const bool signedIn = LVReply::isSuccess(reply) && datas.isObject();
            if (!self) {   // the screen was closed while the request ran: a session counts all the same
                if (signedIn)
                    finishSignInWithoutScreen(datas.toObject().toVariantMap(), callback);
                return;
            }
            if (signedIn)
                self->_logInSuccessWithUserInformationDict(datas.toObject().toVariantMap());
            else
                self->dismissViewController(nullptr);
        },
        [self](const HTTPError &) {
            HUD::dismiss();
            if (self)
                self->dismissViewController(nullptr);
        });
}

void QORSignUpViewController::_logInSuccessWithUserInformationDict(const QVariantMap &information)
{
    // The user record is stored before the callback and the notification run.
    LVUserSession::addUserWithInformation(information);
    if (m_signInSuccessCallBack)
        m_signInSuccessCallBack();
    // The timer is stopped but not deleted here; as a child of this screen, it goes with it.
    if (m_timer)
        m_timer->stop();
    closeSignInScreens(this);
    NotificationCenter::defaultCenter().post(QStringLiteral("signInSuccess"));
}

void QORSignUpViewController::_findPassword()
{
    QORValidate validate;
    if (!validate.validateCellPhoneNumber(m_userCountField->text())
        || !validate.validateIdentifyingCode(m_identifyCodeField->text())
        || !validate.validatePassword(m_userPasswordField->text())) {
        HUD::showInfo(validate.validateMessage());
        return;
    }
    // The new password is sent as its MD5 digest under pwd, with the number and code as typed.
    const QJsonObject body{
        {QStringLiteral("pwd"), LVGlobalHelper::md5(m_userPasswordField->text())},
        {QStringLiteral("phone"), m_userCountField->text()},
        {QStringLiteral("code"), m_identifyCodeField->text()},
    };
    m_submitting = true;
    QPointer<QORSignUpViewController> self(this);
    QORHTTPSessionManager::defaultManager()->resetUserPasswordWithParam(
        body,
        [self](const QJsonValue &reply) {
            // The countdown ends on any server reply, success or not, so a new code can be asked
            // for.
            if (self)
                self->_resetTimerAndGetIdentifyCodeBtnToInitialState();
            if (!LVReply::isSuccess(reply)) {
                if (self)
                    self->m_submitting = false;
                HUD::showInfo(LVReply::message(reply, QStringLiteral("网络不给力,修改失败")));
                return;
            }
            HUD::showInfo(QStringLiteral("修改成功"));
            if (self) {
                // The sign-in comes back in a second, and no tap reaches this screen meanwhile. It comes by itself:
                // what the person types in a field here stays in that field, and reaches none of the sign-in's.
                auto preparing = ScreenChanges::prepare(self->view());
                // The one-second delay lets the success message show. The base dismiss is called
                // directly because the timer was already reset above. end() runs even when the
                // screen is gone, so the preparation is always closed.
                Dispatch::after(1.0, self, [self, preparing] {
                    if (self)
                        self->ViewController::dismissViewController(true);
                    preparing->end();
                });
            }
        },
        [self](const HTTPError &) {
            if (self) {
                self->m_submitting = false;
                self->_resetTimerAndGetIdentifyCodeBtnToInitialState();
            }
            HUD::showInfo(QStringLiteral("网络不给力,修改失败"));
        });
}

// --- Other actions -------------------------------------------------------------------------------------------------

void QORSignUpViewController::dismissViewController(QObject *)
{
    // Used by the back button and after sign-up: editing ends and the countdown is torn down
    // before the animated dismiss.
    endEditing(view());
    if (m_timer) {
        m_timer->stop();
        m_timer->deleteLater();
        m_timer = nullptr;
    }
    ViewController::dismissViewController(true);
}

void QORSignUpViewController::securityEnter(QObject *)
{
    // When the button shows the hide glyph, the password is visible, so the button goes back to
    // the show glyph. Glyph and secure entry stay in step because both start hidden and each tap
    // flips both.
    const bool hidden = m_securityEnterBtn->text() == Fonts::glyph(kHidePasswordGlyph);
    m_securityEnterBtn->setText(Fonts::glyph(hidden ? kShowPasswordGlyph : kHidePasswordGlyph));
    m_securityEnterBtn->setAccessibleName(hidden ? QStringLiteral("显示密码") : QStringLiteral("隐藏密码"));
    m_userPasswordField->setSecureTextEntry(!m_userPasswordField->isSecureTextEntry());
    m_userPasswordField->setText(m_userPasswordField->text());
}

void QORSignUpViewController::_loadUserAgreement(QObject *)
{
    presentViewController(new QORUserAgreementViewController, true);
}

void QORSignUpViewController::_presentAlertControllerWithAlertMessage(const QString &message)
{
    // Shown for failed form checks. Its single action has an empty handler and only closes the
    // alert.
    auto *alert = AlertController::alertController(QStringLiteral("提示"), message);
    alert->addAction(QStringLiteral("知道了"), AlertAction::Style::Default, {});
    presentViewController(alert, true);
}
