// Receiving accounts: the forms' checks and what they send, where a save returns to, the bank-name guess while the
// card number is typed, the current-account screen with its edit and replace actions, and the unused WeChat form.
#include "platform/alert.h"
#include "platform/button.h"
#include "wallet/LVPaymentAccountViewController.h"
#include "wallet/LVSetAlipayViewController.h"
#include "wallet/LVSetBankPaymentViewController.h"
#include "wallet/LVSetWeChatPaymentViewController.h"
#include "wallet/QORCollectionAccountController.h"
#include "walletfixture.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QJsonArray>

using namespace walletfixture;

namespace {

// Path of the save request; every receiving-account form sends its fields here, and the tests
// compare the exact JSON posted.
const QString kModify = QStringLiteral("api/p/user/modify");

// Shows the wallet into the caller's Wallet, pushes a fresh Form straight over it and waits for
// the form's account load, so typing afterwards replaces loaded values.
template <typename Form>
Form *pushForm(TestApp &app, Wallet &shown)
{
    shown = showWallet(app);
    auto *form = new Form;
    shown.navigation->pushViewController(form, false);
    app.processEvents();
    // The waitFor result is not checked; a form that never loads is returned anyway, and the
    // caller's later checks fail.
    app.waitFor([&] { return form->hasLoaded(); });
    return form;
}

void fill(TestApp &app, TextField *field, const QString &text)
{
    // Clearing first makes the field end up holding only text, even when the form loaded a stored
    // value into it.
    field->clear();
    app.type(field, text);
}

} // namespace

class TestReceivingAccounts : public QObject
{
    Q_OBJECT
private slots:
    void refusedFormsSendNothing_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("toast");
        // Each list fills fields() in order: the Alipay form takes account then name, the bank
        // form card, bank name, then holder.
        QTest::newRow("Alipay without a name") << "alipay" << QStringList{"13800138000", ""} << "请将信息填写完整";
        // A name of three spaces is refused the same way as an empty one.
        QTest::newRow("Alipay with blanks only") << "alipay" << QStringList{"13800138000", "   "} << "请将信息填写完整";
        QTest::newRow("Alipay account abc") << "alipay" << QStringList{"abc", "王小明"} << "请输入正确的支付宝账号";
        // "6222 0212" is refused for its length, before the missing-holder check.
        QTest::newRow("bank card too short") << "bank" << QStringList{"6222 0212", "工商银行", "王小明"}
                                             << "请输入正确的银行卡号";
        QTest::newRow("bank without holder") << "bank" << QStringList{"6222021234567890", "工商银行", ""}
                                             << "请将信息填写完整";
    }
    void refusedFormsSendNothing()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, typed);
        QFETCH(QString, toast);
        TestApp app;
        Wallet shown;
        LVReceivingAccountForm *screen = nullptr;
        if (form == "alipay")
            screen = pushForm<LVSetAlipayViewController>(app, shown);
        else
            screen = pushForm<LVSetBankPaymentViewController>(app, shown);
        // Fills one field per typed entry by index, so a row must not list more entries than the
        // form has fields.
        for (int i = 0; i < typed.size(); ++i)
            fill(app, screen->fields().at(i), typed.at(i));
        QVERIFY(app.tap(screen->commitButton()));
        QCOMPARE(app.toast(), toast);
        // A refused form sends no save request.
        QVERIFY(app.requestsTo(kModify).isEmpty());
    }

    void alipaySavedFromTheWalletReturnsToTheWallet()
    {
        TestApp app;
        // is_verify 2 with withdraw_type 0 makes the wallet lead to the account page, from which
        // the Alipay form is opened.
        setAccount(app, {{"is_verify", 2}, {"withdraw_type", 0}});
        const Wallet shown = showWallet(app);
        auto *page = openAccountPage(app, shown);
        QVERIFY(page);
        QVERIFY(app.tap(page->setAlipayView()));
        auto *form = waitForTop<LVSetAlipayViewController>(app);
        QVERIFY(form);
        QVERIFY(app.waitFor([&] { return form->hasLoaded(); }));
        // Leading and trailing spaces are typed on purpose; they are trimmed before sending.
        fill(app, form->field("alipay_account"), " photo@example.com ");
        fill(app, form->field("alipay_name"), QStringLiteral(" 王小明 "));
        QVERIFY(app.tap(form->commitButton()));
        QVERIFY(app.waitFor([&] { return app.toast() == "修改成功"; }));
        const QJsonObject sent = app.requestsTo(kModify).first().json.toObject();
        QCOMPARE(sent, (QJsonObject{{"withdraw_type", "1"},
                                    {"alipay_account", "photo@example.com"},
                                    {"alipay_name", QStringLiteral("王小明")}}));
        // A save begun from the wallet's account page returns to the wallet itself, which then
        // shows 已设置.
        QVERIFY(app.waitFor([&] { return app.topViewController() == shown.wallet; }));
        QVERIFY(app.waitFor([&] { return shown.wallet->paymentAccountStateLabel()->text() == "已设置"; }));
    }

    void bankSavedFromTheCurrentAccountReturnsThere()
    {
        TestApp app;
        // With no setAccount call the account is the fixture's own, an Alipay account 13800138000,
        // as the next checks show.
        const Wallet shown = showWallet(app);
        QVERIFY(app.tap(shown.wallet->paymentAccountView()));
        auto *current = waitForTop<QORCollectionAccountController>(app);
        QVERIFY(current);
        QVERIFY(app.waitFor([&] { return current->typeTipLabel()->text() == "支付宝账户"; }));
        QCOMPARE(current->countLabel()->text(), QStringLiteral("13800138000"));

        // 更换 opens an action sheet with an empty title; choosing 银行卡 replaces the Alipay account
        // with a bank card.
        QVERIFY(app.tap(current->changeButton()));
        AlertController *sheet = app.alert();
        QVERIFY(sheet);
        QCOMPARE(sheet->preferredStyle(), AlertController::Style::ActionSheet);
        QVERIFY(sheet->alertTitle().isEmpty());
        QVERIFY(sheet->tapAction(QStringLiteral("银行卡")));
        auto *form = waitForTop<LVSetBankPaymentViewController>(app);
        QVERIFY(form);
        QVERIFY(app.waitFor([&] { return form->hasLoaded(); }));
        app.screenshot("wallet-bank-form");
        fill(app, form->field("bank_card"), "6222 0212 3456 7890");
        fill(app, form->field("bank_name"), QStringLiteral("中国工商银行"));
        fill(app, form->field("card_name"), QStringLiteral("王小明"));
        QVERIFY(app.tap(form->commitButton()));
        QVERIFY(app.waitFor([&] { return app.toast() == "修改成功"; }));
        // Spaces typed in the card number are removed: "6222 0212 3456 7890" is sent as
        // "6222021234567890", with withdraw_type "3".
        QCOMPARE(app.requestsTo(kModify).first().json.toObject(),
                 (QJsonObject{{"withdraw_type", "3"},
                              {"bank_card", "6222021234567890"},
                              {"bank_name", QStringLiteral("中国工商银行")},
                              {"card_name", QStringLiteral("王小明")}}));
        // A save begun from the current-account screen returns there, and its labels switch to the
        // bank card.
        QVERIFY(app.waitFor([&] { return app.topViewController() == current; }));
        QVERIFY(app.waitFor([&] { return current->typeTipLabel()->text() == "银行卡账户"; }));
        QCOMPARE(current->countLabel()->text(), QStringLiteral("6222021234567890"));
    }

    // The form's first field takes the keyboard as the form comes, before the account has loaded (its reply held back,
    // as on a slow network): what the person types meanwhile stays when the account arrives, and so does what belongs
    // with it (the bank guessed from a typed card number, never the stored card's bank); the fields left alone show
    // the account's values. 保存 then sends what the form shows.
    void textTypedWhileTheAccountLoadsStays_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QJsonObject>("stored");
        QTest::addColumn<QStringList>("typed");   // key, text, ... in the order typed, the first key the first field
        // Pinyin still being composed in the field with the keyboard as the account arrives, and the characters the
        // input method then commits.
        QTest::addColumn<QStringList>("composing");
        QTest::addColumn<QJsonObject>("shown");   // after the account has arrived
        QTest::addColumn<QString>("refusal");     // the toast of 保存, none when it saves
        QTest::addColumn<QJsonObject>("sent");

        // The stored accounts the held details reply carries, one per form kind.
        const QJsonObject bank{{"withdraw_type", 3},
                               {"bank_card", "6222021234567890"},
                               {"bank_name", QStringLiteral("中国工商银行")},
                               {"card_name", QStringLiteral("王小明")}};
        const QJsonObject alipay{{"withdraw_type", 1},
                                 {"alipay_account", "13800138000"},
                                 {"alipay_name", QStringLiteral("林小满")}};
        const QString card = QStringLiteral("6217001234567890123");
        // guessed is the bank name the form's table gives for card's leading digits; stored 中国工商银行
        // must not appear once card has been typed.
        const QString guessed = QStringLiteral("中国建设银行");

        QTest::newRow("card typed, saved with its guessed bank")
            << "bank" << bank << QStringList{"bank_card", card} << QStringList{}
            << QJsonObject{{"bank_card", card}, {"bank_name", guessed}, {"card_name", QStringLiteral("王小明")}}
            << QString()
            << QJsonObject{{"withdraw_type", "3"}, {"bank_card", card}, {"bank_name", guessed},
                           {"card_name", QStringLiteral("王小明")}};
        QTest::newRow("card and holder typed")
            << "bank" << bank << QStringList{"bank_card", card, "card_name", QStringLiteral("林晓")} << QStringList{}
            << QJsonObject{{"bank_card", card}, {"bank_name", guessed}, {"card_name", QStringLiteral("林晓")}}
            << QString()
            << QJsonObject{{"withdraw_type", "3"}, {"bank_card", card}, {"bank_name", guessed},
                           {"card_name", QStringLiteral("林晓")}};
        // Six digits are too few for a guess, so the bank shows empty rather than the stored
        // card's bank, and 保存 refuses with nothing sent.
        QTest::newRow("card typed too short for a guess, no bank")
            << "bank" << bank << QStringList{"bank_card", "621700"} << QStringList{}
            << QJsonObject{{"bank_card", "621700"}, {"bank_name", ""}, {"card_name", QStringLiteral("王小明")}}
            << QStringLiteral("请将信息填写完整") << QJsonObject{};
        // Without typing, every field shows the stored account and the save sends it unchanged.
        QTest::newRow("nothing typed, the stored card")
            << "bank" << bank << QStringList{} << QStringList{}
            << QJsonObject{{"bank_card", "6222021234567890"}, {"bank_name", QStringLiteral("中国工商银行")},
                           {"card_name", QStringLiteral("王小明")}}
            << QString()
            << QJsonObject{{"withdraw_type", "3"}, {"bank_card", "6222021234567890"},
                           {"bank_name", QStringLiteral("中国工商银行")}, {"card_name", QStringLiteral("王小明")}};
        QTest::newRow("Alipay account typed")
            << "alipay" << alipay << QStringList{"alipay_account", "photo@example.com"} << QStringList{}
            << QJsonObject{{"alipay_account", "photo@example.com"}, {"alipay_name", QStringLiteral("林小满")}}
            << QString()
            << QJsonObject{{"withdraw_type", "1"}, {"alipay_account", "photo@example.com"},
                           {"alipay_name", QStringLiteral("林小满")}};
        QTest::newRow("Alipay account and name typed")
            << "alipay" << alipay
            << QStringList{"alipay_account", "photo@example.com", "alipay_name", QStringLiteral("王晓")}
            << QStringList{}
            << QJsonObject{{"alipay_account", "photo@example.com"}, {"alipay_name", QStringLiteral("王晓")}}
            << QString()
            << QJsonObject{{"withdraw_type", "1"}, {"alipay_account", "photo@example.com"},
                           {"alipay_name", QStringLiteral("王晓")}};
        // The empty name entry only moves the keyboard to the name field; "wangxiao" is then left
        // composing there, the field shows "" after load, not 林小满, and the committed 王晓 is sent.
        QTest::newRow("Alipay name still being composed")
            << "alipay" << alipay << QStringList{"alipay_account", "photo@example.com", "alipay_name", ""}
            << QStringList{"wangxiao", QStringLiteral("王晓")}
            << QJsonObject{{"alipay_account", "photo@example.com"}, {"alipay_name", ""}}
            << QString()
            << QJsonObject{{"withdraw_type", "1"}, {"alipay_account", "photo@example.com"},
                           {"alipay_name", QStringLiteral("王晓")}};
    }
    void textTypedWhileTheAccountLoadsStays()
    {
        QFETCH(QString, form);
        QFETCH(QJsonObject, stored);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, composing);
        QFETCH(QJsonObject, shown);
        QFETCH(QString, refusal);
        QFETCH(QJsonObject, sent);
        TestApp app;
        setAccount(app, stored);
        // The form's own request (the fields of its kind) is answered only when the test says so; the current-account
        // screen's asks for other fields and is answered at once.
        StandinReply held = StandinReply::success(stored);
        held.held = true;
        const QStringList asked = form == "bank" ? QStringList{"bank_name", "bank_card", "card_name"}
                                                 : QStringList{"alipay_account", "alipay_name"};
        app.server().queueReply(QStringLiteral("api/p/user/details"), held,
                                QJsonObject{{"onlyFields", QJsonArray::fromStringList(asked)}});

        // 钱包 → 收款账户 → the account's row opens the form of its kind.
        const Wallet wallet = showWallet(app);
        QVERIFY(app.tap(wallet.wallet->paymentAccountView()));
        auto *current = waitForTop<QORCollectionAccountController>(app);
        QVERIFY(current);
        // The current-account screen's own details have to be in before its row knows which form
        // to open.
        QVERIFY(app.waitFor([&] { return !current->dataDict().isEmpty(); }));
        QVERIFY(app.tap(current->accountRow()));
        LVReceivingAccountForm *screen = nullptr;
        if (form == "bank")
            screen = waitForTop<LVSetBankPaymentViewController>(app);
        else
            screen = waitForTop<LVSetAlipayViewController>(app);
        QVERIFY(screen);
        // Lets the push finish; the form must still be waiting for its held reply.
        app.advance(400);
        QVERIFY(!screen->hasLoaded());
        // The first field has the keyboard already, before the account arrives.
        QCOMPARE(QApplication::focusWidget(), screen->fields().first());

        // Walks the list in key, text pairs; a key with no text after it is skipped.
        for (qsizetype i = 0; i + 1 < typed.size(); i += 2) {
            TextField *field = screen->field(typed.at(i));
            QVERIFY(field);
            // Only a field that does not yet hold the keyboard is tapped; the first field already
            // does.
            if (!field->hasFocus())
                QVERIFY(app.tap(field));
            QCOMPARE(QApplication::focusWidget(), field);
            const QString &text = typed.at(i + 1);
            bool latin = true;
            for (const QChar c : text)
                latin = latin && c.unicode() < 0x80;
            // Latin keys go through the window as real keys do; Chinese comes from the input method.
            if (latin)
                app.typeKeys(text);
            else
                app.type(field, text);
        }
        // Composition goes to whichever field holds the keyboard after the typing.
        auto *composedIn = qobject_cast<TextField *>(QApplication::focusWidget());
        if (!composing.isEmpty()) {
            QVERIFY(composedIn);
            // Sends "wangxiao" as a pre-edit string with no attributes, leaving it marked but
            // uncommitted.
            QInputMethodEvent pinyin(composing.first(), {});
            QCoreApplication::sendEvent(composedIn, &pinyin);
            QVERIFY(composedIn->hasMarkedText());
        }
        // Typing has not waited on the account, which is still held.
        QVERIFY(!screen->hasLoaded());

        app.server().releaseHeldReplies();
        QVERIFY(app.waitFor([&] { return screen->hasLoaded(); }));
        app.processEvents();
        // Each field named in shown must hold that text once the account has arrived.
        for (auto it = shown.begin(); it != shown.end(); ++it)
            QCOMPARE(screen->field(it.key())->text(), it.value().toString());
        if (!composing.isEmpty()) {
            // A commit with no pre-edit replaces the marked pinyin, so the field ends as the
            // committed characters alone.
            QInputMethodEvent chosen;
            chosen.setCommitString(composing.last());
            QCoreApplication::sendEvent(composedIn, &chosen);
            QCOMPARE(composedIn->text(), composing.last());
        }
        // Names the screenshot after the row: "card typed, saved with its guessed bank" becomes
        // "card_typed_saved_with_its_guessed_bank".
        app.screenshot(QStringLiteral("wallet_account_typed_while_loading_")
                       + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_').remove(','));

        QVERIFY(app.tap(screen->commitButton()));
        if (!refusal.isEmpty()) {
            // A refused save shows the toast and posts nothing.
            QCOMPARE(app.toast(), refusal);
            QVERIFY(app.requestsTo(kModify).isEmpty());
            return;
        }
        QVERIFY(app.waitFor([&] { return app.toast() == "修改成功"; }));
        // Exactly one save request goes out, carrying what the form shows.
        QCOMPARE(app.requestsTo(kModify).size(), 1);
        QCOMPARE(app.requestsTo(kModify).first().json.toObject(), sent);
    }

    void refusedSaveKeepsTheForm()
    {
        TestApp app;
        // The server refuses the save with its own message, which appears as the toast.
        app.server().queueReply(kModify, StandinReply::failure("账号已被占用"));
        Wallet shown;
        auto *form = pushForm<LVSetAlipayViewController>(app, shown);
        fill(app, form->field("alipay_account"), "13800138000");
        fill(app, form->field("alipay_name"), QStringLiteral("王小明"));
        QVERIFY(app.tap(form->commitButton()));
        QVERIFY(app.waitFor([&] { return app.toast() == "账号已被占用"; }));
        // After the refusal the form stays on top with the typed name intact.
        QCOMPARE(app.topViewController(), form);
        QCOMPARE(form->field("alipay_name")->text(), QStringLiteral("王小明"));
    }

    void nullFieldsShowEmpty()
    {
        TestApp app;
        // A null account becomes empty text; the number 42 shows as "42".
        setAccount(app, {{"alipay_account", QJsonValue::Null}, {"alipay_name", 42}});
        Wallet shown;
        auto *form = pushForm<LVSetAlipayViewController>(app, shown);
        QCOMPARE(form->field("alipay_account")->text(), QString());
        QCOMPARE(form->field("alipay_name")->text(), QStringLiteral("42"));
        // The first field takes the keyboard once the form has loaded.
        QVERIFY(form->field("alipay_account")->hasFocus());
    }

    void bankGuess_data()
    {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("bank");
        // The first eight digits 62220212 pick the bank; the ninth, typed, does not change the
        // result.
        QTest::newRow("a known prefix, the ninth digit plays no part") << "62220212" << "9" << "中国工商银行";
        // An eight-digit prefix with no match empties the bank name, replacing the hand-typed one.
        QTest::newRow("no match empties a hand-typed bank") << "12345678" << "9" << "";
        // A space within the first eight characters guesses nothing and empties the bank name.
        QTest::newRow("a space among the eight") << "1234 567" << "8" << "";
        // Seven held digits and one typed, eight in all, leave the hand-typed bank as it was.
        QTest::newRow("fewer than eight guess nothing") << "6222021" << "2" << "手填银行";
    }
    void bankGuess()
    {
        QFETCH(QString, held);
        QFETCH(QString, typed);
        QFETCH(QString, bank);
        TestApp app;
        Wallet shown;
        auto *form = pushForm<LVSetBankPaymentViewController>(app, shown);
        // The form's bank table must have loaded, or there would be nothing to guess from.
        QVERIFY(!form->bankNameDict().isEmpty());
        fill(app, form->field("bank_name"), QStringLiteral("手填银行"));
        // The held digits are set directly; only the typed character goes through typing.
        form->field("bank_card")->setText(held);
        app.type(form->field("bank_card"), typed);
        // The typed character is appended after the held digits.
        QCOMPARE(form->field("bank_card")->text(), held + typed);
        QCOMPARE(form->field("bank_name")->text(), bank);
    }

    void deletingOrClearingTheCardEmptiesTheBank()
    {
        TestApp app;
        Wallet shown;
        auto *form = pushForm<LVSetBankPaymentViewController>(app, shown);
        TextField *card = form->field("bank_card");
        TextField *bank = form->field("bank_name");
        fill(app, bank, QStringLiteral("手填银行"));
        // A single digit is too short for a guess, yet deleting it still empties the bank.
        fill(app, card, "6");
        QTest::keyClick(card, Qt::Key_Backspace);
        QCOMPARE(card->text(), QString());
        QCOMPARE(bank->text(), QString());

        fill(app, bank, QStringLiteral("手填银行"));
        fill(app, card, "622202");
        // The clear button shows once the card field has text, and clearing it empties the bank
        // too.
        QVERIFY(card->isClearButtonShown());
        card->tapClearButton();
        QCOMPARE(card->text(), QString());
        QCOMPARE(bank->text(), QString());
    }

    void unknownKindShowsNothingAndEditDoesNothing()
    {
        TestApp app;
        // withdraw_type 5 is a kind neither label nor row handles.
        setAccount(app, {{"is_verify", 2}, {"withdraw_type", 5}});
        const Wallet shown = showWallet(app);
        QVERIFY(app.tap(shown.wallet->paymentAccountView()));
        auto *current = waitForTop<QORCollectionAccountController>(app);
        QVERIFY(current);
        QVERIFY(app.waitFor([&] { return !current->dataDict().isEmpty(); }));
        QCOMPARE(current->typeTipLabel()->text(), QString());
        QCOMPARE(current->countLabel()->text(), QString());
        QVERIFY(app.tap(current->accountRow()));
        app.processEvents();
        // Tapping the row of an unknown kind opens nothing; the current-account screen stays on
        // top.
        QCOMPARE(app.topViewController(), current);
    }

    void editOpensTheFormOfTheKind()
    {
        TestApp app;
        // The fixture's default account is Alipay, so its row opens the Alipay form.
        const Wallet shown = showWallet(app);
        QVERIFY(app.tap(shown.wallet->paymentAccountView()));
        auto *current = waitForTop<QORCollectionAccountController>(app);
        QVERIFY(app.waitFor([&] { return !current->dataDict().isEmpty(); }));
        QVERIFY(app.tap(current->accountRow()));
        QVERIFY(waitForTop<LVSetAlipayViewController>(app));
    }

    void weChatFormSendsItsKind()
    {
        TestApp app;
        Wallet shown;
        auto *form = pushForm<LVSetWeChatPaymentViewController>(app, shown);
        QCOMPARE(form->title(), QStringLiteral("微信"));
        fill(app, form->field("wx"), "wx_photo");
        fill(app, form->field("wx_name"), QStringLiteral("王小明"));
        QVERIFY(app.tap(form->commitButton()));
        QVERIFY(app.waitFor([&] { return !app.requestsTo(kModify).isEmpty(); }));
        // The WeChat form posts withdraw_type "2", after Alipay's "1" and the bank's "3".
        QCOMPARE(app.requestsTo(kModify).first().json.toObject().value("withdraw_type").toString(), QStringLiteral("2"));
    }
};

QTEST_MAIN(TestReceivingAccounts)
#include "tst_receivingaccounts.moc"
