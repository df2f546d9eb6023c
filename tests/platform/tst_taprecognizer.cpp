// Taps on a view with where they landed: through children that leave the mouse alone, not through a button; a drag
// is no tap; switched off it reports nothing; a double tap needs both taps close in time; a tap on an avatar in a
// list row is the avatar's, not the row's; taps on a plain scroll view reach the view around it; a screen reader
// presses the view as a finger taps it, and only where a finger's tap would reach it.
#include "platform/clock.h"
#include "platform/collectionview.h"
#include "platform/imageview.h"
#include "platform/tableview.h"
#include "platform/taprecognizer.h"
#include "platform/viewcontroller.h"
#include "testapp.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// A tool bar of three labels with a button at its right end, as a screen builds one.
struct BarScreen
{
    explicit BarScreen(TestApp &app)
    {
        auto *screen = new ViewController;
        app.setRoot(screen);
        bar = new QWidget(screen->view());
        bar->setObjectName(QStringLiteral("bar"));
        bar->setGeometry(0, 600, 375, 49);
        label = new QLabel(QStringLiteral("选择音乐"), bar);
        label->setGeometry(0, 0, 124, 49);
        glyph = new QLabel(QStringLiteral("放映设置"), bar);
        glyph->setGeometry(125, 0, 124, 49);
        glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
        button = new QPushButton(QStringLiteral("修改图片"), bar);
        button->setGeometry(250, 0, 125, 49);
        bar->show();
        recognizer = new TapRecognizer(bar);
        app.processEvents();
    }
    QWidget *bar;
    QLabel *label;
    QLabel *glyph;
    QPushButton *button;
    TapRecognizer *recognizer;
};

QWindow *windowOf(QWidget *w)
{
    return w->window()->windowHandle();
}

void tapAt(QWidget *view, const QPoint &at)
{
    const QPoint p = view->mapTo(view->window(), at);
    QTest::mousePress(windowOf(view), Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseRelease(windowOf(view), Qt::LeftButton, Qt::NoModifier, p);
}

void dragFrom(QWidget *view, const QPoint &from, const QPoint &by)
{
    const QPoint p = view->mapTo(view->window(), from);
    QTest::mousePress(windowOf(view), Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseMove(windowOf(view), p + by / 2);
    QTest::mouseMove(windowOf(view), p + by);
    QTest::mouseRelease(windowOf(view), Qt::LeftButton, Qt::NoModifier, p + by);
}

// Rows or grid items with an avatar at their left that opens the author on a tap, as the discovery feed has them.
struct AvatarList : TableViewDataSource, TableViewDelegate, CollectionViewDataSource, CollectionViewDelegate
{
    int avatarTaps = 0;
    QList<IndexPath> selected;

    QWidget *avatarIn(QWidget *contentView)
    {
        auto *avatar = contentView->findChild<ImageView *>(QStringLiteral("avatar"));
        if (!avatar) {
            avatar = new ImageView(contentView);
            avatar->setObjectName(QStringLiteral("avatar"));
            avatar->setGeometry(10, 5, 34, 34);
            auto *recognizer = new TapRecognizer(avatar);
            QObject::connect(recognizer, &TapRecognizer::tapped, [this] { ++avatarTaps; });
        }
        return avatar;
    }

    int numberOfRowsInSection(TableView *, int) override { return 20; }
    TableViewCell *cellForRowAtIndexPath(TableView *table, IndexPath path) override
    {
        TableViewCell *cell = table->dequeueReusableCell(QStringLiteral("work"), path);
        avatarIn(cell->contentView());
        return cell;
    }
    void didSelectRowAtIndexPath(TableView *, IndexPath path) override { selected << path; }

    int numberOfItemsInSection(CollectionView *, int) override { return 20; }
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *grid, IndexPath path) override
    {
        CollectionViewCell *cell = grid->dequeueReusableCell(QStringLiteral("work"), path);
        avatarIn(cell->contentView());
        return cell;
    }
    void didSelectItemAtIndexPath(CollectionView *, IndexPath path) override { selected << path; }
};

} // namespace

class TestTapRecognizer : public QObject
{
    Q_OBJECT

private slots:
    void reportsWhereTheTapLanded_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::newRow("on a label") << QPoint(30, 20);
        QTest::newRow("on a child transparent for the mouse") << QPoint(200, 11);
        QTest::newRow("on the bar between its children") << QPoint(124, 40);
    }

    void reportsWhereTheTapLanded()
    {
        QFETCH(QPoint, at);
        TestApp app;
        BarScreen screen(app);
        QSignalSpy tapped(screen.recognizer, &TapRecognizer::tapped);
        tapAt(screen.bar, at);
        app.processEvents();
        QCOMPARE(tapped.size(), 1);
        QCOMPARE(tapped.first().first().toPointF(), QPointF(at));
        QCOMPARE(screen.recognizer->location(), QPointF(at));
    }

    void buttonKeepsItsTap()
    {
        TestApp app;
        BarScreen screen(app);
        QSignalSpy tapped(screen.recognizer, &TapRecognizer::tapped);
        QSignalSpy clicked(screen.button, &QPushButton::clicked);
        QVERIFY(app.tap(screen.button));
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(tapped.size(), 0);
        QVERIFY(app.readerPress(screen.button));
        QCOMPARE(clicked.size(), 2);
        QCOMPARE(tapped.size(), 0);
    }

    // The reader presses the bar at its centre, or a label of it where the label lies (a tap there is the bar's): the
    // recogniser hears what a finger's tap at that point makes it hear, nothing where the finger's tap would not reach
    // the bar (switched off, disabled, under a view laid over it).
    void readerPressIsTheTapAtTheSamePoint_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("taps");
        QTest::newRow("the bar") << "bar" << "" << true;
        QTest::newRow("a label in it") << "label" << "" << true;
        QTest::newRow("a label transparent for the mouse") << "glyph" << "" << true;
        QTest::newRow("switched off") << "bar" << "switched off" << false;
        QTest::newRow("the bar disabled") << "label" << "disabled" << false;
        QTest::newRow("a view laid over the bar") << "bar" << "covered" << false;
        QTest::newRow("a view laid over the label") << "label" << "covered" << false;
    }

    void readerPressIsTheTapAtTheSamePoint()
    {
        QFETCH(QString, target);
        QFETCH(QString, setting);
        QFETCH(bool, taps);
        TestApp app;
        BarScreen screen(app);
        QWidget *pressed = target == QLatin1String("bar")     ? screen.bar
                           : target == QLatin1String("label") ? static_cast<QWidget *>(screen.label)
                                                              : screen.glyph;
        if (setting == QLatin1String("switched off")) {
            screen.recognizer->setEnabled(false);
        } else if (setting == QLatin1String("disabled")) {
            screen.bar->setEnabled(false);
        } else if (setting == QLatin1String("covered")) {
            auto *cover = new QWidget(screen.bar->parentWidget());
            cover->setGeometry(0, 560, 375, 107);
            cover->show();
            cover->raise();
        }
        app.processEvents();
        const QPoint centre = pressed->mapTo(screen.bar, pressed->rect().center());
        QSignalSpy tapped(screen.recognizer, &TapRecognizer::tapped);

        tapAt(screen.bar, centre);
        app.processEvents();
        QCOMPARE(tapped.size(), taps ? 1 : 0);
        if (taps)
            QCOMPARE(tapped.takeFirst().first().toPointF(), QPointF(centre));

        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(pressed);
        QVERIFY(reader && reader->actionInterface());
        QCOMPARE(reader->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()), taps);
        reader->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        app.processEvents();
        QCOMPARE(tapped.size(), taps ? 1 : 0);
        if (taps) {
            QCOMPARE(tapped.first().first().toPointF(), QPointF(centre));
            QCOMPARE(screen.recognizer->location(), QPointF(centre));
        }
    }

    // A view that makes taps is read by its own name, else by the texts of its labels.
    void readerHearsTheViewByItsLabels()
    {
        TestApp app;
        BarScreen screen(app);
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(screen.bar);
        QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("选择音乐 放映设置"));
        screen.bar->setAccessibleName(QStringLiteral("工具栏"));
        QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("工具栏"));
    }

    void dragIsNoTap_data()
    {
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<int>("taps");
        QTest::newRow("sideways drag") << QPoint(60, 0) << 0;
        QTest::newRow("upward drag") << QPoint(0, -30) << 0;
        QTest::newRow("a wobble is still a tap") << QPoint(4, 3) << 1;
    }

    void dragIsNoTap()
    {
        QFETCH(QPoint, by);
        QFETCH(int, taps);
        TestApp app;
        BarScreen screen(app);
        QSignalSpy tapped(screen.recognizer, &TapRecognizer::tapped);
        dragFrom(screen.bar, QPoint(40, 25), by);
        app.processEvents();
        QCOMPARE(tapped.size(), taps);
    }

    void switchedOffReportsNothing()
    {
        TestApp app;
        BarScreen screen(app);
        QSignalSpy tapped(screen.recognizer, &TapRecognizer::tapped);
        screen.recognizer->setEnabled(false);
        tapAt(screen.bar, QPoint(30, 20));
        QCOMPARE(tapped.size(), 0);
        screen.recognizer->setEnabled(true);
        tapAt(screen.bar, QPoint(30, 20));
        QCOMPARE(tapped.size(), 1);
    }

    void doubleTapNeedsTwoQuickTaps_data()
    {
        QTest::addColumn<int>("pauseMs");
        QTest::addColumn<QPoint>("secondAt");
        QTest::addColumn<int>("taps");
        QTest::newRow("two quick taps") << 100 << QPoint(32, 22) << 1;
        QTest::newRow("a pause between them") << 1000 << QPoint(32, 22) << 0;
        QTest::newRow("far apart") << 100 << QPoint(200, 22) << 0;
    }

    void doubleTapNeedsTwoQuickTaps()
    {
        QFETCH(int, pauseMs);
        QFETCH(QPoint, secondAt);
        QFETCH(int, taps);
        TestApp app;
        BarScreen screen(app);
        screen.recognizer->setNumberOfTapsRequired(2);
        QSignalSpy tapped(screen.recognizer, &TapRecognizer::tapped);
        tapAt(screen.bar, QPoint(30, 20));
        QCOMPARE(tapped.size(), 0);
        app.advance(pauseMs);
        tapAt(screen.bar, secondAt);
        QCOMPARE(tapped.size(), taps);
        if (taps)
            QCOMPARE(tapped.first().first().toPointF(), QPointF(secondAt));
    }

    // The avatar's tap opens the author only; a tap beside it still selects the row or item.
    void tapOnAnAvatarInAListIsTheAvatars_data()
    {
        QTest::addColumn<bool>("grid");
        QTest::addColumn<bool>("onList");   // the recogniser is on the list itself (a tap that ends editing)
        QTest::newRow("table row") << false << false;
        QTest::newRow("grid item") << true << false;
        QTest::newRow("recogniser on the table") << false << true;
        QTest::newRow("recogniser on the grid") << true << true;
    }

    void tapOnAnAvatarInAListIsTheAvatars()
    {
        QFETCH(bool, grid);
        QFETCH(bool, onList);
        TestApp app;
        auto *screen = new ViewController;
        app.setRoot(screen);
        AvatarList list;
        ScrollView *scroll = nullptr;
        if (grid) {
            auto *cv = new CollectionView(screen->view());
            auto *layout = static_cast<CollectionViewFlowLayout *>(cv->collectionViewLayout());
            layout->setItemSize(QSizeF(375, 44));
            layout->setMinimumLineSpacing(0);
            cv->registerClass<CollectionViewCell>(QStringLiteral("work"));
            cv->setDataSource(&list);
            cv->setDelegate(&list);
            scroll = cv;
        } else {
            auto *table = new TableView(TableView::Style::Plain, screen->view());
            table->setDataSource(&list);
            table->setDelegate(&list);
            scroll = table;
        }
        scroll->setGeometry(0, 0, 375, 667);
        scroll->show();
        app.processEvents();
        auto highlighted = [&] {
            if (grid)
                return static_cast<CollectionView *>(scroll)->cellForItemAtIndexPath({0, 3})->isHighlighted();
            return static_cast<TableView *>(scroll)->cellForRowAtIndexPath({0, 3})->isHighlighted();
        };

        int listTaps = 0;
        if (onList)
            connect(new TapRecognizer(scroll), &TapRecognizer::tapped, [&] { ++listTaps; });

        // Row 3 spans 132 .. 176; its avatar sits at (10, 137) .. (44, 171). The finger rests long enough for the row
        // to light up under it, then lifts.
        auto restingTap = [&](QPoint at) {
            const QPoint p = scroll->mapTo(scroll->window(), at);
            app.press(p);
            app.advance(ScrollView::contentTouchDelayMs + 50);
            app.release(p);
            app.advance(500);
        };
        restingTap(QPoint(27, 154));
        QCOMPARE(list.avatarTaps, 1);
        QCOMPARE(list.selected, QList<IndexPath>());
        QVERIFY(!highlighted());

        restingTap(QPoint(200, 154));
        QCOMPARE(list.avatarTaps, 1);
        if (onList) {
            QCOMPARE(listTaps, 1);
            QCOMPARE(list.selected, QList<IndexPath>());
        } else {
            QCOMPARE(list.selected, QList<IndexPath>{IndexPath(0, 3)});
        }
        QVERIFY(!highlighted());
    }

    // A view wholly covered by a plain scroll view of its own (a carousel's paging strip) hears the taps on the strip
    // that do not become drags, the second press of a double click as well; a drag moves the strip and is no tap.
    void tapsOnAPlainScrollViewReachTheViewAroundIt_data()
    {
        QTest::addColumn<QString>("touch");
        QTest::addColumn<int>("taps");
        QTest::addColumn<qreal>("offset");   // where the strip rests afterwards
        QTest::newRow("a tap") << "tap" << 1 << 375.0;
        QTest::newRow("a double click") << "double" << 2 << 375.0;
        QTest::newRow("a swipe to the next page") << "swipe" << 0 << 750.0;
    }

    void tapsOnAPlainScrollViewReachTheViewAroundIt()
    {
        QFETCH(QString, touch);
        QFETCH(int, taps);
        QFETCH(qreal, offset);
        TestApp app;
        auto *screen = new ViewController;
        app.setRoot(screen);
        auto *carousel = new QWidget(screen->view());
        carousel->setGeometry(0, 100, 375, 125);
        auto *strip = new ScrollView(carousel);
        strip->setGeometry(carousel->rect());
        strip->setPagingEnabled(true);
        strip->setBounces(false);
        strip->setContentSize(QSizeF(3 * 375, 0));
        for (int i = 0; i < 3; ++i) {
            auto *page = new ImageView(strip->contentView());
            page->setGeometry(i * 375, 0, 375, 125);
            page->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        strip->setContentOffset(QPointF(375, 0));
        carousel->show();
        auto *recognizer = new TapRecognizer(carousel);
        QSignalSpy tapped(recognizer, &TapRecognizer::tapped);
        app.processEvents();

        if (touch == QLatin1String("tap"))
            tapAt(carousel, QPoint(187, 62));
        else if (touch == QLatin1String("double"))
            app.doubleTap(carousel, 50);
        else
            app.drag(carousel, QPoint(300, 62), QPoint(100, 62), 10, 16);
        app.advance(500);
        QCOMPARE(tapped.size(), taps);
        QCOMPARE(strip->contentOffset(), QPointF(offset, 0));
    }

    void goesWithItsView()
    {
        TestApp app;
        BarScreen screen(app);
        QPointer<TapRecognizer> recognizer = screen.recognizer;
        delete screen.bar;
        QVERIFY(!recognizer);
    }
};

QTEST_MAIN(TestTapRecognizer)
#include "tst_taprecognizer.moc"
