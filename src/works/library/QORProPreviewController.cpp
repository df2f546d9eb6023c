#include "works/library/QORProPreviewController.h"

#include "frame/LVPlaceholderText.h"
#include "platform/storyboard.h"

LUMVANE_REGISTER_SCENE("ProductionsManage", "QORProPreviewController", QORProPreviewController);

QORProPreviewController::QORProPreviewController(QObject *parent)
    : LVViewController(parent)
{
    setTitle(QStringLiteral("作品预览"));
}

void QORProPreviewController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    LVPlaceholderText::install(view(), placeholderText());
}

QString QORProPreviewController::placeholderText() const
{
    return QStringLiteral("作品 %1").arg(pid);
}
