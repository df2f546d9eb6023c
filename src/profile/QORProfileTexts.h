#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <optional>

// What the profile panel, the contact card and the evaluations popup derive from a photographer's dictionary and
// from evaluation rows, apart from any widget. A row's "customer_evaluate" is the tags the customer chose and the
// comment, joined by "$&", the comment last. The popup's rows and the panel word some texts differently; both are
// here, side by side.
namespace QORProfileTexts {

// Missing, null or the empty text; a number (or a boolean) never counts as empty.
bool isEmptyValue(const QJsonValue &value);
// The text of a value that is not empty ("未绑定" on the contact card where it is).
QString textOr(const QJsonValue &value, const QString &fallback);

// The tags and the comment of an evaluation: every part before the last "$&" is a tag, the last the comment.
struct Evaluation
{
    QStringList tags;
    QString comment;
};
Evaluation splitEvaluation(const QJsonValue &customerEvaluate);
// "# a # b " for the tags a and b; "# 暂无标签" with none.
QString tagsText(const QStringList &tags);
// The comment of a row of the popup, "用户未输入评论内容" when there is none.
QString rowComment(const QJsonObject &row);
// The comment of the panel's first evaluation, "用户未输入评论" when there is none.
QString panelComment(const QJsonObject &row);

// The stars a row gives, 0 to 5 (null, missing or unreadable: 0).
int starsOf(const QJsonObject &row);
// A row praises with more than three stars.
bool isPraise(const QJsonObject &row);
// The share of praising rows, 0 for no rows.
double praiseRate(const QJsonArray &rows);
// The filled stars of the popup's praise mark: up to a fifth none, then 2, 3, 4 or 5 by fifths; 0 otherwise.
int praiseStars(double rate);
// "67%好评率".
QString praiseRateText(double rate);
// "3条评价".
QString commentCountText(std::optional<qint64> count);

// The customer of a row, an empty object when it is missing or not an object.
QJsonObject customerOf(const QJsonObject &row);
QString avatarUrl(const QJsonObject &row);
// The popup's row: "未知用户" for a missing or null nickname, an empty one stays empty.
QString rowNickname(const QJsonObject &row);
// The panel: "未知用户" also for an empty nickname.
QString panelNickname(const QJsonObject &row);
// The popup's row: the instant written as "2017年01月01日" in GMT+8; empty when the text is no such time.
QString rowDate(const QJsonValue &opTime);
// The panel: the date part before "T" as written, without leading zeros ("2016年5月3日"); empty when it is not three
// numbers joined by "-".
QString panelDate(const QJsonValue &opTime);

} // namespace QORProfileTexts
