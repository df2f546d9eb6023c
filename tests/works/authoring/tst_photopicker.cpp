// The phone-library picker driven as a person would: albums in their order, the grid newest first without videos,
// ticking in order up to the maximum, single selection, "完成" and "取消", the album list, and refused access.
#include "frame/LVViewController.h"
#include "platform/application.h"
#include "platform/hud.h"
#include "platform/navigationcontroller.h"
#include "platform/notificationcenter.h"
#include "platform/window.h"
#include "manualanimations.h"
#include "testapp.h"
#include "uploadfixture.h"
#include "works/authoring/KaPhotoPickerViewController.h"
#include "works/authoring/QORAlbumDataStorage.h"
#include "works/authoring/QORCreateProStorage.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <QPushButton>

using namespace uploadfixture;

namespace {

// Delegate that keeps what the picker reports, for the tests to check afterward.
struct Recorder : KaPhotoPickerProtocol
{
    // An optional, so "not called yet" (no value) differs from "called with nothing" (an empty
    // list); finishWithNothingHandsOverNothing relies on that.
    std::optional<QList<PhotoAsset>> chosen;
    // The storage's selected models at the moment of the callback, or an empty list when the
    // picker has no storage.
    QList<QORCloudPhotoCellModelPtr> models;
    // Whether the spinner was still showing when the assets were handed over.
    bool spinnerWhenChosen = false;
    int maximum = 0;
    int cancelled = 0;
    int minimum = 0;

    void photoPickerDidSelectAssets(KaPhotoPickerViewController *picker, const QList<PhotoAsset> &assets) override
    {
        chosen = assets;
        models = picker->storage() ? picker->storage()->selectedPhoto() : QList<QORCloudPhotoCellModelPtr>();
        spinnerWhenChosen = HUD::isSpinning();
    }
    void photoPickerDidMaximum(KaPhotoPickerViewController *) override { ++maximum; }
    void photoPickerDidCancel(KaPhotoPickerViewController *) override { ++cancelled; }
    void photoPickerDidMinimum(KaPhotoPickerViewController *) override { ++minimum; }
};

// A library of small pictures: the camera roll of 12 photos and a video, a photo stream, a travel album, an album of
// favourites that holds photos of the camera roll and of the travel album, and an empty album.
class Library
{
public:
    Library()
    {
        QDir root(m_dir.path());
        for (const char *folder : {"camera", "stream", "travel", "favourites", "empty"})
            root.mkpath(QString::fromLatin1(folder));
        QFile manifest(root.filePath("library.json"));
        manifest.open(QIODevice::WriteOnly);
        // Albums are listed out of the order the picker must show; albumsAndPhotosInTheirOrder
        // expects the camera roll first and the empty album left out.
        manifest.write(R"({"albums": [
            {"folder": "travel", "kind": "album", "name": "旅行"},
            {"folder": "favourites", "kind": "album", "name": "精选",
             "photos": ["camera/IMG_0003.jpg", "travel/DSC_0101.jpg"]},
            {"folder": "stream", "kind": "photoStream", "name": "我的照片流"},
            {"folder": "camera", "kind": "savedPhotos", "name": "相机胶卷"},
            {"folder": "empty", "kind": "album", "name": "空相册"}]})");
        manifest.close();
        const QColor colours[] = {QColor(246, 98, 72), QColor(60, 120, 200), QColor(90, 170, 90),
                                  QColor(200, 180, 60), QColor(150, 90, 190), QColor(60, 170, 170)};
        // Writes IMG_0001 to IMG_0012; odd numbers are 120x90 and even ones 90x120, and number 7
        // takes colours[7 % 6] = colours[1].
        for (int i = 1; i <= 12; ++i)
            writeJpeg(root.filePath(QStringLiteral("camera/IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'))),
                      picture(i % 2 ? QSize(120, 90) : QSize(90, 120), colours[i % 6]));
        // A file with no image content; the grid must leave it out.
        QFile video(root.filePath("camera/CLIP_0013.MOV"));
        video.open(QIODevice::WriteOnly);
        video.write("movie");
        video.close();
        // Writes stream/IMG_0201 and IMG_0202 and travel/DSC_0101 and DSC_0102; the width 2 pads 1
        // to "01".
        for (int i = 1; i <= 2; ++i) {
            writeJpeg(root.filePath(QStringLiteral("stream/IMG_02%1.jpg").arg(i, 2, 10, QLatin1Char('0'))),
                      picture(QSize(100, 100), colours[(i + 2) % 6]));
            writeJpeg(root.filePath(QStringLiteral("travel/DSC_01%1.jpg").arg(i, 2, 10, QLatin1Char('0'))),
                      picture(QSize(160, 90), colours[(i + 4) % 6]));
        }
        // The library is shared across tests, so the destructor clears its root and restores
        // access, which refusedAccess sets to Denied.
        PhotoLibrary::shared().setRootPath(m_dir.path());
    }
    ~Library()
    {
        PhotoLibrary::shared().setRootPath(QString());
        PhotoLibrary::shared().setAuthorizationStatus(PhotoLibrary::AuthorizationStatus::Authorized);
    }

private:
    // Members are destroyed after the destructor body, so the root path is cleared before this
    // folder is removed.
    QTemporaryDir m_dir;
};

struct Opened
{
    KaPhotoPickerViewController *picker = nullptr;
    NavigationController *navigation = nullptr;
    // Each opening gets its own recorder, so callback counts never carry over between tests.
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

// Pushes a picker like the create-a-work entry does, and waits for its first album.
Opened openPicker(TestApp &app, qint64 maximum, bool multiple = true, bool waitForPhotos = true)
{
    Opened opened;
    auto *home = new LVViewController;
    home->setTitle(QStringLiteral("作品管理"));
    opened.navigation = new NavigationController(home);
    app.setRoot(opened.navigation);
    opened.picker = new KaPhotoPickerViewController;
    opened.picker->setMultipleSelection(multiple);
    opened.picker->setMaximumNumberOfSelection(maximum);
    // Hides the empty album from the album list.
    opened.picker->setShowEmptyGroups(false);
    opened.picker->setDelegate(opened.recorder);
    opened.navigation->pushViewController(opened.picker, false);
    app.processEvents();
    // refusedAccess skips this wait, since its grid stays empty; the result of the wait is not
    // checked here.
    if (waitForPhotos)
        app.waitFor([&] { return !opened.picker->photoListView()->assets().isEmpty(); });
    return opened;
}

KaPhotoListCell *cellAt(KaPhotoPickerViewController *picker, int item)
{
    KaPhotoListView *grid = picker->photoListView();
    // Scrolls without animation and processes events, so the cell is laid out before it is asked
    // for; returns null if the item has no cell of that type.
    grid->scrollToItemAtIndexPath(IndexPath(0, item), CollectionView::ScrollPositionNone, false);
    QCoreApplication::processEvents();
    return qobject_cast<KaPhotoListCell *>(grid->cellForItemAtIndexPath(IndexPath(0, item)));
}

bool tapPhoto(TestApp &app, KaPhotoPickerViewController *picker, int item)
{
    KaPhotoListCell *cell = cellAt(picker, item);
    // Taps the photo view inside the cell, not the cell itself; returns false when there is no
    // cell.
    return cell && app.tap(cell->tapAssetView());
}

int itemOf(KaPhotoPickerViewController *picker, const QString &fileName)
{
    const QList<PhotoAsset> assets = picker->photoListView()->assets();
    for (int i = 0; i < assets.size(); ++i)
        if (assets[i].fileName() == fileName)
            return i;
    // -1 when the current album has no file of that name.
    return -1;
}

QString counter(TestApp &app)
{
    auto *label = qobject_cast<QLabel *>(app.findByTag(KaPhotoPickerViewController::counterTag));
    // Empty when no label carries the counter tag.
    return label ? label->text() : QString();
}

QStringList fileNames(const QList<PhotoAsset> &assets)
{
    QStringList names;
    for (const PhotoAsset &asset : assets)
        names.append(asset.fileName());
    return names;
}

} // namespace

class TestPhotoPicker : public QObject
{
    Q_OBJECT

private slots:
    void albumsAndPhotosInTheirOrder()
    {
        Library library;
        TestApp app;
        // A maximum of 10000 never limits these tests.
        Opened opened = openPicker(app, 10000);
        KaPhotoPickerViewController *picker = opened.picker;
        QStringList albums;
        for (const PhotoAlbum &album : picker->photoGroupView()->groups())
            albums.append(album.name());
        // Camera roll, photo stream, travel and favourites, whatever the manifest order; the empty
        // album is left out.
        QCOMPARE(albums, (QStringList{"相机胶卷", "我的照片流", "旅行", "精选"}));
        QCOMPARE(picker->titleLabel()->text(), QStringLiteral("相机胶卷"));
        const QStringList shown = fileNames(picker->photoListView()->assets());
        QCOMPARE(shown.size(), 12);
        // Newest first: IMG_0012 heads the grid and IMG_0001 ends it.
        QCOMPARE(shown.first(), QStringLiteral("IMG_0012.jpg"));
        QCOMPARE(shown.last(), QStringLiteral("IMG_0001.jpg"));
        QVERIFY(!shown.contains(QStringLiteral("CLIP_0013.MOV")));
        QCOMPARE(counter(app), QStringLiteral("0"));
        // While the picker is shown, the bar is hidden.
        QVERIFY(opened.navigation->isNavigationBarHidden());
    }

    void finishHandsOverTheTappingOrder()
    {
        Library library;
        TestApp app;
        Opened opened = openPicker(app, 10000);
        KaPhotoPickerViewController *picker = opened.picker;
        const auto existing = QORCloudPhotoCellModel::initWithImageURLString("http://x/old.jpg", false);
        // An earlier image in the storage; after finishing, the three new models are expected in
        // front of it.
        picker->dataStorage()->contentImages = {existing};
        const QStringList order{"IMG_0003.jpg", "IMG_0001.jpg", "IMG_0002.jpg"};   // C, A, B
        for (const QString &name : order)
            QVERIFY(tapPhoto(app, picker, itemOf(picker, name)));
        QCOMPARE(counter(app), QStringLiteral("3"));
        QVERIFY(cellAt(picker, itemOf(picker, "IMG_0003.jpg"))->tapAssetView()->selected());
        // Scrolls back to the top before the screenshot.
        cellAt(picker, 0);
        app.screenshot(QStringLiteral("photopicker_grid_ticked"));

        QVERIFY(app.tap(QStringLiteral("完成")));
        // Right after "完成" the spinner shows and nothing has been handed over yet; the handover
        // comes once 300 ms have passed.
        QVERIFY(HUD::isSpinning());
        QVERIFY(!opened.recorder->chosen);
        app.advance(300);
        QVERIFY(opened.recorder->chosen.has_value());
        QCOMPARE(fileNames(*opened.recorder->chosen), order);
        QCOMPARE(opened.recorder->models.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(opened.recorder->models[i]->asset.fileName(), order[i]);
            // Models are handed over unticked, in tapping order.
            QVERIFY(!opened.recorder->models[i]->selected);
        }
        const auto content = picker->dataStorage()->contentImages;
        QCOMPARE(content.size(), 4);
        QCOMPARE(content.first(), opened.recorder->models.first());
        QCOMPARE(content.last(), existing);
    }

    void finishWithNothingHandsOverNothing()
    {
        Library library;
        TestApp app;
        Opened opened = openPicker(app, 10000);
        QVERIFY(app.tap(QStringLiteral("完成")));
        // With nothing ticked, no spinner shows, but the delegate is still called with an empty
        // list.
        QVERIFY(!HUD::isSpinning());
        app.advance(300);
        QVERIFY(opened.recorder->chosen.has_value());
        QVERIFY(opened.recorder->chosen->isEmpty());
        QVERIFY(opened.recorder->models.isEmpty());
    }

    void theMaximumRefusesWithoutAMessage()
    {
        Library library;
        TestApp app;
        Opened opened = openPicker(app, 10);
        KaPhotoPickerViewController *picker = opened.picker;
        for (int i = 0; i < 10; ++i)
            QVERIFY(tapPhoto(app, picker, i));
        QCOMPARE(counter(app), QStringLiteral("10"));
        // The eleventh tap lands on a cell but changes nothing: the delegate hears of the maximum
        // once and no toast appears.
        QVERIFY(tapPhoto(app, picker, 10));
        QCOMPARE(counter(app), QStringLiteral("10"));
        QVERIFY(!cellAt(picker, 10)->tapAssetView()->selected());
        QCOMPARE(opened.recorder->maximum, 1);
        QCOMPARE(picker->indexPathsForSelectedItems().size(), 10);
        QVERIFY(app.toast().isEmpty());
        // Unticking still works at the limit.
        QVERIFY(tapPhoto(app, picker, 4));   // a ticked photo still unticks
        QCOMPARE(counter(app), QStringLiteral("9"));
        QVERIFY(!cellAt(picker, 4)->tapAssetView()->selected());
    }

    // The photo takes the tap over its cell: a screen reader finds it by its name and ticks and unticks it as a finger
    // does; the cell around it offers no press of its own, as a finger cannot reach it past the photo.
    void aScreenReaderTicksAPhoto()
    {
        Library library;
        TestApp app;
        Opened opened = openPicker(app, 10000);
        KaPhotoPickerViewController *picker = opened.picker;
        KaPhotoListCell *cell = cellAt(picker, itemOf(picker, "IMG_0003.jpg"));
        QVERIFY(cell);
        QAccessibleInterface *row = QAccessible::queryAccessibleInterface(cell);
        // The cell itself offers no press action to a screen reader.
        QVERIFY(!row->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));

        QWidget *photo = app.readerFind(QStringLiteral("IMG_0003.jpg"));
        QCOMPARE(photo, cell->tapAssetView());
        QVERIFY(app.readerPress(photo));
        QVERIFY(cell->tapAssetView()->selected());
        QCOMPARE(counter(app), QStringLiteral("1"));
        // Lets the tap ripple finish before the screenshot.
        app.advance(KaTapAssetView::rippleMs);
        app.screenshot(QStringLiteral("photopicker_reader_ticked"));
        QVERIFY(app.readerPress(photo));
        QVERIFY(!cell->tapAssetView()->selected());
        QCOMPARE(counter(app), QStringLiteral("0"));
    }

    void singleSelectionReplaces()
    {
        Library library;
        TestApp app;
        Opened opened = openPicker(app, 2, false);
        KaPhotoPickerViewController *picker = opened.picker;
        QVERIFY(tapPhoto(app, picker, 0));
        QCOMPARE(counter(app), QStringLiteral("1"));
        // Item 5 is IMG_0007, since the grid counts down from IMG_0012 at item 0.
        QVERIFY(tapPhoto(app, picker, 5));
        QCOMPARE(counter(app), QStringLiteral("1"));
        QVERIFY(!cellAt(picker, 0)->tapAssetView()->selected());
        QVERIFY(cellAt(picker, 5)->tapAssetView()->selected());
        // The selected items are passed to fileNames, so they come back as assets.
        QCOMPARE(fileNames(picker->indexPathsForSelectedItems()), QStringList{"IMG_0007.jpg"});
    }

    void aTickShowsInEveryAlbumThatHoldsThePhoto()
    {
        Library library;
        TestApp app;
        Opened opened = openPicker(app, 10000);
        KaPhotoPickerViewController *picker = opened.picker;
        QVERIFY(tapPhoto(app, picker, itemOf(picker, "IMG_0003.jpg")));

        QVERIFY(app.tap(QStringLiteral("选择相册")));
        QVERIFY(picker->isGroupViewShowing());
        QVERIFY(picker->bgMaskView()->isVisible());
        // The album list opens just below the bar.
        QCOMPARE(picker->photoGroupView()->y(), KaPhotoPickerViewController::barHeight);
        app.screenshot(QStringLiteral("photopicker_album_list"));
        // Row 3 is the favourites album, after camera roll, stream and travel.
        TableViewCell *favourites = picker->photoGroupView()->cellForRowAtIndexPath(IndexPath(0, 3));
        QVERIFY(favourites);
        // The row is named with its photo count in brackets.
        QCOMPARE(favourites->accessibleName(), QStringLiteral("精选(2)"));
        QVERIFY(app.tap(favourites));
        app.processEvents();
        QVERIFY(!picker->isGroupViewShowing());
        QVERIFY(!picker->bgMaskView()->isVisible());
        QCOMPARE(picker->titleLabel()->text(), QStringLiteral("精选"));
        // The travel photo comes before IMG_0003, the reverse of the manifest's order.
        QCOMPARE(fileNames(picker->photoListView()->assets()), (QStringList{"DSC_0101.jpg", "IMG_0003.jpg"}));
        // The same asset shows as ticked in this album, and the counter stays at 1.
        QVERIFY(cellAt(picker, 1)->tapAssetView()->selected());
        QVERIFY(!cellAt(picker, 0)->tapAssetView()->selected());
        QCOMPARE(counter(app), QStringLiteral("1"));
    }

    void theMaskClosesTheAlbumList()
    {
        Library library;
        TestApp app;
        Opened opened = openPicker(app, 10000);
        QVERIFY(app.tap(QStringLiteral("选择相册")));
        QVERIFY(opened.picker->isGroupViewShowing());
        // A point below the album list lands on the mask behind it.
        app.press(QPoint(187, 600));
        app.release(QPoint(187, 600));
        QVERIFY(!opened.picker->isGroupViewShowing());
        QVERIFY(!opened.picker->photoGroupView()->isVisible());
        QCOMPARE(opened.picker->titleLabel()->text(), QStringLiteral("相机胶卷"));
    }

    // A tap while the album list slides away, after a tap on the mask, reaches nothing (here: the title, which would
    // open the list again); once the list is gone, taps work.
    void aTapWhileTheAlbumListGoesReachesNothing()
    {
        Library library;
        TestApp app;
        Opened opened = openPicker(app, 10000);
        {
            // Animations are stepped by hand in this block; stepping to 1000 ms completes the
            // opening.
            ManualAnimations opening;
            QVERIFY(app.tap(QStringLiteral("选择相册")));
            opening.step(0);
            opening.step(1000);
            QVERIFY(opened.picker->isGroupViewShowing());
        }
        ManualAnimations closing;
        app.press(QPoint(187, 600));
        app.release(QPoint(187, 600));
        closing.step(0);
        // 50 ms into the close, the list already reports it is not showing, yet the screen is
        // still changing, and a tap on the title must not reopen it.
        closing.step(50);
        QVERIFY(!opened.picker->isGroupViewShowing());
        QVERIFY(ScreenChanges::isChanging());
        QVERIFY(app.tap(QStringLiteral("选择相册")));
        QVERIFY(!opened.picker->isGroupViewShowing());
        closing.step(1000);
        QVERIFY(!ScreenChanges::isChanging());
        QVERIFY(app.tap(QStringLiteral("选择相册")));
        QVERIFY(opened.picker->isGroupViewShowing());
    }

    void refusedAccess()
    {
        Library library;
        PhotoLibrary::shared().setAuthorizationStatus(PhotoLibrary::AuthorizationStatus::Denied);
        // Opened URLs are recorded instead of opened, so the settings URL can be checked.
        Application::shared()->setRecordsOpenedURLs(true);
        Application::shared()->clearOpenedURLs();
        TestApp app;
        int posted = 0;
        QObject watcher;
        // The picker must post "NotAllowedPhoto" exactly once.
        NotificationCenter::defaultCenter().addObserver(&watcher, QStringLiteral("NotAllowedPhoto"),
                                                        [&](const Notification &) { ++posted; });
        Opened opened = openPicker(app, 10000, true, false);
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        QCOMPARE(posted, 1);
        KaPhotoPickerViewController *picker = opened.picker;
        QVERIFY(picker->isNotAllowed());
        QCOMPARE(picker->titleLabel()->text(), QStringLiteral("无权限访问相册"));
        QVERIFY(!picker->okBtn()->isVisible());
        QVERIFY(!picker->selectTip()->isVisible());
        QVERIFY(picker->photoListView()->assets().isEmpty());
        AlertController *alert = app.alert();
        QCOMPARE(alert->alertTitle(), QStringLiteral("提示"));
        QCOMPARE(alert->message(), QStringLiteral("请在“设置”-“隐私”-“照片”中允许访问照片"));
        app.screenshot(QStringLiteral("photopicker_access_refused"));
        QVERIFY(alert->tapAction(QStringLiteral("前往")));
        app.processEvents();
        // "前往" opens the settings URL exactly once.
        QCOMPARE(Application::shared()->openedURLs(), QList<QUrl>{Application::openSettingsURL()});

        // The album title does nothing now; "取消" still leaves.
        QVERIFY(app.tap(QStringLiteral("选择相册")));
        QVERIFY(!picker->isGroupViewShowing());
        QCOMPARE(picker->titleLabel()->text(), QStringLiteral("无权限访问相册"));
        QVERIFY(app.tap(QStringLiteral("取消")));
        QVERIFY(app.waitFor([&] { return opened.navigation->viewControllers().size() == 1; }));
        // Only URL recording is reset here; the Library destructor restores access.
        Application::shared()->setRecordsOpenedURLs(false);
    }

    void cancelPopsOrDismisses()
    {
        // One library serves both blocks, and each block has its own app.
        Library library;
        {
            TestApp app;
            Opened opened = openPicker(app, 10000);
            QVERIFY(app.tap(QStringLiteral("取消")));
            QVERIFY(app.waitFor([&] { return opened.navigation->viewControllers().size() == 1; }));
            QCOMPARE(opened.recorder->cancelled, 1);
            // Leaving a pushed picker shows the bar again.
            QVERIFY(!opened.navigation->isNavigationBarHidden());
        }
        {
            TestApp app;
            auto *home = new LVViewController;
            app.setRoot(home);
            auto *picker = new KaPhotoPickerViewController;
            auto recorder = std::make_shared<Recorder>();
            picker->setDelegate(recorder);
            // Here the picker is the root of a presented navigation, so cancel dismisses it
            // instead of popping it.
            auto *navigation = new NavigationController(picker);
            home->presentViewController(navigation, false);
            app.processEvents();
            QCOMPARE(home->presentedViewController(), navigation);
            QVERIFY(app.tap(QStringLiteral("取消")));
            QVERIFY(app.waitFor([&] { return home->presentedViewController() == nullptr; }));
            QCOMPARE(recorder->cancelled, 1);
        }
    }
};

QTEST_MAIN(TestPhotoPicker)
#include "tst_photopicker.moc"
