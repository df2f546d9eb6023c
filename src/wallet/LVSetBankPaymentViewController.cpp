/*
 * Bank card form with three fields, card number, bank and holder, saved with kind "3" and a corner
 * radius of 5. The card field drives the bank field. A character typed onto eight held characters
 * guesses the bank from the "bank" table. Deleting all of the number, or clearing it, empties the
 * bank. Because the bank spec goes with the card number, a loaded account never replaces a guessed
 * bank. The card number must pass isCardNumber and is sent through cardNumberDigits; the other
 * fields are sent trimmed.
 */
#include "wallet/LVSetBankPaymentViewController.h"

#include "platform/bundle.h"
#include "wallet/LVWalletRules.h"

namespace {
const QString kCard = QStringLiteral("bank_card");
const QString kBank = QStringLiteral("bank_name");
} // namespace

LVSetBankPaymentViewController::LVSetBankPaymentViewController(QObject *parent)
    : LVReceivingAccountForm(QStringLiteral("银行卡"), QStringLiteral("3"),
                             {{kCard, QStringLiteral("卡号"), QStringLiteral("请输入银行卡号")},
                              {kBank, QStringLiteral("开户银行"), QStringLiteral("请输入开户银行"), kCard},
                              {QStringLiteral("card_name"), QStringLiteral("持卡人"), QStringLiteral("请输入持卡人姓名")}},
                             5, parent)
{
}

void LVSetBankPaymentViewController::viewDidLoad()
{
    // The table is loaded before the base builds the fields and starts the request, so it is in
    // place before any typing.
    _loadBankNameDict();
    LVReceivingAccountForm::viewDidLoad();
    // Only after the base's viewDidLoad does field() find the card field.
    field(kCard)->setClearButtonShown(true);
}

void LVSetBankPaymentViewController::_loadBankNameDict()
{
    m_bankNameDict = Bundle::propertyListForResource(QStringLiteral("bank")).toMap();
}

void LVSetBankPaymentViewController::requestAccount(SuccessHandler success, FailedHandler failure)
{
    QORHTTPSessionManager::defaultManager()->requestBankReceivableCountInfomationSuccessHandler(std::move(success),
                                                                                                std::move(failure));
}

QString LVSetBankPaymentViewController::formatError() const
{
    if (!LVWalletRules::isCardNumber(field(kCard)->text()))
        return QStringLiteral("请输入正确的银行卡号");
    return {};
}

QString LVSetBankPaymentViewController::sentText(const QString &key, const QString &typed) const
{
    if (key == kCard)
        return LVWalletRules::cardNumberDigits(typed);
    return LVReceivingAccountForm::sentText(key, typed);
}

bool LVSetBankPaymentViewController::textFieldShouldChangeCharacters(TextField *textField, int, int length,
                                                                     const QString &replacement)
{
    // Other fields pass unchanged. An empty table, one missing or unreadable, turns the guessing
    // off.
    if (textField != field(kCard) || m_bankNameDict.isEmpty())
        return true;
    TextField *bank = field(kBank);
    const QString held = textField->text();
    // An empty replacement is a deletion of length characters. Example: deleting one character
    // from "6" leaves 0, so the bank is cleared.
    if (replacement.isEmpty()) {
        // Deleting what is left of the number forgets its bank.
        if (held.size() - length <= 0)
            bank->setText(QString());
    } else if (held.size() == 8) {
        // The guess reads the eight characters held; the one being typed plays no part.
        bank->setText(LVWalletRules::bankNameForCardPrefix(m_bankNameDict, held));
    }
    return true;
}

bool LVSetBankPaymentViewController::textFieldShouldClear(TextField *textField)
{
    // The clear button empties the bank along with the number.
    if (textField == field(kCard))
        field(kBank)->setText(QString());
    return true;
}
