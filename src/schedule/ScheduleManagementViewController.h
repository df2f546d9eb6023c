#pragma once

#include "frame/TKViewController.h"
#include "schedule/CalendarDateModel.h"
#include "schedule/calendar/QDCalendar.h"

#include <QJsonObject>
#include <QPointer>
#include <optional>

class QAbstractButton;
class RefreshHeader;
#include "schedule/ReserveOfDateViewController.h"
#include "schedule/StatusOfDateViewController.h"

// The photographer's schedule of the coming year: the booking calendar from today (the server's or the phone's,
// whichever is later) over 365 days, each day closed, open, awaiting confirmation, confirmed or full. Selected days
// are opened or closed with a daily limit in the status panel; a booked day shows its orders and its limit in the
// booked-day panel. Every change goes to the server at once and the calendar reloads from it.
class ScheduleManagementViewController : public TKViewController,
                                         public QDCalendarDataSource,
                                         public QDCalendarDelegate,
                                         public QDCalendarDelegateAppearance
{
    Q_OBJECT
public:
    static constexpr char kStoryboard[] = "ScheduleManagementViewController";
    // What the selected days are: none listed (all closed), all listed (all open), or some of each.
    enum SelectedDaysStatus : quint64 { AllClosed = 0, AllOpen = 1, Mixed = 2 };
    static constexpr int kWindowDays = 364;
    static constexpr int kStatusLift = 133;
    static constexpr int kReserveLift = 159;
    static constexpr qint64 kPanelDelayMs = 300;

    explicit ScheduleManagementViewController(QObject *parent = nullptr);
    ~ScheduleManagementViewController() override;

    QDCalendar *calendar() const { return m_calendar; }
    QWidget *baseView() const { return m_baseView; }
    QWidget *bottomTip() const { return m_bottomTip; }
    QAbstractButton *addOrderButton() const { return m_addOrderButton; }
    QAbstractButton *settingsButton() const { return m_settingsButton; }
    StatusOfDateViewController *statusOfDateViewController() const { return m_statusOfDate; }
    ReserveOfDateViewController *reserveOfDateViewController() const { return m_reserveOfDate; }
    // The panel on show, or none.
    ViewController *currentDateViewController() const { return m_currentDate; }

    QDateTime serverToday() const { return m_serverToday; }
    QList<QDate> openDate() const { return m_openDate; }
    QList<QDate> yellowSelected() const { return m_yellowSelected; }
    QList<QDate> orangeSelected() const { return m_orangeSelected; }
    QList<QDate> confirm() const { return m_confirm; }
    QJsonObject calendarDataDic() const { return m_calendarDataDic; }
    QList<CalendarDateModel> calendarDateModelArray();
    // The first record of the day, if the server lists it.
    std::optional<CalendarDateModel> recordForDay(const QDate &day);
    quint64 multipleDateStatusWithSelectedArray(const QList<QDate> &days) const;
    // One record per day, a made-up closed one for a day the server does not list.
    QList<CalendarDateModel> dayScope(const QList<QDate> &days);

    // Sends the selected days with a daily limit (0 closes them).
    void setScheduleInformationWithOpenOrderCount(qint64 count);
    void loadSchedule();

    // Answers to the calendar.
    QDate minimumDateForCalendar(QDCalendar *calendar) override;
    QDate maximumDateForCalendar(QDCalendar *calendar) override;
    QString subtitleForDate(QDCalendar *calendar, const QDate &date) override;
    std::optional<quint64> cellShapeForDate(QDCalendar *calendar, QDCalendarAppearance *appearance,
                                            const QDate &date) override;
    std::optional<bool> shouldSelectDate(QDCalendar *calendar, const QDate &date) override;
    void didSelectDate(QDCalendar *calendar, const QDate &date) override;
    void didDeselectDate(QDCalendar *calendar, const QDate &date) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void prepareForSegue(StoryboardSegue &segue, QObject *sender) override;
    // Only a panel on screen shares the page's appearance; the other waits for its own showing.
    QList<ViewController *> appearanceChildren() const override;

private:
    void setUpNavigationItems();
    void setUpPanels();
    void setUpCalendar();
    void requestScheduleList(const QDateTime &start, bool timeFailed);
    void deriveCalendarStates();
    QDateTime windowStart() const;
    void refreshStatusPanel(const QDate &tapped);
    void showView(ViewController *panel, const QDate &date);
    void dismissView(ViewController *panel, bool byButton = false);
    void clearSelection();
    void startSpinnerOnly();
    void stopRefreshing();
    void clickAddOrder();
    void clickSettings();

    QPointer<QDCalendar> m_calendar;
    QPointer<QWidget> m_baseView;
    QPointer<QWidget> m_bottomTip;
    QPointer<QAbstractButton> m_addOrderButton;
    QPointer<QAbstractButton> m_settingsButton;
    QPointer<RefreshHeader> m_pullToRefresh;
    QPointer<ViewController> m_currentDate;
    QPointer<StatusOfDateViewController> m_statusOfDate;
    QPointer<ReserveOfDateViewController> m_reserveOfDate;
    QList<QDate> m_openDate;
    QList<QDate> m_yellowSelected;
    QList<QDate> m_orangeSelected;
    QList<QDate> m_confirm;
    QJsonObject m_calendarDataDic;
    std::optional<QList<CalendarDateModel>> m_calendarDateModelArray;
    QDateTime m_serverToday;
    bool m_spinnerOnly = false;
};
