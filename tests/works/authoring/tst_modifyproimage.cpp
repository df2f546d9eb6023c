// The photo editor of the work form: uploads of added photos with the indicator at the next free slot, the copies
// handed back, an own new work's library photos, deleting with the sizes, the cover cut, cancelling and failures.

#include "frame/TKNavigationController.h"
#include "platform/hud.h"
#include "platform/imageview.h"
#include "platform/photolibrary.h"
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

#include <QTemporaryDir>

#include <optional>

namespace {

QString demoUrl(TestApp &app, const QString &name)
{
    return app.server().baseUrl().toString() + QStringLiteral("demo/works/") + name;
}

// An existing work of three server photos with their sizes and its server cover.
QORCreateProStorage::Ptr existingWork(TestApp &app)
{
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

struct Copy
{
    qsizetype photos = 0;
    qsizetype sizes = 0;
    std::optional<QPoint> indicator;   // where the indicator stood when the copy came
};

struct Editor
{
    TestApp app;
    QTemporaryDir library;
    ViewController *root = nullptr;
    QORCreateProStorage::Ptr work;
    QPointer<QORModifyProImageController> editor;
    QList<Copy> copies;
    QORCreateProStorage::Ptr lastCopy;

    explicit Editor(const std::function<QORCreateProStorage::Ptr(Editor &)> &make)
    {
        uploadfixture::signInWithUploadToken(app);
        uploadfixture::makeLibrary(library.path(), {QSize(640, 480), QSize(480, 640)});
        PhotoLibrary::shared().setRootPath(library.path());
        PhotoLibrary::shared().setAuthorizationStatus(PhotoLibrary::AuthorizationStatus::Authorized);
        work = make(*this);
        root = new ViewController;
        app.setRoot(root);
        editor = qobject_cast<QORModifyProImageController *>(
            Storyboard::instantiate(QStringLiteral("ProductionsManage"), QStringLiteral("proModifyProImage")));
        editor->setStorage(work);
        editor->editCompletion = [this](const QORCreateProStorage::Ptr &copy) {
            QWidget *indicator = editor->uploadIndicator();
            copies.append({copy->contentImages.size(), copy->imageCellHeight.size(),
                           indicator ? std::optional<QPoint>(indicator->pos()) : std::nullopt});
            lastCopy = copy;
        };
        root->presentViewController(editor, false);
        app.advance(300);
    }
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
        app.advance(qint64(KaPhotoPickerViewController::finishDelay * 1000) + 1);
    }
};

} // namespace

class TestModifyProImage : public QObject
{
    Q_OBJECT

private slots:
    void photosOfAnExistingWorkAreUploadedOneByOne()
    {
        Editor e([](Editor &ed) { return existingWork(ed.app); });
        QVERIFY(e.app.waitFor([&] { return e.editor->imageView() && e.editor->imageView()->hasImage(); }));
        // Where the indicator stands when the first picture reaches the storage, however quickly it is stored.
        std::optional<QPoint> firstAt;
        int firstTag = 0;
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
        QCOMPARE(firstTag, QORModifyProImageController::uploadIndicatorTag);
        const QPoint first = *firstAt;
        e.app.screenshot(QStringLiteral("modifyimage_uploading"));
        QVERIFY(e.app.waitFor([&] { return e.copies.size() == 2; }, 20000));
        QCOMPARE(e.copies.at(0).photos, 4);
        QCOMPARE(e.copies.at(0).sizes, 4);
        // The indicator stood where each photo then appeared: slot 3, then slot 4 (second row, first column).
        const auto near = [](QPoint a, QPoint b) { return (a - b).manhattanLength() <= 2; };
        QVERIFY(near(first, e.cell(3)->pos()));
        QVERIFY(e.copies.at(0).indicator);
        QVERIFY(near(*e.copies.at(0).indicator, e.cell(4)->pos()));
        QVERIFY(near(e.cell(4)->pos(), QPoint(e.cell(0)->x(), e.cell(0)->y() + e.cell(0)->height() + 5)));
        QCOMPARE(e.copies.at(1).photos, 5);
        QVERIFY(!e.copies.at(1).indicator);
        QVERIFY(!e.editor->uploadIndicator());
        QVERIFY(e.lastCopy->imageCellHeight.at(3).width() > 0);
        QVERIFY(!e.lastCopy->contentImages.at(4)->imageURLString.isEmpty());
        // The form's own model is never touched.
        QCOMPARE(e.work->contentImages.size(), 3);
        QVERIFY(e.app.tap(e.editor->naviRightItemBtn()));
        e.app.advance(600);
        QCOMPARE(e.copies.size(), 3);
        QCOMPARE(e.copies.at(2).photos, 5);
        QCOMPARE(e.copies.at(2).sizes, 5);
        QVERIFY(!e.editor);
    }

    void anOwnNewWorkKeepsLibraryPhotos()
    {
        Editor e([](Editor &ed) {
            auto work = QORCreateProStorage::defaultStorage();
            work->productionType = 1;
            const auto assets = uploadfixture::makeLibrary(ed.library.path() + QStringLiteral("/own"), {QSize(300, 200)});
            work->contentImages.append(QORCloudPhotoCellModel::initWithALAsset(assets.first(), false));
            return work;
        });
        e.pick(2);
        e.app.advance(500);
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
        e.app.press(from);
        e.app.advance(600);
        e.app.moveTo(to);
        const auto uploaded = QORCloudPhotoCellModel::initWithImageURLString(demoUrl(e.app, "d.jpg"), false);
        e.editor->collectionView()->setUploadDatas(
            {QVariantMap{{"model", QVariant::fromValue(uploaded)}, {"sizeArr", QVariantList{QSizeF(640, 480)}}}});
        QCOMPARE(e.editor->tempStorage()->contentImages.size(), 3);
        e.app.release(to);
        e.app.advance(500);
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
        e.editor->setOid(QStringLiteral("2010"));
        QVERIFY(e.app.tap(QStringLiteral("添加照片")));
        e.app.advance(400);
        auto *picker = qobject_cast<QORSelectOrderViewController *>(e.app.topViewController());
        QVERIFY(picker);
        QCOMPARE(picker->oid(), QStringLiteral("2010"));
        QVERIFY(e.app.waitFor([&] { return picker->collectionView()->numberOfItemsInSection(0) > 1; }));
        for (int item : {1, 0}) {
            picker->collectionView()->scrollToItemAtIndexPath(IndexPath(0, item), CollectionView::ScrollPositionNone, false);
            e.app.processEvents();
            auto *cell = qobject_cast<QORCloudPhotoCell *>(picker->collectionView()->cellForItemAtIndexPath(IndexPath(0, item)));
            QVERIFY(cell);
            QVERIFY(e.app.tap(cell->selectButton()));
        }
        QVERIFY(e.app.tap(picker->ensureButton()));
        QVERIFY(e.app.waitFor([&] { return e.editor->tempStorage()->contentImages.size() == 5; }, 15000));
        const auto temp = e.editor->tempStorage();
        QCOMPARE(temp->imageCellHeight.size(), 5);
        QVERIFY(temp->imageCellHeight.at(3).width() > 0 && temp->imageCellHeight.at(4).height() > 0);
        QVERIFY(!e.editor->uploadIndicator());
        QCOMPARE(e.editor->collectionView()->numberOfItemsInSection(0), 5);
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
        QCOMPARE(temp->imageCellHeight, (QList<QSizeF>{QSizeF(800, 600), QSizeF(700, 700)}));
        QCOMPARE(e.editor->selectedCoverIndex(), -1);
        QVERIFY(e.app.tap(ViewTags::viewWithTag(e.cell(1), QOREditSelectedCloudPhotoController::deleteBadgeTag)));
        e.app.advance(300);
        QVERIFY(e.app.tap(ViewTags::viewWithTag(e.cell(0), QOREditSelectedCloudPhotoController::deleteBadgeTag)));
        QCOMPARE(e.app.toast(), QStringLiteral("图片数量不能少于一张"));
        QCOMPARE(temp->contentImages.size(), 1);
        QCOMPARE(temp->imageCellHeight.size(), 1);
        QVERIFY(e.app.tap(QStringLiteral("保存修改")));
        QCOMPARE(e.editor->collectionViewStatus(), 0);
        QVERIFY(e.editor->naviRightItemBtn()->isEnabled());
    }

    void confirmingUntouchedCutsThePresentCover()
    {
        Editor e([](Editor &ed) { return existingWork(ed.app); });
        QVERIFY(e.app.waitFor([&] { return e.editor->imageView() && e.editor->imageView()->hasImage(); }));
        QCOMPARE(e.editor->scrollView()->maximumZoomScale(), 3.0);
        QVERIFY(e.app.tap(QStringLiteral("完成")));
        e.app.advance(600);
        QCOMPARE(e.copies.size(), 1);
        QVERIFY(e.lastCopy->coverImageInfo);
        QVERIFY(!e.lastCopy->coverImageInfo->image.isNull());
        QVERIFY(!e.lastCopy->coverImageInfo->model);
        QVERIFY(e.lastCopy->coverImageInfo->imageUrl.isEmpty());
    }

    void aTappedCoverIsCutAtOnce()
    {
        Editor e([](Editor &ed) { return existingWork(ed.app); });
        QVERIFY(e.app.waitFor([&] { return e.editor->imageView() && e.editor->imageView()->hasImage(); }));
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
        QVERIFY(app.waitFor([&] { return form->dataStorage()->contentImages.size() == 4; }, 20000));
        QVERIFY(app.tap(QStringLiteral("取消")));
        app.advance(600);
        QCOMPARE(app.topViewController(), form);
        QCOMPARE(form->dataStorage()->contentImages.size(), 4);
        QCOMPARE(form->dataStorage()->imageCellHeight.size(), 4);
        QCOMPARE(form->tableView()->numberOfSections(), 4);
        QVERIFY(form->dataStorage() != work);
        PhotoLibrary::shared().setRootPath(QString());
    }
};

QTEST_MAIN(TestModifyProImage)
#include "tst_modifyproimage.moc"
