#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class QObject;

// The photographer's session: the user record that the sign-in reply returns, kept whole in the user-defaults store
// under "userInfomation" with the keys the application adds ("qiNiuToken", "guideStep"), plus the push device token
// and registration id, which outlive a sign-out. A class of class methods only.
class LVUserSession
{
public:
    static void addUserWithInformation(const QVariantMap &information);
    static void updateUserInformation(const QVariantMap &information);
    static void cleanUserInformation();
    static QVariantMap userInforDict();
    static void requestQiNiuUploadToken(std::function<void(bool)> completion = {});
    // True while a session is on: the stored record has a token, and the server has not refused it since.
    static bool isSignIn();
    static void signOut();
    static QVariantMap userInfomationDict();
    static QString qiNiuUploadToken();
    static QString userId();
    static QString userHeaderImageUrlString();
    // True when the visible controller is the sign-in landing (QORHomeViewController or a subclass).
    static bool isHomeViewPresented();
    // Presents the sign-in landing from the visible controller, unless it is already the visible screen (then the
    // completion is not called either). The completion runs once the presentation has finished.
    static void signIn();
    static void signInCompletion(std::function<void()> completion);
    // The landing's background pictures, in order.
    static QStringList landingImageNames();
    // Starts decoding what the landing shows first, off the main thread, for a landing that is about to be presented.
    static void prepareSignIn();
    static void addPushRegisterID(const QString &registerID);
    static void addApnsToken(const QString &token);
    static QString pushRegisterID();
    static QString APNSDeviceToken();
    static qint64 finishGuideStep();
    static void guideStep(qint64 step);
    static void updateUserInformation();
    // Calls ended each time the session ends while observer lives: at sign-out ("signOut", the record already gone)
    // and when the server refuses the session ("HTTP_401_ERROR"). A screen that shows the account's data drops it
    // there, so that nothing of the account stays for whoever looks at the phone next; it sends nothing from there.
    static void observeSessionEnd(QObject *observer, std::function<void()> ended);

    // The stored record (or the given one) without its secrets ("token", "qiNiuToken" and any password field), for
    // diagnostics such as the crash client's user data. Nothing secret is ever logged.
    static QVariantMap userInformationWithoutSecrets();
    static QVariantMap userInformationWithoutSecrets(QVariantMap record);

    static constexpr const char *recordKey = "userInfomation";
    static constexpr const char *apnsTokenKey = "APNS_TOKEN";
    static constexpr const char *pushRegisterIDKey = "PUSH_REGISTRATION_ID";
};
