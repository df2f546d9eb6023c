// The keyboard on a desktop: layers that stop the mouse hold the keys, screens that change take none, a screen that
// comes takes the focus itself, and Tab shows what it reaches.
#include "platform/alert.h"
#include "platform/clock.h"
#include "platform/hud.h"
#include "platform/keylayers.h"
#include "platform/navigationcontroller.h"
#include "platform/scrollview.h"
#include "platform/textfield.h"
#include "platform/window.h"
#include "manualanimations.h"
#include "testapp.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// A screen with a field and two buttons; 下一步 pushes another such screen, whose last button is 删除.
class KeysScreen : public ViewController
{
    Q_OBJECT
public:
    int taps = 0;
    int deletes = 0;
    QLineEdit *field = nullptr;
    QPushButton *submit = nullptr;
    QPushButton *next = nullptr;
    QPushButton *remove = nullptr;

protected:
    void viewDidLoad() override
    {
        setTitle(QStringLiteral("表单"));
        auto *layout = new QVBoxLayout(view());
        field = new QLineEdit(view());
        field->setPlaceholderText(QStringLiteral("备注"));
        submit = new QPushButton(QStringLiteral("提交"), view());
        connect(submit, &QPushButton::clicked, this, [this] { ++taps; });
        next = new QPushButton(QStringLiteral("下一步"), view());
        connect(next, &QPushButton::clicked, this, [this] {
            if (navigationController())
                navigationController()->pushViewController(new KeysScreen, true);
        });
        remove = new QPushButton(QStringLiteral("删除"), view());
        connect(remove, &QPushButton::clicked, this, [this] { ++deletes; });
        layout->addWidget(field);
        layout->addWidget(submit);
        layout->addWidget(next);
        layout->addWidget(remove);
    }
};

// A screen that gives its field the keyboard as it comes, as the forms do: registration, the long-text editor. A
// second field and a button follow it in the Tab order.
class FieldScreen : public ViewController
{
    Q_OBJECT
public:
    QLineEdit *field = nullptr;
    QLineEdit *second = nullptr;
    QPushButton *send = nullptr;
    int sends = 0;

protected:
    void viewDidLoad() override
    {
        setTitle(QStringLiteral("输入"));
        auto *layout = new QVBoxLayout(view());
        field = new QLineEdit(view());
        field->setPlaceholderText(QStringLiteral("手机号"));
        second = new QLineEdit(view());
        second->setPlaceholderText(QStringLiteral("密码"));
        second->setEchoMode(QLineEdit::Password);
        send = new QPushButton(QStringLiteral("发送"), view());
        connect(send, &QPushButton::clicked, this, [this] { ++sends; });
        layout->addWidget(field);
        layout->addWidget(second);
        layout->addWidget(send);
        setFieldFocusedAsItComes(field);
    }
};

// A screen whose note of several lines takes the keyboard as it comes, as the order's 备注 does.
class NoteScreen : public ViewController
{
    Q_OBJECT
public:
    QPlainTextEdit *note = nullptr;

protected:
    void viewDidLoad() override
    {
        setTitle(QStringLiteral("编辑备注"));
        auto *layout = new QVBoxLayout(view());
        note = new QPlainTextEdit(view());
        layout->addWidget(note);
        setFieldFocusedAsItComes(note);
    }
};

// A screen whose field on top takes the keyboard as it comes, with a row below of a button on the left and a field on
// the right.
// A picture that takes its time to draw, as on a busy machine; halfway through, it may note the time.
class SlowPicture : public QWidget
{
public:
    using QWidget::QWidget;
    int halfMs = 0;
    qint64 *halfwayAt = nullptr;   // set to the time halfway through the next paint

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (halfMs <= 0)
            return;
        QThread::msleep(halfMs);
        if (halfwayAt) {
            *halfwayAt = TestApp::pressClockMs();
            halfwayAt = nullptr;
        }
        QThread::msleep(halfMs);
    }
};

class RowScreen : public ViewController
{
    Q_OBJECT
public:
    QLineEdit *field = nullptr;
    QPushButton *left = nullptr;
    QLineEdit *right = nullptr;
    SlowPicture *picture = nullptr;
    int presses = 0;

protected:
    void viewDidLoad() override
    {
        field = new QLineEdit(view());
        field->setPlaceholderText(QStringLiteral("标题"));
        field->setGeometry(10, 10, 355, 40);
        left = new QPushButton(QStringLiteral("选择"), view());
        left->setGeometry(0, 200, 187, 60);
        connect(left, &QPushButton::clicked, this, [this] { ++presses; });
        right = new QLineEdit(view());
        right->setPlaceholderText(QStringLiteral("数量"));
        right->setGeometry(188, 200, 187, 60);
        picture = new SlowPicture(view());
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        picture->setGeometry(0, 300, 375, 40);
        setFieldFocusedAsItComes(field);
    }
};

// Types a line as a person's keys would: "\t" Tab, "\r" Return, "\b" Backspace, "\x16" Ctrl+V, "\x1b" Escape,
// "\x02" the left arrow, "\x01" a click on the navigation bar, at its right end.
void typeScript(TestApp &app, const QString &script, int msPerKey)
{
    for (const QChar c : script) {
        if (c == QLatin1Char('\x16'))
            QTest::keyClick(app.window()->windowHandle(), Qt::Key_V, Qt::ControlModifier);
        else if (c == QLatin1Char('\x1b'))
            QTest::keyClick(app.window()->windowHandle(), Qt::Key_Escape);
        else if (c == QLatin1Char('\x02'))
            QTest::keyClick(app.window()->windowHandle(), Qt::Key_Left);
        else if (c == QLatin1Char('\x01'))
            QTest::mouseClick(app.window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(app.window()->width() * 7 / 8, 10));
        else
            QTest::keyClick(app.window()->windowHandle(), c.toLatin1());
        QTest::qWait(msPerKey);
    }
}

// Plays a pinyin input method as the system's does: it sees the keys of the window system before the window hands
// them to a widget and, while a text field has the focus, takes the letters typed, shows them as the composition and,
// on Space, commits the characters they spell. With no text field focused it is not engaged, and the letters go on as
// they are.
class PinyinInput : public QObject
{
public:
    PinyinInput() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            || !qobject_cast<QWindow *>(watched))
            return false;
        QWidget *widget = QApplication::focusWidget();
        if (!widget || !isTextInput(widget) || !widget->testAttribute(Qt::WA_InputMethodEnabled))
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const bool letter = key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z;
        const bool space = key->key() == Qt::Key_Space && !m_composing.isEmpty();
        if (!letter && !space)
            return false;
        if (event->type() == QEvent::KeyRelease)
            return true;
        if (letter) {
            m_composing += key->text();
            QInputMethodEvent composing(m_composing, {});
            QCoreApplication::sendEvent(widget, &composing);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(m_composing == QLatin1String("zhang") ? QStringLiteral("张") : m_composing);
            m_composing.clear();
            QCoreApplication::sendEvent(widget, &commit);
        }
        return true;
    }

private:
    QString m_composing;
};

// 获取验证码 that turns itself off once pressed (or hides), with the code and password fields and a leaving button
// after it in the Tab order.
class CodeScreen : public ViewController
{
    Q_OBJECT
public:
    bool hides = false;
    int leaves = 0;
    QPushButton *ask = nullptr;
    QLineEdit *code = nullptr;
    QLineEdit *password = nullptr;
    QPushButton *back = nullptr;

protected:
    void viewDidLoad() override
    {
        auto *layout = new QVBoxLayout(view());
        // Tab goes code, 获取验证码, password, 返回, as on the registration screen.
        code = new QLineEdit(view());
        ask = new QPushButton(QStringLiteral("获取验证码"), view());
        password = new QLineEdit(view());
        back = new QPushButton(QStringLiteral("返回"), view());
        connect(ask, &QPushButton::clicked, this, [this] {
            if (hides)
                ask->hide();
            else
                ask->setEnabled(false);
        });
        connect(back, &QPushButton::clicked, this, [this] { ++leaves; });
        layout->addWidget(ask);
        layout->addWidget(password);
        layout->addWidget(back);
        layout->addWidget(code);
    }
};

// A card over the whole window with two buttons, as the screens put up their popups, and what its keys did.
struct Card
{
    QWidget *layer = nullptr;
    QPushButton *first = nullptr;
    QPushButton *second = nullptr;
    int confirms = 0;
    int cancels = 0;
    int firstTaps = 0;
    int secondTaps = 0;
};

void putUp(TestApp &app, Card &card)
{
    card.layer = new QWidget;
    card.layer->setObjectName(QStringLiteral("card"));
    auto *layout = new QVBoxLayout(card.layer);
    card.first = new QPushButton(QStringLiteral("甲"), card.layer);
    card.second = new QPushButton(QStringLiteral("乙"), card.layer);
    QObject::connect(card.first, &QPushButton::clicked, [&card] { ++card.firstTaps; });
    QObject::connect(card.second, &QPushButton::clicked, [&card] { ++card.secondTaps; });
    layout->addWidget(card.first);
    layout->addWidget(card.second);
    card.layer->setGeometry(app.window()->rect());
    app.window()->addOverlay(card.layer);
    KeyLayers::Keys keys;
    keys.confirm = [&card] { ++card.confirms; };
    keys.cancel = [&card] { ++card.cancels; };
    KeyLayers::holdWhileShown(card.layer, std::move(keys));
    app.processEvents();
}

// The screen at the root of a navigation stack, on the real clock, once it holds still.
NavigationController *holdStillOnTheRealClock(TestApp &app, ViewController *first)
{
    app.useRealTime();
    auto *navigation = new NavigationController(first);
    app.setRoot(navigation);
    app.waitFor([] { return !ScreenChanges::isChanging(); });
    return navigation;
}

QWidget *focus()
{
    return QApplication::focusWidget();
}

// The pointer moves about the window for a second before a press, each move stamped as the display makes it, on a
// clock displayAheadMs ahead of the machine's, and reaching the application movesLateMs later: enough for the
// application to tell how the display's clock stands to its own.
void movePointerAbout(TestApp &app, qint64 displayAheadMs, qint64 movesLateMs = 0)
{
    for (const QPoint at : {QPoint(40, 400), QPoint(120, 330), QPoint(200, 260), QPoint(260, 230)}) {
        app.moveMadeAt(at, TestApp::pressClockMs() - movesLateMs, displayAheadMs);
        QTest::qWait(300);
    }
}

// Plays the slides of a screen change driven by hand on, a frame at a time, until the change is over.
void playToTheEnd(ManualAnimations &slides)
{
    for (int frame = 0; frame < 100 && ScreenChanges::isChanging(); ++frame)
        slides.step(16);
}

} // namespace

class TestKeyLayers : public QObject
{
    Q_OBJECT

private slots:
    // The screen-change gate is made before the layer keeper here: in that order the keeper's filter, made last,
    // saw the keys first and acted on them during a change.
    void initTestCase() { ScreenChanges::isChanging(); }

    // While a layer shows, the keys go to it alone: it takes the focus from the control under it, Tab and Shift+Tab go
    // round its buttons, Return presses the focused button (or confirms on the layer itself), Escape cancels. Keys
    // meant for the screen under it reach nothing. Once it goes, the control under it has the focus again and acts.
    void aLayerHoldsTheKeyboard()
    {
        TestApp app;
        auto *screen = new KeysScreen;
        app.setRoot(new NavigationController(screen));
        screen->submit->setFocus(Qt::OtherFocusReason);
        app.key(Qt::Key_Space);
        QCOMPARE(screen->taps, 1);   // control: with nothing over it, Space presses the focused button

        Card card;
        putUp(app, card);
        QCOMPARE(focus(), card.layer);
        app.key(Qt::Key_Space);
        QTest::keyClick(screen->submit, Qt::Key_Space);   // even given to the button itself
        QCOMPARE(screen->taps, 1);
        QVERIFY2(card.layer->isAncestorOf(focus()) || focus() == card.layer, "the focus goes back into the card");

        card.layer->setFocus(Qt::OtherFocusReason);
        QList<QWidget *> visited;
        for (int i = 0; i < 3; ++i) {
            app.key(Qt::Key_Tab);
            visited << focus();
        }
        QCOMPARE(visited, (QList<QWidget *>{card.first, card.second, card.first}));
        app.key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focus(), card.second);

        app.key(Qt::Key_Return);
        app.advance(300);   // a pressed button comes up after a moment
        QTest::qWait(200);
        QCOMPARE(card.secondTaps, 1);
        QCOMPARE(card.confirms, 0);
        card.layer->setFocus(Qt::OtherFocusReason);
        app.key(Qt::Key_Return);
        QCOMPARE(card.confirms, 1);
        app.key(Qt::Key_Escape);
        QCOMPARE(card.cancels, 1);
        QCOMPARE(screen->taps, 1);
        app.screenshot(QStringLiteral("platform-keylayer-card"));

        card.layer->hide();
        app.processEvents();
        QCOMPARE(focus(), screen->submit);
        app.key(Qt::Key_Space);
        QCOMPARE(screen->taps, 2);
        delete card.layer;
    }

    // An in-place field that lies under its dimming belongs to it: Tab and Shift+Tab keep it, typing goes on in it,
    // Escape cancels, and nothing under the dimming takes a key.
    void aFieldUnderItsDimmingKeepsTheFocus()
    {
        TestApp app;
        auto *screen = new KeysScreen;
        app.setRoot(new NavigationController(screen));
        auto *dimming = new QWidget;
        dimming->setGeometry(app.window()->rect());
        app.window()->addOverlay(dimming);
        int cancels = 0;
        KeyLayers::Keys keys;
        keys.cancel = [&cancels] { ++cancels; };
        keys.alsoInside = {screen->field};
        keys.focus = screen->field;
        KeyLayers::holdWhileShown(dimming, std::move(keys));
        QCOMPARE(focus(), screen->field);

        app.key(Qt::Key_Tab);
        QCOMPARE(focus(), screen->field);
        app.key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focus(), screen->field);
        app.key(Qt::Key_A);
        app.key(Qt::Key_B);
        QCOMPARE(screen->field->text(), QStringLiteral("ab"));
        screen->submit->setFocus(Qt::OtherFocusReason);
        app.key(Qt::Key_Space);
        QCOMPARE(screen->taps, 0);
        QCOMPARE(focus(), screen->field);
        app.key(Qt::Key_Escape);
        QCOMPARE(cancels, 1);
        delete dimming;
    }

    // What comes last lies on top and takes the clicks and the keys: an alert that comes while a dimming layer or the
    // blocking spinner shows is answered by a click on its button, and by Escape.
    void theNewestLayerTakesTheClicks_data()
    {
        QTest::addColumn<QString>("under");
        QTest::addColumn<bool>("byKey");
        QTest::newRow("an alert over a dimming, clicked") << QStringLiteral("dimming") << false;
        QTest::newRow("an alert over a dimming, Escape") << QStringLiteral("dimming") << true;
        QTest::newRow("an alert over the blocking spinner, clicked") << QStringLiteral("spinner") << false;
        QTest::newRow("an alert over nothing, clicked") << QString() << false;
    }

    void theNewestLayerTakesTheClicks()
    {
        QFETCH(QString, under);
        QFETCH(bool, byKey);
        TestApp app;
        auto *screen = new KeysScreen;
        app.setRoot(new NavigationController(screen));
        QWidget *dimming = nullptr;
        if (under == QLatin1String("dimming")) {
            dimming = new QWidget;
            dimming->setGeometry(app.window()->rect());
            app.window()->addOverlay(dimming);
            ModalCovers::coverWhileShown(dimming);
        } else if (under == QLatin1String("spinner")) {
            HUD::lv_show();
        }
        int answers = 0;
        auto *alert = AlertController::alertController(QStringLiteral("未保存"), QStringLiteral("是否退出编辑？"));
        alert->addAction(QStringLiteral("取消"), AlertAction::Style::Cancel, [&answers](const AlertAction &) {
            ++answers;
        });
        alert->addAction(QStringLiteral("退出"), AlertAction::Style::Default, nullptr);
        screen->presentViewController(alert, true);
        app.advance(400);
        app.screenshot(QStringLiteral("platform-keylayer-alert-over-") + (under.isEmpty() ? QStringLiteral("nothing") : under));
        if (byKey) {
            app.key(Qt::Key_Escape);
        } else {
            auto *cancel = app.find<QPushButton>(QStringLiteral("取消"));
            QVERIFY(cancel);
            app.tapAt(cancel->mapTo(app.window(), cancel->rect().center()));
        }
        app.advance(400);
        QCOMPARE(answers, 1);
        QCOMPARE(app.alert(), nullptr);
        HUD::clear();
        delete dimming;
    }

    // On the real clock, the slides played step by step: while a screen slides in or out, no key presses (a second
    // Space would press a control of the screen going or coming); the screen that comes has the focus itself, so the
    // key that opened it presses none of its controls (a delete button); the one that went keeps no focus.
    void noKeyPressesWhileTheScreenChanges()
    {
        TestApp app;
        auto *first = new KeysScreen;
        NavigationController *navigation = holdStillOnTheRealClock(app, first);
        // The slides stand a third of the way in while the keys come, however long a busy machine takes over them.
        ManualAnimations slides;
        first->next->setFocus(Qt::OtherFocusReason);
        app.key(Qt::Key_Space);
        QVERIFY(ScreenChanges::isChanging());
        slides.step(100);
        app.key(Qt::Key_Space);
        app.key(Qt::Key_Return);
        QVERIFY(ScreenChanges::isChanging());
        playToTheEnd(slides);
        QVERIFY(app.waitFor([] { return !ScreenChanges::isChanging(); }));
        QCOMPARE(navigation->viewControllers().size(), 2);   // one push: the second Space pushed nothing
        auto *second = qobject_cast<KeysScreen *>(navigation->topViewController());
        QVERIFY(second);
        QCOMPARE(focus(), second->view());
        app.key(Qt::Key_Space);
        QCOMPARE(second->deletes, 0);
        QCOMPARE(second->taps, 0);
        app.key(Qt::Key_Tab);
        QCOMPARE(focus(), second->field);   // Tab goes on to the screen's first control

        // Back: the screen below takes the focus as it begins to come; no press reaches either screen during the
        // slide, while Tab goes round the coming screen's controls as it would once it has come.
        navigation->popViewController(true);
        slides.step(100);
        app.key(Qt::Key_Space);
        app.key(Qt::Key_Tab);
        app.key(Qt::Key_Tab);
        QCOMPARE(focus(), first->submit);
        app.key(Qt::Key_Space);
        QVERIFY(ScreenChanges::isChanging());
        playToTheEnd(slides);
        QVERIFY(app.waitFor([] { return !ScreenChanges::isChanging(); }));
        QCOMPARE(navigation->viewControllers().size(), 1);
        QCOMPARE(focus(), first->submit);
        QCOMPARE(first->deletes, 0);
        QCOMPARE(first->taps, 0);
    }

    // On the real clock: what is typed while a screen slides in goes, in order, straight into the field that the screen
    // gives the keyboard as it begins to come, as it would once the screen has come: Tab (a lone one too) goes on to
    // its next field, a shortcut pastes. Only a press or a leaving is refused (Return in a one-line field, Escape, a
    // click on nothing), and it ends nothing: what follows it goes on into the field. With no field focused (the
    // control row) the text reaches nothing.
    void textTypedAsAScreenComesReachesItsField_data()
    {
        QTest::addColumn<bool>("focusesField");
        QTest::addColumn<QString>("typed");      // as the screen slides in (see typeScript)
        QTest::addColumn<QString>("expected");   // once "2222" has followed it
        QTest::addColumn<QString>("expectedSecond");
        QTest::newRow("the coming screen focuses its field")
            << true << QStringLiteral("139 1111") << QStringLiteral("139 11112222") << QString();
        QTest::newRow("a typo corrected as it slides in")
            << true << QStringLiteral("139x\b1") << QStringLiteral("13912222") << QString();
        QTest::newRow("Tab goes on to the next field") << true << QStringLiteral("1380\t1234") << QStringLiteral("1380")
                                                       << QStringLiteral("12342222");
        QTest::newRow("a lone Tab goes on to the next field")
            << true << QStringLiteral("\t1234") << QString() << QStringLiteral("12342222");
        QTest::newRow("a lone Space types into the field")
            << true << QStringLiteral(" 1391") << QStringLiteral(" 13912222") << QString();
        QTest::newRow("Escape is refused and ends nothing")
            << true << QStringLiteral("\x1b" "1391") << QStringLiteral("13912222") << QString();
        QTest::newRow("Return in a one-line field is refused and ends nothing")
            << true << QStringLiteral("13\r56") << QStringLiteral("13562222") << QString();
        QTest::newRow("a shortcut pastes") << true << QStringLiteral("12\x16" "34")
                                           << QStringLiteral("12xx342222") << QString();
        QTest::newRow("a click on nothing is refused and ends nothing")
            << true << QStringLiteral("139\x01" "1111") << QStringLiteral("13911112222") << QString();
        QTest::newRow("arrows move in the field") << true << QStringLiteral("1391\x02" "0")
                                                  << QStringLiteral("139022221") << QString();
        QTest::newRow("the coming screen focuses none")
            << false << QStringLiteral("139 1111") << QString() << QString();
    }

    void textTypedAsAScreenComesReachesItsField()
    {
        QFETCH(bool, focusesField);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QFETCH(QString, expectedSecond);
        QGuiApplication::clipboard()->setText(QStringLiteral("xx"));
        TestApp app;
        auto *first = new KeysScreen;
        NavigationController *navigation = holdStillOnTheRealClock(app, first);
        ViewController *coming = nullptr;
        QObject::disconnect(first->next, &QPushButton::clicked, nullptr, nullptr);
        QObject::connect(first->next, &QPushButton::clicked, first, [&] {
            coming = focusesField ? static_cast<ViewController *>(new FieldScreen) : new KeysScreen;
            navigation->pushViewController(coming, true);
        });
        first->next->setFocus(Qt::OtherFocusReason);
        app.key(Qt::Key_Space);
        QVERIFY(ScreenChanges::isChanging());
        std::unique_ptr<QObject> hold = TestApp::holdTheScreenChange();
        typeScript(app, typed, 20);
        hold.reset();
        QVERIFY(app.waitFor([] { return !ScreenChanges::isChanging(); }));
        app.processEvents();
        app.typeKeys(QStringLiteral("2222"));
        app.screenshot(focusesField ? QStringLiteral("platform-keys-typed-as-a-screen-comes")
                                    : QStringLiteral("platform-keys-typed-as-a-screen-without-field-comes"));
        QCOMPARE(navigation->viewControllers().size(), 2);
        QCOMPARE(first->field->text(), QString());
        QCOMPARE(first->taps + first->deletes, 0);
        if (focusesField) {
            auto *screen = qobject_cast<FieldScreen *>(coming);
            QVERIFY(screen);
            QCOMPARE(screen->field->text(), expected);
            QCOMPARE(screen->second->text(), expectedSecond);
            QCOMPARE(screen->sends, 0);
        } else {
            auto *screen = qobject_cast<KeysScreen *>(coming);
            QVERIFY(screen);
            QCOMPARE(screen->field->text(), expected);
            QCOMPARE(screen->taps + screen->deletes, 0);
            QCOMPARE(focus(), screen->view());
        }
    }

    // On the real clock, the slides played step by step: typing that runs on past the end of a slide arrives in the
    // order typed. A key the window system hands over in the same pass as the slide's last step comes right after the
    // change is over, before anything the change's end may have queued; the text typed before it is already in the
    // field, ahead of it.
    void textTypedOnPastTheEndOfASlideKeepsItsOrder_data()
    {
        QTest::addColumn<bool>("keyAsItArrives");
        QTest::newRow("a key comes as the slide ends") << true;
        QTest::newRow("the rest typed once it has come") << false;
    }

    void textTypedOnPastTheEndOfASlideKeepsItsOrder()
    {
        QFETCH(bool, keyAsItArrives);
        TestApp app;
        auto *first = new KeysScreen;
        NavigationController *navigation = holdStillOnTheRealClock(app, first);
        // The slides stand still while the test types, however long a busy machine takes over it, and end only as
        // the test plays them on.
        ManualAnimations slides;
        auto *coming = new FieldScreen;
        navigation->pushViewController(coming, true);
        QVERIFY(ScreenChanges::isChanging());
        if (keyAsItArrives)
            // The screen going ends its slide last: the change is over once it has.
            QVERIFY(TestApp::asItsSlideEnds(first->view(), [&] { app.typeKeys(QStringLiteral("1")); }));
        app.typeKeys(QStringLiteral("139"));
        QVERIFY2(ScreenChanges::isChanging(), "typed while the screen slides in");
        playToTheEnd(slides);
        QVERIFY(app.waitFor([] { return !ScreenChanges::isChanging(); }));
        app.processEvents();
        app.typeKeys(keyAsItArrives ? QStringLiteral("1112222") : QStringLiteral("11112222"));
        QCOMPARE(coming->field->text(), QStringLiteral("13911112222"));
        QCOMPARE(focus(), coming->field);
    }

    // An input method composes into the field that the screen coming gives the keyboard, from the first letter typed
    // as it slides in: the field receives what it commits, never the raw letters. The control row types once the
    // screen has come.
    void anInputMethodComposesIntoTheComingField_data()
    {
        QTest::addColumn<bool>("asItComes");
        QTest::newRow("typed as the screen slides in") << true;
        QTest::newRow("typed once it has come") << false;
    }

    void anInputMethodComposesIntoTheComingField()
    {
        QFETCH(bool, asItComes);
        TestApp app;
        auto *first = new KeysScreen;
        NavigationController *navigation = holdStillOnTheRealClock(app, first);
        ScreenChanges::isChanging();   // the gate is made before the input method, which sees the keys first
        PinyinInput pinyin;
        auto *coming = new FieldScreen;
        navigation->pushViewController(coming, true);
        QVERIFY(ScreenChanges::isChanging());
        std::unique_ptr<QObject> hold = TestApp::holdTheScreenChange();
        if (!asItComes) {
            hold.reset();
            QVERIFY(app.waitFor([] { return !ScreenChanges::isChanging(); }));
            app.processEvents();
        }
        app.typeKeys(QStringLiteral("zhang "), 20);
        hold.reset();
        QVERIFY(app.waitFor([] { return !ScreenChanges::isChanging(); }));
        app.processEvents();
        QCOMPARE(coming->field->text(), QStringLiteral("张"));
        QCOMPARE(focus(), coming->field);
    }

    // The field a person clicks as a screen comes takes the keyboard, as it would once the screen has come, and keeps it
    // once it has: the screen gives its own field the keyboard again only while none of its fields has it. The click
    // presses nothing else; the text typed after it, during the slide and after, goes whole into the field clicked. The
    // control row clicks nothing.
    void aFieldClickedAsAScreenComesKeepsTheFocus_data()
    {
        QTest::addColumn<bool>("clicks");
        QTest::addColumn<bool>("early");   // clicked where the field will be, before the slide has brought it there
        QTest::newRow("the second field clicked during the slide") << true << false;
        QTest::newRow("where the second field will be, as the slide begins") << true << true;
        QTest::newRow("nothing clicked") << false << false;
    }

    void aFieldClickedAsAScreenComesKeepsTheFocus()
    {
        QFETCH(bool, clicks);
        QFETCH(bool, early);
        TestApp app;
        auto *first = new KeysScreen;
        NavigationController *navigation = holdStillOnTheRealClock(app, first);
        auto *coming = new FieldScreen;
        navigation->pushViewController(coming, true);
        std::unique_ptr<QObject> hold = TestApp::holdTheScreenChange();
        // Where the field is once the screen has slid in.
        const QPoint settled = coming->view()->parentWidget()->mapTo(
            app.window(), coming->second->mapTo(coming->view(), coming->second->rect().center()));
        if (early) {
            QVERIFY(coming->view()->x() > coming->view()->width() / 2);   // the screen going lies there still
            app.tapAt(settled);
        } else {
            // The change still under way.
            QVERIFY(app.waitFor([&] { return coming->view()->x() == 0; }));
            if (clicks)
                app.tapAt(coming->second->mapTo(app.window(), coming->second->rect().center()));
        }
        app.typeKeys(QStringLiteral("pw"));
        QVERIFY(ScreenChanges::isChanging());
        hold.reset();
        QVERIFY(app.waitFor([] { return !ScreenChanges::isChanging(); }));
        app.processEvents();
        app.typeKeys(QStringLiteral("9876"));
        QCOMPARE(coming->field->text(), clicks ? QString() : QStringLiteral("pw9876"));
        QCOMPARE(coming->second->text(), clicks ? QStringLiteral("pw9876") : QString());
        QCOMPARE(focus(), clicks ? coming->second : coming->field);
    }

    // A field of the screen that is going, clicked as the screens change, chooses that field: what is typed next was
    // meant for it and lands in no field at all, neither during the change nor once it has ended (no password in the
    // coming screen's field), until the person chooses a field of the coming screen by a click or a Tab; from then on
    // the typing goes there whole. For every kind of change. The control rows click nothing, or the coming field.
    void aFieldOfTheLeavingScreenClickedTakesTheTypingNowhere_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("clicked");   // "leaving", "coming" or none
        QTest::addColumn<QString>("chosen");    // how the person then chooses a field: "click" or "tab"
        for (const char *change : {"push", "pop", "present", "dismiss"}) {
            QTest::addRow("%s: the leaving password clicked, then the coming one", change)
                << QString::fromLatin1(change) << QStringLiteral("leaving") << QStringLiteral("click");
            QTest::addRow("%s: the leaving password clicked, then Tab", change)
                << QString::fromLatin1(change) << QStringLiteral("leaving") << QStringLiteral("tab");
        }
        QTest::newRow("push: nothing clicked") << QStringLiteral("push") << QString() << QString();
        QTest::newRow("dismiss: nothing clicked") << QStringLiteral("dismiss") << QString() << QString();
    }

    void aFieldOfTheLeavingScreenClickedTakesTheTypingNowhere()
    {
        QFETCH(QString, change);
        QFETCH(QString, clicked);
        QFETCH(QString, chosen);
        TestApp app;
        auto *root = new FieldScreen;
        NavigationController *navigation = holdStillOnTheRealClock(app, root);
        FieldScreen *leaving = nullptr;
        FieldScreen *coming = nullptr;
        if (change == QLatin1String("push")) {
            leaving = root;
            coming = new FieldScreen;
            navigation->pushViewController(coming, true);
        } else if (change == QLatin1String("pop")) {
            leaving = new FieldScreen;
            navigation->pushViewController(leaving, true);
            QVERIFY(app.waitFor([] { return !ScreenChanges::isChanging(); }));
            coming = root;
            navigation->popViewController(true);
        } else if (change == QLatin1String("present")) {
            leaving = root;
            coming = new FieldScreen;
            navigation->presentViewController(coming, true);
        } else {
            leaving = new FieldScreen;
            navigation->presentViewController(leaving, true);
            QVERIFY(app.waitFor([] { return !ScreenChanges::isChanging(); }));
            coming = root;
            leaving->dismissViewController(true);
        }
        // The slide has only begun: the screen going still shows its password where it was.
        QVERIFY(ScreenChanges::isChanging());
        std::unique_ptr<QObject> hold = TestApp::holdTheScreenChange();
        const QPoint atLeaving = leaving->second->mapTo(app.window(), leaving->second->rect().center());
        const QList<QPointer<QLineEdit>> fields{coming->field, coming->second, leaving->field, leaving->second};
        if (clicked == QLatin1String("leaving")) {
            QCOMPARE(app.window()->childAt(atLeaving), leaving->second);
            app.tapAt(atLeaving);
        }
        app.typeKeys(QStringLiteral("secret"), 12);
        QVERIFY(ScreenChanges::isChanging());
        hold.reset();
        QVERIFY(app.waitFor([] { return !ScreenChanges::isChanging(); }));
        app.processEvents();
        app.typeKeys(QStringLiteral("99"));
        app.screenshot(QStringLiteral("keylayers_leaving_field_clicked_%1").arg(QTest::currentDataTag())
                           .replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]+")), QStringLiteral("_")));
        if (clicked.isEmpty()) {
            QCOMPARE(coming->field->text(), QStringLiteral("secret99"));
            return;
        }
        for (const QPointer<QLineEdit> &field : fields)   // the screen popped or dismissed is gone with its fields
            QVERIFY2(!field || field->text().isEmpty(), qPrintable(field ? field->text() : QString()));
        QCOMPARE(focus(), coming->view());
        if (chosen == QLatin1String("click")) {
            app.tapAt(coming->second->mapTo(app.window(), coming->second->rect().center()));
            app.typeKeys(QStringLiteral("ok"));
            QCOMPARE(coming->second->text(), QStringLiteral("ok"));
            QCOMPARE(coming->field->text(), QString());
        } else {
            app.key(Qt::Key_Tab);
            app.typeKeys(QStringLiteral("ok"));
            QCOMPARE(coming->field->text(), QStringLiteral("ok"));
            QCOMPARE(coming->second->text(), QString());
        }
    }

    // On the real clock: a choice whose screen comes only after a preparation starts the change at the choice. No key
    // acts on the screen the choice leaves meanwhile (a Space on its button presses nothing, its field takes no text);
    // what is typed is kept and reaches the coming screen once it is there, in order and whole, Tab included. Escape
    // among it does nothing. A preparation that ends with no screen coming hands the text to the screen that stayed. A
    // click on the leaving screen's field meanwhile takes what follows nowhere, as during a change.
    void whatIsTypedAsAScreenIsPreparedReachesIt_data()
    {
        QTest::addColumn<bool>("comes");
        QTest::addColumn<bool>("clicksLeavingField");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("field");    // what the coming screen's (or, with none, the staying screen's) field holds
        QTest::addColumn<QString>("second");
        QTest::newRow("a screen comes: text, Tab, text") << true << false << QStringLiteral(" ab\tc d")
                                                         << QStringLiteral(" ab") << QStringLiteral("c d");
        QTest::newRow("a screen comes: Escape among it") << true << false << QStringLiteral("a\x1b" "b")
                                                         << QStringLiteral("ab") << QString();
        QTest::newRow("the leaving field clicked meanwhile") << true << true << QStringLiteral("secret")
                                                             << QString() << QString();
        QTest::newRow("nothing comes: the screen that stayed") << false << false << QStringLiteral("ab")
                                                               << QStringLiteral("ab") << QString();
    }

    void whatIsTypedAsAScreenIsPreparedReachesIt()
    {
        QFETCH(bool, comes);
        QFETCH(bool, clicksLeavingField);
        QFETCH(QString, typed);
        QFETCH(QString, field);
        QFETCH(QString, second);
        TestApp app;
        auto *first = new KeysScreen;
        NavigationController *navigation = holdStillOnTheRealClock(app, first);
        (comes ? static_cast<QWidget *>(first->submit) : first->field)->setFocus(Qt::TabFocusReason);
        auto preparing = ScreenChanges::prepare(first->view());
        QVERIFY(ScreenChanges::isChanging());
        if (clicksLeavingField)
            app.tapAt(first->field->mapTo(app.window(), first->field->rect().center()));
        typeScript(app, typed, 12);
        QCOMPARE(first->field->text(), QString());   // nothing reached the screen left while it was prepared
        FieldScreen *coming = nullptr;
        if (comes) {
            coming = new FieldScreen;
            navigation->pushViewController(coming, true);
        }
        preparing->end();
        QVERIFY(app.waitFor([] { return !ScreenChanges::isChanging(); }));
        app.processEvents();
        QCOMPARE(first->taps, 0);
        QCOMPARE(navigation->viewControllers().size(), comes ? 2 : 1);
        if (!comes) {
            QCOMPARE(first->field->text(), field);
            return;
        }
        QCOMPARE(first->field->text(), QString());
        QCOMPARE(coming->field->text(), field);
        QCOMPARE(coming->second->text(), second);
        if (clicksLeavingField)
            QCOMPARE(focus(), coming->view());
    }

    // On a busy machine the application gets to a click a good part of a slide after it was made. A press is for what
    // the window showed when the person made it, as the window system's stamp says: the password of the screen going,
    // clicked while it showed, takes what is typed next nowhere, also when by the time the press is handled the
    // coming screen's field has slid over that place, or the change has ended; a field of the coming screen clicked
    // where it showed is chosen though its button lies there by then; a button of the coming screen clicked during
    // the change presses nothing, however late. The control row is handled as it is made: the coming field under the
    // pointer then is chosen. A display with a clock of its own (a remote one, or one in another time namespace)
    // stamps on that clock; the pointer's moves before the press show how it stands to the machine's, and the press
    // is judged by its time all the same.
    void aPressIsForWhatTheWindowShowedWhenItWasMade_data()
    {
        QTest::addColumn<QString>("change");    // push or pop, each from one row screen to another
        QTest::addColumn<QString>("aimed");     // what showed under the pointer as the press was made
        QTest::addColumn<QString>("handled");   // "covered": once the coming screen's field lies there; "after": once
                                                // the change has ended; "at once": as it is made
        QTest::addColumn<QString>("outcome");   // nowhere, right (the coming field on the right), field (its first)
        QTest::addColumn<qint64>("displayAheadMs");   // how far the display's clock runs ahead of the machine's
        QTest::addColumn<qint64>("movesLateMs");      // how late the pointer's moves before the press arrive
        QTest::newRow("push: the leaving field, handled once the coming field lies there")
            << QStringLiteral("push") << QStringLiteral("leaving right") << QStringLiteral("covered")
            << QStringLiteral("nowhere") << qint64(0) << qint64(0);
        QTest::newRow("push: the leaving field, handled after the change")
            << QStringLiteral("push") << QStringLiteral("leaving right") << QStringLiteral("after")
            << QStringLiteral("nowhere") << qint64(0) << qint64(0);
        QTest::newRow("pop: the leaving field, handled once the coming field lies there")
            << QStringLiteral("pop") << QStringLiteral("leaving right") << QStringLiteral("covered")
            << QStringLiteral("nowhere") << qint64(0) << qint64(0);
        QTest::newRow("pop: the coming field as it showed, handled once its button lies there")
            << QStringLiteral("pop") << QStringLiteral("coming right") << QStringLiteral("after")
            << QStringLiteral("right") << qint64(0) << qint64(0);
        QTest::newRow("push: the coming button as it showed, handled after the change")
            << QStringLiteral("push") << QStringLiteral("coming left") << QStringLiteral("after")
            << QStringLiteral("field") << qint64(0) << qint64(0);
        QTest::newRow("push: the leaving field, clicked while a slow frame with the coming field is drawn")
            << QStringLiteral("push") << QStringLiteral("leaving right") << QStringLiteral("as drawn slowly")
            << QStringLiteral("nowhere") << qint64(0) << qint64(0);
        QTest::newRow("push: the coming field, clicked as it shows") << QStringLiteral("push")
            << QStringLiteral("leaving right") << QStringLiteral("at once") << QStringLiteral("right") << qint64(0) << qint64(0);
        QTest::newRow("display 40 s ahead, push: the leaving field, handled after the change")
            << QStringLiteral("push") << QStringLiteral("leaving right") << QStringLiteral("after")
            << QStringLiteral("nowhere") << qint64(40000) << qint64(0);
        QTest::newRow("display 20 s behind, push: the leaving field, handled after the change")
            << QStringLiteral("push") << QStringLiteral("leaving right") << QStringLiteral("after")
            << QStringLiteral("nowhere") << qint64(-20000) << qint64(0);
        QTest::newRow("display 40 s ahead, pop: the coming field as it showed, handled once its button lies there")
            << QStringLiteral("pop") << QStringLiteral("coming right") << QStringLiteral("after")
            << QStringLiteral("right") << qint64(40000) << qint64(0);
        QTest::newRow("display 20 s behind, push: the coming field, clicked as it shows") << QStringLiteral("push")
            << QStringLiteral("leaving right") << QStringLiteral("at once") << QStringLiteral("right")
            << qint64(-20000) << qint64(0);
        QTest::newRow("a remote display 3 s behind, pop: the coming field as it showed, handled once its button lies there")
            << QStringLiteral("pop") << QStringLiteral("coming right") << QStringLiteral("after")
            << QStringLiteral("right") << qint64(-3000) << qint64(0);
        QTest::newRow("moves arriving 1 s late, push: the leaving field, handled after the change")
            << QStringLiteral("push") << QStringLiteral("leaving right") << QStringLiteral("after")
            << QStringLiteral("nowhere") << qint64(0) << qint64(1000);
    }

    void aPressIsForWhatTheWindowShowedWhenItWasMade()
    {
        QFETCH(QString, change);
        QFETCH(QString, aimed);
        QFETCH(QString, handled);
        QFETCH(QString, outcome);
        QFETCH(qint64, displayAheadMs);
        QFETCH(qint64, movesLateMs);
        TestApp app;
        ScreenChanges::setPressTimesAreMadeTimes(true);
        // A display 3 s behind is on another machine: one on this machine that close is on its clock.
        ScreenChanges::setDisplayIsRemote(displayAheadMs == -3000);
        const auto madeTimesEnd = qScopeGuard([] {
            ScreenChanges::setPressTimesAreMadeTimes(QGuiApplication::platformName() == QLatin1String("xcb"));
            ScreenChanges::setDisplayIsRemote(false);
        });
        auto *root = new RowScreen;
        NavigationController *navigation = holdStillOnTheRealClock(app, root);
        if (displayAheadMs != 0 || movesLateMs != 0)
            movePointerAbout(app, displayAheadMs, movesLateMs);
        RowScreen *leaving = root;
        auto *coming = new RowScreen;
        if (change == QLatin1String("pop")) {
            leaving = coming;
            coming = root;
            navigation->pushViewController(leaving, true);
            QVERIFY(app.waitFor([] { return !ScreenChanges::isChanging(); }));
            app.processEvents();
            navigation->popViewController(true);
        } else {
            navigation->pushViewController(coming, true);
        }
        QVERIFY(ScreenChanges::isChanging());
        const QList<QPointer<QLineEdit>> fields{coming->field, coming->right, leaving->field, leaving->right};
        std::unique_ptr<QObject> hold = TestApp::holdTheScreenChange();
        // The slides held still, so that the screens stand where the test puts them whatever the machine's speed.
        QList<QPointer<QAbstractAnimation>> slides;   // gone once they have ended
        for (ViewController *screen : {static_cast<ViewController *>(leaving), static_cast<ViewController *>(coming)})
            if (auto *slide = screen->view()->findChild<QAbstractAnimation *>(QString(), Qt::FindDirectChildrenOnly))
                slides.append(slide);
        QVERIFY(!slides.isEmpty());
        for (QAbstractAnimation *slide : slides)
            slide->pause();
        const int slideMs = slides.first()->duration();
        auto stepUntil = [&](auto there) {
            for (int t = 0; t <= slideMs && !there(); t += 2)
                for (QAbstractAnimation *slide : slides)
                    slide->setCurrentTime(t);
            app.window()->repaint();   // the frame the person sees
            return there();
        };
        auto under = [&](QPoint at) { return app.window()->childAt(at); };
        const QPoint rightAt = leaving->right->mapTo(app.window(), leaving->right->rect().center());
        QPoint at = rightAt;
        if (aimed == QLatin1String("coming right")) {
            // Where the coming field shows mid-slide, and its button once it has come.
            at = QPoint(150, rightAt.y());
            QVERIFY(stepUntil([&] { return under(at) == coming->right; }));
        } else if (aimed == QLatin1String("coming left")) {
            at = QPoint(150, rightAt.y());
            QVERIFY(stepUntil([&] { return under(at) == coming->left; }));
        } else {
            QVERIFY(stepUntil([&] { return under(at) == leaving->right; }));
        }
        // Made once that frame is on the screen, about a refresh after it was drawn; the frames after come later.
        for (const qint64 drawn = TestApp::pressClockMs(); TestApp::pressClockMs() <= drawn + 20;) {
        }
        qint64 made = TestApp::pressClockMs();
        for (const qint64 drawn = made; TestApp::pressClockMs() <= drawn;) {
        }
        if (handled == QLatin1String("as drawn slowly")) {
            // The frame that brings the coming field over the place takes 80 ms to draw; the click is made halfway,
            // while the screen still shows the frame before.
            coming->picture->halfMs = 40;
            coming->picture->halfwayAt = &made;
            QVERIFY(stepUntil([&] { return under(at) == coming->right; }));
            QVERIFY(!coming->picture->halfwayAt);
            coming->picture->halfMs = 0;
        } else if (handled == QLatin1String("covered") || handled == QLatin1String("at once")) {
            QVERIFY(stepUntil([&] { return under(at) == coming->right; }));
            if (handled == QLatin1String("at once")) {
                // Made once that frame is on the screen: about a refresh after it was drawn.
                for (const qint64 drawn = TestApp::pressClockMs(); TestApp::pressClockMs() <= drawn + 20;) {
                }
                made = TestApp::pressClockMs();
            }
        } else {
            for (QAbstractAnimation *slide : slides)
                slide->resume();
            hold.reset();
            QVERIFY(app.waitFor([] { return !ScreenChanges::isChanging(); }));
            app.window()->repaint();
            app.processEvents();
            if (aimed == QLatin1String("coming right"))
                QCOMPARE(under(at), coming->left);
            else if (aimed == QLatin1String("leaving right"))
                QCOMPARE(under(at), coming->right);
        }
        app.tapMadeAt(at, made, displayAheadMs);
        app.typeKeys(QStringLiteral("secret"), 12);
        for (QAbstractAnimation *slide : slides)
            if (slide && slide->state() == QAbstractAnimation::Paused)
                slide->resume();
        hold.reset();
        QVERIFY(app.waitFor([] { return !ScreenChanges::isChanging(); }));
        app.processEvents();
        app.typeKeys(QStringLiteral("99"));
        app.screenshot(QStringLiteral("keylayers_press_as_drawn_%1").arg(QTest::currentDataTag())
                           .replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]+")), QStringLiteral("_")));
        QCOMPARE(coming->presses, 0);
        if (outcome == QLatin1String("nowhere")) {
            for (const QPointer<QLineEdit> &field : fields)
                QVERIFY2(!field || field->text().isEmpty(), qPrintable(field ? field->text() : QString()));
            QCOMPARE(focus(), coming->view());
            // The person then chooses the field: the typing goes there whole.
            app.tapAt(coming->right->mapTo(app.window(), coming->right->rect().center()));
            app.typeKeys(QStringLiteral("ok"));
            QCOMPARE(coming->right->text(), QStringLiteral("ok"));
            return;
        }
        QLineEdit *chosen = outcome == QLatin1String("right") ? coming->right : coming->field;
        QCOMPARE(chosen->text(), QStringLiteral("secret99"));
        for (const QPointer<QLineEdit> &field : fields)
            QVERIFY2(!field || field == chosen || field->text().isEmpty(), qPrintable(field ? field->text() : QString()));
    }

    // A press whose time the application cannot tell is no way for typing to reach a field the person did not click.
    // The password of the screen going is clicked as the next screen slides in, and the application gets to the click
    // only once the coming screen's bare background, or its field, lies there. Whether the platform stamps nothing,
    // or the stamp is 7 s old, or on a display's clock running 40 s ahead of or 20 s behind the machine's (read from
    // the pointer's earlier moves, or not, where the press is the display's first event), or the press is judged by
    // its time as made (the control row), "secret" lands in no field. Once the
    // change has ended, a click on the coming field takes the typing there whole.
    void aPressWhoseTimeCannotBeToldTakesNoTypingToAnotherField_data()
    {
        QTest::addColumn<QString>("stamp");     // none, old, display, machine, first
        QTest::addColumn<qint64>("displayAheadMs");
        QTest::addColumn<bool>("overAField");   // handled once the coming screen's field lies there, not its background
        QTest::newRow("no time: handled once the coming background lies there") << QStringLiteral("none") << qint64(0)
                                                                                << false;
        QTest::newRow("no time: handled once the coming field lies there") << QStringLiteral("none") << qint64(0)
                                                                           << true;
        QTest::newRow("a time 7 s old") << QStringLiteral("old") << qint64(0) << false;
        QTest::newRow("a display clock 40 s ahead") << QStringLiteral("display") << qint64(40000) << false;
        QTest::newRow("a display clock 20 s behind") << QStringLiteral("display") << qint64(-20000) << false;
        QTest::newRow("a display clock 20 s behind, the coming field") << QStringLiteral("display") << qint64(-20000)
                                                                       << true;
        QTest::newRow("a display clock 40 s ahead, the press its first event") << QStringLiteral("first")
                                                                               << qint64(40000) << false;
        QTest::newRow("a usable time") << QStringLiteral("machine") << qint64(0) << false;
    }

    void aPressWhoseTimeCannotBeToldTakesNoTypingToAnotherField()
    {
        QFETCH(QString, stamp);
        QFETCH(qint64, displayAheadMs);
        QFETCH(bool, overAField);
        TestApp app;
        const bool stamped = stamp != QLatin1String("none");
        ScreenChanges::setPressTimesAreMadeTimes(stamped);
        const auto madeTimesEnd = qScopeGuard([] {
            ScreenChanges::setPressTimesAreMadeTimes(QGuiApplication::platformName() == QLatin1String("xcb"));
        });
        // Over a field of a row screen, the coming row screen's field slides in; over the password of a field screen,
        // the coming row screen's bare background.
        ViewController *first = overAField ? static_cast<ViewController *>(new RowScreen) : new FieldScreen;
        NavigationController *navigation = holdStillOnTheRealClock(app, first);
        QLineEdit *password = overAField ? static_cast<RowScreen *>(first)->right : static_cast<FieldScreen *>(first)->second;
        password->setEchoMode(QLineEdit::Password);
        const QPoint aimed = password->mapTo(app.window(), QPoint(password->width() - 10, password->height() / 2));
        if (stamp != QLatin1String("none") && stamp != QLatin1String("first"))
            movePointerAbout(app, displayAheadMs);
        auto *coming = new RowScreen;
        navigation->pushViewController(coming, true);
        QVERIFY(ScreenChanges::isChanging());
        std::unique_ptr<QObject> hold = TestApp::holdTheScreenChange();
        auto *slide = coming->view()->findChild<QAbstractAnimation *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(slide);
        slide->pause();
        QWidget *under = app.window()->childAt(aimed);
        QVERIFY2(under == password, "the password still shows there");
        app.window()->repaint();
        const qint64 made = TestApp::pressClockMs();
        for (const qint64 drawn = made; TestApp::pressClockMs() <= drawn;) {
        }
        auto comingThere = [&] {
            QWidget *there = app.window()->childAt(aimed);
            return overAField ? there == coming->right : there == coming->view();
        };
        for (int t = 0; t <= slide->duration() && !comingThere(); t += 2)
            slide->setCurrentTime(t);
        QVERIFY(comingThere());
        app.window()->repaint();
        // Handled a while after the frame with the coming screen there reached the screen.
        for (const qint64 drawn = TestApp::pressClockMs(); TestApp::pressClockMs() <= drawn + 40;) {
        }
        if (stamp == QLatin1String("none")) {
            app.tapAt(aimed);
        } else if (stamp == QLatin1String("first")) {
            // The window system makes up a move to the press's place, with the press's own stamp, just before it.
            app.moveMadeAt(aimed, made, displayAheadMs);
            app.tapMadeAt(aimed, made, displayAheadMs);
        } else
            app.tapMadeAt(aimed, stamp == QLatin1String("old") ? made - 7000 : made, displayAheadMs);
        app.typeKeys(QStringLiteral("secret"), 12);
        slide->resume();
        hold.reset();
        QVERIFY(app.waitFor([] { return !ScreenChanges::isChanging(); }));
        app.processEvents();
        app.screenshot(QStringLiteral("keylayers_press_time_unknown_%1").arg(QTest::currentDataTag())
                           .replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]+")), QStringLiteral("_")));
        const QList<QPointer<QLineEdit>> fields{coming->field, coming->right, password};
        for (const QPointer<QLineEdit> &field : fields)
            QVERIFY2(!field || field->text().isEmpty(), qPrintable(field ? field->text() : QString()));
        QCOMPARE(focus(), coming->view());
        QCOMPARE(coming->presses, 0);
        app.tapAt(coming->right->mapTo(app.window(), coming->right->rect().center()));
        app.typeKeys(QStringLiteral("ok"));
        QCOMPARE(coming->right->text(), QStringLiteral("ok"));
    }

    // A click during a slide is for what lies under the pointer. Halfway through the push of a screen with a button on
    // the left of a row and a field on its right, the button shows where the field will lie once the slide ends: the
    // click presses nothing and chooses no field, and the typing goes on into the field the screen gave the keyboard.
    // Where only the bare background of the screen going lies under the pointer, the click chooses the field that
    // will lie there (a click aimed at where it will be).
    void aClickDuringASlideIsForWhatLiesUnderThePointer_data()
    {
        QTest::addColumn<bool>("onTheComingButton");
        QTest::newRow("the coming button, over where the field will be") << true;
        QTest::newRow("the bare background going, where the field will be") << false;
    }

    void aClickDuringASlideIsForWhatLiesUnderThePointer()
    {
        QFETCH(bool, onTheComingButton);
        TestApp app;
        auto *first = new ViewController;
        NavigationController *navigation = holdStillOnTheRealClock(app, first);
        auto *coming = new RowScreen;
        navigation->pushViewController(coming, true);
        QVERIFY(ScreenChanges::isChanging());
        std::unique_ptr<QObject> hold = TestApp::holdTheScreenChange();
        const QPoint settled = coming->view()->parentWidget()->mapTo(
            app.window(), coming->right->mapTo(coming->view(), coming->right->rect().center()));
        if (onTheComingButton) {
            // The slide brought on to where the button shows over that place, whatever the machine's speed.
            auto *slide = coming->view()->findChild<QAbstractAnimation *>(QString(), Qt::FindDirectChildrenOnly);
            QVERIFY(slide);
            auto buttonThere = [&] {
                const QWidget *under = app.window()->childAt(settled);
                return under == coming->left || (under && coming->left->isAncestorOf(under));
            };
            for (int t = 0; t < slide->duration() && !buttonThere(); t += 5)
                slide->setCurrentTime(t);
            QVERIFY(buttonThere());
            QVERIFY(coming->view()->x() > 0);
        } else {
            QVERIFY(coming->view()->x() > settled.x());   // the screen going lies there still, bare
        }
        app.tapAt(settled);
        app.typeKeys(QStringLiteral("abc"));
        hold.reset();
        QVERIFY(app.waitFor([] { return !ScreenChanges::isChanging(); }));
        app.processEvents();
        QCOMPARE(coming->presses, 0);
        QCOMPARE(coming->right->text(), onTheComingButton ? QString() : QStringLiteral("abc"));
        QCOMPARE(coming->field->text(), onTheComingButton ? QStringLiteral("abc") : QString());
    }

    // Return typed as a note of several lines slides in types a line, as it would once the screen has come, before any
    // text too.
    void returnTypesALineIntoANoteAsItComes_data()
    {
        QTest::addColumn<bool>("returnFirst");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text, Return, text") << false << QStringLiteral("甲一\n乙二丙");
        QTest::newRow("Return before any text") << true << QStringLiteral("\n甲一乙二丙");
    }

    void returnTypesALineIntoANoteAsItComes()
    {
        QFETCH(bool, returnFirst);
        QFETCH(QString, expected);
        TestApp app;
        NavigationController *navigation = holdStillOnTheRealClock(app, new KeysScreen);
        auto *coming = new NoteScreen;
        navigation->pushViewController(coming, true);
        std::unique_ptr<QObject> hold = TestApp::holdTheScreenChange();
        QCOMPARE(focus(), coming->note);
        if (returnFirst)
            app.key(Qt::Key_Return);
        app.type(coming->note, QStringLiteral("甲一"));
        if (!returnFirst)
            app.key(Qt::Key_Return);
        app.type(coming->note, QStringLiteral("乙二"));
        hold.reset();
        QVERIFY(app.waitFor([] { return !ScreenChanges::isChanging(); }));
        app.processEvents();
        app.type(coming->note, QStringLiteral("丙"));
        QCOMPARE(coming->note->toPlainText(), expected);
    }

    // A layer's keys go through the screen-change gate first, whatever order the filters were made in: Escape on a card
    // while a screen changes closes nothing, and once it holds still it does.
    void noLayerActsOnAKeyWhileTheScreenChanges()
    {
        TestApp app;
        app.useRealTime();
        auto *screen = new KeysScreen;
        app.setRoot(new NavigationController(screen));
        app.waitFor([] { return !ScreenChanges::isChanging(); });
        Card card;
        putUp(app, card);
        QWidget fader;
        ScreenChanges::holdDuring(Animations::animate(&fader, "windowOpacity", 0.5, 300));
        QVERIFY(ScreenChanges::isChanging());
        app.key(Qt::Key_Escape);
        app.key(Qt::Key_Return);
        QCOMPARE(card.cancels, 0);
        QCOMPARE(card.confirms, 0);
        QVERIFY(app.waitFor([] { return !ScreenChanges::isChanging(); }));
        app.key(Qt::Key_Escape);
        QCOMPARE(card.cancels, 1);
        delete card.layer;
    }

    // A control that turns itself off (or hides) while it has the focus hands it to no other control: the screen takes
    // it, so a second Space types nothing into the password and leaves nothing. It keeps its place in the Tab order:
    // Tab goes on to the control after it, Shift+Tab to the one before it. The control row: Tab from the enabled
    // control moves to the next one as usual.
    void aControlTurnedOffUnderTheFocusHandsItToNone_data()
    {
        QTest::addColumn<bool>("hides");
        QTest::addColumn<bool>("elsewhere");   // turned off while another window is active
        QTest::addColumn<bool>("backwards");
        QTest::newRow("disabled, then Tab") << false << false << false;
        QTest::newRow("disabled, then Shift+Tab") << false << false << true;
        QTest::newRow("hidden, then Tab") << true << false << false;
        QTest::newRow("hidden, then Shift+Tab") << true << false << true;
        QTest::newRow("disabled while another window is active") << false << true << false;
    }

    void aControlTurnedOffUnderTheFocusHandsItToNone()
    {
        QFETCH(bool, hides);
        QFETCH(bool, elsewhere);
        QFETCH(bool, backwards);
        TestApp app;
        auto *screen = new CodeScreen;
        screen->hides = hides;
        app.setRoot(new NavigationController(screen));
        app.processEvents();
        screen->ask->setFocus(Qt::TabFocusReason);
        app.key(Qt::Key_Tab);
        QCOMPARE(focus(), screen->password);   // control: Tab moves on as usual
        screen->ask->setFocus(Qt::TabFocusReason);
        if (elsewhere) {
            // The person reads the code in another window while the countdown turns the button off.
            QWidget other;
            other.setWindowTitle(QStringLiteral("短信"));
            other.resize(200, 100);
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            screen->ask->setEnabled(false);
            QVERIFY(app.window()->focusWidget() != screen->password);
            QVERIFY(app.window()->focusWidget() != screen->back);
        } else {
            app.key(Qt::Key_Space);
            QVERIFY(hides ? !screen->ask->isVisible() : !screen->ask->isEnabled());
            QCOMPARE(focus(), screen->view());
        }
        app.key(Qt::Key_Space);
        app.typeKeys(QStringLiteral("1234"));
        app.key(Qt::Key_Return);
        QCOMPARE(screen->password->text(), QString());
        QCOMPARE(screen->code->text(), QString());
        QCOMPARE(screen->leaves, 0);
        if (backwards) {
            app.key(Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(focus(), screen->code);
            app.typeKeys(QStringLiteral("1234"));
            app.key(Qt::Key_Tab);   // from the code on past the button that is off
            QCOMPARE(focus(), screen->password);
            QCOMPARE(screen->code->text(), QStringLiteral("1234"));
        } else {
            app.key(Qt::Key_Tab);
            QCOMPARE(focus(), screen->password);
        }
    }

    // A control that Tab reaches inside a scroll view is scrolled into sight.
    void tabScrollsTheFocusIntoSight()
    {
        TestApp app;
        auto *screen = new ViewController;
        app.setRoot(screen);
        auto *scroll = new ScrollView(screen->view());
        scroll->setGeometry(0, 0, 375, 300);
        QList<QPushButton *> buttons;
        for (int i = 0; i < 12; ++i) {
            auto *button = new QPushButton(QStringLiteral("第%1行").arg(i + 1), scroll->contentView());
            button->setGeometry(0, i * 60, 375, 50);
            buttons << button;
        }
        scroll->setContentSize(QSizeF(375, 12 * 60));
        scroll->show();
        app.processEvents();
        buttons.at(3)->setFocus(Qt::OtherFocusReason);
        QCOMPARE(scroll->contentOffset().y(), 0.0);   // a screen's own focus moves nothing
        for (int i = 0; i < 6; ++i)
            app.key(Qt::Key_Tab);
        QCOMPARE(focus(), buttons.at(9));
        const QRect shown = QRect(QPoint(0, 0), scroll->size());
        const QRect at(buttons.at(9)->mapTo(scroll, QPoint(0, 0)), buttons.at(9)->size());
        QVERIFY2(shown.contains(at), "the focused row lies inside the scroll view's frame");
    }
};

QTEST_MAIN(TestKeyLayers)
#include "tst_keylayers.moc"
