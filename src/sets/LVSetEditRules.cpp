/*
 * Keeps the set editor's checks and conversions apart from its widgets. validateNewSet walks the
 * model and the texts the form shows in fill order and returns the first failing message. saveBody
 * turns a model into the ordered key/value list that a save request sends, and toObject flattens
 * that list into a QJsonObject. leadingInteger, leadingIntegerFits and centsOfAmount read typed
 * text through one shared scanner, which stops at maximumTyped.
 */
#include "sets/LVSetEditRules.h"

#include "platform/money.h"
#include "sets/LVSetModel.h"
#include "sets/LVSetTexts.h"

namespace LVSetEditRules {

QString notFilled()
{
    return QStringLiteral("未填写");
}

QString notChosen()
{
    return QStringLiteral("未选择");
}

QString validateNewSet(const LVSetModel &model, const ShownTexts &shown)
{
    if (model.cover_url().isEmpty())
        return QStringLiteral("封面照片不能为空");
    if (model.name().isEmpty())
        return QStringLiteral("套系名称不能为空");
    if (shown.category.isEmpty() || shown.category == notChosen())
        return QStringLiteral("请选择分类");
    // Amounts are in cents, so anything under 100 is less than one yuan: a price of 50 cents is
    // refused here just as 0 is.
    if (model.price() < 100)
        return QStringLiteral("套系价格不能为0");
    if (model.deposit() < 100)
        return QStringLiteral("定金价格不能为0");
    // A deposit equal to the price passes.
    if (model.deposit() > model.price())
        return QStringLiteral("定金不能大于价格");
    // The duration is judged by its row's placeholder text rather than by work_time, because 0 is
    // a valid duration index.
    if (shown.duration == notFilled())
        return QStringLiteral("请选择拍摄时长");
    if (shown.originals == notFilled())
        return QStringLiteral("请输入原片数量");
    // Once the row holds a number, a typed 0 still fails here.
    if (model.photo_num() < 1)
        return QStringLiteral("原片数量不能少于1张");
    if (shown.retouched == notFilled())
        return QStringLiteral("请输入精修片数量");
    if (model.modify_num() < 1)
        return QStringLiteral("精修片数量不能少于1张");
    // Equal counts pass; only more retouched than original photos is refused.
    if (model.modify_num() > model.photo_num())
        return QStringLiteral("精修片数量不能大于原片数量");
    return QString();
}

OrderedBody saveBody(const LVSetModel &model)
{
    // Whole yuan as an integer; cents as the decimal number they make, whose shortest text is the amount as written.
    auto yuan = [](qint64 cents) {
        // For example, 328000 cents go out as the integer 3280, and 328050 cents go out as the
        // double 3280.5.
        return cents % 100 == 0 ? QJsonValue(cents / 100) : QJsonValue(double(cents) / 100.0);
    };
    OrderedBody body;
    if (!model.cover_url().isEmpty())
        body.append({QStringLiteral("cover_url"), model.cover_url()});
    if (!model.name().isEmpty())
        body.append({QStringLiteral("name"), model.name()});
    body.append({QStringLiteral("category_id"), model.category_id()});
    body.append({QStringLiteral("cid"), model.cid()});
    body.append({QStringLiteral("price"), yuan(model.price())});
    body.append({QStringLiteral("deposit"), yuan(model.deposit())});
    body.append({QStringLiteral("refund_type"), model.refund_type()});
    body.append({QStringLiteral("work_time"), model.work_time()});
    body.append({QStringLiteral("photo_num"), model.photo_num()});
    body.append({QStringLiteral("give_type"), model.give_type()});
    body.append({QStringLiteral("modify_num"), model.modify_num()});
    body.append({QStringLiteral("dress_num"), model.dress_num()});
    body.append({QStringLiteral("is_makeup"), model.is_makeup()});
    body.append({QStringLiteral("album_num"), model.album_num()});
    // An empty description is sent as the default reminder text, so the key is always present.
    body.append({QStringLiteral("description"),
                 model.desc().isEmpty() ? LVSetTexts::defaultReminder() : model.desc()});
    body.append({QStringLiteral("show_type"), model.show_type()});
    // A sequence of 0 or below is sent as 1.
    body.append({QStringLiteral("sequence"), model.sequence() >= 1 ? model.sequence() : qint64(1)});
    body.append({QStringLiteral("other_product"),
                 model.other_product().isEmpty() ? QStringLiteral("无") : model.other_product()});
    return body;
}

QJsonObject toObject(const OrderedBody &body)
{
    QJsonObject object;
    // QJsonObject keeps one value per key in its own key order. A repeated key therefore keeps its
    // last value, and the body's order is lost, which is why the list is the order-keeping form.
    for (const auto &[key, value] : body)
        object.insert(key, value);
    return object;
}

namespace {

// The digits at the start of text, after spaces and a sign, held at maximumTyped; fits says whether they were not.
qint64 scanLeadingInteger(const QString &text, bool *fits)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    // Only one sign is taken. A "-" makes the result negative and a "+" is dropped, while a second
    // sign ends the scan with 0.
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The first character outside ASCII 0..9 ends the number: "12.5" reads 12 and "abc" reads
        // 0.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        value = value * 10 + (c.unicode() - '0');
        // This is checked after every digit. The value is at most maximumTyped before being
        // multiplied by 10, so it stays far inside qint64. A 13-digit text stops here with
        // maximumTyped.
        if (value > maximumTyped) {
            value = maximumTyped;
            if (fits)
                *fits = false;
            break;
        }
    }
    // A number that was held at the cap keeps its sign, so "-" followed by 13 digits gives
    // -maximumTyped.
    return negative ? -value : value;
}

} // namespace

qint64 leadingInteger(const QString &text)
{
    return scanLeadingInteger(text, nullptr);
}

bool leadingIntegerFits(const QString &text)
{
    // This starts true, and only the scanner clears it, when it holds the value at the cap.
    bool fits = true;
    scanLeadingInteger(text, &fits);
    return fits;
}

qint64 centsOfAmount(const QString &text)
{
    const Money::Typed typed = Money::parseTyped(text);
    // If parseTyped reports an error, the leading integer is taken as whole yuan: "12.345" gives
    // 1200 cents.
    return typed.error == Money::TypedError::None ? typed.cents : leadingInteger(text) * 100;
}

} // namespace LVSetEditRules
