// The reply envelope as the API client decodes it, and what the sign-in and the version check make of the decoded
// reply: the refusal text, the record kept in the user-defaults store, the session token the client then sends, the
// user id, the crash client's copy without secrets, and the update offer.
#include "fuzzapp.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/AppDelegate.h"
#include "frame/LVReplyHandlers.h"
#include "frame/LVUserSession.h"
#include "platform/crashreporter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// What the sign-in screen does with a success: the crash client's copy, then the stored session.
void signIn(const QVariantMap &record)
{
    const QVariantMap withoutSecrets = LVUserSession::userInformationWithoutSecrets(record);
    if (withoutSecrets.contains(QStringLiteral("token")) || withoutSecrets.contains(QStringLiteral("qiNiuToken")))
        FuzzApp::fail("a secret reached the crash client's copy of the record");
    CrashReporter::shared().setUserData(
        QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(withoutSecrets)).toJson()), QStringLiteral("name"));
    LVUserSession::addUserWithInformation(record);
}

// What the rest of the application reads from the stored session.
void useSession()
{
    static const QRegularExpression wholeNumber(QStringLiteral("^-?[0-9]+$"));
    if (!wholeNumber.match(LVUserSession::userId()).hasMatch())
        FuzzApp::fail("the user id is not a whole number");
    LVUserSession::isSignIn();
    LVUserSession::userHeaderImageUrlString();
    LVUserSession::qiNiuUploadToken();
    LVUserSession::finishGuideStep();
    LVUserSession::userInformationWithoutSecrets();
    // The next request carries the stored token: never a line break of its own (a header of the token's making).
    const QByteArray token = QORHTTPSessionManager::defaultManager()->xAuthToken();
    for (const char c : token) {
        if (c == '\r' || c == '\n' || c == '\0')
            FuzzApp::fail("the session token would add a header line");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApp::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<QJsonValue> reply = QORHTTPSessionManager::decodeReply(FuzzApp::bytes(data, size));
    if (!reply)
        return 0;   // the client's failure callback: the screens show their fixed failure text

    // A refusal shows the server's text, or the screen's own when there is none.
    if (LVReply::message(*reply, QStringLiteral("登陆失败,请稍后再试")).trimmed().isEmpty())
        FuzzApp::fail("a refusal toast without text");

    const QJsonValue datas = reply->isObject() ? reply->toObject().value(QStringLiteral("datas")) : QJsonValue();
    if (LVReply::isSuccess(*reply) && datas.isObject()) {
        signIn(datas.toObject().toVariantMap());
        useSession();
        // A later profile refresh merges the same record again.
        LVUserSession::updateUserInformation(datas.toObject().toVariantMap());
        useSession();
        LVUserSession::cleanUserInformation();
        QORHTTPSessionManager::defaultManager()->removeXAuthToken();
    }

    const std::optional<UpdateOffer> offer = AppDelegate::updateOffer(*reply);
    if (offer && !LVReply::isSuccess(*reply))
        FuzzApp::fail("an update offered by a reply that is no success");
    return 0;
}
