#include "workbench/QORMessageManagementController.h"

#include "platform/fonts.h"
#include "platform/notificationcenter.h"
#include "platform/storyboard.h"

#include <QLabel>
#include <QVBoxLayout>

LUMVANE_REGISTER_SCENE("Main", "QORMessageManagementController", QORMessageManagementController);

QORMessageManagementController::QORMessageManagementController(QObject *parent)
    : LVViewController(parent)
{
    setTitle(QStringLiteral("任务"));
}

void QORMessageManagementController::viewDidLoad()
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

QString QORMessageManagementController::placeholderText() const
{
    return QStringLiteral("任务");
}
