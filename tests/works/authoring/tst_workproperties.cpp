// The work properties screen as the form hands it a filled model: starting a publication (category and privacy
// checks, the order work's confirmation), the cover spinner and the upload progress popup with cancel, failure and a
// second try, the way back to the works list, the share of a new own work, and an existing work's instant changes.
#include "frame/LVGlobalHelper.h"
#include "frame/LVUserSession.h"
#include "frame/QORDescriptionView.h"
#include "frame/TKNavigationController.h"
#include "platform/appconfig.h"
#include "platform/image.h"
#include "platform/photolibrary.h"
#include "platform/progresspopupview.h"
#include "platform/share.h"
#include "platform/storyboard.h"
#include "platform/textruns.h"
#include "testapp.h"
#include "uploadfixture.h"
#include "works/authoring/QORCreateProController.h"
#include "works/authoring/QOREditTypeViewController.h"
#include "works/authoring/QORProEditAuthorityController.h"
#include "works/authoring/QORProEditPrivacyController.h"
#include "works/authoring/QORProgressView.h"
#include "works/authoring/QORShareTypeViewController.h"
#include "works/authoring/QORWorkShareLink.h"
#include "works/library/QORProductionsManageController.h"

#include <QJsonArray>

using namespace uploadfixture;

namespace {

const QString kCreate = QStringLiteral("api/p/user/work/add");
const QString kOrderCreate = QStringLiteral("api/p/user/order/work/create/v2");
const QString kModify = QStringLiteral("api/p/user/work/modify");
const QString kShareStatistics = QStringLiteral("api/statistics/user/work/p/app/share");

// Builds a model with every field the properties screen checks already filled: title, description,
// music, category 2 named 亲子, and one photo cell per asset. The cover points at the first photo.
// With withCover false it has no picture, so the header stays empty. Only type 2, the order work
// in these tests, gets an oid.
QORCreateProStorage::Ptr filledModel(qint64 type, const QList<PhotoAsset> &assets, bool withCover = true)
{
    auto model = QORCreateProStorage::defaultStorage();
    model->productionType = type;
    model->productionTitle = QStringLiteral("春日海边");
    model->descriptionText = QStringLiteral("那天的风很轻，海也很安静。");
    model->backgroundMusicUrl = QStringLiteral("http://music.example/1.mp3");
    model->backgroundMusicId = 3;
    model->cid = 2;
    model->categoryName = QStringLiteral("亲子");
    QList<QORCloudPhotoCellModelPtr> photos;
    // Each asset becomes a cell model in the same order, so the cover's model below is the first
    // of these cells.
    for (const PhotoAsset &asset : assets)
        photos.append(QORCloudPhotoCellModel::initWithALAsset(asset, false));
    model->contentImages = photos;
    CoverImageInfo cover;
    cover.point = QStringLiteral("{0, 0}");
    // QList::value(0) gives a null pointer on an empty list instead of asserting, so an empty
    // asset list still builds a model.
    cover.model = photos.value(0);
    if (withCover)
        cover.image = picture(QSize(640, 380), QColor(60, 120, 200));
    model->coverImageInfo = cover;
    // The order work needs an oid. Types 1 and 3 leave it unset.
    if (type == 2)
        model->oid = QStringLiteral("9001");
    return model;
}

// A navigation stack whose second screen is the works list (or not), with the properties screen on top.
struct Stack
{
    // Not owned here: the TestApp root holds the navigation controller once setRoot has taken it.
    TKNavigationController *nav = nullptr;
    // QPointer becomes null when the controller is deleted, so tests can wait on !s.screen after a
    // pop.
    QPointer<QORProEditAuthorityController> screen;   // gone once a publication returns to the works list

    // Order of the stack from the bottom: a root titled 工作台, then the works list if asked for,
    // then a plain form screen, then the properties screen. Each is pushed without animation, so
    // the stack is complete before processEvents.
    Stack(TestApp &app, const QORCreateProStorage::Ptr &model, bool worksListSecond = true)
    {
        auto *root = new LVViewController;
        root->setTitle(QStringLiteral("工作台"));
        nav = new TKNavigationController(root);
        app.setRoot(nav);
        if (worksListSecond) {
            // The works list's one-time help and guide have been seen: they would cover this screen.
            LVGlobalHelper::setUserDefaultsValue(QStringLiteral("YES"), QString::fromLatin1(kIsWorkManageShowTipView));
            LVGlobalHelper::setUserDefaultsValue(QStringLiteral("YES"), QString::fromLatin1(kIsShowPCManageGuideView));
            // Its first load finds no works, so it fetches no covers while these tests count requests.
            app.server().queueReply(QStringLiteral("api/p/work/p/list"), StandinReply::success(QJsonArray{}));
            // The list is second in the stack, so a successful publication can pop back to it
            // rather than push a new one.
            nav->pushViewController(new QORProductionsManageController, false);
        }
        auto *form = new LVViewController;
        form->setTitle(QStringLiteral("编辑作品"));
        nav->pushViewController(form, false);
        // The storage is set before the push, so the screen already has its model when it first
        // lays out its rows.
        screen = new QORProEditAuthorityController;
        screen->setStorage(model);
        nav->pushViewController(screen, false);
        // Lets the pushed screens load and lay out before the list's request is awaited.
        app.processEvents();
        if (worksListSecond) {
            // The works list below loads itself once; what the tests look at starts after that.
            app.waitFor([&] { return !app.requestsTo(QStringLiteral("api/p/work/p/list")).isEmpty(); });
            // 200 ms of virtual time carries the list past its first load, so none of its later
            // work lands in the cleared request log.
            app.advance(200);
            app.server().clearRequests();
        }
    }
};

// The works list, the work form on the model, and the properties screen that the form's 下一步 opens on it.
struct FormStack
{
    // Owned by the app once setRoot has run, as in Stack.
    TKNavigationController *nav = nullptr;
    // Null if the storyboard scene is not a QORCreateProController, or once the form has been
    // deleted.
    QPointer<QORCreateProController> form;

    // Unlike Stack, the form here is the real one, taken from the storyboard. It gets the model
    // through the dataStorage property, so 下一步 builds each properties screen from that same model.
    FormStack(TestApp &app, const QORCreateProStorage::Ptr &model)
    {
        LVGlobalHelper::setUserDefaultsValue(QStringLiteral("YES"), QString::fromLatin1(kIsWorkManageShowTipView));
        LVGlobalHelper::setUserDefaultsValue(QStringLiteral("YES"), QString::fromLatin1(kIsShowPCManageGuideView));
        // The list's first load finds no works, so it fetches no covers while the request log is
        // being counted.
        app.server().queueReply(QStringLiteral("api/p/work/p/list"), StandinReply::success(QJsonArray{}));
        nav = new TKNavigationController(new LVViewController);
        app.setRoot(nav);
        nav->pushViewController(new QORProductionsManageController, false);
        ViewController *screen =
            Storyboard::instantiate(QStringLiteral("ProductionsManage"), QStringLiteral("proEditCreatePro"));
        screen->setProperty("dataStorage", QVariant::fromValue(model));
        form = qobject_cast<QORCreateProController *>(screen);
        nav->pushViewController(screen, false);
        app.waitFor([&] { return !app.requestsTo(QStringLiteral("api/p/work/p/list")).isEmpty(); });
        // 300 ms carries the push and the list's load past the point where the log is cleared.
        app.advance(300);
        app.server().clearRequests();
    }

    // 下一步 on the form: the properties screen it opens, or null.
    QORProEditAuthorityController *next(TestApp &app)
    {
        // Short-circuit: a deleted form is never tapped, and a tap that lands on nothing also
        // yields null.
        if (!form || !app.tap(form->nextButton()))
            return nullptr;
        // 400 ms covers the push of the new screen.
        app.advance(400);
        // Null when the top screen is not a properties screen, for example when the form refused
        // to go on.
        return qobject_cast<QORProEditAuthorityController *>(nav->topViewController());
    }
};

QString valueText(TextRunsLabel *label)
{
    // A missing label gives an empty string, so the comparison fails with a message instead of
    // crashing.
    return label ? label->text() : QString();
}

QString arrowed(const QString &text)
{
    // Value rows end in a space and the arrow glyph. For example, arrowed("公开") is "公开 " followed
    // by U+E90D. A row with no value shows only the glyph, as the set-up tests compare.
    return text + QStringLiteral(" ") + QChar(0xE90D);
}

// The overlay lying highest in the window among those that show, the toast apart (it floats over everything and takes
// nothing).
QWidget *topmostOverlay(TestApp &app)
{
    const QList<QWidget *> overlays = app.window()->overlays();
    const QObjectList children = app.window()->children();
    // Qt keeps sibling widgets in stacking order inside children(), and raise() moves a widget to
    // the end. Walking from the back therefore meets the highest overlay first.
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto *overlay = qobject_cast<QWidget *>(*it);
        // A child counts only if it is one of the window's registered overlays, is visible, and is
        // not the widget named "hud".
        if (overlay && overlays.contains(overlay) && overlay->isVisible() && overlay->objectName() != QLatin1String("hud"))
            return overlay;
    }
    // Null when no overlay shows; the callers then fail their comparison with the expected sheet
    // or help.
    return nullptr;
}

// What a click at the middle of the window lands on lies in the widget.
bool clickAtTheMiddleReaches(TestApp &app, QWidget *widget)
{
    // childAt returns the deepest child under the point, so the hit is usually a descendant rather
    // than the overlay itself.
    QWidget *hit = app.window()->childAt(app.window()->rect().center());
    // Accepts the widget itself or anything inside it. A null widget or an empty spot is false.
    return widget && hit && (hit == widget || widget->isAncestorOf(hit));
}

bool holdsTheKeyboard(QWidget *widget)
{
    // focusWidget() is null when nothing in the application has focus; that counts as false.
    QWidget *focus = QApplication::focusWidget();
    return widget && focus && (focus == widget || widget->isAncestorOf(focus));
}

QList<QORDescriptionView *> shownHelp(TestApp &app)
{
    QList<QORDescriptionView *> shown;
    // findChildren searches the whole window tree. Hidden help views are skipped, so a closed help
    // leaves the list empty.
    for (QORDescriptionView *help : app.window()->findChildren<QORDescriptionView *>())
        if (help->isVisible())
            shown.append(help);
    return shown;
}

} // namespace

class TestWorkProperties : public QObject
{
    Q_OBJECT

    QTemporaryDir m_library;
    // Three pictures (900×600, 600×900, 640×640) are written once into m_library by initTestCase.
    // Every test uses them, and the temporary directory lives as long as the test object.
    QList<PhotoAsset> m_assets;

private:
    // Taps 完成 with the second photo answering late (and badly), so that the upload popup waits on screen for the
    // finger; counts the uploads in uploads. Null when the popup never showed its 取消.
    QORProgressView *sendWithALateSecondPhoto(TestApp &app, Stack &s, int &uploads)
    {
        // The connection stays on the server for as long as this app lives. Requests with an empty
        // path are the uploads. When the third one arrives, one failing reply is queued for the
        // upload path: status 503, held for 1.5 s.
        connect(&app.server(), &StandinServer::requestReceived, this, [&app, &uploads](const StandinRequest &request) {
            if (request.path.isEmpty() && ++uploads == 3) {
                StandinReply late = StandinReply::failure(QStringLiteral("busy"));
                late.status = 503;
                late.delayMs = 1500;
                // An empty path in queueReply matches the same empty-path upload requests that the
                // counter counts.
                app.server().queueReply(QString(), late);
            }
        });
        // A tap that lands nowhere returns null at once; the caller's QVERIFY(popup) then fails.
        if (!app.tap(s.screen->completionButton()))
            return nullptr;
        QORProgressView *popup = s.screen->uploadProgressView();
        const bool shown =
            app.waitFor([&] { return popup->backWindow() && popup->cancelButton()->isVisible(); }, 15000);
        return shown ? popup : nullptr;
    }

private slots:
    void initTestCase()
    {
        // The assets must exist on disk before any model is built from them.
        m_assets = makeLibrary(m_library.path(), {QSize(900, 600), QSize(600, 900), QSize(640, 640)});
        // PhotoLibrary resolves the assets under this root, so the cells and uploads read the
        // files written above.
        PhotoLibrary::shared().setRootPath(m_library.path());
    }

    // Runs before each test function. Shared posts are cleared, so posts() counts only what the
    // current test published.
    void init() { ShareClient::_reset(); }

    // --- Set-up ---------------------------------------------------------------------------------------------

    void ownWorkLooksReadyToShare()
    {
        TestApp app;
        signInWithUploadToken(app);
        auto model = filledModel(1, m_assets);
        // Category -100 is the one the test data calls "no category yet", so the type row shows
        // the bare arrow.
        model->cid = -100;
        Stack s(app, model);
        QCOMPARE(s.screen->title(), QStringLiteral("隐私设置"));
        QCOMPARE(s.screen->titleLabel()->text(), QStringLiteral("春日海边"));
        // No category: the value is the glyph alone, without the leading text and space.
        QCOMPARE(valueText(s.screen->typeRightArrow()), QString(QChar(0xE90D)));
        // A new own work with no privacy set shows 公开 by default.
        QCOMPARE(valueText(s.screen->privacyRightArrow()), arrowed(QStringLiteral("公开")));
        QCOMPARE(valueText(s.screen->shareTypeRightArrow()), arrowed(QStringLiteral("图文模式")));
        // The privacy value is drawn as runs: black text first, then the arrow in the icomoon
        // font, lowered by one point and grey at 0.733 in each channel.
        const QList<TextRun> runs = s.screen->privacyRightArrow()->runs();
        QCOMPARE(runs.last().font.family(), QStringLiteral("icomoon"));
        QCOMPARE(runs.last().baselineOffset, -1.0);
        QCOMPARE(runs.last().color, QColor::fromRgbF(0.733f, 0.733f, 0.733f));
        QCOMPARE(runs.first().color, QColor(Qt::black));
        // Button 1 is chosen before any tap. newOwnWorkIsShared shows that with no tap this shares
        // to wxtimeline.
        QVERIFY(s.screen->platformButton(1)->isChecked());
        QCOMPARE(s.screen->selectedPlatformBtn(), s.screen->platformButton(1));
        // On an own work the completion button is read out as 分享.
        QCOMPARE(s.screen->completionButton()->accessibleName(), QStringLiteral("分享"));
        QVERIFY(s.screen->headerImageView()->hasImage());
        QVERIFY(app.find(QStringLiteral("分享模式")));
        app.screenshot(QStringLiteral("works_properties_own"));
    }

    void orderWorkAsksForReview()
    {
        TestApp app;
        signInWithUploadToken(app);
        auto model = filledModel(2, m_assets);
        // A userSetCategory of "0" reads as 不公开 on the privacy row.
        model->userSetCategory = QStringLiteral("0");
        Stack s(app, model);
        QCOMPARE(s.screen->title(), QStringLiteral("修改隐私"));
        QCOMPARE(s.screen->completionButton()->text(), QStringLiteral("提交用户审核"));
        QCOMPARE(valueText(s.screen->privacyRightArrow()), arrowed(QStringLiteral("不公开")));
        // An order work is not shared, so the platform row and the share-type row are hidden.
        QVERIFY(!s.screen->platformBackView()->isVisible());
        QVERIFY(!s.screen->shareTypeBackView()->isVisible());
        app.screenshot(QStringLiteral("works_properties_order"));
    }

    void platformButtonsLeaveAtMostOneChosen()
    {
        TestApp app;
        Stack s(app, filledModel(1, m_assets));
        // Choosing 新浪微博 makes button 3 the chosen one and unchecks the preselected button 1.
        QVERIFY(app.tap(QStringLiteral("新浪微博")));
        QCOMPARE(s.screen->selectedPlatformBtn(), s.screen->platformButton(3));
        QVERIFY(!s.screen->platformButton(1)->isChecked());
        // A second tap on the chosen button clears the choice; none of the four tags stays
        // checked.
        QVERIFY(app.tap(QStringLiteral("新浪微博")));
        QVERIFY(!s.screen->selectedPlatformBtn());
        for (int tag = 1; tag <= 4; ++tag)
            QVERIFY(!s.screen->platformButton(tag)->isChecked());
    }

    // --- Starting -------------------------------------------------------------------------------------------

    void missingChoicesStopTheStart_data()
    {
        QTest::addColumn<qint64>("cid");
        QTest::addColumn<QString>("privacy");
        QTest::addColumn<QString>("message");
        // Each row leaves out exactly one choice: category -100 with privacy "1", or a real
        // category with no privacy.
        QTest::newRow("no category yet") << qint64(-100) << QStringLiteral("1") << QStringLiteral("请选择分类");
        QTest::newRow("no privacy yet") << qint64(2) << QString() << QStringLiteral("请选择是否公开");
    }
    void missingChoicesStopTheStart()
    {
        QFETCH(qint64, cid);
        QFETCH(QString, privacy);
        QFETCH(QString, message);
        TestApp app;
        signInWithUploadToken(app);
        auto model = filledModel(1, m_assets);
        model->cid = cid;
        // The privacy choice lives in userSetCategory; an empty string counts as not chosen.
        model->userSetCategory = privacy;
        Stack s(app, model);
        QVERIFY(app.tap(s.screen->completionButton()));
        // 400 ms lets the alert come up.
        app.advance(400);
        QVERIFY(app.alert());
        QCOMPARE(app.alert()->alertTitle(), QStringLiteral("提示"));
        QCOMPARE(app.alert()->message(), message);
        // The alert has exactly one action, 知道了, so it can only be dismissed.
        QCOMPARE(app.alert()->actions().size(), 1);
        QVERIFY(app.alert()->tapAction(QStringLiteral("知道了")));
        app.advance(400);
        // After the alert nothing of the publication is left: no blocker, no publishing state, and
        // not one request of any kind.
        QVERIFY(!app.findByTag(QORProEditAuthorityController::blockerTag));
        QVERIFY(!model->isPublishing());
        QVERIFY(app.server().requests().isEmpty());
    }

    void ownWorkStartsAtOnceWithTheSpinner()
    {
        TestApp app;
        signInWithUploadToken(app);
        auto model = filledModel(1, m_assets);
        Stack s(app, model);
        QVERIFY(app.tap(s.screen->completionButton()));
        // No confirmation for an own work. The checks right after the tap find the publishing
        // state, the blocker and the cover text already set, without any time advanced.
        QVERIFY(!app.alert());
        QVERIFY(model->isPublishing());
        QVERIFY(app.findByTag(QORProEditAuthorityController::blockerTag));
        QCOMPARE(s.screen->HUDLable()->text(), QStringLiteral("正在上传封面..."));
        app.screenshot(QStringLiteral("works_properties_uploading_cover"));
        QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("创建成功"); }, 15000));
        // The blocker is taken down by the time the success toast shows.
        QVERIFY(!app.findByTag(QORProEditAuthorityController::blockerTag));
    }

    // While the cover goes up, nothing under the upload box takes a press, a screen reader's included: its 返回 would
    // leave in the middle of the publication. The blocker and the box are the screen's: when another screen comes
    // over it, they go.
    void theCoverUploadHoldsItsScreenAndGoesWithIt()
    {
        TestApp app;
        signInWithUploadToken(app);
        auto model = filledModel(1, m_assets);
        Stack s(app, model);
        // One upload request is held for 3 s and then fails, so the cover upload stays pending
        // while the presses below are tried.
        StandinReply late = StandinReply::failure(QStringLiteral("busy"));
        late.status = 503;
        late.delayMs = 3000;
        app.server().queueReply(QString(), late);
        QVERIFY(app.tap(s.screen->completionButton()));
        QVERIFY(app.findByTag(QORProEditAuthorityController::blockerTag));
        QWidget *back = app.find(QStringLiteral("返回"));
        QVERIFY(back);
        // The blocker intercepts presses without disabling what lies under it, so 返回 still looks
        // active.
        QVERIFY2(back->isEnabled(), "the screen under the box keeps its look");
        QVERIFY(app.readerPress(back));
        app.advance(400);
        // The screen reader's press reached nothing: no alert, no pop.
        QCOMPARE(app.alert(), nullptr);
        QCOMPARE(s.nav->topViewController(), s.screen.data());

        // Another screen over the properties screen removes the blocker and hides the HUD, even
        // though the upload is still pending.
        s.nav->pushViewController(new ViewController, false);
        app.advance(400);
        QVERIFY(!app.findByTag(QORProEditAuthorityController::blockerTag));
        // The HUD may already be deleted or may only be hidden; both pass.
        QVERIFY(!s.screen->progressHUD() || !s.screen->progressHUD()->isVisible());
    }

    void orderWorkConfirmsFirst_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("starts");
        QTest::newRow("取消 starts nothing") << QStringLiteral("取消") << false;
        // Only 确认 starts a publication.
        QTest::newRow("确认 submits") << QStringLiteral("确认") << true;
    }
    void orderWorkConfirmsFirst()
    {
        QFETCH(QString, answer);
        QFETCH(bool, starts);
        TestApp app;
        signInWithUploadToken(app);
        auto model = filledModel(2, m_assets);
        Stack s(app, model);
        QVERIFY(app.tap(QStringLiteral("提交用户审核")));
        app.advance(400);
        QVERIFY(app.alert());
        // An order work asks for confirmation before anything is sent.
        QCOMPARE(app.alert()->message(), QStringLiteral("提交用户审核以后将不可以再更改作品，您确认提交吗？"));
        QVERIFY(app.alert()->tapAction(answer));
        app.advance(400);
        // 取消 leaves the model idle and sends nothing at all. 确认 starts it and sends one order
        // creation.
        QCOMPARE(model->isPublishing(), starts);
        if (!starts) {
            QVERIFY(app.server().requests().isEmpty());
            return;
        }
        QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("创建成功"); }, 15000));
        // The order work goes to kOrderCreate only, once.
        QCOMPARE(app.requestsTo(kOrderCreate).size(), 1);
        QVERIFY(ShareClient::shared().posts().isEmpty());   // an order work is never shared
    }

    // --- Publishing -----------------------------------------------------------------------------------------

    void popupShowsOnTheFirstProgressAndSuccessReturnsToTheWorksList()
    {
        TestApp app;
        signInWithUploadToken(app);
        auto model = filledModel(1, m_assets);
        Stack s(app, model);
        QVERIFY(app.tap(s.screen->completionButton()));
        // Watch the progress as the screen gets it.
        QList<bool> shownAfter;
        QList<bool> spinnerAfter;
        // The screen's own handler is read after the tap and is called first in the wrapper. The
        // recorded state is therefore the screen's state after it has reacted to each report.
        auto screenProgress = model->uploadProgress;
        model->uploadProgress = [&](double p) {
            screenProgress(p);
            shownAfter.append(s.screen->uploadProgressView()->progressIsShow());
            spinnerAfter.append(app.findByTag(QORProEditAuthorityController::blockerTag) != nullptr);
        };
        bool popupOnScreen = false;
        QVERIFY(app.waitFor([&] {
            // The popup may be gone by the time the toast shows, so its presence is sampled on
            // every poll.
            popupOnScreen = popupOnScreen || s.screen->uploadProgressView()->backWindow();
            return app.toast() == QStringLiteral("创建成功");
        }, 15000));
        // Three progress reports, one per photo in this model. The popup is already shown after
        // the first report, and the spinner is gone each time: the popup replaces it.
        QCOMPARE(shownAfter, (QList<bool>{true, true, true}));
        QCOMPARE(spinnerAfter, (QList<bool>{false, false, false}));
        QVERIFY(popupOnScreen);
        // After success the screen may already be deleted. The short-circuit avoids using a null
        // QPointer.
        QVERIFY(!s.screen || !s.screen->uploadProgressView()->progressIsShow());
        QCOMPARE(app.requestsTo(kCreate).size(), 1);
        app.advance(400);
        // The way back pops to the list that was second in the stack: root and list are all that
        // remain, which is 2 controllers.
        QVERIFY(qobject_cast<QORProductionsManageController *>(s.nav->topViewController()));
        QCOMPARE(s.nav->viewControllers().size(), 2);
    }

    void withoutTheWorksListSecondItIsPushedAfterTheRoot()
    {
        TestApp app;
        signInWithUploadToken(app);
        auto model = filledModel(1, m_assets);
        // No list in the stack this time, so after success the list must be pushed.
        Stack s(app, model, false);
        QVERIFY(app.tap(s.screen->completionButton()));
        QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("创建成功"); }, 15000));
        // By the toast the properties screen and the form are gone, and only the root remains.
        QCOMPARE(s.nav->viewControllers().size(), 1);
        // Still only the root after 499 ms, and the list is there by 900 ms. The push happens in
        // between, after the pop has settled.
        app.advance(499);
        QCOMPARE(s.nav->viewControllers().size(), 1);
        app.advance(401);
        QCOMPARE(s.nav->viewControllers().size(), 2);
        QVERIFY(qobject_cast<QORProductionsManageController *>(s.nav->topViewController()));
    }

    void cancelStopsTheUploadsAndLateProgressStaysHidden()
    {
        TestApp app;
        signInWithUploadToken(app);
        auto model = filledModel(1, m_assets);
        Stack s(app, model);
        int uploads = 0;
        QORProgressView *popup = sendWithALateSecondPhoto(app, s, uploads);
        QVERIFY(popup);
        // The popup is sized from fractions of a 375×667 window: qRound(243.75) is 244 wide and
        // qRound(200.1) is 200 high.
        QCOMPARE(popup->width(), qRound(375 * 0.65));
        QCOMPARE(popup->height(), qRound(667 * 0.3));
        // The popup waits at 33% while the late upload is held.
        QCOMPARE(popup->progressView()->popUpText(), QStringLiteral("33%"));
        app.screenshot(QStringLiteral("works_properties_progress"));
        QVERIFY(app.tap(popup->cancelButton()));
        // 取消 marks the model cancelled and the popup canceled, and hides the progress at once,
        // before the failing reply arrives.
        QVERIFY(model->isCancelled());
        QVERIFY(popup->canceled);
        QVERIFY(!popup->progressIsShow());
        QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("作品创建失败"); }, 15000));
        // A late report of the uploads does not bring the popup back.
        model->uploadProgress(0.9);
        app.processEvents();
        QVERIFY(!popup->progressIsShow());
        QVERIFY(!popup->backWindow());
        // The upload counter stays at 3: no upload started after the cancel. The create request
        // was never sent either.
        QCOMPARE(uploads, 3);
        QVERIFY(app.requestsTo(kCreate).isEmpty());
    }

    // While the upload popup shows, nothing of the screen under it takes a press, a screen reader's neither: 返回 does
    // not leave the work half sent. The popup's own 取消 still acts, and after it the screen takes presses again.
    void theUploadPopupCoversTheScreen()
    {
        TestApp app;
        signInWithUploadToken(app);
        auto model = filledModel(1, m_assets);
        Stack s(app, model);
        int uploads = 0;
        QORProgressView *popup = sendWithALateSecondPhoto(app, s, uploads);
        QVERIFY(popup);
        QWidget *back = app.find(QStringLiteral("返回"));
        QVERIFY(back);
        // A screen reader's press on 返回 reaches nothing while the popup shows; after 600 ms the
        // properties screen is still on top.
        QVERIFY(app.readerPress(back));
        app.advance(600);
        QCOMPARE(s.nav->topViewController(), s.screen.data());

        // The popup's own 取消 still answers the screen reader.
        QVERIFY(app.readerPress(popup->cancelButton()));
        QVERIFY(model->isCancelled());
        QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("作品创建失败"); }, 15000));
        QVERIFY(app.readerPress(back));
        // Once the failure has shown, 返回 works again and pops the screen; the QPointer turns null
        // when it is deleted.
        QVERIFY(app.waitFor([&] { return !s.screen; }));
    }

    void failureKeepsTheWorkForASecondTap()
    {
        TestApp app;
        signInWithUploadToken(app);
        auto model = filledModel(1, m_assets);
        Stack s(app, model);
        int uploads = 0;
        // Same counting as sendWithALateSecondPhoto, but the reply fails at once with status 500.
        // Since the counter only equals 3 once, just one reply is broken, and the second attempt's
        // uploads succeed.
        connect(&app.server(), &StandinServer::requestReceived, this, [&](const StandinRequest &request) {
            if (request.path.isEmpty() && ++uploads == 3) {
                StandinReply broken = StandinReply::failure(QStringLiteral("busy"));
                broken.status = 500;
                app.server().queueReply(QString(), broken);
            }
        });
        QVERIFY(app.tap(s.screen->completionButton()));
        QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("作品创建失败"); }, 15000));
        app.processEvents();
        QVERIFY(!s.screen->uploadProgressView()->progressIsShow());
        QVERIFY(!s.screen->uploadProgressView()->backWindow());
        QVERIFY(!app.findByTag(QORProEditAuthorityController::blockerTag));
        // A failure stays on the properties screen, with no popup and no blocker left behind.
        QCOMPARE(s.nav->topViewController(), s.screen);
        // The model keeps its three photos, so the second tap can send the same work again.
        QCOMPARE(model->contentImages.size(), 3);
        QVERIFY(app.tap(s.screen->completionButton()));
        QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("创建成功"); }, 15000));
        // The failed attempt never reached kCreate, so there is exactly one create request in all.
        QCOMPARE(app.requestsTo(kCreate).size(), 1);
    }

    // --- Sharing a new work ---------------------------------------------------------------------------------

    void shareLinks_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("slideshow");
        QTest::addColumn<QString>("expected");
        // The WeChat rows wrap the work link, percent-encoded, as redirect_uri between this OAuth
        // prefix and the fixed tail.
        const QString oauth = QStringLiteral("https://oauth.example/connect/oauth2/authorize?appid=wxmp&redirect_uri=");
        const QString tail = QStringLiteral("&response_type=code&scope=snsapi_base&state=#wechat_redirect");
        // Image-text links end in /plaza/work/<id>. Slideshow links add play/ before the id.
        QTest::newRow("Weibo, image-text") << QStringLiteral("sina") << false
                                           << QStringLiteral("https://customer.example:8443/plaza/work/77");
        QTest::newRow("Qzone, slideshow") << QStringLiteral("qzone") << true
                                          << QStringLiteral("https://customer.example:8443/plaza/work/play/77");
        QTest::newRow("WeChat timeline, image-text")
            << QStringLiteral("wxtimeline") << false
            << oauth + QStringLiteral("https%3A%2F%2Fcustomer.example%3A8443%2Fplaza%2Fwork%2F77") + tail;
        QTest::newRow("WeChat chat, slideshow")
            << QStringLiteral("wxsession") << true
            << oauth + QStringLiteral("https%3A%2F%2Fcustomer.example%3A8443%2Fplaza%2Fwork%2Fplay%2F77") + tail;
    }
    void shareLinks()
    {
        QFETCH(QString, platform);
        QFETCH(bool, slideshow);
        QFETCH(QString, expected);
        // Links are built from the configured customer host, OAuth host and app id. The override
        // makes the expected strings exact, and reload() restores the configuration afterwards.
        AppConfig config = AppConfig::current();
        config.customerHost = QUrl(QStringLiteral("https://customer.example:8443/"));
        config.wechatOAuthHost = QUrl(QStringLiteral("https://oauth.example"));
        config.wechatMpAppId = QStringLiteral("wxmp");
        AppConfig::override(config);
        QCOMPARE(QORWorkShareLink::linkForPlatform(platform, QStringLiteral("77"), slideshow), expected);
        AppConfig::reload();
    }

    void newOwnWorkIsShared_data()
    {
        // An empty name means no tap, so the preselected button 1 stays chosen.
        QTest::addColumn<QString>("platformName");   // the button tapped before publishing, or none
        QTest::addColumn<bool>("slideshow");
        QTest::addColumn<bool>("signedOutWhenShared");
        QTest::addColumn<QString>("platform");       // where it is shared, or none
        // Rows: untouched timeline, timeline tapped off (nothing shared), Weibo in slideshow mode,
        // and chat with the user signed out just before the success is handled.
        QTest::newRow("timeline as preselected") << QString() << false << false << QStringLiteral("wxtimeline");
        QTest::newRow("timeline deselected") << QStringLiteral("朋友圈") << false << false << QString();
        QTest::newRow("Weibo slideshow") << QStringLiteral("新浪微博") << true << false << QStringLiteral("sina");
        QTest::newRow("chat, signed out meanwhile") << QStringLiteral("微信好友") << false << true
                                                    << QStringLiteral("wxsession");
    }
    void newOwnWorkIsShared()
    {
        QFETCH(QString, platformName);
        QFETCH(bool, slideshow);
        QFETCH(bool, signedOutWhenShared);
        QFETCH(QString, platform);
        TestApp app;
        signInWithUploadToken(app);
        auto model = filledModel(1, m_assets);
        Stack s(app, model);
        if (!platformName.isEmpty())
            QVERIFY(app.tap(platformName));
        if (slideshow) {
            // The share mode is chosen on its own screen. The row then shows 放映模式, which makes the
            // link a play link.
            QVERIFY(app.tap(QStringLiteral("分享模式")));
            app.advance(400);
            QVERIFY(app.tap(QStringLiteral("放映模式")));
            app.advance(400);
            QCOMPARE(valueText(s.screen->shareTypeRightArrow()), arrowed(QStringLiteral("放映模式")));
        }
        // The header is captured before publishing, because the screen may be gone once the post
        // exists.
        const QImage header = LVGlobalHelper::getViewShot(s.screen->headerImageView());
        QVERIFY(app.tap(s.screen->completionButton()));
        if (signedOutWhenShared) {
            // Replaced after the tap, and the screen's success handler still runs last. The
            // session is therefore empty exactly when the share report is built.
            auto screenSuccess = model->uploadSuccess;
            model->uploadSuccess = [screenSuccess](const QJsonObject &reply) {
                LVUserSession::cleanUserInformation();
                screenSuccess(reply);
            };
        }
        QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("创建成功"); }, 15000));
        const QList<ShareClient::Post> posts = ShareClient::shared().posts();
        if (platform.isEmpty()) {
            // Tapping the preselected platform off means no post and no share report.
            QVERIFY(posts.isEmpty());
            QVERIFY(app.requestsTo(kShareStatistics).isEmpty());
            return;
        }
        // The create request must have carried a JSON body.
        const QJsonObject work = app.server().lastRequestTo(kCreate).json.toObject();
        QVERIFY(!work.isEmpty());
        QCOMPARE(posts.size(), 1);
        const QJsonArray stored = app.server().store().list(QStringLiteral("works"), QStringLiteral("works"));
        // The new work's id is read from the last entry the server stored, and the link and report
        // are checked against it.
        const QString id = QString::number(stored.last().toObject().value(QStringLiteral("id")).toInteger());
        QCOMPARE(posts.first().platform, platform);
        // Weibo takes the link inside its text, after the description.
        const QString sharedLink = platform == QLatin1String("sina")
            ? ShareClient::shared().settingsFor(platform).text.section(QLatin1Char('\n'), -1)
            : posts.first().link;
        QCOMPARE(sharedLink, QORWorkShareLink::linkForPlatform(platform, id, slideshow));
        QCOMPARE(posts.first().image, header);
        // The report is sent after the post. The wait comes first, then the count must be exactly
        // 1.
        QVERIFY(app.waitFor([&] { return !app.requestsTo(kShareStatistics).isEmpty(); }));
        const QList<StandinRequest> statistics = app.requestsTo(kShareStatistics);
        QCOMPARE(statistics.size(), 1);
        const QJsonObject body = statistics.first().json.toObject();
        QCOMPARE(body.value(QStringLiteral("wid")).toInteger(), id.toLongLong());
        // wid must be a JSON number, not a string holding the id.
        QVERIFY(body.value(QStringLiteral("wid")).isDouble());
        QCOMPARE(body.value(QStringLiteral("type")).toString(),
                 platform == QLatin1String("wxtimeline") ? QStringLiteral("1") : QStringLiteral("2"));
        QCOMPARE(body.value(QStringLiteral("actor_id")).toString(),
                 signedOutWhenShared ? QStringLiteral("-1") : QStringLiteral("10001"));
    }

    void theShareScreenStaysUntilItIsAnswered_data()
    {
        QTest::addColumn<bool>("worksListSecond");
        // Either the list is pushed new under the sheet, or the way back pops to the list already
        // in the stack.
        QTest::newRow("the works list is pushed afresh") << false;
        QTest::newRow("the way back pops to the works list") << true;
    }
    // Sharing is the person's own act: the share screen stays over the works list the form returns to, in real time
    // and in a shown window, until its 知道了; then nothing is left over the list, which takes taps again.
    void theShareScreenStaysUntilItIsAnswered()
    {
        QFETCH(bool, worksListSecond);
        TestApp app;
        // Real time, so slides and fades run at their true speed instead of being skipped by
        // advance().
        app.useRealTime();
        signInWithUploadToken(app);
        if (!worksListSecond)
            app.server().queueReply(QStringLiteral("api/p/work/p/list"), StandinReply::success(QJsonArray{}));
        // Help and guide marked as seen, so only the share screen can cover the list.
        LVGlobalHelper::setUserDefaultsValue(QStringLiteral("YES"), QString::fromLatin1(kIsWorkManageShowTipView));
        LVGlobalHelper::setUserDefaultsValue(QStringLiteral("YES"), QString::fromLatin1(kIsShowPCManageGuideView));
        Stack s(app, filledModel(1, m_assets), worksListSecond);
        QVERIFY(QTest::qWaitForWindowExposed(app.window()));
        QVERIFY(app.tap(s.screen->completionButton()));
        // The share screen is recognised by its 分享到微信朋友圈 text. Up to 15 s for the whole
        // publication.
        QVERIFY(app.waitFor([&] { return app.find(QStringLiteral("分享到微信朋友圈")) != nullptr; }, 15000));
        // Past the moment the works list comes, and past its slide.
        QVERIFY(app.waitFor([&] {
            ViewController *top = app.topViewController();
            return top && top->isKindOfClass("QORProductionsManageController");
        }, 5000));
        // One more second past the list's arrival: the sheet must outlast the slide, not merely be
        // there when it starts.
        QTest::qWait(1000);
        QWidget *known = app.find(QStringLiteral("知道了"));
        QVERIFY(known && known->isVisible());
        // While the sheet shows, ModalCovers reports the list's view as covered.
        QVERIFY(ModalCovers::isCovered(app.topViewController()->view()));
        app.screenshot(worksListSecond ? QStringLiteral("workproperties-share-stays-popped")
                                       : QStringLiteral("workproperties-share-stays-pushed"));
        QVERIFY(app.tap(known));
        QVERIFY(app.waitFor([&] { return app.find(QStringLiteral("分享到微信朋友圈")) == nullptr; }));
        // After 知道了 the sheet is gone and the list is uncovered and on top.
        QVERIFY(!ModalCovers::isCovered(app.topViewController()->view()));
        QVERIFY(app.topViewController()->isKindOfClass("QORProductionsManageController"));
    }

    void theShareScreenOfANewWorkLiesOnTop_data()
    {
        // In each row firstVisit is the opposite of worksListSecond. A list that was already in
        // the stack has had its tips marked as seen by Stack.
        QTest::addColumn<bool>("worksListSecond");   // the way back pops to the list, or pushes it afresh
        QTest::addColumn<bool>("firstVisit");        // the list's one-time help and guide not seen yet
        QTest::addColumn<QString>("answer");         // how the share screen is answered; none: nothing is shared
        QTest::addColumn<bool>("realTime");          // screens slide and popups fade as on the phone
        QTest::newRow("first visit of the list, the share clicked")
            << false << true << QStringLiteral("click") << false;
        QTest::newRow("first visit of the list, the share by keys") << false << true << QStringLiteral("keys") << false;
        QTest::newRow("first visit of the list, the share by the screen reader")
            << false << true << QStringLiteral("reader") << false;
        QTest::newRow("first visit of the list, the share by keys, in real time")
            << false << true << QStringLiteral("keys") << true;
        QTest::newRow("the list popped to, its tips seen") << true << false << QStringLiteral("keys") << false;
        QTest::newRow("first visit of the list, nothing shared") << false << true << QString() << false;
    }
    // A first work published by a new photographer: the works list comes afresh under the share screen of the new
    // work. The share screen lies on top and takes the clicks, the keys and the screen reader until it is answered;
    // the list's one-time help and guide wait for it to go, then show as on any first visit. With nothing shared
    // they show as the list comes.
    void theShareScreenOfANewWorkLiesOnTop()
    {
        QFETCH(bool, worksListSecond);
        QFETCH(bool, firstVisit);
        QFETCH(QString, answer);
        QFETCH(bool, realTime);
        TestApp app;
        if (realTime)
            app.useRealTime();
        // Waits for ms of wall time in real-time rows and advances virtual time otherwise, so the
        // same steps run in both modes.
        auto pass = [&](int ms) {
            if (realTime)
                QTest::qWait(ms);
            else
                app.advance(ms);
        };
        signInWithUploadToken(app);
        // A new photographer: the list the publication comes back to holds no work yet.
        if (!worksListSecond)
            app.server().queueReply(QStringLiteral("api/p/work/p/list"), StandinReply::success(QJsonArray{}));
        Stack s(app, filledModel(1, m_assets), worksListSecond);
        if (realTime)
            QVERIFY(QTest::qWaitForWindowExposed(app.window()));
        // Precondition: the tip flag is set only when the list was built by Stack.
        QCOMPARE(LVGlobalHelper::isShowTipView(QString::fromLatin1(kIsWorkManageShowTipView)), !firstVisit);
        if (answer.isEmpty())
            QVERIFY(app.tap(QStringLiteral("朋友圈")));   // the platform chosen beforehand, unchosen
        QVERIFY(app.tap(s.screen->completionButton()));
        QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("创建成功"); }, 15000));
        // Past the moment the list comes, its slide and the toast.
        pass(600);
        QVERIFY(app.waitFor([&] {
            ViewController *top = app.topViewController();
            return top && top->isKindOfClass("QORProductionsManageController");
        }));
        auto *list = qobject_cast<QORProductionsManageController *>(app.topViewController());
        // In virtual time 3 s are advanced so the toast can expire; real-time rows wait for it to
        // go.
        if (!realTime)
            app.advance(3000);
        QVERIFY(app.waitFor([&] { return app.toast().isEmpty(); }, 8000));
        // For example, "workproperties-share-on-top-pushed-keys-realtime" for the real-time row.
        const QString name = QStringLiteral("workproperties-share-on-top-%1-%2%3")
                                 .arg(worksListSecond ? QStringLiteral("popped") : QStringLiteral("pushed"),
                                      answer.isEmpty() ? QStringLiteral("none") : answer,
                                      realTime ? QStringLiteral("-realtime") : QString());

        if (!answer.isEmpty()) {
            // QPointer, because answering may delete the sheet; the wait below accepts deleted or
            // hidden.
            QPointer<QWidget> sheet = app.findByObjectName(QStringLiteral("shareSheet"));
            QVERIFY(sheet && sheet->isVisible());
            app.screenshot(name);
            // The sheet must be the highest overlay, take a click at the centre of the window, and
            // hold the keyboard focus.
            QCOMPARE(topmostOverlay(app), sheet.data());
            QVERIFY(clickAtTheMiddleReaches(app, sheet));
            QVERIFY(holdsTheKeyboard(sheet));
            // Any help already visible, and the guide if it exists, must lie under the sheet.
            for (QORDescriptionView *help : shownHelp(app))
                QVERIFY(WindowStacking::liesUnder(help, sheet));
            QVERIFY(!list->guideImageView() || WindowStacking::liesUnder(list->guideImageView(), sheet));
            // The tips count as shown only once they have shown.
            QCOMPARE(LVGlobalHelper::isShowTipView(QString::fromLatin1(kIsWorkManageShowTipView)), !firstVisit);
            // While the sheet covers the list, neither the help flag nor the guide flag has been
            // set on a first visit.
            QCOMPARE(LVGlobalHelper::isShowPCManageGuideView(), !firstVisit);
            if (answer == QLatin1String("click")) {
                QVERIFY(app.tap(QStringLiteral("知道了")));
            } else if (answer == QLatin1String("keys")) {
                // Tab alone must move the focus into the sheet and onto 知道了; Space then presses
                // it.
                app.key(Qt::Key_Tab);
                QWidget *known = QApplication::focusWidget();
                QVERIFY(known && sheet->isAncestorOf(known));
                QCOMPARE(known->accessibleName(), QStringLiteral("知道了"));
                app.key(Qt::Key_Space);
            } else {
                // Found and pressed through the screen reader, and the button must belong to the
                // sheet.
                QWidget *known = app.readerFind(QStringLiteral("知道了"));
                QVERIFY(known && sheet->isAncestorOf(known));
                QVERIFY(app.readerPress(known));
            }
            QVERIFY(app.waitFor([&] { return !sheet || !sheet->isVisible(); }));
            // Half a second for the sheet's fade before the list's own overlays are checked.
            pass(500);
        }

        // A list whose tips were already seen shows no help and no guide, and nothing covers it.
        if (!firstVisit) {
            pass(500);
            QVERIFY(shownHelp(app).isEmpty());
            QVERIFY(!list->guideImageView());
            QVERIFY(!ModalCovers::isCovered(list->view()));
            return;
        }
        // The first visit's help, with the guide under it, now on top and holding the keyboard.
        QVERIFY(app.waitFor([&] { return shownHelp(app).size() == 1; }));
        QORDescriptionView *help = shownHelp(app).first();
        // The help's content is fetched from the tips endpoint only once the help comes.
        QVERIFY(app.waitFor([&] { return !app.requestsTo(QStringLiteral("api/p/tips/getWorkManageTips")).isEmpty(); }));
        pass(500);
        QVERIFY(app.waitFor([&] { return list->guideImageView() && list->guideImageView()->isVisible(); }));
        app.screenshot(name + QStringLiteral("-then-help"));
        // The help now plays the part the sheet had: topmost, takes the central click and the
        // focus, with the guide under it.
        QCOMPARE(topmostOverlay(app), help);
        QVERIFY(clickAtTheMiddleReaches(app, help));
        QVERIFY(holdsTheKeyboard(help));
        QVERIFY(WindowStacking::liesUnder(list->guideImageView(), help));
        // The flags are set only now that the help and guide have actually shown.
        QVERIFY(LVGlobalHelper::isShowTipView(QString::fromLatin1(kIsWorkManageShowTipView)));
        QVERIFY(LVGlobalHelper::isShowPCManageGuideView());
        // Closed, it leaves the guide, which holds the keyboard now and which a tap ends, or a key.
        app.key(Qt::Key_Escape);
        pass(500);
        QVERIFY(app.waitFor([&] { return shownHelp(app).isEmpty(); }));
        QVERIFY(list->guideImageView() && list->guideImageView()->isVisible());
        QVERIFY(clickAtTheMiddleReaches(app, list->guideImageView()));
        QVERIFY(app.waitFor([&] {
            QWidget *focus = QApplication::focusWidget();
            return focus && (focus == list->guideImageView() || list->guideImageView()->isAncestorOf(focus));
        }));
        // The keys row ends the guide with Escape, the other rows with a tap at the centre.
        if (answer == QLatin1String("keys"))
            app.key(Qt::Key_Escape);
        else
            app.tapAt(app.window()->rect().center());
        pass(500);
        // An ended guide is deleted, so guideImageView() turns null and the list is uncovered.
        QVERIFY(app.waitFor([&] { return !list->guideImageView(); }));
        QVERIFY(!ModalCovers::isCovered(list->view()));
    }

    void withoutACoverPictureTheLogoIsShared()
    {
        TestApp app;
        signInWithUploadToken(app);
        // withCover false: the header has no image even though cover_url is set in param.
        auto model = filledModel(1, m_assets, false);
        model->param = QJsonObject{{QStringLiteral("cover_url"), QStringLiteral("http://img.example/cover.jpg")}};
        Stack s(app, model);
        QVERIFY(!s.screen->headerImageView()->hasImage());
        QVERIFY(app.tap(s.screen->completionButton()));
        QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("创建成功"); }, 15000));
        QCOMPARE(ShareClient::shared().posts().size(), 1);
        // With no header image the post carries the bundled logo.png instead.
        QCOMPARE(ShareClient::shared().posts().first().image, Image::named(QStringLiteral("logo.png")).toImage());
    }

    void shareDescription_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("expectedEnd");
        // 100 characters stay whole. At 101, the first 100 are kept and "..." is added, giving a
        // length of 103.
        QTest::newRow("100 characters whole") << 100 << QStringLiteral("字");
        QTest::newRow("101 characters cut") << 101 << QStringLiteral("字...");
    }
    void shareDescription()
    {
        QFETCH(int, length);
        QFETCH(QString, expectedEnd);
        // Built from a repeated CJK character, so the length counts characters, not bytes.
        const QString text(length, QChar(0x5B57));
        const QString shared = QORProEditAuthorityController::shareDescription(text);
        QVERIFY(shared.endsWith(expectedEnd));
        QCOMPARE(shared.left(100), text.left(100));
        QCOMPARE(shared.size(), length == 100 ? 100 : 103);
    }

    // --- An existing work -----------------------------------------------------------------------------------

    void existingWorkChangesAtOnce()
    {
        TestApp app;
        signInWithUploadToken(app);
        // The first stored work owned by user 10001 is used as a real record, then edited below.
        const QJsonArray works = app.server().store().list(QStringLiteral("works"), QStringLiteral("works"));
        QJsonObject record;
        for (const QJsonValue &w : works)
            if (w.toObject().value(QStringLiteral("user_id")).toInteger() == 10001) {
                record = w.toObject();
                break;
            }
        QVERIFY(!record.isEmpty());
        record.insert(QStringLiteral("view_auth"), 1);
        record.insert(QStringLiteral("user_set_category"), 1);
        // The record starts in category 3, 写真, with user_set_category 1, which shows as 公开.
        record.insert(QStringLiteral("categorys"), QJsonObject{{"id", 3}, {"name", "写真"}});
        record.insert(QStringLiteral("category_id"), 3);
        // Two text blocks around an image. The description label shows 海边的一天, the later one.
        record.insert(QStringLiteral("content"),
                      QJsonArray{QJsonObject{{"type", "text"}, {"content", "旧的文字"}},
                                 QJsonObject{{"type", "img"}, {"url", "x"}},
                                 QJsonObject{{"type", "text"}, {"content", "海边的一天"}}});
        // Type 3 with no other fields: the screen takes everything from dataDict.
        auto model = QORCreateProStorage::create();
        model->productionType = 3;
        auto *root = new LVViewController;
        auto *nav = new TKNavigationController(root);
        app.setRoot(nav);
        auto *screen = new QORProEditAuthorityController;
        screen->setStorage(model);
        screen->dataDict = record;
        QList<QJsonObject> handedBack;
        // Every instant change hands the updated record back through this callback, and each call
        // is collected in order.
        screen->resetDataDict = [&](const QJsonObject &changed) { handedBack.append(changed); };
        nav->pushViewController(screen, false);
        app.processEvents();
        QCOMPARE(screen->title(), QStringLiteral("修改隐私"));
        // An existing work has no completion button and no share-type row: changes are saved one
        // by one.
        QVERIFY(!screen->completionButton()->isVisible());
        QVERIFY(!screen->shareTypeBackView()->isVisible());
        QCOMPARE(screen->descriptionLabel()->text(), QStringLiteral("海边的一天"));
        QCOMPARE(valueText(screen->typeRightArrow()), arrowed(QStringLiteral("写真")));
        QCOMPARE(valueText(screen->privacyRightArrow()), arrowed(QStringLiteral("公开")));
        // The result is not checked. The screenshot is taken with or without the picture.
        app.waitFor([&] { return screen->headerImageView()->hasImage(); }, 3000);   // the picture, when it comes
        app.screenshot(QStringLiteral("works_properties_existing"));

        // The category: the list marks the work's own, a tap saves the new one and hands the record back.
        QVERIFY(app.tap(QStringLiteral("分类")));
        app.advance(400);
        auto *list = qobject_cast<QOREditTypeViewController *>(nav->topViewController());
        QVERIFY(list);
        QVERIFY(app.waitFor([&] { return list->rowCount() > 0; }));
        app.processEvents();
        // The list marks the work's own category, id 3.
        QCOMPARE(list->categories().value(list->markedRow()).ID, 3);
        QVERIFY(app.tap(QStringLiteral("亲子")));
        app.advance(400);
        // Choosing a category returns to the properties screen at once.
        QCOMPARE(nav->topViewController(), screen);
        QCOMPARE(handedBack.size(), 1);
        // The handed-back record carries both the new category_id and the categorys object with id
        // and name.
        QCOMPARE(handedBack.last().value(QStringLiteral("category_id")).toInteger(), 2);
        QCOMPARE(handedBack.last().value(QStringLiteral("categorys")).toObject(),
                 (QJsonObject{{"id", 2}, {"name", "亲子"}}));
        QCOMPARE(valueText(screen->typeRightArrow()), arrowed(QStringLiteral("亲子")));
        QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("修改成功"); }));
        // The modify request carries the new cid and the work's id. The ids are compared as
        // strings, so a numeric or string id both match.
        const QJsonObject categoryBody = app.server().lastRequestTo(kModify).json.toObject();
        QCOMPARE(categoryBody.value(QStringLiteral("cid")), QJsonValue(2));
        QCOMPARE(categoryBody.value(QStringLiteral("id")).toVariant().toString(),
                 record.value(QStringLiteral("id")).toVariant().toString());

        // The privacy: the same, with the record's "user_set_category".
        QVERIFY(app.tap(QStringLiteral("隐私")));
        app.advance(400);
        QVERIFY(app.tap(QStringLiteral("不公开")));
        // The privacy screen closes on the tap, before any reply; the record is handed back after
        // the 400 ms that follow.
        QCOMPARE(nav->topViewController(), screen);   // closed before the reply came
        app.advance(400);
        QCOMPARE(handedBack.size(), 2);
        QCOMPARE(handedBack.last().value(QStringLiteral("user_set_category")).toInteger(), 0);
        // The second hand-back keeps category 2 from the first change, so the screen edits the
        // updated record rather than the original.
        QCOMPARE(handedBack.last().value(QStringLiteral("category_id")).toInteger(), 2);
        QCOMPARE(valueText(screen->privacyRightArrow()), arrowed(QStringLiteral("不公开")));
        // Each change is its own modify request, two in all, and the second carries
        // user_set_category 0.
        QVERIFY(app.waitFor([&] { return app.requestsTo(kModify).size() == 2; }));
        QCOMPARE(app.server().lastRequestTo(kModify).json.toObject().value(QStringLiteral("user_set_category")),
                 QJsonValue(0));
    }

    // The record's numbers, whatever the server sends: a number no id can be is no id, and marks no category.
    void existingWorkNumbersOutOfRange_data()
    {
        QTest::addColumn<QJsonValue>("id");
        QTest::addColumn<QJsonValue>("category");
        QTest::addColumn<QString>("pid");
        QTest::addColumn<qint64>("marked");
        QTest::newRow("plain numbers") << QJsonValue(5001) << QJsonValue(3) << QStringLiteral("5001") << qint64(3);
        // 1e19 and -1e19 lie beyond the qint64 range (about ±9.22e18), so neither counts as an id:
        // no pid and no marked row (-1).
        QTest::newRow("beyond any id") << QJsonValue(1e19) << QJsonValue(-1e19) << QString() << qint64(-1);
        // A null id and the string "inf" are treated the same as out of range.
        QTest::newRow("\"inf\" and null") << QJsonValue(QJsonValue::Null) << QJsonValue(QStringLiteral("inf"))
                                          << QString() << qint64(-1);
    }
    void existingWorkNumbersOutOfRange()
    {
        QFETCH(QJsonValue, id);
        QFETCH(QJsonValue, category);
        QFETCH(QString, pid);
        QFETCH(qint64, marked);
        TestApp app;
        signInWithUploadToken(app);
        auto model = QORCreateProStorage::create();
        model->productionType = 3;
        auto *nav = new TKNavigationController(new LVViewController);
        app.setRoot(nav);
        auto *screen = new QORProEditAuthorityController;
        screen->setStorage(model);
        // view_auth 1e19 is out of range in every row, and the privacy then shows 不公开 even with
        // user_set_category 1.
        screen->dataDict = QJsonObject{{"id", id}, {"category_id", category}, {"view_auth", 1e19},
                                       {"user_set_category", 1}, {"title", "海边"}};
        nav->pushViewController(screen, false);
        app.processEvents();
        QCOMPARE(valueText(screen->privacyRightArrow()), arrowed(QStringLiteral("不公开")));
        QVERIFY(app.tap(QStringLiteral("分类")));
        app.advance(400);
        auto *list = qobject_cast<QOREditTypeViewController *>(nav->topViewController());
        QVERIFY(list);
        // The category list is handed the work's id as pid, or an empty string when there is none.
        QCOMPARE(list->pid, pid);
        QCOMPARE(list->defaultSelectIndex, marked);
    }

    // Back on the form and on again with 下一步: a new properties screen on the same work shows the category the work
    // holds, and publishes with it; a work without one still shows the bare arrow and is stopped.
    void theCategoryShowsAgainWhenTheScreenOpensAgain_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QString>("chosen");   // the category tapped on the first visit, or none
        // 写真 publishes cid 3 and 旅拍 publishes cid 4; -1 marks the row that is refused.
        QTest::addColumn<qint64>("cid");       // what is published, or -1: refused with "请选择分类"
        QTest::newRow("own work, 写真") << qint64(1) << QStringLiteral("写真") << qint64(3);
        QTest::newRow("order work, 旅拍") << qint64(2) << QStringLiteral("旅拍") << qint64(4);
        QTest::newRow("own work, nothing chosen") << qint64(1) << QString() << qint64(-1);
    }
    void theCategoryShowsAgainWhenTheScreenOpensAgain()
    {
        QFETCH(qint64, type);
        QFETCH(QString, chosen);
        QFETCH(qint64, cid);
        TestApp app;
        signInWithUploadToken(app);
        auto model = filledModel(type, m_assets);
        // Cid -100 and an empty name: the first screen opens with no category.
        model->cid = -100;
        model->categoryName.clear();
        FormStack f(app, model);

        // QPointer, because the first screen is deleted after 返回 and is only compared afterwards.
        QPointer<QORProEditAuthorityController> first = f.next(app);
        QVERIFY(first);
        QCOMPARE(valueText(first->typeRightArrow()), QString(QChar(0xE90D)));
        if (!chosen.isEmpty()) {
            QVERIFY(app.tap(QStringLiteral("分类")));
            app.advance(400);
            auto *list = qobject_cast<QOREditTypeViewController *>(f.nav->topViewController());
            QVERIFY(list);
            QVERIFY(app.waitFor([&] { return list->rowCount() > 0; }));
            QVERIFY(app.tap(chosen));
            app.advance(400);
            QCOMPARE(f.nav->topViewController(), first.data());
            QCOMPARE(valueText(first->typeRightArrow()), arrowed(chosen));
        }
        QVERIFY(app.tap(QStringLiteral("返回")));
        app.advance(400);
        // 返回 leads back to the form, not to the list.
        QCOMPARE(f.nav->topViewController(), f.form.data());

        // 下一步 builds a new screen on the same storage, so the chosen category can only come from
        // the model.
        QORProEditAuthorityController *again = f.next(app);
        QVERIFY(again);
        QVERIFY(again != first);
        QCOMPARE(again->storage(), model);
        QCOMPARE(valueText(again->typeRightArrow()), chosen.isEmpty() ? QString(QChar(0xE90D)) : arrowed(chosen));
        if (type == 1 && !chosen.isEmpty())
            app.screenshot(QStringLiteral("works_properties_category_kept"));

        QVERIFY(app.tap(again->completionButton()));
        app.advance(400);
        // With no category the publication is refused with the one-button alert, and neither
        // creation path is called.
        if (cid < 0) {
            QVERIFY(app.alert());
            QCOMPARE(app.alert()->message(), QStringLiteral("请选择分类"));
            QVERIFY(app.alert()->tapAction(QStringLiteral("知道了")));
            app.advance(400);
            QVERIFY(!model->isPublishing());
            QVERIFY(app.requestsTo(kCreate).isEmpty() && app.requestsTo(kOrderCreate).isEmpty());
            return;
        }
        // The order work first asks for 确认, as in orderWorkConfirmsFirst.
        if (type == 2)
            QVERIFY(app.alert() && app.alert()->tapAction(QStringLiteral("确认")));
        // Own works go to kCreate and order works to kOrderCreate; the cid sent must be the one
        // chosen on the first screen.
        const QString path = type == 2 ? kOrderCreate : kCreate;
        QVERIFY(app.waitFor([&] { return !app.requestsTo(path).isEmpty(); }, 15000));
        QCOMPARE(app.server().lastRequestTo(path).json.toObject().value(QStringLiteral("cid")), QJsonValue(cid));
    }

    void newWorkChoicesStayInTheModel()
    {
        TestApp app;
        signInWithUploadToken(app);
        auto model = filledModel(1, m_assets);
        model->cid = -100;
        Stack s(app, model);
        QVERIFY(app.tap(QStringLiteral("分类")));
        app.advance(400);
        auto *list = qobject_cast<QOREditTypeViewController *>(s.nav->topViewController());
        // The list knows it is choosing for a new work, and with cid -100 it marks no row.
        QVERIFY(list && list->isCreateNewProduct);
        QVERIFY(app.waitFor([&] { return list->rowCount() > 0; }));
        QCOMPARE(list->markedRow(), -1);
        QVERIFY(app.tap(QStringLiteral("旅拍")));
        app.advance(400);
        // On a new work the choice is written into the model: 旅拍 becomes cid 4.
        QCOMPARE(model->cid, 4);
        QCOMPARE(valueText(s.screen->typeRightArrow()), arrowed(QStringLiteral("旅拍")));
        QVERIFY(app.tap(QStringLiteral("隐私")));
        app.advance(400);
        QVERIFY(app.tap(QStringLiteral("不公开")));
        app.advance(400);
        // 不公开 becomes userSetCategory "0" in the model.
        QCOMPARE(model->userSetCategory, QStringLiteral("0"));
        QCOMPARE(valueText(s.screen->privacyRightArrow()), arrowed(QStringLiteral("不公开")));
        // Two seconds later there is still no modify request: a new work's choices stay in the
        // model until it is published.
        app.advance(2000);
        QVERIFY(app.requestsTo(kModify).isEmpty());
    }
};

// Creates the application object, runs each private slot of TestWorkProperties with init before
// each, and exits with the failure count. The moc include is needed because the class with
// Q_OBJECT is declared in this .cpp.
QTEST_MAIN(TestWorkProperties)
#include "tst_workproperties.moc"
