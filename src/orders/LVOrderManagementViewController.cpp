#include "orders/LVOrderManagementViewController.h"

#include "frame/LVPlaceholderText.h"
#include "platform/notificationcenter.h"
#include "platform/storyboard.h"


LUMVANE_REGISTER_SCENE("Main", "LVOrderManagementViewController", LVOrderManagementViewController);

LVOrderManagementViewController::LVOrderManagementViewController(QObject *parent)
    : LVViewController(parent)
{
    setTitle(QStringLiteral("订单"));
}

void LVOrderManagementViewController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    LVPlaceholderText::install(view(), placeholderText());
}

QString LVOrderManagementViewController::placeholderText() const
{
    return QStringLiteral("订单列表");
}
