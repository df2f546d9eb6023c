/*
 * Changes the signed-in user's password from three secure fields (old, new, new again) and a
 * submit button. loadView builds the form, viewDidLoad wires the return keys, the button and taps
 * on the background, and both the button and the last field's return key go through
 * _submitNewPassword. That checks the input locally, sends MD5 digests of the old and new
 * passwords, and pops the screen once the server accepts. m_submitting keeps it to one request at
 * a time and, after a success, to none.
 */
#include "frame/QORResetPasswordController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVGlobalHelper.h"
#include "frame/LVReplyHandlers.h"
#include "frame/LVSignInSupport.h"
#include "platform/buttons.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/navigationcontroller.h"
#include "platform/storyboard.h"

#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace LVSignIn;

// Registers this class as the scene named QORResetPasswordController of the LVSettingCenter
// storyboard.
LUMVANE_REGISTER_SCENE("LVSettingCenter", "QORResetPasswordController", QORResetPasswordController);

QORResetPasswordController::QORResetPasswordController(QObject *parent)
    : LVViewController(parent)
{
    setTitle(QStringLiteral("修改密码"));
    setHidesBottomBarWhenPushed(true);
}

void QORResetPasswordController::loadView()
{
    LVViewController::loadView();
    QWidget *root = view();
    auto makeField = [root](const QString &placeholder) {
        auto *field = new TextField(root);
        field->setPlaceholder(placeholder);
        field->setSecureTextEntry(true);
        // Every field, the old password included, takes at most 64 characters.
        field->setMaxLength(64);
        field->setFont(Fonts::system(15));
        field->setFixedHeight(44);
        return field;
    };
    m_oldPasswordField = makeField(QStringLiteral("请输入旧密码"));
    m_intputFiled = makeField(QStringLiteral("请输入新密码（不少于6位）"));
    m_ensureField = makeField(QStringLiteral("请再次输入新密码"));
    m_submitButton = Buttons::filled(QStringLiteral("确认修改"), brandColor(), 5, root);
    m_submitButton->setFixedHeight(44);

    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(15, 20, 15, 20);
    layout->setSpacing(10);
    layout->addWidget(m_oldPasswordField);
    layout->addSpacing(10);
    layout->addWidget(m_intputFiled);
    layout->addWidget(m_ensureField);
    layout->addSpacing(30);
    layout->addWidget(m_submitButton);
    layout->addStretch();
}

void QORResetPasswordController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    _customWidget();
    // The old password is first responder whenever the screen comes.
    setFieldFocusedAsItComes(m_oldPasswordField);
    // The controller is each field's delegate so that textFieldShouldReturn can move focus from
    // field to field.
    for (TextField *field : {m_oldPasswordField, m_intputFiled, m_ensureField})
        field->setDelegate(this);
    connect(m_submitButton, &QPushButton::clicked, this, [this] { _submitNewPassword(m_submitButton); });
    // Watching the root view lets eventFilter see presses on the background.
    view()->installEventFilter(this);
}

void QORResetPasswordController::_customWidget()
{
    for (TextField *field : {m_oldPasswordField, m_intputFiled, m_ensureField}) {
        // The text stands 15 pt in from the left edge, on the field's own white background.
        field->setStyleSheet(QStringLiteral("background:white;border-radius:2px;"));
        field->setLeftInset(15);
        field->setTintColor(brandColor());
        field->setTextColor(QColor(51, 51, 51));
        field->setPlaceholderColor(QColor(187, 187, 187));
    }
}

bool QORResetPasswordController::eventFilter(QObject *watched, QEvent *event)
{
    // Only presses delivered to the root itself end editing; a press on a field or on the button
    // goes to that widget instead.
    if (watched == view() && event->type() == QEvent::MouseButtonPress)
        endEditing(view());
    // The event is never consumed here; the base class still decides.
    return LVViewController::eventFilter(watched, event);
}

bool QORResetPasswordController::textFieldShouldReturn(TextField *textField)
{
    // Return walks old, new, confirm; on the confirm field it closes the keyboard and submits, as
    // the button does.
    if (textField == m_oldPasswordField) {
        m_intputFiled->becomeFirstResponder();
    } else if (textField == m_intputFiled) {
        m_ensureField->becomeFirstResponder();
    } else {
        endEditing(view());
        _submitNewPassword(textField);
    }
    return true;
}

// Checks run in order and the first failure wins; a null QString means the input passes.
QString QORResetPasswordController::_valiedteNewPassWord() const
{
    if (m_oldPasswordField->text().isEmpty())
        return QStringLiteral("请输入旧密码");
    // Equality is checked before length: new "abc" with confirm "abcd" reports the mismatch, while
    // "12345" twice passes it and fails on length with 密码长度不能少于6位.
    if (m_intputFiled->text() != m_ensureField->text())
        return QStringLiteral("两次密码不一致");
    if (m_intputFiled->text().size() < 6)
        return QStringLiteral("密码长度不能少于6位");
    return QString();
}

void QORResetPasswordController::_submitNewPassword(QObject *)
{
    const QString problem = _valiedteNewPassWord();
    // isNull, not isEmpty, tells success apart, since the passing case is a default-constructed
    // QString.
    if (!problem.isNull()) {
        HUD::showInfo(problem);
        return;
    }
    endEditing(view());
    // One change per tap: nothing more is sent while it is on its way, nor once it was taken and the screen goes.
    if (m_submitting)
        return;
    m_submitting = true;
    QPointer<QORResetPasswordController> self(this);
    // The confirm field's text is sent as the new password; validation has already made it equal
    // to the new field.
    QORHTTPSessionManager::defaultManager()->modifyUserPasswordWithOldpwd(
        LVGlobalHelper::md5(m_oldPasswordField->text()), LVGlobalHelper::md5(m_ensureField->text()),
        [self](const QJsonValue &reply) {
            // Only a failure clears m_submitting so the user can try again; after a success it
            // stays set, so nothing more is sent.
            if (!LVReply::isSuccess(reply)) {
                // The screen may have been popped and destroyed while the request ran; the guard
                // keeps the reply from touching it.
                if (self)
                    self->m_submitting = false;
                HUD::showInfo(LVReply::message(reply, QStringLiteral("网络不给力")));
                return;
            }
            HUD::showInfo(QStringLiteral("修改成功"));
            // With no navigation controller the screen stays, but m_submitting is still set, so
            // further taps send nothing.
            if (self && self->navigationController())
                self->navigationController()->popViewController(true);
        },
        [self](const HTTPError &) {
            // A transport error frees the form for another try, like a refused change does.
            if (self)
                self->m_submitting = false;
            HUD::showInfo(QStringLiteral("网络不给力"));
        });
}
