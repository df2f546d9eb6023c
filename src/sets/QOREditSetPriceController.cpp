/*
 * Edits either a set's price (type 0) or its deposit (any other type). It builds a label, a
 * currency glyph and a digits-only field filled from model. The price editor adds a hide-price
 * switch and a help bulb; the deposit editor gets a tip line and its own bulb. Save turns the text
 * into cents, refuses malformed amounts, amounts under one yuan, or ones that cross the set's
 * other amount. It then hands back the raw text, whether this was the price and the switch state,
 * and pops. The help view opens once on its own per stored flag, and again from either bulb.
 */
#include "sets/QOREditSetPriceController.h"

#include "frame/LVAnchorStatistics.h"
#include "frame/LVGlobalHelper.h"
#include "frame/QORDescriptionView.h"
#include "orders/LVOrderFormEditors.h"
#include "platform/background.h"
#include "platform/buttons.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/money.h"
#include "platform/storyboard.h"
#include "platform/switch.h"
#include "platform/textfield.h"
#include "platform/window.h"
#include "sets/LVSetEditRules.h"
#include "sets/QOREditSetViewController.h"

#include <QLabel>
#include <QPushButton>

LUMVANE_REGISTER_SCENE("QOREditSet", "QOREditSetPriceController", QOREditSetPriceController);

namespace {

// Forwards to fillBackground.
void fill(QWidget *widget, const QColor &colour)
{
    fillBackground(widget, colour);
}

// The help button: a bulb at the end of the line that names the amount.
QPushButton *bulb(QWidget *parent, const QString &accessibleName)
{
    // The bulb is an icon-font glyph. It is 30 by 30 at the right edge and y 10, the same band as
    // the amount's label.
    auto *button = new QPushButton(Fonts::glyph(QOREditSetPriceController::bulbGlyph), parent);
    button->setFont(Fonts::icon(18));
    button->setAccessibleName(accessibleName);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;color:%1;}")
                              .arg(LVColors::brand.name()));
    button->setGeometry(Screen::width() - 45, 10, 30, 30);
    return button;
}

} // namespace

QOREditSetPriceController::QOREditSetPriceController(QObject *parent)
    : LVViewController(parent)
{
}

QString QOREditSetPriceController::priceHelpText()
{
    return QStringLiteral("为套系选择什么样的价格和定金完全由您决定。\n\n"
                          "您可以选择对客户显示价格，也可以选择隐藏价格，再跟客户协商决定。\n\n"
                          "客户预定之后支付之前，您也可以在订单中修改价格和定金。");
}

QString QOREditSetPriceController::depositHelpText()
{
    return QStringLiteral("为套系选择什么样的定金完全由您决定。\n\n"
                          "建议定金设置为套系价格的10%比较合理，如果希望收取全款，也可将定金设置为跟套系价格一样。"
                          "这样可直接跳过尾款支付环节。\n\n"
                          "定金收入在拍摄当天完成拍摄后即可提现。");
}

// The set id as an integer, read by LVSetEditRules::leadingInteger from model._id(). It is sent as
// "sid" with every statistic here.
qint64 QOREditSetPriceController::setId() const
{
    return LVSetEditRules::leadingInteger(model._id());
}

void QOREditSetPriceController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    _customWidget();
    // The flags are named after the other editor's amount; each guards this editor's own first popup.
    const QString flag = type == 1 ? QStringLiteral("isSetPriceShowTipView") : QStringLiteral("isSetDepositShowTipView");
    // The help shows first and the flag is stored as "YES" afterwards, so it opens automatically
    // only while that flag is unset.
    if (!LVGlobalHelper::isShowTipView(flag)) {
        _showBulbView();
        LVGlobalHelper::setUserDefaultsValue(QStringLiteral("YES"), flag);
    }
    // Hiding the price of a set that customers may already see is worth counting.
    if (isPriceEditor()) {
        NavigationController *navigation = navigationController();
        // Without a navigation controller the stack is empty and indexOf gives -1, so nothing is
        // connected.
        const QList<ViewController *> stack = navigation ? navigation->viewControllers() : QList<ViewController *>();
        const qsizetype here = stack.indexOf(this);
        // The screen directly below must be a QOREditSetViewController. At index 0 there is none
        // below, so editor stays null.
        auto *editor = here > 0 ? qobject_cast<QOREditSetViewController *>(stack.at(here - 1)) : nullptr;
        // The statistic is counted only when editing an existing set, not while one is being
        // created.
        if (editor && !editor->isCreateNewSet())
            QObject::connect(m_priceSwitch, &Switch::valueChanged, this, [this] { _anchorStatistics(); });
    }
}

void QOREditSetPriceController::_customWidget()
{
    setTitle(isPriceEditor() ? QStringLiteral("编辑价格") : QStringLiteral("编辑定金"));
    _customNavigationItem();
    _customTextField();
    _customOtherWidget();
}

void QOREditSetPriceController::_customNavigationItem()
{
    QPushButton *save = Buttons::text(QStringLiteral("保存"), LVColors::brand, 15, nullptr);
    save->setAccessibleName(QStringLiteral("保存"));
    save->setFixedSize(44, 44);
    QObject::connect(save, &QPushButton::clicked, this, [this] { _save(); });
    navigationItem()->setRightBarButtonItem(new BarButtonItem(save));
}

void QOREditSetPriceController::_customTextField()
{
    const int width = Screen::width();
    // The label shows "价格" or "定金" in gray on the screen background, above the field at y 45.
    m_alertLabel = new QLabel(isPriceEditor() ? QStringLiteral("价格") : QStringLiteral("定金"), view());
    m_alertLabel->setTextFormat(Qt::PlainText);
    m_alertLabel->setFont(Fonts::system(14));
    m_alertLabel->setStyleSheet(QStringLiteral("color:rgb(102,102,102);"));
    m_alertLabel->setGeometry(15, 10, width - 60, 30);
    fill(m_alertLabel, LVColors::screenBackground);

    m_dollarSymbol = new QLabel(Fonts::glyph(currencyGlyph), view());
    m_dollarSymbol->setTextFormat(Qt::PlainText);
    m_dollarSymbol->setFont(Fonts::icon(18));
    m_dollarSymbol->setAlignment(Qt::AlignCenter);
    m_dollarSymbol->setStyleSheet(QStringLiteral("color:%1;background:white;border:0.5px solid lightgray;")
                                      .arg(LVColors::brand.name()));
    m_dollarSymbol->setGeometry(15, 45, 45, 45);

    m_textField = new TextField(view());
    m_textField->setGeometry(60, 45, width - 75, 45);
    m_textField->setFont(Fonts::system(16));
    m_textField->setTextColor(LVColors::brand);
    m_textField->setTintColor(LVColors::brand);
    m_textField->setLeftInset(10);
    m_textField->setInputMethodHints(Qt::ImhDigitsOnly);
    m_textField->setDelegate(this);
    m_textField->setAccessibleName(isPriceEditor() ? QStringLiteral("价格") : QStringLiteral("定金"));
    m_textField->setStyleSheet(QStringLiteral("QLineEdit{background:white;border:0.5px solid lightgray;}"));
    // The amount as the set editor's row shows it, cents and all, so that saving it unchanged keeps it.
    const qint64 cents = isPriceEditor() ? model.price() : model.deposit();
    // Zero or a negative amount leaves the field empty.
    if (cents > 0)
        m_textField->setText(Money::yuan(cents));
}

// The field calls this before each edit. location and length are the range being replaced.
// LVOrderForm::amountFieldAccepts decides using the current text and the amountPositions cap of
// 17.
bool QOREditSetPriceController::textFieldShouldChangeCharacters(TextField *field, int location, int length,
                                                                const QString &replacement)
{
    // As a number pad: digits only, so that a typed or pasted "6999.50" never turns into a saved 6999.
    return LVOrderForm::amountFieldAccepts(field->text(), location, length, replacement, amountPositions);
}

void QOREditSetPriceController::_customOtherWidget()
{
    const int width = Screen::width();
    m_priceBackView = new QWidget(view());
    fill(m_priceBackView, Qt::white);
    m_priceBackView->setGeometry(15, 105, width - 30, 50);
    m_priceTipView = new QLabel(QStringLiteral("对客户隐藏价格（显示为价格面议）"), m_priceBackView);
    m_priceTipView->setTextFormat(Qt::PlainText);
    m_priceTipView->setFont(Fonts::system(14));
    m_priceTipView->setGeometry(10, 0, width - 110, 50);
    m_priceSwitch = new Switch(m_priceBackView);
    m_priceSwitch->setOnTintColor(LVColors::brand);
    m_priceSwitch->setScale(0.8);
    // The switch is scaled to 0.8, sits 10 in from the right end of the row (width - 30 wide) and
    // is centred in its 50-high band.
    m_priceSwitch->move(width - 30 - m_priceSwitch->width() - 10, (50 - m_priceSwitch->height()) / 2);
    m_priceSwitch->setAccessibleName(QStringLiteral("隐藏价格"));
    // Any non-zero hide flag turns the switch on.
    m_priceSwitch->setOn(model.is_hide_price() != 0);

    m_priceBulbButton = bulb(view(), QStringLiteral("如何设置价格？"));
    QObject::connect(m_priceBulbButton, &QPushButton::clicked, this, [this] { _showBulbView(); });

    // The tip at y 100 shares space with the price row at y 105, but only one of them is ever
    // visible.
    m_tipLabel = new QLabel(QStringLiteral("定金在客户预订时支付，不能高于套系价格"), view());
    m_tipLabel->setTextFormat(Qt::PlainText);
    m_tipLabel->setFont(Fonts::system(13));
    m_tipLabel->setStyleSheet(QStringLiteral("color:rgb(153,153,153);"));
    m_tipLabel->setGeometry(15, 100, width - 30, 30);
    m_bulbButton = bulb(view(), QStringLiteral("如何设置定金？"));
    QObject::connect(m_bulbButton, &QPushButton::clicked, this, [this] { _showBulbView(); });

    // All the widgets are built for both editors and only their visibility differs, so every
    // accessor returns a widget either way.
    const bool price = isPriceEditor();
    m_priceBackView->setVisible(price);
    m_priceTipView->setVisible(price);
    m_priceBulbButton->setVisible(price);
    m_tipLabel->setVisible(!price);
    m_bulbButton->setVisible(!price);
}

void QOREditSetPriceController::_showBulbView()
{
    // The keyboard is dismissed before the help view opens.
    m_textField->resignFirstResponder();
    LVAnchorStatistics::anchorStatistics(isPriceEditor() ? QStringLiteral("24002") : QStringLiteral("24003"),
                                         QVariantMap{{QStringLiteral("sid"), setId()}});
    // The help view is created with no parent and shown on its own. Its type, title and text
    // follow the editor.
    auto *help = new QORDescriptionView;
    help->setType(isPriceEditor() ? 4 : 5);
    help->setTitle(isPriceEditor() ? QStringLiteral("设置价格") : QStringLiteral("设置定金"));
    help->setDescriptionText(isPriceEditor() ? priceHelpText() : depositHelpText());
    help->show();
}

void QOREditSetPriceController::_anchorStatistics()
{
    LVAnchorStatistics::anchorStatistics(QStringLiteral("24001"), QVariantMap{{QStringLiteral("sid"), setId()}});
}

void QOREditSetPriceController::_refuse(const QString &message)
{
    // A single-button alert. It is used for the two refusals that compare the price and the
    // deposit.
    LVGlobalHelper::presentAlertControllerWithTitle(QStringLiteral("提示"), message, {QStringLiteral("知道了")});
}

void QOREditSetPriceController::_save()
{
    const QString text = m_textField->text();
    // Typed amounts are whole yuan; one the set already had may carry cents, which stay. Compared in cents with the
    // set's other amount. A number too large to be taken as typed, or one the cents cannot hold as written (the point
    // of "3280.50" left behind), is refused, not held at some other amount.
    const Money::Typed typed = Money::parseTyped(text);
    // Two cases are reported as a wrong amount: leadingIntegerFits failing, or parseTyped calling
    // the text malformed.
    if (!LVSetEditRules::leadingIntegerFits(text) || typed.error == Money::TypedError::Malformed) {
        HUD::showInfo(isPriceEditor() ? QStringLiteral("价格有误") : QStringLiteral("定金有误"));
        return;
    }
    // Any parse error other than Malformed is taken as 0 cents, so it is reported as a zero
    // amount.
    const qint64 cents = typed.error == Money::TypedError::None ? typed.cents : 0;
    // Anything under 100 cents (one yuan) counts as zero: a kept amount of 50 cents is refused as
    // "不能为0".
    if (cents < 100) {
        HUD::showInfo(isPriceEditor() ? QStringLiteral("价格不能为0") : QStringLiteral("定金不能为0"));
        return;
    }
    // The deposit may equal the price but not exceed it. With a price of 699900 cents, typing 7000
    // gives 700000 and is refused.
    if (!isPriceEditor() && cents > model.price()) {
        _refuse(QStringLiteral("抱歉，定金的价格不能高于当前套系价格（\uFFE5%1），请重新设定。")
                    .arg(Money::yuan(model.price())));
        return;
    }
    // A price below the current deposit is refused; an equal one passes.
    if (isPriceEditor() && cents < model.deposit()) {
        _refuse(QStringLiteral("抱歉，套系价格不能低于定金价格（\u00A5%1），请重新设定。")
                    .arg(Money::yuan(model.deposit())));
        return;
    }
    m_textField->resignFirstResponder();
    // The deposit editor hides the switch's row, not the switch: its state goes back all the same.
    const bool hidePrice = m_priceSwitch->isOn();
    // The raw text goes back, not the cents, so the caller parses the amount itself.
    if (callback)
        callback(text, isPriceEditor(), hidePrice);
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
