/*
 * Shows a calendar of a window of days from "today", lets the user select days, and slides one of
 * two panels up from the bottom: a status panel for setting the open count of unbooked days, or a
 * reserve panel listing the orders of a booked day. Loading runs through pull-to-refresh:
 * loadSchedule fetches the server's time, then requestScheduleList fetches the day records. The
 * JSON reply is parsed lazily, and deriveCalendarStates turns it into the day lists the calendar
 * draws. A panel's save calls setScheduleInformationWithOpenOrderCount, which reloads on success.
 * m_currentDate holds the panel on screen, and panel callbacks check it so they ignore a panel
 * already leaving.
 */
#include "schedule/ScheduleManagementViewController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVAnchorStatistics.h"
#include "frame/LVGlobalHelper.h"
#include "frame/LVReplyHandlers.h"
#include "frame/LVViewController.h"
#include "orders/LVEntryOrderInfoTableViewController.h"
#include "platform/alert.h"
#include "platform/background.h"
#include "platform/button.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/navigationcontroller.h"
#include "platform/numbers.h"
#include "platform/refreshcontrol.h"
#include "platform/storyboard.h"
#include "platform/window.h"
#include "schedule/DailyOrderSetViewController.h"
#include "schedule/DayPanel.h"
#include "schedule/OpenSetingViewController.h"
#include "schedule/ReserveOfDateViewController.h"
#include "schedule/StatusOfDateViewController.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kBottomTipHeight = 30;
// Duration in milliseconds of both the slide up in showView and the slide down in dismissView.
constexpr int kPanelSlideMs = 200;

// Runs once, when this file's statics are initialised. It registers three scenes, makes this
// controller the board's first scene, and adds two segues. clickSettings relies on the
// "AdvancedSettings" segue name, and the settings screen relies on "orderSet".
const bool g_registered = [] {
    const QString board = QString::fromLatin1(ScheduleManagementViewController::kStoryboard);
    Storyboard::registerScene(board, QStringLiteral("ScheduleManagementViewController"),
                              [] { return static_cast<ViewController *>(new ScheduleManagementViewController); });
    Storyboard::setInitialScene(board, QStringLiteral("ScheduleManagementViewController"));
    Storyboard::registerScene(board, QStringLiteral("OpenSetingViewController"),
                              [] { return static_cast<ViewController *>(new OpenSetingViewController); });
    Storyboard::registerScene(board, QStringLiteral("DailyOrderSetViewController"),
                              [] { return static_cast<ViewController *>(new DailyOrderSetViewController); });
    Storyboard::registerSegue(board, QStringLiteral("ScheduleManagementViewController"),
                              QStringLiteral("AdvancedSettings"), QStringLiteral("OpenSetingViewController"));
    Storyboard::registerSegue(board, QStringLiteral("OpenSetingViewController"), QStringLiteral("orderSet"),
                              QStringLiteral("DailyOrderSetViewController"));
    return true;
}();

QColor grey(qreal white)
{
    return QColor::fromRgbF(float(white), float(white), float(white), 1.0f);
}

// Zero-padded year-month-day text of a day. It is the key of the analytics maps and the value of
// the "Date" entry.
QString dayText(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// A dot of colour and its meaning, for the hint strip under the calendar.
QWidget *legend(const QColor &color, const QString &text, QWidget *parent)
{
    // Every widget here is parented to item, which is parented to the caller's widget, so the
    // strip owns and frees them.
    auto *item = new QWidget(parent);
    auto *row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto *dot = new QWidget(item);
    dot->setFixedSize(10, 10);
    // Without this attribute a plain QWidget does not paint a style sheet's background, and the
    // dot would be invisible.
    dot->setAttribute(Qt::WA_StyledBackground);
    // A hairline keeps the white of an open day visible on the white strip.
    dot->setStyleSheet(QStringLiteral("background: %1; border: 1px solid rgb(204, 204, 204); border-radius: 2px;")
                           .arg(color.name()));
    auto *label = new QLabel(text, item);
    // Plain text, so a label is never read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(Fonts::system(11));
    label->setStyleSheet(QStringLiteral("color: rgb(102, 102, 102);"));
    row->addWidget(dot);
    row->addWidget(label);
    return item;
}

} // namespace

ScheduleManagementViewController::ScheduleManagementViewController(QObject *parent)
    : TKViewController(parent)
{
    setTitle(QStringLiteral("档期管理"));
}

ScheduleManagementViewController::~ScheduleManagementViewController()
{
    // Clears the calendar's pointers and refresh callback back to this controller, so nothing the
    // calendar fires later reaches an object being destroyed.
    if (m_calendar) {
        m_calendar->setDelegate(nullptr);
        m_calendar->setDataSource(nullptr);
        m_calendar->setPullToRefresh({});
    }
}

void ScheduleManagementViewController::loadView()
{
    // The page is a column: the base view, which setUpCalendar fills later, above the fixed-height
    // legend strip. setUpCalendar needs m_baseView, so this must run first.
    auto *view = new QWidget;
    view->resize(Screen::width(), Screen::height());
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *base = new QWidget(view);
    base->setObjectName(QStringLiteral("baseView"));
    // A stretch of 1 gives the base view all the height the strip does not take.
    column->addWidget(base, 1);

    auto *tip = new QWidget(view);
    tip->setObjectName(QStringLiteral("bottomTip"));
    tip->setAttribute(Qt::WA_StyledBackground);
    tip->setStyleSheet(QStringLiteral("#bottomTip { background: white; border-top: 1px solid rgb(233, 233, 233); }"));
    tip->setFixedHeight(kBottomTipHeight);
    auto *row = new QHBoxLayout(tip);
    row->setContentsMargins(15, 0, 15, 0);
    row->setSpacing(14);
    // The grey of "未开启" matches the calendar's placeholder title colour set in setUpCalendar. The
    // four dots pair each colour with the label beside it.
    row->addWidget(legend(grey(0.827), QStringLiteral("未开启"), tip));
    row->addWidget(legend(Qt::white, QStringLiteral("可预约"), tip));
    row->addWidget(legend(QColor(255, 187, 23), QStringLiteral("待确认"), tip));
    row->addWidget(legend(QColor(250, 109, 54), QStringLiteral("已确认"), tip));
    row->addStretch();
    column->addWidget(tip);

    m_baseView = base;
    m_bottomTip = tip;
    setView(view);
}

void ScheduleManagementViewController::viewDidLoad()
{
    TKViewController::viewDidLoad();
    // Clears the day lists and makes m_serverToday invalid, so windowStart uses the phone clock
    // until a server time arrives. The panels need view() to exist and the calendar needs
    // m_baseView, hence the order of the three set-up calls.
    m_openDate.clear();
    m_yellowSelected.clear();
    m_orangeSelected.clear();
    m_confirm.clear();
    m_serverToday = QDateTime();
    setUpNavigationItems();
    setUpPanels();
    setUpCalendar();
}

void ScheduleManagementViewController::setUpNavigationItems()
{
    auto *box = new QWidget;
    // One 66×44 box holds both buttons side by side, each 33 wide.
    box->setFixedSize(66, 44);
    auto *add = new Button(box);
    add->setTitle(QStringLiteral("┼"));
    add->setAccessibleName(QStringLiteral("新建订单"));
    add->setFont(Fonts::system(18));
    add->setTitleColor(QColor(246, 98, 72));
    add->setGeometry(0, 0, 33, 44);
    auto *settings = new Button(box);
    // A glyph from the icon font, sized by Fonts::icon.
    settings->setTitle(QString(QChar(0xE95A)));
    settings->setAccessibleName(QStringLiteral("批量设置"));
    settings->setFont(Fonts::icon(17));
    const QColor brand = QColor::fromRgbF(0.97f, 0.38f, 0.24f, 1.0f);
    settings->setTitleColor(brand);
    QColor dimmed = brand;
    dimmed.setAlphaF(0.5f);
    settings->setHighlightedTitleColor(dimmed);
    settings->setGeometry(33, 0, 33, 44);
    // Connected with this as the context object, so Qt drops the connections when the controller
    // is destroyed.
    QObject::connect(add, &QAbstractButton::clicked, this, [this] { clickAddOrder(); });
    QObject::connect(settings, &QAbstractButton::clicked, this, [this] { clickSettings(); });
    m_addOrderButton = add;
    m_settingsButton = settings;
    // The empty item at the far right keeps the two buttons off the screen's edge.
    auto *spacer = new QWidget;
    spacer->setFixedSize(4, 44);
    navigationItem()->setRightBarButtonItems({new BarButtonItem(spacer), new BarButtonItem(box)});
}

void ScheduleManagementViewController::setUpPanels()
{
    // Both panels are made once and parked hidden just below the page (y = page height). showView
    // reparents each panel and slides it into view.
    const int w = Screen::width();
    const int h = view()->height();
    QPointer<ScheduleManagementViewController> self(this);

    auto *status = new StatusOfDateViewController(this);
    status->view()->setGeometry(0, h, w, StatusOfDateViewController::kHeight);
    status->view()->hide();
    addChildViewController(status);
    // A panel that is sliding away (or gone) is no longer the page's: whatever still reaches its buttons, a key press
    // or a second tap, neither saves again with the selection already cleared nor reloads a second time.
    status->setCancelButton([self] {
        if (!self || self->m_currentDate != self->m_statusOfDate)
            return;
        self->clearSelection();
        self->dismissView(self->m_statusOfDate, true);
    });
    // openState is not used; count is the chosen open order count. The save must come before
    // clearSelection, because setScheduleInformationWithOpenOrderCount reads the calendar's
    // selected dates and would send nothing once they are cleared.
    status->setUpdateCalenderState([self](bool openState, qint64 count) {
        Q_UNUSED(openState);
        if (!self || self->m_currentDate != self->m_statusOfDate)
            return;
        self->setScheduleInformationWithOpenOrderCount(count);
        self->clearSelection();
        self->dismissView(self->m_statusOfDate, true);
    });
    m_statusOfDate = status;

    auto *reserve = new ReserveOfDateViewController(this);
    reserve->view()->setGeometry(0, h, w, ReserveOfDateViewController::kHeight);
    reserve->view()->hide();
    addChildViewController(reserve);
    reserve->setCancelButton([self] {
        if (!self || self->m_currentDate != self->m_reserveOfDate)
            return;
        self->clearSelection();
        self->dismissView(self->m_reserveOfDate, true);
    });
    // Same order as the status panel: save the selected days first, then clear them, then slide
    // the panel away with byButton set.
    reserve->setUpdateCalenderState([self](qint64 count) {
        if (!self || self->m_currentDate != self->m_reserveOfDate)
            return;
        self->setScheduleInformationWithOpenOrderCount(count);
        self->clearSelection();
        self->dismissView(self->m_reserveOfDate, true);
    });
    m_reserveOfDate = reserve;
}

void ScheduleManagementViewController::setUpCalendar()
{
    // The calendar sits inside the base view and asks this controller for dates, subtitles and
    // selection. Multiple selection starts on; didSelectDate switches it per tapped day.
    auto *calendar = new QDCalendar(m_baseView);
    calendar->setGeometry(m_baseView->rect());
    fillBackground(calendar, Qt::white);
    calendar->setDataSource(this);
    calendar->setDelegate(this);
    calendar->setPagingEnabled(false);
    calendar->setAllowsMultipleSelection(true);
    calendar->setShouldRepeatTapCell(false);
    calendar->setFirstWeekday(1);
    calendar->setWeekdayHeight(10);
    QDCalendarAppearance *a = calendar->appearance();
    a->setCaseOptions(33);
    a->setSelectionColor(QColor::fromRgbF(0.298f, 0.306f, 0.322f, 1.0f));
    a->setWeekdayTextColor(grey(0.2));
    a->setSubtitleSelectionColor(Qt::white);
    a->setSubtitleConfirmColor(Qt::white);
    a->setSubtitleFont(Fonts::system(7));
    a->setTitleDefaultColor(Qt::black);
    a->setTitleFont(Fonts::system(15));
    a->setHeaderTitleColor(grey(0.733));
    a->setHeaderTitleFont(Fonts::system(15));
    a->setHeaderDateFormat(QStringLiteral("yyyy年MM月"));
    a->setTodayColor(Qt::white);
    a->setTitleTodayColor(QColor(246, 98, 72));
    a->setTitlePlaceholderColor(grey(0.827));
    a->setBorderDefaultColor(grey(0.914));
    // The layout keeps the calendar filling the base view when it resizes. The setGeometry above
    // only gives its first size.
    auto *pin = new QVBoxLayout(m_baseView);
    pin->setContentsMargins(0, 0, 0, 0);
    pin->addWidget(calendar);
    m_calendar = calendar;

    QPointer<ScheduleManagementViewController> self(this);
    // Reached by a user's pull, by viewDidAppear, and by the retry action of the time alert. It
    // records the header, so stopRefreshing can end that same spinner.
    calendar->setPullToRefresh([self](RefreshHeader *control) {
        if (!self)
            return;
        self->m_pullToRefresh = control;
        // A save shows the spinner while it runs; it loads only once the server has taken it.
        if (self->m_spinnerOnly)
            return;
        self->loadSchedule();
    });
}

void ScheduleManagementViewController::viewWillAppear(bool animated)
{
    TKViewController::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
}

void ScheduleManagementViewController::viewDidAppear(bool animated)
{
    TKViewController::viewDidAppear(animated);
    // Each time the page appears, the schedule reloads through the refresh header.
    if (m_calendar)
        m_calendar->startPullToRefresh();
}

void ScheduleManagementViewController::prepareForSegue(StoryboardSegue &segue, QObject *sender)
{
    TKViewController::prepareForSegue(segue, sender);
    setHidesBottomBarWhenPushed(true);
}

QList<ViewController *> ScheduleManagementViewController::appearanceChildren() const
{
    // Lists only panels that are attached to a widget and not hidden. That covers the panel on
    // screen, and one still sliding away, because dismissView hides it only when its animation
    // ends.
    QList<ViewController *> onScreen;
    for (ViewController *panel : {static_cast<ViewController *>(m_statusOfDate.data()),
                                  static_cast<ViewController *>(m_reserveOfDate.data())})
        if (panel && panel->view()->parentWidget() && !panel->view()->isHidden())
            onScreen.append(panel);
    return onScreen;
}

void ScheduleManagementViewController::clickAddOrder()
{
    // Opens a new order screen in grouped style on the navigation stack.
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(new LVEntryOrderInfoTableViewController(TableView::Style::Grouped), true);
}

void ScheduleManagementViewController::clickSettings()
{
    performSegue(QStringLiteral("AdvancedSettings"), m_settingsButton);
    LVAnchorStatistics::anchorStatistics(QString::fromLatin1(AnchorOperationCode::ScheduleAdvancedSettings));
}

// --- Loading ---------------------------------------------------------------------------------------------------------

QDateTime ScheduleManagementViewController::windowStart() const
{
    // Before any server time has arrived (m_serverToday invalid), the window starts at the phone's
    // clock.
    return m_serverToday.isValid() ? m_serverToday : Clock::currentDateTime();
}

void ScheduleManagementViewController::loadSchedule()
{
    // The records of the previous load stay until the new list replaces them, so that a save made meanwhile still
    // knows which days the server lists.
    QPointer<ScheduleManagementViewController> self(this);
    QORHTTPSessionManager::defaultManager()->requestGetServerTodayTimeSucccessHandler(
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            // A time exists only when the reply succeeds and its "datas" is a whole number of
            // milliseconds. Anything else gives nullopt and the alert below.
            const std::optional<qint64> ms =
                LVReply::isSuccess(reply) ? wholeNumberOf(reply.toObject().value(QStringLiteral("datas")))
                                           : std::nullopt;
            if (!ms) {
                self->stopRefreshing();
                auto *alert = AlertController::alertController(QStringLiteral("提示"), QStringLiteral("网络时间获取失败"));
                // Retry restarts the refresh header, which calls loadSchedule again through the
                // pull-to-refresh handler.
                alert->addAction(QStringLiteral("重试"), AlertAction::Style::Default, [self](const AlertAction &) {
                    if (self && self->m_calendar)
                        self->m_calendar->startPullToRefresh();
                });
                // The second action leaves the page.
                alert->addAction(QStringLiteral("返回"), AlertAction::Style::Default, [self](const AlertAction &) {
                    if (self && self->navigationController())
                        self->navigationController()->popViewController(true);
                });
                self->presentViewController(alert, true);
                return;
            }
            // Milliseconds become whole seconds, so 1,500 ms is read as 1 s. The time is taken in
            // the calendar's zone.
            const QDateTime server = QDateTime::fromSecsSinceEpoch(*ms / 1000, QDCalendar::timeZone());
            const QDateTime phone = Clock::currentDateTime();
            // The later of server and phone time wins. If the phone runs an hour ahead of the
            // server, the phone's time starts the window.
            self->m_serverToday = server > phone ? server : phone;
            self->requestScheduleList(self->m_serverToday, false);
        },
        [self](const HTTPError &) {
            // On a transport failure m_serverToday stays as it was, and the list is asked for from
            // the phone clock with timeFailed set.
            if (!self)
                return;
            HUD::showInfo(QStringLiteral("网络时间获取失败以手机时间为基准，可能产生档期偏差"));
            self->requestScheduleList(Clock::currentDateTime(), true);
        });
}

void ScheduleManagementViewController::requestScheduleList(const QDateTime &start, bool timeFailed)
{
    // The request covers kWindowDays from start, the same span as minimumDateForCalendar to
    // maximumDateForCalendar.
    const QDateTime end = start.addDays(kWindowDays);
    QPointer<ScheduleManagementViewController> self(this);
    QORHTTPSessionManager::defaultManager()->requestScheduleInformationWithSpecifiedDate(
        QJsonValue(), LVGlobalHelper::dateToTimeStamp(start), LVGlobalHelper::dateToTimeStamp(end),
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            if (!LVReply::isSuccess(reply)) {
                // A refusal is no schedule: the days keep what they showed, and the photographer is told why.
                HUD::showInfo(LVReply::message(reply, QStringLiteral("网络不给力")));
                // Before any list no day is known to be open: the year shows closed rather than bookable.
                if (self->m_calendarDataDic.isEmpty()) {
                    self->deriveCalendarStates();
                    if (self->m_calendar)
                        self->m_calendar->reloadData();
                }
                self->stopRefreshing();
                return;
            }
            // The whole reply is kept, and the cached parse is dropped, so calendarDateModelArray
            // re-reads "datas" from this new reply.
            self->m_calendarDataDic = reply.toObject();
            self->m_calendarDateModelArray.reset();
            self->deriveCalendarStates();
            if (self->m_calendar)
                self->m_calendar->reloadData();
            self->stopRefreshing();
        },
        [self, timeFailed](const HTTPError &) {
            if (!self)
                return;
            // On a transport error the calendar redraws from whatever records it already has. Then
            // an alert whose only action leaves the page; after a failed time request an error HUD
            // also shows.
            if (self->m_calendar)
                self->m_calendar->reloadData();
            self->stopRefreshing();
            if (timeFailed)
                HUD::showError(QStringLiteral("网络不给力"));
            auto *alert = AlertController::alertController(QStringLiteral("提示"), QStringLiteral("网络不给力"));
            alert->addAction(QStringLiteral("知道了"), AlertAction::Style::Default, [self](const AlertAction &) {
                if (self && self->navigationController())
                    self->navigationController()->popViewController(true);
            });
            self->presentViewController(alert, true);
        });
}

QList<CalendarDateModel> ScheduleManagementViewController::calendarDateModelArray()
{
    // Parsed on first use and cached until requestScheduleList resets the cache for a new reply.
    if (!m_calendarDateModelArray)
        m_calendarDateModelArray = CalendarDateModel::listFromDatas(m_calendarDataDic.value(QStringLiteral("datas")));
    return *m_calendarDateModelArray;
}

std::optional<CalendarDateModel> ScheduleManagementViewController::recordForDay(const QDate &day)
{
    // An invalid day never matches. Otherwise a linear search, where the first record for the day
    // wins if the list has duplicates.
    if (!day.isValid())
        return std::nullopt;
    for (const CalendarDateModel &record : calendarDateModelArray())
        if (record.day() == day)
            return record;
    return std::nullopt;
}

void ScheduleManagementViewController::deriveCalendarStates()
{
    // Rebuilds all four lists from scratch. A listed, valid day goes into m_openDate. Awaiting
    // adds it to the yellow list; Confirmed or Full adds it to the orange list; Full also adds it
    // to m_confirm, which gives it the "已满" subtitle.
    const QList<CalendarDateModel> records = calendarDateModelArray();
    m_openDate.clear();
    m_yellowSelected.clear();
    m_orangeSelected.clear();
    m_confirm.clear();
    for (const CalendarDateModel &record : records) {
        const QDate day = record.day();
        if (!day.isValid())
            continue;
        m_openDate.append(day);
        if (record.schedule_state == DayBookingStateAwaiting)
            m_yellowSelected.append(day);
        if (record.schedule_state == DayBookingStateConfirmed || record.schedule_state == DayBookingStateFull)
            m_orangeSelected.append(day);
        if (record.schedule_state == DayBookingStateFull)
            m_confirm.append(day);
    }
    // The window runs from the day of windowStart for kWindowDays. ScheduleCalendarDays works out
    // from the records which days in it are closed; the calendar draws those as placeholders.
    const QDate first = QDCalendar::dayOf(windowStart());
    const ScheduleCalendarDays days = ScheduleCalendarDays::fromRecords(records, first, first.addDays(kWindowDays));
    if (m_calendar) {
        m_calendar->setLv_PlaceHolder(days.closed);
        m_calendar->setLv_Unconfirmed(m_yellowSelected);
        m_calendar->setLv_Confirm(m_orangeSelected);
    }
}

void ScheduleManagementViewController::startSpinnerOnly()
{
    if (!m_calendar)
        return;
    // The flag is true only while beginRefreshing runs. A pull-to-refresh handler fired during
    // that call records the header but does not load, so the spinner shows while the save is in
    // flight.
    m_spinnerOnly = true;
    if (RefreshHeader *control = m_calendar->refreshControl()) {
        control->beginRefreshing();
        m_pullToRefresh = control;
    }
    m_spinnerOnly = false;
}

void ScheduleManagementViewController::stopRefreshing()
{
    // Prefers the header the handler recorded, and falls back to the calendar's own one.
    if (m_pullToRefresh)
        m_pullToRefresh->endRefreshing();
    else if (m_calendar && m_calendar->refreshControl())
        m_calendar->refreshControl()->endRefreshing();
}

// --- Saving ----------------------------------------------------------------------------------------------------------

void ScheduleManagementViewController::setScheduleInformationWithOpenOrderCount(qint64 count)
{
    if (!m_calendar)
        return;
    // The selected days are read here, which is why the panels call this before clearSelection.
    const QList<QDate> days = m_calendar->selectedDates();
    QJsonArray ids;
    QJsonArray dates;
    QVariantMap dayMap;
    // A listed day is sent by its record's ID; an unlisted one by its start-of-day timestamp in
    // milliseconds. dayMap maps each day's text to "Date0", "Date1", … in selection order.
    for (qsizetype i = 0; i < days.size(); ++i) {
        const QDate &day = days.at(i);
        dayMap.insert(dayText(day), QString::asprintf("Date%ld", long(i)));
        if (const std::optional<CalendarDateModel> record = recordForDay(day))
            ids.append(record->ID);
        else
            dates.append(QDCalendar::startOfDay(day).toMSecsSinceEpoch());
    }
    // One event records whether the save had orders (count > 0) and one records every save, both
    // with the same day map.
    LVAnchorStatistics::anchorStatistics(QString::fromLatin1(count > 0 ? AnchorOperationCode::ScheduleSetWithOrders
                                                                       : AnchorOperationCode::ScheduleSetWithoutOrders),
                                         dayMap);
    LVAnchorStatistics::anchorStatistics(QString::fromLatin1(AnchorOperationCode::ScheduleSet), dayMap);
    // The spinner starts before the request, so stopRefreshing has one to end on every path,
    // including the early return.
    startSpinnerOnly();
    if (count == 0) {
        // Closing: days that are closed stay closed; only listed days go.
        dates = QJsonArray();
        // For example, two unlisted days set to 0 leave ids empty, so nothing is sent and the
        // spinner just stops.
        if (ids.isEmpty()) {
            stopRefreshing();
            return;
        }
    }
    QPointer<ScheduleManagementViewController> self(this);
    QORHTTPSessionManager::defaultManager()->setScheduleInformationWithExistDate(
        ids, dates, count,
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            if (LVReply::isSuccess(reply)) {
                // A save the server takes reloads the server time and the list. The spinner then
                // keeps running until that load ends it.
                self->loadSchedule();
                return;
            }
            HUD::showInfo(LVReply::message(reply, QStringLiteral("网络不给力")));
            self->stopRefreshing();
        },
        [self](const HTTPError &) {
            if (!self)
                return;
            HUD::showInfo(QStringLiteral("网络不给力"));
            self->stopRefreshing();
        });
}

// --- Selection and the panels ------------------------------------------------------------------------------------------

quint64 ScheduleManagementViewController::multipleDateStatusWithSelectedArray(const QList<QDate> &days) const
{
    // Counts the selected days that the server lists. None gives AllClosed, which includes an
    // empty list. All gives AllOpen. Otherwise Mixed: three days with two listed is Mixed.
    qsizetype listed = 0;
    for (const QDate &day : days)
        if (m_openDate.contains(day))
            ++listed;
    if (listed == 0)
        return AllClosed;
    return listed == days.size() ? AllOpen : Mixed;
}

QList<CalendarDateModel> ScheduleManagementViewController::dayScope(const QList<QDate> &days)
{
    QList<CalendarDateModel> scope;
    scope.reserve(days.size());
    // One record per day, in the same order; an unlisted day gets an empty placeholder record, so
    // the panel sees every selected day.
    for (const QDate &day : days)
        scope.append(recordForDay(day).value_or(CalendarDateModel::emptyRecordForDay(day)));
    return scope;
}

void ScheduleManagementViewController::refreshStatusPanel(const QDate &tapped)
{
    if (!m_statusOfDate || !m_calendar)
        return;
    QList<QDate> days = m_calendar->selectedDates();
    // A tap can reach here before the calendar reports the day as selected, so the tapped day
    // stands in for an empty selection. didDeselectDate passes an invalid date, so an empty
    // selection stays empty there.
    if (days.isEmpty() && tapped.isValid())
        days.append(tapped);
    m_statusOfDate->setStatus(multipleDateStatusWithSelectedArray(days));
    m_statusOfDate->setCurrentDateCount(days.size());
    m_statusOfDate->currentOrderCountScope(dayScope(days));
}

void ScheduleManagementViewController::didSelectDate(QDCalendar *calendar, const QDate &date)
{
    LVAnchorStatistics::anchorStatistics(QString::fromLatin1(AnchorOperationCode::ScheduleDaySelected),
                                         QVariantMap{{QStringLiteral("Date"), dayText(date)}});
    // A booked day (confirmed or awaiting) switches the calendar to single selection and opens the
    // reserve panel. Any other day switches it back to multiple selection and opens the status
    // panel.
    const bool booked = calendar->lv_Confirm().contains(date) || calendar->lv_Unconfirmed().contains(date);
    calendar->setAllowsMultipleSelection(!booked);
    if (booked) {
        if (m_currentDate) {
            // A panel is already up: it slides away first, and the reserve panel follows after
            // kPanelDelayMs.
            dismissView(m_currentDate);
            QPointer<ScheduleManagementViewController> self(this);
            Clock::schedule(kPanelDelayMs, this, [self, date] {
                // The day may have been let go of during the wait.
                if (self && self->m_calendar && self->m_calendar->isDateSelected(date) && !self->m_currentDate)
                    self->showView(self->m_reserveOfDate, date);
            });
        } else {
            showView(m_reserveOfDate, date);
        }
        return;
    }
    // Moving from a booked day to an open one swaps the reserve panel for the status panel. With
    // the status panel already up, only its counts refresh below.
    if (m_currentDate == m_reserveOfDate && m_currentDate) {
        dismissView(m_reserveOfDate);
        showView(m_statusOfDate, date);
    } else if (!m_currentDate) {
        showView(m_statusOfDate, date);
    }
    refreshStatusPanel(date);
}

void ScheduleManagementViewController::didDeselectDate(QDCalendar *calendar, const QDate &date)
{
    Q_UNUSED(date);
    // In single selection (a booked day) the reserve panel closes. In multiple selection the
    // status panel closes only once nothing is left selected; otherwise its counts refresh.
    const bool multiple = calendar->allowsMultipleSelection();
    if (!multiple && m_currentDate)
        dismissView(m_reserveOfDate);
    if (calendar->selectedDates().isEmpty() && multiple && m_currentDate)
        dismissView(m_statusOfDate);
    if (multiple)
        refreshStatusPanel(QDate());
}

void ScheduleManagementViewController::showView(ViewController *panel, const QDate &date)
{
    // The status panel opens for any day, with an open count of 0 when the day is unlisted. The
    // reserve panel needs the day's record; without one only a hint shows and no panel opens.
    if (!panel || !m_calendar)
        return;
    const bool status = panel == m_statusOfDate;
    const std::optional<CalendarDateModel> record = recordForDay(date);
    int height = StatusOfDateViewController::kHeight;
    int lift = kStatusLift;
    if (status) {
        m_statusOfDate->setCurrentOrderCount(record ? record->open_count : 0);
    } else {
        if (!record) {
            HUD::showInfo(QStringLiteral("未获得档期数据"));
            return;
        }
        m_reserveOfDate->setOpenOrderCount(record->open_count);
        m_reserveOfDate->setOrderInfoArr(record->orders);
        height = ReserveOfDateViewController::kHeight;
        lift = kReserveLift;
    }
    // Set before the slide, so the panel callbacks and didSelectDate see this panel as the current
    // one from now on.
    m_currentDate = panel;
    QPointer<QWidget> tip = m_bottomTip;
    // The calendar's bottom rises by the panel's lift, and the legend strip hides when that move
    // ends.
    m_calendar->bottomMoveUp(lift, true, [tip](bool) {
        if (tip)
            tip->hide();
    });
    QWidget *v = panel->view();
    const int bottom = view()->height();
    panel->beginAppearanceTransition(true, true);
    // Reparenting makes the panel count for appearanceChildren. Because reparenting leaves a
    // widget hidden, show() follows.
    v->setParent(view());
    v->setGeometry(0, bottom, view()->width(), height);
    DayPanel::setLeaving(v, false);
    v->show();
    v->raise();
    // Slides from just below the page up by the panel's height, so its bottom meets the page's
    // bottom.
    Animations::animate(v, "geometry", QRect(0, bottom - height, view()->width(), height), kPanelSlideMs);
    panel->endAppearanceTransition();
}

void ScheduleManagementViewController::dismissView(ViewController *panel, bool byButton)
{
    if (!panel || !m_calendar)
        return;
    // Cleared first, so the panel callbacks, the delayed show in didSelectDate, and this
    // animation's end all see no panel on screen.
    m_currentDate = nullptr;
    QPointer<QWidget> tip = m_bottomTip;
    m_calendar->dismissBottomMoveUp(true, [tip](bool) {
        if (tip)
            tip->show();
    });
    // Redraws the days after the bottom returns, so a save's cleared selection and new states
    // show.
    m_calendar->reloadData();
    QPointer<ViewController> gone(panel);
    QPointer<ScheduleManagementViewController> self(this);
    QWidget *v = panel->view();
    DayPanel::setLeaving(v, true);
    const int height = panel == m_statusOfDate ? StatusOfDateViewController::kHeight : ReserveOfDateViewController::kHeight;
    // Moves down by the panel's height from where it is now; a panel at (page height − height)
    // ends just below the page.
    const QRect below(0, v->y() + height, v->width(), height);
    QAbstractAnimation *leaving = Animations::animate(v, "geometry", below, kPanelSlideMs, [gone, self] {
        if (!gone || !self)
            return;
        // Shown again meanwhile: it stays.
        if (self->m_currentDate == gone)
            return;
        // Hidden only when it was not shown again during the slide, and the reserve panel's orders
        // are dropped then.
        gone->beginAppearanceTransition(false, true);
        gone->view()->hide();
        gone->endAppearanceTransition();
        if (gone == self->m_reserveOfDate)
            self->m_reserveOfDate->removeOrderInfo();
    });
    // Closed by its save or cancel button, the panel leaves the window without taps while it slides away: a second tap
    // saves nothing again and reaches no day underneath.
    if (byButton)
        ScreenChanges::holdDuring(leaving);
}

void ScheduleManagementViewController::clearSelection()
{
    if (!m_calendar)
        return;
    // Iterates a copy, since each deselectDate changes the calendar's selection.
    const QList<QDate> days = m_calendar->selectedDates();
    for (const QDate &day : days)
        m_calendar->deselectDate(day);
}

// --- Answers to the calendar -------------------------------------------------------------------------------------------

QDate ScheduleManagementViewController::minimumDateForCalendar(QDCalendar *calendar)
{
    Q_UNUSED(calendar);
    // The first selectable day is the day of windowStart, and maximumDateForCalendar adds
    // kWindowDays to it, matching the requested range.
    return QDCalendar::dayOf(windowStart());
}

QDate ScheduleManagementViewController::maximumDateForCalendar(QDCalendar *calendar)
{
    return minimumDateForCalendar(calendar).addDays(kWindowDays);
}

QString ScheduleManagementViewController::subtitleForDate(QDCalendar *calendar, const QDate &date)
{
    Q_UNUSED(calendar);
    // Only full days get a subtitle; every other day has none.
    return m_confirm.contains(date) ? QStringLiteral("已满") : QString();
}

std::optional<quint64> ScheduleManagementViewController::cellShapeForDate(QDCalendar *calendar,
                                                                          QDCalendarAppearance *appearance,
                                                                          const QDate &date)
{
    Q_UNUSED(calendar);
    Q_UNUSED(appearance);
    Q_UNUSED(date);
    return 1; // the rectangle
}

std::optional<bool> ScheduleManagementViewController::shouldSelectDate(QDCalendar *calendar, const QDate &date)
{
    Q_UNUSED(calendar);
    Q_UNUSED(date);
    // Every date may be selected; didSelectDate decides what a tap does.
    return true;
}
