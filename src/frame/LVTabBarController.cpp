#include "frame/LVTabBarController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVAnchorStatistics.h"
#include "frame/LVReplyHandlers.h"
#include "frame/LVUserSession.h"
#include "frame/QORHomeViewController.h"
#include "frame/TKNavigationController.h"
#include "platform/alert.h"
#include "platform/clock.h"
#include "platform/dispatch.h"
#include "platform/hud.h"
#include "platform/notificationcenter.h"
#include "platform/numbers.h"
#include "platform/share.h"
#include "platform/storyboard.h"
#include "platform/window.h"
#include "works/authoring/LVWorkCreateTool.h"
#include "works/authoring/QORProSelectPhotoPositionView.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPropertyAnimation>

namespace {

LVTabBarController::CreateWorkHandler &createWorkHandler()
{
    static LVTabBarController::CreateWorkHandler handler;
    return handler;
}

// The text of a reply's "datas" for the toast.
QString datasText(const QJsonValue &reply)
{
    const QJsonValue datas = reply.toObject().value(QStringLiteral("datas"));
    if (datas.isString())
        return datas.toString();
    if (datas.isDouble())
        return QString::number(datas.toDouble());
    return QStringLiteral("数据加载失败");
}

qint64 integerOf(const QJsonValue &value)
{
    if (value.isDouble())
        return integerOrZero(value.toDouble());
    if (value.isString())
        return value.toString().toLongLong();
    return 0;
}

// Stops a move of the bar that is still running, so that the newest show or hide decides where it ends.
void stopMoving(QWidget *bar)
{
    for (auto *animation : bar->findChildren<QPropertyAnimation *>(Qt::FindDirectChildrenOnly))
        if (animation->propertyName() == "geometry" && animation->state() != QAbstractAnimation::Stopped)
            animation->stop();
}

// Registers the main storyboard: the tab bar is its initial controller.
const bool g_registered = [] {
    Storyboard::registerScene(QStringLiteral("Main"), QStringLiteral("LVTabBarController"),
                              [] { return static_cast<ViewController *>(LVTabBarController::makeWithTabs()); });
    Storyboard::setInitialScene(QStringLiteral("Main"), QStringLiteral("LVTabBarController"));
    return true;
}();

} // namespace

LVTabBarController::LVTabBarController(QObject *parent)
    : TabBarController(parent)
{
}

LVTabBarController *LVTabBarController::makeWithTabs()
{
    auto *tabs = new LVTabBarController;
    auto stack = [](const char *scene) {
        ViewController *root = Storyboard::instantiate(QStringLiteral("Main"), QString::fromLatin1(scene));
        if (!root)
            root = new ViewController;
        return static_cast<ViewController *>(new TKNavigationController(root));
    };
    // Index 2 stands behind the centre button and is never selected.
    tabs->setViewControllers({stack("LVDashBoardViewController"), stack("LVOrderManagementViewController"),
                              new TKNavigationController(new ViewController), stack("QORHomePageController"),
                              stack("QORIndividualCenterController")});
    return tabs;
}

void LVTabBarController::setCreateWorkHandler(CreateWorkHandler handler)
{
    createWorkHandler() = std::move(handler);
}

void LVTabBarController::loadView()
{
    // The bar is in place before the base class builds the view, so no platform bar is made only to be replaced.
    _customWidget();
    TabBarController::loadView();
    if (LVUserSession::isSignIn()) {
        loadData();
        _requestMessageCountData();
    } else {
        // The landing will cover the bar as soon as it shows: its picture decodes meanwhile on another thread.
        LVUserSession::prepareSignIn();
    }
}

void LVTabBarController::_customWidget()
{
    m_barView = new QORTabBarView;
    m_barView->setMy_delegate(this);
    setTabBar(m_barView);
    // The create button stands above the bar: pushed screens end above it.
    setTabBarOverhang(QORTabBarView::kCentreRaise);
    m_barView->setselectedIndex(selectedIndex());
}

void LVTabBarController::viewDidLoad()
{
    TabBarController::viewDidLoad();
    m_hidden = false;
    // The platform's own items stay invisible and inert.
    for (ViewController *child : viewControllers())
        child->tabBarItem()->setTitle(QString());
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("HTTP_401_ERROR"),
                                                    [this](const Notification &) { _idetity(); });
    // After the landing of a refused session (observed first, so the stacks go back under it, unseen).
    LVUserSession::observeSessionEnd(this, [this] { _sessionEnded(); });
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("signInSuccess"),
                                                    [this](const Notification &) { _signInSuccess(); });
}

void LVTabBarController::viewDidAppear(bool animated)
{
    TabBarController::viewDidAppear(animated);
    // The landing slides in over the bar once the bar has been drawn (the first time, after its first paint; later,
    // from the next turn of the main loop), so the bar's frame is not held up by building the landing. The
    // appearance that the landing's own look-around causes brings nothing back: the user chose to look around
    // signed out.
    const bool first = !m_appeared;
    m_appeared = true;
    if (LVUserSession::isSignIn() || QORHomeViewController::isLeavingToLookAround())
        return;
    auto present = [] {
        if (!LVUserSession::isSignIn())
            LVUserSession::signIn();
    };
    if (first)
        Dispatch::afterNextPaint(m_barView, present, this);
    else
        Dispatch::main(present, this);
}

void LVTabBarController::_idetity()
{
    // What was presented over the bar (an alert with a customer's number, a picker of her albums) belongs to the
    // session the server has refused: it goes at once, before the landing comes, so that looking around afterwards
    // does not find it under the landing. A landing already up stays as it is.
    ViewController *presented = presentedViewController();
    if (presented && !presented->isKindOfClass("QORHomeViewController"))
        dismissViewController(false);
    LVUserSession::signIn();
}

void LVTabBarController::_sessionEnded()
{
    // Whoever picks the phone up next finds nothing of the account that has gone: a screen opened from its rows (an
    // order's details, the wallet) has nothing left to show and nothing it may send, so every stack goes back to its
    // root, whose own data the root drops; and the counts go from the bar.
    for (ViewController *child : viewControllers())
        if (auto *navigation = qobject_cast<NavigationController *>(child))
            navigation->popToRootViewController(false);
    // A share screen outlives the screen that opened it, but not the account that shared.
    ShareClient::shared().withdrawShareScreens();
    if (!m_barView)
        return;
    m_barView->setNewMessageCount(0);
    m_barView->setNewPendCount(0);
    m_barView->setIndividualCount(0);
}

void LVTabBarController::_signInSuccess()
{
    selectedBarButtonItemWithButtonTag(0);
}

void LVTabBarController::setSelectedIndex(int index)
{
    TabBarController::setSelectedIndex(index);
    if (m_barView)
        m_barView->setselectedIndex(index);
}

void LVTabBarController::loadData()
{
    QPointer<LVTabBarController> self(this);
    QORHTTPSessionManager::defaultManager()->requestWorkUnreadStatisticsCountSuccessHandler(
        [self](const QJsonValue &reply) {
            // A count of a session that has ended since is nobody's to show.
            if (!self || !self->m_barView || !LVUserSession::isSignIn())
                return;
            if (LVReply::isSuccess(reply))
                self->m_barView->setNewMessageCount(
                    integerOf(reply.toObject().value(QStringLiteral("datas")).toObject().value(QStringLiteral("count"))));
            else
                HUD::showInfo(datasText(reply));
        },
        [](const HTTPError &) {});
}

void LVTabBarController::_requestMessageCountData()
{
    QPointer<LVTabBarController> self(this);
    QORHTTPSessionManager::defaultManager()->requestUnreadNotificationCountSuccessHandler(
        [self](const QJsonValue &reply) {
            if (!self || !self->m_barView || !LVUserSession::isSignIn())
                return;
            if (LVReply::isSuccess(reply)) {
                const QJsonObject datas = reply.toObject().value(QStringLiteral("datas")).toObject();
                self->m_barView->setIndividualCount(integerOf(datas.value(QStringLiteral("favorCount")))
                                                    + integerOf(datas.value(QStringLiteral("followMsgCount")))
                                                    + integerOf(datas.value(QStringLiteral("sysMsgCount"))));
            } else {
                HUD::showInfo(datasText(reply));
            }
        },
        [](const HTTPError &) {});
}

void LVTabBarController::setMessageCount(qint64 count)
{
    view();
    m_barView->setNewMessageCount(qMax<qint64>(0, count));
}

void LVTabBarController::setPendCount(qint64 count)
{
    view();
    m_barView->setNewPendCount(qMax<qint64>(0, count));
}

void LVTabBarController::setIndividulCount(qint64 count)
{
    view();
    m_barView->setIndividualCount(qMax<qint64>(0, count));
}

void LVTabBarController::showTabBarViewAnimated(bool animated)
{
    if (!m_hidden || !m_barView)
        return;
    m_hidden = false;
    stopMoving(m_barView);
    setTabBarHidden(false);
    const QRect target(0, Screen::height() - Screen::tabBarHeight, m_barView->width(), m_barView->height());
    m_barView->setGeometry(target.translated(0, Screen::tabBarHeight));
    Animations::animate(m_barView, "geometry", target, animated ? 300 : 0);
}

void LVTabBarController::hideTabBarViewAnimated(bool animated)
{
    if (m_hidden || !m_barView)
        return;
    m_hidden = true;
    stopMoving(m_barView);
    const QRect target(0, Screen::height(), m_barView->width(), m_barView->height());
    QPointer<LVTabBarController> self(this);
    Animations::animate(m_barView, "geometry", target, animated ? 300 : 0, [self] {
        // Once below the screen the bar stays out of the way of the layout too.
        if (self && self->m_hidden)
            self->setTabBarHidden(true);
    });
}

void LVTabBarController::selectedBarButtonItemWithButtonTag(qint64 index)
{
    _anchorStatisticsWithIndex(index);
    if (index != 2) {
        setSelectedIndex(int(index));
        return;
    }
    if (LVUserSession::isSignIn())
        _addNewProduction();
    else
        LVUserSession::signIn();
}

bool LVTabBarController::selectedHomePageItem()
{
    if (LVUserSession::isSignIn())
        return true;
    LVUserSession::signIn();
    return false;
}

void LVTabBarController::_anchorStatisticsWithIndex(qint64 index)
{
    if (index < 0 || index > 4)
        return;
    LVAnchorStatistics::anchorStatistics(QStringLiteral("0000%1").arg(index + 1));
}

void LVTabBarController::_addNewProduction()
{
    if (!LVUserSession::isSignIn()) {
        LVUserSession::signIn();
        return;
    }
    // Where the new work starts: on the PC (tag 1) or from the phone's album (tag 2).
    auto *popup = new QORProSelectPhotoPositionView;
    ViewTags::setTag(popup, QORProSelectPhotoPositionView::popupTag);
    QPointer<LVTabBarController> self(this);
    popup->selectIndexReturn = [self](qint64 tag) {
        if (self)
            self->_startCreateNewProductsWithSourceTag(tag);
    };
    popup->show();
}

void LVTabBarController::_startCreateNewProductsWithSourceTag(qint64 tag)
{
    if (tag != 1 && tag != 2)
        return;
    if (createWorkHandler())
        createWorkHandler()(tag == 1 ? 0 : 1);
    else
        LVWorkCreateTool::createWorkWithPopupTag(tag, true);
}
