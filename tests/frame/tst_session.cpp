// The session record, the upload token and the operation reports.
#include "api/QORHTTPSessionManager.h"
#include "frame/LVAnchorStatistics.h"
#include "frame/LVUserSession.h"
#include "platform/bundle.h"
#include "platform/userdefaults.h"
#include "testapp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTcpServer>

class TestSession : public QObject
{
    Q_OBJECT

private slots:
    // The session starts empty: signed out, an id of "0", and no record.
    void recordMerge()
    {
        TestApp app;
        QVERIFY(!LVUserSession::isSignIn());
        QCOMPARE(LVUserSession::userId(), QStringLiteral("0"));
        QVERIFY(LVUserSession::userInfomationDict().isEmpty());

        // The id is given as a number but read back as text.
        LVUserSession::addUserWithInformation(
            {{"token", "t"}, {"id", 10001}, {"avatar_url", "http://img/a.jpg"}, {"user_name", "林摄影"}});
        QVERIFY(LVUserSession::isSignIn());
        QCOMPARE(LVUserSession::userId(), QStringLiteral("10001"));

        // A null keeps the old value; new keys are added; absent keys stay.
        LVUserSession::addUserWithInformation({{"avatar_url", QVariant::fromValue(nullptr)}, {"area", "杭州"}});
        QCOMPARE(LVUserSession::userHeaderImageUrlString(), QStringLiteral("http://img/a.jpg"));
        QCOMPARE(LVUserSession::userInforDict().value("area").toString(), QStringLiteral("杭州"));
        QCOMPARE(LVUserSession::userInforDict().value("user_name").toString(), QStringLiteral("林摄影"));

        // updateUserInformation: only keys the record has.
        LVUserSession::updateUserInformation(
            QVariantMap{{"user_name", "林老师"}, {"wallet", 3}, {"area", QVariant::fromValue(nullptr)}});
        // The rename applies because user_name is already in the record. wallet is dropped because
        // it was never there. The null for area leaves the earlier value in place.
        QCOMPARE(LVUserSession::userInforDict().value("user_name").toString(), QStringLiteral("林老师"));
        QVERIFY(!LVUserSession::userInforDict().contains("wallet"));
        QCOMPARE(LVUserSession::userInforDict().value("area").toString(), QStringLiteral("杭州"));

        // Changing the copy changes nothing stored.
        QVariantMap copy = LVUserSession::userInfomationDict();
        copy.insert("token", "changed");
        QCOMPARE(LVUserSession::userInforDict().value("token").toString(), QStringLiteral("t"));

        // The step is stored as the text "3" and read back by finishGuideStep as the number 3.
        LVUserSession::guideStep(3);
        QCOMPARE(LVUserSession::userInforDict().value("guideStep"), QVariant("3"));
        QCOMPARE(LVUserSession::finishGuideStep(), 3);

        // The diagnostic copy holds no secret.
        LVUserSession::addUserWithInformation({{"qiNiuToken", "upload-secret"}});
        const QVariantMap safe = LVUserSession::userInformationWithoutSecrets();
        QVERIFY(!safe.contains("token") && !safe.contains("qiNiuToken"));
        // The diagnostic copy keeps the user's id and drops only the secrets.
        QCOMPARE(safe.value("id").toLongLong(), 10001);

        LVUserSession::cleanUserInformation();
        QVERIFY(!LVUserSession::isSignIn());
    }

    // Each row stores one raw form of the id and of the avatar, then gives what userId and
    // userHeaderImageUrlString must return. A missing id reads as "0"; a missing or null avatar
    // reads as "".
    void userIdAndAvatarForms_data()
    {
        QTest::addColumn<QVariant>("id");
        QTest::addColumn<QVariant>("avatar");
        QTest::addColumn<QString>("expectedId");
        QTest::addColumn<QString>("expectedAvatar");
        QTest::newRow("number") << QVariant(17) << QVariant("") << "17" << "";
        QTest::newRow("text") << QVariant("17") << QVariant::fromValue(nullptr) << "17" << "";
        // A fractional id is cut to its whole part, so 17.9 becomes 17 rather than 18.
        QTest::newRow("fraction") << QVariant(17.9) << QVariant("u") << "17" << "u";
        QTest::newRow("missing") << QVariant() << QVariant() << "0" << "";
        QTest::newRow("not a number") << QVariant("abc") << QVariant() << "0" << "";
        // Text is read up to its first non-digit, so "12abc" gives 12, while "abc" gives 0.
        QTest::newRow("text with a tail") << QVariant("12abc") << QVariant() << "12" << "";
        // The largest qint64 value is kept exactly. The rows below, from 2^63 upward and including
        // infinity and text too long for 64 bits, all fall outside that range and read as "0".
        QTest::newRow("largest integer") << QVariant(Q_INT64_C(9223372036854775807)) << QVariant() << "9223372036854775807" << "";
        QTest::newRow("1e300") << QVariant(1e300) << QVariant() << "0" << "";
        QTest::newRow("-1e300") << QVariant(-1e300) << QVariant() << "0" << "";
        QTest::newRow("2^63, just beyond") << QVariant(9223372036854775808.0) << QVariant() << "0" << "";
        QTest::newRow("1e300 as text") << QVariant("1e300") << QVariant() << "0" << "";
        QTest::newRow("20 digits as text") << QVariant("99999999999999999999") << QVariant() << "0" << "";
        QTest::newRow("infinity") << QVariant(qInf()) << QVariant() << "0" << "";
    }

    void userIdAndAvatarForms()
    {
        QFETCH(QVariant, id);
        QFETCH(QVariant, avatar);
        QFETCH(QString, expectedId);
        QFETCH(QString, expectedAvatar);
        TestApp app;
        QVariantMap record{{"token", "t"}};
        if (id.isValid())
            record.insert("id", id);
        if (avatar.isValid())
            record.insert("avatar_url", avatar);
        // The record is written straight into the store under its key, bypassing
        // addUserWithInformation, so only the reading side is tested.
        UserDefaults::standard().setObject("userInfomation", record);
        QCOMPARE(LVUserSession::userId(), expectedId);
        QCOMPARE(LVUserSession::userHeaderImageUrlString(), expectedAvatar);
    }

    // A record as a sign-in reply or an old store left it, read from the file: an id of 1e300 is "0".
    void anIdBeyondRangeInTheStoredFileIsZero()
    {
        TestApp app;
        const QString path = UserDefaults::standard().filePath();
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file is written by hand so the numbers arrive as JSON doubles, as a server or an
        // older store could leave them. The store is then reset so it reads the file again.
        file.write("{\"userInfomation\": {\"token\": \"t\", \"id\": 1e300}, \"count\": -1e300}");
        file.close();
        UserDefaults::resetStandard();
        // The record still counts as signed in; only the id falls back to "0". The out-of-range
        // integer stored under "count" also reads as 0.
        QVERIFY(LVUserSession::isSignIn());
        QCOMPARE(LVUserSession::userId(), QStringLiteral("0"));
        QCOMPARE(UserDefaults::standard().integer("count"), 0);
    }

    // A damaged store set aside may hold the old token: signing out removes it.
    void signOutRemovesTheSetAsideCopy()
    {
        TestApp app;
        const QString path = UserDefaults::standard().filePath();
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file is cut off mid-object, so it cannot be parsed.
        file.write("{\"userInfomation\": {\"token\": \"old-token\"");
        file.close();
        // The expected warning must be registered before the reset, because the warning is written
        // while the file is reread.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unreadable store"));
        UserDefaults::resetStandard();
        QVERIFY(!LVUserSession::isSignIn());
        QVERIFY(QFile::exists(path + ".damaged"));

        LVUserSession::addUserWithInformation({{"token", "new-token"}, {"id", 1}});
        // The set-aside file stays through a new sign-in and is removed only by signOut.
        QVERIFY(QFile::exists(path + ".damaged"));   // kept while signed in: it is the user's data
        LVUserSession::signOut();
        QVERIFY(!QFile::exists(path + ".damaged"));
    }

    void uploadTokenIsStoredAndOnlyANetworkFailureSaysNo()
    {
        TestApp app;
        LVUserSession::addUserWithInformation({{"token", "3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01"}, {"id", 10001}});
        QList<bool> answers;
        LVUserSession::requestQiNiuUploadToken([&](bool ok) { answers << ok; });
        QVERIFY(app.waitFor([&] { return answers.size() == 1; }));
        QCOMPARE(answers, QList<bool>{true});
        QVERIFY(LVUserSession::qiNiuUploadToken().startsWith("standin-upload:"));
        const QString token = LVUserSession::qiNiuUploadToken();

        // A refusal leaves the token and calls nothing back.
        app.server().queueReply("lumvane/qiniu/uptoken", StandinReply::failure("服务繁忙"));
        LVUserSession::requestQiNiuUploadToken([&](bool ok) { answers << ok; });
        // After waiting for the second request to arrive, waitFor with a predicate that never
        // holds acts as a plain 200 ms pause with events processed. That gives a late completion
        // time to show up before the count is checked.
        QVERIFY(app.waitFor([&] { return app.requestsTo("lumvane/qiniu/uptoken").size() == 2; }));
        app.waitFor([] { return false; }, 200);
        QCOMPARE(answers.size(), 1);
        QCOMPARE(LVUserSession::qiNiuUploadToken(), token);

        // A reply that is not an object is ignored too.
        app.server().queueReply("lumvane/qiniu/uptoken", StandinReply::json(QJsonArray{1, 2}));
        LVUserSession::requestQiNiuUploadToken([&](bool ok) { answers << ok; });
        QVERIFY(app.waitFor([&] { return app.requestsTo("lumvane/qiniu/uptoken").size() == 3; }));
        app.waitFor([] { return false; }, 200);
        QCOMPARE(answers.size(), 1);

        // A "success" without a token text keeps the stored token too.
        int sent = 3;
        // Three success replies without a usable token: an empty object, a null token and plain
        // text instead of an object.
        for (const QJsonValue &datas : {QJsonValue(QJsonObject{}), QJsonValue(QJsonObject{{"token", QJsonValue::Null}}),
                                        QJsonValue(QStringLiteral("ok"))}) {
            app.server().queueReply("lumvane/qiniu/uptoken", StandinReply::success(datas));
            LVUserSession::requestQiNiuUploadToken([&](bool ok) { answers << ok; });
            ++sent;
            QVERIFY(app.waitFor([&] { return app.requestsTo("lumvane/qiniu/uptoken").size() == sent; }));
            app.waitFor([] { return false; }, 200);
            QCOMPARE(answers.size(), 1);
            QCOMPARE(LVUserSession::qiNiuUploadToken(), token);
        }

        // A dropped connection is the only case that calls the completion with false, and it still
        // keeps the stored token.
        app.server().queueReply("lumvane/qiniu/uptoken", StandinReply::dropped());
        LVUserSession::requestQiNiuUploadToken([&](bool ok) { answers << ok; });
        QVERIFY(app.waitFor([&] { return answers.size() == 2; }));
        QCOMPARE(answers.last(), false);
        QCOMPARE(LVUserSession::qiNiuUploadToken(), token);
        LVUserSession::requestQiNiuUploadToken();   // no completion: nothing to call
    }

    void refreshFromTheServerMergesTheRecord()
    {
        TestApp app;
        LVUserSession::addUserWithInformation({{"token", "3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01"}, {"id", 10001}});
        // Called without arguments, updateUserInformation fetches the user from the server. The
        // wait ends once a field absent from the local record, user_name, appears.
        LVUserSession::updateUserInformation();
        QVERIFY(app.waitFor([] { return LVUserSession::userInforDict().contains("user_name"); }));
        // The request carries the id as text, and the merge keeps the token that was stored
        // locally.
        QCOMPARE(app.server().lastRequestTo("api/p/user/plaza/photographer").json["id"].toString(),
                 QStringLiteral("10001"));
        QCOMPARE(LVUserSession::userInforDict().value("token").toString(),
                 QStringLiteral("3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01"));
    }

    // Each row gives whether a user is signed in, the operation code, optional details, and the
    // exact compact body expected. QJsonObject keeps its keys sorted, so the expected text lists
    // them alphabetically.
    void operationReports_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QVariant>("details");
        QTest::addColumn<QByteArray>("expected");   // empty: nothing is sent
        QTest::newRow("signed out, no details")
            << false << "00001" << QVariant() << QByteArray(R"({"external_data":{},"type":"00001","user_id":"0","version":"1.0.0"})");
        QTest::newRow("signed in, details")
            << true << "22024" << QVariant(QVariantMap{{"orderID", 12}})
            << QByteArray(R"({"external_data":{"orderID":12},"type":"22024","user_id":"10001","version":"1.0.0"})");
        // An empty code sends no report at all.
        QTest::newRow("empty code") << true << "" << QVariant() << QByteArray();
    }

    void operationReports()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, code);
        QFETCH(QVariant, details);
        QFETCH(QByteArray, expected);
        TestApp app;
        if (signedIn)
            LVUserSession::addUserWithInformation({{"token", "3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01"}, {"id", 10001}});
        Bundle::overrideShortVersionString("1.0.0");
        // Details the row leaves unset are passed as std::nullopt; a present map is passed as
        // given.
        LVAnchorStatistics::anchorStatistics(code, details.isValid() ? std::optional(details.toMap()) : std::nullopt);
        // A marker request shows that everything sent before it has arrived.
        QORHTTPSessionManager::defaultManager()->POST("lumvane/time", QJsonObject{}, {}, {});
        QVERIFY(app.waitFor([&] { return !app.requestsTo("lumvane/time").isEmpty(); }));
        // This wait is capped at 2000 ms. When no report is expected, its predicate is always
        // false, so it runs the full two seconds, giving a stray report time to arrive before the
        // empty check.
        app.waitFor([&] { return !expected.isEmpty() && !app.requestsTo("api/statistics/ios/operate").isEmpty(); }, 2000);
        const auto reports = app.requestsTo("api/statistics/ios/operate");
        if (expected.isEmpty()) {
            QVERIFY(reports.isEmpty());
            return;
        }
        QCOMPARE(reports.size(), 1);
        QCOMPARE(QJsonDocument(reports.first().json.toObject()).toJson(QJsonDocument::Compact), expected);
        Bundle::overrideShortVersionString(QString());
    }
};

QTEST_MAIN(TestSession)
#include "tst_session.moc"
