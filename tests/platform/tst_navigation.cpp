// View controller lifecycle, navigation and tab-bar containers, presentation, storyboards and the back swipe.
#include "platform/alert.h"
#include "platform/clock.h"
#include "platform/navigationcontroller.h"
#include "platform/scrollview.h"
#include "platform/storyboard.h"
#include "platform/tabbarcontroller.h"
#include "testapp.h"

#include <QLabel>
#include <QPushButton>
#include <memory>

namespace {

// Shared record of lifecycle calls: every Screen_ appends name:event, init clears it before each
// test, and tests compare it with the exact expected order.
QStringList g_log;

// Logs each lifecycle callback into g_log under its name and puts a label with that name in its
// view, so app.find(name) tells which screen is showing.
class Screen_ : public ViewController
{
    Q_OBJECT
public:
    explicit Screen_(const QString &name)
        : m_name(name)
    {
        setTitle(name);
    }
    QString name() const { return m_name; }

protected:
    // The load entry appears in g_log only when the view is first needed: on push, on
    // presentation, or on the first selection of its tab, as the expected logs show.
    void viewDidLoad() override
    {
        g_log << m_name + ":load";
        auto *label = new QLabel(m_name, view());
        label->move(40, 100);
    }
    void viewWillAppear(bool) override { g_log << m_name + ":willAppear"; }
    void viewDidAppear(bool) override { g_log << m_name + ":didAppear"; }
    void viewWillDisappear(bool) override { g_log << m_name + ":willDisappear"; }
    void viewDidDisappear(bool) override { g_log << m_name + ":didDisappear"; }

private:
    QString m_name;
};

// A screen that is one big button counting its taps.
class TapScreen : public ViewController
{
    Q_OBJECT
public:
    explicit TapScreen(const QString &name) { setTitle(name); }
    int taps = 0;

protected:
    // The button covers the whole screen size, so a tap at the window's centre lands on it unless
    // something stops the touch. Its accessible name is the title, which app.find looks up.
    void viewDidLoad() override
    {
        auto *button = new QPushButton(title(), view());
        button->setAccessibleName(title());
        button->setGeometry(QRect(QPoint(0, 0), ::Screen::size()));
        connect(button, &QPushButton::clicked, this, [this] { ++taps; });
    }
};

// Gesture delegate that counts how often it is asked and answers with allow, which starts as a
// refusal.
class VetoDelegate : public QObject, public GestureRecognizerDelegate
{
public:
    bool allow = false;
    int asked = 0;
    bool gestureRecognizerShouldBegin(GestureRecognizer *) override
    {
        ++asked;
        return allow;
    }
};

class SegueSource : public ViewController
{
    Q_OBJECT
public:
    QString preparedIdentifier;
    ViewController *preparedDestination = nullptr;

protected:
    // Records what the segue passed and retitles the destination, so the test can confirm this ran
    // on the same controller that ends up on top.
    void prepareForSegue(StoryboardSegue &segue, QObject *) override
    {
        preparedIdentifier = segue.identifier;
        preparedDestination = segue.destination;
        segue.destination->setTitle(QStringLiteral("prepared"));
    }
};

class SegueDestination : public ViewController
{
    Q_OBJECT
};

} // namespace

// Registers the two classes as the scenes source and destination of the NavTest board;
// storyboardScenesAndSegues creates them by these names.
LUMVANE_REGISTER_SCENE("NavTest", "source", SegueSource);
LUMVANE_REGISTER_SCENE("NavTest", "destination", SegueDestination);

class TestNavigation : public QObject
{
    Q_OBJECT

private slots:
    void init() { g_log.clear(); }

    void pushAndPopCallTheLifecycleInOrder()
    {
        TestApp app;
        auto *a = new Screen_("A");
        auto *nav = new NavigationController(a);
        app.setRoot(nav);
        QCOMPARE(g_log, QStringList({"A:load", "A:willAppear", "A:didAppear"}));

        g_log.clear();
        auto *b = new Screen_("B");
        nav->pushViewController(b, true);
        // On a push the new screen loads first. Then each will- call comes before either did-
        // call, with the screen leaving first in each pair.
        QCOMPARE(g_log, QStringList({"B:load", "A:willDisappear", "B:willAppear", "A:didDisappear", "B:didAppear"}));
        QCOMPARE(nav->topViewController(), b);
        QCOMPARE(b->navigationController(), nav);
        QVERIFY(app.find("B") && !app.find("A"));
        app.screenshot("platform-navigation-pushed");

        g_log.clear();
        // Held in a QPointer because the popped controller is only deleted once events run, which
        // the check after processEvents confirms.
        QPointer<ViewController> popped = nav->popViewController(true);
        QCOMPARE(popped.data(), b);
        QCOMPARE(g_log, QStringList({"B:willDisappear", "A:willAppear", "B:didDisappear", "A:didAppear"}));
        app.processEvents();
        QVERIFY2(popped.isNull(), "a popped screen goes away with its view");
        QVERIFY(app.find("A"));

        // The root cannot be popped.
        g_log.clear();
        // With only the root left, pop returns nullptr and fires no lifecycle callbacks.
        QCOMPARE(nav->popViewController(true), nullptr);
        QVERIFY(g_log.isEmpty());
    }

    // As on the phone, in real time in a shown window: while a screen slides away, and while an alert fades after its
    // button, a tap reaches neither the screen going nor the one underneath; once the change is over, taps work.
    void tapsWhileScreensChangeReachNothing()
    {
        TestApp app;
        // Animations run on the real clock so that a tap can land mid-change; 50 ms into the pop
        // the screen is still sliding.
        app.useRealTime();
        auto *under = new TapScreen("下面");
        QPointer<TapScreen> top = new TapScreen("上面");
        auto *nav = new NavigationController(under);
        app.setRoot(nav);
        nav->pushViewController(top, false);
        app.processEvents();
        const QPoint centre = app.window()->rect().center();
        const auto tapWindow = [&](QPoint at) { app.tapAt(at); };

        nav->popViewController(true);
        QTest::qWait(50);
        QVERIFY(ScreenChanges::isChanging());
        tapWindow(centre);
        QCOMPARE(under->taps, 0);
        // The popped screen may already be deleted, hence the QPointer check before reading its
        // taps.
        QCOMPARE(top ? top->taps : 0, 0);
        QVERIFY(app.waitFor([&] { return !ScreenChanges::isChanging() && nav->topViewController() == under; }));
        tapWindow(centre);
        QCOMPARE(under->taps, 1);

        // An alert and an action sheet: the tap right after the button reaches nothing, the handler runs once.
        int taps = 1;
        for (const auto style : {AlertController::Style::Alert, AlertController::Style::ActionSheet}) {
            int handled = 0;
            AlertController *alert =
                AlertController::alertController(QStringLiteral("提示"), QStringLiteral("确定吗？"), style);
            alert->addAction(QStringLiteral("确定"), AlertAction::Style::Default,
                             [&](const AlertAction &) { ++handled; });
            under->presentViewController(alert, true);
            app.processEvents();
            auto *ok = app.find<QPushButton>(QStringLiteral("确定"));
            QVERIFY(ok);
            tapWindow(ok->mapTo(app.window(), ok->rect().center()));
            // This tap comes within 50 ms of the button, while the alert is still going away, and
            // must reach neither the alert nor the screen under it.
            QTest::qWait(50);
            tapWindow(centre);
            QCOMPARE(under->taps, taps);
            QVERIFY(app.waitFor([&] { return !ScreenChanges::isChanging() && !app.alert(); }));
            QCOMPARE(handled, 1);
            tapWindow(centre);
            QCOMPARE(under->taps, ++taps);
        }
        app.screenshot("platform-navigation-taps-after-changes");
    }

    // A click that changes the screen at once, with nothing sliding (a save whose button gives way to another in the
    // same place): the second press of a double click reaches neither. Two clicks on a button that stays are two.
    void aDoubleClickWhoseFirstClickChangesTheScreenClicksOnce_data()
    {
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<int>("saves");
        QTest::addColumn<int>("adds");
        QTest::newRow("the button gives way to another") << true << 1 << 0;
        QTest::newRow("the button stays") << false << 2 << 0;
    }

    void aDoubleClickWhoseFirstClickChangesTheScreenClicksOnce()
    {
        QFETCH(bool, replaced);
        QFETCH(int, saves);
        QFETCH(int, adds);
        TestApp app;
        app.useRealTime();
        auto *screen = new ViewController;
        app.setRoot(new NavigationController(screen));
        auto *save = new QPushButton(QStringLiteral("保存修改"), screen->view());
        auto *add = new QPushButton(QStringLiteral("添加"), screen->view());
        // Both buttons share one rectangle. In the replaced row the first click hides save and
        // shows add, so the second press of the double tap falls where add now stands.
        save->setGeometry(20, 300, 335, 60);
        add->setGeometry(save->geometry());
        save->show();
        int saved = 0, added = 0;
        QObject::connect(save, &QPushButton::clicked, save, [&] {
            ++saved;
            if (replaced) {
                save->hide();
                add->show();
            }
        });
        QObject::connect(add, &QPushButton::clicked, add, [&] { ++added; });
        app.processEvents();

        // Two presses 50 ms apart on save, then a wait so that any late click has landed before
        // the counts are read.
        app.doubleTap(save, 50);
        QTest::qWait(100);
        app.processEvents();
        QCOMPARE(saved, saves);
        QCOMPARE(added, adds);
        // The double tap never clicks add in either row, but a single fresh tap afterwards must
        // still reach it.
        if (replaced) {
            // A press of its own on what took the button's place is a click as ever.
            app.tapAt(add->mapTo(app.window(), add->rect().center()));
            QCOMPARE(added, 1);
        }
    }

    void popToAndPopToRoot()
    {
        TestApp app;
        auto *a = new Screen_("A");
        auto *nav = new NavigationController(a);
        app.setRoot(nav);
        auto *b = new Screen_("B");
        auto *c = new Screen_("C");
        auto *d = new Screen_("D");
        nav->pushViewController(b, false);
        nav->pushViewController(c, false);
        nav->pushViewController(d, false);

        g_log.clear();
        // Returns the controllers taken off, bottom first, and leaves the target on top.
        const auto popped = nav->popToViewController(b, true);
        QCOMPARE(popped, (QList<ViewController *>{c, d}));
        // Only the screen on top disappears; the one below it never showed.
        QCOMPARE(g_log, QStringList({"D:willDisappear", "B:willAppear", "D:didDisappear", "B:didAppear"}));
        QCOMPARE(nav->viewControllers(), (QList<ViewController *>{a, b}));

        // Popping to the controller already on top, or to one outside the stack, removes nothing
        // and returns an empty list.
        QCOMPARE(nav->popToViewController(b, true), QList<ViewController *>{});   // already on top
        Screen_ stranger("X");
        QCOMPARE(nav->popToViewController(&stranger, true), QList<ViewController *>{});   // not in the stack

        auto *e = new Screen_("E");
        nav->pushViewController(e, false);
        // Everything above the root comes back in stack order, with animation off.
        QCOMPARE(nav->popToRootViewController(false), (QList<ViewController *>{b, e}));
        QCOMPARE(nav->viewControllers(), QList<ViewController *>{a});
        QCOMPARE(nav->topViewController(), a);
    }

    void presentAndDismissCloseEverythingAbove()
    {
        TestApp app;
        auto *root = new Screen_("Root");
        app.setRoot(new NavigationController(root));
        auto *p = new Screen_("P");
        auto *q = new Screen_("Q");

        g_log.clear();
        bool presented = false;
        // The completion has already run by the time presentViewController returns here.
        root->presentViewController(p, true, [&] { presented = true; });
        QVERIFY(presented);
        QCOMPARE(g_log, QStringList({"P:load", "Root:willDisappear", "P:willAppear", "Root:didDisappear", "P:didAppear"}));
        // A child of a container presents from the container, as on the phone.
        QCOMPARE(p->presentingViewController(), root->navigationController());
        QCOMPARE(root->presentedViewController(), p);

        p->presentViewController(q, false);
        QCOMPARE(app.topViewController(), q);

        g_log.clear();
        QPointer<ViewController> gp(p), gq(q);
        bool dismissed = false;
        // Dismissing from root closes both presented screens. Only the topmost, Q, gets disappear
        // callbacks, and P gets none. Both are deleted once events run.
        root->dismissViewController(true, [&] { dismissed = true; });
        QVERIFY(dismissed);
        QCOMPARE(g_log, QStringList({"Q:willDisappear", "Root:willAppear", "Q:didDisappear", "Root:didAppear"}));
        app.processEvents();
        QVERIFY(gp.isNull() && gq.isNull());
        QCOMPARE(root->presentedViewController(), nullptr);
        QCOMPARE(app.topViewController(), root);
    }

    void dismissingThePresentedControllerItselfAndPresentingTwice()
    {
        TestApp app;
        auto *root = new Screen_("Root");
        app.setRoot(root);
        auto *p = new Screen_("P");
        root->presentViewController(p, false);
        // Presenting a second controller from the same presenter is refused, like on the phone.
        auto *other = new Screen_("Other");
        // A second present while p is still shown leaves p in place. other is not taken, so the
        // test deletes it.
        root->presentViewController(other, false);
        QCOMPARE(root->presentedViewController(), p);
        delete other;

        // Calling dismiss on the presented controller itself closes it, leaving root visible with
        // nothing presented.
        p->dismissViewController(false);
        QCOMPARE(root->presentedViewController(), nullptr);
        QVERIFY(root->isVisible());
    }

    void backSwipeAsksItsDelegateAndNeedsTwoScreens()
    {
        TestApp app;
        auto *nav = new NavigationController(new Screen_("A"));
        app.setRoot(nav);
        auto *gesture = nav->interactivePopGestureRecognizer();

        // On the root nothing is popped, whatever the gesture says.
        QVERIFY(gesture->simulate());
        QCOMPARE(nav->viewControllers().size(), 1);

        nav->pushViewController(new Screen_("B"), false);
        VetoDelegate veto;
        gesture->setDelegate(&veto);
        // veto.asked counts 1 for simulate, 2 for the refused swipe and 3 for the allowed one, and
        // it is still 3 once the gesture is disabled.
        QVERIFY(!gesture->simulate());
        QCOMPARE(veto.asked, 1);
        app.swipeBackFromLeftEdge();
        QCOMPARE(veto.asked, 2);
        QCOMPARE(nav->viewControllers().size(), 2);

        veto.allow = true;
        app.swipeBackFromLeftEdge();
        QCOMPARE(nav->viewControllers().size(), 1);

        // A disabled gesture does not ask at all.
        nav->pushViewController(new Screen_("C"), false);
        gesture->setEnabled(false);
        app.swipeBackFromLeftEdge();
        QCOMPARE(veto.asked, 3);
        QCOMPARE(nav->viewControllers().size(), 2);
    }

    // A screen of pages across the whole width that do not bounce (a works list's two pages): the back swipe pops it
    // on its first page; on a later page the swipe is the pages'.
    void backSwipeOverPagesThatCanGoBack_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("listsFirst");   // a scroll view was made before the navigation
        QTest::addColumn<int>("screensAfter");
        QTest::newRow("first page: the screen goes") << 0 << false << 1;
        QTest::newRow("second page: the screen stays") << 1 << false << 2;
        QTest::newRow("first page, lists made first: the screen goes") << 0 << true << 1;
        QTest::newRow("second page, lists made first: the screen stays") << 1 << true << 2;
    }

    void backSwipeOverPagesThatCanGoBack()
    {
        QFETCH(int, page);
        QFETCH(bool, listsFirst);
        QFETCH(int, screensAfter);
        TestApp app;
        // Which of the two hears the finger first follows which came first in the application's life.
        std::unique_ptr<ScrollView> earlier(listsFirst ? new ScrollView : nullptr);
        auto *nav = new NavigationController(new Screen_("A"));
        app.setRoot(nav);
        auto *browser = new Screen_("B");
        nav->pushViewController(browser, false);
        auto *pages = new ScrollView(browser->view());
        pages->setGeometry(browser->view()->rect());
        pages->setPagingEnabled(true);
        pages->setBounces(false);
        // Three pages, each the view's width. The offset puts the view on page 0 or page 1, and
        // bounces are off, so page 0 has no earlier page to reach.
        pages->setContentSize(QSizeF(pages->width() * 3, pages->height()));
        pages->setContentOffset(QPointF(page * pages->width(), 0));
        pages->show();
        app.processEvents();

        app.swipeBackFromLeftEdge();
        // Moves the test clock a second ahead so that any pop animation finishes before the stack
        // is counted.
        app.advance(1000);
        QCOMPARE(nav->viewControllers().size(), screensAfter);
    }

    void backButtonAndBarItems()
    {
        TestApp app;
        auto *nav = new NavigationController(new Screen_("A"));
        app.setRoot(nav);
        // The back button, titled 返回, appears only once there is a screen to go back to.
        QVERIFY2(!app.find("返回"), "no back button on the root");
        auto *b = new Screen_("B");
        int saves = 0;
        b->navigationItem()->setRightBarButtonItem(new BarButtonItem(QStringLiteral("保存"), [&] { ++saves; }));
        nav->pushViewController(b, false);
        QCOMPARE(nav->navigationBar()->titleLabel()->text(), QStringLiteral("B"));
        QVERIFY(app.tap("保存"));
        QCOMPARE(saves, 1);
        app.screenshot("platform-navigation-bar-items");
        QVERIFY(app.tap("返回"));
        QCOMPARE(nav->topViewController()->title(), QStringLiteral("A"));
    }

    void tabBarSwitchesAndHidesForPushedScreens()
    {
        TestApp app;
        auto *tab = new TabBarController;
        auto *first = new Screen_("First");
        auto *second = new Screen_("Second");
        auto *nav1 = new NavigationController(first);
        auto *nav2 = new NavigationController(second);
        nav1->tabBarItem()->setTitle(QStringLiteral("首页"));
        nav2->tabBarItem()->setTitle(QStringLiteral("订单"));
        tab->setViewControllers({nav1, nav2});
        app.setRoot(tab);
        // Only the first, selected tab loads; Second loads when its tab is first tapped.
        QCOMPARE(g_log, QStringList({"First:load", "First:willAppear", "First:didAppear"}));

        g_log.clear();
        QVERIFY(app.tap("订单"));
        QCOMPARE(tab->selectedIndex(), 1);
        QCOMPARE(g_log, QStringList({"First:willDisappear", "Second:load", "Second:willAppear", "First:didDisappear",
                                     "Second:didAppear"}));
        QCOMPARE(second->tabBarController(), tab);
        nav2->tabBarItem()->setBadgeValue(QStringLiteral("3"));
        app.screenshot("platform-tab-bar");

        auto *pushed = new Screen_("Pushed");
        pushed->setHidesBottomBarWhenPushed(true);
        nav2->pushViewController(pushed, false);
        QVERIFY(tab->isTabBarHidden());
        QVERIFY(!tab->tabBar()->isVisible());
        // The pushed view's height must be the window's height less 64; if bar heights change,
        // this number has to change with them.
        QCOMPARE(pushed->view()->height(), app.window()->height() - 64);
        nav2->popViewController(false);
        QVERIFY(!tab->isTabBarHidden());

        // Tapping the selected tab takes its stack back to the root.
        nav2->pushViewController(new Screen_("Deep"), false);
        // Tapping the tab that is already selected pops its navigation stack to the root.
        QVERIFY(app.tap("订单"));
        QCOMPARE(nav2->viewControllers().size(), 1);
    }

    void storyboardScenesAndSegues()
    {
        TestApp app;
        QVERIFY(Storyboard::hasScene("NavTest", "source"));
        // instantiate returns nullptr for an unknown scene and for an unknown board.
        QCOMPARE(Storyboard::instantiate("NavTest", "missing"), nullptr);
        QCOMPARE(Storyboard::instantiate("NoSuchBoard", "source"), nullptr);

        auto *source = qobject_cast<SegueSource *>(Storyboard::instantiate("NavTest", "source"));
        QVERIFY(source);
        // className gives the concrete class; isKindOfClass accepts a base class, while
        // isMemberOfClass accepts only the exact one.
        QCOMPARE(source->className(), QStringLiteral("SegueSource"));
        QVERIFY(source->isKindOfClass("ViewController"));
        QVERIFY(!source->isMemberOfClass("ViewController"));
        QCOMPARE(source->storyboardIdentifier(), QStringLiteral("source"));

        Storyboard::registerSegue("NavTest", "source", "toDestination", "destination");
        auto *nav = new NavigationController(source);
        app.setRoot(nav);
        // performSegue creates the destination scene named in registerSegue, passes it through
        // prepareForSegue, then pushes it, as the three checks below show.
        source->performSegue("toDestination");
        QCOMPARE(source->preparedIdentifier, QStringLiteral("toDestination"));
        QCOMPARE(nav->topViewController(), source->preparedDestination);
        QCOMPARE(nav->topViewController()->title(), QStringLiteral("prepared"));

        // An unknown identifier pushes nothing, so the stack keeps its two screens.
        source->performSegue("noSuchSegue");   // logs and does nothing
        QCOMPARE(nav->viewControllers().size(), 2);
    }

    void viewTagsAndScreenSizes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("small") << QSize(320, 568);
        QTest::newRow("default") << QSize(375, 667);
        QTest::newRow("plus") << QSize(414, 736);
    }

    void viewTagsAndScreenSizes()
    {
        QFETCH(QSize, size);
        TestApp app(size);
        auto *screen = new Screen_("Tagged");
        auto *button = new QPushButton(QStringLiteral("标签"), screen->view());
        // Tag 1802 is found from the screen through its view; tag 7 was never set and finds
        // nothing.
        ViewTags::setTag(button, 1802);
        app.setRoot(new NavigationController(screen));
        QCOMPARE(app.window()->size(), size);
        QCOMPARE(screen->viewWithTag(1802), button);
        QCOMPARE(screen->viewWithTag(7), nullptr);
        // The screen's view takes the full width of each simulated size.
        QCOMPARE(screen->view()->width(), size.width());
    }
};

QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
