#include "profile/QORHomePageController.h"

#include "platform/fonts.h"
#include "platform/notificationcenter.h"
#include "platform/storyboard.h"

#include <QLabel>
#include <QVBoxLayout>

LUMVANE_REGISTER_SCENE("Main", "QORHomePageController", QORHomePageController);

QORHomePageController::QORHomePageController(QObject *parent)
    : LVViewController(parent)
{
    setTitle(QStringLiteral("主页"));
}

void QORHomePageController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    auto *layout = new QVBoxLayout(view());
    auto *label = new QLabel(view());
    label->setObjectName(QStringLiteral("placeholderText"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(Fonts::system(15));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(153, 153, 153));
    label->setPalette(palette);
    label->setText(placeholderText());
    layout->addWidget(label);
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("signInSuccess"),
                                                    [this](const Notification &) { ++m_reloadCount; });
}

QString QORHomePageController::placeholderText() const
{
    return QStringLiteral("我的主页");
}
