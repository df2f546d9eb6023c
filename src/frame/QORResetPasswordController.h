#pragma once

#include "frame/LVViewController.h"
#include "platform/textfield.h"

class QPushButton;

// Changes the signed-in photographer's password: the old one, the new one and the new one again. A scene of the
// settings storyboard, pushed on a navigation stack; it pops itself after a successful change.
class QORResetPasswordController : public LVViewController, public TextFieldDelegate
{
    Q_OBJECT
public:
    explicit QORResetPasswordController(QObject *parent = nullptr);

    TextField *oldPasswordField() const { return m_oldPasswordField; }
    TextField *intputFiled() const { return m_intputFiled; }
    TextField *ensureField() const { return m_ensureField; }
    QPushButton *submitButton() const { return m_submitButton; }

    bool textFieldShouldReturn(TextField *textField) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _customWidget();
    void _submitNewPassword(QObject *sender);
    QString _valiedteNewPassWord() const;

    TextField *m_oldPasswordField = nullptr;
    TextField *m_intputFiled = nullptr;
    TextField *m_ensureField = nullptr;
    QPushButton *m_submitButton = nullptr;
    bool m_submitting = false;   // a change is on its way, or was taken
};
