// The paged tab container: pages made when first shown, titles and swipes that change the page, the appearance of
// the selected page only, and a reload that makes every page again.
#include "platform/notificationcenter.h"
#include "platform/pagecontroller.h"
#include "platform/collectionview.h"
#include "platform/scrollview.h"
#include "platform/tableview.h"
#include "testapp.h"

#include <QAbstractButton>
#include <QWheelEvent>

namespace {

class Page : public ViewController
{
public:
    // What fills the page: nothing, a table, a vertical grid, or a strip of pictures that scrolls sideways.
    enum class Content { Plain, Table, Grid, Strip };
    explicit Page(int index, Content content = Content::Plain) : index(index), content(content) {}
    int index;
    Content content;
    ScrollView *list = nullptr;
    int appeared = 0;
    int disappeared = 0;

protected:
    void loadView() override
    {
        auto *v = new QWidget;
        switch (content) {
        case Content::Plain: break;
        case Content::Table: list = new TableView(TableView::Style::Plain, v); break;
        case Content::Grid: list = new CollectionView(v); break;
        case Content::Strip:
            list = new ScrollView(v);
            list->setContentSize(QSizeF(2000, 100));
            break;
        }
        if (list)
            list->setGeometry(0, 0, 375, 400);
        v->setAutoFillBackground(true);
        QPalette p = v->palette();
        p.setColor(QPalette::Window, QColor::fromHsv(index * 90, 60, 250));
        v->setPalette(p);
        setView(v);
    }
    void viewDidAppear(bool) override { ++appeared; }
    void viewDidDisappear(bool) override { ++disappeared; }
};

class Source : public PageControllerDataSource
{
public:
    int count = 3;
    QList<int> asked;
    QList<Page::Content> contents;
    int numbersOfChildControllersInPageController(PageController *) override { return count; }
    ViewController *viewControllerAtIndex(PageController *, int index) override
    {
        asked << index;
        return new Page(index, contents.value(index, Page::Content::Plain));
    }
};

PageController *makePages(TestApp &app, Source &source)
{
    auto *pages = new PageController;
    pages->setTitles({"进行中", "已完成", "已关闭"});
    pages->setDataSource(&source);
    pages->setMenuViewStyle(PageController::MenuViewStyle::Flood);
    pages->setMenuHeight(45);
    pages->setTitleColorSelected(Qt::white);
    pages->setProgressColor(QColor(246, 98, 72));
    pages->setMenuBackgroundColor(Qt::white);
    app.setRoot(pages);
    app.processEvents();
    return pages;
}

Page *page(PageController *pages, int index)
{
    return static_cast<Page *>(pages->viewControllerAt(index));
}

} // namespace

class TestPageController : public QObject
{
    Q_OBJECT

private slots:
    void pagesAreMadeWhenFirstShown()
    {
        TestApp app;
        Source source;
        PageController *pages = makePages(app, source);
        QCOMPARE(source.asked, QList<int>{0});
        QCOMPARE(page(pages, 0)->appeared, 1);
        QVERIFY(pages->menuView()->buttons().at(0)->isChecked());
        int entered = -1;
        NotificationCenter::defaultCenter().addObserver(pages, PageController::didEnterPageNotification,
                                                        [&](const Notification &n) { entered = n.userInfo["index"].toInt(); });
        pages->setPostNotification(true);

        QVERIFY(app.tap("已关闭"));
        QCOMPARE(pages->selectedIndex(), 2);
        QCOMPARE(entered, 2);
        QVERIFY(source.asked.contains(2));
        QCOMPARE(page(pages, 0)->disappeared, 1);
        QCOMPARE(page(pages, 2)->appeared, 1);
        QVERIFY(pages->menuView()->buttons().at(2)->isChecked());
        QVERIFY(!pages->menuView()->buttons().at(0)->isChecked());
        QCOMPARE(pages->pagesView()->contentOffset().x(), 2.0 * pages->pagesView()->width());
        app.screenshot("platform_pagecontroller");

        // Tapping the selected title again keeps it selected and changes nothing.
        QVERIFY(app.tap("已关闭"));
        QVERIFY(pages->menuView()->buttons().at(2)->isChecked());
        QCOMPARE(page(pages, 2)->appeared, 1);
    }

    void swipeChangesThePage()
    {
        TestApp app;
        Source source;
        PageController *pages = makePages(app, source);
        ScrollView *scroll = pages->pagesView();
        const int w = scroll->width();
        app.drag(scroll, QPoint(w - 20, 200), QPoint(20, 200), 12, 16);
        app.advance(2000);
        QCOMPARE(pages->selectedIndex(), 1);
        QCOMPARE(scroll->contentOffset().x(), qreal(w));
        QCOMPARE(page(pages, 1)->appeared, 1);
        QCOMPARE(page(pages, 0)->disappeared, 1);
        QVERIFY(pages->menuView()->buttons().at(1)->isChecked());
        // No bouncing past the first page.
        pages->setSelectedIndex(0);
        app.drag(scroll, QPoint(20, 200), QPoint(w - 20, 200), 12, 16);
        app.advance(2000);
        QCOMPARE(pages->selectedIndex(), 0);
        QCOMPARE(scroll->contentOffset().x(), 0.0);
    }

    // A vertical wheel over a page's list belongs to the list, even past its ends or when all of it fits: it never
    // turns the pages. A sideways wheel, the titles and a drag still do.
    void aVerticalWheelOverAListNeverTurnsThePages_data()
    {
        QTest::addColumn<int>("content");
        QTest::newRow("a table") << int(Page::Content::Table);
        QTest::newRow("a vertical grid") << int(Page::Content::Grid);
    }
    void aVerticalWheelOverAListNeverTurnsThePages()
    {
        QFETCH(int, content);
        TestApp app;
        Source source;
        const auto kind = Page::Content(content);
        source.contents = {kind, kind, kind};
        PageController *pages = makePages(app, source);
        ScrollView *scroll = pages->pagesView();
        const int w = scroll->width();
        QVERIFY(app.tap("已完成"));
        app.advance(1000);
        ScrollView *list = page(pages, 1)->list;
        QVERIFY(list && list->isVisible());
        for (int notches : {40, -40, 40}) {
            app.wheel(list, notches);
            app.advance(1000);
            QCOMPARE(pages->selectedIndex(), 1);
            QCOMPARE(scroll->contentOffset().x(), qreal(w));
        }
        app.wheel(list, 1, Qt::Horizontal);
        app.advance(1000);
        QCOMPARE(pages->selectedIndex(), 2);
        app.wheel(page(pages, 2)->list, -1, Qt::Horizontal);
        app.advance(1000);
        QCOMPARE(pages->selectedIndex(), 1);
    }

    // Nor does a vertical wheel over a page with no list, or over the gaps beside one: the pages are for reading up
    // and down. A strip that moves sideways inside a page still takes the wheel for itself until its end.
    void aVerticalWheelElsewhereNeverTurnsThePagesEither()
    {
        TestApp app;
        Source source;
        source.contents = {Page::Content::Plain, Page::Content::Strip, Page::Content::Plain};
        PageController *pages = makePages(app, source);
        app.wheel(page(pages, 0)->view(), 3);
        app.advance(1000);
        QCOMPARE(pages->selectedIndex(), 0);
        app.wheel(page(pages, 0)->view(), 1, Qt::Horizontal);
        app.advance(1000);
        QCOMPARE(pages->selectedIndex(), 1);
        ScrollView *strip = page(pages, 1)->list;
        app.wheel(strip, 1);
        app.advance(1000);
        QVERIFY(strip->contentOffset().x() > 0);
        QCOMPARE(pages->selectedIndex(), 1);
    }

    // A trackpad's mostly vertical swipe past a list's end, with a pixel of sideways wobble, leaves the page alone.
    void aTrackpadWobblePastAListsEndLeavesThePage()
    {
        TestApp app;
        Source source;
        source.contents = {Page::Content::Table, Page::Content::Table, Page::Content::Table};
        PageController *pages = makePages(app, source);
        QVERIFY(app.tap("已完成"));
        app.advance(1000);
        QWidget *list = page(pages, 1)->list;
        const QPoint at = list->mapTo(app.window(), list->rect().center());
        for (int i = 0; i < 20; ++i) {
            QWheelEvent swipe(at, app.window()->mapToGlobal(at), QPoint(i % 2 ? 1 : -1, -30), QPoint(0, -90),
                              Qt::NoButton, Qt::NoModifier, Qt::ScrollUpdate, false);
            QSpontaneKeyEvent::setSpontaneous(&swipe);
            qApp->notify(app.window()->windowHandle(), &swipe);
            app.processEvents();
        }
        app.advance(1000);
        QCOMPARE(pages->selectedIndex(), 1);
        QCOMPARE(pages->pagesView()->contentOffset().x(), qreal(pages->pagesView()->width()));
    }

    void reloadMakesEveryPageAgain()
    {
        TestApp app;
        Source source;
        PageController *pages = makePages(app, source);
        QVERIFY(app.tap("已完成"));
        QPointer<ViewController> oldFirst = page(pages, 0);
        QPointer<ViewController> oldSecond = page(pages, 1);
        source.asked.clear();
        pages->reloadData();
        app.processEvents();
        QVERIFY(oldFirst.isNull());
        QVERIFY(oldSecond.isNull());
        QCOMPARE(source.asked, QList<int>{1});
        QCOMPARE(pages->selectedIndex(), 1);
        QCOMPARE(page(pages, 1)->appeared, 1);
        QVERIFY(!pages->viewControllerAt(0));

        // Fewer pages: the selection stays inside them.
        source.count = 1;
        pages->reloadData();
        QCOMPARE(pages->selectedIndex(), 0);
        QCOMPARE(pages->menuView()->buttons().size(), 1);
        source.count = 0;
        pages->reloadData();
        QVERIFY(!pages->currentViewController());
        QVERIFY(pages->menuView()->buttons().isEmpty());
    }
};

QTEST_MAIN(TestPageController)
#include "tst_pagecontroller.moc"
