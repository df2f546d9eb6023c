// The sign-in landing, identity choice, sign-in, registration with the SMS countdown, password recovery and the
// password change, driven as a user would against the stand-in server.
#include "api/QORHTTPSessionManager.h"
#include "frame/LVGlobalHelper.h"
#include "frame/LVSignInIdentifyView.h"
#include "frame/LVSignInSupport.h"
#include "frame/LVUserSession.h"
#include "frame/QORHomeViewController.h"
#include "frame/QORResetPasswordController.h"
#include "frame/QORSignInViewController.h"
#include "frame/QORSignUpViewController.h"
#include "platform/crashreporter.h"
#include "platform/hud.h"
#include "platform/navigationcontroller.h"
#include "platform/notificationcenter.h"
#include "platform/reachability.h"
#include "platform/storyboard.h"
#include "platform/textfield.h"
#include "platform/userdefaults.h"
#include "platform/webview.h"
#include "platform/window.h"
#include "badreplies.h"
#include "testapp.h"

#include <QApplication>
#include <QJsonObject>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>

namespace {

// Drives the sign-in screens as a person would, and checks what each step sends and shows. Fixture
// builds a TestApp with a home screen in a navigation stack; LVUserSession::signIn presents the
// landing over it. Taps then lead on to the sign-in, the identity overlay, registration and
// recovery, whose fields are filled and whose requests the app's server records and answers. Each
// test reads back the requests, the toasts and alerts, LVUserSession's stored record and the
// controller on top. Most tests move the app's own clock with advance; those that build Fixture
// with realTime true hold or step the screen-change animations and check where typed keys land
// while a screen slides.
const QString kDemoPhone = QStringLiteral("13800138000");
const QString kDemoPassword = QStringLiteral("123456");
// A successful sign-in leaves this token in the stored record. Tests compare the record, the crash
// client's entry and the session manager's header against it.
const QString kDemoToken = QStringLiteral("3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01");

// A plain screen under the landing, as the tab bar would be.
class PlainScreen : public ViewController
{
    Q_OBJECT
public:
    using ViewController::ViewController;
};

// Members initialise in declaration order, so the app exists before the screen and the navigation
// stack built from it. The constructor installs the stack as the root and starts counting sign-in
// notifications.
struct Fixture
{
    // Declared first, so it is constructed before the widgets below and destroyed after them.
    TestApp app;
    PlainScreen *screen = new PlainScreen;
    NavigationController *nav = new NavigationController(screen);
    // Incremented by the observer added in the constructor. Tests compare it with 0 or 1 to prove
    // that a sign-in was announced exactly once, or not at all.
    int signInSuccessCount = 0;
    // A plain object that serves only as the observer's identity in the notification center.
    QObject observer;

    // The default is a 375×667 window on the app's own clock. realTime switches to the real clock
    // for the tests that type while a screen slides.
    explicit Fixture(const QSize &screenSize = QSize(375, 667), bool realTime = false)
        : app(screenSize)
    {
        if (realTime)
            app.useRealTime();
        // Forces the network to count as reachable, so screens send their requests.
        // unreachableNetworkWarnsWithoutSending overrides it with false.
        Reachability::setOverride(true);
        // The agreement page test loads its page in a WebView with this backend.
        WebView::setDefaultBackend(WebView::Backend::Light);
        // The crash client keeps user data between tests. Resetting it means a test sees only what
        // its own sign-in wrote.
        CrashReporter::_reset();
        screen->setTitle(QStringLiteral("首页"));
        app.setRoot(nav);
        // Counts every "signInSuccess" notification posted while the fixture lives.
        NotificationCenter::defaultCenter().addObserver(&observer, QStringLiteral("signInSuccess"),
                                                        [this](const Notification &) { ++signInSuccessCount; });
    }
    // Clears the override, so a test that sets false does not carry it into the next test.
    ~Fixture() { Reachability::setOverride(std::nullopt); }

    // Null whenever something other than the landing is on top.
    QORHomeViewController *landing() const { return qobject_cast<QORHomeViewController *>(app.topViewController()); }
    template<typename T>
    T *top() const
    {
        return qobject_cast<T *>(app.topViewController());
    }

    // With nobody signed in, the session's sign-in request presents the landing. The result is
    // null if the landing is not on top once events have run.
    QORHomeViewController *openLanding()
    {
        LVUserSession::signIn();
        app.processEvents();
        return landing();
    }

    // Null if the landing did not show or the tap on its sign-in button failed. Otherwise the
    // result is the top controller cast to QORSignInViewController, which can itself be null.
    QORSignInViewController *openSignIn()
    {
        if (!openLanding() || !app.tap(landing()->logInButton()))
            return nullptr;
        return top<QORSignInViewController>();
    }

    // Landing, then its register button, then one of the identity overlay's buttons.
    // photographerTag picks the photographer button and any other tag picks the enthusiast button.
    // The result is null at the first step that fails.
    QORSignUpViewController *openRegistrationFromLanding(int identityTag)
    {
        if (!openLanding() || !app.tap(landing()->regist()))
            return nullptr;
        auto *overlay = app.window()->findChild<LVSignInIdentifyView *>();
        if (!overlay)
            return nullptr;
        app.tap(identityTag == LVSignInIdentifyView::photographerTag ? overlay->photographerBtn()
                                                                     : overlay->enthusiastsBtn());
        return top<QORSignUpViewController>();
    }

    // Clears the field first, so it ends up holding exactly text rather than text appended to an
    // earlier value.
    void fill(TextField *field, const QString &text)
    {
        field->clear();
        app.type(field, text);
    }

    // Polls until the app's current toast equals text, and returns false if waitFor gives up.
    bool waitForToast(const QString &text) { return app.waitFor([&] { return app.toast() == text; }); }
};

// What any field of the registration (or recovery) and of the sign-in holds; empty when none holds anything.
QString textInAField(QORSignUpViewController *signUp, QORSignInViewController *signIn)
{
    // Returns the first non-empty text in the order listed, so the result names text that leaked
    // into either screen. The tests expect it to be empty and print it when it is not.
    for (QLineEdit *field : {static_cast<QLineEdit *>(signUp->userCountField()),
                             static_cast<QLineEdit *>(signUp->identifyCodeField()),
                             static_cast<QLineEdit *>(signUp->userPasswordField()),
                             static_cast<QLineEdit *>(signIn->userPassword()),
                             static_cast<QLineEdit *>(signIn->userAccount())})
        if (!field->text().isEmpty())
            return field->text();
    return {};
}

} // namespace

class TestSignIn : public QObject
{
    Q_OBJECT

private slots:
    // --- Landing -----------------------------------------------------------------------------------------------------

    void landingShowsAndLookAroundLeavesSignedOut()
    {
        // Each test builds its own Fixture, so no screen or stored session carries over from an
        // earlier test.
        Fixture f;
        QORHomeViewController *landing = f.openLanding();
        QVERIFY(landing);
        // The landing's background uses these three images in this order, and one of them is
        // already loaded into the view.
        QCOMPARE(landing->imagesNameArray(),
                 (QStringList{"home01.jpg", "home02.jpg", "home03.jpg"}));
        QVERIFY(!landing->backImageView()->image().isNull());
        // The session reports the landing as presented; the second sign-in request below must not
        // stack another one on top.
        QVERIFY(LVUserSession::isHomeViewPresented());
        f.app.screenshot(QStringLiteral("signin_landing"));

        // While the landing shows, a second request for a session presents nothing.
        LVUserSession::signIn();
        f.app.processEvents();
        QCOMPARE(f.app.topViewController(), landing);
        QVERIFY(!landing->presentedViewController());

        // This button dismisses the landing without signing in and leaves the home screen on top.
        QVERIFY(f.app.tap(QStringLiteral("随便看看")));
        QCOMPARE(f.app.topViewController(), f.screen);
        QVERIFY(!LVUserSession::isSignIn());

        // The next screen that needs a session presents the landing again.
        bool completed = false;
        // The completion has run by the time the landing is up again, even though nobody has
        // signed in.
        LVUserSession::signInCompletion([&] { completed = true; });
        f.app.processEvents();
        QVERIFY(f.landing());
        QVERIFY(completed);
        // The close button leaves the same way.
        QVERIFY(f.app.tap(QStringLiteral("关闭")));
        // The close button, like the look-around button, leaves nobody signed in.
        QCOMPARE(f.app.topViewController(), f.screen);
        QVERIFY(!LVUserSession::isSignIn());
    }

    // The identity overlay appears over the landing. Its two buttons carry tags 1 and 2, and
    // openRegistrationFromLanding picks between them by tag.
    void identityOverlayCancelChangesNothing()
    {
        Fixture f;
        QORHomeViewController *landing = f.openLanding();
        QVERIFY(f.app.tap(landing->regist()));
        auto *overlay = f.app.window()->findChild<LVSignInIdentifyView *>();
        QVERIFY(overlay && overlay->isVisible());
        QCOMPARE(ViewTags::tag(overlay->photographerBtn()), 1);
        QCOMPARE(ViewTags::tag(overlay->enthusiastsBtn()), 2);
        f.app.screenshot(QStringLiteral("signin_identity"));

        // Cancel removes the overlay. QTRY_VERIFY retries until the overlay is gone or QtTest's
        // time limit passes.
        QVERIFY(f.app.tap(QStringLiteral("取消")));
        QTRY_VERIFY(!f.app.window()->findChild<LVSignInIdentifyView *>());
        QCOMPARE(f.app.topViewController(), landing);
        QVERIFY(!landing->presentedViewController());
        // Cancelling sends no registration request.
        QVERIFY(f.app.requestsTo("api/p/user/register").isEmpty());
    }

    // --- Sign-in -----------------------------------------------------------------------------------------------------

    void signInValidation_data()
    {
        // Every row fails a local check, so an alert appears and nothing goes to the login path.
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        // The password is not checked while the number is wrong.
        QTest::newRow("bad number") << "1234567" << "abc" << "请输入正确的手机号";
        // Eleven digits that begin with 12 are still refused as a phone number.
        QTest::newRow("number with 12") << "12800138000" << "123456" << "请输入正确的手机号";
        // With a valid number, the password is checked next. Five characters fall short of the
        // length rule; six with punctuation pass the length rule and fail the character rule.
        QTest::newRow("5 characters") << kDemoPhone << "abc12" << "密码长度为6-12位";
        QTest::newRow("punctuation") << kDemoPhone << "abc12!" << "密码只能包含字母数字";
    }

    void signInValidation()
    {
        QFETCH(QString, phone);
        QFETCH(QString, password);
        QFETCH(QString, message);
        Fixture f;
        QORSignInViewController *signIn = f.openSignIn();
        QVERIFY(signIn);
        f.fill(signIn->userAccount(), phone);
        f.fill(signIn->userPassword(), password);
        QVERIFY(f.app.tap(signIn->signInButton()));
        // The alert carries a fixed title and the row's message. Tapping its action removes it,
        // and the sign-in stays on top.
        AlertController *alert = f.app.alert();
        QVERIFY(alert);
        QCOMPARE(alert->alertTitle(), QStringLiteral("提示"));
        QCOMPARE(alert->message(), message);
        QVERIFY(alert->tapAction(QStringLiteral("知道了")));
        f.app.processEvents();
        QVERIFY(!f.app.alert());
        QVERIFY(f.app.requestsTo("api/p/user/login").isEmpty());
        QCOMPARE(f.app.topViewController(), signIn);
    }

    void signInSucceedsAndClosesLandingAndSignIn()
    {
        // Before the sign-in, a partial record already sits in the stored defaults.
        Fixture f;
        // What is left of an expired session: the new record merges into it.
        UserDefaults::standard().setObject("userInfomation", QVariantMap{{"guideStep", "2"}, {"studio", "旧工作室"}});
        QORSignInViewController *signIn = f.openSignIn();
        QVERIFY(signIn);
        // The password field hides what is typed into it.
        QVERIFY(signIn->userPassword()->isSecureTextEntry());
        f.fill(signIn->userAccount(), kDemoPhone);
        f.fill(signIn->userPassword(), kDemoPassword);
        f.app.screenshot(QStringLiteral("signin_form"));
        QVERIFY(f.app.tap(QStringLiteral("登录")));
        // Sign-in completes through the network, so the wait ends once the session reports signed
        // in. processEvents then lets the screens close.
        QVERIFY(f.app.waitFor([&] { return LVUserSession::isSignIn(); }));
        f.app.processEvents();

        // The body of the most recent login request, parsed as JSON.
        const QJsonObject body = f.app.server().lastRequestTo("api/p/user/login").json.toObject();
        QCOMPARE(body.value("phone").toString(), kDemoPhone);
        // The password travels as its md5 digest, not as typed.
        QCOMPARE(body.value("pwd").toString(), LVGlobalHelper::md5(kDemoPassword));
        // With no push identifiers stored, these two fixed strings are sent.
        // signInSendsStoredPushIdentifiers covers stored ones.
        QCOMPARE(body.value("registration_id").toString(), QStringLiteral("no_simulator_registerID"));
        QCOMPARE(body.value("device_token").toString(), QStringLiteral("no_simulator_deviceToken"));

        QCOMPARE(LVUserSession::userInforDict().value("token").toString(), kDemoToken);
        QCOMPARE(LVUserSession::userId(), QStringLiteral("10001"));
        // Exactly one notification is posted, and both the landing and the sign-in are gone,
        // leaving the home screen with nothing presented.
        QCOMPARE(f.signInSuccessCount, 1);
        QCOMPARE(f.app.topViewController(), f.screen);
        QVERIFY(!f.screen->presentedViewController());
        // The spinner shown during the request has stopped.
        QVERIFY(!HUD::isSpinning());

        // The crash client has the record, without its secrets.
        const QString diagnostic = CrashReporter::shared().userData(QStringLiteral("name"));
        QVERIFY(diagnostic.contains(QStringLiteral("10001")));
        QVERIFY(!diagnostic.contains(kDemoToken));
        QVERIFY(!diagnostic.contains(QStringLiteral("\"token\"")));
        QVERIFY(!diagnostic.contains(QStringLiteral("qiNiuToken")));
        // It is the record the server sent, not what was stored before.
        QCOMPARE(LVUserSession::userInforDict().value("studio").toString(), QStringLiteral("旧工作室"));
        QVERIFY(!diagnostic.contains(QStringLiteral("旧工作室")));
        QVERIFY(!diagnostic.contains(QStringLiteral("guideStep")));

        // Requests from now on carry the session.
        QCOMPARE(QORHTTPSessionManager::defaultManager()->xAuthToken(), kDemoToken.toUtf8());
    }

    // Identifiers stored before the sign-in replace the fixed strings in the login body.
    void signInSendsStoredPushIdentifiers()
    {
        Fixture f;
        LVUserSession::addPushRegisterID(QStringLiteral("rid-42"));
        LVUserSession::addApnsToken(QStringLiteral("ab12cd"));
        QORSignInViewController *signIn = f.openSignIn();
        f.fill(signIn->userAccount(), kDemoPhone);
        f.fill(signIn->userPassword(), kDemoPassword);
        QVERIFY(f.app.tap(signIn->signInButton()));
        QVERIFY(f.app.waitFor([&] { return LVUserSession::isSignIn(); }));
        const QJsonObject body = f.app.server().lastRequestTo("api/p/user/login").json.toObject();
        QCOMPARE(body.value("registration_id").toString(), QStringLiteral("rid-42"));
        QCOMPARE(body.value("device_token").toString(), QStringLiteral("ab12cd"));
    }

    void signInFailures_data()
    {
        // In the "refused" row the server answers a wrong password with its own text. In the
        // "network" row the reply is dropped and the screen's fallback text shows.
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused") << "654321" << false << "账号或密码错误";
        QTest::newRow("network") << kDemoPassword << true << "登陆失败,请稍后再试";
    }

    void signInFailures()
    {
        QFETCH(QString, password);
        QFETCH(bool, drop);
        QFETCH(QString, toast);
        Fixture f;
        QORSignInViewController *signIn = f.openSignIn();
        // Only the network row queues a dropped reply; the refused row gets the server's usual
        // answer to a wrong password.
        if (drop)
            f.app.server().queueReply("api/p/user/login", StandinReply::dropped());
        f.fill(signIn->userAccount(), kDemoPhone);
        f.fill(signIn->userPassword(), password);
        QVERIFY(f.app.tap(signIn->signInButton()));
        QVERIFY(f.waitForToast(toast));
        QVERIFY(!LVUserSession::isSignIn());
        QCOMPARE(f.signInSuccessCount, 0);
        QCOMPARE(f.app.topViewController(), signIn);
        // Both fields keep what was typed, so the person can try again without retyping.
        QCOMPARE(signIn->userAccount()->text(), kDemoPhone);
        QCOMPARE(signIn->userPassword()->text(), password);
    }

    // One tap sends one request, however the server hangs up, and the screen's failure text shows once.
    void oneTapSendsOneRequestWhenTheServerHangsUp_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<StandinReply::DropPoint>("point");
        // Three actions times two drop points give six rows, tagged for example "SMS code, dropped
        // after the head".
        for (const char *action : {"sign in", "SMS code", "register"}) {
            QTest::addRow("%s, dropped before any byte", action) << action << StandinReply::DropPoint::BeforeAnyByte;
            QTest::addRow("%s, dropped after the head", action) << action << StandinReply::DropPoint::AfterHead;
        }
    }

    void oneTapSendsOneRequestWhenTheServerHangsUp()
    {
        QFETCH(QString, action);
        QFETCH(StandinReply::DropPoint, point);
        Fixture f;
        // Records every toast the HUD shows, so a failure text shown twice is caught even after
        // the first one has gone.
        QSignalSpy toasts(&HUD::shared(), &HUD::shown);
        QString path;
        QString failureText;
        // The sign-in row drops the login reply. The other rows open registration with a number
        // filled in, then drop either the SMS reply or the register reply.
        if (action == "sign in") {
            QORSignInViewController *signIn = f.openSignIn();
            path = "api/p/user/login";
            failureText = "登陆失败,请稍后再试";
            f.app.server().queueReply(path, StandinReply::dropped(point));
            f.fill(signIn->userAccount(), kDemoPhone);
            f.fill(signIn->userPassword(), kDemoPassword);
            QVERIFY(f.app.tap(signIn->signInButton()));
        } else {
            QORSignUpViewController *signUp = f.openRegistrationFromLanding(LVSignInIdentifyView::photographerTag);
            f.fill(signUp->userCountField(), QStringLiteral("13700137000"));
            if (action == "SMS code") {
                path = "lumvane/sms/register";
                failureText = "验证码发送失败";
                f.app.server().queueReply(path, StandinReply::dropped(point));
                QVERIFY(f.app.tap(signUp->getIdentifyCodeBtn()));
            } else {
                path = "api/p/user/register";
                failureText = "注册失败,请稍后再试";
                f.app.server().queueReply(path, StandinReply::dropped(point));
                f.fill(signUp->identifyCodeField(), QStringLiteral("1234"));
                f.fill(signUp->userPasswordField(), QStringLiteral("abc123"));
                QVERIFY(f.app.tap(signUp->signUpButton()));
            }
        }
        QVERIFY(f.waitForToast(failureText));
        QTest::qWait(100);   // room for a second send, were there one
        f.app.processEvents();
        // Exactly one request reached the action's path.
        QCOMPARE(f.app.requestsTo(path).size(), 1);
        int failureToasts = 0;
        // The first argument of each recorded signal is the toast text; only texts equal to
        // failureText are counted.
        for (const QList<QVariant> &shown : toasts)
            failureToasts += shown.value(0).toString() == failureText;
        QCOMPARE(failureToasts, 1);
        QVERIFY(!LVUserSession::isSignIn());
        // The SMS and register rows send no login at all; the sign-in row sends its single one.
        QVERIFY(f.app.requestsTo("api/p/user/login").size() <= 1);
    }

    // No reply, however bad, crashes the screen or signs anyone in; the toast says why and goes, and the next tap
    // signs in.
    void signInSurvivesBadReplies_data() { badreplies::addRows(); }

    // The rows come from badreplies. reply is what the login receives, and shown is the toast it
    // should cause, empty meaning the screen's fallback text.
    void signInSurvivesBadReplies()
    {
        QFETCH(StandinReply, reply);
        QFETCH(QString, shown);
        Fixture f;
        // A short timeout lets a reply that never ends fail within the 10-second wait below.
        QORHTTPSessionManager::defaultManager()->setTimeoutInterval(badreplies::timeoutMs);
        QORSignInViewController *signIn = f.openSignIn();
        f.app.server().queueReply("api/p/user/login", reply);
        f.fill(signIn->userAccount(), kDemoPhone);
        f.fill(signIn->userPassword(), kDemoPassword);
        QVERIFY(f.app.tap(signIn->signInButton()));
        const QString expected = shown.isEmpty() ? QStringLiteral("登陆失败,请稍后再试") : shown;
        // A 10000 ms wait, longer than the usual, covers replies that fail only once the timeout
        // passes.
        QVERIFY(f.app.waitFor([&] { return f.app.toast() == expected; }, 10000));
        QVERIFY(!LVUserSession::isSignIn());
        QCOMPARE(f.signInSuccessCount, 0);
        QCOMPARE(f.app.topViewController(), signIn);
        QCOMPARE(f.app.requestsTo("api/p/user/login").size(), 1);
        // Only the row with the huge refusal text saves a screenshot.
        if (QByteArray(QTest::currentDataTag()) == "a 2 MB refusal text")
            f.app.screenshot(QStringLiteral("signin_huge_refusal_text"));

        // maximumDismissTimeInterval is in seconds. Moving the clock by that many milliseconds
        // gives any toast time to leave.
        f.app.advance(qint64(HUD::maximumDismissTimeInterval * 1000));
        QVERIFY(!HUD::isVisible());
        // The next sign-in is answered at once, but after a huge reply the process may take longer than the short
        // time-out to get round to it.
        QORHTTPSessionManager::defaultManager()->setTimeoutInterval(QORHTTPSessionManager::defaultTimeoutMs);
        // Nothing is queued for this tap, so the login is answered as in
        // signInSucceedsAndClosesLandingAndSignIn.
        QVERIFY(f.app.tap(signIn->signInButton()));
        QVERIFY(f.app.waitFor([&] { return f.signInSuccessCount == 1; }));
        QVERIFY(LVUserSession::isSignIn());
        // The session now holds the token from the second, successful sign-in.
        QCOMPARE(LVUserSession::userInfomationDict().value("token").toString(), kDemoToken);
    }

    void signInRefusalWithoutTextShowsFallback()
    {
        Fixture f;
        QORSignInViewController *signIn = f.openSignIn();
        // A "failure" envelope whose message is null makes the screen fall back to its own text.
        f.app.server().queueReply("api/p/user/login", StandinReply::envelope("failure", QJsonValue::Null));
        f.fill(signIn->userAccount(), kDemoPhone);
        f.fill(signIn->userPassword(), kDemoPassword);
        QVERIFY(f.app.tap(signIn->signInButton()));
        QVERIFY(f.waitForToast(QStringLiteral("登陆失败,请稍后再试")));
        // A "success" whose record is not an object signs nobody in.
        f.app.server().queueReply("api/p/user/login", StandinReply::success(QStringLiteral("ok")));
        f.app.advance(3000);
        QVERIFY(f.app.tap(signIn->signInButton()));
        // The data of that "success" reply, a plain string, becomes the toast.
        QVERIFY(f.waitForToast(QStringLiteral("ok")));
        QVERIFY(!LVUserSession::isSignIn());
    }

    void closingTheScreenWhileSigningInKeepsTheSession()
    {
        Fixture f;
        QORSignInViewController *signIn = f.openSignIn();
        // The reply carries the demo token and id 10001, the values checked once the session is
        // stored.
        StandinReply late = StandinReply::success(QJsonObject{{"token", kDemoToken}, {"id", 10001}});
        // Late enough that the back tap comes first even on a slow, busy machine (sanitizer builds).
        late.delayMs = 3000;
        f.app.server().queueReply("api/p/user/login", late);
        f.fill(signIn->userAccount(), kDemoPhone);
        f.fill(signIn->userPassword(), kDemoPassword);
        QVERIFY(f.app.tap(signIn->signInButton()));
        // The back tap comes while the login reply is still delayed, and the landing is on top
        // again.
        QVERIFY(f.app.tap(signIn->dissmissButton()));
        QVERIFY(f.landing());
        // The reply then arrives and is applied although its screen has gone: one notification,
        // the crash entry, and the landing dismissed.
        QVERIFY(f.app.waitFor([&] { return LVUserSession::isSignIn(); }));
        f.app.processEvents();
        QCOMPARE(LVUserSession::userId(), QStringLiteral("10001"));
        QCOMPARE(f.signInSuccessCount, 1);
        QVERIFY(CrashReporter::shared().userData(QStringLiteral("name")).contains(QStringLiteral("10001")));
        // The signed-in user is not left on the landing.
        QCOMPARE(f.app.topViewController(), f.screen);
        QVERIFY(!HUD::isSpinning());
    }

    void unreachableNetworkWarnsWithoutSending()
    {
        Fixture f;
        // Overrides the fixture's reachable setting for this test only; the fixture's destructor
        // clears it.
        Reachability::setOverride(false);
        QORSignInViewController *signIn = f.openSignIn();
        QVERIFY(signIn);
        // The warning shows as soon as the sign-in opens, and no request of any kind has reached
        // the server.
        QCOMPARE(f.app.toast(), QStringLiteral("网络不给力"));
        QVERIFY(f.app.server().requests().isEmpty());
        // The screen stays usable.
        QVERIFY(signIn->userAccount()->isEnabled() && signIn->signInButton()->isEnabled());

        // Registration warns the same way.
        HUD::clear();
        // The toast was cleared just before, so the comparison below sees a warning that
        // registration raised itself.
        QVERIFY(f.app.tap(QStringLiteral("注册账号")));
        QVERIFY(f.top<QORSignUpViewController>());
        QCOMPARE(f.app.toast(), QStringLiteral("网络不给力"));
        QVERIFY(f.app.server().requests().isEmpty());
    }

    void closeButtonReturnsToLandingAndWechatDoesNothing()
    {
        Fixture f;
        QORSignInViewController *signIn = f.openSignIn();
        QVERIFY(f.app.tap(signIn->dissmissButton()));
        QORHomeViewController *landing = f.landing();
        QVERIFY(landing);
        QVERIFY(!landing->presentedViewController());

        QVERIFY(f.app.tap(landing->logInButton()));
        auto *again = f.top<QORSignInViewController>();
        QVERIFY(again);
        // The button's clicked signal is emitted directly. The sign-in must stay on top and
        // nothing may be sent.
        emit again->wechatButton()->clicked();
        f.app.processEvents();
        QCOMPARE(f.app.topViewController(), again);
        QVERIFY(f.app.server().requests().isEmpty());
    }

    // --- SMS code countdown -------------------------------------------------------------------------------------------

    void smsInvalidNumberShowsToastAndNoCountdown()
    {
        Fixture f;
        QORSignUpViewController *signUp = f.openRegistrationFromLanding(LVSignInIdentifyView::photographerTag);
        QVERIFY(signUp);
        // Ten digits, one short of a phone number.
        f.fill(signUp->userCountField(), QStringLiteral("1380013800"));
        QVERIFY(f.app.tap(signUp->getIdentifyCodeBtn()));
        QCOMPARE(f.app.toast(), QStringLiteral("请输入正确的手机号"));
        // The refusal leaves the button as it was: no countdown, enabled, and with its first
        // label.
        QVERIFY(!signUp->isCountingDown());
        QVERIFY(signUp->getIdentifyCodeBtn()->isEnabled());
        QCOMPARE(signUp->getIdentifyCodeBtn()->text(), QStringLiteral("获取验证码"));
        QVERIFY(f.app.requestsTo("lumvane/sms/register").isEmpty());
    }

    void smsCountdownRunsSixtySeconds()
    {
        Fixture f;
        QORSignUpViewController *signUp = f.openRegistrationFromLanding(LVSignInIdentifyView::photographerTag);
        QPushButton *button = signUp->getIdentifyCodeBtn();
        f.fill(signUp->userCountField(), QStringLiteral("13700137000"));
        QVERIFY(f.app.tap(button));
        // The label switches to the 60-second form once the code request has been answered.
        QVERIFY(f.app.waitFor([&] { return button->text() == QStringLiteral("60秒后重发"); }));
        QCOMPARE(f.app.requestsTo("lumvane/sms/register").size(), 1);
        // The code request body carries the typed number under "phone".
        QCOMPARE(f.app.server().lastRequestTo("lumvane/sms/register").json.toObject().value("phone").toString(),
                 QStringLiteral("13700137000"));
        QVERIFY(!button->isEnabled());
        QVERIFY(!HUD::isSpinning());
        f.fill(signUp->identifyCodeField(), QStringLiteral("1234"));
        // With 3 s gone, the label reads 57.
        f.app.advance(3000);
        f.app.screenshot(QStringLiteral("signin_register_countdown"));

        // left starts at 56, so the first pass expects 57 before the second passes and 56 after
        // it; the last pass expects 2, then 1. One more second completes the 60 and restores the
        // first label.
        for (int left = 59 - 3; left >= 1; --left) {
            QCOMPARE(button->text(), QStringLiteral("%1秒后重发").arg(left + 1));
            f.app.advance(1000);
            QCOMPARE(button->text(), QStringLiteral("%1秒后重发").arg(left));
            QVERIFY(!button->isEnabled());
        }
        f.app.advance(1000);
        QCOMPARE(button->text(), QStringLiteral("获取验证码"));
        QVERIFY(button->isEnabled());
        QVERIFY(!signUp->isCountingDown());
        // Five more seconds change nothing: the countdown does not start again.
        f.app.advance(5000);
        QCOMPARE(button->text(), QStringLiteral("获取验证码"));
    }

    void smsFailureLeavesButtonUsable_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("toast");
        // The dropped reply gives the screen's own text; the demo number, already registered,
        // gives the server's refusal.
        QTest::newRow("network") << "13700137000" << true << "验证码发送失败";
        QTest::newRow("refused") << kDemoPhone << false << "该手机号已注册";
    }

    void smsFailureLeavesButtonUsable()
    {
        QFETCH(QString, phone);
        QFETCH(bool, drop);
        QFETCH(QString, toast);
        Fixture f;
        QORSignUpViewController *signUp = f.openRegistrationFromLanding(LVSignInIdentifyView::photographerTag);
        if (drop)
            f.app.server().queueReply("lumvane/sms/register", StandinReply::dropped());
        f.fill(signUp->userCountField(), phone);
        QVERIFY(f.app.tap(signUp->getIdentifyCodeBtn()));
        QVERIFY(f.waitForToast(toast));
        // Either failure leaves the button usable: no countdown, enabled, and with its first
        // label.
        QVERIFY(!signUp->isCountingDown());
        QVERIFY(signUp->getIdentifyCodeBtn()->isEnabled());
        QCOMPARE(signUp->getIdentifyCodeBtn()->text(), QStringLiteral("获取验证码"));
    }

    // --- Registration -------------------------------------------------------------------------------------------------

    void registrationFromLandingSendsIdentityAndSignsIn_data()
    {
        // tag is the overlay button to press; identity is the value the register body must carry.
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("identity");
        QTest::newRow("photographer") << int(LVSignInIdentifyView::photographerTag) << 0;
        QTest::newRow("enthusiast") << int(LVSignInIdentifyView::enthusiastTag) << 1;
    }

    void registrationFromLandingSendsIdentityAndSignsIn()
    {
        QFETCH(int, tag);
        QFETCH(int, identity);
        Fixture f;
        QORSignUpViewController *signUp = f.openRegistrationFromLanding(tag);
        QVERIFY(signUp);
        // identity() keeps the tag of the chosen button, while the body carries 0 for the
        // photographer and 1 for the enthusiast.
        QCOMPARE(signUp->identity(), qint64(tag));
        QVERIFY(signUp->userPolicy()->isVisible());
        QCOMPARE(signUp->signUpButton()->text(), QStringLiteral("注册"));
        QCOMPARE(signUp->userPasswordField()->placeholderText(), QStringLiteral("请输入密码"));
        f.fill(signUp->userCountField(), QStringLiteral("13700137000"));
        f.fill(signUp->identifyCodeField(), QStringLiteral("1234"));
        f.fill(signUp->userPasswordField(), QStringLiteral("abc123"));
        QVERIFY(f.app.tap(signUp->signUpButton()));
        QVERIFY(f.app.waitFor([&] { return LVUserSession::isSignIn(); }));
        f.app.processEvents();

        const QJsonObject body = f.app.server().lastRequestTo("api/p/user/register").json.toObject();
        // toInt(-99) makes a missing key read -99, so it fails rather than passing as 0.
        QCOMPARE(body.value("identity").toInt(-99), identity);
        QCOMPARE(body.value("register_source").toInt(-99), 0);
        QCOMPARE(body.value("pwd").toString(), LVGlobalHelper::md5(QStringLiteral("abc123")));
        QCOMPARE(body.value("code").toString(), QStringLiteral("1234"));
        // Registration is followed by exactly one login, which signs the new account in.
        QCOMPARE(f.app.requestsTo("api/p/user/login").size(), 1);
        QCOMPARE(f.signInSuccessCount, 1);
        QCOMPARE(f.app.topViewController(), f.screen);
        QVERIFY(!HUD::isSpinning());
    }

    void registrationFromSignInSendsNoIdentityAndClosesEverySignInScreen()
    {
        Fixture f;
        QORSignInViewController *signIn = f.openSignIn();
        QVERIFY(f.app.tap(QStringLiteral("注册账号")));
        auto *signUp = f.top<QORSignUpViewController>();
        QVERIFY(signUp);
        // Opened from the sign-in, no identity has been chosen: identity() is 0 and the body
        // carries -1.
        QCOMPARE(signUp->identity(), 0);
        QVERIFY(signIn);
        f.fill(signUp->userCountField(), QStringLiteral("13600136000"));
        f.fill(signUp->identifyCodeField(), QStringLiteral("1234"));
        f.fill(signUp->userPasswordField(), QStringLiteral("abc123"));
        QVERIFY(f.app.tap(signUp->signUpButton()));
        QVERIFY(f.app.waitFor([&] { return LVUserSession::isSignIn(); }));
        f.app.processEvents();
        // toInt() without a default would read a missing key as 0, so the -1 must really be sent.
        QCOMPARE(f.app.server().lastRequestTo("api/p/user/register").json.toObject().value("identity").toInt(), -1);
        // A signed-in user is not left on the landing.
        QCOMPARE(f.app.topViewController(), f.screen);
        QCOMPARE(f.signInSuccessCount, 1);
    }

    // On the real clock, a number typed as registration slides in arrives whole and in order: typed during the slide,
    // typed on past its end (a key handed over in the same pass as the slide's last step comes before anything the
    // end queued, and must not overtake what was typed before it), or once it has come (the control).
    void aNumberTypedAsRegistrationComesArrivesWhole_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("typed 0.15 s after the click") << QStringLiteral("during");
        QTest::newRow("typed on past the end of the slide") << QStringLiteral("across");
        QTest::newRow("typed once the screen has come") << QStringLiteral("after");
    }

    void aNumberTypedAsRegistrationComesArrivesWhole()
    {
        QFETCH(QString, when);
        // This test runs on the real clock, so the slide takes real time while keys are typed.
        Fixture f(QSize(375, 667), true);
        QVERIFY(f.openSignIn());
        // Waits for the sign-in's own slide to end, so registration's slide is the only change
        // under way.
        QVERIFY(f.app.waitFor([] { return !ScreenChanges::isChanging(); }));
        QWidget *regist = f.app.find(QStringLiteral("注册账号"));
        QVERIFY(regist);
        // tapAt clicks a position in the window, as a person would, rather than tapping the widget
        // directly.
        f.app.tapAt(regist->mapTo(f.app.window(), regist->rect().center()));
        QString typed = QStringLiteral("13911112222");
        // While hold lives, the screen change cannot finish; it is released after the typing.
        std::unique_ptr<QObject> hold;
        if (when == QLatin1String("during")) {
            // "during" row: the change is held, and the number is typed 150 ms after the click.
            hold = TestApp::holdTheScreenChange();
            QTest::qWait(150);
        } else if (when == QLatin1String("across")) {
            QORSignUpViewController *coming = f.top<QORSignUpViewController>();
            QVERIFY(coming);
            QVERIFY(ScreenChanges::isChanging());
            // asItsSlideEnds returns at once and types "1" in the pass where the slide ends, while
            // "139" is typed now. The field must then read "139", "1" and "1112222" in turn, which
            // gives 13911112222.
            QVERIFY(TestApp::asItsSlideEnds(coming->view(), [&f] { f.app.typeKeys(QStringLiteral("1")); }));
            f.app.typeKeys(QStringLiteral("139"));
            QVERIFY2(ScreenChanges::isChanging(), "typed while the screen slides in");
            QVERIFY(f.app.waitFor([] { return !ScreenChanges::isChanging(); }));
            f.app.processEvents();
            typed = QStringLiteral("1112222");
        } else {
            // "after" row: typing waits until registration is on top and no change is under way.
            QVERIFY(f.app.waitFor([&] { return f.top<QORSignUpViewController>() && !ScreenChanges::isChanging(); }));
            f.app.processEvents();
        }
        f.app.typeKeys(typed, 40);
        // Releasing a null hold does nothing; otherwise it lets the held change finish.
        hold.reset();
        QVERIFY(f.app.waitFor([&] { return f.top<QORSignUpViewController>() && !ScreenChanges::isChanging(); }));
        f.app.processEvents();
        QORSignUpViewController *signUp = f.top<QORSignUpViewController>();
        // Every row must end with the same eleven digits, in order.
        QCOMPARE(signUp->userCountField()->text(), QStringLiteral("13911112222"));
        f.app.screenshot(QStringLiteral("signin_register_typed_as_it_comes"));
    }

    // On the real clock, what a password manager (or a quick person) types as sign-in slides up stays in the field it
    // was typed for: "account, Tab, password" fills both fields, whenever the slide ends among the keys; a field
    // clicked as the screen comes takes the keyboard, so the whole text typed after the click goes to that field and
    // never to the account's (where it would show in plain text); a lone Tab moves on to the password, and Escape
    // is refused without losing what follows. The control row types the account alone.
    void valuesTypedAsSignInComesStayInTheirFields_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("clickSecond");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("sign-in: account, Tab, password") << QStringLiteral("sign-in") << false
                                                          << QStringLiteral("13800138000\t123456")
                                                          << QStringLiteral("13800138000") << QStringLiteral("123456");
        // The second field is clicked during the slide. The first two characters are typed then,
        // and the rest once the change has ended.
        QTest::newRow("sign-in: the password clicked, then typed") << QStringLiteral("sign-in") << true
                                                                   << QStringLiteral("pw9876") << QString()
                                                                   << QStringLiteral("pw9876");
        QTest::newRow("sign-in: a lone Tab, then the password") << QStringLiteral("sign-in") << false
                                                                << QStringLiteral("\t123456") << QString()
                                                                << QStringLiteral("123456");
        // "\x1b" is Escape. It is refused, and the account that follows still lands in the first
        // field.
        QTest::newRow("sign-in: Escape, then the account") << QStringLiteral("sign-in") << false
                                                           << QStringLiteral("\x1b" "13800138000")
                                                           << QStringLiteral("13800138000") << QString();
        QTest::newRow("sign-in: the account alone") << QStringLiteral("sign-in") << false
                                                    << QStringLiteral("13800138000") << QStringLiteral("13800138000")
                                                    << QString();
        // On registration, the first field is the phone number and the second is the code.
        QTest::newRow("registration: number, Tab, code") << QStringLiteral("registration") << false
                                                         << QStringLiteral("13700137003\t1234")
                                                         << QStringLiteral("13700137003") << QStringLiteral("1234");
    }

    void valuesTypedAsSignInComesStayInTheirFields()
    {
        QFETCH(QString, screen);
        QFETCH(bool, clickSecond);
        QFETCH(QString, typed);
        QFETCH(QString, first);
        QFETCH(QString, second);
        Fixture f(QSize(375, 667), true);
        QWidget *opener = nullptr;
        // The opener is the landing's sign-in button or the sign-in's register button. Either way,
        // the screen before it must have finished sliding.
        if (screen == QLatin1String("sign-in")) {
            QVERIFY(f.openLanding());
            QVERIFY(f.app.waitFor([] { return !ScreenChanges::isChanging(); }));
            opener = f.landing()->logInButton();
        } else {
            QVERIFY(f.openSignIn());
            QVERIFY(f.app.waitFor([] { return !ScreenChanges::isChanging(); }));
            opener = f.app.find(QStringLiteral("注册账号"));
        }
        QVERIFY(opener);
        f.app.tapAt(opener->mapTo(f.app.window(), opener->rect().center()));
        QVERIFY(ScreenChanges::isChanging());
        // The change is held from just after the click, so every key below is typed while it is
        // still under way.
        std::unique_ptr<QObject> hold = TestApp::holdTheScreenChange();
        TextField *firstField = nullptr;
        TextField *secondField = nullptr;
        // The two fields come from whichever screen is coming.
        if (auto *signIn = f.top<QORSignInViewController>()) {
            firstField = signIn->userAccount();
            secondField = signIn->userPassword();
        } else if (auto *signUp = f.top<QORSignUpViewController>()) {
            firstField = signUp->userCountField();
            secondField = signUp->identifyCodeField();
        }
        QVERIFY(firstField && secondField);
        QString later;
        if (clickSecond) {
            // Where the field is at the end of the slide, the change still under way: the click lands on it.
            QWidget *layer = firstField->window() == f.app.window() ? firstField : nullptr;
            while (layer && layer->parentWidget() != f.app.window())
                layer = layer->parentWidget();
            QVERIFY(layer);
            // The layer's y reaches 0 once it has slid into place, and only then does the second
            // field lie where the click lands.
            QVERIFY(f.app.waitFor([&] { return layer->y() == 0; }));
            f.app.tapAt(secondField->mapTo(f.app.window(), secondField->rect().center()));
            // Two characters now, the rest in later, typed after the change has ended.
            f.app.typeKeys(typed.left(2), 12);
            later = typed.mid(2);
        } else {
            f.app.typeKeys(typed, 12);
        }
        // All the typing so far happened before the release.
        QVERIFY(ScreenChanges::isChanging());
        hold.reset();
        QVERIFY(f.app.waitFor([] { return !ScreenChanges::isChanging(); }));
        f.app.processEvents();
        // later is empty for rows that have already typed everything.
        f.app.typeKeys(later);
        QCOMPARE(firstField->text(), first);
        QCOMPARE(secondField->text(), second);
        // Runs of anything but letters, digits, "_" and "-" become "_". For example, "sign-in:
        // account, Tab, password" ends the name as "sign-in_account_Tab_password".
        f.app.screenshot(QStringLiteral("signin_values_typed_as_it_comes_%1").arg(QTest::currentDataTag())
                             .replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]+")), QStringLiteral("_")));
    }

    // On the real clock: the sign-in's password clicked as registration or recovery slides in (it still shows, whole,
    // where it was) takes what is typed next nowhere: never into the coming phone field, where a password would show in
    // plain text, neither during the slide nor once it has ended. A click on the phone field then takes the typing
    // there whole. The control row clicks nothing: the number typed at once reaches the phone field whole.
    void aPasswordTypedAfterClickingTheLeavingSignInGoesNowhere_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<bool>("clicksPassword");
        QTest::addColumn<bool>("heldOpen");   // all typed during the change, else some once it has ended
        QTest::newRow("注册账号, held open") << QStringLiteral("注册账号") << true << true;
        QTest::newRow("注册账号, typed on after the slide") << QStringLiteral("注册账号") << true << false;
        QTest::newRow("忘记密码?, held open") << QStringLiteral("忘记密码?") << true << true;
        QTest::newRow("忘记密码?, typed on after the slide") << QStringLiteral("忘记密码?") << true << false;
        QTest::newRow("注册账号, nothing clicked") << QStringLiteral("注册账号") << false << true;
        // The text before the space names the button to press; " glyph" switches the click to the
        // lock glyph in the password's row.
        QTest::newRow("注册账号, the password's lock glyph clicked, held open") << QStringLiteral("注册账号 glyph") << true
                                                                           << true;
    }

    void aPasswordTypedAfterClickingTheLeavingSignInGoesNowhere()
    {
        QFETCH(QString, opener);
        QFETCH(bool, clicksPassword);
        QFETCH(bool, heldOpen);
        Fixture f(QSize(375, 667), true);
        QORSignInViewController *signIn = f.openSignIn();
        QVERIFY(signIn);
        QVERIFY(f.app.waitFor([] { return !ScreenChanges::isChanging(); }));
        // True only for the row whose opener ends in " glyph".
        const bool glyph = opener.endsWith(QLatin1String(" glyph"));
        // section(' ', 0, 0) keeps the text up to the first space, so "注册账号 glyph" finds the 注册账号
        // button.
        QWidget *button = f.app.find(opener.section(QLatin1Char(' '), 0, 0));
        QVERIFY(button);
        TextField *password = signIn->userPassword();
        // The field itself, or the lock glyph at the start of its row.
        const QPoint atPassword = glyph ? password->parentWidget()->mapTo(
                                              f.app.window(), QPoint(12, password->parentWidget()->height() / 2))
                                        : password->mapTo(f.app.window(), password->rect().center());
        // The click on the opener starts the slide. The password point was taken before it, while
        // the sign-in still lay in place.
        f.app.tapAt(button->mapTo(f.app.window(), button->rect().center()));
        QVERIFY(ScreenChanges::isChanging());
        std::unique_ptr<QObject> hold;
        if (heldOpen)
            hold = TestApp::holdTheScreenChange();
        // The slide held at its start while the person clicks and types the first keys, however long a busy machine
        // took to get here; it plays on after them.
        QList<QPointer<QAbstractAnimation>> slides;
        // Running property animations shorter than 5 s count as the slide. They are held in
        // QPointer because an animation may be deleted once it ends, and a null one is skipped
        // when resuming.
        for (auto *slide : f.app.window()->findChildren<QPropertyAnimation *>())
            if (slide->state() == QAbstractAnimation::Running && slide->duration() < 5000)
                slides.append(slide);
        QVERIFY(!slides.isEmpty());
        for (QAbstractAnimation *slide : slides) {
            slide->pause();
            slide->setCurrentTime(0);
        }
        auto *coming = f.top<QORSignUpViewController>();
        QVERIFY(coming);
        const QString typed = clicksPassword ? QStringLiteral("secret99") : QStringLiteral("13700137555");
        if (clicksPassword) {
            // The widget under the point must still be the password or one of its children. In the
            // glyph row it must be a child of the password's row other than the field, or the row
            // itself.
            QWidget *under = f.app.window()->childAt(atPassword);
            QVERIFY2(glyph ? (under && under != password && password->parentWidget()->isAncestorOf(under))
                                 || under == password->parentWidget()
                           : under == password || password->isAncestorOf(under),
                     "the sign-in's password (or its glyph) still shows there");
            f.app.tapAt(atPassword);
        }
        // Held rows type everything while the slide is paused. The others type three characters
        // now and the rest once the change has ended.
        f.app.typeKeys(heldOpen ? typed : typed.left(3), 12);
        for (QAbstractAnimation *slide : slides)
            if (slide)
                slide->resume();
        hold.reset();
        QVERIFY(f.app.waitFor([] { return !ScreenChanges::isChanging(); }));
        f.app.processEvents();
        if (!heldOpen)
            f.app.typeKeys(typed.mid(3), 12);
        f.app.screenshot(QStringLiteral("signin_leaving_password_clicked_%1").arg(QTest::currentDataTag())
                             .replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]+")), QStringLiteral("_")));
        // Control row: the number reaches the phone field whole.
        if (!clicksPassword) {
            QCOMPARE(coming->userCountField()->text(), typed);
            return;
        }
        // No field of either screen may hold any of the typed text.
        const QString typedSomewhere = textInAField(coming, signIn);
        QVERIFY2(typedSomewhere.isEmpty(), qPrintable(typedSomewhere));
        // A real click on the phone field afterwards takes the whole number, so the keyboard has
        // not been left dead.
        QWidget *phone = coming->userCountField();
        f.app.tapAt(phone->mapTo(f.app.window(), phone->rect().center()));
        f.app.typeKeys(QStringLiteral("13700137555"), 12);
        QCOMPARE(coming->userCountField()->text(), QStringLiteral("13700137555"));
    }

    // On a busy machine the application gets to a click some time after it was made, by when the registration may
    // have slid over the place. The sign-in's password clicked while it showed, the press handled only once a field
    // of the registration lies under the pointer, takes "secret99" nowhere: into none of the registration's fields,
    // where it would show in plain text.
    void aPasswordClickedAsItShowedGoesNowhereHoweverLateItIsHandled()
    {
        Fixture f(QSize(375, 667), true);
        // Each press's time is now taken as the time it was made. The scope guard switches this
        // back even when a failed check leaves the test early.
        ScreenChanges::setPressTimesAreMadeTimes(true);
        const auto madeTimesEnd = qScopeGuard([] { ScreenChanges::setPressTimesAreMadeTimes(false); });
        QORSignInViewController *signIn = f.openSignIn();
        QVERIFY(signIn);
        QVERIFY(f.app.waitFor([] { return !ScreenChanges::isShowingChange(); }));
        f.app.processEvents();
        TextField *password = signIn->userPassword();
        // The password's centre in window coordinates, taken while the sign-in is still fully
        // shown.
        const QPoint atPassword = password->mapTo(f.app.window(), password->rect().center());
        QWidget *opener = f.app.find(QStringLiteral("注册账号"));
        QVERIFY(opener);
        f.app.tapAt(opener->mapTo(f.app.window(), opener->rect().center()));
        QVERIFY(ScreenChanges::isChanging());
        std::unique_ptr<QObject> hold = TestApp::holdTheScreenChange();
        auto *coming = f.top<QORSignUpViewController>();
        QVERIFY(coming);
        // The slide held still, whatever the machine's speed.
        QList<QPointer<QAbstractAnimation>> slides;   // gone once they have ended
        for (auto *slide : f.app.window()->findChildren<QPropertyAnimation *>())
            if (slide->state() == QAbstractAnimation::Running && slide->duration() < 5000)
                slides.append(slide);
        QVERIFY(!slides.isEmpty());
        for (QAbstractAnimation *slide : slides)
            slide->pause();
        QWidget *under = f.app.window()->childAt(atPassword);
        QVERIFY2(under == password || password->isAncestorOf(under), "the sign-in's password still shows there");
        // made is the press clock while the password still shows. The empty loop spins until the
        // clock has passed it, so the press is handled at a strictly later time than it carries.
        const qint64 made = TestApp::pressClockMs();
        for (const qint64 drawn = made; TestApp::pressClockMs() <= drawn;) {
        }
        // Walks from the widget under the point up through its parents to the first line edit. The
        // result is whether that edit belongs to registration's view, and false when there is
        // none.
        auto comingField = [&] {
            for (QWidget *w = f.app.window()->childAt(atPassword); w; w = w->parentWidget())
                if (qobject_cast<QLineEdit *>(w))
                    return coming->view()->isAncestorOf(w);
            return false;
        };
        // Steps every slide forward 2 ms at a time until a registration field lies under the
        // point, up to the first slide's duration.
        const int slideMs = slides.first()->duration();
        for (int t = 0; t <= slideMs && !comingField(); t += 2)
            for (QAbstractAnimation *slide : slides)
                slide->setCurrentTime(t);
        QVERIFY(comingField());
        // Paints the window at once, so the frame with the registration field under the point is
        // drawn before the press arrives.
        f.app.window()->repaint();
        // The press is delivered now but carries the earlier time, when the password still showed
        // there.
        f.app.tapMadeAt(atPassword, made);
        // "secret" is typed while the change is held and "99" once it has ended; no field may
        // receive either.
        f.app.typeKeys(QStringLiteral("secret"), 12);
        for (QAbstractAnimation *slide : slides)
            if (slide)
                slide->resume();
        hold.reset();
        QVERIFY(f.app.waitFor([] { return !ScreenChanges::isChanging(); }));
        f.app.processEvents();
        f.app.typeKeys(QStringLiteral("99"), 12);
        f.app.screenshot(QStringLiteral("signin_password_clicked_as_it_showed"));
        const QString typedSomewhere = textInAField(coming, signIn);
        QVERIFY2(typedSomewhere.isEmpty(), qPrintable(typedSomewhere));
    }

    // 获取验证码 pressed with Space turns itself off for the countdown; the focus goes to no other control, so a second
    // Space and the code typed next go into no password (where they would hide until 显示密码).
    void aCodeAskedForByKeyLeavesThePasswordAlone()
    {
        Fixture f;
        QORSignUpViewController *signUp = f.openRegistrationFromLanding(LVSignInIdentifyView::photographerTag);
        QVERIFY(signUp);
        QPushButton *button = signUp->getIdentifyCodeBtn();
        // The control: a number the check refuses leaves the button on, and the focus with it.
        f.fill(signUp->userCountField(), QStringLiteral("1370013700"));
        // A focused push button is clicked by Space.
        button->setFocus(Qt::TabFocusReason);
        f.app.key(Qt::Key_Space);
        QVERIFY(f.waitForToast(QStringLiteral("请输入正确的手机号")));
        QVERIFY(button->isEnabled());
        // After the refusal, the button stays enabled and keeps the focus.
        QCOMPARE(QApplication::focusWidget(), button);
        HUD::clear();

        f.fill(signUp->userCountField(), QStringLiteral("13700137000"));
        button->setFocus(Qt::TabFocusReason);
        f.app.key(Qt::Key_Space);
        // With a valid number, the button turns itself off for the countdown.
        QVERIFY(f.app.waitFor([&] { return !button->isEnabled(); }));
        f.app.advance(500);
        QCOMPARE(f.app.requestsTo("lumvane/sms/register").size(), 1);
        QWidget *focus = QApplication::focusWidget();
        // Wherever the focus went, it must not be the password.
        QVERIFY2(focus != signUp->userPasswordField(), "the password does not take the focus");
        // A second Space and four digits must reach nothing: the password stays empty, the number
        // is unchanged, and no second code request is sent.
        f.app.key(Qt::Key_Space);
        f.app.typeKeys(QStringLiteral("1234"));
        f.app.advance(300);
        QCOMPARE(signUp->userPasswordField()->text(), QString());
        QCOMPARE(signUp->userCountField()->text(), QStringLiteral("13700137000"));
        QCOMPARE(f.app.requestsTo("lumvane/sms/register").size(), 1);
        QCOMPARE(f.top<QORSignUpViewController>(), signUp);
        // The button, off for the countdown, keeps its place in the Tab order: Shift+Tab reaches the code before it,
        // and Tab from there goes past it to the password.
        f.app.key(Qt::Key_Backtab, Qt::ShiftModifier);
        // Backtab from wherever the focus went lands on the code field.
        QCOMPARE(QApplication::focusWidget(), signUp->identifyCodeField());
        f.app.typeKeys(QStringLiteral("1234"));
        f.app.key(Qt::Key_Tab);
        // Tab from the code field skips the disabled button and reaches the password.
        QCOMPARE(QApplication::focusWidget(), signUp->userPasswordField());
        f.app.typeKeys(QStringLiteral("pw7788"));
        QCOMPARE(signUp->identifyCodeField()->text(), QStringLiteral("1234"));
        QCOMPARE(signUp->userPasswordField()->text(), QStringLiteral("pw7788"));
        QCOMPARE(signUp->userCountField()->text(), QStringLiteral("13700137000"));
        f.app.screenshot(QStringLiteral("signin_register_code_asked_by_key"));
    }

    void closingRegistrationDuringTheAutomaticSignInKeepsTheSession()
    {
        Fixture f;
        QORSignUpViewController *signUp = f.openRegistrationFromLanding(LVSignInIdentifyView::photographerTag);
        // The delayed login reply carries id 10002, so the session checked below comes from this
        // reply.
        StandinReply late = StandinReply::success(QJsonObject{{"token", kDemoToken}, {"id", 10002}});
        // Late enough that the back tap comes first even on a slow, busy machine (sanitizer builds).
        late.delayMs = 3000;
        f.app.server().queueReply("api/p/user/login", late);
        f.fill(signUp->userCountField(), QStringLiteral("13700137000"));
        f.fill(signUp->identifyCodeField(), QStringLiteral("1234"));
        f.fill(signUp->userPasswordField(), QStringLiteral("abc123"));
        QVERIFY(f.app.tap(signUp->signUpButton()));
        // The register request has been answered and the automatic login sent before the back tap,
        // so the tap comes while that login's delayed reply is pending.
        QVERIFY(f.app.waitFor([&] { return !f.app.requestsTo("api/p/user/login").isEmpty(); }));
        QVERIFY(f.app.tap(signUp->backButton()));
        QVERIFY(f.landing());
        // 15 s leaves room for the 3-second delay on a slow machine.
        QVERIFY(f.app.waitFor([&] { return LVUserSession::isSignIn(); }, 15000));
        f.app.processEvents();
        // The id comes from the delayed reply, 10002.
        QCOMPARE(LVUserSession::userId(), QStringLiteral("10002"));
        QCOMPARE(f.signInSuccessCount, 1);
        QCOMPARE(f.app.topViewController(), f.screen);
        QVERIFY(!HUD::isSpinning());
    }

    void failedAutomaticSignInClosesRegistrationWithoutSession()
    {
        Fixture f;
        QORSignUpViewController *signUp = f.openRegistrationFromLanding(LVSignInIdentifyView::photographerTag);
        // Register succeeds and the automatic login is dropped. Registration then closes back to
        // the landing, with no session and no notification.
        f.app.server().queueReply("api/p/user/login", StandinReply::dropped());
        f.fill(signUp->userCountField(), QStringLiteral("13700137000"));
        f.fill(signUp->identifyCodeField(), QStringLiteral("1234"));
        f.fill(signUp->userPasswordField(), QStringLiteral("abc123"));
        QVERIFY(f.app.tap(signUp->signUpButton()));
        QVERIFY(f.app.waitFor([&] { return f.landing() != nullptr; }));
        QCOMPARE(f.app.requestsTo("api/p/user/register").size(), 1);
        QVERIFY(!LVUserSession::isSignIn());
        QCOMPARE(f.signInSuccessCount, 0);
        QVERIFY(!HUD::isSpinning());
    }

    void registrationRefusedAndNetworkFailure()
    {
        Fixture f;
        QORSignUpViewController *signUp = f.openRegistrationFromLanding(LVSignInIdentifyView::photographerTag);
        f.fill(signUp->userCountField(), QStringLiteral("13700137000"));
        // The server refuses "9999" with its own text. Three seconds later, the dropped reply
        // gives the screen's fallback text, and no login goes out either time.
        f.fill(signUp->identifyCodeField(), QStringLiteral("9999"));
        f.fill(signUp->userPasswordField(), QStringLiteral("abc123"));
        QVERIFY(f.app.tap(signUp->signUpButton()));
        QVERIFY(f.waitForToast(QStringLiteral("验证码错误")));
        f.app.advance(3000);
        f.app.server().queueReply("api/p/user/register", StandinReply::dropped());
        QVERIFY(f.app.tap(signUp->signUpButton()));
        QVERIFY(f.waitForToast(QStringLiteral("注册失败,请稍后再试")));
        QCOMPARE(f.app.topViewController(), signUp);
        QVERIFY(f.app.requestsTo("api/p/user/login").isEmpty());
    }

    void returnKeyMovesFocusThenShowsMissingCodeAlert()
    {
        Fixture f;
        QORSignUpViewController *signUp = f.openRegistrationFromLanding(LVSignInIdentifyView::photographerTag);
        // Registration gives the phone field the focus when it arrives; QTRY_VERIFY retries until
        // it has it.
        QTRY_VERIFY(signUp->userCountField()->hasFocus());
        int codeFocused = 0;
        QObject spy;
        // Counts keyboard-show notifications that find the code field focused. Return in the phone
        // field must produce exactly one.
        NotificationCenter::defaultCenter().addObserver(&spy, QString::fromLatin1(Keyboard::willShowNotification),
                                                        [&](const Notification &) {
                                                            if (signUp->identifyCodeField()->hasFocus())
                                                                ++codeFocused;
                                                        });
        f.app.type(signUp->userCountField(), QStringLiteral("13700137000"));
        QTest::keyClick(signUp->userCountField(), Qt::Key_Return);
        f.app.processEvents();
        QCOMPARE(codeFocused, 1);
        QVERIFY(f.app.alert());
        // The code is empty, so Return leads to the alert on the code's length of 4, and nothing
        // is registered.
        QCOMPARE(f.app.alert()->message(), QStringLiteral("验证码长度为4"));
        QVERIFY(f.app.requestsTo("api/p/user/register").isEmpty());
    }

    void showPasswordToggles()
    {
        Fixture f;
        QORSignUpViewController *signUp = f.openRegistrationFromLanding(LVSignInIdentifyView::photographerTag);
        f.fill(signUp->userPasswordField(), QStringLiteral("abc123"));
        QVERIFY(signUp->userPasswordField()->isSecureTextEntry());
        // The toggle switches secure entry off and back on, and the text stays as typed
        // throughout.
        QVERIFY(f.app.tap(QStringLiteral("显示密码")));
        QVERIFY(!signUp->userPasswordField()->isSecureTextEntry());
        QCOMPARE(signUp->userPasswordField()->text(), QStringLiteral("abc123"));
        QVERIFY(f.app.tap(QStringLiteral("隐藏密码")));
        QVERIFY(signUp->userPasswordField()->isSecureTextEntry());
    }

    void agreementOpensTheRulePage()
    {
        Fixture f;
        QORSignUpViewController *signUp = f.openRegistrationFromLanding(LVSignInIdentifyView::photographerTag);
        QVERIFY(f.app.tap(signUp->userPolicy()));
        // The policy link pushes the agreement controller. Its WebView loads /rule and takes the
        // page's title, and the back button returns to registration.
        QVERIFY(f.app.topViewController()->isKindOfClass("QORUserAgreementViewController"));
        auto *web = f.app.window()->findChild<WebView *>();
        QVERIFY(web);
        QVERIFY(f.app.waitFor([&] { return web->title() == QStringLiteral("用户协议"); }));
        QCOMPARE(web->url().path(), QStringLiteral("/rule"));
        QVERIFY(!HUD::isSpinning());
        f.app.screenshot(QStringLiteral("signin_agreement"));
        QVERIFY(f.app.tap(QStringLiteral("返回")));
        QCOMPARE(f.app.topViewController(), signUp);
    }

    void smallScreenFits()
    {
        Fixture f(QSize(320, 568));
        QORSignUpViewController *signUp = f.openRegistrationFromLanding(LVSignInIdentifyView::enthusiastTag);
        QVERIFY(signUp);
        f.app.screenshot(QStringLiteral("signin_register_320"));
        // At 320×568, each of the three controls must lie wholly inside the window. A control's
        // accessible name labels the failure.
        for (QWidget *w : {static_cast<QWidget *>(signUp->signUpButton()), static_cast<QWidget *>(signUp->userPolicy()),
                           static_cast<QWidget *>(signUp->getIdentifyCodeBtn())}) {
            const QRect r(w->mapTo(f.app.window(), QPoint(0, 0)), w->size());
            QVERIFY2(f.app.window()->rect().contains(r), qPrintable(w->accessibleName()));
        }
    }

    // --- Password recovery -------------------------------------------------------------------------------------------

    void recoveryScreenAndSuccess()
    {
        Fixture f;
        QORSignInViewController *signIn = f.openSignIn();
        QVERIFY(f.app.tap(QStringLiteral("忘记密码?")));
        auto *recovery = f.top<QORSignUpViewController>();
        QVERIFY(recovery);
        // Recovery reuses the registration controller with type 2: a new-password placeholder, a
        // confirm label and no policy link.
        QCOMPARE(recovery->type(), 2);
        QCOMPARE(recovery->userPasswordField()->placeholderText(), QStringLiteral("请输入新密码"));
        QCOMPARE(recovery->signUpButton()->text(), QStringLiteral("确认"));
        QVERIFY(!recovery->userPolicy()->isVisible());

        f.fill(recovery->userCountField(), kDemoPhone);
        QVERIFY(f.app.tap(recovery->getIdentifyCodeBtn()));
        QVERIFY(f.app.waitFor([&] { return recovery->isCountingDown(); }));
        // Recovery asks for its code on the reset path, never on the register path.
        QCOMPARE(f.app.requestsTo("lumvane/sms/reset/password").size(), 1);
        QVERIFY(f.app.requestsTo("lumvane/sms/register").isEmpty());
        f.fill(recovery->identifyCodeField(), QStringLiteral("1234"));
        f.fill(recovery->userPasswordField(), QStringLiteral("new789"));
        f.app.screenshot(QStringLiteral("signin_recovery"));
        QVERIFY(f.app.tap(QStringLiteral("确认")));
        QVERIFY(f.waitForToast(QStringLiteral("修改成功")));

        const QJsonObject body = f.app.server().lastRequestTo("api/p/user/reset/password").json.toObject();
        // The body holds exactly these three keys, with the new password as its md5 digest.
        QCOMPARE(body, (QJsonObject{{"pwd", LVGlobalHelper::md5(QStringLiteral("new789"))},
                                    {"phone", kDemoPhone},
                                    {"code", "1234"}}));
        // Success stops the countdown at once and re-enables the code button.
        QVERIFY(!recovery->isCountingDown());
        QVERIFY(recovery->getIdentifyCodeBtn()->isEnabled());

        // Dismissed 1.0 s later, back to the sign-in screen.
        f.app.advance(900);
        // At 900 ms the recovery is still up; at exactly 1000 ms the sign-in is back on top.
        QCOMPARE(f.app.topViewController(), recovery);
        f.app.advance(100);
        QCOMPARE(f.app.topViewController(), signIn);

        // The new password signs in.
        f.fill(signIn->userAccount(), kDemoPhone);
        // The server now accepts the new password.
        f.fill(signIn->userPassword(), QStringLiteral("new789"));
        QVERIFY(f.app.tap(signIn->signInButton()));
        QVERIFY(f.app.waitFor([&] { return LVUserSession::isSignIn(); }));
    }

    // On the real clock: the person types on in the new password while the recovery's request is under way, and on as
    // it succeeds. The recovery then goes by itself: what they typed stays in its password while it shows (the
    // request, then the second before the sign-in comes back), and from then on reaches no field of the sign-in, where
    // it would show in plain text, during the slide or after. A click on the sign-in's account field then takes the
    // number typed whole.
    void typingOnInTheNewPasswordAsTheRecoveryGoesReachesNoSignInField()
    {
        Fixture f(QSize(375, 667), true);
        QORSignInViewController *signIn = f.openSignIn();
        QVERIFY(signIn);
        QVERIFY(f.app.tap(QStringLiteral("忘记密码?")));
        QVERIFY(f.app.waitFor([] { return !ScreenChanges::isChanging(); }));
        QPointer<QORSignUpViewController> recovery = f.top<QORSignUpViewController>();
        QVERIFY(recovery);
        f.fill(recovery->userCountField(), kDemoPhone);
        f.fill(recovery->identifyCodeField(), QStringLiteral("1234"));
        f.fill(recovery->userPasswordField(), QStringLiteral("new789"));
        StandinReply held = StandinReply::success(QJsonObject());
        // The reply is delayed, so typing can go on while the request is under way.
        held.delayMs = 600;   // the reply takes its time: the person types meanwhile
        f.app.server().queueReply(QStringLiteral("api/p/user/reset/password"), held);
        QPointer<TextField> password = recovery->userPasswordField();
        // The point is taken while the recovery is up; the click below lands on its password.
        const QPoint atPassword = password->mapTo(f.app.window(), password->rect().center());
        QVERIFY(f.app.tap(recovery->signUpButton()));
        f.app.tapAt(atPassword);
        f.app.typeKeys(QStringLiteral("qz"), 12);
        QVERIFY(f.waitForToast(QStringLiteral("修改成功")));
        f.app.typeKeys(QStringLiteral("qz"), 12);
        QVERIFY(password);
        // The six characters plus one "qz" typed during the request and one after the toast give
        // "new789qzqz".
        QCOMPARE(password->text(), QStringLiteral("new789qzqz"));   // in its password while the recovery shows
        // On through the recovery's going, and past it.
        for (int i = 0; i < 400 && (recovery || ScreenChanges::isChanging()); ++i)
            f.app.typeKeys(QStringLiteral("qz"), 12);
        // The QPointer turns null once the recovery is deleted. The loop above types on until then
        // and until the change has ended, at most 400 pairs.
        QVERIFY(!recovery);
        QCOMPARE(f.app.topViewController(), signIn);
        f.app.typeKeys(QStringLiteral("qzqz"), 12);
        f.app.screenshot(QStringLiteral("signin_after_recovery_typed_on"));
        // Afterwards, neither sign-in field holds any of what was typed.
        QVERIFY2(signIn->userAccount()->text().isEmpty(), qPrintable(signIn->userAccount()->text()));
        QVERIFY2(signIn->userPassword()->text().isEmpty(), qPrintable(signIn->userPassword()->text()));
        QWidget *account = signIn->userAccount();
        // A click on the account field then takes the whole number typed after it.
        f.app.tapAt(account->mapTo(f.app.window(), account->rect().center()));
        f.app.typeKeys(kDemoPhone, 12);
        QCOMPARE(signIn->userAccount()->text(), kDemoPhone);
    }

    // A quick second tap on "注册" or on the new password's "确认" sends nothing more: the first is on its way, or
    // was taken and the screen is about to go.
    void aSecondTapSendsNothingMore_data()
    {
        QTest::addColumn<bool>("registration");
        QTest::addColumn<QString>("path");
        QTest::newRow("registration") << true << "api/p/user/register";
        QTest::newRow("new password") << false << "api/p/user/reset/password";
    }

    void aSecondTapSendsNothingMore()
    {
        QFETCH(bool, registration);
        QFETCH(QString, path);
        Fixture f;
        QORSignUpViewController *screen = nullptr;
        if (registration) {
            screen = f.openRegistrationFromLanding(LVSignInIdentifyView::photographerTag);
            QVERIFY(screen);
            f.fill(screen->userCountField(), QStringLiteral("13700137000"));
            f.fill(screen->userPasswordField(), QStringLiteral("abc123"));
        } else {
            f.openSignIn();
            QVERIFY(f.app.tap(QStringLiteral("忘记密码?")));
            screen = f.top<QORSignUpViewController>();
            QVERIFY(screen);
            f.fill(screen->userCountField(), kDemoPhone);
            f.fill(screen->userPasswordField(), QStringLiteral("new789"));
        }
        f.fill(screen->identifyCodeField(), QStringLiteral("1234"));
        // A QPointer, because a quick reply may take the screen away and delete the button before
        // the checks below.
        QPointer<QPushButton> button = screen->signUpButton();
        // The point is taken before the first tap, so the second tap lands where the button was,
        // whatever happened to it.
        const QPoint onTheButton = button->mapTo(f.app.window(), button->rect().center());
        QVERIFY(f.app.tap(button));
        // The second finger does not wait: on a quick machine the first reply may already have taken the screen away.
        f.app.tapAt(onTheButton);
        // Exactly one request reaches the row's path.
        QVERIFY(f.app.waitFor([&] { return f.app.requestsTo(path).size() == 1; }));
        if (!registration) {
            // Taken, and the screen still up for its second: a tap now sends nothing either. The toast lies on the
            // button's middle and takes a tap there, so the finger goes to the button's end.
            QVERIFY(f.waitForToast(QStringLiteral("修改成功")));
            // The point 4 px in from the button's left edge, at mid height, must be the button
            // itself and not the toast.
            QCOMPARE(f.app.window()->childAt(button->mapTo(f.app.window(), QPoint(4, button->height() / 2))),
                     button.data());
            f.app.tapAt(button->mapTo(f.app.window(), QPoint(4, button->height() / 2)));
        }
        QTest::qWait(100);   // room for a second send, were there one
        f.app.processEvents();
        QCOMPARE(f.app.requestsTo(path).size(), 1);
        if (registration) {
            // Registration still signs in, with exactly one login.
            QVERIFY(f.app.waitFor([&] { return LVUserSession::isSignIn(); }));
            QCOMPARE(f.app.requestsTo("api/p/user/login").size(), 1);
        }
    }

    void recoveryFailures()
    {
        Fixture f;
        f.openSignIn();
        QVERIFY(f.app.tap(QStringLiteral("忘记密码?")));
        auto *recovery = f.top<QORSignUpViewController>();
        f.fill(recovery->userCountField(), kDemoPhone);
        QVERIFY(f.app.tap(recovery->getIdentifyCodeBtn()));
        QVERIFY(f.app.waitFor([&] { return recovery->isCountingDown(); }));
        f.fill(recovery->identifyCodeField(), QStringLiteral("1234"));
        f.fill(recovery->userPasswordField(), QStringLiteral("new789"));

        // The dropped reply shows the network text, stops the countdown and resets the label; the
        // recovery is still up 3 s later.
        f.app.server().queueReply("api/p/user/reset/password", StandinReply::dropped());
        QVERIFY(f.app.tap(recovery->signUpButton()));
        QVERIFY(f.waitForToast(QStringLiteral("网络不给力,修改失败")));
        QVERIFY(!recovery->isCountingDown());
        QCOMPARE(recovery->getIdentifyCodeBtn()->text(), QStringLiteral("获取验证码"));
        f.app.advance(3000);
        QCOMPARE(f.app.topViewController(), recovery);

        // A wrong code gets the server's refusal text, and the recovery stays up.
        f.fill(recovery->identifyCodeField(), QStringLiteral("4321"));
        QVERIFY(f.app.tap(recovery->signUpButton()));
        QVERIFY(f.waitForToast(QStringLiteral("验证码错误")));
        f.app.advance(3000);
        QCOMPARE(f.app.topViewController(), recovery);
    }

    // --- Change password ---------------------------------------------------------------------------------------------

    void changePassword_data()
    {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("sent");
        // An empty old password is refused first.
        QTest::newRow("no old password") << "" << "abcdef" << "abcdef" << "请输入旧密码" << false;
        // A mismatch is reported before the length: "abc" and "abd" are both short, yet they get
        // the mismatch text.
        QTest::newRow("mismatch, short") << kDemoPassword << "abc" << "abd" << "两次密码不一致" << false;
        QTest::newRow("mismatch, long") << kDemoPassword << "abcdefgh" << "abcdefgi" << "两次密码不一致" << false;
        // Five characters fall under the minimum of 6.
        QTest::newRow("5 characters") << kDemoPassword << "abcde" << "abcde" << "密码长度不能少于6位" << false;
        // Twenty characters with punctuation pass. This screen has no upper limit and no character
        // rule, unlike the sign-in.
        QTest::newRow("20 with punctuation") << kDemoPassword << "a!b@c#d$e%f^g&h*i(j)" << "a!b@c#d$e%f^g&h*i(j)"
                                             << "修改成功" << true;
        // The local checks pass, so the request is sent, and the server refuses the old password.
        QTest::newRow("wrong old password") << "000000" << "abcdef" << "abcdef" << "原密码错误" << true;
    }

    void changePassword()
    {
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, repeat);
        QFETCH(QString, toast);
        QFETCH(bool, sent);
        Fixture f;
        // Stores a signed-in record directly, without going through the sign-in screens.
        LVUserSession::addUserWithInformation({{"token", kDemoToken}, {"id", 10001}});
        // The controller comes from the "LVSettingCenter" storyboard; the cast gives null if it is
        // another type.
        auto *change = qobject_cast<QORResetPasswordController *>(
            Storyboard::instantiate(QStringLiteral("LVSettingCenter"), QStringLiteral("QORResetPasswordController")));
        QVERIFY(change);
        f.nav->pushViewController(change, true);
        f.app.processEvents();
        QTRY_VERIFY(change->oldPasswordField()->hasFocus());
        f.fill(change->oldPasswordField(), oldPassword);
        f.fill(change->intputFiled(), newPassword);
        f.fill(change->ensureField(), repeat);
        if (QTest::currentDataTag() == QByteArray("20 with punctuation"))
            f.app.screenshot(QStringLiteral("signin_change_password"));
        QVERIFY(f.app.tap(change->submitButton()));
        QVERIFY(f.waitForToast(toast));
        QCOMPARE(f.app.requestsTo("api/p/user/modify/password").size(), sent ? 1 : 0);
        if (sent) {
            const QJsonObject body = f.app.server().lastRequestTo("api/p/user/modify/password").json.toObject();
            QCOMPARE(body.value("old_pwd").toString(), LVGlobalHelper::md5(oldPassword));
            // new_pwd is the md5 of the repeated password, which equals the new one in every row
            // that is sent.
            QCOMPARE(body.value("new_pwd").toString(), LVGlobalHelper::md5(repeat));
        }
        const bool success = toast == QStringLiteral("修改成功");
        // Success pops the controller; any failure leaves it on top.
        QCOMPARE(f.app.topViewController() == change, !success);
        // The session stays signed in whatever the outcome.
        QVERIFY(LVUserSession::isSignIn());
    }

    void changePasswordReturnChainAndNetworkFailure()
    {
        Fixture f;
        LVUserSession::addUserWithInformation({{"token", kDemoToken}, {"id", 10001}});
        auto *change = qobject_cast<QORResetPasswordController *>(
            Storyboard::instantiate(QStringLiteral("LVSettingCenter"), QStringLiteral("QORResetPasswordController")));
        f.nav->pushViewController(change, false);
        f.app.processEvents();
        // The change request is queued to be dropped, so the submit gets no answer.
        f.app.server().queueReply("api/p/user/modify/password", StandinReply::dropped());
        f.app.type(change->oldPasswordField(), kDemoPassword);
        // Return in the old password moves the focus to the new one, Return there moves it to the
        // repeat, and Return in the repeat submits.
        QTest::keyClick(change->oldPasswordField(), Qt::Key_Return);
        QVERIFY(change->intputFiled()->hasFocus());
        f.app.type(change->intputFiled(), QStringLiteral("abcdef"));
        QTest::keyClick(change->intputFiled(), Qt::Key_Return);
        QVERIFY(change->ensureField()->hasFocus());
        f.app.type(change->ensureField(), QStringLiteral("abcdef"));
        QTest::keyClick(change->ensureField(), Qt::Key_Return);
        // The dropped reply shows the network toast after exactly one request, and the controller
        // stays on top.
        QVERIFY(f.waitForToast(QStringLiteral("网络不给力")));
        QCOMPARE(f.app.requestsTo("api/p/user/modify/password").size(), 1);
        QCOMPARE(f.app.topViewController(), change);
    }
};

// Creates the application and runs each private slot of TestSignIn, row by row.
QTEST_MAIN(TestSignIn)
#include "tst_signin.moc"
