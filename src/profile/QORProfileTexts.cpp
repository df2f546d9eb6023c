/*
 * Turns a photographer's dictionary and evaluation rows into the texts and numbers the profile
 * screens show, with no widgets involved. Loose JSON is read defensively: stars go through a local
 * integer reader that accepts numbers, numeric text and booleans. The "customer_evaluate" text is
 * split once by splitEvaluation, which the tag and comment helpers build on. The functions keep no
 * state, so they may be called in any order.
 */
#include "profile/QORProfileTexts.h"

#include "platform/numbers.h"

#include "platform/dateformatter.h"

#include <QTimeZone>
#include <cmath>

namespace QORProfileTexts {

namespace {

const QString kSeparator = QStringLiteral("$&");

// Reduces a loose value to a whole number. A JSON number converts only when it is whole (Qt's
// toInteger gives 0 otherwise). Text is trimmed and parsed, so " 4 " gives 4 while "4.5" or "four"
// give 0. True gives 1, and anything else gives 0.
qint64 integerOf(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toInteger();
    if (value.isString()) {
        bool ok = false;
        const qint64 n = value.toString().trimmed().toLongLong(&ok);
        return ok ? n : 0;
    }
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    return 0;
}

} // namespace

bool isEmptyValue(const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull())
        return true;
    return value.isString() && value.toString().isEmpty();
}

QString textOr(const QJsonValue &value, const QString &fallback)
{
    if (isEmptyValue(value))
        return fallback;
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toInteger());
    return fallback;
}

Evaluation splitEvaluation(const QJsonValue &customerEvaluate)
{
    Evaluation evaluation;
    if (!customerEvaluate.isString())
        return evaluation;
    // "a$&b$&nice" gives the tags a and b and the comment "nice". Text without the separator is
    // all comment. An empty text gives no tags and an empty comment, so the callers' fallbacks
    // apply.
    QStringList parts = customerEvaluate.toString().split(kSeparator);
    evaluation.comment = parts.takeLast();
    evaluation.tags = parts;
    return evaluation;
}

QString tagsText(const QStringList &tags)
{
    if (tags.isEmpty())
        return QStringLiteral("# 暂无标签");
    QString text;
    for (const QString &tag : tags)
        text = QStringLiteral("%1# %2 ").arg(text, tag);
    return text;
}

QString rowComment(const QJsonObject &row)
{
    const QString comment = splitEvaluation(row.value(QStringLiteral("customer_evaluate"))).comment;
    return comment.isEmpty() ? QStringLiteral("用户未输入评论内容") : comment;
}

QString panelComment(const QJsonObject &row)
{
    const QString comment = splitEvaluation(row.value(QStringLiteral("customer_evaluate"))).comment;
    return comment.isEmpty() ? QStringLiteral("用户未输入评论") : comment;
}

int starsOf(const QJsonObject &row)
{
    // Clamped, so 7 shows as 5 and -1 as 0; isPraise reads the unclamped value.
    return int(qBound(qint64(0), integerOf(row.value(QStringLiteral("customer_evaluate_star"))), qint64(5)));
}

bool isPraise(const QJsonObject &row)
{
    return integerOf(row.value(QStringLiteral("customer_evaluate_star"))) > 3;
}

double praiseRate(const QJsonArray &rows)
{
    if (rows.isEmpty())
        return 0;
    qsizetype praising = 0;
    for (const QJsonValue &row : rows)
        if (isPraise(row.toObject()))
            ++praising;
    // Non-object rows count in the denominator but never praise: 2 praising rows of 3 give about
    // 0.667.
    return double(praising) / double(rows.size());
}

int praiseStars(double rate)
{
    // A fifth or less lights no star at all; the bounds themselves belong to the lower band.
    if (!(rate > 0.2) || rate > 1.0)
        return 0;
    // No rate ever yields one star: 0.3 gives 2, 0.41 gives 3 and 1.0 gives 5, while NaN fails the
    // first test and gives 0.
    if (rate <= 0.4)
        return 2;
    if (rate <= 0.6)
        return 3;
    if (rate <= 0.8)
        return 4;
    return 5;
}

QString praiseRateText(double rate)
{
    if (!std::isfinite(rate))
        rate = 0;
    // Rounded to a whole percent, so 0.667 becomes "67%好评率"; NaN or infinity becomes "0%好评率".
    return QString::asprintf("%.0f%%", rate * 100) + QStringLiteral("好评率");
}

QString commentCountText(std::optional<qint64> count)
{
    return QStringLiteral("%1条评价").arg(displayCountText(count));
}

QJsonObject customerOf(const QJsonObject &row)
{
    return row.value(QStringLiteral("customer")).toObject();
}

QString avatarUrl(const QJsonObject &row)
{
    const QJsonValue url = customerOf(row).value(QStringLiteral("avatar_url"));
    return url.isString() ? url.toString() : QString();
}

QString rowNickname(const QJsonObject &row)
{
    const QJsonValue name = customerOf(row).value(QStringLiteral("nickname"));
    if (name.isUndefined() || name.isNull())
        return QStringLiteral("未知用户");
    return textOr(name, QString());
}

QString panelNickname(const QJsonObject &row)
{
    return textOr(customerOf(row).value(QStringLiteral("nickname")), QStringLiteral("未知用户"));
}

QString rowDate(const QJsonValue &opTime)
{
    if (!opTime.isString())
        return {};
    // The time is read in UTC and written at a fixed offset of eight hours, so 20:00 UTC on 31
    // December is written as the date of 1 January.
    DateFormatter reader;
    reader.setDateFormat(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.SSSZ"));
    reader.setTimeZone(QTimeZone(QByteArrayLiteral("UTC")));
    const QDateTime instant = reader.dateFromString(opTime.toString());
    if (!instant.isValid())
        return {};
    DateFormatter writer;
    writer.setDateFormat(QStringLiteral("yyyy年MM月dd日"));
    writer.setTimeZone(QTimeZone(8 * 3600));
    return writer.stringFromDate(instant);
}

QString panelDate(const QJsonValue &opTime)
{
    if (!opTime.isString())
        return {};
    const QString text = opTime.toString();
    // Without a "T", indexOf gives -1 and left keeps the whole text, so a bare "2016-05-03" works
    // too. Unlike rowDate, no time zone is applied.
    const QStringList parts = text.left(text.indexOf(QLatin1Char('T'))).split(QLatin1Char('-'));
    if (parts.size() != 3)
        return {};
    qint64 numbers[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        // toLongLong drops leading zeros, so "05" becomes 5; an empty or non-numeric part rejects
        // the whole date.
        numbers[i] = parts.at(i).toLongLong(&ok);
        if (!ok || numbers[i] < 0)
            return {};
    }
    return QStringLiteral("%1年%2月%3日").arg(numbers[0]).arg(numbers[1]).arg(numbers[2]);
}

} // namespace QORProfileTexts
