#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// XML property lists, as the phone's bundle resources are written, read into QVariant values:
//   <dict>         QVariantMap (a later duplicate key wins)
//   <array>        QVariantList
//   <string>       QString
//   <integer>      qint64
//   <real>         double
//   <true/> <false/>   bool
//   <date>         QDateTime in UTC ("2015-03-01T12:00:00Z")
//   <data>         QByteArray (the element's base64 text, whitespace allowed)
// A document that is not a well-formed property list gives an invalid QVariant, never a part of its values, and says
// where it went wrong.
class PropertyList
{
public:
    // The root value of the document; invalid on failure, with the reason in *errorString when given.
    static QVariant fromXml(const QByteArray &xml, QString *errorString = nullptr);
    // The same for a file (a path on disk or a ":/" resource); a file that cannot be read is an error too.
    static QVariant readFile(const QString &path, QString *errorString = nullptr);
};
