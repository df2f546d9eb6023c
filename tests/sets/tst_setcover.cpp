// The set editor's header and its cover flow: the source sheet, the picker, the crop screen, the upload under its
// overlay, the report of the new cover and the header showing it.
#include "platform/imageview.h"
#include "platform/fonts.h"
#include "richtext.h"
#include "seteditorfixture.h"

using namespace seteditorfixture;

namespace {

// Suffix the header adds to the stored cover address before showing it; the tests compare
// coverAddress() with cover_url() plus this suffix and count it to see that it is added once.
const QString kStyle = QStringLiteral("-iosSeriesDetailCover");

// Sets the picker's camera override for one test and clears it with std::nullopt when it goes out
// of scope, so a QVERIFY that returns early still leaves no override behind; the tests pass it
// false and true alike.
struct CameraOff
{
    explicit CameraOff(bool available) { ImagePickerController::setCameraAvailableOverride(available); }
    ~CameraOff() { ImagePickerController::setCameraAvailableOverride(std::nullopt); }
};

// Counts every widget under the window that carries progressViewTag at the moment of the call: 0
// after an upload means the blocker went, 2 would mean two blockers stacked.
int blockingViews(TestApp &app)
{
    int count = 0;
    for (QWidget *w : app.window()->findChildren<QWidget *>())
        if (ViewTags::tag(w) == QOREditSetViewController::progressViewTag)
            ++count;
    return count;
}

// Notes what the window is given while an upload runs: the blocking view and the overlay with its text.
class OverlayWatch : public QObject
{
public:
    // ChildAdded reaches only the direct parent, so views added straight to the window are seen,
    // even ones removed again before the test looks.
    explicit OverlayWatch(QWidget *window) { window->installEventFilter(this); }
    // Incremented once for each progressViewTag child added; theUploadOverlayBlocksTouches expects
    // exactly 1.
    int blockers = 0;
    // Set when a child whose accessible name is the uploading text is added.
    bool uploadingShown = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded) {
            auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child());
            if (child && ViewTags::tag(child) == QOREditSetViewController::progressViewTag)
                ++blockers;
            if (child && child->accessibleName() == QStringLiteral("正在上传..."))
                uploadingShown = true;
        }
        // Returning false lets every event go on to the window unchanged.
        return false;
    }
};

} // namespace

class TestSetCover : public QObject
{
    Q_OBJECT

private slots:
    void aNewSetShowsTheHint()
    {
        TestApp app;
        Editor e = open(app, 0);
        QVERIFY(e.editor->header()->tipLabel()->isVisible());
        QVERIFY(e.editor->header()->tipLabel()->text().contains(QStringLiteral("添加封面照片")));
        // The glyph at 35 and the words at 14, in the window's pixels as every font of the app.
        const QString hint = e.editor->header()->tipLabel()->text();
        // The glyph is expected at 35 px and the words at 14 px inside the same rich text.
        QCOMPARE(richTextPixelSize(hint, Fonts::glyph(QOREditSetTabelHeaderView::addCoverGlyph)), 35);
        QCOMPARE(richTextPixelSize(hint, QStringLiteral("添加封面照片")), 14);
        // 375 × 1.16875 = 438.28125, cut to 438 by int().
        QCOMPARE(e.editor->header()->height(), int(375 * 1.16875));
    }

    void anUploadedCoverIsReportedAndShown()
    {
        TestApp app;
        Editor e = open(app, 0);
        QVERIFY(app.tap(e.editor->header()->coverButton()));
        app.advance(400);
        AlertController *sheet = app.alert();
        QVERIFY(sheet);
        QCOMPARE(sheet->preferredStyle(), AlertController::Style::ActionSheet);
        QStringList titles;
        for (const AlertAction &action : sheet->actions())
            titles.append(action.title);
        // The three actions must come in this order, the cancel action last.
        QCOMPARE(titles, QStringList({"拍照", "从手机相册选", "取消"}));
        app.screenshot(QStringLiteral("sets_cover_source_sheet"));
        // The sheet is dismissed with no effect before chooseCover runs the whole flow from the
        // cover button.
        sheet->tapAction(QStringLiteral("取消"));
        app.advance(400);

        QVERIFY(chooseCover(app, e, uploadfixture::picture(QSize(1200, 900), QColor(246, 98, 72))));
        // One upload gives exactly one report.
        QVERIFY(app.waitFor([&] { return uploadfixture::reports(app).size() == 1; }));
        const QJsonArray reports = uploadfixture::reports(app);
        const QJsonObject report = reports.first().toObject();
        QCOMPARE(report.value("source_type").toInteger(), qint64(6));
        // The first address of the report is the one the model and the header must both use.
        const QString address = report.value("urls").toArray().first().toString();
        QVERIFY(address.startsWith("http"));
        QCOMPARE(e.editor->model()->cover_url(), address);
        // The header shows the model's address with kStyle added once.
        QCOMPARE(e.editor->header()->coverAddress(), address + kStyle);
        QVERIFY(app.waitFor([&] { return e.editor->header()->topCoverImageView()->hasImage(); }));
        QVERIFY(!e.editor->header()->tipLabel()->isVisible());
        // No blocker stays after the upload.
        QCOMPARE(blockingViews(app), 0);
        app.screenshot(QStringLiteral("sets_cover_uploaded"));
        // The new cover is a change: leaving asks.
        QVERIFY(app.tap(QStringLiteral("返回")));
        app.advance(300);
        QVERIFY(app.alert());
        QCOMPARE(app.alert()->message(), QStringLiteral("您的套系设置还没有保存，确认退出吗？"));
    }

    void theUploadOverlayBlocksTouches()
    {
        TestApp app;
        Editor e = open(app, 0);
        QVERIFY(app.tap(e.editor->header()->coverButton()));
        app.advance(400);
        app.alert()->tapAction(QStringLiteral("从手机相册选"));
        app.advance(400);
        // The picked picture leads to the crop screen, which waitForTop reaches below.
        presentedPicker(e)->finishPicking(uploadfixture::picture(QSize(600, 800), Qt::darkCyan));
        app.advance(800);
        QVERIFY(waitForTop<CropViewController>(app));
        app.screenshot(QStringLiteral("sets_cover_crop"));
        // Installed right before 选取 so it sees only what this upload adds to the window.
        OverlayWatch watch(app.window());
        QVERIFY(app.tap(QStringLiteral("选取")));
        // The upload may end within the tap; what the window was given tells all the same.
        if (blockingViews(app) == 1)
            app.screenshot(QStringLiteral("sets_cover_uploading"));
        // Waits up to 10000 ms for the blocker to go.
        QVERIFY(app.waitFor([&] { return blockingViews(app) == 0; }, 10000));
        // Exactly one blocker and the uploading text were added over the whole upload, however
        // short it was.
        QCOMPARE(watch.blockers, 1);
        QVERIFY(watch.uploadingShown);
    }

    // While the cover goes up, nothing under the upload box takes a press, a screen reader's included: its 返回 would
    // leave in the middle of the upload. The blocker and the box are the editor's: when another screen comes over it,
    // they go.
    void theUploadHoldsItsScreenAndGoesWithIt()
    {
        TestApp app;
        Editor e = open(app, 0);
        QVERIFY(app.tap(e.editor->header()->coverButton()));
        app.advance(400);
        app.alert()->tapAction(QStringLiteral("从手机相册选"));
        app.advance(400);
        presentedPicker(e)->finishPicking(uploadfixture::picture(QSize(600, 800), Qt::darkCyan));
        app.advance(800);
        QVERIFY(waitForTop<CropViewController>(app));
        StandinReply late = StandinReply::failure(QStringLiteral("busy"));
        late.status = 503;
        late.delayMs = 3000;
        // Queued under an empty path with status 503 and 3000 ms of delay; the checks below run
        // while the blocker is still up, as blockingViews confirms.
        app.server().queueReply(QString(), late);
        QVERIFY(app.tap(QStringLiteral("选取")));
        app.advance(400);
        QVERIFY(app.waitFor([&] { return !e.gone(); }));
        QCOMPARE(blockingViews(app), 1);
        QWidget *back = app.find(QStringLiteral("返回"));
        QVERIFY(back);
        // The 返回 under the box still looks enabled.
        QVERIFY2(back->isEnabled(), "the editor under the box keeps its look");
        // The screen reader's press is delivered, yet neither does the editor leave nor does a
        // question appear.
        QVERIFY(app.readerPress(back));
        app.advance(400);
        QVERIFY(!e.gone());
        QCOMPARE(app.alert(), nullptr);

        // A screen pushed over the editor takes the blocker and the uploading text away with it.
        e.navigation->pushViewController(new ViewController, false);
        app.advance(400);
        QCOMPARE(blockingViews(app), 0);
        QVERIFY(!app.find(QStringLiteral("正在上传...")));
    }

    void aStoredCoverWithItsStyleIsNotStyledTwice()
    {
        TestApp app;
        QJsonObject set = demoSet(app);
        // The stored address already ends with kStyle.
        set.insert("cover_url", set.value("cover_url").toString() + kStyle);
        replaceSets(app, {set});
        Editor e = open(app, 301);
        QCOMPARE(e.editor->header()->coverAddress(), set.value("cover_url").toString());
        // The suffix appears once, so the header does not add it a second time.
        QCOMPARE(e.editor->header()->coverAddress().count(kStyle), 1);
    }

    void aFailedUploadKeepsTheOldCover()
    {
        TestApp app;
        // The fresh token asked on opening is refused, and the stored one is no good: the storage refuses the file.
        app.server().queueReply(QStringLiteral("lumvane/qiniu/uptoken"), StandinReply::failure(QStringLiteral("no")));
        Editor e = open(app, 301);
        // Set after the editor opens, so this token is the one in place when the upload starts.
        uploadfixture::setUploadToken(QStringLiteral("not-a-token"));
        const QString before = e.editor->model()->cover_url();
        // Its result is not checked: this flow ends in the failure toast.
        chooseCover(app, e, uploadfixture::picture(QSize(400, 300), Qt::darkGray));
        QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("网络不给力,封面上传失败"); }));
        // The failed upload leaves the cover, the modify flag, the reports and the blockers as
        // they were.
        QCOMPARE(e.editor->model()->cover_url(), before);
        QVERIFY(!e.editor->model()->isModify());
        QVERIFY(uploadfixture::reports(app).isEmpty());
        QCOMPARE(blockingViews(app), 0);
    }

    void twoUploadsInARowLeaveNoBlockingView()
    {
        TestApp app;
        Editor e = open(app, 0);
        QVERIFY(chooseCover(app, e, uploadfixture::picture(QSize(400, 300), Qt::darkGreen)));
        const QString first = e.editor->model()->cover_url();
        QVERIFY(chooseCover(app, e, uploadfixture::picture(QSize(300, 400), Qt::darkMagenta)));
        // The second upload replaces the first address.
        QVERIFY(e.editor->model()->cover_url() != first);
        QCOMPARE(blockingViews(app), 0);
        // Each upload makes its own report.
        QVERIFY(app.waitFor([&] { return uploadfixture::reports(app).size() == 2; }));
        // The latest cover alone shows, with one style.
        QCOMPARE(e.editor->header()->coverAddress(), e.editor->model()->cover_url() + kStyle);
    }

    void theLibraryWorksWithoutACamera()
    {
        TestApp app;
        CameraOff off(false);
        Editor e = open(app, 0);
        // With no camera the library path still ends in an upload.
        QVERIFY(chooseCover(app, e, uploadfixture::picture(QSize(400, 300), Qt::darkBlue)));
        QVERIFY(!e.editor->model()->cover_url().isEmpty());
    }

    void takingAPhotoNeedsACamera()
    {
        TestApp app;
        CameraOff off(false);
        Editor e = open(app, 0);
        QVERIFY(app.tap(e.editor->header()->coverButton()));
        app.advance(400);
        app.alert()->tapAction(QStringLiteral("拍照"));
        app.advance(400);
        // Choosing 拍照 without a camera shows a toast and presents no picker.
        QCOMPARE(app.toast(), QStringLiteral("没有权限，请到隐私中打开访问权限"));
        QVERIFY(!presentedPicker(e));
    }

    void aPhotoTakenWithTheCameraBecomesTheCover()
    {
        TestApp app;
        CameraOff on(true);
        Editor e = open(app, 0);
        // Passes 拍照 to chooseCover, with the camera override turned on.
        QVERIFY(chooseCover(app, e, uploadfixture::picture(QSize(640, 480), Qt::darkYellow), QStringLiteral("拍照")));
        QVERIFY(!e.editor->model()->cover_url().isEmpty());
    }

    void cancellingThePickerOrTheCropChangesNothing()
    {
        TestApp app;
        Editor e = open(app, 0);
        QVERIFY(app.tap(e.editor->header()->coverButton()));
        app.advance(400);
        app.alert()->tapAction(QStringLiteral("从手机相册选"));
        app.advance(400);
        // Cancelling the picker returns to the editor.
        presentedPicker(e)->cancel();
        app.advance(800);
        QVERIFY(app.waitFor([&] { return app.topViewController() == e.editor; }));
        QVERIFY(app.tap(e.editor->header()->coverButton()));
        app.advance(400);
        app.alert()->tapAction(QStringLiteral("从手机相册选"));
        app.advance(400);
        presentedPicker(e)->finishPicking(uploadfixture::picture(QSize(400, 300), Qt::gray));
        app.advance(800);
        QVERIFY(waitForTop<CropViewController>(app));
        // 取消 on the crop screen also returns to the editor, with no upload report and no change to
        // the model.
        QVERIFY(app.tap(QStringLiteral("取消")));
        app.advance(800);
        QVERIFY(app.waitFor([&] { return app.topViewController() == e.editor; }));
        QVERIFY(uploadfixture::reports(app).isEmpty());
        QVERIFY(!e.editor->model()->isModify());
    }
};

QTEST_MAIN(TestSetCover)
#include "tst_setcover.moc"
