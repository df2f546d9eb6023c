// "编辑资料" driven as the photographer uses it: loading the own profile into the form, saving and leaving with and
// without changes, the avatar through the sheet, picker, square crop and upload, and binding and unbinding Weibo.

#include "frame/LVGlobalHelper.h"
#include "frame/LVUserSession.h"
#include "frame/NPLimitText.h"
#include "frame/TKNavigationController.h"
#include "platform/alert.h"
#include "platform/appconfig.h"
#include "platform/cropviewcontroller.h"
#include "platform/hud.h"
#include "platform/image.h"
#include "platform/imagepicker.h"
#include "platform/imageview.h"
#include "platform/refreshcontrol.h"
#include "platform/share.h"
#include "platform/storyboard.h"
#include "platform/switch.h"
#include "platform/textview.h"
#include "platform/window.h"
#include "profile/LVInfomationModel.h"
#include "profile/QOREditInformationController.h"
#include "profile/QORHomePageController.h"
#include "profile/QORSelectAreaController.h"
#include "profile/QORSelectTownController.h"
#include "profile/QORWeiboViewController.h"
#include "profile/RQNewsView.h"
#include "sets/QORIntroductionController.h"
#include "standinserver.h"
#include "testapp.h"
#include "uploadfixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <limits>

namespace {

// The profile load endpoint. Tests use it both to queue replies and to count the loads that were
// made.
const QString kProfile = QStringLiteral("api/p/user/plaza/photographer");
// The save endpoint. Its request bodies are read back to see exactly what a save, or an unbinding,
// sent.
const QString kModify = QStringLiteral("api/p/user/modify");
// Weibo's user look-up path. Depending on the test it is served by a separate host or by the
// application's server.
const QString kUsersShow = QStringLiteral("2/users/show.json");
// The id of the signed-in account whose profile the editor loads. It goes out in the load request
// as the string "10001".
constexpr qint64 kOwner = 10001;

// A QPointer to the editor, so checks after leaving see null rather than a deleted controller.
struct Editor
{
    TKNavigationController *navigation = nullptr;
    QPointer<QOREditInformationController> editor;
    // Null while the editor has not yet built its model, and also once the editor is gone. open()
    // waits on exactly this.
    LVInfomationModel *model() const { return editor ? editor->dataModel() : nullptr; }
};

// Pushes the editor (from its storyboard scene) onto a stack, signed in with an upload token, and waits for its load.
Editor open(TestApp &app, bool waitForLoad = true)
{
    // Signing in first means the editor's first load, and the upload-token request, go out with a
    // session.
    uploadfixture::signInWithUploadToken(app);
    Editor e;
    // A plain root sits below the editor, so back pops the editor.
    // theOnlyControllerOfItsStackDismissesIt covers the case with no screen below.
    e.navigation = new TKNavigationController(new ViewController);
    app.setRoot(e.navigation);
    e.editor = qobject_cast<QOREditInformationController *>(
        Storyboard::instantiate(QStringLiteral("EditInformation"), QStringLiteral("EditInformation")));
    // If the scene is missing or of another type, the Editor comes back with a null editor, and
    // the callers' QVERIFY(e.model()) then fails.
    if (!e.editor)
        return e;
    e.navigation->pushViewController(e.editor, false);
    app.processEvents();
    // Tests that expect the load to fail pass false, because then no model will ever appear to
    // wait for.
    if (waitForLoad) {
        app.waitFor([&] { return e.model() != nullptr; });
        // A further 400 ms lets the push and the filling of the form settle.
        app.advance(400);
    }
    return e;
}

// Scrolls the form until the row is wholly in view.
void reveal(TestApp &app, QOREditInformationController *editor, QWidget *rowPart)
{
    TableView *table = editor->tableView();
    // Up to 30 steps of 60 points each, capped at the table's maximum offset, so about 1740 points
    // of form can be searched. If the part never fits wholly inside the table's rectangle, the
    // function returns silently and the tap that follows is what fails.
    for (int step = 0; step < 30; ++step) {
        table->setContentOffset(QPointF(0, std::min(step * 60.0, table->maximumContentOffset().y())));
        app.processEvents();
        const QRect inTable(rowPart->mapTo(table, QPoint(0, 0)), rowPart->size());
        if (rowPart->isVisible() && table->rect().contains(inTable))
            return;
    }
}

QWidget *rowNamed(TestApp &app, const QString &name)
{
    // Rows are found by the accessible name of their TableViewCell, and the first match in the
    // window wins.
    for (QWidget *w : app.window()->findChildren<TableViewCell *>())
        if (w->accessibleName() == name)
            return w;
    return nullptr;
}

// Returns false when no row has the name. Otherwise it scrolls the row into view, taps it and
// gives the result 400 ms.
bool tapRow(TestApp &app, Editor &e, const QString &name)
{
    QWidget *row = rowNamed(app, name);
    if (!row)
        return false;
    reveal(app, e.editor, row);
    const bool tapped = app.tap(row);
    app.advance(400);
    return tapped;
}

// Taps the row of a list screen that shows the text, scrolled into view.
bool tapListRow(TestApp &app, TableView *table, const QString &text)
{
    // Only section 0 is searched. Each row is scrolled to before its cell is read, and a null cell
    // is skipped.
    for (int row = 0; row < table->numberOfRowsInSection(0); ++row) {
        table->scrollToRowAtIndexPath(IndexPath(0, row), TableView::ScrollPosition::None, false);
        app.processEvents();
        TableViewCell *cell = table->cellForRowAtIndexPath(IndexPath(0, row));
        if (cell && cell->textLabel()->text() == text) {
            const bool tapped = app.tap(cell);
            app.advance(400);
            return tapped;
        }
    }
    return false;
}

// A profile reply with the given changes to the demo photographer's own.
QJsonObject profileWith(TestApp &app, const QJsonObject &changes)
{
    // Changes the stored account on the server so that the next profile load replies with them. It
    // returns the changes as given, not the merged account.
    app.server().store().updateAccount(kOwner, changes);
    return changes;
}

bool leaves(TestApp &app, Editor &e)
{
    // True once anything other than the editor is on top of the stack, whether a pop or another
    // push caused it.
    return app.waitFor([&] { return e.navigation->topViewController() != e.editor; });
}

QJsonObject lastBody(TestApp &app, const QString &path)
{
    return app.server().lastRequestTo(path).json.toObject();
}

// A stand-in for a field or cover editor: it keeps what the profile editor hands over.
class FakeFieldEditor : public ViewController, public LVInfomationEditing
{
    Q_OBJECT
public:
    // Holds the most recently constructed fake, and becomes null when that fake is deleted.
    static inline QPointer<FakeFieldEditor> last;
    FakeFieldEditor() { last = this; }
    void setInfomationModel(LVInfomationModel *m) override { model = m; }
    // Keeps the callback the profile editor passes, so a test can call it with true or false
    // later.
    void setInfomationRefresh(std::function<void(bool)> r) override { refresh = std::move(r); }
    void setInfomationTitle(const QString &t) override { givenTitle = t; }
    QPointer<LVInfomationModel> model;
    std::function<void(bool)> refresh;
    QString givenTitle;
};

// Puts the fake in place of an editor (its scene, and the segue to it), in this test process only: the handover is
// the profile editor's part, whichever editor receives it.
void registerFake(const QString &scene, const QString &segue = QString())
{
    const QString board = QStringLiteral("EditInformation");
    // Replaces the scene's factory for this process. The cover editor is registered without a
    // segue because it is opened by a tap on the cover header, not through a segue.
    Storyboard::registerScene(board, scene, [] { return static_cast<ViewController *>(new FakeFieldEditor); });
    if (!segue.isEmpty())
        Storyboard::registerSegue(board, QStringLiteral("EditInformation"), segue, scene);
}

} // namespace

class TestProfileEditor : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The scripted Weibo login and the camera override outlive each TestApp, so every test
        // function starts from their defaults.
        ShareClient::_reset();
        ImagePickerController::setCameraAvailableOverride(std::nullopt);
    }

    void loadsTheOwnProfileIntoTheForm()
    {
        TestApp app;
        // is_show_phone 1 turns the phone switch on, identity 1 shows 摄影爱好者, and gender 1 shows 男.
        profileWith(app, {{"is_show_phone", 1}, {"identity", 1}, {"gender", 1}});
        uploadfixture::signInWithUploadToken(app);
        // The stored record: keys it has take the reply's non-null values; keys it lacks are not added.
        QVariantMap record = LVUserSession::userInfomationDict();
        record.insert("user_name", "旧名字");
        record.insert("weibo", "kept"); // null in the reply
        // The stored record is seeded before the load: a stale user_name that the reply
        // overwrites, and a weibo that the reply's null must not erase.
        LVUserSession::addUserWithInformation(record);

        Editor e = open(app);
        QVERIFY(e.model());
        QCOMPARE(e.editor->title(), QStringLiteral("编辑资料"));
        const QList<StandinRequest> loads = app.requestsTo(kProfile);
        // Exactly one load, carrying the owner's id as a string.
        QCOMPARE(loads.size(), 1);
        QCOMPARE(loads.first().json.toObject().value("id").toString(), QStringLiteral("10001"));
        QVERIFY(!app.requestsTo("lumvane/qiniu/uptoken").isEmpty());

        QCOMPARE(e.editor->nickNameLabel()->text(), QStringLiteral("林小满"));
        QCOMPARE(e.editor->sexLabel()->text(), QStringLiteral("男"));
        QCOMPARE(e.editor->identifyLabel()->text(), QStringLiteral("摄影爱好者"));
        QCOMPARE(e.editor->areaLabel()->text(), QStringLiteral("浙江省 杭州市"));
        QCOMPARE(e.editor->wechatLabel()->text(), QStringLiteral("linxiaoman_photo"));
        QCOMPARE(e.editor->weiboLabel()->text(), QStringLiteral("未绑定"));
        QCOMPARE(e.editor->phoneNumberLabel()->text(), QStringLiteral("13800138000"));
        QVERIFY(e.editor->whetherDisplayContactPhoneSwitch()->isOn());
        QVERIFY(e.editor->introductionTextView()->toPlainText().startsWith(QStringLiteral("专注婚纱")));
        QCOMPARE(e.editor->newsView()->newses().size(), 3);
        // With 3 covers the cover header carries the camera symbol.
        QVERIFY(app.findByTag(QOREditInformationController::cameraSymbolTag));
        // A freshly loaded form counts as unmodified, which is what makes 保存 toast instead of
        // sending.
        QVERIFY(!e.model()->isModify());

        const QVariantMap stored = LVUserSession::userInfomationDict();
        QCOMPARE(stored.value("user_name").toString(), QStringLiteral("林小满"));
        QCOMPARE(stored.value("weibo").toString(), QStringLiteral("kept"));
        QVERIFY(!stored.contains("location"));
        app.screenshot(QStringLiteral("profile_editor_covers"));
        // Scrolls to the bottom for a second screenshot of the lower rows.
        e.editor->tableView()->setContentOffset(QPointF(0, e.editor->tableView()->maximumContentOffset().y()));
        app.processEvents();
        app.screenshot(QStringLiteral("profile_editor_covers_bottom"));
    }

    void emptyValuesShowTheirPlaceholders()
    {
        TestApp app;
        // A queued reply overrides the stored account for this one load.
        app.server().queueReply(kProfile, StandinReply::success(QJsonObject{{"id", 10001},
                                                                            {"user_name", ""},
                                                                            {"location", QJsonValue()},
                                                                            {"gender", 2},
                                                                            {"identity", 0},
                                                                            {"covers", QJsonArray()}}));
        Editor e = open(app);
        QVERIFY(e.model());
        // An empty user_name shows 未填写, the null location shows 未选择, gender 2 shows 女 and identity
        // 0 shows 摄影师. The missing wx shows 未填写 and the missing description is replaced by the
        // default text.
        QCOMPARE(e.editor->nickNameLabel()->text(), QStringLiteral("未填写"));
        QCOMPARE(e.editor->areaLabel()->text(), QStringLiteral("未选择"));
        QCOMPARE(e.editor->sexLabel()->text(), QStringLiteral("女"));
        QCOMPARE(e.editor->identifyLabel()->text(), QStringLiteral("摄影师"));
        QCOMPARE(e.editor->wechatLabel()->text(), QStringLiteral("未填写"));
        QCOMPARE(e.editor->introductionTextView()->toPlainText(), ProfileSaveBody::defaultDescription());
        QVERIFY(!e.editor->whetherDisplayContactPhoneSwitch()->isOn());
        // No covers: our own default picture and no camera symbol.
        QCOMPARE(e.editor->newsView()->newses().size(), 1);
        QCOMPARE(e.editor->newsView()->newses().first().imageName, QStringLiteral("personalDefaultCoverImage"));
        QVERIFY(!app.findByTag(QOREditInformationController::cameraSymbolTag));
        app.screenshot(QStringLiteral("profile_editor_no_covers"));
    }

    void aFreshProfileIsClean()
    {
        TestApp app;
        Editor e = open(app);
        // Saving with nothing modified only toasts and sends no request.
        QVERIFY(app.tap(QStringLiteral("保存")));
        QCOMPARE(app.toast(), QStringLiteral("您未做任何修改"));
        QVERIFY(app.requestsTo(kModify).isEmpty());
        // Back leaves at once, and the back swipe stays off while the editor shows.
        QVERIFY(!e.navigation->interactivePopGestureRecognizer()->isEnabled());
        QVERIFY(app.tap(QStringLiteral("返回")));
        QVERIFY(leaves(app, e));
        QVERIFY(!app.alert());
    }

    void savingSendsTheWholeProfile_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("a field editor saved the same nickname") << "same nickname";
        QTest::newRow("the phone switch turned off") << "switch";
    }

    void savingSendsTheWholeProfile()
    {
        QFETCH(QString, change);
        TestApp app;
        // The avatar is set because a save without one stops before sending, as
        // aMissingAvatarStopsTheSave shows.
        profileWith(app, {{"is_show_phone", 1}, {"avatar_url", "http://img.example/a.jpg"}});
        Editor e = open(app);
        if (change == QLatin1String("switch")) {
            reveal(app, e.editor, e.editor->whetherDisplayContactPhoneSwitch());
            QVERIFY(app.tap(e.editor->whetherDisplayContactPhoneSwitch()));
        } else {
            // Setting the same nickname again still marks the model modified, so the flag follows
            // the setter call, not a change of value.
            e.model()->setUser_name(e.model()->user_name());
        }
        QVERIFY(e.model()->isModify());
        QVERIFY(app.tap(QStringLiteral("保存")));
        QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("保存成功"); }));
        QVERIFY(leaves(app, e));
        const QJsonObject body = lastBody(app, kModify);
        // The body carries the whole profile, with wx sent as admin_wx, rather than only the
        // changed field.
        QCOMPARE(body.value("user_name").toString(), QStringLiteral("林小满"));
        QCOMPARE(body.value("admin_wx").toString(), QStringLiteral("linxiaoman_photo"));
        QCOMPARE(body.value("is_show_phone"), QJsonValue(change == QLatin1String("switch") ? 0 : 1));
        QCOMPARE(body.value("covers").toArray().size(), 3);
        // The Weibo binding flag is not part of a save; unbinding sends it on its own.
        QVERIFY(!body.contains("is_binding_weibo"));
        // The server keeps the covers in their order.
        QCOMPARE(app.server().store().accountById(kOwner).value("covers").toArray(), body.value("covers").toArray());
    }

    void aMissingAvatarStopsTheSave()
    {
        TestApp app;
        Editor e = open(app); // the demo photographer has no avatar
        // Clearing the nickname only serves to mark the model modified, so that 保存 reaches the
        // avatar check.
        e.model()->setUser_name(QString());
        QVERIFY(app.tap(QStringLiteral("保存")));
        QCOMPARE(app.toast(), QStringLiteral("您还未上传头像"));
        // After 3000 ms there is still no request and the editor is still on top.
        app.advance(3000);
        QVERIFY(app.requestsTo(kModify).isEmpty());
        QCOMPARE(e.navigation->topViewController(), e.editor.data());
    }

    void aRefusedOrFailedSaveStays_data()
    {
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused") << false << "昵称含有敏感词";
        QTest::newRow("network failure") << true << "网络不给力";
    }

    void aRefusedOrFailedSaveStays()
    {
        QFETCH(bool, dropped);
        QFETCH(QString, toast);
        TestApp app;
        profileWith(app, {{"avatar_url", "http://img.example/a.jpg"}});
        Editor e = open(app);
        e.model()->setUser_name(QStringLiteral("新名字"));
        // Either a refusal whose message becomes the toast, or a dropped connection, which toasts
        // 网络不给力.
        app.server().queueReply(kModify, dropped ? StandinReply::dropped() : StandinReply::failure(toast));
        QVERIFY(app.tap(QStringLiteral("保存")));
        QVERIFY(app.waitFor([&] { return app.toast() == toast; }));
        app.advance(3000);
        QCOMPARE(e.navigation->topViewController(), e.editor.data());
        // A failed save keeps the model modified, which is why 返回 asks again.
        QVERIFY(e.model()->isModify());
        // Back then asks again.
        QVERIFY(app.tap(QStringLiteral("返回")));
        app.advance(400);
        QVERIFY(app.alert());
        QCOMPARE(app.alert()->message(), QStringLiteral("您还未保存设置，是否保存?"));
    }

    void leavingWithChangesAsks_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("取消 leaves without saving") << "取消";
        QTest::newRow("保存 saves and leaves") << "保存";
    }

    void leavingWithChangesAsks()
    {
        QFETCH(QString, answer);
        TestApp app;
        profileWith(app, {{"avatar_url", "http://img.example/a.jpg"}});
        Editor e = open(app);
        e.model()->setLocation(QStringLiteral("海外"));
        QVERIFY(app.tap(QStringLiteral("返回")));
        app.advance(400);
        AlertController *alert = app.alert();
        QVERIFY(alert);
        QCOMPARE(alert->alertTitle(), QStringLiteral("提示"));
        QCOMPARE(alert->message(), QStringLiteral("您还未保存设置，是否保存?"));
        // Two actions, 取消 first and 保存 second.
        QCOMPARE(alert->actions().size(), 2);
        QCOMPARE(alert->actions().at(0).title, QStringLiteral("取消"));
        QCOMPARE(alert->actions().at(1).title, QStringLiteral("保存"));
        if (answer == QStringLiteral("保存"))
            app.screenshot(QStringLiteral("profile_editor_unsaved_alert"));
        QVERIFY(alert->tapAction(answer));
        QVERIFY(leaves(app, e));
        if (answer == QStringLiteral("保存")) {
            QCOMPARE(app.requestsTo(kModify).size(), 1);
            QCOMPARE(lastBody(app, kModify).value("location").toString(), QStringLiteral("海外"));
            QCOMPARE(app.toast(), QStringLiteral("保存成功"));
        } else {
            // 取消 leaves with nothing sent.
            QVERIFY(app.requestsTo(kModify).isEmpty());
        }
    }

    // Escape on the question closes it and nothing else: 取消 there leaves without saving, so Escape does not answer
    // with it. The editor stays with the change, nothing is sent, and 返回 asks again.
    void escapeOnTheQuestionKeepsTheEdits()
    {
        TestApp app;
        profileWith(app, {{"avatar_url", "http://img.example/a.jpg"}});
        Editor e = open(app);
        e.model()->setLocation(QStringLiteral("海外"));
        QVERIFY(app.tap(QStringLiteral("返回")));
        app.advance(400);
        QVERIFY(app.alert());
        app.key(Qt::Key_Escape);
        app.advance(400);
        // Escape closes the question.
        QCOMPARE(app.alert(), nullptr);
        // The extra 600 ms shows that no delayed pop follows the Escape.
        app.advance(600);
        QCOMPARE(e.navigation->topViewController(), e.editor.data());
        QVERIFY(e.model()->isModify());
        QCOMPARE(e.model()->location(), QStringLiteral("海外"));
        QVERIFY(app.requestsTo(kModify).isEmpty());
        app.screenshot(QStringLiteral("profile_editor_escape_keeps_the_edits"));
        QVERIFY(app.tap(QStringLiteral("返回")));
        app.advance(400);
        QVERIFY(app.alert());
        QCOMPARE(app.alert()->message(), QStringLiteral("您还未保存设置，是否保存?"));
        // The kept edit still saves when 保存 is answered the second time.
        QVERIFY(app.alert()->tapAction(QStringLiteral("保存")));
        QVERIFY(leaves(app, e));
        QCOMPARE(lastBody(app, kModify).value("location").toString(), QStringLiteral("海外"));
    }

    void theOnlyControllerOfItsStackDismissesIt()
    {
        TestApp app;
        uploadfixture::signInWithUploadToken(app);
        auto *root = new ViewController;
        app.setRoot(root);
        QPointer<QOREditInformationController> editor = qobject_cast<QOREditInformationController *>(
            Storyboard::instantiate(QStringLiteral("EditInformation"), QStringLiteral("EditInformation")));
        // The editor is the only controller of a presented stack, so back has to dismiss that
        // whole stack.
        QPointer<TKNavigationController> stack = new TKNavigationController(editor);
        root->presentViewController(stack, false);
        // Waits both for the scene to exist and for its model, because back is only meaningful
        // after the load.
        QVERIFY(app.waitFor([&] { return editor && editor->dataModel(); }));
        app.advance(400);
        QVERIFY(app.tap(QStringLiteral("返回")));
        QVERIFY(app.waitFor([&] { return !root->presentedViewController(); }));
    }

    void aRefusedLoadLeavesAfterAWhile_data()
    {
        QTest::addColumn<bool>("coveredByAnotherScreen");
        QTest::newRow("on top: leaves") << false;
        QTest::newRow("another screen on top: stays") << true;
    }

    void aRefusedLoadLeavesAfterAWhile()
    {
        QFETCH(bool, coveredByAnotherScreen);
        TestApp app;
        app.server().queueReply(kProfile, StandinReply::failure(QStringLiteral("用户不存在")));
        Editor e = open(app, false);
        QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("用户不存在"); }));
        if (coveredByAnotherScreen)
            e.navigation->pushViewController(new ViewController, false);
        // After 1000 ms the editor is still in the stack. After a further 600 ms it is gone, but
        // only when it was the top screen; a screen pushed over it keeps it.
        app.advance(1000);
        QVERIFY(e.navigation->viewControllers().contains(e.editor.data()));
        app.advance(600);
        app.processEvents();
        QCOMPARE(e.navigation->viewControllers().contains(e.editor.data()), coveredByAnotherScreen);
    }

    void aLoadThatFailsOnTheNetworkAlertsThenLeaves()
    {
        TestApp app;
        app.server().queueReply(kProfile, StandinReply::dropped());
        Editor e = open(app, false);
        // A dropped load raises an alert rather than a toast. The editor leaves only after 知道了 is
        // tapped.
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        QVERIFY(app.alert()->alertTitle().isEmpty());
        QCOMPARE(app.alert()->message(), QStringLiteral("网络不给力"));
        QVERIFY(app.alert()->tapAction(QStringLiteral("知道了")));
        QVERIFY(leaves(app, e));
    }

    void pullingDownReloads()
    {
        TestApp app;
        Editor e = open(app);
        LVInfomationModel *before = e.model();
        // Pull-to-refresh loads again and replaces the model object, so a pointer to the old model
        // no longer matches.
        RefreshHeader::of(e.editor->tableView())->beginRefreshing();
        QVERIFY(app.waitFor([&] { return app.requestsTo(kProfile).size() == 2 && e.model() != before; }));
        QVERIFY(app.waitFor([&] { return !RefreshHeader::of(e.editor->tableView())->isRefreshing(); }));
        // The reloaded model starts unmodified.
        QVERIFY(!e.model()->isModify());
    }

    void theIntroductionRowOpensTheLongTextEditor()
    {
        TestApp app;
        Editor e = open(app);
        QVERIFY(tapRow(app, e, QStringLiteral("个人简介")));
        auto *intro = qobject_cast<QORIntroductionController *>(e.navigation->topViewController());
        QVERIFY(intro);
        QCOMPARE(intro->holderString(), QStringLiteral("捕捉光影，记录美好瞬间"));
        QCOMPARE(intro->originalText(), e.editor->introductionTextView()->toPlainText());
        // The introduction editor works on the same model object, not on a copy.
        QCOMPARE(intro->dataModel(), static_cast<QObject *>(e.model()));
        // Clearing before typing makes the new text the whole introduction.
        intro->introductionView()->textView()->clear();
        app.type(intro->introductionView()->textView(), QStringLiteral("拍人像"));
        QVERIFY(app.tap(QStringLiteral("完成")));
        QVERIFY(app.waitFor([&] { return e.navigation->topViewController() == e.editor.data(); }));
        // 完成 writes the text into desc and into the form's text view, and marks the model
        // modified.
        QCOMPARE(e.model()->desc(), QStringLiteral("拍人像"));
        QCOMPARE(e.editor->introductionTextView()->toPlainText(), QStringLiteral("拍人像"));
        QVERIFY(e.model()->isModify());
    }

    // The long-text editor counts the introduction it opens with, before a key is pressed, and goes on from there.
    void theIntroductionEditorCountsTheTextItOpensWith()
    {
        TestApp app;
        Editor e = open(app);
        const QString introduction = e.editor->introductionTextView()->toPlainText();
        QCOMPARE(introduction, QStringLiteral("专注婚纱与亲子摄影十年，喜欢自然光下的真实表情。"));
        QVERIFY(tapRow(app, e, QStringLiteral("个人简介")));
        auto *intro = qobject_cast<QORIntroductionController *>(e.navigation->topViewController());
        QVERIFY(intro);
        QCOMPARE(intro->currentText(), introduction);
        // The 24 characters of the loaded introduction are counted before any key is pressed.
        QCOMPARE(intro->countLabel()->text(), QStringLiteral("24/120"));
        app.screenshot(QStringLiteral("profile_introduction_editor"));
        QTextCursor end = intro->introductionView()->textView()->textCursor();
        end.movePosition(QTextCursor::End);
        // The cursor is moved to the end so the typed text is appended. Four more characters make
        // 24 + 4 = 28.
        intro->introductionView()->textView()->setTextCursor(end);
        app.type(intro->introductionView()->textView(), QStringLiteral("欢迎约拍"));
        QCOMPARE(intro->countLabel()->text(), QStringLiteral("28/120"));
    }

    void fieldAndCoverEditorsGetTheModel()
    {
        TestApp app;
        registerFake(QStringLiteral("testNickNameEditor"), QStringLiteral("editToNickName"));
        // Both fakes are registered before open() so the storyboard hands them out when the editor
        // asks.
        registerFake(QStringLiteral("editCoverImageVC"));
        Editor e = open(app);

        QVERIFY(tapRow(app, e, QStringLiteral("昵称")));
        QVERIFY(app.waitFor([&] { return e.navigation->topViewController() != e.editor.data(); }));
        QVERIFY(qobject_cast<FakeFieldEditor *>(e.navigation->topViewController()));
        {
            QCOMPARE(FakeFieldEditor::last->model.data(), e.model());
            // The editor passes the row's name as the field editor's title.
            QCOMPARE(FakeFieldEditor::last->givenTitle, QStringLiteral("昵称"));
            e.model()->setUser_name(QStringLiteral("新昵称"));
            // Calling the handed-over refresh with true makes the form read the new nickname from
            // the model.
            FakeFieldEditor::last->refresh(true);
            QCOMPARE(e.editor->nickNameLabel()->text(), QStringLiteral("新昵称"));
        }
        e.navigation->popViewController(false);
        app.advance(400);

        // A tap on the cover header opens the cover editor.
        e.editor->tableView()->setContentOffset(QPointF(0, 0));
        app.processEvents();
        QVERIFY(app.tap(e.editor->newsView()->collectionView()));
        QVERIFY(app.waitFor([&] { return e.navigation->topViewController() != e.editor.data(); }));
        QVERIFY(qobject_cast<FakeFieldEditor *>(e.navigation->topViewController()));
        {
            QCOMPARE(FakeFieldEditor::last->model.data(), e.model());
            e.model()->setCovers({});
            const auto camera = [&] {
                return ViewTags::viewWithTag(e.editor->newsView(), QOREditInformationController::cameraSymbolTag);
            };
            FakeFieldEditor::last->refresh(false);
            // With false the header keeps its camera symbol although the covers are empty. With
            // true it follows the emptied covers and drops the symbol.
            QVERIFY(camera());
            FakeFieldEditor::last->refresh(true);
            QVERIFY(!camera());
        }
    }

    // Whichever way the area pickers are left, the area row shows what "保存" then sends.
    void theAreaRowShowsWhatASaveSends_data()
    {
        QTest::addColumn<QString>("province");
        QTest::addColumn<QString>("town");    // empty: back from the town list, then back from the provinces
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("shot");
        QTest::newRow("back from the towns of 北京") << "北京" << "" << "北京" << "profile_editor_area_back_from_towns";
        QTest::newRow("a town of 北京") << "北京" << "东城" << "北京 东城" << "profile_editor_area_town";
        QTest::newRow("海外, which has no towns") << "海外" << "" << "海外" << "profile_editor_area_overseas";
    }

    void theAreaRowShowsWhatASaveSends()
    {
        QFETCH(QString, province);
        QFETCH(QString, town);
        QFETCH(QString, shown);
        QFETCH(QString, shot);
        TestApp app;
        // The avatar lets the save go through, and the starting location shows what any choice
        // replaces.
        profileWith(app, {{"location", "广东 深圳"}, {"avatar_url", "http://img.example/a.jpg"}});
        Editor e = open(app);
        QCOMPARE(e.editor->areaLabel()->text(), QStringLiteral("广东 深圳"));

        QVERIFY(tapRow(app, e, QStringLiteral("地区")));
        QVERIFY(app.waitFor([&] { return e.navigation->topViewController() != e.editor.data(); }));
        auto *provinces = qobject_cast<QORSelectAreaController *>(e.navigation->topViewController());
        QVERIFY(provinces);
        QVERIFY(tapListRow(app, provinces->tableView(), province));
        // 海外 has no towns, so its tap returns straight to the editor.
        if (province != QStringLiteral("海外")) {
            QVERIFY(app.waitFor([&] { return qobject_cast<QORSelectTownController *>(e.navigation->topViewController()); }));
            auto *towns = qobject_cast<QORSelectTownController *>(e.navigation->topViewController());
            if (town.isEmpty()) {
                QVERIFY(app.tap(QStringLiteral("返回")));
                QVERIFY(app.waitFor([&] { return e.navigation->topViewController() == provinces; }));
                app.advance(400);
                // Backing out of the towns and then out of the provinces still leaves the chosen
                // province as the location.
                QVERIFY(app.tap(QStringLiteral("返回")));
            } else {
                QVERIFY(tapListRow(app, towns->tableView(), town));
            }
        }
        QVERIFY(app.waitFor([&] { return e.navigation->topViewController() == e.editor.data(); }));
        app.advance(400);
        QCOMPARE(e.editor->areaLabel()->text(), shown);
        app.screenshot(shot);

        QVERIFY(app.tap(QStringLiteral("保存")));
        QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("保存成功"); }));
        QCOMPARE(app.requestsTo(kModify).size(), 1);
        // The label and the saved location are the same string in every row.
        QCOMPARE(lastBody(app, kModify).value("location").toString(), shown);
    }

    void thePreviewShowsTheOwnHomePageOnItsProfileTab()
    {
        TestApp app;
        Editor e = open(app);
        // The preview button is found by its object name, and is then scrolled into view like a
        // row.
        QWidget *preview = app.findByObjectName(QStringLiteral("previewButton"));
        QVERIFY(preview);
        reveal(app, e.editor, preview);
        QVERIFY(app.tap(preview));
        app.advance(400);
        auto *home = qobject_cast<QORHomePageController *>(e.navigation->topViewController());
        QVERIFY(home);
        // The home page opened is the owner's own page.
        QCOMPARE(home->userId(), kOwner);
        // Once built, the page shows its profile tab.
        QVERIFY(app.waitFor([&] { return home->isBuilt(); }));
        // Tab 2 is selected only once the page is built, which is why the check waits on
        // isBuilt().
        QCOMPARE(home->selectedTab(), 2);
        QVERIFY(home->bottomView()->isVisible());
    }

    // --- Avatar ------------------------------------------------------------------------------------------------------

    void theAvatarSheet()
    {
        TestApp app;
        Editor e = open(app);
        QVERIFY(tapRow(app, e, QStringLiteral("头像")));
        AlertController *sheet = app.alert();
        QVERIFY(sheet);
        QCOMPARE(sheet->preferredStyle(), AlertController::Style::ActionSheet);
        // The sheet has neither a title nor a message, only its three actions in order.
        QVERIFY(sheet->alertTitle().isEmpty() && sheet->message().isEmpty());
        QStringList titles;
        for (const AlertAction &action : sheet->actions())
            titles << action.title;
        QCOMPARE(titles, (QStringList{"拍照", "从手机相册选", "取消"}));
        app.screenshot(QStringLiteral("profile_editor_avatar_sheet"));
        QVERIFY(sheet->tapAction(QStringLiteral("取消")));
        app.advance(400);
        QVERIFY(!e.editor->presentedViewController());

        // Without a camera the first choice says what to do.
        ImagePickerController::setCameraAvailableOverride(false);
        QVERIFY(tapRow(app, e, QStringLiteral("头像")));
        QVERIFY(app.alert()->tapAction(QStringLiteral("拍照")));
        app.advance(400);
        QCOMPARE(app.toast(), QStringLiteral("请打开相机隐私权限"));
        // Without a camera, 拍照 only toasts; no picker is presented.
        QVERIFY(!e.editor->presentedViewController());
    }

    void aSquareCropOfTheChosenPicture()
    {
        TestApp app;
        Editor e = open(app);
        const QImage picture = uploadfixture::picture(QSize(1200, 800), QColor(40, 120, 200));
        QVERIFY(tapRow(app, e, QStringLiteral("头像")));
        QVERIFY(app.alert()->tapAction(QStringLiteral("从手机相册选")));
        app.advance(400);
        auto *picker = qobject_cast<ImagePickerController *>(e.editor->presentedViewController());
        QVERIFY(picker);
        QCOMPARE(picker->sourceType(), ImagePickerController::SourceType::PhotoLibrary);
        picker->finishPicking(picture);
        app.advance(800);
        CropViewController *crop = nullptr;
        QVERIFY(app.waitFor([&] {
            crop = qobject_cast<CropViewController *>(app.topViewController());
            return crop != nullptr;
        }));
        // On the default 375-point-wide screen the crop frame is a 375 square starting 100 points
        // down.
        QCOMPARE(crop->cropFrame(), QRect(0, 100, 375, 375));
        QCOMPARE(crop->scrollView()->geometry(), QRect(0, 100, 375, 375));
        app.screenshot(QStringLiteral("profile_editor_crop"));

        // Zoom stops at 3.
        crop->scrollView()->zoomAt(5, QPointF(187, 187));
        // Asking for a zoom of 5 stops at the maximum of 3.
        QCOMPARE(crop->scrollView()->zoomScale(), 3.0);
        // Cancelling changes nothing.
        const QImage avatarBefore = e.editor->headerImageView()->image();
        QVERIFY(app.tap(QStringLiteral("取消")));
        app.advance(600);
        QVERIFY(!e.editor->presentedViewController());
        QCOMPARE(e.editor->headerImageView()->image(), avatarBefore);
        QVERIFY(!e.model()->isModify());
        // Cancelling also leaves the avatar unchanged and uploads nothing.
        QVERIFY(app.requestsTo("lumvane/file/upload").isEmpty());

        // Again, zoomed 2 and moved by the finger: the picture is first scaled to the screen's width on its short
        // side (563 x 375), so the frame shows a 188-pixel square from (75, 50).
        QVERIFY(tapRow(app, e, QStringLiteral("头像")));
        QVERIFY(app.alert()->tapAction(QStringLiteral("从手机相册选")));
        app.advance(400);
        qobject_cast<ImagePickerController *>(e.editor->presentedViewController())->finishPicking(picture);
        app.advance(800);
        QVERIFY(app.waitFor([&] {
            crop = qobject_cast<CropViewController *>(app.topViewController());
            return crop != nullptr;
        }));
        crop->scrollView()->setZoomScale(2);
        // The zoom is set to 2 and the offset reset to the origin, so the drag alone decides where
        // the frame ends up.
        crop->scrollView()->setContentOffset(QPointF(0, 0));
        app.processEvents();
        // Eleven steps of (15, 10) points; the first one only starts the drag.
        app.drag(crop->scrollView(), QPoint(300, 300), QPoint(135, 190), 11, 16, 300);
        app.processEvents();
        // 10 moving steps of (15, 10) give an offset of (150, 100) at zoom 2. That is (75, 50) in
        // the 563 x 375 scaled picture, and 375 / 2 = 187.5 rounds to the 188-pixel side.
        QCOMPARE(crop->scrollView()->contentOffset(), QPointF(150, 100));
        const QImage expected = LVGlobalHelper::imageByScalingToMaxSize(picture).copy(QRect(75, 50, 188, 188));
        QVERIFY(app.tap(QStringLiteral("选取")));
        app.advance(600);
        // The chosen square replaces the header image at once, before any upload answers.
        QCOMPARE(e.editor->headerImageView()->image().size(), QSize(188, 188));
        QCOMPARE(e.editor->headerImageView()->image().convertToFormat(QImage::Format_RGB32),
                 expected.convertToFormat(QImage::Format_RGB32));
        // The picture has gone up before the test ends: an upload cut off with the stand-in would toast its failure
        // over the next test's screen.
        QVERIFY(app.waitFor([&] { return !app.requestsTo("lumvane/file/upload").isEmpty(); }));
    }

    void onANarrowScreenTheCropFrameIsAsWideAsTheScreen()
    {
        // A 320 x 568 window, in which the crop frame must shrink to the screen's width.
        TestApp app(QSize(320, 568));
        Editor e = open(app);
        app.screenshot(QStringLiteral("profile_editor_320"));
        QVERIFY(tapRow(app, e, QStringLiteral("头像")));
        QVERIFY(app.alert()->tapAction(QStringLiteral("从手机相册选")));
        app.advance(400);
        qobject_cast<ImagePickerController *>(e.editor->presentedViewController())
            ->finishPicking(uploadfixture::picture(QSize(900, 1200), Qt::darkYellow));
        app.advance(800);
        CropViewController *crop = nullptr;
        QVERIFY(app.waitFor([&] {
            crop = qobject_cast<CropViewController *>(app.topViewController());
            return crop != nullptr;
        }));
        // The frame follows the screen width: a 320 square, still starting 100 points down.
        QCOMPARE(crop->scrollView()->geometry(), QRect(0, 100, 320, 320));
        app.screenshot(QStringLiteral("profile_editor_crop_320"));
    }

    void anUploadedAvatarGoesIntoTheModel()
    {
        TestApp app;
        Editor e = open(app);
        QVERIFY(tapRow(app, e, QStringLiteral("头像")));
        QVERIFY(app.alert()->tapAction(QStringLiteral("从手机相册选")));
        app.advance(400);
        qobject_cast<ImagePickerController *>(e.editor->presentedViewController())
            ->finishPicking(uploadfixture::picture(QSize(800, 800), Qt::darkGreen));
        app.advance(800);
        QVERIFY(app.waitFor([&] { return qobject_cast<CropViewController *>(app.topViewController()); }));
        QVERIFY(app.tap(QStringLiteral("选取")));
        // Waits up to 10000 ms for the upload to finish and its URL to reach the model.
        QVERIFY(app.waitFor([&] { return !e.model()->avatar_url().isEmpty(); }, 10000));
        const QString url = e.model()->avatar_url();
        QVERIFY(url.startsWith(app.server().baseUrl().toString()));
        QVERIFY(e.model()->isModify());
        QVERIFY(app.waitFor([&] { return uploadfixture::reports(app).size() == 1; }));
        const QJsonObject report = uploadfixture::reports(app).first().toObject();
        // One upload report, with source_type 1 and the avatar's URL as its only entry.
        QCOMPARE(report.value("source_type").toInt(), 1);
        QCOMPARE(report.value("urls").toArray(), QJsonArray{url});
        // The new picture stays on screen.
        QCOMPARE(e.editor->headerImageView()->image().size(), QSize(375, 375));
        app.advance(3000);
        // The progress HUD is gone 3000 ms after the upload.
        QVERIFY(!HUD::isVisible());
        // Not saved until "保存".
        QVERIFY(app.requestsTo(kModify).isEmpty());
    }

    void aFailedAvatarUploadShowsThePreviousAvatar_data()
    {
        QTest::addColumn<QString>("avatar");
        QTest::newRow("no avatar: the default picture") << "";
        QTest::newRow("a loaded avatar: that picture") << "demo/avatars/photographer-10001.jpg";
    }

    void aFailedAvatarUploadShowsThePreviousAvatar()
    {
        QFETCH(QString, avatar);
        TestApp app;
        const QString avatarURL = avatar.isEmpty() ? QString() : app.server().baseUrl().toString() + avatar;
        if (!avatarURL.isEmpty())
            profileWith(app, {{"avatar_url", avatarURL}});
        // The upload-token request is refused, and a bad token is set after open(), so the avatar
        // upload has to fail.
        app.server().queueReply(QStringLiteral("lumvane/qiniu/uptoken"), StandinReply::failure(QStringLiteral("no")));
        Editor e = open(app);
        uploadfixture::setUploadToken(QStringLiteral("not-a-token"));
        // The default picture as the view holds it: the loaded avatar may already be on screen (a port the system
        // hands out again gives the same address, which the image loader may have in memory).
        ImageView probe;
        // The default picture is built through an ImageView at the header's size, so it compares
        // equal to the header's own placeholder image.
        probe.setImage(Image::named(QStringLiteral("defaultHeaderImage"), e.editor->headerImageView()->size()));
        const QImage placeholder = probe.image();
        if (!avatarURL.isEmpty()) {
            // With an avatar, waits for the loaded picture to replace the placeholder before
            // remembering it as the previous image.
            QVERIFY(app.waitFor([&] { return e.editor->headerImageView()->image() != placeholder; }, 10000));
            QVERIFY(!e.editor->headerImageView()->image().isNull());
        }
        const QImage before = e.editor->headerImageView()->image();
        QVERIFY(tapRow(app, e, QStringLiteral("头像")));
        QVERIFY(app.alert()->tapAction(QStringLiteral("从手机相册选")));
        app.advance(400);
        qobject_cast<ImagePickerController *>(e.editor->presentedViewController())
            ->finishPicking(uploadfixture::picture(QSize(800, 800), Qt::darkRed));
        app.advance(800);
        QVERIFY(app.waitFor([&] { return qobject_cast<CropViewController *>(app.topViewController()); }));
        QVERIFY(app.tap(QStringLiteral("选取")));
        QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("头像上传失败..."); }, 10000));
        // A failed upload leaves avatar_url and the modified flag as they were, and sends no
        // report.
        QCOMPARE(e.model()->avatar_url(), avatarURL);
        QVERIFY(!e.model()->isModify());
        // The header returns to whatever it showed before the pick: the placeholder in one row,
        // the loaded avatar in the other.
        QVERIFY(app.waitFor([&] { return e.editor->headerImageView()->image() == before; }, 10000));
        QVERIFY(uploadfixture::reports(app).isEmpty());
    }

    // --- Weibo -------------------------------------------------------------------------------------------------------

    void bindingWeibo_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("weibo");
        // uid 1001 expects a personal domain as the shown name, and uid 1002 expects only a
        // number.
        QTest::newRow("a personal domain") << "1001"
                                           << "linphoto";
        QTest::newRow("only a Weibo number") << "1002"
                                             << "2788123456";
    }

    void bindingWeibo()
    {
        QFETCH(QString, uid);
        QFETCH(QString, weibo);
        TestApp app;
        // Weibo's API on a host of its own, to see what goes where.
        StandinServer weiboHost;
        QVERIFY(weiboHost.start());
        AppConfig config = AppConfig::current();
        config.weiboApiHost = weiboHost.baseUrl();
        // Points Weibo's API at the separate host for this test, so requests to Weibo and requests
        // to the application's server can be told apart.
        AppConfig::override(config);
        Editor e = open(app);
        const QString token = QStringLiteral("wb+token&secret=1");
        // The scripted token holds +, & and =, so the decoded query values below show that it went
        // out correctly encoded.
        ShareClient::shared().setScriptedLogin(ShareClient::ResponseSuccess, {token, uid});

        QVERIFY(tapRow(app, e, QStringLiteral("新浪微博")));
        QVERIFY(app.waitFor([&] { return e.model()->is_binding_weibo() == 1; }));
        const QList<StandinRequest> asked = weiboHost.requestsTo(kUsersShow);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().method, QStringLiteral("GET"));
        QCOMPARE(asked.first().query.queryItemValue("access_token", QUrl::FullyDecoded), token);
        QCOMPARE(asked.first().query.queryItemValue("uid", QUrl::FullyDecoded), uid);
        // The session's auth header never goes to Weibo's host.
        QVERIFY(!asked.first().hasHeader("x-auth-token"));
        // Nothing of the Weibo account reaches the application's server.
        for (const StandinRequest &request : app.server().requests()) {
            QVERIFY(!request.query.toString(QUrl::FullyDecoded).contains(token));
            QVERIFY(!QString::fromUtf8(request.body).contains(QStringLiteral("wb+token")));
        }
        // The token is not kept in the stored session record either.
        QVERIFY(!LVUserSession::userInfomationDict().values().contains(QVariant(token)));

        QCOMPARE(e.model()->weibo(), weibo);
        QCOMPARE(e.editor->weiboLabel()->text(), weibo);
        // Binding changes the model only; nothing is saved until 保存.
        QVERIFY(e.model()->isModify());
        // The row follows the last loaded profile, not the model: it binds again.
        QVERIFY(tapRow(app, e, QStringLiteral("新浪微博")));
        QVERIFY(!app.alert());
        // The second tap logs in again (two logins in all) rather than asking to unbind.
        QCOMPARE(ShareClient::shared().loginCount(), 2);
    }

    void weiboWithoutDomainOrNumber()
    {
        TestApp app;
        Editor e = open(app);
        // uid 1003 expects neither a domain nor a number, which leads to the alert.
        ShareClient::shared().setScriptedLogin(ShareClient::ResponseSuccess, {QStringLiteral("t"), "1003"});
        QVERIFY(tapRow(app, e, QStringLiteral("新浪微博")));
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        QCOMPARE(app.alert()->alertTitle(), QStringLiteral("提示"));
        QCOMPARE(app.alert()->message(), QStringLiteral("您还未设置新浪微博个性域名"));
        QCOMPARE(app.alert()->actions().at(0).title, QStringLiteral("如何设置"));
        QCOMPARE(app.alert()->actions().at(1).title, QStringLiteral("知道了"));
        app.screenshot(QStringLiteral("profile_editor_weibo_domain_alert"));
        // "如何设置" shows the help page of the web host.
        QVERIFY(app.alert()->tapAction(QStringLiteral("如何设置")));
        QORWeiboViewController *help = nullptr;
        QVERIFY(app.waitFor([&] {
            // Advances 100 ms on each poll so that the push of the help page can finish.
            app.advance(100);
            help = qobject_cast<QORWeiboViewController *>(e.navigation->topViewController());
            return help != nullptr;
        }));
        QCOMPARE(help->urlString(), app.server().baseUrl().toString() + QStringLiteral("weibo"));
        // The help page's address is its URL string unchanged.
        QCOMPARE(QORWeiboViewController::addressFor(help->urlString()), QUrl(help->urlString()));
        QCOMPARE(e.model()->is_binding_weibo(), qint64(0));
        // Neither the flag nor the modified state changes when no name could be found.
        QVERIFY(!e.model()->isModify());
    }

    void weiboLoginOrLookUpFails_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("lookUpDropped");
        QTest::addColumn<QString>("toast");
        QTest::newRow("login cancelled: nothing") << ShareClient::ResponseCancelled << false << "";
        QTest::newRow("look-up fails") << ShareClient::ResponseSuccess << true << "网络不给力";
    }

    void weiboLoginOrLookUpFails()
    {
        QFETCH(int, code);
        QFETCH(bool, lookUpDropped);
        QFETCH(QString, toast);
        TestApp app;
        Editor e = open(app);
        // A dropped look-up served by the application's server, as the default Weibo host here is
        // that server.
        if (lookUpDropped)
            app.server().queueReply(kUsersShow, StandinReply::dropped());
        ShareClient::shared().setScriptedLogin(code, {QStringLiteral("t"), "1001"});
        QVERIFY(tapRow(app, e, QStringLiteral("新浪微博")));
        if (!toast.isEmpty())
            QVERIFY(app.waitFor([&] { return app.toast() == toast; }));
        app.advance(500);
        // A cancelled login makes no look-up, while the dropped one was asked exactly once.
        QCOMPARE(app.requestsTo(kUsersShow).size(), lookUpDropped ? 1 : 0);
        // The Weibo API shares the application server's host here: still no session token goes with it.
        if (lookUpDropped)
            QVERIFY(!app.requestsTo(kUsersShow).first().hasHeader("x-auth-token"));
        QCOMPARE(e.model()->is_binding_weibo(), qint64(0));
        QVERIFY(!e.model()->isModify());
    }

    // Only a binding flag of 1 asks to unbind; any other number the server sends (however large) binds.
    void weiboFlagOfAnyNumber_data()
    {
        QTest::addColumn<QJsonValue>("flag");
        QTest::addColumn<bool>("unbinds");
        QTest::newRow("1") << QJsonValue(1) << true;
        // The string "1" unbinds just as the number 1 does.
        QTest::newRow("\"1\"") << QJsonValue("1") << true;
        QTest::newRow("1e300") << QJsonValue(1e300) << false;
        QTest::newRow("-1e300") << QJsonValue(-1e300) << false;
        QTest::newRow("INT64_MIN") << QJsonValue(qint64(std::numeric_limits<qint64>::min())) << false;
        QTest::newRow("\"inf\"") << QJsonValue("inf") << false;
        QTest::newRow("\"nan\"") << QJsonValue("nan") << false;
    }
    void weiboFlagOfAnyNumber()
    {
        QFETCH(QJsonValue, flag);
        QFETCH(bool, unbinds);
        TestApp app;
        profileWith(app, {{"is_binding_weibo", flag}, {"weibo", "linphoto"}, {"weibo_name", "林间光影"}});
        // The login is scripted to be cancelled, so a bind attempt ends with no change to the
        // profile.
        ShareClient::shared().setScriptedLogin(ShareClient::ResponseCancelled, {QStringLiteral("t"), "1001"});
        Editor e = open(app);
        QVERIFY(tapRow(app, e, QStringLiteral("新浪微博")));
        app.advance(300);
        if (unbinds) {
            QVERIFY(app.alert());
            QCOMPARE(app.alert()->message(), QStringLiteral("是否解绑新浪微博？解绑后，客户将无法获取您的新浪微博信息！"));
            // Unbinding asks first and starts no login; any other flag starts exactly one login
            // and shows no alert.
            QCOMPARE(ShareClient::shared().loginCount(), 0);
        } else {
            QVERIFY(!app.alert());
            QCOMPARE(ShareClient::shared().loginCount(), 1);
        }
    }

    void unbindingIsSentAtOnceAndReloads()
    {
        TestApp app;
        profileWith(app, {{"is_binding_weibo", 1}, {"weibo", "linphoto"}, {"weibo_name", "林间光影"}});
        ShareClient::shared().setScriptedLogin(ShareClient::ResponseSuccess, {QStringLiteral("t"), "1001"});
        // A prior Sina login, so the test can see that unbinding removes that account.
        ShareClient::shared().login(QString::fromLatin1(ShareClient::Sina), nullptr, {});
        Editor e = open(app);
        QCOMPARE(e.editor->weiboLabel()->text(), QStringLiteral("linphoto"));
        // An unsaved nickname, which the reload after unbinding discards.
        e.model()->setUser_name(QStringLiteral("未保存的名字"));

        QVERIFY(tapRow(app, e, QStringLiteral("新浪微博")));
        AlertController *alert = app.alert();
        QVERIFY(alert);
        QCOMPARE(alert->message(), QStringLiteral("是否解绑新浪微博？解绑后，客户将无法获取您的新浪微博信息！"));
        QVERIFY(alert->tapAction(QStringLiteral("确认")));
        // Unbinding is sent at once and then reloads, so the test waits for the second load and
        // for the emptied weibo.
        QVERIFY(app.waitFor([&] { return app.requestsTo(kProfile).size() == 2 && e.model()->weibo().isEmpty(); }));
        QCOMPARE(app.requestsTo(kModify).size(), 1);
        // The unbind body holds only the three Weibo fields, cleared, and none of the unsaved
        // nickname.
        QCOMPARE(lastBody(app, kModify), QJsonObject({{"weibo_name", ""}, {"weibo", ""}, {"is_binding_weibo", 0}}));
        QVERIFY(!ShareClient::shared().account(QString::fromLatin1(ShareClient::Sina)));
        // The reload replaced the model: the unsaved nickname is gone.
        QCOMPARE(e.model()->user_name(), QStringLiteral("林小满"));
        QVERIFY(!e.model()->isModify());
        QCOMPARE(e.editor->weiboLabel()->text(), QStringLiteral("未绑定"));
    }

    void aRefusedUnbindingShowsWhyAndStillReloads()
    {
        TestApp app;
        profileWith(app, {{"is_binding_weibo", 1}, {"weibo", "linphoto"}, {"weibo_name", "林间光影"}});
        Editor e = open(app);
        e.model()->setUser_name(QStringLiteral("未保存的名字"));
        // The unbinding is refused with a reason that must stay visible.
        app.server().queueReply(kModify, StandinReply::failure(QStringLiteral("解绑失败，请稍后再试")));
        QVERIFY(tapRow(app, e, QStringLiteral("新浪微博")));
        QVERIFY(app.alert());
        QVERIFY(app.alert()->tapAction(QStringLiteral("确认")));
        // Even after the refusal the profile reloads, which resets the modified state.
        QVERIFY(app.waitFor([&] { return app.requestsTo(kProfile).size() == 2 && !e.model()->isModify(); }));
        app.processEvents();
        // The reply's reason stays on screen although the reload came back at once.
        QCOMPARE(app.toast(), QStringLiteral("解绑失败，请稍后再试"));
        // The HUD is still showing the refusal after the reload.
        QVERIFY(HUD::isVisible());
        QCOMPARE(e.model()->user_name(), QStringLiteral("林小满"));
        // The refused unbinding leaves the loaded Weibo domain in the row.
        QCOMPARE(e.editor->weiboLabel()->text(), QStringLiteral("linphoto"));
    }
};

QTEST_MAIN(TestProfileEditor)
#include "tst_profileeditor.moc"
