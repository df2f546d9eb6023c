// The global helper's non-screen half: digests, lookup tables, date texts and date reading, time stamps, random
// texts and cloud object keys, and the one-time tip flags in the user-defaults store.
#include "frame/LVGlobalHelper.h"
#include "frame/LVUserSession.h"
#include "platform/bundle.h"
#include "platform/clock.h"
#include "platform/userdefaults.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <limits>
#include <memory>

// Registers the microseconds type with the meta-type system so the sevenNiuKeyShape data table can
// carry it through QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(std::chrono::microseconds)

namespace {

// A local moment with microseconds, as a system-clock time point.
std::chrono::system_clock::time_point localMoment(const QDate &date, const QTime &time, qint64 microseconds)
{
    // Reads the date and time as wall-clock time in the machine's zone, so the key's expected
    // middle, such as 160512_102030, holds in any zone the tests run in.
    const qint64 ms = QDateTime(date, time, Qt::LocalTime).toMSecsSinceEpoch();
    // Milliseconds are scaled to microseconds and the sub-second part is added on; for example
    // 10:20:30 with 123400 gives 10:20:30.1234. Callers pass less than one second so the seconds
    // field stays put.
    return std::chrono::system_clock::time_point(std::chrono::microseconds(ms * 1000 + microseconds));
}

// Builds expected instants in UTC. The comparisons that use it go by instant, so the zone of the
// value read back does not affect them.
QDateTime utc(int year, int month, int day, int hour, int minute, int second, int ms = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), Qt::UTC);
}

// Builds expected instants for patterns read in local time, with midnight as the default. Both
// sides use the machine's zone, so they agree in any zone.
QDateTime local(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime);
}

} // namespace

// Each test and each data row runs against its own empty configuration directory, so tip flags and
// version keys written by one row never reach the next.
class TestGlobalHelper : public QObject
{
    Q_OBJECT

private:
    // Owned per test. Resetting it in cleanup deletes the directory and everything the store wrote
    // there.
    std::unique_ptr<QTemporaryDir> m_config;
    // Null when the variable was unset before the run, which lets cleanupTestCase tell "unset"
    // apart from "set to empty".
    QByteArray m_oldXdg;

private slots:
    // Runs once, before init first overrides the variable.
    void initTestCase() { m_oldXdg = qgetenv("XDG_CONFIG_HOME"); }

    // Every test (and every row) starts with an empty user-defaults store and the real clock.
    void init()
    {
        // A new directory for every row, because init runs before each data row and not just
        // before each function.
        m_config = std::make_unique<QTemporaryDir>();
        // A failed check here skips the test function for this row.
        QVERIFY(m_config->isValid());
        // Set before the reset below, so the store rebuilt by the reset is created while the
        // variable points at the empty directory.
        qputenv("XDG_CONFIG_HOME", m_config->path().toUtf8());
        UserDefaults::resetStandard();
    }

    void cleanup()
    {
        // Puts the real clock back, so a frozen clock cannot carry over into later tests.
        Clock::setManual(false);
        // A null string clears the override that isAppInitializeAtFirstTime sets.
        Bundle::overrideShortVersionString(QString());
        // The store is reset while its directory still exists, and only after that is the
        // directory removed.
        UserDefaults::resetStandard();
        m_config.reset();
    }

    void cleanupTestCase()
    {
        // qgetenv returns a null array for an unset variable, and in that case the variable is
        // removed again rather than set to empty.
        if (m_oldXdg.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_oldXdg);
    }

    // --- Digest ---------------------------------------------------------------------------------------------

    void md5_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digest");
        QTest::newRow("empty") << "" << "d41d8cd98f00b204e9800998ecf8427e";
        // A null QString hashes to the same digest as an empty one, so null is treated as empty
        // input.
        QTest::newRow("null") << QString() << "d41d8cd98f00b204e9800998ecf8427e";
        QTest::newRow("abc") << "abc" << "900150983cd24fb0d6963f7d28e17f72";
        QTest::newRow("digits") << "123456" << "e10adc3949ba59abbe56e057f20f883e";
        // The row name says the digest is taken over the UTF-8 bytes, not the UTF-16 units.
        QTest::newRow("UTF-8 bytes of Chinese") << "密码" << "a8105204604a0b11e916f3879aae3b0b";
    }

    void md5()
    {
        QFETCH(QString, text);
        QFETCH(QString, digest);
        // The comparison is exact text, so the helper must return 32 lowercase hexadecimal
        // characters.
        QCOMPARE(LVGlobalHelper::md5(text), digest);
    }

    // --- Lookup tables --------------------------------------------------------------------------------------

    void durationTable_data()
    {
        // Ids 0 to 4 are checked in both directions.
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "1小时";
        QTest::newRow("1") << qint64(1) << "2小时";
        QTest::newRow("2") << qint64(2) << "3小时";
        QTest::newRow("3") << qint64(3) << "半天";
        QTest::newRow("4") << qint64(4) << "全天";
    }

    void durationTable()
    {
        QFETCH(qint64, id);
        QFETCH(QString, text);
        QCOMPARE(LVGlobalHelper::workTimeStringWithWorkId(id), text);
        // The reverse lookup must give back the same id, so each text in this table maps to
        // exactly one id.
        QCOMPARE(LVGlobalHelper::workTypeIdWithWorkTimeString(text), id);
    }

    void lookupsOutsideTheirTables()
    {
        // Negative ids, ids past the last entry and the largest qint64 all give empty text.
        QVERIFY(LVGlobalHelper::workTimeStringWithWorkId(-1).isEmpty());
        QVERIFY(LVGlobalHelper::workTimeStringWithWorkId(5).isEmpty());
        QVERIFY(LVGlobalHelper::workTimeStringWithWorkId(std::numeric_limits<qint64>::max()).isEmpty());
        // Unknown and null texts both map to 0, which is also the id of the first entry.
        QCOMPARE(LVGlobalHelper::workTypeIdWithWorkTimeString(QStringLiteral("4小时")), qint64(0));
        QCOMPARE(LVGlobalHelper::workTypeIdWithWorkTimeString(QString()), qint64(0));

        // Out-of-range months give a null string, which is stricter than just an empty one.
        QVERIFY(LVGlobalHelper::intStateToChineseMounth(0).isNull());
        QVERIFY(LVGlobalHelper::intStateToChineseMounth(13).isNull());
        QVERIFY(LVGlobalHelper::intStateToChineseMounth(std::numeric_limits<qint64>::min()).isNull());
    }

    void smallTables_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("text");
        // Only id 1 gets its own text; 0 and 2 share the other one.
        QTest::newRow("policy 1") << "policy" << qint64(1) << "严格";
        QTest::newRow("policy 0") << "policy" << qint64(0) << "宽松";
        QTest::newRow("policy 2") << "policy" << qint64(2) << "宽松";
        QTest::newRow("category 1") << "category" << qint64(1) << "婚纱";
        QTest::newRow("category 4") << "category" << qint64(4) << "旅拍";
        QTest::newRow("category 7") << "category" << qint64(7) << "创意";
        // Ids outside 1 to 7, including 0, 8 and negatives, fall back to the default category
        // text.
        QTest::newRow("category 0") << "category" << qint64(0) << "其他";
        QTest::newRow("category 8") << "category" << qint64(8) << "其他";
        QTest::newRow("category -1") << "category" << qint64(-1) << "其他";
        QTest::newRow("month 1") << "month" << qint64(1) << "一月";
        // Rows 10 to 12 cover the two-digit months.
        QTest::newRow("month 10") << "month" << qint64(10) << "十月";
        QTest::newRow("month 11") << "month" << qint64(11) << "十一月";
        QTest::newRow("month 12") << "month" << qint64(12) << "十二月";
        QTest::newRow("integer negative") << "integer" << qint64(-42) << "-42";
        // This is 2^53+1, which a double cannot hold exactly, so the row shows the text keeps all
        // 64-bit digits.
        QTest::newRow("integer 64-bit") << "integer" << qint64(9007199254740993) << "9007199254740993";
    }

    void smallTables()
    {
        QFETCH(QString, table);
        QFETCH(qint64, id);
        QFETCH(QString, text);
        // The table column picks the helper; any other value, here "integer", falls through to
        // integerToString.
        if (table == "policy") {
            QCOMPARE(LVGlobalHelper::policyStringWithTypeId(id), text);
            // For the "policy 2" row the reverse lookup gives 0, not 2, because the text for 2 is
            // the same as the text for 0.
            QCOMPARE(LVGlobalHelper::policyIdWithString(text), qint64(id == 1 ? 1 : 0));
        } else if (table == "category") {
            QCOMPARE(LVGlobalHelper::typeWithCategoryId(id), text);
        } else if (table == "month") {
            QCOMPARE(LVGlobalHelper::intStateToChineseMounth(id), text);
        } else {
            QCOMPARE(LVGlobalHelper::integerToString(id), text);
        }
    }

    // --- Relative time --------------------------------------------------------------------------------------

    void compareCurrentTime_data()
    {
        QTest::addColumn<qint64>("ageMs");
        QTest::addColumn<QString>("text");
        // The rows set unit boundaries at 60 s, 60 min, 1440 min (a day), 43200 min (30 days) and
        // 518400 min (360 days). Counts are floored, so 59 min 59 s gives 59 minutes and 43199 min
        // gives 29 days.
        const qint64 minute = 60 * 1000;
        QTest::newRow("now") << qint64(0) << "刚刚";
        QTest::newRow("59 s") << 59 * qint64(1000) << "刚刚";
        QTest::newRow("59.999 s") << qint64(59999) << "刚刚";
        QTest::newRow("60 s") << minute << "1分钟前";
        QTest::newRow("59 min 59 s") << 60 * minute - 1000 << "59分钟前";
        QTest::newRow("60 min") << 60 * minute << "1小时前";
        QTest::newRow("1439 min") << 1439 * minute << "23小时前";
        QTest::newRow("1440 min") << 1440 * minute << "1天前";
        QTest::newRow("43199 min") << 43199 * minute << "29天前";
        QTest::newRow("43200 min") << 43200 * minute << "1月前";
        QTest::newRow("518399 min") << 518399 * minute << "11月前";
        QTest::newRow("518400 min") << 518400 * minute << "1年前";
        // The product is computed in qint64 because minute is qint64. At 365 days the count in
        // 360-day years is still 1.
        QTest::newRow("365 days") << 365 * 1440 * minute << "1年前";
        // 3600 days is exactly ten 360-day years.
        QTest::newRow("3600 days") << 3600 * 1440 * minute << "10年前";
        // A moment in the future reads the same as one from just now.
        QTest::newRow("in the future") << -60 * minute << "刚刚";
    }

    void compareCurrentTime()
    {
        QFETCH(qint64, ageMs);
        QFETCH(QString, text);
        // The frozen clock makes the age exactly ageMs. With a running clock, the 59.999 s row
        // could cross the 60 s boundary.
        Clock::setManual(true);
        const QDateTime date = Clock::currentDateTime().addMSecs(-ageMs);
        QCOMPARE(LVGlobalHelper::compareCurrentTime(date), text);
    }

    void compareCurrentTimeFollowsTheApplicationClock()
    {
        Clock::setManual(true);
        const QDateTime date = Clock::currentDateTime();
        QCOMPARE(LVGlobalHelper::compareCurrentTime(date), QStringLiteral("刚刚"));
        // 90 minutes is floored to 1 hour.
        Clock::advance(90 * 60 * 1000);
        QCOMPARE(LVGlobalHelper::compareCurrentTime(date), QStringLiteral("1小时前"));
        // The same moment in another zone is the same age.
        QCOMPARE(LVGlobalHelper::compareCurrentTime(date.toUTC()), QStringLiteral("1小时前"));
        // The age is measured between instants, so a minus-five-hour offset changes nothing.
        QCOMPARE(LVGlobalHelper::compareCurrentTime(date.toOffsetFromUtc(-5 * 3600)), QStringLiteral("1小时前"));
        // An invalid date gives the same text as the present moment.
        QCOMPARE(LVGlobalHelper::compareCurrentTime(QDateTime()), QStringLiteral("刚刚"));
    }

    // --- Server date text -----------------------------------------------------------------------------------

    void dateWithServiesFormatte_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");   // null: nil
        const QString nil;
        // A valid result has the T and the colons turned into dashes and the last character after
        // the T dropped, so "Z" disappears.
        QTest::newRow("server text") << "2016-05-12T10:20:30Z" << "2016-05-12-10-20-30";
        // Only the first T is replaced. The trailing T is dropped like any last character.
        QTest::newRow("first T counts") << "2016-05-12T10:20:30T" << "2016-05-12-10-20-30";
        QTest::newRow("no T") << "2016-05-12 10:20:30" << nil;
        QTest::newRow("lower-case t") << "2016-05-12t10:20:30Z" << nil;
        QTest::newRow("empty") << "" << nil;
        QTest::newRow("null") << QString() << nil;
        // The T at index 100 is still accepted, while index 101 in the next row gives nil. So the
        // T must fall within the first 101 characters.
        QTest::newRow("T is the 101st character") << QString(100, QLatin1Char('1')) + "T12:00Z"
                                                  << QString(100, QLatin1Char('1')) + "-12-00";
        QTest::newRow("T is the 102nd character") << QString(101, QLatin1Char('1')) + "T12:00Z" << nil;
        // With nothing after the T there is nothing to drop. With one character after it, that
        // character is dropped.
        QTest::newRow("nothing after the T") << "2016-05-12T" << "2016-05-12-";
        QTest::newRow("one character after the T") << "2016-05-12TZ" << "2016-05-12-";
        QTest::newRow("only a T") << "T" << "-";
    }

    void dateWithServiesFormatte()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        const QString actual = LVGlobalHelper::dateWithServiesFormatte(text);
        QCOMPARE(actual, result);
        // QString equality treats null and empty as equal, so nullness is checked separately to
        // tell nil apart from an empty result.
        QCOMPARE(actual.isNull(), result.isNull());
    }

    // --- Time stamps ----------------------------------------------------------------------------------------

    void dateToTimeStamp_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("stamp");
        // The stamp is milliseconds since the epoch as decimal text; 1462256433123 is 2016-05-03
        // 06:20:33.123 UTC.
        QTest::newRow("epoch") << QDateTime::fromMSecsSinceEpoch(0, Qt::UTC) << "0";
        QTest::newRow("with milliseconds") << utc(2016, 5, 3, 6, 20, 33, 123) << "1462256433123";
        // The same instant seen with a +8 h offset gives the same stamp.
        QTest::newRow("zone does not matter") << utc(2016, 5, 3, 6, 20, 33, 123).toOffsetFromUtc(8 * 3600)
                                              << "1462256433123";
        // Instants before 1970 give a negative stamp, and an invalid date gives "0".
        QTest::newRow("before 1970") << QDateTime::fromMSecsSinceEpoch(-1500, Qt::UTC) << "-1500";
        QTest::newRow("invalid") << QDateTime() << "0";
    }

    void dateToTimeStamp()
    {
        QFETCH(QDateTime, date);
        QFETCH(QString, stamp);
        QCOMPARE(LVGlobalHelper::dateToTimeStamp(date), stamp);
    }

    // --- Reading dates --------------------------------------------------------------------------------------

    void dateWithString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QDateTime>("date");   // invalid: nothing read
        // A null pattern selects the server format, just like an empty or blank one.
        const QString serverDefault;
        const QDateTime nothing;

        // The server's format, chosen by a missing, empty or blank pattern.
        QTest::newRow("server +0000") << "2016-05-03T06:20:33.000+0000" << serverDefault
                                      << utc(2016, 5, 3, 6, 20, 33);
        // +0800 is eight hours ahead, so 06:20 that morning is 22:20 UTC the day before. The
        // milliseconds are kept.
        QTest::newRow("server +0800") << "2016-05-03T06:20:33.123+0800" << ""
                                      << utc(2016, 5, 2, 22, 20, 33, 123);
        // A pattern of only spaces and a tab still counts as blank.
        QTest::newRow("server Z") << "2016-05-03T08:00:00.000Z" << "  \t" << utc(2016, 5, 3, 8, 0, 0);
        // -05:30 is behind UTC, so 5 h 30 is added, giving 11:50.
        QTest::newRow("server -05:30") << "2016-05-03T06:20:33.000-05:30" << serverDefault
                                       << utc(2016, 5, 3, 11, 50, 33);
        QTest::newRow("explicit server pattern") << "2016-05-03T20:00:00.000+0000"
                                                 << "yyyy-MM-dd'T'HH:mm:ss.SSSZ" << utc(2016, 5, 3, 20, 0, 0);
        // The server format is strict: it needs milliseconds and a zone, allows no trailing text
        // and rejects calendar days that do not exist.
        QTest::newRow("server without milliseconds") << "2016-05-03T06:20:33+0800" << serverDefault << nothing;
        QTest::newRow("server without zone") << "2016-05-03T06:20:33.000" << serverDefault << nothing;
        QTest::newRow("trailing text") << "2016-05-03T06:20:33.000+0000 x" << serverDefault << nothing;
        QTest::newRow("day only") << "2016-05-03" << serverDefault << nothing;
        QTest::newRow("empty text") << "" << serverDefault << nothing;
        QTest::newRow("garbage") << "not a date" << serverDefault << nothing;
        QTest::newRow("impossible day") << "2016-02-30T06:20:33.000+0000" << serverDefault << nothing;

        // Other patterns, read in local time.
        QTest::newRow("day and minutes") << "2016-05-03 14:20" << "yyyy-MM-dd HH:mm" << local(2016, 5, 3, 14, 20);
        // Literal characters that are not pattern letters match as written.
        QTest::newRow("Chinese literals") << "2016年5月3日" << "yyyy年M月d日" << local(2016, 5, 3);
        QTest::newRow("12-hour clock") << "03/05/2016 02:20 PM" << "dd/MM/yyyy hh:mm a"
                                       << local(2016, 5, 3, 14, 20);
        QTest::newRow("weekday and month name") << "Tue, May 3 2016" << "EEE, MMM d yyyy" << local(2016, 5, 3);
        // Two-digit years 16 and 99 land in 2016 and 1999.
        QTest::newRow("two-digit year, recent") << "16-05-03" << "yy-MM-dd" << local(2016, 5, 3);
        QTest::newRow("two-digit year, last century") << "99-05-03" << "yy-MM-dd" << local(1999, 5, 3);
        // A pattern with no year reads the year as 1970.
        QTest::newRow("no year means 1970") << "05-03 14:20" << "MM-dd HH:mm" << local(1970, 5, 3, 14, 20);
        QTest::newRow("quoted letters") << "2016-05-03 at 14h20" << "yyyy-MM-dd 'at' HH'h'mm"
                                        << local(2016, 5, 3, 14, 20);
        // A doubled apostrophe is a literal apostrophe, inside quotes and outside them.
        QTest::newRow("apostrophe") << "it's 2016-05-03" << "'it''s' yyyy-MM-dd" << local(2016, 5, 3);
        QTest::newRow("apostrophe outside quotes") << "2016'05'03" << "yyyy''MM''dd" << local(2016, 5, 3);
        // The GMT+08:00 zone fixes the instant, so 14:20 there is 06:20 UTC.
        QTest::newRow("localized GMT zone") << "2016-05-03 14:20 GMT+08:00" << "yyyy-MM-dd HH:mm ZZZZ"
                                            << utc(2016, 5, 3, 6, 20, 0);
        // A single S is tenths of a second, so 01.5 adds 1500 ms to the minute.
        QTest::newRow("tenths of a second") << "2016-05-03 14:20:01.5" << "yyyy-MM-dd HH:mm:ss.S"
                                            << local(2016, 5, 3, 14, 20).addMSecs(1500);

        // Patterns this reader cannot follow read nothing.
        QTest::newRow("day of year") << "2016-124" << "yyyy-DDD" << nothing;
        QTest::newRow("era") << "AD 2016" << "G yyyy" << nothing;
        QTest::newRow("microseconds") << "2016-05-03 14:20:01.123456" << "yyyy-MM-dd HH:mm:ss.SSSSSS" << nothing;
        QTest::newRow("unterminated quote") << "2016 x" << "yyyy 'x" << nothing;
    }

    void dateWithString()
    {
        QFETCH(QString, text);
        QFETCH(QString, format);
        QFETCH(QDateTime, date);
        const QDateTime read = LVGlobalHelper::dateWithString(text, format);
        // Validity is compared first, and rows that expect nothing stop there.
        QCOMPARE(read.isValid(), date.isValid());
        if (!date.isValid())
            return;
        // Compared as instants, so a UTC expectation matches a local-time result.
        QCOMPARE(read.toMSecsSinceEpoch(), date.toMSecsSinceEpoch());
        // Callers format what they read in the phone's time zone.
        QCOMPARE(read.timeSpec(), Qt::LocalTime);
    }

    void dateWithStringDefaultsToTheServerFormat()
    {
        const QString text = QStringLiteral("2016-05-03T06:20:33.000+0000");
        // QDateTime equality compares instants, so the local-time result equals this UTC value.
        QCOMPARE(LVGlobalHelper::dateWithString(text), utc(2016, 5, 3, 6, 20, 33));
        QVERIFY(!LVGlobalHelper::dateWithString(QString(), QString()).isValid());
        // A text of a million digits is rejected rather than read.
        QVERIFY(!LVGlobalHelper::dateWithString(QString(1 << 20, QLatin1Char('9'))).isValid());
    }

    // --- Values ---------------------------------------------------------------------------------------------

    void valueIsNull_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("isNull");
        // Parsing a real reply means the test checks the same shape of null that server data
        // produces.
        const QVariantMap reply =
            QJsonDocument::fromJson(R"({"weibo": null, "name": "", "count": 0})").object().toVariantMap();
        QTest::newRow("JSON null of a reply") << reply.value("weibo") << true;
        QTest::newRow("nullptr") << QVariant::fromValue(nullptr) << true;
        QTest::newRow("QJsonValue null") << QVariant::fromValue(QJsonValue()) << true;
        // A missing key is not null, so only an explicit JSON null counts, not absence.
        QTest::newRow("missing key") << reply.value("missing") << false;
        QTest::newRow("empty text") << reply.value("name") << false;
        QTest::newRow("zero") << reply.value("count") << false;
        QTest::newRow("QJsonValue text") << QVariant::fromValue(QJsonValue(QStringLiteral("x"))) << false;
        // Empty text, zero and a null QString are all values, not nulls.
        QTest::newRow("null QString") << QVariant(QString()) << false;
    }

    void valueIsNull()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, isNull);
        QCOMPARE(LVGlobalHelper::valueIsNull(value), isNull);
    }

    // --- Random texts and object keys -----------------------------------------------------------------------

    void generateRandomString_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("length");
        // Negative counts give empty text, and very large counts are cut to maxRandomStringLength.
        QTest::newRow("negative") << qint64(-5) << qint64(0);
        QTest::newRow("zero") << qint64(0) << qint64(0);
        QTest::newRow("one") << qint64(1) << qint64(1);
        QTest::newRow("five") << qint64(5) << qint64(5);
        QTest::newRow("huge is capped") << std::numeric_limits<qint64>::max()
                                        << LVGlobalHelper::maxRandomStringLength;
    }

    void generateRandomString()
    {
        QFETCH(qint64, count);
        QFETCH(qint64, length);
        const QString text = LVGlobalHelper::generateRandomString(count);
        QCOMPARE(qint64(text.size()), length);
        // Anchored, so the whole text must be lowercase letters and digits. An empty text matches
        // too.
        static const QRegularExpression alphabet(QRegularExpression::anchoredPattern(QStringLiteral("[a-z0-9]*")));
        QVERIFY(alphabet.match(text).hasMatch());
    }

    void randomCharactersAreLettersTwentySixTimesInThirtySix()
    {
        // 36 000 characters: the letter share is 26/36 = 0.722 with a standard deviation of 0.0024.
        const QString text = LVGlobalHelper::generateRandomString(36000);
        QSet<QChar> seen;
        qint64 letters = 0;
        for (const QChar c : text) {
            seen.insert(c);
            letters += c.isLetter() ? 1 : 0;
        }
        // Seeing all 36 characters means every letter and every digit can come up. Over 36 000
        // draws, missing one of them by chance is vanishingly unlikely.
        QCOMPARE(seen.size(), qsizetype(36));
        const double share = double(letters) / text.size();
        // The bounds sit more than 12 standard deviations from 0.722, so a pass does not depend on
        // luck.
        QVERIFY2(share > 0.69 && share < 0.75, qPrintable(QString::number(share)));
    }

    void sevenNiuKeyShape_data()
    {
        QTest::addColumn<std::chrono::microseconds>("fraction");
        QTest::addColumn<qint64>("userId");
        QTest::addColumn<QString>("middle");
        using std::chrono::microseconds;
        // The middle is yyMMdd_HHmmss_, then four fraction digits, then the user id. Here .1234
        // followed by 42 gives 123442.
        QTest::newRow("user 42 at .1234") << microseconds(123400) << qint64(42) << "_160512_102030_123442_";
        // 500 µs is half a millisecond, which shows as 0005 in tenths of milliseconds.
        QTest::newRow("sub-millisecond digit") << microseconds(500) << qint64(42) << "_160512_102030_000542_";
        // 999999 µs shows as 9999, so the fraction is cut, not rounded, and there is no carry into
        // the seconds.
        QTest::newRow("fraction truncated") << microseconds(999999) << qint64(7) << "_160512_102030_99997_";
        // A signed-out user gives id 0 after 0000.
        QTest::newRow("signed out") << microseconds(0) << qint64(0) << "_160512_102030_00000_";
    }

    void sevenNiuKeyShape()
    {
        QFETCH(std::chrono::microseconds, fraction);
        QFETCH(qint64, userId);
        QFETCH(QString, middle);
        const auto moment = localMoment(QDate(2016, 5, 12), QTime(10, 20, 30), fraction.count());
        const QString key = LVGlobalHelper::generate7niuKey(moment, userId);
        const QRegularExpression shape(QRegularExpression::anchoredPattern(
            QStringLiteral("[a-z0-9]{5}") + QRegularExpression::escape(middle) + QStringLiteral("[a-z0-9]{5}")));
        // The key is five random characters, then the middle, then five more.
        QVERIFY2(shape.match(key).hasMatch(), qPrintable(key));
    }

    void sevenNiuKeyUsesTheClockAndTheSignedInUser()
    {
        Clock::setManual(true);
        // The fourth fraction digit is taken to be 0, which holds only while the frozen clock
        // stands on a whole millisecond.
        const QString stamp = Clock::currentDateTime().toString(QStringLiteral("yyMMdd_HHmmss_zzz")) + "0";

        // Signed out: user id 0.
        const QString first = LVGlobalHelper::generate7niuKey();
        const QRegularExpression signedOut(QRegularExpression::anchoredPattern(
            QStringLiteral("[a-z0-9]{5}_") + stamp + QStringLiteral("0_[a-z0-9]{5}")));
        QVERIFY2(signedOut.match(first).hasMatch(), qPrintable(first));

        // Writing a record with id 42 under the session's key is enough for the helper to see a
        // signed-in user. The store is reset after each test.
        UserDefaults::standard().setObject(QString::fromLatin1(LVUserSession::recordKey),
                                           QVariantMap{{"id", 42}, {"token", "t"}});
        const QString second = LVGlobalHelper::generate7niuKey();
        const QRegularExpression signedIn(QRegularExpression::anchoredPattern(
            QStringLiteral("[a-z0-9]{5}_") + stamp + QStringLiteral("42_[a-z0-9]{5}")));
        QVERIFY2(signedIn.match(second).hasMatch(), qPrintable(second));

        // Keys made in the same instant still differ.
        QVERIFY(LVGlobalHelper::generate7niuKey() != LVGlobalHelper::generate7niuKey());
    }

    // --- User defaults and one-time tips --------------------------------------------------------------------

    void isShowTipView_data()
    {
        QTest::addColumn<QVariant>("stored");   // invalid: nothing stored
        QTest::addColumn<bool>("shown");
        // Any stored non-empty value counts as shown, even "NO" or a number. Only a missing or
        // empty value counts as not shown.
        QTest::newRow("never written") << QVariant() << false;
        QTest::newRow("empty text") << QVariant(QString("")) << false;
        QTest::newRow("YES") << QVariant(QString("YES")) << true;
        QTest::newRow("any other text") << QVariant(QString("NO")) << true;
        QTest::newRow("a number") << QVariant(1) << true;
    }

    void isShowTipView()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, shown);
        const QString key = QString::fromLatin1(kIsWorkManageShowTipView);
        if (stored.isValid())
            LVGlobalHelper::setUserDefaultsValue(stored, key);
        QCOMPARE(LVGlobalHelper::isShowTipView(key), shown);
        // What was stored survives a restart.
        UserDefaults::resetStandard();
        QCOMPARE(LVGlobalHelper::isShowTipView(key), shown);
        // Other flags are untouched.
        QVERIFY(!LVGlobalHelper::isShowTipView(QString::fromLatin1(kIsServiceManageShowTipView)));
    }

    void tipFlagLifecycle()
    {
        QVERIFY(!LVGlobalHelper::isShowPCManageGuideView());
        LVGlobalHelper::setUserDefaultsValue(QStringLiteral("YES"), QString::fromLatin1(kIsShowPCManageGuideView));
        QVERIFY(LVGlobalHelper::isShowPCManageGuideView());
        // The constant names the key isShowPCManageGuideView, and the value is kept as text.
        QCOMPARE(UserDefaults::standard().string(QStringLiteral("isShowPCManageGuideView")), QStringLiteral("YES"));

        // A null value removes the entry; an empty key stores nothing.
        LVGlobalHelper::setUserDefaultsValue(QVariant(), QString::fromLatin1(kIsShowPCManageGuideView));
        QVERIFY(!LVGlobalHelper::isShowPCManageGuideView());
        LVGlobalHelper::setUserDefaultsValue(QStringLiteral("YES"), QString());
        // Nothing stored under an empty key means the empty key reads as not shown.
        QVERIFY(!LVGlobalHelper::isShowTipView(QString()));
        QVERIFY(!UserDefaults::standard().contains(QString()));
    }

    void isAppInitializeAtFirstTime_data()
    {
        QTest::addColumn<QVariant>("stored");   // invalid: nothing stored
        QTest::addColumn<bool>("firstTime");
        // Only a stored version equal to the current one counts as seen. Older versions and empty
        // text count as a first start.
        QTest::newRow("never launched") << QVariant() << true;
        QTest::newRow("this version") << QVariant(QString("2.3.0")) << false;
        QTest::newRow("an older version") << QVariant(QString("2.2.9")) << true;
        QTest::newRow("empty text") << QVariant(QString("")) << true;
    }

    void isAppInitializeAtFirstTime()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, firstTime);
        // Pinning the version keeps the rows independent of the build; cleanup clears this again.
        Bundle::overrideShortVersionString(QStringLiteral("2.3.0"));
        if (stored.isValid())
            LVGlobalHelper::setUserDefaultsValue(stored, QString::fromLatin1(kAppVersionKey));
        QCOMPARE(LVGlobalHelper::isAppInitializeAtFirstTime(), firstTime);
    }
};

// Runs on a core application with no widgets, since nothing here draws.
QTEST_GUILESS_MAIN(TestGlobalHelper)
#include "tst_globalhelper.moc"
