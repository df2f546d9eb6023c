#include "schedule/CalendarDateModel.h"

#include "platform/dateformatter.h"
#include "schedule/calendar/QDCalendar.h"

#include <QSet>

const ModelMapper::Fields<CalendarOrderInfoModel> &CalendarOrderInfoModel::modelFields()
{
    using M = CalendarOrderInfoModel;
    static const ModelMapper::Fields<M> fields{
        {"execute_time", &M::execute_time}, {"customer_name", &M::customer_name}, {"avatar_url", &M::avatar_url},
        {"serial_num", &M::serial_num},     {"id", &M::ID},                       {"state", &M::state},
    };
    return fields;
}

const ModelMapper::Fields<CalendarDateModel> &CalendarDateModel::modelFields()
{
    using M = CalendarDateModel;
    static const ModelMapper::Fields<M> fields{
        {"id", &M::ID},
        {"schedule_date", &M::schedule_date},
        {"open_count", &M::open_count},
        {"confirm_count", &M::confirm_count},
        {"order_id", &M::order_id},
        {"schedule_state", &M::schedule_state},
        {"orders", &M::orders},
    };
    return fields;
}

QList<CalendarDateModel> CalendarDateModel::listFromDatas(const QJsonValue &datas)
{
    if (!datas.isArray())
        return {};
    return ModelMapper::mapList<CalendarDateModel>(datas);
}

CalendarDateModel CalendarDateModel::emptyRecordForDay(const QDate &day)
{
    CalendarDateModel record;
    DateFormatter formatter;
    formatter.setTimeZone(QDCalendar::timeZone());
    formatter.setDateFormat(dateFormat());
    record.schedule_date = formatter.stringFromDate(QDCalendar::startOfDay(day));
    return record;
}

QDate CalendarDateModel::day() const
{
    if (schedule_date.isEmpty())
        return QDate();
    static thread_local DateFormatter formatter = [] {
        DateFormatter f;
        f.setTimeZone(QDCalendar::timeZone());
        f.setDateFormat(dateFormat());
        return f;
    }();
    // The text names its own instant; its day is the server's, wherever the phone is.
    return QDCalendar::dayOf(formatter.dateFromString(schedule_date));
}

ScheduleCalendarDays ScheduleCalendarDays::fromRecords(const QList<CalendarDateModel> &records, const QDate &first,
                                                       const QDate &last)
{
    ScheduleCalendarDays days;
    QSet<qint64> listed;
    listed.reserve(records.size());
    for (const CalendarDateModel &record : records) {
        const QDate day = record.day();
        if (!day.isValid())
            continue;
        listed.insert(day.toJulianDay());
        if (record.schedule_state == DayBookingStateAwaiting)
            days.unconfirmed.append(day);
        else if (record.schedule_state == DayBookingStateConfirmed || record.schedule_state == DayBookingStateFull)
            days.confirmed.append(day);
    }
    if (first.isValid() && last.isValid() && first.daysTo(last) < 100000)
        for (QDate day = first; day <= last; day = day.addDays(1))
            if (!listed.contains(day.toJulianDay()))
                days.closed.append(day);
    return days;
}
