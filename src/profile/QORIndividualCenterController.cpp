/*
 * Runs the 我的 tab: a grouped table of fixed menu rows under a header view, with an unread-message
 * badge and a likes count. viewDidLoad builds every cell up front from menu(), installs the
 * header, fills in the glyphs a moment later and watches for the session ending. Each time the tab
 * appears it either resets the header to its signed-out state or asks the server for the header
 * fields, the unread counts and the likes count. Row taps go through _didClickCellWithIndexPath
 * and header taps through _didClickHeaderItem, leading to pushes, a share sheet or feedback; rows
 * that have a statistics code record it after their action.
 */
#include "profile/QORIndividualCenterController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVAnchorStatistics.h"
#include "frame/LVGlobalHelper.h"
#include "frame/LVReplyHandlers.h"
#include "frame/LVUserSession.h"
#include "frame/QORNotifTipView.h"
#include "frame/QORProblemViewController.h"
#include "platform/appconfig.h"
#include "platform/dispatch.h"
#include "platform/feedback.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/image.h"
#include "platform/labels.h"
#include "platform/modelmapper.h"
#include "platform/storyboard.h"
#include "profile/LVDiscoveryViewController.h"
#include "profile/LVElementTableViewController.h"
#include "profile/QORFollowViewController.h"
#include "profile/QORHomePageController.h"
#include "profile/QORIndividualHeaderView.h"
#include "profile/QORIntegralViewController.h"
#include "workbench/LVThumbTableViewController.h"
#include "works/library/QORShareView.h"

#include <QEvent>
#include <QJsonArray>
#include <QLabel>

// Lets the Main storyboard create this controller by name.
LUMVANE_REGISTER_SCENE("Main", "QORIndividualCenterController", QORIndividualCenterController);

namespace {

constexpr char32_t kRightArrow = 0xE90D;
constexpr char32_t kSettingGlyph = 0xE97E;
// The badge is 18 high. Its width starts at the same value, making a round disc, and grows by 7
// for the three-character 99+.
constexpr int kBadgeHeight = 18;
// Tags used to find a row's parts again inside its content view. The badge tag exists only in the
// 我的消息 row.
constexpr int kIconTag = 1;
constexpr int kArrowTag = 2;
constexpr int kBadgeTag = 3;

} // namespace

QORIndividualCenterController::QORIndividualCenterController(QObject *parent)
    : LVTableViewController(TableView::Style::Grouped, parent)
{
    setTitle(QStringLiteral("我的"));
    // Start width of the badge: an 18 by 18 disc.
    m_messageCountLabelConstraint = kBadgeHeight;
}

const QList<QList<QORIndividualCenterController::MenuRow>> &QORIndividualCenterController::menu()
{
    // The sections and rows here fix the index paths that _buildCells, _didClickCellWithIndexPath,
    // menuCell and the setting and badge lookups rely on. Each row has a glyph, a title and a
    // statistics code, which is empty for rows that record none.
    static const QList<QList<MenuRow>> rows{
        {{0xE9B1, QStringLiteral("发现"), QString()}},
        {{0xE978, QStringLiteral("我的消息"), QStringLiteral("51011")},
         {0xE981, QStringLiteral("我的积分"), QStringLiteral("50007")},
         {0xE97C, QStringLiteral("统计"), QString()}},
        {{0xE9B7, QStringLiteral("推荐给好友"), QStringLiteral("50009")},
         {0xE97D, QStringLiteral("使用帮助"), QStringLiteral("50010")}},
        {{0xE977, QStringLiteral("意见反馈"), QStringLiteral("50011")},
         {kSettingGlyph, QStringLiteral("设置"), QStringLiteral("50012")}},
    };
    return rows;
}

QString QORIndividualCenterController::recommendTitle()
{
    return QStringLiteral("LumvaneAPP");
}

QString QORIndividualCenterController::recommendText()
{
    return QStringLiteral("我觉得Lumvane很不错，想推荐给你用哦~");
}

QString QORIndividualCenterController::recommendLink()
{
    // The path is resolved against the configured customer host; afterwards only the scheme is
    // replaced.
    QUrl link = AppConfig::resolve(AppConfig::current().customerHost, QStringLiteral("/plaza/work/lead/305"));
    // The page is linked over plain HTTP, whatever the host's own scheme.
    link.setScheme(QStringLiteral("http"));
    return link.toString();
}

void QORIndividualCenterController::viewDidLoad()
{
    // The cells exist before the base class's viewDidLoad runs and before the header is made.
    _buildCells();
    tableView()->setContentInset(EdgeInsets{0, 0, 49, 0});
    LVTableViewController::viewDidLoad();
    _customWidget();
    _customHeaderView();
    // Also for a session the server refused: the header keeps nothing of the account.
    QPointer<QORIndividualCenterController> self(this);
    // The observer lambda checks the QPointer before it touches the controller.
    LVUserSession::observeSessionEnd(this, [self] {
        if (self)
            self->_showSignedOutHeader();
    });
}

void QORIndividualCenterController::_buildCells()
{
    const QList<QList<MenuRow>> &rows = menu();
    for (int section = 0; section < rows.size(); ++section) {
        QList<TableViewCell *> cells;
        for (int r = 0; r < rows.at(section).size(); ++r) {
            // Static rows: the table hands the same cells out again.
            auto *cell = new TableViewCell(TableViewCell::Style::Default, QString(), tableView());
            // Each cell is built once and handed back by cellForRowAtIndexPath for its own row.
            // Nothing is dequeued or shared between rows, so what is set on a cell, such as the
            // badge, stays with that row.
            cell->hide();
            cell->setAccessibleName(rows.at(section).at(r).title);
            QWidget *content = cell->contentView();
            auto *icon = new QLabel(content);
            icon->setTextFormat(Qt::PlainText);
            ViewTags::setTag(icon, kIconTag);
            icon->setFont(Fonts::icon(19));
            icon->setAlignment(Qt::AlignCenter);
            Labels::setTextColour(icon, LVColors::brand);
            // Left positions are fixed: the icon sits at x 15 and the title starts at x 50 across
            // the 46-high row. Only the right-hand parts move with the width, in _placeRowParts.
            icon->setGeometry(15, 12, 22, 22);
            auto *title = new QLabel(rows.at(section).at(r).title, content);
            title->setTextFormat(Qt::PlainText);
            title->setObjectName(QStringLiteral("menuTitle"));
            title->setFont(Fonts::system(15));
            title->setGeometry(50, 0, 200, 46);
            auto *arrow = new QLabel(content);
            arrow->setTextFormat(Qt::PlainText);
            ViewTags::setTag(arrow, kArrowTag);
            arrow->setObjectName(QStringLiteral("menuArrow"));
            arrow->setFont(Fonts::icon(15));
            arrow->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Labels::setTextColour(arrow, QColor(199, 199, 204));
            // The setting row's icon and arrow are also kept by pointer, so _customWidget sets
            // them directly, on top of the pass by tag.
            if (section == 3 && r == 1) {
                m_settingLeftSymbolLabel = icon;
                m_settingRightSymbolLabel = arrow;
            }
            // Only the 我的消息 row gets a badge. messageCountLabel finds it by tag, and it stays
            // hidden until _reloadUnreadMessageCountData has a total of 1 or more.
            if (section == 1 && r == 0) {
                auto *badge = new QLabel(content);
                badge->setTextFormat(Qt::PlainText);
                ViewTags::setTag(badge, kBadgeTag);
                badge->setObjectName(QStringLiteral("messageBadge"));
                badge->setFont(Fonts::system(11));
                badge->setAlignment(Qt::AlignCenter);
                badge->hide();
            }
            cells.append(cell);
        }
        m_cells.append(cells);
    }
    // The right-hand parts follow the row's width.
    for (const auto &cells : std::as_const(m_cells)) {
        for (TableViewCell *cell : cells) {
            // The controller watches every content view for resizes, and eventFilter then runs
            // _placeRowParts on that view.
            cell->contentView()->installEventFilter(this);
        }
    }
}

void QORIndividualCenterController::_customWidget()
{
    tableView()->setSeparatorColor(LVColors::tableSeparator);
    // The glyphs go in once the rows are there.
    QPointer<QORIndividualCenterController> self(this);
    // Runs 0.1 seconds later and does nothing if the controller is gone by then; glyphs are then
    // looked up by tag in every row.
    Dispatch::after(0.1, this, [self] {
        if (!self)
            return;
        const QList<QList<MenuRow>> &rows = menu();
        for (int section = 0; section < self->m_cells.size(); ++section) {
            for (int r = 0; r < self->m_cells.at(section).size(); ++r) {
                QWidget *content = self->m_cells.at(section).at(r)->contentView();
                // A missing tag, or a view that is not a label, is skipped.
                if (auto *icon = qobject_cast<QLabel *>(ViewTags::viewWithTag(content, kIconTag)))
                    icon->setText(Fonts::glyph(rows.at(section).at(r).icon));
                if (auto *arrow = qobject_cast<QLabel *>(ViewTags::viewWithTag(content, kArrowTag)))
                    arrow->setText(Fonts::glyph(kRightArrow));
            }
        }
        if (self->m_settingLeftSymbolLabel)
            self->m_settingLeftSymbolLabel->setText(Fonts::glyph(kSettingGlyph));
        if (self->m_settingRightSymbolLabel)
            self->m_settingRightSymbolLabel->setText(Fonts::glyph(kRightArrow));
    });
}

void QORIndividualCenterController::_customHeaderView()
{
    // Only one header is ever made; a second call keeps the first.
    if (tableView()->tableHeaderView())
        return;
    auto *header = new QORIndividualHeaderView;
    tableView()->setTableHeaderView(header);
    header->setTableView(tableView());
    QPointer<QORIndividualCenterController> self(this);
    // Header taps arrive as item numbers, which _didClickHeaderItem maps to screens.
    header->didClickedItem = [self](qint64 item) {
        if (self)
            self->_didClickHeaderItem(item);
    };
}

QORIndividualHeaderView *QORIndividualCenterController::headerView() const
{
    // tableView() is not const, and the cast lets this const getter reach it.
    auto *self = const_cast<QORIndividualCenterController *>(this);
    // Null when no header is set or when the header is of another type.
    return qobject_cast<QORIndividualHeaderView *>(self->tableView()->tableHeaderView());
}

QLabel *QORIndividualCenterController::messageCountLabel() const
{
    TableViewCell *cell = menuCell(1, 0);
    // Null when the row does not exist or holds no badge-tagged label.
    return cell ? qobject_cast<QLabel *>(ViewTags::viewWithTag(cell->contentView(), kBadgeTag)) : nullptr;
}

TableViewCell *QORIndividualCenterController::menuCell(int section, int row) const
{
    // An out-of-range section or row gives null, so the table asking past the built cells gets no
    // cell.
    if (section < 0 || section >= m_cells.size() || row < 0 || row >= m_cells.at(section).size())
        return nullptr;
    return m_cells.at(section).at(row);
}

void QORIndividualCenterController::viewWillAppear(bool animated)
{
    LVTableViewController::viewWillAppear(animated);
    // The navigation bar is hidden on every appearance, with the same animation flag the
    // appearance uses.
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
    // Signed out (looking around after "退出登录"), the server would only answer that the session is missing, and
    // that answer brings the sign-in landing back over a user who chose to look around: the header shows its
    // fallbacks instead, and nothing is asked for.
    if (!LVUserSession::isSignIn()) {
        _showSignedOutHeader();
        return;
    }
    // Three independent requests. Each reply is dropped if the controller is gone or the session
    // ended while the request was out.
    _requestHeaderViewData();
    _requestMessageCountData();
    _requestDianZanCount();
}

void QORIndividualCenterController::_showSignedOutHeader()
{
    if (QORIndividualHeaderView *header = headerView()) {
        // A default-constructed model stands for no account, and the likes count goes to zero in
        // both the header and m_praiseCount.
        header->setModel(QORIndividulHeaderModel());
        header->setDianZanCount(0);
    }
    m_praiseCount = 0;
    // The badge and the tab count go through the same path a reply takes, fed an empty object.
    _reloadUnreadMessageCountData(QJsonObject());
}

void QORIndividualCenterController::_requestHeaderViewData()
{
    QPointer<QORIndividualCenterController> self(this);
    // Only the fields that the header model lists are requested.
    QORHTTPSessionManager::defaultManager()->requestUserSpecifiedDataWithOnlyFields(
        QJsonArray::fromStringList(QORIndividulHeaderModel::requestedFields()),
        [self](const QJsonValue &reply) {
            // A reply to a session that has ended since: the signed-out header stays.
            if (!self || !LVUserSession::isSignIn())
                return;
            if (LVReply::isSuccess(reply)) {
                self->_reloadHeaderViewData(reply[QStringLiteral("datas")]);
                return;
            }
            // A failed reply shows the server's message when there is one; with no message nothing
            // changes.
            const QString message = LVReply::message(reply, QString());
            if (!message.isEmpty())
                HUD::showInfo(message);
        },
        [self](const HTTPError &) {
            // On a network error the header keeps what it showed.
            if (self)
                HUD::showInfo(QStringLiteral("网络不给力"));
        });
}

void QORIndividualCenterController::_reloadHeaderViewData(const QJsonValue &datas)
{
    QORIndividualHeaderView *header = headerView();
    // A reply that is no account leaves the header as it was.
    if (!header || !datas.isObject())
        return;
    // Each successful reply maps a new model from the object and replaces the header's model.
    header->setModel(ModelMapper::map<QORIndividulHeaderModel>(datas.toObject()));
}

void QORIndividualCenterController::_requestMessageCountData()
{
    QPointer<QORIndividualCenterController> self(this);
    QORHTTPSessionManager::defaultManager()->requestUnreadNotificationCountSuccessHandler(
        [self](const QJsonValue &reply) {
            // A reply to a session that has ended since: the signed-out header stays.
            if (!self || !LVUserSession::isSignIn())
                return;
            if (LVReply::isSuccess(reply)) {
                self->_reloadUnreadMessageCountData(reply[QStringLiteral("datas")]);
                return;
            }
            const QString message = LVReply::message(reply, QString());
            if (!message.isEmpty())
                HUD::showInfo(message);
        },
        // The badges keep their last state.
        [](const HTTPError &) {});
}

void QORIndividualCenterController::_reloadUnreadMessageCountData(const QJsonValue &datas)
{
    // A value that is not an object is stored as an empty object.
    m_unreadCountData = datas.toObject();
    const qint64 total = UnreadNotificationCounts::fromDatas(datas).total();
    // The tab count is set before the badge lookup, so it updates even when no badge is found.
    LVGlobalHelper::setTabbarIndividulCount(total);
    QLabel *badge = messageCountLabel();
    if (!badge)
        return;
    badge->setStyleSheet(QStringLiteral("#messageBadge{background:rgb(246,98,72);color:white;border-radius:%1px;}")
                             .arg(kBadgeHeight / 2));
    // Worked: a total of 0 or less hides the badge, 5 shows "5", and 100 or more shows "99+".
    if (total < 1) {
        badge->hide();
        return;
    }
    badge->show();
    if (total < 100) {
        badge->setText(QString::number(total));
        // The width only moves between 18 and 25. 99+ widens it once from 18 to 25, and a later
        // total under 100 narrows it back to 18; repeated totals of the same kind change nothing
        // more.
        if (m_messageCountLabelConstraint > kBadgeHeight)
            m_messageCountLabelConstraint -= 7;
    } else {
        badge->setText(QStringLiteral("99+"));
        if (m_messageCountLabelConstraint == kBadgeHeight)
            m_messageCountLabelConstraint += 7;
    }
    // Placement is redone here, because the width may change without the row being resized.
    _placeRowParts(badge->parentWidget());
}

bool QORIndividualCenterController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        // Only resizes of a content view whose parent is a TableViewCell are handled here, and
        // every event still goes on to the base filter.
        if (auto *content = qobject_cast<QWidget *>(watched); content && content->parentWidget()
                                                              && qobject_cast<TableViewCell *>(content->parentWidget()))
            _placeRowParts(content);
    }
    return LVTableViewController::eventFilter(watched, event);
}

void QORIndividualCenterController::_placeRowParts(QWidget *content)
{
    if (!content)
        return;
    const int w = content->width();
    const int h = content->height();
    // The arrow is 20 wide, sits 15 from the right edge and spans the row's full height.
    if (QWidget *arrow = ViewTags::viewWithTag(content, kArrowTag))
        arrow->setGeometry(w - 15 - 20, 0, 20, h);
    // The badge sits 8 left of the arrow and is centred vertically. On a 320 by 46 content view
    // with width 18 it is placed at x = 320 - 15 - 20 - 8 - 18 = 259 and y = (46 - 18) / 2 = 14;
    // with 99+ the x is 252.
    if (QWidget *badge = ViewTags::viewWithTag(content, kBadgeTag))
        badge->setGeometry(w - 15 - 20 - 8 - m_messageCountLabelConstraint, (h - kBadgeHeight) / 2,
                           m_messageCountLabelConstraint, kBadgeHeight);
}

void QORIndividualCenterController::_requestDianZanCount()
{
    QPointer<QORIndividualCenterController> self(this);
    QORHTTPSessionManager::defaultManager()->requestDianZanCountSuccessHandler(
        [self](const QJsonValue &reply) {
            // A reply to a session that has ended since: the signed-out header stays.
            if (!self || !LVUserSession::isSignIn())
                return;
            if (LVReply::isSuccess(reply)) {
                // The count is taken from the count field of datas, stored in m_praiseCount and
                // given to the header when there is one.
                self->m_praiseCount = UnreadNotificationCounts::countOf(reply[QStringLiteral("datas")],
                                                                        QStringLiteral("count"));
                if (QORIndividualHeaderView *header = self->headerView())
                    header->setDianZanCount(self->m_praiseCount);
                return;
            }
            const QString message = LVReply::message(reply, QString());
            if (!message.isEmpty())
                HUD::showInfo(message);
        },
        // The likes label keeps its text.
        [](const HTTPError &) {});
}

int QORIndividualCenterController::numberOfSectionsInTableView(TableView *)
{
    return int(m_cells.size());
}

int QORIndividualCenterController::numberOfRowsInSection(TableView *, int section)
{
    return section >= 0 && section < m_cells.size() ? int(m_cells.at(section).size()) : 0;
}

TableViewCell *QORIndividualCenterController::cellForRowAtIndexPath(TableView *, IndexPath indexPath)
{
    return menuCell(indexPath.section, indexPath.row);
}

qreal QORIndividualCenterController::heightForRowAtIndexPath(TableView *, IndexPath)
{
    // Every row is 46 high, the height the title labels are laid out for.
    return 46;
}

qreal QORIndividualCenterController::heightForHeaderInSection(TableView *, int)
{
    return 10.0;
}

qreal QORIndividualCenterController::heightForFooterInSection(TableView *, int)
{
    return 0.1;
}

void QORIndividualCenterController::scrollViewDidScroll(ScrollView *)
{
    // Each scroll is passed to the header along with the table.
    if (QORIndividualHeaderView *header = headerView())
        header->scrollViewDidScroll(tableView());
}

void QORIndividualCenterController::didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    // The selection is cleared, with animation, before the action runs.
    tableView->deselectRowAtIndexPath(indexPath, true);
    _didClickCellWithIndexPath(indexPath);
}

void QORIndividualCenterController::_didClickCellWithIndexPath(IndexPath indexPath)
{
    const int s = indexPath.section;
    const int r = indexPath.row;
    // Each index path maps to one action. An unknown path returns before any statistics are
    // recorded.
    if (s == 0 && r == 0)
        _pushToDiscover();
    else if (s == 1 && r == 0)
        _pushToMessage();
    else if (s == 1 && r == 1)
        _pushToIntegral();
    else if (s == 1 && r == 2)
        _pushToStatistics();
    else if (s == 2 && r == 0)
        _share();
    else if (s == 2 && r == 1)
        _pushToProblem();
    else if (s == 3 && r == 0)
        _pushToFeedback();
    else if (s == 3 && r == 1)
        _pushToSetting();
    else
        return;
    // The statistics code is sent after the action, and only for rows that have one; 发现 and 统计
    // record none.
    const QString code = menu().at(s).at(r).code;
    if (!code.isEmpty())
        LVAnchorStatistics::anchorStatistics(code);
}

void QORIndividualCenterController::_didClickHeaderItem(qint64 item)
{
    // Item 1 opens profile editing and records its code, 2 opens the follow list, and 3 and 4 open
    // the message list with types 1 and 0; any other item does nothing.
    switch (item) {
    case 1:
        _pushToEditInformation();
        LVAnchorStatistics::anchorStatistics(QStringLiteral("50013"));
        break;
    case 2: _pushToMyFollowController(); break;
    case 3: _pushToDeatailMessageControllerWithType(1); break;
    case 4: _pushToDeatailMessageControllerWithType(0); break;
    default: break;
    }
}

void QORIndividualCenterController::_share()
{
    auto *sheet = new QORShareView;
    sheet->setHideBindlingButton(true);
    QPointer<QORIndividualCenterController> self(this);
    sheet->setDidClickedPlatformItem([self](qint64 item) {
        if (!self)
            return;
        // Items that give no platform name are ignored.
        if (const QString platform = QORShareView::sharePlatformOf(item); !platform.isEmpty())
            self->_shareActionWithPlatformTypes(platform);
    });
    sheet->show();
}

void QORIndividualCenterController::_shareActionWithPlatformTypes(const QString &platform)
{
    // Shares the logo image with the recommend title, text and link on the chosen platform.
    LVGlobalHelper::shareActionWithPlatformTypes(platform, 1, Image::named(QStringLiteral("logo.png")).toImage(),
                                                 recommendTitle(), recommendText(), recommendLink(), std::nullopt);
}

bool QORIndividualCenterController::_push(ViewController *controller)
{
    // Returns false for a null controller. When there is no navigation controller, it deletes the
    // controller, so callers can hand over new controllers without cleaning up themselves.
    if (!controller)
        return false;
    NavigationController *navigation = navigationController();
    if (!navigation) {
        delete controller;
        return false;
    }
    // Every screen pushed from here hides the bottom bar.
    controller->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(controller, true);
    return true;
}

void QORIndividualCenterController::_pushToEditInformation()
{
    _push(Storyboard::instantiate(QStringLiteral("EditInformation"), QStringLiteral("EditInformation")));
}

void QORIndividualCenterController::_pushToDiscover()
{
    _push(new LVDiscoveryViewController);
}

void QORIndividualCenterController::_pushToMyFollowController()
{
    _push(new QORFollowViewController);
}

void QORIndividualCenterController::_pushToIntegral()
{
    _push(new QORIntegralViewController);
}

void QORIndividualCenterController::_pushToDeatailMessageControllerWithType(uint type)
{
    auto *list = new LVThumbTableViewController;
    list->setMessageType(type);
    _push(list);
}

void QORIndividualCenterController::_pushToMessage()
{
    _push(Storyboard::instantiate(QStringLiteral("LVMyMessagesCenter"), QStringLiteral("Message")));
}

void QORIndividualCenterController::_pushToStatistics()
{
    _push(Storyboard::instantiate(QStringLiteral("Statistics"), QStringLiteral("StatisticsVC")));
}

void QORIndividualCenterController::_pushToProblem()
{
    _push(new QORProblemViewController);
}

// An account id whose text is not a number becomes 0 through toLongLong.
void QORIndividualCenterController::_pushToFeedback()
{
    // The feedback service knows the photographer by the account id.
    FeedbackClient::shared().setUserId(LVUserSession::userId().toLongLong());
    _push(FeedbackClient::makeFeedbackViewController());
}

void QORIndividualCenterController::_pushToSetting()
{
    _push(Storyboard::instantiate(QStringLiteral("LVSettingCenter"), QStringLiteral("Setting")));
}

void QORIndividualCenterController::_pushToHomePage()
{
    // Opens the home page of the signed-in account, taking the id the same way as feedback does.
    auto *home = new QORHomePageController;
    home->setUserId(LVUserSession::userId().toLongLong());
    _push(home);
}

void QORIndividualCenterController::_followUS()
{
    _push(Storyboard::instantiate(QStringLiteral("LVSettingCenter"), QStringLiteral("attention")));
}

void QORIndividualCenterController::_bindingWechatService()
{
    // The tip view shows itself, and no pointer to it is kept here.
    auto *popup = new QORNotifTipView;
    popup->show();
}
