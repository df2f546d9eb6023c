#pragma once

#include "frame/QORTabBarView.h"
#include "platform/tabbarcontroller.h"

#include <functional>

// The root of the main screens: five tabs (0 workbench, 1 orders, 2 the centre button's placeholder, 3 home page,
// 4 personal centre), each a navigation stack, under the application's own bar. It presents the sign-in landing
// whenever there is no session or the server refused it, and selects tab 0 after every sign-in.
class LVTabBarController : public TabBarController, public BarButtonItemClickedProtocol
{
    Q_OBJECT
public:
    explicit LVTabBarController(QObject *parent = nullptr);
    // The main storyboard's tab bar with its five stacks.
    static LVTabBarController *makeWithTabs();

    void setSelectedIndex(int index) override;

    void setMessageCount(qint64 count);
    void setPendCount(qint64 count);
    void setIndividulCount(qint64 count);
    void showTabBarViewAnimated(bool animated);
    void hideTabBarViewAnimated(bool animated);
    bool hidden() const { return m_hidden; }

    QORTabBarView *barView() const { return m_barView; }

    // BarButtonItemClickedProtocol
    void selectedBarButtonItemWithButtonTag(qint64 index) override;
    bool selectedHomePageItem() override;

    // Starting a new work from the centre button's popup (0 from the PC, 1 from the phone's album): by default the
    // work-creating tool with the tab bar hidden; a handler set here takes its place.
    using CreateWorkHandler = std::function<void(int createWorkSource)>;
    static void setCreateWorkHandler(CreateWorkHandler handler);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void _customWidget();
    void _idetity();
    void _signInSuccess();
    void _sessionEnded();
    void loadData();
    void _requestMessageCountData();
    void _anchorStatisticsWithIndex(qint64 index);
    void _addNewProduction();
    void _startCreateNewProductsWithSourceTag(qint64 tag);

    QORTabBarView *m_barView = nullptr;
    bool m_hidden = false;
    bool m_appeared = false;
};
