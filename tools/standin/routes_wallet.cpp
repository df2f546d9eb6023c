// The wallet: balance and incomes, trades, withdrawals, real-name verification. The balance and the receiving
// accounts are fields of the account record ("api/p/user/details" answers the field lists). "wallet" document
// (data/wallet.json): per account "new_finish_income" (the withdrawable part of the balance, never above it) and
// "offline_income"; "trade_groups" and "withdrawals" with "user_id".

#include "demodata.h"

namespace {

using standin::body;
using standin::text;

const QString Wallet = QStringLiteral("wallet");

// A state or kind of the account record as the server reads it: the app writes the receiving account's kind as text
// ("withdraw_type": "1") and the data files hold numbers; 0 (none) for anything else.
qint64 kindOf(const QJsonObject &account, const QString &key)
{
    return demo::idOf(account.value(key)).value_or(0);
}

StandinReply walletAmount(const StandinRequest &request, DemoStore &store)
{
    const QJsonObject account = standin::signedInAccount(request, store);
    const QJsonObject extra = store.object(Wallet).value(QStringLiteral("accounts")).toObject()
                                  .value(account.value(QStringLiteral("id")).toVariant().toString()).toObject();
    return StandinReply::success(QJsonObject{
        {QStringLiteral("account_balance"), account.value(QStringLiteral("account_balance")).toDouble(0)},
        {QStringLiteral("new_finish_income"), extra.value(QStringLiteral("new_finish_income")).toDouble(0)},
        {QStringLiteral("offline_income"), extra.value(QStringLiteral("offline_income")).toDouble(0)}});
}

QJsonArray own(const StandinRequest &request, const DemoStore &store, const QString &key)
{
    const qint64 me = demo::me(request, store);
    QJsonArray out;
    for (const QJsonValue &v : store.list(Wallet, key)) {
        QJsonObject item = v.toObject();
        if (demo::recordId(item, QStringLiteral("user_id")) != me)
            continue;
        item.remove(QStringLiteral("user_id"));
        out.append(item);
    }
    return out;
}

StandinReply trades(const StandinRequest &request, DemoStore &store)
{
    return demo::ok(request, own(request, store, QStringLiteral("trade_groups")));
}

StandinReply withdrawals(const StandinRequest &request, DemoStore &store)
{
    return demo::ok(request, own(request, store, QStringLiteral("withdrawals")));
}

// {"amount"}: a whole or decimal amount in yuan, at most the balance; needs a verified account and a receiving
// account.
StandinReply withdraw(const StandinRequest &request, DemoStore &store)
{
    const QString amountText = text(body(request), QStringLiteral("amount")).trimmed();
    bool ok = false;
    const double amount = amountText.toDouble(&ok);
    if (!ok || !(amount > 0) || amount > 1e9)
        return StandinReply::failure(QStringLiteral("请输入正确的提现金额"));
    const QJsonObject account = standin::signedInAccount(request, store);
    if (kindOf(account, QStringLiteral("is_verify")) != 2)
        return StandinReply::failure(QStringLiteral("请先完成实名认证"));
    if (kindOf(account, QStringLiteral("withdraw_type")) == 0)
        return StandinReply::failure(QStringLiteral("请先设置收款账户"));
    const double balance = account.value(QStringLiteral("account_balance")).toDouble(0);
    if (amount > balance + 1e-9)
        return StandinReply::failure(QStringLiteral("可提现余额不足"));
    const qint64 me = account.value(QStringLiteral("id")).toInteger();
    const double left = qRound64((balance - amount) * 100) / 100.0;
    store.updateAccount(me, {{QStringLiteral("account_balance"), left}});
    // The withdrawable part is a part of the balance: it never stays above what is left.
    QJsonObject wallet = store.object(Wallet);
    QJsonObject accounts = wallet.value(QStringLiteral("accounts")).toObject();
    const QString key = QString::number(me);
    if (accounts.contains(key)) {
        QJsonObject extra = accounts.value(key).toObject();
        if (extra.value(QStringLiteral("new_finish_income")).toDouble(0) > left) {
            extra.insert(QStringLiteral("new_finish_income"), left);
            accounts.insert(key, extra);
            wallet.insert(QStringLiteral("accounts"), accounts);
            store.setDocument(Wallet, wallet);
        }
    }
    const QJsonArray all = store.list(Wallet, QStringLiteral("withdrawals"));
    QJsonArray updated{QJsonObject{{QStringLiteral("id"), demo::nextId(all, 801)},
                                   {QStringLiteral("user_id"), me},
                                   {QStringLiteral("amount"), amount},
                                   {QStringLiteral("trade_state"), 0},
                                   {QStringLiteral("createdAt"), demo::nowText()}}};
    for (const QJsonValue &w : all)
        updated.append(w);
    store.setList(Wallet, QStringLiteral("withdrawals"), updated);
    return StandinReply::success(QStringLiteral("提现申请已提交，预计 1-3 个工作日到账"));
}

// {"credit_front_url"}: the ID-card photo; verification goes to "under review" (1).
StandinReply verify(const StandinRequest &request, DemoStore &store)
{
    const QString url = text(body(request), QStringLiteral("credit_front_url")).trimmed();
    if (!url.startsWith(QLatin1String("http://")) && !url.startsWith(QLatin1String("https://")))
        return StandinReply::failure(QStringLiteral("请上传身份证照片"));
    const QJsonObject account = standin::signedInAccount(request, store);
    if (kindOf(account, QStringLiteral("is_verify")) == 2)
        return StandinReply::failure(QStringLiteral("已通过实名认证"));
    store.updateAccount(account.value(QStringLiteral("id")).toInteger(),
                        {{QStringLiteral("is_verify"), 1}, {QStringLiteral("credit_front_url"), url},
                         {QStringLiteral("reject_reason"), QString()}});
    return StandinReply::success(QStringLiteral("已提交，请等待审核"));
}

} // namespace

void registerWalletRoutes(RouteTable &table)
{
    table.add(QStringLiteral("api/p/user/wallet"), walletAmount);
    table.add(QStringLiteral("api/p/user/trade/personal/list"), trades);
    table.add(QStringLiteral("api/p/user/withdraw/list"), withdrawals);
    table.add(QStringLiteral("api/p/user/trade/withdraw"), withdraw);
    table.add(QStringLiteral("api/p/user/verify/do"), verify);
}
