#include "platform/userdefaults.h"

#include "platform/numbers.h"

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
    QFile file(m_path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return;
    }
    QJsonParseError error{};
    const auto doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        // A damaged store is kept aside rather than overwritten, so nothing in it is lost for good.
        m_error = QStringLiteral("userdefaults: unreadable store, kept as %1.damaged").arg(m_path);
        file.close();
        QFile::remove(m_path + QStringLiteral(".damaged"));
        QFile::rename(m_path, m_path + QStringLiteral(".damaged"));
        return;
    }
    m_values = doc.object();
}

bool UserDefaults::save()
{
    const QFileInfo info(m_path);
    QDir().mkpath(info.absolutePath());
    QFile::setPermissions(info.absolutePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.errorString();
        return false;
    }
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.write(QJsonDocument(m_values).toJson(QJsonDocument::Indented));
    if (!file.commit()) {
        m_error = file.errorString();
        return false;
    }
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    return true;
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
