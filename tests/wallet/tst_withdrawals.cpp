// Withdrawals: the form's strict amount check against its own balance reply, one request per tap with no spinner
// shown, the finish page and its two ways out, and the records with their dates, states and back behaviour.
#include "wallet/LVSetAlipayViewController.h"
#include "wallet/LVSetBankPaymentViewController.h"
#include "wallet/QORApplyCashOutFinishController.h"
#include "wallet/QORWithdrawalsRecordController.h"
#include "wallet/QORWithdrawalsViewController.h"
#include "platform/button.h"
#include "platform/window.h"
#include "walletfixture.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace walletfixture;

namespace {

// Tests count requests to this path to prove whether a withdrawal was sent at all.
const QString kWithdraw = QStringLiteral("api/p/user/trade/withdraw");

// The wallet with the form pushed by its gate, the form's account reply in.
QORWithdrawalsViewController *openForm(TestApp &app, Wallet &shown)
{
    // shown is filled through the reference so callers keep the wallet for back-navigation checks.
    // Returns null if the tap fails or no form reaches the top. The wait for a non-empty dataDict
    // is not checked, so a form whose account reply never arrives is still returned.
    shown = showWallet(app);
    if (!app.tap(shown.wallet->withdrawalButton()))
        return nullptr;
    auto *form = waitForTop<QORWithdrawalsViewController>(app);
    if (form)
        app.waitFor([&] { return !form->dataDict().isEmpty(); });
    return form;
}

void submit(TestApp &app, QORWithdrawalsViewController *form, const QString &amount)
{
    // Clearing first means the field holds only the given amount. The tap's result is ignored, so
    // callers check the outcome through toasts or requests.
    form->amountFiled()->clear();
    app.type(form->amountFiled(), amount);
    app.tap(form->submitButton());
}

QString sentAmount(const StandinRequest &request)
{
    // The amount is read as a string so tests can compare the exact text sent, for example
    // "3280.50" rather than 3280.5.
    return request.json.toObject().value("amount").toString();
}

} // namespace

class TestWithdrawals : public QObject
{
    Q_OBJECT
private slots:
    void refusedAmountsSendNothing_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("toast");
        // Empty, zero, negative and pure-letter input get one toast. Malformed numbers (trailing
        // letters, three decimals, an exponent, a bare point) get another. One cent over the
        // balance gets a third.
        QTest::newRow("empty") << "" << "请输入提现金额";
        QTest::newRow("zero") << "0" << "请输入提现金额";
        QTest::newRow("negative") << "-1" << "请输入提现金额";
        QTest::newRow("letters") << "abc" << "请输入提现金额";
        QTest::newRow("letters after digits") << "12abc" << "请输入正确的提现金额";
        QTest::newRow("three decimals") << "1.234" << "请输入正确的提现金额";
        QTest::newRow("an exponent") << "1e5" << "请输入正确的提现金额";
        QTest::newRow("a bare point") << "12." << "请输入正确的提现金额";
        QTest::newRow("one cent over the balance") << "3280.51" << "余额不足";
    }
    void refusedAmountsSendNothing()
    {
        QFETCH(QString, amount);
        QFETCH(QString, toast);
        TestApp app;
        // A balance of 3280.5 makes the last row exactly one cent too much.
        setAccount(app, {{"account_balance", 3280.5}});
        Wallet shown;
        QORWithdrawalsViewController *form = openForm(app, shown);
        QVERIFY(form);
        // The default Alipay account shown here confirms that the form's account reply was applied
        // before the submit.
        QCOMPARE(form->countTypeLabel()->text(), QStringLiteral("支付宝账户"));
        QCOMPARE(form->countField()->text(), QStringLiteral("13800138000"));
        submit(app, form, amount);
        QCOMPARE(app.toast(), toast);
        // Processing events lets any queued request go out before the empty check, so a late send
        // would still be caught.
        app.processEvents();
        QVERIFY(app.requestsTo(kWithdraw).isEmpty());
        // After a refusal the typed text stays in the field unchanged.
        QCOMPARE(form->amountFiled()->text(), amount);
    }

    void amountsWithinTheBalanceAreSentAsTyped_data()
    {
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        // Accepted amounts go out as the trimmed typed text, not reformatted: "3280.50" keeps its
        // trailing zero and " 12 " becomes "12". The million row shows that the exact balance at
        // that size is still allowed.
        QTest::newRow("the whole balance") << 3280.5 << "3280.50" << "3280.50";
        QTest::newRow("blanks are trimmed") << 3280.5 << " 12 " << "12";
        QTest::newRow("a million and a cent") << 1000000.01 << "1000000.01" << "1000000.01";
    }
    void amountsWithinTheBalanceAreSentAsTyped()
    {
        QFETCH(double, balance);
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        TestApp app;
        setAccount(app, {{"account_balance", balance}});
        Wallet shown;
        QORWithdrawalsViewController *form = openForm(app, shown);
        QVERIFY(form);
        submit(app, form, typed);
        QVERIFY(app.waitFor([&] { return app.requestsTo(kWithdraw).size() == 1; }));
        QCOMPARE(sentAmount(app.requestsTo(kWithdraw).first()), sent);
    }

    // This pairs with the million-and-a-cent row. A one-cent excess at that magnitude must still
    // be caught, so the balance comparison has to keep cent precision.
    void aMillionAndTwoCentsIsOverAMillionAndOne()
    {
        TestApp app;
        setAccount(app, {{"account_balance", 1000000.01}});
        Wallet shown;
        QORWithdrawalsViewController *form = openForm(app, shown);
        QVERIFY(form);
        form->amountFiled()->clear();
        app.type(form->amountFiled(), "1000000.02");
        // The screenshot is taken with the amount typed, before the tap.
        app.screenshot("wallet-withdrawal-form");
        QVERIFY(app.tap(form->submitButton()));
        QCOMPARE(app.toast(), QStringLiteral("余额不足"));
        QVERIFY(app.requestsTo(kWithdraw).isEmpty());
    }

    void beforeTheAccountReplyNothingCanBeWithdrawn()
    {
        TestApp app;
        const Wallet shown = showWallet(app);
        // The details reply is held for three seconds, so the form is on screen before its own
        // account reply arrives.
        StandinReply slow = StandinReply::success(QJsonObject{{"account_balance", 3280.5}, {"withdraw_type", 1}});
        slow.delayMs = 3000;
        app.server().queueReply("api/p/user/details", slow);
        QVERIFY(app.tap(shown.wallet->withdrawalButton()));
        auto *form = waitForTop<QORWithdrawalsViewController>(app);
        QVERIFY(form);
        // The balance line shows the wallet's balance at once.
        QCOMPARE(form->balanceLabel()->text(), QStringLiteral("可提现余额：3280.50元"));
        HUD::clear();
        app.processEvents();
        // Submitting 1 with no account reply in is refused as over the balance and nothing is
        // sent. The form checks against its own reply, not against the balance line it already
        // shows.
        submit(app, form, "1");
        QCOMPARE(app.toast(), QStringLiteral("余额不足"));
        QVERIFY(app.requestsTo(kWithdraw).isEmpty());
    }

    // 收款账户 → a form → 保存 → 提现 0.01: the account the app wrote (its kind as text) lets the withdrawal through,
    // and the stand-in holds it; an account gone by the time the withdrawal is sent stops it.
    void aWithdrawalAfterTheAccountIsSetInTheApp_data()
    {
        QTest::addColumn<QString>("account");
        QTest::newRow("an Alipay account") << "alipay";
        QTest::newRow("a bank card") << "bank";
        QTest::newRow("no account any more") << "none";
    }
    void aWithdrawalAfterTheAccountIsSetInTheApp()
    {
        QFETCH(QString, account);
        TestApp app;
        const bool none = account == QLatin1String("none");
        // is_verify 2 is the verified state. A balance of 100 makes the 0.01 withdrawal leave
        // 99.99. The "none" row starts with withdraw_type 1 and skips the account forms.
        setAccount(app, {{"is_verify", 2}, {"withdraw_type", none ? 1 : 0}, {"account_balance", 100}});
        // The stored withdrawals are saved first, to compare the count afterwards and, for "none",
        // the whole list.
        const QJsonArray recordsBefore = app.server().store().list("wallet", "withdrawals");
        const Wallet shown = showWallet(app);
        if (!none) {
            auto *page = openAccountPage(app, shown);
            QVERIFY(page);
            LVReceivingAccountForm *form = nullptr;
            QStringList typed;
            if (account == QLatin1String("alipay")) {
                QVERIFY(app.tap(page->setAlipayView()));
                form = waitForTop<LVSetAlipayViewController>(app);
                typed = {"photo@example.com", QStringLiteral("王小明")};
            } else {
                QVERIFY(app.tap(page->setBankPaymentView()));
                form = waitForTop<LVSetBankPaymentViewController>(app);
                typed = {"6222 0212 3456 7890", QStringLiteral("中国工商银行"), QStringLiteral("王小明")};
            }
            QVERIFY(form);
            QVERIFY(app.waitFor([&] { return form->hasLoaded(); }));
            // The typed values follow the form's field order: account then name for Alipay; card
            // number, bank and name for a bank card.
            for (int i = 0; i < typed.size(); ++i) {
                form->fields().at(i)->clear();
                app.type(form->fields().at(i), typed.at(i));
            }
            QVERIFY(app.tap(form->commitButton()));
            QVERIFY(app.waitFor([&] { return app.toast() == "修改成功"; }));
            QVERIFY(app.waitFor([&] { return app.topViewController() == shown.wallet; }));
            QVERIFY(app.waitFor([&] { return shown.wallet->paymentAccountStateLabel()->text() == "已设置"; }));
            // The saved account's toast goes before the person goes on.
            app.advance(6000);
            // After six seconds of test time no toast may remain, so the later toast waits cannot
            // match the save's message.
            QVERIFY(app.toast().isEmpty());
        }

        QVERIFY(app.tap(shown.wallet->withdrawalButton()));
        auto *form = waitForTop<QORWithdrawalsViewController>(app);
        QVERIFY(form);
        QVERIFY(app.waitFor([&] { return !form->dataDict().isEmpty(); }));
        if (none)
            setAccount(app, {{"withdraw_type", 0}});
        submit(app, form, "0.01");
        if (none) {
            QVERIFY(app.waitFor([&] { return app.toast() == "请先设置收款账户"; }));
            QCOMPARE(app.server().store().list("wallet", "withdrawals"), recordsBefore);
            QCOMPARE(app.topViewController(), form);
            return;
        }
        // On failure the current toast is printed, which carries the server's reason for refusing.
        QVERIFY2(app.waitFor([&] { return qobject_cast<QORApplyCashOutFinishController *>(app.topViewController()); }),
                 qPrintable(app.toast()));
        const QJsonArray after = app.server().store().list("wallet", "withdrawals");
        QCOMPARE(after.size(), recordsBefore.size() + 1);
        // The first stored record is read as the new one and must belong to the current user with
        // the sent amount.
        QCOMPARE(after.first().toObject().value("user_id").toInteger(), me);
        QCOMPARE(after.first().toObject().value("amount").toDouble(), 0.01);
        // 100 − 0.01 = 99.99 must be taken from the stored account balance.
        QCOMPARE(app.server().store().accountById(me).value("account_balance").toDouble(), 99.99);
    }

    void aSecondTapWhileSendingSendsNothing()
    {
        TestApp app;
        StandinReply slow = StandinReply::success("提现申请已提交");
        // The withdraw reply is held for 600 ms, so the second click lands while the first request
        // is still in flight.
        slow.delayMs = 600;
        app.server().queueReply(kWithdraw, slow);
        Wallet shown;
        QORWithdrawalsViewController *form = openForm(app, shown);
        QVERIFY(form);
        submit(app, form, "100");
        QVERIFY(!form->submitButton()->isEnabled());
        QVERIFY(!HUD::isSpinning());
        // A raw QTest click is sent whatever the button's state. The single request counted
        // afterwards shows it had no effect.
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return qobject_cast<QORApplyCashOutFinishController *>(app.topViewController()); }));
        QCOMPARE(app.requestsTo(kWithdraw).size(), 1);
    }

    // A quick double tap in real time, the server answering at once: one withdrawal, one record. The amount is gone and
    // the button stays off while the finish page comes up, and until the form shows again.
    void aDoubleTapSendsOneWithdrawal()
    {
        TestApp app;
        // Timers run on the wall clock here, so the 50 ms gap between taps and the later 300 ms
        // wait are real time.
        app.useRealTime();
        setAccount(app, {{"account_balance", 3280.5}});
        const qsizetype recordsBefore = app.server().store().list("wallet", "withdrawals").size();
        Wallet shown;
        QORWithdrawalsViewController *form = openForm(app, shown);
        QVERIFY(form);
        form->amountFiled()->clear();
        app.type(form->amountFiled(), "0.01");
        // The form has slid in, as a person waits for it to.
        QVERIFY(app.waitFor([&] {
            // Waiting until the form has fully appeared and no screen change is running makes the
            // double tap hit a settled screen.
            return form->appearance() == ViewController::Appearance::Appeared && !ScreenChanges::isChanging();
        }));
        app.doubleTap(form->submitButton(), 50);
        QVERIFY(app.waitFor([&] {
            return qobject_cast<QORApplyCashOutFinishController *>(app.topViewController())
                && !ScreenChanges::isChanging();
        }));
        // The extra 300 ms gives a second request, if one were sent, time to reach the server
        // before the counts are checked.
        QTest::qWait(300);
        QCOMPARE(app.requestsTo(kWithdraw).size(), 1);
        QCOMPARE(app.server().store().list("wallet", "withdrawals").size(), recordsBefore + 1);
        QCOMPARE(form->amountFiled()->text(), QString());
        QVERIFY(!form->submitButton()->isEnabled());
    }

    void refusedOrFailedWithdrawalKeepsTheAmount()
    {
        TestApp app;
        // The replies are used in order, one per submit: first a refusal carrying a server
        // message, then a dropped connection.
        app.server().queueReply(kWithdraw, StandinReply::failure("今日提现次数已用完"));
        app.server().queueReply(kWithdraw, StandinReply::dropped());
        Wallet shown;
        QORWithdrawalsViewController *form = openForm(app, shown);
        QVERIFY(form);
        submit(app, form, "100");
        QVERIFY(app.waitFor([&] { return app.toast() == "今日提现次数已用完"; }));
        // After a refusal the button is enabled again, so the same amount can be retried.
        QVERIFY(form->submitButton()->isEnabled());
        // The refusal's toast goes.
        app.advance(6000);
        QVERIFY(app.tap(form->submitButton()));
        // A dropped connection gives the network toast while the amount and the form both stay as
        // they were.
        QVERIFY(app.waitFor([&] { return app.toast() == "网络不给力"; }));
        QCOMPARE(form->amountFiled()->text(), QStringLiteral("100"));
        QCOMPARE(app.topViewController(), form);
    }

    void finishPageLeadsToTheRecordsWhoseBackGoesToTheWallet()
    {
        TestApp app;
        Wallet shown;
        QORWithdrawalsViewController *form = openForm(app, shown);
        QVERIFY(form);
        submit(app, form, "100");
        auto *finish = waitForTop<QORApplyCashOutFinishController>(app);
        QVERIFY(finish);
        // Half a second of test time passes before the screenshot.
        app.advance(500);
        app.screenshot("wallet-withdrawal-finish");
        // Opened from the finish page, the records page has popToWalletController set, so its back
        // button skips the form and returns to the wallet.
        QVERIFY(app.tap(finish->checkButton()));
        auto *records = waitForTop<QORWithdrawalsRecordController>(app);
        QVERIFY(records);
        QVERIFY(records->popToWalletController());
        QVERIFY(app.waitFor([&] { return !records->dataSource().isEmpty(); }));
        app.advance(500);
        app.screenshot("wallet-withdrawal-records");
        // This is the same state text that trade_state 0 shows in the records test below.
        QVERIFY(app.find("处理中"));
        QVERIFY(app.tap(QStringLiteral("返回")));
        QVERIFY(app.waitFor([&] { return app.topViewController() == shown.wallet; }));
    }

    void finishGoesBackToTheWallet()
    {
        TestApp app;
        Wallet shown;
        QORWithdrawalsViewController *form = openForm(app, shown);
        QVERIFY(form);
        submit(app, form, "100");
        auto *finish = waitForTop<QORApplyCashOutFinishController>(app);
        QVERIFY(finish);
        // Clearing the request log means the wallet request found later comes from the return to
        // the wallet, not from its first opening.
        app.server().clearRequests();
        QVERIFY(app.tap(finish->finishButton()));
        QVERIFY(app.waitFor([&] { return app.topViewController() == shown.wallet; }));
        // The wallet reloads its amounts as it reappears.
        QVERIFY(app.waitFor([&] { return !app.requestsTo("api/p/user/wallet").isEmpty(); }));
    }

    void recordsFromTheFormGoBackToTheForm()
    {
        TestApp app;
        // The two records cover a UTC-evening date shown by its written day, an unreadable date,
        // trade_state 0 and 1, and amounts 100 and 12.5. These show as whole yuan and as two
        // decimals.
        app.server().queueReply("api/p/user/withdraw/list",
                                StandinReply::success(QJsonArray{
                                    QJsonObject{{"createdAt", "2016-05-03T20:00:00.000+0000"},
                                                {"trade_state", 0},
                                                {"amount", 100}},
                                    QJsonObject{{"createdAt", "no date"}, {"trade_state", 1}, {"amount", 12.5}}}));
        Wallet shown;
        QORWithdrawalsViewController *form = openForm(app, shown);
        QVERIFY(form);
        QVERIFY(app.tap(QStringLiteral("提现记录")));
        auto *records = waitForTop<QORWithdrawalsRecordController>(app);
        QVERIFY(records);
        // Opened from the form's own link, popToWalletController is false, so back returns to the
        // form rather than the wallet.
        QVERIFY(!records->popToWalletController());
        QVERIFY(app.waitFor([&] { return records->dataSource().size() == 2; }));
        app.processEvents();
        QVERIFY(app.find("2016年5月3日"));
        QVERIFY(app.find("处理中"));
        QVERIFY(app.find("已完成"));
        QVERIFY(app.find("￥100"));
        QVERIFY(app.find("￥12.50"));
        QVERIFY(app.tap(QStringLiteral("返回")));
        QVERIFY(app.waitFor([&] { return app.topViewController() == form; }));
    }

    // A record shows its amount as the server holds it: the cents when it has any, whole yuan as they are, and no
    // number for one too large to hold.
    void recordAmounts_data()
    {
        // A QJsonValue column lets rows pass numbers, text or null. The text "6999.50" shows like
        // the number, null shows 0, and 1e20 shows nothing.
        QTest::addColumn<QJsonValue>("amount");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0.01") << QJsonValue(0.01) << "￥0.01";
        QTest::newRow("0.29") << QJsonValue(0.29) << "￥0.29";
        QTest::newRow("2000") << QJsonValue(2000) << "￥2000";
        QTest::newRow("3280.50") << QJsonValue(3280.5) << "￥3280.50";
        QTest::newRow("6999.50") << QJsonValue(6999.5) << "￥6999.50";
        QTest::newRow("6999.50 as text") << QJsonValue("6999.50") << "￥6999.50";
        QTest::newRow("1e20") << QJsonValue(1e20) << "";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "￥0";
    }
    void recordAmounts()
    {
        QFETCH(QJsonValue, amount);
        QFETCH(QString, shown);
        TestApp app;
        const QJsonObject record{{"createdAt", "2016-05-03T20:00:00.000+0000"}, {"trade_state", 1}, {"amount", amount}};
        app.server().queueReply("api/p/user/withdraw/list", StandinReply::success(QJsonArray{record}));
        Wallet wallet;
        QORWithdrawalsViewController *form = openForm(app, wallet);
        QVERIFY(form);
        QVERIFY(app.tap(QStringLiteral("提现记录")));
        auto *records = waitForTop<QORWithdrawalsRecordController>(app);
        QVERIFY(records);
        QVERIFY(app.waitFor([&] { return records->dataSource().size() == 1; }));
        app.processEvents();
        // The single cell's amount label is read directly, so the empty text expected for 1e20 can
        // be checked exactly.
        auto *cell = records->view()->findChild<QORWithdrawalsRecordCell *>();
        QVERIFY(cell);
        QCOMPARE(cell->amountLabel()->text(), shown);
        // Only the 0.01 row saves a screenshot.
        if (QTest::currentDataTag() == QByteArray("0.01"))
            app.screenshot("wallet-withdrawal-record-cent");
    }

    void emptyRecordsSayNoTrades()
    {
        TestApp app;
        // An empty list from the server gives the no-trades text instead of any cells.
        app.server().queueReply("api/p/user/withdraw/list", StandinReply::success(QJsonArray{}));
        Wallet shown;
        QORWithdrawalsViewController *form = openForm(app, shown);
        QVERIFY(form);
        QVERIFY(app.tap(QStringLiteral("提现记录")));
        QVERIFY(app.waitFor([&] { return app.find("暂无交易") != nullptr; }));
    }
};

// These tests drive real widgets and windows, so they need the full application object.
QTEST_MAIN(TestWithdrawals)
#include "tst_withdrawals.moc"
