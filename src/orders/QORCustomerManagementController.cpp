/*
 * Runs the customer list. A static initializer registers the list and details scenes and the segue
 * between them. viewDidLoad builds the table, its search-bar header and pull-to-refresh, then
 * requests the user's customers. The full list is kept in m_dataSource. While the search bar is
 * active, every row method reads m_searchResult through shownList instead; updateSearchResults
 * rebuilds it from the full list on each text or active change. A selected row first goes to the
 * optional didClickItem callback, then opens by segue, and a RowSender carries the row to
 * prepareForSegue.
 */
#include "orders/QORCustomerManagementController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVReplyHandlers.h"
#include "frame/LVUserSession.h"
#include "orders/LVEmptyDataLabel.h"
#include "orders/QORCustomerCell.h"
#include "orders/QORCustomerDetailsController.h"
#include "platform/dispatch.h"
#include "platform/hud.h"
#include "platform/navigationcontroller.h"
#include "platform/refreshcontrol.h"
#include "platform/searchbar.h"
#include "platform/storyboard.h"
#include "platform/window.h"

#include <QPushButton>

namespace {

const QString kStoryboard = QStringLiteral("QORCustomerManagement");
const QString kScene = QStringLiteral("customerManagementVC");
const QString kDetailsScene = QStringLiteral("customerDetailsVC");
const QString kDetailsSegue = QStringLiteral("customerMToD");
const QString kCell = QStringLiteral("customerCell");
// How far into a name a search text may start and still find it.
constexpr qsizetype kSearchReach = 20;

// When this file's statics are initialized, this registers both scenes, the segue from the list to
// the details and the list as the storyboard's first scene.
const bool g_registered = [] {
    Storyboard::registerScene(kStoryboard, kScene,
                              [] { return static_cast<ViewController *>(new QORCustomerManagementController); });
    Storyboard::registerScene(kStoryboard, kDetailsScene,
                              [] { return static_cast<ViewController *>(new QORCustomerDetailsController); });
    Storyboard::registerSegue(kStoryboard, kScene, kDetailsSegue, kDetailsScene);
    Storyboard::setInitialScene(kStoryboard, kScene);
    return true;
}();

// The row a segue was asked for, carried to prepareForSegue.
class RowSender : public QObject
{
public:
    // The sender lives on didSelectRowAtIndexPath's stack, so prepareForSegue must read it before
    // that method returns.
    explicit RowSender(IndexPath path) : path(path) {}
    IndexPath path;
};

} // namespace

QORCustomerManagementController::QORCustomerManagementController(QObject *parent)
    : LVTableViewController(parent)
{
    // A list made in code (the picker) opens a customer by the same segue as the storyboard's scene.
    _setStoryboard(kStoryboard, kScene);
}

QORCustomerManagementController::~QORCustomerManagementController()
{
    // The bar lives in the table, which may outlast this controller for a moment: it must not call back.
    if (m_searchBar) {
        // The bar's lambdas capture a raw this, so every connection from the bar to this
        // controller is removed here.
        m_searchBar->disconnect(this);
        m_searchBar->setActive(false);
        m_searchBar->hide();
    }
}

// An empty search matches nothing, so an active bar with no text shows no rows. The match is
// case-sensitive and must start within the first 20 characters: a text found at index 3 matches,
// one found only at index 25 does not.
bool QORCustomerManagementController::nameMatches(const QString &name, const QString &searchText)
{
    if (searchText.isEmpty())
        return false;
    const qsizetype at = name.indexOf(searchText);
    return at >= 0 && at < kSearchReach;
}

void QORCustomerManagementController::viewDidLoad()
{
    LVTableViewController::viewDidLoad();
    // The header is built before the request, and at that point the empty list makes
    // _configTableHeaderView show the empty label.
    _initializ();
    _loadData();
}

void QORCustomerManagementController::viewWillAppear(bool animated)
{
    LVTableViewController::viewWillAppear(animated);
    // On each appearance the navigation bar is shown, with the same animation as the appearance.
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
}

void QORCustomerManagementController::_initializ()
{
    setTitle(QStringLiteral("客户管理"));
    TableView *table = tableView();
    table->setEstimatedRowHeight(rowHeight);
    table->setTableFooterView(new QWidget);
    table->registerCellClass<QORCustomerCell>(kCell);
    _configTableHeaderView();
    QPointer<QORCustomerManagementController> self(this);
    // A pull runs _loadData again; the guard pointer makes a pull after this controller is gone do
    // nothing.
    RefreshHeader *header = RefreshHeader::attach(table, [self] {
        if (self)
            self->_loadData();
    });
    // The refresh header shows neither the last update time nor a state text.
    header->setLastUpdatedTimeLabelHidden(true);
    header->setStateLabelHidden(true);
    m_header = header;
}

void QORCustomerManagementController::_configTableHeaderView()
{
    auto *bar = new SearchBar;
    bar->setPlaceholder(QStringLiteral("搜索"));
    bar->setTintColor(LVColors::brand);
    bar->setBarColor(QColor(201, 201, 206));
    bar->sizeToFit();
    m_searchBar = bar;
    connect(bar, &SearchBar::textDidBeginEditing, this, [this] {
        // The cancel button, titled "取消", appears only once editing begins.
        m_searchBar->setShowsCancelButton(true, true);
        m_searchBar->setCancelButtonTitle(QStringLiteral("取消"));
    });
    connect(bar, &SearchBar::textChanged, this, [this] { updateSearchResults(); });
    // Both typing and a change of the bar's active state rebuild the results and reload, so the
    // table switches between the two lists through shownList.
    connect(bar, &SearchBar::activeChanged, this, [this] { updateSearchResults(); });
    tableView()->setTableHeaderView(bar);
    // On the first build the list is empty, so the empty label shows until a reply brings
    // customers.
    if (m_dataSource.isEmpty())
        showEmptyView();
}

void QORCustomerManagementController::_loadData()
{
    QPointer<QORCustomerManagementController> self(this);
    QORHTTPSessionManager::defaultManager()->requestCustomerListWithUserId(
        LVUserSession::userId(), std::nullopt, 0, 0,
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            // The refresh ends on every reply before success is checked, so a refused reply does
            // not leave it running.
            if (self->m_header)
                self->m_header->endRefreshing();
            if (!LVReply::isSuccess(reply)) {
                HUD::showInfo(LVReply::message(reply, QString()));
                return;
            }
            const QJsonValue datas = reply[QStringLiteral("datas")];
            const QList<LVCustomerModel> customers = ModelMapper::mapList<LVCustomerModel>(datas);
            if (customers.isEmpty()) {
                // The rows of the last list stay; only the label says there is nothing new.
                self->showEmptyView();
                return;
            }
            // A non-empty reply replaces the whole list. m_searchResult is left as it was and is
            // rebuilt only by updateSearchResults.
            self->m_dataSource = customers;
            self->tableView()->reloadData();
            self->hideEmptyView();
        },
        [self](const HTTPError &) {
            if (!self)
                return;
            // A failed request shows "网络不给力", ends the refresh and keeps the rows already shown.
            HUD::showInfo(QStringLiteral("网络不给力"));
            if (self->m_header)
                self->m_header->endRefreshing();
        });
}

bool QORCustomerManagementController::searchIsActive() const
{
    // Before the header is built there is no bar, so search counts as inactive and the full list
    // is shown.
    return m_searchBar && m_searchBar->isActive();
}

const QList<LVCustomerModel> &QORCustomerManagementController::shownList() const
{
    return searchIsActive() ? m_searchResult : m_dataSource;
}

void QORCustomerManagementController::updateSearchResults()
{
    // The results are rebuilt from scratch on each call, keeping the order of m_dataSource.
    m_searchResult.clear();
    const QString text = m_searchBar ? m_searchBar->text() : QString();
    for (const LVCustomerModel &customer : std::as_const(m_dataSource)) {
        if (nameMatches(customer.name, text))
            m_searchResult.append(customer);
    }
    QPointer<QORCustomerManagementController> self(this);
    // The reload is handed to Dispatch::main with this as its context. When it runs, it is skipped
    // if the controller is gone or its view is not loaded.
    Dispatch::main([self] {
        if (self && self->isViewLoaded())
            self->tableView()->reloadData();
    }, this);
}

int QORCustomerManagementController::numberOfRowsInSection(TableView *, int)
{
    return int(shownList().size());
}

QVariant QORCustomerManagementController::keyForRowAtIndexPath(TableView *, IndexPath indexPath)
{
    const QList<LVCustomerModel> &list = shownList();
    // Rows outside the shown list get an empty key.
    return indexPath.row >= 0 && indexPath.row < list.size() ? RowFocus::idKey(list.at(indexPath.row)._id) : QVariant();
}

TableViewCell *QORCustomerManagementController::cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    auto *cell = static_cast<QORCustomerCell *>(tableView->dequeueReusableCell(kCell, indexPath));
    const QList<LVCustomerModel> &list = shownList();
    if (indexPath.row >= 0 && indexPath.row < list.size())
        cell->setModel(list.at(indexPath.row));
    return cell;
}

qreal QORCustomerManagementController::heightForRowAtIndexPath(TableView *, IndexPath)
{
    return rowHeight;
}

void QORCustomerManagementController::didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const QList<LVCustomerModel> &list = shownList();
    if (indexPath.row < 0 || indexPath.row >= list.size())
        return;
    if (didClickItem) {
        // A copy of the callback: the owner may close this list from inside it.
        const auto callback = didClickItem;
        QPointer<QORCustomerManagementController> self(this);
        // The customer goes to the callback as a dictionary. A false answer stops here. So does a
        // closed list: if the callback destroyed this controller, the guard pointer is empty and
        // no member is touched.
        const bool goOn = callback(list.at(indexPath.row).toDictionary());
        if (!goOn || !self)
            return;
    }
    RowSender sender(indexPath);
    performSegue(kDetailsSegue, &sender);
}

void QORCustomerManagementController::prepareForSegue(StoryboardSegue &segue, QObject *sender)
{
    LVTableViewController::prepareForSegue(segue, sender);
    // RowSender has no Q_OBJECT, so it is found with dynamic_cast. A segue from any other sender
    // leaves the details without a customer.
    auto *row = dynamic_cast<RowSender *>(sender);
    auto *details = qobject_cast<QORCustomerDetailsController *>(segue.destination);
    if (row && details) {
        const QList<LVCustomerModel> &list = shownList();
        if (row->path.row >= 0 && row->path.row < list.size()) {
            const LVCustomerModel &customer = list.at(row->path.row);
            details->setModel(customer);
            // The details title is the bare name, with none of the "未设置" fallback the cell uses.
            details->setTitle(customer.name);
        }
    }
    // Any segue from this list turns the search bar off.
    if (m_searchBar)
        m_searchBar->setActive(false);
}

void QORCustomerManagementController::showEmptyView()
{
    QWidget *root = view();
    // Before the screen is laid out its size is not yet the screen's: count with the area under the bars.
    const QSize size = root->isVisible() ? root->size()
                                         : QSize(Screen::width(), Screen::height() - Screen::statusBarHeight
                                                                      - Screen::navigationBarHeight);
    // The label is centred horizontally and set 44 points above the middle. For an area of 375 ×
    // 603 the point is (187, 257).
    LVEmptyDataLabel::show(root, QPoint(size.width() / 2, size.height() / 2 - 44), LVColors::screenBackground);
}

void QORCustomerManagementController::hideEmptyView()
{
    LVEmptyDataLabel::hide(view());
}
