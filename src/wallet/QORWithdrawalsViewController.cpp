/*
 * Runs the withdrawal form. On load it shows a spinner and fetches the account, whose kind, number
 * and balance fill the form; submitting checks the typed amount against that balance and sends it.
 * A success presents the finish page, whose popAction either pushes the records list (where back
 * then goes to the wallet) or pops the form. The bar's records button pushes the list with back
 * returning to the form. m_submitting keeps one request in flight, and m_sent keeps the form
 * locked until it appears again.
 */
#include "wallet/QORWithdrawalsViewController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVReplyHandlers.h"
#include "platform/background.h"
#include "platform/button.h"
#include "platform/endeditingpage.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/labels.h"
#include "platform/money.h"
#include "platform/navigationcontroller.h"
#include "platform/window.h"
#include "wallet/LVWalletRules.h"
#include "wallet/LVWalletWidgets.h"
#include "wallet/QORApplyCashOutFinishController.h"
#include "wallet/QORWithdrawalsRecordController.h"

#include <QLabel>

using namespace LVWalletWidgets;

namespace {

const QString kNetworkFailure = QStringLiteral("网络不给力");

} // namespace

QORWithdrawalsViewController::QORWithdrawalsViewController(QObject *parent) : ViewController(parent)
{
}

QORWithdrawalsViewController::~QORWithdrawalsViewController() = default;

void QORWithdrawalsViewController::loadView()
{
    setView(new EndEditingPage);
}

void QORWithdrawalsViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setTitle(QStringLiteral("提现"));
    HUD::show();
    _customWidget();
    _loadData();
}

void QORWithdrawalsViewController::_customWidget()
{
    QWidget *page = view();
    fillBackground(page, background);
    const int width = Screen::width();

    auto *records = new Button;
    records->setTitle(QStringLiteral("提现记录"));
    records->setFont(Fonts::system(14));
    records->setTitleColor(helpOrange);
    // Sized to its title, with the bar's usual margin at the right edge.
    records->setTitleAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    records->setMinimumWidth(records->sizeHint().width() + 12);
    // From the form, the list's back returns here, so popToWallet is false.
    connect(records, &QAbstractButton::clicked, this, [this] { _pushToCheckRecordVC(false); });
    navigationItem()->setRightBarButtonItem(new BarButtonItem(records));

    // The panel behind the fields shows through as the hairline between them.
    auto *backView = new QWidget(page);
    fillBackground(backView, separator);
    // Worked: rows at y 0 and y 49, each 48 high, fill 0–48 and 49–97 of the 97-high panel,
    // leaving the line at y 48 in the separator colour.
    backView->setGeometry(0, 15, width, 97);
    const auto row = [&](int y) {
        auto *r = new QWidget(backView);
        fillBackground(r, Qt::white);
        r->setGeometry(0, y, width, 48);
        return r;
    };
    QWidget *accountRow = row(0);
    m_countTypeLabel = Labels::make(accountRow, QStringLiteral("收款账户"), Fonts::system(15), QColor(51, 51, 51));
    m_countTypeLabel->setGeometry(15, 0, 95, 48);
    m_countField = new TextField(accountRow);
    // Read-only: the account comes from the server and is only shown here.
    m_countField->setReadOnly(true);
    m_countField->setFrame(false);
    m_countField->setFont(Fonts::system(15));
    m_countField->setAccessibleName(QStringLiteral("收款账号"));
    m_countField->setGeometry(110, 4, width - 125, 40);

    QWidget *amountRow = row(49);
    Labels::make(amountRow, QStringLiteral("提现金额"), Fonts::system(15), QColor(51, 51, 51))
        ->setGeometry(15, 0, 95, 48);
    m_amountFiled = new TextField(amountRow);
    m_amountFiled->setPlaceholder(QStringLiteral("请输入提现金额"));
    m_amountFiled->setFrame(false);
    m_amountFiled->setFont(Fonts::system(15));
    // Only a hint for the keyboard; the text is still checked by Money::parseTyped on submit.
    m_amountFiled->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_amountFiled->setDelegate(this);
    m_amountFiled->setGeometry(110, 4, width - 125, 40);

    m_balanceLabel =
        Labels::make(page, QStringLiteral("可提现余额：%1元").arg(m_balance ? Money::display(*m_balance) : QString()), Fonts::system(13), grey);
    m_balanceLabel->setGeometry(15, 118, width - 30, 24);

    m_submitButton = filledButton(page, QStringLiteral("确认提现"), brand, 5);
    m_submitButton->setGeometry(15, 172, width - 30, 44);
    connect(m_submitButton, &QAbstractButton::clicked, this, &QORWithdrawalsViewController::_submit);
}

void QORWithdrawalsViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Shown again after a withdrawal went out: a new one may be entered.
    if (m_sent && m_submitButton) {
        m_sent = false;
        m_submitting = false;
        m_submitButton->setEnabled(true);
    }
}

void QORWithdrawalsViewController::viewDidDisappear(bool animated)
{
    ViewController::viewDidDisappear(animated);
    // Guarded so that leaving the page ends a spinner still running from the load, and dismisses
    // nothing when no spinner is up.
    if (HUD::isSpinning())
        HUD::dismiss();
}

void QORWithdrawalsViewController::_loadData()
{
    QPointer<QORWithdrawalsViewController> self(this);
    QORHTTPSessionManager::defaultManager()->requestCashingOutCountStatusSuccessHandler(
        [self](const QJsonValue &reply) {
            // Dismissed before the self check, so the spinner ends even when the page is already
            // gone.
            HUD::dismiss();
            if (!self)
                return;
            if (LVReply::isSuccess(reply))
                self->_processData(reply[QStringLiteral("datas")].toObject());
            else
                HUD::showInfo(LVReply::message(reply, kNetworkFailure));
        },
        [self](const HTTPError &) {
            HUD::dismiss();
            if (self)
                HUD::showInfo(kNetworkFailure);
        });
}

void QORWithdrawalsViewController::_processData(const QJsonObject &account)
{
    m_dataDict = account;
    // This balance is what _submit compares the typed amount with.
    m_accountBalance = Money::fromJsonOrZero(account.value(QStringLiteral("account_balance")));
    const qint64 kind = LVWalletRules::integer(account.value(QStringLiteral("withdraw_type")));
    const auto show = [this, &account](const char *key, const QString &kindText) {
        m_countField->setText(LVWalletRules::text(account.value(QLatin1String(key))));
        m_countTypeLabel->setText(kindText);
    };
    // Kinds other than 1, 2 and 3 leave the row as built: the label reads 收款账户 and the field stays
    // empty.
    if (kind == 1)
        show("alipay_account", QStringLiteral("支付宝账户"));
    else if (kind == 2)
        show("wx", QStringLiteral("微信账户"));
    else if (kind == 3)
        show("bank_card", QStringLiteral("银行卡账户"));
}

void QORWithdrawalsViewController::_submit()
{
    // Editing ends before anything else, even when a request is already running.
    endEditing(view());
    // A second tap while a request runs, or after one was sent, is dropped here.
    if (m_submitting)
        return;
    const Money::Typed amount = Money::parseTyped(m_amountFiled->text());
    if (amount.error == Money::TypedError::Missing) {
        HUD::showInfo(QStringLiteral("请输入提现金额"));
        return;
    }
    if (amount.error == Money::TypedError::Malformed) {
        HUD::showInfo(QStringLiteral("请输入正确的提现金额"));
        return;
    }
    // An amount equal to the balance passes: with a balance of 1000 cents, 10.00 goes through and
    // 10.01 shows 余额不足.
    if (amount.cents > m_accountBalance) {
        HUD::showInfo(QStringLiteral("余额不足"));
        return;
    }
    // No spinner while it runs; the disabled button keeps it to one request.
    m_submitting = true;
    m_submitButton->setEnabled(false);
    QPointer<QORWithdrawalsViewController> self(this);
    // The parsed text is what gets sent, not the cent value.
    QORHTTPSessionManager::defaultManager()->startedCashingOutRequestWithAmount(
        amount.text,
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            if (LVReply::isSuccess(reply)) {
                // Sent: the form sends nothing more until it shows again, not even while the finish page comes up.
                self->m_sent = true;
                // Success leaves m_submitting true and the button disabled; only viewWillAppear
                // undoes that, through m_sent.
                self->m_amountFiled->clear();
                self->_pushToApplySuccessController();
                return;
            }
            // A rejected or failed request unlocks the form at once so the user can retry.
            self->m_submitting = false;
            self->m_submitButton->setEnabled(true);
            HUD::showInfo(LVReply::message(reply, kNetworkFailure));
        },
        [self](const HTTPError &) {
            if (!self)
                return;
            self->m_submitting = false;
            self->m_submitButton->setEnabled(true);
            HUD::showInfo(kNetworkFailure);
        });
}

void QORWithdrawalsViewController::_pushToApplySuccessController()
{
    auto *finish = new QORApplyCashOutFinishController;
    QPointer<QORWithdrawalsViewController> self(this);
    // The second flag is not used. checkRecords opens the list with popToWallet true, so its back
    // skips this form; otherwise the form itself is popped.
    finish->popAction = [self](bool checkRecords, bool) {
        if (!self)
            return;
        if (checkRecords) {
            self->_pushToCheckRecordVC(true);
        } else if (NavigationController *navigation = self->navigationController()) {
            navigation->popViewController(true);
        }
    };
    // Presented rather than pushed, so the form stays under it in the navigation stack.
    presentViewController(finish, true);
}

void QORWithdrawalsViewController::_pushToCheckRecordVC(bool popToWallet)
{
    auto *records = new QORWithdrawalsRecordController;
    records->setPopToWalletController(popToWallet);
    // Without a navigation controller nothing takes the new controller, so it is deleted.
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(records, true);
    else
        delete records;
}
