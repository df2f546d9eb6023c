#pragma once

#include <QJsonValue>
#include <QString>
#include <QVariantMap>
#include <optional>

// The wallet's rules that need no screen: the states of the real-name verification and of the receiving account,
// the texts of trades and withdrawal records, the bank-name guess and the checks of a receiving account.
namespace LVWalletRules {

// An integer from a reply value: a number (truncated) or a numeric text; otherwise the fallback.
qint64 integer(const QJsonValue &value, qint64 fallback = 0);
// A text from a reply value: a text as it is, a number as its shortest decimal text; empty for null and the rest.
QString text(const QJsonValue &value);

// "is_verify" (0 not verified, 1 under review, 2 verified, 3 rejected) as the wallet's row shows it.
QString realNameStateText(qint64 isVerify);
// The check state handed to the real-name screen (-1 rejected, 0 not verified, 1 verified) after a reply with that
// "is_verify": under review keeps the previous one.
int checkStateFor(qint64 isVerify, int previous);

// "withdraw_type": 1 Alipay and 3 bank card (and any unknown kind) count as set; 0 none and 2 WeChat do not.
bool hasUsableAccount(qint64 withdrawType);
QString accountStateText(qint64 withdrawType);

// A trade's kind by "trade_type" and "income_type"; empty for a pair outside the table.
QString tradeKindText(qint64 tradeType, qint64 incomeType);
// "+ 12.50" for an income (trade type 0) of 12.50, "- 2000" otherwise: whole amounts in whole yuan, any cents shown,
// so that no amount is shown rounded down.
QString tradeAmountText(qint64 tradeType, qint64 cents);
// A server time ("2016-05-03T06:20:33.000+0000") in GMT+8 as "2016-5-3 14:20:33"; empty when it does not parse.
QString tradeTimeText(const QString &createdAt);
// The date a withdrawal record shows: the server's date part as written, "2016年5月3日"; empty when unreadable.
QString recordDateText(const QString &createdAt);

// The bank of a card number from its first 8 characters (spaces ignored): the name under the longest of the 5-, 6-
// and 8-digit prefixes found in the table; empty when none is.
QString bankNameForCardPrefix(const QVariantMap &bankTable, const QString &firstCharacters);

// The receiving-account checks before anything is sent. Card numbers are 12 to 19 digits once spaces are removed;
// an Alipay account is a mobile number or an e-mail address.
QString cardNumberDigits(const QString &typed);
bool isCardNumber(const QString &typed);
bool isAlipayAccount(const QString &typed);

} // namespace LVWalletRules
