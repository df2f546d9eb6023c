#include "orders/LVEntryOrderInfoTableViewController.h"

#include "frame/LVPlaceholderText.h"
#include "platform/storyboard.h"

LUMVANE_REGISTER_SCENE("OrderManagement", "LVEntryOrderInfoTableViewController", LVEntryOrderInfoTableViewController);

LVEntryOrderInfoTableViewController::LVEntryOrderInfoTableViewController(TableView::Style style, QObject *parent)
    : LVTableViewController(style, parent)
{
    setTitle(QStringLiteral("新建订单"));
}

void LVEntryOrderInfoTableViewController::viewDidLoad()
{
    LVTableViewController::viewDidLoad();
    LVPlaceholderText::install(tableView(), placeholderText());
}

QString LVEntryOrderInfoTableViewController::placeholderText() const
{
    return QStringLiteral("新建订单");
}
