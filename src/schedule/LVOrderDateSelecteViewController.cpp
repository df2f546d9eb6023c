#include "schedule/LVOrderDateSelecteViewController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVGlobalHelper.h"
#include "frame/LVReplyHandlers.h"
#include "platform/activityindicator.h"
#include "platform/background.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/numbers.h"
#include "platform/window.h"

#include <QHBoxLayout>
#include <QJsonValue>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kToolbarHeight = 44;
constexpr int kWindowDays = 364;

QColor grey(qreal white)
{
    return QColor::fromRgbF(float(white), float(white), float(white), 1.0f);
}

QPushButton *toolbarButton(const QString &title, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setFlat(true);
    button->setAccessibleName(title);
    button->setFont(Fonts::system(15));
    button->setFixedSize(60, kToolbarHeight);
    button->setStyleSheet(QStringLiteral("QPushButton { color: rgb(246, 98, 72); border: none; }"
                                         "QPushButton:disabled { color: rgb(200, 200, 200); }"));
    return button;
}

} // namespace

LVOrderDateSelecteViewController::LVOrderDateSelecteViewController(QObject *parent)
    : ViewController(parent)
{
}

LVOrderDateSelecteViewController::~LVOrderDateSelecteViewController()
{
    // The calendar may outlive its owner for a moment while the view goes: it asks nothing of a gone owner.
    if (m_calendar) {
        m_calendar->setDelegate(nullptr);
        m_calendar->setDataSource(nullptr);
    }
}

void LVOrderDateSelecteViewController::loadView()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("orderDateSheet"));
    view->setAttribute(Qt::WA_StyledBackground);
    // Named, so that the white stays on the sheet and never reaches the day cells' own layers.
    view->setStyleSheet(QStringLiteral("#orderDateSheet { background: white; }"));
    view->resize(Screen::width(), Screen::height() / 2);

    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *toolbar = new QWidget(view);
    toolbar->setFixedHeight(kToolbarHeight);
    auto *row = new QHBoxLayout(toolbar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *cancel = toolbarButton(QStringLiteral("取消"), toolbar);
    auto *done = toolbarButton(QStringLiteral("完成"), toolbar);
    auto *activity = new ActivityIndicatorView(ActivityIndicatorView::Style::Gray, toolbar);
    row->addWidget(cancel);
    row->addStretch();
    row->addWidget(activity);
    row->addStretch();
    row->addWidget(done);
    column->addWidget(toolbar);

    auto *line = new QWidget(view);
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background: rgb(233, 233, 233);"));
    column->addWidget(line);

    auto *base = new QWidget(view);
    base->setObjectName(QStringLiteral("baseView"));
    column->addWidget(base, 1);

    m_baseView = base;
    m_done = done;
    m_cancel = cancel;
    m_activityView = activity;
    QObject::connect(done, &QPushButton::clicked, this, [this, done] { clickDoneButton(done); });
    QObject::connect(cancel, &QPushButton::clicked, this, [this, cancel] { clickCancelButton(cancel); });
    setView(view);
}

void LVOrderDateSelecteViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    initCalendarView();
    requestNetworkData();
}

void LVOrderDateSelecteViewController::initCalendarView()
{
    auto *calendar = new QDCalendar(m_baseView);
    calendar->setGeometry(0, 0, Screen::width(), Screen::height() / 2);
    fillBackground(calendar, Qt::white);
    calendar->setDataSource(this);
    calendar->setDelegate(this);
    calendar->setShouldScrollToTop(false);
    calendar->setPagingEnabled(false);
    calendar->setAllowsMultipleSelection(false);
    calendar->setShouldRepeatTapCell(false);
    calendar->setFirstWeekday(1);
    QDCalendarAppearance *a = calendar->appearance();
    a->setCaseOptions(33);
    a->setSelectionColor(QColor::fromRgbF(0.965f, 0.384f, 0.282f, 1.0f));
    a->setSubtitleSelectionColor(QColor(246, 98, 72));
    a->setWeekdayTextColor(grey(0.2));
    a->setTitleDefaultColor(Qt::black);
    a->setHeaderTitleColor(grey(0.733));
    a->setTodayColor(Qt::white);
    a->setTitleTodayColor(QColor(246, 98, 72));
    a->setSubtitleConfirmColor(QColor::fromRgbF(0.969f, 0.361f, 0.251f, 1.0f));
    a->setSubtitleFont(Fonts::system(7));
    a->setHeaderTitleFont(Fonts::system(15));
    a->setHeaderDateFormat(QStringLiteral("yyyy年MM月"));
    a->setTitleFont(Fonts::system(15));
    calendar->setWeekdayHeight(0);
    calendar->setTopBorderHeight(0);
    calendar->setHeaderHeight(35);
    calendar->setStandardRowHeight(30);
    a->setTitlePlaceholderColor(grey(0.827));
    a->setBorderDefaultColor(grey(0.914));

    auto *pin = new QVBoxLayout(m_baseView);
    pin->setContentsMargins(0, 0, 0, 0);
    pin->addWidget(calendar);
    m_calendar = calendar;
}

void LVOrderDateSelecteViewController::setLoading(bool loading)
{
    if (m_activityView) {
        if (loading)
            m_activityView->startAnimating();
        else
            m_activityView->stopAnimating();
    }
    if (m_calendar)
        m_calendar->setAttribute(Qt::WA_TransparentForMouseEvents, loading);
    if (m_done)
        m_done->setEnabled(!loading);
}

QDateTime LVOrderDateSelecteViewController::windowStart() const
{
    if (m_serverToday.isValid())
        return m_serverToday;
    return QDCalendar::startOfDay(m_calendar ? m_calendar->today() : QDCalendar::dayOf(QDateTime::currentDateTime()));
}

void LVOrderDateSelecteViewController::requestNetworkData()
{
    setLoading(true);
    QPointer<LVOrderDateSelecteViewController> self(this);
    QORHTTPSessionManager::defaultManager()->requestGetServerTodayTimeSucccessHandler(
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            if (!LVReply::isSuccess(reply)) {
                // Without the server's day the window cannot be trusted: the sheet waits for a cancel.
                if (const QString text = LVReply::message(reply, QString()); !text.isEmpty())
                    HUD::showInfo(text);
                if (self->m_calendar)
                    self->m_calendar->reloadData();
                return;
            }
            const std::optional<qint64> ms = wholeNumberOf(reply.toObject().value(QStringLiteral("datas")));
            if (!ms) {
                // A time that does not read counts as no time: the phone's day stands in.
                HUD::showInfo(QStringLiteral("网络时间获取失败以手机时间为基准，可能产生档期偏差"));
                self->requestScheduleList(self->windowStart());
                return;
            }
            self->m_serverToday = QDateTime::fromSecsSinceEpoch(*ms / 1000, QDCalendar::timeZone());
            self->requestScheduleList(self->m_serverToday);
            if (self->m_calendar)
                self->m_calendar->reloadData();
        },
        [self](const HTTPError &) {
            if (!self)
                return;
            HUD::showInfo(QStringLiteral("网络时间获取失败以手机时间为基准，可能产生档期偏差"));
            self->requestScheduleList(self->windowStart());
        });
}

void LVOrderDateSelecteViewController::requestScheduleList(const QDateTime &start)
{
    const QDateTime end = start.addDays(kWindowDays);
    QPointer<LVOrderDateSelecteViewController> self(this);
    QORHTTPSessionManager::defaultManager()->requestScheduleInformationWithSpecifiedDate(
        QJsonValue(), LVGlobalHelper::dateToTimeStamp(start), LVGlobalHelper::dateToTimeStamp(end),
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            if (LVReply::isSuccess(reply)) {
                self->m_calendarDataDic = reply.toObject();
                self->m_calendarDateModelArray.reset();
                self->dealModelData();
                if (self->m_calendar)
                    self->m_calendar->reloadData();
            } else {
                if (const QString text = LVReply::message(reply, QString()); !text.isEmpty())
                    HUD::showInfo(text);
                self->clickCancelButton(nullptr);
                if (!self)
                    return;
            }
            self->setLoading(false);
        },
        [self](const HTTPError &) {
            if (!self)
                return;
            HUD::showInfo(QStringLiteral("网络不给力"));
            self->clickCancelButton(nullptr);
        });
}

QList<CalendarDateModel> LVOrderDateSelecteViewController::calendarDateModelArray()
{
    if (!m_calendarDateModelArray)
        m_calendarDateModelArray = CalendarDateModel::listFromDatas(m_calendarDataDic.value(QStringLiteral("datas")));
    return *m_calendarDateModelArray;
}

void LVOrderDateSelecteViewController::dealModelData()
{
    if (m_isOpenAllDays || !m_calendar)
        return;
    const QList<CalendarDateModel> records = calendarDateModelArray();
    QList<QDate> open;
    QList<QDate> unselectable;
    for (const CalendarDateModel &record : records) {
        const QDate day = record.day();
        if (!day.isValid())
            continue; // a day that does not read is neither open nor full
        open.append(day);
        // A day the server lists over its limit has no room either.
        if (!record.order_id.isEmpty() && record.confirm_count >= record.open_count)
            unselectable.append(day);
    }
    const QDate first = QDCalendar::dayOf(windowStart());
    QList<QDate> closed;
    for (int i = 0; i <= kWindowDays; ++i) {
        const QDate day = first.addDays(i);
        if (!dateInDateArray(day, open))
            closed.append(day);
    }
    unselectable = closed + unselectable;
    // A preselected today that cannot be chosen is dropped; any other preselected day stays.
    if (dateInDateArray(m_calendar->today(), unselectable))
        m_calendar->deselectDate(m_calendar->today());
    m_calendar->setLv_PlaceHolder(unselectable);
}

bool LVOrderDateSelecteViewController::dateInDateArray(const QDate &date, const QList<QDate> &array)
{
    return date.isValid() && array.contains(date);
}

void LVOrderDateSelecteViewController::clickDoneButton(QAbstractButton *button)
{
    if (m_doneButton)
        m_doneButton(button);
}

void LVOrderDateSelecteViewController::clickCancelButton(QAbstractButton *button)
{
    if (m_cancelButton)
        m_cancelButton(button);
}

// --- Answers to the calendar -------------------------------------------------------------------------------------------

QDate LVOrderDateSelecteViewController::minimumDateForCalendar(QDCalendar *calendar)
{
    if (m_serverToday.isValid())
        return QDCalendar::dayOf(m_serverToday);
    return calendar ? calendar->today() : QDate();
}

QDate LVOrderDateSelecteViewController::maximumDateForCalendar(QDCalendar *calendar)
{
    const QDate start = minimumDateForCalendar(calendar);
    return start.isValid() ? start.addDays(kWindowDays) : QDate();
}

std::optional<bool> LVOrderDateSelecteViewController::shouldSelectDate(QDCalendar *calendar, const QDate &date)
{
    return !(calendar && dateInDateArray(date, calendar->lv_PlaceHolder()));
}

void LVOrderDateSelecteViewController::didSelectDate(QDCalendar *calendar, const QDate &date)
{
    Q_UNUSED(calendar);
    Q_UNUSED(date);
}

void LVOrderDateSelecteViewController::didDeselectDate(QDCalendar *calendar, const QDate &date)
{
    Q_UNUSED(calendar);
    Q_UNUSED(date);
}

std::optional<quint64> LVOrderDateSelecteViewController::cellShapeForDate(QDCalendar *calendar,
                                                                          QDCalendarAppearance *appearance,
                                                                          const QDate &date)
{
    Q_UNUSED(calendar);
    Q_UNUSED(appearance);
    Q_UNUSED(date);
    return 1; // the rectangle
}
