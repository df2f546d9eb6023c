// Starting a new work: the popup of the tab bar's centre button, the guide screen and the works list, the choice of
// the PC scanner or the album picker with their reports, closing without a choice, and the picker's photos reaching
// the arranging screen.

#include "frame/LVGlobalHelper.h"
#include "frame/LVTabBarController.h"
#include "frame/LVUserSession.h"
#include "frame/TKNavigationController.h"
#include "platform/navigationcontroller.h"
#include "platform/photolibrary.h"
#include "platform/storyboard.h"
#include "testapp.h"
#include "works/authoring/KaPhotoPickerViewController.h"
#include "works/authoring/LVCreateWorkGuideController.h"
#include "works/authoring/LVWorkCreateTool.h"
#include "works/authoring/QOREditSelectedCloudPhotoController.h"
#include "works/authoring/QORProSelectPhotoPositionView.h"
#include "works/authoring/SubVKTScanViewController.h"
#include "works/library/QORProductionsManageController.h"

#include <QJsonObject>

namespace {

// The session token used when signing in, and the exact string the PC scanner must receive as its
// login token in thePCScanner.
const char *kToken = "3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01";

// Collects the "type" field of every JSON body sent to the statistics endpoint, in sending order,
// so a test can ask whether a code was reported at all; a body without "type" adds an empty
// string.
QStringList reportedCodes(TestApp &app)
{
    QStringList codes;
    for (const auto &request : app.requestsTo("api/statistics/ios/operate"))
        codes << request.json.toObject().value("type").toString();
    return codes;
}

// The tab bar, signed in, on its first tab.
LVTabBarController *showTabBar(TestApp &app)
{
    // The user is added before the storyboard is instantiated, so the tab bar is built while
    // someone is signed in.
    LVUserSession::addUserWithInformation({{"token", kToken}, {"id", 10001}});
    auto *tabs = qobject_cast<LVTabBarController *>(Storyboard::instantiateInitial(QStringLiteral("Main")));
    app.setRoot(tabs);
    // Pending events and the first half second of timers run before any test taps, so the first
    // tap reaches a settled tab bar.
    app.processEvents();
    app.advance(500);
    return tabs;
}

} // namespace

class TestCreateWorkEntry : public QObject
{
    Q_OBJECT

private slots:
    // The popup must be fully shown with its close button, vanish once a choice is made, and give
    // way to a picker that allows several photos up to LVWorkCreateTool::pickerMaximum and hides
    // the tab bar.
    void theAlbumFromTheTabBar()
    {
        TestApp app;
        LVTabBarController *tabs = showTabBar(app);
        QVERIFY(app.tap(QStringLiteral("创建作品")));
        app.advance(800);
        auto *popup = qobject_cast<QORProSelectPhotoPositionView *>(app.findByTag(QORProSelectPhotoPositionView::popupTag));
        QVERIFY(popup);
        // Alpha 1.0 after the 800 ms wait shows that the popup has finished appearing, not just
        // that it exists.
        QCOMPARE(popup->alpha(), 1.0);
        QVERIFY(app.find(QStringLiteral("关闭")));
        app.screenshot(QStringLiteral("creatework_popup"));
        QVERIFY(app.tap(QStringLiteral("手机相册创建")));
        app.advance(800);
        QVERIFY(!app.findByTag(QORProSelectPhotoPositionView::popupTag));
        auto *picker = qobject_cast<KaPhotoPickerViewController *>(app.topViewController());
        QVERIFY(picker);
        QCOMPARE(picker->maximumNumberOfSelection(), LVWorkCreateTool::pickerMaximum);
        QVERIFY(picker->multipleSelection());
        QVERIFY(picker->hidesBottomBarWhenPushed());
        // The report is polled with waitFor rather than checked once, since its request need not
        // be sent by the time the picker is on top; the scanner's 30001 must not appear on this
        // path.
        QVERIFY(app.waitFor([&] { return reportedCodes(app).contains(QStringLiteral("30002")); }));
        QVERIFY(!reportedCodes(app).contains(QStringLiteral("30001")));
        Q_UNUSED(tabs);
    }

    // The same album choice reached from the works list; here the picker must keep the bottom bar,
    // the opposite of the tab-bar path.
    void theWorksListKeepsTheTabBar()
    {
        TestApp app;
        showTabBar(app);
        // The works list as the app opens it, its one-time help already seen.
        LVGlobalHelper::setUserDefaultsValue("YES", QString::fromLatin1(kIsWorkManageShowTipView));
        LVGlobalHelper::setUserDefaultsValue("YES", QString::fromLatin1(kIsShowPCManageGuideView));
        LVGlobalHelper::pushToProductionManageController(false);
        app.advance(800);
        QVERIFY(qobject_cast<QORProductionsManageController *>(app.topViewController()));
        QVERIFY(app.tap(QStringLiteral("新建作品")));
        // The popup is polled because it need not exist right after the tap on the list's button.
        QVERIFY(app.waitFor([&] { return app.findByTag(QORProSelectPhotoPositionView::popupTag) != nullptr; }));
        app.advance(800);
        QVERIFY(app.tap(QStringLiteral("手机相册创建")));
        app.advance(800);
        auto *picker = qobject_cast<KaPhotoPickerViewController *>(app.topViewController());
        QVERIFY(picker);
        QVERIFY(!picker->hidesBottomBarWhenPushed());
    }

    // The scanner must be opened with "createWork" as both its type and its emitted event, carry
    // the session's token, have isQQSimulator set and hide the tab bar, and 30001 must be
    // reported.
    void thePCScanner()
    {
        TestApp app;
        showTabBar(app);
        QVERIFY(app.tap(QStringLiteral("创建作品")));
        app.advance(800);
        QVERIFY(app.tap(QStringLiteral("电脑创建")));
        app.advance(800);
        auto *scanner = qobject_cast<SubVKTScanViewController *>(app.topViewController());
        QVERIFY(scanner);
        QCOMPARE(scanner->type(), QStringLiteral("createWork"));
        QCOMPARE(scanner->emitEvent, QStringLiteral("createWork"));
        QCOMPARE(scanner->login_token(), QString::fromLatin1(kToken));
        QVERIFY(scanner->isQQSimulator);
        QVERIFY(scanner->hidesBottomBarWhenPushed());
        QVERIFY(app.waitFor([&] { return reportedCodes(app).contains(QStringLiteral("30001")); }));
    }

    void closingStartsNothing()
    {
        TestApp app;
        showTabBar(app);
        // Taken after the tab bar has settled, so the comparison after closing proves no screen
        // was pushed.
        ViewController *before = app.topViewController();
        QVERIFY(app.tap(QStringLiteral("创建作品")));
        app.advance(800);
        QVERIFY(app.tap(QStringLiteral("关闭")));
        app.advance(800);
        QVERIFY(!app.findByTag(QORProSelectPhotoPositionView::popupTag));
        QCOMPARE(app.topViewController(), before);
        // The centre button's own report only: neither way was started.
        QVERIFY(app.waitFor([&] { return reportedCodes(app).contains(QStringLiteral("00003")); }));
        QVERIFY(!reportedCodes(app).contains(QStringLiteral("30001")));
        QVERIFY(!reportedCodes(app).contains(QStringLiteral("30002")));
    }

    void anUnknownSourceDoesNothing()
    {
        TestApp app;
        showTabBar(app);
        ViewController *before = app.topViewController();
        // The count is taken after start-up, so any report the call itself caused would raise it.
        const int reports = int(reportedCodes(app).size());
        auto tool = LVWorkCreateTool::create();
        // With the value 2 this call must neither push a screen nor send a report.
        tool->createWork(2);
        app.advance(800);
        QCOMPARE(app.topViewController(), before);
        QCOMPARE(int(reportedCodes(app).size()), reports);
    }

    void finishingThePickerOpensTheArrangingScreen_data()
    {
        // The zero row checks that finishing with nothing chosen opens nothing.
        QTest::addColumn<int>("chosen");
        QTest::newRow("two photos") << 2;
        QTest::newRow("no photo") << 0;
    }
    void finishingThePickerOpensTheArrangingScreen()
    {
        QFETCH(int, chosen);
        TestApp app;
        PhotoLibrary::shared().setAuthorizationStatus(PhotoLibrary::AuthorizationStatus::Authorized);
        showTabBar(app);
        // Opens the picker directly, without the popup, which both picker tests rely on.
        LVWorkCreateTool::createWorkWithPopupTag(2, true);
        app.advance(800);
        auto *picker = qobject_cast<KaPhotoPickerViewController *>(app.topViewController());
        QVERIFY(picker);
        QList<PhotoAsset> assets;
        // Takes the first `chosen` distinct photos over all albums; the contains check skips a
        // photo met again in another album, so the selection holds no duplicates.
        for (const PhotoAlbum &album : PhotoLibrary::shared().albums())
            for (const PhotoAsset &asset : album.assets(PhotoAssetFilter::AllPhotos))
                if (assets.size() < chosen && !assets.contains(asset))
                    assets.append(asset);
        // The library must hold at least `chosen` distinct photos, or the test stops here instead
        // of running with a shorter selection.
        QCOMPARE(assets.size(), chosen);
        picker->setIndexPathsForSelectedItems(assets);
        QVERIFY(app.tap(picker->okBtn()));
        app.advance(800);
        // Cast before the branch; with zero photos the result is unused and the check is that the
        // picker is still on top.
        auto *arranging = qobject_cast<QOREditSelectedCloudPhotoController *>(app.topViewController());
        if (chosen == 0) {
            QCOMPARE(app.topViewController(), picker);
            return;
        }
        QVERIFY(arranging);
        // The literal 2 holds only because the zero row has already returned.
        QCOMPARE(arranging->models().size(), 2);
        QCOMPARE(arranging->models().at(0)->asset, assets.at(0));
        QCOMPARE(arranging->models().at(1)->asset, assets.at(1));
        QCOMPARE(arranging->indexPathFromSelectedItems, assets);
    }

    // Two quick taps on "完成" open one arranging screen.
    void theFinishOfThePickerOpensOneScreen()
    {
        TestApp app;
        PhotoLibrary::shared().setAuthorizationStatus(PhotoLibrary::AuthorizationStatus::Authorized);
        showTabBar(app);
        LVWorkCreateTool::createWorkWithPopupTag(2, true);
        app.advance(800);
        auto *picker = qobject_cast<KaPhotoPickerViewController *>(app.topViewController());
        QVERIFY(picker);
        QList<PhotoAsset> assets;
        for (const PhotoAlbum &album : PhotoLibrary::shared().albums())
            for (const PhotoAsset &asset : album.assets(PhotoAssetFilter::AllPhotos))
                if (assets.size() < 2 && !assets.contains(asset))
                    assets.append(asset);
        QCOMPARE(assets.size(), 2);
        // The selection is set directly, so the test depends on the photos and not on taps in the
        // grid.
        picker->setIndexPathsForSelectedItems(assets);
        // Captured before tapping: once a screen is pushed the picker is no longer on top, and
        // counting over the whole stack also catches a second arranging screen hidden under the
        // first.
        NavigationController *navigation = picker->navigationController();
        const QPoint at = picker->okBtn()->mapTo(app.window(), picker->okBtn()->rect().center());
        // Two press-release pairs 50 ms apart, far sooner than the 800 ms the other tests allow
        // for a push.
        app.press(at);
        app.release(at);
        app.advance(50);
        app.press(at);
        app.release(at);
        app.advance(1500);
        int arranging = 0;
        for (ViewController *screen : navigation->viewControllers())
            arranging += qobject_cast<QOREditSelectedCloudPhotoController *>(screen) ? 1 : 0;
        QCOMPARE(arranging, 1);
        QVERIFY(qobject_cast<QOREditSelectedCloudPhotoController *>(app.topViewController()));
    }

    void theGuideOpensThePopup()
    {
        TestApp app;
        LVUserSession::addUserWithInformation({{"token", kToken}, {"id", 10001}});
        auto *guide = new LVCreateWorkGuideController;
        app.setRoot(new TKNavigationController(guide));
        app.advance(300);
        QCOMPARE(guide->title(), QStringLiteral("生成作品"));
        QVERIFY(app.find(QStringLiteral("生成作品并分享给客户")));
        QVERIFY(guide->imageView()->hasImage());
        // The 375-wide window less a 15 margin on each side gives 345; 345 / 1.725 = 200, so the
        // image is (15, 50, 345, 200).
        const int side = 375 - 30;
        QCOMPARE(guide->imageView()->geometry(), QRect(15, 50, side, int(std::lround(side / 1.725))));
        // QRect::bottom() is 50 + 200 - 1 = 249, so the bottom view must start at 250, directly
        // below the image.
        QCOMPARE(guide->bottomView()->y(), guide->imageView()->geometry().bottom() + 1);
        app.screenshot(QStringLiteral("creatework_guide"));
        // The guide's button opens the same popup, and the album choice from it must hide the
        // bottom bar.
        QVERIFY(app.tap(QStringLiteral("试着开始制作吧")));
        app.advance(800);
        QVERIFY(app.findByTag(QORProSelectPhotoPositionView::popupTag));
        QVERIFY(app.tap(QStringLiteral("手机相册创建")));
        app.advance(800);
        auto *picker = qobject_cast<KaPhotoPickerViewController *>(app.topViewController());
        QVERIFY(picker && picker->hidesBottomBarWhenPushed());
    }

    void theWatermarkScreen()
    {
        TestApp app;
        ViewController *screen = Storyboard::instantiate(QStringLiteral("ProductionsManage"),
                                                         QStringLiteral("LVWaterMarkViewController"));
        // The cast proves the storyboard identifier builds that class, before the title is
        // checked.
        QVERIFY(qobject_cast<LVWaterMarkViewController *>(screen));
        app.setRoot(new TKNavigationController(screen));
        app.processEvents();
        QCOMPARE(screen->title(), QStringLiteral("水印签名"));
    }
};

// QTEST_MAIN runs each private slot as a test; the moc include is required because the Q_OBJECT
// class is declared in this source file.
QTEST_MAIN(TestCreateWorkEntry)
#include "tst_createworkentry.moc"
