// The wallet page and its trades: the amounts in cents, the states of the verification and of the receiving account,
// the withdraw gate with its one-time guides, and the trades list with its groups, rows and the not-yet-withdrawable
// bubble.
#include "frame/LVGlobalHelper.h"
#include "platform/tipbubble.h"
#include "platform/userdefaults.h"
#include "platform/viewcontroller.h"
#include "wallet/LVPaymentAccountGuideView.h"
#include "wallet/LVPaymentAccountViewController.h"
#include "wallet/LVRealNameViewController.h"
#include "wallet/LVTradesTableViewCell.h"
#include "wallet/LVTradesTableViewController.h"
#include "wallet/QORCollectionAccountController.h"
#include "wallet/QORWithdrawalsViewController.h"
#include "listends.h"
#include "walletfixture.h"

#include <QAccessible>
#include <QJsonArray>

using namespace walletfixture;

namespace {

// Builds one trade as the trades-list reply carries it. The customer name and creation time are
// fixed, and the caller supplies the trade type, income type, amount, money state and offline
// flag. In the tests below, trade type 0 draws "+" and 1 draws "-". An offline flag of 1 reads
// 线下支付 and 0 reads 线上支付. The marked rows have money state 0 and the unmarked ones have 1.
QJsonObject trade(qint64 tradeType, qint64 incomeType, double amount, qint64 moneyState, qint64 offline)
{
    return {{"customer", QJsonObject{{"name", "陈思远"}}},
            {"trade_type", tradeType},
            {"income_type", incomeType},
            {"amount", amount},
            {"createdAt", "2016-05-03T06:20:33.000+0000"},
            {"money_state", moneyState},
            {"is_offline_trade", offline}};
}

// Taps the 明细 entry and waits for the trades screen to come on top. When it does, it also waits
// for a request to the personal trade list, so a caller that queued a reply or cleared requests
// knows the list was asked for. It returns null when the tap finds nothing or the screen never
// comes up. The request wait's own result is not checked, so a missing request only shows in the
// caller's later checks.
LVTradesTableViewController *openTrades(TestApp &app, const Wallet &shown)
{
    Q_UNUSED(shown);
    if (!app.tap(QStringLiteral("明细")))
        return nullptr;
    auto *trades = waitForTop<LVTradesTableViewController>(app);
    if (trades)
        app.waitFor([&] { return !app.requestsTo("api/p/user/trade/personal/list").isEmpty(); });
    return trades;
}

// Scrolls the row into view without animation and processes events before asking the table for its
// cell, so the row is laid out first. The qobject_cast gives null when no cell comes back or the
// cell is not an LVTradesTableViewCell.
LVTradesTableViewCell *tradeCell(LVTradesTableViewController *trades, int section, int row)
{
    trades->tableView()->scrollToRowAtIndexPath(IndexPath(section, row), TableView::ScrollPosition::None, false);
    QCoreApplication::processEvents();
    return qobject_cast<LVTradesTableViewCell *>(trades->tableView()->cellForRowAtIndexPath(IndexPath(section, row)));
}

} // namespace

// Each slot builds its own TestApp, so queued replies, recorded requests and pushed screens start
// afresh in every slot.
class TestWallet : public QObject
{
    Q_OBJECT
private slots:
    // A balance of 3280.5 reads "￥3280.50": the yuan sign and always two decimals. The offline
    // income of 1200.00 comes from setAccount's reply, because this slot passes no offline_income.
    void amountsShowCents()
    {
        TestApp app;
        setAccount(app, {{"account_balance", 3280.5}});
        const Wallet shown = showWallet(app);
        // waitFor is needed because the wallet reply arrives later. Until it does, the labels read
        // ￥0.00, as badRepliesFallBack notes.
        QVERIFY(app.waitFor([&] { return shown.wallet->accountBalanceLabel()->text() == "￥3280.50"; }));
        QCOMPARE(shown.wallet->newFinishIncomeLabel()->text(), QStringLiteral("￥3280.50"));
        QCOMPARE(shown.wallet->offlineIncomeLabel()->text(), QStringLiteral("￥1200.00"));
        QCOMPARE(shown.wallet->title(), QStringLiteral("我的钱包"));
        app.screenshot("wallet");
    }

    // Each row feeds one amount to all three wallet fields. As a double, 0.29 × 100 is
    // 28.999999999999996, so cents taken by truncation would read ￥0.28; the row expects ￥0.29. An
    // integer 2000 still gets ".00". 1e20 yuan is 1e22 cents, beyond a qint64's about 9.2e18, so
    // it shows an empty label. The digit string gives the same empty label, so it is read as a
    // number and not as a mistyped value, which would fall back to ￥0.00.
    void amountsAsTheServerHoldsThem_data()
    {
        QTest::addColumn<QJsonValue>("amount");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0.01") << QJsonValue(0.01) << "￥0.01";
        QTest::newRow("0.29") << QJsonValue(0.29) << "￥0.29";
        QTest::newRow("2000") << QJsonValue(2000) << "￥2000.00";
        QTest::newRow("3280.50") << QJsonValue(3280.5) << "￥3280.50";
        QTest::newRow("6999.50") << QJsonValue(6999.5) << "￥6999.50";
        QTest::newRow("1e20") << QJsonValue(1e20) << "";
        QTest::newRow("1e20 as text") << QJsonValue("100000000000000000000") << "";
    }
    // Waits for the wallet request first, then for the balance label, because the label reads
    // ￥0.00 before the reply is applied.
    void amountsAsTheServerHoldsThem()
    {
        QFETCH(QJsonValue, amount);
        QFETCH(QString, shown);
        TestApp app;
        app.server().queueReply("api/p/user/wallet",
                                StandinReply::success(QJsonObject{{"account_balance", amount},
                                                                  {"new_finish_income", amount},
                                                                  {"offline_income", amount}}));
        const Wallet wallet = showWallet(app);
        QVERIFY(app.waitFor([&] { return !app.requestsTo("api/p/user/wallet").isEmpty(); }));
        QVERIFY(app.waitFor([&] { return wallet.wallet->accountBalanceLabel()->text() == shown; }));
        QCOMPARE(wallet.wallet->newFinishIncomeLabel()->text(), shown);
        QCOMPARE(wallet.wallet->offlineIncomeLabel()->text(), shown);
        if (QTest::currentDataTag() == QByteArray("1e20"))
            app.screenshot("wallet-amount-too-large");
    }

    // Rows as the columns bear them out. is_verify 3 reads 认证失败 with check state -1. 2 reads 已认证
    // with 1. 1 reads 审核中 and keeps the starting 0. 4 and 0 both read 未认证 with 0. withdraw_type 0
    // and 2 read 未设置, while 1, 3 and the unknown 5 read 已设置.
    void states_data()
    {
        QTest::addColumn<qint64>("isVerify");
        QTest::addColumn<qint64>("withdrawType");
        QTest::addColumn<QString>("realName");
        QTest::addColumn<int>("checkState");
        QTest::addColumn<QString>("account");
        QTest::newRow("rejected, none") << qint64(3) << qint64(0) << "认证失败" << -1 << "未设置";
        QTest::newRow("verified, WeChat") << qint64(2) << qint64(2) << "已认证" << 1 << "未设置";
        QTest::newRow("under review at first keeps 0, Alipay") << qint64(1) << qint64(1) << "审核中" << 0 << "已设置";
        QTest::newRow("unknown 4, bank card") << qint64(4) << qint64(3) << "未认证" << 0 << "已设置";
        QTest::newRow("not verified, unknown kind 5") << qint64(0) << qint64(5) << "未认证" << 0 << "已设置";
    }
    void states()
    {
        QFETCH(qint64, isVerify);
        QFETCH(qint64, withdrawType);
        QFETCH(QString, realName);
        QFETCH(int, checkState);
        QFETCH(QString, account);
        TestApp app;
        setAccount(app, {{"is_verify", isVerify}, {"withdraw_type", withdrawType}});
        const Wallet shown = showWallet(app);
        QCOMPARE(shown.wallet->realNameStateLabel()->text(), realName);
        // cheakState is the wallet's number for the verification state, and it is handed on to the
        // real-name page, as underReviewKeepsTheLastCheckStateAcrossReloads shows.
        QCOMPARE(shown.wallet->cheakState(), checkState);
        QCOMPARE(shown.wallet->paymentAccountStateLabel()->text(), account);
    }

    // The details reply is an array where an object is read, and the wallet reply holds a string,
    // a null and 1e300. Each must fall back rather than fail: unreadable details read as not
    // verified with no account set.
    void badRepliesFallBack()
    {
        TestApp app;
        app.server().queueReply("api/p/user/details", StandinReply::success(QJsonArray{1, 2}));
        app.server().queueReply("api/p/user/wallet",
                                StandinReply::success(QJsonObject{{"account_balance", "lots"},
                                                                  {"new_finish_income", QJsonValue::Null},
                                                                  {"offline_income", 1e300}}));
        const Wallet shown = showWallet(app);
        QVERIFY(app.waitFor([&] { return !app.requestsTo("api/p/user/wallet").isEmpty(); }));
        // Lets the details and wallet replies be applied before the state labels are compared.
        app.processEvents();
        QCOMPARE(shown.wallet->realNameStateLabel()->text(), QStringLiteral("未认证"));
        QCOMPARE(shown.wallet->paymentAccountStateLabel()->text(), QStringLiteral("未设置"));
        // A mistyped amount falls back to 0; one too large to hold shows no number rather than a wrong one.
        // The labels show ￥0.00 before any reply too: the amount too large to hold is what tells the reply is in.
        QVERIFY(app.waitFor([&] { return shown.wallet->offlineIncomeLabel()->text().isEmpty(); }));
        QCOMPARE(shown.wallet->newFinishIncomeLabel()->text(), QStringLiteral("￥0.00"));
        QCOMPARE(shown.wallet->accountBalanceLabel()->text(), QStringLiteral("￥0.00"));
        // With unreadable details the gate refuses the way it does for is_verify 0 in gateRefuses.
        QVERIFY(app.tap(shown.wallet->withdrawalButton()));
        QCOMPARE(app.toast(), QStringLiteral("提现需要实名认证"));
    }

    // Loads with is_verify 3, which gives -1, then has the server answer 1 on the next load.
    // Opening and leaving the trades brings the wallet back and reloads it: the label turns to 审核中
    // while cheakState stays -1, because under review keeps whatever state was held before.
    void underReviewKeepsTheLastCheckStateAcrossReloads()
    {
        TestApp app;
        setAccount(app, {{"is_verify", 3}});
        const Wallet shown = showWallet(app);
        QCOMPARE(shown.wallet->cheakState(), -1);
        // The server's answer changes before the wallet leaves the top. clearRequests makes
        // openTrades' wait see only a new trades request.
        setAccount(app, {{"is_verify", 1}});
        app.server().clearRequests();
        QVERIFY(openTrades(app, shown));
        shown.navigation->popViewController(false);
        QVERIFY(app.waitFor([&] { return shown.wallet->realNameStateLabel()->text() == "审核中"; }));
        QCOMPARE(shown.wallet->cheakState(), -1);
        // The real-name row hands the state on.
        QVERIFY(app.tap(shown.wallet->realNameView()));
        auto *realName = waitForTop<LVRealNameViewController>(app);
        QVERIFY(realName);
        QCOMPARE(realName->checkState(), -1);
        QVERIFY(realName->checkStateView()->isVisible());
    }

    // -1 stands for a details request that failed. The other rows are is_verify values, each with
    // the toast the gate gives.
    void gateRefuses_data()
    {
        QTest::addColumn<int>("isVerify");
        QTest::addColumn<QString>("toast");
        QTest::newRow("no status yet") << -1 << "提现需要实名认证";
        QTest::newRow("rejected") << 3 << "认证失败，请重新上传提交";
        QTest::newRow("under review") << 1 << "您提交的认证信息正在审核中";
        QTest::newRow("not verified") << 0 << "提现需要实名认证";
    }
    void gateRefuses()
    {
        QFETCH(int, isVerify);
        QFETCH(QString, toast);
        TestApp app;
        // Only the failing row passes false as showWallet's second argument. The others pass true.
        if (isVerify < 0)
            app.server().queueReply("api/p/user/details", StandinReply::failure("服务器繁忙"));
        else
            setAccount(app, {{"is_verify", isVerify}, {"withdraw_type", 1}});
        const Wallet shown = showWallet(app, isVerify >= 0);
        // Waits for the failure's toast, so the tap below comes after the failed reply is handled
        // and the gate treats the person as not verified.
        if (isVerify < 0)
            QVERIFY(app.waitFor([&] { return app.toast() == "服务器繁忙"; }));
        QVERIFY(app.tap(shown.wallet->withdrawalButton()));
        QCOMPARE(app.toast(), toast);
        // A refusal pushes nothing, and the wallet stays on top.
        QCOMPARE(app.topViewController(), shown.wallet);
    }

    void verifiedWithoutUsableAccountLeadsToThePageWithItsGuideOnce_data()
    {
        QTest::addColumn<qint64>("withdrawType");
        QTest::newRow("none") << qint64(0);
        QTest::newRow("WeChat") << qint64(2);
    }
    // Verified with withdraw_type 0 or 2, both of which read 未设置, sends the withdraw button to the
    // payment-account page with its guide. Each guide has its own UserDefaults flag, written "YES"
    // when that guide is shown. The withdraw flag is set here, while the account row's flag is
    // still unspent.
    void verifiedWithoutUsableAccountLeadsToThePageWithItsGuideOnce()
    {
        QFETCH(qint64, withdrawType);
        TestApp app;
        setAccount(app, {{"is_verify", 2}, {"withdraw_type", withdrawType}});
        const Wallet shown = showWallet(app);

        QVERIFY(app.tap(shown.wallet->withdrawalButton()));
        auto *page = waitForTop<LVPaymentAccountViewController>(app);
        QVERIFY(page);
        QVERIFY(page->showGuideView());
        QVERIFY(page->guideView());
        QCOMPARE(UserDefaults::standard().string(kIsWithdrawPaymentAccountGuideViewShow), QStringLiteral("YES"));
        QVERIFY(!LVGlobalHelper::isShowTipView(kIsSetPaymentAccountGuideViewShow));
        // advance(400) lets the guide's showing run before the screenshot and the tap.
        app.advance(400);
        app.screenshot("wallet-account-page-guide");
        QVERIFY(app.tap(page->guideView()));
        app.advance(400);
        // A tap on the guide removes it, so guideView() turns null.
        QVERIFY(app.waitFor([&] { return page->guideView() == nullptr; }));
        shown.navigation->popViewController(false);
        app.processEvents();

        // Once per flag: the withdraw button's guide is spent, the account row has its own.
        QVERIFY(app.tap(shown.wallet->withdrawalButton()));
        page = waitForTop<LVPaymentAccountViewController>(app);
        QVERIFY(!page->showGuideView());
        shown.navigation->popViewController(false);
        app.processEvents();
        QVERIFY(app.tap(shown.wallet->paymentAccountView()));
        page = waitForTop<LVPaymentAccountViewController>(app);
        QVERIFY(page->showGuideView());
        QCOMPARE(UserDefaults::standard().string(kIsSetPaymentAccountGuideViewShow), QStringLiteral("YES"));

        // The guide goes with its page, whatever takes the page away under it (the session's end, a screen reader).
        QPointer<LVPaymentAccountGuideView> guide = page->guideView();
        QVERIFY(guide && guide->isVisible());
        shown.navigation->popViewController(false);
        app.processEvents();
        QVERIFY(!guide || !guide->isVisible());
    }

    // The account guide ends as a person ends it without a finger: by a screen reader's press of 知道了, or by Escape.
    // It holds the keys meanwhile: Tab and Space reach nothing under it (返回 leaves no page).
    void theAccountGuideEndsWithoutAFinger_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("a screen reader's press") << false;
        QTest::newRow("Escape") << true;
    }
    // Tab and Space are pressed four times each, with time to run between rounds. The page must
    // stay on top with its guide still there, and only Escape ends the guide. The reader path
    // finds 知道了, which must be the guide itself, and presses it.
    void theAccountGuideEndsWithoutAFinger()
    {
        QFETCH(bool, byKey);
        TestApp app;
        setAccount(app, {{"is_verify", 2}, {"withdraw_type", 0}});
        const Wallet shown = showWallet(app);
        QVERIFY(app.tap(shown.wallet->withdrawalButton()));
        auto *page = waitForTop<LVPaymentAccountViewController>(app);
        QVERIFY(page && page->guideView());
        app.advance(400);
        if (byKey) {
            for (int i = 0; i < 4; ++i) {
                app.key(Qt::Key_Tab);
                app.key(Qt::Key_Space);
                app.advance(400);
            }
            QCOMPARE(app.topViewController(), page);
            QVERIFY(page->guideView());
            app.key(Qt::Key_Escape);
        } else {
            QWidget *guide = app.readerFind(QStringLiteral("知道了"));
            QCOMPARE(guide, page->guideView());
            QVERIFY(app.readerPress(guide));
        }
        app.advance(400);
        QVERIFY(app.waitFor([&] { return page->guideView() == nullptr; }));
        QCOMPARE(app.topViewController(), page);
    }

    // 4 passes the gate like 2, and kinds 3 and 5 count as a set account. A balance of 1234567.89
    // must come to exactly 123456789 cents, with the label showing two decimals.
    void usableAccountOpensTheFormAndTheCurrentAccount_data()
    {
        QTest::addColumn<qint64>("isVerify");
        QTest::addColumn<qint64>("withdrawType");
        QTest::newRow("verified with Alipay") << qint64(2) << qint64(1);
        QTest::newRow("unknown verification state 4 passes like 2") << qint64(4) << qint64(3);
        QTest::newRow("unknown kind 5 counts as set") << qint64(2) << qint64(5);
    }
    void usableAccountOpensTheFormAndTheCurrentAccount()
    {
        QFETCH(qint64, isVerify);
        QFETCH(qint64, withdrawType);
        TestApp app;
        setAccount(app, {{"is_verify", isVerify}, {"withdraw_type", withdrawType}, {"account_balance", 1234567.89}});
        const Wallet shown = showWallet(app);
        QVERIFY(app.tap(shown.wallet->withdrawalButton()));
        auto *form = waitForTop<QORWithdrawalsViewController>(app);
        QVERIFY(form);
        QCOMPARE(form->balance(), std::optional<qint64>(123456789));
        QCOMPARE(form->balanceLabel()->text(), QStringLiteral("可提现余额：1234567.89元"));
        shown.navigation->popViewController(false);
        app.processEvents();
        // With a usable account, the account row opens the collection-account controller, not the
        // account page with the guide.
        QVERIFY(app.tap(shown.wallet->paymentAccountView()));
        QVERIFY(waitForTop<QORCollectionAccountController>(app));
    }

    // The form shows the balance the wallet showed: an amount no count of cents holds is no number, not "0.00".
    void theFormShowsNoNumberForABalanceTooLargeToHold()
    {
        TestApp app;
        setAccount(app, {{"is_verify", 2}, {"withdraw_type", 1}, {"account_balance", 1e20}});
        const Wallet shown = showWallet(app);
        QVERIFY(app.tap(shown.wallet->withdrawalButton()));
        auto *form = waitForTop<QORWithdrawalsViewController>(app);
        QVERIFY(form);
        QCOMPARE(form->balance(), std::nullopt);
        QCOMPARE(form->balanceLabel()->text(), QStringLiteral("可提现余额：元"));
        app.screenshot("withdrawal-form-balance-too-large");
    }

    // Tapping 收入说明 must send the wallet-tips request, and a 收入说明 element must then be found.
    void helpOpensTheWalletTips()
    {
        TestApp app;
        showWallet(app);
        QVERIFY(app.tap(QStringLiteral("收入说明")));
        QVERIFY(app.waitFor([&] { return !app.requestsTo("api/p/tips/personalWalletTips").isEmpty(); }));
        QVERIFY(app.find(QStringLiteral("收入说明")));
    }

    // The first group has no trades and is dropped, so two groups and two sections remain. 本月 has
    // three rows. The group sums show their own rounding: 9097 reads "￥9097" with no decimals,
    // 1200.5 reads "￥1200.50", 0.01 stays "￥0.01", and 1e20 leaves "线上收入：" bare.
    void tradesShowGroupsAndRows()
    {
        TestApp app;
        const QJsonArray groups{
            QJsonObject{{"name", "空的"}, {"online_sum", 0}, {"offline_sum", 0}, {"trades", QJsonArray{}}},
            QJsonObject{{"name", "本月"},
                        {"online_sum", 9097},
                        {"offline_sum", 1200.5},
                        {"trades", QJsonArray{trade(0, 0, 12.5, 0, 0), trade(1, 0, 2000, 1, 1), trade(0, 9, 1, 1, 0)}}},
            QJsonObject{{"name", "上月"},
                        {"online_sum", 1e20},
                        {"offline_sum", 0.01},
                        {"trades", QJsonArray{trade(1, 1, 3, 1, 0), trade(0, 0, 1e20, 1, 0)}}}};
        app.server().queueReply("api/p/user/trade/personal/list", StandinReply::success(groups));
        const Wallet shown = showWallet(app);
        auto *trades = openTrades(app, shown);
        QVERIFY(trades);
        QVERIFY(app.waitFor([&] { return trades->dataSource().size() == 2; }));
        QCOMPARE(trades->title(), QStringLiteral("交易明细"));
        QCOMPARE(trades->tableView()->numberOfSections(), 2);
        QCOMPARE(trades->tableView()->numberOfRowsInSection(0), 3);
        // No amount is shown rounded down; one too large to hold shows no number.
        QVERIFY(app.find("线下收入：￥1200.50"));
        QVERIFY(app.find("线上收入：￥9097"));
        QVERIFY(app.find("线下收入：￥0.01"));
        QVERIFY(app.find("线上收入："));

        LVTradesTableViewCell *income = tradeCell(trades, 0, 0);
        QVERIFY(income);
        QCOMPARE(income->tradeTypeLabel()->text(), QStringLiteral("定金"));
        QCOMPARE(income->userNameLabel()->text(), QStringLiteral("陈思远"));
        QCOMPARE(income->moneyLabel()->text(), QStringLiteral("+ 12.50"));
        // The creation time is given in UTC and read eight hours on: 06:20:33 reads 14:20:33, with
        // month and day unpadded.
        QCOMPARE(income->dateLabel()->accessibleName(), QStringLiteral("2016-5-3 14:20:33"));
        QCOMPARE(income->paymentMode()->text(), QStringLiteral("线上支付"));
        QVERIFY(income->tipLabel()->isVisible());
        LVTradesTableViewCell *withdrawal = tradeCell(trades, 0, 1);
        QCOMPARE(withdrawal->tradeTypeLabel()->text(), QStringLiteral("提现"));
        QCOMPARE(withdrawal->moneyLabel()->text(), QStringLiteral("- 2000"));
        QCOMPARE(withdrawal->paymentMode()->text(), QStringLiteral("线下支付"));
        QVERIFY(!withdrawal->tipLabel()->isVisible());
        // Income type 9 draws no type text. Whole amounts drop their decimals in a row, 1 reading
        // "+ 1", while 12.5 reads "+ 12.50".
        QCOMPARE(tradeCell(trades, 0, 2)->tradeTypeLabel()->text(), QString());
        QCOMPARE(tradeCell(trades, 0, 2)->moneyLabel()->text(), QStringLiteral("+ 1"));
        QCOMPARE(tradeCell(trades, 1, 0)->moneyLabel()->text(), QStringLiteral("- 3"));
        // The 1e20 trade's amount label is left empty.
        QCOMPARE(tradeCell(trades, 1, 1)->moneyLabel()->text(), QString());

        // The mark's bubble comes over a mask; a tap on the mask takes both away.
        tradeCell(trades, 0, 0);
        QVERIFY(app.tap(income->tipLabel()));
        QVERIFY(income->popTip() && income->popTip()->isVisible());
        QCOMPARE(income->popTip()->text(), LVTradesTableViewCell::tipText());
        QWidget *mask = app.findByTag(LVTradesTableViewCell::maskTag);
        QVERIFY(mask);
        app.screenshot("wallet-trades-bubble");
        QTest::mouseClick(mask, Qt::LeftButton, Qt::NoModifier, QPoint(20, 600));
        app.processEvents();
        QVERIFY(!income->popTip()->isVisible());
        QVERIFY(app.waitFor([&] { return app.findByTag(LVTradesTableViewCell::maskTag) == nullptr; }));

        // The bubble is the trades screen's: a screen pushed over it takes the bubble away with its mask.
        QVERIFY(app.tap(income->tipLabel()));
        QVERIFY(income->popTip()->isVisible());
        // A plain ViewController pushed over the trades must take the bubble and its mask away.
        // After the pop, the bubble must stay hidden.
        trades->navigationController()->pushViewController(new ViewController, false);
        app.advance(400);
        QVERIFY2(!income->popTip()->isVisible(), "the bubble went with its screen");
        QVERIFY(app.waitFor([&] { return app.findByTag(LVTradesTableViewCell::maskTag) == nullptr; }));
        trades->navigationController()->popViewController(false);
        app.advance(400);
        QVERIFY(!income->popTip()->isVisible());

        // The mask has nothing a screen reader can press, so it never holds the screen under it: the reader's 返回
        // leaves the trades, and the mask goes with them.
        QVERIFY(app.tap(income->tipLabel()));
        QVERIFY(app.findByTag(LVTradesTableViewCell::maskTag));
        // QPointer keeps the check valid if the trades screen is destroyed when the reader's 返回
        // pops it.
        QPointer<ViewController> tradesScreen(trades);
        QVERIFY(app.readerPress(app.find(QStringLiteral("返回"))));
        QVERIFY(app.waitFor([&] {
            return !app.findByTag(LVTradesTableViewCell::maskTag) && app.topViewController() != tradesScreen.data();
        }));
    }

    // The screen reader reads a trade's row by what it draws: the mark of money not yet withdrawable only where it
    // shows.
    void aTradeRowReadsOnlyTheMarkItDraws_data()
    {
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<bool>("mark");
        QTest::addColumn<QString>("amount");
        QTest::newRow("a withdrawal draws no mark") << trade(1, 0, 2000, 1, 1) << false << "- 2000";
        QTest::newRow("a deposit not yet withdrawable draws it") << trade(0, 0, 12.5, 0, 0) << true << "+ 12.50";
    }
    // Queues a single group holding one trade, so the cell under test is row 0. The accessible
    // name must hold the customer's name and the drawn amount, and it must hold 不可提现 exactly when
    // the mark is visible.
    void aTradeRowReadsOnlyTheMarkItDraws()
    {
        QFETCH(QJsonObject, row);
        QFETCH(bool, mark);
        QFETCH(QString, amount);
        TestApp app;
        app.server().queueReply(
            "api/p/user/trade/personal/list",
            StandinReply::success(QJsonArray{QJsonObject{
                {"name", "本月"}, {"online_sum", 0}, {"offline_sum", 0}, {"trades", QJsonArray{row}}}}));
        const Wallet shown = showWallet(app);
        auto *trades = openTrades(app, shown);
        QVERIFY(trades);
        QVERIFY(app.waitFor([&] { return trades->tableView()->numberOfRowsInSection(0) == 1; }));
        LVTradesTableViewCell *cell = tradeCell(trades, 0, 0);
        QVERIFY(cell);
        app.processEvents();
        QCOMPARE(cell->tipLabel()->isVisible(), mark);
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(cell);
        QVERIFY(reader);
        const QString read = reader->text(QAccessible::Name);
        QVERIFY2(read.contains(QStringLiteral("陈思远")) && read.contains(amount), qPrintable(read));
        QVERIFY2(read.contains(QStringLiteral("不可提现")) == mark, qPrintable(read));
        app.screenshot(QStringLiteral("wallet-trade-row-%1").arg(mark ? "marked" : "unmarked"));
    }

    // Runs in real time and waits for the rows and for screen changes to settle before reading to
    // the end of the list. restsWithinItsEnd returns an empty string when the list rests within
    // its end, and otherwise returns text that becomes the failure message.
    void tradesStopAtTheirEnd()
    {
        TestApp app;
        app.useRealTime();
        const Wallet shown = showWallet(app);
        auto *trades = openTrades(app, shown);
        QVERIFY(trades);
        QVERIFY(app.waitFor([&] { return !trades->dataSource().isEmpty(); }));
        QVERIFY(app.waitFor([] { return !ScreenChanges::isChanging(); }));
        listends::readToTheEnd(app, trades->tableView());
        const QString wrong = listends::restsWithinItsEnd(trades->tableView());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        app.screenshot("wallet-trades-end");
    }

    // An empty trades array and a null trades value both leave their groups out, so no section
    // remains and the 暂无交易 label shows instead.
    void tradesWithNothingShowTheEmptyLabel()
    {
        TestApp app;
        app.server().queueReply(
            "api/p/user/trade/personal/list",
            StandinReply::success(QJsonArray{QJsonObject{{"name", "本月"}, {"trades", QJsonArray{}}},
                                             QJsonObject{{"name", "上月"}, {"trades", QJsonValue::Null}}}));
        const Wallet shown = showWallet(app);
        auto *trades = openTrades(app, shown);
        QVERIFY(trades);
        QVERIFY(app.waitFor([&] { return app.find("暂无交易") != nullptr; }));
        QVERIFY(app.findByTag(1602));
        QCOMPARE(trades->tableView()->numberOfSections(), 0);
    }
};

// QTEST_MAIN creates the application object and runs each private slot, with every _data slot
// feeding rows to its test. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestWallet)
#include "tst_wallet.moc"
