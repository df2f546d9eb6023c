#include "profile/QORIndividualCenterController.h"

#include "frame/LVPlaceholderText.h"
#include "platform/notificationcenter.h"
#include "platform/storyboard.h"


LUMVANE_REGISTER_SCENE("Main", "QORIndividualCenterController", QORIndividualCenterController);

QORIndividualCenterController::QORIndividualCenterController(QObject *parent)
    : LVViewController(parent)
{
    setTitle(QStringLiteral("我的"));
}

void QORIndividualCenterController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    LVPlaceholderText::install(view(), placeholderText());
}

QString QORIndividualCenterController::placeholderText() const
{
    return QStringLiteral("个人中心");
}
