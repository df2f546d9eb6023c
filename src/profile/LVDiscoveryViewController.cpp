/*
 * Builds the discovery screen: on load it sets the title, stores the default category and embeds a
 * grouped feed controller that fills the view. Later category changes go through
 * setCurrentCategroy, which compares categories by their numbers alone.
 */
#include "profile/LVDiscoveryViewController.h"

#include "platform/navigationcontroller.h"
#include "platform/tableview.h"
#include "profile/LVElementTableViewController.h"

#include <QVBoxLayout>

LVDiscoveryViewController::LVDiscoveryViewController(QObject *parent)
    : LVViewController(parent)
{
}

QJsonObject LVDiscoveryViewController::defaultCategory()
{
    return {{QStringLiteral("number"), 0}, {QStringLiteral("name"), QStringLiteral("热门")}};
}

void LVDiscoveryViewController::viewDidLoad()
{
    // The base screen's back button is the plaza's own: the glyph at the left edge, popping the screen.
    LVViewController::viewDidLoad();
    setNavigationBarStyle();
    // Runs before the feed exists, so this first call only stores the category, and the feed takes
    // it when it is created.
    setCurrentCategroy(defaultCategory());
    setDiscoveryController();
}

void LVDiscoveryViewController::viewWillAppear(bool animated)
{
    LVViewController::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
}

void LVDiscoveryViewController::setNavigationBarStyle()
{
    setTitle(QStringLiteral("发现"));
}

void LVDiscoveryViewController::setDiscoveryController()
{
    auto *feed = new LVElementTableViewController(TableView::Style::Grouped);
    feed->setCategroyDic(m_currentCategroy);
    addChildViewController(feed);
    // Zero margins let the feed's view fill the screen's whole view.
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(feed->view());
    m_elementController = feed;
}

void LVDiscoveryViewController::setCurrentCategroy(const QJsonObject &category)
{
    // A missing or non-integer number counts as 0, the default's, so a category carrying only a
    // name changes nothing after the default.
    const qint64 number = category.value(QStringLiteral("number")).toInteger(0);
    if (m_hasCategory && m_currentCategroy.value(QStringLiteral("number")).toInteger(0) == number)
        return;
    const bool hadCategory = m_hasCategory;
    m_currentCategroy = category;
    m_hasCategory = true;
    // The first category only sets the state; with no feed yet there is nothing to reload.
    if (!hadCategory || !m_elementController)
        return;
    m_elementController->setCategroyDic(category);
    m_elementController->resetPaging();
    m_elementController->updateNetWorkData();
}
