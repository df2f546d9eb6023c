// The long-press recogniser: held long enough it begins, follows the finger and ends; a press that wanders or lifts
// early fails; while recognised, the list around it neither scrolls nor selects, and a button under it does not fire.

#include "platform/collectionview.h"
#include "platform/longpressrecognizer.h"
#include "platform/viewcontroller.h"
#include "testapp.h"

#include <QPushButton>

namespace {

using State = LongPressRecognizer::State;

// Builds a 375x400 scroll view over 2000 points of content. A pad sits at the top of the content,
// with a button inside it and a long-press recogniser on the pad. states records every
// stateChanged in order, so tests can check both which states were reported and how many.
struct HoldScreen : ViewController
{
    ScrollView *list = nullptr;
    QWidget *pad = nullptr;
    QPushButton *button = nullptr;
    LongPressRecognizer *press = nullptr;
    QList<State> states;

protected:
    void viewDidLoad() override
    {
        ViewController::viewDidLoad();
        list = new ScrollView(view());
        list->setGeometry(0, 0, 375, 400);
        list->setContentSize(QSizeF(375, 2000));
        pad = new QWidget(list->contentView());
        pad->setGeometry(0, 0, 375, 300);
        button = new QPushButton(QStringLiteral("按钮"), pad);
        button->setGeometry(100, 100, 120, 60);
        press = new LongPressRecognizer(pad);
        QObject::connect(press, &LongPressRecognizer::stateChanged, press, [this](State s) { states << s; });
    }
};

} // namespace

class TestLongPress : public QObject
{
    Q_OBJECT

private slots:
    // The gesture begins at exactly 500 ms of holding, not at 499.
    void heldItBeginsFollowsAndEnds()
    {
        TestApp app;
        auto *screen = new HoldScreen;
        app.setRoot(screen);
        const QPoint at = screen->pad->mapTo(app.window(), QPoint(40, 40));
        app.press(at);
        app.advance(499);
        QVERIFY(screen->states.isEmpty());
        app.advance(1);
        QCOMPARE(screen->states, QList<State>{State::Began});
        QCOMPARE(screen->press->numberOfTouches(), 1);
        // Moving 80 points down reports Changed. The location is given in the pad's own
        // coordinates, (40,40) + (0,80). The scroll view's offset staying at zero shows the
        // recognised press kept the list from scrolling.
        app.moveTo(at + QPoint(0, 80));
        QCOMPARE(screen->states.last(), State::Changed);
        QCOMPARE(screen->press->locationInView(), QPointF(40, 120));
        // The list did not scroll with the finger.
        QCOMPARE(screen->list->contentOffset(), QPointF(0, 0));
        // Lifting the finger reports Ended, and the recogniser goes back to Possible with no
        // touches, ready for the next press.
        app.release(at + QPoint(0, 80));
        QCOMPARE(screen->states.last(), State::Ended);
        QCOMPARE(screen->press->numberOfTouches(), 0);
        QCOMPARE(screen->press->state(), State::Possible);
    }

    // A hold of 300 ms ends before the 500 ms it takes to begin. A 30-point move within the first
    // 500 ms is enough to fail, even though the finger then stays down for 600 ms.
    void pressesThatFail_data()
    {
        QTest::addColumn<int>("wander");
        QTest::addColumn<int>("holdMs");
        QTest::newRow("lifted too soon") << 0 << 300;
        QTest::newRow("wandered before it was held long enough") << 30 << 600;
    }
    void pressesThatFail()
    {
        QFETCH(int, wander);
        QFETCH(int, holdMs);
        TestApp app;
        auto *screen = new HoldScreen;
        app.setRoot(screen);
        const QPoint at = screen->pad->mapTo(app.window(), QPoint(40, 40));
        app.press(at);
        if (wander)
            app.moveTo(at + QPoint(wander, 0));
        app.advance(holdMs);
        app.release(at + QPoint(wander, 0));
        // The extra 600 ms after release checks that no late Began arrives from a timer left
        // running.
        app.advance(600);
        QVERIFY(screen->states.isEmpty());
    }

    // A recognised hold on the button reports Began and Ended but sends no click. A plain tap
    // afterwards still clicks, so the button itself still works.
    void aButtonUnderTheGestureDoesNotFire()
    {
        TestApp app;
        auto *screen = new HoldScreen;
        app.setRoot(screen);
        int clicks = 0;
        connect(screen->button, &QPushButton::clicked, this, [&] { ++clicks; });
        const QPoint at = screen->button->mapTo(app.window(), QPoint(20, 20));
        app.press(at);
        app.advance(600);
        app.release(at);
        QCOMPARE(screen->states, (QList<State>{State::Began, State::Ended}));
        QCOMPARE(clicks, 0);
        // A plain tap still clicks.
        QVERIFY(app.tap(screen->button));
        QCOMPARE(clicks, 1);
    }

    // The press hook runs once for each press, before recognition, and here it switches the
    // recogniser on or off by the press point. This press leaves it off, so a 600 ms hold reports
    // nothing.
    void switchedOffNothingIsRecognised()
    {
        TestApp app;
        auto *screen = new HoldScreen;
        app.setRoot(screen);
        int asked = 0;
        screen->press->setPressHook([&](QPointF point) {
            ++asked;
            screen->press->setEnabled(point.y() < 20);
        });
        const QPoint at = screen->pad->mapTo(app.window(), QPoint(40, 40));
        app.press(at);
        app.advance(600);
        app.release(at);
        QCOMPARE(asked, 1);
        QVERIFY(screen->states.isEmpty());
    }
};

QTEST_MAIN(TestLongPress)
#include "tst_longpress.moc"
