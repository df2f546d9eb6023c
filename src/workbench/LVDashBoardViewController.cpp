#include "workbench/LVDashBoardViewController.h"

#include "platform/fonts.h"
#include "platform/notificationcenter.h"
#include "platform/storyboard.h"

#include <QLabel>
#include <QVBoxLayout>

LUMVANE_REGISTER_SCENE("Main", "LVDashBoardViewController", LVDashBoardViewController);

LVDashBoardViewController::LVDashBoardViewController(QObject *parent)
    : LVViewController(parent)
{
    setTitle(QStringLiteral("工作台"));
}

void LVDashBoardViewController::viewDidLoad()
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

QString LVDashBoardViewController::placeholderText() const
{
    return QStringLiteral("工作台");
}
