#include "profile/QORIndividualCenterController.h"

#include "frame/LVPlaceholderText.h"
#include "frame/QORProblemViewController.h"
#include "platform/fonts.h"
#include "platform/navigationcontroller.h"
#include "platform/notificationcenter.h"
#include "platform/storyboard.h"

#include <QPushButton>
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
    LVPlaceholderText::install(view(), placeholderText());
    auto *links = new QWidget(view());
    links->setObjectName(QStringLiteral("individualLinks"));
    links->setAttribute(Qt::WA_StyledBackground);
    links->setStyleSheet(QStringLiteral("#individualLinks{background:white;}"));
    links->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *linksLayout = new QVBoxLayout(links);
    linksLayout->setContentsMargins(0, 0, 0, 0);
    linksLayout->setSpacing(0);
    QPushButton *settings = _linkButton(QStringLiteral("设置"), links);
    QPushButton *help = _linkButton(QStringLiteral("使用帮助"), links);
    QPushButton *attention = _linkButton(QStringLiteral("关注我们"), links);
    for (QPushButton *button : {settings, help, attention})
        linksLayout->addWidget(button);
    connect(settings, &QPushButton::clicked, this, [this] {
        _push(Storyboard::instantiate(QStringLiteral("LVSettingCenter"), QStringLiteral("Setting")));
    });
    connect(help, &QPushButton::clicked, this, [this] { _push(new QORProblemViewController); });
    connect(attention, &QPushButton::clicked, this, [this] {
        _push(Storyboard::instantiate(QStringLiteral("LVSettingCenter"), QStringLiteral("attention")));
    });
    if (auto *layout = qobject_cast<QVBoxLayout *>(view()->layout())) {
        layout->setContentsMargins(0, 10, 0, 0);
        layout->insertWidget(0, links);
    }
}

QPushButton *QORIndividualCenterController::_linkButton(const QString &title, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setObjectName(QStringLiteral("individualLink"));
    button->setAccessibleName(title);
    button->setFont(Fonts::system(15));
    button->setFixedHeight(48);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("#individualLink{border:none;border-bottom:1px solid rgb(220,220,220);"
                                         "background:white;color:rgb(21,21,21);text-align:left;padding-left:15px;}"
                                         "#individualLink:pressed{background:rgb(217,217,217);}"));
    return button;
}

void QORIndividualCenterController::_push(ViewController *controller)
{
    if (!controller)
        return;
    NavigationController *navigation = navigationController();
    if (!navigation) {
        delete controller;
        return;
    }
    controller->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(controller, true);
}

QString QORIndividualCenterController::placeholderText() const
{
    return QStringLiteral("个人中心");
}
