// The scroll view under a finger: following a drag, rubber band and spring back at the edges, the glide after a
// flick, page snapping, drags that start on buttons, nested scroll views, zooming, and a control that Tab reaches
// brought wholly into sight in every kind of scrolling container.

#include "platform/scrollview.h"
#include "platform/clock.h"
#include "platform/collectionview.h"
#include "platform/tableview.h"
#include "platform/viewcontroller.h"
#include "testapp.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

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


// --- Keeping the focus in sight -------------------------------------------------------------------------------------

// The kinds of scrolling container a control that takes the focus may lie in.
enum class Holder
{
    ScrollView,
    TableCell,
    TableHeaderView,
    TableFooterPastEstimatedRows,
    TableFooterAboveABar,
    CollectionCell,
    TableInsideAScrollView,
    Pager,
    ScrollArea,
};

QPushButton *button(const QString &text, QWidget *parent, const QRect &frame)
{
    auto *b = new QPushButton(text, parent);
    b->setGeometry(frame);
    b->show();
    return b;
}

// Rows of a table, each with a button named after its row (or none); rows of estimated height count with the
// estimate until they show.
class ButtonRows : public TableViewDataSource, public TableViewDelegate
{
public:
    int rows = 12;
    qreal height = 60;
    qreal estimate = 0;
    bool withButtons = true;

    int numberOfRowsInSection(TableView *, int) override { return rows; }
    qreal heightForRowAtIndexPath(TableView *, IndexPath) override { return height; }
    qreal estimatedHeightForRowAtIndexPath(TableView *, IndexPath) override { return estimate; }
    TableViewCell *cellForRowAtIndexPath(TableView *table, IndexPath path) override
    {
        TableViewCell *cell = table->dequeueReusableCell(QStringLiteral("row"));
        if (!cell) {
            cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("row"));
            if (withButtons)
                button(QString(), cell->contentView(), QRect(20, 5, 335, int(height) - 10));
        }
        if (auto *b = cell->contentView()->findChild<QPushButton *>())
            b->setText(QStringLiteral("第%1行").arg(path.row + 1));
        return cell;
    }
};

// Tiles of a grid, each with a button named after its item.
class ButtonTiles : public CollectionViewDataSource
{
public:
    int numberOfItemsInSection(CollectionView *, int) override { return 30; }
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *grid, IndexPath path) override
    {
        CollectionViewCell *cell = grid->dequeueReusableCell(QStringLiteral("tile"), path);
        auto *b = cell->contentView()->findChild<QPushButton *>();
        if (!b)
            b = button(QString(), cell->contentView(), QRect(5, 5, 90, 110));
        b->setText(QStringLiteral("第%1格").arg(path.item() + 1));
        return cell;
    }
};

// A screen with a button above a scrolling container of the kind asked, 375 x 330 at y 50; the lists' models live
// as long as the screen.
class HolderScreen : public ViewController
{
    Q_OBJECT
public:
    explicit HolderScreen(Holder kind) : m_kind(kind) {}
    ButtonRows rows;
    ButtonTiles tiles;

protected:
    void loadView() override
    {
        auto *v = new QWidget;
        button(QStringLiteral("开始"), v, QRect(20, 5, 335, 40));
        const QRect frame(0, 50, 375, 330);
        switch (m_kind) {
        case Holder::ScrollView: {
            auto *scroll = new ScrollView(v);
            scroll->setGeometry(frame);
            for (int i = 0; i < 12; ++i)
                button(QStringLiteral("按钮%1").arg(i + 1), scroll->contentView(), QRect(20, i * 60 + 5, 335, 50));
            scroll->setContentSize(QSizeF(375, 12 * 60));
            break;
        }
        case Holder::TableCell:
        case Holder::TableHeaderView:
        case Holder::TableFooterPastEstimatedRows:
        case Holder::TableFooterAboveABar: {
            auto *table = new TableView(TableView::Style::Plain, v);
            table->setGeometry(frame);
            if (m_kind == Holder::TableHeaderView) {
                auto *header = new QWidget;
                header->resize(375, 500);
                button(QStringLiteral("表头上方"), header, QRect(20, 10, 335, 40));
                button(QStringLiteral("表头下方"), header, QRect(20, 440, 335, 40));
                table->setTableHeaderView(header);
            }
            if (m_kind == Holder::TableFooterPastEstimatedRows || m_kind == Holder::TableFooterAboveABar) {
                // Rows that are no Tab stops: the next stop after the button above is the footer's.
                table->setAllowsSelection(false);
                rows.withButtons = false;
                rows.rows = m_kind == Holder::TableFooterAboveABar ? 5 : 20;
                if (m_kind == Holder::TableFooterPastEstimatedRows) {
                    rows.height = 120;
                    rows.estimate = 44;
                } else {
                    // A bar floats over the table's last 50 points, and the inset makes room for it.
                    table->setContentInset(EdgeInsets{0, 0, 50, 0});
                }
                auto *footer = new QWidget;
                footer->resize(375, 100);
                button(QStringLiteral("表尾按钮"), footer, QRect(20, 30, 335, 40));
                table->setTableFooterView(footer);
            }
            table->setDataSource(&rows);
            table->setDelegate(&rows);
            break;
        }
        case Holder::CollectionCell: {
            auto *layout = new CollectionViewFlowLayout;
            layout->setItemSize(QSizeF(100, 120));
            layout->setMinimumLineSpacing(10);
            layout->setMinimumInteritemSpacing(10);
            auto *grid = new CollectionView(layout, v);
            grid->registerClass<CollectionViewCell>(QStringLiteral("tile"));
            grid->setGeometry(frame);
            grid->setDataSource(&tiles);
            break;
        }
        case Holder::TableInsideAScrollView: {
            // A 400-point table halfway down a page that scrolls: its rows lie below both folds.
            auto *page = new ScrollView(v);
            page->setGeometry(frame);
            page->setContentSize(QSizeF(375, 900));
            auto *table = new TableView(TableView::Style::Plain, page->contentView());
            table->setGeometry(0, 200, 375, 400);
            table->setAllowsSelection(false);
            table->setDataSource(&rows);
            table->setDelegate(&rows);
            break;
        }
        case Holder::Pager: {
            auto *pager = new ScrollView(v);
            pager->setGeometry(frame);
            pager->setPagingEnabled(true);
            for (int i = 0; i < 3; ++i)
                button(QStringLiteral("第%1页").arg(i + 1), pager->contentView(), QRect(i * 375 + 200, 100, 150, 40));
            pager->setContentSize(QSizeF(3 * 375, 330));
            break;
        }
        case Holder::ScrollArea: {
            // Qt's own scroll area, which takes no focus itself: its first stop lies far below.
            auto *area = new QScrollArea(v);
            area->setGeometry(frame);
            area->setFrameShape(QFrame::NoFrame);
            area->setFocusPolicy(Qt::NoFocus);
            area->setWidgetResizable(true);
            auto *content = new QWidget;
            content->setMinimumHeight(900);
            button(QStringLiteral("底部按钮"), content, QRect(20, 800, 300, 50));
            area->setWidget(content);
            break;
        }
        }
        setView(v);
    }

private:
    Holder m_kind;
};

// Where every scrolling container that holds the widget stands: its offset, or its scroll bars' values.
QList<QPointF> offsetsAround(const QWidget *widget)
{
    QList<QPointF> offsets;
    for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (auto *scroll = qobject_cast<const ScrollView *>(up))
            offsets << scroll->contentOffset();
        else if (auto *area = qobject_cast<const QScrollArea *>(up))
            offsets << QPointF(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
    }
    return offsets;
}

// Why the widget is not wholly in sight in each container that holds it (what shows of a scroll view lies inside its
// inset, clear of the bar the inset makes room for, and a pager rests on a page); empty when it is.
QString outOfSight(QWidget *widget)
{
    for (QWidget *up = widget->parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
        QRect shown;
        if (auto *scroll = qobject_cast<ScrollView *>(up)) {
            const EdgeInsets in = scroll->appliedContentInset();
            shown = scroll->rect().adjusted(qRound(in.left), qRound(in.top), -qRound(in.right), -qRound(in.bottom));
            if (scroll->isPagingEnabled() && std::fmod(scroll->contentOffset().x(), scroll->width()) != 0)
                return QStringLiteral("the pager rests at %1, between pages").arg(scroll->contentOffset().x());
        } else if (auto *area = qobject_cast<QScrollArea *>(up)) {
            shown = area->viewport()->geometry();
        } else {
            continue;
        }
        const QRect at(widget->mapTo(up, QPoint(0, 0)), widget->size());
        if (!shown.contains(at))
            return QStringLiteral("%1 lies at (%2, %3) %4 x %5 in %6, which shows (%7, %8) %9 x %10")
                .arg(widget->objectName().isEmpty() ? QStringLiteral("the control") : widget->objectName())
                .arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height())
                .arg(QString::fromLatin1(up->metaObject()->className()))
                .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height());
    }
    return {};
}
} // namespace

Q_DECLARE_METATYPE(Holder)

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
    void aControlTabReachesShowsWhole_data();
    void aControlTabReachesShowsWhole();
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

void TestScrollView::aControlTabReachesShowsWhole_data()
{
    QTest::addColumn<Holder>("holder");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("moves");
    QTest::newRow("a scroll view's button already in sight stays where it is")
        << Holder::ScrollView << "按钮1" << false;
    QTest::newRow("a scroll view's button below the fold") << Holder::ScrollView << "按钮7" << true;
    QTest::newRow("a button in a table cell cut by the fold") << Holder::TableCell << "第6行" << true;
    QTest::newRow("a button low in a table's header view") << Holder::TableHeaderView << "表头下方" << true;
    QTest::newRow("a table's footer view past rows of estimated height")
        << Holder::TableFooterPastEstimatedRows << "表尾按钮" << true;
    QTest::newRow("a table's footer view above a bar over the table")
        << Holder::TableFooterAboveABar << "表尾按钮" << true;
    QTest::newRow("a button in a grid cell cut by the fold") << Holder::CollectionCell << "第8格" << true;
    QTest::newRow("a table cell inside a scroll view") << Holder::TableInsideAScrollView << "第7行" << true;
    QTest::newRow("the next page of a pager") << Holder::Pager << "第2页" << true;
    QTest::newRow("a scroll area's first stop, far below") << Holder::ScrollArea << "底部按钮" << true;
}

// Tab, pressed on the keyboard from the button above the container, reaches a control of it: once it has the focus
// the control lies wholly in what the container shows, and a control already there moves nothing.
void TestScrollView::aControlTabReachesShowsWhole()
{
    QFETCH(Holder, holder);
    QFETCH(QString, target);
    QFETCH(bool, moves);
    TestApp app;
    auto *screen = new HolderScreen(holder);
    app.setRoot(screen);
    app.processEvents();
    QWidget *control = app.find(target);
    QVERIFY2(control, qPrintable(target));
    control->setObjectName(target);
    const QList<QPointF> before = offsetsAround(control);
    QVERIFY(!before.isEmpty());

    app.find(QStringLiteral("开始"))->setFocus(Qt::OtherFocusReason);
    for (int i = 0; i < 40 && QApplication::focusWidget() != control; ++i)
        app.key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), control);
    app.processEvents();
    const QString why = outOfSight(control);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QCOMPARE(offsetsAround(control) != before, moves);
    if (holder == Holder::TableFooterPastEstimatedRows)
        app.screenshot(QStringLiteral("focus-in-sight-table-footer"));
}

QTEST_MAIN(TestScrollView)
#include "tst_scrollview.moc"
