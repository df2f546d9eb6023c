// Calendar derivation benchmark: the schedule of a year as the stand-in serves it, fetched once before timing. Each
// round maps the reply's records, builds the calendar's day lists and their sets, and derives the 12 month pages of
// 42 cells each through the per-cell state function the calendar fills its cells with. Beside it, in the same run and
// alternating with it, a bare loop over the same days (their day numbers summed). Prints the median of each in
// microseconds and the ratio.
//
//   bench_calendar [--runs N]

#include "schedule/CalendarDateModel.h"
#include "schedule/calendar/QDCalendar.h"
#include "schedule/calendar/QDCalendarPageModel.h"
#include "standinserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The stand-in's demo photographer.
const QByteArray kDemoToken = "3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01";

QJsonValue fetchSchedule(StandinServer &server, const QDate &first, const QDate &last)
{
    QNetworkAccessManager network;
    QNetworkRequest request(server.baseUrl().resolved(QUrl(QStringLiteral("api/p/user/schedule/list"))));
    request.setRawHeader("X-auth-token", kDemoToken);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    const QJsonObject body{
        {QStringLiteral("date"), QString()},
        {QStringLiteral("start"), QString::number(QDCalendar::startOfDay(first).toMSecsSinceEpoch())},
        {QStringLiteral("end"), QString::number(QDCalendar::startOfDay(last).toMSecsSinceEpoch())},
    };
    QNetworkReply *reply = network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QJsonObject envelope = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return envelope.value(QStringLiteral("datas"));
}

qint64 median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int runs = 200;
    const QStringList args = app.arguments();
    if (const qsizetype i = args.indexOf(QStringLiteral("--runs")); i >= 0 && i + 1 < args.size())
        runs = qMax(1, args.at(i + 1).toInt());

    StandinServer server;
    if (!server.start()) {
        std::fprintf(stderr, "bench_calendar: the stand-in does not start\n");
        return 1;
    }
    const QDate first = QDCalendar::dayOf(QDateTime::currentDateTime());
    const QDate last = first.addDays(364);
    const QJsonValue datas = fetchSchedule(server, first, last);

    QDCalendarPageModel pages;
    pages.minimumDate = first;
    pages.maximumDate = last;
    pages.floating = true;
    pages.horizontal = false;

    // The same days as the derivation visits: 12 pages of 42 cells.
    std::vector<QDate> days;
    for (int section = 0; section < 12; ++section)
        for (int item = 0; item < 42; ++item)
            days.push_back(pages.dateForIndexPath(IndexPath(section, item)));

    std::vector<qint64> derived, bare;
    qint64 sink = 0;
    QElapsedTimer timer;
    for (int run = 0; run < runs; ++run) {
        timer.start();
        const QList<CalendarDateModel> records = CalendarDateModel::listFromDatas(datas);
        const ScheduleCalendarDays lists = ScheduleCalendarDays::fromRecords(records, first, last);
        QDCalendarBookingDays booking;
        booking.closed = QDCalendarDaySet(lists.closed);
        booking.confirmed = QDCalendarDaySet(lists.confirmed);
        booking.unconfirmed = QDCalendarDaySet(lists.unconfirmed);
        for (int section = 0; section < 12; ++section)
            for (int item = 0; item < 42; ++item) {
                const QDCalendarDayState s = QDCalendarDayState::forItem(pages, booking, IndexPath(section, item), false);
                sink += s.dateIsPlaceholder + s.dateIsconfirm + s.dateIsUnconfirmed + s.dateIsClose;
            }
        derived.push_back(timer.nsecsElapsed());

        timer.start();
        for (const QDate &day : days)
            sink += day.day();
        bare.push_back(timer.nsecsElapsed());
    }

    const qint64 d = median(derived);
    const qint64 b = qMax<qint64>(1, median(bare));
    std::printf("schedule records: %lld\n", static_cast<long long>(datas.toArray().size()));
    std::printf("map + sets + 504 cells: median %.1f us\n", d / 1000.0);
    std::printf("bare loop over the days: median %.2f us\n", b / 1000.0);
    std::printf("ratio: %.1f\n", double(d) / double(b));
    std::printf("(checksum %lld)\n", static_cast<long long>(sink));
    return 0;
}
