#include "workbench/QORMessageManagementController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVAnchorStatistics.h"
#include "frame/LVGlobalHelper.h"
#include "frame/LVReplyHandlers.h"
#include "frame/LVTaskDoneGuideWebViewController.h"
#include "frame/LVUserSession.h"
#include "frame/LVViewController.h"
#include "frame/QORDescriptionView.h"
#include "frame/QORFreeView.h"
#include "orders/LVOrderDetailsViewController.h"
#include "orders/LVOrderManagementModel.h"
#include "orders/LVOrderState.h"
#include "platform/appconfig.h"
#include "platform/background.h"
#include "platform/dispatch.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/labels.h"
#include "platform/modelmapper.h"
#include "platform/navigationcontroller.h"
#include "platform/notificationcenter.h"
#include "platform/refreshcontrol.h"
#include "platform/storyboard.h"
#include "platform/window.h"
#include "wallet/LVPaymentAccountViewController.h"
#include "wallet/LVRealNameViewController.h"
#include "workbench/LVShareQRCodeViewController.h"
#include "workbench/LVUnreadMessageModel.h"
#include "workbench/QORMessageManagementCell.h"
#include "works/authoring/LVCreateWorkGuideController.h"

#include <QLabel>
#include <QPushButton>

LUMVANE_REGISTER_SCENE("Main", "QORMessageManagementController", QORMessageManagementController);

namespace {

const QString kOrderCell = QStringLiteral("MessageManagementCell");
const QString kTaskCell = QStringLiteral("Cell");
constexpr char32_t kBulbGlyph = 0xE916;

void toastOf(const QJsonValue &reply)
{
    const QString message = LVReply::message(reply, QString());
    if (!message.isEmpty())
        HUD::showInfo(message);
}

} // namespace

QORMessageManagementController::QORMessageManagementController(QObject *parent)
    : ViewController(parent)
{
    setTitle(QStringLiteral("任务板"));
}

QORMessageManagementController::~QORMessageManagementController()
{
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
    }
}

TableView *QORMessageManagementController::tableView()
{
    view();
    return m_table;
}

void QORMessageManagementController::loadView()
{
    m_table = new TableView(TableView::Style::Grouped);
    m_table->setObjectName(QStringLiteral("tableView"));
    setView(m_table);
}

void QORMessageManagementController::viewDidLoad()
{
    ViewController::viewDidLoad();
    LVUserSession::requestQiNiuUploadToken();
    _customWidget();
    // Pushes arrive while the board lives; they need nothing of it.
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("ReceiveRemoteNotification"),
                                                    [](const Notification &) {});
    QPointer<QORMessageManagementController> self(this);
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("signInSuccess"), [self](const Notification &) {
        if (self)
            self->_refresh();
    });
}

void QORMessageManagementController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
    if (LVUserSession::isSignIn()) {
        _requesetPendingTaskList();
        requestUnReadMessageCount();
    }
}

void QORMessageManagementController::_customWidget()
{
    setTitle(QStringLiteral("任务板"));
    auto *holder = new QWidget;
    holder->setFixedSize(45, 44);
    auto *bulb = new QPushButton(Fonts::glyph(kBulbGlyph), holder);
    bulb->setObjectName(QStringLiteral("bulbButton"));
    bulb->setAccessibleName(QStringLiteral("任务板事项"));
    bulb->setToolTip(bulb->accessibleName());
    bulb->setFont(Fonts::icon(18));
    bulb->setFlat(true);
    bulb->setFocusPolicy(Qt::TabFocus);
    bulb->setCursor(Qt::PointingHandCursor);
    bulb->setStyleSheet(QStringLiteral("QPushButton { color: rgb(246, 98, 72); background: transparent; border: none; }"
                                       "QPushButton:pressed { color: rgba(246, 98, 72, 128); }"));
    bulb->setGeometry(0, 0, 45, 44);
    QPointer<QORMessageManagementController> self(this);
    connect(bulb, &QPushButton::clicked, this, [self] {
        if (self)
            self->_bulbAction();
    });
    navigationItem()->setRightBarButtonItems({new BarButtonItem(holder)});

    TableView *table = m_table;
    table->setBackgroundColor(LVColors::screenBackground);
    table->setSeparatorColor(LVColors::tableSeparator);
    table->setTableFooterView(new QWidget);
    table->setEstimatedRowHeight(0.24 * Screen::width());
    table->registerCellClass<QORMessageManagementCell>(kOrderCell);
    table->setDataSource(this);
    table->setDelegate(this);
    m_header = RefreshHeader::attach(table, [self] {
        if (self)
            self->_refresh();
    });
    m_header->setLastUpdatedTimeLabelHidden(true);
    m_header->setStateLabelHidden(true);
}

void QORMessageManagementController::refreshTask()
{
    _refresh();
}

void QORMessageManagementController::_refresh()
{
    if (!LVUserSession::isSignIn()) {
        // Nothing is on its way, so a pull must not keep turning.
        _endRefreshing();
        return;
    }
    _requesetPendingTaskList();
    requestUnReadMessageCount();
}

void QORMessageManagementController::_beginRefreshing()
{
    if (m_header && !m_header->isRefreshing())
        m_header->beginRefreshing();
    else
        _refresh();
}

void QORMessageManagementController::_endRefreshing()
{
    if (m_header)
        m_header->endRefreshing();
}

void QORMessageManagementController::_requesetPendingTaskList()
{
    QPointer<QORMessageManagementController> self(this);
    QORHTTPSessionManager::defaultManager()->requestPendingTaskSuccessHandler(
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            self->_requestOredrList();
            if (!LVReply::isSuccess(reply)) {
                toastOf(reply);
                return;
            }
            QList<LVPendingTaskModel> tasks = ModelMapper::mapList<LVPendingTaskModel>(reply[QStringLiteral("datas")]);
            if (tasks.size() > maximumSystemTasks)
                tasks = tasks.mid(0, maximumSystemTasks);
            self->m_systemTaskDataArr = tasks;
        },
        [self](const HTTPError &) {
            if (!self)
                return;
            self->_endRefreshing();
            HUD::showInfo(QStringLiteral("网络不给力"));
        });
}

void QORMessageManagementController::_requestOredrList()
{
    QPointer<QORMessageManagementController> self(this);
    QORHTTPSessionManager::defaultManager()->requestOrderListSuccessHandler(
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            if (LVReply::isSuccess(reply)) {
                self->_processData(reply[QStringLiteral("datas")]);
                self->_endRefreshing();
                return;
            }
            self->_endRefreshing();
            self->m_table->reloadData();
            toastOf(reply);
        },
        [self](const HTTPError &) {
            if (!self)
                return;
            self->m_table->reloadData();
            self->_endRefreshing();
            HUD::showInfo(QStringLiteral("网络不给力"));
        });
}

QJsonArray QORMessageManagementController::ordersAwaitingPhotographer(const QJsonValue &orders)
{
    QJsonArray kept;
    for (const QJsonValue &order : orders.toArray()) {
        if (!order.isObject())
            continue;
        const auto state = ModelMapper::map<QORMessageModel>(order).state;
        if (OrderState::awaitsPhotographer(state))
            kept.append(order);
    }
    return kept;
}

void QORMessageManagementController::_processData(const QJsonValue &orders)
{
    m_dataSource.clear();
    const QJsonArray kept = ordersAwaitingPhotographer(orders);
    m_dataDictSource = kept;
    for (const QJsonValue &order : kept)
        m_dataSource.append(ModelMapper::map<QORMessageModel>(order));
    // The table changes after the reply's own handling has finished.
    QPointer<QORMessageManagementController> self(this);
    Dispatch::main(
        [self, none = kept.isEmpty()] {
            if (!self || !self->m_table)
                return;
            if (none) {
                self->m_table->reloadData();
                if (!self->m_systemTaskDataArr.isEmpty())
                    self->_removeFreeView();
                else
                    self->_addFreeView();
            } else {
                self->_removeFreeView();
                self->m_table->reloadData();
            }
        },
        this);
}

void QORMessageManagementController::requestUnReadMessageCount()
{
    QPointer<QORMessageManagementController> self(this);
    QORHTTPSessionManager::defaultManager()->requestUnReadMessageCountSuccessHandler(
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            if (!LVReply::isSuccess(reply)) {
                toastOf(reply);
                return;
            }
            const auto counts = ModelMapper::map<LVUnreadMessageModel>(reply[QStringLiteral("datas")]);
            LVGlobalHelper::setTabbarPendCount(counts.pendCount());
            LVGlobalHelper::setTabbarMessageCount(counts.messageCount());
        },
        [self](const HTTPError &) {
            if (self)
                HUD::showInfo(QStringLiteral("网络不给力"));
        });
}

void QORMessageManagementController::_addFreeView()
{
    if (!m_table || ViewTags::viewWithTag(m_table, freeViewTag) || !m_dataSource.isEmpty())
        return;
    auto *free = new QORFreeView;
    ViewTags::setTag(free, freeViewTag);
    free->setParent(m_table);
    const int width = m_table->width() > 0 ? m_table->width() : Screen::width();
    const QSize size(Screen::width(), QORFreeView::defaultHeight);
    free->setGeometry(qRound(width / 2.0 - size.width() / 2.0), qRound(freeViewCentreY - size.height() / 2.0),
                      size.width(), size.height());
    free->show();
    free->raise();
}

void QORMessageManagementController::_removeFreeView()
{
    if (!m_table)
        return;
    if (QWidget *free = ViewTags::viewWithTag(m_table, freeViewTag)) {
        ViewTags::setTag(free, 0);
        free->hide();
        free->deleteLater();
    }
}

void QORMessageManagementController::_bulbAction()
{
    LVAnchorStatistics::anchorStatistics(QString::fromLatin1(AnchorOperationCode::TaskBoardHelp));
    auto *help = new QORDescriptionView;
    help->setTitle(QStringLiteral("任务板事项"));
    help->setDescriptionText(QStringLiteral(
        "您可以在这里处理系统任务和订单任务。\n\n系统任务会帮助您更好的完善个人品牌。\n\n订单任务会随时提醒您需要处理的事项，"
        "比如预约提醒、拍摄提醒、上传精修片提醒。是摄影师的贴心小助理。：）"));
    help->setType(2);
    help->show();
}

// --- Sections and rows -----------------------------------------------------------------------------------------------

int QORMessageManagementController::numberOfSectionsInTableView(TableView *)
{
    return 2;
}

int QORMessageManagementController::numberOfRowsInSection(TableView *, int section)
{
    return section == 0 ? int(m_systemTaskDataArr.size()) : int(m_dataSource.size());
}

QVariant QORMessageManagementController::keyForRowAtIndexPath(TableView *, IndexPath indexPath)
{
    QVariant id;
    if (indexPath.section == 0 && indexPath.row >= 0 && indexPath.row < m_systemTaskDataArr.size())
        id = RowFocus::idKey(m_systemTaskDataArr.at(indexPath.row)._id);
    else if (indexPath.section == 1 && indexPath.row >= 0 && indexPath.row < m_dataDictSource.size())
        id = RowFocus::idKey(m_dataDictSource.at(indexPath.row).toObject().value(QStringLiteral("id")));
    if (!id.isValid())
        return {};
    return QVariantList{indexPath.section == 0 ? QStringLiteral("task") : QStringLiteral("order"), id};
}

TableViewCell *QORMessageManagementController::cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    if (indexPath.section == 0) {
        auto *cell = qobject_cast<QORSysMessageCell *>(tableView->dequeueReusableCell(kTaskCell));
        if (!cell)
            cell = new QORSysMessageCell(TableViewCell::Style::Default, kTaskCell);
        if (indexPath.row >= 0 && indexPath.row < m_systemTaskDataArr.size())
            cell->setTaskModel(m_systemTaskDataArr.at(indexPath.row));
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        return cell;
    }
    auto *cell = static_cast<QORMessageManagementCell *>(tableView->dequeueReusableCell(kOrderCell, indexPath));
    if (!m_dataSource.isEmpty())
        cell->setModel(m_dataSource.at(qBound(0, indexPath.row, int(m_dataSource.size()) - 1)));
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    return cell;
}

qreal QORMessageManagementController::heightForRowAtIndexPath(TableView *, IndexPath indexPath)
{
    return indexPath.section == 0 ? 95 : 110;
}

qreal QORMessageManagementController::heightForHeaderInSection(TableView *, int section)
{
    const bool tasks = !m_systemTaskDataArr.isEmpty();
    if (section == 0)
        return tasks ? 30 : 0.1;
    return tasks ? 10 : 0.1;
}

qreal QORMessageManagementController::heightForFooterInSection(TableView *, int)
{
    return 0.1;
}

QWidget *QORMessageManagementController::viewForHeaderInSection(TableView *tableView, int section)
{
    if (section != 0 || m_systemTaskDataArr.isEmpty())
        return nullptr;
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("systemTaskHeader"));
    fillBackground(header, LVColors::screenBackground);
    const int width = tableView->width() > 0 ? tableView->width() : Screen::width();
    header->resize(width, 30);
    auto *label = new QLabel(QStringLiteral("来自系统的%1条信息").arg(m_systemTaskDataArr.size()), header);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Fonts::system(11));
    Labels::setTextColour(label, QColor(140, 140, 140));
    label->setGeometry(15, 0, width - 15, 30);
    return header;
}

void QORMessageManagementController::didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == 1) {
        _openOrder(indexPath.row);
        return;
    }
    if (indexPath.section == 0 && indexPath.row >= 0 && indexPath.row < m_systemTaskDataArr.size())
        dispatchTask(m_systemTaskDataArr.at(indexPath.row));
}

void QORMessageManagementController::_openOrder(int row)
{
    if (m_dataDictSource.isEmpty())
        return;
    const QJsonValue order = m_dataDictSource.at(qBound(0, row, int(m_dataDictSource.size()) - 1));
    const auto model = ModelMapper::map<LVOrderManagementModel>(order);
    auto *details = qobject_cast<LVOrderDetailsViewController *>(
        Storyboard::instantiate(QStringLiteral("Main"), QStringLiteral("LVOrderDetailsViewController")));
    if (!details)
        return;
    details->setOrderID(QString::number(model.ID));
    QPointer<QORMessageManagementController> self(this);
    details->enableOrderOpration = [self] {
        if (self)
            self->_beginRefreshing();
    };
    _push(details);
}

// --- Tasks -----------------------------------------------------------------------------------------------------------

void QORMessageManagementController::dispatchTask(const LVPendingTaskModel &task)
{
    using Handler = void (QORMessageManagementController::*)();
    static const QHash<QString, Handler> handlers{
        {QStringLiteral("profile"), &QORMessageManagementController::_profile},
        {QStringLiteral("account"), &QORMessageManagementController::_account},
        {QStringLiteral("series"), &QORMessageManagementController::_series},
        {QStringLiteral("schedules"), &QORMessageManagementController::_schedules},
        {QStringLiteral("a_work"), &QORMessageManagementController::_a_work},
        {QStringLiteral("a_order"), &QORMessageManagementController::_a_order},
        {QStringLiteral("verify"), &QORMessageManagementController::_verify},
        {QStringLiteral("wechat_bind"), &QORMessageManagementController::_wechat_bind},
    };
    const auto handler = handlers.constFind(task.code);
    if (handler != handlers.constEnd()) {
        (this->*(*handler))();
        return;
    }
    if (!task.detail_url.isEmpty())
        _pushToWebViewControllerWithURLString(task.detail_url);
}

bool QORMessageManagementController::_push(ViewController *controller)
{
    NavigationController *navigation = navigationController();
    if (!controller)
        return false;
    if (!navigation) {
        delete controller;
        return false;
    }
    controller->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(controller, true);
    return true;
}

// Tasks that change the photographer's own records need a session; without one the landing opens instead.
#define LV_REQUIRE_SESSION()                                                                                           \
    if (!LVUserSession::isSignIn()) {                                                                                  \
        LVUserSession::signIn();                                                                                       \
        return;                                                                                                        \
    }

void QORMessageManagementController::_profile()
{
    LV_REQUIRE_SESSION();
    _push(Storyboard::instantiate(QStringLiteral("EditInformation"), QStringLiteral("EditInformation")));
}

void QORMessageManagementController::_account()
{
    LV_REQUIRE_SESSION();
    _push(new LVPaymentAccountViewController);
}

void QORMessageManagementController::_series()
{
    LV_REQUIRE_SESSION();
    _push(Storyboard::instantiate(QStringLiteral("QOREditSet"), QStringLiteral("setManagementVC")));
}

void QORMessageManagementController::_schedules()
{
    LV_REQUIRE_SESSION();
    _push(Storyboard::instantiateInitial(QStringLiteral("ScheduleManagementViewController")));
    QPointer<QORMessageManagementController> self(this);
    QORHTTPSessionManager::defaultManager()->noticeServerCompletionFinishScheduleTaskSuccessHandler(
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            if (LVReply::isSuccess(reply))
                self->_beginRefreshing();
            else
                toastOf(reply);
        },
        [](const HTTPError &) {});
}

#undef LV_REQUIRE_SESSION

void QORMessageManagementController::_a_work()
{
    _push(new LVCreateWorkGuideController);
}

void QORMessageManagementController::_a_order()
{
    auto *page = new LVTaskDoneGuideWebViewController;
    page->setUrl(AppConfig::resolve(AppConfig::current().webHost, QStringLiteral("/task/order")).toString());
    _push(page);
}

void QORMessageManagementController::_verify()
{
    _push(new LVRealNameViewController);
}

void QORMessageManagementController::_wechat_bind()
{
    _push(new LVShareQRCodeViewController);
}

void QORMessageManagementController::_pushToWebViewControllerWithURLString(const QString &url)
{
    auto *page = new LVTaskDoneGuideWebViewController;
    page->setUrl(url);
    _push(page);
}
