/*
 * Shows one of three notice lists: likes, fans or system messages, chosen by m_messageType before
 * the view loads. viewDidLoad registers the row class and starts the matching request. A
 * successful reply replaces the rows and shows or hides the empty label, then asks the server to
 * mark that list read through the list's own path. The title set here is also what later steps
 * compare to decide what a tap opens. Through the view's resize events, the empty label stays
 * centred, lifted by emptyLabelRaise.
 */
#include "workbench/LVThumbTableViewController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVReplyHandlers.h"
#include "orders/LVEmptyDataLabel.h"
#include "platform/hud.h"
#include "platform/modelmapper.h"
#include "profile/QORHomePageController.h"
#include "workbench/LVThumbTableViewCell.h"
#include "works/library/QORProPreviewController.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>

namespace {

const QString kCell = QStringLiteral("Cell");
const QString kLikesTitle = QStringLiteral("赞");
const QString kFansTitle = QStringLiteral("粉丝");

// Takes a row as a JSON value. Anything that is not an object reads as an empty object, so every
// key then gives 0.
qint64 integerOf(const QJsonValue &row, const QString &key)
{
    return LVThumbTableViewCell::integerOf(row.toObject(), key);
}

} // namespace

LVThumbTableViewController::LVThumbTableViewController(QObject *parent)
    : LVTableViewController(parent)
{
}

void LVThumbTableViewController::viewDidLoad()
{
    LVTableViewController::viewDidLoad();
    tableView()->registerCellClass<LVThumbTableViewCell>(kCell);
    // The controller watches its own view so it can keep the empty label in place on resize.
    view()->installEventFilter(this);
    _customWidget();
}

void LVThumbTableViewController::_customWidget()
{
    // A type outside 0 to 2 loads nothing and leaves the title unset.
    switch (m_messageType) {
    case 2:
        _loadSystemMessageData();
        setTitle(QStringLiteral("系统消息"));
        break;
    case 1:
        _loadFollowMessageData();
        setTitle(kFansTitle);
        break;
    case 0:
        _loadThumbMessageData();
        setTitle(kLikesTitle);
        break;
    default: break;
    }
    tableView()->setBackgroundColor(LVColors::screenBackground);
    // No separator lines under the last row.
    tableView()->setTableFooterView(new QWidget);
    // The empty label stays visible until a reply brings at least one row.
    showEmptyView();
}

void LVThumbTableViewController::viewWillAppear(bool animated)
{
    LVTableViewController::viewWillAppear(animated);
    // The navigation bar is shown on every appearance, whatever the previous screen left.
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
}

void LVThumbTableViewController::_loadThumbMessageData()
{
    QPointer<LVThumbTableViewController> self(this);
    QORHTTPSessionManager::defaultManager()->requestAllApprovalListSuccessHandler(
        [self](const QJsonValue &reply) {
            // Each list has its own read path, and it is passed on so that the list is marked read
            // only after a successful reply.
            if (self)
                self->_handleListReply(reply, QStringLiteral("user/notify/favor/read"));
        },
        [self](const HTTPError &) {
            // A network failure shows a fixed notice and leaves the rows and the empty label as
            // they were.
            if (self)
                HUD::showInfo(QStringLiteral("网络不给力"));
        });
}

void LVThumbTableViewController::_loadFollowMessageData()
{
    QPointer<LVThumbTableViewController> self(this);
    QORHTTPSessionManager::defaultManager()->requestAllFollowListSuccessHandler(
        [self](const QJsonValue &reply) {
            if (self)
                self->_handleListReply(reply, QStringLiteral("user/notify/follow/read"));
        },
        [self](const HTTPError &) {
            if (self)
                HUD::showInfo(QStringLiteral("网络不给力"));
        });
}

void LVThumbTableViewController::_loadSystemMessageData()
{
    QPointer<LVThumbTableViewController> self(this);
    QORHTTPSessionManager::defaultManager()->requestAllSystemNotificationListSuccessHandler(
        [self](const QJsonValue &reply) {
            if (self)
                self->_handleListReply(reply, QStringLiteral("user/notify/sys/read"));
        },
        [self](const HTTPError &) {
            if (self)
                HUD::showInfo(QStringLiteral("网络不给力"));
        });
}

void LVThumbTableViewController::_handleListReply(const QJsonValue &reply, const QString &readPath)
{
    if (!LVReply::isSuccess(reply)) {
        // Nothing is marked read for a list the photographer has not seen.
        const QString message = LVReply::message(reply, QString());
        if (!message.isEmpty())
            HUD::showInfo(message);
        return;
    }
    // The rows are shown before the read request is sent.
    _processData(reply);
    _setAllMessageReadedWithApi(readPath);
}

void LVThumbTableViewController::_processData(const QJsonValue &reply)
{
    // "datas" that is no list shows as an empty one; rows that are no objects are left out, so every row drawn is a
    // notice.
    QJsonArray rows;
    // Example: a "datas" of [{…}, 3, {…}] gives two rows.
    for (const QJsonValue &row : reply[QStringLiteral("datas")].toArray()) {
        if (row.isObject())
            rows.append(row);
    }
    m_dataSource = rows;
    tableView()->reloadData();
    if (m_dataSource.isEmpty())
        showEmptyView();
    else
        hideEmptyView();
}

void LVThumbTableViewController::_setAllMessageReadedWithApi(const QString &api)
{
    // Whatever the server answers, the list stays as it is.
    QORHTTPSessionManager::defaultManager()->setAllMessageToHasBeenReadWithURLString(api, {}, {});
}

void LVThumbTableViewController::showEmptyView()
{
    // The label is added at the origin and then moved by _placeEmptyView.
    LVEmptyDataLabel::show(view(), QPoint(), LVColors::screenBackground);
    _placeEmptyView();
}

void LVThumbTableViewController::_placeEmptyView()
{
    QWidget *label = ViewTags::viewWithTag(view(), LVEmptyDataLabel::tag);
    if (!label || label == view())
        return;
    // Example: a 375 by 667 view and a 200 by 40 label put the label at x 87 and y 333 −
    // emptyLabelRaise − 20. raise() keeps it above the table.
    label->move(view()->width() / 2 - label->width() / 2, view()->height() / 2 - emptyLabelRaise - label->height() / 2);
    label->raise();
}

void LVThumbTableViewController::hideEmptyView()
{
    LVEmptyDataLabel::hide(view());
}

bool LVThumbTableViewController::eventFilter(QObject *watched, QEvent *event)
{
    // The label keeps its place over the middle of the screen as the screen takes its size.
    if (watched == view() && event->type() == QEvent::Resize)
        _placeEmptyView();
    // The base class still sees every event.
    return LVTableViewController::eventFilter(watched, event);
}

int LVThumbTableViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_dataSource.size());
}

QVariant LVThumbTableViewController::keyForRowAtIndexPath(TableView *, IndexPath indexPath)
{
    // Rows out of range give an empty key; otherwise the key comes from the row's id.
    return indexPath.row >= 0 && indexPath.row < m_dataSource.size()
               ? RowFocus::idKey(m_dataSource.at(indexPath.row).toObject().value(QStringLiteral("id")))
               : QVariant();
}

TableViewCell *LVThumbTableViewController::cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    auto *cell = static_cast<LVThumbTableViewCell *>(tableView->dequeueReusableCell(kCell, indexPath));
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    // For a row past the data, the dequeued cell is returned unfilled.
    if (indexPath.row < 0 || indexPath.row >= m_dataSource.size())
        return cell;
    const QJsonObject row = m_dataSource.at(indexPath.row).toObject();
    // The kind is set before the data, because setDataDict fills the row according to it.
    cell->setType(m_messageType);
    cell->setDataDict(row);
    // A reused cell loses the previous row's callback. Only a like from a photographer (type 1)
    // gets a new one, with the actor id copied into it.
    cell->setDidClickHeaderView(nullptr);
    if (title() == kLikesTitle && integerOf(row, QStringLiteral("type")) == 1) {
        QPointer<LVThumbTableViewController> self(this);
        const qint64 actor = integerOf(row, QStringLiteral("actor_id"));
        cell->setDidClickHeaderView([self, actor] {
            if (self)
                self->_pushToHomePage(actor);
        });
    }
    return cell;
}

qreal LVThumbTableViewController::heightForRowAtIndexPath(TableView *, IndexPath)
{
    // Every row has the same height.
    return rowHeight;
}

void LVThumbTableViewController::didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= m_dataSource.size())
        return;
    const QJsonValue row = m_dataSource.at(indexPath.row);
    // The branches compare the title, as cellForRowAtIndexPath does. A like opens the work, a fan
    // who is a photographer opens their home page, and a system row opens nothing.
    if (title() == kLikesTitle)
        _pushToProPreview(integerOf(row, QStringLiteral("work_id")));
    else if (title() == kFansTitle && integerOf(row, QStringLiteral("type")) == 1)
        _pushToHomePage(integerOf(row, QStringLiteral("actor_id")));
}

void LVThumbTableViewController::_pushToProPreview(qint64 workId)
{
    // A missing or unreadable work_id reads as 0 and opens nothing.
    if (workId < 1)
        return;
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto *preview = new QORProPreviewController;
    preview->setIsVerify(2);
    preview->setPid(QString::number(workId));
    navigation->pushViewController(preview, true);
}

void LVThumbTableViewController::_pushToHomePage(qint64 userId)
{
    NavigationController *navigation = navigationController();
    // Nothing is pushed without a navigation controller.
    if (!navigation)
        return;
    auto *home = new QORHomePageController;
    home->setUserId(userId);
    navigation->pushViewController(home, true);
}
