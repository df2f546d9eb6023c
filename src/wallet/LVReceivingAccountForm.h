#pragma once

#include "api/QORHTTPSessionManager.h"
#include "platform/textfield.h"
#include "platform/viewcontroller.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <functional>

#include "platform/button.h"

// The form of one kind of receiving account ("支付宝", "银行卡", "微信"): its fields loaded from the account, checked
// and saved with the kind. The saved texts are trimmed; nothing of them is logged. A save leaves the form, and the
// receiving-account page under it, so that the photographer lands where the account was asked for.
class LVReceivingAccountForm : public ViewController, public TextFieldDelegate
{
    Q_OBJECT
public:
    struct FieldSpec
    {
        QString key;           // the account field it edits
        QString title;         // shown before the field
        QString placeholder;   // also the field's accessible name
        // The field whose value decides this one's (the card number, for the bank guessed from it): once the person
        // has edited that field, the account's value of this one belongs to another number and never replaces what
        // the form shows.
        QString goesWith = {};
    };

    QList<TextField *> fields() const;
    TextField *field(const QString &key) const;
    Button *commitButton() const { return m_commitButton; }
    QString kind() const { return m_kind; }
    // Whether the account request has answered (its fields are then what the server holds, or empty).
    bool hasLoaded() const { return m_loaded; }

    // TextFieldDelegate
    bool textFieldShouldReturn(TextField *field) override;

protected:
    LVReceivingAccountForm(const QString &title, const QString &kind, const QList<FieldSpec> &specs,
                           qreal buttonRadius, QObject *parent);

    void loadView() override;
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    // The request that loads the form's fields.
    virtual void requestAccount(SuccessHandler success, FailedHandler failure) = 0;
    // The form's own checks of complete fields: the message that refuses them, or empty.
    virtual QString formatError() const { return {}; }
    // The text sent for a field.
    virtual QString sentText(const QString &key, const QString &typed) const;

private:
    void _customWidget();
    void _loadData();
    void _processData(const QJsonObject &account);
    // Whether the person has made the field's value: typed it, or edited the field it goes with.
    bool _isTheUsersValue(qsizetype index) const;
    void _submit();
    void _switchPop();

    QString m_title;
    QString m_kind;
    QList<FieldSpec> m_specs;
    qreal m_buttonRadius;
    QList<QPointer<TextField>> m_fields;
    QPointer<Button> m_commitButton;
    bool m_saving = false;
    bool m_loaded = false;
};
