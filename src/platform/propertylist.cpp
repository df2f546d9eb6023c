/*
 * Parses an XML property list into QVariant values: dict into QVariantMap, array into
 * QVariantList, true and false into bool, string into QString, integer into qint64, real into
 * double, date into a UTC QDateTime, data into QByteArray. A one-use Reader walks a
 * QXmlStreamReader recursively from readDocument through readValue and its leaf readers; each step
 * goes on only while nothing has failed, and the first failure, or the XML reader's own error,
 * ends the parse. readFile only loads the bytes and hands them to fromXml.
 */
#include "platform/propertylist.h"

#include <QDateTime>
#include <QFile>
#include <QTimeZone>
#include <QVariantList>
#include <QVariantMap>
#include <QXmlStreamReader>

#include <cmath>

namespace {

// Deeper nesting than this is taken as a broken (or hostile) file rather than risking the stack.
constexpr int kMaxDepth = 256;

class Reader
{
public:
    explicit Reader(const QByteArray &xml) : m_xml(xml) {}

    // On any failure the whole result is a null QVariant, never a partial tree; the position in
    // the message is where the reader stopped.
    QVariant read(QString *errorString)
    {
        QVariant root = readDocument();
        if (!m_error.isEmpty() || m_xml.hasError()) {
            if (errorString) {
                // An XML syntax error is preferred, since a structural message that may follow it
                // only reports its effect.
                const QString why = m_xml.hasError() ? m_xml.errorString() : m_error;
                *errorString = QStringLiteral("line %1, column %2: %3")
                                   .arg(m_xml.lineNumber())
                                   .arg(m_xml.columnNumber())
                                   .arg(why);
            }
            return {};
        }
        // Cleared on success, so a reused error string never holds an old message.
        if (errorString)
            errorString->clear();
        return root;
    }

private:
    bool fail(const QString &why)
    {
        // Only the first reason is kept; later calls come from callers unwinding and would hide
        // the cause, such as "<true/> holds something" after "unexpected text".
        if (m_error.isEmpty())
            m_error = why;
        return false;
    }

    bool failed() const { return !m_error.isEmpty() || m_xml.hasError(); }

    // Moves to the next start or end element; text between elements must be blank.
    QXmlStreamReader::TokenType nextElementToken()
    {
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            switch (token) {
            case QXmlStreamReader::StartElement:
            case QXmlStreamReader::EndElement:
                return token;
            case QXmlStreamReader::Characters:
                if (!m_xml.isWhitespace()) {
                    fail(QStringLiteral("unexpected text \"%1\"").arg(m_xml.text().toString().left(40)));
                    return QXmlStreamReader::Invalid;
                }
                break;
            case QXmlStreamReader::Invalid:
                return token;
            default:   // the declaration, the doctype, comments, processing instructions
                break;
            }
        }
        // Running out of input counts as Invalid, which each caller turns into its own message.
        return QXmlStreamReader::Invalid;
    }

    QVariant readDocument()
    {
        if (nextElementToken() != QXmlStreamReader::StartElement) {
            fail(QStringLiteral("no property list"));
            return {};
        }
        if (m_xml.name() != QLatin1String("plist")) {
            fail(QStringLiteral("the root element is <%1>, not <plist>").arg(m_xml.name().toString()));
            return {};
        }
        if (nextElementToken() != QXmlStreamReader::StartElement) {
            fail(QStringLiteral("the property list holds no value"));
            return {};
        }
        QVariant root = readValue(0);
        if (failed())
            return {};
        // After the one value the next element token must be </plist>; a second start element
        // fails here.
        if (nextElementToken() != QXmlStreamReader::EndElement) {
            fail(QStringLiteral("more than one value in the property list"));
            return {};
        }
        // Only comments and blanks may follow </plist>.
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement
                || (token == QXmlStreamReader::Characters && !m_xml.isWhitespace())) {
                fail(QStringLiteral("content after </plist>"));
                return {};
            }
        }
        // Checked again because readNext in the loop above can raise an XML syntax error without
        // the loop meeting a token it rejects.
        return failed() ? QVariant() : root;
    }

    // Reads the value whose start element the reader is on, through its end element.
    QVariant readValue(int depth)
    {
        // The root value is depth 0, so up to 257 levels are accepted; the check runs before
        // recursing, which bounds the stack.
        if (depth > kMaxDepth) {
            fail(QStringLiteral("nested more than %1 levels deep").arg(kMaxDepth));
            return {};
        }
        const QStringView name = m_xml.name();
        if (name == QLatin1String("dict"))
            return readDict(depth);
        if (name == QLatin1String("array"))
            return readArray(depth);
        if (name == QLatin1String("true") || name == QLatin1String("false")) {
            const bool value = name == QLatin1String("true");
            // An empty element's next token is its own end; content such as <true>x</true> fails
            // earlier in nextElementToken with the text message.
            if (nextElementToken() != QXmlStreamReader::EndElement) {
                fail(QStringLiteral("<%1/> holds something").arg(value ? "true" : "false"));
                return {};
            }
            return value;
        }
        if (name == QLatin1String("string"))
            return text();
        if (name == QLatin1String("integer"))
            return integer();
        if (name == QLatin1String("real"))
            return real();
        if (name == QLatin1String("date"))
            return date();
        if (name == QLatin1String("data"))
            return data();
        fail(QStringLiteral("unknown element <%1>").arg(name.toString()));
        return {};
    }

    QVariant readDict(int depth)
    {
        QVariantMap map;
        while (true) {
            const QXmlStreamReader::TokenType token = nextElementToken();
            // The end element reached here is the dict's own, since every key and value is read
            // through its end.
            if (token == QXmlStreamReader::EndElement)
                return map;
            if (token != QXmlStreamReader::StartElement) {
                fail(QStringLiteral("unfinished <dict>"));
                return {};
            }
            if (m_xml.name() != QLatin1String("key")) {
                fail(QStringLiteral("<%1> where a <key> of the dict belongs").arg(m_xml.name().toString()));
                return {};
            }
            // text() leaves the reader on </key>, so the next element token must start the value.
            const QString key = text().toString();
            if (failed())
                return {};
            if (nextElementToken() != QXmlStreamReader::StartElement) {
                fail(QStringLiteral("the key \"%1\" has no value").arg(key));
                return {};
            }
            QVariant value = readValue(depth + 1);
            if (failed())
                return {};
            // A repeated key overwrites the earlier value; the map sorts its keys, so the file's
            // order is not kept.
            map.insert(key, value);
        }
    }

    QVariant readArray(int depth)
    {
        QVariantList list;
        while (true) {
            const QXmlStreamReader::TokenType token = nextElementToken();
            if (token == QXmlStreamReader::EndElement)
                return list;
            if (token != QXmlStreamReader::StartElement) {
                fail(QStringLiteral("unfinished <array>"));
                return {};
            }
            QVariant value = readValue(depth + 1);
            if (failed())
                return {};
            list.append(value);
        }
    }

    // The text of a leaf element, through its end element.
    QVariant text()
    {
        // ErrorOnUnexpectedElement turns a child element, as in <string><b/></string>, into an XML
        // error that failed() then sees; an empty element gives an empty string.
        const QString value = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_xml.hasError())
            return {};
        return value;
    }

    QVariant integer()
    {
        const QString value = text().toString().trimmed();
        if (failed())
            return {};
        bool ok = false;
        // Base 10 only, so "0x10" fails; a value past the qint64 range also fails rather than
        // wrapping.
        const qint64 number = value.toLongLong(&ok, 10);
        if (!ok) {
            fail(QStringLiteral("\"%1\" is not an integer").arg(value.left(40)));
            return {};
        }
        return number;
    }

    QVariant real()
    {
        const QString value = text().toString().trimmed();
        if (failed())
            return {};
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok) {
            fail(QStringLiteral("\"%1\" is not a real number").arg(value.left(40)));
            return {};
        }
        return number;
    }

    QVariant date()
    {
        const QString value = text().toString().trimmed();
        if (failed())
            return {};
        // ISO 8601; a time of 12:00 marked +02:00 ends as 10:00 UTC, while 12:00 with no zone
        // stays 12:00, now marked UTC.
        const QDateTime when = QDateTime::fromString(value, Qt::ISODate);
        if (!when.isValid()) {
            fail(QStringLiteral("\"%1\" is not a date").arg(value.left(40)));
            return {};
        }
        // Property lists write their dates in UTC; one without a zone is taken as UTC too, not as the machine's time.
        return when.timeSpec() == Qt::LocalTime ? QDateTime(when.date(), when.time(), QTimeZone::utc())
                                                : when.toUTC();
    }

    QVariant data()
    {
        const QString value = text().toString();
        if (failed())
            return {};
        QByteArray base64;
        base64.reserve(value.size());
        // Whitespace, as in wrapped lines, is dropped; a non-ASCII character becomes '!', which is
        // not a base64 letter, so the strict decode rejects it rather than a truncated code
        // landing on a valid letter.
        for (const QChar c : value) {
            if (!c.isSpace())
                base64.append(char(c.unicode() < 128 ? c.unicode() : '!'));
        }
        const QByteArray::FromBase64Result decoded =
            QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            fail(QStringLiteral("<data> is not base64"));
            return {};
        }
        return decoded.decoded;
    }

    QXmlStreamReader m_xml;
    QString m_error;
};

} // namespace

QVariant PropertyList::fromXml(const QByteArray &xml, QString *errorString)
{
    // A fresh Reader per call, so parses share no state.
    return Reader(xml).read(errorString);
}

QVariant PropertyList::readFile(const QString &path, QString *errorString)
{
    QFile file(path);
    // An open failure is reported as the path and the file's reason; parse errors come from
    // fromXml.
    if (!file.open(QIODevice::ReadOnly)) {
        if (errorString)
            *errorString = QStringLiteral("%1: %2").arg(path, file.errorString());
        return {};
    }
    return fromXml(file.readAll(), errorString);
}
