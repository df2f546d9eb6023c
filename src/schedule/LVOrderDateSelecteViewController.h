#pragma once

#include "platform/viewcontroller.h"
#include "schedule/CalendarDateModel.h"
#include "schedule/calendar/QDCalendar.h"

#include <QAbstractButton>
#include <QJsonObject>
#include <QPointer>
#include <functional>
#include <optional>

class ActivityIndicatorView;

// The half-screen sheet in which an order form chooses the day of a shoot: the photographer's booking calendar
// from the server's today to 364 days later, where only open days with room left can be chosen. It loads the
// server's time and the schedule itself; the presenter preselects a day on calendar(), reads calendar()->
// selectedDate() in its done callback and removes the sheet in both callbacks (the sheet never removes itself).
class LVOrderDateSelecteViewController : public ViewController,
                                         public QDCalendarDataSource,
                                         public QDCalendarDelegate,
                                         public QDCalendarDelegateAppearance
{
    Q_OBJECT
public:
    // The pressed button; none when the sheet gives up by itself after a failed schedule load.
    using ButtonCallback = std::function<void(QAbstractButton *button)>;

    explicit LVOrderDateSelecteViewController(QObject *parent = nullptr);
    ~LVOrderDateSelecteViewController() override;

    QDCalendar *calendar() const { return m_calendar; }
    void setDoneButton(ButtonCallback callback) { m_doneButton = std::move(callback); }
    void setCancelButton(ButtonCallback callback) { m_cancelButton = std::move(callback); }
    // Every day of the window can be chosen, whatever the server lists.
    bool isOpenAllDays() const { return m_isOpenAllDays; }
    void setIsOpenAllDays(bool open) { m_isOpenAllDays = open; }

    QWidget *baseView() const { return m_baseView; }
    QAbstractButton *done() const { return m_done; }
    QAbstractButton *cancel() const { return m_cancel; }
    ActivityIndicatorView *activityView() const { return m_activityView; }
    // The server's present instant once it has arrived.
    QDateTime serverToday() const { return m_serverToday; }
    QJsonObject calendarDataDic() const { return m_calendarDataDic; }
    // The day records of the schedule reply, mapped on first read and kept.
    QList<CalendarDateModel> calendarDateModelArray();

    void clickDoneButton(QAbstractButton *button);
    void clickCancelButton(QAbstractButton *button);

    // Answers to the calendar.
    QDate minimumDateForCalendar(QDCalendar *calendar) override;
    QDate maximumDateForCalendar(QDCalendar *calendar) override;
    std::optional<bool> shouldSelectDate(QDCalendar *calendar, const QDate &date) override;
    void didSelectDate(QDCalendar *calendar, const QDate &date) override;
    void didDeselectDate(QDCalendar *calendar, const QDate &date) override;
    std::optional<quint64> cellShapeForDate(QDCalendar *calendar, QDCalendarAppearance *appearance,
                                            const QDate &date) override;
    // Whether some entry of the list is the same calendar day as the date.
    static bool dateInDateArray(const QDate &date, const QList<QDate> &array);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void initCalendarView();
    void requestNetworkData();
    void requestScheduleList(const QDateTime &start);
    void dealModelData();
    QDateTime windowStart() const;
    void setLoading(bool loading);

    QPointer<QDCalendar> m_calendar;
    QPointer<QWidget> m_baseView;
    QPointer<QAbstractButton> m_done;
    QPointer<QAbstractButton> m_cancel;
    QPointer<ActivityIndicatorView> m_activityView;
    ButtonCallback m_doneButton;
    ButtonCallback m_cancelButton;
    bool m_isOpenAllDays = false;
    QDateTime m_serverToday;
    QJsonObject m_calendarDataDic;
    std::optional<QList<CalendarDateModel>> m_calendarDateModelArray;
};
