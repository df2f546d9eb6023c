/*
 * Runs the orders page: three tabs (ongoing, completed, closed) inside a PageController, plus bar
 * buttons for the order-process help page and the new-order form. A tab's pull-to-refresh calls
 * requestNetworkData with the tab's index. The full order list in the reply is then filtered by
 * state group through ordersOfPage, and only that tab's rows are set. When the session ends, every
 * tab is emptied and m_ordersDropped is set; this blocks reloadAllTabs until the signInSuccess
 * notification rebuilds the tabs once. Tapping an order stores it in m_segueOrder and performs the
 * details segue, and prepareForSegue passes the order's id to the details page.
 */
#include "orders/LVOrderManagementViewController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVAnchorStatistics.h"
#include "frame/LVReplyHandlers.h"
#include "frame/LVTaskDoneGuideWebViewController.h"
#include "frame/LVUserSession.h"
#include "frame/LVViewController.h"
#include "orders/LVEntryOrderInfoTableViewController.h"
#include "orders/LVOrderDetailsViewController.h"
#include "orders/LVOrderManagementTableViewController.h"
#include "orders/LVOrderState.h"
#include "platform/appconfig.h"
#include "platform/background.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/navigationcontroller.h"
#include "platform/notificationcenter.h"
#include "platform/refreshcontrol.h"
#include "platform/storyboard.h"

#include <QEvent>
#include <QPushButton>

namespace {

const QString kStoryboard = QStringLiteral("OrderManagement");
const QString kScene = QStringLiteral("LVOrderManagementViewController");
const QString kDetails = QStringLiteral("LVOrderDetailsViewController");
const QString kDetailsSegue = QStringLiteral("details");
constexpr char32_t kBulbGlyph = 0xE916;

// The order list is the initial scene of its own storyboard and, as the orders tab's root, a scene of the main one;
// from either it opens the details by the same segue.
const bool g_registered = [] {
    const auto make = [] { return static_cast<ViewController *>(new LVOrderManagementViewController); };
    // Both boards register the same scene and segue names, so performSegue with kDetailsSegue
    // finds the details scene whichever board built this page.
    for (const QString &board : {kStoryboard, QStringLiteral("Main")}) {
        Storyboard::registerScene(board, kScene, make);
        Storyboard::registerSegue(board, kScene, kDetailsSegue, kDetails);
    }
    // Only this page's own storyboard gets it as its initial scene; for the main board it is just
    // a scene.
    Storyboard::setInitialScene(kStoryboard, kScene);
    return true;
}();

// The name serves as both the accessible name and the tooltip. Buttons take focus only by Tab, and
// their text turns half transparent while pressed.
QPushButton *barButton(const QString &title, const QFont &font, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setFont(font);
    button->setFlat(true);
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::TabFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { color: rgb(246, 98, 72); background: transparent; border: none; }"
                                         "QPushButton:pressed { color: rgba(246, 98, 72, 128); }"));
    return button;
}

} // namespace

LVOrderManagementViewController::LVOrderManagementViewController(QObject *parent)
    : ViewController(parent)
{
    setTitle(QStringLiteral("订单"));
}

// The order of the titles sets the tab indices that ordersOfPage and requestNetworkData rely on: 0
// ongoing, 1 completed, 2 closed.
QStringList LVOrderManagementViewController::pageTitles()
{
    return {QStringLiteral("进行中"), QStringLiteral("已完成"), QStringLiteral("已关闭")};
}

void LVOrderManagementViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    QWidget *root = view();
    fillBackground(root, QColor::fromRgbF(0.941f, 0.941f, 0.941f));
    // The page controller is built before the observers below are added, so dropOrders always has
    // tabs to empty.
    setPageController();
    customNavigationRightItem();
    QPointer<LVOrderManagementViewController> self(this);
    LVUserSession::observeSessionEnd(this, [self] {
        if (self)
            self->dropOrders();
    });
    // reloadDroppedOrders acts only after dropOrders has run, so a sign-in while orders are still
    // shown reloads nothing.
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("signInSuccess"),
                                                    [self](const Notification &) {
                                                        if (self)
                                                            self->reloadDroppedOrders();
                                                    });
}

void LVOrderManagementViewController::dropOrders()
{
    // The rows go, and nothing is fetched in their place: without a session the list has nobody's orders to show.
    m_dataDictionary = QJsonObject();
    m_ordersDropped = true;
    // Without a page controller, only the flag is set; later calls to reloadAllTabs still see it.
    if (!m_pageController)
        return;
    // The loop runs over as many indices as there are titles; any index that does not yield an
    // order table is skipped.
    for (int index = 0; index < numbersOfChildControllersInPageController(m_pageController); ++index) {
        auto *tab = qobject_cast<LVOrderManagementTableViewController *>(m_pageController->viewControllerAt(index));
        if (!tab)
            continue;
        tab->setOrderArray({});
        // Stops a refresh that is still turning; its reply is later discarded by the sign-in check
        // in requestNetworkData.
        if (RefreshHeader *header = tab->header())
            header->endRefreshing();
        tab->tableView()->reloadData();
    }
}

void LVOrderManagementViewController::reloadDroppedOrders()
{
    if (!m_ordersDropped)
        return;
    // Cleared before the reload, so a second signInSuccess without a new drop does nothing.
    m_ordersDropped = false;
    // Every tab is built again, and fetches the new account's orders as it loads.
    if (m_pageController)
        m_pageController->reloadData();
}

void LVOrderManagementViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
}

void LVOrderManagementViewController::setPageController()
{
    auto *pages = new PageController;
    pages->setTitles(pageTitles());
    pages->setDataSource(this);
    pages->setMenuViewStyle(PageController::MenuViewStyle::Flood);
    pages->setTitleSizeSelected(15);
    pages->setTitleSizeNormal(15);
    pages->setTitleColorNormal(QColor::fromRgbF(0.129f, 0.129f, 0.129f));
    pages->setTitleColorSelected(Qt::white);
    pages->setProgressColor(LVColors::brand);
    pages->setMenuHeight(45);
    pages->setMenuBackgroundColor(Qt::white);
    pages->setMenuViewBottomSpace(1);
    pages->setPageAnimatable(true);
    pages->setPostNotification(true);
    pages->setBounces(false);
    QWidget *root = view();
    // While the root has no width yet, the item width is 0; the Filler sets the real width on the
    // first resize.
    pages->setMenuItemWidth(root->width() > 0 ? root->width() / 3.0 : 0);
    // Added as a child controller before its view is taken and reparented into the root below.
    addChildViewController(pages);
    m_pageController = pages;

    QWidget *pagesView = pages->view();
    pagesView->setParent(root);
    fillBackground(pagesView, QColor::fromRgbF(0.863f, 0.863f, 0.863f));
    pagesView->setGeometry(root->rect());
    pagesView->show();
    // The container fills the page; each menu item takes a third of its width.
    struct Filler : QObject
    {
        QPointer<PageController> pages;
        explicit Filler(QWidget *root, PageController *pages) : QObject(root), pages(pages) {}
        // Keeps the menu items at a third of the root's width (a 375-wide root gives 125 per item)
        // and keeps the page view filling the root. Returns false, so the root still handles its
        // own resize.
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Resize && pages) {
                auto *r = static_cast<QWidget *>(watched);
                pages->setMenuItemWidth(r->width() / 3.0);
                pages->view()->setGeometry(r->rect());
                if (pages->menuView())
                    pages->menuView()->update();
            }
            return false;
        }
    };
    // The filter is parented to the root and is deleted with it; its QPointer skips the work once
    // the page controller is gone.
    root->installEventFilter(new Filler(root, pages));
}

int LVOrderManagementViewController::numbersOfChildControllersInPageController(PageController *pageController)
{
    // Returns 3 while the titles are those from pageTitles, and 0 for a null controller.
    return pageController ? int(pageController->titles().size()) : 0;
}

// Each call builds a new tab, so reloadData gives fresh tabs with no rows. The tab's refresh
// closure holds its index; if this page is gone, it only stops the spinner.
ViewController *LVOrderManagementViewController::viewControllerAtIndex(PageController *, int index)
{
    auto *tab = new LVOrderManagementTableViewController(TableView::Style::Grouped);
    QPointer<LVOrderManagementViewController> self(this);
    tab->refreshNetworkData = [self, index](LVOrderManagementTableViewController *controller, RefreshHeader *header) {
        if (self)
            self->requestNetworkData(header, controller, index);
        else if (header)
            header->endRefreshing();
    };
    // Adding an order from this tab's add-order row rebuilds all three tabs, not only this one.
    tab->enableOrderOpration = reloadAllTabs();
    tab->selectedOrderDetails = [self](const LVOrderManagementModel &order) {
        if (!self)
            return;
        // Stored before the segue so prepareForSegue can read the order's id.
        self->m_segueOrder = order;
        self->performSegue(kDetailsSegue, self);
    };
    return tab;
}

// Index 0, 1 or 2 picks the ongoing, completed or closed group; any other index gives an empty
// list. Matching orders keep their order: ongoing, closed, ongoing with index 0 gives the two
// ongoing orders in the same order.
QList<LVOrderManagementModel> LVOrderManagementViewController::ordersOfPage(const QList<LVOrderManagementModel> &orders,
                                                                            int index)
{
    static const OrderState::Group groups[] = {OrderState::Group::Ongoing, OrderState::Group::Completed,
                                               OrderState::Group::Closed};
    if (index < 0 || index > 2)
        return {};
    QList<LVOrderManagementModel> kept;
    for (const LVOrderManagementModel &order : orders) {
        if (OrderState::groupOf(order.state) == groups[index])
            kept.append(order);
    }
    return kept;
}

void LVOrderManagementViewController::requestNetworkData(RefreshHeader *header,
                                                         LVOrderManagementTableViewController *controller, int index)
{
    QPointer<RefreshHeader> refresh(header);
    QPointer<LVOrderManagementTableViewController> tab(controller);
    // Only refreshes of index 1 record this statistic.
    if (index == 1)
        LVAnchorStatistics::anchorStatistics(QString::fromLatin1(AnchorOperationCode::OrderListFirstPage));
    // When signed out, sign-in is started and no request is made.
    if (!LVUserSession::isSignIn()) {
        LVUserSession::signIn();
        // Nothing is on its way: the header must not keep turning.
        if (refresh)
            refresh->endRefreshing();
        return;
    }
    QPointer<LVOrderManagementViewController> self(this);
    QORHTTPSessionManager::defaultManager()->requestOrderListSuccessHandler(
        [self, refresh, tab, index](const QJsonValue &reply) {
            if (!self)
                return;
            // Orders that arrive after their session has ended are nobody's to show.
            if (!LVUserSession::isSignIn()) {
                if (refresh)
                    refresh->endRefreshing();
                return;
            }
            if (LVReply::isSuccess(reply)) {
                // Holds the last successful reply, whichever tab asked for it.
                self->m_dataDictionary = reply.toObject();
                // Each tab's rows come from the reply this tab is handling, never from another tab's.
                const auto orders = ModelMapper::mapList<LVOrderManagementModel>(reply[QStringLiteral("datas")]);
                if (tab)
                    tab->setOrderArray(ordersOfPage(orders, index));
            } else {
                // A failed reply leaves the tab's rows as they were; a message is shown only when
                // the reply carries one.
                const QString message = LVReply::message(reply, QString());
                if (!message.isEmpty())
                    HUD::showInfo(message);
            }
            // The header is ended and the table reloaded after success and after a failed reply
            // alike.
            if (refresh)
                refresh->endRefreshing();
            if (tab)
                tab->tableView()->reloadData();
        },
        [self, refresh](const HTTPError &) {
            if (!self)
                return;
            // A transport error shows a notice and stops the spinner. The table is not reloaded
            // and its rows stay.
            HUD::showInfo(QStringLiteral("网络不给力"));
            if (refresh)
                refresh->endRefreshing();
        });
}

void LVOrderManagementViewController::prepareForSegue(StoryboardSegue &segue, QObject *sender)
{
    ViewController::prepareForSegue(segue, sender);
    // Other segues get only the base class's handling.
    if (segue.identifier != kDetailsSegue)
        return;
    auto *details = qobject_cast<LVOrderDetailsViewController *>(segue.destination);
    if (!details)
        return;
    details->enableOrderOpration = reloadAllTabs();
    // The details page receives the id as decimal text: an ID of 1024 is passed as "1024".
    details->setOrderID(QString::number(m_segueOrder.ID));
    details->setHidesBottomBarWhenPushed(true);
}

void LVOrderManagementViewController::customNavigationRightItem()
{
    auto *holder = new QWidget;
    // The holder is split into two 33-wide buttons: help on the left at x 0, add on the right at x
    // 33.
    holder->setFixedSize(66, 44);
    QPointer<LVOrderManagementViewController> self(this);
    QPushButton *help = barButton(Fonts::glyph(kBulbGlyph), Fonts::icon(18), QStringLiteral("订单流程"), holder);
    help->setObjectName(QStringLiteral("orderProcessButton"));
    help->setGeometry(0, 0, 33, 44);
    // The connection uses the holder as its context, so it ends when the holder is deleted; the
    // QPointer covers this page being deleted first.
    QObject::connect(help, &QPushButton::clicked, holder, [self] {
        if (self)
            self->bulbAction();
    });
    QPushButton *add = barButton(QStringLiteral("┼"), Fonts::system(18), QStringLiteral("添加订单"), holder);
    add->setObjectName(QStringLiteral("addOrderButton"));
    add->setGeometry(33, 0, 33, 44);
    QObject::connect(add, &QPushButton::clicked, holder, [self] {
        if (self)
            self->entryOrderInfo();
    });
    navigationItem()->setRightBarButtonItems({new BarButtonItem(holder)});
}

void LVOrderManagementViewController::entryOrderInfo()
{
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    // The form is pushed as it is made: the tab bar stays, as it does when the schedule opens the form.
    auto *form = new LVEntryOrderInfoTableViewController(TableView::Style::Grouped);
    form->enableOrderOpration = reloadAllTabs();
    navigation->pushViewController(form, true);
}

std::function<void()> LVOrderManagementViewController::reloadAllTabs()
{
    // The closure holds a QPointer, so it may outlive this page and then does nothing.
    QPointer<LVOrderManagementViewController> self(this);
    return [self] {
        // Every tab is built again, and fetches again as it loads; a list emptied by the session's end stays empty
        // until the next sign-in fills it.
        if (self && self->m_pageController && !self->m_ordersDropped)
            self->m_pageController->reloadData();
    };
}

void LVOrderManagementViewController::bulbAction()
{
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto *page = new LVTaskDoneGuideWebViewController;
    page->setTitle(QStringLiteral("订单流程"));
    // The help page's address is the configured web host joined with a fixed path.
    page->setUrl(AppConfig::resolve(AppConfig::current().webHost, QStringLiteral("/questions/order/process")).toString());
    page->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(page, true);
    // The statistic is recorded only when the page was pushed; the early return without navigation
    // skips it.
    LVAnchorStatistics::anchorStatistics(QString::fromLatin1(AnchorOperationCode::OrderListHelp));
}
