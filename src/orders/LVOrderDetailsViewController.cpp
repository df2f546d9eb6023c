/*
 * Shows one order's details as a vertically stacked, scrollable page with a fixed action bar at
 * the bottom. The refresh header, the "modifyWorkSuccess" notification and autoRefreshData all end
 * in requestNetworkData, which fetches the order by m_orderID, maps the first element of "datas"
 * into m_insideModel, tears the page down and rebuilds it. Each build looks up m_currentState from
 * a lazily loaded state table, and every add* method checks that entry before adding its box.
 * place stacks each box under the lowest direct child of the content view, so the call order in
 * initAllView is the page's order from top to bottom. Buttons, row taps and the edit item pass a
 * handler name to performHandler, while the information box's fold animation shifts the boxes
 * below it and the content height.
 */
#include "orders/LVOrderDetailsViewController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/IsEmpty.h"
#include "frame/LVAnchorStatistics.h"
#include "frame/LVReplyHandlers.h"
#include "frame/LVViewController.h"
#include "frame/TKNavigationController.h"
#include "frame/TKRoundImageView.h"
#include "orders/LVCancelReasonView.h"
#include "orders/LVCustomerInformationPopView.h"
#include "orders/LVCustomerInformationView.h"
#include "orders/LVOrderCustomerEvaluationView.h"
#include "orders/LVOrderInformationView.h"
#include "orders/LVOrderProductView.h"
#include "orders/LVOrderStateBarView.h"
#include "orders/LVOrderStateViewNew.h"
#include "orders/LVOrderTime.h"
#include "orders/LVSelectPhotoViewController.h"
#include "orders/QOREvaluationTableViewCell.h"
#include "platform/background.h"
#include "platform/button.h"
#include "platform/clock.h"
#include "platform/dialer.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/image.h"
#include "platform/imageloader.h"
#include "platform/imageview.h"
#include "platform/labels.h"
#include "platform/modelmapper.h"
#include "platform/notificationcenter.h"
#include "platform/numbers.h"
#include "platform/refreshcontrol.h"
#include "platform/resizingview.h"
#include "platform/scrollview.h"
#include "platform/storyboard.h"
#include "platform/taprecognizer.h"
#include "platform/turnedbutton.h"
#include "platform/viewtransform.h"
#include "platform/window.h"
#include "works/library/QORProPreviewController.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QtMath>

LUMVANE_REGISTER_SCENE("Main", "LVOrderDetailsViewController", LVOrderDetailsViewController);
LUMVANE_REGISTER_SCENE("OrderManagement", "LVOrderDetailsViewController", LVOrderDetailsViewController);

namespace {

// Height of the bottom action bar; initAllView also adds it to the content height so the last box
// can scroll clear of the bar.
constexpr int kButtonBarHeight = 45;
// Duration in milliseconds shared by the arrow's rotation, the fade, the box's geometry and the
// moves of the boxes below, so all of them finish together.
constexpr int kFoldMs = 250;
const QColor kEditTitle = QColor::fromRgbF(0.969f, 0.38f, 0.286f);
const QColor kUnsetTimeGrey = QColor::fromRgbF(0.8f, 0.8f, 0.8f);
const QColor kSecondaryButton = QColor::fromRgbF(0.831f, 0.831f, 0.831f);
const QColor kWaitingButton = QColor::fromRgbF(0.5f, 0.5f, 0.5f);

// The brand colour at 95% opacity, used for a lone full-width action or for the right-hand one of
// two.
QColor primaryButtonColour()
{
    QColor colour = LVColors::brand;
    colour.setAlphaF(0.95f);
    return colour;
}

// The scan action's title says what scanning does in the states where it uploads.
QString scanTitle(qint64 state)
{
    // Any other state, including an unknown one, keeps the plain scan title; this is only
    // consulted when an action's name is "扫一扫".
    switch (state) {
    case 3004:
        return QStringLiteral("上传原片");
    case 3006:
    case 3007:
        return QStringLiteral("上传精修并生成作品");
    case 3008:
        return QStringLiteral("修改精修片");
    default:
        return QStringLiteral("扫一扫");
    }
}

// Used wherever a model field fills a label, so an empty field shows the fallback text instead of
// a blank.
QString orEmptyFallback(const QString &text, const QString &fallback)
{
    return IsEmpty::isNonEmpty(text) ? text : fallback;
}

} // namespace

LVOrderDetailsViewController::LVOrderDetailsViewController(QObject *parent)
    : ViewController(parent)
{
    // Starts empty; the visible title is set on the navigation item from the state entry in
    // setNavigationItems.
    setTitle(QString());
}

LVOrderDetailsViewController::~LVOrderDetailsViewController()
{
    // Drops the "modifyWorkSuccess" observer added in viewDidLoad.
    NotificationCenter::defaultCenter().removeObserver(this);
}

RefreshHeader *LVOrderDetailsViewController::header() const
{
    // Null until loadView has created the scroll view, so every caller checks the result.
    return m_scrollView ? RefreshHeader::of(m_scrollView) : nullptr;
}

TKNavigationController *LVOrderDetailsViewController::navi() const
{
    // Null when m_navi is empty or when the stack is not a TKNavigationController.
    return qobject_cast<TKNavigationController *>(m_navi.data());
}

// --- View ----------------------------------------------------------------------------------------------------------

void LVOrderDetailsViewController::loadView()
{
    // The root calls layoutPage on every resize, which keeps the scroll view filling it and the
    // action bar pinned to its bottom.
    auto *root = new ResizingView;
    root->setObjectName(QStringLiteral("LVOrderDetailsViewController"));
    fillBackground(root, QColor::fromRgbF(0.941f, 0.941f, 0.941f));
    m_scrollView = new ScrollView(root);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setAlwaysBounceVertical(true);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    root->onResize = [this] { layoutPage(); };
    // Sized to the screen straight away, so the first build already has a width to lay boxes out
    // at.
    root->resize(Screen::size());
    setView(root);
}

void LVOrderDetailsViewController::layoutPage()
{
    if (!m_scrollView)
        return;
    // The scroll view's parent is the ResizingView made in loadView.
    QWidget *root = m_scrollView->parentWidget();
    m_scrollView->setGeometry(root->rect());
    if (m_currentOrderButtonView) {
        // The bar belongs to the root, not to the scroll content, so it stays put while the
        // content scrolls; raise keeps it above the scroll view.
        m_currentOrderButtonView->setGeometry(0, root->height() - kButtonBarHeight, root->width(), kButtonBarHeight);
        m_currentOrderButtonView->raise();
    }
}

void LVOrderDetailsViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // Taken once when the view loads and not renewed by later refreshes.
    today = Clock::currentDateTime();
    // Remembered here and replaced in viewWillAppear whenever a navigation controller is present.
    m_navi = navigationController();
    // An opener may have hidden the bar; the page needs it for its back button and "修改订单".
    if (m_navi)
        m_navi->setNavigationBarHidden(false, true);
    QPointer<LVOrderDetailsViewController> self(this);
    // The header's action is headerRefresh, which clears everything the last build derived and
    // then requests the order.
    RefreshHeader *refresh = RefreshHeader::attach(m_scrollView, [self] {
        if (self)
            self->headerRefresh();
    });
    // Only the arrow and the spinner: the page has its own title.
    refresh->setStateLabelHidden(true);
    refresh->setLastUpdatedTimeLabelHidden(true);
    // With no id the page is built here at once; the refresh below builds it again through
    // requestNetworkData's empty-id branch.
    if (IsEmpty::isEmpty(m_orderID))
        initAllView();
    // The first load: the header's action runs at once.
    refresh->beginRefreshing();
    // Another screen posting "modifyWorkSuccess" makes this page reload through refreshData.
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("modifyWorkSuccess"), [self](const Notification &) {
        if (self)
            self->refreshData();
    });
}

void LVOrderDetailsViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Kept as it was when the page is not in a stack at this moment.
    if (NavigationController *navigation = navigationController())
        m_navi = navigation;
    // The page makes its own back button, whatever the stack gave it.
    QPointer<LVOrderDetailsViewController> self(this);
    // Pressing back goes through clickBackButton, which may pop more than this one page.
    QPushButton *back = LVViewController::makeBackButton(16, [self] {
        if (self)
            self->clickBackButton(nullptr);
    });
    QColor highlighted = LVColors::brand;
    highlighted.setAlphaF(0.5f);
    back->setProperty("highlightedTitleColor", highlighted);
    navigationItem()->setLeftBarButtonItem(new BarButtonItem(back));
    // When the opener asked to go back several pages, the swipe gesture is switched off, since it
    // would leave without clickBackButton's count; the controller is remembered so
    // viewDidDisappear re-enables that same one.
    if (m_popViewControllerCount != 0 && m_navi) {
        m_navi->interactivePopGestureRecognizer()->setEnabled(false);
        m_swipeSwitchedOff = m_navi;
    }
}

void LVOrderDetailsViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // The header is shown only while the page is on screen and hidden again in viewWillDisappear.
    if (RefreshHeader *refresh = header())
        refresh->setHidden(false);
}

void LVOrderDetailsViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    if (RefreshHeader *refresh = header())
        refresh->setHidden(true);
}

void LVOrderDetailsViewController::viewDidDisappear(bool animated)
{
    ViewController::viewDidDisappear(animated);
    // Clears any message a request left up, so it does not linger over the next page.
    HUD::dismiss();
    if (TKNavigationController *navigation = navi())
        navigation->setIsShouldPop({});
    // Only the controller that was switched off is re-enabled, and it is forgotten so this is done
    // once.
    if (m_popViewControllerCount != 0 && m_swipeSwitchedOff) {
        m_swipeSwitchedOff->interactivePopGestureRecognizer()->setEnabled(true);
        m_swipeSwitchedOff = nullptr;
    }
}

// --- Loading -------------------------------------------------------------------------------------------------------

void LVOrderDetailsViewController::refreshData()
{
    ++m_refreshCount;
    // Before loadView there is no header and the call only bumps the counter.
    if (RefreshHeader *refresh = header()) {
        // A hidden header starts nothing; the page is reloaded all the same.
        if (refresh->isHidden() || refresh->isRefreshing())
            headerRefresh();
        else
            refresh->beginRefreshing();
    }
}

void LVOrderDetailsViewController::autoRefreshData()
{
    // Skips headerRefresh's reset and the pull animation; the page is still rebuilt when the reply
    // arrives.
    ++m_autoRefreshCount;
    requestNetworkData();
}

void LVOrderDetailsViewController::headerRefresh()
{
    // m_animatedHeight at 0 means "not measured", m_showButton at false stops the content
    // reserving bar room until addButtonBar sets it again, and dropping the state table makes
    // checkStateCode reload it.
    m_orderInformationView = nullptr;
    m_animatedHeight = 0;
    m_currentState = OrderStateEntry();
    m_buttonSelectedArray.clear();
    m_orderInformationArray.clear();
    m_workDetailModel.reset();
    m_orderStateDictionary.reset();
    m_showButton = false;
    requestNetworkData();
}

void LVOrderDetailsViewController::requestNetworkData()
{
    // Shared by the first load and every refresh, so a page opened without an id still gets built
    // and its spinner stopped.
    if (IsEmpty::isEmpty(m_orderID)) {
        // Without an id there is nothing to ask for: the page shows what it knows, an order of no state.
        removeAllView();
        initAllView();
        if (RefreshHeader *refresh = header())
            refresh->endRefreshing();
        return;
    }
    QPointer<LVOrderDetailsViewController> self(this);
    // On failure only a message appears and the spinner stops; the page that was already built
    // stays as it is.
    QORHTTPSessionManager::defaultManager()->requestOrderDeatilsWithOrderId(
        QJsonValue(m_orderID),
        [self](const QJsonValue &reply) {
            if (self)
                self->handleOrderReply(reply);
        },
        [self](const HTTPError &) {
            if (!self)
                return;
            HUD::showInfo(QStringLiteral("网络不给力"));
            if (RefreshHeader *refresh = self->header())
                refresh->endRefreshing();
        });
}

void LVOrderDetailsViewController::handleOrderReply(const QJsonValue &reply)
{
    const QJsonValue datas = reply[QStringLiteral("datas")];
    // Every outcome rebuilds the page; only a success whose list starts with an object replaces
    // m_insideModel, so an empty list or a failed reply rebuilds with the previous order's data.
    if (LVReply::isSuccess(reply)) {
        const QJsonArray list = datas.isArray() ? datas.toArray() : QJsonArray();
        if (!list.isEmpty() && list.first().isObject()) {
            m_insideModel = ModelMapper::map<LVOrderManagementModel>(list.first());
            // Asked for before the rebuild, with the newly mapped model.
            requestShareImage();
            removeAllView();
            initAllView();
        } else {
            removeAllView();
            initAllView();
            HUD::showInfo(QStringLiteral("订单数据为空"));
        }
    } else {
        removeAllView();
        initAllView();
        // An empty fallback means nothing is shown when the server gives no message.
        const QString message = LVReply::message(reply, QString());
        if (!message.isEmpty())
            HUD::showInfo(message);
    }
    // Reached on every branch, so the spinner stops whatever the reply was.
    if (RefreshHeader *refresh = header())
        refresh->endRefreshing();
}

OrderStateEntry LVOrderDetailsViewController::checkStateCode(qint64 state)
{
    // Loaded on first use and cached until headerRefresh drops it; callers check isValid on the
    // entry it returns.
    if (!m_orderStateDictionary)
        m_orderStateDictionary = OrderStateTable::load();
    return m_orderStateDictionary->entry(state);
}

// --- Building ------------------------------------------------------------------------------------------------------

void LVOrderDetailsViewController::removeAllView()
{
    if (m_scrollView) {
        QWidget *content = m_scrollView->contentView();
        // Only direct children of the content view are boxes; their inner widgets go with them.
        for (QWidget *box : content->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            // Taken out at once, so that the next build measures only its own boxes; deleted when the event that
            // led here has finished with them.
            box->hide();
            box->setParent(nullptr);
            box->deleteLater();
        }
    }
    // The photo cards placed by addPhotoCards are child controllers too; they are removed here so
    // cards do not pile up over rebuilds, while other child controllers stay.
    for (ViewController *child : childViewControllers()) {
        if (qobject_cast<LVSelectPhotoViewController *>(child)) {
            child->removeFromParentViewController();
            child->deleteLater();
        }
    }
    // The bar hangs off the root, not the content view, so the loop above misses it; the pointer
    // is cleared so layoutPage leaves it alone.
    if (m_currentOrderButtonView) {
        m_currentOrderButtonView->hide();
        m_currentOrderButtonView->deleteLater();
    }
    m_currentOrderButtonView = nullptr;
    // This button lived inside the bar being deleted.
    m_finishShootButton = nullptr;
    // setNavigationItems adds the edit item again when the new state allows it.
    navigationItem()->setRightBarButtonItem(nullptr);
}

qreal LVOrderDetailsViewController::getMaxY() const
{
    if (!m_scrollView)
        return 0;
    // Direct children come back in the order they were parented, so the last one is the box placed
    // most recently, which is also the lowest.
    const QList<QWidget *> boxes =
        m_scrollView->contentView()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    // QRect::bottom is top plus height minus one, so adding one gives the first free row: a box at
    // 0 with height 100 gives 100.
    return boxes.isEmpty() ? 0 : boxes.last()->geometry().bottom() + 1;
}

void LVOrderDetailsViewController::place(QWidget *box, int height)
{
    // Measured before reparenting, so the new box does not count itself.
    const qreal y = getMaxY();
    box->setParent(m_scrollView->contentView());
    // Every box spans the page's width; the caller chooses the height.
    box->setGeometry(0, int(y), view()->width(), height);
    box->show();
}

void LVOrderDetailsViewController::initAllView()
{
    // Forces loadView so the scroll view exists before anything is placed.
    view();
    // An unknown state gives an invalid entry, and then only the "状态获取失败" header and the customer
    // box are built.
    m_currentState = checkStateCode(m_insideModel.state);
    setNavigationItems();
    addStateHeader();
    addProgressBar();
    addCustomerBox();
    addInformationBox();
    addPhotoCards();
    addWorkBox();
    addReviewBox();
    addButtonBar();
    // Example: the last box ends at 900 and a bar is shown, so the content is 945 high.
    m_scrollView->setContentSize(QSizeF(view()->width(), getMaxY() + (m_showButton ? kButtonBarHeight : 0)));
}

void LVOrderDetailsViewController::setNavigationItems()
{
    navigationItem()->setTitle(m_currentState.isValid() ? m_currentState.title() : QString());
    // The edit item exists only for states whose entry has the Edit action.
    if (!m_currentState.isValid() || !m_currentState.hasAction(OrderStateEntry::Edit)) {
        navigationItem()->setRightBarButtonItem(nullptr);
        return;
    }
    auto *edit = new Button;
    edit->setObjectName(QStringLiteral("editOrderButton"));
    edit->setTitle(QStringLiteral("修改订单"));
    edit->setFont(Fonts::system(15));
    edit->setTitleColor(kEditTitle);
    // Room on both sides, so that the bar's edge does not cut the title.
    edit->setFixedSize(edit->sizeHint() + QSize(20, 0));
    QPointer<LVOrderDetailsViewController> self(this);
    // The button itself is passed as the sender to the named handler.
    QObject::connect(edit, &QAbstractButton::clicked, this, [self, edit] {
        if (self)
            self->performHandler(QStringLiteral("clickEditButton:"), edit);
    });
    navigationItem()->setRightBarButtonItem(new BarButtonItem(edit));
}

void LVOrderDetailsViewController::addStateHeader()
{
    // A state with a cancel reason replaces the normal state header; the page never gets both.
    if (m_currentState.isValid() && m_currentState.isOn(OrderStateEntry::CancelReason)) {
        auto *header = new LVCancelReasonView;
        header->cancelReasonLabel()->setText(orEmptyFallback(m_insideModel.cancel_reason, QStringLiteral("未填写取消原因")));
        place(header, LVCancelReasonView::Height);
        return;
    }
    auto *header = new LVOrderStateViewNew;
    header->stateLabel()->setText(m_currentState.isValid() ? m_currentState.status() : QStringLiteral("状态获取失败"));
    place(header, LVOrderStateViewNew::Height);
}

void LVOrderDetailsViewController::addProgressBar()
{
    // Shown only when the entry's "Display" flag is on; its "Status" number picks the bar's step.
    if (!m_currentState.isValid() || !m_currentState.isOn(OrderStateEntry::ProgressBar, QStringLiteral("Display")))
        return;
    auto *bar = new LVOrderStateBarView;
    bar->setStateBar(m_currentState.integer(OrderStateEntry::ProgressBar, QStringLiteral("Status")));
    place(bar, LVOrderStateBarView::Height);
}

void LVOrderDetailsViewController::addCustomerBox()
{
    auto *box = new LVCustomerInformationView;
    place(box, LVCustomerInformationView::Height);
    TKRoundImageView *icon = box->iconImageView();
    // A radius of half the width makes the avatar round.
    icon->setCornerRadius(icon->width() / 2.0);
    const QPixmap fallback = Image::named(QStringLiteral("defaultHeaderImage"), icon->size());
    QPointer<ImageView> guard(icon);
    // The callback puts the fallback back when loading fails; the QPointer covers an icon deleted
    // by a rebuild meanwhile.
    ImageLoader::shared().setImage(icon, m_insideModel.avatar_url, fallback, [guard, fallback](const ImageLoadResult &result) {
        if (guard && !result.ok())
            guard->setImage(fallback);
    });
    box->userNameLabel()->setText(
        QStringLiteral("客户姓名：%1").arg(orEmptyFallback(m_insideModel.customerName, QStringLiteral("未填写"))));
    box->orderSerialNumber()->setText(QStringLiteral("订单编号：%1").arg(m_insideModel.ID));
    QPointer<LVOrderDetailsViewController> self(this);
    Button *phone = box->phoneButton();
    QObject::connect(phone, &QAbstractButton::clicked, this, [self, phone] {
        if (self)
            self->callPhoneNumber(phone);
    });
    Button *info = box->customerInfomationButton();
    QObject::connect(info, &QAbstractButton::clicked, this, [self, info] {
        if (self)
            self->displayCustomerInformation(info);
    });
}

void LVOrderDetailsViewController::addInformationBox()
{
    if (!m_currentState.isValid() || !m_currentState.isOn(OrderStateEntry::OrderInformation, QStringLiteral("Display")))
        return;
    auto *box = new LVOrderInformationView;
    place(box, LVOrderInformationView::Height);
    // Splits the execute time into the date and time texts shown below.
    const LVOrderTime::ShootTexts shoot = LVOrderTime::shootTexts(m_insideModel.execute_time);
    // Labels and texts pair up by index, so a new row must go into both lists at the same
    // position.
    QList<QLabel *> labels{box->dateLabel(), box->timeLabel(), box->locationLabel(),
                           box->packageLabel(), box->priceLabel(), box->earnestMoneyLabel()};
    const bool unsetTime = LVOrderTime::isUnsetTime(shoot.time);
    const QStringList texts{
        shoot.date,
        unsetTime ? QStringLiteral("未填写时间") : shoot.time,
        orEmptyFallback(m_insideModel.execute_address, QStringLiteral("待定")),
        orEmptyFallback(m_insideModel.series_name, QStringLiteral("未知套系")),
        m_insideModel.shownPrice(),
        m_insideModel.shownDeposit(),
    };
    for (int i = 0; i < labels.size(); ++i) {
        labels[i]->setText(texts[i]);
        // The shown texts are recorded in row order.
        m_orderInformationArray.append(texts[i]);
    }
    if (unsetTime) {
        Labels::setTextColour(box->timeLabel(), kUnsetTimeGrey);
    }
    box->remarkLabel()->setText(IsEmpty::isNonEmpty(m_insideModel.execute_remarks) ? m_insideModel.execute_remarks
                                                                                   : QString());
    // A positive m_animatedHeight means the box is open and the next fold shrinks it by that much;
    // a negative one means it is folded and the next tap grows it back, e.g. 120 folds to -120.
    m_animatedHeight = box->animatedView()->height();
    // A state whose "FoldStatus" is on builds the box folded: arrow turned, details faded and
    // hidden, box shorter, so the boxes placed next sit right under it.
    if (m_currentState.isOn(OrderStateEntry::OrderInformation, QStringLiteral("FoldStatus"))) {
        box->foldButton()->setRotation(M_PI);
        ViewTransform::of(box->animatedView())->setOpacity(0);
        box->animatedView()->hide();
        box->resize(box->width(), box->height() - int(m_animatedHeight));
        m_animatedHeight = -m_animatedHeight;
    }

    QPointer<LVOrderDetailsViewController> self(this);
    TurnedButton *fold = box->foldButton();
    QObject::connect(fold, &QAbstractButton::clicked, this, [self, fold] {
        if (self)
            self->foldButton(fold);
    });
    auto *headerTap = new TapRecognizer(box->headerView());
    QObject::connect(headerTap, &TapRecognizer::tapped, this, [self, fold] {
        // A tap on the header folds as its arrow does.
        if (self && fold)
            self->foldButton(fold);
    });
    QWidget *remark = box->remarkView();
    auto *remarkTap = new TapRecognizer(remark);
    QObject::connect(remarkTap, &TapRecognizer::tapped, this, [self, remark] {
        if (self)
            self->performHandler(QStringLiteral("clickEditRemark:"), remark);
    });
    // Which rows may still be changed depends on how far the order has come: everything until the deposit is
    // paid, only when and where once it is, nothing after the shoot.
    const qint64 offset = m_insideModel.state - 3000;
    // Example: state 3001 gives offset 1 and six editable rows, 3003 gives three, and 2999 or 3005
    // give none.
    const int editableRows = (offset >= 0 && offset < 3) ? 6 : (m_insideModel.state == 3003 ? 3 : 0);
    // Rows count from 1, so the editable ones are always the first rows.
    for (int number = 1; number <= editableRows; ++number) {
        QWidget *row = box->row(number);
        auto *tap = new TapRecognizer(row);
        QObject::connect(tap, &TapRecognizer::tapped, this, [self, row] {
            if (self)
                self->performHandler(QStringLiteral("clickEditButton:"), row);
        });
    }
    // Cleared again in headerRefresh.
    m_orderInformationView = box;
}

void LVOrderDetailsViewController::addPhotoCards()
{
    if (!m_currentState.isValid() || !m_currentState.isOn(OrderStateEntry::Photos, QStringLiteral("Display")))
        return;
    QList<qint64> kinds;
    // Missing or unknown statuses fall to -1 and the default case, which adds no card; status 1
    // stacks two cards, kind 0 above kind 1.
    switch (m_currentState.integer(OrderStateEntry::Photos, QStringLiteral("Status"), -1)) {
    case 0:
        kinds = {0};
        break;
    case 1:
        kinds = {0, 1};
        break;
    case 2:
        kinds = {2};
        break;
    default:
        break;
    }
    for (qint64 kind : std::as_const(kinds)) {
        auto *card = new LVSelectPhotoViewController;
        card->status = kind;
        card->orderID = m_insideModel.ID;
        // Registered as a child first, so removeAllView can find it by type at the next rebuild.
        addChildViewController(card);
        // The card's height is worked out from the page's width.
        place(card->view(), LVSelectPhotoViewController::heightForWidth(view()->width()));
    }
}

void LVOrderDetailsViewController::addWorkBox()
{
    if (!m_currentState.isValid() || !m_currentState.isOn(OrderStateEntry::Work))
        return;
    auto *box = new LVOrderProductView;
    place(box, LVOrderProductView::Height);
    QPointer<LVOrderDetailsViewController> self(this);
    // All three parts of the box open the same preview.
    for (QWidget *part : {box->tapView(), box->topView(), box->titleView()}) {
        auto *tap = new TapRecognizer(part);
        QObject::connect(tap, &TapRecognizer::tapped, this, [self, part] {
            if (self)
                self->tapWorksDetail(part);
        });
    }
    // The box is placed at its fixed height first; its cover and texts arrive later.
    requestWorkDetails(box);
}

void LVOrderDetailsViewController::requestWorkDetails(LVOrderProductView *box)
{
    QPointer<LVOrderDetailsViewController> self(this);
    QPointer<LVOrderProductView> target(box);
    QORHTTPSessionManager::defaultManager()->requestGetWorksDetailsInformationListWithWorksID(
        m_insideModel.work_id,
        [self, target](const QJsonValue &reply) {
            if (!self)
                return;
            if (!LVReply::isSuccess(reply)) {
                const QString message = LVReply::message(reply, QString());
                if (!message.isEmpty())
                    HUD::showInfo(message);
                return;
            }
            // The work is kept on the controller so tapWorksDetail can read its isVerify.
            const LVOrderWorksDetailsModel work = ModelMapper::map<LVOrderWorksDetailsModel>(reply[QStringLiteral("datas")]);
            self->m_workDetailModel = work;
            // The box may have been replaced by a newer build meanwhile; the work is kept for the preview all the same.
            if (!target)
                return;
            ImageLoader::shared().setImage(target->coverImageView(), work.cover_url);
            target->themeLabel()->setText(orEmptyFallback(work.title, QStringLiteral("未知标题")));
            // An empty day text shows "未知时间".
            const QString day = LVOrderTime::workDayText(work.createdAt);
            target->productTimeLabel()->setText(day.isEmpty() ? QStringLiteral("未知时间") : day);
        },
        [self](const HTTPError &) {
            // On failure the box keeps whatever it was built with.
            if (self)
                HUD::showInfo(QStringLiteral("网络不给力"));
        });
}

void LVOrderDetailsViewController::addReviewBox()
{
    if (!m_currentState.isValid() || !m_currentState.isOn(OrderStateEntry::Review))
        return;
    // Sized only after the text is set, since its height depends on that text.
    auto *box = new LVOrderCustomerEvaluationView;
    // The tags the customer chose and the comment, shown as the review list shows them.
    box->evaluationTextView()->setText(QOREvaluationTableViewCell::displayText(
        orEmptyFallback(m_insideModel.customer_evaluate, QStringLiteral("默认好评"))));
    // As tall as the review needs at the page's width: the page scrolls to its last line.
    place(box, box->heightForWidth(view()->width()));
}

void LVOrderDetailsViewController::addButtonBar()
{
    if (!m_currentState.isValid())
        return;
    // Action number i reads the map at i - 1: its "name" gives the title and the value stored
    // under that name gives the handler; a missing map gives an empty title and handler.
    const QList<QVariantMap> actions = buttonSelectedArray();
    QList<Button *> buttons;
    QPointer<LVOrderDetailsViewController> self(this);
    // Buttons follow the action numbering, not the order of the maps.
    for (int i = 1; i <= OrderStateEntry::ActionCount; ++i) {
        if (!m_currentState.hasAction(OrderStateEntry::Action(i)))
            continue;
        const QVariantMap action = actions.value(i - 1);
        const QString name = action.value(QStringLiteral("name")).toString();
        const QString handler = action.value(name).toString();
        auto *button = new Button;
        button->setFont(Fonts::system(16));
        button->setTitleColor(Qt::white);
        button->setHighlightedTitleColor(Qt::black);
        button->setTitle(name == QStringLiteral("扫一扫") ? scanTitle(m_insideModel.state) : name);
        button->setObjectName(QStringLiteral("orderAction%1").arg(i));
        QObject::connect(button, &QAbstractButton::clicked, this, [self, handler, button] {
            if (self)
                self->performHandler(handler, button);
        });
        buttons.append(button);
    }
    // With no actions there is no bar, and m_showButton stays false, so the content gets no room
    // at the bottom.
    if (buttons.isEmpty())
        return;
    m_showButton = true;
    QWidget *root = view();
    auto *bar = new QWidget(root);
    bar->setObjectName(QStringLiteral("orderButtonBar"));
    // layoutPage keeps the bar at the bottom when the root is resized later.
    bar->setGeometry(0, root->height() - kButtonBarHeight, root->width(), kButtonBarHeight);
    for (Button *button : std::as_const(buttons)) {
        button->setParent(bar);
        button->hide();
    }
    // Only the first one or two buttons are given a place and shown.
    const int w = root->width();
    if (buttons.size() == 1) {
        // A single action takes the whole width in the brand colour.
        buttons[0]->setBackgroundColor(primaryButtonColour());
        buttons[0]->setGeometry(0, 0, w, kButtonBarHeight);
        buttons[0]->show();
    } else {
        buttons[0]->setBackgroundColor(kSecondaryButton);
        // With an odd width, e.g. 375, the left half is 187 and the right one starts at 187 and is
        // 188 wide, so there is no gap.
        buttons[0]->setGeometry(0, 0, w / 2, kButtonBarHeight);
        buttons[1]->setBackgroundColor(primaryButtonColour());
        buttons[1]->setGeometry(w / 2, 0, w - w / 2, kButtonBarHeight);
        buttons[0]->show();
        buttons[1]->show();
        bool waitsForTime = false;
        // Titles are only checked when there are two or more buttons.
        for (Button *button : std::as_const(buttons)) {
            if (button->title() == QStringLiteral("完成拍摄")) {
                // Grey until the server's clock says the shoot is near.
                m_finishShootButton = button;
                button->setBackgroundColor(kWaitingButton);
                waitsForTime = true;
            }
        }
        // The request is made only when such a button exists; m_finishShootButton keeps it
        // reachable after this method returns.
        if (waitsForTime)
            requestNetworkTime();
    }
    bar->show();
    bar->raise();
    // Kept for layoutPage and removeAllView.
    m_currentOrderButtonView = bar;
}

// --- Handlers ------------------------------------------------------------------------------------------------------

void LVOrderDetailsViewController::foldButton(QObject *sender)
{
    // Climbs from the arrow to the enclosing information box; a sender that is not a widget or
    // lies outside one does nothing.
    QWidget *box = qobject_cast<QWidget *>(sender);
    while (box && !qobject_cast<LVOrderInformationView *>(box))
        box = box->parentWidget();
    if (auto *information = qobject_cast<LVOrderInformationView *>(box))
        foldAnimatedView(information->animatedView());
}

void LVOrderDetailsViewController::foldAnimatedView(QWidget *animatedView)
{
    // The detail view must be a direct child of the information box.
    auto *box = animatedView ? qobject_cast<LVOrderInformationView *>(animatedView->parentWidget()) : nullptr;
    // "folding" is a flag on the box itself, set here and cleared when its geometry animation
    // finishes.
    if (!box || !m_scrollView || box->property("folding").toBool())
        return;
    // One fold at a time: a second tap while the box moves would measure a box that is still moving.
    box->setProperty("folding", true);
    ViewTransform *fade = ViewTransform::of(animatedView);
    // A hidden detail view means the box is folded, so this tap opens it and turns the arrow back
    // to 0.
    const bool unfolding = animatedView->isHidden();
    Animations::animate(box->foldButton(), "rotation", unfolding ? 0.0 : M_PI, kFoldMs);

    // When no height has been recorded yet, the detail view's own height is taken, which makes
    // this a fold.
    if (m_animatedHeight == 0)
        m_animatedHeight = animatedView->height();
    const qreal delta = m_animatedHeight;
    QRect target = box->geometry();
    // Example: a 300-high box with delta 120 heads to 180; with delta -120 it heads to 420.
    target.setHeight(target.height() - int(delta));

    // When it is opening, the detail is shown before it fades in; when it is folding, it stays
    // shown until every animation has ended.
    const bool wasTransparent = fade->opacity() == 0;
    if (wasTransparent)
        animatedView->show();
    QPointer<LVOrderDetailsViewController> self(this);
    QPointer<LVOrderInformationView> guardBox(box);
    QPointer<QWidget> guardView(animatedView);
    // The boxes below move with it, and the scroll's height follows.
    const QList<QWidget *> boxes =
        m_scrollView->contentView()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    const qsizetype index = boxes.indexOf(box);
    // One for the box's own animation plus one per box below it: the fourth of seven boxes gives
    // four; a box not found gives one.
    int pending = 1;
    for (qsizetype i = index + 1; i < boxes.size() && index >= 0; ++i)
        ++pending;
    // Shared by every completion callback, so only the last one to finish hides the detail view,
    // and only if it ended transparent.
    auto remaining = std::make_shared<int>(pending);
    auto moved = [guardView, remaining] {
        if (--*remaining > 0)
            return;
        if (guardView && ViewTransform::of(guardView)->opacity() == 0)
            guardView->hide();
    };
    // The content height changes at once rather than at the end of the animation.
    QSizeF size = m_scrollView->contentSize();
    size.setHeight(size.height() - delta);
    m_scrollView->setContentSize(size);
    Animations::animate(fade, "opacity", wasTransparent ? 1.0 : 0.0, kFoldMs);
    Animations::animate(box, "geometry", target, kFoldMs, [self, guardBox, delta, moved] {
        if (self)
            self->m_animatedHeight = -delta;
        if (guardBox)
            guardBox->setProperty("folding", false);
        moved();
    });
    // Each box below moves up by delta, or down when delta is negative.
    for (qsizetype i = index + 1; i < boxes.size() && index >= 0; ++i) {
        QWidget *below = boxes[i];
        Animations::animate(below, "pos", below->pos() - QPoint(0, int(delta)), kFoldMs, moved);
    }
}

void LVOrderDetailsViewController::displayCustomerInformation(QObject *)
{
    // A new pop-up is built on each tap.
    auto *pop = new LVCustomerInformationPopView;
    pop->nameLabel()->setText(orEmptyFallback(m_insideModel.nickname, QStringLiteral("未填写昵称")));
    pop->phoneNumLabel()->setText(orEmptyFallback(m_insideModel.phone, QStringLiteral("未填写电话")));
    pop->locationLabel()->setText(orEmptyFallback(m_insideModel.location, QStringLiteral("未填写位置")));
    // The delivery address is shown only when the entry's "Address" flag is on; otherwise the
    // fixed text appears even if the customer gave one.
    if (m_currentState.isValid() && m_currentState.isOn(OrderStateEntry::OrderInformation, QStringLiteral("Address")))
        pop->setAddress(orEmptyFallback(m_insideModel.delivery_address, QStringLiteral("客户未填写地址")));
    else
        pop->addressLabel()->setText(QStringLiteral("客户未填写地址"));
    pop->show();
    // Records the tap together with the order's id.
    LVAnchorStatistics::anchorStatistics(QString::fromLatin1(AnchorOperationCode::OrderDetailsCustomer),
                                         QVariantMap{{QStringLiteral("orderID"), m_insideModel.ID}});
}

void LVOrderDetailsViewController::callPhoneNumber(QObject *)
{
    // The number goes to the dialer as a URL of its digits only; the customer's text never becomes a URL itself.
    if (!IsEmpty::isNonEmpty(m_insideModel.phone) || !Dialer::dial(m_insideModel.phone))
        HUD::showInfo(QStringLiteral("未填写电话号码"));
}

void LVOrderDetailsViewController::tapWorksDetail(QObject *)
{
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto *preview = new QORProPreviewController;
    preview->setPid(QString::number(m_insideModel.work_id));
    // Zero when the work details have not arrived or failed, and also when the text is not a
    // number, as toLongLong returns 0 then.
    preview->setIsVerify(m_workDetailModel ? m_workDetailModel->isVerify.trimmed().toLongLong() : 0);
    preview->setIsOrder_or_pro_Page(true);
    navigation->pushViewController(preview, true);
}

void LVOrderDetailsViewController::clickBackButton(QObject *)
{
    // Run before any pop, even when nothing ends up being popped.
    if (enableOrderOpration)
        enableOrderOpration();
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    const QList<ViewController *> stack = navigation->viewControllers();
    // A page alone in its stack has nowhere to go back to.
    if (stack.size() < 2)
        return;
    // Never below the bottom of the stack, and never the page itself, whatever count the opener gave.
    const qint64 index = qBound<qint64>(0, qint64(stack.size()) - 2 - m_popViewControllerCount, stack.size() - 2);
    navigation->popToViewController(stack.at(int(index)), true);
}
