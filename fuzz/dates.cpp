// The date helpers: the server's date text cut into pieces, dates read in a date pattern of the input's choosing
// (or the server's), how long ago a date was, its time stamp, and the cloud object key made from a time.
#include "fuzzapp.h"

#include "frame/LVGlobalHelper.h"

#include <QRegularExpression>
#include <chrono>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

QString text(FuzzedDataProvider &input)
{
    return QString::fromStdString(input.ConsumeRandomLengthString(200));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApp::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QStringList patterns{QString(), QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.SSSZ"),
                                      QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy-MM-dd"),
                                      QStringLiteral("yy/M/d h:mm a"), QStringLiteral("MM月dd日 HH:mm")};
    static const QRegularExpression stamp(QStringLiteral("^-?[0-9]+$"));
    FuzzedDataProvider input(data, size);

    const QString pattern = input.ConsumeBool() ? patterns.value(input.ConsumeIntegralInRange<int>(0, 5)) : text(input);
    const QString dateText = text(input);
    const qint64 nowMs = input.ConsumeIntegralInRange<qint64>(-62135596800000, 253402300799000);   // years 1 .. 9999
    const qint64 ageMs = input.ConsumeIntegralInRange<qint64>(-(qint64(1) << 45), qint64(1) << 45);

    LVGlobalHelper::dateWithServiesFormatte(dateText);
    const QDateTime date = LVGlobalHelper::dateWithString(dateText, pattern);
    if (LVGlobalHelper::compareCurrentTime(date).isEmpty())
        FuzzApp::fail("no age for a read date");
    if (!stamp.match(LVGlobalHelper::dateToTimeStamp(date)).hasMatch())
        FuzzApp::fail("a time stamp that is no whole number");

    // Ages of dates around an arbitrary now.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(nowMs, Qt::UTC);
    if (LVGlobalHelper::compareCurrentTime(now.addMSecs(-ageMs)).isEmpty())
        FuzzApp::fail("no age for a date");

    // The system clock counts nanoseconds in 64 bits: about 292 years either side of 1970.
    const qint64 keyMs = input.ConsumeIntegralInRange<qint64>(-9000000000000, 9000000000000);
    const auto time = std::chrono::system_clock::time_point(std::chrono::milliseconds(keyMs));
    LVGlobalHelper::generate7niuKey(time, input.ConsumeIntegral<qint64>());
    return 0;
}
