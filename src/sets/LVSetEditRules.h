#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

class LVSetModel;

// The set editor's rules, apart from its screen: what a new set must have before it is created, the body that
// creating or changing a set sends, and how typed numbers are read.
namespace LVSetEditRules {

// What the form shows where nothing was chosen or typed yet.
QString notFilled();     // "未填写"
QString notChosen();     // "未选择"

// The texts the form shows that the check of a new set reads besides the model.
struct ShownTexts
{
    QString category;    // the header's category label
    QString duration;    // the duration row
    QString originals;   // the original-photo row
    QString retouched;   // the retouched-photo row
};

// The first reason a new set cannot be created yet, in the order a person fills the form; empty when it can be.
// Money is compared in cents.
QString validateNewSet(const LVSetModel &model, const ShownTexts &shown);

// The body of creating or changing a set, its keys in the order the server documents them. Money goes as yuan: a whole
// number, or with its cents where it has them (3280.5), so that an amount the set had goes back as it was. A saved
// set without a cover or a name leaves those keys out.
using OrderedBody = QList<QPair<QString, QJsonValue>>;
OrderedBody saveBody(const LVSetModel &model);
QJsonObject toObject(const OrderedBody &body);

// The number a person typed: its leading decimal digits after blanks and an optional sign; 0 for an empty or
// non-numeric text. Values far beyond any real count or amount are held at maximumTyped.
qint64 leadingInteger(const QString &text);
inline constexpr qint64 maximumTyped = 999'999'999'999;
// Whether leadingInteger gives the typed number as it is, not held at maximumTyped: a screen refuses a text that
// doesn't rather than take another number than the one typed.
bool leadingIntegerFits(const QString &text);
// The cents of an amount the price editor hands back: yuan with at most two decimals ("3280.50"), else its leading
// integer as whole yuan.
qint64 centsOfAmount(const QString &text);

} // namespace LVSetEditRules
