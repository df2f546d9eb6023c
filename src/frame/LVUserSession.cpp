/*
 * Keeps the signed-in user's record as one map in the user-defaults store and reads single fields
 * out of it, each call reading the stored map afresh instead of caching it. Writers load the map,
 * change it and save it whole, so the next read sees the change at once. Whether a session is on
 * combines the stored token with the HTTP manager's list of refused tokens, and sign-in and
 * sign-out reach that manager too. Sign-in presents the landing screen over whatever controller is
 * visible, and the end of a session reaches screens through the notification center.
 */
#include "frame/LVUserSession.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVGlobalHelper.h"
#include "frame/QORHomeViewController.h"
#include "platform/hud.h"
#include "platform/notificationcenter.h"
#include "platform/numbers.h"
#include "platform/userdefaults.h"

#include <QJsonObject>
#include <QRegularExpression>

namespace {

// The key is built once from the header's constant, so every read and write goes to the same
// entry.
const QString kRecordKey = QString::fromLatin1(LVUserSession::recordKey);

// Replaces the whole stored map; callers start from userInfomationDict(), or they would drop every
// field they did not set.
void saveRecord(const QVariantMap &record)
{
    UserDefaults::standard().setObject(kRecordKey, record);
}

// An absent key (invalid variant) and a null value, such as a JSON null from a reply, both count
// as missing.
bool isPresent(const QVariant &value)
{
    return value.isValid() && !value.isNull();
}

} // namespace

// Merges: each present field overwrites or adds to the stored record, while missing or null fields
// leave the stored value alone. E.g. stored {id: 5, name: "a"} plus {name: "b", avatar_url: null}
// saves {id: 5, name: "b"}.
void LVUserSession::addUserWithInformation(const QVariantMap &information)
{
    QVariantMap record = userInfomationDict();
    for (auto it = information.cbegin(); it != information.cend(); ++it)
        if (isPresent(it.value()))
            record.insert(it.key(), it.value());
    saveRecord(record);
    // A sign-in's token starts a new session, even when the server hands out the one it refused before.
    if (isPresent(information.value(QStringLiteral("token"))))
        QORHTTPSessionManager::forgetRefusedToken();
}

// Unlike addUserWithInformation, only keys the record already has are changed; a new key is
// dropped, as is a null value. E.g. stored {id: 5} plus {id: 6, city: "x"} saves {id: 6}.
void LVUserSession::updateUserInformation(const QVariantMap &information)
{
    QVariantMap record = userInfomationDict();
    for (auto it = record.begin(); it != record.end(); ++it) {
        const QVariant value = information.value(it.key());
        if (information.contains(it.key()) && isPresent(value))
            it.value() = value;
    }
    saveRecord(record);
}

void LVUserSession::cleanUserInformation()
{
    UserDefaults::standard().removeObject(kRecordKey);
}

// Same as userInfomationDict(); both names read the store.
QVariantMap LVUserSession::userInforDict()
{
    return userInfomationDict();
}

QVariantMap LVUserSession::userInfomationDict()
{
    return UserDefaults::standard().dictionary(kRecordKey);
}

void LVUserSession::requestQiNiuUploadToken(std::function<void(bool)> completion)
{
    QORHTTPSessionManager::defaultManager()->requestQiNiuTokenSuccessHandler(
        [completion](const QJsonValue &reply) {
            // Only a reply object with status "success" counts; anything else returns without
            // touching the record or calling completion.
            if (!reply.isObject() || reply[QStringLiteral("status")].toString() != QLatin1String("success"))
                return;
            // A reply without a token text is no token: the one stored stays, as after a refusal.
            const QJsonValue token = reply[QStringLiteral("datas")][QStringLiteral("token")];
            if (!token.isString())
                return;
            // The record is read again at reply time, so fields saved while the request was out
            // are kept.
            QVariantMap record = userInfomationDict();
            record.insert(QStringLiteral("qiNiuToken"), token.toString());
            saveRecord(record);
            if (completion)
                completion(true);
        },
        [completion](const HTTPError &) {
            if (completion)
                completion(false);
        });
}

bool LVUserSession::isSignIn()
{
    // A record whose token the server has refused stays stored until the next sign-in, but its session has ended.
    const QVariant token = userInfomationDict().value(QStringLiteral("token"));
    return isPresent(token) && !QORHTTPSessionManager::isRefusedToken(token.toString());
}

void LVUserSession::signOut()
{
    // With nothing stored there is no session to end: no message, no request, no notification.
    if (!UserDefaults::standard().contains(kRecordKey))
        return;
    HUD::showInfo(QStringLiteral("退出成功"));
    // The request goes out with the old token; the local sign-out does not wait for its answer.
    QORHTTPSessionManager *manager = QORHTTPSessionManager::defaultManager();
    manager->userSignOutSuccessHandler([](const QJsonValue &) {}, [](const HTTPError &) {});
    UserDefaults::standard().removeObject(kRecordKey);
    // A copy of a damaged store may still hold the old token.
    UserDefaults::standard().removeSetAsideCopy();
    // Observers hear "signOut" after the record is removed, so a read from them already sees no
    // session.
    NotificationCenter::defaultCenter().post(QStringLiteral("signOut"));
    manager->removeXAuthToken();
}

QString LVUserSession::qiNiuUploadToken()
{
    const QVariant token = userInfomationDict().value(QStringLiteral("qiNiuToken"));
    return isPresent(token) ? token.toString() : QString();
}

QString LVUserSession::userId()
{
    const QVariant id = userInfomationDict().value(QStringLiteral("id"));
    // A missing or null id gives "0", the same as an id that cannot be read.
    if (!isPresent(id))
        return QStringLiteral("0");
    // Read as an integer the way the phone does: fractions are cut off, not rounded. A number no integer can hold
    // (1e300, not finite) is no id: "0", never garbage in object keys.
    bool ok = false;
    qint64 value = 0;
    // A double is cut down through integerOrZero, so 12.9 gives "12".
    if (id.typeId() == QMetaType::Double) {
        value = integerOrZero(id.toDouble());
        ok = true;
    } else {
        value = id.toLongLong(&ok);
    }
    // A text such as "3.7" fails the integer reading but reads as a number, which is then cut off
    // to 3.
    if (!ok) {
        const double number = id.toDouble(&ok);
        if (ok)
            value = integerOrZero(number);
    }
    if (!ok)   // an id text such as "12abc" reads as its leading digits, like the phone's integer reading
        value = id.toString().trimmed().section(QRegularExpression(QStringLiteral("[^0-9-]")), 0, 0).toLongLong();
    // For a text such as "abc" the leading part is empty, and toLongLong of an empty text is 0, so
    // the result is "0".
    return QString::number(value);
}

QString LVUserSession::userHeaderImageUrlString()
{
    const QVariant url = userInfomationDict().value(QStringLiteral("avatar_url"));
    // A missing, null or empty address all give a null QString, so callers test with isEmpty().
    if (!isPresent(url) || url.toString().isEmpty())
        return QString();
    return url.toString();
}

void LVUserSession::addPushRegisterID(const QString &registerID)
{
    // The push keys live outside the record, so removing the record at sign-out leaves them.
    UserDefaults::standard().setObject(QString::fromLatin1(pushRegisterIDKey), registerID);
}

void LVUserSession::addApnsToken(const QString &token)
{
    UserDefaults::standard().setObject(QString::fromLatin1(apnsTokenKey), token);
}

QString LVUserSession::pushRegisterID()
{
    return UserDefaults::standard().string(QString::fromLatin1(pushRegisterIDKey));
}

QString LVUserSession::APNSDeviceToken()
{
    return UserDefaults::standard().string(QString::fromLatin1(apnsTokenKey));
}

qint64 LVUserSession::finishGuideStep()
{
    // The step is stored as text; a missing key reads as an empty text and so as step 0.
    return userInfomationDict().value(QStringLiteral("guideStep")).toString().toLongLong();
}

void LVUserSession::guideStep(qint64 step)
{
    QVariantMap record = userInfomationDict();
    // Stored as text, the form finishGuideStep reads back.
    record.insert(QStringLiteral("guideStep"), QString::number(step));
    saveRecord(record);
}

void LVUserSession::updateUserInformation()
{
    // Refreshes the record for the stored id; a good reply merges through addUserWithInformation,
    // so a token in it also clears the refused mark, and no failure handler is given.
    QORHTTPSessionManager::defaultManager()->requestUserInformationWithUserId(
        QJsonValue(userId()),
        [](const QJsonValue &reply) {
            if (reply.isObject() && reply[QStringLiteral("status")].toString() == QLatin1String("success")
                && reply[QStringLiteral("datas")].isObject())
                addUserWithInformation(reply[QStringLiteral("datas")].toObject().toVariantMap());
        },
        {});
}

void LVUserSession::observeSessionEnd(QObject *observer, std::function<void()> ended)
{
    // One handler serves both notifications; the notification itself is not looked at.
    const auto handler = [ended = std::move(ended)](const Notification &) {
        if (ended)
            ended();
    };
    NotificationCenter::defaultCenter().addObserver(observer, QStringLiteral("signOut"), handler);
    NotificationCenter::defaultCenter().addObserver(observer, QStringLiteral("HTTP_401_ERROR"), handler);
}

QVariantMap LVUserSession::userInformationWithoutSecrets()
{
    return userInformationWithoutSecrets(userInfomationDict());
}

// The record is taken by value, so the caller's map keeps its secrets; absent keys are simply
// skipped.
QVariantMap LVUserSession::userInformationWithoutSecrets(QVariantMap record)
{
    for (const char *secret : {"token", "qiNiuToken", "pwd", "password"})
        record.remove(QString::fromLatin1(secret));
    return record;
}

bool LVUserSession::isHomeViewPresented()
{
    ViewController *visible = LVGlobalHelper::currentViewController();
    return visible && visible->isKindOfClass("QORHomeViewController");
}

QStringList LVUserSession::landingImageNames()
{
    return {QStringLiteral("home01.jpg"), QStringLiteral("home02.jpg"), QStringLiteral("home03.jpg")};
}

void LVUserSession::prepareSignIn()
{
    // Uses the same list that signInCompletion gives the landing, so the prepared images are the
    // ones it shows.
    QORHomeViewController::prepareImages(landingImageNames());
}

void LVUserSession::signIn()
{
    signInCompletion({});
}

void LVUserSession::signInCompletion(std::function<void()> completion)
{
    // No second landing is stacked on one already showing.
    if (isHomeViewPresented())
        return;
    ViewController *visible = LVGlobalHelper::currentViewController();
    // With nothing visible to present from, nothing happens and the completion is dropped.
    if (!visible)
        return;
    auto *landing = new QORHomeViewController;
    landing->setImagesNameArray(landingImageNames());
    visible->presentViewController(landing, true, std::move(completion));
}
