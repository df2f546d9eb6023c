/*
 * Manages the photographer's list of sets. A static initializer registers the screen and its edit
 * segue with the storyboard. viewDidLoad builds the navigation buttons, the table and the empty
 * placeholder, and shows the help the first time. Each viewWillAppear and each pull-to-refresh
 * fetches the list into m_dataSource, which every table callback reads. Dragging reorders only
 * m_dataSource, and the order is posted when the sort button goes back from "完成". A confirmed
 * swipe-delete removes the row at once and sends the request, fetching again if it fails. Tapping
 * a row pushes the preview, and the header button opens the editor in create mode.
 */
#include "sets/QORSetManagementController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVAnchorStatistics.h"
#include "frame/LVGlobalHelper.h"
#include "frame/LVReplyHandlers.h"
#include "frame/QORDescriptionView.h"
#include "platform/background.h"
#include "platform/buttons.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/refreshcontrol.h"
#include "platform/storyboard.h"
#include "platform/window.h"
#include "sets/QOREditSetViewController.h"
#include "sets/QORPreviewSetController.h"
#include "sets/QORSetManageCell.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

const QString kStoryboard = QStringLiteral("QOREditSet");
const QString kScene = QStringLiteral("setManagementVC");
const QString kEditSegue = QStringLiteral("setManageToEdit");
const QString kCellIdentifier = QStringLiteral("editSetCell");
const QString kNetworkFailed = QStringLiteral("网络不给力");

// The lambda runs during static initialization, so the scene and segue can be looked up by name
// before any instance exists. The bool only gives it something to initialize.
const bool registered = [] {
    Storyboard::registerScene(kStoryboard, kScene,
                              [] { return static_cast<ViewController *>(new QORSetManagementController); });
    Storyboard::registerSegue(kStoryboard, kScene, kEditSegue, QStringLiteral("setManagementEdit"));
    return true;
}();

// The sort button's text is compared with this string to tell whether the table is in sorting
// mode.
QString sortTitle()
{
    return QStringLiteral("排序");
}

} // namespace

QORSetManagementController::QORSetManagementController(QObject *parent)
    : LVTableViewController(parent)
{
}

QString QORSetManagementController::helpText()
{
    return QStringLiteral("合适的套系设置小技巧可以帮助您提高回单率哦^_^\n\n"
                          "1).可以使用排序功能，将低价的套系排在前面，让新的客户有更多选择空间和接受的过程。\n\n"
                          "2).如果价格较高，也可在套系中选择隐藏价格，将对客户显示为面议，再寻找机会跟客户协商具体价格。");
}

void QORSetManagementController::viewDidLoad()
{
    LVTableViewController::viewDidLoad();
    _customWidget();
    // The help shows by itself only while the stored flag is unset. Storing "YES" afterwards keeps
    // it to the first visit, and the help button can still open it later.
    if (!LVGlobalHelper::isShowTipView(QString::fromLatin1(kIsServiceManageShowTipView))) {
        _bulbAction();
        LVGlobalHelper::setUserDefaultsValue(QStringLiteral("YES"), QString::fromLatin1(kIsServiceManageShowTipView));
    }
}

void QORSetManagementController::viewWillAppear(bool animated)
{
    LVTableViewController::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
    // The list is fetched again on every appearance, so changes made in the editor or the preview
    // show up on return.
    _loadData();
}

void QORSetManagementController::_customWidget()
{
    setTitle(QStringLiteral("套系管理"));
    fillBackground(view(), LVColors::screenBackground);
    _redefineNavigationRightItem();
    _customTabelView();
    _addEmptyPlaceholder();
}

void QORSetManagementController::_redefineNavigationRightItem()
{
    m_sortButton = Buttons::text(sortTitle(), LVColors::brand, 15, nullptr);
    m_sortButton->setFixedSize(35, 44);
    m_sortButton->setAccessibleName(QStringLiteral("排序"));
    QObject::connect(m_sortButton, &QPushButton::clicked, this, [this] { _setTableViewEditStatus(); });

    m_helpButton = Buttons::glyph(helpGlyph, QStringLiteral("套系设置帮助"), LVColors::brand, 18, nullptr);
    m_helpButton->setFixedSize(35, 44);
    QObject::connect(m_helpButton, &QPushButton::clicked, this, [this] { _bulbAction(); });

    navigationItem()->setRightBarButtonItems({new BarButtonItem(m_sortButton), new BarButtonItem(m_helpButton)});
}

void QORSetManagementController::_customTabelView()
{
    TableView *table = tableView();
    table->setBackgroundColor(LVColors::screenBackground);
    table->setEstimatedRowHeight(125);
    table->setTableFooterView(new QWidget);
    table->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
    table->registerCellClass<QORSetManageCell>(kCellIdentifier);
    // Pull-to-refresh goes through _refresh, which adds the spinner before loading.
    RefreshHeader *header = RefreshHeader::attach(table, [this] { _refresh(); });
    header->setLastUpdatedTimeLabelHidden(true);
    header->setStateLabelHidden(true);
}

void QORSetManagementController::_addEmptyPlaceholder()
{
    // Shown under the add button until the list has had sets once; it lets every touch through to the table.
    auto *placeholder = new QLabel(QStringLiteral("还没有套系，点击上方“添加新套系”开始吧"), view());
    // The tag lets _loadData find the placeholder again and delete it.
    ViewTags::setTag(placeholder, emptyPlaceholderTag);
    placeholder->setAlignment(Qt::AlignCenter);
    placeholder->setWordWrap(true);
    placeholder->setFont(Fonts::system(14));
    placeholder->setStyleSheet(QStringLiteral("color:rgb(170,170,170);"));
    placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The placeholder sits 80 points below the add-set header, across the screen width minus 20
    // points on each side. raise keeps it above the table.
    placeholder->setGeometry(20, int(headerHeight) + 80, Screen::width() - 40, 60);
    placeholder->raise();
}

void QORSetManagementController::refresh()
{
    _refresh();
}

void QORSetManagementController::_refresh()
{
    // The list is what waits, also when the set editor over it asks for the reload on its way back here: a set it
    // deleted stays out of reach until the rows have come.
    HUD::lv_show(this);
    _loadData();
}

void QORSetManagementController::_endRefreshing()
{
    if (RefreshHeader *header = RefreshHeader::of(tableView()))
        header->endRefreshing();
}

void QORSetManagementController::_loadData()
{
    // The reply can arrive after the controller is gone. The QPointer turns to null then, and both
    // handlers return early.
    QPointer<QORSetManagementController> self(this);
    QORHTTPSessionManager::defaultManager()->requestSetListWithId(
        QJsonValue(), QJsonValue(), QJsonValue(),
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            if (LVReply::isSuccess(reply)) {
                // Only the spinner goes: a toast shown meanwhile (a refused deletion's) stays to be read.
                if (HUD::isSpinning())
                    HUD::dismiss();
                self->_endRefreshing();
                const QJsonValue datas = reply.toObject().value(QStringLiteral("datas"));
                const QList<LVSetModel> sets = LVSetModel::listFromJson(datas);
                // Once a non-empty list arrives, the placeholder is deleted for good. Later empty
                // lists do not bring it back.
                if (!sets.isEmpty()) {
                    if (QWidget *placeholder = self->viewWithTag(emptyPlaceholderTag))
                        delete placeholder;
                }
                // An empty result still replaces the data, so the table empties.
                self->m_dataSource = sets;
                self->tableView()->reloadData();
            } else {
                // A refused request keeps the rows already shown and only reloads the table. A
                // network failure below does not even reload.
                HUD::showInfo(LVReply::message(reply, QString()));
                self->_endRefreshing();
                self->tableView()->reloadData();
            }
        },
        [self](const HTTPError &) {
            if (!self)
                return;
            HUD::showInfo(kNetworkFailed);
            self->_endRefreshing();
        });
}

int QORSetManagementController::numberOfRowsInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView);
    Q_UNUSED(section);
    // There is one section, and it holds every set.
    return int(m_dataSource.size());
}

QVariant QORSetManagementController::keyForRowAtIndexPath(TableView *, IndexPath indexPath)
{
    // Rows outside the list, or with an empty id, get an empty key instead of an id.
    if (indexPath.row < 0 || indexPath.row >= m_dataSource.size() || m_dataSource.at(indexPath.row)._id().isEmpty())
        return {};
    return m_dataSource.at(indexPath.row)._id();
}

TableViewCell *QORSetManagementController::cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    auto *cell = static_cast<QORSetManageCell *>(tableView->dequeueReusableCell(kCellIdentifier, indexPath));
    cell->setBackgroundColor(LVColors::screenBackground);
    // The range check means a cell requested past the list is returned with whatever model it last
    // had.
    if (indexPath.row >= 0 && indexPath.row < m_dataSource.size())
        cell->setModel(m_dataSource.at(indexPath.row));
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    return cell;
}

qreal QORSetManagementController::heightForRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    Q_UNUSED(tableView);
    Q_UNUSED(indexPath);
    return rowHeight;
}

qreal QORSetManagementController::heightForHeaderInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView);
    Q_UNUSED(section);
    return headerHeight;
}

qreal QORSetManagementController::heightForFooterInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView);
    Q_UNUSED(section);
    return 0.1;
}

QWidget *QORSetManagementController::viewForHeaderInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView);
    Q_UNUSED(section);
    // A new button is built for each request from the table.
    return _tableHeaderView();
}

QWidget *QORSetManagementController::_tableHeaderView()
{
    auto *button = new QPushButton;
    button->setFixedHeight(int(headerHeight));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setAccessibleName(QStringLiteral("添加新套系"));
    button->setStyleSheet(QStringLiteral("QPushButton{border:none;background:rgb(251,125,102);}"));
    // The glyph sits a point low against the text, as on the phone's attributed title: a top margin of two points
    // moves its centred text down by one.
    auto *glyph = new QLabel(Fonts::glyph(createGlyph), button);
    glyph->setFont(Fonts::icon(16));
    glyph->setStyleSheet(QStringLiteral("color:white;background:transparent;"));
    glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    glyph->setAlignment(Qt::AlignCenter);
    glyph->setContentsMargins(0, 2, 0, 0);
    auto *title = new QLabel(QStringLiteral(" 添加新套系"), button);
    title->setFont(Fonts::system(16));
    title->setStyleSheet(QStringLiteral("color:white;background:transparent;"));
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    title->setAlignment(Qt::AlignCenter);
    auto *layout = new QHBoxLayout(button);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch();
    layout->addWidget(glyph);
    layout->addWidget(title);
    layout->addStretch();
    QObject::connect(button, &QPushButton::clicked, this, [this] { _addSet(); });
    return button;
}

bool QORSetManagementController::canEditRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    Q_UNUSED(tableView);
    Q_UNUSED(indexPath);
    return true;
}

bool QORSetManagementController::canMoveRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    Q_UNUSED(tableView);
    Q_UNUSED(indexPath);
    return true;
}

QString QORSetManagementController::titleForDeleteConfirmationButtonForRowAtIndexPath(TableView *tableView,
                                                                                     IndexPath indexPath)
{
    Q_UNUSED(tableView);
    Q_UNUSED(indexPath);
    return QStringLiteral("删除");
}

void QORSetManagementController::moveRowAtIndexPath(TableView *tableView, IndexPath from, IndexPath to)
{
    Q_UNUSED(tableView);
    if (from.row < 0 || from.row >= m_dataSource.size() || to.row < 0 || to.row >= m_dataSource.size())
        return;
    // Only the local order changes here. The server receives it when sorting ends, through
    // _postSequnceData.
    QList<LVSetModel> sets = m_dataSource;
    sets.move(from.row, to.row);
    m_dataSource = sets;
}

void QORSetManagementController::commitEditingStyle(TableView *tableView, TableViewCell::EditingStyle style,
                                                    IndexPath indexPath)
{
    Q_UNUSED(tableView);
    if (style != TableViewCell::EditingStyle::Delete || indexPath.row < 0 || indexPath.row >= m_dataSource.size())
        return;
    // The id is captured now because the alert is asynchronous, and the row index may no longer
    // point at the same set when it is confirmed.
    const QString setId = m_dataSource.at(indexPath.row)._id();
    QPointer<QORSetManagementController> self(this);
    LVGlobalHelper::presentAlertControllerWithTitle(
        QStringLiteral("提示"), QStringLiteral("确认删除？"), {QStringLiteral("取消"), QStringLiteral("确认")},
        [self, setId](const QString &action) {
            if (!self || action != QStringLiteral("确认"))
                return;
            // The row goes at once; the set is found again by its id, as the rows may have changed meanwhile.
            qsizetype row = -1;
            for (qsizetype i = 0; i < self->m_dataSource.size(); ++i) {
                if (self->m_dataSource.at(i)._id() == setId) {
                    row = i;
                    break;
                }
            }
            // The removal request is sent even if the set is no longer in the list. Only the local
            // row removal depends on finding it.
            self->_removeSetWithSetId(setId);
            if (row < 0)
                return;
            QList<LVSetModel> sets = self->m_dataSource;
            sets.removeAt(row);
            self->m_dataSource = sets;
            // Rows live in section 0, so the index path is rebuilt from the row found by id.
            self->tableView()->deleteRowsAtIndexPaths({IndexPath(0, int(row))}, TableView::RowAnimation::Automatic);
        });
}

void QORSetManagementController::_removeSetWithSetId(const QString &setId)
{
    // A refused or failed deletion is told, and the list is fetched again so the set shows where it still is.
    QPointer<QORSetManagementController> self(this);
    QORHTTPSessionManager::defaultManager()->removeSetWithId(
        QJsonValue(setId),
        [self](const QJsonValue &reply) {
            // On success nothing more happens, because the row is already gone. The toast is shown
            // even if the controller has been destroyed; only the reload needs it.
            if (LVReply::isSuccess(reply))
                return;
            HUD::showInfo(LVReply::message(reply, QString()));
            if (self)
                self->_loadData();
        },
        [self](const HTTPError &) {
            HUD::showInfo(kNetworkFailed);
            if (self)
                self->_loadData();
        });
}

void QORSetManagementController::didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    Q_UNUSED(tableView);
    if (indexPath.row < 0 || indexPath.row >= m_dataSource.size())
        return;
    auto *preview = qobject_cast<QORPreviewSetController *>(
        Storyboard::instantiate(kStoryboard, QStringLiteral("previewSetVC")));
    if (!preview)
        return;
    // Opened from management, the preview allows editing and loads the set by its id.
    preview->setEditEnable(true);
    preview->setSid(m_dataSource.at(indexPath.row)._id());
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(preview, true);
    else
        delete preview;
}

void QORSetManagementController::_addSet()
{
    performSegue(kEditSegue, this);
}

void QORSetManagementController::prepareForSegue(StoryboardSegue &segue, QObject *sender)
{
    LVTableViewController::prepareForSegue(segue, sender);
    if (segue.identifier != kEditSegue)
        return;
    // Only the add-set segue sets create mode. Other segues keep the editor's default.
    if (auto *editor = qobject_cast<QOREditSetViewController *>(segue.destination))
        editor->setIsCreateNewSet(true);
}

void QORSetManagementController::_setTableViewEditStatus()
{
    // The button's text is the mode state. "排序" means not editing, so the tap enters editing. Any
    // other text means editing, so the tap leaves it and saves the order.
    if (m_sortButton->text() == sortTitle()) {
        tableView()->setEditing(true, true);
        m_sortButton->setText(QStringLiteral("完成"));
        m_sortButton->setAccessibleName(QStringLiteral("完成"));
    } else {
        tableView()->setEditing(false, true);
        m_sortButton->setText(sortTitle());
        m_sortButton->setAccessibleName(sortTitle());
        _postSequnceData();
    }
}

void QORSetManagementController::_postSequnceData()
{
    HUD::lv_show();
    QJsonArray ids;
    for (qsizetype i = 0; i < m_dataSource.size(); ++i) {
        // Sequences start at 1 and follow the current row order. Three sets A, B, C become A:1,
        // B:2, C:3.
        ids.append(QJsonObject{{QStringLiteral("id"), m_dataSource.at(i)._id()},
                               {QStringLiteral("sequence"), qint64(i + 1)}});
    }
    QORHTTPSessionManager::defaultManager()->modifySetSequence(
        ids,
        [](const QJsonValue &reply) {
            // The spinner is dismissed only on success. A refusal or network error replaces it
            // with a message, and the list is not fetched again.
            if (LVReply::isSuccess(reply))
                HUD::dismiss();
            else
                HUD::showInfo(LVReply::message(reply, QString()));
        },
        [](const HTTPError &) { HUD::showInfo(kNetworkFailed); });
}

void QORSetManagementController::_bulbAction()
{
    // Each opening of the help is recorded, whether automatic or from the button.
    LVAnchorStatistics::anchorStatistics(QString::fromLatin1(AnchorOperationCode::NewOrderOrSetsHelp));
    auto *help = new QORDescriptionView;
    help->setType(3);
    help->setTitle(QStringLiteral("套系设置"));
    help->setDescriptionText(helpText());
    help->show();
}
