#include "workbench/LVDashBoardViewController.h"

#include "frame/LVPlaceholderText.h"
#include "platform/notificationcenter.h"
#include "platform/storyboard.h"


LUMVANE_REGISTER_SCENE("Main", "LVDashBoardViewController", LVDashBoardViewController);

LVDashBoardViewController::LVDashBoardViewController(QObject *parent)
    : LVViewController(parent)
{
    setTitle(QStringLiteral("工作台"));
}

void LVDashBoardViewController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    LVPlaceholderText::install(view(), placeholderText());
}

QString LVDashBoardViewController::placeholderText() const
{
    return QStringLiteral("工作台");
}
