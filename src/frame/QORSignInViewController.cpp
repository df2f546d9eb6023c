/*
 * Runs the sign-in screen: a dimmed backdrop, rows for the mobile number and the password, a
 * sign-in button, links to sign-up and password recovery, and a WeChat button that stays hidden.
 * The four buttons share one handler that picks its action by each button's view tag. Sign-in
 * validates the number and password locally, then sends them with any stored push registration ID
 * and device token. The record the server sends back goes to the crash client without secrets and
 * becomes the user session; then the success callback runs, the sign-in screens close and
 * "signInSuccess" is posted. A reply that arrives after the screen is gone still finishes the
 * sign-in, through the callback captured when the request was sent.
 */
#include "frame/QORSignInViewController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVReplyHandlers.h"
#include "frame/LVSignInSupport.h"
#include "frame/LVUserSession.h"
#include "frame/QORHomeViewController.h"
#include "frame/QORSignUpViewController.h"
#include "frame/QORValidate.h"
#include "platform/alert.h"
#include "platform/buttons.h"
#include "platform/crashreporter.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/image.h"
#include "platform/notificationcenter.h"
#include "platform/reachability.h"
#include "platform/window.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace LVSignIn;

namespace {

// An empty stored ID or token is passed as no value rather than as an empty string.
std::optional<QString> storedOrNothing(const QString &value)
{
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

// The crash client gets the record the server sent for its reports, but never the session or upload tokens.
void giveRecordToCrashClient(const QVariantMap &information)
{
    const QJsonDocument diagnostic(
        QJsonObject::fromVariantMap(LVUserSession::userInformationWithoutSecrets(information)));
    CrashReporter::shared().setUserData(QString::fromUtf8(diagnostic.toJson(QJsonDocument::Indented)),
                                        QStringLiteral("name"));
}

} // namespace

QORSignInViewController::QORSignInViewController(QObject *parent)
    : ViewController(parent)
{
}

QWidget *QORSignInViewController::accountBackView() const
{
    return m_accountRow;
}

QWidget *QORSignInViewController::passwordBackView() const
{
    return m_passwordRow;
}

void QORSignInViewController::loadView()
{
    m_backdrop = new Backdrop;
    // The background image is scaled to cover the whole screen, then dimmed by 150.
    m_backdrop->setImage(Image::namedCovering(QStringLiteral("home01.jpg"), Screen::size()));
    m_backdrop->setDim(150);
    setView(m_backdrop);
    QWidget *root = m_backdrop;

    m_dissmissButton = Buttons::glyph(0xE90B, QStringLiteral("返回"), Qt::white, 26, root);
    m_dissmissButton->setFixedSize(44, 44);
    auto *title = new QLabel(QStringLiteral("登录"), root);
    title->setFont(Fonts::system(18));
    title->setStyleSheet(QStringLiteral("color:white;background:transparent;"));
    title->setAlignment(Qt::AlignCenter);

    m_accountRow = new FieldRow(0xE913, QStringLiteral("请输入手机号"), root);
    m_userAccount = m_accountRow->field();
    // Field tags 1 and 2 tell the fields apart in textFieldShouldReturn, which only tests for 2.
    m_userAccount->setTag(1);
    // The number field takes dialable characters only, at most 20 of them.
    m_userAccount->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_userAccount->setMaxLength(20);
    m_cellPhoneSymbol = m_accountRow->symbol();
    m_passwordRow = new FieldRow(0xE911, QStringLiteral("请输入密码"), root);
    m_userPassword = m_passwordRow->field();
    m_userPassword->setTag(2);
    m_userPassword->setSecureTextEntry(true);
    m_userPassword->setMaxLength(64);
    m_lockSymbol = m_passwordRow->symbol();

    m_signInButton = Buttons::filled(QStringLiteral("登录"), brandColor(), 5, root);
    m_signInButton->setFixedHeight(44);
    // These are view tags, separate from the fields' own tags; _buttonClicked switches on them.
    ViewTags::setTag(m_signInButton, SignInTag);
    m_registerButton = Buttons::text(QStringLiteral("注册账号"), Qt::white, 14, root);
    ViewTags::setTag(m_registerButton, RegisterTag);
    m_forgetBtn = Buttons::text(QStringLiteral("忘记密码?"), Qt::white, 14, root);
    ViewTags::setTag(m_forgetBtn, ForgetTag);
    // There is no WeChat sign-in client on this machine: the button exists but stays hidden.
    m_wechatButton = Buttons::text(QStringLiteral("微信登录"), Qt::white, 14, root);
    ViewTags::setTag(m_wechatButton, WechatTag);
    m_wechatButton->hide();

    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(8, 20, 8, 20);
    layout->setSpacing(0);
    auto *bar = new QHBoxLayout;
    bar->addWidget(m_dissmissButton);
    bar->addWidget(title, 1);
    // The 44-point spacing matches the 44-wide dismiss button, so the title sits centred in the
    // bar.
    bar->addSpacing(44);
    layout->addLayout(bar);
    layout->addSpacing(70);
    auto *form = new QVBoxLayout;
    form->setContentsMargins(37, 0, 37, 0);
    form->setSpacing(0);
    form->addWidget(m_accountRow);
    form->addSpacing(14);
    form->addWidget(m_passwordRow);
    form->addSpacing(40);
    form->addWidget(m_signInButton);
    form->addSpacing(12);
    auto *links = new QHBoxLayout;
    links->addWidget(m_registerButton);
    links->addStretch();
    links->addWidget(m_forgetBtn);
    form->addLayout(links);
    layout->addLayout(form);
    layout->addStretch();
    layout->addWidget(m_wechatButton, 0, Qt::AlignHCenter);
}

void QORSignInViewController::viewDidLoad()
{
    _customWidget();
    // The mobile number is first responder whenever the screen comes.
    setFieldFocusedAsItComes(m_userAccount);
    // Each lambda captures its own button, so the shared handler knows which one was tapped.
    for (QPushButton *button : {m_signInButton, m_wechatButton, m_forgetBtn, m_registerButton})
        connect(button, &QPushButton::clicked, this, [this, button] { _buttonClicked(button); });
    connect(m_dissmissButton, &QPushButton::clicked, this, [this] { dismiss(m_dissmissButton); });
    m_userAccount->setDelegate(this);
    m_userPassword->setDelegate(this);
    // A tap on the background ends editing.
    view()->installEventFilter(this);
}

void QORSignInViewController::_customWidget()
{
    // The glyph text is set again here on the dismiss button and on both row symbols.
    m_dissmissButton->setText(Fonts::glyph(0xE90B));
    m_cellPhoneSymbol->setText(Fonts::glyph(0xE913));
    m_lockSymbol->setText(Fonts::glyph(0xE911));
    for (TextField *field : {m_userAccount, m_userPassword}) {
        field->setPlaceholderColor(Qt::white);
        field->setTintColor(brandColor());
    }
}

void QORSignInViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // Checked each time the screen appears; it only warns, and signing in stays possible.
    if (!Reachability::isInternetReachable())
        HUD::showInfo(QStringLiteral("网络不给力"));
}

bool QORSignInViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view() && event->type() == QEvent::MouseButtonPress)
        endEditing(view());
    return ViewController::eventFilter(watched, event);
}

void QORSignInViewController::_buttonClicked(QPushButton *sender)
{
    endEditing(view());
    // The default case covers the register button and any button without a known tag: all of them
    // open sign-up.
    switch (ViewTags::tag(sender)) {
    case SignInTag: {
        QORValidate validate;
        // With ||, the password is checked only when the number passes, so the alert shows the
        // message of the first check that fails.
        if (!validate.validateCellPhoneNumber(m_userAccount->text())
            || !validate.validatePassword(m_userPassword->text())) {
            _presentAlertControllerWithAlertMessage(validate.validateMessage());
            return;
        }
        _signInRequest();
        break;
    }
    // Does nothing; the button is hidden anyway.
    case WechatTag:
        break;
    case ForgetTag:
        _forgotPassword();
        break;
    default:
        _signUp();
        break;
    }
}

void QORSignInViewController::_signUp()
{
    auto *signUp = new QORSignUpViewController;
    signUp->setType(1);
    presentViewController(signUp, true);
}

void QORSignInViewController::_forgotPassword()
{
    auto *recovery = new QORSignUpViewController;
    recovery->setType(2);
    QPointer<QORSignInViewController> self(this);
    // Recovery hands back the number and new password to fill the two fields; it does not sign in
    // by itself.
    recovery->setReturnInputCountAndPassword([self](const QString &count, const QString &password) {
        if (!self)
            return;
        self->m_userAccount->setText(count);
        self->m_userPassword->setText(password);
    });
    presentViewController(recovery, true);
}

void QORSignInViewController::dismiss(QObject *)
{
    endEditing(view());
    dismissViewController(true);
}

bool QORSignInViewController::textFieldShouldReturn(TextField *textField)
{
    // Return on the password field only closes the keyboard; return on the number field does
    // nothing more, and neither submits.
    if (textField->tag() == 2)
        endEditing(view());
    return true;
}

void QORSignInViewController::_signInRequest()
{
    // The spinner is dismissed only on success; both failure paths replace it with a message.
    HUD::show();
    QPointer<QORSignInViewController> self(this);
    QORHTTPSessionManager::defaultManager()->userSignInWithUserCount(
        m_userAccount->text(), m_userPassword->text(), storedOrNothing(LVUserSession::pushRegisterID()),
        storedOrNothing(LVUserSession::APNSDeviceToken()),
        [self, callback = m_signInSuccessCallBack](const QJsonValue &reply) {
            const QJsonValue datas = reply[QStringLiteral("datas")];
            // A success flag without an object in "datas" counts as a failure and shows the
            // server's message, or the fallback text.
            if (LVReply::isSuccess(reply) && datas.isObject()) {
                const QVariantMap record = datas.toObject().toVariantMap();
                if (self) {
                    self->_logInSuccessWithUserInformationDict(record);
                } else {   // the screen was closed while the request ran: the session counts all the same
                    giveRecordToCrashClient(record);
                    // Finishes the sign-in with the copied callback, since there is no screen left
                    // to close.
                    finishSignInWithoutScreen(record, callback);
                }
                // The spinner goes away only after the session has been stored, on both paths.
                HUD::dismiss();
            } else {
                HUD::showInfo(LVReply::message(reply, QStringLiteral("登陆失败,请稍后再试")));
            }
        },
        [](const HTTPError &) { HUD::showInfo(QStringLiteral("登陆失败,请稍后再试")); });
}

void QORSignInViewController::_logInSuccessWithUserInformationDict(const QVariantMap &information)
{
    // The record goes to the crash client and becomes the user session before the callback runs
    // and before the notification is posted.
    giveRecordToCrashClient(information);
    LVUserSession::addUserWithInformation(information);
    if (m_signInSuccessCallBack)
        m_signInSuccessCallBack();
    // Closes the sign-in screens, starting from this one, before the success notification goes
    // out.
    closeSignInScreens(this);
    NotificationCenter::defaultCenter().post(QStringLiteral("signInSuccess"));
}

void QORSignInViewController::_presentAlertControllerWithAlertMessage(const QString &message)
{
    auto *alert = AlertController::alertController(QStringLiteral("提示"), message);
    // The single action has no handler; the alert just closes.
    alert->addAction(QStringLiteral("知道了"), AlertAction::Style::Default, {});
    presentViewController(alert, true);
}
