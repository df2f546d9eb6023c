// The toast HUD, alerts and the harness's way of acting on the screen.
#include "platform/alert.h"
#include "platform/clock.h"
#include "platform/hud.h"
#include "platform/navigationcontroller.h"
#include "platform/scrollview.h"
#include "platform/pressblocks.h"
#include "platform/taprecognizer.h"
#include "platform/textfield.h"
#include "platform/window.h"
#include "testapp.h"

#include <QLabel>
#include <QAccessible>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <functional>

namespace {

class FormScreen : public ViewController
{
    Q_OBJECT
public:
    int taps = 0;
    QLineEdit *field = nullptr;
    QWidget *tapped = nullptr;

protected:
    void viewDidLoad() override
    {
        setTitle(QStringLiteral("表单"));
        auto *layout = new QVBoxLayout(view());
        field = new QLineEdit(view());
        field->setPlaceholderText(QStringLiteral("请输入手机号"));
        auto *button = new QPushButton(QStringLiteral("提交"), view());
        button->setMinimumHeight(300);   // under the middle of the window, where the toast shows
        connect(button, &QPushButton::clicked, this, [this] { ++taps; });
        layout->addWidget(field);
        layout->addWidget(button);
        // A row that takes taps through a recogniser, as the screens' rows of labels do, at the foot of the screen.
        tapped = new QWidget(view());
        auto *rowLayout = new QHBoxLayout(tapped);
        rowLayout->addWidget(new QLabel(QStringLiteral("选择音乐"), tapped));
        connect(new TapRecognizer(tapped), &TapRecognizer::tapped, this, [this] { ++taps; });
    }
};

// A screen whose hooks run what a test gives them, as screens put up and end their spinners.
class HookScreen : public ViewController
{
    Q_OBJECT
public:
    std::function<void()> onLoad, onWillAppear, onWillDisappear, onDidDisappear;

protected:
    void viewDidLoad() override
    {
        if (onLoad)
            onLoad();
    }
    void viewWillAppear(bool animated) override
    {
        ViewController::viewWillAppear(animated);
        if (onWillAppear)
            onWillAppear();
    }
    void viewWillDisappear(bool animated) override
    {
        ViewController::viewWillDisappear(animated);
        if (onWillDisappear)
            onWillDisappear();
    }
    void viewDidDisappear(bool animated) override
    {
        ViewController::viewDidDisappear(animated);
        if (onDidDisappear)
            onDidDisappear();
    }
};

// A screen that is one button, under whatever shows over it.
class OneButtonScreen : public ViewController
{
    Q_OBJECT
public:
    int taps = 0;

protected:
    void viewDidLoad() override
    {
        auto *layout = new QVBoxLayout(view());
        layout->setContentsMargins(0, 0, 0, 0);
        auto *button = new QPushButton(QStringLiteral("提交"), view());
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        connect(button, &QPushButton::clicked, this, [this] { ++taps; });
        layout->addWidget(button);
    }
};

} // namespace

class TestHudAlert : public QObject
{
    Q_OBJECT

private slots:
    void toastStaysTheMinimumTimeAndGrowsWithItsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expectedMs");
        QTest::newRow("short") << QStringLiteral("网络不给力") << 1500;
        // 30 characters: 30 * 0.06 + 0.5 = 2.3 s
        QTest::newRow("long") << QString(30, QChar(0x5b57)) << 2300;
    }

    void toastStaysTheMinimumTimeAndGrowsWithItsText()
    {
        QFETCH(QString, text);
        QFETCH(int, expectedMs);
        TestApp app;
        app.setRoot(new NavigationController(new FormScreen));
        HUD::showInfo(text);
        QCOMPARE(app.toast(), text);
        app.advance(expectedMs - 1);
        QCOMPARE(app.toast(), text);
        app.advance(1);
        QCOMPARE(app.toast(), QString());
        QVERIFY(!HUD::isVisible());
    }

    // Whatever length a text has, the toast shows at most 200 characters and an ellipsis, and goes after 5 s.
    void longTextsAreCutShortAndTheTimeIsCapped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expectedMs");
        QTest::newRow("200 characters: shown whole, at the cap") << QString(200, QChar(0x5b57)) << 5000;
        QTest::newRow("201 characters") << QString(201, QChar(0x5b57)) << 5000;
        QTest::newRow("2 MB of text") << QString(2 * 1024 * 1024, QLatin1Char('x')) << 5000;
        QTest::newRow("a character of two halves at the cut")
            << QString(199, QLatin1Char('a')) + QStringLiteral("\U0001F600\U0001F600") << 5000;
        QTest::newRow("many short lines") << QStringLiteral("错\n").repeated(1000) << 5000;
    }

    void longTextsAreCutShortAndTheTimeIsCapped()
    {
        QFETCH(QString, text);
        QFETCH(int, expectedMs);
        TestApp app;
        app.setRoot(new NavigationController(new FormScreen));
        HUD::showInfo(text);
        const QString shown = app.toast();
        if (text.size() <= HUD::maximumTextLength) {
            QCOMPARE(shown, text);
        } else {
            QVERIFY(shown.size() <= HUD::maximumTextLength + 1);
            QVERIFY(shown.endsWith(QChar(0x2026)));
            QVERIFY(text.startsWith(shown.chopped(1)));
            QVERIFY(!shown.at(shown.size() - 2).isHighSurrogate());
        }
        auto *hud = app.window()->findChild<QWidget *>(QStringLiteral("hud"));
        QVERIFY(hud);
        QCOMPARE(hud->accessibleName(), shown);
        const QByteArray tag = QTest::currentDataTag();
        if (tag == "many short lines" || tag == "2 MB of text")
            app.screenshot(tag == "many short lines" ? "platform-hud-toast-of-many-lines" : "platform-hud-toast-cut-short");
        app.advance(expectedMs - 1);
        QCOMPARE(app.toast(), shown);
        app.advance(1);
        QVERIFY(!HUD::isVisible());
    }

    void aLongerMinimumTimeStillHolds()
    {
        TestApp app;
        HUD::setMinimumDismissTimeInterval(8);
        HUD::showInfo(QString(300, QLatin1Char('x')));
        app.advance(7999);
        QVERIFY(HUD::isVisible());
        app.advance(1);
        QVERIFY(!HUD::isVisible());
        HUD::setMinimumDismissTimeInterval(1.5);
    }

    void aNewToastRestartsTheTime()
    {
        TestApp app;
        auto *form = new FormScreen;
        app.setRoot(new NavigationController(form));
        HUD::showInfo(QStringLiteral("第一条"));
        app.advance(1000);
        HUD::showInfo(QStringLiteral("身份认证已失效，请重新登陆"));
        app.advance(1000);
        QCOMPARE(app.toast(), QStringLiteral("身份认证已失效，请重新登陆"));
        app.screenshot("platform-hud-toast");
        app.advance(500);
        QCOMPARE(app.toast(), QString());
    }

    // A toast lies over the middle of a button: a finger on the toast presses nothing, a finger beside it presses the
    // button, in a window on screen as the system delivers the taps.
    void aTapOnTheToastStaysThereAndOneBesideItGoesThrough_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a short message") << QStringLiteral("修改成功");
        QTest::newRow("a message of several lines") << QString(60, QChar(0x5b57));
    }

    void aTapOnTheToastStaysThereAndOneBesideItGoesThrough()
    {
        QFETCH(QString, text);
        TestApp app;
        auto *form = new FormScreen;
        app.setRoot(new NavigationController(form));
        auto *button = app.find<QPushButton>("提交");
        QVERIFY(button);
        HUD::showInfo(text);
        auto *hud = app.window()->findChild<QWidget *>(QStringLiteral("hud"));
        QVERIFY(hud);
        const QPoint onTheToast = app.window()->rect().center();
        const QPoint besideIt(button->mapTo(app.window(), QPoint(4, button->height() / 2)));
        QCOMPARE(app.window()->childAt(onTheToast), hud);
        QVERIFY(button->rect().contains(button->mapFrom(app.window(), onTheToast)));
        QCOMPARE(app.window()->childAt(besideIt), button);

        app.tapAt(onTheToast);
        QCOMPARE(form->taps, 0);
        // Pressed on the toast and let go beside it: no click either.
        app.press(onTheToast);
        app.release(besideIt);
        QCOMPARE(form->taps, 0);

        app.tapAt(besideIt);
        QCOMPARE(form->taps, 1);
        QVERIFY2(HUD::isVisible(), "a tap does not take the toast down");
        app.advance(qint64(HUD::displayDuration(text) * 1000));
        QVERIFY(!HUD::isVisible());
        QVERIFY(app.tap(button));
        QCOMPARE(form->taps, 2);
    }

    void spinnerWithAMaskBlocksTouchesUntilDismissed()
    {
        TestApp app;
        auto *form = new FormScreen;
        app.setRoot(new NavigationController(form));
        HUD::showWithStatus(QStringLiteral("上传中"), HUD::MaskType::Clear);
        QVERIFY(HUD::isSpinning());
        app.advance(60000);
        QVERIFY2(HUD::isVisible(), "a spinner has no time limit");
        app.screenshot("platform-hud-spinner");
        QVERIFY(!app.tap("提交"));
        QCOMPARE(form->taps, 0);
        HUD::dismiss();
        QVERIFY(!HUD::isVisible());
        QVERIFY(app.tap("提交"));
        QCOMPARE(form->taps, 1);
    }

    // The HUD is shared by all screens. A spinner's dismiss, however late it comes, leaves the message shown after
    // the spinner (another screen's reply) on screen for its whole time.
    void aDismissLeavesAMessageShownAfterTheSpinner()
    {
        TestApp app;
        app.setRoot(new NavigationController(new FormScreen));
        HUD::show();
        HUD::showInfo(QStringLiteral("订单服务维护中"));
        HUD::dismiss();
        QCOMPARE(app.toast(), QStringLiteral("订单服务维护中"));
        QVERIFY(!HUD::isSpinning());
        app.advance(1499);
        HUD::dismiss();
        QCOMPARE(app.toast(), QStringLiteral("订单服务维护中"));
        app.advance(1);
        QVERIFY(!HUD::isVisible());
    }

    // A spinner shown while a message is on screen leaves the message its time and then takes the box; a blocking
    // one blocks from the start.
    void aSpinnerWaitsForTheMessageOnScreen()
    {
        TestApp app;
        auto *form = new FormScreen;
        app.setRoot(new NavigationController(form));
        auto *button = app.find<QPushButton>("提交");
        const QPoint besideTheBox = button->mapTo(app.window(), QPoint(4, button->height() / 2));
        HUD::showInfo(QStringLiteral("创建成功"));
        app.advance(500);
        HUD::lv_show();
        QCOMPARE(app.toast(), QStringLiteral("创建成功"));
        QVERIFY(HUD::isSpinning());
        app.tapAt(besideTheBox);
        QCOMPARE(form->taps, 0);
        app.advance(999);
        QCOMPARE(app.toast(), QStringLiteral("创建成功"));
        app.advance(1);
        QVERIFY(HUD::isVisible());
        QVERIFY(HUD::isSpinning());
        QCOMPARE(HUD::text(), QString());
        QCOMPARE(HUD::currentMaskType(), HUD::MaskType::Clear);
        app.advance(60000);
        QVERIFY2(HUD::isVisible(), "the spinner stays until dismissed");
        HUD::dismiss();
        QVERIFY(!HUD::isVisible());
        app.tapAt(besideTheBox);
        QCOMPARE(form->taps, 1);
    }

    // A delayed dismiss takes down what showed when it was asked for, not what was shown since.
    void aDelayedDismissTakesOnlyWhatShowedThen()
    {
        TestApp app;
        app.setRoot(new NavigationController(new FormScreen));
        HUD::show();
        HUD::dismissWithDelay(0.5);
        app.advance(500);
        QVERIFY(!HUD::isVisible());

        HUD::showInfo(QStringLiteral("第一条"));
        HUD::dismissWithDelay(0.5);
        app.advance(200);
        HUD::showInfo(QStringLiteral("第二条"));
        app.advance(300);
        QCOMPARE(app.toast(), QStringLiteral("第二条"));
        app.advance(1200);
        QVERIFY(!HUD::isVisible());
    }

    // A screen that goes away ends its own spinner from its disappearance, but not the blocking spinner the screen
    // coming in has put up meanwhile (loading, or appearing again after a pop): that one keeps a second tap from
    // starting its operation twice. Real time and a shown window, as the slide of the screens takes its time.
    void aScreenGoingAwayLeavesTheSpinnerOfTheScreenComingIn_data()
    {
        QTest::addColumn<bool>("push");
        QTest::addColumn<bool>("dismissWhenDone");
        QTest::newRow("push, dismissed as it starts to go") << true << false;
        QTest::newRow("push, dismissed when gone") << true << true;
        QTest::newRow("pop, dismissed as it starts to go") << false << false;
        QTest::newRow("pop, dismissed when gone") << false << true;
    }

    void aScreenGoingAwayLeavesTheSpinnerOfTheScreenComingIn()
    {
        QFETCH(bool, push);
        QFETCH(bool, dismissWhenDone);
        TestApp app;
        app.useRealTime();
        auto *under = new HookScreen;
        auto *over = new HookScreen;
        auto *nav = new NavigationController(under);
        app.setRoot(nav);
        if (!push)
            nav->pushViewController(over, false);
        app.processEvents();
        HookScreen *leaving = push ? under : over;
        HookScreen *coming = push ? over : under;
        (dismissWhenDone ? leaving->onDidDisappear : leaving->onWillDisappear) = [] { HUD::dismiss(); };
        (push ? coming->onLoad : coming->onWillAppear) = [] { HUD::lv_show(); };

        // The leaving screen's own spinner, up before it starts to go, is its own to end.
        HUD::show();
        if (push)
            nav->pushViewController(over, true);
        else
            nav->popViewController(true);
        QVERIFY(app.waitFor([&] {
            return !ScreenChanges::isChanging() && coming->appearance() == ViewController::Appearance::Appeared;
        }));
        app.processEvents();
        QVERIFY2(HUD::isSpinning(), "the spinner of the screen coming in is still up");
        QCOMPARE(HUD::currentMaskType(), HUD::MaskType::Clear);
        HUD::dismiss();
        QVERIFY(!HUD::isVisible());

        // With nothing shown in the meantime, the leaving screen's dismiss ends its spinner as before.
        (push ? coming->onLoad : coming->onWillAppear) = nullptr;
        if (push) {
            nav->popViewController(false);
            app.processEvents();
        }
        auto *again = new HookScreen;
        (dismissWhenDone ? again->onDidDisappear : again->onWillDisappear) = [] { HUD::dismiss(); };
        nav->pushViewController(again, false);
        app.processEvents();
        HUD::show();
        nav->popViewController(true);
        QVERIFY(app.waitFor([&] {
            return !ScreenChanges::isChanging() && under->appearance() == ViewController::Appearance::Appeared;
        }));
        app.processEvents();
        QVERIFY(!HUD::isSpinning());
    }

    // The blocking spinner blocks until dismissed, while 0.1 s after it the default mask is back for later toasts.
    void blockingSpinnerPutsTheDefaultMaskBack_data()
    {
        QTest::addColumn<int>("calls");
        QTest::newRow("once") << 1;
        QTest::newRow("twice within 0.1 s") << 2;
    }

    void blockingSpinnerPutsTheDefaultMaskBack()
    {
        QFETCH(int, calls);
        TestApp app;
        auto *form = new FormScreen;
        app.setRoot(new NavigationController(form));
        HUD::setDefaultMaskType(HUD::MaskType::None);
        for (int i = 0; i < calls; ++i) {
            HUD::lv_show();
            app.advance(50);
        }
        QVERIFY(HUD::isSpinning());
        QCOMPARE(HUD::text(), QString());
        QCOMPARE(HUD::currentMaskType(), HUD::MaskType::Clear);
        QVERIFY(!app.tap("提交"));
        app.advance(100);
        QCOMPARE(HUD::defaultMaskType(), HUD::MaskType::None);
        QVERIFY2(!app.tap("提交"), "the spinner on screen keeps its blocking mask");
        QCOMPARE(form->taps, 0);
        HUD::dismiss();
        HUD::showInfo(QStringLiteral("保存成功"));
        auto *button = app.find<QPushButton>("提交");
        app.tapAt(button->mapTo(app.window(), QPoint(4, button->height() / 2)));
        QCOMPARE(form->taps, 1);
    }

    // A toast that ends the blocking spinner takes the application's own default mask, however soon it comes: one
    // within the spinner's first tenth of a second (a quick reply) lets touches through beside its box for its whole
    // time, as a later one does, and blocks them only when the application's own mask does.
    void aToastEndingTheBlockingSpinnerTakesTheOwnDefaultMask_data()
    {
        QTest::addColumn<int>("afterMs");
        QTest::addColumn<int>("own");   // HUD::MaskType
        const int none = int(HUD::MaskType::None), black = int(HUD::MaskType::Black);
        QTest::newRow("at once") << 0 << none;
        QTest::newRow("within the tenth of a second") << 60 << none;
        QTest::newRow("after it") << 150 << none;
        QTest::newRow("within it, a mask of the application's own") << 60 << black;
    }
    void aToastEndingTheBlockingSpinnerTakesTheOwnDefaultMask()
    {
        QFETCH(int, afterMs);
        QFETCH(int, own);
        TestApp app;
        auto *form = new FormScreen;
        app.setRoot(new NavigationController(form));
        auto *button = app.find<QPushButton>("提交");
        const QPoint besideTheBox = button->mapTo(app.window(), QPoint(4, button->height() / 2));
        HUD::setDefaultMaskType(HUD::MaskType(own));
        const auto ownMaskGoes = qScopeGuard([] { HUD::setDefaultMaskType(HUD::MaskType::None); });
        HUD::lv_show();
        app.advance(afterMs);
        HUD::showInfo(QStringLiteral("已完成拍摄，请尽快上传照片"));
        QVERIFY(!HUD::isSpinning());
        QCOMPARE(int(HUD::currentMaskType()), own);
        const bool through = HUD::MaskType(own) == HUD::MaskType::None;
        app.tapAt(besideTheBox);
        QCOMPARE(form->taps, through ? 1 : 0);
        app.advance(1000);
        QVERIFY2(HUD::isVisible(), "the toast keeps its time");
        app.tapAt(besideTheBox);
        QCOMPARE(form->taps, through ? 2 : 0);
        QCOMPARE(int(HUD::defaultMaskType()), own);
    }

    void styleSettingsAreKept()
    {
        TestApp app;
        HUD::setMinimumDismissTimeInterval(1.5);
        HUD::setMinimumSize(QSize(375 / 2, 44));
        HUD::setBackgroundColor(QColor::fromRgbF(0.082f, 0.082f, 0.082f, 0.701f));
        HUD::setDefaultMaskType(HUD::MaskType::None);
        HUD::setCornerRadius(5);
        QCOMPARE(HUD::minimumSize(), QSize(187, 44));
        QCOMPARE(HUD::cornerRadius(), 5);
        HUD::showInfo(QStringLiteral("退出成功"));
        QCOMPARE(HUD::currentMaskType(), HUD::MaskType::None);
        HUD::clear();
    }

    void alertActionsAreTappedByTitleAndRunAfterTheAlertIsGone()
    {
        TestApp app;
        auto *form = new FormScreen;
        app.setRoot(new NavigationController(form));
        auto *alert = AlertController::alertController(QStringLiteral("发现新版本"), QStringLiteral("修复了一些问题"));
        QStringList tapped;
        bool alertGoneWhenHandled = false;
        for (const QString &title : {QStringLiteral("取消"), QStringLiteral("立即更新")}) {
            alert->addAction(title, AlertAction::Style::Default, [&](const AlertAction &action) {
                tapped << action.title;
                alertGoneWhenHandled = app.alert() == nullptr;
            });
        }
        form->presentViewController(alert, true);
        QCOMPARE(app.alert(), alert);
        QVERIFY2(form->isVisible(), "the screen stays under an alert");
        QVERIFY(app.find("发现新版本"));
        app.screenshot("platform-alert");

        QVERIFY(!app.tap("提交"));   // the alert takes every touch
        QVERIFY(app.tap("立即更新"));
        QCOMPARE(tapped, QStringList({"立即更新"}));
        QVERIFY(alertGoneWhenHandled);
        QCOMPARE(app.alert(), nullptr);
        QVERIFY(app.tap("提交"));
    }

    void alertTapByTitleForUnknownTitlesAndTwice()
    {
        TestApp app;
        auto *root = new FormScreen;
        app.setRoot(root);
        auto *alert = AlertController::alertController(QStringLiteral("提示"), QString());
        int calls = 0;
        alert->addAction(QStringLiteral("确定"), AlertAction::Style::Cancel, [&](const AlertAction &) { ++calls; });
        root->presentViewController(alert, false);
        QVERIFY(!alert->tapAction(QStringLiteral("没有")));
        QVERIFY(alert->tapAction(QStringLiteral("确定")));
        QCOMPARE(calls, 1);
    }

    // Every line of a title and a message shows: the labels are as tall as their text needs at the box's width, the
    // box holds them and the buttons, and it stays inside the window; a text taller than the window scrolls.
    void anAlertShowsItsWholeMessage_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QSize>("screen");
        const QString early = QStringLiteral("未到预定的拍摄时间，您不可点击完成拍摄！您可在预定拍摄时间前2小时进行拍摄完成确认，"
                                             "并选择尾款支付方式");
        QString huge;
        for (int i = 0; i < 80; ++i)
            huge += QStringLiteral("第%1行：很长的说明文字会在提示框里滚动。\n").arg(i + 1);
        const int alert = int(AlertController::Style::Alert);
        const int sheet = int(AlertController::Style::ActionSheet);
        QTest::newRow("two lines") << alert << QStringLiteral("完成拍摄后请尽快上传照片\n您是否确认完成？")
                                   << QSize(375, 667);
        QTest::newRow("four lines, the shoot is not yet due") << alert << early << QSize(375, 667);
        QTest::newRow("four lines on the small phone") << alert << early << QSize(320, 568);
        QTest::newRow("a sheet with a long message") << sheet << early + early << QSize(375, 667);
        QTest::newRow("taller than the window") << alert << huge << QSize(375, 667);
        QTest::newRow("a sheet taller than the window") << sheet << huge << QSize(320, 568);
    }

    void anAlertShowsItsWholeMessage()
    {
        QFETCH(int, style);
        QFETCH(QString, message);
        QFETCH(QSize, screen);
        TestApp app(screen);
        auto *form = new FormScreen;
        app.setRoot(new NavigationController(form));
        auto *alert = AlertController::alertController(QStringLiteral("提示"), message,
                                                       AlertController::Style(style));
        alert->addAction(QStringLiteral("知道了"), AlertAction::Style::Cancel, nullptr);
        alert->addAction(QStringLiteral("再看看"), AlertAction::Style::Default, nullptr);
        form->presentViewController(alert, true);
        app.advance(400);

        auto *box = app.findByObjectName(QStringLiteral("alertBox"));
        QVERIFY(box);
        const QRect boxInWindow(box->mapTo(app.window(), QPoint(0, 0)), box->size());
        QVERIFY2(app.window()->rect().contains(boxInWindow), "the box stays inside the window");
        for (const char *name : {"alertTitle", "alertMessage"}) {
            auto *label = qobject_cast<QLabel *>(app.findByObjectName(QLatin1String(name)));
            QVERIFY(label);
            QVERIFY2(label->height() >= label->heightForWidth(label->width()),
                     qPrintable(QStringLiteral("%1 is %2 tall for a text of %3")
                                    .arg(QLatin1String(name))
                                    .arg(label->height())
                                    .arg(label->heightForWidth(label->width()))));
            QVERIFY(label->width() <= box->width());
        }
        // The buttons lie whole inside the box, under the texts.
        auto *button = app.find<QPushButton>(QStringLiteral("知道了"));
        QVERIFY(button);
        const QRect buttonInBox(button->mapTo(box, QPoint(0, 0)), button->size());
        QVERIFY(box->rect().contains(buttonInBox));
        auto *texts = app.findByObjectName(QStringLiteral("alertTexts"));
        QVERIFY(texts);
        if (auto *scroller = qobject_cast<ScrollView *>(app.findByObjectName(QStringLiteral("alertTextScroller")))) {
            QVERIFY(scroller->height() < texts->height());
            QVERIFY(scroller->geometry().bottom() <= buttonInBox.top());
            // The wheel reads on to the last line.
            app.wheel(scroller, 200);
            app.advance(2000);
            QCOMPARE(scroller->contentOffset().y() + scroller->height(), qreal(texts->height()));
        } else {
            QVERIFY(texts->mapTo(box, texts->rect().bottomLeft()).y() <= buttonInBox.top());
        }
        app.screenshot(QStringLiteral("platform-alert-whole-%1x%2-%3")
                           .arg(screen.width())
                           .arg(screen.height())
                           .arg(QString::fromUtf8(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'))
                                    .remove(QLatin1Char(','))));
    }

    // While an alert shows, the controls under it take no press of any kind: a finger's, a screen reader's, a key's on
    // the control that had the focus. Once it has gone they all act again, and the field being edited gets its focus
    // back.
    void nothingUnderAnAlertTakesAPress()
    {
        TestApp app;
        auto *form = new FormScreen;
        app.setRoot(new NavigationController(form));
        auto *button = app.find<QPushButton>(QStringLiteral("提交"));
        auto *field = app.find<QLineEdit>(QStringLiteral("请输入手机号"));
        QVERIFY(button && field);
        field->setFocus(Qt::OtherFocusReason);
        QVERIFY(field->hasFocus());

        auto *alert = AlertController::alertController(QStringLiteral("提示"), QStringLiteral("确认提交？"));
        alert->addAction(QStringLiteral("好"), AlertAction::Style::Cancel, nullptr);
        form->presentViewController(alert, true);
        app.advance(400);

        QVERIFY(app.readerPress(button));
        QCOMPARE(form->taps, 0);
        QTest::keyClick(button, Qt::Key_Space);
        app.advance(300);
        QCOMPARE(form->taps, 0);
        app.type(field, QStringLiteral("138"));
        QCOMPARE(field->text(), QString());
        app.tapAt(button->mapTo(app.window(), button->rect().center()));
        QCOMPARE(form->taps, 0);

        QVERIFY(app.tap(QStringLiteral("好")));
        app.advance(400);
        QCOMPARE(app.alert(), nullptr);
        QVERIFY2(field->hasFocus(), "the field being edited gets its focus back");
        QVERIFY(app.readerPress(button));
        QCOMPARE(form->taps, 1);
        QVERIFY(app.tap(button));
        QCOMPARE(form->taps, 2);
    }

    // On the real clock, with the presses stamped with the time they were made: the second press of a double click
    // on an alert's 好, made 40 ms into the change that fades the alert's picture out and handled only once it has
    // ended (a busy machine), reaches nothing beneath, however late it is handled. A press made after it takes its
    // tap.
    void aPressMadeAsTheAlertFadesReachesNothingBeneath_data()
    {
        QTest::addColumn<bool>("duringFade");
        QTest::addColumn<int>("taps");
        QTest::newRow("made 40 ms into the fade, handled after it") << true << 0;
        QTest::newRow("made after the fade") << false << 1;
    }
    void aPressMadeAsTheAlertFadesReachesNothingBeneath()
    {
        QFETCH(bool, duringFade);
        QFETCH(int, taps);
        TestApp app;
        app.useRealTime();
        ScreenChanges::setPressTimesAreMadeTimes(true);
        const auto stampsEnd = qScopeGuard([] { ScreenChanges::setPressTimesAreMadeTimes(false); });
        auto *screen = new OneButtonScreen;
        app.setRoot(new NavigationController(screen));
        QVERIFY(app.waitFor([] { return !ScreenChanges::isShowingChange(); }));
        int answers = 0;
        // The answer comes as the alert's picture begins to fade out: the fade stands still there, however loaded the
        // machine, until the second press has been made 40 ms later.
        QList<QPointer<QPropertyAnimation>> fades;
        qint64 fadeBegan = 0;
        auto *alert = AlertController::alertController(QStringLiteral("提示"), QStringLiteral("已提交"));
        alert->addAction(QStringLiteral("好"), AlertAction::Style::Default, [&](const AlertAction &) {
            ++answers;
            fadeBegan = TestApp::pressClockMs();
            for (QPropertyAnimation *fade : app.window()->findChildren<QPropertyAnimation *>()) {
                if (fade->state() == QAbstractAnimation::Running && fade->propertyName() == "opacity") {
                    fade->pause();
                    fades.append(fade);
                }
            }
        });
        screen->presentViewController(alert, true);
        QVERIFY(app.waitFor([] { return !ScreenChanges::isShowingChange(); }));
        auto *ok = app.find<QPushButton>(QStringLiteral("好"));
        QVERIFY(ok);
        const QPoint at = ok->mapTo(app.window(), ok->rect().center());

        app.tapMadeAt(at, TestApp::pressClockMs());
        QCOMPARE(answers, 1);
        QCOMPARE(fades.size(), 1);
        QVERIFY(ScreenChanges::isChanging());   // the alert's picture fades out over the screen
        QCOMPARE(app.alert(), nullptr);
        qint64 made = fadeBegan + 40;
        while (TestApp::pressClockMs() <= made)
            QTest::qWait(5);
        for (QAbstractAnimation *fade : fades)
            if (fade)
                fade->resume();
        QVERIFY(app.waitFor([] { return !ScreenChanges::isShowingChange(); }));
        if (!duringFade)
            made = TestApp::pressClockMs();
        QVERIFY(app.window()->childAt(at));
        app.tapMadeAt(at, made);
        app.processEvents();
        app.screenshot(duringFade ? QStringLiteral("platform-alert-second-press-in-the-fade")
                                  : QStringLiteral("platform-alert-press-after-the-fade"));
        QCOMPARE(screen->taps, taps);
        QCOMPARE(answers, 1);
    }

    // On the real clock: an alert that comes over the blocking spinner takes its taps and keys for as long as it shows,
    // also after a toast shown before it has run out (the HUD, changing as the message goes, stays under the alert).
    // The control row has no toast.
    void anAlertOverTheSpinnerKeepsItsTapsAfterAToast_data()
    {
        QTest::addColumn<bool>("toastFirst");
        QTest::addColumn<bool>("byKey");
        QTest::newRow("a toast, the spinner, an alert; tapped") << true << false;
        QTest::newRow("a toast, the spinner, an alert; Escape") << true << true;
        QTest::newRow("the spinner, an alert; tapped") << false << false;
    }

    void anAlertOverTheSpinnerKeepsItsTapsAfterAToast()
    {
        QFETCH(bool, toastFirst);
        QFETCH(bool, byKey);
        TestApp app;
        app.useRealTime();
        auto *form = new FormScreen;
        app.setRoot(new NavigationController(form));
        app.waitFor([] { return !ScreenChanges::isChanging(); });
        if (toastFirst)
            HUD::showInfo(QStringLiteral("已保存"));
        HUD::lv_show();
        int answers = 0;
        auto *alert = AlertController::alertController(QStringLiteral("提示"), QStringLiteral("是否重试？"));
        alert->addAction(QStringLiteral("取消"), AlertAction::Style::Cancel, [&answers](const AlertAction &) {
            ++answers;
        });
        alert->addAction(QStringLiteral("重试"), AlertAction::Style::Default, nullptr);
        form->presentViewController(alert, true);
        QVERIFY(app.waitFor([] { return !ScreenChanges::isChanging(); }));
        if (toastFirst)
            QVERIFY(app.waitFor([&app] { return app.toast() != QStringLiteral("已保存"); }, 6000));
        QTest::qWait(300);
        QVERIFY(HUD::isSpinning());
        app.screenshot(QStringLiteral("platform-hud-alert-over-the-spinner") + (toastFirst ? QStringLiteral("-after-a-toast") : QString()));
        if (byKey) {
            app.key(Qt::Key_Escape);
        } else {
            auto *cancel = app.find<QPushButton>(QStringLiteral("取消"));
            QVERIFY(cancel);
            app.tapAt(cancel->mapTo(app.window(), cancel->rect().center()));
        }
        QVERIFY(app.waitFor([&answers] { return answers == 1; }, 2000));
        QCOMPARE(app.alert(), nullptr);
        HUD::clear();
    }

    // Escape on a question keeps the person where they were: it answers with the cancel-style action, or with the
    // answer the alert names; an alert whose cancel would change something only closes; one with no answer that
    // changes nothing (an update that must be taken) stays.
    void escapeAnswersWithWhatChangesNothing_data()
    {
        QTest::addColumn<QString>("escape");   // "cancel", "plain", a named title, "close" or "none"
        QTest::addColumn<QString>("answered");
        QTest::addColumn<bool>("stays");
        QTest::newRow("the cancel-style 取消") << QStringLiteral("cancel") << QStringLiteral("取消") << false;
        QTest::newRow("a plain 取消, the alert's one") << QStringLiteral("plain") << QStringLiteral("取消") << false;
        QTest::newRow("再看看, named") << QStringLiteral("再看看") << QStringLiteral("再看看") << false;
        QTest::newRow("only closes") << QStringLiteral("close") << QString() << false;
        QTest::newRow("no answer that changes nothing") << QStringLiteral("none") << QString() << true;
    }

    void escapeAnswersWithWhatChangesNothing()
    {
        QFETCH(QString, escape);
        QFETCH(QString, answered);
        QFETCH(bool, stays);
        TestApp app;
        auto *form = new FormScreen;
        app.setRoot(new NavigationController(form));
        QStringList answers;
        auto *alert = AlertController::alertController(QStringLiteral("提示"), QStringLiteral("还没有保存，确认退出吗？"));
        auto answer = [&answers](const AlertAction &action) { answers << action.title; };
        if (escape == QLatin1String("none")) {
            alert->addAction(QStringLiteral("立即更新"), AlertAction::Style::Default, answer);
        } else {
            alert->addAction(QStringLiteral("退出"), AlertAction::Style::Default, answer);
            const bool cancelStyle = escape == QLatin1String("cancel") || escape == QLatin1String("close");
            alert->addAction(escape == QStringLiteral("再看看") ? QStringLiteral("再看看") : QStringLiteral("取消"),
                             cancelStyle ? AlertAction::Style::Cancel : AlertAction::Style::Default, answer);
        }
        if (escape == QStringLiteral("再看看"))
            alert->setEscapeAction(QStringLiteral("再看看"));
        else if (escape == QLatin1String("close"))
            alert->setEscapeOnlyCloses();
        form->presentViewController(alert, true);
        app.advance(400);
        app.key(Qt::Key_Escape);
        app.advance(400);
        QCOMPARE(answers, answered.isEmpty() ? QStringList() : QStringList{answered});
        QCOMPARE(app.alert() != nullptr, stays);
        app.key(Qt::Key_Escape);   // a second Escape answers nothing more
        app.advance(400);
        QCOMPARE(answers.size(), answered.isEmpty() ? 0 : 1);
    }

    // The blocking spinner stops every press on the screen under it, whatever makes it: a screen reader's, Space or
    // Select on the focused button (given to the button, or to the shown window as the keyboard gives it), a finger's.
    // The screen keeps its look meanwhile: nothing under the spinner is disabled. Once the spinner has gone, the same
    // press acts.
    void theBlockingSpinnerStopsEveryPress_data()
    {
        QTest::addColumn<QString>("press");
        QTest::newRow("a screen reader's press") << QStringLiteral("reader");
        QTest::newRow("a screen reader's press on a tapped row") << QStringLiteral("reader row");
        QTest::newRow("Space on the focused button") << QStringLiteral("space");
        QTest::newRow("Select on the focused button") << QStringLiteral("select");
        QTest::newRow("Space through the shown window") << QStringLiteral("window space");
        QTest::newRow("a tap") << QStringLiteral("tap");
    }

    void theBlockingSpinnerStopsEveryPress()
    {
        QFETCH(QString, press);
        TestApp app;
        auto *form = new FormScreen;
        app.setRoot(new NavigationController(form));
        auto *button = app.find<QPushButton>(QStringLiteral("提交"));
        QVERIFY(button);
        form->tapped->setGeometry(0, form->view()->height() - 50, form->view()->width(), 44);
        app.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(app.window()));
        button->setFocus(Qt::OtherFocusReason);
        QVERIFY(button->hasFocus());
        auto pressIt = [&] {
            if (press == QLatin1String("reader")) {
                QVERIFY(app.readerPress(button));
            } else if (press == QLatin1String("reader row")) {
                app.readerPress(form->tapped);   // offers no press while blocked
            } else if (press == QLatin1String("space")) {
                QTest::keyClick(button, Qt::Key_Space);
            } else if (press == QLatin1String("select")) {
                QTest::keyClick(button, Qt::Key_Select);
            } else if (press == QLatin1String("window space")) {
                QTest::keyClick(app.window()->windowHandle(), Qt::Key_Space);
            } else {
                app.tapAt(button->mapTo(app.window(), QPoint(4, button->height() / 2)));
            }
            app.advance(300);
        };

        HUD::lv_show();
        app.advance(200);
        QVERIFY(HUD::isSpinning());
        pressIt();
        QCOMPARE(form->taps, 0);
        QVERIFY2(button->isEnabled() && form->field->isEnabled(), "the screen under the spinner keeps its look");
        QVERIFY(!ModalCovers::isCovered(button));
        QVERIFY(PressBlocks::isBlocked(button));
        QVERIFY2(button->hasFocus(), "the focus stays where it was");
        if (press == QLatin1String("reader"))
            app.screenshot(QStringLiteral("platform-hud-blocking-spinner"));

        HUD::dismiss();
        app.processEvents();
        QVERIFY(!PressBlocks::isBlocked(button));
        pressIt();
        QCOMPARE(form->taps, 1);
    }

    // A screen reader edits no field under the blocking spinner, as typing does not; once it has gone, it does.
    void aScreenReaderEditsNothingUnderTheSpinner()
    {
        TestApp app;
        auto *form = new FormScreen;
        app.setRoot(new NavigationController(form));
        auto *field = new TextField(form->view());
        field->setGeometry(10, form->view()->height() - 100, 200, 40);
        field->show();
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(field);
        QVERIFY(reader && reader->editableTextInterface());
        HUD::lv_show();
        app.advance(200);
        reader->setText(QAccessible::Value, QStringLiteral("13800138000"));
        reader->editableTextInterface()->insertText(0, QStringLiteral("abc"));
        QCOMPARE(field->text(), QString());
        HUD::dismiss();
        app.processEvents();
        reader->setText(QAccessible::Value, QStringLiteral("13800138000"));
        QCOMPARE(field->text(), QStringLiteral("13800138000"));
    }

    // While a screen slides in, the window takes no press, a screen reader's no more than a finger's: a second press
    // would land on the screen coming or the one going. Once it holds still, the same presses reach their controls.
    void noReaderPressWhileTheScreenChanges()
    {
        TestApp app;
        app.useRealTime();
        auto *navigation = new NavigationController(new FormScreen);
        app.setRoot(navigation);
        QVERIFY(QTest::qWaitForWindowExposed(app.window()));
        QVERIFY(app.waitFor([] { return !ScreenChanges::isChanging(); }));
        auto *next = new FormScreen;
        navigation->pushViewController(next, true);
        QVERIFY(ScreenChanges::isChanging());
        next->tapped->setGeometry(0, next->view()->height() - 50, next->view()->width(), 44);
        auto *button = next->view()->findChild<QPushButton *>();
        QVERIFY(button);
        // Both pressed at once, while the slide is under way.
        for (QWidget *pressed : {static_cast<QWidget *>(button), next->tapped}) {
            QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(pressed);
            if (reader && reader->actionInterface())
                reader->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        }
        QTest::qWait(300);
        QCOMPARE(next->taps, 0);
        QVERIFY(app.waitFor([] { return !ScreenChanges::isChanging(); }));
        QVERIFY(app.readerPress(button));
        QVERIFY(app.readerPress(next->tapped));
        QVERIFY(app.waitFor([&] { return next->taps == 2; }));
    }

    // The blocking spinner is the screen's that put it up: when that screen goes while it spins (popped by the code
    // of its own, the session over), the spinner goes with it and the screen that comes back takes every press. A
    // spinner of the screen coming in is that screen's.
    void theBlockingSpinnerGoesWithItsScreen()
    {
        TestApp app;
        auto *below = new FormScreen;
        auto *navigation = new NavigationController(below);
        app.setRoot(navigation);
        auto *top = new FormScreen;
        navigation->pushViewController(top, false);
        app.processEvents();
        HUD::lv_show();
        app.advance(200);
        QVERIFY(HUD::isSpinning());
        navigation->popViewController(false);
        app.advance(200);
        QVERIFY2(!HUD::isSpinning(), "the spinner went with its screen");
        QVERIFY(!HUD::isVisible());
        auto *button = app.find<QPushButton>(QStringLiteral("提交"));
        QVERIFY(button && below->view()->isAncestorOf(button));
        QVERIFY(!PressBlocks::isBlocked(button));
        QVERIFY(app.readerPress(button));
        QVERIFY(app.tap(button));
        QCOMPARE(below->taps, 2);

        // Put up by the screen being pushed, as it loads: it stays over that screen.
        auto *next = new HookScreen;
        next->onLoad = [] { HUD::lv_show(); };
        navigation->pushViewController(next, false);
        app.advance(200);
        QVERIFY(HUD::isSpinning());
        QVERIFY(PressBlocks::isBlocked(next->view()));
        HUD::dismiss();
    }

    // A blocking spinner put up for a screen below the one on top (asked to reload by the screen leaving for it) is
    // that screen's: it stays while the screen over it goes and until its reply dismisses it, and it goes with its
    // own screen, however that screen goes. One put up for the screen on top goes with that screen, as before.
    void theBlockingSpinnerOfAScreenBelowStaysUntilItsReply_data()
    {
        QTest::addColumn<bool>("forBelow");    // put up for the screen below, else for the one on top
        QTest::addColumn<bool>("popFirst");    // the screen on top leaves first, the screen below comes back
        QTest::addColumn<QString>("then");
        QTest::newRow("its reply comes") << true << true << QStringLiteral("dismiss");
        QTest::newRow("its screen is popped in turn") << true << true << QStringLiteral("pop");
        QTest::newRow("the session ends") << true << true << QStringLiteral("new root");
        QTest::newRow("its screen leaves the stack under another") << true << false << QStringLiteral("reset");
        QTest::newRow("control: the screen on top's goes with its pop") << false << true << QString();
    }

    void theBlockingSpinnerOfAScreenBelowStaysUntilItsReply()
    {
        QFETCH(bool, forBelow);
        QFETCH(bool, popFirst);
        QFETCH(QString, then);
        TestApp app;
        auto *root = new FormScreen;
        auto *navigation = new NavigationController(root);
        app.setRoot(navigation);
        auto *waiting = new FormScreen;
        navigation->pushViewController(waiting, false);
        auto *leaving = new FormScreen;
        navigation->pushViewController(leaving, false);
        app.advance(400);

        if (forBelow)
            HUD::lv_show(waiting);
        else
            HUD::lv_show();
        app.advance(200);
        QVERIFY(HUD::isSpinning());
        if (popFirst) {
            navigation->popViewController(true);
            app.advance(600);
            QCOMPARE(navigation->topViewController(), waiting);
        }
        if (forBelow && popFirst) {
            QVERIFY2(HUD::isSpinning(), "the spinner stays over the screen that waits");
            auto *button = waiting->view()->findChild<QPushButton *>();
            QVERIFY(PressBlocks::isBlocked(button));
            app.tapAt(button->mapTo(app.window(), QPoint(4, button->height() / 2)));
            app.advance(300);
            QCOMPARE(waiting->taps, 0);
            app.screenshot(QStringLiteral("platform-hud-spinner-of-the-screen-below"));
        }

        FormScreen *after = waiting;
        if (then == QLatin1String("dismiss")) {
            HUD::dismiss();
        } else if (then == QLatin1String("pop")) {
            navigation->popViewController(true);
            after = root;
        } else if (then == QLatin1String("new root")) {
            after = new FormScreen;
            app.setRoot(new NavigationController(after));
        } else if (then == QLatin1String("reset")) {
            navigation->setViewControllers({root, leaving}, false);
            after = leaving;
        }
        app.advance(600);
        app.processEvents();   // a screen that left the stack is freed, and its block with it
        QVERIFY2(!HUD::isSpinning(), "the spinner has ended");
        QVERIFY(!HUD::isVisible());
        auto *button = after->view()->findChild<QPushButton *>();
        QVERIFY(button && !PressBlocks::isBlocked(button));
        QVERIFY(app.tap(button));
        QCOMPARE(after->taps, 1);
    }

    // A control the screen had disabled itself stays disabled once an alert over it has gone.
    void anAlertLeavesADisabledControlDisabled()
    {
        TestApp app;
        auto *form = new FormScreen;
        app.setRoot(new NavigationController(form));
        auto *button = app.find<QPushButton>(QStringLiteral("提交"));
        QVERIFY(button);
        button->setEnabled(false);
        auto *alert = AlertController::alertController(QStringLiteral("提示"), QStringLiteral("确认提交？"));
        alert->addAction(QStringLiteral("好"), AlertAction::Style::Cancel, nullptr);
        form->presentViewController(alert, false);
        QVERIFY(app.tap(QStringLiteral("好")));
        app.advance(400);
        QCOMPARE(app.alert(), nullptr);
        QVERIFY(!button->isEnabled());
        QVERIFY(app.find<QLineEdit>(QStringLiteral("请输入手机号"))->isEnabled());
    }

    // An alert belongs to the screen that put it up: when that screen leaves the stack by another way than the
    // alert's own buttons, the alert goes with it, its actions never run, and the screen below takes taps.
    void anAlertGoesWithTheScreenThatPutItUp()
    {
        TestApp app;
        auto *below = new FormScreen;
        auto *navigation = new NavigationController(below);
        app.setRoot(navigation);
        auto *top = new FormScreen;
        navigation->pushViewController(top, false);
        app.advance(400);
        int ran = 0;
        auto *alert = AlertController::alertController(QStringLiteral("提示"), QStringLiteral("确认退出吗？"));
        alert->addAction(QStringLiteral("退出"), AlertAction::Style::Default, [&](const AlertAction &) { ++ran; });
        top->presentViewController(alert, true);
        app.advance(400);
        QCOMPARE(app.alert(), alert);

        navigation->popViewController(true);
        app.advance(600);
        QCOMPARE(app.alert(), nullptr);
        QCOMPARE(ran, 0);
        QCOMPARE(navigation->topViewController(), below);
        QVERIFY(app.tap(QStringLiteral("提交")));
        QCOMPARE(below->taps, 1);

        // What the navigation's root presents stays while the screens in the stack change.
        auto *own = AlertController::alertController(QStringLiteral("提示"), QStringLiteral("发现新版本"));
        own->addAction(QStringLiteral("好"), AlertAction::Style::Cancel, nullptr);
        navigation->presentViewController(own, false);
        navigation->pushViewController(new FormScreen, false);
        app.advance(600);
        QCOMPARE(app.alert(), own);
    }

    void typingLatinAndChinese()
    {
        TestApp app;
        auto *form = new FormScreen;
        app.setRoot(new NavigationController(form));
        auto *field = app.find<QLineEdit>("请输入手机号");
        QVERIFY(field);
        app.type(field, QStringLiteral("138摄影师00"));
        QCOMPARE(field->text(), QStringLiteral("138摄影师00"));
        QCOMPARE(field->accessibleName().isEmpty() ? field->placeholderText() : field->accessibleName(),
                 QStringLiteral("请输入手机号"));
    }
};

QTEST_MAIN(TestHudAlert)
#include "tst_hud_alert.moc"
