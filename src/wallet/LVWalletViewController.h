#pragma once

#include "platform/viewcontroller.h"

#include <QJsonObject>
#include <QPointer>
#include <optional>

#include "platform/button.h"
class QLabel;

// "我的钱包": the balance, the part that can be withdrawn now and the offline income; the state of the real-name
// verification and of the receiving account, each row opening its screen; the withdraw button, which lets the
// photographer through to the withdrawal form only when both are in order and says why otherwise; the trades list and
// the help popup. The page reloads every time it appears.
class LVWalletViewController : public ViewController
{
    Q_OBJECT
public:
    explicit LVWalletViewController(QObject *parent = nullptr);

    // The check state handed to the real-name screen: -1 rejected, 0 not verified, 1 verified.
    int cheakState() const { return m_cheakState; }
    // The last account status ("account_balance", "is_verify", "withdraw_type"); nothing before the first reply.
    std::optional<QJsonObject> dataDict() const { return m_dataDict; }

    QLabel *accountBalanceLabel() const { return m_accountBalance; }
    QLabel *newFinishIncomeLabel() const { return m_newFinishIncome; }
    QLabel *offlineIncomeLabel() const { return m_offlineIncome; }
    QLabel *realNameStateLabel() const { return m_realNameState; }
    QLabel *paymentAccountStateLabel() const { return m_paymentAccountState; }
    QWidget *realNameView() const { return m_realNameView; }
    QWidget *paymentAccountView() const { return m_paymentAccountView; }
    Button *withdrawalButton() const { return m_withdrawalButton; }

    static QString helpText();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void setViewStyle();
    void _loadData();
    void _fillData(const QJsonObject &status);
    void _fillAmounts(const QJsonObject &amounts);
    void withdrawals();
    void handlePaymentAccuntTap();
    void handleRealNameTap();
    void clickRightButton();
    void _help();
    void pushPaymentAccountPage(const char *guideFlag);

    int m_cheakState = 0;
    std::optional<QJsonObject> m_dataDict;
    QPointer<QLabel> m_accountBalance;
    QPointer<QLabel> m_newFinishIncome;
    QPointer<QLabel> m_offlineIncome;
    QPointer<QLabel> m_realNameState;
    QPointer<QLabel> m_paymentAccountState;
    QPointer<QWidget> m_realNameView;
    QPointer<QWidget> m_paymentAccountView;
    QPointer<Button> m_withdrawalButton;
};
