#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

// Amounts of money as integer cents (qint64), from the server's yuan to the screen: no binary fractions anywhere.
// Server amounts are read as the reply mapper reads them (a number as its shortest decimal text, half a cent away
// from zero); typed amounts are read strictly; texts are made only for display.
class Money
{
public:
    Money() = delete;

    // Cents of an amount in yuan as the server sends it (a number or a decimal text); nothing for anything else.
    static std::optional<qint64> fromJson(const QJsonValue &value);
    // The same, 0 for a missing, null or unreadable amount.
    static qint64 fromJsonOrZero(const QJsonValue &value);
    // An amount as a screen shows it: none for a number that no amount of qint64 cents holds (1e20, "1e300", "inf"),
    // which a screen shows as no number rather than a wrong one; 0 for anything else that is no amount (missing,
    // null, "abc", an object), the default of a key the reply leaves out or mistypes.
    static std::optional<qint64> shownFromJson(const QJsonValue &value);

    // "12.50", "-0.05", "1000.00": always two decimals.
    static QString display(qint64 cents);
    // The whole yuan of an amount, its cents dropped toward zero: "12" for 12.50, "-1" for -1.99, "0" for 0.05.
    static QString wholeYuan(qint64 cents);
    // A price or an amount as a screen shows it after "￥": whole yuan as they are ("2000"), any cents with both
    // decimals ("0.01", "3280.50"), so that no amount is shown rounded down.
    static QString yuan(qint64 cents);
    // The texts of an amount from the server (shownFromJson) after the sign a screen puts before it ("￥"); empty,
    // the sign too, where it shows no number.
    static QString displayOf(const QJsonValue &value, const QString &sign = QString());
    static QString yuanOf(const QJsonValue &value, const QString &sign = QString());
    // An amount a model holds in cents, shown with two decimals: from what the server sent for it where the model was
    // read from a reply (so that an amount too large to hold shows no number), from the cents otherwise.
    static QString displayHeld(qint64 cents, const QJsonValue &sent);

    // What a typed amount is: a positive amount, nothing usable ("", "0", "-1", letters), or a number written in a
    // way that is not a plain amount of yuan and cents ("12abc", "1.234", "1e5", "12.").
    enum class TypedError { None, Missing, Malformed };
    struct Typed
    {
        TypedError error = TypedError::Missing;
        qint64 cents = 0;
        QString text;   // the trimmed text, as it is sent
    };
    // Reads a typed amount: surrounding blanks are ignored; accepted are digits with at most two decimals, above 0.
    static Typed parseTyped(const QString &text);
};
