// The home-page cover editor: the four-column grid, uploads of picked photos one after another with the placeholder at
// the next free slot, the editing state with dragging and deleting, what reaches the profile model and when, leaving,
// and the full-screen preview.
#include "frame/LVViewController.h"
#include "frame/TKNavigationController.h"
#include "api/QiniuUploadTool.h"
#include "platform/hud.h"
#include "platform/imageview.h"
#include "platform/photolibrary.h"
#include "platform/storyboard.h"
#include "platform/window.h"
#include "profile/LVInfomationModel.h"
#include "profile/QOREditCoverImageController.h"
#include "profile/QOREditImageCollectionViewCell.h"
#include "profile/QORPreviewCoverImage.h"
#include "testapp.h"
#include "uploadfixture.h"
#include "works/authoring/ImageView+SelectSource.h"
#include "works/authoring/KaPhotoListView.h"
#include "works/authoring/KaPhotoPickerViewController.h"
#include "works/authoring/QORTextContentReusableView.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// A cover as the model stores it: id "cN" and an address on the test server.
QJsonObject cover(TestApp &app, int n)
{
    return {{"id", QStringLiteral("c%1").arg(n)},
            {"url", app.server().baseUrl().toString() + QStringLiteral("demo/covers/cover-10001-%1.jpg").arg(n)}};
}

// Numbers covers from 1, so ids run c1…cN; a count of 0 gives an empty list.
QJsonArray covers(TestApp &app, int count)
{
    QJsonArray list;
    for (int i = 1; i <= count; ++i)
        list.append(cover(app, i));
    return list;
}

// The "id" of each entry in order. Entries that are not objects give an empty id.
QStringList idsOf(const QJsonArray &list)
{
    QStringList ids;
    for (const QJsonValue &value : list)
        ids.append(value.toObject().value("id").toString());
    return ids;
}

// Same ids for a QVariantList, such as the screen's dataSource, by way of a JSON array.
QStringList idsOf(const QVariantList &list)
{
    return idsOf(QJsonArray::fromVariantList(list));
}

// The profile editor's stand-in under the cover editor, with the model it hands over.
struct Covers
{
    // mutable so the const helpers below can drive presses and windows through it.
    mutable TestApp app;
    QTemporaryDir library;
    // The navigation and the two controllers are owned by the window once set as root; the struct
    // keeps plain pointers. The screen is a QPointer, so a popped and deleted screen reads as
    // null.
    TKNavigationController *navigation = nullptr;
    LVViewController *editor = nullptr;
    LVInfomationModel *model = nullptr;
    QPointer<QOREditCoverImageController> screen;
    QList<bool> refreshes;

    // realTime: the phone's own clock from the start, the animations playing.
    explicit Covers(int coverCount, int libraryPhotos = 4, QSize screenSize = QSize(375, 667), bool realTime = false)
        : app(screenSize)
    {
        if (realTime)
            app.useRealTime();
        uploadfixture::signInWithUploadToken(app);
        QList<QSize> sizes;
        for (int i = 0; i < libraryPhotos; ++i)
            sizes.append(i % 2 ? QSize(480, 640) : QSize(640, 480));
        uploadfixture::makeLibrary(library.path(), sizes);
        PhotoLibrary::shared().setRootPath(library.path());
        PhotoLibrary::shared().setAuthorizationStatus(PhotoLibrary::AuthorizationStatus::Authorized);
        editor = new LVViewController;
        editor->setTitle(QStringLiteral("编辑资料"));
        model = new LVInfomationModel(editor);
        model->setCovers(covers(app, coverCount));
        model->setIsModify(false);
        navigation = new TKNavigationController(new LVViewController);
        app.setRoot(navigation);
        navigation->pushViewController(editor, false);
        app.advance(300);
        screen = qobject_cast<QOREditCoverImageController *>(
            Storyboard::instantiate(QStringLiteral("EditInformation"), QStringLiteral("editCoverImageVC")));
        screen->setDataModel(model);
        // Each needRefresh call is recorded, so tests can check whether and with what the screen
        // asked for a refresh.
        screen->needRefresh = [this](bool refresh) { refreshes.append(refresh); };
        navigation->pushViewController(screen, true);
        app.advance(600);
        // On the real clock the advances above do not finish the push. The constructor waits until
        // the screen has appeared and no screen change is running.
        if (realTime)
            app.waitFor([&] { return screen->appearance() == ViewController::Appearance::Appeared
                                     && !ScreenChanges::isChanging(); });
    }
    // Clears the shared library root, which points into the temporary directory removed with this
    // struct.
    ~Covers() { PhotoLibrary::shared().setRootPath(QString()); }

    ZBDragCellCollectionView *grid() const { return screen->collectionView(); }
    QOREditImageCollectionViewCell *cell(int item) const
    {
        return qobject_cast<QOREditImageCollectionViewCell *>(grid()->cellForItemAtIndexPath(IndexPath(0, item)));
    }
    QPoint centre(int item) const
    {
        QWidget *c = cell(item);
        return c->mapTo(app.window(), c->rect().center());
    }
    QPoint windowPos(QWidget *widget) const { return widget->mapTo(app.window(), QPoint(0, 0)); }
    // Where slot n of the grid stands, in window points: 10-point gaps, 64 points of bars above.
    QPoint slot(int n) const
    {
        const qreal side = QOREditCoverImageController::itemSide(Screen::width());
        const int c = n % 4;
        const int r = n / 4;
        return QPoint(int(std::lround((c + 1) * 10 + c * side)), int(std::lround((r + 1) * 10 + r * side + 64)));
    }
    KaPhotoPickerViewController *picker() const
    {
        return qobject_cast<KaPhotoPickerViewController *>(app.topViewController());
    }
    // Ticks the first count photos of the open picker and confirms, as a person does.
    void pickInOpenPicker(int count)
    {
        KaPhotoPickerViewController *open = picker();
        QVERIFY(open);
        // Waits for the picker's list to load at least count photos before ticking any.
        QVERIFY(app.waitFor([&] { return open->photoListView()->assets().size() >= count; }));
        for (int i = 0; i < count; ++i) {
            auto *photo = qobject_cast<KaPhotoListCell *>(open->photoListView()->cellForItemAtIndexPath(IndexPath(0, i)));
            QVERIFY(photo);
            QVERIFY(app.tap(photo->tapAssetView()));
        }
        QVERIFY(app.tap(open->okBtn()));
        // finishDelay is in seconds. The advance covers it plus 1 ms so the picker has handed over
        // its photos and closed.
        app.advance(qint64(KaPhotoPickerViewController::finishDelay * 1000) + 1);
    }
    void pick(int count)
    {
        // Opens the picker from the "添加照片" button. It must allow up to 9 photos with multiple
        // selection.
        QVERIFY(app.tap(QStringLiteral("添加照片")));
        app.advance(500);
        QVERIFY(picker());
        QCOMPARE(picker()->maximumNumberOfSelection(), 9);
        QVERIFY(picker()->multipleSelection());
        pickInOpenPicker(count);
    }
    // A long press on a cover, released where it began: the editing state without a move.
    void longPress(int item)
    {
        const QPoint at = centre(item);
        app.press(at);
        // 700 ms is held as a long press; the release and 400 ms let the editing state settle.
        app.advance(700);
        app.release(at);
        app.advance(400);
    }
    // A long press on one cover and a drag onto the place of another, as a finger does it.
    void drag(int fromItem, int toItem)
    {
        const QPoint from = centre(fromItem);
        const QPoint to = centre(toItem);
        app.press(from);
        app.advance(700);
        // Ten 16 ms steps along the straight line between the two cells. The 200 ms rest before
        // release keeps it from reading as a flick.
        for (int step = 1; step <= 10; ++step) {
            app.advance(16);
            app.moveTo(from + (to - from) * step / 10);
        }
        app.advance(200);
        app.release(to);
        app.advance(500);
    }
    // Uploads are POSTs to the server root, the same test as isUpload below.
    int uploadsSent() const
    {
        int count = 0;
        for (const StandinRequest &request : app.server().requests())
            count += request.path.isEmpty() && request.method == QLatin1String("POST") ? 1 : 0;
        return count;
    }
};

// The picture itself, not the placeholder shown while it loads.
bool showsPicture(ImageView *view)
{
    // Counts an image as shown only if it is set and is not qor_thumbHolderImage.
    return view && view->hasImage() && view->image() != qor_thumbHolderImage();
}

bool isUpload(const StandinRequest &request)
{
    return request.path.isEmpty() && request.method == QLatin1String("POST");
}

} // namespace

class TestCoverEditor : public QObject
{
    Q_OBJECT

private slots:
    // The cell side is (width − 50) / 4: 81.25 at 375 and 67.5 at 320.
    void theGridInItsNormalState_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<qreal>("side");
        QTest::newRow("375 wide") << QSize(375, 667) << 81.25;
        QTest::newRow("320 wide") << QSize(320, 568) << 67.5;
    }

    void theGridInItsNormalState()
    {
        QFETCH(QSize, screen);
        QFETCH(qreal, side);
        Covers e(5, 4, screen);
        QCOMPARE(e.screen->title(), QStringLiteral("5张照片"));
        QCOMPARE(e.grid()->numberOfItemsInSection(0), 5);
        QCOMPARE(QOREditCoverImageController::itemSide(screen.width()), side);
        // The first cell, the last of row 0 and the first of row 1 each stand within a point of
        // their slot. None shows a delete button.
        for (int item : {0, 3, 4}) {
            QOREditImageCollectionViewCell *cell = e.cell(item);
            QVERIFY(cell);
            QVERIFY((e.windowPos(cell) - e.slot(item)).manhattanLength() <= 1);
            QVERIFY(qAbs(cell->width() - side) <= 1);
            QVERIFY(!cell->deleteButton()->isVisible());
        }
        auto *footer = e.app.window()->findChild<QORTextContentReusableView *>(QStringLiteral("footerView"));
        QVERIFY(footer);
        QCOMPARE(footer->textString(), QStringLiteral("长按图片排序或编辑"));
        QCOMPARE(e.screen->selectImageButton()->text(), QStringLiteral("添加照片"));
        QVERIFY(e.screen->completionButton()->isEnabled());
        QVERIFY(!e.app.window()->findChild<KaPhotoPickerViewController *>());
        // Leaving must pass the question: the back swipe is off while the screen shows.
        QVERIFY(!e.navigation->interactivePopGestureRecognizer()->isEnabled());
        // Waits until all five cells show their pictures rather than the placeholder.
        QVERIFY(e.app.waitFor([&] {
            for (int item = 0; item < 5; ++item)
                if (!showsPicture(e.cell(item)->imageView()))
                    return false;
            return true;
        }));
        e.app.screenshot(screen.width() == 375 ? QStringLiteral("covereditor_normal")
                                               : QStringLiteral("covereditor_normal_320"));
    }

    void coversOfOddShapesStayAsTheyCame()
    {
        Covers e(1);
        // Adds four odd entries: a bare string, a null, a number and a map whose url is an array.
        // The screen must count and keep all of them as they came.
        QJsonArray odd = e.model->covers();
        odd.append(e.app.server().baseUrl().toString() + QStringLiteral("demo/covers/bare.jpg"));
        odd.append(QJsonValue());
        odd.append(42);
        odd.append(QJsonObject{{"url", QJsonArray{}}});
        e.model->setCovers(odd);
        auto *screen = qobject_cast<QOREditCoverImageController *>(
            Storyboard::instantiate(QStringLiteral("EditInformation"), QStringLiteral("editCoverImageVC")));
        screen->setDataModel(e.model);
        e.navigation->pushViewController(screen, false);
        e.app.advance(400);
        // One real cover plus four odd entries gives "5张照片".
        QCOMPARE(screen->title(), QStringLiteral("5张照片"));
        // Item 3 is the null entry. Tapping it still opens a preview, and tapping the preview
        // closes it.
        QVERIFY(e.app.tap(screen->collectionView()->cellForItemAtIndexPath(IndexPath(0, 3))));
        e.app.advance(400);
        auto *preview = e.app.window()->findChild<QORPreviewCoverImage *>();
        QVERIFY(preview);
        QVERIFY(e.app.tap(preview));
        e.app.advance(400);
        QVERIFY(e.app.tap(QStringLiteral("完成")));
        e.app.advance(400);
        // "完成" hands back exactly the list it was given, odd entries and all.
        QCOMPARE(e.model->covers(), odd);
    }

    void uploadsRunOneAfterAnother()
    {
        Covers e(5);
        // What the screen shows each time a picture reaches the storage.
        QList<QPoint> placeholderAt;
        QList<int> placeholderTags;
        QStringList titlesAtUpload;
        // Runs on each request the server receives. For uploads it records the screen's title, the
        // upload indicator's window position and its tag. The first one also takes a screenshot.
        QObject::connect(&e.app.server(), &StandinServer::requestReceived, &e.app.server(),
                         [&](const StandinRequest &request) {
                             if (!isUpload(request) || !e.screen)
                                 return;
                             titlesAtUpload.append(e.screen->title());
                             if (QWidget *indicator = e.screen->uploadIndicator()) {
                                 placeholderAt.append(e.windowPos(indicator));
                                 placeholderTags.append(ViewTags::tag(indicator));
                                 if (placeholderAt.size() == 1)
                                     e.app.screenshot(QStringLiteral("covereditor_uploading"));
                             }
                         });
        e.pick(3);
        // Waits up to 20 s for 5 + 3 = 8 items and no indicator.
        QVERIFY(e.app.waitFor([&] { return e.screen->dataSource().size() == 8 && !e.screen->uploadIndicator(); },
                              20000));
        // Strictly one after another: each picture left while the ones before it were already in the grid.
        QCOMPARE(titlesAtUpload, (QStringList{"5张照片", "6张照片", "7张照片"}));
        QCOMPARE(e.screen->title(), QStringLiteral("8张照片"));
        QCOMPARE(placeholderAt.size(), 3);
        QCOMPARE(placeholderTags, (QList<int>{1600, 1600, 1600}));
        // Five covers: the placeholder at column 1 of row 1, then at the slots that follow.
        QCOMPARE(placeholderAt.at(0), e.slot(5));
        QCOMPARE(placeholderAt.at(1), e.slot(6));
        QCOMPARE(placeholderAt.at(2), e.slot(7));
        QCOMPARE(e.windowPos(e.cell(5)), e.slot(5));
        // Each upload is reported on its own, as a cover (type 2).
        QVERIFY(e.app.waitFor([&] { return uploadfixture::reports(e.app).size() == 3; }));
        const QJsonArray reports = uploadfixture::reports(e.app);
        const QJsonArray written = e.model->covers();
        QCOMPARE(written.size(), 8);
        for (int i = 0; i < 3; ++i) {
            const QJsonObject report = reports.at(i).toObject();
            QCOMPARE(report.value("source_type").toInt(), 2);
            const QJsonArray urls = report.value("urls").toArray();
            QCOMPARE(urls.size(), 1);
            const QJsonObject added = written.at(5 + i).toObject();
            QCOMPARE(added.value("url").toString(), urls.first().toString());
            // The id is the storage key without its first character.
            const QString key = added.value("url").toString().mid(e.app.server().baseUrl().toString().size());
            QVERIFY(!key.isEmpty() && !key.contains('/'));
            QCOMPARE(added.value("id").toString(), key.mid(1));
            QVERIFY(!uploadfixture::storedObject(e.app, added.value("url").toString()).isEmpty());
        }
        // The merge went into the model at once, before any "完成".
        QVERIFY(e.model->isModify());
        QVERIFY(e.refreshes.isEmpty());
    }

    void aFailedUploadEndsThePickAndSaysSo()
    {
        Covers e(2);
        int uploads = 0;
        QObject::connect(&e.app.server(), &StandinServer::requestReceived, &e.app.server(),
                         [&](const StandinRequest &request) {
                             // The second upload is answered with a 500 error. The reply is queued
                             // when that request arrives, so the first upload still succeeds.
                             if (isUpload(request) && ++uploads == 2)
                                 e.app.server().queueReply(QString(), StandinReply::json(QJsonObject{{"error", "bad"}}, 500));
                         });
        e.pick(3);
        QVERIFY(e.app.waitFor([&] { return e.app.toast() == QStringLiteral("上传失败"); }, 20000));
        e.app.advance(300);
        // After the failure toast the indicator is gone, both by the screen's pointer and by its
        // tag in the window.
        QVERIFY(!e.screen->uploadIndicator());
        QVERIFY(!e.app.findByTag(QOREditCoverImageController::uploadIndicatorTag));
        // The first picture stays, the third is never sent.
        QCOMPARE(e.screen->dataSource().size(), 3);
        QCOMPARE(e.model->covers().size(), 3);
        QVERIFY(e.app.waitFor([&] { return uploadfixture::reports(e.app).size() == 1; }));
        e.app.advance(3000);
        QCOMPARE(e.uploadsSent(), 2);
        QCOMPARE(uploadfixture::reports(e.app).size(), 1);
        // The add button works again after the failure.
        QVERIFY(e.screen->selectImageButton()->isEnabled());
    }

    void aPickDuringUploadsWaitsItsTurn()
    {
        Covers e(1);
        QList<int> inFlight;
        QObject::connect(&e.app.server(), &StandinServer::requestReceived, &e.app.server(),
                         [&](const StandinRequest &request) {
                             if (isUpload(request))
                                 inFlight.append(QiniuUploadTool::activeUploads());
                         });
        e.pick(2);
        e.pick(1);
        QVERIFY(e.app.waitFor([&] { return e.screen->dataSource().size() == 4 && !e.screen->uploadIndicator(); },
                              20000));
        // A second pick made while the first is uploading waits: no upload ever starts beside
        // another.
        QCOMPARE(inFlight, (QList<int>{1, 1, 1}));
        // The second pick's photo follows both of the first: portrait, landscape, then the portrait again.
        QStringList shapes;
        // The shapes of the three stored uploads, in grid order after the one existing cover. The
        // second pick ticks the same first cell, so its photo has the shape of the first pick's
        // first photo.
        for (const QVariant &item : e.screen->dataSource().mid(1)) {
            const QJsonObject stored = uploadfixture::storedObject(e.app, item.toMap().value("url").toString());
            shapes.append(stored.value("width").toInt() < stored.value("height").toInt() ? "portrait" : "landscape");
        }
        QCOMPARE(shapes, (QStringList{"portrait", "landscape", "portrait"}));
    }

    void coversArrivingDuringALongPressWait()
    {
        Covers e(3);
        const QPoint from = e.centre(0);
        e.app.press(from);
        // Held for 700 ms and moved 5 points without lifting, so the press is still going when the
        // covers arrive.
        e.app.advance(700);
        e.app.moveTo(from + QPoint(5, 5));
        e.app.processEvents();
        // The long press put the screen in its editing state.
        QCOMPARE(e.screen->colletionViewditStatusType(), 1u);
        QCOMPARE(e.screen->selectImageButton()->text(), QStringLiteral("保存修改"));
        QVERIFY(!e.screen->completionButton()->isEnabled());
        const QVariantMap arrived{{"id", "late"}, {"url", e.app.server().baseUrl().toString() + "demo/covers/late.jpg"}};
        // Covers handed to the grid while the finger is down are held. Neither the screen nor the
        // model grows until release.
        e.grid()->setUploadDatas({QVariantMap{{"data", QVariantList{arrived}}}});
        QCOMPARE(e.screen->dataSource().size(), 3);
        QCOMPARE(e.model->covers().size(), 3);
        // On release the held cover is appended to the screen and the model, and the grid's
        // pending list empties. All four cells then show delete buttons.
        e.app.release(from + QPoint(5, 5));
        e.app.advance(500);
        QCOMPARE(e.screen->dataSource().size(), 4);
        QCOMPARE(idsOf(e.model->covers()).last(), QStringLiteral("late"));
        QVERIFY(e.grid()->uploadDatas().isEmpty());
        for (int item = 0; item < 4; ++item)
            QVERIFY(e.cell(item)->deleteButton()->isVisible());
        QVERIFY(e.app.waitFor([&] { return showsPicture(e.cell(3)->imageView()); }));
        e.app.screenshot(QStringLiteral("covereditor_editing"));
    }

    void reorderWritesAtOnceDeletionDoesNot()
    {
        Covers e(4);
        // Drag the first cover onto the second's place.
        const QPoint from = e.centre(0);
        const QPoint to = e.centre(1);
        e.app.press(from);
        e.app.advance(700);
        for (int step = 1; step <= 10; ++step) {
            e.app.advance(16);
            e.app.moveTo(from + (to - from) * step / 10);
        }
        e.app.advance(200);
        e.app.release(to);
        e.app.advance(500);
        // A drag onto the next place swaps the first two covers. The new order goes into the model
        // at once and marks it modified.
        QCOMPARE(idsOf(e.screen->dataSource()), (QStringList{"c2", "c1", "c3", "c4"}));
        QCOMPARE(idsOf(e.model->covers()), (QStringList{"c2", "c1", "c3", "c4"}));
        QVERIFY(e.model->isModify());
        // A deletion stays on the screen only.
        QCOMPARE(e.screen->colletionViewditStatusType(), 1u);
        // A deletion changes only the screen's list; the model keeps all four.
        QVERIFY(e.app.tap(e.cell(3)->deleteButton()));
        QCOMPARE(idsOf(e.screen->dataSource()), (QStringList{"c2", "c1", "c3"}));
        QCOMPARE(idsOf(e.model->covers()), (QStringList{"c2", "c1", "c3", "c4"}));
        // Leaving without "完成" keeps the order but not the deletion made after it.
        QVERIFY(e.app.tap(QStringLiteral("返回")));
        AlertController *alert = e.app.alert();
        QVERIFY(alert);
        QCOMPARE(alert->alertTitle(), QStringLiteral("提示"));
        QCOMPARE(alert->message(), QStringLiteral("是否放弃编辑"));
        QVERIFY(alert->tapAction(QStringLiteral("确定")));
        e.app.advance(600);
        QCOMPARE(e.navigation->topViewController(), e.editor);
        QCOMPARE(idsOf(e.model->covers()), (QStringList{"c2", "c1", "c3", "c4"}));
        QVERIFY(e.refreshes.isEmpty());
        QVERIFY(e.navigation->interactivePopGestureRecognizer()->isEnabled());
    }

    void aDeletionBeforeAReorderIsKeptOnLeaving()
    {
        Covers e(4);
        // The deletion comes first and stays on screen only. The reorder that follows writes the
        // whole list, deletion included, into the model.
        e.longPress(0);
        QVERIFY(e.app.tap(e.cell(3)->deleteButton()));
        QCOMPARE(idsOf(e.model->covers()), (QStringList{"c1", "c2", "c3", "c4"}));
        // The new order carries the deletion into the model with it.
        e.drag(0, 1);
        QCOMPARE(idsOf(e.screen->dataSource()), (QStringList{"c2", "c1", "c3"}));
        QCOMPARE(idsOf(e.model->covers()), (QStringList{"c2", "c1", "c3"}));
        QVERIFY(e.app.tap(QStringLiteral("返回")));
        QVERIFY(e.app.alert());
        QVERIFY(e.app.alert()->tapAction(QStringLiteral("确定")));
        e.app.advance(600);
        QCOMPARE(e.navigation->topViewController(), e.editor);
        QCOMPARE(idsOf(e.model->covers()), (QStringList{"c2", "c1", "c3"}));
        QVERIFY(e.refreshes.isEmpty());
    }

    void cancellingTheQuestionStays()
    {
        Covers e(2);
        // "取消" on the leaving question keeps the cover editor on top.
        QVERIFY(e.app.tap(QStringLiteral("返回")));
        QVERIFY(e.app.alert());
        QVERIFY(e.app.alert()->tapAction(QStringLiteral("取消")));
        e.app.advance(400);
        QCOMPARE(e.navigation->topViewController(), e.screen);
    }

    void completingWritesTheCoversAndLeaves()
    {
        Covers e(3);
        e.longPress(0);
        QCOMPARE(e.screen->colletionViewditStatusType(), 1u);
        // After a deletion in the editing state, tapping a cover opens no preview. "保存修改" returns
        // to state 0 and writes nothing: the model still has 3 covers and isModify is false.
        QVERIFY(e.app.tap(e.cell(0)->deleteButton()));
        QCOMPARE(e.screen->dataSource().size(), 2);
        // In the editing state a tap on a cover shows nothing, and "保存修改" only returns to normal.
        QVERIFY(e.app.tap(e.cell(1)));
        e.app.advance(400);
        QVERIFY(!e.app.window()->findChild<QORPreviewCoverImage *>());
        QVERIFY(e.app.tap(QStringLiteral("保存修改")));
        QCOMPARE(e.screen->colletionViewditStatusType(), 0u);
        QCOMPARE(e.screen->selectImageButton()->text(), QStringLiteral("添加照片"));
        QVERIFY(!e.cell(0)->deleteButton()->isVisible());
        QCOMPARE(e.model->covers().size(), 3);
        QVERIFY(!e.model->isModify());
        // Only "完成" writes the two remaining covers, sets isModify and asks for one refresh with
        // true before popping.
        QVERIFY(e.app.tap(QStringLiteral("完成")));
        e.app.advance(600);
        QCOMPARE(idsOf(e.model->covers()), (QStringList{"c2", "c3"}));
        QVERIFY(e.model->isModify());
        QCOMPARE(e.refreshes, QList<bool>{true});
        QCOMPARE(e.navigation->topViewController(), e.editor);
    }

    // In the shown editor on the phone's own clock, a double click on "保存修改" (two clicks 50 ms apart) leaves the
    // editing state once; the button under the pointer has become "添加照片", and the second click opens no picker.
    void aDoubleClickOnSaveOpensNoPicker()
    {
        Covers e(3, 4, QSize(375, 667), true);
        const QPoint at = e.centre(0);
        // Real-time long press: qWait lets 700 ms pass on the actual clock, then the test waits
        // for editing state 1.
        e.app.press(at);
        QTest::qWait(700);
        e.app.release(at);
        QVERIFY(e.app.waitFor([&] { return e.screen->colletionViewditStatusType() == 1u; }));
        QPushButton *button = e.screen->selectImageButton();
        QCOMPARE(button->text(), QStringLiteral("保存修改"));
        // Request count before the double click. Opening a picker would load photos, so any new
        // request would show up here.
        const qsizetype requests = e.app.server().requests().size();

        // Two clicks 50 ms apart on the same button. The first saves, and by the second the button
        // reads "添加照片". The screen must still be on top with no picker and no new requests.
        e.app.doubleTap(button, 50);
        QTest::qWait(800);   // room for a picker to come up, were one opened
        e.app.processEvents();
        QCOMPARE(e.screen->colletionViewditStatusType(), 0u);
        QCOMPARE(button->text(), QStringLiteral("添加照片"));
        QVERIFY(!e.picker());
        QCOMPARE(e.app.topViewController(), e.screen.data());
        QCOMPARE(e.app.server().requests().size(), requests);
        QVERIFY(e.app.waitFor([&] { return showsPicture(e.cell(2)->imageView()); }));
        e.app.screenshot(QStringLiteral("covereditor_saved_by_a_double_click"));

        // A click of its own afterwards adds photos as before.
        QVERIFY(e.app.tap(button));
        QVERIFY(e.app.waitFor([&] { return e.picker() != nullptr; }));
    }

    void completeInTheEditingStateOnlyReturnsToNormal()
    {
        Covers e(2);
        e.longPress(1);
        QCOMPARE(e.screen->colletionViewditStatusType(), 1u);
        // "完成" is off while editing; the state itself answers it by returning to normal.
        QVERIFY(!e.screen->completionButton()->isEnabled());
        // The disabled "完成" is enabled by hand to check that the editing state handles it. It
        // returns to normal without leaving or asking for a refresh.
        e.screen->completionButton()->setEnabled(true);
        QVERIFY(e.app.tap(e.screen->completionButton()));
        QCOMPARE(e.screen->colletionViewditStatusType(), 0u);
        QCOMPARE(e.navigation->topViewController(), e.screen);
        QVERIFY(e.refreshes.isEmpty());
    }

    void theLastCoverStays()
    {
        Covers e(2);
        e.longPress(0);
        // Deleting down to one cover raises no alert. Deleting that last one raises an alert
        // titled "提示" with the single action "知道了", and c1 stays.
        QVERIFY(e.app.tap(e.cell(1)->deleteButton()));
        QCOMPARE(e.screen->dataSource().size(), 1);
        QVERIFY(!e.app.alert());
        QVERIFY(e.app.tap(e.cell(0)->deleteButton()));
        AlertController *alert = e.app.alert();
        QVERIFY(alert);
        QCOMPARE(alert->alertTitle(), QStringLiteral("提示"));
        QCOMPARE(alert->message(), QStringLiteral("封面图片不能少于一张"));
        QCOMPARE(alert->actions().size(), 1);
        QCOMPARE(alert->actions().first().title, QStringLiteral("知道了"));
        QVERIFY(alert->tapAction(QStringLiteral("知道了")));
        e.app.advance(400);
        QCOMPARE(idsOf(e.screen->dataSource()), QStringList{"c1"});
    }

    void withoutCoversThePickerOpensOnce()
    {
        Covers e(0);
        // With no covers the picker opens by itself when the screen appears, with the same limit
        // of 9.
        KaPhotoPickerViewController *picker = e.picker();
        QVERIFY(picker);
        QCOMPARE(picker->maximumNumberOfSelection(), 9);
        // Cancelling it leaves an empty grid titled "0张照片" and no footer text.
        QVERIFY(e.app.tap(QStringLiteral("取消")));
        e.app.advance(600);
        QCOMPARE(e.app.topViewController(), e.screen);
        QCOMPARE(e.screen->title(), QStringLiteral("0张照片"));
        QCOMPARE(e.grid()->numberOfItemsInSection(0), 0);
        auto *footer = e.app.window()->findChild<QORTextContentReusableView *>(QStringLiteral("footerView"));
        QVERIFY(!footer || footer->textString().isEmpty());
        // "完成" with nothing chosen stays.
        QVERIFY(e.app.tap(QStringLiteral("完成")));
        QCOMPARE(e.app.toast(), QStringLiteral("未选择任何照片"));
        QCOMPARE(e.navigation->topViewController(), e.screen);
        QVERIFY(e.refreshes.isEmpty());
        // Coming back to the screen does not open the picker again.
        auto *above = new LVViewController;
        e.navigation->pushViewController(above, false);
        e.app.advance(300);
        e.navigation->popViewController(false);
        e.app.advance(300);
        QVERIFY(!e.picker());
        // Picks add to the end, one pick after another.
        e.pick(1);
        QVERIFY(e.app.waitFor([&] { return e.screen->dataSource().size() == 1 && !e.screen->uploadIndicator(); }, 20000));
        const QString first = e.screen->dataSource().first().toMap().value("url").toString();
        e.pick(2);
        QVERIFY(e.app.waitFor([&] { return e.screen->dataSource().size() == 3 && !e.screen->uploadIndicator(); }, 20000));
        QCOMPARE(e.screen->dataSource().first().toMap().value("url").toString(), first);
        QCOMPARE(e.model->covers().size(), 3);
    }

    void thePreviewStartsOnTheTappedCover_data()
    {
        QTest::addColumn<int>("item");
        QTest::newRow("the first cover") << 0;
        QTest::newRow("the fourth cover") << 3;
    }

    void thePreviewStartsOnTheTappedCover()
    {
        QFETCH(int, item);
        Covers e(5);
        QVERIFY(e.app.tap(e.cell(item)));
        e.app.advance(400);
        auto *preview = e.app.window()->findChild<QORPreviewCoverImage *>();
        QVERIFY(preview);
        // The preview covers the whole screen. Both clickedIndex and currentIndex are the tapped
        // item, with one section per cover.
        QCOMPARE(preview->geometry(), QRect(QPoint(0, 0), Screen::size()));
        QCOMPARE(preview->clickedIndex(), qint64(item));
        QCOMPARE(preview->currentIndex(), qint64(item));
        QCOMPARE(preview->collectionView()->numberOfSections(), 5);
        // The preview's image sits in section item, row 0, found by its tag. It must fit its
        // picture whole (AspectFit).
        auto *image = qobject_cast<ImageView *>(ViewTags::viewWithTag(
            preview->collectionView()->cellForItemAtIndexPath(IndexPath(item, 0)), QORPreviewCoverImage::imageViewTag));
        QVERIFY(image);
        QCOMPARE(image->contentMode(), ImageView::ContentMode::AspectFit);
        QVERIFY(e.app.waitFor([&] { return showsPicture(image); }));
        if (item == 3)
            e.app.screenshot(QStringLiteral("covereditor_preview"));
        // A tap closes it.
        QPointer<QORPreviewCoverImage> guard(preview);
        QVERIFY(e.app.tap(preview));
        e.app.advance(500);
        QVERIFY(!guard);
        QCOMPARE(e.navigation->topViewController(), e.screen);
    }

    void aCoverItemFromAnUploadedURL_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("id");
        // The id drops the first character of the url's last segment, whatever the host. A url
        // ending at the host gives an empty id. The url itself is kept unchanged.
        QTest::newRow("on the image host") << "{host}Xab12_cover.jpg" << "ab12_cover.jpg";
        QTest::newRow("another host keeps the last segment") << "http://elsewhere.example/img/Kkey.png" << "key.png";
        QTest::newRow("nothing after the host") << "{host}" << "";
    }

    void aCoverItemFromAnUploadedURL()
    {
        QFETCH(QString, url);
        QFETCH(QString, id);
        TestApp app;
        // "{host}" becomes the test server's base address, so the rows match the image host the
        // app uses.
        url.replace(QStringLiteral("{host}"), app.server().baseUrl().toString());
        const QVariantMap item = QOREditCoverImageController::_generateCoverContens(url);
        QCOMPARE(item.value("id").toString(), id);
        QCOMPARE(item.value("url").toString(), url);
    }
};

QTEST_MAIN(TestCoverEditor)
#include "tst_covereditor.moc"
