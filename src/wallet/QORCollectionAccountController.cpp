/*
 * Shows the receiving account in a tappable row (its kind over its number), with a button below
 * that changes the payment method. The widgets are built once in viewDidLoad. Each viewWillAppear
 * requests the account again, and the "datas" object of a successful reply is kept in m_dataDict
 * and fills the labels. withdraw_type drives both the labels and the row tap: 1 is handled as
 * Alipay and 3 as a bank card, while any other value leaves the labels as they were and makes the
 * tap push nothing. The change button offers both forms, whatever the current kind.
 */
#include "wallet/QORCollectionAccountController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVReplyHandlers.h"
#include "platform/alert.h"
#include "platform/background.h"
#include "platform/button.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/labels.h"
#include "platform/navigationcontroller.h"
#include "platform/taprecognizer.h"
#include "platform/window.h"
#include "wallet/LVSetAlipayViewController.h"
#include "wallet/LVSetBankPaymentViewController.h"
#include "wallet/LVWalletRules.h"
#include "wallet/LVWalletWidgets.h"

#include <QLabel>

using namespace LVWalletWidgets;

QORCollectionAccountController::QORCollectionAccountController(QObject *parent) : ViewController(parent)
{
}

void QORCollectionAccountController::viewDidLoad()
{
    ViewController::viewDidLoad();
    _customWidget();
}

void QORCollectionAccountController::_customWidget()
{
    setTitle(QStringLiteral("收款账户"));
    QWidget *page = view();
    // The page's background comes from the palette's Window colour, which Qt paints because
    // autoFillBackground is on.
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, background);
    page->setPalette(palette);
    const int width = Screen::width();

    m_accountRow = new QWidget(page);
    fillBackground(m_accountRow, Qt::white);
    m_accountRow->setAccessibleName(QStringLiteral("编辑收款账户"));
    m_accountRow->setGeometry(0, 15, width, 64);
    // Both labels start empty until a reply fills them; width - 60 keeps them clear of the arrow
    // glyph placed at width - 30.
    m_typeTipLabel = Labels::make(m_accountRow, QString(), Fonts::system(16), QColor(51, 51, 51));
    m_typeTipLabel->setGeometry(15, 10, width - 60, 24);
    m_countLabel = Labels::make(m_accountRow, QString(), Fonts::system(14), grey);
    m_countLabel->setGeometry(15, 34, width - 60, 20);
    Labels::glyph(m_accountRow, arrowGlyph, 16, QColor(199, 199, 204), Qt::AlignCenter)
        ->setGeometry(width - 30, 0, 20, 64);
    // A tap anywhere on the row calls editCount.
    connect(new TapRecognizer(m_accountRow), &TapRecognizer::tapped, this, &QORCollectionAccountController::editCount);

    m_changeButton = filledButton(page, QStringLiteral("更换收款方式"), brand, 5);
    m_changeButton->setGeometry(15, 119, width - 30, 44);
    connect(m_changeButton, &QAbstractButton::clicked, this, &QORCollectionAccountController::exchangePaymentMethod);
}

void QORCollectionAccountController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // The account reloads on every appearance, so coming back from an edit form shows what the
    // server now holds.
    _loadData();
}

void QORCollectionAccountController::_loadData()
{
    // The QPointer lets both callbacks notice that the controller was destroyed before the reply
    // came, and then do nothing.
    QPointer<QORCollectionAccountController> self(this);
    QORHTTPSessionManager::defaultManager()->requestReceivableCountInfomationSuccessHandler(
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            // A refused reply shows LVReply::message of that reply, with 网络不给力 given as the
            // default text, which is the same text a failed request shows.
            if (LVReply::isSuccess(reply))
                self->_processData(reply[QStringLiteral("datas")].toObject());
            else
                HUD::showInfo(LVReply::message(reply, QStringLiteral("网络不给力")));
        },
        [self](const HTTPError &) {
            if (self)
                HUD::showInfo(QStringLiteral("网络不给力"));
        });
}

void QORCollectionAccountController::_processData(const QJsonObject &account)
{
    // The whole object is kept so that editCount can read withdraw_type later without another
    // request.
    m_dataDict = account;
    const qint64 kind = LVWalletRules::integer(account.value(QStringLiteral("withdraw_type")));
    // For example, withdraw_type 1 shows the Alipay heading over alipay_account, while
    // withdraw_type 2 changes neither label.
    if (kind == 1) {
        m_typeTipLabel->setText(QStringLiteral("支付宝账户"));
        m_countLabel->setText(LVWalletRules::text(account.value(QStringLiteral("alipay_account"))));
    } else if (kind == 3) {
        m_typeTipLabel->setText(QStringLiteral("银行卡账户"));
        m_countLabel->setText(LVWalletRules::text(account.value(QStringLiteral("bank_card"))));
    }
}

void QORCollectionAccountController::editCount()
{
    // With no navigation controller the tap does nothing.
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    // The form follows the kind last loaded, so a tap before any reply depends on the empty
    // m_dataDict.
    const qint64 kind = LVWalletRules::integer(m_dataDict.value(QStringLiteral("withdraw_type")));
    if (kind == 1)
        navigation->pushViewController(new LVSetAlipayViewController, true);
    else if (kind == 3)
        navigation->pushViewController(new LVSetBankPaymentViewController, true);
}

void QORCollectionAccountController::exchangePaymentMethod()
{
    QPointer<QORCollectionAccountController> self(this);
    // When the action runs, push checks that the controller still exists and still has a
    // navigation controller. Otherwise it deletes the form it was handed instead of leaving it
    // without an owner.
    const auto push = [self](ViewController *form) {
        if (self && self->navigationController())
            self->navigationController()->pushViewController(form, true);
        else
            delete form;
    };
    AlertController *sheet = AlertController::alertController(QString(), QString(), AlertController::Style::ActionSheet);
    sheet->addAction(QStringLiteral("支付宝"), AlertAction::Style::Default,
                     [push](const AlertAction &) { push(new LVSetAlipayViewController); });
    sheet->addAction(QStringLiteral("银行卡"), AlertAction::Style::Default,
                     [push](const AlertAction &) { push(new LVSetBankPaymentViewController); });
    // Cancel carries no handler.
    sheet->addAction(QStringLiteral("取消"), AlertAction::Style::Cancel, {});
    presentViewController(sheet, true);
}
