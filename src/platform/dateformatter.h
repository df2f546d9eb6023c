#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

// The phone's date formatter: writes and reads dates in a Unicode date pattern ("yyyy-MM-dd'T'HH:mm:ss.SSSZ",
// "yyyyMMdd", "yyyy年MM月", "MMMM yyyy"; letters are fields, '...' is literal text, '' an apostrophe), in its time
// zone and with the month and weekday names of its locale. Texts without a zone are read in the formatter's zone;
// a text with one names its own instant.
class DateFormatter
{
public:
    // The machine's time zone and the C locale until told otherwise.
    DateFormatter();

    QString dateFormat() const { return m_format; }
    void setDateFormat(const QString &format) { m_format = format; }
    QTimeZone timeZone() const { return m_zone; }
    void setTimeZone(const QTimeZone &zone);
    QLocale locale() const { return m_locale; }
    void setLocale(const QLocale &locale) { m_locale = locale; }

    // The date in the formatter's zone; empty for an invalid date or a pattern with a field this formatter does
    // not know (eras, quarters, week numbers, day of year).
    QString stringFromDate(const QDateTime &date) const;
    // The instant the text names, shown in the formatter's zone; invalid when the text does not match the pattern.
    // A "yy" year lies within the 80 years before and the 20 after the present one; a text without a year is 1970.
    QDateTime dateFromString(const QString &string) const;

    // The instant of a wall-clock time in a zone. A time the zone skips (a spring-forward hour) is read as the same
    // span after the last moment before the gap, as the phone does: 00:00 of a day that starts at 01:00 is 01:00.
    static QDateTime makeDateTime(const QDate &date, const QTime &time, const QTimeZone &zone);

private:
    QString m_format;
    QTimeZone m_zone;
    QLocale m_locale;
};
