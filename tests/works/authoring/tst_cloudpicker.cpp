// The server-photo pickers against the stand-in: the cloud-album picker and its album list, ticking up to 20,
// "全选", the preview, leaving with a selection, the order's photos, and the compact order picker.
#include "frame/LVViewController.h"
#include "platform/clock.h"
#include "platform/hud.h"
#include "platform/imageview.h"
#include "platform/navigationcontroller.h"
#include "platform/storyboard.h"
#include "testapp.h"
#include "uploadfixture.h"
#include "works/authoring/ImageView+SelectSource.h"
#include "works/authoring/QORAlbumTableCell.h"
#include "works/authoring/QORCloudPhotoCell.h"
#include "works/authoring/QORPreviewCloudPhotoController.h"
#include "works/authoring/QORSelectCloudPhotoController.h"
#include "works/authoring/QORSelectOrderViewController.h"

#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

using namespace uploadfixture;

// Plays the arranging screen, which takes the chosen photos as "models" and the order as "oid".
class ArrangingStandIn : public ViewController
{
    Q_OBJECT
public:
    using ViewController::ViewController;
};

namespace {

// The demo albums in server order: 2011 (24 photos), 2034, 2035 (30), 2036, 2037 (50), 2038 (none).
constexpr int kRowOf50 = 4;

// Carries what openCloudPicker built. navigation is rooted at the home screen, and picker is
// pushed on top of it. picker stays null when the storyboard scene is not a
// QORSelectCloudPhotoController, so every test checks or uses it only after openCloudPicker
// returns.
struct Opened
{
    NavigationController *navigation = nullptr;
    QORSelectCloudPhotoController *picker = nullptr;
};

// Signs in, roots a navigation controller at an LVViewController titled "作品管理" and pushes the
// picker unanimated. It then waits until the view is loaded, section 0 holds expectedItems and the
// HUD has stopped. The default of 24 is the first demo album, 2011. Callers pass 0 when nothing
// should load, or an order's count when an oid is given.
Opened openCloudPicker(TestApp &app, const QString &oid = QString(), int expectedItems = 24)
{
    signInWithUploadToken(app);
    Opened opened;
    auto *home = new LVViewController;
    home->setTitle(QStringLiteral("作品管理"));
    opened.navigation = new NavigationController(home);
    app.setRoot(opened.navigation);
    opened.picker = qobject_cast<QORSelectCloudPhotoController *>(
        Storyboard::instantiate(QStringLiteral("ProductionsManage"), QStringLiteral("selectCloudPhoto")));
    // On a failed cast nothing is pushed, and the caller gets navigation with only the home screen
    // and a null picker.
    if (!opened.picker)
        return opened;
    // The oid is set before the push. An empty QString leaves the picker on albums, while "2009"
    // in finishHandsTheOrderOn hides the album button.
    opened.picker->setOid(oid);
    opened.navigation->pushViewController(opened.picker, false);
    // The result of this waitFor is ignored, so a count that never reaches expectedItems surfaces
    // as a failing check in the caller, not here.
    app.waitFor([&] {
        return opened.picker->isViewLoaded()
               && opened.picker->collectionView()->numberOfItemsInSection(0) == expectedItems && !HUD::isSpinning();
    });
    // Moves the app clock 500 ms further so that work scheduled after the load has run before the
    // test starts checking.
    app.advance(500);
    return opened;
}

// cellForItemAtIndexPath only returns laid-out cells, so the item is scrolled into view first and
// events are processed. Without that, far items such as 30 in the 50-photo album would come back
// null. Any cell that is not a QORCloudPhotoCell also gives null.
QORCloudPhotoCell *cellAt(CollectionView *grid, int item)
{
    grid->scrollToItemAtIndexPath(IndexPath(0, item), CollectionView::ScrollPositionNone, false);
    QCoreApplication::processEvents();
    return qobject_cast<QORCloudPhotoCell *>(grid->cellForItemAtIndexPath(IndexPath(0, item)));
}

// Waits until the photos on screen have come in (no placeholder left), for a screenshot.
void waitForPhotos(TestApp &app, CollectionView *grid)
{
    // Checks visible cells only, comparing each photo cell's image with qor_thumbHolderImage() by
    // equality. Cells of other types are skipped, and an empty grid passes at once.
    app.waitFor([&] {
        for (CollectionViewCell *cell : grid->visibleCells()) {
            auto *photo = qobject_cast<QORCloudPhotoCell *>(cell);
            if (photo && photo->imageView()->image() == qor_thumbHolderImage())
                return false;
        }
        return true;
    });
}

// Taps the cell's select button rather than the cell body. It gives false when the cell cannot be
// found or the tap does not land.
bool tapPhoto(TestApp &app, CollectionView *grid, int item)
{
    QORCloudPhotoCell *cell = cellAt(grid, item);
    return cell && app.tap(cell->selectButton());
}

// Whether a widget, as drawn, shows any pixel of the brand colour.
bool showsBrandColour(QWidget *widget)
{
    // Renders the widget to an image and scans every pixel until one lies within 24 of (246, 98,
    // 72) on each channel. For example, (230, 110, 60) differs by 16, 12 and 12 and counts. A
    // widget that grabs to an empty image gives false.
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - 246) < 24 && qAbs(c.green() - 98) < 24 && qAbs(c.blue() - 72) < 24)
                return true;
        }
    return false;
}

// Builds a space followed by one character from a UTF-32 code point, the ending the picker puts on
// its album button title. arrow(0xE90C) is therefore two characters long.
QString arrow(char32_t glyph)
{
    return QStringLiteral(" ") + QString::fromUcs4(&glyph, 1);
}

// Reads the "models" dynamic property that the pushed screen was given. A null screen, or a screen
// without the property, yields an empty list, because value<>() on an invalid QVariant returns a
// default-constructed list.
QList<QORCloudPhotoCellModelPtr> modelsOf(ViewController *screen)
{
    return screen ? screen->property("models").value<QList<QORCloudPhotoCellModelPtr>>()
                  : QList<QORCloudPhotoCellModelPtr>();
}

} // namespace

// Each slot builds its own TestApp, so selections, queued server replies and recorded requests do
// not carry from one test to the next.
class TestCloudPicker : public QObject
{
    Q_OBJECT

private slots:
    // Registers the factory only when no scene of that name exists, so an already registered
    // proEditSelectedPH scene is used instead.
    void initTestCase()
    {
        // Until the arranging screen exists, a stand-in receives what the pickers hand on.
        if (!Storyboard::hasScene(QStringLiteral("ProductionsManage"), QStringLiteral("proEditSelectedPH")))
            Storyboard::registerScene(QStringLiteral("ProductionsManage"), QStringLiteral("proEditSelectedPH"),
                                      [] { return static_cast<ViewController *>(new ArrangingStandIn); });
    }

    void theFirstAlbumShowsAtOnce()
    {
        TestApp app;
        Opened opened = openCloudPicker(app);
        QVERIFY(opened.picker);
        QORSelectCloudPhotoController *picker = opened.picker;
        // The button shows the first album's name plus the closed-list glyph;
        // theAlbumListDropsFromAbove sees 0xE90A once the list is open.
        QCOMPARE(picker->albumButtonTitle(), QStringLiteral("冯诗雨・孕妇照・温柔时刻") + arrow(0xE90C));
        QVERIFY(picker->bottomBar()->isVisible());
        QVERIFY(picker->selectAllItem()->isEnabled());
        QVERIFY(showsBrandColour(picker->selectAllItem()->view()));
        QCOMPARE(picker->selectedNumberLabel()->text(), QStringLiteral("0"));
        // Exactly one photo request after opening, so loading the first album does not repeat
        // itself.
        QCOMPARE(app.requestsTo("api/c/albums/details").size(), 1);
        QVERIFY(!opened.navigation->isNavigationBarHidden());
        QVERIFY(!app.requestsTo("lumvane/qiniu/uptoken").isEmpty());
        QVERIFY(tapPhoto(app, picker->collectionView(), 1));
        QVERIFY(tapPhoto(app, picker->collectionView(), 6));
        // Called only for its scroll, which brings the grid back to the top so the screenshot
        // shows rows with the two ticked photos.
        cellAt(picker->collectionView(), 0);
        waitForPhotos(app, picker->collectionView());
        app.screenshot(QStringLiteral("cloudpicker_grid"));
    }

    void theAlbumListDropsFromAbove()
    {
        TestApp app;
        Opened opened = openCloudPicker(app);
        QORSelectCloudPhotoController *picker = opened.picker;
        // The album list starts parked above the grid (negative y) and drops to y 0 when the album
        // button is tapped.
        QVERIFY(picker->albumListTableView()->y() < 0);
        QVERIFY(app.tap(picker->selectAlbumBtn()));
        QVERIFY(picker->isAlbumListOpen());
        QCOMPARE(picker->albumListTableView()->y(), 0);
        QCOMPARE(picker->albumButtonTitle(), QStringLiteral("冯诗雨・孕妇照・温柔时刻") + arrow(0xE90A));
        QVERIFY(!picker->selectAllItem()->isEnabled());
        // A disabled "全选" looks disabled.
        QVERIFY(!showsBrandColour(picker->selectAllItem()->view()));
        // Rows 0 to 3 must each have a cover image before the screenshot. kRowOf50 is the
        // exclusive bound, so the 50-photo row is not waited on.
        app.waitFor([&] {
            for (int row = 0; row < kRowOf50; ++row) {
                auto *cell = qobject_cast<QORAlbumTableCell *>(
                    picker->albumListTableView()->cellForRowAtIndexPath(IndexPath(0, row)));
                if (!cell || !cell->postImageView()->hasImage())
                    return false;
            }
            return true;
        });
        app.screenshot(QStringLiteral("cloudpicker_album_list"));

        TableViewCell *row = picker->albumListTableView()->cellForRowAtIndexPath(IndexPath(0, kRowOf50));
        QVERIFY(row);
        // The accessible name joins album name and count. The test relies on it matching the title
        // text, which theAlbumRowCount also checks.
        QCOMPARE(row->accessibleName(), QStringLiteral("陈子涵・婚纱照・海边日落(50)"));
        QVERIFY(app.tap(row));
        QVERIFY(!picker->isAlbumListOpen());
        // Choosing a row closes the list, restores the closed glyph and swaps the grid to that
        // album's 50 photos.
        QCOMPARE(picker->albumButtonTitle(), QStringLiteral("陈子涵・婚纱照・海边日落") + arrow(0xE90C));
        QVERIFY(app.waitFor([&] { return picker->collectionView()->numberOfItemsInSection(0) == 50; }));
        QVERIFY(app.waitFor([&] { return !HUD::isSpinning(); }));
        QVERIFY(picker->selectAllItem()->isEnabled());
    }

    void selectAllTicksTheFirstTwenty()
    {
        TestApp app;
        Opened opened = openCloudPicker(app);
        QORSelectCloudPhotoController *picker = opened.picker;
        QVERIFY(app.tap(picker->selectAlbumBtn()));
        QVERIFY(app.tap(picker->albumListTableView()->cellForRowAtIndexPath(IndexPath(0, kRowOf50))));
        QVERIFY(app.waitFor([&] { return picker->collectionView()->numberOfItemsInSection(0) == 50; }));
        QVERIFY(app.waitFor([&] { return picker->selectAllItem()->isEnabled(); }));
        picker->selectAllItem()->trigger();
        app.processEvents();
        // Select-all stops at 20 even though the album holds 50.
        const auto selected = picker->storage()->selectedPhoto();
        QCOMPARE(selected.size(), 20);
        // 2037 is the album with 50 photos. The selection must be exactly its first 20 models in
        // album order, compared by pointer.
        const auto album = picker->storage()->photoArrayWithAlbumOrderId(2037);
        QCOMPARE(selected, album->mid(0, 20));
        QCOMPARE(picker->selectedNumberLabel()->text(), QStringLiteral("20"));

        // At the limit an unticked photo stays unticked; a ticked one still unticks.
        QVERIFY(tapPhoto(app, picker->collectionView(), 30));
        QCOMPARE(picker->selectedNumberLabel()->text(), QStringLiteral("20"));
        QVERIFY(!album->at(30)->selected);
        QVERIFY(!cellAt(picker->collectionView(), 30)->selectButton()->property("selected").toBool());
        QVERIFY(app.toast().isEmpty());
        // Item 3 was ticked by select-all, and unticking still works at the limit, taking the
        // counter from 20 to 19.
        QVERIFY(tapPhoto(app, picker->collectionView(), 3));
        QCOMPARE(picker->selectedNumberLabel()->text(), QStringLiteral("19"));
        QVERIFY(!album->at(3)->selected);
    }

    void nothingTickedGoesNowhere()
    {
        TestApp app;
        Opened opened = openCloudPicker(app);
        // With nothing ticked, both taps land but neither pushes. After 500 ms the stack still
        // holds only the home screen and the picker.
        QVERIFY(app.tap(opened.picker->finishedButton()));
        QVERIFY(app.tap(opened.picker->preViewButton()));
        app.advance(500);
        QCOMPARE(opened.navigation->viewControllers().size(), 2);
        QCOMPARE(opened.navigation->topViewController(), opened.picker);
    }

    void backWithASelectionAsks()
    {
        TestApp app;
        Opened opened = openCloudPicker(app);
        QORSelectCloudPhotoController *picker = opened.picker;
        QVERIFY(tapPhoto(app, picker->collectionView(), 2));
        // The back button is found by its title "返回". With a selection it raises an alert instead
        // of popping.
        QVERIFY(app.tap(QStringLiteral("返回")));
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        QCOMPARE(app.alert()->alertTitle(), QStringLiteral("提示"));
        QCOMPARE(app.alert()->message(), QStringLiteral("返回将取消本次作品创作"));
        // "取消" keeps the picker on top and keeps the single tick in storage.
        QVERIFY(app.alert()->tapAction(QStringLiteral("取消")));
        app.processEvents();
        QCOMPARE(opened.navigation->topViewController(), picker);
        QCOMPARE(picker->storage()->selectedPhotoCount(), 1);

        QVERIFY(app.tap(QStringLiteral("返回")));
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        // "确定" pops the picker, leaving only the home screen.
        QVERIFY(app.alert()->tapAction(QStringLiteral("确定")));
        QVERIFY(app.waitFor([&] { return opened.navigation->viewControllers().size() == 1; }));
    }

    void previewPagesAndHandsOn()
    {
        TestApp app;
        Opened opened = openCloudPicker(app);
        QORSelectCloudPhotoController *picker = opened.picker;
        // Ticks in the order 4, 0, 9. chosen captures storage's own ordering, whatever that is,
        // and the preview and the next screen must both match it.
        for (int item : {4, 0, 9})
            QVERIFY(tapPhoto(app, picker->collectionView(), item));
        const auto chosen = picker->storage()->selectedPhoto();
        QVERIFY(app.tap(picker->preViewButton()));
        QVERIFY(app.waitFor([&] {
            return qobject_cast<QORPreviewCloudPhotoController *>(opened.navigation->topViewController());
        }));
        auto *preview = qobject_cast<QORPreviewCloudPhotoController *>(opened.navigation->topViewController());
        QCOMPARE(preview->title(), QStringLiteral("预览"));
        QCOMPARE(preview->dataSource(), chosen);
        CollectionView *pages = preview->collectionView();
        QVERIFY(pages->isPagingEnabled());
        // The preview puts one photo per section, so three ticks give three sections, each read at
        // item 0.
        QCOMPARE(pages->numberOfSections(), 3);
        QVERIFY(app.waitFor([&] {
            auto *cell = pages->cellForItemAtIndexPath(IndexPath(0, 0));
            // The photo view is found by tag inside the page cell. The wait ends once its image
            // has arrived.
            auto *image = cell ? qobject_cast<ImageView *>(ViewTags::viewWithTag(cell, 1639)) : nullptr;
            return image && image->hasImage();
        }));
        auto *first = qobject_cast<ImageView *>(ViewTags::viewWithTag(pages->cellForItemAtIndexPath(IndexPath(0, 0)), 1639));
        QCOMPARE(first->contentMode(), ImageView::ContentMode::AspectFit);
        // The photo fills the whole page and is aspect-fit, so it is shown uncropped.
        QCOMPARE(first->size(), pages->size());
        app.screenshot(QStringLiteral("cloudpicker_preview"));
        for (int page = 1; page < 3; ++page) {
            // Paging is driven by content offset: page 1 sits at one page width, page 2 at two.
            // Each page's cell must exist after layout.
            pages->setContentOffset(QPointF(page * pages->width(), 0));
            app.processEvents();
            QVERIFY(pages->cellForItemAtIndexPath(IndexPath(page, 0)));
        }
        QVERIFY(app.tap(QStringLiteral("下一步")));
        QVERIFY(app.waitFor([&] { return opened.navigation->topViewController()->storyboardIdentifier() == QLatin1String("proEditSelectedPH"); }));
        // "下一步" pushes the proEditSelectedPH scene with the same models as the selection.
        QCOMPARE(modelsOf(opened.navigation->topViewController()), chosen);
    }

    void finishHandsTheOrderOn()
    {
        TestApp app;
        // Order 2009 has 16 photos, passed as expectedItems so the wait matches this order rather
        // than the default album.
        Opened opened = openCloudPicker(app, QStringLiteral("2009"), 16);
        QORSelectCloudPhotoController *picker = opened.picker;
        QVERIFY(!picker->selectAlbumBtn()->isVisible());
        QVERIFY(picker->selectAllItem()->isEnabled());
        picker->selectAllItem()->trigger();
        app.processEvents();
        // Fewer than the 20-photo limit, so select-all ticks every photo.
        QCOMPARE(picker->storage()->selectedPhotoCount(), 16);
        QCOMPARE(picker->selectedNumberLabel()->text(), QStringLiteral("16"));
        QVERIFY(app.tap(picker->finishedButton()));
        QVERIFY(app.waitFor([&] { return opened.navigation->topViewController()->storyboardIdentifier() == QLatin1String("proEditSelectedPH"); }));
        ViewController *arranging = opened.navigation->topViewController();
        QCOMPARE(modelsOf(arranging), picker->storage()->selectedPhoto());
        // Besides the models, the arranging screen receives the order as its "oid" property.
        QCOMPARE(arranging->property("oid").toString(), QStringLiteral("2009"));
    }

    void albumsThatFailLeaveAnEmptyPicker()
    {
        TestApp app;
        // The album list comes back as an empty JSON array, and the picker must open with no album
        // at all.
        app.server().queueReply("api/c/albums/list", StandinReply::json(QJsonArray{}));
        Opened opened = openCloudPicker(app, QString(), 0);
        // A further second lets any delayed reaction happen before the empty state is checked.
        app.advance(1000);
        QORSelectCloudPhotoController *picker = opened.picker;
        QVERIFY(!picker->selectAllItem()->isEnabled());
        QVERIFY(!picker->bottomBar()->isVisible());
        QCOMPARE(picker->collectionView()->numberOfItemsInSection(0), 0);
        QCOMPARE(picker->albumListTableView()->numberOfRowsInSection(0), 0);
        QVERIFY(app.toast().isEmpty());
        QVERIFY(!HUD::isSpinning());
        // With no album, the button title falls back to "TEST" plus the closed glyph.
        QCOMPARE(picker->albumButtonTitle(), QStringLiteral("TEST") + arrow(0xE90C));
    }

    // An album whose photos fail is asked for once per opening, not on every reload of the grid.
    void aFailingAlbumIsAskedOncePerOpening()
    {
        TestApp app;
        // Five dropped replies are queued so that any repeated request would also fail and be
        // counted, rather than succeed and hide the repeat.
        for (int i = 0; i < 5; ++i)
            app.server().queueReply("api/c/albums/details", StandinReply::dropped());
        Opened opened = openCloudPicker(app, QString(), 0);
        QORSelectCloudPhotoController *picker = opened.picker;
        QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("请求发生了错误"); }));
        // A second of real time: a grid that asked again on every reload would have sent many more.
        app.waitFor([] { return false; }, 1000);
        QCOMPARE(app.requestsTo("api/c/albums/details").size(), 1);
        QCOMPARE(picker->collectionView()->numberOfItemsInSection(0), 0);
        QVERIFY(!HUD::isSpinning());
        // Select-all stays enabled after the failure, unlike the no-album case.
        QVERIFY(picker->selectAllItem()->isEnabled());
        app.screenshot(QStringLiteral("cloudpicker_failed_album"));

        // Opening the album again asks again, once.
        QVERIFY(app.tap(picker->selectAlbumBtn()));
        // Row 0 is the same first album. Choosing it counts as a new opening and must send one
        // more request, not several.
        TableViewCell *row = picker->albumListTableView()->cellForRowAtIndexPath(IndexPath(0, 0));
        QVERIFY(row);
        QVERIFY(app.tap(row));
        QVERIFY(app.waitFor([&] { return app.requestsTo("api/c/albums/details").size() == 2; }));
        app.waitFor([] { return false; }, 1000);
        QCOMPARE(app.requestsTo("api/c/albums/details").size(), 2);
        QCOMPARE(picker->collectionView()->numberOfItemsInSection(0), 0);
        QVERIFY(!HUD::isSpinning());
    }

    // The album row's count, whatever the server sends for it.
    void theAlbumRowCount_data()
    {
        // Each row pairs the JSON count with the expected title. A numeric text with a leading
        // space still reads as 12. 1e19 and "inf" give empty parentheses. A negative count or null
        // shows 0.
        QTest::addColumn<QJsonValue>("count");
        QTest::addColumn<QString>("title");
        QTest::newRow("a number") << QJsonValue(24) << QStringLiteral("婚纱(24)");
        QTest::newRow("a numeric text") << QJsonValue(QStringLiteral(" 12")) << QStringLiteral("婚纱(12)");
        QTest::newRow("beyond any count") << QJsonValue(1e19) << QStringLiteral("婚纱()");
        QTest::newRow("\"inf\"") << QJsonValue(QStringLiteral("inf")) << QStringLiteral("婚纱()");
        QTest::newRow("negative") << QJsonValue(-3) << QStringLiteral("婚纱(0)");
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QStringLiteral("婚纱(0)");
    }
    void theAlbumRowCount()
    {
        QFETCH(QJsonValue, count);
        QFETCH(QString, title);
        TestApp app;
        // The cell is built directly without a table. cover_url is null, so only the title and
        // count path is exercised.
        QORAlbumTableCell cell(QStringLiteral("albumCell"));
        cell.setDataDict(QJsonObject{{"album_name", "婚纱"}, {"count", count}, {"cover_url", QJsonValue::Null}});
        QCOMPARE(cell.titleLabel()->text(), title);
        QCOMPARE(cell.accessibleName(), title);
    }

    // Two quick taps on "确定" hand the photos back once.
    void theOrderPickerHandsBackOncePerChoice()
    {
        TestApp app;
        signInWithUploadToken(app);
        auto *home = new LVViewController;
        app.setRoot(home);
        auto *picker = new QORSelectOrderViewController;
        picker->setOid(QStringLiteral("2010"));
        int handed = 0;
        // The callback only counts calls. The test expects exactly one, however many taps land on
        // "确定".
        picker->selectedImageItemsUrlString = [&](const QList<QORCloudPhotoCellModelPtr> &) { ++handed; };
        home->presentViewController(picker, false);
        QVERIFY(app.waitFor([&] { return picker->collectionView()->numberOfItemsInSection(0) == 22; }));
        QVERIFY(tapPhoto(app, picker->collectionView(), 0));
        // The screen slides away as on the phone, so the second tap still finds it.
        Animations::setInstant(false);
        // The button and its centre in window coordinates are taken once, so both presses hit the
        // same point even while the screen slides.
        QPointer<QPushButton> ensure = picker->ensureButton();
        const QPoint at = ensure->mapTo(app.window(), ensure->rect().center());
        app.press(at);
        app.release(at);
        app.advance(50);
        app.press(at);
        app.release(at);
        // 600 ms lets the dismissal finish before instant animations are restored for the
        // remaining steps.
        app.advance(600);
        Animations::setInstant(true);
        QCOMPARE(handed, 1);
        QVERIFY(app.waitFor([&] { return home->presentedViewController() == nullptr; }));
    }

    void theOrderPickerConfirmsInTappingOrder()
    {
        TestApp app;
        signInWithUploadToken(app);
        auto *home = new LVViewController;
        app.setRoot(home);
        auto *picker = new QORSelectOrderViewController;
        picker->setOid(QStringLiteral("2010"));
        std::optional<QList<QORCloudPhotoCellModelPtr>> handed;
        picker->selectedImageItemsUrlString = [&](const QList<QORCloudPhotoCellModelPtr> &m) { handed = m; };
        home->presentViewController(picker, false);
        QVERIFY(app.waitFor([&] { return picker->collectionView()->numberOfItemsInSection(0) == 22; }));

        // With nothing ticked, "确定" hands nothing back and the picker stays presented.
        QVERIFY(app.tap(picker->ensureButton()));
        QVERIFY(!handed.has_value());
        QCOMPARE(home->presentedViewController(), picker);

        // C is ticked before A, and the count label shows 2.
        QVERIFY(tapPhoto(app, picker->collectionView(), 2));   // C
        QVERIFY(tapPhoto(app, picker->collectionView(), 0));   // A
        QCOMPARE(picker->countLabel()->text(), QStringLiteral("2"));
        waitForPhotos(app, picker->collectionView());
        app.screenshot(QStringLiteral("orderpicker"));
        // The order's models are read from storage to compare by identity. Identity is the point:
        // the handed list must follow tapping order, C then A, not grid order.
        const auto photos = picker->storage()->photoArrayWithOrderID("2010");
        QVERIFY(app.tap(picker->ensureButton()));
        QVERIFY(handed.has_value());
        QCOMPARE(*handed, (QList<QORCloudPhotoCellModelPtr>{photos->at(2), photos->at(0)}));
        QVERIFY(app.waitFor([&] { return home->presentedViewController() == nullptr; }));
    }
};

// Builds the application and runs every private slot in turn. The moc include is needed because
// this source file declares Q_OBJECT classes.
QTEST_MAIN(TestCloudPicker)
#include "tst_cloudpicker.moc"
