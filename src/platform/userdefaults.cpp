#include "platform/userdefaults.h"

#include "platform/numbers.h"
#include "platform/privatefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>
#include <memory>

namespace {

QString defaultPath()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return base + QStringLiteral("/Lumvane/userdefaults.json");
}

std::unique_ptr<UserDefaults> &standardStore()
{
    static std::unique_ptr<UserDefaults> store;
    return store;
}

} // namespace

UserDefaults &UserDefaults::standard()
{
    auto &store = standardStore();
    if (!store)
        store = std::make_unique<UserDefaults>(defaultPath());
    return *store;
}

void UserDefaults::resetStandard()
{
    standardStore().reset();
}

UserDefaults::UserDefaults(const QString &filePath)
    : m_path(filePath)
{
    load();
}

void UserDefaults::load()
{
    m_values = {};
    const QFileInfo info(m_path);
    if (!info.exists())
        return;
    QFile file(m_path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        // Saving sets whatever stands here aside (save()).
        report(QStringLiteral("userdefaults: cannot read %1 (%2)")
                   .arg(m_path, info.isDir() ? QStringLiteral("a folder stands there") : file.errorString()));
        return;
    }
    QJsonParseError error{};
    const auto doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        // A damaged store is kept aside rather than overwritten, so nothing in it is lost for good.
        file.close();
        setFileAside();
        report(QStringLiteral("userdefaults: unreadable store, kept as %1").arg(setAsidePath()));
        return;
    }
    m_values = doc.object();
}

QString UserDefaults::setAsidePath() const
{
    return m_path + QStringLiteral(".damaged");
}

// The copy may hold an old session token: it is readable by the owner alone, and goes at sign-out
// (removeSetAsideCopy). An older copy makes way for it.
bool UserDefaults::setFileAside()
{
    const QString aside = setAsidePath();
    QFile::remove(aside);
    if (!QFile::rename(m_path, aside))
        return false;
    PrivateFiles::restrictFile(aside);
    return true;
}

// Whatever stands where the store goes and keeps it from being written is moved out of the way: a file (which
// holds the store) to the set-aside copy, anything else (a folder, a link) to a free "<name>.blocked" name.
bool UserDefaults::movePathAside(QString *movedTo)
{
    const QFileInfo info(m_path);
    if (!info.exists() && !info.isSymLink())
        return false;   // nothing in the way: the folder itself cannot be written
    if (info.isFile() && !info.isSymLink()) {
        *movedTo = setAsidePath();
        return setFileAside();
    }
    for (int n = 1; n < 100; ++n) {
        const QString candidate = m_path + QStringLiteral(".blocked") + (n > 1 ? QString::number(n) : QString());
        if (QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink())
            continue;
        *movedTo = candidate;
        return QDir().rename(m_path, candidate);
    }
    return false;
}

bool UserDefaults::write()
{
    const QFileInfo info(m_path);
    if (!PrivateFiles::makeFolder(info.absolutePath())) {
        m_error = QStringLiteral("cannot make the folder %1").arg(info.absolutePath());
        return false;
    }
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.errorString();
        return false;
    }
    file.setPermissions(PrivateFiles::filePermissions);
    file.write(QJsonDocument(m_values).toJson(QJsonDocument::Indented));
    if (!file.commit()) {
        m_error = file.errorString();
        return false;
    }
    PrivateFiles::restrictFile(m_path);
    return true;
}

bool UserDefaults::save()
{
    if (write()) {
        m_troubleReported = false;
        return true;
    }
    const QString reason = m_error;
    QString movedTo;
    if (movePathAside(&movedTo) && write()) {
        report(QStringLiteral("userdefaults: could not save %1 (%2); what stood there is now %3")
                   .arg(m_path, reason, movedTo));
        m_troubleReported = false;   // saved again: a later trouble is news
        return true;
    }
    report(QStringLiteral("userdefaults: cannot save %1 (%2); settings last only until the application quits")
               .arg(m_path, m_error));
    return false;
}

// Store trouble is said once, not at every change; the message names paths and reasons, never values.
void UserDefaults::report(const QString &message)
{
    m_error = message;
    if (m_troubleReported)
        return;
    m_troubleReported = true;
    qWarning("%s", qPrintable(message));
}

void UserDefaults::removeSetAsideCopy()
{
    const QFileInfo info(setAsidePath());
    if (info.isFile() && !info.isSymLink())
        QFile::remove(info.filePath());
}

QVariant UserDefaults::object(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd() || it->isNull() || it->isUndefined())
        return {};
    return it->toVariant();
}

bool UserDefaults::contains(const QString &key) const
{
    const auto it = m_values.constFind(key);
    return it != m_values.constEnd() && !it->isNull() && !it->isUndefined();
}

QString UserDefaults::string(const QString &key) const
{
    const auto value = m_values.value(key);
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return value.toVariant().toString();
    return {};
}

bool UserDefaults::boolValue(const QString &key) const
{
    const auto value = m_values.value(key);
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() != 0;
    if (value.isString()) {
        const auto text = value.toString().trimmed().toLower();
        return text == QLatin1String("yes") || text == QLatin1String("true") || text.toLongLong() != 0;
    }
    return false;
}

qint64 UserDefaults::integer(const QString &key) const
{
    const auto value = m_values.value(key);
    if (value.isDouble())   // exact for whole numbers; fractions cut off; out of range or not finite: 0
        return value.toInteger(integerOrZero(value.toDouble()));
    if (value.isString())
        return value.toString().trimmed().toLongLong();
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    return 0;
}

QVariantMap UserDefaults::dictionary(const QString &key) const
{
    const auto value = m_values.value(key);
    return value.isObject() ? value.toObject().toVariantMap() : QVariantMap{};
}

void UserDefaults::setObject(const QString &key, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        removeObject(key);
        return;
    }
    m_values.insert(key, QJsonValue::fromVariant(value));
    save();
}

void UserDefaults::removeObject(const QString &key)
{
    if (!m_values.contains(key))
        return;
    m_values.remove(key);
    save();
}

bool UserDefaults::synchronize()
{
    return save();
}
