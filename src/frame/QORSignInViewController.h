#pragma once

#include "platform/textfield.h"
#include "platform/viewcontroller.h"

#include <QJsonValue>
#include <QVariantMap>
#include <functional>

class QLabel;
class QPushButton;
namespace LVSignIn {
class Backdrop;
class FieldRow;
}

// Signs a photographer in with mobile number and password; leads to registration and to password recovery. A
// successful sign-in stores the user record, closes this screen and the landing under it together and posts
// "signInSuccess".
class QORSignInViewController : public ViewController, public TextFieldDelegate
{
    Q_OBJECT
public:
    // The buttons that send _buttonClicked() are told apart by their tags; any other tag registers.
    enum ButtonTag { SignInTag = 1, WechatTag = 2, ForgetTag = 3, RegisterTag = 4 };

    explicit QORSignInViewController(QObject *parent = nullptr);

    void setSignInSuccessCallBack(std::function<void()> callback) { m_signInSuccessCallBack = std::move(callback); }

    TextField *userAccount() const { return m_userAccount; }
    TextField *userPassword() const { return m_userPassword; }
    QWidget *accountBackView() const;
    QWidget *passwordBackView() const;
    QPushButton *signInButton() const { return m_signInButton; }
    QPushButton *wechatButton() const { return m_wechatButton; }
    QPushButton *forgetBtn() const { return m_forgetBtn; }
    QPushButton *dissmissButton() const { return m_dissmissButton; }

    bool textFieldShouldReturn(TextField *textField) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _customWidget();
    void _buttonClicked(QPushButton *sender);
    void _signUp();
    void _forgotPassword();
    void dismiss(QObject *sender);
    void _signInRequest();
    void _logInSuccessWithUserInformationDict(const QVariantMap &information);
    void _presentAlertControllerWithAlertMessage(const QString &message);

    std::function<void()> m_signInSuccessCallBack;
    LVSignIn::Backdrop *m_backdrop = nullptr;
    LVSignIn::FieldRow *m_accountRow = nullptr;
    LVSignIn::FieldRow *m_passwordRow = nullptr;
    TextField *m_userAccount = nullptr;
    TextField *m_userPassword = nullptr;
    QLabel *m_cellPhoneSymbol = nullptr;
    QLabel *m_lockSymbol = nullptr;
    QPushButton *m_signInButton = nullptr;
    QPushButton *m_wechatButton = nullptr;
    QPushButton *m_forgetBtn = nullptr;
    QPushButton *m_registerButton = nullptr;
    QPushButton *m_dissmissButton = nullptr;
};
