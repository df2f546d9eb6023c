// The small editors of a set's values, each opened from the set editor and handing its value back: one field, price
// and deposit, clothing, refund policy and reminder.
#include "platform/fonts.h"
#include "platform/switch.h"
#include "platform/textview.h"
#include "sets/QOREditSetMultiController.h"
#include "sets/QOREditSetPriceController.h"
#include "sets/QOREditSetSelectClothController.h"
#include "sets/QORPolicyViewController.h"
#include "sets/QORSetReminderController.h"
#include "seteditorfixture.h"

#include <QTextEdit>

using namespace seteditorfixture;

namespace {

const QString kTemplates = QStringLiteral("api/p/dic/series/remark/temp/list");

// A field editor pushed by hand over a plain screen, for a set given as JSON; what it hands back is recorded.
template <typename T>
T *pushAlone(TestApp &app, T *screen)
{
    // Signs in first; the screen is then pushed without animation, and the clock is advanced 400
    // ms before the test touches it.
    uploadfixture::signInWithUploadToken(app);
    auto *navigation = new TKNavigationController(new Below);
    app.setRoot(navigation);
    navigation->pushViewController(screen, false);
    app.advance(400);
    return screen;
}

// Builds a list of objects whose content is 模板1 up to 模板count. The reminder tests expect category
// tag n to pick the nth entry, so with five entries the tags 6 and 8 find nothing.
QJsonArray templates(int count)
{
    QJsonArray list;
    for (int i = 1; i <= count; ++i)
        list.append(QJsonObject{{"content", QStringLiteral("模板%1").arg(i)}});
    return list;
}

} // namespace

class TestSetFieldEditors : public QObject
{
    Q_OBJECT

private slots:
    // The type selects the field: the messages show 0 is the name, 1 the originals and 2 the
    // retouched count. Type 3, the albums, accepts an empty value, and type 7 passes unchecked.
    void oneField_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("toast");   // empty: handed back
        // Twenty copies of one Chinese character: 20 are accepted and 21 are refused, so the limit
        // counts characters.
        const QString twenty = QString(20, QChar(0x68EE));
        QTest::newRow("name of 20 Chinese characters") << qint64(0) << twenty << "";
        QTest::newRow("name of 21") << qint64(0) << twenty + QChar(0x68EE) << "套系名称为1到20个字符";
        QTest::newRow("empty name") << qint64(0) << "" << "套系名称不能为空";
        QTest::newRow("originals 0") << qint64(1) << "0" << "原片数量不能少于1张";
        QTest::newRow("originals empty") << qint64(1) << "" << "原片数量不能少于1张";
        QTest::newRow("originals 12") << qint64(1) << "12" << "";
        QTest::newRow("retouched 0") << qint64(2) << "0" << "精修片数量不能少于1张";
        QTest::newRow("albums empty") << qint64(3) << "" << "";
        QTest::newRow("unknown kind passes unchecked") << qint64(7) << "" << "";
    }

    void oneField()
    {
        QFETCH(qint64, type);
        QFETCH(QString, typed);
        QFETCH(QString, toast);
        TestApp app;
        auto *field = new QOREditSetMultiController;
        field->type = type;
        // An optional tells "nothing handed back" apart from "handed back empty", as in the empty
        // albums row.
        std::optional<QString> handed;
        field->callBack = [&](const QString &text) { handed = text; };
        pushAlone(app, field);
        // An empty row types nothing, so the field is saved as it opened.
        if (!typed.isEmpty())
            app.type(field->textField(), typed);
        QVERIFY(app.tap(QStringLiteral("保存")));
        if (toast.isEmpty()) {
            // On success the callback gets exactly the typed text; on refusal a toast is shown and
            // the callback is never called.
            QCOMPARE(handed, std::optional<QString>(typed));
        } else {
            QCOMPARE(app.toast(), toast);
            QVERIFY(!handed);
        }
    }

    void oneFieldOpensWithTheValue_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<qint64>("photos");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("title");
        // A photo_num of 0 opens the field empty rather than showing "0".
        QTest::newRow("0 photos opens empty") << qint64(1) << qint64(0) << "" << "原片数量";
        QTest::newRow("12 photos") << qint64(1) << qint64(12) << "12" << "原片数量";
        // The retouched editor opens empty even though photo_num is 12, so it does not show
        // photo_num.
        QTest::newRow("retouched") << qint64(2) << qint64(12) << "" << "精修片数量";
    }

    void oneFieldOpensWithTheValue()
    {
        QFETCH(qint64, type);
        QFETCH(qint64, photos);
        QFETCH(QString, shown);
        QFETCH(QString, title);
        TestApp app;
        auto *field = new QOREditSetMultiController;
        field->type = type;
        field->model.setPhoto_num(photos);
        pushAlone(app, field);
        QCOMPARE(field->title(), title);
        QCOMPARE(field->textField()->text(), shown);
        app.screenshot(QStringLiteral("sets_field_%1").arg(type));
    }

    void backHandsNothingBack()
    {
        TestApp app;
        auto *field = new QOREditSetMultiController;
        bool handed = false;
        field->callBack = [&](const QString &) { handed = true; };
        pushAlone(app, field);
        app.type(field->textField(), QStringLiteral("森系"));
        // Text typed before tapping back must not reach the callback.
        QVERIFY(app.tap(QStringLiteral("返回")));
        app.advance(400);
        QVERIFY(!handed);
    }

    void priceAndDeposit_data()
    {
        // 0 edits the price and 1 the deposit; the test checks isPrice == (type == 0). The model
        // holds cents, while the field takes whole yuan.
        QTest::addColumn<quint64>("type");
        QTest::addColumn<qint64>("price");
        QTest::addColumn<qint64>("deposit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");   // toast or alert text; empty: handed back
        QTest::addColumn<QString>("held");      // what the field holds and hands back
        // Price 10000 cents is 100 yuan, so a deposit of 100 is accepted and 101 is refused with
        // an alert that quotes ￥100.
        QTest::newRow("deposit equal to the price") << quint64(1) << qint64(10000) << qint64(0) << "100" << "" << "100";
        QTest::newRow("deposit above the price")
            << quint64(1) << qint64(10000) << qint64(0) << "101"
            << "抱歉，定金的价格不能高于当前套系价格（￥100），请重新设定。" << "101";
        QTest::newRow("deposit of a set without price")
            << quint64(1) << qint64(0) << qint64(0) << "1" << "抱歉，定金的价格不能高于当前套系价格（￥0），请重新设定。"
            << "1";
        // A deposit of 5000 cents is 50 yuan, so a price of 49 is refused and 50 is accepted.
        QTest::newRow("price below the deposit")
            << quint64(0) << qint64(0) << qint64(5000) << "49"
            << QStringLiteral("抱歉，套系价格不能低于定金价格（\u00A550），请重新设定。") << "49";
        QTest::newRow("price equal to the deposit") << quint64(0) << qint64(0) << qint64(5000) << "50" << "" << "50";
        QTest::newRow("empty price") << quint64(0) << qint64(0) << qint64(0) << "" << "价格不能为0" << "";
        QTest::newRow("empty deposit") << quint64(1) << qint64(10000) << qint64(0) << "" << "定金不能为0" << "";
        // The field takes digits only: the "元" never lands.
        QTest::newRow("leading digits") << quint64(0) << qint64(0) << qint64(0) << "88元" << "" << "88";
        // A number beyond what is taken as typed is refused, not handed back as some other amount.
        QTest::newRow("the largest price taken")
            << quint64(0) << qint64(0) << qint64(0) << "999999999999" << "" << "999999999999";
        // Twelve digits are taken as a price; thirteen are refused with a toast.
        QTest::newRow("a price beyond")
            << quint64(0) << qint64(0) << qint64(0) << "1000000000000" << "价格有误" << "1000000000000";
        // The field keeps only sixteen of the twenty digits typed, and that amount is refused.
        QTest::newRow("twenty digits of deposit")
            << quint64(1) << qint64(10000) << qint64(0) << "99999999999999999999" << "定金有误" << "9999999999999999";
    }

    void priceAndDeposit()
    {
        QFETCH(quint64, type);
        QFETCH(qint64, price);
        QFETCH(qint64, deposit);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, held);
        TestApp app;
        skipFirstHelp();
        auto *editor = new QOREditSetPriceController;
        editor->type = type;
        editor->model.setPrice(price);
        editor->model.setDeposit(deposit);
        std::optional<std::tuple<QString, bool, bool>> handed;
        editor->callback = [&](const QString &amount, bool isPrice, bool hide) { handed = {amount, isPrice, hide}; };
        pushAlone(app, editor);
        // Cleared because the editor opens with the model's amount already shown in yuan.
        editor->textField()->clear();
        if (!typed.isEmpty())
            app.type(editor->textField(), typed);
        // held is checked before saving, so the digit-only filtering of the field is tested apart
        // from validation.
        QCOMPARE(editor->textField()->text(), held);
        QVERIFY(app.tap(QStringLiteral("保存")));
        app.advance(300);
        if (refusal.isEmpty()) {
            QVERIFY(handed);
            QCOMPARE(std::get<0>(*handed), held);
            QCOMPARE(std::get<1>(*handed), type == 0);
        } else {
            QVERIFY(!handed);
            // A refusal comes either as an alert titled 提示 or as a toast; the test reads whichever
            // one is present.
            const QString shown = app.alert() ? app.alert()->message() : app.toast();
            QCOMPARE(shown, refusal);
            if (app.alert()) {
                QCOMPARE(app.alert()->alertTitle(), QStringLiteral("提示"));
                app.screenshot(QStringLiteral("sets_price_refused_%1").arg(type));
            }
        }
    }

    void theHidePriceSwitchComesBack()
    {
        TestApp app;
        skipFirstHelp();
        auto *editor = new QOREditSetPriceController;
        // 699900 cents opens as "6999" in the field; the switch starts off, and one tap turns it
        // on so that hide comes back true.
        editor->model.setPrice(699900);
        std::optional<bool> hidden;
        editor->callback = [&](const QString &, bool, bool hide) { hidden = hide; };
        pushAlone(app, editor);
        QCOMPARE(editor->textField()->text(), QStringLiteral("6999"));
        QVERIFY(editor->priceBulbButton()->isVisible());
        QCOMPARE(editor->priceBulbButton()->text(), Fonts::glyph(QOREditSetPriceController::bulbGlyph));
        QVERIFY(!editor->priceSwitch()->isOn());
        QVERIFY(app.tap(editor->priceSwitch()));
        app.screenshot(QStringLiteral("sets_price_editor"));
        QVERIFY(app.tap(QStringLiteral("保存")));
        QCOMPARE(hidden, std::optional<bool>(true));
    }

    void theDepositEditorHidesTheSwitch()
    {
        TestApp app;
        skipFirstHelp();
        auto *editor = new QOREditSetPriceController;
        editor->type = 1;
        editor->model.setPrice(10000);
        editor->model.setDeposit(2000);
        // is_hide_price is already 1 in the model, so hide comes back true without any tap on the
        // switch.
        editor->model.setIs_hide_price(1);
        std::optional<bool> hidden;
        editor->callback = [&](const QString &, bool, bool hide) { hidden = hide; };
        pushAlone(app, editor);
        QCOMPARE(editor->title(), QStringLiteral("编辑定金"));
        // 2000 cents opens as "20". In the deposit editor the price row is hidden, and bulbButton
        // is shown instead of priceBulbButton.
        QCOMPARE(editor->textField()->text(), QStringLiteral("20"));
        QVERIFY(!editor->priceBackView()->isVisible());
        QVERIFY(editor->bulbButton()->isVisible());
        QVERIFY(!editor->priceBulbButton()->isVisible());
        QCOMPARE(editor->bulbButton()->text(), Fonts::glyph(QOREditSetPriceController::bulbGlyph));
        app.screenshot(QStringLiteral("sets_deposit_editor"));
        QVERIFY(app.tap(QStringLiteral("保存")));
        // Only the switch's row is hidden: the switch's state still goes back, and the set editor ignores it.
        QCOMPARE(hidden, std::optional<bool>(true));
    }

    void theHelpPopupsComeOnceEach()
    {
        TestApp app;
        Editor e = open(app, 301);
        // Both flags are cleared so that each help popup is due. Opening the price editor of set
        // 301 must send report 24002 exactly once, and the flags are then checked.
        LVGlobalHelper::setUserDefaultsValue(QString(), QStringLiteral("isSetDepositShowTipView"));
        LVGlobalHelper::setUserDefaultsValue(QString(), QStringLiteral("isSetPriceShowTipView"));
        QVERIFY(tapRow<QOREditSetPriceController>(app, e.editor->priceLabel()));
        QVERIFY(app.waitFor([&] { return reportsOf(app, QStringLiteral("24002")) == 1; }));
        QVERIFY(LVGlobalHelper::isShowTipView(QStringLiteral("isSetDepositShowTipView")));
        QVERIFY(!LVGlobalHelper::isShowTipView(QStringLiteral("isSetPriceShowTipView")));
        app.screenshot(QStringLiteral("sets_price_help"));
        // The deposit's popup still comes once, under the other flag.
        e.navigation->popToViewController(e.editor, false);
        app.advance(3000);
        // The deposit editor is built from the storyboard as type 1 and pushed onto the same
        // stack; it must send its own report, 24003, exactly once.
        auto *deposit = qobject_cast<QOREditSetPriceController *>(
            Storyboard::instantiate(QStringLiteral("QOREditSet"), QStringLiteral("QOREditSetPriceController")));
        deposit->type = 1;
        e.navigation->pushViewController(deposit, false);
        app.advance(400);
        QVERIFY(app.waitFor([&] { return reportsOf(app, QStringLiteral("24003")) == 1; }));
        QVERIFY(LVGlobalHelper::isShowTipView(QStringLiteral("isSetPriceShowTipView")));
    }

    // Turning the hide-price switch sends report 24001 only for a saved set, meaning a cid other
    // than 0, and the report's external_data.sid is that cid.
    void switchReportsOnlyForASavedSet_data()
    {
        QTest::addColumn<qint64>("cid");
        QTest::addColumn<int>("reports");
        QTest::newRow("saved set") << qint64(301) << 1;
        QTest::newRow("new set") << qint64(0) << 0;
    }

    void switchReportsOnlyForASavedSet()
    {
        QFETCH(qint64, cid);
        QFETCH(int, reports);
        TestApp app;
        Editor e = open(app, cid);
        auto *price = tapRow<QOREditSetPriceController>(app, e.editor->priceLabel());
        QVERIFY(price);
        QVERIFY(app.tap(price->priceSwitch()));
        app.advance(300);
        if (reports) {
            QVERIFY(app.waitFor([&] { return reportsOf(app, QStringLiteral("24001")) == reports; }));
            for (const StandinRequest &r : app.requestsTo(QStringLiteral("api/statistics/ios/operate")))
                if (r.json.toObject().value("type").toString() == QStringLiteral("24001"))
                    QCOMPARE(r.json.toObject().value("external_data").toObject().value("sid").toInteger(), cid);
        } else {
            // The extra 500 ms gives a late report time to arrive before the count is checked to
            // be zero.
            app.advance(500);
            QCOMPARE(reportsOf(app, QStringLiteral("24001")), 0);
        }
    }

    void clothing_data()
    {
        // Row one has no clothing: the switch is turned on and the set is saved empty, which hands
        // back (true, 0). Row two turns the switch off with 3 set, which still hands back 3 but
        // stores 0. Row three types 5, which hands back and stores 5.
        QTest::addColumn<qint64>("dressNum");
        QTest::addColumn<bool>("flip");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("provided");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("stored");
        QTest::newRow("none, switched on, saved empty") << qint64(0) << true << "" << true << qint64(0) << qint64(0);
        QTest::newRow("three, switched off with a number") << qint64(3) << true << "" << false << qint64(3) << qint64(0);
        QTest::newRow("three, changed to five") << qint64(3) << false << "5" << true << qint64(5) << qint64(5);
    }

    void clothing()
    {
        QFETCH(qint64, dressNum);
        QFETCH(bool, flip);
        QFETCH(QString, typed);
        QFETCH(bool, provided);
        QFETCH(qint64, count);
        QFETCH(qint64, stored);
        TestApp app;
        QJsonObject set = demoSet(app);
        set.insert("dress_num", dressNum);
        replaceSets(app, {set});
        Editor e = open(app, 301);
        auto *cloth = tapRow<QOREditSetSelectClothController>(app, e.editor->clothingLabel());
        QVERIFY(cloth);
        app.advance(200);
        // The switch opens on, and the number row visible, exactly when dress_num is above 0.
        QCOMPARE(cloth->provideClothSwitch()->isOn(), dressNum > 0);
        QCOMPARE(cloth->numberRowOpacity() > 0, dressNum > 0);
        if (dressNum == 0)
            app.screenshot(QStringLiteral("sets_clothing_none"));
        std::optional<std::pair<bool, qint64>> handed;
        // The editor's own callback is kept and still called, so the set editor receives the value
        // while the test records it.
        auto forward = cloth->callback;
        cloth->callback = [&, forward](bool on, qint64 n) {
            handed = {on, n};
            forward(on, n);
        };
        if (flip)
            QVERIFY(app.tap(cloth->provideClothSwitch()));
        if (!typed.isEmpty()) {
            cloth->inputTextField()->clear();
            app.type(cloth->inputTextField(), typed);
        }
        QVERIFY(app.tap(QStringLiteral("保存")));
        QVERIFY(app.waitFor([&] { return app.topViewController() == e.editor; }));
        QCOMPARE(handed, (std::optional<std::pair<bool, qint64>>({provided, count})));
        QCOMPARE(e.editor->model()->dress_num(), stored);
        // The set editor's clothing label shows the stored number, "0" when none is stored.
        QCOMPARE(e.editor->clothingLabel()->text(), QString::number(stored));
    }

    void policy_data()
    {
        QTest::addColumn<qint64>("refund");
        QTest::addColumn<QString>("shown");
        // Only 1 is strict; 0 and any other value, such as 5, are shown as lenient.
        QTest::newRow("strict") << qint64(1) << "严格";
        QTest::newRow("lenient") << qint64(0) << "宽松";
        QTest::newRow("any other value") << qint64(5) << "宽松";
    }

    void policy()
    {
        QFETCH(qint64, refund);
        QFETCH(QString, shown);
        TestApp app;
        auto *policy = new QORPolicyViewController;
        policy->model.setRefund_type(refund);
        std::optional<qint64> handed;
        policy->callback = [&](qint64 type) { handed = type; };
        pushAlone(app, policy);
        QCOMPARE(policy->tipLabel()->text(), shown);
        QCOMPARE(policy->hardButton()->isChecked(), refund == 1);
        // The policy text opens with the wording of whichever policy is chosen.
        QVERIFY(policy->textView()->toPlainText().startsWith(refund == 1 ? "预付定金" : "约定服务开始前14天以上"));
        app.screenshot(QStringLiteral("sets_policy_%1").arg(refund));
        // Tapping the chosen one keeps it; the other one switches.
        QVERIFY(app.tap(refund == 1 ? policy->hardButton() : policy->easyButton()));
        QCOMPARE(policy->tipLabel()->text(), shown);
        // After the other button is tapped, saving hands back the opposite value: 1 becomes 0, and
        // 0 or 5 becomes 1.
        QVERIFY(app.tap(refund == 1 ? policy->easyButton() : policy->hardButton()));
        QVERIFY(app.tap(QStringLiteral("保存")));
        QCOMPARE(handed, std::optional<qint64>(refund == 1 ? 0 : 1));
    }

    void reminderTemplatesByCategory_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("text");   // empty: no template
        // With five templates loaded, tags 1 and 5 fill in their own template, while tags 6 and 8
        // show a toast and keep the reminder already typed.
        QTest::newRow("category 1") << 1 << "模板1";
        QTest::newRow("category 5") << 5 << "模板5";
        QTest::newRow("category 6") << 6 << "";
        QTest::newRow("category 8") << 8 << "";
    }

    void reminderTemplatesByCategory()
    {
        QFETCH(int, tag);
        QFETCH(QString, text);
        TestApp app;
        app.server().queueReply(kTemplates, StandinReply::success(templates(5)));
        auto *reminder = new QORSetReminderController;
        reminder->model.setDesc(QStringLiteral("早点休息"));
        pushAlone(app, reminder);
        // The template list must have arrived before a category is tapped; otherwise the tap would
        // take the path that loads the list first.
        QVERIFY(app.waitFor([&] { return reminder->templateDataArray().has_value(); }));
        app.advance(300);
        QVERIFY(app.tap(reminder->typeButton(tag)));
        if (text.isEmpty()) {
            QCOMPARE(app.toast(), QStringLiteral("该分类下暂无模板数据"));
            QCOMPARE(reminder->textView()->text(), QStringLiteral("早点休息"));
        } else {
            QCOMPARE(reminder->textView()->text(), text);
        }
    }

    void aTapWithoutAListLoadsItFirst()
    {
        TestApp app;
        // The first request is dropped, which shows the network toast and leaves no list. A tap
        // made later sends a second request and fills in template 2, giving exactly two requests.
        app.server().queueReply(kTemplates, StandinReply::dropped());
        app.server().queueReply(kTemplates, StandinReply::success(templates(5)));
        auto *reminder = new QORSetReminderController;
        pushAlone(app, reminder);
        QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("网络不给力"); }));
        QVERIFY(!reminder->templateDataArray());
        app.advance(3000);
        QVERIFY(app.tap(reminder->typeButton(2)));
        QVERIFY(app.waitFor([&] { return reminder->textView()->text() == QStringLiteral("模板2"); }));
        QCOMPARE(app.requestsTo(kTemplates).size(), 2);
        app.advance(300);
        app.screenshot(QStringLiteral("sets_reminder_editor"));
    }

    void aTouchOutsideTheReminderTakesTheKeyboardAway()
    {
        TestApp app;
        auto *reminder = new QORSetReminderController;
        pushAlone(app, reminder);
        QVERIFY(app.waitFor([&] { return reminder->templateDataArray().has_value(); }));
        app.advance(300);
        app.type(reminder->textView(), QStringLiteral("带好衣服"));
        QVERIFY(reminder->textView()->isFirstResponder());
        // Empty screen below the category buttons.
        QWidget *screen = reminder->view();
        // The point lies 40 px above the bottom of the screen, mapped into window coordinates
        // because press and release take window positions.
        const QPoint empty = screen->mapTo(screen->window(), QPoint(screen->width() / 2, screen->height() - 40));
        app.press(empty);
        app.release(empty);
        app.processEvents();
        QVERIFY(!reminder->textView()->isFirstResponder());
    }

    void savingTheReminderUnchangedHandsItBack()
    {
        TestApp app;
        Editor e = open(app, 301);
        auto *reminder = tapRow<QORSetReminderController>(app, e.editor->reminderTips());
        QVERIFY(reminder);
        QVERIFY(app.waitFor([&] { return reminder->templateDataArray().has_value(); }));
        app.advance(300);
        QVERIFY(app.tap(QStringLiteral("保存")));
        QVERIFY(app.waitFor([&] { return app.topViewController() == e.editor; }));
        // Saving without changes still writes the demo set's description into the set editor's
        // model and marks it as modified.
        QCOMPARE(e.editor->model()->desc(), demoSet(app).value("description").toString());
        QVERIFY(e.editor->model()->isModify());
    }
};

QTEST_MAIN(TestSetFieldEditors)
#include "tst_setfieldeditors.moc"
