// Loading a damaged user-defaults store: the input is the store file's content (or, for a few inputs, a folder stands
// where the file should be). Whatever the file holds, every reader answers, the session read from it sends no header
// of its own making, a write after the load reads back the same, and a damaged file kept aside is its owner's alone.
#include "fuzzapp.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVGlobalHelper.h"
#include "frame/LVUserSession.h"
#include "platform/userdefaults.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

void readEverything(const UserDefaults &store, const QStringList &keys)
{
    for (const QString &key : keys) {
        store.object(key);
        store.contains(key);
        store.string(key);
        store.boolValue(key);
        store.integer(key);
        store.dictionary(key);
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
    static const QRegularExpression wholeNumber(QStringLiteral("^-?[0-9]+$"));
    const QString folder = FuzzApp::configDir() + QStringLiteral("/Lumvane");
    const QString path = folder + QStringLiteral("/userdefaults.json");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    if (size == 1 && data[0] == 'D') {
        QDir().mkpath(path);   // a folder where the file should be
    } else {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            FuzzApp::fail("cannot write the store file");
    }

    UserDefaults::resetStandard();
    UserDefaults &store = UserDefaults::standard();
    QFile stored(path);
    QStringList keys{QString::fromLatin1(LVUserSession::recordKey), QString::fromLatin1(LVUserSession::apnsTokenKey),
                     QString::fromLatin1(LVUserSession::pushRegisterIDKey), QString::fromLatin1(kAppVersionKey),
                     QString::fromLatin1(kIsShowPCManageGuideView), QStringLiteral("missing")};
    readEverything(store, keys);

    // What the application reads at start: the session, the first-launch flag, the tips.
    if (!wholeNumber.match(LVUserSession::userId()).hasMatch())
        FuzzApp::fail("the user id is not a whole number");
    LVUserSession::isSignIn();
    LVUserSession::userInformationWithoutSecrets();
    LVUserSession::qiNiuUploadToken();
    LVUserSession::finishGuideStep();
    LVUserSession::pushRegisterID();
    LVUserSession::APNSDeviceToken();
    LVGlobalHelper::isAppInitializeAtFirstTime();
    LVGlobalHelper::isShowPCManageGuideView();
    for (const char c : QORHTTPSessionManager::defaultManager()->xAuthToken()) {
        if (c == '\r' || c == '\n' || c == '\0')
            FuzzApp::fail("the stored token would add a header line");
    }
    QORHTTPSessionManager::defaultManager()->removeXAuthToken();

    // A damaged store kept aside holds the old session: nobody but its owner may read it.
    const QString damaged = path + QStringLiteral(".damaged");
    if (QFile::exists(damaged)
        && (QFile::permissions(damaged) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther)))
        FuzzApp::fail("the damaged store is readable by others");

    // A write after the load, read back by a fresh store from the same file.
    store.setObject(QStringLiteral("fuzz"), QVariantMap{{QStringLiteral("written"), true}});
    if (store.synchronize()) {
        const UserDefaults again(path);
        for (const QString &key : keys + QStringList{QStringLiteral("fuzz")}) {
            if (again.object(key) != store.object(key))
                FuzzApp::fail("a value reads back differently after a write");
        }
    }
    UserDefaults::resetStandard();
    return 0;
}
