#pragma once

#include "platform/modelmapper.h"

#include <QDate>
#include <QJsonArray>
#include <QList>
#include <QString>

// One order booked on a schedule day.
struct CalendarOrderInfoModel
{
    QString execute_time; // "yyyy-MM-dd'T'HH:mm:ss.SSSZ"; "00:00" of it means no time of day
    QString customer_name;
    QString avatar_url;
    QString serial_num;
    quint64 ID = 0;
    qint64 state = 0; // 3000 and 3001 still wait for a confirmation; any other holds a place

    static const ModelMapper::Fields<CalendarOrderInfoModel> &modelFields();
};

// What a day of the calendar shows for its bookings.
enum DayBookingState : qint64 {
    DayBookingStateAwaiting = 1,  // bookings that wait for the photographer's confirmation
    DayBookingStateConfirmed = 2, // confirmed bookings and free places
    DayBookingStateFull = 3,      // no place left
};

// One day of the photographer's schedule as the server lists it: an open day, with its daily limit and bookings.
struct CalendarDateModel
{
    qint64 ID = 0;
    QString schedule_date; // "yyyy-MM-dd'T'HH:mm:ss.SSSZ"
    qint64 open_count = 0;
    qint64 confirm_count = 0;
    QJsonArray order_id; // kept as the server sends it
    qint64 schedule_state = 0;
    QList<CalendarOrderInfoModel> orders;

    static const ModelMapper::Fields<CalendarDateModel> &modelFields();

    // The records of a schedule-list reply's "datas", in the server's order; none when it is not a list.
    static QList<CalendarDateModel> listFromDatas(const QJsonValue &datas);
    // The pattern of "schedule_date" and "execute_time".
    static QString dateFormat() { return QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.SSSZ"); }
    // A record the phone makes up for a day the server does not list: a closed day.
    static CalendarDateModel emptyRecordForDay(const QDate &day);

    // The calendar day of schedule_date, in the server's zone whatever the phone's; null when it does not read.
    QDate day() const;
    // Booked: awaiting, confirmed or full.
    bool isBooked() const { return schedule_state >= DayBookingStateAwaiting && schedule_state <= DayBookingStateFull; }
};

// The calendar's day lists for the days from first to last: days the schedule does not list are closed, booked days
// are awaiting or confirmed (full days count as confirmed). Records whose day does not read are left out.
struct ScheduleCalendarDays
{
    QList<QDate> closed;
    QList<QDate> confirmed;
    QList<QDate> unconfirmed;

    static ScheduleCalendarDays fromRecords(const QList<CalendarDateModel> &records, const QDate &first,
                                            const QDate &last);
};
