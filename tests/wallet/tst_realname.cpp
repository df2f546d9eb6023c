// Real-name verification: the state from the server and the check state handed in, one photo under one dark layer, the
// upload under the screen's own indicator and touch blocker, and what a failure leaves behind.
#include "platform/button.h"
#include "platform/imageloader.h"
#include "platform/imageview.h"
#include "platform/pressblocks.h"
#include "platform/window.h"
#include "uploadfixture.h"
#include "wallet/LVRealNameViewController.h"
#include "walletfixture.h"

#include <QDirIterator>
#include <QJsonArray>

using namespace walletfixture;

namespace {

// Path of the verification request; tests queue delayed or dropped replies on it and count its
// requests to see whether, and how often, a submission reached the server.
const QString kVerify = QStringLiteral("api/p/user/verify/do");

// Keeps the wallet that was shown under the real-name screen beside the screen itself, so a test
// can drive the screen and then check that the navigation returned to that same wallet.
struct Shown
{
    Wallet wallet;
    // Stays null until openRealName, or a test building the screen by hand, pushes one.
    LVRealNameViewController *screen = nullptr;
};

// The real-name screen pushed over the wallet with a check state; waits for the state reply unless told not to.
Shown openRealName(TestApp &app, int checkState, bool waitForState = true)
{
    Shown shown;
    shown.wallet = showWallet(app);
    // Clears what the wallet sent while it was shown, so later requestsTo checks see only the
    // real-name screen's own requests.
    app.server().clearRequests();
    shown.screen = new LVRealNameViewController;
    // The check state is set before the push, so it is already in place when the screen loads;
    // rejectedPanelShowsAtOnce relies on this to see the panel before any reply.
    shown.screen->setCheckState(checkState);
    shown.wallet.navigation->pushViewController(shown.screen, false);
    // Lets the push and the screen's first load run before anything is waited on or returned.
    app.processEvents();
    if (waitForState) {
        // The state counts as applied once the details request has gone out and the HUD has
        // stopped spinning.
        app.waitFor([&] { return !app.requestsTo("api/p/user/details").isEmpty() && !HUD::isSpinning(); });
        // The screen has then also asked for an upload token, so a submit tapped by the caller
        // does not start before that request exists.
        app.waitFor([&] { return !app.requestsTo("lumvane/qiniu/uptoken").isEmpty(); });
        app.processEvents();
    }
    return shown;
}

// Chooses a photo as a person does: a tap on the photo opens the picker, whose answer is one photo.
bool choosePhoto(TestApp &app, LVRealNameViewController *screen, const QString &path)
{
    // A tap that cannot reach the photo view returns false, which the caller's QVERIFY reports.
    if (!app.tap(screen->photoImageView()))
        return false;
    // Returns null if no picker comes to the top, and this helper then reports failure.
    auto *picker = waitForTop<KaPhotoPickerViewController>(app);
    if (!picker)
        return false;
    // Answers the picker's delegate call directly with a single asset made from the file, as if
    // the person had chosen that one photo.
    screen->photoPickerDidSelectAssets(picker, {PhotoAsset::fromFile(path)});
    // Waits for the picker to go away so the screen is on top again before its image is read.
    app.waitFor([&] { return app.topViewController() == screen; });
    // Success means the chosen photo now shows in the screen's image view.
    return !screen->photoImageView()->image().isNull();
}

// Writes a 320×200 JPEG built from the given colour into the temporary directory; callers pass
// different colours for different files.
QString photoFile(const QTemporaryDir &dir, const QString &name, const QColor &colour)
{
    const QString path = dir.filePath(name);
    uploadfixture::writeJpeg(path, uploadfixture::picture(QSize(320, 200), colour));
    return path;
}

} // namespace

class TestRealName : public QObject
{
    Q_OBJECT
private slots:
    // Covers a screen handed check state -1 whose details reply comes late and then reports
    // is_verify 1.
    void rejectedPanelShowsAtOnce()
    {
        TestApp app;
        StandinReply slow = StandinReply::success(QJsonObject{{"is_verify", 1}});
        // The 2000 ms delay keeps the details reply away while the first panel check runs.
        slow.delayMs = 2000;
        Shown shown;
        shown.wallet = showWallet(app);
        app.server().queueReply("api/p/user/details", slow);
        shown.screen = new LVRealNameViewController;
        shown.screen->setCheckState(-1);
        shown.wallet.navigation->pushViewController(shown.screen, false);
        app.processEvents();
        // Visible before any reply, so the panel follows the check state handed in and does not
        // wait for the server.
        QVERIFY(shown.screen->checkStateView()->isVisible());
        // Resubmitted after a rejection: the panel stays with the under-review state.
        QVERIFY(app.waitFor([&] { return shown.screen->compltionLabel()->text() == "待认证"; }));
        QVERIFY(shown.screen->checkStateView()->isVisible());
    }

    void states_data()
    {
        QTest::addColumn<int>("isVerify");
        QTest::addColumn<int>("checkStateGiven");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<int>("checkState");
        // Traced from the rows: is_verify 1 gives 待认证 and a disabled 审核中 with check state 0;
        // is_verify 2 gives 已认证, a disabled 已完成 and check state 1; is_verify 3 gives an empty
        // label, an enabled 提交认证, the rejection panel and check state -1.
        QTest::newRow("under review") << 1 << 0 << "待认证" << "审核中" << false << false << 0;
        QTest::newRow("verified") << 2 << 0 << "已认证" << "已完成" << false << false << 1;
        QTest::newRow("rejected, opened by the task board") << 3 << 0 << "" << "提交认证" << true << true << -1;
        // The handed-in check state 1 is replaced by the server's is_verify 0, which ends with
        // check state 0 and an enabled submit button.
        QTest::newRow("not verified, opened as verified") << 0 << 1 << "" << "提交认证" << true << false << 0;
    }
    void states()
    {
        QFETCH(int, isVerify);
        QFETCH(int, checkStateGiven);
        QFETCH(QString, state);
        QFETCH(QString, button);
        QFETCH(bool, enabled);
        QFETCH(bool, panel);
        QFETCH(int, checkState);
        TestApp app;
        // Every row carries a reject reason, but only the row with the panel shows it.
        setAccount(app, {{"is_verify", isVerify}, {"reject_reason", QStringLiteral("照片模糊，请重新上传")}});
        const Shown shown = openRealName(app, checkStateGiven);
        QCOMPARE(shown.screen->title(), QStringLiteral("实名认证"));
        QCOMPARE(shown.screen->compltionLabel()->text(), state);
        QCOMPARE(shown.screen->ensureButton()->title(), button);
        QCOMPARE(shown.screen->ensureButton()->isEnabled(), enabled);
        QCOMPARE(shown.screen->checkStateView()->isVisible(), panel);
        QCOMPARE(shown.screen->checkState(), checkState);
        if (panel) {
            QCOMPARE(shown.screen->rejectTitleLabel()->accessibleName(), QStringLiteral("未通过"));
            QCOMPARE(shown.screen->rejectReasonLabel()->text(), QStringLiteral("照片模糊，请重新上传"));
            app.screenshot("wallet-realname-rejected");
        }
        // Settled states leave the photo alone.
        app.tap(shown.screen->photoImageView());
        // Lets any picker push run; a picker then tops the stack exactly in the rows whose submit
        // button is enabled.
        app.processEvents();
        QCOMPARE(qobject_cast<KaPhotoPickerViewController *>(app.topViewController()) != nullptr, enabled);
    }

    void submittedPhotoShowsButStaysOffTheDisk()
    {
        TestApp app;
        // The photo URL points at the app's own local server, so the image can be fetched without
        // leaving the test.
        const QString url = app.server().baseUrl().toString() + "demo/works/idcard-front.jpg";
        setAccount(app, {{"is_verify", 1}, {"credit_front_url", url}});
        // Counts every file under the image loader's cache directory, subdirectories included.
        const auto filesOnDisk = [] {
            QDirIterator it(ImageLoader::shared().cacheDirectory(), QDir::Files, QDirIterator::Subdirectories);
            int count = 0;
            for (; it.hasNext(); it.next())
                ++count;
            return count;
        };
        // Counted before the screen opens, so any file the screen's photo load writes would raise
        // the count.
        const int before = filesOnDisk();
        const Shown shown = openRealName(app, 0);
        QVERIFY(app.waitFor([&] { return !shown.screen->photoImageView()->image().isNull(); }));
        QCOMPARE(filesOnDisk(), before);
        // The fetched photo is kept out of the loader's memory cache as well as off the disk.
        QVERIFY(ImageLoader::shared().memoryImage(url).isNull());
        app.screenshot("wallet-realname-reviewing");
    }

    void noPhotoAsksForOne()
    {
        TestApp app;
        // is_verify 0 leaves the submit button enabled, so the tap reaches the screen's own check
        // for a missing photo.
        setAccount(app, {{"is_verify", 0}});
        const Shown shown = openRealName(app, 0);
        QVERIFY(app.tap(shown.screen->ensureButton()));
        QCOMPARE(app.toast(), QStringLiteral("请选择照片"));
        QVERIFY(app.requestsTo(kVerify).isEmpty());
    }

    void submitUploadsAndSendsTheURL()
    {
        TestApp app;
        setAccount(app, {{"is_verify", 3}, {"reject_reason", QStringLiteral("照片模糊")}});
        QTemporaryDir dir;
        // A rejected account opened with check state -1, the state in which a new photo may be
        // chosen.
        const Shown shown = openRealName(app, -1);
        QVERIFY(choosePhoto(app, shown.screen, photoFile(dir, "a.jpg", QColor(60, 120, 200))));
        QVERIFY(choosePhoto(app, shown.screen, photoFile(dir, "b.jpg", QColor(90, 170, 90))));
        // One dark layer, however many photos were chosen.
        QCOMPARE(shown.screen->photoImageView()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size(), 1);

        // The verify reply is held back 800 ms, so the blocker and HUD can be checked and captured
        // while the submission is still going.
        StandinReply slow = StandinReply::success("已提交，请等待审核");
        slow.delayMs = 800;
        app.server().queueReply(kVerify, slow);
        QVERIFY(app.tap(shown.screen->ensureButton()));
        QVERIFY(app.findByTag(LVRealNameViewController::touchBlockerTag));
        QVERIFY(shown.screen->progressHUD() && shown.screen->progressHUD()->isVisible());
        app.screenshot("wallet-realname-uploading");
        QVERIFY(app.waitFor([&] { return !app.requestsTo(kVerify).isEmpty(); }));
        // The verify request carries the uploaded photo's URL, and that URL points at the local
        // server.
        const QString url = app.requestsTo(kVerify).first().json.toObject().value("credit_front_url").toString();
        QVERIFY(url.startsWith("http://127.0.0.1"));
        QVERIFY(app.waitFor([&] { return app.toast() == "上传成功"; }));
        // A successful verify closes the screen and returns to the wallet it was pushed over.
        QVERIFY(app.waitFor([&] { return app.topViewController() == shown.wallet.wallet; }));
        QVERIFY(!app.findByTag(LVRealNameViewController::touchBlockerTag));
        QVERIFY(app.waitFor([&] { return !app.requestsTo("lumvane/file/upload").isEmpty(); }));
        // A report to the file-upload endpoint follows; it has source_type 3 and lists exactly the
        // one URL sent to verify.
        const QJsonObject report = app.requestsTo("lumvane/file/upload").first().json.toObject();
        QCOMPARE(report.value("source_type").toInt(), 3);
        QCOMPARE(report.value("urls").toArray(), QJsonArray{url});
    }

    // While the photo goes up, nothing under the upload box takes a press, a screen reader's included: its 返回 would
    // leave in the middle of the upload. The screen keeps its look. The blocker and the box are the screen's: when
    // another screen comes over it, they go.
    void theUploadHoldsItsScreenAndGoesWithIt()
    {
        TestApp app;
        setAccount(app, {{"is_verify", 0}});
        QTemporaryDir dir;
        const Shown shown = openRealName(app, 0);
        QVERIFY(choosePhoto(app, shown.screen, photoFile(dir, "a.jpg", QColor(60, 120, 200))));
        StandinReply slow = StandinReply::success("已提交，请等待审核");
        // 3000 ms keeps the verify reply pending through both 400 ms advances.
        slow.delayMs = 3000;
        app.server().queueReply(kVerify, slow);
        QVERIFY(app.tap(shown.screen->ensureButton()));
        QWidget *blocker = app.findByTag(LVRealNameViewController::touchBlockerTag);
        QVERIFY(blocker);
        QWidget *back = app.find(QStringLiteral("返回"));
        QVERIFY(back);
        // The blocker does not disable the widgets beneath it, so 返回 keeps its enabled look.
        QVERIFY2(back->isEnabled(), "the screen under the box keeps its look");
        // readerPress takes the screen-reader activation path rather than a touch, so this checks
        // that the blocker also stops that path.
        QVERIFY(app.readerPress(back));
        app.advance(400);
        // After 400 ms the screen is still on top: the back press did not leave.
        QCOMPARE(app.topViewController(), shown.screen);
        QVERIFY(PressBlocks::isBlocked(back));

        // Another screen pushed over the uploading one must take the blocker and the HUD away with
        // it.
        shown.screen->navigationController()->pushViewController(new ViewController, false);
        app.advance(400);
        QVERIFY(!app.findByTag(LVRealNameViewController::touchBlockerTag));
        // Either no HUD at all or a hidden one passes.
        QVERIFY(!shown.screen->progressHUD() || !shown.screen->progressHUD()->isVisible());
    }

    // A quick double tap on "提交认证" in real time, the stand-in answering at once: one upload, one upload report, one
    // verification.
    void aDoubleTapSubmitsOnce()
    {
        TestApp app;
        app.useRealTime();
        setAccount(app, {{"is_verify", 0}});
        QTemporaryDir dir;
        const Shown shown = openRealName(app, 0);
        // A small photo, so that the upload is as quick as the stand-in's answers.
        const QString small = dir.filePath("small.jpg");
        // 32×20 pixels keeps the upload short enough that a second tap 50 ms later could still
        // start another.
        QVERIFY(uploadfixture::writeJpeg(small, uploadfixture::picture(QSize(32, 20), QColor(60, 120, 200))));
        QVERIFY(choosePhoto(app, shown.screen, small));
        // Waits until the picker's screen change has finished, so the double tap lands on a
        // settled screen.
        QVERIFY(app.waitFor([] { return !ScreenChanges::isChanging(); }));
        // Reports counted before the tap, so the check below measures only those the double tap
        // caused.
        const qsizetype reportsBefore = uploadfixture::reports(app).size();
        app.server().clearRequests();
        app.doubleTap(shown.screen->ensureButton(), 50);
        QVERIFY(app.waitFor([&] { return app.topViewController() == shown.wallet.wallet; }));
        QVERIFY(app.waitFor([] { return !ScreenChanges::isChanging(); }));
        // Waits another 300 ms of real time, so requests from a second submission would have time
        // to arrive before counting.
        QTest::qWait(300);
        QCOMPARE(app.requestsTo(QString()).size(), 1);
        QCOMPARE(app.requestsTo("lumvane/file/upload").size(), 1);
        // The double tap adds exactly one report.
        QCOMPARE(uploadfixture::reports(app).size(), reportsBefore + 1);
        QCOMPARE(app.requestsTo(kVerify).size(), 1);
    }

    void failuresSayNetworkAndUnblock_data()
    {
        QTest::addColumn<bool>("uploadFails");
        QTest::newRow("the upload fails") << true;
        QTest::newRow("the verify request fails") << false;
    }
    void failuresSayNetworkAndUnblock()
    {
        QFETCH(bool, uploadFails);
        TestApp app;
        setAccount(app, {{"is_verify", 0}});
        QTemporaryDir dir;
        const Shown shown = openRealName(app, 0);
        QVERIFY(choosePhoto(app, shown.screen, photoFile(dir, "a.jpg", QColor(60, 120, 200))));
        if (uploadFails)
            uploadfixture::setUploadToken("not-a-token");
        else
            app.server().queueReply(kVerify, StandinReply::dropped());
        QVERIFY(app.tap(shown.screen->ensureButton()));
        // Allows up to 15000 ms, since a dropped reply may only count as a failure after a wait.
        QVERIFY(app.waitFor([&] { return app.toast() == "网络不给力"; }, 15000));
        // After either failure the screen is usable again: no blocker, HUD hidden, still on top,
        // and the chosen photo kept so the person can resubmit.
        QVERIFY(!app.findByTag(LVRealNameViewController::touchBlockerTag));
        QVERIFY(!shown.screen->progressHUD()->isVisible());
        QCOMPARE(app.topViewController(), shown.screen);
        QVERIFY(!shown.screen->photoImageView()->image().isNull());
        // When the upload fails, no verify request is sent.
        if (uploadFails)
            QVERIFY(app.requestsTo(kVerify).isEmpty());
    }
};

QTEST_MAIN(TestRealName)
#include "tst_realname.moc"
