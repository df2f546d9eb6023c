// The system image picker's camera source and its availability, the crop screen, and the switch.
#include "platform/appconfig.h"
#include "platform/cropviewcontroller.h"
#include "platform/imagepicker.h"
#include "platform/switch.h"
#include "testapp.h"
#include "uploadfixture.h"

#include <QSignalSpy>

namespace {

// Stands in for both delegates and records only the last result of each kind. Both cancel
// callbacks set the same `cancelled` flag, so a test that cancels after cropping cannot tell which
// controller reported it.
class Recorder : public ImagePickerControllerDelegate, public CropViewControllerDelegate
{
public:
    void imagePickerDidFinishPicking(ImagePickerController *, const QImage &image) override { picked = image; }
    void imagePickerDidCancel(ImagePickerController *) override { cancelled = true; }
    void cropViewControllerDidCrop(CropViewController *, const QImage &image) override { cropped = image; }
    void cropViewControllerDidCancel(CropViewController *) override { cancelled = true; }
    QImage picked;
    QImage cropped;
    bool cancelled = false;
};

// Takes a copy of the current configuration, changes only the camera source and installs it as an
// override. An empty source counts as no camera: the availability row with "" expects false.
void useCamera(const QString &source)
{
    AppConfig config = AppConfig::current();
    config.cameraSource = source;
    AppConfig::override(config);
}

// Gives the presented controller a fresh root to sit on and presents it without animation. It then
// advances the test clock 400 ms so the presentation has settled before any tap or screenshot.
ViewController *showOver(TestApp &app, ViewController *presented)
{
    auto *home = new ViewController;
    app.setRoot(home);
    home->presentViewController(presented, false);
    app.advance(400);
    return home;
}

} // namespace

class TestImagePicker : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function. Reloading drops the override set by `useCamera`, so one
    // test's camera source never reaches the next.
    void cleanup() { AppConfig::reload(); }

    void availability_data()
    {
        QTest::addColumn<QString>("camera");
        QTest::addColumn<bool>("available");
        QTest::newRow("no camera configured") << "" << false;
        QTest::newRow("a camera picture") << "/tmp/frame.jpg" << true;
    }

    void availability()
    {
        QFETCH(QString, camera);
        QFETCH(bool, available);
        TestApp app;
        useCamera(camera);
        // The source-type check and the rear-device check both follow the configured camera, while
        // the photo library stays available in both rows.
        QCOMPARE(ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::Camera), available);
        QCOMPARE(ImagePickerController::isCameraDeviceAvailable(ImagePickerController::CameraDevice::Rear), available);
        QVERIFY(ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::PhotoLibrary));
        // The override inverts the expected answer whatever the configuration says. It is static
        // state, so it is reset to nullopt before the test returns.
        ImagePickerController::setCameraAvailableOverride(!available);
        QCOMPARE(ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::Camera), !available);
        ImagePickerController::setCameraAvailableOverride(std::nullopt);
    }

    void theShutterTakesTheCamerasPicture()
    {
        TestApp app;
        QTemporaryDir dir;
        const QString frame = dir.filePath(QStringLiteral("frame.jpg"));
        QVERIFY(uploadfixture::writeJpeg(frame, uploadfixture::picture(QSize(640, 480), QColor(60, 120, 200))));
        useCamera(frame);
        Recorder recorder;
        auto *picker = new ImagePickerController(ImagePickerController::SourceType::Camera);
        picker->setDelegate(&recorder);
        showOver(app, picker);
        app.advance(300);
        app.screenshot(QStringLiteral("platform_camera_picker"));
        QVERIFY(app.tap(QStringLiteral("拍照")));
        // The picked image keeps the size of the JPEG that was written as the camera's frame.
        QCOMPARE(recorder.picked.size(), QSize(640, 480));
        // A second shutter press hands nothing more.
        recorder.picked = QImage();
        app.tap(QStringLiteral("拍照"));
        QVERIFY(recorder.picked.isNull());
    }

    void cancellingTheCamera()
    {
        TestApp app;
        useCamera(QString());
        Recorder recorder;
        auto *picker = new ImagePickerController(ImagePickerController::SourceType::Camera);
        picker->setDelegate(&recorder);
        showOver(app, picker);
        // Without frames the shutter takes nothing.
        app.tap(QStringLiteral("拍照"));
        QVERIFY(recorder.picked.isNull());
        QVERIFY(app.tap(QStringLiteral("取消")));
        QVERIFY(recorder.cancelled);
    }

    // The rectangle is the frame's area in content points, scaled by picture size over content
    // size and cut to the picture. For example, in the zoomed row 345 / 690 × 1200 = 600 for both
    // x and width. In the square row 172.5 / 690 × 1600 = 400 for x, and 345 / 690 × 1600 = 800
    // for width.
    void cropRect_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSizeF>("content");
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<QSizeF>("frame");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("untouched free crop is the whole picture")
            << QSize(1200, 900) << QSizeF(345, 258.75) << QPointF(0, 0) << QSizeF(345, 258.75)
            << QRect(0, 0, 1200, 900);
        QTest::newRow("zoomed twice, bottom-right quarter")
            << QSize(1200, 900) << QSizeF(690, 517.5) << QPointF(345, 258.75) << QSizeF(345, 258.75)
            << QRect(600, 450, 600, 450);
        QTest::newRow("square over a wide picture, centred")
            << QSize(1600, 800) << QSizeF(690, 345) << QPointF(172.5, 0) << QSizeF(345, 345)
            << QRect(400, 0, 800, 800);
        // Offset 50 plus frame width 100 reaches 150 on a 100-point picture, so the width is cut
        // to 50.
        QTest::newRow("frame beyond the picture is cut to it")
            << QSize(100, 100) << QSizeF(100, 100) << QPointF(50, 50) << QSizeF(100, 100)
            << QRect(50, 50, 50, 50);
        // Zero content size has nothing to scale by, and the expected result is an empty
        // rectangle.
        QTest::newRow("no content") << QSize(100, 100) << QSizeF(0, 0) << QPointF(0, 0) << QSizeF(100, 100)
                                    << QRect();
    }

    void cropRect()
    {
        QFETCH(QSize, picture);
        QFETCH(QSizeF, content);
        QFETCH(QPointF, offset);
        QFETCH(QSizeF, frame);
        QFETCH(QRect, rect);
        QCOMPARE(CropViewController::cropRect(picture, content, offset, frame), rect);
    }

    // The frame fits inside fixed 345×558 bounds. A wide 1200×900 picture fills the width, giving
    // 345 × 900 / 1200 = 258.75 in height. A tall 600×1200 picture fills the height, giving 558 ×
    // 600 / 1200 = 279 in width. Square mode takes the smaller bound, 345, for both sides.
    void frameSize_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QSizeF>("picture");
        QTest::addColumn<QSizeF>("frame");
        QTest::newRow("free, wide") << int(CropViewController::AspectMode::Free) << QSizeF(1200, 900) << QSizeF(345, 258.75);
        QTest::newRow("free, tall") << int(CropViewController::AspectMode::Free) << QSizeF(600, 1200) << QSizeF(279, 558);
        QTest::newRow("square") << int(CropViewController::AspectMode::Square) << QSizeF(1200, 900) << QSizeF(345, 345);
    }

    void frameSize()
    {
        QFETCH(int, mode);
        QFETCH(QSizeF, picture);
        QFETCH(QSizeF, frame);
        QCOMPARE(CropViewController::frameSize(picture, QSizeF(345, 558), CropViewController::AspectMode(mode)), frame);
    }

    void choosingAZoomedCrop()
    {
        TestApp app;
        Recorder recorder;
        const QImage picture = uploadfixture::picture(QSize(1200, 900), QColor(246, 98, 72));
        auto *crop = new CropViewController(picture, CropViewController::AspectMode::Free);
        crop->setDelegate(&recorder);
        showOver(app, crop);
        app.screenshot(QStringLiteral("platform_crop_free"));
        QVERIFY(app.tap(QStringLiteral("选取")));
        // Untouched, the free frame matches the whole content, so the crop is the full picture;
        // this matches the first `cropRect` row.
        QCOMPARE(recorder.cropped.size(), QSize(1200, 900));
        // Zoomed to twice about the frame's centre: the middle quarter of the picture.
        crop->scrollView()->setZoomScale(2);
        app.processEvents();
        QVERIFY(app.tap(QStringLiteral("选取")));
        // The check allows two pixels of slack either way, around the 600×450 quarter that
        // `cropRect` yields for a zoom of two.
        QVERIFY(qAbs(recorder.cropped.width() - 600) <= 2);
        QVERIFY(qAbs(recorder.cropped.height() - 450) <= 2);
    }

    void aSquareCropOfAWidePicture()
    {
        TestApp app;
        Recorder recorder;
        auto *crop = new CropViewController(uploadfixture::picture(QSize(1600, 800), Qt::darkGreen),
                                            CropViewController::AspectMode::Square);
        crop->setDelegate(&recorder);
        showOver(app, crop);
        app.screenshot(QStringLiteral("platform_crop_square"));
        QVERIFY(app.tap(QStringLiteral("选取")));
        // The square frame over a 1600×800 picture crops its centred 800×800 part, as in the third
        // `cropRect` row.
        QCOMPARE(recorder.cropped.size(), QSize(800, 800));
        QVERIFY(app.tap(QStringLiteral("取消")));
        QVERIFY(recorder.cancelled);
    }

    void theSwitchFlipsOnATapOnly()
    {
        TestApp app;
        auto *home = new ViewController;
        app.setRoot(home);
        auto *control = new Switch(home->view());
        control->setAccessibleName(QStringLiteral("开关"));
        control->setOnTintColor(QColor(246, 98, 72));
        control->move(100, 100);
        control->setScale(0.85);
        control->show();
        // A scale of 0.85 shrinks the control to 43×26.
        QCOMPARE(control->size(), QSize(43, 26));
        QSignalSpy changed(control, &Switch::valueChanged);
        // Setting the value in code emits no `valueChanged`; only the tap below does.
        control->setOn(true);
        QCOMPARE(changed.count(), 0);
        QVERIFY(app.tap(control));
        QCOMPARE(changed.count(), 1);
        // The signal carries the new value, which is false after flipping from on.
        QCOMPARE(changed.first().first().toBool(), false);
        QVERIFY(!control->isOn());
    }
};

QTEST_MAIN(TestImagePicker)
#include "tst_imagepicker.moc"
