// Base screens and navigation: the back glyph, the back swipe only where there is something to go back to, the
// isShouldPop veto, the visible controller through presented stacks, the works-list shortcut and the alerts.
#include "frame/LVGlobalHelper.h"
#include "frame/LVTabBarController.h"
#include "frame/LVUserSession.h"
#include "frame/LVViewController.h"
#include "frame/TKNavigationController.h"
#include "frame/TKViewController.h"
#include "platform/application.h"
#include "platform/storyboard.h"
#include "testapp.h"

#include <QLabel>
#include <QPushButton>

namespace {

// A screen with only a title and nothing else. At the root of a navigation stack it has no back
// item (swipeOffAtRoot), but once pushed it gets one (isShouldPopVeto).
class PlainScreen : public ViewController
{
    Q_OBJECT
public:
    explicit PlainScreen(const QString &name) { setTitle(name); }
};

// A screen built on LVViewController, which gives it the back glyph even as the root of a stack.
// It also adds a label so that screenshots show content.
class BaseScreen : public LVViewController
{
    Q_OBJECT
public:
    explicit BaseScreen(const QString &name) { setTitle(name); }

protected:
    void viewDidLoad() override
    {
        // The base setup runs before the label is added, so the back glyph and view settings
        // already exist when this subclass builds on them.
        LVViewController::viewDidLoad();
        auto *label = new QLabel(QStringLiteral("订单备注：客户希望在傍晚拍摄外景"), view());
        label->move(20, 40);
    }
};

// Reaches the back control through the navigation item's custom view. It returns null when there
// is no left item, or when that view is not a QPushButton.
QPushButton *backButtonOf(ViewController *screen)
{
    BarButtonItem *item = screen->navigationItem()->leftBarButtonItem();
    return item ? qobject_cast<QPushButton *>(item->customView()) : nullptr;
}

// A row class of a table screen, registered when the screen loads.
class NoticeCell : public TableViewCell
{
    Q_OBJECT
public:
    // The Value1 style is passed at construction, so every cell dequeued under "notice" has this
    // style.
    NoticeCell() : TableViewCell(Style::Value1) {}
};

// A table screen answering its own rows, as the application's list screens do.
class NoticeScreen : public LVTableViewController
{
    Q_OBJECT
public:
    // The rows stay empty until viewDidLoad fills them. Before that, numberOfRowsInSection answers
    // 0.
    NoticeScreen() : LVTableViewController(TableView::Style::Grouped) {}
    QStringList rows;
    // Taps are recorded in order, so the test can compare the exact list of taps.
    QList<IndexPath> tapped;

    int numberOfRowsInSection(TableView *, int) override { return int(rows.size()); }
    TableViewCell *cellForRowAtIndexPath(TableView *table, IndexPath path) override
    {
        TableViewCell *cell = table->dequeueReusableCell(QStringLiteral("notice"), path);
        // QStringList::value gives an empty text for a row outside the list, instead of failing.
        cell->textLabel()->setText(rows.value(path.row));
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
        return cell;
    }
    void didSelectRowAtIndexPath(TableView *table, IndexPath path) override
    {
        tapped << path;
        table->deselectRowAtIndexPath(path, true);
    }

protected:
    void viewDidLoad() override
    {
        LVTableViewController::viewDidLoad();
        setTitle(QStringLiteral("消息设置"));
        // The class must be registered before the table asks for its first cell, or
        // dequeueReusableCell has nothing to build.
        tableView()->registerCellClass<NoticeCell>(QStringLiteral("notice"));
        rows = {QStringLiteral("预约提醒"), QStringLiteral("付款提醒"), QStringLiteral("订单提醒")};
    }
};

} // namespace

class TestBaseScreens : public QObject
{
    Q_OBJECT

private slots:
    void baseScreenBackGlyphAndSwipe()
    {
        TestApp app;
        auto *root = new BaseScreen(QStringLiteral("订单"));
        auto *nav = new TKNavigationController(root);
        app.setRoot(nav);
        // The glyph shows at the root too, and does nothing there; the swipe is off.
        QPushButton *rootBack = backButtonOf(root);
        QVERIFY(rootBack && rootBack->isVisible());
        // The glyph is a single icon-font character on a 50x44 button, named "返回" so screen
        // readers can announce it.
        QCOMPARE(rootBack->text(), QString(QChar(0xE90B)));
        QCOMPARE(rootBack->size(), QSize(50, 44));
        QCOMPARE(rootBack->accessibleName(), QStringLiteral("返回"));
        QVERIFY(app.tap(rootBack));
        // At the root, tapping the glyph pops nothing: the stack still holds one screen, and the
        // swipe cannot start.
        QCOMPARE(nav->viewControllers().size(), 1);
        QVERIFY(!nav->interactivePopGestureRecognizer()->simulate());

        auto *second = new BaseScreen(QStringLiteral("订单详情"));
        nav->pushViewController(second, false);
        app.processEvents();
        // With a second screen on the stack, the pop gesture is enabled. After the tap pops back
        // to one screen, it is disabled again.
        QVERIFY(nav->interactivePopGestureRecognizer()->isEnabled());
        app.screenshot(QStringLiteral("frame_pushed_screen"));
        QVERIFY(app.tap(backButtonOf(second)));
        // Advancing 400 ms lets the pop animation finish before the stack size is read.
        app.advance(400);
        QCOMPARE(nav->viewControllers().size(), 1);
        QVERIFY(!nav->interactivePopGestureRecognizer()->isEnabled());

        nav->pushViewController(new BaseScreen(QStringLiteral("第二页")), false);
        app.processEvents();
        // A swipe from the left edge pops the same way the back tap does.
        app.swipeBackFromLeftEdge();
        app.advance(400);
        QCOMPARE(nav->viewControllers().size(), 1);
    }

    void tableAndCollectionScreens()
    {
        TestApp app;
        auto *table = new LVTableViewController;
        auto *nav = new TKNavigationController(table);
        app.setRoot(nav);
        // The LV table screen paints 239,239,244 behind its view and its table, and draws
        // separators in 220,220,220.
        QCOMPARE(table->view()->palette().color(QPalette::Window), QColor(239, 239, 244));
        QCOMPARE(table->tableView()->separatorColor(), QColor(220, 220, 220));
        QCOMPARE(table->tableView()->backgroundColor(), QColor(239, 239, 244));
        QVERIFY(backButtonOf(table));
        auto *grid = new LVCollectionViewController;
        nav->pushViewController(grid, false);
        app.processEvents();
        QVERIFY(grid->collectionView());
        QCOMPARE(grid->collectionView()->geometry(), grid->view()->rect());
        // The collection screen is both data source and delegate of its collection view, and
        // starts with no items.
        QVERIFY(grid->collectionView()->dataSource() == static_cast<CollectionViewDataSource *>(grid));
        QVERIFY(grid->collectionView()->delegate() == static_cast<CollectionViewDelegate *>(grid));
        QCOMPARE(grid->collectionView()->numberOfItemsInSection(0), 0);
        QVERIFY(nav->interactivePopGestureRecognizer()->isEnabled());
        // The pop gesture's delegate is whichever screen is on top, here the pushed grid.
        QCOMPARE(nav->interactivePopGestureRecognizer()->delegate(), grid);
        QVERIFY(app.tap(backButtonOf(grid)));
        app.advance(400);
        QCOMPARE(nav->topViewController(), table);
    }

    // The screen is its table's data source and delegate; the table asks for rows only once the screen has set up.
    void tableScreenAnswersItsRows()
    {
        TestApp app;
        auto *screen = new NoticeScreen;
        app.setRoot(new TKNavigationController(screen));
        TableView *table = screen->tableView();
        QCOMPARE(table->dataSource(), screen);
        QCOMPARE(table->visibleCells().size(), 3);
        for (TableViewCell *cell : table->visibleCells())
            QVERIFY(qobject_cast<NoticeCell *>(cell));
        QCOMPARE(table->geometry(), screen->view()->rect());
        QVERIFY(app.tap(QStringLiteral("付款提醒")));
        // "付款提醒" is rows[1], so the tap is recorded as row 1 of section 0.
        QCOMPARE(screen->tapped, QList<IndexPath>{IndexPath(0, 1)});
        QVERIFY(!table->indexPathForSelectedRow().isValid());
        app.screenshot(QStringLiteral("frame_table_screen"));
    }

    void tkScreenBackGlyph()
    {
        TestApp app;
        auto *nav = new TKNavigationController(new PlainScreen(QStringLiteral("首页")));
        app.setRoot(nav);
        auto *screen = new TKViewController;
        nav->pushViewController(screen, false);
        app.processEvents();
        QVERIFY(backButtonOf(screen));
        QVERIFY(app.tap(backButtonOf(screen)));
        app.advance(400);
        QCOMPARE(nav->viewControllers().size(), 1);
    }

    // An empty stack blocks the swipe: the gesture is refused even when isShouldPop would consent.
    void swipeOffAtRoot()
    {
        TestApp app;
        auto *nav = new TKNavigationController(new PlainScreen(QStringLiteral("首页")));
        app.setRoot(nav);
        QVERIFY(!backButtonOf(nav->topViewController()));
        QVERIFY(!nav->gestureRecognizerShouldBegin(nav->interactivePopGestureRecognizer()));
        nav->setIsShouldPop([] { return true; });
        QVERIFY(!nav->gestureRecognizerShouldBegin(nav->interactivePopGestureRecognizer()));
    }

    // A veto stops both ways back; a consent lets both through.
    void isShouldPopVeto_data()
    {
        QTest::addColumn<bool>("allow");
        QTest::newRow("vetoed") << false;
        QTest::newRow("allowed") << true;
    }

    void isShouldPopVeto()
    {
        QFETCH(bool, allow);
        TestApp app;
        auto *nav = new TKNavigationController(new PlainScreen(QStringLiteral("订单")));
        app.setRoot(nav);
        // Counts the questions across both ways back. Each way asks exactly once, so the total is
        // 2 whether the pop is vetoed or allowed.
        int asked = 0;
        nav->setIsShouldPop([&] {
            ++asked;
            return allow;
        });
        for (int way = 0; way < 2; ++way) {
            auto *entry = new PlainScreen(QStringLiteral("录入订单"));
            nav->pushViewController(entry, false);
            app.processEvents();
            QPushButton *back = backButtonOf(entry);
            QVERIFY(back);
            // Pass 0 goes back with the glyph tap, pass 1 with the edge swipe.
            if (way == 0)
                QVERIFY(app.tap(back));
            else
                app.swipeBackFromLeftEdge();
            app.advance(400);
            QCOMPARE(nav->viewControllers().size(), allow ? 1 : 2);
            // After a veto, the screen is removed with popViewController. Because asked still ends
            // at 2, this direct pop does not consult isShouldPop.
            if (!allow)
                nav->popViewController(false);
            app.processEvents();
        }
        QCOMPARE(asked, 2);
    }

    void tkBackItemColours()
    {
        // No TestApp runs here, so the item and the controller are deleted by hand at the end.
        auto *nav = new TKNavigationController;
        BarButtonItem *item = nav->setLeftBarButtonItem();
        auto *button = qobject_cast<QPushButton *>(item->customView());
        QVERIFY(button);
        QCOMPARE(button->property("titleColor").value<QColor>(), QColor(246, 98, 72));
        QColor half(246, 98, 72);
        half.setAlphaF(0.5);
        // The highlighted title is the same brand colour at alpha 0.5.
        QCOMPARE(button->property("highlightedTitleColor").value<QColor>(), half);
        // The base screens' glyph has no highlighted colour of its own.
        QPushButton *base = LVViewController::makeBackButton(15, {});
        // makeBackButton's glyph sets no highlighted colour, so the property is missing rather
        // than half-transparent.
        QVERIFY(!base->property("highlightedTitleColor").isValid());
        delete base;
        delete item;
        delete nav;
    }

    void currentViewControllerThroughPresentedStacks()
    {
        TestApp app;
        auto *root = new TKNavigationController(new PlainScreen(QStringLiteral("根")));
        app.setRoot(root);
        auto *tabs = new TabBarController;
        auto *first = new PlainScreen(QStringLiteral("一"));
        auto *secondTop = new PlainScreen(QStringLiteral("二之顶"));
        auto *secondStack = new NavigationController(new PlainScreen(QStringLiteral("二")));
        secondStack->pushViewController(secondTop, false);
        // The second tab holds a two-screen stack. Selecting index 1 makes its top screen the
        // visible one.
        tabs->setViewControllers({new NavigationController(first), secondStack});
        tabs->setSelectedIndex(1);
        auto *presented = new NavigationController(tabs);
        root->presentViewController(presented, false);
        app.processEvents();
        // currentViewController follows the presented stack into the tab controller, then its
        // selected tab, then that stack's top, which ends at secondTop.
        QCOMPARE(LVGlobalHelper::currentViewController(), secondTop);
    }

    void pushWorksList()
    {
        TestApp app;
        // The works list is pushed only for a signed-in user, so a user is stored first.
        LVUserSession::addUserWithInformation({{"token", "3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01"}, {"id", 10001}});
        auto *tabs = LVTabBarController::makeWithTabs();
        app.setRoot(tabs);
        LVGlobalHelper::pushToProductionManageController(false);
        app.processEvents();
        auto *stack = qobject_cast<NavigationController *>(tabs->selectedViewController());
        // The works screen is pushed onto the selected tab's own stack, so that stack becomes two
        // screens deep.
        QCOMPARE(stack->viewControllers().size(), 2);
        ViewController *works = stack->topViewController();
        QCOMPARE(works->className(), QStringLiteral("QORProductionsManageController"));
        QCOMPARE(works->storyboardIdentifier(), QStringLiteral("productsManageVC"));
        // The pushed screen hides the bottom bar, which is why the tab bar is no longer visible.
        QVERIFY(works->hidesBottomBarWhenPushed());
        QVERIFY(!tabs->tabBar()->isVisible());
    }

    void imageHelpers()
    {
        QImage source(400, 200, QImage::Format_RGB32);
        source.fill(Qt::red);
        // Columns 100 to 299 are blue and the rest red, which makes the crop and fill positions
        // easy to read.
        for (int x = 100; x < 300; ++x)
            for (int y = 0; y < 200; ++y)
                source.setPixelColor(x, y, Qt::blue);

        // Cropping in the bitmap's pixels, clipped to it.
        const QImage part = LVGlobalHelper::getImageWithOriginalImage(source, QRect(90, 10, 20, 30));
        // The crop starts at x 90, so pixel 0 is red x 90 and pixel 19 is blue x 109.
        QCOMPARE(part.size(), QSize(20, 30));
        QCOMPARE(part.pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(part.pixelColor(19, 0), QColor(Qt::blue));
        // A 50x50 rect at (390,190) is clipped to the 400x200 bitmap, leaving 10x10. A rect wholly
        // outside the bitmap gives a null image.
        QCOMPARE(LVGlobalHelper::getImageWithOriginalImage(source, QRect(390, 190, 50, 50)).size(), QSize(10, 10));
        QVERIFY(LVGlobalHelper::getImageWithOriginalImage(source, QRect(500, 500, 5, 5)).isNull());

        // Fill and crop: a wide image into a square keeps its middle.
        const QImage square = LVGlobalHelper::imageByScalingAndCroppingForSourceImage(source, QSize(100, 100));
        // Scaling 400x200 to fill 100x100 gives 200x100. Its middle 100 columns come from source
        // columns 100 to 299, so both edges are blue.
        QCOMPARE(square.size(), QSize(100, 100));
        QCOMPARE(square.pixelColor(2, 50), QColor(Qt::blue));
        QCOMPARE(square.pixelColor(97, 50), QColor(Qt::blue));
        const QImage same = LVGlobalHelper::imageByScalingAndCroppingForSourceImage(source, QSize(400, 200));
        QCOMPARE(same.pixelColor(0, 0), QColor(Qt::red));
        QVERIFY(LVGlobalHelper::imageByScalingAndCroppingForSourceImage(QImage(), QSize(10, 10)).isNull());

        // Screen fit: narrower than the screen comes back as it is, however tall; otherwise the shorter side
        // becomes the screen width.
        Screen::setSize(QSize(375, 667));
        QImage tall(300, 3000, QImage::Format_RGB32);
        tall.fill(Qt::green);
        // The screen is 375 wide. An image 300 wide is already narrower, so it comes back
        // unchanged.
        QCOMPARE(LVGlobalHelper::imageByScalingToMaxSize(tall).size(), QSize(300, 3000));
        // For 750x500 the shorter side, 500, becomes 375, a factor of 0.75, giving 562.5 rounded
        // to 563 by 375.
        QCOMPARE(LVGlobalHelper::imageByScalingToMaxSize(source.scaled(750, 500)).size(), QSize(563, 375));
        QImage portrait(750, 1000, QImage::Format_RGB32);
        portrait.fill(Qt::green);
        // For 750x1000 the shorter side, 750, becomes 375, and 1000 halves to 500.
        QCOMPARE(LVGlobalHelper::imageByScalingToMaxSize(portrait).size(), QSize(375, 500));
    }

    void viewShot()
    {
        QWidget view;
        view.resize(100, 50);
        view.setAutoFillBackground(true);
        QPalette palette = view.palette();
        palette.setColor(QPalette::Window, QColor(246, 98, 72));
        view.setPalette(palette);
        const QImage shot = LVGlobalHelper::getViewShot(&view);
        // The shot is in device pixels, so its size is the view's points times Screen::scale, and
        // it is opaque.
        QCOMPARE(shot.size(), QSize(100, 50) * Screen::scale());
        QVERIFY(!shot.hasAlphaChannel());
        QCOMPARE(shot.pixelColor(10, 10), QColor(246, 98, 72));
        // A null view gives a null image rather than a crash.
        QVERIFY(LVGlobalHelper::getViewShot(nullptr).isNull());
    }

    void alerts()
    {
        TestApp app;
        auto *nav = new TKNavigationController(new PlainScreen(QStringLiteral("订单")));
        app.setRoot(nav);
        QString tapped;
        LVGlobalHelper::presentAlertControllerWithTitle(QStringLiteral("提示"), QStringLiteral("确定删除？"),
                                                        {QStringLiteral("取消"), QStringLiteral("删除")},
                                                        [&](const QString &title) { tapped = title; });
        QVERIFY(app.alert());
        QCOMPARE(app.alert()->actions().size(), 2);
        // The second action, "删除", keeps the Default style.
        QCOMPARE(app.alert()->actions()[1].style, AlertAction::Style::Default);
        QVERIFY(app.alert()->tapAction(QStringLiteral("删除")));
        app.advance(500);
        // The handler receives the tapped action's title once the 500 ms dismissal has run.
        QCOMPARE(tapped, QStringLiteral("删除"));

        // The phone-call alert: nothing without a controller; "拨打" opens tel://.
        LVGlobalHelper::callPhoneAlert(QStringLiteral("联系客户"), QString(), 13800138000LL, nullptr);
        // Without a controller to present from, callPhoneAlert shows nothing.
        QVERIFY(!app.alert());
        LVGlobalHelper::callPhoneAlert(QStringLiteral("联系客户"), QStringLiteral("拨打客户电话"), 13800138000LL,
                                       nav->topViewController());
        QVERIFY(app.alert());
        QCOMPARE(app.alert()->actions().size(), 2);
        QCOMPARE(app.alert()->actions()[0].title, QStringLiteral("拨打"));
        QCOMPARE(app.alert()->actions()[1].title, QStringLiteral("取消"));
        QVERIFY(app.alert()->tapAction(QStringLiteral("拨打")));
        app.advance(500);
        QCOMPARE(Application::shared()->openedURLs().value(0), QUrl(QStringLiteral("tel://13800138000")));
    }
};

QTEST_MAIN(TestBaseScreens)
#include "tst_basescreens.moc"
