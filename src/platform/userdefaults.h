#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariant>

// The user-defaults store: a small JSON file in the user's config folder ($XDG_CONFIG_HOME/Lumvane/), written on
// every change and readable only by its owner, because it holds the session record. Values keep their JSON types, so
// dictionaries, texts, booleans and numbers read back as they were written.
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

private:
    void load();
    bool save();
    QString m_path;
    QJsonObject m_values;
    QString m_error;
};
