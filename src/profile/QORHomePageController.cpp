#include "profile/QORHomePageController.h"

#include "frame/LVPlaceholderText.h"
#include "platform/notificationcenter.h"
#include "platform/storyboard.h"


LUMVANE_REGISTER_SCENE("Main", "QORHomePageController", QORHomePageController);

QORHomePageController::QORHomePageController(QObject *parent)
    : LVViewController(parent)
{
    setTitle(QStringLiteral("主页"));
}

void QORHomePageController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    LVPlaceholderText::install(view(), placeholderText());
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("signInSuccess"),
                                                    [this](const Notification &) { ++m_reloadCount; });
}

QString QORHomePageController::placeholderText() const
{
    return QStringLiteral("我的主页");
}
