// The tip bubble: where it goes and that its arrow points at the view, that a tap on it or elsewhere closes it (but
// not a tap on the view, which toggles it itself), that code closes it, and that a list inside it gets its tap first.
#include "platform/navigationcontroller.h"
#include "platform/tipbubble.h"
#include "platform/viewcontroller.h"
#include "testapp.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// A grey screen with one small label placed where the case wants it, and a toggle like the screens make.
struct TipScreen
{
    // Makes a bare ViewController the root, puts the label button at labelFrame, and places a
    // second button at 20,300 as the elsewhere target. A click on the label toggles the bubble.
    TipScreen(TestApp &app, const QRect &labelFrame)
    {
        auto *screen = new ViewController;
        app.setRoot(screen);
        screen->view()->setObjectName(QStringLiteral("screen"));
        screen->view()->setStyleSheet(QStringLiteral("#screen{background:rgb(239,239,244);}"));
        label = new QPushButton(QStringLiteral("?"), screen->view());
        label->setGeometry(labelFrame);
        label->show();
        other = new QPushButton(QStringLiteral("别处"), screen->view());
        other->setGeometry(20, 300, 80, 40);
        other->show();
        bubble = new TipBubble(screen);
        // The lambda reads direction at click time, so a test can set it after construction and
        // before tapping.
        QObject::connect(label, &QPushButton::clicked, bubble, [this] {
            if (bubble->isVisible())
                bubble->hide();
            else
                bubble->showText(QStringLiteral("客户已付款，但尚未拍摄，暂时不能提现"), label, direction, 150);
        });
        // Processes events so the widgets are placed before any test measures them.
        app.processEvents();
    }
    // Maps the label's origin into window coordinates so it can be compared with bubbleInWindow.
    // The tests treat bubbleView's geometry as window coordinates.
    QRect labelInWindow() const { return QRect(label->mapTo(label->window(), QPoint(0, 0)), label->size()); }
    QRect bubbleInWindow() const { return bubble->bubbleView()->geometry(); }
    QPushButton *label;
    QPushButton *other;
    TipBubble *bubble;
    TipBubble::Direction direction = TipBubble::Direction::Auto;
};

} // namespace

class TestTipBubble : public QObject
{
    Q_OBJECT

private slots:
    void pointsAtItsView_data()
    {
        // Each row gives the label's frame, the direction asked and the direction the bubble must
        // show.
        QTest::addColumn<QRect>("labelFrame");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("shown");
        const int automatic = int(TipBubble::Direction::Auto);
        QTest::newRow("room below: below") << QRect(160, 120, 30, 30) << automatic << int(TipBubble::Direction::Down);
        QTest::newRow("near the bottom: above") << QRect(160, 600, 30, 30) << automatic << int(TipBubble::Direction::Up);
        QTest::newRow("asked to the left") << QRect(300, 200, 30, 30) << int(TipBubble::Direction::Left)
                                           << int(TipBubble::Direction::Left);
        QTest::newRow("asked to the right") << QRect(40, 200, 30, 30) << int(TipBubble::Direction::Right)
                                            << int(TipBubble::Direction::Right);
        // Left is asked at x 10, where there is no room, so the bubble shows to the right instead.
        QTest::newRow("no room on the left: right") << QRect(10, 200, 30, 30) << int(TipBubble::Direction::Left)
                                                    << int(TipBubble::Direction::Right);
        // Against the right edge Auto still gives Down; the margin check below keeps the bubble
        // inside the window.
        QTest::newRow("at the right edge: kept inside") << QRect(340, 120, 30, 30) << automatic
                                                        << int(TipBubble::Direction::Down);
    }

    void pointsAtItsView()
    {
        QFETCH(QRect, labelFrame);
        QFETCH(int, asked);
        QFETCH(int, shown);
        TestApp app;
        TipScreen screen(app, labelFrame);
        // An offset of 2 is the gap between the label's edge and the arrow tip in the expected
        // points below.
        screen.bubble->setOffset(2);
        screen.direction = TipBubble::Direction(asked);
        QVERIFY(app.tap(screen.label));
        QVERIFY(screen.bubble->isVisible());
        QCOMPARE(int(screen.bubble->shownDirection()), shown);

        const QRect target = screen.labelInWindow();
        const QRect bubble = screen.bubbleInWindow();
        const QPoint tip = screen.bubble->arrowTip();
        switch (TipBubble::Direction(shown)) {
        case TipBubble::Direction::Down:
            // For a label at 160,120, 30 by 30, in the window: center().x() is (160+189)/2 = 174,
            // and +1 gives 175, the true middle. bottom() is 149, +1 is the first row below, and
            // the offset of 2 gives y 152. The bubble's top lines up with the tip.
            QCOMPARE(tip, QPoint(target.center().x() + 1, target.bottom() + 1 + 2));
            QCOMPARE(bubble.top(), tip.y());
            break;
        case TipBubble::Direction::Up:
            // Above the label, the tip sits 2 over its top row and the bubble's bottom ends on it.
            QCOMPARE(tip, QPoint(target.center().x() + 1, target.top() - 2));
            QCOMPARE(bubble.bottom(), tip.y());
            break;
        case TipBubble::Direction::Left:
            QCOMPARE(tip, QPoint(target.left() - 2, target.center().y() + 1));
            QCOMPARE(bubble.right(), tip.x());
            break;
        case TipBubble::Direction::Right:
            // right() is the last column of the label, so +1 is the first column beside it, then
            // +2 for the offset.
            QCOMPARE(tip, QPoint(target.right() + 1 + 2, target.center().y() + 1));
            QCOMPARE(bubble.left(), tip.x());
            break;
        default:
            QFAIL("no side");
        }
        // Inside the window, clear of its edges by the margin.
        QVERIFY(app.window()->rect().adjusted(5, 5, -5, -5).contains(bubble));
        // Finding the bubble's text yields bubbleView itself, so the text is drawn in that view.
        QCOMPARE(app.find(QStringLiteral("客户已付款，但尚未拍摄，暂时不能提现")), screen.bubble->bubbleView());
        // The data tag becomes the file name: "room below: below" turns into "room_below_below".
        app.screenshot(QStringLiteral("platform_tipbubble_%1").arg(QString::fromLatin1(QTest::currentDataTag())
                                                                      .replace(QLatin1Char(' '), QLatin1Char('_'))
                                                                      .remove(QLatin1Char(':'))));
    }

    void tapClosesIt_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("on the bubble") << QStringLiteral("bubble");
        QTest::newRow("elsewhere on the screen") << QStringLiteral("elsewhere");
        QTest::newRow("on its view, whose toggle closes it") << QStringLiteral("view");
    }

    void tapClosesIt()
    {
        QFETCH(QString, where);
        TestApp app;
        TipScreen screen(app, QRect(160, 120, 30, 30));
        QVERIFY(app.tap(screen.label));
        QVERIFY(screen.bubble->isVisible());
        // The spies are made after the bubble is shown, so they count only what the tap causes.
        QSignalSpy dismissed(screen.bubble, &TipBubble::dismissed);
        QSignalSpy otherClicked(screen.other, &QPushButton::clicked);
        if (where == QLatin1String("bubble"))
            QVERIFY(app.tap(screen.bubble->bubbleView()));
        else if (where == QLatin1String("elsewhere"))
            QVERIFY(app.tap(screen.other));
        else
            QVERIFY(app.tap(screen.label));
        app.processEvents();
        QVERIFY(!screen.bubble->isVisible());
        // Exactly one dismissed in every row, including the tap on the label, whose toggle calls
        // hide().
        QCOMPARE(dismissed.size(), 1);
        // The tap that closed it still did its own work beneath.
        QCOMPARE(otherClicked.size(), where == QLatin1String("elsewhere") ? 1 : 0);
    }

    void codeClosesItAndItComesBack()
    {
        TestApp app;
        TipScreen screen(app, QRect(160, 120, 30, 30));
        // The spy starts before the first show and ends at 1 after two hides, so showing emits no
        // dismissed.
        QSignalSpy dismissed(screen.bubble, &TipBubble::dismissed);
        QVERIFY(app.tap(screen.label));
        screen.bubble->hide();
        // A second hide on a hidden bubble adds no dismissed.
        screen.bubble->hide();
        QVERIFY(!screen.bubble->isVisible());
        QCOMPARE(dismissed.size(), 1);
        QVERIFY(app.tap(screen.label));
        QVERIFY(screen.bubble->isVisible());
        // With dismiss-on-tap off, a tap on the bubble leaves it open.
        screen.bubble->setDismissOnTap(false);
        QVERIFY(app.tap(screen.bubble->bubbleView()));
        QVERIFY(screen.bubble->isVisible());
    }

    // A list carried by the bubble: the row's tap reaches the list, then the bubble closes.
    void carriedListGetsItsTapFirst()
    {
        TestApp app;
        TipScreen screen(app, QRect(20, 70, 100, 30));
        auto *list = new QListWidget;
        list->addItems({QStringLiteral("全部"), QStringLiteral("婚纱"), QStringLiteral("亲子"), QStringLiteral("写真")});
        list->resize(100, 120);
        QString chosen;
        QObject::connect(list, &QListWidget::itemClicked, list, [&](QListWidgetItem *item) { chosen = item->text(); });
        // With padding 0 the list keeps its 100 by 120 size inside the bubble, as checked below.
        screen.bubble->setPadding(0);
        screen.bubble->setBubbleColor(Qt::white);
        screen.bubble->showWidget(list, screen.label, TipBubble::Direction::Down);
        app.processEvents();
        // showWidget re-parents the list into bubbleView.
        QCOMPARE(list->parentWidget(), screen.bubble->bubbleView());
        QCOMPARE(list->size(), QSize(100, 120));
        app.screenshot(QStringLiteral("platform_tipbubble_list"));
        // The row's rect is in viewport coordinates, which is why the click goes to the viewport.
        const QRect row = list->visualItemRect(list->item(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        app.processEvents();
        QCOMPARE(chosen, QStringLiteral("婚纱"));
        // The bubble closes only after the list has received the click.
        QVERIFY(!screen.bubble->isVisible());
    }

    // The bubble is the screen's of the view it points at: once another screen is pushed or presented over that
    // screen, or the screen is popped, the bubble goes, and a tap on the screen after it is that screen's own. Its
    // owner here outlives the screen, as a cell or a helper may.
    void itGoesWithItsScreen_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("another screen pushed") << QStringLiteral("push");
        QTest::newRow("a screen presented") << QStringLiteral("present");
        QTest::newRow("the screen popped") << QStringLiteral("pop");
        QTest::newRow("the view deleted") << QStringLiteral("delete");
    }

    void itGoesWithItsScreen()
    {
        QFETCH(QString, how);
        TestApp app;
        // The navigation starts with first and then pushes screen over it, and the label is put in
        // screen's view.
        auto *first = new ViewController;
        auto *navigation = new NavigationController(first);
        app.setRoot(navigation);
        auto *screen = new ViewController;
        navigation->pushViewController(screen, false);
        app.processEvents();
        auto *label = new QPushButton(QStringLiteral("?"), screen->view());
        label->setGeometry(160, 120, 30, 30);
        label->show();
        // The bubble lives on the stack without a parent, so it outlives the screen.
        TipBubble bubble;
        // As the screens that lay a mask of their own to take the taps beside the bubble.
        bubble.setDismissOnTapOutside(false);
        bubble.showText(QStringLiteral("点击下方的缩略图可更换封面"), label, TipBubble::Direction::Left, 100);
        app.processEvents();
        QVERIFY(bubble.isVisible());
        QSignalSpy dismissed(&bubble, &TipBubble::dismissed);

        if (how == QLatin1String("push"))
            navigation->pushViewController(new ViewController, false);
        else if (how == QLatin1String("present"))
            screen->presentViewController(new ViewController, false);
        else if (how == QLatin1String("pop"))
            navigation->popViewController(false);
        else
            delete label;
        // Advances the test app by 400 before checking, so any transition started by the branch
        // above has run.
        app.advance(400);
        QVERIFY2(!bubble.isVisible(), "the bubble went with its screen");
        QCOMPARE(dismissed.size(), 1);
        if (how != QLatin1String("delete"))
            app.screenshot(QStringLiteral("platform_tipbubble_gone_%1").arg(how));
    }

    void nothingToPointAtShowsNothing()
    {
        TestApp app;
        TipBubble bubble;
        // With a null view to point at or a null widget to show, nothing is shown and no
        // bubbleView is created.
        bubble.showText(QStringLiteral("提示"), nullptr);
        bubble.showWidget(nullptr, app.window());
        QVERIFY(!bubble.isVisible());
        QVERIFY(!bubble.bubbleView());
    }
};

// QTEST_MAIN supplies main(), and the moc include builds the Q_OBJECT classes defined in this
// .cpp.
QTEST_MAIN(TestTipBubble)
#include "tst_tipbubble.moc"
