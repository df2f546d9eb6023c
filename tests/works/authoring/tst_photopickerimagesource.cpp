// The photo library of the system image picker: the application's library picker for one photo.
#include "platform/imagepicker.h"
#include "platform/photolibrary.h"
#include "testapp.h"
#include "uploadfixture.h"
#include "works/authoring/KaPhotoListView.h"
#include "works/authoring/KaPhotoPickerViewController.h"

namespace {

// Delegate double that keeps the last image handed to the finish callback and whether cancel was
// called; the tests read both fields after driving the picker through the UI.
class Recorder : public ImagePickerControllerDelegate
{
public:
    void imagePickerDidFinishPicking(ImagePickerController *, const QImage &image) override { picked = image; }
    void imagePickerDidCancel(ImagePickerController *) override { cancelled = true; }
    // Stays null until the finish callback runs, so the tests use isNull() as "nothing picked
    // yet".
    QImage picked;
    bool cancelled = false;
};

} // namespace

// Drives the system image picker in photo-library mode through taps, as a user would, and checks
// what reaches the delegate.
class TestPhotoPickerImageSource : public QObject
{
    Q_OBJECT

private slots:
    // Resets the shared library root after each test, because the QTemporaryDir it points at is
    // deleted when the test returns.
    void cleanup() { PhotoLibrary::shared().setRootPath(QString()); }

    // The library holds a 2400x1600 and a 300x200 photo, and the test picks the large one. The
    // result must be scaled to width 1800 with the same 3:2 ratio: 2400 → 1800 is a factor of
    // 0.75, so 1600 → 1200.
    void onePhotoComesBackNoWiderThanAnUpload()
    {
        TestApp app;
        QTemporaryDir dir;
        uploadfixture::makeLibrary(dir.path(), {QSize(2400, 1600), QSize(300, 200)});
        PhotoLibrary::shared().setRootPath(dir.path());
        Recorder recorder;
        auto *home = new ViewController;
        app.setRoot(home);
        auto *picker = new ImagePickerController(ImagePickerController::SourceType::PhotoLibrary);
        picker->setDelegate(&recorder);
        home->presentViewController(picker, false);
        // Lets the presentation finish so that topViewController() returns the library screen and
        // not an intermediate controller.
        app.advance(400);
        auto *library = qobject_cast<KaPhotoPickerViewController *>(picker->topViewController());
        QVERIFY(library);
        // The library is opened for exactly one photo.
        QCOMPARE(library->maximumNumberOfSelection(), qint64(1));
        // Assets load asynchronously, so the test polls until both fixture photos are listed.
        QVERIFY(app.waitFor([&] { return library->photoListView()->assets().size() == 2; }));
        app.screenshot(QStringLiteral("platform_library_picker"));
        // The newest photo comes first in the grid; the large one is the older.
        KaPhotoListView *grid = library->photoListView();
        // Stays -1 if no asset has that file name, and the QVERIFY below then fails before an
        // invalid index is used.
        int item = -1;
        for (int i = 0; i < grid->assets().size(); ++i)
            if (grid->assets().at(i).fileName() == QStringLiteral("IMG_0001.jpg"))
                item = i;
        QVERIFY(item >= 0);
        auto *cell = qobject_cast<KaPhotoListCell *>(grid->cellForItemAtIndexPath(IndexPath(0, item)));
        QVERIFY(cell);
        QVERIFY(app.tap(cell->tapAssetView()));
        QVERIFY(app.tap(library->okBtn()));
        // The image is delivered after the OK tap returns, so each poll also moves the app clock
        // on by 100 ms until the delegate holds it.
        QVERIFY(app.waitFor([&] {
            app.advance(100);
            return !recorder.picked.isNull();
        }));
        // The worked scaling from the test's opening comment: 2400x1600 times 0.75.
        QCOMPARE(recorder.picked.size(), QSize(1800, 1200));
    }

    // No library root is set here; the cancel button works even when there is nothing to list.
    void cancellingTheLibrary()
    {
        TestApp app;
        Recorder recorder;
        auto *home = new ViewController;
        app.setRoot(home);
        auto *picker = new ImagePickerController(ImagePickerController::SourceType::PhotoLibrary);
        picker->setDelegate(&recorder);
        home->presentViewController(picker, false);
        app.advance(400);
        // Tapping the button labelled 取消 (Cancel) must call imagePickerDidCancel before tap()
        // returns, since the flag is checked without advancing the clock.
        QVERIFY(app.tap(QStringLiteral("取消")));
        QVERIFY(recorder.cancelled);
        // A cancel must not also deliver an image.
        QVERIFY(recorder.picked.isNull());
    }
};

QTEST_MAIN(TestPhotoPickerImageSource)
#include "tst_photopickerimagesource.moc"
