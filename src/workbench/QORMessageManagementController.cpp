#include "workbench/QORMessageManagementController.h"

#include "frame/LVPlaceholderText.h"
#include "platform/notificationcenter.h"
#include "platform/storyboard.h"


LUMVANE_REGISTER_SCENE("Main", "QORMessageManagementController", QORMessageManagementController);

QORMessageManagementController::QORMessageManagementController(QObject *parent)
    : LVViewController(parent)
{
    setTitle(QStringLiteral("任务"));
}

void QORMessageManagementController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    LVPlaceholderText::install(view(), placeholderText());
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("signInSuccess"),
                                                    [this](const Notification &) { ++m_reloadCount; });
}

QString QORMessageManagementController::placeholderText() const
{
    return QStringLiteral("任务");
}
