/*
 * Builds one customer's page as a grouped table. viewDidLoad starts the order request and then
 * puts the customer card in the table header. Both read m_model, so setModel must come before the
 * view loads. The reply replaces the order list and reloads the table. The row methods index that
 * list, and a selected row pushes the order's details onto the navigation stack. The card's call
 * button leads to _callSomeOne.
 */
#include "orders/QORCustomerDetailsController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVGlobalHelper.h"
#include "frame/LVReplyHandlers.h"
#include "orders/LVOrderDetailsViewController.h"
#include "orders/QORCustomerDetailsCell.h"
#include "orders/QORCustomerInfoView.h"
#include "platform/hud.h"
#include "platform/navigationcontroller.h"

#include <QPushButton>

namespace {
const QString kCell = QStringLiteral("CustomerOrderCell");
}

QORCustomerDetailsController::QORCustomerDetailsController(QObject *parent)
    : LVTableViewController(TableView::Style::Grouped, parent)
{
}

void QORCustomerDetailsController::viewDidLoad()
{
    LVTableViewController::viewDidLoad();
    _loadData();
    _customWidget();
}

void QORCustomerDetailsController::_customWidget()
{
    TableView *table = tableView();
    table->setEstimatedRowHeight(rowHeight);
    table->registerCellClass<QORCustomerDetailsCell>(kCell);
    auto *card = new QORCustomerInfoView;
    card->setModel(m_model);
    QPointer<QORCustomerDetailsController> self(this);
    connect(card->callPhoneButton(), &QPushButton::clicked, this, [self] {
        if (self)
            self->_callSomeOne();
    });
    m_infoView = card;
    table->setTableHeaderView(card);
    table->setTableFooterView(new QWidget);
}

void QORCustomerDetailsController::_loadData()
{
    QPointer<QORCustomerDetailsController> self(this);
    QORHTTPSessionManager::defaultManager()->requestCustomerListWithCustomerId(
        QString::number(m_model._id), 0, 0,
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            if (!LVReply::isSuccess(reply)) {
                HUD::showInfo(LVReply::message(reply, QString()));
                return;
            }
            const auto orders = ModelMapper::mapList<LVCustomerOrderModel>(reply[QStringLiteral("datas")]);
            // An empty order list leaves the rows already shown and does not reload.
            if (orders.isEmpty())
                return;
            self->m_orderDataSource = orders;
            self->tableView()->reloadData();
        },
        // The page keeps its card and says nothing when the orders cannot be fetched.
        [](const HTTPError &) {});
}

int QORCustomerDetailsController::numberOfRowsInSection(TableView *, int)
{
    return int(m_orderDataSource.size());
}

QVariant QORCustomerDetailsController::keyForRowAtIndexPath(TableView *, IndexPath indexPath)
{
    // Rows outside the list get an empty key rather than reading past its end;
    // cellForRowAtIndexPath and didSelectRowAtIndexPath keep the same bounds.
    return indexPath.row >= 0 && indexPath.row < m_orderDataSource.size()
               ? RowFocus::idKey(m_orderDataSource.at(indexPath.row)._id)
               : QVariant();
}

TableViewCell *QORCustomerDetailsController::cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    auto *cell = static_cast<QORCustomerDetailsCell *>(tableView->dequeueReusableCell(kCell, indexPath));
    if (indexPath.row >= 0 && indexPath.row < m_orderDataSource.size())
        cell->setModel(m_orderDataSource.at(indexPath.row));
    return cell;
}

qreal QORCustomerDetailsController::heightForRowAtIndexPath(TableView *, IndexPath)
{
    return rowHeight;
}

qreal QORCustomerDetailsController::heightForHeaderInSection(TableView *, int)
{
    return 10;
}

qreal QORCustomerDetailsController::heightForFooterInSection(TableView *, int)
{
    return 0.1;
}

void QORCustomerDetailsController::didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    // The row is deselected even when the tap goes nowhere: outside the list or without a
    // navigation controller, nothing else happens.
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= m_orderDataSource.size())
        return;
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto *details = new LVOrderDetailsViewController;
    // The details screen takes the order id as decimal text; an id of 1024 goes as "1024".
    details->setOrderID(QString::number(m_orderDataSource.at(indexPath.row)._id));
    navigation->pushViewController(details, true);
}

void QORCustomerDetailsController::_callSomeOne()
{
    // The phone is shown in the question and also passed as the number to dial. It is not checked
    // here, so an empty phone is passed as it is.
    LVGlobalHelper::callPhoneAlert(QStringLiteral("提示"), QStringLiteral("确定拨打:%1吗?").arg(m_model.phone),
                                   m_model.phone, this);
}
