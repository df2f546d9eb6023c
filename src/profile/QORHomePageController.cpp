/*
 * Shows a person's home page: a header, a strip of three tabs, and under it one panel at a time (a
 * works table, a profile panel or a series table), all laid on one scroll view whose content
 * height follows the panel shown. Loading takes two requests: user information first, then the
 * evaluation list. The page is built whole only when the second reply arrives and nothing is built
 * yet; a later pull-to-refresh rebuilds the panels on the tab instance and only refills data on a
 * pushed page. A bar laid over the page fades in with the scroll offset and takes taps and focus
 * only while visible. Each asynchronous callback holds a QPointer and returns once the page is
 * gone, and an ended session takes the tab's own page back to its unbuilt state.
 */
#include "profile/QORHomePageController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVAnchorStatistics.h"
#include "frame/LVGlobalHelper.h"
#include "frame/LVReplyHandlers.h"
#include "frame/LVUserSession.h"
#include "frame/QORNotifTipView.h"
#include "platform/background.h"
#include "platform/buttons.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/image.h"
#include "platform/imageloader.h"
#include "platform/notificationcenter.h"
#include "platform/refreshcontrol.h"
#include "platform/scrollview.h"
#include "platform/share.h"
#include "platform/storyboard.h"
#include "platform/tableview.h"
#include "platform/window.h"
#include "profile/QORHomePageTexts.h"
#include "profile/QORHomePageTopView.h"
#include "profile/QORHomePageCommentView.h"
#include "profile/QORProfileView.h"
#include "profile/QORWeiboViewController.h"
#include "sets/QORPreviewSetController.h"
#include "works/library/QORProPreviewController.h"
#include "works/library/QORShareView.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QResizeEvent>
#include <cmath>

namespace {

constexpr char32_t kShareGlyph = 0xE9B6;
// Height of the tab strip; the indicator at y 43 and the hairline at y 44 sit in its last rows.
constexpr int kStripHeight = 45;
// Shown when a request fails, and passed to LVReply::message as the text to use for a failed
// reply.
const QString kNetworkFailure = QStringLiteral("网络不给力");
// Brand colour shared by the bar's glyphs and the tab indicator.
const QColor kBrand(246, 98, 72);

// The tab of the main screen is the own page, rebuilt on every reload and reloaded after each sign-in.
const bool registered = [] {
    // Runs at static initialisation; the page the storyboard builds for this scene gets a hidden
    // back item, which also subscribes it to sign-in notifications through setHideBackItem.
    Storyboard::registerScene(QStringLiteral("Main"), QStringLiteral("QORHomePageController"), [] {
        auto *page = new QORHomePageController;
        page->setHideBackItem(true);
        return static_cast<ViewController *>(page);
    });
    return true;
}();

void fill(QWidget *widget, const QColor &color)
{
    fillBackground(widget, color);
}

qreal worksRowHeight()
{
    return QORHomePageProCell::rowHeight(Screen::width());
}

// Scales a 276-point row drawn for a 320-wide screen; on a 375-wide screen it gives 276 * 375 /
// 320 = 323.4375.
qreal setRowHeight()
{
    return 276.0 * Screen::width() / 320.0;
}

// Fades a view in from transparent, then takes the effect off again so that the view draws plainly.
void fadeIn(QWidget *view, int ms)
{
    // A list draws its rows itself; an effect over it would leave it blank.
    if (Animations::duration(ms) <= 0 || qobject_cast<ScrollView *>(view))
        return;
    // The effect is parented to the view, and setGraphicsEffect(nullptr) at the end deletes it, so
    // nothing outlives the fade.
    auto *effect = new QGraphicsOpacityEffect(view);
    effect->setOpacity(0);
    view->setGraphicsEffect(effect);
    // The view may be deleted before the animation ends; the guarded pointer makes the finishing
    // callback a no-op then.
    QPointer<QWidget> target(view);
    Animations::animate(effect, "opacity", 1.0, ms, [target] {
        if (target)
            target->setGraphicsEffect(nullptr);
    });
}

} // namespace

QORHomePageController::QORHomePageController(QObject *parent)
    : LVViewController(parent)
{
    // Touches the registration flag so the static initialiser above is referenced from this
    // translation unit.
    Q_UNUSED(registered);
    setTitle(QStringLiteral("主页"));
}

QORHomePageController::~QORHomePageController()
{
    // The observer goes first, so no sign-in notification can reach a half-destroyed page.
    NotificationCenter::defaultCenter().removeObserver(this);
    if (m_scrollView)
        m_scrollView->setDelegate(nullptr);
    // The data sources are owned here and deleted below; tables are detached first so none of them
    // calls into a deleted source.
    if (m_leftTabelView)
        m_leftTabelView->setDataSource(nullptr);
    if (m_rightTableView)
        m_rightTableView->setDataSource(nullptr);
    delete m_leftTableViewDataSource;
    delete m_rightTableViewDataSource;
}

// The tab instance is the only one that listens for sign-in; any earlier observer is removed
// first, so calling this twice never registers two.
void QORHomePageController::setHideBackItem(bool hide)
{
    m_hideBackItem = hide;
    NotificationCenter::defaultCenter().removeObserver(this, QStringLiteral("signInSuccess"));
    if (!hide)
        return;
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("signInSuccess"), [this](const Notification &) {
        if (!isViewLoaded())
            return;   // the first load comes with the view
        // Starting the refresh header runs _refresh and so _loadData, the same path a pull takes;
        // the header is null until _addRefreshController has run.
        if (RefreshHeader *header = RefreshHeader::of(m_scrollView))
            header->beginRefreshing();
    });
}

// Returns 1 for works, 2 for the profile, 3 for series, and 0 while no strip exists, as before the
// first build or after _dropOwnPage.
int QORHomePageController::selectedTab() const
{
    return m_selectedCategoryBtn ? ViewTags::tag(m_selectedCategoryBtn) : 0;
}

QLabel *QORHomePageController::emptyLabel() const
{
    // The empty-list text is found by its tag; hideEmptyView clears that tag, so a label still
    // waiting for deletion is never found again.
    return m_scrollView ? qobject_cast<QLabel *>(ViewTags::viewWithTag(m_scrollView->contentView(), emptyLabelTag))
                        : nullptr;
}

// --- View ------------------------------------------------------------------------------------------------------

void QORHomePageController::loadView()
{
    auto *root = new QWidget;
    fill(root, Qt::white);
    m_scrollView = new ScrollView(root);
    ViewTags::setTag(m_scrollView, scrollViewTag);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setAlwaysBounceVertical(true);
    fill(m_scrollView, Qt::white);
    m_scrollView->setDelegate(this);
    setView(root);

    // Keeps the scroll view exactly as large as the root: each Resize of the root sets the scroll
    // view's geometry to the root's rect, and returning false lets the root handle the event as
    // usual.
    struct Relayout : QObject
    {
        QORHomePageController *page;
        explicit Relayout(QORHomePageController *p) : QObject(p), page(p) {}
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Resize)
                page->m_scrollView->setGeometry(static_cast<QWidget *>(watched)->rect());
            return false;
        }
    };
    root->installEventFilter(new Relayout(this));
}

void QORHomePageController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    navigationItem()->setHidesBackButton(true);
    // The header must exist before _loadData, because the reply looks at whether it is refreshing
    // to choose between a first build and a refresh.
    _addRefreshController();
    _loadData();
    _customNaviView();
    QPointer<QORHomePageController> self(this);
    // An ended session clears the tab's own page; pushed pages ignore it inside _dropOwnPage.
    LVUserSession::observeSessionEnd(this, [self] {
        if (self)
            self->_dropOwnPage();
    });
}

bool QORHomePageController::_ownTabWithoutSession() const
{
    // True only on the tab instance, with no explicit user id, while nobody is signed in.
    return m_hideBackItem && m_userId <= 0 && !LVUserSession::isSignIn();
}

void QORHomePageController::_dropOwnPage()
{
    // Only the tab shows the account's own page; a page pushed over it goes with its stack.
    if (!m_hideBackItem || !m_scrollView)
        return;
    // A refresh in flight is stopped, and the stored replies are dropped so nothing rebuilds from
    // them.
    _endRefreshing();
    m_dataDict = QJsonObject();
    m_commentDatas = QJsonArray();
    _removeBottomViewAndSubViews();
    // The header, the strip and the empty-list text go too: the page is as before its first load, and the next
    // sign-in builds it again.
    const auto built = m_scrollView->contentView()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    // Every direct child of the content view goes: the header, the grey gap, the strip and the
    // empty text. Tags are cleared before deleteLater so lookups by tag miss them at once.
    for (QWidget *child : built) {
        ViewTags::setTag(child, 0);
        child->hide();
        child->deleteLater();
    }
    // These are nulled by hand because deleteLater leaves them pointing at live widgets until the
    // event loop runs; _processCommentData sees the null strip and builds the page afresh.
    m_topView = nullptr;
    m_middleView = nullptr;
    m_selectedCategoryBtn = nullptr;
    m_categoryButtons.clear();
    if (m_naviTitle)
        m_naviTitle->clear();
    m_scrollView->setContentSize(QSizeF(0, 0));
    // Alpha 0 also makes the bar's glyphs stop taking taps and focus.
    _setNaviAlpha(0);
}

void QORHomePageController::viewWillAppear(bool animated)
{
    LVViewController::viewWillAppear(animated);
    // The page draws its own bar, so the stack's bar is hidden whenever this page appears.
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
}

void QORHomePageController::viewWillDisappear(bool animated)
{
    LVViewController::viewWillDisappear(animated);
    // A spinner left by a pending request would otherwise stay over the next page.
    HUD::dismiss();
}

// --- Loading ---------------------------------------------------------------------------------------------------

void QORHomePageController::_loadData()
{
    // Signed out the tab is no one's page: there is nothing to ask for, and the server could only refuse.
    if (_ownTabWithoutSession()) {
        _endRefreshing();
        return;
    }
    // Dismissed in _processCommentData after the second request, or by a failure path.
    HUD::show();
    // An explicit user id wins; otherwise the signed-in account's id, converted from its text
    // form, is asked for.
    const qint64 id = m_userId > 0 ? m_userId : LVUserSession::userId().toLongLong();
    QPointer<QORHomePageController> self(this);
    QORHTTPSessionManager::defaultManager()->requestUserInformationWithUserId(
        QJsonValue(QString::number(id)),
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            // The own page of a session that has ended since is nobody's to show.
            if (self->_ownTabWithoutSession()) {
                HUD::dismiss();
                self->_endRefreshing();
                return;
            }
            if (!LVReply::isSuccess(reply)) {
                // A pushed page goes back after a delay; the tab stays, see _delayPop.
                self->_delayPop();
                HUD::showInfo(LVReply::message(reply, kNetworkFailure));
                self->_endRefreshing();
                return;
            }
            const QJsonObject datas = reply.toObject().value(QStringLiteral("datas")).toObject();
            // On the tab the old panels go before the rebuild in _reloadWidgetAndData, which also
            // scrolls back to the top; a pushed page keeps its panels and only refills them.
            if (self->m_hideBackItem)
                self->_removeBottomViewAndSubViews();
            RefreshHeader *header = RefreshHeader::of(self->m_scrollView);
            // A running refresh updates the built page; otherwise this is a first load, which only
            // stores the data and leaves building to the evaluation reply.
            if (header && header->isRefreshing())
                self->_refreshData(datas);
            else
                self->_processingData(datas);
            // The evaluation request needs the id from m_dataDict, so it is only made after a
            // successful user reply.
            self->_requesEvaluteData();
        },
        [self](const HTTPError &) {
            if (!self)
                return;
            self->_endRefreshing();
            HUD::showInfo(kNetworkFailure);
            self->_delayPop();
        });
}

void QORHomePageController::_processingData(const QJsonObject &datas)
{
    // Only stores the reply, shaped by QORHomePageTexts for the signed-in id; nothing is built
    // here.
    m_dataDict = QORHomePageTexts::forViewer(datas, LVUserSession::userId());
}

void QORHomePageController::_requesEvaluteData()
{
    QPointer<QORHomePageController> self(this);
    QORHTTPSessionManager::defaultManager()->requestOwnEvaluationListWithUserID(
        m_dataDict.value(QStringLiteral("id")),
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            // The session may have ended while this request was in flight; the page is then left
            // unbuilt.
            if (self->_ownTabWithoutSession()) {
                HUD::dismiss();
                return;
            }
            if (!LVReply::isSuccess(reply)) {
                HUD::showInfo(LVReply::message(reply, kNetworkFailure));
                return;
            }
            self->_processCommentData(reply.toObject().value(QStringLiteral("datas")).toArray());
        },
        [self](const HTTPError &) {
            if (!self)
                return;
            self->_endRefreshing();
            HUD::showInfo(kNetworkFailure);
        });
}

void QORHomePageController::_processCommentData(const QJsonArray &datas)
{
    HUD::dismiss();
    // With no strip yet, the whole page is built now; on a refresh the comments are only stored
    // and reach the profile panel at its next build.
    m_commentDatas = datas;
    if (!m_middleView)
        _customWidget();
}

void QORHomePageController::_refreshData(const QJsonObject &datas)
{
    m_dataDict = QORHomePageTexts::forViewer(datas, LVUserSession::userId());
    // The tab rebuilds its panels, whose old ones were removed in the reply handler; a pushed page
    // refills the ones it kept.
    if (m_hideBackItem)
        _reloadWidgetAndData(m_dataDict);
    else
        _reloadDataOnly(m_dataDict);
}

void QORHomePageController::_reloadWidgetAndData(const QJsonObject &datas)
{
    // A page that was never built gets built whole once the evaluations arrive.
    if (!m_middleView) {
        _endRefreshing();
        return;
    }
    // The profile panel comes first: _customTabelView places both tables at its top and width.
    _customBottomView();
    _customTabelView();
    _reloadDataOnly(datas);
    m_bottomView->hide();
    m_leftTabelView->hide();
    m_rightTableView->hide();
    // Tag 2 shows the profile, tag 1 the works table, and any other tag the series table.
    const int tag = selectedTab();
    QWidget *shown = tag == 2 ? static_cast<QWidget *>(m_bottomView.data())
                              : tag == 1 ? static_cast<QWidget *>(m_leftTabelView.data()) : m_rightTableView.data();
    shown->show();
    shown->raise();
    // The content ends at the shown panel's bottom. With a 300-high header the strip spans y 310
    // to 354, bottom() is 354, the panel starts at 356, and a 1000-high panel gives a content
    // height of 1356.
    m_scrollView->setContentSize(
        QSizeF(0, _generateContentSize(tag).height() + m_middleView->geometry().bottom() + 1 + 1));
    _endRefreshing();
}

void QORHomePageController::_reloadDataOnly(const QJsonObject &datas)
{
    m_dataDict = datas;
    if (m_naviTitle) {
        m_naviTitle->setText(QORHomePageTexts::navigationTitle(m_dataDict));
        m_naviTitle->adjustSize();
        // Centres the title in the 64-high bar: a 22-high label goes to y 42 - 11 = 31.
        m_naviTitle->move(Screen::width() / 2 - m_naviTitle->width() / 2, 42 - m_naviTitle->height() / 2);
    }
    if (m_topView)
        m_topView->setDataDict(m_dataDict);
    _resetLeftTableViewData();
    _resetRightTableViewData();
    _fitTables();
    _endRefreshing();
    const int tag = selectedTab();
    // The empty text is toggled only for the works and series tabs, and only once the strip exists
    // to place it under.
    if (tag != 2 && m_middleView) {
        const QString key = tag == 1 ? QStringLiteral("works") : QStringLiteral("series");
        if (m_dataDict.value(key).toArray().size() < 1)
            showEmptyView();
        else
            hideEmptyView();
    }
}

void QORHomePageController::_resetLeftTableViewData()
{
    // Both are null before the first build and between removal and rebuild; the call is then a
    // no-op.
    if (!m_leftTableViewDataSource || !m_leftTabelView)
        return;
    m_leftTableViewDataSource->setDatas(m_dataDict.value(QStringLiteral("works")).toArray());
    m_leftTabelView->reloadData();
}

void QORHomePageController::_resetRightTableViewData()
{
    if (!m_rightTableViewDataSource || !m_rightTableView)
        return;
    m_rightTableViewDataSource->setDatas(m_dataDict.value(QStringLiteral("series")).toArray());
    // The series source also gets the page owner's numeric id along with the rows.
    m_rightTableViewDataSource->setUid(QORHomePageTexts::idOf(m_dataDict.value(QStringLiteral("id"))));
    m_rightTableView->reloadData();
}

// A table on the page never scrolls itself: it is as tall as its rows, and the page scrolls.
void QORHomePageController::_fitTables()
{
    if (m_leftTabelView) {
        const qint64 n = m_dataDict.value(QStringLiteral("works")).toArray().size();
        // Rows times row height plus 25 for the section header, unless the table's own content is
        // taller. At a 320-wide screen, three series rows give (276 + 10) * 3 = 858, rounded up to
        // whole pixels.
        const qreal height = qMax(worksRowHeight() * n + 25, m_leftTabelView->contentSize().height());
        m_leftTabelView->resize(m_leftTabelView->width(), int(std::ceil(height)));
    }
    if (m_rightTableView) {
        const qint64 m = m_dataDict.value(QStringLiteral("series")).toArray().size();
        const qreal height = qMax((setRowHeight() + 10) * m, m_rightTableView->contentSize().height());
        m_rightTableView->resize(m_rightTableView->width(), int(std::ceil(height)));
    }
    if (m_middleView) {
        const int tag = selectedTab();
        // Content height is recomputed for the tab shown, as in _reloadWidgetAndData.
        m_scrollView->setContentSize(
            QSizeF(0, _generateContentSize(tag).height() + m_middleView->geometry().bottom() + 1 + 1));
    }
}

void QORHomePageController::_removeBottomViewAndSubViews()
{
    // Scrolls back to the top before the panels go.
    m_scrollView->setContentOffset(QPointF(0, 0));
    if (m_bottomView)
        m_bottomView->deleteLater();
    if (m_leftTabelView) {
        // Detached before deleteLater so the dying tables never call back into this page or its
        // data sources while the event loop runs; the sources survive and makeTable reuses them.
        m_leftTabelView->setDataSource(nullptr);
        m_leftTabelView->setDelegate(nullptr);
        m_leftTabelView->deleteLater();
    }
    if (m_rightTableView) {
        m_rightTableView->setDataSource(nullptr);
        m_rightTableView->setDelegate(nullptr);
        m_rightTableView->deleteLater();
    }
    // Nulled now, not after deletion, so the rebuild that follows sees no panels.
    m_bottomView = nullptr;
    m_leftTabelView = nullptr;
    m_rightTableView = nullptr;
}

void QORHomePageController::_delayPop()
{
    QPointer<QORHomePageController> self(this);
    // Waits popDelayMs so the failure message is seen first; the guarded pointer covers a page
    // closed in between.
    Clock::schedule(popDelayMs, this, [self] {
        if (!self)
            return;
        NavigationController *navigation = self->navigationController();
        // Only a page still on top of its stack goes; the root of a stack (the tab) stays.
        if (navigation && navigation->topViewController() == self && navigation->viewControllers().size() > 1
            && navigation->viewControllers().first() != self)
            navigation->popViewController(true);
    });
}

void QORHomePageController::_refresh()
{
    _loadData();
}

void QORHomePageController::_endRefreshing()
{
    // Does nothing when no header is attached or it is not refreshing, so every path can call it.
    if (RefreshHeader *header = RefreshHeader::of(m_scrollView))
        if (header->isRefreshing())
            header->endRefreshing();
}

// --- Building --------------------------------------------------------------------------------------------------

void QORHomePageController::_customWidget()
{
    // Order matters: the strip is placed under the header's height, the profile panel under the
    // strip, and the tables at the profile panel's top.
    _customTopView();
    _customCategory();
    _customBottomView();
    _customTabelView();
    // Content views are added after the bar, so the bar is raised back over them.
    if (m_naviView)
        m_naviView->raise();
    _titleLabel();
    // The works tab is the one selected by default, so its table is shown first.
    m_leftTabelView->show();
    m_leftTabelView->raise();
    m_bottomView->hide();
    m_rightTableView->hide();
    // A non-zero m_selectedItemIndex chooses the button with that tag once the strip exists, and
    // is applied only once.
    if (m_selectedItemIndex != 0) {
        for (QPushButton *button : std::as_const(m_categoryButtons))
            if (ViewTags::tag(button) == int(m_selectedItemIndex))
                _selectCategory(button);
        m_selectedItemIndex = 0;
    }
}

void QORHomePageController::_customTopView()
{
    m_topView = new QORHomePageTopView(m_scrollView->contentView());
    m_topView->setDataDict(m_dataDict);
    m_topView->setHideBackButton(m_hideBackItem);
    // Tells the header whether the bar currently covers it, so it can match the bar's state from
    // its first frame.
    m_topView->setUnderBar(m_naviAlpha > 0);
    QPointer<QORHomePageController> self(this);
    // 1 means back and 2 means share; other values are ignored.
    m_topView->setDidClickedButton([self](qint64 which) {
        if (!self)
            return;
        if (which == 1)
            self->_back();
        else if (which == 2)
            self->_share();
    });
    m_topView->move(0, 0);
    m_topView->show();
}

void QORHomePageController::_customCategory()
{
    const int s = Screen::width();
    const int h = m_topView->height();
    auto *filler = new QWidget(m_scrollView->contentView());
    // A 10-high grey gap between the header and the strip.
    filler->setGeometry(0, h, s, 10);
    fill(filler, QColor(239, 239, 244));
    filler->show();

    m_middleView = new QWidget(m_scrollView->contentView());
    m_middleView->setGeometry(0, h + 10, s, kStripHeight);
    fill(m_middleView, Qt::white);
    const QStringList titles{QStringLiteral("作品"), QStringLiteral("简介"), QStringLiteral("服务")};
    for (int i = 0; i < 3; ++i) {
        auto *button = new QPushButton(titles.at(i), m_middleView);
        // Each button takes a third of the width with integer division: on a 375-wide screen, x 0,
        // 125 and 250, each 125 wide.
        button->setGeometry(i * s / 3, 0, s / 3, kStripHeight);
        button->setFont(Fonts::system(15));
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        // The dynamic property drives the stylesheet's selected colour; polish must follow each
        // change for the selector to apply again.
        button->setProperty("selected", false);
        button->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;color:rgb(187,187,187);}"
                                             "QPushButton[selected=\"true\"]{color:rgb(33,33,33);}"));
        ViewTags::setTag(button, i + 1);
        connect(button, &QPushButton::clicked, this, [this, button] { _selectCategory(button); });
        m_categoryButtons.append(button);
    }
    m_selectedCategoryBtn = m_categoryButtons.first();
    m_selectedCategoryBtn->setProperty("selected", true);
    m_selectedCategoryBtn->style()->polish(m_selectedCategoryBtn);

    auto *indicator = new QWidget(m_middleView);
    // Centres the 65-wide indicator under the first third: on a 375-wide screen 375 / 6 - 32 = 30.
    indicator->setGeometry(s / 6 - 65 / 2, 43, 65, 2);
    fill(indicator, kBrand);
    ViewTags::setTag(indicator, indicatorTag);
    auto *hairline = new QWidget(m_middleView);
    hairline->setGeometry(0, 44, s, 1);
    fill(hairline, QColor(220, 220, 220));
    m_middleView->show();
}

void QORHomePageController::_customBottomView()
{
    // The first evaluation goes to the panel with the total count added; with no evaluations it
    // gets an empty object.
    QJsonObject first;
    if (!m_commentDatas.isEmpty()) {
        first = m_commentDatas.first().toObject();
        first.insert(QStringLiteral("commentCount"), m_commentDatas.size());
    }
    m_bottomView = new QORProfileView(m_scrollView->contentView());
    m_bottomView->setDataDict(m_dataDict);
    m_bottomView->setFirstComment(first);
    // Sits two pixels below the strip's last row, the same offset every content-height sum adds.
    m_bottomView->move(0, m_middleView->geometry().bottom() + 1 + 1);
    QPointer<QORHomePageController> self(this);
    m_bottomView->setDidClickedButton([self](qint64 which) {
        if (!self)
            return;
        if (which == 1) {
            // The phone field is read as a number and both shown in the prompt and passed to the
            // dialler helper.
            const qint64 phone = QORHomePageTexts::idOf(self->m_dataDict.value(QStringLiteral("phone")));
            LVGlobalHelper::callPhoneAlert(QStringLiteral("提示"), QStringLiteral("确定拨打:%1吗?").arg(phone), phone,
                                           self.data());
        } else if (which == 2) {
            self->_showComments();
        }
    });
    m_bottomView->setPopViewTitleClicked([self](const QString &domain) {
        if (self)
            self->_pushToWeibo(domain);
    });
    m_bottomView->show();
}

void QORHomePageController::_customTabelView()
{
    if (!m_middleView)
        return;
    // Tables take the profile panel's top and width, so the panel must be built first.
    const QRect panel = m_bottomView->geometry();
    auto makeTable = [&](TableView::Style style, QORHomePageDataSource *&source, unsigned type) {
        auto *table = new TableView(style, m_scrollView->contentView());
        // A source is created once and kept across rebuilds, since it is held by the page, not by
        // the table.
        if (!source) {
            source = new QORHomePageDataSource;
            source->setType(type);
        }
        // Starts one pixel high; _fitTables gives the real height once the rows are in.
        table->setGeometry(0, panel.top(), panel.width(), 1);
        table->setDelegate(this);
        table->setDataSource(source);
        auto *footer = new QWidget;
        footer->resize(panel.width(), 0);
        table->setTableFooterView(footer);
        table->setBackgroundColor(Qt::white);
        table->setSeparatorColor(QColor(220, 220, 220));
        table->setSeparatorStyle(TableView::SeparatorStyle::None);
        // The table never scrolls or bounces on its own: the page's scroll view does all
        // scrolling.
        table->setScrollEnabled(false);
        table->setBounces(false);
        table->setScrollsToTop(false);
        table->show();
        return table;
    };
    // The series table is grouped with one set per section; the works table is plain with one work
    // per row.
    m_rightTableView = makeTable(TableView::Style::Grouped, m_rightTableViewDataSource, 1);
    m_rightTableView->setEstimatedRowHeight(setRowHeight());
    m_leftTabelView = makeTable(TableView::Style::Plain, m_leftTableViewDataSource, 0);
    m_leftTabelView->setEstimatedRowHeight(worksRowHeight());
    _resetLeftTableViewData();
    _resetRightTableViewData();
    // The works table goes on top, matching the default tab.
    m_leftTabelView->raise();
    _fitTables();
    m_scrollView->setContentSize(
        QSizeF(0, m_leftTabelView->contentSize().height() + m_middleView->geometry().bottom() + 1));
    // Only the works list decides here, as the works tab is the one shown after a build.
    if (m_dataDict.value(QStringLiteral("works")).toArray().isEmpty())
        showEmptyView();
    else
        hideEmptyView();
}

void QORHomePageController::_customNaviView()
{
    const int s = Screen::width();
    // A child of the root, not of the scroll view, so it stays fixed while the content scrolls
    // under it.
    m_naviView = new QWidget(view());
    m_naviView->setGeometry(0, 0, s, 64);
    fill(m_naviView, QColor(248, 248, 248));
    auto *line = new QWidget(m_naviView);
    line->setGeometry(0, 63, s, 1);
    fill(line, QColor(220, 220, 220));
    QPushButton *share = Buttons::glyph(kShareGlyph, QStringLiteral("分享"), kBrand, 16, m_naviView);
    share->setGeometry(s - 50, 20, 50, 40);
    connect(share, &QPushButton::clicked, this, [this] { _controllerShareAction(); });
    m_naviShareButton = share;
    // The tab instance has no back glyph; only a pushed page gets one.
    if (!m_hideBackItem) {
        QPushButton *back = Buttons::glyph(kBackGlyph, QStringLiteral("返回"), kBrand, 16, m_naviView);
        back->setGeometry(0, 20, 50, 40);
        back->setStyleSheet(back->styleSheet() + QStringLiteral("QPushButton{padding-right:10px;}"));
        ViewTags::setTag(back, backButtonTag);
        connect(back, &QPushButton::clicked, this, [this] { _back(); });
        m_naviBackButton = back;
    }
    // Starts invisible and without taps or focus; scrolling fades it in.
    _setNaviAlpha(0);
    m_naviView->show();
    m_naviView->raise();
}

void QORHomePageController::_titleLabel()
{
    if (!m_naviView)
        return;
    // Created once and reused, so each reload only updates text and position.
    if (!m_naviTitle) {
        m_naviTitle = new QLabel(m_naviView);
        m_naviTitle->setTextFormat(Qt::PlainText);
        m_naviTitle->setFont(Fonts::system(18));
        m_naviTitle->setStyleSheet(QStringLiteral("color:black;background:transparent;"));
        ViewTags::setTag(m_naviTitle, titleLabelTag);
    }
    m_naviTitle->setText(QORHomePageTexts::navigationTitle(m_dataDict));
    m_naviTitle->adjustSize();
    m_naviTitle->move(Screen::width() / 2 - m_naviTitle->width() / 2, 42 - m_naviTitle->height() / 2);
    m_naviTitle->show();
}

void QORHomePageController::_addRefreshController()
{
    // Pulling runs _refresh; the header's text labels are hidden.
    RefreshHeader *header = RefreshHeader::attach(m_scrollView, [this] { _refresh(); });
    header->setLastUpdatedTimeLabelHidden(true);
    header->setStateLabelHidden(true);
}

// --- Tabs ------------------------------------------------------------------------------------------------------

void QORHomePageController::_selectCategory(QPushButton *button)
{
    // Re-choosing the current tab does nothing, so it neither fades again nor resets the content
    // height; before the strip exists nothing happens.
    if (!button || button == m_selectedCategoryBtn || !m_middleView)
        return;
    for (QPushButton *other : std::as_const(m_categoryButtons)) {
        other->setProperty("selected", other == button);
        other->style()->polish(other);
    }
    m_selectedCategoryBtn = button;
    // Slides the indicator under the chosen button. For the middle button on a 375-wide screen,
    // center().x() is (125 + 249) / 2 = 187, so x = 188 - 32 = 156.
    if (QWidget *indicator = ViewTags::viewWithTag(m_middleView, indicatorTag))
        Animations::animate(indicator, "pos",
                            QPoint(button->geometry().center().x() + 1 - indicator->width() / 2, indicator->y()), 300);

    // All three panels are hidden first, then only the chosen one is raised, faded in and shown.
    if (m_leftTabelView)
        m_leftTabelView->hide();
    if (m_rightTableView)
        m_rightTableView->hide();
    if (m_bottomView)
        m_bottomView->hide();
    const int tag = ViewTags::tag(button);
    const QSizeF size = _generateContentSize(tag);
    QWidget *shown = tag == 1 ? static_cast<QWidget *>(m_leftTabelView.data())
                     : tag == 2 ? static_cast<QWidget *>(m_bottomView.data())
                                : static_cast<QWidget *>(m_rightTableView.data());
    if (shown) {
        shown->raise();
        fadeIn(shown, 300);
    }
    // The profile tab never shows empty text; the two list tabs each have their own message.
    if (tag == 2) {
        hideEmptyView();
    } else {
        const QString key = tag == 1 ? QStringLiteral("works") : QStringLiteral("series");
        if (m_dataDict.value(key).toArray().size() > 0)
            hideEmptyView();
        else
            showEmptyViewWithString(tag == 1 ? QStringLiteral("暂无数据") : QStringLiteral("抱歉，服务内容仅对客户开放！"));
    }
    if (shown)
        shown->show();
    // Same sum as elsewhere: chosen panel height plus the strip's bottom plus two.
    m_scrollView->setContentSize(QSizeF(0, size.height() + m_middleView->geometry().bottom() + 1 + 1));
}

QSizeF QORHomePageController::_generateContentSize(int tag) const
{
    // Only the height matters; a panel not built, or an unknown tag, counts as 0.
    switch (tag) {
    case 1: return QSizeF(0, m_leftTabelView ? m_leftTabelView->height() : 0);
    case 2: return QSizeF(0, m_bottomView ? m_bottomView->height() : 0);
    case 3: return QSizeF(0, m_rightTableView ? m_rightTableView->height() : 0);
    default: return QSizeF(0, 0);
    }
}

void QORHomePageController::showEmptyViewWithString(const QString &text)
{
    if (!m_middleView)
        return;
    // An existing label is kept as it is, so its text does not change when this is called again.
    QLabel *label = emptyLabel();
    // No label on the profile tab; an empty text falls back to the default message.
    if (!label && selectedTab() != 2) {
        label = new QLabel(text.isEmpty() ? QStringLiteral("暂无数据") : text, m_scrollView->contentView());
        label->setTextFormat(Qt::PlainText);
        // Placed 50 pixels below the strip, on top of whatever panel is there.
        label->setGeometry(0, m_middleView->geometry().bottom() + 1 + 50, Screen::width(), 20);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(Fonts::system(15));
        label->setStyleSheet(QStringLiteral("color:rgb(140,140,140);background:white;"));
        ViewTags::setTag(label, emptyLabelTag);
        label->show();
    }
    if (label)
        label->raise();
}

void QORHomePageController::hideEmptyView()
{
    if (QLabel *label = emptyLabel()) {
        label->hide();
        label->deleteLater();
        // The tag is cleared so emptyLabel stops finding this label before deleteLater removes it.
        ViewTags::setTag(label, 0);
    }
}

// --- Scrolling -------------------------------------------------------------------------------------------------

void QORHomePageController::scrollViewDidScroll(ScrollView *scrollView)
{
    if (scrollView != m_scrollView)
        return;
    // The bar's alpha follows every scroll, whether it is dragged, flung or bounced.
    _changeNaviViewAlphaWithScrollView(scrollView);
    if (!scrollView->isDragging())
        return;
    // During a drag only, pulling content down shows the tab bar and pushing it up hides it.
    const qreal dy = scrollView->panTranslation().y();
    if (dy > 0)
        LVGlobalHelper::showTabbar(true);
    else if (dy < 0)
        LVGlobalHelper::hideTabbar(true);
}

void QORHomePageController::_changeNaviViewAlphaWithScrollView(ScrollView *scrollView)
{
    const qreal y = scrollView->contentOffset().y();
    // Offsets 0 to 100 map linearly, so 40 gives 0.4; past 100 the last value stays, and a
    // negative bounce offset is clamped to 0 in _setNaviAlpha.
    if (y <= 100)
        _setNaviAlpha(y / 100);
}

void QORHomePageController::_setNaviAlpha(qreal alpha)
{
    // Stored even before the bar exists, so _customTopView can read it.
    m_naviAlpha = alpha;
    if (!m_naviView)
        return;
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(m_naviView->graphicsEffect());
    // One effect is created and then reused on every scroll step.
    if (!effect) {
        effect = new QGraphicsOpacityEffect(m_naviView);
        m_naviView->setGraphicsEffect(effect);
    }
    effect->setOpacity(qBound<qreal>(0, alpha, 1));
    // A bar that cannot be seen takes no taps: the header's own glyphs lie under it.
    const bool shown = alpha > 0;
    m_naviView->setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    for (QWidget *child : m_naviView->findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    // Nor keys: of the bar's 返回 and 分享 and the header's own, only the pair that takes the taps is a stop of the Tab
    // key, and a focus on the other pair goes across to its twin, so that Space presses what the person sees.
    QWidget *focus = QApplication::focusWidget();
    const QList<std::pair<QPushButton *, QPushButton *>> twins{
        {m_naviBackButton, m_topView ? m_topView->backButton() : nullptr},
        {m_naviShareButton, m_topView ? m_topView->shareButton() : nullptr}};
    // Only a visible bar's glyphs are Tab stops; the header's own glyphs are switched through
    // setUnderBar.
    for (QPushButton *button : {m_naviBackButton.data(), m_naviShareButton.data()}) {
        if (button)
            button->setFocusPolicy(shown ? Qt::StrongFocus : Qt::NoFocus);
    }
    if (m_topView)
        m_topView->setUnderBar(shown);
    // When the shown pair flips, focus on the now hidden twin moves to the visible one, or to the
    // page if that twin is missing or hidden.
    for (const auto &[bar, header] : twins) {
        QPushButton *from = shown ? header : bar;
        QPushButton *to = shown ? bar : header;
        if (from && focus == from) {
            if (to && to->isVisible())
                to->setFocus(Qt::OtherFocusReason);
            else
                view()->setFocus(Qt::OtherFocusReason);
        }
    }
}

// --- Sharing ---------------------------------------------------------------------------------------------------

void QORHomePageController::_share()
{
    _controllerShareAction();
}

void QORHomePageController::_controllerShareAction()
{
    const QJsonValue id = m_dataDict.value(QStringLiteral("id"));
    // Logs a statistics event with the page's id as text, whether it arrived as a number or a
    // string.
    LVAnchorStatistics::anchorStatistics(
        QStringLiteral("40005"),
        QVariantMap{{QStringLiteral("id"), id.isDouble() ? QString::number(id.toInteger()) : id.toString()}});
    auto *sheet = new QORShareView;
    QPointer<QORHomePageController> self(this);
    sheet->setDidClickedPlatformItem([self](qint64 item) {
        if (!self)
            return;
        // The bind item opens a tip view; other items map to a platform name, and an item with no
        // platform name does nothing.
        if (item == QORShareView::BindWechat)
            (new QORNotifTipView)->show();
        else if (const QString platform = QORShareView::sharePlatformOf(item); !platform.isEmpty())
            self->_shareActionWithPlatformTypes(platform);
    });
    sheet->show();
}

void QORHomePageController::_shareActionWithPlatformTypes(const QString &platform)
{
    const qint64 id = QORHomePageTexts::idOf(m_dataDict.value(QStringLiteral("id")));
    const QString idText = QString::number(id);
    QImage image;
    // This platform gets a screenshot of the page; others get the avatar from the memory cache,
    // then the disk cache, then the bundled logo.
    if (platform == QLatin1String(ShareClient::Sina)) {
        image = LVGlobalHelper::getViewShot(view());
    } else {
        const QJsonValue avatar = m_dataDict.value(QStringLiteral("avatar_url"));
        const QString key = avatar.isString() ? avatar.toString() : QString();
        image = ImageLoader::shared().memoryImage(key);
        if (image.isNull())
            image = ImageLoader::shared().diskImage(key);
        if (image.isNull())
            image = Image::named(QStringLiteral("logo")).toImage();
    }
    // Signed out, the viewer id is empty.
    const QString viewer = LVUserSession::isSignIn() ? LVUserSession::userId() : QString();
    LVGlobalHelper::shareActionWithPlatformTypes(
        platform, LVGlobalHelper::ShareHomePage, image, QORHomePageTexts::shareTitle(m_dataDict),
        QORHomePageTexts::shareDescription(m_dataDict), QORHomePageTexts::shareLink(platform, idText),
        QORHomePageTexts::shareStatistics(platform, idText, viewer));
}

// --- Navigation ------------------------------------------------------------------------------------------------

void QORHomePageController::_back()
{
    // Pops when in a stack, otherwise dismisses.
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
    else
        dismissViewController(true);
}

void QORHomePageController::_showComments()
{
    // Over the navigation bar too: the popup covers the whole stack's view.
    NavigationController *navigation = navigationController();
    // Shown in the stack's view when there is one, so the popup covers the bar too.
    QWidget *host = navigation ? navigation->view() : view();
    auto *popup = new QORHomePageCommentView;
    popup->setComments(m_commentDatas);
    popup->showInView(host);
}

void QORHomePageController::_pushToWeibo(const QString &domain)
{
    NavigationController *navigation = navigationController();
    // Without a stack there is nothing to push onto, so the tap is ignored.
    if (!navigation)
        return;
    auto *page = new QORWeiboViewController;
    page->setUrlString(domain);
    page->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(page, true);
}

void QORHomePageController::_pushToProductionVC(IndexPath indexPath)
{
    NavigationController *navigation = navigationController();
    // A row outside the works array gives an undefined value and so an empty object, and nothing
    // is pushed.
    const QJsonObject work = m_dataDict.value(QStringLiteral("works")).toArray().at(indexPath.row).toObject();
    if (!navigation || work.isEmpty())
        return;
    auto *preview = new QORProPreviewController;
    const QJsonValue id = work.value(QStringLiteral("id"));
    preview->setPid(id.isDouble() ? QString::number(id.toInteger()) : id.toString());
    preview->setIsVerify(QORHomePageTexts::idOf(m_dataDict.value(QStringLiteral("is_verify"))));
    QPointer<QORHomePageController> self(this);
    // A change made in the preview refreshes this page through its pull-to-refresh header.
    preview->setNeedRefeshData([self](IndexPath) {
        if (self)
            if (RefreshHeader *header = RefreshHeader::of(self->m_scrollView))
                header->beginRefreshing();
    });
    // Hides the bottom bar on push unless it is already hidden.
    preview->setHidesBottomBarWhenPushed(!LVGlobalHelper::isTabBarHidde());
    navigation->pushViewController(preview, true);
}

void QORHomePageController::_pushToSetVC(IndexPath indexPath)
{
    NavigationController *navigation = navigationController();
    // Indexed by section, because the grouped series table holds one set per section.
    const QJsonObject set = m_dataDict.value(QStringLiteral("series")).toArray().at(indexPath.section).toObject();
    if (!navigation || set.isEmpty())
        return;
    auto *page = qobject_cast<QORPreviewSetController *>(
        Storyboard::instantiate(QStringLiteral("QOREditSet"), QStringLiteral("previewSetVC")));
    // Nothing is pushed if the storyboard gives no controller of that class.
    if (!page)
        return;
    page->setEditEnable(false);
    page->setSid(QString::number(QORHomePageTexts::idOf(set.value(QStringLiteral("id")))));
    page->setHidesBottomBarWhenPushed(!LVGlobalHelper::isTabBarHidde());
    navigation->pushViewController(page, true);
}

// --- Tables ----------------------------------------------------------------------------------------------------

qreal QORHomePageController::heightForRowAtIndexPath(TableView *tableView, IndexPath)
{
    // Fixed heights per table, matching the estimates set in _customTabelView and the sums in
    // _fitTables.
    return tableView == m_leftTabelView ? worksRowHeight() : setRowHeight();
}

qreal QORHomePageController::heightForHeaderInSection(TableView *tableView, int)
{
    // Only the works table gets a 30-high header, and only when it has rows; every other header
    // and every footer is 0.1 high.
    if (tableView == m_leftTabelView && !m_dataDict.value(QStringLiteral("works")).toArray().isEmpty())
        return 30;
    return 0.1;
}

qreal QORHomePageController::heightForFooterInSection(TableView *, int)
{
    return 0.1;
}

QWidget *QORHomePageController::viewForHeaderInSection(TableView *tableView, int)
{
    const qsizetype works = m_dataDict.value(QStringLiteral("works")).toArray().size();
    if (tableView != m_leftTabelView || works < 1)
        return nullptr;
    // A header showing the works count, as wide as the screen and as high as
    // heightForHeaderInSection returns.
    auto *label = new QLabel(QStringLiteral("共有%1套作品").arg(works));
    label->setTextFormat(Qt::PlainText);
    label->resize(Screen::width(), 30);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(Fonts::system(11));
    label->setStyleSheet(QStringLiteral("color:rgb(204,205,209);background:white;"));
    return label;
}

void QORHomePageController::didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    // The selection is cleared at once; the works table opens a work preview and the series table
    // opens a set.
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (tableView == m_leftTabelView)
        _pushToProductionVC(indexPath);
    else if (tableView == m_rightTableView)
        _pushToSetVC(indexPath);
}
