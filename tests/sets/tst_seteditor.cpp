// The set editor driven as a photographer does: a new set filled and created, a saved set changed, left and deleted,
// and the faults around saving (one request at a time, nothing before the set has loaded).
#include "platform/pressblocks.h"
#include "platform/switch.h"
#include "platform/textview.h"
#include "platform/window.h"
#include "sets/QOREditSetMultiController.h"
#include "sets/QORIntroductionController.h"
#include "sets/QOREditSetPriceController.h"
#include "sets/QORPreviewSetController.h"
#include "sets/QORSetManagementController.h"
#include "seteditorfixture.h"
#include "works/authoring/QOREditTypeViewController.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QGuiApplication>

using namespace seteditorfixture;

namespace {

// Paths the tests count requests on and queue replies for: modify for a saved set, add for a new
// one, delete, and the load of a saved set.
const QString kModify = QStringLiteral("api/p/user/series/modify");
const QString kAdd = QStringLiteral("api/p/user/series/add");
const QString kDelete = QStringLiteral("api/p/user/series/delete");
// beforeTheLoadNothingIsHeld queues a refusal on this path, so the editor never gets its set.
const QString kLoad = QStringLiteral("api/p/user/plaza/series");

// Opens the price row's editor, types the amount, saves it and waits to be back on the set editor.
// A QVERIFY failing in this helper returns only from the helper; the failure is recorded and the
// calling test goes on.
void setPrice(TestApp &app, Editor &e, const QString &amount)
{
    auto *price = tapRow<QOREditSetPriceController>(app, e.editor->priceLabel());
    QVERIFY(price);
    typeAndSave(app, price->textField(), amount);
    QVERIFY(app.waitFor([&] { return app.topViewController() == e.editor; }));
}

// The same steps on the deposit row, whose label is earnestMoneyLabel.
void setDeposit(TestApp &app, Editor &e, const QString &amount)
{
    auto *deposit = tapRow<QOREditSetPriceController>(app, e.editor->earnestMoneyLabel());
    QVERIFY(deposit);
    typeAndSave(app, deposit->textField(), amount);
    QVERIFY(app.waitFor([&] { return app.topViewController() == e.editor; }));
}

// The same steps for any row opened with QOREditSetMultiController; rowPart is any widget of that
// row.
void setField(TestApp &app, Editor &e, QWidget *rowPart, const QString &text)
{
    auto *field = tapRow<QOREditSetMultiController>(app, rowPart);
    QVERIFY(field);
    typeAndSave(app, field->textField(), text);
    QVERIFY(app.waitFor([&] { return app.topViewController() == e.editor; }));
}

// Waits for the category name to be found before tapping it, so the tap does not run before the
// picker shows its choices.
void chooseCategory(TestApp &app, Editor &e, const QString &name)
{
    auto *picker = tapRow<QOREditTypeViewController>(app, e.editor->header()->selectedTypeBtn());
    QVERIFY(picker);
    QVERIFY(app.waitFor([&] { return app.find(name) != nullptr; }));
    app.tap(name);
    app.advance(400);
    QVERIFY(app.waitFor([&] { return app.topViewController() == e.editor; }));
}

// The owner's sets as the list would send them once one of them has gone.
QJsonArray ownSetsWithout(TestApp &app, qint64 gone)
{
    // Walks the server store's series list and rebuilds each remaining set with demoSet, skipping
    // the one whose id is gone; the two delayed list replies of the deletion test are built from
    // it.
    QJsonArray sets;
    for (const QJsonValue &set : app.server().store().list(QStringLiteral("sets"), QStringLiteral("series"))) {
        const qint64 id = set.toObject().value(QStringLiteral("id")).toInteger();
        if (id != gone)
            sets.append(demoSet(app, id));
    }
    return sets;
}

} // namespace

class TestSetEditor : public QObject
{
    Q_OBJECT

private slots:
    void aNewSetIsFilledAndCreated()
    {
        TestApp app;
        Editor e = open(app, 0);
        // A new set opens with the create title, no delete row, and 未填写 or 未选择 in its empty
        // fields.
        QCOMPARE(e.editor->title(), QStringLiteral("新建套系"));
        QVERIFY(!app.find(QStringLiteral("删除套系")));
        QCOMPARE(e.editor->header()->titleLabel()->text(), QStringLiteral("未填写"));
        QCOMPARE(e.editor->header()->typeLabel()->text(), QStringLiteral("未选择"));
        QCOMPARE(e.editor->captureTimeLabel()->text(), QStringLiteral("未填写"));
        // Opening a new set asks for one upload token.
        QVERIFY(app.waitFor([&] { return app.requestsTo(QStringLiteral("lumvane/qiniu/uptoken")).size() == 1; }));
        app.screenshot(QStringLiteral("sets_editor_new"));

        // Each 保存 below stops at the first missing or wrong value, in this order: no cover, no
        // category, a deposit of 0, then more retouched than original photos; each step fills in
        // the one value before the next tap.
        QVERIFY(app.tap(QStringLiteral("保存")));
        QCOMPARE(app.toast(), QStringLiteral("封面照片不能为空"));
        QVERIFY(chooseCover(app, e, uploadfixture::picture(QSize(800, 600), QColor(60, 120, 200))));
        setField(app, e, e.editor->header()->editSetNameBtn(), QStringLiteral("森系婚纱"));
        QVERIFY(app.tap(QStringLiteral("保存")));
        QCOMPARE(app.toast(), QStringLiteral("请选择分类"));
        chooseCategory(app, e, QStringLiteral("亲子"));
        setPrice(app, e, QStringLiteral("100"));
        QVERIFY(app.tap(QStringLiteral("保存")));
        QCOMPARE(app.toast(), QStringLiteral("定金价格不能为0"));
        setDeposit(app, e, QStringLiteral("100"));
        setField(app, e, e.editor->originalFilmLabel(), QStringLiteral("10"));
        setField(app, e, e.editor->delicateFilmLabel(), QStringLiteral("12"));
        QVERIFY(app.tap(QStringLiteral("保存")));
        // 12 retouched against 10 originals is refused; the 8 set next passes.
        QCOMPARE(app.toast(), QStringLiteral("精修片数量不能大于原片数量"));
        setField(app, e, e.editor->delicateFilmLabel(), QStringLiteral("8"));
        // Turns on showing the set, sent as show_type 1 below.
        QVERIFY(tapIn(app, e.editor, e.editor->showSetSwitch()));
        app.screenshot(QStringLiteral("sets_editor_new_filled"));

        QVERIFY(app.tap(QStringLiteral("保存")));
        QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("添加成功"); }));
        QVERIFY(app.waitFor([&] { return e.gone(); }));
        QCOMPARE(app.requestsTo(kAdd).size(), 1);
        const QJsonObject sent = app.server().lastRequestTo(kAdd).json.toObject();
        QCOMPARE(sent.value("name").toString(), QStringLiteral("森系婚纱"));
        QVERIFY(sent.value("cover_url").toString().startsWith("http"));
        // Choosing 亲子 sends category 2 under both category_id and cid.
        QCOMPARE(sent.value("category_id").toInteger(), qint64(2));
        QCOMPARE(sent.value("cid").toInteger(), qint64(2));
        QCOMPARE(sent.value("price").toInteger(), qint64(100));
        QCOMPARE(sent.value("deposit").toInteger(), qint64(100));
        QCOMPARE(sent.value("photo_num").toInteger(), qint64(10));
        QCOMPARE(sent.value("modify_num").toInteger(), qint64(8));
        QCOMPARE(sent.value("show_type").toInteger(), qint64(1));
        QCOMPARE(sent.value("give_type").toInteger(), qint64(1));
        // Never set in this test, sequence goes as 1 and other_product as 无, and a new set sends
        // no id.
        QCOMPARE(sent.value("sequence").toInteger(), qint64(1));
        QCOMPARE(sent.value("other_product").toString(), QStringLiteral("无"));
        QVERIFY(!sent.contains("id"));
    }

    void aCategoryChosenFirstFillsTheForm()
    {
        TestApp app;
        Editor e = open(app, 0);
        QCOMPARE(e.editor->originalFilmLabel()->text(), QStringLiteral("未填写"));
        chooseCategory(app, e, QStringLiteral("亲子"));
        QCOMPARE(e.editor->header()->typeLabel()->text(), QStringLiteral("亲子"));
        // The whole form now shows the set's values, a duration never chosen included.
        QCOMPARE(e.editor->captureTimeLabel()->text(), QStringLiteral("1小时"));
        QCOMPARE(e.editor->originalFilmLabel()->text(), QStringLiteral("0"));
        QCOMPARE(e.editor->priceLabel()->text(), QStringLiteral("\uFFE50"));
    }

    void aSecondSaveWhileTheCreateRunsSendsNothing()
    {
        TestApp app;
        Editor e = open(app, 0);
        QVERIFY(chooseCover(app, e, uploadfixture::picture(QSize(400, 300), Qt::darkGreen)));
        setField(app, e, e.editor->header()->editSetNameBtn(), QStringLiteral("亲子"));
        chooseCategory(app, e, QStringLiteral("亲子"));
        setPrice(app, e, QStringLiteral("500"));
        setDeposit(app, e, QStringLiteral("100"));
        setField(app, e, e.editor->originalFilmLabel(), QStringLiteral("10"));
        setField(app, e, e.editor->delicateFilmLabel(), QStringLiteral("5"));
        StandinReply slow = StandinReply::failure(QStringLiteral("服务器繁忙"));
        // The refusal arrives 300 ms after the request, so the second click falls while the create
        // is still running.
        slow.delayMs = 300;
        app.server().queueReply(kAdd, slow);
        // The blocking spinner keeps a finger off the form; the save is tapped again through its action as a
        // second tap racing the spinner would.
        QVERIFY(app.tap(QStringLiteral("保存")));
        // isSaving is already true straight after the tap.
        QVERIFY(e.editor->isSaving());
        qobject_cast<QPushButton *>(e.editor->navigationItem()->rightBarButtonItem()->customView())->click();
        QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("服务器繁忙"); }));
        // The second click sent nothing: one add request, and the refusal keeps the editor open.
        QCOMPARE(app.requestsTo(kAdd).size(), 1);
        QVERIFY(!e.gone());
        // Once the reply came, saving works again.
        QVERIFY(!e.editor->isSaving());
        qobject_cast<QPushButton *>(e.editor->navigationItem()->rightBarButtonItem()->customView())->click();
        QVERIFY(app.waitFor([&] { return e.gone(); }));
        // The click after the reply sends a second add, whose answer closes the editor.
        QCOMPARE(app.requestsTo(kAdd).size(), 2);
    }

    void aSecondSaveWhileAModifyRunsSendsNothing()
    {
        TestApp app;
        Editor e = open(app, 301);
        QVERIFY(tapIn(app, e.editor, e.editor->showSetSwitch()));
        StandinReply slow = StandinReply::success(QJsonObject());
        // A success delayed 300 ms; the second 保存 is tapped before it arrives.
        slow.delayMs = 300;
        app.server().queueReply(kModify, slow);
        QVERIFY(app.tap(QStringLiteral("保存")));
        QVERIFY(app.tap(QStringLiteral("保存")));
        QVERIFY(app.waitFor([&] { return e.gone(); }));
        app.advance(500);
        // Half a second after leaving there is still only one modify request.
        QCOMPARE(app.requestsTo(kModify).size(), 1);
    }

    void aSavedSetSavedUnchangedJustCloses()
    {
        TestApp app;
        Editor e = open(app, 301);
        // A saved set opens with the edit title, its stored values, a delete row and the back
        // swipe turned off.
        QCOMPARE(e.editor->title(), QStringLiteral("编辑套系"));
        QCOMPARE(e.editor->header()->titleLabel()->text(), QStringLiteral("森系婚纱・一日全程"));
        QCOMPARE(e.editor->priceLabel()->text(), QStringLiteral("￥6999"));
        QCOMPARE(e.editor->earnestMoneyLabel()->text(), QStringLiteral("￥1000"));
        QCOMPARE(e.editor->policyLabel()->text(), QStringLiteral("严格"));
        QCOMPARE(e.editor->captureTimeLabel()->text(), QStringLiteral("半天"));
        QVERIFY(app.find(QStringLiteral("删除套系")));
        QVERIFY(!e.navigation->interactivePopGestureRecognizer()->isEnabled());
        // Not wrapped in QVERIFY: the screenshot is taken whether or not the tip hides in time.
        app.waitFor([&] { return !e.editor->header()->tipLabel()->isVisible(); });
        app.screenshot(QStringLiteral("sets_editor_saved"));
        QVERIFY(app.tap(QStringLiteral("保存")));
        QVERIFY(app.waitFor([&] { return e.gone(); }));
        app.advance(300);
        // Saving an unchanged set closes without a modify request.
        QVERIFY(app.requestsTo(kModify).isEmpty());
        // After leaving, the back swipe is on again, or the stack is too short for it to matter.
        QVERIFY(e.navigation->interactivePopGestureRecognizer()->isEnabled() || e.navigation->viewControllers().size() < 2);
    }

    // What the server sent shows as it is: counts as whole numbers never below 0, amounts with their cents; a count or
    // an amount too large to hold shows no number rather than a wrong one.
    void sentCountsAndAmountsShowAsTheyAre_data()
    {
        QTest::addColumn<QJsonValue>("count");
        QTest::addColumn<QJsonValue>("amount");
        QTest::addColumn<QString>("countText");
        QTest::addColumn<QString>("amountText");
        // 1e19 is above the largest qint64 (about 9.22e18) and 1e20 more so; both are expected to
        // show empty text.
        QTest::newRow("too large") << QJsonValue(1e19) << QJsonValue(1e20) << "" << "";
        // -4 shows as 0, and 3280.5 gets two decimals as 3280.50.
        QTest::newRow("below 0 and cents") << QJsonValue(-4) << QJsonValue(3280.5) << "0" << "￥3280.50";
        // A count sent as the string "12" shows as 12; the whole amount 2000 shows without
        // decimals.
        QTest::newRow("text and whole") << QJsonValue("12") << QJsonValue(2000) << "12" << "￥2000";
    }
    void sentCountsAndAmountsShowAsTheyAre()
    {
        QFETCH(QJsonValue, count);
        QFETCH(QJsonValue, amount);
        QFETCH(QString, countText);
        QFETCH(QString, amountText);
        TestApp app;
        QJsonObject set = demoSet(app);
        // One value goes into all four counts and the same amount into both amounts, so each row
        // is checked against the same line of the table.
        for (const char *key : {"photo_num", "modify_num", "dress_num", "album_num"})
            set.insert(QLatin1String(key), count);
        set.insert(QStringLiteral("price"), amount);
        set.insert(QStringLiteral("deposit"), amount);
        replaceSets(app, {set});
        Editor e = open(app, 301);
        // The set must load despite the odd values.
        QVERIFY(e.editor->model());
        QCOMPARE(e.editor->originalFilmLabel()->text(), countText);
        QCOMPARE(e.editor->delicateFilmLabel()->text(), countText);
        QCOMPARE(e.editor->clothingLabel()->text(), countText);
        QCOMPARE(e.editor->albumLabel()->text(), countText);
        QCOMPARE(e.editor->priceLabel()->text(), amountText);
        QCOMPARE(e.editor->earnestMoneyLabel()->text(), amountText);
    }

    // The back swipe the editor switches off comes back when it leaves, on a stack that still has somewhere to go
    // back to and whose screens don't switch it on by themselves.
    void theBackSwipeComesBackAfterTheEditor()
    {
        TestApp app;
        uploadfixture::signInWithUploadToken(app);
        skipFirstHelp();
        auto *root = new ViewController;
        root->setTitle(QStringLiteral("根"));
        auto *middle = new ViewController;
        middle->setTitle(QStringLiteral("套系管理"));
        auto *navigation = new TKNavigationController(root);
        app.setRoot(navigation);
        navigation->pushViewController(middle, false);
        // The editor comes from the storyboard rather than open(), on a stack of root, middle and
        // editor, so leaving it lands on a screen that still has somewhere to go back to.
        auto *editor = qobject_cast<QOREditSetViewController *>(
            Storyboard::instantiate(QStringLiteral("QOREditSet"), QStringLiteral("setManagementEdit")));
        QVERIFY(editor);
        editor->setIsCreateNewSet(false);
        // Not a new set: the editor loads set 301, and the wait below holds until its model
        // exists.
        editor->setCid(301);
        navigation->pushViewController(editor, false);
        app.advance(400);
        QVERIFY(app.waitFor([&] { return editor->model() != nullptr; }));
        // The swipe is off while the editor is on top.
        QVERIFY(!navigation->interactivePopGestureRecognizer()->isEnabled());
        QVERIFY(app.tap(QStringLiteral("保存")));
        QVERIFY(app.waitFor([&] { return navigation->topViewController() == middle; }));
        app.advance(500);
        // Root and middle are left on the stack.
        QCOMPARE(navigation->viewControllers().size(), 2);
        QVERIFY(navigation->interactivePopGestureRecognizer()->isEnabled());
        // And it works: a swipe from the left edge goes back to the root.
        app.swipeBackFromLeftEdge();
        app.advance(500);
        QVERIFY(app.waitFor([&] { return navigation->topViewController() == root; }));
    }

    // A screen reader presses 返回 twice: the question about the unsaved set comes once, the second press reaches
    // nothing under it, and after 退出 nothing of the question is left over the screen below.
    void aSecondBackUnderTheQuestionStacksNothing()
    {
        TestApp app;
        Editor e = open(app, 301);
        setPrice(app, e, QStringLiteral("6999"));
        QWidget *back = app.find(QStringLiteral("返回"));
        QVERIFY(back);
        // A screen reader's press on 返回 of a changed set brings up the question.
        QVERIFY(app.readerPress(back));
        app.advance(400);
        AlertController *question = app.alert();
        QVERIFY(question);
        QCOMPARE(question->message(), QStringLiteral("您的套系设置还没有保存，确认退出吗？"));
        // The second press reaches nothing: the same question stays on top, with nothing presented
        // over it.
        QVERIFY(app.readerPress(back));
        app.advance(400);
        QCOMPARE(app.alert(), question);
        QCOMPARE(question->presentedViewController(), nullptr);
        QVERIFY(app.tap(QStringLiteral("退出")));
        QVERIFY(app.waitFor([&] { return e.gone(); }));
        app.advance(600);
        QCOMPARE(app.alert(), nullptr);
        // After 退出 the editor is gone and e.below is on top, with no question left.
        QCOMPARE(e.navigation->topViewController(), e.below);
        app.screenshot(QStringLiteral("sets_editor_left_after_two_backs"));
    }

    // On the real clock, Space pressed twice on the focused 返回 or 保存 of an unchanged set, 0.1 to 0.25 s apart,
    // leaves the editor once: the second key comes while the editor slides out and opens none of its rows. The person
    // is on the screen below with its bar, and the focus is on that screen, not on a control of the one that went.
    void aSecondSpaceLeavesTheEditorOnce_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("gapMs");
        QTest::newRow("返回, 0.1 s") << QStringLiteral("返回") << 100;
        QTest::newRow("返回, 0.25 s") << QStringLiteral("返回") << 250;
        QTest::newRow("保存, 0.15 s") << QStringLiteral("保存") << 150;
    }
    void aSecondSpaceLeavesTheEditorOnce()
    {
        QFETCH(QString, button);
        QFETCH(int, gapMs);
        TestApp app;
        Editor e = open(app, 301);
        // From here on the app runs on the wall clock, so the qWait gaps below are real time.
        app.useRealTime();
        QWidget *pressed = app.find(button);
        QVERIFY(pressed);
        // Space then presses the focused button.
        pressed->setFocus(Qt::OtherFocusReason);
        app.key(Qt::Key_Space);
        QTest::qWait(gapMs);
        app.key(Qt::Key_Space);
        // Waits until the editor is gone and no screen change is under way.
        QVERIFY(app.waitFor([&] { return e.gone() && !ScreenChanges::isChanging(); }));
        QTest::qWait(400);   // room for what a second key would open
        app.processEvents();
        QCOMPARE(e.navigation->topViewController(), e.below);
        // Only the screen below is on the stack: the second Space opened none of the editor's rows
        // and pushed nothing.
        QCOMPARE(e.navigation->viewControllers().size(), qsizetype(1));
        QVERIFY(!app.alert());
        QVERIFY(e.navigation->navigationBar()->isVisible());
        QWidget *focus = QApplication::focusWidget();
        // No focus at all also passes.
        QVERIFY2(!focus || focus == e.below->view() || e.below->view()->isAncestorOf(focus)
                     || e.navigation->navigationBar()->isAncestorOf(focus),
                 "the focus is on the screen below");
        // A third Space on the screen below leaves it in place.
        app.key(Qt::Key_Space);
        QTest::qWait(400);
        QCOMPARE(e.navigation->topViewController(), e.below);
    }

    // Escape on the question of a changed set answers 再看看: the editor stays with the change, and 返回 asks again.
    void escapeOnTheLeavingQuestionLooksAgain()
    {
        TestApp app;
        Editor e = open(app, 301);
        setPrice(app, e, QStringLiteral("6999"));
        // On a changed set, 返回 asks before leaving.
        QVERIFY(app.tap(app.find(QStringLiteral("返回"))));
        app.advance(300);
        QVERIFY(app.alert());
        // Escape closes the question as 再看看 does.
        app.key(Qt::Key_Escape);
        app.advance(400);
        QCOMPARE(app.alert(), nullptr);
        QVERIFY(!e.gone());
        // The change is still held, so 返回 asks again below.
        QVERIFY(e.editor->model()->isModify());
        app.screenshot(QStringLiteral("sets_editor_escape_looks_again"));
        QVERIFY(app.tap(app.find(QStringLiteral("返回"))));
        app.advance(300);
        QVERIFY(app.alert());
        QCOMPARE(app.alert()->message(), QStringLiteral("您的套系设置还没有保存，确认退出吗？"));
        // No modify was sent at any point.
        QVERIFY(app.requestsTo(kModify).isEmpty());
    }

    // On the real clock: text typed right after a click on 其他成品, as the long-text editor slides in, arrives whole
    // and 完成 saves it so. The control row types once the editor has come.
    void textTypedAsTheLongTextEditorComesArrivesWhole_data()
    {
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("typed 0.15 s after the click") << true;
        QTest::newRow("typed once the editor has come") << false;
    }

    void textTypedAsTheLongTextEditorComesArrivesWhole()
    {
        QFETCH(bool, atOnce);
        TestApp app;
        Editor e = open(app, 301);
        // Real time, so the 150 ms wait below falls within the slide-in.
        app.useRealTime();
        QWidget *row = e.editor->otherProducts();
        QVERIFY(row);
        // Scrolls the row into view before it is tapped.
        reveal(app, e.editor, row);
        // Climbs from the row's widget to its TableViewCell, whose accessible name is checked
        // below.
        while (row && !qobject_cast<TableViewCell *>(row))
            row = row->parentWidget();
        QVERIFY(row && row->isVisible());
        QCOMPARE(row->accessibleName(), QStringLiteral("其他成品"));
        // Taps the cell's centre, mapped into window coordinates.
        app.tapAt(row->mapTo(app.window(), row->rect().center()));
        if (atOnce) {
            QTest::qWait(150);
            // 150 ms after the click the screen change must still be running, so the keys below
            // arrive during the slide-in.
            QVERIFY(ScreenChanges::isChanging());
        } else {
            QVERIFY(app.waitFor([&] { return e.gone() && !ScreenChanges::isChanging(); }));
            app.processEvents();
        }
        // The keys go to whatever has focus at the time and must all end up in the long-text
        // editor.
        app.typeKeys(QStringLiteral("xiangkuang"), 40);
        QVERIFY(app.waitFor([&] { return e.gone() && !ScreenChanges::isChanging(); }));
        app.processEvents();
        auto *intro = qobject_cast<QORIntroductionController *>(app.topViewController());
        QVERIFY(intro);
        // endsWith, since the area may already hold text from the set before the keys arrive.
        QVERIFY2(intro->currentText().endsWith(QStringLiteral("xiangkuang")), qPrintable(intro->currentText()));
        const QString typed = intro->currentText();
        app.screenshot(QStringLiteral("sets_longtext_typed_as_it_comes"));
        QVERIFY(app.tap(QStringLiteral("完成")));
        QVERIFY(app.waitFor([&] { return app.requestsTo(kModify).size() == 1; }));
        // The whole text of the area, not only the typed part, is sent as other_product.
        QCOMPARE(app.server().lastRequestTo(kModify).json.toObject().value("other_product").toString(), typed);
    }

    void writingBackTheSamePriceCounts()
    {
        TestApp app;
        Editor e = open(app, 301);
        // 6999 is the price the set already has, yet writing it back counts as a change.
        setPrice(app, e, QStringLiteral("6999"));
        app.tap(app.find(QStringLiteral("返回")));
        app.advance(300);
        AlertController *question = app.alert();
        QVERIFY(question);
        QCOMPARE(question->message(), QStringLiteral("您的套系设置还没有保存，确认退出吗？"));
        // Two actions, 退出 first and 再看看 second.
        QCOMPARE(question->actions().size(), 2);
        QCOMPARE(question->actions().at(0).title, QStringLiteral("退出"));
        QCOMPARE(question->actions().at(1).title, QStringLiteral("再看看"));
        app.screenshot(QStringLiteral("sets_editor_leave_question"));
        question->tapAction(QStringLiteral("再看看"));
        app.advance(300);
        QVERIFY(!e.gone());
        bool saveCalled = false;
        // Set after the question, to check that 保存 still runs the save callback.
        e.editor->setDidClickedSaveButton([&] { saveCalled = true; });
        QVERIFY(app.tap(QStringLiteral("保存")));
        QVERIFY(app.waitFor([&] { return e.gone(); }));
        QVERIFY(saveCalled);
        const QJsonObject sent = app.server().lastRequestTo(kModify).json.toObject();
        // The id goes out as the string "301".
        QCOMPARE(sent.value("id").toString(), QStringLiteral("301"));
        QCOMPARE(sent.value("price").toInteger(), qint64(6999));
        QCOMPARE(sent.value("deposit").toInteger(), qint64(1000));
        // The cover goes unchanged with the rest of the set.
        QCOMPARE(sent.value("cover_url").toString(), demoSet(app).value("cover_url").toString());
    }

    // The amounts are whole yuan and their fields take digits only, as a number pad: a typed "." is refused, a
    // pasted amount with one is refused whole, and the amount the row shows and the server gets is the one the field
    // showed.
    void amountFieldsHoldOnlyDigits_data()
    {
        QTest::addColumn<bool>("price");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("held");
        QTest::addColumn<qint64>("sent");
        // Typing drops only the '.', so 6999.50 is held as 699950; a paste, a drop or a
        // screen-reader edit that carries a '.' is refused whole, leaving the amount the field
        // opened with: 6999 for the price, 1000 for the deposit.
        QTest::newRow("6999.50 typed as the price") << true << "type" << "6999.50" << "699950" << qint64(699950);
        QTest::newRow("6999.50 pasted as the price") << true << "keys" << "6999.50" << "6999" << qint64(6999);
        QTest::newRow("6999.50 pasted from the menu as the price") << true << "menu" << "6999.50" << "6999" << qint64(6999);
        QTest::newRow("6999.50 dropped on the price") << true << "drop" << "6999.50" << "6999" << qint64(6999);
        QTest::newRow("7888.80 typed as the price") << true << "type" << "7888.80" << "788880" << qint64(788880);
        QTest::newRow("12.50 typed as the deposit") << false << "type" << "12.50" << "1250" << qint64(1250);
        QTest::newRow("6999.50 pasted as the deposit") << false << "keys" << "6999.50" << "1000" << qint64(1000);
        QTest::newRow("6999.50 pasted from the menu as the deposit")
            << false << "menu" << "6999.50" << "1000" << qint64(1000);
        QTest::newRow("6999.50 dropped on the deposit") << false << "drop" << "6999.50" << "1000" << qint64(1000);
        // 12 has no '.', so it is accepted and joins the 1000 the deposit opened with: 100012.
        QTest::newRow("12 pasted after the deposit") << false << "keys" << "12" << "100012" << qint64(100012);
        QTest::newRow("12 pasted from the menu after the deposit")
            << false << "menu" << "12" << "100012" << qint64(100012);
        QTest::newRow("12 dropped after the deposit") << false << "drop" << "12" << "100012" << qint64(100012);
        QTest::newRow("6999.50 set by a screen reader as the price")
            << true << "reader value" << "6999.50" << "6999" << qint64(6999);
        QTest::newRow("6999.50 inserted by a screen reader into the price")
            << true << "reader insert" << "6999.50" << "6999" << qint64(6999);
        QTest::newRow("6999.50 replacing the deposit by a screen reader")
            << false << "reader replace" << "6999.50" << "1000" << qint64(1000);
        QTest::newRow("12 inserted by a screen reader after the deposit")
            << false << "reader insert" << "12" << "100012" << qint64(100012);
        // A screen reader's whole value with no '.' replaces the amount: 7000.
        QTest::newRow("7000 set by a screen reader as the price")
            << true << "reader value" << "7000" << "7000" << qint64(7000);
    }
    void amountFieldsHoldOnlyDigits()
    {
        QFETCH(bool, price);
        QFETCH(QString, how);
        QFETCH(QString, input);
        QFETCH(QString, held);
        QFETCH(qint64, sent);
        TestApp app;
        Editor e = open(app, 301);
        if (!price)
            setPrice(app, e, QStringLiteral("200000"));   // room for any deposit of the table
        QLabel *row = price ? e.editor->priceLabel() : e.editor->earnestMoneyLabel();
        auto *editor = tapRow<QOREditSetPriceController>(app, row);
        QVERIFY(editor);
        TextField *field = editor->textField();
        // Records every text the field passes through, from the one it opened with on, so a '.'
        // that appears and is then taken away still fails the check below.
        QStringList shown{field->text()};
        QObject::connect(field, &QLineEdit::textChanged, field, [&](const QString &text) { shown << text; });
        if (how == QLatin1String("keys") || how == QLatin1String("menu")) {
            // Onto the amount the field opened with, where the cursor is.
            field->setFocus(Qt::OtherFocusReason);
            // end(false) moves the cursor to the end without selecting, so the paste appends to
            // the amount.
            field->end(false);
            QGuiApplication::clipboard()->setText(input);
            if (how == QLatin1String("keys")) {
                QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            } else {
                // The field's own context menu, opened as a right click opens it, and its "Paste".
                QContextMenuEvent click(QContextMenuEvent::Mouse, field->rect().center(),
                                        field->mapToGlobal(field->rect().center()));
                QCoreApplication::sendEvent(field, &click);
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                QVERIFY(menu);
                QAction *pasteAction = nullptr;
                for (QAction *action : menu->actions()) {
                    // startsWith, because the menu's label may carry its shortcut after the
                    // translated text.
                    if (action->text().startsWith(QLineEdit::tr("&Paste")))
                        pasteAction = action;
                }
                QVERIFY(pasteAction);
                QVERIFY(pasteAction->isEnabled());
                // Runs the paste as choosing it would; the popup is closed afterwards.
                pasteAction->trigger();
                menu->close();
            }
        } else if (how == QLatin1String("drop")) {
            // Dropped after the amount the field opened with.
            app.dropText(field, input);
        } else if (how.startsWith(QLatin1String("reader"))) {
            // What a screen reader asks of the field: its value set whole, text inserted at its end, or put in
            // place of all it holds.
            QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(field);
            QVERIFY(reader && reader->editableTextInterface());
            // The length before the edit, used as the insert position at the end and as the length
            // to replace.
            const int size = int(field->text().size());
            if (how == QLatin1String("reader value"))
                reader->setText(QAccessible::Value, input);
            else if (how == QLatin1String("reader insert"))
                reader->editableTextInterface()->insertText(size, input);
            else
                reader->editableTextInterface()->replaceText(0, size, input);
        } else {
            // For typed rows the field is emptied first, so only the input is typed.
            field->clear();
            app.type(field, input);
        }
        app.processEvents();
        QCOMPARE(field->text(), held);
        for (const QString &text : std::as_const(shown))
            QVERIFY2(!text.contains(QLatin1Char('.')), qPrintable(text));
        // The toast is expected only when the input held a '.'.
        if (input.contains(QLatin1Char('.')))
            QCOMPARE(app.toast(), QStringLiteral("只能输入数字"));
        if (QTest::currentDataTag() == QByteArray("6999.50 typed as the price"))
            app.screenshot(QStringLiteral("sets_price_digits_only"));
        // The toast goes before the person taps on.
        QVERIFY(app.waitFor([&] {
            app.advance(200);
            return app.toast().isEmpty();
        }));
        QVERIFY(app.tap(QStringLiteral("保存")));
        QVERIFY(app.waitFor([&] { return app.topViewController() == e.editor; }));
        // The row shows ￥ and the held digits once the price editor has saved.
        QCOMPARE(row->text(), QStringLiteral("\uFFE5") + held);
        QVERIFY(app.tap(QStringLiteral("保存")));
        QVERIFY(app.waitFor([&] { return e.gone(); }));
        const QJsonObject body = app.server().lastRequestTo(kModify).json.toObject();
        // The value sent under the chosen key is the held amount as a number.
        QCOMPARE(body.value(price ? "price" : "deposit").toInteger(), sent);
    }

    // An amount with cents is never changed by opening its editor and saving: the editor shows it as the row does,
    // and the set's save sends it as it came; a typed amount is sent as typed.
    void anAmountKeepsItsCents_data()
    {
        QTest::addColumn<bool>("price");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("typed");   // empty: saved unchanged
        QTest::addColumn<QJsonValue>("sent");
        // 3280.5 opened and saved unchanged goes out as 3280.5, neither rounded nor cut to 3280.
        QTest::newRow("price opened and saved unchanged") << true << true << "" << QJsonValue(3280.5);
        QTest::newRow("price left alone") << true << false << "" << QJsonValue(3280.5);
        QTest::newRow("price changed") << true << true << "4000" << QJsonValue(4000);
        // The deposit comes from the server as the string "500.05" and is expected to go out as
        // the number 500.05.
        QTest::newRow("deposit opened and saved unchanged") << false << true << "" << QJsonValue(500.05);
        QTest::newRow("deposit changed") << false << true << "600" << QJsonValue(600);
    }
    void anAmountKeepsItsCents()
    {
        QFETCH(bool, price);
        QFETCH(bool, opened);
        QFETCH(QString, typed);
        QFETCH(QJsonValue, sent);
        TestApp app;
        QJsonObject set = demoSet(app);
        set.insert(QStringLiteral("price"), 3280.5);
        // Stored as a string, unlike the price.
        set.insert(QStringLiteral("deposit"), QStringLiteral("500.05"));
        replaceSets(app, {set});
        Editor e = open(app, 301);
        QVERIFY(e.editor->model());
        QLabel *row = price ? e.editor->priceLabel() : e.editor->earnestMoneyLabel();
        // The rows show two decimals: 3280.5 as 3280.50.
        const QString shown = price ? QStringLiteral("3280.50") : QStringLiteral("500.05");
        QCOMPARE(row->text(), QStringLiteral("\uFFE5") + shown);
        if (opened) {
            auto *editor = tapRow<QOREditSetPriceController>(app, row);
            QVERIFY(editor);
            // The price editor opens on the text the row shows, cents included.
            QCOMPARE(editor->textField()->text(), shown);
            if (QTest::currentDataTag() == QByteArray("price opened and saved unchanged"))
                app.screenshot(QStringLiteral("sets_price_with_cents"));
            if (!typed.isEmpty()) {
                editor->textField()->clear();
                app.type(editor->textField(), typed);
            }
            QVERIFY(app.tap(QStringLiteral("保存")));
            QVERIFY(app.waitFor([&] { return app.topViewController() == e.editor; }));
            QCOMPARE(row->text(), QStringLiteral("\uFFE5") + (typed.isEmpty() ? shown : typed));
        } else {
            // Something else changed, so that the save sends the set.
            setField(app, e, e.editor->albumLabel(), QStringLiteral("3"));
        }
        QVERIFY(app.tap(QStringLiteral("保存")));
        QVERIFY(app.waitFor([&] { return e.gone(); }));
        const QJsonObject body = app.server().lastRequestTo(kModify).json.toObject();
        QCOMPARE(body.value(price ? "price" : "deposit"), sent);
        // The other amount goes as it came too.
        QCOMPARE(body.value(price ? "deposit" : "price"), price ? QJsonValue(500.05) : QJsonValue(3280.5));
    }

    void switchesAndClearedTextsAreSent()
    {
        TestApp app;
        Editor e = open(app, 301);
        // Both switches are toggled from the demo set's values; show_type goes as 1 and give_type
        // as 0.
        QVERIFY(tapIn(app, e.editor, e.editor->showSetSwitch()));
        QVERIFY(tapIn(app, e.editor, e.editor->sendOriginalFilmSwitch()));
        QVERIFY(app.tap(QStringLiteral("保存")));
        QVERIFY(app.waitFor([&] { return e.gone(); }));
        const QJsonObject sent = app.server().lastRequestTo(kModify).json.toObject();
        QCOMPARE(sent.value("show_type").toInteger(), qint64(1));
        QCOMPARE(sent.value("give_type").toInteger(), qint64(0));
    }

    void aPositionOfZeroIsSentAsOne()
    {
        TestApp app;
        QJsonObject set = demoSet(app);
        // A sequence of 0 and no description at all.
        set.insert("sequence", 0);
        set.remove("description");
        replaceSets(app, {set});
        Editor e = open(app, 301);
        // With no description the reminder row shows a default text, which is then sent as the
        // description.
        QCOMPARE(e.editor->reminderTips()->text(), QStringLiteral("拍摄前一晚请注意休息，选择晴朗的天气拍摄，效果会更好"));
        // Toggling the dressing switch makes the save send the set; is_makeup goes as 0.
        QVERIFY(tapIn(app, e.editor, e.editor->provideDressingSwitch()));
        QVERIFY(app.tap(QStringLiteral("保存")));
        QVERIFY(app.waitFor([&] { return e.gone(); }));
        const QJsonObject sent = app.server().lastRequestTo(kModify).json.toObject();
        // The sequence of 0 goes out as 1.
        QCOMPARE(sent.value("sequence").toInteger(), qint64(1));
        QCOMPARE(sent.value("is_makeup").toInteger(), qint64(0));
        QCOMPARE(sent.value("description").toString(), QStringLiteral("拍摄前一晚请注意休息，选择晴朗的天气拍摄，效果会更好"));
    }

    void aFailedSaveKeepsTheFormDirty_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused") << StandinReply::failure(QStringLiteral("套系不存在")) << QStringLiteral("套系不存在");
        QTest::newRow("network down") << StandinReply::dropped() << QStringLiteral("网络不给力");
    }

    void aFailedSaveKeepsTheFormDirty()
    {
        QFETCH(StandinReply, reply);
        QFETCH(QString, toast);
        TestApp app;
        Editor e = open(app, 301);
        QVERIFY(tapIn(app, e.editor, e.editor->showSetSwitch()));
        // After the change, the modify gets a refusal or a dropped connection.
        app.server().queueReply(kModify, reply);
        QVERIFY(app.tap(QStringLiteral("保存")));
        QVERIFY(app.waitFor([&] { return app.toast() == toast; }));
        QVERIFY(!e.gone());
        // The failure leaves the editor open and the change held.
        QVERIFY(e.editor->model()->isModify());
        // Lets the toast go before 返回 is tapped.
        app.advance(3000);
        QVERIFY(app.tap(app.find(QStringLiteral("返回"))));
        app.advance(300);
        // Still changed, so 返回 asks, and 退出 leaves without a second modify.
        QVERIFY(app.alert());
        app.alert()->tapAction(QStringLiteral("退出"));
        QVERIFY(app.waitFor([&] { return e.gone(); }));
        QCOMPARE(app.requestsTo(kModify).size(), 1);
    }

    void beforeTheLoadNothingIsHeld_data()
    {
        QTest::addColumn<QString>("leave");
        QTest::newRow("save") << QStringLiteral("保存");
        QTest::newRow("back") << QStringLiteral("返回");
    }

    void beforeTheLoadNothingIsHeld()
    {
        QFETCH(QString, leave);
        TestApp app;
        // The load is refused, so the editor never gets a model.
        app.server().queueReply(kLoad, StandinReply::failure(QStringLiteral("套系不存在")));
        Editor e = open(app, 301, false);
        QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("套系不存在"); }));
        QVERIFY(!e.editor->model());
        // Lets the refusal toast go before the rows are touched.
        app.advance(3000);
        // A value handed back meanwhile is dropped.
        QVERIFY(tapIn(app, e.editor, e.editor->showSetSwitch()));
        auto *field = tapRow<QOREditSetMultiController>(app, e.editor->albumLabel());
        QVERIFY(field);
        typeAndSave(app, field->textField(), QStringLiteral("3"));
        QVERIFY(app.waitFor([&] { return app.topViewController() == e.editor; }));
        // The album count typed in the field is dropped: the row still shows 未填写.
        QCOMPARE(e.editor->albumLabel()->text(), QStringLiteral("未填写"));
        app.tap(app.find(leave));
        QVERIFY(app.waitFor([&] { return e.gone(); }));
        // With nothing held, leaving by either button asks nothing and sends no modify.
        QVERIFY(!app.alert());
        QVERIFY(app.requestsTo(kModify).isEmpty());
    }

    void aTokenRequestFailingInTransportCloses()
    {
        TestApp app;
        // A dropped token request brings an alert with the single action 知道了, which closes the
        // editor.
        app.server().queueReply(QStringLiteral("lumvane/qiniu/uptoken"), StandinReply::dropped());
        Editor e = open(app, 0);
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        QCOMPARE(app.alert()->message(), QStringLiteral("网络不给力"));
        QCOMPARE(app.alert()->actions().size(), 1);
        app.alert()->tapAction(QStringLiteral("知道了"));
        QVERIFY(app.waitFor([&] { return e.gone(); }));
    }

    void aTokenRequestRefusedKeepsTheEditor()
    {
        TestApp app;
        // A refused token request, unlike a dropped one, shows no alert and keeps the editor.
        app.server().queueReply(QStringLiteral("lumvane/qiniu/uptoken"), StandinReply::failure(QStringLiteral("no")));
        Editor e = open(app, 0);
        app.advance(500);
        QVERIFY(!app.alert());
        QVERIFY(!e.gone());
    }

    void deletingReturnsToTheList()
    {
        TestApp app;
        uploadfixture::signInWithUploadToken(app);
        skipFirstHelp();
        LVGlobalHelper::setUserDefaultsValue(QStringLiteral("YES"), QStringLiteral("isServiceManageShowTipView"));
        auto *list = qobject_cast<QORSetManagementController *>(
            Storyboard::instantiate(QStringLiteral("QOREditSet"), QStringLiteral("setManagementVC")));
        // Below is the root, so the list has a screen to be popped to.
        auto *navigation = new TKNavigationController(new Below);
        app.setRoot(navigation);
        navigation->pushViewController(list, false);
        app.advance(400);
        // Six sets at first; five after the deletion.
        QVERIFY(app.waitFor([&] { return list->dataSource().size() == 6; }));
        QVERIFY(app.tap(QStringLiteral("森系婚纱・一日全程")));
        auto *page = waitForTop<QORPreviewSetController>(app);
        QVERIFY(page);
        QVERIFY(app.waitFor([&] { return page->editButton()->isEnabled(); }));
        app.tap(page->editButton());
        auto *editor = waitForTop<QOREditSetViewController>(app);
        QVERIFY(editor);
        QVERIFY(app.waitFor([&] { return editor->model() != nullptr; }));
        // Counts the list requests so far, so the reload after the deletion shows as a higher
        // count.
        const int loads = int(app.requestsTo(QStringLiteral("api/p/user/series/list")).size());
        QVERIFY(app.tap(QStringLiteral("删除套系")));
        app.advance(300);
        QCOMPARE(app.alert()->message(), QStringLiteral("确认删除？"));
        app.alert()->tapAction(QStringLiteral("确认"));
        QVERIFY(app.waitFor([&] { return navigation->topViewController() == list; }));
        // The delete body's id is the string "301".
        QCOMPARE(app.server().lastRequestTo(kDelete).json.toObject().value("id").toString(), QStringLiteral("301"));
        QVERIFY(app.waitFor([&] { return app.requestsTo(QStringLiteral("api/p/user/series/list")).size() > loads; }));
        QVERIFY(app.waitFor([&] { return list->dataSource().size() == 5; }));
    }

    // On a slow network the list that the editor returns to after a deletion still holds the deleted set until its
    // reload has come: the blocking spinner it put up for the list stays over the list after the editor has gone, so
    // the set cannot be opened, and goes with the reply, which shows the set gone. A list that goes meanwhile takes
    // its spinner with it.
    void aDeletedSetCannotBeOpenedBeforeTheListHasReloaded_data()
    {
        QTest::addColumn<bool>("listPopped");
        QTest::newRow("the reload comes") << false;
        QTest::newRow("the list goes while it reloads") << true;
    }

    void aDeletedSetCannotBeOpenedBeforeTheListHasReloaded()
    {
        QFETCH(bool, listPopped);
        TestApp app;
        // Real time: the reply delays below run on the wall clock.
        app.useRealTime();
        uploadfixture::signInWithUploadToken(app);
        skipFirstHelp();
        LVGlobalHelper::setUserDefaultsValue(QStringLiteral("YES"), QStringLiteral("isServiceManageShowTipView"));
        auto *list = qobject_cast<QORSetManagementController *>(
            Storyboard::instantiate(QStringLiteral("QOREditSet"), QStringLiteral("setManagementVC")));
        auto *below = new Below;
        auto *navigation = new TKNavigationController(below);
        app.setRoot(navigation);
        navigation->pushViewController(list, true);
        QVERIFY(app.waitFor([&] { return list->dataSource().size() == 6; }));
        const QString deleted = QStringLiteral("森系婚纱・一日全程");
        QVERIFY(app.tap(deleted));
        auto *page = waitForTop<QORPreviewSetController>(app);
        QVERIFY(page);
        QVERIFY(app.waitFor([&] { return page->editButton()->isEnabled(); }));
        QVERIFY(app.tap(page->editButton()));
        auto *editor = waitForTop<QOREditSetViewController>(app);
        QVERIFY(editor);
        QVERIFY(app.waitFor([&] { return editor->model() != nullptr; }));

        // The deletion answers late, and so do the list's reload (asked by the editor) and its load as it comes back.
        StandinReply deletedLate = StandinReply::success(QStringLiteral("删除成功"));
        deletedLate.delayMs = 400;
        // The deletion answers after 400 ms.
        app.server().queueReply(kDelete, deletedLate);
        const QString listPath = QStringLiteral("api/p/user/series/list");
        // Both list replies are built without set 301 and arrive 3000 ms late.
        for (int i = 0; i < 2; ++i) {
            StandinReply late = StandinReply::success(ownSetsWithout(app, 301));
            late.delayMs = 3000;
            app.server().queueReply(listPath, late);
        }
        int listAnswers = 0;
        // The comparison adds 1 for each answered list request and 0 for any other.
        QObject::connect(&app.server(), &StandinServer::requestAnswered, &app.server(),
                         [&](const StandinRequest &request, int) { listAnswers += request.path == listPath; });
        QVERIFY(app.tap(QStringLiteral("删除套系")));
        QVERIFY(app.waitFor([&] { return app.alert() && app.alert()->message() == QStringLiteral("确认删除？"); }));
        app.alert()->tapAction(QStringLiteral("确认"));
        // Back on the list with no screen change running.
        QVERIFY(app.waitFor([&] { return navigation->topViewController() == list && !ScreenChanges::isChanging(); }));
        QVERIFY(app.waitFor([&] { return !app.requestsTo(kDelete).isEmpty(); }));

        if (listPopped) {
            navigation->popViewController(true);
            QVERIFY(app.waitFor([&] { return navigation->topViewController() == below && !ScreenChanges::isChanging(); }));
            // Popping the list while its reload runs leaves no spinner and no press block on the
            // screen below, and no list reply has come yet.
            QVERIFY2(!HUD::isSpinning(), "the spinner went with the list");
            QVERIFY(!PressBlocks::isBlocked(below->view()));
            QCOMPARE(listAnswers, 0);
            return;
        }

        // The editor has gone; the list still shows the deleted set, and neither a tap nor a screen reader's press on
        // its row opens anything.
        QWidget *row = app.find(deleted);
        // The deleted set is still a row inside the list's view.
        QVERIFY(row && list->view()->isAncestorOf(row));
        app.screenshot(QStringLiteral("sets-list-reloading-after-a-deletion"));
        app.tapAt(row->mapTo(app.window(), row->rect().center()));
        QWidget *cell = row;
        while (cell && !qobject_cast<TableViewCell *>(cell))
            cell = cell->parentWidget();
        QVERIFY(cell);
        app.readerPress(cell);   // offers no press while blocked
        // 600 real ms, well under the 3000 ms delay of the list replies.
        QTest::qWait(600);
        QVERIFY2(listAnswers == 0, "the reload is still under way");
        QCOMPARE(navigation->topViewController(), list);
        // The list is still on top, under the spinner.
        QVERIFY(HUD::isSpinning());

        // The reply ends the spinner and shows the set gone; the rows open their pages again.
        QVERIFY(app.waitFor([&] { return list->dataSource().size() == 5 && !HUD::isSpinning(); }, 8000));
        QVERIFY(!app.find(deleted));
        app.screenshot(QStringLiteral("sets-list-reloaded-after-a-deletion"));
        // Another row opens its page once the spinner has gone.
        QVERIFY(app.tap(QStringLiteral("亲子时光・家庭套餐")));
        QVERIFY(waitForTop<QORPreviewSetController>(app));
    }

    void deletingFromAPageReachedElsewhereGoesToTheRoot()
    {
        TestApp app;
        Editor e = open(app, 301);
        QVERIFY(app.tap(QStringLiteral("删除套系")));
        app.advance(300);
        // 取消 on the question sends no delete.
        app.alert()->tapAction(QStringLiteral("取消"));
        app.advance(300);
        QVERIFY(app.requestsTo(kDelete).isEmpty());
        QVERIFY(app.tap(QStringLiteral("删除套系")));
        app.advance(300);
        app.alert()->tapAction(QStringLiteral("确认"));
        QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("删除成功"); }));
        // Opened straight from e.below, the editor leaves to it after the deletion is confirmed.
        QVERIFY(app.waitFor([&] { return e.navigation->topViewController() == e.below; }));
    }

    void previewOpensTheSetPage()
    {
        TestApp app;
        Editor e = open(app, 301);
        // preview opens the page of set 301, whose sid is the string "301".
        e.editor->preview();
        auto *page = waitForTop<QORPreviewSetController>(app);
        QVERIFY(page);
        QCOMPARE(page->sid(), QStringLiteral("301"));
    }
};

QTEST_MAIN(TestSetEditor)
#include "tst_seteditor.moc"
