#pragma once

// The stand-in's demo data: one JSON document per domain, loaded at start from the *.json files of
// :/standin/data (or of a folder given on the command line), named after the file
// without ".json"
// ("users.json" -> "users"). Routes read and change the documents in memory; nothing is written back,
// so every run starts from the files again.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>
#include <QStringList>

class DemoStore
{
public:
    DemoStore() = default;

    // Replaces every document with the *.json files of the folder. Files that are not valid JSON are
    // skipped and named in loadErrors(). False when the folder holds no loadable file.
    bool load(const QString &directory);
    QStringList loadErrors() const { return m_errors; }

    // Generic documents.
    bool hasDocument(const QString &name) const { return m_documents.contains(name); }
    QStringList documentNames() const { return m_documents.keys(); }
    QJsonValue document(const QString &name) const { return m_documents.value(name); }
    void setDocument(const QString &name, const QJsonValue &value) { m_documents.insert(name, value); }
    QJsonObject object(const QString &name) const { return m_documents.value(name).toObject(); }
    // The array under key of the document's top-level object.
    QJsonArray list(const QString &name, const QString &key) const;
    void setList(const QString &name, const QString &key, const QJsonArray &items);
    // Appends to the array under key, creating document and array as needed.
    void append(const QString &name, const QString &key, const QJsonValue &item);

    // Accounts ("users" document, {"accounts": [record, ...]}). Each stored record carries its password as
    // the lower-case hexadecimal MD5 under "pwd"; the public record is the stored one without "pwd".
    QJsonObject accountByPhone(const QString &phone) const; // stored record, empty when unknown
    QJsonObject accountByToken(const QString &token) const; // stored record, empty when unknown or empty token
    QJsonObject accountById(qint64 id) const;               // stored record, empty when unknown
    bool checkPassword(const QString &phone, const QString &pwdMd5) const;
    // Merges fields into the stored record of the account with that id; false when there is no such account.
    bool updateAccount(qint64 id, const QJsonObject &fields);
    // Adds an account: fills in "id" (next free), "token" (fresh) and defaults for the usual fields
    // unless record has them. Returns the stored record.
    QJsonObject addAccount(const QJsonObject &record);

    static QJsonObject publicRecord(QJsonObject stored);
    static QString md5Hex(const QString &text);

private:
    QJsonArray accounts() const { return list(QStringLiteral("users"), QStringLiteral("accounts")); }

    QMap<QString, QJsonValue> m_documents;
    QStringList m_errors;
};
