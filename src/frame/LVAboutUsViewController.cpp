#include "frame/LVAboutUsViewController.h"

#include "platform/bundle.h"
#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/navigationcontroller.h"
#include "platform/storyboard.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Registers the controller under the storyboard name "LVSettingCenter" and identifier "aboutUS",
// so that scene creates this class.
LUMVANE_REGISTER_SCENE("LVSettingCenter", "aboutUS", LVAboutUsViewController);

LVAboutUsViewController::LVAboutUsViewController(QObject *parent)
    : LVViewController(parent)
{
}

// Only the root is created without a parent. Every other widget is a child of it, and the root
// goes to the controller through setView.
void LVAboutUsViewController::loadView()
{
    auto *root = new QWidget;
    auto *icon = new QLabel(root);
    icon->setTextFormat(Qt::PlainText);
    // The icon is loaded at 80 by 80 points and centred in its label.
    icon->setPixmap(Image::named(QStringLiteral("appIcon.png"), QSize(80, 80)));
    icon->setAlignment(Qt::AlignCenter);
    auto *name = new QLabel(QStringLiteral("Lumvane"), root);
    name->setFont(Fonts::system(20, QFont::DemiBold));
    name->setStyleSheet(QStringLiteral("color:rgb(21,21,21);"));
    name->setAlignment(Qt::AlignCenter);
    auto *slogan = new QLabel(QStringLiteral("为摄影师打造的接单与作品平台"), root);
    slogan->setFont(Fonts::system(14));
    slogan->setStyleSheet(QStringLiteral("color:rgb(153,153,153);"));
    slogan->setAlignment(Qt::AlignCenter);
    // The version label stays empty here and gets its text in viewDidLoad. Its object name also
    // lets it be found by name.
    m_versionLabel = new QLabel(root);
    m_versionLabel->setTextFormat(Qt::PlainText);
    m_versionLabel->setObjectName(QStringLiteral("versionLabel"));
    m_versionLabel->setFont(Fonts::system(14));
    m_versionLabel->setStyleSheet(QStringLiteral("color:rgb(102,102,102);"));
    m_versionLabel->setAlignment(Qt::AlignCenter);
    // The contact line is laid out here; a tap on it does nothing of its own.
    m_contactButton = new QPushButton(QStringLiteral("联系我们：微信搜索“Lumvane摄影师”"), root);
    m_contactButton->setAccessibleName(QStringLiteral("联系我们"));
    m_contactButton->setFont(Fonts::system(13));
    m_contactButton->setFlat(true);
    // Nothing to press: the Tab key passes it by.
    m_contactButton->setFocusPolicy(Qt::NoFocus);
    m_contactButton->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;color:rgb(153,153,153);}"));
    auto *copyright = new QLabel(QStringLiteral("Copyright © 2016 Lumvane. All Rights Reserved."), root);
    copyright->setFont(Fonts::system(11));
    copyright->setStyleSheet(QStringLiteral("color:rgb(187,187,187);"));
    copyright->setAlignment(Qt::AlignCenter);

    // Spacing between widgets is 0; each gap in the column comes from the explicit addSpacing
    // calls.
    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(20, 60, 20, 24);
    layout->setSpacing(0);
    layout->addWidget(icon);
    layout->addSpacing(14);
    layout->addWidget(name);
    layout->addSpacing(6);
    layout->addWidget(slogan);
    layout->addSpacing(18);
    layout->addWidget(m_versionLabel);
    layout->addStretch();
    layout->addWidget(m_contactButton, 0, Qt::AlignHCenter);
    layout->addSpacing(4);
    layout->addWidget(copyright);
    setView(root);
}

void LVAboutUsViewController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    // The title "关于我们" is set here, once the view has loaded.
    setNavigationBarStyle();
    // The version shown is the bundle's short version string after the label text "当前版本:".
    m_versionLabel->setText(QStringLiteral("当前版本:%1").arg(Bundle::shortVersionString()));
}

void LVAboutUsViewController::setNavigationBarStyle()
{
    setTitle(QStringLiteral("关于我们"));
}

void LVAboutUsViewController::viewWillAppear(bool animated)
{
    LVViewController::viewWillAppear(animated);
    // When the screen is not inside a navigation controller, nothing changes. Otherwise the bar is
    // shown, animated when the appearance is.
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
}
