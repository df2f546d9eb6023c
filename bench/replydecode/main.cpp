// Reply-decoding benchmark: a 500-order list reply, decoded and mapped the way screens hold it.
//
// Builds a deterministic order-list reply {"status":"success","datas":[...500 orders...]} with Chinese
// texts (about 365 KB) and times, per call:
//   app   QORHTTPSessionManager::decodeReply, the "status" check, and "datas" mapped by the model mapper to a
//         QList of order models (texts, integers, money in cents, a list of photo URLs, a nested customer model
//         and a dotted path into it), as a screen holds the orders;
//   bare  QJsonDocument::fromJson of the same bytes.
// and a second reply of 500 orders in the server's order-record form (nested "wxCustomer", "customer" and
// "photographer" objects, money in yuan), mapped into LVOrderManagementModel records as the order screens hold them
// ("orders"), against the bare parse of those bytes; its ratio of medians is printed with its goal.
// After a warm-up, the two paths alternate for N iterations; the report gives median and minimum
// of each in microseconds, the ratios of the medians and of the minimums, and a checksum of the mapped ids.
//
//   bench_replydecode [--iterations N] [--warmup N] [--orders N] [--dump]
//
// --dump writes the reply body to standard output and exits.

#include "common/benchstats.h"
#include "api/QORHTTPSessionManager.h"
#include "orders/LVOrderManagementModel.h"
#include "platform/modelmapper.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// ---- Deterministic generator ------------------------------------------------------------------

// splitmix64: the same sequence on every platform and standard library.
class Random
{
public:
    // The seed is the whole state, so two generators with the same seed give the same values in
    // the same order.
    explicit Random(std::uint64_t seed) : m_state(seed) {}

    // Each call advances the state by a fixed odd increment. It then scrambles a copy with two
    // xor-shift-multiply rounds and a final xor-shift, so the output depends only on the seed and
    // the number of calls.
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [lo, hi].
    int between(int lo, int hi) { return lo + int(next() % std::uint64_t(hi - lo + 1)); }
    // Takes a real array by reference, so N is its length. The index is the next value modulo N,
    // so every entry can come up.
    template <typename T, std::size_t N>
    const T &pick(const T (&items)[N]) { return items[next() % N]; }

private:
    // Advanced only by next; between and pick both draw through it.
    std::uint64_t m_state;
};

// Name parts, read only through pick. A customer's name is one surname followed by one given name.
const char *const kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周",
                                 "徐", "孙", "马", "朱", "胡", "郭", "何", "林", "罗", "高"};
const char *const kGivenNames[] = {"伟", "芳", "娜", "秀英", "敏", "静", "丽", "强", "磊", "洋",
                                   "艳", "勇", "军", "杰", "娟", "涛", "明", "超", "秀兰", "霞",
                                   "婷婷", "晓燕", "子涵", "雨欣", "浩然", "思琪", "欣怡", "梓萱"};
const char *const kSetNames[] = {"唯美婚纱套系", "森系外景婚纱照", "韩式简约写真", "儿童成长纪念套餐",
                                 "全家福温馨套系", "孕妇写真尊享版", "古风汉服写真", "旅拍三亚海景套系",
                                 "毕业季闺蜜照", "情侣街拍轻奢版", "新生儿满月照", "证件形象照精修",
                                 "婚礼跟拍全天", "婚礼双机位摄像", "商务形象照套餐", "复古胶片风写真"};
const char *const kCities[] = {"北京市朝阳区", "上海市浦东新区", "广州市天河区", "深圳市南山区",
                               "杭州市西湖区", "成都市锦江区", "南京市鼓楼区", "武汉市洪山区",
                               "西安市雁塔区", "重庆市渝中区", "苏州市姑苏区", "厦门市思明区"};
const char *const kStreets[] = {"建国路", "人民路", "解放大道", "中山路", "长江路", "和平街",
                                "文化路", "新华街", "滨江大道", "青年路", "光明路", "花园路"};
const char *const kPlaces[] = {"阳光花园", "锦绣小区", "银河大厦", "万象城", "绿地中心", "碧桂园",
                               "恒大名都", "华府公寓", "金色家园", "东方明珠苑"};
// Remark fragments; a remark is a few of them joined until it is 20..60 characters long.
const char *const kRemarkParts[] = {"客户希望拍摄时间安排在上午", "需要准备两套服装", "请提前半小时到达拍摄地点",
                                    "新娘对妆容有特别要求", "预计当天会有家人陪同", "希望多拍一些自然光下的照片",
                                    "底片需要全部送给客户", "精修照片二十张", "如遇下雨改为室内拍摄",
                                    "宝宝比较怕生请耐心引导", "相册选择加厚款", "已电话确认拍摄细节",
                                    "尾款拍摄当天结清", "需要开具发票", "客户指定使用胶片风格后期",
                                    "场地费用由客户承担", "请带上反光板和柔光箱", "拍摄结束后一周内交付初稿"};
// One of these 21 codes is drawn uniformly for each order.
const int kStates[] = {3000, 3001, 3002, 3003, 3004, 3005, 3006, 3007, 3008, 3009,
                       3010, 3011, 3012, 3013, 3101, 3102, 3201, 3202, 3203, 3301, 3302};

// Joins random fragments with commas until the text reaches a target length of 21..60. It then
// cuts the text one short of the target, drops a trailing comma and ends it with a full stop. A
// target of 30 keeps 29 characters plus the stop, 30 in all. If the 29th character is a comma, it
// goes and 29 remain.
QString remarkText(Random &random)
{
    // 20..60 characters with the final full stop.
    const int target = random.between(21, 60);
    QString text;
    // Fragments are added whole, so the loop usually overshoots the target, and the truncate below
    // trims the text back.
    while (text.size() < target) {
        if (!text.isEmpty())
            text += QStringLiteral("，");
        text += QString::fromUtf8(random.pick(kRemarkParts));
    }
    text.truncate(target - 1);
    if (text.endsWith(QStringLiteral("，")))
        text.chop(1);
    text += QStringLiteral("。");
    return text;
}

// A picture URL for each order and index. The random part is below 0xFFFFFFFF, so it always fits
// the 8 hex digits it is padded to.
QString imageUrl(Random &random, int orderId, int index)
{
    return QStringLiteral("https://img.lumvane.com/orders/%1/%2_%3.jpg")
        .arg(orderId)
        .arg(random.next() % 0xFFFFFFFFull, 8, 16, QLatin1Char('0'))
        .arg(index);
}

// Every field draws from the one generator in the order written. Reordering, adding or removing a
// draw here changes this order and all later ones, and with them the reply bytes and the checksum.
QJsonObject makeOrder(Random &random, int index)
{
    // Each index owns a block of 7 ids, so ids rise with the index and never repeat. Index 3, for
    // example, gets one of 100021..100027.
    const int id = 100000 + index * 7 + random.between(0, 6);
    const QString name = QString::fromUtf8(random.pick(kSurnames)) + QString::fromUtf8(random.pick(kGivenNames));
    // Whole hundreds from 800 to 20000, one less half the time, such as 4500 or 4499. The deposit
    // below divides this integer by 500 and multiplies by 100, so 4499 gives 800.
    const int price = random.between(8, 200) * 100 - (random.between(0, 1) ? 1 : 0);
    const QDate shootDate = QDate(2023, 1, 1).addDays(random.between(0, 540));
    // The order is created 3..90 days before the shoot, at a random second and millisecond of that
    // day in UTC. It is written with milliseconds and a trailing Z.
    const QDateTime createdAt = QDateTime(shootDate.addDays(-random.between(3, 90)), QTime(0, 0), QTimeZone::utc())
                                    .addSecs(random.between(0, 86399))
                                    .addMSecs(random.between(0, 999));

    // Each order gets two to five picture URLs, indexed from 0.
    QJsonArray photos;
    const int photoCount = random.between(2, 5);
    for (int p = 0; p < photoCount; ++p)
        photos.append(imageUrl(random, id, p));

    // The customer's id also forms the avatar URL, so the two agree.
    const int customerId = 50000 + random.between(0, 9999);
    const QJsonObject customer{
        {QStringLiteral("id"), customerId},
        {QStringLiteral("name"), name},
        {QStringLiteral("avatar_url"),
         QStringLiteral("https://img.lumvane.com/avatar/%1.png").arg(customerId)},
    };

    // customer_name repeats the nested customer's name. order_no joins the creation time to the
    // id's last four digits, zero padded.
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("order_no"),
         QStringLiteral("LV%1%2").arg(createdAt.toString(QStringLiteral("yyyyMMddHHmmss"))).arg(id % 10000, 4, 10,
                                                                                                 QLatin1Char('0'))},
        {QStringLiteral("state"), random.pick(kStates)},
        {QStringLiteral("customer_name"), name},
        {QStringLiteral("customer_phone"), QStringLiteral("1%1%2")
                                               .arg(random.between(30, 89))
                                               .arg(random.next() % 100000000ull, 8, 10, QLatin1Char('0'))},
        {QStringLiteral("set_name"), QString::fromUtf8(random.pick(kSetNames))},
        {QStringLiteral("price"), price},
        {QStringLiteral("deposit"), (price / 500) * 100},
        {QStringLiteral("shoot_date"), shootDate.toString(QStringLiteral("yyyy-MM-dd"))},
        {QStringLiteral("createdAt"), createdAt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z')},
        {QStringLiteral("address"), QString::fromUtf8(random.pick(kCities)) + QString::fromUtf8(random.pick(kStreets))
                                        + QString::number(random.between(1, 999)) + QStringLiteral("号")
                                        + QString::fromUtf8(random.pick(kPlaces))
                                        + QStringLiteral("%1栋%2室").arg(random.between(1, 30)).arg(random.between(101, 2808))},
        {QStringLiteral("remark"), remarkText(random)},
        {QStringLiteral("photos"), photos},
        {QStringLiteral("customer"), customer},
    };
}

QByteArray makeReply(int orders)
{
    // A fixed seed, so for a given order count the reply is the same byte for byte on every run.
    Random random(0x4C554D56414E45ull);
    QJsonArray datas;
    for (int i = 0; i < orders; ++i)
        datas.append(makeOrder(random, i));
    const QJsonObject reply{{QStringLiteral("status"), QStringLiteral("success")}, {QStringLiteral("datas"), datas}};
    // The compact form is the exact bytes both timed paths are given.
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

// An order as the server's order list sends it.
QJsonObject makeOrderRecord(Random &random, int index)
{
    // Ids here are 200000 plus the index, one per order.
    const int id = 200000 + index;
    const QString name = QString::fromUtf8(random.pick(kSurnames)) + QString::fromUtf8(random.pick(kGivenNames));
    const QDate shootDate = QDate(2023, 1, 1).addDays(random.between(0, 540));
    // Shoot times fall on the hour or the half hour, in UTC.
    const QDateTime shoot(shootDate, QTime(random.between(0, 23), random.between(0, 1) * 30), QTimeZone::utc());
    // The order is created 3..90 days, plus up to one more day, before the shoot.
    const QDateTime createdAt = shoot.addDays(-random.between(3, 90)).addSecs(-random.between(0, 86399));
    // Times carry a literal +0000 offset, which matches their UTC zone.
    const auto timeText = [](const QDateTime &t) { return t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz+0000")); };
    const int customerId = 50000 + random.between(0, 9999);
    // Whole hundreds, or half a unit below them, such as 4500 or 4499.5, sent as a JSON number.
    // The deposit is a text with two decimals: 4499.5 gives int(8.999) = 8, and so "800.00".
    const double price = random.between(8, 200) * 100 - (random.between(0, 1) ? 0.5 : 0);
    QJsonObject record{
        {QStringLiteral("id"), id},
        {QStringLiteral("serial_num"), QStringLiteral("LV%1").arg(id, 10, 10, QLatin1Char('0'))},
        {QStringLiteral("extract_code"), QString::number(100000 + random.between(0, 899999))},
        {QStringLiteral("user_id"), 10001},
        {QStringLiteral("state"), random.pick(kStates)},
        {QStringLiteral("schedule_order_state"), random.between(0, 2)},
        {QStringLiteral("create_time"), timeText(createdAt)},
        {QStringLiteral("execute_time"), timeText(shoot)},
        {QStringLiteral("execute_address"), QString::fromUtf8(random.pick(kCities)) + QString::fromUtf8(random.pick(kStreets))
                                                + QString::number(random.between(1, 999)) + QStringLiteral("号")},
        {QStringLiteral("execute_remarks"), remarkText(random)},
        {QStringLiteral("series_name"), QString::fromUtf8(random.pick(kSetNames))},
        {QStringLiteral("series_cover_url"), imageUrl(random, id, 0)},
        {QStringLiteral("price"), price},
        {QStringLiteral("deposit"), QString::number(int(price / 500) * 100) + QStringLiteral(".00")},
        {QStringLiteral("cancel_reason"), QString()},
        {QStringLiteral("work_id"), random.between(0, 1) ? random.between(1000, 9999) : 0},
        {QStringLiteral("customer_evaluate"), QString()},
        {QStringLiteral("has_remind"), random.between(0, 1) == 1},
        {QStringLiteral("customer"), QJsonObject{
             {QStringLiteral("name"), name},
             {QStringLiteral("phone"), QStringLiteral("1%1%2").arg(random.between(30, 89))
                                           .arg(random.next() % 100000000ull, 8, 10, QLatin1Char('0'))},
             {QStringLiteral("delivery_address"), QString::fromUtf8(random.pick(kCities)) + QString::fromUtf8(random.pick(kPlaces))},
             {QStringLiteral("location"), QString::fromUtf8(random.pick(kCities))},
         }},
        {QStringLiteral("photographer"), QJsonObject{
             {QStringLiteral("user_name"), QStringLiteral("林小满")},
             {QStringLiteral("avatar_url"), QStringLiteral("https://img.lumvane.com/avatar/10001.png")},
         }},
    };
    // A few orders have no customer profile yet.
    if (random.between(0, 9) == 0) {
        // The key stays present with a JSON null, so the mapper meets an explicit null rather than
        // a missing key.
        record.insert(QStringLiteral("wxCustomer"), QJsonValue::Null);
    } else {
        record.insert(QStringLiteral("wxCustomer"), QJsonObject{
            {QStringLiteral("nickname"), name},
            {QStringLiteral("avatar_url"), QStringLiteral("https://img.lumvane.com/avatar/%1.png").arg(customerId)},
            {QStringLiteral("country"), QStringLiteral("中国")},
            {QStringLiteral("province"), QStringLiteral("浙江省")},
            {QStringLiteral("city"), QStringLiteral("杭州市")},
        });
    }
    return record;
}

QByteArray makeOrderRecordReply(int orders)
{
    // This reply has a seed of its own, so it does not depend on how many values the first reply
    // drew.
    Random random(0x4F52444552ull);
    QJsonArray datas;
    for (int i = 0; i < orders; ++i)
        datas.append(makeOrderRecord(random, i));
    const QJsonObject reply{{QStringLiteral("status"), QStringLiteral("success")}, {QStringLiteral("datas"), datas}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

// ---- The models the orders are mapped onto ----------------------------------------------------

struct BenchCustomer
{
    qint64 ID = 0;
    QString name;
    QString avatar_url;

    // The table is built once, on the first call, as a function-local static. Each entry pairs a
    // JSON key with the member it fills.
    static const ModelMapper::Fields<BenchCustomer> &modelFields()
    {
        using M = BenchCustomer;
        static const ModelMapper::Fields<M> fields{
            {"id", &M::ID},
            {"name", &M::name},
            {"avatar_url", &M::avatar_url},
        };
        return fields;
    }
};

struct BenchOrder
{
    qint64 ID = 0;
    QString order_no;
    qint64 state = 0;
    QString customer_name;
    QString customer_phone;
    QString set_name;
    qint64 price = 0;     // cents
    qint64 deposit = 0;   // cents
    QString shoot_date;
    QString createdAt;
    QString address;
    QString remark;
    QStringList photos;
    BenchCustomer customer;
    QString customerAvatar;   // "customer.avatar_url"

    static const ModelMapper::Fields<BenchOrder> &modelFields()
    {
        using M = BenchOrder;
        // Money is set only on price and deposit. "customer" fills the nested BenchCustomer, whose
        // own modelFields lists the nested keys. "customer.avatar_url" reads one of those keys
        // again into a flat member.
        static const ModelMapper::Fields<M> fields{
            {"id", &M::ID},
            {"order_no", &M::order_no},
            {"state", &M::state},
            {"customer_name", &M::customer_name},
            {"customer_phone", &M::customer_phone},
            {"set_name", &M::set_name},
            {"price", &M::price, ModelMapper::Money},
            {"deposit", &M::deposit, ModelMapper::Money},
            {"shoot_date", &M::shoot_date},
            {"createdAt", &M::createdAt},
            {"address", &M::address},
            {"remark", &M::remark},
            {"photos", &M::photos},
            {"customer", &M::customer},
            {"customer.avatar_url", &M::customerAvatar},
        };
        return fields;
    }
};

// ---- The two paths ----------------------------------------------------------------------------

// Decoded and mapped as a screen holds the records; returns the sum of the ids (0 when the reply fails).
qint64 appPath(const QByteArray &bytes, qsizetype *count)
{
    // A missing reply, or any status other than "success", gives 0 and leaves count as it was.
    const std::optional<QJsonValue> reply = QORHTTPSessionManager::decodeReply(bytes);
    if (!reply || reply->toObject().value(QStringLiteral("status")).toString() != QStringLiteral("success"))
        return 0;
    // The whole "datas" array is mapped in one call. The timed work includes this mapping and the
    // id sum below.
    const QList<BenchOrder> orders = ModelMapper::mapList<BenchOrder>(reply->toObject().value(QStringLiteral("datas")));

    // Summing the ids makes the mapped list used. Because the ids are distinct, a lost or doubled
    // order changes the sum.
    qint64 sum = 0;
    for (const BenchOrder &order : orders)
        sum += order.ID;
    *count = orders.size();
    return sum;
}

// The order list as the order screens read it: the reply mapped into LVOrderManagementModel records.
qint64 orderRecordPath(const QByteArray &bytes, qsizetype *count)
{
    // Same checks as appPath. Here each record adds its id and its price, so the sum also moves if
    // prices are mapped differently.
    const std::optional<QJsonValue> reply = QORHTTPSessionManager::decodeReply(bytes);
    if (!reply || reply->toObject().value(QStringLiteral("status")).toString() != QStringLiteral("success"))
        return 0;
    const QList<LVOrderManagementModel> orders =
        ModelMapper::mapList<LVOrderManagementModel>(reply->toObject().value(QStringLiteral("datas")));
    qint64 sum = 0;
    for (const LVOrderManagementModel &order : orders)
        sum += order.ID + order.price;
    *count = orders.size();
    return sum;
}

// Parses only and returns 1 for a top-level object, so summing the results counts the parses that
// succeeded.
qint64 barePath(const QByteArray &bytes)
{
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    return doc.isObject() ? 1 : 0;
}

// ---- Report -----------------------------------------------------------------------------------

using BenchStats::Stats;
using BenchStats::summarise;


} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Help is answered before any reply is built.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::printf("bench_replydecode [--iterations N] [--warmup N] [--orders N] [--dump]\n");
        return 0;
    }
    // An option below its minimum, or not a number, falls back to its default with a note on
    // stderr. The minimums are 1 iteration, 0 warm-up rounds and 1 order.
    const int iterations = BenchStats::intOption("bench_replydecode", args, QStringLiteral("--iterations"), 200, 1);
    const int warmup = BenchStats::intOption("bench_replydecode", args, QStringLiteral("--warmup"), 10, 0);
    const int orders = BenchStats::intOption("bench_replydecode", args, QStringLiteral("--orders"), 500, 1);

    // The reply is built before --dump is checked, so a dump writes exactly the bytes that would
    // be timed.
    const QByteArray bytes = makeReply(orders);
    if (args.contains(QStringLiteral("--dump"))) {
        std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
        std::fputc('\n', stdout);
        return 0;
    }
    std::printf("reply: %d orders, %lld bytes (%.1f KiB)\n", orders, static_cast<long long>(bytes.size()),
                double(bytes.size()) / 1024.0);

    qint64 checksum = 0;
    qint64 bareChecksum = 0;
    qsizetype mapped = 0;
    // Untimed rounds whose results are dropped, so the first timed calls do not pay one-time
    // costs.
    for (int i = 0; i < warmup; ++i) {
        appPath(bytes, &mapped);
        barePath(bytes);
    }

    std::vector<qint64> appNanos;
    std::vector<qint64> bareNanos;
    // Reserved up front so the vectors never reallocate during the timed loop.
    appNanos.reserve(iterations);
    bareNanos.reserve(iterations);
    QElapsedTimer timer;
    for (int i = 0; i < iterations; ++i) {
        // Alternate which path goes first so neither always runs on a warmer cache.
        const bool appFirst = i % 2 == 0;
        for (int pass = 0; pass < 2; ++pass) {
            // Even iterations run the app path first and the bare one second; odd iterations run
            // them the other way round. For i = 0, pass 0 matches appFirst being true, so the app
            // path runs first.
            if ((pass == 0) == appFirst) {
                timer.start();
                // Each call adds the same id sum, so the final checksum is iterations times that
                // sum.
                checksum += appPath(bytes, &mapped);
                appNanos.push_back(timer.nsecsElapsed());
            } else {
                timer.start();
                bareChecksum += barePath(bytes);
                bareNanos.push_back(timer.nsecsElapsed());
            }
        }
    }

    // For an even count, the median averages the two middle timings.
    const Stats appStats = summarise(appNanos);
    const Stats bareStats = summarise(bareNanos);
    std::printf("iterations: %d (warm-up %d)\n", iterations, warmup);
    std::printf("%-50s median %10.1f us   min %10.1f us\n", "app  (decodeReply + status + mapped order models)",
                appStats.medianUs(), appStats.minUs());
    std::printf("%-50s median %10.1f us   min %10.1f us\n", "bare (QJsonDocument::fromJson)", bareStats.medianUs(),
                bareStats.minUs());
    std::printf("ratio of medians (app / bare): %.2f\n",
                bareStats.medianUs() > 0 ? appStats.medianUs() / bareStats.medianUs() : 0.0);
    // The minimums are the steadier figure on a busy machine.
    std::printf("ratio of minimums (app / bare): %.2f\n", bareStats.minUs() > 0 ? appStats.minUs() / bareStats.minUs() : 0.0);
    // bareChecksum equals the iteration count when every bare parse gave an object. mapped shows
    // the count from the last call.
    std::printf("checksum: %lld (records mapped per call: %lld, bare objects: %lld)\n",
                static_cast<long long>(checksum), static_cast<long long>(mapped),
                static_cast<long long>(bareChecksum));

    // The order list in the server's record form, mapped into the order screens' records.
    const QByteArray recordBytes = makeOrderRecordReply(orders);
    std::printf("\norder records: %d orders, %lld bytes (%.1f KiB)\n", orders,
                static_cast<long long>(recordBytes.size()), double(recordBytes.size()) / 1024.0);
    // Set by each successful orderRecordPath call, so it stays 0 only if every call failed.
    qsizetype records = 0;
    qint64 recordChecksum = 0;
    // The second reply gets a warm-up of its own, since both its bytes and its model differ from
    // the first.
    for (int i = 0; i < warmup; ++i) {
        orderRecordPath(recordBytes, &records);
        barePath(recordBytes);
    }
    std::vector<qint64> recordNanos;
    std::vector<qint64> recordBareNanos;
    recordNanos.reserve(iterations);
    recordBareNanos.reserve(iterations);
    for (int i = 0; i < iterations; ++i) {
        // Alternates the order of the two paths as the first loop does.
        const bool mappedFirst = i % 2 == 0;
        for (int pass = 0; pass < 2; ++pass) {
            if ((pass == 0) == mappedFirst) {
                timer.start();
                recordChecksum += orderRecordPath(recordBytes, &records);
                recordNanos.push_back(timer.nsecsElapsed());
            } else {
                timer.start();
                // Here the bare result is timed but added to no checksum.
                barePath(recordBytes);
                recordBareNanos.push_back(timer.nsecsElapsed());
            }
        }
    }
    const Stats recordStats = summarise(recordNanos);
    const Stats recordBareStats = summarise(recordBareNanos);
    std::printf("%-50s median %10.1f us   min %10.1f us\n", "orders (decodeReply + LVOrderManagementModel)",
                recordStats.medianUs(), recordStats.minUs());
    std::printf("%-50s median %10.1f us   min %10.1f us\n", "bare   (QJsonDocument::fromJson)",
                recordBareStats.medianUs(), recordBareStats.minUs());
    // The goal is only printed: main returns 0 whatever the ratio.
    std::printf("orders ratio of medians (orders / bare): %.2f   goal ≤ 1.5\n",
                recordBareStats.medianUs() > 0 ? recordStats.medianUs() / recordBareStats.medianUs() : 0.0);
    std::printf("orders ratio of minimums (orders / bare): %.2f   goal ≤ 1.5\n",
                recordBareStats.minUs() > 0 ? recordStats.minUs() / recordBareStats.minUs() : 0.0);
    std::printf("orders checksum: %lld (records mapped per call: %lld)\n", static_cast<long long>(recordChecksum),
                static_cast<long long>(records));
    return 0;
}
