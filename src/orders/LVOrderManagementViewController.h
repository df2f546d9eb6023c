#pragma once

#include "orders/LVOrderManagementModel.h"
#include "platform/pagecontroller.h"
#include "platform/viewcontroller.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <functional>

class LVOrderManagementTableViewController;
class RefreshHeader;

// The order list at the root of the orders tab: three tabs, "进行中", "已完成" and "已关闭", each the orders of one
// state group. Every tab fetches the whole list when it loads and on each pull, and keeps its own group of that
// reply. The bar's buttons open the order-process help and the new-order form; an order opens its details.
class LVOrderManagementViewController : public ViewController, public PageControllerDataSource
{
    Q_OBJECT
public:
    explicit LVOrderManagementViewController(QObject *parent = nullptr);

    PageController *pageController() const { return m_pageController; }
    // The last successful reply of the order list.
    QJsonObject dataDictionary() const { return m_dataDictionary; }

    // The orders of one tab (0 ongoing, 1 completed, 2 closed), in the server's order.
    static QList<LVOrderManagementModel> ordersOfPage(const QList<LVOrderManagementModel> &orders, int index);
    static QStringList pageTitles();

    // Fetches the order list for one tab and ends the tab's refresh whatever the outcome.
    void requestNetworkData(RefreshHeader *header, LVOrderManagementTableViewController *controller, int index);

    // PageControllerDataSource
    int numbersOfChildControllersInPageController(PageController *pageController) override;
    ViewController *viewControllerAtIndex(PageController *pageController, int index) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepareForSegue(StoryboardSegue &segue, QObject *sender) override;

private:
    void setPageController();
    void customNavigationRightItem();
    void entryOrderInfo();
    void bulbAction();
    void dropOrders();
    void reloadDroppedOrders();
    // What the order screens opened from here call once they changed an order: the list shows the server's again.
    std::function<void()> reloadAllTabs();

    QPointer<PageController> m_pageController;
    QJsonObject m_dataDictionary;
    LVOrderManagementModel m_segueOrder;   // the order a "details" segue opens
    bool m_ordersDropped = false;          // the session ended: the tabs show nothing until the next sign-in
};
