/*
 * Drives the workbench tab: makes LVDashBoardView its view, fills it from three server requests
 * and turns the card's tags and wallet taps into pushed screens. While signed in, each appearance
 * asks for the balance and account details, and once the page has appeared, the unread counts.
 * Signed out, or when the session ends, it shows the signed-out card instead. Replies go through
 * whenCardReplied, so they reach the card only while it exists and the account is signed in;
 * refusals show the server's message, failures a network toast. m_isVerify, taken from the details
 * reply and reset on sign-out, decides what the real-name page is told.
 */
#include "workbench/LVDashBoardViewController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVAnchorStatistics.h"
#include "frame/LVGlobalHelper.h"
#include "frame/LVReplyHandlers.h"
#include "frame/LVUserSession.h"
#include "orders/QOREvaluationViewController.h"
#include "platform/clock.h"
#include "platform/hud.h"
#include "platform/modelmapper.h"
#include "platform/money.h"
#include "platform/navigationcontroller.h"
#include "platform/storyboard.h"
#include "platform/taprecognizer.h"
#include "platform/textruns.h"
#include "platform/viewtransform.h"
#include "wallet/LVRealNameViewController.h"
#include "wallet/LVWalletViewController.h"
#include "workbench/LVDashBoardView.h"

#include <QJsonArray>

LUMVANE_REGISTER_SCENE("Main", "LVDashBoardViewController", LVDashBoardViewController);

namespace {

void toastOf(const QJsonValue &reply)
{
    // Toasts only when the refused reply carries a non-empty message.
    const QString message = LVReply::message(reply, QString());
    if (!message.isEmpty())
        HUD::showInfo(message);
}

// The account's real-name state and V mark, read with the mapper's defaults.
struct AccountFlags
{
    // Missing keys keep these defaults: unverified 0 and no V mark.
    qint64 is_verify = 0;
    bool is_v = false;
    static const ModelMapper::Fields<AccountFlags> &modelFields()
    {
        using M = AccountFlags;
        static const ModelMapper::Fields<M> fields{{"is_verify", &M::is_verify}, {"is_v", &M::is_v}};
        return fields;
    }
};

void networkToast()
{
    HUD::showInfo(QStringLiteral("网络不给力"));
}

// The success handler of the page's requests: the reply is for the page only while its card lives, and a refused
// one shows the server's message.
SuccessHandler whenCardReplied(LVDashBoardView *card, std::function<void(const QJsonValue &datas)> apply)
{
    // The card is the context that drops replies once it is gone, and toastOf handles refusals.
    return LVReply::whenSucceeded(
        card,
        [apply = std::move(apply)](const QJsonValue &datas) {
            // The account's data that arrives after its session has ended is nobody's to show.
            if (LVUserSession::isSignIn())
                apply(datas);
        },
        toastOf);
}

} // namespace

LVDashBoardViewController::LVDashBoardViewController(QObject *parent)
    : ViewController(parent)
{
    setTitle(QStringLiteral("工作台"));
}

LVDashBoardView *LVDashBoardViewController::dashBoardView()
{
    // Calling view() forces loadView, so the pointer is set before it is returned.
    view();
    return m_dashBoardView;
}

int LVDashBoardViewController::checkStateForVerify(qint64 isVerify)
{
    // Maps is_verify to the real-name page's state: 3 gives -1, 2 gives 1, and anything else, 0 or
    // 5 say, gives 0.
    if (isVerify == 3)
        return -1;
    return isVerify == 2 ? 1 : 0;
}

QString LVDashBoardViewController::balanceText(const QJsonValue &amount)
{
    return Money::displayOf(amount);
}

void LVDashBoardViewController::loadView()
{
    // loadView runs before viewDidLoad, which relies on this pointer.
    m_dashBoardView = new LVDashBoardView;
    m_dashBoardView->setObjectName(QStringLiteral("dashBoardView"));
    setView(m_dashBoardView);
}

void LVDashBoardViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    m_dashBoardView->fillData();
    addTapGestureRecoginzer();
    setPushManagerViewControllerBlock();
    // A session ending while the page lives resets the card and m_isVerify at once.
    LVUserSession::observeSessionEnd(this, [this] { showSignedOutLook(); });
    // The balance fades in once, when the page is first built.
    ViewTransform *fade = ViewTransform::of(m_dashBoardView->balanceLabel());
    fade->setOpacity(0.0);
    Animations::animate(fade, "opacity", 1.0, 400);
}

void LVDashBoardViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
    // Badges stay hidden on each appearance until the unread reply shows them again.
    m_dashBoardView->hideBadges();
    // Signed out, the server would only answer that the session is missing, and that answer brings the sign-in
    // landing back over a photographer who chose to look around; the page shows its fallbacks instead.
    if (!LVUserSession::isSignIn()) {
        showSignedOutLook();
        return;
    }
    requestNetworkData();
    requestUserInfo();
}

void LVDashBoardViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // Unread counts are asked for only after the page appears, and only while signed in.
    if (LVUserSession::isSignIn())
        requestUnreadMessage();
}

void LVDashBoardViewController::showSignedOutLook()
{
    // Reset so a real-name page opened after sign-out gets state 0.
    m_isVerify = 0;
    // The session can end before the view is ever loaded.
    if (m_dashBoardView)
        m_dashBoardView->showSignedOutLook();
}

void LVDashBoardViewController::addTapGestureRecoginzer()
{
    auto *tap = new TapRecognizer(m_dashBoardView->wallerView());
    QPointer<LVDashBoardViewController> self(this);
    // The QPointer makes a tap after the controller is destroyed do nothing.
    connect(tap, &TapRecognizer::tapped, this, [self] {
        if (self)
            self->handleTap();
    });
}

void LVDashBoardViewController::setPushManagerViewControllerBlock()
{
    QPointer<LVDashBoardViewController> self(this);
    // The block holds only a QPointer, so the card never keeps the controller alive and a late
    // click does nothing.
    m_dashBoardView->pushToViewControllerBlock = [self](qint64 tag) {
        if (self)
            self->pushToViewControllerWithTag(tag);
    };
}

bool LVDashBoardViewController::push(ViewController *controller, NavigationController *navigation)
{
    // With no navigation given, this page's own is used. A null controller returns false; with no
    // navigation at all the controller is deleted rather than left unowned.
    if (!navigation)
        navigation = navigationController();
    if (!controller)
        return false;
    if (!navigation) {
        delete controller;
        return false;
    }
    controller->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(controller, true);
    return true;
}

bool LVDashBoardViewController::pushToViewControllerWithStoryBoardName(const QString &storyboard,
                                                                      const QString &identifier)
{
    // An empty identifier asks for the storyboard's initial controller.
    ViewController *controller = identifier.isEmpty() ? Storyboard::instantiateInitial(storyboard)
                                                      : Storyboard::instantiate(storyboard, identifier);
    return push(controller);
}

void LVDashBoardViewController::pushToViewControllerWithTag(qint64 tag)
{
    using Tag = LVDashBoardView::Tag;
    switch (tag) {
    case Tag::OrdersTag:
        pushToViewControllerWithStoryBoardName(QStringLiteral("OrderManagement"), QString());
        // The statistic is recorded whether or not the push succeeded; customers and evaluations
        // record none.
        LVAnchorStatistics::anchorStatistics(QString::fromLatin1(AnchorOperationCode::WorkbenchOrders));
        break;
    case Tag::ScheduleTag:
        pushToViewControllerWithStoryBoardName(QStringLiteral("ScheduleManagementViewController"), QString());
        LVAnchorStatistics::anchorStatistics(QString::fromLatin1(AnchorOperationCode::WorkbenchSchedule));
        break;
    case Tag::SetsTag:
        pushToViewControllerWithStoryBoardName(QStringLiteral("QOREditSet"), QStringLiteral("setManagementVC"));
        LVAnchorStatistics::anchorStatistics(QString::fromLatin1(AnchorOperationCode::WorkbenchSets));
        break;
    case Tag::CustomersTag:
        pushToViewControllerWithStoryBoardName(QStringLiteral("QORCustomerManagement"),
                                               QStringLiteral("customerManagementVC"));
        break;
    case Tag::WorksTag:
        pushToViewControllerWithStoryBoardName(QStringLiteral("ProductionsManage"), QStringLiteral("productsManageVC"));
        LVAnchorStatistics::anchorStatistics(QString::fromLatin1(AnchorOperationCode::WorkbenchWorks));
        break;
    case Tag::EvaluationsTag:
        push(new QOREvaluationViewController);
        break;
    case Tag::EditTag:
        pushToEditPersonalInfomation();
        break;
    case Tag::IdentityTag: {
        auto *realName = new LVRealNameViewController;
        // The state comes from the last details reply: is_verify 3 gives -1, 2 gives 1.
        realName->setCheckState(checkStateForVerify(m_isVerify));
        push(realName);
        break;
    }
    default:
        break;
    }
}

void LVDashBoardViewController::pushToEditPersonalInfomation()
{
    // The editor goes on the stack of whatever screen is showing, which is this page unless something covers it.
    ViewController *current = LVGlobalHelper::currentViewController();
    // The current controller may be a navigation controller itself; otherwise its own navigation
    // is used. With neither, nothing is pushed but the statistic is still recorded.
    NavigationController *navigation = qobject_cast<NavigationController *>(current);
    if (!navigation && current)
        navigation = current->navigationController();
    if (navigation)
        push(Storyboard::instantiate(QStringLiteral("EditInformation"), QStringLiteral("EditInformation")), navigation);
    LVAnchorStatistics::anchorStatistics(QString::fromLatin1(AnchorOperationCode::WorkbenchPersonalInformation));
}

void LVDashBoardViewController::handleTap()
{
    push(new LVWalletViewController);
    LVAnchorStatistics::anchorStatistics(QString::fromLatin1(AnchorOperationCode::WorkbenchWallet));
}

void LVDashBoardViewController::requestNetworkData()
{
    QORHTTPSessionManager::defaultManager()->requestWalletAmountSuccessHandler(
        whenCardReplied(m_dashBoardView,
                        [this](const QJsonValue &datas) {
                            // The balance shown is the reply's new_finish_income value.
                            m_dashBoardView->setBalanceText(balanceText(datas[QStringLiteral("new_finish_income")]));
                        }),
        LVReply::whenFailed(this, networkToast));
}

void LVDashBoardViewController::requestUserInfo()
{
    const QJsonArray fields{QStringLiteral("avatar_url"), QStringLiteral("user_name"), QStringLiteral("location"),
                            QStringLiteral("fans_count"), QStringLiteral("follow_count"), QStringLiteral("is_verify"),
                            QStringLiteral("is_v")};
    QORHTTPSessionManager::defaultManager()->requestUserSpecifiedDataWithOnlyFields(
        fields,
        whenCardReplied(m_dashBoardView, [this](const QJsonValue &datas) { realoadUserInfoData(datas.toObject()); }),
        LVReply::whenFailed(this, networkToast));
}

void LVDashBoardViewController::realoadUserInfoData(const QJsonObject &datas)
{
    LVDashBoardView *card = m_dashBoardView;
    const QJsonValue avatar = datas.value(QStringLiteral("avatar_url"));
    // A non-string avatar becomes an empty URL and so the default avatar.
    card->setAvatarUrl(avatar.isString() ? avatar.toString() : QString());
    card->setUserName(datas.value(QStringLiteral("user_name")).toVariant());
    card->setLocation(datas.value(QStringLiteral("location")).toVariant());
    const AccountFlags flags = ModelMapper::map<AccountFlags>(datas);
    m_isVerify = flags.is_verify;
    // Only 2 counts as verified: 3 keeps the identity button showing and hands -1 to the real-name
    // page.
    card->setVerified(m_isVerify == 2);
    card->setV(flags.is_v);
}

void LVDashBoardViewController::requestUnreadMessage()
{
    QORHTTPSessionManager::defaultManager()->requestUnReadMessageCountSuccessHandler(
        whenCardReplied(m_dashBoardView,
                        [this](const QJsonValue &datas) {
                            // The work and order counts feed the card's two badges; the pending
                            // and message counts go to the tab bar.
                            const auto counts = ModelMapper::map<LVUnreadMessageModel>(datas);
                            m_dashBoardView->setMessageCount(counts.workCount);
                            m_dashBoardView->setOrderCount(counts.orderCount);
                            LVGlobalHelper::setTabbarPendCount(counts.pendCount());
                            LVGlobalHelper::setTabbarMessageCount(counts.messageCount());
                        }),
        LVReply::whenFailed(this, networkToast));
}
