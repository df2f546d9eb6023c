/*
 * Runs the reviews screen. The controller builds its own table as its view, puts the header on
 * top, then asks the server for the signed-in user's reviews. The reply is mapped into models and
 * the good reviews (kGoodReview stars or more) are counted. _reloadDataWithPraiseCount then
 * refreshes the rows, the empty-state label and the header's count and share together. The
 * controller stays the table's data source and delegate until the destructor detaches it.
 */
#include "orders/QOREvaluationViewController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVReplyHandlers.h"
#include "frame/LVSignInSupport.h"
#include "frame/LVUserSession.h"
#include "frame/LVViewController.h"
#include "orders/LVEmptyDataLabel.h"
#include "orders/QOREvaluationHeaderView.h"
#include "orders/QOREvaluationTableViewCell.h"
#include "platform/hud.h"
#include "platform/navigationcontroller.h"
#include "platform/window.h"

namespace {
const QString kCell = QStringLiteral("EvaluationCell");
constexpr qint64 kGoodReview = 4;
} // namespace

QOREvaluationViewController::QOREvaluationViewController(QObject *parent)
    : ViewController(parent)
{
}

QOREvaluationViewController::~QOREvaluationViewController()
{
    // The guard shows the table can outlive the controller, so the table is detached here and
    // makes no further calls into this object.
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
    }
}

TableView *QOREvaluationViewController::tableView()
{
    // Called first so the view, and with it m_table, has been loaded before m_table is returned.
    view();
    return m_table;
}

void QOREvaluationViewController::loadView()
{
    m_table = new TableView(TableView::Style::Plain);
    m_table->setObjectName(QStringLiteral("tableView"));
    setView(m_table);
}

void QOREvaluationViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // Setup runs before the request because the reply handler uses the table and header that setup
    // creates.
    _initializ();
    _loadData();
}

void QOREvaluationViewController::_initializ()
{
    setTitle(QStringLiteral("客户点评"));
    TableView *table = m_table;
    table->setBackgroundColor(LVColors::screenBackground);
    // cellForRowAtIndexPath casts dequeued cells to QOREvaluationTableViewCell, and that cast
    // relies on this registration.
    table->registerCellClass<QOREvaluationTableViewCell>(kCell);
    table->setEstimatedRowHeight(120);
    table->setRowHeight(TableView::AutomaticDimension);
    table->setTableFooterView(new QWidget);
    table->setSeparatorColor(LVColors::tableSeparator);
    table->setShowsVerticalScrollIndicator(false);
    auto *header = new QOREvaluationHeaderView;
    QPointer<QOREvaluationViewController> self(this);
    // Guarded by a QPointer, so a back tap after the controller is gone does nothing.
    header->didClickedItem = [self](qint64) {
        if (self)
            self->_pop();
    };
    m_headerView = header;
    table->setTableHeaderView(header);
    table->setDataSource(this);
    table->setDelegate(this);
    // The empty label stays up until a reply with reviews arrives.
    showEmptyView();
}

void QOREvaluationViewController::_pop()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void QOREvaluationViewController::_loadData()
{
    QPointer<QOREvaluationViewController> self(this);
    QORHTTPSessionManager::defaultManager()->requestOwnEvaluationListWithUserID(
        LVUserSession::userId(),
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            // A failed reply shows the server's message and keeps the current rows; a network
            // error instead shows a fixed message.
            if (!LVReply::isSuccess(reply)) {
                HUD::showInfo(LVReply::message(reply, QString()));
                return;
            }
            self->_processData(reply[QStringLiteral("datas")]);
        },
        [](const HTTPError &) { HUD::showInfo(QStringLiteral("网络不给力")); });
}

void QOREvaluationViewController::_processData(const QJsonValue &datas)
{
    const QList<LVEvaluationModel> reviews = ModelMapper::mapList<LVEvaluationModel>(datas);
    qint64 praise = 0;
    for (const LVEvaluationModel &review : reviews)
        praise += review.customer_evaluate_star >= kGoodReview ? 1 : 0;
    m_dataSource = reviews;
    _reloadDataWithPraiseCount(praise);
}

void QOREvaluationViewController::_reloadDataWithPraiseCount(qint64 praiseCount)
{
    const qint64 count = m_dataSource.size();
    if (count > 0)
        hideEmptyView();
    else
        showEmptyView();
    m_table->reloadData();
    if (m_headerView) {
        m_headerView->setCommentCount(count);
        // With no reviews, the share is 0 instead of a division by zero, so no star lights.
        m_headerView->setCommentRate(count > 0 ? double(praiseCount) / double(count) : 0.0);
    }
}

int QOREvaluationViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_dataSource.size());
}

QVariant QOREvaluationViewController::keyForRowAtIndexPath(TableView *, IndexPath indexPath)
{
    // Rows out of range get a null key.
    return indexPath.row >= 0 && indexPath.row < m_dataSource.size() ? RowFocus::idKey(m_dataSource.at(indexPath.row)._id)
                                                                    : QVariant();
}

TableViewCell *QOREvaluationViewController::cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    auto *cell = static_cast<QOREvaluationTableViewCell *>(tableView->dequeueReusableCell(kCell, indexPath));
    if (indexPath.row >= 0 && indexPath.row < m_dataSource.size())
        cell->setModel(m_dataSource.at(indexPath.row));
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    return cell;
}

qreal QOREvaluationViewController::heightForRowAtIndexPath(TableView *, IndexPath)
{
    // Every row asks for the automatic height, which _initializ also sets, with 120 as the
    // estimate.
    return TableView::AutomaticDimension;
}

void QOREvaluationViewController::didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
}

void QOREvaluationViewController::showEmptyView()
{
    // Before the table is shown its width may not be final, so the screen width is used to centre
    // the label. The label sits 246 points down, below the 186-point header.
    const int width = m_table->isVisible() ? m_table->width() : Screen::width();
    LVEmptyDataLabel::show(m_table, QPoint(width / 2, 236 + 10), m_table->backgroundColor());
}

void QOREvaluationViewController::hideEmptyView()
{
    LVEmptyDataLabel::hide(m_table);
}
