#include "works/library/QORProductionsManageController.h"

#include "frame/LVPlaceholderText.h"
#include "platform/notificationcenter.h"
#include "platform/storyboard.h"


LUMVANE_REGISTER_SCENE("ProductionsManage", "productsManageVC", QORProductionsManageController);

QORProductionsManageController::QORProductionsManageController(QObject *parent)
    : LVViewController(parent)
{
    setTitle(QStringLiteral("作品管理"));
}

void QORProductionsManageController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    LVPlaceholderText::install(view(), placeholderText());
}

QString QORProductionsManageController::placeholderText() const
{
    return QStringLiteral("作品列表");
}
