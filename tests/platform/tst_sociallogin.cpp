// Signing in with a Weibo account through the social client's stand-in sheet, the account it keeps, and the API
// client's GET to another service, which never carries the session token and never shows the other service's
// token in a failure.

#include "api/QORHTTPSessionManager.h"
#include "frame/LVUserSession.h"
#include "platform/share.h"
#include "testapp.h"

#include <QJsonObject>
#include <QPointer>
#include <QTest>
#include <optional>

namespace {

// The platform name as a QString, built once with fromLatin1 and shared by every test.
const QString kSina = QString::fromLatin1(ShareClient::Sina);

} // namespace

class TestSocialLogin : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function and each data row, so _reset clears client
    // state, such as a stored account, left by the previous run.
    void init() { ShareClient::_reset(); }

    void theSheetSignsInOrCancels_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("code");
        // The code column is the answer the login callback must receive after that button is
        // tapped.
        QTest::newRow("授权 signs in with the default account") << "授权" << ShareClient::ResponseSuccess;
        QTest::newRow("取消 answers cancelled") << "取消" << ShareClient::ResponseCancelled;
    }

    void theSheetSignsInOrCancels()
    {
        QFETCH(QString, button);
        QFETCH(int, code);
        TestApp app;
        auto *screen = new ViewController;
        app.setRoot(screen);
        ShareClient &client = ShareClient::shared();
        // This default account is what a successful sign-in stores; its token and user id are
        // checked after the tap.
        client.setDefaultAccount(kSina, {QStringLiteral("demo-token"), QStringLiteral("1001")});
        QList<int> answers;
        // Each answer is appended rather than overwritten, so comparing the whole list also
        // catches a callback that fires twice.
        client.login(kSina, screen, [&](int answer) { answers << answer; });
        QVERIFY(app.find(QStringLiteral("使用新浪微博账号登录")));
        if (code == ShareClient::ResponseSuccess)
            app.screenshot(QStringLiteral("platform_weibo_login_sheet"));
        // Nothing is stored while the sheet is still open.
        QVERIFY(!client.account(kSina));
        QVERIFY(app.tap(button));
        // Waits for the callback; the processEvents after it lets the sheet finish closing before
        // the check that its title is gone.
        QVERIFY(app.waitFor([&] { return !answers.isEmpty(); }));
        app.processEvents();
        QCOMPARE(answers, QList<int>{code});
        QVERIFY(!app.find(QStringLiteral("使用新浪微博账号登录")));
        if (code == ShareClient::ResponseSuccess) {
            QCOMPARE(client.account(kSina)->accessToken, QStringLiteral("demo-token"));
            QCOMPARE(client.account(kSina)->userId, QStringLiteral("1001"));
            // Dropping the account makes the final check hold for both rows.
            client.cancelAuthorization(kSina);
        }
        QVERIFY(!client.account(kSina));
    }

    void withoutAScreenTheLoginFails()
    {
        QList<int> answers;
        ShareClient::shared().login(kSina, nullptr, [&](int answer) { answers << answer; });
        // With no screen the callback has already run, with -1, before login returns.
        QCOMPARE(answers, QList<int>{-1});
        QVERIFY(!ShareClient::shared().account(kSina));
    }

    void theOutsideGetCarriesNoSessionToken()
    {
        TestApp app;
        // A signed-in user whose token setXAuthToken puts on the manager; hasXAuthToken proves the
        // session token is there, so its absence on the request below comes from GETOutside
        // itself.
        LVUserSession::addUserWithInformation(
            {{QStringLiteral("token"), QStringLiteral("3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01")},
             {QStringLiteral("id"), 10001}});
        QORHTTPSessionManager *manager = QORHTTPSessionManager::defaultManager();
        manager->setXAuthToken();
        QVERIFY(manager->hasXAuthToken());
        std::optional<QJsonValue> reply;
        // The same host as the API server, and a token with the characters a query must escape.
        manager->GETOutside(
            app.server().baseUrl().resolved(QUrl(QStringLiteral("2/users/show.json"))),
            {{QStringLiteral("access_token"), QStringLiteral("a+b&c=d e")}, {QStringLiteral("uid"), 1002}},
            [&](const QJsonValue &value) { reply = value; }, [](const HTTPError &) {});
        // The optional tells a reply that has not arrived yet from one that holds an empty JSON
        // value.
        QVERIFY(app.waitFor([&] { return reply.has_value(); }));
        QCOMPARE(reply->toObject().value(QStringLiteral("weihao")).toString(), QStringLiteral("2788123456"));
        const StandinRequest request = app.server().lastRequestTo(QStringLiteral("2/users/show.json"));
        QCOMPARE(request.method, QStringLiteral("GET"));
        // The URL has the API server's own host, yet the session token header is left off.
        QVERIFY(!request.hasHeader("x-auth-token"));
        // Fully decoding must give back the raw value, so '+', '&', '=' and the space must each be
        // escaped; left raw, "a+b&c=d e" would parse as access_token "a b" plus a separate item c.
        QCOMPARE(request.query.queryItemValue(QStringLiteral("access_token"), QUrl::FullyDecoded),
                 QStringLiteral("a+b&c=d e"));
        QCOMPARE(request.query.queryItemValue(QStringLiteral("uid"), QUrl::FullyDecoded), QStringLiteral("1002"));
    }

    void aFailureMasksTheQuery()
    {
        TestApp app;
        // The next request to this path fails, so only the error callback runs.
        app.server().queueReply(QStringLiteral("2/users/show.json"), StandinReply::dropped());
        std::optional<HTTPError> failure;
        QORHTTPSessionManager::defaultManager()->GETOutside(
            app.server().baseUrl().resolved(QUrl(QStringLiteral("2/users/show.json"))),
            {{QStringLiteral("access_token"), QStringLiteral("secret-weibo-token")}}, [](const QJsonValue &) {},
            [&](const HTTPError &error) { failure = error; });
        QVERIFY(app.waitFor([&] { return failure.has_value(); }));
        // If the check fails, the message is printed, showing what it contained.
        QVERIFY2(!failure->message.contains(QStringLiteral("secret-weibo-token")), qPrintable(failure->message));

        // Not an absolute web address: nothing is sent.
        std::optional<HTTPError> refused;
        // A relative URL: GETOutside returns an empty task and has already called the error
        // callback with NotSent, as the checks right after show, without any wait.
        const DataTask task = QORHTTPSessionManager::defaultManager()->GETOutside(
            QUrl(QStringLiteral("2/users/show.json")), {}, [](const QJsonValue &) {},
            [&](const HTTPError &error) { refused = error; });
        QVERIFY(!task);
        QVERIFY(refused.has_value());
        QCOMPARE(refused->kind, HTTPError::Kind::NotSent);
    }
};

// QTEST_MAIN builds main to run every private slot; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(TestSocialLogin)
#include "tst_sociallogin.moc"
