#pragma once

#include "platform/textfield.h"
#include "platform/viewcontroller.h"

#include <QJsonObject>
#include <QPointer>
#include <optional>

#include "platform/button.h"
class QLabel;

// "提现": the receiving account, the balance, and the amount to withdraw. The amount must be a plain amount of yuan
// with at most two decimals, above zero and within the balance that the form read from the server itself; it is sent
// once, as the photographer typed it (without surrounding blanks). Success clears the amount, presents the finish page
// and keeps the button off until the form shows again; "提现记录" opens the records.
class QORWithdrawalsViewController : public ViewController, public TextFieldDelegate
{
    Q_OBJECT
public:
    explicit QORWithdrawalsViewController(QObject *parent = nullptr);
    ~QORWithdrawalsViewController() override;

    // The balance handed over by the wallet, in cents, as the wallet shows it (none for an amount no count of cents
    // holds, shown as no number); shown only.
    std::optional<qint64> balance() const { return m_balance; }
    void setBalance(std::optional<qint64> cents) { m_balance = cents; }
    QJsonObject dataDict() const { return m_dataDict; }

    QLabel *countTypeLabel() const { return m_countTypeLabel; }
    TextField *countField() const { return m_countField; }
    TextField *amountFiled() const { return m_amountFiled; }
    Button *submitButton() const { return m_submitButton; }
    QLabel *balanceLabel() const { return m_balanceLabel; }

    void _pushToCheckRecordVC(bool popToWallet);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void _customWidget();
    void _loadData();
    void _processData(const QJsonObject &account);
    void _submit();
    void _pushToApplySuccessController();

    std::optional<qint64> m_balance = 0;
    QJsonObject m_dataDict;
    qint64 m_accountBalance = 0;   // from the form's own account reply; nothing can be withdrawn before it
    bool m_submitting = false;   // a withdrawal is on its way, or has gone out (m_sent)
    bool m_sent = false;         // one went out since the form last showed
    QPointer<QLabel> m_countTypeLabel;
    QPointer<TextField> m_countField;
    QPointer<TextField> m_amountFiled;
    QPointer<Button> m_submitButton;
    QPointer<QLabel> m_balanceLabel;
};
