#include "orders/LVOrderDetailsViewController.h"

#include "frame/LVPlaceholderText.h"
#include "platform/notificationcenter.h"
#include "platform/storyboard.h"


LUMVANE_REGISTER_SCENE("Main", "LVOrderDetailsViewController", LVOrderDetailsViewController);
LUMVANE_REGISTER_SCENE("OrderManagement", "LVOrderDetailsViewController", LVOrderDetailsViewController);

LVOrderDetailsViewController::LVOrderDetailsViewController(QObject *parent)
    : LVViewController(parent)
{
    setTitle(QStringLiteral("订单详情"));
}

void LVOrderDetailsViewController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    LVPlaceholderText::install(view(), placeholderText());
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("modifyWorkSuccess"),
                                                    [this](const Notification &) { autoRefreshData(); });
}

void LVOrderDetailsViewController::setOrderID(const QString &orderID)
{
    m_orderID = orderID;
    if (isViewLoaded())
        LVPlaceholderText::update(view(), placeholderText());
}

QString LVOrderDetailsViewController::placeholderText() const
{
    return QStringLiteral("订单号 %1").arg(m_orderID);
}

void LVOrderDetailsViewController::refreshData()
{
    ++m_refreshCount;
}

void LVOrderDetailsViewController::autoRefreshData()
{
    ++m_autoRefreshCount;
}

void LVOrderDetailsViewController::_pop()
{
    // Leaving by the back button tells the opener that the order may have changed, so its list reloads.
    if (enableOrderOpration)
        enableOrderOpration();
    LVViewController::_pop();
}
