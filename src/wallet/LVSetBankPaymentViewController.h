#pragma once

#include "wallet/LVReceivingAccountForm.h"

#include <QVariantMap>

// "银行卡": card number, bank and holder. The bank is guessed from the card number's first digits as the photographer
// types (the table "bank.plist"); a card number is 12 to 19 digits and is sent without its spaces.
class LVSetBankPaymentViewController : public LVReceivingAccountForm
{
    Q_OBJECT
public:
    explicit LVSetBankPaymentViewController(QObject *parent = nullptr);

    QVariantMap bankNameDict() const { return m_bankNameDict; }

    // TextFieldDelegate
    bool textFieldShouldChangeCharacters(TextField *field, int location, int length,
                                         const QString &replacement) override;
    bool textFieldShouldClear(TextField *field) override;

protected:
    void viewDidLoad() override;
    void requestAccount(SuccessHandler success, FailedHandler failure) override;
    QString formatError() const override;
    QString sentText(const QString &key, const QString &typed) const override;

private:
    void _loadBankNameDict();
    QVariantMap m_bankNameDict;
};
