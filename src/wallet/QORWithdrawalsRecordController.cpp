/*
 * Shows the user's withdrawal records in a plain table that the controller itself feeds and
 * delegates. viewDidLoad sets up the table, installs a back item and loads the list once. Each
 * reply replaces the whole list and reloads the table, and each row is drawn by a cell built from
 * one record object. The back item either pops one level or, when popToWallet was set, pops down
 * to the wallet controller in the stack.
 */
#include "wallet/QORWithdrawalsRecordController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVReplyHandlers.h"
#include "frame/LVViewController.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/labels.h"
#include "platform/money.h"
#include "platform/navigationcontroller.h"
#include "platform/window.h"
#include "wallet/LVWalletRules.h"
#include "wallet/LVWalletViewController.h"
#include "wallet/LVWalletWidgets.h"

#include <QLabel>
#include <QPushButton>

using namespace LVWalletWidgets;

namespace {
const QString kCell = QStringLiteral("Cell");
}

QORWithdrawalsRecordCell::QORWithdrawalsRecordCell() : TableViewCell(Style::Default, kCell)
{
    setSelectionStyle(SelectionStyle::None);
    m_countType = Labels::make(contentView(), QString(), Fonts::system(15), QColor(51, 51, 51));
    m_timeLabel = Labels::make(contentView(), QString(), Fonts::system(13), grey);
    // Right-aligned so amounts of any length end at the same edge.
    m_amountLabel = Labels::make(contentView(), QString(), Fonts::system(17), QColor(51, 51, 51),
                                 Qt::AlignRight | Qt::AlignVCenter);
}

void QORWithdrawalsRecordCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int width = contentView()->width();
    // Worked: at width 375 the two left labels span 15 to 230 and the amount spans 230 to 360,
    // leaving 15 at the right edge. The amount label's 70 height matches rowHeight.
    m_countType->setGeometry(15, 12, width - 160, 24);
    m_timeLabel->setGeometry(15, 38, width - 160, 20);
    m_amountLabel->setGeometry(width - 145, 0, 130, 70);
}

void QORWithdrawalsRecordCell::setDataDict(const QJsonObject &record)
{
    m_dataDict = record;
    m_timeLabel->setText(LVWalletRules::recordDateText(LVWalletRules::text(record.value(QStringLiteral("createdAt")))));
    // A trade_state of 0 reads as in progress; every other value reads as completed.
    m_countType->setText(LVWalletRules::integer(record.value(QStringLiteral("trade_state"))) == 0
                             ? QStringLiteral("处理中")
                             : QStringLiteral("已完成"));
    m_amountLabel->setText(Money::yuanOf(record.value(QStringLiteral("amount")), QStringLiteral("￥")));
}

QORWithdrawalsRecordController::QORWithdrawalsRecordController(QObject *parent) : ViewController(parent)
{
}

QORWithdrawalsRecordController::~QORWithdrawalsRecordController()
{
    // The table is held through a QPointer and may outlive the controller; detaching it keeps it
    // from calling back into a destroyed data source or delegate.
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
    }
}

TableView *QORWithdrawalsRecordController::tableView()
{
    // Called for its effect: the view, and with it m_table, is made through loadView if it was not
    // made yet, so the pointer returned is set.
    view();
    return m_table;
}

void QORWithdrawalsRecordController::loadView()
{
    m_table = new TableView(TableView::Style::Plain);
    setView(m_table);
}

void QORWithdrawalsRecordController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setTitle(QStringLiteral("提现记录"));
    m_table->setBackgroundColor(background);
    m_table->setEstimatedRowHeight(rowHeight);
    m_table->setTableFooterView(new QWidget);
    m_table->setSeparatorColor(separator);
    m_table->registerCellClass<QORWithdrawalsRecordCell>(kCell);
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    QPointer<QORWithdrawalsRecordController> self(this);
    // The back action goes through a QPointer, so a tap after the controller is gone does nothing.
    navigationItem()->setLeftBarButtonItem(new BarButtonItem(LVViewController::makeBackButton(20, [self] {
        if (self)
            self->_pop();
    })));
    _loadData();
}

void QORWithdrawalsRecordController::_loadData()
{
    QPointer<QORWithdrawalsRecordController> self(this);
    QORHTTPSessionManager::defaultManager()->requestCashingOutDetailsListSuccessHandler(
        [self](const QJsonValue &reply) {
            if (!self || !self->m_table)
                return;
            if (LVReply::isSuccess(reply)) {
                // A successful reply replaces the whole list; nothing is appended.
                self->m_dataSource = reply[QStringLiteral("datas")].toArray();
                self->m_table->reloadData();
            } else {
                HUD::showInfo(LVReply::message(reply, QStringLiteral("网络错误")));
            }
            // This check runs after either branch. A failed reply keeps the previous list, so the
            // empty view shows only when no list has loaded yet or the last one was empty.
            if (self->m_dataSource.isEmpty())
                showEmptyView(self->m_table, QStringLiteral("暂无交易"));
            else
                hideEmptyView(self->m_table);
        },
        [self](const HTTPError &) {
            // A transport failure shows only the message; the table and the empty view stay as
            // they were.
            if (self)
                HUD::showInfo(QStringLiteral("网络错误"));
        });
}

void QORWithdrawalsRecordController::_pop()
{
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    if (m_popToWallet) {
        // The stack is searched from the bottom for the first wallet controller; if none is there,
        // the code falls through to a one-level pop.
        for (ViewController *controller : navigation->viewControllers()) {
            if (qobject_cast<LVWalletViewController *>(controller)) {
                navigation->popToViewController(controller, true);
                return;
            }
        }
    }
    navigation->popViewController(true);
}

int QORWithdrawalsRecordController::numberOfRowsInSection(TableView *, int)
{
    return int(m_dataSource.size());
}

QVariant QORWithdrawalsRecordController::keyForRowAtIndexPath(TableView *, IndexPath indexPath)
{
    // Rows outside the list get an invalid key instead of reading past the array.
    return indexPath.row >= 0 && indexPath.row < m_dataSource.size()
               ? RowFocus::idKey(m_dataSource.at(indexPath.row).toObject().value(QStringLiteral("id")))
               : QVariant();
}

TableViewCell *QORWithdrawalsRecordController::cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    // The static_cast holds because viewDidLoad registers kCell for QORWithdrawalsRecordCell.
    auto *cell = static_cast<QORWithdrawalsRecordCell *>(tableView->dequeueReusableCell(kCell, indexPath));
    cell->setDataDict(m_dataSource.at(indexPath.row).toObject());
    return cell;
}

qreal QORWithdrawalsRecordController::heightForRowAtIndexPath(TableView *, IndexPath)
{
    return rowHeight;
}

bool QORWithdrawalsRecordController::shouldHighlightRowAtIndexPath(TableView *, IndexPath)
{
    // Together with the cell's SelectionStyle::None, taps leave no visible mark.
    return false;
}
