#include "demodata.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>
#include <utility>

namespace demo {

namespace {

const QRegularExpression &relativeDate()
{
    // A function-local static, so the pattern is compiled once on first use. It is anchored at the
    // start, so only a leading "today" counts. More than five digits leave the rest in the text:
    // "today+123456" becomes a date followed by "6".
    static const QRegularExpression pattern(QStringLiteral("^today(?:([+-])(\\d{1,5}))?"));
    return pattern;
}

} // namespace

QString renderText(const QString &text, const StandinRequest &request)
{
    QString out = text;
    const auto match = relativeDate().match(out);
    if (match.hasMatch()) {
        // Without an offset the second group is empty and toLongLong gives 0, so a bare "today" is
        // the current date.
        qint64 days = match.captured(2).toLongLong();
        if (match.captured(1) == QLatin1String("-"))
            days = -days;
        // The server's days are those of its own zone, UTC+8, wherever the stand-in runs.
        const QDate today = QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(8 * 3600)).date();
        // Only the matched prefix is replaced: "today-12T09:00" keeps "T09:00" after the date
        // twelve days back.
        out.replace(0, match.capturedLength(), today.addDays(days).toString(Qt::ISODate));
    }
    if (out.contains(QLatin1String("{host}"))) {
        QString host = QString::fromUtf8(request.header("host"));
        // Without a Host header the address carries no port.
        if (host.isEmpty())
            host = QStringLiteral("127.0.0.1");
        out.replace(QLatin1String("{host}"), QStringLiteral("http://") + host);
    }
    return out;
}

QJsonValue render(const QJsonValue &value, const StandinRequest &request)
{
    // Only values are rendered, never object keys; numbers, booleans and null come back unchanged.
    if (value.isString())
        return renderText(value.toString(), request);
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &item : value.toArray())
            out.append(render(item, request));
        return out;
    }
    if (value.isObject()) {
        QJsonObject out;
        const QJsonObject in = value.toObject();
        for (auto it = in.begin(); it != in.end(); ++it)
            out.insert(it.key(), render(it.value(), request));
        return out;
    }
    return value;
}

QDate dateOf(const QString &text)
{
    // An empty request is enough, because only the first ten characters, the yyyy-MM-dd part, are
    // parsed. Text without a leading ISO date yields an invalid date.
    const StandinRequest none;
    const QString resolved = renderText(text, none);
    return QDate::fromString(resolved.left(10), Qt::ISODate);
}

StandinReply ok(const StandinRequest &request, const QJsonValue &datas)
{
    return StandinReply::success(render(datas, request));
}

StandinReply okWith(const StandinRequest &request, const QJsonValue &datas, const QJsonObject &extra)
{
    QJsonObject envelope{{QStringLiteral("status"), QStringLiteral("success")},
                         {QStringLiteral("datas"), render(datas, request)}};
    // Extra keys are inserted after status and datas, so an extra key with either of those names
    // replaces it.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        envelope.insert(it.key(), render(it.value(), request));
    return StandinReply::json(envelope);
}

qint64 me(const StandinRequest &request, const DemoStore &store)
{
    // Gives 0 when the returned object has no whole-number id.
    return standin::signedInAccount(request, store).value(QStringLiteral("id")).toInteger(0);
}

std::optional<qint64> idOf(const QJsonValue &value)
{
    // A number counts only when it is whole. 3.0 gives 3, while 3.5 makes toInteger return its
    // default 0, which differs from 3.5, so the result is nullopt.
    if (value.isDouble()) {
        const double number = value.toDouble();
        const qint64 whole = value.toInteger(0);
        if (double(whole) != number)
            return std::nullopt;
        return whole;
    }
    if (value.isString()) {
        bool ok = false;
        // Surrounding spaces are allowed; "", "4.2" or "12a" fail to parse.
        const qint64 id = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return id;
    }
    return std::nullopt;
}

qint64 recordId(const QJsonObject &record, const QString &key)
{
    return idOf(record.value(key)).value_or(-1);
}

qint64 workOwner(const QJsonObject &work)
{
    // Tries user_id, then photographer.id, then author.id, and the first that holds a whole number
    // wins. A user_id of "abc" falls through to the next key.
    for (const auto &[key, sub] : {std::pair{QStringLiteral("user_id"), QString()},
                                   std::pair{QStringLiteral("photographer"), QStringLiteral("id")},
                                   std::pair{QStringLiteral("author"), QStringLiteral("id")}}) {
        const QJsonValue value = sub.isEmpty() ? work.value(key) : work.value(key).toObject().value(sub);
        if (const auto id = idOf(value))
            return *id;
    }
    return -1;
}

namespace {

// One of a work's two visibility keys: a missing key shows the work; a given one shows it only when it says 1, as a
// number or as text (the work form sends its choice as text), or true. Anything else keeps the work to its owner.
bool shows(const QJsonValue &value)
{
    // A missing key shows the work but null doesn't: null is neither undefined nor a boolean and
    // has no id.
    if (value.isUndefined())
        return true;
    if (value.isBool())
        return value.toBool();
    // nullopt never equals 1, so text such as "yes" keeps the work hidden.
    return idOf(value) == 1;
}

} // namespace

bool isPublicWork(const QJsonObject &work)
{
    return shows(work.value(QStringLiteral("user_set_category"))) && shows(work.value(QStringLiteral("view_auth")));
}

bool workVisibleTo(const QJsonObject &work, qint64 viewer)
{
    // viewer > 0 stops a signed-out viewer (0) from matching, and workOwner's -1 never equals a
    // positive id.
    return isPublicWork(work) || (viewer > 0 && workOwner(work) == viewer);
}

qsizetype indexOf(const QJsonArray &list, qint64 id, const QString &key)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (recordId(list.at(i).toObject(), key) == id)
            return i;
    }
    return -1;
}

qint64 nextId(const QJsonArray &list, qint64 minimum)
{
    qint64 next = minimum;
    for (const QJsonValue &item : list)
        next = qMax(next, recordId(item.toObject()) + 1);
    return next;
}

QJsonArray filtered(const QJsonArray &list, const std::function<bool(const QJsonObject &)> &keep)
{
    QJsonArray out;
    for (const QJsonValue &item : list) {
        // keep sees a copy of the item as an object (an empty one for a non-object), but the
        // original item is what gets kept.
        if (keep(item.toObject()))
            out.append(item);
    }
    return out;
}

std::optional<Page> page(const QJsonObject &body, qint64 defaultSize)
{
    Page result;
    result.size = defaultSize;
    auto read = [&](const QString &key, qint64 &target) {
        const QJsonValue value = body.value(key);
        // A missing key, null or blank text keeps the default. 0, negatives or fractions fail the
        // whole request.
        if (value.isUndefined() || value.isNull() || (value.isString() && value.toString().trimmed().isEmpty()))
            return true;
        const auto number = idOf(value);
        if (!number || *number < 1)
            return false;
        // The cap of a million keeps pageOf's (number - 1) * size well within range.
        target = qMin<qint64>(*number, 1000000);
        return true;
    };
    if (!read(QStringLiteral("page_num"), result.number) || !read(QStringLiteral("page_size"), result.size))
        return std::nullopt;
    // The default is capped too: {"page_num": "2", "page_size": 500} gives page 2 of 100, and a
    // default of 200 gives 100.
    result.size = qMin<qint64>(result.size, 100);
    return result;
}

QJsonArray pageOf(const QJsonArray &list, const Page &page)
{
    QJsonArray out;
    // Page 3 of size 10 starts at item 20; a page past the end yields an empty array.
    const qint64 first = (page.number - 1) * page.size;
    for (qint64 i = first; i < list.size() && i < first + page.size; ++i)
        out.append(list.at(i));
    return out;
}

QString nowText()
{
    return timeText(QDateTime::currentDateTime());
}

QString timeText(const QDateTime &instant)
{
    const QDateTime local = instant.toTimeZone(QTimeZone(8 * 3600));
    return local.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")) + QStringLiteral("+0800");
}

} // namespace demo
