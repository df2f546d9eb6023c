// The small shared controls and view helpers: emptiness and frame accessors, round images drawn off the main thread,
// buttons with their own layout, the dashed field, the grid cell whose buttons stick out, the scroller that lets the
// back swipe through, the empty state and the spotlight guide.
#include "frame/CircleButton.h"
#include "frame/IsEmpty.h"
#include "frame/LVCircleButton.h"
#include "frame/LVCircleImageView.h"
#include "frame/QORCollectionViewCell.h"
#include "frame/QORDashBorderField.h"
#include "frame/QOREnablePopScrollView.h"
#include "frame/QORFreeView.h"
#include "frame/QORGuideView.h"
#include "frame/QORRoundImageView.h"
#include "frame/QORTextField.h"
#include "frame/QORVerticalButton.h"
#include "frame/TKButton.h"
#include "frame/TKRoundImageView.h"
#include "frame/ViewFrame.h"
#include "platform/collectionview.h"
#include "platform/imageloader.h"
#include "platform/navigationcontroller.h"
#include "testapp.h"

#include <QJsonValue>
#include <QLabel>
#include <QPushButton>

namespace {

// Builds a square picture filled with one colour. It is 200x200 unless a test asks for another
// size, such as 3000 to keep the rounding busy.
QImage solid(const QColor &color, int size = 200)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// This is a loose match: each channel may differ by up to 39 and alpha must exceed 200, so
// antialiased or scaled pixels still count. For example, (220,20,30,255) matches red, but a
// half-transparent red pixel does not.
bool isColour(const QColor &c, const QColor &expected)
{
    return qAbs(c.red() - expected.red()) < 40 && qAbs(c.green() - expected.green()) < 40
           && qAbs(c.blue() - expected.blue()) < 40 && c.alpha() > 200;
}

// A grid whose first item has a delete button that sticks out of its top right corner.
class Grid : public ViewController, public CollectionViewDataSource, public CollectionViewDelegateFlowLayout
{
    Q_OBJECT
public:
    // ownCells picks the class registered under "cell" in viewDidLoad: QORCollectionViewCell when
    // true, plain CollectionViewCell when false.
    explicit Grid(bool ownCells) : m_ownCells(ownCells) {}
    CollectionView *grid = nullptr;
    // A QPointer, so it reads null if the button is destroyed. The guard in cellForItemAtIndexPath
    // and the tests both rely on that.
    QPointer<QPushButton> deleteButton;
    // Counts clicks on the button, whether the touch lands inside or outside the cell.
    int deletes = 0;
    // Items the delegate reported as selected. A touch meant for the button must never add to this
    // list.
    QList<IndexPath> selected;

    int numberOfItemsInSection(CollectionView *, int) override { return 6; }
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override
    {
        CollectionViewCell *cell = collectionView->dequeueReusableCell(QStringLiteral("cell"), indexPath);
        cell->contentView()->setStyleSheet(QStringLiteral("background: rgb(200,200,205);"));
        // Only item 0 gets the button, and the QPointer check stops a second button from being
        // made while the first one still exists.
        if (indexPath.item() == 0 && !deleteButton) {
            deleteButton = new QPushButton(QStringLiteral("删除"), cell->contentView());
            // The geometry 85,-15 with a size of 30x30 places the button on a 100x100 item at x
            // 85..115 and y -15..15, so its top right quarter lies above and to the right of the
            // cell, outside the cell's rect.
            deleteButton->setGeometry(85, -15, 30, 30);
            connect(deleteButton, &QPushButton::clicked, this, [this] { ++deletes; });
        }
        return cell;
    }
    void didSelectItemAtIndexPath(CollectionView *, IndexPath indexPath) override { selected << indexPath; }

protected:
    void viewDidLoad() override
    {
        auto *layout = new CollectionViewFlowLayout;
        // The 100x100 item size is what makes the button's 85,-15 position stick out past the
        // cell's right and top edges.
        layout->setItemSize(QSizeF(100, 100));
        layout->setSectionInset(EdgeInsets{30, 20, 0, 20});
        layout->setMinimumInteritemSpacing(10);
        layout->setMinimumLineSpacing(20);
        grid = new CollectionView(layout, view());
        grid->setGeometry(0, 20, 375, 500);
        // Registration comes before the data source is set, so any dequeue of "cell" finds a
        // class.
        if (m_ownCells)
            grid->registerClass<QORCollectionViewCell>(QStringLiteral("cell"));
        else
            grid->registerClass<CollectionViewCell>(QStringLiteral("cell"));
        grid->setDataSource(this);
        grid->setDelegate(this);
    }

private:
    bool m_ownCells;
};

class Pager : public ViewController
{
    Q_OBJECT
public:
    // enablePop chooses which scroller viewDidLoad creates.
    explicit Pager(bool enablePop) : m_enablePop(enablePop) {}
    ScrollView *pager = nullptr;

protected:
    void viewDidLoad() override
    {
        // Both branches give a ScrollView pointer, so the test drives them the same way. Only the
        // QOREnablePopScrollView case is expected to let a back swipe through on its first page.
        pager = m_enablePop ? new QOREnablePopScrollView(view()) : new ScrollView(view());
        pager->setPagingEnabled(true);
    }

private:
    bool m_enablePop;
};

} // namespace

class TestSmallControls : public QObject
{
    Q_OBJECT

private slots:
    // --- Helpers ---------------------------------------------------------------------------------------------

    void emptiness_data()
    {
        // Each row holds a QVariant and whether IsEmpty should call it empty.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("empty");
        // Text made only of whitespace counts as empty, while the text "0" and the number 0 do
        // not. JSON null, an invalid QVariant and an empty list are empty; a JSON string with a
        // word between spaces is not.
        QTest::newRow("three spaces and a line feed") << QVariant(QStringLiteral("   \n")) << true;
        QTest::newRow("the JSON null") << QVariant::fromValue(QJsonValue(QJsonValue::Null)) << true;
        QTest::newRow("\"0\"") << QVariant(QStringLiteral("0")) << false;
        QTest::newRow("nothing at all") << QVariant() << true;
        QTest::newRow("a JSON text with a word") << QVariant::fromValue(QJsonValue(QStringLiteral(" 拍摄 "))) << false;
        QTest::newRow("the number 0") << QVariant(0) << false;
        QTest::newRow("an empty list") << QVariant(QVariantList()) << true;
    }

    void emptiness()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, empty);
        QCOMPARE(IsEmpty::isEmpty(value), empty);
        QCOMPARE(IsEmpty::isNonEmpty(value), !empty);
        // The QString overload is checked only for rows holding a QString, so both overloads must
        // agree. For example, "   \n" is empty through either one.
        if (value.metaType() == QMetaType::fromType<QString>())
            QCOMPARE(IsEmpty::isEmpty(value.toString()), empty);
    }

    void frameAccessorsKeepTheRest_data()
    {
        QTest::addColumn<QString>("accessor");
        // For single-number accessors only value.x() is used; size and origin use both
        // coordinates.
        QTest::addColumn<QPointF>("value");
        QTest::addColumn<QRect>("frame");   // from x 10, y 20, width 50, height 30
        // With a width of 50, right 100 gives x = 100 - 50 = 50. With a height of 30, bottom 100
        // gives y = 100 - 30 = 70. The other edges and the size stay as they were.
        QTest::newRow("right 100 moves it") << "right" << QPointF(100, 0) << QRect(50, 20, 50, 30);
        QTest::newRow("bottom 100 moves it") << "bottom" << QPointF(100, 0) << QRect(10, 70, 50, 30);
        QTest::newRow("left") << "left" << QPointF(5, 0) << QRect(5, 20, 50, 30);
        QTest::newRow("top") << "top" << QPointF(7, 0) << QRect(10, 7, 50, 30);
        QTest::newRow("x") << "x" << QPointF(5, 0) << QRect(5, 20, 50, 30);
        QTest::newRow("y") << "y" << QPointF(7, 0) << QRect(10, 7, 50, 30);
        QTest::newRow("width") << "width" << QPointF(80, 0) << QRect(10, 20, 80, 30);
        QTest::newRow("height") << "height" << QPointF(40, 0) << QRect(10, 20, 50, 40);
        // centerX 100 with a width of 50 gives x = 100 - 25 = 75. centerY 100 with a height of 30
        // gives y = 100 - 15 = 85.
        QTest::newRow("centre x through the centre") << "centerX" << QPointF(100, 0) << QRect(75, 20, 50, 30);
        QTest::newRow("centre y through the centre") << "centerY" << QPointF(100, 0) << QRect(10, 85, 50, 30);
        QTest::newRow("size") << "size" << QPointF(60, 70) << QRect(10, 20, 60, 70);
        QTest::newRow("origin") << "origin" << QPointF(1, 2) << QRect(1, 2, 50, 30);
    }

    void frameAccessorsKeepTheRest()
    {
        QFETCH(QString, accessor);
        QFETCH(QPointF, value);
        QFETCH(QRect, frame);
        // The parent lives on the stack and owns the view, so both go away when the test returns.
        QWidget parent;
        auto *view = new QWidget(&parent);
        view->setGeometry(10, 20, 50, 30);
        // Maps each accessor name to its setter. The lambdas capture view and value by reference,
        // which holds because they run before this function returns.
        const QHash<QString, std::function<void()>> setters{
            {"right", [&] { ViewFrame::setRight(view, value.x()); }},
            {"bottom", [&] { ViewFrame::setBottom(view, value.x()); }},
            {"left", [&] { ViewFrame::setLeft(view, value.x()); }},
            {"top", [&] { ViewFrame::setTop(view, value.x()); }},
            {"x", [&] { ViewFrame::setX(view, value.x()); }},
            {"y", [&] { ViewFrame::setY(view, value.x()); }},
            {"width", [&] { ViewFrame::setWidth(view, value.x()); }},
            {"height", [&] { ViewFrame::setHeight(view, value.x()); }},
            {"centerX", [&] { ViewFrame::setCenterX(view, value.x()); }},
            {"centerY", [&] { ViewFrame::setCenterY(view, value.x()); }},
            {"size", [&] { ViewFrame::setSize(view, QSizeF(value.x(), value.y())); }},
            {"origin", [&] { ViewFrame::setOrigin(view, value); }},
        };
        // The row's accessor must be one of the keys above.
        setters.value(accessor)();
        QCOMPARE(view->geometry(), frame);
        // After every setter the getters must agree with the geometry: right = x + width and
        // centerY = y + height / 2. For the "size" row that gives right 10 + 60 = 70 and centerY
        // 20 + 35 = 55.
        QCOMPARE(ViewFrame::right(view), qreal(frame.x() + frame.width()));
        QCOMPARE(ViewFrame::centerY(view), frame.y() + frame.height() / 2.0);
        ViewFrame::setRight(nullptr, 1);   // a missing view is no harm
        // Reading from a null view yields 0 rather than touching a widget.
        QCOMPARE(ViewFrame::width(nullptr), 0.0);
    }

    // --- Round images ----------------------------------------------------------------------------------------

    void roundImageShowsARingAroundTheCircle()
    {
        TestApp app;
        auto *screen = new ViewController;
        app.setRoot(screen);
        screen->view()->setStyleSheet(QStringLiteral("background: white;"));
        auto *view = new QORRoundImageView(screen->view());
        view->setGeometry(20, 100, 100, 100);
        view->show();
        // The ring is red and 3 points wide around the blue picture. The circle is drawn off the
        // main thread, so the view has no image straight after this call.
        view->setImage(solid(Qt::blue), QColor(Qt::red), 3);
        QVERIFY(!view->hasImage());   // nothing at once
        QVERIFY(app.waitFor([&] { return view->hasImage(); }));
        // Grabbing from the parent's area includes the white background, so the corners show
        // whatever the circle leaves uncovered.
        const QImage shot = screen->view()->grab(view->geometry()).toImage();
        QCOMPARE(shot.size(), QSize(100, 100));
        // Along the top and the left: 3 points of red, then the picture; the corners stay clear.
        for (int d : {1, 2}) {
            QVERIFY2(isColour(shot.pixelColor(50, d), Qt::red), qPrintable(QString::number(d)));
            QVERIFY(isColour(shot.pixelColor(d, 50), Qt::red));
        }
        QVERIFY(isColour(shot.pixelColor(50, 4), Qt::blue));
        QVERIFY(isColour(shot.pixelColor(4, 50), Qt::blue));
        QVERIFY(isColour(shot.pixelColor(50, 50), Qt::blue));
        // (3,3) lies about 66 points from the centre (50,50), outside the radius of 50, so the
        // white background shows there.
        QVERIFY(isColour(shot.pixelColor(3, 3), Qt::white));
    }

    void circleImageRim_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<QColor>("color");
        // The colour expected at (50,2), inside any rim that is 4 points wide.
        QTest::addColumn<QColor>("edge");   // what shows just inside the top edge
        QTest::newRow("a width and a colour: a rim in that colour") << 4.0 << QColor(Qt::red) << QColor(Qt::red);
        // An invalid QColor means setBorderColor is never called, so the view's own default rim
        // colour shows, which the row expects to be black.
        QTest::newRow("a width without a colour: a black rim") << 4.0 << QColor() << QColor(Qt::black);
        // With a width of 0 there is no rim, so blue reaches the top edge even though a colour is
        // set.
        QTest::newRow("a colour without a width: no rim") << 0.0 << QColor(Qt::red) << QColor(Qt::blue);
    }

    void circleImageRim()
    {
        QFETCH(double, width);
        QFETCH(QColor, color);
        QFETCH(QColor, edge);
        TestApp app;
        auto *screen = new ViewController;
        app.setRoot(screen);
        screen->view()->setStyleSheet(QStringLiteral("background: white;"));
        auto *view = new LVCircleImageView(screen->view());
        view->setGeometry(20, 100, 100, 100);
        view->setImage(solid(Qt::blue));
        view->setBorderWidth(width);
        if (color.isValid())
            view->setBorderColor(color);
        view->show();
        // The grab follows show() with no wait, so LVCircleImageView must draw its circle without
        // any background work finishing first.
        const QImage shot = screen->view()->grab(view->geometry()).toImage();
        QVERIFY(isColour(shot.pixelColor(50, 2), edge));
        QVERIFY(isColour(shot.pixelColor(50, 50), Qt::blue));
        // (2,2) is about 68 points from the centre, outside the circle.
        QVERIFY(isColour(shot.pixelColor(2, 2), Qt::white));   // the corners stay clear
    }

    void aNewerImageIsTheOnlyOneShown()
    {
        TestApp app;
        auto *screen = new ViewController;
        app.setRoot(screen);
        auto *view = new QORRoundImageView(screen->view());
        view->setGeometry(20, 100, 100, 100);
        view->show();
        int shown = 0;
        // Connected with the view as the context object, so the lambda is dropped together with
        // the view.
        connect(view, &QORRoundImageView::roundedImageShown, view, [&] { ++shown; });
        // A 3000x3000 picture keeps the rounding busy, so the green request arrives while the red
        // one is still running.
        view->setImage(solid(Qt::red, 3000));   // large, so that it is still being rounded
        view->setImage(solid(Qt::green));
        // Once no work is left, processEvents delivers anything still queued. Only one result may
        // be shown, and it must be the green one.
        QVERIFY(app.waitFor([&] { return !view->isRounding(); }));
        app.processEvents();
        QCOMPARE(shown, 1);
        QVERIFY(isColour(view->image().pixelColor(100, 100), QColor(0, 255, 0)));

        // A null image clears the view and drops the work.
        view->setImage(solid(Qt::red));
        // Clearing while the red work is queued must leave neither an image nor pending rounding.
        view->setImage(QImage());
        QVERIFY(!view->hasImage());
        QVERIFY(!view->isRounding());
    }

    // A view given its picture before it is laid out draws the circle at the size it shows, and again at a new size.
    void roundImageAtTheSizeItShows()
    {
        TestApp app;
        auto *screen = new ViewController;
        app.setRoot(screen);
        auto *view = new QORRoundImageView(screen->view());
        view->setImage(solid(Qt::blue));
        // Waiting and processing events while the view has no geometry shows that the work stays
        // pending rather than producing a circle.
        QTest::qWait(100);
        app.processEvents();
        QVERIFY(!view->hasImage());   // no circle for a size the view never shows
        QVERIFY(view->isRounding());
        // After layout and show, the pending work produces a circle whose device-independent size
        // matches the 40x40 the view shows.
        view->setGeometry(20, 100, 40, 40);
        view->show();
        QVERIFY(app.waitFor([&] { return view->hasImage() && !view->isRounding(); }));
        QCOMPARE(view->image().deviceIndependentSize(), QSizeF(40, 40));
        // A resize must trigger a new circle at 64x64 without another setImage call.
        view->resize(64, 64);
        QVERIFY(app.waitFor([&] { return view->image().deviceIndependentSize() == QSizeF(64, 64); }));
        const QImage circle = view->image();
        QVERIFY(isColour(circle.pixelColor(circle.width() / 2, circle.height() / 2), Qt::blue));
        // The corner pixel is fully transparent, which separates a circle from a filled square.
        QCOMPARE(circle.pixelColor(1, 1).alpha(), 0);   // a circle, not a box
    }

    // The circle of a placeholder that lands after a remote picture was asked for stands in for that picture: the
    // picture still arrives and stays.
    void aLateCircleNeverStopsTheLoader()
    {
        TestApp app;
        auto *screen = new ViewController;
        app.setRoot(screen);
        auto *view = new QORRoundImageView(screen->view());
        view->setGeometry(20, 100, 40, 40);
        view->show();
        // A picture served by the test app's own server, resolved against its base URL.
        const QString url = app.server().baseUrl().resolved(QUrl("demo/avatars/photographer-10001.jpg")).toString();
        // The gray placeholder circle is still being drawn when the loader is given the remote URL
        // below.
        view->setImage(solid(Qt::gray));   // drawn off the main thread, lands later
        ImageLoader::shared().setImage(view, url, solid(Qt::gray, 40));
        // Waits until the loader's memory cache holds the remote picture.
        QVERIFY(app.waitFor([&] { return !ImageLoader::shared().memoryImage(url).isNull(); }));
        app.processEvents();
        // The extra wait gives the late placeholder circle time to land. If it did, it must not
        // replace the picture.
        QTest::qWait(200);
        app.processEvents();
        // Both images are scaled to 8x8 and compared pixel by pixel with the loose match, so the
        // view must show the loaded picture and not the gray placeholder.
        const QImage avatar = ImageLoader::shared().memoryImage(url).scaled(8, 8);
        const QImage shown = view->image().scaled(8, 8);
        QCOMPARE(shown.size(), avatar.size());
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                QVERIFY2(isColour(shown.pixelColor(x, y), avatar.pixelColor(x, y)),
                         qPrintable(QStringLiteral("at %1,%2").arg(x).arg(y)));
    }

    void tkRoundImageKeepsItsImageWhenGivenNone()
    {
        TestApp app;
        auto *screen = new ViewController;
        app.setRoot(screen);
        auto *view = new TKRoundImageView(screen->view());
        view->setGeometry(20, 100, 60, 60);
        // TKRoundImageView rounds on the spot: the image is ready straight after setImage, with no
        // wait.
        view->setImage(solid(Qt::blue));
        const QImage rounded = view->image();
        QVERIFY(!rounded.isNull());
        QCOMPARE(rounded.pixelColor(0, 0).alpha(), 0);   // rounded corners
        QVERIFY(isColour(rounded.pixelColor(60, 60), Qt::blue));
        // A null image is ignored, and the previous rounded image stays exactly as it was.
        view->setImage(QImage());
        QCOMPARE(view->image(), rounded);
    }

    // --- Buttons and fields ----------------------------------------------------------------------------------

    void buttonsPlaceTheirParts()
    {
        TKButton tk;
        tk.resize(200, 40);
        // With a width of 200 and a scale of 0.4, the image takes 0.4 * 200 = 80 on the right (x
        // from 120), and the title gets the remaining 120 on the left.
        tk.setScale(0.4);
        QCOMPARE(tk.imageRectForContentRect(tk.contentRect()), QRectF(120, 0, 80, 40));
        QCOMPARE(tk.titleRectForContentRect(tk.contentRect()), QRectF(0, 0, 120, 40));
        tk.resize(200, 100);
        // A 40-high image rect is centred in the taller button: (100 - 40) / 2 = 30.
        QCOMPARE(tk.imageRectForContentRect(tk.contentRect()), QRectF(120, 30, 80, 40));

        QORVerticalButton vertical;
        vertical.resize(60, 80);
        // In an 80-high button the image is a 60x60 square at the top, and the title is 15 high at
        // the bottom (65..80), leaving a gap of 5.
        QCOMPARE(vertical.imageRectForContentRect(vertical.contentRect()), QRectF(0, 0, 60, 60));
        QCOMPARE(vertical.titleRectForContentRect(vertical.contentRect()), QRectF(0, 65, 60, 15));

        LVCircleButton pill;
        pill.resize(100, 36);
        // The pill's radius is half its height: 36 / 2 = 18.
        QCOMPARE(pill.cornerRadius(), 18.0);
        CircleButton circle;
        circle.resize(80, 42);
        // CircleButton starts at 3 whatever its height, and setRadius replaces that value.
        QCOMPARE(circle.cornerRadius(), 3.0);
        circle.setRadius(8);
        QCOMPARE(circle.cornerRadius(), 8.0);
    }

    void onlyTheCircleButtonNeverLooksPressed()
    {
        TestApp app;
        auto *screen = new ViewController;
        app.setRoot(screen);
        auto *circle = new CircleButton(screen->view());
        circle->setTitle(QStringLiteral("预约"));
        circle->setGeometry(20, 100, 80, 40);
        auto *pill = new LVCircleButton(screen->view());
        pill->setTitle(QStringLiteral("确定"));
        pill->setGeometry(20, 200, 80, 40);
        circle->show();
        pill->show();
        // Each button is pressed at its centre. While held, only the pill reports highlighted, and
        // after release neither does.
        for (Button *button : {static_cast<Button *>(circle), static_cast<Button *>(pill)}) {
            const QPoint centre = button->mapTo(app.window(), button->rect().center());
            app.press(centre);
            QCOMPARE(button->isHighlighted(), button == pill);
            app.release(centre);
            QVERIFY(!button->isHighlighted());
        }
        // Looking up the title text finds the circle button, so setTitle shows the text.
        QCOMPARE(app.find(QStringLiteral("预约")), circle);
    }

    void dashBorderIsDrawnOncePerPaint()
    {
        TestApp app;
        auto *screen = new ViewController;
        app.setRoot(screen);
        screen->view()->setStyleSheet(QStringLiteral("background: rgb(60,60,60);"));
        auto *field = new QORDashBorderField(screen->view());
        field->setGeometry(20, 100, 200, 40);
        field->setStyleSheet(QStringLiteral("background: transparent; color: white;"));
        field->show();
        app.processEvents();
        const QImage first = field->grab().toImage();
        // The child count is recorded so that repainting can be shown not to add child objects.
        const auto children = field->children().size();
        // Ten forced repaints must leave both the picture and the child count unchanged.
        for (int i = 0; i < 10; ++i)
            field->repaint();
        QCOMPARE(field->grab().toImage(), first);
        QCOMPARE(field->children().size(), children);
        // Dotted, not solid: white dots along the top edge with gaps between them.
        int white = 0;
        for (int x = 0; x < first.width(); ++x)
            if (first.pixelColor(x, 0).lightness() > 200)
                ++white;
        QVERIFY(white > 20);
        QVERIFY(white < first.width() - 20);
    }

    void textFieldCursorStaysInTheBrandColour()
    {
        TestApp app;
        auto *screen = new ViewController;
        app.setRoot(screen);
        auto *field = new QORTextField(screen->view());
        field->setGeometry(20, 100, 200, 40);
        field->show();
        // The tint is set after the field is shown, yet the getter must still return (246,98,72)
        // after a repaint.
        field->setTintColor(Qt::blue);
        field->repaint();
        QCOMPARE(field->tintColor(), QColor(246, 98, 72));
    }

    // --- Grid cells and the back swipe -----------------------------------------------------------------------

    void aButtonStickingOutOfItsCell_data()
    {
        // ownCells picks the cell class, and deletes is the click count expected from the touch
        // outside the cell.
        QTest::addColumn<bool>("ownCells");
        QTest::addColumn<int>("deletes");
        QTest::newRow("a QORCollectionViewCell's button takes the touch") << true << 1;
        QTest::newRow("a plain cell's button does not") << false << 0;
    }

    void aButtonStickingOutOfItsCell()
    {
        QFETCH(bool, ownCells);
        QFETCH(int, deletes);
        TestApp app;
        auto *screen = new Grid(ownCells);
        app.setRoot(screen);
        // The first cell, with its button, must exist right after setRoot.
        QVERIFY(screen->deleteButton);
        // Above the cell's top edge and right of it, where the button sticks out and no cell is.
        const QPoint outside = screen->deleteButton->mapTo(app.window(), QPoint(23, 7));
        CollectionViewCell *first = screen->grid->cellForItemAtIndexPath(IndexPath{0, 0});
        QVERIFY(!first->rect().contains(first->mapFrom(app.window(), outside)));
        app.press(outside);
        app.release(outside);
        // Only a QORCollectionViewCell passes the outside touch to its button, and in neither case
        // may the touch select an item.
        QCOMPARE(screen->deletes, deletes);
        QVERIFY(screen->selected.isEmpty());
        // Inside the cell the button is an ordinary button either way.
        const QPoint inside = screen->deleteButton->mapTo(app.window(), QPoint(5, 22));
        app.press(inside);
        app.release(inside);
        QCOMPARE(screen->deletes, deletes + 1);
    }

    void backSwipeOverAPager_data()
    {
        QTest::addColumn<bool>("enablePop");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("screensLeft");
        QTest::newRow("first page: the swipe goes back") << true << 0 << 1;
        QTest::newRow("second page: the pager keeps the swipe") << true << 1 << 2;
        QTest::newRow("a plain scroller keeps it even on its first page") << false << 0 << 2;
    }

    void backSwipeOverAPager()
    {
        QFETCH(bool, enablePop);
        QFETCH(int, page);
        QFETCH(int, screensLeft);
        TestApp app;
        // The navigation stack starts with one screen, and pushing the pager makes two.
        auto *nav = new NavigationController(new ViewController);
        app.setRoot(nav);
        auto *pager = new Pager(enablePop);
        nav->pushViewController(pager, false);
        app.processEvents();
        // The pager fills its screen with content three pages wide, and the offset selects page 0
        // or 1.
        pager->pager->setGeometry(pager->view()->rect());
        pager->pager->setContentSize(QSizeF(pager->view()->width() * 3, pager->view()->height()));
        pager->pager->setContentOffset(QPointF(pager->view()->width() * page, 0));
        app.processEvents();
        app.swipeBackFromLeftEdge();
        // Advancing 1000 lets any pop animation finish. One screen left means the swipe went back;
        // two means the pager kept it.
        app.advance(1000);
        QCOMPARE(nav->viewControllers().size(), screensLeft);
    }

    // --- Empty state and spotlight ---------------------------------------------------------------------------

    void freeViewSpansTheScreen()
    {
        TestApp app;
        QORFreeView view;
        // The view is 375x145 from construction, before any layout.
        QCOMPARE(view.geometry(), QRect(0, 0, 375, 145));
        view.setTitleString(QStringLiteral("暂无任务"));
        // An empty subtitle must stay empty.
        view.setSubtileString(QString());
        QCOMPARE(view.title()->text(), QStringLiteral("暂无任务"));
        QCOMPARE(view.subTitle()->text(), QString());
        QCOMPARE(view.palette().color(QPalette::Window), QColor(239, 239, 244));
    }

    void guideReportsWhereItWasTapped_data()
    {
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<int>("imageTop");
        QTest::newRow("spotlight in the upper part: the picture at the top") << QPointF(300, 100) << 0;
        // The spotlight's height picks where the picture sits: a centre at y 100 gives top 0, and
        // a centre at y 400 gives top 40.
        QTest::newRow("spotlight lower down: the picture 40 points lower") << QPointF(300, 400) << 40;
    }

    void guideReportsWhereItWasTapped()
    {
        QFETCH(QPointF, centre);
        QFETCH(int, imageTop);
        TestApp app;
        auto *screen = new ViewController;
        app.setRoot(screen);
        auto *guide = new QORGuideView(screen->view()->rect(), centre, 30, screen->view());
        guide->show();
        QList<double> taps;
        // The callback receives the tap height as a fraction of the guide's height.
        guide->didTapWithViewPercent = [&](double percent) { taps << percent; };
        QCOMPARE(guide->imageView()->y(), imageTop);
        // Tapping a quarter of the way down must report about 0.25, within 0.01.
        const QPoint at = guide->mapTo(app.window(), QPoint(100, guide->height() / 4));
        app.press(at);
        app.release(at);
        QCOMPARE(taps.size(), 1);
        QVERIFY(qAbs(taps.first() - 0.25) < 0.01);
        // Dim everywhere but the spotlight.
        const QImage shot = app.window()->grab().toImage();
        const QPoint spot = guide->mapTo(app.window(), centre.toPoint());
        // The spotlight centre must be more than 100 lighter than the point 60 below it.
        QVERIFY(shot.pixelColor(spot).lightness() > shot.pixelColor(spot + QPoint(0, 60)).lightness() + 100);
    }
};

QTEST_MAIN(TestSmallControls)
#include "tst_smallcontrols.moc"
