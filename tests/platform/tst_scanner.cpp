// The camera QR-code scanner: reading codes in camera frames (inside the scan frame only when limited to it, turned,
// once per scan), the camera played by a folder of pictures, still pictures, the success sound, and the see-through
// navigation bar that the scan screen sits under.
#include "platform/appconfig.h"
#include "platform/camera.h"
#include "platform/navigationcontroller.h"
#include "platform/qrdecoder.h"
#include "platform/scanviewcontroller.h"
#include "platform/sound.h"
#include "qrcodes.h"
#include "testapp.h"

#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Frames as a camera of twice the screen's resolution takes them.
const QSize kFrameSize(750, 1334);

// Keeps each batch of results handed to scanResultWithArray, in arrival order, so a test can count
// how many reads happened and inspect what each one carried.
class RecordingScanner : public ScanViewController
{
public:
    // One entry per delivery; a test compares its size with the number of reads it expects.
    QList<QList<ScanResult>> calls;

protected:
    // Stores the whole list, so calls.first().size() counts the codes found in one frame.
    void scanResultWithArray(const QList<ScanResult> &results) override { calls.append(results); }
};

// Builds a test app whose root is a NavigationController holding the scanner, so the scan screen
// is laid out before any frame arrives.
struct Scanner
{
    TestApp app;
    RecordingScanner *scanner = new RecordingScanner;

    // With the default of true, recognition is limited to the scan frame; passing false reads the
    // whole picture.
    explicit Scanner(bool limited = true)
    {
        ScanStyle style;
        style.centerUpOffset = 0;
        scanner->setStyle(style);
        scanner->setOpenInterestRect(limited);
        // An empty source leaves the camera without pictures, so the only frames the scanner sees
        // come from deliverFrame calls in the tests.
        scanner->camera()->setSource(QString());
        // Without a bar the view is the screen, twice as small as the frames.
        auto *nav = new NavigationController(scanner);
        nav->setNavigationBarHidden(true);
        app.setRoot(nav);
    }

    // The scan frame's centre in frame pixels.
    QPointF frameCentre() const { return QRectF(scanner->scanFrameRect()).center() * 2; }
};

} // namespace

// Qt Test runs each private slot as a test case and calls init before every one of them.
class TestScanner : public QObject
{
    Q_OBJECT

private slots:
    // Play counts are shared between test cases, so they are cleared here;
    // successSoundIsCountedWithOrWithoutAudio relies on starting from 0.
    void init() { Sound::resetPlayCounts(); }

    // A read stops scanning: further frames are ignored until startScanning is called, and then
    // the same frame is read again.
    void codeInTheFrameIsReadOnceUntilScanningRestarts()
    {
        Scanner s;
        QVERIFY(s.scanner->isScanning());
        // The frame centre comes from frameCentre, which doubles the view's coordinates, so the
        // code lands inside the scan frame.
        const QImage frame = QRCodes::onCanvas(QRCodes::code(QStringLiteral("abc-123"), 10), kFrameSize, s.frameCentre());
        s.scanner->camera()->deliverFrame(frame);
        QCOMPARE(s.scanner->calls.size(), 1);
        QCOMPARE(s.scanner->calls.first().size(), 1);
        QCOMPARE(s.scanner->calls.first().first().strScanned, QStringLiteral("abc-123"));
        // The result carries the whole delivered frame, and scanImage keeps the same frame.
        QCOMPARE(s.scanner->calls.first().first().imgScanned, frame);
        QCOMPARE(s.scanner->scanImage(), frame);
        QVERIFY(!s.scanner->isScanning());

        // Scanning is already off here, so this frame adds no call.
        s.scanner->camera()->deliverFrame(frame);
        QCOMPARE(s.scanner->calls.size(), 1);

        s.scanner->startScanning();
        s.scanner->camera()->deliverFrame(frame);
        QCOMPARE(s.scanner->calls.size(), 2);
    }

    // With limited on, a code centred at y 1200 of 1334 falls outside the scan frame and is
    // missed. Read over the whole picture, it is found once. A plain grey frame gives nothing
    // either way.
    void framesWithoutAReadableCode_data()
    {
        QTest::addColumn<bool>("limited");
        QTest::addColumn<bool>("blank");
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<int>("expected");
        QTest::newRow("a code below the scan frame, recognition limited") << true << false << QPointF(375, 1200) << 0;
        QTest::newRow("the same code with the whole picture read") << false << false << QPointF(375, 1200) << 1;
        QTest::newRow("a blank frame") << true << true << QPointF() << 0;
        QTest::newRow("a blank frame, whole picture") << false << true << QPointF() << 0;
    }

    void framesWithoutAReadableCode()
    {
        QFETCH(bool, limited);
        QFETCH(bool, blank);
        QFETCH(QPointF, centre);
        QFETCH(int, expected);
        Scanner s(limited);
        QImage frame(kFrameSize, QImage::Format_RGB32);
        frame.fill(QColor(200, 200, 200));
        if (!blank)
            frame = QRCodes::onCanvas(QRCodes::code(QStringLiteral("abc-123"), 8), kFrameSize, centre);
        s.scanner->camera()->deliverFrame(frame);
        QCOMPARE(s.scanner->calls.size(), expected);
        // Scanning goes on only while nothing has been read.
        QCOMPARE(s.scanner->isScanning(), expected == 0);
    }

    // The code is drawn turned on the canvas and must still yield its text.
    void turnedCodeOnAGreyCanvasIsRead()
    {
        Scanner s;
        const QImage frame =
            QRCodes::onCanvas(QRCodes::code(QStringLiteral("abc-123"), 10), kFrameSize, s.frameCentre(), 17);
        s.scanner->camera()->deliverFrame(frame);
        QCOMPARE(s.scanner->calls.size(), 1);
        QCOMPARE(s.scanner->calls.first().first().strScanned, QStringLiteral("abc-123"));
    }

    // Five pictures are saved as frame1 to frame5, and only frame3 holds a code. The camera plays
    // them in name order, one every frameIntervalMs, so two intervals bring no result and the
    // third brings "third".
    void folderOfFramesPlaysInNameOrderAndGivesOneResult()
    {
        QTemporaryDir dir;
        QImage blank(kFrameSize, QImage::Format_RGB32);
        blank.fill(QColor(90, 90, 90));
        Scanner s;
        for (int i = 1; i <= 5; ++i) {
            const QImage frame = i == 3 ? QRCodes::onCanvas(QRCodes::code(QStringLiteral("third"), 10), kFrameSize,
                                                            s.frameCentre())
                                        : blank;
            QVERIFY(frame.save(dir.filePath(QStringLiteral("frame%1.png").arg(i))));
        }
        // The camera is stopped before its source changes, and frames flow again once
        // startScanning is called.
        s.scanner->camera()->stop();
        s.scanner->camera()->setSource(dir.path());
        QCOMPARE(s.scanner->camera()->framePaths().size(), 5);
        s.scanner->startScanning();
        s.app.advance(2 * Camera::frameIntervalMs);
        QVERIFY(s.scanner->calls.isEmpty());
        s.app.advance(Camera::frameIntervalMs);
        QCOMPARE(s.scanner->calls.size(), 1);
        QCOMPARE(s.scanner->calls.first().first().strScanned, QStringLiteral("third"));
        // Round and round the folder: the scan has stopped, so no second result.
        s.app.advance(20 * Camera::frameIntervalMs);
        QCOMPARE(s.scanner->calls.size(), 1);
    }

    // With no source the camera still runs, but it never produces a frame. The view shows the scan
    // frame over black, as the pixel at (5, 5) shows.
    void cameraWithoutSourceShowsTheFrameOverBlack()
    {
        Scanner s;
        QVERIFY(s.scanner->camera()->isRunning());
        s.app.advance(10 * Camera::frameIntervalMs);
        QVERIFY(s.scanner->camera()->lastFrame().isNull());
        QVERIFY(s.scanner->isScanFrameDrawn());
        QVERIFY(s.scanner->calls.isEmpty());
        const QImage shot = s.scanner->view()->grab().toImage();
        QCOMPARE(QColor(shot.pixel(5, 5)), QColor(Qt::black));
    }

    void configuredSourceAndUnreadableSources()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("still.png"));
        QVERIFY(QRCodes::code(QStringLiteral("x")).save(file));
        // The environment variable names one picture. AppConfig::reload makes a Camera built
        // afterwards take that picture as its only frame path.
        qputenv("LUMVANE_CAMERA", file.toLocal8Bit());
        TestApp app;
        AppConfig::reload();
        Camera camera;
        QCOMPARE(camera.framePaths(), QStringList{file});
        // The variable is removed and the configuration reloaded so that later cameras go back to
        // having no source.
        qunsetenv("LUMVANE_CAMERA");
        AppConfig::reload();
        camera.setSource(dir.filePath(QStringLiteral("missing")));
        QVERIFY(camera.framePaths().isEmpty());
        // A zero-byte broken.png sits in the folder beside the good picture, and no frame may come
        // from it.
        QVERIFY(QFile(dir.filePath(QStringLiteral("broken.png"))).open(QIODevice::WriteOnly));
        camera.setSource(dir.path());
        QSignalSpy frames(&camera, &Camera::frameCaptured);
        camera.start();
        app.advance(3 * Camera::frameIntervalMs);
        QVERIFY(frames.size() >= 1);   // the readable picture, never the broken one
        for (const auto &args : frames)
            QVERIFY(!args.first().value<QImage>().isNull());
    }

    // Still pictures go through the same decoder as camera frames. A null image gives no results.
    // A 5 x 5 rectangle misses the code, while a rectangle far larger than the picture still finds
    // it once.
    void stillPicturesDecodeTheSameWay()
    {
        const QImage code = QRCodes::code(QStringLiteral("中文 text"), 4);
        const auto results = ScanViewController::recognizeImage(code);
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.first().strScanned, QStringLiteral("中文 text"));
        QVERIFY(ScanViewController::recognizeImage(QImage()).isEmpty());
        QVERIFY(QRDecoder::decode(code, QRect(0, 0, 5, 5)).isEmpty());
        QVERIFY(QRDecoder::decode(code, QRect(-100, -100, 5000, 5000)).size() == 1);
    }

    void successSoundIsCountedWithOrWithoutAudio()
    {
        Scanner s;
        QCOMPARE(Sound::playCount(Sound::Kind::ScanSuccess), 0);
        s.scanner->playSuccessSound();
        s.scanner->playSuccessSound();
        QCOMPARE(Sound::playCount(Sound::Kind::ScanSuccess), 2);
        // The success sound must last longer than a tenth of a second, which is sampleRate / 10
        // samples.
        QVERIFY(Sound::samples(Sound::Kind::ScanSuccess).size() > Sound::sampleRate / 10);
    }

    // By default the content starts below the status bar plus the navigation bar. Empty background
    // and shadow images make the bar see-through, and the content then starts at y 0 with the full
    // 667-point height. Passing std::nullopt restores both images and the offset.
    void seeThroughBarLetsTheContentRunUnderIt()
    {
        TestApp app;
        auto *root = new ViewController;
        auto *nav = new NavigationController(root);
        app.setRoot(nav);
        const int barHeight = Screen::statusBarHeight + Screen::navigationBarHeight;
        QCOMPARE(root->view()->mapTo(nav->view(), QPoint(0, 0)).y(), barHeight);
        // An empty QImage differs here from std::nullopt: the first clears the image, the second
        // goes back to the default.
        nav->navigationBar()->setBackgroundImage(QImage());
        nav->navigationBar()->setShadowImage(QImage());
        QVERIFY(nav->navigationBar()->isSeeThrough());
        QCOMPARE(root->view()->mapTo(nav->view(), QPoint(0, 0)).y(), 0);
        QCOMPARE(root->view()->height(), 667);
        nav->navigationBar()->setBackgroundImage(std::nullopt);
        nav->navigationBar()->setShadowImage(std::nullopt);
        QVERIFY(!nav->navigationBar()->isSeeThrough());
        QCOMPARE(root->view()->mapTo(nav->view(), QPoint(0, 0)).y(), barHeight);
        // An opaque picture keeps the content below the bar.
        QImage opaque(10, 10, QImage::Format_RGB32);
        opaque.fill(Qt::red);
        nav->navigationBar()->setBackgroundImage(opaque);
        QVERIFY(!nav->navigationBar()->isSeeThrough());
    }
};

// QTEST_MAIN supplies main, which creates the application and runs every slot of TestScanner.
QTEST_MAIN(TestScanner)
#include "tst_scanner.moc"
