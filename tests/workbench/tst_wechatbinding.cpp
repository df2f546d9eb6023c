// The WeChat service binding: the bind screen's QR code, paragraphs and WeChat-only share, and the notice switches
// with their loading, closing and the changes the server does not take.
#include "frame/LVAnchorStatistics.h"
#include "frame/QORDescriptionView.h"
#include "frame/QORNotifTipView.h"
#include "frame/TKNavigationController.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/image.h"
#include "platform/imageview.h"
#include "platform/share.h"
#include "platform/switch.h"
#include "workbench/LVNotifViewController.h"
#include "workbench/LVShareQRCodeViewController.h"
#include "works/library/QORShareView.h"
#include "workbenchfixture.h"

#include <QJsonArray>

using namespace workbenchfixture;

namespace {

const QString kQR = QStringLiteral("api/p/wechat/getTmpQRUrl");
const QString kDetails = QStringLiteral("api/p/user/details");
const QString kModify = QStringLiteral("api/p/user/modify");

// A screen under the one tested, so that a pop has somewhere to go.
template <typename T>
T *pushOnStack(TestApp &app, TKNavigationController **stack = nullptr)
{
    auto *under = new ViewController;
    under->setTitle(QStringLiteral("设置"));
    auto *navigation = new TKNavigationController(under);
    app.setRoot(navigation);
    app.processEvents();
    auto *screen = new T;
    navigation->pushViewController(screen, false);
    app.processEvents();
    if (stack)
        *stack = navigation;
    return screen;
}

// The account holds these notices (appointments on, orders off), and the screen's read of them waits until the test
// releases it.
void holdTheRead(TestApp &app, bool pay)
{
    const QJsonObject settings{{"wx_notice_reserve", true}, {"wx_notice_pay", pay}, {"wx_notice_order", false}};
    app.server().store().updateAccount(me, settings);
    StandinReply read = StandinReply::success(settings);
    read.held = true;
    app.server().queueReply(kDetails, read);
}

} // namespace

class TestWechatBinding : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        HUD::clear();
        ShareClient::_reset();
    }

    void bindScreen()
    {
        TestApp app;
        signIn();
        auto *screen = pushOnStack<LVShareQRCodeViewController>(app);
        QCOMPARE(screen->title(), QStringLiteral("绑定微信"));
        QVERIFY(app.waitFor([&] { return screen->QRCodeImageView()->hasImage(); }));
        QCOMPARE(app.requestsTo(kQR).size(), 1);
        QCOMPARE(app.requestsTo(kQR).first().json.toObject().value("sceneId").toString(), QStringLiteral("10001"));
        QVERIFY(!screen->activityIndicatorView()->isAnimating());
        // Characters 11 to 28 of the first paragraph are bold, the rest is not.
        QORParagraphLabel *line1 = screen->line1();
        QVERIFY(line1->text().size() >= 29);
        QVERIFY(!line1->fontAt(10).bold());
        QVERIFY(line1->fontAt(11).bold());
        QVERIFY(line1->fontAt(28).bold());
        QVERIFY(!line1->fontAt(29).bold());
        QCOMPARE(line1->fontAt(11).pixelSize(), 14);
        for (QORParagraphLabel *line : {screen->line1(), screen->line2(), screen->line3()})
            QCOMPARE(line->lineSpacing(), 5.0);
        auto *share = app.find<QPushButton>(QStringLiteral("分享"));
        QVERIFY(share);
        QCOMPARE(share->text(), Fonts::glyph(LVShareQRCodeViewController::shareGlyph));
        app.screenshot(QStringLiteral("wechat_binding"));
    }

    void boldRangeFitsTheText_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("boldLength");
        QTest::newRow("long enough") << 40 << 18;
        QTest::newRow("exactly 29") << 29 << 18;
        QTest::newRow("20 characters") << 20 << 9;
        QTest::newRow("shorter than the start") << 5 << 0;
        QTest::newRow("empty") << 0 << 0;
    }
    void boldRangeFitsTheText()
    {
        QFETCH(int, length);
        QFETCH(int, boldLength);
        const auto [start, bold] = LVShareQRCodeViewController::boldRange(length);
        QCOMPARE(start, 11);
        QCOMPARE(bold, boldLength);
    }

    // A failed QR code leaves the picture empty with a toast; sharing still works, to WeChat only.
    void qrFailureStillShares_data()
    {
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<QString>("toast");
        QTest::newRow("network") << true << "网络不给力";
        QTest::newRow("refused") << false << "二维码生成失败";
    }
    void qrFailureStillShares()
    {
        QFETCH(bool, dropped);
        QFETCH(QString, toast);
        TestApp app;
        signIn();
        app.server().queueReply(kQR, dropped ? StandinReply::dropped() : StandinReply::failure("二维码生成失败"));
        auto *screen = pushOnStack<LVShareQRCodeViewController>(app);
        QVERIFY(app.waitFor([&] { return app.toast() == toast; }));
        QVERIFY(!screen->QRCodeImageView()->hasImage());
        QVERIFY(!screen->activityIndicatorView()->isAnimating());
        QVERIFY(app.tap(QStringLiteral("分享")));
        auto *sheet = app.window()->findChild<QORShareView *>();
        QVERIFY(sheet);
        QVERIFY(sheet->hideBindlingButton() && sheet->hideSharePlatformExceptedWechat());
        QVERIFY(!app.find(QStringLiteral("QQ空间")));
        QVERIFY(!app.find(QStringLiteral("绑定微信服务")));
        QVERIFY(sheet->platformButton(QORShareView::WechatSession));
        QVERIFY(sheet->platformButton(QORShareView::WechatTimeline));
        if (!dropped)
            app.screenshot(QStringLiteral("wechat_binding_share_sheet"));
        QVERIFY(app.tap(QStringLiteral("朋友圈")));
        QVERIFY(app.waitFor([&] { return ShareClient::shared().posts().size() == 1; }));
        const ShareClient::Post post = ShareClient::shared().posts().first();
        QCOMPARE(post.platform, QStringLiteral("wxtimeline"));
        QCOMPARE(post.title, QStringLiteral("LumvanePhotographer-摄影师端"));
        QCOMPARE(post.description, QStringLiteral("绑定微信服务，随时随地查看摄影师个人主页"));
        QCOMPARE(post.link, app.server().baseUrl().toString() + QStringLiteral("bindWechat?id=10001"));
        QCOMPARE(post.image, Image::named(QStringLiteral("appIcon.png")).toImage());
        QVERIFY(app.waitFor([&] { return reportedCodes(app).contains(QStringLiteral("11001")); }));
        for (const auto &request : app.server().requests())
            QVERIFY2(!request.path.startsWith(QStringLiteral("api/statistics/user/")), qPrintable(request.path));
    }

    void switchesShowTheAccount()
    {
        TestApp app;
        signIn();
        app.server().store().updateAccount(me, {{"wx_notice_reserve", true}, {"wx_notice_pay", false},
                                                {"wx_notice_order", 1}});
        auto *screen = pushOnStack<LVNotifViewController>(app);
        QVERIFY(app.waitFor([&] { return !screen->dataDict().isEmpty(); }));
        QCOMPARE(app.requestsTo(kDetails).first().json[QStringLiteral("onlyFields")].toArray(),
                 (QJsonArray{"wx_notice_reserve", "wx_notice_pay", "wx_notice_order"}));
        QVERIFY(screen->appointmentSwitch()->isOn());
        QVERIFY(!screen->paymentSwitch()->isOn());
        QVERIFY(screen->orderSwitch()->isOn());
        QCOMPARE(screen->paymentSwitch()->onTintColor(), QColor(246, 98, 72));
        QCOMPARE(screen->paymentSwitch()->scale(), 0.8);
        app.screenshot(QStringLiteral("wechat_notice_switches"));
        // The bind row opens the popup.
        QVERIFY(app.tap(QStringLiteral("绑定微信服务号")));
        QVERIFY(app.waitFor([&] { return app.window()->findChild<QORNotifTipView *>() != nullptr; }));
    }

    // Settings that cannot be read close the screen 1.5 s after the toast; a dead network only toasts.
    void unreadableSettings_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("closes");
        QTest::newRow("a key missing") << "missing" << "数据获取失败,请稍后再试" << true;
        QTest::newRow("refused") << "refused" << "请先登录" << true;
        QTest::newRow("network") << "dropped" << "网络不给力" << false;
    }
    void unreadableSettings()
    {
        QFETCH(QString, reply);
        QFETCH(QString, toast);
        QFETCH(bool, closes);
        TestApp app;
        signIn();
        if (reply == "missing")
            app.server().queueReply(kDetails, StandinReply::success(QJsonObject{{"wx_notice_reserve", true},
                                                                                {"wx_notice_pay", true}}));
        else if (reply == "refused")
            app.server().queueReply(kDetails, StandinReply::failure("请先登录"));
        else
            app.server().queueReply(kDetails, StandinReply::dropped());
        TKNavigationController *stack = nullptr;
        auto *screen = pushOnStack<LVNotifViewController>(app, &stack);
        QVERIFY(app.waitFor([&] { return app.toast() == toast; }));
        app.advance(1400);
        QCOMPARE(stack->topViewController(), screen);
        app.advance(200);
        app.processEvents();
        QCOMPARE(stack->viewControllers().size(), closes ? 1 : 2);
    }

    // A pop due after its screen has been covered leaves the stack alone, and dies with the screen.
    void latePopOnlyOnTop()
    {
        TestApp app;
        signIn();
        app.server().queueReply(kDetails, StandinReply::failure("请先登录"));
        TKNavigationController *stack = nullptr;
        auto *screen = pushOnStack<LVNotifViewController>(app, &stack);
        QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("请先登录"); }));
        auto *cover = new ViewController;
        stack->pushViewController(cover, false);
        app.advance(1600);
        app.processEvents();
        QCOMPARE(stack->topViewController(), cover);
        QCOMPARE(stack->viewControllers().size(), 3);
        Q_UNUSED(screen);
    }

    void turningPaymentsOffSendsOneKey()
    {
        TestApp app;
        signIn();
        auto *screen = pushOnStack<LVNotifViewController>(app);
        QVERIFY(app.waitFor([&] { return screen->paymentSwitch()->isOn(); }));
        QVERIFY(app.tap(screen->paymentSwitch()));
        QVERIFY(app.waitFor([&] { return app.requestsTo(kModify).size() == 1; }));
        QCOMPARE(app.requestsTo(kModify).first().json, QJsonValue(QJsonObject{{"wx_notice_pay", false}}));
        QVERIFY(app.waitFor([&] { return screen->dataDict().value("wx_notice_pay") == QJsonValue(false); }));
        QVERIFY(!screen->paymentSwitch()->isOn());
        QCOMPARE(app.server().store().accountById(me).value("wx_notice_pay"), QJsonValue(false));
    }

    // The switches can be changed before the settings have come; a read answered after a change leaves that switch
    // showing what was last sent, and the others show what the read found.
    void aLateReadLeavesTheChangedSwitch_data()
    {
        QTest::addColumn<bool>("readPay");     // what the read found for payments, before the change
        QTest::addColumn<int>("taps");         // taps on the payment switch before the read answers
        QTest::addColumn<bool>("changeHeld");  // the change's reply waits with the read's
        QTest::addColumn<QString>("shot");
        QTest::newRow("turned on and taken, then the read (off) comes")
            << false << 1 << false << "wechat_notice_switches_late_read_on";
        QTest::newRow("turned on, the read (off) comes with the change's reply")
            << false << 1 << true << "wechat_notice_switches_late_read_on_unanswered";
        QTest::newRow("turned on and off again, then the read (on) comes")
            << true << 2 << false << "wechat_notice_switches_late_read_off";
    }
    void aLateReadLeavesTheChangedSwitch()
    {
        QFETCH(bool, readPay);
        QFETCH(int, taps);
        QFETCH(bool, changeHeld);
        QFETCH(QString, shot);
        TestApp app;
        signIn();
        holdTheRead(app, readPay);
        if (changeHeld) {
            StandinReply change = StandinReply::success(QJsonValue());
            change.held = true;
            app.server().queueReply(kModify, change);
        }
        auto *screen = pushOnStack<LVNotifViewController>(app);
        QVERIFY(app.waitFor([&] { return app.requestsTo(kDetails).size() == 1; }));
        for (int tap = 1; tap <= taps; ++tap) {
            QVERIFY(app.tap(screen->paymentSwitch()));
            QVERIFY(app.waitFor([&] { return app.requestsTo(kModify).size() == tap; }));
        }
        const bool sent = taps % 2 == 1;
        QCOMPARE(screen->paymentSwitch()->isOn(), sent);
        QCOMPARE(app.server().lastRequestTo(kModify).json, QJsonValue(QJsonObject{{"wx_notice_pay", sent}}));
        if (!changeHeld)
            QVERIFY(app.waitFor([&] { return app.server().store().accountById(me).value("wx_notice_pay") == sent; }));

        app.server().releaseHeldReplies();
        QVERIFY(app.waitFor([&] { return screen->appointmentSwitch()->isOn(); }));
        app.advance(400);
        QCOMPARE(screen->paymentSwitch()->isOn(), sent);
        QVERIFY(!screen->orderSwitch()->isOn());
        QCOMPARE(app.requestsTo(kModify).size(), taps);
        app.screenshot(shot);
    }

    // A change the server did not take is no change: the read that comes after it sets that switch as it sets the
    // others, to what the account holds; and a refusal that comes after the read turns the switch to what the read
    // found.
    void aRefusedChangeLeavesTheSwitchToTheRead_data()
    {
        QTest::addColumn<bool>("held");        // what the account holds for payments
        QTest::addColumn<bool>("dropped");     // the change is lost to the network rather than refused
        QTest::addColumn<bool>("readFirst");   // the read comes while the change is unanswered
        QTest::newRow("the account holds on, the change is refused, then the read") << true << false << false;
        QTest::newRow("the account holds on, the change is lost, then the read") << true << true << false;
        QTest::newRow("the account holds off, the change is refused, then the read") << false << false << false;
        QTest::newRow("the account holds on, the read, then the change is refused") << true << false << true;
        QTest::newRow("the account holds off, the read, then the change is refused") << false << false << true;
    }
    void aRefusedChangeLeavesTheSwitchToTheRead()
    {
        QFETCH(bool, held);
        QFETCH(bool, dropped);
        QFETCH(bool, readFirst);
        TestApp app;
        signIn();
        holdTheRead(app, held);
        StandinReply refusal = dropped ? StandinReply::dropped() : StandinReply::failure("修改失败，请重试");
        refusal.held = readFirst;
        app.server().queueReply(kModify, refusal);
        const QString toast = dropped ? QStringLiteral("网络不给力") : QStringLiteral("修改失败，请重试");
        auto *screen = pushOnStack<LVNotifViewController>(app);
        QVERIFY(app.waitFor([&] { return app.requestsTo(kDetails).size() == 1; }));
        QVERIFY(!screen->paymentSwitch()->isOn());   // nothing has come yet
        QVERIFY(app.tap(screen->paymentSwitch()));
        QVERIFY(app.waitFor([&] { return app.requestsTo(kModify).size() == 1; }));
        if (readFirst) {
            app.server().releaseHeldRepliesTo(kDetails);
            QVERIFY(app.waitFor([&] { return screen->appointmentSwitch()->isOn(); }));
            app.advance(400);
            QVERIFY(screen->paymentSwitch()->isOn());   // the change is unanswered: the switch shows what was sent
            app.server().releaseHeldRepliesTo(kModify);
            QVERIFY(app.waitFor([&] { return app.toast() == toast; }));
        } else {
            QVERIFY(app.waitFor([&] { return app.toast() == toast; }));
            QVERIFY(app.waitFor([&] { return !screen->paymentSwitch()->isOn(); }));
            app.server().releaseHeldReplies();
            QVERIFY(app.waitFor([&] { return screen->appointmentSwitch()->isOn(); }));
        }
        app.advance(400);
        QCOMPARE(screen->paymentSwitch()->isOn(), held);
        QCOMPARE(app.server().store().accountById(me).value("wx_notice_pay"), QJsonValue(held));
        QCOMPARE(app.requestsTo(kModify).size(), 1);
        app.screenshot(QStringLiteral("wechat_notice_switches_%1_%2%3")
                           .arg(dropped ? QStringLiteral("lost") : QStringLiteral("refused"),
                                readFirst ? QStringLiteral("after_the_read_") : QStringLiteral("then_read_"),
                                held ? QStringLiteral("on") : QStringLiteral("off")));
    }

    // Two changes of the payment switch before the settings have come (on, then off), answered in either order: the
    // switch ends showing what the account holds, whichever of the two the server took, and the read that comes last
    // leaves a change the server took.
    void twoChangesEndAsTheServerAnsweredThem_data()
    {
        QTest::addColumn<bool>("firstTaken");
        QTest::addColumn<bool>("secondTaken");
        QTest::addColumn<bool>("inOrder");   // the first is answered first
        QTest::addColumn<bool>("shown");
        for (const bool inOrder : {true, false}) {
            const char *order = inOrder ? "answered in order" : "the second answered first";
            QTest::addRow("both refused, %s", order) << false << false << inOrder << false;
            QTest::addRow("the first taken, the second refused, %s", order) << true << false << inOrder << true;
            QTest::addRow("the first refused, the second taken, %s", order) << false << true << inOrder << false;
            QTest::addRow("both taken, %s", order) << true << true << inOrder << false;
        }
    }
    void twoChangesEndAsTheServerAnsweredThem()
    {
        QFETCH(bool, firstTaken);
        QFETCH(bool, secondTaken);
        QFETCH(bool, inOrder);
        QFETCH(bool, shown);
        TestApp app;
        signIn();
        holdTheRead(app, false);
        const QJsonObject on{{"wx_notice_pay", true}};
        const QJsonObject off{{"wx_notice_pay", false}};
        auto answer = [](bool taken) {
            StandinReply reply = taken ? StandinReply::success(QJsonValue()) : StandinReply::failure("修改失败，请重试");
            reply.held = true;
            return reply;
        };
        app.server().queueReply(kModify, answer(firstTaken), on);
        app.server().queueReply(kModify, answer(secondTaken), off);
        auto *screen = pushOnStack<LVNotifViewController>(app);
        QVERIFY(app.waitFor([&] { return app.requestsTo(kDetails).size() == 1; }));
        QVERIFY(app.tap(screen->paymentSwitch()));
        QVERIFY(app.waitFor([&] { return app.requestsTo(kModify).size() == 1; }));
        QVERIFY(screen->paymentSwitch()->isOn());
        QVERIFY(app.tap(screen->paymentSwitch()));
        QVERIFY(app.waitFor([&] { return app.requestsTo(kModify).size() == 2; }));
        QVERIFY(!screen->paymentSwitch()->isOn());
        // One change answered, then the other: a refusal is told, a change taken is held.
        // One change answered, then the other: a refusal is told, a change taken is held. The first change taken after
        // the second was shows nothing: its answer is given time to come, and must undo nothing.
        bool secondTakenCame = false;
        auto answered = [&](const QJsonObject &change, bool taken) {
            app.server().releaseHeldRepliesTo(kModify, change);
            const QJsonValue value = change.value("wx_notice_pay");
            bool came = false;
            if (!taken)
                came = app.waitFor([&] { return app.toast() == QStringLiteral("修改失败，请重试"); });
            else if (value.toBool() && secondTakenCame)
                came = !app.waitFor([&] { return screen->dataDict().value("wx_notice_pay") == value; }, 1500);
            else
                came = app.waitFor([&] { return screen->dataDict().value("wx_notice_pay") == value; });
            secondTakenCame = secondTakenCame || (taken && !value.toBool());
            app.advance(400);
            HUD::clear();
            return came;
        };
        if (inOrder) {
            QVERIFY(answered(on, firstTaken));
            QVERIFY(answered(off, secondTaken));
        } else {
            QVERIFY(answered(off, secondTaken));
            QVERIFY(answered(on, firstTaken));
        }
        QCOMPARE(screen->paymentSwitch()->isOn(), shown);

        app.server().releaseHeldReplies();
        QVERIFY(app.waitFor([&] { return screen->appointmentSwitch()->isOn(); }));
        app.advance(400);
        QCOMPARE(screen->paymentSwitch()->isOn(), shown);
        QCOMPARE(screen->dataDict().value("wx_notice_pay"), QJsonValue(shown));
        QCOMPARE(app.requestsTo(kModify).size(), 2);
        app.screenshot(QStringLiteral("wechat_notice_switches_two_changes_%1").arg(QString::fromLatin1(QTest::currentDataTag()))
                           .replace(QLatin1Char(' '), QLatin1Char('_')).remove(QLatin1Char(',')));
    }

    // A change the server does not take is told and turned back.
    void failedChangeTurnsBack_data()
    {
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused") << false << "修改失败，请重试";
        QTest::newRow("network") << true << "网络不给力";
    }
    void failedChangeTurnsBack()
    {
        QFETCH(bool, dropped);
        QFETCH(QString, toast);
        TestApp app;
        signIn();
        auto *screen = pushOnStack<LVNotifViewController>(app);
        QVERIFY(app.waitFor([&] { return screen->appointmentSwitch()->isOn(); }));
        app.server().queueReply(kModify, dropped ? StandinReply::dropped() : StandinReply::failure("修改失败，请重试"));
        // The switch turns off at the tap and back on with the reply, which may come within the tap's own events.
        QList<bool> states;
        connect(screen->appointmentSwitch(), &Switch::valueChanged, this, [&states](bool on) { states.append(on); });
        QVERIFY(app.tap(screen->appointmentSwitch()));
        QVERIFY(app.waitFor([&] { return app.toast() == toast; }));
        QCOMPARE(states.value(0, true), false);
        QVERIFY(screen->appointmentSwitch()->isOn());
        QCOMPARE(screen->dataDict().value("wx_notice_reserve"), QJsonValue(true));
    }
};

QTEST_MAIN(TestWechatBinding)
#include "tst_wechatbinding.moc"
