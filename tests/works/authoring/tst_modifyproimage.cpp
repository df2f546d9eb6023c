// The photo editor of the work form: uploads of added photos with the indicator at the next free slot, the copies
// handed back, an own new work's library photos, deleting with the sizes, the cover cut, cancelling and failures.

#include "frame/TKNavigationController.h"
#include "platform/hud.h"
#include "platform/imageview.h"
#include "platform/photolibrary.h"
#include "platform/scrollview.h"
#include "platform/storyboard.h"
#include "platform/window.h"
#include "testapp.h"
#include "uploadfixture.h"
#include "works/authoring/KaPhotoListView.h"
#include "works/authoring/KaPhotoPickerViewController.h"
#include "works/authoring/QORCreateProController.h"
#include "works/authoring/QORCloudPhotoCell.h"
#include "works/authoring/QORModifyProImageController.h"
#include "works/authoring/QORPreviewCloudPhotoController.h"
#include "works/authoring/QORSelectOrderViewController.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <cmath>

#include <optional>

namespace {

// Joins the pieces by plain string concatenation rather than QUrl resolution, so the name follows
// whatever the base URL string ends with.
QString demoUrl(TestApp &app, const QString &name)
{
    return app.server().baseUrl().toString() + QStringLiteral("demo/works/") + name;
}

// An existing work of three server photos with their sizes and its server cover.
QORCreateProStorage::Ptr existingWork(TestApp &app)
{
    // The three photo URLs and imageCellHeight line up by index (a is 800x600, b 600x900, c
    // 700x700). Later tests rely on this pairing, for example deleting index 1 must leave 800x600
    // and 700x700. The cover points at the same URL as photo a.
    auto work = QORCreateProStorage::create();
    work->productionType = 3;
    work->pid = QStringLiteral("5001");
    work->productionTitle = QStringLiteral("春日海边");
    work->descriptionText = QStringLiteral("海风");
    work->backgroundMusicUrl = QStringLiteral("https://music.example/sea.mp3");
    CoverImageInfo cover;
    cover.imageUrl = demoUrl(app, QStringLiteral("a.jpg"));
    work->coverImageInfo = cover;
    for (const QString &name : {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")})
        work->contentImages.append(QORCloudPhotoCellModel::initWithImageURLString(demoUrl(app, name), false));
    work->imageCellHeight = {QSizeF(800, 600), QSizeF(600, 900), QSizeF(700, 700)};
    return work;
}

// A snapshot of one editCompletion call, taken at the time of the call. Counts are copied rather
// than the storage kept, so later changes to the same object cannot alter what was recorded.
struct Copy
{
    qsizetype photos = 0;
    qsizetype sizes = 0;
    std::optional<QPoint> indicator;   // where the indicator stood when the copy came
};

// A fixture that presents the photo editor over a plain root controller. The work is built by the
// caller's factory, and every copy the editor hands back is recorded.
struct Editor
{
    TestApp app;
    QTemporaryDir library;
    ViewController *root = nullptr;
    QORCreateProStorage::Ptr work;
    // A QPointer, so tests can check !e.editor once the editor has been dismissed and deleted.
    QPointer<QORModifyProImageController> editor;
    QList<Copy> copies;
    QORCreateProStorage::Ptr lastCopy;

    explicit Editor(const std::function<QORCreateProStorage::Ptr(Editor &)> &make,
                    const QList<QSize> &librarySizes = {QSize(640, 480), QSize(480, 640)})
    {
        // The factory runs only after sign-in and library setup. A factory can therefore add
        // photos under library.path() or clear the upload token again, overriding this sign-in, as
        // aFailedUploadStopsAndSaysSo does.
        uploadfixture::signInWithUploadToken(app);
        uploadfixture::makeLibrary(library.path(), librarySizes);
        PhotoLibrary::shared().setRootPath(library.path());
        PhotoLibrary::shared().setAuthorizationStatus(PhotoLibrary::AuthorizationStatus::Authorized);
        work = make(*this);
        root = new ViewController;
        app.setRoot(root);
        editor = qobject_cast<QORModifyProImageController *>(
            Storyboard::instantiate(QStringLiteral("ProductionsManage"), QStringLiteral("proModifyProImage")));
        editor->setStorage(work);
        // Reads the indicator while the copy is being handed back, so each Copy shows where the
        // indicator stood at that moment, or nullopt if there was none.
        editor->editCompletion = [this](const QORCreateProStorage::Ptr &copy) {
            QWidget *indicator = editor->uploadIndicator();
            copies.append({copy->contentImages.size(), copy->imageCellHeight.size(),
                           indicator ? std::optional<QPoint>(indicator->pos()) : std::nullopt});
            lastCopy = copy;
        };
        root->presentViewController(editor, false);
        // Lets the presentation and the first layout settle before the test touches the grid.
        app.advance(300);
    }
    // Resets the shared library root, which would otherwise keep pointing into this fixture's
    // temporary directory after it is removed.
    ~Editor() { PhotoLibrary::shared().setRootPath(QString()); }

    // The top-left corner of the grid's slot n.
    QPoint slot(int n) const
    {
        QWidget *first = editor->collectionView()->cellForItemAtIndexPath(IndexPath(0, 0));
        const int w = first->width();
        const int h = first->height();
        return QPoint(first->x() + (n % 4) * (w + 5), first->y() + (n / 4) * (h + 5));
    }
    QWidget *cell(int item) { return editor->collectionView()->cellForItemAtIndexPath(IndexPath(0, item)); }
    QPoint centre(int item)
    {
        QWidget *c = cell(item);
        // Gives window coordinates, because app.press and app.release take points in the window.
        return c->mapTo(app.window(), c->rect().center());
    }
    // Adds library photos through the picker, as a person picks them.
    void pick(int count)
    {
        QVERIFY(app.tap(QStringLiteral("添加照片")));
        app.advance(500);
        auto *picker = qobject_cast<KaPhotoPickerViewController *>(app.topViewController());
        QVERIFY(picker);
        QCOMPARE(picker->maximumNumberOfSelection(), 10000);
        QVERIFY(app.waitFor([&] { return picker->photoListView()->assets().size() >= count; }));
        for (int i = 0; i < count; ++i) {
            auto *photo = qobject_cast<KaPhotoListCell *>(picker->photoListView()->cellForItemAtIndexPath(IndexPath(0, i)));
            QVERIFY(photo);
            QVERIFY(app.tap(photo->tapAssetView()));
        }
        QVERIFY(app.tap(picker->okBtn()));
        // finishDelay is in seconds; one extra millisecond beyond it makes sure the picker's
        // delayed finish has fired.
        app.advance(qint64(KaPhotoPickerViewController::finishDelay * 1000) + 1);
    }
};

// Ctrl and the wheel over a point of a widget: the desktop's pinch. Each notch of 120 zooms by a factor 1.1.
void pinch(QWidget *widget, QPointF at, qreal factor)
{
    // Turns the factor into whole wheel steps. For example, factor 1.5 gives 120 · ln 1.5 / ln 1.1
    // ≈ 510.5, rounded to 510, which zooms by 1.1^(510/120) ≈ 1.4994; that is why
    // theCoverZoomsAndIsCutAsItShows allows 0.01 of slack.
    const int notches = int(std::lround(120.0 * std::log(factor) / std::log(1.1)));
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, notches), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &event);
}

// A finger on a control whether or not it takes it (app.tap refuses a disabled one).
void touch(TestApp &app, QWidget *control)
{
    // Bypasses app.tap's check, so a test can show that pressing a disabled navigation button
    // leaves the editor open.
    const QPoint at = control->mapTo(app.window(), control->rect().center());
    app.press(at);
    app.release(at);
}

// Counts the photos sent to the cloud storage (form posts to the upload host's root).
struct UploadCounter
{
    // received counts upload posts (empty path) as they arrive, and answered counts them as they
    // are replied to. onAnswered gets the running answered count, so a test can queue a reply for
    // the next upload in time.
    int received = 0;
    int answered = 0;
    QObject context;   // the counting ends with the counter
    UploadCounter(TestApp &app, std::function<void(int)> onAnswered = {})
    {
        QObject::connect(&app.server(), &StandinServer::requestReceived, &context, [this](const StandinRequest &r) {
            if (r.path.isEmpty() && r.method == QLatin1String("POST"))
                ++received;
        });
        QObject::connect(&app.server(), &StandinServer::requestAnswered, &context,
                         [this, onAnswered](const StandinRequest &r, int) {
                             if (!r.path.isEmpty() || r.method != QLatin1String("POST"))
                                 return;
                             ++answered;
                             if (onAnswered)
                                 onAnswered(answered);
                         });
    }
};

} // namespace

class TestModifyProImage : public QObject
{
    Q_OBJECT

private slots:
    void photosOfAnExistingWorkAreUploadedOneByOne()
    {
        // Waits for the cover image first, so the grid and the cover view are fully built before
        // photos are added.
        Editor e([](Editor &ed) { return existingWork(ed.app); });
        QVERIFY(e.app.waitFor([&] { return e.editor->imageView() && e.editor->imageView()->hasImage(); }));
        // Where the indicator stands when the first picture reaches the storage, however quickly it is stored.
        std::optional<QPoint> firstAt;
        int firstTag = 0;
        // The connection is made before picking so it can catch the very first upload post. The
        // firstAt guard keeps only that first one, even if later posts follow quickly.
        QObject::connect(&e.app.server(), &StandinServer::requestReceived, &e.app.server(),
                         [&](const StandinRequest &request) {
                             if (firstAt || !request.path.isEmpty() || request.method != QLatin1String("POST"))
                                 return;
                             if (QWidget *indicator = e.editor ? e.editor->uploadIndicator() : nullptr) {
                                 firstAt = indicator->pos();
                                 firstTag = ViewTags::tag(indicator);
                             }
                         });
        e.pick(2);
        // The first picture is on its way at slot 3: the first row, fourth column.
        QVERIFY(e.app.waitFor([&] { return firstAt.has_value(); }));
        // The widget standing where the upload goes must be the editor's upload indicator, found
        // by its tag.
        QCOMPARE(firstTag, QORModifyProImageController::uploadIndicatorTag);
        const QPoint first = *firstAt;
        e.app.screenshot(QStringLiteral("modifyimage_uploading"));
        // Two picked photos give one copy per finished upload. The first copy has 4 photos and 4
        // sizes, and the second has 5 with no indicator left.
        QVERIFY(e.app.waitFor([&] { return e.copies.size() == 2; }, 20000));
        QCOMPARE(e.copies.at(0).photos, 4);
        QCOMPARE(e.copies.at(0).sizes, 4);
        // The indicator stood where each photo then appeared: slot 3, then slot 4 (second row, first column).
        const auto near = [](QPoint a, QPoint b) { return (a - b).manhattanLength() <= 2; };
        QVERIFY(near(first, e.cell(3)->pos()));
        QVERIFY(e.copies.at(0).indicator);
        QVERIFY(near(*e.copies.at(0).indicator, e.cell(4)->pos()));
        // Cell 4 sits directly below cell 0 with a 5 px gap, which is the second row of the
        // four-column grid.
        QVERIFY(near(e.cell(4)->pos(), QPoint(e.cell(0)->x(), e.cell(0)->y() + e.cell(0)->height() + 5)));
        QCOMPARE(e.copies.at(1).photos, 5);
        QVERIFY(!e.copies.at(1).indicator);
        QVERIFY(!e.editor->uploadIndicator());
        QVERIFY(e.lastCopy->imageCellHeight.at(3).width() > 0);
        QVERIFY(!e.lastCopy->contentImages.at(4)->imageURLString.isEmpty());
        // The form's own model is never touched.
        QCOMPARE(e.work->contentImages.size(), 3);
        // Confirming hands back a third copy with all 5 photos and sizes, then dismisses the
        // editor, which the QPointer shows as null.
        QVERIFY(e.app.tap(e.editor->naviRightItemBtn()));
        e.app.advance(600);
        QCOMPARE(e.copies.size(), 3);
        QCOMPARE(e.copies.at(2).photos, 5);
        QCOMPARE(e.copies.at(2).sizes, 5);
        QVERIFY(!e.editor);
    }

    // A badge deletes the photo its cell shows after drags; the sizes follow their photos. "m<from><to>" drags,
    // "c<n>" taps a cover, "d<n>" taps the badge of the cell at n.
    void aBadgeDeletesThePhotoItsCellShows_data()
    {
        // Row 2 traced: ABCDE, then m03 gives BCDAE, then m41 moves E to index 1 giving BECDA,
        // then d1 deletes E, leaving BCDA. In row 3, c2 picks C as the cover and m03 moves C to
        // index 1, so the cover index follows it to 1.
        QTest::addColumn<QString>("operations");
        QTest::addColumn<QString>("photos");
        QTest::addColumn<int>("cover");
        QTest::newRow("one drag, then the dragged photo's badge") << "m03 d3" << "BCDE" << -1;
        QTest::newRow("two drags") << "m03 m41 d1" << "BCDA" << -1;
        QTest::newRow("a drag across the cover slot") << "c2 m03 d3" << "BCDE" << 1;
    }
    void aBadgeDeletesThePhotoItsCellShows()
    {
        QFETCH(QString, operations);
        QFETCH(QString, photos);
        QFETCH(int, cover);
        QList<QORCloudPhotoCellModelPtr> models;
        // Replaces the server photos with five library photos. Each gets the size 100·(i+1) x
        // (i+1), so every size identifies the photo it belongs to.
        Editor e([&](Editor &ed) {
            auto work = existingWork(ed.app);
            const auto assets = uploadfixture::makeLibrary(ed.library.path() + QStringLiteral("/work"),
                                                           {QSize(300, 200), QSize(310, 200), QSize(320, 200),
                                                            QSize(330, 200), QSize(340, 200)});
            work->contentImages.clear();
            work->imageCellHeight.clear();
            // Each photo's size names it: A is 100 wide, B 200, ...
            for (int i = 0; i < assets.size(); ++i) {
                models.append(QORCloudPhotoCellModel::initWithALAsset(assets.at(i), false));
                work->imageCellHeight.append(QSizeF(100 * (i + 1), i + 1));
            }
            work->contentImages = models;
            return work;
        });
        // Names a model by its index in the original list: A for 0, B for 1, and so on.
        const auto nameOf = [&](const QORCloudPhotoCellModelPtr &m) { return QChar(u'A' + int(models.indexOf(m))); };
        const auto temp = e.editor->tempStorage();
        for (const QString &op : operations.split(QLatin1Char(' '))) {
            // A quick press and release selects the cell as the cover.
            if (op.startsWith(QLatin1Char('c'))) {
                const QPoint at = e.centre(op.mid(1).toInt());
                e.app.press(at);
                e.app.release(at);
                e.app.advance(400);
            } else if (op.startsWith(QLatin1Char('m'))) {
                const QPoint from = e.centre(op.mid(1, 1).toInt());
                const QPoint to = e.centre(op.mid(2, 1).toInt());
                // Holding for 600 ms before moving starts a drag rather than a tap.
                e.app.press(from);
                e.app.advance(600);
                e.app.moveTo(to);
                e.app.advance(50);
                e.app.release(to);
                e.app.advance(400);
            } else {
                const int at = op.mid(1).toInt();
                // Records which photo the cell shows before the tap, so the check below is about
                // that exact photo and not whatever later sits at the same index.
                const QORCloudPhotoCellModelPtr shown = temp->contentImages.at(at);
                QVERIFY(
                    e.app.tap(ViewTags::viewWithTag(e.cell(at), QOREditSelectedCloudPhotoController::deleteBadgeTag)));
                e.app.advance(300);
                QVERIFY2(!temp->contentImages.contains(shown), qPrintable(QStringLiteral("%1 stays").arg(nameOf(shown))));
            }
        }
        // Rebuilds the expected sizes from the survivors' original indices. The editor's size list
        // must have moved together with its photos through every drag and delete.
        QString left;
        QList<QSizeF> sizes;
        for (const auto &m : temp->contentImages) {
            left += nameOf(m);
            const int i = int(models.indexOf(m));
            sizes.append(QSizeF(100 * (i + 1), i + 1));
        }
        QCOMPARE(left, photos);
        QCOMPARE(temp->imageCellHeight, sizes);
        QCOMPARE(e.editor->selectedCoverIndex(), qint64(cover));
        e.app.screenshot(QStringLiteral("modifyimage_after_drag"));
    }

    void theCoverZoomsAndIsCutAsItShows()
    {
        Editor e([](Editor &ed) { return existingWork(ed.app); });
        QVERIFY(e.app.waitFor([&] { return e.editor->imageView() && e.editor->imageView()->hasImage(); }));
        // Gives the cover view time to finish its layout before its size is taken as the unzoomed
        // base.
        e.app.advance(300);
        ScrollView *window = e.editor->scrollView();
        const QSize base = e.editor->imageView()->size();
        QVERIFY(!base.isEmpty());
        // 1.5 becomes 510 wheel steps, giving a zoom of about 1.4994. The image view must grow by
        // the same scale.
        pinch(window, QPointF(window->width() / 2.0, window->height() / 2.0), 1.5);
        const qreal zoom = window->zoomScale();
        QVERIFY2(qAbs(zoom - 1.5) < 0.01, qPrintable(QString::number(zoom)));
        QCOMPARE(e.editor->imageView()->size(), (QSizeF(base) * zoom).toSize());
        // The editor stops at 3.
        pinch(window, QPointF(10, 10), 100.0);
        QCOMPARE(window->zoomScale(), 3.0);
        QCOMPARE(e.editor->imageView()->size(), (QSizeF(base) * 3.0).toSize());
        window->setContentOffset(QPointF(40, 30));
        e.app.screenshot(QStringLiteral("modifyimage_zoomed"));
        const QImage picture = e.editor->imageView()->image();
        const QSizeF content = window->contentSize();
        const qreal windowWidth = window->width();
        QCOMPARE(content, QSizeF(base) * 3.0);
        QVERIFY(e.app.tap(QStringLiteral("完成")));
        e.app.advance(600);
        QVERIFY(e.lastCopy && e.lastCopy->coverImageInfo);
        // The window's width over the zoomed picture, in the picture's pixels.
        const double expected = windowWidth / content.width() * picture.width();
        QVERIFY2(qAbs(e.lastCopy->coverImageInfo->width.toDouble() - expected) < 0.01,
                 qPrintable(e.lastCopy->coverImageInfo->width + QStringLiteral(" vs ") + QString::number(expected)));
    }

    // Leaving waits for the photos on their way up: each uploaded photo reaches the form with its size.
    void confirmingWaitsForTheUploads()
    {
        // Three picked photos, so one is still queued while the second is being uploaded.
        Editor e([](Editor &ed) { return existingWork(ed.app); }, {QSize(640, 480), QSize(480, 640), QSize(500, 500)});
        UploadCounter uploads(e.app);
        e.pick(3);
        // The second post has arrived, so an upload is under way and both navigation buttons must
        // be disabled.
        QVERIFY(e.app.waitFor([&] { return uploads.received >= 2; }, 20000));
        // The second of three is on its way.
        QVERIFY(!e.editor->naviRightItemBtn()->isEnabled());
        QVERIFY(!e.editor->naviLeftItemBtn()->isEnabled());
        // Pressing the disabled confirm button must not close the editor.
        touch(e.app, e.editor->naviRightItemBtn());
        e.app.advance(300);
        QVERIFY(e.editor);
        // Once all three uploads have handed back their copies, both buttons are enabled again.
        QVERIFY(e.app.waitFor([&] { return e.copies.size() == 3; }, 20000));
        QVERIFY(e.editor->naviRightItemBtn()->isEnabled());
        QVERIFY(e.editor->naviLeftItemBtn()->isEnabled());
        QVERIFY(e.app.tap(e.editor->naviRightItemBtn()));
        e.app.advance(600);
        QVERIFY(!e.editor);
        // Confirming adds a fourth copy with 6 photos. Each new photo at indices 3 to 5 has a
        // non-zero size and a URL.
        QCOMPARE(e.copies.size(), 4);
        QCOMPARE(e.lastCopy->contentImages.size(), 6);
        QCOMPARE(e.lastCopy->imageCellHeight.size(), 6);
        for (int i = 3; i < 6; ++i)
            QVERIFY(e.lastCopy->imageCellHeight.at(i).width() > 0 && !e.lastCopy->contentImages.at(i)->imageURLString.isEmpty());
        // Exactly three posts means confirming uploaded nothing again.
        QCOMPARE(uploads.received, 3);
    }

    void cancellingWaitsForTheUploads()
    {
        Editor e([](Editor &ed) { return existingWork(ed.app); });
        UploadCounter uploads(e.app);
        e.pick(2);
        QVERIFY(e.app.waitFor([&] { return uploads.received >= 1; }, 20000));
        // While an upload is running, the cancel side is disabled as well, and pressing it leaves
        // the editor open.
        QVERIFY(!e.editor->naviLeftItemBtn()->isEnabled());
        touch(e.app, e.editor->naviLeftItemBtn());
        e.app.advance(300);
        QVERIFY(e.editor);
        QVERIFY(e.app.waitFor([&] { return e.copies.size() == 2; }, 20000));
        // Once both uploads are done, tapping the button with this label closes the editor without
        // a third copy. The 5 photos already handed back remain the latest state.
        QVERIFY(e.app.tap(QStringLiteral("取消")));
        e.app.advance(600);
        QVERIFY(!e.editor);
        // Cancelling hands nothing more back; what was uploaded is already in the form's copies.
        QCOMPARE(e.copies.size(), 2);
        QCOMPARE(e.lastCopy->contentImages.size(), 5);
        QCOMPARE(e.lastCopy->imageCellHeight.size(), 5);
    }

    void aFailureInTheMiddleKeepsWhatArrived()
    {
        Editor e([](Editor &ed) { return existingWork(ed.app); }, {QSize(640, 480), QSize(480, 640), QSize(500, 500)});
        // The storage takes the first photo and refuses the second.
        UploadCounter uploads(e.app, [&e](int answered) {
            if (answered == 1)
                e.app.server().queueReply(QString(), StandinReply::json(QJsonObject{{"error", "boom"}}, 500));
        });
        e.pick(3);
        QVERIFY(e.app.waitFor([&] { return e.app.toast() == QStringLiteral("图片上传失败，其余照片未添加"); }, 20000));
        e.app.advance(300);
        // Only two posts in total, so the third photo is never sent after the failure.
        QCOMPARE(uploads.received, 2);
        QVERIFY(!e.editor->uploadIndicator());
        // Only the successful upload was handed back, with 4 photos and 4 sizes. Both buttons are
        // usable again.
        QCOMPARE(e.copies.size(), 1);
        QCOMPARE(e.lastCopy->contentImages.size(), 4);
        QCOMPARE(e.lastCopy->imageCellHeight.size(), 4);
        QVERIFY(e.editor->naviRightItemBtn()->isEnabled());
        QVERIFY(e.editor->naviLeftItemBtn()->isEnabled());
        QVERIFY(e.app.tap(e.editor->naviRightItemBtn()));
        e.app.advance(600);
        QVERIFY(!e.editor);
        QCOMPARE(e.lastCopy->contentImages.size(), 4);
        QCOMPARE(e.lastCopy->imageCellHeight.size(), 4);
        // Confirming after the failure keeps 4 photos and sends no further posts.
        QCOMPARE(uploads.received, 2);
    }

    void anOwnNewWorkKeepsLibraryPhotos()
    {
        // A default storage of type 1 holding one library photo.
        Editor e([](Editor &ed) {
            auto work = QORCreateProStorage::defaultStorage();
            work->productionType = 1;
            const auto assets = uploadfixture::makeLibrary(ed.library.path() + QStringLiteral("/own"), {QSize(300, 200)});
            work->contentImages.append(QORCloudPhotoCellModel::initWithALAsset(assets.first(), false));
            return work;
        });
        e.pick(2);
        e.app.advance(500);
        // Here the picked photos join the grid directly: no indicator, no sizes recorded, no
        // copies handed back and no modify request. The grid shows 3 items.
        QVERIFY(!e.editor->uploadIndicator());
        QCOMPARE(e.editor->tempStorage()->contentImages.size(), 3);
        QVERIFY(e.editor->tempStorage()->imageCellHeight.isEmpty());
        QVERIFY(e.copies.isEmpty());
        QVERIFY(e.app.requestsTo(QStringLiteral("api/p/user/work/modify")).isEmpty());
        QCOMPARE(e.editor->collectionView()->numberOfItemsInSection(0), 3);
    }

    void thePickersPreviewShowsThePickedPhotos()
    {
        Editor e([](Editor &ed) { return existingWork(ed.app); });
        QVERIFY(e.app.tap(QStringLiteral("添加照片")));
        e.app.advance(500);
        auto *picker = qobject_cast<KaPhotoPickerViewController *>(e.app.topViewController());
        QVERIFY(picker);
        NavigationController *navigation = picker->navigationController();
        QVERIFY(navigation);
        // Nothing picked: nothing to look at.
        picker->_preview();
        e.app.advance(500);
        QCOMPARE(navigation->topViewController(), picker);
        QVERIFY(e.app.waitFor([&] { return picker->photoListView()->assets().size() >= 2; }));
        for (int i = 0; i < 2; ++i) {
            auto *photo = qobject_cast<KaPhotoListCell *>(picker->photoListView()->cellForItemAtIndexPath(IndexPath(0, i)));
            QVERIFY(photo);
            QVERIFY(e.app.tap(photo->tapAssetView()));
        }
        // With two photos selected, the preview shows exactly those two with its right item
        // disabled. It starts no upload, and the editor's storage keeps its 3 photos.
        picker->_preview();
        e.app.advance(500);
        auto *preview = qobject_cast<QORPreviewCloudPhotoController *>(navigation->topViewController());
        QVERIFY(preview);
        QCOMPARE(preview->dataSource().size(), 2);
        QVERIFY(preview->disAbleRightItem());
        // Looking sends nothing up.
        QVERIFY(!e.editor->uploadIndicator());
        QCOMPARE(e.editor->tempStorage()->contentImages.size(), 3);
    }

    void anUploadEndingDuringADragShowsAfterRelease()
    {
        Editor e([](Editor &ed) { return existingWork(ed.app); });
        // A finger holds photo 0 and moves it while an uploaded photo is handed to the grid, as an upload's end does.
        const QPoint from = e.centre(0);
        const QPoint to = e.centre(1);
        // The finger holds photo 0 for 600 ms and moves it, so a drag is in progress when the
        // upload data arrives.
        e.app.press(from);
        e.app.advance(600);
        e.app.moveTo(to);
        const auto uploaded = QORCloudPhotoCellModel::initWithImageURLString(demoUrl(e.app, "d.jpg"), false);
        // The map format is a "model" plus a "sizeArr" list whose first entry is the photo's size.
        e.editor->collectionView()->setUploadDatas(
            {QVariantMap{{"model", QVariant::fromValue(uploaded)}, {"sizeArr", QVariantList{QSizeF(640, 480)}}}});
        // While the drag continues, the new photo is held back and the storage keeps 3.
        QCOMPARE(e.editor->tempStorage()->contentImages.size(), 3);
        e.app.release(to);
        e.app.advance(500);
        // After release, the held photo is appended at the end with its size. The grid shows 4
        // items and the pending upload list is emptied.
        QCOMPARE(e.editor->tempStorage()->contentImages.size(), 4);
        QCOMPARE(e.editor->tempStorage()->contentImages.last(), uploaded);
        QCOMPARE(e.editor->tempStorage()->imageCellHeight.size(), 4);
        QCOMPARE(e.editor->tempStorage()->imageCellHeight.last(), QSizeF(640, 480));
        QCOMPARE(e.editor->collectionView()->numberOfItemsInSection(0), 4);
        QVERIFY(e.editor->collectionView()->uploadDatas().isEmpty());
    }

    void anOrderWorkAddsFromTheOrderWithSizes()
    {
        Editor e([](Editor &ed) { return existingWork(ed.app); });
        // Setting an order id makes the add button open the order picker instead of the photo
        // library.
        e.editor->setOid(QStringLiteral("2010"));
        QVERIFY(e.app.tap(QStringLiteral("添加照片")));
        e.app.advance(400);
        auto *picker = qobject_cast<QORSelectOrderViewController *>(e.app.topViewController());
        QVERIFY(picker);
        QCOMPARE(picker->oid(), QStringLiteral("2010"));
        QVERIFY(e.app.waitFor([&] { return picker->collectionView()->numberOfItemsInSection(0) > 1; }));
        for (int item : {1, 0}) {
            // Each cell is scrolled into view first, so cellForItemAtIndexPath returns a cell to
            // tap. Items are selected in the order 1, then 0.
            picker->collectionView()->scrollToItemAtIndexPath(IndexPath(0, item), CollectionView::ScrollPositionNone, false);
            e.app.processEvents();
            auto *cell = qobject_cast<QORCloudPhotoCell *>(picker->collectionView()->cellForItemAtIndexPath(IndexPath(0, item)));
            QVERIFY(cell);
            QVERIFY(e.app.tap(cell->selectButton()));
        }
        QVERIFY(e.app.tap(picker->ensureButton()));
        // The order's photos arrive with their sizes already set, and no upload indicator appears.
        QVERIFY(e.app.waitFor([&] { return e.editor->tempStorage()->contentImages.size() == 5; }, 15000));
        const auto temp = e.editor->tempStorage();
        QCOMPARE(temp->imageCellHeight.size(), 5);
        QVERIFY(temp->imageCellHeight.at(3).width() > 0 && temp->imageCellHeight.at(4).height() > 0);
        QVERIFY(!e.editor->uploadIndicator());
        QCOMPARE(e.editor->collectionView()->numberOfItemsInSection(0), 5);
    }

    // Confirming while the order's photos still wait for their sizes would leave them out of the work.
    void confirmingWaitsForTheOrderPhotosSizes()
    {
        Editor e([](Editor &ed) { return existingWork(ed.app); });
        e.editor->setOid(QStringLiteral("2010"));
        // The first photo's size comes late.
        QJsonObject size{{"format", "jpg"}, {"width", 800}, {"height", 600}};
        // The size reply for the first order photo is delayed 1500 ms, so the editor must wait for
        // it.
        StandinReply slow = StandinReply::json(size);
        slow.delayMs = 1500;
        e.app.server().queueReply(QStringLiteral("demo/orders/2010/decorated-01.jpg"), slow);
        QVERIFY(e.app.tap(QStringLiteral("添加照片")));
        e.app.advance(400);
        auto *picker = qobject_cast<QORSelectOrderViewController *>(e.app.topViewController());
        QVERIFY(picker);
        QVERIFY(e.app.waitFor([&] { return picker->collectionView()->numberOfItemsInSection(0) > 1; }));
        auto *cell = qobject_cast<QORCloudPhotoCell *>(picker->collectionView()->cellForItemAtIndexPath(IndexPath(0, 0)));
        QVERIFY(cell);
        QVERIFY(e.app.tap(cell->selectButton()));
        QVERIFY(e.app.tap(picker->ensureButton()));
        e.app.advance(400);
        // The size request has gone out, but the photo is not yet in the storage, and confirm
        // stays disabled.
        QVERIFY(!e.app.requestsTo(QStringLiteral("demo/orders/2010/decorated-01.jpg")).isEmpty());
        QCOMPARE(e.editor->tempStorage()->contentImages.size(), 3);
        QVERIFY(!e.editor->naviRightItemBtn()->isEnabled());
        // Pressing the disabled confirm button while the size is pending must leave the editor
        // open.
        touch(e.app, e.editor->naviRightItemBtn());
        e.app.advance(300);
        QVERIFY(e.editor);
        QVERIFY(e.app.waitFor([&] { return e.editor->naviRightItemBtn()->isEnabled(); }, 15000));
        QVERIFY(e.app.tap(e.editor->naviRightItemBtn()));
        e.app.advance(600);
        QVERIFY(!e.editor);
        QCOMPARE(e.lastCopy->contentImages.size(), 4);
        QCOMPARE(e.lastCopy->imageCellHeight.size(), 4);
        // Confirming once the size has arrived adds the photo with the 800x600 from the queued
        // reply.
        QCOMPARE(e.lastCopy->imageCellHeight.last(), QSizeF(800, 600));
    }

    void aFailedUploadStopsAndSaysSo()
    {
        Editor e([](Editor &ed) {
            // No upload token now, and none to be had.
            uploadfixture::setUploadToken(QString());
            ed.app.server().queueReply(QStringLiteral("lumvane/qiniu/uptoken"), StandinReply::failure(QStringLiteral("x")));
            return existingWork(ed.app);
        });
        e.pick(2);
        QVERIFY(e.app.waitFor([&] { return e.app.toast() == QStringLiteral("图片上传失败，其余照片未添加"); }, 20000));
        e.app.advance(300);
        // Failing to get a token stops the batch: no indicator, no copies, still 3 photos, and the
        // add and confirm buttons are usable.
        QVERIFY(!e.editor->uploadIndicator());
        QVERIFY(e.copies.isEmpty());
        QCOMPARE(e.editor->tempStorage()->contentImages.size(), 3);
        QVERIFY(e.editor->uploadImageBtn()->isEnabled());
        QVERIFY(e.editor->naviRightItemBtn()->isEnabled());
    }

    void deletingTakesTheSizeAlong()
    {
        Editor e([](Editor &ed) { return existingWork(ed.app); });
        QCOMPARE(e.editor->selectedCoverIndex(), -1);
        const QPoint at = e.centre(1);
        // Holding cell 1 for 600 ms enters editing mode (status 1), which disables the confirm
        // button.
        e.app.press(at);
        e.app.advance(600);
        e.app.release(at);
        e.app.advance(400);
        QCOMPARE(e.editor->collectionViewStatus(), 1);
        QVERIFY(!e.editor->naviRightItemBtn()->isEnabled());
        QVERIFY(e.app.waitFor([&] { return e.editor->imageView() && e.editor->imageView()->hasImage(); }));
        e.app.screenshot(QStringLiteral("modifyimage_editing"));
        QVERIFY(e.app.tap(ViewTags::viewWithTag(e.cell(1), QOREditSelectedCloudPhotoController::deleteBadgeTag)));
        e.app.advance(300);
        const auto temp = e.editor->tempStorage();
        QCOMPARE(temp->contentImages.size(), 2);
        // Deleting b takes its 600x900 size with it, leaving a's and c's sizes in order. The cover
        // index stays -1.
        QCOMPARE(temp->imageCellHeight, (QList<QSizeF>{QSizeF(800, 600), QSizeF(700, 700)}));
        QCOMPARE(e.editor->selectedCoverIndex(), -1);
        QVERIFY(e.app.tap(ViewTags::viewWithTag(e.cell(1), QOREditSelectedCloudPhotoController::deleteBadgeTag)));
        e.app.advance(300);
        // After a second delete leaves one photo, deleting the last is refused with a toast, and
        // the photo and its size remain.
        QVERIFY(e.app.tap(ViewTags::viewWithTag(e.cell(0), QOREditSelectedCloudPhotoController::deleteBadgeTag)));
        QCOMPARE(e.app.toast(), QStringLiteral("图片数量不能少于一张"));
        QCOMPARE(temp->contentImages.size(), 1);
        QCOMPARE(temp->imageCellHeight.size(), 1);
        // Tapping the button with this label leaves editing mode (status 0) and re-enables
        // confirm.
        QVERIFY(e.app.tap(QStringLiteral("保存修改")));
        QCOMPARE(e.editor->collectionViewStatus(), 0);
        QVERIFY(e.editor->naviRightItemBtn()->isEnabled());
    }

    void confirmingUntouchedCutsThePresentCover()
    {
        Editor e([](Editor &ed) { return existingWork(ed.app); });
        QVERIFY(e.app.waitFor([&] { return e.editor->imageView() && e.editor->imageView()->hasImage(); }));
        // The cover view allows zooming up to 3.
        QCOMPARE(e.editor->scrollView()->maximumZoomScale(), 3.0);
        QVERIFY(e.app.tap(QStringLiteral("完成")));
        e.app.advance(600);
        QCOMPARE(e.copies.size(), 1);
        QVERIFY(e.lastCopy->coverImageInfo);
        // Confirming without touching anything still cuts a cover image. It drops the server URL
        // and names no model.
        QVERIFY(!e.lastCopy->coverImageInfo->image.isNull());
        QVERIFY(!e.lastCopy->coverImageInfo->model);
        QVERIFY(e.lastCopy->coverImageInfo->imageUrl.isEmpty());
    }

    void aTappedCoverIsCutAtOnce()
    {
        Editor e([](Editor &ed) { return existingWork(ed.app); });
        QVERIFY(e.app.waitFor([&] { return e.editor->imageView() && e.editor->imageView()->hasImage(); }));
        // A quick tap on cell 2 selects it as the cover. The cut image must already be present
        // before any time is advanced.
        e.app.press(e.centre(2));
        e.app.release(e.centre(2));
        const auto temp = e.editor->tempStorage();
        QCOMPARE(e.editor->selectedCoverIndex(), 2);
        QVERIFY(temp->coverImageInfo && !temp->coverImageInfo->image.isNull());
        e.app.advance(600);
        QVERIFY(e.app.waitFor([&] { return e.editor->imageView()->hasImage(); }));
        QVERIFY(e.app.tap(QStringLiteral("完成")));
        e.app.advance(600);
        // Cut again on confirming, now from the chosen photo, which it names.
        QCOMPARE(e.lastCopy->coverImageInfo->model, e.lastCopy->contentImages.at(2));
    }

    void cancellingAfterUploadsKeepsThemInTheForm()
    {
        // Builds the whole form rather than using Editor, to follow copies back into the form's
        // own storage.
        TestApp app;
        QTemporaryDir library;
        uploadfixture::signInWithUploadToken(app);
        uploadfixture::makeLibrary(library.path(), {QSize(640, 480)});
        PhotoLibrary::shared().setRootPath(library.path());
        auto work = existingWork(app);
        auto *nav = new TKNavigationController(new ViewController);
        app.setRoot(nav);
        auto *form = qobject_cast<QORCreateProController *>(
            Storyboard::instantiate(QStringLiteral("ProductionsManage"), QStringLiteral("proEditCreatePro")));
        form->setDataStorage(work);
        nav->pushViewController(form, false);
        app.advance(300);
        QWidget *bar = form->bottomView();
        // The editor is opened by a tap 30 px in from the right end of the form's bottom bar, at
        // half its height.
        const QPoint at = bar->mapTo(app.window(), QPoint(bar->width() - 30, bar->height() / 2));
        app.press(at);
        app.release(at);
        app.advance(500);
        auto *editor = qobject_cast<QORModifyProImageController *>(app.topViewController());
        QVERIFY(editor);
        QVERIFY(app.tap(QStringLiteral("添加照片")));
        app.advance(500);
        auto *picker = qobject_cast<KaPhotoPickerViewController *>(app.topViewController());
        QVERIFY(picker);
        QVERIFY(app.waitFor([&] { return !picker->photoListView()->assets().isEmpty(); }));
        QVERIFY(app.tap(qobject_cast<KaPhotoListCell *>(picker->photoListView()->cellForItemAtIndexPath(IndexPath(0, 0)))
                            ->tapAssetView()));
        QVERIFY(app.tap(picker->okBtn()));
        app.advance(qint64(KaPhotoPickerViewController::finishDelay * 1000) + 1);
        // The upload's copy reaches the form while the editor is still open, growing the form to 4
        // photos.
        QVERIFY(app.waitFor([&] { return form->dataStorage()->contentImages.size() == 4; }, 20000));
        QVERIFY(app.tap(QStringLiteral("取消")));
        app.advance(600);
        // After cancelling, the form is on top again and keeps the 4 photos, their 4 sizes and one
        // table section per photo. Its storage is now a different object from the original work.
        QCOMPARE(app.topViewController(), form);
        QCOMPARE(form->dataStorage()->contentImages.size(), 4);
        QCOMPARE(form->dataStorage()->imageCellHeight.size(), 4);
        QCOMPARE(form->tableView()->numberOfSections(), 4);
        QVERIFY(form->dataStorage() != work);
        // Resets the shared library root, since there is no Editor destructor here to do it.
        PhotoLibrary::shared().setRootPath(QString());
    }
};

// QTEST_MAIN supplies main() and runs every private slot. The moc include is needed because the
// Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TestModifyProImage)
#include "tst_modifyproimage.moc"
