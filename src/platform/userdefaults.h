#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariant>

// The user-defaults store: a small JSON file in the user's config folder ($XDG_CONFIG_HOME/Lumvane/), written on
// every change and readable only by its owner, because it holds the session record. Values keep their JSON types, so
// dictionaries, texts, booleans and numbers read back as they were written.
// Trouble is logged once: a damaged file is set aside as "<file>.damaged" (owner-only, removed at sign-out by
// removeSetAsideCopy) and the store starts empty; whatever keeps the file from being written (a folder in its place,
// a file that cannot be written) is moved aside and the store saved again.
class UserDefaults
{
public:
    static UserDefaults &standard();
    // Forgets the loaded store and reads it again from the current config folder (tests point XDG_CONFIG_HOME at a
    // fresh folder and call this).
    static void resetStandard();

    explicit UserDefaults(const QString &filePath);

    QVariant object(const QString &key) const;
    bool contains(const QString &key) const;
    QString string(const QString &key) const;
    bool boolValue(const QString &key) const;
    // Whole numbers as they are, fractions cut off, decimal texts read; 0 for anything else, a number beyond the
    // range of qint64 or one that is not finite included.
    qint64 integer(const QString &key) const;
    QVariantMap dictionary(const QString &key) const;

    void setObject(const QString &key, const QVariant &value);
    void setValue(const QString &key, const QVariant &value) { setObject(key, value); }
    void removeObject(const QString &key);
    bool synchronize();

    QString filePath() const { return m_path; }
    QString lastError() const { return m_error; }
    // The copy of an earlier store set aside ("<file>.damaged"); it may hold an old session token.
    QString setAsidePath() const;
    void removeSetAsideCopy();

private:
    void load();
    bool save();
    bool write();
    bool setFileAside();
    bool movePathAside(QString *movedTo);
    void report(const QString &message);
    QString m_path;
    QJsonObject m_values;
    QString m_error;
    bool m_troubleReported = false;
};
