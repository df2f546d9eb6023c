#include "platform/dateformatter.h"

#include "platform/clock.h"

#include <QList>
#include <cstdlib>
#include <optional>

namespace {

// Qt's date parser refuses quoted apostrophes (it writes them but cannot read them back), so a literal apostrophe
// travels through both the format and the text as this private-use character instead.
constexpr QChar kApostropheStandIn(0xE000);

// One piece of a pattern: a field letter repeated count times, or literal text (field null).
struct Token
{
    QChar field;
    int count = 0;
    QString literal;
};

// Splits a pattern into fields and literal runs; none for an unterminated quote.
std::optional<QList<Token>> tokenize(const QString &pattern)
{
    QList<Token> tokens;
    QString literal;
    const auto flushLiteral = [&] {
        if (!literal.isEmpty())
            tokens.append(Token{QChar(), 0, literal});
        literal.clear();
    };
    const qsizetype size = pattern.size();
    for (qsizetype i = 0; i < size;) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\'')) {
            if (i + 1 < size && pattern.at(i + 1) == QLatin1Char('\'')) {
                literal += QLatin1Char('\'');
                i += 2;
                continue;
            }
            // Quoted text up to the closing quote; '' inside stands for one apostrophe.
            for (++i;; ++i) {
                if (i >= size)
                    return std::nullopt;
                if (pattern.at(i) != QLatin1Char('\'')) {
                    literal += pattern.at(i);
                } else if (i + 1 < size && pattern.at(i + 1) == QLatin1Char('\'')) {
                    literal += QLatin1Char('\'');
                    ++i;
                } else {
                    break;
                }
            }
            ++i;
            continue;
        }
        if (!((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))) {
            literal += c;
            ++i;
            continue;
        }
        int n = 1;
        while (i + n < size && pattern.at(i + n) == c)
            ++n;
        i += n;
        flushLiteral();
        tokens.append(Token{c, n, QString()});
    }
    flushLiteral();
    return tokens;
}

// What the reader must do after Qt's parser: place a "yy" year in its century, default a missing year, and read a
// text without a zone in the formatter's zone.
struct PatternFacts
{
    bool twoDigitYear = false;
    bool hasYear = false;
    bool hasZone = false;
};

// The pattern in the terms of QDateTime::fromString; a null string for a field Qt has no counterpart for.
QString parseFormat(const QList<Token> &tokens, PatternFacts *facts)
{
    QString format;
    for (const Token &token : tokens) {
        if (token.field.isNull()) {
            QString text = token.literal;
            text.replace(QLatin1Char('\''), kApostropheStandIn);
            format += QLatin1Char('\'') + text + QLatin1Char('\'');
            continue;
        }
        const int n = token.count;
        switch (token.field.toLatin1()) {
        case 'y':
            facts->hasYear = true;
            facts->twoDigitYear = n == 2;
            format += n == 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
            break;
        case 'M':
        case 'L':
            if (n > 4)
                return QString();
            format += QString(n, QLatin1Char('M'));
            break;
        case 'E':
            if (n > 4)
                return QString();
            format += n == 4 ? QStringLiteral("dddd") : QStringLiteral("ddd");
            break;
        case 'd':
        case 'H':
        case 'h':
        case 'm':
        case 's':
            if (n > 2)
                return QString();
            format += QString(n, token.field);
            break;
        case 'a':
            format += QStringLiteral("AP");
            break;
        case 'S':
            // Qt reads "z" as a fraction of a second (1 digit = tenths) and "zzz" as exactly three digits.
            if (n > 3)
                return QString();
            format += n == 3 ? QStringLiteral("zzz") : QStringLiteral("z");
            break;
        case 'Z':
            // Z, ZZ, ZZZ: -0800; ZZZZ: GMT-08:00; ZZZZZ: -08:00 or Z. Qt's zone field reads all offset forms.
            if (n > 5)
                return QString();
            facts->hasZone = true;
            format += n == 4 ? QStringLiteral("'GMT't") : QStringLiteral("t");
            break;
        case 'X':
        case 'x':
        case 'z':
            facts->hasZone = true;
            format += QStringLiteral("t");
            break;
        default:
            return QString();
        }
    }
    return format;
}

QString offsetText(int seconds, bool colon)
{
    const int minutes = std::abs(seconds) / 60;
    return QStringLiteral("%1%2%3%4")
        .arg(seconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(colon ? QStringLiteral(":") : QString())
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// One field of a date already in the formatter's zone; a null string for a field this formatter does not write.
QString writeField(const Token &token, const QDateTime &date, const QLocale &locale)
{
    const int n = token.count;
    switch (token.field.toLatin1()) {
    case 'y':
        return n == 2 ? locale.toString(date, QStringLiteral("yy"))
                      : QString::number(date.date().year()).rightJustified(n, QLatin1Char('0'));
    case 'M':
    case 'L':
        if (n == 5)
            return locale.standaloneMonthName(date.date().month(), QLocale::NarrowFormat);
        return locale.toString(date, QString(std::min(n, 4), QLatin1Char('M')));
    case 'E':
    case 'c':
    case 'e':
        if ((token.field == QLatin1Char('c') || token.field == QLatin1Char('e')) && n <= 2)
            return QString::number(date.date().dayOfWeek() % 7 + 1);
        if (n == 5)
            return locale.standaloneDayName(date.date().dayOfWeek(), QLocale::NarrowFormat);
        return locale.toString(date, n == 4 ? QStringLiteral("dddd") : QStringLiteral("ddd"));
    case 'd':
    case 'H':
    case 'h':
    case 'm':
    case 's':
        return locale.toString(date, QString(std::min(n, 2), token.field));
    case 'a':
        return date.time().hour() < 12 ? locale.amText() : locale.pmText();
    case 'S': {
        const QString ms = QString::number(date.time().msec()).rightJustified(3, QLatin1Char('0'));
        return n <= 3 ? ms.left(n) : ms + QString(n - 3, QLatin1Char('0'));
    }
    case 'Z':
        if (n == 4)
            return QStringLiteral("GMT") + offsetText(date.offsetFromUtc(), true);
        if (n == 5)
            return date.offsetFromUtc() == 0 ? QStringLiteral("Z") : offsetText(date.offsetFromUtc(), true);
        return offsetText(date.offsetFromUtc(), false);
    case 'X':
    case 'x':
        return offsetText(date.offsetFromUtc(), n >= 3);
    case 'z':
        return QStringLiteral("GMT") + offsetText(date.offsetFromUtc(), true);
    default:
        return QString();
    }
}

// A two-digit year lies within the 80 years before and the 20 years after the present year.
QDateTime placeTwoDigitYear(const QDateTime &parsed)
{
    const int twoDigits = parsed.date().year() % 100;
    const int windowStart = Clock::currentDateTime().date().year() - 80;
    int year = windowStart - windowStart % 100 + twoDigits;
    if (year < windowStart)
        year += 100;
    QDateTime placed = parsed;
    placed.setDate(parsed.date().addYears(year - parsed.date().year()));
    return placed;
}

} // namespace

DateFormatter::DateFormatter()
    : m_zone(QTimeZone::systemTimeZone())
    , m_locale(QLocale::c())
{}

void DateFormatter::setTimeZone(const QTimeZone &zone)
{
    m_zone = zone.isValid() ? zone : QTimeZone::systemTimeZone();
}

QDateTime DateFormatter::makeDateTime(const QDate &date, const QTime &time, const QTimeZone &zone)
{
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    QDateTime made(date, time, zone);
    if (made.isValid())
        return made;
    // In a gap: the same time of the day before, moved on by a day, lands after the gap.
    made = QDateTime(date.addDays(-1), time, zone).addDays(1);
    return made.isValid() ? made : QDateTime(date, time, QTimeZone::utc()).toTimeZone(zone);
}

QString DateFormatter::stringFromDate(const QDateTime &date) const
{
    if (!date.isValid())
        return QString();
    const std::optional<QList<Token>> tokens = tokenize(m_format);
    if (!tokens)
        return QString();
    const QDateTime local = date.toTimeZone(m_zone);
    QString text;
    for (const Token &token : *tokens) {
        if (token.field.isNull()) {
            text += token.literal;
            continue;
        }
        const QString field = writeField(token, local, m_locale);
        if (field.isNull())
            return QString();
        text += field;
    }
    return text;
}

QDateTime DateFormatter::dateFromString(const QString &string) const
{
    const std::optional<QList<Token>> tokens = tokenize(m_format);
    if (!tokens || string.isEmpty())
        return QDateTime();
    PatternFacts facts;
    const QString format = parseFormat(*tokens, &facts);
    if (format.isEmpty())
        return QDateTime();

    QString text = string;
    text.replace(QLatin1Char('\''), kApostropheStandIn);
    QDateTime parsed = m_locale.toDateTime(text, format);
    if (!parsed.isValid())
        return QDateTime();
    if (facts.twoDigitYear)
        parsed = placeTwoDigitYear(parsed);
    else if (!facts.hasYear) // a text without a year means 1970, as the phone's formatters read it
        parsed.setDate(parsed.date().addYears(1970 - parsed.date().year()));
    // A text without a zone is a wall-clock time of the formatter's zone.
    if (!facts.hasZone)
        parsed = makeDateTime(parsed.date(), parsed.time(), m_zone);
    return parsed.toTimeZone(m_zone);
}
