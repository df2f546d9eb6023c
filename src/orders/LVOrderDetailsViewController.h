#pragma once

#include "orders/LVOrderInformationView.h"
#include "orders/LVOrderManagementModel.h"
#include "orders/LVOrderState.h"
#include "orders/LVOrderWorksDetailsModel.h"
#include "api/QORHTTPSessionManager.h"
#include "platform/button.h"
#include "platform/scrollview.h"
#include "platform/viewcontroller.h"

#include <QDateTime>
#include <QImage>
#include <QJsonValue>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

class RefreshHeader;
class TKNavigationController;

// One order and everything the photographer can do with it: a scroll of boxes chosen by the order's state in the
// order-state table (state header or cancel reason, progress, customer, information, photos, work, review), a button
// bar of the state's actions fixed at the bottom, and "修改订单" in the navigation bar. Whenever the order may have
// changed it is loaded again and every box is built anew.
class LVOrderDetailsViewController : public ViewController
{
    Q_OBJECT
public:
    explicit LVOrderDetailsViewController(QObject *parent = nullptr);
    ~LVOrderDetailsViewController() override;

    // --- Inputs, set by the opener before the page shows ------------------------------------------------------
    QString orderID() const { return m_orderID; }
    void setOrderID(const QString &orderID) { m_orderID = orderID; }
    // Makes the opener reload: called when the user leaves by the back button and after each change of the order.
    std::function<void()> enableOrderOpration;
    // How many screens below the page the back button skips as well (1 after a new order was saved); non-zero also
    // keeps the swipe back off while the page shows.
    qint64 popViewControllerCount() const { return m_popViewControllerCount; }
    void setPopViewControllerCount(qint64 count) { m_popViewControllerCount = count; }

    // --- Reloading --------------------------------------------------------------------------------------------
    // Through the pull-to-refresh header: drops what the page cached, then loads the order.
    void refreshData();
    // At once, without the header and keeping the cache.
    void autoRefreshData();
    void requestNetworkData();
    // How often each reload was asked for (the push handler and the scan result ask from outside).
    int refreshCount() const { return m_refreshCount; }
    int autoRefreshCount() const { return m_autoRefreshCount; }

    // --- What the page holds (the order actions read and change it) -------------------------------------------
    const LVOrderManagementModel &insideModel() const { return m_insideModel; }
    OrderStateEntry currentStateEntry() const { return m_currentState; }
    QStringList orderInformationArray() const { return m_orderInformationArray; }
    bool showButton() const { return m_showButton; }
    qreal animatedHeight() const { return m_animatedHeight; }
    std::optional<LVOrderWorksDetailsModel> workDetailModel() const { return m_workDetailModel; }
    QDateTime today;
    ScrollView *scrollView() const { return m_scrollView; }
    RefreshHeader *header() const;
    LVOrderInformationView *orderInformationView() const { return m_orderInformationView; }
    QWidget *currentOrderButtonView() const { return m_currentOrderButtonView; }
    Button *finishShootButton() const { return m_finishShootButton; }

    // The ten order actions in bar order: each entry maps "name" to the title and the title to its handler's name.
    QList<QVariantMap> buttonSelectedArray();
    // The state's entry in the table the page loaded (invalid when there is none).
    OrderStateEntry checkStateCode(qint64 state);

    // --- The page's own handlers ------------------------------------------------------------------------------
    Q_INVOKABLE void clickBackButton(QObject *sender);
    Q_INVOKABLE void callPhoneNumber(QObject *sender);
    Q_INVOKABLE void displayCustomerInformation(QObject *sender);
    Q_INVOKABLE void tapWorksDetail(QObject *sender);
    Q_INVOKABLE void foldButton(QObject *sender);

    // --- The order actions (the buttons, "修改订单", the rows and the remark call them by name) -----------------
    Q_INVOKABLE void clickEditButton(QObject *sender);
    Q_INVOKABLE void clickEditRemark(QObject *sender);
    Q_INVOKABLE void clickRejectButton(QObject *sender);
    Q_INVOKABLE void clickEnableButton(QObject *sender);
    Q_INVOKABLE void clickCancelOrderButton(QObject *sender);
    Q_INVOKABLE void clickFinishShootButton(QObject *sender);
    Q_INVOKABLE void clickShareButton(QObject *sender);
    Q_INVOKABLE void clickSkipButton(QObject *sender);
    Q_INVOKABLE void clickCompleteButton(QObject *sender);
    Q_INVOKABLE void clickScanButton(QObject *sender);
    Q_INVOKABLE void clickRemindButton(QObject *sender);
    Q_INVOKABLE void clickPrintAlbumButton(QObject *sender);
    // The share cover, fetched after each load, and the server's time that colours "完成拍摄".
    void requestShareImage();
    void requestNetworkTime();
    // Sends the customer the link of the order page, with the texts of the state the page holds now.
    void shareToWechatSession();
    // The shoot counts as reached at the shoot time, and from two hours before it.
    static bool isTwohours(const QDateTime &now, const QDateTime &shootTime);
    // The cover the order is shared with (null until it has loaded); true once a new order has shared itself.
    QImage shareImage() const { return m_shareImage; }
    bool isShare() const { return m_isShare; }

    // Calls the handler of that name ("clickScanButton:") with the sender; false for a name the page lacks.
    bool performHandler(const QString &handler, QObject *sender);

signals:
    // An order action was asked for (its handler's name, "clickEditButton:"), with what the user touched.
    void actionRequested(const QString &handler, QObject *sender);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void headerRefresh();
    void handleOrderReply(const QJsonValue &reply);
    void initAllView();
    void removeAllView();
    qreal getMaxY() const;
    void place(QWidget *box, int height);
    void setNavigationItems();
    void addStateHeader();
    void addProgressBar();
    void addCustomerBox();
    void addInformationBox();
    void addPhotoCards();
    void addWorkBox();
    void addReviewBox();
    void addButtonBar();
    void requestWorkDetails(class LVOrderProductView *box);
    void foldAnimatedView(QWidget *animatedView);
    void layoutPage();
    TKNavigationController *navi() const;
    // The order actions' own steps.
    void finishShoot(const QDateTime &now);
    void requestServerNowTime();
    void takeServerTime(const QJsonValue &reply);
    void changeFinishShootButton(const QColor &colour);
    void sendFinishShoot(std::function<void()> done);
    void afterCommit();
    void presentCancelScreen();
    void requestOrderDecoratedImageCount(QObject *sender);
    void pushToPhotoAlbumVC();
    void callOpener();
    // What the edit screen saved, on the page at once; then the opener and a reload.
    void showSavedInformation(const QStringList &saved);
    // Sends one request of the order and, when the server agrees, toasts and reloads.
    void simpleAction(const QString &success,
                      const std::function<void(SuccessHandler, FailedHandler)> &request,
                      std::function<void()> after = {});

    QString m_orderID;
    qint64 m_popViewControllerCount = 0;
    int m_refreshCount = 0;
    int m_autoRefreshCount = 0;
    LVOrderManagementModel m_insideModel;
    std::optional<OrderStateTable> m_orderStateDictionary;
    OrderStateEntry m_currentState;
    QList<QVariantMap> m_buttonSelectedArray;
    bool m_showButton = false;
    QStringList m_orderInformationArray;
    std::optional<LVOrderWorksDetailsModel> m_workDetailModel;
    qreal m_animatedHeight = 0;
    QPointer<ScrollView> m_scrollView;
    QPointer<LVOrderInformationView> m_orderInformationView;
    QPointer<QWidget> m_currentOrderButtonView;
    QPointer<Button> m_finishShootButton;
    QPointer<NavigationController> m_navi;
    // The screens below that the back button returns to are found again each time; the swipe's switch is put back
    // on the controller that had it switched off.
    QPointer<NavigationController> m_swipeSwitchedOff;
    QImage m_shareImage;
    bool m_isShare = false;
    int m_finishShootTimer = 0;
};
