#pragma once

#include "platform/textfield.h"
#include "platform/viewcontroller.h"

#include <QPointer>
#include <QVariantMap>
#include <functional>

class QLabel;
class QPushButton;
class Timer;
namespace LVSignIn {
class Backdrop;
class FieldRow;
}

// Registration of a new account (type 1) and recovery of a forgotten password (type 2): mobile number, an SMS code
// (with a 60-second countdown before another can be asked) and a password. Registration signs the new user in at
// once; recovery sets a new password and returns to the sign-in screen.
class QORSignUpViewController : public ViewController, public TextFieldDelegate
{
    Q_OBJECT
public:
    static constexpr int countdownSeconds = 60;

    explicit QORSignUpViewController(QObject *parent = nullptr);
    using ViewController::dismissViewController;

    qint64 type() const { return m_type; }
    void setType(qint64 type) { m_type = type; }
    // The tag of the identity picked on the landing; 0 when none was picked.
    qint64 identity() const { return m_identity; }
    void setIdentity(qint64 identity) { m_identity = identity; }
    void setReturnInputCountAndPassword(std::function<void(const QString &, const QString &)> callback)
    {
        m_returnInputCountAndPassword = std::move(callback);
    }
    void setSignInSuccessCallBack(std::function<void()> callback) { m_signInSuccessCallBack = std::move(callback); }

    TextField *userCountField() const { return m_userCountField; }
    TextField *identifyCodeField() const { return m_identifyCodeField; }
    TextField *userPasswordField() const { return m_userPasswordField; }
    QPushButton *getIdentifyCodeBtn() const { return m_getIdentifyCodeBtn; }
    QPushButton *signUpButton() const { return m_signUpButton; }
    QPushButton *securityEnterBtn() const { return m_securityEnterBtn; }
    QPushButton *backButton() const { return m_backButton; }
    QPushButton *userPolicy() const { return m_userPolicy; }
    bool isCountingDown() const;

    bool textFieldShouldReturn(TextField *textField) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _customWidget();
    // The buttons' actions.
    void getIdentifyCodeBtnClicked(QObject *sender);
    void signUpBtnClicked(QObject *sender);
    void securityEnter(QObject *sender);
    void dismissViewController(QObject *sender);
    void _loadUserAgreement(QObject *sender);

    void _requestIdentifyCode();
    void _startTimer();
    void _timing();
    void _resetTimerAndGetIdentifyCodeBtnToInitialState();
    QString _validate() const;
    void _signUpRequest();
    void _signUpSuccess();
    void _autoSignIn();
    void _logInSuccessWithUserInformationDict(const QVariantMap &information);
    void _findPassword();
    void _presentAlertControllerWithAlertMessage(const QString &message);

    qint64 m_type = 1;
    qint64 m_identity = 0;
    std::function<void(const QString &, const QString &)> m_returnInputCountAndPassword;
    std::function<void()> m_signInSuccessCallBack;
    QPointer<Timer> m_timer;
    qint64 m_currentTime = 0;

    LVSignIn::Backdrop *m_backdrop = nullptr;
    QLabel *m_titleLabel = nullptr;
    TextField *m_userCountField = nullptr;
    TextField *m_identifyCodeField = nullptr;
    TextField *m_userPasswordField = nullptr;
    QLabel *m_phoneSymbolLabel = nullptr;
    QLabel *m_codeSymbolLabel = nullptr;
    QLabel *m_passwordSymbolLabel = nullptr;
    QPushButton *m_getIdentifyCodeBtn = nullptr;
    QPushButton *m_signUpButton = nullptr;
    QPushButton *m_securityEnterBtn = nullptr;
    QPushButton *m_backButton = nullptr;
    QPushButton *m_userPolicy = nullptr;
    bool m_submitting = false;   // a registration or a new password is on its way, or was taken
};
