// The scroll view under a finger: following a drag, rubber band and spring back at the edges, the glide after a
// flick, page snapping, drags that start on buttons, nested scroll views, and zooming.

#include "platform/scrollview.h"
#include "platform/clock.h"
#include "platform/viewcontroller.h"
#include "testapp.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Counts what the delegate hears.
struct Recorder : ScrollViewDelegate
{
    int scrolls = 0, beginDrags = 0, endDrags = 0, endDecelerations = 0, endAnimations = 0, zooms = 0;
    bool lastDecelerate = false;
    QPointF lastVelocity, proposedTarget;
    std::function<void(QPointF *)> adjustTarget;
    QWidget *zoomView = nullptr;

    void scrollViewDidScroll(ScrollView *) override { ++scrolls; }
    void scrollViewWillBeginDragging(ScrollView *) override { ++beginDrags; }
    void scrollViewWillEndDragging(ScrollView *, QPointF velocity, QPointF *target) override
    {
        lastVelocity = velocity;
        proposedTarget = *target;
        if (adjustTarget)
            adjustTarget(target);
    }
    void scrollViewDidEndDragging(ScrollView *, bool decelerate) override
    {
        ++endDrags;
        lastDecelerate = decelerate;
    }
    void scrollViewDidEndDecelerating(ScrollView *) override { ++endDecelerations; }
    void scrollViewDidEndScrollingAnimation(ScrollView *) override { ++endAnimations; }
    QWidget *viewForZooming(ScrollView *) override { return zoomView; }
    void scrollViewDidZoom(ScrollView *) override { ++zooms; }
};

// A screen holding one scroll view that fills it, with a column of numbered buttons as its content.
class ScrollScreen : public ViewController
{
    Q_OBJECT
public:
    ScrollView *scroll = nullptr;
    QList<QPushButton *> buttons;
    int clicks = 0;

protected:
    void loadView() override
    {
        auto *v = new QWidget;
        scroll = new ScrollView(v);
        scroll->setGeometry(0, 0, 375, 600);
        for (int i = 0; i < 30; ++i) {
            auto *b = new QPushButton(QStringLiteral("按钮 %1").arg(i), scroll->contentView());
            b->setGeometry(20, i * 100 + 10, 335, 80);
            QObject::connect(b, &QPushButton::clicked, this, [this] { ++clicks; });
            buttons.append(b);
        }
        scroll->setContentSize(QSizeF(375, 3000));
        setView(v);
    }
};

} // namespace

class TestScrollView : public QObject
{
    Q_OBJECT

private slots:
    void dragFollowsTheFingerAndBouncesAtTheEdges_data();
    void dragFollowsTheFingerAndBouncesAtTheEdges();
    void flickGlidesAndStopsInsideTheContent();
    void oddDecelerationRatesKeepTheContentInPlace_data();
    void oddDecelerationRatesKeepTheContentInPlace();
    void restingFingerHasNoVelocity();
    void pagingSnapsToTheNextPageOnce();
    void delegateMovesTheRestingPlace();
    void dragStartingOnAButtonDoesNotFireIt();
    void touchStopsAGlideWithoutTappingTheRow();
    void nestedScrollViewsTakeTheirOwnDirection();
    void insetWidensTheReachableOffsets();
    void animatedOffsetEndsWithOneCall();
    void zoomStaysWithinItsLimitsAndKeepsThePointUnderTheFinger();
    void aZoomedViewSizedLaterZoomsFromItsNewSize();
    void showWholeScrollsOnlyWhatPassesItsRoom();
};

void TestScrollView::dragFollowsTheFingerAndBouncesAtTheEdges_data()
{
    QTest::addColumn<int>("startY");
    QTest::addColumn<int>("dy");            // finger movement
    QTest::addColumn<qreal>("offsetDuring"); // content offset at the end of the drag
    QTest::addColumn<qreal>("offsetAfter");  // at rest

    // The drag is taken over once the finger has moved 10 points, so the content follows the remaining distance.
    QTest::newRow("drag up inside the content follows 1:1") << 500 << -200 << 180.0 << 180.0;
    QTest::newRow("pull down at the top follows at half and springs back") << 100 << 200 << -90.0 << 0.0;
}

void TestScrollView::dragFollowsTheFingerAndBouncesAtTheEdges()
{
    QFETCH(int, startY);
    QFETCH(int, dy);
    QFETCH(qreal, offsetDuring);
    QFETCH(qreal, offsetAfter);

    TestApp app;
    auto *screen = new ScrollScreen;
    app.setRoot(screen);
    Recorder rec;
    screen->scroll->setDelegate(&rec);

    const QPoint from(200, startY);
    app.press(screen->scroll->mapTo(app.window(), from));
    for (int i = 1; i <= 10; ++i) {
        app.advance(16);
        app.moveTo(screen->scroll->mapTo(app.window(), from + QPoint(0, dy * i / 10)));
    }
    QVERIFY(screen->scroll->isDragging());
    QCOMPARE(screen->scroll->contentOffset().y(), offsetDuring);
    // The finger rests before lifting: no glide.
    app.advance(200);
    app.release(screen->scroll->mapTo(app.window(), from + QPoint(0, dy)));
    QCOMPARE(screen->scroll->contentOffset().y(), offsetAfter);
    QCOMPARE(rec.beginDrags, 1);
    QCOMPARE(rec.endDrags, 1);
    QCOMPARE(rec.endDecelerations, offsetDuring == offsetAfter ? 0 : 1);
    QCOMPARE(screen->clicks, 0);
}

void TestScrollView::flickGlidesAndStopsInsideTheContent()
{
    TestApp app;
    Animations::setInstant(false);   // the glide runs on the manual clock
    auto *screen = new ScrollScreen;
    app.setRoot(screen);
    Recorder rec;
    screen->scroll->setDelegate(&rec);

    // 300 points in 80 ms: a fast flick upwards.
    app.drag(screen->scroll, QPoint(200, 500), QPoint(200, 200), 5, 16);
    QVERIFY(rec.lastDecelerate);
    QVERIFY(rec.lastVelocity.y() > 2);
    const qreal released = screen->scroll->contentOffset().y();
    QVERIFY(screen->scroll->isDecelerating());
    app.advance(500);
    QVERIFY(screen->scroll->contentOffset().y() > released);
    app.advance(5000);
    QVERIFY(!screen->scroll->isMoving());
    QCOMPARE(rec.endDecelerations, 1);
    const qreal rest = screen->scroll->contentOffset().y();
    QVERIFY(rest > released + 300);
    QVERIFY(rest <= screen->scroll->maximumContentOffset().y());
    QCOMPARE(rest, rec.proposedTarget.y());
    Animations::setInstant(true);
}

void TestScrollView::oddDecelerationRatesKeepTheContentInPlace_data()
{
    QTest::addColumn<qreal>("rate");
    QTest::addColumn<bool>("glides");
    QTest::newRow("0: a crop window stops where it is let go") << 0.0 << false;
    QTest::newRow("below 0 counts as 0") << -0.5 << false;
    QTest::newRow("not a number counts as 0") << qreal(qQNaN()) << false;
    QTest::newRow("1 glides to the end, not for ever") << 1.0 << true;
    QTest::newRow("above 1 likewise") << 7.0 << true;
}

void TestScrollView::oddDecelerationRatesKeepTheContentInPlace()
{
    QFETCH(qreal, rate);
    QFETCH(bool, glides);
    TestApp app;
    Animations::setInstant(false);
    auto *screen = new ScrollScreen;
    app.setRoot(screen);
    Recorder rec;
    screen->scroll->setDelegate(&rec);
    screen->scroll->setDecelerationRate(rate);

    // A fast flick upwards, 300 points in 80 ms.
    app.drag(screen->scroll, QPoint(200, 500), QPoint(200, 200), 5, 16);
    const qreal released = screen->scroll->contentOffset().y();
    app.advance(5000);
    const QPointF rest = screen->scroll->contentOffset();
    QVERIFY(!screen->scroll->isMoving());
    QCOMPARE(rest.x(), 0.0);
    QVERIFY(rest.y() >= released && rest.y() <= screen->scroll->maximumContentOffset().y());
    QCOMPARE(rec.lastDecelerate, glides);
    QCOMPARE(rest.y() > released, glides);
    QCOMPARE(rec.endDecelerations, glides ? 1 : 0);
    Animations::setInstant(true);
}

void TestScrollView::restingFingerHasNoVelocity()
{
    TestApp app;
    auto *screen = new ScrollScreen;
    app.setRoot(screen);
    Recorder rec;
    screen->scroll->setDelegate(&rec);
    app.press(QPoint(200, 500));
    for (int i = 1; i <= 5; ++i) {
        app.advance(16);
        app.moveTo(QPoint(200, 500 - i * 40));
    }
    app.advance(300);
    app.release(QPoint(200, 300));
    QCOMPARE(rec.lastVelocity, QPointF());
    QVERIFY(!rec.lastDecelerate);
    QCOMPARE(screen->scroll->contentOffset().y(), 160.0);
}

void TestScrollView::pagingSnapsToTheNextPageOnce()
{
    TestApp app;
    auto *root = new ViewController;
    app.setRoot(root);
    auto *pager = new ScrollView(root->view());
    pager->setGeometry(0, 0, 375, 300);
    pager->setPagingEnabled(true);
    QCOMPARE(pager->contentSize(), QSizeF(0, 0));   // no content yet: an empty size, for screens that add to it
    pager->setContentSize(QSizeF(375 * 4, 300));
    for (int i = 0; i < 4; ++i) {
        auto *page = new QLabel(QStringLiteral("第%1页").arg(i + 1), pager->contentView());
        page->setAlignment(Qt::AlignCenter);
        page->setGeometry(i * 375, 0, 375, 300);
    }
    pager->show();
    Recorder rec;
    pager->setDelegate(&rec);

    // A slow drag of a third of a page stays; a quick one of the same length turns the page.
    app.drag(pager, QPoint(300, 150), QPoint(175, 150), 10, 80);
    app.advance(1000);
    QCOMPARE(pager->contentOffset().x(), 0.0);
    QCOMPARE(rec.endDecelerations, 1);

    app.drag(pager, QPoint(300, 150), QPoint(175, 150), 4, 16);
    app.advance(1000);
    QCOMPARE(pager->contentOffset().x(), 375.0);
    QCOMPARE(rec.proposedTarget.x(), 375.0);
    QCOMPARE(rec.endDecelerations, 2);

    // A long slow drag past half a page also turns it.
    app.drag(pager, QPoint(350, 150), QPoint(100, 150), 20, 80);
    app.advance(1000);
    QCOMPARE(pager->contentOffset().x(), 750.0);
    QCOMPARE(rec.endDecelerations, 3);
}

void TestScrollView::delegateMovesTheRestingPlace()
{
    TestApp app;
    auto *screen = new ScrollScreen;
    app.setRoot(screen);
    Recorder rec;
    rec.adjustTarget = [](QPointF *target) { target->setY(std::round(target->y() / 100) * 100); };
    screen->scroll->setDelegate(&rec);
    app.drag(screen->scroll, QPoint(200, 500), QPoint(200, 300), 5, 16);
    app.advance(5000);
    QCOMPARE(std::fmod(screen->scroll->contentOffset().y(), 100.0), 0.0);
    QVERIFY(screen->scroll->contentOffset().y() >= 200);
}

void TestScrollView::dragStartingOnAButtonDoesNotFireIt()
{
    TestApp app;
    auto *screen = new ScrollScreen;
    app.setRoot(screen);
    QPushButton *b = screen->buttons.at(3);
    const QPoint centre = b->mapTo(app.window(), b->rect().center());
    // A tap fires it.
    QVERIFY(app.tap(b));
    QCOMPARE(screen->clicks, 1);
    // A drag that starts on it scrolls and leaves it unpressed and unfired.
    app.drag(centre, centre - QPoint(0, 150), 10, 40, 200);
    QCOMPARE(screen->clicks, 1);
    QVERIFY(!b->isDown());
    QCOMPARE(screen->scroll->contentOffset().y(), 135.0);
}

void TestScrollView::touchStopsAGlideWithoutTappingTheRow()
{
    TestApp app;
    Animations::setInstant(false);
    auto *screen = new ScrollScreen;
    app.setRoot(screen);
    app.drag(screen->scroll, QPoint(200, 550), QPoint(200, 150), 5, 16);
    app.advance(100);
    QVERIFY(screen->scroll->isDecelerating());
    const QPoint at(200, 300);
    app.press(at);
    const qreal stopped = screen->scroll->contentOffset().y();
    QVERIFY(!screen->scroll->isMoving());
    app.release(at);
    app.advance(1000);
    QCOMPARE(screen->scroll->contentOffset().y(), stopped);
    QCOMPARE(screen->clicks, 0);
    Animations::setInstant(true);
}

void TestScrollView::nestedScrollViewsTakeTheirOwnDirection()
{
    TestApp app;
    auto *screen = new ScrollScreen;
    app.setRoot(screen);
    auto *inner = new ScrollView(screen->scroll->contentView());
    inner->setGeometry(0, 1000, 375, 200);
    inner->setContentSize(QSizeF(1500, 200));
    inner->setPagingEnabled(true);
    inner->show();
    screen->scroll->setContentOffset(QPointF(0, 900));
    app.processEvents();

    // Vertical on the inner strip moves the outer list; horizontal moves the strip.
    app.drag(QPoint(200, 200), QPoint(200, 150), 5, 40, 200);
    QCOMPARE(screen->scroll->contentOffset().y(), 940.0);
    QCOMPARE(inner->contentOffset().x(), 0.0);
    app.drag(QPoint(300, 120), QPoint(50, 120), 10, 40);
    QCOMPARE(inner->contentOffset().x(), 375.0);
    QCOMPARE(screen->scroll->contentOffset().y(), 940.0);
    app.screenshot(QStringLiteral("platform_scrollview_nested"));

    // So does the wheel: a vertical notch over the strip scrolls the list (the strip is not what the user wheels), a
    // sideways one turns the strip.
    app.wheel(QPoint(200, 150), 1);
    app.advance(1000);
    QCOMPARE(screen->scroll->contentOffset().y(), 988.0);
    QCOMPARE(inner->contentOffset().x(), 375.0);
    app.wheel(inner, 1, Qt::Horizontal);
    app.advance(1000);
    QCOMPARE(inner->contentOffset().x(), 750.0);
    QCOMPARE(screen->scroll->contentOffset().y(), 988.0);
}

void TestScrollView::insetWidensTheReachableOffsets()
{
    TestApp app;
    auto *screen = new ScrollScreen;
    app.setRoot(screen);
    screen->scroll->setContentInset({54, 0, 44, 0});
    QCOMPARE(screen->scroll->minimumContentOffset(), QPointF(0, -54));
    QCOMPARE(screen->scroll->maximumContentOffset(), QPointF(0, 3000 + 44 - 600));
    // Inside the inset the content follows 1:1, past it at half; released, it settles at the inset's edge.
    app.press(QPoint(200, 100));
    for (int i = 1; i <= 10; ++i) {
        app.advance(40);
        app.moveTo(QPoint(200, 100 + 25 * i));
    }
    QCOMPARE(screen->scroll->contentOffset().y(), -54 - (225 - 54) * 0.5);
    app.release(QPoint(200, 350));
    app.advance(1000);
    QCOMPARE(screen->scroll->contentOffset().y(), -54.0);
    // A fling to the end rests at the bottom inset's edge.
    app.drag(QPoint(200, 550), QPoint(200, 50), 5, 16);
    app.advance(5000);
    QCOMPARE(screen->scroll->contentOffset().y(), 3000 + 44 - 600.0);
}

void TestScrollView::animatedOffsetEndsWithOneCall()
{
    TestApp app;
    Animations::setInstant(false);
    auto *screen = new ScrollScreen;
    app.setRoot(screen);
    Recorder rec;
    screen->scroll->setDelegate(&rec);
    screen->scroll->setContentOffset(QPointF(0, 600), true);
    QCOMPARE(screen->scroll->contentOffset().y(), 0.0);
    app.advance(1000);
    QCOMPARE(screen->scroll->contentOffset().y(), 600.0);
    QCOMPARE(rec.endAnimations, 1);
    QCOMPARE(rec.endDecelerations, 0);
    screen->scroll->scrollRectToVisible(QRectF(0, 1500, 100, 100), true);
    app.advance(1000);
    QCOMPARE(screen->scroll->contentOffset().y(), 1600.0 - 600);
    QCOMPARE(rec.endAnimations, 2);
    Animations::setInstant(true);
}

void TestScrollView::zoomStaysWithinItsLimitsAndKeepsThePointUnderTheFinger()
{
    TestApp app;
    auto *root = new ViewController;
    app.setRoot(root);
    auto *scroll = new ScrollView(root->view());
    scroll->setGeometry(0, 0, 320, 190);
    auto *image = new QLabel(scroll->contentView());
    image->setStyleSheet(QStringLiteral("background: #f66248"));
    image->setGeometry(0, 0, 320, 240);
    scroll->setContentSize(QSizeF(320, 240));
    scroll->show();
    Recorder rec;
    rec.zoomView = image;
    scroll->setDelegate(&rec);
    scroll->setMinimumZoomScale(1.0);
    scroll->setMaximumZoomScale(5.0);

    scroll->setZoomScale(8.0);
    QCOMPARE(scroll->zoomScale(), 5.0);
    QCOMPARE(image->size(), QSize(1600, 1200));
    QCOMPARE(scroll->contentSize(), QSizeF(1600, 1200));
    scroll->setZoomScale(0.2);
    QCOMPARE(scroll->zoomScale(), 1.0);
    QCOMPARE(image->size(), QSize(320, 240));
    QCOMPARE(scroll->contentOffset(), QPointF(0, 0));

    // Zooming at (100, 50) twice keeps the content point under it.
    scroll->setContentOffset(QPointF(0, 20));
    scroll->zoomAt(2.0, QPointF(100, 50));
    QCOMPARE(scroll->contentOffset(), QPointF(100, 90));
    QVERIFY(rec.zooms >= 2);
}

// A view that gets its frame after the scroll view first looked at it (a picture placed when it has arrived), or
// another frame later (another picture), zooms from the frame it was given.
void TestScrollView::aZoomedViewSizedLaterZoomsFromItsNewSize()
{
    TestApp app;
    auto *root = new ViewController;
    app.setRoot(root);
    auto *scroll = new ScrollView(root->view());
    scroll->setGeometry(0, 0, 320, 190);
    auto *image = new QLabel(scroll->contentView());
    image->resize(0, 0);
    scroll->show();
    Recorder rec;
    rec.zoomView = image;
    scroll->setDelegate(&rec);
    scroll->setMinimumZoomScale(1.0);
    scroll->setMaximumZoomScale(5.0);
    // Seen at once, while it has no size yet.
    scroll->setZoomScale(1.0);

    image->setGeometry(0, 0, 320, 240);
    scroll->setContentSize(QSizeF(320, 240));
    scroll->setZoomScale(2.0);
    QCOMPARE(image->size(), QSize(640, 480));
    QCOMPARE(scroll->contentSize(), QSizeF(640, 480));

    // Back to 1, another frame, and zoomed again.
    scroll->setZoomScale(1.0);
    QCOMPARE(image->size(), QSize(320, 240));
    image->setGeometry(0, 0, 320, 640);
    scroll->setContentSize(QSizeF(320, 640));
    scroll->setZoomScale(1.5);
    QCOMPARE(image->size(), QSize(480, 960));
    QCOMPARE(scroll->contentSize(), QSizeF(480, 960));
}

// A view shown whole gets its whole height: in place while it fits its room, in a scroll view of the room's height
// otherwise, which the wheel moves to its foot; laid out again, the same scroll view is reused, or dropped once the
// view fits.
void TestScrollView::showWholeScrollsOnlyWhatPassesItsRoom()
{
    TestApp app;
    auto *root = new ViewController;
    app.setRoot(root);
    auto *texts = new QLabel(QStringLiteral("说明"));
    QWidget *placed = ScrollView::showWhole(texts, root->view(), QPoint(10, 20), 300, 200, 400);
    QCOMPARE(placed, texts);
    QCOMPARE(texts->parentWidget(), root->view());
    QCOMPARE(texts->geometry(), QRect(10, 20, 300, 200));

    placed = ScrollView::showWhole(texts, root->view(), QPoint(10, 20), 300, 1200, 400, QStringLiteral("scroller"));
    auto *scroller = qobject_cast<ScrollView *>(placed);
    QVERIFY(scroller);
    QCOMPARE(scroller->objectName(), QStringLiteral("scroller"));
    QCOMPARE(scroller->parentWidget(), root->view());
    QCOMPARE(scroller->geometry(), QRect(10, 20, 300, 400));
    QCOMPARE(texts->parentWidget(), scroller->contentView());
    QCOMPARE(texts->geometry(), QRect(0, 0, 300, 1200));
    QVERIFY(texts->isVisible());
    app.wheel(scroller, 100);
    app.advance(2000);
    QCOMPARE(scroller->contentOffset().y(), 800.0);

    QCOMPARE(ScrollView::showWhole(texts, root->view(), QPoint(10, 20), 300, 900, 500), scroller);
    QCOMPARE(scroller->height(), 500);
    QCOMPARE(scroller->contentSize().height(), 900.0);

    QPointer<ScrollView> dropped(scroller);
    QCOMPARE(ScrollView::showWhole(texts, root->view(), QPoint(10, 20), 300, 300, 500), texts);
    QCOMPARE(texts->parentWidget(), root->view());
    QCOMPARE(texts->geometry(), QRect(10, 20, 300, 300));
    app.processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(dropped.isNull());
}

QTEST_MAIN(TestScrollView)
#include "tst_scrollview.moc"
