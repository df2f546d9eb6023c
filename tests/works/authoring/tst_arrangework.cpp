// Arranging a new work: the cover window and its cut, deleting and the cover index, editing status, adding photos
// from the library or the order, confirming into the form, and leaving.

#include "frame/LVUserSession.h"
#include "frame/TKNavigationController.h"
#include "platform/imageview.h"
#include "platform/scrollview.h"
#include "platform/storyboard.h"
#include "platform/textview.h"
#include "platform/tipbubble.h"
#include "platform/window.h"
#include "testapp.h"
#include "works/authoring/KaPhotoPickerViewController.h"
#include "works/authoring/QORCreateProController.h"
#include "works/authoring/QOREditSelectedCloudPhotoController.h"
#include "works/authoring/QORSelectOrderViewController.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QPushButton>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <cmath>

namespace {

// Stands in for the works list.
class QORProductionsManageController : public ViewController
{
    Q_OBJECT
};

// Reads the form's "dataStorage" property. The result is null for a null form, and also when the
// property holds no storage pointer.
QORCreateProStorage::Ptr storageOf(ViewController *form)
{
    return form ? form->property("dataStorage").value<QORCreateProStorage::Ptr>() : nullptr;
}

// Library photos of the given sizes, each in a colour of its own.
struct Photos
{
    // Owns the photo files. The models point into it, so a Photos must outlive the Arranging that
    // uses them.
    QTemporaryDir dir;
    QList<QORCloudPhotoCellModelPtr> make(const QList<QSize> &sizes)
    {
        QList<QORCloudPhotoCellModelPtr> out;
        for (int i = 0; i < sizes.size(); ++i) {
            QImage image(sizes[i], QImage::Format_RGB32);
            // Hue steps of 67 degrees, mod 360 (0, 67, 134, 201, 268, 335, ...), give neighbouring
            // photos clearly different colours.
            image.fill(QColor::fromHsv((i * 67) % 360, 160, 230));
            const QString path = dir.path() + QStringLiteral("/p%1.png").arg(i);
            image.save(path);
            // Each file becomes an unselected library-asset model.
            out.append(QORCloudPhotoCellModel::initWithALAsset(PhotoAsset::fromFile(path, dir.path()), false));
        }
        return out;
    }
    QORCloudPhotoCellModelPtr fromImage(const QImage &image, const QString &name)
    {
        const QString path = dir.path() + QStringLiteral("/") + name + QStringLiteral(".png");
        image.save(path);
        return QORCloudPhotoCellModel::initWithALAsset(PhotoAsset::fromFile(path, dir.path()), false);
    }
};

// Builds the app, signs a user in, and sets up a navigation stack with a plain root screen. It
// then pushes the arranging screen from the storyboard, carrying its photos and, when given, an
// order id or a work id.
struct Arranging
{
    TestApp app;
    TKNavigationController *nav = nullptr;
    QPointer<QOREditSelectedCloudPhotoController> screen;

    // Wraps a fixed list in a maker that ignores the app, so both constructors share one path.
    explicit Arranging(const QList<QORCloudPhotoCellModelPtr> &models, const QString &oid = QString(),
                       QSize size = QSize(375, 667), bool fromWorksList = false)
        : Arranging([models](TestApp &) { return models; }, oid, size, fromWorksList)
    {
    }
    // Photos that need the running stand-in (server photos).
    Arranging(const std::function<QList<QORCloudPhotoCellModelPtr>(TestApp &)> &make, const QString &oid,
              QSize size = QSize(375, 667), bool fromWorksList = false, const QString &pid = QString())
        : app(size)
    {
        // The maker runs only after the app exists, so it can reach the app's server or switch the
        // clock first.
        const QList<QORCloudPhotoCellModelPtr> models = make(app);
        LVUserSession::addUserWithInformation({{"token", "t-1"}, {"id", 10001}});
        nav = new TKNavigationController(new ViewController);
        // With fromWorksList, a works-list screen sits between the root and this screen, so
        // leaving can be checked to stop there.
        if (fromWorksList)
            nav->pushViewController(new QORProductionsManageController, false);
        app.setRoot(nav);
        ViewController *next = Storyboard::instantiate(QStringLiteral("ProductionsManage"),
                                                       QStringLiteral("proEditSelectedPH"));
        // Set before the push so the screen finds them when it loads.
        next->setProperty("models", QVariant::fromValue(models));
        if (!oid.isEmpty())
            next->setProperty("oid", oid);
        if (!pid.isEmpty())
            next->setProperty("pid", pid);
        // A QPointer, so it reads null if the screen is destroyed rather than dangling.
        screen = qobject_cast<QOREditSelectedCloudPhotoController *>(next);
        nav->pushViewController(next, false);
        // Advances the app's clock by 200 ms so the push settles.
        app.advance(200);
        // With a work id the photos come from the server later, so there is no cover to wait for;
        // otherwise it waits up to 2000 ms for the cover image.
        if (pid.isEmpty())
            app.waitFor([&] { return screen->imageView() && screen->imageView()->hasImage(); }, 2000);
    }

    QWidget *cell(int item)
    {
        return screen->collectionView()->cellForItemAtIndexPath(IndexPath(0, item));
    }
    // In window coordinates, which the app's press and release take.
    QPoint centre(int item)
    {
        QWidget *c = cell(item);
        return c->mapTo(app.window(), c->rect().center());
    }
    // Press and release at the same point, well short of the long-press hold; then 200 ms to
    // settle.
    void tapItem(int item)
    {
        app.press(centre(item));
        app.release(centre(item));
        app.advance(200);
    }
    // A 500 ms hold is taken as a long press, which enters editing; the 400 ms after lets the
    // change finish.
    void longPress(int item)
    {
        const QPoint at = centre(item);
        app.press(at);
        app.advance(500);
        app.release(at);
        app.advance(400);
    }
    QWidget *badge(int item) { return ViewTags::viewWithTag(cell(item), QOREditSelectedCloudPhotoController::deleteBadgeTag); }
    // Returns whatever is on top afterwards: the form when confirming goes through, this screen
    // when it is refused.
    ViewController *confirm()
    {
        app.tap(screen->confirmButton());
        app.advance(200);
        return nav->topViewController();
    }
};

// A picture of four quadrants, each in its own colour: red, green, blue and yellow from the top left, clockwise.
QImage quadrants(const QSize &size)
{
    // The right and bottom quadrants take the remainder, so odd sizes leave no strip unpainted.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    const int w = size.width() / 2, h = size.height() / 2;
    painter.fillRect(0, 0, w, h, Qt::red);
    painter.fillRect(w, 0, size.width() - w, h, Qt::green);
    painter.fillRect(w, h, size.width() - w, size.height() - h, Qt::blue);
    painter.fillRect(0, h, w, size.height() - h, Qt::yellow);
    return image;
}

// Ctrl and the wheel over a point of a widget: the desktop's pinch. Each notch of 120 zooms by a factor 1.1.
void pinch(QWidget *widget, QPointF at, int angleDelta)
{
    // Sends Ctrl plus a vertical wheel step straight to the widget, at the given local point.
    const QPointF global = widget->mapToGlobal(at);
    QWheelEvent event(at, global, QPoint(), QPoint(0, angleDelta), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &event);
}

// The notches that zoom by factor.
int notchesFor(qreal factor)
{
    // Rounds 120 * ln(f) / ln(1.1). For f = 2.0 this is 120 * 7.27 = 873 notches' worth of delta,
    // which zooms by about 2.0001.
    return int(std::lround(120.0 * std::log(factor) / std::log(1.1)));
}

// "{x, y}" as the cover's crop origin is written.
QPointF pointOf(const QString &text)
{
    // Strips the braces and splits at the comma. Malformed text gives (-1, -1), which then fails
    // the checks that use it.
    const QStringList parts = QString(text).remove(QLatin1Char('{')).remove(QLatin1Char('}')).split(QLatin1Char(','));
    return parts.size() == 2 ? QPointF(parts[0].trimmed().toDouble(), parts[1].trimmed().toDouble()) : QPointF(-1, -1);
}

// Whether a colour is near another.
bool near(const QColor &a, const QColor &b)
{
    // A tolerance of 40 per channel allows for scaling blur at quadrant edges.
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}

} // namespace

class TestArrangeWork : public QObject
{
    Q_OBJECT

private slots:
    // On a 320-wide screen the cover window is 320 x 190. A 400 x 300 photo shows at 320 x 240, so
    // one point is 1.25 pixels. An offset of 50 points becomes a crop origin of 62.5 pixels, and
    // the window's 320 x 190 becomes a crop of 400 x 237.5 pixels.
    void theCoverIsCutAsFramed()
    {
        Photos photos;
        Arranging a(photos.make({QSize(400, 300), QSize(300, 300)}), QString(), QSize(320, 568));
        QCOMPARE(a.screen->scrollView()->size(), QSize(320, 190));
        QCOMPARE(a.screen->imageView()->size(), QSize(320, 240));
        a.screen->scrollView()->setContentOffset(QPointF(0, 50));
        ViewController *form = a.confirm();
        QVERIFY(qobject_cast<QORCreateProController *>(form));
        const auto storage = storageOf(form);
        QVERIFY(storage && storage->coverImageInfo);
        QCOMPARE(storage->coverImageInfo->point, QStringLiteral("{0, 62.5}"));
        QCOMPARE(storage->coverImageInfo->width, QStringLiteral("400.000000"));
        QCOMPARE(storage->coverImageInfo->height, QStringLiteral("237.500000"));
        QCOMPARE(storage->coverImageInfo->model, storage->contentImages.first());
        QVERIFY(!storage->coverImageInfo->image.isNull());
        // productionType is 1 for a new work without an order, 2 with an order (aWorkForAnOrder)
        // and 3 for a loaded work (anExistingWorkIsLoaded).
        QCOMPARE(storage->productionType, 1);
        // Left empty when all photos are from the library; aServerFirstPhotoLooksUpSizes shows it
        // filled.
        QVERIFY(storage->imageCellHeight.isEmpty());
        // Library photos reach the form with a display image and height (the width of the screen).
        QCOMPARE(storage->contentImages.at(0)->assetCacheImageHeight, 240.0);
        // 300 x 300 at the 320-point width gives 320; the 400 x 300 photo above gives 240.
        QCOMPARE(storage->contentImages.at(1)->assetCacheImageHeight, 320.0);
        QVERIFY(!storage->contentImages.at(1)->assetCacheImage.isNull());
    }

    // At width 320 the view takes the full width unless its height would fall below the 190-point
    // window. A 3000 x 1000 photo would be about 106.7 high, so it is fitted to height 190
    // instead, giving 570 x 190. An empty size gives an empty view.
    void imageViewSizes_data()
    {
        QTest::addColumn<QSizeF>("image");
        QTest::addColumn<QSizeF>("view");
        QTest::newRow("a 400 x 300 photo fills the width") << QSizeF(400, 300) << QSizeF(320, 240);
        QTest::newRow("a 3000 x 1000 panorama fills the height") << QSizeF(3000, 1000) << QSizeF(570, 190);
        QTest::newRow("no image") << QSizeF(0, 0) << QSizeF(0, 0);
    }
    void imageViewSizes()
    {
        QFETCH(QSizeF, image);
        QFETCH(QSizeF, view);
        QCOMPARE(QOREditSelectedCloudPhotoController::imageViewSize(image, 320), view);
    }

    // At width 375 a 400 x 300 photo is 375 * 300 / 400 = 281.25 high; a side of 0 falls back to
    // 280.
    void displayHeights_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<qreal>("height");
        QTest::newRow("a side of 0 gives 280") << QSizeF(0, 300) << qreal(280);
        QTest::newRow("in proportion to the screen") << QSizeF(400, 300) << qreal(281.25);
    }
    void displayHeights()
    {
        QFETCH(QSizeF, size);
        QFETCH(qreal, height);
        QCOMPARE(QOREditSelectedCloudPhotoController::cellHeightWithSize(size, 375), height);
    }

    void aPanoramaPansSideways()
    {
        Photos photos;
        Arranging a(photos.make({QSize(3000, 1000)}), QString(), QSize(320, 568));
        // At the height of 190 the panorama is wider than the window, so it can scroll sideways
        // only.
        QCOMPARE(a.screen->imageView()->height(), 190);
        QVERIFY(a.screen->imageView()->width() > 560);
        QVERIFY(a.screen->scrollView()->canScrollHorizontally());
        QVERIFY(!a.screen->scrollView()->canScrollVertically());
    }

    void confirmingWithoutACoverAsksForOne()
    {
        // A photo with neither address nor asset shows nothing in the cover area.
        Arranging a({std::make_shared<QORCloudPhotoCellModel>()});
        // The button stays enabled; a confirm without a cover is refused with a toast, and the
        // screen stays on top.
        QVERIFY(a.screen->confirmButton()->isEnabled());
        QVERIFY(qobject_cast<QOREditSelectedCloudPhotoController *>(a.confirm()));
        QCOMPARE(a.app.toast(), QStringLiteral("请选择封面照片"));
    }

    // With the cover at 3, deleting 1 shifts it to 2, deleting it resets it to 0, and deleting 4
    // leaves it at 3.
    void deletingMovesTheCoverIndex_data()
    {
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("cover");
        QTest::newRow("before the cover") << 1 << 2;
        QTest::newRow("the cover itself") << 3 << 0;
        QTest::newRow("after the cover") << 4 << 3;
    }
    void deletingMovesTheCoverIndex()
    {
        QFETCH(int, deleted);
        QFETCH(int, cover);
        Photos photos;
        const auto models = photos.make({QSize(300, 200), QSize(300, 200), QSize(300, 200), QSize(300, 200), QSize(300, 200)});
        Arranging a(models);
        a.tapItem(3);
        QCOMPARE(a.screen->selectedCoverIndex(), 3);
        QVERIFY(models.at(3)->useAsCoverImageModel);
        const QImage shown = a.screen->imageView()->image();
        // A long press on any thumbnail enters editing (status 1), where the delete badges can be
        // tapped.
        a.longPress(0);
        QCOMPARE(a.screen->collectionViewStatus(), 1);
        QVERIFY(a.app.tap(a.badge(deleted)));
        QCOMPARE(a.screen->models().size(), 4);
        QVERIFY(!a.screen->models().contains(models.at(deleted)));
        QCOMPARE(a.screen->selectedCoverIndex(), cover);
        // The cover area keeps what it showed until another thumbnail is tapped.
        QCOMPARE(a.screen->imageView()->image(), shown);
    }

    // Deleting down to one photo works; deleting that last one is refused with a toast and the
    // photo stays.
    void theLastPhotoCannotBeDeleted()
    {
        Photos photos;
        Arranging a(photos.make({QSize(300, 200), QSize(300, 200)}));
        a.longPress(0);
        QVERIFY(a.app.tap(a.badge(1)));
        QCOMPARE(a.screen->models().size(), 1);
        QVERIFY(a.app.tap(a.badge(0)));
        QCOMPARE(a.screen->models().size(), 1);
        QCOMPARE(a.app.toast(), QStringLiteral("图片内容不能少于一张"));
    }

    void aLongPressEntersEditing()
    {
        Photos photos;
        Arranging a(photos.make({QSize(400, 300), QSize(300, 400), QSize(300, 300), QSize(500, 300), QSize(300, 300)}));
        QVERIFY(!a.badge(0)->isVisible());
        QVERIFY(a.screen->confirmButton()->isEnabled());
        QWidget *footer = ViewTags::viewWithTag(a.screen->collectionView(), QOREditSelectedCloudPhotoController::footerTag);
        QVERIFY(footer && footer->isVisible());
        QVERIFY(a.app.find(QStringLiteral("点击更换封面，长按拖动排序")));
        a.app.screenshot(QStringLiteral("arrangework_normal"));
        // Editing shows a badge on every cell, disables confirm and relabels the add button;
        // tapping it there saves and leaves editing.
        a.longPress(1);
        for (int i = 0; i < 5; ++i)
            QVERIFY(a.badge(i)->isVisible());
        QVERIFY(!a.screen->confirmButton()->isEnabled());
        QCOMPARE(a.screen->uploadImageBtn()->text(), QStringLiteral("保存修改"));
        a.app.screenshot(QStringLiteral("arrangework_editing"));
        QVERIFY(a.app.tap(QStringLiteral("保存修改")));
        QVERIFY(a.screen->confirmButton()->isEnabled());
        QCOMPARE(a.screen->uploadImageBtn()->text(), QStringLiteral("添加照片"));
        QVERIFY(!a.badge(0)->isVisible());
    }

    // In the shown screen on the phone's own clock, a double click on "保存修改" (two clicks 50 ms apart) leaves the
    // editing state once; the button under the pointer has become "添加照片", and the second click opens no picker.
    void aDoubleClickOnSaveOpensNoPicker()
    {
        Photos photos;
        // The real clock is switched on inside the maker, before the screen is built, so every
        // timer of the screen runs on it.
        Arranging a(
            [&](TestApp &app) {
                app.useRealTime();
                return photos.make({QSize(400, 300), QSize(300, 400), QSize(300, 300)});
            },
            QString());
        // Waits for screen transitions to end so the press lands on a settled cell.
        QVERIFY(a.app.waitFor([&] { return !ScreenChanges::isChanging(); }));
        const QPoint at = a.centre(1);
        a.app.press(at);
        // A real 600 ms hold, past the long-press threshold.
        QTest::qWait(600);
        a.app.release(at);
        QPushButton *button = a.screen->uploadImageBtn();
        QVERIFY(a.app.waitFor([&] { return button->text() == QStringLiteral("保存修改"); }));

        // Two real clicks 50 ms apart. The first leaves editing and relabels the button, so the
        // second lands on the add button.
        a.app.doubleTap(button, 50);
        QTest::qWait(800);   // room for a picker to come up, were one opened
        a.app.processEvents();
        QCOMPARE(button->text(), QStringLiteral("添加照片"));
        QVERIFY(a.screen->confirmButton()->isEnabled());
        QVERIFY(!qobject_cast<KaPhotoPickerViewController *>(a.app.topViewController()));
        QCOMPARE(a.app.topViewController(), a.screen.data());
        a.app.screenshot(QStringLiteral("arrangework_saved_by_a_double_click"));
    }

    // A badge deletes the photo its cell shows, after drags that moved the cells without configuring them again.
    // Operations: "m<from><to>" drags a photo by a long press, "c<n>" taps a thumbnail as cover, "d<n>" taps the
    // badge of the cell at n.
    void aBadgeDeletesThePhotoItsCellShows_data()
    {
        QTest::addColumn<QString>("operations");
        QTest::addColumn<QString>("photos");
        QTest::addColumn<int>("cover");
        QTest::newRow("one drag, then the dragged photo's badge") << "m03 d3" << "BCDE" << 0;
        QTest::newRow("several drags") << "m03 m41 m20 d1" << "CEDA" << 3;
        QTest::newRow("a drag and two deletes") << "m14 d4 d0" << "CDE" << 0;
        QTest::newRow("a drag across the cover slot") << "c2 m03 d3" << "BCDE" << 1;
        QTest::newRow("the cover dragged, another deleted") << "c2 m24 d0" << "BDEC" << 3;
    }
    void aBadgeDeletesThePhotoItsCellShows()
    {
        QFETCH(QString, operations);
        QFETCH(QString, photos);
        QFETCH(int, cover);
        Photos library;
        const auto models = library.make({QSize(300, 200), QSize(300, 200), QSize(300, 200), QSize(300, 200),
                                          QSize(300, 200)});
        // Names a model by its index in the original list, A for 0 onwards.
        const auto nameOf = [&](const QORCloudPhotoCellModelPtr &m) { return QChar(u'A' + int(models.indexOf(m))); };
        Arranging a(models);
        for (const QString &op : operations.split(QLatin1Char(' '))) {
            if (op.startsWith(QLatin1Char('c'))) {
                a.tapItem(op.mid(1).toInt());
            } else if (op.startsWith(QLatin1Char('m'))) {
                // Single-digit positions: "m14" drags the cell at 1 to the place of the cell at 4.
                const QPoint from = a.centre(op.mid(1, 1).toInt());
                const QPoint to = a.centre(op.mid(2, 1).toInt());
                a.app.press(from);
                // Held 600 ms to start the drag, moved, then released after 50 ms.
                a.app.advance(600);
                a.app.moveTo(to);
                a.app.advance(50);
                a.app.release(to);
                a.app.advance(400);
            } else {
                const int at = op.mid(1).toInt();
                // Captured before the tap, so the check is against the photo the cell actually
                // showed.
                const QORCloudPhotoCellModelPtr shown = a.screen->models().at(at);
                QVERIFY(a.badge(at)->isVisible());
                QVERIFY(a.app.tap(a.badge(at)));
                a.app.advance(300);
                QVERIFY2(!a.screen->models().contains(shown),
                         qPrintable(QStringLiteral("%1 stays").arg(nameOf(shown))));
            }
        }
        QString left;
        for (const auto &m : a.screen->models())
            left += nameOf(m);
        QCOMPARE(left, photos);
        // The storage's content list follows every drag and deletion.
        QCOMPARE(a.screen->dataStorage()->contentImages, a.screen->models());
        QCOMPARE(a.screen->selectedCoverIndex(), cover);
        a.app.screenshot(QStringLiteral("arrangework_after_drag"));
    }

    // The cover zooms about the pointer, pans, and is cut exactly as it shows.
    void theZoomedCoverIsCutAsItShows()
    {
        Photos photos;
        Arranging a({photos.fromImage(quadrants(QSize(400, 300)), "cover"), photos.make({QSize(300, 300)}).first()},
                    QString(), QSize(320, 568));
        ScrollView *window = a.screen->scrollView();
        QCOMPARE(a.screen->imageView()->size(), QSize(320, 240));
        // Pinch about a point of the window: what lies under it stays under it.
        const QPointF pointer(200, 100);
        // 873 notches' worth of delta zooms by about 2.
        pinch(window, pointer, notchesFor(2.0));
        const qreal zoom = window->zoomScale();
        QVERIFY2(qAbs(zoom - 2.0) < 0.01, qPrintable(QString::number(zoom)));
        QCOMPARE(a.screen->imageView()->size(), QSizeF(320 * zoom, 240 * zoom).toSize());
        QCOMPARE(window->contentSize(), QSizeF(320 * zoom, 240 * zoom));
        // Zooming about pointer p should move the offset by p * zoom - p, so the content under p
        // stays put; kept is the leftover error.
        const QPointF kept = window->contentOffset() - (pointer * zoom - pointer);
        QVERIFY2(kept.manhattanLength() < 1.0, qPrintable(QStringLiteral("%1, %2").arg(kept.x()).arg(kept.y())));
        // Zooming stays between 1 and 5.
        pinch(window, pointer, 120 * 40);
        QCOMPARE(window->zoomScale(), 5.0);
        pinch(window, pointer, -120 * 40);
        QCOMPARE(window->zoomScale(), 1.0);
        QCOMPARE(a.screen->imageView()->size(), QSize(320, 240));
        pinch(window, pointer, notchesFor(2.0));
        // A finger pans the zoomed cover.
        const QPointF before = window->contentOffset();
        const QPoint centre = window->mapTo(a.app.window(), window->rect().center());
        // Dragging the finger up and to the left by (60, 40) over 10 steps moves the offset down
        // and right, by more than 30 and 20 once it settles.
        a.app.drag(centre, centre - QPoint(60, 40), 10, 16, 200);
        a.app.advance(300);
        const QPointF offset = window->contentOffset();
        QVERIFY(offset.x() > before.x() + 30 && offset.y() > before.y() + 20);
        a.app.screenshot(QStringLiteral("arrangework_zoomed"));

        ViewController *form = a.confirm();
        QVERIFY(qobject_cast<QORCreateProController *>(form));
        const auto cut = storageOf(form)->coverImageInfo;
        QVERIFY(cut);
        // The window's 320 x 190 points over a picture of 400 x 300 pixels shown at 320 x 240 points, zoomed.
        const QSizeF content = window->contentSize();
        const QPointF origin = pointOf(cut->point);
        // The crop origin in pixels is the offset taken as a fraction of the zoomed content size,
        // times the 400 x 300 pixels.
        QVERIFY(qAbs(origin.x() - offset.x() / content.width() * 400) < 0.01);
        QVERIFY(qAbs(origin.y() - offset.y() / content.height() * 300) < 0.01);
        // The crop is the zoom-1 crop of 400 x 237.5 pixels divided by the zoom; the cut image may
        // differ by a pixel from rounding.
        QVERIFY(qAbs(cut->width.toDouble() - 400 / zoom) < 0.01);
        QVERIFY(qAbs(cut->height.toDouble() - 237.5 / zoom) < 0.01);
        QVERIFY(qAbs(cut->image.width() - 400 / zoom) <= 1);
        QVERIFY(qAbs(cut->image.height() - 237.5 / zoom) <= 1);
    }

    // Choosing another cover drops the zoom. The 300 x 600 photo starts at its own 320 x 640 at
    // zoom 1 with offset 0, and later zooms scale that size.
    void anotherCoverStartsFromItsOwnSize()
    {
        Photos photos;
        Arranging a(photos.make({QSize(400, 300), QSize(300, 600)}), QString(), QSize(320, 568));
        ScrollView *window = a.screen->scrollView();
        pinch(window, QPointF(160, 95), notchesFor(2.0));
        QVERIFY(window->zoomScale() > 1.9);
        a.tapItem(1);
        QVERIFY(a.app.waitFor([&] { return a.screen->imageView()->size() == QSize(320, 640); }, 2000));
        QCOMPARE(window->zoomScale(), 1.0);
        QCOMPARE(window->contentSize(), QSizeF(320, 640));
        QCOMPARE(window->contentOffset(), QPointF(0, 0));
        pinch(window, QPointF(160, 95), notchesFor(1.5));
        const qreal zoom = window->zoomScale();
        QVERIFY(zoom > 1.4);
        QCOMPARE(a.screen->imageView()->size(), QSizeF(320 * zoom, 640 * zoom).toSize());
        ViewController *form = a.confirm();
        QVERIFY(qobject_cast<QORCreateProController *>(form));
        // The crop width is the photo's 300 pixels divided by the new zoom.
        QVERIFY(qAbs(storageOf(form)->coverImageInfo->width.toDouble() - 300 / zoom) < 0.01);
    }

    // The strip shows each photo whole, filled into its square and centred, not a corner of it.
    void theThumbnailsShowThePhotos()
    {
        Photos photos;
        // Wide, tall and square photos check that each fills its square without distortion.
        const QList<QORCloudPhotoCellModelPtr> models{photos.fromImage(quadrants(QSize(1600, 1200)), "wide"),
                                                      photos.fromImage(quadrants(QSize(900, 1600)), "tall"),
                                                      photos.fromImage(quadrants(QSize(1000, 1000)), "square")};
        Arranging a(models);
        a.app.advance(300);
        a.app.screenshot(QStringLiteral("arrangework_thumbnails"));
        for (int item = 0; item < models.size(); ++item) {
            QWidget *cell = a.cell(item);
            auto *image = qobject_cast<ImageView *>(
                ViewTags::viewWithTag(cell, QOREditSelectedCloudPhotoController::imageViewTag));
            QVERIFY(image);
            // The image view fills the whole cell.
            QCOMPARE(image->geometry(), cell->rect());
            const QImage shown = cell->grab().toImage();
            const QSize size = shown.size();
            // Samples the middle of each quadrant of the cell's grab. A centred fill keeps all
            // four colours in view; a corner crop would lose some of them.
            const QList<std::pair<QPoint, QColor>> quarters{
                {QPoint(size.width() / 4, size.height() / 4), Qt::red},
                {QPoint(size.width() * 3 / 4, size.height() / 4), Qt::green},
                {QPoint(size.width() * 3 / 4, size.height() * 3 / 4), Qt::blue},
                {QPoint(size.width() / 4, size.height() * 3 / 4), Qt::yellow}};
            for (const auto &[at, colour] : quarters)
                QVERIFY2(near(shown.pixelColor(at), colour),
                         qPrintable(QStringLiteral("item %1 at %2,%3: %4").arg(item).arg(at.x()).arg(at.y())
                                        .arg(shown.pixelColor(at).name())));
            // Decoded for the cell: its shorter side as many pixels as the cell's, not the full photo.
            const QImage picture = image->image();
            // The cell's width in device pixels, rounded up; the decoded picture's shorter side
            // must be within one pixel of it.
            const int cellPixels = int(std::ceil(cell->width() * image->devicePixelRatioF()));
            QVERIFY2(
                qMin(picture.width(), picture.height()) >= cellPixels - 1
                    && qMin(picture.width(), picture.height()) <= cellPixels + 1,
                qPrintable(QStringLiteral("%1x%2 for %3").arg(picture.width()).arg(picture.height()).arg(cellPixels)));
        }
    }

    void draggingReordersTheWorkAndFollowsTheCover()
    {
        Photos photos;
        const auto models = photos.make({QSize(300, 200), QSize(300, 200), QSize(300, 200), QSize(300, 200)});
        Arranging a(models);
        // Making A the cover first lets the test check that the cover index follows A to 2.
        a.tapItem(0);
        const QPoint from = a.centre(0);
        const QPoint to = a.centre(2);
        a.app.press(from);
        a.app.advance(600);
        a.app.moveTo(to);
        a.app.screenshot(QStringLiteral("arrangework_dragging"));
        a.app.release(to);
        a.app.advance(400);
        // Dropping A on the place of the third cell gives B, C, A, D.
        QCOMPARE(a.screen->models(), (QList<QORCloudPhotoCellModelPtr>{models[1], models[2], models[0], models[3]}));
        QCOMPARE(a.screen->dataStorage()->contentImages, a.screen->models());
        QCOMPARE(a.screen->selectedCoverIndex(), 2);
    }

    void addingFromTheLibrary()
    {
        Photos photos;
        Arranging a(photos.make({QSize(300, 200)}));
        QVERIFY(a.app.tap(QStringLiteral("添加照片")));
        a.app.advance(500);
        auto *picker = qobject_cast<KaPhotoPickerViewController *>(a.app.topViewController());
        QVERIFY(picker);
        // The library picker allows up to 10 photos.
        QCOMPARE(picker->maximumNumberOfSelection(), 10);
        // "完成" with nothing picked leaves the picker open.
        QVERIFY(a.app.tap(picker->okBtn()));
        a.app.advance(500);
        QCOMPARE(a.app.topViewController(), picker);
        QCOMPARE(a.screen->models().size(), 1);
    }

    void aWorkForAnOrder()
    {
        Photos photos;
        // With an order id, adding photos opens the order's photo picker instead of the library.
        Arranging a(photos.make({QSize(300, 200)}), QStringLiteral("2009"));
        QVERIFY(a.app.tap(QStringLiteral("添加照片")));
        a.app.advance(500);
        auto *orderPicker = qobject_cast<QORSelectOrderViewController *>(a.app.topViewController());
        QVERIFY(orderPicker);
        QCOMPARE(orderPicker->oid(), QStringLiteral("2009"));
        orderPicker->dismissViewController(false);
        a.app.advance(500);
        ViewController *form = a.confirm();
        const auto storage = storageOf(form);
        QVERIFY(storage);
        QCOMPARE(storage->productionType, 2);
        QCOMPARE(storage->oid, QStringLiteral("2009"));
        // The order id reaches both the form's storage and the form itself.
        QCOMPARE(form->property("oid").toString(), QStringLiteral("2009"));
    }

    // On the real clock: from 确认 on, what is typed is for the form 新建作品, which comes once the photos are ready,
    // never for this screen. Typed at once (Tab, the title with a space in it, Tab, the description), nothing acts
    // here meanwhile: no Tab moves the focus to 添加照片, no space presses it, and once the form is there the title
    // and the description hold what was typed for them, whole and in order. The control row types once the form has
    // come.
    void keysTypedRightAfterConfirmReachTheForm_data()
    {
        // bySpace confirms with Space on the focused button instead of a click; msPerKey is the
        // typing speed; onceTheFormCame waits for the form before typing.
        QTest::addColumn<bool>("bySpace");
        QTest::addColumn<int>("msPerKey");
        QTest::addColumn<bool>("onceTheFormCame");
        QTest::newRow("clicked, 12 ms a key") << false << 12 << false;
        QTest::newRow("clicked, 100 ms a key") << false << 100 << false;
        QTest::newRow("Space, 30 ms a key") << true << 30 << false;
        QTest::newRow("typed once the form has come") << false << 12 << true;
    }

    void keysTypedRightAfterConfirmReachTheForm()
    {
        QFETCH(bool, bySpace);
        QFETCH(int, msPerKey);
        QFETCH(bool, onceTheFormCame);
        Photos photos;
        Arranging a(
            [&](TestApp &app) {
                app.useRealTime();
                // Four photos of up to 4000 x 4000 pixels keep preparation busy, so right after
                // confirming the form is not there yet.
                return photos.make({QSize(4000, 3000), QSize(3000, 4000), QSize(4000, 3000), QSize(3000, 3000)});
            },
            QString());
        QVERIFY(a.app.waitFor([&] { return !ScreenChanges::isChanging(); }));
        QPushButton *confirm = a.screen->confirmButton();
        if (bySpace) {
            // Tab-reason focus makes the button take Space as a press.
            confirm->setFocus(Qt::TabFocusReason);
            a.app.key(Qt::Key_Space);
        } else {
            a.app.tapAt(confirm->mapTo(a.app.window(), confirm->rect().center()));
        }
        auto form = [&] { return qobject_cast<QORCreateProController *>(a.nav->topViewController()); };
        if (onceTheFormCame)
            QVERIFY(a.app.waitFor([&] { return form() && !ScreenChanges::isChanging(); }));
        else
            QVERIFY2(!form(), "the form comes only once the photos are ready");
        // The first Tab goes to the title; the second moves from title to description inside the
        // form.
        a.app.typeKeys(QStringLiteral("\tTi tleABC\tDescXYZ"), msPerKey);
        QVERIFY(a.app.waitFor([&] { return form() && !ScreenChanges::isChanging(); }));
        a.app.processEvents();
        // Found by object name in the form's view.
        auto *title = form()->view()->findChild<QLineEdit *>(QStringLiteral("titleTextfield"));
        auto *description = form()->view()->findChild<TextView *>(QStringLiteral("descriptionTextView"));
        QVERIFY(title && description);
        a.app.screenshot(QStringLiteral("arrangework_typed_after_confirm_%1").arg(QTest::currentDataTag())
                             .replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]+")), QStringLiteral("_")));
        QCOMPARE(title->text(), QStringLiteral("Ti tleABC"));
        QCOMPARE(description->text(), QStringLiteral("DescXYZ"));
        // Keys typed during preparation opened no picker over the form.
        QCOMPARE(a.app.topViewController(), form());   // no picker over it
        QCOMPARE(a.screen->uploadImageBtn()->text(), QStringLiteral("添加照片"));
    }

    void aServerFirstPhotoLooksUpSizes()
    {
        Photos photos;
        const auto library = photos.make({QSize(300, 200)});
        Arranging a(
            [&](TestApp &app) {
                const QString url = app.server().baseUrl().toString() + QStringLiteral("demo/works/a.jpg");
                return QList<QORCloudPhotoCellModelPtr>{QORCloudPhotoCellModel::initWithImageURLString(url, false),
                                                        library.first()};
            },
            QString());
        QVERIFY(a.app.waitFor([&] { return a.screen->imageView()->hasImage(); }));
        a.app.tap(a.screen->confirmButton());
        // Each poll advances the app's clock 20 ms, so the screen's timers keep running while the
        // test waits.
        QVERIFY(a.app.waitFor([&] {
            a.app.advance(20);
            return qobject_cast<QORCreateProController *>(a.nav->topViewController()) != nullptr;
        }));
        const auto storage = storageOf(a.nav->topViewController());
        // One size per photo, the server photo's looked up, so the first width is above 0.
        QCOMPARE(storage->imageCellHeight.size(), 2);
        QVERIFY(storage->imageCellHeight.first().width() > 0);
        int lookups = 0;
        // Counts size lookups for the server photo: requests for a.jpg with an imageInfo query
        // item. Exactly one is expected.
        for (const StandinRequest &request : a.app.server().requests())
            if (request.query.hasQueryItem(QStringLiteral("imageInfo")) && request.path.endsWith(QLatin1String("a.jpg")))
                ++lookups;
        QCOMPARE(lookups, 1);
    }

    void leaving_data()
    {
        QTest::addColumn<bool>("fromWorksList");
        QTest::newRow("back to the works list") << true;
        QTest::newRow("back to the root") << false;
    }
    void leaving()
    {
        QFETCH(bool, fromWorksList);
        Photos photos;
        Arranging a(photos.make({QSize(300, 200)}), QString(), QSize(375, 667), fromWorksList);
        // Back asks for confirmation first. Cancelling keeps the screen; confirming returns to the
        // works list when present (2 screens left) or to the root (1).
        a.app.tap(QStringLiteral("返回"));
        a.app.advance(300);
        QVERIFY(a.app.alert());
        QCOMPARE(a.app.alert()->message(), QStringLiteral("退出此次编辑？"));
        QVERIFY(a.app.alert()->tapAction(QStringLiteral("取消")));
        a.app.advance(500);
        QCOMPARE(a.nav->topViewController(), a.screen.data());
        a.app.tap(QStringLiteral("返回"));
        a.app.advance(300);
        QVERIFY(a.app.alert()->tapAction(QStringLiteral("确认")));
        a.app.advance(800);
        QCOMPARE(a.nav->viewControllers().size(), fromWorksList ? 2 : 1);
    }

    void anExistingWorkIsLoaded()
    {
        // The maker queues the work's details and returns no photos; with a work id the screen
        // takes its photos from the reply.
        Arranging a(
            [](TestApp &app) {
                const QString base = app.server().baseUrl().toString() + QStringLiteral("demo/works/");
                const QJsonObject work{
                    {"title", "海边婚纱"},
                    {"bg_music_id", "12"},
                    {"bg_music_url", "https://music.example/a.mp3"},
                    {"cover_url", base + "cover.jpg"},
                    {"createdAt", "2026-11-30T08:15:00.000Z"},
                    {"user_set_category", 1},
                    {"content", QJsonArray{QJsonObject{{"type", "text"}, {"content", "第一段"}},
                                           QJsonObject{{"type", "img"}, {"url", base + "a.jpg"}},
                                           QJsonObject{{"type", "text"}, {"content", "第二段"}},
                                           QJsonObject{{"type", "img"}, {"url", base + "b.jpg"}}}}};
                app.server().queueReply(QStringLiteral("api/p/work/p/details"),
                                        StandinReply::success(QJsonArray{work}));
                return QList<QORCloudPhotoCellModelPtr>();
            },
            QString(), QSize(375, 667), false, QStringLiteral("77"));
        // The two img items plus the cover make 3 photos, with the cover's address last.
        QVERIFY(a.app.waitFor([&] { return a.screen->models().size() == 3; }));
        const auto storage = a.screen->dataStorage();
        QCOMPARE(a.app.requestsTo(QStringLiteral("api/p/work/p/details")).size(), 1);
        QCOMPARE(storage->productionType, 3);
        QCOMPARE(storage->productionTitle, QStringLiteral("海边婚纱"));
        // The music id arrives as text and is kept as a number; the creation time keeps only its
        // date part.
        QCOMPARE(storage->backgroundMusicId, 12);
        QCOMPARE(storage->createTime, QStringLiteral("2026-11-30"));
        QCOMPARE(storage->userSetCategory, QStringLiteral("1"));
        // With two text items, the description is the second one, not the first.
        QCOMPARE(storage->descriptionText, QStringLiteral("第二段"));
        QVERIFY(storage->coverImageInfo && storage->coverImageInfo->imageUrl.endsWith(QLatin1String("cover.jpg")));
        QVERIFY(storage->contentImages.at(0)->imageURLString.endsWith(QLatin1String("a.jpg")));
        QVERIFY(storage->contentImages.at(2)->imageURLString.endsWith(QLatin1String("cover.jpg")));
        // The work stays here to be arranged.
        QCOMPARE(a.nav->topViewController(), a.screen.data());
        QCOMPARE(a.screen->title(), QStringLiteral("编辑照片"));
        QCOMPARE(a.screen->collectionView()->numberOfItemsInSection(0), 3);
    }

    void aWorkThatCannotBeLoaded_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("toast");
        // kind 0 shows the server's failure text; 1, a dropped reply, shows the network message;
        // 2, an empty list, shows the load-failed message.
        QTest::newRow("refused") << 0 << QStringLiteral("作品不存在");
        QTest::newRow("dead network") << 1 << QStringLiteral("网络不给力");
        QTest::newRow("no such work") << 2 << QStringLiteral("数据加载失败");
    }
    void aWorkThatCannotBeLoaded()
    {
        QFETCH(int, kind);
        QFETCH(QString, toast);
        Arranging a(
            [kind](TestApp &app) {
                const StandinReply reply = kind == 0   ? StandinReply::failure(QStringLiteral("作品不存在"))
                                           : kind == 1 ? StandinReply::dropped()
                                                       : StandinReply::success(QJsonArray{});
                app.server().queueReply(QStringLiteral("api/p/work/p/details"), reply);
                return QList<QORCloudPhotoCellModelPtr>();
            },
            QString(), QSize(375, 667), false, QStringLiteral("77"));
        QVERIFY(a.app.waitFor([&] { return a.app.toast() == toast; }));
        // Nothing loaded leaves no photos and confirm disabled.
        QVERIFY(a.screen->models().isEmpty());
        QVERIFY(!a.screen->confirmButton()->isEnabled());
    }

    void theCoverHint()
    {
        Photos photos;
        Arranging a(photos.make({QSize(400, 300), QSize(300, 300)}));
        // Tapping the hint label shows the bubble and a tagged mask over the screen.
        QVERIFY(a.app.tap(a.screen->coverTipLabel()));
        a.app.processEvents();
        QVERIFY(a.screen->coverTip() && a.screen->coverTip()->isVisible());
        QCOMPARE(a.screen->coverTip()->text(), QStringLiteral("点击下方的缩略图可更换封面"));
        QWidget *mask = a.app.findByTag(QOREditSelectedCloudPhotoController::coverMaskTag);
        QVERIFY(mask);
        a.app.screenshot(QStringLiteral("arrangework_coverhint"));
        // A tap away from the bubble closes it and removes the mask.
        a.app.press(QPoint(40, 400));
        a.app.release(QPoint(40, 400));
        a.app.advance(300);
        QVERIFY(!a.screen->coverTip()->isVisible());
        QVERIFY(!a.app.findByTag(QOREditSelectedCloudPhotoController::coverMaskTag));
    }

    // The hint is the screen's: when another screen comes over it, the bubble goes with its mask, and nothing of it
    // waits for a tap on the screens after it. Back on the screen, the hint opens and a tap elsewhere closes it.
    void theCoverHintGoesWithItsScreen()
    {
        Photos photos;
        Arranging a(photos.make({QSize(400, 300), QSize(300, 300)}));
        QVERIFY(a.app.tap(a.screen->coverTipLabel()));
        a.app.processEvents();
        QVERIFY(a.screen->coverTip() && a.screen->coverTip()->isVisible());
        // Pushing a plain screen over this one must take the bubble and its mask away with it.
        auto *next = new ViewController;
        next->setTitle(QStringLiteral("下一屏"));
        a.nav->pushViewController(next, false);
        a.app.advance(400);
        QVERIFY2(!a.screen->coverTip()->isVisible(), "the bubble went with its screen");
        QVERIFY(!a.app.findByTag(QOREditSelectedCloudPhotoController::coverMaskTag));
        a.app.screenshot(QStringLiteral("arrangework_coverhint_next_screen"));
        a.nav->popViewController(false);
        a.app.advance(400);
        // Coming back does not reopen the hint by itself.
        QVERIFY(!a.screen->coverTip()->isVisible());

        QVERIFY(a.app.tap(a.screen->coverTipLabel()));
        a.app.processEvents();
        QVERIFY(a.screen->coverTip()->isVisible());
        // tapAt clicks at a window point, closing the reopened hint and removing its mask.
        a.app.tapAt(QPoint(40, 400));
        a.app.advance(300);
        QVERIFY(!a.screen->coverTip()->isVisible());
        QVERIFY(!a.app.findByTag(QOREditSelectedCloudPhotoController::coverMaskTag));
    }
};

QTEST_MAIN(TestArrangeWork)
#include "tst_arrangework.moc"
