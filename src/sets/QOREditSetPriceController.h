#pragma once

#include "frame/LVViewController.h"
#include "platform/textfield.h"
#include "sets/LVSetModel.h"

#include <functional>

class QLabel;
class QPushButton;
class Switch;

// Edits a set's price (type 0, with the switch that hides the price from customers) or its deposit (any other type).
// The deposit may equal the price but never exceed it, and the price may not fall below the deposit. "保存" hands the
// typed text back with whether this was the price and whether the price is hidden; nothing is sent from here. Typed
// amounts are whole yuan: the field takes digits only, so what it shows is the amount that is saved. An amount the set
// already had shows as its row does, cents and all, and goes back as it is when left alone.
class QOREditSetPriceController : public LVViewController, public TextFieldDelegate
{
    Q_OBJECT
public:
    explicit QOREditSetPriceController(QObject *parent = nullptr);

    quint64 type = 0;
    LVSetModel model;
    std::function<void(const QString &amount, bool isPrice, bool hidePrice)> callback;

    TextField *textField() const { return m_textField; }
    Switch *priceSwitch() const { return m_priceSwitch; }
    QWidget *priceBackView() const { return m_priceBackView; }
    QLabel *tipLabel() const { return m_tipLabel; }
    QPushButton *bulbButton() const { return m_bulbButton; }
    QPushButton *priceBulbButton() const { return m_priceBulbButton; }

    static constexpr char32_t currencyGlyph = 0xE908;
    // Where the field stops taking digits; longer amounts than the save takes as typed are refused there.
    static constexpr int amountPositions = 17;
    static constexpr char32_t bulbGlyph = 0xE916;
    static QString priceHelpText();
    static QString depositHelpText();

    bool textFieldShouldChangeCharacters(TextField *field, int location, int length,
                                         const QString &replacement) override;

protected:
    void viewDidLoad() override;

private:
    bool isPriceEditor() const { return type == 0; }
    qint64 setId() const;
    void _customWidget();
    void _customNavigationItem();
    void _customTextField();
    void _customOtherWidget();
    void _showBulbView();
    void _anchorStatistics();
    void _save();
    void _refuse(const QString &message);

    TextField *m_textField = nullptr;
    QLabel *m_dollarSymbol = nullptr;
    QLabel *m_alertLabel = nullptr;
    QWidget *m_priceBackView = nullptr;
    Switch *m_priceSwitch = nullptr;
    QLabel *m_priceTipView = nullptr;
    QPushButton *m_priceBulbButton = nullptr;
    QLabel *m_tipLabel = nullptr;
    QPushButton *m_bulbButton = nullptr;
};
