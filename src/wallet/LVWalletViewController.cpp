/*
 * Builds the wallet page with fixed pixel geometry when the view first loads. On every appearance
 * it sends two independent requests. The status reply fills m_dataDict, the real-name and account
 * rows and m_cheakState; the amounts reply fills the three amount labels. The replies can arrive
 * in either order, and each one touches only its own widgets. Taps read the last status: the
 * withdraw button checks verification, then the account, before pushing the form, and the rows
 * push their screens. Until the first status reply arrives, m_dataDict is empty and every check
 * treats the photographer as unverified with no account.
 */
#include "wallet/LVWalletViewController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVAnchorStatistics.h"
#include "frame/LVGlobalHelper.h"
#include "frame/LVReplyHandlers.h"
#include "frame/QORDescriptionView.h"
#include "platform/background.h"
#include "platform/button.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/labels.h"
#include "platform/money.h"
#include "platform/navigationcontroller.h"
#include "platform/taprecognizer.h"
#include "platform/window.h"
#include "wallet/LVPaymentAccountViewController.h"
#include "wallet/LVRealNameViewController.h"
#include "wallet/LVTradesTableViewController.h"
#include "wallet/LVWalletRules.h"
#include "wallet/LVWalletWidgets.h"
#include "wallet/QORCollectionAccountController.h"
#include "wallet/QORWithdrawalsViewController.h"

#include <QLabel>

using namespace LVWalletWidgets;

namespace {

const QString kNetworkFailure = QStringLiteral("网络不给力");
constexpr char32_t kHelpGlyph = 0xE916;

// A white row of the page: a title on the left, a state and an arrow on the right; the whole row is one tap target.
QWidget *stateRow(QWidget *parent, const QString &title, QPointer<QLabel> *stateLabel)
{
    auto *row = new QWidget(parent);
    fillBackground(row, Qt::white);
    row->setAccessibleName(title);
    const int width = Screen::width();
    Labels::make(row, title, Fonts::system(15), QColor(51, 51, 51))->setGeometry(15, 0, 150, 48);
    *stateLabel = Labels::make(row, QString(), Fonts::system(14), grey, Qt::AlignRight | Qt::AlignVCenter);
    (*stateLabel)->setGeometry(width - 175, 0, 140, 48);
    Labels::glyph(row, arrowGlyph, 16, QColor(199, 199, 204), Qt::AlignCenter)->setGeometry(width - 30, 0, 20, 48);
    return row;
}

} // namespace

LVWalletViewController::LVWalletViewController(QObject *parent) : ViewController(parent)
{
}

QString LVWalletViewController::helpText()
{
    return QStringLiteral("钱包余额：客户已线上支付的拍摄金额\n\n"
                          "可提现部分：拍摄完成后可提现定金部分，订单完成后可提现尾款部分\n\n"
                          "线下收入：客户已线下支付的拍摄金额");
}

void LVWalletViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setViewStyle();
}

void LVWalletViewController::setViewStyle()
{
    QWidget *page = view();
    fillBackground(page, background);
    setTitle(QStringLiteral("我的钱包"));
    const int width = Screen::width();

    // The help glyph in the bar.
    auto *help = new Button;
    help->setTitle(Fonts::glyph(kHelpGlyph));
    help->setAccessibleName(QStringLiteral("收入说明"));
    help->setFont(Fonts::icon(18));
    help->setTitleColor(helpOrange);
    help->setTitleAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // 44 by 44 keeps a full tap target around the single glyph.
    help->setFixedSize(44, 44);
    connect(help, &QAbstractButton::clicked, this, &LVWalletViewController::_help);
    navigationItem()->setRightBarButtonItem(new BarButtonItem(help));

    // The amounts card.
    auto *card = new QWidget(page);
    fillBackground(card, brand);
    // Vertical layout: card 0–180, note from 188, rows at 262 and 311, button at 389. The 1 px gap
    // between the rows (262 + 48 = 310) lets the page background show as a separator.
    card->setGeometry(0, 0, width, 180);
    Labels::make(card, QStringLiteral("钱包余额（元）"), Fonts::system(14), QColor(255, 255, 255, 210))
        ->setGeometry(20, 18, 200, 20);
    m_accountBalance = Labels::make(card, QStringLiteral("￥0.00"), Fonts::system(34), Qt::white);
    m_accountBalance->setGeometry(20, 44, width - 40, 50);
    auto *details = new Button(card);
    details->setTitle(QStringLiteral("明细"));
    details->setFont(Fonts::system(15));
    details->setTitleColor(Qt::white);
    details->setGeometry(width - 70, 15, 60, 30);
    connect(details, &QAbstractButton::clicked, this, &LVWalletViewController::clickRightButton);

    auto *split = new QWidget(card);
    fillBackground(split, QColor(255, 255, 255, 60));
    // The divider sits at the horizontal centre, and each amount column below spans exactly width
    // / 2 on its side.
    split->setGeometry(width / 2, 118, 1, 44);
    Labels::make(card, QStringLiteral("可提现部分（元）"), Fonts::system(13), QColor(255, 255, 255, 210),
                 Qt::AlignCenter)
        ->setGeometry(0, 112, width / 2, 20);
    m_newFinishIncome = Labels::make(card, QStringLiteral("￥0.00"), Fonts::system(18), Qt::white, Qt::AlignCenter);
    m_newFinishIncome->setGeometry(0, 136, width / 2, 28);
    Labels::make(card, QStringLiteral("线下收入（元）"), Fonts::system(13), QColor(255, 255, 255, 210), Qt::AlignCenter)
        ->setGeometry(width / 2, 112, width / 2, 20);
    m_offlineIncome = Labels::make(card, QStringLiteral("￥0.00"), Fonts::system(18), Qt::white, Qt::AlignCenter);
    m_offlineIncome->setGeometry(width / 2, 136, width / 2, 28);

    // The note under the amounts: lines after the first are indented.
    auto *tip = new QLabel(page);
    tip->setWordWrap(true);
    // Rich text is needed so the paragraph margins can indent the lines after the first.
    tip->setTextFormat(Qt::RichText);
    tip->setFont(Fonts::system(13));
    tip->setText(QStringLiteral(
        "<div style=\"line-height:120%; color:#8c8c8c\">"
        "<p style=\"margin:0\">提示：</p>"
        "<p style=\"margin:0 0 0 15px\">可提现部分为已完成拍摄的订单收入，可随时提现；</p>"
        "<p style=\"margin:0 0 0 15px\">提现前需完成实名认证并设置收款账户。</p></div>"));
    tip->setGeometry(15, 188, width - 30, 64);

    m_realNameView = stateRow(page, QStringLiteral("实名认证"), &m_realNameState);
    m_realNameView->setGeometry(0, 262, width, 48);
    m_paymentAccountView = stateRow(page, QStringLiteral("收款账户"), &m_paymentAccountState);
    m_paymentAccountView->setGeometry(0, 311, width, 48);
    // The recognizer covers the whole row, so a tap anywhere on it opens the screen, not just a
    // tap on the arrow.
    connect(new TapRecognizer(m_realNameView), &TapRecognizer::tapped, this,
            &LVWalletViewController::handleRealNameTap);
    connect(new TapRecognizer(m_paymentAccountView), &TapRecognizer::tapped, this,
            &LVWalletViewController::handlePaymentAccuntTap);

    m_withdrawalButton = filledButton(page, QStringLiteral("提现"), brand, 44 / 8.0);
    m_withdrawalButton->setGeometry(15, 389, width - 30, 44);
    addPressEffect(m_withdrawalButton, brand);
    connect(m_withdrawalButton, &QAbstractButton::clicked, this, &LVWalletViewController::withdrawals);
}

void LVWalletViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // An earlier screen may have hidden the bar, and this page needs it for the title and the help
    // button.
    if (NavigationController *navigation = navigationController(); navigation && navigation->isNavigationBarHidden())
        navigation->setNavigationBarHidden(false, true);
    // Reloading on each appearance makes states changed on the pushed screens show up on return.
    _loadData();
}

void LVWalletViewController::_loadData()
{
    // The page can be popped before a reply arrives; each handler checks self before touching it.
    QPointer<LVWalletViewController> self(this);
    QORHTTPSessionManager *api = QORHTTPSessionManager::defaultManager();
    api->requestWalletStatusSuccessHandler(
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            // On a failed reply the labels keep their previous values, and the server's message is
            // shown, or kNetworkFailure when it has none.
            if (LVReply::isSuccess(reply))
                self->_fillData(reply[QStringLiteral("datas")].toObject());
            else
                HUD::showInfo(LVReply::message(reply, kNetworkFailure));
        },
        [self](const HTTPError &) {
            if (self)
                HUD::showInfo(kNetworkFailure);
        });
    api->requestWalletAmountSuccessHandler(
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            if (LVReply::isSuccess(reply))
                self->_fillAmounts(reply[QStringLiteral("datas")].toObject());
            else
                HUD::showInfo(LVReply::message(reply, kNetworkFailure));
        },
        [self](const HTTPError &) {
            if (self)
                HUD::showInfo(kNetworkFailure);
        });
}

void LVWalletViewController::_fillData(const QJsonObject &status)
{
    // The whole status is kept because withdrawals later reads account_balance from it, not from
    // the amounts reply.
    m_dataDict = status;
    const qint64 isVerify = LVWalletRules::integer(status.value(QStringLiteral("is_verify")));
    m_realNameState->setText(LVWalletRules::realNameStateText(isVerify));
    // For example, with a previous state of 1, a reply with is_verify 1 keeps 1, and a reply with
    // is_verify 3 gives -1.
    m_cheakState = LVWalletRules::checkStateFor(isVerify, m_cheakState);
    m_paymentAccountState->setText(
        LVWalletRules::accountStateText(LVWalletRules::integer(status.value(QStringLiteral("withdraw_type")))));
}

void LVWalletViewController::_fillAmounts(const QJsonObject &amounts)
{
    const auto yuan = [&amounts](const char *key) {
        return Money::displayOf(amounts.value(QLatin1String(key)), QStringLiteral("￥"));
    };
    m_accountBalance->setText(yuan("account_balance"));
    m_newFinishIncome->setText(yuan("new_finish_income"));
    m_offlineIncome->setText(yuan("offline_income"));
}

void LVWalletViewController::withdrawals()
{
    // Before the first status reply this is an empty object, so is_verify reads 0 and the
    // photographer is told verification is needed.
    const QJsonObject status = m_dataDict.value_or(QJsonObject());
    const qint64 isVerify = LVWalletRules::integer(status.value(QStringLiteral("is_verify")));
    // Verification is checked before the account. Only is_verify 2 and unknown codes get past
    // these checks to the account check.
    if (isVerify == 3) {
        HUD::showInfo(QStringLiteral("认证失败，请重新上传提交"));
        return;
    }
    if (isVerify == 1) {
        HUD::showInfo(QStringLiteral("您提交的认证信息正在审核中"));
        return;
    }
    if (isVerify == 0) {
        HUD::showInfo(QStringLiteral("提现需要实名认证"));
        return;
    }
    if (!LVWalletRules::hasUsableAccount(LVWalletRules::integer(status.value(QStringLiteral("withdraw_type"))))) {
        // This uses a different guide flag from the account row, so each path shows its own guide
        // once.
        pushPaymentAccountPage(kIsWithdrawPaymentAccountGuideViewShow);
        return;
    }
    auto *form = new QORWithdrawalsViewController;
    // The form's balance comes from the status reply, which may differ from the balance label
    // filled by the amounts reply.
    form->setBalance(Money::shownFromJson(status.value(QStringLiteral("account_balance"))));
    form->setHidesBottomBarWhenPushed(true);
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(form, true);
}

void LVWalletViewController::pushPaymentAccountPage(const char *guideFlag)
{
    auto *page = new LVPaymentAccountViewController;
    const QString flag = QString::fromLatin1(guideFlag);
    // When isShowTipView reports the flag as unset, the guide is shown and the flag is written, so
    // later pushes with the same flag skip the guide.
    if (!LVGlobalHelper::isShowTipView(flag)) {
        page->setShowGuideView(true);
        LVGlobalHelper::setUserDefaultsValue(QStringLiteral("YES"), flag);
    }
    page->setHidesBottomBarWhenPushed(true);
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(page, true);
}

void LVWalletViewController::handlePaymentAccuntTap()
{
    const qint64 kind =
        LVWalletRules::integer(m_dataDict.value_or(QJsonObject()).value(QStringLiteral("withdraw_type")));
    // Without a usable account the set-up page opens; otherwise the current account is shown.
    if (!LVWalletRules::hasUsableAccount(kind)) {
        pushPaymentAccountPage(kIsSetPaymentAccountGuideViewShow);
        return;
    }
    auto *current = new QORCollectionAccountController;
    current->setHidesBottomBarWhenPushed(true);
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(current, true);
}

void LVWalletViewController::handleRealNameTap()
{
    auto *realName = new LVRealNameViewController;
    // m_cheakState stays 0 until a status reply arrives, so an early tap opens the screen as not
    // verified.
    realName->setCheckState(m_cheakState);
    realName->setHidesBottomBarWhenPushed(true);
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(realName, true);
}

void LVWalletViewController::clickRightButton()
{
    auto *trades = new LVTradesTableViewController;
    trades->setHidesBottomBarWhenPushed(true);
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(trades, true);
    // The event is recorded even when there is no navigation controller and nothing is pushed.
    LVAnchorStatistics::anchorStatistics(QString::fromLatin1(AnchorOperationCode::WalletTrades));
}

void LVWalletViewController::_help()
{
    auto *popup = new QORDescriptionView;
    popup->setType(6);
    popup->setTitle(QStringLiteral("收入说明"));
    popup->setDescriptionText(helpText());
    // The popup is shown on its own, not pushed on the navigation stack.
    popup->show();
    LVAnchorStatistics::anchorStatistics(QString::fromLatin1(AnchorOperationCode::WalletIncomeHelp));
}
