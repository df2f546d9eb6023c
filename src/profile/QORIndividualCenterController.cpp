#include "profile/QORIndividualCenterController.h"

#include "platform/fonts.h"
#include "platform/notificationcenter.h"
#include "platform/storyboard.h"

#include <QLabel>
#include <QVBoxLayout>

LUMVANE_REGISTER_SCENE("Main", "QORIndividualCenterController", QORIndividualCenterController);

QORIndividualCenterController::QORIndividualCenterController(QObject *parent)
    : LVViewController(parent)
{
    setTitle(QStringLiteral("我的"));
}

void QORIndividualCenterController::viewDidLoad()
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
}

QString QORIndividualCenterController::placeholderText() const
{
    return QStringLiteral("个人中心");
}
