/*
 * Shows the followed photographers in a plain table with fixed-height rows, one row per object of
 * the reply's "datas" array. Every viewWillAppear asks for the list again. A successful reply
 * replaces m_dataSource whole, reloads the table and shows or hides the empty label. A failed or
 * unsuccessful reply keeps the rows already shown and shows the empty label only when there are
 * none. The handlers hold a QPointer, so a reply that arrives after the screen is gone does
 * nothing. A tap pushes a home page for that row's user_id.
 */
#include "profile/QORFollowViewController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVReplyHandlers.h"
#include "orders/LVEmptyDataLabel.h"
#include "platform/hud.h"
#include "platform/navigationcontroller.h"
#include "profile/QORHomePageController.h"
#include "profile/QORMyFllowTableViewCell.h"

namespace {

// The same identifier registers the cell class and dequeues it, so both uses have to match.
const QString kCell = QStringLiteral("Cell");

} // namespace

QORFollowViewController::QORFollowViewController(QObject *parent)
    : LVTableViewController(TableView::Style::Plain, parent)
{
}

void QORFollowViewController::viewDidLoad()
{
    LVTableViewController::viewDidLoad();
    _customWidget();
}

void QORFollowViewController::_customWidget()
{
    setTitle(QStringLiteral("关注"));
    TableView *table = tableView();
    table->registerCellClass<QORMyFllowTableViewCell>(kCell);
    // The estimate and the height are both rowHeight (75), the same value heightForRowAtIndexPath
    // returns.
    table->setEstimatedRowHeight(rowHeight);
    table->setRowHeight(rowHeight);
    table->setSeparatorColor(LVColors::tableSeparator);
    // No separator lines under the last row.
    table->setTableFooterView(new QWidget);
}

void QORFollowViewController::viewWillAppear(bool animated)
{
    LVTableViewController::viewWillAppear(animated);
    // The bar is shown again on every appearance, whatever state the previous screen left it in.
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
    _requestData();
}

void QORFollowViewController::_requestData()
{
    QPointer<QORFollowViewController> self(this);
    // Nothing stops a second request while one is pending, so each reply that arrives simply
    // replaces the rows again.
    QORHTTPSessionManager::defaultManager()->requestAllOwnFollowUserListSuccessHandler(
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            if (LVReply::isSuccess(reply)) {
                self->m_dataSource = reply[QStringLiteral("datas")].toArray();
                self->tableView()->reloadData();
                if (self->m_dataSource.isEmpty())
                    self->showEmptyView();
                else
                    self->hideEmptyView();
                return;
            }
            // An unsuccessful reply shows the server's message if there is one. The rows from an
            // earlier load stay, and the empty label appears only when the list is empty.
            const QString message = LVReply::message(reply, QString());
            if (!message.isEmpty())
                HUD::showInfo(message);
            if (self->m_dataSource.isEmpty())
                self->showEmptyView();
        },
        [self](const HTTPError &) {
            if (!self)
                return;
            // A network failure always shows this fixed text, whatever the error was.
            HUD::showInfo(QStringLiteral("网络不给力"));
            if (self->m_dataSource.isEmpty())
                self->showEmptyView();
        });
}

void QORFollowViewController::showEmptyView()
{
    QWidget *host = view();
    // The label sits a little above the view's middle. A 375×667 view gives (187, 333 - 64) =
    // (187, 269), which is mapped into the table's coordinates because the label is placed on the
    // table.
    const QPoint centre(host->width() / 2, host->height() / 2 - emptyLabelOffset);
    LVEmptyDataLabel::show(tableView(), tableView()->mapFrom(host, centre), LVColors::screenBackground);
}

void QORFollowViewController::hideEmptyView()
{
    LVEmptyDataLabel::hide(tableView());
}

int QORFollowViewController::numberOfRowsInSection(TableView *, int)
{
    // There is a single section, and its row count is the array size, which is 0 before the first
    // successful load.
    return int(m_dataSource.size());
}

QVariant QORFollowViewController::keyForRowAtIndexPath(TableView *, IndexPath indexPath)
{
    // An index outside the array gets a null key instead of reading past the end.
    return indexPath.row >= 0 && indexPath.row < m_dataSource.size()
               ? RowFocus::idKey(m_dataSource.at(indexPath.row).toObject().value(QStringLiteral("user_id")))
               : QVariant();
}

TableViewCell *QORFollowViewController::cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    auto *cell = static_cast<QORMyFllowTableViewCell *>(tableView->dequeueReusableCell(kCell, indexPath));
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    cell->setDataDict(m_dataSource.at(indexPath.row).toObject());
    return cell;
}

qreal QORFollowViewController::heightForRowAtIndexPath(TableView *, IndexPath)
{
    return rowHeight;
}

void QORFollowViewController::didSelectRowAtIndexPath(TableView *, IndexPath indexPath)
{
    // A stale index, for example from a tap while a reload shrinks the list, is ignored.
    if (indexPath.row < 0 || indexPath.row >= m_dataSource.size())
        return;
    // A row without a user id opens the own page, which the home page takes 0 for.
    _pushToHomePage(m_dataSource.at(indexPath.row).toObject().value(QStringLiteral("user_id")).toInteger(0));
}

void QORFollowViewController::_pushToHomePage(qint64 userId)
{
    NavigationController *navigation = navigationController();
    // Without a navigation controller the tap does nothing.
    if (!navigation)
        return;
    auto *home = new QORHomePageController;
    home->setUserId(userId);
    // The pushed page hides the bottom bar.
    home->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(home, true);
}
