#pragma once

#include "platform/viewcontroller.h"
#include "workbench/LVUnreadMessageModel.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>

class LVDashBoardView;
class NavigationController;

// The workbench, the root of the first tab: the photographer's header card, the withdrawable balance, the badges of
// new work messages and of orders that need attention, and the six business screens. Every appearance reloads the
// card, the balance and the counters (when signed in); the counters also set the tab bar's pending badge and message
// dot.
class LVDashBoardViewController : public ViewController
{
    Q_OBJECT
public:
    explicit LVDashBoardViewController(QObject *parent = nullptr);

    LVDashBoardView *dashBoardView();
    // The real-name state last read from the server (0 before the first reply).
    qint64 is_verify() const { return m_isVerify; }

    // The real-name screen's check state for an account's real-name state: rejected -1, verified 1, otherwise 0.
    static int checkStateForVerify(qint64 isVerify);
    // The balance as the page shows it, before " 元": the amount in yuan to the cent, two decimals.
    static QString balanceText(const QJsonValue &amount);

    // Opens the target of a tag of the content view (1..7, 137), as its buttons do.
    void pushToViewControllerWithTag(qint64 tag);
    // Opens the wallet, as a tap on the balance does.
    void handleTap();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    void addTapGestureRecoginzer();
    void setPushManagerViewControllerBlock();
    bool pushToViewControllerWithStoryBoardName(const QString &storyboard, const QString &identifier);
    bool push(ViewController *controller, NavigationController *navigation = nullptr);
    void pushToEditPersonalInfomation();
    void realoadUserInfoData(const QJsonObject &datas);
    void requestNetworkData();
    void requestUserInfo();
    void requestUnreadMessage();
    void showSignedOutLook();

    QPointer<LVDashBoardView> m_dashBoardView;
    qint64 m_isVerify = 0;
};
