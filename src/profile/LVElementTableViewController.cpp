/*
 * Drives the discovery feed screen: a banner carousel as the table header, one row holding a
 * sideways strip of hot works, and a paged list of the latest works of the chosen category. A pull
 * on the header runs _refresh, which sends three requests; each success sets its done flag and
 * calls _joinRefresh, and the header stops only when all three flags are set, or at the first
 * failure through _failRefresh. The footer pages through the latest works with m_pageNum, and
 * resetPaging sets it back to 2 after each pull. Lambdas that outlive a call capture a QPointer to
 * the controller, so late replies, taps and timers do nothing once it is gone.
 */
#include "profile/LVElementTableViewController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVReplyHandlers.h"
#include "frame/LVSignInSupport.h"
#include "platform/background.h"
#include "platform/dispatch.h"
#include "platform/hud.h"
#include "platform/imageloader.h"
#include "platform/imageview.h"
#include "platform/modelmapper.h"
#include "platform/navigationcontroller.h"
#include "platform/refreshcontrol.h"
#include "platform/scrollview.h"
#include "platform/taprecognizer.h"
#include "platform/viewtransform.h"
#include "platform/window.h"
#include "profile/LVDiscoveryBannerWebViewController.h"
#include "profile/LVElementTableViewCell.h"
#include "profile/QORHomePageController.h"
#include "profile/TKInfiniteScrollView.h"
#include "works/library/QORProPreviewController.h"

#include <QScopeGuard>
#include <QJsonArray>

namespace {

const QString kCell = QStringLiteral("cell");
const QString kHotCell = QStringLiteral("hotCell");
const QString kNetworkFailure = QStringLiteral("网络不给力");
const char *const kAvatarTapProperty = "lvAvatarTap";

void toastOf(const QJsonValue &reply)
{
    const QString message = LVReply::message(reply, QString());
    if (!message.isEmpty())
        HUD::showInfo(message);
}

QWidget *spacer(const QColor &colour)
{
    auto *view = new QWidget;
    fillBackground(view, colour);
    return view;
}

} // namespace

LVElementTableViewController::LVElementTableViewController(TableView::Style style, QObject *parent)
    : ViewController(parent), m_style(style)
{
}

// The table is held through a QPointer and may outlive the controller; clearing both pointers
// stops it calling back into a destroyed object.
LVElementTableViewController::~LVElementTableViewController()
{
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
    }
}

TableView *LVElementTableViewController::tableView()
{
    // Calling view() forces loadView on first use, so m_table exists before it is returned.
    view();
    return m_table;
}

void LVElementTableViewController::loadView()
{
    m_table = new TableView(m_style);
    m_table->setObjectName(QStringLiteral("discoveryTableView"));
    setView(m_table);
}

qint64 LVElementTableViewController::categoryId() const
{
    // A missing or non-integer "number" reads as 0, and 0 is sent as -1. For example, {"number":
    // 5} gives 5 and {} gives -1.
    const qint64 number = m_categroyDic.value(QStringLiteral("number")).toInteger(0);
    return number == 0 ? -1 : number;
}

void LVElementTableViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    m_productListArray.clear();
    m_hotListModelArray.clear();
    TableView *table = m_table;
    table->setShowsVerticalScrollIndicator(false);
    table->setShowsHorizontalScrollIndicator(false);
    table->registerCellClass<LVElementTableViewCell>(kCell);
    table->registerCellClass<LVDiscoveryHotTableViewCell>(kHotCell);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setBackgroundColor(QColor(239, 239, 244));
    table->setDataSource(this);
    table->setDelegate(this);

    m_isBannerUpdataDone = false;
    m_isWorksUpdataDone = false;
    m_isClicking = false;
    // Page 1 always comes from the pull-to-refresh request, so the first load-more asks for page
    // 2.
    m_pageNum = 2;
    m_pageSize = 10;

    setBannerView();

    QPointer<LVElementTableViewController> self(this);
    // Both the header and footer callbacks check the QPointer, so a refresh that ends after the
    // screen is gone calls nothing.
    m_header = RefreshHeader::attach(table, [self] {
        if (self)
            self->_refresh();
    });
    m_header->setLastUpdatedTimeLabelHidden(true);
    m_header->setStateLabelHidden(true);
    m_footer = RefreshFooter::attach(table, [self] {
        if (self)
            self->loadMoreDataPageNum(QString::number(self->m_pageNum), QString::number(self->m_pageSize));
    });
    m_footer->setStateLabelHidden(true);
    // The feed loads as it first shows.
    m_header->beginRefreshing();
}

void LVElementTableViewController::setBannerView()
{
    const int w = Screen::width();
    // The banner is a third of the screen width; for example, a width of 375 gives a 375 by 125
    // header.
    auto *banner = new TKInfiniteScrollView(QRect(0, 0, w, qRound(w / 3.0)));
    banner->setObjectName(QStringLiteral("bannerView"));
    banner->setAccessibleName(QStringLiteral("活动横幅"));
    banner->setAnimatedType(1);
    banner->setCurrentPageIndicatorTintColor(Qt::white);
    banner->setPageIndicatorTintColor(QColor::fromRgbF(0.667, 0.667, 0.667, 0.5));
    QPointer<LVElementTableViewController> self(this);
    banner->setTapImageView([self](qint64 index) {
        if (self)
            self->_tapBanner(index);
    });
    m_table->setTableHeaderView(banner);
    m_infiniteScrollView = banner;
}

void LVElementTableViewController::resetPaging()
{
    // The refresh has just loaded page 1 again, so paging restarts at 2, and a footer left at "no
    // more data" is allowed to load again.
    m_pageNum = 2;
    if (m_footer)
        m_footer->resetNoMoreData();
}

void LVElementTableViewController::_refresh()
{
    // All three requests go out at once; their replies may come back in any order, and
    // _joinRefresh waits for all of them.
    updateBannerData();
    updateNetWorkData();
    updateHotListData();
    resetPaging();
}

void LVElementTableViewController::_joinRefresh()
{
    // Only the last of the three successes gets past this check. The flags are then cleared so the
    // next pull starts counting from zero.
    if (!(m_isBannerUpdataDone && m_isWorksUpdataDone && m_isHotListUpdataDone))
        return;
    if (m_header)
        m_header->endRefreshing();
    m_isBannerUpdataDone = false;
    m_isWorksUpdataDone = false;
    m_isHotListUpdataDone = false;
}

void LVElementTableViewController::_failRefresh(const QJsonValue *reply)
{
    // The first failed request ends the header at once, without waiting for the other two
    // requests.
    if (m_header)
        m_header->endRefreshing();
    // A reply that came back but was refused shows its own message, if it has one; a request that
    // failed in transport has no reply and shows the fixed network text.
    if (reply)
        toastOf(*reply);
    else
        HUD::showInfo(kNetworkFailure);
}

SuccessHandler LVElementTableViewController::_whenRefreshed(std::function<void(const QJsonValue &datas)> apply)
{
    // The refused-reply path passes the address of the reply so _failRefresh can show its message.
    return LVReply::whenSucceeded(this, std::move(apply), [this](const QJsonValue &reply) { _failRefresh(&reply); });
}

FailedHandler LVElementTableViewController::_refreshFailed()
{
    return LVReply::whenFailed(this, [this] { _failRefresh(nullptr); });
}

void LVElementTableViewController::updateNetWorkData()
{
    // This request always asks for page "1" with the current page size. Its success replaces the
    // latest-works list instead of appending to it.
    QORHTTPSessionManager::defaultManager()->requestDiscoveryProductionListWithCid(
        categoryId(), QJsonValue(), QStringLiteral("1"), QString::number(m_pageSize),
        _whenRefreshed([this](const QJsonValue &datas) {
            // The flag is set before _joinRefresh so this reply is counted.
            m_isWorksUpdataDone = true;
            m_productListArray = ModelMapper::mapList<LVDiscoveryProductionListModel>(datas);
            _joinRefresh();
            if (m_table)
                m_table->reloadData();
        }),
        _refreshFailed());
}

void LVElementTableViewController::loadMoreDataPageNum(const QString &pageNum, const QString &pageSize)
{
    QPointer<LVElementTableViewController> self(this);
    // Load-more ends the footer, not the header, so it builds its own handlers instead of using
    // _whenRefreshed.
    auto endFooter = [self] {
        if (self && self->m_footer)
            self->m_footer->endRefreshing();
    };
    QORHTTPSessionManager::defaultManager()->requestDiscoveryProductionListWithCid(
        categoryId(), QJsonValue(), pageNum, pageSize,
        [self, endFooter](const QJsonValue &reply) {
            if (!self)
                return;
            if (!LVReply::isSuccess(reply)) {
                endFooter();
                toastOf(reply);
                return;
            }
            const auto works = ModelMapper::mapList<LVDiscoveryProductionListModel>(reply[QStringLiteral("datas")]);
            // An empty page ends the footer without advancing m_pageNum, so the next pull-up asks
            // for the same page again.
            if (works.isEmpty()) {
                endFooter();
                return;
            }
            self->m_productListArray.append(works);
            if (self->m_table)
                self->m_table->reloadData();
            // The page number advances only after a page with works. Example with a page size of
            // 10 and a totalCount of 23: page 1 gives 10 works, page 2 gives 20, and page 3 gives
            // 23. The list then matches the count, and the footer switches to "no more data".
            ++self->m_pageNum;
            // A reply without a count counts as none, so loading goes on until a page comes back empty.
            const qint64 total = reply[QStringLiteral("pager")][QStringLiteral("totalCount")].toInteger(0);
            if (self->m_productListArray.size() == total && self->m_footer)
                self->m_footer->endRefreshingWithNoMoreData();
            else
                endFooter();
        },
        [endFooter](const HTTPError &) {
            endFooter();
            HUD::showInfo(kNetworkFailure);
        });
}

void LVElementTableViewController::updateBannerData()
{
    QORHTTPSessionManager::defaultManager()->requestDiscoveryBannerListSuccessHandler(
        _whenRefreshed([this](const QJsonValue &datas) {
            m_isBannerUpdataDone = true;
            // The cover URLs are collected in model order, so the index the carousel reports on a
            // tap points into m_bannerModelArray.
            m_bannerModelArray = ModelMapper::mapList<LVDiscoveryBannerModel>(datas);
            QStringList urls;
            for (const LVDiscoveryBannerModel &banner : std::as_const(m_bannerModelArray))
                urls.append(banner.cover_url);
            if (m_infiniteScrollView)
                m_infiniteScrollView->imageURLArray(urls, QImage(), QImage(), bannerInterval);
            // The banner is the table header, not a row, so no reloadData is needed here.
            _joinRefresh();
        }),
        _refreshFailed());
}

void LVElementTableViewController::updateHotListData()
{
    QORHTTPSessionManager::defaultManager()->requestDiscoveryHotListWithCid(
        categoryId(), QJsonValue(), QJsonValue(), QJsonValue(), _whenRefreshed([this](const QJsonValue &datas) {
            m_isHotListUpdataDone = true;
            m_hotListModelArray = ModelMapper::mapList<LVDiscoveryHotListModel>(datas);
            _joinRefresh();
            if (m_table)
                m_table->reloadData();
        }),
        _refreshFailed());
}

// --- Taps ------------------------------------------------------------------------------------------------------------

void LVElementTableViewController::_tapBanner(qint64 index)
{
    // The index is checked against the current models, because a tap may arrive while the list is
    // empty or has just been replaced.
    if (m_bannerModelArray.isEmpty() || index < 0 || index >= m_bannerModelArray.size())
        return;
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto *web = new LVDiscoveryBannerWebViewController;
    web->setUrl(m_bannerModelArray.at(index).content);
    web->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(web, true);
}

void LVElementTableViewController::_openPreview(qint64 worksId, IndexPath indexPath)
{
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto *preview = new QORProPreviewController;
    preview->setPid(QString::number(worksId));
    preview->setIndexPath(indexPath);
    // The preview gets the shared deleteBlock, so it can remove the work from this screen when it
    // finds that work gone.
    preview->setNeedRefeshData(deleteBlock());
    preview->setIsVerify(2);
    preview->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(preview, true);
}

void LVElementTableViewController::tapHotListImageView(int tag)
{
    // A cover's tag is hotCoverTagBase plus its position in the strip, so subtracting the base
    // gives the index into the hot list.
    const int index = tag - LVElementLayout::hotCoverTagBase;
    if (index < 0 || index >= m_hotListModelArray.size())
        return;
    // The row carries the raw tag, not the index. _removeGoneWork subtracts the base again when it
    // gets this path back.
    _openPreview(m_hotListModelArray.at(index).works_id, IndexPath(0, tag));
}

void LVElementTableViewController::tapIconView(QWidget *avatar)
{
    // m_isClicking blocks repeated taps until the delayed push has run.
    if (m_isClicking || !avatar)
        return;
    qint64 userId = 0;
    // The loop walks up from the avatar to the enclosing work cell to find the author's ID. If no
    // cell is found, userId stays 0.
    for (QWidget *w = avatar; w; w = w->parentWidget()) {
        if (auto *cell = qobject_cast<LVElementTableViewCell *>(w)) {
            userId = cell->model().ID;
            break;
        }
    }
    m_isClicking = true;
    Bounce::play(avatar, Bounce::Kind::Press);
    // The home page comes once the avatar has bounced: what is typed meanwhile is for it.
    auto preparing = ScreenChanges::prepare(view());
    QPointer<LVElementTableViewController> self(this);
    Dispatch::after(avatarDelaySeconds, this, [self, userId, preparing] {
        if (!self)
            return;
        // The scope guard ends the screen-change preparation on every exit below, including the
        // return when there is no navigation controller.
        const auto ended = qScopeGuard([preparing] { preparing->end(); });
        // The flag is cleared before the navigation check, so a missing navigation controller does
        // not leave avatar taps blocked.
        self->m_isClicking = false;
        NavigationController *navigation = self->navigationController();
        if (!navigation)
            return;
        auto *home = new QORHomePageController;
        home->setUserId(userId);
        home->setHidesBottomBarWhenPushed(true);
        navigation->pushViewController(home, true);
    });
}

std::function<void(IndexPath)> LVElementTableViewController::deleteBlock()
{
    // The callable is built once and cached, so every preview gets the same one. It holds only a
    // QPointer, so calling it after the screen is gone does nothing.
    if (!m_deleteBlock) {
        QPointer<LVElementTableViewController> self(this);
        m_deleteBlock = [self](IndexPath indexPath) {
            if (self)
                self->_removeGoneWork(indexPath);
        };
    }
    return m_deleteBlock;
}

void LVElementTableViewController::_removeGoneWork(IndexPath indexPath)
{
    if (indexPath.section == 1) {
        if (indexPath.row < 0 || indexPath.row >= m_productListArray.size())
            return;
        // A latest work is its own row, so only that row is deleted, with animation. A hot work
        // lives inside the single strip row, so that case reloads the whole table to rebuild the
        // strip.
        m_productListArray.removeAt(indexPath.row);
        if (m_table)
            m_table->deleteRowsAtIndexPaths({indexPath}, TableView::RowAnimation::Automatic);
    } else if (indexPath.section == 0) {
        const int index = indexPath.row - LVElementLayout::hotCoverTagBase;
        if (index < 0 || index >= m_hotListModelArray.size())
            return;
        m_hotListModelArray.removeAt(index);
        if (m_table)
            m_table->reloadData();
    }
}

// --- Sections and rows -----------------------------------------------------------------------------------------------

int LVElementTableViewController::numberOfSectionsInTableView(TableView *)
{
    return 2;
}

int LVElementTableViewController::numberOfRowsInSection(TableView *, int section)
{
    // Section 0 always has exactly one row, the hot strip, even when the hot list is empty.
    return section == 0 ? 1 : int(m_productListArray.size());
}

void LVElementTableViewController::_fillHotStrip(LVDiscoveryHotTableViewCell *cell)
{
    ScrollView *strip = cell->scrollView();
    QWidget *content = strip->contentView();
    // Cells are reused, so the old covers are removed first. They are hidden now because
    // deleteLater only frees them later.
    for (QWidget *child : content->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        child->hide();
        child->deleteLater();
    }
    int right = 0;
    QPointer<LVElementTableViewController> self(this);
    for (int i = 0; i < m_hotListModelArray.size(); ++i) {
        const LVDiscoveryHotListModel &work = m_hotListModelArray.at(i);
        auto *cover = new ImageView(content);
        // The tap lambda captures the tag, not the model, so the range check in
        // tapHotListImageView runs against the list as it is at tap time.
        const int tag = LVElementLayout::hotCoverTagBase + i;
        ViewTags::setTag(cover, tag);
        cover->setObjectName(QStringLiteral("hotCover"));
        cover->setAccessibleName(work.title.isEmpty() ? QStringLiteral("热门作品") : work.title);
        // Cover i sits at x = 10 + hotCoverStep × i. QRect::right() is x + width - 1, so right
        // ends up at the last cover's right edge. For two covers of width W and step S, right is
        // 10 + S + W and the content width is 20 + S + W, leaving a 10-point margin on each end.
        cover->setGeometry(10 + LVElementLayout::hotCoverStep * i, 0, LVElementLayout::hotCoverWidth,
                           LVElementLayout::hotCoverHeight);
        fillBackground(cover, QColor::fromRgbF(0.847, 0.847, 0.882));
        cover->setContentMode(ImageView::ContentMode::AspectFill);
        cover->setCursor(Qt::PointingHandCursor);
        auto *tap = new TapRecognizer(cover);
        connect(tap, &TapRecognizer::tapped, this, [self, tag] {
            if (self)
                self->tapHotListImageView(tag);
        });
        ImageLoader::shared().setImage(cover, work.cover_url);
        cover->show();
        right = cover->geometry().right() + 1;
    }
    // With no covers the content width is 0, not the 10-point margin.
    strip->setContentSize(QSizeF(right > 0 ? right + 10 : 0, 0));
}

QVariant LVElementTableViewController::keyForRowAtIndexPath(TableView *, IndexPath indexPath)
{
    if (indexPath.section == 0)
        return QStringLiteral("hot");
    // A row outside the list gets a null key.
    return indexPath.row >= 0 && indexPath.row < m_productListArray.size()
               ? RowFocus::idKey(m_productListArray.at(indexPath.row).works_id)
               : QVariant();
}

TableViewCell *LVElementTableViewController::cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    if (indexPath.section == 0) {
        auto *cell = static_cast<LVDiscoveryHotTableViewCell *>(tableView->dequeueReusableCell(kHotCell, indexPath));
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        _fillHotStrip(cell);
        return cell;
    }
    auto *cell = static_cast<LVElementTableViewCell *>(tableView->dequeueReusableCell(kCell, indexPath));
    if (indexPath.row >= 0 && indexPath.row < m_productListArray.size())
        cell->setModel(m_productListArray.at(indexPath.row));
    ImageView *avatar = cell->iconImageView();
    // The dynamic property marks an avatar that already has a tap recognizer, so a reused cell
    // does not gain a second one on every dequeue.
    if (!avatar->property(kAvatarTapProperty).toBool()) {
        avatar->setProperty(kAvatarTapProperty, true);
        auto *tap = new TapRecognizer(avatar);
        QPointer<LVElementTableViewController> self(this);
        // The tap lambda also guards the avatar with a QPointer, so a tap that arrives after the
        // avatar is gone is dropped.
        QPointer<QWidget> view(avatar);
        connect(tap, &TapRecognizer::tapped, this, [self, view] {
            if (self && view)
                self->tapIconView(view);
        });
    }
    return cell;
}

qreal LVElementTableViewController::heightForRowAtIndexPath(TableView *, IndexPath indexPath)
{
    if (indexPath.section == 0)
        return LVElementLayout::hotRowHeight;
    return LVElementLayout::rowHeight(Screen::width(), Screen::height());
}

qreal LVElementTableViewController::heightForHeaderInSection(TableView *, int section)
{
    return section == 0 ? 10 : LVElementLayout::sectionHeaderHeight(Screen::width(), Screen::height());
}

qreal LVElementTableViewController::heightForFooterInSection(TableView *, int section)
{
    return section == 0 ? 10 : 0.1;
}

QWidget *LVElementTableViewController::viewForHeaderInSection(TableView *tableView, int section)
{
    if (section == 0)
        return spacer(tableView->backgroundColor());
    auto *header = new LVElementHeaderFooterView;
    header->setObjectName(QStringLiteral("latestHeader"));
    const qreal height = LVElementLayout::sectionHeaderHeight(Screen::width(), Screen::height());
    header->setCategoryName(QStringLiteral("最新 发布"));
    header->setCategoryNameWidth(32);
    header->setCategoryNameHeight(32);
    // The 32 by 32 title is centred in the header. For example, a screen width of 375 gives x =
    // 171.5, and y is (header height - 32) / 2.
    header->setCategoryNameX((Screen::width() - 32) / 2.0);
    header->setCategoryNameY((height - 32) / 2.0);
    return header;
}

QWidget *LVElementTableViewController::viewForFooterInSection(TableView *tableView, int section)
{
    return section == 0 ? spacer(tableView->backgroundColor()) : nullptr;
}

bool LVElementTableViewController::shouldHighlightRowAtIndexPath(TableView *, IndexPath indexPath)
{
    // Only latest-work rows highlight. The hot strip row never does, because its covers handle
    // their own taps.
    return indexPath.section == 1;
}

void LVElementTableViewController::didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    if (indexPath.section != 1 || indexPath.row < 0 || indexPath.row >= m_productListArray.size())
        return;
    _openPreview(m_productListArray.at(indexPath.row).works_id, indexPath);
    // The row is deselected without animation right after the preview is pushed.
    tableView->deselectRowAtIndexPath(indexPath, false);
}
