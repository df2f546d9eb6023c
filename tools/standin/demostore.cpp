#include "demostore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QUuid>

bool DemoStore::load(const QString &directory)
{
    // The new map is built aside, so a load that yields no file leaves the previous documents in
    // place. The error list is replaced either way.
    QMap<QString, QJsonValue> documents;
    QStringList errors;
    const QDir dir(directory);
    if (!dir.exists())
        errors << QStringLiteral("%1: no such folder").arg(directory);
    // Files are taken in name order; a missing folder gives an empty list and hence false.
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QFileInfo &info : files) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            errors << QStringLiteral("%1: %2").arg(info.filePath(), file.errorString());
            continue;
        }
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        if (error.error != QJsonParseError::NoError) {
            errors << QStringLiteral("%1 at offset %2: %3")
                          .arg(info.filePath())
                          .arg(error.offset)
                          .arg(error.errorString());
            continue;
        }
        // The name drops only the last suffix, so "a.b.json" becomes "a.b". Array documents stay
        // arrays, and object() reads them as empty objects.
        documents.insert(info.completeBaseName(), doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object()));
    }
    m_errors = errors;
    if (documents.isEmpty())
        return false;
    m_documents = documents;
    return true;
}

QJsonArray DemoStore::list(const QString &name, const QString &key) const
{
    // Empty when the document is missing or not an object, or when key holds no array.
    return object(name).value(key).toArray();
}

void DemoStore::setList(const QString &name, const QString &key, const QJsonArray &items)
{
    // A missing document is created here; a document that is not an object becomes an object
    // holding only key.
    QJsonObject doc = object(name);
    doc.insert(key, items);
    m_documents.insert(name, doc);
}

void DemoStore::append(const QString &name, const QString &key, const QJsonValue &item)
{
    // Copies the array, appends to it, then writes the whole document back.
    QJsonArray items = list(name, key);
    items.append(item);
    setList(name, key, items);
}

QJsonObject DemoStore::accountByPhone(const QString &phone) const
{
    // Without this check an empty phone would match any account lacking one, since a missing value
    // reads as empty text.
    if (phone.isEmpty())
        return {};
    for (const QJsonValue &value : accounts()) {
        const QJsonObject account = value.toObject();
        if (account.value(QStringLiteral("phone")).toString() == phone)
            return account;
    }
    return {};
}

QJsonObject DemoStore::accountByToken(const QString &token) const
{
    // For the same reason, an empty token matches nothing.
    if (token.isEmpty())
        return {};
    for (const QJsonValue &value : accounts()) {
        const QJsonObject account = value.toObject();
        if (account.value(QStringLiteral("token")).toString() == token)
            return account;
    }
    return {};
}

QJsonObject DemoStore::accountById(qint64 id) const
{
    for (const QJsonValue &value : accounts()) {
        const QJsonObject account = value.toObject();
        // Records without a whole-number id read as -1 and are skipped unless -1 is asked for.
        if (account.value(QStringLiteral("id")).toInteger(-1) == id)
            return account;
    }
    return {};
}

bool DemoStore::checkPassword(const QString &phone, const QString &pwdMd5) const
{
    const QJsonObject account = accountByPhone(phone);
    if (account.isEmpty() || pwdMd5.isEmpty())
        return false;
    // The comparison ignores case, so upper-case hex digits are accepted too; an empty hash never
    // matches.
    return account.value(QStringLiteral("pwd")).toString().compare(pwdMd5, Qt::CaseInsensitive) == 0;
}

bool DemoStore::updateAccount(qint64 id, const QJsonObject &fields)
{
    QJsonArray all = accounts();
    for (qsizetype i = 0; i < all.size(); ++i) {
        QJsonObject account = all.at(i).toObject();
        // Only the first account with that id is changed; fields may overwrite any key, id and
        // token included.
        if (account.value(QStringLiteral("id")).toInteger(-1) != id)
            continue;
        for (auto it = fields.begin(); it != fields.end(); ++it)
            account.insert(it.key(), it.value());
        all.replace(i, account);
        setList(QStringLiteral("users"), QStringLiteral("accounts"), all);
        return true;
    }
    return false;
}

QJsonObject DemoStore::addAccount(const QJsonObject &record)
{
    qint64 nextId = 1;
    // One past the highest id. Records without an id count as 0, so the first account gets 1.
    for (const QJsonValue &value : accounts())
        nextId = qMax(nextId, value.toObject().value(QStringLiteral("id")).toInteger() + 1);

    const QString phone = record.value(QStringLiteral("phone")).toString();
    // These are defaults that any key in record overrides. A phone ending in 1234 gives a default
    // name ending in 1234.
    QJsonObject account{
        {QStringLiteral("user_name"), QStringLiteral("摄影师%1").arg(phone.right(4))},
        {QStringLiteral("avatar_url"), QString()},
        {QStringLiteral("identity"), 0},
        {QStringLiteral("gender"), 0},
        {QStringLiteral("location"), QString()},
        {QStringLiteral("introduction"), QString()},
        {QStringLiteral("wechat_id"), QString()},
        {QStringLiteral("is_v"), 0},
        {QStringLiteral("is_verify"), 0},
        {QStringLiteral("fans_count"), 0},
        {QStringLiteral("follow_count"), 0},
        {QStringLiteral("score"), 0},
        {QStringLiteral("account_balance"), 0},
        {QStringLiteral("withdraw_type"), 0},
        {QStringLiteral("schedule_state"), 0},
        {QStringLiteral("schedule_default_count"), 2},
        {QStringLiteral("order_per_day"), 2},
        {QStringLiteral("wx_notice_reserve"), true},
        {QStringLiteral("wx_notice_pay"), true},
        {QStringLiteral("wx_notice_order"), true},
    };
    for (auto it = record.begin(); it != record.end(); ++it)
        account.insert(it.key(), it.value());
    // id and token are set last, so values for them in record never survive. The token is 32 hex
    // digits without braces or hyphens.
    account.insert(QStringLiteral("id"), nextId);
    account.insert(QStringLiteral("token"), QUuid::createUuid().toString(QUuid::Id128));
    append(QStringLiteral("users"), QStringLiteral("accounts"), account);
    return account;
}

QJsonObject DemoStore::publicRecord(QJsonObject stored)
{
    // The record is taken by value, so the caller's copy keeps pwd.
    stored.remove(QStringLiteral("pwd"));
    return stored;
}

QString DemoStore::md5Hex(const QString &text)
{
    // Hashes the UTF-8 bytes of text and writes the digest as lower-case hex, the form stored
    // under pwd.
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}
